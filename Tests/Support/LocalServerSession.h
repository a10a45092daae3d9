// Logging a client in to KVLocalServer: the passwords the server wrote into its folder, the
// login call itself and a session of its own. For tests of the server and of the client alike.

#pragma once

#include "LocalServerFixture.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace LocalServerLogin {

// The server writes it beside its database, named after it.
inline QString PasswordFile(LocalServerFixture &server) {
    const QFileInfo database(server.DatabaseFile());
    return database.absolutePath() + u'/' + database.completeBaseName() +
           QStringLiteral("-admin-password.txt");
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
    QString Version = QStringLiteral("5.0.0.0");
};

// Where the product's client logs in from: its own connection and application.
inline TLoginPlace KelvaPlace(const QString &version = QStringLiteral("5.0.0.0")) {
    TLoginPlace place;
    place.ConnectionName = QStringLiteral("KVLocalServer");
    place.AppID = QStringLiteral("Kelva");
    place.Version = version;
    return place;
}

inline bool LogIn(ILoginSvc &login, const QString &userName, const QString &password,
                  const TLoginPlace &place = {}) {
    TZOLTLoginRequest request;
    request.SetUserName(userName);
    request.SetPassword(password);
    request.SetConnectionName(place.ConnectionName);
    request.SetComputerName(place.ComputerName);
    request.SetLocationID(place.LocationID);
    request.SetVersion(place.Version);
    request.SetAppID(place.AppID);
    return login.Login(&request);
}

// The administrator, with the password the server generated, from the product's client.
inline bool LogInAsAdministrator(ILoginSvc &login, LocalServerFixture &server,
                                 const TLoginPlace &place = KelvaPlace()) {
    return LogIn(login, QStringLiteral("admin"), AdministratorPassword(server), place);
}

// Statements through the legacy data service as one batch (one transaction).
inline void ExecuteBatch(ILegacyDataSvc &data, const QStringList &statements) {
    TLegacySQLArray batch;
    for (const QString &sql : statements) {
        auto *statement = new TLegacySQL;
        statement->SetSQL(sql);
        batch.Add(statement);
    }
    data.LegacyExecSQL(&batch);
}

// One statement through the legacy data service, as a batch of one.
inline void ExecuteSQL(ILegacyDataSvc &data, const QString &sql) {
    ExecuteBatch(data, {sql});
}

// A session of its own on the server, logged in as it is made.
struct TSession {
    // As the administrator, from the product's client.
    explicit TSession(LocalServerFixture &server)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel()) {
        LoggedIn = LogInAsAdministrator(*CoLoginSvc::Create(Message, Channel), server);
    }
    TSession(LocalServerFixture &server, const QString &userName, const QString &password,
             const TLoginPlace &place = {})
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel()) {
        LoggedIn = LogIn(*CoLoginSvc::Create(Message, Channel), userName, password, place);
    }

    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    bool LoggedIn = false;
};

} // namespace LocalServerLogin
