/*
 * Sets up a banded report with common defaults and runs it as a single delayed job. PrintReport
 * only records the mode and arms the timer; the timeout handler does the work and releases the
 * window. The Preview field carries the mode from the call to the timeout. Every generation passes
 * through the BeforePrint hook, where the log entry is written.
 */
#include "uZOLTReport.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTPrinterOptions.h"
#include "uZOLTSearchInclude.h"

#include "UI/Guard.h"

#include "Report/QuickRpt.h"

#include <QTimer>

KV_DEFINE_CLASS(TfrmZOLTReport, TfrmZOLTForm)

namespace {
// The user-action log's code for a printed report.
constexpr int ReportPrintedAction = 4;
} // namespace

TfrmZOLTReport::TfrmZOLTReport(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(QStringLiteral("frmZOLTReport"));
    qrpReport = new TQuickRep(this);
    qrpReport->SetName(QStringLiteral("qrpReport"));
    TQRPage *Page = qrpReport->Page();
    Page->SetPaperSize(TQRPaperSize::Letter);
    Page->SetOrientation(TPrinterOrientation::poPortrait);
    Page->TopMargin = Page->BottomMargin = Page->LeftMargin = Page->RightMargin = 0.5;
    Page->Columns = 1;
    qrpReport->Font()->SetName(QStringLiteral("Arial"));
    qrpReport->Font()->SetSize(10);
    qrpReport->Options = LastPageFooter;
    qrpReport->PrintIfEmpty = false;
    qrpReport->BeforePrint = [this](TCustomQuickRep *Sender, bool &Print) {
        qrpReportBeforePrint(Sender, Print);
    };

    tmrReport = new QTimer(this);
    tmrReport->setObjectName(QStringLiteral("tmrReport"));
    tmrReport->setInterval(100);
    tmrReport->setSingleShot(true);
    QObject::connect(tmrReport, &QTimer::timeout, this,
                     [this] { Guarded([this] { tmrReportTimer(this); }); });
}

TfrmZOLTReport::~TfrmZOLTReport() = default;

void TfrmZOLTReport::OpenDatasets() {}

void TfrmZOLTReport::PrintReport(bool APreview) {
    Preview = APreview;
    // Starting a running timer begins its 100 ms anew, so two quick calls make one job, in the
    // mode of the last call.
    tmrReport->start();
}

void TfrmZOLTReport::tmrReportTimer(TObject *) {
    tmrReport->stop();
    // Released whatever happens: a hidden window nobody can close would stay for good.
    struct TReleaseAfter {
        TfrmZOLTReport *Form;
        ~TReleaseAfter() {
            if (!Form->Releasing())
                Form->Release();
        }
    } ReleaseAfter{this};
    try {
        {
            // The cursor object lives only in this block, so the hourglass is gone before the
            // preview or the options dialog appears.
            const TZOLTSearchWaitCursor Hourglass;
            OpenDatasets();
        }
        if (Preview)
            qrpReport->Preview();
        else if (uZOLTPrinterOptions::OpenPrinterOptions(qrpReport, nullptr))
            qrpReport->Print();
    } catch (const EAbort &) {
    }
}

std::function<void()> TfrmZOLTReport::PreviewPrintRequest() {
    return {};
}

// No entry is written without a text, a login object, a logged-in user or a log. The report still
// runs in these cases, since the print flag is left alone.
void TfrmZOLTReport::qrpReportBeforePrint(TCustomQuickRep *, bool &) {
    if (LoggingName.isEmpty())
        return;
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login || !Globals->Login->LoggedIn())
        return;
    if (TZOLTLogging *Log = Globals->Login->Log())
        Log->AddLogEntry(ReportPrintedAction, Globals->Login->UserName, 0, LoggingName);
}
