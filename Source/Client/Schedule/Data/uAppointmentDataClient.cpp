/*
 * Opens the patient editor for a booking made without a patient record. AddPatientFromAppointment
 * fetches the booking's details from the scheduler service, FillNewPatient copies them into a
 * TNewPatient together with the appointment's ID, and the editor starts from that object.
 */
#include "uAppointmentDataClient.h"
#include "uSchedulerSvcClient.h"

#include "uPatientEditor.h"
#include "uPatientInclude.h"

#include "Common.Consts.Shared.h"
#include "KVSvrSchedule_Intf.h"

#include <memory>

KV_DEFINE_CLASS(TAppointmentDataClient, TComponent)

TAppointmentDataClient::TAppointmentDataClient(TComponent *AOwner)
    : TComponent(AOwner) {}

TAppointmentDataClient::~TAppointmentDataClient() = default;

void TAppointmentDataClient::FillNewPatient(const TGetInfoForNewPatient &Info,
                                            std::int32_t AppointmentID, TNewPatient &NewPatient) {
    const TPatientSubStructName &Name = *Info.Name();
    NewPatient.FirstName = Name.First();
    NewPatient.MiddleName = Name.Middle();
    NewPatient.LastName = Name.Last();
    const TPatientSubStructMinDemo &Demo = *Info.MinDemo();
    const TZOLTDateNullable &Born = *Demo.GetBirthDate();
    // A missing birth date becomes a default-constructed TDateTime, not a null.
    NewPatient.BirthDate = Born.IsNull() ? TDateTime() : Born.Value();
    NewPatient.SocialSecurity = Demo.SocialSecurity();
    NewPatient.Sex = CommonConsts::Instance()->Sex->GetItemID(Demo.Sex());
    NewPatient.ExistingApptID = AppointmentID;
    NewPatient.PhoneNumber = Info.Phone()->PhoneNumber();
}

bool TAppointmentDataClient::AddPatientFromAppointment(std::int32_t AppointmentID,
                                                       QWidget *ParentForm) {
    std::unique_ptr<TGetInfoForNewPatient> Info;
    {
        // The inner scope releases the service client before the editor opens; Info is declared
        // outside it so that the answer survives.
        TSchedulerSvcClient Client;
        Info = Client.SchedulerSvc->GetInfoForNewPatient(AppointmentID);
    }
    if (!Info)
        return false;
    TNewPatient NewPatient;
    FillNewPatient(*Info, AppointmentID, NewPatient);
    return AddPatientByObjectMDI(&NewPatient, ParentForm);
}
