#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportOptions.h"

#include <QString>

class TZOLTServerToClientFileTransferQueueSvcHelper;

// What the options window needs of a chart preview window: it opens the downloaded chart file,
// deletes it and shows itself; the window owns itself from then on.
class KVLIB_EXPORT IZOLTReportChartPreview {
public:
    virtual ~IZOLTReportChartPreview();
    virtual void ShowChartFile(const QString &FileName) = 0;
};

// The base of the report-options windows whose graphs the server builds: Graph asks the
// descendant for the server's chart file, downloads it and hands it to a chart preview.
class KVLIB_EXPORT TfrmZOLTReportOptionsTeeChartServerSide : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmZOLTReportOptionsTeeChartServerSide, TfrmZOLTReportOptions)

public:
    using TfrmZOLTReportOptions::TfrmZOLTReportOptions;
    ~TfrmZOLTReportOptionsTeeChartServerSide() override;

    // The inherited OnGraph, then generate, download and show; the server's "no data" is
    // ReportEmpty and shows no chart.
    void Graph() override;
    virtual IZOLTReportChartPreview *NeedPreview() = 0;
    // A new helper; freed after the download.
    virtual TZOLTServerToClientFileTransferQueueSvcHelper *NeedFileTransferHelper() = 0;
    // The chart's file ID on the server; empty for nothing.
    virtual void GetGraphFromServer(QString &FileID) = 0;
};
