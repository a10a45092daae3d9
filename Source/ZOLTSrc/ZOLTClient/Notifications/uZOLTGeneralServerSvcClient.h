#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IZOLTGeneralServerSvc;

// The client of the server's general service: scheduling and canceling a shutdown of the
// server, and a message to every user.
class KVLIB_EXPORT TZOLTGeneralServerSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TZOLTGeneralServerSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TZOLTGeneralServerSvcClient(TComponent *AOwner = nullptr);
    ~TZOLTGeneralServerSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IZOLTGeneralServerSvc> GeneralServerSvc() const;
};
