/*
 * Builds the table definitions, row rules and guarded deletes for two kinds of set-up records and
 * registers them as services. Each registration makes an editor table that can be written and a
 * manager table that lists, puts the rules on the editor, and hands both over with the permission
 * key and the editor's name. Rules report problems as issues on the row, while the deletes throw.
 * The appointment types are also offered as a source for selection lists.
 */
#include "ScheduleLibraryServices.h"

#include "LibraryServices.h"
#include "LocalSql.h"
#include "SelectDataServices.h"

#include "AppointmentTypeSchemaClient_Intf.h"
#include "ExamRoomSchemaClient_Intf.h"
#include "KVSvrSchedule_Intf.h"

#include "RO/Exceptions.h"

#include <QSqlQuery>
#include <QStringList>

#include <span>

namespace ScheduleLibraryServices {
namespace {

// The same key serves as the permission key of the service and as the DataID of the selection
// list, so a change here reaches both.
const QString TypesKey = QStringLiteral("Appointment Types");
const QString RoomsKey = QStringLiteral("Exam Rooms");

// A new appointment of the type lasts this long: none, or a length within one day.
TDATableRule SoundDuration() {
    // Deletes and empty durations pass. 0 and 1441 are refused, 1 and 1440 accepted.
    return [](TDARuleRow &row) {
        const QString field = QStringLiteral("DEFAULTDURATION");
        if (row.ChangeType() == TDAChangeType::ctDelete || row.Value(field).IsNull())
            return;
        const int minutes = row.Value(field).AsInteger();
        if (minutes < 1 || minutes > 24 * 60)
            row.AddIssue(field, QStringLiteral("The default duration is a number of minutes from "
                                               "1 to 1440."));
    };
}

class TAppointmentTypeService final : public TRecordKindService<TAppointmentTypeSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // The right is checked before the database is touched. A type that is already gone ends the
    // call quietly, with nothing to commit.
    void DeleteAppointmentType(qint32 AppointmentTypeID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        QSqlQuery type = LocalSqlRun(
            db,
            QStringLiteral("SELECT AppointmentTypeName FROM ApptType WHERE AppointmentTypeID = ?"),
            {AppointmentTypeID});
        if (!type.next())
            return;
        const QString name = type.value(0).toString();
        // The name is copied out beforehand, since a finished query has no row to read; finishing
        // releases the statement before the type is deleted.
        type.finish();
        // Deleted and canceled bookings still name their type: the book keeps showing them.
        const int appointments =
            Count(db, QStringLiteral("SELECT COUNT(*) FROM Appt WHERE AppointmentTypeID = ?"),
                  AppointmentTypeID);
        const int slotCount =
            Count(db, QStringLiteral("SELECT COUNT(*) FROM ApptSlot WHERE APPOINTMENTTYPEID = ?"),
                  AppointmentTypeID);
        // Throws when either count is above zero, so the DELETE below runs only for a type no row
        // names.
        RefuseInUse(name, {{appointments, "appointment"}, {slotCount, "slot"}});
        LocalSqlRun(db, QStringLiteral("DELETE FROM ApptType WHERE AppointmentTypeID = ?"),
                    {AppointmentTypeID});
        transaction.Commit();
    }
};

class TExamRoomService final : public TRecordKindService<TExamRoomSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // The room's own row says whether it is occupied, so one read gives both the name for the
    // message and the check. An APPOINTMENTID of 0 or null counts as free.
    void Delete(qint32 ExamRoomID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        QSqlQuery room = LocalSqlRun(
            db,
            QStringLiteral("SELECT EXAMROOMNAME, APPOINTMENTID FROM ExamRoom WHERE EXAMROOMID = ?"),
            {ExamRoomID});
        if (!room.next())
            return;
        if (room.value(1).toInt() != 0)
            throw EROException(
                QStringLiteral("%1 holds an appointment; it can be deleted once it is free.")
                    .arg(room.value(0).toString()));
        room.finish();
        LocalSqlRun(db, QStringLiteral("DELETE FROM ExamRoom WHERE EXAMROOMID = ?"), {ExamRoomID});
        transaction.Commit();
    }
};

} // namespace

// The SQL must have exactly one placeholder, which receives the ID.
int Count(const QSqlDatabase &db, const QString &sql, qint32 id) {
    QSqlQuery q = LocalSqlRun(db, sql, {id});
    return q.next() ? q.value(0).toInt() : 0;
}

// Uses with a count of zero are left out: 0 appointments and 1 slot read "1 slot". The plural only
// adds an s, so each noun must form its plural that way.
void RefuseInUse(const QString &name, std::initializer_list<std::pair<int, const char *>> uses) {
    QStringList named;
    for (const auto &[count, what] : uses)
        if (count > 0)
            named << QStringLiteral("%1 %2%3")
                         .arg(count)
                         .arg(QLatin1String(what))
                         .arg(count == 1 ? "" : "s");
    // Both texts go in with a single arg call, so that a record name containing "%2" is not itself
    // taken for a placeholder.
    if (!named.isEmpty())
        throw EROException(QStringLiteral("%1 is used by %2; mark it inactive instead.")
                               .arg(name, named.join(QStringLiteral(" and "))));
}

// The rule captures the two pointers, not the text, so both strings must outlive it; string
// literals do.
TDATableRule Named(const char *field, const char *caption) {
    return [field, caption](TDARuleRow &row) {
        if (row.ChangeType() != TDAChangeType::ctDelete && row.IsBlank(QLatin1String(field)))
            row.AddIssue(QLatin1String(field),
                         QStringLiteral("%1 is required").arg(QLatin1String(caption)));
    };
}

// The order decides the kind of table: without one the source ends in a filter on the key, as in
// "WHERE EXAMROOMID = :EXAMROOMID"; with one it lists all rows sorted. The table, key and order
// become SQL text, so they must be fixed names, never input.
TDAServerTable LibraryTable(const char *name, std::span<const TDASchemaField> fields,
                            const char *table, const char *key, const char *order) {
    TDAServerTable result;
    result.Name = QLatin1String(name);
    result.Fields = SchemaServerFields(fields);
    QStringList columns;
    for (TDAServerField &field : result.Fields) {
        columns << QStringLiteral("%1 AS %1").arg(field.Name);
        // Only the key is marked required here; other mandatory columns need a Named rule. The
        // comparison is case-sensitive, so the key must be spelled as in the schema.
        field.Required = field.Name == QLatin1String(key);
    }
    result.Source = QStringLiteral("SELECT %1 FROM %2")
                        .arg(columns.join(QStringLiteral(", ")), QLatin1String(table));
    result.KeyFields = {QLatin1String(key)};
    if (order) {
        result.Source += QStringLiteral(" ORDER BY ") + QLatin1String(order);
        result.Aliases = {QLatin1String(table)};
    } else {
        result.Source += QStringLiteral(" WHERE %1 = :%1").arg(QLatin1String(key));
        // Set only for the editor; the manager's table names no table to write to.
        result.UpdateTable = QLatin1String(table);
    }
    return result;
}

void RegisterExamRoomSvc(TLibraryServices &library) {
    using namespace ExamRoomSchemaClient;
    TDAServerTable editor =
        LibraryTable("ExamRoomEditor", ExamRoomEditorFields, "ExamRoom", "EXAMROOMID");
    // The rules must be in place before the next statement, which copies the editor into the list
    // of tables.
    editor.Rules = {Named("EXAMROOMNAME", "Exam Room Name")};
    library.Data<TExamRoomService>("ExamRoomSvc",
                                   {editor, LibraryTable("ExamRoomManager", ExamRoomManagerFields,
                                                         "ExamRoom", "EXAMROOMID", "EXAMROOMNAME")},
                                   {RoomsKey, editor.Name});
}

void RegisterAppointmentTypeSvc(TLibraryServices &library) {
    using namespace AppointmentTypeSchemaClient;
    TDAServerTable editor = LibraryTable("AppointmentTypeEditor", AppointmentTypeEditorFields,
                                         "ApptType", "APPOINTMENTTYPEID");
    // The colours and the flag have no default a written row could fall back on.
    editor.Rules = {Named("APPOINTMENTTYPENAME", "Appointment Type Description"),
                    Named("TEXTCOLOR", "Text Color"), Named("BACKGROUNDCOLOR", "Background Color"),
                    Named("APPOINTMENTTYPEINACTIVE", "Active Status"), SoundDuration()};
    library.Data<TAppointmentTypeService>(
        "AppointmentTypeSvc",
        {editor, LibraryTable("AppointmentTypeManager", AppointmentTypeManagerFields, "ApptType",
                              "APPOINTMENTTYPEID", "AppointmentTypeName")},
        {TypesKey, editor.Name});

    TSelectDataSource types;
    types.DataID = TypesKey;
    types.Table = QStringLiteral("ApptType");
    types.IDColumn = QStringLiteral("AppointmentTypeID");
    types.NameColumn = QStringLiteral("AppointmentTypeName");
    // Text colour 0, background 255 and a duration of 30 give the lines "TXTC=0", "BCKC=255" and
    // "DEFD=30". The CASE is needed because joining a null duration with || would make the whole
    // text null.
    types.CustomDataColumn = QStringLiteral(
        "'TXTC=' || TextColor || char(13, 10) || 'BCKC=' || BackgroundColor || CASE WHEN "
        "DEFAULTDURATION IS NULL THEN '' ELSE char(13, 10) || 'DEFD=' || DEFAULTDURATION END");
    types.ActiveCondition = QStringLiteral("AppointmentTypeInactive <> 'T'");
    // The ID settles the order of types that share a name.
    types.Order = QStringLiteral("AppointmentTypeName, AppointmentTypeID");
    AddSelectDataSource(types);
}

} // namespace ScheduleLibraryServices
