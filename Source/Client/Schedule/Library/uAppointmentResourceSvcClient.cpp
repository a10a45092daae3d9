/*
 * Obtains the appointment resources' service interface from the base data module at construction
 * and lets go of it before that base is destroyed.
 */
#include "uAppointmentResourceSvcClient.h"

#include "KVSvrSchedule_Intf.h"

KV_DEFINE_CLASS(TAppointmentResourceSvcClient, TZOLTROSvcClientDataModule)

TAppointmentResourceSvcClient::TAppointmentResourceSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("AppointmentResourceSvc"))
    , AppointmentResourceSvc(Svc<IAppointmentResourceSvc>()) {}

TAppointmentResourceSvcClient::~TAppointmentResourceSvcClient() {
    AppointmentResourceSvc.reset();
}
