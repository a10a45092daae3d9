#include "ComponentsTestUtil.h"
#include "DateControlsTestUtil.h"

#include "KelCalendar.h"

#include "RTL/DateTime.h"

#include <gtest/gtest.h>

namespace {

QString Ymd(TDateTime value) {
    return DateTimeToQDate(value).toString(Qt::ISODate);
}

TEST(KelCalendarTest, TheFirstOfTheMonthSitsUnderItsWeekday) {
    TKelCalendar calendar;
    // March 2015 starts on a Sunday, August 2015 on a Saturday.
    calendar.SetDate(EncodeDate(2015, 3, 10));
    EXPECT_EQ(calendar.FirstDayStarts(), 1);
    EXPECT_EQ(calendar.CellText(0, 1), QStringLiteral("1"));
    calendar.SetDate(EncodeDate(2015, 8, 10));
    EXPECT_EQ(calendar.FirstDayStarts(), -5);
    EXPECT_EQ(calendar.CellText(6, 1), QStringLiteral("1"));
    EXPECT_EQ(calendar.CellText(0, 1), QStringLiteral("26")) << "July's last six days";
    EXPECT_EQ(calendar.CellText(0, 0), QStringLiteral("Sun"));
    EXPECT_EQ(calendar.currentRow(), 3);
    EXPECT_EQ(calendar.currentColumn(), 1) << "Monday the 10th";
}

TEST(KelCalendarTest, HiddenNeighbourDaysAreEmptyAndCannotBePicked) {
    TKelCalendar calendar;
    calendar.SetShowOtherMonthDays(false);
    calendar.SetDate(EncodeDate(2015, 8, 10));
    EXPECT_EQ(calendar.CellText(0, 1), QString());
    int clicks = 0;
    calendar.OnClick = [&](TObject *) { ++clicks; };
    calendar.SelectCell(0, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Ymd(calendar.Date()), QStringLiteral("2015-08-10"));
}

TEST(KelCalendarTest, PickingANeighbourDayMovesToItsMonth) {
    TKelCalendar calendar;
    QStringList events;
    calendar.OnClick = [&](TObject *) { events << QStringLiteral("click"); };
    calendar.OnChange = [&](TObject *) { events << QStringLiteral("change"); };
    calendar.SetDate(EncodeDate(2015, 8, 10));
    events.clear();
    calendar.SelectCell(4, 1); // July 30
    EXPECT_EQ(Ymd(calendar.Date()), QStringLiteral("2015-07-30"));
    EXPECT_EQ(events, QStringList({"click", "change"}));
    // July 2015 starts on a Wednesday: row 6 holds August 2 to 8.
    calendar.SelectCell(1, 6);
    EXPECT_EQ(Ymd(calendar.Date()), QStringLiteral("2015-08-03"));
    EXPECT_EQ(calendar.FirstDayStarts(), -5);
    calendar.SelectCell(3, 3); // a day of the shown month
    EXPECT_EQ(Ymd(calendar.Date()), QStringLiteral("2015-08-12"));
}

TEST(KelCalendarTest, ChangeDateKeepsTheDayInsideTheNewMonth) {
    const struct {
        int y, m, d, dy, dm, dd;
        const char *expected;
    } cases[] = {
        {2015, 1, 31, 0, 1, 0, "2015-02-28"},   {2016, 1, 31, 0, 1, 0, "2016-02-29"},
        {2015, 3, 15, 0, -14, 0, "2014-01-15"}, {2015, 3, 1, 0, 0, -1, "2015-02-28"},
        {2015, 12, 31, 0, 0, 1, "2016-01-01"},  {2016, 2, 29, 1, 0, 0, "2017-02-28"},
        {2015, 11, 30, 0, 3, 0, "2016-02-29"},  {2015, 5, 5, -1, -1, -1, "2014-04-04"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Ymd(TKelCalendar::ChangeDate(EncodeDate(c.y, c.m, c.d), c.dy, c.dm, c.dd)),
                  QString::fromLatin1(c.expected))
            << c.y << "-" << c.m << "-" << c.d << " by " << c.dy << "/" << c.dm << "/" << c.dd;
}

TEST(KelCalendarTest, SettingTheSameDateStillTellsAndTheTitleFollows) {
    TKelCalendar calendar;
    QLabel title;
    calendar.SetTitleLabel(&title);
    int changes = 0;
    calendar.OnChange = [&](TObject *) { ++changes; };
    calendar.SetDate(EncodeDate(2015, 8, 10));
    calendar.SetDate(EncodeDate(2015, 8, 10));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(title.text(), QStringLiteral("August 2015"));
    calendar.NextYear();
    calendar.PrevMonth();
    EXPECT_EQ(Ymd(calendar.Date()), QStringLiteral("2016-07-10"));
}

TEST(KelCalendarTest, LeapYears) {
    EXPECT_FALSE(TKelCalendar::IsLeapYear(1900));
    EXPECT_TRUE(TKelCalendar::IsLeapYear(2000));
    EXPECT_TRUE(TKelCalendar::IsLeapYear(2016));
    EXPECT_EQ(TKelCalendar::GetDaysInMonth(1900, 2), 28);
    EXPECT_EQ(TKelCalendar::GetDaysInMonth(2000, 2), 29);
}

} // namespace
