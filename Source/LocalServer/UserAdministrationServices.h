#pragma once

#include <QByteArray>

class TLocalServer;
class TSqlExecutor;

// The user administration of the local server.
//
// "UserAdministrationSvc" SetUserPassword stores another user's new password as its salted hash,
// for a session whose user holds "Configure - Groups and Users"; the password must have at least
// the ServerInfo setting "PasswordMinLength" (8 unless set, PasswordMinLength tells it) and at
// most 30 characters. SendTestMail, for the same sessions, sends a test message through an
// e-mail set (LocalMail). The mail accounts' stored passwords are sealed when the server starts.
void RegisterUserAdministrationServices(TLocalServer &server);

// The user administration in the client's SQL, on the executor's connection:
// - the permission records: the view DBCONFIG (LOOKUPID, CONFIGNAME, CONFIGVALUE) shows
//   ConfigStore's lists and each group's "PERMISSION" list in the stored form the clients read
//   (GroupPermissions::Read). Writing a "PERMISSION" row replaces the group's values, all or
//   nothing (a value that does not read fails the statement); other rows go to ConfigStore.
//   Only sessions that may administer users write it.
// - only an administrator's session makes a group one of administrators (or stops it being
//   one); the rules of group 1 and user 1 are the schema's own (024-administrator-rules.sql).
// - a mail account's password written by the client is sealed with mailKey as it is stored.
void PrepareUserAdministrationSql(TSqlExecutor &executor, const QByteArray &mailKey);
