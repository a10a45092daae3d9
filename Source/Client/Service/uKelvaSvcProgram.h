#pragma once

#include <QString>
#include <QStringList>

// The command line of KelvaSvc. Switches start with "-", "/" or "\" and are read in any case:
// "install" and "uninstall" (with "SILENT" for no report), "standalone" (a window even when
// installed), "service" (the user's daemon, as its starter runs it), "SERVICENAME <name>" (what
// the service administrator passes; the name always comes from the instance ID) and
// "PROGRAMFOLDER <folder>" (where SETTINGS.XML is, when not the program's own folder).
struct TKelvaSvcSwitches {
    bool Install = false;
    bool Uninstall = false;
    bool Silent = false;
    bool Standalone = false;
    bool Service = false;
    QString ProgramFolder;
    // Words that are no switch of the program.
    QStringList Unknown;
};

// Args without the program name.
TKelvaSvcSwitches KelvaSvcParseSwitches(const QStringList &Args);

// Exit codes besides 0.
inline constexpr int KelvaSvcExitError = 1;
inline constexpr int KelvaSvcExitAlreadyRunning = 2;

int KelvaSvcMain(int argc, char **argv);
