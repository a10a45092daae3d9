#pragma once

#include "DA/DADataStreamer.h"
#include "DA/DATypes.h"
#include "DataAbstract4_Intf.h"
#include "RO/Exceptions.h"
#include "RO/Server.h"

#include "RTL/Variants.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QSqlDatabase;
class TDAStreamWriter;
class TDADelta;
class TDADeltaChange;
class TLocalDatabase;
class TLocalServer;

// The server side of the Data Abstract services: each service is a list of logical tables,
// declared once, and one generic implementation serves them all from the SQLite database.
//
// Storage of the types: the database's column map (TLocalSchema, read when it was opened) comes
// first, as for the SQL executor: a MONEY column holds INTEGER ten-thousandths and a date column
// REAL day numbers, whatever the field's type, both ways; a where clause compares a money column
// in units. Elsewhere: text as TEXT, integers and Booleans (0/1) as INTEGER, floats as REAL,
// date-times as REAL day numbers (days since 1899-12-30), money as exact decimal text (read back
// from TEXT, INTEGER or REAL), GUIDs as their braced text, blobs as BLOB. A declared SELECT's
// parameters and computed columns take the kind of the columns they meet (SqlDialect.h). An
// autonumber field (datAutoInc, datLargeAutoInc) must be the update table's INTEGER PRIMARY KEY:
// the server fills it on insert, whatever the client sent.

struct TDAServerField {
    // As the client's tables name it.
    QString Name;
    TDADataType DataType = TDADataType::datString;
    int Size = 0;
    // The column in the update table (and in a source that is a table name); empty: Name.
    QString Column;
    bool Required = false;
    // What the field is called in the server's complaints about it; empty: Name.
    QString Caption;
    // Read, never written: a joined or computed column.
    bool ReadOnly = false;
    // With ReadOnly: the client may still fill it in the rows it adds (a joined name it shows),
    // and the server still writes nothing of it.
    bool ClientFills = false;
    // A secret kept only as Seal makes it (a salted hash): a blank value writes nothing, so the
    // stored one stays; the answer to an update carries it blank. The table's source must
    // answer it blank too, since the stored form never goes back to a client.
    std::function<QString(const QString &)> Seal;

    QString ColumnName() const { return Column.isEmpty() ? Name : Column; }
};

// A field as a schema declares it; the rest is set on the result where a table needs it.
inline TDAServerField ServerField(const QString &name, TDADataType type, int size = 0,
                                  bool required = false) {
    TDAServerField f;
    f.Name = name;
    f.DataType = type;
    f.Size = size;
    f.Required = required;
    return f;
}
inline TDAServerField ServerField(const char *name, TDADataType type, int size = 0,
                                  bool required = false) {
    return ServerField(QLatin1String(name), type, size, required);
}

// A joined or computed column.
inline TDAServerField ReadOnlyField(const char *name, TDADataType type, int size = 0) {
    TDAServerField f = ServerField(name, type, size);
    f.ReadOnly = true;
    return f;
}

// A joined column the client fills itself in the rows it adds; never written.
inline TDAServerField ClientFilledField(const char *name, TDADataType type, int size = 0) {
    TDAServerField f = ReadOnlyField(name, type, size);
    f.ClientFills = true;
    return f;
}

// A field the server's complaints call by the name the user knows.
inline TDAServerField Captioned(TDAServerField field, const char *caption) {
    field.Caption = QLatin1String(caption);
    return field;
}

struct TDAServerTable;

// A where clause the server refuses (malformed, an unknown field): the client's criteria are at
// fault, not the server. The services raise it to the client as the framework's
// EZOLTInvalidSearchCriteria (RecordKindServices.h), whose message the search forms show.
KV_DECLARE_EXCEPTION(EDAInvalidCriteria, EROException, )

// One change of a delta as a table's rule sees it, before it is written, inside the update's
// transaction. A rule complains with AddIssue; a change with complaints is not written, the whole
// update is then rolled back, and the client gets the change back failed with the message
// "EZOLTDataValidationFailed" followed by one FieldName=Message line per complaint.
class TDARuleRow {
public:
    TDARuleRow(const TDAServerTable &table, const TDADeltaChange &change, QSqlDatabase &database,
               const TROServerSession *session = nullptr);

    const TDAServerTable &Table() const { return FTable; }
    TDAChangeType ChangeType() const;
    // The value the row will have (for a deletion: the one it had); Null when the delta does
    // not carry the field.
    Variant Value(const QString &fieldName) const;
    // The value the row had before the change (Null for an insertion).
    Variant OldValue(const QString &fieldName) const;
    bool HasField(const QString &fieldName) const;
    // Null, or a text of blanks only.
    bool IsBlank(const QString &fieldName) const;
    // The connection the update writes through, for rules that look at other rows.
    QSqlDatabase &Database() const { return FDatabase; }
    // The session sending the update; nullptr when the rule runs outside one.
    const TROServerSession *Session() const { return FSession; }

    void AddIssue(const QString &fieldName, const QString &message);
    const QStringList &Issues() const { return FIssues; }

private:
    const TDAServerTable &FTable;
    const TDADeltaChange &FChange;
    QSqlDatabase &FDatabase;
    const TROServerSession *FSession;
    // "FieldName=Message".
    QStringList FIssues;
};

// A rule of a table, run for every insertion, update and deletion of a delta, after the
// required-field check.
using TDATableRule = std::function<void(TDARuleRow &row)>;

struct TDAServerTable {
    // The logical name.
    QString Name;
    // A table or view name, or a SELECT whose result columns are named as the fields; it may
    // use request parameters as :Name. Reading a table or view, a request parameter named like
    // a key field asks for the rows with that key.
    QString Source;
    // The table that deltas write; empty: the source when that is a table name. A SELECT source
    // without one is read-only.
    QString UpdateTable;
    QStringList KeyFields;
    std::vector<TDAServerField> Fields;
    // Names a where clause may qualify the fields with ("T" in "T.CITY").
    QStringList Aliases;
    // Checked in order on every change before it is written.
    std::vector<TDATableRule> Rules;

    // Without regard to case; nullptr when not declared.
    const TDAServerField *FindField(const QString &name) const;
    bool SourceIsTable() const;
    QString WriteTable() const;
};

struct TDAServiceSchema {
    QString ServiceName;
    std::vector<TDAServerTable> Tables;

    const TDAServerTable *FindTable(const QString &name) const;
    // Raises Exception naming the first fault of the declaration (a programming error).
    void Check() const;
};

// The implementation of one call. Every operation requires a logged-in session.
class TDADataTableService : public TDataAbstractService_ServiceImpl {
public:
    TDADataTableService(TLocalDatabase &database, std::shared_ptr<const TDAServiceSchema> schema,
                        TROServerSession &session);
    ~TDADataTableService() override;

    // The tables by logical name, each with its request info (parameters, dynamic where,
    // MaxRecords above 0 as a limit). A text UserFilter is refused: criteria travel as the
    // dynamic where, whose values are bound.
    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override;
    // Applies every delta in one transaction: all of it, or (when a change fails) nothing. The
    // answer holds the same changes: all resolved, with the autonumbers filled in; or the failed
    // ones with their errors and the others pending. A required field left empty (Null or
    // blanks) and the table's rules fail a change as a validation failure (see TDARuleRow).
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override;

    // Not offered: "The operation X is not supported by this server".
    QString GetSchema(const QString &aFilter) override;
    qint32 ExecuteCommand(const QString &aCommandName,
                          DataParameterArray *aParameterArray) override;
    qint32 ExecuteCommandEx(const QString &aCommandName, DataParameterArray *aInputParameters,
                            std::unique_ptr<DataParameterArray> &aOutputParameters) override;
    QString GetTableSchema(StringArray *aTableNameArray) override;
    QString GetCommandSchema(StringArray *aCommandNameArray) override;
    // Raw SQL from a client is never run.
    std::unique_ptr<TROBinaryMemoryStream> SQLGetData(const QString &aSQLText, bool aIncludeSchema,
                                                      qint32 aMaxRecords) override;
    std::unique_ptr<TROBinaryMemoryStream> SQLGetDataEx(const QString &aSQLText,
                                                        bool aIncludeSchema, qint32 aMaxRecords,
                                                        const QString &aDynamicWhereXML) override;
    qint32 SQLExecuteCommand(const QString &aSQLText) override;
    qint32 SQLExecuteCommandEx(const QString &aSQLText, const QString &aDynamicWhereXML) override;
    QString GetDatasetScripts(const QString &DatasetNames) override;
    void RegisterForDataChangeNotification(const QString &aTableName) override;
    void UnregisterForDataChangeNotification(const QString &aTableName) override;

private:
    // An autonumber the database gave an inserted row: the change and the delta's field.
    struct TAutoNumber {
        TDADeltaChange *Change;
        int Field;
        qint64 Value;
    };

    void CheckSession() const;
    const TDAServerTable &Table(const QString &name) const;
    void ReadTable(TDAStreamWriter &writer, const TDAServerTable &table,
                   const TableRequestInfo *info) const;
    bool ApplyDelta(const TDAServerTable &table, TDADelta &delta,
                    std::vector<TAutoNumber> &autoNumbers) const;

    TLocalDatabase &FDatabase;
    std::shared_ptr<const TDAServiceSchema> FSchema;
    TROServerSession &FSession;
};

// What the dispatcher calls to make the implementation of one call.
TROServiceFactory DataTableServiceFactory(TLocalDatabase &database,
                                          std::shared_ptr<const TDAServiceSchema> schema);
// Serves the schema on the server under its service name, with the Data Abstract invoker unless
// a contract the server serves has its own invoker for that name. Raises for a bad schema.
void RegisterDataTableService(TLocalServer &server, std::shared_ptr<const TDAServiceSchema> schema);
