#include "RO/Compression.h"

#include "RO/BinSerializer.h"

#include <QtEndian>

#include <zlib.h>

#include <limits>

QByteArray ROCompress(const QByteArray &data) {
    uLong bound = compressBound(uLong(data.size()));
    QByteArray packed(qsizetype(bound) + 4, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(data.size()), packed.data());
    // The fastest level: on large table reads the default level costs more time than the
    // smaller message saves; any level inflates the same.
    const int rc = compress2(reinterpret_cast<Bytef *>(packed.data() + 4), &bound,
                             reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                             Z_BEST_SPEED);
    if (rc != Z_OK)
        TROBinSerializer::RaiseInvalid(QStringLiteral("compression failed (%1)").arg(rc));
    packed.resize(qsizetype(bound) + 4);
    return packed;
}

QByteArray RODecompress(const QByteArray &packed, qint64 maxSize) {
    if (packed.size() < 4)
        TROBinSerializer::RaiseInvalid(QStringLiteral("unexpected end of data"));
    const quint32 length = qFromLittleEndian<quint32>(packed.constData());
    if (qint64(length) > maxSize)
        TROBinSerializer::RaiseInvalid(
            QStringLiteral("inflated length %1 exceeds the limit of %2").arg(length).arg(maxSize));
    const auto damaged = [] {
        TROBinSerializer::RaiseInvalid(QStringLiteral("compressed data is damaged"));
    };
    QByteArray data(qsizetype(length), Qt::Uninitialized);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        damaged();
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData() + 4));
    zs.avail_in = uInt(packed.size() - 4);
    zs.next_out = reinterpret_cast<Bytef *>(data.data());
    zs.avail_out = uInt(length);
    int rc = inflate(&zs, Z_FINISH);
    // The output buffer is the announced length: a stream wanting more is refused here, never
    // given more room.
    const bool whole = rc == Z_STREAM_END && zs.avail_out == 0 && zs.avail_in == 0;
    inflateEnd(&zs);
    if (!whole)
        damaged();
    return data;
}
