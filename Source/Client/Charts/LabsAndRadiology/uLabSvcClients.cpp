#include "uLabSvcClients.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TLabSvcClient, TZOLTROSvcClientDataModule)

TLabSvcClient::TLabSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("LabSvc")) {}

TLabSvcClient::~TLabSvcClient() = default;

TInterfacePtr<ILabSvc> TLabSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<ILabSvc>();
}
