#pragma once

class TLibraryServices;

// The resources, the slot definitions and the free-slot search on the local server.
//
// "AppointmentResourceSvc" (right "APPOINTMENTRESOURCE"): the resource editor's row
// ("AppointmentResourceEditor" by RESOURCEID), the manager's search table, and the resource's
// slot placements ("AppointmentSlotByResource": the ApptS2R rows of RESOURCEID), which the editor
// sends with the row in one update. A placement lies on a weekday ID (U M T W H F S) or on none
// (kept as it is), recurs every n weeks ('C', n from 1) or on the n-th weekday of every m months
// ('F', m from 1, the qualifier one of the day-of-month IDs 1 to 7), and ends after it starts.
// Delete refuses a resource an appointment (of any status) or an event still names, with the
// counts ("Dr. Okoye is used by 3 appointments and 1 event; mark it inactive instead."); else
// the resource goes with its placements and the users' rows of it. The select data
// "APPOINTMENTRESOURCE" lists the active resources in their order.
//
// "AppointmentSlotSvc" (right "APPOINTMENTSLOT"): the slot editor's row ("AppointmentSlotEditor"
// by APPOINTMENTSLOTID: a name, both colours, an overbooking limit 0 to 999 or none) and the list
// of definitions ("AppointmentSlots", by name). DeleteAppointmentSlot raises
// EAppointmentSlotInUse while a resource other than the one to ignore places the slot; else the
// slot goes with the ignored resource's placements of it.
//
// "AppointmentFinderSvc": FindFreeSlots (ScheduleFreeSlots) with the view right of
// "Appointments".
namespace ScheduleSlotServices {

void RegisterAppointmentResourceSvc(TLibraryServices &library);
void RegisterAppointmentSlotSvc(TLibraryServices &library);
void RegisterAppointmentFinderSvc(TLibraryServices &library);

} // namespace ScheduleSlotServices
