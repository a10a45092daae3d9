#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>

// Money: a 64-bit count of ten-thousandths, exact in text and arithmetic. Wherever a value is
// rounded to four places it rounds half away from zero; a result out of range raises EOverflow.
class KVRTL_EXPORT Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // Whole amounts convert implicitly, as the stored formulas add integers to money.
    constexpr Currency(int whole)
        : FValue(std::int64_t(whole) * Scale) {}

    static constexpr Currency FromRaw(std::int64_t tenThousandths) {
        Currency c;
        c.FValue = tenThousandths;
        return c;
    }
    static Currency FromInt64(std::int64_t whole);
    // Rounds the shortest text of the double, so 1.00005 is 1.0001 and not 1.0000.
    static Currency FromDouble(double value);
    // Text as "-1234.5678"; more than four decimals are rounded, an exponent is allowed.
    // Raises EConvertError for other text and EOverflow out of range.
    static Currency FromString(const QString &text, QChar decimalSeparator = QLatin1Char('.'));
    static bool TryFromString(const QString &text, Currency &result,
                              QChar decimalSeparator = QLatin1Char('.'));

    constexpr std::int64_t Raw() const { return FValue; }
    double ToDouble() const { return double(FValue) / double(Scale); }
    // The shortest exact text: "12.5", "-0.0001", "0".
    QString ToString(QChar decimalSeparator = QLatin1Char('.')) const;
    // Exactly `decimals` places (0 to 4), rounded half away from zero.
    QString ToString(int decimals, QChar decimalSeparator = QLatin1Char('.')) const;

    // Rounded to `decimals` places (0 to 4), half away from zero.
    Currency Rounded(int decimals) const;
    std::int64_t Trunc() const { return FValue / Scale; }

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    Currency &operator*=(Currency other);
    Currency &operator/=(Currency other);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, Currency b) { return a *= b; }
    // Raises EZeroDivide for a zero divisor.
    friend Currency operator/(Currency a, Currency b) { return a /= b; }

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) = default;

private:
    std::int64_t FValue = 0;
};

Q_DECLARE_METATYPE(Currency)
