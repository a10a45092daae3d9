/*
 * Adds the ReportsCoreSvc remote service to the server-side report options form. FormCreate
 * registers the service component and fetches its interface; FormDestroy and the destructor both
 * go through Unregister, so cleanup also happens if FormDestroy never ran.
 */
#include "uReportOptionsFastReportServerSideMain.h"

#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"

#include "RO/Proxy.h"

KV_DEFINE_CLASS(TfrmReportOptionsFastReportServerSideMain, TfrmReportOptionsFastReportServerSide)

TfrmReportOptionsFastReportServerSideMain::TfrmReportOptionsFastReportServerSideMain(
    TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSide(AOwner)
    , ReportsMainSvcComp(std::make_unique<TRORemoteService>()) {
    ReportsMainSvcComp->SetServiceName(QStringLiteral("ReportsCoreSvc"));
}

TfrmReportOptionsFastReportServerSideMain::~TfrmReportOptionsFastReportServerSideMain() {
    Unregister();
}

void TfrmReportOptionsFastReportServerSideMain::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSide::FormCreate(Sender);
    if (TZOLTServiceList *Services = ZOLTServiceList()) {
        Services->RegisterServices({ReportsMainSvcComp.get()});
        FRegistered = true;
    }
    ReportsMainSvc = ReportsMainSvcComp->GetService<IReportsCoreSvc>();
}

void TfrmReportOptionsFastReportServerSideMain::FormDestroy(TObject *Sender) {
    Unregister();
    TfrmReportOptionsFastReportServerSide::FormDestroy(Sender);
}

void TfrmReportOptionsFastReportServerSideMain::Unregister() {
    // The interface is released first, before its component leaves the service list, and even when
    // nothing was registered.
    ReportsMainSvc.reset();
    if (!FRegistered)
        return;
    // Cleared before the list is called, so the second of the two cleanup calls returns at the
    // test above.
    FRegistered = false;
    if (TZOLTServiceList *Services = ZOLTServiceList())
        Services->UnregisterServices({ReportsMainSvcComp.get()});
}
