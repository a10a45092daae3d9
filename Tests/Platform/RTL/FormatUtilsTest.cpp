#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <ostream>

namespace {

// Every test starts from the default settings under a locale and zone that differ from the
// formats', so a result that leaks the machine's locale shows.
class FormatUtils : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        qputenv("TZ", "Europe/Berlin");
        tzset();
        FormatSettings() = TFormatSettings{};
    }
    void TearDown() override {
        FormatSettings() = TFormatSettings{};
        QLocale::setDefault(QLocale::c());
    }
};

template <typename Value> struct FormatCase {
    const char *format;
    Value value;
    const char *expected;
};

template <typename Value> void PrintTo(const FormatCase<Value> &c, std::ostream *os) {
    *os << '"' << c.format << "\" -> \"" << c.expected << '"';
}

// Wednesday 5 March 2014, 14:07:09.045.
const TDateTime Sample = EncodeDateTime(2014, 3, 5, 14, 7, 9, 45);

class DateFormats : public FormatUtils, public ::testing::WithParamInterface<FormatCase<double>> {};

TEST_P(DateFormats, FormatsAsTheClassLibrary) {
    const auto &c = GetParam();
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateFormats,
    ::testing::Values(
        FormatCase<double>{"mm/dd/yyyy", Sample, "03/05/2014"},
        FormatCase<double>{"m/d/yy", Sample, "3/5/14"}, FormatCase<double>{"yyy", Sample, "2014"},
        FormatCase<double>{"ddd dddd mmm mmmm", Sample, "Wed Wednesday Mar March"},
        FormatCase<double>{"ddddd", Sample, "3/5/2014"},
        FormatCase<double>{"dddddd", Sample, "Wednesday, March 5, 2014"},
        FormatCase<double>{"c", Sample, "3/5/2014 2:07:09 PM"},
        FormatCase<double>{"", Sample, "3/5/2014 2:07:09 PM"},
        FormatCase<double>{"c", EncodeDate(2014, 3, 5), "3/5/2014"},
        FormatCase<double>{"t|tt", Sample, "2:07 PM|2:07:09 PM"},
        // m right after an h is the minute, with only separators or quoted text between.
        FormatCase<double>{"hh:mm", Sample, "14:07"}, FormatCase<double>{"h m", Sample, "14 7"},
        FormatCase<double>{"hh' h 'mm", Sample, "14 h 07"},
        FormatCase<double>{"hh x mm", Sample, "14 x 03"},
        FormatCase<double>{"mm:ss", Sample, "03:09"},
        FormatCase<double>{"hh:nn:ss.zzz z", Sample, "14:07:09.045 45"},
        // The 12-hour clock and the letters of am/pm as written.
        FormatCase<double>{"hh:mm AM/PM", Sample, "02:07 PM"},
        FormatCase<double>{"h:nn am/pm", Sample, "2:07 pm"},
        FormatCase<double>{"h:nn Am/pM", Sample, "2:07 pM"},
        FormatCase<double>{"h:nn a/p", EncodeTime(9, 5, 0, 0), "9:05 a"},
        FormatCase<double>{"h:nn ampm", EncodeTime(9, 5, 0, 0), "9:05 AM"},
        FormatCase<double>{"AM/PM h", EncodeTime(15, 0, 0, 0), "PM 3"},
        FormatCase<double>{"h:nn AM/PM", 0.0, "12:00 AM"},
        FormatCase<double>{"h:nn AM/PM", EncodeTime(12, 30, 0, 0), "12:30 PM"},
        FormatCase<double>{"h 'am' hh:nn", EncodeTime(15, 0, 0, 0), "15 am 15:00"},
        FormatCase<double>{"aaa aaaa", Sample, "Wed Wednesday"},
        // Quoted text, either quote, as is; the separators come from the settings.
        FormatCase<double>{"yyyy-mm-dd\"T\"hh:nn:ss", Sample, "2014-03-05T14:07:09"},
        FormatCase<double>{"'Day' d 'of' mmmm", Sample, "Day 5 of March"},
        FormatCase<double>{"\"unclosed d", Sample, "unclosed d"},
        FormatCase<double>{"yyyy-mm-dd hh:nn", -1.25, "1899-12-29 06:00"},
        FormatCase<double>{"dddd", -1.0, "Friday"},
        FormatCase<double>{"mm/dd/yyyy hh:nn:ss", 2.999999999, "01/02/1900 00:00:00"}));

TEST_F(FormatUtils, DateSeparatorsAndNamesComeFromTheSettings) {
    TFormatSettings fs;
    fs.DateSeparator = QLatin1Char('-');
    fs.TimeSeparator = QLatin1Char('.');
    fs.LongMonthNames[2] = QStringLiteral("Maerz");
    fs.TimePMString = QStringLiteral("pm");
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn mmmm ampm"), Sample, fs),
              QStringLiteral("05-03-2014 02.07 Maerz pm"));
    // The process-wide settings serve every call without its own.
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    EXPECT_EQ(DateToStr(Sample), QStringLiteral("2014/03/05"));
}

TEST_F(FormatUtils, NestedFormatsStopAtTheSecondLevel) {
    TFormatSettings fs;
    fs.ShortDateFormat = QStringLiteral("ddddd|d");
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddddd"), Sample, fs), QStringLiteral("|5"));
}

class FloatFormats : public FormatUtils,
                     public ::testing::WithParamInterface<FormatCase<double>> {};

TEST_P(FloatFormats, FormatsAsTheClassLibrary) {
    const auto &c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatFormats,
    ::testing::Values(
        FormatCase<double>{"#,##0.00", 1234.5, "1,234.50"},
        FormatCase<double>{"#,##0.00", 1234567.891, "1,234,567.89"},
        FormatCase<double>{"#,##0.00", -1234.5, "-1,234.50"},
        FormatCase<double>{"#,##0.00", 0.0, "0.00"},
        FormatCase<double>{"$#,##0.00;($#,##0.00)", -1234.5, "($1,234.50)"},
        FormatCase<double>{"$#,##0.00;($#,##0.00)", 1234.5, "$1,234.50"},
        FormatCase<double>{"$#,##0.00;($#,##0.00)", 0.0, "$0.00"},
        // What rounds to zero is zero: no sign, no negative section.
        FormatCase<double>{"$#,##0.00;($#,##0.00)", -0.001, "$0.00"},
        FormatCase<double>{"0.00", -0.004, "0.00"},
        FormatCase<double>{"0.00;(0.00);\"nil\"", 0.001, "nil"},
        FormatCase<double>{"0.00;(0.00);\"nil\"", -0.001, "nil"},
        FormatCase<double>{"0.00;;\"nil\"", -2.5, "-2.50"}, FormatCase<double>{"0.###", 1.5, "1.5"},
        FormatCase<double>{"0.###", 2.0, "2"}, FormatCase<double>{"0.###", 1.23456, "1.235"},
        FormatCase<double>{"0.#0", 1.5, "1.50"}, FormatCase<double>{"#.##", 0.0, ""},
        FormatCase<double>{"#.##", 0.5, ".5"}, FormatCase<double>{".00", 12.5, "12.50"},
        FormatCase<double>{"0000", 12.0, "0012"}, FormatCase<double>{"0", 123456.0, "123456"},
        FormatCase<double>{"#,##0", 1234567.0, "1,234,567"},
        FormatCase<double>{"000-00-0000", 123456789.0, "123-45-6789"},
        FormatCase<double>{"'#'0 \"%\"", 5.0, "#5 %"},
        FormatCase<double>{"#,##0.00%;(#,##0.00%)", 12.5, "12.50%"},
        // Half away from zero, on the number as written.
        FormatCase<double>{"0", 0.5, "1"}, FormatCase<double>{"0", 1.5, "2"},
        FormatCase<double>{"0", 2.5, "3"}, FormatCase<double>{"0", -2.5, "-3"},
        FormatCase<double>{"0.00", 1.005, "1.01"}, FormatCase<double>{"0.00", 0.125, "0.13"},
        FormatCase<double>{"0.00", -0.125, "-0.13"}, FormatCase<double>{"0.00", 9.995, "10.00"},
        FormatCase<double>{"0.00E+00", 12345.0, "1.23E+04"},
        FormatCase<double>{"0.00E+00", 0.000123, "1.23E-04"},
        FormatCase<double>{"0.00E+00", 9.999, "1.00E+01"},
        FormatCase<double>{"0.00E+00", -12345.0, "-1.23E+04"},
        FormatCase<double>{"0.00E+00", 0.0, "0.00E+00"},
        FormatCase<double>{"00.00E+00", 12345.0, "12.35E+03"},
        FormatCase<double>{"0.0E-0", 12345.0, "1.2E4"},
        FormatCase<double>{"0.0e-0", 0.00012, "1.2e-4"},
        FormatCase<double>{"0.0E+0 'units'", 5.0, "5.0E+0 units"},
        // An empty format, or one too narrow for the number, falls back to the general text.
        FormatCase<double>{"", 1.5, "1.5"}, FormatCase<double>{";(0)", -1.5, "-1.5"},
        FormatCase<double>{"0.00", 1e20, "1E20"}));

TEST_F(FormatUtils, FloatToStrUsesFifteenSignificantDigits) {
    EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(FloatToStr(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(FloatToStr(100.0), QStringLiteral("100"));
    EXPECT_EQ(FloatToStr(-0.0), QStringLiteral("0"));
    EXPECT_EQ(FloatToStr(0.0001), QStringLiteral("0.0001"));
    EXPECT_EQ(FloatToStr(0.00001), QStringLiteral("1E-5"));
    EXPECT_EQ(FloatToStr(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(FloatToStr(123456789012345678.0), QStringLiteral("1.23456789012346E17"));
    EXPECT_EQ(FloatToStr(-2.5e-10), QStringLiteral("-2.5E-10"));
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), -std::numeric_limits<double>::infinity()),
              QStringLiteral("-INF"));

    TFormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char('.');
    EXPECT_EQ(FloatToStr(1.5, fs), QStringLiteral("1,5"));
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5, fs), QStringLiteral("1.234,50"));
}

TEST_F(FormatUtils, FloatToStrFLayouts) {
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 15, 2), QStringLiteral("1234.57"));
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffNumber, 15, 2), QStringLiteral("1,234.57"));
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffExponent, 4, 2), QStringLiteral("1.235E+03"));
    EXPECT_EQ(FloatToStrF(-0.004, TFloatFormat::ffFixed, 15, 2), QStringLiteral("0.00"));
    EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2), QStringLiteral("($1,234.50)"));
}

TEST_F(FormatUtils, MoneyIsFormattedExactly) {
    const Currency max = Currency::FromRaw(std::numeric_limits<std::int64_t>::max());
    const Currency min = Currency::FromRaw(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(FormatCurr(QStringLiteral("#,##0.0000"), max),
              QStringLiteral("922,337,203,685,477.5807"));
    EXPECT_EQ(FormatCurr(QStringLiteral("#,##0.00"), max),
              QStringLiteral("922,337,203,685,477.58"));
    EXPECT_EQ(FormatCurr(QStringLiteral("$#,##0.00;($#,##0.00)"), min),
              QStringLiteral("($922,337,203,685,477.58)"));
    // Beyond a double's digits: the last places survive.
    EXPECT_EQ(FormatCurr(QStringLiteral("0.0000"), Currency::FromRaw(90071992547409931)),
              QStringLiteral("9007199254740.9931"));
    EXPECT_EQ(FormatCurr(QStringLiteral("0.00"), Currency::FromRaw(90071992547409950)),
              QStringLiteral("9007199254741.00"));
    EXPECT_EQ(FormatCurr(QStringLiteral("0.00"), Currency::FromString(QStringLiteral("-0.125"))),
              QStringLiteral("-0.13"));
    EXPECT_EQ(FormatCurr(QStringLiteral("$#,##0.00;($#,##0.00)"),
                         Currency::FromString(QStringLiteral("-0.0049"))),
              QStringLiteral("$0.00"));
    EXPECT_EQ(FormatCurr(QString(), Currency::FromString(QStringLiteral("12.5"))),
              QStringLiteral("12.5"));

    EXPECT_EQ(CurrToStr(Currency::FromString(QStringLiteral("-0.0001"))),
              QStringLiteral("-0.0001"));
    EXPECT_EQ(CurrToStrF(max, TFloatFormat::ffNumber, 4),
              QStringLiteral("922,337,203,685,477.5807"));
    EXPECT_EQ(
        CurrToStrF(Currency::FromString(QStringLiteral("-1234.5")), TFloatFormat::ffCurrency, 2),
        QStringLiteral("($1,234.50)"));
}

TEST_F(FormatUtils, CurrencyLayoutsFollowTheSettings) {
    TFormatSettings fs;
    const Currency amount = Currency::FromString(QStringLiteral("-5"));
    struct {
        int neg;
        const char *expected;
    } cases[] = {{0, "($5.00)"},  {1, "-$5.00"},    {3, "$5.00-"},   {8, "-5.00 $"},
                 {12, "$ -5.00"}, {14, "($ 5.00)"}, {15, "(5.00 $)"}};
    for (const auto &c : cases) {
        fs.NegCurrFormat = quint8(c.neg);
        EXPECT_EQ(CurrToStrF(amount, TFloatFormat::ffCurrency, 2, fs), QLatin1String(c.expected))
            << c.neg;
    }
    fs.CurrencyFormat = 3;
    EXPECT_EQ(CurrToStrF(Currency(5), TFloatFormat::ffCurrency, 2, fs), QStringLiteral("5.00 $"));
}

// -- reading

TEST_F(FormatUtils, ReadsDatesInTheShortDateOrder) {
    EXPECT_EQ(StrToDate(QStringLiteral("3/5/2014")), EncodeDate(2014, 3, 5));
    EXPECT_EQ(StrToDate(QStringLiteral(" 03 / 05 / 2014 ")), EncodeDate(2014, 3, 5));
    EXPECT_EQ(StrToDate(QStringLiteral("3/5")), EncodeDate(QDate::currentDate().year(), 3, 5));

    TFormatSettings dmy;
    dmy.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    dmy.DateSeparator = QLatin1Char('.');
    EXPECT_EQ(StrToDate(QStringLiteral("5.3.2014"), dmy), EncodeDate(2014, 3, 5));
    TFormatSettings ymd;
    ymd.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    EXPECT_EQ(StrToDate(QStringLiteral("2014/3/5"), ymd), EncodeDate(2014, 3, 5));
    EXPECT_EQ(StrToDate(QStringLiteral("14/3/5"), ymd), EncodeDate(2014, 3, 5));
}

TEST_F(FormatUtils, TwoDigitYearsFallInTheCenturyWindow) {
    // With the default window of 50 these hold for any current year from 2000 to 2049.
    EXPECT_EQ(StrToDate(QStringLiteral("1/2/15")), EncodeDate(2015, 1, 2));
    EXPECT_EQ(StrToDate(QStringLiteral("1/2/5")), EncodeDate(2005, 1, 2));
    EXPECT_EQ(StrToDate(QStringLiteral("1/2/99")), EncodeDate(1999, 1, 2));
    EXPECT_EQ(StrToDate(QStringLiteral("1/2/0099")), EncodeDate(99, 1, 2));
    TFormatSettings noWindow;
    noWindow.TwoDigitYearCenturyWindow = 0;
    EXPECT_EQ(StrToDate(QStringLiteral("1/2/99"), noWindow),
              EncodeDate(QDate::currentDate().year() / 100 * 100 + 99, 1, 2));
}

TEST_F(FormatUtils, ReadsTimes) {
    struct {
        const char *text;
        int h, n, s, ms;
    } cases[] = {{"2:07 PM", 14, 7, 0, 0},      {"14:07:09", 14, 7, 9, 0},
                 {"pm 2:07", 14, 7, 0, 0},      {"12:00 AM", 0, 0, 0, 0},
                 {"12:30 pm", 12, 30, 0, 0},    {"5", 5, 0, 0, 0},
                 {"14:07:09.5", 14, 7, 9, 500}, {"1:02:03.045", 1, 2, 3, 45}};
    for (const auto &c : cases)
        EXPECT_EQ(StrToTime(QLatin1String(c.text)), EncodeTime(c.h, c.n, c.s, c.ms)) << c.text;
}

TEST_F(FormatUtils, ReadsDateTimesAndReadsBackWhatItWrites) {
    EXPECT_EQ(StrToDateTime(QStringLiteral("3/5/2014 2:07:09 PM")),
              EncodeDateTime(2014, 3, 5, 14, 7, 9, 0));
    EXPECT_EQ(StrToDateTime(QStringLiteral("3/5/2014")), EncodeDate(2014, 3, 5));
    EXPECT_EQ(StrToDateTime(QStringLiteral("14:07")), EncodeTime(14, 7, 0, 0));
    const TDateTime before = EncodeDateTime(1850, 6, 1, 18, 30, 0, 0);
    EXPECT_EQ(StrToDateTime(DateTimeToStr(before)), before);
    TDateTime value = 1.0;
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("3/5/2014 x"), value));
    EXPECT_EQ(value, 1.0);
}

template <typename F> std::string ConvertErrorOf(F f) {
    try {
        f();
    } catch (const EConvertError &e) {
        return e.Message().toStdString();
    }
    return "no error";
}

TEST_F(FormatUtils, BadTextRaisesTheConversionMessages) {
    EXPECT_EQ(ConvertErrorOf([] { StrToDate(QStringLiteral("13/1/2014")); }),
              "'13/1/2014' is not a valid date");
    EXPECT_EQ(ConvertErrorOf([] { StrToDate(QStringLiteral("2/30/2014")); }),
              "'2/30/2014' is not a valid date");
    EXPECT_EQ(ConvertErrorOf([] { StrToDate(QStringLiteral("1/2/2014x")); }),
              "'1/2/2014x' is not a valid date");
    EXPECT_EQ(ConvertErrorOf([] { StrToDate(QString()); }), "'' is not a valid date");
    EXPECT_EQ(ConvertErrorOf([] { StrToTime(QStringLiteral("13 PM")); }),
              "'13 PM' is not a valid time");
    EXPECT_EQ(ConvertErrorOf([] { StrToTime(QStringLiteral("24:00")); }),
              "'24:00' is not a valid time");
    EXPECT_EQ(ConvertErrorOf([] { StrToDateTime(QStringLiteral("3/5/2014 25:00")); }),
              "'3/5/2014 25:00' is not a valid date and time");
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat(QStringLiteral("1,000")); }),
              "'1,000' is not a valid floating point value");
    EXPECT_EQ(ConvertErrorOf([] { StrToCurr(QStringLiteral("12.5.1")); }),
              "'12.5.1' is not a valid floating point value");
    EXPECT_EQ(ConvertErrorOf([] { StrToInt(QStringLiteral("12 ")); }),
              "'12 ' is not a valid integer value");
    EXPECT_EQ(ConvertErrorOf([] { StrToInt(QStringLiteral("2147483648")); }),
              "'2147483648' is not a valid integer value");
}

TEST_F(FormatUtils, ReadsFloats) {
    EXPECT_EQ(StrToFloat(QStringLiteral(" -1.5e3 ")), -1500.0);
    EXPECT_EQ(StrToFloat(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(StrToFloat(QStringLiteral("5.")), 5.0);
    EXPECT_EQ(StrToFloat(QStringLiteral("1e-400")), 0.0);
    double v = 7;
    for (const char *bad : {"", "-", "1e", "1e400", "1.2.3", "0x10", "1 2"})
        EXPECT_FALSE(TryStrToFloat(QLatin1String(bad), v)) << bad;
    EXPECT_EQ(v, 7.0);
    TFormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(StrToFloat(QStringLiteral("1,5"), fs), 1.5);
    EXPECT_EQ(StrToFloatDef(QStringLiteral("1.5"), -1, fs), -1.0);
}

TEST_F(FormatUtils, ReadsMoneyExactly) {
    EXPECT_EQ(StrToCurr(QStringLiteral("922337203685477.5807")).Raw(),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StrToCurr(QStringLiteral("-0.00005")).Raw(), -1);
    TFormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(StrToCurr(QStringLiteral("12,34"), fs).Raw(), 123400);
    Currency c(3);
    EXPECT_FALSE(TryStrToCurr(QStringLiteral("1e30"), c));
    EXPECT_EQ(c, Currency(3));
    EXPECT_EQ(StrToCurrDef(QStringLiteral("x"), Currency(9)), Currency(9));
}

TEST_F(FormatUtils, ReadsIntegers) {
    struct {
        const char *text;
        int value;
    } cases[] = {{"42", 42},
                 {"  -42", -42},
                 {"+7", 7},
                 {"$FF", 255},
                 {"0x1f", 31},
                 {"2147483647", 2147483647},
                 {"-2147483648", std::numeric_limits<int>::min()},
                 {"$FFFFFFFF", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(StrToInt(QLatin1String(c.text)), c.value) << c.text;
    int v = 5;
    for (const char *bad : {"", " ", "-", "1.5", "12a", "$", "$100000000", "-2147483649"})
        EXPECT_FALSE(TryStrToInt(QLatin1String(bad), v)) << bad;
    EXPECT_EQ(v, 5);
    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 7), 7);
    EXPECT_EQ(StrToInt64(QStringLiteral("-9223372036854775808")),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(StrToInt64Def(QStringLiteral("9223372036854775808"), 3), 3);
}

} // namespace
