// The visit editor against the demo practice: billing the demo encounter and saving it in one
// transaction with the recalculated owed amounts, the validation in its order, a failure at any
// step storing nothing, locked visits, and deleting a visit a payment was applied to; its line
// editor. The window-free rules of the diagnosis block and the line figures first.

#include "BillingSuite.h"
#include "KeyTyping.h"

#include "uPastBilledProcedures.h"
#include "uTreatmentEditor.h"
#include "uTreatmentNoteEditor.h"
#include "uTreatmentServiceCodes.h"
#include "uTreatmentRules.h"
#include "uVisitClaimCodes.h"
#include "uVisitConditionCodeEditor.h"
#include "uVisitDiagnoses.h"
#include "uVisitValueCodeEditor.h"
#include "uVisitEditor.h"

#include "uAccounting.h"
#include "uDiagnosisDropDown.h"
#include "uPracticeSelectDataFrames.h"
#include "uTaskInclude.h"
#include "uTransactionLockRule.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "KelDBDatePicker.h"
#include "KelDatePicker.h"
#include "ZOLTDBCurrencyEdit.h"

#include "UI/DBCtrls.h"
#include "UI/TreeList.h"

#include "ZOLT.DB.Lib.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Turns letters into line pointers: "A C" sets flags 0 and 2, and the space is skipped. Only the
// capitals A to L may be passed, one for each of the twelve slots; the index is the distance from
// "A", so a small "a" would give 32, far outside the array.
TVisitLinePointers Pointers(const QString &Letters) {
    TVisitLinePointers Result{};
    for (const QChar Letter : Letters)
        if (Letter.isLetter())
            Result[size_t(Letter.unicode() - u'A')] = true;
    return Result;
}

} // namespace

// With the last argument true the later slots close up. Clearing slot 1 of 301, 302, 303 leaves
// 302, 303, 0; a line on A and C loses A and has its C become B, and one on B and L ends on A and
// K.
TEST(VisitDiagnoses, ClearingASlotShiftsTheLaterDiagnosesAndEveryLinesPointers) {
    TVisitDiagnosisKeys Keys{301, 302, 303};
    std::vector<TVisitLinePointers> Lines{Pointers("A C"), Pointers("B L")};
    ClearVisitDiagnosis(Keys, Lines, 1, true);
    EXPECT_EQ((std::vector<std::int32_t>(Keys.begin(), Keys.begin() + 4)),
              (std::vector<std::int32_t>{302, 303, 0, 0}));
    EXPECT_EQ(VisitDiagnosisNums(Lines[0]), QStringLiteral("B"));
    EXPECT_EQ(VisitDiagnosisNums(Lines[1]), QStringLiteral("A K")) << "flag 12 cleared";

    // With the last argument false, slot 2 is emptied in place. 303 stays in slot 3, and the line
    // loses its B while A and C keep their meaning.
    TVisitDiagnosisKeys Kept{301, 302, 303};
    std::vector<TVisitLinePointers> Flags{Pointers("A B C")};
    ClearVisitDiagnosis(Kept, Flags, 2, false);
    EXPECT_EQ(Kept[1], 0);
    EXPECT_EQ(Kept[2], 303);
    EXPECT_EQ(VisitDiagnosisNums(Flags[0]), QStringLiteral("A C"));
    // Slot 2 is the last one filled here, so no diagnosis is held after it.
    EXPECT_FALSE(VisitDiagnosisHeldAfter(TVisitDiagnosisKeys{301, 302}, 2));
}

// A slot is open if it is the first, if it holds a diagnosis itself, or if the slot just before it
// does. With 304 alone in slot 4 that opens 1, 4 and 5, while 3 and 6 stay shut. Slots count from
// 1 to 12, and 13 throws.
TEST(VisitDiagnoses, ASlotTakesInputAfterAHeldOneOrWhileItHoldsOne) {
    const TVisitDiagnosisKeys Keys{0, 0, 0, 304};
    EXPECT_TRUE(VisitDiagnosisSlotEnabled(Keys, 1));
    EXPECT_FALSE(VisitDiagnosisSlotEnabled(Keys, 3));
    EXPECT_TRUE(VisitDiagnosisSlotEnabled(Keys, 4)) << "holding one keeps it enabled";
    EXPECT_TRUE(VisitDiagnosisSlotEnabled(Keys, 5));
    EXPECT_FALSE(VisitDiagnosisSlotEnabled(Keys, 6));
    EXPECT_THROW(VisitDiagnosisSlotEnabled(Keys, 13), Exception);
}

// The texts are compared trimmed, so " I10 " repeats "I10", and the result is the position of the
// repeated box counted from 1, or 0 for none. In the second half box 3 is disabled, and the "I10"
// in box 4 goes unnoticed because the scan has already ended.
TEST(VisitDiagnoses, TheDuplicateScanStopsAtADisabledBox) {
    std::array<TVisitDiagnosisBox, VisitDiagnosisSlots> Boxes{};
    Boxes[0] = {QStringLiteral("I10"), true};
    Boxes[1] = {QStringLiteral("E11.9"), true};
    Boxes[2] = {QStringLiteral(" I10 "), true};
    EXPECT_EQ(VisitDuplicateDiagnosis(Boxes), 3);
    Boxes[2].Enabled = false;
    Boxes[3] = {QStringLiteral("I10"), true};
    EXPECT_EQ(VisitDuplicateDiagnosis(Boxes), 0);
}

// Raw figures are ten-thousandths, so 100050 is 10.005. As cents that is 1000.5, which rounds to
// the even 1000, while 1001.5 rounds to 1002.
TEST(VisitDiagnoses, LineFiguresAreExactAndTheGridsCentsRoundHalvesToEven) {
    struct TCase {
        double Quantity;
        std::int64_t PriceRaw;
        std::int64_t TotalRaw, PriceCents, TotalCents;
    };
    // The cents total is the quantity times the price already rounded to cents. Three at 10.004
    // give 3 x 1000 = 3000, though the exact total of 30.012 would round to 3001. 2.5 x 101 is
    // 252.5, which goes to the even 252. The raw total is not rounded in these cases.
    for (const TCase &C : std::initializer_list<TCase>{{3, 100040, 300120, 1000, 3000},
                                                       {1, 100050, 100050, 1000, 1000},
                                                       {1, 100150, 100150, 1002, 1002},
                                                       {2.5, 10100, 25250, 101, 252},
                                                       {1, -100050, -100050, -1000, -1000}}) {
        const Currency Price = Currency::FromRaw(C.PriceRaw);
        EXPECT_EQ(VisitLineTotal(C.Quantity, Price).Raw(), C.TotalRaw) << C.PriceRaw;
        EXPECT_EQ(VisitPriceCents(Price), C.PriceCents) << C.PriceRaw;
        EXPECT_EQ(VisitTotalCents(C.Quantity, Price), C.TotalCents) << C.PriceRaw;
    }
}

namespace {

// Notes the numbered messages every open window gets, in order.
class TVisitMessageNoter : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Notes four message numbers and ignores the rest. An entry is the number and the first
    // parameter, as in "43:1", so a test can check the messages and their order by comparing
    // lists. The base handler is not called.
    void HandMessage(TObject *, int Msg, TZOLTMessageParam Param1, TZOLTMessageParam) override {
        if (Msg == 43 || Msg == 47 || Msg == 48 || Msg == 138)
            Noted << QStringLiteral("%1:%2").arg(Msg).arg(Param1);
    }
    QStringList Noted;
};

// The same identifier stands in the encounter, problem, order and link rows below, so a change
// here must be made there as well.
const QString DemoEncounter = QStringLiteral("CB000000000000000000000000000001");

// An encounter of Marco (1) with fourteen assessments and three orders, two of them in-house
// (an office visit pointing at the first two assessments, a flu shot at the last), the third
// sent out.
const char *const DemoEncounterRows[] = {
    R"(INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERTIME, DOCTORID,
                      ENCOUNTERSTATUS, ENCOUNTERNAME, LOCATIONID, ADDENDUMCOUNT) VALUES
    ('CB000000000000000000000000000001', 1, julianday('2024-09-10') - 2415018.5,
     julianday('2024-09-10 09:30') - 2415018.5, 1, 'N', 'Yearly check-up', 1, 0))",
    R"(INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, ONSETDATE, USERID,
                    ORDERID) VALUES
    ('AB000000000000000000000000000001', 1, 'CB000000000000000000000000000001', 301,
     julianday('2024-09-10') - 2415018.5, 1, 0),
    ('AB000000000000000000000000000002', 1, 'CB000000000000000000000000000001', 302,
     julianday('2024-09-10') - 2415018.5, 1, 1),
    ('AB000000000000000000000000000003', 1, 'CB000000000000000000000000000001', 303,
     julianday('2024-09-10') - 2415018.5, 1, 2),
    ('AB000000000000000000000000000004', 1, 'CB000000000000000000000000000001', 304,
     julianday('2024-09-10') - 2415018.5, 1, 3),
    ('AB000000000000000000000000000005', 1, 'CB000000000000000000000000000001', 305,
     julianday('2024-09-10') - 2415018.5, 1, 4),
    ('AB000000000000000000000000000006', 1, 'CB000000000000000000000000000001', 306,
     julianday('2024-09-10') - 2415018.5, 1, 5),
    ('AB000000000000000000000000000007', 1, 'CB000000000000000000000000000001', 307,
     julianday('2024-09-10') - 2415018.5, 1, 6),
    ('AB000000000000000000000000000008', 1, 'CB000000000000000000000000000001', 308,
     julianday('2024-09-10') - 2415018.5, 1, 7),
    ('AB000000000000000000000000000009', 1, 'CB000000000000000000000000000001', 309,
     julianday('2024-09-10') - 2415018.5, 1, 8),
    ('AB000000000000000000000000000010', 1, 'CB000000000000000000000000000001', 310,
     julianday('2024-09-10') - 2415018.5, 1, 9),
    ('AB000000000000000000000000000011', 1, 'CB000000000000000000000000000001', 311,
     julianday('2024-09-10') - 2415018.5, 1, 10),
    ('AB000000000000000000000000000012', 1, 'CB000000000000000000000000000001', 312,
     julianday('2024-09-10') - 2415018.5, 1, 11),
    ('AB000000000000000000000000000013', 1, 'CB000000000000000000000000000001', 313,
     julianday('2024-09-10') - 2415018.5, 1, 12),
    ('AB000000000000000000000000000014', 1, 'CB000000000000000000000000000001', 314,
     julianday('2024-09-10') - 2415018.5, 1, 13))",
    R"(INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, PROCEDURECODEID, QUANTITY, INHOUSE,
                     USERID, ORDERID, MODIFIER1) VALUES
    ('OB000000000000000000000000000001', 'CB000000000000000000000000000001', 1, 8, 1, 'T', 1, 0,
     '25'),
    ('OB000000000000000000000000000002', 'CB000000000000000000000000000001', 1, 36, 1, 'T', 1, 1,
     ''),
    ('OB000000000000000000000000000003', 'CB000000000000000000000000000001', 1, 33, 2, 'F', 1, 2,
     ''))",
    R"(INSERT INTO ChOrd2Pr (ENCORDERID, PROBLEMID, ENCOUNTERID) VALUES
    ('OB000000000000000000000000000001', 'AB000000000000000000000000000001',
     'CB000000000000000000000000000001'),
    ('OB000000000000000000000000000001', 'AB000000000000000000000000000002',
     'CB000000000000000000000000000001'),
    ('OB000000000000000000000000000002', 'AB000000000000000000000000000014',
     'CB000000000000000000000000000001'),
    ('OB000000000000000000000000000003', 'AB000000000000000000000000000003',
     'CB000000000000000000000000000001'))",
};

// Fixture for the visit editor and the windows it opens. Its tests call LogInAsAdmin themselves,
// some after putting rows in the database, so Main stays null until then. ValidVisit gives a visit
// ready to save, from which the tests change one thing at a time, and Ledger and Figures give
// snapshots to compare before and after.
class VisitEditor : public TBillingSuite {
protected:
    // The editors open as MDI children of a main window, as in the program.
    void LogInAsAdmin() {
        // Hides the base's method of the same name and calls it first, since the settings below
        // are reached through the session's login.
        TBillingSuite::LogInAsAdmin();
        // The program's own setting, which the main program registers.
        TZOLTDataList *Settings = Session->Login().LookUpConfig(QStringLiteral("Application"));
        if (!Settings)
            Settings = Session->Login().AddConfig(QStringLiteral("Application"));
        if (!Settings->LookUp(QStringLiteral("UseChartNumber")))
            Settings->AddConfigItem(QStringLiteral("UseChartNumber"), false);
        Main = TForm::CreateForm<TForm>(nullptr);
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Main->SetBounds(0, 0, 1000, 760);
        // Made the application's main form before the tests open their editors, which are its MDI
        // children. TearDown undoes this before it deletes the window.
        Application().SetMainForm(Main);
        Main->Show();
    }
    // The order matters: editors are cancelled and freed, other windows left open are deleted, and
    // then the main window goes. This also runs after a failed assertion, when any of these
    // windows may still be open, and copes with a test that never logged in.
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmVisitEditor *>(Form.data());
                Editor && !Editor->Releasing())
                Editor->Cancel(true);
        // Frees the editors just cancelled, so the loop below meets only those that are still
        // there. That loop checks each pointer for null, because deleting one window can take
        // another with it.
        FreeReleased();
        // The windows a test left open go before the main window that holds them.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main &&
                (dynamic_cast<TfrmVisitEditor *>(Form.data()) ||
                 dynamic_cast<TfrmTreatmentEditor *>(Form.data()) ||
                 dynamic_cast<TfrmVisitCopyEditor *>(Form.data()) ||
                 dynamic_cast<TfrmPastBilledProcedures *>(Form.data())))
                delete Form.data();
        if (Main) {
            // The application must let go of the main form before it is deleted, or it would keep
            // a pointer to a window that is gone.
            Application().SetMainForm(nullptr);
            delete Main;
            Main = nullptr;
        }
        Application().ProcessMessages();
        // The lock checks are one object shared by the whole program. The locked-visit test puts a
        // local object of its own there, so the pointer saved when the fixture was built is put
        // back for the next test.
        VisitLockChecks() = FSavedChecks;
        TBillingSuite::TearDown();
    }
    TForm *Main = nullptr;

    // The first row as text, or an empty string if the query finds none. Count turns that into a
    // number, so no row counts as 0.
    static QString One(const QString &Sql) { return Rows(Sql).value(0); }
    static int Count(const QString &Sql) { return One(Sql).toInt(); }

    // The stored owed figures and balances of the patient, as rows of text.
    static QStringList Figures(std::int32_t PatientID) {
        // Three kinds of row in one list: "S" for the ledger lines, "T" for the transactions and
        // "B" for the balances. They are ordered by kind and identifier, so two snapshots can be
        // compared directly. Columns are joined by a bar, which lets a test look for "T|" and a
        // transaction's number.
        return Rows(QStringLiteral("SELECT 'S', s.SubTransactionID, p.PatientOwes, "
                                   "p.InsuranceOwes, p.InsuranceOrderID FROM SubTPaid p JOIN "
                                   "SubTrans s ON s.SubTransactionID = p.SubTransactionID JOIN "
                                   "Trans t ON t.TransactionID = s.TransactionID WHERE "
                                   "t.PatientID = %1 UNION ALL SELECT 'T', t.TransactionID, "
                                   "p.PatientOwes, p.InsuranceOwes, t.TransactionType FROM "
                                   "TranPaid p JOIN Trans t ON t.TransactionID = p.TransactionID "
                                   "WHERE t.PatientID = %1 UNION ALL SELECT 'B', BalanceType, "
                                   "Balance, BalanceIns, PatientID FROM BALANCE WHERE PatientID = "
                                   "%1 ORDER BY 1, 2")
                        .arg(PatientID));
    }
    // The patient's transactions in the order of their numbers, each as number, type, amount and
    // link. Two equal lists mean that no transaction was added or removed and that none changed
    // its type, amount or link.
    static QStringList Ledger(std::int32_t PatientID) {
        return Rows(QStringLiteral("SELECT TransactionID, TransactionType, TransactionAmount, "
                                   "LinkedTransactionID FROM Trans WHERE PatientID = %1 ORDER BY 1")
                        .arg(PatientID));
    }
    // What issue-free recalculation of the transaction and the patient leaves: the figures again.
    static QStringList Recalculated(std::int32_t TransactionID, std::int32_t PatientID) {
        // Writes the recalculated amounts to the database and then reads them back, so a snapshot
        // meant for comparison has to be taken before this is called. A TransactionID of 0 skips
        // the transaction and recalculates the patient's balance alone. The progress window is
        // switched off because nobody is there to see it.
        TAccounting Accounting;
        Accounting.UseProgressWindow = false;
        if (TransactionID)
            Accounting.UpdateSingleTransaction(TransactionID);
        Accounting.UpdateSinglePatientBalance(PatientID);
        return Figures(PatientID);
    }

    // Hands a null editor straight back, so a caller can wrap an opening call in it and assert on
    // the result afterwards.
    static TfrmVisitEditor *Shown(TfrmVisitEditor *Editor) {
        if (Editor) {
            Editor->resize(760, 600);
            ShowActive(*Editor);
        }
        return Editor;
    }
    // A new visit for Marco (1) dated today at the main location, one line pointing at A.
    TfrmVisitEditor *ValidVisit() {
        // The editor starts as null and is filled inside the lambda, which runs while the question
        // about another visit on the same day is answered with Yes. The caller must check for
        // null.
        TfrmVisitEditor *Editor = nullptr;
        // Another visit today asks first.
        AnsweredBoxes([&] { Editor = Shown(AddVisitMDI(1, false, nullptr, Date())); },
                      {TAnswer::Yes});
        if (!Editor)
            return nullptr;
        // A field can be written only while its data set is in edit mode, so this comes first. The
        // tests do the same before they set a field directly.
        ZOLTDBLib::EditMode(Editor->cdsMain);
        Editor->cdsMain->FieldByName(QStringLiteral("LocationID"))->SetAsInteger(1);
        Editor->SetDiagnosis(1, 302);
        // Procedure 8, quantity 1 at 75.00, pointing at the diagnosis 302 put in slot 1 just
        // above. The grid is then rebuilt to show the line, which was added behind its back.
        Editor->AppendLine(8, 1, Currency(75), Pointers("A"), true);
        Editor->RebuildGrid();
        return Editor;
    }
    // The code typed into the slot's box, Tab, and the drop-down's row of the code chosen.
    static bool EnterCode(TfrmVisitEditor &Editor, int Slot, const QString &Code) {
        // Slots count from 1 and the boxes from 0. Focus and selection come first, so the typed
        // code replaces what the box held.
        QLineEdit *Box = Editor.edtDiagnosisCode[size_t(Slot - 1)];
        Box->setFocus();
        Box->selectAll();
        TypeKeys(Box, Code);
        QTest::keyClick(Box, Qt::Key_Tab);
        // A code that only one row matches is chosen at once.
        TfrmDiagnosisDropDown *Drop = Last<TfrmDiagnosisDropDown>();
        // Without a visible drop-down the code was either taken at once or not at all, and the
        // box's text tells which.
        if (!Drop || !Drop->isVisible())
            return Box->text() == Code;
        // Presses Down until the current row's first column is the code. The number of rows bounds
        // the loop, so a code that is not listed ends it, and the check below then returns false.
        QTreeWidget *List = Drop->lvwCodes;
        List->setFocus();
        for (int I = 0; I < List->topLevelItemCount() && List->currentItem() &&
                        List->currentItem()->text(0) != Code;
             ++I)
            QTest::keyClick(List, Qt::Key_Down);
        if (!List->currentItem() || List->currentItem()->text(0) != Code)
            return false;
        QTest::keyClick(List, Qt::Key_Return);
        // Frees the drop-down after the choice, so a later look for the last drop-down does not
        // find this one.
        FreeReleased();
        return true;
    }
    // The first balloon's main text, or an empty string if there is none. It does not clear the
    // balloons, so an old one would be read again.
    static QString Balloon(TfrmVisitEditor &Editor) {
        return Editor.bhmZOLT->Count() > 0 ? Editor.bhmZOLT->Balloons(0)->PrimaryMessage()
                                           : QString();
    }
    static void ClickSave(TfrmVisitEditor &Editor) {
        QTest::mouseClick(Editor.bbnSave, Qt::LeftButton);
    }

    // The editor's window at its own size, beside the test program.
    static void Picture(TfrmVisitEditor &Editor, const char *Name) {
        // An editor in the main window sits in an MDI frame, and that frame is what is resized and
        // pictured, with its title bar. An editor without a frame is pictured itself. Messages are
        // processed before the grab so that the new size is laid out.
        QWidget *Frame = Editor.SubWindow() ? static_cast<QWidget *>(Editor.SubWindow()) : &Editor;
        Frame->resize(800, 680);
        Application().ProcessMessages();
        Frame->grab().save(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(Name) +
                           QStringLiteral(".png"));
    }

    // Read when the fixture object is built, before a test body can replace the checks, so it
    // holds the program's own object.
    ITransactionLockChecks *FSavedChecks = VisitLockChecks();
};

// Follows the demo encounter from its rows to the saved visit: the editor's contents first, then
// one changed diagnosis, then the stored rows, the owed amounts and the messages sent to other
// windows.
TEST_F(VisitEditor, BillingTheDemoEncounterSavesTheVisitAsTheAccountingComputesIt) {
    for (const char *Row : DemoEncounterRows)
        Exec(QString::fromUtf8(Row));
    LogInAsAdmin();
    TVisitMessageNoter Noter(nullptr);
    // The task names the encounter to bill. It is handed to the editor by address and has to
    // outlive it until the save, whose last message is about this task.
    TTaskNotifier Task;
    Task.TaskID = QStringLiteral("TB000000000000000000000000000001");
    Task.DetailID = DemoEncounter;
    TfrmVisitEditor *Editor = nullptr;
    const QStringList Warned = AnsweredBoxes(
        [&] { Editor = Shown(AddVisitFromEncounterMDI(DemoEncounter, &Task, nullptr)); });
    ASSERT_TRUE(Editor) << Caught.Messages.join(u'\n').toStdString();
    // One box is expected, the warning that the fourteen assessments do not fit the twelve slots.
    ASSERT_EQ(Warned.size(), 1);
    EXPECT_TRUE(Warned[0].contains(u"14 assessments")) << Warned[0].toStdString();

    // Twelve of the fourteen assessments, in their order.
    const TVisitDiagnosisKeys Keys = Editor->DiagnosisKeys();
    // The first twelve assessments, 301 to 312, fill the slots in their order, and 313 and 314 are
    // left over.
    EXPECT_EQ(Keys[0], 301);
    EXPECT_EQ(Keys[11], 312);
    EXPECT_EQ(Editor->edtDiagnosisCode[1]->text(), QStringLiteral("R53.83"));
    EXPECT_EQ(Editor->lblPatient->text(), QStringLiteral("1 - Alvarez, Marco Antonio"));
    // The two in-house orders, at the fee schedule's prices; the office visit points at the
    // two problems linked to it, the flu shot's problem has no slot.
    QTableWidget *Grid = Editor->grdTreatments;
    // Three orders were inserted, and the third is marked as not in-house, so it gives no line.
    ASSERT_EQ(Grid->rowCount(), 2);
    EXPECT_EQ(Grid->item(0, 2)->text(), QStringLiteral("99213"));
    EXPECT_EQ(Grid->item(0, 4)->text(), QStringLiteral("A B"));
    EXPECT_EQ(Grid->item(0, 7)->text(), QStringLiteral("$75.00"));
    EXPECT_EQ(Grid->item(1, 2)->text(), QStringLiteral("G0008"));
    // The flu shot is linked to the fourteenth assessment alone, which got no slot, so the line
    // points at nothing. That is what makes the save ask its question further down.
    EXPECT_EQ(Grid->item(1, 4)->text(), QString());
    EXPECT_EQ(Editor->lblTotal->text(), QStringLiteral("$100.00"));
    EXPECT_EQ(Grid->item(0, 0)->text(), QStringLiteral("09/10/2024"));

    // The last slot takes another code, typed.
    QTest::mouseClick(Editor->bbnDiagnosisClear[11], Qt::LeftButton);
    EXPECT_EQ(Editor->DiagnosisKeys()[11], 0);
    // Typing Z13.1 puts diagnosis 314, the flu shot's own, in the last slot. The line is not
    // linked to it by that: the save still asks about a treatment without diagnoses.
    ASSERT_TRUE(EnterCode(*Editor, 12, QStringLiteral("Z13.1")));
    EXPECT_EQ(Editor->DiagnosisKeys()[11], 314);
    EXPECT_EQ(Editor->edtDiagnosisCodeName[11]->text(),
              QStringLiteral("Encounter for screening for diabetes mellitus"));

    // Yes lets the save go on. The whole list is compared, so a second question would fail the
    // test too.
    const QStringList Asked = AnsweredBoxes([&] { ClickSave(*Editor); }, {TAnswer::Yes});
    EXPECT_EQ(Asked, QStringList{QStringLiteral("One or more treatments do not have any "
                                                "diagnosis codes selected.  Are you sure you want "
                                                "to save this visit?")});
    // Modified turns false once the save has gone through, so it stands for success throughout
    // these tests. The caught messages are printed to show the reason if it did not.
    ASSERT_FALSE(Editor->Modified()) << Caught.Messages.join(u'\n').toStdString();
    const std::int32_t TransactionID = Editor->TransactionID();
    const std::int32_t VisitID = Editor->VisitID();
    // The stored transaction: the amount 1000000 is 100.00 in ten-thousandths, the detail is the
    // visit's number, and the post status is "P".
    EXPECT_EQ(One(QStringLiteral("SELECT TransactionType || '|' || TransactionAmount || '|' || "
                                 "DetailID || '|' || PostStatus || '|' || DoctorID || '|' || "
                                 "LocationID FROM Trans WHERE TransactionID = %1")
                      .arg(TransactionID)),
              QStringLiteral("V|1000000|%1|P|1|1").arg(VisitID));
    EXPECT_EQ(One(QStringLiteral("SELECT DiagnosisCodeID1 || '|' || DiagnosisCodeID12 || '|' || "
                                 "PatientID FROM Visits WHERE VisitID = %1")
                      .arg(VisitID)),
              QStringLiteral("301|314|1"));
    // Joins each treatment to its ledger line through the line's DetailID, so it also shows that
    // both were stored and belong together. The amounts are 75.00 and 25.00, and the modifier 25
    // came from the encounter's order.
    EXPECT_EQ(Rows(QStringLiteral("SELECT t.ProcedureCodeID, t.Price, t.ProcedureCodeModifier1, "
                                  "s.SubTransactionAmount FROM Treatmnt t JOIN SubTrans s ON "
                                  "s.DetailID = t.TreatmentID AND s.TransactionID = %1 WHERE "
                                  "t.VisitID = %2 ORDER BY t.TreatmentID")
                       .arg(TransactionID)
                       .arg(VisitID)),
              (QStringList{"8|750000|25|750000", "36|250000||250000"}));
    // The owed amounts and balances are those a recalculation of its own computes.
    const QStringList Saved = Figures(1);
    // Makes sure the new transaction is among the figures. Without this, the comparison below
    // could hold even if the save had written no owed amounts for it.
    EXPECT_TRUE(Saved.join(u'\n').contains(QStringLiteral("T|%1|").arg(TransactionID)));
    EXPECT_EQ(Recalculated(TransactionID, 1), Saved);
    // The account's windows hear of the save, then the task that asked for the bill.
    ASSERT_EQ(Noter.Noted.size(), 3);
    // Both messages carry patient 1. The task's message, number 138, must come after them.
    EXPECT_EQ(Noter.Noted.mid(0, 2), (QStringList{"43:1", "47:1"}));
    EXPECT_TRUE(Noter.Noted[2].startsWith(u"138:")) << Noter.Noted.join(u' ').toStdString();
}

// Each case takes a visit that would save, breaks one thing and presses Save. The expected outcome
// is one text, shown as a question or as a balloon at the control concerned, and an unchanged
// ledger.
TEST_F(VisitEditor, EachCheckShowsItsTextAtItsControlAndStoresNothing) {
    LogInAsAdmin();
    const QStringList Before = Ledger(1);
    const TDateTime Today = Date();
    // Break spoils the visit, Text is what must be said, and At names the control that must have
    // the focus. Asks marks the texts that come as a question; for those the focus is not checked.
    struct TCase {
        const char *Name;
        std::function<void(TfrmVisitEditor &)> Break;
        QString Text;
        std::function<QWidget *(TfrmVisitEditor &)> At;
        bool Asks = false;
    };
    // Writes one field of the transaction's row, and the helper below does so for the visit's row.
    // They are two data sets, and each must be in edit mode before it is written.
    const auto Main = [](TfrmVisitEditor &E, const char *Field, const Variant &Value) {
        ZOLTDBLib::EditMode(E.cdsMain);
        E.cdsMain->FieldByName(QLatin1String(Field))->SetValue(Value);
    };
    const auto Visit = [](TfrmVisitEditor &E, const char *Field, const Variant &Value) {
        ZOLTDBLib::EditMode(E.cdsVisits);
        E.cdsVisits->FieldByName(QLatin1String(Field))->SetValue(Value);
    };
    const std::vector<TCase> Cases{
        {"start after end",
         [&](TfrmVisitEditor &E) {
             // The end date follows the start date until it is set by hand.
             Visit(E, "VisitStartDate", Variant(TDateTime(Today + 1)));
             EXPECT_EQ(E.cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime(),
                       TDateTime(Today + 1));
             // Moving the start date to tomorrow took the end date along, as just checked, so the
             // end date has to be set back to today afterwards. In the other order the two dates
             // would agree and nothing would be refused.
             Main(E, "TransactionDate", Variant(Today));
         },
         "The start date cannot be greater that the end date.  Enter a start date that is less "
         "than the end date.",
         [](TfrmVisitEditor &E) -> QWidget * { return E.dtpStartDate; }},
        {"in the future",
         [&](TfrmVisitEditor &E) {
             // Both dates are moved by three days, so the check for a start after the end passes
             // and the one for a future date is reached.
             Visit(E, "VisitStartDate", Variant(TDateTime(Today + 3)));
             Main(E, "TransactionDate", Variant(TDateTime(Today + 3)));
         },
         "The date you set for this visit is in the future.  Are you sure this is what you want?",
         [](TfrmVisitEditor &E) -> QWidget * { return E.dtpEndDate; }, true},
        {"no provider", [&](TfrmVisitEditor &E) { Main(E, "DoctorID", Variant(0)); },
         "There has not been a provider selected for this visit.  Every visit MUST have a "
         "rendering provider specified.",
         [](TfrmVisitEditor &E) -> QWidget * { return E.fraProvider; }},
        {"a code twice",
         [](TfrmVisitEditor &E) {
             // Another diagnosis goes into slot 2 first, which fills and enables its box, and then
             // just the box's text is made equal to the first. The keys still differ, so it is the
             // text that is refused.
             E.SetDiagnosis(2, 303);
             E.edtDiagnosisCode[1]->setText(E.edtDiagnosisCode[0]->text());
         },
         "The same diagnosis code cannot be used twice in the same visit.  Please choose a "
         "different diagnosis code or remove this code.",
         [](TfrmVisitEditor &E) -> QWidget * { return E.edtDiagnosisCode[1]; }},
        {"no location", [&](TfrmVisitEditor &E) { Main(E, "LocationID", Variant()); },
         "A location must be specified.",
         [](TfrmVisitEditor &E) -> QWidget * { return E.fraLocation; }},
        {"an accident in the future",
         [&](TfrmVisitEditor &E) {
             Visit(E, "ConditionRelatedTo", Variant(QStringLiteral("E")));
             Visit(E, "ConditionRelatedToDate", Variant(TDateTime(Today + 2)));
         },
         "The accident date for the 'condition related to' is in the future.  Are you sure this "
         "is what you want?",
         [](TfrmVisitEditor &E) -> QWidget * { return E.dtpAccidentDate; }, true},
        {"an auto accident without its state",
         [&](TfrmVisitEditor &E) {
             // The accident is dated today, so the check for a future accident date does not speak
             // first and the missing state is what is left to report.
             Visit(E, "ConditionRelatedTo", Variant(QStringLiteral("A")));
             Visit(E, "ConditionRelatedToDate", Variant(Today));
         },
         "You have selected that the the condition of this visit is due to an auto accident but "
         "you did not select the state where the accident occured.  Please select a state, or "
         "change the condition to something other than an auto accident.",
         [](TfrmVisitEditor &E) -> QWidget * { return E.edtAccidentState; }},
        {"no line",
         [](TfrmVisitEditor &E) {
             E.DeleteLine(E.cdsTreatments->FieldByName(QStringLiteral("TreatmentID"))->AsInteger());
         },
         "There are no treatments for this visit.  Every visit must have at least one treatment "
         "added to it.",
         [](TfrmVisitEditor &E) -> QWidget * { return E.bbnAddTreatment; }},
        {"a line pointing at no diagnosis",
         [](TfrmVisitEditor &E) {
             // An empty set of pointers takes the line's A away, while the line and the diagnosis
             // in slot 1 stay.
             E.SetLinePointers(
                 E.cdsTreatments->FieldByName(QStringLiteral("TreatmentID"))->AsInteger(),
                 TVisitLinePointers{});
         },
         "One or more treatments do not have any diagnosis codes selected.  Are you sure you "
         "want to save this visit?",
         [](TfrmVisitEditor &E) -> QWidget * { return E.grdTreatments; }, true},
    };
    for (const TCase &C : Cases) {
        TfrmVisitEditor *Editor = ValidVisit();
        ASSERT_TRUE(Editor) << C.Name;
        C.Break(*Editor);
        // Answers No, so a case that asks must end without saving, just as a refused one does.
        const QStringList Boxes = AnsweredBoxes([&] { ClickSave(*Editor); }, {TAnswer::No});
        if (C.Asks) {
            EXPECT_EQ(Boxes, QStringList{C.Text}) << C.Name;
        } else {
            EXPECT_TRUE(Boxes.isEmpty()) << C.Name;
            EXPECT_EQ(Balloon(*Editor), C.Text) << C.Name;
            QWidget *At = C.At(*Editor);
            // Some of these controls are frames holding several boxes, so the focus may be on the
            // control itself or on something inside it.
            EXPECT_TRUE(Editor->focusWidget() == At || At->isAncestorOf(Editor->focusWidget()))
                << C.Name;
        }
        EXPECT_TRUE(Editor->Modified()) << C.Name;
        EXPECT_EQ(Ledger(1), Before) << C.Name;
        // Each case opens a visit of its own, so this one is thrown away and freed before the next
        // is begun.
        Editor->Cancel(true);
        FreeReleased();
    }
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// Two failures at different steps of one save. After each, the ledger and the owed figures must
// match the snapshots taken here, and the editor must still hold its changes.
TEST_F(VisitEditor, AFailureInTheNotesOrTheBalanceStepStoresNothingAndKeepsTheChanges) {
    LogInAsAdmin();
    const QStringList Before = Ledger(1);
    const QStringList Owed = Figures(1);
    // A note row the database refuses: it names no line.
    TfrmVisitEditor *Editor = ValidVisit();
    ASSERT_TRUE(Editor);
    // The note is put straight into the editor's copy with an empty TreatmentID. The copy accepts
    // it, and the database refuses it when the visit is saved.
    Editor->cdsNotes->Append();
    Editor->cdsNotes->FieldByName(QStringLiteral("TreatmentNoteID"))->SetAsInteger(930001);
    Editor->cdsNotes->FieldByName(QStringLiteral("TreatmentID"))->Clear();
    Editor->cdsNotes->FieldByName(QStringLiteral("VisitID"))->SetAsInteger(Editor->VisitID());
    Editor->cdsNotes->Post();
    AnsweredBoxes([&] { ClickSave(*Editor); });
    EXPECT_TRUE(Editor->Modified());
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_EQ(Ledger(1), Before);
    EXPECT_EQ(Figures(1), Owed);
    EXPECT_EQ(Editor->grdTreatments->rowCount(), 1) << "the line is still there";
    Editor->Cancel(true);
    FreeReleased();
    // The first failure's messages are dropped, so the text looked for below can come only from
    // the second.
    Caught.Messages.clear();

    // The balance row refused on the server: the visit's rows go with it.
    Exec(QStringLiteral("CREATE TRIGGER VisitTestRefusesBalance BEFORE UPDATE ON BALANCE BEGIN "
                        "SELECT RAISE(ABORT, 'balance refused'); END"));
    // Two triggers, one for updates and one for inserts, because the save may change a balance row
    // that exists or add a new one.
    Exec(QStringLiteral("CREATE TRIGGER VisitTestRefusesNewBalance BEFORE INSERT ON BALANCE "
                        "BEGIN SELECT RAISE(ABORT, 'balance refused'); END"));
    Editor = ValidVisit();
    ASSERT_TRUE(Editor);
    AnsweredBoxes([&] { ClickSave(*Editor); });
    // The triggers go before anything is checked, so a failing check cannot leave them behind for
    // other tests in the same database.
    Exec(QStringLiteral("DROP TRIGGER VisitTestRefusesBalance"));
    Exec(QStringLiteral("DROP TRIGGER VisitTestRefusesNewBalance"));
    EXPECT_TRUE(Caught.Messages.join(u'\n').contains(u"balance refused"))
        << Caught.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(Ledger(1), Before);
    EXPECT_EQ(Figures(1), Owed);
    // Saved once the server takes it.
    Caught.Messages.clear();
    // The same editor is saved again without entering anything anew, which shows that the failed
    // save kept its data in a state that can still be stored.
    ClickSave(*Editor);
    EXPECT_FALSE(Editor->Modified()) << Caught.Messages.join(u'\n').toStdString();
    // Counts the ledger rows of type "V". Exactly one more than before means that the refused save
    // left no visit of its own.
    EXPECT_EQ(Ledger(1).filter(QStringLiteral("|V|")).size(),
              Before.filter(QStringLiteral("|V|")).size() + 1);
}

// A visit is saved unlocked first, and then the program's lock checks are replaced by an object
// that reports it as locked. It is opened twice, without the right to edit locked transactions and
// with it.
TEST_F(VisitEditor, ALockedVisitOpensReadOnlyWithoutTheRightAndSavesWithIt) {
    LogInAsAdmin();
    TfrmVisitEditor *Editor = ValidVisit();
    ASSERT_TRUE(Editor);
    ClickSave(*Editor);
    ASSERT_FALSE(Editor->Modified()) << Caught.Messages.join(u'\n').toStdString();
    const std::int32_t TransactionID = Editor->TransactionID();
    Editor->Cancel(true);
    FreeReleased();

    // The server holds the visit locked; the login has every right but, at first,
    // "EDITLOCKEDTRANS".
    class TLockedVisit final : public ITransactionLockChecks {
    public:
        explicit TLockedVisit(std::int32_t ID)
            : FID(ID) {}
        bool MayEdit = false;
        // Grants each key except the one for editing locked transactions, which follows MayEdit. A
        // read-only editor can then be due to that right alone.
        bool GetPermission(const QString &Key, TZOLTPermissionFlag, bool) override {
            return Key != QLatin1String(EditLockedTransactionsPermission) || MayEdit;
        }
        // Locks the one transaction given to the constructor and no other.
        bool TransactionIsLocked(int ID) override { return ID == FID; }

    private:
        std::int32_t FID;
    } Checks(TransactionID);
    // The pointer is to an object local to this test. TearDown puts the program's own checks back.
    VisitLockChecks() = &Checks;
    EditVisitMDI(TransactionID, nullptr);
    Editor = Shown(Last<TfrmVisitEditor>());
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(Editor->ReadOnly());
    EXPECT_TRUE(Editor->edtDiagnosisCode[0]->isReadOnly());
    EXPECT_FALSE(Editor->bbnDiagnosisClear[0]->isEnabled());
    Editor->Cancel(true);
    FreeReleased();

    // The checks are held by address, so flipping the flag is enough. The editor opened next asks
    // the same object again.
    Checks.MayEdit = true;
    EditVisitMDI(TransactionID, nullptr);
    Editor = Shown(Last<TfrmVisitEditor>());
    ASSERT_TRUE(Editor);
    EXPECT_FALSE(Editor->ReadOnly());
    ASSERT_TRUE(EnterCode(*Editor, 2, QStringLiteral("R50.9")));
    ClickSave(*Editor);
    EXPECT_FALSE(Editor->Modified()) << Caught.Messages.join(u'\n').toStdString();
    // R50.9 is the code of diagnosis 301, which must now stand in the visit's second slot.
    EXPECT_EQ(One(QStringLiteral("SELECT v.DiagnosisCodeID2 FROM Visits v JOIN Trans t ON "
                                 "t.DetailID = v.VisitID WHERE t.TransactionID = %1")
                      .arg(TransactionID)),
              QStringLiteral("301"));
}

// Deletes one visit twice: first against a trigger that refuses, where all must stay as it was,
// and then freely, where the payment gets its money back.
TEST_F(VisitEditor, DeletingAVisitUnappliesItsPaymentOrOnAFailureKeepsEveryRow) {
    LogInAsAdmin();
    TfrmVisitEditor *Editor = ValidVisit();
    ASSERT_TRUE(Editor);
    ClickSave(*Editor);
    ASSERT_FALSE(Editor->Modified()) << Caught.Messages.join(u'\n').toStdString();
    const std::int32_t Visit = Editor->TransactionID();
    Editor->Cancel(true);
    FreeReleased();
    // A check of $30.00, $20.00 of it applied to the visit.
    Exec(QStringLiteral(
        "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentAmount, PaidBy, "
        "PaidByID, UnappliedAmount) VALUES (9301, 45000, 'H', 300000, 'P', 1, 100000)"));
    Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                        "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                        "PostStatus) VALUES (9301, 'P', 1, 45000, %1, 9301, -200000, 'P')")
             .arg(Visit));
    // The payment was inserted directly, so the owed amounts do not know of it yet. They are
    // recalculated before the snapshots are taken, or the figures would not match the rows.
    Recalculated(Visit, 1);
    const QStringList Stored = Ledger(1);
    const QStringList Owed = Figures(1);

    // A failure on the server keeps every row and is shown.
    Exec(QStringLiteral("CREATE TRIGGER VisitTestKeepsVisits BEFORE DELETE ON Visits BEGIN "
                        "SELECT RAISE(ABORT, 'visit kept'); END"));
    TVisitMessageNoter Noter(nullptr);
    // Starts as true, so the false expected below has to come from the call itself.
    bool Deleted = true;
    const QStringList Shown = AnsweredBoxes(
        [&] { Deleted = TfrmVisitEditor::DeleteByTransactionID(Visit, false, nullptr); });
    // Dropped before the checks, so the second delete is free to succeed even if one of them
    // fails.
    Exec(QStringLiteral("DROP TRIGGER VisitTestKeepsVisits"));
    EXPECT_FALSE(Deleted);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(u"visit kept")) << Shown[0].toStdString();
    EXPECT_EQ(Ledger(1), Stored);
    EXPECT_EQ(Figures(1), Owed);
    EXPECT_EQ(One(QStringLiteral("SELECT UnappliedAmount FROM Payments WHERE PaymentID = 9301")),
              QStringLiteral("100000"));
    // No window may be told of a delete that did not happen.
    EXPECT_TRUE(Noter.Noted.isEmpty());

    EXPECT_TRUE(TfrmVisitEditor::DeleteByTransactionID(Visit, false, nullptr));
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE TransactionID = %1").arg(Visit)), 0);
    // The payment's own row stays in the ledger, with its link to the visit set to 0.
    EXPECT_EQ(
        One(QStringLiteral("SELECT LinkedTransactionID FROM Trans WHERE TransactionID = 9301")),
        QStringLiteral("0"));
    // The 20.00 that was applied goes back to the payment: 100000 + 200000 = 300000, its full
    // 30.00.
    EXPECT_EQ(One(QStringLiteral("SELECT UnappliedAmount FROM Payments WHERE PaymentID = 9301")),
              QStringLiteral("300000"));
    EXPECT_EQ(Recalculated(0, 1), Figures(1)) << "the balance is the recalculation's";
    // One message, number 48, for patient 1. The noter has been listening since before the failed
    // attempt, so this list covers both.
    EXPECT_EQ(Noter.Noted, QStringList{"48:1"});
    Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID = 9301"));
    Exec(QStringLiteral("DELETE FROM Payments WHERE PaymentID = 9301"));
    // With the payment's rows deleted by hand, the patient's balance is computed again, so the
    // tests that follow do not start from one that still counts them.
    Recalculated(0, 1);
}

// Stores two older visits, one posted and one an estimate, and looks at what a third is offered to
// copy from. They are dated 40 and 41 days back so that their menu entries can be told apart.
TEST_F(VisitEditor, CopyFromListsThePostedVisitsAndTakesTheirDiagnosesButNotTheirDates) {
    LogInAsAdmin();
    const TDateTime Today = Date();
    // Sets the start date and then the end date, which lie in two data sets. Both get the same
    // day, so the check of one against the other passes.
    const auto Dated = [](TfrmVisitEditor &E, TDateTime Day) {
        ZOLTDBLib::EditMode(E.cdsVisits);
        E.cdsVisits->FieldByName(QStringLiteral("VisitStartDate"))->SetAsDateTime(Day);
        ZOLTDBLib::EditMode(E.cdsMain);
        E.cdsMain->FieldByName(QStringLiteral("TransactionDate"))->SetAsDateTime(Day);
    };
    // A posted visit with two diagnoses and a prior authorization, and an estimate.
    TfrmVisitEditor *Posted = ValidVisit();
    ASSERT_TRUE(Posted);
    Posted->SetDiagnosis(2, 305);
    ZOLTDBLib::EditMode(Posted->cdsVisits);
    Posted->cdsVisits->FieldByName(QStringLiteral("PriorAuthorizationNumber"))
        ->SetAsString(QStringLiteral("PA-77 ü"));
    Dated(*Posted, TDateTime(Today - 40));
    ClickSave(*Posted);
    ASSERT_FALSE(Posted->Modified()) << Caught.Messages.join(u'\n').toStdString();
    const std::int32_t PostedVisit = Posted->VisitID();
    Posted->Cancel(true);
    TfrmVisitEditor *Estimate = nullptr;
    AnsweredBoxes([&] { Estimate = Shown(AddVisitMDI(1, true, nullptr, TDateTime(Today - 41))); },
                  {TAnswer::Yes});
    ASSERT_TRUE(Estimate);
    ZOLTDBLib::EditMode(Estimate->cdsMain);
    Estimate->cdsMain->FieldByName(QStringLiteral("LocationID"))->SetAsInteger(1);
    // No pointers are given to the estimate's line. The save below runs with no answer prepared
    // and must still go through.
    Estimate->AppendLine(8, 1, Currency(75), Pointers(QString()), true);
    ClickSave(*Estimate);
    ASSERT_FALSE(Estimate->Modified()) << Caught.Messages.join(u'\n').toStdString();
    // An estimate is stored with the post status "N", where the demo encounter's visit had "P".
    // This is what sets it apart from the visits offered for copying.
    EXPECT_EQ(One(QStringLiteral("SELECT PostStatus FROM Trans WHERE TransactionID = %1")
                      .arg(Estimate->TransactionID())),
              QStringLiteral("N"));
    Estimate->Cancel(true);
    FreeReleased();

    TfrmVisitEditor *Editor = ValidVisit();
    ASSERT_TRUE(Editor);
    QStringList Entries;
    QAction *FromPosted = nullptr;
    // The entry is found by the visit number kept in its data, because its text is just a date,
    // which another visit could share.
    for (QAction *Entry : Editor->mnuCopyFrom->actions()) {
        Entries << Entry->text();
        if (Entry->data().toInt() == PostedVisit)
            FromPosted = Entry;
    }
    EXPECT_TRUE(Editor->bbnCopyFrom->isEnabled());
    EXPECT_TRUE(Entries.contains(DateTimeToQDate(TDateTime(Today - 40)).toString("MM/dd/yyyy")));
    EXPECT_FALSE(Entries.contains(DateTimeToQDate(TDateTime(Today - 41)).toString("MM/dd/yyyy")))
        << "an estimate is not offered";
    ASSERT_TRUE(FromPosted);
    FromPosted->trigger();
    EXPECT_EQ(Editor->DiagnosisKeys()[0], 302);
    // The new visit had one diagnosis, so the one in slot 2 can come only from the posted visit.
    // The 302 in slot 1 is the same in both.
    EXPECT_EQ(Editor->DiagnosisKeys()[1], 305);
    EXPECT_EQ(Editor->edtDiagnosisCode[1]->text(), QStringLiteral("R19.7"));
    EXPECT_EQ(
        Editor->cdsVisits->FieldByName(QStringLiteral("PriorAuthorizationNumber"))->AsString(),
        QStringLiteral("PA-77 ü"));
    EXPECT_EQ(DateOf(Editor->cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime()),
              DateOf(Today))
        << "the dates stay without the setting";
    EXPECT_EQ(Editor->grdTreatments->rowCount(), 1) << "no line is copied";
}

// A private diagnosis marks the visit private; a grid rebuilt without a private procedure takes
// the mark off again. A diagnosis changed elsewhere (message 5) shows in its slot at once.
TEST_F(VisitEditor, ThePrivacyFlagFollowsTheDiagnosesAndProceduresAndARenamedCodeShows) {
    Exec(QStringLiteral(
        "UPDATE DiagCode SET DiagnosisCodePrivate = 'T' WHERE DiagnosisCodeID = 303"));
    LogInAsAdmin();
    TfrmVisitEditor *Editor = ValidVisit();
    ASSERT_TRUE(Editor);
    const auto Private = [Editor] {
        return Editor->cdsVisits->FieldByName(QStringLiteral("VisitPrivate"))->AsString();
    };
    EXPECT_EQ(Private(), QStringLiteral("F"));
    Editor->SetDiagnosis(2, 303);
    EXPECT_EQ(Private(), QStringLiteral("T"));
    EXPECT_TRUE(Editor->chkVisitPrivate->isChecked());
    Editor->RebuildGrid();
    // Diagnosis 303 is still in slot 2 and still private at this point, and the flag goes off all
    // the same.
    EXPECT_EQ(Private(), QStringLiteral("F")) << "no line's procedure is private";

    Exec(QStringLiteral("UPDATE DiagCode SET DiagnosisCode = 'R42.X' WHERE DiagnosisCodeID = 303"));
    // The code was changed in the database directly, which the editor cannot notice. Message 5
    // with the diagnosis's number makes it read the code again.
    AppMessage(nullptr, QString(), 5, 303, 0);
    EXPECT_EQ(Editor->edtDiagnosisCode[1]->text(), QStringLiteral("R42.X"));
    // Gives the diagnosis its code and its flag back, since the table is shared with the other
    // tests.
    Exec(QStringLiteral("UPDATE DiagCode SET DiagnosisCode = 'R42', DiagnosisCodePrivate = 'F' "
                        "WHERE DiagnosisCodeID = 303"));
}

} // namespace

// The claim page: the primary care physician's three choices write the visit row, the selector
// shows for the third; the dental boxes replace the medical ones in dental mode, their check
// boxes writing the visit row as the page says.
TEST_F(VisitEditor, TheClaimPageWritesThePrimaryCareChoiceAndShowsTheDentalBoxesInDentalMode) {
    // On its box, where a person clicks it (its text ends well before its right edge).
    const auto Tick = [](QAbstractButton *Box) {
        // Clicks six pixels from the left edge at half height, where the box itself is drawn. The
        // middle of a wide control could lie beyond its text, where a click may not count.
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2));
    };
    LogInAsAdmin();
    TfrmVisitEditor *Editor = ValidVisit();
    ASSERT_TRUE(Editor) << Caught.Messages.join(u'\n').toStdString();
    // A page that is not the current one is hidden, and isVisible is false for everything on it,
    // so the page is changed before visibility is checked.
    Editor->pgcMain->setCurrentWidget(Editor->tabOtherClaim);
    Application().ProcessMessages();
    const auto Visit = [&](const char *Name) {
        return Editor->cdsVisits->FieldByName(QLatin1String(Name))->AsInteger();
    };
    EXPECT_TRUE(Editor->grpPrimaryCare->isVisible());
    EXPECT_FALSE(Editor->grpOrtho->isVisible());
    EXPECT_TRUE(Editor->rbPrimaryCareNone->isChecked());
    EXPECT_FALSE(Editor->fraPrimaryCare->isVisibleTo(Editor));
    Tick(Editor->rbPrimaryCareRendering);
    // The choice is held in the number: -1 stands for the rendering provider, and 0 for none or
    // for a doctor not chosen yet.
    EXPECT_EQ(Visit("PrimaryCareProviderID"), -1);
    Tick(Editor->rbPrimaryCareDoctor);
    EXPECT_TRUE(Editor->fraPrimaryCare->isVisibleTo(Editor));
    // The stored 0 is also the value of the first choice, so the number alone cannot tell the two
    // apart. The button must stay where the user put it.
    EXPECT_TRUE(Editor->rbPrimaryCareDoctor->isChecked()) << "stays while no doctor is chosen";
    EXPECT_EQ(Visit("PrimaryCareProviderID"), 0);
    Picture(*Editor, "VisitEditorClaimPage");
    Tick(Editor->rbPrimaryCareNone);
    EXPECT_FALSE(Editor->fraPrimaryCare->isVisibleTo(Editor));
    EXPECT_EQ(Visit("PrimaryCareProviderID"), 0);
    Editor->Cancel(true);
    FreeReleased();

    TKelvaAppGlobals *Globals = KelvaAppGlobals();
    ASSERT_TRUE(Globals);
    const bool WasDental = Globals->Dental;
    Globals->Dental = true;
    TfrmVisitEditor *Dental = ValidVisit();
    // Put back straight after the editor has opened and before the assertion, so a failure cannot
    // leave the other tests in dental mode. The editor keeps the mode it was opened in, as the
    // checks below show.
    Globals->Dental = WasDental;
    ASSERT_TRUE(Dental);
    Dental->pgcMain->setCurrentWidget(Dental->tabOtherClaim);
    Application().ProcessMessages();
    EXPECT_FALSE(Dental->grpPrimaryCare->isVisible());
    EXPECT_FALSE(Dental->grpOutsideLab->isVisible());
    for (QWidget *Box : std::initializer_list<QWidget *>{
             Dental->grpProsthesis, Dental->grpOrtho, Dental->grpRadiographs, Dental->grpRemarks})
        EXPECT_TRUE(Box->isVisible()) << Box->objectName().toStdString();
    const auto Field = [&](const char *Name) {
        return Dental->cdsVisits->FieldByName(QLatin1String(Name));
    };
    EXPECT_EQ(Field("VisitType")->AsString(), QStringLiteral("D"));
    Tick(Dental->chkOrtho);
    EXPECT_EQ(Field("Ortho")->AsString(), QStringLiteral("T"));
    EXPECT_TRUE(Dental->dtpOrthoDatePlaced->isEnabled());
    // A number is entered while the box is ticked, so that unticking it has something to reset.
    // The field must read 0 afterwards and not the 9.
    Field("OrthoMonthsRemain")->SetAsInteger(9);
    Tick(Dental->chkOrtho);
    EXPECT_EQ(Field("Ortho")->AsString(), QStringLiteral("F"));
    EXPECT_EQ(Field("OrthoMonthsRemain")->AsInteger(), 0);
    Tick(Dental->chkRadiographs);
    // The radiographs are kept as a number, so the ticked box gives 1, where the orthodontics and
    // prosthesis boxes give "T".
    EXPECT_EQ(Field("RADIOGRAPHS")->AsInteger(), 1);
    Tick(Dental->chkProsthesisInitial);
    EXPECT_EQ(Field("ProsthesisInitial")->AsString(), QStringLiteral("T"));
    Dental->memRemarks->setFocus();
    TypeKeys(Dental->memRemarks, QStringLiteral("Crown réplaced"));
    EXPECT_EQ(Field("OtherRemarks")->AsString(), QStringLiteral("Crown réplaced"));
    Picture(*Dental, "VisitEditorDentalClaimPage");
}

// The lines' pop-up menu holds the five commands; the two the practice has no use for do
// nothing and are off.
TEST_F(VisitEditor, TheLinesMenuHoldsTheLineCommands) {
    LogInAsAdmin();
    TfrmVisitEditor *Editor = ValidVisit();
    ASSERT_TRUE(Editor);
    QStringList Titles;
    // Separators are left out, so the list below holds the commands alone, with the ampersands
    // that mark their keys.
    for (QAction *A : Editor->pmnTreatments->actions())
        if (!A->isSeparator())
            Titles << A->text();
    EXPECT_EQ(Titles, (QStringList{"&Add", "Edi&t", "&Delete", "Select Procedure &Batch",
                                   "Edit &Procedure"}));
    EXPECT_FALSE(Editor->actPickProcedureBatch->isEnabled());
    EXPECT_FALSE(Editor->itmEditProcedure->isEnabled());
    EXPECT_TRUE(Editor->actEditTreatment->isEnabled());
}

// -- the line editor

TEST(TreatmentRules, TeethSurfacesModifiersAndTheNDCBoxes) {
    // Blank is allowed and outer spaces are ignored. Otherwise a tooth is a whole number from 1 to
    // 32 or one letter from A to T, so 0, 33, "U" and the mixed "1a" are refused.
    for (const auto &[Tooth, Valid] :
         std::initializer_list<std::pair<const char *, bool>>{{"", true},
                                                              {" 12 ", true},
                                                              {"32", true},
                                                              {"33", false},
                                                              {"0", false},
                                                              {"A", true},
                                                              {"K", true},
                                                              {"T", true},
                                                              {"U", false},
                                                              {"1a", false}})
        EXPECT_EQ(TreatmentToothValid(QLatin1String(Tooth)), Valid) << Tooth;
    // A typed surface letter comes back as a capital. A null character means that the key is not a
    // surface at all.
    EXPECT_EQ(TreatmentSurfaceKey(u'b'), QChar(u'B'));
    EXPECT_EQ(TreatmentSurfaceKey(u'L'), QChar(u'L'));
    EXPECT_TRUE(TreatmentSurfaceKey(u'X').isNull());

    const std::array<QString, 4> Modifiers{QStringLiteral("25"), QString(), QString(), QString()};
    // A modifier box opens once the one before it is filled: with 25 in the first, the second is
    // open and the third is not.
    EXPECT_TRUE(TreatmentModifierEnabled(Modifiers, 2));
    EXPECT_FALSE(TreatmentModifierEnabled(Modifiers, 3));
    // The result is the position, counted from 1, of a modifier that is not two characters long,
    // or 0 if there is none. Empty ones pass.
    EXPECT_EQ(TreatmentBadModifier({QStringLiteral("25"), QStringLiteral("2")}), 2);
    EXPECT_EQ(TreatmentBadModifier(Modifiers), 0);

    using P = TTreatmentNDCProblem;
    // Four empty boxes are fine, and so are four good ones. With a number given, a missing box is
    // named, and ten digits in place of eleven count against the number. The last row has a price
    // alone, "1,5", and is told that it is no number, not that the others are missing.
    for (const auto &[NDC, Problem] : std::initializer_list<std::pair<TTreatmentNDC, P>>{
             {{}, P::None},
             {{"00641036721", "ML", "3", "4.10"}, P::None},
             {{"0064103672", "ML", "3", "4.10"}, P::Number},
             {{"00641036721", "", "3", "4.10"}, P::Qualifier},
             {{"00641036721", "ML", "", "4.10"}, P::Quantity},
             {{"00641036721", "ML", "3", ""}, P::UnitPrice},
             {{"00641036721", "ML", "abc", "4.10"}, P::QuantityNotNumber},
             {{"", "", "", "1,5"}, P::UnitPriceNotNumber}})
        EXPECT_EQ(TreatmentNDCProblem(NDC), Problem)
            << NDC.Number.toStdString() << " " << NDC.Quantity.toStdString();
}

namespace {

// Triggers the visit's add or edit command and returns the line editor that it opened, or null if
// there is none. Released windows are freed first, so an earlier line editor is not taken for the
// new one.
TfrmTreatmentEditor *OpenedLine(TfrmVisitEditor &Visit, QAction *Command) {
    Command->trigger();
    TBillingSuite::FreeReleased();
    TfrmTreatmentEditor *Line = TBillingSuite::Last<TfrmTreatmentEditor>();
    if (Line)
        ShowActive(*Line);
    return Line;
}

// The line editor's current page, then its Information page, as pictures beside the program.
void PictureLinePages(TfrmTreatmentEditor &Line, const char *Current, const char *Information) {
    QWidget *Frame = Line.SubWindow() ? static_cast<QWidget *>(Line.SubWindow()) : &Line;
    Frame->resize(740, 680);
    for (const char *Name : {Current, Information}) {
        // Compares the two pointers and not their text, so it holds for the second round as long
        // as the caller passes two different strings. The first picture then shows the page the
        // caller left open.
        if (Name == Information)
            Line.pgcMain->setCurrentWidget(Line.tabInformation);
        Application().ProcessMessages();
        Frame->grab().save(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(Name) +
                           QStringLiteral(".png"));
    }
}

} // namespace

// A line entered by keys: the procedure typed (its fee and claim flag come with it), two
// modifiers, the diagnoses A and C, quantity 3 and an NDC preset; the grid shows it at once and
// nothing reaches the database before the visit is saved, then the rows are exact.
TEST_F(VisitEditor, ALineEnteredByKeysReachesTheDatabaseWithTheVisitAlone) {
    LogInAsAdmin();
    TfrmVisitEditor *Visit = ValidVisit();
    ASSERT_TRUE(Visit) << Caught.Messages.join(u'\n').toStdString();
    Visit->SetDiagnosis(2, 303);
    Visit->SetDiagnosis(3, 304);
    const std::int32_t VisitID = Visit->VisitID();
    TfrmTreatmentEditor *Line = OpenedLine(*Visit, Visit->actAddTreatment);
    ASSERT_TRUE(Line) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_EQ(Line->chkDiagnosis[2]->text().left(3), QStringLiteral("C: "));
    // The line's boxes follow the visit's slots: with three filled, the fourth cannot be ticked.
    EXPECT_FALSE(Line->chkDiagnosis[3]->isEnabled()) << "no diagnosis in slot D";

    Line->edtProcedureCode->setFocus();
    TypeKeys(Line->edtProcedureCode, QStringLiteral("J1100"));
    // Leaving the box with Tab makes the editor look the code up, and with it come the name and
    // the claim flag checked below.
    QTest::keyClick(Line->edtProcedureCode, Qt::Key_Tab);
    FreeReleased();
    EXPECT_EQ(Line->edtProcedureCodeName->text(),
              QStringLiteral("Injection, dexamethasone sodium phosphate, 1 mg"));
    EXPECT_TRUE(Line->chkClaim->isChecked());
    // The third modifier stays shut until the two before it are filled, which the loop does next
    // in their order.
    EXPECT_FALSE(Line->edtModifier[2]->isEnabled());
    for (int M = 0; M < 2; ++M) {
        Line->edtModifier[size_t(M)]->setFocus();
        TypeKeys(Line->edtModifier[size_t(M)],
                 M == 0 ? QStringLiteral("25") : QStringLiteral("59"));
    }
    EXPECT_TRUE(Line->edtModifier[2]->isEnabled());
    for (int Slot : {1, 3})
        QTest::mouseClick(Line->chkDiagnosis[size_t(Slot - 1)], Qt::LeftButton, {},
                          QPoint(6, Line->chkDiagnosis[size_t(Slot - 1)]->height() / 2));
    Line->edtQuantity->setFocus();
    Line->edtQuantity->selectAll();
    TypeKeys(Line->edtQuantity, QStringLiteral("3"));
    Line->edtPrice->setFocus();
    // Selecting everything first lets the typed 12.50 replace the price that came with the
    // procedure. Without it the digits would be added to that price.
    Line->edtPrice->selectAll();
    TypeKeys(Line->edtPrice, QStringLiteral("12.50"));
    Line->pgcMain->setCurrentWidget(Line->tabNDC);
    ASSERT_EQ(Line->cbxNDCPresets->count(), 3);
    EXPECT_EQ(Line->cbxNDCPresets->itemText(0), QStringLiteral("<Manually Enter>"));
    Line->cbxNDCPresets->setFocus();
    // One step down from "<Manually Enter>" reaches the first preset, which fills the number and
    // the unit price.
    QTest::keyClick(Line->cbxNDCPresets, Qt::Key_Down);
    EXPECT_EQ(Line->edtNDCNumber->text(), QStringLiteral("00641036721"));
    EXPECT_EQ(Line->edtNDCUnitPrice->text(), QStringLiteral("4.1"));
    PictureLinePages(*Line, "TreatmentEditorNDC", "TreatmentEditor");
    QTest::mouseClick(Line->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // The editor closes only after a successful save, so finding none shows that the line passed
    // its checks.
    ASSERT_FALSE(Last<TfrmTreatmentEditor>()) << Caught.Messages.join(u'\n').toStdString();

    QTableWidget *Grid = Visit->grdTreatments;
    ASSERT_EQ(Grid->rowCount(), 2);
    EXPECT_EQ(Grid->item(1, 2)->text(), QStringLiteral("J1100"));
    EXPECT_EQ(Grid->item(1, 4)->text(), QStringLiteral("A C"));
    // Three at 12.50 make 37.50, and with the first line's 75.00 the visit comes to 112.50.
    EXPECT_EQ(Grid->item(1, 7)->text(), QStringLiteral("$37.50"));
    EXPECT_EQ(Visit->lblTotal->text(), QStringLiteral("$112.50"));
    // The line is in the visit's copies and the grid, but the database has no treatment for this
    // visit yet.
    EXPECT_EQ(
        Count(QStringLiteral("SELECT count(*) FROM Treatmnt WHERE VisitID = %1").arg(VisitID)), 0);

    ClickSave(*Visit);
    // Two lines, each with its ledger line. The three numbers after the modifiers are the
    // pointers, 1, 0, 1 for A and C, and the amount 375000 is the 37.50 shown before.
    EXPECT_EQ(Rows(QStringLiteral("SELECT p.ProcedureCode, t.Quantity, t.Price, "
                                  "t.ProcedureCodeModifier1, t.ProcedureCodeModifier2, "
                                  "t.Diagnosis1, t.Diagnosis2, t.Diagnosis3, t.NDCNumber, "
                                  "t.NDCQuantityQual, s.SubTransactionAmount FROM Treatmnt t JOIN "
                                  "ProcCode p ON p.ProcedureCodeID = t.ProcedureCodeID JOIN "
                                  "SubTrans s ON s.DetailID = t.TreatmentID WHERE t.VisitID = %1 "
                                  "ORDER BY t.TreatmentID")
                       .arg(VisitID)),
              (QStringList{"99213|1|750000|||1|0|0|||750000",
                           "J1100|3|125000|25|59|1|0|1|00641036721|ML|375000"}));
}

// The line's checks in their order, each at its control, storing nothing in the visit's copies.
TEST_F(VisitEditor, ALinesChecksShowTheirTextsAndKeepTheLineOpen) {
    LogInAsAdmin();
    TfrmVisitEditor *Visit = ValidVisit();
    ASSERT_TRUE(Visit);
    TfrmTreatmentEditor *Line = OpenedLine(*Visit, Visit->actAddTreatment);
    ASSERT_TRUE(Line);
    TDataSet *Row = Line->dsrMain->DataSet();
    const auto Set = [&](const char *Field, const Variant &Value) {
        ZOLTDBLib::EditMode(Row);
        Row->FieldByName(QLatin1String(Field))->SetValue(Value);
    };
    // Presses Save and gives back what was said: the first box's text, else the first balloon's,
    // else "saved". A step that wrongly passes then shows up as "saved" in the failure.
    const auto Said = [&] {
        // Old balloons go first, or a save that raised none would be reported with the last step's
        // text.
        Line->bhmZOLT->Clear();
        const QStringList Boxes = AnsweredBoxes(
            [&] { QTest::mouseClick(Line->bbnSave, Qt::LeftButton); }, {TAnswer::Yes});
        if (!Boxes.isEmpty())
            return Boxes.first();
        return Line->bhmZOLT->Count() > 0 ? Line->bhmZOLT->Balloons(0)->PrimaryMessage()
                                          : QStringLiteral("saved");
    };
    EXPECT_EQ(Said(), "There is no procedure selected.  You must select a procedure.");
    Line->SetProcedure(8);
    EXPECT_EQ(Said(), "There are no diagnosis selected for this treatment.  You must select at "
                      "least one diagnosis.");
    Set("Diagnosis1", 1);
    // The pointer was written to the row behind the controls, so the editor is told to show the
    // line again and its box agrees with the row.
    Line->ShowLine();
    Set("Tooth", QStringLiteral("33"));
    EXPECT_EQ(Said(), "An invalid tooth designation has been entered.  Valid values are 1 "
                      "through 32, or A through T.");
    Set("Tooth", QStringLiteral("T"));
    Line->edtModifier[0]->setText(QStringLiteral("2"));
    EXPECT_EQ(Said(), "Modifier must be 2 characters long.");
    Line->edtModifier[0]->setText(QString());
    // Ten digits, one short of the eleven required. The next step completes the number and fills
    // the other boxes, leaving the quantity as the one fault.
    Line->edtNDCNumber->setText(QStringLiteral("0064103672"));
    EXPECT_EQ(Said(), "The NDC number must be 11 digits (5-4-2) without dashes.");
    Line->edtNDCNumber->setText(QStringLiteral("00641036721"));
    Line->cbxNDCQualifier->setCurrentIndex(Line->cbxNDCQualifier->findData(QStringLiteral("ML")));
    Line->edtNDCQuantity->setText(QStringLiteral("abc"));
    Line->edtNDCUnitPrice->setText(QStringLiteral("2"));
    EXPECT_EQ(Said(), "The NDC quantity must be a number.");
    EXPECT_TRUE(Last<TfrmTreatmentEditor>()) << "the line stays open";
    EXPECT_EQ(Visit->grdTreatments->rowCount(), 1);
    Line->Cancel(true);
    FreeReleased();
    // One row, the line ValidVisit added. The new line, though partly filled in, left nothing in
    // the visit's copy after its cancel.
    EXPECT_EQ(Visit->cdsTreatments->RecordCount(), 1) << "a cancelled line leaves the copies";
}

// Editing a line changes its total and its ledger line in the copies; a deleted line takes its
// ledger line with it.
TEST_F(VisitEditor, AnEditedLineChangesTheTotalAndADeletedOneItsLedgerLine) {
    LogInAsAdmin();
    TfrmVisitEditor *Visit = ValidVisit();
    ASSERT_TRUE(Visit);
    // The edit and delete commands work on the grid's current row, so the line is selected before
    // each of them.
    Visit->grdTreatments->setCurrentCell(0, 0);
    TfrmTreatmentEditor *Line = OpenedLine(*Visit, Visit->actEditTreatment);
    ASSERT_TRUE(Line) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_EQ(Line->edtProcedureCode->text(), QStringLiteral("99213"));
    EXPECT_TRUE(Line->chkDiagnosis[0]->isChecked());
    // The visit's pages are disabled while the line is open, so the visit cannot be changed
    // underneath it. They must come back once the line is closed, which is checked below.
    EXPECT_FALSE(Visit->pgcMain->isEnabled()) << "the visit waits for its line";
    Line->edtQuantity->setFocus();
    Line->edtQuantity->selectAll();
    TypeKeys(Line->edtQuantity, QStringLiteral("2"));
    QTest::mouseClick(Line->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_TRUE(Visit->pgcMain->isEnabled());
    EXPECT_EQ(Visit->lblTotal->text(), QStringLiteral("$150.00"));
    // There is one ledger line, and the cursor is put on it before its amount is read: 2 x 75.00 =
    // 150.00.
    Visit->cdsSubTrans->First();
    EXPECT_EQ(Visit->cdsSubTrans->FieldByName(QStringLiteral("SubTransactionAmount"))->AsCurrency(),
              Currency(150));

    Visit->grdTreatments->setCurrentCell(0, 0);
    AnsweredBoxes([&] { Visit->actDeleteTreatment->trigger(); }, {TAnswer::Yes});
    EXPECT_EQ(Visit->cdsTreatments->RecordCount(), 0);
    // The treatment and its ledger line are separate data sets, so both have to be empty after the
    // one delete.
    EXPECT_EQ(Visit->cdsSubTrans->RecordCount(), 0);
    EXPECT_TRUE(Visit->lblNoTreatments->isVisibleTo(Visit));
}

// "View Past" opens the window for the visit's patient. Priya's (10) demo visit is older than
// three months, so both lists say so; a wider range lists its line with the provider's name, and
// its diagnoses.
TEST_F(VisitEditor, ViewPastListsTheBilledProceduresAndDiagnosesOfTheRange) {
    LogInAsAdmin();
    TfrmVisitEditor *Visit = ValidVisit();
    ASSERT_TRUE(Visit);
    QTest::mouseClick(Visit->bbnViewPast, Qt::LeftButton);
    TfrmPastBilledProcedures *Opened = Last<TfrmPastBilledProcedures>();
    ASSERT_TRUE(Opened) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_EQ(DateTimeToQDate(Opened->fdpStartDate->SelectedDate()),
              DateTimeToQDate(Date()).addMonths(-3));
    // The button's window is for the visit's patient, Marco. It is closed and freed before the
    // window for patient 10 is opened directly.
    Opened->Close();
    FreeReleased();

    TfrmPastBilledProcedures *Past = ShowPastBilledProcedures(10, Visit);
    EXPECT_TRUE(Past->lblNoProcedures->isVisibleTo(Past));
    EXPECT_TRUE(Past->lblNoDiagnoses->isVisibleTo(Past));
    EXPECT_FALSE(Past->grdProcedures->isVisibleTo(Past));

    Past->fdpStartDate->SetSelectedDate(QDateToDateTime(QDate(2024, 1, 1)));
    Past->fdpEndDate->SetSelectedDate(QDateToDateTime(QDate(2024, 12, 31)));
    // The new dates take effect with this click, after which the lists that were empty are shown
    // with their rows.
    QTest::mouseClick(Past->bbnUpdate, Qt::LeftButton);
    // Stops the test if the list is still hidden or has no row, since the lines below read its
    // first row's cells.
    ASSERT_TRUE(Past->grdProcedures->isVisibleTo(Past));
    ASSERT_GE(Past->grdProcedures->rowCount(), 1);
    EXPECT_EQ(Past->grdProcedures->item(0, 0)->text(), QStringLiteral("01/15/2024"));
    EXPECT_FALSE(Past->grdProcedures->item(0, 3)->text().isEmpty()) << "the provider's name";
    EXPECT_TRUE(Past->grdDiagnoses->isVisibleTo(Past));
    EXPECT_FALSE(Past->grdDiagnoses->item(0, 1)->text().isEmpty());
    QWidget *Frame = Past->SubWindow() ? static_cast<QWidget *>(Past->SubWindow()) : Past;
    Frame->resize(780, 580);
    Application().ProcessMessages();
    Frame->grab().save(QCoreApplication::applicationDirPath() +
                       QStringLiteral("/PastBilledProcedures.png"));
    Past->Close();
    FreeReleased();
}

namespace {

// The codes of a list in the order shown, with their order numbers.
QStringList CodesShown(const TfraVisitCodeList &List) {
    // Reads column 0 of the nodes in the order shown, and nothing else from them.
    QStringList Result;
    for (int I = 0; I < List.tlsCodes->Count(); ++I)
        Result << List.tlsCodes->Items(I)->Strings(0);
    return Result;
}

// The row counts from 0 and must exist. The list's delete and move buttons act on the node that
// has the focus, so this has to come before their clicks.
void Focus(TfraVisitCodeList &List, int Row) {
    List.tlsCodes->SetFocusedNode(List.tlsCodes->Items(Row));
}

} // namespace

// The "Part A" page: value codes added by keys number 0, 1, 2 while their editor stays open; a
// delete and a move number them again without gaps, and the order survives a save and reopen.
// A code without its amount, and a condition code without its code, are refused at their box.
TEST_F(VisitEditor, ThePartAListsKeepTheirCodesNumberedInTheOrderShown) {
    LogInAsAdmin();
    TfrmVisitEditor *Visit = ValidVisit();
    ASSERT_TRUE(Visit);
    Visit->pgcMain->setCurrentWidget(Visit->tabPartA);
    TfraVisitCodeList &Values = *Visit->fraValueCodes;
    EXPECT_TRUE(Values.lblEmpty->isVisibleTo(Visit));
    EXPECT_FALSE(Values.bbnEdit->isEnabled());
    QTest::mouseClick(Values.bbnAdd, Qt::LeftButton);
    FreeReleased();
    auto *Editor = Last<TfrmVisitValueCodeEditor>();
    ASSERT_TRUE(Editor) << Caught.Messages.join(u'\n').toStdString();
    ShowActive(*Editor);
    EXPECT_FALSE(Visit->pgcMain->isEnabled()) << "the visit waits for its code";
    // Takes the editors' base class, unlike the fixture's helper of the same name, so it serves
    // the value code and the condition code editor alike.
    const auto Balloon = [](TfrmZOLTEditorBase &E) {
        return E.bhmZOLT->Count() > 0 ? E.bhmZOLT->Balloons(0)->PrimaryMessage() : QString();
    };
    Editor->edtCode->setFocus();
    TypeKeys(Editor->edtCode, QStringLiteral("a1"));
    EXPECT_EQ(Editor->edtCode->text(), QStringLiteral("A1"));
    // Pressed with a code and no amount. The refusal leaves the code A1 in its box, which the
    // first round of the loop below relies on.
    QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton);
    EXPECT_EQ(
        Balloon(*Editor),
        QStringLiteral("The value code amount cannot be blank.  Please enter a value for it."));
    for (const char *Amount : {"12.50", "7", "0.99"}) {
        // The first round finds A1 still entered and adds just its amount. The second and third
        // type the codes B2 and C3, as a saved entry leaves the editor ready for a new one.
        if (QLatin1String(Amount) != QLatin1String("12.50")) {
            Editor->edtCode->setFocus();
            TypeKeys(Editor->edtCode, QLatin1String(Amount) == QLatin1String("7")
                                          ? QStringLiteral("B2")
                                          : QStringLiteral("C3"));
        }
        Editor->edtAmount->setFocus();
        Editor->edtAmount->selectAll();
        TypeKeys(Editor->edtAmount, QLatin1String(Amount));
        if (QWidget *Own = Editor->SubWindow();
            Own && QLatin1String(Amount) == QLatin1String("7")) {
            Own->resize(Own->width() + 1, Own->height());
            Application().ProcessMessages();
            Own->grab().save(QCoreApplication::applicationDirPath() +
                             QStringLiteral("/VisitValueCodeEditor.png"));
        }
        // Clears what an earlier attempt said, so that the empty text expected after the click
        // speaks for this save alone. The last amount is saved with the closing button.
        Editor->bhmZOLT->Clear();
        QTest::mouseClick(QLatin1String(Amount) == QLatin1String("0.99") ? Editor->bbnSaveAndClose
                                                                         : Editor->bbnSaveAndAdd,
                          Qt::LeftButton);
        EXPECT_EQ(Balloon(*Editor), QString()) << Amount;
    }
    FreeReleased();
    ASSERT_FALSE(Last<TfrmVisitValueCodeEditor>());
    EXPECT_TRUE(Visit->pgcMain->isEnabled());
    const auto Orders = [&] {
        QStringList Result;
        // Goes through the copies and sorts the pairs by their text, so the result does not depend
        // on the order in which the data set keeps its rows. It shows the numbers, and CodesShown
        // shows the order.
        for (Visit->cdsValCodes->First(); !Visit->cdsValCodes->Eof(); Visit->cdsValCodes->Next())
            Result << Visit->cdsValCodes->FieldByName(QStringLiteral("VALCODE"))->AsString() +
                          u'=' +
                          Visit->cdsValCodes->FieldByName(QStringLiteral("ORDERID"))->AsString();
        Result.sort();
        return Result;
    };
    EXPECT_EQ(Orders(), (QStringList{"A1=0", "B2=1", "C3=2"}));
    EXPECT_EQ(CodesShown(Values), (QStringList{"A1", "B2", "C3"}));
    EXPECT_FALSE(Values.lblEmpty->isVisibleTo(Visit));

    Focus(Values, 1);
    const QStringList Asked =
        AnsweredBoxes([&] { QTest::mouseClick(Values.bbnDelete, Qt::LeftButton); }, {TAnswer::Yes});
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked.front().contains(
        QStringLiteral("Are you sure you wish to delete the value for this code?")));
    // The middle code, B2, is gone, and C3 moves from 2 to 1, so the numbers stay without a gap.
    EXPECT_EQ(Orders(), (QStringList{"A1=0", "C3=1"}));
    Focus(Values, 0);
    EXPECT_FALSE(Values.bbnMoveUp->isEnabled());
    // The first code cannot go up, but it can go down: A1 and C3 change places on the page and
    // swap their numbers 0 and 1.
    QTest::mouseClick(Values.bbnMoveDown, Qt::LeftButton);
    EXPECT_EQ(CodesShown(Values), (QStringList{"C3", "A1"}));
    EXPECT_EQ(Orders(), (QStringList{"A1=1", "C3=0"}));

    TfraVisitCodeList &Conditions = *Visit->fraConditionCodes;
    QTest::mouseClick(Conditions.bbnAdd, Qt::LeftButton);
    FreeReleased();
    auto *Condition = Last<TfrmVisitConditionCodeEditor>();
    ASSERT_TRUE(Condition);
    ShowActive(*Condition);
    QTest::mouseClick(Condition->bbnSave, Qt::LeftButton);
    // Nothing was entered, so the editor stays open with this text, and the code is then typed
    // into the same window.
    EXPECT_EQ(Balloon(*Condition), QStringLiteral("The condition code cannot be blank.  Please "
                                                  "enter a value for it."));
    Condition->edtCode->setFocus();
    TypeKeys(Condition->edtCode, QStringLiteral("07"));
    Condition->bhmZOLT->Clear();
    QTest::mouseClick(Condition->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    Picture(*Visit, "VisitEditorPartA");

    const std::int32_t VisitID = Visit->VisitID();
    const std::int32_t TransactionID = Visit->TransactionID();
    ClickSave(*Visit);
    ASSERT_FALSE(Visit->Modified()) << Caught.Messages.join(u'\n').toStdString();
    // 0.99 is stored as 9900 and 12.50 as 125000, in the order left by the move. Each row has an
    // identifier of 32 characters.
    EXPECT_EQ(Rows(QStringLiteral("SELECT VALCODE, VALCODEAMOUNT, ORDERID, length(VISITVALCODEID) "
                                  "FROM VISITVALCODES WHERE VISITID = %1 ORDER BY ORDERID")
                       .arg(VisitID)),
              (QStringList{"C3|9900|0|32", "A1|125000|1|32"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT CONDCODE, ORDERID FROM VISITCONDCODES WHERE VISITID = %1")
                       .arg(VisitID)),
              (QStringList{"07|0"}));
    Visit->Cancel(true);
    FreeReleased();
    EditVisitMDI(TransactionID, nullptr);
    TfrmVisitEditor *Again = Shown(Last<TfrmVisitEditor>());
    ASSERT_TRUE(Again);
    EXPECT_EQ(CodesShown(*Again->fraValueCodes), (QStringList{"C3", "A1"}));
    // No occurrence code was entered, so that list has nothing to edit after the reopening either.
    EXPECT_FALSE(Again->fraOccurrences->bbnEdit->isEnabled());
}

// A line's type of service chosen by keys and its place of service left without a code, and a
// claim note with accents; the visit's rows hold exactly these after its save, and the line shows
// them again when it is reopened.
TEST_F(VisitEditor, ALinesServiceCodesAndNotesReachTheDatabaseWithTheVisit) {
    LogInAsAdmin();
    TfrmVisitEditor *Visit = ValidVisit();
    ASSERT_TRUE(Visit);
    Visit->grdTreatments->setCurrentCell(0, 0);
    TfrmTreatmentEditor *Line = OpenedLine(*Visit, Visit->actEditTreatment);
    ASSERT_TRUE(Line) << Caught.Messages.join(u'\n').toStdString();
    // Read while the line is open, because the queries below need the number after the editor has
    // gone.
    const std::int32_t TreatmentID =
        Line->dsrMain->DataSet()->FieldByName(QStringLiteral("TreatmentID"))->AsInteger();
    // A line starts on the default codes with the list hidden. Unticking the box, done for both
    // lists next, brings the list up and lets a code be chosen.
    EXPECT_TRUE(Line->fraTOS->chkUseDefault->isChecked());
    EXPECT_FALSE(Line->fraTOS->grdCodes->isVisibleTo(Line));
    for (TfraTreatmentServiceCodes *List : {Line->fraTOS, Line->fraPOS})
        QTest::mouseClick(List->chkUseDefault, Qt::LeftButton, {},
                          QPoint(6, List->chkUseDefault->height() / 2));
    ASSERT_TRUE(Line->fraTOS->grdCodes->isVisibleTo(Line));
    ASSERT_EQ(Line->fraTOS->grdCodes->rowCount(), 1);
    EXPECT_EQ(Line->fraTOS->grdCodes->item(0, 0)->text(),
              QStringLiteral("Standard Type of Service"));
    // The choice is a combo box placed in the grid's second column. A cell without one would give
    // null, hence the assertion.
    auto *Code = qobject_cast<QComboBox *>(Line->fraTOS->grdCodes->cellWidget(0, 1));
    ASSERT_TRUE(Code);
    Code->setFocus();
    QTest::keyClick(Code, Qt::Key_Down);
    EXPECT_EQ(Code->currentText(), QStringLiteral("Diagnostic Laboratory"));

    Line->pgcMain->setCurrentWidget(Line->tabNDC);
    EXPECT_FALSE(Line->bbnEditNote->isEnabled());
    // Saves twice in the same window. The first click comes before a type is chosen and its
    // complaint is what is returned; then the type, chosen by that many presses of Down, and the
    // note are entered and saved.
    const auto AddNote = [&](int Downs, const QString &Note) {
        QTest::mouseClick(Line->bbnAddNote, Qt::LeftButton);
        FreeReleased();
        auto *Editor = Last<TfrmTreatmentNoteEditor>();
        if (!Editor)
            return QStringLiteral("no editor");
        ShowActive(*Editor);
        QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
        const QString Refused = Editor->bhmZOLT->Count() > 0
                                    ? Editor->bhmZOLT->Balloons(0)->PrimaryMessage()
                                    : QString();
        Editor->cbxNoteType->setFocus();
        for (int I = 0; I < Downs; ++I)
            QTest::keyClick(Editor->cbxNoteType, Qt::Key_Down);
        Editor->edtNote->setFocus();
        TypeKeys(Editor->edtNote, Note);
        // Empties the first click's complaint before the real save. The text to return was copied
        // before this.
        Editor->bhmZOLT->Clear();
        QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
        FreeReleased();
        return Refused;
    };
    EXPECT_EQ(AddNote(1, QStringLiteral("Réévaluation à 2 semaines")),
              QStringLiteral("Note type cannot be blank.  Please enter a value for it."));
    // Four steps down reach the last of the two types checked below. Its complaint was tested with
    // the first note and is not looked at again.
    AddNote(4, QStringLiteral("Ζ note"));
    ASSERT_EQ(Line->grdNotes->rowCount(), 2) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_EQ(Line->grdNotes->item(0, 0)->text(), QStringLiteral("ADD - Additional Information"));
    EXPECT_EQ(Line->grdNotes->item(1, 0)->text(),
              QStringLiteral("TPO - Third Party Organization Notes"));
    // Selects the second note for the delete button, so the first, with its accents, is the one
    // left to be saved.
    Line->grdNotes->setCurrentCell(1, 0);
    const QStringList Asked = AnsweredBoxes(
        [&] { QTest::mouseClick(Line->bbnDeleteNote, Qt::LeftButton); }, {TAnswer::Yes});
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked.front().contains(
        QStringLiteral("Are you sure you wish to delete this treatment note?")));
    EXPECT_EQ(Line->grdNotes->rowCount(), 1);
    PictureLinePages(*Line, "TreatmentEditorNotes", "TreatmentEditorServiceCodes");
    QTest::mouseClick(Line->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    ASSERT_FALSE(Last<TfrmTreatmentEditor>()) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TreatmntNotes WHERE TreatmentID = %1")
                        .arg(TreatmentID)),
              0)
        << "nothing before the visit saves";

    const std::int32_t TransactionID = Visit->TransactionID();
    ClickSave(*Visit);
    ASSERT_FALSE(Visit->Modified()) << Caught.Messages.join(u'\n').toStdString();
    const QString Line_ = QString::number(TreatmentID);
    EXPECT_EQ(Rows(QStringLiteral("SELECT TOSCodeCollectionID, TOSCodeID FROM TreatTOS WHERE "
                                  "TreatmentID = ") +
                   Line_),
              (QStringList{"1|4"}));
    // The list of places was taken off its default, but no code was chosen, so its row is stored
    // with code 0 and the default flag checked next is "F".
    EXPECT_EQ(Rows(QStringLiteral("SELECT POSCodeCollectionID, POSCodeID FROM TreatPOS WHERE "
                                  "TreatmentID = ") +
                   Line_),
              (QStringList{"1|0"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT UseDefaultTOS, UseDefaultPOS FROM Treatmnt WHERE "
                                  "TreatmentID = ") +
                   Line_),
              (QStringList{"F|F"}));
    // The third column is a comparison and yields 1 when the note carries this visit's number. The
    // note's text must come back with its accents intact.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TreatmentNoteQual, TreatmentNote, VisitID = %1 FROM "
                                  "TreatmntNotes WHERE TreatmentID = ")
                       .arg(Visit->VisitID()) +
                   Line_),
              (QStringList{QStringLiteral("ADD|Réévaluation à 2 semaines|1")}));

    Visit->Cancel(true);
    FreeReleased();
    EditVisitMDI(TransactionID, nullptr);
    TfrmVisitEditor *Again = Shown(Last<TfrmVisitEditor>());
    ASSERT_TRUE(Again);
    Again->grdTreatments->setCurrentCell(0, 0);
    TfrmTreatmentEditor *Reopened = OpenedLine(*Again, Again->actEditTreatment);
    ASSERT_TRUE(Reopened);
    // The code and the single note now come from the database, as the visit and its line were
    // closed and opened again in new editors.
    auto *Kept = qobject_cast<QComboBox *>(Reopened->fraTOS->grdCodes->cellWidget(0, 1));
    ASSERT_TRUE(Kept);
    EXPECT_EQ(Kept->currentText(), QStringLiteral("Diagnostic Laboratory"));
    EXPECT_EQ(Reopened->grdNotes->rowCount(), 1);
    Reopened->Cancel(true);
    FreeReleased();
}

// With "COPYTREATMENTDIAGPOINTERS" on, save-and-add starts the next line on the pointers of the
// one just saved; off, it starts on none.
TEST_F(VisitEditor, SaveAndAddKeepsTheLinesPointersWhenTheUserAsksForIt) {
    LogInAsAdmin();
    for (const bool Copy : {true, false}) {
        SCOPED_TRACE(Copy);
        TZOLTDataList *Users = Session->Login().LookUpConfig(QStringLiteral("Users"));
        if (!Users)
            Users = Session->Login().AddConfig(QStringLiteral("Users"));
        // The first round may find no such item and adds it. The second finds it there and has to
        // change its value, as adding it again would not.
        if (TZOLTDataListItem *Item = Users->LookUp(QStringLiteral("COPYTREATMENTDIAGPOINTERS")))
            Item->SetAsBoolean(Copy);
        else
            Users->AddConfigItem(QStringLiteral("COPYTREATMENTDIAGPOINTERS"), Copy);
        TfrmVisitEditor *Visit = ValidVisit();
        ASSERT_TRUE(Visit);
        Visit->SetDiagnosis(2, 303);
        // Slot C needs a diagnosis, or its box on the line would be disabled and the click below
        // would do nothing.
        Visit->SetDiagnosis(3, 304);
        TfrmTreatmentEditor *Line = OpenedLine(*Visit, Visit->actAddTreatment);
        ASSERT_TRUE(Line);
        Line->SetProcedure(8);
        for (int Slot : {1, 3})
            QTest::mouseClick(Line->chkDiagnosis[size_t(Slot - 1)], Qt::LeftButton, {},
                              QPoint(6, Line->chkDiagnosis[size_t(Slot - 1)]->height() / 2));
        ASSERT_TRUE(Line->bbnSaveAndAdd->isVisible());
        QTest::mouseClick(Line->bbnSaveAndAdd, Qt::LeftButton);
        FreeReleased();
        // Save-and-add keeps the same editor open and starts a new line in it, so the pointer from
        // before is still good.
        ASSERT_EQ(Last<TfrmTreatmentEditor>(), Line) << Caught.Messages.join(u'\n').toStdString();
        // Read from the new line and not from the saved one: "A C" with the setting on, and none
        // with it off. The third box must agree with the pointers.
        EXPECT_EQ(VisitDiagnosisNums(Line->Pointers()), Copy ? QStringLiteral("A C") : QString());
        EXPECT_EQ(Line->chkDiagnosis[2]->isChecked(), Copy);
        Line->Cancel(true);
        FreeReleased();
        // The visit was never saved, so cancelling it drops the line added to its copies, and the
        // second round starts from a visit of its own.
        Visit->Cancel(true);
        FreeReleased();
    }
}
