#pragma once

#include "KVLibGlobal.h"
#include "uAppointmentRecurrence.h"

#include "RTL/DateTime.h"

#include <functional>
#include <memory>

class TAppointmentGroup;
class TComponent;
class TClientDataSet;
class TDataSet;
class TZOLTAbstractQuery;
class QString;

// A day's column of the appointment model filled from the rows of Appt and ApptEvnt, as the
// shared library's and the scheduling module's data modules read them, each with its own SQL
// and its own rule for the days an event falls on.
namespace ScheduledItemRows {

// Which events of the lookup the column takes.
using TEventDayRule = std::function<bool(TDataSet &Event, TDateTime ColumnDate)>;

// Appointments of the open Appointments lookup (none when null or closed), without the
// canceled ones ("O", "C") unless IncludeCanceled; then the events of the open Events lookup
// that the rule takes on the column's date, the entire-day ones in their own list. The
// patient's name and details come from a patient query reopened only when the patient changes;
// a patient no longer on file gives "Patient".
KVLIB_EXPORT void FillColumn(TAppointmentGroup &Column, TDataSet *Appointments, TDataSet *Events,
                             bool IncludeCanceled, const TEventDayRule &EventOn);

// The recurrence an ApptEvnt row stores, its Null numbers as 0.
KVLIB_EXPORT TEventRecurrence EventRecurrence(TDataSet &Event);

// The columns of a day's appointments, as the day lookups select them.
KVLIB_EXPORT const QString &DayAppointmentsSelect();

// Opens the query on the day's appointments of the resource (of every resource when it is 0
// or less), never the parked ones; true when it found any, closed otherwise.
KVLIB_EXPORT bool OpenDayAppointments(TZOLTAbstractQuery *Query, int ResourceID, TDateTime Day);

// Opens the query on the events of the resource and of every resource (ResourceID 0 or
// less) whose dates include the day or which have no start date; true when it found any.
KVLIB_EXPORT bool OpenDayEvents(TZOLTAbstractQuery *Query, int ResourceID, TDateTime Day);

// A client dataset over the query through a provider that updates by key only.
KVLIB_EXPORT TClientDataSet *NewKeyOnlyClientData(TComponent *Owner, const char *Name,
                                                  TDataSet *Query);

} // namespace ScheduledItemRows
