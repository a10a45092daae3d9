#pragma once

class TLocalServer;
class TSqlExecutor;

// The user administration of the local server.
//
// "UserAdministrationSvc" SetUserPassword stores another user's new password as its salted hash,
// for a session whose user holds "Configure - Groups and Users"; the password must have at least
// the ServerInfo setting "PasswordMinLength" (8 unless set) and at most 30 characters.
void RegisterUserAdministrationServices(TLocalServer &server);

// The permission records of the client's SQL on the executor's connection: the view DBCONFIG
// (LOOKUPID, CONFIGNAME, CONFIGVALUE) shows ConfigStore's lists and each group's "PERMISSION"
// list in the stored form the clients read (GroupPermissions::Read). Writing a "PERMISSION" row
// replaces the group's values, all or nothing (a value that does not read fails the statement);
// other rows go to ConfigStore. Only sessions that may administer users write it.
void PrepareUserAdministrationSql(TSqlExecutor &executor);
