/*
 * Ties the typed SchedulerSvc interface to the life of its service module, letting go of it when
 * the module is destroyed.
 */
#include "uSchedulerSvcClient.h"

#include "KVSvrSchedule_Intf.h"

KV_DEFINE_CLASS(TSchedulerSvcClient, TZOLTROSvcClientDataModule)

TSchedulerSvcClient::TSchedulerSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("SchedulerSvc"))
    , SchedulerSvc(TZOLTROSvcClientDataModule::Svc<ISchedulerSvc>()) {}

TSchedulerSvcClient::~TSchedulerSvcClient() {
    SchedulerSvc.reset();
}
