#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QByteArray>

// Deflate of message bodies (zlib format). A packed body is the unpacked length (4 bytes,
// little-endian) followed by the zlib stream, so a reader knows what it takes in before it
// inflates anything.

// Messages from this size up are deflated, when that makes them smaller.
inline constexpr qint64 ROCompressionThreshold = 4096;

KVRTL_EXPORT QByteArray ROCompress(const QByteArray &data);
// Refuses, with EROException "Invalid binary message: ...", an unpacked length over maxSize
// (before allocating) and a stream that is damaged or does not give exactly that length.
KVRTL_EXPORT QByteArray RODecompress(const QByteArray &packed, qint64 maxSize);
