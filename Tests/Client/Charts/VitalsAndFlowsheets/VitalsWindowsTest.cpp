// A patient's sets of vitals against the local server with the demo practice's readings and
// units: the vitals editor driven with keys in its inspector, the vitals manager, the mail
// merge's vitals data and the vital values update tool.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "uAdminToolsVitalValuesUpdate.h"
#include "uChartTabCurrentEncounter.h"
#include "uChartsNeighbourWindows.h"
#include "uReadDefinitionIncludeShared.h"
#include "uVitalGroupEditor.h"
#include "uVitalsData.h"
#include "uVitalsEditor.h"
#include "uVitalsManager.h"
#include "uVitalSvcClient.h"

#include "KelDBDatePicker.h"

#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"
#include "LocalServerSession.h"

#include "ZOLT.DB.Lib.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The keys must match the demo practice's rows letter for letter, because the tests put them into
// SQL text and compare them with what the tables return.
const QString VtHeight = QStringLiteral("5D000000000000000000000000000001");
const QString VtWeight = QStringLiteral("5D000000000000000000000000000002");
const QString VtBMI = QStringLiteral("5D000000000000000000000000000003");
const QString VtTemperature = QStringLiteral("5D000000000000000000000000000007");
const QString VtAdults = QStringLiteral("5E000000000000000000000000000001");
// Weight, height and BMI, nothing copied.
const QString VtBMICheck = QStringLiteral("5E0000000000000000000000000000B1");
// Linda's later adult vitals and Thomas's blood pressure check.
const QString VtLindaMarch = QStringLiteral("6A000000000000000000000000000002");
const QString VtThomasCheck = QStringLiteral("6A000000000000000000000000000003");

// Messages 76 and 158 as the open windows hear them: "message set patient".
class TVitalsMessageRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The base class handles the message first, then the two vitals messages are noted. A save
    // arrives as 76 and a deletion as 158, so saving set S of patient 2 leaves "76 S 2". Other
    // messages leave no entry.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == VitalsMessages::Saved || Msg == VitalsMessages::Deleted)
            Heard << QStringLiteral("%1 %2 %3")
                         .arg(Msg)
                         .arg(VitalsMessages::ReadGroupIDOf(Param1))
                         .arg(VitalsMessages::PatientIDOf(Param2));
    }
    // Entries stay in order of arrival and nothing here clears them. The tests compare the whole
    // list, so an extra message fails them just as a lacking one does.
    QStringList Heard;
};

// The fixture starts one practice for the whole suite and gives each test a fresh session and
// recorder. Rows that a test writes outlast it, which is why several tests undo their changes at
// the end.
class VitalsWindows : public TChartsSuiteOf<TServerKeyGlobals<TChartsNotingGlobals>> {
protected:
    static void SetUpTestSuite() {
        TChartsSuiteOf::SetUpTestSuite();
        // The added group links weight, height and BMI with order numbers 0, 1 and 2. The editor
        // is expected to show its rows in that order, and the stored values are read back by it
        // too.
        ASSERT_TRUE(StartDemoPractice(
            {"INSERT INTO CHVTGRP (VITALGROUPID, VITALGROUPNAME) VALUES "
             "('5E0000000000000000000000000000B1', 'BMI Check')",
             "INSERT INTO CHVTLINK (VITALLINKID, VITALGROUPID, READDEFINITIONID, ORDERID) VALUES "
             "('5F0000000000000000000000000000B1', '5E0000000000000000000000000000B1', "
             "'5D000000000000000000000000000002', 0), ('5F0000000000000000000000000000B2', "
             "'5E0000000000000000000000000000B1', '5D000000000000000000000000000001', 1), "
             "('5F0000000000000000000000000000B3', '5E0000000000000000000000000000B1', "
             "'5D000000000000000000000000000003', 2)"}));
    }
    // Runs before each test. The session comes first, since the windows opened later ask its
    // rights, and the recorder is there before a test can send anything.
    void SetUp() override {
        TChartsSuiteOf::SetUp();
        UseAdminSession({"VITALREADING", "Vital Groups"});
        Recorder = TfrmZOLTForm::CreateMDI<TVitalsMessageRecorder>(FOwner.get());
        // The log is reached through the class and not through an object of this test, so entries
        // of an earlier test would otherwise be counted in the next one.
        TChartsNotingLogging::Entries().clear();
    }

    static PatientPassRec Patient(std::int32_t ID) { return uVitalsManager::PatientOf(ID); }
    // Finds the tool button behind the Add action, because the group menu hangs on the button and
    // the tests click it. The result is null if the toolbar shows the action with another kind of
    // widget.
    static QToolButton *AddButtonOf(TfrmVitalsManager *Manager) {
        return qobject_cast<QToolButton *>(Manager->barManage->widgetForAction(Manager->itmAdd));
    }
    // Opens the editor for a new set by the same call the program offers and brings it up, so that
    // keys can reach it. The result is null when no editor came up, so callers assert it before
    // use.
    TfrmVitalsEditor *AddSet(std::int32_t PatientID, const QString &Group) {
        uVitalsEditor::AddVitals(Patient(PatientID), Group, Main);
        TfrmVitalsEditor *Editor = Last<TfrmVitalsEditor>();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    static TInspectorRow *Row(TfrmVitalsEditor *Editor, const QString &ReadDefinitionID) {
        return Editor->RowOf(ReadDefinitionID);
    }
    // As a user types into the row: its editor opened, the old text selected away, the keys,
    // Enter.
    static void TypeInto(TfrmVitalsEditor *Editor, TInspectorRow *Row, const QString &Text) {
        // A failed assertion here leaves only this helper. The calling test runs on and fails at
        // its own next check.
        ASSERT_TRUE(Row);
        TInspector *Inspector = Editor->insVitals;
        Inspector->setFocus();
        Inspector->SetFocusedRow(Row);
        // Focusing the row may already have opened its editor, so it is opened only when that has
        // not happened.
        if (!Inspector->Editing())
            Inspector->ShowEditor();
        // The keys go to whatever widget holds the focus, which must be the row's editor. Without
        // the check below, a null widget or a wrong one would get them.
        QWidget *Edit = QApplication::focusWidget();
        ASSERT_TRUE(Edit && Inspector->Editing());
        // Clearing the old text first also makes an empty Text meaningful: no keys follow, and
        // Enter then commits an emptied row. The BMI test empties the height this way.
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Edit, Qt::Key_Backspace);
        TypeKeys(Edit, Text);
        // The inspector commits once the editor had the key: a posted call.
        QTest::keyClick(Edit, Qt::Key_Return);
        // Runs the posted commit now, so that the caller can check the row and the data as soon as
        // this returns.
        QCoreApplication::processEvents();
    }
    static QStringList Captions(TfrmVitalsEditor *Editor) {
        QStringList Result;
        for (TInspectorRow *Row : Editor->insVitals->AllRows())
            Result << Row->Caption();
        return Result;
    }
    // The set's stored values: "definition text number".
    static QStringList StoredValues(const QString &ReadGroupID) {
        // In SQL a NULL inside a concatenation makes the whole text NULL, so a lacking number is
        // written out as the word null. A typed position, for instance, reads back as its
        // definition, its text and "null".
        return Rows(QStringLiteral("SELECT READDEFINITIONID || ' ' || READVALUE || ' ' || "
                                   "COALESCE(READVALUENUM, 'null') FROM CHREADVL WHERE "
                                   "READGROUPID = '%1' ORDER BY ORDERID")
                        .arg(ReadGroupID));
    }
    // Gives "null" for a column without a value and an empty string when there is no such row, so
    // a test can tell the two apart.
    static QString Value(const QString &ReadValueID, const char *Column) {
        return Rows(QStringLiteral("SELECT COALESCE(%1, 'null') FROM CHREADVL WHERE READVALUEID = "
                                   "'%2'")
                        .arg(QLatin1String(Column), ReadValueID))
            .value(0);
    }
    // A call in the session of a user whose group holds these rights of the sets.
    static QString AsVitalsUser(int Rights,
                                const std::function<void(LocalServerLogin::TSession &)> &Call) {
        // Rights is a set of bits: 0 grants nothing, 1 lets the sets be viewed, and 7 lacks the
        // bit of value 8 that deleting needs, which 0xF includes. The returned text holds the
        // server's refusal, which the callers search for.
        return AsUserWithRightsOf("VITALREADING", Rights, Call);
    }

    // Set anew by each SetUp, with FOwner passed as the form's owner; the tests only read through
    // it.
    TVitalsMessageRecorder *Recorder = nullptr;
};

// Follows one set from the first key to the second save: the calculation, the stored text and
// number, the message, the log entry, and what an emptied input leaves behind.
TEST_F(VitalsWindows, TypedWeightAndHeightCalculateTheBMIAndTheSetIsSavedWithTextAndNumber) {
    TfrmVitalsEditor *Editor = AddSet(2, VtBMICheck);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Add New Vitals"));
    EXPECT_EQ(Captions(Editor), (QStringList{"Weight", "Height", "BMI"}));
    EXPECT_EQ(Row(Editor, VtWeight)->Kind(), TInspectorRowKind::irkCalc);
    EXPECT_TRUE(Row(Editor, VtBMI)->ReadOnly()) << "a calculated reading is not typed";
    // A new set has its key before it is saved, and the queries below find the stored rows by it.
    const QString Set = Editor->PKValue();

    // Weight goes in alone first, to show that the BMI stays empty until both of its inputs are
    // there.
    TypeInto(Editor, Row(Editor, VtWeight), QStringLiteral("180"));
    EXPECT_EQ(Row(Editor, VtBMI)->Text(), QString()) << "no height yet";
    TypeInto(Editor, Row(Editor, VtHeight), QStringLiteral("70"));
    EXPECT_EQ(Row(Editor, VtWeight)->Text(), QStringLiteral("180 lb"));
    // 70 inches are 5 × 12 + 10, so the row shows feet and inches while the plain 70 is what gets
    // stored.
    EXPECT_EQ(Row(Editor, VtHeight)->Text(), QStringLiteral("5 ft 10 in"));
    // 703 × 180 / 70² is 25.82449 when rounded to five places. The row shows one decimal, while
    // the table keeps the longer figure.
    EXPECT_EQ(Row(Editor, VtBMI)->Text(), QStringLiteral("25.8"));
    // This button saves and leaves the editor open, and the same window is used again further
    // down.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_FALSE(Editor->Modified());
    // The set's row carries the patient, the vital group in DETAILID, the type V and the user who
    // entered it, here user 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTID || ' ' || DETAILID || ' ' || READGROUPTYPE || "
                                  "' ' || USERID FROM CHREADGP WHERE READGROUPID = '%1'")
                       .arg(Set)),
              QStringList{QStringLiteral("2 %1 V 1").arg(VtBMICheck)});
    // The number column holds the value times 10000, rounded to a whole number: 180 becomes
    // 1800000, 70 becomes 700000 and 25.8244897959184 becomes 258245.
    EXPECT_EQ(StoredValues(Set), (QStringList{VtWeight + QStringLiteral(" 180 1800000"),
                                              VtHeight + QStringLiteral(" 70 700000"),
                                              VtBMI + QStringLiteral(" 25.8244897959184 258245")}));
    EXPECT_EQ(Recorder->Heard, QStringList{QStringLiteral("76 %1 2").arg(Set)});
    EXPECT_EQ(TChartsNotingLogging::Entries(), QStringList{"1 2 Vitals"});
    // No blood pressure among Elena's vitals yet; with one the server counts her.
    EXPECT_EQ(Rows(QStringLiteral("SELECT VITALSRECORDED FROM CHMUVITALS WHERE PATIENTID = 2")),
              QStringList{"F"});
    // The two pressures are written straight to the table, past the editor, so the server has to
    // be asked below to work out the patient's flag again.
    Exec(QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, READDEFINITIONID, "
                        "READVALUE) VALUES ('6B0000000000000000000000000000A1', '%1', "
                        "'5D000000000000000000000000000004', '120'), "
                        "('6B0000000000000000000000000000A2', '%1', "
                        "'5D000000000000000000000000000005', '80')")
             .arg(Set));
    TVitalSvcClient().Svc()->UpdateMUVitals(2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT VITALSRECORDED FROM CHMUVITALS WHERE PATIENTID = 2")),
              QStringList{"T"});
    // The underscore stands for one character, so the pattern takes the rows ending in A1 and A2.
    // They must go before the set's values are compared again, or they would turn up in that list.
    Exec(QStringLiteral("DELETE FROM CHREADVL WHERE READVALUEID LIKE '6B00000000000000000000000000"
                        "00A_'"));

    // An input of the formula emptied: the BMI has no value, and still shows and keeps its last.
    TypeInto(Editor, Row(Editor, VtHeight), QString());
    // The item behind the row has lost its value although the row still shows the last result, so
    // the two are checked apart.
    EXPECT_TRUE(VarIsClear(Editor->Items().FindByReadDefinitionID(VtBMI)->ReadValue()));
    EXPECT_EQ(Row(Editor, VtBMI)->Text(), QStringLiteral("25.8"));
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // The emptied height loses its row in the table, while the BMI row stays with the figure from
    // before.
    EXPECT_EQ(StoredValues(Set), (QStringList{VtWeight + QStringLiteral(" 180 1800000"),
                                              VtBMI + QStringLiteral(" 25.8244897959184 258245")}));
    // The first number of the entry goes from 1 for the new set to 2 for the set saved again.
    EXPECT_EQ(TChartsNotingLogging::Entries(), (QStringList{"1 2 Vitals", "2 2 Vitals"}));
}

TEST_F(VitalsWindows, TypedValuesGoThroughTheUnitsParseScriptAndWhatItRefusesKeepsTheOldValue) {
    TfrmVitalsEditor *Editor = AddSet(2, VtBMICheck);
    ASSERT_TRUE(Editor);
    // Gives the weight row a value to begin with, so that the first case replaces one and does not
    // merely fill an empty row.
    TypeInto(Editor, Row(Editor, VtWeight), QStringLiteral("150"));
    const struct {
        // A reference to one of the constants at the top of the file, which outlive the table.
        const QString &Reading;
        const char *Typed;
        const char *Stored; // null: refused
        // What the row displays afterwards. For a refused text this is the earlier value,
        // formatted with its unit.
        const char *Shown;
    } Cases[] = {
        {VtWeight, "180", "180", "180 lb"},         {VtWeight, "172.5 lb", "172.5", "172.5 lb"},
        {VtWeight, "81.6 kg", nullptr, "172.5 lb"}, {VtWeight, "abc", nullptr, "172.5 lb"},
        {VtHeight, "5' 10\"", "70", "5 ft 10 in"},  {VtHeight, "5 ft 4 in", "64", "5 ft 4 in"},
        {VtHeight, "Größe", nullptr, "5 ft 4 in"},
    };
    for (const auto &Case : Cases) {
        // Adds the typed text to any failure message, since all cases share the same lines of
        // checks.
        SCOPED_TRACE(Case.Typed);
        // A balloon left by a refused case would otherwise be taken for this one's: the height
        // after "abc" expects none.
        Editor->ClearBalloons();
        // The table holds UTF-8 and one text has letters outside ASCII, so reading it as Latin-1
        // would type other characters.
        TypeInto(Editor, Row(Editor, Case.Reading), QString::fromUtf8(Case.Typed));
        EXPECT_EQ(Row(Editor, Case.Reading)->Text(), QString::fromUtf8(Case.Shown));
        // The field read below belongs to the current record, so the test stops if the reading is
        // not found and another record would be read instead.
        ASSERT_TRUE(
            Editor->cdsValues->Locate(QStringLiteral("ReadDefinitionID"), Variant(Case.Reading)));
        // The value comes from the editor's own data set, as nothing is saved to the server in
        // this test.
        const QString Stored =
            Editor->cdsValues->FieldByName(QStringLiteral("ReadValue"))->AsString();
        if (Case.Stored) {
            EXPECT_EQ(Stored, QLatin1String(Case.Stored));
            EXPECT_EQ(Balloon(Editor), QString());
        } else {
            // The message repeats the refused text in quotes, so this also shows that the balloon
            // belongs to this case.
            EXPECT_TRUE(
                Balloon(Editor).startsWith(QStringLiteral("\"%1\" could not be read as a value of")
                                               .arg(QString::fromUtf8(Case.Typed))))
                << Balloon(Editor).toStdString();
            EXPECT_FALSE(Stored.isEmpty()) << "the stored value stays";
        }
    }
    Editor->Cancel(true);
    FreeReleased();
}

// Two rules meet here: which readings of a group a patient gets, by sex and by whether the reading
// is retired, and which earlier value a new set starts with.
TEST_F(VitalsWindows, ASetShowsTheReadingsThatApplyToThePatientAndCopiesThePreviousHeight) {
    // The sex criterion M should keep this reading from a woman, yet show it to a man and to a
    // patient whose sex is not known.
    Exec(QStringLiteral(
        "INSERT INTO CHREADDF (READDEFINITIONID, READNAME, READDATATYPE, CRITERIASEX) VALUES "
        "('5D0000000000000000000000000000C1', 'Prostate Exam', 'T', 'M')"));
    // A group of its own is needed, with four linked readings: one for women, one for men, a
    // retired one and the pulse, which applies to everybody.
    Exec(QStringLiteral("INSERT INTO CHVTGRP (VITALGROUPID, VITALGROUPNAME) VALUES "
                        "('5E0000000000000000000000000000C1', 'Screening')"));
    Exec(QStringLiteral(
        "INSERT INTO CHVTLINK (VITALLINKID, VITALGROUPID, READDEFINITIONID, ORDERID) VALUES "
        "('5F0000000000000000000000000000C1', '5E0000000000000000000000000000C1', "
        "'5D000000000000000000000000000010', 0), ('5F0000000000000000000000000000C2', "
        "'5E0000000000000000000000000000C1', '5D0000000000000000000000000000C1', 1), "
        "('5F0000000000000000000000000000C3', '5E0000000000000000000000000000C1', "
        "'5D000000000000000000000000000011', 2), ('5F0000000000000000000000000000C4', "
        "'5E0000000000000000000000000000C1', '5D000000000000000000000000000006', 3)"));
    // Linda, Marco, and the walk-in whose sex is not known; the retired reading never shows.
    const std::pair<std::int32_t, QStringList> Expected[] = {
        {7, {"Last Menstrual Period", "Pulse"}},
        {1, {"Prostate Exam", "Pulse"}},
        {13, {"Last Menstrual Period", "Prostate Exam", "Pulse"}},
    };
    for (const auto &[PatientID, Shown] : Expected) {
        SCOPED_TRACE(PatientID);
        TfrmVitalsEditor *Editor =
            AddSet(PatientID, QStringLiteral("5E0000000000000000000000000000C1"));
        ASSERT_TRUE(Editor);
        // The list is compared whole and in order, so a reading shown in error fails as well as
        // one left out.
        EXPECT_EQ(Captions(Editor), Shown);
        Editor->Cancel(true);
        FreeReleased();
    }

    // Adult vitals start with the height Linda had last; saved again under the new set.
    TfrmVitalsEditor *Editor = AddSet(7, VtAdults);
    ASSERT_TRUE(Editor);
    // 64 inches, 5 × 12 + 4, come from the patient's last height. The weight was recorded before
    // too, but starts empty.
    EXPECT_EQ(Row(Editor, VtHeight)->Text(), QStringLiteral("5 ft 4 in"));
    EXPECT_EQ(Row(Editor, VtWeight)->Text(), QString());
    TypeInto(Editor, Row(Editor, QStringLiteral("5D000000000000000000000000000009")),
             QStringLiteral("Liegend, Rücken"));
    // The key is taken while the editor still exists, because the next button closes it.
    const QString Set = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // Two rows are all that is stored, so readings left empty get none. A text reading has no
    // number and shows null.
    EXPECT_EQ(
        StoredValues(Set),
        (QStringList{VtHeight + QStringLiteral(" 64 640000"),
                     QStringLiteral("5D000000000000000000000000000009 Liegend, Rücken null")}));
    // What the other cases count on stays as the demo has it.
    Exec(QStringLiteral("UPDATE CHVTGRP SET VITALGROUPINACTIVE = 'T' WHERE VITALGROUPID = "
                        "'5E0000000000000000000000000000C1'"));
    // The new set would otherwise show up in this patient's list in the manager test, which
    // expects exactly her two demo sets.
    Exec(QStringLiteral("DELETE FROM CHREADVL WHERE READGROUPID = '%1'").arg(Set));
    Exec(QStringLiteral("DELETE FROM CHREADGP WHERE READGROUPID = '%1'").arg(Set));
}

// Covers one window per set, values outside the set's group, and an open editor whose set is
// deleted under it.
TEST_F(VitalsWindows, AStoredSetOpensOnceShowsItsStrayValuesLastAndClosesWhenDeletedElsewhere) {
    // A temperature taken at Thomas's blood pressure check: not a reading of that group.
    Exec(QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, READDEFINITIONID, "
                        "READVALUE, READVALUENUM, ORDERID) VALUES "
                        "('6B0000000000000000000000000000D1', '%1', '%2', '99.1', 991000, 9)")
             .arg(VtThomasCheck, VtTemperature));
    uVitalsEditor::EditVitals(Patient(5), VtThomasCheck);
    TfrmVitalsEditor *Editor = Last<TfrmVitalsEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Edit Vitals"));
    EXPECT_EQ(Captions(Editor),
              (QStringList{"BP Systolic", "BP Diastolic", "Pulse", "Temperature"}));
    // The stray value is shown as its bare text.
    EXPECT_EQ(Row(Editor, VtTemperature)->Text(), QStringLiteral("99.1"));
    // The set again: the same window to the front.
    uVitalsEditor::EditVitals(Patient(5), VtThomasCheck);
    int Open = 0;
    // Counts the editors among the open forms. A form already destroyed gives a null pointer,
    // which the cast passes on as null, so it adds nothing.
    for (const QPointer<TForm> &Form : Screen().FormList())
        Open += qobject_cast<TfrmVitalsEditor *>(Form.data()) != nullptr;
    EXPECT_EQ(Open, 1);

    // Changed, then deleted elsewhere: the editor goes without asking and saves nothing.
    QPointer<TfrmVitalsEditor> Watched = Editor;
    // The editor must hold an unsaved change, or its closing without a question would prove
    // nothing.
    TypeInto(Editor, Row(Editor, QStringLiteral("5D000000000000000000000000000006")),
             QStringLiteral("71"));
    EXPECT_TRUE(Editor->Modified());
    // The true asks for the confirmation. AnsweredBoxes gathers every box that comes up, so
    // finding this one alone also shows that the editor did not ask about its unsaved change.
    const QStringList Boxes =
        AnsweredBoxes([&] { EXPECT_TRUE(uVitalsEditor::DeleteVitals(VtThomasCheck, true, Main)); });
    EXPECT_EQ(Boxes, QStringList{"Are you sure you want to delete this vital reading?  There is NO "
                                 "UNDO for this operation!"});
    FreeReleased();
    // A QPointer turns null when its object is destroyed, so this tells that the editor is gone
    // and not just hidden.
    EXPECT_FALSE(Watched);
    // The 71 typed above would show here if the closing editor had still written it.
    EXPECT_TRUE(StoredValues(VtThomasCheck).isEmpty());
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM CHREADGP WHERE READGROUPID = '%1'").arg(VtThomasCheck))
            .isEmpty());
    // One deletion and no 76 beside it: the editor sent no save on its way out.
    EXPECT_EQ(Recorder->Heard, QStringList{QStringLiteral("158 %1 5").arg(VtThomasCheck)});
}

// The server keeps the sets whole, whatever a client sends.
TEST_F(VitalsWindows, DeletingNeedsTheDeleteRightOnTheServerAndTakesOnlyTheSetNamed) {
    // The full list of sets, compared again after each attempt to delete.
    const QStringList Before = Rows(QStringLiteral("SELECT READGROUPID FROM CHREADGP ORDER BY 1"));
    // The values are deleted before their set, so the batch has a first statement whose effect
    // would remain if the two were not undone together.
    const QStringList Delete{
        QStringLiteral("DELETE FROM CHREADVL WHERE ReadGroupID = '%1'").arg(VtLindaMarch),
        QStringLiteral("DELETE FROM CHREADGP WHERE ReadGroupID = '%1'").arg(VtLindaMarch)};
    // The batch goes straight to the data service, past the window and its own check, so the
    // refusal must come from the server.
    EXPECT_TRUE(AsVitalsUser(7, [&](LocalServerLogin::TSession &Session) {
                    LocalServerLogin::ExecuteBatch(
                        *CoLegacyDataSvc::Create(Session.Message, Session.Channel), Delete);
                }).contains(QStringLiteral("You do not have permission to change the table")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT READGROUPID FROM CHREADGP ORDER BY 1")), Before);
    EXPECT_EQ(StoredValues(VtLindaMarch).size(), 7) << "nothing of the batch was kept";
    // The window asks the right too.
    Login().Values[QStringLiteral("VITALREADING")] = 7;
    // The false means no confirmation is asked, so the refusal comes from the missing right and
    // not from an unanswered box.
    EXPECT_FALSE(uVitalsEditor::DeleteVitals(VtLindaMarch, false, Main));
    // The full rights are needed again for the deletion that follows.
    Login().Values[QStringLiteral("VITALREADING")] = 0xF;

    // A key holding quotes is a value, never part of the statement.
    const QString Quoted = QStringLiteral("X' OR 'A' = 'A");
    // Doubled quotes stand for single ones in SQL, so the stored key is the same text as Quoted.
    // Pasted unescaped into the WHERE clause, it would make the condition true for every set.
    Exec(QStringLiteral("INSERT INTO CHREADGP (READGROUPID, PATIENTID, READGROUPDATE) VALUES "
                        "('X'' OR ''A'' = ''A', 2, 45400)"));
    Exec(QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, READDEFINITIONID, "
                        "READVALUE) VALUES ('6B0000000000000000000000000000E1', 'X'' OR ''A'' = "
                        "''A', '%1', '150')")
             .arg(VtWeight));
    EXPECT_TRUE(uVitalsEditor::DeleteVitals(Quoted, false, Main));
    // The added set is gone and the list is as it was before, so no other set was taken along.
    EXPECT_EQ(Rows(QStringLiteral("SELECT READGROUPID FROM CHREADGP ORDER BY 1")), Before);
    EXPECT_EQ(StoredValues(VtLindaMarch).size(), 7);
    // A single message for all the attempts: the refused ones announced nothing. Its patient 2 is
    // the one in the row added above.
    EXPECT_EQ(Recorder->Heard, QStringList{QStringLiteral("158 %1 2").arg(Quoted)});
    // Listing a patient's sets needs the view right, a set's values the add or edit right.
    EXPECT_TRUE(AsVitalsUser(0, [](LocalServerLogin::TSession &Session) {
                    TVitalsManagerSearch Search;
                    Search.SetShowAll(true);
                    Search.SetPatientID(7);
                    CoVitalsSvc::Create(Session.Message, Session.Channel)->VitalsManager(&Search);
                }).startsWith(QStringLiteral("EZOLTPermissionDenied")));
    EXPECT_TRUE(AsVitalsUser(1, [](LocalServerLogin::TSession &Session) {
                    LocalServerLogin::ExecuteSQL(
                        *CoLegacyDataSvc::Create(Session.Message, Session.Channel),
                        QStringLiteral("UPDATE CHREADVL SET READVALUE = '1'"));
                }).contains(QStringLiteral("You do not have permission to change the table")));
    EXPECT_EQ(StoredValues(VtLindaMarch).size(), 7);
}

// Goes through the three ways Add behaves, with several active groups, with one and with none, and
// through when an open manager searches again.
TEST_F(VitalsWindows, TheManagerListsThePatientsSetsAndAddsThroughTheActiveGroups) {
    // An empty date asks for all the patient's sets, which the checks of the search below confirm.
    TfrmVitalsManager *Manager = uVitalsManager::MiniManageVitals(Patient(7), Main, TDateTime());
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->windowTitle(), QStringLiteral("Vital Reading Manager"));
    ASSERT_TRUE(Manager->LastSearch());
    EXPECT_TRUE(Manager->LastSearch()->ShowAll());
    EXPECT_EQ(Manager->LastSearch()->PatientID(), 7);
    EXPECT_TRUE(Manager->LastSearch()->ReadGroupDate()->IsNull());
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("READGROUPID")),
              (QStringList{VtLindaMarch, QStringLiteral("6A000000000000000000000000000001")}));
    // Rows joins the columns with a bar, so splitting gives four parts even where a name is empty.
    // A missing user would give one part, and the size check stops the test before the parts are
    // indexed.
    const QStringList User = Rows(QStringLiteral("SELECT FirstName, MiddleName, LastName, UserName "
                                                 "FROM Users WHERE UserID = 1"))
                                 .value(0)
                                 .split(u'|');
    ASSERT_EQ(User.size(), 4);
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("ENTEREDBY"))->AsString(),
              ZOLTLib::BuildName(User[0], User[1], User[2], User[3]));
    // Several active groups: the submenu names them; the BMI check's set is for Linda.
    QToolButton *AddButton = AddButtonOf(Manager);
    ASSERT_TRUE(AddButton && AddButton->menu());
    QStringList Offered;
    for (QAction *Item : AddButton->menu()->actions())
        Offered << Item->text();
    EXPECT_EQ(Offered, (QStringList{"Adult Vitals", "BMI Check", "Pediatric Vitals"}));
    // The menu supplies the group and the manager the patient, and the editor must open with both.
    ChooseFromButtonMenu(AddButton, QStringLiteral("BMI Check"));
    FreeReleased();
    TfrmVitalsEditor *Editor = Last<TfrmVitalsEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->VitalGroupID(), VtBMICheck);
    EXPECT_EQ(Editor->Patient().PatientID, 7);
    Editor->Cancel(true);
    FreeReleased();

    // Opened for one day; a set saved for another patient leaves it alone, Linda's refreshes.
    Manager = uVitalsManager::MiniManageVitals(Patient(7), Main, TDateTime(45355.0));
    ASSERT_FALSE(Manager->LastSearch()->ReadGroupDate()->IsNull());
    // A date without a fraction is the start of a day. It has to reach the search unchanged, since
    // it narrows the list to that day's set.
    EXPECT_EQ(Manager->LastSearch()->ReadGroupDate()->Value().Value(), 45355.0);
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("READGROUPID")),
              QStringList{VtLindaMarch});
    // Serves only as a mark: a new search replaces the object, so comparing addresses tells
    // whether the manager has searched again.
    const TVitalsManagerSearch *Searched = Manager->LastSearch();
    // The key "x" names no set. The patient number decides whether the manager refreshes: 5 leaves
    // the list alone, 7 does not.
    VitalsMessages::Send(VitalsMessages::Saved, QStringLiteral("x"), 5);
    EXPECT_EQ(Manager->LastSearch(), Searched);
    VitalsMessages::Send(VitalsMessages::Saved, QStringLiteral("x"), 7);
    EXPECT_NE(Manager->LastSearch(), Searched);
    Manager->close();
    FreeReleased();

    // One active group: the plain Add enters a set of it; none: the user is offered a group.
    Exec(QStringLiteral("UPDATE CHVTGRP SET VITALGROUPINACTIVE = 'T' WHERE VITALGROUPID <> '%1'")
             .arg(VtBMICheck));
    // Opened after the groups were changed, so that it starts with just the one left active.
    Manager = uVitalsManager::MiniManageVitals(Patient(7), Main, TDateTime());
    EXPECT_FALSE(AddButtonOf(Manager)->menu());
    EXPECT_EQ(Manager->VitalGroups(), QStringList{VtBMICheck});
    // The same manager is used again after Add has been pressed, so it has to stay open.
    Manager->itmLeaveOpen->setChecked(true);
    QTest::mouseClick(AddButtonOf(Manager), Qt::LeftButton);
    Editor = Last<TfrmVitalsEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->VitalGroupID(), VtBMICheck);
    Editor->Cancel(true);
    FreeReleased();
    Exec(QStringLiteral("UPDATE CHVTGRP SET VITALGROUPINACTIVE = 'T'"));
    // The groups were switched off by SQL, which no window hears of. This message makes the open
    // manager read its groups again.
    ReadDefMessages::Send(ReadDefMessages::GroupSaved, VtBMICheck);
    EXPECT_TRUE(Manager->VitalGroups().isEmpty());
    EXPECT_FALSE(AddButtonOf(Manager)->menu());
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(AddButtonOf(Manager), Qt::LeftButton); });
    EXPECT_EQ(Boxes, QStringList{"There are no vital groups available.  To create a new set of "
                                 "vital readings, at least one vital group must exist.  Would you "
                                 "like to add a new vital group now?"});
    FreeReleased();
    // The question was answered with yes, which leads on to the editor for a new group.
    EXPECT_TRUE(Last<TfrmVitalGroupEditor>());
    Exec(QStringLiteral("UPDATE CHVTGRP SET VITALGROUPINACTIVE = 'F' WHERE VITALGROUPID <> "
                        "'5E000000000000000000000000000003'"));
}

TEST_F(VitalsWindows, TheCurrentEncountersManageVitalsOpensThePatientsManager) {
    // Takes the path of the encounter window: the item is created by its registered name and run
    // through its execute interface, with the patient's number passed as text.
    TInterfacePtr<IZOLTPlugInItemIntf> Item =
        ChartsNeighbourWindows().Create(QLatin1String(CurrentEncounterNeighbours::VitalsManager));
    auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item);
    ASSERT_TRUE(Run);
    Run->Execute(QStringLiteral("1"));
    TfrmVitalsManager *Manager = Last<TfrmVitalsManager>();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->Patient().PatientID, 1);
    EXPECT_EQ(Manager->Patient().Sex, QStringLiteral("M"));
    EXPECT_FALSE(Manager->pnlLeft->isVisible()) << "no criteria";
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("READGROUPID")),
              QStringList{"6A000000000000000000000000000004"});
}

TEST_F(VitalsWindows, TheMailMergesVitalsServeOnePatientNewestFirst) {
    // The demo's vital sets alone: its lab results' readings aside.
    Exec(QStringLiteral("DELETE FROM CHREADVL WHERE READGROUPID IN (SELECT READGROUPID FROM "
                        "CHREADGP WHERE READGROUPTYPE = 'L')"));
    // Only now may the lab sets go, because the statement before finds their values through these
    // rows.
    Exec(QStringLiteral("DELETE FROM CHREADGP WHERE READGROUPTYPE = 'L'"));
    TdatVitalsData None;
    // A patient without vitals gives false and leaves the data set closed, so a caller must look
    // at the result before reading fields.
    EXPECT_FALSE(None.LoadVitals(3));
    EXPECT_FALSE(None.cdsVitals->Active());
    TdatVitalsData Data;
    ASSERT_TRUE(Data.LoadVitals(7));
    EXPECT_EQ(Data.cdsVitals->FieldByName(QStringLiteral("ReadGroupDate"))->AsDateTime().Value(),
              45355.0)
        << "the March visit first";
    Data.cdsVitals->SetFilter(QStringLiteral("MAPVALUE = 'WEIGHT'"));
    Data.cdsVitals->SetFiltered(true);
    // The filter leaves the weights of both visits, and their order shows the newer one, 148,
    // ahead of the older 150.
    EXPECT_EQ(FieldValues(Data.cdsVitals, QStringLiteral("ReadValue")),
              (QStringList{"148", "150"}));
    EXPECT_FALSE(Data.cdsVitals->FieldByName(QStringLiteral("FORMATSCRIPT"))->AsString().isEmpty());
    // Another patient's call while the data is open: the first one's rows, unfiltered.
    ASSERT_TRUE(Data.LoadVitals(1));
    // Fourteen rows show that the weight filter set for the first patient was dropped on loading.
    // Had it stayed on, only weights would be counted.
    EXPECT_EQ(Data.cdsVitals->RecordCount(), 14);
}

// Runs the tool twice over the same rows, first as a trial and then committed, so that the two
// outcomes can be compared.
TEST_F(VitalsWindows, TheUpdateToolListsWhatItWouldChangeAndRewritesTextAndNumber) {
    Exec(QStringLiteral("INSERT INTO CHREADGP (READGROUPID, PATIENTID, READGROUPDATE) VALUES "
                        "('6A0000000000000000000000000000F1', 9, 45400)"));
    // One text that the weight's parse script can read and one that it cannot, both still without
    // a number.
    Exec(QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, READDEFINITIONID, "
                        "READVALUE, READVALUENUM) VALUES "
                        "('6B0000000000000000000000000000F1', '6A0000000000000000000000000000F1', "
                        "'%1', '150 lb', NULL), "
                        "('6B0000000000000000000000000000F2', '6A0000000000000000000000000000F1', "
                        "'%1', 'heavy', NULL)")
             .arg(VtWeight));
    auto *Tool = TfrmZOLTForm::CreateMDI<TfrmAdminToolsVitalValuesUpdate>(FOwner.get());
    ShowActive(*Tool);
    EXPECT_EQ(FieldValues(Tool->memReadings, QStringLiteral("ReadName")),
              (QStringList{"BMI", "Head Circumference", "Height", "Weight"}));
    // Moves to the reading's record first, so that the grid's current row is the one to click,
    // then clicks its first cell, which ticks the reading.
    const auto Choose = [&](const QString &Name) {
        ASSERT_TRUE(Tool->memReadings->Locate(QStringLiteral("ReadName"), Variant(Name)));
        const QModelIndex Cell = Tool->grdReadings->currentIndex().siblingAtColumn(0);
        QTest::mouseClick(Tool->grdReadings->viewport(), Qt::LeftButton, {},
                          Tool->grdReadings->visualRect(Cell).center());
    };
    // The BMI is chosen because it has no parse script: the run has to report it and still go on
    // to the weight.
    Choose(QStringLiteral("BMI"));
    Choose(QStringLiteral("Weight"));
    EXPECT_EQ(FieldValues(Tool->memReadings, QStringLiteral("Selected")),
              (QStringList{"True", "False", "False", "True"}));
    // All values of the table in one text, taken before the trial run, so that a change to any row
    // would show.
    const QString Stored = Rows(QStringLiteral("SELECT READVALUEID || READVALUE || "
                                               "COALESCE(READVALUENUM, '') FROM CHREADVL ORDER "
                                               "BY 1"))
                               .join(u'|');
    // The click lands near the left edge, on the box itself. This turns the trial on, and the same
    // click further down turns it off again.
    QTest::mouseClick(Tool->chkTestOnly, Qt::LeftButton, {},
                      QPoint(6, Tool->chkTestOnly->height() / 2));
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Tool->bbnOk, Qt::LeftButton); });
    EXPECT_EQ(Boxes, QStringList{"The update process has completed!"});
    const QStringList Lines = Tool->Messages();
    // The patterns are anchored at both ends, so each counts whole lines. The number in brackets
    // is left open, as it may differ.
    const auto Count = [&Lines](const char *Pattern) {
        return Lines.filter(QRegularExpression(QLatin1String(Pattern))).size();
    };
    ASSERT_FALSE(Lines.isEmpty());
    // The reading without a parse script is passed over with its line; the next one runs.
    EXPECT_EQ(Lines.first(), QStringLiteral("No parse script available for 'BMI'!"));
    EXPECT_EQ(Count("^\\[\\d+\\] Converted:  Weight  - From:  150 lb  - To: 150$"), 1)
        << Lines.join(u'\n').toStdString();
    // The 148 already equals what the script makes of it, so the line reports no conversion.
    EXPECT_EQ(Count("^\\[\\d+\\] Converted:  Weight  - 148 needs no conversion$"), 1);
    EXPECT_EQ(Count("^\\[\\d+\\] Failed to convert:  Weight  - Value:  heavy$"), 1);
    EXPECT_EQ(Lines.last(), QStringLiteral("Test Only - Changes not committed."));
    // The trial printed its conversions, but the table must still equal the text taken before it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT READVALUEID || READVALUE || COALESCE(READVALUENUM, '') "
                                  "FROM CHREADVL ORDER BY 1"))
                  .join(u'|'),
              Stored)
        << "nothing changed";

    // For real: the text and its number, the rest as it was.
    QTest::mouseClick(Tool->chkTestOnly, Qt::LeftButton, {},
                      QPoint(6, Tool->chkTestOnly->height() / 2));
    AnsweredBoxes([&] { QTest::mouseClick(Tool->bbnOk, Qt::LeftButton); });
    EXPECT_EQ(Tool->Messages().last(), QStringLiteral("Changes committed to database."));
    EXPECT_EQ(Value(QStringLiteral("6B0000000000000000000000000000F1"), "READVALUE"),
              QStringLiteral("150"));
    // 150 × 10000, the same scale the editor uses when it saves a typed weight.
    EXPECT_EQ(Value(QStringLiteral("6B0000000000000000000000000000F1"), "READVALUENUM"),
              QStringLiteral("1500000"));
    // The unreadable text stays as it was, and its failure did not keep the other weight from
    // being committed.
    EXPECT_EQ(Value(QStringLiteral("6B0000000000000000000000000000F2"), "READVALUE"),
              QStringLiteral("heavy"));
    EXPECT_TRUE(Tool->isVisible()) << "the dialog stays with its messages";
    Tool->close();
    FreeReleased();
}

} // namespace
