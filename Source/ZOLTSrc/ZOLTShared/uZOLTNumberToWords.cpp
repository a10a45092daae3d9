#include "uZOLTNumberToWords.h"

#include "RTL/SysUtils.h"

#include <cmath>
#include <cstdint>

namespace {
const char *const UnitWords[] = {"zero ",    "one ",     "two ",       "three ",    "four ",
                                 "five ",    "six ",     "seven ",     "eight ",    "nine ",
                                 "ten ",     "eleven ",  "twelve ",    "thirteen ", "fourteen ",
                                 "fifteen ", "sixteen ", "seventeen ", "eighteen ", "nineteen "};
// For the tens digits 2 to 9.
const char *const TensWords[] = {"twenty ", "thirty ",  "forty ",  "fifty ",
                                 "sixty ",  "seventy ", "eighty ", "ninety "};
// For the groups of three digits from the second upwards.
const char *const ScaleWords[] = {"thousand, ", "million, ", "billion, ", "trillion, ",
                                  "quadrillion, "};
constexpr int MaxWholeDigits = 18;

[[noreturn]] void RaiseTooLarge() {
    throw EOverflow(QStringLiteral("Error converting value to words:  value is too large."));
}

// The words of one group of up to three digits; zero digits say nothing.
QString GroupWords(int Group) {
    const int Hundreds = Group / 100;
    const int LastTwo = Group % 100;
    const int Tens = LastTwo / 10;
    const int Units = LastTwo % 10;
    QString Result;
    if (Hundreds > 0) {
        Result += QLatin1String(UnitWords[Hundreds]) + QLatin1String("hundred ");
        if (LastTwo != 0)
            Result += QLatin1String("and ");
    }
    if (Tens == 1)
        return Result + QLatin1String(UnitWords[LastTwo]);
    if (Tens >= 2)
        Result += QLatin1String(TensWords[Tens - 2]);
    if (Units > 0)
        Result += QLatin1String(UnitWords[Units]);
    return Result;
}

// The amount as its decimal digits: Whole without leading zeros ("" for zero), Fraction without
// trailing zeros.
QString Words(bool Negative, const QString &Whole, const QString &Fraction, bool UseCurrency) {
    if (Whole.size() > MaxWholeDigits)
        RaiseTooLarge();

    QString Result;
    int Scale = 0;
    for (int End = int(Whole.size()); End > 0; End -= 3, ++Scale) {
        const int Start = qMax(0, End - 3);
        const int Group = Whole.mid(Start, End - Start).toInt();
        if (Group == 0)
            continue;
        QString Part = GroupWords(Group);
        if (Scale > 0)
            Part += QLatin1String(ScaleWords[Scale - 1]);
        Result.prepend(Part);
    }
    if (Result.endsWith(QLatin1String(", ")))
        Result.replace(Result.size() - 2, 2, QLatin1String(" "));

    const bool One = Result == QLatin1String("one ");
    if (UseCurrency) {
        // Two digits of cents, cut; cents that cut to nothing leave no "and cents" behind.
        const QString Cents = (Fraction + QLatin1Char('0')).left(2);
        if (!Fraction.isEmpty() && Cents != QLatin1String("00")) {
            if (!Result.isEmpty())
                Result += QLatin1String(One ? "dollar and " : "dollars and ");
            const QString CentWords = GroupWords(Cents.toInt());
            Result +=
                CentWords + QLatin1String(CentWords == QLatin1String("one ") ? "cent" : "cents");
        } else if (!Result.isEmpty()) {
            Result += QLatin1String(One ? "dollar" : "dollars");
        }
    } else if (!Fraction.isEmpty()) {
        Result += QLatin1String("decimal ");
        for (QChar Digit : Fraction)
            Result += QLatin1String(UnitWords[Digit.digitValue()]);
    }

    // No sign before nothing (an amount below a cent).
    if (Negative && !Result.isEmpty())
        Result.prepend(QLatin1String(UseCurrency ? "minus " : "negative "));
    return Result.trimmed();
}

QString WithoutTrailingZeros(QString Digits) {
    while (Digits.endsWith(QLatin1Char('0')))
        Digits.chop(1);
    return Digits;
}
} // namespace

TZOLTNumberToWords::TZOLTNumberToWords() = default;

TZOLTNumberToWords::~TZOLTNumberToWords() = default;

QString TZOLTNumberToWords::NumberToWords(double Number, bool UseCurrency) const {
    if (!std::isfinite(Number))
        RaiseTooLarge();
    const double Magnitude = std::fabs(Number);
    if (Magnitude >= 1e18)
        RaiseTooLarge();
    // Not the locale's formatting: the digits are what matters here.
    const QString Text = QString::number(Magnitude, 'f', 9);
    const qsizetype Point = Text.indexOf(QLatin1Char('.'));
    QString Whole = Point < 0 ? Text : Text.left(Point);
    const QString Fraction = Point < 0 ? QString() : WithoutTrailingZeros(Text.mid(Point + 1));
    while (Whole.startsWith(QLatin1Char('0')))
        Whole.remove(0, 1);
    return Words(Number < 0, Whole, Fraction, UseCurrency);
}

QString TZOLTNumberToWords::NumberToWords(Currency Number, bool UseCurrency) const {
    const std::int64_t Raw = Number.Raw();
    // Unsigned, as the magnitude of the lowest value does not fit the signed type.
    const std::uint64_t Magnitude = Raw < 0 ? std::uint64_t(-(Raw + 1)) + 1 : std::uint64_t(Raw);
    const std::uint64_t WholeValue = Magnitude / std::uint64_t(Currency::Scale);
    const QString Whole = WholeValue == 0 ? QString() : QString::number(WholeValue);
    const QString Fraction = WithoutTrailingZeros(QStringLiteral("%1").arg(
        Magnitude % std::uint64_t(Currency::Scale), 4, 10, QLatin1Char('0')));
    return Words(Raw < 0, Whole, Fraction, UseCurrency);
}
