#include "LocalDatabase.h"
#include "LocalDataChanges.h"
#include "LocalSql.h"
#include "SqlDialect.h"

#include "RO/Envelope.h"

#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <map>

// Resources of a static library are registered by hand; registering twice does no harm.
static void InitSchemaResources() {
    // The macro declares a function of the global namespace, so this wrapper has to stay outside
    // any namespace.
    Q_INIT_RESOURCE(LocalServer);
}

namespace {

const QString SchemaFolder = QStringLiteral(":/LocalServer/Schema");

// sqlite3_errmsg tells of the latest call on the connection, so this must run before anything else
// uses it.
[[noreturn]] void RaiseSQLite(const QString &what, sqlite3 *db) {
    throw Exception(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))));
}

// Runs one or more statements and drops any rows they return. An error message quotes the first 80
// characters of the SQL.
void Exec(sqlite3 *db, const QString &sql) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseSQLite(QStringLiteral("Cannot run \"%1\"").arg(sql.left(80)), db);
}

// One prepared statement, finalized on every path.
class TQuery {
public:
    TQuery(sqlite3 *db, const QString &sql)
        : FDb(db) {
        const QByteArray text = sql.toUtf8();
        // When preparing fails SQLite leaves the statement null, so nothing leaks although the
        // destructor does not run after a throwing constructor.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &FStatement, nullptr) !=
            SQLITE_OK)
            RaiseSQLite(QStringLiteral("Cannot prepare \"%1\"").arg(sql.left(80)), db);
    }
    TQuery(const TQuery &) = delete;
    TQuery &operator=(const TQuery &) = delete;
    ~TQuery() { sqlite3_finalize(FStatement); }

    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, which is needed
    // because the UTF-8 buffer is gone when this returns.
    void Bind(int index, const QString &value) {
        const QByteArray text = value.toUtf8();
        sqlite3_bind_text(FStatement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, double value) { sqlite3_bind_double(FStatement, index, value); }
    void Bind(int index, qint64 value) { sqlite3_bind_int64(FStatement, index, value); }
    // True while there is a row to read. An INSERT is run by a single call, which returns false; a
    // result other than a row or the end throws.
    bool Next() {
        const int rc = sqlite3_step(FStatement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            RaiseSQLite(QStringLiteral("Cannot read the schema"), FDb);
        return false;
    }
    // NULL reads as an empty text here; IsNull tells the two apart.
    QString Text(int column) const {
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(FStatement, column)),
            sqlite3_column_bytes(FStatement, column));
    }
    qint64 Integer(int column) const { return sqlite3_column_int64(FStatement, column); }
    bool IsNull(int column) const { return sqlite3_column_type(FStatement, column) == SQLITE_NULL; }

private:
    sqlite3 *FDb;
    sqlite3_stmt *FStatement = nullptr;
};

bool TableExists(sqlite3 *db, const QString &name) {
    TQuery q(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.Bind(1, name);
    return q.Next();
}

// The version number a script's name starts with ("003-legacy-data.sql": 3); 0 for none.
int ScriptVersion(const QString &fileName) {
    // "notes.sql" has no number and gives 0, and so does "000-start.sql"; SchemaScripts refuses
    // both.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)-[^/]+\\.sql$"));
    const QRegularExpressionMatch m = pattern.match(QFileInfo(fileName).fileName());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString Quoted(const QString &identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

// -- the column map ---------------------------------------------------------------------------

const TLocalColumn *TLocalTable::FindColumn(const QString &name) const {
    // Names of other lengths never match: most columns are passed over at once.
    for (const TLocalColumn &c : Columns)
        if (c.Name.size() == name.size() && c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Only the text before the first space decides, whatever its case: "date not null" is Date and
// "money (10)" is Money, while "MONEY(10,2)" is one word that matches nothing and gives Other.
TLocalColumnKind TLocalSchema::KindOfDeclaredType(const QString &declaredType) {
    const QString word = declaredType.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    static const QStringList dates{QStringLiteral("DATE"), QStringLiteral("DATETIME"),
                                   QStringLiteral("TIME"), QStringLiteral("TIMESTAMP")};
    if (dates.contains(word))
        return TLocalColumnKind::Date;
    if (word == QLatin1String("MONEY"))
        return TLocalColumnKind::Money;
    return TLocalColumnKind::Other;
}

// Builds the map in steps that depend on each other: the names, then each table's columns and
// primary key, then the data IDs and keys SchemaTables declares, and last the index by name.
TLocalSchema TLocalSchema::Read(sqlite3 *db) {
    TLocalSchema schema;
    {
        TQuery tables(db, QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN "
                                         "('table', 'view') AND name NOT LIKE 'sqlite_%' "
                                         "ORDER BY name"));
        while (tables.Next()) {
            TLocalTable table;
            table.Name = tables.Text(0);
            table.IsView = tables.Text(1) == QLatin1String("view");
            schema.FTables.push_back(table);
        }
    }
    for (TLocalTable &table : schema.FTables) {
        TQuery info(db, QStringLiteral("PRAGMA table_info(%1)").arg(Quoted(table.Name)));
        std::map<qint64, QString> key;
        while (info.Next()) {
            TLocalColumn column;
            column.Name = info.Text(1);
            column.DeclaredType = info.Text(2);
            column.Kind = KindOfDeclaredType(column.DeclaredType);
            table.Columns.push_back(column);
            // Column 5 of table_info is the place in the primary key, counted from 1, and 0
            // outside it. The map sorts by that place, so columns A, B with PRIMARY KEY (B, A)
            // give the key fields B, A.
            if (info.Integer(5) > 0)
                key[info.Integer(5)] = column.Name;
        }
        for (const auto &[position, name] : key)
            table.KeyFields << name;
    }
    // Without SchemaTables the data IDs stay empty, and DataChangeOfRow then yields no change for
    // any table.
    if (TableExists(db, QStringLiteral("SchemaTables"))) {
        TQuery rows(db, QStringLiteral("SELECT TableName, DataID, KeyFields FROM SchemaTables"));
        while (rows.Next()) {
            auto it = std::find_if(
                schema.FTables.begin(), schema.FTables.end(), [&](const TLocalTable &t) {
                    return t.Name.compare(rows.Text(0), Qt::CaseInsensitive) == 0;
                });
            // A row that names a table the file does not have is passed over.
            if (it == schema.FTables.end())
                continue;
            it->DataID = rows.Text(1);
            // A declared list replaces the primary key entirely: "Id; Line" gives Id and Line,
            // trimmed. NULL or blank text keeps the primary key found above.
            if (!rows.IsNull(2) && !rows.Text(2).trimmed().isEmpty()) {
                it->KeyFields.clear();
                for (const QString &field : rows.Text(2).split(QLatin1Char(';')))
                    it->KeyFields << field.trimmed();
            }
        }
    }
    // The index stores positions, not pointers, so it still holds after the schema is copied or
    // moved.
    for (size_t i = 0; i < schema.FTables.size(); ++i)
        schema.FIndex.insert(schema.FTables[i].Name.toUpper(), i);
    return schema;
}

// Finds the name in any letter case. The pointer is good for as long as this schema object lives.
const TLocalTable *TLocalSchema::FindTable(const QString &name) const {
    const auto it = FIndex.constFind(name.toUpper());
    return it == FIndex.constEnd() ? nullptr : &FTables[*it];
}

// An unknown table or column is not an error; it counts as Other.
TLocalColumnKind TLocalSchema::Kind(const QString &table, const QString &column) const {
    const TLocalTable *t = FindTable(table);
    const TLocalColumn *c = t ? t->FindColumn(column) : nullptr;
    return c ? c->Kind : TLocalColumnKind::Other;
}

// -- statement time ---------------------------------------------------------------------------

namespace {

// Milliseconds of the system's coarse clock: a few nanoseconds to read, a few milliseconds
// fine, which is all a time limit needs.
qint64 CoarseNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The state behind the two SQLite callbacks of one connection, which hold its address. Its
// destructor unhooks them through Db, so it must be destroyed while the connection is still open.
struct TStatementClock {
    sqlite3 *Db = nullptr;
    int Limit = 0;
    const std::atomic<bool> *Stopping = nullptr;
    // When the running statement started; -1 before the first.
    qint64 StartedAt = -1;

    ~TStatementClock() {
        sqlite3_progress_handler(Db, 0, nullptr, nullptr);
        sqlite3_trace_v2(Db, 0, nullptr, nullptr);
    }
};

// A statement starts; the statements of its triggers ("-- TRIGGER ...") are part of it.
int StatementTraced(unsigned type, void *self, void *, void *sql) {
    const char *text = static_cast<const char *>(sql);
    // If a trigger's statements restarted the clock, a statement that fires triggers row after row
    // would get its full time again at each firing.
    if (type == SQLITE_TRACE_STMT && !(text && text[0] == '-' && text[1] == '-'))
        static_cast<TStatementClock *>(self)->StartedAt = CoarseNow();
    return 0;
}

// A result other than 0 makes SQLite abort the running statement with SQLITE_INTERRUPT. With a
// limit of 5000 and a start at 10000 the statement still runs at 15000 and is stopped from 15001
// on. A limit of 0 switches off the time check, but the stop flag still works.
int StatementProgress(void *self) {
    const auto *clock = static_cast<const TStatementClock *>(self);
    // Relaxed order is enough: the flag is read by itself and no other data depends on it.
    if (clock->Stopping && clock->Stopping->load(std::memory_order_relaxed))
        return 1;
    return clock->Limit > 0 && clock->StartedAt >= 0 &&
           CoarseNow() - clock->StartedAt > clock->Limit;
}

// VM steps between two looks at the clock. SQLite looks only where its program loops, and
// one step may make a value as large as the length limit allows (a random blob, a padded
// text: a fraction of a second), so the clock is read nearly each time round: a statement
// stops within one such step of its limit, whatever it computes.
constexpr int ProgressSteps = 8;

} // namespace

// The limit lasts as long as the returned pointer, which destroys the clock as a TStatementClock
// even though its type is void. `stopping` may be null, and otherwise has to outlive the pointer.
// A negative limit counts as none.
std::shared_ptr<void> LimitStatementTime(sqlite3 *db, int milliseconds,
                                         const std::atomic<bool> *stopping) {
    auto clock = std::make_shared<TStatementClock>();
    clock->Db = db;
    clock->Limit = std::max(0, milliseconds);
    clock->Stopping = stopping;
    sqlite3_progress_handler(db, ProgressSteps, &StatementProgress, clock.get());
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementTraced, clock.get());
    return clock;
}

// Must be asked straight after the failed statement, because the next call on the connection
// replaces the error code.
bool StatementWasStopped(sqlite3 *db) {
    return sqlite3_errcode(db) == SQLITE_INTERRUPT;
}

// -- the database -----------------------------------------------------------------------------

TLocalDatabase::TLocalDatabase()
    : FConnectionName(QStringLiteral("KVLocalServer-%1")
                          .arg(QUuid::createUuid().toString(QUuid::WithoutBraces)))
    , FSchema(std::make_shared<TLocalSchema>()) {}

TLocalDatabase::~TLocalDatabase() {
    Close();
}

// Gives the calling thread's connection, opening one at its first use, or an invalid QSqlDatabase
// while no file is open. The result belongs to this thread and must not be handed to another.
QSqlDatabase TLocalDatabase::Database() const {
    const TThreadConnection *connection = OwnConnection();
    return connection ? QSqlDatabase::database(connection->Name, false) : QSqlDatabase();
}

// The time limit comes first and the setups follow in the order they were added; Release undoes
// them backwards. A setup that returns null leaves nothing to keep. OwnConnection calls this with
// FLock held.
void TLocalDatabase::Prepare(sqlite3 *db, TThreadConnection &connection) const {
    connection.Kept.push_back(LimitStatementTime(db, FStatementTimeLimit, &FStopping));
    for (const TConnectionSetup &setup : FSetups)
        if (std::shared_ptr<void> kept = setup(db))
            connection.Kept.push_back(std::move(kept));
}

TLocalDatabase::TThreadConnection *TLocalDatabase::OwnConnection() const {
    QThread *thread = QThread::currentThread();
    QMutexLocker lock(&FLock);
    if (FFileName.isEmpty())
        return nullptr;
    if (const auto it = FConnections.constFind(thread); it != FConnections.constEnd())
        return it->get();
    auto connection = std::make_shared<TThreadConnection>();
    // The thread's address in hex makes the name unique: a thread at 0x7f10 gets the database's
    // own name followed by "-7f10".
    connection->Name = QStringLiteral("%1-%2").arg(FConnectionName).arg(quintptr(thread), 0, 16);
    QSqlError error;
    {
        // The block ends the local QSqlDatabase before Release may remove the connection; Qt
        // requires that no copy is in use by then.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection->Name);
        db.setDatabaseName(FFileName);
        // A writer on another connection locks the file for a while; this makes SQLite wait for it
        // instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeOut));
        if (!db.open())
            error = db.lastError();
    }
    try {
        if (error.isValid())
            throw Exception(
                QStringLiteral("Cannot open the database %1: %2").arg(FFileName, error.text()));
        sqlite3 *handle = SQLiteConnectionOf(QSqlDatabase::database(connection->Name, false));
        // These two settings belong to the connection and not to the file, so each connection sets
        // them again. WAL mode is stored in the file, so Open alone sets it.
        Exec(handle, QStringLiteral("PRAGMA foreign_keys=ON"));
        Exec(handle, QStringLiteral("PRAGMA case_sensitive_like=ON"));
        // The schema's indexes call them: every connection that writes computes them alike.
        RegisterSqlDialectFunctions(handle);
        Prepare(handle, *connection);
    } catch (...) {
        // The connection is not in the map yet, so Close would not find it; it has to be undone
        // here.
        Release(*connection);
        throw;
    }
    FConnections.insert(thread, connection);
    return connection.get();
}

void TLocalDatabase::Release(TThreadConnection &connection) {
    // The thread's objects go first, since they may still use the connection, then what the setups
    // kept, the latest first. All of it has to be gone before the connection is closed below.
    connection.Objects.clear();
    while (!connection.Kept.empty())
        connection.Kept.pop_back();
    if (!QSqlDatabase::contains(connection.Name))
        return;
    {
        // Only its own thread may close it; removing it closes it for any other.
        QSqlDatabase db = QSqlDatabase::database(connection.Name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection.Name);
}

QByteArray TLocalDatabase::Secret(const QString &name) const {
    {
        QMutexLocker lock(&FLock);
        if (const auto it = FSecrets.constFind(name); it != FSecrets.constEnd())
            return it.value();
    }
    constexpr int SecretSize = 32;
    // The block above has let go of FLock by now; Database takes that lock itself.
    const QSqlDatabase db = Database();
    // Two threads that ask at once keep the one value the first wrote.
    LocalSqlRun(db,
                QStringLiteral("INSERT OR IGNORE INTO ServerSecrets (Name, Value) VALUES (?, ?)"),
                {name, ROCrypto::RandomBytes(SecretSize)});
    // The value is read back and not taken from the bytes just offered: if the name already had a
    // row, the INSERT was ignored and the stored value is the one that counts.
    QSqlQuery q =
        LocalSqlRun(db, QStringLiteral("SELECT Value FROM ServerSecrets WHERE Name = ?"), {name});
    const QByteArray value = q.next() ? q.value(0).toByteArray() : QByteArray();
    // Also catches a row that is not there, whose value is empty and so has size 0.
    if (value.size() != SecretSize)
        throw Exception(QStringLiteral("The server's key %1 is damaged").arg(name));
    QMutexLocker lock(&FLock);
    FSecrets.insert(name, value);
    return value;
}

void TLocalDatabase::ReleaseThreadConnection() {
    std::shared_ptr<TThreadConnection> connection;
    {
        QMutexLocker lock(&FLock);
        // The connection of the thread that called Open stays until Close.
        if (QThread::currentThread() == FOwner)
            return;
        // The map is keyed by the thread's address, which a later thread may be given again, so a
        // thread should call this before it ends. The entry is taken out under the lock but
        // released after it, so the objects' destructors run without FLock.
        connection = FConnections.take(QThread::currentThread());
    }
    if (connection)
        Release(*connection);
}

void TLocalDatabase::AddConnectionSetup(TConnectionSetup setup) {
    // The lock covers both steps: a connection made meanwhile would otherwise be in neither the
    // loop nor FSetups, and would miss the setup. Close forgets the setups and Open begins with
    // Close, so they are added after each Open.
    QMutexLocker lock(&FLock);
    for (const std::shared_ptr<TThreadConnection> &connection : std::as_const(FConnections))
        if (std::shared_ptr<void> kept =
                setup(SQLiteConnectionOf(QSqlDatabase::database(connection->Name, false))))
            connection->Kept.push_back(std::move(kept));
    FSetups.push_back(std::move(setup));
}

// Keeps one object for each key and thread, made at the first request and dropped when the
// thread's connection is released. The key is compared as an address. The caller must cast the
// result to the type `make` built for that key.
std::shared_ptr<void>
TLocalDatabase::ThreadObject(const void *key,
                             const std::function<std::shared_ptr<void>()> &make) const {
    TThreadConnection *connection = OwnConnection();
    if (!connection)
        throw Exception(QStringLiteral("The server's database is not open"));
    // Only the thread itself reaches its entry.
    if (const auto it = connection->Objects.constFind(key); it != connection->Objects.constEnd())
        return it.value();
    // Runs without FLock, so it may use the database itself. If it throws, nothing is stored and
    // the next request tries again.
    std::shared_ptr<void> object = make();
    connection->Objects.insert(key, object);
    return object;
}

sqlite3 *TLocalDatabase::Handle() const {
    return SQLiteConnectionOf(Database());
}

QStringList TLocalDatabase::SchemaScripts() {
    InitSchemaResources();
    // Sorted by number and not by name, so "10-b.sql" comes after "2-a.sql". A number used twice
    // is refused, since SchemaVersion has one row per number.
    std::map<int, QString> byVersion;
    const QStringList files = QDir(SchemaFolder).entryList({QStringLiteral("*.sql")}, QDir::Files);
    for (const QString &file : files) {
        const int version = ScriptVersion(file);
        if (version <= 0 || byVersion.count(version))
            throw Exception(QStringLiteral("Schema script %1 has no version of its own").arg(file));
        byVersion[version] = SchemaFolder + QLatin1Char('/') + file;
    }
    // Numbers may leave gaps: work done side by side takes its numbers ahead of time, and a
    // script merged in later below the file's version still applies (see ApplySchema).
    QStringList result;
    for (const auto &[version, name] : byVersion)
        result << name;
    return result;
}

// The calling thread becomes the owner of the main connection. A missing folder is created, and a
// file that was open before is closed first. On failure everything is closed again and the
// exception passes on.
void TLocalDatabase::Open(const QString &fileName) {
    Close();
    const QFileInfo info(fileName);
    QDir().mkpath(info.absolutePath());
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
        db.setDatabaseName(info.absoluteFilePath());
        if (!db.open())
            error = db.lastError();
    }
    if (error.isValid()) {
        QSqlDatabase::removeDatabase(FConnectionName);
        throw Exception(
            QStringLiteral("Cannot open the database %1: %2").arg(fileName, error.text()));
    }
    auto own = std::make_shared<TThreadConnection>();
    own->Name = FConnectionName;
    {
        // Entered before it is set up, because Handle and ApplySchema reach the connection through
        // this map. If a later step throws, Close finds it here and releases it.
        QMutexLocker lock(&FLock);
        FFileName = info.absoluteFilePath();
        FOwner = QThread::currentThread();
        FConnections.insert(FOwner, own);
    }
    // Left true, the flag would make StatementProgress interrupt the statements of the newly
    // opened file.
    FStopping = false;
    // Done before WAL mode is switched on, as SQLite gives the files it puts beside the database
    // the same permissions.
    QFile::setPermissions(FFileName, QFile::ReadOwner | QFile::WriteOwner);
    try {
        sqlite3 *handle = Handle();
        sqlite3_busy_timeout(handle, BusyTimeOut);
        Exec(handle, QStringLiteral("PRAGMA journal_mode=WAL"));
        Exec(handle, QStringLiteral("PRAGMA foreign_keys=ON"));
        // The legacy SQL compares LIKE patterns with letter case.
        Exec(handle, QStringLiteral("PRAGMA case_sensitive_like=ON"));
        // The data tables' declared SELECTs run translated.
        RegisterSqlDialectFunctions(handle);
        // Comes after the dialect functions, which the schema's indexes call, and before the map
        // is read, which has to show the finished tables.
        ApplySchema();
        // A new map replaces the old one as a whole, so whoever still holds the former one keeps
        // it unchanged.
        FSchema = std::make_shared<TLocalSchema>(TLocalSchema::Read(handle));
        // After the schema: an upgrade of a large file may take its time.
        Prepare(handle, *own);
    } catch (...) {
        Close();
        throw;
    }
}

// Clearing the file name under the lock keeps OwnConnection from making new connections; those
// taken out of the map are then released without the lock. Calling it again, or before any Open,
// finds an empty map and does no harm.
void TLocalDatabase::Close() {
    QHash<QThread *, std::shared_ptr<TThreadConnection>> connections;
    {
        QMutexLocker lock(&FLock);
        FSetups.clear();
        connections.swap(FConnections);
        FFileName.clear();
        FOwner = nullptr;
        FSecrets.clear();
    }
    FSchema = std::make_shared<TLocalSchema>();
    for (const std::shared_ptr<TThreadConnection> &connection : std::as_const(connections))
        Release(*connection);
}

int TLocalDatabase::SchemaVersion() const {
    if (!Database().isOpen())
        return 0;
    sqlite3 *db = Handle();
    if (TableExists(db, QStringLiteral("SchemaVersion"))) {
        TQuery q(db, QStringLiteral("SELECT MAX(Version) FROM SchemaVersion"));
        // MAX over an empty table is a single NULL row, which reads as 0.
        return q.Next() ? int(q.Integer(0)) : 0;
    }
    // Files from before SchemaVersion kept their version here only.
    TQuery q(db, QStringLiteral("PRAGMA user_version"));
    return q.Next() ? int(q.Integer(0)) : 0;
}

int TLocalDatabase::LatestSchemaVersion() {
    const QStringList scripts = SchemaScripts();
    // The list is in order of number, so its last script has the highest.
    return scripts.isEmpty() ? 0 : ScriptVersion(scripts.last());
}

// Each script runs in a transaction together with the row that records it, so a failure leaves the
// file at the last script that finished. With rows 1, 2 and 4 and scripts 1 to 4, only script 3
// runs.
void TLocalDatabase::ApplySchema() {
    sqlite3 *db = Handle();
    const QStringList scripts = SchemaScripts();
    const int latest = LatestSchemaVersion();
    const int current = SchemaVersion();
    if (current > latest)
        throw Exception(QStringLiteral("The database %1 has schema version %2, newer than this "
                                       "server's %3: it is left as it is")
                            .arg(FFileName)
                            .arg(current)
                            .arg(latest));
    // What the file has: the rows of SchemaVersion, or, in a file from before it, every script
    // up to its user_version.
    QSet<int> applied;
    // Fixed before the loop on purpose: the first script run creates the table, yet the later ones
    // must still be judged as before. An unrecorded file at user_version 3 skips scripts 1 to 3
    // and runs 4 and 5; a new file is at 0 and runs them all.
    const bool recorded = TableExists(db, QStringLiteral("SchemaVersion"));
    if (recorded) {
        TQuery q(db, QStringLiteral("SELECT Version FROM SchemaVersion"));
        while (q.Next())
            applied.insert(int(q.Integer(0)));
    }
    for (const QString &path : scripts) {
        const int version = ScriptVersion(path);
        if (applied.contains(version) || (!recorded && version <= current))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Schema script %1 is missing").arg(file.fileName()));
        const QString script = QString::fromUtf8(file.readAll());
        const QString name = QFileInfo(file.fileName()).fileName();
        // Checked before the transaction starts, so a refused script has changed nothing.
        if (SqlDropsData(script))
            throw Exception(QStringLiteral("Schema script %1 drops a table or a column; the "
                                           "schema only ever grows")
                                .arg(name));
        // Takes the write lock at once, so the wait for another writer happens here and not in the
        // middle of the script. The script itself must hold no BEGIN or COMMIT, as it runs inside
        // this transaction.
        Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            // Has to be asked before the CREATE below, after which the answer would always be yes.
            const bool hasTable = TableExists(db, QStringLiteral("SchemaVersion"));
            Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaVersion ("
                                    "Version INTEGER PRIMARY KEY, Script TEXT NOT NULL, "
                                    "AppliedAt DATE)"));
            // A file from before SchemaVersion: its scripts so far, applied at a time unknown.
            if (!hasTable)
                for (const QString &earlier : scripts) {
                    const int earlierVersion = ScriptVersion(earlier);
                    // The scripts come in ascending order, so the rest are newer still. In a new
                    // file `current` is 0 and no earlier rows are written.
                    if (earlierVersion > current)
                        break;
                    TQuery row(db, QStringLiteral("INSERT INTO SchemaVersion (Version, Script) "
                                                  "VALUES (?, ?)"));
                    row.Bind(1, qint64(earlierVersion));
                    row.Bind(2, QFileInfo(earlier).fileName());
                    row.Next();
                }
            const QByteArray text = script.toUtf8();
            char *error = nullptr;
            if (sqlite3_exec(db, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                // Copied first, because the message's memory belongs to SQLite and is freed on the
                // next line.
                const QString message = QString::fromUtf8(error);
                sqlite3_free(error);
                throw Exception(QStringLiteral("Schema script %1: %2").arg(name, message));
            }
            TQuery row(db, QStringLiteral("INSERT INTO SchemaVersion (Version, Script, AppliedAt) "
                                          "VALUES (?, ?, ?)"));
            row.Bind(1, qint64(version));
            row.Bind(2, name);
            row.Bind(3, double(Now().Value()));
            // Steps the INSERT to its end; a write still in progress would make the COMMIT fail.
            row.Next();
            Exec(db, QStringLiteral("PRAGMA user_version=%1").arg(std::max(version, current)));
            Exec(db, QStringLiteral("COMMIT"));
        } catch (...) {
            // Called directly and not through Exec, so a failing rollback cannot throw and hide
            // the error that led here.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}
