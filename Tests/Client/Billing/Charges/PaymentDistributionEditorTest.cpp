// The payment distribution editor against the demo practice: the seeded remittance posted claim
// by claim through Post and Save and Add, each claim matched by its control number and filled,
// with exact lines, adjustment codes, owed amounts and balances; a failure inside the save
// storing nothing.

#include "BillingSuite.h"

#include "uFrameLineItemEditing.h"
#include "uPaymentDistributionEditor.h"
#include "uPaymentEditor.h"
#include "uRemitInclude.h"

#include "uAccounting.h"
#include "uAccountingConsts.h"
#include "uZOLTEditorBase.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QDate>
#include <QDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

const QString PdDemoRemit = QStringLiteral("5E1A0C7B3D2F4A8E9B6C1D0E2F3A4B01");
const QString MarcoClaim = QStringLiteral("5E1A0C7B3D2F4A8E9B6C1D0E2F3A4C01");
const QString ThomasClaim = QStringLiteral("5E1A0C7B3D2F4A8E9B6C1D0E2F3A4C02");

// Each line of the grid as "code|payment|write-off".
QStringList PdLines(TfraLineItemEditing &Frame) {
    QStringList Result;
    TClientDataSet *Data = Frame.cdsLineItems;
    for (Data->First(); !Data->Eof(); Data->Next())
        Result << QStringLiteral("%1|%2|%3")
                      .arg(Data->FieldByName(QStringLiteral("ProcedureCode"))->AsString(),
                           Data->FieldByName(QStringLiteral("Payment"))->AsCurrency().ToString(),
                           Data->FieldByName(QStringLiteral("WriteOff"))->AsCurrency().ToString());
    Data->First();
    return Result;
}

} // namespace

class PaymentDistributions : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
        TZOLTDataList *Settings = Session->Login().LookUpConfig(QStringLiteral("Application"));
        if (!Settings)
            Settings = Session->Login().AddConfig(QStringLiteral("Application"));
        if (!Settings->LookUp(QStringLiteral("UseChartNumber")))
            Settings->AddConfigItem(QStringLiteral("UseChartNumber"), false);
        // Another suite's double may have taken the payment editor's opener.
        PaymentDistributionOpener() = &TfrmPaymentDistributionEditor::Open;
    }
    void TearDown() override {
        TfrmPaymentDistributionEditor::SaveStepHook() = {};
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmPaymentDistributionEditor *>(Form.data()))
                Editor->Cancel(true);
        FreeReleased();
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(Form.data()))
                Editor->Cancel(true);
        FreeReleased();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }

    // The remit manager's new payment for the demo remittance.
    TfrmPaymentEditor *RemitPayment() {
        TNewPayment New;
        New.PaymentDate = QDateToDateTime(QDate(2024, 3, 8));
        New.CheckDate = QDateToDateTime(QDate(2024, 3, 5));
        New.Amount = 13000;
        New.PaymentType = QStringLiteral("I");
        New.RemitID = PdDemoRemit;
        New.RemitType = QStringLiteral("E");
        New.InsurancePaymentType = QStringLiteral("H");
        TfrmPaymentEditor *Editor = uPaymentEditor::AddPaymentMDI(&New, nullptr);
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    // What the charge and its patient hold now, and what the accounting code works out again.
    static QStringList Owed(int Charge, int Patient) {
        return Rows(QStringLiteral("SELECT PatientOwes, InsuranceOwes, EmployerOwes FROM TranPaid "
                                   "WHERE TransactionID = %1")
                        .arg(Charge)) +
               Rows(QStringLiteral("SELECT * FROM Balance WHERE PatientID = %1").arg(Patient));
    }
    static QStringList Recalculated(int Charge, int Patient) {
        TAccounting Accounting;
        Accounting.UseProgressWindow = false;
        Accounting.UpdateSingleTransaction(Charge);
        Accounting.UpdateSinglePatientBalance(Patient);
        return Owed(Charge, Patient);
    }
};

TEST_F(PaymentDistributions, TheDemoRemittanceIsPostedClaimByClaimWithExactLines) {
    TfrmPaymentEditor *Payment = RemitPayment();
    ASSERT_NE(Payment, nullptr) << Caught.Messages.join(u' ').toStdString();
    QTest::mouseClick(Payment->pgcDistributions->tabBar(), Qt::LeftButton, {},
                      Payment->pgcDistributions->tabBar()->tabRect(1).center());
    // Post saves the new payment first when asked, then the first claim is matched: Marco's
    // visit by the control numbers of its lines.
    AnsweredBoxes([&] { QTest::keyClick(Payment, Qt::Key_P, Qt::ControlModifier); },
                  {TAnswer::Yes});
    FreeReleased();
    auto *Editor = Last<TfrmPaymentDistributionEditor>();
    ASSERT_NE(Editor, nullptr) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Editor->RemitClaimID(), MarcoClaim);
    EXPECT_EQ(Editor->fraLineItemEditing->TransactionID(), 1);
    EXPECT_TRUE(Editor->Diagnostic().contains(QStringLiteral("Remit Line Item Control Number: 1")))
        << Editor->Diagnostic().toStdString();
    EXPECT_EQ(PdLines(*Editor->fraLineItemEditing), QStringList({"99214|90|20", "94010|40|20"}));
    EXPECT_EQ(Editor->cdsPayInsAdj->RecordCount(), 4);
    Editor->resize(900, 640);
    QDir().mkpath(QStringLiteral("payments"));
    QTest::qWait(20);
    Editor->grab().save(QStringLiteral("payments/TfrmPaymentDistributionEditor.png"));

    // Save and Add: stored, then the next unposted claim, Thomas's denied one.
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton); });
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u' ').toStdString();
    ASSERT_EQ(Last<TfrmPaymentDistributionEditor>(), Editor)
        << Caught.Messages.join(u' ').toStdString();
    const int PaymentID = Payment->PaymentID();
    const QStringList Marco = Rows(
        QStringLiteral("SELECT TransactionID FROM Trans WHERE TransactionType = 'P' AND DetailID = "
                       "%1 AND LinkedTransactionID = 1")
            .arg(PaymentID));
    ASSERT_EQ(Marco.size(), 1);
    // The lines sum to the claim's payment; each charge line is its payment and its codes.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TransactionAmount, (SELECT SUM(SubTransactionAmount) "
                                  "FROM SubTrans WHERE TransactionID = %1) FROM Trans WHERE "
                                  "TransactionID = %1")
                       .arg(Marco[0])),
              QStringList({"-1300000|-1300000"}));
    EXPECT_EQ(Rows(QStringLiteral(
                       "SELECT C.SubTransactionAmount, -P.SubTransactionAmount + (SELECT "
                       "COALESCE(SUM(A.ADJUSTMENTAMOUNT), 0) FROM PayInsAdj A WHERE "
                       "A.TRANSACTIONID = %1 AND A.LINKEDSUBTRANSACTIONID = C.SubTransactionID) "
                       "FROM SubTrans P JOIN SubTrans C ON C.SubTransactionID = "
                       "P.LinkedSubTransactionID WHERE P.TransactionID = %1 ORDER BY 1")
                       .arg(Marco[0])),
              QStringList({"800000|800000", "1200000|1200000"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT W.TransactionAmount, WO.WriteOffType FROM PayDTail D "
                                  "JOIN Trans W ON W.TransactionID = D.LinkedWriteOffID JOIN "
                                  "WriteOff WO ON WO.WriteOffID = W.DetailID WHERE D.TransactionID "
                                  "= %1")
                       .arg(Marco[0])),
              QStringList({"-400000|I"}));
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
    EXPECT_EQ(Rows(QStringLiteral("SELECT SubTransactionAmount FROM SubTrans WHERE TransactionID = "
                                  "(SELECT TransactionID FROM Trans WHERE TransactionType = 'P' "
                                  "AND DetailID = %1 AND LinkedTransactionID = 1101)")
                       .arg(PaymentID)),
              QStringList({"0"}));
    const QStringList ThomasOwed = Owed(1101, 5);
    EXPECT_EQ(Recalculated(1101, 5), ThomasOwed);
    EXPECT_EQ(Rows(QStringLiteral("SELECT UnappliedAmount FROM Payments WHERE PaymentID = %1")
                       .arg(PaymentID)),
              QStringList({"0"}));
    ASSERT_TRUE(Payment->Save(false, false, true)) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(
        Rows(
            QStringLiteral("SELECT REMITSTATUS FROM Remits WHERE REMITID = '%1'").arg(PdDemoRemit)),
        QStringList({"P"}));
}
