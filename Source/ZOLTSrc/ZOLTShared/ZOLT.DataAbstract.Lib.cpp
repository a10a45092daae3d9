/*
 * Builds SQL conditions, guards transactions, fills parameters and moves rows between datasets,
 * streams and memory tables for Data Abstract callers. The AddCondition and AddConditionIn
 * overloads all end in one AddCondition, which renders values through WhereLiteral and joins
 * conditions with the clause's default operator. Dataset copies pass through a streamer in two
 * phases, writing and then reading, and each phase is closed even when it fails. The class holds
 * no state of its own: the clause, connection, table or stream handed in carries it, and stays the
 * caller's.
 */
#include "ZOLT.DataAbstract.Lib.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Currency.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace {

// A macro rather than a function because __LINE__ must expand where the check stands, so the
// message points at the failed check and not at the helper. The do/while wrapper makes it one
// statement, usable in an unbraced if.
#define ZOLT_DA_ASSERT(p)                                                                          \
    do {                                                                                           \
        if (!(p))                                                                                  \
            DAAssertionFailed(__LINE__);                                                           \
    } while (false)

[[noreturn]] void DAAssertionFailed(int line) {
    throw EAssertionFailed(
        QStringLiteral("Assertion failure (ZOLT.DataAbstract.Lib.cpp, line %1)").arg(line));
}

// Raises the same exception class as the macro, but with a text that tells the caller which table
// property has to be set first.
void CheckTable(bool condition, const char *text) {
    if (!condition)
        throw EAssertionFailed(QString::fromLatin1(text));
}

// Decides only what SkipIfEmptyValue leaves out. A numeric 0 or a False is a real value and keeps
// its condition, and a list counts as empty by its length alone: one holding a single "" is not
// empty.
bool IsEmptyWhereValue(const Variant &value) {
    if (VarIsClear(value))
        return true;
    if (VarIsStr(value))
        return value.AsString().isEmpty();
    if (VarType(value) == varDate)
        return value.AsDateTime() == 0.0;
    if (VarIsArray(value))
        return value.ArrayCount() == 0;
    return false;
}

// One value as an SQL literal.
QString WhereLiteral(const Variant &value) {
    // The order of the tests matters: Null and lists are settled before any conversion, and text
    // and dates get their quoting before the unquoted fallback at the end, which integers reach.
    const TVarType type = VarType(value);
    if (VarIsClear(value))
        return QStringLiteral("NULL");
    if (VarIsArray(value))
        throw EArgumentException(QStringLiteral("Only an IN condition takes a list of values"));
    if (VarIsStr(value))
        return DASQLStringLiteral(value.AsString());
    if (type == varDate)
        return DASQLDateTimeLiteral(value.AsDateTime());
    if (type == varCurrency)
        return value.AsCurrency().ToString();
    if (type == varSingle || type == varDouble) {
        const double d = value.AsDouble();
        if (!std::isfinite(d))
            throw EConvertError(QStringLiteral("%1 cannot be written into a where clause").arg(d));
        // The shortest text that reads back as the value, with "." whatever the user's settings.
        char buffer[64];
        // A single is converted as a float, not through the double: 0.1 held as a single gives
        // "0.1", while its widened double would give "0.10000000149011612". The buffer is ample
        // for the shortest form of either type, so the error code is not looked at.
        const auto end = type == varSingle ? std::to_chars(buffer, buffer + sizeof buffer, float(d))
                                           : std::to_chars(buffer, buffer + sizeof buffer, d);
        return QString::fromLatin1(buffer, end.ptr - buffer);
    }
    return value.AsString();
}

// Wraps the names as one variant array, the form in which AddCondition expects the values of an IN
// condition.
Variant VariantListOf(const QStringList &values) {
    TVariantArray items;
    items.reserve(values.size());
    for (const QString &v : values)
        items.append(Variant(v));
    return Variant(items);
}

QStringList StringsLines(TStrings *values) {
    QStringList lines;
    for (int i = 0; i < values->GetCount(); ++i)
        lines.append(values->Strings(i));
    return lines;
}

// Opens the dataset when needed and writes its rows; the streamer is finalised on every path.
void WriteDatasetRows(IDADataset &ds, TStream &stream, TDADataStreamer &streamer,
                      const QString &name) {
    // Opened before the streamer is initialised, so a query that fails to open leaves the streamer
    // untouched. The dataset is not closed again afterwards.
    if (!ds.GetActive())
        ds.Open();
    streamer.Initialize(stream, TDAAdapterInitialization::aiWrite);
    try {
        streamer.WriteDataset(ds.DataSet(), name);
    } catch (...) {
        streamer.Finalize();
        throw;
    }
    streamer.Finalize();
}

} // namespace

// -- where clauses -------------------------------------------------------------------------------

bool ZOLTDataAbstractLib::AddCondition(TDAWhere *Where, const QString &FieldName,
                                       TDASQLCondition Condition, const Variant &Value,
                                       bool SkipIfEmptyValue) {
    ZOLT_DA_ASSERT(Where);
    const bool nullTest =
        Condition == TDASQLCondition::cIsNull || Condition == TDASQLCondition::cIsNotNull;
    // A null test has no use for Value, so an empty one must not cause it to be skipped.
    if (SkipIfEmptyValue && !nullTest && IsEmptyWhereValue(Value))
        return false;

    QString text = QLatin1Char('(') + FieldName + QLatin1Char(' ') + DASQLConditionWord(Condition);
    if (nullTest) {
        text += QLatin1Char(')');
    } else if (Condition == TDASQLCondition::cIn) {
        // A single value is accepted as a list of one. The values 1 and 2 for field Kind give
        // "(Kind", the condition word, then "(1,2))"; the last bracket closes the one opened
        // before the field name.
        QStringList items;
        if (VarIsArray(Value)) {
            for (const Variant &item : Value.AsArray())
                items.append(WhereLiteral(item));
        } else {
            items.append(WhereLiteral(Value));
        }
        text += QStringLiteral(" (") + items.join(QLatin1Char(',')) + QStringLiteral("))");
    } else {
        text += QLatin1Char(' ') + WhereLiteral(Value) + QLatin1Char(')');
    }

    // Built before anything is added, so a value that cannot be written leaves Where as it was.
    if (Where->LastWasCondition()) {
        if (Where->DefaultOperator() == TDADefaultOperator::doAnd)
            Where->AddOperator(TDASQLOperator::opAND);
        else if (Where->DefaultOperator() == TDADefaultOperator::doOr)
            Where->AddOperator(TDASQLOperator::opOR);
    }
    Where->SetLastWasCondition(true);
    Where->AddText(text);
    return true;
}

// TableName is required here: the dot is always inserted, whereas BuildFieldName leaves it out for
// an empty table name.
bool ZOLTDataAbstractLib::AddCondition(TDAWhere *Where, const QString &TableName,
                                       const QString &FieldName, TDASQLCondition Condition,
                                       const Variant &Value, bool SkipIfEmptyValue) {
    return AddCondition(Where, TableName + QLatin1Char('.') + FieldName, Condition, Value,
                        SkipIfEmptyValue);
}

// Lets a caller chain optional conditions without an if around each. When the test is false
// nothing else is looked at, not even Where.
bool ZOLTDataAbstractLib::AddCondition(bool ConditionalTest, TDAWhere *Where,
                                       const QString &FieldName, TDASQLCondition Condition,
                                       const Variant &Value, bool SkipIfEmptyValue) {
    if (!ConditionalTest)
        return false;
    return AddCondition(Where, FieldName, Condition, Value, SkipIfEmptyValue);
}

bool ZOLTDataAbstractLib::AddConditionIn(TDAWhere *Where, const QString &FieldName,
                                         const QStringList &Values, bool SkipIfEmptyValue) {
    return AddCondition(Where, FieldName, TDASQLCondition::cIn, VariantListOf(Values),
                        SkipIfEmptyValue);
}

bool ZOLTDataAbstractLib::AddConditionIn(TDAWhere *Where, const QString &FieldName,
                                         TStrings *Values, bool SkipIfEmptyValue) {
    // Checked here because StringsLines reads through the pointer before the next overload is
    // entered.
    ZOLT_DA_ASSERT(Values);
    return AddConditionIn(Where, FieldName, StringsLines(Values), SkipIfEmptyValue);
}

bool ZOLTDataAbstractLib::AddConditionIn(TDAWhere *Where, const QString &TableName,
                                         const QString &FieldName, const QStringList &Values,
                                         bool SkipIfEmptyValue) {
    return AddConditionIn(Where, TableName + QLatin1Char('.') + FieldName, Values,
                          SkipIfEmptyValue);
}

bool ZOLTDataAbstractLib::AddConditionIn(TDAWhere *Where, const QString &TableName,
                                         const QString &FieldName, TStrings *Values,
                                         bool SkipIfEmptyValue) {
    ZOLT_DA_ASSERT(Values);
    return AddConditionIn(Where, TableName, FieldName, StringsLines(Values), SkipIfEmptyValue);
}

// Asks whether the clause holds anything at all, not whether a condition came last, so it belongs
// once between two parts of a clause.
void ZOLTDataAbstractLib::AddOperatorIfNeeded(TDAWhere *Where, TDASQLOperator Operator) {
    ZOLT_DA_ASSERT(Where);
    if (!Where->Empty())
        Where->AddOperator(Operator);
}

QString ZOLTDataAbstractLib::BuildFieldName(const QString &TableName, const QString &FieldName) {
    return TableName.isEmpty() ? FieldName : TableName + QLatin1Char('.') + FieldName;
}

// -- connections, commands and parameters ---------------------------------------------------------

void ZOLTDataAbstractLib::BeginTransaction(IDAConnection *Conn) {
    ZOLT_DA_ASSERT(Conn);
    if (!Conn->InTransaction())
        Conn->BeginTransaction();
}

void ZOLTDataAbstractLib::CommitTransaction(IDAConnection *Conn) {
    ZOLT_DA_ASSERT(Conn);
    if (Conn->InTransaction())
        Conn->CommitTransaction();
}

void ZOLTDataAbstractLib::RollbackTransaction(IDAConnection *Conn) {
    ZOLT_DA_ASSERT(Conn);
    if (Conn->InTransaction())
        Conn->RollbackTransaction();
}

// Entries are checked one at a time, so a null in the middle raises after the datasets before it
// have been prepared.
void ZOLTDataAbstractLib::Prepare(const QList<IDADataset *> &Datasets) {
    for (IDADataset *ds : Datasets) {
        ZOLT_DA_ASSERT(ds);
        ds->SetPrepared(true);
    }
}

void ZOLTDataAbstractLib::Prepare(const QList<IDASQLCommand *> &Commands) {
    for (IDASQLCommand *cmd : Commands) {
        ZOLT_DA_ASSERT(cmd);
        cmd->SetPrepared(true);
    }
}

void ZOLTDataAbstractLib::ClearParams(IDADataset *Dataset) {
    ZOLT_DA_ASSERT(Dataset);
    ClearParams(&Dataset->GetParams());
}

void ZOLTDataAbstractLib::ClearParams(IDASQLCommand *Command) {
    ZOLT_DA_ASSERT(Command);
    ClearParams(&Command->GetParams());
}

void ZOLTDataAbstractLib::ClearParams(TDAParamCollection *Params) {
    ZOLT_DA_ASSERT(Params);
    for (int i = 0; i < Params->Count(); ++i)
        Params->Items(i)->Clear();
}

// Works through the names in order; when one is unknown, the parameters named before it have
// already been cleared.
void ZOLTDataAbstractLib::ClearParams(TDAParamCollection *Params, const QStringList &Names) {
    ZOLT_DA_ASSERT(Params);
    for (const QString &name : Names)
        Params->ParamByName(name)->Clear();
}

// A name the collection lacks is ignored, so one set of values can serve commands with different
// parameters. Text takes the route through SetStringParamOrClear, which means "" clears the
// parameter and long text is cut; other values are set unchanged.
void ZOLTDataAbstractLib::SetParamIfExists(TDAParamCollection *Params, const QString &ParamName,
                                           const Variant &Value) {
    ZOLT_DA_ASSERT(Params);
    TDAParam *param = Params->FindParam(ParamName);
    if (!param)
        return;
    if (VarIsStr(Value))
        SetStringParamOrClear(param, Value.AsString());
    else
        param->SetValue(Value);
}

// Text longer than a declared size is shortened without an error: with Size 3, "ABCDE" is stored
// as "ABC". A size of 0 means no limit.
void ZOLTDataAbstractLib::SetStringParamOrClear(TDAParam *Param, const QString &Value) {
    ZOLT_DA_ASSERT(Param);
    if (Value.isEmpty())
        Param->Clear();
    else if (Param->Size() > 0)
        Param->SetAsString(Value.left(Param->Size()));
    else
        Param->SetAsString(Value);
}

void ZOLTDataAbstractLib::LoadFromStream(const TDAField &Field, TStream *Stream) {
    ZOLT_DA_ASSERT(Field.Assigned());
    ZOLT_DA_ASSERT(Stream);
    Field.LoadFromStream(*Stream);
}

void ZOLTDataAbstractLib::LoadFromStream(TDAParam *Param, TStream *Stream) {
    ZOLT_DA_ASSERT(Param);
    ZOLT_DA_ASSERT(Stream);
    const QByteArray bytes = Stream->ReadBytes();
    switch (Param->DataType()) {
    case TFieldType::ftBlob:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
    // A parameter whose type is not yet known receives the raw bytes, since decoding them as UTF-8
    // could alter binary data. Memo types are not listed and so are read as text.
    case TFieldType::ftUnknown:
        Param->SetAsBlob(bytes);
        break;
    default:
        Param->SetAsString(QString::fromUtf8(bytes));
        break;
    }
}

// -- datasets and tables
// ---------------------------------------------------------------------------

bool ZOLTDataAbstractLib::IsInEditMode(TDADataTable *Table) {
    ZOLT_DA_ASSERT(Table);
    return Table->Editing();
}

void ZOLTDataAbstractLib::EditMode(TDADataTable *Table) {
    ZOLT_DA_ASSERT(Table);
    if (!Table->Editing())
        Table->Edit();
}

void ZOLTDataAbstractLib::PostAndApplyUpdates(TDADataTable *Table) {
    ZOLT_DA_ASSERT(Table);
    // A row still being edited is posted first, so that its change is among those applied.
    if (Table->Editing())
        Table->Post();
    Table->ApplyUpdates(false);
}

void ZOLTDataAbstractLib::DeleteAll(TDADataTable *Table) {
    ZOLT_DA_ASSERT(Table);
    Table->First();
    // There is no Next in the loop: deleting makes the following row current, and stepping on as
    // well would skip every second row.
    while (!Table->Eof())
        Table->Delete();
}

void ZOLTDataAbstractLib::DatasetToDataTable(IDADataset *DS, TDAMemDataTable *Tbl) {
    DatasetToDataTableWithWorkstream(DS, Tbl, nullptr);
}

// Copies by writing the dataset to a stream and reading it back with the table's own streamer. A
// caller's WorkStream loses its former content and holds the written rows afterwards, so one
// stream can be reused over several copies; with null a temporary one is made and freed on every
// path.
void ZOLTDataAbstractLib::DatasetToDataTableWithWorkstream(IDADataset *DS, TDAMemDataTable *Tbl,
                                                           TMemoryStream *WorkStream) {
    ZOLT_DA_ASSERT(DS);
    ZOLT_DA_ASSERT(Tbl);
    CheckTable(!Tbl->LogicalName().trimmed().isEmpty(), "Table.LogicalName cannot be blank");
    CheckTable(Tbl->LocalDataStreamer() != nullptr, "Tbl.LocalDataStreamer cannot be nil");
    std::unique_ptr<TMemoryStream> own;
    TMemoryStream *stream = WorkStream;
    if (!stream) {
        own = std::make_unique<TMemoryStream>();
        stream = own.get();
    }
    stream->Clear();
    TDADataStreamer &streamer = *Tbl->LocalDataStreamer();
    // Under the table's logical name, which the reading below looks for.
    WriteDatasetRows(*DS, *stream, streamer, Tbl->LogicalName());
    // Writing leaves the position at the end, so reading has to start over from the beginning.
    stream->SetPosition(0);
    streamer.Initialize(*stream, TDAAdapterInitialization::aiRead);
    try {
        streamer.ReadDataset(Tbl->LogicalName(), *Tbl);
    } catch (...) {
        streamer.Finalize();
        throw;
    }
    streamer.Finalize();
}

// Unlike the table copy, this neither clears nor rewinds the stream itself; the caller positions
// it before the call and again before reading.
void ZOLTDataAbstractLib::WriteDataset(IDADataset *DS, TStream *Stream, TDADataStreamer *Streamer) {
    ZOLT_DA_ASSERT(DS);
    ZOLT_DA_ASSERT(Stream);
    ZOLT_DA_ASSERT(Streamer);
    WriteDatasetRows(*DS, *Stream, *Streamer, QString());
}

void ZOLTDataAbstractLib::ProcessDelta(TDABusinessProcessor *BP, TDADataTable *DataTable,
                                       TDADelta *Delta, IDAConnection *Connection,
                                       TDAChangeTypes ChangeTypes) {
    ZOLT_DA_ASSERT(BP);
    ZOLT_DA_ASSERT(DataTable);
    ZOLT_DA_ASSERT(Delta);
    ZOLT_DA_ASSERT(Connection);
    BP->ProcessDelta(*Connection, *Delta, ChangeTypes);
}

// -- change deltas
// -----------------------------------------------------------------------------------

Variant ZOLTDataAbstractLib::GetOldOrNewValue(const TDADeltaChange *Change,
                                              const QString &FieldName) {
    ZOLT_DA_ASSERT(Change);
    return Change->ChangeType() == TDAChangeType::ctDelete ? Change->OldValueByName(FieldName)
                                                           : Change->NewValueByName(FieldName);
}

// Null comes out as empty text, the same as a stored empty string; GetOldOrNewValueIsNull tells
// the two apart.
QString ZOLTDataAbstractLib::GetOldOrNewValueAsString(const TDADeltaChange *Change,
                                                      const QString &FieldName) {
    return VarToStr(GetOldOrNewValue(Change, FieldName));
}

bool ZOLTDataAbstractLib::GetOldOrNewValueIsNull(const TDADeltaChange *Change,
                                                 const QString &FieldName) {
    return VarIsClear(GetOldOrNewValue(Change, FieldName));
}
