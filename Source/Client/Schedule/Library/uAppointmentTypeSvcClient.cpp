/*
 * Connects to AppointmentTypeSvc through the base module and holds its interface for the client's
 * lifetime.
 */
#include "uAppointmentTypeSvcClient.h"

#include "KVSvrSchedule_Intf.h"

KV_DEFINE_CLASS(TAppointmentTypeSvcClient, TZOLTROSvcClientDataModule)

TAppointmentTypeSvcClient::TAppointmentTypeSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("AppointmentTypeSvc"))
    , AppointmentTypeSvc(Svc<IAppointmentTypeSvc>()) {}

TAppointmentTypeSvcClient::~TAppointmentTypeSvcClient() {
    // Released before the base destructor runs.
    AppointmentTypeSvc.reset();
}
