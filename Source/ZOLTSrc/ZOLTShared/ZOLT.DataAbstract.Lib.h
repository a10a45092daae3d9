#pragma once

#include "KVCoreGlobal.h"

#include "DA/DAConnection.h"
#include "DA/DAWhere.h"
#include "RTL/Variants.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDADataStreamer;
class TDADataTable;
class TDADelta;
class TDADeltaChange;
class TDAMemDataTable;
class TMemoryStream;
class TStream;
class TStrings;

// Static helpers over the Data Abstract layer: where clauses condition by condition, connection
// transactions and parameters, copying a dataset into a memory table, the edit cycle of remote
// tables and the values of a change delta.
//
// Every value put into a where clause is a literal: text and dates quoted (dates in ISO form),
// numbers with "." whatever the locale, a list for IN element by element. A missing argument
// raises EAssertionFailed naming this unit.
class KVCORE_EXPORT ZOLTDataAbstractLib {
public:
    ZOLTDataAbstractLib() = delete;

    // -- where clauses
    // Null, Unassigned, "" and a zero date count as empty (numbers and Booleans never do). A
    // list value (a variant array) is for cIn only.
    static bool AddCondition(TDAWhere *Where, const QString &FieldName, TDASQLCondition Condition,
                             const Variant &Value, bool SkipIfEmptyValue);
    static bool AddCondition(TDAWhere *Where, const QString &TableName, const QString &FieldName,
                             TDASQLCondition Condition, const Variant &Value,
                             bool SkipIfEmptyValue);
    static bool AddCondition(bool ConditionalTest, TDAWhere *Where, const QString &FieldName,
                             TDASQLCondition Condition, const Variant &Value,
                             bool SkipIfEmptyValue);
    static bool AddConditionIn(TDAWhere *Where, const QString &FieldName, const QStringList &Values,
                               bool SkipIfEmptyValue);
    static bool AddConditionIn(TDAWhere *Where, const QString &FieldName, TStrings *Values,
                               bool SkipIfEmptyValue);
    static bool AddConditionIn(TDAWhere *Where, const QString &TableName, const QString &FieldName,
                               const QStringList &Values, bool SkipIfEmptyValue);
    static bool AddConditionIn(TDAWhere *Where, const QString &TableName, const QString &FieldName,
                               TStrings *Values, bool SkipIfEmptyValue);
    static void AddOperatorIfNeeded(TDAWhere *Where, TDASQLOperator Operator);
    static QString BuildFieldName(const QString &TableName, const QString &FieldName);

    // -- connections, commands and parameters
    static void BeginTransaction(IDAConnection *Conn);
    static void CommitTransaction(IDAConnection *Conn);
    static void RollbackTransaction(IDAConnection *Conn);
    static void Prepare(const QList<IDADataset *> &Datasets);
    static void Prepare(const QList<IDASQLCommand *> &Commands);
    static void ClearParams(IDADataset *Dataset);
    static void ClearParams(IDASQLCommand *Command);
    static void ClearParams(TDAParamCollection *Params);
    // An unknown name raises the collection's "Parameter 'X' not found".
    static void ClearParams(TDAParamCollection *Params, const QStringList &Names);
    static void SetParamIfExists(TDAParamCollection *Params, const QString &ParamName,
                                 const Variant &Value);
    static void SetStringParamOrClear(TDAParam *Param, const QString &Value);
    // From the stream's position to its end: bytes for a blob, UTF-8 text otherwise. The
    // stream stays the caller's.
    static void LoadFromStream(const TDAField &Field, TStream *Stream);
    static void LoadFromStream(TDAParam *Param, TStream *Stream);

    // -- datasets and tables
    static bool IsInEditMode(TDADataTable *Table);
    static void EditMode(TDADataTable *Table);
    // Posts a pending edit and applies the table's changes without fetching its rows again.
    static void PostAndApplyUpdates(TDADataTable *Table);
    // Deletes every row; the deletions wait for the caller's ApplyUpdates.
    static void DeleteAll(TDADataTable *Table);
    static void DatasetToDataTable(IDADataset *DS, TDAMemDataTable *Tbl);
    static void DatasetToDataTableWithWorkstream(IDADataset *DS, TDAMemDataTable *Tbl,
                                                 TMemoryStream *WorkStream);
    static void WriteDataset(IDADataset *DS, TStream *Stream, TDADataStreamer *Streamer);
    static void ProcessDelta(TDABusinessProcessor *BP, TDADataTable *DataTable, TDADelta *Delta,
                             IDAConnection *Connection, TDAChangeTypes ChangeTypes);

    // -- change deltas: the old value for a deletion, the new one otherwise
    static Variant GetOldOrNewValue(const TDADeltaChange *Change, const QString &FieldName);
    static QString GetOldOrNewValueAsString(const TDADeltaChange *Change, const QString &FieldName);
    static bool GetOldOrNewValueIsNull(const TDADeltaChange *Change, const QString &FieldName);
};
