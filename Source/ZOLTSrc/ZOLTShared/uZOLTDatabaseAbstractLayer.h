#pragma once

#include "KVCoreGlobal.h"

#include "DB/UniDirectional.h"
#include "RTL/Components.h"
#include "RTL/Interfaces.h"
#include "RTL/Variants.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include <memory>
#include <utility>
#include <vector>

class TMemDataSet;
class TParam;
class TParams;
class TStrings;
class TStringList;
class TZOLTAbstractConnection;
class TZOLTDALManager;

// The database layer: one query class for SQL texts with named parameters, run by the back end
// that registered itself in DefaultIntfClass, and one transaction shared by every connection
// through DefaultTrans. The layer talks to no database itself.

enum class TZOLTDBConnectionType { ctBDE };

// The transaction of the back end: one level, shared by the whole process.
class KVCORE_EXPORT IZOLTTransControl : public virtual IInterface {
public:
    KV_INTERFACE_ID("{5AE4A09B-3588-4FEC-9DF5-D2B9F342790A}")

    virtual bool InTransaction() = 0;
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

// What a back end gives a query: its SQL text, its parameters and the dataset holding the rows
// of the last Open. One instance belongs to each query (the query is its owner). A back end
// must also implement IProviderSupport.
class KVCORE_EXPORT TZOLTAbstractQueryInterface : public TComponent {
    KV_CLASS(TZOLTAbstractQueryInterface, TComponent)

public:
    explicit TZOLTAbstractQueryInterface(TComponent *AOwner = nullptr);
    ~TZOLTAbstractQueryInterface() override;

    virtual void SetConnection(TZOLTAbstractConnection *Value);
    virtual TStrings *GetSQL() = 0;
    // Replaces the text by a copy of Value.
    virtual void SetSQL(const TStrings &Value) = 0;
    virtual bool GetPrepared() = 0;
    virtual void SetPrepared(bool Value) = 0;
    virtual int GetRowAffected() = 0;
    // EDatabaseError "Parameter 'X' not found" for a name the text does not have.
    virtual TParam *ParamByName(const QString &Name);
    // "ParamByIndex: Parameter "N" not found!" outside the parameters.
    virtual TParam *ParamByIndex(int Index);
    virtual void Prepare() = 0;
    virtual void UnPrepare() = 0;
    virtual void ExecSQL() = 0;
    // Leaves the rows in the dataset, on the first one.
    virtual void Open() = 0;

    // Raises "<Name>: Connection has not been defined!" while the back end has no dataset.
    TDataSet *GetDataSet() const;
    int GetFieldCount() const;
    void Next();

    TDataSet *DataSet() const { return GetDataSet(); }
    bool Prepared() { return GetPrepared(); }
    int RowsAffected() { return GetRowAffected(); }
    TZOLTAbstractConnection *Connection() const { return FConnection; }
    TStrings *SQL() { return GetSQL(); }
    int FieldCount() const { return GetFieldCount(); }

protected:
    // Set by the back end when it is created.
    TDataSet *FDataSet = nullptr;
    std::unique_ptr<TParams> Params;

private:
    TZOLTAbstractConnection *FConnection = nullptr;
};

// A class reference to a TZOLTAbstractQueryInterface descendant.
using TZOLTAbstractQueryInterfaceClass = const TClassInfo *;

// The back-end class every new query instantiates; empty until a back end registers itself.
KVCORE_EXPORT TZOLTAbstractQueryInterfaceClass &DefaultIntfClass();
// The back end's transaction control; empty until the back end stores one.
KVCORE_EXPORT TInterfacePtr<IZOLTTransControl> &DefaultTrans();
// Runs Work in one transaction of the back end, committed when it returns and rolled back when
// it raises; inside a transaction already open (or without a back end's control) it runs as part
// of that one.
KVCORE_EXPORT void InDefaultTrans(const std::function<void()> &Work);
// When true, every query appends its SQL text to ZOLTDALLogFileName() when it opens.
KVCORE_EXPORT bool &ZOLTDALLogging();
// "ZOLTDAL.LOG" in the user's own log folder (made 0700; the file is 0600): the text of a query
// may carry patient data, so the log is never in a folder shared between users.
KVCORE_EXPORT QString ZOLTDALLogFileName();
// A list of values bound as one parameter (a JSON array), which the server expands into rows
// with "SELECT value FROM json_each(:List)": a statement handles a whole set, and no value ever
// becomes SQL text.
KVCORE_EXPORT QString ZOLTSqlList(const QList<int> &Values);
KVCORE_EXPORT QString ZOLTSqlList(const QStringList &Values);

// A read-only, forward-only dataset over the rows of its back end: set SQL, fill parameters by
// name, then Open and read, or ExecSQL. It keeps no rows of its own: a field's value is read
// from the back end's current row when asked for. Provider support is the back end's, so a
// dataset provider resolves changes into statements that the back end executes.
class KVCORE_EXPORT TZOLTAbstractQuery : public TUniDirectionalDataSet {
    KV_CLASS(TZOLTAbstractQuery, TUniDirectionalDataSet)

public:
    // Raises when no back end class is registered (outside the form designer), and
    // "QueryIntf does not support IProviderSupport" for a back end without it.
    explicit TZOLTAbstractQuery(TComponent *AOwner = nullptr);
    ~TZOLTAbstractQuery() override;

    // The back end's list (or the query's own without a back end). Setting copies the lines.
    TStrings *SQL() const;
    void SetSQL(const TStrings &Value);
    // The back end's connection: always the global one. Setting has no effect, so what the
    // connection manager hands out (nothing, for "DBMain") may be passed in.
    TZOLTAbstractConnection *Connection() const;
    void SetConnection(TZOLTAbstractConnection *Value);
    TZOLTAbstractConnection *GetConnection() const { return Connection(); }
    bool Prepared() const;
    void SetPrepared(bool Value);
    // The query itself, for helpers that take a dataset.
    TDataSet *DataSet() { return this; }

    // Nothing without a back end.
    TParam *ParamByName(const QString &Name) const;
    TParam *ParamByIndex(int Index) const;
    void ExecSQL();
    void Prepare();
    void UnPrepare();
    int RowsAffected() const;
    bool IsDefined() const { return FQueryInterface != nullptr; }
    // Never raises, whatever Raise says.
    bool CheckDefined(bool Raise) const;

    int RecordCount() const override;
    int RecNo() const override;
    std::unique_ptr<TStream> CreateBlobStream(TField *Field, TBlobStreamMode Mode) override;

    void PSEndTransaction(bool Commit) override;
    void PSExecute() override;
    int PSExecuteStatement(const QString &ASQL, TParams *AParams) override;
    void PSGetAttributes(QList<QPair<QString, Variant>> &List) override;
    QString PSGetDefaultOrder() override;
    std::vector<TIndexDef> PSGetIndexDefs(TIndexOptions Options) override;
    QString PSGetKeyFields() override;
    TParams *PSGetParams() override;
    QString PSGetQuoteChar() override;
    QString PSGetTableName() override;
    EUpdateError PSGetUpdateException(const Exception &E) override;
    bool PSInTransaction() override;
    bool PSIsSQLBased() override;
    bool PSIsSQLSupported() override;
    void PSReset() override;
    void PSSetCommandText(const QString &CommandText) override;
    void PSSetParams(TParams *AParams) override;
    void PSStartTransaction() override;
    bool PSUpdateRecord(TUpdateKind UpdateKind, const TDelta &Delta, int Record) override;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override;
    void InternalInitFieldDefs() override;
    TGetResult GetRecord(TGetMode Mode) override;
    bool GetFieldData(int FieldNo, Variant &Value) const override;
    bool GetCanModify() const override { return false; }

private:
    void WriteLog() const;
    void BackEndClosed();

    TZOLTAbstractQueryInterface *FQueryInterface = nullptr;
    TInterfacePtr<IProviderSupport> IPrvSup;
    std::unique_ptr<TStringList> FSQL;
    bool FIsOpen = false;
    bool FFirstTime = false;
    bool FClosing = false;
    // The back end's fields by field number - 1, taken at open.
    std::vector<TField *> FBackEndFields;
    // The back end when it keeps its rows in memory, which its values are read from directly.
    const TMemDataSet *FBackEndMemory = nullptr;
};

// Runs the query for the parameters, unless Reuse is set and it is open on them already;
// whether it stands on a row (closed when it does not).
KVCORE_EXPORT bool ZOLTLookupQuery(TZOLTAbstractQuery &Query,
                                   const std::vector<std::pair<QString, Variant>> &Params,
                                   bool Reuse);

// A named connection. It carries the shared transaction (DefaultTrans) and nothing else: no
// driver is ever attached, so the driver-level properties answer empty values and their
// setters change nothing.
class KVCORE_EXPORT TZOLTAbstractConnection : public TComponent {
    KV_CLASS(TZOLTAbstractConnection, TComponent)

public:
    explicit TZOLTAbstractConnection(TComponent *AOwner = nullptr);
    ~TZOLTAbstractConnection() override;

    TZOLTDBConnectionType DALConnectionType() const { return FDALConnectionType; }
    const QString &DALConnectionName() const { return FDALConnectionName; }
    void SetDALConnectionName(const QString &Value) { FDALConnectionName = Value; }
    const QString &StationID() const { return FStationID; }

    // The back end's transaction. Without one registered, InTransaction is false and the
    // others raise.
    bool InTransaction() const;
    void StartTransaction();
    void Commit();
    void Rollback();

    QString DriverName() const { return QStringLiteral("INTRBASE"); }
    void SetDriverName(const QString &Value) {}
    bool Connected() const { return false; }
    void SetConnected(bool Value) {}
    bool LoginPrompt() const { return false; }
    void SetLoginPrompt(bool Value) {}
    bool KeepConnection() const { return false; }
    void SetKeepConnection(bool Value) {}
    QString VenderLib() const { return QString(); }
    void SetVenderLib(const QString &Value) {}
    QString ConnectionName() const { return QString(); }
    void SetConnectionName(const QString &Value) {}
    TStrings *Params() const;
    void FlushSchemaCache(const QString &TableName) {}
    // Clears List: no driver knows the table.
    void GetFieldNames(const QString &TableName, TStrings &List) const;

    // The manager holding the connection, if any.
    TZOLTDALManager *Manager = nullptr;

private:
    QString FDALConnectionName;
    TZOLTDBConnectionType FDALConnectionType = TZOLTDBConnectionType::ctBDE;
    QString FStationID = QStringLiteral("TEST");
    std::unique_ptr<TStringList> FParams;
};

// A registry of named connections, which it owns. Names match exactly, with letter case.
class KVCORE_EXPORT TZOLTDALManager : public TComponent {
    KV_CLASS(TZOLTDALManager, TComponent)

public:
    explicit TZOLTDALManager(TComponent *AOwner = nullptr);
    ~TZOLTDALManager() override;

    // "TZOLTDALManager: A connection named "X" already exists!" for a name taken.
    void AddConnection(std::unique_ptr<TZOLTAbstractConnection> Conn);
    // "TZOLTDALManager: Connection "X" not found!" for a name not held.
    TZOLTAbstractConnection *FindConnection(const QString &ConnName) const;
    int IndexOfConnection(const QString &ConnName) const;
    // An unknown name does nothing.
    void DeleteConnection(const QString &ConnName);
    // Frees the connections (there are no driver packages to unload on this system).
    void ReleasePackages();
    int ConnectionCount() const { return int(Connections.size()); }

private:
    std::vector<std::unique_ptr<TZOLTAbstractConnection>> Connections;
};

// The product's connection manager: a placeholder that finds no connection for any name, so
// callers hand nothing to their queries, which then run on the global connection.
class KVCORE_EXPORT TKelvaDummyDALObj {
public:
    TZOLTAbstractConnection *FindConnection(const QString &ConnName) const { return nullptr; }
};
