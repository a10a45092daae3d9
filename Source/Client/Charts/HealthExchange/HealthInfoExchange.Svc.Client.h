#pragma once

#include "uZOLTROSvcClientDataModule.h"

class IHealthInfoExchangeSvc;

// The client of "HealthInfoExchangeSvc": a window's for its lifetime, or one call's.
class THealthInfoExchangeSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(THealthInfoExchangeSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit THealthInfoExchangeSvcClient(TComponent *AOwner = nullptr);
    ~THealthInfoExchangeSvcClient() override;

    TInterfacePtr<IHealthInfoExchangeSvc> Svc() const;
};
