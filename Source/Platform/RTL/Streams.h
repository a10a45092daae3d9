#pragma once

#include "RTL/KVRtlGlobal.h"
#include "RTL/Objects.h"
#include "RTL/Strings.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

class QFile;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// The abstract stream. Read and Write move what they can and say how much; ReadBuffer and
// WriteBuffer move all or raise.
class KVRTL_EXPORT TStream : public TObject {
public:
    TStream() = default;
    TStream(const TStream &) = delete;
    TStream &operator=(const TStream &) = delete;
    ~TStream() override;

    virtual qint64 Read(void *buffer, qint64 count) = 0;
    virtual qint64 Write(const void *buffer, qint64 count) = 0;
    // The new position from the start, or -1 when the stream cannot go there.
    virtual qint64 Seek(qint64 offset, TSeekOrigin origin) = 0;

    virtual qint64 Position() const;
    void SetPosition(qint64 value) { Seek(value, TSeekOrigin::soBeginning); }
    virtual qint64 Size() const;
    // Does nothing on a stream that cannot change its size.
    virtual void SetSize(qint64 newSize);

    // EReadError "Stream read error" when fewer than `count` bytes are there.
    void ReadBuffer(void *buffer, qint64 count);
    // EWriteError "Stream write error" when not all `count` bytes were written.
    void WriteBuffer(const void *buffer, qint64 count);
    // Copies `count` bytes from the source's position; 0 copies the whole source from its
    // start. Returns the bytes copied.
    qint64 CopyFrom(TStream &source, qint64 count);

    // Up to `count` bytes from the position (fewer at the end).
    QByteArray ReadBytes(qint64 count);
    // Everything from the position to the end.
    QByteArray ReadBytes();
    void WriteBytes(const QByteArray &bytes);
};

// A stream in memory. The position may go past the end; writing there fills the gap with zeros.
class KVRTL_EXPORT TMemoryStream : public TStream {
public:
    TMemoryStream();
    ~TMemoryStream() override;

    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Position() const override { return FPosition; }
    qint64 Size() const override { return FData.size(); }
    // Keeps the position unless it falls past the new end.
    void SetSize(qint64 newSize) override;

    char *Memory();
    const char *Memory() const { return FData.constData(); }
    void Clear();
    // Replaces the contents with the whole of `stream` (from its start) or the file.
    void LoadFromStream(TStream &stream);
    void LoadFromFile(const QString &fileName);
    // Writes the whole contents at the target's position.
    void SaveToStream(TStream &stream) const;
    void SaveToFile(const QString &fileName) const;
    // A copy of the contents (implicitly shared, so cheap).
    QByteArray Bytes() const { return FData; }

protected:
    QByteArray FData;
    qint64 FPosition = 0;
};

// A memory stream over a byte array.
class KVRTL_EXPORT TBytesStream : public TMemoryStream {
public:
    explicit TBytesStream(const QByteArray &bytes = QByteArray());
    ~TBytesStream() override;
};

// A memory stream of text in one encoding (UTF-8 unless the caller picks another); no
// byte-order mark is read or written.
class KVRTL_EXPORT TStringStream : public TBytesStream {
public:
    TStringStream();
    explicit TStringStream(const QString &text, TTextEncoding encoding = TTextEncoding::UTF8);
    explicit TStringStream(const QByteArray &bytes, TTextEncoding encoding = TTextEncoding::UTF8);
    ~TStringStream() override;

    // The whole contents as text.
    QString DataString() const;
    TTextEncoding Encoding() const { return FEncoding; }
    // Writes the text at the position.
    void WriteString(const QString &text);
    // Reads up to `count` bytes (all to the end when negative) and decodes them.
    QString ReadString(qint64 count = -1);

private:
    TTextEncoding FEncoding = TTextEncoding::UTF8;
};

// Open modes of a file stream. The share flags are accepted and ignored: the system has no
// mandatory file locks.
inline constexpr quint16 fmCreate = 0xFF00;
inline constexpr quint16 fmOpenRead = 0x0000;
inline constexpr quint16 fmOpenWrite = 0x0001;
inline constexpr quint16 fmOpenReadWrite = 0x0002;
inline constexpr quint16 fmShareCompat = 0x0000;
inline constexpr quint16 fmShareExclusive = 0x0010;
inline constexpr quint16 fmShareDenyWrite = 0x0020;
inline constexpr quint16 fmShareDenyRead = 0x0030;
inline constexpr quint16 fmShareDenyNone = 0x0040;

// A stream on a file. fmCreate creates or empties the file and opens it for reading and
// writing; the open modes need an existing file and never truncate it. Failing raises
// EFCreateError `Cannot create file "<path>". <reason>` or EFOpenError
// `Cannot open file "<path>". <reason>` with the full path and the system's reason.
class KVRTL_EXPORT TFileStream : public TStream {
public:
    TFileStream(const QString &fileName, quint16 mode);
    ~TFileStream() override;

    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Position() const override;
    qint64 Size() const override;
    void SetSize(qint64 newSize) override;

    const QString &FileName() const { return FFileName; }
    // The file underneath, for Qt code that wants a QIODevice. Opened from a descriptor, so its
    // fileName() is empty: the name is FileName().
    QFile *File() const { return FFile.get(); }

private:
    QString FFileName;
    std::unique_ptr<QFile> FFile;
};

// A QIODevice reading and writing a TStream, so Qt readers and writers (QDataStream,
// QXmlStreamReader, QImage...) work on our streams. Positions are the stream's; opening starts
// at the stream's position. Errors of the stream come back as failed reads and writes.
class KVRTL_EXPORT TStreamIODevice : public QIODevice {
public:
    explicit TStreamIODevice(TStream &stream, QObject *parent = nullptr);
    // Opens at once in `mode`.
    TStreamIODevice(TStream &stream, QIODevice::OpenMode mode, QObject *parent = nullptr);
    ~TStreamIODevice() override;

    bool open(QIODevice::OpenMode mode) override;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

    TStream &Stream() const { return FStream; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    TStream &FStream;
};

// A TStream on an open QIODevice (a QBuffer, a socket, a file opened by Qt). A sequential
// device can only report its position; seeking it elsewhere answers -1.
class KVRTL_EXPORT TIODeviceStream : public TStream {
public:
    explicit TIODeviceStream(QIODevice *device, bool ownsDevice = false);
    ~TIODeviceStream() override;

    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Position() const override;
    qint64 Size() const override;
    // Resizes a file device; other devices keep their size.
    void SetSize(qint64 newSize) override;

    QIODevice *Device() const { return FDevice; }

private:
    QIODevice *FDevice;
    bool FOwnsDevice;
};
