/*
 * Prints reports the server renders: the inherited Print runs first, then a helper from the
 * descendant does the rest.
 */
#include "uZOLTReportOptionsFastReportServerSide.h"

#include <memory>

KV_DEFINE_CLASS(TfrmZOLTReportOptionsFastReportServerSide, TfrmZOLTReportOptions)

TfrmZOLTReportOptionsFastReportServerSide::TfrmZOLTReportOptionsFastReportServerSide(
    TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetCaption(QString());
}

TfrmZOLTReportOptionsFastReportServerSide::~TfrmZOLTReportOptionsFastReportServerSide() = default;

void TfrmZOLTReportOptionsFastReportServerSide::Print(bool Preview) {
    // Leaves by exception when a real print has no default printer, so no helper is made.
    TfrmZOLTReportOptions::Print(Preview);
    // Owned here, so the helper is freed even when the run throws.
    const std::unique_ptr<TZOLTReportFastReportServerSideHelper> Helper(
        NeedReportServerSideHelper());
    Helper->GeneratePullAndPrint(this, Preview);
}

void TfrmZOLTReportOptionsFastReportServerSide::ReportEmpty() {
    TfrmZOLTReportOptions::ReportEmpty();
}
