#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IAppointmentSvc;

// The appointments' service: the patient's information for the editor and the delete. Made for
// one call and freed right after.
class TAppointmentSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TAppointmentSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TAppointmentSvcClient(TComponent *AOwner = nullptr);
    ~TAppointmentSvcClient() override;

    // Held while the client lives.
    TInterfacePtr<IAppointmentSvc> AppointmentSvc;
};
