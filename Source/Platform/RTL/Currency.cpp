/*
 * Does the arithmetic, parsing and printing of an amount held as one 64-bit count of
 * ten-thousandths. Text and doubles both go through Parse, which builds the count from decimal
 * digits, so no binary fraction enters the value. Multiplication, division and rounding share
 * DivRound and its 128-bit intermediates. Results are range-checked before they are stored, so an
 * operator that raises leaves the amount as it was.
 */
#include "RTL/Currency.h"

#include "RTL/SysUtils.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void RaiseCurrencyOverflow() {
    throw EOverflow(QStringLiteral("Currency overflow"));
}

QString InvalidText(const QString &text) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

// a / b rounded half away from zero, in 128 bits so no intermediate overflows.
std::int64_t DivRound(__int128 a, __int128 b) {
    // With the divisor made positive, the sign of a alone gives the direction of rounding.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    // Division truncates and the remainder takes the sign of a: -15 / 10 gives q = -1 and r = -5,
    // twice 5 reaches 10, and q moves on to -2. The sign is read from a because q may be 0.
    __int128 q = a / b;
    const __int128 r = a % b;
    if (2 * (r < 0 ? -r : r) >= b)
        q += a < 0 ? -1 : 1;
    if (q > std::numeric_limits<std::int64_t>::max() ||
        q < std::numeric_limits<std::int64_t>::min())
        RaiseCurrencyOverflow();
    return std::int64_t(q);
}

constexpr std::int64_t Pow10[] = {1, 10, 100, 1000, 10000};

enum class ParseResult { Ok, Invalid, Overflow };

// Digits with an optional sign, decimal separator and exponent; white space around is allowed.
ParseResult Parse(const QString &text, QChar separator, std::int64_t &out) {
    const QString s = text.trimmed();
    int i = 0;
    const int n = int(s.size());
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        negative = s[i++] == QLatin1Char('-');

    // The decimal digits, without leading zeros, and where the separator stood among them.
    QByteArray digits;
    int pointPos = -1;
    bool sawDigit = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            sawDigit = true;
            // Zeros are dropped only ahead of the separator; later ones hold a place, so "0.05"
            // leaves digits "05" with pointPos 0.
            if (digits.isEmpty() && c == QLatin1Char('0') && pointPos < 0)
                continue;
            digits.append(char(c.unicode()));
        } else if (c == separator && pointPos < 0) {
            pointPos = int(digits.size());
        } else {
            break;
        }
    }
    if (!sawDigit)
        return ParseResult::Invalid;
    if (pointPos < 0)
        pointPos = int(digits.size());

    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
            expNegative = s[i++] == QLatin1Char('-');
        if (i >= n)
            return ParseResult::Invalid;
        int exponent = 0;
        for (; i < n && s[i].isDigit() && s[i].unicode() < 128; ++i) {
            exponent = exponent * 10 + (s[i].unicode() - '0');
            // Stops before the int can overflow: 1e-10001 reads as 0, 1e10001 as Overflow.
            if (exponent > 10000)
                return expNegative ? (out = 0, ParseResult::Ok) : ParseResult::Overflow;
        }
        pointPos += expNegative ? -exponent : exponent;
    }
    if (i != n)
        return ParseResult::Invalid;

    // Scale to ten-thousandths: the digits up to four places after the point count, the next
    // one decides the rounding.
    __int128 value = 0;
    // For "12.34567" pointPos is 2, so six digits make 123456 and the next one, 7, rounds it to
    // 123457.
    const int keep = pointPos + 4;
    for (int k = 0; k < keep; ++k) {
        const int d = k < digits.size() && k >= 0 ? digits[k] - '0' : 0;
        value = value * 10 + d;
        // Checking at each digit keeps the 128-bit value from overflowing. The extra 1 admits the
        // magnitude of the most negative count, whose sign is applied later.
        if (value > __int128(std::numeric_limits<std::int64_t>::max()) + 1)
            return ParseResult::Overflow;
    }
    // When keep is 0 the loop adds nothing, yet the first digit can still round up: 5e-5 becomes
    // one ten-thousandth.
    if (keep >= 0 && keep < digits.size() && digits[keep] >= '5')
        ++value;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int64_t>::max() ||
        value < std::numeric_limits<std::int64_t>::min())
        return ParseResult::Overflow;
    out = std::int64_t(value);
    return ParseResult::Ok;
}

} // namespace

Currency Currency::FromInt64(std::int64_t whole) {
    std::int64_t raw;
    if (__builtin_mul_overflow(whole, Scale, &raw))
        RaiseCurrencyOverflow();
    return FromRaw(raw);
}

Currency Currency::FromDouble(double value) {
    if (!std::isfinite(value))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    char buffer[64];
    // The text may carry an exponent, as "1e+20" does, which Parse accepts. A finite double yields
    // well-formed text, so a result other than Ok means out of range.
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::int64_t raw = 0;
    if (Parse(QString::fromLatin1(buffer, int(res.ptr - buffer)), QLatin1Char('.'), raw) !=
        ParseResult::Ok)
        RaiseCurrencyOverflow();
    return FromRaw(raw);
}

Currency Currency::FromString(const QString &text, QChar decimalSeparator) {
    std::int64_t raw = 0;
    switch (Parse(text, decimalSeparator, raw)) {
    case ParseResult::Ok:
        return FromRaw(raw);
    case ParseResult::Overflow:
        RaiseCurrencyOverflow();
    case ParseResult::Invalid:
        break;
    }
    throw EConvertError(InvalidText(text));
}

bool Currency::TryFromString(const QString &text, Currency &result, QChar decimalSeparator) {
    std::int64_t raw = 0;
    // On failure result keeps its former value.
    if (Parse(text, decimalSeparator, raw) != ParseResult::Ok)
        return false;
    result = FromRaw(raw);
    return true;
}

QString Currency::ToString(QChar decimalSeparator) const {
    // Four places guarantee a separator, where the loop stops: "100.0000" shrinks to "100." and
    // then "100", keeping the zeros of the whole part.
    QString s = ToString(4, decimalSeparator);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(decimalSeparator))
        s.chop(1);
    return s;
}

QString Currency::ToString(int decimals, QChar decimalSeparator) const {
    if (decimals < 0 || decimals > 4)
        throw EArgumentOutOfRangeException(QStringLiteral("Currency decimals must be 0 to 4"));
    // The sign is taken after rounding, so -0.004 at two places prints "0.00" without a minus.
    const std::int64_t raw = Rounded(decimals).FValue;
    // Through unsigned so the most negative value needs no special case.
    const bool negative = raw < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
    QString s = QString::number(magnitude / Scale);
    if (decimals > 0) {
        // Padding to four digits keeps the leading zeros: a remainder of 500 becomes "0500", and
        // two places give "05".
        const QString fraction =
            QStringLiteral("%1").arg(magnitude % Scale, 4, 10, QLatin1Char('0'));
        s += decimalSeparator + fraction.left(decimals);
    }
    return negative ? QLatin1Char('-') + s : s;
}

Currency Currency::Rounded(int decimals) const {
    if (decimals < 0 || decimals > 4)
        throw EArgumentOutOfRangeException(QStringLiteral("Currency decimals must be 0 to 4"));
    const std::int64_t unit = Pow10[4 - decimals];
    std::int64_t raw;
    // Two places use a unit of 100: 123456 becomes 1235 units, then 123500. Near the ends of the
    // range, multiplying back can overflow.
    if (__builtin_mul_overflow(DivRound(FValue, unit), unit, &raw))
        RaiseCurrencyOverflow();
    return FromRaw(raw);
}

Currency Currency::operator-() const {
    // The most negative count has no positive counterpart in 64 bits.
    if (FValue == std::numeric_limits<std::int64_t>::min())
        RaiseCurrencyOverflow();
    return FromRaw(-FValue);
}

Currency &Currency::operator+=(Currency other) {
    std::int64_t result;
    if (__builtin_add_overflow(FValue, other.FValue, &result))
        RaiseCurrencyOverflow();
    FValue = result;
    return *this;
}

Currency &Currency::operator-=(Currency other) {
    std::int64_t result;
    if (__builtin_sub_overflow(FValue, other.FValue, &result))
        RaiseCurrencyOverflow();
    FValue = result;
    return *this;
}

Currency &Currency::operator*=(Currency other) {
    // The product carries the scale twice, so one is divided out: 1.5 * 2.25 is 15000 * 22500 /
    // 10000 = 33750, or 3.375.
    FValue = DivRound(__int128(FValue) * other.FValue, Scale);
    return *this;
}

Currency &Currency::operator/=(Currency other) {
    if (other.FValue == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    // Scaling the dividend first keeps four decimals in the quotient: 10 / 3 is 100000 * 10000 /
    // 30000 = 33333, or 3.3333.
    FValue = DivRound(__int128(FValue) * Scale, other.FValue);
    return *this;
}
