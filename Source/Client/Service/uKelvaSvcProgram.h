#pragma once

#include "OS/DaemonProgram.h"

#include <QStringList>

// The command line of KelvaSvc: the daemon switches, where "service" is the user's daemon as
// its starter runs it, "SERVICENAME <name>" what the service administrator passes, and
// "PROGRAMFOLDER <folder>" where SETTINGS.XML is, when not the program's own folder.
struct TKelvaSvcSwitches : TDaemonSwitches {};

// Args without the program name.
TKelvaSvcSwitches KelvaSvcParseSwitches(const QStringList &Args);

// Exit codes besides 0.
inline constexpr int KelvaSvcExitError = 1;
inline constexpr int KelvaSvcExitAlreadyRunning = 2;

int KelvaSvcMain(int argc, char **argv);
