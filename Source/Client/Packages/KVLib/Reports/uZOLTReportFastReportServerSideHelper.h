#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>

#include <functional>

class TZOLTPreviewFastReportFactory;
class TZOLTServerToClientFileTransferQueueSvcHelper;

// What the helper asks of the window whose report it runs.
class KVLIB_EXPORT IZOLTReportFastReportServerSideHelperConsumer : public virtual IInterface {
public:
    KV_INTERFACE_ID("{F8FB4BD4-DDAB-4924-A081-AC6C467BFE6B}")
    // Generates the report on the server: the ID of its prepared file, empty for nothing.
    virtual void GetReportFromServer(QString &FileID) = 0;
    // The criteria found no data.
    virtual void ReportEmpty() = 0;
};

// Runs a server-side report: generate, download into a temporary file, print or preview. The
// file goes with the preview factory that shows it.
class KVLIB_EXPORT TZOLTReportFastReportServerSideHelper : public TObject {
public:
    TZOLTReportFastReportServerSideHelper();
    ~TZOLTReportFastReportServerSideHelper() override;

    // The server's "no data" is the consumer's ReportEmpty; other errors go on. The hourglass
    // shows throughout.
    void GeneratePullAndPrint(IZOLTReportFastReportServerSideHelperConsumer *Consumer,
                              bool Preview);
    // Downloads FileID (not empty) and prints or previews it; a download that yields no file
    // shows nothing.
    void PullAndPrint(const QString &FileID, bool Preview);

    // Once the pages went to the printer, directly or from the preview: how many.
    std::function<void(int Pages)> OnPagesPrinted;

protected:
    // A new factory; it frees itself (see TZOLTPreviewFastReportFactory).
    virtual TZOLTPreviewFastReportFactory *NeedPreviewFactory() = 0;
    // A new helper; the caller frees it.
    virtual TZOLTServerToClientFileTransferQueueSvcHelper *NeedFileTransferHelper() = 0;
};
