// The current medications against the local server's demo practice, driven with the mouse and
// keys: the Summary's list by group with its review, a pre-existing medication added, edited
// and removed, the move to another group, the chart's Medications tab with its removal lines,
// delivery history and reprocessing, and the server's rights behind each.
#include "ChartsSuite.h"
#include "ManualTimerPool.h"
#include "ServerKeyGlobals.h"

#include "KeyTyping.h"
#include "LocalServerSession.h"
#include "UiTestSupport.h"

#include "uChartTabCurrentHealth.h"
#include "uDrugInteractions.h"
#include "uExploreMedications.h"
#include "uMedicationEditorEx.h"
#include "uMedicationInclude.h"
#include "uMedicationPreexistingEditor.h"
#include "uMedicationRemovalEditor.h"
#include "uMedicationSubform.h"
#include "uPrescriptionWriter.h"

#include "uPatientProcedures.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTTimerPool.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/RichViewEdit.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Dana (9) of the demo practice: no medications of her own.
constexpr std::int32_t Dana = 9;
// Thomas (5): the demo's current medications, deliveries and a removed inhaler.
constexpr std::int32_t Thomas = 5;

// Drives the medication windows with a server shared by the whole suite. Dana's rows are wiped
// before each test and filled by the test itself; Thomas's demo rows are used as they are, so a
// test that changes them has to write them back.
class CurrentMedications : public TChartsSuiteOf<TServerKeyGlobals<TChartsNotingGlobals>> {
protected:
    static void SetUpTestSuite() {
        TChartsSuiteOf::SetUpTestSuite();
        // The practice is started once for all tests here, after the base suite is up, so what one
        // test leaves in the tables is there for the next.
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuiteOf::SetUp();
        UseAdminSession({"Medications", "Drugs"});
        // The tests ask whether the log contains an entry; one left by an earlier test would let
        // such a check pass wrongly.
        TChartsNotingLogging::Entries().clear();
        // Besides the medications, the review row goes, which is why a list opened for Dana starts
        // with "Never Reviewed".
        for (const char *Sql :
             {"DELETE FROM ChMed WHERE PATIENTID = 9", "DELETE FROM ChAlrgUp WHERE PATIENTID = 9"})
            Exec(QLatin1String(Sql));
    }
    // A failed ASSERT leaves a test at once and its editors open. They are cancelled here before
    // the base class takes the session down, so that they do not reach into the next test.
    void TearDown() override {
        for (TfrmZOLTEditor *Editor = Last<TfrmMedicationPreexistingEditor>(); Editor;
             Editor = Last<TfrmMedicationPreexistingEditor>()) {
            // Cancel and FreeReleased belong together: only when the window is really gone does
            // Last find another one or null, and null is what ends the loop.
            Editor->Cancel(true);
            FreeReleased();
        }
        for (TfrmZOLTEditor *Editor = Last<TfrmMedicationEditorEx>(); Editor;
             Editor = Last<TfrmMedicationEditorEx>()) {
            Editor->Cancel(true);
            FreeReleased();
        }
        TChartsSuiteOf::TearDown();
    }

    // A medication of Dana's prescribed in an encounter, in the named group (none: NULL).
    static void AddPrescribed(const char *ID, const char *Drug, const char *Group) {
        // The encounter makes the row a prescribed one, which the Summary's list shows but does
        // not let the user edit. The quotes around the group are part of the third argument, so
        // that a null pointer becomes SQL's NULL and not the text 'NULL'.
        Exec(QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, DRUGID, "
                            "QUANTITY, QUANTITYUNITS, REFILLS, CHRONICMEDICATION, "
                            "MEDICATIONINACTIVE, GROUPNAME) VALUES ('%1', 9, 'ENC1', '%2', 30, "
                            "'tablets', -1, 'T', 'F', %3)")
                 .arg(QLatin1String(ID), QLatin1String(Drug),
                      Group ? QStringLiteral("'%1'").arg(QLatin1String(Group))
                            : QStringLiteral("NULL")));
    }

    // The Summary tab of the patient, as Central shows it.
    struct TSummary {
        // The plain pointer is for calling the wrapper's methods, while Hold keeps a reference to
        // it as long as the struct lives. Wrapper has to stay declared before Hold, because
        // members are initialised in that order and Hold is built from it.
        TCentralCurrentHealthWrapper *Wrapper = NewInterfaced<TCentralCurrentHealthWrapper>();
        TInterfacePtr<IZOLTPlugInItemIntf> Hold{Wrapper};
        QWidget Host;
        explicit TSummary(std::int32_t PatientID) {
            Host.resize(1000, 720);
            // The order matters: the panel is prepared in its host and shown, the wrapper is
            // initialised, and only then is a patient set, at which point the list has a place to
            // appear.
            Wrapper->Prepare(&Host);
            ShowActive(Host);
            Host.resize(1000, 720);
            Wrapper->Init(nullptr);
            PatientPassRec Patient;
            Patient.PatientID = PatientID;
            Wrapper->SetPatient(Patient);
        }
        // Runs before the members are destroyed, so the panel is freed while its host widget and
        // the wrapper still exist.
        ~TSummary() { Wrapper->FreePanel(); }
        // The list belongs to the wrapper's form, so the reference is good only as long as the
        // TSummary it came from.
        TfrmMedicationSubform &List() const {
            return *Wrapper->Form()->fraMedications->Medications();
        }
    };

    // The tree as shown: each top-level row, its children indented by two blanks.
    static QStringList Tree(const TfrmMedicationSubform &List) {
        QStringList Shown;
        QAbstractItemModel *Model = List.tlsMedications->model();
        // A std::function because the walk calls itself for the children. A group "Pain" holding
        // Metformin gives "Pain" and then "  Metformin"; a medication without a group stands
        // unindented, so one list comparison checks nesting, order and names.
        const std::function<void(const QModelIndex &, const QString &)> Walk =
            [&](const QModelIndex &Parent, const QString &Indent) {
                for (int I = 0; I < Model->rowCount(Parent); ++I) {
                    const QModelIndex Cell = Model->index(I, 0, Parent);
                    Shown << Indent + Cell.data().toString();
                    Walk(Cell, Indent + QStringLiteral("  "));
                }
            };
        Walk(QModelIndex(), QString());
        return Shown;
    }
    // Clicks the first row, searched depth first, whose text begins with Text. The ASSERT leaves
    // only this helper, so after a missing row the calling test goes on with the old selection and
    // its next checks may fail as well.
    static void ClickRow(TfrmMedicationSubform &List, const QString &Text) {
        TdxDBTreeList *Tree = List.tlsMedications;
        QAbstractItemModel *Model = Tree->model();
        const std::function<QModelIndex(const QModelIndex &)> Find =
            [&](const QModelIndex &Parent) {
                for (int I = 0; I < Model->rowCount(Parent); ++I) {
                    const QModelIndex Cell = Model->index(I, 0, Parent);
                    // A row is tested before its children, so "Pain" finds the group and not
                    // something inside it. A beginning is enough, which allows for text after the
                    // name.
                    if (Cell.data().toString().startsWith(Text))
                        return Cell;
                    if (const QModelIndex Deeper = Find(Cell); Deeper.isValid())
                        return Deeper;
                }
                return QModelIndex();
            };
        const QModelIndex Cell = Find(QModelIndex());
        ASSERT_TRUE(Cell.isValid()) << Text.toStdString();
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Cell).center());
    }
    // One "user|today" pair per review row, joined by commas. "1|1" is a single row by user 1
    // dated today, two rows would read "1|1,1|1", and no row gives an empty string. The cast drops
    // the time of day before the date is compared.
    static QString Review() {
        return Rows(QStringLiteral("SELECT MEDICATIONUPDATEUSERID || '|' || "
                                   "(CAST(MEDICATIONUPDATEDATE AS INTEGER) = %1) FROM ChAlrgUp "
                                   "WHERE PATIENTID = 9")
                        .arg(Today()))
            .join(u',');
    }
    // Runs Call in the session of a clerk who may only see medications.
    void AsViewer(const std::function<void()> &Call) {
        // The session and the login's user number are changed together, since the client looks at
        // one and the server at the other. Windows already open stay open and simply send their
        // next request as the clerk.
        AsUserWithRightsOf("Medications", 1, [&](LocalServerLogin::TSession &Clerk) {
            FGlobals->UseSession(Clerk.Message, Clerk.Channel);
            Login().UserID = 95;
            Call();
        });
        // Back to the administrator only after the clerk's session has ended; the checks that
        // follow need the full rights again.
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().UserID = 1;
    }
};

} // namespace

TEST_F(CurrentMedications, GroupsAreToldApartWithoutCaseAndAMoveToNoGroupIsTopLevel) {
    // Two rows "Pain", one "pain" and one without a group.
    AddPrescribed("M9000000000000000000000000000001", "D2000000000000000000000000000001", "Pain");
    // This is Atorvastatin; the keys ending in 1, 3 and 4 are Metformin, Albuterol and Lisinopril.
    // The expected tree keeps that order and does not sort by name.
    AddPrescribed("M9000000000000000000000000000002", "D2000000000000000000000000000002", "pain");
    AddPrescribed("M9000000000000000000000000000003", "D2000000000000000000000000000003", "Pain");
    AddPrescribed("M9000000000000000000000000000004", "D1000000000000000000000000000002", nullptr);
    TSummary Summary(Dana);
    TfrmMedicationSubform &List = Summary.List();
    // One heading stands for both spellings. It reads "Pain", and the row stored with the small
    // letter sits under it.
    EXPECT_EQ(Tree(List),
              (QStringList{"Pain", "  Metformin", "  Atorvastatin", "  Albuterol", "Lisinopril"}));
    // The first top-level row is the group, and it is open without a click, so its medications are
    // visible at once.
    EXPECT_TRUE(List.tlsMedications->isExpanded(List.tlsMedications->model()->index(0, 0)));
    EXPECT_FALSE(List.lblEmpty->isVisible());
    // A group row is no medication to remove, regroup or edit.
    ClickRow(List, QStringLiteral("Pain"));
    for (QAction *Action : {List.actEdit, List.actRemove, List.actChangeGroup})
        EXPECT_FALSE(Action->isEnabled()) << Action->objectName().toStdString();

    // "pain" (the one spelled small) moved to an empty group name: top level after 124.
    ClickRow(List, QStringLiteral("Atorvastatin"));
    ASSERT_TRUE(List.actChangeGroup->isEnabled());
    ClickToolbarItem(List.tbrMedications, List.actChangeGroup);
    auto *Move = Last<TfrmMedicationMoveToGroup>();
    ASSERT_TRUE(Move);
    EXPECT_EQ(Move->windowTitle(), QStringLiteral("Move Medication To Group"));
    // The box offers the heading's spelling, though this medication's own row says "pain".
    EXPECT_EQ(Move->edtGroupName->text(), QStringLiteral("Pain"));
    Move->edtGroupName->selectAll();
    QTest::keyClick(Move->edtGroupName, Qt::Key_Delete);
    // Counted just before OK, so a load caused by opening the dialog does not pass for the one the
    // move must cause. How many loads follow is left open; there has to be at least one.
    const int Loads = List.Loads();
    QTest::mouseClick(Move->bbnOk, Qt::LeftButton);
    FreeReleased();
    EXPECT_GT(List.Loads(), Loads);
    // Atorvastatin now stands at the top level, still in its old place by key, ahead of
    // Lisinopril.
    EXPECT_EQ(Tree(List),
              (QStringList{"Pain", "  Metformin", "  Albuterol", "Atorvastatin", "Lisinopril"}));
    // coalesce keeps the two kinds of "no group" apart: the moved row holds an empty text, where
    // Lisinopril holds NULL. The tree treats both as top level.
    EXPECT_EQ(Rows(QStringLiteral("SELECT coalesce(GROUPNAME, 'null') FROM ChMed WHERE "
                                  "MEDICATIONID = 'M9000000000000000000000000000002'")),
              QStringList{""});

    // A message 124 of another patient reads nothing again.
    const int Before = List.Loads();
    // The list belongs to Dana and the message names Thomas, so the load counter must stand still.
    MedicationMessages::Send(MedicationMessages::MedicationChanged, QString(), Thomas);
    EXPECT_EQ(List.Loads(), Before);
}

// The same medication is added, reopened and removed, next to a prescribed one that shows the
// difference: only the row without an encounter may be edited in this list, while both may be
// removed.
TEST_F(CurrentMedications, APreexistingMedicationIsAddedEditedHereAloneAndRemovedToTheList) {
    AddPrescribed("M9000000000000000000000000000001", "D2000000000000000000000000000001", "Pain");
    TSummary Summary(Dana);
    TfrmMedicationSubform &List = Summary.List();
    EXPECT_EQ(List.HeaderText(), QStringLiteral("  Current Medications (Never Reviewed)"));

    ClickToolbarItem(List.tbrMedications, List.actAdd);
    auto *Editor = Last<TfrmMedicationPreexistingEditor>();
    ASSERT_TRUE(Editor);
    // In Qt the keyboard focus belongs to the active window, so the typing below needs the editor
    // to be that window.
    QApplication::setActiveWindow(Editor);
    // "Add" for instructions needs a drug first; saving without one is refused at the box.
    QTest::mouseClick(Editor->btnAddInstruction, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("A drug and drug form must be selected before adding instructions."));
    // The first balloon is cleared, so the text read next can only come from the save.
    Editor->bhmZOLT->Clear();
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("Medication is required.  Please select a medication."));
    // The one row is the Metformin put in at the start; the refused save added nothing.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChMed WHERE PATIENTID = 9")),
              QStringList{"1"});
    // The name typed and Enter: the one drug it begins is taken.
    FocusAndType(Editor->edtMedication, QStringLiteral("Ibup"));
    QTest::keyClick(Editor->edtMedication, Qt::Key_Return);
    FreeReleased();
    // The record has to carry the drug's key. The name completed in the box would not prove that a
    // drug was really chosen.
    EXPECT_EQ(Field(Editor, "DRUGID"), QStringLiteral("D1000000000000000000000000000003"));
    EXPECT_EQ(Editor->edtMedication->text(), QStringLiteral("Ibuprofen"));
    EXPECT_TRUE(Editor->itmEditDrug->isEnabled());
    Editor->cboQuantityUnits->setCurrentText(QStringLiteral("day(s)"));
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_FALSE(Last<TfrmMedicationPreexistingEditor>());
    // Read from left to right: no encounter, no group key, chronic, active, no start date, the
    // chosen units, entered by user 1. The missing encounter is what makes the row a pre-existing
    // medication.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ENCOUNTERID IS NULL, GROUPID IS NULL, CHRONICMEDICATION, "
                                  "MEDICATIONINACTIVE, STARTDATE IS NULL, QUANTITYUNITS, USERID "
                                  "FROM ChMed WHERE PATIENTID = 9 AND DRUGID = "
                                  "'D1000000000000000000000000000003'")),
              QStringList{"1|1|T|F|1|day(s)|1"});
    EXPECT_TRUE(TChartsNotingLogging::Entries().contains(QStringLiteral("1 9 Medication")));

    // Top level, and only it is edited here.
    EXPECT_EQ(Tree(List), (QStringList{"Pain", "  Metformin", "Ibuprofen"}));
    ClickRow(List, QStringLiteral("Metformin"));
    EXPECT_FALSE(List.actEdit->isEnabled()) << "prescribed in an encounter";
    EXPECT_TRUE(List.actRemove->isEnabled());
    ClickRow(List, QStringLiteral("Ibuprofen"));
    EXPECT_TRUE(List.actEdit->isEnabled());
    // The key was made when the row was saved, so it is taken from the list here for the later
    // checks.
    const QString ID = List.FocusedMedicationID();
    // Clicked twice on purpose. The second click has to come back to the open window; after one
    // Cancel no editor may be left, which the check below would catch.
    ClickToolbarItem(List.tbrMedications, List.actEdit);
    ClickToolbarItem(List.tbrMedications, List.actEdit);
    auto *Again = Last<TfrmMedicationPreexistingEditor>();
    ASSERT_TRUE(Again);
    EXPECT_EQ(Again->PKValue(), ID);
    // The units are read back from the stored row, so this also shows that the text set in the box
    // survived the save.
    EXPECT_EQ(Again->cboQuantityUnits->currentText(), QStringLiteral("day(s)"));
    Again->Cancel(true);
    FreeReleased();
    EXPECT_FALSE(Last<TfrmMedicationPreexistingEditor>()) << "one window per medication";

    // Removed with a reason and the removed-list box.
    ClickRow(List, QStringLiteral("Ibuprofen"));
    ClickToolbarItem(List.tbrMedications, List.actRemove);
    auto *Removal = Last<TfrmMedicationRemovalEditor>();
    ASSERT_TRUE(Removal);
    QApplication::setActiveWindow(Removal);
    EXPECT_EQ(Removal->windowTitle(), QStringLiteral("Remove Medication"));
    // The reason holds a dash outside ASCII, and the same text is compared in the database and
    // again in the prescription editor's panel.
    FocusAndType(Removal->edtRemoveReason, QStringLiteral("Magenverstimmung – stopped"));
    QTest::mouseClick(Removal->chkRemoveList, Qt::LeftButton);
    QTest::mouseClick(Removal->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // Removing keeps the row: it becomes inactive, is marked for the removed list, counts as
    // removed outside an encounter, and carries the reason, the user and today's date.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MEDICATIONINACTIVE, REMOVELIST, REMOVEDFROMENCOUNTER, "
                                  "REMOVEREASON, REMOVEUSERID, CAST(REMOVEDATE AS INTEGER) = %1 "
                                  "FROM ChMed WHERE MEDICATIONID = '%2'")
                       .arg(Today(), ID)),
              QStringList{"T|T|F|Magenverstimmung – stopped|1|1"});
    // The inactive row leaves the tree, while the prescribed one stays where it was.
    EXPECT_EQ(Tree(List), (QStringList{"Pain", "  Metformin"}));

    // The prescription editor's patient panel lists it under "Removed Medications".
    TfrmMedicationEditorEx *Rx =
        uMedicationEditorEx::AddMedication(QString(), QString(), QString(), nullptr, 1, 1, Dana);
    ASSERT_TRUE(Rx);
    const QString Panel = Rx->rvwPatient->toPlainText();
    const int Removed = Panel.indexOf(QStringLiteral("Removed Medications"));
    ASSERT_GE(Removed, 0) << Panel.toStdString();
    // The search starts at the heading, so the same text further up in the panel would not count.
    // indexOf gives -1 when nothing is found, and that fails this comparison too.
    EXPECT_GT(Panel.indexOf(QStringLiteral("Magenverstimmung – stopped"), Removed), Removed);
    Rx->Cancel(true);
    FreeReleased();
}

// Goes through a review by an administrator, then two refusals, one with a row to update and one
// with none, because a right checked on only one of the two ways would leave the other open.
TEST_F(CurrentMedications, AReviewIsOneRowOfTodayAndTheServerRefusesItWithoutTheEditRight) {
    TSummary Summary(Dana);
    TfrmMedicationSubform &List = Summary.List();
    EXPECT_TRUE(List.lblEmpty->isVisible());
    EXPECT_EQ(List.lblEmpty->text(), QStringLiteral("There are no current medications"));
    // The second click must find the row of the first and update it; a second row would make
    // Review() return two pairs.
    ClickToolbarItem(List.tbrMedications, List.actReviewed);
    ClickToolbarItem(List.tbrMedications, List.actReviewed);
    EXPECT_EQ(Review(), QStringLiteral("1|1"));
    EXPECT_EQ(List.HeaderText(), QStringLiteral("  Current Medications (Last Reviewed Today)"));

    // A clerk's client offers the review (read only offers it too): the server says no.
    Exec(QStringLiteral("UPDATE ChAlrgUp SET MEDICATIONUPDATEDATE = julianday('2024-02-03') - "
                        "2415018.5 WHERE PATIENTID = 9"));
    // The row was changed behind the window's back, so the list is initialised again to read it.
    List.Init(Dana, true);
    EXPECT_TRUE(List.actReviewed->isEnabled());
    EXPECT_FALSE(List.actAdd->isEnabled());
    const QString Header = List.HeaderText();
    EXPECT_EQ(Header, QStringLiteral("  Current Medications (Last Reviewed 02/03/2024)"));
    AsViewer([&] {
        // Has to exist before the click, so that the server's refusal is collected as a message.
        // It lives only inside the call, so errors outside it are not swallowed.
        TCaughtExceptions Caught;
        ClickToolbarItem(List.tbrMedications, List.actReviewed);
        EXPECT_EQ(Caught.Messages,
                  QStringList{"You do not have permission to mark the medications reviewed."});
    });
    // A client that changed its header before hearing from the server would show "Today" here.
    EXPECT_EQ(List.HeaderText(), Header);
    // Nor may a first review row be written.
    Exec(QStringLiteral("DELETE FROM ChAlrgUp WHERE PATIENTID = 9"));
    // With the row gone, the same click would have to insert one and no longer update it.
    List.Init(Dana, true);
    AsViewer([&] {
        TCaughtExceptions Caught;
        ClickToolbarItem(List.tbrMedications, List.actReviewed);
        EXPECT_EQ(Caught.Messages.size(), 1);
    });
    // An empty string stands for no review row at all, so the refusal left nothing half written.
    EXPECT_EQ(Review(), QString());
    EXPECT_EQ(List.HeaderText(), QStringLiteral("  Current Medications (Never Reviewed)"));
}

// Time is under the test's control here: the tab loads deliveries a moment after the focus rests,
// and the manual pool decides when that moment comes.
TEST_F(CurrentMedications, TheTabShowsRemovalsDeliveriesOnceAfterTheFocusRestsAndReprocesses) {
    auto Manual = std::make_unique<TManualTimerPool>();
    // The pool is moved into the globals on the next line, so this plain pointer is the test's
    // only way to it afterwards. It is valid until the old pool is put back at the end.
    TManualTimerPool *Timers = Manual.get();
    // Swapped before the tab is created, so every delayed call of the tab lands in the manual
    // pool. The old pool is kept to be put back.
    auto KeptPool = std::exchange(ZOLTGlobals()->TimerPool, std::move(Manual));
    {
        auto *Tab = TfrmZOLTForm::CreateMDI<TfrmExploreMedications>(FOwner.get());
        QPointer<TfrmExploreMedications> Alive(Tab);
        ShowActive(*Tab);
        Tab->Init(Thomas);
        EXPECT_TRUE(TChartsNotingLogging::Entries().contains(
            QStringLiteral("7 5 Accessing patient chart (Medications): 5")));
        TMemDataSet &Meds = *Tab->memMedications;
        // Taken once after loading; the row numbers derived from it are used for the grid and for
        // the data alike, and hold only while the list keeps its order.
        const QStringList IDs = Column(&Meds, "MEDICATIONID");
        const auto Row = [&](const char *ID) { return int(IDs.indexOf(QLatin1String(ID))); };
        const int Albuterol = Row("E5000000000000000000000000000004");
        const int Atorvastatin = Row("E5000000000000000000000000000001");
        const int Lisinopril = Row("E5000000000000000000000000000002");
        ASSERT_GE(Albuterol, 0);
        // The line is put together from who, when and why, and ends with the place on the removed
        // list, which depends on REMOVELIST.
        EXPECT_EQ(Column(&Meds, "REMOVALINFO")[Albuterol],
                  QStringLiteral("Removed by System Administrator on 01/08/2024: No wheezing "
                                 "since spring - Showing on \"Removed Medications\" list"));
        EXPECT_EQ(Column(&Meds, "DESCRIPTION")[Atorvastatin],
                  QStringLiteral("Atorvastatin 20 mg tablet"));
        EXPECT_EQ(Column(&Meds, "RECTYPE")[Atorvastatin], QStringLiteral("P"));

        // Five moves of the focus: one load, 200 ms after the last.
        const int Loads = Tab->DeliveryLoads();
        Tab->grdMedications->setFocus();
        // Calls scheduled while the tab opened are forgotten, so the list below holds just those
        // of the five keys.
        Timers->Intervals.clear();
        // Every move drops the waiting call and schedules a new one: five intervals of 200 are
        // noted, yet one call is pending and nothing has been loaded.
        for (Qt::Key Key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up})
            QTest::keyClick(Tab->grdMedications, Key);
        EXPECT_EQ(Tab->DeliveryLoads(), Loads);
        EXPECT_EQ(Timers->Pending(), 1);
        EXPECT_EQ(Timers->Intervals, std::vector<int>(5, 200));
        // Sets the focus on a known medication before the timer fires, so the delivery rows
        // checked next do not depend on where the keys ended.
        Tab->grdMedications->SetFocusedRow(Atorvastatin);
        Timers->FireAll();
        EXPECT_EQ(Tab->DeliveryLoads(), Loads + 1);
        EXPECT_EQ(Column(Tab->memDeliveries, "PHARMACYORLEGACY"),
                  (QStringList{"", "Corner Drug (converted)"}));
        EXPECT_EQ(Column(Tab->memDeliveries, "USERFULLNAME")[0],
                  QStringLiteral("Administrator, System (admin)"));
        EXPECT_FALSE(Tab->actToggleRemoveList->isEnabled()) << "not removed";

        // The removed inhaler's place on the list, written at once; its line stays.
        Tab->grdMedications->SetFocusedRow(Albuterol);
        // The call waiting after the change of focus is fired first; only then is the state of the
        // toggle action looked at.
        Timers->FireAll();
        ASSERT_TRUE(Tab->actToggleRemoveList->isEnabled());
        ClickToolbarItem(Tab->tbrMedications, Tab->actToggleRemoveList);
        // The stored value is asked for right after the click, with no save in between.
        EXPECT_EQ(Rows(QStringLiteral("SELECT REMOVELIST FROM ChMed WHERE MEDICATIONID = "
                                      "'E5000000000000000000000000000004'")),
                  QStringList{"F"});
        // The medication is still in the same row with its removal text; the toggle changed its
        // place on the list, not the removal itself.
        EXPECT_TRUE(Column(&Meds, "REMOVALINFO")[Albuterol].endsWith(u"list"));

        // Reprocess: a clerk's unprocessed choice calls nothing; a routed one reaches the server.
        const QString Tracks = QStringLiteral("SELECT COUNT(*) FROM CHMEDTRACK");
        // Compared with a second count later, so the demo may have any number of tracking rows.
        const QStringList TrackCount = Rows(Tracks);
        // The focus moves above left rows selected, and Reprocess works on the selection, so it is
        // emptied before the wanted rows are added one by one.
        for (int Each : Tab->grdMedications->SelectedRows())
            Tab->grdMedications->SetRowSelected(Each, false);
        Tab->grdMedications->SetRowSelected(Lisinopril, true);
        AsViewer([&] {
            TCaughtExceptions Caught;
            ClickToolbarItem(Tab->tbrMedications, Tab->actReprocess);
            EXPECT_EQ(Caught.Messages, QStringList()) << "nothing to send";
            // Now a processed row is chosen too, and the call reaches the server. Caught has been
            // collecting since the first click, so a single message also confirms that the first
            // one sent nothing.
            Tab->grdMedications->SetRowSelected(Atorvastatin, true);
            ClickToolbarItem(Tab->tbrMedications, Tab->actReprocess);
            EXPECT_EQ(Caught.Messages, QStringList{"Routing prescriptions needs the permission "
                                                   "\"Medications\"."});
        });
        // The same two rows again, now with the administrator's rights.
        ClickToolbarItem(Tab->tbrMedications, Tab->actReprocess);
        // Atorvastatin went from processed to unprocessed; Lisinopril was unprocessed before and
        // stays so.
        EXPECT_EQ(Rows(QStringLiteral("SELECT BEENPROCESSED FROM ChMed WHERE MEDICATIONID IN "
                                      "('E5000000000000000000000000000001', "
                                      "'E5000000000000000000000000000002') ORDER BY MEDICATIONID")),
                  (QStringList{"F", "F"}));
        EXPECT_EQ(Rows(Tracks), TrackCount) << "no delivery row";
        // SetUp does not touch Thomas's rows, so the processed mark of the first and the list mark
        // of the second, both changed above, are set to 'T' again for whoever uses the demo data
        // next.
        Exec(QStringLiteral("UPDATE ChMed SET BEENPROCESSED = 'T', REMOVELIST = 'T' WHERE "
                            "MEDICATIONID IN ('E5000000000000000000000000000001', "
                            "'E5000000000000000000000000000004')"));

        // A pending load goes with the window.
        QTest::keyClick(Tab->grdMedications, Qt::Key_Down);
        EXPECT_EQ(Timers->Pending(), 1);
        // Deleted directly, so it is the window's own destruction that has to take its call out of
        // the pool. Left there, the call would later run on a window that no longer exists.
        delete Tab;
        EXPECT_EQ(Timers->Pending(), 0);
    }
    // Only now, with the tab gone, may the manual pool go; Timers must not be used after this
    // line.
    ZOLTGlobals()->TimerPool = std::move(KeptPool);
}

// Three writers in turn: one without a patient, one for a patient without medications and one for
// a patient with an interaction. Each is closed and freed before the next opens, so that Last
// finds the windows of the current one.
TEST_F(CurrentMedications, TheWriterNeedsAPatientThenKeepsItsGroupPatientAndProvider) {
    // Without a patient: the balloon, and nothing opens.
    TfrmPrescriptionWriter *Writer = uPrescriptionWriter::WritePrescription(0, nullptr);
    ASSERT_TRUE(Writer);
    ShowActive(*Writer);
    EXPECT_EQ(Writer->windowTitle(), QStringLiteral("Prescription Writer"));
    ClickToolbarItem(Writer->tbrList, Writer->actAdd);
    EXPECT_EQ(Balloon(Writer), QStringLiteral("You must select a patient before you can create "
                                              "any prescriptions."));
    EXPECT_FALSE(Last<TfrmMedicationEditorEx>());
    EXPECT_TRUE(Writer->edtPatient->isEnabled());
    Writer->close();
    FreeReleased();

    // For Dana: her provider (the user is none), then two prescriptions of one new group.
    Writer = uPrescriptionWriter::WritePrescription(Dana, nullptr);
    ShowActive(*Writer);
    EXPECT_EQ(Writer->edtPatient->text(), QStringLiteral("9 - ") + LookupPatientName(Dana));
    EXPECT_EQ(Writer->AuthorizedDoctorID(), 2);
    // No active medications, nothing to warn of.
    EXPECT_EQ(AnsweredBoxes([&] { ClickToolbarItem(Writer->tbrList, Writer->actCheckWarnings); }),
              QStringList{"There were no warnings for the patient's active medications."});
    // The group's key, 32 upper-case hex digits, exists before any prescription does, because
    // every new one has to be given it.
    ASSERT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(Writer->GroupID()).hasMatch());
    // These actions need a row to work on, and the list is still empty.
    for (QAction *Action : {Writer->actEdit, Writer->actRemove, Writer->actProcess})
        EXPECT_FALSE(Action->isEnabled()) << Action->objectName().toStdString();
    for (int Each = 0; Each < 2; ++Each) {
        ClickToolbarItem(Writer->tbrList, Writer->actAdd);
        TfrmMedicationEditorEx *Rx = Last<TfrmMedicationEditorEx>();
        ASSERT_TRUE(Rx);
        // Both passes compare with the same writer, so this shows that the group does not change
        // between prescriptions. The missing encounter below marks them as written outside one.
        EXPECT_EQ(Field(Rx, "GROUPID"), Writer->GroupID());
        EXPECT_EQ(Field(Rx, "DOCTORID"), QStringLiteral("2"));
        EXPECT_EQ(Field(Rx, "PATIENTID"), QStringLiteral("9"));
        EXPECT_EQ(Field(Rx, "ENCOUNTERID"), QString());
        // Nothing is stored by either pass. The patient and the provider are locked afterwards all
        // the same, so opening the editor is enough to fix them.
        Rx->Cancel(true);
        FreeReleased();
    }
    for (QWidget *Locked : {static_cast<QWidget *>(Writer->edtPatient),
                            static_cast<QWidget *>(Writer->cboAuthorizedBy)})
        EXPECT_FALSE(Locked->isEnabled()) << Locked->objectName().toStdString();
    // What the prescription editor stores in the group shows after its message.
    for (const char *ID : {"W9000000000000000000000000000001", "W9000000000000000000000000000002"})
        Exec(QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, GROUPID, DRUGID, "
                            "DRUGFORMID, DRUGINSTRUCTIONSID, QUANTITY, QUANTITYUNITS, REFILLS, "
                            "CHRONICMEDICATION, MEDICATIONINACTIVE) VALUES ('%1', 9, '%2', "
                            "'D2000000000000000000000000000001', "
                            "'F2000000000000000000000000000001', "
                            "'I2000000000000000000000000000001', 60, 'tablets', 1, 'T', 'F')")
                 .arg(QLatin1String(ID), Writer->GroupID()));
    MedicationMessages::Send(MedicationMessages::MedicationChanged, QString(), Dana);
    // Quantity and units are joined for display: 60 and 'tablets' become "60 tablets", once for
    // each row of the group.
    EXPECT_EQ(Column(Writer->memList, "QTY"), (QStringList{"60 tablets", "60 tablets"}));
    EXPECT_TRUE(Writer->actRemove->isEnabled());
    // The row stays marked active, so its leaving the list shows that a removal date alone is
    // enough.
    Exec(QStringLiteral("UPDATE ChMed SET REMOVEDATE = 45000 WHERE MEDICATIONID = "
                        "'W9000000000000000000000000000002'"));
    MedicationMessages::Send(MedicationMessages::MedicationChanged, QString(), Dana);
    EXPECT_EQ(Column(Writer->memList, "MEDICATIONID"),
              QStringList{"W9000000000000000000000000000001"});

    Writer->close();
    FreeReleased();

    // Priya's warfarin and ibuprofen: the warnings dialog.
    Writer = uPrescriptionWriter::WritePrescription(10, nullptr);
    ShowActive(*Writer);
    ClickToolbarItem(Writer->tbrList, Writer->actCheckWarnings);
    TfrmDrugInteractions *Dialog = Last<TfrmDrugInteractions>();
    // With something to warn of, a dialog opens in place of the message box seen for Dana. It is
    // closed before the writer it was opened from.
    ASSERT_TRUE(Dialog);
    Dialog->close();
    Writer->close();
    FreeReleased();
}
