/*
 * Defines the scheduler window's tables and holds their writes to the session user's own rows.
 * Tables() builds the definitions, whose SQL names the user as :SessionUserID, and Configure()
 * asks for that parameter and adds a rule to the two tables that have an update table.
 * MakeUserRows() works on the database directly and has to run before the resource list is read:
 * the list's left join gives null keys for a resource the user has no row of.
 */
#include "SchedulerTables.h"

#include "LibraryServices.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "SchedulerSchemaClient_Intf.h"

#include <QStringList>

namespace SchedulerTables {
namespace {

const QString UserField = QStringLiteral("USERID");

// The resource's own columns, as the resource list names them.
const char *const ResourceColumns[][2] = {
    {"APPTRSRC_RESOURCEID", "r.ResourceID"}, {"RESOURCENAME", "r.ResourceName"},
    {"RESOURCETYPE", "r.ResourceType"},      {"RESOURCEDETAILID", "r.ResourceDetailID"},
    {"APPTRSRC_ORDERID", "r.OrderID"},
};

// Each schema field becomes "column AS field". The prefix comes first, then the pair table may
// replace it: RESOURCEVISIBLE reads u.RESOURCEVISIBLE, while APPTRSRC_ORDERID ends as r.OrderID.
TDAServerTable ResourceList() {
    using namespace SchedulerSchemaClient;
    TDAServerTable table;
    table.Name = QLatin1String(ResourceListTable);
    table.Fields = SchemaServerFields(ApptResourcesByUserIDFields);
    QStringList columns;
    for (TDAServerField &field : table.Fields) {
        // These four live in ApptRsrcByUser, the table that is written. The other fields come from
        // ApptRsrc and are locked, since an update could not store them there.
        const bool own = field.Name == QLatin1String("USERID") ||
                         field.Name == QLatin1String("RESOURCEID") ||
                         field.Name == QLatin1String("RESOURCEVISIBLE") ||
                         field.Name == QLatin1String("ORDERID");
        field.ReadOnly = !own;
        QString column = (own ? QStringLiteral("u.") : QStringLiteral("r.")) + field.Name;
        // Runs after the prefix is set, so a pair wins over it. That lets the resource's own ID
        // and order stand in the row beside the user's RESOURCEID and ORDERID.
        for (const auto &pair : ResourceColumns)
            if (field.Name == QLatin1String(pair[0]))
                column = QLatin1String(pair[1]);
        columns << QStringLiteral("%1 AS %2").arg(column, field.Name);
    }
    // The user is tested in ON, not in WHERE, where the test would drop the resources without a
    // row for this user. COALESCE places such a resource by its own OrderID, and ResourceID
    // settles ties.
    table.Source = QStringLiteral("SELECT %1 FROM ApptRsrc r LEFT JOIN ApptRsrcByUser u ON "
                                  "u.RESOURCEID = r.ResourceID AND u.USERID = :SessionUserID "
                                  "WHERE r.ResourceInactive <> 'T' "
                                  "ORDER BY COALESCE(u.ORDERID, r.OrderID), r.ResourceID")
                       .arg(columns.join(QStringLiteral(", ")));
    // The select joins two tables, so the table to write is named apart, with user and resource
    // together as its key.
    table.UpdateTable = QStringLiteral("ApptRsrcByUser");
    table.KeyFields = {QStringLiteral("USERID"), QStringLiteral("RESOURCEID")};
    return table;
}

// A read-only table over the schema's fields, each read from the column of its own name.
template <size_t N>
TDAServerTable ReadOnlyTable(const char *name, const TDASchemaField (&fields)[N],
                             const char *from) {
    // UpdateTable stays unset, and the schema's first field becomes the key, so moving the fields
    // in the schema can change the key.
    TDAServerTable table;
    table.Name = QLatin1String(name);
    table.Fields = SchemaServerFields(fields);
    QStringList columns;
    for (const TDAServerField &field : table.Fields)
        columns << QStringLiteral("%1 AS %1").arg(field.Name);
    // The text of "from" ends the statement, which is why callers can put an ORDER BY after the
    // table's name.
    table.Source = QStringLiteral("SELECT %1 FROM %2")
                       .arg(columns.join(QStringLiteral(", ")), QLatin1String(from));
    table.KeyFields = {table.Fields.front().Name};
    return table;
}

// The resources the session user follows on the tracking panel.
TDAServerTable FollowedResources() {
    using namespace SchedulerSchemaClient;
    TDAServerTable table;
    table.Name = QLatin1String(FollowedResourcesTable);
    table.Fields = SchemaServerFields(ApptPtrkByUserIDFields);
    // Here the user is tested in WHERE: a resource is followed just when a row exists, so none is
    // missing from the list.
    table.Source = QStringLiteral("SELECT USERID AS USERID, RESOURCEID AS RESOURCEID FROM APPTPTRK "
                                  "WHERE USERID = :SessionUserID ORDER BY RESOURCEID");
    table.UpdateTable = QStringLiteral("APPTPTRK");
    table.KeyFields = {QStringLiteral("USERID"), QStringLiteral("RESOURCEID")};
    return table;
}

// One read per refresh of the tracking panel: the statuses by their bits, the followed
// resources by the session's own rows, names, resource and occupied room joined.
TDAServerTable Tracking() {
    using namespace SchedulerSchemaClient;
    TDAServerTable table;
    table.Name = QLatin1String(TrackingTable);
    table.Fields = SchemaServerFields(PatientTrackingFields);
    for (TDAServerField &field : table.Fields)
        field.ReadOnly = true;
    // The day is half open, so a date with a time part still counts. With STATUSES 6, 'A' (2) and
    // 'W' (4) pass, while 'S' gives 1 & 6 = 0 and drops out, as does an unlisted status, which
    // counts as 0. PatientID 0 takes the names typed for a new patient and needs no joined rows;
    // above 0, both patient and resource must exist. MIN picks one room where several name the
    // appointment, so APPOINTMENTID stays unique as the key.
    table.Source = QStringLiteral(
        "SELECT a.AppointmentID AS APPOINTMENTID, a.PatientID AS PATIENTID, "
        "CASE WHEN a.PatientID > 0 THEN p.FirstName ELSE a.NewPatientFirstName END AS FIRSTNAME, "
        "CASE WHEN a.PatientID > 0 THEN p.MiddleName ELSE a.NewPatientMiddleName END AS "
        "MIDDLENAME, "
        "CASE WHEN a.PatientID > 0 THEN p.LastName ELSE a.NewPatientLastName END AS LASTNAME, "
        "a.AppointmentDate AS APPOINTMENTDATE, a.StartTime AS STARTTIME, a.EndTime AS ENDTIME, "
        "CASE WHEN a.AppointmentStatus = 'A' THEN a.ArrivedTime END AS BASISTIME, "
        "a.AppointmentStatus AS APPOINTMENTSTATUS, "
        "CASE WHEN a.PatientID > 0 THEN a.AppointmentTypeID END AS APPOINTMENTTYPEID, "
        "a.ResourceID AS RESOURCEID, "
        "CASE WHEN a.PatientID > 0 THEN r.ResourceName END AS RESOURCENAME, "
        "CASE WHEN a.PatientID > 0 THEN r.RESOURCECOLOR ELSE 0 END AS RESOURCECOLOR, "
        "r.ResourceDetailID AS RESOURCEDETAILID, "
        "e.EXAMROOMID AS EXAMROOMID, e.EXAMROOMNAME AS EXAMROOMNAME, "
        "a.ReferringDoctorID AS REFERRINGDOCTORID, "
        "a.ReasonForAppointment AS REASONFORAPPOINTMENT, a.HasComments AS HASCOMMENTS "
        "FROM Appt a LEFT JOIN Patients p ON p.PatientID = a.PatientID AND a.PatientID > 0 "
        "LEFT JOIN ApptRsrc r ON r.ResourceID = a.ResourceID "
        "LEFT JOIN ExamRoom e ON e.EXAMROOMID = (SELECT MIN(x.EXAMROOMID) FROM ExamRoom x "
        "WHERE x.APPOINTMENTID = a.AppointmentID AND a.AppointmentID > 0) "
        "WHERE a.AppointmentDate >= :APPOINTMENTDATE AND a.AppointmentDate < :APPOINTMENTDATE + 1 "
        "AND a.InWorkspace = 'F' "
        "AND (CASE a.AppointmentStatus WHEN 'S' THEN 1 WHEN 'A' THEN 2 WHEN 'W' THEN 4 "
        "WHEN 'I' THEN 8 WHEN 'B' THEN 16 WHEN 'H' THEN 32 WHEN 'V' THEN 64 ELSE 0 END) "
        "& :STATUSES <> 0 "
        "AND ((a.PatientID > 0 AND p.PatientID IS NOT NULL AND r.ResourceID IS NOT NULL) "
        "OR a.PatientID = 0) "
        "AND (:ALLRES = 1 OR EXISTS (SELECT 1 FROM APPTPTRK t WHERE t.RESOURCEID = a.ResourceID "
        "AND t.USERID = :SessionUserID)) "
        "ORDER BY a.StartTime, a.AppointmentID");
    table.KeyFields = {QStringLiteral("APPOINTMENTID")};
    return table;
}

} // namespace

std::vector<TDAServerTable> Tables() {
    using namespace SchedulerSchemaClient;
    // The definitions are built anew on each call, so a caller can change its copy, as the rules
    // added in Configure do.
    return {ResourceList(),
            ReadOnlyTable("ApptType", ApptTypeFields, "ApptType ORDER BY AppointmentTypeName"),
            ReadOnlyTable("ExamRooms", ExamRoomsFields, "ExamRoom ORDER BY EXAMROOMNAME"),
            FollowedResources(), Tracking()};
}

void Configure(TLocalRecordKind &kind) {
    kind.SessionUserParameter = true;
    kind.SessionRules = [](TDAServiceSchema &schema, TLocalServer &server,
                           TROServerSession &session) {
        // Tables are matched by name. Those that are only read get no rule.
        for (TDAServerTable &table : schema.Tables) {
            const bool followed = table.Name == QLatin1String(FollowedResourcesTable);
            if (table.Name != QLatin1String(ResourceListTable) && !followed)
                continue;
            // The rule keeps references to the server and the session, so both must outlive it;
            // "followed" is copied because it ends with the loop's pass.
            table.Rules.push_back([&server, &session, followed](TDARuleRow &row) {
                // Whose a row is comes from the session, never from what the client sends.
                const int user = RecordKindSessionUserID(server, session);
                // A null owner counts as somebody else, so an insert that leaves USERID out is
                // refused too.
                const auto others = [user](const Variant &value) {
                    return value.IsNull() || value.AsInteger() != user;
                };
                // An insert has no old owner to test and a delete no new one; an update must pass
                // both. For user 5, changing USERID from 5 to 7 fails on the new value and from 7
                // to 5 on the old.
                const bool insert = row.ChangeType() == TDAChangeType::ctInsert;
                if ((row.ChangeType() != TDAChangeType::ctDelete && others(row.Value(UserField))) ||
                    (!insert && others(row.OldValue(UserField))))
                    row.AddIssue(UserField,
                                 followed ? QStringLiteral("The followed resources belong to "
                                                           "another user.")
                                          : QStringLiteral("The resource list belongs to another "
                                                           "user."));
            });
        }
    };
}

void MakeUserRows(const QSqlDatabase &db, int userID) {
    // An ID of zero or below is no user, and rows must not be made for it.
    if (userID <= 0)
        return;
    // Given a unique key of user and resource, OR IGNORE passes over rows already there, so
    // repeated calls keep the visibility and order the user has chosen.
    LocalSqlRun(db,
                QStringLiteral("INSERT OR IGNORE INTO ApptRsrcByUser (USERID, RESOURCEID, "
                               "RESOURCEVISIBLE, ORDERID) SELECT ?, ResourceID, 'F', OrderID FROM "
                               "ApptRsrc WHERE ResourceInactive <> 'T'"),
                {userID});
}

} // namespace SchedulerTables
