#pragma once

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/GUID.h"

#include <QString>

#include <optional>
#include <vector>

class TLocalServer;
struct TROServerSession;

// The login, session and diagnostics services ("LoginSvc", "LoginPostSvc",
// "DiagnosticToolsSvc", "ProfilingSvc") of the local server.
//
// A login session belongs to the client ID that the login request carried, which is what the
// client's later calls carry too; every service registered through TLocalServer::RegisterService
// needs one from then on, and the event poll as well. Only "LoginSvc" serves before a login.
// Whoever knows the ID acts as the session, so it is kept a secret: no table, log line or answer
// (but the login's own) holds it; what the audit tables, the log and the session administration
// show is its reference (LoginSessionReference). A session that makes no call for the server's
// session time-out ends as if logged out.
//
// Passwords are kept as PBKDF2-HMAC-SHA256 hashes with a random salt per user. A user name
// that failed three times, or an address from which ten logins failed (whatever the names,
// known or not: an unknown one costs the same hashing), waits the server's login delay before
// its next attempt is even checked, and twice as long after every further failure; attempts
// while it waits answer false at once. Failures are logged with the user name, never with the
// password.
//
// A session whose password has expired (marked to be changed, or older than the ServerInfo
// setting "PasswordMaxAgeDays" when that is above 0) is served nothing but "LoginPostSvc" until
// it changes the password: other calls raise EZOLTPermissionDenied, and the event poll does
// not know it. Every login, refused password, logout and password change is a row of
// LoginAudit.
//
// "DiagnosticToolsSvc" serves the uptimes to any session; the crash-report text and the provoked
// exception need "Configure - Exception Handler", the logging settings and the status line
// "Administration - Advanced Logging" (EZOLTPermissionDenied without). The logging settings are
// kept as the ServerInfo row "LogSettings" and applied again when the server starts; the log
// file is a plain name under <database folder>/Logs/.
//
// A database without users gets the administrator "admin" and the demo practice's front desk
// "frontdesk" (staff group), each with a random password that must be changed at the first
// login; both are written once to AdministratorPasswordFile (mode 0600), the administrator
// first; the server logs the file's path. A user's entry leaves the file once the password is
// changed, and the file goes with the last one.
void RegisterLoginServices(TLocalServer &server);

// "<folder of the database>/<its base name>-admin-password.txt".
QString AdministratorPasswordFile(const QString &databaseFile);

// The user a session logged in as.
struct TLoginSessionUser {
    qint32 UserID = 0;
    QString UserName;
    // Switched on by the user (LoginPostSvc.EmergencyAccess): every permission check passes.
    bool EmergencyAccess = false;
};

// For the other services of the same server (the audit log, the user's own counts): the user
// of the call's session; nullopt when the session is not logged in, or when the server has no
// login services.
std::optional<TLoginSessionUser> LoginSessionUser(const TLocalServer &server,
                                                  const TROServerSession &session);
// The user of a call that needs a login: LoginSessionNotFound() without one.
qint32 LoggedInUserID(const TLocalServer &server, const TROServerSession &session);
// What names the session where its ID must not appear: a keyed hash of it, GUID-shaped, the
// same for the same session (across restarts too); empty for none.
QString LoginSessionReference(const TLocalServer &server, const TGUID &clientID);
// The refusal of a call of a session the server does not know (or no longer).
EROSessionNotFound LoginSessionNotFound();
// The user's group has the administrator's rights.
bool IsAdministrator(TLocalServer &server, qint32 userID);

// A live session, as the session administration lists it.
struct TLoginSessionInfo {
    // The server's own: the administration shows Reference.
    TGUID ClientID;
    QString Reference;
    qint32 UserID = 0;
    QString UserName;
    QString ComputerName;
    QString Peer;
    QString AppID;
    QString DatabaseName;
    TDateTime Created;
    TDateTime LastAccessed;
};

// The sessions logged in now, in the order they logged in; those already ended by
// EndLoginSession are left out.
std::vector<TLoginSessionInfo> LoginSessions(const TLocalServer &server);

// Ends a session for its user at once (the session administration's KillSession): from now on
// its calls are refused as those of a session the server does not know, but for the event poll,
// which fetches what was raised for it before (the forced logout), and its logout. If neither
// comes within a few minutes the session is forgotten. False for a session that is not logged
// in. `by` names who ended it, for the audit.
bool EndLoginSession(TLocalServer &server, const TGUID &clientID, const QString &by);

// Stores the user's new password as its salted hash, current (not to be changed at the next
// login), and drops its generated one from the first-run file. Raises EROException for an
// unknown user. The caller checks who may do it.
void StoreUserPassword(TLocalServer &server, qint32 userID, const QString &password);

// A password's salted hash as one text for other tables' secrets (portal logins): the
// algorithm, the iterations, the salt and the hash, the last two in base 64, joined by '$'.
QString PasswordHashText(const QString &password);

// The administration's login and session policies, kept as ServerInfo rows (the user
// authentication administration writes them). Action: 0 nothing beyond the server's own
// throttle, 1 lock the user name after AttemptsBeforeAction failures for LockMinutes (until a
// user administrator sets its password when UnlockRequiresAdmin), 2 make it wait DelaySeconds
// before each further attempt. SessionsExpireAfter: minutes without a call after which a
// session ends; 0 leaves the server's --session-timeout. The address throttle always applies.
struct TLoginPolicy {
    int AttemptsBeforeAction = 3;
    int Action = 0;
    int LockMinutes = 0;
    bool UnlockRequiresAdmin = false;
    int DelaySeconds = 0;
    int SessionsExpireAfter = 0;
};

// Reads the policy from ServerInfo and applies it to the server's logins and sessions.
void ReloadLoginPolicy(TLocalServer &server);
// Lifts the lock of a user name (a user administrator set its password).
void UnlockLogin(TLocalServer &server, const QString &userName);
// Raises EROException when the password breaks the rules of ServerInfo: shorter than
// PasswordMinLength, or matching one of the user's last PassDisallowLastXPasswords passwords or
// one it had within PassDisallowFromLastXDays days (checked against the kept salted hashes).
void CheckNewPassword(TLocalServer &server, qint32 userID, const QString &password);
