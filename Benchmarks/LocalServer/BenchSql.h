#pragma once

// The statements of a benchmark's fill; an error raises std::runtime_error.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <stdexcept>

// Runs a prepared statement once with Values bound in order (a fill's statements are prepared
// once and run for every row).
inline void BenchSqlExec(QSqlQuery &Query, const QVariantList &Values = {}) {
    for (const QVariant &Value : Values)
        Query.addBindValue(Value);
    if (!Query.exec())
        throw std::runtime_error(Query.lastError().text().toStdString());
}

// One statement, its values bound.
inline void BenchSqlRun(QSqlDatabase &Db, const QString &Sql, const QVariantList &Values = {}) {
    QSqlQuery Query(Db);
    Query.prepare(Sql);
    BenchSqlExec(Query, Values);
}
