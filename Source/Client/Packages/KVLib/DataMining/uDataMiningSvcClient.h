#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IDataMiningSvc;

// The client of the server's "DataMiningSvc" (DeleteDataMiningSave, DeleteDataMiningResult),
// made for one call and freed right after.
class KVLIB_EXPORT TDataMiningSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TDataMiningSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TDataMiningSvcClient(TComponent *AOwner = nullptr);
    ~TDataMiningSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IDataMiningSvc> DataMiningSvc() const;
};
