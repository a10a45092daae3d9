#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IProcedureSvc;

// The client of the server's "ProcedureSvc", made for one call and freed right after.
class KVLIB_EXPORT TProcedureSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TProcedureSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TProcedureSvcClient(TComponent *AOwner = nullptr);
    ~TProcedureSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    using TZOLTROSvcClientDataModule::Svc;
    TInterfacePtr<IProcedureSvc> Svc() const;
};
