#pragma once

#include "RTL/DateTime.h"

class TLocalServer;

// The EMR library "KVSvrCharts" on the local server: its 40 services behind the login, each on
// the contract's default implementation, so that every operation this server has not built
// answers "The operation <Svc>.<Op> is not supported by this server" and an issue that builds
// one overrides that handler alone. The 32 data services answer the data operations from the
// generic table service over their tables (their windows' tables come with those windows);
// the library is offered to the login's plug-in check.
// Its chart reports service is registered beside the report services
// (RegisterChartsReportServices).
//
// DIRECT messaging: the mailbox password is stored sealed and never handed back (its Password
// is always empty; an empty one given keeps the stored one). Sending is audited and answered
// as not supported on this system.
void RegisterChartsServices(TLocalServer &server);

// The server's clock of chart signatures and addenda (--clock-start and --clock-step in tests),
// read once per stamp.
TDateTime ChartsSignatureNow(const TLocalServer &server);

// The plug-in ID under which the EMR module asks for the library.
inline constexpr const char *ChartsLibraryPlugInID = "04A94AC4B1134F84BC062AD2985504DB";
