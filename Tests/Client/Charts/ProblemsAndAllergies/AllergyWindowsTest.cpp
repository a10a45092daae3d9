// The allergy windows against the local server's demo practice, driven with the mouse and keys:
// the Summary's allergy list with its review and NKDA, the allergy editor with the drug library,
// removal, the chart's Allergies tab, the quick allergy names and the exchange form of an
// allergy.
#include "ChartsSuite.h"
#include "DrugLibraryChoice.h"

#include "KeyTyping.h"
#include "LocalServerSession.h"
#include "UiTestSupport.h"

#include "uAllergyEditor.h"
#include "uAllergyInclude.h"
#include "uAllergyPersistentObjects.h"
#include "uAllergyQuickEditor.h"
#include "uAllergyQuickManager.h"
#include "uAllergySubform.h"
#include "uChartTabCurrentHealth.h"
#include "uDrugManager.h"
#include "uExploreAllergies.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTDataList.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "qnAlertPanel.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Dana (9) of the demo practice: no allergies, never reviewed.
constexpr std::int32_t Dana = 9;
// The user that SetUpTestSuite adds to group 3. The removal test sets Login().UserID to the same
// number while the nurse's session is in use.
constexpr qint32 NurseID = 32;
// Both the client's message box and the server's own error are compared with this one text, so its
// wording and the two spaces after "listed." have to match in both places.
const QString NKDARefused =
    QStringLiteral("This patient has at least one drug allergy listed.  Please remove their drug "
                   "allergies then select 'NKDA' again.");

// Fixture with one local server for the suite and fresh rows of patient 9 for each test. Its
// helpers drive the real widgets by mouse and keys, and the tests then compare three things: what
// the windows show, what the database holds and what was logged.
class AllergyWindows : public TChartsSuiteOf<TServerKeyGlobals<TChartsNotingGlobals>> {
protected:
    // The group and its permission go in with the start of the server, and the nurse is added to
    // that group afterwards. A failed start leaves this function at the ASSERT, before the
    // database file is asked for.
    static void SetUpTestSuite() {
        TChartsSuiteOf::SetUpTestSuite();
        // The value 7 for PATIENTALLERGY lacks the bit 8 that 0xF has. The removal test depends on
        // this: the server refuses a removal by a member of this group and accepts one by the
        // administrator.
        ASSERT_TRUE(StartDemoPractice(
            {"INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES (3, 'Nurses')",
             "INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, PermissionValue) "
             "VALUES (3, 'PATIENTALLERGY', 7)"}));
        // The user is written straight into the server's database file, with the administrator's
        // password, so that a test can log in as "nurse" using AdministratorPassword().
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        LocalServerLogin::AddUserWithAdministratorPassword(File, NurseID, QStringLiteral("nurse"),
                                                           3);
    }
    // Puts the session, the log and the rows of patient 9 back to a known start, so that the tests
    // don't depend on their order.
    void SetUp() override {
        TChartsSuiteOf::SetUp();
        UseAdminSession({"PATIENTALLERGY", "ALLERGYQUICK", "Drugs"});
        // The log entries are static and outlive a test. Some tests compare the whole list, so
        // entries of an earlier test would make them fail.
        TChartsNotingLogging::Entries().clear();
        // The deletes come before the insert, because the Peanuts row has a fixed ALLERGYID and is
        // written again for each test. With the ChAlrgUp row gone the patient counts as never
        // reviewed. Quick entries whose ID begins with T belong to the tests and go too.
        for (const char *Sql :
             {"DELETE FROM CHALRG WHERE PATIENTID = 9", "DELETE FROM ChAlrgUp WHERE PATIENTID = 9",
              "DELETE FROM ChAlrgQk WHERE ALLERGYQUICKID LIKE 'T%'",
              "INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYNAME, ALLERGYSEVERITY, "
              "ALLERGYTYPE, ALLERGYREACTION, ALLERGYINACTIVE) VALUES "
              "('A9000000000000000000000000000001', 9, "
              "'Peanuts', 'M', 'F', 'Hives', 'F')"})
            Exec(QLatin1String(Sql));
    }

    // The Summary tab of the patient, as Central shows it.
    struct TSummary {
        // The plain pointer is for calling the wrapper's own methods, while Hold below keeps the
        // object alive. Hold is initialised from Wrapper, so the two must stay declared in this
        // order.
        TCentralCurrentHealthWrapper *Wrapper = NewInterfaced<TCentralCurrentHealthWrapper>();
        TInterfacePtr<IZOLTPlugInItemIntf> Hold{Wrapper};
        QWidget Host;
        // Goes through the wrapper's steps in order: Prepare puts the panel into Host, Init
        // follows once the host is on screen, and SetPatient comes last and fills the list. A row
        // that the list should show at once must therefore be in the database before a TSummary is
        // made.
        explicit TSummary(std::int32_t PatientID) {
            Host.resize(1000, 720);
            Wrapper->Prepare(&Host);
            ShowActive(Host);
            // The size is set again after ShowActive, so that the toolbars and rows clicked later
            // lie in a host of 1000 by 720 whatever size showing it gave.
            Host.resize(1000, 720);
            Wrapper->Init(nullptr);
            PatientPassRec Patient;
            Patient.PatientID = PatientID;
            Wrapper->SetPatient(Patient);
        }
        // FreePanel runs in the body, before the members are destroyed, so the panel is taken down
        // while its host widget and the wrapper still exist.
        ~TSummary() { Wrapper->FreePanel(); }
        // The reference belongs to the wrapper's form and must not be used after the TSummary has
        // gone.
        TfrmAllergySubform &List() const { return *Wrapper->Form()->fraAllergy->Allergy(); }
    };

    // Gives the captions in the order of the panel, or an empty list when the panel is hidden,
    // even if it still holds alerts. Visibility is asked relative to the list, so a hidden window
    // around it makes no difference.
    static QStringList Alerts(const TfrmAllergySubform &List) {
        QStringList Shown;
        if (List.pnlAlerts->isVisibleTo(const_cast<TfrmAllergySubform *>(&List)))
            for (int I = 0; I < List.pnlAlerts->AlertCount(); ++I)
                Shown << List.pnlAlerts->Alerts(I)->Caption();
        return Shown;
    }
    // Gives one string per row in the order of the dataset: the description, a bar and the
    // picture's index. A food allergy reads "Peanuts|7" and a drug allergy "Metformin|3".
    static QStringList Listed(const TfrmAllergySubform &List) {
        QStringList Rows;
        TMemDataSet &Data = *List.memAllergies;
        // The walk below moves the current row of the dataset that the window itself uses. The
        // bookmark brings it back, so reading the list does not change which allergy is current.
        const TBookmark At = Data.GetBookmark();
        for (Data.First(); !Data.Eof(); Data.Next())
            Rows << Data.FieldByName(QStringLiteral("ALLERGYDESC"))->AsString() + u'|' +
                        Data.FieldByName(QStringLiteral("IMAGEINDEX"))->AsString();
        // An empty dataset has no row to go back to.
        if (!Data.IsEmpty())
            Data.GotoBookmark(At);
        return Rows;
    }
    // Reads the review row as NKDA, user, "dated today" and "has a time", so "F|1|1|1" is a review
    // by user 1 today without the flag. In SQL a NULL in one part makes the whole text NULL, so a
    // missing time cannot pass as a review. A second row for the patient would show up behind a
    // comma.
    static QString Review() {
        return Rows(QStringLiteral("SELECT NKDA || '|' || USERID || '|' || (CAST(ALLERGYUPDATEDATE "
                                   "AS INTEGER) = %1) || '|' || (ALLERGYUPDATETIME > 0) FROM "
                                   "ChAlrgUp WHERE PATIENTID = 9")
                        .arg(Today()))
            .join(u',');
    }
    // A new allergy from the list's Add button, shown as a user meets it.
    static TfrmAllergyEditor *AddFrom(TfrmAllergySubform &List) {
        // The click has to come first, because Last looks for the editor this click opens. Null is
        // handed on to the callers, which assert on it.
        ClickToolbarItem(List.tbrAllergies, List.actAdd);
        TfrmAllergyEditor *Editor = Last<TfrmAllergyEditor>();
        // Without an active window the editor's boxes would not get the keyboard focus that the
        // typing helpers rely on.
        if (Editor)
            QApplication::setActiveWindow(Editor);
        return Editor;
    }
    // The drug box clicked, the drug library searched by name and its first row chosen.
    static void ChooseDrug(TfrmAllergyEditor &Editor, const QString &Name) {
        // Clicking the box opens the drug manager, which the next line then finds with Last. The
        // two lines cannot change places.
        QTest::mouseClick(Editor.edtDrug, Qt::LeftButton);
        ChooseInDrugLibrary(Last<TfrmDrugManager>(), Name);
    }
    // The row of the list's tree clicked.
    static void ClickAllergy(TfrmAllergySubform &List, const QString &Description) {
        // Looks through the top-level rows for an exact match in the first column and clicks the
        // middle of that cell.
        TdxDBTreeList *Tree = List.tlsAllergies;
        for (int I = 0; I < Tree->model()->rowCount(); ++I) {
            const QModelIndex Cell = Tree->model()->index(I, 0);
            if (Cell.data().toString() == Description) {
                // The click goes to the viewport, because visualRect gives its rectangle in
                // viewport coordinates and an item view takes its mouse events there.
                QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {},
                                  Tree->visualRect(Cell).center());
                return;
            }
        }
        // This marks the test as failed but does not stop it, so the steps after it run with
        // whatever row was current before.
        ADD_FAILURE() << "no row " << Description.toStdString();
    }
    // Typed after what the box holds.
    static void AppendKeys(QWidget *Box, const QString &Text) {
        // The End key drops a selection and puts the caret behind the text. Otherwise the typed
        // keys could replace the old text instead of extending it.
        Box->setFocus();
        QTest::keyClick(Box, Qt::Key_End);
        TypeKeys(Box, Text);
    }
    // The Down key on an ID list until it shows the caption; whether it does.
    static bool ChooseShown(TKelDBIDComboBox *Combo, const QString &Caption) {
        // The search goes downwards from the current entry, so a caption above it is not found.
        // The limit of 20 keys ends the loop when the caption is missing, since Down at the end of
        // a list changes nothing more.
        Combo->setFocus();
        for (int I = 0; I < 20 && Combo->ShowText(Combo->currentIndex()) != Caption; ++I)
            QTest::keyClick(Combo, Qt::Key_Down);
        // Asked again because the loop also ends when its 20 keys are used up.
        return Combo->ShowText(Combo->currentIndex()) == Caption;
    }
    // Today's date as the picker is typed: month, day, year.
    static QString TypedDate(double Day) {
        // Gives digits without separators: day 40330, which is 1 June 2010, becomes "06012010".
        return DateTimeToQDate(TDateTime(Day)).toString(QStringLiteral("MMddyyyy"));
    }
    // Enters a date as the user would, or clears it with the picker's own button when Keys is
    // empty. The focus then leaves the picker, so the entry is complete before the caller clicks
    // Save.
    static void TypeDate(TfrmAllergyEditor &Editor, const QString &Keys) {
        TKelDBDatePicker *Picker = Editor.fdpAllergyDate;
        Picker->setFocus();
        QApplication::processEvents();
        if (Keys.isEmpty()) {
            QTest::mouseClick(Picker->ClearButton(), Qt::LeftButton);
        } else {
            // With the old date selected the typed digits replace it from its first part on.
            Picker->selectAll();
            QTest::keyClicks(Picker, Keys);
        }
        // Moving to another box makes the picker finish its input, and processEvents lets what
        // follows from that happen before the function returns.
        Editor.edtReaction->setFocus();
        QApplication::processEvents();
    }
};

} // namespace

// Follows one review row through its states in a single open window: no row, reviewed without the
// flag (F), NKDA (T), and F again once a drug allergy is saved. Each part starts from the state
// the one before it left, so they cannot be reordered.
TEST_F(AllergyWindows, TheSummaryListIsReviewedFlaggedNKDAAndKeepsTheFlagFromADrugAllergy) {
    TSummary Summary(Dana);
    TfrmAllergySubform &List = Summary.List();
    // Never reviewed: the warning and the header.
    EXPECT_EQ(List.HeaderText(), QStringLiteral("Allergies (Never Reviewed)"));
    // The label adds two leading blanks to the text of HeaderText().
    EXPECT_EQ(List.lblHeader->text(), QStringLiteral("  Allergies (Never Reviewed)"));
    EXPECT_EQ(Alerts(List), QStringList{"Allergies have not been reviewed."});
    EXPECT_EQ(Listed(List), QStringList{"Peanuts|7"}) << "a food allergy with its picture";

    // The click creates the review row: no NKDA, user 1, today's date and a time.
    ClickToolbarItem(List.tbrReview, List.actReviewed);
    EXPECT_EQ(Review(), "F|1|1|1");
    EXPECT_EQ(List.HeaderText(), QStringLiteral("Allergies (Last Reviewed Today)"));
    EXPECT_EQ(Alerts(List), QStringList());

    // Only a food allergy: "NKDA" is taken, counts as a review and tells the windows.
    Exec(QStringLiteral("UPDATE ChAlrgUp SET ALLERGYUPDATETIME = NULL WHERE PATIENTID = 9"));
    // Taken before the click. The check after it asks for more loads than this, not for an exact
    // number.
    const int Loads = List.Loads();
    ClickToolbarItem(List.tbrReview, List.actNKDA);
    // The time was set to NULL just before, so the last 1 shows that the NKDA click wrote a new
    // review time and did not just set the flag.
    EXPECT_EQ(Review(), "T|1|1|1");
    EXPECT_TRUE(List.actNKDA->isChecked());
    EXPECT_EQ(Alerts(List), QStringList{"Patient has NKDA."});
    EXPECT_GT(List.Loads(), Loads) << "message 65 reloads the list";

    // A drug allergy saved: the flag goes in the same save, and the alert with the reload.
    TfrmAllergyEditor *Editor = AddFrom(List);
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(Editor->rbDrug->isChecked()) << "a new allergy is a drug allergy";
    EXPECT_EQ(Editor->edtDrug->text(), QStringLiteral("< None Selected >"));
    ChooseDrug(*Editor, QStringLiteral("Metformin"));
    EXPECT_EQ(Editor->edtDrug->text(), QStringLiteral("Metformin"));
    // The umlaut has to survive the key input, the save to the server and the query further down.
    FocusAndType(Editor->edtReaction, QStringLiteral("Übelkeit"));
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // A closed form is freed later, not in the click itself. This lets it happen now, and Editor
    // must not be used from here on.
    FreeReleased();
    // The severity L was not chosen in this test, so it is the editor's default for a new allergy.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ALLERGYTYPE, DRUGID, ALLERGYSEVERITY, ALLERGYREACTION, "
                                  "ALLERGYINACTIVE FROM CHALRG WHERE PATIENTID = 9 AND "
                                  "ALLERGYTYPE = 'D'")),
              QStringList{"D|D2000000000000000000000000000001|L|Übelkeit|F"});
    // The first character of Review() is the NKDA flag. The save of the allergy turned it from T
    // to F without a click on the NKDA button.
    EXPECT_EQ(Review().left(1), "F");
    EXPECT_EQ(Alerts(List), QStringList());
    EXPECT_FALSE(List.actNKDA->isChecked());
    EXPECT_EQ(Listed(List), (QStringList{"Peanuts|7", "Metformin|3"}));
    // The filter leaves out the other entries of this test. What remains is the action 1, the
    // patient 9 and the name of the drug.
    EXPECT_EQ(TChartsNotingLogging::Entries().filter(QStringLiteral("Allergy:")),
              QStringList{"1 9 Allergy: Metformin"});

    // With the drug allergy listed "NKDA" is refused, and nothing is stored.
    EXPECT_EQ(AnsweredBoxes([&] { ClickToolbarItem(List.tbrReview, List.actNKDA); }),
              QStringList{NKDARefused});
    EXPECT_EQ(Review().left(1), "F");
    // A click on a checkable action may already have switched it on, so after the refusal the
    // button must be back in step with the stored F.
    EXPECT_FALSE(List.actNKDA->isChecked());
    // The same sent straight to the server: the server refuses it too.
    const QString Straight = LocalServerLogin::Raised([] {
        // This bypasses the window and its own check. Raised gives back the text of the error,
        // which is searched with contains because other words may surround the refusal.
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral("UPDATE ChAlrgUp SET NKDA = 'T' WHERE PatientID = 9"));
        Query.ExecSQL();
    });
    EXPECT_TRUE(Straight.contains(NKDARefused)) << Straight.toStdString();
    EXPECT_EQ(Review().left(1), "F");

    // Read only: the list and its alerts, nothing to do.
    List.Init(Dana, true);
    EXPECT_FALSE(List.tbrAllergies->isVisible());
    EXPECT_FALSE(List.tbrReview->isVisible());
    // Hiding the toolbars is not enough, because an action can also be triggered without its
    // button. So the actions have to be disabled as well.
    for (QAction *Action :
         {List.actAdd, List.actEdit, List.actRemove, List.actNKDA, List.actReviewed})
        EXPECT_FALSE(Action->isEnabled()) << Action->objectName().toStdString();
    // Peanuts and Metformin are still listed, so read only takes away the actions and not the
    // rows.
    EXPECT_EQ(Listed(List).size(), 2);
}

// Tries to remove the same row in three ways: by a client that allows it while the server refuses,
// by a client without the right, and by the administrator. The first two must leave the row as it
// was for the third to mean anything.
TEST_F(AllergyWindows, RemovingIsTheServersToRefuseWithoutTheDeleteRight) {
    Exec(QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYTYPE, DRUGID, "
                        "ALLERGYINACTIVE) VALUES ('A9000000000000000000000000000002', 9, 'D', "
                        "'D2000000000000000000000000000003', 'F')"));
    TSummary Summary(Dana);
    TfrmAllergySubform &List = Summary.List();
    ASSERT_EQ(Listed(List), (QStringList{"Peanuts|7", "Albuterol|3"}));
    // Reads "F||" while the allergy is active and "T|day|user" once it is removed. The coalesce
    // calls are needed because a NULL date or user would otherwise turn the whole text into NULL.
    const QString Row = QStringLiteral(
        "SELECT ALLERGYINACTIVE || '|' || coalesce(CAST(REMOVEDATE AS INTEGER), '') || '|' || "
        "coalesce(REMOVEUSERID, '') FROM CHALRG WHERE ALLERGYID = "
        "'A9000000000000000000000000000002'");

    // A nurse's client that believes it may delete: the server says no.
    LocalServerLogin::TSession Nurse(*Server, QStringLiteral("nurse"),
                                     LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Nurse.LoggedIn);
    // This swaps the session to the server but leaves Login().Values as the administrator's. The
    // client therefore still offers the removal, and the refusal has to come from the server.
    FGlobals->UseSession(Nurse.Message, Nurse.Channel);
    Login().UserID = NurseID;
    ClickAllergy(List, QStringLiteral("Albuterol"));
    {
        // The server's refusal comes back as an exception from the click. Caught collects its
        // message, and the block ends the collecting before the next part.
        TCaughtExceptions Caught;
        EXPECT_EQ(AnsweredBoxes([&] { ClickToolbarItem(List.tbrAllergies, List.actRemove); }),
                  QStringList{"Are you sure you want to delete this allergy?"});
        EXPECT_EQ(Caught.Messages,
                  QStringList{"You do not have permission to remove this allergy."});
    }
    // The question was answered with yes, yet the row has neither date nor user: the refused
    // removal wrote nothing.
    EXPECT_EQ(Rows(Row), QStringList{"F||"});
    EXPECT_EQ(Listed(List).size(), 2);

    // Without the right in the client the question never comes.
    Login().Values[QStringLiteral("PATIENTALLERGY")] = 0x7;
    // The rights value 0x7 lacks the bit 8 of 0xF. RemoveAllergy then returns false by itself,
    // which is why no box is answered around this call.
    EXPECT_FALSE(uAllergyEditor::RemoveAllergy(QStringLiteral("A9000000000000000000000000000002"),
                                               Dana, true, &List));

    // The administrator removes it: kept, marked, off the list, on the tab.
    Login().Values[QStringLiteral("PATIENTALLERGY")] = 0xF;
    // The session and the user ID go back together, because the removal stores the user, and the
    // row is expected to name user 1.
    FGlobals->UseSession(Admin->Message, Admin->Channel);
    Login().UserID = 1;
    // The tab is opened before the removal, so the checks further down show that an open tab takes
    // up the change.
    auto *Tab = TfrmZOLTForm::CreateMDI<TfrmExploreAllergies>(FOwner.get());
    Tab->Init(Dana);
    ClickAllergy(List, QStringLiteral("Albuterol"));
    EXPECT_EQ(AnsweredBoxes([&] { ClickToolbarItem(List.tbrAllergies, List.actRemove); }).size(),
              1);
    // The row is still there, marked inactive with today's date and user 1.
    EXPECT_EQ(Rows(Row), QStringList{QStringLiteral("T|%1|1").arg(Today())});
    EXPECT_EQ(Listed(List), QStringList{"Peanuts|7"});
    // Unlike the Summary's list, the tab keeps the removed allergy and shows it with the inactive
    // mark T.
    EXPECT_EQ(Column(Tab->memAllergies, "ALLERGYDESC"), (QStringList{"Peanuts", "Albuterol"}));
    EXPECT_EQ(Column(Tab->memAllergies, "ALLERGYINACTIVE"), (QStringList{"F", "T"}));
    EXPECT_EQ(Tab->memAllergies->FieldByName(QStringLiteral("REMOVEDATE"))->DisplayText(),
              QString())
        << "the first row";
    // The field shows the value of the current row, so the dataset has to move to Albuterol before
    // the removal date can be read.
    Tab->memAllergies->Last();
    EXPECT_EQ(Tab->memAllergies->FieldByName(QStringLiteral("REMOVEDATE"))->DisplayText(),
              DateTimeToQDate(Date()).toString(QStringLiteral("MM/dd/yyyy")));
}

// First a stored category row, then one new allergy taken through a table of steps. The steps
// share a single editor, so each builds on the kind, name and date entered before it.
TEST_F(AllergyWindows, TheEditorChecksItsKindsAndDatesInOrder) {
    Exec(QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYTYPE, "
                        "EXT_ALR_CATEGORY_ID, ALLERGYINACTIVE) VALUES "
                        "('A9000000000000000000000000000003', 9, 'C', 0, 'F')"));
    const QString Problem = QStringLiteral("Please select a category, or select a different type "
                                           "of allergy.");
    // A category row keeps its kind and needs its category.
    uAllergyEditor::EditAllergy(QStringLiteral("A9000000000000000000000000000003"));
    // The editor was opened on the row inserted above, whose type is C and whose category ID 0
    // stands for none chosen.
    TfrmAllergyEditor *Category = Last<TfrmAllergyEditor>();
    ASSERT_TRUE(Category);
    EXPECT_TRUE(Category->rbCategory->isChecked());
    EXPECT_TRUE(Category->pnlCategory->isVisibleTo(Category));
    // This save must be refused with the balloon, and the editor stays open so that the category
    // can be chosen next.
    QTest::mouseClick(Category->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Category), Problem);
    // Stops the test if the caption cannot be reached, since the save after it would be refused
    // again. The query below expects the ID 2 for Sulfonamides.
    ASSERT_TRUE(ChooseShown(Category->cbxCategory, QStringLiteral("Sulfonamides")));
    QTest::mouseClick(Category->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT ALLERGYTYPE, EXT_ALR_CATEGORY_ID FROM CHALRG WHERE "
                                  "ALLERGYID = 'A9000000000000000000000000000003'")),
              QStringList{"C|2"});

    TSummary Summary(Dana);
    TfrmAllergyEditor *Editor = AddFrom(Summary.List());
    ASSERT_TRUE(Editor);
    // The whole part of the date is the day without its time, so adding 1 gives exactly tomorrow.
    const double Today_ = std::floor(Date().Value());
    // Each entry has an action and the balloon expected from the Save after it. An empty balloon
    // means that the save went through, as in the last step.
    const struct {
        const char *Step;
        std::function<void()> Do;
        QString Balloon;
    } Steps[] = {
        {"drug type without a drug", [] {},
         QStringLiteral("Please select a drug, or select a different type of allergy.")},
        {"other without a name", [&] { QTest::mouseClick(Editor->rbOther, Qt::LeftButton); },
         QStringLiteral("Please specify an allergy, or select a different type of allergy.")},
        {"tomorrow",
         [&] {
             // The name takes away the reason for the refusal in the step before, so only the
             // future date is left to complain about.
             FocusAndType(Editor->cbxAllergyName, QStringLiteral("Jalapeño"));
             TypeDate(*Editor, TypedDate(Today_ + 1));
         },
         QStringLiteral("You have specified a future date for the current allergy.  This is not "
                        "allowed.  Please select a date equal to today or older.")},
        {"today", [&] { TypeDate(*Editor, TypedDate(Today_)); }, QString()},
    };
    for (const auto &Step : Steps) {
        SCOPED_TRACE(Step.Step);
        Step.Do();
        // Cleared after the step and before Save, so a balloon read below comes from this save and
        // not from an earlier one.
        Editor->ClearBalloons();
        QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
        EXPECT_EQ(Balloon(Editor), Step.Balloon);
    }
    // One row with this name: kind O, today's date and no drug. The refused saves before it left
    // no second row behind.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ALLERGYTYPE, ALLERGYNAME, CAST(ALLERGYDATE AS INTEGER), "
                                  "coalesce(DRUGID, '') FROM CHALRG WHERE ALLERGYNAME = "
                                  "'Jalapeño'")),
              QStringList{QStringLiteral("O|Jalapeño|%1|").arg(Today())});
    // An empty date passes; switching to Drug and back leaves no name and no drug behind.
    TypeDate(*Editor, QString());
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor), QString());
    // The coalesce makes a NULL date readable as "none", which shows that the cleared date was
    // stored as NULL.
    EXPECT_EQ(Rows(QStringLiteral("SELECT coalesce(ALLERGYDATE, 'none') FROM CHALRG WHERE "
                                  "ALLERGYNAME = 'Jalapeño'")),
              QStringList{"none"});
    QTest::mouseClick(Editor->rbDrug, Qt::LeftButton);
    ChooseDrug(*Editor, QStringLiteral("Atorvastatin"));
    QTest::mouseClick(Editor->rbOther, Qt::LeftButton);
    // This reads the editor's own record, not the database. Switching the kind clears the drug at
    // once, before a save.
    EXPECT_TRUE(Field(Editor, "DRUGID").isEmpty());
    QTest::mouseClick(Editor->rbDrug, Qt::LeftButton);
    EXPECT_EQ(Editor->edtDrug->text(), QStringLiteral("< None Selected >"));
    EXPECT_TRUE(Field(Editor, "ALLERGYNAME").isEmpty());
}

// Opens the tab through the plug-in manager and its interfaces, not by creating the form, so that
// the way the patient reaches the tab is covered as well.
TEST_F(AllergyWindows, TheAllergiesTabListsRemovedOnesAndLogsTheAccessForThePatient) {
    Exec(QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYDATE, ALLERGYTYPE, "
                        "EXT_ALR_CATEGORY_ID, ALLERGYSEVERITY, ALLERGYINACTIVE, REMOVEDATE, "
                        "REMOVEUSERID) VALUES ('A9000000000000000000000000000004', 9, 44000, 'C', "
                        "1, 'S', 'T', 45000, 1)"));
    ZOLTGlobals()->PlugInManager->ClearCache();
    const TInterfacePtr<IZOLTPlugInItemIntf> Item = ZOLTGlobals()->PlugInManager->CreateInstance(
        QLatin1String(ZOLTPlugInItemTypes::ChartExplorerTabs),
        QStringLiteral("0E7AB8F672E0439C800CE437C106B3D3"));
    // Two interfaces of the same object: Panel builds and frees the window in Host, and Central
    // takes the patient. Prepare has to come before SetPatient, and FreePanel closes the test.
    const auto Panel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(Item.get());
    const auto Central = TInterfacePtr<ICentralPlugInIntf>::Query(Item.get());
    ASSERT_TRUE(Panel && Central);
    QWidget Host;
    Panel->Prepare(&Host);
    PatientPassRec Patient;
    Patient.PatientID = Dana;
    Central->SetPatient(Patient);
    // The interfaces do not give out the form, so it is looked up among the children of the host.
    auto *Tab = Host.findChild<TfrmExploreAllergies *>();
    ASSERT_TRUE(Tab);
    EXPECT_EQ(ShownColumnCaptions(Tab->grdAllergies),
              (QStringList{"Allergy", "Type", "Severity", "Date", "Reaction", "Remove Date",
                           "Inactive"}));
    // Penicillins comes from the category 1 of the inserted row, which has no allergy name of its
    // own. Though removed, it is listed.
    EXPECT_EQ(Column(Tab->memAllergies, "ALLERGYDESC"), (QStringList{"Peanuts", "Penicillins"}));
    EXPECT_EQ(Column(Tab->memAllergies, "ALLERGYTYPENAME"), (QStringList{"Food", "Chemical"}));
    EXPECT_EQ(Column(Tab->memAllergies, "ALLERGYSEVERITYNAME"),
              (QStringList{"Moderate", "Severe"}));
    // The whole log is compared, so opening the tab must write exactly one entry: the action 7
    // with patient 9.
    EXPECT_EQ(TChartsNotingLogging::Entries(),
              QStringList{"7 9 Accessing patient chart (Allergies): 9"});

    // The Summary's list leaves the removed one out; another patient's change reloads neither.
    TSummary Summary(Dana);
    EXPECT_EQ(Listed(Summary.List()), QStringList{"Peanuts|7"});
    // The demo's Thomas, reviewed on another day with no known drug allergies.
    TSummary Reviewed(5);
    EXPECT_EQ(Reviewed.List().HeaderText(), QStringLiteral("Allergies (Last Reviewed 03/01/2024)"));
    EXPECT_EQ(Alerts(Reviewed.List()), QStringList{"Patient has NKDA."});
    EXPECT_TRUE(Reviewed.List().actNKDA->isChecked());
    // Counts the loads around two messages. One for patient 7 must change nothing, and one for the
    // tab's own patient must reload it exactly once.
    const int Loads = Tab->Loads();
    AllergyMessages::Send(AllergyMessages::Saved, QString(), 7);
    EXPECT_EQ(Tab->Loads(), Loads);
    AllergyMessages::Send(AllergyMessages::Removed, QString(), Dana);
    EXPECT_EQ(Tab->Loads(), Loads + 1);
    // The panel is freed while Host still exists. Tab must not be used after this.
    Panel->FreePanel();
}

// Covers the quick names' manager and editor in one run: opening, searching, adding, changing and
// deleting. The log is compared as a whole in the middle, so a further save before that point
// would change what is expected there.
TEST_F(AllergyWindows, TheQuickListFindsPartsOfNamesLiterallyAndItsEditorFollowsItsEntry) {
    Exec(QStringLiteral("INSERT INTO ChAlrgQk (ALLERGYQUICKID, ALLERGYTO, ALLERGYTYPE) VALUES "
                        "('T1', 'Nitrous 50-50', 'C'), ('T2', 'Odd code', 'Z')"));
    // These settings decide what gets logged. With LogAdds off and LogEdits on, the first save of
    // an entry stays silent and the second writes a line.
    TZOLTDataList *Settings = Login().AddConfig(QStringLiteral("Application"));
    Settings->AddConfigItem(QStringLiteral("LogAdds"), false);
    Settings->AddConfigItem(QStringLiteral("LogEdits"), true);
    const TInterfacePtr<IZOLTPlugInItemIntf> Item = ZOLTGlobals()->PlugInManager->CreateInstance(
        QLatin1String(ZOLTPlugInItemTypes::MainNavigator),
        QStringLiteral("DBA251D416404E06885806271E8D864E"));
    const auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item.get());
    ASSERT_TRUE(Run);
    Run->Execute(QString());
    // A QPointer turns null when the window is deleted, so the ASSERT does not look at a dangling
    // pointer.
    QPointer<TfrmAllergyQuickManager> Manager = Last<TfrmAllergyQuickManager>();
    ASSERT_TRUE(Manager);
    ShowActive(*Manager);
    Run->Execute(QString());
    EXPECT_EQ(Last<TfrmAllergyQuickManager>(), Manager.data()) << "the open one comes forward";
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch), (QStringList{"Allergy To", "Type"}));
    // Types into the search row, clicks Search and gives the names found. They are sorted because
    // the order of the results is not what is tested.
    const auto Found = [&](const QString &Typed) {
        Manager->rowAllergyName->SetText(Typed);
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        QStringList Names = FieldValues(Manager->dtSearch, QStringLiteral("ALLERGYTO"));
        Names.sort();
        return Names;
    };
    // "pen" is found inside "Aspen" and, whatever the case, at the start of "Penicillin".
    EXPECT_EQ(Found(QStringLiteral("pen")), (QStringList{"Aspen pollen", "Penicillin"}));
    // The percent sign is taken literally. As a wildcard it would also find the entry "Nitrous
    // 50-50" inserted above.
    EXPECT_EQ(Found(QStringLiteral("50%")), QStringList{"Dextrose 50%"});
    // The quote stays part of the searched text. If it ended the string in the query, the
    // condition behind it would bring back the whole table.
    EXPECT_EQ(Found(QStringLiteral("' OR 1=1 --")), QStringList());
    EXPECT_EQ(Found(QStringLiteral("code")), QStringList{"Odd code"});
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("ALLERGYTYPENAME")), QStringList{""})
        << "no name for a code that is none of the four";

    // Added: no line with LogAdds off; changed: the action-2 line. The manager stays open.
    Manager->itmLeaveOpen->setChecked(true);
    ClickToolbarItem(Manager->barManage, Manager->itmAdd);
    TfrmAllergyQuickEditor *Editor = Last<TfrmAllergyQuickEditor>();
    ASSERT_TRUE(Editor);
    QApplication::setActiveWindow(Editor);
    FocusAndType(Editor->edtAllergyTo, QStringLiteral("Crème brûlée"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor), QStringLiteral("The allergy type must be specified.  Please enter a "
                                              "value for it."));
    ASSERT_TRUE(ChooseShown(Editor->cbxAllergyType, QStringLiteral("Food")));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // An editor that is no longer modified has saved. If it has not, the balloon's text tells why.
    ASSERT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    // The second save is now a change of a stored entry, which is the case that LogEdits covers.
    AppendKeys(Editor->edtAllergyTo, QStringLiteral(" (egg)"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // The key comes from the save and is not known beforehand. The queries below need it, also
    // after the editor has gone.
    const QString Saved = Editor->PKValue();
    EXPECT_EQ(Rows(QStringLiteral("SELECT ALLERGYTO, ALLERGYTYPE FROM ChAlrgQk WHERE "
                                  "ALLERGYQUICKID = '%1'")
                       .arg(Saved)),
              QStringList{"Crème brûlée (egg)|F"});
    // One line for the two saves: the action 2 with patient 0, since a quick name belongs to no
    // patient.
    EXPECT_EQ(TChartsNotingLogging::Entries(),
              QStringList{"2 0 Allergy Quick: Crème brûlée (egg)"});
    EXPECT_EQ(Found(QStringLiteral("brûl")), QStringList{"Crème brûlée (egg)"})
        << "the manager searched again on the change";

    // Deleting the entry closes the editor open on it; one on another entry stays.
    uAllergyQuickEditor::EditAllergyQuick(QStringLiteral("T1"), Manager);
    QPointer<TfrmAllergyQuickEditor> Other = Last<TfrmAllergyQuickEditor>();
    ASSERT_NE(Other.data(), Editor);
    // Deleting the entry may free this editor, so from then on it is watched through a QPointer.
    QPointer<TfrmAllergyQuickEditor> Open = Editor;
    // Leaves an unsaved change in the editor. Closing it would be a reason to ask about saving,
    // and the deletion must not do so.
    AppendKeys(Editor->edtAllergyTo, QStringLiteral("!"));
    // The last search was for "brûl", so the first row is the entry that was added here.
    Manager->dtSearch->First();
    // Exactly one box is expected. A question about the unsaved "!" would appear as a second one.
    EXPECT_EQ(AnsweredBoxes([&] { ClickToolbarItem(Manager->barManage, Manager->itmDelete); }),
              QStringList{"Are you sure you wish to delete this Allergy Quick Item?"});
    FreeReleased();
    // Both outcomes count as closed: the editor is already deleted, or it is marked for release.
    EXPECT_TRUE(Open.isNull() || Open->Releasing()) << "closed without a question";
    EXPECT_FALSE(Other.isNull());
    EXPECT_EQ(
        Rows(
            QStringLiteral("SELECT COUNT(*) FROM ChAlrgQk WHERE ALLERGYQUICKID = '%1'").arg(Saved)),
        QStringList{"0"});
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("ALLERGYTO")), QStringList());
    Other->close();
    Manager->close();
    FreeReleased();
}

// Needs no server: it fills allergy objects in memory and checks what LoadFromAllergy makes of
// them, first the codes and then the line of text.
TEST(AllergyExchange, TheTypeCodeFollowsTheKindAndOnlyARealRxNormCodeIsCarried) {
    using namespace uAllergyPersistentObjects;
    // D and F have type codes of their own, while O and C share one. An RxNorm that is empty or
    // just a blank must give no code at all.
    const struct {
        const char *Type;
        const char *RxNorm;
        const char *TypeCode;
        QStringList Codes;
    } Cases[] = {
        {"D", "7980", "416098002", {"RxNorm: 7980"}},
        {"F", "", "414285001", {}},
        {"O", " ", "419199007", {}},
        {"C", "", "419199007", {}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Type);
        // New objects for each case, so that codes of the case before cannot be counted again.
        TAllergy Allergy;
        Allergy.SetAllergyType(QLatin1String(Case.Type));
        Allergy.SetRxNorm(QLatin1String(Case.RxNorm));
        Allergy.SetDescription(QStringLiteral("Peanuts"));
        THIEAllergy Exchanged;
        Exchanged.LoadFromAllergy(Allergy);
        // An ASSERT, because the next lines read the item 0.
        ASSERT_EQ(Exchanged.TypeCodes()->Count(), 1);
        EXPECT_EQ(Exchanged.TypeCodes()->Items(0)->Value(), QLatin1String(Case.TypeCode));
        EXPECT_EQ(Exchanged.TypeCodes()->Items(0)->CodingSystem(), QStringLiteral("SNOMED CT"));
        QStringList Codes;
        // Joins the coding system and the value, as in "RxNorm: 7980", so that both are checked in
        // one comparison.
        for (int I = 0; I < Exchanged.Codes()->Count(); ++I)
            Codes << Exchanged.Codes()->Items(I)->CodingSystem() + QStringLiteral(": ") +
                         Exchanged.Codes()->Items(I)->Value();
        EXPECT_EQ(Codes, Case.Codes);
    }
    TAllergy Dated;
    // TDateTime counts days from 30 December 1899, which makes 40330 the 06/01/2010 of the
    // expected line.
    Dated.AllergyDate()->SetValue(TDateTime(40330));
    Dated.SetReaction(QStringLiteral("Hives"));
    Dated.SetDescription(QStringLiteral("Peanuts"));
    THIEAllergy Line;
    Line.LoadFromAllergy(Dated);
    // The allergen was taken from the allergy's description when it was loaded. Changing the
    // description afterwards leaves "Allergen: Peanuts" as it is.
    Line.SetDescription(QStringLiteral("Food allergy"));
    // No status was set, so "(Current)" is the default.
    EXPECT_EQ(Line.AsSingleLine(),
              QStringLiteral("[ 06/01/2010 ] Food allergy; Allergen: Peanuts; Reaction: Hives "
                             "(Current)"));
    // With an empty reaction the line loses the whole "; Reaction:" part, not just its value.
    Line.SetReaction(QString());
    Line.SetStatus(TAllergyStatus::asHistorical);
    EXPECT_EQ(Line.AsSingleLine(),
              QStringLiteral("[ 06/01/2010 ] Food allergy; Allergen: Peanuts (Historical)"));
}
