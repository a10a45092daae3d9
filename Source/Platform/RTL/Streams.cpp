/*
 * Gives memory, files and Qt devices one stream interface, and wraps a stream as a Qt device for
 * the opposite direction. The concrete classes supply Read, Write and Seek, which report partial
 * or failed moves by their result; TStream builds the all-or-raise calls, copying and byte-array
 * reads on top of them. Each stream has a single position shared by reading and writing, so a
 * caller switching between them must seek first. The two adapters hold a stream or device made
 * elsewhere, which must stay alive while they are used.
 */
#include "RTL/Streams.h"

#include "RTL/SysUtils.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString SReadError = QStringLiteral("Stream read error");
const QString SWriteError = QStringLiteral("Stream write error");
const QString SFCreateErrorEx = QStringLiteral("Cannot create file \"%1\". %2");
const QString SFOpenErrorEx = QStringLiteral("Cannot open file \"%1\". %2");

constexpr qint64 CopyBufferSize = 64 * 1024;

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TStream

TStream::~TStream() = default;

// Seeking by 0 from the current place moves nothing, which is why casting away const is acceptable
// here.
qint64 TStream::Position() const {
    return const_cast<TStream *>(this)->Seek(0, TSeekOrigin::soCurrent);
}

// Finds the size by going to the end and back, so it needs a stream that can seek. Classes that
// know their size override it.
qint64 TStream::Size() const {
    auto *self = const_cast<TStream *>(this);
    const qint64 pos = self->Seek(0, TSeekOrigin::soCurrent);
    const qint64 result = self->Seek(0, TSeekOrigin::soEnd);
    self->Seek(pos, TSeekOrigin::soBeginning);
    return result;
}

void TStream::SetSize(qint64) {}

void TStream::ReadBuffer(void *buffer, qint64 count) {
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void *buffer, qint64 count) {
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError(SWriteError);
}

// Copies in pieces of at most 64 KiB: 150000 bytes go as 65536, 65536 and 18928. Each piece moves
// whole or raises, so the count returned is the count asked for. After an exception the pieces
// already written stay in the target.
qint64 TStream::CopyFrom(TStream &source, qint64 count) {
    if (count <= 0) {
        source.SetPosition(0);
        // An empty source leaves the count at 0, the loop does not run and 0 is returned.
        count = source.Size();
    }
    const qint64 result = count;
    QByteArray buffer(std::min(count, CopyBufferSize), Qt::Uninitialized);
    while (count > 0) {
        const qint64 n = std::min(count, CopyBufferSize);
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.constData(), n);
        count -= n;
    }
    return result;
}

QByteArray TStream::ReadBytes(qint64 count) {
    if (count <= 0)
        return QByteArray();
    // Don't trust `count` for the allocation: a bad length field must not allocate gigabytes.
    const qint64 available = std::max<qint64>(0, Size() - Position());
    // With 50 bytes in the stream, the position at 40 and a count of 1000, 10 bytes are allocated
    // and read.
    QByteArray result(std::min(count, available), Qt::Uninitialized);
    const qint64 n = result.isEmpty() ? 0 : Read(result.data(), result.size());
    // Read may still deliver less than Size promised; the uninitialized tail must not reach the
    // caller.
    result.truncate(std::max<qint64>(0, n));
    return result;
}

QByteArray TStream::ReadBytes() {
    return ReadBytes(std::max<qint64>(0, Size() - Position()));
}

void TStream::WriteBytes(const QByteArray &bytes) {
    WriteBuffer(bytes.constData(), bytes.size());
}

// ---------------------------------------------------------------------------------------------
// TMemoryStream

TMemoryStream::TMemoryStream() = default;
TMemoryStream::~TMemoryStream() = default;

qint64 TMemoryStream::Read(void *buffer, qint64 count) {
    if (FPosition < 0 || count <= 0)
        return 0;
    // Zero or negative when the position is at or past the end, which counts as nothing to read
    // and not as an error.
    const qint64 n = std::min(count, qint64(FData.size()) - FPosition);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, FData.constData() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

// Writes everything or, for a negative position or an empty count, nothing. With 4 bytes held and
// the position at 6, writing 3 adds 2 zeros and then the 3 bytes, giving 9. With 10 held and the
// position at 8, writing 5 grows the array to 13 and replaces the last 2 old bytes.
qint64 TMemoryStream::Write(const void *buffer, qint64 count) {
    if (FPosition < 0 || count <= 0)
        return 0;
    const qint64 end = FPosition + count;
    if (FPosition >= FData.size()) {
        if (FPosition > FData.size())
            FData.append(QByteArray(FPosition - FData.size(), '\0'));
        FData.append(static_cast<const char *>(buffer), count);
    } else {
        if (end > FData.size())
            FData.resize(end);
        // The non-const data() detaches first, so arrays handed out earlier by Bytes() keep their
        // old contents.
        std::memcpy(FData.data() + FPosition, buffer, size_t(count));
    }
    FPosition = end;
    return count;
}

// The target is not clamped. Past the end is allowed, and Write fills the gap later; at a negative
// position Read and Write move nothing.
qint64 TMemoryStream::Seek(qint64 offset, TSeekOrigin origin) {
    switch (origin) {
    case TSeekOrigin::soBeginning:
        FPosition = offset;
        break;
    case TSeekOrigin::soCurrent:
        FPosition += offset;
        break;
    case TSeekOrigin::soEnd:
        FPosition = FData.size() + offset;
        break;
    }
    return FPosition;
}

void TMemoryStream::SetSize(qint64 newSize) {
    newSize = std::max<qint64>(0, newSize);
    const qint64 oldSize = FData.size();
    FData.resize(newSize);
    // resize leaves added bytes uninitialized, so they are cleared here.
    if (newSize > oldSize)
        std::memset(FData.data() + oldSize, 0, size_t(newSize - oldSize));
    if (FPosition > newSize)
        FPosition = newSize;
}

// The pointer is good only until the contents are next resized, replaced or cleared.
char *TMemoryStream::Memory() {
    return FData.data();
}

void TMemoryStream::Clear() {
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream &stream) {
    stream.SetPosition(0);
    const qint64 count = stream.Size();
    // Read into a separate array first, so a read error leaves the old contents in place.
    QByteArray data(count, Qt::Uninitialized);
    stream.ReadBuffer(data.data(), count);
    FData = data;
    // The position is kept, not rewound: from 20, loading 12 bytes puts it at 12, while loading 50
    // leaves it at 20. Callers that want to read from the start must seek there.
    if (FPosition > FData.size())
        FPosition = FData.size();
}

void TMemoryStream::LoadFromFile(const QString &fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TMemoryStream::SaveToStream(TStream &stream) const {
    stream.WriteBuffer(FData.constData(), FData.size());
}

void TMemoryStream::SaveToFile(const QString &fileName) const {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}

// ---------------------------------------------------------------------------------------------
// TBytesStream, TStringStream

TBytesStream::TBytesStream(const QByteArray &bytes) {
    // Shares the caller's array until one side changes it. The position stays at 0, so a first
    // write overwrites from the start instead of appending.
    FData = bytes;
}

TBytesStream::~TBytesStream() = default;

TStringStream::TStringStream() = default;

// The base is built before FEncoding, so the text is encoded with the parameter and not with the
// member.
TStringStream::TStringStream(const QString &text, TTextEncoding encoding)
    : TBytesStream(EncodeText(text, encoding))
    , FEncoding(encoding) {}

TStringStream::TStringStream(const QByteArray &bytes, TTextEncoding encoding)
    : TBytesStream(bytes)
    , FEncoding(encoding) {}

TStringStream::~TStringStream() = default;

QString TStringStream::DataString() const {
    return DecodeText(FData, FEncoding);
}

void TStringStream::WriteString(const QString &text) {
    WriteBytes(EncodeText(text, FEncoding));
}

// The count is in bytes, not characters: in UTF-8 an accented letter may take two, so a count can
// end inside a character.
QString TStringStream::ReadString(qint64 count) {
    return DecodeText(count < 0 ? ReadBytes() : ReadBytes(count), FEncoding);
}

// ---------------------------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const QString &fileName, quint16 mode)
    : FFileName(fileName)
    , FFile(std::make_unique<QFile>()) {
    // Opened through the system call, because QFile's write-only mode would empty the file.
    const bool create = (mode & fmCreate) == fmCreate;
    // O_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
    int flags = O_CLOEXEC;
    QIODevice::OpenMode qtMode = QIODevice::Unbuffered;
    if (create) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        qtMode |= QIODevice::ReadWrite;
    } else {
        // Only the low two bits choose the access. The share flags lie above them, so
        // fmOpenReadWrite with fmShareDenyWrite (0x0022) still gives 2.
        switch (mode & 0x0003) {
        case fmOpenWrite:
            flags |= O_WRONLY;
            qtMode |= QIODevice::WriteOnly;
            break;
        case fmOpenReadWrite:
            flags |= O_RDWR;
            qtMode |= QIODevice::ReadWrite;
            break;
        default:
            flags |= O_RDONLY;
            qtMode |= QIODevice::ReadOnly;
            break;
        }
    }
    const QString &messageFormat = create ? SFCreateErrorEx : SFOpenErrorEx;
    // Does not return. The path and reason go into one arg call, so a "%2" inside a file name is
    // not taken for a placeholder.
    auto fail = [&](int error) {
        const QString path = QFileInfo(fileName).absoluteFilePath();
        const QString message = messageFormat.arg(path, SystemErrorText(error));
        if (create)
            throw EFCreateError(message);
        throw EFOpenError(message);
    };
    if (fileName.isEmpty())
        fail(ENOENT);
    const QByteArray path = QFile::encodeName(fileName);
    int fd;
    // A signal can interrupt open before it finishes; that is no failure, so it is tried again.
    do {
        fd = ::open(path.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        fail(errno);
    struct stat info {};
    // open succeeds on a directory when only reading is asked, so directories are turned away
    // here.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        fail(EISDIR);
    }
    // From here on the QFile owns the descriptor and closes it; until then each failing path must
    // close it itself.
    if (!FFile->open(fd, qtMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(EIO);
    }
}

TFileStream::~TFileStream() = default;

// An error and the end of the file both come back as 0; ReadBuffer turns either into an exception.
qint64 TFileStream::Read(void *buffer, qint64 count) {
    if (count <= 0 || !FFile->isReadable())
        return 0;
    const qint64 n = FFile->read(static_cast<char *>(buffer), count);
    return std::max<qint64>(0, n);
}

qint64 TFileStream::Write(const void *buffer, qint64 count) {
    if (count <= 0 || !FFile->isWritable())
        return 0;
    const qint64 n = FFile->write(static_cast<const char *>(buffer), count);
    return std::max<qint64>(0, n);
}

qint64 TFileStream::Seek(qint64 offset, TSeekOrigin origin) {
    qint64 target = offset;
    switch (origin) {
    case TSeekOrigin::soBeginning:
        break;
    case TSeekOrigin::soCurrent:
        target += FFile->pos();
        break;
    case TSeekOrigin::soEnd:
        target += FFile->size();
        break;
    }
    // A target before the start is refused without moving the position.
    if (target < 0 || !FFile->seek(target))
        return -1;
    return FFile->pos();
}

qint64 TFileStream::Position() const {
    return FFile->pos();
}

qint64 TFileStream::Size() const {
    return FFile->size();
}

void TFileStream::SetSize(qint64 newSize) {
    // Taken before the resize, to be compared with the new end.
    const qint64 pos = FFile->pos();
    if (!FFile->resize(std::max<qint64>(0, newSize)))
        throw EStreamError(FFile->errorString());
    // resize leaves the position alone unless it fell past the end.
    if (pos > newSize)
        FFile->seek(std::max<qint64>(0, newSize));
}

// ---------------------------------------------------------------------------------------------
// TStreamIODevice

TStreamIODevice::TStreamIODevice(TStream &stream, QObject *parent)
    : QIODevice(parent)
    , FStream(stream) {}

TStreamIODevice::TStreamIODevice(TStream &stream, QIODevice::OpenMode mode, QObject *parent)
    : QIODevice(parent)
    , FStream(stream) {
    open(mode);
}

TStreamIODevice::~TStreamIODevice() = default;

// Qt's device is opened first, then its position is matched to the stream. A stream that raises on
// the way closes the device again, and the error text is kept.
bool TStreamIODevice::open(QIODevice::OpenMode mode) {
    // Unbuffered, so the device's position is always the stream's.
    if (!QIODevice::open(mode | QIODevice::Unbuffered))
        return false;
    try {
        if (mode & QIODevice::Truncate)
            FStream.SetSize(0);
        // Read after the truncation, which may have moved the position.
        const qint64 start = (mode & QIODevice::Append) ? FStream.Size() : FStream.Position();
        // The base class's seek moves only the device's own position. For Append the stream itself
        // is moved by the first read or write.
        QIODevice::seek(std::max<qint64>(0, start));
    } catch (const std::exception &e) {
        setErrorString(QString::fromUtf8(e.what()));
        close();
        return false;
    }
    return true;
}

qint64 TStreamIODevice::size() const {
    try {
        return FStream.Size();
    } catch (const std::exception &) {
        return 0;
    }
}

// Both positions must move: Qt's own through the base class and the stream's through Seek. Landing
// anywhere but at pos counts as failure.
bool TStreamIODevice::seek(qint64 pos) {
    if (!QIODevice::seek(pos))
        return false;
    try {
        return FStream.Seek(pos, TSeekOrigin::soBeginning) == pos;
    } catch (const std::exception &e) {
        setErrorString(QString::fromUtf8(e.what()));
        return false;
    }
}

qint64 TStreamIODevice::readData(char *data, qint64 maxSize) {
    try {
        // Other code may have moved the stream since the last call, so it is brought back to the
        // device's position first. Exceptions are caught because they must not travel through Qt's
        // code.
        if (FStream.Position() != pos() && FStream.Seek(pos(), TSeekOrigin::soBeginning) != pos())
            return -1;
        return FStream.Read(data, maxSize);
    } catch (const std::exception &e) {
        setErrorString(QString::fromUtf8(e.what()));
        return -1;
    }
}

qint64 TStreamIODevice::writeData(const char *data, qint64 maxSize) {
    try {
        if (FStream.Position() != pos() && FStream.Seek(pos(), TSeekOrigin::soBeginning) != pos())
            return -1;
        const qint64 n = FStream.Write(data, maxSize);
        // Writing nothing although bytes were offered is reported as an error; a partial write
        // returns its count.
        return n > 0 || maxSize == 0 ? n : -1;
    } catch (const std::exception &e) {
        setErrorString(QString::fromUtf8(e.what()));
        return -1;
    }
}

// ---------------------------------------------------------------------------------------------
// TIODeviceStream

TIODeviceStream::TIODeviceStream(QIODevice *device, bool ownsDevice)
    : FDevice(device)
    , FOwnsDevice(ownsDevice) {}

// Without ownership the device is left to its owner, still open.
TIODeviceStream::~TIODeviceStream() {
    if (FOwnsDevice)
        delete FDevice;
}

qint64 TIODeviceStream::Read(void *buffer, qint64 count) {
    if (count <= 0 || !FDevice->isReadable())
        return 0;
    const qint64 n = FDevice->read(static_cast<char *>(buffer), count);
    return std::max<qint64>(0, n);
}

qint64 TIODeviceStream::Write(const void *buffer, qint64 count) {
    if (count <= 0 || !FDevice->isWritable())
        return 0;
    const qint64 n = FDevice->write(static_cast<const char *>(buffer), count);
    return std::max<qint64>(0, n);
}

qint64 TIODeviceStream::Seek(qint64 offset, TSeekOrigin origin) {
    qint64 target = offset;
    switch (origin) {
    case TSeekOrigin::soBeginning:
        break;
    case TSeekOrigin::soCurrent:
        target += FDevice->pos();
        break;
    case TSeekOrigin::soEnd:
        target += FDevice->size();
        break;
    }
    // Tested before isSequential, so asking a socket for its current position works although it
    // cannot seek.
    if (target == FDevice->pos())
        return target;
    if (FDevice->isSequential() || target < 0 || !FDevice->seek(target))
        return -1;
    return FDevice->pos();
}

qint64 TIODeviceStream::Position() const {
    return FDevice->pos();
}

qint64 TIODeviceStream::Size() const {
    return FDevice->size();
}

// Files and QBuffers are resized; other devices are left as they are. A negative size counts as 0.
void TIODeviceStream::SetSize(qint64 newSize) {
    if (auto *file = qobject_cast<QFileDevice *>(FDevice)) {
        if (!file->resize(std::max<qint64>(0, newSize)))
            throw EStreamError(file->errorString());
    } else if (auto *buffer = qobject_cast<QBuffer *>(FDevice)) {
        const qint64 pos = buffer->pos();
        buffer->buffer().resize(std::max<qint64>(0, newSize));
        // The array was resized behind the buffer's back, so a position past the new end is pulled
        // back to it.
        if (pos > newSize)
            buffer->seek(std::max<qint64>(0, newSize));
    }
}
