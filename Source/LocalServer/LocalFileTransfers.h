#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QFile;
class QTimer;

// What the transfers of TLocalFileTransfers may hold.
struct TLocalTransferLimits {
    // Open transfers of one session, of one user (all his sessions) and of one address (all its
    // sessions), and of the server.
    int MaxOpenPerOwner = 32;
    int MaxOpenPerUser = 64;
    int MaxOpenPerAddress = 64;
    int MaxOpen = 256;
    qint64 OpenIdleMilliseconds = 5 * 60 * 1000;
    // Asked at each chunk (settings that may change); 0 or less: no limit. What one upload may
    // grow to, and what the uploads one user keeps (sent or being sent) may take together.
    std::function<qint64()> MaxUploadBytes;
    std::function<qint64()> MaxUploadBytesPerUser;
    // The uploads one user may keep at a time, sent or being sent.
    int MaxKeptUploadsPerUser = 1024;
};

// Whose transfer it is (never shown anywhere): the session, its user and its address. A user
// or address left empty is counted with no other.
struct TLocalTransferOwner {
    TLocalTransferOwner(QString session, QString user = {}, QString address = {})
        : Session(std::move(session))
        , User(std::move(user))
        , Address(std::move(address)) {}
    QString Session;
    QString User;
    QString Address;
};

// The files the server keeps for transfers, in a folder of their own beside the database:
// "uploads" holds what clients push into the temporary storage, "queue" what the server has
// queued for clients to pull. A file ID is a new random GUID text that maps to a file of the
// server's own naming; no name a client sends ever becomes part of a path. Neither folder
// outlives the program: both are emptied when the server starts, and an entry that nobody has
// touched for IdleSeconds goes when the next transfer starts.
//
// An open transfer (an upload not finished, a download begun) holds a file open: one owner (a
// session) may have MaxOpenPerOwner of them at a time, its user MaxOpenPerUser, its address
// MaxOpenPerAddress and the server MaxOpen, and one nobody touched for OpenIdleMilliseconds is
// closed and its file goes (CloseIdle, which a timer of the making thread calls, and whenever a
// transfer starts). When the server holds MaxOpen, a transfer of an address that holds fewer
// than another closes the least recently used one of the address that holds the most, so that
// a few workstations can never keep the others from sending. An upload may not grow past
// MaxUploadBytes, nor one user's uploads together past MaxUploadBytesPerUser.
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
    // owner: whose transfer it is, for the caps on open transfers and uploaded bytes.
    QString BeginUpload(const TLocalTransferOwner &owner, const QString &origFilename);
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
    // Queues what write writes to the path it is given (a new file beside the queue, removed
    // once queued or should write raise). Returns the file ID.
    QString QueueWritten(const std::function<void(const QString &path)> &write);
    // Queues bytes as a file; raises EROException with failure when they cannot be written.
    QString QueueBytes(const QByteArray &bytes, const QString &failure);
    // Raises EROException for an unknown ID, and when the owner has too many open transfers.
    qint64 BeginDownload(const TLocalTransferOwner &owner, const QString &fileID);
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
    void RequireRoomFor(const TLocalTransferOwner &owner);
    void Remove(TEntries &entries, const QString &fileID);
    // Under FLock: the entry leaves the lists' counts of its user.
    void Forget(const TEntry &entry);
    static void Discard(const TEntryPtr &entry);

    QString FFolder;
    QString FUploadFolder;
    QString FQueueFolder;
    TLimits FLimits;
    mutable QMutex FLock;
    TEntries FUploads;
    TEntries FQueue;
    // Of each user, under FLock: the bytes and the number of the uploads kept.
    struct TUserUploads {
        qint64 Bytes = 0;
        int Count = 0;
    };
    QHash<QString, TUserUploads> FUserUploads;
    // CloseIdle now and then, on the thread that made the transfers.
    std::unique_ptr<QTimer> FSweep;
};
