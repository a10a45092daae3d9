/*
 * Takes a server-built graph from request to preview: Graph asks the descendant for a file ID,
 * downloads that file to a private temporary one and passes it to the preview window. No ID or a
 * failed download ends the run without a window.
 */
#include "uZOLTReportOptionsTeeChartServerSide.h"

#include "uZOLTFileTransferHelpers.h"

#include "ZOLTServerReportLib_Intf.h"

#include <QFile>

#include <memory>

IZOLTReportChartPreview::~IZOLTReportChartPreview() = default;

KV_DEFINE_CLASS(TfrmZOLTReportOptionsTeeChartServerSide, TfrmZOLTReportOptions)

TfrmZOLTReportOptionsTeeChartServerSide::~TfrmZOLTReportOptionsTeeChartServerSide() = default;

void TfrmZOLTReportOptionsTeeChartServerSide::Graph() {
    TfrmZOLTReportOptions::Graph();
    QString LocalFile;
    {
        const std::unique_ptr<TZOLTServerToClientFileTransferQueueSvcHelper> Transfer(
            NeedFileTransferHelper());
        // Stays empty when the report has no data, which skips the download and ends Graph below.
        QString FileID;
        try {
            GetGraphFromServer(FileID);
        } catch (const EZOLTReportEmpty &) {
            FileID.clear();
            ReportEmpty();
        }
        if (!FileID.isEmpty() && !Transfer->GetFileToPrivateTempFile(FileID, LocalFile))
            LocalFile.clear();
    }
    if (LocalFile.isEmpty())
        return;
    // Until the preview has it, the download is ours to delete.
    IZOLTReportChartPreview *Preview = nullptr;
    try {
        Preview = NeedPreview();
    } catch (...) {
        QFile::remove(LocalFile);
        throw;
    }
    Preview->ShowChartFile(LocalFile);
}
