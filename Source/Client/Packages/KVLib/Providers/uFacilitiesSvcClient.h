#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IFacilitiesSvc;

// The client of the server's "FacilitiesSvc", made for one call and freed right after.
class KVLIB_EXPORT TFacilitiesSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TFacilitiesSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TFacilitiesSvcClient(TComponent *AOwner = nullptr);
    ~TFacilitiesSvcClient() override;

    TInterfacePtr<IFacilitiesSvc> FacilitiesSvc() const;
};
