/*
 * Checks table changes against the right of each table's own kind, and builds the table
 * definitions, rules, search conditions and parameters that the services of such tables share.
 * TTablesService runs CheckDeltaRights before it hands a delta to the generic update, so one
 * refused change stops the whole delta before anything is written. The search conditions are only
 * SQL text and need the values NameStatusParams makes bound with them.
 */
#include "ChartsTableRights.h"

#include "GroupPermissions.h"

#include "DA/DADataStreamer.h"

#include <QSqlQuery>

namespace ChartsTableRights {

// The permission check takes a whole record kind, so a temporary one is made that carries nothing
// but the key.
void RequireRight(TLocalServer &server, const TROServerSession &session, const QString &key,
                  int bit) {
    TLocalRecordKind guard;
    guard.PermissionKey = key;
    RecordKindCheckPermission(server, guard, session, bit);
}

// Only the name asked for is raised to capitals, so a map key with a small letter is never found.
// The pointer leads into the map and lasts no longer than its entry.
const TTableRight *RightOf(const TTableRights &rights, const QString &table) {
    const auto it = rights.find(table.toUpper());
    return it == rights.end() ? nullptr : &it->second;
}

void CheckDeltaRights(TLocalServer &server, const TROServerSession &session,
                      const TTableRights &rights, TROBinaryMemoryStream *delta) {
    std::vector<std::unique_ptr<TDADelta>> deltas;
    try {
        deltas = TDAStreamReader(delta ? delta->Bytes() : QByteArray()).ReadDeltas();
    } catch (const Exception &e) {
        throw EROException(e.Message());
    }
    for (const auto &d : deltas) {
        const TTableRight *known = RightOf(rights, d->LogicalName());
        if (!known)
            continue;
        for (int i = 0; i < d->Count(); ++i) {
            const TDAChangeType type = d->Changes(i).ChangeType();
            const int bit = type == TDAChangeType::ctInsert   ? 2
                            : type == TDAChangeType::ctUpdate ? 4
                                                              : 8;
            // For a detail row either bit is enough whatever the change: a user with bit 4 alone
            // may also insert and delete rows. With neither, the call below asks for bit 4 and
            // raises.
            if (!known->Main && (GroupPermissions::SessionHolds(server, session, known->Key, 2) ||
                                 GroupPermissions::SessionHolds(server, session, known->Key, 4)))
                continue;
            RequireRight(server, session, known->Key, known->Main ? bit : 4);
        }
    }
}

bool Exists(const QSqlDatabase &db, const QString &sql, const QVariantList &values) {
    QSqlQuery q = LocalSqlRun(db, sql, values);
    return q.next();
}

// The rule keeps the char pointers, not copies of the text, so names and captions must outlive the
// table; string literals do.
TDATableRule Filled(std::vector<std::pair<const char *, const char *>> fields) {
    return [fields = std::move(fields)](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete)
            return;
        for (const auto &[name, caption] : fields)
            if (row.IsBlank(QLatin1String(name)))
                row.AddIssue(QLatin1String(name),
                             QStringLiteral("%1 is required").arg(QLatin1String(caption)));
    };
}

// A flag that is NULL satisfies neither comparison, so such a row shows under status 0 alone.
QString ActiveCondition(const char *column) {
    return QStringLiteral("(:ActiveStatus = 0 OR (:ActiveStatus = 1 AND %1 <> 'T') OR "
                          "(:ActiveStatus = 2 AND %1 = 'T'))")
        .arg(QLatin1String(column));
}

// Only the column is raised to capitals, so the bound pattern must already be in capitals, with
// its wildcards escaped by a backslash.
QString NameCondition(const char *column, const char *parameter) {
    return QStringLiteral("(:%2 = '' OR UPPER(%1) LIKE '%' || :%2 || '%' ESCAPE '\\')")
        .arg(QLatin1String(column), QLatin1String(parameter));
}

std::vector<std::pair<QString, Variant>> NameStatusParams(bool showAll, const QString &name,
                                                          TZOLTManagerSearchActive status) {
    return {{QStringLiteral("ShowAll"), Variant(showAll ? 1 : 0)},
            {QStringLiteral("NamePattern"), Variant(LocalContainsPattern(name))},
            {QStringLiteral("ActiveStatus"), Variant(int(status))}};
}

TDAServerTable ServedTable(const char *name, const QString &source, QStringList keys,
                           std::vector<TDAServerField> fields, const char *update) {
    TDAServerTable table;
    table.Name = QLatin1String(name);
    table.Source = source;
    if (update)
        table.UpdateTable = QLatin1String(update);
    table.KeyFields = std::move(keys);
    table.Fields = std::move(fields);
    return table;
}

} // namespace ChartsTableRights
