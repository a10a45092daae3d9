/*
 * Obtains the slot definitions' service interface from the base data module at construction and
 * releases it before that base is destroyed.
 */
#include "AppointmentSlot.Svc.Client.h"

#include "KVSvrSchedule_Intf.h"

KV_DEFINE_CLASS(TAppointmentSlotSvcClient, TZOLTROSvcClientDataModule)

TAppointmentSlotSvcClient::TAppointmentSlotSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("AppointmentSlotSvc"))
    , AppointmentSlotSvc(Svc<IAppointmentSlotSvc>()) {}

TAppointmentSlotSvcClient::~TAppointmentSlotSvcClient() {
    AppointmentSlotSvc.reset();
}
