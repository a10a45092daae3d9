/*
 * Fetches the service interface once, in the constructor, and holds it until the destructor
 * releases it, ahead of the base data module's teardown.
 */
#include "uHealthMaintenanceSvcClient.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(THealthMaintenanceSvcClient, TZOLTROSvcClientDataModule)

THealthMaintenanceSvcClient::THealthMaintenanceSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("HealthMaintenanceSvc"))
    , HealthMaintenanceSvc(TZOLTROSvcClientDataModule::Svc<IHealthMaintenanceSvc>()) {}

THealthMaintenanceSvcClient::~THealthMaintenanceSvcClient() {
    HealthMaintenanceSvc.reset();
}
