#pragma once

#include "KVLibGlobal.h"
#include "uReportOptionsFastReportServerSide.h"

#include "RTL/Interfaces.h"

#include <memory>

class IReportsCoreSvc;
class TRORemoteService;

// The core reports service's component of such a window joins the session's service list and
// gives the interface; and leaves again (nothing when it never joined).
KVLIB_EXPORT std::unique_ptr<TRORemoteService> NewReportsMainSvcComp();
KVLIB_EXPORT void RegisterReportsMainSvc(TRORemoteService &Comp, TInterfacePtr<IReportsCoreSvc> &Svc,
                                         bool &Registered);
KVLIB_EXPORT void UnregisterReportsMainSvc(TRORemoteService &Comp,
                                           TInterfacePtr<IReportsCoreSvc> &Svc, bool &Registered);

// The base of the reports of the core reports service: its remote-service component follows
// the session's connection while the window lives, and the service interface is taken from it
// when the window is made.
class KVLIB_EXPORT TfrmReportOptionsFastReportServerSideMain
    : public TfrmReportOptionsFastReportServerSide {
    Q_OBJECT
    KV_CLASS(TfrmReportOptionsFastReportServerSideMain, TfrmReportOptionsFastReportServerSide)

public:
    explicit TfrmReportOptionsFastReportServerSideMain(TComponent *AOwner);
    ~TfrmReportOptionsFastReportServerSideMain() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    std::unique_ptr<TRORemoteService> ReportsMainSvcComp;
    TInterfacePtr<IReportsCoreSvc> ReportsMainSvc;

private:
    void Unregister();
    bool FRegistered = false;
};
