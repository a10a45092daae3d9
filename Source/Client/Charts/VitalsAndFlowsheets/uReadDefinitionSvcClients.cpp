/*
 * Two thin clients bind the shared service-client module to a server service by name,
 * ReadDefinitionSvc or VitalGroupSvc, and hand back its typed interface.
 */
#include "uReadDefinitionSvcClients.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TReadDefinitionSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TVitalGroupSvcClient, TZOLTROSvcClientDataModule)

TReadDefinitionSvcClient::TReadDefinitionSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ReadDefinitionSvc")) {}

TReadDefinitionSvcClient::~TReadDefinitionSvcClient() = default;

TInterfacePtr<IReadDefinitionSvc> TReadDefinitionSvcClient::Svc() const {
    // The base class is named because this class's own Svc, which is no template, hides the
    // base's.
    return TZOLTROSvcClientDataModule::Svc<IReadDefinitionSvc>();
}

TVitalGroupSvcClient::TVitalGroupSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("VitalGroupSvc")) {}

TVitalGroupSvcClient::~TVitalGroupSvcClient() = default;

TInterfacePtr<IVitalGroupSvc> TVitalGroupSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IVitalGroupSvc>();
}
