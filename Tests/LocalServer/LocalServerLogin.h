// Helpers the local server's login tests share: the passwords the server wrote into its folder,
// logging a client in, what a call raised and the server's database opened beside it.

#pragma once

#include "LocalServerFixture.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/SysUtils.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace LocalServerLogin {

inline QString PasswordFile(LocalServerFixture &server) {
    return server.Folder() + QStringLiteral("/KVLocalServer-admin-password.txt");
}

inline QString PasswordFileText(LocalServerFixture &server) {
    QFile file(PasswordFile(server));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The first password in the file: the administrator's.
inline QString AdministratorPassword(LocalServerFixture &server) {
    static const QRegularExpression line(QStringLiteral("^Password: (\\S+)$"),
                                         QRegularExpression::MultilineOption);
    return line.match(PasswordFileText(server)).captured(1);
}

// The generated password of a user, from the file the server wrote.
inline QString GeneratedPassword(LocalServerFixture &server, const QString &userName) {
    const QRegularExpression entry(QStringLiteral("^User name: %1\\nPassword: (\\S+)$")
                                       .arg(QRegularExpression::escape(userName)),
                                   QRegularExpression::MultilineOption);
    return entry.match(PasswordFileText(server)).captured(1);
}

// Where the client says it logs in from; empty texts are left unset.
struct TLoginPlace {
    QString ComputerName = QStringLiteral("WS-1");
    QString ConnectionName;
    QString AppID;
    qint32 LocationID = 0;
};

inline bool LogIn(ILoginSvc &login, const QString &userName, const QString &password,
                  const TLoginPlace &place = {}) {
    TZOLTLoginRequest request;
    request.SetUserName(userName);
    request.SetPassword(password);
    request.SetConnectionName(place.ConnectionName);
    request.SetComputerName(place.ComputerName);
    request.SetLocationID(place.LocationID);
    request.SetVersion(QStringLiteral("5.0.0.0"));
    request.SetAppID(place.AppID);
    return login.Login(&request);
}

// What a call raised, as "Class: message".
inline QString Raised(const std::function<void()> &call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("no exception");
}

// The server's database, opened beside it (the server keeps it in WAL mode).
class TDatabaseFile {
public:
    explicit TDatabaseFile(const QString &fileName)
        : FName(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setDatabaseName(fileName);
        db.open();
    }
    ~TDatabaseFile() { QSqlDatabase::removeDatabase(FName); }
    TDatabaseFile(const TDatabaseFile &) = delete;
    TDatabaseFile &operator=(const TDatabaseFile &) = delete;

    QSqlQuery Exec(const QString &sql) {
        QSqlQuery query(QSqlDatabase::database(FName));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        return query;
    }
    // The rows of a query, one text per row, fields joined with "|".
    QStringList Rows(const QString &sql) {
        QSqlQuery query = Exec(sql);
        QStringList rows;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            rows << fields.join(u'|');
        }
        return rows;
    }

private:
    QString FName;
};

} // namespace LocalServerLogin
