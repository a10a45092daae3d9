// The report criteria frames: the named date ranges worked out from an injected today and
// chosen with keys, typed dates turning the range into "Custom", the values object; and,
// against KVLocalServer, the lookup frames with their all row, the user frames.

#include "InsuranceTestSuite.h"

#include "uCriteriaUserID.h"
#include "uCommonSelectDataFrames.h"
#include "uFeeScheduleDataIncludeShared.h"
#include "uInsuranceGroupInclude.h"
#include "uProcedureTypeSelectDataFrame.h"
#include "uFeeScheduleReportCriteriaFrame.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uReportCriteriaInsuranceGroupFrame.h"
#include "uReportCriteriaLocationFrame.h"
#include "uPracticeSelectDataFrames.h"
#include "uReferDoctorReportCriteriaFrame.h"
#include "uReportCriteriaFacilityFrame.h"
#include "uReportCriteriaProcedureTypeFrame.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDBForm.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTReportCriteriaUserFrame.h"
#include "uZOLTSelectDataFrame.h"
#include "uZOLTSelectDataHandler.h"

#include "KelDatePicker.h"

#include "KVServerReportLib_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "UiTestSupport.h"

#include "RTL/DateTime.h"

#include <QComboBox>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Goes through QDate, so a time of day in the value is dropped and ranges compare by day only.
QString Ymd(TDateTime Value) {
    return DateTimeToQDate(Value).toString(Qt::ISODate);
}

// The result is midnight of that day, so a test can add a fraction to get a later hour.
TDateTime Day(const char *Iso) {
    const QDate D = QDate::fromString(QString::fromLatin1(Iso), Qt::ISODate);
    return EncodeDate(D.year(), D.month(), D.day());
}

// Chooses the list's entry with keys, as the user does.
void ChooseWithKeys(QComboBox *Combo, const QString &Caption) {
    // Home goes to entry 0 and then one Down is sent per index, so "This week" at index 3 takes
    // three. Each entry on the way is selected in passing. A caption that is not in the list gives
    // -1, sends no Down and fails the check at the end. That ASSERT leaves only this helper; the
    // calling test runs on.
    Combo->setFocus();
    QTest::keyClick(Combo, Qt::Key_Home);
    for (int I = Combo->findText(Caption); I > 0; --I)
        QTest::keyClick(Combo, Qt::Key_Down);
    ASSERT_EQ(Combo->currentText(), Caption);
}

class ReportCriteriaDates : public TZOLTGlobalsTest<TEditorTestGlobals, 900, 700> {
protected:
    void SetUp() override {
        TZOLTGlobalsTest::SetUp();
        Host = TfrmZOLTForm::CreateMDI<TfrmZOLTDBForm>(&Application());
        Frame = new TZOLTCriteriaDateSelect(Host);
        Frame->SetParent(Host);
        // Set before AfterConstruction, so that the range the frame starts with can already use
        // the injected day. The lambda reads TodayIs at each call, so a test may change the day
        // later, but a range already shown moves only when an entry is chosen again.
        Frame->CurrentDate = [this] { return TodayIs; };
        Frame->AfterConstruction();
        Frame->show();
        // Focus and key input depend on an active window.
        QApplication::setActiveWindow(Main);
    }
    // Reads the two date pickers and not the criteria, so it shows what the user would see, also
    // while the pickers are hidden.
    QString Range() const {
        return Ymd(Frame->fdpStartDate->SelectedDate()) + QLatin1Char(' ') +
               Ymd(Frame->fdpEndDate->SelectedDate());
    }
    // A Wednesday in a leap year. Tests that don't set another day count from it.
    TDateTime TodayIs = Day("2024-03-06");
    TfrmZOLTDBForm *Host = nullptr;
    TZOLTCriteriaDateSelect *Frame = nullptr;
};

TEST_F(ReportCriteriaDates, TheNamedRangesCountFromTodayWithShortMonthsClamped) {
    QStringList Items;
    for (int I = 0; I < Frame->cbxDateRange->count(); ++I)
        Items << Frame->cbxDateRange->itemText(I);
    // The order matters as well as the names, since the entry is reached by counting Down keys.
    // Custom has to be entry 0 for the switch at the end of this test to reach it without passing
    // another range.
    EXPECT_EQ(Items, (QStringList{"Custom", "All dates", "Today", "This week", "This month",
                                  "This month-to-date", "This quarter", "This quarter-to-date",
                                  "This year", "This year-to-date", "Last week", "Last month",
                                  "Last month-to-date", "Last quarter", "Last quarter-to-date",
                                  "Last year", "Last year-to-date"}));
    EXPECT_EQ(Frame->cbxDateRange->currentText(), QStringLiteral("Today"));
    EXPECT_EQ(Range(), QStringLiteral("2024-03-06 2024-03-06"));

    struct TCase {
        const char *Today;
        const char *Item;
        const char *Expected;
    };
    // To-date ranges of an earlier period stop at the matching day, clamped to the length of that
    // month: March 31 becomes February 29 in 2024, and February 29 becomes February 28 in 2023.
    // For a quarter the month's place within it counts: May is the second month of its quarter, so
    // May 31 maps to the second month of the one before, February, and is cut to the 29th. In
    // January the last quarter lies in the year before. Last month and Last quarter without
    // to-date cover the whole period.
    const TCase Cases[] = {
        {"2024-03-03", "This week", "2024-03-03 2024-03-09"}, // a Sunday starts its week
        {"2024-03-09", "This week", "2024-03-03 2024-03-09"}, // a Saturday ends it
        {"2024-03-06", "Last week", "2024-02-25 2024-03-02"},
        {"2024-03-06", "This month", "2024-03-01 2024-03-31"},
        {"2024-03-06", "This month-to-date", "2024-03-01 2024-03-06"},
        {"2024-08-15", "This quarter", "2024-07-01 2024-09-30"},
        {"2024-08-15", "This quarter-to-date", "2024-07-01 2024-08-15"},
        {"2024-08-15", "This year", "2024-01-01 2024-12-31"},
        {"2024-08-15", "This year-to-date", "2024-01-01 2024-08-15"},
        {"2024-03-31", "Last month", "2024-02-01 2024-02-29"},
        {"2023-03-31", "Last month", "2023-02-01 2023-02-28"},
        {"2024-03-31", "Last month-to-date", "2024-02-01 2024-02-29"},
        {"2024-01-15", "Last quarter", "2023-10-01 2023-12-31"},
        {"2024-05-31", "Last quarter-to-date", "2024-01-01 2024-02-29"},
        {"2024-02-29", "Last year", "2023-01-01 2023-12-31"},
        {"2024-02-29", "Last year-to-date", "2023-01-01 2023-02-28"},
        {"2024-02-29", "Today", "2024-02-29 2024-02-29"},
        {"2024-02-29", "All dates", "1850-01-01 3000-01-01"},
    };
    for (const TCase &C : Cases) {
        // 0.75 of a day is 18:00. The day has to be set before the entry is chosen, because
        // choosing is what works out the range.
        TodayIs = Day(C.Today) + 0.75; // the time of day does not count
        ChooseWithKeys(Frame->cbxDateRange, QString::fromLatin1(C.Item));
        EXPECT_EQ(Range(), QLatin1String(C.Expected)) << C.Today << " " << C.Item;
        // The pickers are hidden for "All dates" alone.
        EXPECT_EQ(Frame->fdpStartDate->isVisible(), QLatin1String(C.Item) != "All dates");
    }
    // Relies on "All dates" being the last row of the table, which leaves that entry selected
    // here.
    EXPECT_TRUE(Frame->IsAll());
    ChooseWithKeys(Frame->cbxDateRange, QStringLiteral("Custom"));
    EXPECT_EQ(Range(), QStringLiteral("1850-01-01 3000-01-01")) << "Custom keeps the dates";
    // The dates are still the widest ones, yet this is no longer all: the chosen entry decides and
    // not the dates.
    EXPECT_FALSE(Frame->IsAll());
}

TEST_F(ReportCriteriaDates, TypingADateSwitchesToCustomAndKeepsBothDates) {
    TodayIs = Day("2024-08-15");
    // Starts from a range whose two ends both differ from the typed date, so it can be seen which
    // one changed.
    ChooseWithKeys(Frame->cbxDateRange, QStringLiteral("This year"));
    Frame->fdpStartDate->setFocus();
    // Selects the old date, so that the typed digits replace it. They are month, day and year
    // without separators: 02032024 is February 3.
    Frame->fdpStartDate->selectAll();
    QTest::keyClicks(Frame->fdpStartDate, QStringLiteral("02032024"));
    // Leaving the picker ends the entry, and processEvents lets whatever is still queued run
    // before the result is read.
    Frame->cbxDateRange->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Frame->cbxDateRange->currentText(), QStringLiteral("Custom"));
    // Only the start has moved. The end stays at December 31 from "This year", so the switch to
    // Custom works out nothing anew.
    EXPECT_EQ(Range(), QStringLiteral("2024-02-03 2024-12-31"));

    // The criteria object must carry the same two dates as the pickers, with the all flag off.
    TZOLTReportCriteriaDate Criteria;
    Frame->FillCriteria(&Criteria);
    EXPECT_FALSE(Criteria.AllDates());
    EXPECT_EQ(Ymd(Criteria.StartDate()), QStringLiteral("2024-02-03"));
    EXPECT_EQ(Ymd(Criteria.EndDate()), QStringLiteral("2024-12-31"));
}

TEST_F(ReportCriteriaDates, TheValuesWriteThroughTheControlsAndIsAllWorksBothWays) {
    // The object belongs to the frame and works on its controls, so each value set here is checked
    // in the combo box or the pickers and read back through the object.
    TZOLTCriteriaDateSelectValues &Values = *Frame->Values();
    Values.SetStartDate(Day("2020-05-01"));
    Values.SetEndDate(Day("2020-06-30"));
    // Clearing the flag when it is already off must leave the two dates just set as they are.
    Values.SetIsAll(false);
    EXPECT_EQ(Frame->cbxDateRange->currentText(), QStringLiteral("Custom"));
    EXPECT_FALSE(Values.IsAll());
    EXPECT_EQ(Ymd(Values.StartDate()), QStringLiteral("2020-05-01"));
    EXPECT_EQ(Ymd(Values.EndDate()), QStringLiteral("2020-06-30"));

    // Setting the flag selects "All dates" and overwrites the 2020 dates with the widest range.
    // They are not kept for later.
    Values.SetIsAll(true);
    EXPECT_EQ(Frame->cbxDateRange->currentText(), QStringLiteral("All dates"));
    EXPECT_TRUE(Values.IsAll());
    EXPECT_EQ(Range(), QStringLiteral("1850-01-01 3000-01-01"));
    TZOLTReportCriteriaDate Criteria;
    Frame->FillCriteria(&Criteria);
    EXPECT_TRUE(Criteria.AllDates());

    // These calls choose a range from code, without keys. Each also leaves "All dates" behind, and
    // counts from the fixture's March 6.
    Frame->ThisMonth();
    EXPECT_EQ(Range(), QStringLiteral("2024-03-01 2024-03-31"));
    Frame->ThisYear();
    EXPECT_EQ(Range(), QStringLiteral("2024-01-01 2024-12-31"));
    Frame->Today();
    EXPECT_EQ(Range(), QStringLiteral("2024-03-06 2024-03-06"));
    EXPECT_TRUE(Frame->CheckValidity());
}

// A window with every lookup frame, filled in the window's one select-data call.
class TfrmCriteriaHost : public TfrmZOLTDBForm {
public:
    explicit TfrmCriteriaHost(TComponent *AOwner)
        : TfrmZOLTDBForm(AOwner) {
        FeeSchedule = Place(new TFeeScheduleReportCriteriaFrame(this));
        ProcedureType = Place(new TReportCriteriaProcedureTypeFrame(this));
        InsuranceGroup = Place(new TReportCriteriaInsuranceGroupFrame(this));
        User = Place(new TZOLTReportCriteriaUserFrame(this));
        UserID = Place(new TfraCriteriaUserID(this));
        Doctor = Place(new TReportCriteriaDoctorFrame(this));
        Location = Place(new TReportCriteriaLocationFrame(this));
        Facility = Place(new TReportCriteriaFacilityFrame(this));
        ReferDoctor = Place(new TReferDoctorReportCriteriaFrame(this));
        // Comes after all the frames are placed, so that one call fetches the rows for each of
        // them. A frame added below this line would stay empty until the next GetData.
        SelectDataHandler()->GetData();
    }
    // The parent is set before AfterConstruction runs. The form is also passed as owner when the
    // frame is created, so the pointers kept below do not own anything.
    template <class T> T *Place(T *Frame) {
        Frame->SetParent(this);
        Frame->AfterConstruction();
        return Frame;
    }
    TFeeScheduleReportCriteriaFrame *FeeSchedule = nullptr;
    TReportCriteriaProcedureTypeFrame *ProcedureType = nullptr;
    TReportCriteriaInsuranceGroupFrame *InsuranceGroup = nullptr;
    TZOLTReportCriteriaUserFrame *User = nullptr;
    TfraCriteriaUserID *UserID = nullptr;
    TReportCriteriaDoctorFrame *Doctor = nullptr;
    TReportCriteriaLocationFrame *Location = nullptr;
    TReportCriteriaFacilityFrame *Facility = nullptr;
    TReferDoctorReportCriteriaFrame *ReferDoctor = nullptr;
};

class ReportCriteriaLookups : public TInsuranceTestSuite {
protected:
    // Runs once for the whole suite. The base version comes first because Exec needs the server it
    // sets up, and the rows must exist before SetUp creates a host, which fetches its lists in the
    // constructor.
    static void SetUpTestSuite() {
        TInsuranceTestSuite::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO Users (UserID, UserName, GroupID, FirstName, MiddleName, "
                            "LastName) VALUES (77, 'jkuehn', 2, 'Jürgen', 'M', 'Kühn')"));
        // OR IGNORE lets a doctor 12 that is already there stand, instead of failing on the key.
        // The names here and above carry letters outside ASCII to check that they come back from
        // the server unharmed.
        Exec(QStringLiteral("INSERT OR IGNORE INTO Doctors (DoctorID, FirstName, LastName) "
                            "VALUES (12, 'Zoë', 'Åberg')"));
    }
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        // A new host for each test starts with its lookups on the all row, which the first checks
        // of the tests rely on.
        Host = TfrmZOLTForm::CreateMDI<TfrmCriteriaHost>(&Application());
        QApplication::setActiveWindow(Main);
    }
    // The lookup's next row, with the Down key.
    static void NextRow(QWidget *Combo) {
        // From the all row, one press reaches the first real entry.
        Combo->setFocus();
        QTest::keyClick(Combo, Qt::Key_Down);
    }
    TfrmCriteriaHost *Host = nullptr;
};

TEST_F(ReportCriteriaLookups, TheAllRowFillsOnlyTheFlagAndAChosenRowItsKeyAndName) {
    TFeeScheduleReportCriteria Fee;
    // 99 is a marker: if it is still there after FillCriteria, the all row has not touched the
    // key.
    Fee.SetFeeScheduleID(99);
    Host->FeeSchedule->FillCriteria(&Fee);
    EXPECT_TRUE(Fee.AllFeeSchedules());
    EXPECT_EQ(Fee.FeeScheduleID(), 99) << "only the flag";
    EXPECT_EQ(Host->FeeSchedule->grpLookup->title(), QStringLiteral("Fee Schedule"));
    EXPECT_EQ(Host->FeeSchedule->lblLookup->text(), QStringLiteral("Select a Fee Schedule"));
    NextRow(Host->FeeSchedule->FeeScheduleSelectDataFrame->cbxData);
    Host->FeeSchedule->FillCriteria(&Fee);
    EXPECT_FALSE(Fee.AllFeeSchedules());
    EXPECT_GT(Fee.FeeScheduleID(), 0);
    // The name is compared with the row the returned key points to, so the test does not depend on
    // which schedule comes first in the list.
    EXPECT_EQ(Fee.FeeScheduleName(),
              Rows(QStringLiteral("SELECT FeeScheduleName FROM FeeSched WHERE FeeScheduleID = %1")
                       .arg(Fee.FeeScheduleID()))
                  .value(0));

    // The key of a procedure type is text. With the all row it stays empty, and a chosen row must
    // give neither an empty key nor -1.
    TReportCriteriaProcedureType Type;
    Host->ProcedureType->FillCriteria(&Type);
    EXPECT_TRUE(Type.AllProcedureTypes());
    EXPECT_TRUE(Type.ProcedureTypeID().isEmpty());
    NextRow(Host->ProcedureType->ProcedureTypeSelectDataFrame->cbxData);
    Host->ProcedureType->FillCriteria(&Type);
    EXPECT_FALSE(Type.AllProcedureTypes());
    EXPECT_FALSE(Type.ProcedureTypeID().isEmpty());
    EXPECT_NE(Type.ProcedureTypeID(), QStringLiteral("-1"));
    EXPECT_FALSE(Type.ProcedureTypeName().isEmpty());

    // The same steps for insurance groups: the all row sets the flag, and the next row clears it
    // and brings a positive key and a name.
    TReportCriteriaInsuranceGroup Group;
    Host->InsuranceGroup->FillCriteria(&Group);
    EXPECT_TRUE(Group.AllInsuranceGroups());
    NextRow(Host->InsuranceGroup->InsuranceGroupSelectDataFrame->cbxData);
    Host->InsuranceGroup->FillCriteria(&Group);
    EXPECT_FALSE(Group.AllInsuranceGroups());
    EXPECT_GT(Group.InsuranceGroupID(), 0);
    EXPECT_FALSE(Group.InsuranceGroupName().isEmpty());
}

TEST_F(ReportCriteriaLookups, TheLocationAndProviderFramesDescribeAndLimitTheChosenRow) {
    TReportCriteriaLocation Location;
    Location.SetLocationID(99);
    Host->Location->FillCriteria(&Location);
    EXPECT_TRUE(Location.AllLocations());
    EXPECT_EQ(Location.LocationID(), 99) << "only the flag";
    // The all row limits nothing, so the condition is an empty string. A chosen row gives the
    // field name passed in, compared with its key and set in brackets.
    EXPECT_EQ(Host->Location->GenerateSQL(QStringLiteral("V.LocationID")), QString());
    EXPECT_EQ(Host->Location->GenerateDesc(), QStringLiteral("All Locations"));
    EXPECT_EQ(Host->Location->grpLookup->title(), QStringLiteral("Location"));
    NextRow(Host->Location->LocationSelectDataFrame->cbxData);
    Host->Location->FillCriteria(&Location);
    EXPECT_FALSE(Location.AllLocations());
    EXPECT_EQ(Location.LocationName(), QStringLiteral("Main Location"));
    EXPECT_EQ(Host->Location->GenerateSQL(QStringLiteral("V.LocationID")),
              QStringLiteral("(V.LocationID = %1)").arg(Location.LocationID()));
    EXPECT_EQ(Host->Location->GenerateDesc(), QStringLiteral("Specific Location: Main Location"));

    TReportCriteriaDoctor Doctor;
    EXPECT_EQ(Host->Doctor->GenerateDesc(), QStringLiteral("All Providers"));
    // The all row counts as a choice, so the frame does not report itself as empty.
    EXPECT_FALSE(Host->Doctor->CheckIsNull());
    NextRow(Host->Doctor->DoctorSelectDataFrame->cbxData);
    Host->Doctor->FillCriteria(&Doctor);
    EXPECT_FALSE(Doctor.AllDoctors());
    // One press from the all row must land on the doctor added in SetUpTestSuite, who therefore
    // has to be first in the list. The name is shown as last name, first name.
    EXPECT_EQ(Doctor.DoctorID(), 12);
    EXPECT_EQ(Doctor.DoctorName(), QStringLiteral("Åberg, Zoë"));
    EXPECT_EQ(Host->Doctor->GenerateDesc(), QStringLiteral("Specific Provider: Åberg, Zoë"));
}

TEST_F(ReportCriteriaLookups, TheFacilityAndReferringProviderFramesListTheActiveRows) {
    Exec(QStringLiteral("UPDATE ReferDoc SET REFERDOCTORINACTIVE = 'T' WHERE REFERDOCTORID = 2"));
    // The host already fetched its lists when it was created, so the change of row 2 needs a
    // second fetch to show.
    Host->SelectDataHandler()->GetData();
    TReferDoctorReportCriteria Refer;
    Host->ReferDoctor->FillCriteria(&Refer);
    EXPECT_TRUE(Refer.AllReferDoctors());
    NextRow(Host->ReferDoctor->ReferDoctorSelectDataFrame->cbxData);
    Host->ReferDoctor->FillCriteria(&Refer);
    EXPECT_FALSE(Refer.AllReferDoctors());
    EXPECT_EQ(Refer.ReferDoctorID(), 1) << "the inactive one is left out";
    EXPECT_EQ(Refer.ReferDoctorName(), QStringLiteral("Ostrowski, Helen R"));
    // The table is shared by the tests of this suite, so the row is made active again.
    Exec(QStringLiteral("UPDATE ReferDoc SET REFERDOCTORINACTIVE = 'F' WHERE REFERDOCTORID = 2"));

    TReportCriteriaFacility Facility;
    NextRow(Host->Facility->FacilitySelectDataFrame->cbxData);
    Host->Facility->FillCriteria(&Facility);
    EXPECT_EQ(Facility.FacilityName(), QStringLiteral("Memorial Hospital"));
    // The key is taken from the filled criteria, so only the facility's name is fixed in the test
    // and not its number.
    EXPECT_EQ(Host->Facility->GenerateSQL(QStringLiteral("V.FacilityID")),
              QStringLiteral("(V.FacilityID = %1)").arg(Facility.FacilityID()));
}

TEST_F(ReportCriteriaLookups, TheUserFramesOfferAllUsersTheCurrentOneAndAChosenOne) {
    TZOLTReportCriteriaUser Criteria;
    Host->User->FillCriteria(&Criteria);
    EXPECT_TRUE(Criteria.AllUsers());
    EXPECT_FALSE(Host->User->CheckIsNull());
    TUserSelectDataFrame *Users = Host->User->UserSelectDataFrame;
    // Looks the entry up by its caption, because its place depends on the other users in the list.
    const int Row = Users->cbxData->findText(QStringLiteral("Kühn, Jürgen"));
    QStringList Names;
    for (int I = 0; I < Users->cbxData->count(); ++I)
        Names << Users->cbxData->itemText(I);
    EXPECT_EQ(Names.value(0), QStringLiteral("(All)"));
    // Greater than 0 rules out both a missing name, which gives -1, and the all row at 0. On
    // failure the whole list is printed.
    ASSERT_GT(Row, 0) << Names.join(QLatin1Char('|')).toStdString();
    Users->cbxData->setFocus();
    // The combo still stands on entry 0, so Row presses end on the wanted user.
    for (int I = 0; I < Row; ++I)
        QTest::keyClick(Users->cbxData, Qt::Key_Down);
    Host->User->FillCriteria(&Criteria);
    EXPECT_FALSE(Criteria.AllUsers());
    EXPECT_EQ(Criteria.UserID(), 77);
    EXPECT_EQ(Criteria.UserName(), QStringLiteral("Kühn, Jürgen"));

    TfraCriteriaUserID *Pick = Host->UserID;
    EXPECT_EQ(Pick->bedUserID->Text(), QStringLiteral("< All Users >"));
    EXPECT_EQ(Pick->GetCriteriaDescription(), QStringLiteral("User: All Users"));
    // Set before the menu is used, since its entry for the current user takes the login's ID.
    Login().UserID = 77;
    Pick->bedUserID->setFocus();
    // Space opens the menu from the keyboard. The entry is then made active and Return triggers
    // it, as a user would without a mouse.
    QTest::keyClick(Pick->bedUserID, Qt::Key_Space);
    ASSERT_TRUE(Pick->popUsers->isVisible());
    Pick->popUsers->setActiveAction(Pick->itmCurrentUser);
    QTest::keyClick(Pick->popUsers, Qt::Key_Return);
    EXPECT_EQ(Pick->UserID(), 77);
    // The same user is written in three ways: the login name here, last name first with the middle
    // initial in the edit, and first name first in the description.
    EXPECT_EQ(Pick->UserName(), QStringLiteral("jkuehn"));
    EXPECT_EQ(Pick->bedUserID->Text(), QStringLiteral("Kühn, Jürgen M"));
    EXPECT_EQ(Pick->GetCriteriaDescription(), QStringLiteral("User: Jürgen M Kühn"));

    QTest::keyClick(Pick->bedUserID, Qt::Key_Space);
    Pick->popUsers->setActiveAction(Pick->itmAllUsers);
    QTest::keyClick(Pick->popUsers, Qt::Key_Return);
    // Going back to all users clears the key to 0 and the name to empty, so nothing of user 77
    // stays behind.
    EXPECT_EQ(Pick->UserID(), 0);
    EXPECT_TRUE(Pick->UserName().isEmpty());
    EXPECT_EQ(Pick->bedUserID->Text(), QStringLiteral("< All Users >"));

    // The user manager's answer.
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // Hands the result straight to the handler, with no manager window open. The frame was just
    // reset to 0, so the 77 read back can only come from this call.
    Pick->ZOLTSearchSelectResult(nullptr, Variant(77), true, Cancel);
    EXPECT_EQ(Pick->UserID(), 77);
}

} // namespace
