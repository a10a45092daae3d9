/*
 * Converts between UTF-16 text and Windows-1252 bytes, and carries UTF-8 inside strings limited to
 * that code page. Both directions rest on the High table: decoding indexes it, encoding searches
 * the hash inverted from it. The UTF-8 pair is built on these conversions and needs every byte to
 * have its own character.
 */
#include "RTL/CodePage.h"

#include <QHash>
#include <QStringDecoder>

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QHash<char16_t, char> &Reverse() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            t.insert(High[i], char(0x80 + i));
        return t;
    }();
    return table;
}

// The byte for a UTF-16 unit, or -1 when the code page has none.
int ByteOf(char16_t u) {
    // Here unit and byte are equal. U+0080 ends up as -1, since byte 0x80 means U+20AC, while
    // U+0081 is found in the table.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    const auto it = Reverse().constFind(u);
    // The cast turns 0x80 into 128; a signed char would give -128, which callers read as missing.
    return it == Reverse().constEnd() ? -1 : std::uint8_t(*it);
}

} // namespace

QString Windows1252ToString(const QByteArray &bytes) {
    QString s(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = std::uint8_t(bytes[i]);
        out[i] = b >= 0x80 && b < 0xA0 ? High[b - 0x80] : char16_t(b);
    }
    return s;
}

QByteArray StringToWindows1252(const QString &text, char replacement) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An unpaired surrogate goes on to ByteOf, gets -1 and is replaced as well.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            out.append(replacement);
            continue;
        }
        const int b = ByteOf(c.unicode());
        out.append(b < 0 ? replacement : char(b));
    }
    return out;
}

bool IsWindows1252(const QString &text) {
    for (QChar c : text)
        if (ByteOf(c.unicode()) < 0)
            return false;
    return true;
}

QString Utf8InWindows1252(const QString &text) {
    return Windows1252ToString(text.toUtf8());
}

QString Utf8OrWindows1252(const QString &eightBit) {
    if (!IsWindows1252(eightBit))
        return eightBit;
    const QByteArray bytes = StringToWindows1252(eightBit);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    // Bytes C3 A9 become U+00E9; a lone E9 is invalid UTF-8, so the input is returned unchanged.
    return decoder.hasError() ? eightBit : text;
}
