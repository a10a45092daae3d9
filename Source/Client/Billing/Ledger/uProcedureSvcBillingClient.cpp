/*
 * Hands out the typed ProcedureSvcBilling interface by asking the base module's Svc template for
 * it, and keeps no state of its own.
 */
#include "uProcedureSvcBillingClient.h"

#include "KVSvrBilling_Intf.h"

KV_DEFINE_CLASS(TProcedureSvcBillingClient, TZOLTROSvcClientDataModule)

TProcedureSvcBillingClient::TProcedureSvcBillingClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TProcedureSvcBillingClient::~TProcedureSvcBillingClient() = default;

TInterfacePtr<IProcedureSvcBilling> TProcedureSvcBillingClient::ProcedureSvcBilling() const {
    return Svc<IProcedureSvcBilling>();
}
