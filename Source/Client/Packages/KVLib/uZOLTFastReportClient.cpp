/*
 * Prints, previews or faxes a report that a derived data module fills in. Print and Fax both go
 * through Prepare, which calls BeforePrint and then builds the pages, so all filling has to be
 * done by then. The fax routine is one process-wide function stored by SetZOLTFastReportFaxProc;
 * all clients and ZOLTFastReportFax share it.
 */
#include "uZOLTFastReportClient.h"

#include "uZOLTPreviewFastReport.h"

#include "Report/frxClass.h"
#include "RTL/SysUtils.h"

#include <QApplication>

KV_DEFINE_CLASS(TZOLTFastReportClient, TComponent)

namespace {

TZOLTFastReportFaxProc &ReportClientFaxProc() {
    // A function-local static is made at first use, so a module can register its routine whatever
    // the order in which static objects are initialised.
    static TZOLTFastReportFaxProc Proc;
    return Proc;
}

// The hourglass until the end of a print or fax.
struct TReportClientHourglass {
    // Qt stacks override cursors, so each set needs exactly one restore; the destructor gives it
    // even when filling or sending throws. Copying is off because a copy would restore a second
    // time.
    TReportClientHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TReportClientHourglass() { QApplication::restoreOverrideCursor(); }
    TReportClientHourglass(const TReportClientHourglass &) = delete;
    TReportClientHourglass &operator=(const TReportClientHourglass &) = delete;
};

} // namespace

void SetZOLTFastReportFaxProc(TZOLTFastReportFaxProc Proc) {
    ReportClientFaxProc() = std::move(Proc);
}

namespace {
// Before anything is filled, as the fax module is made first.
TZOLTFastReportFaxProc CheckedReportClientFaxProc() {
    if (!ReportClientFaxProc())
        throw Exception(QStringLiteral("ZOLTGlobals does not support IZOLTGlobalsFax!"));
    return ReportClientFaxProc();
}
} // namespace

void ZOLTFastReportFax(const TRptDocument &Pages) {
    CheckedReportClientFaxProc()(Pages);
}

TZOLTFastReportClient::TZOLTFastReportClient(TComponent *AOwner)
    : TComponent(AOwner) {
    frxReport = new TfrxReport(this);
    frxReport->SetName(QStringLiteral("frxReport"));
    auto *Page = new TfrxReportPage(frxReport);
    Page->SetName(QStringLiteral("Page1"));
    frxCheckBoxObject = new TComponent(this);
    frxCheckBoxObject->SetName(QStringLiteral("frxCheckBoxObject"));
    SetLetterPages();
}

TZOLTFastReportClient::~TZOLTFastReportClient() = default;

// The sizes are in millimetres: 8.5 by 11 inches is 215.9 by 279.4. Just the pages present now are
// changed, so a page added later needs another call.
void TZOLTFastReportClient::SetLetterPages() {
    for (TfrxReportPage *Page : frxReport->Pages()) {
        Page->PaperWidth = 215.9;
        Page->PaperHeight = 279.4;
    }
}

TComponent *TZOLTFastReportClient::FindReportComponent(const QString &Name) const {
    if (TComponent *Found = frxReport->FindObject(Name))
        return Found;
    throw Exception(QStringLiteral("Could not find component: ") + Name);
}

void TZOLTFastReportClient::Prepare() {
    BeforePrint();
    frxReport->PrepareReport();
}

void TZOLTFastReportClient::Print(bool Preview) {
    TReportClientHourglass Busy;
    Prepare();
    NeedPreviewFactory()->Print(Preview, frxReport);
}

void TZOLTFastReportClient::Fax() {
    TReportClientHourglass Busy;
    const TZOLTFastReportFaxProc Send = CheckedReportClientFaxProc();
    Prepare();
    Send(frxReport->PreparedPages().Document());
}
