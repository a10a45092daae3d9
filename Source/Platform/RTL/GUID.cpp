/*
 * Converts a 16-byte identifier between its numeric fields, text, raw bytes and Qt's QUuid. Text
 * has the most significant digit first, while the byte form stores D1 to D3 least significant byte
 * first, so the two orders differ over the first eight bytes. D4 is a plain byte sequence in each
 * form. Text parsing is done in TryFromString, which FromString turns into an exception on
 * failure.
 */
#include "RTL/GUID.h"

#include "RTL/SysUtils.h"

#include <QHashFunctions>
#include <QUuid>

#include <cctype>

TGUID TGUID::NewGuid() {
    return FromQUuid(QUuid::createUuid());
}

bool TGUID::TryFromString(const QString &text, TGUID &result) {
    QString s = text.trimmed();
    // An opening brace needs its closing one and the reverse, so the mid() below can drop both
    // ends together.
    if (s.startsWith(QLatin1Char('{')) != s.endsWith(QLatin1Char('}')))
        return false;
    if (s.startsWith(QLatin1Char('{')))
        s = s.mid(1, s.size() - 2);
    if (s.size() == 36) {
        for (int i : {8, 13, 18, 23})
            if (s[i] != QLatin1Char('-'))
                return false;
        // Removing the four dashes leaves 32 characters; a further dash elsewhere leaves fewer and
        // fails the length test below.
        s.remove(QLatin1Char('-'));
    }
    if (s.size() != 32)
        return false;
    // Characters outside Latin-1 become '?', which the digit test refuses. That test has to
    // precede fromHex, which skips invalid characters and could return fewer than the 16 bytes
    // read below.
    QByteArray hex = s.toLatin1();
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    const QByteArray raw = QByteArray::fromHex(hex);
    TGUID g;
    g.D1 = (std::uint32_t(std::uint8_t(raw[0])) << 24) |
           (std::uint32_t(std::uint8_t(raw[1])) << 16) |
           (std::uint32_t(std::uint8_t(raw[2])) << 8) | std::uint8_t(raw[3]);
    g.D2 = std::uint16_t((std::uint8_t(raw[4]) << 8) | std::uint8_t(raw[5]));
    g.D3 = std::uint16_t((std::uint8_t(raw[6]) << 8) | std::uint8_t(raw[7]));
    for (int i = 0; i < 8; ++i)
        g.D4[i] = std::uint8_t(raw[8 + i]);
    // Written only on success, so a failed parse leaves the caller's value as it was.
    result = g;
    return true;
}

TGUID TGUID::FromString(const QString &text) {
    TGUID g;
    if (!TryFromString(text, g))
        throw EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
    return g;
}

QString TGUID::ToString(bool braces, bool dashes) const {
    // Written digit by digit: runs store one per row.
    static const char digits[] = "0123456789ABCDEF";
    QString s;
    s.reserve(38);
    const auto hex = [&](quint64 v, int width) {
        for (int shift = (width - 1) * 4; shift >= 0; shift -= 4)
            s += QLatin1Char(digits[(v >> shift) & 0xF]);
    };
    const auto sep = [&] {
        if (dashes)
            s += QLatin1Char('-');
    };
    if (braces)
        s += QLatin1Char('{');
    hex(D1, 8);
    sep();
    hex(D2, 4);
    sep();
    hex(D3, 4);
    sep();
    hex(D4[0], 2);
    hex(D4[1], 2);
    sep();
    for (int i = 2; i < 8; ++i)
        hex(D4[i], 2);
    if (braces)
        s += QLatin1Char('}');
    return s;
}

QByteArray TGUID::ToBytes() const {
    QByteArray b(16, '\0');
    // D1 = 0x0A1B2C3D is stored as 3D 2C 1B 0A.
    for (int i = 0; i < 4; ++i)
        b[i] = char((D1 >> (8 * i)) & 0xFF);
    b[4] = char(D2 & 0xFF);
    b[5] = char(D2 >> 8);
    b[6] = char(D3 & 0xFF);
    b[7] = char(D3 >> 8);
    for (int i = 0; i < 8; ++i)
        b[8 + i] = char(D4[i]);
    return b;
}

TGUID TGUID::FromBytes(const QByteArray &bytes) {
    if (bytes.size() != 16)
        throw EConvertError(QStringLiteral("A GUID takes 16 bytes, not %1").arg(bytes.size()));
    const auto u = [&](int i) { return std::uint32_t(std::uint8_t(bytes[i])); };
    TGUID g;
    g.D1 = u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
    g.D2 = std::uint16_t(u(4) | (u(5) << 8));
    g.D3 = std::uint16_t(u(6) | (u(7) << 8));
    for (int i = 0; i < 8; ++i)
        g.D4[i] = std::uint8_t(u(8 + i));
    return g;
}

QUuid TGUID::ToQUuid() const {
    return QUuid(D1, D2, D3, D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
}

TGUID TGUID::FromQUuid(const QUuid &uuid) {
    TGUID g;
    g.D1 = uuid.data1;
    g.D2 = uuid.data2;
    g.D3 = uuid.data3;
    for (int i = 0; i < 8; ++i)
        g.D4[i] = uuid.data4[i];
    return g;
}

size_t qHash(const TGUID &guid, size_t seed) {
    // Hashing raw memory agrees with operator== because the fields fill the struct without
    // padding: 4 + 2 + 2 + 8 = 16 bytes.
    return qHashBits(&guid, sizeof(TGUID), seed);
}
