#pragma once

#include "uZOLTThread.h"

#include <QString>

#include <functional>

// The hand-off of a downloaded update: the updater's own files go straight into the program
// folder, the application's files into its "$APPUPDATE$" folder for the updater.
struct TKelvaSvcHandOff {
    // With a trailing separator.
    QString ProgramFolder;
    // Where the client's private work folders are (the system's temporary folder).
    QString TempRoot;
    std::function<void(const QString &Line)> OnLog;
};

// Only folders that pass ZOLTUpdateFiles::CheckPrivateTempFolder are taken, and only when every
// entry directly in them is a regular file or a folder (folders are not copied); a folder that
// does not exist, or an empty path, is skipped. Both are checked before anything is copied, so a
// refused hand-off changes nothing. Raises EArgumentException for a refused folder and what the
// copy raises; each copied folder is removed afterwards.
void KelvaSvcHandOffUpdate(const TKelvaSvcHandOff &HandOff, const QString &PathToUpdUpd,
                           const QString &PathToAppUpd);

// The staging folder the updater reads: ProgramFolder + "$APPUPDATE$".
QString KelvaSvcAppUpdateFolder(const QString &ProgramFolder);

// The thread "StartUpdServiceThread": starts the updater service (Service, "KelvaUpd" with the
// instance suffix), then ends and frees itself. A failure is logged, never raised: the caller
// has answered already.
class TStartUpdServiceThread : public TZOLTThread {
public:
    TStartUpdServiceThread(QString Service, std::function<void(const QString &Line)> OnLog);

protected:
    void Execute() override;

private:
    QString FService;
    std::function<void(const QString &Line)> FOnLog;
};

// Starts a TStartUpdServiceThread for this instance's updater, so the caller answers before the
// updater runs.
void KelvaSvcStartUpdServiceThread(const std::function<void(const QString &Line)> &OnLog);
