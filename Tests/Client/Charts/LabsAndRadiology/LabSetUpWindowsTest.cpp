// The lab set-up windows against the local server with the demo practice's labs and lab
// readings, driven with the mouse and keys: a compendium loaded into a lab, a lab test's items,
// the lab's tests and items following the test, the lab editor's rules and the managers.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "Lab.Include.Shared.h"
#include "uLabEditor.h"
#include "uLabManager.h"
#include "uLabTestEditor.h"
#include "uLabTestManager.h"
#include "uLabTestsAndItemsEditor.h"

#include "uInsuranceGroupInclude.h"
#include "uLoadResultsToolWindow.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTTimerPool.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the lab set-up windows with simulated mouse and keys, then checks both what the windows
// show and what the database tables hold. Each test starts from the rows SetUp lays down, opens an
// editor or manager, works it through its own buttons and grids, and reads the outcome back with
// SQL. The tests share one local server, so the clean-up in SetUp is what keeps them independent
// of each other. Windows are freed only when FreeReleased runs, so checks that a window is gone
// come after it.
const QString CityLab = QStringLiteral("1A000000000000000000000000000001");
const QString RegionalLab = QStringLiteral("1A000000000000000000000000000002");
// The suite's own lab and test.
const QString OwnLab = QStringLiteral("7A000000000000000000000000000001");
// The suite's own IDs begin with 7, outside the 1A and 1B prefixes of the demo's labs and tests.
// SetUp deletes by those prefixes, so a new ID used for a lab or test here must not start with 1A
// or 1B, or its rows would survive into the next test.
const QString OwnTest = QStringLiteral("7B000000000000000000000000000001");
const QString Glucose = QStringLiteral("5D000000000000000000000000000021");
const QString HDL = QStringLiteral("6C000000000000000000000000000002");

// Fixture for the lab windows. The static helpers either act as a user would (click, type, choose)
// or read a grid or table back as a list of strings, so that one EXPECT_EQ compares content, count
// and order together.
class LabSetUpWindows : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        // Runs once for the whole suite, so whatever a test saves stays on the server until the
        // next SetUp removes it.
        ASSERT_TRUE(StartDemoPractice({}));
    }
    // Puts the lab tables back before each test. Link and item rows are deleted before the tests
    // and labs they name, and the inserts run the other way round. Rows that a compendium load
    // added, such as a new test with a generated ID, go too because the deletes match by prefix
    // and not by known IDs. The UPDATE is needed because one test saves a different provider
    // identifier into the regional lab, which the deletes leave in place.
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Labs", "Lab Tests", "Vital/Lab Readings"});
        // Only the demo's own set-up stays from test to test; the suite's lab offers the lipid
        // panel under results identifier LP99 without an order code, and its test has no items.
        for (const char *Sql : {
                 "DELETE FROM CHLABTESTITEM WHERE LABID NOT LIKE '1A%' OR LABTESTID NOT LIKE "
                 "'1B%'",
                 "DELETE FROM CHLABTOTEST WHERE LABID NOT LIKE '1A%' OR LABTESTID NOT LIKE '1B%'",
                 "DELETE FROM CHLBTESTLINK WHERE LABTESTID NOT LIKE '1B%'",
                 "DELETE FROM CHLBTEST WHERE LABTESTID NOT LIKE '1B%'",
                 "DELETE FROM CHLABS WHERE LABID NOT LIKE '1A%'",
                 "UPDATE CHLABS SET PROVIDERIDENTIFIERTYPE = 'O', PROVIDERNUMBERTYPEID = 2 WHERE "
                 "LABID = '1A000000000000000000000000000002'",
                 "INSERT INTO CHLABS (LABID, LABNAME) VALUES "
                 "('7A000000000000000000000000000001', 'Suite Lab')",
                 "INSERT INTO CHLBTEST (LABTESTID, LABTESTNAME) VALUES "
                 "('7B000000000000000000000000000001', 'Suite panel')",
                 "INSERT INTO CHLABTOTEST (LABTOTESTID, LABID, LABTESTID, LABIDENTIFIER, "
                 "LABORDERIDENTIFIER) VALUES ('7C000000000000000000000000000001', "
                 "'7A000000000000000000000000000001', '1B000000000000000000000000000004', "
                 "'LP99', NULL), ('7C000000000000000000000000000002', "
                 "'7A000000000000000000000000000001', '1B000000000000000000000000000006', "
                 "'GLU', 'GLU')",
             })
            Exec(QLatin1String(Sql));
    }

    // Opens the editor for the record through its editor class, then fetches the window with Last.
    // The result is null when no such editor came up, so callers assert on it before use. The
    // window is shown and activated here because the clicks and keys that follow need laid-out,
    // active widgets.
    template <class TEditor> TEditor *Edit(const QString &ID) {
        EditorClassOf<TEditor>().NewOrShowExisting(ID, Main);
        TEditor *Editor = Last<TEditor>();
        if (Editor)
            ShowAtItsSize(*Editor);
        return Editor;
    }
    // The next file dialog gets the path typed into its name box and Enter.
    static void AnswerFileDialog(const QString &Path) {
        // Has to be set up before the click that opens the dialog, since that click comes back
        // only after the file has been chosen. The name box is found by the object name Qt gives
        // it in its own dialog; a native dialog has no such child. A failing ASSERT leaves just
        // this callback, not the test.
        WhenShown<QFileDialog>([Path](QFileDialog &Dialog) {
            auto *Name = Dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(Name, nullptr);
            Name->setText(Path);
            QTest::keyClick(Name, Qt::Key_Return);
        });
    }
    // The "Load Compendium" button clicked and the file chosen; the results window's lines,
    // the groups with their counts, as "group: line".
    static QStringList LoadWithTheMouse(TfrmLabTestsAndItemsEditor *Editor, const QString &File) {
        // The answer is registered first, then the button is clicked; by the time the click
        // returns, the load is done and its results can be read.
        AnswerFileDialog(File);
        ClickToolbarItem(Editor->barTests, Editor->itmLoadCompendium);
        QStringList Lines;
        TfrmLoadResultsToolWindow *Results = Editor->LoadResults();
        // Walks the results tree three levels deep and indents by two spaces a level: a top line
        // such as "Results" has none, a group such as "  Added (1)" has two, an entry such as "
        // 082016 - Vitamin B12" has four. The expected lists in the tests rely on this
        // indentation.
        for (int I = 0; I < Results->tvwResults->topLevelItemCount(); ++I) {
            QTreeWidgetItem *Line = Results->tvwResults->topLevelItem(I);
            Lines << Line->text(0);
            for (int C = 0; C < Line->childCount(); ++C) {
                Lines << QStringLiteral("  ") + Line->child(C)->text(0);
                for (int G = 0; G < Line->child(C)->childCount(); ++G)
                    Lines << QStringLiteral("    ") + Line->child(C)->child(G)->text(0);
            }
        }
        return Lines;
    }
    // Reads one column from the model, not from the painted view, so rows scrolled out of sight
    // are included. Columns count from 0, and a null value comes back as an empty string.
    static QStringList GridColumn(TdxDBGrid *Grid, int Column) {
        QStringList Texts;
        QAbstractItemModel *Model = Grid->model();
        for (int Row = 0; Row < Model->rowCount(); ++Row)
            Texts << Model->data(Model->index(Row, Column)).toString();
        return Texts;
    }
    // Clicks the middle of the row's first cell. The position is in viewport coordinates, so the
    // row must be within the visible part of the grid.
    static void ClickRow(TdxDBGrid *Grid, int Row) {
        const QModelIndex Index = Grid->model()->index(Row, 0);
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(Index).center());
    }
    // One line per test the own lab offers, as "name results identifier/order code". The ifnull
    // calls matter because joining text with NULL gives NULL in SQL; the lipid panel from SetUp
    // therefore reads "Lipid panel LP99/-". The inner join drops a row whose test does not exist,
    // so such a row shows up as a missing line.
    static QStringList OwnLabTests() {
        return Rows(QStringLiteral(
            "SELECT t.LABTESTNAME || ' ' || ifnull(lt.LABIDENTIFIER, '-') || '/' || "
            "ifnull(lt.LABORDERIDENTIFIER, '-') FROM CHLABTOTEST lt JOIN CHLBTEST t ON "
            "t.LABTESTID = lt.LABTESTID WHERE lt.LABID = '7A000000000000000000000000000001' "
            "ORDER BY t.LABTESTNAME"));
    }
    // The stored items of a test as "position name", for instance "0 Triglycerides", sorted by
    // position, which counts from 0.
    static QStringList Items(const QString &Test) {
        return Rows(QStringLiteral("SELECT l.ORDERID || ' ' || d.READNAME FROM CHLBTESTLINK l "
                                   "JOIN CHREADDF d ON d.READDEFINITIONID = l.READDEFINITIONID "
                                   "WHERE l.LABTESTID = '%1' ORDER BY l.ORDERID")
                        .arg(Test));
    }
    // The box's entry chosen with the keys, from its first.
    static bool Choose(TKelDBIDComboBox *Box, const QString &Text) {
        // Home goes to the first entry, then Down is pressed until the shown text equals Text. The
        // count limits the presses, so a text that is not in the box ends the loop and returns
        // false. Callers assert on the result.
        Box->setFocus();
        QTest::keyClick(Box, Qt::Key_Home);
        for (int I = 0; I < Box->count() && Box->ShowText(Box->currentIndex()) != Text; ++I)
            QTest::keyClick(Box, Qt::Key_Down);
        return Box->ShowText(Box->currentIndex()) == Text;
    }
    // Shown at the size it has, and active.
    static void ShowAtItsSize(QWidget &Window) {
        // The outcome of the wait is dropped on purpose: a window that does not become active in
        // time does not fail the test here.
        Window.show();
        QApplication::setActiveWindow(&Window);
        (void)QTest::qWaitForWindowActive(&Window);
    }
    // The available item's row clicked.
    static void ClickAvailable(TfrmLabTestEditor *Test, const QString &ID, bool Double = false) {
        // Finds the row by the ID kept in its user data, as the shown text need not be unique. The
        // count is read again on each pass because a double click can take the item out of the
        // list. An ID that is not listed clicks nothing.
        for (int I = 0; I < Test->lbxAvailable->count(); ++I)
            if (Test->lbxAvailable->item(I)->data(Qt::UserRole).toString() == ID) {
                const QPoint At =
                    Test->lbxAvailable->visualItemRect(Test->lbxAvailable->item(I)).center();
                QTest::mouseClick(Test->lbxAvailable->viewport(), Qt::LeftButton, {}, At);
                if (Double)
                    QTest::mouseDClick(Test->lbxAvailable->viewport(), Qt::LeftButton, {}, At);
            }
    }
    // The editor closed as a user does; its question, if it asks, answered Yes.
    static void CloseAnswering(TForm *Form) {
        // Closing may bring up a question, so it runs inside AnsweredBoxes. FreeReleased then
        // frees the closed window, and the caller's pointer must not be used afterwards.
        AnsweredBoxes([Form] { Form->close(); });
        FreeReleased();
    }

    // Google Test builds a new fixture for each test, so each one gets its own folder, deleted
    // with its contents when the fixture goes.
    QTemporaryDir Folder;
};

} // namespace

TEST_F(LabSetUpWindows, ACompendiumLoadsIntoTheLabAndReachesTheServerOnlyWithTheSave) {
    const QString File = Folder.filePath(QStringLiteral("suite compendium.csv"));
    {
        // The inner block closes the file, and so flushes it, before the editor reads it. The rows
        // cover a quoted name with a comma, a code listed twice and a code with a leading zero.
        QFile Out(File);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write("Test Number,Order Code,Order Name\r\n"
                  "1,GLU,\"Glucose, fasting\"\r\n"
                  "2,LP99,Lipid panel\r\n"
                  "3,LP99,Lipid panel\r\n"
                  "4,082016,Vitamin B12\r\n");
    }
    // Both the lab's rows and the number of tests are kept, since a load can add to either table
    // and a cancel must leave both alone.
    const QStringList Before = OwnLabTests();
    const QString TestsBefore = Rows(QStringLiteral("SELECT count(*) FROM CHLBTEST")).value(0);
    // The four rows give three results. GLU is already an order code of the lab. LP99 is known
    // only as a results identifier, so it counts as matched, and its second row adds nothing.
    // 082016 is unknown and becomes a new test, its leading zero kept.
    const QStringList Expected{QStringLiteral("Loading compendium from: ") + File,
                               "Order Code Column Header Found: Order Code",
                               "Order Name Column Header Found: Order Name",
                               "Results",
                               "  Already Existed (1)",
                               "    GLU - Glucose, fasting",
                               "  Matched (1)",
                               "    LP99 - Lipid panel",
                               "  Added (1)",
                               "    082016 - Vitamin B12",
                               "  Not Matched (0)"};

    TfrmLabTestsAndItemsEditor *Editor = Edit<TfrmLabTestsAndItemsEditor>(OwnLab);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(LoadWithTheMouse(Editor, File), Expected);
    EXPECT_TRUE(Editor->LoadResults()->isVisible());
    EXPECT_TRUE(Editor->Modified());
    // Cancel: nothing of it on the server.
    AnsweredBoxes([Editor] { QTest::mouseClick(Editor->bbnCancel, Qt::LeftButton); });
    // The cancelled editor must be freed before Last is asked, otherwise it could still be found.
    FreeReleased();
    EXPECT_EQ(Last<TfrmLabTestsAndItemsEditor>(), nullptr);
    EXPECT_EQ(OwnLabTests(), Before);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHLBTEST")).value(0), TestsBefore);

    // Again, saved: the new test exists before the lab's row that names it, in one request.
    Editor = Edit<TfrmLabTestsAndItemsEditor>(OwnLab);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(LoadWithTheMouse(Editor, File), Expected);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_FALSE(Editor->Modified());
    // The match filled in the lipid panel's empty order code, so LP99/- became LP99/LP99. The new
    // test carries its code in both places.
    EXPECT_EQ(OwnLabTests(), (QStringList{"Glucose, fasting GLU/GLU", "Lipid panel LP99/LP99",
                                          "Vitamin B12 082016/082016"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LABTESTINACTIVE FROM CHLBTEST WHERE LABTESTNAME = "
                                  "'Vitamin B12'")),
              QStringList{"F"});
    // The same file once more decides nothing new.
    const QStringList Again = LoadWithTheMouse(Editor, File);
    // All three distinct codes are now order codes of the lab, which is why LP99 has moved from
    // matched to already existing.
    EXPECT_TRUE(Again.contains(QStringLiteral("  Already Existed (3)")))
        << Again.join(u'\n').toStdString();
    EXPECT_TRUE(Again.contains(QStringLiteral("  Added (0)")));
    CloseAnswering(Editor);
}

TEST_F(LabSetUpWindows, ATestsItemsAreAddedRemovedAndMovedAndTheLabsItemsFollowTheTest) {
    Exec(QStringLiteral("INSERT INTO CHLABTOTEST (LABTOTESTID, LABID, LABTESTID) VALUES "
                        "('7C000000000000000000000000000003', '%1', '%2')")
             .arg(OwnLab, OwnTest));
    // An identifier kept for a reading the test no longer has.
    Exec(QStringLiteral("INSERT INTO CHLABTESTITEM (LABID, LABTESTID, READDEFINITIONID, "
                        "LABIDENTIFIER) VALUES ('%1', '%2', '%3', 'OLD')")
             .arg(OwnLab, OwnTest, HDL));
    TfrmLabTestsAndItemsEditor *Lab = Edit<TfrmLabTestsAndItemsEditor>(OwnLab);
    ASSERT_NE(Lab, nullptr);
    EXPECT_EQ(Lab->windowTitle(), QStringLiteral("Edit lab tests and items for lab: Suite Lab"));
    EXPECT_TRUE(Lab->Modified()) << "the stale item went at once";

    // Opened while the lab editor is still up, because the later checks depend on that lab editor
    // taking in what is saved here.
    auto *Test = Edit<TfrmLabTestEditor>(OwnTest);
    ASSERT_NE(Test, nullptr);
    EXPECT_EQ(Test->bedProcedure->Text(), QStringLiteral("< None Selected >"));
    EXPECT_TRUE(Test->lblNoSelected->isVisible());
    const QStringList Available = Test->AvailableItemIDs();
    ASSERT_TRUE(Available.contains(Glucose));
    EXPECT_FALSE(Available.contains(QStringLiteral("6C000000000000000000000000000011")))
        << "an inactive reading is not offered";
    // Three items: Glucose by a double click, then HDL and Triglycerides by the button.
    const QString Triglycerides = QStringLiteral("6C000000000000000000000000000003");
    ClickAvailable(Test, Glucose, true);
    ClickAvailable(Test, HDL);
    QTest::mouseClick(Test->btnAddToSelected, Qt::LeftButton);
    ClickAvailable(Test, Triglycerides);
    QTest::mouseClick(Test->btnAddToSelected, Qt::LeftButton);
    EXPECT_EQ(Test->SelectedItemIDs(), (QStringList{Glucose, HDL, Triglycerides}));
    EXPECT_FALSE(Test->AvailableItemIDs().contains(Glucose));
    // The first out: the others move up; the last then one place up.
    Test->tlsSelected->SetFocusedNode(Test->tlsSelected->Items(0));
    QTest::mouseClick(Test->btnRemoveFromSelected, Qt::LeftButton);
    EXPECT_TRUE(Test->AvailableItemIDs().contains(Glucose)) << "offered again";
    // After the removal the list is HDL at 0 and Triglycerides at 1. Moving index 1 up gives
    // Triglycerides, HDL, and the save stores them as positions 0 and 1.
    Test->tlsSelected->SetFocusedNode(Test->tlsSelected->Items(1));
    ClickToolbarItem(Test->barSelected, Test->itmMoveUp);
    EXPECT_EQ(Test->SelectedItemIDs(), (QStringList{Triglycerides, HDL}));
    QTest::mouseClick(Test->bbnSave, Qt::LeftButton);
    ASSERT_FALSE(Test->Modified());
    EXPECT_EQ(Items(OwnTest), (QStringList{"0 Triglycerides", "1 HDL Cholesterol"}));

    // The open lab heard the save: the test's items are there with empty identifiers.
    ASSERT_TRUE(Lab->tblTests->Locate(QStringLiteral("LABTESTID"), Variant(OwnTest)));
    // Called directly because moving to another test only starts a timer for the refresh; without
    // this the items checked next could still belong to the previous test.
    Lab->RefreshItems();
    EXPECT_EQ(Lab->lblItems->text(), QStringLiteral(" Lab Test Items: Suite panel"));
    EXPECT_EQ(GridColumn(Lab->grdItems, 0), (QStringList{"Triglycerides", "HDL Cholesterol"}));
    EXPECT_EQ(GridColumn(Lab->grdItems, 3), (QStringList{QString(), QString()}));
    QTest::mouseClick(Lab->bbnSave, Qt::LeftButton);
    // count(*) counts rows while count(LABIDENTIFIER) skips NULL, so "2 0" means two items stored
    // with NULL identifiers, not empty strings.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) || ' ' || count(LABIDENTIFIER) FROM "
                                  "CHLABTESTITEM WHERE LABID = '%1' AND LABTESTID = '%2'")
                       .arg(OwnLab, OwnTest)),
              QStringList{"2 0"})
        << "the two items stored, the stale one gone";
    CloseAnswering(Test);
    CloseAnswering(Lab);
}

TEST_F(LabSetUpWindows, TestsComeFromTheTestManagerOnceAndGoWithTheirItems) {
    const QStringList Before = OwnLabTests();
    TfrmLabTestsAndItemsEditor *Editor = Edit<TfrmLabTestsAndItemsEditor>(OwnLab);
    ASSERT_NE(Editor, nullptr);
    // Every test to choose from; the one the lab offers already is left as it is.
    ClickToolbarItem(Editor->barTests, Editor->itmAddTest);
    auto *Manager = Last<TfrmLabTestManager>();
    ASSERT_NE(Manager, nullptr);
    EXPECT_FALSE(Manager->rowOrderIdentifier->Visible()) << "no lab, no order codes";
    // The manager's list is already filled when it opens from the editor, so no search is clicked
    // first.
    const QStringList Names = GridColumn(Manager->grdSearch, 0);
    // One clicked, the other added to it with Ctrl.
    for (const char *Name : {"Hemoglobin A1c", "Lipid panel"}) {
        const int Row = int(Names.indexOf(QLatin1String(Name)));
        ASSERT_GE(Row, 0) << Name;
        const QModelIndex Index = Manager->grdSearch->model()->index(Row, 0);
        // A plain click starts the selection and a Ctrl click extends it. The names are told apart
        // by their first letter, so a name added to this list needs that condition looked at as
        // well.
        QTest::mouseClick(Manager->grdSearch->viewport(), Qt::LeftButton,
                          *Name == 'L' ? Qt::ControlModifier : Qt::NoModifier,
                          Manager->grdSearch->visualRect(Index).center());
    }
    ClickToolbarItem(Manager->barManage, Manager->itmSelect);
    FreeReleased();
    EXPECT_EQ(GridColumn(Editor->grdTests, 0),
              (QStringList{"Glucose, fasting", "Hemoglobin A1c", "Lipid panel"}));
    ClickRow(Editor->grdTests, 1);
    // Fills the items for the clicked row at once instead of waiting for the timer.
    Editor->RefreshItems();
    EXPECT_EQ(GridColumn(Editor->grdItems, 0), QStringList{"Hemoglobin A1c"})
        << "the new test's item, to be identified";
    // Removing asks first; Yes takes the test and its items.
    ClickRow(Editor->grdTests, 0);
    Editor->RefreshItems();
    ASSERT_EQ(GridColumn(Editor->grdItems, 0), QStringList{"Glucose"});
    const QStringList Asked =
        AnsweredBoxes([Editor] { ClickToolbarItem(Editor->barTests, Editor->itmRemoveTest); });
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith(QStringLiteral("Upon deletion of the selected lab test")));
    EXPECT_EQ(GridColumn(Editor->grdTests, 0), (QStringList{"Hemoglobin A1c", "Lipid panel"}));
    EXPECT_FALSE(Editor->lblItems->text().contains(QStringLiteral("Glucose")))
        << Editor->lblItems->text().toStdString();
    // The items table is normally narrowed to the current test, so Glucose would be absent from
    // view in any case. Lifting the filter makes the check cover the items of all the lab's tests.
    Editor->tblItems->SetFiltered(false);
    EXPECT_FALSE(FieldValues(Editor->tblItems, QStringLiteral("READNAME")).contains("Glucose"))
        << "its items went with it";
    // Cancelled: the server keeps what it had.
    AnsweredBoxes([Editor] { QTest::mouseClick(Editor->bbnCancel, Qt::LeftButton); });
    FreeReleased();
    EXPECT_EQ(OwnLabTests(), Before);
}

TEST_F(LabSetUpWindows, ClosingWhileTheItemsRefreshIsPendingClosesAtOnceAndDropsIt) {
    // A QPointer turns null when the editor is deleted, which is how the test sees that it has
    // gone.
    QPointer<TfrmLabTestsAndItemsEditor> Editor = Edit<TfrmLabTestsAndItemsEditor>(CityLab);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(
        GridColumn(Editor->grdTests, 0),
        (QStringList{"Complete blood count", "Hemoglobin A1c", "Lipid panel", "Rapid strep test"}));
    ClickRow(Editor->grdTests, 2);
    // The handle is copied while the editor lives, so the pool can still be asked about it after
    // the editor is freed. A refresh left active would fire for an editor that no longer exists.
    const int Handle = Editor->RefreshTimerHandle();
    ASSERT_GE(Handle, 0) << "the move waits for the timer";
    ASSERT_TRUE(ZOLTGlobals()->TimerPool->IsActive(Handle));
    Editor->close();
    FreeReleased();
    EXPECT_FALSE(Editor) << "closed at once";
    EXPECT_FALSE(ZOLTGlobals()->TimerPool->IsActive(Handle));
}

TEST_F(LabSetUpWindows, ACustomProviderIdentifierNeedsItsNumberTypeAndOnlyItKeepsOne) {
    auto *Editor = Edit<TfrmLabEditor>(RegionalLab);
    ASSERT_NE(Editor, nullptr);
    // isHidden reads the widget's own flag, whereas isVisible also depends on its parents being
    // shown. The picker starts out shown because SetUp gives this lab type 'O' with a number type.
    EXPECT_FALSE(Editor->sdfProviderNumberType->isHidden());
    EXPECT_EQ(Editor->cbxLabType->ShowText(Editor->cbxLabType->currentIndex()),
              QStringLiteral("LabCorp"));
    // NPI: the custom picker goes, and the saved lab keeps no custom number type.
    ASSERT_TRUE(Choose(Editor->cbxProviderIdentifier, QStringLiteral("NPI")));
    EXPECT_TRUE(Editor->sdfProviderNumberType->isHidden());
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // The two columns are joined into one text, with '-' for NULL: "N-" is type N with no number
    // type left.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROVIDERIDENTIFIERTYPE || ifnull(PROVIDERNUMBERTYPEID, "
                                  "'-') FROM CHLABS WHERE LABID = '%1'")
                       .arg(RegionalLab)),
              QStringList{"N-"});
    // "Other..." without a number type is not saved.
    ASSERT_TRUE(Choose(Editor->cbxProviderIdentifier, QStringLiteral("Other...")));
    EXPECT_FALSE(Editor->sdfProviderNumberType->isHidden());
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // The refused save shows in three places: the editor stays modified, the balloon gives the
    // reason, and the table still holds the 'N' saved before.
    EXPECT_TRUE(Editor->Modified());
    EXPECT_TRUE(Balloon(Editor).startsWith(
        QStringLiteral("You have selected to use a custom provider identifier")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROVIDERIDENTIFIERTYPE FROM CHLABS WHERE LABID = '%1'")
                       .arg(RegionalLab)),
              QStringList{"N"});
    // "Edit Tests" on a changed lab asks to save it first; No keeps it where it is.
    const QStringList Asked =
        AnsweredBoxes([Editor] { QTest::mouseClick(Editor->bbnEditTests, Qt::LeftButton); }, false);
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_EQ(Last<TfrmLabTestsAndItemsEditor>(), nullptr);
    CloseAnswering(Editor);

    // An unchanged lab opens its tests straight away.
    Editor = Edit<TfrmLabEditor>(CityLab);
    ASSERT_NE(Editor, nullptr);
    QTest::mouseClick(Editor->bbnEditTests, Qt::LeftButton);
    TfrmLabTestsAndItemsEditor *Tests = Last<TfrmLabTestsAndItemsEditor>();
    ASSERT_NE(Tests, nullptr);
    EXPECT_EQ(Tests->PKValue(), CityLab);
    CloseAnswering(Tests);
    CloseAnswering(Editor);
}

TEST_F(LabSetUpWindows, TheManagersFindLabsAndTestsAndShowTheLabsOrderCodes) {
    uLabManager::ManageLabs(Main);
    auto *Labs = Last<TfrmLabManager>();
    ASSERT_NE(Labs, nullptr);
    EXPECT_EQ(Labs->windowTitle(), QStringLiteral("Lab Manager"));
    // The search leaves out inactive labs unless told otherwise, so "Any" is needed to find Valley
    // Hospital Lab.
    Labs->rowActiveStatus->SetText(QStringLiteral("Any"));
    ClickToolbarItem(Labs->barSearch, Labs->itmSearch);
    EXPECT_EQ(ShownColumnCaptions(Labs->grdSearch), (QStringList{"Lab Name", "Phone", "Inactive"}));
    const QStringList Names = GridColumn(Labs->grdSearch, 0);
    const int Valley = int(Names.indexOf(QStringLiteral("Valley Hospital Lab")));
    ASSERT_GE(Valley, 0) << Names.join(u',').toStdString();
    EXPECT_EQ(GridColumn(Labs->grdSearch, 1).value(Valley), QString()) << "no phone, no text";
    // Shows that the phone column does carry text for another lab, so the empty cell above means a
    // missing number and not an unfilled column.
    EXPECT_FALSE(GridColumn(Labs->grdSearch, 1).value(0).isEmpty());
    // Active only by default after clearing.
    ClickToolbarItem(Labs->barSearch, Labs->itmClear);
    ClickToolbarItem(Labs->barSearch, Labs->itmSearch);
    EXPECT_FALSE(GridColumn(Labs->grdSearch, 0).contains(QStringLiteral("Valley Hospital Lab")));
    Labs->close();

    // For a lab: its tests with its order codes, found by them too.
    auto *Tests = TfrmZOLTForm::CreateMDI<TfrmLabTestManager>(FOwner.get());
    // The lab is set before Manage opens the window; the title, the order identifier row and the
    // extra grid column all follow from it.
    Tests->SetLab(CityLab, QStringLiteral("City Lab"));
    Tests->Manage(Main);
    EXPECT_EQ(Tests->windowTitle(), QStringLiteral("Lab Test Manager - City Lab"));
    EXPECT_TRUE(Tests->rowOrderIdentifier->Visible());
    // Only the beginning of the code is typed: "3037" finds the test whose full order identifier
    // is 303756.
    Tests->rowOrderIdentifier->SetText(QStringLiteral("3037"));
    ClickToolbarItem(Tests->barSearch, Tests->itmSearch);
    EXPECT_EQ(ShownColumnCaptions(Tests->grdSearch),
              (QStringList{"Lab Test Name", "Order Identifier", "Inactive"}));
    EXPECT_EQ(GridColumn(Tests->grdSearch, 0), QStringList{"Lipid panel"});
    EXPECT_EQ(Tests->LabOrderIdentifier(), QStringLiteral("303756"));
    Tests->close();
    // Without one: every active test, no order identifier.
    uLabTestManager::ManageLabTests(Main);
    Tests = Last<TfrmLabTestManager>();
    ASSERT_NE(Tests, nullptr);
    ClickToolbarItem(Tests->barSearch, Tests->itmSearch);
    EXPECT_EQ(ShownColumnCaptions(Tests->grdSearch), (QStringList{"Lab Test Name", "Inactive"}));
    EXPECT_TRUE(GridColumn(Tests->grdSearch, 0).contains(QStringLiteral("Throat culture")));
    EXPECT_FALSE(GridColumn(Tests->grdSearch, 0).contains(QStringLiteral("Lead level (retired)")));
    EXPECT_FALSE(Tests->rowOrderIdentifier->Visible());
    Tests->close();
    // Frees the managers closed along the way before the fixture is torn down.
    FreeReleased();
}
