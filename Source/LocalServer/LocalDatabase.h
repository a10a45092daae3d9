#pragma once

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;
struct sqlite3;

// What a column holds beyond its SQLite storage class. The schema scripts say it with the
// declared type: DATE, DATETIME, TIME or TIMESTAMP for a date (REAL days since 1899-12-30, as
// the client computes with them), MONEY for money (INTEGER ten-thousandths, exact Currency).
enum class TLocalColumnKind { Other, Date, Money };

struct TLocalColumn {
    QString Name;
    QString DeclaredType;
    TLocalColumnKind Kind = TLocalColumnKind::Other;
};

struct TLocalTable {
    QString Name;
    // In the table's order.
    std::vector<TLocalColumn> Columns;
    // The primary key, unless the table's row in SchemaTables names another.
    QStringList KeyFields;
    // The data ID of the table's data-change events (SchemaTables); empty when it raises none.
    QString DataID;
    bool IsView = false;

    // Without regard to case; nullptr when none.
    const TLocalColumn *FindColumn(const QString &name) const;
};

// The column map of a database: its tables and views with the kinds of their columns, keys and
// data IDs, as the SQL executor and the data-change events read them.
class TLocalSchema {
public:
    // Reads the map of an open database. Raises Exception with SQLite's text.
    static TLocalSchema Read(sqlite3 *db);

    static TLocalColumnKind KindOfDeclaredType(const QString &declaredType);

    const std::vector<TLocalTable> &Tables() const { return FTables; }
    // Without regard to case; nullptr when none.
    const TLocalTable *FindTable(const QString &name) const;
    // Other for an unknown table or column.
    TLocalColumnKind Kind(const QString &table, const QString &column) const;

private:
    std::vector<TLocalTable> FTables;
    // Upper-case name: index in FTables (every statement the client sends looks tables up).
    QHash<QString, size_t> FIndex;
};

// Stops every statement of the connection that runs longer than `milliseconds` (0: none does)
// or once `stopping` turns true: it fails as interrupted (SQLITE_INTERRUPT). Holds the
// connection's progress handler and statement trace until what it returns goes; the connection
// must outlive that.
std::shared_ptr<void> LimitStatementTime(sqlite3 *db, int milliseconds,
                                         const std::atomic<bool> *stopping);
// Whether the last error of the connection was a statement stopped that way.
bool StatementWasStopped(sqlite3 *db);

// The server's SQLite database: one file, opened or created with the schema scripts, with the
// connection settings the legacy SQL expects.
//
// A connection belongs to one thread: the thread that opens the file has the first, every other
// thread that asks for the database gets one of its own, opened with the same settings (a
// server's workers, each with its connection).
//
// The scripts are the resources Schema/NNN-name.sql, applied in the order of NNN (numbers may
// leave gaps; a script not yet recorded applies even below the file's version), each
// all-or-nothing, each recorded as a row of SchemaVersion (and in PRAGMA user_version). A
// script only ever adds: it never drops a table or a column, so an older file is upgraded in
// place with all its rows. A script may name a table's data ID (and a key other than its primary
// key) in SchemaTables.
class TLocalDatabase {
public:
    TLocalDatabase();
    TLocalDatabase(const TLocalDatabase &) = delete;
    TLocalDatabase &operator=(const TLocalDatabase &) = delete;
    ~TLocalDatabase();

    // Creates the file (and its folder) when missing. Raises Exception with the driver's
    // message when the file cannot be opened or the schema cannot be applied, and for a file of
    // a newer schema than this program knows, which is left untouched.
    void Open(const QString &fileName);
    void Close();

    const QString &FileName() const { return FFileName; }
    // The calling thread's connection; an invalid one while the file is not open.
    QSqlDatabase Database() const;
    // Closes the calling thread's own connection and lets go of its thread objects (a worker's,
    // before it ends). Nothing for the thread that opened the file.
    void ReleaseThreadConnection();

    // Runs for every connection as it opens, the open ones included; what it returns is kept
    // until that connection closes, and let go before it. Until Close.
    using TConnectionSetup = std::function<std::shared_ptr<void>(sqlite3 *)>;
    void AddConnectionSetup(TConnectionSetup setup);
    // An object of the calling thread's own, made on first use and let go with the thread's
    // connection (what a thread keeps beside it: another connection, for instance).
    std::shared_ptr<void> ThreadObject(const void *key,
                                       const std::function<std::shared_ptr<void>()> &make) const;

    // A secret of the installation (32 random bytes) by name: made on first ask, kept in the
    // file where no client's SQL reaches it (ServerSecrets). Raises Exception.
    QByteArray Secret(const QString &name) const;

    // Milliseconds each statement may run (30000 unless set; 0: no limit), from the next
    // connection on; and whether statements are stopped now (the server is stopping).
    int StatementTimeLimit() const { return FStatementTimeLimit; }
    void SetStatementTimeLimit(int milliseconds) { FStatementTimeLimit = milliseconds; }
    const std::atomic<bool> *Stopping() const { return &FStopping; }
    // Stops what runs and what starts from now until the file is opened again.
    void StopStatements() { FStopping = true; }
    // The schema version the file is at (the highest script number applied).
    int SchemaVersion() const;
    // Read when the file is opened.
    const TLocalSchema &Schema() const { return *FSchema; }
    std::shared_ptr<const TLocalSchema> SharedSchema() const { return FSchema; }

    // The resource names of the schema scripts, in the order they apply.
    static QStringList SchemaScripts();
    // The highest script number.
    static int LatestSchemaVersion();

    // The milliseconds a connection waits for another's write to end.
    static constexpr int BusyTimeOut = 30000;

private:
    struct TThreadConnection {
        QString Name;
        std::vector<std::shared_ptr<void>> Kept;
        QHash<const void *, std::shared_ptr<void>> Objects;
    };

    sqlite3 *Handle() const;
    void ApplySchema();
    // The settings of every connection, then the setups.
    void Prepare(sqlite3 *db, TThreadConnection &connection) const;
    TThreadConnection *OwnConnection() const;
    static void Release(TThreadConnection &connection);

    QString FConnectionName;
    QString FFileName;
    std::shared_ptr<const TLocalSchema> FSchema;
    QThread *FOwner = nullptr;
    int FStatementTimeLimit = 30000;
    std::atomic<bool> FStopping{false};
    mutable QMutex FLock;
    mutable QHash<QString, QByteArray> FSecrets;
    std::vector<TConnectionSetup> FSetups;
    // The opening thread's (FOwner) and every other thread's.
    mutable QHash<QThread *, std::shared_ptr<TThreadConnection>> FConnections;
};
