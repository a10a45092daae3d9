/*
 * Turns a TLocalRecordKind declaration into a running service. Registration checks the schema,
 * binds a factory to the service name and adds the lookup source. The service made by the factory
 * gets its table service from here, over the kind's shared schema or over a copy carrying rules
 * bound to the session. Reads go through RecordKindGetData, which can put the session's user into
 * the requests, and the delta check lets a caller refuse changes before they are applied.
 */
#include "RecordKindServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "SelectDataServices.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "RO/Registry.h"
#include "RTL/SysUtils.h"

#include <QSqlQuery>

namespace {

// Supplies the verb of the denial message. Only a single bit has a verb of its own; a combined
// mask such as 6 reads "use".
QString ActionOfBit(int bit) {
    switch (bit) {
    case 1:
        return QStringLiteral("view");
    case 2:
        return QStringLiteral("add");
    case 4:
        return QStringLiteral("edit");
    case 8:
        return QStringLiteral("delete");
    default:
        return QStringLiteral("use");
    }
}

} // namespace

TInterfacePtr<IDataAbstractService> RecordKindTableService(TLocalServer &server,
                                                           const TLocalRecordKind &kind,
                                                           TROServerSession &session) {
    // The shared schema is used as it stands unless rules are needed. Those hold references to
    // this call's server and session, so they go into a copy and never into the kind's schema,
    // which other calls use too.
    std::shared_ptr<const TDAServiceSchema> schema = kind.Schema;
    if (const QString owner = kind.SelectSessionUserColumn; !owner.isEmpty()) {
        // Whose a row is comes from the session, never from what the client sends.
        auto own = std::make_shared<TDAServiceSchema>(*kind.Schema);
        for (TDAServerTable &table : own->Tables) {
            if (!table.FindField(owner))
                continue;
            // The ownership query needs a table name. Where Source is a SELECT, UpdateTable must
            // supply it.
            const QString updateTable =
                table.UpdateTable.isEmpty() ? table.Source : table.UpdateTable;
            // The stored row is looked up by the first key field alone, so that field has to
            // identify it.
            const QString key = table.KeyFields.value(0);
            table.Rules.push_back([&server, &session, owner, updateTable, key](TDARuleRow &row) {
                const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
                // No user gives -1 here, not the 0 of RecordKindSessionUserID: a NULL owner reads
                // as 0 through toInt and would otherwise match a session without a user.
                const int userID = user ? user->UserID : -1;
                // The new values come first: an insert or update must name the session's user as
                // owner, and a NULL owner fails. A delete has no new owner, so it is judged by the
                // stored row alone.
                bool own = row.ChangeType() == TDAChangeType::ctDelete ||
                           (!row.Value(owner).IsNull() && row.Value(owner).AsInteger() == userID);
                if (own && row.ChangeType() != TDAChangeType::ctInsert) {
                    // The old key finds the row as it is stored: if an update changes the key from
                    // 5 to 9, the owner of row 5 counts.
                    const Variant stored =
                        row.OldValue(key).IsNull() ? row.Value(key) : row.OldValue(key);
                    QSqlQuery q = LocalSqlRun(row.Database(),
                                              QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                  .arg(owner, updateTable, key),
                                              {stored.AsString()});
                    // The stored owner decides, whatever the delta claims: for user 7, a stored
                    // owner of 3 refuses the change even if the new value is 7. A row that is not
                    // stored raises no issue here.
                    own = !q.next() || q.value(0).toInt() == userID;
                }
                if (!own)
                    row.AddIssue(owner, QStringLiteral("The record belongs to another user."));
            });
        }
        schema = own;
    }
    if (kind.SessionRules) {
        // Copied from the schema chosen so far, not from kind.Schema, so the ownership rules added
        // above stay in force beside the kind's own.
        auto own = std::make_shared<TDAServiceSchema>(*schema);
        kind.SessionRules(*own, server, session);
        schema = own;
    }
    return TInterfacePtr<IDataAbstractService>(
        NewInterfaced<TDADataTableService>(server.Database(), schema, session));
}

void RecordKindCheckPermission(TLocalServer &server, const TLocalRecordKind &kind,
                               const TROServerSession &session, int bit) {
    // A kind without a permission key passes for every bit.
    if (kind.PermissionKey.isEmpty())
        return;
    if (!GroupPermissions::SessionHolds(server, session, kind.PermissionKey, bit))
        throw EZOLTPermissionDenied(QStringLiteral("You may not %1 records of %2")
                                        .arg(ActionOfBit(bit), kind.PermissionKey));
}

void RecordKindCheckDeltaRights(TLocalServer &server, const TLocalRecordKind &kind,
                                const TROServerSession &session, TROBinaryMemoryStream *delta,
                                const QString &mainTable) {
    if (kind.PermissionKey.isEmpty())
        return;
    // The whole delta is read and checked before UpdateData applies anything, so one refused
    // change stops all of them. A null delta is read as empty bytes, and a reader's exception goes
    // on as EROException with its message.
    std::vector<std::unique_ptr<TDADelta>> deltas;
    try {
        deltas = TDAStreamReader(delta ? delta->Bytes() : QByteArray()).ReadDeltas();
    } catch (const Exception &e) {
        throw EROException(e.Message());
    }
    const auto holds = [&](int bit) {
        return GroupPermissions::SessionHolds(server, session, kind.PermissionKey, bit);
    };
    for (const auto &d : deltas) {
        const bool main = d->LogicalName().compare(mainTable, Qt::CaseInsensitive) == 0;
        for (int i = 0; i < d->Count(); ++i) {
            const TDAChangeType type = d->Changes(i).ChangeType();
            // Whatever is neither insert nor update needs the delete bit, 8.
            const int bit = type == TDAChangeType::ctInsert   ? 2
                            : type == TDAChangeType::ctUpdate ? 4
                                                              : 8;
            // Removing a row of another table counts as changing the record it belongs to. A user
            // holding only bit 8 can therefore delete main rows but not those detail rows.
            if (main ? holds(bit) : holds(2) || holds(4))
                continue;
            // Repeats a test that has just failed in order to raise the denial with its usual
            // text; for another table the message says "edit".
            RecordKindCheckPermission(server, kind, session, main ? bit : 4);
        }
    }
}

int RecordKindSessionUserID(TLocalServer &server, const TROServerSession &session) {
    const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
    return user ? user->UserID : 0;
}

namespace {
void PutSessionUser(TableRequestInfo &info, int userID) {
    DataParameterArray *params = info.GetParameters();
    if (!params) {
        info.SetParameters(new DataParameterArray);
        params = info.GetParameters();
    }
    DataParameter *target = nullptr;
    for (int i = 0; i < params->Count(); ++i)
        if (params->GetItems(i)->Name().compare(QLatin1String("SessionUserID"),
                                                Qt::CaseInsensitive) == 0)
            target = params->GetItems(i);
    // Added only when no parameter has the name in any letter case; an existing one has its value
    // overwritten.
    if (!target) {
        target = params->Add();
        target->SetName(QStringLiteral("SessionUserID"));
    }
    target->SetValue(Variant(userID));
}
} // namespace

std::unique_ptr<TROBinaryMemoryStream>
RecordKindGetData(IDataAbstractService &tables, StringArray *names, TableRequestInfoArray *infos,
                  TLocalServer &server, const TLocalRecordKind &kind,
                  const TROServerSession &session) {
    if (kind.SessionUserParameter && infos) {
        // Looked up once, then written into each request of the call that is not null.
        const int userID = RecordKindSessionUserID(server, session);
        for (int i = 0; i < infos->Count(); ++i)
            if (TableRequestInfo *info = infos->GetItems(i))
                PutSessionUser(*info, userID);
    }
    try {
        // Only invalid criteria are translated; other exceptions pass through unchanged.
        return tables.GetData(names, infos);
    } catch (const EDAInvalidCriteria &e) {
        throw EZOLTInvalidSearchCriteria(e.Message(), e.Message());
    }
}

QString LocalContainsPattern(const QString &text) {
    QString pattern = text.trimmed().toUpper();
    // The backslash must be doubled first, or the backslashes added for % and _ would be doubled
    // as well. "a_5%" becomes "A\_5\%". The surrounding wildcards are left to the query, and blank
    // text gives an empty pattern.
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return pattern;
}

std::unique_ptr<TROBinaryMemoryStream>
RecordKindReadTable(IDataAbstractService &tables, const QString &tableName,
                    const std::vector<std::pair<QString, Variant>> &params, TLocalServer &server,
                    const TLocalRecordKind &kind, const TROServerSession &session) {
    StringArray names;
    names.Add(tableName);
    TableRequestInfoArray infos;
    TableRequestInfoV5 *info = new TableRequestInfoV5;
    infos.Add(info);
    info->SetIncludeSchema(true);
    auto parameters = std::make_unique<DataParameterArray>();
    for (const auto &[name, value] : params) {
        DataParameter *p = parameters->Add();
        p->SetName(name);
        p->SetValue(value);
    }
    // release() gives up ownership, so the parameters pass to the request.
    info->SetParameters(parameters.release());
    // Takes the same path as a client's GetData, so the session user and the translation of
    // criteria errors apply here too.
    return RecordKindGetData(tables, &names, &infos, server, kind, session);
}

void RegisterRecordKind(TLocalServer &server, const TLocalRecordKind &kind,
                        TRecordKindServiceFactory factory) {
    if (!kind.Schema)
        throw Exception(QStringLiteral("The record kind %1 has no schema").arg(kind.DataID));
    // Checked before anything is registered, so a bad schema leaves no half-registered service
    // behind.
    kind.Schema->Check();
    if (!factory) {
        // The generic table service, behind the Data Abstract invoker.
        server.Dispatcher().RegisterInvoker(kind.Schema->ServiceName,
                                            &ROCreateInvoker<TDataAbstractService_Invoker>);
        factory = RecordKindServiceFactory<TRecordKindService<TDataAbstractService_ServiceImpl>>();
    }
    // The factory is captured by value because the parameter ends with this function; server and
    // kind are captured by reference and used at each later call.
    server.RegisterService(kind.Schema->ServiceName,
                           [&server, &kind, factory](TROServerSession &session) {
                               return factory(server, kind, session);
                           });
    AddRecordKindSelectSource(kind);
}

void AddRecordKindSelectSource(const TLocalRecordKind &kind) {
    if (kind.SelectTable.isEmpty())
        return;
    TSelectDataSource source;
    source.DataID = kind.DataID;
    source.Table = kind.SelectTable;
    source.IDColumn = kind.SelectIDColumn;
    source.NameColumn = kind.SelectNameColumn;
    source.ActiveCondition = kind.SelectActiveCondition;
    source.Order = kind.SelectOrder;
    // The same field also switches on the ownership rules in RecordKindTableService, so setting it
    // limits both lookups and changes.
    source.SessionUserColumn = kind.SelectSessionUserColumn;
    source.Parameters = kind.SelectParameters;
    AddSelectDataSource(source);
}
