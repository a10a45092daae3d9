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

TDAServerTable ResourceList() {
    using namespace SchedulerSchemaClient;
    TDAServerTable table;
    table.Name = QLatin1String(ResourceListTable);
    table.Fields = SchemaServerFields(ApptResourcesByUserIDFields);
    QStringList columns;
    for (TDAServerField &field : table.Fields) {
        const bool own = field.Name == QLatin1String("USERID") ||
                         field.Name == QLatin1String("RESOURCEID") ||
                         field.Name == QLatin1String("RESOURCEVISIBLE") ||
                         field.Name == QLatin1String("ORDERID");
        field.ReadOnly = !own;
        QString column = (own ? QStringLiteral("u.") : QStringLiteral("r.")) + field.Name;
        for (const auto &pair : ResourceColumns)
            if (field.Name == QLatin1String(pair[0]))
                column = QLatin1String(pair[1]);
        columns << QStringLiteral("%1 AS %2").arg(column, field.Name);
    }
    table.Source = QStringLiteral("SELECT %1 FROM ApptRsrc r LEFT JOIN ApptRsrcByUser u ON "
                                  "u.RESOURCEID = r.ResourceID AND u.USERID = :SessionUserID "
                                  "WHERE r.ResourceInactive <> 'T' "
                                  "ORDER BY COALESCE(u.ORDERID, r.OrderID), r.ResourceID")
                       .arg(columns.join(QStringLiteral(", ")));
    table.UpdateTable = QStringLiteral("ApptRsrcByUser");
    table.KeyFields = {QStringLiteral("USERID"), QStringLiteral("RESOURCEID")};
    return table;
}

// A read-only table over the schema's fields, each read from the column of its own name.
template <size_t N>
TDAServerTable ReadOnlyTable(const char *name, const TDASchemaField (&fields)[N],
                             const char *from) {
    TDAServerTable table;
    table.Name = QLatin1String(name);
    table.Fields = SchemaServerFields(fields);
    QStringList columns;
    for (const TDAServerField &field : table.Fields)
        columns << QStringLiteral("%1 AS %1").arg(field.Name);
    table.Source = QStringLiteral("SELECT %1 FROM %2")
                       .arg(columns.join(QStringLiteral(", ")), QLatin1String(from));
    table.KeyFields = {table.Fields.front().Name};
    return table;
}

} // namespace

std::vector<TDAServerTable> Tables() {
    using namespace SchedulerSchemaClient;
    return {ResourceList(),
            ReadOnlyTable("ApptType", ApptTypeFields, "ApptType ORDER BY AppointmentTypeName"),
            ReadOnlyTable("ExamRooms", ExamRoomsFields, "ExamRoom ORDER BY EXAMROOMNAME")};
}

void Configure(TLocalRecordKind &kind) {
    kind.SessionUserParameter = true;
    kind.SessionRules = [](TDAServiceSchema &schema, TLocalServer &server,
                           TROServerSession &session) {
        for (TDAServerTable &table : schema.Tables) {
            if (table.Name != QLatin1String(ResourceListTable))
                continue;
            table.Rules.push_back([&server, &session](TDARuleRow &row) {
                // Whose a row is comes from the session, never from what the client sends.
                const int user = RecordKindSessionUserID(server, session);
                const auto others = [user](const Variant &value) {
                    return value.IsNull() || value.AsInteger() != user;
                };
                const bool insert = row.ChangeType() == TDAChangeType::ctInsert;
                if ((row.ChangeType() != TDAChangeType::ctDelete && others(row.Value(UserField))) ||
                    (!insert && others(row.OldValue(UserField))))
                    row.AddIssue(UserField,
                                 QStringLiteral("The resource list belongs to another user."));
            });
        }
    };
}

void MakeUserRows(const QSqlDatabase &db, int userID) {
    if (userID <= 0)
        return;
    LocalSqlRun(db,
                QStringLiteral("INSERT OR IGNORE INTO ApptRsrcByUser (USERID, RESOURCEID, "
                               "RESOURCEVISIBLE, ORDERID) SELECT ?, ResourceID, 'F', OrderID FROM "
                               "ApptRsrc WHERE ResourceInactive <> 'T'"),
                {userID});
}

} // namespace SchedulerTables
