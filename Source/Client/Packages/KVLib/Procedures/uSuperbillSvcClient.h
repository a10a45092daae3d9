#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class ISuperbillSvc;

// The client of the server's "SuperbillSvc", made for one call and freed right after.
class KVLIB_EXPORT TSuperbillSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TSuperbillSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TSuperbillSvcClient(TComponent *AOwner = nullptr);
    ~TSuperbillSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<ISuperbillSvc> SuperbillSvc() const;
};
