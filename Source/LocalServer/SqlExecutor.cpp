/*
 * Runs SQL texts on one SQLite connection and answers with a count of changed rows or a dataset
 * stream. A text is translated by Statements, prepared by Run, bound and stepped by Step, and its
 * rows gather in TResult until Write knows the column types. TTransaction wraps the public calls,
 * and row changes are announced after its commit. While SQLite prepares, it asks Authorize, which
 * weighs the session's rights, the process-wide registries, and the names that ReadStatementWords
 * and ReadSchemaContexts collected beforehand. The methods ending in Here need a running
 * ExecuteThen.
 */
#include "SqlExecutor.h"
#include "LocalSql.h"
#include "SqlDialect.h"

#include "DA/DADataStreamer.h"
#include "DB/DBFilter.h"
#include "RO/Exceptions.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <openssl/rand.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using TKind = TLocalColumnKind;

// The message belongs to the connection's latest call, so this has to come straight after the
// failure, before another SQLite call replaces it.
[[noreturn]] void RaiseSQLite(sqlite3 *db) {
    throw EROException(QString::fromUtf8(sqlite3_errmsg(db)));
}

QString TextOf(sqlite3_value *v) {
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context *context, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// -- the original dialect's functions ---------------------------------------------------------

// A date argument: a day number, or a date text as the client writes it; false for NULL and
// for what is no date.
bool DateArgument(sqlite3_value *v, TDateTime &result) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Taken as a day number; a fraction is the time of day and does not disturb DatePart.
        result = TDateTime(sqlite3_value_double(v));
        return true;
    case SQLITE_TEXT:
        return TryParseFilterDate(TextOf(v).trimmed(), result);
    default:
        return false;
    }
}

// Part picks the piece: 0 the year, 1 the month, anything else the day. A value that is no date
// gives NULL, not an error.
template <int Part> void DatePart(sqlite3_context *context, int, sqlite3_value **argv) {
    TDateTime date;
    if (!DateArgument(argv[0], date)) {
        sqlite3_result_null(context);
        return;
    }
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    sqlite3_result_int(context, Part == 0 ? year : Part == 1 ? month : day);
}

// Has the time of day as the fraction of the day number.
void GetDate(sqlite3_context *context, int, sqlite3_value **) {
    sqlite3_result_double(context, Now().Value());
}

// SQLite's own randomblob() and random() draw from one generator behind a process-wide lock:
// a few sessions making large random blobs would hold every other session's statement at that
// lock, past its time limit. These draw from the calling thread's own generator (the cipher
// library's).
void RandomBlob(sqlite3_context *context, int, sqlite3_value **argv) {
    // Sizes below 1 give one byte, as SQLite's own randomblob does. A NULL argument reads as 0 and
    // so also gives one byte.
    const sqlite3_int64 size = std::max<sqlite3_int64>(1, sqlite3_value_int64(argv[0]));
    // The argument -1 asks for the limit without changing it. The limit is an int, so a size that
    // passes also fits the int that RAND_bytes takes.
    if (size > sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1)) {
        sqlite3_result_error_toobig(context);
        return;
    }
    // Allocated by SQLite's allocator because the block is handed over at the end with
    // sqlite3_free as its destructor. On the failing path it is still ours and must be freed here.
    auto *bytes = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(size)));
    if (!bytes) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (RAND_bytes(bytes, int(size)) != 1) {
        sqlite3_free(bytes);
        sqlite3_result_error(context, "The random number generator failed", -1);
        return;
    }
    sqlite3_result_blob64(context, bytes, sqlite3_uint64(size), sqlite3_free);
}

// Draws the full range of 64 bits, so negative values are as likely as positive ones.
void Random(sqlite3_context *context, int, sqlite3_value **) {
    sqlite3_int64 value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char *>(&value), sizeof value) != 1) {
        sqlite3_result_error(context, "The random number generator failed", -1);
        return;
    }
    sqlite3_result_int64(context, value);
}

// RANDOMBLOB and RANDOM replace SQLite's built-in functions on this connection, having the same
// names and argument counts.
void RegisterFunctions(sqlite3 *db) {
    struct TFunction {
        const char *Name;
        int Arguments;
        bool Deterministic;
        void (*Call)(sqlite3_context *, int, sqlite3_value **);
    };
    // GETDATE and the random functions are marked as not deterministic; otherwise SQLite could
    // compute one value and reuse it for every row.
    const TFunction functions[] = {
        {"YEAR", 1, true, &DatePart<0>},       {"MONTH", 1, true, &DatePart<1>},
        {"DAY", 1, true, &DatePart<2>},        {"GETDATE", 0, false, &GetDate},
        {"RANDOMBLOB", 1, false, &RandomBlob}, {"RANDOM", 0, false, &Random},
    };
    for (const TFunction &f : functions) {
        const int flags =
            SQLITE_UTF8 | SQLITE_INNOCUOUS | (f.Deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, f.Name, f.Arguments, flags, nullptr, f.Call, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            RaiseSQLite(db);
    }
}

// -- values -----------------------------------------------------------------------------------

bool IsEmptyText(const Variant &v) {
    return VarIsStr(v) && v.AsString().trimmed().isEmpty();
}

// The parameter's kind decides the stored form: money as ten-thousandths, dates as day numbers,
// anything else as it comes. The position counts from 1, as SQLite's does, and name is used for
// messages alone.
void Bind(sqlite3 *db, sqlite3_stmt *st, int at, const Variant &v, TKind kind,
          const QString &name) {
    auto text = [&](const QString &value) {
        const QByteArray utf8 = value.toUtf8();
        return sqlite3_bind_text64(st, at, utf8.constData(), sqlite3_uint64(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    };
    // Without the value: error messages are logged, and values may be a patient's data.
    auto wrong = [&](const QString &what) {
        throw EROException(
            QStringLiteral("The value of the parameter %1 is not %2").arg(name, what));
    };
    int rc = SQLITE_OK;
    // An empty or blank text means no value for a date or an amount and is bound as NULL. For a
    // plain parameter it stays a text, so '' and NULL remain different there.
    if (VarIsClear(v) || (kind != TKind::Other && IsEmptyText(v))) {
        rc = sqlite3_bind_null(st, at);
    } else {
        switch (v.VarType()) {
        case varBoolean:
            rc = sqlite3_bind_int(st, at, v.AsBoolean() ? 1 : 0);
            break;
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
        case varUInt64:
            // The integer 2 is bound as 20000 for money and as 2 otherwise.
            rc = sqlite3_bind_int64(st, at,
                                    kind == TKind::Money ? Currency::FromInt64(v.AsInt64()).Raw()
                                                         : v.AsInt64());
            break;
        // For money 1.25 becomes the integer 12500; binding the double itself would store one and
        // a quarter ten-thousandths.
        case varSingle:
        case varDouble:
            if (kind == TKind::Money)
                rc = sqlite3_bind_int64(st, at, Currency::FromDouble(v.AsDouble()).Raw());
            else
                rc = sqlite3_bind_double(st, at, v.AsDouble());
            break;
        case varCurrency:
            // A factor or any other plain value is the amount itself, never its ten-thousandths.
            if (kind == TKind::Money)
                rc = sqlite3_bind_int64(st, at, v.AsCurrency().Raw());
            else
                rc = sqlite3_bind_double(st, at, v.AsCurrency().ToDouble());
            break;
        case varDate:
            // Bound as a day number whatever the kind, the same form that a date text gets below.
            rc = sqlite3_bind_double(st, at, v.AsDateTime().Value());
            break;
        default:
            if (VarIsArray(v)) {
                const QByteArray bytes = v.AsByteArray();
                // Copied by SQLite, since the array is local to this branch. Bytes are bound as a
                // blob without regard to the kind.
                rc = sqlite3_bind_blob64(st, at, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
            } else if (kind == TKind::Date) {
                TDateTime date;
                // Date texts are turned into day numbers here, so that they compare with stored
                // numbers; SQLite orders every number before every text.
                if (!TryParseFilterDate(v.AsString().trimmed(), date))
                    wrong(QStringLiteral("a date"));
                rc = sqlite3_bind_double(st, at, date.Value());
            } else if (kind == TKind::Money) {
                Currency money;
                if (!Currency::TryFromString(v.AsString().trimmed(), money))
                    wrong(QStringLiteral("an amount"));
                rc = sqlite3_bind_int64(st, at, money.Raw());
            } else
                rc = text(v.AsString());
        }
    }
    if (rc != SQLITE_OK)
        RaiseSQLite(db);
}

// The string length a declared type gives ("VARCHAR(32)": 32); 0 for none.
int DeclaredSize(const QString &declaredType) {
    // Matches a single number in brackets: "VARCHAR(32)" gives 32, while "DECIMAL(10,2)" does not
    // match because of its comma and gives 0.
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const QRegularExpressionMatch m = size.match(declaredType);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The type of a column without values to go by, from its declared type (SQLite's rules).
TDADataType DeclaredDataType(const QString &declaredType) {
    // The order of the tests matters, as one name can fit several: "FLOATING POINT" contains INT
    // and is therefore an integer type by these rules.
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("INT")))
        return TDADataType::datInteger;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return TDADataType::datString;
    if (t.contains(QLatin1String("BLOB")))
        return TDADataType::datBlob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")))
        return TDADataType::datFloat;
    // Reached by names such as "NUMERIC" and by an empty type, which is what an expression has.
    return TDADataType::datString;
}

// Accepts null, because SQLite passes null for the authorizer arguments that an action does not
// use. The sets of names here are upper-cased, so lookups go through this.
QString CaseFolded(const char *text) {
    return QString::fromUtf8(text ? text : "").toUpper();
}

// Whoever writes these could make himself an administrator: a session that may administer
// users may.
const QSet<QString> &UserTables() {
    // Answer asks this set whether a write needs the right to administer users, and Authorize asks
    // it which wording a refusal gets.
    static const QSet<QString> tables{QStringLiteral("USERS"),     QStringLiteral("USERGROUPS"),
                                      QStringLiteral("GROUPS"),    QStringLiteral("ROLES"),
                                      QStringLiteral("USER2ROLE"), QStringLiteral("EMAILSET"),
                                      QStringLiteral("DBCONFIG")};
    return tables;
}

// SQL the authorizer refused, with the reason in words. A permission denial: it travels under
// the contracts' name EZOLTPermissionDenied (a class without members), which every client
// knows; this library does not link the contracts.
class ESqlPermissionDenied : public EROException {
public:
    using EROException::EROException;
    QString ClassName() const override { return QStringLiteral("EZOLTPermissionDenied"); }
    // Clone and Throw are written out for this class because make_unique and throw *this work with
    // the type named at compile time; that keeps the class, and with it the name above, through
    // copying and rethrowing.
    std::unique_ptr<Exception> Clone() const override {
        return std::make_unique<ESqlPermissionDenied>(*this);
    }
    [[noreturn]] void Throw() const override { throw *this; }
};

// For messages only: a quote inside the name is not doubled, so the result is no SQL identifier.
QString Quoted(const char *name) {
    return QLatin1Char('"') + QString::fromUtf8(name ? name : "") + QLatin1Char('"');
}

// The columns only the server's own code reads: mail accounts', portal accounts', the cloud's
// and the DIRECT mailbox's passwords (sealed or hashed, but no client needs them).
bool IsSecretColumn(const char *table, const char *column) {
    // Entries are "TABLE.COLUMN" in upper case, the form that the lookup builds from both names.
    static const QSet<QString> secrets{QStringLiteral("EMAILSET.POPPASSWORD"),
                                       QStringLiteral("EMAILSET.SMTPPASSWORD"),
                                       QStringLiteral("WEBPATIENT.WEBPATIENTPASSWORD"),
                                       QStringLiteral("WEBPATIENT.WEBPATIENTPASSWORDALT"),
                                       QStringLiteral("CLOUDSETTINGS.PASSWORD"),
                                       QStringLiteral("CHDIRECTSETTINGS.DIRECTPASSWORD")};
    return secrets.contains(CaseFolded(table) + QLatin1Char('.') + CaseFolded(column));
}

// Shared by all executors of the process, which may run on different threads; Tables is read and
// changed under Lock. The names in it are upper-cased.
struct TServiceWrittenTables {
    QMutex Lock;
    QSet<QString> Tables;
};
TServiceWrittenTables &ServiceWrittenTables() {
    // A local static is made on first use, and C++ makes that safe between threads, so a table can
    // be registered from anywhere without regard to start-up order.
    static TServiceWrittenTables registry;
    return registry;
}

// Written by their services only, which check their rights: the cloud connection, the DIRECT
// mailbox, the portal's accounts (a client may delete them with the patient, never set a
// password) and the tables services keep so (TSqlExecutor::WrittenByServiceOnly).
bool IsServiceWrittenOnly(int action, const QString &table) {
    // The name is compared as it is and must already be upper-cased, as the caller in Answer does.
    if (table == QLatin1String("CLOUDSETTINGS") || table == QLatin1String("CHDIRECTSETTINGS"))
        return true;
    if (table == QLatin1String("WEBPATIENT"))
        return action != SQLITE_DELETE;
    TServiceWrittenTables &registry = ServiceWrittenTables();
    const QMutexLocker locker(&registry.Lock);
    return registry.Tables.contains(table);
}

// What the client is told of a refused action (SQLite's own text is only "not authorized").
QString RefusalText(int action, const char *a, const char *b, bool mayHavePermission) {
    switch (action) {
    case SQLITE_READ:
        if (IsSecretColumn(a, b))
            return QStringLiteral("The column %1 of the table %2 is read by the server only.")
                .arg(Quoted(b), Quoted(a));
        return QStringLiteral("The table %1 is read by the server only.").arg(Quoted(a));
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        // A table guarded by a permission may be writable for someone else, so the client hears
        // that the permission is lacking; for other tables no permission would help.
        return mayHavePermission
                   ? QStringLiteral("You do not have permission to change the table %1.")
                         .arg(Quoted(a))
                   : QStringLiteral("The table %1 is written by the server only.").arg(Quoted(a));
    case SQLITE_FUNCTION:
        return QStringLiteral("The function %1 may not be used.").arg(Quoted(b));
    case SQLITE_PRAGMA:
        return QStringLiteral("The pragma %1 may not be used.").arg(Quoted(a));
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return QStringLiteral("Other databases may not be attached.");
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return QStringLiteral("Transactions are the server's: each call is one transaction.");
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        return QStringLiteral("The database's structure is changed by the server only.");
    default:
        return QStringLiteral("The statement is not allowed.");
    }
}

} // namespace

// -- transactions -----------------------------------------------------------------------------

// Rolls back unless committed, so that no exception leaves half a call in the database.
class TSqlExecutor::TTransaction {
public:
    // Changes left by an earlier call are dropped first. BEGIN goes through Trusted because the
    // authorizer refuses transaction statements. If it fails, the constructor throws and no
    // destructor runs, which is right as nothing was begun.
    TTransaction(TSqlExecutor &executor, const char *begin)
        : FExecutor(executor) {
        FExecutor.FChanges.clear();
        FExecutor.Trusted(begin);
    }
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;
    ~TTransaction() {
        // Also runs after a failed COMMIT, since FDone is set after it. The flag is set by hand
        // and the result ignored, because Trusted throws and a destructor must not.
        if (!FDone) {
            FExecutor.FTrusted = true;
            sqlite3_exec(FExecutor.FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            FExecutor.FTrusted = false;
            FExecutor.FChanges.clear();
        }
    }
    void Commit() {
        // The order counts: commit, mark as done, then announce. A listener that throws can no
        // longer cause a rollback, and a listener is not told of changes that were not kept.
        FExecutor.Trusted("COMMIT");
        FDone = true;
        std::vector<TSqlRowChange> changes;
        // Moved into a local list, so that a listener who uses the executor again cannot alter the
        // list while it is being passed.
        changes.swap(FExecutor.FChanges);
        if (FExecutor.OnChanges && !changes.empty())
            FExecutor.OnChanges(changes);
    }

private:
    TSqlExecutor &FExecutor;
    bool FDone = false;
};

// -- results ----------------------------------------------------------------------------------

// The rows of a statement, kept until every value is known, since a column's type is what its
// values (and the column map) make it.
struct TSqlExecutor::TResult {
    // One value. Text and blobs lie in the shared Bytes and are found by offset instead of
    // pointer, because Bytes moves in memory as it grows.
    struct TCell {
        int Storage = SQLITE_NULL;
        qint64 Integer = 0;
        double Real = 0;
        qsizetype Offset = 0;
        int Size = 0;
    };
    // SQLite lets one column hold values of different types. The flags note which types were met,
    // and TypeOf settles on one type from them.
    struct TColumn {
        QString Name;
        QString DeclaredType;
        TKind Kind = TKind::Other;
        bool InKey = false;
        bool HasText = false, HasReal = false, HasInteger = false, HasBlob = false;
        bool Fits32 = true;
    };

    std::vector<TColumn> Columns;
    // Row after row: the value of column i in row r is at r * width + i.
    std::vector<TCell> Cells;
    std::string Bytes;
    // Zero and negative values mean no limit.
    int MaxRows = -1;
    // The statement had rows beyond MaxRows.
    bool Truncated = false;
    // What the answer may come to; 0 for no limit.
    qint64 MaxAnswerBytes = 0;

    // The test for no columns also guards the division.
    int RowCount() const { return Columns.empty() ? 0 : int(Cells.size() / Columns.size()); }

    // Empties the rows of an earlier statement, so a text with several statements that return rows
    // is answered with those of the last one. Column kinds are settled here, before values arrive.
    void Start(sqlite3_stmt *st, const TLegacyStatement &statement, const TLocalSchema &schema) {
        Columns.clear();
        Cells.clear();
        Bytes.clear();
        const int count = sqlite3_column_count(st);
        for (int i = 0; i < count; ++i) {
            TColumn c;
            c.Name = QString::fromUtf8(sqlite3_column_name(st, i));
            c.DeclaredType = QString::fromUtf8(sqlite3_column_decltype(st, i));
            // Both names are null for a computed column. Its kind then comes from what the
            // translation recorded under the result's name; a real column gets its kind from the
            // schema, even when renamed with AS.
            const char *table = sqlite3_column_table_name(st, i);
            const char *origin = sqlite3_column_origin_name(st, i);
            if (table && origin) {
                const QString column = QString::fromUtf8(origin);
                c.Kind = schema.Kind(QString::fromUtf8(table), column);
                if (const TLocalTable *t = schema.FindTable(QString::fromUtf8(table)))
                    c.InKey = t->KeyFields.contains(column, Qt::CaseInsensitive);
            } else
                c.Kind = statement.ResultKinds.value(c.Name.toUpper(), TKind::Other);
            Columns.push_back(c);
        }
    }

    // False once the rows asked for are there.
    bool Add(sqlite3_stmt *st) {
        // Tested when a further row has arrived, so Truncated is exact: with MaxRows 100, a result
        // of exactly 100 rows ends without it, and row 101 sets it without being stored.
        if (MaxRows > 0 && RowCount() >= MaxRows) {
            Truncated = true;
            return false;
        }
        for (int i = 0; i < int(Columns.size()); ++i) {
            TCell cell;
            TColumn &c = Columns[size_t(i)];
            cell.Storage = sqlite3_column_type(st, i);
            switch (cell.Storage) {
            case SQLITE_INTEGER:
                cell.Integer = sqlite3_column_int64(st, i);
                c.HasInteger = true;
                // Once one value is out of range this stays false. 2147483647 still fits;
                // 2147483648 makes the whole column 64 bits wide.
                c.Fits32 = c.Fits32 && cell.Integer >= INT32_MIN && cell.Integer <= INT32_MAX;
                break;
            case SQLITE_FLOAT:
                cell.Real = sqlite3_column_double(st, i);
                c.HasReal = true;
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void *data = cell.Storage == SQLITE_TEXT
                                       ? static_cast<const void *>(sqlite3_column_text(st, i))
                                       : sqlite3_column_blob(st, i);
                // Has to follow the call that fetches the text or blob, because fetching may
                // convert the value and change its length.
                cell.Size = sqlite3_column_bytes(st, i);
                cell.Offset = qsizetype(Bytes.size());
                Bytes.append(static_cast<const char *>(data), size_t(cell.Size));
                (cell.Storage == SQLITE_TEXT ? c.HasText : c.HasBlob) = true;
                break;
            }
            // NULL leaves the cell at its defaults and sets no flag, so it has no say in the
            // column's type.
            default:
                break;
            }
            // NULL is stored too, so Cells stays a whole number of rows, which RowCount relies on.
            // The estimate below uses both sizes: 1,000 rows of 10 columns with 50,000 bytes of
            // text count as 100,000 + 90,000 = 190,000 bytes.
            Cells.push_back(cell);
        }
        // Checked as the rows come, before the answer is made: text travels as UTF-16 and
        // each value has a few bytes of its own.
        if (MaxAnswerBytes > 0 &&
            qint64(Bytes.size()) * 2 + qint64(Cells.size()) * 9 > MaxAnswerBytes)
            throw EROException(QStringLiteral("The answer would exceed the limit of %1 bytes: ask "
                                              "for fewer rows or columns")
                                   .arg(MaxAnswerBytes));
        return true;
    }

    // A known kind beats the values. Otherwise the widest type met wins, blob before text before
    // real before integer, so each value can be written in it: 1 and 2.5 make a float column, 1
    // and 'a' a string column.
    TDADataType TypeOf(const TColumn &c) const {
        if (c.Kind == TKind::Date)
            return TDADataType::datDateTime;
        if (c.Kind == TKind::Money)
            return TDADataType::datCurrency;
        if (c.HasBlob)
            return TDADataType::datBlob;
        if (c.HasText)
            return TDADataType::datString;
        if (c.HasReal)
            return TDADataType::datFloat;
        if (c.HasInteger)
            return c.Fits32 ? TDADataType::datInteger : TDADataType::datLargeInt;
        // Nothing but NULL, or no rows at all: the declared type is what is left to go by.
        return DeclaredDataType(c.DeclaredType);
    }

    // Names the column but leaves the value out of the message.
    [[noreturn]] void RaiseBadValue(const TColumn &c, const QString &what) const {
        throw EROException(
            QStringLiteral("Column %1 holds a value that is not %2").arg(c.Name, what));
    }

    QByteArray Write(const QString &datasetName, const TMoreData &more) const {
        // The fields come before the rows in the stream, and their types depend on the values;
        // this is why the rows were kept instead of written as they arrived.
        std::vector<TDAFieldInfo> fields;
        for (const TColumn &c : Columns) {
            TDAFieldInfo f;
            f.Name = c.Name;
            f.DataType = TypeOf(c);
            // Size stays unset for other types. For a string without a declared length it is 0.
            if (f.DataType == TDADataType::datString)
                f.Size = DeclaredSize(c.DeclaredType);
            f.InPrimaryKey = c.InKey;
            fields.push_back(f);
        }
        TDAStreamWriter writer;
        writer.BeginDataset(datasetName, fields);
        const int width = int(Columns.size());
        const int rows = RowCount();
        for (int r = 0; r < rows; ++r) {
            writer.BeginRow();
            for (int i = 0; i < width; ++i)
                AddValue(writer, Columns[size_t(i)], fields[size_t(i)].DataType,
                         Cells[size_t(r * width + i)]);
            writer.EndRow();
        }
        writer.EndDataset();
        // The callback may add to the stream behind the dataset and learns whether rows were left
        // out. It has to run before Finish closes the stream.
        if (more)
            more(writer, Truncated);
        return writer.Finish();
    }

    // The type is the column's and the storage is the value's own. They can differ, so most
    // branches convert.
    void AddValue(TDAStreamWriter &writer, const TColumn &c, TDADataType type,
                  const TCell &cell) const {
        const char *data = Bytes.data() + cell.Offset;
        // A lambda, so that decoding happens just in the branches for dates and amounts that need
        // a QString; plain text goes out as the UTF-8 it already is.
        auto text = [&] { return QString::fromUtf8(data, cell.Size); };
        if (cell.Storage == SQLITE_NULL) {
            writer.AddNull();
            return;
        }
        switch (type) {
        case TDADataType::datString:
            // Numbers in a column that also holds text are written as digits. 17 significant
            // digits are enough to read the same double back.
            if (cell.Storage == SQLITE_INTEGER)
                writer.AddText(QString::number(cell.Integer));
            else if (cell.Storage == SQLITE_FLOAT)
                writer.AddText(QString::number(cell.Real, 'g', 17));
            else
                writer.AddTextUtf8(data, cell.Size);
            return;
        case TDADataType::datBlob:
            if (cell.Storage == SQLITE_INTEGER || cell.Storage == SQLITE_FLOAT)
                writer.AddBytes(cell.Storage == SQLITE_INTEGER
                                    ? QByteArray::number(cell.Integer)
                                    : QByteArray::number(cell.Real, 'g', 17));
            else
                writer.AddBytes(QByteArray(data, cell.Size));
            return;
        case TDADataType::datInteger:
            // The cast loses nothing: TypeOf gives this type when the integers fit 32 bits, or
            // when there were only NULLs, which have already returned above.
            writer.AddInt32(qint32(cell.Integer));
            return;
        case TDADataType::datLargeInt:
            writer.AddInt64(cell.Integer);
            return;
        case TDADataType::datFloat:
            // A float column may hold integers as well; their value is in Integer, while Real is
            // still 0 for them.
            writer.AddDouble(cell.Storage == SQLITE_INTEGER ? double(cell.Integer) : cell.Real);
            return;
        case TDADataType::datDateTime: {
            // Both number forms are day numbers, a whole one being midnight. Dates stored as text
            // are parsed further down.
            if (cell.Storage == SQLITE_INTEGER || cell.Storage == SQLITE_FLOAT) {
                writer.AddDateTime(
                    TDateTime(cell.Storage == SQLITE_INTEGER ? double(cell.Integer) : cell.Real));
                return;
            }
            TDateTime date;
            if (cell.Storage != SQLITE_TEXT || !TryParseFilterDate(text().trimmed(), date))
                RaiseBadValue(c, QStringLiteral("a date"));
            writer.AddDateTime(date);
            return;
        }
        case TDADataType::datCurrency: {
            if (cell.Storage == SQLITE_INTEGER) {
                // The stored integer is already the raw form: 12500 goes out as 1.25.
                writer.AddCurrency(Currency::FromRaw(cell.Integer));
                return;
            }
            // An average of ten-thousandths.
            if (cell.Storage == SQLITE_FLOAT && std::isfinite(cell.Real) &&
                std::fabs(cell.Real) < 9.2e18) {
                writer.AddCurrency(Currency::FromRaw(std::llround(cell.Real)));
                return;
            }
            // Amounts stored as text are parsed. Blobs, and reals beyond the range tested above,
            // end in the error.
            Currency money;
            if (cell.Storage != SQLITE_TEXT || !Currency::TryFromString(text().trimmed(), money))
                RaiseBadValue(c, QStringLiteral("an amount"));
            writer.AddCurrency(money);
            return;
        }
        default:
            writer.AddNull();
        }
    }
};

// -- the executor -----------------------------------------------------------------------------

TSqlExecutor::TSqlExecutor(const QString &fileName) {
    const QByteArray name = fileName.toUtf8();
    // One thread uses the connection: SQLite need not lock around every call.
    if (sqlite3_open_v2(name.constData(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It carries the error text
        // and still has to be closed, so the text is copied first. There is no create flag, so a
        // missing file is an error as well.
        const QString error = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString();
        sqlite3_close(FDb);
        FDb = nullptr;
        throw Exception(QStringLiteral("Cannot open the database %1: %2").arg(fileName, error));
    }
    // A constructor that throws gets no destructor call, so the connection has to be closed in the
    // catch below.
    try {
        // SQL from outside: SQLite's own advice for untrusted statements.
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // With no attached databases permitted, ATTACH fails even if the authorizer were to let it
        // through.
        sqlite3_limit(FDb, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_busy_timeout(FDb, TLocalDatabase::BusyTimeOut);
        Trusted("PRAGMA foreign_keys=ON");
        // The legacy SQL compares LIKE patterns with letter case.
        Trusted("PRAGMA case_sensitive_like=ON");
        // Criteria scan whole tables and write sets of rows: a cache of up to 32 MB keeps them
        // from rereading and spilling pages (it grows only as pages are used).
        Trusted("PRAGMA cache_size=-32768");
        RegisterFunctions(FDb);
        RegisterSqlDialectFunctions(FDb);
        // Read before the authorizer is installed, so the schema's own queries are not put to it.
        FSchema = TLocalSchema::Read(FDb);
        ReadSchemaContexts();
        // Both hooks keep the address of this object and get it back as their first argument, so
        // the executor must stay where it is while the connection is open.
        sqlite3_set_authorizer(FDb, &TSqlExecutor::Authorize, this);
        sqlite3_update_hook(FDb, &TSqlExecutor::RowChanged, this);
    } catch (...) {
        sqlite3_close(FDb);
        FDb = nullptr;
        throw;
    }
}

TSqlExecutor::~TSqlExecutor() {
    // The watcher and the clock were made on this connection and go before it is closed. The
    // functions given to AddFunction are members and are destroyed after this body, so SQLite has
    // let go of them by then.
    FWatcher.reset();
    FClock.reset();
    sqlite3_close(FDb);
}

void TSqlExecutor::SetLimits(int statementMilliseconds, const std::atomic<bool> *stopping,
                             qint64 maxAnswerBytes) {
    // Released first on purpose: a plain assignment would destroy the old clock after the new one
    // had been set up on the same connection.
    FClock.reset();
    FClock = LimitStatementTime(FDb, statementMilliseconds, stopping);
    // Kept for the message in RaiseStatementError, which names the limit when it is above zero.
    FStatementTimeLimit = statementMilliseconds;
    FMaxAnswerBytes = maxAnswerBytes;
    // No one value may be larger than an answer can carry: it fails as it is made.
    if (maxAnswerBytes > 0)
        sqlite3_limit(FDb, SQLITE_LIMIT_LENGTH, int(std::min<qint64>(maxAnswerBytes, INT32_MAX)));
}

void TSqlExecutor::WatchDataChanges(TLocalDataChangeWatcher::TCommitted committed) {
    // The old watcher goes before the new one is made on the same connection. The pointer to
    // FSchema below shares ownership with an empty pointer, so letting go of it deletes nothing.
    FWatcher.reset();
    // The schema is the executor's own, which outlives the watcher.
    FWatcher = std::make_unique<TLocalDataChangeWatcher>(
        FDb, std::shared_ptr<const TLocalSchema>(std::shared_ptr<void>(), &FSchema),
        std::move(committed));
}

// Runs the server's own SQL with the authorizer answering yes. The flag is lowered before the
// error is raised, so a failure cannot leave it up. It ends as false, not as it was before, so
// code that raised the flag itself cannot call this and go on relying on it.
void TSqlExecutor::Trusted(const char *sql) {
    FTrusted = true;
    const int rc = sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr);
    FTrusted = false;
    if (rc != SQLITE_OK)
        RaiseSQLite(FDb);
}

// Compares without regard to case, so it takes names both as written and upper-cased. Answer uses
// it for reads and writes, NextKeyHere before it counts.
bool TSqlExecutor::IsHiddenTable(const QString &table) {
    return table.compare(QLatin1String("UserPasswords"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("PasswordHistory"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("ServerSecrets"), Qt::CaseInsensitive) == 0 ||
           // Stored interchange files hold patient data: only "EDIFileSvc" hands them out.
           table.compare(QLatin1String("EDIFiles"), Qt::CaseInsensitive) == 0;
}

namespace {
// One registry for the process: what is guarded applies to every executor, while the rights
// weighed against it belong to each one.
struct TGuardedTables {
    QMutex Lock;
    QHash<QString, TSqlExecutor::TGuardedTable> Tables;
};
TGuardedTables &GuardedTableRegistry() {
    static TGuardedTables registry;
    return registry;
}
} // namespace

void TSqlExecutor::GuardTable(const QString &table, const QString &permissionKey,
                              bool byRowAction) {
    TGuardedTables &registry = GuardedTableRegistry();
    QMutexLocker locker(&registry.Lock);
    // Registering a table again replaces its earlier entry. With byRowAction, inserting, updating
    // and deleting each need a right of their own; without it one change right covers the three.
    registry.Tables.insert(table.toUpper(), TGuardedTable{permissionKey, byRowAction});
}

namespace {
struct TAskedPermissions {
    QMutex Lock;
    QStringList Keys;
};
TAskedPermissions &AskedPermissionRegistry() {
    static TAskedPermissions registry;
    return registry;
}
} // namespace

// Keys are kept once each, in the order in which they were first asked for.
void TSqlExecutor::AskPermission(const QString &permissionKey) {
    TAskedPermissions &registry = AskedPermissionRegistry();
    const QMutexLocker locker(&registry.Lock);
    if (!registry.Keys.contains(permissionKey))
        registry.Keys << permissionKey;
}

namespace {
// Names one bit of a permission's value; a session that holds this bit may update the column.
struct TUpdatableColumn {
    QString PermissionKey;
    int Bit = 0;
};
struct TUpdatableColumns {
    QMutex Lock;
    // By "TABLE.COLUMN", upper-cased.
    QHash<QString, TUpdatableColumn> Columns;
};
TUpdatableColumns &UpdatableColumnRegistry() {
    static TUpdatableColumns registry;
    return registry;
}
} // namespace

// Opens single columns of a table to holders of a permission. The key is also put on the asked
// list. That happens before this registry is locked, so the two locks are not held together.
void TSqlExecutor::UpdatableWith(const QString &table, const QStringList &columns,
                                 const QString &permissionKey, int bit) {
    AskPermission(permissionKey);
    TUpdatableColumns &registry = UpdatableColumnRegistry();
    const QMutexLocker locker(&registry.Lock);
    for (const QString &column : columns)
        registry.Columns.insert(table.toUpper() + QLatin1Char('.') + column.toUpper(),
                                {permissionKey, bit});
}

QStringList TSqlExecutor::AskedPermissions() {
    TAskedPermissions &registry = AskedPermissionRegistry();
    const QMutexLocker locker(&registry.Lock);
    // Returns a copy made under the lock, so the caller can read it while others register more.
    return registry.Keys;
}

void TSqlExecutor::WrittenByServiceOnly(const QString &table) {
    TServiceWrittenTables &registry = ServiceWrittenTables();
    const QMutexLocker locker(&registry.Lock);
    registry.Tables.insert(table.toUpper());
}

// Hands out a copy, like AskedPermissions. Answer can then look into it without holding the lock.
QHash<QString, TSqlExecutor::TGuardedTable> TSqlExecutor::GuardedTables() {
    TGuardedTables &registry = GuardedTableRegistry();
    QMutexLocker locker(&registry.Lock);
    return registry.Tables;
}

// SQLite calls this while it prepares a statement, once for each table column, function or other
// action in it. SQLITE_OK lets it pass, SQLITE_DENY fails the preparing, and SQLITE_IGNORE makes a
// column read as NULL.
int TSqlExecutor::Authorize(void *self, int action, const char *a, const char *b, const char *db,
                            const char *inner) {
    auto *executor = static_cast<TSqlExecutor *>(self);
    if (executor->FTrusted)
        return SQLITE_OK;
    const int answer = Answer(executor, action, a, b, db, inner);
    // The first refusal is the statement's; the client is told what was refused and why.
    if (answer == SQLITE_DENY && executor->FRefusal.isEmpty()) {
        // An administrator may write the rest of USERS, so the usual wording about a missing
        // permission would mislead here.
        const bool passwordColumn = action == SQLITE_UPDATE &&
                                    CaseFolded(a) == QLatin1String("USERS") &&
                                    CaseFolded(b) == QLatin1String("USERPASSWORD");
        // Only kept here, since an exception must not pass through SQLite. Run clears it before
        // each preparing and RaiseStatementError throws it afterwards. SQLITE_IGNORE is no refusal
        // and leaves no text.
        executor->FRefusal =
            passwordColumn
                ? QStringLiteral("Passwords are changed through the user administration only.")
                : RefusalText(action, a, b,
                              UserTables().contains(CaseFolded(a)) ||
                                  GuardedTables().contains(CaseFolded(a)));
    }
    return answer;
}

// The order of the checks is part of the rules, as the first that applies decides. Inner is the
// view, trigger or common table expression that the access comes from. WITH V AS (...) in a
// statement, where the schema also has a view V, must not earn the treatment of the view, so the
// statement's own names are taken out.
int TSqlExecutor::Answer(TSqlExecutor *executor, int action, const char *a, const char *b,
                         const char *db, const char *inner) {
    static const QSet<QString> readablePragmas{
        QStringLiteral("TABLE_INFO"),  QStringLiteral("TABLE_XINFO"),
        QStringLiteral("INDEX_LIST"),  QStringLiteral("INDEX_INFO"),
        QStringLiteral("INDEX_XINFO"), QStringLiteral("FOREIGN_KEY_LIST")};
    static const QSet<QString> deniedFunctions{QStringLiteral("LOAD_EXTENSION"),
                                               QStringLiteral("FTS3_TOKENIZER")};
    static const QSet<QString> schemaTables{QStringLiteral("SCHEMAVERSION"),
                                            QStringLiteral("SCHEMATABLES")};
    static const QSet<QString> internalTables{
        QStringLiteral("SQLITE_STMT"), QStringLiteral("DBSTAT"), QStringLiteral("SQLITE_DBPAGE")};
    // Kept by their services, which check who may change them.
    // The logs (of data, logins and reported slowness), notifications, feeds and read marks are
    // written by the server alone, so no client can forge or erase them; so are the server's
    // settings (the password rules, the update folder).
    static const QSet<QString> serviceTables{
        QStringLiteral("CONFIGSTORE"),   QStringLiteral("GROUPPERMISSIONS"),
        QStringLiteral("AUDITLOG"),      QStringLiteral("DATALOG"),
        QStringLiteral("NOTIFICATIONS"), QStringLiteral("FEEDS"),
        QStringLiteral("FEEDREADS"),     QStringLiteral("WHATSNEWITEMS"),
        QStringLiteral("LOGINAUDIT"),    QStringLiteral("PERFORMANCEISSUES"),
        QStringLiteral("SERVERINFO"),    QStringLiteral("SQLDIRECTAUDIT"),
        QStringLiteral("EDIFORMATDEFS"), QStringLiteral("EDILISTENERDEFS"),
        QStringLiteral("EDIOPTIONDEFS"), QStringLiteral("EDICLIENTCONFIGVERSION")};
    const bool administration = executor->FUserAdministration;
    auto isPasswordColumn = [&] {
        return CaseFolded(a) == QLatin1String("USERS") &&
               CaseFolded(b) == QLatin1String("USERPASSWORD");
    };
    // Inside one of the schema's own views or triggers, not a name the statement made itself
    // (a common table expression is named as a view is).
    const bool inside = inner && executor->FSchemaContexts.contains(CaseFolded(inner)) &&
                        !executor->FStatementNames.contains(CaseFolded(inner));
    // A table kept behind its view: only the view and its triggers touch the main one.
    if ((action == SQLITE_READ || action == SQLITE_INSERT || action == SQLITE_UPDATE ||
         action == SQLITE_DELETE) &&
        !inside && db && qstrcmp(db, "main") == 0 &&
        executor->FViewOnlyTables.contains(CaseFolded(a)))
        return SQLITE_DENY;
    switch (action) {
    // Allows the SELECT as such; each column it reads is asked about separately with SQLITE_READ.
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        // The connection's own statements (other sessions' SQL) and the file's pages.
        if (internalTables.contains(CaseFolded(a)))
            return SQLITE_DENY;
        if (IsHiddenTable(QString::fromUtf8(a))) {
            // A new user's row makes SQLite look for password rows that wait for it (the
            // foreign key); they read as none, and nothing else of the table is read.
            if (executor->FWritesUsers && CaseFolded(b) == QLatin1String("USERID"))
                return SQLITE_IGNORE;
            return SQLITE_DENY;
        }
        // The secret columns are refused outright; the triggers that seal them see them.
        if (IsSecretColumn(a, b))
            return inside ? SQLITE_OK : SQLITE_DENY;
        // Reads as NULL, so that "SELECT *" still works and no password text ever leaves.
        // The schema's own triggers see the value, so that they can refuse it.
        return isPasswordColumn() && !inside ? SQLITE_IGNORE : SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        const QString table = CaseFolded(a);
        // Stands before the test for administration, so it holds for administrators too.
        if (action == SQLITE_UPDATE && isPasswordColumn())
            return SQLITE_DENY;
        // Remembered for the reads that follow in the same preparing, when the foreign key makes
        // SQLite look into a hidden table. Run clears it for each statement.
        if (table == QLatin1String("USERS"))
            executor->FWritesUsers = true;
        // A group's values go with the group (the foreign key's cascade); they are written
        // through DBCONFIG only, where they are checked.
        if (action == SQLITE_DELETE && table == QLatin1String("GROUPPERMISSIONS") && administration)
            return SQLITE_OK;
        // Decides these tables for good: a guard or an updatable column registered for one of them
        // would not be reached.
        if (UserTables().contains(table))
            return administration ? SQLITE_OK : SQLITE_DENY;
        // An update is asked about column by column, so one that also sets an unregistered column
        // is still judged by the rules below for that one. A grant here comes before the table's
        // guard. Inserts and deletes have no column in b.
        if (action == SQLITE_UPDATE && b) {
            TUpdatableColumns &registry = UpdatableColumnRegistry();
            const QMutexLocker locker(&registry.Lock);
            const auto found = registry.Columns.constFind(table + QLatin1Char('.') + CaseFolded(b));
            if (found != registry.Columns.constEnd() &&
                (executor->FPermissionRights.value(found->PermissionKey, 0) & found->Bit) != 0)
                return SQLITE_OK;
        }
        if (const auto guarded = GuardedTables(); guarded.contains(table)) {
            // No entry means no rights: 0 fails both tests that follow.
            const int held = executor->FTableRights.value(table, 0);
            // 6 joins the bits 2 and 4, so either one opens the table to the three kinds of
            // change.
            if (!guarded.value(table).ByRowAction)
                return held & 6 ? SQLITE_OK : SQLITE_DENY;
            // Each action has its bit: a session holding 6 may insert (6 & 2) and update (6 & 4),
            // but not delete, as 6 & 8 is 0.
            const int needed = action == SQLITE_INSERT ? 2 : action == SQLITE_UPDATE ? 4 : 8;
            return held & needed ? SQLITE_OK : SQLITE_DENY;
        }
        // A service's table may be written from a trigger named in AllowTriggerWrites, and then
        // for an administrator. The name is compared exactly, letter case included. The test of
        // inside comes first and ensures that inner is not null.
        if (serviceTables.contains(table) && administration && inside &&
            executor->FTriggerWriters.contains(QString::fromUtf8(inner)))
            return SQLITE_OK;
        // Being inside a view or trigger of the schema lifts just the last condition. The hidden,
        // schema and service tables stay closed there as well.
        return IsHiddenTable(table) || schemaTables.contains(table) ||
                       serviceTables.contains(table) ||
                       (IsServiceWrittenOnly(action, table) && !inside)
                   ? SQLITE_DENY
                   : SQLITE_OK;
    }
    case SQLITE_FUNCTION:
        // For functions SQLite gives the name in b; a is null.
        return deniedFunctions.contains(CaseFolded(b)) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_PRAGMA:
        return readablePragmas.contains(CaseFolded(a)) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ANALYZE:
    case SQLITE_REINDEX:
        return SQLITE_OK;
    default:
        // ATTACH, DETACH, schema changes, transactions and savepoints, virtual tables.
        return SQLITE_DENY;
    }
}

namespace {

// Turns an SQLite value into a Variant of the nearest type. Text and bytes are copied, because
// SQLite's pointers are good only during the call.
Variant ValueOf(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Variant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Variant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return Variant(TextOf(v));
    case SQLITE_BLOB:
        return Variant(
            QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return Null;
    }
}

// One callback for the functions of AddFunction; the user data tells which one is meant. Unlike
// NullSafe it passes NULL on, so the function itself must deal with it.
void CallFunction(sqlite3_context *context, int count, sqlite3_value **argv) {
    const auto &function =
        *static_cast<const TSqlExecutor::TFunction *>(sqlite3_user_data(context));
    try {
        QList<Variant> arguments;
        for (int i = 0; i < count; ++i)
            arguments.append(ValueOf(argv[i]));
        const Variant result = function(arguments);
        // A result goes back as NULL, text or a 64-bit integer; whatever is neither empty nor a
        // string is read with AsInt64.
        if (VarIsClear(result))
            sqlite3_result_null(context);
        else if (VarIsStr(result))
            ResultText(context, result.AsString());
        else
            sqlite3_result_int64(context, result.AsInt64());
    } catch (const Exception &e) {
        const QByteArray message = e.Message().toUtf8();
        sqlite3_result_error(context, message.constData(), int(message.size()));
    } catch (...) {
        // Exceptions of other types are turned into an error too, since none may pass through
        // SQLite's C code.
        sqlite3_result_error(context, "The function failed", -1);
    }
}

} // namespace

void TSqlExecutor::AddFunction(const QString &name, int arguments, TFunction function) {
    // SQLite keeps the bare address of the function. Each one is allocated on its own, so the
    // address holds when the vector grows. They are registered as deterministic, so a function
    // must give the same result for the same arguments.
    FFunctions.push_back(std::make_unique<TFunction>(std::move(function)));
    if (sqlite3_create_function_v2(FDb, name.toUtf8().constData(), arguments,
                                   SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC,
                                   FFunctions.back().get(), &CallFunction, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        RaiseSQLite(FDb);
}

void TSqlExecutor::RunTrusted(const QString &sql) {
    Trusted(sql.toUtf8().constData());
    // The SQL may have made or dropped views and triggers, and Answer needs their names to tell an
    // access from inside one.
    ReadSchemaContexts();
}

// Kept as written, not upper-cased, so it has to match the trigger's name in the schema letter by
// letter.
void TSqlExecutor::AllowTriggerWrites(const QString &trigger) {
    FTriggerWriters.append(trigger);
}

// Answer applies this to the database main alone; a table of the same name in temp is not meant.
void TSqlExecutor::ReachOnlyThroughView(const QString &table) {
    FViewOnlyTables.append(table.toUpper());
}

// SQLite calls this in the middle of a step, where the connection must not be used. So the change
// is just noted, and TTransaction passes the list on after the commit or drops it on a rollback.
void TSqlExecutor::RowChanged(void *self, int op, const char *, const char *table, qint64 rowid) {
    auto *executor = static_cast<TSqlExecutor *>(self);
    // Nobody to tell: sets of rows are written without a record per row.
    if (!executor->OnChanges)
        return;
    TSqlRowChange change;
    change.Kind = op == SQLITE_INSERT   ? TSqlRowChange::TKind::Insert
                  : op == SQLITE_DELETE ? TSqlRowChange::TKind::Delete
                                        : TSqlRowChange::TKind::Update;
    change.Table = QString::fromUtf8(table);
    change.RowID = rowid;
    executor->FChanges.push_back(change);
}

// The most telling reason comes first: a refusal, then a stop by the clock, then SQLite's own
// message, which for the other two would say little.
void TSqlExecutor::RaiseStatementError() {
    // A refusal fails the statement's preparing (SQLite says SQLITE_AUTH, or for a function
    // SQLITE_ERROR "not authorized to use function").
    if (!FRefusal.isEmpty())
        throw ESqlPermissionDenied(FRefusal);
    if (StatementWasStopped(FDb))
        throw EROException(
            FStatementTimeLimit > 0
                ? QStringLiteral("The statement was stopped: it ran longer than the time limit of "
                                 "%1 ms")
                      .arg(FStatementTimeLimit)
                : QStringLiteral("The statement was stopped: the server is stopping"));
    RaiseSQLite(FDb);
}

// One statement of a text, prepared, with the names of its markers.
struct TSqlExecutor::TPreparedStatement {
    // Finalises the statement when the holder goes, also when an exception passes. The holder can
    // be moved but not copied.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> Handle{nullptr, &sqlite3_finalize};
    struct TMarker {
        QString Text; // ":Name"
        QString Name;
        TKind Kind = TKind::Other;
    };
    // In SQLite's order: entry i - 1 belongs to parameter i.
    QList<TMarker> Markers;
};

// The statements of one text.
struct TSqlExecutor::TPrepared {
    // Set once the whole text has been prepared and run. After a failure it stays false, so a
    // half-filled list is not taken for complete.
    bool Ready = false;
    std::vector<TPreparedStatement> Statements;
};

namespace {

// Gives the name inside the quotes, with doubled quotes made single: "a""b" becomes a"b. Names in
// square brackets have no such doubling and are taken as they stand. Plain words come back
// unchanged.
QString UnquotedName(const TSqlToken &token) {
    const QString &text = token.Text;
    if (token.Type != TSqlToken::TType::Identifier || text.size() < 2)
        return text;
    const QChar open = text.front();
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    QString inner = text.mid(1, text.size() - 2);
    return open == QLatin1Char('[') ? inner : inner.replace(QString(2, close), QString(close));
}

} // namespace

// Has to run before the text is prepared, since the authorizer consults these names during
// preparing. It also turns REPLACE away.
void TSqlExecutor::ReadStatementWords(const QString &sql) {
    FStatementNames.clear();
    std::vector<TSqlToken> t;
    // Without blanks and comments, neighbouring tokens have neighbouring indexes, so the tests
    // below can look at i + 1 and i - 1.
    for (TSqlToken &token : SqlTokenize(sql))
        if (token.Type != TSqlToken::TType::Space && token.Type != TSqlToken::TType::Comment)
            t.push_back(std::move(token));
    const auto word = [&](size_t i, const char *w) {
        // An index past the end counts as no match, so the code below may look ahead without
        // checking.
        return i < t.size() && t[i].Type == TSqlToken::TType::Word &&
               t[i].Text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    };
    const auto symbol = [&](size_t i, char c) {
        return i < t.size() && t[i].Type == TSqlToken::TType::Symbol && t[i].Text.size() == 1 &&
               t[i].Text.front() == QLatin1Char(c);
    };
    for (size_t i = 0; i < t.size(); ++i) {
        // REPLACE deletes the rows in its way without their delete triggers: a frozen row
        // would go unnoticed.
        if (word(i, "REPLACE") && (word(i + 1, "INTO") || (i > 0 && word(i - 1, "OR"))))
            throw ESqlPermissionDenied(QStringLiteral(
                "REPLACE is not accepted: update the row, or delete it and insert the new one."));
        if (t[i].Type != TSqlToken::TType::Word && t[i].Type != TSqlToken::TType::Identifier)
            continue;
        // name [(columns)] AS [NOT] [MATERIALIZED] (: a common table expression or a window,
        // whichever; both are names of the statement's own.
        size_t j = i + 1;
        // Skips a column list, counting nested brackets. In WITH T(a, b) AS (SELECT 1, 2) it leads
        // from the bracket behind T to the word AS, and T is noted. An unclosed bracket runs to
        // the end and matches nothing.
        if (symbol(j, '(')) {
            for (int depth = 0; j < t.size(); ++j) {
                if (symbol(j, '('))
                    ++depth;
                else if (symbol(j, ')') && --depth == 0) {
                    ++j;
                    break;
                }
            }
        }
        // An ordinary alias also has an AS, but no bracket behind it: for SELECT a AS b nothing is
        // noted.
        if (!word(j, "AS"))
            continue;
        ++j;
        if (word(j, "NOT"))
            ++j;
        if (word(j, "MATERIALIZED"))
            ++j;
        if (symbol(j, '('))
            FStatementNames.insert(UnquotedName(t[i]).toUpper());
    }
}

// Collects the names of views and triggers, those of temp included, in upper case. The flag is
// raised because the schema table is read directly.
void TSqlExecutor::ReadSchemaContexts() {
    FSchemaContexts.clear();
    sqlite3_stmt *st = nullptr;
    FTrusted = true;
    const int rc = sqlite3_prepare_v2(FDb,
                                      "SELECT name FROM main.sqlite_master WHERE type IN ('view', "
                                      "'trigger') UNION ALL SELECT name FROM temp.sqlite_master "
                                      "WHERE type IN ('view', 'trigger')",
                                      -1, &st, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        FSchemaContexts.insert(
            CaseFolded(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    // Finalising null does nothing, so this also suits a failed preparing. The flag is lowered
    // before the error is raised.
    sqlite3_finalize(st);
    FTrusted = false;
    if (rc != SQLITE_OK)
        RaiseSQLite(FDb);
}

qint64 TSqlExecutor::Run(const TLegacyStatement &statement,
                         const QList<TSqlCommand::TParameter> &parameters, TResult *result,
                         TPrepared *prepared) {
    // Holds the statements when the caller keeps none; they are then finalised as this method
    // returns, before the caller commits.
    TPrepared once;
    TPrepared &texts = prepared ? *prepared : once;
    qint64 changed = 0;
    // A later run of the same text: the authorizer answered when it was prepared, so binding and
    // stepping are what is left.
    if (texts.Ready) {
        for (const TPreparedStatement &st : texts.Statements)
            changed += Step(st, statement, parameters, result);
        return changed;
    }
    ReadStatementWords(statement.SQL);
    // Each statement is prepared when the one before it has run: it may need what that one made.
    const QByteArray text = statement.SQL.toUtf8();
    // SQLite prepares one statement at a time and sets next to where it ended, so tail walks
    // through the UTF-8 text, which must outlive the loop.
    const char *tail = text.constData();
    const char *end = text.constData() + text.size();
    while (tail < end) {
        sqlite3_stmt *raw = nullptr;
        const char *next = nullptr;
        // Both belong to one statement: a write to USERS by the one before must not soften the
        // reads of this one, nor its refusal be reported again.
        FWritesUsers = false;
        FRefusal.clear();
        if (sqlite3_prepare_v2(FDb, tail, int(end - tail), &raw, &next) != SQLITE_OK)
            RaiseStatementError();
        tail = next;
        if (!raw) // only blanks and comments were left
            break;
        TPreparedStatement &st = texts.Statements.emplace_back();
        // Owned from here on, so the throw for an unnamed parameter below leaks nothing.
        st.Handle.reset(raw);
        const int count = sqlite3_bind_parameter_count(raw);
        for (int i = 1; i <= count; ++i) {
            // The name comes with its marker sign, ":Name", and is null for a bare question mark.
            // The sign is skipped for Name, while Text keeps it for messages.
            const char *marker = sqlite3_bind_parameter_name(raw, i);
            if (!marker)
                throw EROException(
                    QStringLiteral("A parameter of the statement has no name (?): name it :Name"));
            const QString name = QString::fromUtf8(marker + 1);
            st.Markers.append({QString::fromUtf8(marker), name,
                               statement.ParameterKinds.value(name.toUpper(), TKind::Other)});
        }
        changed += Step(st, statement, parameters, result);
    }
    texts.Ready = true;
    return changed;
}

qint64 TSqlExecutor::Step(const TPreparedStatement &st, const TLegacyStatement &statement,
                          const QList<TSqlCommand::TParameter> &parameters, TResult *result) {
    sqlite3_stmt *raw = st.Handle.get();
    // Resetting makes a used statement runnable again but keeps its values, so these are cleared
    // separately; no value of the previous row can then slip into this one.
    sqlite3_reset(raw);
    sqlite3_clear_bindings(raw);
    for (int i = 1; i <= int(st.Markers.size()); ++i) {
        const TPreparedStatement::TMarker &marker = st.Markers[i - 1];
        // Names match without regard to case, and the first match counts. Parameters that the
        // statement does not mention are ignored, so one list can serve a text of several
        // statements.
        const auto it = std::find_if(
            parameters.begin(), parameters.end(), [&](const TSqlCommand::TParameter &p) {
                return p.Name.compare(marker.Name, Qt::CaseInsensitive) == 0;
            });
        if (it == parameters.end())
            throw EROException(QStringLiteral("No value for the parameter :%1").arg(marker.Name));
        Bind(FDb, raw, i, it->Value, marker.Kind, marker.Text);
    }
    // Rows are kept if someone wants them and the statement has columns. An INSERT among the
    // statements leaves earlier rows in place, as Start is not called for it.
    const bool rows = result && sqlite3_column_count(raw) > 0;
    if (rows)
        result->Start(raw, statement, FSchema);
    // Without a result the rows are still stepped through to the end, so that a statement that
    // writes and returns rows does its full work.
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            RaiseStatementError();
        if (rows && !result->Add(raw))
            break;
    }
    // sqlite3_changes keeps the count of the last statement that wrote, so a SELECT after an
    // UPDATE of 5 rows would report those 5 again. Read-only statements therefore count as 0.
    return sqlite3_stmt_readonly(raw) ? 0 : sqlite3_changes(FDb);
}

// The translations of the texts this connection ran: a client repeats its texts, and a
// translation depends on the text and the schema alone.
struct TSqlExecutor::TTranslations {
    static constexpr int MaxTexts = 512;
    QHash<QString, std::vector<TLegacyStatement>> ByText;
};

std::vector<TLegacyStatement> TSqlExecutor::Statements(const TSqlCommand &command) {
    if (!FTranslations)
        FTranslations = std::make_shared<TTranslations>();
    // The lookup is by the exact text; a different blank or letter case makes another entry.
    const auto known = FTranslations->ByText.constFind(command.SQL);
    if (known != FTranslations->ByText.constEnd())
        return *known;
    std::vector<TLegacyStatement> statements = PrepareLegacySql(command.SQL, FSchema);
    // Thrown before the text is stored, so a text without statements is not remembered.
    if (statements.empty())
        throw EROException(QStringLiteral("The SQL text holds no statement"));
    // At 512 texts the store is emptied and starts anew. Statements returns copies, so a caller
    // still working with earlier translations is not disturbed.
    if (FTranslations->ByText.size() >= TTranslations::MaxTexts)
        FTranslations->ByText.clear();
    FTranslations->ByText.insert(command.SQL, statements);
    return statements;
}

QByteArray TSqlExecutor::Query(const TSqlCommand &command, int maxRecords,
                               const QString &datasetName, const TMoreData &more) {
    // Translated before the transaction begins, so a text that cannot be translated opens none.
    const std::vector<TLegacyStatement> statements = Statements(command);
    TResult result;
    result.MaxRows = maxRecords;
    result.MaxAnswerBytes = FMaxAnswerBytes;
    // A plain BEGIN takes no write lock, and LocalWriteLock is not taken either, so queries do not
    // queue behind writers at this point.
    TTransaction transaction(*this, "BEGIN");
    for (const TLegacyStatement &statement : statements)
        Run(statement, command.Parameters, &result);
    // Written before the commit: if a value is bad or the callback throws, whatever the statements
    // changed is rolled back.
    QByteArray stream = result.Write(datasetName, more);
    transaction.Commit();
    return stream;
}

qint64 TSqlExecutor::Execute(const std::vector<TSqlCommand> &batch) {
    // Declared before the transaction, so it is released after it, on failure too. The listener
    // called from Commit therefore still runs under this lock.
    const QMutexLocker writing(&LocalWriteLock());
    // IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would ask for it at the first
    // write, where it can fail with work already done.
    TTransaction transaction(*this, "BEGIN IMMEDIATE");
    const qint64 changed = RunBatch(batch);
    transaction.Commit();
    return changed;
}

QByteArray TSqlExecutor::QueryAfter(const std::vector<TSqlCommand> &batch,
                                    const TSqlCommand &command, int maxRecords) {
    // Translated before the lock is taken, so other writers do not wait for it.
    const std::vector<TLegacyStatement> statements = Statements(command);
    TResult result;
    result.MaxRows = maxRecords;
    result.MaxAnswerBytes = FMaxAnswerBytes;
    const QMutexLocker writing(&LocalWriteLock());
    // Never committed: the batch is undone with the transaction, and no change is announced.
    TTransaction transaction(*this, "BEGIN IMMEDIATE");
    RunBatch(batch);
    for (const TLegacyStatement &statement : statements)
        Run(statement, command.Parameters, &result);
    // The answer is complete in memory before the transaction is rolled back on leaving.
    return result.Write(QStringLiteral("DATA"), {});
}

qint64 TSqlExecutor::RunBatch(const std::vector<TSqlCommand> &batch) {
    // A batch repeats its texts (one per saved row): each distinct text is translated and
    // prepared once.
    std::vector<std::vector<TLegacyStatement>> prepared;
    // Maps a text to its place in prepared, and of gives that place for each command. The texts A,
    // B, A make two translations and of = {0, 1, 0}.
    QHash<QString, size_t> byText;
    std::vector<size_t> of;
    for (const TSqlCommand &command : batch) {
        auto it = byText.constFind(command.SQL);
        if (it == byText.constEnd()) {
            it = byText.insert(command.SQL, prepared.size());
            prepared.push_back(Statements(command));
        }
        of.push_back(*it);
    }
    // Finalised before this returns, so before the caller's transaction ends: a prepared
    // statement left open would keep its read going.
    std::vector<std::vector<TPrepared>> statements(prepared.size());
    // Sized once before the first run, as Run gets the address of an element and a later resize
    // would move it.
    for (size_t k = 0; k < prepared.size(); ++k)
        statements[k].resize(prepared[k].size());
    qint64 changed = 0;
    // Commands run in the order of the batch, even where they share a statement, since a later one
    // may rest on what an earlier one wrote.
    for (size_t i = 0; i < batch.size(); ++i)
        for (size_t s = 0; s < prepared[of[i]].size(); ++s)
            changed += Run(prepared[of[i]][s], batch[i].Parameters, nullptr, &statements[of[i]][s]);
    return changed;
}

// -- the server's own work inside a client's transaction ----------------------------------------

struct TSqlExecutor::TCallStatements {
    struct TText {
        std::vector<TLegacyStatement> Statements;
        // Prepared[i] holds the statements of Statements[i]; both have the same length.
        std::vector<TPrepared> Prepared;
    };
    // Holds pointers, so the reference that Of returns stays good when the hash grows.
    QHash<QString, std::shared_ptr<TText>> ByText;

    TText &Of(const TSqlCommand &command, TSqlExecutor &executor) {
        std::shared_ptr<TText> &text = ByText[command.SQL];
        if (!text) {
            text = std::make_shared<TText>();
            text->Statements = executor.Statements(command);
            text->Prepared.resize(text->Statements.size());
        }
        return *text;
    }
};

// Runs the batch and then the callback in one transaction: an exception from either undoes both.
// The callback works through QueryHere, ExecuteHere and NextKeyHere; Execute or Query would begin
// a second transaction, which SQLite refuses inside an open one.
qint64 TSqlExecutor::ExecuteThen(const std::vector<TSqlCommand> &batch,
                                 const std::function<void()> &then) {
    const QMutexLocker writing(&LocalWriteLock());
    TTransaction transaction(*this, "BEGIN IMMEDIATE");
    qint64 changed = 0;
    {
        // The prepared statements are finalised before the commit: one left open would keep
        // its read going.
        FCall = std::make_shared<TCallStatements>();
        // A shared_ptr calls its deleter even for a null pointer, so this resets FCall when the
        // block ends, also by an exception.
        const std::shared_ptr<void> done(nullptr, [this](void *) { FCall.reset(); });
        changed = RunBatch(batch);
        then();
    }
    transaction.Commit();
    return changed;
}

// Sees what the batch and earlier calls wrote, though it is not committed yet. There is no row
// limit, but the limit on the answer's size holds.
QByteArray TSqlExecutor::QueryHere(const TSqlCommand &command) {
    if (!FCall)
        throw Exception(QStringLiteral("QueryHere runs only inside ExecuteThen"));
    TCallStatements::TText &text = FCall->Of(command, *this);
    TResult result;
    result.MaxAnswerBytes = FMaxAnswerBytes;
    // The prepared statements are kept in FCall, so a callback that repeats a text with other
    // values does not have it prepared again.
    for (size_t s = 0; s < text.Statements.size(); ++s)
        Run(text.Statements[s], command.Parameters, &result, &text.Prepared[s]);
    return result.Write(QStringLiteral("DATA"), {});
}

// Opens no transaction and commits nothing; the changes stand or fall with the ExecuteThen around
// it.
qint64 TSqlExecutor::ExecuteHere(const TSqlCommand &command) {
    if (!FCall)
        throw Exception(QStringLiteral("ExecuteHere runs only inside ExecuteThen"));
    TCallStatements::TText &text = FCall->Of(command, *this);
    qint64 changed = 0;
    for (size_t s = 0; s < text.Statements.size(); ++s)
        changed += Run(text.Statements[s], command.Parameters, nullptr, &text.Prepared[s]);
    return changed;
}

// Gives the next number for a key field: one more than the larger of the stored counter and the
// highest value in the table. Counter 40 and highest row 57 give 58; counter 60 and 57 give 61, so
// the numbers of deleted rows are not given out again.
qint32 TSqlExecutor::NextKeyHere(const QString &table, const QString &field) {
    if (!FCall)
        throw Exception(QStringLiteral("NextKeyHere runs only inside ExecuteThen"));
    const TLocalTable *t = FSchema.FindTable(table);
    // Views, hidden tables, unknown tables and unknown fields end in the same message, so it does
    // not reveal that a hidden table exists.
    const TLocalColumn *c =
        t && !t->IsView && !IsHiddenTable(t->Name) ? t->FindColumn(field) : nullptr;
    if (!c)
        throw EROException(QStringLiteral("Table %1 has no field %2").arg(table, field));
    // The server's own statements: the counters are no table of the client's SQL.
    FTrusted = true;
    // Lowers the flag on every way out, the exceptions below included; otherwise the client's next
    // statement would run without the authorizer's checks.
    const std::shared_ptr<void> untrusted(nullptr, [this](void *) { FTrusted = false; });
    // Runs one statement and gives the first column of its first row, or 0 when there is none, as
    // for a counter not stored yet. The texts are bound to ?1, ?2 and so on.
    const auto value = [this](const QString &sql, const QList<QByteArray> &texts) -> qint64 {
        sqlite3_stmt *raw = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(FDb, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
            RaiseSQLite(FDb);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> st(raw, &sqlite3_finalize);
        for (int i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(raw, i + 1, texts[i].constData(), int(texts[i].size()),
                              SQLITE_TRANSIENT);
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW)
            return sqlite3_column_int64(raw, 0);
        if (rc != SQLITE_DONE)
            RaiseSQLite(FDb);
        return 0;
    };
    // Taken from the schema instead of the arguments, so that callers who spell the names in
    // another letter case share one counter.
    const QByteArray tableName = t->Name.toUtf8(), fieldName = c->Name.toUtf8();
    // Names cannot be bound as parameters, so they are written into the SQL quoted, with inner
    // quotes doubled: a"b becomes "a""b".
    const auto quoted = [](const QString &name) {
        return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
    };
    qint64 next = std::max(value(QStringLiteral("SELECT LastValue FROM AutonumberCounters WHERE "
                                                "TableName = ?1 AND FieldName = ?2"),
                                 {tableName, fieldName}),
                           value(QStringLiteral("SELECT coalesce(MAX(%1), 0) FROM %2")
                                     .arg(quoted(c->Name), quoted(t->Name)),
                                 {}));
    // Here next is still the last number used, so 2147483647 means none is left. The check comes
    // before the increment and makes the cast at the end exact.
    if (next >= INT32_MAX)
        throw EROException(
            QStringLiteral("The counter %1 of %2 has run out of numbers").arg(c->Name, t->Name));
    ++next;
    // The counter is written in the same transaction as the rows: if that is rolled back, the
    // number is free again. The statement returns no row, so the 0 from value is ignored.
    value(QStringLiteral("INSERT OR REPLACE INTO AutonumberCounters (TableName, FieldName, "
                         "LastValue) VALUES (?1, ?2, %1)")
              .arg(next),
          {tableName, fieldName});
    return qint32(next);
}
