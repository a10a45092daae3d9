// The broker editor against the local server with the demo practice: a broker opened from the
// manager, items added, moved and deleted in its tree, the checks before a save in their order,
// the broker with its items, pick-list values and code links written together, and items
// carried between brokers through the clipboard and files.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "TemplateTreeDrag.h"
#include "UiTestSupport.h"

#include "uDiagnosisManager.h"
#include "uTemplateBrokerEditor.h"
#include "uTemplateBrokerManager.h"
#include "uUserTemplate.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Two brokers and items of the first. Palpation and Percussion are not among the four items the
// editor shows for the demo broker; the placement test inserts them under these IDs. Distended,
// whose ID ends in 3102, is written out where it is needed.
const QString TbeAbdomen = QStringLiteral("7B000000000000000000000000000031");
const QString TbePain = QStringLiteral("7B000000000000000000000000000032");
const QString TbeInspection = QStringLiteral("7C000000000000000000000000003101");
const QString TbeFlat = QStringLiteral("7C000000000000000000000000003103");
const QString TbeTenderness = QStringLiteral("7C000000000000000000000000003104");
const QString TbePalpation = QStringLiteral("7C000000000000000000000000003105");
const QString TbePercussion = QStringLiteral("7C000000000000000000000000003106");

// The demo practice is applied once for the suite, but its two brokers are deleted and loaded
// again before each test, so a test may change them freely and still name exact items and orders.
class TemplateBrokerEditorWindow : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Templates"});
        // A test that stops between creating this trigger and dropping it would leave it behind,
        // and it refuses every insert into ChTmpItm. It has to go before the demo's items are
        // inserted again below.
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS TbeRefuseBoom"));
        // The demo's two brokers as they ship, whatever a test before changed.
        Exec(QStringLiteral(
            "DELETE FROM ChTmpLst WHERE TemplateItemID IN (SELECT TEMPLATEITEMID "
            "FROM ChTmpItm WHERE TEMPLATEBROKERID LIKE '7B00000000000000000000000000003_')"));
        // The items go after their pick-list values, because the statement above finds the values
        // through the items; the other way round the values would stay behind. The underscore in
        // LIKE stands for one character, so the pattern takes in the IDs ending in 31 and 32.
        Exec(QStringLiteral("DELETE FROM ChTmpItm WHERE TEMPLATEBROKERID LIKE "
                            "'7B00000000000000000000000000003_'"));
        Exec(QStringLiteral("DELETE FROM ChTmpBrk WHERE TEMPLATEBROKERID LIKE "
                            "'7B00000000000000000000000000003_'"));
        Exec(QStringLiteral("DELETE FROM ChTmpBCR WHERE TEMPLATEBROKERID LIKE "
                            "'7B00000000000000000000000000003_'"));
        QFile Demo(QStringLiteral(":/LocalServer/Demo/template-brokers.sql"));
        ASSERT_TRUE(Demo.open(QIODevice::ReadOnly));
        // Splitting at a semicolon followed by a line break leaves a semicolon inside a line
        // alone. Pieces without an INSERT, such as the empty rest after the last statement, are
        // not run.
        for (const QString &Statement :
             QString::fromUtf8(Demo.readAll()).split(QStringLiteral(";\n")))
            if (Statement.contains(QLatin1String("INSERT")))
                Exec(Statement);
    }
    // Closes what a test left open, also when a failed ASSERT ended it early: first the windows
    // running a broker, then the editors, and the base class's own clean-up last.
    void TearDown() override {
        while (auto *Test = Last<TfrmUserTemplate>()) {
            Test->Cancel(true);
            // Last is asked again on the next pass, so the cancelled window must be freed here;
            // otherwise the loop could be handed the same one again.
            FreeReleased();
        }
        while (auto *Editor = Last<TfrmTemplateBrokerEditor>()) {
            Editor->Cancel(true);
            FreeReleased();
        }
        TChartsSuite::TearDown();
    }
    TfrmTemplateBrokerEditor *Open(const QString &ID) {
        // EXPECT rather than ASSERT, since a fatal gtest assertion cannot be used in a function
        // that returns a value. The result may therefore be null, and each caller checks it before
        // use.
        EXPECT_TRUE(uTemplateBrokerEditor::EditTemplateBroker(ID, nullptr));
        auto *Editor = Last<TfrmTemplateBrokerEditor>();
        if (Editor) {
            ShowActive(*Editor);
            // At its size in the program, laid out, so that the rows are where a drop finds them.
            Editor->resize(920, 640);
            QTest::qWait(20);
        }
        return Editor;
    }
    // "caption order" of each top-level item, in the tree's order.
    static QStringList TopLevel(TfrmTemplateBrokerEditor *Editor) {
        QStringList Rows;
        // Column 0 holds the caption and column 6 the order, so an entry reads "Inspection 0".
        // Children are left out; Shape covers them.
        for (int I = 0; I < Editor->tlsItems->Count(); ++I)
            Rows << Editor->tlsItems->Items(I)->DisplayText(0) + ' ' +
                        Editor->tlsItems->Items(I)->DisplayText(6);
        return Rows;
    }
    // Every item as "parent/caption order", the tree's and the stored ones alike.
    static QStringList Shape(TfrmTemplateBrokerEditor *Editor) {
        QStringList Items;
        // The absolute index runs through nested items as well. A top-level item has no parent and
        // gets "-", so the demo broker gives "-/Inspection 0" and "Inspection/Flat 1".
        for (int I = 0; I < Editor->tlsItems->AbsoluteCount(); ++I) {
            TTreeListNode *Node = Editor->tlsItems->AbsoluteItems(I);
            Items << (Node->Parent() ? Node->Parent()->DisplayText(0) : QStringLiteral("-")) + '/' +
                         Node->DisplayText(0) + ' ' + Node->DisplayText(6);
        }
        // Sorted by text to match the ORDER BY of StoredShape. The position in the tree is lost by
        // this, but the order number in each entry still tells it.
        Items.sort();
        return Items;
    }
    QStringList StoredShape(const QString &BrokerID) {
        // A top-level item has the parent '-1', which matches no item. The LEFT JOIN keeps such a
        // row with a null parent name and COALESCE turns that into "-", the same mark Shape uses.
        return Rows(QStringLiteral("SELECT COALESCE(P.TEMPLATEITEMNAME, '-') || '/' || "
                                   "I.TEMPLATEITEMNAME || ' ' || I.ORDERID FROM ChTmpItm I LEFT "
                                   "JOIN ChTmpItm P ON P.TEMPLATEITEMID = I.PARENTID WHERE "
                                   "I.TEMPLATEBROKERID = '%1' ORDER BY 1")
                        .arg(BrokerID));
    }
};

TEST_F(TemplateBrokerEditorWindow, ItemsAreAddedMovedAndDeletedInTheTreeAndSavedWithTheBroker) {
    // A pick list under Inspection, never shown before Inspection goes.
    Exec(QStringLiteral("UPDATE ChTmpItm SET TEMPLATEITEMTYPE = 'L' WHERE TEMPLATEITEMID = "
                        "'7C000000000000000000000000003102'"));
    // The value hangs on Distended, a child of Inspection. Its own ID 'PD' lets the last check
    // find it after the item has gone.
    Exec(QStringLiteral("INSERT INTO ChTmpLst (TemplateItemListID, TemplateItemID, ListValue, "
                        "OrderID) VALUES ('PD', '7C000000000000000000000000003102', 'mild', 0)"));
    TfrmTemplateBrokerEditor *Editor = Open(TbeAbdomen);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->edtName->text(), QStringLiteral("Abdomen Exam"));
    EXPECT_EQ(Editor->cmbClass->currentText().isEmpty(), false);
    EXPECT_EQ(TopLevel(Editor), (QStringList{"Inspection 0", "Tenderness 1"}));
    // The count takes in children: Inspection with Distended and Flat, and Tenderness.
    EXPECT_EQ(Editor->lblItemCount->text(), QStringLiteral("4 items"));
    // A second request brings the same window forward.
    EXPECT_TRUE(uTemplateBrokerEditor::EditTemplateBroker(TbeAbdomen, nullptr));
    // The same pointer shows that no second editor was made for a broker already open.
    EXPECT_EQ(Last<TfrmTemplateBrokerEditor>(), Editor);

    // A sibling after the first top-level item: order 1, the later one moves to 2.
    Editor->FocusItem(QStringLiteral("7C000000000000000000000000003101"));
    ClickToolbarItem(Editor->barItems, Editor->actAddSibling);
    EXPECT_EQ(TopLevel(Editor), (QStringList{"Inspection 0", "New Item 1", "Tenderness 2"}));
    // Up places it before the first; the level is numbered again.
    ClickToolbarItem(Editor->barItems, Editor->actUp);
    EXPECT_EQ(TopLevel(Editor), (QStringList{"New Item 0", "Inspection 1", "Tenderness 2"}));

    // Saving: the new item has no type and is focused, the type box says so.
    EXPECT_FALSE(Editor->CheckValidity());
    EXPECT_EQ(Balloon(Editor), QStringLiteral("The template item has no type selected.  You "
                                              "must select a type."));
    // The failed check moves the focus to the item at fault, which is why the type set next lands
    // on the new item.
    EXPECT_EQ(Editor->tlsItems->FocusedNode()->DisplayText(0), QStringLiteral("New Item"));
    // Index 1 is the text type; with a type chosen the item passes the check that has just refused
    // it.
    Editor->cmbType->setCurrentIndex(1);
    QTest::keyClicks(Editor->edtName, QStringLiteral(" (new)"));
    ASSERT_TRUE(Editor->Save(false, false, true));
    // Read from the table by ORDERID, so both the new row and the changed orders of the two old
    // items must have been written.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEITEMNAME || ' ' || ORDERID FROM ChTmpItm WHERE "
                                  "TEMPLATEBROKERID = '%1' AND PARENTID = '-1' ORDER BY ORDERID")
                       .arg(TbeAbdomen)),
              (QStringList{"New Item 0", "Inspection 1", "Tenderness 2"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERNAME FROM ChTmpBrk WHERE "
                                  "TEMPLATEBROKERID = '%1'")
                       .arg(TbeAbdomen)),
              QStringList{"Abdomen Exam (new)"});

    // Delete takes the item and its children after the question.
    Editor->FocusItem(QStringLiteral("7C000000000000000000000000003101"));
    AnsweredBoxes([&] { ClickToolbarItem(Editor->barItems, Editor->actDeleteItem); });
    // Tenderness keeps its 2: a delete leaves a gap in the orders and does not number the level
    // again.
    EXPECT_EQ(TopLevel(Editor), (QStringList{"New Item 0", "Tenderness 2"}));
    ASSERT_TRUE(Editor->Save(false, false, true));
    // Five items less Inspection and its two children leaves two, so the children's rows must go
    // too and not just the focused one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChTmpItm WHERE TEMPLATEBROKERID = '%1'")
                       .arg(TbeAbdomen)),
              QStringList{"2"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChTmpLst WHERE TemplateItemListID = 'PD'")),
              QStringList{"0"})
        << "a deleted child's values go with it";
}

// The checks run in a fixed order, the name before the class, and each stops at its first fault. A
// system broker is turned away before an editor is opened for it.
TEST_F(TemplateBrokerEditorWindow, ANewBrokerNeedsANameThenAClassAndASystemBrokerNeverOpens) {
    ASSERT_TRUE(uTemplateBrokerEditor::AddTemplateBroker(nullptr));
    auto *Editor = Last<TfrmTemplateBrokerEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    EXPECT_EQ(Field(Editor, "TEMPLATEBROKERTYPE"), QStringLiteral("USR"));
    // The ID is there before the first save, so items can already refer to their broker.
    EXPECT_EQ(Field(Editor, "TEMPLATEBROKERID").size(), 32);
    EXPECT_FALSE(Editor->CheckValidity());
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("The template name cannot be blank.  Please enter a value for it."));
    QTest::keyClicks(Editor->edtName, QStringLiteral("Knie"));
    // The first balloon is taken away so that the text read next can come from the second check
    // alone.
    Editor->ClearBalloons();
    EXPECT_FALSE(Editor->CheckValidity());
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("A template class has not been selected.  Please select one."));
    // An open popup takes mouse and keys in Qt, so the class list is closed before the next
    // message box has to be answered.
    Editor->cmbClass->hidePopup();

    const QStringList Boxes = AnsweredBoxes([] {
        EXPECT_FALSE(uTemplateBrokerEditor::EditTemplateBroker(QStringLiteral("VITALS"), nullptr));
    });
    EXPECT_EQ(Boxes, QStringList{"The template broker you have specified is a system template "
                                 "broker and cannot be modified or deleted."});
}

TEST_F(TemplateBrokerEditorWindow, AFailingSaveRollsTheWholeBrokerBackAndKeepsTheEdits) {
    TfrmTemplateBrokerEditor *Editor = Open(TbeAbdomen);
    ASSERT_TRUE(Editor);
    // The stored names before the edits. The same query after the failed save must give this list
    // again, without the added child.
    const QStringList Before =
        Rows(QStringLiteral(
                 "SELECT TEMPLATEITEMNAME FROM ChTmpItm WHERE TEMPLATEBROKERID = '%1' ORDER BY 1")
                 .arg(TbeAbdomen));
    Editor->edtName->selectAll();
    QTest::keyClicks(Editor->edtName, QStringLiteral("Bauch"));
    Editor->FocusItem(QStringLiteral("7C000000000000000000000000003104"));
    ClickToolbarItem(Editor->barItems, Editor->actAddChild);
    // The new child needs a type; without one the save would stop at the validity check and not
    // reach the database.
    Editor->cmbType->setCurrentIndex(1);
    // Created once the editing is done, so that just the save meets it. ABORT takes back the
    // failing insert alone, so a broker name written earlier in the same save has to be undone by
    // that save's own rollback.
    Exec(QStringLiteral("CREATE TRIGGER TbeRefuseBoom BEFORE INSERT ON ChTmpItm BEGIN SELECT "
                        "RAISE(ABORT, 'boom'); END"));
    EXPECT_ANY_THROW(Editor->Save(false, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERNAME FROM ChTmpBrk WHERE "
                                  "TEMPLATEBROKERID = '%1'")
                       .arg(TbeAbdomen)),
              QStringList{"Abdomen Exam"});
    EXPECT_EQ(
        Rows(QStringLiteral(
                 "SELECT TEMPLATEITEMNAME FROM ChTmpItm WHERE TEMPLATEBROKERID = '%1' ORDER BY 1")
                 .arg(TbeAbdomen)),
        Before);
    // The exception leaves the window open with the typed name and the added child, so the user
    // can try again without entering them once more.
    ASSERT_EQ(Last<TfrmTemplateBrokerEditor>(), Editor);
    EXPECT_EQ(Editor->edtName->text(), QStringLiteral("Bauch"));
    EXPECT_TRUE(Editor->tlsItems->FindNodeByKeyValue(Variant(Editor->FocusedItemID())));

    // Once the refusal goes, the same edits are saved.
    Exec(QStringLiteral("DROP TRIGGER TbeRefuseBoom"));
    // The failed attempt must not have marked the edits as stored, or this save would write
    // nothing and the new child would be missing from the count.
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChTmpItm WHERE PARENTID = "
                                  "'7C000000000000000000000000003104'")),
              QStringList{"1"});
}

TEST_F(TemplateBrokerEditorWindow, PickListValuesFollowTheirStatusUntilTheSave) {
    const QString Tenderness = QStringLiteral("7C000000000000000000000000003104");
    // Asks the database anew on each call, so it gives the state after the latest save. Entries
    // carry the row's ID: "P2 epigastrisch" shows that the old row was changed and not replaced by
    // a new one.
    const auto Stored = [&] {
        return Rows(QStringLiteral("SELECT TemplateItemListID || ' ' || ListValue FROM ChTmpLst "
                                   "WHERE TemplateItemID = '%1' ORDER BY OrderID")
                        .arg(Tenderness));
    };
    Exec(QStringLiteral("DELETE FROM ChTmpLst WHERE TemplateItemID = '%1'").arg(Tenderness));
    Exec(QStringLiteral("INSERT INTO ChTmpLst (TemplateItemListID, TemplateItemID, ListValue, "
                        "OrderID) VALUES ('P1', '%1', 'none', 0), ('P2', '%1', 'epigastric', 1), "
                        "('P3', '%1', 'diffuse', 2)")
             .arg(Tenderness));
    // Set before the editor opens, because it reads the item's type when it loads the broker.
    Exec(QStringLiteral("UPDATE ChTmpItm SET TEMPLATEITEMTYPE = 'L' WHERE TEMPLATEITEMID = '%1'")
             .arg(Tenderness));
    TfrmTemplateBrokerEditor *Editor = Open(TbeAbdomen);
    ASSERT_TRUE(Editor);
    EXPECT_FALSE(Editor->grpPickList->isVisible()) << "the first item is no pick list";
    Editor->FocusItem(Tenderness);
    EXPECT_TRUE(Editor->grpPickList->isVisible());
    EXPECT_EQ(Column(Editor->tblPickList, "LISTVALUE"),
              (QStringList{"none", "epigastric", "diffuse"}));
    EXPECT_FALSE(Editor->Modified()) << "reading the values changes nothing";

    // Added and deleted: never stored. Edited, then deleted: deleted.
    ClickToolbarItem(Editor->barPickList, Editor->actAddValue);
    // Delete acts on the current row, which after Add is the new one. It was not in the table, so
    // the save has nothing to insert or delete for it.
    ClickToolbarItem(Editor->barPickList, Editor->actDeleteValue);
    // Locate makes P2 the current row; Edit and Post then change that row, and the change counts
    // as made once Post has run.
    Editor->tblPickList->Locate(QStringLiteral("TEMPLATEITEMLISTID"),
                                Variant(QStringLiteral("P2")));
    Editor->tblPickList->Edit();
    Editor->tblPickList->FieldByName(QStringLiteral("LISTVALUE"))
        ->SetAsString(QStringLiteral("epigastrisch"));
    Editor->tblPickList->Post();
    EXPECT_TRUE(Editor->Modified());
    // P1 goes through both changes. Its status must end as deleted: if the edit won, the save
    // would update the row and "P1 x" would still be stored.
    Editor->tblPickList->Locate(QStringLiteral("TEMPLATEITEMLISTID"),
                                Variant(QStringLiteral("P1")));
    Editor->tblPickList->Edit();
    Editor->tblPickList->FieldByName(QStringLiteral("LISTVALUE"))->SetAsString(QStringLiteral("x"));
    Editor->tblPickList->Post();
    ClickToolbarItem(Editor->barPickList, Editor->actDeleteValue);
    EXPECT_EQ(Column(Editor->tblPickList, "LISTVALUE"), (QStringList{"epigastrisch", "diffuse"}));
    ASSERT_TRUE(Editor->Save(false, false, true));
    // P1 is deleted, P2 updated, P3 left as it was, and the value added and deleted again does not
    // appear.
    EXPECT_EQ(Stored(), (QStringList{"P2 epigastrisch", "P3 diffuse"}));

    // Turned into text, the item loses its stored values with the save.
    Editor->cmbType->setCurrentIndex(1);
    // The group disappears at once with the new type, while the rows in the table last until the
    // save that follows.
    EXPECT_FALSE(Editor->grpPickList->isVisible());
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(Stored(), QStringList{});
}

TEST_F(TemplateBrokerEditorWindow, EachPlacementRenumbersTheLevelAndIsStoredAsShown) {
    // Four top-level items, orders 0 to 3; Inspection has Distended 0 and Flat 1.
    Exec(QStringLiteral(
             "INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME, "
             "TEMPLATEITEMTYPE, HASCHILD, ORDERID, GROUPID, RENDERINPARENT, NEWLINEBEFORE, "
             "NEWLINEAFTER, CRITERIASEX) VALUES ('%2', '-1', '%1', 'Palpation', 'T', 'F', 2, 0, "
             "'F', 'F', 'F', 'A'), ('%3', '-1', '%1', 'Percussion', 'T', 'F', 3, 0, 'F', 'F', "
             "'F', 'A')")
             .arg(TbeAbdomen, TbePalpation, TbePercussion));
    // The entries for Inspection's children in the cases that do not move them.
    const QStringList Children = {"Inspection/Distended 0", "Inspection/Flat 1"};
    // The focused item dragged onto another, placed as the tree's drop mode says.
    static const auto DropOn = [](TfrmTemplateBrokerEditor *E, const QString &Target,
                                  TTreeListDropMode Mode) {
        // The mode decides whether the dragged item lands in the target, beside it or before it,
        // so it is set before the drag is sent.
        E->tlsItems->SetDropMode(Mode);
        // Aims at the middle of the target's row, which is why Open lays the window out first. The
        // drag carries the focused node, so the case's Focus must be set by then.
        SendTreeDrag(
            E->tlsItems, {E->tlsItems->FocusedNode()}, E->tlsItems,
            E->tlsItems->NodeRect(E->tlsItems->FindNodeByKeyValue(Variant(Target))).center());
    };
    // Each case focuses one item, runs one action and names the whole tree expected afterwards.
    // DropOn is static so that the lambdas here can use it without capturing it. Indenting a first
    // item is the case where nothing moves: it has no sibling above to go into.
    const struct {
        const char *Name;
        QString Focus;
        std::function<void(TfrmTemplateBrokerEditor *)> Run;
        // Top-level items without the parent mark, which the loop adds. Unindenting Flat puts it
        // last, after Percussion 3, hence "Flat 4". Dropping Percussion before Tenderness gives it
        // 1 and moves Tenderness to 2 and Palpation to 3.
        QStringList Top;
        // Items below the top level, with their parent. Percussion dropped as a sibling of Flat
        // joins Distended 0 and Flat 1 as number 2; dropped as a child of Tenderness, which has
        // none, it gets 0.
        QStringList Inner;
    } Cases[] = {
        {"a sibling after the second of four",
         TbeTenderness,
         [](auto *E) {
             ClickToolbarItem(E->barItems, E->actAddSibling);
             // Each case is saved, and an item without a type would be refused.
             E->cmbType->setCurrentIndex(1);
         },
         {"Inspection 0", "Tenderness 1", "New Item 2", "Palpation 3", "Percussion 4"},
         Children},
        {"indenting a first item",
         TbeInspection,
         [](auto *E) { ClickToolbarItem(E->barItems, E->actIndent); },
         {"Inspection 0", "Tenderness 1", "Palpation 2", "Percussion 3"},
         Children},
        // The level left keeps its numbers; only the one moved into is numbered again.
        {"indent",
         TbeTenderness,
         [](auto *E) { ClickToolbarItem(E->barItems, E->actIndent); },
         {"Inspection 0", "Palpation 2", "Percussion 3"},
         {"Inspection/Distended 0", "Inspection/Flat 1", "Inspection/Tenderness 2"}},
        {"unindent",
         TbeFlat,
         [](auto *E) { ClickToolbarItem(E->barItems, E->actUnindent); },
         {"Inspection 0", "Tenderness 1", "Palpation 2", "Percussion 3", "Flat 4"},
         {"Inspection/Distended 0"}},
        {"up",
         TbePalpation,
         [](auto *E) { ClickToolbarItem(E->barItems, E->actUp); },
         {"Inspection 0", "Palpation 1", "Tenderness 2", "Percussion 3"},
         Children},
        {"down",
         TbeInspection,
         [](auto *E) { ClickToolbarItem(E->barItems, E->actDown); },
         {"Tenderness 0", "Inspection 1", "Palpation 2", "Percussion 3"},
         Children},
        {"dropped as a child",
         TbePercussion,
         [](auto *E) { DropOn(E, TbeTenderness, TTreeListDropMode::dmChild); },
         {"Inspection 0", "Tenderness 1", "Palpation 2"},
         Children + QStringList{"Tenderness/Percussion 0"}},
        {"dropped as a sibling",
         TbePercussion,
         [](auto *E) { DropOn(E, TbeFlat, TTreeListDropMode::dmSibling); },
         {"Inspection 0", "Tenderness 1", "Palpation 2"},
         Children + QStringList{"Inspection/Percussion 2"}},
        {"dropped before",
         TbePercussion,
         [](auto *E) { DropOn(E, TbeTenderness, TTreeListDropMode::dmBefore); },
         {"Inspection 0", "Percussion 1", "Tenderness 2", "Palpation 3"},
         Children},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        // Puts the four items back on the top level with orders 0 to 3, as an earlier case may
        // have moved or renumbered them. Percussion gets its 3 through the ELSE.
        Exec(QStringLiteral("UPDATE ChTmpItm SET PARENTID = '-1', ORDERID = CASE TEMPLATEITEMID "
                            "WHEN '%1' THEN 0 WHEN '%2' THEN 1 WHEN '%3' THEN 2 ELSE 3 END WHERE "
                            "TEMPLATEBROKERID = '%5' AND TEMPLATEITEMID IN ('%1', '%2', '%3', "
                            "'%4')")
                 .arg(TbeInspection, TbeTenderness, TbePalpation, TbePercussion, TbeAbdomen));
        // Flat is the one child a case moves away, so it is put back under Inspection. Distended
        // keeps its place and order in all of them and needs no reset.
        Exec(QStringLiteral("UPDATE ChTmpItm SET PARENTID = '%1', ORDERID = 1 WHERE "
                            "TEMPLATEITEMID = '%2'")
                 .arg(TbeInspection, TbeFlat));
        // Takes away the item saved by the sibling case, which would otherwise turn up in the
        // cases after it.
        Exec(QStringLiteral("DELETE FROM ChTmpItm WHERE TEMPLATEITEMNAME = 'New Item'"));
        TfrmTemplateBrokerEditor *Editor = Open(TbeAbdomen);
        ASSERT_TRUE(Editor);
        Editor->FocusItem(C.Focus);
        C.Run(Editor);
        QStringList Expected;
        for (const QString &Top : C.Top)
            Expected << QStringLiteral("-/") + Top;
        Expected += C.Inner;
        // Shape and StoredShape both give sorted entries, so the one expected list serves the tree
        // before the save and the table after it.
        Expected.sort();
        EXPECT_EQ(Shape(Editor), Expected);
        ASSERT_TRUE(Editor->Save(false, false, true));
        EXPECT_EQ(StoredShape(TbeAbdomen), Expected);
        // The editor must be gone before the next case. A request for a broker already open brings
        // its window forward, with the tree as this case left it.
        Editor->Cancel(true);
        FreeReleased();
    }
}

TEST_F(TemplateBrokerEditorWindow, ADuplicateHasNewIDsNoValuesAndTheSaveRecomputesHasChild) {
    TfrmTemplateBrokerEditor *Editor = Open(TbeAbdomen);
    ASSERT_TRUE(Editor);
    Editor->FocusItem(TbeInspection);
    ClickToolbarItem(Editor->barItems, Editor->actDuplicate);
    // The focus moves to the copy, so the focused ID is the new item's.
    const QString Copy = Editor->FocusedItemID();
    EXPECT_NE(Copy, TbeInspection);
    // The copy goes to the end of the level, behind Tenderness, with the next free order 2 and the
    // same caption.
    EXPECT_EQ(TopLevel(Editor), (QStringList{"Inspection 0", "Tenderness 1", "Inspection 2"}));
    TTreeListNode *Node = Editor->tlsItems->FindNodeByKeyValue(Variant(Copy));
    // The children are copied as well. This has to stop the test when it fails, because the next
    // check reads the first child.
    ASSERT_EQ(Node->Count(), 2);
    EXPECT_NE(VarToStr(Node->Items(0)->KeyValue()),
              QStringLiteral("7C000000000000000000000000003102"));
    // The pick list copied has no values.
    Editor->FocusItem(TbeTenderness);
    ClickToolbarItem(Editor->barItems, Editor->actDuplicate);
    const QString ListCopy = Editor->FocusedItemID();
    // The value table belongs to the focused item, here the copy.
    EXPECT_EQ(Column(Editor->tblPickList, "LISTVALUE"), QStringList{});
    // Flat goes last on the top level, up behind Tenderness and into it; Distended goes up a
    // level too: Tenderness gets a child, Inspection has none left.
    Editor->FocusItem(TbeFlat);
    // With both copies the top level has four items, so Flat arrives as the fifth. Two steps up
    // bring it from fifth to third, right behind Tenderness; Indent moves an item into the sibling
    // above, so one step fewer would put it into a copy.
    ClickToolbarItem(Editor->barItems, Editor->actUnindent);
    ClickToolbarItem(Editor->barItems, Editor->actUp);
    ClickToolbarItem(Editor->barItems, Editor->actUp);
    ClickToolbarItem(Editor->barItems, Editor->actIndent);
    Editor->FocusItem(QStringLiteral("7C000000000000000000000000003102"));
    ClickToolbarItem(Editor->barItems, Editor->actUnindent);
    ASSERT_TRUE(Editor->Save(false, false, true));
    // Chosen by ID because the copies share the names. Tenderness gained its first child and
    // Inspection lost both, so flags kept from loading would be wrong for the two of them.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEITEMNAME || ' ' || HASCHILD FROM ChTmpItm WHERE "
                                  "TEMPLATEITEMID IN ('%1', '%2', '%3') ORDER BY 1")
                       .arg(TbeInspection, TbeTenderness, TbeFlat)),
              (QStringList{"Flat F", "Inspection F", "Tenderness T"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT P.TEMPLATEITEMNAME FROM ChTmpItm I JOIN ChTmpItm P ON "
                                  "P.TEMPLATEITEMID = I.PARENTID WHERE I.TEMPLATEITEMID = '%1'")
                       .arg(TbeFlat)),
              QStringList{"Tenderness"});
    // Checked in the table too, in case the save wrote values for the copy that the grid did not
    // show.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChTmpLst WHERE TemplateItemID = '%1'")
                       .arg(ListCopy)),
              QStringList{"0"});
}

TEST_F(TemplateBrokerEditorWindow, CopiedItemsArePastedAsSiblingsWithNewIDsInAnotherBroker) {
    TfrmTemplateBrokerEditor *Abdomen = Open(TbeAbdomen);
    ASSERT_TRUE(Abdomen);
    Abdomen->FocusItem(TbeInspection);
    ClickToolbarItem(Abdomen->barItems, Abdomen->actCopy);
    TfrmTemplateBrokerEditor *Pain = Open(TbePain);
    ASSERT_TRUE(Pain);
    // Another broker gets its own window; the first editor stays open with its items while the
    // second pastes them.
    ASSERT_NE(Pain, Abdomen);
    // Onset, the broker's one item, has the focus. The pasted item lands beside it on the top
    // level and brings its children along.
    ClickToolbarItem(Pain->barItems, Pain->actPaste);
    // The copies keep their orders: Inspection was first in its broker.
    EXPECT_EQ(Shape(Pain), (QStringList{"-/Inspection 0", "-/Onset 0", "Inspection/Distended 0",
                                        "Inspection/Flat 1"}));
    EXPECT_EQ(Pain->edtName->text(), QStringLiteral("Pain, Abdominal")) << "the name stays";
    ASSERT_TRUE(Pain->Save(false, false, true));
    // The saved rows must match the tree, including the two top-level items that share order 0.
    EXPECT_EQ(StoredShape(TbePain), Shape(Pain));
    // The copies have new IDs. Had the old ones been kept, the rows would have moved out of the
    // first broker or clashed with it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChTmpItm WHERE TEMPLATEITEMID IN ('%1', "
                                  "'%2') AND TEMPLATEBROKERID = '%3'")
                       .arg(TbeInspection, TbeFlat, TbePain)),
              QStringList{"0"});
}

TEST_F(TemplateBrokerEditorWindow, AFileLoadedIntoANewBrokerGivesItsIDAndIntoASavedOneWarns) {
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("brokers.ktm"));
    TfrmTemplateBrokerEditor *Abdomen = Open(TbeAbdomen);
    ASSERT_TRUE(Abdomen);
    // The file carries the broker's ID and name as well as its items, which the second half of the
    // test relies on.
    Abdomen->SaveItemsToFile(File);
    Abdomen->Cancel(true);
    FreeReleased();

    // Into a saved broker while the file's broker is stored: the warning, then new IDs.
    TfrmTemplateBrokerEditor *Pain = Open(TbePain);
    ASSERT_TRUE(Pain);
    // Both questions are answered with No, and the load still goes through: No to overwriting
    // means the items are added to those already there.
    const QStringList Boxes = AnsweredBoxes([&] { Pain->LoadItemsFromFile(File); }, false);
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Boxes[0], QStringLiteral("Would you like to overwrite all template items in this "
                                       "template?"));
    EXPECT_TRUE(
        Boxes[1].startsWith(QStringLiteral("This template already exists in the database.")));
    // A saved broker keeps its own ID and does not take the file's.
    EXPECT_EQ(Pain->PKValue(), TbePain);
    // Onset and the four items from the file make five.
    EXPECT_EQ(Pain->tlsItems->AbsoluteCount(), 5) << "appended to Onset";
    // The file's item IDs are still in use by the stored broker, so the loaded items must have got
    // others.
    EXPECT_FALSE(Pain->tlsItems->FindNodeByKeyValue(Variant(TbeInspection)));
    Pain->Cancel(true);
    FreeReleased();

    // Into a new broker once the file's broker is gone: it takes the broker's and items' IDs.
    Exec(QStringLiteral("DELETE FROM ChTmpLst WHERE TemplateItemID IN (SELECT TEMPLATEITEMID FROM "
                        "ChTmpItm WHERE TEMPLATEBROKERID = '%1')")
             .arg(TbeAbdomen));
    // After the values, which are found through these rows. Broker, items and links all go, so
    // that the file's IDs are free to be taken over.
    Exec(QStringLiteral("DELETE FROM ChTmpItm WHERE TEMPLATEBROKERID = '%1'").arg(TbeAbdomen));
    Exec(QStringLiteral("DELETE FROM ChTmpBCR WHERE TEMPLATEBROKERID = '%1'").arg(TbeAbdomen));
    Exec(QStringLiteral("DELETE FROM ChTmpBrk WHERE TEMPLATEBROKERID = '%1'").arg(TbeAbdomen));
    ASSERT_TRUE(uTemplateBrokerEditor::AddTemplateBroker(nullptr));
    TfrmTemplateBrokerEditor *New = Last<TfrmTemplateBrokerEditor>();
    ASSERT_TRUE(New);
    ShowActive(*New);
    // One question instead of two: the file's broker is no longer stored, so the warning does not
    // come. It is answered with Yes here.
    EXPECT_EQ(AnsweredBoxes([&] { New->LoadItemsFromFile(File); }).size(), 1);
    // The ID given to the new broker when it was added is replaced by the one from the file.
    EXPECT_EQ(New->PKValue(), TbeAbdomen);
    EXPECT_EQ(New->edtName->text(), QStringLiteral("Abdomen Exam"));
    EXPECT_TRUE(New->tlsItems->FindNodeByKeyValue(Variant(TbeInspection)));
    New->FocusItem(TbeTenderness);
    New->cmbType->setCurrentIndex(1);
    ASSERT_TRUE(New->Save(false, false, true));
    EXPECT_EQ(StoredShape(TbeAbdomen),
              (QStringList{"-/Inspection 0", "-/Tenderness 1", "Inspection/Distended 0",
                           "Inspection/Flat 1"}));

    // A file that is no broker's items changes nothing.
    QFile Bad(Dir.filePath(QStringLiteral("bad.ktm")));
    ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
    Bad.write("VERSION=00002garbage");
    // Closing writes the buffered bytes to disk, so the load reads the bad content and not an
    // empty file.
    Bad.close();
    // The file begins like one with a version and goes on with text that is no item data. The
    // exception must come out of the load and through AnsweredBoxes.
    EXPECT_ANY_THROW(AnsweredBoxes([&] { New->LoadItemsFromFile(Bad.fileName()); }, false));
    // The four items loaded before are still there, so the failed load neither emptied the tree
    // nor added a part of the file to it.
    EXPECT_EQ(New->tlsItems->AbsoluteCount(), 4);
}

TEST_F(TemplateBrokerEditorWindow, CodeLinksShowTheirCodesAndAreSavedWithTheBroker) {
    // A link whose ID matches no diagnosis. It must stay in the list as "Unknown" and be kept by
    // the save, not dropped because its code cannot be found.
    Exec(QStringLiteral("INSERT INTO ChTmpBCR (TEMPLATEBROKERLINKID, TEMPLATEBROKERID, LINKTYPE, "
                        "LINKID) VALUES ('L9', '%1', 'D', '999999')")
             .arg(TbeAbdomen));
    TfrmTemplateBrokerEditor *Editor = Open(TbeAbdomen);
    ASSERT_TRUE(Editor);
    // The links are on the second page; a widget on a page not in front is not visible, so the
    // checks of the grid need this.
    Editor->pgcPages->setCurrentIndex(1);
    EXPECT_EQ(Column(Editor->tblLinks, "CODE"), (QStringList{"R10.9", "Unknown"}));
    EXPECT_EQ(Column(Editor->tblLinks, "DESCRIPTION"),
              (QStringList{"Unspecified abdominal pain", "Unknown"}));
    EXPECT_TRUE(Editor->grdLinks->isVisible());
    // Looking up codes and descriptions fills the table but must not count as an edit.
    EXPECT_FALSE(Editor->Modified());

    // A code chosen in the diagnosis manager becomes a link.
    ClickToolbarItem(Editor->barLinks, Editor->actAddDiagnosisLink);
    TfrmDiagnosisManager *Manager = Last<TfrmDiagnosisManager>();
    ASSERT_TRUE(Manager);
    Manager->rowCode->SetText(QStringLiteral("J03.90"));
    Manager->itmSearch->trigger();
    Manager->itmSelect->trigger();
    FreeReleased();
    EXPECT_EQ(Column(Editor->tblLinks, "CODE"), (QStringList{"R10.9", "Unknown", "J03.90"}));
    EXPECT_TRUE(Editor->Modified());
    // The first row is R10.9, so Remove takes the link that came with the demo and leaves the
    // unknown one and the new one.
    Editor->tblLinks->First();
    ClickToolbarItem(Editor->barLinks, Editor->actRemoveLink);
    ASSERT_TRUE(Editor->Save(false, false, true));
    // The link stores the diagnosis's ID and not its code: 101 is the J03.90 just chosen, 999999
    // the unknown one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINKTYPE || ' ' || LINKID FROM ChTmpBCR WHERE "
                                  "TEMPLATEBROKERID = '%1' ORDER BY 1")
                       .arg(TbeAbdomen)),
              (QStringList{"D 101", "D 999999"}));

    // None left: the grid gives way to the text, and Remove is off.
    while (!Editor->tblLinks->IsEmpty())
        ClickToolbarItem(Editor->barLinks, Editor->actRemoveLink);
    // Each click in the loop removed the current row, the unknown link included, until the table
    // was empty.
    EXPECT_FALSE(Editor->grdLinks->isVisible());
    EXPECT_TRUE(Editor->lblNoLinks->isVisible());
    EXPECT_FALSE(Editor->actRemoveLink->isEnabled());
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChTmpBCR WHERE TEMPLATEBROKERID = '%1'")
                       .arg(TbeAbdomen)),
              QStringList{"0"});
}

TEST_F(TemplateBrokerEditorWindow, PropertiesStepThroughItemsAndTakeGrammaticTextAndAnElement) {
    TfrmTemplateBrokerEditor *Editor = Open(TbeAbdomen);
    ASSERT_TRUE(Editor);
    ASSERT_EQ(Editor->FocusedItemID(), TbeInspection);
    Editor->edtCaption->setFocus();
    // Ctrl+Down follows the tree from top to bottom and goes into children, so from Inspection it
    // reaches Distended and then Flat.
    QTest::keyClick(Editor->edtCaption, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Editor->edtCaption->text(), QStringLiteral("Distended"));
    // The text is selected after the step, so typing replaces the caption at once.
    EXPECT_EQ(Editor->edtCaption->selectedText(), QStringLiteral("Distended"));
    // The same keys work from the other property fields, and the selection then appears in the
    // field where the key was pressed: here the grammatic text, not the caption.
    QTest::keyClick(Editor->memGrammatic, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Editor->edtCaption->text(), QStringLiteral("Flat"));
    EXPECT_EQ(Editor->memGrammatic->textCursor().selectedText(), QStringLiteral("flat"));
    QTest::keyClick(Editor->chkNewLineAfter, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Editor->edtCaption->text(), QStringLiteral("Distended"));
    EXPECT_FALSE(Editor->Modified()) << "stepping changes nothing";

    // Typed grammatic text, then the caption copied into it.
    Editor->memGrammatic->selectAll();
    TypeKeys(Editor->memGrammatic, QStringLiteral("gebläht"));
    // Read from the dataset with the focus still in the memo, so the typed text arrives without
    // leaving the field or saving. The umlaut must come through unchanged.
    EXPECT_EQ(Editor->cdsItems->FieldByName(QStringLiteral("GRAMMATICTEXT"))->AsString(),
              QStringLiteral("gebläht"));
    Editor->actCopyFromCaption->trigger();
    // Copying replaces the typed text and does not add to it.
    EXPECT_EQ(Editor->memGrammatic->toPlainText(), QStringLiteral("Distended"));

    // The E&M tree: a list row chooses nothing, an element is stored, "< None >" clears.
    QTreeWidget *Tree = Editor->tvwEandM;
    EXPECT_EQ(Tree->topLevelItem(0)->text(0), QStringLiteral("< None >"));
    QTreeWidgetItem *Element = Tree->topLevelItem(1);
    // The signal is emitted directly, so the test needs no row position and runs the handler a
    // click would run. This row has children and is a heading, so the field stays empty.
    emit Tree->itemClicked(Element, 0);
    EXPECT_TRUE(
        Editor->cdsItems->FieldByName(QStringLiteral("IMPLEMENTEDEMITEM"))->AsString().isEmpty());
    // Goes down through the first children to a row without any, which is an element that can be
    // chosen.
    while (Element->childCount() > 0)
        Element = Element->child(0);
    emit Tree->itemClicked(Element, 0);
    // What is stored is the element's 32-character ID, while the edit beside it shows a readable
    // text.
    EXPECT_EQ(Editor->cdsItems->FieldByName(QStringLiteral("IMPLEMENTEDEMITEM"))->AsString().size(),
              32);
    EXPECT_FALSE(Editor->edtEandMElement->text().isEmpty());
    ASSERT_TRUE(Editor->Save(false, false, true));
    // Ctrl+Up came back to Distended, so the text and the element belong to the item ending in
    // 3102. The length is compared because the test does not fix which element comes first.
    EXPECT_EQ(Rows(QStringLiteral("SELECT GRAMMATICTEXT || ' ' || length(ImplementedEMItem) FROM "
                                  "ChTmpItm WHERE TEMPLATEITEMID = "
                                  "'7C000000000000000000000000003102'")),
              QStringList{"Distended 32"});
    emit Tree->itemClicked(Tree->topLevelItem(0), 0);
    EXPECT_TRUE(Editor->edtEandMElement->text().isEmpty());
}

TEST_F(TemplateBrokerEditorWindow, TestAsksToSaveFirstAndRunsTheBrokerInTestMode) {
    TfrmTemplateBrokerEditor *Editor = Open(TbeAbdomen);
    ASSERT_TRUE(Editor);
    QTest::keyClicks(Editor->edtName, QStringLiteral(" II"));
    // Answered with No, the test run is given up: no window opens, and the edited name stays
    // unsaved in the editor.
    EXPECT_EQ(AnsweredBoxes([&] { ClickToolbarItem(Editor->barItems, Editor->actTest); }, false),
              QStringList{"Save record now?"});
    EXPECT_EQ(Last<TfrmUserTemplate>(), nullptr);
    EXPECT_TRUE(Editor->Modified());
    AnsweredBoxes([&] { ClickToolbarItem(Editor->barItems, Editor->actTest); });
    // The name is in the table by now, so the broker was saved before the test window opened and
    // runs with the edits.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERNAME FROM ChTmpBrk WHERE "
                                  "TEMPLATEBROKERID = '%1'")
                       .arg(TbeAbdomen)),
              QStringList{"Abdomen Exam II"});
    TfrmUserTemplate *Test = Last<TfrmUserTemplate>();
    ASSERT_NE(Test, nullptr);
    // The ending sets the window apart from one that fills in a real chart. TearDown closes it
    // before the editor.
    EXPECT_TRUE(Test->Caption().endsWith(QStringLiteral(" - TEST MODE")));
}

} // namespace
