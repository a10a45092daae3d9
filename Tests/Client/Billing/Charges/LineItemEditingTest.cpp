// The allocation grid: how a line's balance is divided again as amounts are typed (a table of
// typed sequences, and random sequences keeping every line and the totals whole), then the frame
// against the demo practice driven by keys and the mouse (the account, the drop-down, a charge's
// lines and policies, the unapplied choice, the walk through the editable columns), and assigning
// responsibility, stored in one transaction or not at all.

#include "BillingSuite.h"
#include "KeyTyping.h"

#include "uAssignResponsibility.h"
#include "uBillingNeighbourWindows.h"
#include "uChargeSelectDropDown.h"
#include "uFrameLineItemEditing.h"
#include "uLineItemDivision.h"

#include "uAccounting.h"
#include "uPatientVisitLister.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDataList.h"
#include "uZOLTLogin.h"

#include "KelButton.h"

#include "UI/DBGrid.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/FormatUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <random>

namespace {

using F = TLineItemField;

// Amounts are given as text so that a value such as 29.995 is exact; a floating-point literal
// would only come near it.
Currency C(const char *Text) {
    return StrToCurr(QLatin1String(Text));
}

// One typed value. The value is an amount for whichever field is named, so the table holds no step
// that picks a policy or a reason.
struct TEditStep {
    F Field;
    const char *Value;
};

// One row of the table below: a line as loaded, what is typed into it in order, and what must be
// left. The steps run on the same line, so a later step starts from what the earlier ones left.
struct TDivisionCase {
    const char *Name;
    // Balance, Pat, Ins, Emp, Payment, WriteOff as loaded.
    const char *Start[6];
    // The policy on the line at the start; 0 stands for no policy, as in the rows whose insurance
    // share is nothing.
    std::int32_t Order;
    // The two switches given to the division before the line is loaded: an employer visit puts the
    // rest on the employer, and having policies lets an insurance share pick one up.
    bool Employer;
    bool Policies;
    std::vector<TEditStep> Steps;
    // Pat, Ins, Emp, and the policy after the steps.
    const char *Pat, *Ins, *Emp;
    std::int32_t ExpectedOrder;
};

// Takes an array of exactly six in the order of TDivisionCase::Start, so a longer list does not
// compile. The amounts must already add up: balance equals the three shares plus payment plus
// write-off, as in 100 = 70 + 0 + 0 + 30 + 0.
TLineItemShares Line(const char *const (&Start)[6], std::int32_t Order) {
    TLineItemShares L;
    L.Balance = C(Start[0]);
    L.PatientOwes = C(Start[1]);
    L.InsuranceOwes = C(Start[2]);
    L.EmployerOwes = C(Start[3]);
    L.Payment = C(Start[4]);
    L.WriteOff = C(Start[5]);
    L.InsuranceOrderID = Order;
    return L;
}

} // namespace

// Runs each row through a fresh division, so no row depends on another. Besides the expected
// shares, every row must end with nothing unbalanced, which also catches a row whose own expected
// numbers do not add up.
TEST(LineItemDivision, TypedSequencesDivideTheBalance) {
    // A payment takes the patient's share first and the rest comes off the insurance. In "30 then
    // 80" the second amount replaces the first: 70 + 30 gives back 100, and 100 - 80 leaves 20.
    // Measured against the remaining 70, it would have pushed 10 onto the insurance. With 55
    // against 40 and 60, the patient goes to 0 and the other 15 leaves 45. With 150 the insurance
    // ends at 40 + 60 - 150 = -50 and the line loses its policy.
    const TDivisionCase Cases[] = {
        // The payment is compared with the patient's share before any payment on the line.
        {"30 then 80",
         {"100", "100", "0", "0", "0", "0"},
         0,
         false,
         true,
         {{F::lifPayment, "30"}, {F::lifPayment, "80"}},
         "20",
         "0",
         "0",
         0},
        {"beyond the patient's share",
         {"100", "40", "60", "0", "0", "0"},
         1,
         false,
         true,
         {{F::lifPayment, "55"}},
         "0",
         "45",
         "0",
         1},
        {"employer visit with a write-off",
         {"100", "20", "0", "80", "0", "0"},
         0,
         true,
         false,
         {{F::lifWriteOff, "10"}, {F::lifPayment, "30"}},
         "0",
         "0",
         "60",
         0},
        {"payment above the balance",
         {"100", "40", "60", "0", "0", "0"},
         1,
         false,
         true,
         {{F::lifPayment, "150"}},
         "0",
         "-50",
         "0",
         0},
        {"write-off with Ins 0",
         {"100", "100", "0", "0", "0", "0"},
         0,
         false,
         true,
         {{F::lifWriteOff, "25"}},
         "75",
         "0",
         "0",
         0},
        {"write-off comes off the insurance",
         {"100", "30", "70", "0", "0", "0"},
         1,
         false,
         true,
         {{F::lifWriteOff, "20"}},
         "30",
         "50",
         "0",
         1},
        {"a debit raises the shares",
         {"100", "100", "0", "0", "0", "0"},
         0,
         false,
         true,
         {{F::lifPayment, "-5"}},
         "105",
         "0",
         "0",
         0},
        {"insurance share without policies",
         {"100", "100", "0", "0", "0", "0"},
         0,
         false,
         false,
         {{F::lifPatientOwes, "40"}},
         "40",
         "60",
         "0",
         0},
        {"insurance share takes the primary",
         {"100", "100", "0", "0", "0", "0"},
         0,
         false,
         true,
         {{F::lifPatientOwes, "40"}},
         "40",
         "60",
         "0",
         1},
        {"insurance back to none",
         {"100", "40", "60", "0", "0", "0"},
         2,
         false,
         true,
         {{F::lifInsuranceOwes, "0"}},
         "100",
         "0",
         "0",
         0},
        {"the employer's share typed",
         {"100", "0", "0", "100", "0", "0"},
         0,
         true,
         false,
         {{F::lifEmployerOwes, "70.0050"}},
         "29.995",
         "0",
         "70.005",
         0},
        {"an edited payment's own amount back",
         {"100", "70", "0", "0", "30", "0"},
         0,
         false,
         true,
         {{F::lifPayment, "0"}},
         "100",
         "0",
         "0",
         0},
    };
    // The later rows type a share instead of a payment, and the other side takes the difference:
    // patient 40 of 100 leaves insurance 60, with policy 1 if the visit has policies and 0 if not.
    // Insurance typed back to 0 clears policy 2. The employer's 70.0050 leaves 29.995, so shares
    // are not rounded to cents.
    for (const TDivisionCase &Case : Cases) {
        TLineItemDivision Division;
        Division.SetEmployerVisit(Case.Employer);
        Division.SetHasPolicies(Case.Policies);
        Division.SetLines({Line(Case.Start, Case.Order)});
        for (const TEditStep &Step : Case.Steps)
            Division.Edit(0, Step.Field, C(Step.Value));
        // Bound after the last step, so it shows the line as the whole sequence left it.
        const TLineItemShares &L = Division.Lines()[0];
        EXPECT_EQ(L.PatientOwes, C(Case.Pat)) << Case.Name;
        EXPECT_EQ(L.InsuranceOwes, C(Case.Ins)) << Case.Name;
        EXPECT_EQ(L.EmployerOwes, C(Case.Emp)) << Case.Name;
        EXPECT_EQ(L.InsuranceOrderID, Case.ExpectedOrder) << Case.Name;
        // The row's name is added to each message because all rows share these checks, and a
        // failure would not otherwise say which one broke.
        EXPECT_EQ(L.Unbalanced(), Currency()) << Case.Name;
    }
}

// A payment of 30 on 100 leaves the patient 70; turned to -30 it must leave 130, not 70, so
// switching the sign has to divide the line again and not just flip the number. The second line
// checks the same for a payment that had spilled over: 20 against a patient share of 10 reaches
// the insurance too.
TEST(LineItemDivision, SwitchingTheSignRedividesEveryLine) {
    TLineItemDivision Division;
    Division.SetHasPolicies(true);
    Division.SetLines(
        {Line({"100", "100", "0", "0", "0", "0"}, 0), Line({"50", "10", "40", "0", "0", "0"}, 1)});
    Division.Edit(0, F::lifPayment, C("30"));
    Division.Edit(1, F::lifPayment, C("20"));
    Division.NegatePayments();
    EXPECT_EQ(Division.Lines()[0].Payment, C("-30"));
    EXPECT_EQ(Division.Lines()[0].PatientOwes, C("130"));
    EXPECT_EQ(Division.Lines()[1].Payment, C("-20"));
    // How the second line's 70 is split between patient and insurance is left open here; the check
    // is that 70 - 20 gives its balance of 50.
    for (const TLineItemShares &L : Division.Lines())
        EXPECT_EQ(L.Unbalanced(), Currency());
    EXPECT_EQ(Division.Totals().Payment, C("-50"));
    // The totals the division reports must match a fresh sum of the lines, here -30 and -20 for
    // the payment.
    EXPECT_TRUE(Division.Totals() == Division.SummedTotals());
}

TEST(LineItemDivision, TextThatIsNoAmountIsRefused) {
    // Starts at 9 so that the zero expected for empty text must have been written by the call and
    // cannot be left over.
    Currency Value = C("9");
    // Empty text counts as an amount of zero, so clearing a cell is accepted; spaces around a
    // number are accepted too.
    EXPECT_TRUE(LineItemAmountFromText(QString(), Value));
    EXPECT_EQ(Value, Currency());
    EXPECT_TRUE(LineItemAmountFromText(QStringLiteral(" 12.30 "), Value));
    EXPECT_EQ(Value, C("12.3"));
    // Trailing letters and misplaced separators are refused as a whole: 12.3x does not pass as
    // 12.3. The value after a refusal is not checked, so callers should go by the result alone.
    for (const char *Bad : {"abc", "12.3x", "1,2,3"})
        EXPECT_FALSE(LineItemAmountFromText(QLatin1String(Bad), Value)) << Bad;
    EXPECT_EQ(LineItemInvalidAmountText(QStringLiteral("abc")),
              QStringLiteral("abc is not a valid currency amount."));
}

// Looks for edit orders the table does not think of. Two rules must hold whatever is typed: every
// line adds up after every edit, and the totals agree with a fresh sum after the sequence. The
// shares themselves are not predicted.
TEST(LineItemDivision, RandomEditsKeepEveryLineWholeAndTheTotalsRight) {
    // A fixed seed makes a failing sequence number come back when the same build is run again.
    // Adding or removing a draw anywhere below changes everything drawn after it.
    std::mt19937 Random(162);
    // The argument is the limit in cents, either sign, so 50000 covers -500.00 to 500.00.
    const auto Amount = [&Random](int Cents) {
        // Ten-thousandths now and then, as a typed 12.3456 gives.
        std::uniform_int_distribution<std::int64_t> Pick(-Cents, Cents);
        // Currency counts in ten-thousandths, so a cent is 100. Drawing 1234 cents and 56 extra
        // gives 123456, which is 12.3456; about three draws in four stay at whole cents.
        const std::int64_t Raw = Pick(Random) * 100 + (Random() % 4 == 0 ? Random() % 100 : 0);
        return Currency::FromRaw(Raw);
    };
    // The policy and the reason are in the list as well, since choosing one must leave the line's
    // amounts adding up.
    const F Fields[] = {F::lifPayment,       F::lifWriteOff,     F::lifPatientOwes,
                        F::lifInsuranceOwes, F::lifEmployerOwes, F::lifInsuranceOrderID,
                        F::lifInsReasonID};
    for (int Sequence = 0; Sequence < 10000; ++Sequence) {
        TLineItemDivision Division;
        Division.SetEmployerVisit(Random() % 4 == 0);
        Division.SetHasPolicies(Random() % 2 == 0);
        std::vector<TLineItemShares> Lines(1 + Random() % 5);
        // Builds lines that add up before the first edit. Shares are drawn first and the balance
        // is their sum, so a later imbalance can only come from the division.
        for (TLineItemShares &L : Lines) {
            L.PatientOwes = Amount(50000);
            // The rest of the line belongs to the insurance or to the employer according to the
            // kind of visit; the other share starts at zero.
            L.InsuranceOwes = Division.EmployerVisit() ? Currency() : Amount(50000);
            L.EmployerOwes = Division.EmployerVisit() ? Amount(50000) : Currency();
            // About a third of the lines start with a payment on them, as when an existing payment
            // is opened for editing.
            L.Payment = Random() % 3 == 0 ? Amount(20000) : Currency();
            L.Balance = L.PatientOwes + L.InsuranceOwes + L.EmployerOwes + L.Payment;
            L.InsuranceOrderID = std::int32_t(Random() % 3);
        }
        Division.SetLines(Lines);
        const int Edits = 1 + int(Random() % 20);
        for (int Edit = 0; Edit < Edits; ++Edit) {
            // Now and then the sign of all payments is switched in the middle of a sequence, so
            // later edits also work on lines that carry debits.
            if (Random() % 25 == 0) {
                Division.NegatePayments();
            } else {
                const int Row = int(Random() % Division.Lines().size());
                // Each edit gets both an amount and a number from 0 to 3, whichever field was
                // drawn, and the field may be one the kind of visit would not show, such as the
                // employer's share on an insurance visit.
                Division.Edit(Row, Fields[Random() % std::size(Fields)], Amount(80000),
                              std::int32_t(Random() % 4));
            }
            // All lines are checked, not just the edited one, so an edit that disturbs a neighbour
            // is caught at once. The assertion ends the test at the first failure instead of
            // repeating it thousands of times.
            for (const TLineItemShares &L : Division.Lines())
                ASSERT_EQ(L.Unbalanced(), Currency()) << "sequence " << Sequence;
        }
        ASSERT_TRUE(Division.Totals() == Division.SummedTotals()) << "sequence " << Sequence;
    }
}

namespace {

// A visit of Thomas (5) with two lines, 60.00 and 40.00, both still owed by his primary
// insurance but 10.00 of the first; dated in his current coverage.
const char *const TwoLineVisit[] = {
    "INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) VALUES (1190, 5, "
    "julianday('2024-08-05') - 2415018.5, 'I')",
    "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, Quantity, Price, ProcedureCodeID) "
    "VALUES (1190, 1190, julianday('2024-08-05') - 2415018.5, 1, 600000, 8), (1191, 1190, "
    "julianday('2024-08-05') - 2415018.5, 1, 400000, 36)",
    "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
    "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
    "HasComments, UserID, TransactionLocked) VALUES (1190, 'V', 5, julianday('2024-08-05') - "
    "2415018.5, 0, 1190, 1000000, 1, 1, 'P', 'F', 1, 'F')",
    "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID, "
    "LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES (1190, 1190, 'V', "
    "1190, 0, 600000, julianday('2024-08-05') - 2415018.5), (1191, 1190, 'V', 1191, 0, 400000, "
    "julianday('2024-08-05') - 2415018.5)",
    "INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes, "
    "InsuranceOrderID, AgingDate) VALUES (1190, 100000, 500000, 0, 1, julianday('2024-08-05') - "
    "2415018.5), (1191, 0, 400000, 0, 1, julianday('2024-08-05') - 2415018.5)",
    "INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES "
    "(1190, 100000, 900000, 0)",
};

// A window that holds the frame, as the editors that embed it do.
class THost : public TfrmZOLTForm {
public:
    // The frame is given the host both as owner and as Qt parent, so it goes when the host goes
    // and nothing here deletes it.
    explicit THost(TComponent *Owner)
        : TfrmZOLTForm(Owner) {
        resize(760, 520);
        Frame = TZOLTFrame::Create<TfraLineItemEditing>(this);
        Frame->setParent(this);
        Frame->setGeometry(8, 8, 744, 504);
    }
    TfraLineItemEditing *Frame = nullptr;
};

// Takes the grid's own row number, not an index into the list of visits: charge 0 of the list is
// drawn on row 1. The point is in viewport coordinates, so clicks must be sent to the viewport.
QPoint RowCentre(TPatVisitDrawGrid *Grid, int Row) {
    return Grid->visualRect(Grid->model()->index(Row, 1)).center();
}

} // namespace

// Fixture for the window tests: the demo practice with the two-line visit added, a logged-in
// session, the main window, and at most one host window holding the frame.
class AllocationGrid : public TBillingSuite {
protected:
    static void SetUpTestSuite() {
        // This function hides the base class's one, so it has to call it, and first, because the
        // inserts need the database it prepares.
        TBillingSuite::SetUpTestSuite();
        // Run once for the suite and not before each test. Amounts are stored in ten-thousandths:
        // 600000 + 400000 for the lines matches the charge's 1000000, and the owed rows add up to
        // 100000 for the patient and 900000 for the insurance.
        for (const char *Sql : TwoLineVisit)
            Exec(QLatin1String(Sql));
    }
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
        // The session's settings can be read only after the login, so this follows it. A missing
        // list or entry is added, while a setting that is already there keeps its value.
        TZOLTDataList *Settings = Session->Login().LookUpConfig(QStringLiteral("Application"));
        if (!Settings)
            Settings = Session->Login().AddConfig(QStringLiteral("Application"));
        if (!Settings->LookUp(QStringLiteral("UseChartNumber")))
            Settings->AddConfigItem(QStringLiteral("UseChartNumber"), false);
    }
    void TearDown() override {
        // A test that stops at a failed assertion may leave its drop-down or form open. They are
        // closed and freed before the host and the main window go. Closing one form can destroy
        // another, hence the check that the pointer still holds.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && (dynamic_cast<TfrmChargeSelectDropDown *>(Form.data()) ||
                         dynamic_cast<TfrmAssignResponsibility *>(Form.data())))
                Form->Close();
        FreeReleased();
        Host.reset();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }

    // The reference stays good until TearDown destroys the host or another call replaces it.
    TfraLineItemEditing &Shown() {
        Host = std::make_unique<THost>(nullptr);
        ShowActive(*Host);
        return *Host->Frame;
    }
    // Down in the charge box, then a real click on the row of the charge.
    static bool ClickCharge(TfraLineItemEditing &Frame, std::int32_t TransactionID) {
        Frame.febCharges->setFocus();
        QTest::keyClick(Frame.febCharges, Qt::Key_Down);
        TfrmChargeSelectDropDown *Drop = Last<TfrmChargeSelectDropDown>();
        if (!Drop || !Drop->isVisible())
            return false;
        const TPatVisitList &List = Frame.PatientVisitLister().PatVisits();
        for (size_t I = 0; I < List.size(); ++I)
            if (List[I].TransactionID == TransactionID) {
                // The row is the list index plus one. The function returns straight after the
                // click, since choosing a charge closes the drop-down and neither it nor the list
                // should be used afterwards.
                QTest::mouseClick(Drop->drwCharges->viewport(), Qt::LeftButton, {},
                                  RowCentre(Drop->drwCharges, int(I) + 1));
                FreeReleased();
                return true;
            }
        return false;
    }
    // The window whole, its picture in allocation/ beside this program.
    static void Grabbed(QWidget *Window, const char *Name) {
        // The path is relative to the working directory. The picture is for people to look at; no
        // check depends on it being saved.
        QDir().mkpath(QStringLiteral("allocation"));
        // Lets the event loop run briefly, so that pending layout and painting are done before the
        // picture is taken.
        QTest::qWait(20);
        Window->grab().save(QStringLiteral("allocation/%1.png").arg(QLatin1String(Name)));
    }
    // Rows count from 0 here and from 1 in the data set. The text is the displayed one, with
    // negatives in brackets, as in (20.00). The call moves the data set to that row and leaves it
    // there, so tests set the record again before they edit.
    static QString Cell(TfraLineItemEditing &Frame, int Row, const char *Field) {
        Frame.cdsLineItems->SetRecNo(Row + 1);
        return Frame.cdsLineItems->FieldByName(QLatin1String(Field))->Text();
    }

    std::unique_ptr<THost> Host;
};

// Goes through the frame's states in order: no account and no charge box, then an account with a
// hint to choose a charge, then the charge's grid in place of the hint.
TEST_F(AllocationGrid, AChargeChosenInTheDropDownShowsItsLinesPoliciesAndPayments) {
    TfraLineItemEditing &Frame = Shown();
    EXPECT_EQ(Frame.bedPatientID->Text(), QStringLiteral("No Account Selected"));
    EXPECT_TRUE(Frame.febCharges->isHidden());
    Frame.SetApplyPatientID(5);
    EXPECT_TRUE(Frame.febCharges->isVisible());
    EXPECT_TRUE(Frame.lblHint->text().startsWith(QStringLiteral("Now you must select")));
    // The drop-down as it opens, its picture beside this program.
    Frame.febCharges->setFocus();
    QTest::keyClick(Frame.febCharges, Qt::Key_Down);
    if (TfrmChargeSelectDropDown *Drop = Last<TfrmChargeSelectDropDown>())
        Grabbed(Drop, "TfrmChargeSelectDropDown");
    QTest::keyClick(Frame.febCharges, Qt::Key_Escape);
    // Whether or not Escape has already closed the drop-down, it must be gone here, or ClickCharge
    // could find this window instead of the one it opens.
    if (TfrmChargeSelectDropDown *Drop = Last<TfrmChargeSelectDropDown>())
        Drop->Close();
    FreeReleased();
    // Any messages caught on the way are printed on failure, since they often tell why the list
    // did not open.
    ASSERT_TRUE(ClickCharge(Frame, 1101)) << Caught.Messages.join(u' ').toStdString();
    Grabbed(Host.get(), "TfraLineItemEditing");
    EXPECT_EQ(Last<TfrmChargeSelectDropDown>(), nullptr) << "the drop-down closed";
    EXPECT_EQ(Frame.TransactionID(), 1101);
    EXPECT_TRUE(Frame.ExistingCharge());
    EXPECT_TRUE(Frame.febCharges->Text().startsWith(QStringLiteral("04/08/2024 - ")));
    EXPECT_TRUE(Frame.grdLineItems->isVisible());
    EXPECT_TRUE(Frame.pnlHint->isHidden());
    ASSERT_EQ(Frame.cdsLineItems->RecordCount(), 1);
    EXPECT_EQ(Cell(Frame, 0, "Total"), QStringLiteral("150.00"));
    EXPECT_EQ(Cell(Frame, 0, "Balance"), QStringLiteral("10.00"));
    EXPECT_EQ(Cell(Frame, 0, "PatientOwes"), QStringLiteral("10.00"));
    // The policies of the charge's date, primary first, and the transactions applied to it.
    ASSERT_FALSE(Frame.Policies().empty());
    EXPECT_EQ(Frame.Policies().front().OrderID, 1);
    EXPECT_TRUE(Frame.grdPolicies->isVisible());
    QStringList Linked;
    for (const TLineItemLinkedTransaction &T : Frame.LinkedTransactions())
        Linked << T.Description;
    EXPECT_EQ(Linked, (QStringList{QStringLiteral("Payment - Insurance"),
                                   QStringLiteral("Adjustment"), QStringLiteral("Write Off")}));
    EXPECT_EQ(Frame.InsurancePaidAmount(), C("90"));
    EXPECT_EQ(Frame.WriteOffAmount(), C("5"));
    // The one payment in the list is the insurance's, so nothing is counted as paid by the
    // patient.
    EXPECT_EQ(Frame.PatientPaidAmount(), Currency());
}

TEST_F(AllocationGrid, TypedAmountsDivideTheLineAndTextThatIsNoAmountKeepsIt) {
    TfraLineItemEditing &Frame = Shown();
    int Modified = 0;
    // Set before the charge is chosen so that the choice itself is counted.
    Frame.OnModify = [&Modified](TObject *) { ++Modified; };
    Frame.SelectChargeByTransactionID(1190);
    ASSERT_EQ(Frame.cdsLineItems->RecordCount(), 2);
    EXPECT_EQ(Modified, 1) << "the charge chosen; loading its lines is no change";
    TField *Payment = Frame.cdsLineItems->FieldByName(QStringLiteral("Payment"));
    Frame.cdsLineItems->SetRecNo(1);
    Frame.cdsLineItems->Edit();
    // Two amounts in one edit, without a post between them, as when a user corrects himself. The
    // line owes 10 and 50: 80 takes the patient's 10 and then 70 from the insurance, leaving -20.
    // The 30 typed first must not count as well.
    Payment->SetText(QStringLiteral("30"));
    Payment->SetText(QStringLiteral("80"));
    Frame.cdsLineItems->Post();
    EXPECT_EQ(Cell(Frame, 0, "PatientOwes"), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(Frame, 0, "InsuranceOwes"), QStringLiteral("(20.00)"));
    EXPECT_EQ(Frame.PaymentTotal(), C("80"));
    // A lower bound only, since how often one edit reports a change is not fixed.
    EXPECT_GE(Modified, 2);

    // Collects the texts of the boxes shown while the function runs. The abort is caught inside
    // it, so the edit can still be cancelled before the boxes are compared.
    const QStringList Boxes = AnsweredBoxes([&] {
        Frame.cdsLineItems->SetRecNo(1);
        Frame.cdsLineItems->Edit();
        EXPECT_THROW(Payment->SetText(QStringLiteral("abc")), EAbort);
        Frame.cdsLineItems->Cancel();
    });
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("abc is not a valid currency amount.")});
    EXPECT_EQ(Cell(Frame, 0, "Payment"), QStringLiteral("80.00"));

    // A debit: typed positive, stored negative, and the shares rise.
    Frame.SetCredit(false);
    // Reads the current record, which Cell has just left at the first row. The field holds -80
    // while the cell shows 80.00, so the sign lives in the credit setting and not in what the user
    // sees.
    EXPECT_EQ(Payment->AsCurrency(), C("-80"));
    EXPECT_EQ(Cell(Frame, 0, "Payment"), QStringLiteral("80.00"));
    // The first line now carries 140.00 in shares, and 140 - 80 is its 60.00 again.
    for (const TLineItemShares &L : Frame.Division().Lines())
        EXPECT_EQ(L.Unbalanced(), Currency());
}

TEST_F(AllocationGrid, AnEditedPaymentsOwnAmountsComeBackIntoItsLines) {
    TfraLineItemEditing &Frame = Shown();
    Frame.SetLineItemColumns(
        {TLineItemColumn::lcPayment, TLineItemColumn::lcWriteOff, TLineItemColumn::lcInsReason});
    int Modified = 0;
    Frame.OnModify = [&Modified](TObject *) { ++Modified; };
    // The insurance's payment of 90.00 on Thomas's first visit, its line denied in part.
    Frame.EditExistingTransaction(1104, 1101, 0, 5, 1, C("-90"), QStringLiteral("P"));
    EXPECT_EQ(Modified, 0) << "loading an existing transaction is no change";
    ASSERT_EQ(Frame.cdsLineItems->RecordCount(), 1);
    EXPECT_EQ(Cell(Frame, 0, "Payment"), QStringLiteral("90.00"));
    EXPECT_EQ(Cell(Frame, 0, "Balance"), QStringLiteral("100.00"));
    EXPECT_EQ(Cell(Frame, 0, "PatientOwes"), QStringLiteral("10.00"));
    EXPECT_EQ(Cell(Frame, 0, "InsReasonID"), QStringLiteral("Not a covered service"));
    // The line remembers the stored row it came from, which ties the edited amount to that row.
    EXPECT_EQ(
        Frame.cdsLineItems->FieldByName(QStringLiteral("ExistingSubTransactionID"))->AsInteger(),
        1102);
    // The payment itself is not among the others applied to the charge.
    for (const TLineItemLinkedTransaction &T : Frame.LinkedTransactions())
        EXPECT_NE(T.TransactionID, 1104);
    // Zero here and 90.00 when the charge is merely chosen: the edited payment must not be counted
    // a second time.
    EXPECT_EQ(Frame.InsurancePaidAmount(), Currency());
}

TEST_F(AllocationGrid, TheUnappliedChoiceShowsTheAmountBoxAndLocation) {
    TfraLineItemEditing &Frame = Shown();
    Frame.SetAllowUnapplied(true);
    Frame.SetApplyPatientID(5);
    QTest::mouseClick(Frame.febCharges, Qt::LeftButton);
    TfrmChargeSelectDropDown *Drop = Last<TfrmChargeSelectDropDown>();
    ASSERT_NE(Drop, nullptr);
    EXPECT_TRUE(Drop->pnlUnapplied->isVisible());
    QTest::mouseClick(Drop->bbnUnapplied, Qt::LeftButton);
    FreeReleased();
    // Zero means the unapplied choice and -1 that nothing has been chosen yet, so the two must not
    // be treated alike.
    EXPECT_EQ(Frame.TransactionID(), 0);
    EXPECT_FALSE(Frame.ExistingCharge());
    EXPECT_EQ(Frame.febCharges->Text(), QStringLiteral("Unapplied / Pre-Payment"));
    EXPECT_TRUE(Frame.pnlNonLineItem->isVisible());
    EXPECT_TRUE(Frame.cbxLocationID->isVisible());
    EXPECT_TRUE(Frame.bbnWriteOff->isHidden());
    EXPECT_TRUE(Frame.grdLineItems->isHidden());
    ASSERT_TRUE(ChooseByDownKeys(Frame.cbxLocationID, QStringLiteral("Main Location")));
    EXPECT_EQ(Frame.TransLocationID(), 1);
    // Selects what the box already holds, so that typing replaces it instead of adding to it.
    Frame.edtNonLineItem->selectAll();
    FocusAndType(Frame.edtNonLineItem, QStringLiteral("25.50"));
    EXPECT_EQ(Frame.PaymentTotal(), C("25.5"));
    // The same amount with two signs: 25.50 as the user sees it in the total, and -25.50 as a
    // credit is stored.
    EXPECT_EQ(Frame.NonLineItemAmount(), C("-25.5"));
}

TEST_F(AllocationGrid, TabShiftTabAndEnterWalkTheEditableColumnsAndWrapRows) {
    TfraLineItemEditing &Frame = Shown();
    Frame.SelectChargeByTransactionID(1190);
    TdxDBGrid *Grid = Frame.grdLineItems;
    Grid->setFocus();
    Grid->SetFocusedRow(0);
    // Row and field name in one text, so a wrong row and a wrong column both show in the message.
    // The field is empty when no column has the focus.
    const auto Focused = [Grid] {
        return QStringLiteral("%1:%2")
            .arg(Grid->FocusedRow())
            .arg(Grid->FocusedColumn() ? Grid->FocusedColumn()->FieldName() : QString());
    };
    // The focus is set before the columns are, so this also checks that choosing the columns moves
    // it to the first editable one.
    Frame.SetLineItemColumns({TLineItemColumn::lcPayment, TLineItemColumn::lcWriteOff});
    EXPECT_EQ(Focused(), QStringLiteral("0:Payment"));
    // Each step starts where the one before it ended. Enter moves as Tab does; Tab from the last
    // editable column goes to the first one of the next row, and Shift+Tab from there goes back.
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char *Then;
    } Walk[] = {{Qt::Key_Tab, Qt::NoModifier, "0:WriteOff"},
                {Qt::Key_Return, Qt::NoModifier, "0:PatientOwes"},
                {Qt::Key_Tab, Qt::NoModifier, "0:InsuranceOwes"},
                {Qt::Key_Tab, Qt::NoModifier, "0:InsuranceOrderID"},
                {Qt::Key_Tab, Qt::NoModifier, "1:Payment"},
                {Qt::Key_Tab, Qt::ShiftModifier, "0:InsuranceOrderID"},
                {Qt::Key_Tab, Qt::ShiftModifier, "0:InsuranceOwes"}};
    for (const auto &Step : Walk) {
        QTest::keyClick(Grid, Qt::Key(Step.Key), Step.Modifiers);
        EXPECT_EQ(Focused(), QLatin1String(Step.Then));
    }
    // A click on a read-only cell lands on the next editable column.
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {},
                      Grid->visualRect(Grid->model()->index(1, 0)).center());
    // Pending events are run first, so that a focus move made after the click has happened before
    // it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(Focused(), QStringLiteral("1:Payment"));
    // No message may have come up during the whole walk; moving through cells without typing must
    // not raise a complaint.
    EXPECT_EQ(Caught.Messages, QStringList());
}

TEST_F(AllocationGrid, TheDropDownPlacesItselfAboveAtTheBottomAndChoosesOnlyOnARealClick) {
    TfraLineItemEditing &Frame = Shown();
    Frame.SetApplyPatientID(5);
    // The leading colons are needed: the variable's own name already hides the function in its
    // initialiser.
    const QSize Screen = ::Screen().ScreenRect().size();
    // The charge box a little above the screen's bottom edge.
    const int BoxTop = Frame.febCharges->mapToGlobal(QPoint(0, 0)).y();
    // Moves the host by the distance that puts the box 40 pixels above the bottom. With a screen
    // 1080 high and the box at 300, that is 1080 - 40 - 300 = 740 down, so the box lands at 1040
    // and the list has no room below it.
    Host->move(Host->x(), Host->y() + Screen.height() - 40 - BoxTop);
    QCoreApplication::processEvents();
    QTest::keyClick(Frame.febCharges, Qt::Key_Down);
    TfrmChargeSelectDropDown *Drop = Last<TfrmChargeSelectDropDown>();
    ASSERT_NE(Drop, nullptr);
    EXPECT_LE(Drop->geometry().bottom(), Frame.febCharges->mapToGlobal(QPoint(0, 0)).y());
    // A release without a press in the list (a wheel, a drag from outside) chooses nothing.
    QTest::mouseRelease(Drop->drwCharges->viewport(), Qt::LeftButton, {},
                        RowCentre(Drop->drwCharges, 1));
    // The very same window must still be open, and the frame still without a choice.
    EXPECT_EQ(Last<TfrmChargeSelectDropDown>(), Drop);
    EXPECT_EQ(Frame.TransactionID(), -1);
    // Another window active: it closes without a choice.
    auto Other = std::make_unique<TfrmZOLTForm>(nullptr);
    ShowActive(*Other);
    // Frees the closed drop-down, so the old pointer must not be used from here on.
    FreeReleased();
    EXPECT_EQ(Last<TfrmChargeSelectDropDown>(), nullptr);
    EXPECT_EQ(Frame.TransactionID(), -1);
}

TEST_F(AllocationGrid, WithPaidChargesHiddenAnAllPaidAccountSaysHowToSeeThem) {
    // The account has no visits at all, so the first text comes from the checkbox being on, not
    // from paid charges being found.
    Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, "
                        "ResponsiblePatientID) VALUES (1199, 'Paid', 'Upfront', 1199)"));
    TPatientVisitLister Lister;
    // The window is given the address of a lister that lives in this test, so it is closed below
    // while the lister still exists. The callback ignores whatever it is told.
    TfrmChargeSelectDropDown *Drop = TfrmChargeSelectDropDown::Open(
        1199, nullptr, &Lister, [](auto...) {}, 0, false);
    EXPECT_TRUE(Drop->lblNoCharges->isVisible());
    EXPECT_EQ(Drop->lblNoCharges->text(),
              QStringLiteral("There are no unpaid visits for this patient.  To see paid visits, "
                             "uncheck the \"Don't show paid charges\" checkbox to the right."));
    QTest::mouseClick(Drop->chkHidePaid, Qt::LeftButton);
    EXPECT_EQ(Drop->lblNoCharges->text(), QStringLiteral("The are no visits for this patient."));
    Drop->Close();
}

namespace {

// The stored state as text, one row per line with the fields joined by bars. Sorting on the letter
// puts the balance (B) first, then the lines (S), then the charge (T), which the test below relies
// on. The balance is that of patient 5 whatever the charge, so this suits his charges only.
QStringList Owed(std::int32_t Charge) {
    return TBillingSuite::Rows(
        QStringLiteral("SELECT 'S', p.SubTransactionID, p.PatientOwes, p.InsuranceOwes, "
                       "p.InsuranceOrderID FROM SubTPaid p JOIN SubTrans s ON s.SubTransactionID "
                       "= p.SubTransactionID WHERE s.TransactionID = %1 UNION ALL SELECT 'T', "
                       "TransactionID, PatientOwes, InsuranceOwes, 0 FROM TranPaid WHERE "
                       "TransactionID = %1 UNION ALL SELECT 'B', BalanceType, Balance, "
                       "BalanceIns, 0 FROM BALANCE WHERE PatientID = 5 AND BalanceType = 'P' "
                       "ORDER BY 1, 2")
            .arg(Charge));
}

} // namespace

TEST_F(AllocationGrid, AssigningResponsibilityStoresLinesChargeAndBalanceTogether) {
    {
        // The demo's balance brought up to date with the visit this suite added.
        TAccounting Accounting;
        // The visit was inserted directly into the tables, so the stored balance does not know of
        // it yet. Without this step the balance would change on saving for that reason too, and
        // the comparison with Before would prove nothing.
        Accounting.UseProgressWindow = false;
        Accounting.UpdateSinglePatientBalance(5);
    }
    const QStringList Before = Owed(1190);
    TfrmAssignResponsibility *Form = AssignResponsibilityMDI(1190, nullptr);
    ShowActive(*Form);
    TfraLineItemEditing &Frame = *Form->fraLineItemEditing;
    EXPECT_TRUE(Frame.grdLineItems->ColumnByFieldName(QStringLiteral("Payment"))->Visible() ==
                false);
    // The charge cannot change here.
    const QStringList Said =
        AnsweredBoxes([&] { QTest::mouseClick(Frame.febCharges, Qt::LeftButton); });
    EXPECT_EQ(Said, QStringList{QStringLiteral(
                        "You can not change the charge you are looking at when assigning "
                        "responsibility.")});
    EXPECT_EQ(Last<TfrmChargeSelectDropDown>(), nullptr);

    // 40.00 of the second line from the insurance to the patient, typed into its cell.
    TdxDBGrid *Grid = Frame.grdLineItems;
    Grid->setFocus();
    Grid->SetFocusedRow(1);
    Grid->SetFocusedColumn(Grid->ColumnByFieldName(QStringLiteral("PatientOwes")));
    // Opens the cell's editor, which the search below then finds as a child of the grid. The row
    // and column must be focused first, as the editor opens on the focused cell.
    Grid->ShowEditor();
    auto *Editor = Grid->findChild<QLineEdit *>();
    ASSERT_NE(Editor, nullptr);
    Editor->setFocus();
    Editor->selectAll();
    TypeKeys(Editor, QStringLiteral("40.00"));
    // Enter commits the typed text to the line; until then the form need not know of a change.
    QTest::keyClick(Editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form->Modified());
    EXPECT_EQ(Cell(Frame, 1, "InsuranceOwes"), QStringLiteral("0.00"));
    ASSERT_TRUE(Form->Save(false, false, true)) << Caught.Messages.join(u' ').toStdString();
    const QStringList After = Owed(1190);
    // Skips the balance in row 0. The second line moves from 0 and 400000 to 400000 and 0 and
    // loses its policy, and the charge follows: 100000 + 400000 = 500000 for the patient, 900000 -
    // 400000 = 500000 for the insurance.
    EXPECT_EQ(After.mid(1), (QStringList{QStringLiteral("S|1190|100000|500000|1"),
                                         QStringLiteral("S|1191|400000|0|0"),
                                         QStringLiteral("T|1190|500000|500000|0")}))
        << After.join(u' ').toStdString();
    // The balance stored with them is the recalculated one: recalculating again changes nothing.
    EXPECT_NE(After.value(0), Before.value(0));
    TAccounting Accounting;
    Accounting.UseProgressWindow = false;
    Accounting.UpdateSingleTransaction(1190);
    Accounting.UpdateSinglePatientBalance(5);
    // Compares lines, charge and balance at once after the separate recalculation.
    EXPECT_EQ(Owed(1190), After);
    Form->Cancel(true);
}

TEST_F(AllocationGrid, ALineWithoutItsOwedRowStoresNothing) {
    // Gives the first line a known split, all 60.00 on the insurance, so that the 25 typed below
    // is a real change whatever ran before.
    Exec(QStringLiteral("UPDATE SubTPaid SET PatientOwes = 0, InsuranceOwes = 600000 WHERE "
                        "SubTransactionID = 1190"));
    TfrmAssignResponsibility *Form = AssignResponsibilityMDI(1190, nullptr);
    TfraLineItemEditing &Frame = *Form->fraLineItemEditing;
    Frame.cdsLineItems->SetRecNo(1);
    Frame.cdsLineItems->Edit();
    Frame.cdsLineItems->FieldByName(QStringLiteral("PatientOwes"))->SetText(QStringLiteral("25"));
    Frame.cdsLineItems->Post();
    // Deleted after the form has loaded both lines, so the gap is met while saving. The first line
    // has a valid change waiting, which makes a partial store visible.
    Exec(QStringLiteral("DELETE FROM SubTPaid WHERE SubTransactionID = 1191"));
    // Taken after the deletion, so the comparison covers just what Save does.
    const QStringList Before = Owed(1190);
    // Stays empty if nothing is thrown, and the comparison below then fails.
    QString Refused;
    try {
        Form->Save(false, false, true);
    } catch (const Exception &E) {
        Refused = E.Message();
    }
    EXPECT_EQ(Refused, QStringLiteral("Could not find SubTransID!"));
    // The first line's new 25.00 must not be in the table either: all or nothing.
    EXPECT_EQ(Owed(1190), Before);
    Form->Cancel(true);
    // Puts the deleted row back, with its 40.00 on the insurance, for tests that run after this
    // one.
    Exec(QStringLiteral("INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
                        "EmployerOwes, InsuranceOrderID) VALUES (1191, 0, 400000, 0, 1)"));
}

TEST_F(AllocationGrid, TheAccountTabsCommandOpensItForItsCharge) {
    // Opens the window by its name and a text of parameters, the way another window does it, so
    // the test depends on both spellings.
    BillingNeighbourWindows().Open(QLatin1String(BillingWindows::AssignResponsibility),
                                   QStringLiteral("TransactionID=1107"));
    TfrmAssignResponsibility *Form = Last<TfrmAssignResponsibility>();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->fraLineItemEditing->TransactionID(), 1107);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Assign Responsibility"));
    Form->Cancel(true);
    // An employer visit: the employer's share shows, the insurance's and the policy do not.
    TfrmAssignResponsibility *Employer = AssignResponsibilityMDI(6, nullptr);
    TdxDBGrid *Grid = Employer->fraLineItemEditing->grdLineItems;
    EXPECT_TRUE(Employer->fraLineItemEditing->EmployerVisit());
    // The full list of captions in order, so an extra column fails the test as well as one that is
    // lacking.
    EXPECT_EQ(ShownColumnCaptions(Grid),
              (QStringList{"Item", "Total", "Balance", "Pat Owes", "Emp Owes"}));
    Employer->Cancel(true);
    // With no charge given the window still opens: the account is 0 and the charge -1, nothing
    // chosen, and not the 0 that marks the unapplied choice.
    TfrmAssignResponsibility *Empty = AssignResponsibilityMDI(0, nullptr);
    EXPECT_EQ(Empty->fraLineItemEditing->ApplyPatientID(), 0);
    EXPECT_EQ(Empty->fraLineItemEditing->TransactionID(), -1);
    Empty->Cancel(true);
}
