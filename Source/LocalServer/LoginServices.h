#pragma once

#include <QString>

class TLocalServer;

// The login, session, first-run set-up and diagnostics services ("LoginSvc", "LoginPostSvc",
// "InitialSetupSvc", "DiagnosticToolsSvc", "ProfilingSvc") of the local server.
//
// A login session belongs to the client ID that the login request carried, which is what the
// client's later calls carry too; every service registered through TLocalServer::RegisterService
// needs one from then on, and the event poll as well. Only "LoginSvc" serves before a login.
//
// Passwords are kept as PBKDF2-HMAC-SHA256 hashes with a random salt per user. A user name
// that failed three times waits the server's login delay before its next attempt is even
// checked, and twice as long after every further failure; attempts while it waits answer false.
// Failures are logged with the user name, never with the password.
//
// A database without users gets the administrator "admin" with a random password, which is
// written once to AdministratorPasswordFile (mode 0600); the server logs the file's path.
void RegisterLoginServices(TLocalServer &server);

// "<folder of the database>/<its base name>-admin-password.txt".
QString AdministratorPasswordFile(const QString &databaseFile);
