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
#include "UI/Forms.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QComboBox>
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

} // namespace
