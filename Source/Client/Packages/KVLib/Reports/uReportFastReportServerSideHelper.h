#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportFastReportServerSideHelper.h"

// The program's server-side report helper: its preview window, and downloads through the
// session's server-to-client queue without progress.
class KVLIB_EXPORT TReportFastReportServerSideHelper
    : public TZOLTReportFastReportServerSideHelper {
public:
    TReportFastReportServerSideHelper();
    ~TReportFastReportServerSideHelper() override;

    // A download helper on the session's "ServerToClientFileTransferQueueSvc" as it is now.
    static TZOLTServerToClientFileTransferQueueSvcHelper *NewSessionFileTransferHelper();

protected:
    TZOLTPreviewFastReportFactory *NeedPreviewFactory() override;
    TZOLTServerToClientFileTransferQueueSvcHelper *NeedFileTransferHelper() override;
};
