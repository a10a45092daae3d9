/*
 * Lets user administrators set passwords and send test mails, and builds the SQL rules for groups,
 * users, mail accounts and configuration. The service methods check the session's permission first
 * and log what they refuse. PrepareUserAdministrationSql does its part on a connection instead:
 * temporary triggers guard administrator status and seal mail passwords, and the view DBCONFIG
 * shows ConfigStore and GroupPermissions as one table. The SQL functions it adds call back into
 * the C++ code here, so that both sides agree on what a permission row is.
 */
#include "UserAdministrationServices.h"

#include "GroupPermissions.h"
#include "LocalMail.h"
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

// Compared with QString's size, which counts UTF-16 units: a character outside the basic plane,
// such as an emoji, counts as two.
constexpr int MaxPasswordLength = 30;
constexpr int DefaultMinPasswordLength = 8;

// The setting is stored as text. " 10 " gives 10, while "abc", "0", "-3" or a missing row gives
// the default of 8.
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

    // All the checks come before StoreUserPassword, so a refused call leaves the old password and
    // any login lock as they were.
    void SetUserPassword(qint32 UserID, const QString &NewPassword) override {
        RequireUserAdministration(QStringLiteral("password of user %1 not set").arg(UserID),
                                  QStringLiteral("change the passwords of other users"));
        // Else a user administrator would log in as an administrator with the password he set.
        if (IsAdministrator(FServer, UserID) && !SessionIsAdministrator()) {
            FServer.Log(QStringLiteral("password of user %1 not set from %2: not an administrator")
                            .arg(UserID)
                            .arg(FSession.Peer.isEmpty() ? QStringLiteral("-") : FSession.Peer));
            throw EZOLTPermissionDenied(
                QStringLiteral("Only an administrator sets an administrator's password"));
        }
        if (NewPassword.size() > MaxPasswordLength)
            throw EROException(QStringLiteral("The password may have at most %1 characters")
                                   .arg(MaxPasswordLength));
        CheckNewPassword(FServer, UserID, NewPassword);
        StoreUserPassword(FServer, UserID, NewPassword);
        // Setting it is how a user administrator lifts a lock after failed logins.
        QSqlQuery name =
            LocalSqlRun(FServer.Database().Database(),
                        QStringLiteral("SELECT UserName FROM Users WHERE UserID = ?"), {UserID});
        if (name.next())
            UnlockLogin(FServer, name.value(0).toString());
        FServer.Log(QStringLiteral("password of user %1 set from %2")
                        .arg(UserID)
                        .arg(FSession.Peer.isEmpty() ? QStringLiteral("-") : FSession.Peer));
    }

    qint32 PasswordMinLength() override { return MinPasswordLength(FServer); }

    void SendTestMail(qint32 EmailSetID, const QString &Recipient) override {
        RequireUserAdministration(
            QStringLiteral("test message of e-mail set %1 not sent").arg(EmailSetID),
            QStringLiteral("use the mail accounts"));
        LocalMail::SendTestMessage(FServer, EmailSetID, Recipient);
    }

private:
    bool SessionIsAdministrator() const {
        // A session that is not logged in has no user and counts as no administrator.
        const std::optional<TLoginSessionUser> user = LoginSessionUser(FServer, FSession);
        return user && IsAdministrator(FServer, user->UserID);
    }

    // The first text goes to the log and the second into the client's message. With no peer known,
    // the log reads "password of user 7 not set from -: the user lacks", then the permission's
    // name. The texts go to one arg call, so a percent sign in one of them is not taken for a
    // placeholder.
    void RequireUserAdministration(const QString &refused, const QString &what) {
        if (GroupPermissions::MayConfigureGroupsAndUsers(FServer, FSession))
            return;
        FServer.Log(QStringLiteral("%1 from %2: the user lacks %3")
                        .arg(refused, FSession.Peer.isEmpty() ? QStringLiteral("-") : FSession.Peer,
                             GroupPermissions::ConfigureGroupsAndUsers()));
        throw EZOLTPermissionDenied(
            QStringLiteral("You do not have permission to %1. The permission \"%2\" is needed.")
                .arg(what, GroupPermissions::ConfigureGroupsAndUsers()));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

qint32 GroupIDOf(const Variant &value) {
    bool ok = false;
    // Parsed with 64 bits and then checked against the 32-bit range, so that 2147483648 is refused
    // rather than wrapped to a negative group. Empty text fails the parse.
    const qint64 id = value.AsString().trimmed().toLongLong(&ok);
    if (!ok || id < INT32_MIN || id > INT32_MAX)
        throw EROException(QStringLiteral("A permission list needs a group ID"));
    return qint32(id);
}

// Surrounding spaces are ignored. KVISPERMISSIONLIST calls this too, so the SQL and the C++ code
// sort a row into the same kind.
bool IsPermissionRow(const Variant &configName) {
    return GroupPermissions::IsPermissionList(configName.AsString().trimmed());
}

// The writes of one row of the view, for the old and for the new values. Each statement applies
// only to its kind of row, so that one trigger serves both kinds.
QString DeleteRow(const QString &row) {
    // The row name, OLD or NEW, replaces each %1. For a permission row the whole list of the group
    // goes, since the view shows that list as a single row.
    return QStringLiteral(
               "DELETE FROM GroupPermissions WHERE KVISPERMISSIONLIST(%1.CONFIGNAME) AND "
               "GroupID = %1.LOOKUPID; "
               "DELETE FROM ConfigStore WHERE NOT KVISPERMISSIONLIST(%1.CONFIGNAME) AND "
               "ConfigName = %1.CONFIGNAME AND LookupID = %1.LOOKUPID;")
        .arg(row);
}

QString InsertRow(const QString &row) {
    // Existing permissions of the group are deleted first, so the new list replaces the old one
    // and a key missing from it is gone. For an ordinary row KVPERMISSIONVALUES returns an empty
    // array, json_each yields no rows and only the last statement writes. A null or blank name
    // aborts the statement, while a null value is stored as empty text.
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

void PrepareUserAdministrationSql(TSqlExecutor &executor, const QByteArray &mailKey) {
    executor.AddFunction(QStringLiteral("KVSESSIONISADMINISTRATOR"), 0,
                         [&executor](const QList<Variant> &) {
                             return Variant(executor.SessionIsAdministrator() ? 1 : 0);
                         });
    // The key is captured by value, so it outlives the caller's argument. A null password stays
    // null instead of becoming a sealed empty one.
    executor.AddFunction(
        QStringLiteral("KVSEALMAILPASSWORD"), 1, [mailKey](const QList<Variant> &a) {
            return VarIsClear(a[0]) ? Null
                                    : Variant(LocalMail::SealPassword(mailKey, a[0].AsString()));
        });
    // Starts with AND because it is appended to a WHEN condition. A null flag counts as 0, and the
    // update trigger compares truth values: 1 to 2 passes, 0 to 1 needs an administrator.
    const QString notAnAdministrator =
        QStringLiteral("AND NOT KVSESSIONISADMINISTRATOR() BEGIN SELECT RAISE(ABORT, 'Only an "
                       "administrator changes which groups are administrators'); END");
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER UserGroupsAdministratorsAdded BEFORE "
                                       "INSERT ON main.UserGroups WHEN "
                                       "coalesce(NEW.IsAdministrator, 0) <> 0 ") +
                        notAnAdministrator);
    // Group 1 is the schema's own rule, for everybody.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER UserGroupsAdministratorsChanged "
                                       "BEFORE UPDATE OF IsAdministrator ON main.UserGroups WHEN "
                                       "OLD.GroupID <> 1 AND "
                                       "(coalesce(NEW.IsAdministrator, 0) <> 0) <> "
                                       "(coalesce(OLD.IsAdministrator, 0) <> 0) ") +
                        notAnAdministrator);
    // Putting a user into a group of administrators (or taking him out) makes or unmakes one
    // as well; user 1 has the schema's own rule.
    const QString notAnAdministratorsMember =
        QStringLiteral("AND NOT KVSESSIONISADMINISTRATOR() BEGIN SELECT RAISE(ABORT, 'Only an "
                       "administrator makes a user an administrator or no longer one'); END");
    // The %1 becomes NEW or OLD. A missing group or a null flag counts as not administrators.
    const QString isAdministrators =
        QStringLiteral("coalesce((SELECT IsAdministrator FROM UserGroups WHERE GroupID = "
                       "%1.GroupID), 0) <> 0");
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER UsersAdministratorAdded BEFORE INSERT "
                                       "ON main.Users WHEN ") +
                        isAdministrators.arg(QStringLiteral("NEW")) + QLatin1Char(' ') +
                        notAnAdministratorsMember);
    // The parentheses make it a comparison of two yes-or-no results; without them the chained <>
    // would be read from left to right. Moving a user from a group with flag 0 to one with flag 1
    // gives 0 against 1 and needs an administrator, while a move between two administrator groups
    // does not.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER UsersAdministratorMoved BEFORE UPDATE "
                                       "OF GroupID ON main.Users WHEN OLD.UserID <> 1 AND (") +
                        isAdministrators.arg(QStringLiteral("NEW")) + QStringLiteral(") <> (") +
                        isAdministrators.arg(QStringLiteral("OLD")) + QStringLiteral(") ") +
                        notAnAdministratorsMember);
    // After the row is written, so that its key is known; what is sealed already stays.
    const char *const sealings[][2] = {
        {"EmailSetSealInsert", "INSERT"},
        {"EmailSetSealUpdate", "UPDATE OF POPPASSWORD, SMTPPASSWORD"}};
    for (const auto &[name, when] : sealings) {
        // The insert trigger's own UPDATE sets both password columns and so sets off the update
        // trigger, which hands the sealed values to KVSEALMAILPASSWORD again. An UPDATE of one
        // password also passes the other through. Both rely on SealPassword returning a sealed
        // value unchanged.
        executor.RunTrusted(
            QStringLiteral("CREATE TEMP TRIGGER %1 AFTER %2 ON main.EmailSet BEGIN UPDATE "
                           "EmailSet SET POPPASSWORD = KVSEALMAILPASSWORD(NEW.POPPASSWORD), "
                           "SMTPPASSWORD = KVSEALMAILPASSWORD(NEW.SMTPPASSWORD) WHERE "
                           "EMAILSETID = NEW.EMAILSETID; END")
                .arg(QLatin1String(name), QLatin1String(when)));
    }

    executor.AddFunction(QStringLiteral("KVISPERMISSIONLIST"), 1, [](const QList<Variant> &a) {
        return Variant(IsPermissionRow(a[0]) ? 1 : 0);
    });
    // Builds one "key=value" line of the list. The encoding is given the group and the key as well
    // as the number, so all three are arguments.
    executor.AddFunction(QStringLiteral("KVPERMISSIONLINE"), 3, [](const QList<Variant> &a) {
        const QString key = a[1].AsString();
        return Variant(
            key + QLatin1Char('=') +
            GroupPermissions::EncodedValue(GroupIDOf(a[0]), key, qint32(a[2].AsInt64())));
    });
    // The values of a permission row as [[key, value], ...]; none for any other row.
    executor.AddFunction(QStringLiteral("KVPERMISSIONVALUES"), 3, [](const QList<Variant> &a) {
        QJsonArray values;
        // The kind is tested before GroupIDOf runs, because an ordinary configuration row may have
        // a LOOKUPID that is no group ID and must not be refused for it.
        if (IsPermissionRow(a[0]))
            for (const auto &[key, value] :
                 GroupPermissions::DecodedValues(GroupIDOf(a[1]), a[2].AsString()))
                values.append(QJsonArray{QJsonValue(key), QJsonValue(value)});
        return Variant(QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact)));
    });

    // The first half shows the ordinary settings. The second folds the permissions of each group
    // into one row named PERMISSION, its lines sorted by key and joined by a carriage return and
    // line feed: a group with three permissions gives one row of three lines, a group with none
    // gives no row.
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
        // An update deletes the old row and then inserts the new one, which also covers a changed
        // name or LOOKUPID. The other way round, an unchanged key would lose the row just written.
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
    // Covers the passwords already stored: the sealing triggers are temporary, so they act only on
    // writes made through a connection that was prepared with them.
    LocalMail::SealStoredPasswords(server);
    server.RegisterService(QStringLiteral("UserAdministrationSvc"),
                           [&server](TROServerSession &session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TUserAdministrationService>(server, session));
                           });
}
