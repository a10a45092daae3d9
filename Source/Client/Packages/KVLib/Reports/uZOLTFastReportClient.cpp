/*
 * Runs a designed report through filling, preparing and output. Print and Fax both go through
 * Prepare, which calls the descendant's BeforePrint and then builds the pages, so each run is
 * filled afresh. Descendants supply the data in BeforePrint and the preview factory in
 * NeedPreviewFactory.
 */
#include "uZOLTFastReportClient.h"

#include "uZOLTFaxFastReport.h"
#include "uZOLTPreviewFastReport.h"

#include "Report/frxClass.h"
#include "RTL/SysUtils.h"

#include <QApplication>

KV_DEFINE_CLASS(TZOLTFastReportClient, TComponent)

namespace {

// The hourglass until the end of a print or fax.
struct TReportClientHourglass {
    // Qt stacks override cursors, so each set needs exactly one restore. The destructor gives it
    // even when a print throws, and copying is deleted because a copy would restore twice.
    TReportClientHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TReportClientHourglass() { QApplication::restoreOverrideCursor(); }
    TReportClientHourglass(const TReportClientHourglass &) = delete;
    TReportClientHourglass &operator=(const TReportClientHourglass &) = delete;
};

} // namespace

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

void TZOLTFastReportClient::SetLetterPages() {
    for (TfrxReportPage *Page : frxReport->Pages()) {
        // Millimetres: 8.5 by 11 inches is 215.9 by 279.4. Only pages that exist at the time of
        // the call are changed.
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
    // The factory is requested only after Prepare has succeeded, because it frees itself through
    // its print and would be left over if filling threw.
    NeedPreviewFactory()->Print(Preview, frxReport);
}

void TZOLTFastReportClient::Fax() {
    TReportClientHourglass Busy;
    TZOLTFaxFastReport FaxModule;
    Prepare();
    FaxModule.Execute(frxReport->PreparedPages().Document());
}
