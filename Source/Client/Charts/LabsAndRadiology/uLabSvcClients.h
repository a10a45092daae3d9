#pragma once

#include "uZOLTROSvcClientDataModule.h"

class ILabResultSvc;
class ILabSvc;

// The client of the EMR server's lab set-up service ("LabSvc": labs, lab tests, the deletes),
// made for one call sequence: the service follows the session's current connection while the
// client lives. The lab orders' client is TLabOrderSvcClient (uChartsSvcClients).
class TLabSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TLabSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TLabSvcClient(TComponent *AOwner = nullptr);
    ~TLabSvcClient() override;

    TInterfacePtr<ILabSvc> Svc() const;
};

// The client of "LabResultSvc" (the lab results' tables, their manager search and delete), held
// while it lives.
class TLabResultSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TLabResultSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TLabResultSvcClient(TComponent *AOwner = nullptr);
    ~TLabResultSvcClient() override;

    TInterfacePtr<ILabResultSvc> Svc() const;
};
