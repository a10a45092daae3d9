#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IRemitSvc;

// The client of the billing library's "RemitSvc", on the session's current channel.
class TRemitSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TRemitSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TRemitSvcClient(TComponent *AOwner = nullptr);
    ~TRemitSvcClient() override;

    TInterfacePtr<IRemitSvc> RemitSvc() const;
};
