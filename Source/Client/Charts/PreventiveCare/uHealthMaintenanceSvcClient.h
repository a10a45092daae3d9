/*
 * Declares a client data module that offers one typed service interface as a public field, filled
 * during construction and held until the module is destroyed.
 */
#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IHealthMaintenanceSvc;
class IPatientEducationSvc;

// The EMR server's health-maintenance service while the client lives.
class THealthMaintenanceSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(THealthMaintenanceSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit THealthMaintenanceSvcClient(TComponent *AOwner = nullptr);
    ~THealthMaintenanceSvcClient() override;

    TInterfacePtr<IHealthMaintenanceSvc> HealthMaintenanceSvc;
};
