/*
 * Checks that a settings object formats dates, money, percentages, zip codes and phone numbers in
 * US practice whatever the machine's own region is. Before each test the fixture switches the
 * process to a French locale and Paris time and resets the shared format settings, so a formatter
 * that leaned on any of them would give a visibly different text. The tests then call the object's
 * own formatters, or hand its format strings and masks to the free formatting functions.
 */
#include "uZOLTFormatSettings.h"

#include "RTL/FormatUtils.h"
#include "RTL/MaskUtils.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <ctime>

namespace {

class ZOLTFormatSettings : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        qputenv("TZ", "Europe/Paris");
        tzset();
        // Assigned through the returned reference after the locale is switched, so nothing an
        // earlier test left in the shared settings carries over.
        FormatSettings() = TFormatSettings{};
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    TZOLTFormatSettings Settings;
};

// True when the call compiles with exactly these argument types. The call is never run, so the
// check costs nothing at run time.
template <class S, class... Args>
concept FormatsDateTime = requires(const S &Settings, Args... Values) {
    Settings.FormatDateTime(Values...);
};

Currency Money(const char *text) {
    return Currency::FromString(QLatin1String(text));
}

TEST_F(ZOLTFormatSettings, DatesAndTimesInUSPractice) {
    const TDateTime value = EncodeDateTime(2014, 3, 5, 14, 7, 9, 0);
    EXPECT_EQ(Settings.FormatDateTime(value), QStringLiteral("03/05/2014 02:07 PM"));
    EXPECT_EQ(Settings.FormatDateTime(value, true), QStringLiteral("03/05/2014 02:07:09 PM"));
    // The flag written first must not compile into the formatting of day 1.
    static_assert(FormatsDateTime<TZOLTFormatSettings, TDateTime, bool>);
    static_assert(!FormatsDateTime<TZOLTFormatSettings, bool, TDateTime>);
    EXPECT_EQ(Settings.FormatDate(value), QStringLiteral("03/05/2014"));
    EXPECT_EQ(Settings.FormatTime(value), QStringLiteral("02:07 PM"));
    // The date alone ignores the time and the time alone the date, also before day 0.
    const TDateTime early = EncodeDateTime(1899, 12, 29, 0, 30, 0, 0);
    // Day 0 is 12/30/1899, so this value is about -1.0208: the time counts forward from midnight
    // although the day is negative. Rounding down would reach day -2 and print 12/28.
    EXPECT_EQ(Settings.FormatDate(early), QStringLiteral("12/29/1899"));
    EXPECT_EQ(Settings.FormatTime(early), QStringLiteral("12:30 AM"));
    EXPECT_EQ(::FormatDateTime(Settings.DateFormatMonthYearOnly, value),
              QStringLiteral("Mar 2014"));
}

TEST_F(ZOLTFormatSettings, MoneyAndPercentages) {
    EXPECT_EQ(Settings.FormatCurrency(Money("-1234.5")), QStringLiteral("($1,234.50)"));
    EXPECT_EQ(Settings.FormatCurrency(Money("0")), QStringLiteral("$0.00"));
    // The largest Currency value. Doubles of this size lie 0.125 apart, so a detour through double
    // would turn .5807 into .625 and show the wrong cents.
    EXPECT_EQ(Settings.FormatCurrency(Money("922337203685477.5807")),
              QStringLiteral("$922,337,203,685,477.58"));
    EXPECT_EQ(Settings.FormatPercent(Money("12.5")), QStringLiteral("12.50%"));
    // A half is rounded away from zero, so 0.125 becomes 0.13 and not the 0.12 of rounding to
    // even.
    EXPECT_EQ(Settings.FormatPercent(Money("-0.125")), QStringLiteral("(0.13%)"));
    EXPECT_EQ(FormatCurr(Settings.CurrencyEditFormat, Money("-5")), QStringLiteral("(5.00)"));
}

TEST_F(ZOLTFormatSettings, ZipCodesAndPhoneNumbers) {
    EXPECT_EQ(Settings.FormatZipcode(QStringLiteral("123456789")), QStringLiteral("12345-6789"));
    EXPECT_EQ(Settings.FormatZipcode(QStringLiteral("62702")), QStringLiteral("62702"));
    EXPECT_EQ(Settings.FormatZipcode(QString()), QString());
    EXPECT_EQ(Settings.FormatPhoneNumber(QStringLiteral("5552013344"), QStringLiteral("12")),
              QStringLiteral("(555) 201-3344 x12"));
    EXPECT_EQ(Settings.FormatPhoneNumber(QStringLiteral("5552013344"), QString()),
              QStringLiteral("(555) 201-3344"));
    // An extension without a number gives nothing, not a lone " x12".
    EXPECT_EQ(Settings.FormatPhoneNumber(QString(), QStringLiteral("12")), QString());
    EXPECT_EQ(FormatMaskText(Settings.SSNEditMask, QStringLiteral("123456789")),
              QStringLiteral("123-45-6789"));
}

TEST_F(ZOLTFormatSettings, SetDefaultsRestoresEveryFormat) {
    // An untouched second object supplies the expected value, so the test need not repeat the
    // phone mask.
    const TZOLTFormatSettings defaults;
    Settings.DateFormat = QStringLiteral("yyyy-mm-dd");
    Settings.PhoneNumberEditMask = QStringLiteral("000;0;_");
    Settings.SetDefaults();
    EXPECT_EQ(Settings.DateFormat, QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(Settings.PhoneNumberEditMask, defaults.PhoneNumberEditMask);
    EXPECT_EQ(Settings.DateTimeFormat(), QStringLiteral("mm/dd/yyyy hh:mm AM/PM"));
    EXPECT_EQ(Settings.DateTimeFormatWithSecs(), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"));
    EXPECT_EQ(Settings.SSNEditMask, QStringLiteral("000\\-00\\-0000;0;_"));
}

} // namespace
