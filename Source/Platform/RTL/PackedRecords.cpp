/*
 * Packs a body of little-endian records into a checked frame and takes it apart again. To store, a
 * caller fills a TRecordWriter and hands its Out to PackRecords; to load, UnpackRecords checks the
 * frame and inflates the body, which a TRecordReader then walks from front to back. The records
 * carry no field tags, so reads must follow the exact order and widths of the writes. The reader
 * keeps references, so body and format must outlive it. Failures leave through the format's Raise.
 */
#include "RTL/PackedRecords.h"

#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

namespace {
// Signature 4, version 2, flags 2 and two sizes of 4 bytes each; UnpackRecords reads at the
// matching offsets.
constexpr int PackedHeaderSize = 16;
// Deflate cannot shrink data more than about 1032 to 1.
constexpr quint64 PackedMaxRatio = 1032;
} // namespace

void TPackedFormat::Refuse(const QString &Message) const {
    Raise(Message);
    // A layer's Raise always throws; should one return, nothing may go on as if it had.
    std::abort();
}

void TPackedFormat::Fail(const QString &What) const {
    Refuse(QStringLiteral("Invalid %1 file: %2").arg(QLatin1String(Name), What));
}

void TRecordWriter::U16(quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    Out.append(b, 2);
}

void TRecordWriter::U32(quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    Out.append(b, 4);
}

// Stores the bit pattern unchecked. TRecordReader::F64 refuses NaN and infinity, so only finite
// values can be read back.
void TRecordWriter::F64(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char b[8];
    qToLittleEndian(bits, b);
    Out.append(b, 8);
}

void TRecordWriter::Str(const QString &s) {
    U32(quint32(s.size()));
    for (QChar c : s)
        U16(c.unicode());
}

void TRecordWriter::Bytes(const QByteArray &b) {
    U32(quint32(b.size()));
    Out.append(b);
}

// Runs before the bytes are touched, so a failed check leaves FPos unmoved.
void TRecordReader::Need(qint64 n, const char *What) {
    if (n < 0 || n > Remaining())
        Fail(QStringLiteral("%1 runs past the end").arg(QLatin1String(What)));
}

quint8 TRecordReader::U8() {
    Need(1, "a value");
    return quint8(FData[FPos++]);
}

quint16 TRecordReader::U16() {
    Need(2, "a value");
    const auto v = qFromLittleEndian<quint16>(FData.constData() + FPos);
    FPos += 2;
    return v;
}

quint32 TRecordReader::U32() {
    Need(4, "a value");
    const auto v = qFromLittleEndian<quint32>(FData.constData() + FPos);
    FPos += 4;
    return v;
}

double TRecordReader::F64() {
    Need(8, "a value");
    const auto bits = qFromLittleEndian<quint64>(FData.constData() + FPos);
    FPos += 8;
    double v;
    std::memcpy(&v, &bits, 8);
    if (!std::isfinite(v))
        Fail(QStringLiteral("a number is not finite"));
    return v;
}

quint32 TRecordReader::Count(qint64 MinSize, const char *What) {
    const quint32 n = U32();
    // Widened to 64 bits, so a large count does not wrap. With 100 bytes left and MinSize 12, 8
    // records pass (96) and 9 fail (108), before a caller loops on the count.
    if (qint64(n) * MinSize > Remaining())
        Fail(QStringLiteral("%1 count %2 is larger than the file").arg(What).arg(n));
    return n;
}

QString TRecordReader::Str() {
    const quint32 n = U32();
    // In 32 bits a count of 0x80000000 would double to 0 and pass.
    Need(qint64(n) * 2, "a text");
    QString s(qsizetype(n), Qt::Uninitialized);
    for (quint32 i = 0; i < n; ++i)
        s[qsizetype(i)] = QChar(qFromLittleEndian<quint16>(FData.constData() + FPos + 2 * i));
    FPos += qint64(n) * 2;
    return s;
}

QByteArray TRecordReader::Bytes() {
    const quint32 n = U32();
    Need(n, "an image");
    QByteArray b = FData.mid(FPos, n);
    FPos += n;
    return b;
}

// Max is inclusive and must grow with the enumeration, or newly added values are refused.
quint8 TRecordReader::Enum(quint8 Max, const char *What) {
    const quint8 v = U8();
    if (v > Max)
        Fail(QStringLiteral("%1 has the unknown value %2").arg(QLatin1String(What)).arg(v));
    return v;
}

void TRecordReader::End(const char *What) {
    if (Remaining() != 0)
        Fail(QStringLiteral("data follows the last %1").arg(QLatin1String(What)));
}

QByteArray PackRecords(const TPackedFormat &Format, const QByteArray &Body) {
    // MaxBody is 32 bits wide, so a body that passes also fits the header's size field.
    if (quint64(Body.size()) > Format.MaxBody)
        Format.Refuse(
            QStringLiteral("The %1 data is too large to be stored").arg(QLatin1String(Format.Name)));
    // Room for the worst case, as incompressible data grows a little. compress2 takes packedSize
    // as the room and returns the length used in it, hence the truncate.
    uLongf packedSize = compressBound(uLong(Body.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef *>(Body.constData()), uLong(Body.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        Format.Refuse(QStringLiteral("The %1 data could not be compressed")
                         .arg(QLatin1String(Format.Name)));
    packed.truncate(qsizetype(packedSize));

    TRecordWriter w;
    w.Out.append(Format.Magic, 4);
    w.U16(Format.Version);
    w.U16(0);
    w.U32(quint32(Body.size()));
    w.U32(quint32(packed.size()));
    w.Out.append(packed);
    return w.Out;
}

QByteArray UnpackRecords(const TPackedFormat &Format, const QByteArray &Bytes) {
    if (Bytes.size() < PackedHeaderSize || !Bytes.startsWith(QByteArray(Format.Magic, 4)))
        Format.Fail(QStringLiteral("not a %1 file").arg(QLatin1String(Format.Name)));
    const char *h = Bytes.constData();
    const auto version = qFromLittleEndian<quint16>(h + 4);
    // Tested before the sizes, so a file from a newer program gets the version message and not one
    // about damage.
    if (version == 0 || version > Format.Version)
        Format.Refuse(QStringLiteral("The %1 file has version %2; this program reads version %3")
                         .arg(QLatin1String(Format.Name))
                         .arg(version)
                         .arg(Format.Version));
    const auto bodySize = qFromLittleEndian<quint32>(h + 8);
    const auto packedSize = qFromLittleEndian<quint32>(h + 12);
    if (qint64(packedSize) != Bytes.size() - PackedHeaderSize)
        Format.Fail(QStringLiteral("the file is cut short or has data appended"));
    // Must come before the allocation, which trusts bodySize: 100 packed bytes may claim at most
    // 103200 unpacked.
    if (bodySize > Format.MaxBody || bodySize > quint64(packedSize) * PackedMaxRatio)
        Format.Fail(QStringLiteral("the unpacked size %1 is not plausible").arg(bodySize));
    QByteArray body(qsizetype(bodySize), Qt::Uninitialized);
    uLongf outSize = bodySize;
    uLong inSize = packedSize;
    const int rc = uncompress2(reinterpret_cast<Bytef *>(body.data()), &outSize,
                               reinterpret_cast<const Bytef *>(h + PackedHeaderSize), &inSize);
    // A short result shows in outSize; bytes left over after the end of the zlib stream show in
    // inSize, though rc is Z_OK then.
    if (rc != Z_OK || outSize != bodySize || inSize != packedSize)
        Format.Fail(QStringLiteral("the compressed data is damaged"));
    return body;
}
