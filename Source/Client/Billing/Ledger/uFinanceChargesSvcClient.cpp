/*
 * Binds the client data module to the service name "FinanceChargesSvc" and asks the base for the
 * typed interface anew on each call.
 */
#include "uFinanceChargesSvcClient.h"

#include "KVSvrBilling_Intf.h"

KV_DEFINE_CLASS(TFinanceChargesSvcClient, TZOLTROSvcClientDataModule)

TFinanceChargesSvcClient::TFinanceChargesSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("FinanceChargesSvc")) {}

TFinanceChargesSvcClient::~TFinanceChargesSvcClient() = default;

TInterfacePtr<IFinanceChargesSvc> TFinanceChargesSvcClient::FinanceChargesSvc() const {
    return Svc<IFinanceChargesSvc>();
}
