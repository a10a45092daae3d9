// The Account tab on the demo practice as the Central window places it: its grids, the reloads
// its messages cause, the claim commands of its pop-up menu against the server's rights, and the
// layout it keeps per user.

#include "BillingSuite.h"

#include "uCentralTabAccount.h"

#include "uAccountingConsts.h"
#include "uPatientAccountInformationFrame.h"

#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QTableView>

namespace {

// Notes the numbered messages every open window gets.
class TMessageNoter : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The numbers are joined as "46:5:1109", message, first and second parameter. The base class
    // is not called, so the window notes a message and does nothing else about it.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        Noted << QStringLiteral("%1:%2:%3").arg(Msg).arg(Param1).arg(Param2);
    }
    QStringList Noted;
};

// Hosts the tab in a plain widget through its plug-in wrapper, the way the Central window does,
// and drives it through its actions, mouse events and messages. What it stored is read back from
// the database.
class CentralTabAccount : public TBillingSuite {
protected:
    // The tab goes before the base class logs out, since closing it still writes the user's layout
    // settings.
    void TearDown() override {
        Tab.reset();
        TBillingSuite::TearDown();
    }
    // Opening replaces the tab of an earlier call, so a form reference from that call must not be
    // used afterwards. The wrapper needs its host first and the patient last; the form returned
    // belongs to the wrapper.
    TfrmCentralTabAccount &Open(std::int32_t PatientID) {
        Tab.reset();
        Tab = std::make_unique<THolder>();
        Tab->Host.resize(900, 600);
        Tab->Wrapper->Prepare(&Tab->Host);
        Tab->Host.show();
        PatientPassRec Patient;
        Patient.PatientID = PatientID;
        Tab->Wrapper->SetPatient(Patient);
        return *Tab->Wrapper->Form();
    }
    static QStringList Column(const QTableView &Grid, int ColumnIndex) {
        QStringList Values;
        for (int Row = 0; Row < Grid.model()->rowCount(); ++Row)
            Values << Grid.model()->index(Row, ColumnIndex).data().toString();
        return Values;
    }
    // The ledger's index serves as the grid's row number, as both list the rows in the same order.
    // The result is -1 when the transaction is not shown.
    static int RowOf(const TfrmCentralTabAccount &Form, std::int32_t TransactionID) {
        const TTransactionList &Rows = Form.Ledger().Linked();
        for (std::size_t i = 0; i < Rows.size(); ++i)
            if (Rows[i]->TransactionID == TransactionID)
                return int(i);
        return -1;
    }
    // A right-button press on the row, as a person opens the pop-up menu.
    static void PopUpOn(TfrmCentralTabAccount &Form, int Row) {
        QTableView &Grid = *Form.drwLinked;
        // Column 4 is the description. The point is in the viewport's coordinates, which is why
        // the event goes to the viewport and not to the grid.
        const QPoint At = Grid.visualRect(Grid.model()->index(Row, 4)).center();
        QContextMenuEvent Event(QContextMenuEvent::Mouse, At, Grid.viewport()->mapToGlobal(At));
        QCoreApplication::sendEvent(Grid.viewport(), &Event);
        // The event was delivered synchronously, so the actions are already set for the row; the
        // menu is closed and the tests trigger the actions directly.
        Form.popMain->hide();
    }
    // Status, corrected and voided flag in one string: "HFF" is a held claim with neither flag.
    // The key is the claim's own ID, so the claim of transaction 1109 is asked for as 1104. A
    // missing claim gives an empty string.
    static QString Stored(std::int32_t ClaimID) {
        return Rows(QStringLiteral("SELECT ClaimStatus || CorrectedClaim || VoidedClaim FROM "
                                   "PatClaim WHERE PatientClaimID = %1")
                        .arg(ClaimID))
            .value(0);
    }

    // The order of the members matters: Wrapper is taken from Hold and so follows it, and on
    // destruction Hold is released while Host, the widget it was prepared with, still exists.
    struct THolder {
        QWidget Host;
        TInterfacePtr<IZOLTPlugInItemIntf> Hold{NewInterfaced<TCentralTabAccountWrapper>()};
        TCentralTabAccountWrapper *Wrapper = static_cast<TCentralTabAccountWrapper *>(Hold.get());
    };
    std::unique_ptr<THolder> Tab;
};

TEST_F(CentralTabAccount, TheLedgerAndThePrepaymentsShowThePatientsAccount) {
    LogInAsAdmin();
    TfrmCentralTabAccount &Form = Open(5);
    ASSERT_TRUE(Form.drwLinked->isVisible());
    EXPECT_FALSE(Form.pnlNoTransactions->isVisible());
    QStringList Headers;
    for (int c = 0; c < Form.drwLinked->model()->columnCount(); ++c)
        Headers << Form.drwLinked->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(Headers, (QStringList{"Date", "Day", "Amount", "Provider", "Description"}));
    const QStringList Dates = Column(*Form.drwLinked, 0);
    ASSERT_EQ(Dates.size(), 11);
    EXPECT_EQ(Dates[0], QStringLiteral("03/15/2024")) << "the unapplied write-off first";
    EXPECT_EQ(Column(*Form.drwLinked, 1)[0], QStringLiteral("Friday"));
    // Row 2 is the visit 1107 and row 3 its claim 1108: the same 95.00, with the claim's amount in
    // parentheses.
    EXPECT_EQ(Column(*Form.drwLinked, 2)[2], QStringLiteral("$95.00"));
    EXPECT_EQ(Column(*Form.drwLinked, 2)[3], QStringLiteral("($95.00)"));
    EXPECT_EQ(Form.drwLinked->rowHeight(3), 32) << "a claim row holds its status line";
    EXPECT_EQ(Form.drwLinked->rowHeight(2), 17);
    EXPECT_EQ(Form.drwLinked->currentIndex().row(), 0);
    // The check applied to no charge is only up here.
    ASSERT_TRUE(Form.pnlPrepay->isVisible());
    // The description is column 3 here and column 4 in the ledger's grid.
    EXPECT_EQ(Column(*Form.drwPrepay, 3), QStringList{"Unapplied or Pre-Payment - Check"});
    EXPECT_FALSE(Column(*Form.drwLinked, 4).contains(u"Unapplied or Pre-Payment - Check"));

    // Sofia (3) has no transactions.
    TfrmCentralTabAccount &Empty = Open(3);
    // Form is gone from here on, as Open destroyed the first tab.
    EXPECT_FALSE(Empty.drwLinked->isVisible());
    EXPECT_TRUE(Empty.pnlNoTransactions->isVisible());
    EXPECT_FALSE(Empty.pnlPrepay->isVisible());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(CentralTabAccount, ATransactionMessageReloadsItsGroupAloneAndAClaimsManagersReloadsAll) {
    LogInAsAdmin();
    TfrmCentralTabAccount &Form = Open(5);
    // The selection is moved off the first row so that the check after the reload can tell that it
    // went back to row 0.
    Form.drwLinked->selectRow(5);
    TTransactionModified Payment;
    Payment.TransactionID = 1104;
    Payment.LinkedTransactionID = 1101;
    Payment.TransactionType = QStringLiteral("P");
    Payment.PatientID = 5;
    int Before = Form.Ledger().StatementCount();
    // The second parameter carries the record's address. A local record will do because the
    // message is handled before the call returns.
    AppMessage(nullptr, QString(), 43, 5, reinterpret_cast<TZOLTMessageParam>(&Payment));
    EXPECT_EQ(Form.Ledger().StatementCount() - Before, 2) << "the group's rows and coverage";
    EXPECT_EQ(Form.drwLinked->currentIndex().row(), 0);
    // Another patient's message is not this tab's.
    Before = Form.Ledger().StatementCount();
    // The record still names patient 5; the 7 in the message alone makes the tab pass it over.
    AppMessage(nullptr, QString(), 43, 7, reinterpret_cast<TZOLTMessageParam>(&Payment));
    EXPECT_EQ(Form.Ledger().StatementCount(), Before);
    // An unapplied payment reloads only itself among the prepayments.
    TTransactionModified Prepay;
    // No linked transaction is set, and that marks the payment as applied to no charge.
    Prepay.TransactionID = 1112;
    Prepay.TransactionType = QStringLiteral("P");
    AppMessage(nullptr, QString(), 48, 5, reinterpret_cast<TZOLTMessageParam>(&Prepay));
    EXPECT_EQ(Form.Ledger().StatementCount() - Before, 1);
    EXPECT_EQ(Form.Ledger().Prepay().size(), 1u);
    // A claim changed elsewhere: its group; the claims manager names none: everything.
    Before = Form.Ledger().StatementCount();
    // For this message the second parameter is a transaction ID and not an address. The fee's
    // group has no claims, so one statement reads it.
    AppMessage(nullptr, QString(), 46, 5, 1110);
    EXPECT_EQ(Form.Ledger().StatementCount() - Before, 1);
    Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'S' WHERE PatientClaimID = 1104"));
    AppMessage(nullptr, QString(), 46, 5, 0);
    // One statement for the fee's group, then two for the whole ledger: rows and coverage.
    EXPECT_EQ(Form.Ledger().StatementCount() - Before, 3);
    EXPECT_EQ(Form.Ledger().Linked()[RowOf(Form, 1109)]->ClaimStatus, QStringLiteral("S"));
    Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'H' WHERE PatientClaimID = 1104"));
}

TEST_F(CentralTabAccount, ClaimCommandsChangeTheClaimOnceAndAnnounceIt) {
    LogInAsAdmin();
    TfrmCentralTabAccount &Form = Open(5);
    // Created without an owner, so the test deletes it itself at the end.
    auto *Noter = TfrmZOLTForm::Create<TMessageNoter>(nullptr);
    const int Held = RowOf(Form, 1109);
    PopUpOn(Form, Held);
    EXPECT_TRUE(Form.actHold->isVisible());
    EXPECT_TRUE(Form.actHold->isChecked());
    EXPECT_FALSE(Form.actEdit->isEnabled()) << "a claim is not edited here";
    EXPECT_FALSE(Form.actAssignResponsibility->isVisible());
    // Hold on a held claim: nothing to change, still announced.
    Form.actHold->trigger();
    EXPECT_EQ(Stored(1104), QStringLiteral("HFF"));
    // No new pop-up is needed between the commands: the claim stays the current row through the
    // reload that follows a change.
    Form.actReadyToSend->trigger();
    EXPECT_EQ(Stored(1104), QStringLiteral("RFF"));
    Form.actVoidedClaim->trigger();
    EXPECT_EQ(Stored(1104), QStringLiteral("RFT"));
    EXPECT_TRUE(Form.actReadyToSend->isChecked());
    EXPECT_FALSE(Form.actHold->isChecked());
    // Three commands, three messages, the first of them for the hold that changed nothing. They
    // carry the claim's transaction 1109 and not its claim ID 1104.
    EXPECT_EQ(Noter->Noted, (QStringList{"46:5:1109", "46:5:1109", "46:5:1109"}));
    // A visit row: its own commands.
    PopUpOn(Form, RowOf(Form, 1101));
    EXPECT_TRUE(Form.actAssignResponsibility->isVisible());
    EXPECT_FALSE(Form.actHold->isVisible());
    Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'H', VoidedClaim = 'F' WHERE "
                        "PatientClaimID = 1104"));
    delete Noter;
}

TEST_F(CentralTabAccount, AUserWithoutTheRightGetsTheServersRefusalAndTheRowStays) {
    // The client's permission default would let him: only the server says no.
    Grant(QStringLiteral("Transactions"), 1);
    // Granting 0 removes the stored right, so the client falls back to its default and offers the
    // command. Both grants come before the login because rights are read there.
    Grant(QStringLiteral("Sent Claims Management"), 0);
    LogInAsFrontDesk();
    TfrmCentralTabAccount &Form = Open(5);
    const int Held = RowOf(Form, 1109);
    PopUpOn(Form, Held);
    // Hold on the held claim asks the server nothing, so nothing is refused.
    Form.actHold->trigger();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    Form.actSent->trigger();
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_TRUE(Caught.Messages[0].contains(u"Sent Claims Management"))
        << Caught.Messages[0].toStdString();
    EXPECT_EQ(Stored(1104), QStringLiteral("HFF"));
    // Neither the database nor the row in memory took the new status, so the check marks below
    // still show the claim as held.
    EXPECT_EQ(Form.Ledger().Linked()[Held]->ClaimStatus, QStringLiteral("H"));
    EXPECT_TRUE(Form.actHold->isChecked());
    EXPECT_FALSE(Form.actSent->isChecked());
    Grant(QStringLiteral("Transactions"), 0);
}

TEST_F(CentralTabAccount, ThePanelHeightAndBothViewsSurviveClosingAndReopeningTheTab) {
    LogInAsAdmin();
    // The main program registers the setting; this program does it for it.
    TZOLTDataList *Users =
        ZOLTGlobals()->Login->ConfigList().FindByConfigName(QStringLiteral("Users"));
    ASSERT_TRUE(Users);
    if (!Users->LookUp(QStringLiteral("CentralTabAccountSettings")))
        Users->AddConfigItem(QStringLiteral("CentralTabAccountSettings"), std::int32_t(0));
    TZOLTDataListItem *Item = Users->LookUp(QStringLiteral("CentralTabAccountSettings"));
    ASSERT_TRUE(Item);
    // Zero stands for no saved layout, and the form then starts with its default views.
    Item->SetAsInteger(0);
    {
        TfrmCentralTabAccount &Form = Open(5);
        EXPECT_TRUE(Form.actViewBillingHistory->isChecked());
        EXPECT_FALSE(Form.BillingHistory()) << "nothing made until the user toggles a view";
        // The view was on by default, so one trigger switches it off. The billing history below is
        // switched off and on again, which creates it and leaves it shown.
        Form.actViewAuthorizations->trigger();
        EXPECT_FALSE(Form.actViewAuthorizations->isChecked());
        Form.actViewBillingHistory->trigger();
        Form.actViewBillingHistory->trigger();
        EXPECT_TRUE(Form.BillingHistory());
        EXPECT_TRUE(Form.pnlOptions->isVisible());
    }
    // Read before the reset, which destroys the panel and stores its height.
    const int Height = Tab->Wrapper->Form()->pnlDetails->height();
    Tab.reset();
    // The views' flags sit above the lower 16 bits, the height within them. The flags give 9 *
    // 65536 = 589824, so a height of 150 would be stored as 589974.
    EXPECT_EQ(Item->AsInteger(), ((1 + 8) << 16) | Height);
    TfrmCentralTabAccount &Again = Open(5);
    EXPECT_TRUE(Again.actViewBillingHistory->isChecked());
    EXPECT_FALSE(Again.actViewAuthorizations->isChecked());
    // A stored layout creates the views it shows at once, unlike the first opening with nothing
    // stored.
    EXPECT_TRUE(Again.BillingHistory());
    EXPECT_FALSE(Again.Authorizations());
    Item->SetAsInteger(0);
}

} // namespace
