// The appointment editor against the local server with the demo practice, opened from the book
// and driven with keys and clicks: the times and the duration, the type's default length, the
// checks, the patient's default resource, the other appointments, the save and its messages,
// the delete, and the booking guard between two desks.
#include "ChartsSuite.h"

#include "Appointment.Editor.h"
#include "uAppointmentTypeSelectDataFrame.h"
#include "uScheduler.h"
#include "uSchedulers.h"

#include "ZOLTEditorTestSupport.h"

#include "uAppointmentInclude.h"
#include "ZOLT.DB.Lib.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTLogin.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

#include "KVSvrSchedule_Intf.h"

#include "DA/DADataTable.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "UI/Planner.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Messages 10 as an open window hears them: the patient and the appointment.
class TAppointmentRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The base class handles the message first. Param2 is a pointer only for this message number,
    // so the number is tested before the cast, and a zero is passed over. The ID is copied into
    // text at once, and the pointer is not kept. For patient 1 and appointment 9050 the entry is
    // "1 9050".
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == AppointmentEditor::Modified && Param2)
            Heard << QStringLiteral("%1 %2")
                         .arg(int(Param1))
                         .arg(
                             reinterpret_cast<const TAppointmentModified *>(Param2)->AppointmentID);
    }
    QStringList Heard;
};

// A Monday the demo book leaves empty for Dr. Whitfield.
const TDateTime QuietMonday = EncodeDate(2031, 6, 2);

// Each test starts with no appointments from QuietMonday on and ends with its windows closed, so
// the tests can run in any order against the one demo practice started for the suite.
class AppointmentEditorWindow : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Appointments", "APPOINTMENTRESOURCE", "Patients", "Exam Rooms"});
        // The schedulers object is kept from test to test and is created only when there is none
        // yet.
        if (!Schedulers())
            CreateSchedulers();
        // Two conditions for two kinds of leftovers: keys from 9000 up are those the tests insert
        // themselves, on whatever date, and the date catches what the editor saved under keys
        // given elsewhere.
        Exec(QStringLiteral("DELETE FROM Appt WHERE AppointmentID >= 9000 OR AppointmentDate >= "
                            "%1")
                 .arg(QuietMonday.Value()));
        // Set anew for each test, since the expected end times count on 15 minutes: a start at
        // 16:50 ends at 17:05.
        Setting("AppointmentDuration")->SetAsInteger(15);
    }
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmAppointmentEditor *>(Form.data())) {
                // Reset before closing, so that an editor with typed changes closes like an
                // unchanged one.
                Editor->SetModified(false);
                Editor->Close();
            }
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (auto *Book = qobject_cast<TfrmScheduler *>(Window))
                Book->Close();
        // Closing leaves work in the event queue. It is run first, then the released forms are
        // freed, and only then does the base class take its part down.
        QApplication::processEvents();
        FreeReleased();
        TChartsSuite::TearDown();
    }

    // Finds the setting or adds it, along with the "Application" list if that is missing. A new
    // item starts as the integer 15 whatever its key, so callers set their own value right away.
    // The login keeps the settings beyond the test.
    static TZOLTDataListItem *Setting(const char *Key) {
        TZOLTLogin &Login = *ZOLTGlobals()->Login;
        TZOLTDataList *Application = Login.ConfigList().FindByConfigName("Application");
        if (!Application)
            Application = Login.AddConfig(QStringLiteral("Application"));
        TZOLTDataListItem *Item = Application->LookUp(QLatin1String(Key));
        return Item ? Item : Application->AddConfigItem(QLatin1String(Key), std::int32_t(15));
    }
    static TfrmAppointmentEditor *LastEditor() { return Last<TfrmAppointmentEditor>(); }
    // A new appointment with Dr. Whitfield at the time.
    static TfrmAppointmentEditor *AddAt(int Hour, int Minute) {
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // The caller has to check the returned pointer for null.
        EXPECT_TRUE(AppointmentEditor::AddAppointment(0, QuietMonday,
                                                      EncodeTime(Hour, Minute, 0, 0), 1, nullptr));
        QApplication::processEvents();
        return LastEditor();
    }
    // Reads the record behind the editor, not the control, so a check through it shows that a
    // typed value has really arrived in the data.
    static QString Text(TfrmAppointmentEditor *Editor, const char *Field) {
        return Editor->tblMain->FieldByName(QLatin1String(Field))->AsString();
    }
    // Prints on the 24-hour clock, nn being the minutes: a time typed as "04:50 PM" is compared as
    // "16:50".
    static QString Time(TfrmAppointmentEditor *Editor, const char *Field) {
        return FormatDateTime(QStringLiteral("hh:nn"),
                              Editor->tblMain->FieldByName(QLatin1String(Field))->AsDateTime());
    }
    // Typed into the edit, which then loses the focus to the next box.
    static void TypeTime(TZOLTDBTimeEdit *Edit, const QString &Text, QWidget *Next) {
        // Focus needs an active window. The old text is removed before typing, and the edit hands
        // over its value when it loses the focus, so Next must be another control that can take
        // it.
        ShowActive(*Edit->window());
        Edit->setFocus();
        QApplication::processEvents();
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Delete);
        QTest::keyClicks(Edit, Text);
        Next->setFocus();
        QApplication::processEvents();
    }
    // One line per appointment from QuietMonday on, as ID, patient and reason. COALESCE is needed
    // because joining a null reason would make the whole line null. The rows sort as text, and
    // deleted ones are included, as the status is not looked at.
    static QStringList Stored() {
        return Rows(QStringLiteral("SELECT AppointmentID || '|' || PatientID || '|' || "
                                   "COALESCE(ReasonForAppointment, '') FROM Appt WHERE "
                                   "AppointmentDate >= %1 ORDER BY 1")
                        .arg(QuietMonday.Value()));
    }
};

} // namespace

TEST_F(AppointmentEditorWindow, TheBookOpensItOnTheCellAndTheEndKeepsTheLength) {
    ASSERT_TRUE(OpenScheduler(QuietMonday, EncodeTime(16, 45, 0, 0), 1, nullptr));
    TfrmScheduler *Book = nullptr;
    // Schedulers that exist but are hidden do not count; the command must come from the window the
    // user sees.
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (auto *Found = qobject_cast<TfrmScheduler *>(Window); Found && Found->isVisible())
            Book = Found;
    ASSERT_NE(Book, nullptr);
    // The book's own command opens the editor on the chosen cell.
    Book->actAddAppointment->trigger();
    QApplication::processEvents();
    TfrmAppointmentEditor *Editor = LastEditor();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Add New Appointment"));
    EXPECT_EQ(Time(Editor, "STARTTIME"), QStringLiteral("16:45")) << "the chosen cell";
    EXPECT_EQ(Text(Editor, "APPOINTMENTSTATUS"), QStringLiteral("S"));
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("APPOINTMENTDATE"))->AsDateTime().Value(),
              QuietMonday.Value());

    TypeTime(Editor->edtStartTime, QStringLiteral("04:50 PM"), Editor->edtEndTime);
    EXPECT_EQ(Time(Editor, "STARTTIME"), QStringLiteral("16:50"));
    // The end follows the start: 16:45 with 15 minutes becomes 16:50 to 17:05, and the duration
    // stays.
    EXPECT_EQ(Time(Editor, "ENDTIME"), QStringLiteral("17:05"));
    EXPECT_EQ(Editor->spnDuration->value(), 15);
    Editor->spnDuration->setFocus();
    // Selecting first makes the typed digits replace the old 15. The new length takes effect once
    // the focus moves on: 16:50 plus 180 minutes is 19:50.
    Editor->spnDuration->selectAll();
    QTest::keyClicks(Editor->spnDuration, QStringLiteral("180"));
    Editor->edtEndTime->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Time(Editor, "ENDTIME"), QStringLiteral("19:50"));

    // Deleted is the removal's: never offered.
    QStringList Offered;
    for (int I = 0; I < Editor->cbxStatus->count(); ++I)
        Offered << Editor->cbxStatus->ShowText(I);
    EXPECT_EQ(Offered, QStringList({"Scheduled", "Arrived", "With Nurse", "In Room", "Being Seen",
                                    "Ready to Checkout", "Complete", "Rescheduled",
                                    "Canceled by Office", "Canceled by Patient", "No Show"}));
    const QString Folder = QDir::currentPath() + QStringLiteral("/appointment-editor");
    QDir().mkpath(Folder);
    // The picture is for looking at; no check depends on it.
    Editor->grab().save(Folder + QStringLiteral("/new.png"));
}

TEST_F(AppointmentEditorWindow, EachCheckRefusesAtItsControlAndStoresNothing) {
    Setting("ScheduleReqBirthDateNewPat")->SetAsBoolean(true);
    Setting("ScheduleReqSSNNewPat")->SetAsBoolean(true);
    // The settings outlive the test, so they must be reset even when an ASSERT leaves it early;
    // otherwise later tests that add a new patient would be refused.
    const auto Cleanup = qScopeGuard([] {
        Setting("ScheduleReqBirthDateNewPat")->SetAsBoolean(false);
        Setting("ScheduleReqSSNNewPat")->SetAsBoolean(false);
    });
    TfrmAppointmentEditor *Editor = AddAt(9, 0);
    ASSERT_NE(Editor, nullptr);
    // The checks run one after another, and each save shows only the first that fails. The test
    // mends one cause at a time and so walks from the patient to the name, the birth date, the
    // social security number and the times.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("You have not selected a patient for this appointment.  You must "
                             "select a patient in order to save this appointment."));
    QTest::mouseClick(Editor->rbnNew, Qt::LeftButton);
    // Each refusal belongs to the save around its step, not to the typing: the first is expected
    // while both names are empty, the second once both have been typed.
    const struct {
        QLineEdit *Edit;
        const char *Typed;
        const char *Refusal;
    } Steps[] = {
        {Editor->edtLastName, "Łukasiewicz",
         "You have not entered the new patient's name.  Please enter it."},
        {Editor->edtFirstName, "Zoë",
         "You have not entered the new patient's birth date, and the system is set to require "
         "it.  Please enter a value."},
    };
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor), QString::fromUtf8(Steps[0].Refusal));
    for (const auto &Step : Steps) {
        FocusAndType(Step.Edit, QString::fromUtf8(Step.Typed));
    }
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor), QString::fromUtf8(Steps[1].Refusal));
    // A field can be written only while the table is in edit mode.
    ZOLTDBLib::EditMode(Editor->tblMain);
    Editor->tblMain->FieldByName(QStringLiteral("NEWPATIENTBIRTHDATE"))
        ->SetAsDateTime(EncodeDate(1990, 5, 1));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_TRUE(Balloon(Editor).startsWith(
        QStringLiteral("You have not entered the new patient's social security number")));
    // Switching the requirement off, instead of typing a number, clears the way to the checks of
    // the times.
    Setting("ScheduleReqSSNNewPat")->SetAsBoolean(false);

    // Start and end are both 09:00, a length of zero. The end of 08:30 further down lies before
    // the start and gets a message of its own.
    TypeTime(Editor->edtEndTime, QStringLiteral("09:00 AM"), Editor->edtStartTime);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("Appointment duration must be greater than zero.  Please increase "
                             "the duration of this appointment."));
    TypeTime(Editor->edtEndTime, QStringLiteral("08:30 AM"), Editor->edtStartTime);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("The appointment start time is later than the end time.  Please "
                             "select a start time earlier than the end time."));
    // After all the refused saves the table has no row on that day or later.
    EXPECT_EQ(Stored(), QStringList());
}

TEST_F(AppointmentEditorWindow, APatientsProviderGivesTheDefaultResourceAndTheSaveIsTold) {
    // Sets the provider that the default resource is derived from, so the test does not depend on
    // what the demo data holds.
    Exec(QStringLiteral("UPDATE Patients SET DoctorID = 1 WHERE PatientID = 1"));
    // Resource 0 means that none was chosen, the only case in which the patient's default steps
    // in. AddAt always passes resource 1 and can't be used here.
    ASSERT_TRUE(
        AppointmentEditor::AddAppointment(0, QuietMonday, EncodeTime(10, 0, 0, 0), 0, nullptr));
    QApplication::processEvents();
    TfrmAppointmentEditor *Editor = LastEditor();
    ASSERT_NE(Editor, nullptr);
    Editor->SetPatientID(1);
    EXPECT_EQ(Text(Editor, "RESOURCEID"), QStringLiteral("1"));
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("Since no resource was selected, the default resource based on this "
                             "patient's default provider has been selected."));
    EXPECT_TRUE(Editor->bedPatient->Text().startsWith(QStringLiteral("1 - ")));

    // New patient and back: the same patient again.
    QTest::mouseClick(Editor->rbnNew, Qt::LeftButton);
    // Switching to a new patient sets the record's patient to 0, but the editor remembers the
    // earlier one and puts it back.
    EXPECT_EQ(Text(Editor, "PATIENTID"), QStringLiteral("0"));
    QTest::mouseClick(Editor->rbnExisting, Qt::LeftButton);
    EXPECT_EQ(Text(Editor, "PATIENTID"), QStringLiteral("1"));

    FocusAndType(Editor->cbxReason->lineEdit(), QStringLiteral("Contrôle"));
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>();
    // Has to exist before the save, as it hears only what is sent while it is open. Owner holds it
    // and frees it at the end of the test.
    auto *Recorder = TfrmZOLTForm::Create<TAppointmentRecorder>(Owner.get());
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // Exactly one row, asserted because the next lines read the first one.
    ASSERT_EQ(Stored().size(), 1);
    EXPECT_TRUE(Stored().front().endsWith(QStringLiteral("|1|Contrôle")));
    // The message must carry patient 1 and the very key under which the row was stored.
    EXPECT_EQ(Recorder->Heard,
              QStringList({QStringLiteral("1 ") + Stored().front().section(u'|', 0, 0)}));
}

TEST_F(AppointmentEditorWindow, TheOtherAppointmentsOfANewPatientAreCountedInTheTabCaption) {
    // Booked before under the new patient's name: two past no-shows, one past office cancel, one
    // past complete, three future; a deleted one never counts.
    const double Past = std::floor(Date().Value()) - 30;
    const double Future = std::floor(Date().Value()) + 30;
    // These keys lie in the range that SetUp clears, so a run broken off here leaves nothing
    // behind for the next test.
    int Key = 9100;
    // Counted by status and day: N twice gives No Show 2, O once gives Cancel 1, and S on three
    // future rows gives Future 3. The completed V and the deleted D add to none of them. The times
    // are fractions of a day: 0.375 is 09:00 and 0.395 just before 09:29.
    for (const auto &[Day, Status] :
         std::initializer_list<std::pair<double, const char *>>{{Past, "N"},
                                                                {Past, "N"},
                                                                {Past, "O"},
                                                                {Past, "V"},
                                                                {Future, "S"},
                                                                {Future, "S"},
                                                                {Future + 1, "S"},
                                                                {Future, "D"}})
        Exec(QStringLiteral("INSERT INTO Appt (AppointmentID, ResourceID, PatientID, "
                            "NewPatientFirstName, NewPatientLastName, AppointmentStatus, "
                            "AppointmentDate, StartTime, EndTime) VALUES (%1, 2, 0, 'Zoë', "
                            "'Nguyễn', '%2', %3, %3 + 0.375, %3 + 0.395)")
                 .arg(Key++)
                 .arg(QLatin1String(Status))
                 .arg(Day));
    TfrmAppointmentEditor *Editor = AddAt(11, 0);
    ASSERT_NE(Editor, nullptr);
    QTest::mouseClick(Editor->rbnNew, Qt::LeftButton);
    FocusAndType(Editor->edtLastName, QStringLiteral("Nguyễn"));
    // A negative index means that the tab is not in the control at all. It appears only once both
    // names are there to search by.
    EXPECT_LT(Editor->pgcMain->indexOf(Editor->tabOtherAppts), 0) << "a last name alone";
    FocusAndType(Editor->edtFirstName, QStringLiteral("Zoë"));
    const int Tab = Editor->pgcMain->indexOf(Editor->tabOtherAppts);
    ASSERT_GE(Tab, 0);
    EXPECT_EQ(Editor->pgcMain->tabText(Tab),
              QStringLiteral("Other Appointments (No Show: 2, Cancel: 1, Future: 3)"));
    Editor->pgcMain->setCurrentIndex(Tab);
    const QString Folder = QDir::currentPath() + QStringLiteral("/appointment-editor");
    QDir().mkpath(Folder);
    Editor->grab().save(Folder + QStringLiteral("/other-appointments.png"));
    Editor->pgcMain->setCurrentIndex(0);
    Editor->grab().save(Folder + QStringLiteral("/new-patient.png"));
    // The past rows lie around today's date and not on the quiet Monday, so they are taken out at
    // once rather than at the next SetUp.
    Exec(QStringLiteral("DELETE FROM Appt WHERE AppointmentID BETWEEN 9100 AND 9199"));
}

TEST_F(AppointmentEditorWindow, AnotherDesksBookingIsNamedOnceAtTheStartTimeThenBookedOnPurpose) {
    TfrmAppointmentEditor *Editor = AddAt(10, 0);
    ASSERT_NE(Editor, nullptr);
    Editor->SetPatientID(1);
    // Meanwhile the front desk books the same time for patient 7.
    const QString Other = AsUserWithRightsOf("Appointments", 15, [](LocalServerLogin::TSession &S) {
        TLegacySQLArray Batch;
        auto *Statement = new TLegacySQL;
        // The fractions are 10:00 and 10:30 of the same day. The editor's appointment runs from
        // 10:00 to 10:15 with the same resource, so the two overlap.
        Statement->SetSQL(QStringLiteral("INSERT INTO Appt (AppointmentID, ResourceID, PatientID, "
                                         "AppointmentStatus, AppointmentDate, StartTime, EndTime) "
                                         "VALUES (9050, 1, 7, 'S', %1, %1 + 0.41666667, "
                                         "%1 + 0.4375)")
                              .arg(QuietMonday.Value()));
        Batch.Add(Statement);
        CoLegacyDataSvc::Create(S.Message, S.Channel)->LegacyExecSQL(&Batch);
    });
    ASSERT_EQ(Other, QStringLiteral("no exception"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // The first save is refused with the resource and the other booking's time. Nothing is stored,
    // and the typed values stay in the editor.
    EXPECT_TRUE(Balloon(Editor).startsWith(QStringLiteral("Dr. Whitfield already has 10:00 AM - "
                                                          "10:30 AM with ")))
        << Balloon(Editor).toStdString();
    EXPECT_EQ(Stored().size(), 1) << "only the other desk's";
    EXPECT_EQ(Time(Editor, "STARTTIME"), QStringLiteral("10:00")) << "what was typed stays";
    // The same click with nothing changed. Having been told once, the user may book the time
    // twice, so the refusal must not come again.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Stored().size(), 2);
}

TEST_F(AppointmentEditorWindow, DeletingMarksItAndClosesItsEditor) {
    TfrmAppointmentEditor *Editor = AddAt(13, 0);
    ASSERT_NE(Editor, nullptr);
    Editor->SetPatientID(1);
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    ASSERT_EQ(Stored().size(), 1);
    const int ID = Stored().front().section(u'|', 0, 0).toInt();
    ASSERT_TRUE(AppointmentEditor::EditAppointment(ID, nullptr));
    QApplication::processEvents();
    // Becomes null by itself when the window is destroyed, so it can still be asked after the
    // forms are freed below.
    QPointer<TfrmAppointmentEditor> Open = LastEditor();
    ASSERT_TRUE(Open);
    EXPECT_EQ(Open->bedPatient->Text().section(QStringLiteral(" - "), 0, 0), QStringLiteral("1"));
    // A second open of it brings that editor forward.
    ASSERT_TRUE(AppointmentEditor::EditAppointment(ID, nullptr));
    int Editors = 0;
    // The editor that was saved and closed before may still be in the list while it waits to be
    // freed. It is left out, so the count is 1 only if the second open made no new window.
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Found = dynamic_cast<TfrmAppointmentEditor *>(Form.data()))
            Editors += !Found->Releasing();
    EXPECT_EQ(Editors, 1);
    TfrmAppointmentEditor::DoDelete(EditorClassOf<TfrmAppointmentEditor>(), QString::number(ID));
    QApplication::processEvents();
    FreeReleased();
    // Either outcome counts as closed: already destroyed, or released and waiting to be freed.
    EXPECT_TRUE(!Open || Open->Releasing());
    // The row is still there; deleting only sets its status to D.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT AppointmentStatus FROM Appt WHERE AppointmentID = %1").arg(ID)),
        QStringList({"D"}));
}
