/*
 * Gives callers the remit service as a typed interface, asked of the base class on each call.
 */
#include "uRemitSvcClient.h"

#include "KVSvrBilling_Intf.h"

KV_DEFINE_CLASS(TRemitSvcClient, TZOLTROSvcClientDataModule)

TRemitSvcClient::TRemitSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TRemitSvcClient::~TRemitSvcClient() = default;

TInterfacePtr<IRemitSvc> TRemitSvcClient::RemitSvc() const {
    return Svc<IRemitSvc>();
}
