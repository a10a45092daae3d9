// The follow-up editor against the local server, opened from the encounter plan and driven with
// keys and clicks.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "TestLogFile.h"
#include "UiTestSupport.h"

#include "uEncounterPlan.h"
#include "uFollowUpEditor.h"

#include "uTaskInclude.h"

#include "uDropDownEditor.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"

#include "KelDBIDComboBox.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBCtrls.h"
#include "UI/TreeList.h"
#include "UI/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The encounter IDs made here begin with 0F. The clean-up and the queries below select on LIKE
// '0F%', so an encounter added with another prefix would be neither removed nor seen.
const QString FtEncounter = QStringLiteral("0F000000000000000000000000000001");
const QString FtSignedEncounter = QStringLiteral("0F000000000000000000000000000002");
const QString FtFollowUp = QStringLiteral("0B000000000000000000000000000001");
const QString FtTask = QStringLiteral("0C000000000000000000000000000001");
constexpr int FtUser = 1;

// Run in this order before each test. The triggers go first because FtTaskKept aborts deletes on
// Tasks, so one left by a test that stopped early would block the clean-up. Both encounters start
// with status N for patient 7; the signed one gets status S only in the test that needs it.
const char *const FtFixtureSql[] = {
    "DROP TRIGGER IF EXISTS FtTaskKept",
    "DROP TRIGGER IF EXISTS FtUpdateRefused",
    "DELETE FROM Tasks WHERE TASKTYPE = 'SFU'",
    "DELETE FROM ChOrdFol WHERE ENCOUNTERID LIKE '0F%'",
    "DELETE FROM ChEncntr WHERE EncounterID LIKE '0F%'",
    "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS, "
    "TEMPLATETYPE) VALUES ('0F000000000000000000000000000001', 7, 45000, 'N', 'S'), "
    "('0F000000000000000000000000000002', 7, 45000, 'N', 'S')",
};

using TFtLogging = TChartsNotingLogging;
using TFtGlobals = TChartsNotingGlobals;

// Messages 122, 123, 135 and 136 as the open windows hear them.
class TFtRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The base class handles the message first, then the message number decides what Param1 is
    // cast to: a TGUIDNotifier for follow-up messages, a TTaskNotifier for task messages. A
    // message added to the wrong branch would be read through the wrong type.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == FollowUpMessages::Saved || Msg == FollowUpMessages::Deleted)
            Heard << QStringLiteral("%1 %2").arg(Msg).arg(
                reinterpret_cast<TGUIDNotifier *>(Param1)->ID);
        else if (Msg == TaskMessages::Modified || Msg == TaskMessages::Deleted) {
            const auto *Task = reinterpret_cast<TTaskNotifier *>(Param1);
            Heard << QStringLiteral("%1 %2 %3").arg(Msg).arg(Task->TaskType, Task->TaskID);
        }
    }
    // One line per message in order of arrival, such as "122 <encounter ID>" or "135 SFU <task
    // ID>". Follow-up messages carry the ID of the encounter, not of the follow-up.
    QStringList Heard;
};

// Each test starts with a plan open on FtEncounter and a recorder window beside it. Tests act
// through the editor or the uFollowUpEditor functions, then compare four traces: the stored rows,
// the tasks, the messages heard and the audit entries.
class FollowUpEditorEndToEnd : public TChartsSuiteOf<TServerKeyGlobals<TFtGlobals>> {
protected:
    // The base set-up has to come first, since Server is dereferenced right after it to load the
    // demo practice.
    static void SetUpTestSuite() {
        TChartsSuiteOf::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    // The session, rights and user are set before the windows are made. The recorder exists before
    // the plan, and the audit list, which is reached without an object and so outlives a test, is
    // emptied before the plan opens. Init passes patient 7 and doctor 2, the values that later
    // appear in the stored rows.
    void SetUp() override {
        TChartsSuiteOf::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        for (const char *Key : {"Patients", "Encounters"})
            Login().Values[QLatin1String(Key)] = 0xF;
        Login().UserID = FtUser;
        LoadProgramPlugIns();
        for (const char *Sql : FtFixtureSql)
            Exec(QLatin1String(Sql));
        Recorder = TfrmZOLTForm::CreateMDI<TFtRecorder>(FOwner.get());
        TFtLogging::Entries().clear();
        Plan = TfrmZOLTForm::CreateMDI<TfrmEncounterPlan>(FOwner.get());
        Plan->Init(FtEncounter, 7, nullptr, 1, 2, QStringLiteral("Chen, Linda Mei"), TDateTime());
        ShowActive(*Plan);
    }

    // The plan's "Follow-Up" button.
    TfrmFollowUpEditor *AddFromPlan() {
        // The button is found by its caption, so a changed caption leaves nothing clicked. The
        // result may be null, which is why callers assert it before use.
        for (QPushButton *Button : Plan->AddButtons)
            if (Button->text() == QLatin1String("Follow-Up"))
                QTest::mouseClick(Button, Qt::LeftButton);
        TfrmFollowUpEditor *Editor = Last<TfrmFollowUpEditor>();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    // Type is an index into rbTypes: 0 is stored as A (as needed), 4 as S (a single interval) and
    // 5 as R (a range). A radio button reacts only to clicks on its indicator and text, so the
    // click goes 8 pixels from the left edge; the middle of a wide button could miss.
    static void Choose(TfrmFollowUpEditor *Editor, int Type) {
        QTest::mouseClick(Editor->rbTypes[Type], Qt::LeftButton, {},
                          QPoint(8, Editor->rbTypes[Type]->height() / 2));
    }
    // "2 week(s)" by the keys of the two lists.
    static void TwoWeeks(TfrmFollowUpEditor *Editor) {
        Choose(Editor, 4);
        ASSERT_TRUE(ChooseByDownKeys(Editor->cbxUnits1, QStringLiteral("2")));
        ASSERT_TRUE(ChooseByDownKeys(Editor->cbxUnitType, QStringLiteral("W")));
    }
    // Success is read from the editor's state: a refused save leaves it modified. True says only
    // that no unsaved change is left, so the tests also read the table.
    static bool ClickSave(TfrmFollowUpEditor *Editor) {
        QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
        return !Editor->Modified();
    }
    // One line per follow-up: type, lower count, upper count, unit, encounter, patient, doctor,
    // user, status, reason. A count of 0 and a null both show as '-'; without ifnull a single null
    // would turn the whole line null. An empty reason leaves a trailing space, as in "S 2 - M
    // <encounter> 7 2 1 P ". Sorting by rowid keeps the order of insertion.
    static QStringList Stored() {
        return Rows(QStringLiteral(
            "SELECT FOLLOWUPTYPE || ' ' || ifnull(nullif(FOLLOWUPUNITS, 0), '-') || ' ' || "
            "ifnull(nullif(FOLLOWUPUNITS2, 0), '-') || ' ' || ifnull(FOLLOWUPUNITTYPE, '-') || ' ' "
            "|| "
            "ENCOUNTERID || ' ' || PATIENTID || ' ' || DOCTORID || ' ' || USERID || ' ' || "
            "FOLLOWUPSTATUS || ' ' || ifnull(FOLLOWUPREASON, '') FROM ChOrdFol WHERE ENCOUNTERID "
            "LIKE '0F%' ORDER BY rowid"));
    }
    // One line per SFU task, ending in 1 when its DETAILID finds a follow-up. "SFU 0 1 7 2 O 1 1"
    // reads as type, user 0, order 1, patient 7, doctor 2, status O, from user 1, linked. For a
    // task whose follow-up is gone the join yields null, and the whole line with it.
    static QStringList Tasks() {
        return Rows(QStringLiteral(
            "SELECT T.TASKTYPE || ' ' || T.USERID || ' ' || T.ORDERID || ' ' || T.PATIENTID || "
            "' ' || T.DOCTORID || ' ' || T.TASKSTATUS || ' ' || T.FROMUSERID || ' ' || "
            "(T.DETAILID = F.FOLLOWUPID) FROM Tasks T LEFT JOIN ChOrdFol F ON F.FOLLOWUPID = "
            "T.DETAILID WHERE T.TASKTYPE = 'SFU' ORDER BY T.TASKID"));
    }
    // Empty both when there is no follow-up and when there are several, so a non-empty result also
    // proves that there is exactly one.
    static QString OnlyID() {
        const QStringList IDs =
            Rows(QStringLiteral("SELECT FOLLOWUPID FROM ChOrdFol WHERE ENCOUNTERID LIKE '0F%'"));
        return IDs.size() == 1 ? IDs[0] : QString();
    }
    // Patient 9 and doctor 3 differ on purpose from the plan's 7 and 2, so a result shows whether
    // a value came from the stored row or from the plan. The interval of 3 M is written even for
    // type A.
    static void InsertFollowUp(const char *Encounter, const char *Type) {
        Exec(QStringLiteral("INSERT INTO ChOrdFol (FOLLOWUPID, ENCOUNTERID, PATIENTID, DOCTORID, "
                            "USERID, FOLLOWUPTYPE, FOLLOWUPUNITTYPE, FOLLOWUPUNITS, "
                            "FOLLOWUPSTATUS) VALUES ('%1', '%2', 9, 3, 1, '%3', 'M', 3, 'P')")
                 .arg(FtFollowUp, QLatin1String(Encounter), QLatin1String(Type)));
    }

    // Both windows are created anew in SetUp with FOwner as their owner; nothing in the tests
    // deletes them.
    TFtRecorder *Recorder = nullptr;
    TfrmEncounterPlan *Plan = nullptr;
};

TEST_F(FollowUpEditorEndToEnd, ANewOneIsAsNeededAndSavesWithoutATask) {
    TfrmFollowUpEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->EncounterID(), FtEncounter);
    EXPECT_EQ(Editor->DoctorID(), 2);
    EXPECT_TRUE(Editor->rbTypes[0]->isChecked());
    for (QWidget *Hidden :
         {static_cast<QWidget *>(Editor->cbxUnits1), static_cast<QWidget *>(Editor->lblTo),
          static_cast<QWidget *>(Editor->cbxUnits2), static_cast<QWidget *>(Editor->cbxUnitType)})
        EXPECT_FALSE(Hidden->isVisible()) << Hidden->objectName().toStdString();
    ASSERT_TRUE(ClickSave(Editor));
    // Type A stores no interval, hence three dashes, and the line ends in a space because no
    // reason was typed.
    EXPECT_EQ(Stored(), QStringList({"A - - - " + FtEncounter + " 7 2 1 P "}));
    EXPECT_EQ(Tasks(), QStringList());
    EXPECT_EQ(Recorder->Heard, QStringList({"122 " + FtEncounter}));
    // An audit entry reads as action, patient, text. Across these tests the action is 1 for a new
    // follow-up, 2 for a changed one and 3 for a deleted one.
    EXPECT_EQ(TFtLogging::Entries(), QStringList({"1 7 Follow Up"}));
    // The plan heard it and lists it.
    const TTreeListNode *Group = Plan->GroupNode(TEncounterPlanGroup::pgFollowUps);
    ASSERT_NE(Group, nullptr);
    EXPECT_EQ(Group->Count(), 1);
    Editor->close();
}

TEST_F(FollowUpEditorEndToEnd, TwoWeeksSavedTwiceMakesOneSchedulingTaskAnnouncedAfterTheCommit) {
    TfrmFollowUpEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    TwoWeeks(Editor);
    EXPECT_TRUE(Editor->cbxUnits1->isVisible());
    EXPECT_FALSE(Editor->cbxUnits2->isVisible());
    // With a single count the unit list stands at 100; a range moves it to 160 to make room for
    // the upper bound.
    EXPECT_EQ(Editor->cbxUnitType->x(), 100);
    EXPECT_EQ(Editor->cbxUnitType->ShowItems()->CommaText(),
              QStringLiteral("day(s),month(s),week(s),year(s)"));
    ASSERT_TRUE(ClickSave(Editor));
    const QStringList OneTask({"SFU 0 1 7 2 O 1 1"});
    EXPECT_EQ(Tasks(), OneTask);
    const QString TaskID =
        Rows(QStringLiteral("SELECT TASKID FROM Tasks WHERE TASKTYPE = 'SFU'")).value(0);
    // The follow-up is announced before its task. The task's ID is read from the table because it
    // is not known beforehand.
    EXPECT_EQ(Recorder->Heard, QStringList({"122 " + FtEncounter, "135 SFU " + TaskID}));
    // Saved again, now as an edit, and with a reason typed.
    FocusAndType(Editor->cbxReason, QStringLiteral("wound check"));
    ASSERT_TRUE(ClickSave(Editor));
    // The second save must find the existing task; the same single line, still linked, shows that
    // none was added.
    EXPECT_EQ(Tasks(), OneTask);
    EXPECT_EQ(Stored(), QStringList({"S 2 - W " + FtEncounter + " 7 2 1 P wound check"}));
    EXPECT_EQ(TFtLogging::Entries(), QStringList({"1 7 Follow Up", "2 7 Follow Up"}));
    Editor->close();
}

TEST_F(FollowUpEditorEndToEnd, ARangeShowsBothListsAndSwitchingToSingleClearsItsUpperBound) {
    TfrmFollowUpEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    Choose(Editor, 5);
    EXPECT_TRUE(Editor->lblTo->isVisible());
    EXPECT_TRUE(Editor->cbxUnits2->isVisible());
    EXPECT_EQ(Editor->cbxUnitType->x(), 160);
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxUnits1, QStringLiteral("2")));
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxUnits2, QStringLiteral("3")));
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxUnitType, QStringLiteral("M")));
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(Stored(), QStringList({"R 2 3 M " + FtEncounter + " 7 2 1 P "}));
    // Going from range to single on a saved follow-up keeps the lower count 2 and drops the 3, so
    // "R 2 3 M" becomes "S 2 - M". The task count stays at 1 through both saves.
    Choose(Editor, 4);
    EXPECT_FALSE(Editor->cbxUnits2->isVisible());
    EXPECT_EQ(Editor->cbxUnitType->x(), 100);
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(Stored(), QStringList({"S 2 - M " + FtEncounter + " 7 2 1 P "}));
    EXPECT_EQ(Tasks().size(), 1);
    Editor->close();
}

// An interval task needs its interval: refused at the number list, nothing stored.
TEST_F(FollowUpEditorEndToEnd, AnIntervalWithoutItsCountOrWithAnUpperBoundBelowTheLowerIsRefused) {
    // A null First or Second means that list is left untouched. In the last case both counts are
    // present but 3 is below 5, which gives a different balloon from a missing count.
    const struct {
        const char *Name;
        int Type;
        const char *First;
        const char *Second;
        const char *Balloon;
    } Cases[] = {
        {"single without a count", 4, nullptr, nullptr, "Please choose how many to return in."},
        {"range without an upper bound", 5, "3", nullptr, "Please choose how many to return in."},
        {"range from 5 to 3", 5, "5", "3", "The end of the range cannot be less than its start."},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TfrmFollowUpEditor *Editor = AddFromPlan();
        ASSERT_NE(Editor, nullptr);
        Choose(Editor, Case.Type);
        if (Case.First) {
            ASSERT_TRUE(ChooseByDownKeys(Editor->cbxUnits1, QLatin1String(Case.First)));
        }
        if (Case.Second) {
            ASSERT_TRUE(ChooseByDownKeys(Editor->cbxUnits2, QLatin1String(Case.Second)));
        }
        // The unit is chosen in each case, so the count is the only thing left to refuse.
        ASSERT_TRUE(ChooseByDownKeys(Editor->cbxUnitType, QStringLiteral("D")));
        EXPECT_FALSE(ClickSave(Editor));
        EXPECT_EQ(Balloon(Editor), QLatin1String(Case.Balloon));
        EXPECT_EQ(Stored(), QStringList());
        EXPECT_EQ(Tasks(), QStringList());
        // The refused editor still holds changes, so it is closed inside AnsweredBoxes, which
        // deals with a question raised on the way. The closed editor is then released before the
        // next case opens its own.
        AnsweredBoxes([&] { Editor->close(); });
        FreeReleased();
    }
}

TEST_F(FollowUpEditorEndToEnd, ReasonsAreTheUsersListAndAnyReasonTypedUpToFiftyCharacters) {
    TfrmFollowUpEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->cbxReason->Items()->Text().trimmed(), QStringLiteral("Recheck in two weeks"));
    Editor->close();
    FreeReleased();
    // A user with no saved reasons.
    Login().UserID = 77;
    Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->cbxReason->Items()->Count(), 0);
    // The text has 55 characters and is stored up to "(Kn", 50 characters. Seven of those kept are
    // non-ASCII letters taking two bytes each in UTF-8, so a limit counted in bytes would cut
    // sooner and fail here.
    const QString Reason =
        QStringLiteral("Kontrolle nach Röntgen, Ärztin Dr. Łukasz Żółć (Knie) ü");
    ASSERT_GT(Reason.size(), 50);
    FocusAndType(Editor->cbxReason, Reason);
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT FOLLOWUPREASON FROM ChOrdFol WHERE ENCOUNTERID LIKE '0F%'")),
        QStringList({Reason.left(50)}));
    Editor->close();
}

// The list is sorted, read again on a change of the user's values, and extended from the menu.
TEST_F(FollowUpEditorEndToEnd, TheReasonListFollowsTheUsersValues) {
    // The set-up statements do not touch DropDown, so this test clears its own FD rows at both
    // ends; the first delete covers a run that stopped before the last one.
    Exec(QStringLiteral("DELETE FROM DropDown WHERE DROPDOWNID LIKE 'FD%'"));
    Exec(QStringLiteral("INSERT INTO DropDown (DROPDOWNID, DROPDOWNTYPEID, USERID, DROPDOWNVALUE) "
                        "VALUES ('FD1', '54DBE30300314CE2AF8D337227A759E9', 1, 'Blutdruck')"));
    TfrmFollowUpEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    // CommaText puts quotes around an entry that contains spaces.
    EXPECT_EQ(Editor->cbxReason->Items()->CommaText(),
              QStringLiteral("Blutdruck,\"Recheck in two weeks\""));
    Exec(QStringLiteral("INSERT INTO DropDown (DROPDOWNID, DROPDOWNTYPEID, USERID, DROPDOWNVALUE) "
                        "VALUES ('FD2', '54DBE30300314CE2AF8D337227A759E9', 1, 'Änderung')"));
    // FD2 is already in the table when this message for a different list type arrives. The count
    // staying at 2 shows that the editor compares the related ID and does not reread on just any
    // DROPDOWN change.
    TZOLTDataChangeMessage Other(QStringLiteral("DROPDOWN"));
    TZOLTDataChangeRelatedDataID *OtherList = Other.RelatedDataIDList().Add();
    OtherList->DataID = QStringLiteral("DROPDOWNTYPE");
    OtherList->ID = QStringLiteral("66405A629D4B4BFF9F7CB7149094C19F");
    Editor->HandMessageEx(nullptr, &Other);
    EXPECT_EQ(Editor->cbxReason->Items()->Count(), 2) << "another list's change";
    TZOLTDataChangeMessage Change(QStringLiteral("DROPDOWN"));
    TZOLTDataChangeRelatedDataID *Related = Change.RelatedDataIDList().Add();
    Related->DataID = QStringLiteral("DROPDOWNTYPE");
    Related->ID = QStringLiteral("54DBE30300314CE2AF8D337227A759E9");
    // The message is handed straight to the editor, so no other window takes part. With the
    // matching type ID the list is read again and grows from 2 to 3.
    Editor->HandMessageEx(nullptr, &Change);
    EXPECT_EQ(Editor->cbxReason->Items()->Count(), 3);
    EXPECT_TRUE(Editor->cbxReason->Items()->Strings(0).startsWith(QStringLiteral("Bl")));
    // The right to DROPDOWN is granted before the menu item is triggered, as the set-up gives
    // rights only to Patients and Encounters.
    Login().Values[QStringLiteral("DROPDOWN")] = 0xF;
    Editor->itmAddNewValue->trigger();
    auto *Values = Last<TfrmDropDownEditor>();
    ASSERT_NE(Values, nullptr);
    // The same 50 characters as the limit on a stored reason, so a value added here fits the
    // follow-up uncut.
    EXPECT_EQ(Values->edtValue->maxLength(), 50);
    AnsweredBoxes([&] {
        Values->close();
        Editor->close();
    });
    Exec(QStringLiteral("DELETE FROM DropDown WHERE DROPDOWNID LIKE 'FD%'"));
}

TEST_F(FollowUpEditorEndToEnd, EditingBringsTheOpenEditorForwardAndSaveAndAddKeepsItsContext) {
    InsertFollowUp("0F000000000000000000000000000002", "S");
    uFollowUpEditor::EditFollowUp(QStringLiteral("0B000000000000000000000000000001"));
    TfrmFollowUpEditor *Editor = Last<TfrmFollowUpEditor>();
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    EXPECT_TRUE(Editor->rbTypes[4]->isChecked());
    EXPECT_EQ(Editor->cbxUnits1->currentText(), QStringLiteral("3"));
    // A second call for the same ID must not create another editor; the last one is still the same
    // object.
    uFollowUpEditor::EditFollowUp(QStringLiteral("0B000000000000000000000000000001"));
    EXPECT_EQ(Last<TfrmFollowUpEditor>(), Editor) << "one editor per follow-up";
    // This saves the edited row and turns the same window into a new follow-up, back at type 0.
    QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton);
    EXPECT_TRUE(Editor->rbTypes[0]->isChecked());
    ASSERT_TRUE(ClickSave(Editor));
    // This local list hides the Rows query helper for the rest of the test.
    const QStringList Rows = Stored();
    ASSERT_EQ(Rows.size(), 2);
    // The second row takes encounter, patient 9 and doctor 3 from the follow-up just edited, not
    // patient 7 and doctor 2 from the open plan.
    EXPECT_EQ(Rows[1], "A - - - " + FtSignedEncounter + " 9 3 1 P ");
    Editor->close();
}

TEST_F(FollowUpEditorEndToEnd, DeletingFromThePlanRemovesTheRowThenItsTaskAndAnnouncesBoth) {
    TfrmFollowUpEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    TwoWeeks(Editor);
    ASSERT_TRUE(ClickSave(Editor));
    Editor->close();
    FreeReleased();
    const QString ID = OnlyID();
    // Read before the deletion, because the expected message needs the task's ID after the row is
    // gone.
    const QString TaskID =
        Rows(QStringLiteral("SELECT TASKID FROM Tasks WHERE TASKTYPE = 'SFU'")).value(0);
    ASSERT_FALSE(TaskID.isEmpty());
    // The delete action works on the focused node, so the only follow-up in the group is focused
    // first. The messages and audit entries of the earlier save are then cleared, leaving just
    // those of the deletion.
    Plan->tlsMain->SetFocusedNode(Plan->GroupNode(TEncounterPlanGroup::pgFollowUps)->Items(0));
    Recorder->Heard.clear();
    TFtLogging::Entries().clear();
    // Without the edit right of encounters: refused, kept.
    Login().Values[QStringLiteral("Encounters")] = 0x1;
    AnsweredBoxes([&] { ClickToolbarItem(Plan->barMain, Plan->actDelete); });
    EXPECT_EQ(OnlyID(), ID);
    EXPECT_EQ(Recorder->Heard, QStringList());
    Login().Values[QStringLiteral("Encounters")] = 0xF;
    const QStringList Boxes =
        AnsweredBoxes([&] { ClickToolbarItem(Plan->barMain, Plan->actDelete); });
    EXPECT_EQ(Boxes, QStringList({"Are you sure you want to delete this follow up?"}));
    EXPECT_EQ(OnlyID(), QString());
    EXPECT_EQ(Tasks(), QStringList());
    // The row's message comes before the task's. The two spaces after 136 are an empty task type:
    // this message carries only the ID.
    EXPECT_EQ(Recorder->Heard, QStringList({"123 " + FtEncounter, "136  " + TaskID}));
    EXPECT_EQ(TFtLogging::Entries(), QStringList({"3 7 Follow Up"}));
    // A group without entries has no node at all, so null here means the plan has dropped the
    // deleted follow-up.
    EXPECT_EQ(Plan->GroupNode(TEncounterPlanGroup::pgFollowUps), nullptr);
}

TEST_F(FollowUpEditorEndToEnd, ATaskTheServiceKeepsIsLoggedAndTheFollowUpStaysDeleted) {
    InsertFollowUp("0F000000000000000000000000000001", "S");
    Exec(QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, PATIENTID, DETAILID, "
                        "TASKSTATUS) VALUES ('%1', 'SFU', 0, 9, '%2', 'O')")
             .arg(FtTask, FtFollowUp));
    // The trigger makes the database abort each delete on Tasks with the text "kept", which the
    // log is later searched for.
    Exec(QStringLiteral("CREATE TRIGGER FtTaskKept BEFORE DELETE ON Tasks BEGIN SELECT "
                        "RAISE(ABORT, 'kept'); END"));
    // Created before the deletion so that the line logged during it can be read back.
    const TTestLogFile Log;
    // True although the task could not be removed: the result tells of the follow-up alone.
    EXPECT_TRUE(uFollowUpEditor::DeleteFollowUp(FtFollowUp, FtEncounter, false, nullptr));
    Exec(QStringLiteral("DROP TRIGGER FtTaskKept"));
    EXPECT_EQ(Stored(), QStringList());
    // Counted by ID rather than through Tasks(), whose line would be null now that the follow-up
    // it joins to is gone.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Tasks WHERE TASKID = '%1'").arg(FtTask)),
              QStringList{"1"});
    const QString Logged = QString::fromUtf8(Log.ReadAll());
    const QString Line = QStringLiteral("Follow-up %1: task %2 left: ").arg(FtFollowUp, FtTask);
    EXPECT_TRUE(Logged.contains(Line)) << Logged.toStdString();
    // The search starts at the line found above, so an earlier "kept" elsewhere in the log cannot
    // satisfy it.
    EXPECT_TRUE(Logged.mid(Logged.indexOf(Line)).contains(QStringLiteral("kept")))
        << "the service's reason";
    // Only the follow-up is announced; a 136 for a task that still exists would mislead the
    // windows listening.
    EXPECT_EQ(Recorder->Heard, QStringList{"123 " + FtEncounter});
    EXPECT_EQ(TFtLogging::Entries(), QStringList({"3 9 Follow Up"}));
}

// The update refused in the batch that also adds the scheduling task: the save fails, shows
// why, and leaves no task, audit entry or message.
TEST_F(FollowUpEditorEndToEnd, ARefusedUpdateWithANewTaskFailsTheSaveAndStoresNothing) {
    InsertFollowUp("0F000000000000000000000000000001", "A");
    uFollowUpEditor::EditFollowUp(FtFollowUp);
    TfrmFollowUpEditor *Editor = Last<TfrmFollowUpEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    // Only the update is blocked; adding the task would succeed by itself. The empty task list
    // below therefore shows that both stand or fall together.
    Exec(QStringLiteral("CREATE TRIGGER FtUpdateRefused BEFORE UPDATE ON ChOrdFol BEGIN SELECT "
                        "RAISE(ABORT, 'Follow-up update refused'); END"));
    // "as needed" to an interval: its 3 months stay.
    Choose(Editor, 4);
    // Starts as true so that the check below fails if the click never ran.
    bool Saved = true;
    TCaughtExceptions Caught;
    AnsweredBoxes([&] { Saved = ClickSave(Editor); });
    EXPECT_FALSE(Saved);
    EXPECT_EQ(Caught.Messages, QStringList{"Follow-up update refused"});
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_EQ(Stored().value(0).left(2), QStringLiteral("A "));
    EXPECT_EQ(Tasks(), QStringList());
    EXPECT_EQ(Recorder->Heard, QStringList());
    EXPECT_EQ(TFtLogging::Entries(), QStringList());

    // With the trigger gone, the same open editor saves without its choices being entered again,
    // so the failed attempt lost nothing.
    Exec(QStringLiteral("DROP TRIGGER FtUpdateRefused"));
    ASSERT_TRUE(ClickSave(Editor)) << Balloon(Editor).toStdString();
    // The nine characters cover type, counts and unit plus the first 0 of the encounter ID: the 3
    // M of the inserted row came through the change of type.
    EXPECT_EQ(Stored().value(0).left(9), QStringLiteral("S 3 - M 0"));
    EXPECT_EQ(Tasks().size(), 1);
    EXPECT_EQ(TFtLogging::Entries(), QStringList({"2 9 Follow Up"}));
}

TEST_F(FollowUpEditorEndToEnd, TheFollowUpsOfASignedEncounterAreNotDeleted) {
    InsertFollowUp("0F000000000000000000000000000002", "A");
    // Status S is set only now, after the follow-up has been inserted, and directly in the table.
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'S' WHERE EncounterID = "
                        "'0F000000000000000000000000000002'"));
    const QStringList Boxes = AnsweredBoxes([&] {
        EXPECT_FALSE(uFollowUpEditor::DeleteFollowUp(
            QStringLiteral("0B000000000000000000000000000001"), FtSignedEncounter, false, nullptr));
    });
    EXPECT_EQ(Boxes, QStringList({"The follow ups of a signed encounter cannot be deleted."}));
    // Beside the false result and the message box, the row must still be there and no deletion may
    // be in the audit list.
    EXPECT_EQ(Stored().size(), 1);
    EXPECT_EQ(TFtLogging::Entries(), QStringList());
}

} // namespace
