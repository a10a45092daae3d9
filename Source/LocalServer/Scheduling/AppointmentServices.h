#pragma once

class TLibraryServices;
class TLocalServer;

// "AppointmentSvc" on the local server: the appointment editor's row ("AppointmentEditor", by
// APPOINTMENTID, writing Appt) and the same person's other appointments
// ("AppointmentEditorOtherAppts" by PATIENTID, "AppointmentEditorOtherApptsNew" by the new
// patient's upper-cased FIRSTNAME and LASTNAME; both from STARTDATE's point of view, the edited
// APPOINTMENTID left out, deleted ones never), AppointmentEditorPatientInfo and DeleteAppointment.
//
// The editor's row is checked as the editor checks it (a patient or a new patient's name, a
// resource, a duration, a start before the end), and against the booking guard, whose refusal
// comes back at STARTTIME. Rights: "Appointments", reads the view bit, the row's change its own
// bit, DeleteAppointment the delete bit. A deleted appointment keeps its row: status 'D',
// inactive, and an exam room holding it is free again.
namespace AppointmentServices {

void RegisterAppointmentSvc(TLibraryServices &library, TLocalServer &server);

} // namespace AppointmentServices
