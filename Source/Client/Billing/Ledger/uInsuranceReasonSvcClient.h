#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IInsuranceReasonSvc;

// The client of the billing library's "InsuranceReasonSvc" (the deny reasons' tables, their
// manager search and delete), on the session's current channel.
class TInsuranceReasonSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TInsuranceReasonSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TInsuranceReasonSvcClient(TComponent *AOwner = nullptr);
    ~TInsuranceReasonSvcClient() override;

    TInterfacePtr<IInsuranceReasonSvc> InsuranceReasonSvc() const;
};
