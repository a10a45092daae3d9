// The appointment list through its options window against the local server with the demo
// practice: what a run lists (events on every day they recur, no canceled, parked or deleted
// bookings), one patient chosen in the patient manager, a custom field, the kept settings, the
// opening rule and the item's dates.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "ReportOptionsTestSupport.h"
#include "WaitFor.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"
#include "../../../Platform/Report/ReportTestSupport.h"

#include "uAppointmentListOptions.h"
#include "uScheduleNeighbourWindows.h"
#include "uScheduleReports.h"

#include "uAppointmentResourceSelectFrame.h"
#include "uPatientManager.h"
#include "uZOLTPrinterOptions.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "RTL/DateTime.h"
#include "UI/Inspector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives the appointment list's options window with clicks and keys and checks what it prints or
// previews. Run opens the window through the scheduling item with its dates as custom data,
// Previewed and Printed press the matching button and hand back text, and the tests search that
// text for bookings of the demo practice. The server is started once for the suite, so settings
// one test leaves behind can greet the next; tests that need a window without page break and
// custom field call Plain first. A window must be closed and freed before Run can give a new one.
constexpr char ListItem[] = "77E873D14945469DB73C97D156B4CE92";
// The demo's first two weeks of the book.
const QDate ListMonday(2024, 3, 4);
// A Friday, so the range from ListMonday holds ten weekdays, 4 to 8 and 11 to 15 March. The lunch
// count further down is built on that ten.
const QDate ListSecondFriday(2024, 3, 15);

// Fixture that owns the demo server for the whole suite and a fresh admin session for each test.
// The helpers are static because they work on the form handed to them and keep no state between
// calls.
class AppointmentListSuite : public TChartsSuite {
protected:
    // Runs once, before the first test, so the rows added here are there for the whole suite.
    // Amounts are stored with four decimals: 1000000 is 100.00 and 300000 is 30.00, from which the
    // list's $30.00 and $70.00 are expected.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        // Thomas owes 100.00 of which 30.00 stands in BalanceIns; Marco's referral source.
        ASSERT_TRUE(StartDemoPractice(
            {"INSERT INTO Balance (PatientID, BalanceType, Balance, BalanceIns, EmployerBalance) "
             "VALUES (5, 'P', 1000000, 300000, 0)",
             "INSERT INTO CustFldV (CustomFieldDefID, ParentID, CustomFieldValue) VALUES (3, 1, "
             "'Zeitung Köln')"}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Appointments", "APPOINTMENTRESOURCE", "Patients"});
        // The list's own right is entered after the session is set up and before a window is
        // opened.
        Login().Values[QStringLiteral("Appointment List")] = 0x11;
        ::ScheduleReports::RegisterWindows();
        // Neither saving an image nor QFile::copy creates a missing folder, so it has to exist
        // before the first picture or PDF is written. The path is relative to the working
        // directory, and mkpath also succeeds when the folder is already there.
        QDir().mkpath(QStringLiteral("schedule-reports"));
    }
    void TearDown() override {
        // A failed ASSERT leaves its test early with the window still open, and the next Run would
        // then get that old window. QPointer turns null once its form is deleted, so the check
        // comes before isVisible.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->isVisible())
                Form->Close();
        // Closed forms are freed here, while the base fixture is still set up.
        FreeReleased();
        TChartsSuite::TearDown();
    }
    // Gives the window found after the item was run, which is the one already open if there was
    // one. The result can be null, so callers assert on it before use.
    static TfrmAppointmentListOptions *Run(const QString &Data) {
        ScheduleNeighbourWindows().Open(QLatin1String(ListItem), Data);
        return Last<TfrmAppointmentListOptions>();
    }
    // Builds the item's custom data with ISO dates, for example "STARTDATE=2024-03-04" and
    // "ENDDATE=2024-03-15" on two lines.
    static QString Range(QDate From, QDate To) {
        return QStringLiteral("STARTDATE=%1\nENDDATE=%2")
            .arg(From.toString(Qt::ISODate), To.toString(Qt::ISODate));
    }
    // Clicks six pixels from the left edge at half height, where a check box or radio button has
    // its indicator. A plain mouseClick aims at the middle of the widget, which on a wide control
    // can lie past the label, where Qt ignores the click.
    static void ClickOn(QAbstractButton *Button) {
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(6, Button->height() / 2));
    }
    // The pages a click on Preview gives, and the boxes the run showed.
    static QString Previewed(TfrmAppointmentListOptions &Form, QStringList *Boxes = nullptr,
                             int *Pages = nullptr) {
        // Has to exist before the click, so that the preview goes into the capture.
        TReportCapture Capture;
        const QStringList Shown = AnsweredBoxes([&] {
            Click(Form.bbnPreview);
            // When the run ends in a message and not in a preview, the condition stays false and
            // the wait simply runs out.
            WaitFor([&] { return !Capture.Previews.isEmpty(); }, 3000);
        });
        // Handed over before the early return below, because a run without a preview is just the
        // one whose boxes the caller wants to see.
        if (Boxes)
            *Boxes = Shown;
        if (Capture.Previews.isEmpty())
            return {};
        // Reached only with a preview. After a run without one the caller's number keeps its old
        // value, which is why the page break test starts its counters at 0.
        if (Pages)
            *Pages = int(Capture.Previews.last().Pages.size());
        return Capture.Previews.last().PlainText();
    }
    // The lines pdftotext reads from what a click on Print writes.
    static QStringList Printed(TfrmAppointmentListOptions &Form) {
        TReportCapture Capture;
        // Armed before the click that brings the printer dialog up, so that the dialog gets its
        // answer as soon as it shows.
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
        Click(Form.bbnPrint);
        // Waits for exactly one file. An empty list stands for a print that never came, and the
        // caller asserts that it got lines.
        if (!WaitFor([&] { return Capture.Printer.Files().size() == 1; }, 5000))
            return {};
        // QFile::copy refuses to overwrite, so a PDF left by an earlier run has to go first or the
        // old one would stay.
        QFile::remove(QStringLiteral("schedule-reports/AppointmentList.pdf"));
        QFile::copy(Capture.Printer.Files().first(),
                    QStringLiteral("schedule-reports/AppointmentList.pdf"));
        // Reads the captured file itself, not the copy, and does so while Capture is still alive.
        return ReportPdfTexts(Capture.Printer.Files().first());
    }
    // Text of the balloon with the highest index, or an empty string when there is none. A second
    // refusal on the same form is read this way, so that the message of the first is not mistaken
    // for it.
    static QString LastBalloon(TfrmZOLTForm *Form) {
        const int Count = Form->bhmZOLT->Count();
        TZOLTBalloonHintWindow *Hint = Count > 0 ? Form->bhmZOLT->Balloons(Count - 1) : nullptr;
        return Hint ? Hint->PrimaryMessage() : QString();
    }
    // Without the kept page break and custom field of an earlier run.
    static void Plain(TfrmAppointmentListOptions &Form) {
        // A click toggles the box, so it is made only when the box is checked; on a clear box it
        // would switch the page break on.
        if (Form.chkPageBreak->isChecked())
            ClickOn(Form.chkPageBreak);
        ClickOn(Form.rdoNoCustomField);
        EXPECT_FALSE(Form.chkPageBreak->isChecked());
        EXPECT_TRUE(Form.rdoNoCustomField->isChecked());
    }
    // Counts lines and not occurrences: a line that holds Part twice still counts once. The
    // comparison is case-sensitive.
    static int Count(const QStringList &Lines, const QString &Part) {
        return int(std::count_if(Lines.begin(), Lines.end(),
                                 [&](const QString &L) { return L.contains(Part); }));
    }
};

} // namespace

// The item's dates, today for a missing or bad one; a second run only brings the open window
// forward; the two refusals.
TEST_F(AppointmentListSuite, TheItemOpensOnItsDatesAndOneWindowAtATime) {
    TfrmAppointmentListOptions *Form = Run(Range(ListMonday, ListSecondFriday));
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), "Appointment List Options");
    EXPECT_EQ(DateTimeToQDate(Form->fdpStartDate->SelectedDate()), ListMonday);
    EXPECT_EQ(DateTimeToQDate(Form->fdpEndDate->SelectedDate()), ListSecondFriday);
    EXPECT_TRUE(Form->rdoAllPatients->isChecked());
    EXPECT_FALSE(Form->edtPatient->isVisible());
    EXPECT_TRUE(Form->rdoNoCustomField->isChecked());
    EXPECT_FALSE(Form->cbxCustomField->isVisible());
    EXPECT_EQ(WindowTextFaults(*Form), QStringList());
    Form->grab().save(QStringLiteral("schedule-reports/TfrmAppointmentListOptions.png"));

    // The second run asks for 2030 but must give back the same window, and its dates stay as they
    // were.
    EXPECT_EQ(Run(Range(QDate(2030, 1, 1), QDate(2030, 1, 2))), Form);
    EXPECT_EQ(DateTimeToQDate(Form->fdpStartDate->SelectedDate()), ListMonday) << "kept";

    // One day past the end, 16 March against 15 March, is enough to be refused.
    Form->fdpStartDate->SetSelectedDate(QDateToDateTime(ListSecondFriday.addDays(1)));
    EXPECT_FALSE(Form->CheckValidity());
    EXPECT_TRUE(Balloon(Form).startsWith("The start date cannot be greater that the end date."))
        << Balloon(Form).toStdString();
    // Puts the range right again, so that the missing patient is what the next check refuses.
    Form->fdpStartDate->SetSelectedDate(QDateToDateTime(ListMonday));
    ClickOn(Form->rdoSpecificPatient);
    EXPECT_TRUE(Form->edtPatient->isVisible());
    EXPECT_FALSE(Form->CheckValidity());
    EXPECT_TRUE(LastBalloon(Form).startsWith("You have selected to specify a patient, but have not "
                                             "selected a patient."))
        << LastBalloon(Form).toStdString();
    // Without closing and freeing, the next Run would return this window with its March dates.
    Form->Close();
    FreeReleased();

    // One empty date and one with an impossible month and day, to show that both fall back to
    // today.
    Form = Run(QStringLiteral("STARTDATE=\nENDDATE=13/45/2024"));
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(DateTimeToQDate(Form->fdpStartDate->SelectedDate()), QDate::currentDate());
    EXPECT_EQ(DateTimeToQDate(Form->fdpEndDate->SelectedDate()), QDate::currentDate());
}

// Two weeks of every resource, printed: the weekday lunch (an event of all resources) under each
// active resource on each of its days; canceled, parked and deleted bookings left out; a new
// patient, a patient no longer on file, the balances.
TEST_F(AppointmentListSuite, TwoWeeksOfAllResourcesListEveryDayAnEventRecurs) {
    TfrmAppointmentListOptions *Form = Run(Range(ListMonday, ListSecondFriday));
    ASSERT_NE(Form, nullptr);
    Plain(*Form);
    const QStringList Lines = Printed(*Form);
    ASSERT_FALSE(Lines.isEmpty()) << "pdftotext is needed";
    // Counted in the database, so the expected number of lunches follows the demo data. With fewer
    // than three resources the check on "every resource" would prove little.
    const int Active =
        Rows(QStringLiteral("SELECT ResourceID FROM ApptRsrc WHERE ResourceInactive = 'F'")).size();
    ASSERT_GE(Active, 3);
    // Ten weekdays times the active resources: with three of them, 30 lines. An event listed once
    // per range or once per day would fall short.
    EXPECT_EQ(Count(Lines, "Lunch"), 10 * Active) << Lines.join('\n').toStdString();
    for (const char *Absent : {"Cough", "Annual exam", "Booked twice", "To be rebooked"})
        EXPECT_EQ(Count(Lines, QLatin1String(Absent)), 0) << Absent;
    for (const char *Shown :
         {"Appointment List", "Specific Date Range: 03/04/2024 - 03/15/2024", "All Resources",
          "All Patients", "Monday, March 4, 2024", "Friday, March 15, 2024", "Dr. Whitfield",
          "Dr. Okoye", "Exam Room 1"})
        EXPECT_GE(Count(Lines, QLatin1String(Shown)), 1) << Shown;
    // Gives the first line holding Part, or an empty string. A booking that is missing therefore
    // fails the contains checks made on its line.
    const auto LineOf = [&](const char *Part) {
        for (const QString &L : Lines)
            if (L.contains(QLatin1String(Part)))
                return L;
        return QString();
    };
    const QString NewPatient = LineOf("New patient visit");
    EXPECT_TRUE(NewPatient.contains("NEW")) << NewPatient.toStdString();
    EXPECT_TRUE(NewPatient.contains("Petrova, Nadia K")) << NewPatient.toStdString();
    EXPECT_TRUE(NewPatient.contains("04/12/1990")) << NewPatient.toStdString();
    // A booking whose patient is no longer on file still gets its line, with placeholders where
    // the patient's data would be.
    const QString Unknown = LineOf("Records moved");
    EXPECT_TRUE(Unknown.contains("N/A") && Unknown.contains("Unknown")) << Unknown.toStdString();
    const QString Thomas = LineOf("Knee pain");
    EXPECT_TRUE(Thomas.contains("Brennan, Thomas")) << Thomas.toStdString();
    // The insurance part is 30.00 and the rest is 100.00 less 30.00, from the balance row added in
    // SetUpTestSuite.
    EXPECT_TRUE(Thomas.contains("$30.00") && Thomas.contains("$70.00")) << Thomas.toStdString();
    EXPECT_TRUE(Thomas.contains("11/30/1955")) << Thomas.toStdString();
    EXPECT_TRUE(Thomas.contains("20.00%")) << "a percent co-pay: " << Thomas.toStdString();
    const QString Marco = LineOf("Blood pressure check");
    EXPECT_TRUE(Marco.contains("09:00 AM") && Marco.contains("09:30 AM")) << Marco.toStdString();
    // Means something only because the times were found just before; an empty line would pass it
    // too.
    EXPECT_FALSE(Marco.contains("Zeitung")) << "no custom field asked for";
}

// One patient, chosen in the patient manager with the space key: only that patient's bookings,
// no events; a custom field's value; the page break and the field kept for the next window; a
// range without bookings says so and prints nothing.
TEST_F(AppointmentListSuite, OnePatientFromTheManagerWithACustomField) {
    TfrmAppointmentListOptions *Form = Run(Range(ListMonday, ListSecondFriday));
    ASSERT_NE(Form, nullptr);
    ClickOn(Form->rdoSpecificPatient);
    // Set before the key press, because the manager opens from that press and is worked by this
    // timer while it is up. Patient 1 is searched by number and then selected.
    QTimer::singleShot(50, [] {
        TfrmPatientManager *Manager = Last<TfrmPatientManager>();
        if (!Manager)
            return;
        Manager->rowUniqueID->SetText(QStringLiteral("1"));
        Manager->itmSearch->trigger();
        Manager->itmSelect->trigger();
    });
    // A way out if the choice did not work: a manager still open after ten seconds is canceled, so
    // the test fails instead of hanging.
    QTimer::singleShot(10000, [] {
        if (TfrmPatientManager *Manager = Last<TfrmPatientManager>())
            Manager->SetModalResult(mrCancel);
    });
    Form->edtPatient->setFocus();
    QTest::keyClick(Form->edtPatient, Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return Form->PatientID() == 1; }));
    EXPECT_TRUE(Form->edtPatient->text().startsWith("1 - "))
        << Form->edtPatient->text().toStdString();

    ClickOn(Form->rdoCustomField);
    ASSERT_TRUE(Form->cbxCustomField->isVisible());
    Form->cbxCustomField->setFocus();
    // The typed beginning is enough to land on the full name.
    QTest::keyClicks(Form->cbxCustomField, QStringLiteral("Referral"));
    EXPECT_EQ(Form->cbxCustomField->currentText(), "Referral Source");
    // Switches the page break on only if the box was clear before. The last part of the test
    // expects to find it checked in a new window.
    ClickOn(Form->chkPageBreak);
    EXPECT_EQ(WindowTextFaults(*Form), QStringList());
    Form->grab().save(QStringLiteral("schedule-reports/TfrmAppointmentListOptions-patient.png"));

    const QString Text = Previewed(*Form);
    // Read as UTF-8 because of the ö in the field's value; as Latin-1 its two bytes would become
    // two characters and never match. "Lab review" is there to show that more than one booking of
    // the patient is listed.
    for (const char *Shown : {"Specific Patient: 1 - ", "Blood pressure check", "Lab review",
                              "Custom field data for field 'Referral Source'", "Zeitung Köln"})
        EXPECT_TRUE(Text.contains(QString::fromUtf8(Shown))) << Shown << "\n" << Text.toStdString();
    // The first two are events, the others bookings of other patients.
    for (const char *Absent : {"Lunch", "Conference", "Knee pain", "New patient visit"})
        EXPECT_FALSE(Text.contains(QLatin1String(Absent))) << Absent;

    Form->fdpStartDate->SetSelectedDate(QDateToDateTime(QDate(2030, 1, 1)));
    Form->fdpEndDate->SetSelectedDate(QDateToDateTime(QDate(2030, 1, 31)));
    QStringList Boxes;
    // No preview may come, so the helper waits its full time and returns an empty string, with the
    // one message in Boxes.
    EXPECT_EQ(Previewed(*Form, &Boxes), QString());
    EXPECT_EQ(Boxes,
              QStringList({"There are no appointments to print with the criteria you entered."}));
    EXPECT_TRUE(Form->isVisible());

    // The kept settings show only in a window built anew, so the old one has to be gone first.
    Form->Close();
    FreeReleased();
    Form = Run(Range(ListMonday, ListMonday));
    ASSERT_NE(Form, nullptr);
    EXPECT_TRUE(Form->chkPageBreak->isChecked());
    EXPECT_TRUE(Form->rdoCustomField->isChecked());
    EXPECT_EQ(Form->cbxCustomField->currentText(), "Referral Source");
    EXPECT_TRUE(Form->rdoAllPatients->isChecked()) << "the patient is not kept";
}

// With a page break each resource's group starts a page of its own.
TEST_F(AppointmentListSuite, APageBreakStartsEachResourceOnItsOwnPage) {
    TfrmAppointmentListOptions *Form = Run(Range(ListMonday, ListMonday));
    ASSERT_NE(Form, nullptr);
    Plain(*Form);
    // Starting at 0 makes a preview that never came fail the counts below.
    int Together = 0;
    int Apart = 0;
    const QString Text = Previewed(*Form, nullptr, &Together);
    EXPECT_TRUE(Text.contains("Monday, March 4, 2024")) << Text.toStdString();
    ClickOn(Form->chkPageBreak);
    // Only the number of pages matters here; the text was checked in the run before.
    Previewed(*Form, nullptr, &Apart);
    EXPECT_EQ(Together, 1);
    const int Active =
        Rows(QStringLiteral("SELECT ResourceID FROM ApptRsrc WHERE ResourceInactive = 'F'")).size();
    // With three active resources that is three pages, where the same day fitted on one page
    // before.
    EXPECT_EQ(Apart, Active) << "the lunch puts every active resource on the Monday";
}

// One resource: its own bookings and events, and the events of every resource under it.
TEST_F(AppointmentListSuite, OneResourceListsItsOwnAndTheSharedEvents) {
    TfrmAppointmentListOptions *Form = Run(Range(ListMonday, ListMonday));
    ASSERT_NE(Form, nullptr);
    Plain(*Form);
    ClickOn(Form->fraResource->rdoSpecificResource);
    ASSERT_TRUE(Form->fraResource->rdoSpecificResource->isChecked());
    QComboBox *Resources = Form->fraResource->cbxAppointmentResourceID;
    // Waits until the resource is in the list; its index is looked up only after that.
    ASSERT_TRUE(WaitFor([&] { return Resources->findText("Dr. Okoye") >= 0; }));
    Resources->setFocus();
    const int Wanted = Resources->findText("Dr. Okoye");
    // Moves one entry per key press towards the wanted one, so from index 0 to 2 it takes two
    // Downs. The number of entries caps the presses, so a list that does not react ends the loop
    // and fails the check below.
    for (int Step = 0; Step < Resources->count() && Resources->currentIndex() != Wanted; ++Step)
        QTest::keyClick(Resources, Resources->currentIndex() < Wanted ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(Resources->currentText(), "Dr. Okoye");
    const QString Text = Previewed(*Form);
    for (const char *Shown :
         {"Specific Resource: Dr. Okoye", "Dr. Okoye away", "Lunch", "Inventory", "Knee pain"})
        EXPECT_TRUE(Text.contains(QLatin1String(Shown))) << Shown << "\n" << Text.toStdString();
    for (const char *Absent : {"Dr. Whitfield", "Conference", "Blood pressure check"})
        EXPECT_FALSE(Text.contains(QLatin1String(Absent))) << Absent;
    // Counts occurrences in the text: one day and one resource give one lunch, although the event
    // belongs to every resource.
    EXPECT_EQ(Text.count("Lunch"), 1);
}
