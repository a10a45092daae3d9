#pragma once

#include "uZOLTROSvcClientDataModule.h"

class IRefillSvc;

// The EMR server's refill requests: GetRefillRequest (raises ERefillRequestAlreadyRespondedTo
// for an answered one), RespondToRefill and the manager's data call RefillManager.
class TRefillSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TRefillSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TRefillSvcClient(TComponent *AOwner = nullptr);
    ~TRefillSvcClient() override;

    TInterfacePtr<IRefillSvc> Svc;
};
