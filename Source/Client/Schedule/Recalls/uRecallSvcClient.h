#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IRecallSvc;

// The recalls' service: DeleteRecall. Made for one call and freed right after.
class TRecallSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TRecallSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TRecallSvcClient(TComponent *AOwner = nullptr);
    ~TRecallSvcClient() override;

    // Held while the client lives.
    TInterfacePtr<IRecallSvc> RecallSvc;
};
