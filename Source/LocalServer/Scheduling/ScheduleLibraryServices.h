#pragma once

class TLibraryServices;

// The scheduling library's set-up records on the local server: appointment types
// ("AppointmentTypeSvc"), exam rooms ("ExamRoomSvc") and appointment resources
// ("AppointmentResourceSvc"), each with its editor and manager tables.
//
// Rights: the tables of each service need its key ("Appointment Types", "Exam Rooms",
// "APPOINTMENTRESOURCE"): a read the view bit, a change of the editor's row its add, edit or
// delete bit, and so do the deletes.
//
// Deletes keep the book sound: a type that an appointment or a slot still names is refused with
// the count ("Follow-up is used by 12 appointments; mark it inactive instead."), and so is a room
// that holds an appointment. A deleted record raises its data-change event, as every write does.
//
// Select data: "Appointment Types" lists the active types by name, each with the custom data
// "TXTC=<text colour>", "BCKC=<background colour>" and, when it has one, "DEFD=<minutes>" as
// decimal lines; "APPOINTMENTRESOURCE" lists the active resources in their order (ORDERID).
namespace ScheduleLibraryServices {

void RegisterAppointmentResourceSvc(TLibraryServices &library);
void RegisterExamRoomSvc(TLibraryServices &library);
void RegisterAppointmentTypeSvc(TLibraryServices &library);

} // namespace ScheduleLibraryServices
