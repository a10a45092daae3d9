#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IRadiologySvc;
class IRadiologyOrderSvc;

// The EMR server's radiology library service for one call: made, used and freed by its caller.
class TRadiologySvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TRadiologySvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TRadiologySvcClient(TComponent *AOwner = nullptr);
    ~TRadiologySvcClient() override;

    TInterfacePtr<IRadiologySvc> Svc() const;
};

// The same for the radiology orders.
class TRadiologyOrderSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TRadiologyOrderSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TRadiologyOrderSvcClient(TComponent *AOwner = nullptr);
    ~TRadiologyOrderSvcClient() override;

    TInterfacePtr<IRadiologyOrderSvc> Svc() const;
};
