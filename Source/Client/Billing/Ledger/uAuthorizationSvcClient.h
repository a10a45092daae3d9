#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IAuthorizationSvc;

// The client of the billing library's "AuthorizationSvc" (a patient's authorizations and their
// delete), on the session's current channel.
class TAuthorizationSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TAuthorizationSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TAuthorizationSvcClient(TComponent *AOwner = nullptr);
    ~TAuthorizationSvcClient() override;

    TInterfacePtr<IAuthorizationSvc> AuthorizationSvc() const;
};
