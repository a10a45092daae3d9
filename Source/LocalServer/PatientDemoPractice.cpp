#include "PatientDemoPractice.h"

#include "LocalDatabase.h"
#include "LocalServer.h"
#include "LocalSql.h"

#include "RTL/SysUtils.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

static void InitDemoResources() {
    // The resources live in the server's core library: make sure they are registered.
    Q_INIT_RESOURCE(LocalServer);
}

bool ApplyPatientDemoPractice(QSqlDatabase db) {
    InitDemoResources();
    QSqlQuery Count(db);
    if (!Count.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Patients)")) || !Count.next())
        throw Exception(Count.lastError().text());
    if (Count.value(0).toBool())
        return false;
    TLocalTransaction Transaction(db);
    // The people first; the accounting script completes their transactions, the schedule
    // books them with the providers it made.
    for (const char *Name : {":/LocalServer/Demo/patients.sql", ":/LocalServer/Demo/accounting.sql",
                             ":/LocalServer/Demo/scheduling.sql", ":/LocalServer/Demo/tasks.sql",
                             ":/LocalServer/Demo/edi.sql",
                             ":/LocalServer/Demo/image-repository.sql",
                             ":/LocalServer/Demo/charts.sql"}) {
        QFile Script(QString::fromLatin1(Name));
        if (!Script.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("The demo practice is missing: ") + Script.fileName());
        const QString Text = QString::fromUtf8(Script.readAll());
        for (const QString &Statement : Text.split(QStringLiteral(";\n"))) {
            QString Sql;
            for (const QString &Line : Statement.split(QLatin1Char('\n')))
                if (!Line.trimmed().startsWith(QLatin1String("--")))
                    Sql += Line + QLatin1Char('\n');
            if (Sql.trimmed().isEmpty())
                continue;
            QSqlQuery Query(db);
            if (!Query.exec(Sql))
                throw Exception(QStringLiteral("The demo practice could not be stored: ") +
                                Query.lastError().text());
        }
    }
    Transaction.Commit();
    return true;
}

void RegisterPatientDemoPractice(TLocalServer &server) {
    if (server.Options().DatabaseFile != TLocalServerOptions::DefaultDatabaseFile())
        return;
    ApplyPatientDemoPractice(server.Database().Database());
}
