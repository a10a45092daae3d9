#pragma once

#include "uZOLTROSvcClientDataModule.h"

class IReadDefinitionSvc;
class IVitalGroupSvc;

// The clients of the EMR server's reading-definition and vital-group services, each made for
// one call: the service follows the session's current connection while the client lives.
class TReadDefinitionSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TReadDefinitionSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TReadDefinitionSvcClient(TComponent *AOwner = nullptr);
    ~TReadDefinitionSvcClient() override;

    TInterfacePtr<IReadDefinitionSvc> Svc() const;
};

class TVitalGroupSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TVitalGroupSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TVitalGroupSvcClient(TComponent *AOwner = nullptr);
    ~TVitalGroupSvcClient() override;

    TInterfacePtr<IVitalGroupSvc> Svc() const;
};
