#pragma once

class TLocalServer;

// "InitialSetupSvc": the set-up steps a new practice still has open, each with its server side.
// - "NODOCTORS" is complete while the practice has an active provider; executing it changes
//   nothing (the provider editor saves the provider).
// - "VERIFYOFFICEINFO" is complete once the office is saved, "CLOUDNOTCONFIGURED" once the
//   cloud settings are stored; executing either changes nothing.
// - "DatabaseCheck" runs SQLite's integrity check and is complete when it finds nothing.
// An unknown step raises EROException. Any logged-in session may ask and execute.
void RegisterInitialSetupServices(TLocalServer &server);
