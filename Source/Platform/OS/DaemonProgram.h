#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

class QObject;

// What the suite's daemon programs share: the switches of their command line, their lines on
// the terminal and their way out on a signal.

// Switches start with "-", "/" or "\" and are read in any case: "install" and "uninstall" (with
// "SILENT" for no report), "standalone" (a window even when installed), "service" (as its
// starter runs it), "SERVICENAME <name>" (taken and dropped: the name comes from the instance
// ID) and "PROGRAMFOLDER <folder>".
struct TDaemonSwitches {
    bool Install = false;
    bool Uninstall = false;
    bool Silent = false;
    bool Standalone = false;
    bool Service = false;
    QString ProgramFolder;
    // Words that are no switch of the program.
    QStringList Unknown;
};

// A program's own switches. Name is the switch without its prefix, in lower case; a reader that
// takes it moves Index past any value it reads and answers true.
using TDaemonSwitchReader =
    std::function<bool(const QString &Name, const QStringList &Args, int &Index)>;

// Args without the program name.
KVRTL_EXPORT void ParseDaemonSwitches(const QStringList &Args, TDaemonSwitches &Switches,
                                      const TDaemonSwitchReader &OwnSwitches = {});

// argv without the program name.
KVRTL_EXPORT QStringList DaemonArguments(int argc, char **argv);
// One line on stderr for each word of Switches.Unknown: "<Program>: ignoring "<word>"".
KVRTL_EXPORT void PrintIgnoredSwitches(const QString &Program, const TDaemonSwitches &Switches);

// One line, flushed at once: a starter reads the daemon's output line by line as it comes.
KVRTL_EXPORT void PrintLine(std::FILE *To, const QString &Text);
// One line of the daemon's log on stderr, behind the local time.
KVRTL_EXPORT void PrintLogLine(const QString &Line);

// There is a display (or a chosen Qt platform) to show a window on.
KVRTL_EXPORT bool HasDisplay();

// Runs an install or uninstall and reports it on the terminal as the services do ("Service
// installed successfully", unless Silent); an Exception is reported on stderr and answers
// ErrorCode, success 0.
KVRTL_EXPORT int RunServiceInstall(bool Install, bool Silent, const std::function<void()> &Action,
                                   int ErrorCode);

// SIGTERM (what stopping a service sends), SIGINT and SIGHUP end the event loop, so a daemon
// cleans up (its socket file, its instance marker) on the way out. The notifier lives in
// Context; call it once per process.
KVRTL_EXPORT void QuitOnSignals(QObject *Context);
