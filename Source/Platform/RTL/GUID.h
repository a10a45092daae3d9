#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <compare>
#include <cstddef>
#include <cstdint>

class QUuid;

// A GUID laid out as the wire and the stored files have it: D1 to D3 little-endian in bytes.
struct KVRTL_EXPORT TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::uint8_t D4[8] = {};

    constexpr TGUID() = default;
    // Compile-time constant from the braced text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", for
    // interface identifiers.
    consteval TGUID(const char (&text)[39]);

    static TGUID NewGuid();
    // Accepts 32 hex digits with or without dashes, with or without braces, any case.
    // Raises EConvertError for other text.
    static TGUID FromString(const QString &text);
    static bool TryFromString(const QString &text, TGUID &result);
    // "{0A1B...}" upper case by default; braces and dashes are optional.
    QString ToString(bool braces = true, bool dashes = true) const;

    QByteArray ToBytes() const;
    // Raises EConvertError unless there are exactly 16 bytes.
    static TGUID FromBytes(const QByteArray &bytes);
    QUuid ToQUuid() const;
    static TGUID FromQUuid(const QUuid &uuid);

    constexpr bool IsEmpty() const { return *this == TGUID(); }

    friend constexpr bool operator==(const TGUID &, const TGUID &) = default;
    friend constexpr std::strong_ordering operator<=>(const TGUID &, const TGUID &) = default;

private:
    static consteval std::uint32_t Hex(const char (&text)[39], int from, int count) {
        std::uint32_t v = 0;
        for (int i = from; i < from + count; ++i) {
            const char c = text[i];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : throw "not a hex digit";
            v = v * 16 + std::uint32_t(d);
        }
        return v;
    }
};

consteval TGUID::TGUID(const char (&text)[39])
    : D1(Hex(text, 1, 8))
    , D2(std::uint16_t(Hex(text, 10, 4)))
    , D3(std::uint16_t(Hex(text, 15, 4)))
    , D4{std::uint8_t(Hex(text, 20, 2)), std::uint8_t(Hex(text, 22, 2)),
         std::uint8_t(Hex(text, 25, 2)), std::uint8_t(Hex(text, 27, 2)),
         std::uint8_t(Hex(text, 29, 2)), std::uint8_t(Hex(text, 31, 2)),
         std::uint8_t(Hex(text, 33, 2)), std::uint8_t(Hex(text, 35, 2))} {
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' ||
        text[37] != '}')
        throw "not a braced GUID";
}

inline constexpr TGUID GUID_NULL{};

KVRTL_EXPORT size_t qHash(const TGUID &guid, size_t seed = 0);

template <> struct std::hash<TGUID> {
    size_t operator()(const TGUID &guid) const { return qHash(guid); }
};

Q_DECLARE_METATYPE(TGUID)
