#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class ISchedulerSvc;

// The client of the server's "SchedulerSvc": the service is bound to the session's connection
// when the module is made and released when it goes. A window keeps one for its life; an
// editor makes one for a single call and frees it at once.
class TSchedulerSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TSchedulerSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TSchedulerSvcClient(TComponent *AOwner = nullptr);
    ~TSchedulerSvcClient() override;

    TInterfacePtr<ISchedulerSvc> SchedulerSvc;
};
