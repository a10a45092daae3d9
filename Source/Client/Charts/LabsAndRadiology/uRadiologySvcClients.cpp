/*
 * Binds two client modules to their server services by name, "RadiologySvc" and
 * "RadiologyOrderSvc", and hands each service out as its typed interface.
 */
#include "uRadiologySvcClients.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TRadiologySvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TRadiologyOrderSvcClient, TZOLTROSvcClientDataModule)

TRadiologySvcClient::TRadiologySvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("RadiologySvc")) {}

TRadiologySvcClient::~TRadiologySvcClient() = default;

// The base must be named: this Svc hides the base's template of the same name, so a bare
// Svc<IRadiologySvc>() would not compile.
TInterfacePtr<IRadiologySvc> TRadiologySvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IRadiologySvc>();
}

TRadiologyOrderSvcClient::TRadiologyOrderSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("RadiologyOrderSvc")) {}

TRadiologyOrderSvcClient::~TRadiologyOrderSvcClient() = default;

TInterfacePtr<IRadiologyOrderSvc> TRadiologyOrderSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IRadiologyOrderSvc>();
}
