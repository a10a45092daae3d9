// The account ledger's locks against KVLocalServer with the product's login: the rule by which a
// ledger editor opens a transaction, and the Lock Transactions dialog with its two refusals, the
// window's and the server's.
#include "BillingSuite.h"

#include "uLockTransactions.h"
#include "uTransactionLockRule.h"
#include "uTransactionSvcClient.h"
#include "uZOLTAccountingInclude.h"

#include "uAccounting.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelDatePicker.h"

#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include <QTest>

#include <vector>

namespace {

using A = TTransactionEditAccess;

// Answers the rule's questions from a table and records them.
class TFakeChecks final : public ITransactionLockChecks {
public:
    // All answers start as no; a test sets the ones it needs. Asked keeps the questions in the
    // order they came.
    bool Edit = false, View = false, Locked = false, EditLocked = false;
    QStringList Asked;

    // A question is noted as key, right and, if silent, a suffix, for example
    // "Transactions:edit:silent". Any flag other than perEdit is noted and answered as view.
    bool GetPermission(const QString &Key, TZOLTPermissionFlag Flag, bool Silent) override {
        const bool IsEdit = Flag == TZOLTPermissionFlag::perEdit;
        Asked << Key + QLatin1String(IsEdit ? ":edit" : ":view") +
                     QLatin1String(Silent ? ":silent" : "");
        // This key has its own answer whatever the flag, apart from the general edit and view
        // rights.
        if (Key == u"EDITLOCKEDTRANS")
            return EditLocked;
        return IsEdit ? Edit : View;
    }
    // The transaction's number is ignored, so the answer depends on the table's row alone.
    bool TransactionIsLocked(int) override {
        Asked << QStringLiteral("locked?");
        return Locked;
    }
};

// Each row gives the four answers, the access expected and the exact questions in order. The edit
// right is asked silently because a no there is not final; the question that can end in a refusal
// is asked aloud.
TEST(TransactionEditAccessRule, TheEditRightThenTheLockThenTheViewRightDecide) {
    const struct {
        bool Edit, View, Locked, EditLocked;
        A Access;
        const char *Asked;
    } Cases[] = {
        {true, true, false, false, A::teaEdit, "Transactions:edit:silent|locked?"},
        {true, true, true, true, A::teaEdit,
         "Transactions:edit:silent|locked?|EDITLOCKEDTRANS:view"},
        {true, true, true, false, A::teaReadOnly,
         "Transactions:edit:silent|locked?|EDITLOCKEDTRANS:view"},
        // Without the edit right the lock does not matter and is not asked.
        {false, true, true, true, A::teaReadOnly, "Transactions:edit:silent|Transactions:view"},
        {false, false, false, false, A::teaClosed, "Transactions:edit:silent|Transactions:view"},
    };
    // A fresh fake for each row keeps one row's questions out of the next. The trace names the row
    // by its questions when a check fails.
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Asked);
        TFakeChecks Checks;
        Checks.Edit = C.Edit;
        Checks.View = C.View;
        Checks.Locked = C.Locked;
        Checks.EditLocked = C.EditLocked;
        EXPECT_EQ(TransactionEditAccess(7, Checks), C.Access);
        // The whole trail is compared, so an extra, missing or reordered question fails even when
        // the access is right.
        EXPECT_EQ(Checks.Asked.join(u'|'), QLatin1String(C.Asked));
    }
}

// The codes are compared in order, and the captions must line up with them: V with Visa, A with
// American Express. CommaText quotes the last caption because it holds a space.
TEST(ZOLTAccountingConsts, TheCardsAndPostStatusesKeepTheirStoredCodes) {
    TStringList Codes, Captions;
    ZOLTAccountingConsts()->CreditCards->FillList(Codes, Captions);
    EXPECT_EQ(Codes.CommaText(), QStringLiteral("V,M,D,A"));
    EXPECT_EQ(Captions.CommaText(),
              QStringLiteral("Visa,MasterCard,Discover,\"American Express\""));
    // The same two lists are filled again and hold only the new codes, so FillList replaces what
    // was there instead of adding to it.
    ZOLTAccountingConsts()->PostStatus->FillList(Codes, Captions);
    EXPECT_EQ(Codes.CommaText(), QStringLiteral("P,N"));
    EXPECT_EQ(ZOLTAccountingConsts()->PostStatus->GetItemName(QStringLiteral("N")),
              QStringLiteral("Non-Posting"));
}

class LedgerLocks : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        // Unlocking everything must come first; after it, 1101 is the one locked transaction,
        // which the tests count on. With the table of lock dates emptied too, LockedThrough starts
        // out as an empty string.
        Exec(QStringLiteral("UPDATE Trans SET TransactionLocked = 'F'"));
        Exec(QStringLiteral("UPDATE Trans SET TransactionLocked = 'T' WHERE TransactionID = 1101"));
        Exec(QStringLiteral("DELETE FROM TransLockedThrough"));
        // Rights are set before anyone logs in, because the client works with those it saw at
        // login. A test that grants more does so before its own login.
        Grant(QStringLiteral("Transactions"), 15);
        SetRight(QStringLiteral("EDITLOCKEDTRANS"), 0);
        SetRight(QStringLiteral("LOCKTRANSACTIONS"), 0);
    }
    void TearDown() override {
        // The last dialog is looked up afresh after each cancel, since the one just closed may be
        // freed by then. The loop ends when none is left.
        for (TfrmLockTransactions *Open = Last<TfrmLockTransactions>(); Open;
             Open = Last<TfrmLockTransactions>()) {
            Open->bbnCancelClick(Open);
            FreeReleased();
        }
        // The application lets go of the main form before the form is destroyed, so it does not
        // keep a pointer to a dead one.
        Application().SetMainForm(nullptr);
        Main.reset();
        TBillingSuite::TearDown();
    }
    // The dialog is an MDI child of the main form, made once the user is logged in.
    void LogInWithMainForm() {
        LogInAsFrontDesk();
        Main.reset(TForm::CreateForm<TForm>(nullptr));
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Main->SetBounds(0, 0, 1200, 800);
        Application().SetMainForm(Main.get());
        Main->Show();
        QApplication::setActiveWindow(Main.get());
    }
    // Owned by the fixture; it stays null in tests that log in without a main form, and resetting
    // it is then harmless.
    std::unique_ptr<TForm> Main;

    static QStringList LockedOf5() {
        return Rows(QStringLiteral("SELECT TransactionID FROM Trans WHERE PatientID = 5 AND "
                                   "TransactionLocked = 'T' ORDER BY TransactionID"));
    }
    // The date is stored as a count of days; adding 2415018.5 makes it the Julian day that
    // SQLite's date() takes. For example 45418 becomes 2460436.5, which is 2024-05-06. Without a
    // row the result is an empty string.
    static QString LockedThrough() {
        return Rows(QStringLiteral("SELECT date(LockedThroughDate + 2415018.5) FROM "
                                   "TransLockedThrough"))
            .value(0);
    }
};

TEST_F(LedgerLocks, AnEditorOpensALockedTransactionReadOnlyWithoutTheRightToEditLockedOnes) {
    LogInAsFrontDesk();
    EXPECT_TRUE(TransactionIsLocked(1101));
    EXPECT_FALSE(TransactionIsLocked(1107));
    // Starts as edit, the opposite of what is expected, so the read-only result can only come from
    // the call.
    A Access = A::teaEdit;
    const QStringList Boxes = AnsweredBoxes([&] { Access = TransactionEditAccess(1101); });
    EXPECT_EQ(Access, A::teaReadOnly);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(u"You do not have permission to do this task."));
    EXPECT_TRUE(Boxes[0].contains(u"Edit Locked Transactions")) << Boxes[0].toStdString();
    EXPECT_EQ(TransactionEditAccess(1107), A::teaEdit) << "the open visit";
    LogOut();

    // The right is granted between logout and login, so the new session sees it. The same
    // transaction then opens for editing with no box.
    Grant(QStringLiteral("EDITLOCKEDTRANS"), 17);
    LogInAsFrontDesk();
    EXPECT_EQ(AnsweredBoxes([&] { Access = TransactionEditAccess(1101); }), QStringList());
    EXPECT_EQ(Access, A::teaEdit);
}

TEST_F(LedgerLocks, WithoutTheRightTheDialogSaysSoAndNeverShows) {
    LogInWithMainForm();
    // The caller's click ends there, silently.
    const QStringList Boxes =
        AnsweredBoxes([&] { EXPECT_THROW(OpenLockTransactions(Main.get()), EAbort); });
    EXPECT_EQ(Boxes, QStringList{"You do not have permission to do this task."});
    FreeReleased();
    EXPECT_EQ(Last<TfrmLockTransactions>(), nullptr);
    // Still just the one locked by SetUp.
    EXPECT_EQ(LockedOf5(), QStringList{"1101"});
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(LedgerLocks, TheDayTypedIsLockedThroughWhenOKIsClicked) {
    Grant(QStringLiteral("LOCKTRANSACTIONS"), 17);
    LogInWithMainForm();
    OpenLockTransactions(Main.get());
    TfrmLockTransactions *Dialog = Last<TfrmLockTransactions>();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Dialog->Caption(), QStringLiteral("Lock Transactions Through"));
    EXPECT_EQ(Dialog->fdpLockThroughDate->SelectedDate().Value(), Date().Value()) << "today";
    // Saves a picture of the dialog beside the test program; no check depends on it.
    Dialog->grab().save(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/LockTransactions.png"));

    // The click puts the focus in the picker, and selecting all makes the typed digits replace
    // today's date. Tab then leaves the field before OK is clicked.
    QTest::mouseClick(Dialog->fdpLockThroughDate, Qt::LeftButton);
    Dialog->fdpLockThroughDate->selectAll();
    // Month, day, year: the sixth of May 2024, as the stored date below confirms.
    QTest::keyClicks(Dialog->fdpLockThroughDate, QStringLiteral("05062024"));
    QTest::keyClick(Dialog->fdpLockThroughDate, Qt::Key_Tab);
    QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
    FreeReleased();

    // 1104, 1105 and 1111 join 1101, which was locked from the start.
    EXPECT_EQ(LockedOf5(), (QStringList{"1101", "1104", "1105", "1111"}));
    EXPECT_EQ(LockedThrough(), QStringLiteral("2024-05-06"));
    EXPECT_EQ(Last<TfrmLockTransactions>(), nullptr) << "closed once locked";
}

TEST_F(LedgerLocks, TheServersRefusalShowsTheSameTextAndKeepsTheDialogOpen) {
    // The right the dialog saw at login is taken away before OK: the server decides.
    Grant(QStringLiteral("LOCKTRANSACTIONS"), 17);
    LogInWithMainForm();
    OpenLockTransactions(Main.get());
    TfrmLockTransactions *Dialog = Last<TfrmLockTransactions>();
    ASSERT_NE(Dialog, nullptr);
    // Only the stored right changes; the session and the open dialog still hold the old one, so
    // the click on OK gets as far as the server.
    SetRight(QStringLiteral("LOCKTRANSACTIONS"), 0);
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton); });
    FreeReleased();
    EXPECT_EQ(Boxes, QStringList{"You do not have permission to do this task."});
    // The very same dialog, not a new one. Neither a lock nor a date was stored, as the next two
    // checks show.
    EXPECT_EQ(Last<TfrmLockTransactions>(), Dialog) << "still open";
    EXPECT_EQ(LockedOf5(), QStringList{"1101"});
    EXPECT_EQ(LockedThrough(), QString());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(LedgerLocks, APaymentOnALockedChargeIsStillRecalculatedWithoutTheRightToEditLockedOnes) {
    // The first visit's period is locked; a check of $4.00 arrives on it today.
    Exec(QStringLiteral("UPDATE Trans SET TransactionLocked = 'T' WHERE TransactionID IN (1101, "
                        "1104, 1105, 1106)"));
    // Amounts are stored in ten-thousandths of a dollar and a payment is negative, so $4.00 is
    // -40000. The date expression turns the current Julian day back into the stored day count.
    Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                        "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                        "DoctorID, LocationID, PostStatus) VALUES (1190, 'P', 5, julianday('now') "
                        "- 2415018.5, 1101, 1102, -40000, 1, 1, 'P')"));
    Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                        "DetailID, LinkedSubTransactionID, SubTransactionAmount) VALUES (1190, "
                        "1190, 'P', 0, 1101, -40000)"));
    // Takes one picture of all that a recalculation may touch: what is owed on the charge and on
    // its detail line, the linked rows of type I, and the patient's balance. Comparing two
    // pictures shows whether anything moved.
    const auto Figures = [] {
        return Rows(
            QStringLiteral("SELECT 'T', TransactionID, PatientOwes, InsuranceOwes FROM "
                           "TranPaid WHERE TransactionID = 1101 UNION ALL SELECT 'S', "
                           "SubTransactionID, PatientOwes, InsuranceOwes FROM SubTPaid "
                           "WHERE SubTransactionID = 1101 UNION ALL SELECT TransactionType, "
                           "TransactionID, TransactionAmount, TransactionDate FROM Trans "
                           "WHERE LinkedTransactionID = 1101 AND TransactionType = 'I' "
                           "UNION ALL SELECT 'B', PatientID, Balance, BalanceIns FROM "
                           "BALANCE WHERE PatientID = 5"));
    };
    const QStringList Before = Figures();
    // The front desk user lacks the right to edit locked transactions, as SetUp left it.
    LogInAsFrontDesk();
    {
        // The inner block ends this object's life before the logout below. The transaction is
        // recalculated first, then the patient's balance.
        TAccounting Accounting;
        EXPECT_NO_THROW(Accounting.UpdateSingleTransaction(1101));
        EXPECT_NO_THROW(Accounting.UpdateSinglePatientBalance(5));
    }
    const QStringList After = Figures();
    EXPECT_NE(After, Before) << "the payment counts";
    LogOut();
    // Whole: the administrator's recalculation finds nothing left to change.
    LogInAsAdmin();
    // Running the same two steps with full rights must leave the figures as they were; a part
    // skipped for the front desk user would show up here as a difference.
    TAccounting Accounting;
    Accounting.UpdateSingleTransaction(1101);
    Accounting.UpdateSinglePatientBalance(5);
    EXPECT_EQ(Figures(), After);
    // The recalculation has not cleared or added a lock; these are the four set at the start of
    // the test.
    EXPECT_EQ(LockedOf5(), (QStringList{"1101", "1104", "1105", "1106"}));
}

} // namespace
