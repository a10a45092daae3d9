#include "UserAdministrationServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "SqlExecutor.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/SysUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr int MaxPasswordLength = 30;
constexpr int DefaultMinPasswordLength = 8;

int MinPasswordLength(TLocalServer &server) {
    QSqlQuery q = LocalSqlRun(
        server.Database().Database(),
        QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = 'PasswordMinLength'"));
    bool ok = false;
    const int value = q.next() ? q.value(0).toString().trimmed().toInt(&ok) : 0;
    return ok && value > 0 ? value : DefaultMinPasswordLength;
}

class TUserAdministrationService : public TUserAdministrationSvc_ServiceImpl {
public:
    TUserAdministrationService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    void SetUserPassword(qint32 UserID, const QString &NewPassword) override {
        if (!GroupPermissions::MayConfigureGroupsAndUsers(FServer, FSession)) {
            FServer.Log(QStringLiteral("password of user %1 not set from %2: the user lacks %3")
                            .arg(UserID)
                            .arg(FSession.Peer.isEmpty() ? QStringLiteral("-") : FSession.Peer,
                                 GroupPermissions::ConfigureGroupsAndUsers()));
            throw EZOLTPermissionDenied(
                QStringLiteral("You do not have permission to change the passwords of other "
                               "users. The permission \"%1\" is needed.")
                    .arg(GroupPermissions::ConfigureGroupsAndUsers()));
        }
        const int minimum = MinPasswordLength(FServer);
        if (NewPassword.size() < minimum)
            throw EROException(
                QStringLiteral("The password must have at least %1 characters").arg(minimum));
        if (NewPassword.size() > MaxPasswordLength)
            throw EROException(QStringLiteral("The password may have at most %1 characters")
                                   .arg(MaxPasswordLength));
        StoreUserPassword(FServer, UserID, NewPassword);
        FServer.Log(QStringLiteral("password of user %1 set from %2")
                        .arg(UserID)
                        .arg(FSession.Peer.isEmpty() ? QStringLiteral("-") : FSession.Peer));
    }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
};

qint32 GroupIDOf(const Variant &value) {
    bool ok = false;
    const qint64 id = value.AsString().trimmed().toLongLong(&ok);
    if (!ok || id < INT32_MIN || id > INT32_MAX)
        throw EROException(QStringLiteral("A permission list needs a group ID"));
    return qint32(id);
}

bool IsPermissionRow(const Variant &configName) {
    return GroupPermissions::IsPermissionList(configName.AsString().trimmed());
}

// The writes of one row of the view, for the old and for the new values. Each statement applies
// only to its kind of row, so that one trigger serves both kinds.
QString DeleteRow(const QString &row) {
    return QStringLiteral(
               "DELETE FROM GroupPermissions WHERE KVISPERMISSIONLIST(%1.CONFIGNAME) AND "
               "GroupID = %1.LOOKUPID; "
               "DELETE FROM ConfigStore WHERE NOT KVISPERMISSIONLIST(%1.CONFIGNAME) AND "
               "ConfigName = %1.CONFIGNAME AND LookupID = %1.LOOKUPID;")
        .arg(row);
}

QString InsertRow(const QString &row) {
    return QStringLiteral(
               "SELECT RAISE(ABORT, 'A configuration needs a name') WHERE "
               "trim(coalesce(%1.CONFIGNAME, '')) = ''; "
               "DELETE FROM GroupPermissions WHERE KVISPERMISSIONLIST(%1.CONFIGNAME) AND "
               "GroupID = %1.LOOKUPID; "
               "INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue, "
               "ChangedAt) SELECT %1.LOOKUPID, json_extract(value, '$[0]'), "
               "json_extract(value, '$[1]'), GETDATE() FROM "
               "json_each(KVPERMISSIONVALUES(%1.CONFIGNAME, %1.LOOKUPID, %1.CONFIGVALUE)); "
               "INSERT OR REPLACE INTO ConfigStore (ConfigName, LookupID, ConfigValue, "
               "ChangedAt) SELECT %1.CONFIGNAME, %1.LOOKUPID, coalesce(%1.CONFIGVALUE, ''), "
               "GETDATE() WHERE NOT KVISPERMISSIONLIST(%1.CONFIGNAME);")
        .arg(row);
}

} // namespace

void PrepareUserAdministrationSql(TSqlExecutor &executor) {
    executor.AddFunction(QStringLiteral("KVISPERMISSIONLIST"), 1, [](const QList<Variant> &a) {
        return Variant(IsPermissionRow(a[0]) ? 1 : 0);
    });
    executor.AddFunction(QStringLiteral("KVPERMISSIONLINE"), 3, [](const QList<Variant> &a) {
        const QString key = a[1].AsString();
        return Variant(
            key + QLatin1Char('=') +
            GroupPermissions::EncodedValue(GroupIDOf(a[0]), key, qint32(a[2].AsInt64())));
    });
    // The values of a permission row as [[key, value], ...]; none for any other row.
    executor.AddFunction(QStringLiteral("KVPERMISSIONVALUES"), 3, [](const QList<Variant> &a) {
        QJsonArray values;
        if (IsPermissionRow(a[0]))
            for (const auto &[key, value] :
                 GroupPermissions::DecodedValues(GroupIDOf(a[1]), a[2].AsString()))
                values.append(QJsonArray{QJsonValue(key), QJsonValue(value)});
        return Variant(QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact)));
    });

    executor.RunTrusted(QStringLiteral(
        "CREATE TEMP VIEW DBCONFIG (LOOKUPID, CONFIGNAME, CONFIGVALUE) AS "
        "SELECT LookupID, ConfigName, ConfigValue FROM ConfigStore "
        "WHERE NOT KVISPERMISSIONLIST(ConfigName) "
        "UNION ALL "
        "SELECT GroupID, 'PERMISSION', group_concat(Line, char(13, 10)) FROM "
        "(SELECT GroupID, KVPERMISSIONLINE(GroupID, PermissionKey, PermissionValue) AS Line "
        "FROM GroupPermissions ORDER BY GroupID, PermissionKey) GROUP BY GroupID"));
    const QString triggers[][2] = {
        {QStringLiteral("DBCONFIGInsert"), QStringLiteral("INSERT")},
        {QStringLiteral("DBCONFIGUpdate"), QStringLiteral("UPDATE")},
        {QStringLiteral("DBCONFIGDelete"), QStringLiteral("DELETE")},
    };
    for (const auto &[name, action] : triggers) {
        QString body;
        if (action != QLatin1String("INSERT"))
            body += DeleteRow(QStringLiteral("OLD"));
        if (action != QLatin1String("DELETE"))
            body += InsertRow(QStringLiteral("NEW"));
        executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER %1 INSTEAD OF %2 ON DBCONFIG "
                                           "BEGIN %3 END")
                                .arg(name, action, body));
        executor.AllowTriggerWrites(name);
    }
}

void RegisterUserAdministrationServices(TLocalServer &server) {
    server.RegisterService(QStringLiteral("UserAdministrationSvc"),
                           [&server](TROServerSession &session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TUserAdministrationService>(server, session));
                           });
}
