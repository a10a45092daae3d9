#include "uZOLTNumberToWords.h"

#include "RTL/Currency.h"
#include "RTL/SysUtils.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A locale whose separators differ from the words' own grouping: the words must not change.
class ZOLTNumberToWordsTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    TZOLTNumberToWords Words;
};

TEST_F(ZOLTNumberToWordsTest, SpeaksNumbersAndAmounts) {
    struct Case {
        double Number;
        bool UseCurrency;
        const char *Expected;
    };
    const Case Cases[] = {
        {1234.56, true, "one thousand, two hundred and thirty four dollars and fifty six cents"},
        {1, true, "one dollar"},
        {0.01, true, "one cent"},
        {0, true, ""},
        {0, false, ""},
        {1.01, true, "one dollar and one cent"},
        {21, true, "twenty one dollars"},
        {0.5, true, "fifty cents"},
        {12.345, true, "twelve dollars and thirty four cents"}, // cut, not rounded
        {1000000, false, "one million"},
        {1000001, false, "one million, one"},
        {1001000, false, "one million, one thousand"},
        {110, false, "one hundred and ten"},
        {115, false, "one hundred and fifteen"},
        {900, false, "nine hundred"},
        {1e17, false, "one hundred quadrillion"},
        {-2.5, false, "negative two decimal five"},
        {-2.5, true, "minus two dollars and fifty cents"},
        {0.25, false, "decimal two five"},
        {3.0625, false, "three decimal zero six two five"},
        // Cents that cut to nothing: no "and cents".
        {5.001, true, "five dollars"},
        {-0.001, true, ""},
    };
    for (const Case &C : Cases)
        EXPECT_EQ(Words.NumberToWords(C.Number, C.UseCurrency).toStdString(), C.Expected)
            << C.Number;
}

TEST_F(ZOLTNumberToWordsTest, TooLargeOrNotANumberRaises) {
    for (double Number :
         {1e18, -1e18, 1e300, std::nan(""), std::numeric_limits<double>::infinity()}) {
        try {
            Words.NumberToWords(Number, false);
            ADD_FAILURE() << Number;
        } catch (const EOverflow &E) {
            EXPECT_EQ(E.Message(), "Error converting value to words:  value is too large.");
        }
    }
    EXPECT_EQ(Words.NumberToWords(999999999999999872.0, false).left(32),
              "nine hundred and ninety nine qua");
}

TEST_F(ZOLTNumberToWordsTest, CurrencyIsSpokenExactly) {
    EXPECT_EQ(Words.NumberToWords(Currency::FromString("1234.56"), true),
              "one thousand, two hundred and thirty four dollars and fifty six cents");
    EXPECT_EQ(Words.NumberToWords(Currency::FromString("-0.0100"), true), "minus one cent");
    EXPECT_EQ(Words.NumberToWords(Currency::FromString("7.0625"), false),
              "seven decimal zero six two five");
    EXPECT_EQ(
        Words.NumberToWords(Currency::FromRaw(std::numeric_limits<std::int64_t>::min()), true),
        "minus nine hundred and twenty two trillion, three hundred and thirty seven billion, "
        "two hundred and three million, six hundred and eighty five thousand, four hundred "
        "and seventy seven dollars and fifty eight cents");
}

} // namespace
