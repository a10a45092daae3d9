#include "ServerAdminServices.h"

#include "GroupPermissions.h"
#include "LocalFileTransfers.h"
#include "LocalLongProcesses.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerAdminLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QVariant>

namespace {

// One policy as a ServerInfo row, with the range the administration allows.
struct TPolicyRow {
    const char *Name;
    int Minimum;
    int Maximum;
    const char *Caption;
};

const TPolicyRow PolicyRows[] = {
    {"PasswordMinLength", 3, 20, "The minimum password length"},
    {"PassDisallowFromLastXDays", 0, 365, "The days a password may not be used again"},
    {"PassDisallowLastXPasswords", 0, 50, "The passwords that may not be used again"},
    {"PasswordMaxAgeDays", 0, 365, "The days after which passwords expire"},
    {"AuthNumAttemptsBeforeAction", 3, 20, "The failed logins before action"},
    {"AuthAction", 0, 2, "The authentication failure action"},
    {"AuthActionLockMinutes", 0, 60, "The lock minutes"},
    {"AuthActionLockUnlockRequiresAdmin", 0, 1, "Require admin to unlock"},
    {"AuthActionDelaySeconds", 0, 120, "The delay seconds"},
    {"DirSvcEnabled", 0, 1, "Directory services"},
    {"DirSvcPort", 0, 65535, "The directory service's port"},
    {"SessionsExpireAfter", 0, 365, "The session expiry minutes"},
};

QString Setting(const QSqlDatabase &db, const char *name) {
    QSqlQuery q = LocalSqlRun(db, QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = ?"),
                              {QLatin1String(name)});
    return q.next() ? q.value(0).toString() : QString();
}

class TUserAuthenticationAdminService : public TUserAuthenticationAdminSvc_ServiceImpl {
public:
    TUserAuthenticationAdminService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TZOLTUserAuthenticationSettings> GetSettings() override {
        Require(QStringLiteral("Reading the login security policies"));
        const QSqlDatabase db = FServer.Database().Database();
        const auto number = [&](const char *name) { return Setting(db, name).trimmed().toInt(); };
        auto s = std::make_unique<TZOLTUserAuthenticationSettings>();
        s->SetDirSvcEnabled(number("DirSvcEnabled") != 0);
        s->SetDirSvcHost(Setting(db, "DirSvcHost"));
        s->SetDirSvcPort(number("DirSvcPort"));
        s->SetPassMinLength(number("PasswordMinLength"));
        s->SetPassDisallowFromLastXDays(number("PassDisallowFromLastXDays"));
        s->SetPassDisallowLastXPasswords(number("PassDisallowLastXPasswords"));
        s->SetPassResetDays(number("PasswordMaxAgeDays"));
        s->SetAuthNumAttemptsBeforeAction(number("AuthNumAttemptsBeforeAction"));
        s->SetAuthAction(TZOLTUserAuthenticationAuthAction(std::clamp(number("AuthAction"), 0, 2)));
        s->SetAuthActionLockMinutes(number("AuthActionLockMinutes"));
        s->SetAuthActionLockUnlockRequiresAdmin(number("AuthActionLockUnlockRequiresAdmin") != 0);
        s->SetAuthActionDelaySeconds(number("AuthActionDelaySeconds"));
        s->SetCustomLoginMessage(Setting(db, "CustomLoginMessage"));
        s->SetSessionsExpireAfter(number("SessionsExpireAfter"));
        return s;
    }

    void SetSettings(TZOLTUserAuthenticationSettings *Settings) override {
        const TLoginSessionUser user =
            Require(QStringLiteral("Changing the login security policies"));
        if (!Settings)
            throw EROException(QStringLiteral("The policies are missing"));
        if (Settings->DirSvcEnabled())
            throw EROException(QStringLiteral("Authentication through a directory service is not "
                                              "supported on this system."));
        const QHash<QString, int> values{
            {QStringLiteral("PasswordMinLength"), Settings->PassMinLength()},
            {QStringLiteral("PassDisallowFromLastXDays"), Settings->PassDisallowFromLastXDays()},
            {QStringLiteral("PassDisallowLastXPasswords"), Settings->PassDisallowLastXPasswords()},
            {QStringLiteral("PasswordMaxAgeDays"), Settings->PassResetDays()},
            {QStringLiteral("AuthNumAttemptsBeforeAction"),
             Settings->AuthNumAttemptsBeforeAction()},
            {QStringLiteral("AuthAction"), int(Settings->AuthAction())},
            {QStringLiteral("AuthActionLockMinutes"), Settings->AuthActionLockMinutes()},
            {QStringLiteral("AuthActionLockUnlockRequiresAdmin"),
             Settings->AuthActionLockUnlockRequiresAdmin() ? 1 : 0},
            {QStringLiteral("AuthActionDelaySeconds"), Settings->AuthActionDelaySeconds()},
            {QStringLiteral("DirSvcEnabled"), 0},
            {QStringLiteral("DirSvcPort"), Settings->DirSvcPort()},
            {QStringLiteral("SessionsExpireAfter"), Settings->SessionsExpireAfter()},
        };
        for (const TPolicyRow &row : PolicyRows) {
            const int value = values.value(QLatin1String(row.Name));
            if (value < row.Minimum || value > row.Maximum)
                throw EROException(QStringLiteral("%1 must be from %2 to %3, not %4")
                                       .arg(QLatin1String(row.Caption))
                                       .arg(row.Minimum)
                                       .arg(row.Maximum)
                                       .arg(value));
        }
        constexpr int MaxMessage = 4000;
        if (Settings->CustomLoginMessage().size() > MaxMessage)
            throw EROException(
                QStringLiteral("The login message may have at most %1 characters").arg(MaxMessage));
        QSqlDatabase db = FServer.Database().Database();
        TLocalTransaction transaction(db);
        const auto write = [&](const QString &name, const QVariant &value) {
            LocalSqlRun(db,
                        QStringLiteral("INSERT OR REPLACE INTO ServerInfo (Name, Value) VALUES "
                                       "(?, ?)"),
                        {name, value});
        };
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            write(it.key(), QString::number(it.value()));
        write(QStringLiteral("DirSvcHost"), Settings->DirSvcHost().left(255));
        write(QStringLiteral("CustomLoginMessage"), Settings->CustomLoginMessage());
        transaction.Commit();
        ReloadLoginPolicy(FServer);
        FServer.Log(QStringLiteral("login security policies changed by %1").arg(user.UserName));
    }

    bool IsDirectoryServerAvailable(const QString &Host, qint32 Port) override {
        Require(QStringLiteral("Testing a directory server"));
        if (Host.trimmed().isEmpty() || Port <= 0 || Port > 65535)
            return false;
        QTcpSocket socket;
        socket.connectToHost(Host.trimmed(), quint16(Port));
        const bool available = socket.waitForConnected(ConnectTimeout);
        socket.abort();
        return available;
    }

private:
    static constexpr int ConnectTimeout = 2000;

    TLoginSessionUser Require(const QString &what) {
        const QString key = QStringLiteral("Administration - Login Security Policies");
        return GroupPermissions::RequireAdministrativeRight(FServer, FSession, key, key, what);
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

// -- the object archive

struct TStoredPart {
    QString ObjManID;
    int PartOrder = 0;
    QString File;
    qint64 StoredSize = 0;
};

std::vector<TStoredPart> StoredParts(TLocalServer &server) {
    std::vector<TStoredPart> parts;
    QSqlQuery q = LocalSqlRun(server.Database().Database(),
                              QStringLiteral("SELECT ObjManID, PartOrder, StoredFile, StoredSize "
                                             "FROM ObjManParts ORDER BY ObjManID, PartOrder"));
    while (q.next())
        parts.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(),
                         q.value(3).toLongLong()});
    return parts;
}

QString ObjectsFolder(TLocalServer &server) {
    const QFileInfo database(server.Database().FileName());
    return database.absolutePath() + QLatin1Char('/') + database.completeBaseName() +
           QStringLiteral("-files/objects/");
}

// The real size of a part's file; -1 when it is missing or its name is not the server's own.
qint64 FileSize(const QString &folder, const QString &file) {
    if (!TLocalFileTransfers::IsOwnFileName(file))
        return -1;
    const QFileInfo info(folder + file);
    return info.isFile() ? info.size() : -1;
}

template <class TStep>
QString ForEachPart(TLocalServer &server, TLocalLongProcess &process, TStep step) {
    const std::vector<TStoredPart> parts = StoredParts(server);
    const QString folder = ObjectsFolder(server);
    int faults = 0;
    for (size_t i = 0; i < parts.size() && !process.Cancelled(); ++i) {
        faults += step(parts[i], FileSize(folder, parts[i].File));
        if (i % 50 == 0)
            process.Progress(int(i * 100 / parts.size()),
                             QStringLiteral("%1 of %2 parts").arg(i).arg(parts.size()));
    }
    return QStringLiteral("%1 parts, %2 %3").arg(parts.size()).arg(faults);
}

class TObjManAdminService : public TObjManAdminSvc_ServiceImpl {
public:
    TObjManAdminService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    void VerifyArchiveContents(QString &LongProcessID) override {
        TLocalServer &server = FServer;
        LongProcessID = StartPartsProcess(
            QStringLiteral("Verifying the archive"), QStringLiteral("Verify Archive Contents"),
            QStringLiteral("missing or damaged"), [&server](const TStoredPart &part, qint64 size) {
                if (size == part.StoredSize)
                    return 0;
                server.Log(QStringLiteral("archive: object %1 part %2 is %3")
                               .arg(part.ObjManID)
                               .arg(part.PartOrder)
                               .arg(size < 0 ? QStringLiteral("missing")
                                             : QStringLiteral("of another size")));
                return 1;
            });
    }

    void UpdateDatabaseObjectSizes(QString &LongProcessID) override {
        TLocalServer &server = FServer;
        LongProcessID = StartPartsProcess(
            QStringLiteral("Updating the object sizes"), QStringLiteral("Update Object Sizes"),
            QStringLiteral("updated"), [&server](const TStoredPart &part, qint64 size) {
                if (size < 0 || size == part.StoredSize)
                    return 0;
                LocalSqlRun(server.Database().Database(),
                            QStringLiteral("UPDATE ObjManParts SET StoredSize = ? WHERE ObjManID "
                                           "= ? AND PartOrder = ?"),
                            {size, part.ObjManID, part.PartOrder});
                return 1;
            });
    }

private:
    // A long process over every stored part; step answers 1 for a part it counts.
    template <class TStep>
    QString StartPartsProcess(const QString &what, const QString &name, const QString &counted,
                              TStep step) {
        const TLoginSessionUser user = GroupPermissions::RequireAdministrativeRight(
            FServer, FSession, QStringLiteral("OBJMANADMINCLIENT"),
            QStringLiteral("Administration - Data Archive Management"), what);
        TLocalServer &server = FServer;
        return StartLongProcess(server, name, user.UserName, true,
                                [&server, step, counted](TLocalLongProcess &process) {
                                    return ForEachPart(server, process, step) + counted;
                                });
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

void RegisterServerAdminServices(TLocalServer &server) {
    RegisterSessionService<TUserAuthenticationAdminService>(server, {"UserAuthenticationAdminSvc", "ZOLTUserAuthenticationAdminSvc"});
    RegisterSessionService<TObjManAdminService>(server, {"ObjManAdminSvc", "ZOLTObjManAdminSvc"});
}
