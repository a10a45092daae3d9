// The patient data module, the patient lookups and the insurance writer against the demo
// practice of a running KVLocalServer.

#include "ClientQueries.h"
#include "DemoPracticeClient.h"
#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "KVSvrCore_Intf.h"
#include "uLegacyData.h"
#include "uPatientData.h"
#include "uPatientInsuranceProcedures.h"
#include "uPatientProcedures.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTServiceList.h"

#include "uZOLTDataList.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>

namespace {

TDateTime D(int Year, int Month, int Day) {
    return EncodeDate(Year, Month, Day);
}

// Globals holding no more than a login with the application's settings, as the main program
// registers them.
class TSettingsOnlyGlobals : public TBareTestGlobals {
public:
    // The item starts out false, so patient numbers are IDs until a test sets it.
    TSettingsOnlyGlobals() {
        Login = std::make_unique<TZOLTLogin>();
        UseChartNumber = Login->AddConfig(QStringLiteral("Application"))
                             ->AddConfigItem(QStringLiteral("UseChartNumber"), false);
    }
    // Borrowed from the configuration that Login holds; it is kept here so that a test can flip
    // the setting without looking it up by name, and must not be deleted.
    TZOLTDataListItem *UseChartNumber = nullptr;
};

// Each test gets the demo practice together with the settings-only globals, which it reaches as
// FGlobals.
class PatientDataEndToEnd : public TDemoPracticeTest<TSettingsOnlyGlobals> {};

// The demo practice: Dana (9) has periods 10 (01/01 to 06/30/2021) and 11 (07/01 to
// 12/31/2021), which meet; Thomas (5) has 5 (to 12/31/2019) and the open 6 (from 03/01/2020).
TEST_F(PatientDataEndToEnd, TheCoveragePeriodInForceOnADate) {
    struct TCase {
        int PatientID;
        TDateTime Date;
        // Empty when no period covers the date, as for Dana on 01/01/2022, one day after period 11
        // ends.
        std::optional<int> Period;
    };
    // Later dates before earlier ones for the same patient: the search starts over each time.
    const TCase Cases[] = {
        {9, D(2021, 7, 1), 11},   {9, D(2021, 6, 30), 10}, {9, D(2021, 1, 1), 10},
        {9, D(2021, 12, 31), 11}, {9, D(2022, 1, 1), {}},  {9, D(2020, 12, 31), {}},
        {5, D(2030, 1, 1), 6},    {5, D(2019, 12, 31), 5}, {5, D(2020, 1, 15), {}},
        {5, D(2020, 3, 1), 6},    {5, D(2018, 1, 1), 5},   {13, D(2021, 1, 1), {}},
    };
    // One module serves all the cases, so anything left over from the case before would show up as
    // a wrong period.
    TdatPatientData Data;
    for (const TCase &C : Cases) {
        const QString Where = QStringLiteral("patient %1 on %2")
                                  .arg(C.PatientID)
                                  .arg(DateTimeToQDate(C.Date).toString(Qt::ISODate));
        const bool Found = Data.LookupPatientInsuranceHistory(C.PatientID, C.Date);
        EXPECT_EQ(Found, C.Period.has_value()) << Where.toStdString();
        // Reading the field needs a found row, and an empty optional must not be dereferenced. A
        // mismatch between the two has already been reported by the check above.
        if (Found && C.Period) {
            EXPECT_EQ(Data.qryPatInsHi->FieldByName("PatientInsuranceHistoryID")->AsInteger(),
                      *C.Period)
                << Where.toStdString();
        }

        // The server's condition agrees.
        TZOLTAbstractQuery Query;
        // The same question is put to the database through GenHistDateSQL, so that the lookup in
        // the module and the SQL condition cannot drift apart. The date parameter occurs several
        // times in the condition but is set once by its name.
        Query.SQL()->SetText("SELECT PatientInsuranceHistoryID FROM PatInsHi WHERE PatientID = "
                             ":PatientID AND " +
                             GenHistDateSQL("StartDate", "EndDate"));
        Query.ParamByName("PatientID")->SetAsInteger(C.PatientID);
        Query.ParamByName(HistDateParam)->SetAsDate(C.Date);
        Query.Open();
        // Eof directly after Open means that no row matched, which stands for the empty optional.
        // Otherwise the single selected column is the period's ID.
        EXPECT_EQ(Query.Eof() ? std::optional<int>() : Query.Fields()[0]->AsInteger(), C.Period)
            << Where.toStdString();
    }
}

TEST_F(PatientDataEndToEnd, ThePolicyOfABillingOrderFollowsThePeriodAndItsLinks) {
    TdatPatientData Data;
    // Sofia (3) is covered by her father's policy first and her mother's second.
    ASSERT_TRUE(Data.LookupPatientInsurance(3, D(2024, 5, 1), 1));
    // The relationship is read from the link and the holder from the policy: Sofia is the child
    // ("C") on a policy whose PatientID is 1, her father's. One policy can therefore serve several
    // patients, each with their own relationship to the insured.
    EXPECT_EQ(Data.qryPatInsLi->FieldByName("RelationshipToInsured")->AsString(), "C");
    EXPECT_EQ(Data.qryPatIns->FieldByName("PatientID")->AsInteger(), 1);
    EXPECT_EQ(Data.qryPatIns->FieldByName("InsuranceID")->AsInteger(), 3);
    ASSERT_TRUE(Data.LookupPatientInsurance(3, D(2024, 5, 1), 2));
    EXPECT_EQ(Data.qryPatIns->FieldByName("PatientID")->AsInteger(), 2);
    EXPECT_EQ(Data.qryPatIns->FieldByName("Copay")->AsCurrency(), Currency(15));
    // Sofia has two links, so a third order finds nothing and returns false instead of raising.
    EXPECT_FALSE(Data.LookupPatientInsurance(3, D(2024, 5, 1), 3));
    // Dana's policy changed with her period.
    ASSERT_TRUE(Data.LookupPatientInsurance(9, D(2021, 7, 1), 1));
    EXPECT_EQ(Data.qryPatIns->FieldByName("PatientInsuranceID")->AsInteger(), 7);
    ASSERT_TRUE(Data.LookupPatientInsurance(9, D(2021, 6, 30), 1));
    EXPECT_EQ(Data.qryPatIns->FieldByName("PatientInsuranceID")->AsInteger(), 6);

    // An order below 1 is refused once there is coverage, and is no question without it.
    EXPECT_EQ(RaisedMessage([&] { Data.LookupPatientInsurance(3, D(2024, 5, 1), 0); }),
              "TdatPatientData: LookupPatientInsurance - InsuranceOrderID must be greater than "
              "zero!");
    // 01/15/2020 lies in the gap between Thomas's periods 5 (to 12/31/2019) and 6 (from
    // 03/01/2020), so the lookup returns false without raising over the order of 0.
    EXPECT_FALSE(Data.LookupPatientInsurance(5, D(2020, 1, 15), 0));

    // The current coverage with its company, for the open periods only.
    ASSERT_TRUE(Data.LookupPatientInsuranceData(1, 1));
    EXPECT_EQ(Data.qryPatInsInfo->FieldByName("insurancename")->AsString(),
              "Prairie Mutual Health");
    // DisplayText gives the formatted text with its currency sign, where AsCurrency would give the
    // bare amount.
    EXPECT_EQ(Data.qryPatInsInfo->FieldByName("copay")->DisplayText(), "$25.00");
    // Both of Dana's periods ended in 2021, so she has no open one and no current coverage.
    EXPECT_FALSE(Data.LookupPatientInsuranceData(9, 1));
}

TEST_F(PatientDataEndToEnd, ALookupOfTheSameKeyKeepsTheRowItRead) {
    TdatPatientData Data;
    ASSERT_TRUE(Data.LookupPatient(1));
    // The change goes to the table directly, past the module, so the module has no way of noticing
    // it.
    ExecClientSQL("UPDATE Patients SET FirstName = 'Mark' WHERE PatientID = 1");
    ASSERT_TRUE(Data.LookupPatient(1));
    // The old name shows that the second lookup of patient 1 did not read the table again. Code
    // that changes a patient and needs the new values cannot rely on repeating the lookup.
    EXPECT_EQ(Data.qryPatients->FieldByName("FirstName")->AsString(), "Marco");
    // Looking up another patient replaces the row that was kept, so the next lookup of patient 1
    // has to read again and finds "Mark".
    ASSERT_TRUE(Data.LookupPatient(2));
    ASSERT_TRUE(Data.LookupPatient(1));
    EXPECT_EQ(Data.qryPatientsFullName(), "Alvarez, Mark Antonio");
    EXPECT_FALSE(Data.LookupPatient(999));
    // A lookup that fails leaves the query closed instead of showing the former patient, so
    // callers must check the result before they read a field.
    EXPECT_FALSE(Data.qryPatients->Active());

    // Patient and family balances share one query.
    ASSERT_TRUE(Data.LookupPatientBalance(1));
    EXPECT_EQ(Data.qryBalance->FieldByName("Balance")->AsCurrency(), Currency(45));
    // The same ID 1 is used for both lookups on purpose. The kept key must also tell patient from
    // family, or this call would keep the patient's 45.00 where the family's 97.50 is expected.
    ASSERT_TRUE(Data.LookupFamilyBalance(1));
    EXPECT_EQ(Data.qryBalance->FieldByName("Balance")->AsCurrency(), Currency::FromDouble(97.5));
    EXPECT_EQ(Data.qryBalance->FieldByName("LastVisitDate")->DisplayText(), "03/05/2024");
    EXPECT_FALSE(Data.LookupFamilyBalance(7));
}

TEST_F(PatientDataEndToEnd, PatientsAddressesPhonesAndEmployment) {
    TdatPatientData Data;
    // An unknown ID gives a null pointer and no exception, so the result needs a check before use.
    EXPECT_EQ(Data.GetPatient(999), nullptr);
    const auto Marco = Data.GetPatient(1);
    ASSERT_TRUE(Marco);
    EXPECT_EQ(Marco->ChartNumber, "ALV001");
    EXPECT_EQ(Marco->BirthDate.AsDateTime(), D(1978, 3, 14));
    EXPECT_FALSE(Marco->Inactive);
    EXPECT_EQ(BuildPatientName(*Marco), "Alvarez, Marco Antonio");
    EXPECT_EQ(BuildPatientNameFirstNameFirst(*Marco), "Marco Antonio Alvarez");
    const auto WalkIn = Data.GetPatient(13);
    ASSERT_TRUE(WalkIn);
    // The birth date is a Variant and is null when none is recorded. Test it with VarIsNull before
    // converting it to a date.
    EXPECT_TRUE(VarIsNull(WalkIn->BirthDate));
    EXPECT_TRUE(WalkIn->Inactive);

    ASSERT_TRUE(Data.LookupPatientAddress(1));
    // A nine-digit ZIP code is shown with its hyphen, a five-digit one without, as the next
    // address shows.
    EXPECT_EQ(Data.qryPatAddrCSZ(), "Springfield, IL 62704-0014");
    ASSERT_TRUE(Data.LookupPatientAddress(2));
    EXPECT_EQ(Data.qryPatAddrCSZ(), "Springfield, IL 62702");
    ASSERT_TRUE(Data.LookupPatientPhoneNumber(1));
    EXPECT_EQ(Data.qryPatFone->FieldByName("PhoneNumber")->DisplayText(), "(217) 555-0110");

    // "Work" and "Mobile - work cell" are both work phones; Elena has none.
    ASSERT_TRUE(Data.LookupPatientWorkPhoneNumber(1));
    EXPECT_EQ(Data.qryPatWorkPhone->FieldByName("PatientPhoneNumberID")->AsInteger(), 8);
    ASSERT_TRUE(Data.LookupPatientWorkPhoneNumber(7));
    EXPECT_EQ(Data.qryPatWorkPhone->FieldByName("PatientPhoneNumberID")->AsInteger(), 9);
    EXPECT_FALSE(Data.LookupPatientWorkPhoneNumber(2));

    // Elena taught for the school district until 06/30/2021, then runs a bakery of no record.
    ASSERT_TRUE(Data.LookupPatientEmployment(2, D(2020, 1, 1)));
    EXPECT_EQ(Data.qryEmployerInfo->FieldByName("EmployerName")->AsString(),
              "County School District");
    // Closed by hand so that the Active check below means something: without this, the query could
    // still be open from the first lookup.
    Data.qryEmployerInfo->Close();
    ASSERT_TRUE(Data.LookupPatientEmployment(2, D(2022, 1, 1)));
    EXPECT_EQ(Data.qryPatEmpHi->FieldByName("Employer")->AsString(), "Alvarez Bakery");
    // An employer that is just a name in the history has no employer record to open, yet the
    // lookup itself succeeds. Callers must check that this query is active before they read from
    // it.
    EXPECT_FALSE(Data.qryEmployerInfo->Active());
    EXPECT_FALSE(Data.LookupPatientEmployment(2, D(2015, 1, 1)));

    ASSERT_TRUE(Data.LookupInsCompAddress(1));
    EXPECT_EQ(Data.qryInsAddr->FieldByName("Zipcode")->DisplayText(), "62701-0400");
    // The class is looked up by a text key, not by a number.
    ASSERT_TRUE(Data.LookupPatientClass("2"));
    EXPECT_EQ(Data.qryPatClass->FieldByName("PATIENTCLASSNAME")->AsString(), "Sliding Fee");
}

TEST_F(PatientDataEndToEnd, APatientHasVisitsEncountersOrFiledDocuments) {
    TdatPatientData Data;
    // The three patients each qualify on a different ground, which the message names, so a failure
    // points to the condition that broke.
    EXPECT_TRUE(Data.IsPatientOrNon(1)) << "a visit";
    EXPECT_TRUE(Data.IsPatientOrNon(7)) << "an encounter";
    EXPECT_TRUE(Data.IsPatientOrNon(10)) << "a document in her patient folder";
    // Ruth pays for Adam, and has a document in another kind of folder.
    EXPECT_FALSE(Data.IsPatientOrNon(11));
}

TEST_F(PatientDataEndToEnd, TheNameAndNumberOfAPatient) {
    QString Name, Number;
    LookupPatientNameAndNumber(nullptr, 6, Name, Number);
    EXPECT_EQ(Name, "Brennan, Margaret (Peggy)");
    EXPECT_EQ(Number, "6") << "the ID, while chart numbers are off";
    LookupPatientNameAndNumber(nullptr, 1, Name, Number);
    EXPECT_EQ(Number, "1");

    // The setting is read again at each lookup, so the change takes effect on the very next call.
    FGlobals.UseChartNumber->SetAsBoolean(true);
    LookupPatientNameAndNumber(nullptr, 1, Name, Number);
    EXPECT_EQ(Number, "ALV001");
    LookupPatientNameAndNumber(nullptr, 6, Name, Number);
    // With chart numbers on, a patient without one gets "N/A" and does not fall back to the ID.
    EXPECT_EQ(Number, "N/A") << "no chart number";

    // An ID of 0 means that nobody is selected and yields placeholder texts. An ID that is set but
    // matches no patient, such as 999, raises instead.
    LookupPatientNameAndNumber(nullptr, 0, Name, Number);
    EXPECT_EQ(Name, "No Patient Selected");
    EXPECT_EQ(Number, "N/A");
    EXPECT_EQ(RaisedMessage([&] { LookupPatientNameAndNumber(nullptr, 999, Name, Number); }),
              "LookupPatientName: Could not find patient!");
    EXPECT_EQ(RaisedMessage([] { LookupPatientAgeAndSex(nullptr, 999); }),
              "LookupPatientName: Could not find patient!");

    EXPECT_EQ(LookupPatientName(12), "Kowalski, Adam");
    // Unlike the lookups above, this one answers an unknown ID with a placeholder text and does
    // not raise.
    EXPECT_EQ(LookupPatientName(999), "No Person Selected");
    // Patient 13 has no birth date, so the age part is empty and the text begins with the blank
    // that separates it from the sex.
    EXPECT_EQ(LookupPatientAgeAndSex(nullptr, 13), " unknown");
    EXPECT_EQ(LookupPatientAgeAndSex(nullptr, 0), "");
}

// The combined view the insurance frame edits: one row per link of a period, with its policy.
class PatInsView {
public:
    // Wires the chain from query to provider to view. The parameter must be set before the view
    // opens, because opening it runs the query through the provider.
    explicit PatInsView(int HistoryID) {
        // The policy's columns are listed one by one because PatIns.* would bring in
        // PatientInsuranceID a second time; both tables have it for the join. PatientID here is
        // the holder of the policy, who need not be the patient whose period is shown.
        Query.SQL()->SetText(
            "SELECT PatInsLi.*, PatIns.PatientID, PatIns.InsuranceID, PatIns.Deductible, "
            "PatIns.IsPercent, PatIns.Copay, PatIns.GroupNumber, PatIns.ClaimIDNumber, "
            "PatIns.AcceptAssignment, PatIns.InsuranceCardFront, PatIns.InsuranceCardBack, "
            "PatIns.PatientInsuranceComments, PatIns.HasComments FROM PatInsLi\n"
            "INNER JOIN PatIns ON PatInsLi.PatientInsuranceID = PatIns.PatientInsuranceID\n"
            "WHERE PatInsLi.PatientInsuranceHistoryID = :H");
        Query.ParamByName("H")->SetAsInteger(HistoryID);
        Provider.SetDataSet(&Query);
        View.SetProvider(&Provider);
        View.Open();
    }
    // Inside one transaction, as the insurance editors save.
    void Apply(int WorkingPatientID) {
        TdatUpdatePatIns Update;
        // Must be set before the updates run: it tells the handler whose insurance is being
        // edited, and so whether a policy behind a deleted link is the patient's own.
        Update.WorkingPatientID = WorkingPatientID;
        Provider.BeforeUpdateRecord = Update.Handler();
        DefaultTrans()->StartTransaction();
        try {
            EXPECT_EQ(View.ApplyUpdates(0), 0);
            DefaultTrans()->Commit();
        } catch (...) {
            DefaultTrans()->Rollback();
            // The handler belongs to the local Update object, which is gone once this method is
            // left. It is therefore unhooked on this path as well as after a commit, or the
            // provider would keep a dangling callback.
            Provider.BeforeUpdateRecord = nullptr;
            throw;
        }
        Provider.BeforeUpdateRecord = nullptr;
    }
    // Has to stay void, since ASSERT_TRUE returns from the enclosing function without a value.
    void Go(int LinkID) { ASSERT_TRUE(View.Locate("PatientInsuranceLinkID", Variant(LinkID))); }
    // Changes the current row, which must be in edit or insert state: call Edit or Append first
    // and Post afterwards.
    void Set(const char *Field, const Variant &Value) { View.FieldByName(Field)->SetValue(Value); }

    // The order of these three matters. Members are destroyed in reverse, so the view goes before
    // the provider it reads from, and the provider before its query.
    TZOLTAbstractQuery Query;
    TDataSetProvider Provider;
    TClientDataSet View;
};

TEST_F(PatientDataEndToEnd, AChangedCopayLeavesTheCardsAndCommentsAlone) {
    // Stored before the view is opened, so that the view loads a policy that already has a card
    // and comments.
    ExecClientSQL(
        "UPDATE PatIns SET InsuranceCardFront = :Card, PatientInsuranceComments = :Notes, "
        "HasComments = 'T' WHERE PatientInsuranceID = 1",
        {{"Card", Variant(QByteArray("\x89PNG front", 10))},
         {"Notes", Variant(QByteArray("{\\rtf1 note}"))}});
    PatInsView View(1);
    View.Go(1);
    View.View.Edit();
    // Copay belongs to the policy and AutomaticallyBill to the link, so this one edited row has to
    // become an update of two tables.
    View.Set("Copay", Variant(Currency(30)));
    View.Set("AutomaticallyBill", Variant(QStringLiteral("F")));
    // Post keeps the change in the view; it reaches the server with Apply.
    View.View.Post();
    View.Apply(1);

    EXPECT_EQ(ClientColumn("SELECT Copay FROM PatIns WHERE PatientInsuranceID = 1"),
              QStringList{"30"});
    EXPECT_EQ(
        ClientColumn("SELECT AutomaticallyBill FROM PatInsLi WHERE PatientInsuranceLinkID = 1"),
        QStringList{"F"});
    // The lengths prove that the binary fields were not overwritten: the card has 10 bytes, \x89
    // and the nine of "PNG front", and the note has 12.
    EXPECT_EQ(
        ClientColumn("SELECT length(InsuranceCardFront) || ' ' || length(PatientInsuranceComments) "
                     "FROM PatIns WHERE PatientInsuranceID = 1"),
        QStringList{"10 12"});
}

TEST_F(PatientDataEndToEnd, ANewLinkToAnExistingPolicyEditsThatPolicy) {
    // Margaret's period (7) gets Thomas's Medicare policy (3) second; and Noah's period (9) a
    // new policy of his own. The new link's empty card must not wipe the policy's.
    ExecClientSQL("UPDATE PatIns SET InsuranceCardBack = :Card WHERE PatientInsuranceID = 3",
                  {{"Card", Variant(QByteArray("card back"))}});
    PatInsView Margaret(7);
    Margaret.View.Append();
    // The policy ID 3 exists already, so the row must become a new link plus an update of that
    // policy. PatientID is 5, the holder Thomas, although Margaret (6) is the one being edited.
    // InsuranceCardBack is left unset, which is the empty card meant above.
    for (const auto &[Field, Value] : std::initializer_list<std::pair<const char *, Variant>>{
             {"PatientInsuranceLinkID", Variant(100)},
             {"PatientInsuranceHistoryID", Variant(7)},
             {"PatientInsuranceID", Variant(3)},
             {"OrderID", Variant(2)},
             {"AutomaticallyBill", Variant(QStringLiteral("T"))},
             {"RelationshipToInsured", Variant(QStringLiteral("S"))},
             {"PatientID", Variant(5)},
             {"InsuranceID", Variant(1)},
             {"Deductible", Variant(Currency(0))},
             {"IsPercent", Variant(QStringLiteral("T"))},
             {"Copay", Variant(Currency(20))},
             {"GroupNumber", Variant(QStringLiteral("MED-B"))},
             {"ClaimIDNumber", Variant(QStringLiteral("1EG4TE5MK72"))},
             {"AcceptAssignment", Variant(QStringLiteral("T"))},
             {"HasComments", Variant(QStringLiteral("F"))}})
        Margaret.Set(Field, Value);
    Margaret.View.Post();
    Margaret.Apply(6);

    // Three facts in one text: a count of 1 means that no second policy was inserted, MED-B that
    // the edit reached the existing one, and 9 is the length of "card back", still in place.
    EXPECT_EQ(ClientColumn("SELECT count(*) || ' ' || max(GroupNumber) || ' ' || "
                           "max(length(InsuranceCardBack)) FROM PatIns WHERE "
                           "ClaimIDNumber = '1EG4TE5MK72'"),
              QStringList{"1 MED-B 9"});
    TdatPatientData Data;
    ASSERT_TRUE(Data.LookupPatientInsurance(6, D(2024, 1, 1), 2));
    EXPECT_EQ(Data.qryPatIns->FieldByName("PatientID")->AsInteger(), 5);

    PatInsView Noah(9);
    Noah.View.Append();
    // Policy 101 does not exist yet, so this time the same kind of row must insert a policy as
    // well as a link. Its holder is Noah (8) himself, hence the relationship "L" for self.
    for (const auto &[Field, Value] : std::initializer_list<std::pair<const char *, Variant>>{
             {"PatientInsuranceLinkID", Variant(101)},
             {"PatientInsuranceHistoryID", Variant(9)},
             {"PatientInsuranceID", Variant(101)},
             {"OrderID", Variant(2)},
             {"AutomaticallyBill", Variant(QStringLiteral("T"))},
             {"RelationshipToInsured", Variant(QStringLiteral("L"))},
             {"PatientID", Variant(8)},
             {"InsuranceID", Variant(2)},
             {"Deductible", Variant(Currency(0))},
             {"IsPercent", Variant(QStringLiteral("F"))},
             {"Copay", Variant(Currency(0))},
             {"ClaimIDNumber", Variant(QStringLiteral("MCD0001"))},
             {"AcceptAssignment", Variant(QStringLiteral("T"))},
             {"HasComments", Variant(QStringLiteral("F"))}})
        Noah.Set(Field, Value);
    Noah.View.Post();
    Noah.Apply(8);
    EXPECT_EQ(ClientColumn("SELECT PatientID || ' ' || InsuranceID FROM PatIns WHERE "
                           "PatientInsuranceID = 101"),
              QStringList{"8 2"});
}

TEST_F(PatientDataEndToEnd, DeletingALinkDeletesOnlyTheWorkingPatientsOwnPolicy) {
    // Sofia's link to her father's policy goes; the policy stays his.
    PatInsView Sofia(3);
    Sofia.Go(5);
    Sofia.View.Delete();
    // The working patient is Sofia (3) but the holder of policy 1 is patient 1, so just the link
    // may go.
    Sofia.Apply(3);
    EXPECT_TRUE(ClientColumn("SELECT 1 FROM PatInsLi WHERE PatientInsuranceLinkID = 5").isEmpty());
    EXPECT_EQ(ClientColumn("SELECT PatientID FROM PatIns WHERE PatientInsuranceID = 1"),
              QStringList{"1"});

    // Dana's own policy goes with her link.
    PatInsView Dana(10);
    Dana.Go(14);
    Dana.View.Delete();
    // Here the working patient and the policy's holder are both Dana (9), so the policy is deleted
    // along with the link.
    Dana.Apply(9);
    EXPECT_TRUE(ClientColumn("SELECT 1 FROM PatInsLi WHERE PatientInsuranceLinkID = 14").isEmpty());
    EXPECT_TRUE(ClientColumn("SELECT 1 FROM PatIns WHERE PatientInsuranceID = 6").isEmpty());
}

TEST_F(PatientDataEndToEnd, APolicyOthersStillLinkToIsNotDeletedAndNothingChanges) {
    // Elena's own policy (2) is linked from her husband's and children's periods too.
    PatInsView Elena(2);
    Elena.Go(3);
    Elena.View.Delete();
    // The refusal is raised while the updates are applied, passes through the rollback in Apply
    // and arrives here as text.
    const QString Refused = MessageOf([&] { Elena.Apply(2); });
    EXPECT_TRUE(
        Refused.contains("This insurance policy is linked to by at least one other patient"))
        << Refused.toStdString();
    // Leo's 2025 period links it too.
    EXPECT_EQ(ClientColumn("SELECT count(*) FROM PatInsLi WHERE PatientInsuranceID = 2"),
              QStringList{"5"});
    EXPECT_EQ(ClientColumn("SELECT count(*) FROM PatIns WHERE PatientInsuranceID = 2"),
              QStringList{"1"});
}

} // namespace
