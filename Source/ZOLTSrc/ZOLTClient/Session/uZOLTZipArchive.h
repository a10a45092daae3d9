#pragma once

#include "KVLibGlobal.h"

#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>

class TStream;
class TStrings;
struct zip;

// Raised for archives that cannot be read or written, and for entries that extraction refuses.
KV_DECLARE_EXCEPTION(EZOLTZipError, Exception, KVLIB_EXPORT)

// One zip archive file, read or written through libzip: the archive object the zip helpers
// bind to a file name. Nothing reaches disk before Close saves a written archive; an archive
// that is discarded, or whose saving fails, leaves the file as it was.
class TZOLTZipArchive {
public:
    // Progress from 0 to 100; setting Abort stops the operation with EAbort.
    using TProgressEvent = std::function<void(int Progress, bool &Abort)>;

    TZOLTZipArchive();
    TZOLTZipArchive(const TZOLTZipArchive &) = delete;
    TZOLTZipArchive &operator=(const TZOLTZipArchive &) = delete;
    ~TZOLTZipArchive();

    void OpenRead(const QString &FileName);
    // Adds to the archive when the file holds one; a missing or empty file makes a new one.
    void OpenWrite(const QString &FileName);
    // Saves a written archive (the progress event runs meanwhile) and closes.
    void Close();
    // Closes without saving.
    void Discard();
    bool IsOpen() const { return FZip != nullptr; }
    const QString &FileName() const { return FFileName; }

    TProgressEvent OnProgress;

    int Count() const;
    QString ItemName(int Index) const;
    void ListFiles(TStrings &Files) const;

    // Entries replace one of the same name. AddStream reads the whole stream while Close saves,
    // so it must live until then.
    void AddFile(const QString &Path, const QString &EntryName);
    void AddStream(TStream &Stream, const QString &EntryName);

    // The first entry named Name (or, failing that, whose name without folder is Name), any
    // case; -1 when none.
    int IndexOf(const QString &Name) const;
    // Writes the entry at the stream's position.
    void ExtractToStream(int Index, TStream &Stream);
    // Writes the entries that match Mask ("*.*" for all; a mask without folder is matched
    // against the names without folder) into BaseDir: under their stored paths with
    // RestorePaths, else by their names without folder. Every entry is checked before anything
    // is written: one whose path is absolute, goes up with "..", is a symbolic link, or would be
    // written through a symbolic link makes the whole call fail, writing nothing.
    void ExtractFiles(const QString &Mask, const QString &BaseDir, bool RestorePaths);

private:
    struct TEntry;

    [[noreturn]] void RaiseZipError(const QString &What) const;
    void RequireOpen(bool Writing) const;
    void ReportProgress(qint64 Done, qint64 Total, int &Last);
    void WriteEntry(const TEntry &Entry, qint64 &Done, qint64 Total, int &Last);

    zip *FZip = nullptr;
    QString FFileName;
    bool FWriting = false;
    bool FAborted = false;
    // Raised by the progress event inside libzip, raised again once libzip has returned.
    std::exception_ptr FPending;

    friend struct TZOLTZipArchiveCallbacks;
};

// Archives held in memory, for content that must not pass through a shared folder on disk.
// A new archive whose only entry EntryName holds Data.
KVLIB_EXPORT QByteArray ZOLTZipToBuffer(const QByteArray &Data, const QString &EntryName);
// The first entry of Archive; empty, and HasEntry false, for an archive without entries.
// EZOLTZipError for bytes that are no archive, a damaged entry, or one that inflates beyond
// MaxSize bytes (whatever the archive claims its size is).
KVLIB_EXPORT QByteArray ZOLTUnzipFirstFromBuffer(const QByteArray &Archive, qint64 MaxSize,
                                                 bool *HasEntry = nullptr);
