#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IDoctorSvc;

// The client of the server's "DoctorSvc", made for one call and freed right after.
class KVLIB_EXPORT TDoctorSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TDoctorSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TDoctorSvcClient(TComponent *AOwner = nullptr);
    ~TDoctorSvcClient() override;

    TInterfacePtr<IDoctorSvc> DoctorSvc() const;
};
