#pragma once

#include "DADataTableService.h"
#include "SelectDataServices.h"

#include <QString>

#include <functional>
#include <memory>

class TLocalServer;
struct TROServerSession;

// The server side of a kind of reference record (drop-down values, zip codes, ...), declared
// once: its Data Abstract service with the tables of its editor and manager, the select-data
// source of its lookups and the permission key its own operations check. What a kind does
// beyond that (its delete, a manager search of its own) is a service class on
// TRecordKindService.
struct TLocalRecordKind {
    // The data ID of its events, lookups and permission.
    QString DataID;
    // Checked by the kind's own operations; the group's value, else 15 (view, add, edit,
    // delete) as the clients register it.
    QString PermissionKey;
    std::shared_ptr<const TDAServiceSchema> Schema;

    // The select-data source (SelectDataServices.h) under DataID; none without a table.
    QString SelectTable;
    QString SelectIDColumn;
    QString SelectNameColumn;
    // An SQL condition on the table's own columns choosing the active rows, e.g.
    // "LOCATIONINACTIVE <> 'T'"; empty: every row.
    QString SelectActiveCondition;
    QString SelectOrder;
    // The owner column of per-user records: lookups list only the session user's rows, and
    // the tables that carry it take changes only of rows that are and stay the session user's.
    QString SelectSessionUserColumn;
    // The names of a request's custom data the lookups take.
    std::vector<TSelectDataParameter> SelectParameters;

    // Set: the tables are guarded by the permission key, reads by its view bit and each change
    // by its own bit (RecordKindCheckDeltaRights, with this as the main table).
    QString GuardedMainTable;

    // The tables' SELECTs may use :SessionUserID, the call's user (0 without one), put into
    // every read by the server over whatever a client sends under that name.
    bool SessionUserParameter = false;
    // Rules that need the call's server and session (whose rows the user may see or change),
    // added to the tables of a copy of the schema made for each call.
    std::function<void(TDAServiceSchema &schema, TLocalServer &server, TROServerSession &session)>
        SessionRules;
};

// What the service template below needs of the .cpp.
// The generic table service over the kind's schema for one call.
TInterfacePtr<IDataAbstractService> RecordKindTableService(TLocalServer &server,
                                                           const TLocalRecordKind &kind,
                                                           TROServerSession &session);
void RecordKindCheckPermission(TLocalServer &server, const TLocalRecordKind &kind,
                               const TROServerSession &session, int bit);
// The tables as GetData reads them; a where clause the server refuses reaches the client as
// EZOLTInvalidSearchCriteria.
std::unique_ptr<TROBinaryMemoryStream>
RecordKindGetData(IDataAbstractService &tables, StringArray *names, TableRequestInfoArray *infos,
                  TLocalServer &server, const TLocalRecordKind &kind,
                  const TROServerSession &session);
std::unique_ptr<TROBinaryMemoryStream>
RecordKindReadTable(IDataAbstractService &tables, const QString &tableName,
                    const std::vector<std::pair<QString, Variant>> &params, TLocalServer &server,
                    const TLocalRecordKind &kind, const TROServerSession &session);
// Raises EZOLTPermissionDenied unless the session's user holds, for every change of the delta,
// its bit of the kind's permission: on MainTable add, edit or delete as the change is; on the
// kind's other tables (rows of a record) add or edit.
void RecordKindCheckDeltaRights(TLocalServer &server, const TLocalRecordKind &kind,
                                const TROServerSession &session, TROBinaryMemoryStream *delta,
                                const QString &mainTable);
// The session's user ID; 0 without a logged-in user.
int RecordKindSessionUserID(TLocalServer &server, const TROServerSession &session);

// A kind's service: the contract's own operations in the descendant, the Data Abstract ones
// served by the generic table service over the kind's schema. Every call needs a logged-in
// session (the server checks it before the call reaches here).
template <class TServiceImpl> class TRecordKindService : public TServiceImpl {
public:
    TRecordKindService(TLocalServer &server, const TLocalRecordKind &kind,
                       TROServerSession &session);

    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override {
        if (!FKind.GuardedMainTable.isEmpty())
            CheckPermission(1);
        return RecordKindGetData(*FTables, aTableNameArray, aTableRequestInfoArray, FServer, FKind,
                                 FSession);
    }
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        if (!FKind.GuardedMainTable.isEmpty())
            RecordKindCheckDeltaRights(FServer, FKind, FSession, aDelta, FKind.GuardedMainTable);
        return FTables->UpdateData(aDelta);
    }
    QString GetSchema(const QString &aFilter) override { return FTables->GetSchema(aFilter); }
    qint32 ExecuteCommand(const QString &aCommandName,
                          DataParameterArray *aParameterArray) override {
        return FTables->ExecuteCommand(aCommandName, aParameterArray);
    }
    qint32 ExecuteCommandEx(const QString &aCommandName, DataParameterArray *aInputParameters,
                            std::unique_ptr<DataParameterArray> &aOutputParameters) override {
        return FTables->ExecuteCommandEx(aCommandName, aInputParameters, aOutputParameters);
    }
    QString GetTableSchema(StringArray *aTableNameArray) override {
        return FTables->GetTableSchema(aTableNameArray);
    }
    QString GetCommandSchema(StringArray *aCommandNameArray) override {
        return FTables->GetCommandSchema(aCommandNameArray);
    }
    std::unique_ptr<TROBinaryMemoryStream> SQLGetData(const QString &aSQLText, bool aIncludeSchema,
                                                      qint32 aMaxRecords) override {
        return FTables->SQLGetData(aSQLText, aIncludeSchema, aMaxRecords);
    }
    std::unique_ptr<TROBinaryMemoryStream> SQLGetDataEx(const QString &aSQLText,
                                                        bool aIncludeSchema, qint32 aMaxRecords,
                                                        const QString &aDynamicWhereXML) override {
        return FTables->SQLGetDataEx(aSQLText, aIncludeSchema, aMaxRecords, aDynamicWhereXML);
    }
    qint32 SQLExecuteCommand(const QString &aSQLText) override {
        return FTables->SQLExecuteCommand(aSQLText);
    }
    qint32 SQLExecuteCommandEx(const QString &aSQLText, const QString &aDynamicWhereXML) override {
        return FTables->SQLExecuteCommandEx(aSQLText, aDynamicWhereXML);
    }
    QString GetDatasetScripts(const QString &DatasetNames) override {
        return FTables->GetDatasetScripts(DatasetNames);
    }
    void RegisterForDataChangeNotification(const QString &aTableName) override {
        FTables->RegisterForDataChangeNotification(aTableName);
    }
    void UnregisterForDataChangeNotification(const QString &aTableName) override {
        FTables->UnregisterForDataChangeNotification(aTableName);
    }

protected:
    TLocalServer &Server() const { return FServer; }
    const TLocalRecordKind &Kind() const { return FKind; }
    TROServerSession &Session() const { return FSession; }
    int SessionUserID() const { return RecordKindSessionUserID(FServer, FSession); }
    // The generic table service, for a descendant whose tables answer to a right of their own.
    IDataAbstractService &Tables() const { return *FTables; }
    // Raises EZOLTPermissionDenied unless the session's user holds the bit (1 view, 2 add,
    // 4 edit, 8 delete) of the kind's permission key.
    void CheckPermission(int bit) const {
        RecordKindCheckPermission(FServer, FKind, FSession, bit);
    }
    // One table of the kind's schema read as GetData reads it, with the request parameters
    // given (name, value).
    std::unique_ptr<TROBinaryMemoryStream>
    ReadTable(const QString &tableName, const std::vector<std::pair<QString, Variant>> &params) {
        return RecordKindReadTable(*FTables, tableName, params, FServer, FKind, FSession);
    }

private:
    TLocalServer &FServer;
    const TLocalRecordKind &FKind;
    TROServerSession &FSession;
    TInterfacePtr<IDataAbstractService> FTables;
};

// A text to find anywhere in a column, as LIKE takes it with '\' as the escape: trimmed and
// upper-cased, the user's own % and _ plain characters.
QString LocalContainsPattern(const QString &text);

// Adds the kind's select-data source (none without a SelectTable).
void AddRecordKindSelectSource(const TLocalRecordKind &kind);

// Makes the implementation of one call of a kind's service.
using TRecordKindServiceFactory = std::function<TInterfacePtr<IInterface>(
    TLocalServer &, const TLocalRecordKind &, TROServerSession &)>;

// Serves the kind on the server: its service under the schema's service name (made by the
// factory, answered by the invoker of the contract that declares the service; none: the generic
// table service alone, with the Data Abstract invoker unless a served contract has one) and its
// select-data source. A factory's service that no served contract declares fails when called
// ("Unknown service"). The kind must outlive the server: a function-local static. Raises
// Exception for a bad schema.
void RegisterRecordKind(TLocalServer &server, const TLocalRecordKind &kind,
                        TRecordKindServiceFactory factory = {});

// The factory of a service class on TRecordKindService.
template <class TService> TRecordKindServiceFactory RecordKindServiceFactory() {
    return [](TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TService>(server, kind, session));
    };
}

template <class TServiceImpl>
TRecordKindService<TServiceImpl>::TRecordKindService(TLocalServer &server,
                                                     const TLocalRecordKind &kind,
                                                     TROServerSession &session)
    : FServer(server)
    , FKind(kind)
    , FSession(session)
    , FTables(RecordKindTableService(server, kind, session)) {}
