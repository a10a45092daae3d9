/*
 * Moves files between client and server chunk by chunk, one helper for each direction, with byte
 * counts turned into a percentage for an optional callback. A download learns the announced size
 * when it starts, pulls numbered chunks until that many bytes have come, checks the file on disk
 * and only then reports the transfer finished. The temporary-file variants choose a name and run
 * the same loop. An upload first gets its ID from the server, then sends the stream from one
 * reused buffer. Both loops look at the callback's Cancel flag after each chunk, and end by
 * telling the server either finished or cancelled.
 */
#include "uZOLTFileTransferHelpers.h"

#include "ZOLT.TempFile.Lib.h"
#include "ZOLTServerFileTransferLib_Intf.h"

#include "Log/CodeSite.h"
#include "RO/Types.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

KV_DEFINE_EXCEPTION(EZOLTFileTransferError)

int ZOLTTransferProgress(qint64 Done, qint64 Total) {
    // Also keeps the division below away from zero. A transfer of 0 bytes therefore reports 0,
    // even when it is complete.
    if (Total <= 0 || Done <= 0)
        return 0;
    // Truncation leaves 100 to a complete transfer: 199 of 200 bytes gives 99, and 200 of 200 is
    // answered here.
    if (Done >= Total)
        return 100;
    // Exact for any 64-bit sizes: the product is taken in 128 bits.
    return int(static_cast<__int128>(Done) * 100 / Total);
}

// -- download ---------------------------------------------------------------------------------

TZOLTServerToClientFileTransferQueueSvcHelper::TZOLTServerToClientFileTransferQueueSvcHelper(
    const TInterfacePtr<IZOLTServerToClientFileTransferQueueSvc> &Svc,
    const TInterfacePtr<IZOLTServerToClientFileTransferQueueSvcHelperCallback> &Callback)
    : FSvc(Svc)
    , FCallback(Callback) {}

TZOLTServerToClientFileTransferQueueSvcHelper::~TZOLTServerToClientFileTransferQueueSvcHelper() =
    default;

bool TZOLTServerToClientFileTransferQueueSvcHelper::GetFile(const QString &FileID,
                                                            const QString &LocalFile) {
    QFile File(LocalFile);
    // The file is opened before the server hears of the transfer, so a path that cannot be created
    // costs no call. Unbuffered, a failing write shows at the chunk that caused it.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(LocalFile, File.errorString()));
    // Whatever stops the download, nothing short is left behind under the caller's name.
    bool Complete = false;
    // Closes before removing. Complete turns true only as the last step, so every earlier exit
    // takes the file away.
    const auto RemovePartial = [&] {
        if (!Complete) {
            File.close();
            QFile::remove(LocalFile);
        }
    };
    try {
        qint64 Received = 0;
        qint32 Sequence = 1;
        bool Cancel = false;
        qint64 TotalSize = 0;
        FSvc->TransferFileStart(FileID, TotalSize);
        bool GoOn = true;
        // Runs at least once: a file announced with 0 bytes still asks for one chunk, gets
        // nothing, and passes the size test below as 0 of 0.
        while (GoOn && !Cancel) {
            std::unique_ptr<TROBinaryMemoryStream> Chunk =
                FSvc->TransferFileChunk(FileID, Sequence);
            // A null chunk counts as an empty one, and either ends the loop.
            const qint64 Size = Chunk ? Chunk->Size() : 0;
            if (Size > 0) {
                if (File.write(Chunk->Memory(), Size) != Size)
                    throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2")
                                          .arg(LocalFile, File.errorString()));
                Received += Size;
            }
            // The announced size ends the loop without a further call: with 150000 announced and
            // chunks of 65536, 65536 and 18928 bytes, the third makes it stop.
            GoOn = Size > 0 && Received < TotalSize;
            Chunk.reset();
            if (FCallback)
                FCallback->ServerToClientFileTransferStatus(
                    ZOLTTransferProgress(Received, TotalSize), Cancel);
            ++Sequence;
        }
        // A Cancel set after the last chunk still discards the file. So does any other count than
        // the announced one, be it short or over.
        if (Cancel || Received != TotalSize) {
            if (!Cancel)
                CodeSite().SendWarning(QStringLiteral("Download of %1 ended after %2 of %3 bytes")
                                           .arg(FileID)
                                           .arg(Received)
                                           .arg(TotalSize));
            // If this call raises, the catch block below still removes the file.
            FSvc->TransferFileCancel(FileID);
            RemovePartial();
            return false;
        }
        if (!File.flush())
            throw EWriteError(
                QStringLiteral("Cannot write file \"%1\". %2").arg(LocalFile, File.errorString()));
        File.close();
        // Asks the file system again by name after closing, so the check is on what was stored and
        // not on the bytes counted. A difference raises, and the catch block removes the file.
        if (QFile(LocalFile).size() != TotalSize)
            throw EZOLTFileTransferError(
                QStringLiteral("The received file \"%1\" does not have the size the server "
                               "announced (%2 bytes)")
                    .arg(LocalFile)
                    .arg(TotalSize));
        CodeSite().Send(QStringLiteral("RecvSize"), Received);
        // Complete is set after this call, so when it raises the local file goes too, although all
        // its bytes had come.
        FSvc->TransferFileFinished(FileID);
        Complete = true;
    } catch (...) {
        RemovePartial();
        throw;
    }
    return true;
}

bool TZOLTServerToClientFileTransferQueueSvcHelper::GetFileToTempFile(const QString &FileID,
                                                                      QString &LocalFile) {
    LocalFile = ZOLTTempFileLib().MakeTempFile();
    return GetFile(FileID, LocalFile);
}

namespace {

// A real folder of the user that nobody else may enter.
bool IsPrivateFolder(const QString &Path) {
    // lstat describes the path itself, so a symbolic link to a folder fails S_ISDIR. The mask 077
    // covers all rights of group and others: mode 0700 passes, 0750 does not.
    struct stat Info {};
    return ::lstat(QFile::encodeName(Path).constData(), &Info) == 0 && S_ISDIR(Info.st_mode) &&
           Info.st_uid == ::getuid() && (Info.st_mode & 077) == 0;
}

QString PrivateTempFolder() {
    const QString Base = ZOLTTempFileLib().DefaultTempPath();
    // cleanPath drops a trailing slash, with which lstat would follow a link instead of describing
    // it.
    if (IsPrivateFolder(QDir::cleanPath(Base)))
        return Base;
    // The user ID in the name keeps users of one shared temporary folder apart. The result of
    // mkdir is not looked at, since the folder may be there from an earlier call; the check after
    // it decides.
    const QString Own =
        QDir(Base).filePath(QStringLiteral("kelva-%1").arg(static_cast<qulonglong>(::getuid())));
    ::mkdir(QFile::encodeName(Own).constData(), 0700);
    // Made by someone else, a link or open to others: not used.
    if (!IsPrivateFolder(Own))
        throw EFCreateError(
            QStringLiteral("The temporary folder \"%1\" is not private to this user").arg(Own));
    return Own;
}

} // namespace

bool TZOLTServerToClientFileTransferQueueSvcHelper::GetFileToPrivateTempFile(const QString &FileID,
                                                                             QString &LocalFile) {
    // The mode is set before any content arrives. GetFile truncates an existing file rather than
    // making a new one, so the mode stays.
    LocalFile = ZOLTTempFileLib().MakeTempFileInSpecificDir(PrivateTempFolder());
    ::chmod(QFile::encodeName(LocalFile).constData(), 0600);
    return GetFile(FileID, LocalFile);
}

// -- upload -----------------------------------------------------------------------------------

TZOLTTmpFileStorageSvcHelper::TZOLTTmpFileStorageSvcHelper(
    const TInterfacePtr<IZOLTTmpFileStorageSvc> &Svc,
    const TInterfacePtr<IZOLTTmpFileStorageSvcHelperCallback> &Callback)
    : FSvc(Svc)
    , FCallback(Callback) {}

TZOLTTmpFileStorageSvcHelper::~TZOLTTmpFileStorageSvcHelper() = default;

bool TZOLTTmpFileStorageSvcHelper::PutStream(TStream &Stream, const QString &OrigFilename,
                                             QString &FileID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("PutStream"));
    FileID = FSvc->TransferFileStart(OrigFilename);
    const qint64 TotalSize = Stream.Size();
    CodeSite().Send(QStringLiteral("FileID"), FileID);
    CodeSite().Send(QStringLiteral("TotalSize"), TotalSize);

    // One chunk's buffer, reused: offsets are 64-bit, so any stream size goes.
    TROBinaryMemoryStream Chunk;
    // Loads the part of the stream at Offset, or an empty chunk at the end, which stops the loop
    // below. For 150000 bytes the chunks are 65536, 65536, 18928 and then 0. Seeking each time
    // makes the result independent of where a callback leaves the stream.
    const auto TakeChunk = [&](qint64 Offset) {
        const qint64 Count = Offset < TotalSize ? std::min(UploadChunkSize, TotalSize - Offset) : 0;
        Chunk.SetSize(Count);
        if (Count > 0) {
            Stream.Seek(Offset, TSeekOrigin::soBeginning);
            Stream.ReadBuffer(Chunk.Memory(), Count);
        }
        Chunk.SetPosition(0);
    };

    qint64 Sent = 0;
    bool Cancel = false;
    TakeChunk(0);
    // An empty stream sends no chunk and goes straight to TransferFileFinished.
    while (Chunk.Size() > 0 && !Cancel) {
        FSvc->TransferFileChunk(FileID, &Chunk);
        // Has to come before TakeChunk, which gives the buffer the next chunk's size.
        Sent += Chunk.Size();
        if (FCallback)
            FCallback->TmpFileStorageStatus(ZOLTTransferProgress(Sent, TotalSize), Cancel);
        TakeChunk(Sent);
    }
    if (Cancel || Sent != TotalSize) {
        FSvc->TransferFileCancel(FileID);
        return false;
    }
    FSvc->TransferFileFinished(FileID);
    return true;
}

bool TZOLTTmpFileStorageSvcHelper::PutFile(const QString &FilePath, const QString &OrigFilename,
                                           QString &FileID) {
    // The share mode asks that nobody write to the file while its size and its chunks are being
    // read.
    TFileStream Stream(FilePath, fmOpenRead | fmShareDenyWrite);
    return PutStream(Stream, OrigFilename, FileID);
}

void TZOLTTmpFileStorageSvcHelper::DeleteFile(const QString &FileID) {
    FSvc->DeleteFile(FileID);
}

void TZOLTTmpFileStorageSvcHelper::DeleteFiles(const TStrings &Files) {
    // An empty list is sent to the server as well.
    TZOLTTmpFileStorageFiles Ids;
    for (int i = 0; i < Files.Count(); ++i)
        Ids.Add(Files[i]);
    FSvc->DeleteFiles(&Ids);
}
