#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IAppointmentSlotSvc;

// The slot definitions' service: the delete. Made for one call and freed right after.
class TAppointmentSlotSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TAppointmentSlotSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TAppointmentSlotSvcClient(TComponent *AOwner = nullptr);
    ~TAppointmentSlotSvcClient() override;

    TInterfacePtr<IAppointmentSlotSvc> AppointmentSlotSvc;
};
