// The broker editor against the local server with the demo practice: a broker opened from the
// manager, items added, moved and deleted in its tree, the checks before a save in their order,
// and the broker with its items and pick-list values written together.
#include "ChartsSuite.h"

#include "UiTestSupport.h"

#include "uTemplateBrokerEditor.h"
#include "uTemplateBrokerManager.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

const QString TbeAbdomen = QStringLiteral("7B000000000000000000000000000031");

class TemplateBrokerEditorWindow : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Templates"});
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS TbeRefuseBoom"));
        // The demo's two brokers as they ship, whatever a test before changed.
        Exec(QStringLiteral(
            "DELETE FROM ChTmpLst WHERE TemplateItemID IN (SELECT TEMPLATEITEMID "
            "FROM ChTmpItm WHERE TEMPLATEBROKERID LIKE '7B00000000000000000000000000003_')"));
        Exec(QStringLiteral("DELETE FROM ChTmpItm WHERE TEMPLATEBROKERID LIKE "
                            "'7B00000000000000000000000000003_'"));
        Exec(QStringLiteral("DELETE FROM ChTmpBrk WHERE TEMPLATEBROKERID LIKE "
                            "'7B00000000000000000000000000003_'"));
        QFile Demo(QStringLiteral(":/LocalServer/Demo/template-brokers.sql"));
        ASSERT_TRUE(Demo.open(QIODevice::ReadOnly));
        for (const QString &Statement :
             QString::fromUtf8(Demo.readAll()).split(QStringLiteral(";\n")))
            if (Statement.contains(QLatin1String("INSERT")))
                Exec(Statement);
    }
    void TearDown() override {
        while (auto *Editor = Last<TfrmTemplateBrokerEditor>()) {
            Editor->Cancel(true);
            FreeReleased();
        }
        TChartsSuite::TearDown();
    }
    TfrmTemplateBrokerEditor *Open(const QString &ID) {
        EXPECT_TRUE(uTemplateBrokerEditor::EditTemplateBroker(ID, nullptr));
        auto *Editor = Last<TfrmTemplateBrokerEditor>();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    // "caption order" of each top-level item, in the tree's order.
    static QStringList TopLevel(TfrmTemplateBrokerEditor *Editor) {
        QStringList Rows;
        for (int I = 0; I < Editor->tlsItems->Count(); ++I)
            Rows << Editor->tlsItems->Items(I)->DisplayText(0) + ' ' +
                        Editor->tlsItems->Items(I)->DisplayText(6);
        return Rows;
    }
};

TEST_F(TemplateBrokerEditorWindow, ItemsAreAddedMovedAndDeletedInTheTreeAndSavedWithTheBroker) {
    TfrmTemplateBrokerEditor *Editor = Open(TbeAbdomen);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->edtName->text(), QStringLiteral("Abdomen Exam"));
    EXPECT_EQ(Editor->cmbClass->currentText().isEmpty(), false);
    EXPECT_EQ(TopLevel(Editor), (QStringList{"Inspection 0", "Tenderness 1"}));
    EXPECT_EQ(Editor->lblItemCount->text(), QStringLiteral("4 items"));
    // A second request brings the same window forward.
    EXPECT_TRUE(uTemplateBrokerEditor::EditTemplateBroker(TbeAbdomen, nullptr));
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
    EXPECT_EQ(Editor->tlsItems->FocusedNode()->DisplayText(0), QStringLiteral("New Item"));
    Editor->cmbType->setCurrentIndex(1);
    QTest::keyClicks(Editor->edtName, QStringLiteral(" (new)"));
    ASSERT_TRUE(Editor->Save(false, false, true));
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
    EXPECT_EQ(TopLevel(Editor), (QStringList{"New Item 0", "Tenderness 2"}));
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChTmpItm WHERE TEMPLATEBROKERID = '%1'")
                       .arg(TbeAbdomen)),
              QStringList{"2"});
}

TEST_F(TemplateBrokerEditorWindow, ANewBrokerNeedsANameThenAClassAndASystemBrokerNeverOpens) {
    ASSERT_TRUE(uTemplateBrokerEditor::AddTemplateBroker(nullptr));
    auto *Editor = Last<TfrmTemplateBrokerEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    EXPECT_EQ(Field(Editor, "TEMPLATEBROKERTYPE"), QStringLiteral("USR"));
    EXPECT_EQ(Field(Editor, "TEMPLATEBROKERID").size(), 32);
    EXPECT_FALSE(Editor->CheckValidity());
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("The template name cannot be blank.  Please enter a value for it."));
    QTest::keyClicks(Editor->edtName, QStringLiteral("Knie"));
    Editor->ClearBalloons();
    EXPECT_FALSE(Editor->CheckValidity());
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("A template class has not been selected.  Please select one."));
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
    const QStringList Before =
        Rows(QStringLiteral(
                 "SELECT TEMPLATEITEMNAME FROM ChTmpItm WHERE TEMPLATEBROKERID = '%1' ORDER BY 1")
                 .arg(TbeAbdomen));
    Editor->edtName->selectAll();
    QTest::keyClicks(Editor->edtName, QStringLiteral("Bauch"));
    Editor->FocusItem(QStringLiteral("7C000000000000000000000000003104"));
    ClickToolbarItem(Editor->barItems, Editor->actAddChild);
    Editor->cmbType->setCurrentIndex(1);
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
    ASSERT_EQ(Last<TfrmTemplateBrokerEditor>(), Editor);
    EXPECT_EQ(Editor->edtName->text(), QStringLiteral("Bauch"));
    EXPECT_TRUE(Editor->tlsItems->FindNodeByKeyValue(Variant(Editor->FocusedItemID())));

    // Once the refusal goes, the same edits are saved.
    Exec(QStringLiteral("DROP TRIGGER TbeRefuseBoom"));
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChTmpItm WHERE PARENTID = "
                                  "'7C000000000000000000000000003104'")),
              QStringList{"1"});
}

TEST_F(TemplateBrokerEditorWindow, PickListValuesFollowTheirStatusUntilTheSave) {
    const QString Tenderness = QStringLiteral("7C000000000000000000000000003104");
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
    ClickToolbarItem(Editor->barPickList, Editor->actDeleteValue);
    Editor->tblPickList->Locate(QStringLiteral("TEMPLATEITEMLISTID"),
                                Variant(QStringLiteral("P2")));
    Editor->tblPickList->Edit();
    Editor->tblPickList->FieldByName(QStringLiteral("LISTVALUE"))
        ->SetAsString(QStringLiteral("epigastrisch"));
    Editor->tblPickList->Post();
    EXPECT_TRUE(Editor->Modified());
    Editor->tblPickList->Locate(QStringLiteral("TEMPLATEITEMLISTID"),
                                Variant(QStringLiteral("P1")));
    Editor->tblPickList->Edit();
    Editor->tblPickList->FieldByName(QStringLiteral("LISTVALUE"))->SetAsString(QStringLiteral("x"));
    Editor->tblPickList->Post();
    ClickToolbarItem(Editor->barPickList, Editor->actDeleteValue);
    EXPECT_EQ(Column(Editor->tblPickList, "LISTVALUE"), (QStringList{"epigastrisch", "diffuse"}));
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(Stored(), (QStringList{"P2 epigastrisch", "P3 diffuse"}));

    // Turned into text, the item loses its stored values with the save.
    Editor->cmbType->setCurrentIndex(1);
    EXPECT_FALSE(Editor->grpPickList->isVisible());
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(Stored(), QStringList{});
}

} // namespace
