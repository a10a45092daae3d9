#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class ILegacySvc;

// The client of the core library's "LegacySvc": the database-kept configuration and
// permissions, the user action log, auto-numbers. The product globals keep one while a
// connection is set; code that needs it for one call makes its own and frees it.
class KVLIB_EXPORT TLegacySvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TLegacySvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TLegacySvcClient(TComponent *AOwner = nullptr);
    ~TLegacySvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<ILegacySvc> LegacySvc() const;
};
