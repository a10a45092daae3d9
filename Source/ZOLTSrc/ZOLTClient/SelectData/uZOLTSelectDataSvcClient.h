#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IZOLTSelectDataSvc;

// The client of the server's select-data service, made for one fetch and freed right after.
class KVLIB_EXPORT TZOLTSelectDataSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TZOLTSelectDataSvcClient, TZOLTROSvcClientDataModule)

public:
    static constexpr const char *ServiceName = "SelectDataSvc";

    explicit TZOLTSelectDataSvcClient(TComponent *AOwner = nullptr);
    ~TZOLTSelectDataSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IZOLTSelectDataSvc> ZOLTSelectDataSvc() const;
};
