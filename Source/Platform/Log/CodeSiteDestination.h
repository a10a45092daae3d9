#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QDate>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class TCodeSiteConnection;
struct TCodeSiteMessage;

// Where a file destination writes. A log may hold SQL and patient data, so the default folder
// is the user's own data folder (CodeSiteUserLogDirectory), folders are made 0700 and files
// 0600.
struct KVRTL_EXPORT TCodeSiteLogFileOptions {
    bool Active = false;
    // The folder; empty is CodeSiteUserLogDirectory().
    QString FilePath;
    // Empty is the program's name with ".log".
    QString FileName;
    // Bytes per file; 0 sets no cap. A full file rolls over: it is renamed to the next part
    // ("Kelva.log" to "Kelva.1.log", "Kelva.2.log", ...) and a new one is started.
    qint64 MaxSize = 0;
    // Full parts kept, the oldest removed first; 0 keeps them all.
    int MaxParts = 0;
    // The date goes into the name ("Kelva-20240501.log"), so each day starts a new file.
    bool NewFilePerDate = false;
};

// The folder for the user's log files: $XDG_DATA_HOME/Kelva/Logs/ (~/.local/share/... without
// it), created 0700. Ends with "/".
KVRTL_EXPORT QString CodeSiteUserLogDirectory();

// Where a logger's entries go: a log file, the viewer, both or neither. Logging never raises:
// a file that cannot be written is given up until the options change, and LastError says why.
// Thread-safe.
class KVRTL_EXPORT TCodeSiteDestination {
public:
    TCodeSiteDestination();
    TCodeSiteDestination(const TCodeSiteDestination &) = delete;
    TCodeSiteDestination &operator=(const TCodeSiteDestination &) = delete;
    ~TCodeSiteDestination();

    TCodeSiteLogFileOptions LogFile() const;
    // Closes the current file; the next entry opens the file the new options name.
    void SetLogFile(const TCodeSiteLogFileOptions &Options);
    bool ViewerActive() const { return FViewerActive.load(); }
    void SetViewerActive(bool Value) { FViewerActive = Value; }
    // Something is written at all.
    bool Active() const { return FFileActive.load() || FViewerActive.load(); }

    // The file an entry made now goes to.
    QString LogFileFullName() const;
    QString LastError() const;

    // Writes the entry to the file when that is active, and posts it to Viewer when the viewer
    // is active and one is given.
    void Send(const TCodeSiteMessage &Msg, TCodeSiteConnection *Viewer);

private:
    QString FileNameFor(const QDate &Day) const;
    void WriteToFile(const TCodeSiteMessage &Msg);
    bool OpenFile(const QDate &Day);
    void CloseFile();
    void RollOver();

    mutable std::mutex FMutex;
    TCodeSiteLogFileOptions FOptions;
    std::atomic<bool> FFileActive{false};
    std::atomic<bool> FViewerActive{false};
    int FFd = -1;
    QString FOpenName;
    QDate FOpenDay;
    qint64 FSize = 0;
    bool FFailed = false;
    QString FLastError;
};
