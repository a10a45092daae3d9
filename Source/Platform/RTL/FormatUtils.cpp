/*
 * Turns numbers, money, dates and times into text and back under the separators, names and layouts
 * of a TFormatSettings. Doubles and money become a TDecimal, a string of decimal digits with an
 * exponent, and one set of routines rounds and lays it out, either in a named layout or by a
 * format with placeholders. Dates are decoded once into fields, which TDateFormatter writes out
 * token by token. Reading dates and times uses a TScanner that moves forward through the text,
 * while numbers have their own parsers. The Try functions report failure by their result, the
 * StrTo functions raise EConvertError, and the Def functions return a default.
 */
#include "RTL/FormatUtils.h"

#include "RTL/SysUtils.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// True when `word` (ASCII, any case) stands at `pos` in `text`.
bool MatchesAt(const QString &text, int pos, QLatin1String word) {
    // The length test comes first, so a word that would run past the end is refused before the
    // text is sliced.
    return pos + int(word.size()) <= int(text.size()) &&
           QStringView(text).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Pads on the left with zeros and does not shorten: 5 at two digits is "05", 123 at two digits
// stays "123".
QString Padded(qint64 number, int digits) {
    return QString::number(number).rightJustified(digits, QLatin1Char('0'));
}

// -- decimal digits

// A number as the number formats read it: 0.Digits x 10^Exponent, the digits without leading
// or trailing zeros, and none at all for zero. Doubles and money both become one of these, so
// the one formatting engine rounds them alike and money never passes through a double.
struct TDecimal {
    // Normalize clears this for zero, so a value that rounds to nothing loses its minus.
    bool Negative = false;
    // 1234.5 is held as "12345" with Exponent 4, and 0.05 as "5" with Exponent -1.
    std::string Digits;
    int Exponent = 0;

    bool IsZero() const { return Digits.empty(); }
};

void Normalize(TDecimal &d) {
    // Removing a leading zero moves the point, so Exponent falls with it; trailing zeros cost
    // nothing. "00120" with Exponent 3 becomes "12" with Exponent 1, still 1.2.
    const std::size_t lead = d.Digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d = TDecimal{};
        return;
    }
    d.Digits.erase(0, lead);
    d.Exponent -= int(lead);
    d.Digits.resize(d.Digits.find_last_not_of('0') + 1);
}

// The value must be finite, since "inf" or "nan" would be read as digits; the public callers
// filter those out first.
TDecimal DecimalOf(double value) {
    // The shortest text that reads back as the same double: "-1.2345e+04".
    char buffer[64];
    const auto res =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char *p = buffer;
    const char *const end = res.ptr;
    TDecimal d;
    if (*p == '-') {
        d.Negative = true;
        ++p;
    }
    int intDigits = 0;
    bool point = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        d.Digits += *p;
        if (!point)
            ++intDigits;
    }
    int exponent = 0;
    if (p < end) {
        ++p;
        // from_chars does not accept a leading plus, so it is stepped over.
        if (p < end && *p == '+')
            ++p;
        std::from_chars(p, end, exponent);
    }
    // Scientific text puts one digit before the point, while TDecimal puts none there:
    // "1.2345e+04" has exponent 4 and one whole digit, giving 5.
    d.Exponent = exponent + intDigits;
    Normalize(d);
    return d;
}

TDecimal DecimalOf(Currency value) {
    const std::int64_t raw = value.Raw();
    TDecimal d;
    d.Negative = raw < 0;
    // Through unsigned so the most negative amount needs no special case.
    const std::uint64_t magnitude = d.Negative ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
    d.Digits = std::to_string(magnitude);
    // The last four digits are decimals. A count of 125000 gives Exponent 2, or 12.5, and a count
    // of 5 gives -3, or 0.0005.
    d.Exponent = int(d.Digits.size()) - 4;
    Normalize(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundAt(TDecimal &d, int keep) {
    // With no digit beyond the cut there is nothing to round. Zero, which has no digits, also
    // leaves here for a keep of 0 or more.
    if (keep >= int(d.Digits.size()))
        return;
    // The cut lies more than one place above the first digit, so the value is under a tenth of the
    // last kept place and becomes zero.
    if (keep < 0) {
        d = TDecimal{};
        return;
    }
    // A keep of 0 is valid: 0.6 rounded to a whole number keeps no digits, but its 6 carries into
    // a new leading 1.
    const bool up = d.Digits[keep] >= '5';
    d.Digits.resize(keep);
    if (up) {
        int i = keep - 1;
        // The carry turns trailing nines to zeros. 9.96 kept to two digits goes from "99" to "00",
        // gains a 1 in front and one in Exponent, and becomes 10.
        while (i >= 0 && d.Digits[i] == '9')
            d.Digits[i--] = '0';
        if (i < 0) {
            d.Digits.insert(0, 1, '1');
            ++d.Exponent;
        } else {
            ++d.Digits[i];
        }
    }
    // Restores the form without trailing zeros after a carry, and turns an emptied digit string
    // into a true zero.
    Normalize(d);
}

void RoundToDecimals(TDecimal &d, int decimals) {
    // Exponent counts the digits before the point, so adding the decimals gives the digits to
    // keep: 12.345 to two places keeps 2 + 2.
    if (!d.IsZero())
        RoundAt(d, d.Exponent + decimals);
}

// Gives an empty string for a value below 1; callers decide whether to show a "0". Places past the
// stored digits are filled, so "12" with Exponent 4 gives "1200".
QString IntegerDigits(const TDecimal &d) {
    QString s;
    for (int i = 0; i < d.Exponent; ++i)
        s += QLatin1Char(i < int(d.Digits.size()) ? d.Digits[i] : '0');
    return s;
}

// Counts the zeros after the point as well: 0.05 is "5" with Exponent -1, giving 1 + 1 = 2.
int FractionLength(const TDecimal &d) {
    return std::max(0, int(d.Digits.size()) - d.Exponent);
}

// Index 0 is the tenths. Positions outside the stored digits read as '0', which supplies both the
// zeros right after the point and the padding at the end.
QChar FractionDigit(const TDecimal &d, int index) {
    const int pos = d.Exponent + index;
    return QLatin1Char(pos >= 0 && pos < int(d.Digits.size()) ? d.Digits[pos] : '0');
}

QString Grouped(const QString &digits, QChar separator) {
    QString s;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        s += digits[i];
        // A separator follows a digit when a multiple of three digits remains to its right, so
        // "1234567" is cut after 1 and after 4.
        const int fromRight = n - 1 - i;
        if (fromRight > 0 && fromRight % 3 == 0)
            s += separator;
    }
    return s;
}

// -- the general, exponent, fixed and currency layouts

QString GeneralText(TDecimal d, int precision, int expDigits, const TFormatSettings &fs) {
    // d is a copy, so rounding it does not reach the caller's value.
    RoundAt(d, precision);
    if (d.IsZero())
        return QStringLiteral("0");
    QString s = d.Negative ? QStringLiteral("-") : QString();
    // Plain notation is kept down to 0.0001, whose Exponent is -3; 0.00001 has -4 and becomes
    // "1E-5". At the top, a number with more whole digits than precision would show digits it does
    // not have.
    if (d.Exponent > precision || d.Exponent < -3) {
        s += QLatin1Char(d.Digits[0]);
        if (d.Digits.size() > 1)
            s += fs.DecimalSeparator + QString::fromLatin1(d.Digits.substr(1));
        // The text has one digit before the point where TDecimal has none, hence the 1 less.
        const int exponent = d.Exponent - 1;
        s += QLatin1Char('E');
        // A positive exponent gets no plus here, unlike in ExponentText: 1E20 against 1E+20.
        if (exponent < 0)
            s += QLatin1Char('-');
        s += Padded(std::abs(exponent), expDigits);
        return s;
    }
    const QString whole = IntegerDigits(d);
    s += whole.isEmpty() ? QStringLiteral("0") : whole;
    const int fraction = FractionLength(d);
    if (fraction > 0) {
        s += fs.DecimalSeparator;
        for (int i = 0; i < fraction; ++i)
            s += FractionDigit(d, i);
    }
    return s;
}

QString ExponentText(TDecimal d, int precision, int expDigits, const TFormatSettings &fs) {
    RoundAt(d, precision);
    QString s = d.Negative ? QStringLiteral("-") : QString();
    // Fills up to precision digits. Zero has no digits of its own, so this also supplies the one
    // read next; precision must be at least 1, which DecimalToStrF ensures.
    const std::string digits =
        d.Digits + std::string(std::max(0, precision - int(d.Digits.size())), '0');
    s += QLatin1Char(digits[0]);
    if (precision > 1)
        s += fs.DecimalSeparator + QString::fromLatin1(digits.substr(1, precision - 1));
    // Zero has no meaningful Exponent, and subtracting 1 from it would print E-1.
    const int exponent = d.IsZero() ? 0 : d.Exponent - 1;
    s += QLatin1Char('E');
    s += QLatin1Char(exponent < 0 ? '-' : '+');
    s += Padded(std::abs(exponent), expDigits);
    return s;
}

// The digits of a fixed layout without sign: "1234.50", or "1,234.50" with grouping.
QString FixedDigits(const TDecimal &d, int digits, bool grouped, const TFormatSettings &fs) {
    QString whole = IntegerDigits(d);
    // A value below 1 has no whole digits and shows a single 0 before the separator.
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString s = grouped ? Grouped(whole, fs.ThousandSeparator) : whole;
    if (digits > 0) {
        s += fs.DecimalSeparator;
        for (int i = 0; i < digits; ++i)
            s += FractionDigit(d, i);
    }
    return s;
}

// Expects number without a sign, since the layout chooses where the minus or the parentheses go.
// With "$" and "1.00", negative layout 5 gives "-1.00$" and 8 gives "-1.00 $". A setting outside
// the listed cases falls to the default layout.
QString CurrencyLayout(const QString &number, bool negative, const TFormatSettings &fs) {
    const QString &c = fs.CurrencyString;
    const QString sp = QStringLiteral(" ");
    if (!negative) {
        switch (fs.CurrencyFormat) {
        case 1:
            return number + c;
        case 2:
            return c + sp + number;
        case 3:
            return number + sp + c;
        default:
            return c + number;
        }
    }
    const QString m = QStringLiteral("-");
    switch (fs.NegCurrFormat) {
    case 1:
        return m + c + number;
    case 2:
        return c + m + number;
    case 3:
        return c + number + m;
    case 4:
        return QLatin1Char('(') + number + c + QLatin1Char(')');
    case 5:
        return m + number + c;
    case 6:
        return number + m + c;
    case 7:
        return number + c + m;
    case 8:
        return m + number + sp + c;
    case 9:
        return m + c + sp + number;
    case 10:
        return number + sp + c + m;
    case 11:
        return c + sp + number + m;
    case 12:
        return c + sp + m + number;
    case 13:
        return number + m + sp + c;
    case 14:
        return QLatin1Char('(') + c + sp + number + QLatin1Char(')');
    case 15:
        return QLatin1Char('(') + number + sp + c + QLatin1Char(')');
    default:
        return QLatin1Char('(') + c + number + QLatin1Char(')');
    }
}

QString DecimalToStrF(TDecimal d, TFloatFormat format, int precision, int digits,
                      const TFormatSettings &fs) {
    // At least one digit must remain, as both GeneralText and ExponentText read the first digit.
    precision = std::clamp(precision, 1, 19);
    digits = std::clamp(digits, 0, 18);
    switch (format) {
    case TFloatFormat::ffGeneral:
        // In the general and exponent layouts digits means the least number of exponent digits, up
        // to 4, not decimals.
        return GeneralText(d, precision, std::min(digits, 4), fs);
    case TFloatFormat::ffExponent:
        return ExponentText(d, precision, std::min(digits, 4), fs);
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency:
        break;
    }
    // A number with more whole digits than precision cannot be shown in full, so it leaves the
    // fixed layouts, currency included, for the general one.
    if (d.Exponent > precision)
        return GeneralText(d, precision, 0, fs);
    // Both limits apply: 1234.5678 with precision 6 and four decimals keeps min(6, 8) digits,
    // becomes 1234.57 and prints as 1234.5700.
    if (!d.IsZero())
        RoundAt(d, std::min(precision, d.Exponent + digits));
    // Tested after the rounding, so -0.001 at two decimals prints 0.00 without a sign.
    const bool negative = d.Negative && !d.IsZero();
    const QString number = FixedDigits(d, digits, format != TFloatFormat::ffFixed, fs);
    if (format == TFloatFormat::ffCurrency)
        return CurrencyLayout(number, negative, fs);
    return negative ? QLatin1Char('-') + number : number;
}

// -- the number format language

// One section of a number format and what its placeholders ask for.
struct TNumberSection {
    // Kept as written, because RenderSection walks the same text again to put digits and literals
    // in place.
    QString Text;
    int IntPlaceholders = 0; // '0' and '#' before the decimal point
    int MinIntDigits = 0;    // from the leftmost '0' before the point
    int MaxDecimals = 0;     // placeholders after the point
    int MinDecimals = 0;     // up to the rightmost '0' after the point
    // Set by a comma outside quotes, wherever it stands ahead of an exponent.
    bool Thousands = false;
    bool Scientific = false;
    // The zeros after E+ or E-, four at most, as the least width of the exponent.
    int ExpDigits = 0;
};

// The index of the closing quote of the quoted text opened at `pos`, or the text's end.
int ClosingQuote(const QString &text, int pos) {
    // An unclosed quote reaches to the end; callers that set their index to this result then leave
    // their loops.
    const int close = int(text.indexOf(text[pos], pos + 1));
    return close < 0 ? int(text.size()) : close;
}

// The letter must be followed by a sign; a lone E in a format is literal text.
bool IsExponentAt(const QString &text, int pos) {
    return (text[pos] == QLatin1Char('E') || text[pos] == QLatin1Char('e')) &&
           pos + 1 < text.size() &&
           (text[pos + 1] == QLatin1Char('+') || text[pos + 1] == QLatin1Char('-'));
}

QStringList SplitSections(const QString &format) {
    QStringList sections;
    int start = 0;
    for (int i = 0; i < format.size(); ++i) {
        if (IsQuote(format[i])) {
            // Jumps over quoted text so that a semicolon inside it does not split the format.
            i = ClosingQuote(format, i);
        } else if (format[i] == QLatin1Char(';')) {
            sections << format.mid(start, i - start);
            start = i + 1;
            // At the third semicolon three sections are complete, and what follows is dropped.
            if (sections.size() == 3)
                return sections;
        }
    }
    sections << format.mid(start);
    return sections;
}

TNumberSection AnalyzeSection(const QString &text) {
    TNumberSection s;
    s.Text = text;
    bool point = false;
    int firstZero = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsQuote(c)) {
            i = ClosingQuote(text, i);
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!point) {
                // Remembers how many placeholders stood before the leftmost 0. "#,##0.00#" has
                // four whole placeholders and firstZero 3, so MinIntDigits is 1; it has three
                // decimals, of which two are required.
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = s.IntPlaceholders;
                ++s.IntPlaceholders;
            } else {
                ++s.MaxDecimals;
                if (c == QLatin1Char('0'))
                    s.MinDecimals = s.MaxDecimals;
            }
        } else if (c == QLatin1Char('.')) {
            point = true;
        } else if (c == QLatin1Char(',')) {
            s.Thousands = true;
        } else if (IsExponentAt(text, i)) {
            s.Scientific = true;
            // Stops at four zeros; RenderSection skips the same ExpDigits, so further zeros come
            // out as literal text.
            for (int j = i + 2; j < text.size() && text[j] == QLatin1Char('0') && s.ExpDigits < 4;
                 ++j)
                ++s.ExpDigits;
            // After the exponent the rest is literal, so its characters must not count as
            // placeholders.
            break;
        }
    }
    s.MinIntDigits = firstZero < 0 ? 0 : s.IntPlaceholders - firstZero;
    return s;
}

// The magnitude rounded as the section shows it, and the exponent of a scientific section.
struct TPrepared {
    TDecimal Value;
    int Exponent = 0;
};

TPrepared Prepare(const TNumberSection &s, TDecimal d) {
    // Only the magnitude is prepared; FormatDecimal places the sign.
    d.Negative = false;
    if (!s.Scientific) {
        RoundToDecimals(d, s.MaxDecimals);
        return {d, 0};
    }
    // Zero shows exponent 0, without one derived from the number of placeholders.
    if (d.IsZero())
        return {d, 0};
    // The point is moved so that the whole placeholders are filled. With "0.00E+00", 12345 has
    // Exponent 5, so exponent is 4 and the digits round to 1.23.
    int exponent = d.Exponent - s.IntPlaceholders;
    d.Exponent = s.IntPlaceholders;
    RoundAt(d, s.IntPlaceholders + s.MaxDecimals);
    // The carry added a whole digit; moving the point back keeps the count of whole placeholders,
    // so 9.999 under "0.00E+00" gives 1.00E+01.
    if (d.Exponent > s.IntPlaceholders) { // 9.99 rounded up to 10.0
        --d.Exponent;
        ++exponent;
    }
    return {d, exponent};
}

QString RenderSection(const TNumberSection &s, const TPrepared &p, const TFormatSettings &fs) {
    const QString &t = s.Text;
    QString whole = IntegerDigits(p.Value);
    // Pads up to the leftmost 0 of the format, so 5 under "000" becomes "005"; under "###" it
    // stays "5".
    if (whole.size() < s.MinIntDigits)
        whole = whole.rightJustified(s.MinIntDigits, QLatin1Char('0'));
    const int wholeLength = int(whole.size());
    // Optional places appear as far as the rounded value has digits: 1.25 under "0.0##" shows two,
    // and 1 shows one. AnalyzeSection keeps MinDecimals at or below MaxDecimals, as clamp
    // requires.
    const int fraction = std::clamp(FractionLength(p.Value), s.MinDecimals, s.MaxDecimals);

    QString out;
    auto emitWhole = [&](int index) {
        out += whole[index];
        // Grouping counts from the right of the whole number, not by placeholders, so the place of
        // the comma in the format has no effect.
        const int fromRight = wholeLength - 1 - index;
        if (s.Thousands && fromRight > 0 && fromRight % 3 == 0)
            out += fs.ThousandSeparator;
    };
    bool point = false;
    bool afterExponent = false;
    int intIndex = 0;
    int fracIndex = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (IsQuote(c)) {
            const int close = ClosingQuote(t, i);
            out += t.mid(i + 1, close - i - 1);
            i = close;
        } else if (afterExponent) {
            out += c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!point) {
                // Digits beyond the placeholders all come out at the first one.
                if (intIndex == 0)
                    for (int k = 0; k < wholeLength - s.IntPlaceholders; ++k)
                        emitWhole(k);
                const int fromRight = s.IntPlaceholders - 1 - intIndex;
                // A placeholder to the left of the number's first digit prints nothing; required
                // zeros are already part of whole.
                if (fromRight < wholeLength)
                    emitWhole(wholeLength - 1 - fromRight);
                ++intIndex;
            } else {
                if (fracIndex < fraction)
                    out += FractionDigit(p.Value, fracIndex);
                ++fracIndex;
            }
        } else if (c == QLatin1Char('.')) {
            if (!point) {
                point = true;
                // Without a whole placeholder there was no place to print these digits, so they go
                // just before the point: 12.5 under ".00" gives 12.50.
                if (s.IntPlaceholders == 0)
                    for (int k = 0; k < wholeLength; ++k)
                        emitWhole(k);
                // The separator is left out when no decimals follow, so 5 under "0.##" is "5" and
                // not "5.".
                if (fraction > 0)
                    out += fs.DecimalSeparator;
            }
        } else if (c == QLatin1Char(',')) {
            // Only asks for grouping.
        } else if (s.Scientific && IsExponentAt(t, i)) {
            out += c;
            // E- shows a sign only for negative exponents, E+ for both: 1000 is 1E3 under "0E-0"
            // and 1E+3 under "0E+0".
            if (p.Exponent < 0)
                out += QLatin1Char('-');
            else if (t[i + 1] == QLatin1Char('+'))
                out += QLatin1Char('+');
            out += Padded(std::abs(p.Exponent), s.ExpDigits);
            // Steps over the sign and the zeros already used; the loop's own increment steps over
            // the letter.
            i += 1 + s.ExpDigits;
            afterExponent = true;
        } else {
            out += c;
        }
    }
    return out;
}

template <typename General>
QString FormatDecimal(const QString &format, const TDecimal &value, const TFormatSettings &fs,
                      General general) {
    // The sections are for positive, negative and zero values in that order. The caller's
    // general() is the fallback, so doubles and money each keep their own plain text.
    const QStringList sections = SplitSections(format);
    if (sections.isEmpty() || sections[0].isEmpty())
        return general();
    const TNumberSection positive = AnalyzeSection(sections[0]);
    // An empty or absent second section leaves negative values to the first one, with a minus
    // added at the end. -5 gives "(5.00)" under "0.00;(0.00)" but "-5.00" under "0.00".
    const bool ownNegative = value.Negative && sections.size() > 1 && !sections[1].isEmpty();
    const TNumberSection section = ownNegative ? AnalyzeSection(sections[1]) : positive;
    // Beyond 18 whole digits the placeholders give way to the general text, unless the section is
    // scientific.
    if (!section.Scientific && value.Exponent > 18)
        return general();
    const TPrepared prepared = Prepare(section, value);
    // Checked after rounding by the value's own section: -0.001 under "0.00;(0.00);'none'" rounds
    // to nothing and prints none.
    if (prepared.Value.IsZero()) {
        // What rounds to zero shows as zero, without a sign or the negative section.
        const TNumberSection zero =
            sections.size() > 2 && !sections[2].isEmpty() ? AnalyzeSection(sections[2]) : positive;
        // Zero is prepared anew because the chosen section may differ in its decimals or exponent
        // from the one used for rounding.
        return RenderSection(zero, Prepare(zero, TDecimal{}), fs);
    }
    const QString text = RenderSection(section, prepared, fs);
    return value.Negative && !ownNegative ? QLatin1Char('-') + text : text;
}

QString NonFiniteText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    // Only infinities get here, so a plain comparison tells the sign.
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// -- the date-time format language

// A name by its 1-based number; nothing for a value that decoded to no date at all.
template <std::size_t N> QString NameOf(const std::array<QString, N> &names, int number) {
    return number >= 1 && number <= int(N) ? names[number - 1] : QString();
}

// Writes one date-time value by a format. The value is decoded once in the constructor, and nested
// formats add to the same Result, so the text grows from left to right.
class TDateFormatter {
public:
    TDateFormatter(TDateTime value, const TFormatSettings &settings)
        : FSettings(settings)
        , FDayOfWeek(DayOfWeek(value)) {
        DecodeDateTime(value, FYear, FMonth, FDay, FHour, FMin, FSec, FMSec);
    }

    // Formats nested through ddddd, dddddd, t, tt and c go two levels deep at most, so a
    // format that names itself cannot recurse for ever.
    void Append(const QString &format, int level = 0);
    QString Result;

private:
    bool TwelveHourAhead(const QString &format, int pos) const;

    // Held by reference, so the settings must outlive the formatter.
    const TFormatSettings &FSettings;
    int FDayOfWeek;
    int FYear, FMonth, FDay, FHour, FMin, FSec, FMSec;
};

bool IsAmPmAt(const QString &format, int pos) {
    return MatchesAt(format, pos, QLatin1String("am/pm")) ||
           MatchesAt(format, pos, QLatin1String("a/p")) ||
           MatchesAt(format, pos, QLatin1String("ampm"));
}

// An h is on the 12-hour clock when the first "a" after it, before another h, starts am/pm.
bool TDateFormatter::TwelveHourAhead(const QString &format, int pos) const {
    // Starts after the run of h. The first a decides even when it is not am/pm: in "hh aaaa" it
    // starts a day name, so the hour stays on the 24-hour clock.
    for (int i = pos; i < format.size(); ++i) {
        const QChar c = format[i];
        if (IsQuote(c))
            i = ClosingQuote(format, i);
        else if (c == QLatin1Char('a') || c == QLatin1Char('A'))
            return IsAmPmAt(format, i);
        else if (c == QLatin1Char('h') || c == QLatin1Char('H'))
            return false;
    }
    return false;
}

void TDateFormatter::Append(const QString &format, int level) {
    if (level >= 2)
        return;
    const int n = int(format.size());
    // The last format letter seen, in upper case. Separators and quoted text do not change it, so
    // in "hh:mm" the m still follows an H.
    QChar lastToken;
    // Local to this call, so a nested time format settles its own clock.
    bool use12Hour = false;
    int i = 0;
    while (i < n) {
        const QChar starter = format[i++];
        QChar token = starter;
        if (starter.unicode() < 128 && starter.isLetter()) {
            token = starter.toUpper();
            // m means minutes right after an hour and months elsewhere: in "mm/dd hh:mm" the first
            // is the month, the second the minute.
            if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                token = QLatin1Char('N');
            lastToken = token;
        }
        // A run counts the same character, as written.
        auto count = [&] {
            int c = 1;
            // Compares with the letter as typed, so "Mm" is two tokens of one letter each.
            while (i < n && format[i] == starter) {
                ++c;
                ++i;
            }
            return c;
        };
        switch (token.unicode()) {
        case 'Y': {
            const int c = count();
            // One or two letters give the last two digits of the year, longer runs at least four.
            Result += c <= 2 ? Padded(FYear % 100, 2) : Padded(FYear, 4);
            break;
        }
        case 'M': {
            const int c = count();
            // The run length picks the form: "m" gives 3, "mm" gives 03, and longer runs give
            // names.
            if (c <= 2)
                Result += Padded(FMonth, c);
            else if (c == 3)
                Result += NameOf(FSettings.ShortMonthNames, FMonth);
            else
                Result += NameOf(FSettings.LongMonthNames, FMonth);
            break;
        }
        case 'D': {
            const int c = count();
            if (c <= 2)
                Result += Padded(FDay, c);
            else if (c == 3)
                Result += NameOf(FSettings.ShortDayNames, FDayOfWeek);
            else if (c == 4)
                Result += NameOf(FSettings.LongDayNames, FDayOfWeek);
            else if (c == 5)
                Append(FSettings.ShortDateFormat, level + 1);
            else
                Append(FSettings.LongDateFormat, level + 1);
            break;
        }
        case 'H': {
            const int c = count();
            // Looks ahead because am/pm normally follows the hour. Once set, the flag holds for
            // later hours in this format too.
            if (TwelveHourAhead(format, i))
                use12Hour = true;
            int h = FHour;
            // Midnight and noon both show 12; 13 becomes 1.
            if (use12Hour)
                h = h == 0 ? 12 : h > 12 ? h - 12 : h;
            Result += Padded(h, std::min(c, 2));
            break;
        }
        case 'N':
            Result += Padded(FMin, std::min(count(), 2));
            break;
        case 'S':
            Result += Padded(FSec, std::min(count(), 2));
            break;
        case 'Z':
            // Pads to the run length, three at most: 5 ms is "5" under "z" and "005" under "zzz".
            Result += Padded(FMSec, std::min(count(), 3));
            break;
        case 'T':
            Append(count() == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, level + 1);
            break;
        case 'C':
            // Consumes repeated letters, so "cc" writes the date and time once.
            count();
            Append(FSettings.ShortDateFormat, level + 1);
            // At exact midnight the time part is left out, together with its space.
            if (FHour != 0 || FMin != 0 || FSec != 0 || FMSec != 0) {
                Result += QLatin1Char(' ');
                Append(FSettings.LongTimeFormat, level + 1);
            }
            break;
        case 'A': {
            // am/pm and a/p keep the letters as written; ampm takes the settings' strings.
            const int at = i - 1;
            const bool pm = FHour >= 12;
            if (MatchesAt(format, at, QLatin1String("am/pm"))) {
                // Picks the half from the format text, so "AM/PM" writes capitals and "am/pm"
                // small letters.
                Result += format.mid(pm ? at + 3 : at, 2);
                i = at + 5;
                use12Hour = true;
            } else if (MatchesAt(format, at, QLatin1String("a/p"))) {
                Result += format.mid(pm ? at + 2 : at, 1);
                i = at + 3;
                use12Hour = true;
            } else if (MatchesAt(format, at, QLatin1String("ampm"))) {
                Result += pm ? FSettings.TimePMString : FSettings.TimeAMString;
                i = at + 4;
                use12Hour = true;
            } else if (MatchesAt(format, at, QLatin1String("aaaa"))) {
                Result += NameOf(FSettings.LongDayNames, FDayOfWeek);
                i = at + 4;
            } else if (MatchesAt(format, at, QLatin1String("aaa"))) {
                Result += NameOf(FSettings.ShortDayNames, FDayOfWeek);
                i = at + 3;
            } else {
                // An a that starts none of these words is copied as it stands.
                Result += starter;
            }
            break;
        }
        case '/':
            Result += FSettings.DateSeparator;
            break;
        case ':':
            Result += FSettings.TimeSeparator;
            break;
        case '\'':
        case '"': {
            // The opening quote was consumed at i - 1. Without a closing one the rest of the
            // format is literal.
            const int close = ClosingQuote(format, i - 1);
            Result += format.mid(i, close - i);
            i = close + 1;
            break;
        }
        default:
            Result += starter;
            break;
        }
    }
}

// -- reading dates and times

enum class TDateOrder { MDY, DMY, YMD };

TDateOrder DateOrderOf(const QString &shortDateFormat) {
    for (int i = 0; i < shortDateFormat.size(); ++i) {
        // The first d, m or y outside quotes settles the order; a format without one falls back to
        // month first.
        const QChar c = shortDateFormat[i].toLower();
        if (IsQuote(c))
            i = ClosingQuote(shortDateFormat, i);
        else if (c == QLatin1Char('d'))
            return TDateOrder::DMY;
        else if (c == QLatin1Char('m'))
            return TDateOrder::MDY;
        else if (c == QLatin1Char('y'))
            return TDateOrder::YMD;
    }
    return TDateOrder::MDY;
}

// Moves a position forward through the text as parts are recognized. The methods other than
// Fraction skip blanks first, and that skip remains even when the match then fails.
class TScanner {
public:
    explicit TScanner(const QString &text)
        : S(text) {}

    void SkipBlanks() {
        while (Pos < S.size() && S[Pos] == QLatin1Char(' '))
            ++Pos;
    }
    bool AtEnd() {
        SkipBlanks();
        return Pos >= S.size();
    }
    // Up to four digits.
    bool Number(int &value, int &length) {
        SkipBlanks();
        const int start = Pos;
        int v = 0;
        // The limit keeps v small; a fifth digit stays in the text for the next step to accept or
        // refuse.
        while (Pos < S.size() && IsAsciiDigit(S[Pos]) && Pos - start < 4)
            v = v * 10 + (S[Pos++].unicode() - '0');
        if (Pos == start)
            return false;
        value = v;
        // The length tells a year typed as "05" from one typed as "0005".
        length = Pos - start;
        return true;
    }
    // Digits after a decimal separator, as milliseconds: ".5" is 500.
    bool Fraction(int &msec) {
        const int start = Pos;
        int v = 0;
        while (Pos < S.size() && IsAsciiDigit(S[Pos])) {
            // Digits past the third are consumed but dropped, so ".1239" gives 123 ms.
            if (Pos - start < 3)
                v = v * 10 + (S[Pos].unicode() - '0');
            ++Pos;
        }
        const int digits = Pos - start;
        if (digits == 0)
            return false;
        // Scales short fractions up: ".05" reads as 5 after two digits and becomes 50.
        for (int k = digits; k < 3; ++k)
            v *= 10;
        msec = v;
        return true;
    }
    bool Char(QChar c) {
        SkipBlanks();
        if (Pos < S.size() && S[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }
    bool Text(QStringView text) {
        SkipBlanks();
        // An empty text does not match, so a blank AM or PM setting cannot be recognized by
        // accident.
        if (text.isEmpty() || Pos + text.size() > S.size() ||
            QStringView(S).mid(Pos, text.size()).compare(text, Qt::CaseInsensitive) != 0)
            return false;
        Pos += int(text.size());
        return true;
    }

private:
    // A reference, so the scanned text must outlive the scanner.
    const QString &S;
    int Pos = 0;
};

int WindowedYear(int year, int currentYear, int window) {
    // The pivot is the earliest year a two-digit year may mean. With current year 2024 and window
    // 50 it is 1974: 74 gives 1974, while 73 gives 1973 and moves on to 2073. A window of 0 stays
    // in the current century.
    const int pivot = currentYear - window;
    year += pivot / 100 * 100;
    if (window > 0 && year < pivot)
        year += 100;
    return year;
}

bool ScanDate(TScanner &sc, TDateTime &date, const TFormatSettings &fs) {
    int n1, n2, n3, l1, l2, l3;
    if (!sc.Number(n1, l1) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2))
        return false;
    const TDateOrder order = DateOrderOf(fs.ShortDateFormat);
    const int currentYear = QDate::currentDate().year();
    int year, month, day;
    // The third number is optional, but a second separator makes it required.
    if (sc.Char(fs.DateSeparator)) {
        if (!sc.Number(n3, l3))
            return false;
        int yearLength;
        switch (order) {
        case TDateOrder::MDY:
            year = n3, yearLength = l3, month = n1, day = n2;
            break;
        case TDateOrder::DMY:
            year = n3, yearLength = l3, month = n2, day = n1;
            break;
        case TDateOrder::YMD:
        default:
            year = n1, yearLength = l1, month = n2, day = n3;
            break;
        }
        // Only a year of one or two typed digits is moved into the window; "0005" stays year 5.
        if (yearLength <= 2)
            year = WindowedYear(year, currentYear, fs.TwoDigitYearCenturyWindow);
    } else {
        // Without a year the current one is used, and the year-first order reads the two numbers
        // as month and day.
        year = currentYear;
        if (order == TDateOrder::DMY)
            day = n1, month = n2;
        else
            month = n1, day = n2;
    }
    // The scanner accepts numbers such as 31 for February; the calendar check here refuses them.
    return TryEncodeDate(year, month, day, date);
}

bool ScanTime(TScanner &sc, TDateTime &time, const TFormatSettings &fs) {
    // -1 means no AM or PM has been seen; otherwise the hours to add, 0 or 12.
    int base = -1;
    auto scanAmPm = [&] {
        if (sc.Text(fs.TimeAMString) || sc.Text(u"AM"))
            base = 0;
        else if (sc.Text(fs.TimePMString) || sc.Text(u"PM"))
            base = 12;
    };
    scanAmPm();
    int hour, length, min = 0, sec = 0, msec = 0;
    if (!sc.Number(hour, length))
        return false;
    // Minutes and seconds are optional, so "7 PM" reads as 19:00, but a separator must be followed
    // by its number.
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(min, length))
            return false;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(sec, length))
                return false;
            if (sc.Char(fs.DecimalSeparator) && !sc.Fraction(msec))
                return false;
        }
    }
    // The marker may stand before or after the time. The second look is skipped once one was
    // found, so a second marker stays in the text.
    if (base < 0)
        scanAmPm();
    if (base >= 0) {
        if (hour == 0 || hour > 12)
            return false;
        // 12 counts as 0 on this clock: 12 AM gives 0 and 12 PM gives 12.
        if (hour == 12)
            hour = 0;
        hour += base;
    }
    return TryEncodeTime(hour, min, sec, msec, time);
}

// -- reading numbers

bool ParseFloat(const QString &text, QChar separator, double &result) {
    const QString t = text.trimmed();
    const int n = int(t.size());
    // A plain copy for from_chars, with '.' as the separator and no plus signs, which it does not
    // accept. The leading sign is applied at the end.
    std::string a;
    int i = 0;
    bool negative = false;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negative = t[i++] == QLatin1Char('-');
    int digits = 0;
    int wholeDigits = 0; // significant digits before the point
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (IsAsciiDigit(c)) {
            ++digits;
            // Leading zeros are not counted, since this count serves to judge the size of a number
            // out of range.
            if (!point && (wholeDigits > 0 || c != QLatin1Char('0')))
                ++wholeDigits;
            a += char(c.unicode());
        } else if (c == separator && !point) {
            point = true;
            a += '.';
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    int exponent = 0;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        a += 'e';
        ++i;
        bool expNegative = false;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            expNegative = t[i] == QLatin1Char('-');
            if (expNegative)
                a += '-';
            ++i;
        }
        int expDigits = 0;
        for (; i < n && IsAsciiDigit(t[i]); ++i, ++expDigits) {
            a += char(t[i].unicode());
            // Capped so that a long exponent cannot overflow the int; the text passed on in a
            // keeps its digits.
            exponent = std::min(exponent * 10 + (t[i].unicode() - '0'), 100000);
        }
        if (expDigits == 0)
            return false;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    double v = 0;
    const auto res = std::from_chars(a.data(), a.data() + a.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large fails; too small is zero.
        if (wholeDigits + exponent > 0)
            return false;
        v = 0;
    } else if (res.ec != std::errc() || res.ptr != a.data() + a.size()) {
        return false;
    }
    result = negative ? -v : v;
    return true;
}

// Decimal, or hexadecimal after "$", "0x" or "x"; hexadecimal may fill all the bits.
bool ParseInteger(const QString &text, int bits, std::int64_t &result) {
    const int n = int(text.size());
    int i = 0;
    // Blanks are allowed before the number but not after it, where the digit loop refuses them.
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    } else if (i < n && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    }
    const int start = i;
    std::uint64_t v = 0;
    for (; i < n; ++i) {
        const ushort c = text[i].unicode();
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        // Catches a value past 64 bits while it is built; narrower limits are checked below.
        if (__builtin_mul_overflow(v, std::uint64_t(base), &v) ||
            __builtin_add_overflow(v, std::uint64_t(d), &v))
            return false;
    }
    // Refuses a sign or prefix without digits, such as "-" or "$".
    if (i == start)
        return false;
    const std::uint64_t signedMax = (std::uint64_t(1) << (bits - 1)) - 1;
    std::int64_t value;
    if (base == 16) {
        // Shifting a 64-bit value by 64 is undefined, so the full width has its own case.
        const std::uint64_t mask = bits == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
        if (v > mask)
            return false;
        // All bits set reads as -1, as the value's bits would be stored.
        value = v > signedMax ? std::int64_t(v - mask - 1) : std::int64_t(v);
        if (negative) {
            // The lowest value has no positive counterpart in its width, so "-$80000000" is
            // refused for 32 bits.
            if (value == std::numeric_limits<std::int64_t>::min() ||
                (bits == 32 && value == std::numeric_limits<qint32>::min()))
                return false;
            value = -value;
        }
    } else {
        // The negative side reaches one further: -2147483648 fits in 32 bits, 2147483648 does not.
        if (v > signedMax + (negative ? 1 : 0))
            return false;
        // Negating while unsigned also covers the magnitude 2^63, which has no positive signed
        // form.
        value = negative ? std::int64_t(0 - v) : std::int64_t(v);
    }
    result = value;
    return true;
}

QString Quoted(const char *messageFormat, const QString &text) {
    return QString::fromLatin1(messageFormat).arg(text);
}

} // namespace

TFormatSettings &FormatSettings() {
    // Built on the first call and shared afterwards. The reference is writable, so a change is
    // seen by later users of this object.
    static TFormatSettings settings;
    return settings;
}

QString FormatDateTime(const QString &format, TDateTime value, const TFormatSettings &settings) {
    TDateFormatter formatter(value, settings);
    // An empty format means the short date, followed by the long time unless it is midnight.
    formatter.Append(format.isEmpty() ? QStringLiteral("C") : format);
    return formatter.Result;
}

QString DateToStr(TDateTime value, const TFormatSettings &settings) {
    // The stored short date format runs one level down, so a ddddd inside it writes nothing.
    return FormatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString TimeToStr(TDateTime value, const TFormatSettings &settings) {
    return FormatDateTime(QStringLiteral("tt"), value, settings);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings &settings) {
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

bool TryStrToDate(const QString &text, TDateTime &result, const TFormatSettings &settings) {
    TScanner sc(text);
    TDateTime date;
    // Text left after the date is a failure, and result is then not touched.
    if (!ScanDate(sc, date, settings) || !sc.AtEnd())
        return false;
    result = date;
    return true;
}

TDateTime StrToDate(const QString &text, const TFormatSettings &settings) {
    TDateTime result;
    if (!TryStrToDate(text, result, settings))
        throw EConvertError(Quoted("'%1' is not a valid date", text));
    return result;
}

bool TryStrToTime(const QString &text, TDateTime &result, const TFormatSettings &settings) {
    TScanner sc(text);
    TDateTime time;
    if (!ScanTime(sc, time, settings) || !sc.AtEnd())
        return false;
    result = time;
    return true;
}

TDateTime StrToTime(const QString &text, const TFormatSettings &settings) {
    TDateTime result;
    if (!TryStrToTime(text, result, settings))
        throw EConvertError(Quoted("'%1' is not a valid time", text));
    return result;
}

bool TryStrToDateTime(const QString &text, TDateTime &result, const TFormatSettings &settings) {
    TScanner sc(text);
    TDateTime date;
    TDateTime time = 0.0;
    // Without a leading date the text is read again from its start as a time alone, which leaves
    // the result on day 0.
    if (!ScanDate(sc, date, settings))
        return TryStrToTime(text, result, settings);
    // A date with nothing after it means midnight; otherwise a complete time must follow.
    if (!sc.AtEnd() && (!ScanTime(sc, time, settings) || !sc.AtEnd()))
        return false;
    result = ComposeDateTime(date, time);
    return true;
}

TDateTime StrToDateTime(const QString &text, const TFormatSettings &settings) {
    TDateTime result;
    if (!TryStrToDateTime(text, result, settings))
        throw EConvertError(Quoted("'%1' is not a valid date and time", text));
    return result;
}

QString FloatToStr(double value, const TFormatSettings &settings) {
    // Fifteen digits hide the noise of binary fractions: 0.30000000000000004 prints as 0.3.
    return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, settings);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings &settings) {
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return DecimalToStrF(DecimalOf(value), format, precision, digits, settings);
}

QString FormatFloat(const QString &format, double value, const TFormatSettings &settings) {
    if (!std::isfinite(value))
        return NonFiniteText(value);
    // The format works on decimal digits; the lambda supplies the plain text for an empty format
    // or a number too long for placeholders.
    return FormatDecimal(format, DecimalOf(value), settings,
                         [&] { return FloatToStr(value, settings); });
}

QString CurrToStr(Currency value, const TFormatSettings &settings) {
    return value.ToString(settings.DecimalSeparator);
}

QString CurrToStrF(Currency value, TFloatFormat format, int digits,
                   const TFormatSettings &settings) {
    // A 64-bit count has at most 19 digits, so this precision cuts none of them and digits alone
    // decides the rounding.
    return DecimalToStrF(DecimalOf(value), format, 19, digits, settings);
}

QString FormatCurr(const QString &format, Currency value, const TFormatSettings &settings) {
    return FormatDecimal(format, DecimalOf(value), settings,
                         [&] { return CurrToStr(value, settings); });
}

bool TryStrToFloat(const QString &text, double &result, const TFormatSettings &settings) {
    return ParseFloat(text, settings.DecimalSeparator, result);
}

double StrToFloat(const QString &text, const TFormatSettings &settings) {
    double result;
    if (!TryStrToFloat(text, result, settings))
        throw EConvertError(Quoted("'%1' is not a valid floating point value", text));
    return result;
}

double StrToFloatDef(const QString &text, double defaultValue, const TFormatSettings &settings) {
    double result;
    return TryStrToFloat(text, result, settings) ? result : defaultValue;
}

bool TryStrToCurr(const QString &text, Currency &result, const TFormatSettings &settings) {
    return Currency::TryFromString(text, result, settings.DecimalSeparator);
}

Currency StrToCurr(const QString &text, const TFormatSettings &settings) {
    Currency result;
    // An amount out of range fails here like malformed text and raises EConvertError, whereas
    // Currency::FromString raises EOverflow for it.
    if (!TryStrToCurr(text, result, settings))
        throw EConvertError(Quoted("'%1' is not a valid floating point value", text));
    return result;
}

Currency StrToCurrDef(const QString &text, Currency defaultValue, const TFormatSettings &settings) {
    Currency result;
    return TryStrToCurr(text, result, settings) ? result : defaultValue;
}

bool TryStrToInt(const QString &text, int &result) {
    std::int64_t v;
    if (!ParseInteger(text, 32, v))
        return false;
    // ParseInteger has already held the value to 32 bits, so the cast loses nothing.
    result = int(v);
    return true;
}

int StrToInt(const QString &text) {
    int result;
    if (!TryStrToInt(text, result))
        throw EConvertError(Quoted("'%1' is not a valid integer value", text));
    return result;
}

int StrToIntDef(const QString &text, int defaultValue) {
    int result;
    return TryStrToInt(text, result) ? result : defaultValue;
}

bool TryStrToInt64(const QString &text, std::int64_t &result) {
    // result can be passed straight on because ParseInteger writes it only after its last check.
    return ParseInteger(text, 64, result);
}

std::int64_t StrToInt64(const QString &text) {
    std::int64_t result;
    if (!TryStrToInt64(text, result))
        throw EConvertError(Quoted("'%1' is not a valid integer value", text));
    return result;
}

std::int64_t StrToInt64Def(const QString &text, std::int64_t defaultValue) {
    std::int64_t result;
    // The default also stands in for a number too large for 64 bits, not just for text that is no
    // number.
    return TryStrToInt64(text, result) ? result : defaultValue;
}
