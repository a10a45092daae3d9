// The scheduler event editor against the local server with the demo practice, opened from the
// book and driven with clicks and keys: a new event's defaults, the kinds and their panels, the
// date-range buttons, the weekdays, the server's checks shown at their controls, an existing
// event loaded, and the delete.
#include "ChartsSuite.h"

#include "uAppointmentEventEditor.h"
#include "uScheduler.h"
#include "uSchedulers.h"

#include "ZOLTEditorTestSupport.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDataList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTForm.h"
#include "uZOLTLogin.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

#include "DA/DADataTable.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "UI/DBCtrls.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A day the demo book leaves empty.
const TDateTime QuietMonday = EncodeDate(2031, 6, 2);

// The server and its practice last for the whole suite, while windows last for one test. SetUp
// therefore restores the rows and the setting the tests rely on, and TearDown closes whatever a
// test left open, including after a failed assertion.
class EventEditorWindow : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession(
            {"Appointments", "APPOINTMENTRESOURCE", "Scheduler Events", "Patients", "Exam Rooms"});
        // Created once and then reused, since a later test in the same process finds them already
        // there.
        if (!Schedulers())
            CreateSchedulers();
        // Events from ID 8 on count as made by the tests, and the queries below use the same
        // bound. Clearing them first lets a test expect exactly one row, or none, whatever ran
        // before.
        Exec(QStringLiteral("DELETE FROM ApptEvnt WHERE AppointmentEventID >= 8"));
        TZOLTLogin &Login = *ZOLTGlobals()->Login;
        // The configuration may lack the whole Application list or only the item, so each is added
        // when missing.
        TZOLTDataList *Application = Login.ConfigList().FindByConfigName("Application");
        if (!Application)
            Application = Login.AddConfig(QStringLiteral("Application"));
        if (!Application->LookUp(QStringLiteral("AppointmentDuration")))
            Application->AddConfigItem(QStringLiteral("AppointmentDuration"), std::int32_t(15));
        // Set even when the item was already there, because it may hold another value. The tests
        // count on 15: an event at 12:00 then ends at 12:15.
        Application->LookUp(QStringLiteral("AppointmentDuration"))->SetAsInteger(15);
    }
    void TearDown() override {
        // A QPointer becomes null when its form is deleted, and dynamic_cast of null gives null,
        // so a form that has gone is passed over.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmAppointmentEventEditor *>(Form.data())) {
                // Clearing the flag first leaves Close no unsaved change to ask about.
                Editor->SetModified(false);
                Editor->Close();
            }
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (auto *Book = qobject_cast<TfrmScheduler *>(Window))
                Book->Close();
        // Events posted by the closing windows are handled before the released forms are freed,
        // and the base tears down last.
        QApplication::processEvents();
        FreeReleased();
        TChartsSuite::TearDown();
    }
    // Adds for resource 1 on the full hour. A fatal assertion cannot be used in a function that
    // returns a value, so callers check the pointer themselves.
    static TfrmAppointmentEventEditor *AddAt(TDateTime Day, int Hour) {
        EXPECT_TRUE(AppointmentEventEditor::AddEvent(Day, EncodeTime(Hour, 0, 0, 0), 1, nullptr));
        QApplication::processEvents();
        return Last<TfrmAppointmentEventEditor>();
    }
    // Reads the field in the data set, not the control, so a test sees the value that a save would
    // send.
    static QString Text(TfrmAppointmentEventEditor *Editor, const char *Field) {
        return Editor->tblMain->FieldByName(QLatin1String(Field))->AsString();
    }
    static QString Day(TfrmAppointmentEventEditor *Editor, const char *Field) {
        // Null is tested first because an open end of a range has to be told apart from a date; it
        // is reported as "none".
        TField *F = Editor->tblMain->FieldByName(QLatin1String(Field));
        return F->IsNull() ? QStringLiteral("none")
                           : FormatDateTime(QStringLiteral("yyyy-mm-dd"), F->AsDateTime());
    }
    static QString Time(TfrmAppointmentEventEditor *Editor, const char *Field) {
        // In this format "nn" stands for minutes, as "mm" is the month.
        return FormatDateTime(QStringLiteral("hh:nn"),
                              Editor->tblMain->FieldByName(QLatin1String(Field))->AsDateTime());
    }
    // Joins the seven fields from Sunday to Saturday, so "FTFTFFF" means Monday and Wednesday.
    static QString Flags(TfrmAppointmentEventEditor *Editor) {
        QString Result;
        for (const char *Day :
             {"EVENTONSUNDAY", "EVENTONMONDAY", "EVENTONTUESDAY", "EVENTONWEDNESDAY",
              "EVENTONTHURSDAY", "EVENTONFRIDAY", "EVENTONSATURDAY"})
            Result += Text(Editor, Day);
        return Result;
    }
    static void Click(QAbstractButton *Button) {
        ShowActive(*Button->window());
        // Clicks near the left edge, halfway down. A check box or radio button reacts only over
        // its mark and text, and the centre of a wide one may lie beyond them.
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(8, Button->height() / 2));
        QApplication::processEvents();
    }
    static void Grab(QWidget *Window, const char *Name) {
        // The pictures go below the current directory. They are not compared with anything, and a
        // failed save does not fail the test.
        const QString Folder = QDir::currentPath() + QStringLiteral("/event-editor");
        QDir().mkpath(Folder);
        // At its own size: making a window active for the keys shrinks it.
        Window->resize(560, 520);
        Window->grab().save(Folder + u'/' + QLatin1String(Name) + QStringLiteral(".png"));
    }
};

} // namespace

TEST_F(EventEditorWindow, TheBookOpensANewEventOnTheCellWithItsDefaults) {
    ASSERT_TRUE(OpenScheduler(QuietMonday, EncodeTime(12, 0, 0, 0), 1, nullptr));
    TfrmScheduler *Book = nullptr;
    // Only a visible window counts, since a book that was closed can still be among the top-level
    // widgets.
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (auto *Found = qobject_cast<TfrmScheduler *>(Window); Found && Found->isVisible())
            Book = Found;
    ASSERT_NE(Book, nullptr);
    // A disabled action ignores trigger, so asserting this first points at the action instead of
    // at a missing editor.
    ASSERT_TRUE(Book->actAddEvent->isEnabled());
    Book->actAddEvent->trigger();
    QApplication::processEvents();
    TfrmAppointmentEventEditor *Editor = Last<TfrmAppointmentEventEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Time(Editor, "STARTTIME") + u'-' + Time(Editor, "ENDTIME"), "12:00-12:15");
    EXPECT_EQ(Editor->edtDuration->value(), 15);
    EXPECT_EQ(Text(Editor, "EVENTTYPE"), "A");
    EXPECT_EQ(Day(Editor, "STARTDATE") + u' ' + Day(Editor, "ENDDATE"), "2031-06-02 2031-06-02");
    // 16777215 is 0xFFFFFF, white, and 0 is black.
    EXPECT_EQ(Text(Editor, "BACKGROUNDCOLOR") + u' ' + Text(Editor, "TEXTCOLOR"), "16777215 0");
    EXPECT_EQ(Flags(Editor), "FFFFFFF");
    EXPECT_TRUE(Editor->rbnSingleDate->isChecked());
    // isVisibleTo asks whether the panel would show if the editor did, so the answer does not
    // depend on the state of the editor window itself.
    EXPECT_TRUE(Editor->pnlSingleDate->isVisibleTo(Editor));
    EXPECT_FALSE(Editor->grpDateRange->isVisibleTo(Editor));
    Grab(Editor, "new");
    // A single date is its own range: the end follows the date typed.
    ShowActive(*Editor);
    FocusAndType(Editor->fdpDate, QStringLiteral("06092031"));
    // The date is typed month first, 9 June 2031. Leaving the control with Tab completes the
    // entry, and only then are the fields read.
    QTest::keyClick(Editor->fdpDate, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Day(Editor, "STARTDATE") + u' ' + Day(Editor, "ENDDATE"), "2031-06-09 2031-06-09");

    // The marker that blocks no time hides the times.
    Click(Editor->chkEntireDay);
    EXPECT_EQ(Text(Editor, "ENTIREDAYEVENT"), "T");
    EXPECT_FALSE(Editor->pnlTimes->isVisibleTo(Editor));
    // A second click has to bring the times back; the duration control is used next.
    Click(Editor->chkEntireDay);
    EXPECT_TRUE(Editor->pnlTimes->isVisibleTo(Editor));

    // The duration's arrows move the end.
    Editor->edtDuration->setFocus();
    // One press adds five minutes: the duration goes from 15 to 20, the start stays at 12:00 and
    // the end moves to 12:20.
    QTest::keyClick(Editor->edtDuration, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(Time(Editor, "ENDTIME"), "12:20");
}

TEST_F(EventEditorWindow, WeeklyClearsTheDatesAndTheDaysAreStoredSundayFirst) {
    TfrmAppointmentEventEditor *Editor = AddAt(QuietMonday, 9);
    ASSERT_NE(Editor, nullptr);
    // The accented letters have to come back unchanged from the database below, which covers text
    // outside ASCII on the whole way.
    FocusAndType(Editor->edtDescription, QStringLiteral("Équipe réunion"));
    Click(Editor->rbnWeekly);
    EXPECT_EQ(Text(Editor, "EVENTTYPE"), "C");
    // A new event starts as a single date with both dates set, so choosing the weekly kind must
    // have emptied them.
    EXPECT_EQ(Day(Editor, "STARTDATE") + u' ' + Day(Editor, "ENDDATE"), "none none");
    EXPECT_TRUE(Editor->rbnNoDates->isChecked());
    EXPECT_TRUE(Editor->pnlWeekly->isVisibleTo(Editor));
    EXPECT_TRUE(Editor->grpDateRange->isVisibleTo(Editor));
    EXPECT_FALSE(Editor->fdpStartDate->isVisibleTo(Editor));
    // The boxes are indexed from Sunday at 0, so 1 is Monday and 3 is Wednesday.
    Click(Editor->chkDays[1]);
    Click(Editor->chkDays[3]);
    EXPECT_EQ(Flags(Editor), "FTFTFFF");
    Grab(Editor, "weekly");
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Balloon(Editor), QString());
    // Joining a null with || makes the whole result null in SQL, so the empty start date is
    // replaced with 'none' to keep the rest readable.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AppointmentEventName || ' ' || EventType || ' ' || "
                                  "COALESCE(StartDate, 'none') || ' ' || EventOnSunday || "
                                  "EventOnMonday || EventOnTuesday || EventOnWednesday || "
                                  "EventOnThursday || EventOnFriday || EventOnSaturday FROM "
                                  "ApptEvnt WHERE AppointmentEventID >= 8")),
              QStringList({QStringLiteral("Équipe réunion C none FTFTFFF")}));
}

TEST_F(EventEditorWindow, TheRangeButtonsStartTodayAndAMonthEndsInItsMonth) {
    TfrmAppointmentEventEditor *Editor = AddAt(QuietMonday, 9);
    ASSERT_NE(Editor, nullptr);
    // Replaces the editor's clock before any range button is used; otherwise the expected dates
    // would change with the day of the run. 31 January is chosen because a month later there is no
    // 31st: 2025 is not a leap year, so the end is 28 February.
    Editor->Today = [] { return EncodeDate(2025, 1, 31); };
    // The range group is hidden for a single date, so a recurring kind must be chosen before its
    // buttons can be clicked.
    Click(Editor->rbnDaily);
    Click(Editor->rbnStartAndEndDate);
    EXPECT_EQ(Day(Editor, "STARTDATE") + u' ' + Day(Editor, "ENDDATE"), "2025-01-31 2025-02-28");
    EXPECT_TRUE(Editor->fdpEndDate->isVisibleTo(Editor));
    Click(Editor->rbnStartDateOnly);
    // Dropping the end keeps the start that was already there.
    EXPECT_EQ(Day(Editor, "STARTDATE") + u' ' + Day(Editor, "ENDDATE"), "2025-01-31 none");
    EXPECT_FALSE(Editor->fdpEndDate->isVisibleTo(Editor));
    Click(Editor->rbnNoDates);
    EXPECT_EQ(Day(Editor, "STARTDATE") + u' ' + Day(Editor, "ENDDATE"), "none none");

    // Monthly and yearly take the day (and month) of the date the event was added on.
    Click(Editor->rbnMonthly);
    // Both dates are empty by now and Today would give 31, so the 2 can only come from 2 June
    // 2031, which the editor has kept since it was opened.
    EXPECT_EQ(Text(Editor, "EVENTTYPE") + Text(Editor, "DAYNUMBER"), "D2");
    EXPECT_TRUE(Editor->pnlMonthly->isVisibleTo(Editor));
    Click(Editor->rbnYearly);
    EXPECT_EQ(Text(Editor, "EVENTTYPE") + Text(Editor, "MONTHNUMBER") + u'/' +
                  Text(Editor, "DAYNUMBER"),
              "E6/2");
    Grab(Editor, "yearly");
    // Back to one date: the date it was added on, its own range.
    Click(Editor->rbnSingleDate);
    EXPECT_EQ(Day(Editor, "STARTDATE") + u' ' + Day(Editor, "ENDDATE"), "2031-06-02 2031-06-02");
}

TEST_F(EventEditorWindow, TheServersRefusalsShowAtTheirControlsAndNothingIsStored) {
    TfrmAppointmentEventEditor *Editor = AddAt(QuietMonday, 9);
    ASSERT_NE(Editor, nullptr);
    FocusAndType(Editor->edtDescription, QStringLiteral("Inventory"));
    // No day is ticked, which is what the first refusal is about. The editor stays open
    // afterwards, and the second refusal is tried in the same window.
    Click(Editor->rbnWeekly);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("A weekly event needs at least one day of the week it occurs on."));

    Click(Editor->rbnYearly);
    // February, as the user's pick from the list arrives.
    Editor->cbxMonth->setFocus();
    QApplication::processEvents();
    // The list starts with January at 0. Setting the index from code does not emit activated,
    // which Qt keeps for the user's choice, so the signal is sent by hand.
    Editor->cbxMonth->setCurrentIndex(1);
    emit Editor->cbxMonth->activated(1);
    QApplication::processEvents();
    Editor->edtYearDay->setFocus();
    // Selecting the old day makes the typed 30 replace it instead of being added to its digits.
    Editor->edtYearDay->selectAll();
    QTest::keyClicks(Editor->edtYearDay, QStringLiteral("30"));
    Editor->edtDescription->setFocus();
    QApplication::processEvents();
    // The impossible date must reach the fields unchanged; this shows that the refusal comes from
    // saving and not from a control that limits the day to the month.
    EXPECT_EQ(Text(Editor, "MONTHNUMBER") + u'/' + Text(Editor, "DAYNUMBER"), "2/30");
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Balloon(Editor), QStringLiteral("February has no day 30."));
    Grab(Editor, "refused");
    // Neither attempt may leave a row behind, and SetUp has removed any from earlier tests.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ApptEvnt WHERE AppointmentEventID >= 8")),
              QStringList({"0"}));
}

TEST_F(EventEditorWindow, AnEventOnFileShowsItsKindAndGoesWhenDeleted) {
    // The demo lunch: every weekday from New Year 2024, no end.
    ASSERT_TRUE(AppointmentEventEditor::EditEvent(1, nullptr));
    QApplication::processEvents();
    TfrmAppointmentEventEditor *Editor = Last<TfrmAppointmentEventEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->edtDescription->text(), "Lunch");
    EXPECT_TRUE(Editor->rbnWeekly->isChecked());
    // The range button is derived from the stored dates: a start without an end selects this one.
    EXPECT_TRUE(Editor->rbnStartDateOnly->isChecked());
    QStringList Checked;
    for (QCheckBox *Box : Editor->chkDays)
        if (Box->isChecked())
            Checked << Box->text();
    // The boxes run from Sunday, so the texts are collected in week order and Monday comes first.
    EXPECT_EQ(Checked, QStringList({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}));
    // Comes from the stored times of the event; the configured default would give 15.
    EXPECT_EQ(Editor->edtDuration->value(), 60);
    Grab(Editor, "lunch");
    Editor->Close();
    QApplication::processEvents();

    // Written straight to the database with only three columns. ID 8 lies in the range that SetUp
    // clears, so the row cannot outlive a failed delete for long.
    Exec(QStringLiteral("INSERT INTO ApptEvnt (AppointmentEventID, AppointmentEventName, "
                        "EventType) VALUES (8, 'Gone soon', 'A')"));
    TZOLTEditors *Editors = ZOLTEditors();
    ASSERT_NE(Editors, nullptr);
    // The delete goes by the editor's registered name and the key as text, without an editor
    // window opened for the event.
    Editors->EditorDelete(QStringLiteral("Scheduler Events"), QStringLiteral("8"), false, nullptr);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ApptEvnt WHERE AppointmentEventID = 8")),
              QStringList({"0"}));
}
