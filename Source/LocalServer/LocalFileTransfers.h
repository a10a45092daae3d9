#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QTimer;

// What the transfers of TLocalFileTransfers may hold.
struct TLocalTransferLimits {
    int MaxOpenPerOwner = 32;
    int MaxOpen = 256;
    qint64 OpenIdleMilliseconds = 5 * 60 * 1000;
    // Asked at each chunk (a setting that may change); 0 or less: no limit.
    std::function<qint64()> MaxUploadBytes;
};

// The files the server keeps for transfers, in a folder of their own beside the database:
// "uploads" holds what clients push into the temporary storage, "queue" what the server has
// queued for clients to pull. A file ID is a new random GUID text that maps to a file of the
// server's own naming; no name a client sends ever becomes part of a path. Neither folder
// outlives the program: both are emptied when the server starts, and an entry that nobody has
// touched for IdleSeconds goes when the next transfer starts.
//
// An open transfer (an upload not finished, a download begun) holds a file open: one owner (a
// session) may have MaxOpenPerOwner of them at a time and the server MaxOpen, and one nobody
// touched for OpenIdleMilliseconds is closed and its file goes (CloseIdle, which a timer of the
// making thread calls, and whenever a transfer starts). An upload may not grow past MaxUploadBytes.
//
// Calls come from the server's workers at once: the lists are kept under a lock, and each
// transfer's file under one of its own.
class TLocalFileTransfers {
public:
    // The size of the chunks a download is answered in.
    static constexpr qint64 ChunkSize = 512 * 1024;
    static constexpr qint64 IdleSeconds = 3600;

    using TLimits = TLocalTransferLimits;

    // Creates (0700) or empties the folders under folder. Raises Exception when it cannot.
    explicit TLocalFileTransfers(const QString &folder, TLimits limits = TLimits());
    TLocalFileTransfers(const TLocalFileTransfers &) = delete;
    TLocalFileTransfers &operator=(const TLocalFileTransfers &) = delete;
    ~TLocalFileTransfers();

    const QString &Folder() const { return FFolder; }

    // -- the temporary storage (client to server)
    // owner: whose transfer it is, for the cap on open transfers (never shown anywhere).
    QString BeginUpload(const QString &owner, const QString &origFilename);
    void AppendUpload(const QString &fileID, const QByteArray &data);
    void FinishUpload(const QString &fileID);
    // Cancelling or deleting an ID the storage does not hold is no error: it is gone either way.
    void CancelUpload(const QString &fileID);
    void DeleteUpload(const QString &fileID);
    // The path of a completely sent file, for the server's own use (it never leaves the
    // server). Raises EROException for an unknown ID or a transfer still open.
    QString UploadedFile(const QString &fileID) const;

    // -- the queue (server to client)
    // Queues a hard link to the file (a copy where links are not possible), so that the
    // original may change or go while a client pulls it. Returns the file ID.
    QString QueueCopyOf(const QString &path);
    // Raises EROException for an unknown ID, and when the owner has too many open transfers.
    qint64 BeginDownload(const QString &owner, const QString &fileID);
    // Chunk n (from 1) of the file; empty at and after the end.
    QByteArray DownloadChunk(const QString &fileID, qint32 sequence);
    // Both let go of the queued file.
    void FinishDownload(const QString &fileID);
    void CancelDownload(const QString &fileID);

    int UploadCount() const;
    int QueuedCount() const;
    // Closes the open transfers nobody touched for the limit's time; their files go.
    void CloseIdle();

    // A hard link to source at target, or a copy where the file system cannot link. Raises
    // Exception when neither works.
    static void LinkOrCopy(const QString &source, const QString &target);
    // A new file name of 32 hexadecimal digits and ".dat"; IsOwnFileName recognises one.
    static QString NewFileName();
    static bool IsOwnFileName(const QString &name);

private:
    struct TEntry;
    using TEntryPtr = std::shared_ptr<TEntry>;
    using TEntries = QHash<QString, TEntryPtr>;
    TEntryPtr Upload(const QString &fileID) const;
    TEntryPtr Queued(const QString &fileID) const;
    // Under FLock: the idle go, then the owner's open transfers are counted.
    void RemoveIdle(qint64 nowMs);
    void RequireRoomFor(const QString &owner);
    void Remove(TEntries &entries, const QString &fileID);
    static void Discard(const TEntryPtr &entry);

    QString FFolder;
    QString FUploadFolder;
    QString FQueueFolder;
    TLimits FLimits;
    mutable QMutex FLock;
    TEntries FUploads;
    TEntries FQueue;
    // CloseIdle now and then, on the thread that made the transfers.
    std::unique_ptr<QTimer> FSweep;
};
