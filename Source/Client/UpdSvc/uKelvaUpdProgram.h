#pragma once

#include "OS/DaemonProgram.h"

#include <QStringList>

// The command line of KelvaUpd: the daemon switches, where "service" is as the service manager
// starts it and "PROGRAMFOLDER <folder>" the folder to update, when not the program's own; and
// "STARTDELAY <ms>" and "RETRYPAUSE <ms>" (the wait before the update, 5000, and between
// retries, 500), which an install passes on.
struct TKelvaUpdSwitches : TDaemonSwitches {
    int StartDelay = -1;
    int RetryPause = -1;
};

// Args without the program name.
TKelvaUpdSwitches KelvaUpdParseSwitches(const QStringList &Args);

int KelvaUpdMain(int argc, char **argv);
