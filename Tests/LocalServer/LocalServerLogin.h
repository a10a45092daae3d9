// Helpers the local server's login tests share: logging in (LocalServerSession.h), what a call
// raised and the server's database opened beside it.

#pragma once

#include "LocalServerSession.h"

#include "RO/Channel.h"
#include "RO/Message.h"
#include "RO/Serializer.h"
#include "RTL/SysUtils.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace LocalServerLogin {

// What a call raised, as "Class: message".
inline QString Raised(const std::function<void()> &call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("no exception");
}

// A call of a service whose contract the test does not link, in the session of `session`: the
// operation's text parameters in their order. What it raised, "no exception" once answered.
inline QString TextsCall(const IROMessage &session, IROTransportChannel &channel,
                         const QString &library, const QString &service, const QString &operation,
                         const QList<QPair<QString, QString>> &texts) {
    return Raised([&] {
        auto *message = NewInterfaced<TROBinMessage>();
        TInterfacePtr<IROMessage> hold(message);
        // The header carries the ID it has when it is begun.
        message->SetClientID(session.ClientID());
        message->InitializeRequestMessage(nullptr, library, service, operation);
        for (const auto &[name, value] : texts)
            message->Serializer().WriteUnicodeString(name, value);
        message->Finalize();
        channel.Dispatch(message);
    });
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
        EXPECT_TRUE(query.exec(sql))
            << sql.toStdString() << ": " << query.lastError().text().toStdString();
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

// A user of groupID with the administrator's password, which need not be changed.
inline void AddUserWithAdministratorPassword(TDatabaseFile &db, qint32 userID,
                                             const QString &userName, qint32 groupID) {
    db.Exec(QStringLiteral("INSERT INTO Users (UserID, UserName, GroupID) VALUES (%1, '%2', %3)")
                .arg(userID)
                .arg(userName)
                .arg(groupID));
    db.Exec(QStringLiteral("INSERT INTO UserPasswords SELECT %1, Algorithm, Iterations, Salt, "
                           "Hash, ChangedAt, 0 FROM UserPasswords WHERE UserID = 1")
                .arg(userID));
}

// The group of userID holds value of the key; no value at all when it is negative.
inline void GrantUsersGroup(TDatabaseFile &db, qint32 userID, const QString &key, int value) {
    db.Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE PermissionKey = '%1' AND GroupID = "
                           "(SELECT GroupID FROM Users WHERE UserID = %2)")
                .arg(key)
                .arg(userID));
    if (value >= 0)
        db.Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) SELECT GroupID, '%1', %2 FROM Users WHERE "
                               "UserID = %3")
                    .arg(key)
                    .arg(value)
                    .arg(userID));
}

} // namespace LocalServerLogin
