#pragma once

class TLocalServer;

// What the main program asks of the server beside the login: the database version and the
// session administration.
// - "DatabaseAdminSvc" (also "ZOLTDatabaseAdminSvc"): DBVersionGet, for any logged-in session,
//   answers the database's schema version (the number of schema scripts applied).
//   DBVersionSet is for administrators; the version is the schema scripts' own record, which
//   the server reads to upgrade the file, so any value but the current one raises
//   EDBVersionNewValueInvalid and changes nothing.
// - "SessionAdminSvc" (also "ZOLTSessionAdminSvc"), for administrators: GetSessions lists the
//   logged-in sessions (SessionID the client ID in braces, upper case); KillSession raises
//   "ZOLTGeneralUserEvt" ForceLogout for the session, whose client then logs its user out, and
//   ends it on the server at once (EndLoginSession). An unknown or malformed ID raises
//   EROException.
void RegisterMainProgramServices(TLocalServer &server);
