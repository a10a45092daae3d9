/*
 * Binds the service client base to "HealthInfoExchangeSvc" and fixes its Svc template to
 * IHealthInfoExchangeSvc, so callers get the typed interface without naming it.
 */
#include "HealthInfoExchange.Svc.Client.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(THealthInfoExchangeSvcClient, TZOLTROSvcClientDataModule)

THealthInfoExchangeSvcClient::THealthInfoExchangeSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("HealthInfoExchangeSvc")) {}

THealthInfoExchangeSvcClient::~THealthInfoExchangeSvcClient() = default;

TInterfacePtr<IHealthInfoExchangeSvc> THealthInfoExchangeSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IHealthInfoExchangeSvc>();
}
