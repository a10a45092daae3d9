#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Processes of this machine, as /proc shows them, and the programs this one starts. Programs
// are always started from a program and an argument list: no shell ever reads them.

// A running process.
struct TOSProcess {
    qint64 ProcessID = 0;
    // The full path of its program file. A program replaced on disk since it started keeps the
    // path it was started from.
    QString FileName;
    // Runs under the real user ID of this process.
    bool OwnedByCurrentUser = false;
};

// The processes whose program file this user may read (all of them for the superuser), in
// process-ID order; false, with an empty list, when the process table cannot be read.
KVRTL_EXPORT bool ListProcesses(QList<TOSProcess> &processes);

enum class TOSWaitResult { wrEnded, wrFailed, wrTimeout };

// Kills a process of this user that still runs `fileName` (looked at again here, so a process
// ID taken over by another program meanwhile is left alone) and waits up to timeoutMs for it to
// end. wrFailed when it cannot be reached: ended already, another user's, another program now.
KVRTL_EXPORT TOSWaitResult KillProcess(qint64 processID, const QString &fileName, int timeoutMs);
// Asks a process of this user that still runs `fileName` to end (SIGTERM); false when it cannot
// be reached.
KVRTL_EXPORT bool AskProcessToEnd(qint64 processID, const QString &fileName);
// The process is still there and has not ended (a process that ended but was not yet collected
// by its parent counts as ended).
KVRTL_EXPORT bool ProcessAlive(qint64 processID);

// Starts a program detached from this one, in workingDirectory (this one's when empty). A
// program name without a folder is looked up on the PATH. False when it cannot be started.
KVRTL_EXPORT bool StartProgram(const QString &program, const QStringList &arguments,
                               const QString &workingDirectory = QString(),
                               qint64 *processID = nullptr);

// Runs a program and waits for it, calling whileWaiting about every 50 ms. True with the exit
// code in `result` (the signal number for a program that was killed); false when it cannot be
// started, with an errno value in `result` (ENOENT: no such program, EACCES: not executable).
KVRTL_EXPORT bool RunProgramAndWait(const QString &program, const QStringList &arguments,
                                    int &result,
                                    const std::function<void()> &whileWaiting = nullptr);

// This process runs with the superuser's rights.
KVRTL_EXPORT bool IsAdministrator();

// Makes the folder (and its parents) if need be and answers whether it is a folder of this
// user's own, not a link, now with mode 0700; false leaves it untouched.
KVRTL_EXPORT bool MakeUserPrivateFolder(const QString &path);
// The user's runtime folder, for sockets and markers: $XDG_RUNTIME_DIR when set; else a 0700
// folder in the user's cache folder, one per host ("~/.cache/Kelva/run-<host>"), where no
// other user can make it first. Empty when neither can be had.
KVRTL_EXPORT QString UserRuntimeFolder();

// Single-instance markers: a lock on a file named after the marker in the user's runtime folder.
// The system drops the lock when its holder ends, so a program that crashed leaves no marker
// behind. Names are case-sensitive. Handles start at 1; 0 is none.

// Takes the marker and answers its handle. When another holder (this process included) has it,
// answers 0 with alreadyHeld set; 0 with alreadyHeld clear when no marker file can be made.
KVRTL_EXPORT int AcquireInstanceMarker(const QString &name, bool &alreadyHeld);
// Some holder has the marker.
KVRTL_EXPORT bool InstanceMarkerHeld(const QString &name);
// Lets the marker go; 0 and unknown handles are ignored.
KVRTL_EXPORT void ReleaseInstanceMarker(int handle);
// Where the marker files are: <runtime folder>/Kelva/Markers, made 0700. Tests point it at a
// folder of their own; empty restores the default.
KVRTL_EXPORT QString InstanceMarkerFolder();
KVRTL_EXPORT void SetInstanceMarkerFolder(const QString &folder);
