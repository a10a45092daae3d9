#pragma once

#include "RTL/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TZOLTLogFile;

// A failed update step that is no error of the file system: a staged file that could not be
// put in place, an entry outside the program folder.
KV_DECLARE_EXCEPTION(EZOLTAppUpdateError, Exception, )

// Progress of a running update.
class IZOLTAppUpdateServiceCallback {
public:
    virtual ~IZOLTAppUpdateServiceCallback() = default;
    virtual void UpdateStatus(int Progress, const QString &Msg) = 0;
};

// What the staged manifest.xml asks for besides copying the staged files.
struct TManifestData {
    QStringList DeleteFiles;
    QStringList StopServices;
    QStringList KillProcesses;
    QStringList RestartProcesses;
    QStringList RestartServices;
};

enum class TManifestParseRootValue {
    mrvNone,
    mrvUpdateFiles,
    mrvDeleteFiles,
    mrvStopServices,
    mrvKillProcesses,
    mrvRestartProcesses,
    mrvRestartServices
};

enum class TManifestParseValue {
    mvNone,
    mvFileName,
    mvProcName,
    mvVersion,
    mvTimestamp,
    mvServiceName
};

struct TManifestParseData {
    int Depth = 0;
    TManifestParseRootValue RootValue = TManifestParseRootValue::mrvNone;
    TManifestParseValue CurValue = TManifestParseValue::mvNone;
};

// Reads a manifest into Data (cleared first). Raises EZOLTAppUpdateError with the parser's
// message for a document that is not well-formed.
void ReadUpdateManifest(const QByteArray &Xml, TManifestData &Data);

// Applies the update staged in the program folder's "$APPUPDATE$" folder: stops the services
// and ends the processes the manifest names, deletes its files, puts the staged files in place,
// removes the staging folder and restarts services and processes, logging each step to
// AUTOUPDATE.LOG in the program folder.
//
// Every entry of the manifest must lie inside the program folder, and every staged entry be a
// regular file, or nothing is changed. What is deleted or replaced is kept in "$APPBACKUP$"
// until the update has succeeded; a step that fails puts it all back, starts the services the
// update stopped and raises, so the installed version still runs.
class TZOLTAppUpdateService {
public:
    TZOLTAppUpdateService();
    ~TZOLTAppUpdateService();
    TZOLTAppUpdateService(const TZOLTAppUpdateService &) = delete;
    TZOLTAppUpdateService &operator=(const TZOLTAppUpdateService &) = delete;

    // Raises on failure, after the rollback.
    void BeginUpdate(const QString &InstanceID, IZOLTAppUpdateServiceCallback *Callback);

    // The program folder (ClientProgramFolder() unless set).
    QString ProgramFolder() const { return FProgramFolder; }
    void SetProgramFolder(const QString &Value);
    const TManifestData &Manifest() const { return FManifest; }
    QString SourceDir() const { return FSourceDir; }
    QString TargetDir() const { return FTargetDir; }
    QString LogFileName() const;

    // Milliseconds between the waits for a file in use and between copy attempts (500), and
    // how many of each (60); how long an ended process may take (60000).
    int RetryPause = 500;
    int MaxRetries = 60;
    int KillTimeout = 60000;

    // How services and programs are reached; the service manager and the process library by
    // default. Stopping and starting answer whether it worked (which is not an error).
    std::function<bool(const QString &ServiceName)> OnStopService;
    std::function<bool(const QString &ServiceName)> OnStartService;
    std::function<void(const QString &FileName)> OnRunProcess;

private:
    enum class TBackupKind { bkMoved, bkCreated };
    struct TBackupEntry {
        QString Target;
        QString Backup;
        TBackupKind Kind;
    };

    void Log(const QString &Msg);
    void Log(const QString &Msg, const QString &Value);
    void Status(int Progress, const QString &Msg);
    void Step(const QString &Name, void (TZOLTAppUpdateService::*Run)());
    QString ServiceName(const QString &Name) const;

    void InitVars();
    void ReadXML();
    void InternalStopServices();
    void InternalKillProcesses();
    void InternalDeleteFiles();
    void InternalUpdateFiles();
    void DeleteUpdateFiles();
    void InternalRestartServices();
    void InternalRestartProcesses();

    void CheckManifestEntries();
    QString NewBackupName();
    // Keeps what is at Target (a link included) before it is replaced or created.
    void BackUp(const QString &Target);
    bool CopyWithRetries(const QString &Source, const QString &Target);
    void RollBack();

    QString FProgramFolder;
    QString FSourceDir;
    QString FTargetDir;
    QString FBackupDir;
    QString FInstanceID;
    TManifestData FManifest;
    IZOLTAppUpdateServiceCallback *FCallback = nullptr;
    std::unique_ptr<TZOLTLogFile> FLogFile;
    QList<TBackupEntry> FBackups;
    QStringList FStoppedServices;
};
