/*
 * Takes a paper claim form from creation to its end: text export, direct print or preview.
 * RunPaperClaimForm takes over the claim list, has the form made and set up and calls
 * RunPaperForm, which exports at once or hands over to PrintReport; tmrReportTimer then does the
 * direct print or passes a preview to the base class. Both ways to the printer end in
 * ConfirmPaperPrint, the export does not. The claim list is shared, so a print from the preview
 * can still confirm it after the form is gone.
 */
#include "uPaperClaimReport.h"

#include "uClaimData.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPrinterOptions.h"
#include "uZOLTSearchInclude.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "Report/frxClass.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

KV_DEFINE_CLASS(TfrmPaperClaimReport, TfrmZOLTReport)

namespace {

Q_LOGGING_CATEGORY(lcPaperClaims, "kelva.billing.paper")

QString PcrText(const char *Source) {
    return QCoreApplication::translate("uPaperClaimReport", Source);
}

// The save dialog of the text export: a text file in a folder that exists, asking before it
// overwrites one.
QString PcrAskFileName() {
    QFileDialog Dialog(QApplication::activeWindow());
    Dialog.setObjectName(QStringLiteral("dlgPaperClaimExport"));
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet; with the default suffix "claims" becomes
    // "claims.txt".
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setNameFilter(PcrText("Text Files (*.txt)"));
    Dialog.setDefaultSuffix(QStringLiteral("txt"));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return QString();
    return Dialog.selectedFiles().constFirst();
}

// The preview a Print was pressed in: the window holding the focus, when it is one.
void PcrClosePrintingPreview() {
    // Climbs from the focused widget through its parents. The class is matched by name, which also
    // finds derived classes; with the focus elsewhere nothing is closed.
    for (QWidget *W = QApplication::focusWidget(); W; W = W->parentWidget())
        if (W->inherits("TfrmZOLTReportPreview")) {
            W->close();
            return;
        }
}

} // namespace

QString PaperParam(const TStrings &Params, const QString &Name) {
    return Params.Values(Name);
}

// The comparison is exact: "t", "1" and "True" all read as false.
bool PaperFlag(const TStrings &Params, const QString &Name) {
    return Params.Values(Name) == u"T";
}

// " 12 " gives 12; an empty value, "12.5" or a number too large for int gives Default.
int PaperInt(const TStrings &Params, const QString &Name, int Default) {
    bool Ok = false;
    const int Value = Params.Values(Name).trimmed().toInt(&Ok);
    return Ok ? Value : Default;
}

void ReadPaperFormOptions(TPaperFormOptions &Options, const TStrings &Params, bool Preview) {
    Options.Preview = Preview;
    // Any text switches the export on, even "F"; this is not a PaperFlag.
    Options.ToFile = !PaperParam(Params, QStringLiteral("PRINTTOFILE")).isEmpty();
    Options.FileName = PaperParam(Params, QStringLiteral("FILENAME"));
}

TfrmPaperClaimReport::TfrmPaperClaimReport(TComponent *AOwner)
    : TfrmZOLTReport(AOwner) {}

TfrmPaperClaimReport::~TfrmPaperClaimReport() = default;

std::function<QString()> &TfrmPaperClaimReport::AskExportFileName() {
    static std::function<QString()> Ask = PcrAskFileName;
    return Ask;
}

void TfrmPaperClaimReport::RunPaperForm() {
    if (!PaperOptions.ToFile) {
        PrintReport(PaperOptions.Preview);
        return;
    }
    // Covers every way out from here on, including a cancelled dialog and an exception. The print
    // and preview path has already returned, since its form must live on after this call.
    const auto ReleaseAfter = qScopeGuard([this] {
        if (!Releasing())
            Release();
    });
    QString Target = PaperOptions.FileName;
    if (Target.isEmpty())
        Target = AskExportFileName()();
    if (Target.isEmpty())
        return;
    {
        // The inner block ends the wait cursor before a message can be shown.
        const TZOLTSearchWaitCursor Hourglass;
        OpenDatasets();
        qrpReport->Prepare();
    }
    // Opened only once the pages are ready: Truncate empties an existing file, so a failure while
    // preparing leaves the old one as it was.
    QFile File(Target);
    // A file that cannot be written is the user's to fix: said plainly, nothing printed.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ZOLTShowMessage(PcrText("The claims cannot be written to %1: %2")
                            .arg(QDir::toNativeSeparators(Target), File.errorString()));
        return;
    }
    TfrxSimpleTextExport Export;
    Export.CharacterGrid = true;
    Export.ExportPages(qrpReport->QRPrinter(), File);
}

void TfrmPaperClaimReport::tmrReportTimer(TObject *Sender) {
    if (Preview) {
        TfrmZOLTReport::tmrReportTimer(Sender);
        return;
    }
    // Stopped first, so that the timer cannot start a second run while the printer dialog is open.
    tmrReport->stop();
    const auto ReleaseAfter = qScopeGuard([this] {
        if (!Releasing())
            Release();
    });
    try {
        {
            const TZOLTSearchWaitCursor Hourglass;
            OpenDatasets();
        }
        if (!uZOLTPrinterOptions::OpenPrinterOptions(qrpReport, nullptr))
            return;
        qrpReport->Print();
        // Reached only if Print did not raise. A declined printer dialog or an EAbort ends quietly
        // with the claims unconfirmed.
        PrintedToPrinter(qrpReport->PageCount());
    } catch (const EAbort &) {
    }
}

std::function<void()> TfrmPaperClaimReport::PreviewPrintRequest() {
    // Asked while the preview is made: the pages are ready, this window goes once it shows.
    TRptPrintJob Job;
    Job.Title = qrpReport->ReportTitle;
    const TQuickRepPrinterSettings &Settings = *qrpReport->PrinterSettings();
    Job.PrinterIndex = Settings.PrinterIndex;
    Job.OutputBin = Settings.OutputBin;
    Job.FirstPage = Settings.FirstPage;
    Job.LastPage = Settings.LastPage;
    Job.Copies = Settings.Copies;
    // Captures the pages, job and claim list by value and never this, because the form may be
    // released before the user presses Print.
    return [Pages = qrpReport->QRPrinter(), Job, Claims = PaperOptions.datClaim] {
        TRptPrinter *Printer = ReportPrinter();
        if (!Printer)
            throw EReportPagesError(PcrText("There is no printer to print to"));
        // Printing comes first: if it raises, the preview stays open and nothing is confirmed.
        Printer->Print(Pages, Job);
        PcrClosePrintingPreview();
        ConfirmPaperPrint(Claims, int(Pages.Pages.size()));
    };
}

void TfrmPaperClaimReport::PrintedToPrinter(int Pages) {
    ConfirmPaperPrint(PaperOptions.datClaim, Pages);
}

void ConfirmPaperPrint(const std::shared_ptr<TdatClaimData> &Claims, int Pages) {
    // An empty list has no first row to take the profile from.
    if (!Claims || Claims->cdsClaims->RecordCount() == 0)
        return;
    TClientDataSet *Rows = Claims->cdsClaims;
    Rows->First();
    const int Profile = Rows->FieldByName(QStringLiteral("ClaimProfileID"))->AsInteger();
    Claims->UpdatePaperPrintCallback(Pages, Profile, true);
}

bool RunPaperClaimForm(const std::function<TfrmPaperClaimReport *()> &Make,
                       const std::function<void(TfrmPaperClaimReport &)> &Setup,
                       TdatClaimData *datClaims) {
    // Owned from here on, whatever happens next.
    std::shared_ptr<TdatClaimData> Claims(datClaims);
    // Turns null if the form is destroyed during the run, so the handlers below never touch a dead
    // form.
    QPointer<TfrmPaperClaimReport> Form;
    try {
        Form = Make();
        // Handed over before Setup, so that SampleMode is already false while the form is set up.
        Form->PaperOptions.datClaim = std::move(Claims);
        Setup(*Form);
        Form->RunPaperForm();
    } catch (const Exception &E) {
        qCWarning(lcPaperClaims) << "a paper claim form could not be set up:" << E.Message();
        if (Form && !Form->Releasing())
            Form->Release();
        return false;
    } catch (...) {
        if (Form && !Form->Releasing())
            Form->Release();
        return false;
    }
    // True does not mean printed: a cancelled export also ends here.
    return true;
}
