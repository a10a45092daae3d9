// The transaction manager's dispatch by letter for add, edit and delete (the payment choice
// among them) and the payment manager's search against the demo practice: the server's reading
// of the types, dates and amounts, an amount that is no number, "Created By", the refresh on a
// saved payment.

#include "BillingSuite.h"

#include "uBillingNeighbourWindows.h"
#include "uPaymentEditor.h"
#include "uPaymentManager.h"
#include "uTransactionManager.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTEditorBase.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QDate>
#include <QDir>
#include <QTest>
#include <QToolBar>

namespace {

// Thomas's (5) cash payment 1401 spread over two rows, and his check 1402 on one row with 0.01
// left unapplied; both dated today.
const char *const ManagerRows[] = {
    "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, PaymentAmount, "
    "PaidBy, PaidByID, UnappliedAmount) VALUES (1401, julianday('now', 'localtime', 'start of "
    "day') - 2415018.5, 'S', '', 100000, 'P', 5, 0), (1402, julianday('now', 'localtime', 'start "
    "of day') - 2415018.5, 'H', '7001', 100000, 'P', 5, 100)",
    "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
    "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
    "HasComments, UserID, TransactionLocked) VALUES (1401, 'P', 5, julianday('now', 'localtime', "
    "'start of day') - 2415018.5, 0, 1401, -50000, 0, 1, 'P', 'F', 1, 'F'), (1402, 'P', 5, "
    "julianday('now', 'localtime', 'start of day') - 2415018.5, 0, 1401, -50000, 0, 1, 'P', 'F', "
    "1, 'F'), (1403, 'P', 5, julianday('now', 'localtime', 'start of day') - 2415018.5, 0, 1402, "
    "-99900, 0, 1, 'P', 'F', 2, 'F')",
};

// The class of the one editor window open, empty for none.
QString OpenEditorClass() {
    // Walks the whole form list and overwrites the name at each match, so with two editors open
    // the later one in the list would be named. Editors already released but not yet deleted are
    // passed over, and a form that has gone leaves a null QPointer, on which the cast yields null.
    QString Found;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(Form.data());
            Editor && !Editor->Releasing())
            Found = QLatin1String(Editor->metaObject()->className());
    return Found;
}

// Cancels what is open and then delivers the pending deferred deletions at once, without waiting
// for the event loop. The table-driven tests call this after each row, so an editor of one row
// cannot be taken for the editor of the next.
void CloseEditors() {
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(Form.data()))
            Editor->Cancel(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each row's value of the field, as text.
QStringList Column(TDataSet *Data, const char *Field) {
    QStringList Values;
    // Moves the data set's own cursor and leaves it past the last row, so a caller that needs a
    // current row must position it again. The values are the stored ones, such as "S", and not the
    // display text.
    for (Data->First(); !Data->Eof(); Data->Next())
        Values << Data->FieldByName(QLatin1String(Field))->AsString();
    return Values;
}

// Sorted, so two searches can be compared with EXPECT_EQ whatever order the rows came in. It moves
// the data set's cursor to the end as well.
QList<int> PaymentIDs(TDataSet *Data) {
    QList<int> IDs;
    for (Data->First(); !Data->Eof(); Data->Next())
        IDs << Data->FieldByName(QStringLiteral("PAYMENTID"))->AsInteger();
    std::sort(IDs.begin(), IDs.end());
    return IDs;
}

} // namespace

// Fixture for both managers. The payments in ManagerRows are inserted once for the suite and
// shared by its tests, while the login, the main window and the settings are set up again for each
// test. A test must therefore leave payments 1401 and 1402 and their three rows as it found them.
class TransactionManagers : public TBillingSuite {
protected:
    // The base set-up has to run first, as the inserts need its database. Amounts are stored in
    // ten-thousandths: payment 1401 is 100000 (10.00), met by two rows of -50000, while 1402 is
    // 100000 met by one row of -99900, which leaves 100, or 0.01.
    static void SetUpTestSuite() {
        TBillingSuite::SetUpTestSuite();
        for (const char *Sql : ManagerRows)
            Exec(QLatin1String(Sql));
    }
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
        // Accounts show by patient ID.
        TZOLTDataList *Settings = Session->Login().LookUpConfig(QStringLiteral("Application"));
        // Both look-ups come before an add, so the configuration and its item are created when
        // they are missing and an existing value stays as it is.
        if (!Settings)
            Settings = Session->Login().AddConfig(QStringLiteral("Application"));
        if (!Settings->LookUp(QStringLiteral("UseChartNumber")))
            Settings->AddConfigItem(QStringLiteral("UseChartNumber"), false);
    }
    // Goes from the inside out: the editors, then the payment managers, then the main window that
    // holds them, and the base's own tear-down last. The managers are deleted directly because no
    // test closes them.
    void TearDown() override {
        CloseEditors();
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Manager = dynamic_cast<TfrmPaymentManager *>(Form.data()))
                delete Manager;
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }

    // The caller gets a plain pointer and need not delete it, since TearDown deletes each payment
    // manager still in the form list.
    TfrmPaymentManager *OpenManager() {
        auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmPaymentManager>(nullptr);
        Manager->Manage(nullptr);
        ShowActive(*Manager);
        return Manager;
    }
    // Clicks the toolbar item as a user would and then reads the result data set. An inactive data
    // set gives an empty list, so an empty result can mean a refused search as well as one that
    // found nothing.
    static QList<int> Search(TfrmPaymentManager *Manager) {
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        return Manager->dtSearch->Active() ? PaymentIDs(Manager->dtSearch) : QList<int>{};
    }
};

// The expected class name is empty where no editor may open. The letters are case-sensitive: "V"
// opens the visit editor and "v" opens nothing.
TEST_F(TransactionManagers, EachLetterReachesItsEditorAndNoOtherLetterOpensAnything) {
    const TDateTime Today = QDateToDateTime(QDate::currentDate());
    const struct {
        const char *Type;
        const char *Editor;
    } Adds[] = {{"A", "TfrmAdjustmentEditor"},
                {"B", "TfrmMiscChargeEditor"},
                {"P", "TfrmPaymentEditor"},
                {"V", "TfrmVisitEditor"},
                {"W", "TfrmWriteOffEditor"},
                {"v", ""},
                {"X", ""},
                {"", ""}};
    for (const auto &Add : Adds) {
        // The call returns true for the unknown letters too, so its result does not tell whether
        // an editor opened. The class name checked next does.
        EXPECT_TRUE(
            uTransactionManager::AddTransactionMDI(5, QLatin1String(Add.Type), nullptr, Today));
        EXPECT_EQ(OpenEditorClass(), QLatin1String(Add.Editor)) << "add " << Add.Type;
        CloseEditors();
    }

    // Rows with the type "P" show how the payment editor is chosen. A payment wholly applied on
    // one row gets the simple editor; one spread over several rows, or with any money unapplied,
    // gets the full one. An empty type is looked up from the transaction, and transaction 0 with
    // detail 1 finds the payment by its detail alone.
    const struct {
        std::int32_t Transaction, Detail;
        const char *Type;
        const char *Editor;
    } Edits[] = {
        {1105, 1101, "A", "TfrmAdjustmentEditor"},
        {1110, 0, "B", "TfrmMiscChargeEditor"},
        {1107, 1102, "V", "TfrmVisitEditor"},
        {1106, 1101, "W", "TfrmWriteOffEditor"},
        // The type and the payment from the row: an insurance payment.
        {1104, 0, "", "TfrmPaymentEditor"},
        {1104, 0, "P", "TfrmPaymentEditor"},
        // A check with money unapplied; Marco's copay, all of it applied on one row.
        {1112, 1102, "P", "TfrmPaymentEditor"},
        {3, 1, "P", "TfrmSimplePaymentEditor"},
        {0, 1, "P", "TfrmSimplePaymentEditor"},
        // Spread over two rows, though cash with nothing unapplied; 0.01 unapplied.
        {1401, 1401, "P", "TfrmPaymentEditor"},
        {1403, 1402, "P", "TfrmPaymentEditor"},
        {1107, 1102, "v", ""},
        {9999, 0, "", ""},
        {9999, 0, "P", ""},
    };
    for (const auto &Edit : Edits) {
        // Runs the edit while collecting the text of the message boxes it shows. None is expected,
        // not even for transaction 9999, which does not exist: that edit simply opens nothing.
        const QStringList Boxes = AnsweredBoxes([&] {
            EXPECT_TRUE(uTransactionManager::EditTransactionMDI(Edit.Transaction, Edit.Detail,
                                                                QLatin1String(Edit.Type), nullptr));
        });
        EXPECT_EQ(OpenEditorClass(), QLatin1String(Edit.Editor))
            << "edit " << Edit.Transaction << " " << Edit.Type;
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u' ').toStdString();
        CloseEditors();
    }
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

// The choice differs from the one for editing. Payment 1402 opens in the full editor for an edit
// because of its 0.01 unapplied, but its delete is asked through the simple one, while 1401 with
// its two rows goes to the full editor in both cases.
TEST_F(TransactionManagers, ADeleteAsksThroughThePaymentEditorItsChoiceNames) {
    // Declined each time: which editor asked is what is checked, and nothing goes.
    const struct {
        std::int32_t Transaction, Detail;
        const char *Type;
        bool FullEditor;
        bool Asked;
    } Deletes[] = {
        {1401, 1401, "P", true, true},
        // Its 0.01 unapplied does not count for a delete: the simple editor asks.
        {1403, 1402, "P", false, true},
        {1104, 0, "P", true, true},
        {1105, 1101, "A", false, true},
        {1107, 0, "v", false, false},
        {9999, 0, "", false, false},
    };
    for (const auto &Delete : Deletes) {
        const QStringList Boxes = AnsweredBoxes([&] {
            EXPECT_TRUE(uTransactionManager::DeleteTransaction(
                Delete.Transaction, Delete.Detail, QLatin1String(Delete.Type), true, nullptr));
        });
        // The full payment editor still exists after the question was declined, so finding one
        // tells which of the two payment editors asked. CloseEditors must follow before the next
        // row, or this one would be found again.
        EXPECT_EQ(Last<TfrmPaymentEditor>() != nullptr, Delete.FullEditor)
            << "delete " << Delete.Transaction;
        EXPECT_EQ(Boxes.size(), Delete.Asked ? 1 : 0)
            << Delete.Transaction << ": " << Boxes.join(u' ').toStdString();
        CloseEditors();
    }
    // One query after all the rows: the five real transactions named above are still stored, so no
    // declined or unknown delete removed any of them.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TransactionID FROM Trans WHERE TransactionID IN (1401, "
                                  "1403, 1104, 1105, 1107) ORDER BY 1")),
              QStringList({"1104", "1105", "1107", "1401", "1403"}));
}

// The steps build on one another in a single window. Month, the list found with the opening
// criteria, is what later searches are compared with once their own criteria are cleared, so a
// step that leaves a criterion set would upset the ones after it.
TEST_F(TransactionManagers, ThePaymentManagerSendsItsCriteriaAndTheServerReadsThem) {
    TfrmPaymentManager *Manager = OpenManager();
    EXPECT_EQ(Manager->windowTitle(), QStringLiteral("Payment Manager"));
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch),
              QStringList({"Payment ID", "Date", "Type", "Amount", "Unapplied"}));
    EXPECT_EQ(Manager->rowCreatedBy->Text(), QStringLiteral("< Any >"));
    EXPECT_EQ(Manager->rowEndDate->Date(), QDateToDateTime(QDate::currentDate()));
    EXPECT_EQ(Manager->rowStartDate->Date(), QDateToDateTime(QDate::currentDate().addMonths(-1)));

    // The demo's and this suite's payments of the last month; the demo's older ones are out.
    const QList<int> Month = Search(Manager);
    // Checked by membership and not as a whole list, so other payments of the last month in the
    // demo data do not matter.
    for (int ID : {1401, 1402, 2501, 2502, 2503, 2504, 2505, 2506, 2507, 2508, 2611})
        EXPECT_TRUE(Month.contains(ID)) << ID;
    EXPECT_FALSE(Month.contains(2602));
    EXPECT_FALSE(Month.contains(1101));
    // QPixmap::save does not create directories, so the folder is made first. The short wait after
    // the resize lets the event loop lay the window out before it is pictured.
    QDir().mkpath(QStringLiteral("payments"));
    Manager->resize(900, 560);
    QTest::qWait(20);
    Manager->grab().save(QStringLiteral("payments/PaymentManager.png"));
    // DisplayText reads the current row, so the data set must stand on payment 2504 first. The
    // search left the cursor past the end.
    ASSERT_TRUE(Manager->dtSearch->Locate(QStringLiteral("PAYMENTID"), Variant(2504), {}));
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("PAYMENTTYPE"))->DisplayText(),
              QStringLiteral("Insurance"));

    // Cash alone: the other patient-side types drop out, the insurance sub-flags stay on, and
    // employer payments, which no row names, stay listed.
    for (TInspectorCheckRow *Row :
         {Manager->rowCheck, Manager->rowCreditCard, Manager->rowInsurance})
        Row->SetChecked(false);
    // The three boxes were unticked above and the cash box was left on. The stored letters read
    // next may then be "S" or "E" and nothing else.
    const QList<int> Cash = Search(Manager);
    EXPECT_TRUE(Cash.contains(1401) && Cash.contains(2501) && Cash.contains(2507));
    for (const QString &Type : Column(Manager->dtSearch, "PAYMENTTYPE"))
        EXPECT_TRUE(Type == u"S" || Type == u"E") << Type.toStdString();
    // An assertion that stops the test, because the lines below go through this pointer.
    ASSERT_NE(Manager->Search(), nullptr);
    EXPECT_TRUE(Manager->Search()->IncludeCash());
    EXPECT_FALSE(Manager->Search()->IncludeCheck());
    EXPECT_FALSE(Manager->Search()->IncludeCreditCard());
    EXPECT_FALSE(Manager->Search()->IncludeInsurance());
    EXPECT_TRUE(Manager->Search()->IncludeInsuranceEFT());
    EXPECT_TRUE(Manager->Search()->IncludeInsuranceCheck());
    EXPECT_TRUE(Manager->Search()->IncludeInsuranceCreditCard());
    EXPECT_EQ(Manager->Search()->UserID(), -1);

    // An empty end date: no upper bound, the start still holds.
    for (TInspectorCheckRow *Row :
         {Manager->rowCheck, Manager->rowCreditCard, Manager->rowInsurance})
        Row->SetChecked(true);
    Manager->rowEndDate->SetText(QString());
    // Equal to the first list, which shows two things: the three types ticked again are back in
    // the search, and dropping the upper bound adds no payment.
    EXPECT_EQ(Search(Manager), Month);
    EXPECT_TRUE(Manager->Search()->EndDate()->IsNull());
    EXPECT_FALSE(Manager->Search()->StartDate()->IsNull());

    // Bounds are strict: 10.00 and 20.00 themselves are out.
    Manager->rowAmountGreater->SetText(QStringLiteral("10.00"));
    Manager->rowAmountLess->SetText(QStringLiteral("20"));
    const QList<int> Between = Search(Manager);
    EXPECT_TRUE(Between.contains(2503));
    EXPECT_FALSE(Between.contains(2501) || Between.contains(2502));
    TDataSet *Data = Manager->dtSearch;
    for (Data->First(); !Data->Eof(); Data->Next()) {
        // Compared as Currency, an exact decimal type, so an amount of exactly 10 or 20 that
        // slipped in would fail here.
        const Currency Amount = Data->FieldByName(QStringLiteral("PAYMENTAMOUNT"))->AsCurrency();
        EXPECT_TRUE(Amount > Currency(10) && Amount < Currency(20))
            << Amount.ToString().toStdString();
    }
    // The criteria add up from search to search. Both amount bounds are emptied before the
    // unapplied bound is tried, so that it alone narrows the list.
    Manager->rowAmountGreater->SetText(QString());
    Manager->rowAmountLess->SetText(QString());
    // The strict bound shows at zero: 1402 with 0.01 unapplied is above it, and 1401 with nothing
    // unapplied is not.
    Manager->rowUnappliedGreater->SetText(QStringLiteral("0"));
    const QList<int> Unapplied = Search(Manager);
    EXPECT_TRUE(Unapplied.contains(1402) && Unapplied.contains(2508));
    EXPECT_FALSE(Unapplied.contains(1401));
    Manager->rowUnappliedGreater->SetText(QString());
    Manager->rowNumber->SetText(QStringLiteral("EFT"));
    const QList<int> Numbered = Search(Manager);
    EXPECT_TRUE(Numbered.contains(2504));
    EXPECT_FALSE(Numbered.contains(2505));
    Manager->rowNumber->SetText(QString());

    // A bound that is no number is refused, by its row, and shows no rows.
    Manager->rowAmountGreater->SetText(QStringLiteral("12,5x"));
    EXPECT_EQ(Search(Manager), QList<int>{});
    // Stops the test if no balloon was shown, since the next line reads balloon 0. The two message
    // parts are joined because the text may stand in either.
    ASSERT_GT(Manager->bhmZOLT->Count(), 0);
    const QString Said = Manager->bhmZOLT->Balloons(0)->PrimaryMessage() + u' ' +
                         Manager->bhmZOLT->Balloons(0)->SecondaryMessage();
    EXPECT_TRUE(Said.contains(QStringLiteral("Payment Amount Greater Than is not an amount: "
                                             "\"12,5x\".")))
        << Said.toStdString();
    Manager->rowAmountGreater->SetText(QString());

    // Created By: the user's payments (their transactions), then cleared to any.
    Manager->SetUser(2, QString());
    // User 2 was set with an empty name, and the row shows "Unknown" in its place. Of this suite's
    // rows, the one for payment 1402 was written by user 2 and both rows of 1401 by user 1, which
    // is why the search below finds the first and not the second.
    EXPECT_EQ(Manager->rowCreatedBy->Text(), QStringLiteral("Unknown"));
    const QList<int> ByUser = Search(Manager);
    EXPECT_TRUE(ByUser.contains(1402));
    EXPECT_FALSE(ByUser.contains(1401));
    Manager->rowCreatedBy->ClearClick();
    EXPECT_EQ(Manager->rowCreatedBy->Text(), QStringLiteral("< Any >"));
    EXPECT_EQ(Search(Manager), Month);
    EXPECT_EQ(Manager->Search()->UserID(), -1);

    // A saved payment refreshes the results.
    Exec(QStringLiteral("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                        "PaymentAmount, PaidBy, PaidByID, UnappliedAmount) VALUES (1409, "
                        "julianday('now', 'localtime', 'start of day') - 2415018.5, 'S', 10000, "
                        "'P', 5, 10000)"));
    AppMessage(nullptr, QString(), 45, 1409, 0);
    // Reads the data set without pressing Search again, so payment 1409 can be there only because
    // message 45 made the manager refresh. The row is deleted next, since the database is shared
    // with the suite's other tests.
    EXPECT_TRUE(PaymentIDs(Manager->dtSearch).contains(1409));
    Exec(QStringLiteral("DELETE FROM Payments WHERE PaymentID = 1409"));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}
