/*
 * Rewrites rows of Appt, and the ExamRoom rows that point at them, for what a user does on the
 * book. The moves reduce the caller's date-times to a day number and fractions of a day, rebuild
 * the stored values as day plus fraction, and share one checked update. Each operation reads the
 * appointment before it writes, so an unknown ID raises an error instead of updating nothing. A
 * failure throws before Commit is reached.
 */
#include "ScheduleItemOperations.h"

#include "LocalSql.h"

#include "RO/Exceptions.h"

#include <QSqlQuery>

#include <cmath>
#include <utility>

namespace ScheduleItemOperations {
namespace {

// The floor rounds down below zero too, so that the remainder TimeOfDay takes is at least 0 and
// less than 1.
double DayOf(TDateTime value) {
    return std::floor(value.Value());
}

double TimeOfDay(TDateTime value) {
    return value.Value() - std::floor(value.Value());
}

// The appointment's date and its times, as stored (a time carries the date it was booked on).
struct TStored {
    double Date = 0;
    double Start = 0;
    double End = 0;
};

// Doubles as the existence check: Place, MoveToWorkspace and ChangeStatus call it only for the
// exception and drop the result. A null column reads as 0.
TStored Read(const QSqlDatabase &db, qint32 appointmentID) {
    QSqlQuery row = LocalSqlRun(
        db,
        QStringLiteral(
            "SELECT AppointmentDate, StartTime, EndTime FROM Appt WHERE AppointmentID = ?"),
        {appointmentID});
    if (!row.next())
        throw EROException(
            QStringLiteral("The appointment %1 does not exist; it may have been deleted")
                .arg(appointmentID));
    return {row.value(0).toDouble(), row.value(1).toDouble(), row.value(2).toDouble()};
}

double On(double day, double timeOfDay) {
    return day + timeOfDay;
}

// The times of day of a start and an end; the end of the day's last cell comes as midnight.
std::pair<double, double> TimesOfDay(TDateTime startTime, TDateTime endTime) {
    const double start = TimeOfDay(startTime);
    double end = TimeOfDay(endTime);
    // An end at midnight has the fraction 0 and would seem to precede its start: 22:30 to 24:00
    // comes as 0.9375 and 0, and leaves as 0.9375 and 1.0. An end that is not later even with its
    // date is left as it is, for CheckTimes to refuse.
    if (end <= start && endTime.Value() > startTime.Value())
        end = 1.0;
    return {start, end};
}

// Compares in whole minutes (1440 a day), so that a difference of less than half a minute, such as
// floating-point noise, counts as no length at all.
void CheckTimes(double start, double end) {
    if (std::llround((end - start) * 1440) <= 0)
        throw EROException(QStringLiteral(
            "The appointment must end after it starts.  Please choose a later end time."));
}

// The shared write of Move and MoveFromWorkspace. Start and end come with their day already added;
// the arguments are checked before the transaction opens.
void Place(const QSqlDatabase &db, qint32 appointmentID, double date, double start, double end,
           qint32 resourceID, bool fromWorkspace) {
    CheckTimes(start, end);
    if (resourceID <= 0)
        throw EROException(QStringLiteral("The appointment needs a resource"));
    TLocalTransaction transaction(db);
    Read(db, appointmentID);
    // Taken back from the workspace it is on the book again; a move leaves the flag alone.
    LocalSqlRun(db,
                QStringLiteral("UPDATE Appt SET AppointmentDate = ?, StartTime = ?, EndTime = ?, "
                               "ResourceID = ?, InWorkspace = CASE WHEN ? = 1 THEN 'F' ELSE "
                               "InWorkspace END WHERE AppointmentID = ?"),
                {date, start, end, resourceID, fromWorkspace ? 1 : 0, appointmentID});
    transaction.Commit();
}

// Every letter ChangeStatus accepts. Those without a stage column (S, R, O, N, C, D) change the
// status alone.
const char Statuses[] = "SAWIBHVRONCD";

// The stage time column a status stamps, or none.
const char *StageColumn(QChar status) {
    switch (status.unicode()) {
    case 'A':
        return "ArrivedTime";
    case 'W':
        return "WithNurseTime";
    case 'I':
        return "InRoomTime";
    case 'B':
        return "BeingSeenTime";
    case 'H':
        return "CheckoutTime";
    case 'V':
        return "CompleteTime";
    default:
        return nullptr;
    }
}

} // namespace

// One transaction spans the whole list: an unknown ID among them throws before the Commit. Date,
// times and resource stay in the row, and MoveFromWorkspace takes the length from them.
void MoveToWorkspace(const QSqlDatabase &db, const QList<qint32> &appointmentIDs) {
    TLocalTransaction transaction(db);
    for (const qint32 id : appointmentIDs) {
        Read(db, id);
        LocalSqlRun(db, QStringLiteral("UPDATE Appt SET InWorkspace = 'T' WHERE AppointmentID = ?"),
                    {id});
        // A parked appointment is in no room.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE ExamRoom SET APPOINTMENTID = 0 WHERE "
                                   "APPOINTMENTID = ?"),
                    {id});
    }
    transaction.Commit();
}

// Only the times of day of the start and end count; the day comes from appointmentDate, whatever
// dates the two times carry.
void Move(const QSqlDatabase &db, qint32 appointmentID, TDateTime startTime, TDateTime endTime,
          TDateTime appointmentDate, qint32 resourceID) {
    const double day = DayOf(appointmentDate);
    const auto [start, end] = TimesOfDay(startTime, endTime);
    Place(db, appointmentID, day, On(day, start), On(day, end), resourceID, false);
}

void Resize(const QSqlDatabase &db, qint32 appointmentID, TDateTime startTime, TDateTime endTime) {
    const auto [start, end] = TimesOfDay(startTime, endTime);
    // The day is the stored AppointmentDate, so a resize cannot shift the booking to another date.
    const double day = DayOf(TDateTime(Read(db, appointmentID).Date));
    CheckTimes(start, end);
    TLocalTransaction transaction(db);
    LocalSqlRun(
        db, QStringLiteral("UPDATE Appt SET StartTime = ?, EndTime = ? WHERE AppointmentID = ?"),
        {On(day, start), On(day, end), appointmentID});
    transaction.Commit();
}

void MoveFromWorkspace(const QSqlDatabase &db, qint32 appointmentID, TDateTime startTime,
                       TDateTime appointmentDate, qint32 resourceID) {
    const TStored stored = Read(db, appointmentID);
    // The length in whole minutes, whatever dates the stored times carry.
    qint64 minutes = std::llround((stored.End - stored.Start) * 1440);
    // A start of 45000.375 and an end of 45000.40625 give 45 minutes directly. If the end carries
    // day 45010, the difference is 14445 minutes, over a day, and the fractions alone give the 45
    // again.
    if (minutes <= 0 || minutes > 1440)
        minutes = std::llround(
            (TimeOfDay(TDateTime(stored.End)) - TimeOfDay(TDateTime(stored.Start))) * 1440);
    const double day = DayOf(appointmentDate);
    const double start = On(day, TimeOfDay(startTime));
    Place(db, appointmentID, day, start, start + double(minutes) / 1440.0, resourceID, true);
}

void ChangeStatus(const QSqlDatabase &db, qint32 appointmentID, const QString &status,
                  qint32 examRoomID, TDateTime now) {
    // The length is checked as well because contains looks for a substring: "AW" would be found in
    // the list.
    if (status.size() != 1 || !QLatin1String(Statuses).contains(status))
        throw EROException(QStringLiteral("\"%1\" is not an appointment status").arg(status));
    TLocalTransaction transaction(db);
    Read(db, appointmentID);
    QString sql = QStringLiteral("UPDATE Appt SET AppointmentStatus = ?");
    QVariantList values{status};
    // The column name can go into the SQL text because it is one of StageColumn's literals. The
    // values are appended in the order of the question marks: status, time, ID.
    if (const char *column = StageColumn(status.front())) {
        sql += QStringLiteral(", %1 = ?").arg(QLatin1String(column));
        values << now.Value();
    }
    sql += QStringLiteral(" WHERE AppointmentID = ?");
    values << appointmentID;
    LocalSqlRun(db, sql, values);
    // One room an appointment: the room it held is freed, the new one taken.
    LocalSqlRun(db, QStringLiteral("UPDATE ExamRoom SET APPOINTMENTID = 0 WHERE APPOINTMENTID = ?"),
                {appointmentID});
    if (status == QLatin1String("I") && examRoomID > 0) {
        QSqlQuery room = LocalSqlRun(
            db, QStringLiteral("UPDATE ExamRoom SET APPOINTMENTID = ? WHERE EXAMROOMID = ?"),
            {appointmentID, examRoomID});
        // No row changed means no such room; the throw comes before Commit, so the new status is
        // not committed without its room.
        if (room.numRowsAffected() != 1)
            throw EROException(
                QStringLiteral("The exam room %1 does not exist; it may have been deleted")
                    .arg(examRoomID));
    }
    transaction.Commit();
}

} // namespace ScheduleItemOperations
