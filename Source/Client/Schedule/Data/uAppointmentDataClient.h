#pragma once

#include "RTL/Components.h"

#include <cstdint>

class QWidget;
class TNewPatient;
class TGetInfoForNewPatient;

// Starts a patient's record from an appointment booked for someone not yet a patient.
class TAppointmentDataClient : public TComponent {
    KV_CLASS(TAppointmentDataClient, TComponent)

public:
    explicit TAppointmentDataClient(TComponent *AOwner = nullptr);
    ~TAppointmentDataClient() override;

    // The patient editor in add mode, a child of ParentForm, filled from the booking's
    // new-patient details and holding the appointment, so that saving the patient links the
    // booking to the record. Nothing happens when the server has no such booking (an unknown
    // appointment or one that has its patient already); false then, else what the editor's
    // opening answers.
    static bool AddPatientFromAppointment(std::int32_t AppointmentID, QWidget *ParentForm);

    // The new patient the answer describes, for the appointment.
    static void FillNewPatient(const TGetInfoForNewPatient &Info, std::int32_t AppointmentID,
                               TNewPatient &NewPatient);
};
