/*
 * Implements a value that carries its type at run time: a tag in FVarType beside a QVariant
 * payload in FData. The constructors widen what they store (signed integers to qint64, unsigned
 * ones to quint64, floats and dates to double), and the As... methods switch on the tag to know
 * how to read it, so tag and payload must change together. Text goes through the TryTextTo...
 * parsers, which return false on failure and leave the raising to their callers. VarAsType is
 * built on the As... methods, while VarCompareValue brings two values to a common form and feeds
 * both comparison operators.
 */
#include "RTL/Variants.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <QUuid>

#include <cmath>
#include <cstdio>
#include <limits>

KV_DEFINE_EXCEPTION(EVariantTypeCastError)
KV_DEFINE_EXCEPTION(EVariantOverflowError)
KV_DEFINE_EXCEPTION(EVariantBadIndexError)

namespace {

bool IsSignedType(TVarType t) {
    return t == varShortInt || t == varSmallint || t == varInteger || t == varInt64;
}
bool IsUnsignedType(TVarType t) {
    return t == varByte || t == varWord || t == varLongWord || t == varUInt64;
}
bool IsIntegerType(TVarType t) {
    return IsSignedType(t) || IsUnsignedType(t);
}
// The three string tags share one payload form, a QString; only the tag tells them apart.
bool IsStringType(TVarType t) {
    return t == varOleStr || t == varString || t == varUString;
}
bool IsFloatType(TVarType t) {
    return t == varSingle || t == varDouble || t == varCurrency;
}

[[noreturn]] void RaiseCast(TVarType from, TVarType to) {
    throw EVariantTypeCastError(
        QStringLiteral("Could not convert variant of type (%1) into type (%2)")
            .arg(VarTypeAsText(from), VarTypeAsText(to)));
}
// Takes the target as text for types that have no variant tag, such as TGUID.
[[noreturn]] void RaiseCast(TVarType from, const QString &to) {
    throw EVariantTypeCastError(
        QStringLiteral("Could not convert variant of type (%1) into type (%2)")
            .arg(VarTypeAsText(from), to));
}
[[noreturn]] void RaiseVariantOverflow() {
    throw EVariantOverflowError(QStringLiteral("Variant overflow"));
}
[[noreturn]] void RaiseBadIndex() {
    throw EVariantBadIndexError(QStringLiteral("Variant or safe array index out of bounds"));
}
[[noreturn]] void RaiseNotArray() {
    throw EVariantError(QStringLiteral("Variant is not an array"));
}
[[noreturn]] void RaiseBadType() {
    throw EVariantError(QStringLiteral("Invalid variant type"));
}

// Round half to even, as the class library rounds a float into an integer.
double RoundEven(double v) {
    double r = std::round(v);
    // std::round sends halves away from zero, so a tie is redone at half scale: 2.5 gives 2 *
    // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5)
        r = 2.0 * std::round(v / 2.0);
    return r;
}

// NaN and infinities raise the overflow error too, since converting them to an integer is
// undefined in C++. The range is tested after rounding, on the very number that is converted.
std::int64_t RoundToInt64(double v) {
    if (!std::isfinite(v))
        RaiseVariantOverflow();
    const double r = RoundEven(v);
    // 2^63 is exact in a double; anything at or beyond it does not fit.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        RaiseVariantOverflow();
    return std::int64_t(r);
}

// Rounds half to even on the raw scaled integer, without passing through a double. Division
// truncates toward zero and the remainder takes the sign of raw, hence one branch for each sign.
std::int64_t RoundCurrency(Currency c) {
    const std::int64_t raw = c.Raw();
    std::int64_t q = raw / Currency::Scale;
    const std::int64_t rem = raw % Currency::Scale;
    const std::int64_t half = Currency::Scale / 2;
    // A remainder of exactly half moves q only when q is odd: 2.5 stays at 2, 3.5 goes to 4, and
    // -3.5 goes to -4 in the branch below.
    if (rem > half || (rem == half && (q % 2) != 0))
        ++q;
    else if (rem < -half || (rem == -half && (q % 2) != 0))
        --q;
    return q;
}

// Integer text as the class library's Val takes it: blanks before, a sign, decimal digits or
// hexadecimal after "$" or "0x".
bool TryTextToInt64(const QString &text, std::int64_t &result) {
    QString s = text;
    int i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    s = s.mid(i);
    if (s.isEmpty())
        return false;
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty())
        return false;
    // toULongLong would itself accept blanks, a second sign or another prefix, so the characters
    // are checked first. This refuses "--5", "$-5" and "5 ". The code limit keeps out non-Latin
    // digits, for which isDigit() is also true.
    for (QChar c : std::as_const(s))
        if (!(c.isDigit() && c.unicode() < 128) &&
            !(base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
            return false;
    bool ok = false;
    const qulonglong magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return false;
    if (negative) {
        // The negative side reaches one further than the positive one. The magnitude 2^63 is
        // mapped straight to the minimum, because it does not fit in int64 and so cannot be
        // converted first and negated afterwards.
        if (magnitude > 9223372036854775808ull)
            return false;
        result = magnitude == 9223372036854775808ull ? std::numeric_limits<std::int64_t>::min()
                                                     : -std::int64_t(magnitude);
    } else {
        if (magnitude > qulonglong(std::numeric_limits<std::int64_t>::max()))
            return false;
        result = std::int64_t(magnitude);
    }
    return true;
}

// Reads decimal text with optional blanks around it; hexadecimal is not accepted. The result is
// written only on success.
bool TryTextToFloat(const QString &text, double &result) {
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.isDigit() && c.unicode() < 128) && !QStringLiteral("+-.eE").contains(c))
            return false;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    result = v;
    return true;
}

bool TryTextToBool(const QString &text, bool &result) {
    const QString s = text.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        result = true;
        return true;
    }
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        result = false;
        return true;
    }
    // Other text counts as a boolean only if it is a number: "0" is false, "-1" and "0.5" are
    // true, and "yes" fails.
    double d = 0;
    if (TryTextToFloat(s, d)) {
        result = d != 0;
        return true;
    }
    return false;
}

// "12/31/2024", "12/31/2024 1:05 PM", "1:05:30", "2024-12-31", "2024-12-31T13:05:30.250".
bool TryTextToDateTime(const QString &text, TDateTime &result) {
    // Groups 1 to 3 are month, day and year here but year, month and day in the ISO pattern;
    // groups 4 to 7 are the time in both. Date and time are each optional here, so blank text
    // matches as well and has to be refused below.
    static const QRegularExpression us(QStringLiteral(
        R"(^\s*(?:(\d{1,2})/(\d{1,2})/(\d{4}))?\s*(?:(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?\s*([AaPp][Mm])?)?\s*$)"));
    static const QRegularExpression iso(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0;
    bool hasDate = false, hasTime = false;
    QString ampm;
    QRegularExpressionMatch m = iso.match(text);
    if (m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        hasDate = true;
        hasTime = m.hasCaptured(4);
        if (hasTime) {
            hour = m.captured(4).toInt();
            min = m.captured(5).toInt();
            sec = m.captured(6).toInt();
            // The digits are a decimal fraction, so they are padded on the right: ".5" means 500
            // ms and ".25" means 250 ms. A missing fraction pads to "000".
            msec = m.captured(7).leftJustified(3, QLatin1Char('0')).toInt();
        }
    } else {
        m = us.match(text);
        if (!m.hasMatch())
            return false;
        hasDate = m.hasCaptured(1);
        hasTime = m.hasCaptured(4);
        if (!hasDate && !hasTime)
            return false;
        if (hasDate) {
            month = m.captured(1).toInt();
            day = m.captured(2).toInt();
            year = m.captured(3).toInt();
        }
        if (hasTime) {
            hour = m.captured(4).toInt();
            min = m.captured(5).toInt();
            sec = m.captured(6).toInt();
            msec = m.captured(7).leftJustified(3, QLatin1Char('0')).toInt();
            ampm = m.captured(8).toUpper();
            if (!ampm.isEmpty()) {
                // With AM or PM the hour must be 1 to 12. The remainder turns 12 into 0 before the
                // half day is added: 12 AM is 0, 12 PM is 12 and 1 PM is 13. Without a marker the
                // hour is taken as written.
                if (hour < 1 || hour > 12)
                    return false;
                hour = hour % 12 + (ampm == QLatin1String("PM") ? 12 : 0);
            }
        }
    }
    TDateTime date(0.0), time(0.0);
    // The patterns limit only the number of digits, so "13/45/2024" gets this far and the encoding
    // functions decide whether the numbers form a real date and time. A part that was not given
    // stays 0.0.
    if (hasDate && !TryEncodeDate(year, month, day, date))
        return false;
    if (hasTime && !TryEncodeTime(hour, min, sec, msec, time))
        return false;
    result = ComposeDateTime(date, time);
    return true;
}

// Gives both array forms as a list of variants. The list is a separate value, so changing it does
// not change v.
TVariantArray ArrayOf(const Variant &v) {
    if (v.VarType() == (varArray | varVariant))
        return v.Data().value<TVariantArray>();
    if (v.VarType() == (varArray | varByte)) {
        TVariantArray result;
        const QByteArray bytes = v.Data().toByteArray();
        result.reserve(bytes.size());
        // The cast to an unsigned type keeps bytes above 127 positive: 0xFF becomes 255 rather
        // than -1.
        for (char c : bytes)
            result.append(Variant(std::uint8_t(c)));
        return result;
    }
    RaiseNotArray();
}

} // namespace

Variant::Variant() noexcept = default;
Variant::Variant(TVarEmptyMarker) noexcept {}
Variant::Variant(TVarNullMarker) noexcept
    : FVarType(varNull) {}
Variant::Variant(bool value)
    : FData(value)
    , FVarType(varBoolean) {}
// The tag alone records the width, as the payload is 64 bits wide for every integer type. Unsigned
// values arrive as the same bits in an int64: the largest UInt64 comes in as -1, and the quint64
// cast restores it.
Variant::Variant(TVarType type, std::int64_t value, bool isSigned)
    : FData(isSigned ? QVariant(qint64(value)) : QVariant(quint64(value)))
    , FVarType(type) {}
Variant::Variant(TVarType type, QVariant data)
    : FData(std::move(data))
    , FVarType(type) {}
// Stored as a double so that varSingle and varDouble can be read alike; ToQVariant narrows it back
// without loss.
Variant::Variant(float value)
    : FData(double(value))
    , FVarType(varSingle) {}
Variant::Variant(double value)
    : FData(value)
    , FVarType(varDouble) {}
Variant::Variant(Currency value)
    : FData(QVariant::fromValue(value))
    , FVarType(varCurrency) {}
Variant::Variant(TDateTime value)
    : FData(value.Value())
    , FVarType(varDate) {}
Variant::Variant(const QString &value)
    : FData(value)
    , FVarType(varUString) {}
Variant::Variant(QString &&value)
    : FData(std::move(value))
    , FVarType(varUString) {}
Variant::Variant(QStringView value)
    : Variant(value.toString()) {}
Variant::Variant(QLatin1StringView value)
    : Variant(QString(value)) {}
// The bytes are taken as UTF-8. A null pointer gives a string variant with empty text, not Null or
// Empty.
Variant::Variant(const char *value)
    : Variant(QString::fromUtf8(value)) {}
Variant::Variant(QChar value)
    : Variant(QString(value)) {}
Variant::Variant(const QByteArray &value)
    : FData(value)
    , FVarType(varArray | varByte) {}
// A GUID has no tag of its own and is kept as text, which AsGUID parses again.
Variant::Variant(const TGUID &value)
    : Variant(value.ToString()) {}
Variant::Variant(const TVariantArray &value)
    : FData(QVariant::fromValue(value))
    , FVarType(varArray | varVariant) {}

Variant::Variant(const Variant &other) = default;
// The source is retagged as Empty, since its old tag would otherwise describe a payload that has
// moved away. The move assignment does the same.
Variant::Variant(Variant &&other) noexcept
    : FData(std::move(other.FData))
    , FVarType(std::exchange(other.FVarType, varEmpty)) {}
Variant &Variant::operator=(const Variant &other) = default;
Variant &Variant::operator=(Variant &&other) noexcept {
    FData = std::move(other.FData);
    FVarType = std::exchange(other.FVarType, varEmpty);
    return *this;
}
Variant::~Variant() = default;

// Leaves the value Empty, which differs from Null: Empty converts to 0 or False, while Null raises
// in the numeric conversions.
void Variant::Clear() {
    FData = QVariant();
    FVarType = varEmpty;
}

// Empty and Null both become empty text, so this is one of the few conversions Null survives.
// Arrays have no text form and raise a cast error.
QString Variant::AsString() const {
    switch (FVarType) {
    case varEmpty:
    case varNull:
        return QString();
    case varBoolean:
        return FData.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case varSingle:
    case varDouble:
        return VarFloatToStr(FData.toDouble());
    case varCurrency:
        return FData.value<Currency>().ToString();
    case varDate:
        return VarDateTimeToStr(TDateTime(FData.toDouble()));
    default:
        if (IsSignedType(FVarType))
            return QString::number(FData.toLongLong());
        if (IsUnsignedType(FVarType))
            return QString::number(FData.toULongLong());
        if (IsStringType(FVarType))
            return FData.toString();
        RaiseCast(FVarType, varUString);
    }
}

// Fractions round half to even and True is -1. Null and arrays reach the default branch and raise
// a cast error, while a value beyond 64 signed bits raises an overflow error.
std::int64_t Variant::AsInt64() const {
    switch (FVarType) {
    case varEmpty:
        return 0;
    case varBoolean:
        return FData.toBool() ? -1 : 0;
    case varSingle:
    case varDouble:
    case varDate:
        return RoundToInt64(FData.toDouble());
    case varCurrency:
        return RoundCurrency(FData.value<Currency>());
    default:
        if (IsSignedType(FVarType))
            return FData.toLongLong();
        if (IsUnsignedType(FVarType)) {
            const quint64 v = FData.toULongLong();
            if (v > quint64(std::numeric_limits<std::int64_t>::max()))
                RaiseVariantOverflow();
            return std::int64_t(v);
        }
        if (IsStringType(FVarType)) {
            // Integer text is tried first because a double would lose the low digits of a long
            // number. The second attempt takes what the first refuses, such as "2.5", which gives
            // 2. "9223372036854775808" also ends there and raises an overflow error instead of a
            // cast error.
            const QString s = FData.toString();
            std::int64_t i = 0;
            if (TryTextToInt64(s, i))
                return i;
            double d = 0;
            if (TryTextToFloat(s, d))
                return RoundToInt64(d);
        }
        RaiseCast(FVarType, varInt64);
    }
}

int Variant::AsInteger() const {
    std::int64_t v = 0;
    try {
        v = AsInt64();
    } catch (const EVariantTypeCastError &) {
        // The error from AsInt64 names Int64 as the target, so it is raised anew with the type
        // that was asked for.
        RaiseCast(FVarType, varInteger);
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        RaiseVariantOverflow();
    return int(v);
}

// Integers beyond 2^53 may lose their low digits here. Text must be decimal: "$10" is 16 to
// AsInt64 but a cast error here.
double Variant::AsDouble() const {
    switch (FVarType) {
    case varEmpty:
        return 0;
    case varBoolean:
        return FData.toBool() ? -1 : 0;
    case varSingle:
    case varDouble:
    case varDate:
        return FData.toDouble();
    case varCurrency:
        return FData.value<Currency>().ToDouble();
    default:
        if (IsSignedType(FVarType))
            return double(FData.toLongLong());
        if (IsUnsignedType(FVarType))
            return double(FData.toULongLong());
        if (IsStringType(FVarType)) {
            double d = 0;
            if (TryTextToFloat(FData.toString(), d))
                return d;
        }
        RaiseCast(FVarType, varDouble);
    }
}

Currency Variant::AsCurrency() const {
    try {
        switch (FVarType) {
        case varCurrency:
            return FData.value<Currency>();
        case varEmpty:
            return Currency();
        case varBoolean:
            return FData.toBool() ? Currency(-1) : Currency();
        case varSingle:
        case varDouble:
        case varDate: {
            const double d = FData.toDouble();
            // NaN and infinities have no Currency value, so they are stopped before the
            // conversion.
            if (!std::isfinite(d))
                RaiseVariantOverflow();
            return Currency::FromDouble(d);
        }
        default:
            if (IsSignedType(FVarType))
                return Currency::FromInt64(FData.toLongLong());
            // Going through AsInt64 makes an unsigned value above the int64 range raise, where a
            // plain cast would turn it negative.
            if (IsUnsignedType(FVarType))
                return Currency::FromInt64(AsInt64());
            if (IsStringType(FVarType)) {
                Currency c;
                if (Currency::TryFromString(FData.toString().trimmed(), c))
                    return c;
            }
            RaiseCast(FVarType, varCurrency);
        }
    } catch (const EOverflow &) {
        // Changes an EOverflow from the Currency conversions into the variant overflow error.
        // VarCompareValue relies on that type to fall back to doubles, and its operators catch
        // only EVariantError, so a bare EOverflow would pass through both.
        RaiseVariantOverflow();
    }
}

// Numbers are taken directly as the date value, and Empty gives 0.0. Text must look like a date or
// time, so the text "1.5" raises although the number 1.5 converts.
TDateTime Variant::AsDateTime() const {
    if (FVarType == varDate)
        return TDateTime(FData.toDouble());
    if (IsStringType(FVarType)) {
        TDateTime result;
        if (TryTextToDateTime(FData.toString(), result))
            return result;
        RaiseCast(FVarType, varDate);
    }
    // AsDouble would refuse these as well, but its error would name Double as the target instead
    // of Date.
    if (FVarType == varNull || (FVarType & varArray))
        RaiseCast(FVarType, varDate);
    return TDateTime(AsDouble());
}

bool Variant::AsBoolean() const {
    switch (FVarType) {
    case varEmpty:
        return false;
    case varBoolean:
        return FData.toBool();
    case varSingle:
    case varDouble:
    case varDate:
        return FData.toDouble() != 0;
    case varCurrency:
        // Tests the raw integer, so even the smallest fraction counts as true without any
        // rounding.
        return FData.value<Currency>().Raw() != 0;
    default:
        if (IsSignedType(FVarType))
            return FData.toLongLong() != 0;
        if (IsUnsignedType(FVarType))
            return FData.toULongLong() != 0;
        if (IsStringType(FVarType)) {
            bool b = false;
            if (TryTextToBool(FData.toString(), b))
                return b;
        }
        RaiseCast(FVarType, varBoolean);
    }
}

TGUID Variant::AsGUID() const {
    TGUID result;
    if (IsStringType(FVarType) && TGUID::TryFromString(FData.toString(), result))
        return result;
    RaiseCast(FVarType, QStringLiteral("TGUID"));
}

// Text becomes its UTF-8 bytes. A list of variants is converted element by element and must hold
// numbers from 0 to 255 after rounding; one unsuitable element fails the whole call.
QByteArray Variant::AsByteArray() const {
    if (FVarType == (varArray | varByte))
        return FData.toByteArray();
    if (IsStringType(FVarType))
        return FData.toString().toUtf8();
    if (FVarType == (varArray | varVariant)) {
        QByteArray result;
        for (const Variant &v : FData.value<TVariantArray>()) {
            const std::int64_t b = v.AsInt64();
            if (b < 0 || b > 255)
                RaiseVariantOverflow();
            result.append(char(b));
        }
        return result;
    }
    RaiseCast(FVarType, varArray | varByte);
}

TVariantArray Variant::AsArray() const {
    return ArrayOf(*this);
}

int Variant::ArrayCount() const {
    if (FVarType == (varArray | varVariant))
        return int(FData.value<TVariantArray>().size());
    if (FVarType == (varArray | varByte))
        return int(FData.toByteArray().size());
    RaiseNotArray();
}

// For an index of 0 or more, ArrayCount raises the "not an array" error itself if the value is no
// array. A negative index is reported as out of bounds before that test is made.
Variant Variant::ArrayItem(int index) const {
    if (index < 0 || index >= ArrayCount())
        RaiseBadIndex();
    if (FVarType == (varArray | varByte))
        return Variant(std::uint8_t(FData.toByteArray().at(index)));
    return FData.value<TVariantArray>().at(index);
}

// The new value is converted and checked before FData is touched, so a failed call leaves the
// array as it was. In a byte array the value must lie in 0 to 255; in a list it is stored with its
// own type.
void Variant::SetArrayItem(int index, const Variant &value) {
    if (index < 0 || index >= ArrayCount())
        RaiseBadIndex();
    if (FVarType == (varArray | varByte)) {
        const std::int64_t b = value.AsInt64();
        if (b < 0 || b > 255)
            RaiseVariantOverflow();
        // QVariant hands out its content by value, so the changed array has to be put back into
        // FData or the edit would be lost. The list below is handled in the same way.
        QByteArray bytes = FData.toByteArray();
        bytes[index] = char(b);
        FData = bytes;
        return;
    }
    TVariantArray items = FData.value<TVariantArray>();
    items[index] = value;
    FData = QVariant::fromValue(items);
}

// Restores the width named by the tag, so that a receiver sees a short or a float rather than the
// widened payload. The types left to the default branch go out as they are stored, Currency and
// variant lists among them; FromQVariant knows both by their metatype.
QVariant Variant::ToQVariant() const {
    switch (FVarType) {
    case varEmpty:
        return QVariant();
    case varNull:
        // An invalid QVariant already stands for Empty, so Null needs a form of its own.
        // FromQVariant turns a null pointer back into Null.
        return QVariant::fromValue(nullptr);
    case varDate:
        return DateTimeToQDateTime(TDateTime(FData.toDouble()));
    case varSingle:
        return QVariant(float(FData.toDouble()));
    case varSmallint:
        return QVariant::fromValue(short(FData.toLongLong()));
    case varShortInt:
        return QVariant::fromValue(qint8(FData.toLongLong()));
    case varInteger:
        return QVariant(int(FData.toLongLong()));
    case varByte:
        return QVariant::fromValue(quint8(FData.toULongLong()));
    case varWord:
        return QVariant::fromValue(ushort(FData.toULongLong()));
    case varLongWord:
        return QVariant(uint(FData.toULongLong()));
    default:
        return FData;
    }
}

// The string tags do not survive a round trip through QVariant: OleStr and String come back as
// UnicodeString. An unsupported type raises instead of giving Empty.
Variant Variant::FromQVariant(const QVariant &value) {
    // Must come before the null test, because isNull() is also true for an invalid QVariant and
    // Empty would turn into Null.
    if (!value.isValid())
        return Variant();
    if (value.isNull())
        return Variant(Null);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Variant(value.toBool());
    case QMetaType::Int:
        return Variant(value.toInt());
    case QMetaType::UInt:
        return Variant(value.toUInt());
    case QMetaType::LongLong:
    case QMetaType::Long:
        return Variant(std::int64_t(value.toLongLong()));
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return Variant(std::uint64_t(value.toULongLong()));
    case QMetaType::Short:
        return Variant(value.value<short>());
    case QMetaType::UShort:
        return Variant(value.value<ushort>());
    case QMetaType::SChar:
    case QMetaType::Char:
        return Variant(value.value<qint8>());
    case QMetaType::UChar:
        return Variant(value.value<quint8>());
    case QMetaType::Double:
        return Variant(value.toDouble());
    case QMetaType::Float:
        return Variant(value.toFloat());
    case QMetaType::QString:
        return Variant(value.toString());
    case QMetaType::QChar:
        return Variant(value.toChar());
    case QMetaType::QByteArray:
        return Variant(value.toByteArray());
    case QMetaType::QDate:
        return Variant(QDateToDateTime(value.toDate()));
    case QMetaType::QTime:
        return Variant(QTimeToDateTime(value.toTime()));
    case QMetaType::QDateTime:
        return Variant(QDateTimeToDateTime(value.toDateTime()));
    case QMetaType::QUuid:
        return Variant(TGUID::FromQUuid(value.toUuid()));
    // Elements are converted recursively, so lists may nest and mix types. An element of an
    // unsupported type raises and no list is returned.
    case QMetaType::QVariantList: {
        TVariantArray items;
        for (const QVariant &v : value.toList())
            items.append(FromQVariant(v));
        return Variant(items);
    }
    case QMetaType::QStringList: {
        TVariantArray items;
        for (const QString &s : value.toStringList())
            items.append(Variant(s));
        return Variant(items);
    }
    default:
        break;
    }
    // These types get their metatype ids at run time, so they cannot be case labels. A QVariant
    // that wraps a Variant is unwrapped rather than nested.
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<Variant>())
        return value.value<Variant>();
    if (type == QMetaType::fromType<Currency>())
        return Variant(value.value<Currency>());
    if (type == QMetaType::fromType<TDateTime>())
        return Variant(value.value<TDateTime>());
    if (type == QMetaType::fromType<TGUID>())
        return Variant(value.value<TGUID>());
    if (type == QMetaType::fromType<TVariantArray>())
        return Variant(value.value<TVariantArray>());
    if (type == QMetaType::fromType<std::nullptr_t>())
        return Variant(Null);
    RaiseBadType();
}

TVarType VarType(const Variant &value) {
    return value.VarType();
}
bool VarIsNull(const Variant &value) {
    return value.IsNull();
}
bool VarIsEmpty(const Variant &value) {
    return value.IsEmpty();
}
// True for both kinds of "no value"; zero, False and empty text do not count as clear.
bool VarIsClear(const Variant &value) {
    return value.IsEmpty() || value.IsNull();
}
bool VarIsOrdinal(const Variant &value) {
    return IsIntegerType(value.VarType()) || value.VarType() == varBoolean;
}
bool VarIsFloat(const Variant &value) {
    return IsFloatType(value.VarType());
}
// Booleans and Currency count as numeric, dates do not, even though AsDouble accepts them.
bool VarIsNumeric(const Variant &value) {
    return VarIsOrdinal(value) || VarIsFloat(value);
}
bool VarIsStr(const Variant &value) {
    return IsStringType(value.VarType());
}
bool VarIsArray(const Variant &value) {
    return (value.VarType() & varArray) != 0;
}
bool VarIsType(const Variant &value, TVarType type) {
    return value.VarType() == type;
}

QString VarTypeAsText(TVarType type) {
    // The position in the table is the type code, so entries must keep their order. "$0F" fills
    // the place of code 15; without it every later name would shift by one.
    static const char *const names[] = {
        "Empty",    "Null",     "Smallint", "Integer",  "Single",  "Double",  "Currency", "Date",
        "OleStr",   "Dispatch", "Error",    "Boolean",  "Variant", "Unknown", "Decimal",  "$0F",
        "ShortInt", "Byte",     "Word",     "Cardinal", "Int64",   "UInt64"};
    // The array and by-reference flags are masked off for the lookup and put back as words below.
    // The array word goes in first, so a type with both flags reads "ByRef Array Byte". Codes
    // without a name are shown in hexadecimal, for example "$0020".
    const TVarType base = type & varTypeMask;
    QString text;
    if (base < std::size(names))
        text = QString::fromLatin1(names[base]);
    else if (base == varString)
        text = QStringLiteral("String");
    else if (base == varAny)
        text = QStringLiteral("Any");
    else if (base == varUString)
        text = QStringLiteral("UnicodeString");
    else
        text = QStringLiteral("$%1").arg(base, 4, 16, QLatin1Char('0')).toUpper();
    if (type & varArray)
        text.prepend(QStringLiteral("Array "));
    if (type & varByRef)
        text.prepend(QStringLiteral("ByRef "));
    return text;
}

QString VarToStr(const Variant &value) {
    return value.AsString();
}

// The default replaces Null only; an Empty value still gives empty text.
QString VarToStrDef(const Variant &value, const QString &defaultValue) {
    return value.IsNull() ? defaultValue : value.AsString();
}

TDateTime VarToDateTime(const Variant &value) {
    return value.AsDateTime();
}

// Returns a value tagged with the requested type or raises; unlike the text parsers it has no
// result for "failed". Empty and Null as targets ignore the value altogether, and array types are
// accepted only if the value already has that type.
Variant VarAsType(const Variant &value, TVarType type) {
    if (type == value.VarType() || type == varVariant)
        return value;
    // The range is checked on the rounded number, before the narrowing cast could cut off bits.
    // 127.5 rounds to 128 and so overflows ShortInt, while 126.5 rounds to 126 and fits.
    const auto ranged = [&](std::int64_t lo, std::int64_t hi) {
        const std::int64_t v = value.AsInt64();
        if (v < lo || v > hi)
            RaiseVariantOverflow();
        return v;
    };
    switch (type) {
    case varEmpty:
        return Variant();
    case varNull:
        return Variant(Null);
    case varShortInt:
        return Variant(std::int8_t(ranged(-128, 127)));
    case varSmallint:
        return Variant(std::int16_t(ranged(-32768, 32767)));
    case varInteger:
        return Variant(value.AsInteger());
    case varInt64:
        return Variant(value.AsInt64());
    case varByte:
        return Variant(std::uint8_t(ranged(0, 255)));
    case varWord:
        return Variant(std::uint16_t(ranged(0, 65535)));
    case varLongWord:
        return Variant(std::uint32_t(ranged(0, 4294967295LL)));
    case varUInt64:
        // Unsigned values keep their 64 bits and skip AsInt64, which would raise above the int64
        // maximum. Other sources go through it, so negative numbers are refused and the upper half
        // of the UInt64 range cannot be reached from a double or from text.
        if (IsUnsignedType(value.VarType()))
            return Variant(TVarType(varUInt64), std::int64_t(value.Data().toULongLong()), false);
        return Variant(std::uint64_t(ranged(0, std::numeric_limits<std::int64_t>::max())));
    case varSingle:
        return Variant(float(value.AsDouble()));
    case varDouble:
        return Variant(value.AsDouble());
    case varCurrency:
        return Variant(value.AsCurrency());
    case varDate:
        return Variant(value.AsDateTime());
    case varBoolean:
        return Variant(value.AsBoolean());
    case varOleStr:
    case varString:
    case varUString:
        // Sets the tag explicitly, as the QString constructor would label the result UnicodeString
        // whichever string type was requested.
        return Variant(type, QVariant(value.AsString()));
    default:
        RaiseBadType();
    }
}

namespace {

template <class T> TVariantRelationship Relate(const T &a, const T &b) {
    if (a == b)
        return TVariantRelationship::vrEqual;
    if (a < b)
        return TVariantRelationship::vrLessThan;
    if (b < a)
        return TVariantRelationship::vrGreaterThan;
    // Reached when no order exists, as with a NaN on either side, for which all three tests are
    // false.
    return TVariantRelationship::vrNotEqual;
}

bool IsNumberLike(TVarType t) {
    return IsIntegerType(t) || IsFloatType(t) || t == varDate || t == varBoolean;
}

} // namespace

// The order of the tests decides which form the two values are compared in: Null first, then
// arrays, text, booleans, dates, integers, Currency and last double. Conversions may raise, for
// instance for a number against the text "abc"; the operators below catch EVariantError, direct
// callers have to expect it.
TVariantRelationship VarCompareValue(const Variant &a, const Variant &b) {
    const TVarType ta = a.VarType();
    const TVarType tb = b.VarType();
    // Null equals Null and sorts below everything else. It has to be settled here, because the
    // conversions further down raise on Null.
    if (ta == varNull || tb == varNull) {
        if (ta == tb)
            return TVariantRelationship::vrEqual;
        return ta == varNull ? TVariantRelationship::vrLessThan
                             : TVariantRelationship::vrGreaterThan;
    }
    if (ta == varEmpty && tb == varEmpty)
        return TVariantRelationship::vrEqual;
    // Arrays are equal or not equal and have no order. The tags must match, so a byte array
    // differs from a variant list with the same numbers. List elements are compared by the same
    // rules, which makes the list [1] equal to ["1"].
    if ((ta & varArray) || (tb & varArray)) {
        if (ta != tb)
            return TVariantRelationship::vrNotEqual;
        if (ta == (varArray | varByte))
            return a.Data().toByteArray() == b.Data().toByteArray()
                       ? TVariantRelationship::vrEqual
                       : TVariantRelationship::vrNotEqual;
        const TVariantArray x = a.AsArray();
        const TVariantArray y = b.AsArray();
        if (x.size() != y.size())
            return TVariantRelationship::vrNotEqual;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (VarCompareValue(x.at(i), y.at(i)) != TVariantRelationship::vrEqual)
                return TVariantRelationship::vrNotEqual;
        return TVariantRelationship::vrEqual;
    }
    const bool sa = IsStringType(ta) || ta == varEmpty;
    const bool sb = IsStringType(tb) || tb == varEmpty;
    // Texts compare as texts (Empty being ""), unless the other side is a number.
    if (sa && sb)
        return Relate(a.AsString().compare(b.AsString()), 0);
    // Both sides are reduced to 0 or 1, so True is greater than False although it converts to -1,
    // and any nonzero number equals True.
    if (ta == varBoolean || tb == varBoolean)
        return Relate(int(a.AsBoolean()), int(b.AsBoolean()));
    // The other side is read as a date, so text must parse as one and a plain number is used as
    // the date value.
    if (ta == varDate || tb == varDate)
        return Relate(a.AsDateTime().Value(), b.AsDateTime().Value());
    if (IsIntegerType(ta) && IsIntegerType(tb)) {
        if (IsUnsignedType(ta) && IsUnsignedType(tb))
            return Relate(a.Data().toULongLong(), b.Data().toULongLong());
        // Finds unsigned values that AsInt64 would refuse. Two unsigned values were compared
        // above, so the partner here is signed and therefore smaller: the largest UInt64 is
        // greater than -1 without any conversion.
        const auto big = [](const Variant &v) {
            return IsUnsignedType(v.VarType()) &&
                   v.Data().toULongLong() > quint64(std::numeric_limits<std::int64_t>::max());
        };
        if (big(a))
            return TVariantRelationship::vrGreaterThan;
        if (big(b))
            return TVariantRelationship::vrLessThan;
        return Relate(a.AsInt64(), b.AsInt64());
    }
    // Currency against an integer, text, Empty or another Currency is compared as Currency, which
    // avoids the rounding of binary fractions. A Single or Double on either side rules this out
    // and leads to the comparison as doubles.
    const bool exact = [&] {
        const auto fits = [](TVarType t) {
            return t == varCurrency || IsIntegerType(t) || IsStringType(t) || t == varEmpty;
        };
        return (ta == varCurrency || tb == varCurrency) && fits(ta) && fits(tb);
    }();
    if (exact) {
        try {
            return Relate(a.AsCurrency(), b.AsCurrency());
        } catch (const EVariantOverflowError &) {
            // An integer beyond Currency's range compares as a double below.
        }
    }
    // Takes the remaining pairs with a number in them, such as 5 and "5.0", which are equal. Empty
    // counts as 0 here.
    if (IsNumberLike(ta) || IsNumberLike(tb))
        return Relate(a.AsDouble(), b.AsDouble());
    return TVariantRelationship::vrNotEqual;
}

// Values that cannot be converted to a common form are simply unequal, so the operator can be used
// on mixed types without a try block.
bool operator==(const Variant &a, const Variant &b) {
    try {
        return VarCompareValue(a, b) == TVariantRelationship::vrEqual;
    } catch (const EVariantError &) {
        return false;
    }
}

// Both a result of "not equal" and a failed conversion become unordered, for which <, <=, > and >=
// are all false. Code that sorts with this operator therefore needs values that have an order
// among themselves.
std::partial_ordering operator<=>(const Variant &a, const Variant &b) {
    try {
        switch (VarCompareValue(a, b)) {
        case TVariantRelationship::vrEqual:
            return std::partial_ordering::equivalent;
        case TVariantRelationship::vrLessThan:
            return std::partial_ordering::less;
        case TVariantRelationship::vrGreaterThan:
            return std::partial_ordering::greater;
        case TVariantRelationship::vrNotEqual:
            break;
        }
    } catch (const EVariantError &) {
    }
    return std::partial_ordering::unordered;
}

Variant VarArrayOf(const TVariantArray &values) {
    return Variant(values);
}

// Arrays have a single dimension here, so the bound functions below accept 1 as the only dimension
// number.
int VarArrayDimCount(const Variant &value) {
    return VarIsArray(value) ? 1 : 0;
}

int VarArrayLowBound(const Variant &value, int dim) {
    if (!VarIsArray(value))
        RaiseNotArray();
    if (dim != 1)
        RaiseBadIndex();
    return 0;
}

// An empty array gives -1, so a loop from the low to the high bound runs zero times.
int VarArrayHighBound(const Variant &value, int dim) {
    if (!VarIsArray(value))
        RaiseNotArray();
    if (dim != 1)
        RaiseBadIndex();
    return value.ArrayCount() - 1;
}

QString VarFloatToStr(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Also catches negative zero, which the format below would write as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // %.15g picks fixed or scientific exactly where the class library's general format does;
    // only the exponent is written differently there ("1E20", "1.5E-7").
    char buffer[64];
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is written as
    // "0.3". The longest result of this format is far below 64 characters.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    // The exponent passes through an integer to drop the plus sign and leading zeros: "1e+20"
    // becomes "1E20" and "1.5e-07" becomes "1.5E-7".
    const QString mantissa = text.left(e);
    const int exponent = text.mid(e + 1).toInt();
    return mantissa + QLatin1Char('E') + QString::number(exponent);
}

// Writes the month/day/year form that TryTextToDateTime reads; the year is padded to four digits
// because that pattern requires them. Milliseconds are not written, so they are lost on the way
// through text.
QString VarDateTimeToStr(TDateTime value) {
    int year, month, day, hour, min, sec, msec;
    DecodeDateTime(value, year, month, day, hour, min, sec, msec);
    QString text =
        QStringLiteral("%1/%2/%3").arg(month).arg(day).arg(year, 4, 10, QLatin1Char('0'));
    // A value at exactly midnight is written as a date alone. Milliseconds count in this test
    // although they are not shown, so half a second past midnight adds "12:00:00 AM". Hours 0 and
    // 12 are both written as 12, and hour 13 as 1 PM.
    if (hour || min || sec || msec)
        text += QStringLiteral(" %1:%2:%3 %4")
                    .arg(hour % 12 == 0 ? 12 : hour % 12)
                    .arg(min, 2, 10, QLatin1Char('0'))
                    .arg(sec, 2, 10, QLatin1Char('0'))
                    .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    return text;
}
