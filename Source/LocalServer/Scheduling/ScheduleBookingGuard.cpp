/*
 * Refuses a write that would lay an active appointment over one that another session placed and
 * this session has not been shown. Temporary triggers on a prepared connection call PlaceFunction
 * before the row is written, and it asks RefusalOn; a second pair of triggers stamps each placed
 * row with a rising write number and its session. MarkBookRead and MarkShown record the write
 * numbers a session has seen, and RefusalOn compares them with the stamps of the overlapping rows.
 * What was seen lives in one map shared by all sessions, under one mutex, and not in the database.
 */
#include "ScheduleBookingGuard.h"

#include "LocalDataChanges.h"
#include "LocalServer.h"
#include "SqlExecutor.h"

#include "RTL/SysUtils.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <sqlite3.h>

#include <cmath>
#include <map>
#include <utility>

namespace ScheduleBookingGuard {
namespace {

// Declared ahead because PlaceFunction, which the triggers call, comes before the definition.
QString RefusalOn(sqlite3 *db, const QString &session, const TPlacement &placement);

// What each session was shown: the placements up to a write number, by resource and day, and
// single appointments as placed by their write number.
struct TShown {
    // Keyed by resource and whole day; the value is the highest write number of the table at the
    // time of the read.
    std::map<std::pair<qint32, qint64>, qint64> Book;
    // Holds the write number the appointment had when shown. A later move gives the row a higher
    // number, so the old entry no longer covers it.
    QHash<qint32, qint64> Appointments;
};

// Guards the whole map of Shown(). The mutex is not recursive, so no holder may call anything that
// takes it again.
QMutex &ShownLock() {
    static QMutex lock;
    return lock;
}

// Callers hold ShownLock() for as long as they use the map or a reference into it, since looking
// up a new session inserts an entry and may move the others.
QHash<QString, TShown> &Shown() {
    static QHash<QString, TShown> shown;
    return shown;
}

// The minute of the day of a stored time, whatever date part it carries.
const char MinuteOf[] = "CAST(ROUND((%1 - CAST(%1 AS INTEGER)) * 1440) AS INTEGER)";

// Fills in the column at both places. A stored 2.375 leaves 0.375, times 1440 gives 540, which is
// 9:00. PlacementOf rounds the same way, so both sides of the overlap test are whole minutes.
QString Minute(const char *column) {
    return QLatin1String(MinuteOf).arg(QLatin1String(column));
}

// Active as the book counts it: not canceled, deleted or set aside.
QString Active(const char *row) {
    // The row is an alias such as "o", or a trigger's NEW or OLD, so the check query and the
    // triggers share one definition of active.
    return QStringLiteral("%1.InWorkspace = 'F' AND %1.AppointmentStatus NOT IN ('O', 'C', 'D')")
        .arg(QLatin1String(row));
}

// Owns one prepared statement from construction to destruction. It cannot be copied, because two
// owners would finalize the same statement.
class TStatement {
public:
    TStatement(sqlite3 *db, const QString &sql)
        : FDb(db) {
        const QByteArray text = sql.toUtf8();
        // When preparing fails the destructor does not run, but SQLite then leaves the statement
        // null, so nothing is left to release.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &FStatement, nullptr) !=
            SQLITE_OK)
            throw Exception(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~TStatement() { sqlite3_finalize(FStatement); }
    TStatement(const TStatement &) = delete;
    TStatement &operator=(const TStatement &) = delete;

    void Bind(int index, qint64 value) { sqlite3_bind_int64(FStatement, index, value); }
    void Bind(int index, const QString &value) {
        const QByteArray text = value.toUtf8();
        // SQLite must take its own copy, as the UTF-8 bytes are gone when this method returns.
        sqlite3_bind_text(FStatement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    // True with a row to read, false at the end; any other result is thrown, so a failed query
    // cannot pass for an empty one.
    bool Next() {
        const int rc = sqlite3_step(FStatement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw Exception(QString::fromUtf8(sqlite3_errmsg(FDb)));
        return false;
    }
    qint64 Int(int column) const { return sqlite3_column_int64(FStatement, column); }
    // A NULL column comes back as a null pointer, which turns into an empty string; names missing
    // from a left join rely on this.
    QString Text(int column) const {
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(FStatement, column)));
    }

private:
    sqlite3 *FDb;
    sqlite3_stmt *FStatement = nullptr;
};

// Gives 0 for an empty table or one without a stamped row.
qint64 LastWrite(sqlite3 *db) {
    TStatement last(db, QStringLiteral("SELECT COALESCE(MAX(WriteSeq), 0) FROM main.Appt"));
    return last.Next() ? last.Int(0) : 0;
}

// 810 gives "1:30 PM". The hour wraps at 24, so an end rounded up to 1440 reads as 12:00 AM rather
// than an invalid time.
QString TimeText(int minute) {
    return QTime(minute / 60 % 24, minute % 60).toString(QStringLiteral("h:mm AP"));
}

// KVAPPTPLACE(AppointmentID, ResourceID, AppointmentDate, StartTime, EndTime): raises the refusal.
void PlaceFunction(sqlite3_context *context, int, sqlite3_value **args) {
    // A write outside any session's call is let through unchecked.
    const QString session = LocalCallSession();
    if (session.isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    // No C++ exception may pass through SQLite's C frames, so a failure of the check itself also
    // becomes an SQL error and stops the write.
    try {
        const TPlacement placement =
            PlacementOf(qint32(sqlite3_value_int64(args[0])), qint32(sqlite3_value_int64(args[1])),
                        sqlite3_value_double(args[2]), sqlite3_value_double(args[3]),
                        sqlite3_value_double(args[4]));
        // The check queries the connection that is writing, so it sees the rows as they stand
        // inside the running transaction.
        sqlite3 *db = sqlite3_context_db_handle(context);
        const QString refusal = RefusalOn(db, session, placement);
        if (refusal.isEmpty()) {
            sqlite3_result_null(context);
            return;
        }
        const QByteArray message = refusal.toUtf8();
        // An error raised in a BEFORE trigger fails the whole INSERT or UPDATE, and the text
        // becomes its error message.
        sqlite3_result_error(context, message.constData(), int(message.size()));
    } catch (const Exception &e) {
        const QByteArray message = e.Message().toUtf8();
        sqlite3_result_error(context, message.constData(), int(message.size()));
    }
}

// KVAPPTSESSION(): whose call writes; NULL outside a call.
void SessionFunction(sqlite3_context *context, int, sqlite3_value **) {
    // A NULL stamp also means the row refuses nobody, since RefusalOn only counts rows with a
    // session.
    const QString session = LocalCallSession();
    if (session.isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray text = session.toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void Exec(sqlite3 *db, const QString &sql) {
    char *error = nullptr;
    // SQLite allocates the error text, so it is copied and freed before the throw.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw Exception(text);
    }
}

// Looks in the main database only, and ignores case as SQLite does for table names.
bool HasAppt(sqlite3 *db) {
    TStatement table(db, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' "
                                        "AND name = 'Appt' COLLATE NOCASE"));
    return table.Next();
}

// The BEFORE pair checks and the AFTER pair stamps. Temporary triggers belong to one connection,
// so every connection that writes needs its own set; IF NOT EXISTS lets a connection be prepared
// twice.
QStringList TriggerSql() {
    const QString newActive = Active("NEW");
    // An update places the appointment when the old row was not active or its resource, date or
    // times change. IS NOT treats NULL as a value, so a change from or to NULL counts too. A new
    // reason alone makes this false, and the row keeps its stamp.
    const QString placed =
        QStringLiteral("(NOT (%1) OR NEW.ResourceID IS NOT OLD.ResourceID OR "
                       "NEW.AppointmentDate IS NOT OLD.AppointmentDate OR NEW.StartTime IS NOT "
                       "OLD.StartTime OR NEW.EndTime IS NOT OLD.EndTime)")
            .arg(Active("OLD"));
    const QString check = QStringLiteral(
        " BEGIN SELECT KVAPPTPLACE(NEW.AppointmentID, NEW.ResourceID, NEW.AppointmentDate, "
        "NEW.StartTime, NEW.EndTime); END");
    // With 41 as the highest number the row gets 42. This inner update does not set off another
    // check or stamp: it leaves the place and status alone, so the guard's condition is false, and
    // its columns are not in the stamp trigger's list.
    const QString stamp = QStringLiteral(
        " BEGIN UPDATE Appt SET WriteSeq = (SELECT COALESCE(MAX(WriteSeq), 0) + 1 FROM "
        "main.Appt), WriteSession = KVAPPTSESSION() WHERE AppointmentID = NEW.AppointmentID; END");
    return {
        QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ApptBookingGuardInsert BEFORE INSERT ON "
                       "main.Appt WHEN ") +
            newActive + check,
        QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ApptBookingGuardUpdate BEFORE UPDATE ON "
                       "main.Appt WHEN ") +
            newActive + QStringLiteral(" AND ") + placed + check,
        QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ApptBookingPlacedInsert AFTER INSERT ON "
                       "main.Appt WHEN ") +
            newActive + stamp,
        QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ApptBookingPlacedUpdate AFTER UPDATE OF "
                       "ResourceID, AppointmentDate, StartTime, EndTime, AppointmentStatus, "
                       "InWorkspace ON main.Appt WHEN ") +
            newActive + QStringLiteral(" AND ") + placed + stamp,
    };
}

// Neither function carries user data: the session comes from the call at hand and the connection
// from the SQLite context. Both must be registered before a trigger fires.
void AddFunctions(sqlite3 *db) {
    // Not deterministic: the answer depends on what the session was shown.
    if (sqlite3_create_function_v2(db, "KVAPPTPLACE", 5, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr,
                                   &PlaceFunction, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "KVAPPTSESSION", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr,
                                   &SessionFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Exception(QString::fromUtf8(sqlite3_errmsg(db)));
}

QString RefusalOn(sqlite3 *db, const QString &session, const TPlacement &placement) {
    // A placement without length, such as 9:00 to 9:00, takes no time and clashes with nothing.
    if (session.isEmpty() || placement.EndMinute <= placement.StartMinute)
        return {};
    // The overlapping active appointments of the resource that another session placed.
    TStatement clashes(
        db,
        QStringLiteral("SELECT o.AppointmentID, COALESCE(o.WriteSeq, 0), r.ResourceName, %1, %2, "
                       "CASE WHEN o.PatientID > 0 THEN p.FirstName ELSE o.NewPatientFirstName END, "
                       "CASE WHEN o.PatientID > 0 THEN p.LastName ELSE o.NewPatientLastName END "
                       "FROM main.Appt o LEFT JOIN main.ApptRsrc r ON r.ResourceID = o.ResourceID "
                       "LEFT JOIN main.Patients p ON p.PatientID = o.PatientID "
                       "WHERE o.AppointmentDate >= ?1 AND o.AppointmentDate < ?1 + 1 AND "
                       "o.ResourceID = ?2 AND o.AppointmentID <> ?3 AND %3 AND %1 < ?5 AND %2 > ?4 "
                       "AND o.WriteSession IS NOT NULL AND o.WriteSession <> ?6 "
                       "ORDER BY o.StartTime, o.AppointmentID")
            .arg(Minute("o.StartTime"), Minute("o.EndTime"), Active("o")));
    // The day is matched as a range, so a stored date with a time part is still found. Both
    // overlap comparisons are strict: an appointment ending at 570 does not clash with one
    // starting at 570. The appointment's own row is left out, so it can be moved within its old
    // time.
    clashes.Bind(1, placement.Day);
    clashes.Bind(2, placement.ResourceID);
    clashes.Bind(3, placement.AppointmentID);
    clashes.Bind(4, placement.StartMinute);
    clashes.Bind(5, placement.EndMinute);
    clashes.Bind(6, session);
    struct TClash {
        qint32 ID;
        qint64 Seq;
        QString Text;
    };
    std::vector<TClash> unshown;
    {
        QMutexLocker lock(&ShownLock());
        const TShown &shown = Shown()[session];
        const auto book = shown.Book.find({placement.ResourceID, placement.Day});
        // Minus one stands for a day never read and lies below every write number, even the 0 of
        // an unstamped row.
        const qint64 bookSeen = book == shown.Book.end() ? -1 : book->second;
        while (clashes.Next()) {
            const qint32 id = qint32(clashes.Int(0));
            const qint64 seq = clashes.Int(1);
            // With the book read at 41, a row stamped 41 is passed over and one stamped 42 is
            // reported, unless it was shown singly at 42. Moved again and stamped 43, it is
            // reported once more.
            if (seq <= bookSeen || shown.Appointments.value(id, -1) >= seq)
                continue;
            // Blank parts are dropped, so a lone first or last name has no stray space.
            const QString name = QStringList{clashes.Text(5).trimmed(), clashes.Text(6).trimmed()}
                                     .filter(QRegularExpression(QStringLiteral("\\S")))
                                     .join(u' ');
            QString text = QStringLiteral("%1 already has %2 - %3")
                               .arg(clashes.Text(2).trimmed(), TimeText(int(clashes.Int(3))),
                                    TimeText(int(clashes.Int(4))));
            if (!name.isEmpty())
                text += QStringLiteral(" with ") + name;
            unshown.push_back({id, seq, text});
        }
    }
    if (unshown.empty())
        return {};
    {
        // Refused once, the booking counts as shown: saving again books the time as well.
        QMutexLocker lock(&ShownLock());
        // Looked up again, because the lock was released in between and another thread may have
        // changed the map.
        TShown &shown = Shown()[session];
        // All of them are marked, though the message names only one; otherwise each further save
        // would be refused for the next clash.
        for (const TClash &clash : unshown)
            shown.Appointments.insert(clash.ID, clash.Seq);
    }
    // The query sorts by start, so this is the earliest unshown clash.
    return unshown.front().Text +
           QStringLiteral(", booked at another workstation. Save again to book this time as "
                          "well.");
}

} // namespace

// Splits the stored values into whole days and minutes. A start of 0.375 becomes 540; rounding is
// needed because most minutes have no exact binary fraction of a day.
TPlacement PlacementOf(qint32 appointmentID, qint32 resourceID, double date, double start,
                       double end) {
    const auto minute = [](double time) {
        return int(std::lround((time - std::floor(time)) * 1440.0));
    };
    return {appointmentID, resourceID, qint64(std::floor(date)), minute(start), minute(end)};
}

QString Refusal(const QSqlDatabase &db, const QString &session, const TPlacement &placement) {
    return RefusalOn(SQLiteConnectionOf(db), session, placement);
}

void MarkBookRead(const QSqlDatabase &db, const QString &session,
                  const std::vector<ScheduleBook::TGroupRequest> &requests) {
    if (session.isEmpty() || requests.empty())
        return;
    // Read once for all requests and before the lock is taken, so no other session waits on this
    // query.
    const qint64 last = LastWrite(SQLiteConnectionOf(db));
    QMutexLocker lock(&ShownLock());
    TShown &shown = Shown()[session];
    for (const ScheduleBook::TGroupRequest &request : requests) {
        qint64 &seen = shown.Book[{request.ResourceID, qint64(std::floor(request.Date.Value()))}];
        // A new entry starts at 0. Taking the larger number keeps a slower, older read from
        // undoing what a newer one recorded.
        seen = std::max(seen, last);
    }
}

void MarkShown(const QSqlDatabase &db, const QString &session, const QList<qint32> &ids) {
    if (session.isEmpty() || ids.isEmpty())
        return;
    QStringList list;
    for (qint32 id : ids)
        list << QString::number(id);
    // Fetches the current write number of each appointment; an ID without a row yields nothing and
    // is not recorded.
    TStatement rows(SQLiteConnectionOf(db),
                    QStringLiteral("SELECT AppointmentID, COALESCE(WriteSeq, 0) FROM main.Appt "
                                   "WHERE AppointmentID IN (SELECT value FROM json_each(?1))"));
    rows.Bind(1, u'[' + list.join(u',') + u']');
    QHash<qint32, qint64> seqs;
    while (rows.Next())
        seqs.insert(qint32(rows.Int(0)), rows.Int(1));
    // Locked only once the rows are in hand, so the query runs outside the lock.
    QMutexLocker lock(&ShownLock());
    TShown &shown = Shown()[session];
    for (auto it = seqs.cbegin(); it != seqs.cend(); ++it) {
        qint64 &seen = shown.Appointments[it.key()];
        seen = std::max(seen, it.value());
    }
}

// A database without the table is left as it is, since the triggers could not be created there.
void PrepareConnection(sqlite3 *db) {
    if (!HasAppt(db))
        return;
    AddFunctions(db);
    for (const QString &sql : TriggerSql())
        Exec(db, sql);
}

// The same steps for a TSqlExecutor: its schema answers whether the table exists, and the
// statements run through it.
void PrepareExecutor(TSqlExecutor &executor) {
    if (!executor.Schema().FindTable(QStringLiteral("Appt")))
        return;
    AddFunctions(executor.Handle());
    for (const QString &sql : TriggerSql())
        executor.RunTrusted(sql);
}

} // namespace ScheduleBookingGuard
