/*
 * Reaches the transaction service through the base module's Svc template and wraps its lock query
 * in a free function, so callers need no client of their own.
 */
#include "uTransactionSvcClient.h"

#include "KVSvrBilling_Intf.h"

KV_DEFINE_CLASS(TTransactionSvcClient, TZOLTROSvcClientDataModule)

TTransactionSvcClient::TTransactionSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TTransactionSvcClient::~TTransactionSvcClient() = default;

TInterfacePtr<ITransactionSvc> TTransactionSvcClient::TransactionSvc() const {
    return Svc<ITransactionSvc>();
}

bool TransactionIsLocked(int TransactionID) {
    const TTransactionSvcClient Client;
    return Client.TransactionSvc()->IsTransactionLocked(TransactionID);
}
