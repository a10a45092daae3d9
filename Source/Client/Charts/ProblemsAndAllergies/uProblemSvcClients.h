#pragma once

#include "uZOLTROSvcClientDataModule.h"

class IFamilyHealthHistorySvc;
class IProblemSvc;

// The problem service: the chronic list's review stamp and the idempotent changes by
// diagnosis code (AddProblemByCode, UpdateProblemByCode, RemoveProblemByCode) that
// reconciliation applies.
class TProblemSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TProblemSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TProblemSvcClient(TComponent *AOwner = nullptr);
    ~TProblemSvcClient() override;

    TInterfacePtr<IProblemSvc> Svc() const;
};

class TFamilyHealthHistorySvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TFamilyHealthHistorySvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TFamilyHealthHistorySvcClient(TComponent *AOwner = nullptr);
    ~TFamilyHealthHistorySvcClient() override;

    TInterfacePtr<IFamilyHealthHistorySvc> Svc() const;
};
