#pragma once

#include "uZOLTROSvcClientDataModule.h"

class IVitalsSvc;

// The client of the EMR server's vitals service, made for one call: the service follows the
// session's current connection while the client lives.
class TVitalSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TVitalSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TVitalSvcClient(TComponent *AOwner = nullptr);
    ~TVitalSvcClient() override;

    TInterfacePtr<IVitalsSvc> Svc() const;
};
