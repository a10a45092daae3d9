#include "LocalSql.h"

#include "RO/Exceptions.h"

#include <QSqlError>

#include <utility>

QSqlQuery LocalSqlRun(const QSqlDatabase &db, const QString &sql, const QVariantList &values) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw EROException(query.lastError().databaseText());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        throw EROException(query.lastError().databaseText());
    return query;
}

TLocalTransaction::TLocalTransaction(QSqlDatabase db)
    : FDb(std::move(db)) {
    if (!FDb.transaction())
        throw EROException(FDb.lastError().databaseText());
}

TLocalTransaction::~TLocalTransaction() {
    if (!FDone)
        FDb.rollback();
}

void TLocalTransaction::Commit() {
    if (!FDb.commit())
        throw EROException(FDb.lastError().databaseText());
    FDone = true;
}
