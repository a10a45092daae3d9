#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IInsuranceSvc;

// The client of the server's "InsuranceSvc" (DeleteInsurance, DeleteInsuranceGroup, the
// InsuranceManager search), made for one call and freed right after.
class KVLIB_EXPORT TInsuranceSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TInsuranceSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TInsuranceSvcClient(TComponent *AOwner = nullptr);
    ~TInsuranceSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IInsuranceSvc> InsuranceSvc() const;
};
