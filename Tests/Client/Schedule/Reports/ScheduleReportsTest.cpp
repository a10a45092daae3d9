// The scheduling reports the server lays out, through their options windows against the local
// server with the demo practice: what each window sends, the letters and counts previewed, the
// "no data" answer, one window at a time and the items' custom data.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "ReportOptionsTestSupport.h"
#include "WaitFor.h"
#include "KeyTyping.h"
#include "WindowAudit.h"

#include "Appointment.Manager.h"
#include "AppointmentResource.Manager.h"
#include "uAppointmentReminderOptions.h"
#include "uAppointmentTimeBreakdown.h"
#include "uNumberOfAppointmentsOptions.h"
#include "uScheduleNeighbourWindows.h"
#include "uScheduleReports.h"
#include "uSuperbillByAppointmentOptions.h"

#include "uPracticeSelectDataFrames.h"
#include "uSuperbill.h"

#include "uAppointmentResourceSelectFrame.h"
#include "uFrameDateSelect.h"
#include "uPreviewFastReport.h"
#include "uPreviewTeeChart.h"
#include "uZOLTPreviewFastReport.h"
#include "UI/frxPreview.h"
#include "Charts/Chart.h"
#include "UI/DBChart.h"
#include "UI/Inspector.h"
#include "DA/DADataTable.h"
#include "uZOLTReportCriteriaDateSelect.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "RTL/DateTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QDir>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opens the scheduling report windows by their items and checks three things of them: the options
// they would send, the text they preview and the choices they keep. Run opens a window, the tests
// set its controls, and NewOptions or FillOptions shows what would be sent without running the
// report. Previewed runs it for real and closes the preview again. Where a field is filled from a
// manager window, a timer set beforehand works the manager while it is open. Two plain tests need
// no server: reading custom data and computing the time breakdown.
constexpr char PerHourItem[] = "1D20FF437C5F40D49E4D00C74CA06E27";
constexpr char NumberItem[] = "283C87B807CC4B6985B5217355E8043F";
constexpr char ReminderItem[] = "A875D1BB71884339B30713AC75EDC5EB";
constexpr char BreakdownItem[] = "ECF28B84C87C41DF873FB00D79A1DCF8";
constexpr char SuperbillItem[] = "135BDDB712854D0FBE0474B8ADD94792";
// The demo's first Monday of the book.
const QDate Monday(2024, 3, 4);

// Fixture for the tests that open windows. One demo server serves the whole suite, so messages and
// type choices kept for the user can be seen by later windows, in the same test or a later one.
class ScheduleReportsSuite : public TChartsSuite {
protected:
    // Started without extra rows; the tests use the demo practice's own bookings.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Appointments", "APPOINTMENTRESOURCE"});
        // Each report has a right of its own, so the five are entered one by one in the session
        // before a window is opened.
        for (const char *Right :
             {"Appointment Reminders", "Appointments Per Hour", "Number of Appointments",
              "Appointment Time Breakdown", "Superbill by Appointments"})
            Login().Values[QLatin1String(Right)] = 0x11;
        ::ScheduleReports::RegisterWindows();
        // Shot saves its images here, and saving does not create the folder.
        QDir().mkpath(QStringLiteral("schedule-reports"));
    }
    void TearDown() override {
        // Closes what a failed test left open, so that the next one does not get its window. The
        // pointer is checked first because a form may be gone by the time the loop reaches it.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->isVisible())
                Form->Close();
        FreeReleased();
        TChartsSuite::TearDown();
    }
    // T is the window the item is expected to open. The result is null when no such window is
    // found, so callers assert on it; with the window already open they get that one back.
    template <class T> static T *Run(const char *ItemID, const QString &Data = {}) {
        ScheduleNeighbourWindows().Open(QLatin1String(ItemID), Data);
        return Last<T>();
    }
    // Checks the window's texts before taking the picture. Name labels the failure and is also the
    // file's name, so two shots of one window need different names.
    static void Shot(QWidget &Form, const char *Name) {
        EXPECT_EQ(WindowTextFaults(Form), QStringList()) << Name;
        Form.grab().save(QStringLiteral("schedule-reports/%1.png").arg(QLatin1String(Name)));
    }
    // The previewed pages' text, and the boxes the run showed.
    static QString Previewed(TfrmZOLTReportOptions &Form, QStringList *Boxes = nullptr) {
        const QStringList Shown = AnsweredBoxes([&] { Click(Form.bbnPreview); });
        if (Boxes)
            *Boxes = Shown;
        // Finds the newest preview window. Without one the run ended in a message, and the caller
        // gets an empty string.
        auto *Preview = Last<TfrmPreviewFastReport>();
        if (!Preview)
            return {};
        // The text is taken before the preview is closed and freed, since the pages go with it.
        const QString Text = Preview->FRPreview->Pages().PlainText();
        // A preview left open would be found by the next call and taken for its result, so a run
        // without data would seem to have printed something.
        Preview->Close();
        FreeReleased();
        return Text;
    }
    // Clicks on the indicator at the left edge, since the middle of a wide radio button can lie
    // outside the part that reacts. It also checks the button, so that a missed click is reported
    // here and not as a wrong option later.
    static void ClickOn(QRadioButton *Button) {
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(6, Button->height() / 2));
        EXPECT_TRUE(Button->isChecked()) << Button->objectName().toStdString();
    }
};

} // namespace

TEST(ScheduleReportItems, CustomDataIsReadByNameAndBadDatesFallBack) {
    // A fixed day as fallback, so the expected dates do not depend on the day the test runs.
    const TDateTime Today = QDateToDateTime(QDate(2026, 12, 29));
    // Covers the forms a value can take: a name in lower case, an ISO date, a date with slashes,
    // text that is neither number nor date, and an empty value.
    const QString Data = QStringLiteral("PATIENTID=5\nstartdate=2024-03-05\nENDDATE=03/06/2024\n"
                                        "APPOINTMENTID=x\nOTHER=");
    EXPECT_EQ(ScheduleReports::CustomInteger(Data, QStringLiteral("PATIENTID")), 5);
    // "x" is no number and gives 0, the same as a name that is not there at all.
    EXPECT_EQ(ScheduleReports::CustomInteger(Data, QStringLiteral("APPOINTMENTID")), 0);
    EXPECT_EQ(ScheduleReports::CustomInteger(Data, QStringLiteral("MISSING")), 0);
    const struct {
        const char *Name;
        QDate Expected;
    } Dates[] = {{"STARTDATE", QDate(2024, 3, 5)},
                 {"ENDDATE", QDate(2024, 3, 6)},
                 {"APPOINTMENTID", QDate(2026, 12, 29)},
                 {"OTHER", QDate(2026, 12, 29)},
                 {"MISSING", QDate(2026, 12, 29)}};
    // The first two dates are read from the data. The other three, unreadable, empty and missing,
    // must all come back as the fallback.
    for (const auto &D : Dates)
        EXPECT_EQ(DateTimeToQDate(ScheduleReports::CustomDate(Data, QLatin1String(D.Name), Today)),
                  D.Expected)
            << D.Name;
}

// A group of letters: all dates send no dates, the sort as chosen; the message is the user's
// and kept; a range without bookings gets the framework's message and the window stays.
TEST_F(ScheduleReportsSuite, RemindersSendTheGroupAsChosen) {
    auto *Form = Run<TfrmAppointmentReminderOptions>(ReminderItem);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), "Appointment Reminder Options");
    EXPECT_EQ(Form->pgeMain->currentWidget(), Form->tabGroup);
    EXPECT_EQ(Form->edtAppointment->text(), "< None Selected >");
    EXPECT_TRUE(Form->memMessage->toPlainText().startsWith("Just a friendly reminder, that you"));
    EXPECT_EQ(Form->spnFontSize->value(), 10);
    Shot(*Form, "TfrmAppointmentReminderOptions");

    ClickOn(Form->fraDates->rdoIncludeAllDates);
    ClickOn(Form->rdoPatientName);
    {
        // The caller owns what NewOptions returns, hence the unique_ptr. The block ends its life
        // before the window is changed further.
        std::unique_ptr<TAppointmentReminderOptions> Sent(Form->NewOptions());
        EXPECT_TRUE(Sent->AllDates());
        // Zero stands for no date here: with all dates chosen, the range shown in the window must
        // not be sent along.
        EXPECT_EQ(double(Sent->StartDate()), 0.0);
        EXPECT_EQ(double(Sent->EndDate()), 0.0);
        EXPECT_EQ(Sent->SortBy(), TAppointmentReminderSortBy::arsb_PatientName);
        EXPECT_TRUE(Sent->AllResources());
        // The group page is the current one, so no single booking may be named.
        EXPECT_EQ(Sent->AppointmentID(), 0);
    }

    // The Monday's letters, the message typed with a new line from Enter.
    ClickOn(Form->fraDates->rdoCustomDateRange);
    // One day as both start and end is a valid range and takes in that day's bookings.
    Form->fraDates->fdpStartDate->SetSelectedDate(QDateToDateTime(Monday));
    Form->fraDates->fdpEndDate->SetSelectedDate(QDateToDateTime(Monday));
    ClickOn(Form->rdoAppointmentDate);
    Form->memMessage->clear();
    Form->memMessage->setFocus();
    // In the C++ literal each pair of backslashes is one character, so the user types a lone
    // backslash and then a backslash followed by the letter n. The second must not turn into a
    // line break when the message is kept and read back.
    TypeKeys(Form->memMessage, QStringLiteral("Bis bald, Jürgen \\ C:\\n"));
    QTest::keyClick(Form->memMessage, Qt::Key_Return);
    TypeKeys(Form->memMessage, QStringLiteral("Bring your card."));
    // Holds one real line break, the one from Enter, next to the typed backslash and n. The last
    // check compares the message of a new window with this same string.
    const QString Typed = QStringLiteral("Bis bald, Jürgen \\ C:\\n\nBring your card.");
    EXPECT_EQ(Form->memMessage->toPlainText(), Typed);
    const QString Letters = Previewed(*Form);
    EXPECT_TRUE(Letters.contains("Bis bald, Jürgen")) << Letters.toStdString();
    EXPECT_TRUE(Letters.contains("Date: 03/04/2024")) << Letters.toStdString();
    EXPECT_FALSE(Letters.contains("Petrova")) << "a new patient gets no letter";

    Form->fraDates->fdpStartDate->SetSelectedDate(QDateToDateTime(QDate(2030, 1, 1)));
    Form->fraDates->fdpEndDate->SetSelectedDate(QDateToDateTime(QDate(2030, 1, 31)));
    QStringList Boxes;
    // The boxes are collected although there is no preview; an empty text together with the one
    // message shows that nothing was laid out.
    EXPECT_EQ(Previewed(*Form, &Boxes), QString());
    EXPECT_EQ(Boxes, QStringList({"There was no data for the report with the selected criteria."}));
    EXPECT_TRUE(Form->isVisible());

    // Kept for the user: the next window offers the edited message.
    Form->Close();
    // The window has to be gone before the item is run again, or the same window with its text
    // still in place would prove nothing about keeping it.
    FreeReleased();
    Form = Run<TfrmAppointmentReminderOptions>(ReminderItem);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->memMessage->toPlainText(), Typed) << "line breaks and backslashes kept";
}

// Run with a booking the window opens on the single letter with it shown; running the item again
// only brings the open window forward.
TEST_F(ScheduleReportsSuite, AReminderForOneBookingAndOneWindowAtATime) {
    auto *Form =
        Run<TfrmAppointmentReminderOptions>(ReminderItem, QStringLiteral("APPOINTMENTID=1"));
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->pgeMain->currentWidget(), Form->tabSingle);
    EXPECT_EQ(Form->AppointmentID(), 1);
    // The field shows the booking's date at its end, so the number given by the item was looked up
    // and not just stored.
    EXPECT_TRUE(Form->edtAppointment->text().endsWith(" - 03/04/2024"))
        << Form->edtAppointment->text().toStdString();
    Shot(*Form, "TfrmAppointmentReminderOptions-single");
    {
        std::unique_ptr<TAppointmentReminderOptions> Sent(Form->NewOptions());
        EXPECT_EQ(Sent->AppointmentID(), 1);
    }
    const QString Letter = Previewed(*Form);
    EXPECT_TRUE(Letter.contains("Time: 9:00 AM")) << Letter.toStdString();

    // Asks for booking 3 while the window for booking 1 is open: the same window comes back, and
    // the new number is ignored.
    EXPECT_EQ(Run<TfrmAppointmentReminderOptions>(ReminderItem, QStringLiteral("APPOINTMENTID=3")),
              Form);
    EXPECT_EQ(Form->AppointmentID(), 1) << "the open window keeps its choice";
    // Adds one for each open window of this kind. The cast gives null for other forms and for
    // pointers already cleared, which add nothing.
    int Windows = 0;
    for (const QPointer<TForm> &Other : Screen().FormList())
        Windows += qobject_cast<TfrmAppointmentReminderOptions *>(Other.data()) != nullptr;
    EXPECT_EQ(Windows, 1);

    // The single page without a booking is refused at the field.
    Form->SetAppointmentID(0);
    // Booking 0 means none: the field goes back to its empty text and the check below refuses to
    // run.
    EXPECT_EQ(Form->edtAppointment->text(), "< None Selected >");
    EXPECT_FALSE(Form->CheckValidity());
}

// The single reminder's booking chosen in the appointment manager with the space key: a new
// patient's is refused with the manager left open and the earlier choice kept; a patient's is
// taken and the manager closes.
TEST_F(ScheduleReportsSuite, TheReminderTakesOnlyAPatientsBookingFromTheManager) {
    // Starts on booking 8, which is neither of the two accepted at the end, so that a changed
    // number proves a new choice.
    auto *Form =
        Run<TfrmAppointmentReminderOptions>(ReminderItem, QStringLiteral("APPOINTMENTID=8"));
    ASSERT_NE(Form, nullptr);
    const QString Before = Form->edtAppointment->text();
    bool OpenAfterRefusal = false;
    int KeptAfterRefusal = 0;
    // Works the manager while the key press below has it open. It runs two rounds, first the new
    // patient who is refused, then an existing one, and notes the state between them for the
    // checks after the manager is gone.
    QTimer::singleShot(50, [&] {
        TfrmAppointmentManager *Manager = Last<TfrmAppointmentManager>();
        if (!Manager)
            return;
        // Remembered so that the state after the refusal is compared with the state before it, not
        // with a fixed value.
        const bool VisibleBefore = Manager->isVisible();
        Manager->rowSearchType->SetText(QStringLiteral("New Patients"));
        Manager->rowLastName->SetText(QStringLiteral("PETR"));
        Manager->itmSearch->trigger();
        // Lets pending events run before the select, so the search can finish and a row is there
        // to be chosen.
        QApplication::processEvents();
        Manager->itmSelect->trigger();
        QApplication::processEvents();
        // Still open means two things: visible as before, and not already on its way to being
        // freed.
        OpenAfterRefusal = Manager->isVisible() == VisibleBefore && !Manager->Releasing();
        // Read while the manager is still open; later the number is that of the second, accepted
        // choice.
        KeptAfterRefusal = Form->AppointmentID();
        Manager->rowSearchType->SetText(QStringLiteral("Existing Patients"));
        Manager->rowLastName->SetText(QStringLiteral("ALV"));
        Manager->itmSearch->trigger();
        QApplication::processEvents();
        Manager->itmSelect->trigger();
    });
    // Cancels a manager that is still open after ten seconds, so that a choice that failed cannot
    // hold the test up forever.
    QTimer::singleShot(10000, [] {
        if (TfrmAppointmentManager *Manager = Last<TfrmAppointmentManager>())
            Manager->SetModalResult(mrCancel);
    });
    // The key press and the wait both run inside, so that the refusal's box is answered and noted
    // while the timer does its work.
    const QStringList Boxes = AnsweredBoxes([&] {
        Form->edtAppointment->setFocus();
        QTest::keyClick(Form->edtAppointment, Qt::Key_Space);
        // Ends as soon as the number is no longer 8. The refused booking must not end it, since it
        // leaves the number alone.
        WaitFor([&] { return Form->AppointmentID() != 8; }, 5000);
    });
    EXPECT_EQ(Boxes, QStringList({"Appointment reminders can only be printed for existing "
                                  "patients.  The appointment you have selected is for a new "
                                  "patient."}));
    EXPECT_TRUE(OpenAfterRefusal);
    EXPECT_EQ(KeptAfterRefusal, 8) << "the earlier choice stays";
    // Either of two bookings is accepted, as the search by last name does not say which row is
    // selected.
    EXPECT_TRUE(Form->AppointmentID() == 1 || Form->AppointmentID() == 9) << Form->AppointmentID();
    EXPECT_NE(Form->edtAppointment->text(), Before);
    EXPECT_TRUE(Form->edtAppointment->text().startsWith("Alvarez, Marco"))
        << Form->edtAppointment->text().toStdString();
    // A closed manager can linger until it is freed, so this comes before looking whether one is
    // left.
    FreeReleased();
    EXPECT_EQ(Last<TfrmAppointmentManager>(), nullptr) << "the choice closes the manager";
}

// Resources chosen in the resource manager with the field's button: every row chosen is listed
// and sent.
TEST_F(ScheduleReportsSuite, PerHourResourcesComeFromTheResourceManager) {
    auto *Form = Run<TfrmAppointmentsPerHourOptions>(PerHourItem);
    ASSERT_NE(Form, nullptr);
    int Offered = 0;
    // Lists every resource, notes how many there are, then selects them all. The count is taken
    // while the manager is open, as its table goes with it.
    QTimer::singleShot(50, [&] {
        auto *Manager = Last<TfrmAppointmentResourceManager>();
        if (!Manager)
            return;
        Manager->itmShowAll->trigger();
        QApplication::processEvents();
        Offered = Manager->dtSearch->RecordCount();
        Manager->itmSelectAll->trigger();
        Manager->itmSelect->trigger();
    });
    // Cancels a manager still open after ten seconds, so that the test ends with a failure and
    // does not hang.
    QTimer::singleShot(10000, [] {
        if (auto *Manager = Last<TfrmAppointmentResourceManager>())
            Manager->SetModalResult(mrCancel);
    });
    Form->edtResources->setFocus();
    QTest::keyClick(Form->edtResources, Qt::Key_Space);
    // The field leaves "< All >" as soon as a resource is listed, which shows that the choice has
    // arrived.
    ASSERT_TRUE(WaitFor([&] { return Form->edtResources->text() != "< All >"; }));
    // With a single resource the field would show its name, so the "< Multiple >" below needs at
    // least two.
    ASSERT_GE(Offered, 2);
    EXPECT_EQ(Form->edtResources->text(), "< Multiple >");
    // The tool tip has one name per line, so the number of lines must equal the number of rows
    // chosen.
    const QStringList Names = Form->edtResources->toolTip().split('\n');
    EXPECT_EQ(Names.size(), Offered);
    EXPECT_TRUE(Names.contains("Dr. Whitfield") && Names.contains("Dr. Okoye"))
        << Form->edtResources->toolTip().toStdString();
    std::unique_ptr<TAppointmentsPerHourOptions> Sent(Form->NewOptions());
    // What is sent must match what is shown: one ID for each row the manager offered.
    EXPECT_EQ(Sent->ResourceIDs()->Count(), Offered);
}

// The superbill's single booking chosen in the appointment manager.
TEST_F(ScheduleReportsSuite, TheSuperbillsBookingComesFromTheAppointmentManager) {
    auto *Form = Run<TfrmSuperbillByAppointmentOptions>(SuperbillItem);
    ASSERT_NE(Form, nullptr);
    // The booking field belongs to the single page, so that page is brought up before the field is
    // clicked.
    Form->pgeMain->setCurrentWidget(Form->tabSingle);
    // Set before the click that opens the manager, and carried out while it is open.
    QTimer::singleShot(50, [] {
        TfrmAppointmentManager *Manager = Last<TfrmAppointmentManager>();
        if (!Manager)
            return;
        Manager->rowLastName->SetText(QStringLiteral("ALV"));
        Manager->itmSearch->trigger();
        QApplication::processEvents();
        Manager->itmSelect->trigger();
    });
    QTimer::singleShot(10000, [] {
        if (TfrmAppointmentManager *Manager = Last<TfrmAppointmentManager>())
            Manager->SetModalResult(mrCancel);
    });
    // Here the manager is opened with a mouse click on the field, where the other tests use the
    // space key.
    QTest::mouseClick(Form->edtAppointment, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Form->edtAppointment->text().startsWith("Alvarez"); }))
        << Form->edtAppointment->text().toStdString();
    EXPECT_TRUE(Form->edtAppointment->text().startsWith("Alvarez, Marco Antonio - 1; Appt: "))
        << Form->edtAppointment->text().toStdString();
    // Filled with false, the set carries the single booking. As in the reminder test, either
    // booking of this patient will do.
    TSuperbillOptionSet Single;
    Form->FillOptions(Single, false);
    EXPECT_TRUE(Single.AppointmentID == 1 || Single.AppointmentID == 9) << Single.AppointmentID;
}

// No resource listed is all; a new choice replaces the one before; the Monday's counts by hour.
TEST_F(ScheduleReportsSuite, AppointmentsPerHourListsItsResources) {
    auto *Form = Run<TfrmAppointmentsPerHourOptions>(PerHourItem);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), "Appointments Per Hour Options");
    EXPECT_EQ(Form->edtResources->text(), "< All >");
    Shot(*Form, "TfrmAppointmentsPerHourOptions");
    {
        std::unique_ptr<TAppointmentsPerHourOptions> Sent(Form->NewOptions());
        // No ID in the list stands for all resources, in step with the field's "< All >".
        EXPECT_EQ(Sent->ResourceIDs()->Count(), 0);
    }
    // One resource shows its name, and a second turns the text into "< Multiple >" with the names
    // in the tool tip. The IDs are sent in the order in which they were added.
    Form->AddResource(1, QStringLiteral("Dr. Whitfield"));
    EXPECT_EQ(Form->edtResources->text(), "Dr. Whitfield");
    Form->AddResource(2, QStringLiteral("Dr. Okoye"));
    EXPECT_EQ(Form->edtResources->text(), "< Multiple >");
    EXPECT_EQ(Form->edtResources->toolTip(), "Dr. Whitfield\nDr. Okoye");
    {
        std::unique_ptr<TAppointmentsPerHourOptions> Sent(Form->NewOptions());
        ASSERT_EQ(Sent->ResourceIDs()->Count(), 2);
        EXPECT_EQ((*Sent->ResourceIDs())[0], 1);
        EXPECT_EQ((*Sent->ResourceIDs())[1], 2);
    }
    // Clearing brings back "all". Adding one resource after it must give that one alone, which the
    // preview below confirms by leaving out Dr. Okoye.
    QTest::mouseClick(Form->btnClearResources, Qt::LeftButton);
    EXPECT_EQ(Form->edtResources->text(), "< All >");
    Form->AddResource(1, QStringLiteral("Dr. Whitfield"));

    Form->fdpStartDate->SetSelectedDate(QDateToDateTime(Monday));
    Form->fdpEndDate->SetSelectedDate(QDateToDateTime(Monday));
    const QString Counts = Previewed(*Form);
    EXPECT_TRUE(Counts.contains("9:00 AM")) << Counts.toStdString();
    EXPECT_FALSE(Counts.contains("Dr. Okoye")) << Counts.toStdString();

    // Start on Tuesday 5 March, end still on Monday 4 March.
    Form->fdpStartDate->SetSelectedDate(QDateToDateTime(Monday.addDays(1)));
    EXPECT_FALSE(Form->CheckValidity()) << "a start after the end is refused at the start date";
}

// "Year" sends GroupBy 2, the resource frame all when its all entry is chosen.
TEST_F(ScheduleReportsSuite, NumberOfAppointmentsSendsItsGrouping) {
    auto *Form = Run<TfrmNumberOfAppointmentsOptions>(NumberItem);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), "Number of Appointments");
    EXPECT_TRUE(Form->rdoMonth->isChecked());
    // The result is a chart opened with the Graph button, so the window does not show Print.
    EXPECT_FALSE(Form->bbnPrint->isVisible());
    Shot(*Form, "TfrmNumberOfAppointmentsOptions");
    ClickOn(Form->rdoYear);
    // Takes the whole book, so that the chart further down has more than one year to show.
    Form->fraDates->All();
    std::unique_ptr<TNumberOfAppointmentsOptions> Sent(Form->NewOptions());
    EXPECT_EQ(Sent->GroupBy(), TNumberOfAppointmentsGroupBy::agbYear);
    EXPECT_TRUE(Sent->AppointmentResource()->AllResources());
    // With all resources chosen the ID has no say, so it is not filled in.
    EXPECT_EQ(Sent->AppointmentResource()->ResourceID(), 0) << "left at its default";
    // The chart of the whole book by year, as the Graph button shows it.
    EXPECT_EQ(AnsweredBoxes([&] { Click(Form->bbnGraph); }), QStringList());
    // No box may appear and a chart window must. The pointer is asserted before the chart is read
    // from it.
    auto *Chart = Last<TfrmPreviewTeeChart>();
    ASSERT_NE(Chart, nullptr);
    const TCustomChart &Shown = Chart->chtPreview->Chart();
    // One series with a point per year; a single point would mean that the range or the grouping
    // was not followed.
    ASSERT_EQ(Shown.Series.size(), 1u);
    EXPECT_GE(Shown.Series[0].Points.size(), 2) << "the 1979 visit and this year's";
    Shot(*Chart, "NumberOfAppointmentsChart");
}

// The minutes between two stages' times of day: none apart is not counted, averages are cut to
// whole minutes, a period nothing reached prints dashes; the periods print in their order.
TEST(AppointmentTimeBreakdownComputation, CountsMinutesBetweenTheStages) {
    using namespace TimeBreakdown;
    // Builds a moment in March 2024 as days plus a fraction of a day: 9:25 is 565 minutes, so 565
    // / 1440 is added to the date. The result is optional because a stage may not have been
    // reached; slots that are not set stay empty.
    const auto At = [](int Day, int Hour, int Minute) {
        return std::optional<TDateTime>(QDateToDateTime(QDate(2024, 3, Day)) +
                                        TDateTime((Hour * 60 + Minute) / 1440.0));
    };
    // Arrived (0) and being seen (3); with nurse (1) and in room (2).
    TStageTimes SameMinute{}, Quarter{}, Ten{}, Fifteen{};
    // Arrived and seen in the same minute gives 0 minutes, which must not count. If it did, the
    // first period would show a count of 2 and a minimum of 0.
    SameMinute[0] = At(4, 9, 0);
    SameMinute[3] = At(4, 9, 0);
    Quarter[0] = At(4, 9, 0);
    // Seen the next day at 9:25 after arriving at 9:00. Times of day alone give 25 minutes; with
    // the dates it would be 1465.
    Quarter[3] = At(5, 9, 25); // the date parts are dropped
    Ten[1] = At(4, 10, 0);
    Ten[2] = At(4, 10, 10);
    Fifteen[1] = At(4, 11, 0);
    Fifteen[2] = At(4, 11, 15);
    // Listed out of order on purpose: the last number of each is its place, so the one with 0 must
    // come out first. The two letters name the stages between which it is measured.
    const std::vector<TTimePeriod> Periods{{"W", "I", "With Nurse to In Room", 1},
                                           {"A", "B", "Patient Arrived to Being Seen", 0},
                                           {"H", "V", "Ready to Checkout to Visit Complete", 2}};
    const auto Results = Compute(Periods, {SameMinute, Quarter, Ten, Fifteen});
    ASSERT_EQ(Results.size(), 3u);
    EXPECT_EQ(Results[0].Desc, "Patient Arrived to Being Seen");
    // The codes "A" and "B" are turned into the names of the fields they stand for.
    EXPECT_EQ(Results[0].First, "ArrivedTime");
    EXPECT_EQ(Results[0].Second, "BeingSeenTime");
    // In printed order. The second row comes from 10 and 15 minutes: 25 / 2 is 12.5, cut to 12.
    // None of the four visits reached the stages of the last period, hence the dashes.
    const struct {
        const char *Count, *Minimum, *Maximum, *Average;
    } Expected[] = {{"1", "25", "25", "25"}, {"2", "10", "15", "12"}, {"0", "-", "-", "-"}};
    for (size_t I = 0; I < Results.size(); ++I) {
        // Compares the text as it is printed, since the dashes and the cut average are part of
        // that text.
        const TPrintedResult Shown = Printed(Results[I]);
        EXPECT_EQ(Shown.Count, Expected[I].Count) << I;
        EXPECT_EQ(Shown.Minimum, Expected[I].Minimum) << I;
        EXPECT_EQ(Shown.Maximum, Expected[I].Maximum) << I;
        EXPECT_EQ(Shown.Average, Expected[I].Average) << I;
    }
}

namespace {

// Down or up arrows on the closed list until it shows Index.
void ChooseIndex(QComboBox *Box, int Index) {
    // The keys go to the box itself, so it gets the focus first. At most one of the two loops has
    // work to do, and ten presses are the limit, so an index that cannot be reached ends in the
    // failed check below.
    Box->setFocus();
    for (int I = 0; I < 10 && Box->currentIndex() < Index; ++I)
        QTest::keyClick(Box, Qt::Key_Down);
    for (int I = 0; I < 10 && Box->currentIndex() > Index; ++I)
        QTest::keyClick(Box, Qt::Key_Up);
    EXPECT_EQ(Box->currentIndex(), Index);
}

// The texts from top to bottom, so a comparison checks the order as well as the content.
QStringList Listed(QListWidget *List) {
    QStringList Items;
    for (int Row = 0; Row < List->count(); ++Row)
        Items << List->item(Row)->text();
    return Items;
}

} // namespace

// The periods a user picks: a zero-length or repeated one is refused, all fifteen at once, the
// list's order kept as it is moved and thinned; then the previewed statistics.
TEST_F(ScheduleReportsSuite, TimeBreakdownPeriodsAreChosenAndOrdered) {
    auto *Form = Run<TfrmAppointmentTimeBreakdownOptions>(BreakdownItem);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), "Appointment Time Breakdown Options");
    EXPECT_TRUE(Form->lblEmpty->isVisible());
    EXPECT_FALSE(Form->actRemove->isEnabled());
    // The window opens with an empty list, and without a period there is nothing to compute.
    EXPECT_FALSE(Form->CheckValidity()) << "no period chosen";
    Shot(*Form, "TfrmAppointmentTimeBreakdownOptions");

    // "With Nurse" to "With Nurse".
    ChooseIndex(Form->cbxStart, 1);
    // The end list starts one stage later than the start list, so index 1 on the left and index 0
    // on the right are both "With Nurse".
    ChooseIndex(Form->cbxEnd, 0);
    EXPECT_EQ(Form->cbxStart->currentText(), "With Nurse");
    EXPECT_EQ(Form->cbxEnd->currentText(), "With Nurse");
    QTest::mouseClick(Form->btnAdd, Qt::LeftButton);
    EXPECT_EQ(Form->lstPeriods->count(), 0) << "the zero-length period is refused";
    // Now both boxes stand at index 0, which is a step from one stage to the next and so a valid
    // period. The second click on Add must change nothing.
    ChooseIndex(Form->cbxStart, 0);
    QTest::mouseClick(Form->btnAdd, Qt::LeftButton);
    QTest::mouseClick(Form->btnAdd, Qt::LeftButton);
    EXPECT_EQ(Listed(Form->lstPeriods), QStringList({"Patient Arrived to With Nurse"}))
        << "the same period once";
    EXPECT_FALSE(Form->lblEmpty->isVisible());

    // Six stages give 5 + 4 + 3 + 2 + 1 = 15 periods from an earlier to a later one. The period
    // already listed is not added twice, or there would be 16.
    Form->actAddAll->trigger();
    const QStringList All = Listed(Form->lstPeriods);
    ASSERT_EQ(All.size(), 15);
    EXPECT_EQ(All.first(), "Patient Arrived to With Nurse");
    EXPECT_EQ(All.last(), "Ready to Checkout to Visit Complete");

    // Three kept; the second removed renumbers the third.
    for (int I = 0; I < 12; ++I) {
        // Row 3 is removed twelve times, as the rows below move up each time: 15 less 12 leaves
        // rows 0 to 2. The row is set again in every pass, so it does not matter what is selected
        // after a removal.
        Form->lstPeriods->setCurrentRow(3);
        Form->actRemove->trigger();
    }
    // Takes out the middle one of the three, so the last moves from row 2 to row 1.
    Form->lstPeriods->setCurrentRow(1);
    Form->actRemove->trigger();
    auto Periods = Form->Periods();
    ASSERT_EQ(Periods.size(), 2u);
    EXPECT_EQ(Periods[1].Description, "Patient Arrived to Being Seen");
    // The order number follows the row: it was 2 before the removal and must be 1 now, without a
    // gap.
    EXPECT_EQ(Periods[1].OrderID, 1);
    Form->lstPeriods->setCurrentRow(1);
    // On the last row there is nothing to move past, so the action is off.
    EXPECT_FALSE(Form->actMoveDown->isEnabled());
    Form->actMoveUp->trigger();
    EXPECT_EQ(Form->Periods()[0].Description, "Patient Arrived to Being Seen");
    // The selection goes along with the moved period, which is now at the top and can go no
    // higher.
    EXPECT_FALSE(Form->actMoveUp->isEnabled());

    Form->fdpStartDate->SetSelectedDate(QDateToDateTime(Monday));
    Form->fdpEndDate->SetSelectedDate(QDateToDateTime(Monday.addDays(14)));
    // Created after the window is set up but before the click, so that the preview lands in it.
    // The period has to be in the list by then, or the run would be refused.
    TReportCapture Capture;
    EXPECT_EQ(AnsweredBoxes([&] { Click(Form->bbnPreview); }), QStringList());
    // The preview may arrive after the click has returned, so it is waited for before its text is
    // read.
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 1; }));
    const QString Text = Capture.Previews.last().PlainText();
    for (const char *Heading :
         {"Time Period", "Count", "Min. Time", "Max. Time", "Avg. Time",
          "All times specified are in minutes.", "Date Range: 03/04/2024 - 03/18/2024",
          "All Resources", "All Appointment Types", "Patient Arrived to Being Seen"})
        EXPECT_TRUE(Text.contains(QLatin1String(Heading))) << Heading << "\n" << Text.toStdString();
}

// The kinds of patient: one always stays checked. The types checked are kept as a comma list,
// sent as such, and checked again in the next window; one booking goes with its own flags.
TEST_F(ScheduleReportsSuite, SuperbillsByAppointmentHandTheChoicesToTheSuperbill) {
    auto *Form = Run<TfrmSuperbillByAppointmentOptions>(SuperbillItem);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), "Superbill By Appointments");
    EXPECT_TRUE(Form->chkIncludeNewPatients->isChecked());
    EXPECT_TRUE(Form->chkIncludeExistingPatients->isChecked());
    // New patients are switched off first, then existing ones. The second click would leave no
    // kind checked, so the window checks new patients again by itself.
    QTest::mouseClick(Form->chkIncludeNewPatients, Qt::LeftButton, {},
                      QPoint(6, Form->chkIncludeNewPatients->height() / 2));
    QTest::mouseClick(Form->chkIncludeExistingPatients, Qt::LeftButton, {},
                      QPoint(6, Form->chkIncludeExistingPatients->height() / 2));
    EXPECT_FALSE(Form->chkIncludeExistingPatients->isChecked());
    EXPECT_TRUE(Form->chkIncludeNewPatients->isChecked()) << "the other kind checks itself";

    ClickOn(Form->rdoSpecificApptTypes);
    // The types are waited for, since the grid's rows may not be there right after the click.
    ASSERT_TRUE(WaitFor([&] { return Form->grdApptTypes->rowCount() >= 3; }));
    EXPECT_TRUE(Form->grdApptTypes->isVisible());
    // Asking for specific types without checking one is refused.
    EXPECT_FALSE(Form->CheckValidity()) << "no type checked";
    for (int Row = 0; Row < Form->grdApptTypes->rowCount(); ++Row) {
        // The type's ID is kept as data of the first cell and not shown as text, so rows are found
        // by ID wherever they stand in the grid.
        const QString ID = Form->grdApptTypes->item(Row, 0)->data(Qt::UserRole).toString();
        if (ID == "3" || ID == "4") {
            Form->grdApptTypes->setFocus();
            // The space key acts on the current cell, so the row is made current first.
            Form->grdApptTypes->setCurrentCell(Row, 1);
            QTest::keyClick(Form->grdApptTypes, Qt::Key_Space);
        }
    }
    // The list follows the grid's rows, so it is sorted before it is compared.
    QStringList Checked = Form->CheckedTypeIDs().split(u',');
    Checked.sort();
    EXPECT_EQ(Checked, QStringList({"3", "4"}));
    Shot(*Form, "TfrmSuperbillByAppointmentOptions");
    {
        // Filled with true, the set carries the group's choices. The kinds of patient are those
        // left by the two clicks above: new ones yes, existing ones no.
        TSuperbillOptionSet Sent;
        Form->FillOptions(Sent, true);
        EXPECT_EQ(Sent.SuperbillType, TSuperbillType::stAppointment);
        EXPECT_EQ(Sent.ApptTypeIDs, Form->CheckedTypeIDs());
        // No resource was chosen in this window, and the set then carries -1.
        EXPECT_EQ(Sent.ResourceID, -1);
        EXPECT_TRUE(Sent.IncludeNewPatients);
        EXPECT_FALSE(Sent.IncludeExistingPatients);
    }
    // Takes the location away as the last step on this window; it is not put back, since the
    // window is closed next.
    Form->fraLocation->SetKeyValue(Variant(0));
    EXPECT_FALSE(Form->CheckValidity()) << "a location is needed";

    Form->Close();
    FreeReleased();
    Form = Run<TfrmSuperbillByAppointmentOptions>(
        SuperbillItem, QStringLiteral("APPOINTMENTID=1\nAPPOINTMENTDESCRIPTION=Marco Rossi - 1\n"
                                      "STARTDATE=03/04/2024\nSTARTTIME=9:00 AM"));
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->pgeMain->currentWidget(), Form->tabSingle);
    // The text is put together from three entries of the item's data: the description, the date
    // and the time.
    EXPECT_EQ(Form->edtAppointment->text(), "Marco Rossi - 1; Appt: 03/04/2024 9:00 AM");
    EXPECT_TRUE(Form->rdoSpecificApptTypes->isChecked()) << "kept for the user";
    // The new window fills its grid again, so the kept types can be checked only once the rows are
    // there.
    ASSERT_TRUE(WaitFor([&] { return Form->grdApptTypes->rowCount() >= 3; }));
    Checked = Form->CheckedTypeIDs().split(u',');
    Checked.sort();
    EXPECT_EQ(Checked, QStringList({"3", "4"}));
    TSuperbillOptionSet Single;
    // For a single booking the flags are fixed and not taken from the boxes: existing patients and
    // canceled bookings are included, new patients are not. That is the reverse of the kinds the
    // group sent above.
    Form->FillOptions(Single, false);
    EXPECT_EQ(Single.AppointmentID, 1);
    EXPECT_TRUE(Single.IncludeExistingPatients);
    EXPECT_FALSE(Single.IncludeNewPatients);
    EXPECT_TRUE(Single.IncludeCancelledAppointments);
}
