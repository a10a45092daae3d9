/*
 * Checks TKelCalendar, a grid with a row of day names above six weeks, at three levels: date
 * arithmetic and cell contents on a bare calendar, keys and mouse in a shown window, and colors,
 * fonts and text positions in a grabbed image. Cells are addressed by column and row, with row 0
 * for the day names. Most tests set a date in 2015 or 2016 and follow how a picked cell becomes
 * the new date, which may change the month shown and so the day behind each cell. The events are
 * recorded to check that they come once and in order.
 */
#include "ComponentsTestUtil.h"
#include "DateControlsTestUtil.h"

#include "KelCalendar.h"

#include "UI/Fonts.h"
#include "UI/Graphics.h"

#include "RTL/ComponentStream.h"
#include "RTL/DateTime.h"
#include "RTL/Streams.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>

namespace {

// Drops the time of day, so tests that care about it compare the TDateTime itself as well.
QString Ymd(TDateTime value) {
    return DateTimeToQDate(value).toString(Qt::ISODate);
}

// FirstDayStarts is the day number of the cell at column 0, row 1, counted in the shown month; 0
// and below reach back into the month before. A cell's day is FirstDayStarts + 7 * (row - 1) +
// column. For August 2015 that start is -5, which is July 26, and the 10th is -5 + 14 + 1, so row
// 3, column 1.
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

// With the neighbouring days hidden, their cells are still in the grid but blank, and selecting
// one is ignored: no click event and no change of date.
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
    // SetDate has already reported a change; clearing the list leaves the events of the pick
    // alone.
    events.clear();
    calendar.SelectCell(4, 1); // July 30
    EXPECT_EQ(Ymd(calendar.Date()), QStringLiteral("2015-07-30"));
    // The click is reported before the change. The grid now shows July, whose start is -2, so the
    // next pick at column 1, row 6 is day -2 + 35 + 1 = 34, or August 3.
    EXPECT_EQ(events, QStringList({"click", "change"}));
    // July 2015 starts on a Wednesday: row 6 holds August 2 to 8.
    calendar.SelectCell(1, 6);
    EXPECT_EQ(Ymd(calendar.Date()), QStringLiteral("2015-08-03"));
    EXPECT_EQ(calendar.FirstDayStarts(), -5);
    calendar.SelectCell(3, 3); // a day of the shown month
    EXPECT_EQ(Ymd(calendar.Date()), QStringLiteral("2015-08-12"));
}

// Months carry into years, and a day too large for the new month becomes its last one: November 30
// plus 3 months is February 2016, cut to the 29th. A year step does the same, from February 29 to
// February 28. Day steps aren't cut but run over the month's end, as from December 31 to January
// 1.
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

// SetDate reports a change even when the date is the one already set, so a handler can't take
// OnChange as proof of a new date. The title label is rewritten along with the date.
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

// Century years are leap years when 400 divides them, hence 1900 against 2000.
TEST(KelCalendarTest, LeapYears) {
    EXPECT_FALSE(TKelCalendar::IsLeapYear(1900));
    EXPECT_TRUE(TKelCalendar::IsLeapYear(2000));
    EXPECT_TRUE(TKelCalendar::IsLeapYear(2016));
    EXPECT_EQ(TKelCalendar::GetDaysInMonth(1900, 2), 28);
    EXPECT_EQ(TKelCalendar::GetDaysInMonth(2000, 2), 29);
}

// A calendar in a window with an edit after it, so keys, clicks and Tab go where a user's
// would.
class KelCalendarWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseUsEasternTime();
        auto *layout = new QVBoxLayout(&window);
        calendar = new TKelCalendar;
        other = new QLineEdit;
        layout->addWidget(calendar);
        layout->addWidget(other);
        ShowActive(window);
        // Resized after the window is shown, as the layout sets the calendar's size when it is
        // activated. The events are then processed so that the new size and focus are in effect
        // before a test starts.
        calendar->resize(280, 210);
        calendar->setFocus();
        QApplication::processEvents();
    }
    // Takes the column first, like CellText and SelectCell, while Qt's item() wants the row first.
    // The point is in viewport coordinates, so mouse events built from it must go to the viewport.
    QPoint CellCenter(int col, int row) const {
        return calendar->visualItemRect(calendar->item(row, col)).center();
    }

    QWidget window;
    TKelCalendar *calendar = nullptr;
    QLineEdit *other = nullptr;
};

// Home and End stay in the week, the 12th to the 18th. PageUp and PageDown go to rows 1 and 6 of
// the same column; row 6 is day -2 + 35 + 3 = 36, or August 5. Typing 2 finds the 22nd, the next
// match down the column, and not the 20th. Up from row 1 stays there, as the day names can't be
// picked. Tab leaves the calendar without a pick.
TEST_F(KelCalendarWindowTest, EveryKeyMoveToADayPicksIt) {
    // July 2015 starts on a Wednesday; the 15th is a Wednesday in row 3.
    const TDateTime start = EncodeDateTime(2015, 7, 15, 10, 30, 0, 0);
    const struct {
        const char *name;
        std::function<void(QWidget *)> keys;
        const char *date;
        bool keepsFocus;
    } cases[] = {
        {"End", [](QWidget *w) { QTest::keyClick(w, Qt::Key_End); }, "2015-07-18", true},
        {"Home", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Home); }, "2015-07-12", true},
        {"PageDown", [](QWidget *w) { QTest::keyClick(w, Qt::Key_PageDown); }, "2015-08-05", true},
        {"PageUp", [](QWidget *w) { QTest::keyClick(w, Qt::Key_PageUp); }, "2015-07-01", true},
        {"Down", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Down); }, "2015-07-22", true},
        {"\"2\"", [](QWidget *w) { QTest::keyClicks(w, QStringLiteral("2")); }, "2015-07-22", true},
        {"Up from the first week",
         [](QWidget *w) {
             QTest::keyClick(w, Qt::Key_PageUp);
             QTest::keyClick(w, Qt::Key_Up);
         },
         "2015-07-01", true},
        {"Tab", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Tab); }, "2015-07-15", false},
    };
    for (const auto &c : cases) {
        // A case may leave the focus in the edit or the date in another month, so both are set
        // again for the next one.
        calendar->setFocus();
        QApplication::processEvents();
        calendar->SetDate(start);
        int clicks = 0;
        calendar->OnClick = [&](TObject *) { ++clicks; };
        c.keys(calendar);
        QApplication::processEvents();
        EXPECT_EQ(Ymd(calendar->Date()), QString::fromLatin1(c.date)) << c.name;
        EXPECT_EQ(double(TimeOf(calendar->Date())), double(TimeOf(start)))
            << c.name << ": the time of day stays";
        EXPECT_EQ(calendar->hasFocus(), c.keepsFocus) << c.name;
        EXPECT_EQ(other->hasFocus(), !c.keepsFocus) << c.name;
        // Asks for at least one click and not exactly one, since a case may press more than one
        // key.
        EXPECT_EQ(clicks > 0, c.keepsFocus) << c.name;
        // The handler refers to this round's counter, which is gone once the round ends.
        calendar->OnClick = nullptr;
    }
}

// The press alone changes nothing; the cell under the release is picked, with a single click event
// however many cells the drag crossed. The handler already sees the new date: 5, 3 is day -2 + 14
// + 5 = 17.
TEST_F(KelCalendarWindowTest, ThePressedDayIsTheOneTheButtonComesUpOn) {
    calendar->SetDate(EncodeDate(2015, 7, 15));
    QStringList events;
    calendar->OnClick = [&](TObject *) { events << Ymd(calendar->Date()); };
    QWidget *cells = calendar->viewport();
    QTest::mousePress(cells, Qt::LeftButton, {}, CellCenter(1, 2)); // the 6th
    EXPECT_EQ(Ymd(calendar->Date()), QStringLiteral("2015-07-15")) << "not on the press";
    QTest::mouseMove(cells, CellCenter(3, 2));
    QTest::mouseMove(cells, CellCenter(5, 3));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, CellCenter(5, 3)); // the 17th
    EXPECT_EQ(events, QStringList{QStringLiteral("2015-07-17")});
    EXPECT_EQ(calendar->currentRow(), 3);
    EXPECT_EQ(calendar->currentColumn(), 5);

    // A click on the previous month's day in the first week goes to that month.
    QTest::mouseClick(cells, Qt::LeftButton, {}, CellCenter(0, 1));
    EXPECT_EQ(Ymd(calendar->Date()), QStringLiteral("2015-06-28"));
    // Released on the header: nothing picked, the day stays where it was.
    QTest::mousePress(cells, Qt::LeftButton, {}, CellCenter(2, 2));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, CellCenter(2, 0));
    EXPECT_EQ(Ymd(calendar->Date()), QStringLiteral("2015-06-28"));
    EXPECT_EQ(events.size(), 2);
}

// The cell's pixels as the calendar paints them.
QImage Painted(TKelCalendar &calendar) {
    // Grabbing the viewport paints it at once, which also runs OnDrawCalendarCell, and gives an
    // image in the same coordinates as visualItemRect. RGB32 has no alpha, so colors can be
    // compared exactly.
    return calendar.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(KelCalendarWindowTest, CellsArePaintedWithTheCalendarsColorsFontsAndPositions) {
    // Today is the selected day here, so one cell shows both the selection color and the box
    // around today.
    calendar->SetDate(::Date());
    calendar->SetSelectedDateColor(clLime);
    calendar->SetHighlightColor(clRed);
    calendar->SetOtherMonthsBackColor(clYellow);
    calendar->SetMonthBackColor(clWhite);
    QFont big = calendar->MonthFont()->Font();
    big.setPointSize(13);
    calendar->MonthFont()->SetFont(big);
    calendar->MonthFont()->SetColor(clBlack);
    calendar->OtherMonthsFont()->SetSize(7);
    calendar->SelectedDateFont()->SetStyle(1u << int(TFontStyle::fsItalic));
    calendar->HeaderFont()->SetStyle(1u << int(TFontStyle::fsUnderline));

    // Keeps copies of what a cell was drawn with, because the canvas can be reached only while
    // painting: Canvas() is null again afterwards.
    struct TCell {
        TDateTime date;
        TGridDrawState state;
        QFont font;
    };
    std::map<std::pair<int, int>, TCell> drawn;
    calendar->OnDrawCalendarCell = [&](TKelCalendar *sender, TDateTime date, int col, int row,
                                       const QRect &, TGridDrawState state) {
        ASSERT_NE(sender->Canvas(), nullptr);
        drawn[{col, row}] = {date, state, sender->Canvas()->font()};
    };
    const QImage image = Painted(*calendar);
    EXPECT_EQ(calendar->Canvas(), nullptr);
    // Seven columns by seven rows, the day names included. The lookups below use operator[], which
    // would quietly add an empty entry for a cell that wasn't drawn, so the test stops here if the
    // count is off.
    ASSERT_EQ(drawn.size(), 49u);

    const int row = calendar->currentRow(), col = calendar->currentColumn();
    const QRect today = calendar->visualItemRect(calendar->item(row, col));
    // Five pixels in from the corner is past the red box, which is tested on the cell's outermost
    // columns below.
    EXPECT_EQ(QColor(image.pixel(today.left() + 5, today.top() + 5)), QColor(Qt::green))
        << "the selected day on SelectedDateColor";
    EXPECT_EQ(QColor(image.pixel(today.left(), today.center().y())), QColor(Qt::red))
        << "today boxed in HighlightColor";
    EXPECT_EQ(QColor(image.pixel(today.right(), today.center().y())), QColor(Qt::red));
    EXPECT_TRUE(drawn[std::pair(col, row)].state.testFlag(gdSelected));
    EXPECT_TRUE(drawn[std::pair(col, row)].font.italic());
    EXPECT_EQ(drawn[std::pair(col, row)].date, ::Date());

    EXPECT_TRUE(drawn[std::pair(0, 0)].state.testFlag(gdFixed));
    EXPECT_TRUE(drawn[std::pair(0, 0)].font.underline()) << "the header font";
    // The day names have no date, so the handler gets 0 for them.
    EXPECT_EQ(double(drawn[std::pair(0, 0)].date), 0.0);
    // The last cell always holds a day of the next month, row 2 days of this month.
    EXPECT_EQ(drawn[std::pair(6, 6)].font.pointSize(), 7) << "the other months' font";
    // The last cell lies 41 days after the first, so even with the lowest start, -5, it is day 36
    // and past the end of the month.
    EXPECT_GT(double(drawn[std::pair(6, 6)].date), double(::Date()));
    const QRect next = calendar->visualItemRect(calendar->item(6, 6));
    EXPECT_EQ(QColor(image.pixel(next.left() + 2, next.top() + 2)), QColor(Qt::yellow));
    // Today's cell uses the selected day's font, so if today is in this very cell, its right
    // neighbour is tested instead.
    const int monthCol = row == 2 && col == 3 ? 4 : 3;
    EXPECT_EQ(drawn[std::pair(monthCol, 2)].font.pointSize(), 13) << "the month's font";
    EXPECT_FALSE(drawn[std::pair(monthCol, 2)].state.testFlag(gdSelected));
}

// Where the dark pixels of a cell's number lie: -1 left or top half, 1 right or bottom half, 0
// both.
std::pair<int, int> TextPlace(const QImage &image, const QRect &cell) {
    // The bounds start reversed, so the first dark pixel sets all four, and maxX stays -1 if there
    // is none.
    int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
    for (int y = cell.top() + 1; y < cell.bottom() - 1; ++y)
        for (int x = cell.left() + 1; x < cell.right() - 1; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // No case expects 99, so a cell without any dark text fails the comparison.
    if (maxX < 0)
        return {99, 99};
    const QPoint c = cell.center();
    // Ink from 10 to 20 with the middle at 40 gives -1, from 50 to 60 gives 1; ink that touches or
    // crosses the middle gives 0.
    const auto side = [](int lo, int hi, int mid) { return hi < mid ? -1 : lo > mid ? 1 : 0; };
    return {side(minX, maxX, c.x()), side(minY, maxY, c.y())};
}

TEST_F(KelCalendarWindowTest, NumbersAndDayNamesSitWhereTheirPositionSays) {
    // Larger cells leave a number or day name room to fit in one quarter. The black on white set
    // below gives TextPlace its contrast.
    window.resize(560, 480);
    QApplication::processEvents();
    calendar->SetDate(EncodeDate(2015, 7, 15));
    calendar->SetMonthBackColor(clWhite);
    calendar->MonthFont()->SetColor(clBlack);
    calendar->SetHeaderColor(clWhite);
    calendar->HeaderFont()->SetColor(clBlack);
    const struct {
        TNumberPosition position;
        std::pair<int, int> place;
    } cases[] = {
        {TNumberPosition::npCenter, {0, 0}},      {TNumberPosition::npUpperLeft, {-1, -1}},
        {TNumberPosition::npUpperRight, {1, -1}}, {TNumberPosition::npLowerLeft, {-1, 1}},
        {TNumberPosition::npLowerRight, {1, 1}},
    };
    for (const auto &c : cases) {
        calendar->SetNumberPosition(c.position);
        calendar->SetHeaderTitlePosition(c.position);
        const QImage image = Painted(*calendar);
        // The 9th (row 2, Thursday) and Thursday's name.
        EXPECT_EQ(TextPlace(image, calendar->visualItemRect(calendar->item(2, 4))), c.place)
            << int(c.position);
        EXPECT_EQ(TextPlace(image, calendar->visualItemRect(calendar->item(0, 4))), c.place)
            << int(c.position);
    }
}

TEST(KelCalendarTest, ThePublishedPropertiesTravelInAComponentStream) {
    TKelCalendar saved;
    saved.SetName(QStringLiteral("cldVisits"));
    saved.SetSelectedDateColor(clLime);
    saved.SetHighlightColor(clBlue);
    saved.SetShowOtherMonthDays(false);
    saved.SetNumberPosition(TNumberPosition::npLowerRight);
    saved.SetDayNameLength(TDayNameLength::dnSingleLetter);
    saved.MonthFont()->SetSize(13);
    saved.MonthFont()->SetColor(clNavy);
    // An empty style has to survive the stream too, which the check for bold below looks at.
    saved.HeaderFont()->SetStyle(0);
    saved.SetDate(EncodeDateTime(2015, 7, 15, 10, 30, 0, 0));
    TMemoryStream stream;
    WriteComponentToStream(stream, &saved);
    // Writing leaves the position at the end, so reading has to start again from 0.
    stream.SetPosition(0);
    TKelCalendar loaded;
    ReadComponentFromStream(stream, &loaded);
    EXPECT_EQ(loaded.SelectedDateColor(), clLime);
    EXPECT_EQ(loaded.HighlightColor(), clBlue);
    EXPECT_FALSE(loaded.ShowOtherMonthDays());
    EXPECT_EQ(loaded.NumberPosition(), TNumberPosition::npLowerRight);
    EXPECT_EQ(loaded.DayNameLength(), TDayNameLength::dnSingleLetter);
    EXPECT_EQ(loaded.MonthFont()->Size(), 13);
    EXPECT_EQ(loaded.MonthFont()->Color(), clNavy);
    EXPECT_FALSE(loaded.HeaderFont()->Font().bold());
    EXPECT_EQ(loaded.Date(), EncodeDateTime(2015, 7, 15, 10, 30, 0, 0));
}

// Moving a month on cuts the 31st to the 29th, and picking a cell replaces the day; 14:15 comes
// through both.
TEST(KelCalendarTest, SetDateKeepsTheTimeOfDay) {
    TKelCalendar calendar;
    calendar.SetDate(EncodeDateTime(2016, 1, 31, 14, 15, 0, 0));
    calendar.NextMonth();
    EXPECT_EQ(calendar.Date(), EncodeDateTime(2016, 2, 29, 14, 15, 0, 0));
    calendar.SelectCell(3, 2); // Wednesday the 10th
    EXPECT_EQ(calendar.Date(), EncodeDateTime(2016, 2, 10, 14, 15, 0, 0));
}

} // namespace
