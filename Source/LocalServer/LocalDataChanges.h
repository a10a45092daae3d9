#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
class QSqlDatabase;
class TLocalSchema;
struct TLocalTable;

// A change of one record as the clients' data-change events carry it: the data ID of its table
// (SchemaTables) and its key.
struct TLocalDataChange {
    enum class TKind { Added, Edited, Deleted };

    TKind Kind = TKind::Edited;
    QString DataID;
    // The key's value as text; a key of several fields is their values joined by ';'.
    QString ID;
    // The key is one field holding an integer.
    bool IsInteger = false;

    // Records of other data IDs the row names (AddRelatedDataIDColumn), each once: for an edit
    // those named before and after it.
    struct TRelated {
        QString DataID;
        QString ID;
        bool IsInteger = false;
        bool operator==(const TRelated &) const = default;
    };
    std::vector<TRelated> Related;

    bool operator==(const TLocalDataChange &) const = default;
};

// A column of a table whose value is the key of a record of another data ID: each change of the
// table's rows carries that record as a related data ID (DropDown's DROPDOWNTYPEID as
// "DROPDOWNTYPE"). Declared by the services as the server starts, for every server of the
// process; watchers made before see it from their next table.
void AddRelatedDataIDColumn(const QString &table, const QString &column, const QString &dataID);

using TLocalDataChanges = std::vector<TLocalDataChange>;

// The change of a row of the table, by the values of its key fields (in KeyFields order, or the
// rowid for a table without a key); nullopt when the table raises no events.
std::optional<TLocalDataChange>
DataChangeOfRow(const TLocalTable &table, TLocalDataChange::TKind kind, const QVariantList &key);

// The changes of one transaction, one per record: a record added and then edited was added, one
// added and deleted again is left out, one deleted and added again was edited.
class TLocalDataChangeList {
public:
    void Add(const TLocalDataChange &change);
    bool IsEmpty() const { return FChanges.empty(); }
    // In the order the records were first touched; empties the list.
    TLocalDataChanges Take();
    void Clear();

private:
    TLocalDataChanges FChanges;
    // Index into FChanges by data ID and key; a dropped record's slot has an empty DataID.
    QHash<QString, size_t> FIndex;
};

// Watches one SQLite connection: every row written to a table that has a data ID, whoever wrote
// it (triggers and foreign-key actions included), becomes a data change, handed to the callback
// when its transaction commits and dropped when it rolls back. The key is read before the row
// changes (the pre-update hook), so a deleted row keeps its key, whatever its type.
//
// The callback runs inside SQLite's commit and must not use the connection. A commit that fails
// after it ran has announced changes that did not happen: a client only reads the record again.
// The connection must outlive the watcher, which takes its hooks back when it goes; it holds the
// connection's pre-update, commit and rollback hooks, so one watcher per connection.
class TLocalDataChangeWatcher {
public:
    using TCommitted = std::function<void(const TLocalDataChanges &)>;

    TLocalDataChangeWatcher(sqlite3 *db, std::shared_ptr<const TLocalSchema> schema,
                            TCommitted committed);
    TLocalDataChangeWatcher(const TLocalDataChangeWatcher &) = delete;
    TLocalDataChangeWatcher &operator=(const TLocalDataChangeWatcher &) = delete;
    ~TLocalDataChangeWatcher();

private:
    static void PreUpdate(void *self, sqlite3 *db, int op, const char *dbName, const char *table,
                          long long oldRowID, long long newRowID);
    static int Committing(void *self);
    static void RolledBack(void *self);

    const TLocalTable *Table(const char *name);

    sqlite3 *FDb;
    std::shared_ptr<const TLocalSchema> FSchema;
    TCommitted FCommitted;
    TLocalDataChangeList FPending;
    QByteArray FLastTableName;
    const TLocalTable *FLastTable = nullptr;
    // The related data IDs of FLastTable: column index and data ID.
    std::vector<std::pair<int, QString>> FLastRelated;
};

// The SQLite connection of a Qt database; Exception when it is none or not open.
sqlite3 *SQLiteConnectionOf(const QSqlDatabase &database);
