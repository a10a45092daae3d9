#pragma once

class TLocalServer;

// "InitialSetupSvc": the set-up steps a new practice still has open, each with its server side.
// - "NODOCTORS" is complete while the practice has an active provider; executing it changes
//   nothing (the provider editor saves the provider).
// - "VERIFYOFFICEINFO" and "CLOUDNOTCONFIGURED" are complete once executed: the user has been
//   shown the office record or the cloud settings.
// - "DatabaseCheck" runs SQLite's integrity check and is complete when it finds nothing.
// An unknown step raises EROException. Any logged-in session may ask and execute.
void RegisterInitialSetupServices(TLocalServer &server);
