#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class ILogSvc;

// The client of the core library's "LogSvc": entries of the data log (a type and subtype ID,
// the record's key values, the patient, a description).
class KVLIB_EXPORT TLogSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TLogSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TLogSvcClient(TComponent *AOwner = nullptr);
    ~TLogSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<ILogSvc> LogSvc() const;
};
