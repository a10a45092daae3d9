// The local server's own settings (table ServerInfo), written beside the running server as an
// installer would.

#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

// A setting that cannot be written fails the test.
inline void SetServerSetting(const QString &DatabaseFile, const QString &Name,
                             const QString &Value) {
    const QString Connection = QUuid::createUuid().toString();
    {
        QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        Db.setDatabaseName(DatabaseFile);
        Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        ASSERT_TRUE(Db.open());
        QSqlQuery Q(Db);
        Q.prepare(QStringLiteral("INSERT OR REPLACE INTO ServerInfo (Name, Value) VALUES (?, ?)"));
        Q.addBindValue(Name);
        Q.addBindValue(Value);
        ASSERT_TRUE(Q.exec());
    }
    QSqlDatabase::removeDatabase(Connection);
}
