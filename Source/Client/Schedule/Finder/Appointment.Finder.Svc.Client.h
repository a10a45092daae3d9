#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IAppointmentFinderSvc;

// The free-slot search's service; the finder holds one while it is open.
class TAppointmentFinderSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TAppointmentFinderSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TAppointmentFinderSvcClient(TComponent *AOwner = nullptr);
    ~TAppointmentFinderSvcClient() override;

    TInterfacePtr<IAppointmentFinderSvc> AppointmentFinderSvc;
};
