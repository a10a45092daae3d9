// The encounter plan against the local server: the tree built from one GetPlan, numeric order,
// moves stored all or nothing, one kind read again per message, assessment and order deletes.
#include "ChartsSuite.h"

#include "UiTestSupport.h"

#include "uEncounterPlan.h"
#include "uOrdersEditor.h"
#include "uRadiologyOrderEditor.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEventDirector.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"

#include "KelButton.h"

#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// This encounter has rows in all nine groups of the plan. SetUp does not restore it, so a test
// that writes to it puts its rows back itself.
const QString EpDemoEncounter = QStringLiteral("C0000000000000000000000000000002");
const QString EpEmptyEncounter = QStringLiteral("C0000000000000000000000000000003");
// Made by the tests that change a plan.
const QString EpOwnEncounter = QStringLiteral("C00000000000000000000000000000E1");

// The encounter service as the plan calls it: every getter noted by kind; GetPlan may leave
// one kind out, as a server may.
class TNotingEncounterSvc final : public TEncounterSvc_Proxy {
public:
    using TEncounterSvc_Proxy::TEncounterSvc_Proxy;

    // Notes the call before passing it on, so a call that then fails is noted too.
    void GetPlan(const QString &EncounterID, std::unique_ptr<TEncounterAssessments> &Assessments,
                 std::unique_ptr<TEncounterLabOrders> &LabOrders,
                 std::unique_ptr<TEncounterOrders> &Orders,
                 std::unique_ptr<TEncounterMedications> &Medications,
                 std::unique_ptr<TEncounterEducationItems> &Education,
                 std::unique_ptr<TEncounterFollowUps> &FollowUps,
                 std::unique_ptr<TEncounterVaccinations> &Vaccinations,
                 std::unique_ptr<TEncounterRadiologyOrders> &RadiologyOrders) override {
        Calls << QStringLiteral("GetPlan");
        TEncounterSvc_Proxy::GetPlan(EncounterID, Assessments, LabOrders, Orders, Medications,
                                     Education, FollowUps, Vaccinations, RadiologyOrders);
        // A null array is not the same as an empty one: empty means the encounter has no such
        // rows, null means the kind was left out, and the plan then asks for it with its own
        // getter.
        if (NullFollowUps)
            FollowUps.reset();
    }
    std::unique_ptr<TEncounterAssessments> GetAssessments(const QString &ID) override {
        Calls << QStringLiteral("Assessments");
        return TEncounterSvc_Proxy::GetAssessments(ID);
    }
    std::unique_ptr<TEncounterLabOrders> GetLabOrders(const QString &ID) override {
        Calls << QStringLiteral("LabOrders");
        return TEncounterSvc_Proxy::GetLabOrders(ID);
    }
    std::unique_ptr<TEncounterMedications> GetMedications(const QString &ID) override {
        Calls << QStringLiteral("Medications");
        return TEncounterSvc_Proxy::GetMedications(ID);
    }
    std::unique_ptr<TEncounterOrders> GetOrders(const QString &ID) override {
        Calls << QStringLiteral("Orders");
        return TEncounterSvc_Proxy::GetOrders(ID);
    }
    std::unique_ptr<TEncounterEducationItems> GetEducation(const QString &ID) override {
        Calls << QStringLiteral("Education");
        return TEncounterSvc_Proxy::GetEducation(ID);
    }
    std::unique_ptr<TEncounterFollowUps> GetFollowUps(const QString &ID) override {
        Calls << QStringLiteral("FollowUps");
        return TEncounterSvc_Proxy::GetFollowUps(ID);
    }
    std::unique_ptr<TEncounterVaccinations> GetVaccinations(const QString &ID) override {
        Calls << QStringLiteral("Vaccinations");
        return TEncounterSvc_Proxy::GetVaccinations(ID);
    }
    std::unique_ptr<TEncounterRadiologyOrders> GetRadiologyOrders(const QString &ID) override {
        Calls << QStringLiteral("RadiologyOrders");
        return TEncounterSvc_Proxy::GetRadiologyOrders(ID);
    }

    // One word per call, in call order. Tests clear it just before the step they watch, then
    // compare the whole list, so a read too many fails as well as a missing one.
    QStringList Calls;
    bool NullFollowUps = false;
};

// The texts of a node's children (recursively, a child's children indented).
QStringList EpTexts(const TTreeListNode &Node, const QString &Indent = QString()) {
    QStringList Texts;
    for (int I = 0; I < Node.Count(); ++I) {
        // Column 0 is the caption. Each level adds two spaces, so a lab order "City Lab" is
        // followed by its test as "  Complete blood count".
        Texts << Indent + Node.Items(I)->Strings(0);
        Texts << EpTexts(*Node.Items(I), Indent + QStringLiteral("  "));
    }
    return Texts;
}

// Gives each test a signed-in session, an encounter of its own without plan rows and a service
// that notes its calls. A test writes its rows by SQL, opens the plan with Open, then acts through
// clicks or messages and compares the tree, the noted calls and the stored rows. SQL run by a test
// does not itself tell the plan anything, which is why a message or an event poll has to follow
// before the tree changes.
class EncounterPlan : public TChartsSuite {
protected:
    // Runs once for all the tests here, so a change to a demo row lasts into the tests that
    // follow.
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // Rights are bit sets and 0xF sets the four lowest bits. Tests that lower one of these
        // three (PROBLEM to 0x7, Encounters to 0x1) need not restore it, since this runs before
        // each test.
        for (const char *Key : {"Patients", "Encounters", "PROBLEM"})
            Login().Values[QLatin1String(Key)] = 0xF;
        Login().UserID = 1;
        // Cleaning happens before a test, not after it, so rows left by a test that stopped at a
        // failed ASSERT do no harm. The trigger goes first, as it would fail later updates of
        // order numbers. Lab, radiology and vaccination rows go by key prefix because one test
        // writes them to the empty encounter as well. The encounter is then made anew with status
        // 'N', that is unsigned.
        for (const char *Sql :
             {"DROP TRIGGER IF EXISTS EpFailingRenumber",
              "DELETE FROM ChProb WHERE ENCOUNTERID = 'C00000000000000000000000000000E1'",
              "DELETE FROM ChOrder WHERE ENCOUNTERID = 'C00000000000000000000000000000E1'",
              "DELETE FROM ChOrd2Pr WHERE ENCOUNTERID = 'C00000000000000000000000000000E1'",
              "DELETE FROM ChOrdFol WHERE ENCOUNTERID = 'C00000000000000000000000000000E1'",
              "DELETE FROM CHORDLAB WHERE LABORDERID LIKE '1C00000000000000000000000000E%'",
              "DELETE FROM CHORDRADIOLOGY WHERE RADIOLOGYORDERID LIKE "
              "'1C00000000000000000000000000E%'",
              "DELETE FROM CHVACCINATIONS WHERE VACCINATIONID LIKE "
              "'1C00000000000000000000000000E%'",
              "DELETE FROM ChEncntr WHERE EncounterID = 'C00000000000000000000000000000E1'",
              "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS, TEMPLATETYPE) VALUES "
              "('C00000000000000000000000000000E1', 7, 'N', 'S')"})
            Exec(QLatin1String(Sql));
        // Two handles on one object: Noting reaches Calls and NullFollowUps, while NotingRef is
        // the interface handed to the plan.
        Noting = NewInterfaced<TNotingEncounterSvc>(Admin->Message, Admin->Channel);
        NotingRef = TInterfacePtr<IEncounterSvc>(Noting);
    }
    void TearDown() override {
        // The plan goes before the service and the server it works with. In a test that never
        // opened one Plan is null, and deleting null does nothing.
        delete Plan;
        NotingRef = {};
        TLocalServerSuite::TearDown();
    }
    // Opens the plan for patient 7, the patient of the encounters used here. With Noted false the
    // plan keeps the service it gets by itself, and Calls stays empty.
    TfrmEncounterPlan *Open(const QString &EncounterID, bool Noted = true) {
        Plan = TfrmZOLTForm::CreateMDI<TfrmEncounterPlan>(nullptr);
        if (Noted)
            Plan->SetEncounterSvc(NotingRef);
        // Init already reads the plan, so the noting service has to be set before it.
        Plan->Init(EncounterID, 7, nullptr, 1, 2, QStringLiteral("Chen, Linda Mei"), TDateTime());
        // Drops the GetPlan of the opening, so tests see just what their own steps caused. A test
        // about the opening itself calls Init directly instead.
        Noting->Calls.clear();
        return Plan;
    }
    QStringList TopLevel() const {
        QStringList Captions;
        for (int I = 0; I < Plan->tlsMain->Count(); ++I)
            Captions << Plan->tlsMain->Items(I)->Strings(0);
        return Captions;
    }
    // A group that is not in the tree answers an empty list. Tests that care whether the node
    // itself is gone ask GroupNode.
    QStringList Group(TEncounterPlanGroup Kind) const {
        const TTreeListNode *Node = Plan->GroupNode(Kind);
        return Node ? EpTexts(*Node) : QStringList();
    }
    // Column 2 holds the order number as text, padded to two digits, such as "01". Column 1 holds
    // the row's key.
    QStringList OrderTexts(TEncounterPlanGroup Kind) const {
        QStringList Texts;
        if (const TTreeListNode *Node = Plan->GroupNode(Kind))
            for (int I = 0; I < Node->Count(); ++I)
                Texts << Node->Items(I)->Strings(2);
        return Texts;
    }
    // Wide enough for every toolbar button.
    void ShowPlan() {
        ShowActive(*Plan);
        Plan->resize(1200, 700);
        // Lets the new size take effect before a test works out where to click.
        QApplication::processEvents();
    }
    // A click on the row, as a user picks it.
    void ClickRow(TTreeListNode *Node) {
        // Rows below a collapsed node have no place to click, so the tree is expanded before the
        // cell is measured. The focus check at the end catches a click that landed elsewhere;
        // being an ASSERT in a helper, it leaves the helper and marks the test failed, but the
        // test's next line still runs.
        Plan->tlsMain->FullExpand();
        const QRect Cell = Plan->tlsMain->CellRect(Node, 0);
        QTest::mouseClick(Plan->tlsMain->viewport(), Qt::LeftButton, {}, Cell.center());
        ASSERT_EQ(Plan->tlsMain->FocusedNode(), Node);
    }
    // The message carries the address of the local Notifier, which is gone once this returns. A
    // receiver must therefore take the ID while AppMessage runs, and tests can check the result
    // right after the call.
    static void Send(int Msg, const QString &EncounterID, qint64 PatientID) {
        TGUIDNotifier Notifier;
        Notifier.ID = EncounterID;
        AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Notifier),
                   TZOLTMessageParam(PatientID));
    }
    // Boxes shown while Run runs, each answered Yes (or OK); their messages.
    static QStringList AnsweringYes(const std::function<void()> &Run) {
        // A message box holds up Run until it is answered, so the answer has to come from a timer,
        // which still fires inside the box's own event loop. Boxes shown one after the other are
        // each noted and answered. A tick with no message box on top does nothing.
        QStringList Boxes;
        QTimer Answerer;
        QObject::connect(&Answerer, &QTimer::timeout, [&] {
            if (auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget())) {
                Boxes << Box->lblMessage1->text();
                // A box without a visible Yes button is a plain notice, closed with Ok.
                QTest::mouseClick(Box->bbnYes->isVisible() ? Box->bbnYes : Box->bbnOk,
                                  Qt::LeftButton);
            }
        });
        Answerer.start(20);
        Run();
        return Boxes;
    }
    // Procedures E1 and E2 with order numbers 1 and 2, so the next free number is 3. Tests tell
    // the two apart by the end of their keys.
    void TwoProcedures() {
        Exec(QStringLiteral("INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, "
                            "PROCEDURECODEID, ORDERID) VALUES ('B00000000000000000000000000000E1', "
                            "'%1', 7, 2, 1), ('B00000000000000000000000000000E2', '%1', 7, 3, 2)")
                 .arg(EpOwnEncounter));
    }

    // Set by Open or by the test itself, and deleted in TearDown, so a test must not delete it.
    TfrmEncounterPlan *Plan = nullptr;
    TNotingEncounterSvc *Noting = nullptr;
    TInterfacePtr<IEncounterSvc> NotingRef;
};

TEST_F(EncounterPlan, GetPlanBuildsTheGroupsInOrderWithTheirTexts) {
    // Adds a follow-up with a range, units 2 and 3, to the two the demo encounter has. That makes
    // three rows, of which this one alone reads "2 to 3 ".
    Exec(QStringLiteral("INSERT INTO ChOrdFol (FOLLOWUPID, ENCOUNTERID, PATIENTID, FOLLOWUPTYPE, "
                        "FOLLOWUPUNITTYPE, FOLLOWUPUNITS, FOLLOWUPUNITS2) VALUES "
                        "('3B00000000000000000000000000E001', '%1', 7, 'R', 'M', 2, 3)")
             .arg(EpDemoEncounter));
    Open(EpDemoEncounter);
    // The plan has read the row by now and keeps showing it, so it can go from the database at
    // once. Done before the checks, the removal also happens when an ASSERT below ends the test
    // early.
    Exec(QStringLiteral(
        "DELETE FROM ChOrdFol WHERE FOLLOWUPID = '3B00000000000000000000000000E001'"));
    EXPECT_EQ(TopLevel(), QStringList({"Assessments", "Procedures", "Medications", "Lab Orders",
                                       "Radiology Orders", "Referrals", "Education", "Follow Ups",
                                       "Vaccinations"}));
    // The medication taken off the encounter is not part of its plan.
    EXPECT_EQ(Group(TEncounterPlanGroup::pgMedications),
              QStringList({"Amoxicillin 500 mg capsule, Take 1 capsule by mouth three times daily "
                           "Qty: 30 Refills: 0"}));
    // Orders form the first level and their tests the second: two lab orders, the first with two
    // tests and the second with one. An order's remarks follow the lab's name after commas.
    EXPECT_EQ(
        Group(TEncounterPlanGroup::pgLabOrders),
        QStringList({"City Lab, Fasting, Draw before noon", "  Complete blood count",
                     "  Rapid strep test, STAT", "Regional Reference Lab", "  Throat culture"}));
    EXPECT_EQ(Group(TEncounterPlanGroup::pgRadiologyOrders),
              QStringList({"Springfield Imaging, STAT", "  Chest X-ray, two views",
                           "  Neck soft tissue X-ray"}));
    EXPECT_EQ(Group(TEncounterPlanGroup::pgReferrals),
              QStringList({"Ear, nose and throat specialist", "Allergist"}));
    EXPECT_EQ(Group(TEncounterPlanGroup::pgEducation), QStringList({"Sore throat care at home"}));
    EXPECT_EQ(Group(TEncounterPlanGroup::pgVaccinations), QStringList({"Influenza", "Tetanus"}));
    const QStringList FollowUps = Group(TEncounterPlanGroup::pgFollowUps);
    ASSERT_EQ(FollowUps.size(), 3);
    EXPECT_EQ(FollowUps.filter(QStringLiteral("2 to 3 ")).size(), 1)
        << FollowUps.join(u'|').toStdString();
    EXPECT_EQ(OrderTexts(TEncounterPlanGroup::pgProcedures), QStringList({"01", "02", "03"}));
    // One more than the highest number in use, here 3.
    EXPECT_EQ(Plan->NextProcOrderID(), 4);
    // Test rows carry their order's key.
    const TTreeListNode *Lab = Plan->GroupNode(TEncounterPlanGroup::pgLabOrders)->Items(0);
    // Column 1 of a test row repeats the key of the order above it, which is how editing from a
    // test row finds its order.
    EXPECT_EQ(Lab->Items(1)->Strings(1), Lab->Strings(1));
    // Processing prescriptions depends on what the encounter holds and needs no picked row, while
    // Edit stays off until an item is picked.
    EXPECT_TRUE(Plan->actProcessPrescriptions->isEnabled());
    EXPECT_FALSE(Plan->actEdit->isEnabled());
    // Every group and its rows show the group's picture; radiology and vaccinations have none.
    for (int I = 0; I < Plan->tlsMain->Count(); ++I) {
        const TTreeListNode *Node = Plan->tlsMain->Items(I);
        const QString Caption = Node->Strings(0);
        SCOPED_TRACE(Caption.toStdString());
        const bool None = Caption == QLatin1String("Radiology Orders") ||
                          Caption == QLatin1String("Vaccinations");
        // A negative index means no picture. Comparing the two truth values checks both ways: the
        // two named groups must have none and the other seven must have one.
        EXPECT_EQ(Node->ImageIndex() < 0, None);
        // Taking the first row needs no check, since a group is shown only when it has rows.
        EXPECT_EQ(Node->Items(0)->ImageIndex(), Node->ImageIndex());
    }
}

TEST_F(EncounterPlan, AnEmptyEncounterAnswersEveryArrayEmptyAndShowsNoRows) {
    TEncounterPlanArrays Arrays;
    Arrays.Read(*NotingRef, EpEmptyEncounter);
    // Checked with ASSERT because the counts below go through these pointers. Null here would also
    // make the plan read that kind a second time.
    ASSERT_TRUE(Arrays.Assessments && Arrays.LabOrders && Arrays.Orders && Arrays.Medications &&
                Arrays.Education && Arrays.FollowUps && Arrays.Vaccinations &&
                Arrays.RadiologyOrders);
    // No count is negative, so a sum of 0 proves all eight are 0.
    EXPECT_EQ(Arrays.Assessments->Count() + Arrays.LabOrders->Count() + Arrays.Orders->Count() +
                  Arrays.Medications->Count() + Arrays.Education->Count() +
                  Arrays.FollowUps->Count() + Arrays.Vaccinations->Count() +
                  Arrays.RadiologyOrders->Count(),
              0);
    ASSERT_TRUE(NotingRef->GetVaccinations(EpEmptyEncounter));

    // Opened without the noting service, so the plan's own way to the server is tried too.
    Open(EpEmptyEncounter, false);
    EXPECT_EQ(Plan->tlsMain->Count(), 0);
    for (QAction *Action : {Plan->actEdit, Plan->actDelete, Plan->actMoveUp, Plan->actMoveDown,
                            Plan->actProcessPrescriptions})
        EXPECT_FALSE(Action->isEnabled()) << Action->text().toStdString();
    // With no procedures the numbering starts at 1, although a move later renumbers from 0.
    EXPECT_EQ(Plan->NextProcOrderID(), 1);
}

TEST_F(EncounterPlan, OrderNumbersSortAsNumbers) {
    QStringList Values;
    // Written from 10 down to 0, so a plan that kept the order of writing would fail. Sorted as
    // text, 10 would land between 1 and 2. The key pads the number to four digits: 10 gives a key
    // ending in E0010.
    for (int I = 10; I >= 0; --I)
        Values << QStringLiteral("('A00000000000000000000000000E%1', 7, '%2', 1, %3)")
                      .arg(I, 4, 10, QLatin1Char('0'))
                      .arg(EpOwnEncounter)
                      .arg(I);
    Exec(QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, "
                        "ORDERID) VALUES ") +
         Values.join(u','));
    Values.clear();
    // A hundred procedures bring in three-digit numbers, where padding to two digits no longer
    // makes text order and number order agree.
    for (int I = 100; I >= 1; --I)
        Values << QStringLiteral("('B00000000000000000000000000E%1', '%2', 7, 2, %3)")
                      .arg(I, 4, 10, QLatin1Char('0'))
                      .arg(EpOwnEncounter)
                      .arg(I);
    Exec(QStringLiteral("INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, "
                        "PROCEDURECODEID, ORDERID) VALUES ") +
         Values.join(u','));
    Open(EpOwnEncounter);
    EXPECT_EQ(OrderTexts(TEncounterPlanGroup::pgAssessments),
              QStringList({"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}));
    QStringList Expected;
    // Builds "01" to "09", then "10" to "100". As text "100" would come between "10" and "11";
    // here it must be last.
    for (int I = 1; I <= 100; ++I)
        Expected << (I < 10 ? QStringLiteral("0%1").arg(I) : QString::number(I));
    EXPECT_EQ(OrderTexts(TEncounterPlanGroup::pgProcedures), Expected);
    // The highest number has to be found as a number as well: the greatest text is "99", which
    // would give 100, a number already taken.
    EXPECT_EQ(Plan->NextProcOrderID(), 101);
}

TEST_F(EncounterPlan, MovingTheFirstOfTwoProceduresDownStoresZeroAndOne) {
    TwoProcedures();
    Open(EpOwnEncounter);
    ShowPlan();
    TTreeListNode *Group = Plan->GroupNode(TEncounterPlanGroup::pgProcedures);
    // Picks E1, the first row, by a real click, so the move buttons are set the way a user would
    // find them: nothing above it, one row below.
    ClickRow(Group->Items(0));
    EXPECT_FALSE(Plan->actMoveUp->isEnabled());
    ASSERT_TRUE(Plan->actMoveDown->isEnabled());
    // The move numbers the whole group afresh from 0 by its new places: E2 goes from 2 to 0 and E1
    // from 1 to 1.
    ClickToolbarItem(Plan->barMain, Plan->actMoveDown);
    EXPECT_EQ(Group->Items(1)->Strings(1), QStringLiteral("B00000000000000000000000000000E1"));
    EXPECT_EQ(OrderTexts(TEncounterPlanGroup::pgProcedures), QStringList({"00", "01"}));
    // Reads the table itself, as the tree could show the new order without anything having been
    // stored.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT ENCORDERID || '=' || ORDERID FROM ChOrder WHERE "
                            "ENCOUNTERID = '%1' ORDER BY ENCORDERID")
                 .arg(EpOwnEncounter)),
        QStringList({"B00000000000000000000000000000E1=1", "B00000000000000000000000000000E2=0"}));
    // It is the last now: it may go up, not down.
    EXPECT_TRUE(Plan->actMoveUp->isEnabled());
    EXPECT_FALSE(Plan->actMoveDown->isEnabled());
}

TEST_F(EncounterPlan, AFailedRenumberingKeepsTheStoredOrder) {
    TwoProcedures();
    // Fails the update of E1's number and lets E2's pass. So one row has been changed when the
    // error comes, which is the case that shows whether the moves are stored all or nothing.
    Exec(QStringLiteral("CREATE TRIGGER EpFailingRenumber BEFORE UPDATE OF ORDERID ON ChOrder WHEN "
                        "NEW.ENCORDERID = 'B00000000000000000000000000000E1' BEGIN SELECT "
                        "RAISE(ABORT, 'injected'); END"));
    Open(EpOwnEncounter);
    // The row is focused and MoveDown called directly, without the toolbar, so that the exception
    // comes out of the call and EXPECT_THROW can see it.
    Plan->tlsMain->SetFocusedNode(Plan->GroupNode(TEncounterPlanGroup::pgProcedures)->Items(0));
    // The second row's update ran first and goes back with the failing one.
    EXPECT_THROW(Plan->MoveDown(), Exception);
    // E2 is back at 2. Had its update stayed, it would read 0 here.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT ENCORDERID || '=' || ORDERID FROM ChOrder WHERE "
                            "ENCOUNTERID = '%1' ORDER BY ENCORDERID")
                 .arg(EpOwnEncounter)),
        QStringList({"B00000000000000000000000000000E1=1", "B00000000000000000000000000000E2=2"}));
    // What goes back is the stored numbering; in the tree E1 stays in the second place it was
    // moved to.
    EXPECT_EQ(Plan->GroupNode(TEncounterPlanGroup::pgProcedures)->Items(1)->Strings(1),
              QStringLiteral("B00000000000000000000000000000E1"));
}

TEST_F(EncounterPlan, AKindGetPlanLeftOutIsReadOnceOnItsOwn) {
    Exec(QStringLiteral("INSERT INTO ChOrdFol (FOLLOWUPID, ENCOUNTERID, PATIENTID, FOLLOWUPTYPE) "
                        "VALUES ('3B00000000000000000000000000E002', '%1', 7, 'A')")
             .arg(EpOwnEncounter));
    // Written out instead of using Open, which would clear the very calls this test is about.
    Plan = TfrmZOLTForm::CreateMDI<TfrmEncounterPlan>(nullptr);
    Plan->SetEncounterSvc(NotingRef);
    // Must be set before Init, since that is when the plan calls GetPlan.
    Noting->NullFollowUps = true;
    Plan->Init(EpOwnEncounter, 7, nullptr, 1, 2, QString(), TDateTime());
    // FollowUps is asked for once and no other kind is, though the other seven arrays came back
    // empty. Empty is thus taken as an answer and null is not.
    EXPECT_EQ(Noting->Calls, QStringList({"GetPlan", "FollowUps"}));
    // The follow-up inserted above shows up, so the second read really fills the group.
    EXPECT_EQ(TopLevel(), QStringList({"Follow Ups"}));
}

// Which kind each message reads again, for this encounter and for another of the patient.
TEST_F(EncounterPlan, EachMessageReadsItsOwnKindForItsEncounter) {
    namespace M = EncounterPlanMessages;
    Open(EpDemoEncounter);
    // Each case names the calls expected, joined by spaces in call order; an empty text means
    // nothing is read. Assessments and medications are read again for any encounter of the
    // patient, the other kinds just for the plan's own. VaccinationsChanged expects two reads,
    // vaccinations first and radiology orders second.
    const struct {
        int Msg;
        const char *Own;
        const char *OtherOfThePatient;
    } Cases[] = {
        {M::AssessmentSaved, "Assessments", "Assessments"},
        {M::AssessmentDeleted, "Assessments", "Assessments"},
        {M::OrderSaved, "Orders", ""},
        {M::OrderDeleted, "Orders", ""},
        {M::FollowUpSaved, "FollowUps", ""},
        {M::FollowUpDeleted, "FollowUps", ""},
        {M::MedicationSaved, "Medications", "Medications"},
        {M::MedicationDeleted, "Medications", "Medications"},
        {M::EducationSaved, "Education", ""},
        {M::EducationDeleted, "Education", ""},
        {M::LabOrderSaved, "LabOrders", ""},
        {M::LabOrderDeleted, "LabOrders", ""},
        {M::VaccinationsChanged, "Vaccinations RadiologyOrders", ""},
    };
    for (const auto &Case : Cases) {
        Noting->Calls.clear();
        // Same patient, another encounter.
        Send(Case.Msg, EpEmptyEncounter, 7);
        EXPECT_EQ(Noting->Calls.join(u' '), QLatin1String(Case.OtherOfThePatient)) << Case.Msg;
        Noting->Calls.clear();
        Send(Case.Msg, EpDemoEncounter, 7);
        EXPECT_EQ(Noting->Calls.join(u' '), QLatin1String(Case.Own)) << Case.Msg;
    }
    // Another patient's assessment changes nothing.
    Noting->Calls.clear();
    // The encounter is the plan's own and the patient is not, so this shows that the patient alone
    // is enough to turn an assessment message away.
    Send(M::AssessmentSaved, EpDemoEncounter, 1);
    EXPECT_TRUE(Noting->Calls.isEmpty());

    // Referrals come from the form's own query.
    Exec(QStringLiteral("UPDATE ChOrdRef SET REFERDESCRIPTION = 'Sleep clinic' WHERE REFERRALID = "
                        "'2E000000000000000000000000000002'"));
    // The new text is in the database but the message names another encounter, so the tree must
    // still show the old one. The noted calls could not tell, as referrals do not pass through the
    // service.
    Send(M::ReferralSaved, EpEmptyEncounter, 7);
    EXPECT_TRUE(Group(TEncounterPlanGroup::pgReferrals).contains(QStringLiteral("Allergist")));
    Send(M::ReferralSaved, EpDemoEncounter, 7);
    EXPECT_TRUE(Group(TEncounterPlanGroup::pgReferrals).contains(QStringLiteral("Sleep clinic")));
    // Puts the demo text back, because the test of the whole tree expects "Allergist" and the demo
    // practice is not applied again between tests.
    Exec(QStringLiteral("UPDATE ChOrdRef SET REFERDESCRIPTION = 'Allergist' WHERE REFERRALID = "
                        "'2E000000000000000000000000000002'"));

    // Server changes, by the encounter they are related to.
    for (const char *Type : {"Lab Orders", "RADIOLOGYORDER", "Vaccinations"}) {
        for (const QString &Encounter : {EpEmptyEncounter, EpDemoEncounter}) {
            // A change as the server would report it, handed straight to the plan without a poll.
            // It names the encounter in its list of related IDs, and that entry decides whether
            // the plan reads.
            TZOLTDataChangeMessage Change{QLatin1String(Type)};
            TZOLTDataChangeRelatedDataID *Related = Change.RelatedDataIDList().Add();
            Related->DataID = QStringLiteral("Encounter");
            Related->ID = Encounter;
            Noting->Calls.clear();
            Plan->HandMessageEx(nullptr, &Change);
            EXPECT_EQ(Noting->Calls.size(), Encounter == EpDemoEncounter ? 1 : 0) << Type;
        }
    }
    // Calls still holds the last round, vaccinations for the plan's own encounter, so this checks
    // the kind where the loop checked the number of reads.
    EXPECT_EQ(Noting->Calls, QStringList({"Vaccinations"}));
}

// Through the server's event poll: a lab order, radiology order or vaccination written by a
// session names its encounter.
TEST_F(EncounterPlan, AServerChangeOfThisEncountersOrdersRebuildsTheirGroup) {
    Open(EpOwnEncounter);
    ASSERT_EQ(Plan->tlsMain->Count(), 0);
    // The director polls through a session of its own, apart from the administrator's that the
    // plan reads with.
    LocalServerLogin::TSession Poller(*Server);
    ASSERT_TRUE(Poller.LoggedIn);
    TZOLTEventDirector Director;
    Director.SetConnection(Poller.Channel, Poller.Message);
    Director.SetPollIntervalInMS(20);
    // Names the three kinds of change to be reported, the same texts the plan goes by in the
    // messages of the test above.
    for (const char *DataID : {"Lab Orders", "RADIOLOGYORDER", "Vaccinations"})
        Director.AddDataTypeID(QLatin1String(DataID));
    // Switched on before the first insert, so the writes below happen while the poll is running.
    Director.SetActive(true);
    // Each write pairs an insert with the group it should bring up and the one getter it should
    // cause. The encounter starts without rows, so a group's mere presence shows that the change
    // arrived.
    const struct {
        const char *Sql;
        TEncounterPlanGroup Group;
        const char *Call;
    } Writes[] = {
        {"INSERT INTO CHORDLAB (LABORDERID, ENCOUNTERID, PATIENTID, LABID) VALUES (:ID, "
         ":ENCOUNTERID, 7, '1A000000000000000000000000000001')",
         TEncounterPlanGroup::pgLabOrders, "LabOrders"},
        {"INSERT INTO CHORDRADIOLOGY (RADIOLOGYORDERID, ENCOUNTERID, PATIENTID, "
         "RADIOLOGYFACILITYID) VALUES (:ID, :ENCOUNTERID, 7, '2A000000000000000000000000000001')",
         TEncounterPlanGroup::pgRadiologyOrders, "RadiologyOrders"},
        {"INSERT INTO CHVACCINATIONS (VACCINATIONID, ENCOUNTERID, PATIENTID, VACCINEID) VALUES "
         "(:ID, :ENCOUNTERID, 7, '1E000000000000000000000000000001')",
         TEncounterPlanGroup::pgVaccinations, "Vaccinations"},
    };
    int Key = 0;
    for (const auto &Write : Writes) {
        Noting->Calls.clear();
        // The other encounter's row goes in first, so its change comes ahead of the one waited
        // for. Had the plan taken it as its own, Calls would hold a second entry.
        for (const QString &Encounter : {EpEmptyEncounter, EpOwnEncounter}) {
            TZOLTAbstractQuery Insert;
            Insert.SQL()->SetText(QLatin1String(Write.Sql));
            // Key runs on over all three writes, giving keys ending in E001 to E006: the odd ones
            // belong to the empty encounter and the even ones to the plan's. SetUp deletes them by
            // their common start.
            Insert.ParamByName(QStringLiteral("ID"))
                ->SetAsString(QStringLiteral("1C00000000000000000000000000E%1")
                                  .arg(++Key, 3, 10, QLatin1Char('0')));
            Insert.ParamByName(QStringLiteral("ENCOUNTERID"))->SetAsString(Encounter);
            Insert.ExecSQL();
        }
        // Waits with the event loop running, which the poll needs, and goes on as soon as the
        // group is there. The ten seconds are spent only when it never comes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Plan->GroupNode(Write.Group) != nullptr; }, 10000))
            << Write.Call;
        // The other encounter's row was heard and left alone.
        EXPECT_EQ(Noting->Calls, QStringList({QLatin1String(Write.Call)}));
    }
    Director.SetActive(false);
    // An order without tests is a single row with the lab's name.
    EXPECT_EQ(Group(TEncounterPlanGroup::pgLabOrders), QStringList({"City Lab"}));
}

TEST_F(EncounterPlan, TheLastFollowUpDeletedTakesItsGroupAway) {
    Exec(QStringLiteral("INSERT INTO ChOrdFol (FOLLOWUPID, ENCOUNTERID, PATIENTID, FOLLOWUPTYPE) "
                        "VALUES ('3B00000000000000000000000000E003', '%1', 7, 'A')")
             .arg(EpOwnEncounter));
    Open(EpOwnEncounter);
    ASSERT_NE(Plan->GroupNode(TEncounterPlanGroup::pgFollowUps), nullptr);
    // Deletes behind the plan's back; the group goes when the message below makes the plan read
    // follow-ups again and get none.
    Exec(QStringLiteral("DELETE FROM ChOrdFol WHERE ENCOUNTERID = '%1'").arg(EpOwnEncounter));
    Send(EncounterPlanMessages::FollowUpDeleted, EpOwnEncounter, 7);
    // The group node itself is removed, not left standing without rows.
    EXPECT_EQ(Plan->GroupNode(TEncounterPlanGroup::pgFollowUps), nullptr);
    EXPECT_EQ(Plan->tlsMain->Count(), 0);
}

TEST_F(EncounterPlan, DeletingAnAssessmentTakesItsOrderLinksAndTellsTheWindows) {
    Exec(QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, "
                        "ORDERID) VALUES ('A00000000000000000000000000000E1', 7, '%1', 1, 0)")
             .arg(EpOwnEncounter));
    TwoProcedures();
    // Links the first procedure to the assessment. The link belongs to both, so it has to go with
    // the assessment while the procedure stays.
    Exec(QStringLiteral("INSERT INTO ChOrd2Pr (ENCORDERID, PROBLEMID, ENCOUNTERID) VALUES "
                        "('B00000000000000000000000000000E1', 'A00000000000000000000000000000E1', "
                        "'%1')")
             .arg(EpOwnEncounter));
    Open(EpOwnEncounter);
    ShowPlan();
    ClickRow(Plan->GroupNode(TEncounterPlanGroup::pgAssessments)->Items(0));

    // Without the right to delete problems nothing is asked or deleted.
    Login().Values[QStringLiteral("PROBLEM")] = 0x7;
    // Covers both deletes below, so the last check also proves that the refused one raised
    // nothing.
    TCaughtExceptions Caught;
    // The right is now 0x7, which lacks the highest of the four bits in 0xF. Any question would be
    // answered Yes, so if the right were not checked first the link would be gone in the count
    // below.
    AnsweringYes([&] { ClickToolbarItem(Plan->barMain, Plan->actDelete); });
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChOrd2Pr WHERE ENCOUNTERID = '%1'")
                       .arg(EpOwnEncounter)),
              QStringList({"1"}));

    Login().Values[QStringLiteral("PROBLEM")] = 0xF;
    // Cleared so that the list compared below starts with the confirmed delete.
    Noting->Calls.clear();
    const QStringList Boxes =
        AnsweringYes([&] { ClickToolbarItem(Plan->barMain, Plan->actDelete); });
    EXPECT_EQ(Boxes, QStringList({"Are you sure you want to delete this assessment?"}));
    // One text with both counts, assessments before the slash and links after it, so "0/0" means
    // that neither is left.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT count(*) FROM ChProb WHERE ENCOUNTERID = '%1') "
                                  "|| '/' || (SELECT count(*) FROM ChOrd2Pr WHERE ENCOUNTERID = "
                                  "'%1')")
                       .arg(EpOwnEncounter)),
              QStringList({"0/0"}));
    // The plan heard its own 117 and read the assessments again.
    EXPECT_EQ(Noting->Calls, QStringList({"Assessments"}));
    EXPECT_EQ(Plan->GroupNode(TEncounterPlanGroup::pgAssessments), nullptr);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'|').toStdString();
}

TEST_F(EncounterPlan, DeletingAnOrderNeedsTheEncounterEditRightAndAnUnsignedEncounter) {
    TwoProcedures();
    Open(EpOwnEncounter);
    const QString First = QStringLiteral("B00000000000000000000000000000E1");
    // Leaves just the lowest bit, which is not enough to delete an order.
    Login().Values[QStringLiteral("Encounters")] = 0x1;
    TCaughtExceptions Caught;
    // Two things are checked at once: the inner EXPECT that the call answers false, the outer one
    // that the user was never asked to confirm. Another box may appear; it would be answered and
    // is not compared.
    EXPECT_FALSE(AnsweringYes([&] {
                     EXPECT_FALSE(uOrdersEditor::DeleteOrder(First, EpOwnEncounter, true, Plan));
                 }).contains(QStringLiteral("Are you sure you want to delete this order?")));
    Login().Values[QStringLiteral("Encounters")] = 0xF;
    // A signed encounter stays signed: one of its own, with a copy of the order, is signed for
    // this.
    const QString Signed = QStringLiteral("C00000000000000000000000000000E9");
    const QString SignedOrder = QStringLiteral("B00000000000000000000000000000E9");
    // Made unsigned and signed last, once the order is in it, so the order is written while the
    // encounter is still open.
    Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS, "
                        "TEMPLATETYPE) VALUES ('%1', 7, 'N', 'S')")
             .arg(Signed));
    // Copies the row from the first procedure under a new key, so the two orders differ in their
    // encounter and not in their content.
    Exec(QStringLiteral("INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, "
                        "PROCEDURECODEID, QUANTITY, INHOUSE, USERID, ORDERID) SELECT '%1', '%2', "
                        "PATIENTID, PROCEDURECODEID, QUANTITY, INHOUSE, USERID, ORDERID FROM "
                        "ChOrder WHERE ENCORDERID = '%3'")
             .arg(SignedOrder, Signed, First));
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'S' WHERE EncounterID = '%1'")
             .arg(Signed));
    // The rights are back in full here, so the refusal comes from the signature.
    AnsweringYes(
        [&] { EXPECT_FALSE(uOrdersEditor::DeleteOrder(SignedOrder, Signed, true, Plan)); });
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT count(*) FROM ChOrder WHERE ENCOUNTERID = '%1'").arg(Signed)),
        QStringList({"1"}));
    // Both procedures are still there after the two refusals, which the delete from the toolbar
    // below relies on.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChOrder WHERE ENCOUNTERID = '%1'")
                       .arg(EpOwnEncounter)),
              QStringList({"2"}));

    // The plan's own Delete on the row: confirmed, deleted, message 121 rebuilds Procedures.
    ShowPlan();
    ClickRow(Plan->GroupNode(TEncounterPlanGroup::pgProcedures)->Items(0));
    Noting->Calls.clear();
    AnsweringYes([&] { ClickToolbarItem(Plan->barMain, Plan->actDelete); });
    EXPECT_EQ(Rows(QStringLiteral("SELECT ENCORDERID FROM ChOrder WHERE ENCOUNTERID = '%1'")
                       .arg(EpOwnEncounter)),
              QStringList({"B00000000000000000000000000000E2"}));
    // One read of the orders and nothing else, so the delete is announced once and rebuilds a
    // single group.
    EXPECT_EQ(Noting->Calls, QStringList({"Orders"}));
    EXPECT_EQ(Group(TEncounterPlanGroup::pgProcedures).size(), 1);
}

TEST_F(EncounterPlan, CheckWarningsWithNoWarningsSaysSoAndOpensNoWindow) {
    Open(EpDemoEncounter);
    ShowPlan();
    // Counted before the click, so a warnings window opened beside the message box would show as
    // one form more.
    const int Forms = Screen().FormCount();
    const QStringList Boxes =
        AnsweringYes([&] { ClickToolbarItem(Plan->barMain, Plan->actCheckWarnings); });
    EXPECT_EQ(Boxes, QStringList({"There were no warnings for the patient's active medications."}));
    // Lets events still waiting run, so a window about to open or close has done so before the
    // count.
    QApplication::processEvents();
    EXPECT_EQ(Screen().FormCount(), Forms);
}

// Edit (a double click) and Delete go by the row's group, with the row's key; a test row edits
// its order and is not deleted.
TEST_F(EncounterPlan, EditAndDeleteGoToTheEditorOfTheRowsGroup) {
    using R = TEncounterPlanRoutine;
    using G = TEncounterPlanGroup;
    Open(EpDemoEncounter);
    ShowPlan();
    QStringList Heard;
    const R Routines[] = {R::prEditLabOrder,   R::prEditRadiologyOrder, R::prEditVaccination,
                          R::prEditFollowUp,   R::prEditEducation,      R::prDeleteLabOrder,
                          R::prDeleteFollowUp, R::prRemoveMedication};
    for (const R Routine : Routines)
        SetEncounterPlanOpener(Routine, [&Heard, Routine](const TEncounterPlanCall &Call) {
            // Each entry is the routine's number, a space and the key passed, so a wrong editor
            // and a wrong key both show.
            Heard << QStringLiteral("%1 %2").arg(int(Routine)).arg(Call.ID);
        });
    // The rows are picked by the focus: the tree is longer than the window.
    const auto Run = [&](TTreeListNode *Node, QAction *Action) {
        Plan->tlsMain->SetFocusedNode(Node);
        ClickToolbarItem(Plan->barMain, Action);
    };
    TTreeListNode *Lab = Plan->GroupNode(G::pgLabOrders)->Items(0);
    // The first by a double click on the row.
    ClickRow(Lab->Items(0));
    QTest::mouseDClick(Plan->tlsMain->viewport(), Qt::LeftButton, {},
                       Plan->tlsMain->CellRect(Lab->Items(0), 0).center());
    // The second test under the first radiology order. The key heard must be the order's, as for
    // the lab test above.
    Run(Plan->GroupNode(G::pgRadiologyOrders)->Items(0)->Items(1), Plan->actEdit);
    Run(Plan->GroupNode(G::pgVaccinations)->Items(1), Plan->actEdit);
    // An education row passes no key, so its entry ends after the space.
    Run(Plan->GroupNode(G::pgEducation)->Items(0), Plan->actEdit);
    // Delete on a test row must add nothing to Heard, while Delete on the order right after it
    // must.
    Run(Lab->Items(0), Plan->actDelete);
    Run(Lab, Plan->actDelete);
    // Deleting a medication from the plan goes to the routine that removes it from the encounter.
    Run(Plan->GroupNode(G::pgMedications)->Items(0), Plan->actDelete);
    // A group row is no item.
    Plan->tlsMain->SetFocusedNode(Plan->GroupNode(G::pgFollowUps));
    EXPECT_FALSE(Plan->actEdit->isEnabled());
    EXPECT_FALSE(Plan->actDelete->isEnabled());
    for (const R Routine : Routines)
        SetEncounterPlanOpener(Routine, {});
    // Seven actions give six entries, in the order they were run. The one left out is Delete on
    // the lab test row.
    EXPECT_EQ(
        Heard,
        QStringList(
            {QStringLiteral("%1 1C000000000000000000000000000001").arg(int(R::prEditLabOrder)),
             QStringLiteral("%1 2C000000000000000000000000000001")
                 .arg(int(R::prEditRadiologyOrder)),
             QStringLiteral("%1 1F000000000000000000000000000002").arg(int(R::prEditVaccination)),
             QStringLiteral("%1 ").arg(int(R::prEditEducation)),
             QStringLiteral("%1 1C000000000000000000000000000001").arg(int(R::prDeleteLabOrder)),
             QStringLiteral("%1 E0000000000000000000000000000011")
                 .arg(int(R::prRemoveMedication))}));
}

// The add buttons hand the editors the plan's context; an editor not yet there says so.
TEST_F(EncounterPlan, AddButtonsOpenTheirEditorsWithThePlansContext) {
    TwoProcedures();
    Open(EpOwnEncounter);
    QStringList Heard;
    // Writes down encounter, patient, next order number and procedure code. The first two are read
    // from the plan the call carries.
    SetEncounterPlanOpener(TEncounterPlanRoutine::prAddProcedure,
                           [&](const TEncounterPlanCall &Call) {
                               Heard << QStringLiteral("%1 %2 %3 %4")
                                            .arg(Call.Plan->EncounterID())
                                            .arg(Call.Plan->PatientID())
                                            .arg(Call.OrderID)
                                            .arg(Call.ProcedureCodeID);
                           });
    ShowPlan();
    // Buttons are found by their text, so a renamed button would show up as a missing entry in
    // Heard.
    for (QPushButton *Button : Plan->AddButtons)
        if (Button->text() == QLatin1String("Procedure"))
            QTest::mouseClick(Button, Qt::LeftButton);
    TInterfacePtr<IEncounterPlanCallback> Callback;
    ASSERT_TRUE(Supports(static_cast<IEncounterPlanCallback *>(Plan), Callback));
    // Adding an order through the callback ends in the same routine as the button, with the
    // procedure code already filled in.
    Callback->AddOrder(5);
    SetEncounterPlanOpener(TEncounterPlanRoutine::prAddProcedure, {});
    EXPECT_EQ(Heard, QStringList({EpOwnEncounter + QStringLiteral(" 7 3 0"),
                                  EpOwnEncounter + QStringLiteral(" 7 3 5")}));
    // Without a stand-in the orders editor opens with that context.
    for (QPushButton *Button : Plan->AddButtons)
        if (Button->text() == QLatin1String("Procedure"))
            QTest::mouseClick(Button, Qt::LeftButton);
    auto *Orders = Last<TfrmOrdersEditor>();
    ASSERT_NE(Orders, nullptr);
    EXPECT_EQ(Orders->EncounterID(), EpOwnEncounter);
    EXPECT_EQ(Orders->NextOrderID(), 4) << "the new order took 3";
    // Closed and freed here, so the next part starts without it and TearDown does not delete the
    // plan from under an open editor.
    Orders->close();
    FreeReleased();
    // The radiology order editor, for the plan's encounter and provider.
    Login().Values[QStringLiteral("RADIOLOGYORDER")] = 0xF;
    for (QPushButton *Button : Plan->AddButtons)
        if (Button->text() == QLatin1String("Radiology Order"))
            QTest::mouseClick(Button, Qt::LeftButton);
    auto *Radiology = Last<TfrmRadiologyOrderEditor>();
    ASSERT_NE(Radiology, nullptr);
    EXPECT_EQ(Radiology->tblMain->FieldByName(QStringLiteral("ENCOUNTERID"))->AsString(),
              EpOwnEncounter);
    // Compared as the interface, since a class's interface part can lie at another address than
    // the object itself.
    EXPECT_EQ(Radiology->Callback(), static_cast<IEncounterPlanCallback *>(Plan));
    // The editor holds the plan as its callback, so it goes before TearDown deletes the plan.
    Radiology->close();
    FreeReleased();
}

} // namespace
