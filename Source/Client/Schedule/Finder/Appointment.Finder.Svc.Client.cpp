/*
 * Connects to "AppointmentFinderSvc" by name and holds its typed interface until destruction.
 */
#include "Appointment.Finder.Svc.Client.h"

#include "KVSvrSchedule_Intf.h"

KV_DEFINE_CLASS(TAppointmentFinderSvcClient, TZOLTROSvcClientDataModule)

TAppointmentFinderSvcClient::TAppointmentFinderSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("AppointmentFinderSvc"))
    , AppointmentFinderSvc(Svc<IAppointmentFinderSvc>()) {}

TAppointmentFinderSvcClient::~TAppointmentFinderSvcClient() {
    // Drops the reference while the base part is still intact.
    AppointmentFinderSvc.reset();
}
