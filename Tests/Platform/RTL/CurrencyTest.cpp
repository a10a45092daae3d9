#include "RTL/Currency.h"
#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

struct TextCase {
    const char *text;
    std::int64_t raw;
    const char *shortest;
};

void PrintTo(const TextCase &c, std::ostream *os) {
    *os << '"' << c.text << '"';
}

class CurrencyText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CurrencyText, ParsesAndWritesBack) {
    const TextCase c = GetParam();
    const Currency v = Currency::FromString(QString::fromLatin1(c.text));
    EXPECT_EQ(v.Raw(), c.raw) << c.text;
    EXPECT_EQ(v.ToString(), QString::fromLatin1(c.shortest));
    EXPECT_EQ(Currency::FromString(v.ToString()), v);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyText,
    ::testing::Values(TextCase{"0", 0, "0"}, TextCase{"-0", 0, "0"},
                      TextCase{"12.5", 125000, "12.5"}, TextCase{" 12.50 ", 125000, "12.5"},
                      TextCase{"+3", 30000, "3"}, TextCase{".5", 5000, "0.5"},
                      TextCase{"7.", 70000, "7"}, TextCase{"-0.0001", -1, "-0.0001"},
                      TextCase{"0012.3400", 123400, "12.34"},
                      // Extra decimals round half away from zero.
                      TextCase{"1.00005", 10001, "1.0001"}, TextCase{"1.000049999", 10000, "1"},
                      TextCase{"-1.00005", -10001, "-1.0001"}, TextCase{"2.5E2", 2500000, "250"},
                      TextCase{"125e-4", 125, "0.0125"}, TextCase{"1e-9", 0, "0"},
                      TextCase{"922337203685477.5807", std::numeric_limits<std::int64_t>::max(),
                               "922337203685477.5807"},
                      TextCase{"-922337203685477.5808", std::numeric_limits<std::int64_t>::min(),
                               "-922337203685477.5808"}));

TEST(Currency, BadTextIsAConvertErrorWithTheTextInTheMessage) {
    for (const char *text : {"", " ", "-", ".", "1,000", "12a", "1e", "1.2.3", "$5", "١٢"}) {
        Currency c;
        EXPECT_FALSE(Currency::TryFromString(QString::fromUtf8(text), c)) << text;
        try {
            Currency::FromString(QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid floating point value")
                                       .arg(QString::fromUtf8(text)));
        }
    }
}

TEST(Currency, OutOfRangeTextOverflows) {
    for (const char *text :
         {"922337203685477.5808", "-922337203685477.58085", "1e15", "99999999999999999999"})
        EXPECT_THROW(Currency::FromString(QString::fromLatin1(text)), EOverflow) << text;
}

TEST(Currency, ArithmeticRoundsHalfAwayFromZero) {
    const auto c = [](const char *t) { return Currency::FromString(QString::fromLatin1(t)); };
    EXPECT_EQ(c("0.1") + c("0.2"), c("0.3"));
    EXPECT_EQ(c("10") - c("10.0001"), c("-0.0001"));
    EXPECT_EQ(c("1.0001") * c("0.5"), c("0.5001")); // 0.50005 rounds up
    EXPECT_EQ(c("-1.0001") * c("0.5"), c("-0.5001"));
    EXPECT_EQ(c("10") / c("3"), c("3.3333"));
    EXPECT_EQ(c("20") / c("3"), c("6.6667"));
    EXPECT_EQ(c("-20") / c("3"), c("-6.6667"));
    EXPECT_EQ(Currency(5) * 3, c("15"));
    EXPECT_EQ(c("2.345").Rounded(2), c("2.35"));
    EXPECT_EQ(c("-2.345").Rounded(2), c("-2.35"));
    EXPECT_EQ(c("2.3449").Rounded(2), c("2.34"));
    EXPECT_EQ(c("2.5").Rounded(0), c("3"));
    EXPECT_EQ(c("2.345").ToString(2), QStringLiteral("2.35"));
    EXPECT_EQ(c("-0.004").ToString(2), QStringLiteral("0.00"));
    EXPECT_EQ(c("1234.5").ToString(2, QLatin1Char(',')), QStringLiteral("1234,50"));
    EXPECT_LT(c("-1"), c("0.0001"));
}

TEST(Currency, OverflowIsRefusedAndLeavesTheValue) {
    const Currency max = Currency::FromRaw(std::numeric_limits<std::int64_t>::max());
    const Currency min = Currency::FromRaw(std::numeric_limits<std::int64_t>::min());
    Currency v = max;
    EXPECT_THROW(v += Currency::FromRaw(1), EOverflow);
    EXPECT_EQ(v, max);
    EXPECT_THROW(min - Currency::FromRaw(1), EOverflow);
    EXPECT_THROW(-min, EOverflow);
    EXPECT_THROW(max * Currency(2), EOverflow);
    EXPECT_THROW(max.Rounded(0), EOverflow);
    EXPECT_THROW(Currency::FromInt64(std::int64_t(1) << 62), EOverflow);
    EXPECT_THROW(Currency(1) / Currency(), EZeroDivide);
    EXPECT_EQ(min.ToString(4), QStringLiteral("-922337203685477.5808"));
}

TEST(Currency, FromDoubleUsesTheShortestText) {
    EXPECT_EQ(Currency::FromDouble(1.00005).Raw(), 10001);
    EXPECT_EQ(Currency::FromDouble(0.1 + 0.2).Raw(), 3000);
    EXPECT_EQ(Currency::FromDouble(-2.5).Raw(), -25000);
    EXPECT_EQ(Currency::FromDouble(1e-7).Raw(), 0);
    EXPECT_THROW(Currency::FromDouble(1e300), EOverflow);
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
    EXPECT_DOUBLE_EQ(Currency::FromRaw(125).ToDouble(), 0.0125);
}

} // namespace
