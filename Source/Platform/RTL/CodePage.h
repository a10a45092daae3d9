#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QString>

// Windows-1252, the 8-bit code page of the stored files. Qt 6 has no codec for it. The five
// bytes the code page leaves undefined map to the C1 controls of the same value, so every byte
// survives a round trip.
KVRTL_EXPORT QString Windows1252ToString(const QByteArray &bytes);
// Characters the code page lacks become `replacement`; a surrogate pair counts as one.
KVRTL_EXPORT QByteArray StringToWindows1252(const QString &text, char replacement = '?');
// True when every character of `text` has a byte in the code page.
KVRTL_EXPORT bool IsWindows1252(const QString &text);

// A text carried in an 8-bit string as its UTF-8 bytes, one Windows-1252 character per byte, so
// that a contract keeping 8-bit strings loses no character.
KVRTL_EXPORT QString Utf8InWindows1252(const QString &text);
// The reverse: bytes that are valid UTF-8 read as UTF-8, any others as Windows-1252 (what an
// older sender wrote).
KVRTL_EXPORT QString Utf8OrWindows1252(const QString &eightBit);
