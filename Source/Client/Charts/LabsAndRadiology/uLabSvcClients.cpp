/*
 * Connects the lab windows to the server's LabSvc and LabResultSvc: each client passes its service
 * name to the base module, and its Svc() hides the base template of that name, hence the qualified
 * call for the typed interface.
 */
#include "uLabSvcClients.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TLabSvcClient, TZOLTROSvcClientDataModule)

TLabSvcClient::TLabSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("LabSvc")) {}

TLabSvcClient::~TLabSvcClient() = default;

TInterfacePtr<ILabSvc> TLabSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<ILabSvc>();
}

KV_DEFINE_CLASS(TLabResultSvcClient, TZOLTROSvcClientDataModule)

TLabResultSvcClient::TLabResultSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("LabResultSvc")) {}

TLabResultSvcClient::~TLabResultSvcClient() = default;

TInterfacePtr<ILabResultSvc> TLabResultSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<ILabResultSvc>();
}
