/*
 * Checks how dates and times are read from and written to ISO 8601 text, how they convert between
 * local time and UTC, and the calendar arithmetic on top: day of the year, work days, and week,
 * month, quarter and year limits. The tests share a fixture that fixes the locale, time zone and
 * format settings, which are process-wide, so results do not depend on the machine. Parsing runs
 * as a table of cases, while the other groups compare single results. Several cases lie around day
 * 0 of the date-time type, 30 December 1899, where negative values need special care.
 */
#include "uZOLTDateTimeLib.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <ostream>

namespace {

class ZOLTDateTime : public ::testing::Test {
protected:
    // German writes a decimal comma, so the dots expected in the tests would break if the code
    // took separators from the locale. Phoenix has no daylight saving time, so its offset is -7
    // hours whatever the date.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        SetZone("America/Phoenix");
        FormatSettings() = TFormatSettings{};
    }
    void TearDown() override {
        FormatSettings() = TFormatSettings{};
        QLocale::setDefault(QLocale::c());
    }
    // Changing the variable alone is not enough: tzset makes the C library read it again.
    static void SetZone(const char *zone) {
        qputenv("TZ", zone);
        tzset();
    }
};

// Turns a raised Exception into "Class: message" so that one comparison checks both. If nothing is
// raised the text is "no error", which then shows up in the failed comparison. Exceptions of other
// types pass through.
template <typename F> std::string MessageOf(F f) {
    try {
        f();
    } catch (const Exception &e) {
        return e.ClassName().toStdString() + ": " + e.Message().toStdString();
    }
    return "no error";
}

using DT = TZOLTISO8601DateTimeType;
using TT = TZOLTISO8601TimeType;
// The offset a value reports when its text named none; it is distinct from UTC, which "Z" gives.
constexpr int NoOffset = ZOLTISO8601DateTimeUTCOffsetConsts.SystemDefault;
constexpr int UTC = ZOLTISO8601DateTimeUTCOffsetConsts.UTC;

// One text and what it should parse to. The date numbers are compared only for types that have a
// date and the time numbers only for types that have a time, so the zeros elsewhere are fillers.
struct ParseCase {
    const char *text;
    DT type;
    int year, month, day;
    TT timeType;
    int hour, minute, second, msec, offset;
};

// Found by GoogleTest through the argument's type; it makes a failing case show its text instead
// of raw bytes.
void PrintTo(const ParseCase &c, std::ostream *os) {
    *os << '"' << c.text << '"';
}

class ISO8601Parse : public ZOLTDateTime, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ISO8601Parse, ReadsTheForm) {
    const ParseCase &c = GetParam();
    TZOLTISO8601DateTime v;
    v.SetAsISO8601(QLatin1String(c.text));
    EXPECT_EQ(v.DateTimeType, c.type);
    if (c.type == DT::dttDateTime || c.type == DT::dttDate) {
        EXPECT_EQ(v.Date().Year, c.year);
        EXPECT_EQ(v.Date().Month, c.month);
        EXPECT_EQ(v.Date().Day, c.day);
    }
    if (c.type == DT::dttDateTime || c.type == DT::dttTime) {
        EXPECT_EQ(v.Time().TimeType, c.timeType);
        EXPECT_EQ(v.Time().Hour, c.hour);
        EXPECT_EQ(v.Time().Minute, c.minute);
        EXPECT_EQ(v.Time().Second, c.second);
        EXPECT_EQ(v.Time().MilliSec, c.msec);
    }
    // Checked for each type, so a text with a date only, or an empty one, must also report the
    // right offset.
    EXPECT_EQ(v.Time().UTCOffset(), c.offset);
}

// Some results are coarser than the text. Only the first digit of a fraction counts, so ".123"
// gives 100 ms and ".5" gives 500. Offsets keep whole hours, so "+0530" gives 5. A missing month
// or day becomes 1. In a run of digits the first eight are the date and the rest the time:
// "201501311015" is 2015-01-31 at 10:15.
INSTANTIATE_TEST_SUITE_P(
    Cases, ISO8601Parse,
    ::testing::Values(
        ParseCase{"2015-01-31", DT::dttDate, 2015, 1, 31, TT::ttEmpty, 0, 0, 0, 0, NoOffset},
        ParseCase{"20150131", DT::dttDate, 2015, 1, 31, TT::ttEmpty, 0, 0, 0, 0, NoOffset},
        ParseCase{"2015-01", DT::dttDate, 2015, 1, 1, TT::ttEmpty, 0, 0, 0, 0, NoOffset},
        ParseCase{"2015", DT::dttDate, 2015, 1, 1, TT::ttEmpty, 0, 0, 0, 0, NoOffset},
        ParseCase{" 2015-01-31\t\n", DT::dttDate, 2015, 1, 31, TT::ttEmpty, 0, 0, 0, 0, NoOffset},
        // Written together without "T".
        ParseCase{"201501311015", DT::dttDateTime, 2015, 1, 31, TT::ttHourMin, 10, 15, 0, 0,
                  NoOffset},
        ParseCase{"20150131101530-0500", DT::dttDateTime, 2015, 1, 31, TT::ttHourMinSec, 10, 15, 30,
                  0, -5},
        ParseCase{"T101530", DT::dttTime, 0, 0, 0, TT::ttHourMinSec, 10, 15, 30, 0, NoOffset},
        ParseCase{"T10", DT::dttTime, 0, 0, 0, TT::ttHour, 10, 0, 0, 0, NoOffset},
        ParseCase{"2015-01-31T10:15:30.5Z", DT::dttDateTime, 2015, 1, 31, TT::ttHourMinSecMS, 10,
                  15, 30, 500, UTC},
        ParseCase{"T10:15:30.123", DT::dttTime, 0, 0, 0, TT::ttHourMinSecMS, 10, 15, 30, 100,
                  NoOffset},
        ParseCase{"2015-01-31T10:15-0500", DT::dttDateTime, 2015, 1, 31, TT::ttHourMin, 10, 15, 0,
                  0, -5},
        ParseCase{"2015-01-31T10:15-05:00", DT::dttDateTime, 2015, 1, 31, TT::ttHourMin, 10, 15, 0,
                  0, -5},
        ParseCase{"T1015+1000", DT::dttTime, 0, 0, 0, TT::ttHourMin, 10, 15, 0, 0, 10},
        ParseCase{"T1015+0530", DT::dttTime, 0, 0, 0, TT::ttHourMin, 10, 15, 0, 0, 5},
        ParseCase{"T1015+05", DT::dttTime, 0, 0, 0, TT::ttHourMin, 10, 15, 0, 0, 5},
        ParseCase{"", DT::dttEmpty, 0, 0, 0, TT::ttEmpty, 0, 0, 0, 0, NoOffset}));

// The same object is parsed into twice; the second text has no time part, and the UTC offset of
// the first must not remain.
TEST_F(ZOLTDateTime, ADateOnlyTextForgetsAnEarlierOffset) {
    TZOLTISO8601DateTime v;
    v.SetAsISO8601(QStringLiteral("2015-01-31T10:15Z"));
    v.SetAsISO8601(QStringLiteral("2015-02-01"));
    EXPECT_EQ(v.Time().UTCOffset(), NoOffset);
}

TEST_F(ZOLTDateTime, BadTextRaises) {
    TZOLTISO8601DateTime v;
    EXPECT_EQ(MessageOf([&] { v.SetAsISO8601(QStringLiteral("2015-1")); }),
              "Exception: Unknown date format: 2015-1");
    EXPECT_EQ(MessageOf([&] { v.SetAsISO8601(QStringLiteral("2015-01-3")); }),
              "Exception: Unknown date format: 2015-01-3");
    // Only the time part is quoted in the message, as the date before "T" was accepted.
    EXPECT_EQ(MessageOf([&] { v.SetAsISO8601(QStringLiteral("2015-01-31T10:1")); }),
              "Exception: Unknown date format: 10:1");
    EXPECT_EQ(MessageOf([&] { v.SetAsISO8601(QStringLiteral("2015-0a-31")); }),
              "EConvertError: '0a' is not a valid integer value");
    // A plus sign in the month's place is refused, although "+1" alone could pass for a number.
    EXPECT_EQ(MessageOf([&] { v.SetAsISO8601(QStringLiteral("2015+1-31")); }),
              "EConvertError: '+1' is not a valid integer value");
    TZOLTISO8601Time t;
    t.TimeType = static_cast<TT>(9);
    EXPECT_EQ(MessageOf([&] { t.GetAsISO8601(false, false); }),
              "Exception: Unhandled time type: 9");
    TZOLTISO8601Date d;
    // The date must be valid here, or the encoding step would raise first and hide the message
    // about the type.
    d.Year = 2015;
    d.Month = 2;
    d.Day = 1;
    d.DateType = static_cast<TZOLTISO8601DateType>(7);
    EXPECT_EQ(MessageOf([&] { d.GetAsISO8601(false); }), "Exception: Unhandled date type: 7");
    // The fields are encoded first, whatever the type.
    d.DateType = TZOLTISO8601DateType::dtEmpty;
    EXPECT_EQ(d.GetAsISO8601(false), QString());
    // 30 February fails even though the type is empty and nothing would be written.
    d.Day = 30;
    EXPECT_EQ(MessageOf([&] { d.GetAsISO8601(false); }),
              "EConvertError: Invalid argument to date encode");
}

TEST_F(ZOLTDateTime, WritesTheForms) {
    TZOLTISO8601DateTime v;
    v.SetAsISO8601(QStringLiteral("2015-01-31T10:15:30.5Z"));
    // The first argument chooses the compact form, without dashes, colons or "T"; the second
    // decides whether the offset is written.
    EXPECT_EQ(v.GetAsISO8601(false, true), QStringLiteral("2015-01-31T10:15:30.5Z"));
    EXPECT_EQ(v.GetAsISO8601(true, true), QStringLiteral("20150131101530.5Z"));
    EXPECT_EQ(v.GetAsISO8601(false, false), QStringLiteral("2015-01-31T10:15:30.5"));

    TZOLTISO8601Time t;
    t.SetAsDateTime(EncodeTime(10, 15, 30, 0), -5, false);
    EXPECT_EQ(t.GetAsISO8601(true, true), QStringLiteral("101530-0500"));
    EXPECT_EQ(t.GetAsISO8601(false, true), QStringLiteral("10:15:30-05:00"));
    t.SetUTCOffset(10);
    EXPECT_EQ(t.GetAsISO8601(false, true), QStringLiteral("10:15:30+10:00"));
    // An invalid offset is left out even though the call asks for it.
    t.SetUTCOffset(ZOLTISO8601DateTimeUTCOffsetConsts.Invalid);
    EXPECT_EQ(t.GetAsISO8601(false, true), QStringLiteral("10:15:30"));
    t.TimeType = TT::ttEmpty;
    EXPECT_EQ(t.GetAsISO8601(false, true), QString());

    TZOLTISO8601Date d;
    // Six digits are a year and a month. The value remembers that no day was given, so none is
    // written back.
    d.SetAsISO8601(QStringLiteral("201501"));
    EXPECT_EQ(d.GetAsISO8601(false), QStringLiteral("2015-01"));
    EXPECT_EQ(d.GetAsISO8601(true), QStringLiteral("201501"));
    // Four digits are a year, even when they look like a time, and the leading zero is kept on
    // output.
    d.SetAsISO8601(QStringLiteral("0815"));
    EXPECT_EQ(d.GetAsISO8601(false), QStringLiteral("0815"));
}

TEST_F(ZOLTDateTime, FromAndToDateTimeValues) {
    const TDateTime both = EncodeDateTime(2015, 1, 31, 10, 15, 30, 456);
    TZOLTISO8601DateTime v;
    v.SetAsDateTime(both, -5, false, false, true);
    EXPECT_EQ(v.DateTimeType, DT::dttDateTime);
    EXPECT_EQ(v.GetAsDateTime(), both); // the offset is never applied
    // 456 ms is written as ".4": the fraction is cut to one digit, not rounded, while the stored
    // value above still has all three digits.
    EXPECT_EQ(v.GetAsISO8601(false, true), QStringLiteral("2015-01-31T10:15:30.4-05:00"));

    // A time of exactly midnight is taken as no time, so the value is a date only. The next call
    // passes true as its fourth argument and keeps midnight as a time.
    v.SetAsDateTime(EncodeDate(2015, 1, 31), 0, false, false, false);
    EXPECT_EQ(v.DateTimeType, DT::dttDate);
    EXPECT_EQ(v.GetAsISO8601(false, true), QStringLiteral("2015-01-31"));
    v.SetAsDateTime(EncodeDate(2015, 1, 31), UTC, false, true, false);
    EXPECT_EQ(v.GetAsISO8601(false, true), QStringLiteral("2015-01-31T00:00:00Z"));
    // With a day part of 0 the value counts as a time only; with both parts 0, as below, it is
    // empty.
    v.SetAsDateTime(EncodeTime(8, 0, 0, 0), NoOffset, false, false, false);
    EXPECT_EQ(v.DateTimeType, DT::dttTime);
    EXPECT_EQ(v.GetAsDateTime(), EncodeTime(8, 0, 0, 0));
    v.SetAsDateTime(0.0, NoOffset, false, false, false);
    EXPECT_EQ(v.DateTimeType, DT::dttEmpty);
    EXPECT_EQ(v.GetAsDateTime(), 0.0);
    EXPECT_EQ(v.GetAsISO8601(false, true), QString());

    // Before day 0 the date and time still combine as the platform counts them.
    const TDateTime early = EncodeDateTime(1850, 6, 1, 18, 0, 0, 0);
    v.SetAsISO8601(QStringLiteral("1850-06-01T18:00"));
    EXPECT_EQ(v.GetAsDateTime(), early);
}

TEST_F(ZOLTDateTime, LocalOffsetsInWholeHours) {
    struct {
        const char *zone;
        int hours;
    } cases[] = {{"UTC", 0},
                 {"Asia/Tokyo", 9},
                 {"America/Phoenix", -7},
                 {"Asia/Kolkata", 5},        // +5:30
                 {"Pacific/Marquesas", -9}}; // -9:30
    // Three ways of finding the offset must agree. Half hours are cut toward zero, so +5:30 gives
    // 5 and -9:30 gives -9, not -10.
    for (const auto &c : cases) {
        SetZone(c.zone);
        EXPECT_EQ(ZOLTDateTimeLib::LocalTimeZoneUTCOffsetAutoDetectOSVer(), c.hours) << c.zone;
        EXPECT_EQ(ZOLTDateTimeLib::LocalTimeZoneUTCOffsetXP2003(), c.hours) << c.zone;
        EXPECT_EQ(ZOLTDateTimeLib::LocalTimeZoneUTCOffsetVistaPlus(), c.hours) << c.zone;
    }
    SetZone("Asia/Tokyo");
    // The name is the Windows one, although the zone was set by its tz database name.
    EXPECT_EQ(ZOLTDateTimeLib::LocalTimeZoneName(), QStringLiteral("Japan Standard Time"));
}

TEST_F(ZOLTDateTime, ConvertsBetweenLocalAndUTC) {
    // UTC is local time minus the offset: 22:00 plus 5 hours is 03:00 on the next day, here also
    // in the next month.
    const TDateTime local = EncodeDateTime(2015, 1, 31, 22, 0, 0, 0);
    EXPECT_EQ(ZOLTDateTimeLib::LocalDateTimeToUTC(local, -5),
              EncodeDateTime(2015, 2, 1, 3, 0, 0, 0));
    EXPECT_EQ(ZOLTDateTimeLib::UTCDateTimeToLocal(EncodeDateTime(2015, 2, 1, 3, 0, 0, 0), -5),
              local);
    // Phoenix is seven hours behind all year.
    EXPECT_EQ(ZOLTDateTimeLib::LocalDateTimeToUTC(local), EncodeDateTime(2015, 2, 1, 5, 0, 0, 0));
    EXPECT_EQ(ZOLTDateTimeLib::UTCDateTimeToLocal(EncodeDateTime(2015, 2, 1, 5, 0, 0, 0)), local);
    // Across day 0, where the day part turns negative.
    EXPECT_EQ(ZOLTDateTimeLib::LocalDateTimeToUTC(EncodeDateTime(1899, 12, 30, 2, 0, 0, 0), 5),
              EncodeDateTime(1899, 12, 29, 21, 0, 0, 0));

    // Date-time values count in days, so the five seconds allowed between the clock readings are
    // divided by the seconds in a day.
    const TDateTime utcNow = QDateTimeToDateTime(QDateTime::currentDateTimeUtc());
    EXPECT_NEAR(ZOLTDateTimeLib::CurrentUTCTimeEx(), utcNow, 5.0 / SecsPerDay);
    EXPECT_NEAR(ZOLTDateTimeLib::CurrentUTCDateTime(), utcNow, 5.0 / SecsPerDay);
}

// Counted from 0, with a place always kept for 29 February. 28 February is 31 + 27 = 58, 29
// February is 59, and 1 March is 60 in any year, so the same calendar day has the same number in
// leap and common years.
TEST_F(ZOLTDateTime, DayOfTheYearOnA366DayCalendar) {
    EXPECT_EQ(ZOLTDateTimeLib::DateInteger(EncodeDate(2015, 1, 1)), 0);
    EXPECT_EQ(ZOLTDateTimeLib::DateInteger(EncodeDate(2015, 2, 28)), 58);
    EXPECT_EQ(ZOLTDateTimeLib::DateInteger(EncodeDate(2016, 2, 29)), 59);
    EXPECT_EQ(ZOLTDateTimeLib::DateInteger(EncodeDateTime(2015, 3, 1, 23, 0, 0, 0)), 60);
    EXPECT_EQ(ZOLTDateTimeLib::DateInteger(EncodeDate(2016, 3, 1)), 60);
    EXPECT_EQ(ZOLTDateTimeLib::DateInteger(EncodeDate(2015, 12, 31)), 365);
    EXPECT_EQ(ZOLTDateTimeLib::DateInteger(EncodeDate(2016, 12, 31)), 365);
    // The user's date format does not matter.
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    EXPECT_EQ(ZOLTDateTimeLib::DateInteger(EncodeDate(2015, 3, 1)), 60);
}

TEST_F(ZOLTDateTime, UnitsToMilliseconds) {
    EXPECT_EQ(ZOLTDateTimeLib::HoursToMS(1), 3600000);
    EXPECT_EQ(ZOLTDateTimeLib::MinutesToMS(1.5), 90000);
    EXPECT_EQ(ZOLTDateTimeLib::SecondsToMS(2), 2000);
    // 596 hours is 2,145,600,000 ms, just under the 32-bit limit of 2,147,483,647. One hour more
    // passes it and must raise instead of wrapping round.
    EXPECT_EQ(ZOLTDateTimeLib::HoursToMS(596), 2145600000);
    EXPECT_THROW(ZOLTDateTimeLib::HoursToMS(597), ERangeError);
}

// Both end days count, in either order. January 2015 has 31 days, nine of them on weekends, which
// leaves 22.
TEST_F(ZOLTDateTime, WorkDays) {
    struct {
        int y1, m1, d1, y2, m2, d2, days;
    } cases[] = {
        {2015, 1, 5, 2015, 1, 9, 5},   // Monday to Friday
        {2015, 1, 9, 2015, 1, 12, 2},  // Friday to Monday
        {2015, 1, 12, 2015, 1, 9, 2},  // the same, given the other way round
        {2015, 1, 5, 2015, 1, 5, 1},   // one Monday
        {2015, 1, 5, 2015, 1, 12, 6},  // Monday to Monday
        {2015, 1, 3, 2015, 1, 10, 5},  // Saturday to Saturday
        {2015, 1, 4, 2015, 1, 5, 1},   // Sunday to Monday
        {2015, 1, 1, 2015, 1, 31, 22}, // January 2015
        {2015, 1, 3, 2015, 1, 4, 0},   // one weekend
        {2015, 1, 3, 2015, 1, 3, 0},   // one Saturday
    };
    // The first date carries 17:00 and the second midnight, so for a single Monday the start is
    // later than the end; the answer is still 1 because the time of day is ignored.
    for (const auto &c : cases)
        EXPECT_EQ(ZOLTDateTimeLib::WorkDaysBetween(EncodeDateTime(c.y1, c.m1, c.d1, 17, 0, 0, 0),
                                                   EncodeDate(c.y2, c.m2, c.d2)),
                  c.days)
            << c.y1 << '-' << c.m1 << '-' << c.d1 << " to " << c.y2 << '-' << c.m2 << '-' << c.d2;
}

TEST_F(ZOLTDateTime, PeriodBoundaries) {
    // Weeks run from Sunday to Saturday, and the week functions keep the time of day. The month
    // functions below return midnight instead.
    const TDateTime wednesday = EncodeDateTime(2015, 1, 28, 14, 30, 0, 0);
    EXPECT_EQ(ZOLTDateTimeLib::WeekStartDate(wednesday), EncodeDateTime(2015, 1, 25, 14, 30, 0, 0));
    EXPECT_EQ(ZOLTDateTimeLib::WeekEndDate(wednesday), EncodeDateTime(2015, 1, 31, 14, 30, 0, 0));
    const TDateTime sunday = EncodeDate(2015, 1, 25);
    EXPECT_EQ(ZOLTDateTimeLib::WeekStartDate(sunday), sunday);
    // A week across day 0 keeps its time of day.
    EXPECT_EQ(ZOLTDateTimeLib::WeekStartDate(EncodeDateTime(1900, 1, 2, 6, 0, 0, 0)),
              EncodeDateTime(1899, 12, 31, 6, 0, 0, 0));
    // Here the start value is already negative, and the result must still read 06:00.
    EXPECT_EQ(ZOLTDateTimeLib::WeekStartDate(EncodeDateTime(1899, 12, 28, 6, 0, 0, 0)),
              EncodeDateTime(1899, 12, 24, 6, 0, 0, 0));

    const TDateTime leap = EncodeDateTime(2016, 2, 15, 10, 0, 0, 0);
    EXPECT_EQ(ZOLTDateTimeLib::MonthStartDate(leap), EncodeDate(2016, 2, 1));
    EXPECT_EQ(ZOLTDateTimeLib::MonthEndDate(leap), EncodeDate(2016, 2, 29));
    const TDateTime may = EncodeDate(2015, 5, 15);
    EXPECT_EQ(ZOLTDateTimeLib::QuarterStartDate(may), EncodeDate(2015, 4, 1));
    EXPECT_EQ(ZOLTDateTimeLib::QuarterEndDate(may), EncodeDate(2015, 6, 30));
    // The last quarter ends within the same year and must not run on into month 13.
    EXPECT_EQ(ZOLTDateTimeLib::QuarterEndDate(EncodeDate(2015, 11, 2)), EncodeDate(2015, 12, 31));
    EXPECT_EQ(ZOLTDateTimeLib::YearStartDate(may), EncodeDate(2015, 1, 1));
    EXPECT_EQ(ZOLTDateTimeLib::YearEndDate(may), EncodeDate(2015, 12, 31));

    const int starts[] = {1, 4, 7, 10};
    const int ends[] = {3, 6, 9, 12};
    for (int q = 1; q <= 4; ++q) {
        EXPECT_EQ(ZOLTDateTimeLib::QuarterStartMonth(q), starts[q - 1]);
        EXPECT_EQ(ZOLTDateTimeLib::QuarterEndMonth(q), ends[q - 1]);
    }
    // Integer division groups the months in threes: 3 gives 5 / 3 = 1, 4 gives 6 / 3 = 2 and 12
    // gives 14 / 3 = 4.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(ZOLTDateTimeLib::QuarterOfMonth(m), (m + 2) / 3);
    // Numbers just outside 1 to 4, one on each side, raise and are not wrapped into another year.
    EXPECT_EQ(MessageOf([] { ZOLTDateTimeLib::QuarterStartMonth(5); }),
              "Exception: AQuarter must be one of: 1, 2, 3, 4");
    EXPECT_EQ(MessageOf([] { ZOLTDateTimeLib::QuarterEndMonth(0); }),
              "Exception: AQuarter must be one of: 1, 2, 3, 4");
}

} // namespace
