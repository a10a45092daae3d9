#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class QFile;

// The files the server keeps for transfers, in a folder of their own beside the database:
// "uploads" holds what clients push into the temporary storage, "queue" what the server has
// queued for clients to pull. A file ID is a new random GUID text that maps to a file of the
// server's own naming; no name a client sends ever becomes part of a path. Neither folder
// outlives the program: both are emptied when the server starts, and an entry that nobody has
// touched for IdleSeconds goes when the next transfer starts.
//
// All calls come from the dispatcher's thread.
class TLocalFileTransfers {
public:
    // The size of the chunks a download is answered in.
    static constexpr qint64 ChunkSize = 512 * 1024;
    static constexpr qint64 IdleSeconds = 3600;

    // Creates (0700) or empties the folders under folder. Raises Exception when it cannot.
    explicit TLocalFileTransfers(const QString &folder);
    TLocalFileTransfers(const TLocalFileTransfers &) = delete;
    TLocalFileTransfers &operator=(const TLocalFileTransfers &) = delete;
    ~TLocalFileTransfers();

    const QString &Folder() const { return FFolder; }

    // -- the temporary storage (client to server)
    QString BeginUpload(const QString &origFilename);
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
    // Raises EROException for an unknown ID.
    qint64 BeginDownload(const QString &fileID);
    // Chunk n (from 1) of the file; empty at and after the end.
    QByteArray DownloadChunk(const QString &fileID, qint32 sequence);
    // Both let go of the queued file.
    void FinishDownload(const QString &fileID);
    void CancelDownload(const QString &fileID);

    int UploadCount() const { return int(FUploads.size()); }
    int QueuedCount() const { return int(FQueue.size()); }

    // A hard link to source at target, or a copy where the file system cannot link. Raises
    // Exception when neither works.
    static void LinkOrCopy(const QString &source, const QString &target);
    // A new file name of 32 hexadecimal digits and ".dat"; IsOwnFileName recognises one.
    static QString NewFileName();
    static bool IsOwnFileName(const QString &name);

private:
    struct TEntry;
    TEntry &Upload(const QString &fileID) const;
    TEntry &Queued(const QString &fileID) const;
    void RemoveIdle();
    static void Remove(QHash<QString, std::shared_ptr<TEntry>> &entries, const QString &fileID);

    QString FFolder;
    QString FUploadFolder;
    QString FQueueFolder;
    QHash<QString, std::shared_ptr<TEntry>> FUploads;
    QHash<QString, std::shared_ptr<TEntry>> FQueue;
};
