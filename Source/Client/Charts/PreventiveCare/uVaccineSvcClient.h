#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IVaccineSvc;

// The EMR server's vaccine service for one call: made, used and freed by its caller.
class TVaccineSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TVaccineSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TVaccineSvcClient(TComponent *AOwner = nullptr);
    ~TVaccineSvcClient() override;

    // Held while the client lives.
    TInterfacePtr<IVaccineSvc> VaccineSvc;
};
