/*
 * SQLite's hooks on one connection turn row writes into record changes. The pre-update hook finds
 * the table in the schema map, reads the key and the related columns while the old and new row can
 * still be read, and merges the result into the pending list. The commit hook empties that list
 * into the callback; the rollback hook discards it. The declared related columns are shared by the
 * process under a mutex, and a watcher copies those of a table when it meets a table name other
 * than the last one.
 */
#include "LocalDataChanges.h"
#include "LocalDatabase.h"

#include "RTL/SysUtils.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <algorithm>

// The pre-update hook is compiled into the system's SQLite; its declarations need the switch.
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK
#endif
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcLocalDataChanges, "kelva.localserver.datachanges", QtInfoMsg)

namespace {

using TKind = TLocalDataChange::TKind;

// The newline keeps the two parts apart: data ID "A" with key "B1" and data ID "AB" with key "1"
// get different entries.
QString IndexKey(const TLocalDataChange &change) {
    return change.DataID + QLatin1Char('\n') + change.ID;
}

// Copies the content into the QVariant, because SQLite's value objects do not outlive the hook
// call. NULL becomes an invalid QVariant, which TextOfKeyValue turns into an empty text.
QVariant ValueOf(sqlite3_value *value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                          sqlite3_value_bytes(value)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(value)),
                                   sqlite3_value_bytes(value)));
    default:
        return QVariant();
    }
}

struct TRelatedColumns {
    QMutex Lock;
    // By upper-case table name: column and data ID.
    QHash<QString, std::vector<std::pair<QString, QString>>> Columns;
};

// Created at the first call, so a declaration made during static initialization finds it ready.
TRelatedColumns &RelatedColumns() {
    static TRelatedColumns related;
    return related;
}

// Appends what is not there yet and keeps the order of first sight. Equality covers IsInteger too,
// so integer 5 and text "5" of one data ID stay two entries.
void AddRelated(std::vector<TLocalDataChange::TRelated> &to,
                const std::vector<TLocalDataChange::TRelated> &from) {
    for (const TLocalDataChange::TRelated &item : from)
        if (std::find(to.begin(), to.end(), item) == to.end())
            to.push_back(item);
}

// ValueOf yields LongLong for an integer; the other types count when a caller of DataChangeOfRow
// passes its own key values.
bool IsIntegerValue(const QVariant &value) {
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt ||
           type == QMetaType::ULongLong;
}

// Blob keys are written in lower-case hex: the bytes 0A FF become "0aff".
QString TextOfKeyValue(const QVariant &value) {
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toHex());
    return value.isNull() ? QString() : value.toString();
}

} // namespace

std::optional<TLocalDataChange>
DataChangeOfRow(const TLocalTable &table, TLocalDataChange::TKind kind, const QVariantList &key) {
    if (table.DataID.isEmpty() || table.IsView)
        return std::nullopt;
    TLocalDataChange change;
    change.Kind = kind;
    change.DataID = table.DataID;
    QStringList parts;
    for (const QVariant &value : key)
        parts << TextOfKeyValue(value);
    change.ID = parts.join(QLatin1Char(';'));
    // Key values 12 and "A" give the ID "12;A" and leave this false; the single integer 12 gives
    // "12" and true, the single text "12" gives "12" and false.
    change.IsInteger = key.size() == 1 && IsIntegerValue(key.first());
    return change;
}

void AddRelatedDataIDColumn(const QString &table, const QString &column, const QString &dataID) {
    TRelatedColumns &related = RelatedColumns();
    const QMutexLocker lock(&related.Lock);
    // The table name is folded to upper case here and again in TLocalDataChangeWatcher::Table;
    // both must fold alike or the declaration is not found. Declaring the same pair twice adds
    // nothing.
    auto &columns = related.Columns[table.toUpper()];
    const std::pair<QString, QString> entry{column, dataID};
    if (std::find(columns.begin(), columns.end(), entry) == columns.end())
        columns.push_back(entry);
}

// -- TLocalDataChangeList ---------------------------------------------------------------------

void TLocalDataChangeList::Add(const TLocalDataChange &change) {
    const QString key = IndexKey(change);
    const auto it = FIndex.constFind(key);
    // FIndex holds positions in FChanges. They stay valid because entries are only appended until
    // Take or Clear empties both containers together.
    if (it == FIndex.constEnd()) {
        FIndex.insert(key, FChanges.size());
        FChanges.push_back(change);
        return;
    }
    TLocalDataChange &known = FChanges[*it];
    // Merged before the kinds are weighed, so a record that was named only by an intermediate
    // state of the row is still reported.
    AddRelated(known.Related, change.Related);
    if (known.DataID.isEmpty()) {
        // Added and deleted again within the transaction: as if new.
        known = change;
        return;
    }
    // Pairs without a branch keep the known kind: Added then Edited stays Added, and Edited then
    // Edited stays Edited.
    switch (known.Kind) {
    // A deletion here only blanks the DataID. Erasing the entry would shift those behind it and
    // make their positions in FIndex wrong.
    case TKind::Added:
        // Nobody outside saw it: it stays added, or it never was.
        if (change.Kind == TKind::Deleted)
            known.DataID.clear();
        break;
    case TKind::Edited:
        if (change.Kind == TKind::Deleted)
            known.Kind = TKind::Deleted;
        break;
    case TKind::Deleted:
        if (change.Kind == TKind::Added)
            known.Kind = TKind::Edited;
        break;
    }
}

// Skips the blanked entries. The rest are moved out, so Clear must follow before the list is used
// again.
TLocalDataChanges TLocalDataChangeList::Take() {
    TLocalDataChanges result;
    result.reserve(FChanges.size());
    for (TLocalDataChange &change : FChanges)
        if (!change.DataID.isEmpty())
            result.push_back(std::move(change));
    Clear();
    return result;
}

void TLocalDataChangeList::Clear() {
    FChanges.clear();
    FIndex.clear();
}

// -- TLocalDataChangeWatcher ------------------------------------------------------------------

TLocalDataChangeWatcher::TLocalDataChangeWatcher(sqlite3 *db,
                                                 std::shared_ptr<const TLocalSchema> schema,
                                                 TCommitted committed)
    : FDb(db)
    , FSchema(std::move(schema))
    , FCommitted(std::move(committed)) {
    // The hooks get this object's address as their context, so the watcher has to stay where it
    // was built until its destructor runs.
    sqlite3_preupdate_hook(FDb, &TLocalDataChangeWatcher::PreUpdate, this);
    sqlite3_commit_hook(FDb, &TLocalDataChangeWatcher::Committing, this);
    sqlite3_rollback_hook(FDb, &TLocalDataChangeWatcher::RolledBack, this);
}

TLocalDataChangeWatcher::~TLocalDataChangeWatcher() {
    // Without this SQLite would go on calling into a destroyed object at the next write.
    sqlite3_preupdate_hook(FDb, nullptr, nullptr);
    sqlite3_commit_hook(FDb, nullptr, nullptr);
    sqlite3_rollback_hook(FDb, nullptr, nullptr);
}

// The pointer returned lies inside FSchema, which the watcher keeps alive. An unknown name is
// remembered as well, with a null table, so repeated writes to it cost no second lookup.
const TLocalTable *TLocalDataChangeWatcher::Table(const char *name) {
    // Statements touch one table many times in a row: the same name costs no conversion.
    if (FLastTableName.isNull() || qstrcmp(FLastTableName.constData(), name) != 0) {
        FLastTableName = QByteArray(name);
        const QString tableName = QString::fromUtf8(name);
        FLastTable = FSchema ? FSchema->FindTable(tableName) : nullptr;
        FLastRelated.clear();
        if (FLastTable) {
            TRelatedColumns &related = RelatedColumns();
            const QMutexLocker lock(&related.Lock);
            // Declared columns are turned into positions once per change of table name. A declared
            // column the table lacks matches nothing and is left out.
            for (const auto &[column, dataID] : related.Columns.value(tableName.toUpper()))
                for (int i = 0; i < int(FLastTable->Columns.size()); ++i)
                    if (FLastTable->Columns[size_t(i)].Name.compare(column, Qt::CaseInsensitive) ==
                        0)
                        FLastRelated.emplace_back(i, dataID);
        }
    }
    return FLastTable;
}

// SQLite calls this before it writes the row, and sqlite3_preupdate_old and sqlite3_preupdate_new
// may be used only during this call. An insert has no old row and a delete no new one, so the
// switch below asks just for the side that exists.
void TLocalDataChangeWatcher::PreUpdate(void *self, sqlite3 *db, int op, const char *dbName,
                                        const char *table, long long oldRowID, long long newRowID) {
    auto *watcher = static_cast<TLocalDataChangeWatcher *>(self);
    // Temporary tables and attached files are nobody's records.
    if (qstrcmp(dbName, "main") != 0)
        return;
    const TLocalTable *t = watcher->Table(table);
    if (!t || t->DataID.isEmpty())
        return;

    // Where the key's fields are; none stands for the rowid.
    QList<int> columns;
    // The positions follow the order of KeyFields, not that of the table's columns, because the ID
    // joins the values in that order.
    for (const QString &field : t->KeyFields) {
        int index = -1;
        for (int i = 0; i < int(t->Columns.size()); ++i)
            if (t->Columns[size_t(i)].Name.compare(field, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0)
            return; // a key the table does not have: SchemaTables is wrong, nothing to name
        columns << index;
    }
    const auto keyOf = [&](bool old) {
        QVariantList key;
        if (columns.isEmpty()) {
            key << QVariant(qlonglong(old ? oldRowID : newRowID));
            return key;
        }
        for (const int column : columns) {
            sqlite3_value *value = nullptr;
            if ((old ? sqlite3_preupdate_old(db, column, &value)
                     : sqlite3_preupdate_new(db, column, &value)) != SQLITE_OK ||
                !value) {
                // A value that cannot be read still takes its place: 12 followed by such a value
                // gives "12;", so the other fields do not move up.
                key << QVariant();
                continue;
            }
            key << ValueOf(value);
        }
        return key;
    };
    // The records the row names before (old) or after the change.
    const auto relatedOf = [&](bool old) {
        std::vector<TLocalDataChange::TRelated> result;
        // A NULL reference names no record and is passed over.
        for (const auto &[column, dataID] : watcher->FLastRelated) {
            sqlite3_value *value = nullptr;
            if ((old ? sqlite3_preupdate_old(db, column, &value)
                     : sqlite3_preupdate_new(db, column, &value)) != SQLITE_OK ||
                !value || sqlite3_value_type(value) == SQLITE_NULL)
                continue;
            const QVariant v = ValueOf(value);
            AddRelated(result, {{dataID, TextOfKeyValue(v), IsIntegerValue(v)}});
        }
        return result;
    };
    const auto add = [&](TKind kind, const QVariantList &key,
                         std::vector<TLocalDataChange::TRelated> related) {
        if (std::optional<TLocalDataChange> change = DataChangeOfRow(*t, kind, key)) {
            change->Related = std::move(related);
            watcher->FPending.Add(*change);
        }
    };

    switch (op) {
    case SQLITE_INSERT:
        add(TKind::Added, keyOf(false), relatedOf(false));
        break;
    case SQLITE_DELETE:
        add(TKind::Deleted, keyOf(true), relatedOf(true));
        break;
    default: {
        const QVariantList before = keyOf(true);
        const QVariantList after = keyOf(false);
        // An update that moves a row from parent 3 to parent 4 is one edit that names both
        // parents. If the key itself goes from 7 to 9, the update becomes Deleted 7 followed by
        // Added 9.
        if (before == after) {
            std::vector<TLocalDataChange::TRelated> related = relatedOf(true);
            AddRelated(related, relatedOf(false));
            add(TKind::Edited, after, std::move(related));
        } else {
            // A new key: the record under the old one is gone.
            add(TKind::Deleted, before, relatedOf(true));
            add(TKind::Added, after, relatedOf(false));
        }
        break;
    }
    }
}

// A result other than 0 would make SQLite roll the transaction back, so each path returns 0.
int TLocalDataChangeWatcher::Committing(void *self) {
    auto *watcher = static_cast<TLocalDataChangeWatcher *>(self);
    if (watcher->FPending.IsEmpty())
        return 0;
    // Taken before the callback runs, so the next transaction starts with an empty list even if
    // the callback throws. The result can be empty: a record added and deleted again leaves a
    // blanked entry, which IsEmpty still counts.
    const TLocalDataChanges changes = watcher->FPending.Take();
    // An exception must not unwind through SQLite; the commit goes ahead without the events.
    try {
        if (watcher->FCommitted)
            watcher->FCommitted(changes);
    } catch (const Exception &e) {
        qCWarning(lcLocalDataChanges).noquote()
            << "data-change events lost:" << e.ClassName() << e.Message();
    } catch (const std::exception &e) {
        qCWarning(lcLocalDataChanges).noquote() << "data-change events lost:" << e.what();
    }
    return 0;
}

void TLocalDataChangeWatcher::RolledBack(void *self) {
    static_cast<TLocalDataChangeWatcher *>(self)->FPending.Clear();
}

// Qt hands out the native handle inside a QVariant. The type name is checked first, since the cast
// below takes the variant's storage to be a sqlite3 pointer and reads the pointer out of it.
sqlite3 *SQLiteConnectionOf(const QSqlDatabase &database) {
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw Exception(QStringLiteral("The server's database is not SQLite"));
    sqlite3 *result = *static_cast<sqlite3 *const *>(handle.constData());
    if (!result)
        throw Exception(QStringLiteral("The server's database is not open"));
    return result;
}
