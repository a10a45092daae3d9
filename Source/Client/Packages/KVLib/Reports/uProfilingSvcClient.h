#pragma once

#include "KVLibGlobal.h"

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IProfilingSvc;

// The client of the server's "ProfilingSvc", which notes a user's report of slowness.
class KVLIB_EXPORT TProfilingSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TProfilingSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TProfilingSvcClient(TComponent *AOwner = nullptr);
    ~TProfilingSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IProfilingSvc> ProfilingSvc() const;
};
