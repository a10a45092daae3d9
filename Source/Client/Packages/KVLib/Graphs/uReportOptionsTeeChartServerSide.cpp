/*
 * Supplies the two objects that the inherited server-side graph options ask for: a chart preview
 * window, opened as an MDI child of the application, and the session's file transfer helper.
 */
#include "uReportOptionsTeeChartServerSide.h"

#include "uPreviewTeeChart.h"
#include "uReportFastReportServerSideHelper.h"

KV_DEFINE_CLASS(TfrmReportOptionsTeeChartServerSide, TfrmZOLTReportOptionsTeeChartServerSide)

TfrmReportOptionsTeeChartServerSide::~TfrmReportOptionsTeeChartServerSide() = default;

IZOLTReportChartPreview *TfrmReportOptionsTeeChartServerSide::NeedPreview() {
    return TfrmZOLTForm::CreateMDISizeable<TfrmPreviewTeeChart>(&Application());
}

TZOLTServerToClientFileTransferQueueSvcHelper *
TfrmReportOptionsTeeChartServerSide::NeedFileTransferHelper() {
    return TReportFastReportServerSideHelper::NewSessionFileTransferHelper();
}
