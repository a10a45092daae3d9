/*
 * Binds the appointments' service when the client is built and lets it go before the base module
 * is torn down.
 */
#include "Appointment.Svc.Client.h"

#include "KVSvrSchedule_Intf.h"

KV_DEFINE_CLASS(TAppointmentSvcClient, TZOLTROSvcClientDataModule)

TAppointmentSvcClient::TAppointmentSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("AppointmentSvc"))
    , AppointmentSvc(Svc<IAppointmentSvc>()) {}

TAppointmentSvcClient::~TAppointmentSvcClient() {
    AppointmentSvc.reset();
}
