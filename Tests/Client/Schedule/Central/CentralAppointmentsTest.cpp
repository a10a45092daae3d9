// The patient's appointments and recalls against the local server with the demo practice: the
// recall editor's target-date rule, the Central tab's lists, commands, lines and reloads, the
// appointment manager's search, and the cancellation editor, driven with keys and clicks.
#include "ChartsSuite.h"

#include "Appointment.Editor.h"
#include "Appointment.Manager.h"
#include "uAppointmentListOptions.h"
#include "uAppointmentRemovalEditor.h"
#include "uCentralTabAppointments.h"
#include "uRecallEditor.h"
#include "uScheduleNeighbourWindows.h"
#include "uScheduler.h"
#include "uSchedulers.h"

#include "QStringPrinting.h"
#include "ZOLTEditorTestSupport.h"

#include "uAppointmentInclude.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTForm.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInClientHelper.h"

#include "KelDBDatePicker.h"
#include "KelDatePicker.h"
#include "KelEditButton.h"
#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/ImgList.h"
#include "UI/Inspector.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "KeyTyping.h"
#include "ReportCapture.h"
#include "WaitFor.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// These two IDs are the demo practice's own keys. The recall editor shows 7 as "7 - Chen, Linda
// Mei" and the list options show 5 as "5 - Brennan, Thomas", so a change to the demo data breaks
// the literal texts in the tests as well.
constexpr int Thomas = 5;
constexpr int Linda = 7;

// Makes the picture folder below the current working directory on each call. mkpath also succeeds
// when the folder exists, so no test depends on another having made it first.
QString Shots() {
    const QString Folder = QDir::currentPath() + QStringLiteral("/central-appointments");
    QDir().mkpath(Folder);
    return Folder;
}

// Drops the time of day, so two values on the same day compare equal, and a failed check prints a
// readable date such as 2024-03-04.
QString DateText(TDateTime Value) {
    return DateTimeToQDate(Value).toString(Qt::ISODate);
}

// Fixture for the tests that need the server. The demo practice is started once for the whole
// suite, so rows a test changes stay visible to the tests after it, while the session and the open
// editors are dealt with around each test.
class CentralAppointments : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Appointments", "APPOINTMENTRESOURCE", "Patients", "Recalls"});
        // The scheduler collection is global and can outlive a single test, so it is created only
        // when there is none yet.
        if (!Schedulers())
            CreateSchedulers();
    }
    void TearDown() override {
        // Closes the editors a test left open, whether it ended early on an ASSERT or never saved.
        // The list holds QPointers, so a form that has gone reads as null, and dynamic_cast turns
        // null into null and skips it.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(Form.data())) {
                // Must come before Close, so that the editor closes with no pending changes
                // instead of treating the test's input as unsaved work.
                Editor->SetModified(false);
                Editor->Close();
            }
        // Closing can leave work in the event queue, so the queue runs first, then the released
        // forms are freed, and only then does the base class tear down what they were using.
        QApplication::processEvents();
        FreeReleased();
        TChartsSuite::TearDown();
    }
    // The tab in a host of its own, showing the patient.
    struct TTab {
        // Host, Hold and Wrapper have initializers or default construction, so all three exist
        // before this body runs. The name is the same for every ID: only PatientID tells one
        // patient from another here.
        explicit TTab(int Patient) {
            Host.resize(900, 620);
            Wrapper->Prepare(&Host);
            PatientPassRec Rec;
            Rec.PatientID = Patient;
            Rec.PatientName = QStringLiteral("Brennan, Thomas");
            Wrapper->SetPatient(Rec);
            Host.show();
            QApplication::processEvents();
        }
        // The body runs before the members are destroyed, so the panel is freed while Host still
        // exists. The column layout test relies on this: leaving the scope is what ends the first
        // tab before a second one reads the layout back.
        ~TTab() {
            Wrapper->FreePanel();
            QApplication::processEvents();
        }
        TfrmCentralTabAppointments &Form() const { return *Wrapper->Form(); }
        QWidget Host;
        // Hold keeps the wrapper alive through its interface; Wrapper below is a plain pointer to
        // the same object. Members are initialized in declaration order, so Hold has to stay above
        // Wrapper, whose initializer reads it.
        TInterfacePtr<IZOLTPlugInItemIntf> Hold{NewInterfaced<TCentralAppointmentsWrapper>()};
        TCentralAppointmentsWrapper *Wrapper =
            static_cast<TCentralAppointmentsWrapper *>(Hold.get());
    };
    // Opens the recall editor and returns the form found by Last. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value, so callers test the pointer themselves.
    // The 2020 date passed in does not decide the due date: the new recall is expected a month
    // from today.
    static TfrmRecallEditor *NewRecallFor(int Patient) {
        EXPECT_TRUE(RecallEditor::AddRecall(Patient, EncodeDate(2020, 1, 1), 0, nullptr));
        QApplication::processEvents();
        return Last<TfrmRecallEditor>();
    }
    // Reaches the field on the editor's current record. Tests write through it to stand in for
    // bound controls, and the editor's recalculation has already happened when SetAsDateTime or
    // SetAsString returns.
    static TField *RecallField(TfrmRecallEditor *Editor, const char *Name) {
        return Editor->tblMain->FieldByName(QLatin1String(Name));
    }
};

} // namespace

// Pins the date arithmetic without a form or a server. Six months from 31 August 2025 would be 31
// February, so the result is cut to the 28th; from 2023 it lands in leap year 2024 and gives the
// 29th. Two weeks are 14 days, 1 to 15 March. The unknown type "X" counts as days, so 10 gives 11
// March.
TEST(RecallTargetDate, MonthsAreCalendarMonthsEndingAtTheMonthsEndWeeksAndDaysAreCounted) {
    const struct {
        TDateTime Create;
        const char *Type;
        int Units;
        QDate Due;
    } cases[] = {
        {EncodeDate(2025, 8, 31), "M", 6, QDate(2026, 2, 28)},
        {EncodeDate(2023, 8, 31), "M", 6, QDate(2024, 2, 29)},
        {EncodeDate(2025, 1, 31), "M", 1, QDate(2025, 2, 28)},
        {EncodeDate(2025, 3, 1), "W", 2, QDate(2025, 3, 15)},
        {EncodeDate(2025, 3, 1), "D", 10, QDate(2025, 3, 11)},
        {EncodeDate(2025, 3, 1), "X", 10, QDate(2025, 3, 11)},
    };
    // The type and count are streamed into the message because one loop covers all the rows; a
    // failure then names its case, for instance M6.
    for (const auto &c : cases)
        EXPECT_EQ(
            DateTimeToQDate(RecallEditor::TargetDate(c.Create, QLatin1String(c.Type), c.Units)),
            c.Due)
            << c.Type << c.Units;
    // The caption falls back in the same way as the date: an unknown letter such as "Q" reads
    // "Days", matching how TargetDate counts "X".
    EXPECT_EQ(RecallEditor::UnitsCaption(QStringLiteral("W")), "Weeks");
    EXPECT_EQ(RecallEditor::UnitsCaption(QStringLiteral("Q")), "Days");
}

TEST_F(CentralAppointments, ANewRecallIsDueInAMonthAndFollowsTheUnitsAndATypedDate) {
    TfrmRecallEditor *Editor = NewRecallFor(Linda);
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    const QDate Today = DateTimeToQDate(Date());
    EXPECT_EQ(DateTimeToQDate(RecallField(Editor, "RECALLTARGETDATE")->AsDateTime()),
              Today.addMonths(1));
    EXPECT_EQ(RecallField(Editor, "RECALLSTATUS")->AsString(), "N");
    EXPECT_EQ(Editor->lblUnits->text(), "Months");
    EXPECT_EQ(Editor->bedPatient->Text(), "7 - Chen, Linda Mei");
    Editor->grab().save(Shots() + QStringLiteral("/recall-editor.png"));

    // 31 August and six months, the units typed into the spin box.
    RecallField(Editor, "RECALLCREATEDATE")->SetAsDateTime(EncodeDate(2025, 8, 31));
    Editor->spnUnits->setFocus();
    // Selecting the old value makes the typed 6 replace it. Without this the digit would be added
    // to the number already in the box.
    Editor->spnUnits->selectAll();
    QTest::keyClicks(Editor->spnUnits, QStringLiteral("6"));
    QApplication::processEvents();
    EXPECT_EQ(DateTimeToQDate(RecallField(Editor, "RECALLTARGETDATE")->AsDateTime()),
              QDate(2026, 2, 28));
    // A date typed: 45 days from the create date.
    RecallField(Editor, "RECALLTARGETDATE")->SetAsDateTime(EncodeDate(2025, 10, 15));
    // Typing a target date works backwards: the unit becomes days and the count is the distance
    // from the create date. From 31 August, 30 days reach 30 September and 15 more reach 15
    // October, so 45.
    EXPECT_EQ(RecallField(Editor, "RECALLUNITTYPE")->AsString(), "D");
    EXPECT_EQ(RecallField(Editor, "RECALLUNITS")->AsInteger(), 45);
    EXPECT_EQ(Editor->lblUnits->text(), "Days");
    EXPECT_EQ(Editor->spnUnits->value(), 45);
    // Setting the unit and the count must not trigger a calculation that moves the date just
    // typed, so the target is checked once more after them.
    EXPECT_EQ(DateTimeToQDate(RecallField(Editor, "RECALLTARGETDATE")->AsDateTime()),
              QDate(2025, 10, 15));
    // Days to months keeps the count.
    RecallField(Editor, "RECALLUNITTYPE")->SetAsString(QStringLiteral("M"));
    // Changing the unit keeps the number and moves the date. 45 months are 3 years and 9 months,
    // so 31 August 2025 becomes 31 May 2029; May has 31 days and nothing is cut off.
    EXPECT_EQ(RecallField(Editor, "RECALLUNITS")->AsInteger(), 45);
    EXPECT_EQ(DateTimeToQDate(RecallField(Editor, "RECALLTARGETDATE")->AsDateTime()),
              QDate(2029, 5, 31));
    EXPECT_EQ(Editor->lblUnits->text(), "Months");

    // Read before the click on Save, while the editor and its record are certain to be there; the
    // query and the delete below both need the ID.
    const int ID = RecallField(Editor, "RECALLID")->AsInteger();
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    QApplication::processEvents();
    // The columns are joined into one text, so a single comparison covers the patient, unit, count
    // and status that reached the table.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTID || ' ' || RECALLUNITTYPE || ' ' || "
                                  "RECALLUNITS || ' ' || RECALLSTATUS FROM Recalls WHERE "
                                  "RECALLID = %1")
                       .arg(ID)),
              QStringList{"7 M 45 N"});
    // The database is shared by the whole suite, so the saved recall is removed again to keep
    // Linda's list as the demo practice had it.
    Exec(QStringLiteral("DELETE FROM Recalls WHERE RECALLID = %1").arg(ID));
}

TEST_F(CentralAppointments, TheTabListsTodayOnAndEverythingWhenTheFilterIsOff) {
    TTab Tab(Thomas);
    TfrmCentralTabAppointments &F = Tab.Form();
    // Today on: next week's cancelled blood work, the follow-up after it, the 2051 check-up.
    EXPECT_EQ(Column(F.tblAppointments, "APPOINTMENTID"), (QStringList{"303", "302", "304"}));
    // The unit column is a composed text, count and unit name together, not the stored letter: a
    // recall of 3 in weeks reads "3 Weeks".
    EXPECT_EQ(Column(F.tblRecalls, "RECALLUNITTYPENAME"), QStringList{"3 Weeks"});
    EXPECT_EQ(Column(F.tblRecalls, "RECALLSTATUSNAME"), QStringList{"Needs Appointment"});
    F.tblAppointments->Locate(QStringLiteral("APPOINTMENTID"), Variant(303));
    // Only the start and the end of the message are compared. What stands between "on " and the
    // removal reason is left open, so the check does not depend on when the demo data was made.
    EXPECT_TRUE(F.tblAppointments->FieldByName(QStringLiteral("REMOVEMESSAGE"))
                    ->AsString()
                    .startsWith(QStringLiteral("Removed by: Front Desk on ")));
    EXPECT_TRUE(F.tblAppointments->FieldByName(QStringLiteral("REMOVEMESSAGE"))
                    ->AsString()
                    .endsWith(QStringLiteral(" - Removal Message: Out of town that week")));
    EXPECT_EQ(F.tblAppointments->FieldByName(QStringLiteral("DURATION"))->AsInteger(), 60);
    // Looks up the picture the status column draws for the stored value. The result can be null
    // when no item matches, hence the ASSERT before it is dereferenced.
    const TDBGridImageItem *Status = F.colStatus->ImageItemFor(
        F.tblAppointments->FieldByName(QStringLiteral("APPOINTMENTSTATUS"))->AsVariant());
    ASSERT_TRUE(Status);
    EXPECT_EQ(Status->Description, "Canceled by Patient");
    EXPECT_EQ(Status->ImageIndex, 13);
    Tab.Host.grab().save(Shots() + QStringLiteral("/tab-future.png"));

    // Unchecked with a click on the bar's item: 1979 and 2051 alike.
    QTest::mouseClick(F.barAppointments->widgetForAction(F.itmViewFutureAppts), Qt::LeftButton);
    // The two lists have separate filters, so each bar needs its own click; one alone would leave
    // the other list at today on.
    QTest::mouseClick(F.barRecalls->widgetForAction(F.itmViewFutureRecalls), Qt::LeftButton);
    QApplication::processEvents();
    // Past rows come in ahead of the three seen before, and those keep their order. The list does
    // not run by ID: 303 stands before 302, and 8 and 10 follow 301.
    EXPECT_EQ(Column(F.tblAppointments, "APPOINTMENTID"),
              (QStringList{"301", "8", "10", "303", "302", "304"}));
    EXPECT_EQ(Column(F.tblRecalls, "RECALLUNITTYPENAME"), (QStringList{"6 Months", "3 Weeks"}));
    // Two rows of one type share one swatch.
    EXPECT_EQ(F.imlTypes->Count(), 3);
    Tab.Host.grab().save(Shots() + QStringLiteral("/tab-all.png"));
}

TEST_F(CentralAppointments, APatientWithoutRowsShowsTheTextsAndOnlyAddIsOffered) {
    TTab Tab(12);
    TfrmCentralTabAppointments &F = Tab.Form();
    EXPECT_TRUE(F.lblNoAppointments->isVisible());
    EXPECT_EQ(F.lblNoAppointments->text(), "There are no appointments for this patient.");
    EXPECT_TRUE(F.lblNoRecalls->isVisible());
    // These commands act on a current row, and both lists are empty, so each has to be disabled.
    // Adding needs only the patient and stays enabled. The object name in the message tells which
    // item failed.
    for (QAction *Item : {F.itmEditAppointment, F.itmDeleteAppointment, F.itmPrint, F.itmScheduler,
                          F.itmEditRecall, F.itmDeleteRecall, F.itmSchedule})
        EXPECT_FALSE(Item->isEnabled()) << Item->objectName().toStdString();
    EXPECT_TRUE(F.itmAddAppointment->isEnabled());
    EXPECT_TRUE(F.itmAddRecall->isEnabled());

    // A new recall from the tab: due in a month, "Needs Appointment".
    F.itmAddRecall->trigger();
    QApplication::processEvents();
    // The test never saves this editor; TearDown clears its modified flag and closes it, so the
    // patient still has no recalls afterwards.
    TfrmRecallEditor *Editor = Last<TfrmRecallEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(DateTimeToQDate(RecallField(Editor, "RECALLTARGETDATE")->AsDateTime()),
              DateTimeToQDate(Date()).addMonths(1));
    EXPECT_EQ(Editor->cbxStatus->ShowText(Editor->cbxStatus->currentIndex()), "Needs Appointment");
}

TEST_F(CentralAppointments, OnlyThePatientsMessagesAndRecallChangesReadTheListsAgain) {
    TTab Tab(Thomas);
    TfrmCentralTabAppointments &F = Tab.Form();
    // The counters are taken as a baseline after the tab has loaded, so the checks below measure
    // only the reads each message causes, however many the opening needed.
    const int Appointments = F.AppointmentReads(), Recalls = F.RecallReads();
    TAppointmentModified Other;
    Other.AppointmentID = 1;
    Other.PatientID = 1;
    // The record travels as an integer holding its address, so it has to live until the call
    // returns. The counter is compared right after without running events, which means the tab
    // must react within the call.
    AppMessage(nullptr, QString(), AppointmentEditor::Modified, 1,
               reinterpret_cast<TZOLTMessageParam>(&Other));
    EXPECT_EQ(F.AppointmentReads(), Appointments);
    TAppointmentModified His = Other;
    // Only the patient changes; the appointment ID stays 1. Neither 1 nor the 8 passed below is in
    // the list with the filter on (303, 302, 304), so it is the patient ID in the record that
    // causes the read.
    His.PatientID = Thomas;
    AppMessage(nullptr, QString(), AppointmentEditor::Removed, 8,
               reinterpret_cast<TZOLTMessageParam>(&His));
    EXPECT_EQ(F.AppointmentReads(), Appointments + 1);
    // A delete names the appointment alone: one listed here reads again, another does not.
    AppMessage(nullptr, QString(), AppointmentEditor::Removed, 1, 0);
    EXPECT_EQ(F.AppointmentReads(), Appointments + 1);
    AppMessage(nullptr, QString(), AppointmentEditor::Removed, 302, 0);
    EXPECT_EQ(F.AppointmentReads(), Appointments + 2);

    using C = TZOLTDataChangeMessageChangeType;
    // The first recall case: recall 77 is not listed and its related patient is Linda, so the tab
    // must leave its list alone.
    TZOLTMessageIntegerID Elsewhere(QStringLiteral("Recalls"), C::ctEdited, 77);
    TZOLTDataChangeRelatedDataID *Pair = Elsewhere.RelatedDataIDList().Add();
    Pair->DataID = QStringLiteral("PATIENT");
    Pair->ID = QString::number(Linda);
    Pair->IsInteger = true;
    // Handed straight to the form instead of being broadcast, so no other listener takes part and
    // the effect can be counted at once.
    F.HandMessageEx(nullptr, &Elsewhere);
    EXPECT_EQ(F.RecallReads(), Recalls);
    // Carries no related patient at all. It is recognised because recall 2 is among the rows the
    // tab already shows.
    TZOLTMessageIntegerID Listed(QStringLiteral("Recalls"), C::ctEdited, 2);
    F.HandMessageEx(nullptr, &Listed);
    EXPECT_EQ(F.RecallReads(), Recalls + 1);
    // The reverse case: recall 90 cannot be in the list yet, so the related PATIENT entry is the
    // only thing that ties it to this tab. Without that entry an added recall could not be told
    // from another patient's.
    TZOLTMessageIntegerID New(QStringLiteral("Recalls"), C::ctAdded, 90);
    TZOLTDataChangeRelatedDataID *HisPair = New.RelatedDataIDList().Add();
    HisPair->DataID = QStringLiteral("PATIENT");
    HisPair->ID = QString::number(Thomas);
    HisPair->IsInteger = true;
    F.HandMessageEx(nullptr, &New);
    EXPECT_EQ(F.RecallReads(), Recalls + 2);
}

TEST_F(CentralAppointments, EachUserGetsBackHisOwnColumnLayout) {
    {
        TTab Tab(Thomas);
        // 233 differs from the 120 another user gets below, so finding it again proves that the
        // width was stored and not merely the default.
        Tab.Form().grdAppointment->ColumnByFieldName(QStringLiteral("RESOURCENAME"))->SetWidth(233);
        Tab.Form()
            .grdRecalls->ColumnByFieldName(QStringLiteral("RECALLSTATUSNAME"))
            ->SetVisible(false);
    }
    {
        TTab Tab(Thomas);
        EXPECT_EQ(
            Tab.Form().grdAppointment->ColumnByFieldName(QStringLiteral("RESOURCENAME"))->Width(),
            233);
        EXPECT_FALSE(Tab.Form()
                         .grdRecalls->ColumnByFieldName(QStringLiteral("RECALLSTATUSNAME"))
                         ->Visible());
    }
    // The layout is looked up by the user logged in when the tab opens, so the ID changes between
    // two tabs and not while one is showing.
    Login().UserID = 10;
    {
        TTab Tab(Thomas);
        EXPECT_EQ(
            Tab.Form().grdAppointment->ColumnByFieldName(QStringLiteral("RESOURCENAME"))->Width(),
            120);
    }
    // The login is shared state, so the administrator's ID is put back for later code. The checks
    // above are EXPECTs, which carry on after a failure, so this line is still reached.
    Login().UserID = 1;
}

TEST_F(CentralAppointments, CancellingByThePatientWithNoReasonStoresWhoAndWhenAndShowsTheLine) {
    // Puts appointment 302 back to "S" with the removal columns empty, so the test starts from the
    // same row whatever happened to it before, and the values found later can only come from this
    // save.
    Exec(QStringLiteral("UPDATE Appt SET AppointmentStatus = 'S', RemoveUserID = NULL, "
                        "RemoveReason = NULL, RemoveDate = NULL, RemoveTime = NULL WHERE "
                        "AppointmentID = 302"));
    TTab Tab(Thomas);
    const int Reads = Tab.Form().AppointmentReads();
    // The arguments are NAME=value lines separated by line breaks. STATUS=C is what selects the
    // "canceled by patient" wording checked below.
    ScheduleNeighbourWindows().Open(
        QLatin1String(ScheduleWindows::AppointmentRemovalEditor),
        QStringLiteral("APPOINTMENTID=302\nSTATUS=C\nDESCRIPTION=Knee follow-up with Dr. Okoye"));
    QApplication::processEvents();
    auto *Editor = Last<TfrmAppointmentRemovalEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->lblBeingCanceled->text(), "Appointment being canceled by patient");
    ShowActive(*Editor);
    EXPECT_TRUE(Editor->bbnSaveAndClose->isVisible());
    EXPECT_TRUE(Editor->bbnCancel->isVisible());
    Editor->grab().save(Shots() + QStringLiteral("/cancellation-editor.png"));
    // Cancel first: nothing changes.
    ShowActive(*Editor);
    QTest::mouseClick(Editor->bbnCancel, Qt::LeftButton);
    QApplication::processEvents();
    // Frees the cancelled editor before a second one opens, so that Last cannot hand back the old
    // form.
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT AppointmentStatus FROM Appt WHERE AppointmentID = 302")),
              QStringList{"S"});

    ScheduleNeighbourWindows().Open(QLatin1String(ScheduleWindows::AppointmentRemovalEditor),
                                    QStringLiteral("APPOINTMENTID=302\nSTATUS=C\nDESCRIPTION=x"));
    QApplication::processEvents();
    Editor = Last<TfrmAppointmentRemovalEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    QApplication::processEvents();
    // In SQL, joining NULL to a text gives NULL, which would wipe out the whole row text. The time
    // is therefore turned into a 1 when present, and a missing reason into an empty text. "C 1
    // <today> 1|" means status C, user 1, today's day number, a time stored and no reason.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AppointmentStatus || ' ' || RemoveUserID || ' ' || "
                                  "CAST(RemoveDate AS INTEGER) || ' ' || (RemoveTime IS NOT NULL) "
                                  "|| '|' || COALESCE(RemoveReason, '') FROM Appt WHERE "
                                  "AppointmentID = 302")),
              QStringList{QStringLiteral("C 1 %1 1|").arg(Today())});
    // Message 10 of Thomas's appointment read the tab again, with the red line.
    EXPECT_EQ(Tab.Form().AppointmentReads(), Reads + 1);
    // The reload may leave a different row current, so 302 is located again before its message is
    // read.
    Tab.Form().tblAppointments->Locate(QStringLiteral("APPOINTMENTID"), Variant(302));
    EXPECT_TRUE(Tab.Form()
                    .tblAppointments->FieldByName(QStringLiteral("REMOVEMESSAGE"))
                    ->AsString()
                    .startsWith(QStringLiteral("Removed by: System Administrator on ")));
}

TEST_F(CentralAppointments, TheManagerSendsAFreshSearchEachRunAsTheCriteriaSay) {
    auto *Manager = TfrmZOLTForm::CreateMDI<TfrmAppointmentManager>(&Application());
    ASSERT_TRUE(Manager->Manage(nullptr));
    ShowActive(*Manager);
    // "New Patients": Nadia's booking, ID "N/A".
    Manager->rowSearchType->SetText(QStringLiteral("New Patients"));
    Manager->rowLastName->SetText(QStringLiteral("PETR"));
    Manager->itmSearch->trigger();
    QApplication::processEvents();
    // Checked twice on purpose: here the table's own field, and below what the grid paints in its
    // PATIENTID column, which takes a separate path to the same "N/A".
    EXPECT_EQ(Column(Manager->dtSearch, "CLEANPATIENTID"), QStringList{"N/A"});
    EXPECT_EQ(Manager->grdSearch->RowDisplayText(
                  Manager->grdSearch->FocusedRow(),
                  Manager->grdSearch->ColumnByFieldName(QStringLiteral("PATIENTID"))),
              "N/A");
    EXPECT_TRUE(Manager->IsNewPatient());
    EXPECT_EQ(Manager->PatientName(), "Petrova, Nadia K");
    Manager->grab().save(Shots() + QStringLiteral("/manager-new-patients.png"));

    // Letters typed into "Patient ID" are dropped; blank is any patient.
    Manager->itmClear->trigger();
    Manager->insSearch->setFocus();
    Manager->insSearch->SetFocusedRow(Manager->rowPatientID);
    QTest::mouseClick(Manager->insSearch->viewport(), Qt::LeftButton, {},
                      Manager->insSearch->RowRect(Manager->rowPatientID).center());
    // The click may or may not have opened the in-place editor, so it is opened only when needed.
    // TypeKeys then sends to the widget with the focus, which has to be that editor.
    if (!Manager->insSearch->Editing())
        Manager->insSearch->ShowEditor();
    ASSERT_TRUE(Manager->insSearch->Editing());
    TypeKeys(QApplication::focusWidget(), QStringLiteral("x1é y"));
    // Commits the text from the in-place editor to the row; the row's Text is read next. Of "x1é
    // y" only the digit is left, since the letters, the accented one and the space are all
    // refused.
    Manager->insSearch->PostEditor();
    EXPECT_EQ(Manager->rowPatientID->Text(), "1");
    Manager->rowPatientID->SetText(QString());
    // A from date after the to date searches the to date alone.
    Manager->rowDateFrom->SetDate(EncodeDate(2024, 3, 9));
    Manager->rowDateTo->SetDate(EncodeDate(2024, 3, 4));
    Manager->itmSearch->trigger();
    QApplication::processEvents();
    const TAppointmentManagerSearch *Sent = Manager->LastSearch();
    ASSERT_TRUE(Sent);
    // -1 is how a blank criterion is sent: the patient row was emptied above and no resource was
    // chosen.
    EXPECT_EQ(Sent->PatientID(), -1);
    EXPECT_EQ(Sent->ResourceID(), -1);
    // 9 March was entered as the start and 4 March as the end. The start is replaced by the end,
    // so both go out as 4 March and the search covers one day instead of an impossible range.
    EXPECT_EQ(DateText(Sent->DateFrom()->Value()), "2024-03-04");
    EXPECT_EQ(DateText(Sent->DateTo()->Value()), "2024-03-04");
    const QStringList Days = Column(Manager->dtSearch, "APPOINTMENTDATE");
    // Needed before the loop, which would pass without checking anything if the search had found
    // no rows.
    EXPECT_FALSE(Days.isEmpty());
    for (const QString &Day : Days)
        EXPECT_EQ(Day, Days.front());
    Manager->grab().save(Shots() + QStringLiteral("/manager.png"));
    // "Open in Scheduler": the book on the row's day.
    Manager->itmOpenInScheduler->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Schedulers() && Schedulers()->Count() > 0);
    auto *Book = qobject_cast<TfrmScheduler *>(Schedulers()->Items(0));
    ASSERT_TRUE(Book);
    EXPECT_EQ(DateText(Book->SelectedDate()), "2024-03-04");
    // The scheduler collection survives this test, and another test expects exactly one open book,
    // so this one must not be left behind.
    Book->Close();
    Manager->Close();
}

TEST_F(CentralAppointments, ScheduleAndGotoSchedulerOpenTheBookAtTheRowsDateAndResource) {
    TTab Tab(Thomas);
    TfrmCentralTabAppointments &F = Tab.Form();
    F.tblAppointments->Locate(QStringLiteral("APPOINTMENTID"), Variant(302));
    // The day is taken from the row and not written as a literal, because this appointment's date
    // moves with the day the demo data is made. It is read before the click, while 302 is
    // certainly the current row.
    const TDateTime Day =
        F.tblAppointments->FieldByName(QStringLiteral("APPOINTMENTDATE"))->AsDateTime();
    QTest::mouseClick(F.barAppointments->widgetForAction(F.itmScheduler), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(Schedulers() && Schedulers()->Count() > 0);
    auto *Book = qobject_cast<TfrmScheduler *>(Schedulers()->Items(0));
    ASSERT_TRUE(Book);
    EXPECT_EQ(DateText(Book->SelectedDate()), DateText(Day));
    // In this format "nn" is minutes, as "mm" would mean the month. The book has to select the
    // appointment's starting time, not just its day.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), Book->CurrSelectedTime()), "10:00");

    // The recall due in three weeks, on the same book.
    F.tblRecalls->First();
    const TDateTime Due =
        F.tblRecalls->FieldByName(QStringLiteral("RECALLTARGETDATE"))->AsDateTime();
    QTest::mouseClick(F.barRecalls->widgetForAction(F.itmSchedule), Qt::LeftButton);
    QApplication::processEvents();
    // The second command must reuse the open book: still one in the collection, and the same Book
    // pointer has moved to the recall's target date.
    EXPECT_EQ(Schedulers()->Count(), 1);
    EXPECT_EQ(DateText(Book->SelectedDate()), DateText(Due));
    Book->Close();
    QApplication::processEvents();
}

TEST_F(CentralAppointments, TheManagerKeepsEachUsersColumns) {
    const auto Open = [this] {
        auto *Manager = TfrmZOLTForm::CreateMDI<TfrmAppointmentManager>(&Application());
        EXPECT_TRUE(Manager->Manage(nullptr));
        QApplication::processEvents();
        return Manager;
    };
    // Closing alone is not enough: the events run and the released form is freed, so the next Open
    // builds a new manager that has to take its columns from storage.
    const auto Close = [](TfrmAppointmentManager *Manager) {
        Manager->Close();
        QApplication::processEvents();
        FreeReleased();
    };
    TfrmAppointmentManager *Manager = Open();
    Manager->grdSearch->ColumnByFieldName(QStringLiteral("REASONFORAPPOINTMENT"))->SetVisible(true);
    Close(Manager);
    Manager = Open();
    EXPECT_TRUE(
        Manager->grdSearch->ColumnByFieldName(QStringLiteral("REASONFORAPPOINTMENT"))->Visible());
    Close(Manager);
    Login().UserID = 10;
    Manager = Open();
    // User 10 never touched this column and finds it hidden, which also shows that the visible
    // column above came from the first user's stored layout.
    EXPECT_FALSE(
        Manager->grdSearch->ColumnByFieldName(QStringLiteral("REASONFORAPPOINTMENT"))->Visible());
    Close(Manager);
    Login().UserID = 1;
}

// Print opens the appointment list's options on the patient with the current appointment's day
// as both ends, and the preview lists that patient's day only; Print on another booking while the
// window is open only brings it forward.
TEST_F(CentralAppointments, PrintOpensTheAppointmentListForThePatientOnTheCurrentDay) {
    Login().Values[QStringLiteral("Appointment List")] = 0x11;
    TTab Tab(Thomas);
    TfrmCentralTabAppointments &F = Tab.Form();
    F.tblAppointments->Locate(QStringLiteral("APPOINTMENTID"), Variant(304));
    QTest::mouseClick(F.barAppointments->widgetForAction(F.itmPrint), Qt::LeftButton);
    // A QPointer becomes null if the window is destroyed, so the later comparison with Last cannot
    // match a stale address.
    QPointer<TfrmAppointmentListOptions> Options = Last<TfrmAppointmentListOptions>();
    ASSERT_TRUE(Options);
    const QDate Day(2051, 3, 6);
    EXPECT_EQ(Options->PatientID(), Thomas);
    EXPECT_TRUE(Options->rdoSpecificPatient->isChecked());
    EXPECT_TRUE(Options->edtPatient->text().startsWith("5 - Brennan, Thomas"))
        << Options->edtPatient->text().toStdString();
    EXPECT_EQ(DateTimeToQDate(Options->fdpStartDate->SelectedDate()), Day);
    EXPECT_EQ(DateTimeToQDate(Options->fdpEndDate->SelectedDate()), Day);
    {
        // The capture lives only in this block, so it covers this one preview and is gone before
        // Print is clicked again.
        TReportCapture Capture;
        QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
        // The preview may arrive after the click returns, so the test waits for it. The ASSERT
        // also protects last(), which must not be called on an empty list.
        ASSERT_TRUE(WaitFor([&] { return !Capture.Previews.isEmpty(); }));
        const QString Text = Capture.Previews.last().PlainText();
        for (const char *Shown : {"Specific Date Range: 03/06/2051 - 03/06/2051",
                                  "Specific Patient: 5 - Brennan, Thomas", "Annual check-up"})
            EXPECT_TRUE(Text.contains(QLatin1String(Shown))) << Shown << "\n" << Text.toStdString();
        EXPECT_FALSE(Text.contains("Lunch")) << "no events for one patient";
    }
    F.tblAppointments->Locate(QStringLiteral("APPOINTMENTID"), Variant(302));
    QTest::mouseClick(F.barAppointments->widgetForAction(F.itmPrint), Qt::LeftButton);
    // The same window must come back and keep 6 March 2051, although the current row is now 302 on
    // another day. Overwriting the dates would lose what the user had set there.
    EXPECT_EQ(Last<TfrmAppointmentListOptions>(), Options.data());
    EXPECT_EQ(DateTimeToQDate(Options->fdpStartDate->SelectedDate()), Day) << "kept as it was";
    Options->Close();
    FreeReleased();
}
