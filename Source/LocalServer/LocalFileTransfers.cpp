#include "LocalFileTransfers.h"

#include "RO/Exceptions.h"
#include "RTL/GUID.h"
#include "RTL/SysUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

#include <cerrno>
#include <cstring>

struct TLocalFileTransfers::TEntry {
    QString Path;
    QString OrigFilename;
    // Open while a transfer runs: appended to (upload) or read from (download).
    std::unique_ptr<QFile> File;
    // A download's chunks are read into one buffer: a new one each time would cost its pages
    // being mapped and zeroed anew.
    QByteArray Buffer;
    qint64 Size = 0;
    bool Finished = false;
    qint64 TouchedAt = 0;

    void Touch() { TouchedAt = QDateTime::currentSecsSinceEpoch(); }
};

namespace {

void PrepareFolder(const QString &path, bool empty) {
    QDir dir(path);
    if (empty && dir.exists() && !dir.removeRecursively())
        throw Exception(QStringLiteral("Cannot empty the folder %1").arg(path));
    if (!QDir().mkpath(path))
        throw Exception(QStringLiteral("Cannot create the folder %1").arg(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

[[noreturn]] void UnknownFile(const QString &fileID) {
    throw EROException(QStringLiteral("Unknown file ID %1").arg(fileID));
}

[[noreturn]] void FileError(const QFile &file, const QString &what) {
    throw EROException(
        QStringLiteral("Cannot %1 a transfer file: %2").arg(what, file.errorString()));
}

} // namespace

TLocalFileTransfers::TLocalFileTransfers(const QString &folder)
    : FFolder(folder)
    , FUploadFolder(folder + QStringLiteral("/uploads"))
    , FQueueFolder(folder + QStringLiteral("/queue")) {
    PrepareFolder(FFolder, false);
    PrepareFolder(FUploadFolder, true);
    PrepareFolder(FQueueFolder, true);
}

TLocalFileTransfers::~TLocalFileTransfers() = default;

QString TLocalFileTransfers::NewFileName() {
    return TGUID::NewGuid().ToString(false, false).toLower() + QStringLiteral(".dat");
}

bool TLocalFileTransfers::IsOwnFileName(const QString &name) {
    static const QRegularExpression own(QStringLiteral("^[0-9a-f]{32}\\.dat$"));
    return own.match(name).hasMatch();
}

void TLocalFileTransfers::LinkOrCopy(const QString &source, const QString &target) {
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) == 0)
        return;
    const int linkError = errno;
    if (!QFile::copy(source, target))
        throw Exception(QStringLiteral("Cannot store the file %1: %2")
                            .arg(target, QString::fromLocal8Bit(std::strerror(linkError))));
}

TLocalFileTransfers::TEntry &TLocalFileTransfers::Upload(const QString &fileID) const {
    auto it = FUploads.constFind(fileID);
    if (it == FUploads.constEnd())
        UnknownFile(fileID);
    return **it;
}

TLocalFileTransfers::TEntry &TLocalFileTransfers::Queued(const QString &fileID) const {
    auto it = FQueue.constFind(fileID);
    if (it == FQueue.constEnd())
        UnknownFile(fileID);
    return **it;
}

void TLocalFileTransfers::Remove(QHash<QString, std::shared_ptr<TEntry>> &entries,
                                 const QString &fileID) {
    auto it = entries.find(fileID);
    if (it == entries.end())
        return;
    std::shared_ptr<TEntry> entry = it.value();
    entries.erase(it);
    entry->File.reset();
    QFile::remove(entry->Path);
}

void TLocalFileTransfers::RemoveIdle() {
    const qint64 limit = QDateTime::currentSecsSinceEpoch() - IdleSeconds;
    for (auto *entries : {&FUploads, &FQueue}) {
        QStringList idle;
        for (auto it = entries->cbegin(); it != entries->cend(); ++it)
            if (it.value()->TouchedAt < limit)
                idle << it.key();
        for (const QString &fileID : idle)
            Remove(*entries, fileID);
    }
}

// -- uploads ----------------------------------------------------------------------------------

QString TLocalFileTransfers::BeginUpload(const QString &origFilename) {
    RemoveIdle();
    auto entry = std::make_shared<TEntry>();
    entry->Path = FUploadFolder + QLatin1Char('/') + NewFileName();
    entry->OrigFilename = origFilename;
    entry->File = std::make_unique<QFile>(entry->Path);
    if (!entry->File->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        FileError(*entry->File, QStringLiteral("create"));
    entry->Touch();
    const QString fileID = TGUID::NewGuid().ToString();
    FUploads.insert(fileID, entry);
    return fileID;
}

void TLocalFileTransfers::AppendUpload(const QString &fileID, const QByteArray &data) {
    TEntry &entry = Upload(fileID);
    if (entry.Finished)
        throw EROException(QStringLiteral("The file %1 has been sent already").arg(fileID));
    if (entry.File->write(data) != data.size())
        FileError(*entry.File, QStringLiteral("write"));
    entry.Size += data.size();
    entry.Touch();
}

void TLocalFileTransfers::FinishUpload(const QString &fileID) {
    TEntry &entry = Upload(fileID);
    if (entry.File && !entry.File->flush())
        FileError(*entry.File, QStringLiteral("write"));
    entry.File.reset();
    entry.Finished = true;
    entry.Touch();
}

void TLocalFileTransfers::CancelUpload(const QString &fileID) {
    Remove(FUploads, fileID);
}

void TLocalFileTransfers::DeleteUpload(const QString &fileID) {
    Remove(FUploads, fileID);
}

QString TLocalFileTransfers::UploadedFile(const QString &fileID) const {
    TEntry &entry = Upload(fileID);
    if (!entry.Finished)
        throw EROException(QStringLiteral("The file %1 has not been completely sent").arg(fileID));
    entry.Touch();
    return entry.Path;
}

// -- the queue --------------------------------------------------------------------------------

QString TLocalFileTransfers::QueueCopyOf(const QString &path) {
    RemoveIdle();
    auto entry = std::make_shared<TEntry>();
    entry->Path = FQueueFolder + QLatin1Char('/') + NewFileName();
    LinkOrCopy(path, entry->Path);
    entry->Touch();
    const QString fileID = TGUID::NewGuid().ToString();
    FQueue.insert(fileID, entry);
    return fileID;
}

qint64 TLocalFileTransfers::BeginDownload(const QString &fileID) {
    TEntry &entry = Queued(fileID);
    entry.File = std::make_unique<QFile>(entry.Path);
    if (!entry.File->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        FileError(*entry.File, QStringLiteral("open"));
    entry.Size = entry.File->size();
    entry.Touch();
    return entry.Size;
}

QByteArray TLocalFileTransfers::DownloadChunk(const QString &fileID, qint32 sequence) {
    TEntry &entry = Queued(fileID);
    if (!entry.File)
        throw EROException(QStringLiteral("The transfer of file %1 has not started").arg(fileID));
    if (sequence < 1)
        throw EROException(
            QStringLiteral("Chunk %1 of a file does not exist: chunks count from 1").arg(sequence));
    entry.Touch();
    const qint64 offset = qint64(sequence - 1) * ChunkSize;
    if (offset >= entry.Size)
        return QByteArray();
    if (!entry.File->seek(offset))
        FileError(*entry.File, QStringLiteral("read"));
    const qint64 count = std::min(ChunkSize, entry.Size - offset);
    entry.Buffer.resize(count);
    qint64 done = 0;
    while (done < count) {
        const qint64 n = entry.File->read(entry.Buffer.data() + done, count - done);
        if (n < 0)
            FileError(*entry.File, QStringLiteral("read"));
        if (n == 0)
            break;
        done += n;
    }
    entry.Buffer.resize(done);
    return entry.Buffer;
}

void TLocalFileTransfers::FinishDownload(const QString &fileID) {
    Queued(fileID);
    Remove(FQueue, fileID);
}

void TLocalFileTransfers::CancelDownload(const QString &fileID) {
    Remove(FQueue, fileID);
}
