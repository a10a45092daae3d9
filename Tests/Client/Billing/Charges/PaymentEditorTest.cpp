// The distributed payment editor against the demo practice with real keys: the distributions'
// dates following the payment's, a distribution deleted with its charge and balance, one window
// per payment, the save's checks in order, posting the demo's remittance up to the distribution
// editor (a double here), the adjustment codes of a line on their parent's rows, the remark
// links with the server's right, and the remittance constants and look-ups.

#include "BillingSuite.h"
#include "KeyTyping.h"

#include "uBillingNeighbourWindows.h"
#include "uPaymentEditor.h"
#include "uPaymentInsuranceAdjustmentCodeEditor.h"
#include "uRemarksToInsReasonEditor.h"
#include "uRemitData.h"
#include "uRemitInclude.h"
#include "uSimplePaymentEditor.h"

#include "uAccounting.h"
#include "uPatientProcedures.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "ZOLT.DB.Lib.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/FormatUtils.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Takes plain decimal text, so an expected amount is exact and never passes through a double:
// PeMoney("1234.56") is 1234.56. The database columns hold the same money as whole
// ten-thousandths, which is why 30.00 reads as 300000 in the SQL of these tests.
Currency PeMoney(const char *Text) {
    return StrToCurr(QLatin1String(Text));
}

// Turns an ISO date into the text Rows gives for a stored day number, which counts days from
// 12/30/1899. Twelve significant digits are ample for a whole day, so the number comes out without
// an exponent or a fraction and can be compared as a string.
QString DayNumber(const char *IsoDate) {
    return QString::number(
        double(QDateToDateTime(QDate::fromString(QLatin1String(IsoDate), Qt::ISODate))), 'g', 12);
}

// Key of the demo remittance. The same text has to appear in the payment's RemitID, in the
// look-ups and in the 128 message, so the tests share this one constant.
const QString DemoRemit = QStringLiteral("5E1A0C7B3D2F4A8E9B6C1D0E2F3A4B01");

// Thomas's (5) visit of one line of 100.00, and two checks of his of 50.00, each spread as
// 30.00 on the visit and 20.00 left unapplied, on 09/05/2024.
const char *const PaymentRows[] = {
    "INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) VALUES (1390, 5, "
    "julianday('2024-09-02') - 2415018.5, 'I')",
    "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, Quantity, Price, ProcedureCodeID) "
    "VALUES (1390, 1390, julianday('2024-09-02') - 2415018.5, 1, 1000000, 8)",
    "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, PaymentAmount, "
    "PaidBy, PaidByID, UnappliedAmount) VALUES (1301, julianday('2024-09-05') - 2415018.5, 'H', "
    "'3001', 500000, 'P', 5, 0), (1311, julianday('2024-09-05') - 2415018.5, 'H', '3011', 500000, "
    "'P', 5, 0)",
    "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
    "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
    "HasComments, UserID, TransactionLocked) VALUES (1390, 'V', 5, julianday('2024-09-02') - "
    "2415018.5, 0, 1390, 1000000, 1, 1, 'P', 'F', 1, 'F'), (1301, 'P', 5, julianday('2024-09-05') "
    "- 2415018.5, 1390, 1301, -300000, 1, 1, 'P', 'F', 1, 'F'), (1302, 'P', 5, "
    "julianday('2024-09-05') - 2415018.5, 0, 1301, -200000, 0, 1, 'P', 'F', 1, 'F'), (1311, 'P', "
    "5, julianday('2024-09-05') - 2415018.5, 1390, 1311, -300000, 1, 1, 'P', 'F', 1, 'F'), (1312, "
    "'P', 5, julianday('2024-09-05') - 2415018.5, 0, 1311, -200000, 0, 1, 'P', 'F', 1, 'F')",
    "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID, "
    "LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES (1390, 1390, 'V', "
    "1390, 0, 1000000, julianday('2024-09-02') - 2415018.5), (1301, 1301, 'P', 0, 1390, -300000, "
    "julianday('2024-09-05') - 2415018.5), (1311, 1311, 'P', 0, 1390, -300000, "
    "julianday('2024-09-05') - 2415018.5)",
    "INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes, "
    "InsuranceOrderID, AgingDate) VALUES (1390, 400000, 0, 0, 0, julianday('2024-09-02') - "
    "2415018.5)",
    "INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES "
    "(1390, 400000, 0, 0)",
};

// Notes the numbered messages of payments every open window gets.
class TPaymentMessageNoter : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Numbers 45 and 48 carry their ID directly in Param1, so payment 1 is noted as "45:1". For
    // 128 the parameter is the address of a TGUIDNotifier instead, and its ID is copied into the
    // list at once, so the notifier is not needed after the call. Other messages are dropped,
    // which lets a test compare the whole list exactly.
    void HandMessage(TObject *, int Msg, TZOLTMessageParam Param1, TZOLTMessageParam) override {
        if (Msg == 45 || Msg == 48)
            Noted << QStringLiteral("%1:%2").arg(Msg).arg(Param1);
        else if (Msg == 128)
            Noted << QStringLiteral("128:") + reinterpret_cast<TGUIDNotifier *>(Param1)->ID;
    }
    // Kept in order of arrival, because the posting test checks the sequence as well as the
    // content.
    QStringList Noted;
};

} // namespace

class PaymentEditors : public TBillingSuite {
protected:
    // Runs once for all the tests here, after the base suite has set up its own data. The rows are
    // therefore shared: several tests put back at their end what they changed with an update, and
    // a new test that alters shared rows must consider the ones that run after it.
    static void SetUpTestSuite() {
        TBillingSuite::SetUpTestSuite();
        // The amounts fit together: the visit of 100.00 less two applied parts of 30.00 leaves the
        // 400000 (40.00) in TranPaid and SubTPaid. Each check is 30.00 applied plus 20.00 on no
        // charge, in all 50.00, so its UnappliedAmount starts at 0. Payments are negative in Trans
        // and SubTrans.
        for (const char *Sql : PaymentRows)
            Exec(QLatin1String(Sql));
    }
    // Logs in before the main window opens, then has the accounting work out transaction 1390 and
    // patient 5 again, so that each test starts from balances that agree with the rows as they are
    // now. The transaction comes first and the patient's balance after it.
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
        TAccounting Accounting;
        // Without this the accounting would bring up its progress window in the middle of a test.
        Accounting.UseProgressWindow = false;
        Accounting.UpdateSingleTransaction(1390);
        Accounting.UpdateSinglePatientBalance(5);
        // A fresh noter for each test, made last, so its list starts empty and holds nothing from
        // the preparation above.
        Noter = std::make_unique<TPaymentMessageNoter>(nullptr);
    }
    // Undoes SetUp from the inside out: the opener, the editors, the noter, and then the main
    // window they live in.
    void TearDown() override {
        // Must be cleared for each test, since the lambdas installed by the tests hold references
        // to local variables that no longer exist once the test body has returned.
        PaymentDistributionOpener() = {};
        // A test that stopped at a failed ASSERT leaves its windows open. Cancelling every editor
        // that is left gives up its changes, so they neither reach the shared rows nor stay open
        // for the next test.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(Form.data()))
                Editor->Cancel(true);
        // Closed forms are only released at first. They are freed here, while the main window
        // still exists.
        FreeReleased();
        Noter.reset();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }

    // Gives the text of the first balloon the editor shows, or an empty string when it shows none.
    // A test that expects an empty string is thus checking that no balloon came up.
    static QString Balloon(TfrmZOLTForm &Editor) {
        return Editor.bhmZOLT->Count() > 0 ? Editor.bhmZOLT->Balloons(0)->PrimaryMessage()
                                           : QString();
    }
    // At the window's own size (the offscreen MDI area shrinks its children).
    static void Grabbed(QWidget *Window, const char *Name, QSize Size = {800, 620}) {
        Window->resize(Size);
        QDir().mkpath(QStringLiteral("payments"));
        // Lets the event loop run briefly so the new size is laid out and painted before the
        // picture is taken.
        QTest::qWait(20);
        // The result of save is ignored: the pictures are for looking at, and a folder that can't
        // be written doesn't fail a test. The path is relative to the working directory.
        Window->grab().save(QStringLiteral("payments/%1.png").arg(QLatin1String(Name)));
    }
    // Replaces the amount as a user would: select all, so the old figure is overwritten and not
    // added to, then type. Moving on to the bank field is part of the entry, because the editor
    // takes up a typed value when its control loses the focus.
    static void TypeAmount(TfrmPaymentEditor &Editor, const QString &Amount) {
        Editor.edtAmount->setFocus();
        Editor.edtAmount->selectAll();
        TypeKeys(Editor.edtAmount, Amount);
        Editor.edtBank->setFocus();
        QCoreApplication::processEvents();
    }
    // Digits are month, day and year without separators, so "03012024" is 03/01/2024. Next is any
    // other control that can take the focus, and leaving the picker for it completes the entry.
    static void TypeDate(TKelDBDatePicker *Picker, const QString &Digits, QWidget *Next) {
        Picker->setFocus();
        Picker->selectAll();
        TypeKeys(Picker, Digits);
        Next->setFocus();
        QCoreApplication::processEvents();
    }
    // Opens a payment at one of its distributions, given by transaction, or at none in particular
    // with 0. A failure is recorded with the messages caught so far, but null is still returned,
    // so callers need their own ASSERT_NE before using the window.
    TfrmPaymentEditor *Opened(std::int32_t Payment, std::int32_t Transaction) {
        TfrmPaymentEditor *Editor = uPaymentEditor::EditPaymentMDI(Payment, Transaction, nullptr);
        EXPECT_NE(Editor, nullptr) << Caught.Messages.join(u' ').toStdString();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }

    std::unique_ptr<TPaymentMessageNoter> Noter;
};

// Types a new payment date, saves, and reads the date back from the three tables that hold it:
// Payments, Trans and SubTrans.
TEST_F(PaymentEditors, ANewDateMovesEveryDistributionAndItsLines) {
    // The demo's check of Marco's (1) copay, distributed on its own date.
    TfrmPaymentEditor *Editor = Opened(1, 3);
    ASSERT_NE(Editor, nullptr);
    ASSERT_EQ(Editor->Distributions().size(), 1u);
    EXPECT_EQ(Editor->cbxPaymentType->currentText(), QStringLiteral("Check"));
    EXPECT_EQ(Editor->bedPatientID->text(), QStringLiteral("1 - ") + LookupPatientName(1));
    EXPECT_EQ(Editor->lblLeftOver->text(), QStringLiteral("Left Over: $0.00"));
    Grabbed(Editor, "TfrmPaymentEditor");
    // The bank field takes the focus only to leave the picker. Its content is not changed.
    TypeDate(Editor->dtpPaymentDate, QStringLiteral("03012024"), Editor->edtBank);
    ASSERT_TRUE(Editor->Save(false, false, true)) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT PaymentDate FROM Payments WHERE PaymentID = 1")),
              QStringList{DayNumber("2024-03-01")});
    // UNION ALL matters here: a plain UNION would merge the two equal dates into one row, and a
    // date left behind in one table could not be told from a missing row. Two equal entries mean
    // one distribution and one line, both moved.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TransactionDate FROM Trans WHERE TransactionType = 'P' "
                                  "AND DetailID = 1 UNION ALL SELECT SubTransactionDate FROM "
                                  "SubTrans WHERE TransactionID = 3")),
              (QStringList{DayNumber("2024-03-01"), DayNumber("2024-03-01")}));
    EXPECT_TRUE(Noter->Noted.contains(QStringLiteral("45:1")))
        << Noter->Noted.join(u' ').toStdString();
}

// Follows one deletion through everything that depends on it: the Trans and SubTrans rows, the
// payment's unapplied amount, what the visit owes, the patient's balance, the message to other
// windows and the editor's own list.
TEST_F(PaymentEditors, DeletingADistributionLeavesTheUnappliedAmountChargeAndBalanceExact) {
    TfrmPaymentEditor *Editor = Opened(1311, 1311);
    ASSERT_NE(Editor, nullptr);
    ASSERT_EQ(Editor->Distributions().size(), 2u);
    ASSERT_EQ(Editor->CurrentDistribution()->TransactionID, 1311);
    EXPECT_EQ(Editor->CurrentDistribution()->AppliedTo(), QStringLiteral("Visit on 09/02/2024"));
    // Its line, as the timer's call loads it.
    Editor->LoadDetails();
    // Transaction 1312, the unapplied part, has no SubTrans row. The applied one, 1311, has
    // exactly one.
    ASSERT_EQ(Editor->Details().size(), 1u);
    EXPECT_EQ(Editor->Details()[0].ItemDesc,
              QStringLiteral("99213 - Office visit, established patient, low complexity"));
    // The line is held in cents and as a positive figure: the stored -300000 becomes 3000, shown
    // in the grid as $30.00.
    EXPECT_EQ(Editor->Details()[0].SubTransactionAmount, 3000);
    EXPECT_EQ(Editor->Details()[0].InsReasonName, QStringLiteral("None"));
    EXPECT_EQ(Editor->grdDetails->item(0, 1)->text(), QStringLiteral("$30.00"));
    // An unapplied one: no charge, its date 0.
    EXPECT_EQ(Editor->Distributions()[1].AppliedTo(), QStringLiteral("Unknown on 12/30/1899"));
    // AnsweredBoxes runs the action, gives the listed answers to the message boxes it raises and
    // returns their texts. The grid needs the focus first, as Ctrl+D is sent to it and means the
    // current distribution.
    const QStringList Boxes = AnsweredBoxes(
        [&] {
            Editor->grdDistributions->setFocus();
            QTest::keyClick(Editor->grdDistributions, Qt::Key_D, Qt::ControlModifier);
        },
        {TAnswer::Yes});
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Are you sure you want to delete this payment?")});
    // One query over both tables: an empty result shows that neither the distribution nor its line
    // is left.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT TransactionID FROM Trans WHERE TransactionID = 1311 "
                                    "UNION ALL SELECT SubTransactionID FROM SubTrans WHERE "
                                    "TransactionID = 1311"))
                    .isEmpty());
    // 50.00 received, 20.00 still distributed.
    EXPECT_EQ(Rows(QStringLiteral("SELECT UnappliedAmount FROM Payments WHERE PaymentID = 1311")),
              QStringList{QStringLiteral("300000")});
    // The visit owes 100.00 less the other check's 30.00 again.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientOwes FROM TranPaid WHERE TransactionID = 1390")),
              QStringList{QStringLiteral("700000")});
    // The balance is read as the deletion left it, then worked out again from scratch and
    // compared. If the two agree, the editor's own update was complete. Reading it only after the
    // recalculation would prove nothing.
    const QStringList Balance = Rows(QStringLiteral("SELECT * FROM Balance WHERE PatientID = 5"));
    TAccounting Accounting;
    Accounting.UseProgressWindow = false;
    Accounting.UpdateSinglePatientBalance(5);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM Balance WHERE PatientID = 5")), Balance);
    EXPECT_TRUE(Noter->Noted.contains(QStringLiteral("48:5")));
    ASSERT_EQ(Editor->Distributions().size(), 1u);
    // The remaining distribution was second in the list and has moved up to number 1, so the order
    // numbers are renewed after a deletion and leave no gap.
    EXPECT_EQ(Editor->Distributions()[0].OrderID, 1);
    EXPECT_EQ(Editor->Distributions()[0].TransactionID, 1312);
    // 50.00 received less the 20.00 still distributed. A distribution that is on no charge counts
    // as distributed, so it lowers the amount left over just like one on a visit.
    EXPECT_EQ(Editor->LeftOver(), PeMoney("30"));
}

// Asks for payment 1301 a second time, at its other distribution, and gets the same window back.
// Deleting it from outside is then refused, because that open window still works on the rows.
TEST_F(PaymentEditors, APaymentHasOneWindowAndIsNotDeletedBesideIt) {
    TfrmPaymentEditor *Editor = Opened(1301, 1301);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(uPaymentEditor::EditPaymentMDI(1301, 1302, nullptr), Editor);
    int Open = 0;
    // Each match adds 1, as the comparison gives a bool. Counting the forms also catches a second
    // window that was created but not returned.
    for (const QPointer<TForm> &Form : Screen().FormList())
        Open += dynamic_cast<TfrmPaymentEditor *>(Form.data()) != nullptr;
    EXPECT_EQ(Open, 1);
    // Starts as true so that the check below can succeed only if the call really returned false.
    bool Deleted = true;
    const QStringList Boxes = AnsweredBoxes(
        [&] { Deleted = uPaymentEditor::DeletePaymentMDI(1301, 1301, nullptr); }, {TAnswer::Yes});
    EXPECT_FALSE(Deleted);
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("The payment is already opened and being edited.  "
                                                "Please delete the payment from that window.")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE DetailID = 1301 AND "
                                  "TransactionType = 'P'")),
              QStringList{QStringLiteral("2")});
}

// Runs Save on one editor per case and compares its result, the boxes and the balloon. A balloon
// stands for a rule that stops the save at a control, a box for a question or notice, and each
// case expects exactly one of the two.
TEST_F(PaymentEditors, TheSaveChecksEachRuleAtItsControlInOrder) {
    struct TCase {
        const char *Name;
        std::int32_t Payment; // 0: a new payment of Thomas's
        // The change is made by keys on the open editor, so the controls' own handling runs before
        // the save does.
        std::function<void(TfrmPaymentEditor &)> Change;
        QString Balloon;
        QStringList Boxes;
        bool Saved;
    };
    // The first case shows the order of the checks: the new card payment lacks both a card type
    // and distributions, yet only the card type is reported. The cases on payment 1301 start from
    // 50.00 fully distributed and change one thing each.
    const TCase Cases[] = {
        {"a card with no type",
         0,
         [](TfrmPaymentEditor &E) {
             ASSERT_TRUE(ChooseByDownKeys(E.cbxPaymentType, QStringLiteral("Credit Card")));
             EXPECT_TRUE(E.cbxCardType->isVisible());
             TypeAmount(E, QStringLiteral("10.00"));
         },
         QStringLiteral("Card type is required when payment type is credit card.  Please select "
                        "a card type, or choose a different payment type."),
         {},
         false},
        {"no distributions",
         0,
         [](TfrmPaymentEditor &E) { TypeAmount(E, QStringLiteral("10")); },
         QStringLiteral("This payment has not been applied.  Please distribute this payment."),
         {},
         false},
        {"a future date",
         1301,
         [](TfrmPaymentEditor &E) {
             // Two days ahead, not one, so that the date is still in the future if midnight passes
             // while the test runs.
             TypeDate(E.dtpPaymentDate,
                      QDate::currentDate().addDays(2).toString(QStringLiteral("MMddyyyy")),
                      E.edtBank);
         },
         QString(),
         {QStringLiteral("The date you entered for this payment is for the future.  Are you sure "
                         "that this is correct?")},
         false},
        {"over-distribution",
         1301,
         [](TfrmPaymentEditor &E) { TypeAmount(E, QStringLiteral("45")); },
         QString(),
         {QStringLiteral("You have distributed more than the payment amount.  You must adjust the "
                         "amount to match.")},
         false},
        {"under-distribution",
         1301,
         [](TfrmPaymentEditor &E) { TypeAmount(E, QStringLiteral("60")); },
         QString(),
         {QStringLiteral("You have not distributed the full payment amount.  Are you sure you want "
                         "to save this payment?")},
         false},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TfrmPaymentEditor *Editor = nullptr;
        if (Case.Payment == 0) {
            TNewPayment New;
            New.PatientID = 5;
            New.PaymentDate = Date();
            Editor = uPaymentEditor::AddPaymentMDI(&New, nullptr);
            ASSERT_NE(Editor, nullptr);
            ShowActive(*Editor);
        } else {
            // No particular distribution is asked for, as these cases concern the payment as a
            // whole.
            Editor = Opened(Case.Payment, 0);
            ASSERT_NE(Editor, nullptr);
        }
        Case.Change(*Editor);
        bool Saved = false;
        const QStringList Boxes =
            AnsweredBoxes([&] { Saved = Editor->Save(false, false, true); }, {TAnswer::No});
        EXPECT_EQ(Saved, Case.Saved);
        EXPECT_EQ(Boxes, Case.Boxes);
        EXPECT_EQ(Balloon(*Editor), Case.Balloon);
        // 45.00 less the 50.00 distributed is -5.00, which the label shows in parentheses.
        if (QString(Case.Name) == QLatin1String("over-distribution"))
            EXPECT_EQ(Editor->lblLeftOver->text(), QStringLiteral("Left Over: ($5.00)"));
        // This case has to stay last. It really saves payment 1301 at 60.00, while the cases
        // before it rely on the 50.00 that its distributions add up to. After the save 60.00 less
        // 50.00 leaves 10.00, stored as 100000.
        if (QString(Case.Name) == QLatin1String("under-distribution")) {
            // Yes saves what is left over as unapplied.
            AnsweredBoxes([&] { Saved = Editor->Save(false, false, true); }, {TAnswer::Yes});
            EXPECT_TRUE(Saved);
            EXPECT_EQ(Rows(QStringLiteral("SELECT PaymentAmount, UnappliedAmount FROM Payments "
                                          "WHERE PaymentID = 1301")),
                      QStringList{QStringLiteral("600000|100000")});
        }
        // The window must be gone before the next case: a payment has one window, so opening 1301
        // again would otherwise return this editor with its changed fields and its balloon.
        Editor->Cancel(true);
        FreeReleased();
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Payments WHERE PaidByID = 5 AND "
                                  "PaymentType = 'C'")),
              QStringList{QStringLiteral("0")});
}

// Posts the two claims of the demo remittance one after the other from a payment that is not yet
// saved. A double takes the place of the distribution editor and does its database work, so the
// test covers the payment editor's side: saving first, enabling the button, and setting the
// remittance's status.
TEST_F(PaymentEditors, PostingTheDemoRemittanceStoresItPartlyThenWhollyPosted) {
    // The remit manager's new payment for the remittance.
    TNewPayment New;
    New.PaymentDate = Date();
    New.CheckDate = QDateToDateTime(QDate(2024, 3, 5));
    // In cents, so this is the 130.00 that PaymentAmount gives below.
    New.Amount = 13000;
    New.PaymentType = QStringLiteral("I");
    New.RemitID = DemoRemit;
    New.RemitType = QStringLiteral("E");
    New.InsurancePaymentType = QStringLiteral("H");
    TfrmPaymentEditor *Editor = uPaymentEditor::AddPaymentMDI(&New, nullptr);
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    EXPECT_EQ(Editor->PaymentAmount(), PeMoney("130"));
    EXPECT_EQ(Editor->cbxPaymentType->currentText(), QStringLiteral("Insurance"));
    EXPECT_EQ(Editor->dtpCheckDate->text(), QStringLiteral("03/05/2024"));
    EXPECT_EQ(Editor->cbxRemitType->currentText(), QStringLiteral("Electronic"));
    EXPECT_TRUE(Editor->pnlInsurance->isVisible());
    // The second tab lists the remittance's claims. It is clicked, not set by index from code, so
    // it is reached the way a user reaches it.
    QTest::mouseClick(Editor->pgcDistributions->tabBar(), Qt::LeftButton, {},
                      Editor->pgcDistributions->tabBar()->tabRect(1).center());
    ASSERT_EQ(Editor->grdRemitClaims->rowCount(), 2);
    EXPECT_EQ(Editor->grdRemitClaims->item(0, 1)->text(), LookupPatientName(1));
    EXPECT_EQ(Editor->grdRemitClaims->item(0, 4)->text(), QStringLiteral("$130.00"));
    EXPECT_EQ(Editor->grdRemitClaims->item(0, 5)->text(), QStringLiteral("Unposted"));
    EXPECT_TRUE(Editor->bbnPost->isEnabled());
    Grabbed(Editor, "TfrmPaymentEditor-Remit");

    // The distribution editor's part: the claim's payment distributed and the claim posted.
    int Next = 1360;
    // Called by the payment editor when a claim is posted. The order inside matters: the Trans row
    // goes in first, since the unapplied amount is worked out after it and the list is then loaded
    // at the new transaction. Returning null tells the editor that no window was opened.
    PaymentDistributionOpener() = [&Next](const TPaymentDistributionRequest &Request) -> TForm * {
        TfrmPaymentEditor &Payment = *Request.PaymentEditor;
        const TPaymentRemitClaim *Claim = Payment.CurrentRemitClaim();
        const int Transaction = Next++;
        TZOLTAbstractQuery Insert;
        Insert.SQL()->SetText(QStringLiteral(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "LinkedTransactionID, DetailID, TransactionAmount, PostStatus, HasComments) VALUES "
            "(:ID, 'P', :PatientID, :Day, 0, :PaymentID, :Amount, 'P', 'F')"));
        Insert.ParamByName(QStringLiteral("ID"))->SetAsInteger(Transaction);
        Insert.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(Claim->PatientID);
        Insert.ParamByName(QStringLiteral("Day"))->SetAsDateTime(Payment.PaymentDate());
        Insert.ParamByName(QStringLiteral("PaymentID"))->SetAsInteger(Payment.PaymentID());
        // Payments are stored as negative transactions, so a claim paid with 13000 cents goes in
        // as -130.00.
        Insert.ParamByName(QStringLiteral("Amount"))
            ->SetAsCurrency(-RemitCentsToCurrency(Claim->PaymentAmount));
        Insert.ExecSQL();
        TZOLTAbstractQuery Posted;
        Posted.SQL()->SetText(
            QStringLiteral("UPDATE RemitsCL SET REMITCLAIMSTATUS = 'P' WHERE REMITCLAIMID = :ID"));
        Posted.ParamByName(QStringLiteral("ID"))->SetAsString(Request.RemitClaimID);
        Posted.ExecSQL();
        // The table and the editor each hold the claim's status. The update above changes the row,
        // and this call brings the open editor into line, on which the state of the Post button
        // depends.
        Payment.SetRemitClaimStatus(Request.RemitClaimID, QStringLiteral("P"));
        uPaymentEditor::UpdateUnappliedAmount(Payment.PaymentID());
        Payment.LoadPaymentList(Transaction);
        return nullptr;
    };
    // Posting saves the new payment first, when asked.
    AnsweredBoxes([&] { QTest::keyClick(Editor, Qt::Key_P, Qt::ControlModifier); }, {TAnswer::Yes});
    // Read only after posting, because a new payment gets its ID when it is saved.
    const int Payment = Editor->PaymentID();
    ASSERT_EQ(Rows(QStringLiteral("SELECT PaymentType, PaymentAmount, RemitType, RemitID FROM "
                                  "Payments WHERE PaymentID = %1")
                       .arg(Payment)),
              QStringList{QStringLiteral("I|1300000|E|") + DemoRemit});
    EXPECT_EQ(Editor->Distributions().size(), 1u);
    EXPECT_FALSE(Editor->bbnPost->isEnabled()) << "the claim is posted";
    // The button follows the selected claim: disabled on the posted first row, enabled again on
    // the second, which is still unposted.
    Editor->grdRemitClaims->selectRow(1);
    EXPECT_TRUE(Editor->bbnPost->isEnabled());

    // Posting has already saved the payment once and sent messages. Clearing them lets the next
    // check compare the complete list for a single save, with the remittance's message ahead of
    // the payment's.
    Noter->Noted.clear();
    ASSERT_TRUE(Editor->Save(false, false, true)) << Caught.Messages.join(u' ').toStdString();
    // One of the two claims is posted, so the remittance gets A and the payment's ID. It becomes P
    // below, when the second claim is posted and the payment is saved again.
    EXPECT_EQ(Rows(QStringLiteral("SELECT REMITSTATUS, PAYMENTID FROM Remits WHERE REMITID = '%1'")
                       .arg(DemoRemit)),
              QStringList{QStringLiteral("A|%1").arg(Payment)});
    EXPECT_EQ(Noter->Noted, (QStringList{QStringLiteral("128:") + DemoRemit,
                                         QStringLiteral("45:%1").arg(Payment)}));

    // The denied claim posted too: the remittance is posted.
    AnsweredBoxes([&] { Editor->PostClick(); }, {TAnswer::Yes});
    ASSERT_TRUE(Editor->Save(false, false, true)) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT REMITSTATUS FROM Remits WHERE REMITID = '%1'").arg(DemoRemit)),
        QStringList{QStringLiteral("P")});
    // The remittance and its claims go back to unposted for other tests that read the demo data.
    // The payment itself stays in the table.
    Exec(QStringLiteral("UPDATE Remits SET REMITSTATUS = 'U', PAYMENTID = NULL"));
    Exec(QStringLiteral("UPDATE RemitsCL SET REMITCLAIMSTATUS = 'U'"));
}

// The editor works on a dataset handed in by its parent, not on the table. The test plays the
// parent with rows in memory, saves two codes into them, checks that the database got none, and
// then opens the editor again on the same rows.
TEST_F(PaymentEditors, AdjustmentCodesGoToTheParentsRowsOnly) {
    TClientDataSet Parent;
    for (const char *Name : {"INSURANCEADJUSTMENTCODEID", "GROUPCODE", "ADJUSTMENTCODE"})
        Parent.FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 32);
    for (const char *Name : {"TRANSACTIONID", "LINKEDSUBTRANSACTIONID"})
        Parent.FieldDefs().Add(QLatin1String(Name), TFieldType::ftInteger);
    Parent.FieldDefs().Add(QStringLiteral("ADJUSTMENTAMOUNT"), TFieldType::ftCurrency);
    Parent.CreateDataSet();
    // The parent's rows are set before Edit, which shows those that are there already. The 1350
    // and 1 passed to Edit are the values that come back in TRANSACTIONID and
    // LINKEDSUBTRANSACTIONID of the rows it adds.
    const auto Open = [&Parent] {
        auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmPaymentInsuranceAdjustmentCodeEditor>(
            &Application());
        Editor->SetParentRows(&Parent);
        Editor->Edit(1350, 1, nullptr);
        ShowActive(*Editor);
        return Editor;
    };
    // Adds a row and fills it by keys. An empty Group leaves the combo box alone, which the
    // blank-value case uses. An ASSERT in here ends only the lambda: the failure is recorded, but
    // the test itself goes on.
    const auto AddRow = [](TfrmPaymentInsuranceAdjustmentCodeEditor &Editor, const char *Group,
                           const char *Code, const char *Amount) {
        QTest::mouseClick(Editor.btnAdd, Qt::LeftButton);
        const int Row = Editor.grdCodes->rowCount() - 1;
        if (*Group)
            ASSERT_TRUE(
                ChooseByDownKeys(static_cast<QComboBox *>(Editor.grdCodes->cellWidget(Row, 0)),
                                 QLatin1String(Group)));
        for (const auto &[Column, Text] : {std::pair{1, Code}, std::pair{2, Amount}}) {
            Editor.grdCodes->setCurrentCell(Row, Column);
            // Editing an item opens a line edit inside the cell, and that has the focus. The grid
            // does not hand it out, so it is fetched as the application's focus widget. Return
            // then commits the text to the cell.
            Editor.grdCodes->editItem(Editor.grdCodes->item(Row, Column));
            auto *Cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(Cell, nullptr);
            TypeKeys(Cell, QLatin1String(Text));
            QTest::keyClick(Cell, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
    };
    TfrmPaymentInsuranceAdjustmentCodeEditor *Editor = Open();
    EXPECT_EQ(TfrmPaymentInsuranceAdjustmentCodeEditor::GroupCodes(),
              (QStringList{"PR", "CO", "OA", "PI"}));
    AddRow(*Editor, "PR", "1", "25.00");
    AddRow(*Editor, "CO", "45", "10.00");
    Grabbed(Editor, "TfrmPaymentInsuranceAdjustmentCodeEditor", {480, 320});
    ASSERT_TRUE(Editor->Save(true, false, true)) << Balloon(*Editor).toStdString();
    FreeReleased();
    // This local list hides the suite's Rows function for the rest of the test, hence the
    // qualified TBillingSuite::Rows further down.
    QStringList Rows;
    for (Parent.First(); !Parent.Eof(); Parent.Next())
        Rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(Parent.FieldByName(QStringLiteral("GROUPCODE"))->AsString(),
                         Parent.FieldByName(QStringLiteral("ADJUSTMENTCODE"))->AsString())
                    .arg(Parent.FieldByName(QStringLiteral("ADJUSTMENTAMOUNT"))->AsCurrency().Raw())
                    .arg(Parent.FieldByName(QStringLiteral("TRANSACTIONID"))->AsInteger())
                    .arg(Parent.FieldByName(QStringLiteral("LINKEDSUBTRANSACTIONID"))->AsInteger());
    // Raw currency values are ten-thousandths: 25.00 is 250000 and 10.00 is 100000. Both rows
    // carry the keys given to Edit.
    EXPECT_EQ(Rows, (QStringList{QStringLiteral("PR|1|250000|1350|1"),
                                 QStringLiteral("CO|45|100000|1350|1")}));
    // The parent never saved: nothing is stored.
    EXPECT_EQ(TBillingSuite::Rows(
                  QStringLiteral("SELECT COUNT(*) FROM PayInsAdj WHERE TRANSACTIONID = 1350")),
              QStringList{QStringLiteral("0")});

    // A row without a group code stops the save with the row focused.
    Editor = Open();
    // The two rows come from Parent, since nothing was stored in the database.
    ASSERT_EQ(Editor->grdCodes->rowCount(), 2);
    AddRow(*Editor, "", "2", "5.00");
    EXPECT_FALSE(Editor->Save(false, false, true));
    EXPECT_EQ(Balloon(*Editor),
              QStringLiteral("At least one value is blank.  Please ensure all records have all "
                             "values set, otherwise remove the records with missing values "
                             "before trying to save."));
    // Rows count from 0, so 2 is the third row, the one just added without a group code.
    EXPECT_EQ(Editor->grdCodes->currentRow(), 2);
    // The refused save left the parent's rows as they were: the incomplete third row was not
    // passed on, nor were the first two entered twice.
    EXPECT_EQ(Parent.RecordCount(), 2);
}

// Works in two halves: an administrator links a remark to a reason through the editor, then a user
// without the right to edit tries the same update in plain SQL.
TEST_F(PaymentEditors, ALinkedRemarkIsGoneWhenTheEditorReopensAndTheServerWantsTheRight) {
    TfrmRemarksToInsReasonEditor *Editor = EditRemarkLinks();
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    EXPECT_EQ(EditRemarkLinks(), Editor);
    // RemitsRK holds three codes, but N522 already has reason 2. The list offers those still at
    // -1, here MA130 and N130.
    ASSERT_EQ(Editor->grdRemarks->rowCount(), 2);
    QStringList Choices;
    for (const auto &[ID, Name] : Editor->Reasons())
        Choices << Name;
    EXPECT_EQ(Choices.mid(0, 2),
              (QStringList{QStringLiteral("Reason Not Specified"), QStringLiteral("None")}));
    EXPECT_FALSE(Choices.contains(QStringLiteral("Old reason"))) << "inactive";
    int Row = 0;
    // Looks the code up instead of relying on the order of the rows. Row ends at 2 when it is not
    // there, which the assertion below catches before the row is used.
    while (Row < 2 && Editor->grdRemarks->item(Row, 1)->text() != QLatin1String("N130"))
        ++Row;
    ASSERT_LT(Row, 2);
    Grabbed(Editor, "TfrmRemarksToInsReasonEditor", {720, 420});
    ASSERT_TRUE(ChooseByDownKeys(static_cast<QComboBox *>(Editor->grdRemarks->cellWidget(Row, 2)),
                                 QStringLiteral("Not a covered service")));
    ASSERT_TRUE(Editor->Save(true, false, true)) << Caught.Messages.join(u' ').toStdString();
    FreeReleased();
    // Only N130 changed, to the ID of the chosen reason. MA130 was in the grid during the save
    // without a choice and keeps its -1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT REMITREMARKCODE, INSREASONID FROM RemitsRK ORDER BY 1")),
              (QStringList{QStringLiteral("MA130|-1"), QStringLiteral("N130|1"),
                           QStringLiteral("N522|2")}));
    Editor = EditRemarkLinks();
    ASSERT_EQ(Editor->grdRemarks->rowCount(), 1);
    EXPECT_EQ(Editor->grdRemarks->item(0, 1)->text(), QStringLiteral("MA130"));
    Editor->Cancel(true);
    FreeReleased();
    // The windows belong to the administrator's session, so they go before the log-out. TearDown
    // resets the noter again, which does nothing to an empty pointer.
    Noter.reset();
    CloseMainWindow();
    LogOut();

    // The front desk may view and add transactions, not edit them: the server refuses the link.
    Grant(QStringLiteral("Transactions"), 3);
    LogInAsFrontDesk();
    // The statement is sent directly and not through the editor, so the refusal can't come from a
    // disabled control or a check in the window. RaisedMessage returns "(nothing raised)" when the
    // action succeeds, so any other text means that an error was raised.
    const QString Refused = RaisedMessage([] {
        TZOLTAbstractQuery Update;
        Update.SQL()->SetText(
            QStringLiteral("UPDATE RemitsRK SET INSREASONID = 0 WHERE REMITREMARKCODE = 'MA130'"));
        Update.ExecSQL();
    });
    EXPECT_NE(Refused, QStringLiteral("(nothing raised)"));
    // The error alone would not show that the row was left untouched, so it is read back.
    EXPECT_EQ(Rows(QStringLiteral("SELECT INSREASONID FROM RemitsRK WHERE REMITREMARKCODE = "
                                  "'MA130'")),
              QStringList{QStringLiteral("-1")});
    Grant(QStringLiteral("Transactions"), 0);
    // Makes N130 unlinked again, so the list once more begins with two remarks.
    Exec(QStringLiteral("UPDATE RemitsRK SET INSREASONID = -1 WHERE REMITREMARKCODE = 'N130'"));
}

// Checks the constant lists by enum value and by stored ID, the conversion between cents and
// currency, and then how the look-ups of the data module treat a repeated, an unknown and a
// changed key.
TEST_F(PaymentEditors, RemitConstantsAndLookUps) {
    const TRemitConsts &Consts = uRemitInclude::RemitConsts();
    const auto *Manual = Consts.RemitStatus->GetItemByStrongType(TRemitStatus::rsManuallyPosted);
    ASSERT_NE(Manual, nullptr);
    EXPECT_EQ(Manual->ID, QStringLiteral("M"));
    EXPECT_EQ(Manual->Name, QStringLiteral("Manually Posted"));
    EXPECT_EQ(Consts.RemitStatus->GetItemName(QStringLiteral("P")), QStringLiteral("Posted"));
    // The same ID has a different meaning in each list: P is "Posted" for a remittance but "Posted
    // No Changes" for a line item. An ID must be looked up in the list it belongs to.
    EXPECT_EQ(Consts.RemitLineItemStatus->GetItemName(QStringLiteral("P")),
              QStringLiteral("Posted No Changes"));
    EXPECT_EQ(
        Consts.AdjustmentDetailType->GetItemByStrongType(TAdjustmentDetailType::adtLineLevel)->ID,
        QStringLiteral("L"));
    EXPECT_EQ(RemitCentsToCurrency(123456), PeMoney("1234.56"));
    // Fractions of a cent are cut off towards zero: -10.129 gives -1012, where rounding would give
    // -1013.
    EXPECT_EQ(RemitCurrencyToCents(PeMoney("-10.129")), -1012);

    TdatRemitData Data;
    // Reads the claim at the query's current position, so its result shows whether a look-up has
    // moved the cursor.
    const auto Claim = [&Data] {
        return Data.qryRemitClaims->FieldByName(QStringLiteral("REMITCLAIMID"))->AsString();
    };
    ASSERT_TRUE(Data.LookupRemitClaimsByRemitID(DemoRemit));
    const QString First = Claim();
    Data.qryRemitClaims->Next();
    const QString Second = Claim();
    ASSERT_NE(First, Second);
    // The same key again keeps the open query where it was.
    ASSERT_TRUE(Data.LookupRemitClaimsByRemitID(DemoRemit));
    // Still on the second claim: a repeated look-up does not throw a caller who is stepping
    // through the rows back to the start.
    EXPECT_EQ(Claim(), Second);
    EXPECT_FALSE(
        Data.LookupRemitClaimsByRemitID(QStringLiteral("00000000000000000000000000000000")));
    // A look-up that finds nothing leaves the query closed. The demo key asked for next therefore
    // has to open it anew and lands on the first claim, although it is the key that was found
    // before.
    EXPECT_FALSE(Data.qryRemitClaims->Active());
    ASSERT_TRUE(Data.LookupRemitClaimsByRemitID(DemoRemit));
    EXPECT_EQ(Claim(), First) << "another key reopens it";
    ASSERT_TRUE(
        Data.LookupRemitLineItemsByRemitClaim(QStringLiteral("5E1A0C7B3D2F4A8E9B6C1D0E2F3A4C01")));
    int Lines = 0;
    for (; !Data.qryRemitLineItems->Eof(); Data.qryRemitLineItems->Next())
        ++Lines;
    EXPECT_EQ(Lines, 2);
    // The demo remittance balances: its lines' payments and adjustments are their charges.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT SUM(SUBMITTEDAMOUNT - PAYMENTAMOUNT - (SELECT SUM(ADJUSTMENTAMOUNT) FROM "
                  "RemitsAdj WHERE DETAILID = REMITLINEITEMID)) FROM RemitsLI")),
              QStringList{QStringLiteral("0")});
    // Counts the remittances whose amount differs from the sum of their claims' payments, so 0
    // means that they agree.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Remits WHERE REMITAMOUNT <> (SELECT "
                                  "SUM(PAYMENTAMOUNT) FROM RemitsCL WHERE RemitsCL.REMITID = "
                                  "Remits.REMITID)")),
              QStringList{QStringLiteral("0")});
}

// First the expiry conversions on their own, then the same rule through the masked field, and last
// the condition for adding a distribution, which differs between a cash and an insurance payment.
TEST_F(PaymentEditors, TheExpiryIsTheMonthsLastDayAndAddWantsAnAmountFirst) {
    // A month is stored as its last day, worked out with leap years: 02/2024 becomes 02/29/2024
    // and 02/2023 becomes 02/28/2023. An empty mask gives an empty string, and month 13 raises an
    // error.
    EXPECT_EQ(TfrmPaymentEditor::ExpiryStored(QStringLiteral("02/2024")),
              QStringLiteral("02/29/2024"));
    EXPECT_EQ(TfrmPaymentEditor::ExpiryStored(QStringLiteral("02/2023")),
              QStringLiteral("02/28/2023"));
    EXPECT_EQ(TfrmPaymentEditor::ExpiryStored(QStringLiteral("  /    ")), QString());
    EXPECT_EQ(RaisedMessage([] { TfrmPaymentEditor::ExpiryStored(QStringLiteral("13/2024")); }),
              QStringLiteral("Not a valid month"));
    EXPECT_EQ(TfrmPaymentEditor::ExpiryShown(QStringLiteral("02/29/2024")),
              QStringLiteral("02/2024"));
    // What the simple editor keeps reads the same.
    EXPECT_EQ(TfrmPaymentEditor::ExpiryShown(QStringLiteral("11/2027")), QStringLiteral("11/2027"));

    TNewPayment New;
    New.PatientID = 5;
    New.PaymentDate = Date();
    TfrmPaymentEditor *Editor = uPaymentEditor::AddPaymentMDI(&New, nullptr);
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxPaymentType, QStringLiteral("Credit Card")));
    // On focus by Tab, a Qt line edit with a mask puts its cursor at the first blank, so the six
    // digits fill the field from the left as 02/2024.
    Editor->edtExpires->setFocus(Qt::TabFocusReason);
    TypeKeys(Editor->edtExpires, QStringLiteral("022024"));
    // Leaving the field is what writes the value to the dataset, already changed to the month's
    // last day.
    Editor->edtAuth->setFocus();
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("PaymentExpiration"))->AsString(),
              QStringLiteral("02/29/2024"))
        << Editor->edtExpires->text().toStdString();
    // A cash payment of nothing is not distributed; the distribution editor is not asked.
    Editor->cbxPaymentType->setFocus();
    // Home picks the first entry of the list, which is Cash. The assertion after it guards that
    // order.
    QTest::keyClick(Editor->cbxPaymentType, Qt::Key_Home);
    ASSERT_EQ(Editor->cbxPaymentType->currentText(), QStringLiteral("Cash"));
    int Asked = 0;
    PaymentDistributionOpener() = [&Asked](const TPaymentDistributionRequest &) -> TForm * {
        ++Asked;
        return nullptr;
    };
    // The label shown in place of an empty list also starts a new distribution. The amount is
    // still zero, so the balloon comes up and the opener is not called.
    QTest::mouseClick(Editor->lblNoDistributions, Qt::LeftButton);
    EXPECT_EQ(Asked, 0);
    EXPECT_EQ(Balloon(*Editor),
              QStringLiteral("You must enter the amount of this payment before you can "
                             "distribute the payment to visits.  Please enter a value greate the "
                             "$0.00."));
    // An insurance payment goes to the distribution editor with the insurance columns, once it
    // is saved.
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxPaymentType, QStringLiteral("Insurance")));
    TLineItemColumns Columns;
    // Replaces the counting opener. The columns are copied out to be compared after the call,
    // while the payment's ID is checked inside it, at the moment the distribution editor would
    // start: it must be above 0, so the save has come first.
    PaymentDistributionOpener() = [&](const TPaymentDistributionRequest &Request) -> TForm * {
        ++Asked;
        Columns = Request.Columns;
        EXPECT_EQ(Request.PersonID, 0);
        EXPECT_GT(Request.PaymentEditor->PaymentID(), 0);
        return nullptr;
    };
    AnsweredBoxes([&] { QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier); }, {TAnswer::Yes});
    // The counter runs on from the cash case, where it stayed at 0, so 1 means exactly one
    // request.
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Columns, (TLineItemColumns{TLineItemColumn::lcPayment, TLineItemColumn::lcWriteOff,
                                         TLineItemColumn::lcInsReason}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PaymentType, RemitType FROM Payments WHERE PaymentID = "
                                  "%1")
                       .arg(Editor->PaymentID())),
              QStringList{QStringLiteral("I|N")});
}

// Gives payment 1301 a paper remittance directly in the table, then tries to change the type to
// None twice: answering No has to restore Paper, answering Yes lets the change stand.
TEST_F(PaymentEditors, LeavingALinkedPaperRemitIsAskedFirst) {
    Exec(QStringLiteral("UPDATE Payments SET RemitType = 'P', RemitID = "
                        "'5E1A0C7B3D2F4A8E9B6C1D0E2F3A4B77' WHERE PaymentID = 1301"));
    TfrmPaymentEditor *Editor = Opened(1301, 0);
    ASSERT_NE(Editor, nullptr);
    QTest::mouseClick(Editor->pgcMain->tabBar(), Qt::LeftButton, {},
                      Editor->pgcMain->tabBar()->tabRect(1).center());
    ASSERT_EQ(Editor->cbxRemitType->currentText(), QStringLiteral("Paper"));
    // No comes first because it leaves the selection on Paper, so the second round can make the
    // same step again.
    for (const TAnswer Answer : {TAnswer::No, TAnswer::Yes}) {
        const QStringList Boxes = AnsweredBoxes(
            [&] {
                Editor->cbxRemitType->setFocus();
                // One step up from Paper is None.
                QTest::keyClick(Editor->cbxRemitType, Qt::Key_Up);
            },
            {Answer});
        EXPECT_EQ(Boxes.size(), 1);
        EXPECT_EQ(Editor->cbxRemitType->currentText(),
                  Answer == TAnswer::No ? QStringLiteral("Paper") : QStringLiteral("None"));
    }
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("RemitType"))->AsString(),
              QStringLiteral("N"));
    // At this point the change covers the type alone: the editor's dataset still holds the
    // remittance's key.
    EXPECT_FALSE(Editor->cdsMain->FieldByName(QStringLiteral("RemitID"))->AsString().isEmpty());
    Editor->Cancel(true);
    // Cancel gives up the editor's changes, but the link itself was written by the test and has to
    // be removed by it.
    Exec(QStringLiteral("UPDATE Payments SET RemitType = 'N', RemitID = NULL WHERE PaymentID = "
                        "1301"));
}

// Covers the ways in and out that other windows use: opening from a patient's account, closing by
// a message, and the switch from the simple editor.
TEST_F(PaymentEditors, TheAccountsInsurancePaymentAndTheSimpleEditorsConvertOpenIt) {
    // Thomas's insurance payment from his account opens here, at its distribution.
    BillingNeighbourWindows().Open(QLatin1String(BillingWindows::EditTransaction),
                                   BillingWindowArgs({{"TransactionID", QStringLiteral("1104")},
                                                      {"DetailID", QStringLiteral("1101")},
                                                      {"TransactionType", QStringLiteral("P")}}));
    FreeReleased();
    TfrmPaymentEditor *Editor = Last<TfrmPaymentEditor>();
    ASSERT_NE(Editor, nullptr) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Editor->PaymentID(), 1101);
    ASSERT_NE(Editor->CurrentDistribution(), nullptr);
    EXPECT_EQ(Editor->CurrentDistribution()->TransactionID, 1104);
    EXPECT_TRUE(Editor->rdoInsuranceCompany->isChecked());
    EXPECT_EQ(Editor->cbxInsuranceCompany->currentText(), QStringLiteral("Medicare Part B"));
    Editor->Cancel(true);
    FreeReleased();
    // Another window closing this payment's editing closes it too.
    Editor = Opened(1301, 0);
    ASSERT_NE(Editor, nullptr);
    // Message 63 carries the payment's ID as its first parameter, here that of the open window.
    // The closed form is freed before the look for a remaining one.
    AppMessage(nullptr, QString(), 63, 1301, 0);
    FreeReleased();
    EXPECT_EQ(Last<TfrmPaymentEditor>(), nullptr);

    // The simple payment editor's Convert on Marco's copay: saved, then the full editor on the
    // same payment.
    auto *Simple = TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
    // The simple editor is opened by transaction, not by payment: transaction 3 is the
    // distribution of payment 1, which the full editor shows after the conversion.
    ASSERT_TRUE(Simple->Edit(3, nullptr));
    ShowActive(*Simple);
    AnsweredBoxes([&] { QTest::mouseClick(Simple->bbnConvert, Qt::LeftButton); }, {TAnswer::Yes});
    FreeReleased();
    EXPECT_EQ(Last<TfrmSimplePaymentEditor>(), nullptr);
    Editor = Last<TfrmPaymentEditor>();
    ASSERT_NE(Editor, nullptr) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Editor->PaymentID(), 1);
    EXPECT_EQ(Editor->PaymentAmount(), PeMoney("20"));
    EXPECT_EQ(Editor->Distributions().size(), 1u);
    EXPECT_EQ(Editor->lblLeftOver->text(), QStringLiteral("Left Over: $0.00"));
}
