// The templates manager and the structured template editor against the local server with the
// demo practice: the search, retiring a template, and a template's brokers dragged in, reordered,
// removed and saved in one transaction.
#include "ChartsSuite.h"

#include "TemplateTreeDrag.h"
#include "UiTestSupport.h"

#include "uTemplateEditor.h"
#include "uTemplateManager.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The template that the database and editor checks work on. SetUp links it to the first three
// brokers below; TwAbdomen is left out so that a test can drag it in.
const QString TwFollowUp = QStringLiteral("7E000000000000000000000000000002");
const QString TwHistory = QStringLiteral("7B000000000000000000000000000001");
const QString TwExamination = QStringLiteral("7B000000000000000000000000000002");
const QString TwPlan = QStringLiteral("7B000000000000000000000000000003");
const QString TwAbdomen = QStringLiteral("7B000000000000000000000000000031");

// The demo practice is loaded once for the suite, so the tests share one database. SetUp therefore
// puts back the rows that a test changes, and a new test that changes other rows has to restore
// them as well.
class TemplateWindows : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Templates"});
        // A test that stops between creating and dropping this trigger leaves it in the shared
        // database, where it would refuse later saves and the next CREATE TRIGGER of the same
        // name.
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS TwRefuseBoom"));
        // One test retires this template and another renames it, so both columns are reset
        // whatever order the tests run in.
        Exec(QStringLiteral("UPDATE ChTemplt SET TEMPLATEINACTIVE = 'F', TEMPLATENAME = "
                            "'Follow-up Visit' WHERE TEMPLATEID = '%1'")
                 .arg(TwFollowUp));
        // The old links go first, so that exactly three remain with the orders 1, 2 and 3. The
        // editor's save numbers from 0, which lets a check tell these rows from saved ones.
        Exec(QStringLiteral("DELETE FROM ChTmp2Bk WHERE TEMPLATEID = '%1'").arg(TwFollowUp));
        Exec(QStringLiteral("INSERT INTO ChTmp2Bk (TEMPLATEID, TEMPLATEBROKERID, ORDERID) VALUES "
                            "('%1', '%2', 1), ('%1', '%3', 2), ('%1', '%4', 3)")
                 .arg(TwFollowUp, TwHistory, TwExamination, TwPlan));
    }
    // Windows are closed one at a time, editors before managers. FreeReleased has to run inside
    // each loop: the loop ends only when Last finds no further window of that type.
    void TearDown() override {
        while (auto *Editor = Last<TfrmTemplateEditor>()) {
            Editor->Cancel(true);
            FreeReleased();
        }
        while (auto *Manager = Last<TfrmTemplateManager>()) {
            Manager->close();
            FreeReleased();
        }
        TChartsSuite::TearDown();
    }
    // Reads the links from the database and not from the open editor, as "broker ID, blank,
    // order". A comparison with LinkedBrokerIDs thus shows what has been saved and what is still
    // only an edit.
    static QStringList StoredLinks() {
        return Rows(QStringLiteral("SELECT TEMPLATEBROKERID || ' ' || ORDERID FROM ChTmp2Bk WHERE "
                                   "TEMPLATEID = '%1' ORDER BY ORDERID")
                        .arg(TwFollowUp));
    }
    // Gives the drop point for a drag onto the node with this key. The cast is unchecked, so the
    // tree must really be a TdxDBTreeList, and the key must belong to a node in it.
    static QPoint Center(TCustomdxTreeList *Tree, const QString &Key) {
        return Tree->NodeRect(static_cast<TdxDBTreeList *>(Tree)->FindNodeByKeyValue(Variant(Key)))
            .center();
    }
    // Uses EXPECT because the ASSERT macros need a function returning void. The result can
    // therefore be null, and the caller has to assert it before use.
    TfrmTemplateEditor *OpenEditor() {
        EXPECT_TRUE(uTemplateEditor::EditTemplate(TwFollowUp, nullptr));
        auto *Editor = Last<TfrmTemplateEditor>();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
};

TEST_F(TemplateWindows, TheManagerSearchesByNameAndStatusAndDeleteRetiresATemplate) {
    uTemplateManager::ManageTemplates(nullptr);
    auto *Manager = Last<TfrmTemplateManager>();
    ASSERT_TRUE(Manager);
    ShowActive(*Manager);
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch),
              (QStringList{"Template Name", "Type", "Active"}));
    // Sets both criteria, clicks the search button as a user would, and returns the names from the
    // dataset behind the grid in its row order.
    const auto Search = [&](const char *Name, const char *Status) {
        Manager->rowTemplateName->SetText(QLatin1String(Name));
        Manager->rowActiveStatus->SetText(QLatin1String(Status));
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        return Column(Manager->cdsSearch, "TEMPLATENAME");
    };
    // The match ignores case and may lie anywhere in the name: "visit" finds "Follow-up Visit".
    EXPECT_EQ(Search("visit", "Active Only"), (QStringList{"Follow-up Visit", "Office Visit"}));
    EXPECT_EQ(Column(Manager->cdsSearch, "TEMPLATETYPECAPTION"), (QStringList{"S", "S"}));
    // A lone quote must be searched for as text. If it reached the SQL unescaped, the statement
    // would fail instead of giving no rows.
    EXPECT_EQ(Search("'", "Any"), QStringList{});
    EXPECT_EQ(Search("FOLLOW", "Inactive Only"), QStringList{});

    // Asserted because the delete below acts on the search result: with exactly one row there, no
    // other template can be hit.
    ASSERT_EQ(Search("FOLLOW", "Active Only"), QStringList{"Follow-up Visit"});
    // The click runs inside AnsweredBoxes, which deals with the message box and returns its text;
    // a box left open would block the test.
    const QStringList Boxes =
        AnsweredBoxes([&] { ClickToolbarItem(Manager->barManage, Manager->itmDelete); });
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QLatin1String("Templates cannot be deleted.")));
    // The row is still in the table and only its flag has changed, so retiring is an update and
    // not a DELETE.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEINACTIVE FROM ChTemplt WHERE TEMPLATEID = '%1'")
                       .arg(TwFollowUp)),
              QStringList{"T"});
    // No new search was made here. The list has refreshed itself under "Active Only", so the
    // retired template has already left it.
    EXPECT_EQ(Column(Manager->cdsSearch, "TEMPLATENAME"), QStringList{});
    EXPECT_EQ(Search("FOLLOW", "Inactive Only"), QStringList{"Follow-up Visit"});
}

TEST_F(TemplateWindows, BrokersAreDraggedInReorderedRemovedAndSavedTogether) {
    TfrmTemplateEditor *Editor = OpenEditor();
    ASSERT_TRUE(Editor);
    // The order comes from ORDERID as SetUp stored it, and is the starting point for each list
    // below.
    EXPECT_EQ(Editor->LinkedBrokerIDs(), (QStringList{TwHistory, TwExamination, TwPlan}));
    EXPECT_EQ(Editor->tlsLinks->Items(1)->DisplayText(0), QStringLiteral("Examination"));

    // The plan dragged onto the history goes before it.
    SendTreeDrag(Editor->tlsLinks, {Editor->tlsLinks->FindNodeByKeyValue(Variant(TwPlan))},
                 Editor->tlsLinks, Center(Editor->tlsLinks, TwHistory));
    EXPECT_EQ(Editor->LinkedBrokerIDs(), (QStringList{TwPlan, TwHistory, TwExamination}));
    EXPECT_TRUE(Editor->Modified());

    // A broker dragged in from the list of all brokers lands last with the next order.
    SendTreeDrag(Editor->tlsBrokers, {Editor->tlsBrokers->FindNodeByKeyValue(Variant(TwAbdomen))},
                 Editor->tlsLinks, QPoint(20, Editor->tlsLinks->viewport()->height() - 4));
    // The drop point is four pixels above the bottom of the view, below the three nodes, so it
    // means "append" and not "insert before a node".
    EXPECT_EQ(Editor->LinkedBrokerIDs(),
              (QStringList{TwPlan, TwHistory, TwExamination, TwAbdomen}));

    // Remove takes the focused one out.
    Editor->tlsLinks->SetFocusedNode(Editor->tlsLinks->FindNodeByKeyValue(Variant(TwHistory)));
    ClickToolbarItem(Editor->barLinks, Editor->actRemove);
    EXPECT_EQ(Editor->LinkedBrokerIDs(), (QStringList{TwPlan, TwExamination, TwAbdomen}));

    // The fixed brokers are never edited here.
    Editor->tlsBrokers->SetFocusedNode(
        Editor->tlsBrokers->FindNodeByKeyValue(Variant(QStringLiteral("EXAM"))));
    // The action follows the focused node: it is off for the fixed broker "EXAM" and on again for
    // the Abdomen broker, so the check covers both directions.
    EXPECT_FALSE(Editor->actEditBroker->isEnabled());
    Editor->tlsBrokers->SetFocusedNode(Editor->tlsBrokers->FindNodeByKeyValue(Variant(TwAbdomen)));
    EXPECT_TRUE(Editor->actEditBroker->isEnabled());

    // A failing save rolls the name and the links back together; the editor keeps its edits.
    Editor->edtTemplateName->selectAll();
    // The old name is selected, so typing replaces it instead of adding to it.
    QTest::keyClicks(Editor->edtTemplateName, QStringLiteral("Nachkontrolle"));
    // Only the Abdomen link is refused, so the new name and the other links may already be written
    // when the save fails. Without one transaction around them, the next two checks would find a
    // half-saved template.
    Exec(QStringLiteral("CREATE TRIGGER TwRefuseBoom BEFORE INSERT ON ChTmp2Bk WHEN "
                        "NEW.TEMPLATEBROKERID = '%1' BEGIN SELECT RAISE(ABORT, 'boom'); END")
             .arg(TwAbdomen));
    // The window's button shows the error; called directly it raises.
    EXPECT_ANY_THROW(Editor->Save(false, false, true));
    EXPECT_EQ(StoredLinks(), (QStringList{TwHistory + " 1", TwExamination + " 2", TwPlan + " 3"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATENAME FROM ChTemplt WHERE TEMPLATEID = '%1'")
                       .arg(TwFollowUp)),
              QStringList{"Follow-up Visit"});
    // The same window must still be open, or the checks below would use a freed editor.
    ASSERT_EQ(Last<TfrmTemplateEditor>(), Editor);
    EXPECT_EQ(Editor->LinkedBrokerIDs(), (QStringList{TwPlan, TwExamination, TwAbdomen}));

    Exec(QStringLiteral("DROP TRIGGER TwRefuseBoom"));
    // The second save succeeds without anything being entered again, which proves that the failed
    // one left the name and the links marked as changed.
    Editor->Save(false, false, true);
    // Orders are written afresh from the position in the list, starting at 0, so the gap left by
    // the removed history link is closed.
    EXPECT_EQ(StoredLinks(), (QStringList{TwPlan + " 0", TwExamination + " 1", TwAbdomen + " 2"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATENAME FROM ChTemplt WHERE TEMPLATEID = '%1'")
                       .arg(TwFollowUp)),
              QStringList{"Nachkontrolle"});
}

TEST_F(TemplateWindows, ANewTemplateNeedsANameAndIsStructured) {
    ASSERT_TRUE(uTemplateEditor::AddTemplate(nullptr));
    auto *Editor = Last<TfrmTemplateEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    // The defaults are set as soon as the editor opens, before any save: structured, active, and
    // with a 32-character ID already assigned.
    EXPECT_EQ(Field(Editor, "TEMPLATETYPE"), QStringLiteral("S"));
    EXPECT_EQ(Field(Editor, "TEMPLATEINACTIVE"), QStringLiteral("F"));
    EXPECT_EQ(Field(Editor, "TEMPLATEID").size(), 32);
    // The check itself shows the balloon at the empty name, so it has to run before the balloon's
    // text is read.
    EXPECT_FALSE(Editor->CheckValidity());
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("The template name cannot be blank.  Please enter a value for it."));
    QTest::keyClicks(Editor->edtTemplateName, QStringLiteral("Nachsorge"));
    EXPECT_TRUE(Editor->CheckValidity());
}

} // namespace
