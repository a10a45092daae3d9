// The prescription editor against the local server with the demo practice, driven with the
// mouse and keys: a prescription from Linda's encounter plan with Dr. Okoye's quick entry, the
// checks before saving, a refill of a prescription written outside an encounter (and a save
// that fails half-way), the education ordered with it, the answer to a refill request, one
// window per medication, and the server's rights on the tables it writes.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "LocalServerSession.h"
#include "UiTestSupport.h"

#include "uDrugEditor.h"
#include "uEncounterPlan.h"
#include "uMedicationEditorEx.h"
#include "uMedicationInclude.h"
#include "uProcessPrescriptionsEx.h"
#include "uTaskInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTDataList.h"
#include "uZOLTEditorInclude.h"
#include "uZOLTLogin.h"

#include "KelButton.h"
#include "qnScreenKeys.h"
#include "uPotencyUnitCodeSelectDataFrame.h"
#include "KVSvrCore_Intf.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/RichViewEdit.h"
#include "UI/TreeList.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The same 7 is spelled out in the SQL texts below (PATIENTID = 7, the VALUES lists) and in the
// expected message "124 %1 7", so another patient means changing those strings as well.
constexpr std::int32_t Linda = 7;
// Linda's follow-up visit with Dr. Okoye: no prescriptions, no assessments.
const QString FollowUp = QStringLiteral("C0000000000000000000000000000003");
// Her sore-throat visit: assessments E11.9 and J45, amoxicillin prescribed.
const QString SoreThroat = QStringLiteral("C0000000000000000000000000000002");
// A prescription of hers written outside any encounter, and refilled below.
const QString Lisinopril = QStringLiteral("A7500000000000000000000000000001");
const QString Amoxicillin = QStringLiteral("D1000000000000000000000000000001");
// Handed to the editor as the pharmacy of a refill request; the prescription wizard must then name
// it as the selected one.
const QString CornerDrug = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F01");

// Being a form made with CreateMDI, it receives the messages the forms send one another. It writes
// each interesting one down as text, so that a test can compare content and order with a plain
// string list.
class TMedicationMessageRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        // The base class handles the message first; what follows only listens and changes nothing.
        // The notifier behind Param1 is turned into text at once, so no pointer to it is held
        // after the call.
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        // These two kinds share one layout: message number, the notifier's ID and the second
        // parameter, such as "124 C0000000000000000000000000000003 7". The casts rely on Param1
        // pointing to a TGUIDNotifier for both; message 135 carries a TTaskNotifier instead, and
        // 136 is noted by its number alone.
        if (Msg == MedicationMessages::MedicationChanged ||
            Msg == MedicationMessages::EncounterEducationChanged)
            Heard << QStringLiteral("%1 %2 %3")
                         .arg(Msg)
                         .arg(reinterpret_cast<const TGUIDNotifier *>(Param1)->ID)
                         .arg(qint64(Param2));
        else if (Msg == 135)
            Heard << QStringLiteral("135 ") +
                         reinterpret_cast<const TTaskNotifier *>(Param1)->TaskType;
        else if (Msg == 136)
            Heard << QStringLiteral("136");
    }
    // In order of arrival. Tests clear it just before the save they examine, because opening and
    // searching may already have sent something.
    QStringList Heard;
};

// One server and one demo practice serve all the tests here. SetUp therefore brings the tables
// back to a known state before each test, and TearDown closes the editors a test left open,
// including one that stopped at a failed ASSERT.
class MedicationEditor : public TChartsSuite {
protected:
    // Runs once for the whole suite, so rows a test writes are still there for the next one unless
    // SetUp or the test itself deletes them.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        // The education library's amoxicillin hand-out belongs to its own tests.
        ASSERT_TRUE(StartDemoPractice({"DELETE FROM CrossRef WHERE LINKID1 = "
                                       "'4A000000000000000000000000000003'"}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Medications", "Encounters", "Encounter", "PROBLEM"});
        // Rows of Linda's with a CREATEDDATE are taken as written by a test and deleted;
        // Lisinopril is inserted without one and therefore has its own DELETE before the INSERT,
        // which also resets a row that was refilled. Its start is stored as a day number:
        // julianday('2023-06-01') is 2460096.5, less 2415018.5 gives 45078, the value the refill
        // test expects. Quick entries starting with A7 stay. The trigger is dropped here too, in
        // case the refill test stopped before dropping it.
        for (const char *Sql :
             {"DELETE FROM ChMed WHERE CREATEDDATE IS NOT NULL AND PATIENTID = 7",
              "DELETE FROM ChMed WHERE MEDICATIONID = 'A7500000000000000000000000000001'",
              "INSERT INTO ChMed (MEDICATIONID, PATIENTID, MEDICATIONNAME, DRUGID, DRUGFORMID, "
              "DRUGINSTRUCTIONSID, QUANTITY, QUANTITYUNITS, POTENCYUNITCODE, REFILLS, STARTDATE, "
              "CHRONICMEDICATION, MEDICATIONINACTIVE, ALLOWSUBSTITUTES, DOCTORID, BEENPROCESSED) "
              "VALUES ('A7500000000000000000000000000001', 7, 'Lisinopril', "
              "'D1000000000000000000000000000002', 'F1000000000000000000000000000002', "
              "'I1000000000000000000000000000002', 30, 'tablets', 'C48542', 2, "
              "julianday('2023-06-01') - 2415018.5, 'T', 'F', 'T', 2, 'T')",
              "DELETE FROM Tasks WHERE TASKTYPE IN ('CMD', 'CPE')",
              "DELETE FROM ChOrdEdu WHERE ENCOUNTERID = 'C0000000000000000000000000000003'",
              "DELETE FROM ChDrQk WHERE DRUGQUICKID NOT LIKE 'A7%'",
              "DROP TRIGGER IF EXISTS RefuseCMD"})
            Exec(QLatin1String(Sql));
        // One test sets this to 2, and the value lives in the login's configuration rather than in
        // the window, so each test starts again from 0.
        SetActiveMedDefault(0);
        Recorder = TfrmZOLTForm::CreateMDI<TMedicationMessageRecorder>(FOwner.get());
    }
    void TearDown() override {
        // Last is asked again after every round, so the loop ends only when no editor is found.
        // FreeReleased has to run within the round: it disposes of the cancelled window before the
        // next look-up.
        for (TfrmMedicationEditorEx *Editor = Last<TfrmMedicationEditorEx>(); Editor;
             Editor = Last<TfrmMedicationEditorEx>()) {
            Editor->Cancel(true);
            FreeReleased();
        }
        TChartsSuite::TearDown();
    }

    // Changes the signed-in user's configuration in memory. Both the "Users" list and the item are
    // looked up before being added, so repeated calls overwrite one item. Call it before opening
    // an editor: with 2 the new window's active-list box has three states, with 0 it has two.
    static void SetActiveMedDefault(int Value) {
        TZOLTLogin &Login = *ZOLTGlobals()->Login;
        TZOLTDataList *Users = Login.ConfigList().FindByConfigName(QStringLiteral("Users"));
        if (!Users)
            Users = Login.AddConfig(QStringLiteral("Users"));
        TZOLTDataListItem *Item = Users->LookUp(QStringLiteral("ActiveMedDefault"));
        if (!Item)
            Item = Users->AddConfigItem(QStringLiteral("ActiveMedDefault"), std::int32_t(0));
        Item->SetAsInteger(Value);
    }
    // Passes a null editor through, so that the caller's ASSERT_TRUE reports it instead of a crash
    // here. The window is made active because the tests then type into it and check the keyboard
    // focus.
    static TfrmMedicationEditorEx *Shown(TfrmMedicationEditorEx *Editor) {
        if (!Editor)
            return nullptr;
        Editor->show();
        QApplication::setActiveWindow(Editor);
        (void)QTest::qWaitForWindowActive(Editor);
        return Editor;
    }
    // A new prescription in the follow-up visit, as the plan's "Medication" button opens it.
    TfrmMedicationEditorEx *FromPlan(const QString &EncounterID = FollowUp) {
        // Every call opens another plan and points Plan at it, so checks on Plan after a second
        // call concern the newer window.
        Plan = TfrmZOLTForm::CreateMDI<TfrmEncounterPlan>(FOwner.get());
        Plan->Init(EncounterID, Linda, nullptr, 1, 2, QStringLiteral("Chen, Linda Mei"),
                   TDateTime());
        // The button is found by its caption. If no button reads "Medication", nothing is clicked,
        // and with no other editor open the result is null, which the callers' ASSERT_TRUE
        // catches.
        for (QPushButton *Add : Plan->AddButtons)
            if (Add->text() == QLatin1String("Medication"))
                QTest::mouseClick(Add, Qt::LeftButton);
        return Shown(Last<TfrmMedicationEditorEx>());
    }
    // Selecting everything first makes the typed text replace the previous search, so the helper
    // can be called repeatedly on one window. Return starts the search.
    static void Search(TfrmMedicationEditorEx *Editor, const QString &Text) {
        QTest::mouseClick(Editor->edtSearch, Qt::LeftButton);
        Editor->edtSearch->selectAll();
        TypeKeys(Editor->edtSearch, Text);
        QTest::keyClick(Editor->edtSearch, Qt::Key_Return);
    }
    // The click goes to the viewport, because that is where an item view takes its mouse events
    // and what visualRect's coordinates refer to. The row has to exist and be scrolled into view;
    // a row of -1 gives an invalid index and an empty rectangle.
    static void ClickRow(TdxDBGrid *Grid, int Row, int Column = 0) {
        const QRect Cell = Grid->visualRect(Grid->model()->index(Row, Column));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    }
    // A real click on the tab rather than setCurrentIndex, so the editor gets the chance to refuse
    // the page as it would for a user.
    static void ClickTab(QTabWidget *Tabs, int Index) {
        QTest::mouseClick(Tabs->tabBar(), Qt::LeftButton, {},
                          Tabs->tabBar()->tabRect(Index).center());
    }
    // The Delete key is what makes an empty Text work: TypeKeys would then press nothing and the
    // old value would merely stay selected. The "refills blank" case depends on it.
    static void Retype(QLineEdit *Box, const QString &Text) {
        QTest::mouseClick(Box, Qt::LeftButton);
        Box->selectAll();
        QTest::keyClick(Box, Qt::Key_Delete);
        TypeKeys(Box, Text);
    }
    // FreeReleased disposes of an editor that closed itself, so afterwards Last finding no editor
    // means the save went through, and finding one means it was refused, failed or was meant to
    // stay open.
    static void Save(TfrmMedicationEditorEx *Editor, bool Close = true) {
        QTest::mouseClick(Close ? Editor->bbnSaveAndClose : Editor->bbnSave, Qt::LeftButton);
        FreeReleased();
    }
    // The window as a user sees it, for a look at the picture.
    static void Picture(QWidget *Window, const QString &Name) {
        // The pictures land beside the test program and are only for looking at; no test compares
        // them, and a later run replaces the file of the same name.
        const QString Folder =
            QCoreApplication::applicationDirPath() + QStringLiteral("/medication-editor");
        QDir().mkpath(Folder);
        // The layout's pending moves first, as the screen would show them.
        QApplication::processEvents();
        Window->grab().save(Folder + u'/' + Name + QStringLiteral(".png"));
    }
    // One text per row, oldest first, such as "Amoxicillin|30.0|C48480|0|F". In SQL, joining with
    // NULL makes the whole text NULL, hence the COALESCE around the unit code, the one column here
    // that is expected to be absent. Where is pasted in as it stands and must not be empty.
    static QStringList Prescriptions(const QString &Where) {
        return Rows(QStringLiteral("SELECT MEDICATIONNAME || '|' || QUANTITY || '|' || "
                                   "COALESCE(POTENCYUNITCODE, '') || '|' || REFILLS || '|' || "
                                   "CHRONICMEDICATION FROM ChMed WHERE ") +
                    Where + QStringLiteral(" ORDER BY CREATEDTIME"));
    }
    // A query without rows counts as 0, because value(0) then yields an empty string and toInt
    // makes 0 of it.
    static int Count(const QString &Sql) { return Rows(Sql).value(0).toInt(); }

    // Created under FOwner in SetUp; the tests use it but do not free it.
    TMedicationMessageRecorder *Recorder = nullptr;
    // A QPointer, so it turns null if the plan window is destroyed; tests check it before use.
    QPointer<TfrmEncounterPlan> Plan;
};

} // namespace

TEST_F(MedicationEditor, FromThePlanAmoxAndItsQuickEntryMakeOnePrescriptionAndOneTask) {
    TfrmMedicationEditorEx *Editor = FromPlan();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->lblSelectedDrug->text(), "No Drug Selected");
    EXPECT_EQ(Editor->pgcChoose->tabText(0), "Search / Quick");
    EXPECT_TRUE(Editor->pgcChoose->isTabVisible(1)) << "a new prescription may refill";
    EXPECT_EQ(ShownColumnCaptions(Editor->grdDrugs), QStringList{"Drug"});
    Search(Editor, QStringLiteral("amox"));
    EXPECT_EQ(Column(Editor->cdsChDrugs, "TRADENAME"), QStringList{"Amoxicillin"});
    EXPECT_EQ(Editor->rbQuick->text(), "Quick (2)");
    EXPECT_TRUE(Editor->rbQuick->isChecked());
    EXPECT_TRUE(Editor->grdQuick->isVisible());
    EXPECT_FALSE(Editor->pnlAll->isVisible());
    EXPECT_GT(Editor->grdDrugs->width(), 221) << "the drug list widens beside the quick list";
    EXPECT_EQ(Column(Editor->cdsChDrQk, "QUANTITYDISPLAY"),
              (QStringList{"30 capsules", "20 capsules"}));
    // Nothing has been clicked yet: the search alone chose the first drug and its first quick
    // entry, which filled the quantity, unit and refills. The labels below are derived from the
    // same choice.
    EXPECT_EQ(Field(Editor, "QUANTITY"), "30");
    EXPECT_EQ(Field(Editor, "POTENCYUNITCODE"), "C48480");
    EXPECT_EQ(Field(Editor, "REFILLS"), "0");
    EXPECT_EQ(Editor->lblSelectedDrug->text(), "Amoxicillin, 500 mg capsule (Capsule)");
    EXPECT_EQ(Editor->lblInstructions->text(), "Take 1 capsule by mouth three times daily");
    EXPECT_TRUE(Editor->lblEPrescribe->text().contains(QStringLiteral("ePrescribed")));
    EXPECT_TRUE(
        Editor->lblFormularyStatus->text().startsWith(QStringLiteral("Formulary Status: ")));
    EXPECT_EQ(Editor->edtQuantity->text(), "30");
    Picture(Editor, QStringLiteral("search-quick"));
    // The patient beside the choice: her insurance, allergies and active medications.
    const QString Panel = Editor->rvwPatient->toPlainText();
    EXPECT_TRUE(Panel.contains(QStringLiteral("Linda"))) << Panel.toStdString();
    for (const char *Heading : {"Allergies", "Active Medications", "Removed Medications"})
        EXPECT_TRUE(Panel.contains(QLatin1String(Heading))) << Heading;
    EXPECT_TRUE(Panel.contains(QStringLiteral("Lisinopril (10 mg tablet)")));

    // Cleared so that the exact list below holds only what the save itself sends.
    Recorder->Heard.clear();
    Save(Editor);
    EXPECT_FALSE(Last<TfrmMedicationEditorEx>());
    EXPECT_EQ(Prescriptions(QStringLiteral("ENCOUNTERID = '%1'").arg(FollowUp)),
              QStringList{"Amoxicillin|30.0|C48480|0|F"});
    // The task's DETAILID holds the encounter, not the prescription. That is what lets the second
    // save below recognise that this encounter already has its task.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Tasks WHERE TASKTYPE = 'CMD' AND "
                                   "DETAILID = '%1'")
                        .arg(FollowUp)),
              1);
    // The order is part of the check: the two notices about the encounter come first, the task's
    // notice last. Both IDs are the encounter's, and the 7 in the second is the patient.
    EXPECT_EQ(Recorder->Heard, (QStringList{QStringLiteral("126 %1 0").arg(FollowUp),
                                            QStringLiteral("124 %1 7").arg(FollowUp), "135 CMD"}));

    // The second quick entry, clicked: its own quantity and refills; the encounter keeps one
    // task.
    Editor = FromPlan();
    // Upper case this time, to show that the search takes no notice of case.
    Search(Editor, QStringLiteral("AMOX"));
    // Row 1 is the second entry. Clicking it has to overwrite the 30 that the search had already
    // filled in from the first.
    ClickRow(Editor->grdQuick, 1);
    EXPECT_EQ(Field(Editor, "QUANTITY"), "20");
    EXPECT_EQ(Editor->lblInstructions->text(), "Take 1 capsule by mouth twice daily for 10 days");
    Recorder->Heard.clear();
    Save(Editor);
    EXPECT_EQ(Prescriptions(QStringLiteral("ENCOUNTERID = '%1'").arg(FollowUp)).size(), 2);
    // Counted without the encounter in the condition, so a second task written under some other
    // DETAILID would be noticed as well. As no task was added, no "135 CMD" may be heard either.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Tasks WHERE TASKTYPE = 'CMD'")), 1);
    EXPECT_FALSE(Recorder->Heard.contains("135 CMD"));
    ASSERT_TRUE(Plan);
    // This plan was opened when the table held one prescription, so a count of 2 shows that its
    // tree followed the save made in the editor.
    EXPECT_EQ(Plan->GroupNode(TEncounterPlanGroup::pgMedications)->Count(), 2);
}

TEST_F(MedicationEditor, TheChecksRefuseInTheirOrderWhatATypedPrescriptionLacks) {
    // Named because the loop compares with it again to decide which case gets a picture.
    const QString Unit = QStringLiteral("The unit cannot be blank.  Please select a value for it.");
    // Each case lacks one thing or sits on a limit. "12345678.901" has 8 + 1 + 3 = 12 characters
    // and is refused, "1234567.901" has 11 and passes; refills stop at 99. The case for the
    // undetermined active list has no quantity or unit either, so its message also proves that the
    // active-list check comes before those two; likewise a missing drug is reported before
    // everything else.
    const struct {
        const char *Name;
        int ActiveMedDefault;
        // After "amox" and its first quick entry; Other: after "metf", which has no general quick
        // entry, its first dosage and instructions and nothing else.
        bool Other;
        // What the user does after the search. It may be empty, and calling an empty std::function
        // throws, so the loop tests it first.
        std::function<void(TfrmMedicationEditorEx *)> Type;
        // The exact text of the balloon; an empty string means the prescription must pass.
        QString Refused;
    } Cases[] = {
        {"no drug",
         0,
         false,
         {},
         "A drug has not been selected.  The record can not be saved "
         "until a valid drug is selected."},
        {"undetermined active list",
         2,
         true,
         {},
         "You have not selected an option regarding whether to put this medication on the active "
         "medication list.  Please check or uncheck this box."},
        {"quantity 0", 0, false, [](auto *E) { Retype(E->edtQuantity, QStringLiteral("0")); },
         "Quantity cannot be blank or zero.  Please enter a value for it."},
        {"quantity of 12 characters", 0, false,
         [](auto *E) { Retype(E->edtQuantity, QStringLiteral("12345678.901")); },
         "Quantity can only have a maximum of 11 characters, including a decimal point if used."},
        {"quantity of 11 characters", 0, false,
         [](auto *E) { Retype(E->edtQuantity, QStringLiteral("1234567.901")); }, QString()},
        {"no unit", 0, true, [](auto *E) { Retype(E->edtQuantity, QStringLiteral("0.5")); }, Unit},
        {"refills blank", 0, false, [](auto *E) { Retype(E->edtRefills, QString()); },
         "Refills have not been specified.  The refill field must have a value.  If there are no "
         "refills, enter zero."},
        {"refills 100", 0, false, [](auto *E) { Retype(E->edtRefills, QStringLiteral("100")); },
         "Refills cannot be greater than 99."},
        {"refills 99", 0, false, [](auto *E) { Retype(E->edtRefills, QStringLiteral("99")); },
         QString()},
        {"refills PRN", 0, false, [](auto *E) { QTest::mouseClick(E->chkPRN, Qt::LeftButton); },
         QString()},
        {"QS", 0, false, [](auto *E) { Retype(E->edtQuantity, QStringLiteral("-1")); }, QString()},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Has to come before the window is opened, because the box's third state is expected as
        // soon as the editor appears.
        SetActiveMedDefault(Case.ActiveMedDefault);
        TfrmMedicationEditorEx *Editor = Shown(uMedicationEditorEx::AddMedication(
            FollowUp, QString(), QString(), nullptr, 1, 2, Linda));
        ASSERT_TRUE(Editor);
        EXPECT_EQ(Editor->chkIncludeActive->isTristate(), Case.ActiveMedDefault == 2);
        // The "no drug" case must not search, since a search that finds something chooses a drug
        // by itself.
        if (qstrcmp(Case.Name, "no drug") != 0) {
            Search(Editor, Case.Other ? QStringLiteral("metf") : QStringLiteral("amox"));
            EXPECT_EQ(Editor->QuickMode(), !Case.Other);
        }
        if (Case.Type)
            Case.Type(Editor);
        // Asked directly instead of pressing Save: nothing is written, and the window remains to
        // have its balloon read, also in the cases that pass.
        const bool Passed = Editor->CheckValidity();
        EXPECT_EQ(Passed, Case.Refused.isEmpty());
        EXPECT_EQ(Balloon(Editor), Case.Refused);
        if (Case.Refused == Unit)
            Picture(Editor, QStringLiteral("check-unit"));
        // PRN is stored as -1 refills, and the box for a number is locked while it is ticked.
        if (qstrcmp(Case.Name, "refills PRN") == 0) {
            EXPECT_EQ(Field(Editor, "REFILLS"), "-1");
            EXPECT_FALSE(Editor->edtRefills->isEnabled());
        }
        // The same idea from the other side: typing -1 as the quantity ticks QS, and the quantity
        // box is then locked.
        if (qstrcmp(Case.Name, "QS") == 0) {
            EXPECT_FALSE(Editor->edtQuantity->isEnabled());
            EXPECT_TRUE(Editor->chkQS->isChecked());
        }
        // Cancelled in every round, so that no window or half-typed record is carried over into
        // the next case.
        Editor->Cancel(true);
        FreeReleased();
    }
    // The undetermined box, once checked, lets the prescription go.
    SetActiveMedDefault(2);
    TfrmMedicationEditorEx *Editor = Shown(
        uMedicationEditorEx::AddMedication(FollowUp, QString(), QString(), nullptr, 1, 2, Linda));
    Search(Editor, QStringLiteral("metf"));
    Retype(Editor->edtQuantity, QStringLiteral("14"));
    EXPECT_EQ(Editor->chkIncludeActive->checkState(), Qt::PartiallyChecked);
    // Aimed at the box itself, 6 pixels from the left edge. By default the click goes to the
    // middle of the widget, which can lie beyond the caption, where a check box does not react.
    // One click leads a three-state box from partially checked to checked.
    QTest::mouseClick(Editor->chkIncludeActive, Qt::LeftButton, {},
                      QPoint(6, Editor->chkIncludeActive->height() / 2));
    EXPECT_EQ(Field(Editor, "CHRONICMEDICATION"), "T");
    EXPECT_EQ(Balloon(Editor), QString());
}

TEST_F(MedicationEditor, ARefillCarriesItsStartAndLinkAndAFailedSaveKeepsBothRows) {
    TfrmMedicationEditorEx *Editor = FromPlan();
    ClickTab(Editor->pgcChoose, TfrmMedicationEditorEx::cpRefill);
    ASSERT_EQ(Editor->CurrentPage(), TfrmMedicationEditorEx::cpRefill);
    EXPECT_EQ(ShownColumnCaptions(Editor->grdRefill),
              (QStringList{"Drug", "Dosage, Instructions", "Quantity", "Refill", "Last Refill"}));
    // Written without an encounter, it is one to refill (so is the inhaler of another visit).
    const QStringList Listed = Column(Editor->cdsRefill, "MEDICATIONID");
    // An ASSERT, because indexOf gives -1 for a missing ID and the click on that row would hit
    // nothing.
    ASSERT_TRUE(Listed.contains(Lisinopril)) << Listed.join(u',').toStdString();
    ClickRow(Editor->grdRefill, int(Listed.indexOf(Lisinopril)));
    EXPECT_EQ(Editor->RefillID(), Lisinopril);
    EXPECT_EQ(Field(Editor, "QUANTITY"), "30");
    Picture(Editor, QStringLiteral("refill"));

    // The task step refused: nothing of the save stays, nothing is told.
    Exec(QStringLiteral("CREATE TRIGGER RefuseCMD BEFORE INSERT ON Tasks WHEN NEW.TASKTYPE = "
                        "'CMD' BEGIN SELECT RAISE(ABORT, 'no tasks today'); END"));
    // Cleared after the trigger is in place, so that an empty list later means the failed save
    // told no other window anything.
    Recorder->Heard.clear();
    {
        // Collects the error raised during the save, so the test can go on. The block ends the
        // collecting before the second attempt, whose errors should not be swallowed.
        TCaughtExceptions Caught;
        Save(Editor);
        EXPECT_FALSE(Caught.Messages.isEmpty());
    }
    ASSERT_TRUE(Last<TfrmMedicationEditorEx>()) << "the window stays with its data";
    // A refill save marks the old prescription inactive, inserts the new one and adds the task.
    // The trigger stops only the task, so the old row still reading "F" and no new row in the
    // encounter show that the three steps stand or fall together.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MEDICATIONINACTIVE FROM ChMed WHERE MEDICATIONID = '%1'")
                       .arg(Lisinopril)),
              QStringList{"F"});
    EXPECT_TRUE(Prescriptions(QStringLiteral("ENCOUNTERID = '%1'").arg(FollowUp)).isEmpty());
    EXPECT_TRUE(Recorder->Heard.isEmpty());

    // Tried again: the link was kept for it.
    Exec(QStringLiteral("DROP TRIGGER RefuseCMD"));
    // The same window is saved again without choosing the row anew. The new row must still get its
    // PARENTID and the old one must become inactive, so the failed attempt may not have used up
    // the refill link.
    Save(Editor);
    EXPECT_FALSE(Last<TfrmMedicationEditorEx>());
    EXPECT_EQ(Rows(QStringLiteral("SELECT MEDICATIONINACTIVE FROM ChMed WHERE MEDICATIONID = '%1'")
                       .arg(Lisinopril)),
              QStringList{"T"});
    // The new row points to the old one and keeps its start, 45078 for 1 June 2023, while the
    // refill date is today's. The casts cut off the time of day, and SQLite writes a true
    // comparison as 1, so the expected text ends in "|45078|1".
    EXPECT_EQ(Rows(QStringLiteral("SELECT PARENTID || '|' || CAST(STARTDATE AS INTEGER) || '|' || "
                                  "(CAST(REFILLDATE AS INTEGER) = %1) FROM ChMed WHERE "
                                  "ENCOUNTERID = '%2'")
                       .arg(Today(), FollowUp)),
              QStringList{Lisinopril + QStringLiteral("|45078|1")});
}

TEST_F(MedicationEditor, EducationOrdersWhatTheEncounterLacksAndNoChoiceKeepsItsTask) {
    const QString English = QStringLiteral("A7200000000000000000000000000001");
    Exec(QStringLiteral("INSERT INTO ChOrdEdu (ORDEREDUCATIONID, ENCOUNTERID, PATIENTEDUCATIONID, "
                        "PATIENTID) VALUES ('A7600000000000000000000000000001', '%1', '%2', 7)")
             .arg(FollowUp, English));
    TfrmMedicationEditorEx *Editor = FromPlan();
    Search(Editor, QStringLiteral("amox"));
    // The tab counts what the library offers for the drug, 2, including the hand-out this
    // encounter has already ordered.
    EXPECT_EQ(Editor->pgcLower->tabText(TfrmMedicationEditorEx::ltEducation),
              "Select Education (2)");
    ClickTab(Editor->pgcLower, TfrmMedicationEditorEx::ltEducation);
    EXPECT_EQ(ShownColumnCaptions(Editor->grdEducation),
              (QStringList{"Selected", "Patient Education", "Language"}));
    // Sorted before comparing, as the order in which the items are listed is not the point here.
    QStringList Items = Column(Editor->memEducation, "PATIENTEDUCATIONNAME");
    Items.sort();
    EXPECT_EQ(Items, (QStringList{"Cómo tomar los antibióticos", "Taking antibiotics safely"}));
    // Column 0 is "Selected", so each click ticks its row.
    ClickRow(Editor->grdEducation, 0);
    ClickRow(Editor->grdEducation, 1);
    int Selected = 0;
    // Walks through the grid's own data set and so moves its current row; each ticked row adds 1
    // to the sum.
    for (Editor->memEducation->First(); !Editor->memEducation->Eof(); Editor->memEducation->Next())
        Selected += Editor->memEducation->FieldByName(QStringLiteral("SELECTED"))->AsBoolean();
    EXPECT_EQ(Selected, 2);
    Picture(Editor, QStringLiteral("education"));
    Recorder->Heard.clear();
    Save(Editor);
    // Both were ticked, but the English one was ordered beforehand. It must appear once, under one
    // row, and only the other be added: two rows, not three.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTEDUCATIONID || '|' || PATIENTID FROM ChOrdEdu "
                                  "WHERE ENCOUNTERID = '%1' ORDER BY PATIENTEDUCATIONID")
                       .arg(FollowUp)),
              (QStringList{English + QStringLiteral("|7"),
                           QStringLiteral("A7200000000000000000000000000002|7")}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Tasks WHERE TASKTYPE = 'CPE' AND "
                                   "DETAILID = '%1' AND FROMUSERID = -1")
                        .arg(FollowUp)),
              1);
    EXPECT_TRUE(Recorder->Heard.contains("135 CPE"));

    // Nothing chosen: the orders are read all the same, and the task stays.
    Editor = FromPlan();
    Search(Editor, QStringLiteral("amox"));
    Recorder->Heard.clear();
    // Saved with no education ticked. The earlier two orders and their single task must survive;
    // message 136 must not be heard.
    Save(Editor);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Tasks WHERE TASKTYPE = 'CPE'")), 1);
    EXPECT_FALSE(Recorder->Heard.contains("136"));
    EXPECT_EQ(
        Count(
            QStringLiteral("SELECT COUNT(*) FROM ChOrdEdu WHERE ENCOUNTERID = '%1'").arg(FollowUp)),
        2);
}

TEST_F(MedicationEditor, WithoutAnEncounterTheEducationAndAssessmentTabsRefuseToOpen) {
    // The first argument, the encounter, is empty; the third ends up in the new row's GROUPID.
    TfrmMedicationEditorEx *Editor = Shown(uMedicationEditorEx::AddMedication(
        QString(), QString(), QStringLiteral("G1"), nullptr, 1, 2, Linda));
    // The refusal is a message box that would hold up the click until someone answers it.
    // AnsweredBoxes answers it and returns its text.
    const QStringList Boxes =
        AnsweredBoxes([&] { ClickTab(Editor->pgcLower, TfrmMedicationEditorEx::ltAssessments); });
    EXPECT_EQ(Boxes, QStringList{"This tab is only available when creating a prescription from an "
                                 "encounter."});
    EXPECT_EQ(Editor->pgcLower->currentIndex(), TfrmMedicationEditorEx::ltPrescription);
    EXPECT_FALSE(Editor->rbEncounterAssessments->isEnabled());
    EXPECT_TRUE(Editor->rbAllActive->isChecked());
    Search(Editor, QStringLiteral("amox"));
    Save(Editor);
    // The dash stands for NULL, so "G1|-" shows that the missing encounter is stored as NULL and
    // not as an empty text.
    EXPECT_EQ(Rows(QStringLiteral("SELECT GROUPID || '|' || COALESCE(ENCOUNTERID, '-') FROM ChMed "
                                  "WHERE PATIENTID = 7 AND CREATEDDATE IS NOT NULL")),
              QStringList{"G1|-"});
    // COALESCE lets the condition match a DETAILID that is NULL as well as one that is empty.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Tasks WHERE TASKTYPE = 'CMD' AND "
                                   "COALESCE(DETAILID, '') = ''")),
              1);
}

TEST_F(MedicationEditor, ByAssessmentListsTheQuickEntriesOfTheEncountersDiagnoses) {
    // Opens a plan and an editor for the encounter, picks one of the page's views by a pointer to
    // the radio button member, and returns the diagnoses listed. The list is read before Cancel,
    // since the editor and its data sets are gone afterwards.
    const auto Listed = [&](const QString &EncounterID,
                            QRadioButton *TfrmMedicationEditorEx::*View) {
        TfrmMedicationEditorEx *Editor = FromPlan(EncounterID);
        ClickTab(Editor->pgcChoose, TfrmMedicationEditorEx::cpAssessment);
        QTest::mouseClick(Editor->*View, Qt::LeftButton);
        const QStringList Shown = Column(Editor->cdsChDrQk, "DIAGNOSISCODEANDNAME");
        if (EncounterID == SoreThroat && View == &TfrmMedicationEditorEx::rbEncounterAssessments)
            Picture(Editor, QStringLiteral("by-assessment"));
        Editor->Cancel(true);
        FreeReleased();
        return Shown;
    };
    const QStringList Both{"Type 2 diabetes mellitus without complications - E11.9",
                           "Asthma - J45"};
    // Both sides are sorted, because only the set of entries matters: "Asthma" then comes before
    // "Type 2" whatever the grid's order.
    const QStringList Sorted = [](QStringList L) {
        L.sort();
        return L;
    }(Both);
    QStringList Visit = Listed(SoreThroat, &TfrmMedicationEditorEx::rbEncounterAssessments);
    Visit.sort();
    EXPECT_EQ(Visit, Sorted);
    // A visit without assessments narrows nothing: the doctor's general entries too.
    EXPECT_EQ(Listed(FollowUp, &TfrmMedicationEditorEx::rbEncounterAssessments).size(), 4);
    EXPECT_TRUE(Listed(FollowUp, &TfrmMedicationEditorEx::rbAssessSearch).isEmpty())
        << "no diagnosis chosen, none shown";
}

TEST_F(MedicationEditor, ARefillAnswerOffersFourButtonsAndOpensTheWizardForItsPharmacy) {
    // Opened through Add directly, since the request brings the pharmacy, the prescription's
    // reference number and the ID of the refill answer, which the plan's button does not supply.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmMedicationEditorEx>(&Application());
    Editor->Add(QString(), QString(), QStringLiteral("Corner Drug"), CornerDrug,
                QStringLiteral("RX-7781"), QStringLiteral("A7700000000000000000000000000001"),
                nullptr, 1, 2, Linda, QString());
    Shown(Editor);
    // An answer belongs to exactly one request, so neither "save and add" nor a plain save that
    // keeps the window open is offered.
    EXPECT_EQ(Editor->GetButtons(),
              EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                             TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    EXPECT_FALSE(Editor->bbnSaveAndAdd->isVisibleTo(Editor));
    EXPECT_FALSE(Editor->bbnSave->isVisibleTo(Editor));
    Search(Editor, QStringLiteral("amox"));
    Save(Editor);
    // Both identifiers of the request have to reach the row, because they are what ties the
    // prescription to the request it answers.
    EXPECT_EQ(Rows(QStringLiteral("SELECT REFILLRESPONSEID || '|' || RXREFERENCENUMBER FROM ChMed "
                                  "WHERE PATIENTID = 7 AND CREATEDDATE IS NOT NULL")),
              QStringList{"A7700000000000000000000000000001|RX-7781"});
    // Saving the answer opens the wizard by itself, already at step 2 with the pharmacy of the
    // request filled in.
    QPointer<TfrmProcessPrescriptionsEx> Wizard = Last<TfrmProcessPrescriptionsEx>();
    ASSERT_TRUE(Wizard);
    EXPECT_EQ(Wizard->lblStep->text(), "Step 2 of 3: Delivery Methods");
    EXPECT_EQ(Wizard->lblSelectedPharmacy->text(), "Corner Drug");
    // Closed by hand, because the fixture's TearDown loop looks only for medication editors.
    Wizard->Close();
    FreeReleased();
}

TEST_F(MedicationEditor, OneWindowPerMedicationAndAChangedDrugKeepsItsDosage) {
    const QString Prescribed = QStringLiteral("E0000000000000000000000000000011");
    TfrmMedicationEditorEx *First = uMedicationEditorEx::EditMedication(Prescribed, nullptr);
    ASSERT_TRUE(First);
    Shown(First);
    EXPECT_FALSE(First->pgcChoose->isTabVisible(TfrmMedicationEditorEx::cpRefill));
    EXPECT_EQ(First->lblSelectedDrug->text(), "Amoxicillin, 500 mg capsule (Capsule)");
    // Loading fills many fields and labels; none of that may count as a change by the user.
    EXPECT_FALSE(First->Modified());
    Picture(First, QStringLiteral("edit"));
    // The second call returns the window that is already open, the very same pointer, instead of a
    // second one on the same record.
    EXPECT_EQ(uMedicationEditorEx::EditMedication(Prescribed, nullptr), First);
    int Open = 0;
    // Goes over every open form. The cast gives null for other kinds of window and for pointers
    // already cleared, and each match adds 1.
    for (const QPointer<TForm> &Form : Screen().FormList())
        Open += qobject_cast<TfrmMedicationEditorEx *>(Form.data()) != nullptr;
    EXPECT_EQ(Open, 1);

    // The drug's data may have been altered in another window, so the editor is told by message.
    // The prescription's own dosage must survive that, both in the field and in the label built
    // from it.
    MedicationMessages::Send(MedicationMessages::DrugChanged, Amoxicillin);
    EXPECT_EQ(Field(First, "DRUGFORMID"), "F1000000000000000000000000000001");
    EXPECT_EQ(First->lblSelectedDrug->text(), "Amoxicillin, 500 mg capsule (Capsule)");
    // Another drug's change leaves the record alone.
    First->Cancel(true);
    FreeReleased();
}

TEST_F(MedicationEditor, TheServerWritesPrescriptionsAndQuickEntriesOnlyWithTheRights) {
    // Runs the SQL in a session of its own that has just the given rights on "Medications", past
    // the editor altogether, so a refusal can only be the server's. The result is the error's
    // text, or "no exception" when the statement went through.
    const auto Insert = [&](int Rights, const QString &Sql) {
        return AsUserWithRightsOf("Medications", Rights, [&](LocalServerLogin::TSession &S) {
            LocalServerLogin::ExecuteSQL(*CoLegacyDataSvc::Create(S.Message, S.Channel), Sql);
        });
    };
    const QString Med = QStringLiteral(
        "INSERT INTO ChMed (MEDICATIONID, PATIENTID, MEDICATIONNAME) VALUES ('%1', 7, 'x')");
    const QString Quick =
        QStringLiteral("INSERT INTO ChDrQk (DRUGQUICKID, DRUGID, DOCTORID) VALUES ('%1', '%2', 2)");
    EXPECT_NE(Insert(1, Med.arg(QStringLiteral("A7800000000000000000000000000001"))),
              "no exception");
    EXPECT_NE(Insert(1, Quick.arg(QStringLiteral("A7900000000000000000000000000001"), Amoxicillin)),
              "no exception");
    // The error alone does not prove that nothing was written, so the table is looked at too.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ChMed WHERE MEDICATIONID LIKE 'A78%'")),
              0);
    // With rights of 3 the same inserts go through, while the UPDATE further down is still
    // refused: adding and changing are separate rights.
    EXPECT_EQ(Insert(3, Med.arg(QStringLiteral("A7800000000000000000000000000002"))),
              "no exception");
    EXPECT_EQ(Insert(3, Quick.arg(QStringLiteral("A7900000000000000000000000000002"), Amoxicillin)),
              "no exception");
    // Changing a prescription is an edit.
    EXPECT_NE(Insert(3, QStringLiteral("UPDATE ChMed SET MEDICATIONNAME = 'y' WHERE MEDICATIONID "
                                       "= 'A7800000000000000000000000000002'")),
              "no exception");
    // These rows were inserted without a CREATEDDATE, so SetUp's clean-up would not find them.
    Exec(QStringLiteral("DELETE FROM ChMed WHERE MEDICATIONID LIKE 'A78%'"));
}

TEST_F(MedicationEditor, SearchModesKeyPadAndTheUsersDefaultMode) {
    TfrmMedicationEditorEx *Editor = Shown(
        uMedicationEditorEx::AddMedication(FollowUp, QString(), QString(), nullptr, 1, 2, Linda));
    EXPECT_EQ(Editor->btnSearchMode->text(), "Contains");
    // "TIN" stands inside the name, so it is found here under "Contains"; the same letters find
    // nothing once the mode is "Begins With".
    Search(Editor, QStringLiteral("TIN"));
    EXPECT_EQ(Column(Editor->cdsChDrugs, "TRADENAME"), (QStringList{"Atorvastatin"}))
        << "anywhere in the name, any case";
    ChooseFromButtonMenu(Editor->btnSearchMode, QStringLiteral("Begins With"));
    EXPECT_EQ(Editor->btnSearchMode->text(), "Begins With");
    Search(Editor, QStringLiteral("tin"));
    EXPECT_TRUE(Column(Editor->cdsChDrugs, "TRADENAME").isEmpty());
    Search(Editor, QStringLiteral("ato"));
    EXPECT_EQ(Column(Editor->cdsChDrugs, "TRADENAME"), (QStringList{"Atorvastatin"}));
    // Tab searches an edited box; in the box it never moves the focus on.
    QApplication::setActiveWindow(Editor);
    // Focus is set directly, without a click, because the point is where it is after the Tab key.
    Editor->edtSearch->setFocus();
    TypeKeys(Editor->edtSearch, QStringLiteral("l"));
    Editor->edtSearch->selectAll();
    // The box now differs from the last search, "ato", so Tab has something to search for. The
    // second Tab finds the box unedited and must not leave it either.
    TypeKeys(Editor->edtSearch, QStringLiteral("lis"));
    QTest::keyClick(Editor->edtSearch, Qt::Key_Tab);
    EXPECT_EQ(Column(Editor->cdsChDrugs, "TRADENAME"), (QStringList{"Lisinopril"}));
    EXPECT_TRUE(Editor->edtSearch->hasFocus());
    QTest::keyClick(Editor->edtSearch, Qt::Key_Tab);
    EXPECT_TRUE(Editor->edtSearch->hasFocus()) << "unedited, Tab stays too";

    // The key pad types into the box: two letters, the backspace, a third.
    QTest::mouseClick(Editor->btnKeyPad, Qt::LeftButton);
    auto *Pad = Editor->findChild<TqnScreenKeys *>(QStringLiteral("keyPad"));
    ASSERT_TRUE(Pad);
    Editor->edtSearch->clear();
    // Finds the key by the value it types and clicks the middle of its cell. A value the pad does
    // not have clicks nothing, which the check of the box's text then shows.
    const auto Press = [Pad](QChar Key) {
        for (int I = 0; I < int(Pad->Keys().size()); ++I)
            if (Pad->Keys()[size_t(I)].PressValue == Key)
                return QTest::mouseClick(Pad, Qt::LeftButton, {}, Pad->CellRect(I).center());
    };
    Press(u'A');
    Press(u'M');
    // Character 8 is the backspace: "A", "AM", "A", then "AL".
    Press(QChar(8));
    Press(u'L');
    EXPECT_EQ(Editor->edtSearch->text(), "AL");
    QTest::mouseClick(Editor->btnGo, Qt::LeftButton);
    EXPECT_EQ(Column(Editor->cdsChDrugs, "TRADENAME"), (QStringList{"Albuterol"}));

    // The mode made the default is the next window's.
    ChooseFromButtonMenu(Editor->btnSearchMode,
                         QStringLiteral("Make current selection the default"));
    Editor->Cancel(true);
    FreeReleased();
    Editor = Shown(
        uMedicationEditorEx::AddMedication(FollowUp, QString(), QString(), nullptr, 1, 2, Linda));
    // 1 is the index of "Begins With". It comes from a window opened after the first was closed,
    // so the mode must have been stored outside the window.
    EXPECT_EQ(Editor->SearchMode(), 1);
    EXPECT_EQ(Editor->btnSearchMode->text(), "Begins With");
    // The default outlives the window and this test, so it is set back to the "Contains" this test
    // expects at its start.
    ChooseFromButtonMenu(Editor->btnSearchMode, QStringLiteral("Contains"));
    ChooseFromButtonMenu(Editor->btnSearchMode,
                         QStringLiteral("Make current selection the default"));
}

TEST_F(MedicationEditor, SaveAsQuickAddsEachPatternOnceAndRemoveQuickAsksFirst) {
    // Lists only entries written by the tests, leaving out those whose ID begins with A7. SQLite
    // sorts NULL first, so the general entry, shown as "45.0|-", comes before the ones with a
    // diagnosis.
    const auto Quick = [](const QString &Where) {
        return Rows(QStringLiteral("SELECT QUANTITY || '|' || COALESCE(DIAGNOSISCODE, '-') FROM "
                                   "ChDrQk WHERE DRUGQUICKID NOT LIKE 'A7%' AND ") +
                    Where + QStringLiteral(" ORDER BY DIAGNOSISCODE"));
    };
    // Metformin, which has no general quick entry: 45 tablets, as a quick entry and for both
    // assessments of the sore-throat visit.
    TfrmMedicationEditorEx *Editor = FromPlan(SoreThroat);
    Search(Editor, QStringLiteral("metf"));
    Retype(Editor->edtQuantity, QStringLiteral("45"));
    ASSERT_TRUE(ChooseByDownKeys(Editor->fraUnits->cbxData, QStringLiteral("Tablet")));
    QTest::mouseClick(Editor->chkSaveAsQuick, Qt::LeftButton, {},
                      QPoint(6, Editor->chkSaveAsQuick->height() / 2));
    // Typed notes keep their letters, trimmed at both ends.
    QTest::mouseClick(Editor->memNotes, Qt::LeftButton);
    TypeKeys(Editor->memNotes, QStringLiteral("  Bitte nüchtern einnehmen  "));
    ClickTab(Editor->pgcLower, TfrmMedicationEditorEx::ltAssessments);
    // The expected result below needs exactly these two assessments, one quick entry for each.
    ASSERT_EQ(Editor->memAssessments->RecordCount(), 2);
    // The toolbar's first action takes both assessments at once, as the rows for E11.9 and J45
    // show after the save.
    ClickToolbarItem(Editor->tbrAssessments, Editor->tbrAssessments->actions().value(0));
    Save(Editor);
    // The balloon's text tells which check refused the save. It is only evaluated when the
    // assertion fails, that is while the window still exists; after a successful save Editor must
    // not be used.
    ASSERT_FALSE(Last<TfrmMedicationEditorEx>()) << Balloon(Editor).toStdString();
    EXPECT_EQ(Quick(QStringLiteral("DRUGID = 'D2000000000000000000000000000001'")),
              (QStringList{"45.0|-", "45.0|E11.9", "45.0|J45"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT NOTESTOPHARMACY FROM ChMed WHERE ENCOUNTERID = '%1' AND "
                                  "CREATEDDATE IS NOT NULL")
                       .arg(SoreThroat)),
              QStringList{"Bitte nüchtern einnehmen"});

    // The same again, with another unit text only: nothing new.
    Editor = FromPlan(FollowUp);
    // The general entry saved above now fills in the 45 tablets by itself, so ticking the box
    // again offers the same pattern.
    Search(Editor, QStringLiteral("metf"));
    EXPECT_EQ(Editor->rbQuick->text(), "Quick (1)");
    Exec(QStringLiteral(
        "UPDATE ChDrQk SET QUANTITYUNITS = 'tabs' WHERE DRUGQUICKID NOT LIKE 'A7%'"));
    QTest::mouseClick(Editor->chkSaveAsQuick, Qt::LeftButton, {},
                      QPoint(6, Editor->chkSaveAsQuick->height() / 2));
    Save(Editor);
    // Three entries as before: the changed unit text does not make the pattern a new one. "1 = 1"
    // is there because Quick needs a condition.
    EXPECT_EQ(Quick(QStringLiteral("1 = 1")).size(), 3);

    // Remove Quick: No keeps it, Yes takes it away at once.
    Editor = FromPlan(FollowUp);
    Search(Editor, QStringLiteral("metf"));
    ASSERT_EQ(Editor->cdsChDrQk->RecordCount(), 1);
    // Triggers the menu item and answers its question with Yes or No, returning the texts of the
    // boxes shown.
    const auto Remove = [&](bool Yes) {
        return AnsweredBoxes([&] { Editor->itmRemoveQuick->trigger(); }, Yes);
    };
    EXPECT_EQ(Remove(false),
              QStringList{"Are you sure you want to permanently remove this quick selection?"});
    EXPECT_EQ(Editor->cdsChDrQk->RecordCount(), 1);
    Remove(true);
    EXPECT_EQ(Editor->cdsChDrQk->RecordCount(), 0);
    // Looks in the table and not only in the grid: the general entry is gone there although the
    // prescription was never saved.
    EXPECT_EQ(Quick(QStringLiteral("DIAGNOSISCODE IS NULL")).size(), 0);
}

TEST_F(MedicationEditor, AnInstructionAddedFromTheEditorJoinsItsListAndThePanelFollowsChanges) {
    const QString Typed = QStringLiteral("Take 1 tablet with breakfast and supper");
    // "Drugs" is not among the names SetUp passes to UseAdminSession, so it is set here, before
    // the editor is opened; the test goes on to add an instruction to a drug.
    Login().Values[QStringLiteral("Drugs")] = 0xF;
    TfrmMedicationEditorEx *Editor = FromPlan();
    Search(Editor, QStringLiteral("metf"));
    EXPECT_EQ(Column(Editor->cdsCHDRFORM, "DISPLAY"),
              (QStringList{"500 mg tablet (Tablet)", "850 mg tablet (Tablet)"}))
        << "a retired dosage is not offered for a new prescription";
    QTest::mouseClick(Editor->btnAddInstruction, Qt::LeftButton);
    auto *Instructions = Last<TfrmDrugInstructionsEditor>();
    ASSERT_TRUE(Instructions);
    ShowActive(*Instructions);
    EXPECT_FALSE(Editor->pgcChoose->isEnabled()) << "the pages wait for the window over them";
    QTest::mouseClick(Instructions->edtText, Qt::LeftButton);
    TypeKeys(Instructions->edtText, Typed);
    QTest::mouseClick(Instructions->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // The list has to be read again after the other window saved. The dosage chosen earlier must
    // not be lost in doing so, which the check of DRUGFORMID below covers.
    EXPECT_TRUE(Column(Editor->cdsCHDRINS, "DRUGINSTRUCTIONS").contains(Typed));
    EXPECT_TRUE(Editor->pgcChoose->isEnabled());
    EXPECT_EQ(Field(Editor, "DRUGFORMID"), "F2000000000000000000000000000001");
    // SetUp does not touch ChDrInst, so the test removes its own instruction.
    Exec(QStringLiteral("DELETE FROM ChDrInst WHERE DRUGINSTRUCTIONS = '%1'").arg(Typed));

    // Another window's new medication reaches the patient panel.
    EXPECT_FALSE(Editor->rvwPatient->toPlainText().contains(QStringLiteral("Atorvastatin")));
    // Written straight into the table, so no window knows of it until the message below.
    // CREATEDDATE is filled so that SetUp's clean-up finds the row.
    Exec(QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, MEDICATIONNAME, DRUGID, "
                        "DRUGFORMID, CHRONICMEDICATION, CREATEDDATE) VALUES "
                        "('A7A00000000000000000000000000001', 7, 'Atorvastatin', "
                        "'D2000000000000000000000000000002', 'F2000000000000000000000000000003', "
                        "'T', 1)"));
    // No medication ID, only the patient in the second parameter; that must be enough for the
    // panel to read her medications again.
    MedicationMessages::Send(MedicationMessages::MedicationChanged, QString(), Linda);
    EXPECT_TRUE(
        Editor->rvwPatient->toPlainText().contains(QStringLiteral("Atorvastatin (20 mg tablet)")));
}

TEST_F(MedicationEditor, SaveAndAddStartsTheNextPrescriptionWithTheDefaults) {
    TfrmMedicationEditorEx *Editor = FromPlan();
    Search(Editor, QStringLiteral("amox"));
    QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton);
    FreeReleased();
    // The same window object is used again, emptied for the next prescription, instead of a new
    // one being opened.
    ASSERT_EQ(Last<TfrmMedicationEditorEx>(), Editor);
    EXPECT_EQ(Prescriptions(QStringLiteral("ENCOUNTERID = '%1'").arg(FollowUp)).size(), 1);
    EXPECT_TRUE(Editor->edtSearch->text().isEmpty());
    EXPECT_TRUE(Editor->cdsChDrugs->IsEmpty()) << "the last search goes";
    EXPECT_EQ(Editor->lblSelectedDrug->text(), "No Drug Selected");
    // Defaults, not leftovers: the amoxicillin row was saved with "F" for CHRONICMEDICATION, and
    // the new record is back at "T". The encounter is the one thing that is carried over.
    EXPECT_EQ(Field(Editor, "REFILLS"), "0");
    EXPECT_EQ(Field(Editor, "CHRONICMEDICATION"), "T");
    EXPECT_EQ(Field(Editor, "ALLOWSUBSTITUTES"), "T");
    EXPECT_EQ(Field(Editor, "ENCOUNTERID"), FollowUp);
    Search(Editor, QStringLiteral("lisin"));
    Retype(Editor->edtQuantity, QStringLiteral("90"));
    // A unit has to be chosen here, because the check before saving refuses a blank one.
    ASSERT_TRUE(ChooseByDownKeys(Editor->fraUnits->cbxData, QStringLiteral("Tablet")));
    Save(Editor);
    EXPECT_EQ(Prescriptions(QStringLiteral("ENCOUNTERID = '%1'").arg(FollowUp)),
              (QStringList{"Amoxicillin|30.0|C48480|0|F", "Lisinopril|90.0|C48542|0|T"}));
}
