/*
 * Reports the database version and lets authorised users list and end login sessions. Both
 * services are thin: the version comes from the database's schema, and the sessions come from the
 * login services, so no state is kept here beyond references to the server and the calling
 * session. Ending a session depends on the list, because the identifier shown there is what the
 * caller sends back to be matched.
 */
#include "MainProgramServices.h"

#include "EventServices.h"
#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerAdminLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/GUID.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Listing and ending sessions both ask for this one right. The returned user matters only to the
// ending, which passes the name on for the audit.
TLoginSessionUser RequireSessionAdministration(TLocalServer &server,
                                               const TROServerSession &session,
                                               const QString &what) {
    return GroupPermissions::RequireAdministrativeRight(
        server, session, QStringLiteral("SESSIONADMINCLIENT"),
        QStringLiteral("Administration - Server Sessions"), what);
}

class TDatabaseAdminService : public TDatabaseAdminSvc_ServiceImpl {
public:
    TDatabaseAdminService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    // Needs no administrative right, unlike the setter.
    qint32 DBVersionGet() override { return FServer.Database().SchemaVersion(); }

    // Never changes the version. With the schema at 12, setting 12 returns quietly, while setting
    // 13 is logged and raises. The right is checked first, so even an unchanged value is refused
    // to a user without it.
    void DBVersionSet(qint32 NewDBVersion) override {
        const TLoginSessionUser user = GroupPermissions::RequireAdministrativeRight(
            FServer, FSession, QStringLiteral("BB86F4271A0543DBA145F35825229E26"),
            QStringLiteral("Administration - Database Version"),
            QStringLiteral("Setting the database version"));
        const int current = FServer.Database().SchemaVersion();
        if (NewDBVersion != current) {
            FServer.Log(QStringLiteral("database version %1 refused for user %2: the schema is "
                                       "at %3")
                            .arg(NewDBVersion)
                            .arg(user.UserName)
                            .arg(current));
            throw EDBVersionNewValueInvalid(
                QStringLiteral("The database version is that of its schema (%1) and cannot be "
                               "set to %2")
                    .arg(current)
                    .arg(NewDBVersion));
        }
    }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
};

class TSessionAdminService : public TSessionAdminSvc_ServiceImpl {
public:
    TSessionAdminService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TZOLTSessionAdminSessions> GetSessions() override {
        RequireSessionAdministration(FServer, FSession, QStringLiteral("The list of sessions"));
        auto result = std::make_unique<TZOLTSessionAdminSessions>();
        for (const TLoginSessionInfo &info : LoginSessions(FServer)) {
            TZOLTSessionAdminSession *row = result->Add();
            // The reference: a session's own ID would let whoever reads it act as that session.
            // The caller's own is its own to know, and marks its row.
            row->SetSessionID(info.ClientID == FSession.ClientID ? info.ClientID.ToString()
                                                                 : info.Reference);
            // Both names go into one arg call, which replaces them in a single pass, so a "%2"
            // inside a user name is not taken for a placeholder. User "admin" on computer "FRONT1"
            // reads "admin on FRONT1".
            row->SetDescription(
                info.ComputerName.isEmpty()
                    ? info.UserName
                    : QStringLiteral("%1 on %2").arg(info.UserName, info.ComputerName));
            row->SetCreated(info.Created);
            row->SetLastAccessed(info.LastAccessed);
            row->SetDatabaseName(info.DatabaseName);
            row->SetIPAddress(info.Peer);
            row->SetAppName(info.AppID);
        }
        return result;
    }

    void KillSession(const QString &SessionID) override {
        const TLoginSessionUser user =
            RequireSessionAdministration(FServer, FSession, QStringLiteral("Ending a session"));
        TGUID reference;
        // Rejects text that is no GUID as well as the empty GUID, which the check after the search
        // uses to mean that nothing matched. The echoed text is cut to 64 characters and escaped,
        // as it comes straight from the caller.
        if (!TGUID::TryFromString(SessionID.trimmed(), reference) || reference.IsEmpty())
            throw EROException(QStringLiteral("\"%1\" is not a session ID")
                                   .arg(ROEscapeLogText(SessionID.left(64))));
        TGUID clientID;
        // Accepts what GetSessions hands out: a reference for any session, or the plain client ID
        // for the caller's own. Another session's client ID matches nothing, even if it is
        // correct. Both sides are compared as parsed GUIDs, not as text.
        for (const TLoginSessionInfo &info : LoginSessions(FServer))
            if (TGUID::FromString(info.Reference) == reference ||
                (info.ClientID == reference && reference == FSession.ClientID))
                clientID = info.ClientID;
        // Also reached when the session ended after the caller fetched the list, or was already
        // ended by an earlier call, since LoginSessions leaves those out.
        if (clientID.IsEmpty())
            throw EROException(
                QStringLiteral("The session %1 is not logged in").arg(reference.ToString()));
        // Told first: once ended, the session's calls are refused, its poll aside.
        RaiseForceLogout(FServer, clientID);
        EndLoginSession(FServer, clientID, user.UserName);
    }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

// Each service is registered under two names that lead to the same class, so a client using either
// name gets the same checks and behaviour.
void RegisterMainProgramServices(TLocalServer &server) {
    RegisterSessionService<TDatabaseAdminService>(server, {"DatabaseAdminSvc", "ZOLTDatabaseAdminSvc"});
    RegisterSessionService<TSessionAdminService>(server, {"SessionAdminSvc", "ZOLTSessionAdminSvc"});
}
