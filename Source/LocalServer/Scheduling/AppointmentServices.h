#pragma once

class TLibraryServices;
class TLocalServer;

// "AppointmentSvc" on the local server: the appointment editor's row ("AppointmentEditor", by
// APPOINTMENTID, writing Appt) and the same person's other appointments
// ("AppointmentEditorOtherAppts" by PATIENTID, "AppointmentEditorOtherApptsNew" by the new
// patient's upper-cased FIRSTNAME and LASTNAME; both from STARTDATE's point of view, the edited
// APPOINTMENTID left out, deleted ones never), the manager's search (AppointmentManager, rows of
// "AppointmentManagerExistingPatients"), a patient's appointments for the Central tab
// ("CentralTabAppointments" by PATIENTID between STARTDATE and ENDDATE, a null bound open),
// AppointmentEditorPatientInfo and DeleteAppointment.
//
// The editor's row is checked as the editor checks it (a patient or a new patient's name, a
// resource, a duration, a start before the end), and against the booking guard, whose refusal
// comes back at STARTTIME. Rights: "Appointments", reads the view bit, the row's change its own
// bit, DeleteAppointment the delete bit. A deleted appointment keeps its row: status 'D',
// inactive, and an exam room holding it is free again; so is the room of an appointment
// cancelled through the editor's row.
namespace AppointmentServices {

void RegisterAppointmentSvc(TLibraryServices &library, TLocalServer &server);

} // namespace AppointmentServices
