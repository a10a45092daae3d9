#pragma once

#include "ScheduleBook.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

struct sqlite3;
class TSqlExecutor;

// The guard against two desks booking one slot at once. Every write of Appt that places an
// appointment (a new row; a change of resource, date or times; a status made active again; a row
// taken out of the workspace) onto an active appointment of the same resource that overlaps it is
// refused when that appointment was placed by another session and never shown to this one. Shown
// means delivered by a book read of that resource and day, by the appointment editor's
// other-appointment tables, or by an earlier refusal, so saving again books on purpose. Other
// edits are never refused; the check runs inside the serialized write, as a trigger on every
// connection, so the appointment editor, the book's moves and a client's own SQL all pass it.
namespace ScheduleBookingGuard {

// Appointments as they lie on the book: minutes of the day, whole days.
struct TPlacement {
    qint32 AppointmentID = 0;
    qint32 ResourceID = 0;
    qint64 Day = 0;
    int StartMinute = 0;
    int EndMinute = 0;
};
TPlacement PlacementOf(qint32 appointmentID, qint32 resourceID, double date, double start,
                       double end);

// The refusal text for placing the appointment as the session would, or empty. A refusal shows
// the session what it names. Runs on the connection of the write.
QString Refusal(const QSqlDatabase &db, const QString &session, const TPlacement &placement);

// What a book read delivers: every appointment of these resources and days placed so far. Called
// before the rows are read, so a placement made meanwhile stays unshown.
void MarkBookRead(const QSqlDatabase &db, const QString &session,
                  const std::vector<ScheduleBook::TGroupRequest> &requests);
// The appointments a read delivered, by ID.
void MarkShown(const QSqlDatabase &db, const QString &session, const QList<qint32> &ids);

// The trigger and its functions on a connection (a thread's, or the client SQL's executor).
void PrepareConnection(sqlite3 *db);
void PrepareExecutor(TSqlExecutor &executor);

} // namespace ScheduleBookingGuard
