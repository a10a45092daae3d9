// The problem editor, the removal editor, the chronic problem list and the Problems tab against
// the local server's demo practice, driven with keys and clicks: assessments added from the
// encounter plan, a follow-up of a chronic problem, the quick list, removal and review.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "Problem.Editor.h"
#include "uEncounterPlan.h"
#include "uEncounterNoteFrame.h"
#include "uExploreProblems.h"
#include "uFamilyHealthHistoryEditor.h"
#include "uHistorySubform.h"
#include "uProblemRemovalEditor.h"
#include "uProblemSubform.h"

#include "uDiagnosisDropDown.h"
#include "uDiagnosisManager.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTEditor.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTextEdit>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An unsigned encounter of the demo's Linda Chen (7) of its own, without assessments.
const QString PeEncounter = QStringLiteral("C00000000000000000000000000000F1");
// A chronic problem of patient 7 that belongs to no encounter. Its diagnosis is I10 with the ID 6
// and its onset is day 43626, values that several tests expect to see carried on.
const QString PeHypertension = QStringLiteral("A0000000000000000000000000000021");
// The problem that is already removed in the demo data. SetUp leaves it so, and the Problems tab
// test needs it that way.
const QString PeBackPain = QStringLiteral("A0000000000000000000000000000022");

// Fixture for the problem windows, with one server for the suite and the problems of the demo put
// back before each test. Its helpers open windows at their own size and work drop-downs and grids
// as a user would.
class ProblemWindows : public TChartsSuiteOf<TServerKeyGlobals<TChartsNotingGlobals>> {
protected:
    // The demo practice as it is holds enough for these tests, so no further SQL is given. What a
    // test needs beyond it is written in SetUp.
    static void SetUpTestSuite() {
        TChartsSuiteOf::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    // Undoes what an earlier test may have saved, removed or left behind, then makes a new
    // unsigned encounter for patient 7.
    void SetUp() override {
        TChartsSuiteOf::SetUp();
        UseAdminSession({"PROBLEM", "Encounters", "Diagnosis Codes"});
        // The entries are static and would otherwise still hold the lines of the test before.
        TChartsNotingLogging::Entries().clear();
        // Problems with the demo's ID prefix stay and the others go. Removed ones become active
        // again except the back pain, and the encounter is deleted and inserted anew without
        // assessments. The trigger is dropped here too, because a test that stops at an ASSERT
        // would leave it behind and make later inserts fail.
        for (const QString &Sql :
             {QStringLiteral(
                  "DELETE FROM ChProb WHERE PROBLEMID NOT LIKE 'A00000000000000000000000000000%'"),
              QStringLiteral("UPDATE ChProb SET PROBLEMINACTIVE = 'F', REMOVEDATE = NULL, "
                             "REMOVEREASON = NULL, REMOVEUSERID = NULL WHERE PROBLEMID <> '%1'")
                  .arg(PeBackPain),
              QStringLiteral("DELETE FROM ChEncntr WHERE EncounterID = '%1'").arg(PeEncounter),
              QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                             "ENCOUNTERSTATUS) VALUES ('%1', 7, 45500, 'N')")
                  .arg(PeEncounter),
              QStringLiteral("DELETE FROM ChProbQkUsers WHERE DIAGNOSISCODEID = 16"),
              QStringLiteral("DROP TRIGGER IF EXISTS InjectedFailure")})
            Exec(Sql);
    }

    // Shown and active at the size it has: the window as a user meets it.
    static void ShowAtItsSize(QWidget &Window) {
        // The size is remembered and set again because showing the window may change it, and the
        // clicks depend on where the controls lie.
        const QSize Size = Window.size();
        ShowActive(Window);
        Window.resize(Size);
        QApplication::processEvents();
    }
    // Opens the plan for the encounter that SetUp inserted. The patient 7 and the date 45500,
    // which is 27 July 2024, are the same as in that row.
    TfrmEncounterPlan *OpenPlan() {
        auto *Plan = TfrmZOLTForm::CreateMDI<TfrmEncounterPlan>(FOwner.get());
        Plan->Init(PeEncounter, 7, nullptr, 1, 2, QStringLiteral("Chen, Linda Mei"),
                   TDateTime(45500));
        ShowActive(*Plan);
        return Plan;
    }
    // The plan's "Add New" button of assessments: the editor it opens.
    static TfrmProblemEditor *AddAssessment(TfrmEncounterPlan &Plan) {
        // The plan has one button for each kind of entry, so the right one is found by its
        // caption. Without such a button nothing is clicked.
        for (QPushButton *Button : Plan.AddButtons)
            if (Button->text() == QLatin1String("Assessment"))
                QTest::mouseClick(Button, Qt::LeftButton);
        TfrmProblemEditor *Editor = Last<TfrmProblemEditor>();
        // Null is passed on, and the tests assert on it before they use the editor.
        if (Editor)
            ShowAtItsSize(*Editor);
        return Editor;
    }
    // Typed into the box and stepped out of it with Tab: the drop-down opens for it.
    static void TypeAndTab(QLineEdit *Box, const QString &Text) {
        // The old text is selected first, so the typed code replaces it. Leaving the box with Tab
        // is what starts the search for the code.
        Box->setFocus();
        Box->selectAll();
        TypeKeys(Box, Text);
        QTest::keyClick(Box, Qt::Key_Tab);
    }
    // The drop-down's row of the code, reached with Down and chosen with Enter.
    static bool PickInDropDown(const QString &Code) {
        // Tab may have chosen a single match at once, and then there is no drop-down and the
        // result is false.
        TfrmDiagnosisDropDown *Drop = Last<TfrmDiagnosisDropDown>();
        if (!Drop)
            return false;
        QTreeWidget *List = Drop->lvwCodes;
        List->setFocus();
        // Ends at the code, when there is no current item, or after as many keys as the list has
        // rows. A code that is missing therefore cannot keep the loop running.
        for (int I = 0; I < List->topLevelItemCount() && List->currentItem() &&
                        List->currentItem()->text(0) != Code;
             ++I)
            QTest::keyClick(List, Qt::Key_Down);
        // The loop can also end without a match, and Enter would then choose the wrong diagnosis.
        if (!List->currentItem() || List->currentItem()->text(0) != Code)
            return false;
        QTest::keyClick(List, Qt::Key_Return);
        // The drop-down is freed now, so that a later Last does not find the old one.
        FreeReleased();
        return true;
    }
    // Row counts records, not lines on screen. RecordPosition turns it into a position in the
    // grid's model, and the click goes to the viewport because visualRect is in its coordinates.
    static void ClickRow(TdxDBGrid *Grid, int Row, int Column = 1) {
        const QRect Cell =
            Grid->visualRect(Grid->model()->index(Grid->RecordPosition(Row), Column));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    }
    // Reads the record as it stands in the editor, including what has not been saved yet.
    static QString Field(TfrmZOLTEditorDA *Editor, const char *Name) {
        return Editor->tblMain->FieldByName(QLatin1String(Name))->AsString();
    }
};

} // namespace

// Two windows of patient 7 and two of patient 5 are open while two assessments are saved for
// patient 7. Their load counts tell which of them the saves reached.
TEST_F(ProblemWindows, ThePlanAddsAssessmentsByTheirDropDownAndTellsOnlyThatPatientsWindows) {
    TfrmEncounterPlan *Plan = OpenPlan();
    // The patient's chronic list and Problems tab, and another patient's.
    QWidget Host;
    auto *Mine = TZOLTFrame::Create<TfraFrameProblems>(FOwner.get());
    Mine->setParent(&Host);
    Mine->Init(7);
    auto *Theirs = TZOLTFrame::Create<TfraFrameProblems>(FOwner.get());
    Theirs->setParent(&Host);
    Theirs->Init(5);
    auto *Tab = TfrmZOLTForm::CreateMDI<TfrmExploreProblems>(FOwner.get());
    Tab->Init(7);
    auto *OtherTab = TfrmZOLTForm::CreateMDI<TfrmExploreProblems>(FOwner.get());
    OtherTab->Init(5);
    // The counts before the saves, in the order own list, other list, own tab, other tab. The
    // checks at the end use the same places.
    const int Loads[] = {Mine->Problems()->Loads(), Theirs->Problems()->Loads(), Tab->Loads(),
                         OtherTab->Loads()};

    TfrmProblemEditor *Editor = AddAssessment(*Plan);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->EncounterID(), PeEncounter);
    EXPECT_EQ(Editor->PatientID(), 7);
    EXPECT_EQ(Editor->cbxCourse->Items()->Count(), 2) << "an encounter offers Acute too";
    // "e11" fits more than one code, so the drop-down opens and a row has to be picked. The "I10"
    // further down needs no picking.
    TypeAndTab(Editor->edtDiagnosisCode, QStringLiteral("e11"));
    EXPECT_EQ(Editor->edtDiagnosisCode->text(), QStringLiteral("E11")) << "typed in upper case";
    ASSERT_TRUE(PickInDropDown(QStringLiteral("E11.9")));
    EXPECT_EQ(Field(Editor, "DIAGNOSISCODEID"), QStringLiteral("1"));
    EXPECT_EQ(Editor->edtDiagnosisCodeName->text(),
              QStringLiteral("Type 2 diabetes mellitus without complications"));
    EXPECT_EQ(Field(Editor, "ONSETDATE").isEmpty(), false) << "the encounter's date";
    // The same editor stays open and starts a new problem, which is why the pointer can still be
    // used and its diagnosis is empty.
    QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton);
    ASSERT_TRUE(Field(Editor, "DIAGNOSISCODEID").isEmpty()) << "the next one started";
    // One match is chosen at once.
    TypeAndTab(Editor->edtDiagnosisCode, QStringLiteral("I10"));
    // Set without PickInDropDown, because I10 was the single match.
    EXPECT_EQ(Field(Editor, "DIAGNOSISCODEID"), QStringLiteral("6"));
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();

    // Numbered from 0 in the order of entry. The diabetes has no course and takes the encounter's
    // day 45500. The hypertension is on the patient's chronic list already, so it gets the course
    // C and the older onset 43626.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DIAGNOSISCODEID, ORDERID, PROBLEMCONDITION, "
                                  "PROBLEMSEVERITY, coalesce(PROBLEMCOURSE, ''), PROBLEMINACTIVE, "
                                  "ONSETDATE FROM ChProb WHERE ENCOUNTERID = '%1' ORDER BY ORDERID")
                       .arg(PeEncounter)),
              (QStringList{"1|0|U|U||F|45500", "6|1|U|U|C|F|43626"}))
        << "the hypertension of the chronic list continues with its onset";
    // The group's node is asserted first because the next line reads through it.
    ASSERT_TRUE(Plan->GroupNode(TEncounterPlanGroup::pgAssessments));
    EXPECT_EQ(Plan->GroupNode(TEncounterPlanGroup::pgAssessments)->Count(), 2);
    // 116 of patient 7: his windows read again, the other patient's do not.
    EXPECT_GT(Mine->Problems()->Loads(), Loads[0]);
    EXPECT_EQ(Theirs->Problems()->Loads(), Loads[1]);
    EXPECT_GT(Tab->Loads(), Loads[2]);
    EXPECT_EQ(OtherTab->Loads(), Loads[3]);
    // One line for each saved problem with the action 1, patient 7 and the code.
    EXPECT_EQ(TChartsNotingLogging::Entries().filter(QStringLiteral("Added Problem")),
              (QStringList{"1 7 Added Problem: E11.9", "1 7 Added Problem: I10"}));
}

// A follow-up is saved in two parts, ending the old problem and inserting the new one. The test
// makes the second part fail once, to show that the first is undone with it, and then saves again
// from the same editor.
TEST_F(ProblemWindows, AFollowUpTakesOverTheChronicProblemOrLeavesBothRowsWhenTheSaveFails) {
    TfrmEncounterPlan *Plan = OpenPlan();
    TfrmProblemEditor *Editor = AddAssessment(*Plan);
    ASSERT_TRUE(Editor);
    // Follow Up: the patient's chronic problems of other encounters, whatever the code set;
    // a diagnosis the practice does not have is left out.
    QTest::mouseClick(Editor->tabSelect, Qt::LeftButton, {},
                      Editor->tabSelect->tabRect(1).center());
    // The list now shows the patient's own problems and not the quick list, so adding to it,
    // editing it and choosing a code set are switched off.
    EXPECT_FALSE(Editor->itmAdd->isEnabled());
    EXPECT_FALSE(Editor->itmEdit->isEnabled());
    EXPECT_FALSE(Editor->pnlICD->isEnabled());
    const QStringList Offered = Column(Editor->memQuick, "DIAGNOSISCODE");
    EXPECT_TRUE(Offered.contains(QStringLiteral("I10")) && Offered.contains(u"J45.20"))
        << Offered.join(u',').toStdString();
    // The place in the column is also the record number that ClickRow expects.
    const int Hypertension = int(Offered.indexOf(QStringLiteral("I10")));
    // The click takes over more than the diagnosis: the link to the old problem, the course C and
    // the old onset.
    ClickRow(Editor->grdQuick, Hypertension);
    EXPECT_EQ(Editor->FollowUpID(), PeHypertension);
    EXPECT_EQ(Field(Editor, "PROBLEMCOURSE"), QStringLiteral("C"));
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("ONSETDATE"))->AsDateTime().Value(),
              43626.0)
        << "the older problem's onset, 06/10/2019";
    // Another diagnosis drops the link and gives back the encounter's date.
    TypeAndTab(Editor->edtDiagnosisCode, QStringLiteral("J02.9"));
    // The link has to go with the diagnosis. If it stayed, saving J02.9 would end the
    // hypertension.
    EXPECT_TRUE(Editor->FollowUpID().isEmpty());
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("ONSETDATE"))->AsDateTime().Value(),
              45500.0);
    // Chosen again, so that the save below is a follow-up once more.
    ClickRow(Editor->grdQuick, Hypertension);
    ASSERT_EQ(Editor->FollowUpID(), PeHypertension);

    // The save fails on the server after the old problem was ended: nothing of it stays.
    Exec(QStringLiteral("CREATE TRIGGER InjectedFailure BEFORE INSERT ON ChProb BEGIN SELECT "
                        "RAISE(ABORT, 'injected'); END"));
    // The trigger stops inserts into ChProb but not updates, so ending the old problem gets
    // through on the server and the insert behind it fails.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_TRUE(Editor->Modified()) << "the save failed: the changes wait in the editor";
    // Still F, so the update was rolled back together with the failed insert. Otherwise the
    // patient would have lost the problem without a successor.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROBLEMINACTIVE FROM ChProb WHERE PROBLEMID = '%1'")
                       .arg(PeHypertension)),
              QStringList{"F"});
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM ChProb WHERE ENCOUNTERID = '%1'").arg(PeEncounter))
            .isEmpty());
    // Without the trigger the next save can go through with the changes that waited in the editor.
    Exec(QStringLiteral("DROP TRIGGER InjectedFailure"));

    // Saved again: the older one ends, the new one continues it with its onset.
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // The editor has closed itself. It is freed here and must not be used below.
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROBLEMINACTIVE FROM ChProb WHERE PROBLEMID = '%1'")
                       .arg(PeHypertension)),
              QStringList{"T"});
    // The new row has the onset of the old problem, day 43626, and not the encounter's 45500,
    // while its update date is today.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DIAGNOSISCODEID, PROBLEMCOURSE, ONSETDATE, UPDATEDATE "
                                  "FROM ChProb WHERE ENCOUNTERID = '%1'")
                       .arg(PeEncounter)),
              QStringList{QStringLiteral("6|C|43626|") + Today()});
    // On the chronic list the successor stands with the old onset date.
    QWidget Host;
    // The frame is made after the save, so it shows what was stored and does not depend on a
    // message.
    auto *List = TZOLTFrame::Create<TfraFrameProblems>(FOwner.get());
    List->setParent(&Host);
    List->Init(7);
    // From here on this local name hides the fixture's Rows() query helper, so a further query in
    // this function would need another name for the dataset.
    TDataSet *Rows = List->Problems()->memProblems;
    // Locate moves to the row whose fields are read next, so a miss has to end the test.
    ASSERT_TRUE(Rows->Locate(QStringLiteral("DiagnosisCode"), Variant(QStringLiteral("I10")), {}));
    EXPECT_EQ(Rows->FieldByName(QStringLiteral("EncounterID"))->AsString(), PeEncounter);
    EXPECT_EQ(Rows->FieldByName(QStringLiteral("OnsetDate"))->DisplayText(),
              QStringLiteral("06/10/2019"));
}

// Goes through the life of one quick entry, the diagnosis 16 (J18.9): added twice, offered again
// with a save, given a group and removed. SetUp deletes that entry, so the counts start from none.
TEST_F(ProblemWindows, TheQuickListIsTheUsersOwnByCodeSetAndKeepsOneRowADiagnosis) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmProblemEditor>(FOwner.get());
    // The encounter ID is empty, so this problem belongs to the patient's list itself.
    Editor->Add(7, QString(), 0, Date(), nullptr, true);
    ShowAtItsSize(*Editor);
    // Chronic list only: the course offers Chronic alone, the new problem has no onset.
    EXPECT_EQ(Editor->cbxCourse->Items()->Count(), 1);
    EXPECT_EQ(Field(Editor, "PROBLEMCOURSE") + Field(Editor, "PROBLEMCONDITION") +
                  Field(Editor, "PROBLEMSEVERITY"),
              QStringLiteral("CUU"));
    EXPECT_TRUE(Field(Editor, "ONSETDATE").isEmpty());
    // Reads the list anew at each call, so the rows are found where they stand after the changes
    // before it.
    const auto Shown = [&] { return Column(Editor->memQuick, "DIAGNOSISCODE"); };
    // The list follows the chosen code set. The order of the codes is part of what is compared.
    const struct {
        QRadioButton *Radio;
        QStringList Codes;
    } Sets[] = {{Editor->rbICD9, {"250.00", "401.9"}},
                {Editor->rbICD10, {"E11.9", "I10", "J45.909", "J02.9"}}};
    // The front desk's "N39.0" is another user's: never shown.
    for (const auto &Set : Sets) {
        QTest::mouseClick(Set.Radio, Qt::LeftButton);
        EXPECT_EQ(Shown(), Set.Codes);
    }

    // Added twice through the diagnosis manager: one row, in the list at once.
    for (int Round = 0; Round < 2; ++Round) {
        // Selecting in the manager adds the diagnosis to the quick list. The second round picks
        // the same one, and the query after the loop must still find a single row.
        Editor->itmAdd->trigger();
        TfrmDiagnosisManager *Manager = Last<TfrmDiagnosisManager>();
        ASSERT_TRUE(Manager);
        Manager->rowCode->SetText(QStringLiteral("J18.9"));
        Manager->itmSearch->trigger();
        Manager->itmSelect->trigger();
        FreeReleased();
    }
    // One row for user 1. Had the second round added another, the comparison would show two.
    EXPECT_EQ(Rows(QStringLiteral("SELECT USERID, ORDERID FROM ChProbQkUsers WHERE "
                                  "DIAGNOSISCODEID = 16")),
              QStringList{"1|0"});
    EXPECT_TRUE(Shown().contains(QStringLiteral("J18.9")));
    // Saved with "Include ..." for a diagnosis listed already: nothing more.
    ClickRow(Editor->grdQuick, int(Shown().indexOf(QStringLiteral("J18.9"))));
    EXPECT_EQ(Field(Editor, "DIAGNOSISCODEID"), QStringLiteral("16"));
    // Ticks the box that puts the saved diagnosis on the quick list. J18.9 is there already, so
    // the count below must stay at 1.
    QTest::mouseClick(Editor->chkIncludeQuick, Qt::LeftButton);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChProbQkUsers WHERE DIAGNOSISCODEID = 16")),
              QStringList{"1"});

    // Edit group: the box asks, OK writes it.
    ClickRow(Editor->grdQuick, int(Shown().indexOf(QStringLiteral("J18.9"))));
    // The input box is modal and trigger() returns only after it closes. A timer keeps running in
    // the box's own event loop and can fill it in and accept it.
    QTimer Answer;
    QObject::connect(&Answer, &QTimer::timeout, [&] {
        // The timer may fire before the box is there or when another window is modal. The cast
        // gives null then, and the next tick tries again.
        if (auto *Box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            EXPECT_EQ(Box->windowTitle(), QStringLiteral("Edit Quick Select"));
            EXPECT_EQ(Box->labelText(), QStringLiteral("Change Group to"));
            Box->setTextValue(QStringLiteral("Lungs"));
            Box->accept();
        }
    });
    Answer.start(20);
    Editor->itmEdit->trigger();
    // Stopped as soon as the box is done, so that the timer cannot answer a later one.
    Answer.stop();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT GROUPNAME FROM ChProbQkUsers WHERE DIAGNOSISCODEID = 16")),
        QStringList{"Lungs"});

    // Remove: No keeps it, Yes takes it out.
    for (const bool Yes : {false, true}) {
        // No comes first, because after Yes there would be no row left to click. The row is looked
        // up again in each round.
        ClickRow(Editor->grdQuick, int(Shown().indexOf(QStringLiteral("J18.9"))));
        const QStringList Boxes = AnsweredBoxes([&] { Editor->itmRemove->trigger(); }, Yes);
        EXPECT_EQ(Boxes, QStringList{"Are you sure you want to remove this diagnosis from your "
                                     "quick selected list?"});
        // The count stays 1 after No and falls to 0 after Yes.
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChProbQkUsers WHERE "
                                      "DIAGNOSISCODEID = 16")),
                  QStringList{Yes ? "0" : "1"});
    }
    EXPECT_FALSE(Shown().contains(QStringLiteral("J18.9")));
    Editor->Cancel(true);
}

// One frame of patient 7 is reviewed and loses a problem, and a second frame shows a patient
// without chronic problems. The frame stays open during the removal, so its shorter list shows
// that it reads again.
TEST_F(ProblemWindows, TheChronicListIsReviewedAndRemovesByTheRemovalEditor) {
    QWidget Host;
    Host.resize(700, 600);
    Host.show();
    auto *Frame = TZOLTFrame::Create<TfraFrameProblems>(FOwner.get());
    Frame->setParent(&Host);
    // The frame needs a real size, since its rows are clicked at their place on the screen.
    Frame->setGeometry(0, 0, 600, 280);
    Frame->show();
    Frame->Init(7);
    TfrmProblemSubform &List = *Frame->Problems();
    // In this list the two leading blanks are part of HeaderText() itself.
    EXPECT_EQ(List.HeaderText(), QStringLiteral("  Chronic Problems (Last Reviewed 03/04/2024)"));
    EXPECT_EQ(Column(List.memProblems, "DiagnosisCode"),
              (QStringList{"I10", "J45", "J45.20", "J45.30"}))
        << "active, chronic, newest onset first; the removed back pain is not there";
    // A problem of an encounter is removed here but edited from its encounter.
    ClickRow(List.tlsProblems, 1, 0);
    // Row 1 is the J45 of an encounter, hence Remove without Edit. The hypertension in row 0
    // belongs to no encounter and can be edited as well.
    EXPECT_EQ(List.FocusedProblemID(), QStringLiteral("A0000000000000000000000000000013"));
    EXPECT_FALSE(List.actEdit->isEnabled());
    EXPECT_TRUE(List.actRemove->isEnabled());
    ClickRow(List.tlsProblems, 0, 0);
    EXPECT_EQ(List.FocusedProblemID(), PeHypertension);
    EXPECT_TRUE(List.actEdit->isEnabled());

    List.actReviewed->trigger();
    EXPECT_EQ(List.HeaderText(), QStringLiteral("  Chronic Problems (Last Reviewed Today)"));
    // A single row for the patient, so the new review takes the place of the one from 03/04/2024.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CAST(REVIEWEDDATE AS INTEGER), USERID FROM "
                                  "ChProbReviewed WHERE PATIENTID = 7")),
              QStringList{Today() + QStringLiteral("|1")});

    // Removing the hypertension: today, by the user, with the reason typed.
    List.actRemove->trigger();
    TfrmProblemRemovalEditor *Removal = Last<TfrmProblemRemovalEditor>();
    ASSERT_TRUE(Removal);
    ShowAtItsSize(*Removal);
    EXPECT_EQ(Removal->lblProblem->text(),
              QStringLiteral("I10 - Essential (primary) hypertension"));
    // The user is filled in when the editor opens, before anything is typed.
    EXPECT_EQ(Field(Removal, "REMOVEUSERID"), QStringLiteral("1"));
    // The dash and the accent are not ASCII and must come back unchanged from the database.
    FocusAndType(Removal->edtRemoveReason, QStringLiteral("Controlled by diet – résolu"));
    QTest::mouseClick(Removal->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // The row stays in the table and is marked inactive, with today's day number, the reason and
    // user 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROBLEMINACTIVE, CAST(REMOVEDATE AS INTEGER), "
                                  "REMOVEREASON, REMOVEUSERID FROM ChProb WHERE PROBLEMID = '%1'")
                       .arg(PeHypertension)),
              QStringList{QStringLiteral("T|") + Today() +
                          QStringLiteral("|Controlled by diet – résolu|1")});
    EXPECT_EQ(Column(List.memProblems, "DiagnosisCode"), (QStringList{"J45", "J45.20", "J45.30"}));

    // A patient without chronic problems.
    auto *Empty = TZOLTFrame::Create<TfraFrameProblems>(FOwner.get());
    Empty->setParent(&Host);
    Empty->setGeometry(0, 300, 600, 280);
    Empty->show();
    Empty->Init(5);
    // isVisible asks for the whole chain of parents, which is why Host and this frame were shown
    // before.
    EXPECT_TRUE(Empty->Problems()->lblNoProblems->isVisible());
    EXPECT_EQ(Empty->Problems()->lblNoProblems->text(),
              QStringLiteral("There are no active problems"));
    // With no problem in focus there is nothing that Edit or Remove could work on.
    EXPECT_FALSE(Empty->Problems()->actEdit->isEnabled());
    EXPECT_FALSE(Empty->Problems()->actRemove->isEnabled());
    EXPECT_EQ(Empty->Problems()->HeaderText(),
              QStringLiteral("  Chronic Problems (Never Reviewed)"));
}

// Shows the tab with an active problem and a removed one, and how the note beside the list and the
// Remove action follow the current row.
TEST_F(ProblemWindows, TheProblemsTabShowsWhoRemovedAProblemAndLogsTheAccessForThePatient) {
    auto *Tab = TfrmZOLTForm::CreateMDI<TfrmExploreProblems>(FOwner.get());
    // The size is set first, because ShowAtItsSize keeps the one it finds.
    Tab->resize(900, 600);
    ShowAtItsSize(*Tab);
    Tab->Init(7);
    // Compared as a whole, so loading the patient writes this one line and nothing else.
    EXPECT_EQ(TChartsNotingLogging::Entries(),
              QStringList{"7 7 Accessing patient chart (Problems): 7"});
    EXPECT_EQ(ShownColumnCaptions(Tab->grdProblems),
              (QStringList{"Onset Date", "Encounter Date", "Problem Name", "Code", "Provider",
                           "Location"}));
    // The focused problem's encounter note follows after a pause; a problem of the list itself
    // has none.
    EXPECT_TRUE(WaitFor(
        [&] {
            return Tab->fraEncounterNote->EncounterID() ==
                   QLatin1String("C0000000000000000000000000000002");
        },
        3000));
    EXPECT_TRUE(Tab->pnlDetails->isVisible());
    // The note's text must have been loaded, not just its encounter ID.
    EXPECT_FALSE(Tab->fraEncounterNote->rveMain->PlainText().isEmpty());
    // Row 2 is the back pain. It has no encounter, so the details panel is expected to go away,
    // again after a pause.
    ClickRow(Tab->grdProblems, 2);
    EXPECT_EQ(Tab->FocusedProblemID(), PeBackPain);
    EXPECT_TRUE(WaitFor([&] { return !Tab->pnlDetails->isVisible(); }, 3000));
    TDataSet &Data = *Tab->memProblems;
    // The dataset is placed on the record itself, so that the fields read below surely belong to
    // the back pain.
    ASSERT_TRUE(Data.Locate(QStringLiteral("PROBLEMID"), Variant(PeBackPain), {}));
    // One text made of the user who removed the problem, the date and the reason.
    EXPECT_EQ(Data.FieldByName(QStringLiteral("REMOVEINFO"))->AsString(),
              QStringLiteral("Removed by System Administrator on 09/01/2023: Resolved with "
                             "physical therapy"));
    // Locate moved the dataset without a click in the grid, so the state of the actions is worked
    // out here by a direct call.
    Tab->SetToolbarState();
    EXPECT_FALSE(Tab->actRemove->isEnabled()) << "removed already";
    ASSERT_TRUE(Data.Locate(QStringLiteral("PROBLEMID"),
                            Variant(QStringLiteral("A0000000000000000000000000000013")), {}));
    EXPECT_EQ(Data.FieldByName(QStringLiteral("DOCTORNAME"))->AsString(),
              QStringLiteral("Okoye, Samuel"));
    Tab->SetToolbarState();
    EXPECT_TRUE(Tab->actRemove->isEnabled());
    // Without "Show Removed" the removed one goes.
    const int All = Data.RecordCount();
    // An action has no place on the screen, so the click goes to the button that the toolbar made
    // for it. This turns the option off, and the second click turns it on again.
    QTest::mouseClick(Tab->tbrProblems->widgetForAction(Tab->itmShowRemoved), Qt::LeftButton);
    // Exactly one record fewer, since the back pain is the patient's single removed problem.
    EXPECT_EQ(Data.RecordCount(), All - 1);
    EXPECT_FALSE(Data.Locate(QStringLiteral("PROBLEMID"), Variant(PeBackPain), {}));
    QTest::mouseClick(Tab->tbrProblems->widgetForAction(Tab->itmShowRemoved), Qt::LeftButton);
    EXPECT_EQ(Data.RecordCount(), All);
}

// Follows an entry from the section's Edit action through the editor and the database back to the
// text of the section, which stays open all the time.
TEST_F(ProblemWindows, TheFamilyHistoryIsEditedFromItsSectionWhoseTextFollowsTheSave) {
    // SetUp does not name this right among its keys, so it is given here, before the section is
    // set up.
    Login().Values[QStringLiteral("FAMILYHEALTHHISTORY")] = 0xF;
    QWidget Host;
    Host.resize(500, 400);
    auto *Section = TfrmZOLTForm::CreateEmbedded<TfrmFamilyHealthHistorySubform>(&Host);
    Section->setGeometry(0, 0, 500, 400);
    Section->Init(7, QStringLiteral("FH"), nullptr, QStringLiteral("Family History"),
                  QStringLiteral("FH"));
    Host.show();
    // The diagnosis must not be there beforehand, or finding it after the save would prove
    // nothing.
    EXPECT_FALSE(Section->rvwMain->toPlainText().contains(u"Essential (primary) hypertension"));

    Section->actEditFamilyHealthHistory->trigger();
    TfrmFamilyHealthHistoryEditor *Editor = Last<TfrmFamilyHealthHistoryEditor>();
    ASSERT_TRUE(Editor);
    ShowAtItsSize(*Editor);
    EXPECT_EQ(Editor->lblPatient->text(), QStringLiteral("Patient: 7 - Chen, Linda Mei"));
    EXPECT_EQ(Column(Editor->tblDetails, "DIAGNOSISCODE"), (QStringList{"J45", "E11.9", "J45.20"}));
    // The groups by member; a code outside the list reads as the section's text reads it.
    QStringList Groups;
    // Just the top-level rows are read. They are the groups, and the entries lie below them.
    for (int Row = 0; Row < Editor->grdHistory->model()->rowCount(); ++Row)
        Groups << Editor->grdHistory->model()->index(Row, 0).data().toString();
    EXPECT_EQ(Groups, (QStringList{"Family Member : Mother", "Family Member : Unknown"}));
    // Add waits for a member and a diagnosis, and the diagnosis is asked again after each.
    EXPECT_FALSE(Editor->btnAdd->isEnabled());
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxFamilyMember, QStringLiteral("Father")));
    // The member alone is not enough; the button waits for the diagnosis too.
    EXPECT_FALSE(Editor->btnAdd->isEnabled());
    // The Space key in the box opens the diagnosis manager, so the choice works without the mouse.
    QTest::keyClick(Editor->edtDiagnosis, Qt::Key_Space);
    TfrmDiagnosisManager *Manager = Last<TfrmDiagnosisManager>();
    ASSERT_TRUE(Manager);
    Manager->rowCode->SetText(QStringLiteral("I10"));
    Manager->itmSearch->trigger();
    Manager->itmSelect->trigger();
    FreeReleased();
    EXPECT_EQ(Editor->edtDiagnosis->text(),
              QStringLiteral("I10 - Essential (primary) hypertension"));
    ASSERT_TRUE(Editor->btnAdd->isEnabled());
    // Adds the entry to the editor's list and empties the diagnosis box, which switches the button
    // off again.
    QTest::mouseClick(Editor->btnAdd, Qt::LeftButton);
    EXPECT_FALSE(Editor->btnAdd->isEnabled());
    EXPECT_TRUE(Editor->edtDiagnosis->text().isEmpty());
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();

    // The IDs that begin with 3C are left out, so that the entry added here is the one row to
    // compare: DAD for "Father" and 6 for I10.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FAMILYMEMBER, DIAGNOSISCODEID FROM FAMILYHEALTHHISTORY "
                                  "WHERE PATIENTID = 7 AND FAMILYHEALTHHISTORYID NOT LIKE '3C%'")),
              QStringList{"DAD|6"});
    // The section got its family health history entry, and message 90 rendered it again.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChBridge WHERE PATIENTID = 7 AND "
                                  "BRIDGETYPE = 'FH' AND TEMPLATEBROKERTYPE = 'FHX'")),
              QStringList{"1"});
    // Read from the same open section, without a new Init, so a changed text must come from the
    // save.
    const QString Text = Section->rvwMain->toPlainText();
    EXPECT_TRUE(Text.contains(u"Father:\nEssential (primary) hypertension")) << Text.toStdString();
    EXPECT_TRUE(Text.contains(u"Diagnosed with type 2 diabetes.")) << "the entries stay";
    // Deleted by hand while Host still exists. Qt takes a deleted child out of its parent, so Host
    // does not delete it a second time.
    delete Section;
}
