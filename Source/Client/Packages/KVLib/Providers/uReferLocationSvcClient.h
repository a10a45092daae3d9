#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IReferLocationSvc;

// The client of the server's "ReferLocationSvc", made for one call and freed right after.
class KVLIB_EXPORT TReferLocationSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TReferLocationSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TReferLocationSvcClient(TComponent *AOwner = nullptr);
    ~TReferLocationSvcClient() override;

    TInterfacePtr<IReferLocationSvc> ReferLocationSvc() const;
};
