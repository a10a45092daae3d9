/*
 * Helpers for texts, names, phone numbers, number and date arithmetic, check digits, colours and
 * component streaming, which keep no state between calls. Much of the text work rests on a few
 * private functions: CodePointAt keeps surrogate pairs whole, TrimBlanks decides what is blank,
 * FilterChars does the character filters, and SplitAtSeparators cuts up both phone numbers and
 * typed times. Bad arguments raise exceptions in some functions and give an empty or false result
 * in others, so look at the one at hand before relying on either.
 */
#include "uZOLTLib.h"

#include "uZOLTSharedResourceStrings.h"

#include "RTL/ComponentStream.h"
#include "RTL/Components.h"
#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Trims what the stored texts count as blank: every character up to the blank, controls too.
QString TrimBlanks(const QString &s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

// The code point at i and how many code units it takes; a lone surrogate stands for itself.
char32_t CodePointAt(const QString &s, qsizetype i, int &units) {
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, s.at(i + 1));
    }
    units = 1;
    return c.unicode();
}

// A set of code points, not of code units: with halves in it, a filter could keep half of one
// emoji because another shares it.
QSet<char32_t> CodePointSet(const QString &chars) {
    QSet<char32_t> set;
    int units = 1;
    for (qsizetype i = 0; i < chars.size(); i += units)
        set.insert(CodePointAt(chars, i, units));
    return set;
}

QString CharsToString(const QList<QChar> &chars) {
    return QString(chars.constData(), chars.size());
}

// Keeps the code points whose presence in `chars` equals `keep`.
QString FilterChars(const QString &s, const QString &chars, bool keep) {
    // With nothing in chars, keep false returns the whole text and keep true an empty one.
    const QSet<char32_t> set = CodePointSet(chars);
    QString result;
    result.reserve(s.size());
    int units = 1;
    for (qsizetype i = 0; i < s.size(); i += units) {
        const char32_t cp = CodePointAt(s, i, units);
        if (set.contains(cp) == keep)
            result.append(s.constData() + i, units);
    }
    return result;
}

bool IsSplitSeparator(char16_t c) {
    // The digits lie between the two ranges and so stay in the pieces; so do tabs, "~" and
    // everything above it. Quotes fall in the first range, but SplitAtSeparators handles them
    // before asking.
    return (c >= u' ' && c <= u'/') || (c >= u':' && c <= u'}') || c == u'\r' || c == u'\n' ||
           c == 0;
}

// Splits at blanks, punctuation, brackets and letters (the ranges blank to "/" and ":" to "}").
// A single or double quote is kept and opens a piece that runs to the matching quote.
QStringList SplitAtSeparators(const QString &s) {
    // "(555) 123-4567" gives 555, 123 and 4567; separators in a row add no empty pieces. A quote
    // met in the middle of a piece continues it, and one that is not closed runs to the end of the
    // text.
    QStringList pieces;
    QString piece;
    char16_t quote = 0;
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        if (quote) {
            piece.append(ch);
            if (c == quote)
                quote = 0;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            piece.append(ch);
        } else if (IsSplitSeparator(c)) {
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece.append(ch);
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

// A compiled wildcard pattern: literals, "?", "*" and character sets.
struct PatternToken {
    enum Kind { Literal, AnyOne, AnyRun, Set } kind = Literal;
    char32_t ch = 0;
    bool negate = false;
    // Inclusive bounds; a single character is stored as a range from itself to itself.
    QList<std::pair<char32_t, char32_t>> ranges;

    bool Matches(char32_t c) const {
        switch (kind) {
        case Literal:
            return c == ch;
        case AnyOne:
            return true;
        case Set: {
            bool in = false;
            for (const auto &[lo, hi] : ranges)
                if (c >= lo && c <= hi) {
                    in = true;
                    break;
                }
            return in != negate;
        }
        case AnyRun:
            break;
        }
        return false;
    }
};

// False for a set that cannot be read: "[" at the end or followed by "[" or "]", or no "]".
bool CompilePattern(const QList<char32_t> &p, QList<PatternToken> &tokens) {
    for (qsizetype i = 0; i < p.size(); ++i) {
        PatternToken t;
        if (p[i] == U'*') {
            t.kind = PatternToken::AnyRun;
        } else if (p[i] == U'?') {
            t.kind = PatternToken::AnyOne;
        } else if (p[i] == U'[') {
            t.kind = PatternToken::Set;
            ++i;
            if (i >= p.size() || p[i] == U'[' || p[i] == U']')
                return false;
            if (p[i] == U'^') {
                t.negate = true;
                ++i;
                if (i >= p.size() || p[i] == U']')
                    return false;
            }
            while (i < p.size() && p[i] != U']') {
                // "[a-c_]" gives the ranges a to c and _ to _. A "-" just before "]" is an
                // ordinary character, so "[a-]" means a or -.
                if (i + 2 < p.size() && p[i + 1] == U'-' && p[i + 2] != U']') {
                    t.ranges.append({p[i], p[i + 2]});
                    i += 3;
                } else {
                    t.ranges.append({p[i], p[i]});
                    ++i;
                }
            }
            if (i >= p.size())
                return false;
        } else {
            t.ch = p[i];
        }
        tokens.append(t);
    }
    return true;
}

QList<char32_t> ToCodePoints(const QString &s) {
    QList<char32_t> result;
    result.reserve(s.size());
    int units = 1;
    for (qsizetype i = 0; i < s.size(); i += units)
        result.append(CodePointAt(s, i, units));
    return result;
}

bool ParseSmallInt(const QString &s, int &value) {
    bool ok = false;
    // toInt needs the whole text to be a number: empty text, stray characters and overflow all
    // give ok false.
    value = s.toInt(&ok);
    return ok;
}

// Milliseconds since midnight of a date-time's time of day.
std::int64_t TimeOfDayMs(TDateTime t) {
    // Rounded, since a time such as 08:00 is a third of a day and has no exact double; truncating
    // could land one millisecond short.
    return std::llround(double(TimeOf(t)) * double(MSecsPerDay));
}

const TColor clBlack = 0x000000;
const TColor clWhite = 0xFFFFFF;

// The classic default palette for the system colours, as 0xRRGGBB by index.
const std::uint32_t kSystemColors[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

} // namespace

void TZOLTRGB::SetValue(std::uint8_t AR, std::uint8_t AG, std::uint8_t AB) {
    R = AR;
    G = AG;
    B = AB;
}

QString TZOLTCharGroups::AlphasUpper() {
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

QString TZOLTCharGroups::AlphasLower() {
    return QStringLiteral("abcdefghijklmnopqrstuvwxyz");
}

QString TZOLTCharGroups::AlphasAll() {
    return AlphasLower() + AlphasUpper();
}

QString TZOLTCharGroups::Nums() {
    return QStringLiteral("0123456789");
}

QString TZOLTCharGroups::Whitespace() {
    return QStringLiteral(" ");
}

QString TZOLTCharGroups::AlphaNums() {
    return AlphasAll() + Nums();
}

QString TZOLTCharGroups::AlphaNumsWhitespace() {
    return AlphaNums() + Whitespace();
}

// Booleans and choices

QString ZOLTLib::BoolToStr(bool Value) {
    return Value ? QStringLiteral("T") : QStringLiteral("F");
}

bool ZOLTLib::StrToBool(const QString &Value) {
    // Only the capital T that BoolToStr writes is true; "t", "True" and an empty text are false.
    return Value == QLatin1String("T");
}

QString ZOLTLib::BoolToYesNo(bool Value) {
    return Value ? sZOLTYes() : sZOLTNo();
}

bool ZOLTLib::IsBlank(const QString &SomeStr) {
    return TrimBlanks(SomeStr).isEmpty();
}

QString ZOLTLib::IfBlank(const QString &SomeStr, const QString &StrIfBlank) {
    // Only an empty text is replaced; blanks alone come back unchanged.
    return SomeStr.isEmpty() ? StrIfBlank : SomeStr;
}

QString ZOLTLib::CRLF(int Count) {
    if (Count < 1)
        throw Exception(QStringLiteral("Count should be 1 or greater"));
    return kCRLF.repeated(Count);
}

QString ZOLTLib::CRLFIfNotBlank(const QString &SomeStr) {
    return SomeStr.isEmpty() ? QString() : kCRLF;
}

QString ZOLTLib::ExpandAmpersand(const QString &SomeStr) {
    QString result = SomeStr;
    // Doubling makes a caption show the ampersand rather than take it as the mark of a shortcut
    // key.
    return result.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Character filters and searching

QString ZOLTLib::RemoveChars(const QString &SomeStr, const QString &Chars) {
    return FilterChars(SomeStr, Chars, false);
}

QString ZOLTLib::RemoveChars(const QString &SomeStr, const QList<QChar> &Chars) {
    return FilterChars(SomeStr, CharsToString(Chars), false);
}

QString ZOLTLib::LeaveChars(const QString &SomeStr, const QString &Chars) {
    return FilterChars(SomeStr, Chars, true);
}

QString ZOLTLib::LeaveChars(const QString &SomeStr, const QList<QChar> &Chars) {
    return FilterChars(SomeStr, CharsToString(Chars), true);
}

bool ZOLTLib::HasInvalidChars(const QString &SomeString, const QString &ValidChars) {
    return !FilterChars(SomeString, ValidChars, false).isEmpty();
}

bool ZOLTLib::HasInvalidChars(const QString &SomeString, const QList<QChar> &ValidChars) {
    return HasInvalidChars(SomeString, CharsToString(ValidChars));
}

bool ZOLTLib::IsValidNumber(QChar Key, bool AllowPeriods, bool AllowMinus, bool AllowCommas) {
    const char16_t c = Key.unicode();
    // Code 8 is backspace, let through so that a key filter does not block corrections. Each key
    // is judged alone, without regard to its position or to what was typed before.
    return c == 8 || IsNumeric(Key) || (AllowPeriods && c == u'.') || (AllowMinus && c == u'-') ||
           (AllowCommas && c == u',');
}

bool ZOLTLib::IsNumeric(QChar Key) {
    return Key.unicode() >= u'0' && Key.unicode() <= u'9';
}

bool ZOLTLib::InStr(const QString &SubStr, const QString &Str) {
    // QString::contains finds an empty text everywhere, so that case is ruled out first.
    return !SubStr.isEmpty() && Str.contains(SubStr, Qt::CaseSensitive);
}

bool ZOLTLib::InStr(const QStringList &SubStrs, const QString &Str) {
    // Every one must occur; an empty list gives true, a list with an empty text false.
    return std::all_of(SubStrs.begin(), SubStrs.end(),
                       [&](const QString &sub) { return InStr(sub, Str); });
}

bool ZOLTLib::StrIn(const QString &Value, const QStringList &Values) {
    return Values.contains(Value, Qt::CaseSensitive);
}

bool ZOLTLib::MatchesPattern(const QString &TestStr, const QString &TestPattern,
                             bool CaseSensitive) {
    const QList<char32_t> text = ToCodePoints(CaseSensitive ? TestStr : TestStr.toLower());
    QList<PatternToken> tokens;
    if (!CompilePattern(ToCodePoints(CaseSensitive ? TestPattern : TestPattern.toLower()), tokens))
        return false;

    // Only a "*" ever needs to take back characters, and only the latest one: an earlier "*"
    // taking more could not let the rest match where the latest one taking more fails.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    // starP is the latest "*" and starT the place where its run ends. Matching "aab" with "*ab":
    // the run starts empty and a matches, then b fails on the second a; the run grows to one
    // character, p goes back to just behind the "*", and ab matches the rest.
    while (t < text.size()) {
        if (p < tokens.size() && tokens[p].kind == PatternToken::AnyRun) {
            starP = p++;
            starT = t;
        } else if (p < tokens.size() && tokens[p].Matches(text[t])) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up; "*" tokens left over match nothing, and any other token means the text
    // was too short.
    while (p < tokens.size() && tokens[p].kind == PatternToken::AnyRun)
        ++p;
    return p == tokens.size();
}

QStringList ZOLTLib::PhraseToWords(const QString &Phrase) {
    return Phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Shaping text

QString ZOLTLib::PadMinimumLength(const QString &SomeStr, int MinLen, QChar PadWith) {
    if (MinLen < 1)
        throw Exception(QStringLiteral("MinLen must be greater than 0"));
    if (PadWith.unicode() == 0)
        throw Exception(QStringLiteral("PadWith must be specified"));
    if (SomeStr.size() >= MinLen)
        return SomeStr;
    return SomeStr + QString(MinLen - SomeStr.size(), PadWith);
}

QString ZOLTLib::StringTrunc(const QString &SomeStr, int MaxLen) {
    if (MaxLen <= 0)
        throw Exception(QStringLiteral("MaxLen must be larger than 0: ") + QString::number(MaxLen));
    if (SomeStr.size() <= MaxLen)
        return SomeStr;
    qsizetype len = MaxLen;
    // A cut between the halves of a pair moves one unit left, so the result can be one shorter
    // than MaxLen, even empty for MaxLen 1. at(len) is in range, as the text is longer than
    // MaxLen.
    if (SomeStr.at(len - 1).isHighSurrogate() && SomeStr.at(len).isLowSurrogate())
        --len;
    return SomeStr.left(len);
}

QString ZOLTLib::RemoveLastChar(const QString &SomeStr) {
    if (SomeStr.size() <= 1)
        return QString();
    qsizetype len = SomeStr.size() - 1;
    if (SomeStr.at(len).isLowSurrogate() && SomeStr.at(len - 1).isHighSurrogate())
        --len;
    return SomeStr.left(len);
}

QString ZOLTLib::RemoveTrailingCRLF(const QString &SomeStr) {
    qsizetype len = SomeStr.size();
    // Takes off whole CR LF pairs only; a lone line feed at the end stops the loop.
    while (len >= 2 && SomeStr.at(len - 2) == u'\r' && SomeStr.at(len - 1) == u'\n')
        len -= 2;
    return SomeStr.left(len);
}

QString ZOLTLib::EscapeLineBreaks(const QString &SomeStr) {
    QString result;
    result.reserve(SomeStr.size());
    for (const QChar c : SomeStr) {
        // The backslash itself is doubled, or a typed backslash followed by n would come back from
        // UnescapeLineBreaks as a line feed.
        if (c == u'\\')
            result += QLatin1String("\\\\");
        else if (c == u'\n')
            result += QLatin1String("\\n");
        else if (c == u'\r')
            result += QLatin1String("\\r");
        else
            result += c;
    }
    return result;
}

QString ZOLTLib::UnescapeLineBreaks(const QString &SomeStr) {
    QString result;
    result.reserve(SomeStr.size());
    for (qsizetype i = 0; i < SomeStr.size(); ++i) {
        const QChar c = SomeStr.at(i);
        if (c != u'\\' || i + 1 == SomeStr.size()) {
            result += c;
            continue;
        }
        const QChar next = SomeStr.at(++i);
        // An unknown escape gives the character alone, which also turns a doubled backslash into
        // one.
        result += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    }
    return result;
}

QString ZOLTLib::HumanReadableNonPrintable(const QString &SomeStr) {
    QString result;
    int units = 1;
    for (qsizetype i = 0; i < SomeStr.size(); i += units) {
        const char32_t cp = CodePointAt(SomeStr, i, units);
        // A line feed becomes 10 in angle brackets; a surrogate pair becomes one number, its code
        // point.
        if (cp < 32 || cp > 126)
            result += QLatin1Char('<') + QString::number(quint32(cp)) + QLatin1Char('>');
        else
            result += QChar(char16_t(cp));
    }
    return result;
}

QString ZOLTLib::HumanReadableByteCount(std::int64_t SizeInBytes) {
    if (SizeInBytes < 1024)
        return QString::number(SizeInBytes) + QLatin1String(" B");
    // The integer part of log base 1024, counted exactly rather than through logarithms,
    // which fall just short at the powers of 1024.
    int exp = 0;
    double divisor = 1.0;
    // For 1536: one pass, exp 1, divisor 1024, giving 1.50 kB.
    for (std::int64_t v = SizeInBytes; v >= 1024; v /= 1024) {
        ++exp;
        divisor *= 1024.0;
    }
    // The largest 64-bit value takes six divisions, so exp runs from 1 to 6 and the index stays
    // inside the text.
    const QChar unit = QStringLiteral("kMGTPE").at(exp - 1);
    QString number = QString::asprintf("%.2f", double(SizeInBytes) / divisor);
    // asprintf writes a point whatever the locale; the replacement brings in the configured
    // separator.
    number.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
    return number + QLatin1Char(' ') + unit + QLatin1Char('B');
}

QString ZOLTLib::GetOrdinalSuffix(int ANumber) {
    if (ANumber < 0)
        return QString();
    const int lastTwo = ANumber % 100;
    // Tested before the last digit: 112 ends in 12 and gives "th", while 122 goes on to "nd".
    if (lastTwo >= 11 && lastTwo <= 13)
        return QStringLiteral("th");
    switch (ANumber % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

QString ZOLTLib::GenerateReplyText(const QString &Subject) {
    return GenerateMessageSubjectText(Subject, QStringLiteral("RE:"));
}

QString ZOLTLib::GenerateMessageSubjectText(const QString &Subject, const QString &Prefix) {
    QString rest = TrimBlanks(Subject);
    for (const QLatin1String known :
         {QLatin1String("RE:"), QLatin1String("FW:"), QLatin1String("FWD:")}) {
        // "Fw: Lunch" becomes "RE: Lunch" in a reply. Only one known mark is taken off, and a
        // subject that is nothing but the mark keeps it.
        if (rest.size() > known.size() && rest.startsWith(known, Qt::CaseInsensitive)) {
            rest = TrimBlanks(rest.mid(known.size()));
            break;
        }
    }
    return Prefix + QLatin1Char(' ') + rest;
}

// Names, addresses and phone numbers

QString ZOLTLib::BuildName(const QString &FirstName, const QString &MiddleName,
                           const QString &LastName, const QString &GoByName) {
    QString result = TrimBlanks(LastName);
    if (!result.isEmpty())
        result += QLatin1Char(',');
    // Puts a blank only between parts, so a missing one leaves no double or leading blank. All
    // four give "Last, First Middle (GoBy)".
    const auto add = [&result](const QString &part) {
        if (part.isEmpty())
            return;
        if (!result.isEmpty())
            result += QLatin1Char(' ');
        result += part;
    };
    add(TrimBlanks(FirstName));
    add(TrimBlanks(MiddleName));
    const QString goBy = TrimBlanks(GoByName);
    if (!goBy.isEmpty())
        add(QLatin1Char('(') + goBy + QLatin1Char(')'));
    return result;
}

QString ZOLTLib::BuildPrettyName(const QString &NamePrefix, const QString &FirstName,
                                 const QString &MiddleName, const QString &LastName,
                                 const QString &NameSuffix) {
    QString result;
    if (!IsBlank(NamePrefix))
        result = NamePrefix + QLatin1Char(' ');
    result += FirstName;
    if (!IsBlank(MiddleName))
        result += QLatin1Char(' ') + MiddleName;
    result += QLatin1Char(' ') + LastName;
    if (!IsBlank(NameSuffix))
        result += QLatin1String(", ") + NameSuffix;
    return result;
}

QString ZOLTLib::BuildPrettyName(const QString &FirstName, const QString &MiddleName,
                                 const QString &LastName) {
    return BuildPrettyName(QString(), FirstName, MiddleName, LastName, QString());
}

QString ZOLTLib::BuildPrettyUserName(const QString &UserName, const QString &FirstName,
                                     const QString &LastName) {
    if (FirstName.isEmpty() && LastName.isEmpty())
        return UserName;
    QString result = TrimBlanks(FirstName + QLatin1Char(' ') + LastName);
    if (!UserName.isEmpty())
        result += QLatin1String(" (") + UserName + QLatin1Char(')');
    return result;
}

QString ZOLTLib::BuildCSZ(const QString &City, const QString &State, const QString &Zipcode) {
    return City + QLatin1String(", ") + State + QLatin1Char(' ') + Zipcode;
}

QString ZOLTLib::BuildSingleLineAddress(const QString &Street, const QString &Street2,
                                        const QString &City, const QString &State,
                                        const QString &Zipcode) {
    QString result;
    if (!Street.isEmpty())
        result += Street + QLatin1String(", ");
    if (!Street2.isEmpty())
        result += Street2 + QLatin1String(", ");
    return result + BuildCSZ(City, State, Zipcode);
}

QString ZOLTLib::BuildAddressWithLineFeeds(const QString &Street, const QString &Street2,
                                           const QString &City, const QString &State,
                                           const QString &Zipcode) {
    QString result = Street;
    if (!Street2.isEmpty())
        result += kCRLF + Street2;
    return result + kCRLF + BuildCSZ(City, State, Zipcode);
}

bool ZOLTLib::ParsePhoneNum(const QString &PhoneNumber, QString &Country, QString &AreaCode,
                            QString &Prefix, QString &Number) {
    Country.clear();
    AreaCode.clear();
    Prefix.clear();
    Number.clear();
    if (PhoneNumber.isEmpty())
        return false;
    // Letters separate too, so an extension's digits join the number: "555-1234 x5" comes to eight
    // characters and is refused.
    QString joined = SplitAtSeparators(PhoneNumber).join(QString());
    switch (joined.size()) {
    case 7:
        // Blanks stand in for the missing parts so that one set of cuts fits all lengths: 5551234
        // becomes four blanks and the digits, positions 4 to 6 give 555, 7 to 10 give 1234, and
        // trimming empties the rest.
        joined.prepend(QLatin1String("    "));
        break;
    case 10:
        joined.prepend(QLatin1Char(' '));
        break;
    case 11:
        break;
    default:
        return false;
    }
    Country = TrimBlanks(joined.mid(0, 1));
    AreaCode = TrimBlanks(joined.mid(1, 3));
    Prefix = TrimBlanks(joined.mid(4, 3));
    Number = TrimBlanks(joined.mid(7, 4));
    return true;
}

// Numbers, percentages and ranges

QString ZOLTLib::StoreIntInString(std::int32_t IntValue) {
    const auto v = std::uint32_t(IntValue);
    QString result(4, Qt::Uninitialized);
    // Lowest byte first, one to a character: 258 gives the codes 2, 1, 0, 0. The text can hold NUL
    // characters, so it must be kept with its length.
    for (int i = 0; i < 4; ++i)
        result[i] = QChar(char16_t((v >> (8 * i)) & 0xFF));
    return result;
}

std::int32_t ZOLTLib::UnstoreIntInString(const QString &StrValue) {
    std::uint32_t v = 0;
    // Walks back from the highest byte: 2, 1, 0, 0 gives 258 again. An empty text gives 0, and of
    // a longer one only the first four characters count, since the others are shifted out.
    for (qsizetype i = StrValue.size() - 1; i >= 0; --i)
        v = (v << 8) + (StrValue.at(i).unicode() & 0xFF);
    return std::int32_t(v);
}

int ZOLTLib::VarToInt(const Variant &SomeVar) {
    return VarIsNull(SomeVar) ? 0 : SomeVar.AsInteger();
}

std::int64_t ZOLTLib::CalcPercent(std::uint32_t Current, std::uint32_t Total) {
    // In integers: the quotient in floating point lands just below whole percents (29 of 100
    // would give 28).
    if (Total == 0)
        return 0;
    // Widened first, as Current * 100 can exceed 32 bits. The division cuts off: 2 of 3 is 66. A
    // Current above Total can give more than 100.
    return std::int64_t(std::uint64_t(Current) * 100 / Total);
}

Currency ZOLTLib::CalcPercentCurrency(Currency Current, Currency Total) {
    if (Total == Currency())
        return Currency();
    // Scaled before dividing, so the four decimals of the result are all kept.
    return Current * Currency(100) / Total;
}

bool ZOLTLib::Between(int aVal, int aLow, int aHigh) {
    // Both ends belong to the range; with aLow above aHigh nothing is between.
    return aLow <= aVal && aVal <= aHigh;
}

bool ZOLTLib::Between(Currency aVal, Currency aLow, Currency aHigh) {
    return aLow <= aVal && aVal <= aHigh;
}

bool ZOLTLib::Between(double aVal, double aLow, double aHigh) {
    return aLow <= aVal && aVal <= aHigh;
}

bool ZOLTLib::Between(TDateTime aVal, TDateTime aLow, TDateTime aHigh) {
    return double(aLow) <= double(aVal) && double(aVal) <= double(aHigh);
}

// Check digits

bool ZOLTLib::LuhnChecksum(const QString &Digits) {
    if (Digits.isEmpty())
        return false;
    int sum = 0;
    bool doubleIt = false;
    for (qsizetype i = Digits.size() - 1; i >= 0; --i) {
        const char16_t c = Digits.at(i).unicode();
        if (c < u'0' || c > u'9')
            throw Exception(QStringLiteral(
                "LuhnChecksum: invalid input.  Param must contain only numeric characters."));
        int d = c - u'0';
        // Counting from the right, every second digit is doubled; taking 9 off a two-digit result
        // equals adding its digits. For "59": 9, then 5 doubled is 10, less 9 is 1, so the sum is
        // 10 and the number passes.
        if (doubleIt) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        doubleIt = !doubleIt;
    }
    return sum % 10 == 0;
}

bool ZOLTLib::LuhnChecksum(std::int64_t Digits) {
    return LuhnChecksum(QString::number(Digits));
}

// Before ten digits the prefix adds a fixed 24 to the sum (0 + 8 + 8 + 0 + 8).
bool ZOLTLib::LuhnChecksumNPI(const QString &NPI) {
    // The card-issuer prefix of health applications, as the identifier's standard prescribes.
    return LuhnChecksum(QLatin1String("80840") + NPI);
}

// GUIDs

TGUID ZOLTLib::CreateGUID() {
    return TGUID::NewGuid();
}

QString ZOLTLib::CreateGUIDAsString(bool RemoveDashes) {
    return GUIDAsString(CreateGUID(), RemoveDashes);
}

QString ZOLTLib::GUIDAsString(const TGUID &GUID, bool RemoveDashes) {
    return CleanGUIDString(GUID.ToString(true, true), RemoveDashes);
}

QString ZOLTLib::CleanGUIDString(const QString &StrGUID, bool RemoveDashes) {
    QString result = StrGUID;
    result.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    if (RemoveDashes)
        result.remove(QLatin1Char('-'));
    return result;
}

TGUID ZOLTLib::EmptyGUID() {
    return TGUID();
}

bool ZOLTLib::IsEmptyGUID(const TGUID &GUID) {
    return GUID.IsEmpty();
}

// Dates, times and ages

TDateTime ZOLTLib::DateTimeLow() {
    return EncodeDate(1850, 1, 1);
}

TDateTime ZOLTLib::DateTimeHigh() {
    return EncodeDate(3000, 1, 1);
}

std::int64_t ZOLTLib::MinutesBetween(TDateTime ANow, TDateTime AThen) {
    // The order of the arguments does not matter, and seconds are rounded, not cut: 40 seconds
    // count as 1 minute.
    return std::llround(std::fabs(double(ANow) - double(AThen)) * MinsPerDay);
}

int ZOLTLib::MonthsBetween(TDateTime ANow, TDateTime AThen) {
    const TDateTime later = std::max(double(ANow), double(AThen));
    const TDateTime earlier = std::min(double(ANow), double(AThen));
    int ly, lm, ld, ey, em, ed;
    DecodeDate(later, ly, lm, ld);
    DecodeDate(earlier, ey, em, ed);
    // An unfinished month is taken off: 15 January to 14 March is 2 - 1 = 1. Only the days of the
    // month are compared, not the times of day.
    return (ly - ey) * 12 + (lm - em) - (ld < ed ? 1 : 0);
}

int ZOLTLib::GetDaysInMonth(int SomeYear, int SomeMonth) {
    return DaysInAMonth(SomeYear, SomeMonth);
}

QString ZOLTLib::CalcAgeString(TDateTime BirthDate, bool Short) {
    return CalcAgeStringOnDate(BirthDate, Date(), Short);
}

QString ZOLTLib::CalcAgeStringOnDate(TDateTime BirthDate, TDateTime ADate, bool Short) {
    if (double(BirthDate) == 0.0)
        return QString();
    int by, bm, bd, y, m, d;
    DecodeDate(BirthDate, by, bm, bd);
    DecodeDate(ADate, y, m, d);
    int age = y - by;
    // The birthday has not come yet in that year: for a birth on 10 June 2000, the age on 9 June
    // 2020 is 19, not 20.
    if (m < bm || (m == bm && d < bd))
        --age;
    // Years are used from two on; a child of one gets months, 12 to 23.
    if (age > 1)
        return QString::number(age) + (Short ? QLatin1String(" yrs") : QLatin1String(" year old"));
    const int months = MonthsBetween(ADate, BirthDate);
    if (months != 0)
        return QString::number(months) +
               (Short ? QLatin1String(" mos") : QLatin1String(" month old"));
    // Less than a whole month old. floor cuts off the time of day, so only calendar days are
    // counted and the day of birth gives 0.
    const auto days = std::llabs(std::int64_t(std::floor(double(ADate))) -
                                 std::int64_t(std::floor(double(BirthDate))));
    return QString::number(days) + (Short ? QLatin1String(" dys") : QLatin1String(" day old"));
}

bool ZOLTLib::ConvertStringToTime(const QString &InputStr, TDateTime StartTime, TDateTime EndTime,
                                  TDateTime &ResultTime) {
    // Anything thrown below counts as text that is not a time. ResultTime is written in one place,
    // just before success, so on false it keeps its old value.
    try {
        const QString s = TrimBlanks(InputStr).toUpper();
        enum class Meridiem { Unknown, AM, PM } meridiem = Meridiem::Unknown;
        const auto read = [&meridiem](QChar c) {
            if (c == u'A')
                meridiem = Meridiem::AM;
            else if (c == u'P')
                meridiem = Meridiem::PM;
            return meridiem != Meridiem::Unknown;
        };
        // The || stops at the first mark found: the last character for "8:30p", the one before it
        // for "8:30 PM", the first for a mark put in front.
        if (s.size() > 1)
            read(s.at(s.size() - 1)) || read(s.at(s.size() - 2)) || read(s.at(0));

        // Letters are separators, so the AM or PM drops out here: "8:30 PM" leaves 8 and 30.
        const QStringList pieces = SplitAtSeparators(s);
        if (pieces.isEmpty() || pieces.size() > 2)
            return false;
        int hour = 0, minute = 0;
        if (!ParseSmallInt(pieces[0], hour))
            return false;
        if (pieces.size() == 2) {
            if (!ParseSmallInt(pieces[1], minute))
                return false;
        } else if (hour > 100) {
            // Digits typed without a separator: 830 is 8 and 30, 1430 is 14 and 30.
            minute = hour % 100;
            hour /= 100;
        }
        // Fixed before the hour is changed. An hour above 12 is taken at its word, so a mark
        // beside it has no effect.
        const bool twentyFourHour = hour > 12;
        if (!twentyFourHour) {
            // 12 AM is midnight, hour 0, and 12 PM stays 12. A bare 12 becomes 0 as well; the
            // window below can bring it back to noon.
            if (meridiem == Meridiem::PM && hour < 12)
                hour += 12;
            else if (meridiem != Meridiem::PM && hour == 12)
                hour = 0;
        }
        if (minute < 0 || minute > 59 || hour < 0 || hour > 23)
            return false;

        const std::int64_t startMs = TimeOfDayMs(StartTime), endMs = TimeOfDayMs(EndTime);
        const bool hasWindow = startMs < endMs;
        // With a window of 08:00 to 17:00, "2:15" is outside and 14:15 inside, so it becomes
        // 14:15; "9:00" is inside and stays. Without a window every time is inside and no
        // afternoon is guessed.
        const auto inside = [&](int h) {
            const std::int64_t ms = (std::int64_t(h) * 60 + minute) * 60000;
            return !hasWindow || (startMs <= ms && ms <= endMs);
        };
        // A time read as 24-hour needs no guess; 12 hours on would only wrap past midnight.
        if (meridiem == Meridiem::Unknown && !twentyFourHour && !inside(hour) && inside(hour + 12))
            hour += 12;
        ResultTime = EncodeTime(hour, minute, 0, 0);
        return true;
    } catch (...) {
        return false;
    }
}

// Colours

TZOLTRGB ZOLTLib::ColorToRGB(TColor Color) {
    std::uint32_t bgr = std::uint32_t(Color);
    // A negative value is a system colour with its palette index in the low byte; an index past
    // the table gives black.
    if (Color < 0) {
        const std::uint32_t index = bgr & 0xFF;
        const std::uint32_t rgb =
            index < std::size(kSystemColors) ? kSystemColors[index] : 0x000000;
        // Palette entries are red first, colour values blue first, so the outer bytes change
        // places: 0x99B4D1 becomes 0xD1B499, and the code below reads red as 0x99.
        bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    }
    TZOLTRGB result;
    result.SetValue(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    return result;
}

TColor ZOLTLib::AutoCalcForegroundColor(TColor Background, int Threshold) {
    const TZOLTRGB c = ColorToRGB(Background);
    // Half to even, as the class library rounds.
    const int brightness = int(std::nearbyint(0.299 * c.R + 0.587 * c.G + 0.114 * c.B));
    // White has brightness 255, so the difference 0 is below a positive Threshold and the text is
    // black; black gives 255 and gets white text for a Threshold up to 255. A higher Threshold
    // puts black text on more backgrounds.
    return 255 - brightness < Threshold ? clBlack : clWhite;
}

QByteArray ZOLTLib::ComponentToString(TComponent *SomeComp) {
    TMemoryStream binary;
    WriteComponentToStream(binary, SomeComp);
    // Writing leaves the position at the end; the conversion must read from the start.
    binary.SetPosition(0);
    TMemoryStream text;
    ObjectBinaryToText(binary, text);
    return text.Bytes();
}

void ZOLTLib::ComponentFromString(const QByteArray &SomeStr, TComponent *SomeComp) {
    if (!SomeComp)
        throw EArgumentException(QStringLiteral("ComponentFromString needs a component"));
    TBytesStream text(SomeStr);
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    // Back to the start, or the reader would begin behind the converted data. SomeComp itself is
    // filled; no new component is returned.
    binary.SetPosition(0);
    ReadComponentFromStream(binary, SomeComp);
}
