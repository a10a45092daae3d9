/*
 * Makes the inherited options window work with a TReportFastReportServerSideHelper, and thereby
 * with the program's preview window and the session's download queue.
 */
#include "uReportOptionsFastReportServerSide.h"

#include "uReportFastReportServerSideHelper.h"

KV_DEFINE_CLASS(TfrmReportOptionsFastReportServerSide, TfrmZOLTReportOptionsFastReportServerSide)

TfrmReportOptionsFastReportServerSide::~TfrmReportOptionsFastReportServerSide() = default;

TZOLTReportFastReportServerSideHelper *
TfrmReportOptionsFastReportServerSide::NeedReportServerSideHelper() {
    return new TReportFastReportServerSideHelper;
}
