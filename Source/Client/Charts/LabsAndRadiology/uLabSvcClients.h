#pragma once

#include "uZOLTROSvcClientDataModule.h"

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
