#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class ITransactionSvc;

// The client of the billing library's "TransactionSvc", on the session's current channel. Its
// rights "EDITLOCKEDTRANS" and "LOCKTRANSACTIONS" are rows of the module's registration table.
class TTransactionSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TTransactionSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TTransactionSvcClient(TComponent *AOwner = nullptr);
    ~TTransactionSvcClient() override;

    TInterfacePtr<ITransactionSvc> TransactionSvc() const;
};

// Whether the server holds the transaction locked, through a client made for this one call.
bool TransactionIsLocked(int TransactionID);
