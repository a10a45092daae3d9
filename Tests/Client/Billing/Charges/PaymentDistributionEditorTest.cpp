// The payment distribution editor against the demo practice: the seeded remittance posted claim
// by claim through Post and Save and Add, each claim matched by its control number and filled,
// with exact lines, adjustment codes, owed amounts and balances; a failure inside the save
// storing nothing.

#include "BillingSuite.h"

#include "uFrameLineItemEditing.h"
#include "uPaymentDistributionEditor.h"
#include "uPaymentEditor.h"
#include "uRemitInclude.h"
#include "uANSIX12v5010Remit.h"

#include "Claims/RemitFixtures.h"

#include "uAccounting.h"
#include "uAccountingConsts.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTEditorBase.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QDate>
#include <QDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>

namespace {

// The remittance and its two claims are already in the demo data; PdRows doesn't insert them. The
// first test relies on their posting order: MarcoClaim comes up first and ThomasClaim after it.
const QString PdDemoRemit = QStringLiteral("5E1A0C7B3D2F4A8E9B6C1D0E2F3A4B01");
const QString MarcoClaim = QStringLiteral("5E1A0C7B3D2F4A8E9B6C1D0E2F3A4C01");
const QString ThomasClaim = QStringLiteral("5E1A0C7B3D2F4A8E9B6C1D0E2F3A4C02");

// Each line of the grid as "code|payment|write-off".
QStringList PdLines(TfraLineItemEditing &Frame) {
    QStringList Result;
    TClientDataSet *Data = Frame.cdsLineItems;
    // The walk moves the data set's own cursor, so the current record changes while the rows are
    // read. Amounts are printed as Currency renders them, without decimals when whole: 90.00
    // becomes "90".
    for (Data->First(); !Data->Eof(); Data->Next())
        Result << QStringLiteral("%1|%2|%3")
                      .arg(Data->FieldByName(QStringLiteral("ProcedureCode"))->AsString(),
                           Data->FieldByName(QStringLiteral("Payment"))->AsCurrency().ToString(),
                           Data->FieldByName(QStringLiteral("WriteOff"))->AsCurrency().ToString());
    // Puts the cursor back on the first line, so a test that goes on with the same editor doesn't
    // find it past the end.
    Data->First();
    return Result;
}

// Marco's (1) visits with one 99214 line of 100.00 each: 1391 on 07/01/2024, 1392 and 1393 on
// 07/02/2024; and remitted claims of another remittance pointing at them in every way a match
// can go.
const char *const PdRows[] = {
    "INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) VALUES (1391, 1, "
    "julianday('2024-07-01') - 2415018.5, 'I'), (1392, 1, julianday('2024-07-02') - 2415018.5, "
    "'I'), (1393, 1, julianday('2024-07-02') - 2415018.5, 'I')",
    "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, EndDate, Quantity, Price, "
    "ProcedureCodeID) SELECT V.VisitID, V.VisitID, V.VisitStartDate, V.VisitStartDate, 1, "
    "1000000, (SELECT ProcedureCodeID FROM ProcCode WHERE ProcedureCode = '99214') FROM Visits V "
    "WHERE V.VisitID IN (1391, 1392, 1393)",
    "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
    "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
    "HasComments, UserID, TransactionLocked) SELECT VisitID, 'V', 1, VisitStartDate, 0, VisitID, "
    "1000000, 1, 1, 'P', 'F', 1, 'F' FROM Visits WHERE VisitID IN (1391, 1392, 1393)",
    "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID, "
    "LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) SELECT VisitID, VisitID, "
    "'V', VisitID, 0, 1000000, VisitStartDate FROM Visits WHERE VisitID IN (1391, 1392, 1393)",
    "INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes, "
    "InsuranceOrderID, AgingDate) SELECT VisitID, 0, 1000000, 0, 1, VisitStartDate FROM Visits "
    "WHERE VisitID IN (1391, 1392, 1393)",
    "INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) SELECT "
    "VisitID, 0, 1000000, 0 FROM Visits WHERE VisitID IN (1391, 1392, 1393)",
    "INSERT INTO RemitsCL (REMITCLAIMID, REMITID, PATIENTID, DOCTORID, CLAIMDATE, CLAIMAMOUNT, "
    "PAYMENTAMOUNT, REMITCLAIMSTATUS) VALUES ('CB', 'R2', 1, 1, 0, 10000, 8000, 'U'), ('CC', "
    "'R2', 1, 1, 0, 10000, 8000, 'U'), ('CD', 'R2', 1, 1, 0, 10000, 8000, 'U'), ('CE', 'R2', 1, "
    "1, 0, 0, 0, 'U')",
    "INSERT INTO RemitsLI (REMITLINEITEMID, REMITCLAIMID, LINEITEMCONTROLNUMBER, PROCEDURECODE, "
    "SERVICEFROMDATE, SERVICETODATE, SUBMITTEDAMOUNT, PAYMENTAMOUNT, WRITEOFFAMOUNT) VALUES "
    "('LB', 'CB', 1101, '99214', julianday('2024-07-01') - 2415018.5, julianday('2024-07-01') - "
    "2415018.5, 10000, 8000, 0), ('LC', 'CC', -1, '99214', julianday('2024-07-01') - 2415018.5, "
    "julianday('2024-07-01') - 2415018.5, 10000, 8000, 0), ('LD', 'CD', -1, '99214', "
    "julianday('2024-07-02') - 2415018.5, julianday('2024-07-02') - 2415018.5, 10000, 8000, 0)",
};

} // namespace

// Fixture shared by all the tests below. The extra charges go in once for the suite, and each test
// then logs in, opens the main window and works through real editor forms. Amounts come in two
// scales: payments and Remits* tables hold hundredths (8000 is 80.00), while Trans, SubTrans and
// TranPaid hold ten-thousandths (800000 is 80.00).
class PaymentDistributions : public TBillingSuite {
protected:
    // This static method hides the one of the base class, so the base has to be called by name,
    // and first, because the inserts below need its database.
    static void SetUpTestSuite() {
        TBillingSuite::SetUpTestSuite();
        // The order of the statements matters: those after the first select from the Visits rows
        // it adds. Each visit's number is reused as its TreatmentID, TransactionID and
        // SubTransactionID, so 1391 names both the visit and its charge. Dates are stored as days
        // since 1899-12-30, hence the subtraction of 2415018.5 from the Julian day: 07/01/2024
        // becomes 45474.
        for (const char *Sql : PdRows)
            Exec(QLatin1String(Sql));
    }
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
        TZOLTDataList *Settings = Session->Login().LookUpConfig(QStringLiteral("Application"));
        if (!Settings)
            Settings = Session->Login().AddConfig(QStringLiteral("Application"));
        // Added just when missing, so a value already in the configuration stays as it is.
        if (!Settings->LookUp(QStringLiteral("UseChartNumber")))
            Settings->AddConfigItem(QStringLiteral("UseChartNumber"), false);
        // Another suite's double may have taken the payment editor's opener.
        PaymentDistributionOpener() = &TfrmPaymentDistributionEditor::Open;
    }
    // Closes whatever a test left open, including after an ASSERT that returned early.
    // Distribution editors go first because they were opened on a payment editor; the remaining
    // editors follow, and the main window comes last.
    void TearDown() override {
        // The hook is static and outlives the test that set it. Left in place, it would make a
        // later test's save throw.
        TfrmPaymentDistributionEditor::SaveStepHook() = {};
        // The list holds guarded pointers, which turn null when a form is destroyed; dynamic_cast
        // then yields null too and the entry is skipped.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmPaymentDistributionEditor *>(Form.data()))
                Editor->Cancel(true);
        // Lets the cancelled distribution editors go before the second pass walks the form list
        // and closes the payment editors.
        FreeReleased();
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(Form.data()))
                Editor->Cancel(true);
        FreeReleased();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }

    // The remit manager's new payment for the remittance (the demo one by default).
    TfrmPaymentEditor *RemitPayment(const QString &RemitID = PdDemoRemit, int Amount = 13000) {
        TNewPayment New;
        New.PaymentDate = QDateToDateTime(QDate(2024, 3, 8));
        New.CheckDate = QDateToDateTime(QDate(2024, 3, 5));
        New.Amount = Amount;
        New.PaymentType = QStringLiteral("I");
        New.RemitID = RemitID;
        New.RemitType = QStringLiteral("E");
        New.InsurancePaymentType = QStringLiteral("H");
        TfrmPaymentEditor *Editor = uPaymentEditor::AddPaymentMDI(&New, nullptr);
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    // The distributions page, then Post (Ctrl+P), saving the new payment when asked.
    void Post(TfrmPaymentEditor &Payment) {
        QTest::mouseClick(Payment.pgcDistributions->tabBar(), Qt::LeftButton, {},
                          Payment.pgcDistributions->tabBar()->tabRect(1).center());
        AnsweredBoxes([&] { QTest::keyClick(&Payment, Qt::Key_P, Qt::ControlModifier); },
                      {TAnswer::Yes});
        FreeReleased();
    }
    // A new distribution of the payment, matched to the remitted claim.
    static TfrmPaymentDistributionEditor *Posting(TfrmPaymentEditor *Payment,
                                                  const QString &Claim) {
        TPaymentDistributionRequest Request;
        Request.PaymentEditor = Payment;
        Request.Columns = {TLineItemColumn::lcPayment, TLineItemColumn::lcWriteOff,
                           TLineItemColumn::lcInsReason};
        Request.RemitClaimID = Claim;
        return dynamic_cast<TfrmPaymentDistributionEditor *>(
            TfrmPaymentDistributionEditor::Open(Request));
    }
    // Reopens a stored distribution. Transaction is the distribution's own Trans row, Linked the
    // charge it pays and WriteOff the Trans row of its write-off, as found in
    // PayDTail.LinkedWriteOffID.
    static TfrmPaymentDistributionEditor *Editing(TfrmPaymentEditor *Payment, int Transaction,
                                                  int Linked, int Patient, int WriteOff) {
        TPaymentDistributionRequest Request;
        Request.PaymentEditor = Payment;
        Request.Adding = false;
        Request.Columns = {TLineItemColumn::lcPayment, TLineItemColumn::lcWriteOff,
                           TLineItemColumn::lcInsReason};
        Request.TransactionID = Transaction;
        Request.LinkedTransactionID = Linked;
        Request.PersonID = Patient;
        Request.WriteOffID = WriteOff;
        return dynamic_cast<TfrmPaymentDistributionEditor *>(
            TfrmPaymentDistributionEditor::Open(Request));
    }
    // A saved insurance check of 80.00 with no remittance.
    TfrmPaymentEditor *SavedInsurancePayment() {
        TNewPayment New;
        New.PaymentDate = QDateToDateTime(QDate(2024, 7, 8));
        New.Amount = 8000;
        New.PaymentType = QStringLiteral("I");
        New.RemitType = QStringLiteral("N");
        New.InsurancePaymentType = QStringLiteral("H");
        TfrmPaymentEditor *Editor = uPaymentEditor::AddPaymentMDI(&New, nullptr);
        if (!Editor)
            return nullptr;
        ShowActive(*Editor);
        bool Saved = false;
        // As Add saves it before its first distribution: without the checks of a finished payment.
        AnsweredBoxes([&] { Saved = Editor->Save(false, false, false); }, {TAnswer::Yes});
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a pointer can't compile. The editor's balloon is added as the reason for the
        // refusal.
        EXPECT_TRUE(Saved) << Balloon(*Editor).toStdString();
        return Saved ? Editor : nullptr;
    }
    // Text of the first balloon showing on the form, or an empty string when there is none.
    static QString Balloon(TfrmZOLTForm &Editor) {
        return Editor.bhmZOLT->Count() > 0 ? Editor.bhmZOLT->Balloons(0)->PrimaryMessage()
                                           : QString();
    }
    // What the charge and its patient hold now, and what the accounting code works out again.
    static QStringList Owed(int Charge, int Patient) {
        return Rows(QStringLiteral("SELECT PatientOwes, InsuranceOwes, EmployerOwes FROM TranPaid "
                                   "WHERE TransactionID = %1")
                        .arg(Charge)) +
               Rows(QStringLiteral("SELECT * FROM Balance WHERE PatientID = %1").arg(Patient));
    }
    // Runs the accounting code over the charge, then over the patient's balance, and reads the
    // result. This overwrites the stored figures, so a test must take Owed into a variable
    // beforehand. Calling both inside one EXPECT_EQ would leave their order open and could compare
    // the new figures with themselves.
    static QStringList Recalculated(int Charge, int Patient) {
        TAccounting Accounting;
        // Keeps the recalculation from putting up its progress window during the test.
        Accounting.UseProgressWindow = false;
        Accounting.UpdateSingleTransaction(Charge);
        Accounting.UpdateSinglePatientBalance(Patient);
        return Owed(Charge, Patient);
    }
};

// Follows one editor through the whole remittance: matched and filled, stored by Save and Add,
// reloaded with the next claim, closed after the last. The database is checked after each save,
// and the payment and remittance at the end.
TEST_F(PaymentDistributions, TheDemoRemittanceIsPostedClaimByClaimWithExactLines) {
    TfrmPaymentEditor *Payment = RemitPayment();
    ASSERT_NE(Payment, nullptr) << Caught.Messages.join(u' ').toStdString();
    // Post saves the new payment first when asked, then the first claim is matched: Marco's
    // visit by the control numbers of its lines.
    Post(*Payment);
    auto *Editor = Last<TfrmPaymentDistributionEditor>();
    ASSERT_NE(Editor, nullptr) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Editor->RemitClaimID(), MarcoClaim);
    EXPECT_EQ(Editor->fraLineItemEditing->TransactionID(), 1);
    // Shows that the match came from the control number of the line and not from comparing codes
    // and dates.
    EXPECT_TRUE(Editor->Diagnostic().contains(QStringLiteral("Remit Line Item Control Number: 1")))
        << Editor->Diagnostic().toStdString();
    EXPECT_EQ(PdLines(*Editor->fraLineItemEditing), QStringList({"99214|90|20", "94010|40|20"}));
    EXPECT_EQ(Editor->cdsPayInsAdj->RecordCount(), 4);
    // From here to the grab a picture of the filled editor is written below the working directory.
    // Nothing is checked on it; the short wait gives the resized form time to lay itself out.
    Editor->resize(900, 640);
    QDir().mkpath(QStringLiteral("payments"));
    QTest::qWait(20);
    Editor->grab().save(QStringLiteral("payments/TfrmPaymentDistributionEditor.png"));

    // Save and Add: stored, then the next unposted claim, Thomas's denied one.
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton); });
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u' ').toStdString();
    // The same editor object has to be on top again: Save and Add reloads it for the next claim
    // and doesn't open a second one.
    ASSERT_EQ(Last<TfrmPaymentDistributionEditor>(), Editor)
        << Caught.Messages.join(u' ').toStdString();
    const int PaymentID = Payment->PaymentID();
    const QStringList Marco = Rows(
        QStringLiteral("SELECT TransactionID FROM Trans WHERE TransactionType = 'P' AND DetailID = "
                       "%1 AND LinkedTransactionID = 1")
            .arg(PaymentID));
    // Exactly one distribution may exist for this payment and charge. The check also guards the
    // uses of Marco[0] below.
    ASSERT_EQ(Marco.size(), 1);
    // The lines sum to the claim's payment; each charge line is its payment and its codes.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TransactionAmount, (SELECT SUM(SubTransactionAmount) "
                                  "FROM SubTrans WHERE TransactionID = %1) FROM Trans WHERE "
                                  "TransactionID = %1")
                       .arg(Marco[0])),
              QStringList({"-1300000|-1300000"}));
    // Compares each charge line with its payment, sign turned, plus its adjustment codes. The
    // 120.00 line paid with 90.00 needs 30.00 of codes, the 80.00 line paid with 40.00 needs
    // 40.00. COALESCE makes a line without codes count as 0, where a NULL sum would blank the
    // whole expression.
    EXPECT_EQ(Rows(QStringLiteral(
                       "SELECT C.SubTransactionAmount, -P.SubTransactionAmount + (SELECT "
                       "COALESCE(SUM(A.ADJUSTMENTAMOUNT), 0) FROM PayInsAdj A WHERE "
                       "A.TRANSACTIONID = %1 AND A.LINKEDSUBTRANSACTIONID = C.SubTransactionID) "
                       "FROM SubTrans P JOIN SubTrans C ON C.SubTransactionID = "
                       "P.LinkedSubTransactionID WHERE P.TransactionID = %1 ORDER BY 1")
                       .arg(Marco[0])),
              QStringList({"800000|800000", "1200000|1200000"}));
    // Reaches the write-off through the link in PayDTail. The two lines' 20.00 each are stored as
    // one transaction of -400000.
    EXPECT_EQ(Rows(QStringLiteral("SELECT W.TransactionAmount, WO.WriteOffType FROM PayDTail D "
                                  "JOIN Trans W ON W.TransactionID = D.LinkedWriteOffID JOIN "
                                  "WriteOff WO ON WO.WriteOffID = W.DetailID WHERE D.TransactionID "
                                  "= %1")
                       .arg(Marco[0])),
              QStringList({"-400000|I"}));
    // Taken before Recalculated runs, since that call replaces the stored figures.
    const QStringList MarcoOwed = Owed(1, 1);
    EXPECT_EQ(Recalculated(1, 1), MarcoOwed);
    EXPECT_EQ(Rows(QStringLiteral("SELECT REMITCLAIMSTATUS FROM RemitsCL WHERE REMITCLAIMID = '%1'")
                       .arg(MarcoClaim)),
              QStringList({"P"}));
    EXPECT_EQ(Editor->RemitClaimID(), ThomasClaim);
    EXPECT_EQ(Editor->fraLineItemEditing->TransactionID(), 1101);
    // Its visit carries a write-off already, so the denial's is left to the user; its line
    // still gets a row of 0.00 at the save.
    EXPECT_EQ(PdLines(*Editor->fraLineItemEditing), QStringList({"99214|0|0"}));

    // The last claim saved, nothing is left to post: the editor says so and closes.
    const QStringList Last =
        AnsweredBoxes([&] { QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton); });
    EXPECT_EQ(Last, QStringList({"There are no more remit items to post."}))
        << Caught.Messages.join(u' ').toStdString();
    FreeReleased();
    EXPECT_EQ(TBillingSuite::Last<TfrmPaymentDistributionEditor>(), nullptr);
    EXPECT_EQ(Rows(QStringLiteral("SELECT REMITCLAIMSTATUS FROM RemitsCL WHERE REMITID = '%1'")
                       .arg(PdDemoRemit)),
              QStringList({"P", "P"}));
    // A missing row would give an empty list, so this proves that the denied line was stored with
    // an amount of 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SubTransactionAmount FROM SubTrans WHERE TransactionID = "
                                  "(SELECT TransactionID FROM Trans WHERE TransactionType = 'P' "
                                  "AND DetailID = %1 AND LinkedTransactionID = 1101)")
                       .arg(PaymentID)),
              QStringList({"0"}));
    const QStringList ThomasOwed = Owed(1101, 5);
    EXPECT_EQ(Recalculated(1101, 5), ThomasOwed);
    // 130.00 received, less 130.00 for the first claim and 0.00 for the second, leaves nothing
    // unapplied.
    EXPECT_EQ(Rows(QStringLiteral("SELECT UnappliedAmount FROM Payments WHERE PaymentID = %1")
                       .arg(PaymentID)),
              QStringList({"0"}));
    // The status of the remittance as a whole is read after the payment itself has been saved,
    // once both of its claims are posted.
    ASSERT_TRUE(Payment->Save(false, false, true)) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(
        Rows(
            QStringLiteral("SELECT REMITSTATUS FROM Remits WHERE REMITID = '%1'").arg(PdDemoRemit)),
        QStringList({"P"}));
}

// Opens one editor per claim on the same payment and looks at which charge it selected. No case
// saves, so none changes what the next one finds.
TEST_F(PaymentDistributions, ARemittedClaimFindsItsChargeByControlNumberOrHitList) {
    TfrmPaymentEditor *Payment = RemitPayment();
    ASSERT_NE(Payment, nullptr);
    // Charge is the transaction the editor must select, -1 standing for none. Box is the message
    // it must show, an empty string meaning that no box may appear.
    const struct {
        const char *Claim;
        int Charge;
        const char *Box;
    } Cases[] = {
        // The control number names a line of that patient's visit.
        {"5E1A0C7B3D2F4A8E9B6C1D0E2F3A4C01", 1, ""},
        // It names another patient's visit: the codes and dates decide.
        {"CB", 1391, ""},
        {"CC", 1391, ""},
        // Two visits score alike: none is chosen, and the diagnostic says why.
        {"CD", -1, "Could not find a matching transaction based on remit information."},
        // No lines: nothing to match, nothing said.
        {"CE", -1, ""},
    };
    for (const auto &Case : Cases) {
        TfrmPaymentDistributionEditor *Editor = nullptr;
        const QStringList Boxes =
            AnsweredBoxes([&] { Editor = Posting(Payment, QLatin1String(Case.Claim)); });
        ASSERT_NE(Editor, nullptr) << Case.Claim;
        EXPECT_EQ(Editor->fraLineItemEditing->TransactionID(), Case.Charge) << Case.Claim;
        EXPECT_EQ(Boxes, *Case.Box ? QStringList{QLatin1String(Case.Box)} : QStringList{})
            << Case.Claim;
        // The line of CB carries control number 1101, a charge of patient 5, while the claim is
        // for patient 1. The check of the number must drop it to -1 before code 99214 and the date
        // 07/01/2024 lead to visit 1391.
        if (QLatin1String(Case.Claim) == u"CB")
            EXPECT_TRUE(Editor->Diagnostic().contains(u"TransID after verify: -1"))
                << Editor->Diagnostic().toStdString();
        // CD is dated 07/02/2024, when visits 1392 and 1393 both have a 99214 line of 100.00, so
        // neither fits better. The diagnostic must list the remitted lines that were tried.
        if (QLatin1String(Case.Claim) == u"CD")
            EXPECT_TRUE(Editor->Diagnostic().startsWith(u"Found Remit Line Items"))
                << Editor->Diagnostic().toStdString();
        Editor->Cancel(true);
        FreeReleased();
    }
}

// Takes one write-off through its life: created with a distribution on charge 1391, moved with it
// to 1392, then removed by clearing the cell. The transaction numbers read after the first save
// are used to the end, so a move that replaced the rows instead of updating them would fail.
TEST_F(PaymentDistributions, AWriteOffMovesWithItsDistributionAndGoesWhenCleared) {
    TfrmPaymentEditor *Payment = SavedInsurancePayment();
    ASSERT_NE(Payment, nullptr);
    TfrmPaymentDistributionEditor *Editor = Posting(Payment, QStringLiteral("CC"));
    ASSERT_NE(Editor, nullptr);
    Editor->fraLineItemEditing->SetLineValue(0, TLineItemField::lifWriteOff, Currency(15));
    ASSERT_TRUE(Editor->Save(true, false, true)) << Caught.Messages.join(u' ').toStdString();
    FreeReleased();
    // One row of the form "distribution|write-off", taken apart below by section.
    const QStringList Saved = Rows(
        QStringLiteral("SELECT T.TransactionID, D.LinkedWriteOffID FROM Trans T JOIN PayDTail D ON "
                       "D.TransactionID = T.TransactionID WHERE T.TransactionType = 'P' AND "
                       "T.DetailID = %1 AND "
                       "T.LinkedTransactionID = 1391")
            .arg(Payment->PaymentID()));
    ASSERT_EQ(Saved.size(), 1);
    const int Distribution = Saved[0].section(u'|', 0, 0).toInt();
    const int WriteOff = Saved[0].section(u'|', 1, 1).toInt();
    // Kept as text to be run before and after the move. It follows each write-off line to the
    // charge line it is linked to and reports that line's transaction, so a line left behind on
    // the old charge would show.
    const QString WriteOffLines =
        QStringLiteral("SELECT C.TransactionID, W.SubTransactionAmount FROM SubTrans W JOIN "
                       "SubTrans C ON C.SubTransactionID = W.LinkedSubTransactionID WHERE "
                       "W.TransactionID = %1")
            .arg(WriteOff);
    EXPECT_EQ(Rows(WriteOffLines), QStringList({"1391|-150000"}));

    // Moved to the visit of the next day: the write-off's line goes with it.
    Editor = Editing(Payment, Distribution, 1391, 1, WriteOff);
    ASSERT_NE(Editor, nullptr) << Caught.Messages.join(u' ').toStdString();
    // The charge is changed before any value is entered, so that row 0 is already the line of 1392
    // when the payment and write-off are set.
    Editor->fraLineItemEditing->SelectChargeByTransactionID(1392);
    Editor->fraLineItemEditing->SetLineValue(0, TLineItemField::lifPayment, Currency(80));
    Editor->fraLineItemEditing->SetLineValue(0, TLineItemField::lifWriteOff, Currency(15));
    // This editor is used again for the clearing step below, unlike the first one, which was saved
    // with a first argument of true and then let go.
    ASSERT_TRUE(Editor->Save(false, false, true)) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Rows(WriteOffLines), QStringList({"1392|-150000"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LinkedTransactionID, TransactionAmount FROM Trans WHERE "
                                  "TransactionID IN (%1, %2) ORDER BY TransactionID")
                       .arg(Distribution)
                       .arg(WriteOff)),
              QStringList({"1392|-800000", "1392|-150000"}));
    // A move touches two charges: 1391 must get back what was taken off and 1392 must take it on.
    // Each is compared with a fresh calculation.
    for (const int Charge : {1391, 1392}) {
        const QStringList Stored = Owed(Charge, 1);
        EXPECT_EQ(Recalculated(Charge, 1), Stored) << Charge;
    }
    // With the distribution gone, insurance owes the full 100.00 of charge 1391 again.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientOwes, InsuranceOwes FROM TranPaid WHERE "
                                  "TransactionID = 1391")),
              QStringList({"0|1000000"}));

    // Every write-off cell cleared: the write-off, its row, its lines and the link go.
    Editor->fraLineItemEditing->SetLineValue(0, TLineItemField::lifWriteOff, Currency());
    ASSERT_TRUE(Editor->Save(false, false, true)) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Editor->LinkedWriteOffID(), 0);
    // Counts can't be negative, so a sum of 0 means that each of the three is 0: the write-off
    // transaction, its lines and the PayDTail row of the distribution.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM Trans WHERE TransactionID = %1) + "
                                  "(SELECT COUNT(*) FROM SubTrans WHERE TransactionID = %1) + "
                                  "(SELECT COUNT(*) FROM PayDTail WHERE TransactionID = %2)")
                       .arg(WriteOff)
                       .arg(Distribution)),
              QStringList({"0"}));
    const QStringList Stored = Owed(1392, 1);
    EXPECT_EQ(Recalculated(1392, 1), Stored);
}

// Makes the save throw at two named steps in turn and compares the database with its state before
// the first attempt. Charge 1393 is used because no other test posts to it.
TEST_F(PaymentDistributions, AFailureInsideTheSaveStoresNothingAndKeepsTheEditorOpen) {
    TfrmPaymentEditor *Payment = SavedInsurancePayment();
    ASSERT_NE(Payment, nullptr);
    // Packs the state into one string: distributions of this payment, all adjustment rows, all
    // write-offs and what charge 1393 owes. A row left over from a half-finished save changes one
    // of the parts.
    const QString Count =
        QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM Trans WHERE DetailID = %1 AND TransactionType = 'P') || "
            "'|' "
            "|| (SELECT COUNT(*) FROM PayInsAdj) || '|' || (SELECT COUNT(*) FROM WriteOff) || '|' "
            "|| "
            "(SELECT PatientOwes || '/' || InsuranceOwes FROM TranPaid WHERE TransactionID = 1393)")
            .arg(Payment->PaymentID());
    // Read once, ahead of the loop, so the second failure is measured against the untouched state
    // too.
    const QStringList Before = Rows(Count);
    for (const char *Step : {"PayInsAdj", "Recalculate"}) {
        TfrmPaymentDistributionEditor *Editor = Posting(Payment, QStringLiteral("CC"));
        ASSERT_NE(Editor, nullptr);
        Editor->fraLineItemEditing->SelectChargeByTransactionID(1393);
        Editor->fraLineItemEditing->SetLineValue(0, TLineItemField::lifPayment, Currency(80));
        Editor->fraLineItemEditing->SetLineValue(0, TLineItemField::lifWriteOff, Currency(5));
        // The save calls the hook with the name of the step it has reached; other steps pass
        // through. Step is captured by value because the hook is stored outside the loop, and
        // qstrcmp compares the text, not the pointers.
        TfrmPaymentDistributionEditor::SaveStepHook() = [Step](const char *At) {
            if (qstrcmp(At, Step) == 0)
                throw Exception(QStringLiteral("Injected failure"));
        };
        // The failure reaches the button's handler, which shows it.
        EXPECT_THROW(Editor->Save(true, false, true), Exception) << Step;
        TfrmPaymentDistributionEditor::SaveStepHook() = {};
        // Run before looking for the editor: had the failed save released the form, it would be
        // gone by now and the next check would notice.
        FreeReleased();
        EXPECT_EQ(Last<TfrmPaymentDistributionEditor>(), Editor) << Step;
        EXPECT_EQ(Rows(Count), Before) << Step;
        Editor->Cancel(true);
        FreeReleased();
    }
}

// The payer's 835 answering the demo claims, read by the remit reader, then posted claim by
// claim: every posted line is its charge = its payment + its adjustment codes, and what the
// save stored is what the accounting code works out again.
TEST_F(PaymentDistributions, TheDemo835ReadByTheReaderPostsEveryLineToItsCharge) {
    // The claims' provider is the one of their visits.
    Exec(QStringLiteral("UPDATE Doctors SET NPINUMBER = '1467503221' WHERE DoctorID = 1"));
    Exec(QStringLiteral("UPDATE Doctors SET NPINUMBER = '1234567893' WHERE DoctorID = 2"));
    QTemporaryDir Dir;
    const QString Name = QStringLiteral("ERA-POSTED.835");
    const QString Path = RemitFixtures::WriteFile(Dir, Name, RemitFixtures::Demo835());
    // Held by an interface pointer, which releases the reader when the test ends.
    TInterfacePtr<TIANSI8355010> Reader(NewInterfaced<TIANSI8355010>());
    Reader->ParseRemitFile(Path, Name, 2, {});
    // The reader stores the file name with the remittance, and that is how the test finds the
    // number given to it.
    const QStringList Remit =
        Rows(QStringLiteral("SELECT REMITID FROM Remits WHERE ORIGINALFILENAME = '%1'").arg(Name));
    ASSERT_EQ(Remit.size(), 1);

    // 20625 is 206.25 in hundredths, passed in place of the demo remittance's default total.
    TfrmPaymentEditor *Payment = RemitPayment(Remit[0], 20625);
    ASSERT_NE(Payment, nullptr) << Caught.Messages.join(u' ').toStdString();
    Post(*Payment);
    // Save and Add walks the remittance's claims; the line-less one matches no charge and is
    // left to the user.
    QList<int> Posted;
    // Ends when no editor is left, when the editor shows a claim without a charge, or after three
    // claims. The last limit stops an endless loop should Save and Add keep offering the same
    // claim. Here charges 1 and 1101 are posted and the third claim ends it with no charge
    // selected.
    for (auto *Editor = Last<TfrmPaymentDistributionEditor>();
         Editor && Editor->fraLineItemEditing->TransactionID() > 0 && Posted.size() < 3;
         Editor = Last<TfrmPaymentDistributionEditor>()) {
        Posted << Editor->fraLineItemEditing->TransactionID();
        const QStringList Boxes =
            AnsweredBoxes([&] { QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton); });
        // Either outcome is accepted, because the loop doesn't know in advance which claim is the
        // last; any other message fails.
        EXPECT_TRUE(Boxes.isEmpty() ||
                    Boxes == QStringList{QStringLiteral("There are no more remit items to post.")})
            << Boxes.join(u' ').toStdString();
        FreeReleased();
    }
    EXPECT_EQ(Posted, (QList<int>{1, 1101})) << Caught.Messages.join(u' ').toStdString();
    const int PaymentID = Payment->PaymentID();
    // Each charge line the payment reached: charge, then payment plus codes.
    EXPECT_EQ(Rows(QStringLiteral(
                       "SELECT P.LinkedTransactionID || ':' || C.SubTransactionAmount, "
                       "-S.SubTransactionAmount + (SELECT COALESCE(SUM(A.ADJUSTMENTAMOUNT), 0) "
                       "FROM PayInsAdj A WHERE A.TRANSACTIONID = P.TransactionID AND "
                       "A.LINKEDSUBTRANSACTIONID = C.SubTransactionID) FROM Trans P JOIN SubTrans "
                       "S ON S.TransactionID = P.TransactionID JOIN SubTrans C ON "
                       "C.SubTransactionID = S.LinkedSubTransactionID WHERE P.TransactionType = "
                       "'P' AND P.DetailID = %1 ORDER BY 1")
                       .arg(PaymentID)),
              QStringList({"1101:1500000|1500000", "1:1200000|1200000", "1:800000|800000"}));
    for (const auto &[Charge, Patient] : {std::pair{1, 1}, std::pair{1101, 5}}) {
        const QStringList Stored = Owed(Charge, Patient);
        EXPECT_EQ(Recalculated(Charge, Patient), Stored) << Charge;
    }
    // The claim of patient 10 matched no charge and was never saved, so it must still be marked U
    // while the two posted ones are P.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CL.PATIENTID || '|' || CL.REMITCLAIMSTATUS FROM RemitsCL "
                                  "CL WHERE CL.REMITID = '%1' ORDER BY CL.PATIENTID")
                       .arg(Remit[0])),
              QStringList({"1|P", "5|P", "10|U"}));
}
