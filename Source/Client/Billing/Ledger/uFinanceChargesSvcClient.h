#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IFinanceChargesSvc;

// The client of the billing library's "FinanceChargesSvc" (the profiles' table and the run that
// creates the charges), on the session's current channel.
class TFinanceChargesSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TFinanceChargesSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TFinanceChargesSvcClient(TComponent *AOwner = nullptr);
    ~TFinanceChargesSvcClient() override;

    TInterfacePtr<IFinanceChargesSvc> FinanceChargesSvc() const;
};
