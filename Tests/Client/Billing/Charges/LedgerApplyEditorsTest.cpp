// The editors that put money on a charge's lines, against the demo practice with real keys: a
// co-pay from the visit editor and its rows, a payment moved to another patient's charge (and
// the same move failing half-way), a card number kept as its last digits, a table of
// adjustments and write-offs, the amount rules and a save stopped by a missing line row, and the
// miscellaneous charge editor's account, lock and delete.

#include "BillingSuite.h"
#include "KeyTyping.h"

#include "uAdjustmentEditor.h"
#include "uPatientAccountInformationFrame.h"
#include "uBillingNeighbourWindows.h"
#include "uFrameLineItemEditing.h"
#include "uMiscChargeEditor.h"
#include "uSimplePaymentEditor.h"
#include "uTransactionLockRule.h"
#include "uVisitEditor.h"

#include "uAccounting.h"
#include "uZOLTDataList.h"
#include "uZOLTLogin.h"

#include "KelButton.h"
#include "ZOLTDBCurrencyEdit.h"

#include "UI/DBGrid.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/FormatUtils.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

namespace {

// Opens the ledger's editors as windows of a main form, fills them with key strokes and clicks,
// saves, and compares the rows stored with the figures owed. Two visits inserted with SQL serve
// all the tests, and what one test posts may stay for the next, so owed amounts are compared with
// a figure read shortly before and not with fixed ones. After a posting the accounting is run
// again and must change nothing. An editor is cancelled and its deferred deletion carried out
// before its transaction is opened anew.
Currency Money(const char *Text) {
    // The database holds the same amounts as whole ten-thousandths, so "20" here is 200000 in a
    // query's result.
    return StrToCurr(QLatin1String(Text));
}

// Two visits of their own: Thomas's (5) of two lines, 60.00 (10.00 his, 50.00 his insurance's)
// and 40.00 (the insurance's), and Marco's (1) of one line of 30.00, all his.
const char *const LedgerVisits[] = {
    "INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) VALUES (1290, 5, "
    "julianday('2024-09-02') - 2415018.5, 'I'), (1295, 1, julianday('2024-09-03') - 2415018.5, "
    "'I')",
    "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, Quantity, Price, ProcedureCodeID) "
    "VALUES (1290, 1290, julianday('2024-09-02') - 2415018.5, 1, 600000, 8), (1291, 1290, "
    "julianday('2024-09-02') - 2415018.5, 1, 400000, 36), (1295, 1295, julianday('2024-09-03') "
    "- 2415018.5, 1, 300000, 8)",
    "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
    "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
    "HasComments, UserID, TransactionLocked) VALUES (1290, 'V', 5, julianday('2024-09-02') - "
    "2415018.5, 0, 1290, 1000000, 1, 1, 'P', 'F', 1, 'F'), (1295, 'V', 1, julianday('2024-09-03') "
    "- 2415018.5, 0, 1295, 300000, 1, 1, 'P', 'F', 1, 'F')",
    "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID, "
    "LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES (1290, 1290, 'V', "
    "1290, 0, 600000, julianday('2024-09-02') - 2415018.5), (1291, 1290, 'V', 1291, 0, 400000, "
    "julianday('2024-09-02') - 2415018.5), (1295, 1295, 'V', 1295, 0, 300000, "
    "julianday('2024-09-03') - 2415018.5)",
    "INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes, "
    "InsuranceOrderID, AgingDate) VALUES (1290, 100000, 500000, 0, 1, julianday('2024-09-02') - "
    "2415018.5), (1291, 0, 400000, 0, 1, julianday('2024-09-02') - 2415018.5), (1295, 300000, 0, "
    "0, 0, julianday('2024-09-03') - 2415018.5)",
    ("INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES "
     "(1290, 100000, 900000, 0), (1295, 300000, 0, 0)"),
};

} // namespace

// Adds the two visits once for the suite and gives each test a login, a main window and balances
// that are up to date. Its helpers either act on an editor as a user would or read the owed
// figures straight from the database.
class LedgerApplyEditors : public TBillingSuite {
protected:
    // The base class starts the server and must come first. The statements then run in the order
    // of the array, once for all tests of the suite.
    static void SetUpTestSuite() {
        TBillingSuite::SetUpTestSuite();
        for (const char *Sql : LedgerVisits)
            Exec(QLatin1String(Sql));
    }
    // The editors open as children of the main window and the accounting works through the login,
    // so both are in place before a test begins.
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
        ShowPatientIDs();
        // The demo's balances brought up to date with the visits this suite added.
        TAccounting Accounting;
        // No progress window is wanted while balances are recalculated between tests.
        Accounting.UseProgressWindow = false;
        for (const int Patient : {1, 5})
            Accounting.UpdateSinglePatientBalance(Patient);
    }
    // Editors a test left open are cancelled and freed first, while their main window and the
    // login still exist; then the main window goes, and the base class logs out last. A form that
    // is already gone is a null pointer here and is passed over by the cast.
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(Form.data()))
                Editor->Cancel(true);
        FreeReleased();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }

    // Accounts show by patient ID.
    void ShowPatientIDs() {
        // The group and the item are created only where the login has none, so a value already
        // configured stays as it is. The miscellaneous charge test relies on the result when it
        // expects an account that starts with "1 - ".
        TZOLTDataList *Settings = Session->Login().LookUpConfig(QStringLiteral("Application"));
        if (!Settings)
            Settings = Session->Login().AddConfig(QStringLiteral("Application"));
        if (!Settings->LookUp(QStringLiteral("UseChartNumber")))
            Settings->AddConfigItem(QStringLiteral("UseChartNumber"), false);
    }
    // What the charge owes, line by line and in all ("S|line|pat|ins|order" and
    // "T|charge|pat|ins|emp"), and the patient's stored balance.
    static QStringList Owed(int Charge, int Patient) {
        // The line rows come first, in the order of their IDs, then the charge's total, then the
        // balance. A caller can therefore take the lines alone with mid(0, 2) for a charge of two
        // lines.
        QStringList Result = Rows(
            QStringLiteral("SELECT 'S', SubTPaid.SubTransactionID, PatientOwes, InsuranceOwes, "
                           "InsuranceOrderID "
                           "FROM SubTPaid INNER JOIN SubTrans ON SubTrans.SubTransactionID = "
                           "SubTPaid.SubTransactionID WHERE SubTrans.TransactionID = %1 ORDER BY 2")
                .arg(Charge));
        Result << Rows(QStringLiteral("SELECT 'T', TransactionID, PatientOwes, InsuranceOwes, "
                                      "EmployerOwes FROM TranPaid WHERE TransactionID = %1")
                           .arg(Charge));
        Result << Rows(
            QStringLiteral("SELECT 'B', * FROM Balance WHERE PatientID = %1").arg(Patient));
        return Result;
    }
    // Recalculating again changes nothing: what was stored is exact.
    static void ExpectRecalculated(int Charge, int Patient) {
        // The figures are read, worked out afresh for the charge and then for the patient, and
        // read again. A difference means that the save stored something other than what the
        // accounting derives from the rows.
        const QStringList Stored = Owed(Charge, Patient);
        TAccounting Accounting;
        Accounting.UseProgressWindow = false;
        Accounting.UpdateSingleTransaction(Charge);
        Accounting.UpdateSinglePatientBalance(Patient);
        EXPECT_EQ(Owed(Charge, Patient), Stored) << Charge;
    }
    // The three shares are added in the database as whole ten-thousandths, so no rounding enters.
    // A charge without a TranPaid row counts as owing nothing.
    static Currency TotalOwed(int Charge) {
        const QStringList Row = Rows(
            QStringLiteral("SELECT PatientOwes + InsuranceOwes + EmployerOwes FROM TranPaid WHERE "
                           "TransactionID = %1")
                .arg(Charge));
        return Row.isEmpty() ? Currency() : Currency::FromRaw(Row.front().toLongLong());
    }
    // Types into the line's amount cell as a person does: focus, the editor, keys, Return.
    static void TypeLine(TfraLineItemEditing &Frame, int Row, const QString &Amount) {
        TdxDBGrid *Grid = Frame.grdLineItems;
        Grid->setFocus();
        // Row and column are focused before the editor is asked for, because the cell's line edit
        // exists only while that cell is being edited and is then found as a child of the grid.
        Grid->SetFocusedRow(Row);
        Grid->SetFocusedColumn(Grid->ColumnByFieldName(QStringLiteral("Payment")));
        Grid->ShowEditor();
        auto *Editor = Grid->findChild<QLineEdit *>();
        ASSERT_NE(Editor, nullptr);
        Editor->setFocus();
        // With the old amount selected, the typed keys replace it instead of being added to it.
        Editor->selectAll();
        TypeKeys(Editor, Amount);
        // Return takes the amount over from the cell; without it the typed text would still be
        // only in the cell's editor.
        QTest::keyClick(Editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The amount box typed into, then left.
    static void TypeAmount(TfrmLedgerApplyEditor &Editor, const QString &Amount) {
        Editor.edtAmount->setFocus();
        Editor.edtAmount->selectAll();
        TypeKeys(Editor.edtAmount, Amount);
        // Leaving the box is what completes the entry: the text is formatted then, "20.00" turning
        // into "$20.00". Any other control that takes the focus would do.
        Editor.fraLineItemEditing->febCharges->setFocus();
        QCoreApplication::processEvents();
    }
    // At the window's own size (the offscreen MDI area shrinks its children).
    static void Grabbed(QWidget *Window, const char *Name, QSize Size = {780, 600}) {
        // The size is set just before the picture is taken, and the short wait lets the layout and
        // painting catch up.
        Window->resize(Size);
        QDir().mkpath(QStringLiteral("ledger"));
        QTest::qWait(20);
        Window->grab().save(QStringLiteral("ledger/%1.png").arg(QLatin1String(Name)));
    }
    // Reports the messages caught during a failed save and also returns the result, so that a test
    // can stop there with ASSERT_TRUE.
    bool Saved(TfrmZOLTEditorBase &Editor) {
        const bool Result = Editor.Save(false, false, true);
        EXPECT_TRUE(Result) << Caught.Messages.join(u' ').toStdString();
        return Result;
    }
};

TEST_F(LedgerApplyEditors, ACoPayFromTheVisitEditorStoresItsRowsAndExactOwedFigures) {
    // Thomas's account summary, open beside the editors, hears of the payment.
    std::unique_ptr<TfrmZOLTForm> Summary(TForm::CreateForm<TfrmZOLTForm>(nullptr));
    auto *Account = TZOLTFrame::Create<TfraPatientAccountInformation>(Summary.get());
    Account->setParent(Summary.get());
    Account->resize(400, 200);
    Summary->show();
    Account->SetPatientID(5, 0, [] {});
    // Reads the balance as the user sees it, from the text of the fourth cell in the first row,
    // and turns it back into an amount so that it can be calculated with.
    const auto ShownBalance = [Account] {
        Currency Value;
        EXPECT_TRUE(LedgerApply::ParseTyped(Account->grdInfo->item(0, 3)->text(), Value));
        return Value;
    };
    const Currency BalanceBefore = ShownBalance();
    // The visit opens as a window of its own and returns no pointer, so it is looked up among the
    // open forms.
    EditVisitMDI(1290, nullptr);
    TfrmVisitEditor *Visit = Last<TfrmVisitEditor>();
    ASSERT_NE(Visit, nullptr);
    ShowActive(*Visit);
    const Currency Before = TotalOwed(1290);
    // The click may bring up questions, and a modal box would hold the test for good; here any
    // question is answered with No.
    AnsweredBoxes([&] { QTest::mouseClick(Visit->bbnAddCoPay, Qt::LeftButton); });
    // The closed visit editor is deleted now, so that the searches below meet just the windows
    // that are still open.
    FreeReleased();
    TfrmSimplePaymentEditor *Editor = Last<TfrmSimplePaymentEditor>();
    ASSERT_NE(Editor, nullptr) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Last<TfrmVisitEditor>(), nullptr) << "the visit was saved and closed first";
    ShowActive(*Editor);
    TfraLineItemEditing &Frame = *Editor->fraLineItemEditing;
    // The payment editor has to come up already set to the visit's charge, with both of its lines
    // loaded.
    ASSERT_EQ(Frame.TransactionID(), 1290);
    ASSERT_EQ(Frame.cdsLineItems->RecordCount(), 2);
    Grabbed(Editor, "TfrmSimplePaymentEditor");

    // A 20.00 check: 15.00 on the first line, 5.00 on the second.
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxPaymentType, QStringLiteral("Check")));
    EXPECT_TRUE(Editor->edtBank->isVisible());
    EXPECT_TRUE(Editor->cbxCardType->isHidden());
    // The fields on show follow the payment type: a check has a bank and a number, but no card
    // type.
    FocusAndType(Editor->edtNumber, QStringLiteral("2211"));
    TypeAmount(*Editor, QStringLiteral("20.00"));
    EXPECT_EQ(Editor->edtAmount->text(), QStringLiteral("$20.00"));
    // The two line amounts add up to the 20.00 above, so nothing of the payment is left unapplied.
    TypeLine(Frame, 0, QStringLiteral("15.00"));
    TypeLine(Frame, 1, QStringLiteral("5.00"));
    // Collected before the save and in the format of Owed's line rows, "S|1290|pat|ins|order".
    // Comparing the two later shows that the shares the editor displayed are the ones that were
    // stored.
    QStringList Shares;
    for (Frame.cdsLineItems->First(); !Frame.cdsLineItems->Eof(); Frame.cdsLineItems->Next())
        Shares << QStringLiteral("S|%1|%2|%3|%4")
                      .arg(Frame.cdsLineItems->FieldByName(QStringLiteral("SubTransactionID"))
                               ->AsInteger())
                      .arg(Frame.cdsLineItems->FieldByName(QStringLiteral("PatientOwes"))
                               ->AsCurrency()
                               .Raw())
                      .arg(Frame.cdsLineItems->FieldByName(QStringLiteral("InsuranceOwes"))
                               ->AsCurrency()
                               .Raw())
                      .arg(Frame.cdsLineItems->FieldByName(QStringLiteral("InsuranceOrderID"))
                               ->AsInteger());
    ASSERT_TRUE(Saved(*Editor));
    const int Transaction = Editor->TransactionID();
    const QStringList Payment = Rows(
        QStringLiteral("SELECT Trans.TransactionType, Trans.TransactionAmount, "
                       "Trans.LinkedTransactionID, Payments.PaymentType, Payments.PaymentNumber, "
                       "Payments.PaymentAmount, Payments.UnappliedAmount FROM Trans INNER JOIN "
                       "Payments ON Payments.PaymentID = Trans.DetailID WHERE Trans.TransactionID "
                       "= %1")
            .arg(Transaction));
    // The ledger's amount is negative because a payment lowers what is owed, while the Payments
    // row keeps the same 20.00 as a positive amount, with 0 unapplied.
    EXPECT_EQ(Payment, QStringList{QStringLiteral("P|-200000|1290|H|2211|200000|0")});
    // The lines carry the ledger's sign as well: -150000 and -50000 together give the -200000 of
    // the transaction.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LinkedSubTransactionID, SubTransactionAmount, "
                                  "TransactionType FROM SubTrans WHERE TransactionID = %1 ORDER "
                                  "BY 1")
                       .arg(Transaction)),
              (QStringList{QStringLiteral("1290|-150000|P"), QStringLiteral("1291|-50000|P")}));
    EXPECT_EQ(Owed(1290, 5).mid(0, 2), Shares);
    EXPECT_EQ(TotalOwed(1290), Before - Money("20"));
    ExpectRecalculated(1290, 5);
    // The summary was not touched by the test, so the new balance can only come from the message
    // sent on saving.
    EXPECT_EQ(ShownBalance(), BalanceBefore - Money("20"));
}

TEST_F(LedgerApplyEditors, APaymentMovedToAnotherPatientsChargeRecalculatesBothOrNeither) {
    // Taken before the payment exists: once it has been moved away, the old charge must be back at
    // exactly this figure.
    const Currency Owed1290 = TotalOwed(1290), Owed1295 = TotalOwed(1295);
    auto *Editor = AddSimplePaymentMDI(5, 1290, Date());
    ShowActive(*Editor);
    TypeAmount(*Editor, QStringLiteral("10.00"));
    TypeLine(*Editor->fraLineItemEditing, 0, QStringLiteral("10.00"));
    ASSERT_TRUE(Saved(*Editor));
    const int Transaction = Editor->TransactionID();
    Editor->Cancel(true);
    FreeReleased();

    // The patient comes first, since the charge is picked from that patient's charges. The amount
    // is typed again because the lines are now those of the new charge, which has just one.
    const auto Move = [&](TfrmSimplePaymentEditor &Moving) {
        Moving.fraLineItemEditing->SetApplyPatientID(1);
        Moving.fraLineItemEditing->SelectChargeByTransactionID(1295);
        TypeLine(*Moving.fraLineItemEditing, 0, QStringLiteral("10.00"));
    };
    // Read after the payment was posted, so these are the figures a failed move has to leave in
    // place, with the 10.00 still on the old charge.
    const QStringList OldBefore = Owed(1290, 5), NewBefore = Owed(1295, 1);
    // The old charge's recalculation fails after the new one's: nothing of it is stored.
    for (const char *Trigger :
         {"CREATE TRIGGER FailOldChargeU BEFORE UPDATE ON TranPaid WHEN OLD.TransactionID = 1290 "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
          "CREATE TRIGGER FailOldChargeD BEFORE DELETE ON TranPaid WHEN OLD.TransactionID = 1290 "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
          "CREATE TRIGGER FailOldChargeI BEFORE INSERT ON TranPaid WHEN NEW.TransactionID = 1290 "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END"})
        Exec(QLatin1String(Trigger));
    auto *Failing = TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
    Failing->Edit(Transaction, nullptr);
    ShowActive(*Failing);
    Move(*Failing);
    QString Failure;
    const QStringList Said = AnsweredBoxes([&] {
        try {
            // The exception is caught inside the function, so AnsweredBoxes still returns the
            // boxes it answered and they can be shown if the check fails.
            Failing->Save(false, false, true);
        } catch (const Exception &E) {
            Failure = E.Message();
        }
    });
    // The triggers go before anything is checked: the editor is opened again below, and other
    // tests post to the same charge.
    for (const char *Trigger : {"FailOldChargeU", "FailOldChargeD", "FailOldChargeI"})
        Exec(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(Trigger)));
    EXPECT_EQ(Failure, QStringLiteral("disk full")) << Said.join(u' ').toStdString();
    EXPECT_FALSE(Failing->Releasing()) << "the editor stays open";
    // Lines, total and balance are compared on both sides. The new charge was already recalculated
    // when the error came, so equal figures mean that this part was rolled back too.
    EXPECT_EQ(Owed(1290, 5), OldBefore);
    EXPECT_EQ(Owed(1295, 1), NewBefore);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientID, LinkedTransactionID FROM Trans WHERE "
                                  "TransactionID = %1")
                       .arg(Transaction)),
              QStringList{QStringLiteral("5|1290")});
    Failing->Cancel(true);
    FreeReleased();

    auto *Moving = TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
    Moving->Edit(Transaction, nullptr);
    ShowActive(*Moving);
    // The editor keeps the charge it was opened with beside the newly chosen one; a move has two
    // charges to recalculate.
    EXPECT_EQ(Moving->OldLinkedTransID(), 1290);
    Move(*Moving);
    ASSERT_TRUE(Saved(*Moving));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientID, LinkedTransactionID FROM Trans WHERE "
                                  "TransactionID = %1")
                       .arg(Transaction)),
              QStringList{QStringLiteral("1|1295")});
    // One row is left and it points to the single line of the new charge; the rows for the two old
    // lines are gone.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LinkedSubTransactionID, SubTransactionAmount FROM "
                                  "SubTrans WHERE TransactionID = %1")
                       .arg(Transaction)),
              QStringList{QStringLiteral("1295|-100000")});
    EXPECT_EQ(TotalOwed(1290), Owed1290) << "the old charge is owed again";
    EXPECT_EQ(TotalOwed(1295), Owed1295 - Money("10"));
    ExpectRecalculated(1290, 5);
    ExpectRecalculated(1295, 1);

    // Deleted: the payment row, its transaction and lines go; the charge is owed again.
    const int PaymentID =
        Rows(QStringLiteral("SELECT DetailID FROM Trans WHERE TransactionID = %1").arg(Transaction))
            .value(0)
            .toInt();
    // With no answers given, the question gets No.
    AnsweredBoxes([&] { EXPECT_FALSE(TfrmSimplePaymentEditor::Delete(PaymentID, true, nullptr)); });
    EXPECT_EQ(TotalOwed(1295), Owed1295 - Money("10")) << "No to Confirm Delete changes nothing";
    const QStringList Deleting = AnsweredBoxes(
        [&] { EXPECT_TRUE(TfrmSimplePaymentEditor::Delete(PaymentID, true, nullptr)); },
        {TAnswer::Yes});
    EXPECT_EQ(Deleting,
              QStringList{QStringLiteral("Are you sure you want to delete this payment?")});
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM Payments WHERE PaymentID = %1").arg(PaymentID))
                    .isEmpty());
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM SubTrans WHERE TransactionID = %1").arg(Transaction))
            .isEmpty());
    // Deleting gives the 10.00 back to the new charge, which ends where it stood before the test.
    EXPECT_EQ(TotalOwed(1295), Owed1295);
    ExpectRecalculated(1295, 1);
}

TEST_F(LedgerApplyEditors, ACardNumberIsKeptAsItsLastFourDigitsAndShownMasked) {
    auto *Editor = AddSimplePaymentMDI(5, 1290, Date());
    ShowActive(*Editor);
    // The label and the masking depend on this choice, so the type is chosen before the number is
    // typed.
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxPaymentType, QStringLiteral("Credit Card")));
    EXPECT_EQ(Editor->lblNumber->text(), QStringLiteral("Credit Card &Number"));
    Editor->edtNumber->setFocus();
    // The number is typed with its spaces, as printed on a card, so the stored digits show that
    // the spaces were dealt with as well.
    TypeKeys(Editor->edtNumber, QStringLiteral("4111 1111 1111 1111"));
    EXPECT_EQ(Editor->edtNumber->echoMode(), QLineEdit::Password) << "masked as typed";
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxCardType, QStringLiteral("Visa")));
    // By now the box has lost the focus, and its text is already down to the last four digits
    // behind a fixed mask.
    EXPECT_EQ(Editor->edtNumber->text(), QStringLiteral("**** **** **** 1111"));
    TypeAmount(*Editor, QStringLiteral("5"));
    TypeLine(*Editor->fraLineItemEditing, 0, QStringLiteral("5"));
    ASSERT_TRUE(Saved(*Editor));
    const QStringList Stored =
        Rows(QStringLiteral("SELECT PaymentNumber, CreditCardType FROM "
                            "Payments WHERE PaymentID = %1")
                 .arg(Editor->cdsDetail->FieldByName(QStringLiteral("PaymentID"))->AsInteger()));
    EXPECT_EQ(Stored, QStringList{QStringLiteral("1111|V")});
    // The logs copy what was written to other tables, so the number could survive there. The
    // twelve ones find a number that was only partly cut, while the permitted "1111" does not
    // match.
    for (const char *Log : {"DataLog", "AuditLog"})
        for (const QString &Row : Rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(Log))))
            for (const char *Whole : {"4111111111111111", "4111 1111 1111 1111", "111111111111"})
                EXPECT_FALSE(Row.contains(QLatin1String(Whole)))
                    << Log << ": " << Row.toStdString();
    // Reopened, the number shows masked again.
    const int Transaction = Editor->TransactionID();
    Editor->Cancel(true);
    FreeReleased();
    auto *Again = TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
    Again->Edit(Transaction, nullptr);
    EXPECT_EQ(Again->edtNumber->text(), QStringLiteral("**** **** **** 1111"));
    // Without a card type the payment is refused.
    Again->cbxCardType->setCurrentIndex(-1);
    Again->cdsDetail->Edit();
    Again->cdsDetail->FieldByName(QStringLiteral("CreditCardType"))->Clear();
    const QStringList Said = AnsweredBoxes([&] { EXPECT_FALSE(Again->Save(false, false, true)); });
    Q_UNUSED(Said);
}

namespace {

// One posting as it is typed and as it must be stored. Debit has a meaning only for adjustments
// and Kind only for write-offs; the other kind of editor ignores them.
struct TLedgerCase {
    const char *Name;
    bool WriteOff;
    // The adjustment's sign, the write-off's kind.
    bool Debit;
    const char *Kind;
    // The amount is typed without a sign, and so are the line amounts below. The editor and the
    // choice of debit or credit decide the sign that is stored.
    const char *Amount;
    const char *Lines[2];
    // The Trans row's amount and its lines' amounts, stored.
    qint64 Stored;
    // In the order of the charge's lines, 1290 and then 1291. A line that was given nothing still
    // has a row with 0.
    qint64 LineRows[2];
};

const TLedgerCase LedgerCases[] = {
    {"a debit", false, true, "", "10.00", {"10.00", "0"}, 100000, {100000, 0}},
    {"a credit over two lines",
     false,
     false,
     "",
     "12.00",
     {"7.00", "5.00"},
     -120000,
     {-70000, -50000}},
    {"an insurance write-off",
     true,
     false,
     "Insurance Write Off",
     "8.00",
     {"0", "8.00"},
     -80000,
     {0, -80000}},
    {"a bad-debt write-off of the patient share",
     true,
     false,
     "Bad Debt",
     "3.00",
     {"3.00", "0"},
     -30000,
     {-30000, 0}},
};

} // namespace

TEST_F(LedgerApplyEditors, AdjustmentsAndWriteOffsStoreTheirLinesAndOwedFigures) {
    for (const TLedgerCase &Case : LedgerCases) {
        SCOPED_TRACE(Case.Name);
        // Read anew in each round, since the postings of the earlier rounds stay on the charge.
        const Currency Before = TotalOwed(1290);
        // Both editors share a base class, and the cast gives the two branches one type, so the
        // steps below can be written once.
        TfrmAdjustmentWriteOffEditor *Editor = Case.WriteOff
                                                   ? static_cast<TfrmAdjustmentWriteOffEditor *>(
                                                         uWriteOffEditor::AddWriteOffMDI(5, Date()))
                                                   : uAdjustmentEditor::AddAdjustmentMDI(5, Date());
        ShowActive(*Editor);
        // These editors open for a patient without a charge, so it has to be chosen before there
        // are lines to type into.
        Editor->fraLineItemEditing->SelectChargeByTransactionID(1290);
        // An adjustment is left as a credit unless the debit button is pressed; the second case
        // depends on that default.
        if (auto *Adjustment = dynamic_cast<TfrmAdjustmentEditor *>(Editor);
            Adjustment && Case.Debit)
            QTest::mouseClick(Adjustment->rdoDebit, Qt::LeftButton);
        if (auto *WriteOff = dynamic_cast<TfrmWriteOffEditor *>(Editor))
            ASSERT_TRUE(ChooseByDownKeys(WriteOff->cbxWriteOffType, QLatin1String(Case.Kind)));
        TypeAmount(*Editor, QLatin1String(Case.Amount));
        for (int Line = 0; Line < 2; ++Line)
            TypeLine(*Editor->fraLineItemEditing, Line, QLatin1String(Case.Lines[Line]));
        // The accented letter checks that text beyond ASCII comes back from the database
        // unchanged.
        FocusAndType(Editor->cbxDescription, QStringLiteral("Café courtesy"));
        if (&Case == &LedgerCases[0])
            Grabbed(Editor, "TfrmAdjustmentEditor");
        else if (&Case == &LedgerCases[2])
            Grabbed(Editor, "TfrmWriteOffEditor");
        ASSERT_TRUE(Saved(*Editor));
        const int Transaction = Editor->TransactionID();
        EXPECT_EQ(
            Rows(QStringLiteral("SELECT TransactionAmount FROM Trans WHERE TransactionID = %1")
                     .arg(Transaction)),
            QStringList{QString::number(Case.Stored)});
        // Sorted by the line they apply to, so the rows match the order of the case's amounts and
        // not the order in which they were inserted.
        EXPECT_EQ(
            Rows(QStringLiteral("SELECT SubTransactionAmount FROM SubTrans WHERE "
                                "TransactionID = %1 ORDER BY LinkedSubTransactionID")
                     .arg(Transaction)),
            (QStringList{QString::number(Case.LineRows[0]), QString::number(Case.LineRows[1])}));
        // A write-off's kind is read in front of its description, as in "I|...", which is why the
        // description is compared by its end and the kind by its first letter.
        const QString Detail =
            Case.WriteOff
                ? QStringLiteral("SELECT WriteOffType || '|' || WriteOffDescription FROM WriteOff "
                                 "WHERE WriteOffID = %1")
                : QStringLiteral(
                      "SELECT AdjustmentDescription FROM Adjstmnt WHERE AdjustmentID = %1");
        const QString Described =
            Rows(Detail.arg(Editor->cdsDetail->FieldByName(Editor->Kind().DetailKey)->AsInteger()))
                .value(0);
        EXPECT_TRUE(Described.endsWith(QStringLiteral("Café courtesy"))) << Described.toStdString();
        // The stored letter is not simply the first of the caption: "Insurance Write Off" gives I,
        // but "Bad Debt" gives D.
        if (Case.WriteOff)
            EXPECT_EQ(Described.left(1), QLatin1String(Case.Kind).left(1) == QLatin1String("I")
                                             ? QStringLiteral("I")
                                             : QStringLiteral("D"));
        // The stored amount carries its sign, so adding it fits both directions: the debit raises
        // the charge by 10.00, the credit lowers it by 12.00.
        EXPECT_EQ(TotalOwed(1290), Before + Currency::FromRaw(Case.Stored));
        ExpectRecalculated(1290, 5);
        Editor->Cancel(true);
        FreeReleased();
    }

    // An edit moving the last write-off to Marco's charge leaves Thomas's owed again; a delete
    // takes it away with its lines.
    const int WriteOff =
        Rows(QStringLiteral("SELECT MAX(TransactionID) FROM Trans WHERE TransactionType = 'W'"))
            .value(0)
            .toInt();
    // Both figures are read with the write-off still on the first charge, so the move must add
    // 3.00 there and take 3.00 off the other.
    const Currency Owed1290 = TotalOwed(1290), Owed1295 = TotalOwed(1295);
    // False means that a new editor was opened. The second call below returns true because it
    // finds this one.
    EXPECT_FALSE(uWriteOffEditor::EditWriteOffMDI(WriteOff));
    TfrmWriteOffEditor *Moving = Last<TfrmWriteOffEditor>();
    ASSERT_NE(Moving, nullptr);
    EXPECT_TRUE(uWriteOffEditor::EditWriteOffMDI(WriteOff)) << "the open one comes to the front";
    ShowActive(*Moving);
    // As with a payment, the patient is set before the charge, and the single line of the new
    // charge gets its amount typed again.
    Moving->fraLineItemEditing->SetApplyPatientID(1);
    Moving->fraLineItemEditing->SelectChargeByTransactionID(1295);
    TypeLine(*Moving->fraLineItemEditing, 0, QStringLiteral("3.00"));
    ASSERT_TRUE(Saved(*Moving));
    EXPECT_EQ(TotalOwed(1290), Owed1290 + Money("3"));
    EXPECT_EQ(TotalOwed(1295), Owed1295 - Money("3"));
    ExpectRecalculated(1290, 5);
    ExpectRecalculated(1295, 1);
    Moving->Cancel(true);
    FreeReleased();
    AnsweredBoxes([&] { EXPECT_FALSE(TfrmWriteOffEditor::Delete(WriteOff, true, nullptr)); });
    EXPECT_EQ(TotalOwed(1295), Owed1295 - Money("3")) << "No changes nothing";
    AnsweredBoxes([&] { EXPECT_TRUE(TfrmWriteOffEditor::Delete(WriteOff, true, nullptr)); },
                  {TAnswer::Yes});
    // The transaction and its line rows have to go together: a line row left behind would still
    // count towards the charge it points to.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM Trans WHERE TransactionID = %1").arg(WriteOff))
                    .isEmpty());
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM SubTrans WHERE TransactionID = %1").arg(WriteOff))
            .isEmpty());
    EXPECT_EQ(TotalOwed(1295), Owed1295);
    ExpectRecalculated(1295, 1);
}

TEST_F(LedgerApplyEditors, AmountRulesAndTheLineTotalKeepTheEditorOpen) {
    auto *WriteOff = uWriteOffEditor::AddWriteOffMDI(5, Date());
    ShowActive(*WriteOff);
    WriteOff->fraLineItemEditing->SelectChargeByTransactionID(1290);
    // Letters are not taken; "$12.50" pasted keeps what follows the "$".
    TypeAmount(*WriteOff, QStringLiteral("ab"));
    // The box started empty, so refused letters leave the amount at zero.
    EXPECT_EQ(WriteOff->TransactionAmount(), Currency());
    WriteOff->edtAmount->setFocus();
    // The text is set in one go, as pasting does, and so skips the handling of single keys. Moving
    // the focus away then has it read.
    WriteOff->edtAmount->setText(QStringLiteral("$12.50"));
    WriteOff->fraLineItemEditing->febCharges->setFocus();
    // The box shows the amount without a sign, while the editor's own value is already negative,
    // as it will be stored.
    EXPECT_EQ(WriteOff->TransactionAmount(), Money("-12.5"));
    EXPECT_EQ(WriteOff->edtAmount->text(), QStringLiteral("$12.50"));
    // The lines hold nothing: the balloon, nothing stored.
    EXPECT_FALSE(WriteOff->Save(false, false, true));
    TypeAmount(*WriteOff, QStringLiteral("0"));
    const QStringList Said =
        AnsweredBoxes([&] { EXPECT_FALSE(WriteOff->Save(false, false, true)); });
    EXPECT_EQ(Said, QStringList{QStringLiteral("The write off amount cannot be less than zero.  "
                                               "Please enter a value above zero.")});
    // Two saves have been refused by now, one for the empty lines and one for the zero amount, and
    // neither left a transaction behind.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM Trans WHERE TransactionID = %1")
                         .arg(WriteOff->TransactionID()))
                    .isEmpty());
    WriteOff->Cancel(true);
    FreeReleased();

    // A line row gone while the editor was open: the save stops and stores nothing.
    auto *Payment = AddSimplePaymentMDI(5, 1290, Date());
    ShowActive(*Payment);
    TypeAmount(*Payment, QStringLiteral("4"));
    // Only the first line gets money. The second still gets a row with 0, and that is the row
    // removed further down.
    TypeLine(*Payment->fraLineItemEditing, 0, QStringLiteral("4"));
    ASSERT_TRUE(Saved(*Payment));
    const int Transaction = Payment->TransactionID();
    Payment->Cancel(true);
    FreeReleased();
    auto *Again = TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
    Again->Edit(Transaction, nullptr);
    ShowActive(*Again);
    // Counted before the row is removed, so the last check can expect exactly one row fewer.
    const QStringList Lines =
        Rows(QStringLiteral("SELECT * FROM SubTrans WHERE TransactionID = %1").arg(Transaction));
    // The editor has already loaded this row and will try to write it back. Deleting it behind the
    // editor's back makes the save fail at that line.
    Exec(QStringLiteral("DELETE FROM SubTrans WHERE TransactionID = %1 AND "
                        "LinkedSubTransactionID = 1291")
             .arg(Transaction));
    TypeAmount(*Again, QStringLiteral("6"));
    TypeLine(*Again->fraLineItemEditing, 0, QStringLiteral("6"));
    // Read after the row was removed and before the save, so that any difference later comes from
    // the save alone.
    const Currency Owed = TotalOwed(1290);
    QString Failure;
    try {
        Again->Save(false, false, true);
    } catch (const Exception &E) {
        Failure = E.Message();
    }
    EXPECT_EQ(Failure, QStringLiteral("SubTransaction not found!"));
    EXPECT_FALSE(Again->Releasing());
    // Still the 4.00 of the first save, -40000 and not -60000: the new amount was undone along
    // with the lines.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TransactionAmount FROM Trans WHERE TransactionID = %1")
                       .arg(Transaction)),
              QStringList{QStringLiteral("-40000")});
    EXPECT_EQ(TotalOwed(1290), Owed);
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT * FROM SubTrans WHERE TransactionID = %1").arg(Transaction))
            .size(),
        Lines.size() - 1);
}

TEST_F(LedgerApplyEditors, AMiscellaneousChargeKeepsItsAccountAndFollowsTheLock) {
    // Opened for patient 1 without a charge to apply to, because this editor creates a charge
    // itself.
    TfrmMiscChargeEditor *Editor = uMiscChargeEditor::AddMiscChargeMDI(1, Date());
    ShowActive(*Editor);
    EXPECT_TRUE(Editor->bedPatientID->isEnabled());
    EXPECT_TRUE(Editor->bedPatientID->text().startsWith(QStringLiteral("1 - ")))
        << Editor->bedPatientID->text().toStdString();
    // Without a description, then without a location.
    EXPECT_FALSE(Editor->Save(false, false, true));
    FocusAndType(Editor->cbxMiscChargeDescription, QStringLiteral("Records copy fee"));
    Editor->edtTransactionAmount->setFocus();
    Editor->edtTransactionAmount->selectAll();
    TypeKeys(Editor->edtTransactionAmount, QStringLiteral("35.00"));
    // Moving the focus back takes the typed amount over from its box.
    Editor->cbxMiscChargeDescription->setFocus();
    // The location is written into the dataset directly and not picked in the window, which
    // requires edit mode first.
    Editor->cdsMain->Edit();
    Editor->cdsMain->FieldByName(QStringLiteral("LocationID"))->SetAsInteger(1);
    Grabbed(Editor, "TfrmMiscChargeEditor", {640, 460});
    ASSERT_TRUE(Saved(*Editor));
    EXPECT_FALSE(Editor->bedPatientID->isEnabled()) << "the account is fixed after the first save";
    const int Charge = Editor->TransactionID();
    // The inner joins give a row only if all three tables got theirs. The 35.00 appears as 350000
    // both as the charge's amount and as the patient's share, so the patient owes all of it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Trans.TransactionType, Trans.TransactionAmount, "
                                  "Trans.PatientID, MiscChrg.MiscChargeDescription, "
                                  "TranPaid.PatientOwes FROM Trans INNER JOIN MiscChrg ON "
                                  "MiscChrg.MiscChargeID = Trans.DetailID INNER JOIN TranPaid ON "
                                  "TranPaid.TransactionID = Trans.TransactionID WHERE "
                                  "Trans.TransactionID = %1")
                       .arg(Charge)),
              QStringList{QStringLiteral("B|350000|1|Records copy fee|350000")});
    ExpectRecalculated(Charge, 1);
    Editor->Cancel(true);
    FreeReleased();

    // Locked on the server, and the login lacks "EDITLOCKEDTRANS": it opens read-only.
    class TLocked final : public ITransactionLockChecks {
    public:
        explicit TLocked(std::int32_t ID)
            : FID(ID) {}
        // Refuses the one permission to edit locked transactions and grants the others, so
        // read-only can be due to nothing but the lock.
        bool GetPermission(const QString &Key, TZOLTPermissionFlag, bool) override {
            return Key != QLatin1String(EditLockedTransactionsPermission);
        }
        bool TransactionIsLocked(int ID) override { return ID == FID; }

    private:
        std::int32_t FID;
    } Checks(Charge);
    // The checks are reached through a shared pointer, here aimed at a local object. It is put
    // back right after the editor has opened, so no later code can meet an object that no longer
    // exists.
    LedgerLockChecks() = &Checks;
    uMiscChargeEditor::EditMiscChargeMDI(Charge);
    LedgerLockChecks() = &DefaultTransactionLockChecks();
    TfrmMiscChargeEditor *Locked = Last<TfrmMiscChargeEditor>();
    ASSERT_NE(Locked, nullptr);
    // The normal checks are back by now, so the editor decided on read-only while opening and
    // stays that way.
    EXPECT_TRUE(Locked->ReadOnly());
    EXPECT_FALSE(Locked->bedPatientID->isEnabled());
    EXPECT_EQ(Locked->cbxMiscChargeDescription->currentText(), QStringLiteral("Records copy fee"));
    EXPECT_TRUE(uMiscChargeEditor::EditMiscChargeMDI(Charge)) << "the open one comes to the front";
    // Closed before the delete, so that no open editor holds the charge.
    Locked->Cancel(true);
    FreeReleased();

    // No to "Confirm Delete" changes nothing; Yes takes the three rows together.
    AnsweredBoxes(
        [&] { EXPECT_FALSE(uMiscChargeEditor::DeleteMiscCharge(Charge, true, nullptr)); });
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE TransactionID = %1").arg(Charge)),
        QStringList{QStringLiteral("1")});
    AnsweredBoxes([&] { EXPECT_TRUE(uMiscChargeEditor::DeleteMiscCharge(Charge, true, nullptr)); },
                  {TAnswer::Yes});
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM Trans WHERE TransactionID = %1").arg(Charge)).isEmpty());
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM TranPaid WHERE TransactionID = %1").arg(Charge))
                    .isEmpty());
    // Searched by its description, since the link to this row was in the transaction that has just
    // been deleted.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM MiscChrg WHERE MiscChargeDescription = "
                                    "'Records copy fee'"))
                    .isEmpty());
}
