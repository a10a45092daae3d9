#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IClaimSvc;

// The client of the billing library's "ClaimSvc", on the session's current channel.
class TClaimSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TClaimSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TClaimSvcClient(TComponent *AOwner = nullptr);
    ~TClaimSvcClient() override;

    TInterfacePtr<IClaimSvc> ClaimSvc() const;
};
