// The billing admin tools against KVLocalServer with the demo practice and the product's login:
// the recalculation's questions and loops, and the two repair dialogs with the patient chosen in
// the patient manager.
#include "BillingSuite.h"

#include "uBillingAdminTools.h"
#include "uPlugInIntfBilling.h"

#include "uPatientManager.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTButtonEdit.h"

#include "KelStatus.h"

#include "DB/DBClient.h"
#include "UI/Forms.h"

#include <QTest>

namespace {

constexpr char RecalcID[] = "E3352BC80D934701B1EE646BD305F2D4";

class BillingAdminTools : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        FBoxes = SetKelStatusMessageBox([](const QString &, bool) { return mrYes; });
    }
    void TearDown() override {
        SetKelStatusMessageBox(FBoxes);
        TBillingSuite::TearDown();
    }

    // What the progress dialog showed: its last status line when it finished (OK pressed), or
    // empty when it never showed; with Abort, its Abort is pressed as soon as it shows.
    struct TProgress {
        explicit TProgress(bool Abort) {
            QObject::connect(&Timer, &QTimer::timeout, [this, Abort] {
                for (QWidget *Top : QApplication::topLevelWidgets()) {
                    auto *Dialog = qobject_cast<TKelStatusForm *>(Top);
                    if (!Dialog || !Dialog->isVisible())
                        continue;
                    Shown = true;
                    if (Abort && Dialog->bbnAbort->isVisible())
                        QTest::mouseClick(Dialog->bbnAbort, Qt::LeftButton);
                    else if (Dialog->bbnOk->isVisible()) {
                        Finished = Dialog->lblCurrentProcess->text();
                        QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
                    }
                }
            });
            Timer.start(0);
        }
        QTimer Timer;
        bool Shown = false;
        QString Finished;
    };

    TKelStatusMessageBox FBoxes;
};

QString Owed() {
    return TBillingSuite::Rows(QStringLiteral("SELECT InsuranceOwes FROM TranPaid WHERE "
                                              "TransactionID = 1"))
        .value(0);
}

QString Balance() {
    return TBillingSuite::Rows(QStringLiteral("SELECT Balance FROM Balance WHERE PatientID = 1 AND "
                                              "BalanceType = 'P'"))
        .value(0);
}

// Every stored figure of the demo practice put wrong, then the tool run with the answers.
TEST_F(BillingAdminTools, TheQuestionsChooseTheLoopsAndAnAbortInTheFirstSkipsTheSecond) {
    using A = TAnswer;
    const QString Patients = Rows(QStringLiteral("SELECT count(*) FROM Patients")).value(0);
    const QString Confirm = QStringLiteral(
        "This can take an extremely long time depending on the number of patients and "
        "transactions in the system.  Are you sure you want to do this?");
    const QString Question =
        QStringLiteral("Do you want to recalculate transaction balances (takes longer)?");
    const struct {
        const char *Name;
        QList<TAnswer> Answers;
        bool Abort;
        QStringList Boxes;
        bool Shown;
        // The charge's owed by insurance and the patient's balance afterwards: a balance is made
        // from the charges' stored figures, stale (7) when their loop was skipped.
        const char *Owed, *Balance;
    } Cases[] = {
        {"No: nothing is made", {A::No}, false, {Confirm}, false, "7", "5"},
        // Marco's other visit, the one at his secondary, owes 15.00 (150000).
        {"balances only", {A::Yes, A::No}, false, {Confirm, Question}, true, "7", "150007"},
        {"both", {A::Yes, A::Yes}, false, {Confirm, Question}, true, "1800000", "1950000"},
        {"aborted in the first loop", {A::Yes, A::Yes}, true, {Confirm, Question}, true, "7", "5"},
    };
    LogInAsAdmin();
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Exec(QStringLiteral("UPDATE TranPaid SET InsuranceOwes = 7 WHERE TransactionID = 1"));
        Exec(QStringLiteral("INSERT OR REPLACE INTO Balance (PatientID, BalanceType, Balance) "
                            "VALUES (1, 'P', 5)"));
        TProgress Progress(Case.Abort);
        EXPECT_EQ(AnsweredBoxes(
                      [] {
                          BillingPlugIn()->ExecuteItem(
                              QLatin1String(ZOLTPlugInItemTypes::AdminTools),
                              QLatin1String(RecalcID), {});
                      },
                      Case.Answers),
                  Case.Boxes);
        EXPECT_EQ(Progress.Shown, Case.Shown);
        // Every patient's balance, when the patients' loop ran to its end.
        EXPECT_EQ(Progress.Finished, Case.Shown && !Case.Abort
                                         ? QStringLiteral("Updating balance %1 of %1").arg(Patients)
                                         : QString());
        // Recalculated, the visit's insurance owes what its claim is for: the visit less the
        // patient's payment.
        EXPECT_EQ(Owed(), Case.Owed);
        EXPECT_EQ(Balance(), Case.Balance);
    }
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// The dialog as its tool opens it; shown, not waited for, so the test can drive it.
template <class TForm> TForm *OpenRepair() {
    auto *Form = TfrmZOLTForm::Create<TForm>(nullptr);
    Form->show();
    return Form;
}

void ChoosePatient(TfrmAdminToolsPatientRepair &Form, int PatientID) {
    QTest::mouseClick(Form.bedPatientID, Qt::LeftButton);
    TfrmPatientManager *Manager = TBillingSuite::Last<TfrmPatientManager>();
    ASSERT_TRUE(Manager);
    QTest::mouseClick(Manager->barSearch->widgetForAction(Manager->itmShowAll), Qt::LeftButton);
    ASSERT_TRUE(Manager->cdsSearch->Locate(QStringLiteral("PatientID"), Variant(PatientID)));
    Manager->itmSelect->trigger();
}

TEST_F(BillingAdminTools, ARepairWantsAPatientThenSaysWhatTheServerFoundAndASecondRunFindsNothing) {
    // Demo patient 1's ledger: a payment line of a transaction that is gone; a coverage link to
    // a policy that is gone.
    Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                        "LinkedSubTransactionID, SubTransactionAmount) VALUES (9001, 9999, 'P', "
                        "1, -10000)"));
    Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, "
                        "PatientInsuranceID, OrderID) VALUES (9101, 1, 9999, 3)"));
    LogInAsAdmin();
    const QString History = QStringLiteral(
        "The utility has finished scanning the requested patient's transaction history.  ");
    const QString Records =
        QStringLiteral("The utility has finished scanning the requested patient's records.  ");
    const auto Run = [&](TfrmAdminToolsPatientRepair *Form) -> QStringList {
        const QPointer<TfrmAdminToolsPatientRepair> Alive(Form);
        // No patient yet: the problem at the field, and the dialog stays.
        QTest::mouseClick(Form->bbnOk, Qt::LeftButton);
        EXPECT_TRUE(Form->isVisible());
        if (Form->bhmZOLT->Count() != 1) {
            ADD_FAILURE() << "one balloon expected";
            return {};
        }
        EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryMessage(),
                  "The patient ID cannot be blank.  Please enter a value for it.");
        ChoosePatient(*Form, 1);
        EXPECT_EQ(Form->PatientID(), 1);
        EXPECT_TRUE(Form->bedPatientID->Text().startsWith(QStringLiteral("1 - ")));
        const QStringList Boxes =
            AnsweredBoxes([&] { QTest::mouseClick(Form->bbnOk, Qt::LeftButton); });
        FreeReleased();
        EXPECT_FALSE(Alive) << "closed";
        return Boxes;
    };
    EXPECT_EQ(Run(OpenRepair<TfrmAdminToolsRemoveSubtransOrphans>()),
              QStringList{History + "1 problems were found and have been fixed."});
    EXPECT_EQ(Run(OpenRepair<TfrmAdminToolsRemoveSubtransOrphans>()),
              QStringList{History + "No problems were found!"});
    EXPECT_EQ(Run(OpenRepair<TfrmAdminToolsFixPhantomInsurance>()),
              QStringList{Records + "1 problems were found and have been fixed."});
    EXPECT_EQ(Run(OpenRepair<TfrmAdminToolsFixPhantomInsurance>()),
              QStringList{Records + "No problems were found!"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM SubTrans WHERE SubTransactionID = 9001 "
                                  "UNION ALL SELECT count(*) FROM PatInsLi WHERE "
                                  "PatientInsuranceLinkID = 9101")),
              (QStringList{"0", "0"}));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// A user who reaches the dialog without the tool's right (the admin tools list would not offer
// it): the server refuses, the dialog stays and the link stays.
TEST_F(BillingAdminTools, WithoutTheToolsRightTheServerRefusesAndTheRecordsStay) {
    Exec(QStringLiteral("INSERT OR REPLACE INTO PatInsLi (PatientInsuranceLinkID, "
                        "PatientInsuranceHistoryID, PatientInsuranceID, OrderID) VALUES (9102, 1, "
                        "9998, 3)"));
    Grant(QStringLiteral("Patients"), 15);
    Grant(QStringLiteral("Admin Tools - Fix Phantom Insurance"), 0);
    LogInAsFrontDesk();
    auto *Form = OpenRepair<TfrmAdminToolsFixPhantomInsurance>();
    Form->SetPatientID(1);
    EXPECT_TRUE(AnsweredBoxes([&] { QTest::mouseClick(Form->bbnOk, Qt::LeftButton); }).isEmpty());
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_TRUE(Caught.Messages[0].contains("Admin Tools - Fix Phantom Insurance"));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM PatInsLi WHERE PatientInsuranceLinkID = "
                                  "9102")),
              QStringList{"1"});
    Form->Close();
}

} // namespace
