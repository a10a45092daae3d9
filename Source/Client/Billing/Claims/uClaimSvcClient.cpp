/*
 * Hands callers the claim service interface, asking the base data module for it on each call.
 */
#include "uClaimSvcClient.h"

#include "KVSvrBilling_Intf.h"

KV_DEFINE_CLASS(TClaimSvcClient, TZOLTROSvcClientDataModule)

TClaimSvcClient::TClaimSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TClaimSvcClient::~TClaimSvcClient() = default;

TInterfacePtr<IClaimSvc> TClaimSvcClient::ClaimSvc() const {
    return Svc<IClaimSvc>();
}
