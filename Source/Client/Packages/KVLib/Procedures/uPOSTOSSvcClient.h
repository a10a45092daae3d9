#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IPOSTOSSvc;

// The client of the server's "POSTOSSvc", made for one call and freed right after.
class KVLIB_EXPORT TPOSTOSSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TPOSTOSSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TPOSTOSSvcClient(TComponent *AOwner = nullptr);
    ~TPOSTOSSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IPOSTOSSvc> POSTOSSvc() const;
};
