/*
 * Converts component trees to and from a tagged binary form, and that binary form to and from a
 * readable text. TWriter walks the property tables of an object and puts out names and tagged
 * values; TReader takes them in again, creating or reusing components and holding references
 * between them back until the whole tree is there. The text converters sit on top: one pulls
 * values from a TReader and prints them, the other parses text and drives a TWriter. Reader and
 * writer both buffer, so the underlying stream runs ahead of the one and lags behind the other
 * until the reader is destroyed or the writer is flushed.
 */
#include "RTL/ComponentStream.h"

#include "RTL/CodePage.h"
#include "RTL/Collections.h"
#include "RTL/Components.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/Variants.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

// Raised for mistakes in the text form, with the line of the token in the message; bad binary data
// raises EReadError instead.
KV_DEFINE_EXCEPTION(EParserError)

namespace {

constexpr char Signature[4] = {'T', 'P', 'F', '0'};
// TReader and both text converters each keep a depth counter of their own against this limit.
// Level 100 is accepted and level 101 raises, which bounds the recursion, and so the stack, that
// nested input can ask for.
constexpr int MaxDepth = 100;
// Long texts and binary values are read in pieces, so a corrupt count costs no more memory than
// the bytes that are really there.
constexpr qint64 ReadChunk = 64 * 1024;

[[noreturn]] void RaiseInvalidValue() {
    throw EReadError(QStringLiteral("Invalid property value"));
}

[[noreturn]] void RaiseInvalidFormat() {
    throw EReadError(QStringLiteral("Invalid stream format"));
}

// vaInt64 is left out on purpose: callers follow this test with ReadInteger, which rejects that
// tag, or test for vaInt64 separately.
bool IsIntegerTag(TValueType t) {
    return t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32;
}

// UTF-8 has no encoding for half a surrogate pair, so WriteString uses this to send such text as
// raw 16-bit units instead.
bool HasUnpairedSurrogate(const QString &s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate())
                return true;
            // Steps over the low half of a complete pair; otherwise the next turn would take it
            // for a stray one.
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

// Brings boolean and integer variants to one number, so an enumeration's value and its default can
// be compared even when one of them is held as a boolean.
std::uint64_t Ordinal(const Variant &v) {
    return VarType(v) == varBoolean ? (v.AsBoolean() ? 1 : 0) : std::uint64_t(v.AsInt64());
}

// Looked up once and kept. WriteProperties compares descriptors by address against it, so it is
// this very property that is left out and not just any property called Name.
const TPropInfo *ComponentNameProp() {
    static const TPropInfo *prop =
        TComponent::StaticClassInfo().FindProperty(QStringLiteral("Name"));
    return prop;
}

} // namespace

// ---- 80-bit extended

TExtended80 DoubleToExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = int((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    std::uint16_t e80 = 0;
    std::uint64_t m80 = 0;
    if (exponent == 0x7FF) {
        e80 = 0x7FFF;
        // Unlike a double, the extended format stores the leading 1 of the significand, in bit 63.
        // The 52 fraction bits move up by 11 to sit right below it.
        m80 = (std::uint64_t(1) << 63) | (fraction << 11);
    } else if (exponent == 0) {
        // Zero, or a denormal that the wider exponent makes normal.
        if (fraction != 0) {
            // Moves the highest set bit up to bit 63 and lowers the exponent to match. The
            // smallest denormal, 2^-1074, has fraction 1: top is 0, m80 becomes 2^63 and e80
            // becomes 15309, which is 16383 - 1074.
            const int top = 63 - std::countl_zero(fraction);
            m80 = fraction << (63 - top);
            e80 = std::uint16_t(top - 1074 + 16383);
        }
    } else {
        // Swaps the double's exponent bias of 1023 for the extended one of 16383. For 1.0 the
        // exponent field 1023 becomes 16383 and m80 is just bit 63. No bits are lost, so
        // ExtendedToDouble gives back the same number.
        e80 = std::uint16_t(exponent - 1023 + 16383);
        m80 = (std::uint64_t(1) << 63) | (fraction << 11);
    }
    if (negative)
        e80 |= 0x8000;
    TExtended80 out{};
    // The significand takes bytes 0 to 7 and the sign with the exponent bytes 8 and 9,
    // little-endian whatever the host's own order is.
    qToLittleEndian(m80, out.data());
    qToLittleEndian(e80, out.data() + 8);
    return out;
}

// Rounds the 64-bit significand to the nearest double, ties to even, in integer arithmetic. Values
// too large become infinity and values too small become zero, both with the sign kept; nothing is
// raised.
double ExtendedToDouble(const TExtended80 &bytes) {
    std::uint64_t m = qFromLittleEndian<std::uint64_t>(bytes.data());
    const auto se = qFromLittleEndian<std::uint16_t>(bytes.data() + 8);
    const std::uint64_t sign = (se & 0x8000) ? std::uint64_t(1) << 63 : 0;
    const int e = se & 0x7FFF;
    constexpr std::uint64_t infinity = std::uint64_t(0x7FF) << 52;
    constexpr std::uint64_t fractionMask = (std::uint64_t(1) << 52) - 1;
    if (e == 0x7FFF) {
        // Bit 63 is ignored here, so an all-ones exponent counts as infinity whether or not the
        // leading 1 is stored.
        if ((m & ~(std::uint64_t(1) << 63)) == 0)
            return std::bit_cast<double>(sign | infinity);
        // A NaN keeps its payload's top bits and comes out quiet, as the FPU stores it.
        const std::uint64_t payload = ((m >> 11) & fractionMask) | (std::uint64_t(1) << 51);
        return std::bit_cast<double>(sign | infinity | payload);
    }
    if (m == 0)
        return std::bit_cast<double>(sign);
    // Unbiased exponent of bit 63; denormals and unnormals are normalised first.
    int exponent = (e == 0 ? 1 : e) - 16383;
    // m is not zero at this point, so lead is at most 63 and the shift is defined. Afterwards bit
    // 63 is set and exponent belongs to that bit, which the range checks below rely on.
    const int lead = std::countl_zero(m);
    m <<= lead;
    exponent -= lead;
    if (exponent > 1023)
        return std::bit_cast<double>(sign | infinity);
    // Bits to drop: 11 for a normal double, more below its range (one rounding only).
    const int shift = exponent >= -1022 ? 11 : 11 + (-1022 - exponent);
    // A shift of 65 or more means the value is below 2^-1075, less than half the smallest
    // denormal, so it rounds to zero.
    if (shift > 64)
        return std::bit_cast<double>(sign);
    std::uint64_t result;
    std::uint64_t rest;
    std::uint64_t half;
    // Shifting a 64-bit value by 64 is undefined in C++, so this case is spelled out. It covers
    // values from 2^-1075 up to 2^-1074: exactly 2^-1075 is a tie and goes to the even 0, anything
    // above it rounds up to the smallest denormal.
    if (shift == 64) {
        result = 0;
        rest = m;
        half = std::uint64_t(1) << 63;
    } else {
        result = m >> shift;
        rest = m & ((std::uint64_t(1) << shift) - 1);
        half = std::uint64_t(1) << (shift - 1);
    }
    // With the normal shift of 11, half is 1024. A rest of 1025 rounds up, 1023 rounds down, and
    // 1024 rounds up only when result is odd.
    if (rest > half || (rest == half && (result & 1)))
        ++result;
    std::uint64_t out;
    if (exponent >= -1022) {
        // Rounding 53 one-bits up carries into bit 53. The significand is halved and the exponent
        // raised to make up for it, and that step can itself pass the largest double.
        if (result == (std::uint64_t(1) << 53)) {
            result >>= 1;
            if (++exponent > 1023)
                return std::bit_cast<double>(sign | infinity);
        }
        out = (std::uint64_t(exponent + 1023) << 52) | (result & fractionMask);
    } else {
        // A denormal; rounding up into 2^52 gives the smallest normal by itself.
        out = result;
    }
    return std::bit_cast<double>(sign | out);
}

namespace {
using TExtendedWide = unsigned __int128;

// Position of the highest set bit plus one, so 1 gives 1 and 2^64 gives 65. Zero gives 0, because
// countl_zero of a zero 64-bit value is 64.
int ExtendedBitLength(TExtendedWide value) {
    const auto high = std::uint64_t(value >> 64);
    return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(std::uint64_t(value));
}

// value >> shift, rounded to nearest with ties to even; `sticky` says bits below value were
// dropped already.
TExtendedWide ExtendedShiftRounded(TExtendedWide value, int shift, bool sticky) {
    if (shift <= 0)
        return value;
    // Larger shifts would be undefined for a 128-bit type. They come from ExtendedToCurrency,
    // whose value is a 64-bit number times the scale, far below half of 2^128, so the rounded
    // result is 0.
    if (shift > 127)
        return 0;
    const TExtendedWide result = value >> shift;
    const TExtendedWide rest = value & ((TExtendedWide(1) << shift) - 1);
    const TExtendedWide half = TExtendedWide(1) << (shift - 1);
    // A remainder of exactly half is a true tie only if nothing was lost before. With sticky set
    // the real value lies slightly above half and must round up, even when result is even.
    const bool up = rest > half || (rest == half && (sticky || (result & 1)));
    return result + (up ? 1 : 0);
}
} // namespace

// Divides the scaled integer by its scale with enough extra bits that the 64-bit significand is
// rounded once, directly from the exact quotient. Going through a double would cut it to 53 bits
// first.
TExtended80 CurrencyToExtended(Currency value) {
    TExtended80 out{};
    const std::int64_t raw = value.Raw();
    if (raw == 0)
        return out;
    const bool negative = raw < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude 2^63
    // does not fit the signed type.
    const std::uint64_t count = negative ? ~std::uint64_t(raw) + 1 : std::uint64_t(raw);
    // The count moved to the top of 128 bits, divided by the scale: 114 or 115 bits of quotient,
    // of which the top 64 are the significand.
    const int countBits = 64 - std::countl_zero(count);
    const TExtendedWide shifted = TExtendedWide(count) << (128 - countBits);
    const TExtendedWide quotient = shifted / TExtendedWide(Currency::Scale);
    const bool inexact = shifted % TExtendedWide(Currency::Scale) != 0;
    const int bits = ExtendedBitLength(quotient);
    // The quotient's top bit stands for 2^(bits - 1), and the count had been moved up by 128 -
    // countBits. With a scale of 10000 and a raw value of 10000, countBits is 14, the quotient is
    // 2^114, bits is 115 and the exponent is 114 - 114 = 0, as it should be for 1.
    int exponent = (bits - 1) - (128 - countBits);
    TExtendedWide significand = ExtendedShiftRounded(quotient, bits - 64, inexact);
    // Rounding up can carry to 2^64, one bit too many. Halving it leaves 2^63 exactly, so nothing
    // is lost.
    if (significand >> 64) {
        significand >>= 1;
        ++exponent;
    }
    std::uint16_t e80 = std::uint16_t(exponent + 16383);
    if (negative)
        e80 |= 0x8000;
    qToLittleEndian(std::uint64_t(significand), out.data());
    qToLittleEndian(e80, out.data() + 8);
    return out;
}

// The reverse of CurrencyToExtended: the scaled integer is computed in 128 bits and rounded once,
// ties to even. Infinities and NaNs raise EInvalidOp, and amounts outside the signed 64-bit count
// raise EOverflow.
Currency ExtendedToCurrency(const TExtended80 &bytes) {
    const std::uint64_t m = qFromLittleEndian<std::uint64_t>(bytes.data());
    const auto se = qFromLittleEndian<std::uint16_t>(bytes.data() + 8);
    const bool negative = (se & 0x8000) != 0;
    const int e = se & 0x7FFF;
    if (e == 0x7FFF)
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    if (m == 0)
        return Currency();
    // value = m * 2^power; the count is value * scale, rounded once.
    const int power = (e == 0 ? 1 : e) - 16383 - 63;
    const TExtendedWide scaled = TExtendedWide(m) * TExtendedWide(Currency::Scale);
    // The negative side reaches one further, to 2^63, as the signed 64-bit range does.
    const TExtendedWide limit = (TExtendedWide(1) << 63) - (negative ? 0 : 1);
    TExtendedWide count;
    if (power >= 0) {
        // Checked before shifting, since a large power would push bits out of the 128-bit value
        // and the limit test below would then look at a wrong, smaller number.
        if (ExtendedBitLength(scaled) + power > 64)
            throw EOverflow(QStringLiteral("Currency overflow"));
        count = scaled << power;
    } else {
        count = ExtendedShiftRounded(scaled, -power, false);
    }
    if (count > limit)
        throw EOverflow(QStringLiteral("Currency overflow"));
    const auto magnitude = std::uint64_t(count);
    return Currency::FromRaw(std::int64_t(negative ? ~magnitude + 1 : magnitude));
}

// ---- TFiler

TFiler::TFiler(TStream &stream)
    : FStream(stream) {}

TFiler::~TFiler() = default;

// ---- TWriter

TWriter::TWriter(TStream &stream)
    : TFiler(stream) {}

TWriter::~TWriter() {
    try {
        FlushBuffer();
    } catch (...) {
        // Destructors must not throw; FlushBuffer reports the failure to callers who ask.
    }
}

void TWriter::FlushBuffer() {
    if (FBufPos == 0)
        return;
    const int count = FBufPos;
    // Cleared before the write, so that if the stream raises, the destructor's flush finds nothing
    // to do and does not send the same bytes a second time.
    FBufPos = 0;
    FStream.WriteBuffer(FBuffer.data(), count);
}

// Copies into the buffer and flushes it when full. Bytes reach the stream in the order of the
// calls, but the last ones may stay in the buffer until FlushBuffer.
void TWriter::Write(const void *buffer, qint64 count) {
    const char *p = static_cast<const char *>(buffer);
    while (count > 0) {
        if (FBufPos == BufferSize)
            FlushBuffer();
        // Large blocks skip the buffer, but only when it is empty; otherwise they would overtake
        // bytes still waiting in it.
        if (FBufPos == 0 && count >= BufferSize) {
            FStream.WriteBuffer(p, count);
            return;
        }
        const int n = int(std::min<qint64>(count, BufferSize - FBufPos));
        std::memcpy(FBuffer.data() + FBufPos, p, std::size_t(n));
        FBufPos += n;
        p += n;
        count -= n;
    }
}

void TWriter::WriteValue(TValueType value) {
    const auto b = std::uint8_t(value);
    Write(&b, 1);
}

// Picks the shortest of three encodings, tag byte included: 100 takes 2 bytes, 1000 takes 3 and
// 100000 takes 5. The tag tells the reader the width, so the choice does not show in the value
// read.
void TWriter::WriteInteger(int value) {
    if (value >= -128 && value <= 127) {
        WriteValue(TValueType::vaInt8);
        const auto b = std::int8_t(value);
        Write(&b, 1);
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(TValueType::vaInt16);
        const auto le = qToLittleEndian(std::int16_t(value));
        Write(&le, 2);
    } else {
        WriteValue(TValueType::vaInt32);
        const auto le = qToLittleEndian(std::int32_t(value));
        Write(&le, 4);
    }
}

// Uses the 64-bit tag only for numbers that need it, so smaller ones can also be read by
// ReadInteger, which does not accept vaInt64.
void TWriter::WriteInteger(std::int64_t value) {
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        WriteInteger(int(value));
        return;
    }
    WriteValue(TValueType::vaInt64);
    const auto le = qToLittleEndian(value);
    Write(&le, 8);
}

void TWriter::WriteBoolean(bool value) {
    WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse);
}

// Chooses among four encodings by content and length, aiming for the shortest that gives back
// exactly the same UTF-16 text. ReadString accepts each of them.
void TWriter::WriteString(const QString &value) {
    auto writeCount = [this](qint64 n) {
        if (n > std::numeric_limits<std::int32_t>::max())
            throw EWriteError(QStringLiteral("Text too long for the stream"));
        const auto le = qToLittleEndian(std::int32_t(n));
        Write(&le, 4);
    };
    if (!value.isEmpty() && !HasUnpairedSurrogate(value)) {
        const QByteArray utf8 = value.toUtf8();
        const bool ascii =
            std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return std::uint8_t(c) < 128; });
        // The reader decodes vaString and vaLString as Windows-1252, which agrees with ASCII below
        // 128, so these tags are used for pure ASCII only. Up to 255 bytes the count fits in one
        // byte; a text of 300 characters needs the 4-byte count of vaLString.
        if (ascii) {
            if (utf8.size() <= 255) {
                WriteValue(TValueType::vaString);
                const auto n = std::uint8_t(utf8.size());
                Write(&n, 1);
            } else {
                WriteValue(TValueType::vaLString);
                writeCount(utf8.size());
            }
            Write(utf8.constData(), utf8.size());
            return;
        }
        // Compares with two bytes per UTF-16 unit. "aé" takes 3 bytes against 4 and goes out as
        // UTF-8; "é" alone takes 2 against 2 and falls through to the wide form.
        if (utf8.size() < 2 * value.size()) {
            WriteValue(TValueType::vaUTF8String);
            writeCount(utf8.size());
            Write(utf8.constData(), utf8.size());
            return;
        }
    }
    // The empty text, text that UTF-8 does not shorten, and text UTF-8 cannot carry exactly.
    WriteValue(TValueType::vaWString);
    // The count is in 16-bit units, not bytes; ReadString doubles it to learn how much to fetch.
    writeCount(value.size());
    for (QChar c : value) {
        const auto le = qToLittleEndian(std::uint16_t(c.unicode()));
        Write(&le, 2);
    }
}

// Widens to the ten-byte format without loss, so ReadFloat gets the same double back. WriteDouble
// stores the eight bytes as they are under another tag.
void TWriter::WriteFloat(double value) {
    WriteValue(TValueType::vaExtended);
    const TExtended80 bytes = DoubleToExtended(value);
    Write(bytes.data(), 10);
}

void TWriter::WriteDouble(double value) {
    WriteValue(TValueType::vaDouble);
    const auto le = qToLittleEndian(std::bit_cast<std::uint64_t>(value));
    Write(&le, 8);
}

void TWriter::WriteSingle(float value) {
    WriteValue(TValueType::vaSingle);
    const auto le = qToLittleEndian(std::bit_cast<std::uint32_t>(value));
    Write(&le, 4);
}

void TWriter::WriteCurrency(Currency value) {
    WriteValue(TValueType::vaCurrency);
    const auto le = qToLittleEndian(value.Raw());
    Write(&le, 8);
}

void TWriter::WriteDate(TDateTime value) {
    WriteValue(TValueType::vaDate);
    const auto le = qToLittleEndian(std::bit_cast<std::uint64_t>(value.Value()));
    Write(&le, 8);
}

// These four words have tags of their own and carry no text, whatever their letter case. ReadIdent
// turns the tags back into the words in one fixed spelling, so "TRUE" comes back as "True".
void TWriter::WriteIdent(const QString &value) {
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        WriteValue(TValueType::vaFalse);
    else if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        WriteValue(TValueType::vaTrue);
    else if (value.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        WriteValue(TValueType::vaNil);
    else if (value.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        WriteValue(TValueType::vaNull);
    else {
        WriteValue(TValueType::vaIdent);
        WriteStr(value);
    }
}

void TWriter::WriteBinary(const QByteArray &value) {
    if (value.size() > std::numeric_limits<std::int32_t>::max())
        throw EWriteError(QStringLiteral("Binary value too long for the stream"));
    WriteValue(TValueType::vaBinary);
    const auto le = qToLittleEndian(std::int32_t(value.size()));
    Write(&le, 4);
    Write(value.constData(), value.size());
}

// Names follow one another with an empty name as the end mark. Empty entries in the list are
// therefore skipped, as one of them would end the set early for the reader.
void TWriter::WriteSet(const QStringList &names) {
    WriteValue(TValueType::vaSet);
    for (const QString &name : names)
        if (!name.isEmpty())
            WriteStr(name);
    WriteStr(QString());
}

// Arrays become nested lists, item by item. For other variants the type picks the tag, so that
// ReadVariant can restore singles, currencies, dates and booleans as what they were; a type with
// no streamed form raises EWriteError.
void TWriter::WriteVariant(const Variant &value) {
    if (VarIsArray(value)) {
        WriteListBegin();
        for (const Variant &item : value.AsArray())
            WriteVariant(item);
        WriteListEnd();
        return;
    }
    switch (VarType(value)) {
    case varEmpty:
        WriteValue(TValueType::vaNil);
        break;
    case varNull:
        WriteValue(TValueType::vaNull);
        break;
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
        WriteInteger(value.AsInteger());
        break;
    case varLongWord:
    case varInt64:
    case varUInt64:
        WriteInteger(value.AsInt64());
        break;
    case varSingle:
        WriteSingle(float(value.AsDouble()));
        break;
    case varDouble:
        WriteFloat(value.AsDouble());
        break;
    case varCurrency:
        WriteCurrency(value.AsCurrency());
        break;
    case varDate:
        WriteDate(value.AsDateTime());
        break;
    case varBoolean:
        WriteBoolean(value.AsBoolean());
        break;
    case varString:
    case varUString:
    case varOleStr:
        WriteString(value.AsString());
        break;
    default:
        throw EWriteError(QStringLiteral("Cannot stream a variant of type %1")
                              .arg(VarTypeAsText(VarType(value))));
    }
}

void TWriter::WriteListBegin() {
    WriteValue(TValueType::vaList);
}

// The end mark is the vaNull tag, a zero byte. An empty name written by WriteStr is a zero byte
// too, which is why EndOfList can be used in front of names as well as values.
void TWriter::WriteListEnd() {
    WriteValue(TValueType::vaNull);
}

// The length goes out as one byte without a tag, counting UTF-8 bytes and not characters, so a
// name of 200 accented letters is already too long.
void TWriter::WriteStr(const QString &value) {
    const QByteArray bytes = value.toUtf8();
    if (bytes.size() > 255)
        throw EWriteError(QStringLiteral("Name too long for the stream: %1").arg(value));
    const auto n = std::uint8_t(bytes.size());
    Write(&n, 1);
    Write(bytes.constData(), bytes.size());
}

void TWriter::WriteUTF8Str(const QString &value) {
    WriteValue(TValueType::vaUTF8String);
    const QByteArray bytes = value.toUtf8();
    const auto le = qToLittleEndian(std::int32_t(bytes.size()));
    Write(&le, 4);
    Write(bytes.constData(), bytes.size());
}

void TWriter::WriteSignature() {
    Write(Signature, 4);
}

void TWriter::WriteRootComponent(TComponent *root) {
    // Must be set before the tree is written: ComponentPath works relative to the root and returns
    // nothing without one, which would drop the references between components.
    FRoot = root;
    WriteSignature();
    WriteComponent(root);
}

// The layout is class name, component name, properties, end mark, owned components, end mark.
// ReadComponentData expects the two runs in this order, and an empty run still needs its mark.
void TWriter::WriteComponent(TComponent *component) {
    WriteStr(component->ClassName());
    WriteStr(component->Name());
    WriteProperties(component);
    WriteListEnd();
    for (int i = 0; i < component->ComponentCount(); ++i)
        WriteComponent(component->Components(i));
    WriteListEnd();
}

void TWriter::WriteProperties(TPersistent *instance) {
    const bool isComponent = dynamic_cast<TComponent *>(instance) != nullptr;
    for (const TPropInfo *prop : instance->ClassInfo().PropList()) {
        // The name already stands in the component's header, written by WriteComponent, and the
        // reader sets it from there.
        if (isComponent && prop == ComponentNameProp())
            continue;
        WriteProperty(instance, *prop);
    }
}

void TWriter::WriteCollection(TCollection *collection) {
    WriteValue(TValueType::vaCollection);
    const QString path = FPropPath;
    // Property names inside an item are relative to that item. A prefix left from an enclosing
    // sub-object would turn an item's "Width" into something like "Columns.Width", which the
    // reader could not find on the item. It is put back for the properties that follow.
    FPropPath.clear();
    for (int i = 0; i < collection->Count(); ++i) {
        WriteListBegin();
        WriteProperties(collection->Items(i));
        WriteListEnd();
    }
    FPropPath = path;
    WriteListEnd();
}

void TWriter::WritePropName(const QString &name) {
    WriteStr(FPropPath + name);
}

// Builds the dotted path from below the root down to the component, the form ResolveFixups looks
// up. The result is empty, and the reference is then not written, if the component lies outside
// the root's tree or a link on the way has no name.
QString TWriter::ComponentPath(TComponent *component) const {
    if (!FRoot)
        return QString();
    if (component == FRoot)
        return FRoot->Name();
    QStringList names;
    // Climbs the owners and prepends each name: Button1 owned by Panel1 under the root gives
    // "Panel1.Button1". Reaching a component without an owner before the root means it belongs to
    // another tree.
    for (TComponent *c = component; c && c != FRoot; c = c->Owner()) {
        if (c->Name().isEmpty() || !c->Owner())
            return QString();
        names.prepend(c->Name());
    }
    return names.join(QLatin1Char('.'));
}

// Leaves out what the reader would have anyway, such as values equal to their default, empty
// collections and empty lists. The name is written only after that decision, because a name
// without a value behind it would put the reader out of step.
void TWriter::WriteProperty(TPersistent *instance, const TPropInfo &prop) {
    if (prop.Kind == TTypeKind::tkClass) {
        TObject *object = prop.GetObject ? prop.GetObject(instance) : nullptr;
        if (!object)
            return;
        // A component held by a property is written as a path and not with its contents. The
        // special kinds are tested before plain TPersistent, which would otherwise spread them out
        // as ordinary sub-objects.
        if (auto *component = dynamic_cast<TComponent *>(object)) {
            if (!prop.SetObject)
                return;
            const QString path = ComponentPath(component);
            if (path.isEmpty())
                return;
            WritePropName(prop.Name);
            WriteIdent(path);
        } else if (auto *collection = dynamic_cast<TCollection *>(object)) {
            if (collection->Count() == 0)
                return;
            WritePropName(prop.Name);
            WriteCollection(collection);
        } else if (auto *strings = dynamic_cast<TStrings *>(object)) {
            if (strings->Count() == 0)
                return;
            WritePropName(prop.Name + QLatin1String(".Strings"));
            WriteListBegin();
            for (int i = 0; i < strings->Count(); ++i)
                WriteString(strings->Strings(i));
            WriteListEnd();
        } else if (auto *persistent = dynamic_cast<TPersistent *>(object)) {
            // A sub-object has no value of its own in the stream. Its properties are written flat
            // with the prefix grown by one step, so Size inside Font comes out as "Font.Size", and
            // the old prefix is restored for the siblings.
            const QString path = FPropPath;
            FPropPath += prop.Name + QLatin1Char('.');
            WriteProperties(persistent);
            FPropPath = path;
        }
        return;
    }
    // A value that cannot be read, or could not be set again on loading, is not streamed.
    if (!prop.Get || !prop.Set)
        return;
    const Variant value = prop.Get(instance);
    // What a missing default means depends on the kind: integers, enumerations and sets are then
    // written whatever their value, while 64-bit integers, floats and texts are compared with zero
    // or the empty text.
    const bool hasDefault = !prop.Default.IsEmpty();
    switch (prop.Kind) {
    case TTypeKind::tkInteger:
        if (hasDefault && value.AsInt64() == prop.Default.AsInt64())
            return;
        WritePropName(prop.Name);
        WriteInteger(value.AsInteger());
        return;
    case TTypeKind::tkEnumeration: {
        const std::uint64_t ordinal = Ordinal(value);
        if (hasDefault && ordinal == Ordinal(prop.Default))
            return;
        if (prop.EnumInfo == &BooleanEnumInfo()) {
            WritePropName(prop.Name);
            WriteBoolean(ordinal != 0);
            return;
        }
        const QString name = prop.EnumInfo ? prop.EnumInfo->Name(int(ordinal)) : QString();
        if (name.isEmpty())
            throw EWriteError(QStringLiteral("Invalid value %1 of property %2")
                                  .arg(qint64(ordinal))
                                  .arg(prop.Name));
        WritePropName(prop.Name);
        WriteIdent(name);
        return;
    }
    // The value is a bit mask in which bit n stands for the element with ordinal n. A mask of 5
    // gives the names with ordinals 0 and 2. Ordinals outside 0 to 63 have no bit and are passed
    // over.
    case TTypeKind::tkSet: {
        const auto mask = std::uint64_t(value.AsInt64());
        if (hasDefault && mask == std::uint64_t(prop.Default.AsInt64()))
            return;
        WritePropName(prop.Name);
        QStringList names;
        if (prop.EnumInfo)
            for (const auto &v : prop.EnumInfo->Values())
                if (v.second >= 0 && v.second < 64 && (mask & (std::uint64_t(1) << v.second)))
                    names.append(v.first);
        WriteSet(names);
        return;
    }
    case TTypeKind::tkInt64: {
        const std::int64_t v = value.AsInt64();
        if (v == (hasDefault ? prop.Default.AsInt64() : 0))
            return;
        WritePropName(prop.Name);
        WriteInteger(v);
        return;
    }
    case TTypeKind::tkFloat:
        if (prop.FloatType == TFloatType::ftCurr) {
            const Currency v = value.AsCurrency();
            if (v == (hasDefault ? prop.Default.AsCurrency() : Currency()))
                return;
            WritePropName(prop.Name);
            WriteCurrency(v);
        } else {
            const double v = value.AsDouble();
            if (v == (hasDefault ? prop.Default.AsDouble() : 0.0))
                return;
            WritePropName(prop.Name);
            // Dates are told apart from other floats by the declared type name. The tag matters
            // for the text form, which marks dates with a suffix.
            if (prop.TypeName == QLatin1String("TDateTime"))
                WriteDate(TDateTime(v));
            else if (prop.FloatType == TFloatType::ftSingle)
                WriteSingle(float(v));
            else
                WriteFloat(v);
        }
        return;
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString: {
        const QString v = value.AsString();
        if (v == (hasDefault ? prop.Default.AsString() : QString()))
            return;
        WritePropName(prop.Name);
        WriteString(v);
        return;
    }
    case TTypeKind::tkVariant:
        if (value.IsEmpty() || (hasDefault && value == prop.Default))
            return;
        WritePropName(prop.Name);
        WriteVariant(value);
        return;
    case TTypeKind::tkDynArray: {
        const QByteArray bytes = value.AsByteArray();
        if (bytes.isEmpty())
            return;
        WritePropName(prop.Name);
        WriteBinary(bytes);
        return;
    }
    default:
        // Methods, records, interfaces and the like have no streamed form.
        return;
    }
}

// ---- TReader

TReader::TReader(TStream &stream)
    : TFiler(stream) {}

// Hands the bytes that were fetched but not used back by moving the stream to just behind the last
// byte consumed, so whoever reads the stream next continues at the right place.
TReader::~TReader() {
    if (FBufEnd > FBufPos)
        FStream.Seek(FBufPos - FBufEnd, TSeekOrigin::soCurrent);
}

// The stream is already past the whole buffer. If it stands at 4096 with 4086 bytes still unread,
// the reader's own position is 10.
qint64 TReader::Position() const {
    return FStream.Position() - (FBufEnd - FBufPos);
}

// Called only when the buffer is used up, as it overwrites it. A read that brings nothing raises,
// so Read either delivers the full count or throws.
void TReader::FillBuffer() {
    const qint64 n = FStream.Read(FBuffer.data(), BufferSize);
    if (n <= 0)
        throw EReadError(QStringLiteral("Stream read error"));
    FBufPos = 0;
    FBufEnd = int(n);
}

void TReader::Read(void *buffer, qint64 count) {
    char *p = static_cast<char *>(buffer);
    while (count > 0) {
        if (FBufPos == FBufEnd)
            FillBuffer();
        const int n = int(std::min<qint64>(count, FBufEnd - FBufPos));
        std::memcpy(p, FBuffer.data() + FBufPos, std::size_t(n));
        FBufPos += n;
        p += n;
        count -= n;
    }
}

// Grows the result one chunk at a time. If a count claims two billion bytes and a hundred are
// there, 64 KB are allocated before Read raises.
QByteArray TReader::ReadBytes(qint64 count) {
    QByteArray result;
    while (result.size() < count) {
        const qint64 n = std::min(count - result.size(), ReadChunk);
        const qsizetype at = result.size();
        result.resize(at + n);
        Read(result.data() + at, n);
    }
    return result;
}

// Reads the 4-byte length in front of long texts and binary values. It is signed in the stream, so
// negative values have to be refused before they are used as a size.
qint64 TReader::ReadCount() {
    std::int32_t n = 0;
    Read(&n, 4);
    n = qFromLittleEndian(n);
    if (n < 0)
        RaiseInvalidValue();
    return n;
}

// Raises before counting, so a failed call leaves the depth as it was. The callers create a TLevel
// right after it, never before, since TLevel only does the counting down.
void TReader::EnterLevel() {
    if (FDepth >= MaxDepth)
        RaiseInvalidFormat();
    ++FDepth;
}

namespace {
// Counts a level of nesting for the time of one call.
struct TLevel {
    explicit TLevel(int &depth)
        : Depth(depth) {}
    ~TLevel() { --Depth; }
    int &Depth;
};
} // namespace

// Refuses bytes above vaDouble, so the switches in the other methods do not have to deal with
// numbers beyond that tag.
TValueType TReader::ReadValue() {
    std::uint8_t b = 0;
    Read(&b, 1);
    if (b > std::uint8_t(TValueType::vaDouble))
        RaiseInvalidValue();
    return TValueType(b);
}

// Looks at the tag without consuming it. Read has just moved past that byte within the current
// buffer, so stepping back by one stays in the buffer even if it was refilled for this byte.
TValueType TReader::NextValue() {
    const TValueType t = ReadValue();
    --FBufPos;
    return t;
}

// Peeks at the next byte and leaves it there. Callers loop until this is true and must then call
// ReadListEnd to take the mark itself.
bool TReader::EndOfList() {
    std::uint8_t b = 0;
    Read(&b, 1);
    --FBufPos;
    return b == 0;
}

void TReader::ReadListBegin() {
    if (ReadValue() != TValueType::vaList)
        RaiseInvalidValue();
}

void TReader::ReadListEnd() {
    if (ReadValue() != TValueType::vaNull)
        RaiseInvalidValue();
}

int TReader::ReadInteger() {
    switch (ReadValue()) {
    case TValueType::vaInt8: {
        std::int8_t v = 0;
        Read(&v, 1);
        return v;
    }
    case TValueType::vaInt16: {
        std::int16_t v = 0;
        Read(&v, 2);
        return qFromLittleEndian(v);
    }
    case TValueType::vaInt32: {
        std::int32_t v = 0;
        Read(&v, 4);
        return qFromLittleEndian(v);
    }
    default:
        RaiseInvalidValue();
    }
}

// Only the 64-bit tag is handled here. The tag was merely peeked at, so ReadInteger still finds it
// and either reads the shorter forms or raises.
std::int64_t TReader::ReadInt64() {
    if (NextValue() != TValueType::vaInt64)
        return ReadInteger();
    ReadValue();
    std::int64_t v = 0;
    Read(&v, 8);
    return qFromLittleEndian(v);
}

bool TReader::ReadBoolean() {
    switch (ReadValue()) {
    case TValueType::vaTrue:
        return true;
    case TValueType::vaFalse:
        return false;
    default:
        RaiseInvalidValue();
    }
}

QString TReader::ReadString() {
    switch (ReadValue()) {
    case TValueType::vaString: {
        std::uint8_t n = 0;
        Read(&n, 1);
        return Windows1252ToString(ReadBytes(n));
    }
    case TValueType::vaLString:
        return Windows1252ToString(ReadBytes(ReadCount()));
    case TValueType::vaUTF8String:
        return QString::fromUtf8(ReadBytes(ReadCount()));
    case TValueType::vaWString: {
        const qint64 count = ReadCount();
        // The count is below 2^31, so doubling it cannot overflow the 64-bit type.
        const QByteArray bytes = ReadBytes(count * 2);
        QString s(qsizetype(count), Qt::Uninitialized);
        for (qint64 i = 0; i < count; ++i)
            s[i] = QChar(qFromLittleEndian<std::uint16_t>(bytes.constData() + 2 * i));
        return s;
    }
    default:
        RaiseInvalidValue();
    }
}

// Takes the four floating tags but not integers; ReadDouble adds those and currencies. A date is
// stored as an eight-byte double and is read the same way.
double TReader::ReadFloat() {
    switch (NextValue()) {
    case TValueType::vaExtended: {
        ReadValue();
        TExtended80 bytes{};
        Read(bytes.data(), 10);
        return ExtendedToDouble(bytes);
    }
    case TValueType::vaDouble:
    case TValueType::vaDate: {
        ReadValue();
        std::uint64_t v = 0;
        Read(&v, 8);
        return std::bit_cast<double>(qFromLittleEndian(v));
    }
    case TValueType::vaSingle: {
        ReadValue();
        std::uint32_t v = 0;
        Read(&v, 4);
        return std::bit_cast<float>(qFromLittleEndian(v));
    }
    default:
        ReadValue();
        RaiseInvalidValue();
    }
}

// More lenient than ReadFloat, because a whole number for a float property may be stored as an
// integer: Width = 5 in the text form is written with an integer tag.
double TReader::ReadDouble() {
    const TValueType t = NextValue();
    if (IsIntegerTag(t) || t == TValueType::vaInt64)
        return double(ReadInt64());
    if (t == TValueType::vaCurrency)
        return ReadCurrency().ToDouble();
    return ReadFloat();
}

float TReader::ReadSingle() {
    return float(ReadDouble());
}

Currency TReader::ReadCurrency() {
    const TValueType t = NextValue();
    if (t == TValueType::vaCurrency) {
        ReadValue();
        std::int64_t v = 0;
        Read(&v, 8);
        return Currency::FromRaw(qFromLittleEndian(v));
    }
    if (IsIntegerTag(t) || t == TValueType::vaInt64)
        return Currency::FromInt64(ReadInt64());
    // Converted straight from the ten bytes. A detour through double keeps 53 bits and could
    // change the last digits of a large amount.
    if (t == TValueType::vaExtended) {
        ReadValue();
        TExtended80 bytes{};
        Read(bytes.data(), 10);
        return ExtendedToCurrency(bytes);
    }
    return Currency::FromDouble(ReadFloat());
}

TDateTime TReader::ReadDate() {
    return TDateTime(ReadDouble());
}

QString TReader::ReadIdent() {
    switch (ReadValue()) {
    case TValueType::vaIdent:
        return ReadStr();
    case TValueType::vaFalse:
        return QStringLiteral("False");
    case TValueType::vaTrue:
        return QStringLiteral("True");
    case TValueType::vaNil:
        return QStringLiteral("nil");
    case TValueType::vaNull:
        return QStringLiteral("Null");
    default:
        RaiseInvalidValue();
    }
}

QByteArray TReader::ReadBinary() {
    if (ReadValue() != TValueType::vaBinary)
        RaiseInvalidValue();
    return ReadBytes(ReadCount());
}

// Stops at the empty name that WriteSet puts at the end, so no count is needed.
QStringList TReader::ReadSet() {
    if (ReadValue() != TValueType::vaSet)
        RaiseInvalidValue();
    QStringList names;
    for (;;) {
        const QString name = ReadStr();
        if (name.isEmpty())
            return names;
        names.append(name);
    }
}

// The tag decides the type of the variant, and each helper reads that tag again, which is why it
// is only peeked at here. Tags of identifiers, sets, collections and binary values raise.
Variant TReader::ReadVariant() {
    const TValueType t = NextValue();
    switch (t) {
    case TValueType::vaNil:
        ReadValue();
        return Variant();
    case TValueType::vaNull:
        ReadValue();
        return Variant(Null);
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
        return Variant(ReadInteger());
    case TValueType::vaInt64:
        return Variant(ReadInt64());
    case TValueType::vaExtended:
    case TValueType::vaDouble:
        return Variant(ReadFloat());
    case TValueType::vaSingle:
        return Variant(float(ReadFloat()));
    case TValueType::vaCurrency:
        return Variant(ReadCurrency());
    case TValueType::vaDate:
        return Variant(TDateTime(ReadFloat()));
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String:
        return Variant(ReadString());
    case TValueType::vaFalse:
    case TValueType::vaTrue:
        return Variant(ReadBoolean());
    case TValueType::vaList: {
        // Lists may hold lists, and each one costs a recursive call, so each counts as a level.
        EnterLevel();
        TLevel level(FDepth);
        ReadValue();
        TVariantArray items;
        while (!EndOfList())
            items.append(ReadVariant());
        ReadListEnd();
        return VarArrayOf(items);
    }
    default:
        ReadValue();
        RaiseInvalidValue();
    }
}

QString TReader::ReadStr() {
    std::uint8_t n = 0;
    Read(&n, 1);
    return QString::fromUtf8(ReadBytes(n));
}

void TReader::ReadSignature() {
    char s[4] = {};
    Read(s, 4);
    if (std::memcmp(s, Signature, 4) != 0)
        RaiseInvalidFormat();
}

// The prefix is optional. A first byte of 0xF0 or above is taken as one, with the flags in its low
// four bits; any lower byte is the length of the class name and is put back. This tells the two
// apart as long as class names stay below 240 bytes. The child position is -1 if none is given.
void TReader::ReadPrefix(int &flags, int &childPos) {
    flags = 0;
    childPos = -1;
    std::uint8_t b = 0;
    Read(&b, 1);
    if ((b & 0xF0) != 0xF0) {
        --FBufPos;
        return;
    }
    flags = b & 0x0F;
    if (flags & ffChildPos)
        childPos = ReadInteger();
}

// Reads one complete value of whatever kind and drops it, leaving the reader at what follows.
// Containers have to be walked item by item, since the stream does not store their length in
// bytes.
void TReader::SkipValue() {
    switch (NextValue()) {
    case TValueType::vaList: {
        EnterLevel();
        TLevel level(FDepth);
        ReadValue();
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    }
    case TValueType::vaCollection: {
        EnterLevel();
        TLevel level(FDepth);
        ReadValue();
        while (!EndOfList()) {
            // An item may carry its index in front of its list. TWriter does not write one, but
            // the text form allows it.
            if (IsIntegerTag(NextValue()))
                ReadInteger();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    }
    case TValueType::vaIdent:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
    case TValueType::vaNull:
        ReadIdent();
        return;
    case TValueType::vaBinary:
        ReadBinary();
        return;
    case TValueType::vaSet:
        ReadSet();
        return;
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String:
        ReadString();
        return;
    default:
        ReadVariant();
        return;
    }
}

// Reads the whole tree into root, or into a new instance of the class named in the stream if root
// is null; the caller then owns the result. With an existing root the class name in the stream is
// not compared with it.
TComponent *TReader::ReadRootComponent(TComponent *root) {
    ReadSignature();
    int flags = 0;
    int childPos = -1;
    ReadPrefix(flags, childPos);
    const QString className = ReadStr();
    const QString name = ReadStr();
    std::unique_ptr<TComponent> created;
    if (!root) {
        const TClassInfo &info = FindClass(className);
        std::unique_ptr<TPersistent> instance(info.Create(nullptr));
        root = dynamic_cast<TComponent *>(instance.get());
        if (!root)
            throw EReadError(QStringLiteral("%1 is not a component class").arg(className));
        // Ownership moves from the TPersistent pointer to the component pointer. The first must
        // let go before the second takes over, or both would delete the object.
        instance.release();
        created.reset(root);
    }
    FRoot = root;
    try {
        root->SetName(name);
        ReadComponentData(root);
        // References can point to components that come later in the stream, so they are set after
        // the whole tree is read, but before Loaded is called, so that Loaded finds them in place.
        ResolveFixups();
    } catch (...) {
        FFixups.clear();
        // A root created here is destroyed when this function is left, so its components get no
        // Loaded call. A root given by the caller lives on, and its components do.
        if (created)
            FLoaded.clear();
        // What survives stops loading, so it is not left half in the loading state.
        const QList<TComponent *> loaded = std::exchange(FLoaded, {});
        for (TComponent *c : loaded) {
            try {
                c->Loaded();
            } catch (...) {
            }
        }
        FRoot = nullptr;
        throw;
    }
    // Taken out of the member first, so the reader keeps no pointers to these components once
    // loading is over. Components are in reading order, each one ahead of those it owns.
    const QList<TComponent *> loaded = std::exchange(FLoaded, {});
    for (TComponent *c : loaded)
        c->Loaded();
    // From here on the caller owns the root. Until this line an exception, even one from Loaded,
    // deletes a root created here.
    created.release();
    return root;
}

// Reads one owned component. If the parent already has one of that name, its properties are read
// over the existing object; otherwise the class is looked up and a new instance made.
TComponent *TReader::ReadComponent(TComponent *parent) {
    EnterLevel();
    TLevel level(FDepth);
    int flags = 0;
    int childPos = -1;
    ReadPrefix(flags, childPos);
    const QString className = ReadStr();
    const QString name = ReadStr();
    TComponent *component = parent ? parent->FindComponent(name) : nullptr;
    std::unique_ptr<TComponent> created;
    if (!component) {
        const TClassInfo &info = FindClass(className);
        std::unique_ptr<TPersistent> instance(info.Create(parent));
        component = dynamic_cast<TComponent *>(instance.get());
        if (!component)
            throw EReadError(QStringLiteral("%1 is not a component class").arg(className));
        instance.release();
        created.reset(component);
        // Attaches the new component if its constructor function did not already make the parent
        // its owner.
        if (parent && component->Owner() != parent)
            parent->InsertComponent(component);
        component->SetName(name);
    }
    // Marks where this component and those inside it start in the list, so that a failure can cut
    // exactly these off again.
    const qsizetype loadedBefore = FLoaded.size();
    try {
        ReadComponentData(component);
    } catch (...) {
        if (created) {
            // The components read inside the one that goes, go with it.
            FLoaded.resize(std::min(FLoaded.size(), loadedBefore));
            FFixups.clear();
        }
        throw;
    }
    // On success the local guard lets go, and the component stays with its parent. An existing
    // component was not under the guard to begin with, so a failure does not delete it.
    created.release();
    return component;
}

void TReader::ReadComponentData(TComponent *component) {
    component->Loading();
    // Recorded before anything is read, so that a component that fails halfway can still be taken
    // out of the loading state by ReadRootComponent.
    FLoaded.append(component);
    while (!EndOfList())
        ReadProperty(component);
    ReadListEnd();
    while (!EndOfList())
        ReadComponent(component);
    ReadListEnd();
}

// Reads one name and its value. A dotted name such as "Font.Size" is followed through sub-objects
// until the last part, which names the property to set.
void TReader::ReadProperty(TPersistent *instance) {
    const QString path = ReadStr();
    // Noted before the level is entered. Items of a collection are read through this method again
    // at a greater depth; only the outer call adds the component and path to the message, so it is
    // not wrapped once per level.
    const bool outermost = FDepth == 0 || dynamic_cast<TComponent *>(instance) != nullptr;
    try {
        EnterLevel();
        TLevel level(FDepth);
        auto unknown = [&path]() {
            throw EReadError(QStringLiteral("Property %1 does not exist").arg(path));
        };
        const QStringList parts = path.split(QLatin1Char('.'));
        TPersistent *target = instance;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const TPropInfo *prop = target->ClassInfo().FindProperty(parts.at(i));
            if (!prop || prop->Kind != TTypeKind::tkClass || !prop->GetObject)
                unknown();
            TObject *object = prop->GetObject(target);
            // List texts are stored as "Lines.Strings" although there is no property called
            // Strings. With two parts this matches at index 0: the object found for "Lines" is a
            // TStrings and the last part is the pseudo name.
            if (auto *strings = dynamic_cast<TStrings *>(object);
                strings && i + 2 == parts.size() &&
                parts.last().compare(QLatin1String("Strings"), Qt::CaseInsensitive) == 0) {
                ReadStrings(strings);
                return;
            }
            target = dynamic_cast<TPersistent *>(object);
            // A path may not lead into another component. The properties of a component are
            // streamed with that component, and the writer puts only a reference here.
            if (!target || dynamic_cast<TComponent *>(object))
                unknown();
        }
        const TPropInfo *prop = target->ClassInfo().FindProperty(parts.last());
        if (!prop)
            unknown();
        ReadPropValue(target, *prop);
    } catch (const Exception &e) {
        if (!outermost)
            throw;
        auto *component = dynamic_cast<TComponent *>(instance);
        const QString owner =
            component && !component->Name().isEmpty() ? component->Name() : instance->ClassName();
        // A clone keeps the exception's class while its message is extended, so handlers for
        // EReadError and the like still match. The result reads like "Error reading
        // Button1.Font.Size: ...".
        std::unique_ptr<Exception> again = e.Clone();
        again->SetMessage(QStringLiteral("Error reading %1.%2: %3").arg(owner, path, e.Message()));
        again->Throw();
    }
}

// The declared kind of the property, not the tag, decides which read method is used, and that
// method raises if the tag does not suit. Only for class properties does the tag choose between a
// collection, nil and a reference.
void TReader::ReadPropValue(TPersistent *instance, const TPropInfo &prop) {
    switch (prop.Kind) {
    case TTypeKind::tkClass: {
        TObject *current = prop.GetObject ? prop.GetObject(instance) : nullptr;
        switch (NextValue()) {
        case TValueType::vaCollection: {
            auto *collection = dynamic_cast<TCollection *>(current);
            if (!collection)
                RaiseInvalidValue();
            ReadValue();
            ReadCollection(collection);
            return;
        }
        case TValueType::vaNil:
            ReadValue();
            if (!prop.SetObject)
                RaiseInvalidValue();
            prop.SetObject(instance, nullptr);
            return;
        case TValueType::vaIdent:
            if (!prop.SetObject)
                RaiseInvalidValue();
            // Just noted down, because the target may not have been read yet; ResolveFixups sets
            // it later. The setter is checked now, as that step calls it without looking.
            FFixups.append({instance, &prop, ReadIdent()});
            return;
        default:
            RaiseInvalidValue();
        }
    }
    case TTypeKind::tkInteger:
        SetPropValue(instance, prop, Variant(ReadInteger()));
        return;
    case TTypeKind::tkInt64:
        SetPropValue(instance, prop, Variant(ReadInt64()));
        return;
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar: {
        const QString s = ReadString();
        // Counts UTF-16 units, so a character outside the basic plane, which needs two, is refused
        // like an empty text.
        if (s.size() != 1)
            RaiseInvalidValue();
        SetPropValue(instance, prop, Variant(s));
        return;
    }
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString:
        SetPropValue(instance, prop, Variant(ReadString()));
        return;
    case TTypeKind::tkEnumeration: {
        // ReadIdent also accepts the True and False tags, so boolean properties come through here
        // like any enumeration. Unknown names give a negative ordinal.
        const int ordinal = prop.EnumInfo ? prop.EnumInfo->Value(ReadIdent()) : -1;
        if (ordinal < 0)
            RaiseInvalidValue();
        SetPropValue(instance, prop, Variant(ordinal));
        return;
    }
    case TTypeKind::tkFloat:
        if (prop.FloatType == TFloatType::ftCurr)
            SetPropValue(instance, prop, Variant(ReadCurrency()));
        else if (prop.TypeName == QLatin1String("TDateTime"))
            SetPropValue(instance, prop, Variant(ReadDate()));
        else
            SetPropValue(instance, prop, Variant(ReadDouble()));
        return;
    case TTypeKind::tkSet: {
        std::uint64_t mask = 0;
        for (const QString &name : ReadSet()) {
            // An unknown name raises and is not skipped. The upper bound keeps the shift below
            // within the 64 bits of the mask.
            const int ordinal = prop.EnumInfo ? prop.EnumInfo->Value(name) : -1;
            if (ordinal < 0 || ordinal >= 64)
                RaiseInvalidValue();
            mask |= std::uint64_t(1) << ordinal;
        }
        SetPropValue(instance, prop, Variant(std::int64_t(mask)));
        return;
    }
    case TTypeKind::tkVariant:
        SetPropValue(instance, prop, ReadVariant());
        return;
    case TTypeKind::tkDynArray:
        SetPropValue(instance, prop, Variant(ReadBinary()));
        return;
    default:
        RaiseInvalidValue();
    }
}

// Replaces the items with those in the stream. The caller has already consumed the vaCollection
// tag. The update bracket is closed on both ways out, so an error does not leave the collection
// locked in an update.
void TReader::ReadCollection(TCollection *collection) {
    EnterLevel();
    TLevel level(FDepth);
    // References recorded for the items about to go would point at freed objects.
    FFixups.removeIf([collection](const TFixup &f) {
        for (TPersistent *p = f.Instance; p;) {
            auto *item = dynamic_cast<TCollectionItem *>(p);
            if (!item)
                return false;
            if (item->Collection() == collection)
                return true;
            p = item->Collection();
        }
        return false;
    });
    collection->BeginUpdate();
    try {
        collection->Clear();
        while (!EndOfList()) {
            if (IsIntegerTag(NextValue()))
                ReadInteger();
            TCollectionItem *item = collection->Add();
            ReadListBegin();
            while (!EndOfList())
                ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        collection->EndUpdate();
        throw;
    }
    collection->EndUpdate();
}

void TReader::ReadStrings(TStrings *strings) {
    // Comes before BeginUpdate and Clear, so a value that is no list raises without having touched
    // the strings.
    ReadListBegin();
    strings->BeginUpdate();
    try {
        strings->Clear();
        while (!EndOfList())
            strings->Add(ReadString());
        ReadListEnd();
    } catch (...) {
        strings->EndUpdate();
        throw;
    }
    strings->EndUpdate();
}

// Sets the references collected by ReadPropValue. Each path is searched from the root, one name
// per level: "Panel1.Button1" finds Panel1 in the root and then Button1 in Panel1.
void TReader::ResolveFixups() {
    const QList<TFixup> fixups = std::exchange(FFixups, {});
    for (const TFixup &f : fixups) {
        const QStringList parts = f.Path.split(QLatin1Char('.'));
        TComponent *found = FRoot;
        for (const QString &part : parts) {
            found = found ? found->FindComponent(part) : nullptr;
            if (!found)
                break;
        }
        // The root does not find itself among its own components, so a single name is compared
        // with the root's as well. A child of that name, if there is one, was found first and
        // wins.
        if (!found && parts.size() == 1 && FRoot &&
            FRoot->Name().compare(f.Path, Qt::CaseInsensitive) == 0)
            found = FRoot;
        // A reference the tree does not hold stays unset, as the class library leaves it.
        if (found)
            f.Prop->SetObject(f.Instance, found);
    }
}

// ---- text form

namespace {

// Shortest text that reads back as the same number, with "E" for an exponent and always a "."
// or an exponent, so it never reads back as an integer.
template <class F> QByteArray FloatText(F value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that identify the value for its type.
    // That is why singles are passed as float: 0.1 then prints as 0.1 and not as
    // 0.10000000149011612.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    QByteArray s(buf, r.ptr - buf);
    const qsizetype e = s.indexOf('e');
    // A whole number gets ".0", so 5 becomes "5.0". Without it the text parser would see an
    // integer token.
    if (e < 0)
        return s.contains('.') ? s : s + ".0";
    QByteArray exponent = s.mid(e + 1);
    const bool negative = exponent.startsWith('-');
    if (negative || exponent.startsWith('+'))
        exponent.remove(0, 1);
    // to_chars writes at least two exponent digits and a sign. 1e+20 becomes 1E20 and 1e-07
    // becomes 1E-7.
    while (exponent.size() > 1 && exponent.startsWith('0'))
        exponent.remove(0, 1);
    return s.left(e) + 'E' + (negative ? "-" : "") + exponent;
}

// 'quoted' runs of printable ASCII and #n for every other code unit.
QByteArray Literal(QStringView text) {
    if (text.isEmpty())
        return "''";
    QByteArray out;
    bool quoted = false;
    // Opens and closes the quotes as the kind of character changes. The text it's followed by a
    // line feed becomes 'it''s'#10, which StringToken reads back as one string.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 32 && u < 127) {
            if (!quoted) {
                out += '\'';
                quoted = true;
            }
            if (u == '\'')
                out += "''";
            else
                out += char(u);
        } else {
            if (quoted) {
                out += '\'';
                quoted = false;
            }
            out += '#' + QByteArray::number(int(u));
        }
    }
    if (quoted)
        out += '\'';
    return out;
}

// Prints the binary form by pulling values from the reader in stream order. It makes no components
// and looks up no classes, so streams with unknown classes can be converted too.
class TBinaryToText {
public:
    explicit TBinaryToText(TReader &reader)
        : R(reader) {}

    // Prints one object and, by recursion, those inside it, indented by two more spaces. Objects
    // and values share one depth counter; it is not wound back on an exception, so a converter
    // that raised cannot be used again.
    void Object(const QByteArray &indent) {
        if (++FDepth > MaxDepth)
            RaiseInvalidFormat();
        int flags = 0;
        int childPos = -1;
        R.ReadPrefix(flags, childPos);
        const QString className = R.ReadStr();
        const QString name = R.ReadStr();
        Out += indent;
        Out += (flags & ffInherited) ? "inherited " : (flags & ffInline) ? "inline " : "object ";
        if (!name.isEmpty())
            Out += name.toUtf8() + ": ";
        Out += className.toUtf8();
        if (flags & ffChildPos)
            Out += " [" + QByteArray::number(childPos) + ']';
        Out += '\n';
        Properties(indent + "  ");
        while (!R.EndOfList())
            Object(indent + "  ");
        R.ReadListEnd();
        Out += indent + "end\n";
        --FDepth;
    }

    QByteArray Out;

private:
    void Properties(const QByteArray &indent) {
        while (!R.EndOfList()) {
            Out += indent + R.ReadStr().toUtf8() + " = ";
            Value(indent);
            Out += '\n';
        }
        R.ReadListEnd();
    }

    // Prints one value without a line break at its end. The form has to be one that
    // TTextToBinary::Value maps back to a suitable tag.
    void Value(const QByteArray &indent) {
        if (++FDepth > MaxDepth)
            RaiseInvalidFormat();
        const QByteArray inner = indent + "  ";
        switch (R.NextValue()) {
        case TValueType::vaList:
            R.ReadValue();
            Out += '(';
            while (!R.EndOfList()) {
                Out += '\n' + inner;
                Value(inner);
            }
            R.ReadListEnd();
            Out += ')';
            break;
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
        case TValueType::vaInt64:
            // The stored width is not shown; the writer chooses the shortest one again when the
            // text is converted back.
            Out += QByteArray::number(qlonglong(R.ReadInt64()));
            break;
        case TValueType::vaExtended:
        case TValueType::vaDouble:
            Out += FloatText(R.ReadFloat());
            break;
        // The letters s, c and d behind a number mark singles, currencies and dates. Number uses
        // them to choose the tag; a plain float goes back as vaExtended.
        case TValueType::vaSingle:
            Out += FloatText(float(R.ReadFloat())) + 's';
            break;
        case TValueType::vaCurrency:
            Out += R.ReadCurrency().ToString().toLatin1() + 'c';
            break;
        case TValueType::vaDate:
            Out += FloatText(R.ReadFloat()) + 'd';
            break;
        case TValueType::vaString:
        case TValueType::vaLString:
        case TValueType::vaWString:
        case TValueType::vaUTF8String:
            Text(R.ReadString(), indent);
            break;
        case TValueType::vaIdent:
        case TValueType::vaFalse:
        case TValueType::vaTrue:
        case TValueType::vaNil:
        case TValueType::vaNull:
            Out += R.ReadIdent().toUtf8();
            break;
        case TValueType::vaBinary: {
            const QByteArray bytes = R.ReadBinary();
            Out += '{';
            // 32 bytes, that is 64 hex digits, go on a line. The parser ignores white space
            // between the braces, so the breaks carry no meaning.
            for (qsizetype i = 0; i < bytes.size(); i += 32)
                Out += '\n' + inner + bytes.mid(i, 32).toHex().toUpper();
            Out += '}';
            break;
        }
        case TValueType::vaSet:
            Out += '[' + R.ReadSet().join(QLatin1String(", ")).toUtf8() + ']';
            break;
        case TValueType::vaCollection:
            R.ReadValue();
            Out += '<';
            while (!R.EndOfList()) {
                Out += '\n' + inner + "item";
                const TValueType t = R.NextValue();
                if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32)
                    Out += " [" + QByteArray::number(R.ReadInteger()) + ']';
                Out += '\n';
                R.ReadListBegin();
                Properties(inner + "  ");
                Out += inner + "end";
            }
            R.ReadListEnd();
            Out += '>';
            break;
        default:
            R.ReadValue();
            RaiseInvalidValue();
        }
        --FDepth;
    }

    // Long texts go on lines of their own, 64 characters a line joined with " +".
    void Text(const QString &s, const QByteArray &indent) {
        constexpr qsizetype lineLength = 64;
        if (s.size() <= lineLength) {
            Out += Literal(s);
            return;
        }
        // The text now starts on the next line, so the blank after the equals sign would only be
        // left hanging at the line end.
        if (Out.endsWith(' '))
            Out.chop(1);
        for (qsizetype i = 0; i < s.size(); i += lineLength) {
            // The " +" is needed: two string literals on separate lines without it count as two
            // values, as in a list.
            Out += '\n' + indent + "  " + Literal(QStringView(s).mid(i, lineLength));
            if (i + lineLength < s.size())
                Out += " +";
        }
    }

    TReader &R;
    int FDepth = 0;
};

// The tokens of the text form.
enum class TToken { Eof, Symbol, Ident, String, Integer, Float };

// A recursive-descent parser that writes binary while it reads, with one token of lookahead. Each
// method starts with the current token in FToken and leaves the first token it did not use there.
class TTextToBinary {
public:
    TTextToBinary(const QString &text, TWriter &writer)
        : S(text)
        , W(writer) {
        // Loads the first token, which the parsing methods expect to be there already.
        Next();
    }

    // Parses one object up to and including its "end". The header is collected first, since the
    // prefix with flags and child position stands before the class name in the binary form but is
    // spread around it in the text.
    void Object() {
        Enter();
        int flags = 0;
        if (IsKeyword("inherited"))
            flags |= ffInherited;
        else if (IsKeyword("inline"))
            flags |= ffInline;
        else if (!IsKeyword("object"))
            Error(QStringLiteral("'OBJECT' expected"));
        Next();
        QString name;
        QString className = Ident();
        // The first identifier is the class unless a colon follows, in which case it was the
        // component's name. "object Button1: TButton" has both, "object TButton" has no name.
        if (IsSymbol(':')) {
            Next();
            name = className;
            className = Ident();
        }
        int childPos = -1;
        if (IsSymbol('[')) {
            Next();
            childPos = int(SignedInteger());
            Expect(']');
            flags |= ffChildPos;
        }
        if (flags) {
            const auto prefix = std::uint8_t(0xF0 | flags);
            W.Write(&prefix, 1);
            if (flags & ffChildPos)
                W.WriteInteger(childPos);
        }
        W.WriteStr(className);
        W.WriteStr(name);
        // The properties come first, and the first word that opens an object ends them. After an
        // inner object only further objects or "end" are accepted.
        while (!IsKeyword("end") && !IsObjectStart())
            Property();
        W.WriteListEnd();
        while (IsObjectStart())
            Object();
        W.WriteListEnd();
        if (!IsKeyword("end"))
            Error(QStringLiteral("'END' expected"));
        Next();
        --FDepth;
    }

    // Called after the outermost object, so that leftover text is reported instead of being
    // dropped.
    void Finish() {
        if (FToken != TToken::Eof)
            Error(QStringLiteral("End of text expected"));
    }

private:
    // Writes the dotted name as a single string, the way the binary form stores it; splitting it
    // is left to TReader.
    void Property() {
        QString name = Ident();
        while (IsSymbol('.')) {
            Next();
            name += QLatin1Char('.') + Ident();
        }
        W.WriteStr(name);
        Expect('=');
        Value();
    }

    // The first token alone decides the kind of value. Whether it suits the property is not known
    // here and shows only when the binary form is read into a component.
    void Value() {
        Enter();
        switch (FToken) {
        case TToken::Integer:
        case TToken::Float:
            Number(false);
            break;
        case TToken::String: {
            // Copied first, because Next clears FText when it loads the following token.
            QString s = FText;
            Next();
            while (IsSymbol('+')) {
                Next();
                if (FToken != TToken::String)
                    Error(QStringLiteral("String expected"));
                s += FText;
                Next();
            }
            W.WriteString(s);
            break;
        }
        case TToken::Ident: {
            QString ident = FText;
            Next();
            // Compared with exact case, in the spelling FloatText prints. Other spellings are
            // written as ordinary identifiers.
            if (ident == QLatin1String("NAN") || ident == QLatin1String("INF")) {
                W.WriteFloat(ident == QLatin1String("NAN")
                                 ? std::numeric_limits<double>::quiet_NaN()
                                 : std::numeric_limits<double>::infinity());
                break;
            }
            while (IsSymbol('.')) {
                Next();
                ident += QLatin1Char('.') + Ident();
            }
            W.WriteIdent(ident);
            break;
        }
        case TToken::Symbol:
            switch (FSymbol) {
            case '-':
                Next();
                if (FToken == TToken::Ident && FText == QLatin1String("INF")) {
                    Next();
                    W.WriteFloat(-std::numeric_limits<double>::infinity());
                } else if (FToken == TToken::Integer || FToken == TToken::Float) {
                    Number(true);
                } else {
                    Error(QStringLiteral("Number expected"));
                }
                break;
            case '(':
                Next();
                W.WriteListBegin();
                while (!IsSymbol(')'))
                    Value();
                Next();
                W.WriteListEnd();
                break;
            case '[': {
                Next();
                QStringList names;
                if (!IsSymbol(']')) {
                    names.append(Ident());
                    while (IsSymbol(',')) {
                        Next();
                        names.append(Ident());
                    }
                }
                Expect(']');
                W.WriteSet(names);
                break;
            }
            case '{':
                // Binary reads the characters itself, so Next must not be called after the opening
                // brace: digits such as 00FF would be taken for a number token.
                W.WriteBinary(Binary());
                break;
            case '<':
                Next();
                W.WriteValue(TValueType::vaCollection);
                while (!IsSymbol('>')) {
                    if (!IsKeyword("item"))
                        Error(QStringLiteral("'ITEM' expected"));
                    Next();
                    if (IsSymbol('[')) {
                        Next();
                        W.WriteInteger(int(SignedInteger()));
                        Expect(']');
                    }
                    W.WriteListBegin();
                    while (!IsKeyword("end"))
                        Property();
                    Next();
                    W.WriteListEnd();
                }
                Next();
                W.WriteListEnd();
                break;
            default:
                Error(QStringLiteral("Invalid property value"));
            }
            break;
        default:
            Error(QStringLiteral("Invalid property value"));
        }
        --FDepth;
    }

    // Writes a number with the tag its suffix asks for; digits and suffix are copied at the top
    // because Next resets them. The minus sign is a token of its own and arrives here as the flag.
    void Number(bool negative) {
        const QString digits = negative ? QLatin1Char('-') + FText : FText;
        const char16_t suffix = FSuffix.toLower().unicode();
        bool ok = false;
        // An integer without a suffix stays an integer, while "5s" or "5c" take the branches
        // below. The sign is parsed together with the digits, so -9223372036854775808 is accepted
        // although its digits alone would overflow.
        if (FToken == TToken::Integer && FSuffix.isNull()) {
            const qlonglong value =
                FLastHex ? HexValue(FHexText, negative, ok) : digits.toLongLong(&ok);
            if (!ok)
                Error(QStringLiteral("Invalid number"));
            Next();
            W.WriteInteger(std::int64_t(value));
        } else if (suffix == 'c') {
            // Parsed straight from the text, without a double in between, so the decimal digits
            // are not disturbed by binary rounding.
            Currency c;
            if (!Currency::TryFromString(digits, c))
                Error(QStringLiteral("Invalid number"));
            Next();
            W.WriteCurrency(c);
        } else {
            const double v = digits.toDouble(&ok);
            if (!ok)
                Error(QStringLiteral("Invalid number"));
            Next();
            if (suffix == 's')
                W.WriteSingle(float(v));
            else if (suffix == 'd')
                W.WriteDate(TDateTime(v));
            else
                W.WriteFloat(v);
        }
    }

    // Accepts up to $7FFFFFFFFFFFFFFF; a larger number sets ok to false, and callers must look at
    // ok before using the result. The sign is applied afterwards, so -$10 gives -16.
    static qlonglong HexValue(const QString &digits, bool negative, bool &ok) {
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (!ok || v > qulonglong(std::numeric_limits<qlonglong>::max()))
            ok = false;
        return negative ? -qlonglong(v) : qlonglong(v);
    }

    // For child positions and item indexes, which are written as 32-bit integers, hence the
    // narrower range check.
    qlonglong SignedInteger() {
        bool negative = false;
        if (IsSymbol('-')) {
            negative = true;
            Next();
        }
        if (FToken != TToken::Integer || !FSuffix.isNull())
            Error(QStringLiteral("Integer expected"));
        bool ok = false;
        const qlonglong v = FLastHex
                                ? HexValue(FHexText, negative, ok)
                                : (negative ? QLatin1Char('-') + FText : FText).toLongLong(&ok);
        if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            Error(QStringLiteral("Invalid number"));
        Next();
        return v;
    }

    QByteArray Binary() {
        // The token after '{' is not read: hex digits run across lines up to '}'.
        QByteArray hex;
        for (;;) {
            if (P >= S.size())
                Error(QStringLiteral("'}' expected"));
            const QChar c = S.at(P++);
            if (c == QLatin1Char('}'))
                break;
            // This loop bypasses Next, so it has to count the lines itself or later errors would
            // name the wrong one.
            if (c == QLatin1Char('\n'))
                ++FLine;
            if (c.isSpace())
                continue;
            if (!std::isxdigit(c.toLatin1()) || c.unicode() > 127)
                Error(QStringLiteral("Invalid binary value"));
            hex += char(c.unicode());
        }
        // Two digits make a byte, so an odd count means one was lost or added.
        if (hex.size() % 2)
            Error(QStringLiteral("Invalid binary value"));
        Next();
        return QByteArray::fromHex(hex);
    }

    QString Ident() {
        if (FToken != TToken::Ident)
            Error(QStringLiteral("Identifier expected"));
        QString s = FText;
        Next();
        return s;
    }

    void Expect(char symbol) {
        if (!IsSymbol(symbol))
            Error(QStringLiteral("'%1' expected").arg(QLatin1Char(symbol)));
        Next();
    }

    bool IsSymbol(char symbol) const { return FToken == TToken::Symbol && FSymbol == symbol; }
    bool IsKeyword(const char *word) const {
        return FToken == TToken::Ident &&
               FText.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsObjectStart() const {
        return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline");
    }

    // Object and Value count here and count down at their ends. An error ends the whole
    // conversion, so the count is not restored on that path.
    void Enter() {
        if (++FDepth > MaxDepth)
            Error(QStringLiteral("Nesting too deep"));
    }

    [[noreturn]] void Error(const QString &what) const {
        throw EParserError(QStringLiteral("%1 on line %2").arg(what).arg(FTokenLine));
    }

    // Skips white space and control characters, then scans one token into FToken and the fields
    // that go with it. At the end of the text it yields Eof, as often as it is called.
    void Next() {
        while (P < S.size() && S.at(P).unicode() <= ' ') {
            if (S.at(P) == QLatin1Char('\n'))
                ++FLine;
            ++P;
        }
        FTokenLine = FLine;
        FText.clear();
        FSuffix = QChar();
        FLastHex = false;
        if (P >= S.size()) {
            FToken = TToken::Eof;
            return;
        }
        const QChar c = S.at(P);
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_') {
            const qsizetype start = P;
            while (P < S.size() && IsIdentChar(S.at(P)))
                ++P;
            FText = S.mid(start, P - start);
            FToken = TToken::Ident;
            return;
        }
        if (u == '\'' || u == '#') {
            StringToken();
            return;
        }
        // Hex digits are kept apart from the dollar sign in FHexText. No suffix is looked for,
        // since c and d are hex digits themselves: $1C is 28.
        if (u == '$') {
            ++P;
            const qsizetype start = P;
            while (P < S.size() && S.at(P).unicode() < 128 && std::isxdigit(S.at(P).toLatin1()))
                ++P;
            if (P == start)
                Error(QStringLiteral("Invalid number"));
            FHexText = S.mid(start, P - start);
            FText = QLatin1Char('$') + FHexText;
            FLastHex = true;
            FToken = TToken::Integer;
            return;
        }
        if (u >= '0' && u <= '9') {
            const qsizetype start = P;
            FToken = TToken::Integer;
            while (P < S.size() && IsDigit(S.at(P)))
                ++P;
            // The point belongs to the number only if a digit follows; otherwise it stays behind
            // as a symbol of its own.
            if (P < S.size() && S.at(P) == QLatin1Char('.') && P + 1 < S.size() &&
                IsDigit(S.at(P + 1))) {
                FToken = TToken::Float;
                ++P;
                while (P < S.size() && IsDigit(S.at(P)))
                    ++P;
            }
            if (P < S.size() && (S.at(P) == QLatin1Char('E') || S.at(P) == QLatin1Char('e'))) {
                qsizetype q = P + 1;
                if (q < S.size() && (S.at(q) == QLatin1Char('+') || S.at(q) == QLatin1Char('-')))
                    ++q;
                // P moves past the "E" only once a digit is seen after it and its optional sign.
                // So "1.5E-3s" is the text 1.5E-3 with the suffix s, while "1E" stops at the
                // letter and is refused below.
                if (q < S.size() && IsDigit(S.at(q))) {
                    FToken = TToken::Float;
                    P = q;
                    while (P < S.size() && IsDigit(S.at(P)))
                        ++P;
                }
            }
            FText = S.mid(start, P - start);
            if (P < S.size()) {
                const char16_t s = S.at(P).toLower().unicode();
                if (s == 's' || s == 'c' || s == 'd') {
                    FSuffix = S.at(P);
                    ++P;
                }
            }
            // Catches letters or digits stuck to a number, as in "12abc", which would otherwise
            // fall apart into two tokens.
            if (P < S.size() && IsIdentChar(S.at(P)))
                Error(QStringLiteral("Invalid number"));
            return;
        }
        FToken = TToken::Symbol;
        // A character outside ASCII becomes a zero symbol, which matches nothing the parser asks
        // for and so ends in an error there.
        FSymbol = u < 128 ? char(u) : '\0';
        ++P;
    }

    static bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

    static bool IsIdentChar(QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
               u == '_';
    }

    // Joins quoted runs and character codes that touch each other into one string: 'a'#13#10'b'
    // has four characters. Any other character, a blank included, ends the token, so neighbouring
    // strings in a list stay apart.
    void StringToken() {
        FToken = TToken::String;
        for (;;) {
            if (P < S.size() && S.at(P) == QLatin1Char('\'')) {
                ++P;
                for (;;) {
                    // A literal has to close on its own line, which puts the error next to a
                    // forgotten quote and not at the end of the text.
                    if (P >= S.size() || S.at(P) == QLatin1Char('\n') ||
                        S.at(P) == QLatin1Char('\r'))
                        Error(QStringLiteral("Unterminated string"));
                    if (S.at(P) == QLatin1Char('\'')) {
                        // Two quotes in a row stand for one inside the text; a single one closes
                        // the run.
                        if (P + 1 < S.size() && S.at(P + 1) == QLatin1Char('\'')) {
                            FText += QLatin1Char('\'');
                            P += 2;
                            continue;
                        }
                        ++P;
                        break;
                    }
                    FText += S.at(P++);
                }
            } else if (P < S.size() && S.at(P) == QLatin1Char('#')) {
                ++P;
                bool hex = false;
                if (P < S.size() && S.at(P) == QLatin1Char('$')) {
                    hex = true;
                    ++P;
                }
                const qsizetype start = P;
                while (P < S.size() && S.at(P).unicode() < 128 &&
                       (hex ? std::isxdigit(S.at(P).toLatin1()) != 0 : IsDigit(S.at(P))))
                    ++P;
                bool ok = false;
                // No digits at all makes the conversion fail, so a bare # is an error. The code is
                // one UTF-16 unit, and a character beyond 0xFFFF is written as two of them.
                const uint code = S.mid(start, P - start).toUInt(&ok, hex ? 16 : 10);
                if (!ok || code > 0xFFFF)
                    Error(QStringLiteral("Invalid character code"));
                FText += QChar(char16_t(code));
            } else {
                return;
            }
        }
    }

    QString S;
    TWriter &W;
    // Index of the first character not yet scanned, which is just behind the current token.
    qsizetype P = 0;
    int FLine = 1;
    // The line the current token starts on, kept for messages, whereas FLine follows P.
    int FTokenLine = 1;
    int FDepth = 0;
    TToken FToken = TToken::Eof;
    char FSymbol = 0;
    QString FText;
    QString FHexText;
    // Null if the number had no suffix; it keeps the letter case of the text, so Number lowers it
    // before comparing.
    QChar FSuffix;
    bool FLastHex = false;
};

} // namespace

// The text is gathered in memory and written at the end, so a damaged input raises before the
// output gets anything. The reader is gone by then and has moved the input back to just behind the
// object.
void ObjectBinaryToText(TStream &input, TStream &output) {
    QByteArray text;
    {
        TReader reader(input);
        reader.ReadSignature();
        TBinaryToText converter(reader);
        converter.Object(QByteArray());
        text = std::move(converter.Out);
    }
    output.WriteBuffer(text.constData(), text.size());
}

// Takes the whole rest of the input as one text holding one object. A UTF-8 byte order mark
// selects UTF-8 and is dropped; without it the bytes are read as Windows-1252.
void ObjectTextToBinary(TStream &input, TStream &output) {
    const QByteArray bytes = input.ReadBytes();
    const QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3))
                                                          : Windows1252ToString(bytes);
    // Built apart, so a text with an error leaves the output as it was.
    TMemoryStream binary;
    {
        TWriter writer(binary);
        writer.WriteSignature();
        TTextToBinary parser(text, writer);
        parser.Object();
        parser.Finish();
        // Brings the last buffered bytes into the memory stream and lets a failure surface, which
        // the writer's destructor would swallow.
        writer.FlushBuffer();
    }
    output.WriteBuffer(binary.Memory(), binary.Size());
}

// Flushes explicitly so that a failed write reaches the caller as an exception and is not lost in
// the writer's destructor.
void WriteComponentToStream(TStream &stream, TComponent *component) {
    TWriter writer(stream);
    writer.WriteRootComponent(component);
    writer.FlushBuffer();
}

// Fills instance, or creates the component if instance is null, in which case the caller owns it.
// The stream ends up just behind the component, so several can be read one after another.
TComponent *ReadComponentFromStream(TStream &stream, TComponent *instance) {
    TReader reader(stream);
    return reader.ReadRootComponent(instance);
}

// Checks that the stream holds the class of instance before anything in it is changed; the
// comparison is case-sensitive and takes no descendants. The instance must not be null, and the
// stream must be able to seek.
TComponent *ReadComponentOfClassFromStream(TStream &stream, TComponent *instance) {
    const qint64 start = stream.Position();
    {
        // This reader needs its own scope: its destructor moves the stream by the bytes left in
        // its buffer, and that has to happen before the jump back to the start below, not after
        // it.
        TReader header(stream);
        header.ReadSignature();
        int flags = 0, childPos = -1;
        header.ReadPrefix(flags, childPos);
        if (header.ReadStr() != instance->ClassName())
            throw EReadError(QStringLiteral("Invalid stream format"));
    }
    stream.Seek(start, TSeekOrigin::soBeginning);
    return ReadComponentFromStream(stream, instance);
}
