/*
 * Opens the "VaccineSvc" service and keeps its typed interface, which the destructor releases
 * before the base class is torn down.
 */
#include "uVaccineSvcClient.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TVaccineSvcClient, TZOLTROSvcClientDataModule)

TVaccineSvcClient::TVaccineSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("VaccineSvc"))
    , VaccineSvc(TZOLTROSvcClientDataModule::Svc<IVaccineSvc>()) {}

TVaccineSvcClient::~TVaccineSvcClient() {
    VaccineSvc.reset();
}
