// The appointment book against the local server with the demo practice: where it opens, the
// columns of each tab, the resources' hours, the items and their hints, the user's own resource
// list, and the server's guard of that list.
#include "ChartsSuite.h"

#include "uScheduler.h"
#include "uSchedulerSettings.h"
#include "uSchedulers.h"
#include "uFrameSchedulerCalendar.h"

#include "ManualTimerPool.h"
#include "uAppointmentInclude.h"
#include "uZOLTForm.h"

#include "KVSvrSchedule_Intf.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "ZOLTEditorTestSupport.h"

#include "uZOLTAppMessages.h"
#include "uZOLTDataList.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInManager.h"

#include "KelCalendar.h"

#include "SchedulerSchemaClient_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "UI/Planner.h"
#include "UI/TreeList.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QSpinBox>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QHelpEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QSplitter>
#include <QTextDocument>
#include <QToolTip>
#include <QTabBar>
#include <QTest>

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

namespace T = ZOLTPlugInItemTypes;

// Monday 03/04/2024, the demo's busy day.
const TDateTime BusyMonday = EncodeDate(2024, 3, 4);

// Fixture for the appointment book. The demo practice is started once for the suite, so its
// database outlives each test; SetUp clears only the stored resource choices. A test that changes
// other tables therefore puts the old values back at its end. The static helpers drive the book
// through mouse events on its widgets, so a test goes the way a user's click goes.
class SchedulerWindow : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Appointments", "APPOINTMENTRESOURCE", "Exam Rooms"});
        // The list of open books, as the module's load makes it in the program.
        if (!Schedulers())
            CreateSchedulers();
        // Rows of an earlier test would decide which columns the By Resource tab shows. Without
        // them, a test that skips ShowBothDoctors meets the list of a new user, with one resource
        // visible.
        Exec(QStringLiteral("DELETE FROM ApptRsrcByUser"));
    }
    void TearDown() override {
        // topLevelWidgets returns a list by value, so closing a window here does not disturb the
        // loop.
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (auto *Book = qobject_cast<TfrmScheduler *>(Window))
                Book->Close();
        // Lets the events queued by Close run while the suite's session still stands; the base
        // TearDown comes after them.
        QApplication::processEvents();
        TChartsSuite::TearDown();
    }

    // Dr. Whitfield and Dr. Okoye shown on the By Resource tab, the exam room not.
    static void ShowBothDoctors() {
        // The values go in by position as user, resource, visible flag and order. All three rows
        // belong to user 1, and the exam room's 'F' keeps it in the list without giving it a
        // column.
        Exec(QStringLiteral("INSERT INTO ApptRsrcByUser VALUES (1, 1, 'T', 1), (1, 2, 'T', 2), "
                            "(1, 3, 'F', 3)"));
    }
    // A refused open is noted as a failure without ending the test, and the result can be null, so
    // callers assert the pointer before they use it.
    static TfrmScheduler *OpenBook(TDateTime Day, TDateTime Time, int ResourceID = 0) {
        EXPECT_TRUE(OpenScheduler(Day, Time, ResourceID, nullptr));
        return LastBook();
    }
    // Looks for a visible book, since a closed one can still be among the top-level widgets until
    // it is deleted. With several visible books the last in Qt's list wins, and Qt promises no
    // order there, so this suits tests with one book on screen.
    static TfrmScheduler *LastBook() {
        TfrmScheduler *Found = nullptr;
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (auto *Book = qobject_cast<TfrmScheduler *>(Window); Book && Book->isVisible())
                Found = Book;
        return Found;
    }
    // Tab is one of the book's st constants, which serve directly as tab bar indexes: stDaily is
    // 0, stSevenDay 1, stFiveDay 2 and stByResource 3.
    static void ClickTab(TfrmScheduler *Book, int Tab) {
        QTest::mouseClick(Book->pgeMain, Qt::LeftButton, {}, Book->pgeMain->tabRect(Tab).center());
    }
    // Clicks the day in the month tile that shows it; false when no tile does.
    static bool ClickDay(TfrmScheduler *Book, TDateTime Day) {
        // Seven columns by rows 1 to 6 are searched; row 0 is left out. The first tile with the
        // date gets the click, which matters for a day near a month's end if two tiles show it.
        for (auto *Tile : Book->findChildren<TfraSchedulerCalendar *>())
            for (int Row = 1; Row < 7; ++Row)
                for (int Col = 0; Col < 7; ++Col)
                    if (Tile->calMain->CellDate(Col, Row).Value() == Day.Value()) {
                        // visualRect gives viewport coordinates, so the click below has to go to
                        // the viewport and not to the grid widget itself.
                        const QRect Cell =
                            Tile->calMain->visualRect(Tile->calMain->model()->index(Row, Col));
                        QTest::mouseClick(Tile->calMain->viewport(), Qt::LeftButton, {},
                                          Cell.center());
                        return true;
                    }
        return false;
    }
    // Leaves out the first header caption, so index 0 of the result is planner position 0. A By
    // Resource tab with two doctors has three header captions and gives two here.
    static QStringList Captions(TfrmScheduler *Book) {
        return Book->plnMain->HeaderCaptions().mid(1);
    }
    static QString Hour(TDateTime Time) { return FormatDateTime(QStringLiteral("hh:nn"), Time); }
    // Finds or creates a setting in the "Users" section. Default counts only when the key is
    // missing; a value already there stays, so a caller that needs a certain value sets it on the
    // returned item.
    static TZOLTDataListItem *UserSetting(const char *Key, std::int32_t Default) {
        TZOLTLogin &Login = *ZOLTGlobals()->Login;
        TZOLTDataList *Users = Login.ConfigList().FindByConfigName(QStringLiteral("Users"));
        if (!Users)
            Users = Login.AddConfig(QStringLiteral("Users"));
        TZOLTDataListItem *Item = Users->LookUp(QLatin1String(Key));
        return Item ? Item : Users->AddConfigItem(QLatin1String(Key), Default);
    }
};

// The resource list of "SchedulerSvc" read and written in a session of its own, as a client that
// skips the window makes it.
struct TResourceList {
    // Wires service, adapter and table together and gives the table its fields and parameter
    // before Open, which fetches with them. The user asked for is 1 whoever owns the session, so
    // the rows that come back tell whose list the server really serves.
    explicit TResourceList(const LocalServerLogin::TSession &Session)
        : Service(Session.Message, Session.Channel) {
        Service.SetServiceName(QStringLiteral("SchedulerSvc"));
        Adapter.SetRemoteService(&Service);
        Table.SetRemoteDataAdapter(&Adapter);
        Table.SetLogicalName(QStringLiteral("ApptResourcesByUserID"));
        DACreateSchemaFields(Table, SchedulerSchemaClient::ApptResourcesByUserIDFields);
        Table.Params().Add(QStringLiteral("USERID"))->SetValue(Variant(1));
        Table.Open();
    }
    // Gives each row as user, resource name, visible flag and order, such as "95 Dr. Okoye F 2".
    QStringList Rows() {
        QStringList Out;
        for (Table.First(); !Table.Eof(); Table.Next())
            Out << QStringLiteral("%1 %2 %3 %4")
                       .arg(Table.FieldByName(QStringLiteral("USERID"))->AsString(),
                            Table.FieldByName(QStringLiteral("RESOURCENAME"))->AsString(),
                            Table.FieldByName(QStringLiteral("RESOURCEVISIBLE"))->AsString(),
                            Table.FieldByName(QStringLiteral("ORDERID"))->AsString());
        // The walk leaves the cursor past the end. Set edits the current row, so the cursor goes
        // back to the first one for the edits that follow.
        Table.First();
        return Out;
    }
    // Changes one field of the current row in the local table. The server hears of it when the
    // caller runs ApplyUpdates, so several Set calls can travel in one update.
    void Set(const char *Field, const Variant &Value) {
        Table.Edit();
        Table.FieldByName(QLatin1String(Field))->SetValue(Value);
        Table.Post();
    }

    // The declaration order matters: members are destroyed in reverse, so the table goes before
    // the adapter it points at, and the adapter before its service.
    TRORemoteService Service;
    TDARemoteDataAdapter Adapter;
    TDAMemDataTable Table;
};

} // namespace

TEST_F(SchedulerWindow, TheResourceListIsTheSessionUsersOwnAndAnotherUsersRowsAreRefused) {
    // User 1 has one stored row, visible and first in order. If the server obeyed the USERID
    // parameter, this row would come back in place of the three hidden rows of user 95.
    Exec(QStringLiteral("INSERT INTO ApptRsrcByUser VALUES (1, 2, 'T', 1)"));
    const QString Raised = AsUserWithRightsOf("Appointments", 1, [](auto &Session) {
        TResourceList List(Session);
        // Asked for user 1's list, the clerk gets rows of their own, made hidden in the
        // resources' order; the retired ultrasound is not among them.
        EXPECT_EQ(List.Rows(),
                  (QStringList{"95 Dr. Whitfield F 1", "95 Dr. Okoye F 2", "95 Exam Room 1 F 3"}));
        List.Set("RESOURCEVISIBLE", Variant(QStringLiteral("T")));
        List.Set("ORDERID", Variant(7));
        // This update concerns a row of the session's own user and must pass; its 'T' and 7 turn
        // up in the final check.
        List.Adapter.ApplyUpdates({&List.Table});
        // Another user's row: the key names user 1.
        List.Table.Next();
        // The cursor is now on the second doctor's row. Changing its user from 95 to 1 gives it
        // the key of the row inserted at the start, so an accepted update would touch another
        // user's choice.
        List.Set("USERID", Variant(1));
        List.Adapter.ApplyUpdates({&List.Table});
    });
    EXPECT_TRUE(Raised.contains(QStringLiteral("The resource list belongs to another user.")))
        << Raised.toStdString();
    // Read straight from the database: user 1's row is as inserted, the session user's first row
    // carries the accepted change, and the second still belongs to 95 with its old values.
    EXPECT_EQ(Rows(QStringLiteral("SELECT USERID || ' ' || RESOURCEID || ' ' || RESOURCEVISIBLE "
                                  "|| ' ' || ORDERID FROM ApptRsrcByUser ORDER BY USERID, "
                                  "RESOURCEID")),
              (QStringList{"1 2 T 1", "95 1 T 7", "95 2 F 2", "95 3 F 3"}));
}

TEST_F(SchedulerWindow, TheNavigatorItemOpensTodayAtTheHourTheUserChose) {
    TZOLTPlugInGroupList Groups{false};
    TZOLTPlugInItemList Items{false};
    ZOLTGlobals()->PlugInManager->LoadItems(QLatin1String(T::MainNavigator), Groups, Items, false,
                                            QString());
    // Stays null when no navigator item has the wanted Index, which the assertion after the loop
    // catches before the item is executed.
    const TZOLTPlugInItem *Item = nullptr;
    for (int I = 0; I < Items.Count(); ++I)
        if (Items.Items(I)->Index == QLatin1String("4D0BCC4435FA48F882C6036411953B50"))
            Item = Items.Items(I);
    ASSERT_TRUE(Item);
    // Setting is an hour of the day, and -1 means the current time. That case has no fixed answer,
    // so its Selected is null and the check below uses a range instead.
    const struct {
        int Setting;
        const char *Selected;
    } Cases[] = {{0, "00:00"}, {23, "23:00"}, {-1, nullptr}};
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Setting);
        UserSetting("SchedulerOpenToTime", -1)->SetAsInteger(Case.Setting);
        // Taken before the book opens, so that this moment and the one at the check enclose the
        // time the book used. If the clock passes from 10:14 to 10:15 in between, both cells are
        // accepted.
        const TDateTime Before = Now();
        ZOLTGlobals()->PlugInManager->ExecuteItem(*Item, {});
        TfrmScheduler *Book = LastBook();
        ASSERT_TRUE(Book);
        EXPECT_EQ(Book->SelectedDate().Value(), Date().Value());
        TPlanner *Planner = Book->plnMain;
        const int Cell = Planner->SelectedCell();
        if (Case.Selected) {
            EXPECT_EQ(Hour(Book->CurrSelectedTime()), QLatin1String(Case.Selected));
        } else {
            // The cell the current time falls in.
            EXPECT_GE(Cell, Planner->TimeToCell(TimeOf(Before)));
            EXPECT_LE(Cell, Planner->TimeToCell(TimeOf(Now())));
        }
        // The selected cell is the third row shown; the top rows stay, and so do the last.
        const int Top = Planner->TopCell();
        // Asking for a top cell past the end makes the planner stop at its last possible one,
        // which the next line reads back. Top had to be read first, because this call scrolls. For
        // cell 0 the wanted top is max(0, -2) = 0; for 23:00 with 15-minute cells it is 92 - 2 =
        // 90, unless the last possible top is smaller.
        Planner->SetTopCell(Planner->CellCount());
        EXPECT_EQ(Top, std::min(std::max(0, Cell - 2), Planner->TopCell()));
        Book->Close();
    }
    // Back to the current time, so the last case's setting does not reach a later test.
    UserSetting("SchedulerOpenToTime", -1)->SetAsInteger(-1);
}

TEST_F(SchedulerWindow, OpenedForAResourceTheByResourceTabChoosesItsColumn) {
    ShowBothDoctors();
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    ClickTab(Book, TfrmScheduler::stByResource);
    // Only the two resources marked 'T' get a column, in the order of their stored order numbers.
    EXPECT_EQ(Captions(Book), (QStringList{"Dr. Whitfield", "Dr. Okoye"}));
    EXPECT_TRUE(Book->colVisible->Visible());
    // Another window asks for Dr. Okoye's 9:45 slot.
    ASSERT_TRUE(OpenScheduler(BusyMonday, EncodeTime(9, 45, 0, 0), 2, nullptr));
    // Book is still the pointer from the first open, so these checks also show that the second
    // call went to the open book. Positions count from 0, which makes the second doctor's column 1
    // although the resource's ID is 2.
    EXPECT_EQ(Book->plnMain->SelectedPosition(), 1);
    EXPECT_EQ(Book->CurrSelectedResID(), 2);
    EXPECT_EQ(Hour(Book->CurrSelectedTime()), QStringLiteral("09:45"));
    // -1 chooses none: the first column.
    ASSERT_TRUE(OpenScheduler(BusyMonday, EncodeTime(10, 0, 0, 0), -1, nullptr));
    EXPECT_EQ(Book->plnMain->SelectedPosition(), 0);
    ClickTab(Book, TfrmScheduler::stDaily);
    // The visible check boxes belong to the By Resource tab and go away on the others, here seen
    // on the daily one.
    EXPECT_FALSE(Book->colVisible->Visible());
}

TEST_F(SchedulerWindow, EachDayGivesItsWeeksOnTheWeekTabs) {
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    // A Sunday, a Wednesday and a Saturday of one week must give the same columns. The Sunday is
    // the edge: March 10 opens the week to March 16, so its five-day view is March 11 to 15 and
    // not the working days just before it.
    const struct {
        TDateTime Day;
        const char *SevenFirst, *SevenLast, *FiveFirst, *FiveLast;
    } Cases[] = {
        {EncodeDate(2024, 3, 10), "Sunday, Mar 10", "Saturday, Mar 16", "Monday, Mar 11",
         "Friday, Mar 15"},
        {EncodeDate(2024, 3, 13), "Sunday, Mar 10", "Saturday, Mar 16", "Monday, Mar 11",
         "Friday, Mar 15"},
        {EncodeDate(2024, 3, 16), "Sunday, Mar 10", "Saturday, Mar 16", "Monday, Mar 11",
         "Friday, Mar 15"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.SevenFirst);
        // Back to the daily tab for each case, whose single caption then tells which day the book
        // has taken from the click.
        ClickTab(Book, TfrmScheduler::stDaily);
        ASSERT_TRUE(ClickDay(Book, Case.Day));
        // The planner follows a click on a day after a delay, so the caption is polled. Changing
        // tabs before it has settled could read the week of the previous case.
        QTRY_COMPARE(Captions(Book),
                     QStringList{FormatDateTime(QStringLiteral("dddd, mmm d"), Case.Day)});
        ClickTab(Book, TfrmScheduler::stSevenDay);
        QStringList Shown = Captions(Book);
        // A fatal check, because first() and last() below need a list that is not empty.
        ASSERT_EQ(Shown.size(), 7);
        EXPECT_EQ(Shown.first(), QLatin1String(Case.SevenFirst));
        EXPECT_EQ(Shown.last(), QLatin1String(Case.SevenLast));
        ClickTab(Book, TfrmScheduler::stFiveDay);
        Shown = Captions(Book);
        ASSERT_EQ(Shown.size(), 5);
        EXPECT_EQ(Shown.first(), QLatin1String(Case.FiveFirst));
        EXPECT_EQ(Shown.last(), QLatin1String(Case.FiveLast));
    }
    // The second week's appointments of Dr. Whitfield, canceled ones included by default.
    EXPECT_NE(Book->FindPlannerItem(10, false), nullptr);
    EXPECT_NE(Book->FindPlannerItem(11, false), nullptr);
}

TEST_F(SchedulerWindow, HoursThatFollowTheOfficeOrHaveNoneShapeTheActiveCells) {
    // Dr. Whitfield's Monday follows the office (8:00 to 5:00); Dr. Okoye has no Monday hours.
    Exec(QStringLiteral("UPDATE ApptRsrc SET MONSTART = 2.0 WHERE ResourceID = 1"));
    // In this column 2.0 stands for the office's hours and 1.0 for none, while a value below 1 is
    // a time as a fraction of the day, such as 0.375 for 9:00.
    Exec(QStringLiteral("UPDATE ApptRsrc SET MONSTART = 1.0 WHERE ResourceID = 2"));
    ShowBothDoctors();
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    ClickTab(Book, TfrmScheduler::stByResource);
    TPlanner *Planner = Book->plnMain;
    ASSERT_EQ(Planner->Positions(), 2);
    // Gives the start times of the first and last active cell, or an empty string when no cell is
    // active. The last one is a start and not an end: hours until 17:00 with 15-minute cells give
    // "16:45". A gap between the two would not show.
    const auto Active = [Planner](int Position) {
        QStringList Hours;
        for (int Cell = 0; Cell < Planner->CellCount(); ++Cell)
            if (Planner->CellActive(Position, Cell))
                Hours << FormatDateTime(QStringLiteral("hh:nn"), Planner->CellStartTime(Cell));
        return Hours.isEmpty() ? QString() : Hours.first() + QLatin1Char('-') + Hours.last();
    };
    EXPECT_EQ(Active(0), QStringLiteral("08:00-16:45"));
    EXPECT_EQ(Active(1), QString());
    // Puts Monday hours back for both doctors as day fractions, 8/24 = 0.333... and 9/24 = 0.375,
    // because SetUp does not touch this table.
    Exec(QStringLiteral("UPDATE ApptRsrc SET MONSTART = 0.333333333333333 WHERE ResourceID = 1"));
    Exec(QStringLiteral("UPDATE ApptRsrc SET MONSTART = 0.375 WHERE ResourceID = 2"));
}

TEST_F(SchedulerWindow, EntireDayItemsStandInAHeaderTallEnoughForTheFullestColumn) {
    // Resources 1 and 3 are visible and 2 has no row, so position 0 is the first doctor and
    // position 1 the exam room.
    Exec(QStringLiteral("INSERT INTO ApptRsrcByUser VALUES (1, 1, 'T', 1), (1, 3, 'T', 2)"));
    // One arg call fills all four %1 marks, so both events start and end on the same Monday. The
    // accented name lets the caption check below also cover text outside ASCII.
    Exec(QStringLiteral(
             "INSERT INTO ApptEvnt (AppointmentEventID, AppointmentEventName, StartDate, EndDate, "
             "EventType, ResourceID, EntireDayEvent) VALUES "
             "(900, 'Réunion', %1, %1, 'A', 1, 'T'), (901, 'Audit', %1, %1, 'A', 3, 'T')")
             .arg(BusyMonday.Value()));
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    ClickTab(Book, TfrmScheduler::stByResource);
    // Dr. Whitfield's conference and the meeting; the exam room's audit.
    EXPECT_EQ(Book->AppointmentGroups().Items[0]->EntireDayEvents.size(), 2u);
    EXPECT_EQ(Book->AppointmentGroups().Items[1]->EntireDayEvents.size(), 1u);
    EXPECT_EQ(Book->plnMain->HeaderHeight(), 64);
    // The second argument picks the kind of item: true finds an event, false an appointment. The
    // two have their keys in different tables, so a number alone would not say which is meant.
    TPlannerItem *Meeting = Book->FindPlannerItem(900, true);
    ASSERT_TRUE(Meeting);
    EXPECT_TRUE(Meeting->EntireDay());
    EXPECT_TRUE(Meeting->ReadOnly());
    EXPECT_EQ(Meeting->CaptionText(), QStringLiteral("Réunion"));
    // SetUp leaves the events alone, so these two would otherwise stand in the header of every
    // later test of this Monday.
    Exec(QStringLiteral("DELETE FROM ApptEvnt WHERE AppointmentEventID >= 900"));
}

TEST_F(SchedulerWindow, AUserWhoMayOnlyLookCannotDragAnAppointmentAndOneWhoMayNotLookGetsNoBook) {
    // With 1 the user may open the book and change nothing; 0 refuses the book itself, and 0xF
    // further down allows moving as well.
    Login().Values[QStringLiteral("Appointments")] = 1;
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    TPlannerItem *Marco = Book->FindPlannerItem(1, false);
    ASSERT_TRUE(Marco);
    EXPECT_FALSE(Marco->Movable());
    EXPECT_FALSE(Marco->Sizable());
    // Kept to compare after the drag: the item must neither store a new time nor stay drawn at the
    // place it was pulled to.
    const QRect Where = Book->plnMain->ItemRect(Marco);
    ASSERT_FALSE(Where.isEmpty());
    QWidget *Grid = Book->plnMain->viewport();
    // A whole press, move and release is sent, so the refusal is tried through the planner's mouse
    // handling and not just read from the Movable flag.
    QTest::mousePress(Grid, Qt::LeftButton, {}, Where.center());
    QTest::mouseMove(Grid, Where.center() + QPoint(0, 60));
    QTest::mouseRelease(Grid, Qt::LeftButton, {}, Where.center() + QPoint(0, 60));
    EXPECT_EQ(Hour(Marco->StartTime()), QStringLiteral("09:00"));
    EXPECT_EQ(Book->plnMain->ItemRect(Marco), Where);
    // Events never move, whoever looks.
    Book->Close();
    QApplication::processEvents();

    Login().Values[QStringLiteral("Appointments")] = 0;
    // Emptied right before the attempt, so the entry looked for below can only come from this call
    // and not from the earlier open.
    Login().Asked.clear();
    EXPECT_FALSE(OpenScheduler(BusyMonday, EncodeTime(9, 0, 0, 0), 0, nullptr));
    // The view right asked for with its refusal shown.
    EXPECT_TRUE(Login().Asked.contains(QStringLiteral("Appointments:0!")))
        << Login().Asked.join(u' ').toStdString();
    EXPECT_EQ(LastBook(), nullptr);
    // With full rights the same appointment is movable, which shows that the rights held it before
    // and not something in the record.
    Login().Values[QStringLiteral("Appointments")] = 0xF;
    Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    Marco = Book->FindPlannerItem(1, false);
    ASSERT_TRUE(Marco);
    EXPECT_TRUE(Marco->Movable());
}

namespace {

// The texts a painter draws, with where and in which font.
class TTextRecorder final : public QPaintDevice {
public:
    // At is in device coordinates with any painter transform already applied, so it can be
    // compared with the planner's header and cell heights.
    struct TText {
        QString Text;
        QPointF At;
        bool Italic;
    };
    // Size is what the device reports as its width and height; no pixels are kept behind it.
    explicit TTextRecorder(QSize Size)
        : FSize(Size) {}
    QPaintEngine *paintEngine() const override { return &FEngine; }
    const QList<TText> &Texts() const { return FEngine.Texts; }

protected:
    // Answers as a plain 96 dpi screen with a pixel ratio of 1, so fonts are measured the same way
    // whatever display the test runs on.
    int metric(PaintDeviceMetric Metric) const override {
        switch (Metric) {
        case PdmWidth:
            return FSize.width();
        case PdmHeight:
            return FSize.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this metric multiplied by its own fixed scale factor, here for a ratio of
            // 1.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    // Claims all features, so QPainter hands its calls over as they are instead of working out
    // transforms itself. That is why drawTextItem has to apply the transform, and why the other
    // drawing calls can simply be dropped.
    struct TEngine final : QPaintEngine {
        TEngine()
            : QPaintEngine(QPaintEngine::AllFeatures) {}
        // True here and in end tells QPainter that the engine is ready; with false the painter
        // would not become active and no text would arrive.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        // P is in the painter's logical coordinates. The font is taken from the item, since its
        // italic flag is what the slot name is checked for.
        void drawTextItem(const QPointF &P, const QTextItem &Item) override {
            Texts << TText{Item.text(), painter()->transform().map(P), Item.font().italic()};
        }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        Type type() const override { return QPaintEngine::User; }
        QList<TTextRecorder::TText> Texts;
    };
    QSize FSize;
    // Mutable because paintEngine is const in Qt's interface yet has to return an engine that can
    // be written to.
    mutable TEngine FEngine;
};

} // namespace

TEST_F(SchedulerWindow, ASlotsNamePrintsItalicWhereItStartsAndInTheTopRow) {
    ShowBothDoctors();
    // Dr. Okoye's procedure block, 2:00 to 3:30 on Tuesdays.
    const TDateTime Tuesday = EncodeDate(2024, 3, 12);
    TfrmScheduler *Book = OpenBook(Tuesday, EncodeTime(14, 0, 0, 0));
    ASSERT_TRUE(Book);
    ClickTab(Book, TfrmScheduler::stByResource);
    TPlanner *Planner = Book->plnMain;
    // Paints the planner into a recorder and lists the rows where the text "Procedures" was drawn,
    // with " italic" added when its font was. Texts must match exactly, so other captions do not
    // count.
    const auto Printed = [Planner] {
        TTextRecorder Device(Planner->viewport()->size());
        QPainter Painter(&Device);
        Planner->PaintTo(Painter);
        Painter.end();
        QStringList Rows;
        for (const auto &Text : Device.Texts())
            if (Text.Text == QLatin1String("Procedures")) {
                // Turns the text's height back into a cell: take off the header, divide by the
                // cell height, add the top cell. With 13:00 on top, which is cell 52 of 15
                // minutes, a text in the fifth row shown gives 4 + 52 = 56, or 14:00.
                const int Cell =
                    (int(Text.At.y()) - Planner->HeaderHeight()) / Planner->CellHeight() +
                    Planner->TopCell();
                Rows << FormatDateTime(QStringLiteral("hh:nn"), Planner->CellStartTime(Cell)) +
                            (Text.Italic ? QStringLiteral(" italic") : QString());
            }
        return Rows;
    };
    // An hour before the block, so its first row is in view and is not the top row. A single entry
    // is expected, which means the name is not repeated down the block.
    Planner->SetTopCell(Planner->TimeToCell(EncodeTime(13, 0, 0, 0)));
    EXPECT_EQ(Printed(), QStringList{"14:00 italic"});
    // Scrolled into the block, its name heads the top row as well.
    Planner->SetTopCell(Planner->TimeToCell(EncodeTime(14, 30, 0, 0)));
    // The block began at 14:00, now scrolled out of sight. The name is expected once, in the 14:30
    // row on top, so the user can still tell what the shaded cells are.
    EXPECT_EQ(Printed(), QStringList{"14:30 italic"});
}

TEST_F(SchedulerWindow, TheHintShowsTheRecordsTextAsTypedWithPoliciesAndBalance) {
    // Typed text that looks like markup. The hint is rich text, so unless these characters are
    // escaped the tags would turn into italics and vanish from the plain text.
    Exec(QStringLiteral("UPDATE Appt SET ReasonForAppointment = '<i>x</i> & y' WHERE "
                        "AppointmentID = 1"));
    // Balances are stored in ten-thousandths: -125000 is -12.50, shown as ($12.50) with
    // parentheses for the minus sign.
    Exec(QStringLiteral("UPDATE Balance SET BalanceIns = -125000 WHERE PatientID = 1 AND "
                        "BalanceType = 'P'"));
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    // Gives the hint of one appointment as plain text, or an empty string when the book has no
    // such item. The empty string then fails the checks that follow instead of leading to a null
    // pointer.
    const auto Hint = [Book](int AppointmentID) {
        TPlannerItem *Item = Book->FindPlannerItem(AppointmentID, false);
        if (!Item)
            return QString();
        const QRect Where = Book->plnMain->ItemRect(Item);
        // The tooltip event is sent directly rather than waiting for the mouse to rest. It needs
        // the same point twice, in viewport coordinates to find the item and in screen coordinates
        // to place the hint.
        QHelpEvent Event(QEvent::ToolTip, Where.center(),
                         Book->plnMain->viewport()->mapToGlobal(Where.center()));
        QApplication::sendEvent(Book->plnMain->viewport(), &Event);
        // Reading the HTML through a document gives what the user sees, so escaped characters come
        // back as they were typed.
        QTextDocument Text;
        Text.setHtml(QToolTip::text());
        return Text.toPlainText();
    };
    const QString Marco = Hint(1);
    EXPECT_TRUE(Marco.contains(QStringLiteral("<i>x</i> & y"))) << Marco.toStdString();
    EXPECT_TRUE(Marco.contains(QStringLiteral("Patient Balance: ($12.50)"))) << Marco.toStdString();
    // The policies close the hint one to a line, so the last two lines must be numbered 1) and 2).
    // The size check comes first because of the index Lines.size() - 2.
    const QStringList Lines = Marco.split(QLatin1Char('\n'));
    ASSERT_GE(Lines.size(), 2);
    EXPECT_TRUE(Lines[Lines.size() - 2].startsWith(QStringLiteral("1) "))) << Marco.toStdString();
    EXPECT_TRUE(Lines.last().startsWith(QStringLiteral("2) "))) << Marco.toStdString();
    // Not yet a patient: no policies, no balance.
    const QString Nadia = Hint(4);
    EXPECT_TRUE(Nadia.endsWith(QStringLiteral("Patient Balance: $0.00\nNo Insurance")))
        << Nadia.toStdString();
    // The practice lives on after this test, so the reason and the balance (1200000, which is
    // $120.00) are written back for those that follow.
    Exec(QStringLiteral("UPDATE Appt SET ReasonForAppointment = 'Blood pressure check' WHERE "
                        "AppointmentID = 1"));
    Exec(QStringLiteral("UPDATE Balance SET BalanceIns = 1200000 WHERE PatientID = 1 AND "
                        "BalanceType = 'P'"));
}

TEST_F(SchedulerWindow, TheLastVisibleResourceStaysAndTheOrderIsKeptForItsUserAlone) {
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    ClickTab(Book, TfrmScheduler::stByResource);
    // A new user's list shows its first resource.
    EXPECT_EQ(Captions(Book), QStringList{"Dr. Whitfield"});
    TdxDBTreeList *Tree = Book->tlsResources;
    // Clicks the cell of the row whose first value is Name, in the given column. False means no
    // such row; callers assert it, since a click that never happened could look like one that was
    // refused.
    const auto Click = [Tree](const char *Name, TTreeListColumn *Column) {
        for (int I = 0; I < Tree->Count(); ++I) {
            TTreeListNode *Node = Tree->Items(I);
            if (Node->Values(0).AsString() != QLatin1String(Name))
                continue;
            const QRect Cell = Tree->CellRect(Node, Column->Index());
            QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Cell.center());
            return true;
        }
        return false;
    };
    // This is the only visible resource, so the click must be refused with a balloon and its
    // column must stay.
    ASSERT_TRUE(Click("Dr. Whitfield", Book->colVisible));
    EXPECT_EQ(
        Balloon(Book),
        QStringLiteral("At least one resource must be selected at all times.  The resource "
                       "you tried to uncheck is the last visible one.  Make sure at least one "
                       "other resource is visible before unchecking another."));
    EXPECT_EQ(Captions(Book), QStringList{"Dr. Whitfield"});
    ASSERT_TRUE(Click("Dr. Okoye", Book->colVisible));
    EXPECT_EQ(Captions(Book), (QStringList{"Dr. Whitfield", "Dr. Okoye"}));
    // A click in the name column moves the focus without touching the check box, and the Move Up
    // button acts on the focused row.
    ASSERT_TRUE(Click("Dr. Okoye", Book->colResource));
    ClickToolbarItem(Book->tbrResources, Book->actMoveUp);
    EXPECT_EQ(Captions(Book), (QStringList{"Dr. Okoye", "Dr. Whitfield"}));
    EXPECT_FALSE(Book->actMoveUp->isEnabled()) << "first row";
    Book->Close();
    QApplication::processEvents();
    // Read once the book is closed, from the table itself: sorted by order number, resource 2 now
    // comes before 1, and the hidden exam room stays last.
    EXPECT_EQ(Rows(QStringLiteral("SELECT RESOURCEID || ' ' || RESOURCEVISIBLE FROM "
                                  "ApptRsrcByUser WHERE USERID = 1 ORDER BY ORDERID")),
              (QStringList{"2 T", "1 T", "3 F"}));

    // The next time, the same; another user keeps the resources' own order.
    Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    ClickTab(Book, TfrmScheduler::stByResource);
    EXPECT_EQ(Captions(Book), (QStringList{"Dr. Okoye", "Dr. Whitfield"}));
    // User 95 still gets the first doctor at order 1, so the move above changed the rows of user 1
    // and not an order shared by all.
    AsUserWithRightsOf("Appointments", 1, [](auto &Session) {
        TResourceList List(Session);
        EXPECT_EQ(List.Rows().first(), QStringLiteral("95 Dr. Whitfield F 1"));
    });
}

TEST_F(SchedulerWindow, AFirstVersionSettingsListComesBackAsTheSecond) {
    // The settings are the logged-in user's, kept as text by this program's login.
    Login().SetLoggedIn(true);
    auto &Store = TStoredTestDataList::Store();
    const QPair<QString, int> Key{QStringLiteral("TFRMSCHEDULER"), 1};
    // Settings are kept as name=value lines parted by CRLF. Page index 2 is stFiveDay, which is
    // not the first tab, so finding it active shows that the stored text was read.
    Store.insert(Key,
                 QStringLiteral("Version=1\r\nsmnPrint=AD588AC9779F4AE9A5DE979710834DF7,"
                                "A875D1BB71884339B30713AC75EDC5EB\r\npgeMainActivePageIndex=2"));
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    EXPECT_EQ(Book->ActiveTab(), TfrmScheduler::stFiveDay) << "the stored tab";
    ClickTab(Book, TfrmScheduler::stSevenDay);
    Book->Close();
    // Delivers the delayed deletions, so the closed book is gone before the store is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString Stored = Store.value(Key);
    const QStringList Lines = Stored.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(Lines.contains(QStringLiteral("Version=2"))) << Stored.toStdString();
    // The first entry of the list has been replaced by another, while the second is carried over
    // as it was. The page index checked next is 1, stSevenDay, the tab clicked before closing.
    EXPECT_TRUE(Lines.contains(QStringLiteral(
        "smnPrint=135BDDB712854D0FBE0474B8ADD94792,A875D1BB71884339B30713AC75EDC5EB")))
        << Stored.toStdString();
    EXPECT_TRUE(Lines.contains(QStringLiteral("pgeMainActivePageIndex=1"))) << Stored.toStdString();
    // The store and the login are shared, so the entry is removed and the login put back;
    // otherwise later books would open on the stored tab.
    Store.remove(Key);
    Login().SetLoggedIn(false);
}

// The four tabs of the busy Monday at the window's default size, saved as pictures to look at
// when KELVA_SCHEDULER_SHOTS names a folder.
TEST_F(SchedulerWindow, EachTabShowsTheBusyMondayAtTheDefaultSize) {
    ShowBothDoctors();
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    const QString Folder = qEnvironmentVariable("KELVA_SCHEDULER_SHOTS");
    // Indexed by tab: one day, seven days, five days, and the two resources that ShowBothDoctors
    // makes visible.
    const int Columns[] = {1, 7, 5, 2};
    // Counts on the tab constants following each other from 0, both for the loop and as indexes
    // into Columns.
    for (int Tab = TfrmScheduler::stDaily; Tab <= TfrmScheduler::stByResource; ++Tab) {
        ClickTab(Book, Tab);
        EXPECT_EQ(Book->plnMain->Positions(), Columns[Tab]);
        EXPECT_NE(Book->FindPlannerItem(1, false), nullptr) << "Marco at 9:00, tab " << Tab;
        if (!Folder.isEmpty())
            Book->grab().save(QStringLiteral("%1/scheduler-tab%2.png").arg(Folder).arg(Tab));
    }
}

TEST_F(SchedulerWindow, EachAppointmentShowsItsStageNewPatientAndComments) {
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    ClickTab(Book, TfrmScheduler::stByResource);
    // Images are the picture numbers expected in the item's caption bar. An item without any keeps
    // a leading blank in its caption, so " Patient" is meant that way.
    const struct {
        int AppointmentID;
        QList<int> Images;
        const char *Caption;
    } Cases[] = {
        // Scheduled, with comments: no stage, the comments' picture.
        {1, {34}, "Alvarez, Marco Antonio - 1"},
        // Canceled by the patient.
        {2, {16}, "Chen, Linda Mei - 7"},
        // Not yet a patient.
        {4, {0}, "Petrova, Nadia K"},
        // Canceled by the office.
        {6, {17}, "Alvarez, Elena (Lena) - 2"},
        // No picture at all: the caption keeps a blank before it.
        {5, {}, " Patient"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.AppointmentID);
        TPlannerItem *Item = Book->FindPlannerItem(Case.AppointmentID, false);
        ASSERT_TRUE(Item);
        EXPECT_EQ(Item->ImageIndexes(), Case.Images);
        EXPECT_EQ(Item->CaptionText(), QString::fromUtf8(Case.Caption));
    }
    // Events never move and say so by their fuchsia bar.
    TPlannerItem *Lunch = nullptr;
    // The event is searched by its caption with the same leading blank, as an item without a
    // picture has it.
    for (int I = 0; I < Book->plnMain->ItemCount(); ++I)
        if (Book->plnMain->Item(I)->CaptionText() == QLatin1String(" Lunch"))
            Lunch = Book->plnMain->Item(I);
    ASSERT_TRUE(Lunch);
    EXPECT_FALSE(Lunch->Movable());
    EXPECT_EQ(Lunch->TrackColor(), clFuchsia);
}

TEST_F(SchedulerWindow, TheResourceButtonsOpenTheResourceEditorAndFollowTheFocusedRow) {
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    TdxDBTreeList *Tree = Book->tlsResources;
    // Fixes the number of rows first, since index 2 below is used as the last one.
    ASSERT_EQ(Tree->Count(), 3);
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {},
                      Tree->CellRect(Tree->Items(2), Book->colResource->Index()).center());
    EXPECT_TRUE(Book->actMoveUp->isEnabled());
    EXPECT_FALSE(Book->actMoveDown->isEnabled()) << "last row";
    // A click on a row shows that resource's day.
    EXPECT_EQ(Book->CurrSelectedResID(), 3);
    EXPECT_EQ(Book->AppointmentGroups().Items.front()->Resource.ResourceID, 3);
    // Two OK answers are laid ready before the clicks, one for each box the buttons bring up. A
    // box without an answer could hold the test.
    TMessageBoxAnswerer Boxes({mrOk, mrOk});
    ClickToolbarItem(Book->tbrResources, Book->actAddResource);
    ClickToolbarItem(Book->tbrResources, Book->actEditResource);
    // Waits until both boxes have been answered, as they need not have appeared by the time the
    // clicks return; Shown[0] is read only after that.
    QTRY_COMPARE(Boxes.Shown.size(), 2);
    EXPECT_TRUE(Boxes.Shown[0].endsWith(QStringLiteral("Appointment Resource Editor is not "
                                                       "available yet.")))
        << Boxes.Shown.join(u' ').toStdString();
}

TEST_F(SchedulerWindow, TheLeftPanelSnapsToWholeMonthTilesAsItsSplitterIsDragged) {
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    // Lists each month tile as its object name and month, such as "fraSchedule11 Mar", so position
    // and content are checked together.
    const auto Tiles = [Book] {
        QStringList Names;
        for (auto *Tile : Book->findChildren<TfraSchedulerCalendar *>())
            Names << Tile->objectName() + QLatin1Char(' ') +
                         FormatDateTime(QStringLiteral("mmm"), Tile->MonthDate());
        // findChildren follows the object tree and not the places on screen, so the names are
        // sorted to give first() a fixed meaning.
        Names.sort();
        return Names;
    };
    EXPECT_EQ(Book->pnlCalendars->width(), TfraSchedulerCalendar::TileWidth);
    const QStringList Before = Tiles();
    ASSERT_FALSE(Before.isEmpty());
    EXPECT_EQ(Before.first(), QStringLiteral("fraSchedule11 Mar"));
    // Dragged a little more than one tile to the right: two columns of months.
    QSplitterHandle *Handle = Book->splLeft->handle(1);
    // All three mouse events are taken from this point, so the distance dragged is exactly the
    // offset added to it.
    const QPoint From = Handle->rect().center();
    QTest::mousePress(Handle, Qt::LeftButton, {}, From);
    QTest::mouseMove(Handle, From + QPoint(TfraSchedulerCalendar::TileWidth + 30, 0));
    QTest::mouseRelease(Handle, Qt::LeftButton, {},
                        From + QPoint(TfraSchedulerCalendar::TileWidth + 30, 0));
    // The drag asks for two tile widths and 30 pixels; the panel drops the 30 and stops at two
    // whole tiles.
    EXPECT_EQ(Book->pnlCalendars->width(), 2 * TfraSchedulerCalendar::TileWidth);
    const QStringList After = Tiles();
    EXPECT_EQ(After.size(), 2 * Before.size());
    EXPECT_TRUE(After.contains(QStringLiteral("fraSchedule21 Apr")))
        << After.join(u' ').toStdString();
}

TEST_F(SchedulerWindow, AWindowOpenedOverTheBookTurnsItsTabsPlannerAndLeftPanelOffUntilItCloses) {
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    // A plain form made through the book's own form handler takes the part of any window opened
    // over the book.
    auto *Editor =
        TfrmZOLTForm::CreateSimModal<TfrmZOLTForm>(&Application(), Book->SchedulerFormHandler());
    Editor->ClassFormShow();
    EXPECT_FALSE(Book->plnMain->isEnabled());
    EXPECT_FALSE(Book->pgeMain->isEnabled());
    EXPECT_FALSE(Book->pnlLeft->isEnabled());
    Editor->Close();
    // Close may leave the form to a delayed deletion. Delivering it here makes sure the form is
    // really gone before the book is expected to be enabled again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Book->plnMain->isEnabled());
    EXPECT_TRUE(Book->pgeMain->isEnabled());
    EXPECT_TRUE(Book->pnlLeft->isEnabled());
}

TEST_F(SchedulerWindow, TheDateBarMovesTheDayByMonthsAndYearsAndTheTilesFollow) {
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    // Finds the earliest month shown by comparing all tiles, because their order in findChildren
    // says nothing about dates. A zero date marks that none has been taken yet.
    const auto FirstTile = [Book] {
        TDateTime First = 0;
        for (auto *Tile : Book->findChildren<TfraSchedulerCalendar *>())
            if (First.Value() == 0 || Tile->MonthDate().Value() < First.Value())
                First = Tile->MonthDate();
        return FormatDateTime(QStringLiteral("mm/yyyy"), First);
    };
    // Each step starts from the one before. The tiles move only when the new day's month is not on
    // view: April is there beside March, so the first tile stays 03/2024, while May is not and
    // becomes the first tile. The last step goes back before the first tile, so April heads the
    // tiles.
    const struct {
        QAction *Action;
        const char *Day;
        const char *Tile;
    } Steps[] = {
        {Book->actNextMonth, "04/04/2024", "03/2024"}, // April is the second tile already
        {Book->actNextMonth, "05/04/2024", "05/2024"},
        {Book->actPrevYear, "05/04/2023", "05/2023"},
        {Book->actNextYear, "05/04/2024", "05/2024"},
        {Book->actPrevMonth, "04/04/2024", "04/2024"},
    };
    for (const auto &Step : Steps) {
        SCOPED_TRACE(Step.Day);
        // The selected day and the tiles are checked at once after the click, while the planner's
        // captions are polled because they change later.
        ClickToolbarItem(Book->tbrDate, Step.Action);
        EXPECT_EQ(FormatDateTime(QStringLiteral("mm/dd/yyyy"), Book->SelectedDate()),
                  QLatin1String(Step.Day));
        EXPECT_EQ(FirstTile(), QLatin1String(Step.Tile));
        // The book follows once the clicks have settled.
        QTRY_COMPARE(Captions(Book), QStringList{FormatDateTime(QStringLiteral("dddd, mmm d"),
                                                                Book->SelectedDate())});
    }
    ClickToolbarItem(Book->tbrDate, Book->actToday);
    EXPECT_EQ(Book->SelectedDate().Value(), Date().Value());
}

// -- the book's item operations ---------------------------------------------------------------

namespace {

// A Monday of its own, far from the demo's weeks.
const TDateTime OwnMonday = EncodeDate(2031, 6, 2);

// Date and time in one number: whole days plus minutes divided by the 1440 of a day. 9:00 adds 540
// / 1440 = 0.375. Minutes above 59 carry over into the hours, so a start plus a length can be
// passed as it is.
double OnOwnMonday(int Hour, int Minute) {
    return OwnMonday.Value() + (Hour * 60 + Minute) / 1440.0;
}

// Notes every message 10 with its payload.
class TModifiedListener final : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        // The base class handles the message first, so the listener behaves like any other form
        // and merely takes notes afterwards.
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg != 10 || !Param2)
            return;
        // Param2 carries the address of the sender's record, so the record is turned into text
        // right here and its pointer is not kept.
        const auto *M = reinterpret_cast<const TAppointmentModified *>(Param2);
        Heard << QStringLiteral("%1 r%2 %3 %4-%5")
                     .arg(M->AppointmentID)
                     .arg(M->ResourceID)
                     .arg(FormatDateTime(QStringLiteral("mm/dd"), M->AppointmentDate),
                          FormatDateTime(QStringLiteral("hh:nn"), M->StartTime),
                          FormatDateTime(QStringLiteral("hh:nn"), M->EndTime));
    }
    // One line for each message, such as "9002 r1 06/02 11:00-11:30": appointment, resource, day
    // and times. An empty list shows that no change was announced.
    QStringList Heard;
};

// Adds to the window fixture a Monday in 2031 with known bookings and events, written anew for
// each test, and a timer pool that the test fires by hand. Delayed refreshes thus happen at a
// chosen point and can be counted while they wait.
class SchedulerItems : public SchedulerWindow {
protected:
    void SetUp() override {
        SchedulerWindow::SetUp();
        // The raw pointer is taken before the pool is moved into the globals, which own it from
        // then on.
        auto Manual = std::make_unique<TManualTimerPool>();
        Timers = Manual.get();
        // Done before any book of the test opens, so their delayed calls land in the manual pool.
        // The pool used until now is kept for TearDown.
        FKeptPool = std::exchange(ZOLTGlobals()->TimerPool, std::move(Manual));
        // The booking guard's write numbers of the rows taken away stay used, as on a live
        // server, where appointments are marked deleted and never go.
        Exec(QStringLiteral("INSERT OR REPLACE INTO Appt (AppointmentID, ResourceID, PatientID, "
                            "AppointmentStatus, InWorkspace, AppointmentDate, StartTime, EndTime, "
                            "WriteSeq) SELECT 8999, 1, 1, 'D', 'F', 1.0, 1.0, 1.0, "
                            "MAX(COALESCE(WriteSeq, 0)) FROM Appt"));
        // Pasted rows get numbers chosen by the server, so the days around the own Monday are
        // emptied as well as the numbers from 9000. Placed lists whatever stands on that day, and
        // a leftover would spoil its result.
        Exec(QStringLiteral("DELETE FROM Appt WHERE AppointmentID >= 9000 OR "
                            "(AppointmentDate BETWEEN %1 AND %2 AND AppointmentID <> 8999)")
                 .arg(OwnMonday.Value() - 1, 0, 'f', 1)
                 .arg(OwnMonday.Value() + 7, 0, 'f', 1));
        // The names catch the copies that a paste stored under other numbers.
        Exec(QStringLiteral("DELETE FROM ApptEvnt WHERE AppointmentEventID >= 9000 OR "
                            "AppointmentEventName IN ('Staff meeting', 'Course')"));
        // Frees the room that the status test assigns, whatever state that test ended in.
        Exec(QStringLiteral("UPDATE ExamRoom SET APPOINTMENTID = 0 WHERE EXAMROOMID = 2"));
        // 09:00-09:40 of a new patient with her details, 10:00-10:30 of Marco, a 30-minute
        // booking parked in the workspace.
        const QString Insert = QStringLiteral(
            "INSERT INTO Appt (AppointmentID, ResourceID, PatientID, NewPatientFirstName, "
            "NewPatientLastName, NewPatientSocialSecurity, NewPatientPhoneNumber, "
            "NewPatientBirthDate, AppointmentComments, HasComments, ReasonForAppointment, "
            "AppointmentStatus, InWorkspace, AppointmentDate, StartTime, EndTime, UserID) VALUES "
            "(%1, 1, %2, %3, %4, %5, %6, %7, %8, 'T', %9, 'S', '%10', %11, %12, %13, 1)");
        // Writes one booking of resource 1. Length is in minutes, and Parked puts the booking into
        // the workspace instead of the day's grid.
        const auto Row = [&](int ID, int Patient, bool Parked, int H, int M, int Length) {
            const bool New = Patient == 0;
            // Ten decimals keep the times exact to well under a second. The default of six
            // significant digits would turn 9:40, stored as 48001.4027777778, into 48001.4, which
            // is 9:36. Patient 0 marks a new patient, and the name, number and birth date columns
            // are filled only then.
            Exec(Insert.arg(ID)
                     .arg(Patient)
                     .arg(New ? QStringLiteral("'Zoë'") : QStringLiteral("NULL"),
                          New ? QStringLiteral("'Brandt'") : QStringLiteral("NULL"),
                          New ? QStringLiteral("'123-45-6789'") : QStringLiteral("NULL"),
                          New ? QStringLiteral("'555-0142'") : QStringLiteral("NULL"),
                          New ? QStringLiteral("32000") : QStringLiteral("NULL"),
                          QStringLiteral("'Gate code 4471'"), QStringLiteral("'Sprained wrist'"))
                     .arg(Parked ? QStringLiteral("T") : QStringLiteral("F"))
                     .arg(OwnMonday.Value(), 0, 'f', 1)
                     .arg(OnOwnMonday(H, M), 0, 'f', 10)
                     .arg(OnOwnMonday(H, M + Length), 0, 'f', 10));
        };
        Row(9001, 0, false, 9, 0, 40);
        Row(9002, 1, false, 10, 0, 30);
        Row(9003, 1, true, 14, 0, 30);
        // A weekly staff meeting, and a two-day course of every resource.
        Exec(QStringLiteral(
                 "INSERT INTO ApptEvnt (AppointmentEventID, AppointmentEventName, StartDate, "
                 "EndDate, StartTime, EndTime, EventOnMonday, EventType, ResourceID, "
                 "EntireDayEvent, BackgroundColor, TextColor) VALUES "
                 "(9101, 'Staff meeting', %1, NULL, 0.4791666667, 0.5, 'T', 'C', 1, 'F', 0, 0), "
                 "(9102, 'Course', %1, %2, 0.5416666667, 0.5625, 'F', 'A', 0, 'F', 0, 0)")
                 .arg(OwnMonday.Value(), 0, 'f', 1)
                 .arg(OwnMonday.Value() + 1, 0, 'f', 1));
    }
    void TearDown() override {
        // The books go while the pool that holds their calls is still there.
        QList<QPointer<TfrmScheduler>> Books;
        // Collected first and deleted in a second loop. A QPointer turns null if deleting one book
        // takes another with it, and deleting null does nothing.
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (auto *Book = qobject_cast<TfrmScheduler *>(Window))
                Books << Book;
        for (const QPointer<TfrmScheduler> &Book : Books)
            delete Book.data();
        // Assigning the kept pool destroys the manual one, so Timers points at nothing from here
        // on.
        ZOLTGlobals()->TimerPool = std::move(FKeptPool);
        SchedulerWindow::TearDown();
    }
    // The own Monday on the By Resource tab, Dr. Whitfield then Dr. Okoye.
    TfrmScheduler *OpenOwnMonday() {
        // The choices are stored before the book opens, so it finds them when it reads its
        // resources. A book that failed to open is returned as null for the caller to assert.
        ShowBothDoctors();
        TfrmScheduler *Book = OpenBook(OwnMonday, EncodeTime(9, 0, 0, 0));
        if (Book)
            ClickTab(Book, TfrmScheduler::stByResource);
        return Book;
    }
    // ItemRect is in viewport coordinates, so the click goes there. Item must not be null; a test
    // that passes a search result directly relies on the row being on view.
    static void ClickItem(TfrmScheduler *Book, TPlannerItem *Item, Qt::KeyboardModifiers Keys = {},
                          Qt::MouseButton Button = Qt::LeftButton) {
        QTest::mouseClick(Book->plnMain->viewport(), Button, Keys,
                          Book->plnMain->ItemRect(Item).center());
    }
    // Ctrl is the default because copy, cut and paste need it; the Delete key is sent with empty
    // Mods.
    static void Key(TfrmScheduler *Book, Qt::Key K,
                    Qt::KeyboardModifiers Mods = Qt::ControlModifier) {
        // The book's shortcuts belong to its window, which must be the active one.
        QApplication::setActiveWindow(Book);
        Book->plnMain->setFocus();
        QTest::keyClick(Book->plnMain, K, Mods);
    }
    // Captions are trimmed since an item without a picture has a blank before its text. Events
    // pasted under unknown numbers can be found this way too; null means none has the caption.
    static TPlannerItem *EventItem(TfrmScheduler *Book, const char *Caption) {
        for (int I = 0; I < Book->plnMain->ItemCount(); ++I)
            if (Book->plnMain->Item(I)->CaptionText().trimmed() == QLatin1String(Caption))
                return Book->plnMain->Item(I);
        return nullptr;
    }
    // Minutes of the day and resource of the appointments stored on the own Monday from 9000.
    static QStringList Placed() {
        // Times are day fractions in floating point, so the minutes are rounded before the cast,
        // which would otherwise cut 539.9999 to 539. "540-580 r1 S" is 9:00 to 9:40 for resource 1
        // with status S. The parked booking is listed as well, since it carries the same date.
        return Rows(QStringLiteral(
                        "SELECT CAST(ROUND((StartTime - AppointmentDate) * 1440) AS INTEGER) "
                        "|| '-' || CAST(ROUND((EndTime - AppointmentDate) * 1440) AS INTEGER) || "
                        "' r' || ResourceID || ' ' || AppointmentStatus FROM Appt WHERE "
                        "AppointmentDate = %1 ORDER BY StartTime")
                        .arg(OwnMonday.Value(), 0, 'f', 1));
    }
    // The boxes the book shows over itself while Run runs, each answered Yes or OK, as
    // "Caption|text|..." lines.
    static QStringList Boxes(const std::function<void()> &Run) {
        // Four answers are ready, more than these tests need, so an unexpected further box is
        // answered and shows up in the returned list instead of blocking the run.
        TMessageBoxAnswerer Answerer({mrYes, mrYes, mrYes, mrYes});
        Run();
        return Answerer.Shown;
    }
    // Points at the pool held by the globals and does not own it; valid between this fixture's
    // SetUp and TearDown.
    TManualTimerPool *Timers = nullptr;

private:
    // The pool that was in place before the test, held here until TearDown gives it back.
    std::unique_ptr<TZOLTTimerPool> FKeptPool;
};

} // namespace

TEST_F(SchedulerItems, CopyCarriesOnlyKeysAndTimesAndAPasteCopiesTheRowsAtTheChosenCell) {
    TfrmScheduler *Book = OpenOwnMonday();
    ASSERT_TRUE(Book);
    TPlannerItem *NewPatient = Book->FindPlannerItem(9001, false);
    TPlannerItem *Marco = Book->FindPlannerItem(9002, false);
    TPlannerItem *Meeting = EventItem(Book, "Staff meeting");
    ASSERT_TRUE(NewPatient && Marco && Meeting);
    // A plain click selects this item alone, and the clicks with Ctrl add to it, which makes the
    // three items counted below.
    ClickItem(Book, NewPatient);
    ClickItem(Book, Marco, Qt::ControlModifier);
    ClickItem(Book, Meeting, Qt::ControlModifier);
    EXPECT_EQ(Book->lblStatusCount->text(), QStringLiteral("3 items selected"));
    const QStringList Shown = Boxes([&] { Key(Book, Qt::Key_C); });
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.front().contains(QStringLiteral("1 event selected for cut or copy was a "
                                                      "recurring event and has been skipped.")))
        << Shown.front().toStdString();
    // Reads the clipboard back the way a paste does. The weekly meeting was skipped, so two
    // appointments and no event are left.
    TSchedulerItemsIO Carrier;
    ASSERT_TRUE(PasteSchedulerItemsFromClipboard(Carrier));
    EXPECT_EQ(Carrier.Appts()->Count(), 2);
    EXPECT_EQ(Carrier.Events()->Count(), 0);
    // What the desktop's clipboard holds names no one.
    const QByteArray Bytes =
        QGuiApplication::clipboard()->mimeData()->data(QLatin1String(SchedulerItemsMimeType));
    // Each text is looked for as it stands and in hexadecimal, so it would also be found in a
    // stream that writes strings as hex digits.
    for (const char *Secret : {"123-45-6789", "555-0142", "Gate code", "Sprained", "Brandt"}) {
        EXPECT_FALSE(Bytes.contains(Secret)) << Secret;
        EXPECT_FALSE(Bytes.contains(QString::fromLatin1(Secret).toUtf8().toHex())) << Secret;
    }

    // Copied onto 14:15 of Dr. Okoye's column: the rows again there, the originals kept.
    Book->plnMain->SelectCell(1, Book->plnMain->TimeToCell(EncodeTime(14, 15, 0, 0)));
    EXPECT_EQ(Boxes([&] { Key(Book, Qt::Key_V); }), QStringList());
    // Both copies start at the chosen cell, 14:15 or minute 855, whatever their distance was
    // before. Each keeps its own length: 30 minutes end at 885 and 40 at 895. The originals and
    // the parked booking are still listed.
    EXPECT_EQ(Placed(), (QStringList{"540-580 r1 S", "600-630 r1 S", "840-870 r1 S", "855-885 r2 S",
                                     "855-895 r2 S"}));
    // The clipboard held none of these details, so the copy must have got them from the stored
    // original, which the key led to.
    EXPECT_EQ(Rows(QStringLiteral("SELECT NewPatientSocialSecurity || ' ' || "
                                  "AppointmentComments FROM Appt WHERE AppointmentID > 9003 AND "
                                  "PatientID = 0")),
              QStringList{"123-45-6789 Gate code 4471"});
    // The manual pool holds the refresh back, so it can be counted before it runs. Firing it
    // brings the book up to date for the cut that follows.
    EXPECT_EQ(Timers->Pending(), 1) << "a delayed refresh";
    Timers->FireAll();

    // Cut, the original goes once the copy is stored.
    ClickItem(Book, Book->FindPlannerItem(9001, false));
    Key(Book, Qt::Key_X);
    Book->plnMain->SelectCell(0, Book->plnMain->TimeToCell(EncodeTime(16, 0, 0, 0)));
    EXPECT_EQ(Boxes([&] { Key(Book, Qt::Key_V); }), QStringList());
    // A cut original is kept in the table and marked 'D'. Its copy stands at 16:00 for 40 minutes,
    // 960 to 1000, back with resource 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AppointmentStatus FROM Appt WHERE AppointmentID = 9001")),
              QStringList{"D"});
    EXPECT_TRUE(Placed().contains(QStringLiteral("960-1000 r1 S")));
}

TEST_F(SchedulerItems, ATwoDayEventOfEveryResourceStaysSoAndAFailedPasteKeepsTheOriginals) {
    TfrmScheduler *Book = OpenOwnMonday();
    ASSERT_TRUE(Book);
    TPlannerItem *Course = EventItem(Book, "Course");
    ASSERT_TRUE(Course);
    ClickItem(Book, Course);
    Key(Book, Qt::Key_C);
    Book->plnMain->SelectCell(1, Book->plnMain->TimeToCell(EncodeTime(15, 0, 0, 0)));
    Key(Book, Qt::Key_V);
    // The event ran from 13:00 to 13:30 on two days for every resource. Its copy starts at 15:00,
    // minute 900, with the same half hour and the same one day between start and end. Resource 0
    // is kept although the paste was aimed at the second doctor's column.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT CAST(EndDate - StartDate AS INTEGER) || ' r' || ResourceID || ' ' || "
                  "CAST(ROUND(StartTime * 1440) AS INTEGER) || '-' || "
                  "CAST(ROUND(EndTime * 1440) AS INTEGER) FROM ApptEvnt WHERE "
                  "AppointmentEventName = 'Course' AND AppointmentEventID <> 9102")),
              QStringList{"1 r0 900-930"});

    // The server refuses the new rows: nothing is stored and the cut original stays.
    Exec(QStringLiteral("CREATE TRIGGER StopPaste BEFORE INSERT ON Appt WHEN "
                        "NEW.AppointmentID > 9003 BEGIN SELECT RAISE(ABORT, 'stopped'); END"));
    QStringList Shown;
    // Collects the messages that would otherwise go to the program's handler. The previous handler
    // comes back as the result and is set again before the checks.
    const TExceptionHandler Kept =
        SetApplicationExceptionHandler([&](const Exception &E) { Shown << E.Message(); });
    const QStringList Before = Placed();
    ClickItem(Book, Book->FindPlannerItem(9002, false));
    Key(Book, Qt::Key_X);
    Book->plnMain->SelectCell(1, Book->plnMain->TimeToCell(EncodeTime(16, 0, 0, 0)));
    Key(Book, Qt::Key_V);
    SetApplicationExceptionHandler(Kept);
    // The trigger lives in the shared database and would stop later tests from storing new
    // appointments, so it goes before any check.
    Exec(QStringLiteral("DROP TRIGGER StopPaste"));
    EXPECT_EQ(Shown.size(), 1);
    // Placed shows the status too, so equal lists mean that no copy was stored and that the cut
    // appointment was not marked deleted.
    EXPECT_EQ(Placed(), Before);
}

TEST_F(SchedulerItems, ADragOntoWhatAnotherLoginJustBookedIsRefusedAndTheBookShowsTheServers) {
    TfrmScheduler *Book = OpenOwnMonday();
    ASSERT_TRUE(Book);
    // The other desk takes 11:00 after this book was read.
    EXPECT_EQ(AsUserWithRightsOf("Appointments", 15,
                                 [](LocalServerLogin::TSession &Desk) {
                                     CoSchedulerSvc::Create(Desk.Message, Desk.Channel)
                                         ->MoveFromWorkspace(9003, EncodeTime(11, 0, 0, 0),
                                                             OwnMonday, 1);
                                 }),
              QStringLiteral("no exception"));
    // Made before the drag, so it would hear a message sent for a move that the server then
    // refused.
    TModifiedListener *Listener = TfrmZOLTForm::Create<TModifiedListener>(&Application());
    QStringList Shown;
    const TExceptionHandler Kept =
        SetApplicationExceptionHandler([&](const Exception &E) { Shown << E.Message(); });
    TPlannerItem *Marco = Book->FindPlannerItem(9002, false);
    ASSERT_TRUE(Marco);
    const QRect From = Book->plnMain->ItemRect(Marco);
    // 10:00 to 11:00: four cells of 15 minutes down.
    const QPoint To = From.center() + QPoint(0, 4 * Book->plnMain->CellHeight());
    QWidget *Grid = Book->plnMain->viewport();
    QTest::mousePress(Grid, Qt::LeftButton, {}, From.center());
    // A short move starts the drag and the next one carries it to the target, as a real mouse does
    // it.
    QTest::mouseMove(Grid, From.center() + QPoint(0, 10));
    QTest::mouseMove(Grid, To);
    QTest::mouseRelease(Grid, Qt::LeftButton, {}, To);
    SetApplicationExceptionHandler(Kept);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.front().contains(QStringLiteral("booked at another workstation")))
        << Shown.front().toStdString();
    // A refused move is not announced to the other windows. It does leave one refresh waiting,
    // which brings the item back to 10:00 and shows the booking that stood in the way.
    EXPECT_TRUE(Listener->Heard.isEmpty());
    EXPECT_EQ(Timers->Pending(), 1);
    Timers->FireAll();
    EXPECT_EQ(Hour(Book->FindPlannerItem(9002, false)->StartTime()), QStringLiteral("10:00"));
    EXPECT_NE(Book->FindPlannerItem(9003, false), nullptr) << "the other desk's booking shows";

    // Now shown, the same drag books beside it; message 10 carries the new place.
    Marco = Book->FindPlannerItem(9002, false);
    // Item and rectangle are both fetched again, since the refresh has read the day anew and a
    // second booking now shares the column.
    const QRect Again = Book->plnMain->ItemRect(Marco);
    QTest::mousePress(Grid, Qt::LeftButton, {}, Again.center());
    QTest::mouseMove(Grid, Again.center() + QPoint(0, 10));
    QTest::mouseMove(Grid, Again.center() + QPoint(0, 4 * Book->plnMain->CellHeight()));
    QTest::mouseRelease(Grid, Qt::LeftButton, {},
                        Again.center() + QPoint(0, 4 * Book->plnMain->CellHeight()));
    // Sharing the time is allowed now: the earlier refusal was about a booking this book had not
    // yet seen, not about the overlap. The length stays 30 minutes.
    EXPECT_EQ(Listener->Heard, QStringList{"9002 r1 06/02 11:00-11:30"});
    delete Listener;
}

TEST_F(SchedulerItems, AStatusFromThePopUpStampsItsTimeAndTheRoomShowsTakenInTheOtherWindow) {
    TfrmScheduler *Book = OpenOwnMonday();
    ASSERT_TRUE(Book);
    // The second window is made by hand and added to the list, because OpenScheduler would go to
    // the book that is already open.
    auto *Other = TfrmZOLTForm::Create<TfrmScheduler>(&Application());
    Schedulers()->Add(Other);
    ASSERT_TRUE(Other->Open(OwnMonday, EncodeTime(9, 0, 0, 0), 0, nullptr));
    // Finds the status action by its letter, or gives null when the menu has none with it.
    const auto Status = [&](const char *Letter) {
        for (const auto &[Code, Action] : Book->actStatuses)
            if (Code == QLatin1String(Letter))
                return Action;
        return static_cast<QAction *>(nullptr);
    };
    // Opens the pop-up on appointment 9002 and hides it again, so the status actions are prepared
    // for that item before a test triggers one. The item is looked up on each call, as a status
    // change may have replaced it.
    const auto RightClickMarco = [&] {
        ClickItem(Book, Book->FindPlannerItem(9002, false), {}, Qt::RightButton);
        QTRY_VERIFY(Book->popScheduler->isVisible());
        Book->popScheduler->hide();
    };
    // A right click picks that item alone.
    ClickItem(Book, Book->FindPlannerItem(9001, false));
    // Appointment 9001 was selected just before. Were it still selected after the right click, the
    // status would go to both, which the later check of its 'S' would catch.
    RightClickMarco();
    EXPECT_EQ(Book->plnMain->SelectedItems().size(), 1);
    EXPECT_TRUE(Book->smnInRoom->menuAction()->isVisible());
    // Where rooms exist, the choice is made in the room submenu, and the plain status entry is
    // hidden.
    EXPECT_FALSE(Status("I")->isVisible()) << "rooms exist";
    Status("A")->trigger();
    RightClickMarco();
    // Room B, free in the demo.
    QAction *RoomB = nullptr;
    // Room actions carry the room's number in their data, so the search does not depend on how the
    // room is named or drawn in the menu.
    for (QAction *Action : Book->smnInRoom->actions())
        if (Action->data().toInt() == 2)
            RoomB = Action;
    ASSERT_TRUE(RoomB);
    RoomB->trigger();
    EXPECT_EQ(Rows(QStringLiteral("SELECT AppointmentStatus || ' ' || (ArrivedTime IS NOT NULL) "
                                  "|| (InRoomTime IS NOT NULL) FROM Appt WHERE AppointmentID = "
                                  "9002")),
              QStringList{"I 11"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT EXAMROOMID FROM ExamRoom WHERE APPOINTMENTID = 9002")),
              QStringList{"2"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT AppointmentStatus FROM Appt WHERE AppointmentID = 9001")),
              QStringList{"S"});
    // The other window read the rooms again on message 10.
    const auto TakenInOther = [&] {
        // A taken room is told by its icon. False is also the answer if the menu lacks the room,
        // but the first check expects true and so rules that out.
        for (QAction *Action : Other->smnInRoom->actions())
            if (Action->data().toInt() == 2)
                return !Action->icon().isNull();
        return false;
    };
    EXPECT_TRUE(TakenInOther());
    RightClickMarco();
    Status("B")->trigger();
    // Leaving the room status must clear the room's own row as well, or it would go on showing as
    // taken.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT EXAMROOMID FROM ExamRoom WHERE APPOINTMENTID = 9002"))
                    .isEmpty());
    EXPECT_FALSE(TakenInOther());
}

TEST_F(SchedulerItems, AParkedBookingDroppedOnTenKeepsItsLengthAndFiveDateChangesRefreshOnce) {
    TfrmScheduler *Book = OpenOwnMonday();
    ASSERT_TRUE(Book);
    ASSERT_TRUE(Book->pnlWorkspace->isVisible());
    int Parked = -1;
    // The list also holds entries other than this booking, so its index is searched instead of
    // assumed.
    for (size_t R = 0; R < Book->WorkspaceRows().size(); ++R)
        if (Book->WorkspaceRows()[R].AppointmentID == 9003)
            Parked = int(R);
    ASSERT_GE(Parked, 0);
    EXPECT_EQ(Book->WorkspaceRows()[size_t(Parked)].Description,
              QStringLiteral("Needs Rescheduling"));
    EXPECT_EQ(Book->WorkspaceRows()[size_t(Parked)].ResourceName,
              QStringLiteral("Res: Dr. Whitfield"));
    TModifiedListener *Listener = TfrmZOLTForm::Create<TModifiedListener>(&Application());
    // Dragged from the list onto 10:00 of Dr. Okoye's column.
    QMimeData Data;
    // The dragged data is the row's index in the workspace list written as digits, not the
    // appointment's number, so it is good only as long as the list does not change.
    Data.setData(QLatin1String(TfrmScheduler::WorkspaceMimeType()), QByteArray::number(Parked));
    // Brings 10:00 of the second column into view, as the scan below can only hit rows that are on
    // screen.
    Book->plnMain->GotoCell(1, Book->plnMain->TimeToCell(EncodeTime(10, 0, 0, 0)));
    Book->plnMain->UnselectAll();
    QPoint Target;
    // Walks down a line at three quarters of the width, which lies in the second of the two
    // columns, until a pixel belongs to the 10:00 cell. Two pixels more put the point inside the
    // cell and off its border. A null Target means not found, which no hit can be mistaken for,
    // since its x is not 0.
    for (int Y = 0; Y < Book->plnMain->viewport()->height() && Target.isNull(); ++Y) {
        const TPlannerHit Hit =
            Book->plnMain->HitTest(QPoint(Book->plnMain->viewport()->width() * 3 / 4, Y));
        if (Hit.Position == 1 && Hit.Cell == Book->plnMain->TimeToCell(EncodeTime(10, 0, 0, 0)))
            Target = QPoint(Book->plnMain->viewport()->width() * 3 / 4, Y + 2);
    }
    ASSERT_FALSE(Target.isNull());
    // Enter, move and drop are sent in the order Qt uses, since the planner decides on the first
    // two whether it takes the data.
    QDragEnterEvent Enter(Target, Qt::MoveAction, &Data, Qt::LeftButton, {});
    QApplication::sendEvent(Book->plnMain->viewport(), &Enter);
    QDragMoveEvent Move(Target, Qt::MoveAction, &Data, Qt::LeftButton, {});
    QApplication::sendEvent(Book->plnMain->viewport(), &Move);
    EXPECT_TRUE(Move.isAccepted());
    QDropEvent Drop(QPointF(Target), Qt::MoveAction, &Data, Qt::LeftButton, {});
    QApplication::sendEvent(Book->plnMain->viewport(), &Drop);
    // The booking was parked with 14:00 to 14:30. Dropped on 10:00 it keeps its 30 minutes and
    // takes the resource of the column it landed in.
    EXPECT_EQ(Listener->Heard, QStringList{"9003 r2 06/02 10:00-10:30"});
    EXPECT_TRUE(Placed().contains(QStringLiteral("600-630 r2 S")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT InWorkspace FROM Appt WHERE AppointmentID = 9003")),
              QStringList{"F"});
    delete Listener;

    // Runs the refresh left by the drop and empties the record of intervals, so the counts below
    // belong to the five date changes alone.
    Timers->FireAll();
    Timers->Intervals.clear();
    for (int Day = 1; Day <= 5; ++Day)
        Book->SetSelectedDate(TDateTime(OwnMonday.Value() + Day));
    EXPECT_EQ(Timers->Pending(), 1);
    // Each change asked for a delay of 100, five in all, yet one call is left waiting: a new
    // request takes the place of the previous one, so the server would be read once.
    EXPECT_EQ(Timers->Intervals, (std::vector<int>(5, 100)));
}

// -- the settings panels ----------------------------------------------------------------------

namespace {

// Like UserSetting it finds or creates the item, but it writes Value even when the setting exists.
// Tests thus start from a known value, and the returned item lets them read what a panel saved.
TZOLTDataListItem *SettingOf(const char *Section, const char *Key, std::int32_t Value) {
    TZOLTLogin &Login = *ZOLTGlobals()->Login;
    TZOLTDataList *List = Login.ConfigList().FindByConfigName(QLatin1String(Section));
    if (!List)
        List = Login.AddConfig(QLatin1String(Section));
    TZOLTDataListItem *Item = List->LookUp(QLatin1String(Key));
    if (!Item)
        Item = List->AddConfigItem(QLatin1String(Key), Value);
    Item->SetAsInteger(Value);
    return Item;
}

// Loads the stored settings with DoInit before the panel is shown and drawn. The panel has no
// parent, so the caller owns it and wraps it in a unique_ptr.
template <class TPanel> TPanel *NewPanel() {
    auto *Panel = TfrmZOLTForm::Create<TPanel>(nullptr);
    Panel->DoInit();
    Panel->resize(520, 360);
    Panel->show();
    if (const QString Folder = qEnvironmentVariable("KELVA_SCHEDULER_SHOTS"); !Folder.isEmpty())
        Panel->grab().save(QStringLiteral("%1/%2.png").arg(Folder, Panel->Caption()));
    return Panel;
}

} // namespace

TEST_F(SchedulerWindow, ThePanelsShowStoredValuesClampedAndSaveWhatTheUserChose) {
    TZOLTDataListItem *Interval = SettingOf("Application", "AppointmentInterval", 45);
    TZOLTDataListItem *Duration = SettingOf("Application", "AppointmentDuration", 30);
    TZOLTDataListItem *Refresh = SettingOf("Users", "SchedulerAutoRefresh", 10);
    TZOLTDataListItem *OpenTo = SettingOf("Users", "SchedulerOpenToTime", -1);
    SettingOf("Users", "SchedulerHistorySize", 99);
    {
        std::unique_ptr<TfrmGlobalSchedulerSettings> Global(
            NewPanel<TfrmGlobalSchedulerSettings>());
        // 45 is not among the intervals offered, so the box falls back to 5. Saving then stores
        // the 5 that was shown, while the valid duration of 30 passes through unchanged.
        EXPECT_EQ(Global->cboInterval->currentText(), QStringLiteral("5"));
        EXPECT_EQ(Global->cboDuration->currentText(), QStringLiteral("30"));
        EXPECT_FALSE(Global->chkUseChartNumber->isEnabled());
        Global->DoSave();
        EXPECT_EQ(Interval->AsInteger(), 5);
        EXPECT_EQ(Duration->AsInteger(), 30);
    }
    std::unique_ptr<TfrmSchedulerSettings> Own(NewPanel<TfrmSchedulerSettings>());
    // The stored 99 is above the limit and shows as 50; the refresh of 10 is below its lowest
    // value and shows as 30. Saving without a change writes the 30 back.
    EXPECT_EQ(Own->udHistorySize->value(), 50);
    EXPECT_TRUE(Own->chkAutoRefresh->isChecked());
    EXPECT_EQ(Own->udAutoRefresh->value(), 30);
    EXPECT_EQ(Own->cboOpenToTime->currentText(), QStringLiteral("Current time"));
    Own->DoSave();
    EXPECT_EQ(Refresh->AsInteger(), 30);
    // Cleared, the interval is off whatever it shows; the last hour is 23.
    QTest::mouseClick(Own->chkAutoRefresh, Qt::LeftButton, {},
                      QPoint(6, Own->chkAutoRefresh->height() / 2));
    // The number box is turned off together with the check box. The save below must store 0 for
    // "off" and not the number still on display.
    EXPECT_FALSE(Own->udAutoRefresh->isEnabled());
    Own->cboOpenToTime->setFocus();
    // End jumps to the last entry, 11 PM, which is stored as hour 23. "Current time" is the entry
    // for -1.
    QTest::keyClick(Own->cboOpenToTime, Qt::Key_End);
    EXPECT_EQ(Own->cboOpenToTime->currentText(), QStringLiteral("11 PM"));
    Own->DoSave();
    EXPECT_EQ(Refresh->AsInteger(), 0);
    EXPECT_EQ(OpenTo->AsInteger(), 23);

    TZOLTDataListItem *SSN = SettingOf("Application", "ScheduleReqSSNNewPat", 0);
    TZOLTDataListItem *Birth = SettingOf("Application", "ScheduleReqBirthDateNewPat", 0);
    // Written again as a boolean, the form in which the panel's two rows and the checks below read
    // these settings.
    SSN->SetAsBoolean(false);
    Birth->SetAsBoolean(false);
    std::unique_ptr<TfrmScheduleDataValidation> Validation(NewPanel<TfrmScheduleDataValidation>());
    EXPECT_EQ(Validation->rowReqSSN->Text(), QStringLiteral("False"));
    EXPECT_EQ(Validation->rowReqBirthDate->Text(), QStringLiteral("False"));
    // Only one of the two rows is changed, so the save must set that setting and leave the other
    // false.
    Validation->rowReqSSN->SetChecked(true);
    Validation->DoSave();
    EXPECT_TRUE(SSN->AsBoolean());
    EXPECT_FALSE(Birth->AsBoolean());
}

TEST_F(SchedulerWindow, TwoBooksAreNumberedInTheirCaptionsAndALogoutFreesThemBoth) {
    TfrmScheduler *First = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(First);
    const QString Title = QApplication::applicationDisplayName() + QStringLiteral(" - Scheduler");
    EXPECT_EQ(First->Caption(), Title);
    // QPointers become null when their window is deleted, which is how the logout's effect is seen
    // below without touching a freed book.
    QPointer<TfrmScheduler> A = First;
    QPointer<TfrmScheduler> B = TfrmZOLTForm::Create<TfrmScheduler>(&Application());
    Schedulers()->Add(B);
    // A single book has no number. Adding the second one renames the first as well, so both
    // captions must be read after Add.
    EXPECT_EQ(A->Caption(), Title + QStringLiteral(": 1"));
    EXPECT_EQ(B->Caption(), Title + QStringLiteral(": 2"));
    // No events are processed between this call and the checks, so the books must be deleted
    // within it and not by a delayed deletion.
    Schedulers()->BeforeLogout();
    EXPECT_TRUE(A.isNull());
    EXPECT_TRUE(B.isNull());
    EXPECT_EQ(Schedulers()->Count(), 0);
}

TEST_F(SchedulerItems, TheWorkspaceListsTheUsersOwnOpenFollowUpsWithTheirIntervalAndTargetDate) {
    // Four follow-ups that differ in one respect each: the first is open and the user's own, the
    // second belongs to user 2, the third points at a detail record and a doctor that do not
    // exist, and the fourth has status 'C' instead of 'O'.
    Exec(QStringLiteral(
        "INSERT INTO Tasks (TASKID, TASKTYPE, USERID, TASKSTATUS, PATIENTID, DETAILID, DOCTORID) "
        "VALUES ('7A000000000000000000000000000001', 'SFU', 1, 'O', 7, "
        "'3B000000000000000000000000000001', 1), "
        "('7A000000000000000000000000000002', 'SFU', 2, 'O', 7, "
        "'3B000000000000000000000000000001', 1), "
        "('7A000000000000000000000000000003', 'SFU', 1, 'O', 1, "
        "'3B00000000000000000000000000FFFF', 99), "
        "('7A000000000000000000000000000004', 'SFU', 1, 'C', 7, "
        "'3B000000000000000000000000000001', 1)"));
    TfrmScheduler *Book = OpenOwnMonday();
    // Removed as soon as the book has read them and before the assertion, so the rows go even when
    // the test stops there.
    Exec(QStringLiteral("DELETE FROM Tasks WHERE TASKID LIKE '7A%'"));
    ASSERT_TRUE(Book);
    QStringList Tasks;
    // The workspace also lists parked bookings, which have no TaskID and are passed over. The ID's
    // last digit is enough to tell the inserted tasks apart.
    for (const auto &Row : Book->WorkspaceRows())
        if (!Row.TaskID.isEmpty())
            Tasks << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(Row.TaskID.right(1), Row.Description, Row.ResourceName, Row.Reason)
                         .arg(Row.TargetDate.Value() > 0 ? QStringLiteral("dated")
                                                         : QStringLiteral("no date"));
    // Another user's follow-up and a done one stay out; one whose record is gone has no text.
    EXPECT_EQ(Tasks, (QStringList{"1|1 week(s)|Res: Dr. Whitfield|if not better|dated",
                                  "3||Res: ||no date"}));
}

TEST_F(SchedulerWindow, ALockedWorkstationCoversTheBookUntilItIsUnlocked) {
    TfrmScheduler *Book = OpenBook(BusyMonday, EncodeTime(9, 0, 0, 0));
    ASSERT_TRUE(Book);
    // Sent to the registered receivers as the program does it, so the test also covers that the
    // book listens for the message.
    ZOLTGlobals()->MessageReceiverList->SendMessage(nullptr, QString(ZOLTMessages.AppLocked));
    EXPECT_TRUE(Book->Locked());
    EXPECT_TRUE(Book->pnlLock->isVisible());
    // The cover must be as large as the whole window, or part of the day's bookings could still be
    // read.
    EXPECT_EQ(Book->pnlLock->geometry(), Book->rect());
    if (const QString Folder = qEnvironmentVariable("KELVA_SCHEDULER_SHOTS"); !Folder.isEmpty())
        Book->grab().save(Folder + QStringLiteral("/scheduler-locked.png"));
    ZOLTGlobals()->MessageReceiverList->SendMessage(nullptr, QString(ZOLTMessages.AppUnlocked));
    EXPECT_FALSE(Book->Locked());
    EXPECT_FALSE(Book->pnlLock->isVisible());
}

TEST_F(SchedulerItems, DeleteAsksForOneOrForSeveralAndANoKeepsThem) {
    TfrmScheduler *Book = OpenOwnMonday();
    ASSERT_TRUE(Book);
    ClickItem(Book, Book->FindPlannerItem(9001, false));
    {
        // Limited to this block, so its answerer is gone before Boxes sets up another one that
        // says Yes.
        TMessageBoxAnswerer No({mrNo});
        Key(Book, Qt::Key_Delete, {});
        ASSERT_EQ(No.Shown.size(), 1);
        EXPECT_TRUE(No.Shown.front().contains(
            QStringLiteral("Are you sure you want to delete this appointment?")));
    }
    // The No left the first appointment selected, so adding the second makes two, and the question
    // changes to its plural form.
    ClickItem(Book, Book->FindPlannerItem(9002, false), Qt::ControlModifier);
    const QStringList Shown = Boxes([&] { Key(Book, Qt::Key_Delete, {}); });
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.front().contains(
        QStringLiteral("Are you sure you want to delete these appointments?")));
    // Deleting sets the status to 'D'; both rows are still in the table.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AppointmentID || AppointmentStatus FROM Appt WHERE "
                                  "AppointmentID IN (9001, 9002) ORDER BY 1")),
              (QStringList{"9001D", "9002D"}));
}

TEST_F(SchedulerItems, SyncSaysTheDesktopCalendarIsNotSupportedAndChangesNoBooking) {
    TfrmScheduler *Book = OpenOwnMonday();
    ASSERT_TRUE(Book);
    // Taken over the whole table and not just the shown day, so a change to any booking's status
    // would be noticed.
    const QStringList Before =
        Rows(QStringLiteral("SELECT AppointmentID || AppointmentStatus FROM Appt ORDER BY 1"));
    // The button is looked up through its action and must be enabled: the user is told by the
    // message box, not by a greyed button.
    QWidget *Button = Book->tbrMain->widgetForAction(Book->actSync);
    ASSERT_TRUE(Button && Button->isEnabled());
    const QStringList Shown =
        Boxes([&] { QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center()); });
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.front().contains(
        QStringLiteral("Calendar synchronisation is not supported on this system.")));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT AppointmentID || AppointmentStatus FROM Appt ORDER BY 1")),
        Before);
}
