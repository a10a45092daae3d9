#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IAppointmentResourceSvc;

// The scheduling library's resources' service: deletes a resource, names one. Made for one call and
// freed right after.
class TAppointmentResourceSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TAppointmentResourceSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TAppointmentResourceSvcClient(TComponent *AOwner = nullptr);
    ~TAppointmentResourceSvcClient() override;

    // Held while the client lives.
    TInterfacePtr<IAppointmentResourceSvc> AppointmentResourceSvc;
};
