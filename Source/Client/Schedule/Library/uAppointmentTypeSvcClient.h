#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IAppointmentTypeSvc;

// The scheduling library's appointment types' service: deletes a type. Made for one call and freed
// right after.
class TAppointmentTypeSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TAppointmentTypeSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TAppointmentTypeSvcClient(TComponent *AOwner = nullptr);
    ~TAppointmentTypeSvcClient() override;

    // Held while the client lives.
    TInterfacePtr<IAppointmentTypeSvc> AppointmentTypeSvc;
};
