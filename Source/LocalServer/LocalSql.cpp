#include "LocalSql.h"
#include "LocalDatabase.h"

#include "RO/Exceptions.h"

#include <QSqlError>
#include <QSqlResult>
#include <QVariant>

#include <sqlite3.h>

#include <utility>

namespace {

[[noreturn]] void LocalSqlRaise(const QSqlQuery &query) {
    const QSqlError error = query.lastError();
    // What the server stopped says so: SQLite's own text is only "interrupted".
    if (error.nativeErrorCode() == QString::number(SQLITE_INTERRUPT))
        throw EROException(QStringLiteral("The statement was stopped: it ran longer than the "
                                          "server allows"));
    throw EROException(error.databaseText());
}

// Whether the prepared statement changes the database.
bool LocalSqlWrites(const QSqlQuery &query) {
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return true;
    sqlite3_stmt *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    return statement && !sqlite3_stmt_readonly(statement);
}

void LocalSqlExec(QSqlDatabase &db, const char *sql) {
    QSqlQuery query(db);
    if (!query.exec(QString::fromLatin1(sql)))
        LocalSqlRaise(query);
}

} // namespace

QRecursiveMutex &LocalWriteLock() {
    static QRecursiveMutex lock;
    return lock;
}

QSqlQuery LocalSqlRun(const QSqlDatabase &db, const QString &sql, const QVariantList &values) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        LocalSqlRaise(query);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    std::optional<QMutexLocker<QRecursiveMutex>> writing;
    if (LocalSqlWrites(query))
        writing.emplace(&LocalWriteLock());
    if (!query.exec())
        LocalSqlRaise(query);
    return query;
}

TLocalTransaction::TLocalTransaction(QSqlDatabase db)
    : FDb(std::move(db)) {
    FWriting.emplace(&LocalWriteLock());
    LocalSqlExec(FDb, "BEGIN IMMEDIATE");
}

TLocalTransaction::~TLocalTransaction() {
    if (!FDone) {
        QSqlQuery query(FDb);
        query.exec(QStringLiteral("ROLLBACK"));
    }
}

void TLocalTransaction::Commit() {
    LocalSqlExec(FDb, "COMMIT");
    FDone = true;
    FWriting.reset();
}
