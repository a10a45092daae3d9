// Radiology against the local server with the demo practice, driven with the mouse: an order of
// two tests at a facility written from an encounter plan, which reloads on its message; the
// chart's Radiology and Lab Orders tabs list the patient's orders newest first; a delete from
// the plan takes the tests along; the libraries' managers and editors.
#include "PreventiveCare/VaccineSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "LabOrder.Editor.h"
#include "uExploreOrders.h"
#include "uRadiologyLibraries.h"
#include "uRadiologyOrderEditor.h"

#include "uEncounterPlan.h"

#include "uKelvaAddressBook.h"
#include "uRichViewEditSubform.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTEditorBase.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageInclude.h"

#include "KelButton.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using G = TEncounterPlanGroup;

// Shared ground for the radiology tests: a session with rights on orders, facilities, tests and
// lab orders, and tables holding only the demo's own radiology rows. The helpers work windows
// through their toolbars and grids as a user would, then read the editor's record or the grid's
// model to see what came of it.
class RadiologyWindows : public TVaccineSuite {
protected:
    void SetUp() override {
        TVaccineSuite::SetUp();
        UseAdminSession({"Patients", "Encounters", "RADIOLOGYORDER", "RADIOLOGYFACILITY",
                         "RADIOLOGYTEST", "Lab Orders"});
        // Keys beginning with 2C and 2A belong to the demo's orders and facilities and are spared;
        // whatever an earlier test stored goes. The exact lists expected below, such as two
        // facilities in the manager or two older orders in the tab, hold only after this. The rows
        // of CHORDRADIOLOGYTESTS go before the orders they point to.
        for (const char *Sql : {
                 "DELETE FROM CHORDRADIOLOGYTESTS WHERE RADIOLOGYORDERID NOT LIKE '2C%'",
                 "DELETE FROM CHORDRADIOLOGY WHERE RADIOLOGYORDERID NOT LIKE '2C%'",
                 "DELETE FROM CHRADIOLOGYFACILITIES WHERE RADIOLOGYFACILITYID NOT LIKE '2A%'",
                 "DELETE FROM CHORDRADIOLOGY WHERE RADIOLOGYORDERID LIKE '0E7%'",
             })
            Exec(QLatin1String(Sql));
    }

    // Opens the plan of OwnEncounter for patient 7. The 7 and the 2 passed here are what the first
    // test expects back as PATIENTID and DOCTORID of a new order, so changing them changes those
    // checks as well.
    TfrmEncounterPlan *OpenPlan() {
        auto *Plan = TfrmZOLTForm::CreateMDI<TfrmEncounterPlan>(FOwner.get());
        Plan->Init(OwnEncounter, 7, nullptr, 1, 2, QStringLiteral("Chen, Linda Mei"), TDateTime());
        ShowActive(*Plan);
        Plan->resize(1100, 650);
        return Plan;
    }
    // The manager Box opened, searched, the row showing Text clicked and selected.
    template <class TManager> static bool ChooseIn(TZOLTButtonEdit *Box, const QString &Text) {
        QTest::mouseClick(Box, Qt::LeftButton);
        auto *Manager = Last<TManager>();
        // False instead of a crash when the click opened no manager; callers wrap the call in
        // ASSERT_TRUE, which ends the test there.
        if (!Manager)
            return false;
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        // The text is looked for in the first column of the search results, so the search has to
        // run first. Without such a row nothing is selected and the box keeps its old value.
        if (!ClickRowWith(Manager->grdSearch, 0, Text))
            return false;
        ClickToolbarItem(Manager->barManage, Manager->itmSelect);
        return true;
    }
    // Reads the editor's record rather than its controls, so a check covers the value a save would
    // work from, even for fields the window does not show.
    static QString OrderField(TfrmRadiologyOrderEditor *Editor, const char *Name) {
        return Editor->tblMain->FieldByName(QLatin1String(Name))->AsString();
    }
    // Every row of one column, top to bottom, taken from the model so that rows scrolled out of
    // sight count too. Comparing the whole list checks number and order together; an empty grid
    // gives an empty list.
    static QStringList GridColumn(TdxDBGrid *Grid, int Column) {
        QStringList Values;
        QAbstractItemModel *Model = Grid->model();
        for (int Row = 0; Row < Model->rowCount(); ++Row)
            Values << Model->data(Model->index(Row, Column)).toString();
        return Values;
    }
};

} // namespace

// One order is followed through its life, and each stage needs the one before: the save gives the
// key, the plan and the tab show the stored row, and the delete at the end starts from the plan's
// node.
TEST_F(RadiologyWindows, AnOrderOfTwoTestsFromThePlanShowsInThePlanAndTheTab) {
    TfrmEncounterPlan *Plan = OpenPlan();
    QPushButton *Add = nullptr;
    // The button is found by its caption, so a renamed caption ends in the assertion below and not
    // in a click on another button.
    for (QPushButton *Button : Plan->AddButtons)
        if (Button->text() == QLatin1String("Radiology Order"))
            Add = Button;
    ASSERT_NE(Add, nullptr);
    QTest::mouseClick(Add, Qt::LeftButton);
    auto *Editor = Last<TfrmRadiologyOrderEditor>();
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    // The plan's encounter, patient and provider, today, not STAT, no facility yet.
    EXPECT_EQ(OrderField(Editor, "ENCOUNTERID"), OwnEncounter);
    EXPECT_EQ(OrderField(Editor, "PATIENTID"), QStringLiteral("7"));
    EXPECT_EQ(OrderField(Editor, "DOCTORID"), QStringLiteral("2"));
    EXPECT_EQ(OrderField(Editor, "STAT"), QStringLiteral("F"));
    // The date is a day number whose fraction would be the time of day; the cast to int cuts that
    // off, leaving whole days to compare with Today().
    EXPECT_EQ(int(Editor->tblMain->FieldByName(QStringLiteral("SERVICEDATE"))->AsFloat()), Today());
    EXPECT_EQ(Editor->bedFacility->Text(), QStringLiteral("< None Selected >"));
    EXPECT_TRUE(Editor->lblNoTests->isVisible());
    EXPECT_FALSE(Editor->actEditTest->isEnabled());

    // Without a test the order is refused at the grid and nothing is written.
    ASSERT_TRUE(ChooseIn<TfrmRadiologyFacilityManager>(Editor->bedFacility,
                                                       QStringLiteral("Lakeside Radiology")));
    EXPECT_EQ(Editor->bedFacility->Text(), QStringLiteral("Lakeside Radiology"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor), QStringLiteral("The radiology order must contain at least one "
                                              "test.  Please add at least one test to continue."));
    // A zero count for the encounter shows that the refusal came before any write, not after a
    // header row had been stored.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHORDRADIOLOGY WHERE ENCOUNTERID = '%1'")
                       .arg(OwnEncounter)),
              QStringList({"0"}));

    // Each pass opens its own test editor from the order's toolbar and closes it with the save, so
    // the second test starts from a fresh editor and not from the first one's values.
    for (const char *Test : {"Chest X-ray, two views", "Knee MRI without contrast"}) {
        ClickToolbarItem(Editor->barTests, Editor->actAddTest);
        auto *TestEditor = Last<TfrmRadiologyOrderTestEditor>();
        ASSERT_NE(TestEditor, nullptr);
        // No diagnosis is picked in either pass. Both tests are stored all the same, as the count
        // of two further down shows, so a diagnosis is optional.
        EXPECT_EQ(TestEditor->bedDiagnosis->Text(), QStringLiteral("< None Selected >"));
        ASSERT_TRUE(ChooseIn<TfrmRadiologyTestManager>(TestEditor->bedTest, QLatin1String(Test)));
        QTest::mouseClick(TestEditor->bbnSaveAndClose, Qt::LeftButton);
    }
    // The tests are listed in the order they were added, and the label for an empty list
    // disappears with them.
    EXPECT_EQ(GridColumn(Editor->grdTests, 0),
              QStringList({"Chest X-ray, two views", "Knee MRI without contrast"}));
    EXPECT_FALSE(Editor->lblNoTests->isVisible());
    Editor->resize(700, 520);
    SavePicture(Editor, QStringLiteral("radiology-order-editor"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // A save that went through leaves the editor unmodified. If it was refused, the balloon's text
    // is printed as the reason, and the test stops before using a key that was never stored.
    ASSERT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    // Kept as a copy because the editor is closed long before the last query, which asks for this
    // order's tests after the delete.
    const QString OrderID = Editor->PKValue();
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHORDRADIOLOGYTESTS WHERE "
                                  "RADIOLOGYORDERID = '%1'")
                       .arg(OrderID)),
              QStringList({"2"}));
    // Message 224 made the plan read its orders again: the facility with its two tests.
    TTreeListNode *Group = Plan->GroupNode(G::pgRadiologyOrders);
    // An encounter without radiology orders has no such node at all, so null here would mean that
    // the plan did not reload after the save.
    ASSERT_NE(Group, nullptr);
    ASSERT_EQ(Group->Count(), 1);
    EXPECT_EQ(Group->Items(0)->Strings(0), QStringLiteral("Lakeside Radiology"));
    // The order's node carries the facility as its text and one child for each test.
    EXPECT_EQ(Group->Items(0)->Count(), 2);
    Editor->close();

    // The patient's Radiology tab: the new order first, then the demo's two.
    auto *Tab = TfrmZOLTForm::Create<TfrmRadiologyOrders>(FOwner.get());
    Tab->Init(7, QStringLiteral("Chen, Linda Mei"));
    ShowActive(*Tab);
    // Column 3 holds the facility. Today's order comes first and the demo's two follow, so
    // Lakeside Radiology appears twice for two different orders.
    EXPECT_EQ(GridColumn(Tab->grdOrders, 3),
              QStringList({"Lakeside Radiology", "Springfield Imaging", "Lakeside Radiology"}));
    EXPECT_TRUE(TChartsNotingLogging::Entries().contains(
        QStringLiteral("7 7 Accessing patient chart (Radiology Orders): 7")));
    EXPECT_FALSE(Tab->lblEmpty->isVisible());
    // A change of radiology orders reads the rows again only when it names this patient.
    Exec(QStringLiteral(
        "INSERT INTO CHORDRADIOLOGY (RADIOLOGYORDERID, PATIENTID, "
        "RADIOLOGYFACILITYID, SERVICEDATE) VALUES ('0E790000000000000000000000000001', 7, "
        "'2A000000000000000000000000000001', 40000)"));
    // Both announcements name the same order and differ only in the related patient, so any
    // difference in what the tab does comes from that number alone.
    const auto Announce = [](const char *Patient) {
        auto *Message = new TZOLTMessageStringID(
            QStringLiteral("RADIOLOGYORDER"), TZOLTDataChangeMessageChangeType::ctEdited,
            QStringLiteral("0E790000000000000000000000000001"));
        TZOLTDataChangeRelatedDataID *Related = Message->RelatedDataIDList().Add();
        Related->DataID = QStringLiteral("PATIENT");
        Related->ID = QLatin1String(Patient);
        ZOLTGlobals()->MessageReceiverList->SendMessage(nullptr, Message, true);
    };
    // The fourth row is already in the table by now. Three records after the message for patient 5
    // therefore mean that the tab did not read again, and four after the one for patient 7 mean
    // that it did.
    Announce("5");
    EXPECT_EQ(Tab->tblOrders->RecordCount(), 3);
    Announce("7");
    EXPECT_EQ(Tab->tblOrders->RecordCount(), 4);
    Tab->resize(900, 400);
    SavePicture(Tab, QStringLiteral("radiology-tab"));
    Tab->close();

    // Deleted from the plan, the order goes with its tests.
    Plan->tlsMain->SetFocusedNode(Group->Items(0));
    // Delete acts on the focused node and asks first. The click runs inside AnsweredBoxes so the
    // question is answered and its text returned; one entry means the user is asked once for the
    // order, not again for each test.
    const QStringList Asked =
        AnsweredBoxes([&] { ClickToolbarItem(Plan->barMain, Plan->actDelete); });
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHORDRADIOLOGYTESTS WHERE "
                                  "RADIOLOGYORDERID = '%1'")
                       .arg(OrderID)),
              QStringList({"0"}));
    // This was the encounter's only order, and the row inserted above for the tab carries no
    // encounter, so the whole group leaves the tree. Group is not to be used past the delete.
    EXPECT_EQ(Plan->GroupNode(G::pgRadiologyOrders), nullptr);
    Plan->close();
}

// One window is initialised twice, first for a patient with lab orders and then for one without,
// so the second half also checks that nothing of the first patient stays behind.
TEST_F(RadiologyWindows, TheOrderTabsListThePatientsOrdersOrSayThereAreNone) {
    // Linda's lab orders with their printed state; a patient without orders sees the empty text.
    auto *Labs = TfrmZOLTForm::Create<TfrmExploreLabOrders>(FOwner.get());
    Labs->Init(7, QStringLiteral("Chen, Linda Mei"));
    ShowActive(*Labs);
    // Only "more than none" is asked for, as SetUp resets radiology rows and not the lab orders.
    EXPECT_GT(Labs->tblOrders->RecordCount(), 0);
    EXPECT_TRUE(Labs->actEdit->isEnabled());
    EXPECT_FALSE(Labs->lblEmpty->isVisible());
    Labs->resize(900, 400);
    SavePicture(Labs, QStringLiteral("lab-orders-tab"));
    QStringList Captions;
    // Hidden columns are skipped, so the list pins the captions and their order as the user reads
    // them, while further hidden columns may be added freely.
    for (int I = 0; I < Labs->grdOrders->ColumnCount(); ++I)
        if (Labs->grdOrders->Columns(I)->Visible())
            Captions << Labs->grdOrders->Columns(I)->Caption();
    EXPECT_EQ(Captions, QStringList({"Service Date", "Provider", "Location", "Lab", "Specimen ID",
                                     "Been Printed"}));
    EXPECT_TRUE(TChartsNotingLogging::Entries().contains(
        QStringLiteral("7 7 Accessing patient chart (Lab Orders): 7")));
    // The number decides which orders are read; patient 3 has none.
    Labs->Init(3, QStringLiteral("Nobody"));
    EXPECT_TRUE(Labs->lblEmpty->isVisible());
    EXPECT_EQ(Labs->lblEmpty->text(),
              QStringLiteral("There are no lab orders recorded for this patient."));
    EXPECT_FALSE(Labs->actEdit->isEnabled());
    // A double-click does nothing without a row.
    QTest::mouseDClick(Labs->grdOrders->viewport(), Qt::LeftButton);
    // No editor may have opened from the click on the empty grid.
    EXPECT_EQ(Last<TfrmLabOrderEditor>(), nullptr);
    Labs->close();
}

// Managers search for active records and new records start out active; the test checks both ends,
// once through the grid and once through the stored flag.
TEST_F(RadiologyWindows, TheLibrariesFindActiveRecordsAndKeepTheirOwn) {
    auto *Facilities = TfrmZOLTForm::CreateMDI<TfrmRadiologyFacilityManager>(FOwner.get());
    Facilities->Manage(nullptr);
    // A fresh manager searches the active ones.
    ClickToolbarItem(Facilities->barSearch, Facilities->itmSearch);
    EXPECT_EQ(GridColumn(Facilities->grdSearch, 0),
              QStringList({"Lakeside Radiology", "Springfield Imaging"}));
    Facilities->close();

    // A new facility is active; its name is required on the server too.
    ZOLTEditors()->EditorAdd(QStringLiteral("RADIOLOGYFACILITY"), nullptr);
    auto *Editor = Last<TfrmRadiologyFacilityEditor>();
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    // The refused save leaves the editor open on the same new record, so the name can be typed
    // into it and the save repeated.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor), QStringLiteral("Radiology Facility Name is required"));
    // The accented letter goes through the keyboard, the editor and the server. The query below
    // finds the row by that same name, so a letter damaged on the way would give no row instead of
    // "F".
    FocusAndType(Editor->edtName, QStringLiteral("Uptown Radiologie \u00e9"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    ASSERT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT RADIOLOGYFACILITYINACTIVE FROM CHRADIOLOGYFACILITIES "
                                  "WHERE RADIOLOGYFACILITYNAME = 'Uptown Radiologie \u00e9'")),
              QStringList({"F"}));
    Editor->close();
}

// Works on one demo facility whose comments start out empty. The last save empties them again, so
// the record ends as it began and the first icon check holds on the next run too.
TEST_F(RadiologyWindows, EmptiedCommentsAreClearedAndThePageSaysThereAreNone) {
    ZOLTEditors()->EditorEdit(QStringLiteral("RADIOLOGYFACILITY"),
                              QStringLiteral("2A000000000000000000000000000001"), nullptr);
    auto *Editor = Last<TfrmRadiologyFacilityEditor>();
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    // QIcon has no comparison of its own, so both sides are drawn at 16 by 16 and compared as
    // images. The tab is looked up by its page and not by a fixed position.
    const auto Image = [Editor] {
        return Editor->pgcMain->tabIcon(Editor->pgcMain->indexOf(Editor->tabComments))
            .pixmap(16, 16)
            .toImage();
    };
    // Takes the resource through the same QIcon and size as the tab's icon; any scaling then
    // affects both sides alike.
    const auto Resource = [](const char *Name) {
        return QIcon(QPixmap::fromImage(ZOLTResImage(QLatin1String(Name))))
            .pixmap(16, 16)
            .toImage();
    };
    EXPECT_EQ(Image(), Resource("ZOLTCommentsNo"));
    // Tabs count from 0, so this is the second one. The comments' subform is asked for only once
    // its page has been opened.
    QTest::mouseClick(Editor->pgcMain->tabBar(), Qt::LeftButton, {},
                      Editor->pgcMain->tabBar()->tabRect(1).center());
    ASSERT_TRUE(Editor->Comments->Subform());
    TRichViewEdit *Text = Editor->Comments->Subform()->rveMain;
    Text->setFocus();
    // Each character is sent as a key press carrying its text, since a letter like ö has no key
    // code that QTest could simply click. sendEvent delivers at once, so the event may live on the
    // stack.
    for (const QChar C : QStringLiteral("Anmeldung n\u00f6tig")) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QApplication::sendEvent(Text, &Press);
    }
    // The icon follows the typing, before anything is saved.
    EXPECT_EQ(Image(), Resource("ZOLTCommentsYes"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // Answers 0 while something is stored and 1 for NULL. That tells cleared comments from an
    // empty document, which would look just as blank in the editor but still count as stored.
    const QString Stored = QStringLiteral("SELECT RADIOLOGYFACILITYCOMMENTS IS NULL FROM "
                                          "CHRADIOLOGYFACILITIES WHERE RADIOLOGYFACILITYID = "
                                          "'2A000000000000000000000000000001'");
    EXPECT_EQ(Rows(Stored), QStringList({"0"}));
    // The editor stayed open after the first save, so Text still points to the same control;
    // everything in it is selected and deleted as a user would.
    QTest::keyClick(Text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Text, Qt::Key_Delete);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(Stored), QStringList({"1"}));
    EXPECT_EQ(Image(), Resource("ZOLTCommentsNo"));
    Editor->close();
}
