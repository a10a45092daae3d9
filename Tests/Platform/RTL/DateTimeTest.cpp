#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

struct DateCase {
    double value;
    int year, month, day, hour, min, sec, msec;
};

void PrintTo(const DateCase &c, std::ostream *os) {
    *os << c.value;
}

class DateTimeDecode : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTimeDecode, DecodesAndEncodesBack) {
    const DateCase c = GetParam();
    int y, m, d, h, n, s, ms;
    DecodeDateTime(c.value, y, m, d, h, n, s, ms);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(h, c.hour);
    EXPECT_EQ(n, c.min);
    EXPECT_EQ(s, c.sec);
    EXPECT_EQ(ms, c.msec);
    EXPECT_NEAR(EncodeDateTime(c.year, c.month, c.day, c.hour, c.min, c.sec, c.msec), c.value,
                1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeDecode,
    ::testing::Values(
        DateCase{0.0, 1899, 12, 30, 0, 0, 0, 0}, DateCase{1.0, 1899, 12, 31, 0, 0, 0, 0},
        DateCase{2.75, 1900, 1, 1, 18, 0, 0, 0},
        // Before day 0 the fraction still counts forward from the day.
        DateCase{-1.25, 1899, 12, 29, 6, 0, 0, 0}, DateCase{-1.75, 1899, 12, 29, 18, 0, 0, 0},
        DateCase{-693593.0, 1, 1, 1, 0, 0, 0, 0}, DateCase{2958465.0, 9999, 12, 31, 0, 0, 0, 0},
        DateCase{36585.0, 2000, 2, 29, 0, 0, 0, 0}, DateCase{35854.5, 1998, 2, 28, 12, 0, 0, 0},
        DateCase{45000.0 + 0.5 / 86400.0, 2023, 3, 15, 0, 0, 0, 500},
        DateCase{25569.0, 1970, 1, 1, 0, 0, 0, 0}));

TEST(DateTime, RoundsToTheMillisecondIntoTheNextDay) {
    int y, m, d, h, n, s, ms;
    DecodeDateTime(36585.0 + 0.99999999999, y, m, d, h, n, s, ms);
    EXPECT_EQ(QDate(y, m, d), QDate(2000, 3, 1));
    EXPECT_EQ(h * 3600000 + n * 60000 + s * 1000 + ms, 0);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(1900, 2), 28);
    EXPECT_EQ(DaysInAMonth(2023, 4), 30);
}

TEST(DateTime, InvalidPartsAreRefused) {
    TDateTime dt;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, dt));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, dt));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, dt));
    EXPECT_FALSE(TryEncodeDate(2023, 13, 1, dt));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, dt));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, dt));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, dt));
    try {
        EncodeDate(2023, 2, 29);
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid argument to date encode"));
    }
    EXPECT_THROW(EncodeTime(25, 0, 0, 0), EConvertError);
}

TEST(DateTime, NonFiniteValuesAreRefused) {
    int y, m, d;
    EXPECT_THROW(DecodeDate(std::numeric_limits<double>::quiet_NaN(), y, m, d), EInvalidOp);
    EXPECT_THROW(DecodeDate(std::numeric_limits<double>::infinity(), y, m, d), EInvalidOp);
    EXPECT_THROW(DateOf(1e300), EInvalidOp);
}

TEST(DateTime, DateAndTimeParts) {
    EXPECT_EQ(DateOf(-1.25), -1.0);
    EXPECT_DOUBLE_EQ(TimeOf(-1.25), 0.25);
    EXPECT_DOUBLE_EQ(ComposeDateTime(-1.0, 0.25), -1.25);
    EXPECT_DOUBLE_EQ(ComposeDateTime(2.0, 0.25), 2.25);
    EXPECT_EQ(DayOfWeek(0.0), 7);     // Saturday
    EXPECT_EQ(DayOfWeek(-1.25), 6);   // Friday
    EXPECT_EQ(DayOfWeek(45000.0), 4); // 2023-03-15, a Wednesday
}

TEST(DateTime, QtAndUnixConversions) {
    const QDateTime qt(QDate(1899, 12, 29), QTime(6, 0));
    EXPECT_DOUBLE_EQ(QDateTimeToDateTime(qt), -1.25);
    EXPECT_EQ(DateTimeToQDateTime(-1.25), qt);
    EXPECT_EQ(DateTimeToQDate(36585.9), QDate(2000, 2, 29));
    EXPECT_EQ(DateTimeToUnix(25569.5), 43200);
    EXPECT_DOUBLE_EQ(UnixToDateTime(43200), 25569.5);
    // 1899-12-29 18:00, 25570 days before 1970 plus 18 hours.
    EXPECT_DOUBLE_EQ(UnixToDateTime(-86400LL * 25570 + 64800), -1.75);
    EXPECT_EQ(DateTimeToUnix(-1.75), -86400LL * 25570 + 64800);
}

} // namespace
