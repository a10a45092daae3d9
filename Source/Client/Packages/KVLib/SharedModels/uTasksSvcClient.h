#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class ITasksSvc;

// The client of the server's "TasksSvc", made for one call and freed right after.
class KVLIB_EXPORT TTasksSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TTasksSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TTasksSvcClient(TComponent *AOwner = nullptr);
    ~TTasksSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<ITasksSvc> TasksSvc() const;
};
