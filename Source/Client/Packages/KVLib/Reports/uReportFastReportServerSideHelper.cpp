/*
 * Supplies the server-side report helper with the program's preview factory and with a download
 * helper bound to the session's file queue. A small local client module is used to obtain the
 * queue interface.
 */
#include "uReportFastReportServerSideHelper.h"

#include "uPreviewFastReport.h"
#include "uZOLTFileTransferHelpers.h"
#include "uZOLTROSvcClientDataModule.h"

#include "ZOLTServerFileTransferLib_Intf.h"

namespace {

class TFileQueueSvcClient : public TZOLTROSvcClientDataModule {
public:
    // Has no owner; the service name passed here selects the queue that Queue() connects to.
    TFileQueueSvcClient()
        : TZOLTROSvcClientDataModule(nullptr,
                                     QStringLiteral("ServerToClientFileTransferQueueSvc")) {}
    TInterfacePtr<IZOLTServerToClientFileTransferQueueSvc> Queue() const {
        return Svc<IZOLTServerToClientFileTransferQueueSvc>();
    }
};

} // namespace

TReportFastReportServerSideHelper::TReportFastReportServerSideHelper() = default;

TReportFastReportServerSideHelper::~TReportFastReportServerSideHelper() = default;

TZOLTServerToClientFileTransferQueueSvcHelper *
TReportFastReportServerSideHelper::NewSessionFileTransferHelper() {
    // The client module is a temporary that is destroyed at the end of this statement; what the
    // new helper receives is the queue interface, not the module.
    return new TZOLTServerToClientFileTransferQueueSvcHelper(TFileQueueSvcClient().Queue());
}

TZOLTPreviewFastReportFactory *TReportFastReportServerSideHelper::NeedPreviewFactory() {
    return new TPreviewFastReportFactory;
}

TZOLTServerToClientFileTransferQueueSvcHelper *
TReportFastReportServerSideHelper::NeedFileTransferHelper() {
    return NewSessionFileTransferHelper();
}
