// Note sections of user templates against the local server with the demo practice, driven with
// clicks and keys: the template selection form's recording rules, the sex criterion, test mode,
// the user template editor's save with its order shift and message 90, a write the server
// refuses, quick picks saved, applied, managed and kept to their user, past picks, the template
// settings panel.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"

#include "uChartsNeighbourWindows.h"
#include "uPlugInIntfCharts.h"
#include "uQuickPickEditor.h"
#include "uQuickPickManager.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateInclude.h"
#include "uTemplateItemTextEditor.h"
#include "uTemplateSelectionSubform.h"
#include "uTemplateSettings.h"
#include "uUserTemplate.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The fixture's SQL spells this id out in its own text, so the constant and the statements have to
// be changed together. Tests also pick out their own rows by it, which works because the fixture
// removes the broker's earlier sections first.
const QString Broker = QStringLiteral("TSBROKER");
// An open encounter of Dana's (9) with three sections of the examination at 1, 2 and 3.
const QString OpenVisit = QStringLiteral("CT000000000000000000000000000001");
// The fixture does not insert this encounter. The test of a refused write opens a section in it
// for patient 7 and expects the server to turn the save down.
const QString SignedVisit = QStringLiteral("C0000000000000000000000000000001");
// The number is repeated as a literal in the fixture's encounter and section rows; a change here
// alone would leave those rows with another patient.
constexpr int Dana = 9;

// SetUp runs these in this order before each test. The deletes come first, so that a row left by
// an earlier test cannot collide with the inserts, and children go before parents: the answers and
// quick pick items are found through a subselect on ChBridge and TemplateQuickPicks, which would
// find nothing once those rows were gone. The sections One, Two and Three belong to another
// broker, so queries on TSBROKER see just what a test adds.
const char *const FixtureSql[] = {
    "DELETE FROM ChTmpVal WHERE BRIDGEID IN (SELECT BRIDGEID FROM ChBridge WHERE "
    "TEMPLATEBROKERID = 'TSBROKER' OR OWNERID = 'CT000000000000000000000000000001')",
    "DELETE FROM ChBridge WHERE TEMPLATEBROKERID = 'TSBROKER' OR OWNERID = "
    "'CT000000000000000000000000000001'",
    "DELETE FROM ChEncntr WHERE EncounterID = 'CT000000000000000000000000000001'",
    "DELETE FROM TemplateQuickPickItems WHERE QUICKPICKID IN (SELECT QUICKPICKID FROM "
    "TemplateQuickPicks WHERE TEMPLATEBROKERID = 'TSBROKER')",
    "DELETE FROM TemplateQuickPicks WHERE TEMPLATEBROKERID = 'TSBROKER'",
    "DELETE FROM ChTmpItm WHERE TEMPLATEBROKERID = 'TSBROKER'",
    "DELETE FROM ChTmpBrk WHERE TEMPLATEBROKERID = 'TSBROKER'",
    "INSERT INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERLABEL, "
    "TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS) VALUES ('TSBROKER', 'Test Sections', '', 'USR', "
    "'EXM')",
    // A header over a yes/no, a pair, two of exclusive group 3 and a memo; two top-level items
    // of group 3; a number; an item for each sex criterion.
    "INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME, "
    "TEMPLATEITEMTYPE, HASCHILD, ORDERID, GROUPID, GRAMMATICTEXT, RENDERINPARENT, NEWLINEBEFORE, "
    "NEWLINEAFTER, POSTEXT, NEGTEXT, CRITERIASEX) VALUES "
    "('TSHEADER', '-1', 'TSBROKER', 'Findings', 'G', 'T', 0, 0, 'Findings: ^.', 'F', 'F', 'T', "
    "'reports', 'denies', 'A'), "
    "('TSYESNO', 'TSHEADER', 'TSBROKER', 'Tired', 'B', 'F', 0, 0, 'tiredness', 'T', 'F', 'F', '', "
    "'', 'A'), "
    "('TSPAIR', 'TSHEADER', 'TSBROKER', 'Fever', 'P', 'F', 1, 0, 'fever', 'T', 'F', 'F', '', '', "
    "'A'), "
    "('TSGROUPA', 'TSHEADER', 'TSBROKER', 'Clear', 'B', 'F', 2, 3, 'clear', 'T', 'F', 'F', '', "
    "'', 'A'), "
    "('TSGROUPB', 'TSHEADER', 'TSBROKER', 'Cloudy', 'B', 'F', 3, 3, 'cloudy', 'T', 'F', 'F', '', "
    "'', 'A'), "
    "('TSMEMO', 'TSHEADER', 'TSBROKER', 'Notes', 'M', 'F', 4, 0, '', 'F', 'T', 'T', '', '', 'A'), "
    "('TSTOPA', '-1', 'TSBROKER', 'Seen before', 'B', 'F', 1, 3, 'Seen before.', 'F', 'F', 'F', "
    "'', '', 'A'), "
    "('TSTOPB', '-1', 'TSBROKER', 'Referred', 'B', 'F', 2, 3, 'Referred.', 'F', 'F', 'F', '', '', "
    "'A'), "
    "('TSNUMBER', '-1', 'TSBROKER', 'Pulse', 'I', 'F', 3, 0, 'Pulse ~.', 'F', 'F', 'F', '', '', "
    "'A'), "
    "('TSFEMALE', '-1', 'TSBROKER', 'Pregnant', 'B', 'F', 4, 0, 'Pregnant.', 'F', 'F', 'F', '', "
    "'', 'F'), "
    "('TSMALE', '-1', 'TSBROKER', 'Prostate', 'B', 'F', 5, 0, 'Prostate.', 'F', 'F', 'F', '', '', "
    "'M'), "
    "('TSALL', '-1', 'TSBROKER', 'Allergies', 'B', 'F', 6, 0, 'Allergies.', 'F', 'F', 'F', '', "
    "'', 'A'), "
    "('TSBLANK', '-1', 'TSBROKER', 'Smoker', 'B', 'F', 7, 0, 'Smoker.', 'F', 'F', 'F', '', '', "
    "' '), "
    "('TSPAIRTOP', '-1', 'TSBROKER', 'Chest pain', 'P', 'T', 8, 0, 'chest pain', 'F', 'F', 'F', "
    "'', '', 'A'), "
    "('TSPAIRKID', 'TSPAIRTOP', 'TSBROKER', 'At rest', 'B', 'F', 0, 0, 'at rest', 'T', 'F', 'F', "
    "'', '', 'A')",
    "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS, "
    "ENCOUNTERNAME) VALUES ('CT000000000000000000000000000001', 9, 45400, 'N', 'Recheck')",
    "INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, TEMPLATEBROKERID, "
    "TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, ORDERID) VALUES "
    "('BT000000000000000000000000000001', 'CT000000000000000000000000000001', 9, '', "
    "'7B000000000000000000000000000022', 'USR', 'One', 'EXM', 1), "
    "('BT000000000000000000000000000002', 'CT000000000000000000000000000001', 9, '', "
    "'7B000000000000000000000000000022', 'USR', 'Two', 'EXM', 2), "
    "('BT000000000000000000000000000003', 'CT000000000000000000000000000001', 9, '', "
    "'7B000000000000000000000000000022', 'USR', 'Three', 'EXM', 3)",
};

// Messages 90 as the open windows hear them, with whether the section was stored by then.
class TSectionRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Turns a message into a line of three words: encounter, section, and the result of Stored at
    // the moment of hearing. A section counted once by then gives "CT...01 <section> 1"; a message
    // sent ahead of its commit would end in 0. Other messages, and a 90 without a parameter, leave
    // no line.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg != EncounterMessages::SectionModified || !Param1)
            return;
        // Param1 carries the address of the sender's record. Its strings go into the line at once
        // and the address is not kept, so nothing depends on how long the record lives.
        const auto *Modified = reinterpret_cast<const TEncounterModified *>(Param1);
        Heard << QStringLiteral("%1 %2 %3")
                     .arg(Modified->EncounterID, Modified->BridgeID,
                          Stored ? Stored(Modified->BridgeID) : QString());
    }
    // Asked while the message is being handled, not afterwards, since a later query could not tell
    // whether the row was there when the message went out. Without a function the third word is
    // empty.
    std::function<QString(const QString &BridgeID)> Stored;
    // Lines in the order of arrival. Nothing clears them during a test, so a second save shows as
    // a size of 2.
    QStringList Heard;
};

// Gives the tests their data, a recorder window and helpers that work an editor as a user does. A
// test opens an editor with AddSection or EditTemplate, clicks and types through the row helpers,
// then compares the form's cache (Answers) and the database (Rows) with what it expects. Close or
// a save button ends the window.
class TemplateSections : public TChartsSuite {
protected:
    // Runs once for the whole suite, so the demo practice is not applied again between tests. A
    // test that changes a demo row puts it back itself, as the past pick test does with its label.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
    }
    // Brings the test's data, the login's settings and the recorder to a known state before an
    // editor is opened, so that the recorder hears the first message a test causes.
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({});
        for (const char *Sql : FixtureSql)
            Exec(QLatin1String(Sql));
        // The items the module gives the user's settings, as a login takes them.
        TZOLTDataList *Users = Login().AddConfig(QStringLiteral("Users"));
        // Just the items filed under "Users" are taken over, with their integer defaults. The
        // settings test reads one of the user's items back through the login after saving the
        // panel.
        for (const auto &Config : ChartsPlugIn()->Configs())
            if (Config.ConfigName == QLatin1String("Users"))
                Users->AddConfigItem(Config.ConfigItemName, std::int32_t(Config.ConfigValInt));
        // This setting and NoteLog make the login note deletions. The list is emptied after the
        // fixture, so that the quick pick manager's test can compare it whole with the one entry
        // its own deletion makes.
        Users->AddConfigItem(QStringLiteral("LogDeletes"), true);
        Login().NoteLog = true;
        Login().LogEntries.clear();
        Recorder = TfrmZOLTForm::CreateMDI<TSectionRecorder>(FOwner.get());
        // The count is 1 when the section's row exists and 0 when it does not; it becomes the last
        // word of a recorded line.
        Recorder->Stored = [](const QString &BridgeID) {
            return Rows(QStringLiteral("SELECT COUNT(*) FROM ChBridge WHERE BRIDGEID = '%1'")
                            .arg(BridgeID))
                .join(u',');
        };
    }

    // A new section of the test broker in the editor the note editor opens.
    TfrmUserTemplate *AddSection(const QString &EncounterID, int PatientID, int OrderID,
                                 const QString &BrokerID = Broker) {
        AddUserTemplate(BrokerID, EncounterID, PatientID, nullptr, OrderID, QStringLiteral("EXM"),
                        QString());
        return Opened();
    }
    // Takes the latest editor window and brings it into a state in which it can be clicked. Null
    // is handed on when no editor is open, so the tests assert the result before they use it. The
    // fixed size keeps the row geometry alike from test to test.
    TfrmUserTemplate *Opened() {
        TfrmUserTemplate *Editor = Last<TfrmUserTemplate>();
        if (Editor) {
            ShowActive(*Editor);
            Editor->resize(940, 560);
            // Laid out, so that the rows are where a click finds them.
            QTest::qWait(20);
        }
        return Editor;
    }
    static TInspector *Inspector(TfrmUserTemplate *Editor) { return Editor->frmSubform->insMain; }
    // Looks the row up anew at each call. Null means the item has no row at present: TSYESNO
    // before its header is opened, or TSMALE for a woman. The tests use that to prove an item
    // hidden; the click helpers need a row that exists.
    static TInspectorRow *Row(TfrmUserTemplate *Editor, const char *ItemID) {
        return Editor->frmSubform->ItemRow(QLatin1String(ItemID));
    }
    // A click on the row's value cell (on the part's box for a pair's part).
    static void Click(TfrmUserTemplate *Editor, TInspectorRow *Row) {
        TInspector *View = Inspector(Editor);
        // Column 0 of a row is its caption and column 1 its value. A pair has two boxes in its
        // value, so a click there must aim at one part's own rectangle; the middle of the whole
        // cell would not say which box is meant.
        const QRect At = Row->IsPart() ? View->PartRect(Row) : View->RowRect(Row, 1);
        // The rectangles are in the viewport's coordinates, and a scrolling view takes its mouse
        // events there, so the click goes to the viewport and not to the inspector itself.
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, At.center());
    }
    static void Click(TfrmUserTemplate *Editor, const char *ItemID) {
        Click(Editor, Row(Editor, ItemID));
    }
    // A pair's box: 0 positive, 1 negative.
    static TInspectorRow *Box(TfrmUserTemplate *Editor, const char *ItemID, int Part) {
        // The cast is not checked at run time, so ItemID must name an item of type P, such as
        // TSPAIR or TSPAIRTOP.
        return static_cast<TInspectorComplexRow *>(Row(Editor, ItemID))->Parts(Part);
    }
    // A row opened with a click on its arrow.
    static void Expand(TfrmUserTemplate *Editor, const char *ItemID) {
        // The arrow sits in the indentation to the left of the caption, and the click aims at its
        // middle: with a caption starting at x 40 and an indentation of 20 it lands at x 30. A
        // click on the arrow toggles, so the row has to be closed beforehand.
        TInspector *View = Inspector(Editor);
        const QRect Caption = View->RowRect(Row(Editor, ItemID), 0);
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {},
                          QPoint(Caption.left() - View->indentation() / 2, Caption.center().y()));
    }
    // The group header opened with a click on its caption.
    static void OpenHeader(TfrmUserTemplate *Editor) {
        TInspector *View = Inspector(Editor);
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {},
                          View->RowRect(Row(Editor, "TSHEADER"), 0).center());
    }
    // Typed into the row's editor, committed by clicking another row.
    static void Type(TfrmUserTemplate *Editor, const char *ItemID, const QString &Text,
                     const char *ThenClick = "TSNUMBER") {
        // Opens the cell with a click, finds the edit widget inside the viewport, types into it
        // and leaves it by a click elsewhere. ThenClick must name another row than ItemID, or the
        // editor is not left; that is why the quick pick test passes TSALL when it types into
        // TSNUMBER, the default. An assertion that fails here ends this helper and not the test.
        TInspector *View = Inspector(Editor);
        TInspectorRow *Target = Row(Editor, ItemID);
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->RowRect(Target, 1).center());
        ASSERT_TRUE(View->Editing()) << ItemID;
        // The cell's editor, where the keys go.
        QWidget *Edit = nullptr;
        // The widget depends on the item: a line edit for a single line, a plain text edit for a
        // memo with line breaks. Hidden widgets are passed over, because the viewport may hold
        // others than the one now open.
        for (QWidget *Child : View->viewport()->findChildren<QWidget *>())
            if (Child->isVisible() &&
                (qobject_cast<QLineEdit *>(Child) || qobject_cast<QPlainTextEdit *>(Child)))
                Edit = Child;
        ASSERT_NE(Edit, nullptr) << ItemID;
        Edit->setFocus();
        // The old value of a line edit is selected so that the keys replace it; without this,
        // typed digits would be mixed with those already there.
        if (auto *Line = qobject_cast<QLineEdit *>(Edit))
            Line->selectAll();
        TypeKeys(Edit, Text);
        // The click goes to the caption, column 0, so that it commits the text without answering
        // the row it lands on. After 72 is typed into TSNUMBER and TSALL's caption is clicked,
        // TSALL still has no answer.
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {},
                          View->RowRect(Row(Editor, ThenClick), 0).center());
    }
    // The section's answers in the form's cache: "item=value", a memo as "item=M:text".
    static QStringList Answers(TfrmUserTemplate *Editor) {
        QStringList Found;
        // This is the form's own dataset and not a copy: the walk moves its cursor and leaves it
        // at the end.
        TDataSet &Values = *Editor->frmSubform->Values();
        for (Values.First(); !Values.Eof(); Values.Next()) {
            // A memo's text is kept in ITEMMEMOVALUE and other answers in ITEMVALUE, so the type
            // decides which field is read. The "M:" keeps the two apart in a comparison: 72 stored
            // as a number reads "TSNUMBER=72", and as a memo "TSNUMBER=M:72".
            const QString Type = Values.FieldByName(QStringLiteral("ITEMTYPE"))->AsString();
            Found << Values.FieldByName(QStringLiteral("TEMPLATEITEMID"))->AsString() +
                         QLatin1Char('=') +
                         (Type == QLatin1String("M")
                              ? QStringLiteral("M:") +
                                    Values.FieldByName(QStringLiteral("ITEMMEMOVALUE"))->AsString()
                              : Values.FieldByName(QStringLiteral("ITEMVALUE"))->AsString());
        }
        // Sorted, so that a comparison does not depend on the order in which the answers were
        // recorded.
        Found.sort();
        return Found;
    }
    static QString ValueID(TfrmUserTemplate *Editor, const char *ItemID) {
        // Finds the key of the stored answer by its item. Comparing the key before and after a
        // change tells an answer that was changed in place from one that was deleted and added
        // anew.
        TDataSet &Values = *Editor->frmSubform->Values();
        return VarToStr(Values.Lookup(QStringLiteral("TEMPLATEITEMID"),
                                      Variant(QLatin1String(ItemID)),
                                      QStringLiteral("VALUEITEMID")));
    }
    // Ends the editor without saving its answers and then frees the released windows. The pointer
    // is not to be used afterwards; tests that go on assign a new one.
    static void Close(TfrmUserTemplate *Editor) {
        Editor->Cancel(true);
        FreeReleased();
    }

    // Created anew in SetUp, so its lines belong to the running test alone.
    TSectionRecorder *Recorder = nullptr;
};

} // namespace

// Runs a chain of clicks through one editor and compares the complete set of answers after each,
// then saves and compares the database, and at last opens the stored section again.
TEST_F(TemplateSections, TheRecordingRulesKeepAncestorsGroupsAndPairsWhole) {
    TfrmUserTemplate *Editor = AddSection(OpenVisit, Dana, 4);
    ASSERT_NE(Editor, nullptr);
    // Children wait for the header to be opened.
    ASSERT_EQ(Row(Editor, "TSYESNO"), nullptr);
    OpenHeader(Editor);
    ASSERT_NE(Row(Editor, "TSYESNO"), nullptr);
    // The steps build on one another, and Stored is everything answered so far, not just the
    // step's own effect. A step added in the middle therefore changes the expectation of those
    // after it.
    const struct {
        const char *Step;
        std::function<void()> Act;
        QStringList Stored;
    } Steps[] = {
        {"a yes/no under the header marks both",
         [&] { Click(Editor, "TSYESNO"); },
         {"TSHEADER=T", "TSYESNO=T"}},
        {"unchecking it removes both", [&] { Click(Editor, "TSYESNO"); }, {}},
        {"the pair's positive box",
         [&] { Click(Editor, Box(Editor, "TSPAIR", 0)); },
         {"TSHEADER=T", "TSPAIR=T"}},
        {"then its negative box",
         [&] { Click(Editor, Box(Editor, "TSPAIR", 1)); },
         {"TSHEADER=T", "TSPAIR=F"}},
        {"the first of group 3",
         [&] { Click(Editor, "TSGROUPA"); },
         {"TSGROUPA=T", "TSHEADER=T", "TSPAIR=F"}},
        {"the second of group 3 clears the first",
         [&] { Click(Editor, "TSGROUPB"); },
         {"TSGROUPB=T", "TSHEADER=T", "TSPAIR=F"}},
        {"two top-level items of group 3 both stay",
         [&] {
             // These two share group number 3 with TSGROUPA and TSGROUPB but have no parent item.
             // Both stay, and TSGROUPB under the header stays as well: a group number excludes
             // among the children of one header, not at the top level and not across levels.
             Click(Editor, "TSTOPA");
             Click(Editor, "TSTOPB");
         },
         {"TSGROUPB=T", "TSHEADER=T", "TSPAIR=F", "TSTOPA=T", "TSTOPB=T"}},
        {"a memo's text goes into ITEMMEMOVALUE",
         [&] { Type(Editor, "TSMEMO", QStringLiteral("Râles at both bases\nno wheeze")); },
         {"TSGROUPB=T", "TSHEADER=T", "TSMEMO=M:Râles at both bases\nno wheeze", "TSPAIR=F",
          "TSTOPA=T", "TSTOPB=T"}},
        {"a pair answered negative keeps its answer when a child is checked",
         [&] {
             // Checking a child marks its unanswered ancestors T, as TSYESNO did with TSHEADER.
             // Here the parent is a pair already answered F, and that answer must not turn into T.
             // The pair has to be opened first, so that the child has a row to click.
             Click(Editor, Box(Editor, "TSPAIRTOP", 1));
             Expand(Editor, "TSPAIRTOP");
             Click(Editor, "TSPAIRKID");
         },
         {"TSGROUPB=T", "TSHEADER=T", "TSMEMO=M:Râles at both bases\nno wheeze", "TSPAIR=F",
          "TSPAIRKID=T", "TSPAIRTOP=F", "TSTOPA=T", "TSTOPB=T"}},
    };
    QString PairValue;
    for (const auto &Step : Steps) {
        SCOPED_TRACE(Step.Step);
        Step.Act();
        // Sorted like the result of Answers, so that the lists in the table may be written in any
        // order.
        QStringList Expected = Step.Stored;
        Expected.sort();
        EXPECT_EQ(Answers(Editor), Expected);
        // The step is recognised by its text. If the text changed in the table alone, PairValue
        // would stay empty and the comparison of the keys after the loop would fail.
        if (QLatin1String(Step.Step) == QLatin1String("the pair's positive box"))
            PairValue = ValueID(Editor, "TSPAIR");
    }
    // Negative after positive changed the same row, and shows only the negative box checked.
    EXPECT_EQ(ValueID(Editor, "TSPAIR"), PairValue);
    EXPECT_FALSE(static_cast<TInspectorCheckRow *>(Box(Editor, "TSPAIR", 0))->Checked());
    EXPECT_TRUE(static_cast<TInspectorCheckRow *>(Box(Editor, "TSPAIR", 1))->Checked());
    EXPECT_TRUE(Editor->Modified());
    // The preview is the note engine's sentence of the answers.
    EXPECT_TRUE(Editor->rvwPreview->toPlainText().contains(
        QStringLiteral("reports cloudy, but not fever.")))
        << Editor->rvwPreview->toPlainText().toStdString();
    // The window closes with the save, so what follows is read from the database. The join by
    // broker finds this one section, since the fixture removed earlier ones. In the expected rows
    // the last field is the user's id, 1, and the memo's ITEMVALUE is empty.
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT TEMPLATEITEMID, ITEMVALUE, ITEMMEMOVALUE, USERID FROM "
                            "ChTmpVal v JOIN ChBridge b ON b.BRIDGEID = v.BRIDGEID WHERE "
                            "b.TEMPLATEBROKERID = 'TSBROKER' ORDER BY 1")),
        (QStringList{"TSGROUPB|T||1", "TSHEADER|T||1",
                     QStringLiteral("TSMEMO||Râles at both bases\nno wheeze|1"), "TSPAIR|F||1",
                     "TSPAIRKID|T||1", "TSPAIRTOP|F||1", "TSTOPA|T||1", "TSTOPB|T||1"}));
    // Opened again, the stored answers carry the marker.
    EditTemplate(Broker, Dana, OpenVisit, nullptr, QStringLiteral("USR"),
                 Rows(QStringLiteral("SELECT BRIDGEID FROM ChBridge WHERE TEMPLATEBROKERID = "
                                     "'TSBROKER'"))
                     .value(0));
    Editor = Opened();
    ASSERT_NE(Editor, nullptr);
    // TSTOPA was answered and stored, TSALL was not; the pair of checks shows that the marker
    // follows the stored answer and is not drawn on each row.
    EXPECT_FALSE(Row(Editor, "TSTOPA")->Image().isNull());
    EXPECT_TRUE(Row(Editor, "TSALL")->Image().isNull());
    Close(Editor);
}

TEST_F(TemplateSections, TheToolbarOpensClosesAndClearsTheRows) {
    TfrmUserTemplate *Editor = AddSection(OpenVisit, Dana, 4);
    ASSERT_NE(Editor, nullptr);
    TfrmTemplateSelectionSubform *Form = Editor->frmSubform;
    TInspector *View = Inspector(Editor);
    // The model index is built without a parent, so this works for top-level rows, which TSHEADER
    // and TSPAIRTOP both are. The row is looked up again at each call.
    const auto Open = [&](const char *ItemID) {
        return View->isExpanded(View->model()->index(Row(Editor, ItemID)->Index(), 0));
    };
    // With Smart Expand one row of a level is open at a time.
    ClickToolbarItem(Form->barMain, Form->itmSmartExpand);
    EXPECT_TRUE(Form->itmSmartExpand->isChecked());
    // The header is opened first and then the pair. Both are on the top level, so opening the
    // second has to close the first.
    OpenHeader(Editor);
    Expand(Editor, "TSPAIRTOP");
    EXPECT_TRUE(Open("TSPAIRTOP"));
    EXPECT_FALSE(Open("TSHEADER"));
    // Expand All leaves Smart Expand and opens everything; Collapse All closes it again.
    ClickToolbarItem(Form->barMain, Form->itmExpandAll);
    EXPECT_FALSE(Form->itmSmartExpand->isChecked());
    EXPECT_TRUE(Open("TSHEADER"));
    EXPECT_TRUE(Open("TSPAIRTOP"));
    ClickToolbarItem(Form->barMain, Form->itmCollapseAll);
    EXPECT_FALSE(Open("TSHEADER"));
    EXPECT_FALSE(Open("TSPAIRTOP"));
    // Clear asks first: No keeps the answers, Yes takes them all.
    Click(Editor, "TSALL");
    Click(Editor, "TSTOPA");
    const QString Question = QStringLiteral("This will clear your current selections for this "
                                            "template.  Are you sure you want to clear this "
                                            "template?");
    // The second argument false answers the box with No; the later call without it answers Yes.
    // The returned list holds the texts shown, so the comparison also proves that exactly one box
    // came up.
    EXPECT_EQ(AnsweredBoxes([&] { ClickToolbarItem(Form->barMain, Form->itmClear); }, false),
              QStringList{Question});
    // TSALL and TSTOPA are top-level items without a parent to mark, so two clicks make two
    // answers.
    EXPECT_EQ(Answers(Editor).size(), 2);
    EXPECT_EQ(AnsweredBoxes([&] { ClickToolbarItem(Form->barMain, Form->itmClear); }),
              QStringList{Question});
    EXPECT_TRUE(Answers(Editor).isEmpty());
    // The cache alone would not show whether the tree was refreshed, so the row's own text is
    // checked too.
    EXPECT_TRUE(static_cast<TInspectorCheckRow *>(Row(Editor, "TSALL"))->Text().isEmpty());
    Close(Editor);
}

TEST_F(TemplateSections, ItemsForOneSexAreHiddenFromTheOtherAndFromPatientsWithoutOne) {
    const struct {
        int PatientID;
        const char *Shown;
    } Patients[] = {
        {1, "TSMALE TSALL TSBLANK"}, {Dana, "TSFEMALE TSALL TSBLANK"}, {13, "TSALL TSBLANK"}};
    for (const auto &Patient : Patients) {
        SCOPED_TRACE(Patient.PatientID);
        // The encounter is Dana's whichever patient is passed. Nothing is saved here, so the
        // patient's id serves only to choose which items are shown.
        TfrmUserTemplate *Editor = AddSection(OpenVisit, Patient.PatientID, 4);
        ASSERT_NE(Editor, nullptr);
        QStringList Shown;
        // These four are top-level items, so a missing row means a hidden item and not a closed
        // header. TSALL carries the criterion 'A' and TSBLANK a blank one, and both are shown to
        // the three patients; patient 13 gets neither of the items for one sex.
        for (const char *ID : {"TSFEMALE", "TSMALE", "TSALL", "TSBLANK"})
            if (Row(Editor, ID))
                Shown << QLatin1String(ID);
        EXPECT_EQ(Shown.join(u' '), QLatin1String(Patient.Shown));
        Close(Editor);
    }
}

TEST_F(TemplateSections, ATestRunShowsTestModeHidesEveryItemWithASexAndWritesNothing) {
    TestTemplateBroker(Broker, nullptr);
    TfrmUserTemplate *Editor = Opened();
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->Caption().endsWith(QStringLiteral(" - TEST MODE")))
        << Editor->Caption().toStdString();
    EXPECT_EQ(Row(Editor, "TSFEMALE"), nullptr);
    EXPECT_EQ(Row(Editor, "TSMALE"), nullptr);
    // The counts cover the whole tables and not just this broker, so a section or answer written
    // under an unexpected id would show as well. The two lists are joined into one of two numbers.
    const QStringList Before = Rows(QStringLiteral("SELECT COUNT(*) FROM ChBridge")) +
                               Rows(QStringLiteral("SELECT COUNT(*) FROM ChTmpVal"));
    // An answer is recorded first, so that the save has something it could have written.
    Click(Editor, "TSALL");
    EXPECT_EQ(Answers(Editor), QStringList{"TSALL=T"});
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(Last<TfrmUserTemplate>(), nullptr);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChBridge")) +
                  Rows(QStringLiteral("SELECT COUNT(*) FROM ChTmpVal")),
              Before);
    EXPECT_TRUE(Recorder->Heard.isEmpty());
}

TEST_F(TemplateSections, ANewSectionMakesRoomOnceAndItsMessageFollowsTheCommit) {
    TfrmUserTemplate *Editor = AddSection(OpenVisit, Dana, 2);
    ASSERT_NE(Editor, nullptr);
    // The broker has no label of its own: the section takes its name.
    EXPECT_EQ(Editor->edtDescription->text(), QStringLiteral("Test Sections"));
    // An answer gives the save something to store; at the end this item and TSBLANK make the two
    // rows counted in ChTmpVal.
    Click(Editor, "TSALL");
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // Read while the window is open, because the second save closes it. The expected message and
    // the count of answers both need the key.
    const QString Bridge = Editor->PKValue();
    const QString Orders = QStringLiteral("SELECT ORDERID, TEMPLATEBROKERLABEL FROM ChBridge WHERE "
                                          "OWNERID = '%1' ORDER BY ORDERID")
                               .arg(OpenVisit);
    // The section was opened for place 2. One keeps 1, the new section takes 2, Two goes from 2 to
    // 3 and Three from 3 to 4. If the second save shifted again, the same query would no longer
    // give this list.
    const QStringList Expected{"1|One", "2|Test Sections", "3|Two", "4|Three"};
    EXPECT_EQ(Rows(Orders), Expected);
    // The final 1 is the count taken while the message was being heard: the section's row was
    // already stored by then.
    EXPECT_EQ(Recorder->Heard, QStringList{OpenVisit + u' ' + Bridge + QStringLiteral(" 1")});
    // Saved again, the section is where it is: nobody moves.
    Click(Editor, "TSBLANK");
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(Rows(Orders), Expected);
    EXPECT_EQ(Recorder->Heard.size(), 2);
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT COUNT(*) FROM ChTmpVal WHERE BRIDGEID = '%1'").arg(Bridge)),
        QStringList{"2"});
}

TEST_F(TemplateSections, AWriteTheServerRefusesShowsItsWordsAndKeepsTheWindowAndItsData) {
    // Has to exist before the save, since it collects the exception's message which the test reads
    // afterwards.
    TCaughtExceptions Caught;
    TfrmUserTemplate *Editor = AddSection(SignedVisit, 7, 5);
    ASSERT_NE(Editor, nullptr);
    Click(Editor, "TSALL");
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // Frees whatever the failed save might have released, so that finding the same editor below
    // means the window really stayed open.
    FreeReleased();
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_TRUE(Caught.Messages[0].contains(
        QStringLiteral("This encounter has been signed or discarded: its note cannot be changed.")))
        << Caught.Messages[0].toStdString();
    EXPECT_EQ(Last<TfrmUserTemplate>(), Editor);
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(Answers(Editor), QStringList{"TSALL=T"});
    EXPECT_TRUE(Recorder->Heard.isEmpty());
    // Not even the section's own row may remain, although the answers were the reason for the
    // save: a section without them would otherwise appear in the note.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChBridge WHERE TEMPLATEBROKERID = "
                                  "'TSBROKER'")),
              QStringList{"0"});
    Close(Editor);
}

TEST_F(TemplateSections, AQuickPickIsSavedAppliedElsewhereAndKeptToItsUser) {
    TfrmUserTemplate *First = AddSection(OpenVisit, Dana, 4);
    ASSERT_NE(First, nullptr);
    TfrmTemplateSelectionSubform *Form = First->frmSubform;
    // None yet: the menu shows the count and nothing else.
    EXPECT_EQ(Form->itmQuick->text(), QStringLiteral("Quick (0)"));
    EXPECT_FALSE(Form->itmQuick->isEnabled());
    EXPECT_TRUE(Form->mnuQuick->actions().isEmpty());
    // With nothing selected the form answers with a message and opens no editor, so a blank quick
    // pick is stopped before it gets a window.
    EXPECT_EQ(AnsweredBoxes([&] { ClickToolbarItem(Form->barMain, Form->itmSaveAsQuickPick); }),
              QStringList{"There are no items selected.  You cannot save a blank quick pick."});
    EXPECT_EQ(Last<TfrmQuickPickEditor>(), nullptr);

    OpenHeader(First);
    Click(First, "TSYESNO");
    // TSNUMBER is the helper's default row to click afterwards, so another one is named here; the
    // click on its caption leaves TSALL unanswered.
    Type(First, "TSNUMBER", QStringLiteral("72"), "TSALL");
    Type(First, "TSMEMO", QStringLiteral("Dry cough"));
    ClickToolbarItem(Form->barMain, Form->itmSaveAsQuickPick);
    auto *QuickPick = Last<TfrmQuickPickEditor>();
    ASSERT_NE(QuickPick, nullptr);
    ShowActive(*QuickPick);
    // Three items were answered by hand: yes/no, number and memo. The fourth row is TSHEADER,
    // which was marked along with its child.
    EXPECT_EQ(QuickPick->cdsItems->RecordCount(), 4);
    // No name, no save.
    QTest::mouseClick(QuickPick->bbnSaveAndClose, Qt::LeftButton);
    EXPECT_EQ(Balloon(QuickPick),
              QStringLiteral("The quick pick name cannot be blank.  Please enter a value for it."));
    FocusAndType(QuickPick->edtQuickPickName, QStringLiteral("Tired, pulse 72"));
    QTest::mouseClick(QuickPick->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT q.QUICKPICKNAME, q.USERID, i.TEMPLATEITEMID, "
                                  "i.ITEMVALUE, i.ITEMMEMOVALUE FROM TemplateQuickPicks q JOIN "
                                  "TemplateQuickPickItems i ON i.QUICKPICKID = q.QUICKPICKID "
                                  "WHERE q.TEMPLATEBROKERID = 'TSBROKER' ORDER BY 3")),
              (QStringList{"Tired, pulse 72|1|TSHEADER|T|", "Tired, pulse 72|1|TSMEMO||Dry cough",
                           "Tired, pulse 72|1|TSNUMBER|72|", "Tired, pulse 72|1|TSYESNO|T|"}));
    // Message 133 rebuilt the form's menu.
    EXPECT_EQ(Form->itmQuick->text(), QStringLiteral("Quick (1)"));
    ASSERT_EQ(Form->mnuQuick->actions().size(), 3);
    EXPECT_EQ(Form->mnuQuick->actions().last()->text(), QStringLiteral("Manage Quicks"));
    Close(First);

    // Since then the pulse became a memo and "Tired" left the template.
    Exec(QStringLiteral("UPDATE ChTmpItm SET TEMPLATEITEMTYPE = 'M' WHERE TEMPLATEITEMID = "
                        "'TSNUMBER'"));
    // The saved quick pick still names both items with their old types. Changing the template
    // after the first window is closed makes the second one load the new version and meet the
    // difference.
    Exec(QStringLiteral("DELETE FROM ChTmpItm WHERE TEMPLATEITEMID = 'TSYESNO'"));
    TfrmUserTemplate *Second = AddSection(OpenVisit, Dana, 5);
    ASSERT_NE(Second, nullptr);
    // Gives the section an answer that applying the quick pick would lose, which calls up the
    // first question. TSALL is missing from the answers afterwards: a quick pick replaces what was
    // selected and does not add to it.
    Click(Second, "TSALL");
    // The toolbar makes a button of its own for the action, and the menu hangs on that button, so
    // a user's choice has to go through the widget and not through the action.
    auto *QuickButton = qobject_cast<QToolButton *>(
        Second->frmSubform->barMain->widgetForAction(Second->frmSubform->itmQuick));
    ASSERT_NE(QuickButton, nullptr);
    const QStringList Boxes = AnsweredBoxes(
        [&] { ChooseFromButtonMenu(QuickButton, QStringLiteral("Tired, pulse 72")); });
    EXPECT_EQ(Boxes,
              (QStringList{"This will clear your current selections for this template.  Are you "
                           "sure you want to apply this quick pick?",
                           "One or more items of this template have changed since the quick "
                           "selection was saved.  Please review the selections to verify that the "
                           "items selected are the items you want selected.  To prevent this "
                           "message from occurring again, please review the selections and save "
                           "as a new quick selection."}));
    // The deleted item is left out without stopping the others, and 72, saved as a number, arrives
    // as the memo's text because the item's present type decides. The header and the unchanged
    // memo come through as they were.
    EXPECT_EQ(Answers(Second), (QStringList{"TSHEADER=T", "TSMEMO=M:Dry cough", "TSNUMBER=M:72"}));
    EXPECT_TRUE(Second->Modified());
    Close(Second);

    // Another user sees none of them, neither in the form nor by asking the server himself.
    LocalServerLogin::TDatabaseFile Db(Server->DatabaseFile());
    // Written to the server's database file directly. The user is removed before being added, so
    // that one left from an earlier run does not collide.
    Db.Exec(QStringLiteral("DELETE FROM Users WHERE UserID = 42"));
    Db.Exec(QStringLiteral("DELETE FROM UserPasswords WHERE UserID = 42"));
    LocalServerLogin::AddUserWithAdministratorPassword(Db, 42, QStringLiteral("nurse"), 1);
    LocalServerLogin::TSession Nurse(*Server, QStringLiteral("nurse"),
                                     LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Nurse.LoggedIn);
    // The session and the login's user id are separate state, and the form needs both changed: the
    // session is what the server goes by, the id what the client holds.
    FGlobals->UseSession(Nurse.Message, Nurse.Channel);
    Login().UserID = 42;
    TfrmUserTemplate *Hers = AddSection(OpenVisit, Dana, 6);
    ASSERT_NE(Hers, nullptr);
    EXPECT_EQ(Hers->frmSubform->itmQuick->text(), QStringLiteral("Quick (0)"));
    Close(Hers);
    // Sent while the nurse's session is in use. The last statement names user 1 outright and still
    // gets no row, so the restriction cannot depend on the client adding its own condition.
    for (const char *Sql : {"SELECT * FROM ChTmpQPk", "SELECT * FROM ChTmpQIt",
                            "SELECT * FROM ChTmpQPk WHERE USERID = 1"}) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QLatin1String(Sql));
        Query.Open();
        EXPECT_TRUE(Query.Eof()) << Sql;
    }
    // Puts both halves of the switch back, since the nurse's session ends with this test while the
    // globals are used beyond it.
    FGlobals->UseSession(Admin->Message, Admin->Channel);
    Login().UserID = 1;
}

TEST_F(TemplateSections, TheManagerListsOneUsersPicksOfOneBrokerAndDeletesOneWhole) {
    // Two users have one quick pick each for the same broker. The count in the menu and the
    // manager's list must show 1 and not 2. User 10's row also serves as the one that has to
    // survive the deletion.
    Exec(QStringLiteral(
        "INSERT INTO TemplateQuickPicks (QUICKPICKID, QUICKPICKNAME, TEMPLATEBROKERID, USERID) "
        "VALUES ('TSQ1', 'Mine', 'TSBROKER', 1), ('TSQ2', 'Front desk''s', 'TSBROKER', 10)"));
    Exec(QStringLiteral("INSERT INTO TemplateQuickPickItems (QUICKPICKID, TEMPLATEITEMID, "
                        "ITEMTYPE, ITEMVALUE) VALUES ('TSQ1', 'TSALL', 'B', 'T'), ('TSQ1', "
                        "'TSBLANK', 'B', 'T'), ('TSQ2', 'TSALL', 'B', 'T')"));
    TfrmUserTemplate *Editor = AddSection(OpenVisit, Dana, 4);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->frmSubform->itmQuick->text(), QStringLiteral("Quick (1)"));
    // "Manage Quicks" of the form's menu.
    ASSERT_NE(Editor->frmSubform->itmManageQuicks, nullptr);
    Editor->frmSubform->itmManageQuicks->trigger();
    auto *Manager = Last<TfrmQuickPickManager>();
    ASSERT_NE(Manager, nullptr);
    EXPECT_EQ(Manager->UserID(), 1);
    EXPECT_EQ(Manager->TemplateBrokerID(), Broker);
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Quick Pick Manager"));
    TDataSet *Found = Manager->DataSource->DataSet();
    ASSERT_EQ(Found->RecordCount(), 1);
    EXPECT_EQ(Found->FieldByName(QStringLiteral("QUICKPICKNAME"))->AsString(),
              QStringLiteral("Mine"));
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch), QStringList{"Description"});

    // Opened twice from the manager, one editor comes to the front (an MDI manager closes
    // once it has opened an editor).
    for (int Time = 0; Time < 2; ++Time) {
        // The first round uses the manager opened from the menu. Its Edit closes it, so the second
        // round has to open another and take the new pointer; the old one is freed by then.
        if (Time > 0) {
            ASSERT_TRUE(TfrmQuickPickManager::MiniManage(1, Broker, nullptr));
            Manager = Last<TfrmQuickPickManager>();
        }
        Manager->itmEdit->trigger();
        FreeReleased();
    }
    // Counted over the open forms by type, because Last would find an editor whether there were
    // one or two. An entry whose form is gone gives null, and the cast of null passes it over.
    int Editors = 0;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (dynamic_cast<TfrmQuickPickEditor *>(Form.data()))
            ++Editors;
    EXPECT_EQ(Editors, 1);
    Last<TfrmQuickPickEditor>()->Cancel(true);
    FreeReleased();

    ASSERT_TRUE(TfrmQuickPickManager::MiniManage(1, Broker, nullptr));
    Manager = Last<TfrmQuickPickManager>();
    ASSERT_NE(Manager, nullptr);
    EXPECT_EQ(AnsweredBoxes([&] { Manager->itmDelete->trigger(); }),
              QStringList{"Are you sure you want to delete this quick pick?"});
    // TSQ1 had two items and TSQ2 one. Afterwards each query gives TSQ2 once: the quick pick went
    // together with its items, and the other user's stayed. The items are searched by their own
    // ids and not through their quick picks, so items left without one would be found.
    EXPECT_EQ(Rows(QStringLiteral("SELECT QUICKPICKID FROM TemplateQuickPicks WHERE "
                                  "TEMPLATEBROKERID = 'TSBROKER'")) +
                  Rows(QStringLiteral("SELECT QUICKPICKID FROM TemplateQuickPickItems WHERE "
                                      "QUICKPICKID LIKE 'TSQ%'")),
              (QStringList{"TSQ2", "TSQ2"}));
    EXPECT_EQ(Login().LogEntries, QStringList{"3|" + Login().UserName + "|0|Quick Pick: "});
    // Message 134: the open form's menu and the manager lost it.
    EXPECT_EQ(Editor->frmSubform->itmQuick->text(), QStringLiteral("Quick (0)"));
    EXPECT_EQ(Manager->DataSource->DataSet()->RecordCount(), 0);
    Manager->close();
    FreeReleased();
    Close(Editor);
}

TEST_F(TemplateSections, APastPickBringsAnEarlierVisitsAnswersAndItsLabel) {
    // Dana's review of systems today; the annual physical's is the one before.
    EditTemplate(QStringLiteral("7B000000000000000000000000000021"), Dana,
                 QStringLiteral("C9000000000000000000000000000002"), nullptr, QStringLiteral("USR"),
                 QStringLiteral("B9000000000000000000000000000021"));
    TfrmUserTemplate *Editor = Opened();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Edit Record"));
    TfrmTemplateSelectionSubform *Form = Editor->frmSubform;
    EXPECT_EQ(Form->itmPast->text(), QStringLiteral("Past (1)"));
    ASSERT_EQ(Form->mnuPast->actions().size(), 1);
    EXPECT_EQ(Form->mnuPast->actions()[0]->text(),
              QStringLiteral("02/13/2023 - Annual physical - ROS"));
    // With a label of its own the earlier section can be told apart: "Systems" has to appear in
    // the menu text and, once the pick is applied, in the description.
    Exec(QStringLiteral("UPDATE ChBridge SET TEMPLATEBROKERLABEL = 'Systems' WHERE BRIDGEID = "
                        "'B9000000000000000000000000000011'"));
    // The label was changed straight in the database, which tells the open form nothing, so the
    // menu is built again by hand.
    Form->BuildPastMenu();
    auto *PastButton = qobject_cast<QToolButton *>(Form->barMain->widgetForAction(Form->itmPast));
    ASSERT_NE(PastButton, nullptr);
    EXPECT_EQ(AnsweredBoxes([&] {
                  ChooseFromButtonMenu(PastButton,
                                       QStringLiteral("02/13/2023 - Annual physical - Systems"));
              }),
              QStringList{"This will clear your current selections for this template.  Are you "
                          "sure you want to apply this past pick?"});
    // The SQL joins item and value with "=", the same form Answers gives, and sorts likewise, so
    // the lists can be compared directly. This fits answers held in ITEMVALUE; a memo would read
    // "M:" and its text in Answers.
    const QStringList Earlier = Rows(
        QStringLiteral("SELECT TEMPLATEITEMID || '=' || ITEMVALUE FROM ChTmpVal WHERE BRIDGEID = "
                       "'B9000000000000000000000000000011' ORDER BY 1"));
    EXPECT_EQ(Answers(Editor), Earlier);
    EXPECT_EQ(Editor->edtDescription->text(), QStringLiteral("Systems"));
    // The pregnancy status and the other answers show in the tree.
    EXPECT_EQ(Row(Editor, "7C000000000000000000000000002108")->Text(),
              QStringLiteral("Not pregnant"));
    Close(Editor);
    // The row belongs to the demo practice, which is applied once for the suite, and the fixture
    // does not restore it.
    Exec(QStringLiteral("UPDATE ChBridge SET TEMPLATEBROKERLABEL = 'ROS' WHERE BRIDGEID = "
                        "'B9000000000000000000000000000011'"));
}

TEST_F(TemplateSections, TheSettingsPanelsFontSizeReachesTheFormAndStaysInItsRange) {
    // The panel as the configure window places it from the module's item.
    TInterfacePtr<IZOLTPlugInItemIntf> Item =
        ChartsNeighbourWindows().Create(QStringLiteral("3BA43F3A42E84E5EB43D09FD325E6AE7"));
    auto Placed = TInterfacePtr<IZOLTConfigurePlugInIntf>::Query(Item);
    ASSERT_TRUE(Placed);
    QWidget Host;
    Placed->Prepare(&Host);
    auto *Panel = qobject_cast<TfrmTemplateSettings *>(Placed->GetWinControl());
    ASSERT_NE(Panel, nullptr);
    ShowActive(Host);
    EXPECT_EQ(Panel->speFontSize->value(), 0);
    // The old text is selected so that the keys replace it, and the value is read right after the
    // last key, before the field is left.
    const auto Typed = [&](const QString &Text) {
        Panel->speFontSize->setFocus();
        Panel->speFontSize->selectAll();
        TypeKeys(Panel->speFontSize, Text);
        return Panel->speFontSize->value();
    };
    // The spin box refuses a key that would make the text invalid. In 61 the 6 is accepted and the
    // 1 is not, so 6 remains; in -1 the minus sign is refused and 1 remains; 12 is in range and
    // stays whole.
    EXPECT_EQ(Typed(QStringLiteral("61")), 6);
    EXPECT_EQ(Typed(QStringLiteral("-1")), 1);
    EXPECT_EQ(Typed(QStringLiteral("12")), 12);
    Placed->Save();
    // The panel's widget is not used after this. The saved size is read from the login's settings
    // and then from a newly opened editor, so it has to have gone through the setting.
    Placed->FreePanel();
    EXPECT_EQ(Login().LookUpItem(QStringLiteral("TEMPLATEFONTSIZE"))->AsInteger(), 12);
    TfrmUserTemplate *Editor = AddSection(OpenVisit, Dana, 4);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Inspector(Editor)->font().pointSize(), 12);
    // The divider stays where the user left it, in his settings of the window.
    Inspector(Editor)->SetDividerPos(230);
    Close(Editor);
    Editor = AddSection(OpenVisit, Dana, 4);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Inspector(Editor)->DividerPos(), 230);
    Close(Editor);
}

TEST_F(TemplateSections, SectionsOfOtherKindsOpenInTheEditorsTheirSubsystemsRegister) {
    EXPECT_EQ(AnsweredBoxes([] {
                  EditTemplate(QStringLiteral("VITALS"), Dana, OpenVisit, nullptr,
                               QStringLiteral("VIT"), QStringLiteral("B1"));
              }),
              QStringList{"This window comes with the orders subsystem"});
    // Within this test the name stands for this list and hides the helper that returns the latest
    // editor.
    QStringList Opened;
    // Takes the place of the editor for TXT sections. EditTemplate then calls it with the
    // section's ids instead of opening a window, which shows that the kind decides who gets the
    // section.
    SetTemplateSectionEditor(QStringLiteral("TXT"), [&](const TTemplateSectionEdit &Section) {
        Opened << Section.BridgeID + u' ' + Section.EncounterID;
    });
    EditTemplate(QStringLiteral("7B000000000000000000000000000005"), Dana, OpenVisit, nullptr,
                 QStringLiteral("TXT"), QStringLiteral("B2"));
    // The handler above refers to a local list, so it must not stay registered beyond the test;
    // the section editors are registered again before the list is compared.
    RegisterSectionEditors(true);
    EXPECT_EQ(Opened, QStringList{QStringLiteral("B2 ") + OpenVisit});
    // An unknown kind opens nothing.
    EXPECT_TRUE(AnsweredBoxes([] {
                    // Unlike the VIT section, an unknown kind does not even bring up a message, so
                    // the list of boxes is empty.
                    EditTemplate(QString(), Dana, OpenVisit, nullptr, QStringLiteral("XYZ"),
                                 QStringLiteral("B3"));
                }).isEmpty());
}

// Each window as a user opens it: nothing a person could not read whole; its picture goes to
// templates/ beside this program.
TEST_F(TemplateSections, TheWindowsOpenWhole) {
    QDir().mkpath(QStringLiteral("templates"));
    // A null window fails by name and ends this lambda, not the test. Text faults are recorded
    // without stopping, so the picture is still saved and can be looked at when the check fails.
    const auto Check = [](QWidget *Window, const char *Name) {
        ASSERT_NE(Window, nullptr) << Name;
        // Gives the window time to be laid out and painted, since both the check of its texts and
        // the picture depend on the final geometry.
        QTest::qWait(20);
        EXPECT_EQ(WindowTextFaults(*Window), QStringList()) << Name;
        Window->grab().save(QStringLiteral("templates/%1.png").arg(QLatin1String(Name)));
    };
    // Dana's physical exam of today, every row open.
    EditTemplate(QStringLiteral("7B000000000000000000000000000022"), Dana,
                 QStringLiteral("C9000000000000000000000000000002"), nullptr, QStringLiteral("USR"),
                 QStringLiteral("B9000000000000000000000000000022"));
    TfrmUserTemplate *Editor = Opened();
    ASSERT_NE(Editor, nullptr);
    // With the rows open, the audit sees the captions and values of the children too, not just the
    // top level.
    Editor->frmSubform->itmExpandAllClick();
    EXPECT_TRUE(Editor->rvwPreview->toPlainText().contains(
        QStringLiteral("Heart rate 88 beats per minute.")));
    Check(Editor, "TfrmUserTemplate");
    ClickToolbarItem(Editor->frmSubform->barMain, Editor->frmSubform->itmSaveAsQuickPick);
    auto *QuickPick = Last<TfrmQuickPickEditor>();
    if (QuickPick)
        ShowActive(*QuickPick);
    Check(QuickPick, "TfrmQuickPickEditor");
    QuickPick->Cancel(true);
    FreeReleased();
    ASSERT_TRUE(TfrmQuickPickManager::MiniManage(
        1, QStringLiteral("7B000000000000000000000000000022"), nullptr));
    auto *Manager = Last<TfrmQuickPickManager>();
    if (Manager)
        ShowActive(*Manager);
    Check(Manager, "TfrmQuickPickManager");
    Manager->close();
    Close(Editor);
    TInterfacePtr<IZOLTPlugInItemIntf> Item =
        ChartsNeighbourWindows().Create(QStringLiteral("3BA43F3A42E84E5EB43D09FD325E6AE7"));
    auto Placed = TInterfacePtr<IZOLTConfigurePlugInIntf>::Query(Item);
    ASSERT_TRUE(Placed);
    QWidget Host;
    Host.resize(520, 360);
    Placed->Prepare(&Host);
    ShowActive(Host);
    // Set again once the window is shown, so that the audit and the picture get 520 by 360 even if
    // placing the panel or showing the window altered it.
    Host.resize(520, 360);
    Check(&Host, "TfrmTemplateSettings");
    Placed->FreePanel();
}
