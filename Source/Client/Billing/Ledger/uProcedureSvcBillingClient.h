#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IProcedureSvcBilling;

// The client of the billing library's "ProcedureSvcBilling" (a procedure's NDC presets), on the
// session's current channel; the treatment editor makes one per call.
class TProcedureSvcBillingClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TProcedureSvcBillingClient, TZOLTROSvcClientDataModule)

public:
    explicit TProcedureSvcBillingClient(TComponent *AOwner = nullptr);
    ~TProcedureSvcBillingClient() override;

    TInterfacePtr<IProcedureSvcBilling> ProcedureSvcBilling() const;
};
