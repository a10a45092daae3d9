/*
 * Keeps uploads and queued downloads as files on disk, with their state in two in-memory maps from
 * file ID to entry. An upload is begun, appended to, finished and then read by path; a download is
 * queued, begun, read in numbered chunks and finished. FLock guards the maps and the per-user
 * counts, while each entry's own lock guards its file. Where both are held, FLock is taken first,
 * and no method asks for FLock while holding an entry's lock; the reverse order could deadlock.
 * Limits and idle sweeps work over both maps together.
 */
#include "LocalFileTransfers.h"

#include "RO/Exceptions.h"
#include "RTL/GUID.h"
#include "RTL/SysUtils.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

// One transfer, upload or download. It is held by shared pointer, so a thread that has looked it
// up can go on using it after another has taken it out of its map.
struct TLocalFileTransfers::TEntry {
    QString Path;
    QString OrigFilename;
    TLocalTransferOwner Owner{QString()};
    // An upload, counted among its user's (FUserUploads) with these bytes; under FLock.
    bool CountedUpload = false;
    // Exactly what this entry added to its user's byte sum, so that Forget can take the same
    // amount off again.
    qint64 CountedBytes = 0;
    // Held while the file is read or written.
    QMutex Lock;
    // Open while a transfer runs: appended to (upload) or read from (download).
    std::unique_ptr<QFile> File;
    // A download's chunks are read into one buffer: a new one each time would cost its pages
    // being mapped and zeroed anew.
    QByteArray Buffer;
    // For an upload the bytes written so far, for a download the file's size when it was opened.
    qint64 Size = 0;
    // Set by FinishUpload: from then on AppendUpload refuses data and UploadedFile gives out the
    // path.
    bool Finished = false;
    // Read under the lists' lock, written under the entry's.
    std::atomic<qint64> TouchedAt{0};
    // Of the steady clock, for the time-out of open transfers.
    std::atomic<qint64> UsedAt{0};
    // Mirrors whether File is set, so that the sweeps and the limit counts can ask under FLock
    // without waiting for an entry that is busy reading or writing.
    std::atomic<bool> Open{false};

    // Must run before an entry goes into a map: with both times still 0, the next sweep would take
    // it for long idle and delete it.
    void Touch() {
        TouchedAt = QDateTime::currentSecsSinceEpoch();
        UsedAt = TransferClock();
    }
    // The one place that changes File, which keeps Open in step with it. Replacing or clearing the
    // pointer also closes the previous file.
    void SetFile(std::unique_ptr<QFile> file) {
        File = std::move(file);
        Open = File != nullptr;
    }
    bool IsOpen() const { return Open; }

    // Milliseconds since the first call, the same clock for all entries. Changes of the system
    // time do not move it, so they cannot make an open transfer look idle.
    static qint64 TransferClock() {
        static const QElapsedTimer clock = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return clock.elapsed();
    }
};

namespace {

// Raises Exception when the folder cannot be emptied or created. An existing folder is no error,
// and its permissions are set again to the owner's alone.
void PrepareFolder(const QString &path, bool empty) {
    QDir dir(path);
    if (empty && dir.exists() && !dir.removeRecursively())
        throw Exception(QStringLiteral("Cannot empty the folder %1").arg(path));
    if (!QDir().mkpath(path))
        throw Exception(QStringLiteral("Cannot create the folder %1").arg(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Never returns, which is why callers may use their iterator right after the check without an
// else.
[[noreturn]] void UnknownFile(const QString &fileID) {
    throw EROException(QStringLiteral("Unknown file ID %1").arg(fileID));
}

// The second argument is the verb of the message: "create" gives "Cannot create a transfer file: "
// and the file's error text.
[[noreturn]] void FileError(const QFile &file, const QString &what) {
    throw EROException(
        QStringLiteral("Cannot %1 a transfer file: %2").arg(what, file.errorString()));
}

} // namespace

TLocalFileTransfers::TLocalFileTransfers(const QString &folder, TLimits limits)
    : FFolder(folder)
    , FUploadFolder(folder + QStringLiteral("/uploads"))
    , FQueueFolder(folder + QStringLiteral("/queue"))
    , FLimits(std::move(limits)) {
    PrepareFolder(FFolder, false);
    // The maps start empty, so no ID could lead to files left in these two folders by an earlier
    // run.
    PrepareFolder(FUploadFolder, true);
    PrepareFolder(FQueueFolder, true);
    if (FLimits.OpenIdleMilliseconds > 0) {
        FSweep = std::make_unique<QTimer>();
        // Sweeps at a quarter of the time-out, between 0.1 and 60 seconds: 120000 ms gives 30000,
        // 200 ms gives 100 and 600000 ms gives 60000. The timer needs an event loop in the thread
        // that constructs this object.
        FSweep->setInterval(int(std::clamp<qint64>(FLimits.OpenIdleMilliseconds / 4, 100, 60000)));
        QObject::connect(FSweep.get(), &QTimer::timeout, [this] { CloseIdle(); });
        FSweep->start();
    }
}

TLocalFileTransfers::~TLocalFileTransfers() = default;

QString TLocalFileTransfers::NewFileName() {
    return TGUID::NewGuid().ToString(false, false).toLower() + QStringLiteral(".dat");
}

// Has to accept what NewFileName makes, 32 lower-case hexadecimal digits and ".dat"; change the
// two together.
bool TLocalFileTransfers::IsOwnFileName(const QString &name) {
    static const QRegularExpression own(QStringLiteral("^[0-9a-f]{32}\\.dat$"));
    return own.match(name).hasMatch();
}

// A hard link costs no copying and keeps the contents when the source name is deleted, but both
// names then share them: a source changed in place would change the target too. Where no link can
// be made, for instance across file systems, the file is copied.
void TLocalFileTransfers::LinkOrCopy(const QString &source, const QString &target) {
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) == 0)
        return;
    // Saved at once, since the copy below may overwrite errno.
    const int linkError = errno;
    if (!QFile::copy(source, target))
        throw Exception(QStringLiteral("Cannot store the file %1: %2")
                            .arg(target, QString::fromLocal8Bit(std::strerror(linkError))));
}

int TLocalFileTransfers::UploadCount() const {
    const QMutexLocker lock(&FLock);
    return int(FUploads.size());
}

int TLocalFileTransfers::QueuedCount() const {
    const QMutexLocker lock(&FLock);
    return int(FQueue.size());
}

TLocalFileTransfers::TEntryPtr TLocalFileTransfers::Upload(const QString &fileID) const {
    const QMutexLocker lock(&FLock);
    auto it = FUploads.constFind(fileID);
    if (it == FUploads.constEnd())
        UnknownFile(fileID);
    return *it;
}

TLocalFileTransfers::TEntryPtr TLocalFileTransfers::Queued(const QString &fileID) const {
    const QMutexLocker lock(&FLock);
    auto it = FQueue.constFind(fileID);
    if (it == FQueue.constEnd())
        UnknownFile(fileID);
    return *it;
}

// Takes an upload off its user's count and bytes. The caller holds FLock and calls this once per
// entry, as it leaves the map; a second call would subtract again. A user with 3 files of 900
// bytes who loses one of 300 keeps 2 and 600.
void TLocalFileTransfers::Forget(const TEntry &entry) {
    if (!entry.CountedUpload)
        return;
    const auto it = FUserUploads.find(entry.Owner.User);
    if (it == FUserUploads.end())
        return;
    it->Bytes -= entry.CountedBytes;
    if (--it->Count <= 0)
        FUserUploads.erase(it);
}

// Waits for a read or write in progress, then closes and deletes the file. A thread that still
// holds the entry finds File empty afterwards and raises an error instead of using it.
void TLocalFileTransfers::Discard(const TEntryPtr &entry) {
    const QMutexLocker lock(&entry->Lock);
    entry->SetFile(nullptr);
    QFile::remove(entry->Path);
}

// Taking the entry out under FLock means just one caller gets it. The file is deleted after FLock
// is released, so waiting for its transfer does not hold up the others. An unknown ID does
// nothing.
void TLocalFileTransfers::Remove(TEntries &entries, const QString &fileID) {
    TEntryPtr entry;
    {
        const QMutexLocker lock(&FLock);
        entry = entries.take(fileID);
        if (entry)
            Forget(*entry);
    }
    if (entry)
        Discard(entry);
}

// The caller holds FLock. An entry goes when it was not touched for IdleSeconds, or sooner when it
// is open and past the open time-out: with 60000 ms, one idle for 60000 stays and one idle for
// 60001 goes. Finished uploads and downloads not yet begun are not open, so just the first rule
// applies to them.
void TLocalFileTransfers::RemoveIdle(qint64 nowMs) {
    const qint64 limit = QDateTime::currentSecsSinceEpoch() - IdleSeconds;
    std::vector<TEntryPtr> gone;
    for (TEntries *entries : {&FUploads, &FQueue})
        for (auto it = entries->begin(); it != entries->end();) {
            const TEntry &e = **it;
            const bool idleOpen = e.IsOpen() && FLimits.OpenIdleMilliseconds > 0 &&
                                  nowMs - e.UsedAt > FLimits.OpenIdleMilliseconds;
            if (e.TouchedAt < limit || idleOpen) {
                Forget(e);
                // Keeps the entry alive past the erase, for Discard below.
                gone.push_back(*it);
                it = entries->erase(it);
            } else {
                ++it;
            }
        }
    for (const TEntryPtr &entry : gone)
        Discard(entry);
}

void TLocalFileTransfers::CloseIdle() {
    const QMutexLocker lock(&FLock);
    RemoveIdle(TEntry::TransferClock());
}

// Called with FLock held before a transfer opens. Either there is room on return, perhaps by
// ending someone else's transfer, or it raises EROException. Idle transfers go first, so they do
// not count. A limit of 0 or less is off, and an empty user or address is not held to its limit.
void TLocalFileTransfers::RequireRoomFor(const TLocalTransferOwner &owner) {
    RemoveIdle(TEntry::TransferClock());
    int mine = 0;
    int users = 0;
    int address = 0;
    int all = 0;
    QHash<QString, int> byAddress;
    for (const TEntries *entries : {&FUploads, &FQueue})
        for (const TEntryPtr &e : *entries)
            if (e->IsOpen()) {
                ++all;
                mine += e->Owner.Session == owner.Session ? 1 : 0;
                users += !owner.User.isEmpty() && e->Owner.User == owner.User ? 1 : 0;
                address += !owner.Address.isEmpty() && e->Owner.Address == owner.Address ? 1 : 0;
                ++byAddress[e->Owner.Address];
            }
    if (FLimits.MaxOpenPerOwner > 0 && mine >= FLimits.MaxOpenPerOwner)
        throw EROException(QStringLiteral("Too many open file transfers: finish or cancel one of "
                                          "the %1 open ones first")
                               .arg(mine));
    if (FLimits.MaxOpenPerUser > 0 && users >= FLimits.MaxOpenPerUser)
        throw EROException(QStringLiteral("Too many open file transfers of your sessions: finish "
                                          "or cancel one of the %1 open ones first")
                               .arg(users));
    if (FLimits.MaxOpenPerAddress > 0 && address >= FLimits.MaxOpenPerAddress)
        throw EROException(QStringLiteral("Too many open file transfers from this workstation: "
                                          "finish or cancel one of the %1 open ones first")
                               .arg(address));
    if (FLimits.MaxOpen <= 0 || all < FLimits.MaxOpen)
        return;
    // The server is full: the address that holds the most gives up the transfer it used
    // least recently, when it holds more than this one.
    QString most;
    int held = address;
    // Only an address holding strictly more than the caller's gives way. With MaxOpen 10, a
    // caller's address at 4 and another at 6, the other loses one; at 5 and 5 the caller is
    // refused.
    for (auto it = byAddress.cbegin(); it != byAddress.cend(); ++it)
        if (it.value() > held && it.key() != owner.Address) {
            held = it.value();
            most = it.key();
        }
    TEntries *from = nullptr;
    QString oldest;
    qint64 usedAt = 0;
    if (held > address)
        for (TEntries *entries : {&FUploads, &FQueue})
            for (auto it = entries->cbegin(); it != entries->cend(); ++it)
                if ((*it)->IsOpen() && (*it)->Owner.Address == most &&
                    (!from || (*it)->UsedAt < usedAt)) {
                    from = entries;
                    oldest = it.key();
                    usedAt = (*it)->UsedAt;
                }
    if (!from)
        throw EROException(QStringLiteral("The server has too many open file transfers: try "
                                          "again later"));
    // Out of the map before its file goes, so no new lookup can find it.
    const TEntryPtr entry = from->take(oldest);
    Forget(*entry);
    Discard(entry);
}

// -- uploads ----------------------------------------------------------------------------------

QString TLocalFileTransfers::BeginUpload(const TLocalTransferOwner &owner,
                                         const QString &origFilename) {
    auto entry = std::make_shared<TEntry>();
    entry->Path = FUploadFolder + QLatin1Char('/') + NewFileName();
    entry->OrigFilename = origFilename;
    entry->Owner = owner;
    const QString fileID = TGUID::NewGuid().ToString();
    const QMutexLocker lock(&FLock);
    // Comes before the check of kept files, because the idle uploads it drops leave the user's
    // count as well.
    RequireRoomFor(owner);
    if (!owner.User.isEmpty() && FLimits.MaxKeptUploadsPerUser > 0 &&
        FUserUploads.value(owner.User).Count >= FLimits.MaxKeptUploadsPerUser)
        throw EROException(QStringLiteral("The server keeps %1 files you sent: delete some of "
                                          "them first")
                               .arg(FUserUploads.value(owner.User).Count));
    entry->SetFile(std::make_unique<QFile>(entry->Path));
    // NewOnly fails rather than overwrite an existing file. The entry is not in the map yet, so a
    // failure here leaves no ID and no count behind.
    if (!entry->File->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        FileError(*entry->File, QStringLiteral("create"));
    entry->Touch();
    FUploads.insert(fileID, entry);
    if (!owner.User.isEmpty()) {
        entry->CountedUpload = true;
        ++FUserUploads[owner.User].Count;
    }
    return fileID;
}

void TLocalFileTransfers::AppendUpload(const QString &fileID, const QByteArray &data) {
    const TEntryPtr entry = Upload(fileID);
    // Both limits are asked anew for each piece, so a changed setting also affects running
    // uploads. A missing function or a value of 0 or less means no limit.
    const qint64 limit = FLimits.MaxUploadBytes ? FLimits.MaxUploadBytes() : 0;
    const qint64 userLimit = entry->Owner.User.isEmpty() || !FLimits.MaxUploadBytesPerUser
                                 ? 0
                                 : FLimits.MaxUploadBytesPerUser();
    // A refusal is only noted while a lock is held: Remove takes both locks itself and would
    // deadlock if called from inside these blocks.
    QString refused;
    if (userLimit > 0) {
        const QMutexLocker lock(&FLock);
        if (FUserUploads.value(entry->Owner.User).Bytes + data.size() > userLimit)
            refused = QStringLiteral("The files you sent take more than the server keeps for one "
                                     "user (%1 bytes): delete some of them first")
                          .arg(userLimit);
    }
    if (refused.isEmpty()) {
        const QMutexLocker lock(&entry->Lock);
        if (entry->Finished)
            throw EROException(QStringLiteral("The file %1 has been sent already").arg(fileID));
        if (!entry->File)
            UnknownFile(fileID);
        // The limit itself is allowed: with 1000 and 900 bytes already sent, a piece of 100 is
        // written, while one of 101 ends the upload.
        if (limit <= 0 || entry->Size + data.size() <= limit) {
            if (entry->File->write(data) != data.size())
                FileError(*entry->File, QStringLiteral("write"));
            entry->Size += data.size();
            entry->Touch();
        } else {
            refused =
                QStringLiteral("The file is larger than the server accepts (%1 bytes)").arg(limit);
        }
    }
    if (refused.isEmpty()) {
        const QMutexLocker lock(&FLock);
        // Unless it went meanwhile (and left its user's count).
        if (entry->CountedUpload && FUploads.value(fileID) == entry) {
            // The entry's bytes and the user's sum grow together, or Forget would leave a
            // remainder in the sum.
            entry->CountedBytes += data.size();
            FUserUploads[entry->Owner.User].Bytes += data.size();
        }
        return;
    }
    // What was sent so far goes too: the file can never be whole.
    Remove(FUploads, fileID);
    throw EROException(refused);
}

void TLocalFileTransfers::FinishUpload(const QString &fileID) {
    const TEntryPtr entry = Upload(fileID);
    const QMutexLocker lock(&entry->Lock);
    // Buffered data may fail to reach the disk only here, so the file counts as finished only
    // after the flush succeeds. Calling again on a finished upload just renews its time.
    if (entry->File && !entry->File->flush())
        FileError(*entry->File, QStringLiteral("write"));
    entry->SetFile(nullptr);
    entry->Finished = true;
    entry->Touch();
}

void TLocalFileTransfers::CancelUpload(const QString &fileID) {
    Remove(FUploads, fileID);
}

void TLocalFileTransfers::DeleteUpload(const QString &fileID) {
    Remove(FUploads, fileID);
}

QString TLocalFileTransfers::UploadedFile(const QString &fileID) const {
    const TEntryPtr entry = Upload(fileID);
    const QMutexLocker lock(&entry->Lock);
    if (!entry->Finished)
        throw EROException(QStringLiteral("The file %1 has not been completely sent").arg(fileID));
    // Asking for the path restarts the idle time. The file still belongs to this object, so the
    // path holds only until the upload is deleted or swept.
    entry->Touch();
    return entry->Path;
}

// -- the queue --------------------------------------------------------------------------------

QString TLocalFileTransfers::QueueCopyOf(const QString &path) {
    auto entry = std::make_shared<TEntry>();
    entry->Path = FQueueFolder + QLatin1Char('/') + NewFileName();
    // Done before FLock is taken, so a slow copy does not block other transfers. The source stays
    // the caller's.
    LinkOrCopy(path, entry->Path);
    entry->Touch();
    const QString fileID = TGUID::NewGuid().ToString();
    const QMutexLocker lock(&FLock);
    RemoveIdle(TEntry::TransferClock());
    FQueue.insert(fileID, entry);
    return fileID;
}

QString TLocalFileTransfers::QueueWritten(const std::function<void(const QString &path)> &write) {
    const QString path = QDir(FFolder).filePath(NewFileName());
    // Removes the written file on return and also when writing or queuing raises. The queue's own
    // link or copy is unaffected.
    struct TRemove {
        QString Path;
        ~TRemove() { QFile::remove(Path); }
    } remove{path};
    write(path);
    return QueueCopyOf(path);
}

QString TLocalFileTransfers::QueueBytes(const QByteArray &bytes, const QString &failure) {
    return QueueWritten([&](const QString &path) {
        QFile file(path);
        // The flush brings out write errors that buffering would hide. The file is closed when
        // this function returns, before it is linked into the queue.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            throw EROException(failure);
    });
}

qint64 TLocalFileTransfers::BeginDownload(const TLocalTransferOwner &owner, const QString &fileID) {
    TEntryPtr entry;
    {
        const QMutexLocker lock(&FLock);
        const auto it = FQueue.constFind(fileID);
        if (it == FQueue.constEnd())
            UnknownFile(fileID);
        entry = *it;
        // Beginning an open download again adds no open transfer, so the limits are skipped. The
        // entry was copied from the iterator first, because RequireRoomFor may erase from this
        // map.
        if (!entry->IsOpen())
            RequireRoomFor(owner);
        const QMutexLocker entryLock(&entry->Lock);
        // Written under FLock, since RequireRoomFor reads the owners of open entries under that
        // lock alone.
        entry->Owner = owner;
        entry->SetFile(std::make_unique<QFile>(entry->Path));
        if (!entry->File->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            const QString error = entry->File->errorString();
            // The entry stays queued, so leaving File set would count it as an open transfer.
            entry->SetFile(nullptr);
            throw EROException(QStringLiteral("Cannot open a transfer file: %1").arg(error));
        }
        entry->Size = entry->File->size();
        entry->Touch();
    }
    return entry->Size;
}

QByteArray TLocalFileTransfers::DownloadChunk(const QString &fileID, qint32 sequence) {
    const TEntryPtr entry = Queued(fileID);
    const QMutexLocker lock(&entry->Lock);
    if (!entry->File)
        throw EROException(QStringLiteral("The transfer of file %1 has not started").arg(fileID));
    if (sequence < 1)
        throw EROException(
            QStringLiteral("Chunk %1 of a file does not exist: chunks count from 1").arg(sequence));
    entry->Touch();
    // Widened to 64 bits so that large files do not overflow. In a file of two and a half chunks,
    // sequence 3 starts at twice ChunkSize and returns the half, and sequence 4 returns an empty
    // array, which marks the end.
    const qint64 offset = qint64(sequence - 1) * ChunkSize;
    if (offset >= entry->Size)
        return QByteArray();
    if (!entry->File->seek(offset))
        FileError(*entry->File, QStringLiteral("read"));
    const qint64 count = std::min(ChunkSize, entry->Size - offset);
    entry->Buffer.resize(count);
    qint64 done = 0;
    // A read may return less than asked. If the file ends early, the chunk is cut to what was
    // read.
    while (done < count) {
        const qint64 n = entry->File->read(entry->Buffer.data() + done, count - done);
        if (n < 0)
            FileError(*entry->File, QStringLiteral("read"));
        if (n == 0)
            break;
        done += n;
    }
    entry->Buffer.resize(done);
    return entry->Buffer;
}

void TLocalFileTransfers::FinishDownload(const QString &fileID) {
    // Called only for its error: finishing an unknown ID raises, while cancelling one does
    // nothing.
    Queued(fileID);
    Remove(FQueue, fileID);
}

void TLocalFileTransfers::CancelDownload(const QString &fileID) {
    Remove(FQueue, fileID);
}
