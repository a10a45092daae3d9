// The demo patients on a test server: its default database has them, a test's new database
// does not, so a test writes them in beside the running server (needs KVLocalServerCore).

#pragma once

#include "LocalServerFixture.h"
#include "PatientDemoPractice.h"

#include <QSqlDatabase>
#include <QString>
#include <QUuid>

inline bool ApplyPatientDemoPractice(LocalServerFixture &Server) {
    const QString Connection = QUuid::createUuid().toString();
    bool Applied = false;
    {
        QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        Db.setDatabaseName(Server.DatabaseFile());
        Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        Applied = Db.open() && ApplyPatientDemoPractice(Db);
    }
    QSqlDatabase::removeDatabase(Connection);
    return Applied;
}
