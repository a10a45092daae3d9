#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <QString>

class IZOLTServerToClientFileTransferQueueSvc;
class IZOLTTmpFileStorageSvc;
class TStream;
class TStrings;

// A download, or a received file, that does not match what the server announced.
KV_DECLARE_EXCEPTION(EZOLTFileTransferError, Exception, KVLIB_EXPORT)

// Progress of a download, 0 to 100, between chunks; setting Cancel stops it.
class KVLIB_EXPORT IZOLTServerToClientFileTransferQueueSvcHelperCallback
    : public virtual IInterface {
public:
    KV_INTERFACE_ID("{875FF4B2-0C40-431E-A354-B9C962960020}")
    virtual void ServerToClientFileTransferStatus(int Progress, bool &Cancel) = 0;
};

// Progress of an upload, 0 to 100, between chunks; setting Cancel stops it.
class KVLIB_EXPORT IZOLTTmpFileStorageSvcHelperCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{1B6ED50E-2DD9-4C8C-9B29-2E9AD503EC4E}")
    virtual void TmpFileStorageStatus(int Progress, bool &Cancel) = 0;
};

// Pulls a file that the server has queued, chunk by chunk, into a local file. What arrives is
// never handed on short: a download that is cancelled, ends early, or gives a file of another
// size than the server announced is cancelled on the server, its local file is removed and the
// result is false; when a call fails, the local file is removed and the error goes on.
class KVLIB_EXPORT TZOLTServerToClientFileTransferQueueSvcHelper : public TObject {
public:
    // Callback may be empty.
    explicit TZOLTServerToClientFileTransferQueueSvcHelper(
        const TInterfacePtr<IZOLTServerToClientFileTransferQueueSvc> &Svc,
        const TInterfacePtr<IZOLTServerToClientFileTransferQueueSvcHelperCallback> &Callback = {});
    ~TZOLTServerToClientFileTransferQueueSvcHelper() override;

    // LocalFile is created, or replaced, first.
    bool GetFile(const QString &FileID, const QString &LocalFile);
    // Into a new temporary file, whose name LocalFile gets whatever the result; the caller
    // deletes it (it is gone already when the result is false).
    bool GetFileToTempFile(const QString &FileID, QString &LocalFile);
    // The same in a folder only the user may enter (the temporary folder when it is such,
    // else the user's own folder in it, made 0700), the file 0600: for documents of patients.
    bool GetFileToPrivateTempFile(const QString &FileID, QString &LocalFile);

private:
    TInterfacePtr<IZOLTServerToClientFileTransferQueueSvc> FSvc;
    TInterfacePtr<IZOLTServerToClientFileTransferQueueSvcHelperCallback> FCallback;
};

// Pushes a file or stream into the server's temporary storage in chunks of UploadChunkSize
// bytes and answers the ID the server keeps it under.
class KVLIB_EXPORT TZOLTTmpFileStorageSvcHelper : public TObject {
public:
    static constexpr qint64 UploadChunkSize = 0x10000;

    // Callback may be empty.
    explicit TZOLTTmpFileStorageSvcHelper(
        const TInterfacePtr<IZOLTTmpFileStorageSvc> &Svc,
        const TInterfacePtr<IZOLTTmpFileStorageSvcHelperCallback> &Callback = {});
    ~TZOLTTmpFileStorageSvcHelper() override;

    // The whole stream from its start, whatever its position. FileID is set as soon as the
    // server gives it. False, after the server was told to cancel, when the callback cancelled.
    virtual bool PutStream(TStream &Stream, const QString &OrigFilename, QString &FileID);
    // Opens FilePath read-only and puts it.
    virtual bool PutFile(const QString &FilePath, const QString &OrigFilename, QString &FileID);

    void DeleteFile(const QString &FileID);
    // In one call.
    void DeleteFiles(const TStrings &Files);

private:
    TInterfacePtr<IZOLTTmpFileStorageSvc> FSvc;
    TInterfacePtr<IZOLTTmpFileStorageSvcHelperCallback> FCallback;
};

// Progress in percent of done out of total, truncated; 0 while total is 0 or below, and never
// above 100.
KVLIB_EXPORT int ZOLTTransferProgress(qint64 Done, qint64 Total);
