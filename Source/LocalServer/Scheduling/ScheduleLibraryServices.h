#pragma once

#include "DADataTableService.h"

#include "DA/DADataTableRules.h"

#include <QSqlDatabase>
#include <QString>

#include <initializer_list>
#include <span>
#include <utility>

class TLibraryServices;

// The scheduling library's set-up records on the local server: appointment types
// ("AppointmentTypeSvc") and exam rooms ("ExamRoomSvc"), each with its editor and manager
// tables; the resources' service is ScheduleSlotServices'.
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

// A name the record cannot do without, called as its window's label calls it: "<Caption> is
// required".
TDATableRule Named(const char *field, const char *caption);
// A table over the fields of its schema unit, read by "SELECT <field> AS <field>, ..." from the
// database table; the editor's (no Order) is one row by its key and writes the table, the
// manager's is every row by Order, searched by the client's where clause.
// The first of a query's answer as a number (0 for none), the query taking the ID.
int Count(const QSqlDatabase &db, const QString &sql, qint32 id);
// Raises "<Name> is used by 3 appointments and 1 slot; mark it inactive instead." naming the
// uses that count any; nothing when none does.
void RefuseInUse(const QString &name, std::initializer_list<std::pair<int, const char *>> uses);
TDAServerTable LibraryTable(const char *name, std::span<const TDASchemaField> fields,
                            const char *table, const char *key, const char *order = nullptr);

void RegisterExamRoomSvc(TLibraryServices &library);
void RegisterAppointmentTypeSvc(TLibraryServices &library);

} // namespace ScheduleLibraryServices
