/*
 * Serves table data to logged-in clients and applies the changes they send back, over the server's
 * SQLite database. A declared schema of tables, fields, keys and rules steers both directions:
 * reading builds a SELECT per requested table and steps it through the raw SQLite handle into a
 * stream writer, while writing runs each change of a delta through QSqlQuery. The helpers at the
 * top convert between request values, stored values and stream values, guided by the declared type
 * and by the column map's kind. Changes of one request share one transaction, and the deltas go
 * back carrying a status for each change. A schema is checked before its service is registered.
 */
#include "DADataTableService.h"
#include "LocalSql.h"

#include "LocalDatabase.h"
#include "LocalServer.h"
#include "SqlDialect.h"

#include "DA/DADataStreamer.h"
#include "DA/DAWhereSQL.h"
#include "DB/DB.h"
#include "DB/DBFilter.h"
#include "RO/Exceptions.h"
#include "RO/Message.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cmath>

// Raised by ReadTable when the client's dynamic where clause does not compile, carrying the
// compiler's message.
KV_DEFINE_EXCEPTION(EDAInvalidCriteria)
namespace {

// A secret the user left empty: the stored one stays.
bool IsBlankSecret(const Variant &value) {
    // Blanks are not trimmed here, so a secret of spaces counts as a value, unlike in
    // TDARuleRow::IsBlank.
    return VarIsClear(value) || VarToStr(value).isEmpty();
}

// Names of tables and fields match without regard to case throughout; the schema check relies on
// this too, so "Orders" and "ORDERS" clash.
bool SameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Accepts ASCII letters, digits and underscores, not starting with a digit: "Orders2" passes,
// "2Orders" and "Order Items" do not. SourceIsTable uses the same test to tell a table name from a
// SELECT, whose spaces make it fail.
bool IsIdentifier(const QString &text) {
    // Static, so the pattern is built once and not for each name.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(text).hasMatch();
}

// Doubles embedded quotes as SQL requires, so a"b becomes "a""b". The copy is needed because
// replace changes the string it is called on.
QString Quote(const QString &identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// A value as SQLite stores it (see the header).
QVariant SQLValue(const Variant &v) {
    // A cleared value becomes an invalid QVariant, which both ways of binding here pass on as SQL
    // NULL.
    if (VarIsClear(v))
        return QVariant();
    switch (v.VarType()) {
    case varBoolean:
        // SQLite has no boolean storage class, so true and false are kept as 1 and 0; AddColumn
        // reads any nonzero integer back as true.
        return QVariant(qlonglong(v.AsBoolean() ? 1 : 0));
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
        return QVariant(qlonglong(v.AsInt64()));
    case varSingle:
    case varDouble:
        return QVariant(v.AsDouble());
    case varCurrency:
        // Without a column kind an amount goes out as decimal text, which keeps its digits exact
        // where a double might not. Money columns never get here: KindValue handles them first.
        return QVariant(v.AsCurrency().ToString());
    case varDate:
        // Dates are stored as day numbers with the time as the fraction, so 1.5 is noon of day 1.
        return QVariant(v.AsDateTime().Value());
    default:
        // A variant array is taken as raw bytes and bound as a blob; whatever is left goes as
        // text.
        if (VarIsArray(v))
            return QVariant(v.AsByteArray());
        return QVariant(v.AsString());
    }
}

// A value for a column of the kind: money columns hold ten-thousandths and date columns day
// numbers, whatever the value's type, as the SQL executor reads and writes them.
QVariant KindValue(TLocalColumnKind kind, const Variant &v, const QString &name) {
    // Null stays null for every kind, before a conversion could turn it into a zero amount or day
    // 0.
    if (VarIsClear(v))
        return QVariant();
    switch (kind) {
    case TLocalColumnKind::Money:
        // The amount 12.5 is bound as the integer 125000. Binding 12.5 itself would be read back
        // by AddMoneyColumn as about thirteen ten-thousandths.
        return QVariant(
            qlonglong(DAFieldValue(TDADataType::datCurrency, v, name).AsCurrency().Raw()));
    case TLocalColumnKind::Date:
        return QVariant(DAFieldValue(TDADataType::datDateTime, v, name).AsDateTime().Value());
    case TLocalColumnKind::Other:
        break;
    }
    return SQLValue(v);
}

// A request value or delta value converted to the declared field's stored form first, then to
// the column's.
QVariant SQLValue(const TDAServerField &field, TLocalColumnKind kind, const Variant &v) {
    // Converting to the declared type first makes the value take that type's form before the
    // column's form is chosen, so a value sent as text and one sent as a number end up stored
    // alike.
    const Variant stored = DAFieldValue(field.DataType, v, field.Name);
    if (VarIsClear(stored))
        return QVariant();
    // The column's kind wins over the declared type: a field declared as a float over a money
    // column is still written in ten-thousandths.
    if (kind != TLocalColumnKind::Other)
        return KindValue(kind, stored, field.Name);
    switch (field.DataType) {
    case TDADataType::datGuid:
        // GUIDs are kept as text, which is the form AddSQLValue parses when it reads them back.
        return QVariant(stored.AsGUID().ToString());
    case TDADataType::datBlob:
        return QVariant(stored.AsByteArray());
    default:
        return SQLValue(stored);
    }
}

// Names the field, the stored value and the expected type. Being noreturn, it lets callers go on
// using the converted value after the check without an else branch.
[[noreturn]] void RaiseBadColumn(const TDAServerField &field, const QVariant &value) {
    throw EROException(QStringLiteral("Column %1 holds '%2', which is not a %3 value")
                           .arg(field.Name, value.toString(), DADataTypeName(field.DataType)));
}

// A stored value into the row being written, in the form of the field's type.
void AddSQLValue(TDAStreamWriter &writer, const TDAServerField &field, const QVariant &value) {
    if (value.isNull()) {
        writer.AddNull();
        return;
    }
    const int type = value.typeId();
    bool ok = true;
    switch (field.DataType) {
    case TDADataType::datString:
    case TDADataType::datMemo:
    case TDADataType::datWideString:
    case TDADataType::datWideMemo:
    case TDADataType::datXml:
        writer.AddText(value.toString());
        return;
    case TDADataType::datAutoInc:
    case TDADataType::datInteger:
    case TDADataType::datByte:
    case TDADataType::datShortInt:
    case TDADataType::datWord:
    case TDADataType::datSmallInt: {
        const qlonglong i = value.toLongLong(&ok);
        // The stream carries these types in 32 bits, so a stored 2147483648 is reported as a bad
        // value instead of being cut to a negative number.
        if (!ok || i < INT32_MIN || i > INT32_MAX)
            RaiseBadColumn(field, value);
        writer.AddInt32(qint32(i));
        return;
    }
    case TDADataType::datLargeInt:
    case TDADataType::datLargeAutoInc:
    case TDADataType::datCardinal:
    case TDADataType::datLargeUInt: {
        const qlonglong i = value.toLongLong(&ok);
        if (!ok)
            RaiseBadColumn(field, value);
        writer.AddInt64(i);
        return;
    }
    case TDADataType::datFloat:
    case TDADataType::datSingleFloat: {
        const double d = value.toDouble(&ok);
        if (!ok)
            RaiseBadColumn(field, value);
        writer.AddDouble(d);
        return;
    }
    case TDADataType::datCurrency: {
        // An integer here counts whole units, so 5 means 5.0000. That differs from AddMoneyColumn,
        // where a stored 5 is 0.0005; columns the map calls money are taken there first and reach
        // this function only as decimal text for fields of other types.
        Currency c;
        if (type == QMetaType::LongLong || type == QMetaType::Int)
            c = Currency::FromInt64(value.toLongLong());
        else if (type == QMetaType::Double)
            c = Currency::FromDouble(value.toDouble());
        else if (!Currency::TryFromString(value.toString().trimmed(), c))
            RaiseBadColumn(field, value);
        writer.AddCurrency(c);
        return;
    }
    case TDADataType::datDateTime: {
        // Text dates are parsed in the form filters use; a numeric value is taken as a day number
        // below.
        if (type == QMetaType::QString) {
            TDateTime d;
            if (!TryParseFilterDate(value.toString().trimmed(), d))
                RaiseBadColumn(field, value);
            writer.AddDateTime(d);
            return;
        }
        const double d = value.toDouble(&ok);
        if (!ok)
            RaiseBadColumn(field, value);
        writer.AddDateTime(TDateTime(d));
        return;
    }
    case TDADataType::datBoolean: {
        const qlonglong i = value.toLongLong(&ok);
        if (!ok)
            RaiseBadColumn(field, value);
        writer.AddBoolean(i != 0);
        return;
    }
    case TDADataType::datBlob:
        writer.AddBytes(value.toByteArray());
        return;
    case TDADataType::datGuid: {
        TGUID g;
        if (!TGUID::TryFromString(value.toString().trimmed(), g))
            RaiseBadColumn(field, value);
        writer.AddGuid(g);
        return;
    }
    default:
        throw EROException(QStringLiteral("Field %1 has the unsupported type %2")
                               .arg(field.Name, DADataTypeName(field.DataType)));
    }
}

// The connection's own SQLite handle: reading a table's rows straight from it, UTF-8 into the
// stream, costs a fraction of what going through QVariants and UTF-16 does.
sqlite3 *SQLiteHandle(const QSqlDatabase &db) {
    // Qt hands out the native handle as a QVariant holding an sqlite3*, so the type name is
    // compared before the cast; another driver would hold a different pointer type. The handle
    // still belongs to Qt's connection and must not be closed here. The sqlite3 calls of this
    // program and Qt's driver have to use the same SQLite library.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw EROException(QStringLiteral("The server's database is not SQLite"));
    sqlite3 *result = *static_cast<sqlite3 *const *>(handle.constData());
    if (!result)
        throw EROException(QStringLiteral("The server's database is not open"));
    return result;
}

// One prepared statement, finalized on every path.
class TStatement {
public:
    TStatement(sqlite3 *db, const QString &sql)
        : FDatabase(db) {
        const QByteArray text = sql.toUtf8();
        // On failure SQLite leaves the statement pointer null, so throwing from the constructor
        // leaks nothing although the destructor will not run.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &FStatement, nullptr) !=
            SQLITE_OK)
            throw Exception(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // A copy would finalize the same statement twice.
    TStatement(const TStatement &) = delete;
    TStatement &operator=(const TStatement &) = delete;
    ~TStatement() { sqlite3_finalize(FStatement); }

    // Values go to the ? markers by position, and SQLite counts these from 1, so values[0] belongs
    // to marker 1. The list must therefore follow the order in which the markers appear in the SQL
    // text.
    void Bind(const QVariantList &values) {
        for (int i = 0; i < int(values.size()); ++i) {
            const QVariant &v = values[i];
            const int at = i + 1;
            int rc = SQLITE_OK;
            if (v.isNull())
                rc = sqlite3_bind_null(FStatement, at);
            else if (v.typeId() == QMetaType::Double)
                rc = sqlite3_bind_double(FStatement, at, v.toDouble());
            else if (v.typeId() == QMetaType::QByteArray) {
                // The byte array lives only to the end of this branch, so SQLITE_TRANSIENT is
                // needed to make SQLite take its own copy before the call returns. The text branch
                // below depends on the same flag.
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(FStatement, at, b.constData(), sqlite3_uint64(b.size()),
                                         SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::QString) {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(FStatement, at, t.constData(), sqlite3_uint64(t.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            } else
                rc = sqlite3_bind_int64(FStatement, at, v.toLongLong());
            if (rc != SQLITE_OK)
                throw Exception(QString::fromUtf8(sqlite3_errmsg(FDatabase)));
        }
    }
    // False after the last row.
    bool Step() {
        const int rc = sqlite3_step(FStatement);
        if (rc == SQLITE_ROW)
            return true;
        // Anything but a row or the end is an error, such as a busy database or a failing
        // expression; it must throw, or a broken read would look like a short table.
        if (rc != SQLITE_DONE)
            throw Exception(QString::fromUtf8(sqlite3_errmsg(FDatabase)));
        return false;
    }
    sqlite3_stmt *Handle() const { return FStatement; }

private:
    sqlite3 *FDatabase;
    sqlite3_stmt *FStatement = nullptr;
};

// A column as QVariant, for storage the fast path below does not take.
QVariant ColumnVariant(sqlite3_stmt *st, int i) {
    // The storage class is a property of the single value, not of the column, so it is asked anew
    // for each row.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        // The byte count is passed along because blobs may contain zero bytes.
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                              sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

// An amount in a money column as the SQL executor reads it: ten-thousandths, a REAL rounded to
// them, or the decimal text of an older writer.
void AddMoneyColumn(TDAStreamWriter &writer, const TDAServerField &field, sqlite3_stmt *st, int i) {
    Currency c;
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        c = Currency::FromRaw(sqlite3_column_int64(st, i));
        break;
    case SQLITE_FLOAT: {
        const double raw = sqlite3_column_double(st, i);
        // Raw amounts are 64-bit integers reaching about 9.223e18. Refusing NaN, infinity and
        // anything from 9.2e18 up keeps llround within that range, outside of which its result is
        // undefined.
        if (!std::isfinite(raw) || std::fabs(raw) >= 9.2e18)
            RaiseBadColumn(field, QVariant(raw));
        c = Currency::FromRaw(std::llround(raw));
        break;
    }
    default: {
        const QVariant text = ColumnVariant(st, i);
        if (!Currency::TryFromString(text.toString().trimmed(), c))
            RaiseBadColumn(field, text);
    }
    }
    // A field declared with another type over a money column gets the amount in units as decimal
    // text, which AddSQLValue then converts to the declared type.
    if (field.DataType == TDADataType::datCurrency)
        writer.AddCurrency(c);
    else
        AddSQLValue(writer, field, QVariant(c.ToString()));
}

// A column into the row being written: the storage classes the types are kept in go straight,
// anything else through AddSQLValue.
void AddColumn(TDAStreamWriter &writer, const TDAServerField &field, TLocalColumnKind kind,
               sqlite3_stmt *st, int i) {
    const int storage = sqlite3_column_type(st, i);
    // Tested before the kind and the type, so that a NULL amount or date is sent as null and never
    // reaches a conversion.
    if (storage == SQLITE_NULL) {
        writer.AddNull();
        return;
    }
    if (kind == TLocalColumnKind::Money) {
        AddMoneyColumn(writer, field, st, i);
        return;
    }
    switch (field.DataType) {
    case TDADataType::datString:
    case TDADataType::datMemo:
    case TDADataType::datWideString:
    case TDADataType::datWideMemo:
    case TDADataType::datXml:
        if (storage == SQLITE_TEXT) {
            // The text pointer is fetched before the byte count: sqlite3_column_text may convert
            // the value, and the count then belongs to the UTF-8 form. The pointer is good only
            // until the next step or conversion, so it is used at once.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            writer.AddTextUtf8(text, sqlite3_column_bytes(st, i));
            return;
        }
        break;
    case TDADataType::datAutoInc:
    case TDADataType::datInteger:
    case TDADataType::datByte:
    case TDADataType::datShortInt:
    case TDADataType::datWord:
    case TDADataType::datSmallInt:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, i);
            // An integer out of range is not handled here but drops to AddSQLValue, which raises
            // the error naming the field.
            if (v >= INT32_MIN && v <= INT32_MAX) {
                writer.AddInt32(qint32(v));
                return;
            }
        }
        break;
    case TDADataType::datLargeInt:
    case TDADataType::datLargeAutoInc:
    case TDADataType::datCardinal:
    case TDADataType::datLargeUInt:
        if (storage == SQLITE_INTEGER) {
            writer.AddInt64(sqlite3_column_int64(st, i));
            return;
        }
        break;
    case TDADataType::datFloat:
    case TDADataType::datSingleFloat:
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            writer.AddDouble(sqlite3_column_double(st, i));
            return;
        }
        break;
    case TDADataType::datDateTime:
        // Whole days may be stored as INTEGER; SQLite hands either class out as a double day
        // number.
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            writer.AddDateTime(TDateTime(sqlite3_column_double(st, i)));
            return;
        }
        break;
    case TDADataType::datBoolean:
        if (storage == SQLITE_INTEGER) {
            writer.AddBoolean(sqlite3_column_int64(st, i) != 0);
            return;
        }
        break;
    case TDADataType::datBlob:
        if (storage == SQLITE_BLOB) {
            writer.AddBytes(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)),
                                       sqlite3_column_bytes(st, i)));
            return;
        }
        break;
    default:
        break;
    }
    // Reached by mixed storage, such as a number in a text column or a date kept as text, and by
    // types without a fast case, such as currency outside money columns and GUIDs.
    AddSQLValue(writer, field, ColumnVariant(st, i));
}

// What the column map makes of a result column; Other for a computed one.
TLocalColumnKind OriginKind(const TLocalSchema &schema, sqlite3_stmt *st, int i) {
    // SQLite traces a result column back through aliases and subqueries to the table and column it
    // was read from, and returns null for an expression such as a sum. ReadTable then tries the
    // kinds the SQL translation gave by result name.
    const char *table = sqlite3_column_table_name(st, i);
    const char *column = sqlite3_column_origin_name(st, i);
    if (!table || !column)
        return TLocalColumnKind::Other;
    return schema.Kind(QString::fromUtf8(table), QString::fromUtf8(column));
}

QString SQLErrorText(const QSqlQuery &query) {
    const QSqlError e = query.lastError();
    // The database's own message is preferred, since it names the constraint or column; the
    // general text serves when the driver gives none.
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// Rolls back unless committed, so no exception leaves half a delta in the database.
bool Supported(TDADataType type) {
    // The conversion throws for a type it has no counterpart for, so trying it answers the
    // question without a second list of types to keep in step.
    try {
        DADataTypeToFieldType(type);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

bool IsAutoInc(const TDAServerField &f) {
    return f.DataType == TDADataType::datAutoInc || f.DataType == TDADataType::datLargeAutoInc;
}

// Binds by position, like TStatement::Bind, so values must follow the order of the ? markers.
// Preparing drops the bindings of the statement before, which lets ApplyDelta reuse one query for
// all changes.
void Exec(QSqlQuery &query, const QString &sql, const QVariantList &values) {
    if (!query.prepare(sql))
        throw Exception(SQLErrorText(query));
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw Exception(SQLErrorText(query));
}

} // namespace

// -- declarations -----------------------------------------------------------------------------

TDARuleRow::TDARuleRow(const TDAServerTable &table, const TDADeltaChange &change,
                       QSqlDatabase &database, const TROServerSession *session)
    : FTable(table)
    , FChange(change)
    , FDatabase(database)
    , FSession(session) {}

TDAChangeType TDARuleRow::ChangeType() const {
    return FChange.ChangeType();
}

// Lets a rule tell a field the client did not send from one sent as null; Value returns Null for
// both.
bool TDARuleRow::HasField(const QString &fieldName) const {
    return FChange.Delta() && FChange.Delta()->FieldIndex(fieldName) >= 0;
}

Variant TDARuleRow::Value(const QString &fieldName) const {
    const int i = FChange.Delta() ? FChange.Delta()->FieldIndex(fieldName) : -1;
    if (i < 0)
        return Null;
    // A deleted row has no new state, so rules that look at a deletion see the values it had. For
    // inserts and updates the new values count.
    return FChange.ChangeType() == TDAChangeType::ctDelete ? FChange.OldValues()[size_t(i)]
                                                           : FChange.NewValues()[size_t(i)];
}

Variant TDARuleRow::OldValue(const QString &fieldName) const {
    const int i = FChange.Delta() ? FChange.Delta()->FieldIndex(fieldName) : -1;
    // An inserted row has no earlier state, so Null is returned whatever the delta carries.
    if (i < 0 || FChange.ChangeType() == TDAChangeType::ctInsert)
        return Null;
    return FChange.OldValues()[size_t(i)];
}

bool TDARuleRow::IsBlank(const QString &fieldName) const {
    const Variant v = Value(fieldName);
    if (VarIsClear(v))
        return true;
    // Only text can be blank without being null: "  " is blank, while 0 and false count as filled
    // in.
    const TVarType type = v.VarType();
    return (type == varUString || type == varString || type == varOleStr) &&
           v.AsString().trimmed().isEmpty();
}

void TDARuleRow::AddIssue(const QString &fieldName, const QString &message) {
    // One line each: a line break in the text would start a line of its own.
    QString text = message;
    // Each issue becomes one line of the form field=message, and ApplyDelta joins them with line
    // breaks into the change's message.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    FIssues << fieldName + QLatin1Char('=') + text;
}

// Returns a pointer into Fields, or null when the name is not declared. It holds only while the
// vector is left unchanged, and the first of several equal names wins, which Check uses to find
// duplicates.
const TDAServerField *TDAServerTable::FindField(const QString &name) const {
    for (const TDAServerField &f : Fields)
        if (SameName(f.Name, name))
            return &f;
    return nullptr;
}

bool TDAServerTable::SourceIsTable() const {
    // A source such as Orders is read directly, with its columns quoted and renamed; anything else
    // is treated as a SELECT and wrapped as a subquery.
    return IsIdentifier(Source);
}

QString TDAServerTable::WriteTable() const {
    // A declared update table goes first, so a table read through a SELECT can still be written.
    // An empty result means the table is read-only, and UpdateData refuses its deltas.
    if (!UpdateTable.isEmpty())
        return UpdateTable;
    return SourceIsTable() ? Source : QString();
}

const TDAServerTable *TDAServiceSchema::FindTable(const QString &name) const {
    for (const TDAServerTable &t : Tables)
        if (SameName(t.Name, name))
            return &t;
    return nullptr;
}

// Stops at the first problem, because fail throws. ReadTable and ApplyDelta build SQL from these
// names and look up key fields without testing again, so they depend on a schema that passed here.
void TDAServiceSchema::Check() const {
    auto fail = [this](const QString &what) {
        throw Exception(QStringLiteral("Data service %1: %2").arg(ServiceName, what));
    };
    if (!IsIdentifier(ServiceName))
        fail(QStringLiteral("the service name is not an identifier"));
    for (const TDAServerTable &t : Tables) {
        // The lookup returns the first entry matching without regard to case. If that is not this
        // very object, an earlier one has the same name: the second of "Orders" and "ORDERS" fails
        // here.
        if (t.Name.isEmpty() || FindTable(t.Name) != &t)
            fail(QStringLiteral("table '%1' is unnamed or declared twice").arg(t.Name));
        if (t.Source.trimmed().isEmpty() || t.Fields.empty())
            fail(QStringLiteral("table %1 has no source or no fields").arg(t.Name));
        if (!t.UpdateTable.isEmpty() && !IsIdentifier(t.UpdateTable))
            fail(QStringLiteral("the update table of %1 is not a table name").arg(t.Name));
        for (const TDAServerField &f : t.Fields) {
            if (f.Name.isEmpty() || t.FindField(f.Name) != &f)
                fail(QStringLiteral("field '%1' of %2 is unnamed or declared twice")
                         .arg(f.Name, t.Name));
            // Column names must be plain identifiers even when the source is a SELECT, since
            // writing uses them against the update table.
            if (!IsIdentifier(f.ColumnName()))
                fail(
                    QStringLiteral("the column of %1.%2 is not a column name").arg(t.Name, f.Name));
            if (!Supported(f.DataType))
                fail(QStringLiteral("field %1.%2 has an unsupported type").arg(t.Name, f.Name));
        }
        for (const QString &key : t.KeyFields)
            if (!t.FindField(key))
                fail(QStringLiteral("key field %1 of %2 is not declared").arg(key, t.Name));
    }
}

// -- the service ------------------------------------------------------------------------------

TDADataTableService::TDADataTableService(TLocalDatabase &database,
                                         std::shared_ptr<const TDAServiceSchema> schema,
                                         TROServerSession &session)
    : FDatabase(database)
    , FSchema(std::move(schema))
    , FSession(session) {}

TDADataTableService::~TDADataTableService() = default;

// An empty session ID marks a client that has not logged in. GetData and UpdateData call this
// before they look at their arguments.
void TDADataTableService::CheckSession() const {
    if (FSession.SessionID.IsEmpty())
        throw EROException(QStringLiteral("Not logged in: a session is required"));
}

// The reference points into the shared schema, which this service keeps alive, so it holds for the
// whole request.
const TDAServerTable &TDADataTableService::Table(const QString &name) const {
    const TDAServerTable *t = FSchema->FindTable(name);
    if (!t)
        throw EROException(
            QStringLiteral("Unknown table '%1' of service %2").arg(name, FSchema->ServiceName));
    return *t;
}

// Adds one dataset to the writer. The statement is first prepared without conditions to learn
// where each column comes from, because the kinds found there shape the where clause; the
// conditions and the limit are then appended and the text prepared again. Bound values are
// collected in marker order: parameters of the declared SELECT, key values, where clause, limit.
void TDADataTableService::ReadTable(TDAStreamWriter &writer, const TDAServerTable &table,
                                    const TableRequestInfo *info) const {
    // Only this version of the request info is asked for a where clause; for others the pointer is
    // null and the clause is skipped further down.
    const auto *v5 = ROAssignSource<TableRequestInfoV5>(info);
    if (info && !info->UserFilter().trimmed().isEmpty())
        throw EROException(QStringLiteral("Table %1: a text filter is not accepted; send the "
                                          "criteria as a dynamic where clause")
                               .arg(table.Name));
    QVariantMap parameters;
    // Two views of the same parameters: stored forms under the names as sent, for the where clause
    // compiler, and the raw values under upper-case names, for keys and SELECT parameters, which
    // are converted later once the column's kind is known. When a name is repeated, the last value
    // stays.
    QHash<QString, Variant> byName;
    if (info) {
        DataParameterArray *params = info->GetParameters();
        for (int i = 0; i < params->Count(); ++i) {
            DataParameter *p = params->GetItems(i);
            parameters.insert(p->Name(), SQLValue(p->Value()));
            byName.insert(p->Name().toUpper(), p->Value());
        }
    }

    const bool plain = table.SourceIsTable();
    const int n = int(table.Fields.size());
    QStringList columns;
    std::vector<TDAFieldInfo> infos;
    for (const TDAServerField &f : table.Fields) {
        // For a table the stored column is renamed to the field's name; a SELECT is expected to
        // deliver its columns under the field names already.
        columns << (plain ? Quote(f.ColumnName()) + QStringLiteral(" AS ") + Quote(f.Name)
                          : Quote(f.Name));
        TDAFieldInfo fi;
        fi.Name = f.Name;
        fi.DataType = f.DataType;
        fi.Size = f.Size;
        fi.Required = f.Required;
        // A field marked ClientFills is announced as writable, so the client may set it, while
        // ApplyDelta still leaves it out of INSERT and UPDATE because it is ReadOnly.
        fi.ReadOnly = f.ReadOnly && !f.ClientFills;
        fi.InPrimaryKey = table.KeyFields.contains(f.Name, Qt::CaseInsensitive);
        infos.push_back(fi);
    }

    QVariantList bind;
    QString from;
    TLegacyStatement source;
    // A plain source's request parameters named like key fields select the rows with that key
    // (an editor asks for its one record so); the others mean nothing to it.
    QStringList keyConditions;
    QVariantList keyBind;
    if (plain) {
        from = Quote(table.Source);
        for (const QString &key : table.KeyFields) {
            const auto it = byName.constFind(key.toUpper());
            const TDAServerField *f = table.FindField(key);
            // A key field without a parameter adds no condition, so with a key of two fields and
            // one of them given, all rows sharing that one value are returned.
            if (it == byName.constEnd() || !f)
                continue;
            // A comparison with NULL matches nothing in SQL, so the constant 0 stands for false
            // and yields no rows. Skipping the condition instead would return the whole table.
            if (VarIsClear(*it)) {
                keyConditions << QStringLiteral("0");
                continue;
            }
            keyConditions << Quote(f->ColumnName()) + QStringLiteral(" = ?");
            keyBind << SQLValue(*f, FDatabase.Schema().Kind(table.Source, f->ColumnName()), *it);
        }
    } else {
        // The declared SELECT runs translated; its parameters are bound from the request by
        // name, in the form of the columns they meet there; computed money and date columns are
        // known by their names.
        const std::vector<TLegacyStatement> statements =
            PrepareLegacySql(table.Source, FDatabase.Schema());
        // Only a source that translates to exactly one statement is used in translated form;
        // otherwise the text runs as declared, and the parameter and result kinds stay empty.
        if (statements.size() == 1)
            source = statements.front();
        TParams scratch;
        QStringList names;
        const QString sql =
            scratch.ParseSQL(statements.size() == 1 ? source.SQL : table.Source, false, &names);
        for (const QString &name : names) {
            const auto it = byName.constFind(name.toUpper());
            // A missing parameter is an error here, unlike for a plain table, because the SELECT
            // cannot be run as intended without it. Names in the request that the SELECT does not
            // use are ignored.
            if (it == byName.constEnd())
                throw EROException(
                    QStringLiteral("Table %1 needs the parameter %2").arg(table.Name, name));
            // One value is added per name in the order ParseSQL reports them. These must be first
            // in the list, as the subquery's markers precede those of the outer conditions.
            bind << KindValue(source.ParameterKinds.value(name.toUpper(), TLocalColumnKind::Other),
                              *it, name);
        }
        // The wrapping lets the outer query pick the declared fields and add conditions and a
        // limit without touching the inner SELECT.
        from = QStringLiteral("(%1) AS %2").arg(sql, Quote(table.Name));
    }
    const QString select =
        QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), from);

    try {
        sqlite3 *db = SQLiteHandle(FDatabase.Database());
        // The statement says which column each field comes from, also through a declared
        // SELECT, and so what the column map makes of it.
        auto statement = std::make_unique<TStatement>(db, select);
        std::vector<TLocalColumnKind> kinds;
        for (int i = 0; i < n; ++i) {
            TLocalColumnKind kind = OriginKind(FDatabase.Schema(), statement->Handle(), i);
            // The column's origin is the better source of the kind. Computed columns have none, so
            // the translation's result kinds are asked by field name, and Other remains if they do
            // not know it either.
            if (kind == TLocalColumnKind::Other)
                kind = source.ResultKinds.value(table.Fields[size_t(i)].Name.toUpper(), kind);
            kinds.push_back(kind);
        }

        QString sql = select;
        if (!keyConditions.isEmpty()) {
            sql += QStringLiteral(" WHERE ") + keyConditions.join(QStringLiteral(" AND "));
            bind << keyBind;
        }
        if (v5 && !v5->WhereClause().trimmed().isEmpty()) {
            TDAWhereTable where;
            where.Name = table.Name;
            where.Aliases = table.Aliases;
            for (int i = 0; i < n; ++i) {
                const TDAServerField &f = table.Fields[size_t(i)];
                QString column = plain ? Quote(f.ColumnName()) : Quote(f.Name);
                // In units, as the where clause binds amounts: both sides divide the same
                // ten-thousandths by 10000, so equal amounts compare equal.
                if (kinds[size_t(i)] == TLocalColumnKind::Money)
                    column = QStringLiteral("(%1 / 10000.0)").arg(column);
                where.Fields.append(TDAWhereField{f.Name, f.DataType, column});
            }
            TDAWhereSQL condition;
            try {
                condition = CompileWhereSQL(v5->WhereClause(), where, parameters);
            } catch (const EDAWhereError &e) {
                throw EDAInvalidCriteria(e.Message());
            }
            if (!condition.IsEmpty()) {
                // The parentheses keep an OR in the client's clause from widening the key
                // selection: "ID" = ? AND (a OR b) stays within the one record.
                sql += (keyConditions.isEmpty() ? QStringLiteral(" WHERE (%1)")
                                                : QStringLiteral(" AND (%1)"))
                           .arg(condition.SQL);
                bind << condition.Params;
            }
        }
        // A request info made fresh carries 0: no limit either.
        if (info && info->MaxRecords() > 0) {
            sql += QStringLiteral(" LIMIT ?");
            bind << QVariant(qlonglong(info->MaxRecords()));
        }
        // The first statement serves for reading too when nothing was appended; otherwise it is
        // replaced, and finalized once the new one has been prepared.
        if (sql != select)
            statement = std::make_unique<TStatement>(db, sql);

        statement->Bind(bind);
        writer.BeginDataset(table.Name, infos);
        // Checked as the rows come: an answer past what a message may carry is never made.
        const qint64 maxAnswer = TROMessageLimits().MaxMessageSize - 64 * 1024;
        while (statement->Step()) {
            writer.BeginRow();
            for (int i = 0; i < n; ++i)
                AddColumn(writer, table.Fields[size_t(i)], kinds[size_t(i)], statement->Handle(),
                          i);
            writer.EndRow();
            if (writer.Size() > maxAnswer)
                throw EROException(QStringLiteral("The answer would exceed the limit of %1 bytes: "
                                                  "ask for fewer rows of %2")
                                       .arg(maxAnswer)
                                       .arg(table.Name));
        }
        writer.EndDataset();
    } catch (const EROException &) {
        throw;
    } catch (const Exception &e) {
        throw EROException(QStringLiteral("Cannot read %1: %2").arg(table.Name, e.Message()));
    }
}

// Answers several tables in one stream, in the order asked. Any failure, such as an unknown name
// in the second position, discards the whole answer, since the stream is finished only after the
// last table. A null or empty name list gives a stream without datasets.
std::unique_ptr<TROBinaryMemoryStream>
TDADataTableService::GetData(StringArray *aTableNameArray,
                             TableRequestInfoArray *aTableRequestInfoArray) {
    CheckSession();
    try {
        TDAStreamWriter writer;
        const int count = aTableNameArray ? aTableNameArray->Count() : 0;
        for (int i = 0; i < count; ++i) {
            const TDAServerTable &table = Table(aTableNameArray->GetItems(i));
            // The two arrays run in parallel, but the second may be null or shorter. A table
            // without an entry is read without conditions or limit.
            const TableRequestInfo *info =
                aTableRequestInfoArray && i < aTableRequestInfoArray->Count()
                    ? aTableRequestInfoArray->GetItems(i)
                    : nullptr;
            ReadTable(writer, table, info);
        }
        return std::make_unique<TROBinaryMemoryStream>(writer.Finish());
    } catch (const EROException &) {
        throw;
    } catch (const Exception &e) {
        throw EROException(e.Message());
    }
}

// Returns true only if every change was written. A failing change is marked and the loop goes on,
// so the client learns of all the failures it can in one answer; undoing the others is left to the
// caller's transaction. It needs the checks UpdateData makes beforehand: declared fields, a write
// table and key fields present in the delta.
bool TDADataTableService::ApplyDelta(const TDAServerTable &table, TDADelta &delta,
                                     std::vector<TAutoNumber> &autoNumbers) const {
    // The delta's fields as declared; keys by position.
    std::vector<const TDAServerField *> fields;
    for (const TDAFieldInfo &f : delta.Fields())
        fields.push_back(table.FindField(f.Name));
    std::vector<int> keys;
    // Positions are in the order of KeyFields, so keys[k] belongs to KeyFields[k] wherever that
    // key lies in the delta.
    for (const QString &key : table.KeyFields)
        keys.push_back(delta.FieldIndex(key));
    const TDAServerField *autoInc = nullptr;
    int autoIncIndex = -1;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] && IsAutoInc(*fields[i])) {
            autoInc = fields[i];
            autoIncIndex = int(i);
        }
    const QString target = Quote(table.WriteTable());
    const TLocalSchema &map = FDatabase.Schema();
    // Asks the column map about the table written to, which may differ from the one read from.
    auto kind = [&](const TDAServerField &f) {
        return map.Kind(table.WriteTable(), f.ColumnName());
    };

    // Builds "A" = ? AND "B" = ? and appends the matching values to bind. It must be called after
    // the SET values of an UPDATE have been added, since its markers come after theirs.
    auto keyCondition = [&](const TDADeltaChange &c, QVariantList &bind) {
        QStringList parts;
        for (size_t k = 0; k < keys.size(); ++k) {
            const TDAServerField *f = table.FindField(table.KeyFields[int(k)]);
            // The old value identifies the row even when the change gives the key a new one: for a
            // key going from 5 to 7, the condition looks for 5.
            const Variant value = c.OldValues()[size_t(keys[k])];
            // A null key could match no row by comparison, so it is reported as its own error and
            // not as a missing record.
            if (VarIsClear(value))
                throw Exception(
                    QStringLiteral("The change has no value for the key %1").arg(f->Name));
            parts << Quote(f->ColumnName()) + QStringLiteral(" = ?");
            bind << SQLValue(*f, kind(*f), value);
        }
        return parts.join(QStringLiteral(" AND "));
    };

    // Required fields and the table's rules, before anything of the change is written.
    QSqlDatabase db = FDatabase.Database();
    // Gathers the issues of one change from both the required fields and the rules, then marks the
    // change as failed if there are any. Rules run for deletions too, and they run even if a
    // required field is already missing, so all complaints arrive together. They get the
    // connection being written on, so their queries can see changes applied earlier in the same
    // request.
    auto valid = [&](TDADeltaChange &c) {
        TDARuleRow row(table, c, db, &FSession);
        if (c.ChangeType() != TDAChangeType::ctDelete)
            for (size_t f = 0; f < fields.size(); ++f) {
                const TDAServerField *field = fields[f];
                // The server leaves these fields out of its INSERT, so the client cannot be asked
                // to fill them.
                if (!field || !field->Required || field->ReadOnly || IsAutoInc(*field))
                    continue;
                // An update complains only of a field it changes.
                if (c.ChangeType() == TDAChangeType::ctUpdate &&
                    VarIsClear(c.OldValues()[f]) == VarIsClear(c.NewValues()[f]) &&
                    (VarIsClear(c.OldValues()[f]) ||
                     VarCompareValue(c.OldValues()[f], c.NewValues()[f]) ==
                         TVariantRelationship::vrEqual))
                    continue;
                if (row.IsBlank(field->Name))
                    row.AddIssue(field->Name,
                                 field->Caption.isEmpty()
                                     ? QStringLiteral("Field %1 is required").arg(field->Name)
                                     : QStringLiteral("%1 is required").arg(field->Caption));
            }
        for (const TDATableRule &rule : table.Rules)
            rule(row);
        if (row.Issues().isEmpty())
            return true;
        c.SetStatus(TDAChangeStatus::csFailed);
        // The first line is a marker, and each line after it is one issue, for instance Name=Field
        // Name is required.
        c.SetMessage(QStringLiteral("EZOLTDataValidationFailed\r\n") +
                     row.Issues().join(QStringLiteral("\r\n")));
        return false;
    };

    bool allApplied = true;
    QSqlQuery query(db);
    for (int i = 0; i < delta.Count(); ++i) {
        TDADeltaChange &c = delta.Changes(i);
        try {
            if (!valid(c)) {
                allApplied = false;
                continue;
            }
            QVariantList bind;
            switch (c.ChangeType()) {
            case TDAChangeType::ctInsert: {
                QStringList columns, marks;
                for (size_t f = 0; f < fields.size(); ++f) {
                    const TDAServerField *field = fields[f];
                    // Fields filled by the database or reserved to the server are left out of the
                    // statement, so the database supplies their defaults or numbers.
                    if (!field || field->ReadOnly || IsAutoInc(*field))
                        continue;
                    const Variant &value = c.NewValues()[f];
                    // An empty secret is omitted rather than sealed, so the new row gets the
                    // column's default instead of a sealed empty text.
                    if (field->Seal && IsBlankSecret(value))
                        continue;
                    columns << Quote(field->ColumnName());
                    marks << QStringLiteral("?");
                    bind << (field->Seal ? QVariant(field->Seal(VarToStr(value)))
                                         : SQLValue(*field, kind(*field), value));
                }
                // An INSERT with an empty column list is not valid SQLite, so a change without any
                // writable field uses the DEFAULT VALUES form.
                const QString sql =
                    columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target)
                                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(target, columns.join(QStringLiteral(", ")),
                                                 marks.join(QStringLiteral(", ")));
                Exec(query, sql, bind);
                // The number is only noted here. It is put into the change after the commit,
                // because a later failure would take the row away again. The stored pointer refers
                // to the change inside the delta, which must outlive the list.
                if (autoInc)
                    autoNumbers.push_back({&c, autoIncIndex, query.lastInsertId().toLongLong()});
                break;
            }
            case TDAChangeType::ctUpdate: {
                QStringList sets;
                for (size_t f = 0; f < fields.size(); ++f) {
                    const TDAServerField *field = fields[f];
                    if (!field || field->ReadOnly || int(f) == autoIncIndex)
                        continue;
                    const Variant &oldValue = c.OldValues()[f];
                    const Variant &newValue = c.NewValues()[f];
                    // A sealed field is not compared with its old value: any secret that is not
                    // blank is sealed and written, and a blank one leaves the column alone.
                    if (field->Seal) {
                        if (!IsBlankSecret(newValue)) {
                            sets << Quote(field->ColumnName()) + QStringLiteral(" = ?");
                            bind << QVariant(field->Seal(VarToStr(newValue)));
                        }
                        continue;
                    }
                    // Both values null, or both filled and equal, means unchanged. Null against 0
                    // counts as a change, because the first comparison already differs and the
                    // values are not compared further.
                    if (VarIsClear(oldValue) == VarIsClear(newValue) &&
                        (VarIsClear(oldValue) ||
                         VarCompareValue(oldValue, newValue) == TVariantRelationship::vrEqual))
                        continue;
                    sets << Quote(field->ColumnName()) + QStringLiteral(" = ?");
                    bind << SQLValue(*field, kind(*field), newValue);
                }
                // Nothing differs, so no statement is run and the change counts as applied; an
                // UPDATE with an empty SET list would be a syntax error.
                if (sets.isEmpty())
                    break;
                const QString condition = keyCondition(c, bind);
                Exec(query,
                     QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(target, sets.join(QStringLiteral(", ")), condition),
                     bind);
                // No row with the old key exists, for instance because it has been deleted
                // meanwhile. Without this test the client would be told that its change was
                // stored.
                if (query.numRowsAffected() == 0)
                    throw Exception(QStringLiteral("Record not found"));
                break;
            }
            case TDAChangeType::ctDelete: {
                const QString condition = keyCondition(c, bind);
                Exec(query, QStringLiteral("DELETE FROM %1 WHERE %2").arg(target, condition), bind);
                if (query.numRowsAffected() == 0)
                    throw Exception(QStringLiteral("Record not found"));
                break;
            }
            }
        } catch (const Exception &e) {
            c.SetStatus(TDAChangeStatus::csFailed);
            c.SetMessage(e.Message());
            allApplied = false;
        }
        // A secret goes back to no client, not even as it sent it.
        for (size_t f = 0; f < fields.size(); ++f)
            if (fields[f] && fields[f]->Seal)
                c.NewValues()[f] = Variant();
    }
    return allApplied;
}

// Works in stages: read and check all deltas, apply them in one transaction, settle the statuses,
// fill in generated numbers and send the deltas back. Refusals of the whole request are raised as
// exceptions, while the failure of a single change travels in the answer as its status and
// message.
std::unique_ptr<TROBinaryMemoryStream>
TDADataTableService::UpdateData(TROBinaryMemoryStream *aDelta) {
    CheckSession();
    try {
        const TDAStreamReader reader(aDelta ? aDelta->Bytes() : QByteArray());
        std::vector<std::unique_ptr<TDADelta>> deltas = reader.ReadDeltas();
        // Everything that would refuse the whole request is checked before anything is written.
        std::vector<const TDAServerTable *> tables;
        for (const auto &delta : deltas) {
            const TDAServerTable &table = Table(delta->LogicalName());
            if (table.WriteTable().isEmpty())
                throw EROException(QStringLiteral("Table %1 cannot be changed").arg(table.Name));
            for (const TDAFieldInfo &f : delta->Fields())
                if (!table.FindField(f.Name))
                    throw EROException(QStringLiteral("Unknown field %1 in the changes of %2")
                                           .arg(f.Name, table.Name));
            // ApplyDelta uses the key's position as an index without testing it, so a position of
            // -1 has to be stopped here.
            for (const QString &key : table.KeyFields)
                if (delta->FieldIndex(key) < 0)
                    throw EROException(QStringLiteral("The changes of %1 lack the key field %2")
                                           .arg(table.Name, key));
            // With no key fields the condition for an UPDATE or DELETE would be empty, so such a
            // table takes inserts only.
            if (table.KeyFields.isEmpty())
                for (int i = 0; i < delta->Count(); ++i)
                    if (delta->Changes(i).ChangeType() != TDAChangeType::ctInsert)
                        throw EROException(QStringLiteral("Table %1 has no key").arg(table.Name));
            tables.push_back(&table);
        }

        std::vector<TAutoNumber> autoNumbers;
        bool allApplied = true;
        {
            // Rolled back unless every change applied.
            TLocalTransaction transaction(FDatabase.Database());
            // The call stands left of the && so that later deltas are still tried after one has
            // failed; the other way round they would be skipped and their errors not reported.
            for (size_t i = 0; i < deltas.size(); ++i)
                allApplied = ApplyDelta(*tables[i], *deltas[i], autoNumbers) && allApplied;
            if (allApplied)
                transaction.Commit();
        }
        for (auto &delta : deltas)
            for (int i = 0; i < delta->Count(); ++i) {
                TDADeltaChange &c = delta->Changes(i);
                // Failed changes keep their status and message. The others are resolved only if
                // the commit took place: of three changes with the second failing, the answer
                // shows pending, failed, pending.
                if (c.Status() != TDAChangeStatus::csFailed)
                    c.SetStatus(allApplied ? TDAChangeStatus::csResolved
                                           : TDAChangeStatus::csPending);
            }
        if (allApplied)
            for (const TAutoNumber &a : autoNumbers) {
                // The number is converted to the field's declared type, so a 32-bit and a 64-bit
                // counter each go back in their own form.
                const TDAFieldInfo &f = a.Change->Delta()->Fields()[size_t(a.Field)];
                a.Change->NewValues()[size_t(a.Field)] =
                    DAFieldValue(f.DataType, Variant(a.Value), f.Name);
            }
        TDAStreamWriter writer;
        for (const auto &delta : deltas)
            writer.WriteDelta(*delta);
        return std::make_unique<TROBinaryMemoryStream>(writer.Finish());
    } catch (const EROException &) {
        throw;
    } catch (const Exception &e) {
        throw EROException(e.Message());
    }
}

namespace {
// Being noreturn, it allows the operations below to have no return statement in spite of their
// result types.
[[noreturn]] void NotSupported(const char *operation) {
    throw EROException(QStringLiteral("The operation %1 is not supported by this server")
                           .arg(QLatin1String(operation)));
}
} // namespace

// This and the operations after it belong to the service's interface but are refused whatever
// their arguments, without a session check; clients work through GetData and UpdateData.
QString TDADataTableService::GetSchema(const QString &) {
    NotSupported("GetSchema");
}
qint32 TDADataTableService::ExecuteCommand(const QString &, DataParameterArray *) {
    NotSupported("ExecuteCommand");
}
qint32 TDADataTableService::ExecuteCommandEx(const QString &, DataParameterArray *,
                                             std::unique_ptr<DataParameterArray> &) {
    NotSupported("ExecuteCommandEx");
}
QString TDADataTableService::GetTableSchema(StringArray *) {
    NotSupported("GetTableSchema");
}
QString TDADataTableService::GetCommandSchema(StringArray *) {
    NotSupported("GetCommandSchema");
}
std::unique_ptr<TROBinaryMemoryStream> TDADataTableService::SQLGetData(const QString &, bool,
                                                                       qint32) {
    NotSupported("SQLGetData");
}
std::unique_ptr<TROBinaryMemoryStream> TDADataTableService::SQLGetDataEx(const QString &, bool,
                                                                         qint32, const QString &) {
    NotSupported("SQLGetDataEx");
}
qint32 TDADataTableService::SQLExecuteCommand(const QString &) {
    NotSupported("SQLExecuteCommand");
}
qint32 TDADataTableService::SQLExecuteCommandEx(const QString &, const QString &) {
    NotSupported("SQLExecuteCommandEx");
}
QString TDADataTableService::GetDatasetScripts(const QString &) {
    NotSupported("GetDatasetScripts");
}
void TDADataTableService::RegisterForDataChangeNotification(const QString &) {
    NotSupported("RegisterForDataChangeNotification");
}
void TDADataTableService::UnregisterForDataChangeNotification(const QString &) {
    NotSupported("UnregisterForDataChangeNotification");
}

// -- registration -----------------------------------------------------------------------------

TROServiceFactory DataTableServiceFactory(TLocalDatabase &database,
                                          std::shared_ptr<const TDAServiceSchema> schema) {
    // The database is captured by reference and must outlive the factory and the services it
    // makes. The schema is captured as a shared pointer, so it lives as long as one of them needs
    // it. Each call makes a new service bound to the given session.
    return [&database, schema](TROServerSession &session) {
        return TInterfacePtr<IInterface>(
            NewInterfaced<TDADataTableService>(database, schema, session));
    };
}

// The schema must not be null. The invoker, which dispatches the calls, and the factory, which
// makes the service object, are registered under the same service name.
void RegisterDataTableService(TLocalServer &server,
                              std::shared_ptr<const TDAServiceSchema> schema) {
    // Runs first, so a faulty declaration throws before the server knows anything of the service.
    schema->Check();
    server.Dispatcher().RegisterInvoker(schema->ServiceName,
                                        &ROCreateInvoker<TDataAbstractService_Invoker>);
    server.RegisterService(schema->ServiceName, DataTableServiceFactory(server.Database(), schema));
}
