#pragma once

#include "LocalDataChanges.h"
#include "LocalDatabase.h"

#include "RTL/Variants.h"

#include <QByteArray>
#include <QList>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
class TDAStreamWriter;
struct TLegacyStatement;

// One of the client's SQL texts with its named parameters (":Name" in the text, matched
// without regard to case).
struct TSqlCommand {
    struct TParameter {
        QString Name;
        Variant Value;
    };
    QString SQL;
    QList<TParameter> Parameters;
};

// A row the client's SQL changed: the table and its rowid (SQLite's update hook).
struct TSqlRowChange {
    enum class TKind { Insert, Update, Delete };
    TKind Kind = TKind::Insert;
    QString Table;
    qint64 RowID = 0;
};

// Runs the client's SQL texts on the server's database: a connection of its own, with the
// original dialect's functions (MONTH, DAY, YEAR, GETDATE; UPPER and LOWER for every letter,
// not only ASCII), the translation of SqlDialect.h and its functions; parameters are always
// bound, never pasted.
//
// Values: a date parameter or value becomes its day number (REAL), money its ten-thousandths
// (INTEGER) wherever it goes into a money column; elsewhere (a factor) a Currency value is its
// amount. Results come
// back typed by the column map: date columns as date-times, money columns (and sums and other
// expressions of them) as exact Currency.
//
// What the client's SQL may not do (SQLite's authorizer): ATTACH and DETACH, load_extension,
// any PRAGMA beyond reading a table's columns, indexes and foreign keys, changing the schema
// (tables, indexes, views, triggers: the schema scripts alone do that), transaction statements
// (each call is one transaction of its own), and any access to UserPasswords, PasswordHistory and
// ServerSecrets, or writes to the schema's own tables SchemaVersion and SchemaTables, to the logs
// and the server's settings (AuditLog, DataLog, LoginAudit, PerformanceIssues, ServerInfo, ...) and
// to the tables that services keep and guard (ConfigStore, GroupPermissions; only the triggers
// named by AllowTriggerWrites reach them, for a session that may administer users). The server's
// own code reads and writes all of them on its own connections. Writes to the user
// administration's tables
// (Users, UserGroups, Groups, Roles, USER2ROLE, EmailSet, DBCONFIG) need SetSessionRights;
// Users.UserPassword reads as NULL for everybody and is never written; the secret columns (the
// mail accounts' EmailSet.POPPASSWORD and SMTPPASSWORD, the portal's WEBPATIENT passwords,
// CloudSettings.PASSWORD, ChDIRECTSettings.DIRECTPASSWORD) are never read, and CloudSettings,
// ChDIRECTSettings and the portal accounts are written by their services only, which check their
// rights. A table kept behind a view of the schema (the image repository's) is reached through
// that view and its triggers only: "inside a view" means one of the schema's own views or
// triggers, never a name the statement gives a common table expression. REPLACE (REPLACE INTO,
// INSERT OR REPLACE) is refused: it would delete a row without its delete triggers, and a signed
// encounter's row is never replaced. The connection's own statements (sqlite_stmt) and the
// file's pages (dbstat) are not read. randomblob() and random() come from the thread's own
// generator. A refused statement raises EZOLTPermissionDenied (on the wire) saying what was
// refused, e.g. "You do not have permission to change the table "Users"."; a failing one
// EROException with SQLite's text. Nothing of the call stays.
class TSqlExecutor {
public:
    // Opens the database file (which must exist) and reads its column map. Raises Exception.
    explicit TSqlExecutor(const QString &fileName);
    TSqlExecutor(const TSqlExecutor &) = delete;
    TSqlExecutor &operator=(const TSqlExecutor &) = delete;
    ~TSqlExecutor();

    // The rows of the text's last statement with result columns, as a Data Abstract data stream
    // holding the dataset datasetName; maxRecords above 0 limits the rows. `more` (when given)
    // adds what follows that dataset in the stream, told whether the statement had more rows
    // than the limit. The text's statements run as one transaction.
    using TMoreData = std::function<void(TDAStreamWriter &writer, bool truncated)>;
    QByteArray Query(const TSqlCommand &command, int maxRecords = -1,
                     const QString &datasetName = QStringLiteral("DATA"),
                     const TMoreData &more = {});
    // Runs the commands in order as one transaction: all of them, or (when one fails) none.
    // Returns the rows the statements inserted, changed or deleted.
    qint64 Execute(const std::vector<TSqlCommand> &batch);
    // The rows of the command as the batch would leave the database: the batch and the command
    // run in one transaction that is then rolled back, so nothing of either stays. For a client
    // that reads inside its own transaction what its pending statements wrote.
    QByteArray QueryAfter(const std::vector<TSqlCommand> &batch, const TSqlCommand &command,
                          int maxRecords = -1);
    // Runs the batch, then `then`, as one transaction: committed when `then` returns, nothing of
    // either kept when one fails. Inside `then`, QueryHere, ExecuteHere and NextKeyHere work in
    // that transaction and see what it wrote (the server's own work on what a client's batch
    // stored, such as the owed amounts of a saved visit). Returns the rows the batch changed.
    qint64 ExecuteThen(const std::vector<TSqlCommand> &batch, const std::function<void()> &then);
    // The rows of a query, as Query gives them; each distinct text is prepared once per call.
    QByteArray QueryHere(const TSqlCommand &command);
    qint64 ExecuteHere(const TSqlCommand &command);
    // The next key of the table's key field from the server's counters (AutonumberCounters),
    // above every key the table holds; the counter moves with the transaction.
    qint32 NextKeyHere(const QString &table, const QString &field);

    const TLocalSchema &Schema() const { return FSchema; }
    // Each statement runs at most statementMilliseconds (0: no limit) and stops once stopping
    // turns true; an answer (and any one value) may not pass maxAnswerBytes (0: no limit).
    // Either fails the call, with nothing of it kept.
    void SetLimits(int statementMilliseconds, const std::atomic<bool> *stopping,
                   qint64 maxAnswerBytes);
    // What the session of the statements run next may do: change users and groups (only a
    // session whose user holds the right to, else any user could make himself an
    // administrator), and whether it is an administrator's (who alone makes a group one of
    // administrators; SessionIsAdministrator is for the triggers that check it).
    void SetSessionRights(bool userAdministration, bool administrator) {
        FUserAdministration = userAdministration;
        FAdministrator = administrator;
    }
    bool SessionIsAdministrator() const { return FAdministrator; }
    // Whether the session may sign document objects (the execute right of "SIGNOBJECTS"), for
    // the triggers that guard the signing writes.
    void SetSessionMaySign(bool value) { FMaySign = value; }
    bool SessionMaySign() const { return FMaySign; }
    // Whether the session may change locked transactions ("EDITLOCKEDTRANS"), for the triggers
    // that guard them.
    void SetSessionMayEditLocked(bool value) { FMayEditLocked = value; }
    bool SessionMayEditLocked() const { return FMayEditLocked; }
    // The user of the session whose statements run next (0: none), for the views and triggers
    // that keep a user to his own rows.
    void SetSessionUserID(qint32 value) { FSessionUserID = value; }
    qint32 SessionUserID() const { return FSessionUserID; }
    // The client's SQL reaches the main table only through the server's temporary views and
    // triggers on this connection, never by its own statements.
    void ReachOnlyThroughView(const QString &table);

    // Record tables whose writes need the session's rights of a permission key (the
    // services' own code writes them freely): for the table, upper-cased, the bits the session
    // holds (2 add, 4 edit, 8 delete). A guarded table missing from the map is not writable.
    // Registered once per process, before the first executor runs.
    static void GuardTable(const QString &table, const QString &permissionKey, bool byRowAction);
    struct TGuardedTable {
        QString PermissionKey;
        // True: insert needs add, update edit, delete delete (the record's own table); false:
        // any write needs add or edit (rows that go with a record).
        bool ByRowAction = true;
    };
    static QHash<QString, TGuardedTable> GuardedTables();
    // A table the client's SQL reads and never writes: its service alone does, under rules of
    // its own. Registered once per process, before the first executor runs.
    static void WrittenByServiceOnly(const QString &table);
    void SetTableRights(QHash<QString, int> rights) { FTableRights = std::move(rights); }
    // The bits the session holds of the guarded table (0 for any other), for the triggers that
    // ask for a right beyond the one of the write itself.
    int SessionTableRights(const QString &table) const {
        return FTableRights.value(table.toUpper(), 0);
    }
    // Permission keys whose bits the server's own triggers ask of the session beside the table
    // rights (SessionPermissionRights); registered once per process, before the first call.
    static void AskPermission(const QString &permissionKey);
    static QStringList AskedPermissions();
    // Columns of a guarded table that a session may update with a bit of an asked key although it
    // lacks the table's edit right (a transmission's own counters of its claim profile).
    static void UpdatableWith(const QString &table, const QStringList &columns,
                              const QString &permissionKey, int bit);
    void SetPermissionRights(QHash<QString, int> rights) { FPermissionRights = std::move(rights); }
    // The bits (1 view to 16 execute) the session holds of an asked key; 0 for any other.
    int SessionPermissionRights(const QString &permissionKey) const {
        return FPermissionRights.value(permissionKey, 0);
    }

    // Whether the client's SQL may not read the table at all.
    static bool IsHiddenTable(const QString &table);

    // A function of the client's SQL, pure and safe in views and triggers: values in, one value
    // out. An exception becomes the statement's error (its message).
    using TFunction = std::function<Variant(const QList<Variant> &arguments)>;
    void AddFunction(const QString &name, int arguments, TFunction function);
    // Runs SQL of the server's own (temporary views and triggers on this connection) past the
    // authorizer.
    void RunTrusted(const QString &sql);
    // For the functions a guard's triggers call.
    sqlite3 *Handle() const { return FDb; }
    // The trigger may write the guarded service tables, for a session that may administer users.
    void AllowTriggerWrites(const QString &trigger);

    // After each commit, the rows that the call changed.
    std::function<void(const std::vector<TSqlRowChange> &)> OnChanges;
    // Hands every committed change of a record that a data ID names to `committed`
    // (TLocalDataChangeWatcher), from now until the executor goes.
    void WatchDataChanges(TLocalDataChangeWatcher::TCommitted committed);

private:
    class TTransaction;
    struct TResult;
    struct TPreparedStatement;
    struct TPrepared;
    struct TCallStatements;
    struct TTranslations;

    // The text's statements as translated for SQLite (SqlDialect.h); "The SQL text holds no
    // statement" for none.
    std::vector<TLegacyStatement> Statements(const TSqlCommand &command);

    // The batch's statements in order, inside the caller's transaction; the rows they changed.
    qint64 RunBatch(const std::vector<TSqlCommand> &batch);
    // Returns the rows its writing statements changed. With `prepared`, the statements are
    // prepared on its first use and reused after (a batch repeats its texts).
    qint64 Run(const TLegacyStatement &statement, const QList<TSqlCommand::TParameter> &parameters,
               TResult *result, TPrepared *prepared = nullptr);
    // Binds and runs one prepared statement; the rows it changed.
    qint64 Step(const TPreparedStatement &st, const TLegacyStatement &statement,
                const QList<TSqlCommand::TParameter> &parameters, TResult *result);
    void Trusted(const char *sql);
    // The names the next statement gives itself (FStatementNames); refuses REPLACE.
    void ReadStatementWords(const QString &sql);
    // The names of the schema's views and triggers, main and temporary (FSchemaContexts).
    void ReadSchemaContexts();
    static int Authorize(void *self, int action, const char *a, const char *b, const char *db,
                         const char *inner);
    static int Answer(TSqlExecutor *executor, int action, const char *a, const char *b,
                      const char *db, const char *inner);
    [[noreturn]] void RaiseStatementError();
    static void RowChanged(void *self, int op, const char *db, const char *table, qint64 rowid);

    sqlite3 *FDb = nullptr;
    TLocalSchema FSchema;
    bool FTrusted = false;
    bool FUserAdministration = false;
    bool FAdministrator = false;
    bool FMaySign = false;
    bool FMayEditLocked = false;
    qint32 FSessionUserID = 0;
    QList<QString> FViewOnlyTables;
    QHash<QString, int> FTableRights;
    QHash<QString, int> FPermissionRights;
    QList<QString> FTriggerWriters;
    // Upper case: what the authorizer may take as "inside the schema" when SQLite names the
    // view or trigger an access comes from, and the statement's own names that shadow them.
    QSet<QString> FSchemaContexts;
    QSet<QString> FStatementNames;
    // The statement being prepared writes Users.
    bool FWritesUsers = false;
    // Why the authorizer refused the statement being prepared.
    QString FRefusal;
    std::vector<std::unique_ptr<TFunction>> FFunctions;
    std::vector<TSqlRowChange> FChanges;
    std::unique_ptr<TLocalDataChangeWatcher> FWatcher;
    std::shared_ptr<void> FClock;
    // The texts prepared during ExecuteThen's `then`; set only while it runs.
    std::shared_ptr<TCallStatements> FCall;
    std::shared_ptr<TTranslations> FTranslations;
    int FStatementTimeLimit = 0;
    qint64 FMaxAnswerBytes = 0;
};
