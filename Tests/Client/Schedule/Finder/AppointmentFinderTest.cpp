// The free-slot finder against the local server with the demo practice, opened from the book and
// driven with clicks and keys: its defaults, the gaps of the demo Monday with and without
// bookings in them, the checks that stop a search before anything is sent, and a chosen slot
// opened in the book.
#include "ChartsSuite.h"

#include "Appointment.Finder.h"
#include "uAppointmentResourceSelectDataFrame.h"
#include "uScheduler.h"
#include "uSchedulers.h"

#include "ZOLTEditorTestSupport.h"

#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTLogin.h"

#include "KelDatePicker.h"
#include "uZOLTDBLookupComboBox.h"

#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "UI/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

const TDateTime DemoMonday = EncodeDate(2024, 3, 4);

// The tests search and open windows but book nothing, so SetUp has no rows to restore.
class FinderWindow : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession(
            {"Appointments", "APPOINTMENTRESOURCE", "Scheduler Events", "Patients", "Exam Rooms"});
        if (!Schedulers())
            CreateSchedulers();
    }
    void TearDown() override {
        // Closing one frees others (its balloons): the windows are held apart first.
        QList<QPointer<QWidget>> Windows;
        for (QWidget *Window : QApplication::topLevelWidgets())
            Windows << Window;
        // A window freed by an earlier Close leaves a null pointer here; both casts then give null
        // and it is skipped.
        for (const QPointer<QWidget> &Window : Windows) {
            if (auto *Finder = qobject_cast<TfrmAppointmentFinder *>(Window.data()))
                Finder->Close();
            else if (auto *Book = qobject_cast<TfrmScheduler *>(Window.data()))
                Book->Close();
        }
        QApplication::processEvents();
        FreeReleased();
        TChartsSuite::TearDown();
    }
    // Looks only at visible windows, because a closed finder may still be among the top-level
    // widgets. Without one the result is null.
    static TfrmAppointmentFinder *Finder() {
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (auto *Found = qobject_cast<TfrmAppointmentFinder *>(Window);
                Found && Found->isVisible())
                return Found;
        return nullptr;
    }
    static TfrmScheduler *Book() {
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (auto *Found = qobject_cast<TfrmScheduler *>(Window); Found && Found->isVisible())
                return Found;
        return nullptr;
    }
    // The finder from the book's "Free Slot", both dates typed as the demo Monday.
    static TfrmAppointmentFinder *OpenOnMonday() {
        // The book opens at 09:00 for resource 1. The checks here are not fatal, as the function
        // returns a value, so each missing window is also answered with an early null.
        EXPECT_TRUE(OpenScheduler(DemoMonday, EncodeTime(9, 0, 0, 0), 1, nullptr));
        TfrmScheduler *Scheduler = Book();
        EXPECT_NE(Scheduler, nullptr);
        if (!Scheduler)
            return nullptr;
        Scheduler->actFreeSlot->trigger();
        QApplication::processEvents();
        TfrmAppointmentFinder *Window = Finder();
        EXPECT_NE(Window, nullptr);
        if (!Window)
            return nullptr;
        // Both ends are the same day, so the search covers that Monday alone, although the boxes
        // from Monday to Friday are ticked.
        for (TKelDatePicker *Picker : {Window->fdpStartDate, Window->fdpEndDate}) {
            // The date is typed month first, and Tab completes it before the next picker takes the
            // focus.
            FocusAndType(Picker, QStringLiteral("03042024"));
            QTest::keyClick(Picker, Qt::Key_Tab);
        }
        QApplication::processEvents();
        return Window;
    }
    // The events are processed after the click, so the caller can read the results or the balloon
    // at once.
    static void Search(TfrmAppointmentFinder *Window) {
        ShowActive(*Window);
        QTest::mouseClick(Window->btnSearch, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The results as "Day hh:nn-hh:nn Size Resource Currently".
    static QStringList Results(TfrmAppointmentFinder *Window) {
        QStringList Rows;
        TMemDataSet *Data = Window->cdsResults;
        for (Data->First(); !Data->Eof(); Data->Next()) {
            const auto F = [&](const char *Name) { return Data->FieldByName(QLatin1String(Name)); };
            // A free hour reads "Monday 08:00-09:00 60 Dr. Whitfield 0". Passing all the texts to
            // one arg call fills the places in a single pass, so a percent sign in a name is not
            // taken for a place.
            Rows << QStringLiteral("%1 %2-%3 %4 %5 %6")
                        .arg(F("Day")->AsString(),
                             FormatDateTime(QStringLiteral("hh:nn"), F("StartTime")->AsDateTime()),
                             FormatDateTime(QStringLiteral("hh:nn"), F("EndTime")->AsDateTime()),
                             F("Duration")->AsString(), F("Resource")->AsString(),
                             F("Currently")->AsString());
        }
        // Reading moves the data set's current row to the end; this puts it back on the first
        // result.
        Data->First();
        return Rows;
    }
    static void Grab(QWidget *Window, const char *Name) {
        const QString Folder = QDir::currentPath() + QStringLiteral("/free-slot-finder");
        QDir().mkpath(Folder);
        // At its own size: making a window active for the keys shrinks it.
        Window->resize(580, 420);
        Window->grab().save(Folder + u'/' + QLatin1String(Name) + QStringLiteral(".png"));
    }
    // The resource picker on the resource of that name.
    static void ChooseResource(TfrmAppointmentFinder *Window, const QString &Name) {
        TZOLTDBImageComboBox *Box = Window->fraResource->cbxData;
        // findText gives -1 for a name that is not in the list, which the assertion catches before
        // the index is used.
        const int Index = Box->findText(Name);
        ASSERT_GE(Index, 0) << Name.toStdString();
        // As the user's pick from the list arrives.
        Box->setCurrentIndex(Index);
        // Setting the index does not emit activated, so the signal is sent as well.
        emit Box->activated(Index);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(FinderWindow, TheDefaultsFindTheDemoMondaysGapsOfAQuarterHour) {
    TfrmAppointmentFinder *Window = OpenOnMonday();
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->edtStartTime->time(), QTime(8, 0));
    EXPECT_EQ(Window->edtEndTime->time(), QTime(17, 0));
    EXPECT_EQ(Window->edtMinDuration->value(), 15);
    // A limit of 1 admits only stretches with fewer than one booking, which is why each row of the
    // first search ends in 0.
    EXPECT_EQ(Window->edtMaxAppointments->value(), 1);
    QStringList Days;
    for (QCheckBox *Box : Window->chkDays)
        if (Box->isChecked())
            Days << Box->text();
    EXPECT_EQ(Days, QStringList({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}));
    // The results tab stays hidden until a search has gone through; the test of the refused
    // searches relies on this too.
    EXPECT_FALSE(Window->pgcMain->isTabVisible(Window->pgcMain->indexOf(Window->tabResults)));
    Grab(Window, "criteria");
    ChooseResource(Window, QStringLiteral("Dr. Whitfield"));
    Search(Window);
    EXPECT_EQ(Window->pgcMain->currentWidget(), Window->tabResults);
    EXPECT_TRUE(Window->actOpenSchedule->isVisible());
    // The gaps lie around the bookings from 09:00 to 09:30 and from 10:30 to 11:15. The hours from
    // 12:00 and from 16:00 are missing here and also under the higher limit below, so they are not
    // opened by raising it.
    EXPECT_EQ(Results(Window), QStringList({"Monday 08:00-09:00 60 Dr. Whitfield 0",
                                            "Monday 09:30-10:30 60 Dr. Whitfield 0",
                                            "Monday 11:15-12:00 45 Dr. Whitfield 0",
                                            "Monday 13:00-16:00 180 Dr. Whitfield 0"}));
    Grab(Window, "results");

    // Bookings below the limit count too, with their number.
    Window->pgcMain->setCurrentWidget(Window->tabCriteria);
    // The search had moved to the results page, so the criteria page is brought back first: a
    // control on a hidden page cannot take the focus.
    Window->edtMaxAppointments->setFocus();
    // With the old 1 selected, the typed 3 replaces it instead of making a two-digit number.
    Window->edtMaxAppointments->selectAll();
    QTest::keyClicks(Window->edtMaxAppointments, QStringLiteral("3"));
    Search(Window);
    // The two booked stretches now appear, as 1 is below 3. Neighbouring stretches with different
    // counts stay separate rows: 60, 30, 60, 45 and 45 minutes add up to the four hours from 08:00
    // to 12:00.
    EXPECT_EQ(
        Results(Window),
        QStringList(
            {"Monday 08:00-09:00 60 Dr. Whitfield 0", "Monday 09:00-09:30 30 Dr. Whitfield 1",
             "Monday 09:30-10:30 60 Dr. Whitfield 0", "Monday 10:30-11:15 45 Dr. Whitfield 1",
             "Monday 11:15-12:00 45 Dr. Whitfield 0", "Monday 13:00-16:00 180 Dr. Whitfield 0"}));
    Grab(Window, "limit-3");
}

TEST_F(FinderWindow, EachCheckStopsTheSearchBeforeAnythingIsSent) {
    TfrmAppointmentFinder *Window = OpenOnMonday();
    ASSERT_NE(Window, nullptr);
    // Puts the start on 5 March, one day after the end. Each check gets its own fault while the
    // other criteria are valid, so the balloon can only be about that one.
    FocusAndType(Window->fdpStartDate, QStringLiteral("03052024"));
    QTest::keyClick(Window->fdpStartDate, Qt::Key_Tab);
    Search(Window);
    EXPECT_EQ(Balloon(Window),
              QStringLiteral("The start date cannot be greater that the end date.  Enter a start "
                             "date that is less than the end date."));
    // Restores the valid date, so that the next search passes the date check and reaches the
    // times.
    FocusAndType(Window->fdpStartDate, QStringLiteral("03042024"));
    QTest::keyClick(Window->fdpStartDate, Qt::Key_Tab);
    // Equal to the end time of 17:00, which shows that an empty span is refused and not just a
    // reversed one.
    Window->edtStartTime->setTime(QTime(17, 0));
    Search(Window);
    EXPECT_EQ(Balloon(Window), QStringLiteral("The start time must be less than the end time."));
    Window->edtStartTime->setTime(QTime(8, 0));
    // A click toggles a box, so only the ticked ones are clicked; the weekend boxes are clear
    // already.
    for (QCheckBox *Box : Window->chkDays)
        if (Box->isChecked())
            QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(4, Box->height() / 2));
    Search(Window);
    EXPECT_EQ(Balloon(Window), QStringLiteral("There are no days selected to search.  Please "
                                              "select at least one day to search."));
    Grab(Window, "no-days");
    // Still hidden after three attempts, so none of them got as far as showing results.
    EXPECT_FALSE(Window->pgcMain->isTabVisible(Window->pgcMain->indexOf(Window->tabResults)));
}

TEST_F(FinderWindow, AChosenSlotOpensTheBookAtItsDateTimeAndResource) {
    TfrmAppointmentFinder *Window = OpenOnMonday();
    ASSERT_NE(Window, nullptr);
    // Chooses a resource other than the one the book was opened for, so that the last check can
    // tell the two apart.
    ChooseResource(Window, QStringLiteral("Dr. Okoye"));
    Search(Window);
    // Fatal, because the rows below are read from the last result and there has to be one.
    ASSERT_FALSE(Window->cdsResults->IsEmpty());
    Window->cdsResults->Last();
    // Copied before the action runs, so the comparison does not depend on the finder or its data
    // set afterwards.
    const TDateTime At = Window->cdsResults->FieldByName(QStringLiteral("StartTime"))->AsDateTime();
    Window->actOpenScheduler->trigger();
    QApplication::processEvents();
    // The book is looked up again, which leaves open whether the action reuses the first window or
    // shows another.
    TfrmScheduler *Scheduler = Book();
    ASSERT_NE(Scheduler, nullptr);
    // Compares the whole value, so the selected date must carry no time of day.
    EXPECT_EQ(Scheduler->SelectedDate().Value(), DemoMonday.Value());
    // Compared as hours and minutes, since times are fractions of a day and two ways of computing
    // the same minute can differ in the last digits.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), Scheduler->CurrSelectedTime()),
              FormatDateTime(QStringLiteral("hh:nn"), At));
    EXPECT_EQ(Scheduler->CurrSelectedResID(), 2);
}
