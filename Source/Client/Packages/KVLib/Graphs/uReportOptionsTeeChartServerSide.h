#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportOptionsTeeChartServerSide.h"

// The program's server-side graph options: the program's chart preview and download helper.
class KVLIB_EXPORT TfrmReportOptionsTeeChartServerSide
    : public TfrmZOLTReportOptionsTeeChartServerSide {
    Q_OBJECT
    KV_CLASS(TfrmReportOptionsTeeChartServerSide, TfrmZOLTReportOptionsTeeChartServerSide)

public:
    using TfrmZOLTReportOptionsTeeChartServerSide::TfrmZOLTReportOptionsTeeChartServerSide;
    ~TfrmReportOptionsTeeChartServerSide() override;

    // A sizeable MDI child owned by the application.
    IZOLTReportChartPreview *NeedPreview() override;
    TZOLTServerToClientFileTransferQueueSvcHelper *NeedFileTransferHelper() override;
};
