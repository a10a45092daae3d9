// The orders editor, its quick list, the quick-pick editor and manager against the local server,
// driven with keys and clicks.
#include "ChartsSuite.h"
#include "EandMCoderDriving.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "uEandMCoder.h"
#include "uOrdersEditor.h"
#include "uOrdersQuickEditor.h"
#include "uOrdersQuickManager.h"

#include "uProcedureManager.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Both IDs start with 0E because the fixture finds its old rows by that prefix. They are repeated
// as literals in the SQL below, so a change here must be made there too. The second encounter
// starts with status N like the first; the deletion test sets it to S itself.
const QString OtEncounter = QStringLiteral("0E000000000000000000000000000001");
const QString OtSignedEncounter = QStringLiteral("0E000000000000000000000000000002");
// The quick picks in InsertQuickPicks carry this number as a literal 601, and SetUp logs this user
// in. If the two drift apart, the editor's quick list comes up empty.
constexpr int OtUser = 601;

// Run in array order before each test, so rows left by the previous test have to go before the
// same fixed keys are inserted again. ChProcQk has no encounter to filter by and is emptied for
// all users. There are five assessments because the limit under test is four. Codes 8 and 9 get
// the same default modifiers, which the search test relies on.
const char *const OtFixtureSql[] = {
    "DELETE FROM ChOrd2Pr WHERE ENCOUNTERID LIKE '0E%'",
    "DELETE FROM ChOrder WHERE ENCOUNTERID LIKE '0E%'",
    "DELETE FROM ChProb WHERE ENCOUNTERID LIKE '0E%'",
    "DELETE FROM ChEncntr WHERE EncounterID LIKE '0E%'",
    "DELETE FROM ChProcQk",
    "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS) VALUES "
    "('0E000000000000000000000000000001', 7, 45000, 'N'), "
    "('0E000000000000000000000000000002', 7, 45000, 'N')",
    // Five assessments, numbered out of their diagnosis order.
    "INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, ORDERID) VALUES "
    "('0A000000000000000000000000000001', 7, '0E000000000000000000000000000001', 6, 1), "
    "('0A000000000000000000000000000002', 7, '0E000000000000000000000000000001', 1, 2), "
    "('0A000000000000000000000000000003', 7, '0E000000000000000000000000000001', 51, 3), "
    "('0A000000000000000000000000000004', 7, '0E000000000000000000000000000001', 52, 4), "
    "('0A000000000000000000000000000005', 7, '0E000000000000000000000000000001', 2, 5)",
    ("UPDATE ProcCode SET ProcedureCodeModifier1 = '25', ProcedureCodeModifier2 = 'GT' WHERE "
     "ProcedureCodeID IN (8, 9)"),
};

using TNotingLogging = TChartsNotingLogging;
using TOrdersTestGlobals = TChartsNotingGlobals;

// Messages 120, 121, 160 and 161 as the open windows hear them.
class TOrderMessageRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Param1 is read as a TGUIDNotifier only after the message number has matched, so a further
    // message may be added to the condition only if it carries one too. The ID differs by message:
    // 120 and 121 bring the encounter's ID, not the order's, while 160 and 161 bring the quick
    // pick's own.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == OrderMessages::Saved || Msg == OrderMessages::Deleted ||
            Msg == OrderMessages::QuickSaved || Msg == OrderMessages::QuickDeleted)
            Heard << QStringLiteral("%1 %2").arg(Msg).arg(
                reinterpret_cast<TGUIDNotifier *>(Param1)->ID);
    }
    // One entry for each message, number first, such as "120 0E000000000000000000000000000001".
    // Entries pile up over a whole test, so a test that wants the effect of a single step clears
    // the list just before it.
    QStringList Heard;
};

class OrdersEditorEndToEnd : public TChartsSuiteOf<TServerKeyGlobals<TOrdersTestGlobals>> {
protected:
    // The base has to run first, as the practice data is applied to the server through the Server
    // pointer it is expected to have set up.
    static void SetUpTestSuite() {
        TChartsSuiteOf::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    // Session, rights and user are in place before the tables are filled and before a test opens
    // an editor. The recorder is made before the test body, so it hears the first save as well.
    // The log and the stored settings are emptied last, which gives each test an empty log and
    // default settings.
    void SetUp() override {
        TChartsSuiteOf::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // 0xF sets the four lowest right bits for both keys. The deletion test takes one of them
        // away again to provoke a refusal.
        for (const char *Key : {"Encounters", "Procedure Codes"})
            Login().Values[QLatin1String(Key)] = 0xF;
        Login().UserID = OtUser;
        LoadProgramPlugIns();
        for (const char *Sql : OtFixtureSql)
            Exec(QLatin1String(Sql));
        Recorder = TfrmZOLTForm::CreateMDI<TOrderMessageRecorder>(FOwner.get());
        TNotingLogging::Entries().clear();
        TStoredTestDataList::Store().clear();
    }

    // Opens the editor by the same call the program offers and then fetches the form with Last.
    // The result is null if no editor opened, so callers assert it before use. The form is
    // activated because Qt gives keyboard focus only within an active window. With ProcedureCodeID
    // 0 the new order starts with that field null.
    TfrmOrdersEditor *AddOrder(int NextOrderID = 1, int ProcedureCodeID = 0) {
        uOrdersEditor::AddOrder(OtEncounter, 7, NextOrderID, ProcedureCodeID, nullptr);
        TfrmOrdersEditor *Editor = Last<TfrmOrdersEditor>();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    // Typed into the edit and stepped out of it with Tab: the drop-down looks it up.
    static void TypeAndTab(QLineEdit *Edit, const QString &Text) {
        Edit->setFocus();
        // With the old text selected, the typed text replaces it instead of being added to it.
        // Empty text has no keys to type, so a Backspace removes the selection in that case.
        Edit->selectAll();
        if (Text.isEmpty())
            QTest::keyClick(Edit, Qt::Key_Backspace);
        else
            TypeKeys(Edit, Text);
        QTest::keyClick(Edit, Qt::Key_Tab);
        FreeReleased();
    }
    // Row counts grid records, and RecordPosition turns it into the model's row. The rectangle is
    // in viewport coordinates, which is why the click goes to the viewport and not to the grid.
    // Each click toggles the box, so a second call for the same row takes the tick away.
    static void ClickCheck(TdxDBGrid *Grid, int Row) {
        TDBGridColumn *Column = Grid->Columns(0);
        const QRect Cell =
            Grid->visualRect(Grid->model()->index(Grid->RecordPosition(Row), Column->Index()));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    }
    // Clicks in model column 1, away from the first column that ClickCheck uses, so the click acts
    // on the row as a whole.
    static void ClickRow(TdxDBGrid *Grid, int Row) {
        const QRect Cell = Grid->visualRect(Grid->model()->index(Grid->RecordPosition(Row), 1));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    }
    // Success is read from the editor: a refused save keeps its change pending and Modified stays
    // true. An editor without changes gives true as well, so the tests also look at the table rows
    // to see what was written.
    template <class TEditor> static bool ClickSave(TEditor *Editor) {
        QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
        return !Editor->Modified();
    }
    // Codes 17 and 8 belong to the test's user, with order numbers 2 and 1, so the list must show
    // 8 first although it is inserted second. The third pick belongs to user 602 and must not
    // appear. Tests call this before AddOrder, so the rows exist when the editor loads its list.
    static void InsertQuickPicks() {
        Exec(QStringLiteral(
            "INSERT INTO ChProcQk (PROCEDUREQUICKID, PROCEDURECODEID, USERID, ORDERID, GROUPNAME) "
            "VALUES ('0Q000000000000000000000000000001', 17, 601, 2, 'Tests'), "
            "('0Q000000000000000000000000000002', 8, 601, 1, 'Visits'), "
            "('0Q000000000000000000000000000003', 9, 602, 1, 'Visits')"));
    }

    TOrderMessageRecorder *Recorder = nullptr;
};

// Every case gets a new editor with code 99213 chosen, and therefore modifiers 25 and GT already
// filled in, before its own change is made. Three cases are refused and two saved; the rows and
// messages are checked together after the loop.
TEST_F(OrdersEditorEndToEnd, TheSaveChecksTheProcedureTheAssessmentsAndTheModifiers) {
    const struct {
        const char *Name;
        std::function<void(TfrmOrdersEditor *)> Change;
        const char *Refusal; // nullptr: saved
    } Cases[] = {
        {"procedure typed, then cleared",
         [](TfrmOrdersEditor *E) { TypeAndTab(E->edtCode, QString()); },
         "The procedure code cannot be blank.  Please enter a value for it."},
        {"a fifth assessment",
         [](TfrmOrdersEditor *E) {
             // Ticks all five rows, one above the limit. The last case ticks exactly four and must
             // be saved, so both sides of the limit are covered.
             for (int Row = 0; Row < 5; ++Row)
                 ClickCheck(E->grdAssessments, Row);
         },
         "You have selected too many diagnosis codes.  Only 4 diagnosis codes can be selected "
         "per procedure.  Please select fewer diagnosis codes."},
        {"a one-character modifier",
         [](TfrmOrdersEditor *E) { FocusAndType(E->edtModifiers[2], QStringLiteral("5")); },
         "Modifier must be 2 characters long."},
        {"an empty modifier",
         [](TfrmOrdersEditor *E) {
             // Empties the second modifier, which held the default GT. An empty modifier is not
             // measured against the two-character rule, and the row read back below shows "25,,,".
             E->edtModifiers[1]->setFocus();
             E->edtModifiers[1]->selectAll();
             QTest::keyClick(E->edtModifiers[1], Qt::Key_Backspace);
         },
         nullptr},
        {"two characters, four assessments",
         [](TfrmOrdersEditor *E) {
             // Index 2 is the third modifier. The defaults 25 and GT stay in front of it, and the
             // lower-case entry is stored in capitals, giving "25,GT,LT,".
             FocusAndType(E->edtModifiers[2], QStringLiteral("lt"));
             for (int Row = 0; Row < 4; ++Row)
                 ClickCheck(E->grdAssessments, Row);
         },
         nullptr},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TfrmOrdersEditor *Editor = AddOrder(3);
        ASSERT_TRUE(Editor);
        ASSERT_EQ(Editor->memAssessments->RecordCount(), 5);
        TypeAndTab(Editor->edtCode, QStringLiteral("99213"));
        ASSERT_EQ(Field(Editor, "ProcedureCodeID"), QStringLiteral("8"));
        Case.Change(Editor);
        // Taken before the save, while the editor surely still stands on this order; a refused
        // case uses it to prove that no row was written.
        const QString ID = Editor->PKValue();
        const bool Saved = ClickSave(Editor);
        EXPECT_EQ(Saved, Case.Refusal == nullptr);
        if (Case.Refusal) {
            EXPECT_EQ(Balloon(Editor), QLatin1String(Case.Refusal));
            EXPECT_TRUE(
                Rows(QStringLiteral("SELECT 1 FROM ChOrder WHERE ENCORDERID = '%1'").arg(ID))
                    .isEmpty());
        }
        // Closes the editor whether or not the save went through, so the next case begins with a
        // new order, default modifiers and no ticks.
        Editor->Cancel(true);
        FreeReleased();
    }
    // The two saved orders: numbered as given, modifiers in upper case, links as ticked.
    EXPECT_EQ(Rows(QStringLiteral(
                       "SELECT PATIENTID, PROCEDURECODEID, QUANTITY, INHOUSE, ORDERID, "
                       "COALESCE(MODIFIER1, '') || ',' || COALESCE(MODIFIER2, '') || ',' || "
                       "COALESCE(MODIFIER3, '') || ',' || COALESCE(MODIFIER4, ''), "
                       "(SELECT COUNT(*) FROM ChOrd2Pr l WHERE l.ENCORDERID = o.ENCORDERID) FROM "
                       "ChOrder o WHERE ENCOUNTERID = '%1' ORDER BY MODIFIER3")
                       .arg(OtEncounter)),
              (QStringList{"7|8|1|T|3|25,,,|0", "7|8|1|T|3|25,GT,LT,|4"}));
    // Two entries for five cases: a refused save sends no message.
    EXPECT_EQ(Recorder->Heard, (QStringList{QStringLiteral("120 ") + OtEncounter,
                                            QStringLiteral("120 ") + OtEncounter}));
}

TEST_F(OrdersEditorEndToEnd, TheDropDownCopiesTheDefaultModifiersTheSearchDoesNot) {
    TfrmOrdersEditor *Editor = AddOrder();
    ASSERT_TRUE(Editor);
    // By description: the one match is chosen at once.
    TypeAndTab(Editor->edtProcedure, QStringLiteral("Office visit, established patient, low"));
    // The typed text is only the start of the description, which goes on with "complexity". The
    // word "low" is what sets it apart from code 99214, whose description ends in "moderate".
    EXPECT_EQ(Field(Editor, "ProcedureCodeID"), QStringLiteral("8"));
    EXPECT_EQ(Editor->edtCode->text(), QStringLiteral("99213"));
    EXPECT_EQ(Field(Editor, "Modifier1") + Field(Editor, "Modifier2"), QStringLiteral("25GT"));
    // The first modifier is changed from its default 25 to 59, so that a later copy of the
    // defaults would show. Tab carries the text into the field.
    Editor->edtModifiers[0]->setFocus();
    Editor->edtModifiers[0]->selectAll();
    TypeKeys(Editor->edtModifiers[0], QStringLiteral("59"));
    QTest::keyClick(Editor->edtModifiers[0], Qt::Key_Tab);

    // Chosen in the search: code and description kept, the modifiers left as typed.
    Editor->itmSearchProcedure->trigger();
    auto *Manager = Last<TfrmProcedureManager>();
    ASSERT_TRUE(Manager);
    Manager->rowCode->SetText(QStringLiteral("99214"));
    Manager->itmSearch->trigger();
    // The selection is cleared first so that exactly one row, the first hit, is handed back to the
    // editor.
    Manager->grdSearch->ClearRowSelection();
    Manager->grdSearch->SetRowSelected(0, true);
    Manager->itmSelect->trigger();
    EXPECT_EQ(Field(Editor, "ProcedureCodeID"), QStringLiteral("9"));
    EXPECT_EQ(Editor->edtCode->text(), QStringLiteral("99214"));
    // Code 99214 has the defaults 25 and GT as well. Had the search copied them, the 59 would have
    // turned back into 25.
    EXPECT_EQ(Field(Editor, "Modifier1") + Field(Editor, "Modifier2"), QStringLiteral("59GT"));
    const QString ID = Editor->PKValue();
    ASSERT_TRUE(ClickSave(Editor));
    // The order row holds the code and its description itself, not only the procedure's ID, so
    // both must follow the new choice.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROCEDURECODE, PROCEDURECODENAME, MODIFIER1 FROM "
                                  "ChOrder WHERE ENCORDERID = '%1'")
                       .arg(ID)),
              QStringList{"99214|Office visit, established patient, moderate|59"});

    // A chosen procedure cleared by keys leaves none.
    TypeAndTab(Editor->edtProcedure, QString());
    EXPECT_TRUE(Editor->cdsMain->FieldByName(QStringLiteral("ProcedureCodeID"))->IsNull());
    EXPECT_TRUE(Editor->edtCode->text().isEmpty());
}

TEST_F(OrdersEditorEndToEnd, TheCodersCodeReachesTheCodeEditAndIsLookedUpOnLeavingIt) {
    TfrmOrdersEditor *Editor = AddOrder();
    ASSERT_TRUE(Editor);
    Editor->itmEandMCoder->trigger();
    // A QPointer becomes null when its form is destroyed, so it does not dangle once OK has closed
    // the coder and released forms are freed.
    QPointer<TfrmEandMCoder> Coder = Last<TfrmEandMCoder>();
    ASSERT_TRUE(Coder);
    EXPECT_TRUE(Coder->isVisible());
    EandMCoderDocumentLowVisit(*Coder);
    ASSERT_EQ(Coder->txtCalculatedCode->text(), QStringLiteral("99213"));
    QTest::mouseClick(Coder->bbnOk, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(Editor->edtCode->text(), QStringLiteral("99213"));
    // The focus must land in the code edit, since it is leaving that edit that starts the lookup.
    // Without it the code would stand there as text with no procedure behind it.
    EXPECT_EQ(QApplication::focusWidget(), Editor->edtCode);
    EXPECT_TRUE(Editor->cdsMain->FieldByName(QStringLiteral("ProcedureCodeID"))->IsNull())
        << "looked up only when the edit is left";
    QTest::keyClick(Editor->edtCode, Qt::Key_Tab);
    FreeReleased();
    EXPECT_EQ(Field(Editor, "ProcedureCodeID"), QStringLiteral("8"));
}

TEST_F(OrdersEditorEndToEnd, TheQuickListChoosesIncludesOnceAndFollowsItsMessages) {
    InsertQuickPicks();
    TfrmOrdersEditor *Editor = AddOrder();
    ASSERT_TRUE(Editor);
    ASSERT_EQ(Editor->memQuick->RecordCount(), 2) << "the user's own, in their order";
    EXPECT_TRUE(Editor->itmRemoveQuick->isEnabled());
    ClickRow(Editor->grdQuick, 0);
    EXPECT_EQ(Field(Editor, "ProcedureCodeID"), QStringLiteral("8"));
    EXPECT_EQ(Field(Editor, "Modifier1"), QStringLiteral("25"));

    // Listed already: nothing inserted.
    QTest::mouseClick(Editor->chkIncludeQuick, Qt::LeftButton);
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChProcQk WHERE USERID = 601")),
              QStringList{"2"});
    // Not listed: one row at the top, ungrouped; the list reloads on its message.
    TypeAndTab(Editor->edtCode, QStringLiteral("99214"));
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ORDERID, COALESCE(GROUPNAME, '-') FROM ChProcQk WHERE "
                                  "USERID = 601 AND PROCEDURECODEID = 9")),
              QStringList{"0|-"});
    EXPECT_EQ(Editor->memQuick->RecordCount(), 3);
    ASSERT_TRUE(ClickSave(Editor)) << "saved again";
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChProcQk WHERE USERID = 601")),
              QStringList{"3"});

    // A duplicate pick is refused; a new one is saved and reaches the open editor.
    uOrdersQuickEditor::AddOrderQuick(8, nullptr);
    auto *Quick = Last<TfrmOrdersQuickEditor>();
    ASSERT_TRUE(Quick);
    ShowActive(*Quick);
    EXPECT_EQ(Quick->edtProcedure->text(),
              QStringLiteral("99213 - Office visit, established patient, low complexity"));
    EXPECT_FALSE(ClickSave(Quick));
    EXPECT_EQ(Balloon(Quick), QStringLiteral("The procedure you have selected is already in your "
                                             "Quickpicks list.  Please choose a different "
                                             "procedure"));
    // The procedure is put straight into the dataset, which must be in edit state before a field
    // is set. Code 16 is not yet among the user's picks, so the same editor can now be saved.
    Quick->cdsMain->Edit();
    Quick->cdsMain->FieldByName(QStringLiteral("PROCEDURECODEID"))->SetAsInteger(16);
    Quick->cbxGroup->setFocus();
    // The dash lies outside ASCII, so the comparison below also shows that such text survives the
    // way to the table and back.
    TypeKeys(Quick->cbxGroup, QStringLiteral("Kardiologie – EKG"));
    QTest::keyClick(Quick->cbxGroup, Qt::Key_Tab);
    const QString QuickID = Quick->PKValue();
    Recorder->Heard.clear();
    ASSERT_TRUE(ClickSave(Quick));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROCEDURECODEID, USERID, GROUPNAME FROM ChProcQk WHERE "
                                  "PROCEDUREQUICKID = '%1'")
                       .arg(QuickID)),
              QStringList{"16|601|Kardiologie – EKG"});
    EXPECT_EQ(Recorder->Heard, QStringList{QStringLiteral("160 ") + QuickID});
    EXPECT_EQ(Editor->memQuick->RecordCount(), 4);
    // Saved again unchanged: its own procedure is no duplicate.
    Quick->cdsMain->Edit();
    Quick->cdsMain->FieldByName(QStringLiteral("GROUPNAME"))->SetAsString(QStringLiteral("EKG"));
    EXPECT_TRUE(ClickSave(Quick));

    // The manager lists the user's picks only; deleting anywhere reloads both lists.
    Editor->itmManageQuick->trigger();
    auto *Manager = Last<TfrmOrdersQuickManager>();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Orders Quick Manager"));
    // The table holds five picks at this point, four for user 601 and one for user 602.
    EXPECT_EQ(Manager->cdsSearch->RecordCount(), 4);
    Recorder->Heard.clear();
    EXPECT_TRUE(uOrdersQuickEditor::DeleteOrderQuick(QuickID, false, nullptr));
    EXPECT_EQ(Recorder->Heard, QStringList{QStringLiteral("161 ") + QuickID});
    EXPECT_EQ(Editor->memQuick->RecordCount(), 3);
    EXPECT_EQ(Manager->cdsSearch->RecordCount(), 3);
    // "Remove" takes the focused pick, the first, after asking.
    QStringList Questions;
    // The answer has to be arranged before the trigger, because the box is shown and closed while
    // the trigger is still running. Questions is filled by then and can be compared on the next
    // line.
    WhenShown<TfrmMessageBox>([&Questions](TfrmMessageBox &Box) {
        Questions << Box.lblMessage1->text();
        Box.bbnYes->Click();
    });
    Editor->itmRemoveQuick->trigger();
    EXPECT_EQ(Questions, QStringList{"Are you sure you want to delete this order quick select?"});
    // Before the removal the order was 9, 8, 17 with numbers 0, 1, 2. The first one, added by the
    // include box, goes.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROCEDURECODEID FROM ChProcQk WHERE USERID = 601 ORDER "
                                  "BY ORDERID")),
              (QStringList{"8", "17"}));
    EXPECT_EQ(Editor->memQuick->RecordCount(), 2);
    EXPECT_EQ(Manager->cdsSearch->RecordCount(), 2);
}

TEST_F(OrdersEditorEndToEnd, TheQuickListsGroupingIsKeptForTheUser) {
    InsertQuickPicks();
    TfrmOrdersEditor *Editor = AddOrder();
    ASSERT_TRUE(Editor);
    TDBGridColumn *Group = Editor->grdQuick->ColumnByFieldName(QStringLiteral("GROUPNAME"));
    EXPECT_FALSE(Editor->itmShowByGroup->isChecked());
    EXPECT_FALSE(Group->Visible());
    Editor->itmShowByGroup->trigger();
    EXPECT_TRUE(Group->Visible());
    EXPECT_EQ(Editor->grdQuick->GroupColumns(), QList<TDBGridColumn *>{Group});
    Editor->Cancel(true);
    FreeReleased();

    Editor = AddOrder();
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(Editor->itmShowByGroup->isChecked());
    // The column belongs to the new editor's grid, so it is looked up again; the earlier pointer
    // went with the first editor.
    Group = Editor->grdQuick->ColumnByFieldName(QStringLiteral("GROUPNAME"));
    EXPECT_EQ(Editor->grdQuick->GroupColumns(), QList<TDBGridColumn *>{Group});
    // User 601 has one pick in Visits and one in Tests, which makes two top-level rows.
    EXPECT_EQ(Editor->grdQuick->TopLevelCount(), 2) << "the groups, collapsed";
    Editor->itmShowByGroup->trigger();
    EXPECT_TRUE(Editor->grdQuick->GroupColumns().isEmpty());
    EXPECT_FALSE(Group->Visible());
}

TEST_F(OrdersEditorEndToEnd, EditingDropsLinksOfAssessmentsGoneAndSaveAndAddKeepsTheEncounter) {
    Exec(QStringLiteral(
             "INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, PROCEDURECODEID, QUANTITY, "
             "INHOUSE, ORDERID) VALUES ('0B000000000000000000000000000001', '%1', 7, 8, 2, 'F', 7)")
             .arg(OtEncounter));
    // The first link points to the second assessment of the fixture. The other names a problem
    // ending in 09 that has no row in ChProb, so the editor has nothing to show for it.
    Exec(QStringLiteral("INSERT INTO ChOrd2Pr (ENCORDERID, PROBLEMID, ENCOUNTERID) VALUES "
                        "('0B000000000000000000000000000001', '0A000000000000000000000000000002', "
                        "'%1'), ('0B000000000000000000000000000001', "
                        "'0A000000000000000000000000000009', '%1')")
             .arg(OtEncounter));
    uOrdersEditor::EditOrder(QStringLiteral("0B000000000000000000000000000001"), nullptr);
    TfrmOrdersEditor *Editor = Last<TfrmOrdersEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    EXPECT_FALSE(Editor->Modified()) << "marking the links is no change";
    EXPECT_EQ(Editor->EncounterID(), OtEncounter);
    EXPECT_EQ(Editor->edtCode->text(), QStringLiteral("99213"));
    EXPECT_FALSE(Editor->chkInHouse->isChecked());
    QStringList Ticked;
    for (Editor->memAssessments->First(); !Editor->memAssessments->Eof();
         Editor->memAssessments->Next())
        Ticked << Editor->memAssessments->FieldByName(QStringLiteral("SELECTED"))->AsString();
    // Only the second row is ticked; the link without an assessment adds no row and no tick.
    EXPECT_EQ(Ticked, (QStringList{"False", "True", "False", "False", "False"}));
    // The same order again: the open editor comes forward.
    uOrdersEditor::EditOrder(QStringLiteral("0B000000000000000000000000000001"), nullptr);
    EXPECT_EQ(Last<TfrmOrdersEditor>(), Editor);

    // Ticks the first assessment and unticks the second. After the save one link is left, the
    // first, so the link ending in 09 has gone along with the unticked one.
    ClickCheck(Editor->grdAssessments, 0);
    ClickCheck(Editor->grdAssessments, 1);
    EXPECT_TRUE(Editor->Modified());
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROBLEMID FROM ChOrd2Pr WHERE ENCORDERID = "
                                  "'0B000000000000000000000000000001'")),
              QStringList{"0A000000000000000000000000000001"});

    // Save and Add: the next order of the same encounter and patient, numbered after the last.
    TypeAndTab(Editor->edtCode, QStringLiteral("99214"));
    QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton);
    EXPECT_EQ(Field(Editor, "EncounterID"), OtEncounter);
    EXPECT_EQ(Field(Editor, "PatientID"), QStringLiteral("7"));
    // The order just saved has number 7, so the next one gets 8.
    EXPECT_EQ(Field(Editor, "OrderID"), QStringLiteral("8"));
    EXPECT_TRUE(Editor->edtCode->text().isEmpty());
    TypeAndTab(Editor->edtCode, QStringLiteral("99213"));
    ASSERT_TRUE(ClickSave(Editor));
    // The first order was changed in place from procedure 8 to 9 and kept its number 7; the second
    // is a row of its own.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROCEDURECODEID, ORDERID, PATIENTID FROM ChOrder WHERE "
                                  "ENCOUNTERID = '%1' ORDER BY ORDERID")
                       .arg(OtEncounter)),
              (QStringList{"9|7|7", "8|8|7"}));
}

TEST_F(OrdersEditorEndToEnd, DeletingAnOrderNeedsTheEditRightAnOpenEncounterAndIsAudited) {
    Exec(QStringLiteral(
             "INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, PROCEDURECODEID, ORDERID) "
             "VALUES ('0B000000000000000000000000000001', '%1', 7, 8, 1), "
             "('0B000000000000000000000000000002', '%2', 7, 9, 1)")
             .arg(OtEncounter, OtSignedEncounter));
    Exec(QStringLiteral("INSERT INTO ChOrd2Pr (ENCORDERID, PROBLEMID, ENCOUNTERID) VALUES "
                        "('0B000000000000000000000000000001', '0A000000000000000000000000000001', "
                        "'%1')")
             .arg(OtEncounter));
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'S' WHERE EncounterID = '%1'")
             .arg(OtSignedEncounter));
    const QString Order = QStringLiteral("0B000000000000000000000000000001");

    // Without the edit right nothing is asked or deleted, also when nothing is to be asked.
    Login().Values[QStringLiteral("Encounters")] = 0x1 | 0x2 | 0x8;
    Login().Asked.clear();
    EXPECT_FALSE(uOrdersEditor::DeleteOrder(Order, OtEncounter, false, nullptr));
    EXPECT_EQ(Login().Asked, QStringList{"Encounters:2!"}) << "the refusal shown";
    Login().Values[QStringLiteral("Encounters")] = 0xF;
    // Declined.
    QStringList Titles;
    WhenShown<TfrmMessageBox>([&Titles](TfrmMessageBox &Box) {
        Titles << Box.lblMessage1->text();
        Box.bbnNo->Click();
    });
    EXPECT_FALSE(uOrdersEditor::DeleteOrder(Order, OtEncounter, true, nullptr));
    EXPECT_EQ(Titles, QStringList{"Are you sure you want to delete this order?"});
    // The link is counted because it goes together with the order; a declined deletion must leave
    // it as it was.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT COUNT(*) FROM ChOrd2Pr WHERE ENCORDERID = '%1'").arg(Order)),
        QStringList{"1"});
    EXPECT_TRUE(TNotingLogging::Entries().isEmpty());

    // A signed encounter's order stays, on the client and on the server.
    WhenShown<TfrmMessageBox>([&Titles](TfrmMessageBox &Box) {
        Titles << Box.lblMessage1->text();
        Box.bbnOk->Click();
    });
    EXPECT_FALSE(uOrdersEditor::DeleteOrder(QStringLiteral("0B000000000000000000000000000002"),
                                            OtSignedEncounter, false, nullptr));
    EXPECT_EQ(Titles.last(), QStringLiteral("The orders of a signed encounter cannot be deleted."));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChOrder WHERE ENCOUNTERID = '%1'")
                       .arg(OtSignedEncounter)),
              QStringList{"1"});

    // Without asking: the order and its links go, the log notes it, 121 tells the windows.
    EXPECT_TRUE(uOrdersEditor::DeleteOrder(Order, OtEncounter, false, nullptr));
    // Neither count can be negative, so a sum of 0 proves that both the order and its links are
    // gone.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM ChOrder WHERE ENCORDERID = '%1') "
                                  "+ (SELECT COUNT(*) FROM ChOrd2Pr WHERE ENCORDERID = '%1')")
                       .arg(Order)),
              QStringList{"0"});
    // The log is emptied only in SetUp, so this single entry also shows that the three refused or
    // declined attempts left none. It names the order by its procedure code.
    EXPECT_EQ(TNotingLogging::Entries(), QStringList{"3 7 Deleted Order: 99213"});
    // Nor was the recorder cleared during this test, so the earlier attempts sent no message
    // either.
    EXPECT_EQ(Recorder->Heard, QStringList{QStringLiteral("121 ") + OtEncounter});
    // Rights are full and the encounter is open here, so the missing order alone makes the call
    // return false.
    EXPECT_FALSE(uOrdersEditor::DeleteOrder(Order, OtEncounter, false, nullptr)) << "gone";
}

} // namespace
