/*
 * Ties a report options window to the core reports service for as long as the window lives. The
 * constructor creates the service component, FormCreate joins it to the service list and fetches
 * the interface, and FormDestroy undoes both. Descendants can therefore use ReportsMainSvc between
 * those two events, not in their constructors.
 */
#include "uReportOptionsFastReportServerSideMain.h"

#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"

#include "RO/Proxy.h"

KV_DEFINE_CLASS(TfrmReportOptionsFastReportServerSideMain, TfrmReportOptionsFastReportServerSide)

TfrmReportOptionsFastReportServerSideMain::TfrmReportOptionsFastReportServerSideMain(
    TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSide(AOwner)
    , ReportsMainSvcComp(NewReportsMainSvcComp()) {}

TfrmReportOptionsFastReportServerSideMain::~TfrmReportOptionsFastReportServerSideMain() {
    // Covers a window destroyed without FormDestroy; after a normal FormDestroy, FRegistered makes
    // this second call harmless.
    Unregister();
}

void TfrmReportOptionsFastReportServerSideMain::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSide::FormCreate(Sender);
    RegisterReportsMainSvc(*ReportsMainSvcComp, ReportsMainSvc, FRegistered);
}

void TfrmReportOptionsFastReportServerSideMain::FormDestroy(TObject *Sender) {
    // Leaves the service before the base class tears down its part, the reverse of FormCreate.
    Unregister();
    TfrmReportOptionsFastReportServerSide::FormDestroy(Sender);
}

void TfrmReportOptionsFastReportServerSideMain::Unregister() {
    UnregisterReportsMainSvc(*ReportsMainSvcComp, ReportsMainSvc, FRegistered);
}

std::unique_ptr<TRORemoteService> NewReportsMainSvcComp() {
    auto Comp = std::make_unique<TRORemoteService>();
    Comp->SetServiceName(QStringLiteral("ReportsCoreSvc"));
    return Comp;
}

void RegisterReportsMainSvc(TRORemoteService &Comp, TInterfacePtr<IReportsCoreSvc> &Svc,
                            bool &Registered) {
    // Joining comes first, so that the interface is taken from a component already attached to the
    // session.
    ZOLTJoinServiceList(Comp, Registered);
    Svc = Comp.GetService<IReportsCoreSvc>();
}

void UnregisterReportsMainSvc(TRORemoteService &Comp, TInterfacePtr<IReportsCoreSvc> &Svc,
                              bool &Registered) {
    // The interface is released before its component leaves the list, mirroring the order of
    // registration.
    Svc.reset();
    ZOLTLeaveServiceList(Comp, Registered);
}
