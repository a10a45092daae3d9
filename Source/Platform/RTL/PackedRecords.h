#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QString>

// The stored forms of the layers (finished pages, charts) share one frame: a 16-byte header
// (4-byte signature, version uint16, flags uint16, unpacked size uint32, packed size uint32),
// then a zlib stream of little-endian records. The reader trusts nothing it is given.

// A layer's form: how it is signed and how it fails. Raise throws the layer's own exception.
struct TPackedFormat {
    const char *Magic; // 4 characters
    quint16 Version;
    quint32 MaxBody;
    const char *Name; // "report page": used in messages
    // Never returns (a function pointer cannot say so itself): Refuse calls it.
    void (*Raise)(const QString &Message);

    // Raise, which throws.
    [[noreturn]] void Refuse(const QString &Message) const;
    // "Invalid <name> file: <what>"
    [[noreturn]] void Fail(const QString &What) const;
};

class KVRTL_EXPORT TRecordWriter {
public:
    QByteArray Out;
    void U8(quint8 v) { Out.append(char(v)); }
    void U16(quint16 v);
    void U32(quint32 v);
    void I32(qint32 v) { U32(quint32(v)); }
    void F64(double v);
    // A 4-byte count of UTF-16 code units, then the code units.
    void Str(const QString &s);
    // A 4-byte count of bytes, then the bytes.
    void Bytes(const QByteArray &b);
};

class KVRTL_EXPORT TRecordReader {
public:
    TRecordReader(const QByteArray &Body, const TPackedFormat &Format)
        : FData(Body)
        , FFormat(Format) {}
    qint64 Remaining() const { return FData.size() - FPos; }
    void Need(qint64 n, const char *What);
    quint8 U8();
    quint16 U16();
    quint32 U32();
    qint32 I32() { return qint32(U32()); }
    // Finite numbers only.
    double F64();
    // A count of records of at least MinSize bytes each, checked against what is left.
    quint32 Count(qint64 MinSize, const char *What);
    QString Str();
    QByteArray Bytes();
    // A value that must be at most Max.
    quint8 Enum(quint8 Max, const char *What);
    bool Flag() { return Enum(1, "a flag") == 1; }
    [[noreturn]] void Fail(const QString &What) const { FFormat.Fail(What); }
    // Bytes after the last record are an error.
    void End(const char *What);

private:
    const QByteArray &FData;
    const TPackedFormat &FFormat;
    qint64 FPos = 0;
};

// The header and the packed body.
KVRTL_EXPORT QByteArray PackRecords(const TPackedFormat &Format, const QByteArray &Body);
// The body, checked: the packed size must be the rest of the file, the unpacked size plausible
// (at most MaxBody and 1032 times the packed size, deflate's limit) and exactly what inflating
// gives. A newer version raises a message naming it.
KVRTL_EXPORT QByteArray UnpackRecords(const TPackedFormat &Format, const QByteArray &Bytes);
