#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IReportsCoreSvc;

// The client of the server's core reports service, "ReportsCoreSvc".
class KVLIB_EXPORT TReportsCoreSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TReportsCoreSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TReportsCoreSvcClient(TComponent *AOwner = nullptr);
    ~TReportsCoreSvcClient() override;

    // Bound on creation, released on destruction.
    TInterfacePtr<IReportsCoreSvc> ReportsSvcCore;
};
