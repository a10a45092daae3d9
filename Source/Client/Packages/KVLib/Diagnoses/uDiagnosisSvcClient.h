#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IDiagnosisSvc;

// The client of the server's "DiagnosisSvc", made for one call and freed right after.
class KVLIB_EXPORT TDiagnosisSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TDiagnosisSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TDiagnosisSvcClient(TComponent *AOwner = nullptr);
    ~TDiagnosisSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    using TZOLTROSvcClientDataModule::Svc;
    TInterfacePtr<IDiagnosisSvc> Svc() const;
};
