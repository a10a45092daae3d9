// Patient alerts against KVLocalServer: the editor's rows per registered location and show
// type, what its saves write (and do not), stale and hostile location rows, the panel and the
// popup of one location, the Central tab and the patient delete taking alerts and login along.

#include "InsuranceTestSuite.h"
#include "KeyTyping.h"
#include "ZOLTEditorTestSupport.h"

#include "uPatientAlertEditor.h"
#include "uPatientAlertInclude.h"
#include "uPatientEditor.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"
#include "qnAlertPanel.h"

#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "DB/DBClient.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the alert editors, the location handler and the Central tab through their widgets, then
// checks the result in the database with plain SQL. The fixture registers two locations, empties
// the alert tables and installs triggers that log writes to AlertWrites, so a test can tell a save
// that wrote nothing from one that rewrote the same rows. An alert is a PATALERT row, and each
// location and show type it is enabled for is a PATALERTSHOW row. Tests either create alerts
// through the static editor or insert rows directly, where they need states the editor would not
// produce.
constexpr char Billing[] = "A0000000000000000000000000000001";
constexpr char Appointments[] = "A0000000000000000000000000000002";

// Two locations: a Central tab with both show types, an editor with popups only.
void RegisterLocationsOnce() {
    // SetUp calls this before every test, but the registered items outlast a single test. Without
    // the flag the second test would add both locations again and the grid row lists would no
    // longer match.
    static bool Done = false;
    if (Done)
        return;
    Done = true;
    auto Location = [](const char *ID, const char *Title, TPatientAlertShowTypes Types) {
        auto Item = std::make_unique<TPatientAlertPlugInItem>();
        Item->Index = QLatin1String(ID);
        Item->Title = QString::fromUtf8(Title);
        Item->ShowTypes = Types;
        // The factory hands back an empty interface: these tests use only the item's index, title
        // and show types.
        ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>();
        });
    };
    Location(Billing, "Billing Central", {TPatientAlertShowType::stNormal,
                                           TPatientAlertShowType::stPopup});
    Location(Appointments, "Appointment Editor", {TPatientAlertShowType::stPopup});
}

// Shared ground for the alert tests: a known set of locations, patients 5, 7 and 400, empty alert
// tables and a log of writes.
class PatientAlertsEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[PatientAlertsKey()] = 0xF;
        Login().Values[QStringLiteral("Patients")] = 0xF;
        RegisterLocationsOnce();
        TZOLTPlugInManager &Plugins = *ZOLTGlobals()->PlugInManager;
        // The manager may still list the library from an earlier test, so it is added only when
        // absent.
        if (Plugins.IndexOf(ZOLTPlugInLib::SharedLibFileName()) < 0)
            Plugins.AddPlugIn(ZOLTPlugInLib::SharedLibFileName(), true, true);
        // Cleared after the locations and the library are in place, so nothing cached before that
        // can hide them.
        Plugins.ClearCache();
        // Location rows go before the alerts they refer to. Triggers left by an earlier test may
        // log these deletes, which is why AlertWrites is emptied only further down.
        Exec(QStringLiteral("DELETE FROM PATALERTSHOW"));
        Exec(QStringLiteral("DELETE FROM PATALERT"));
        // Run for each test because one of them deletes patient 400; OR IGNORE keeps the row where
        // it is still there.
        Exec(QStringLiteral("INSERT OR IGNORE INTO Patients (PatientID, FirstName, LastName) "
                            "VALUES (400, 'Zoë', 'Ørsted')"));
        Exec(QStringLiteral("INSERT OR IGNORE INTO Patients (PatientID, FirstName, LastName) "
                            "VALUES (5, 'Thomas', 'Brennan'), (7, 'Ana', 'Díaz')"));
        // What the saves write, row by row.
        Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS AlertWrites (What TEXT)"));
        Exec(QStringLiteral("DELETE FROM AlertWrites"));
        // Three events are logged: a location row inserted (with its show type), a location row
        // deleted (with its ID) and an alert updated. Inserting an alert is not logged, so the
        // first save of a new alert shows up only through its location rows.
        for (const char *Trigger :
             {"CREATE TRIGGER IF NOT EXISTS AlertShowIns AFTER INSERT ON PATALERTSHOW BEGIN "
              "INSERT INTO AlertWrites VALUES ('insert ' || NEW.PATIENTALERTSHOWTYPE); END",
              "CREATE TRIGGER IF NOT EXISTS AlertShowDel AFTER DELETE ON PATALERTSHOW BEGIN "
              "INSERT INTO AlertWrites VALUES ('delete ' || OLD.PATIENTALERTSHOWID); END",
              "CREATE TRIGGER IF NOT EXISTS AlertUpd AFTER UPDATE ON PATALERT BEGIN "
              "INSERT INTO AlertWrites VALUES ('update'); END"})
            Exec(QLatin1String(Trigger));
    }
    // Tests leave the static editor open, and a failed ASSERT may leave it half edited. The
    // modified flag is cleared before Close so that such edits do not count as unsaved.
    void TearDown() override {
        if (auto *Editor = Last<TfrmPatientAlertStaticEditor>()) {
            Editor->SetModified(false);
            Editor->Close();
        }
        TInsuranceTestSuite::TearDown();
    }

    // Reading also empties the log, so each call returns only what was written since the previous
    // one. Call it once per step and keep the result if it is needed twice.
    static QStringList Writes() {
        QStringList W = Rows(QStringLiteral("SELECT What FROM AlertWrites"));
        Exec(QStringLiteral("DELETE FROM AlertWrites"));
        return W;
    }
    // Lists the grid in dataset order as title/show type/state, for example "Billing
    // Central/Popup/on". The cursor ends up past the last row, so position it again before
    // editing.
    static QStringList GridRows(TfrmPatientAlertStaticEditor &Editor) {
        QStringList Result;
        TClientDataSet &Grid = *Editor.memLocations;
        for (Grid.First(); !Grid.Eof(); Grid.Next())
            Result << Grid.FieldByName(QStringLiteral("PATIENTALERTSHOWNAME"))->AsString() + '/' +
                          Grid.FieldByName(QStringLiteral("PATIENTALERTSHOWTYPENAME"))->AsString() +
                          '/' + (Grid.FieldByName(QStringLiteral("ENABLED"))->AsBoolean() ? "on" : "off");
        return Result;
    }
    // Fires the action by object name without opening its menu. ASSERT_TRUE leaves only this
    // helper, not the calling test, but it does keep a missing action from being dereferenced.
    static void Trigger(TfrmPatientAlertStaticEditor &Editor, const char *Name) {
        auto *Action = Editor.findChild<QAction *>(QLatin1String(Name));
        ASSERT_TRUE(Action) << Name;
        Action->trigger();
    }
    // A new alert for patient 5, enabled at both show types of the Central tab.
    QString AddBillingAlert(const QString &Message) {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(AddPatientAlertStaticMDI(5, Main));
        auto *Editor = Last<TfrmPatientAlertStaticEditor>();
        FocusAndType(Editor->edtMessage, Message);
        // Type 0 is Normal and type 1 is Popup. Together they switch on all three grid rows,
        // including the popup row of the Appointment Editor.
        Trigger(*Editor, "itmShowType0");
        Trigger(*Editor, "itmShowType1");
        // Rows are sorted by title, so the first one is the Appointment Editor. Switching it off
        // leaves exactly the two Billing rows to be saved.
        Editor->memLocations->First();
        Editor->memLocations->Edit();
        Editor->memLocations->FieldByName(QStringLiteral("ENABLED"))->SetAsBoolean(false);
        Editor->memLocations->Post();
        // The key exists before the first save, so it can be read here and used in queries
        // afterwards.
        const QString ID = Editor->PKValue();
        QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
        return ID;
    }
};

TEST_F(PatientAlertsEndToEnd, TheEditorOffersEachLocationsShowTypesAndSavesOnlyWhatChanged) {
    ASSERT_TRUE(AddPatientAlertStaticMDI(5, Main));
    auto *Editor = Last<TfrmPatientAlertStaticEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(GridRows(*Editor),
              (QStringList{"Appointment Editor/Popup/off", "Billing Central/Normal/off",
                           "Billing Central/Popup/off"}))
        << "sorted by title; a popup-only location has one row";
    EXPECT_EQ(Editor->mnuSelectAll->actions().value(0)->text(),
              QStringLiteral("Select All 'Normal' Items"));

    // No message: nothing is stored and the balloon says why.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("The alert message is required.  Please enter a value for it."));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM PATALERT")).isEmpty());

    FocusAndType(Editor->edtMessage, QStringLiteral("Latex allergy – ¡cuidado!"));
    // Select all turns the three rows on, invert turns them off again, and show type 1 then turns
    // on the two popup rows. The Normal row ends up off.
    Trigger(*Editor, "itmSelectAllItems");
    Trigger(*Editor, "itmInvertSelection");
    Trigger(*Editor, "itmShowType1");
    EXPECT_EQ(GridRows(*Editor),
              (QStringList{"Appointment Editor/Popup/on", "Billing Central/Normal/off",
                           "Billing Central/Popup/on"}));
    const QString ID = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientAlertMessage || '|' || PATIENTALERTTYPE || '|' || "
                                  "FONTBOLD FROM PATALERT WHERE PatientAlertID = '%1'")
                       .arg(ID)),
              QStringList{"Latex allergy – ¡cuidado!|I|F"});
    // One insert per enabled popup row. The disabled Normal row is not stored, and no "update"
    // means the alert itself went in with a single insert.
    EXPECT_EQ(Writes(), (QStringList{"insert P", "insert P"}));

    // Saved again unchanged: no statement.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_TRUE(Writes().isEmpty());

    // Every location off: the rows go, the alert stays.
    Trigger(*Editor, "itmSelectNone");
    EXPECT_EQ(GridRows(*Editor),
              (QStringList{"Appointment Editor/Popup/off", "Billing Central/Normal/off",
                           "Billing Central/Popup/off"}));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // Exactly two entries are the two deletes; an unneeded update of the alert would make it
    // three. The count is compared because the logged IDs are generated.
    EXPECT_EQ(Writes().size(), 2);
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM PATALERTSHOW")).isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM PATALERT")), QStringList{"1"});
}

TEST_F(PatientAlertsEndToEnd, TheDynamicEditorSavesTheAlertWithoutLocations) {
    // The dynamic editor has its own rights key, which SetUp does not grant, so it is set before
    // the editor opens.
    Login().Values[PatientDynamicAlertsKey()] = 0xF;
    ASSERT_TRUE(AddPatientAlertDynamicMDI(5, Main));
    auto *Editor = Last<TfrmPatientAlertDynamicEditor>();
    ASSERT_TRUE(Editor);
    // This editor has no locations grid at all, so its save must cope without one.
    EXPECT_FALSE(Editor->grdLocations);
    FocusAndType(Editor->edtMessage, QStringLiteral("Ωmega-3 only"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientAlertMessage FROM PATALERT")),
              QStringList{"Ωmega-3 only"});
    EXPECT_TRUE(Writes().isEmpty());
}

TEST_F(PatientAlertsEndToEnd, StaleLocationRowsGoAtTheNextSaveAndTheirIDsAreBoundNotPasted) {
    Exec(QStringLiteral("INSERT INTO PATALERT (PatientAlertID, PatientID, PatientAlertMessage) "
                        "VALUES ('AL1', 5, 'Old'), ('AL2', 5, 'Other')"));
    // A module no longer installed, and an ID that would widen a pasted IN list to every row.
    Exec(QStringLiteral("INSERT INTO PATALERTSHOW VALUES ('GONE1', 'AL1', 'F000', 'N'), "
                        "('x'') OR (''1''=''1', 'AL1', 'F001', 'P'), ('KEEP', 'AL2', '%1', 'N')")
             .arg(Billing));
    EditPatientAlertStaticMDI(5, QStringLiteral("AL1"), Main);
    auto *Editor = Last<TfrmPatientAlertStaticEditor>();
    ASSERT_TRUE(Editor);
    // F000 and F001 are not registered, so both rows of AL1 are stale. KEEP is not among them.
    EXPECT_EQ(Editor->StaleShowIDs().size(), 2);
    // The typed text lands behind the loaded "Old", which gives the "Older" checked below.
    FocusAndType(Editor->edtMessage, QStringLiteral("er"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTALERTSHOWID FROM PATALERTSHOW")),
              QStringList{"KEEP"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientAlertMessage FROM PATALERT WHERE PatientAlertID "
                                  "= 'AL1'")),
              QStringList{"Older"});
}

TEST_F(PatientAlertsEndToEnd, ALocationShowsItsNormalAlertsInThePanelAndItsPopupsOnce) {
    const QString ID = AddBillingAlert(QStringLiteral("Needs an interpreter"));
    // Changed in the table after the editor's save and before the handler loads, so the panel has
    // to show the stored type and font: E as image 2, and bold.
    Exec(QStringLiteral("UPDATE PATALERT SET PATIENTALERTTYPE = 'E', FONTBOLD = 'T' WHERE "
                        "PatientAlertID = '%1'")
             .arg(ID));
    TPatientAlertSvcClient Client;
    TPatientAlertHandler Handler(Client.PatientAlertSvc(), QLatin1String(Billing));
    // Load first: the panel and the popup below both draw on the alerts fetched here.
    Handler.GetPatientAlerts(5);
    TqnAlertPanel Panel;
    Handler.RenderToAlertPanel(&Panel);
    // The alert has a Normal and a Popup row at this location, yet the panel shows it once, as
    // does the popup further down.
    ASSERT_EQ(Panel.AlertCount(), 1);
    EXPECT_EQ(Panel.Alerts(0)->Caption(), QStringLiteral("Needs an interpreter"));
    EXPECT_EQ(Panel.Alerts(0)->ImageIndex(), 2);
    EXPECT_TRUE(Panel.Alerts(0)->Font().bold());

    Handler.ShowPopup(nullptr, false);
    ASSERT_TRUE(Handler.LastPopup());
    EXPECT_TRUE(Handler.LastPopup()->isVisible());
    EXPECT_EQ(Handler.LastPopup()->pnlAlerts->AlertCount(), 1);
    // The first popup is closed and released forms are freed, so the checks after the next call
    // concern the delayed popup.
    Handler.LastPopup()->Close();
    FreeReleased();

    // The delayed popup opens 300 ms later; a location without popups opens none.
    Handler.ShowPopup(nullptr, true);
    ASSERT_TRUE(Handler.LastPopup());
    // The form exists at once but stays hidden until the delay has passed.
    EXPECT_FALSE(Handler.LastPopup()->isVisible());
    // qWait keeps the event loop running, which the timer needs in order to fire; 450 ms leaves
    // 150 ms to spare.
    QTest::qWait(450);
    // Fetched again because events ran during the wait.
    ASSERT_TRUE(Handler.LastPopup());
    EXPECT_TRUE(Handler.LastPopup()->isVisible());
    Handler.LastPopup()->Close();
    FreeReleased();
    // The same patient still has an alert, but none for this location, so no popup is created, not
    // even a hidden one.
    TPatientAlertHandler Elsewhere(Client.PatientAlertSvc(), QStringLiteral("NOWHERE"));
    Elsewhere.GetPatientAlerts(5);
    Elsewhere.ShowPopup(nullptr, false);
    EXPECT_FALSE(Elsewhere.LastPopup());
}

TEST_F(PatientAlertsEndToEnd, TheCentralTabListsAlertsWithLocationsAndFollowsSavesAndDeletes) {
    std::unique_ptr<TfrmCentralTabAlerts> Tab(TfrmZOLTForm::Create<TfrmCentralTabAlerts>(nullptr));
    Tab->show();
    PatientPassRec Patient;
    // Patient 400 has no alerts here, which gives the empty state: no items, the label shown, edit
    // and delete disabled.
    Patient.PatientID = 400;
    Tab->SetPatient(Patient);
    EXPECT_EQ(Tab->tvAlerts->topLevelItemCount(), 0);
    EXPECT_FALSE(Tab->lblNoAlerts->isHidden());
    EXPECT_FALSE(Tab->itmEdit->isEnabled());
    EXPECT_FALSE(Tab->itmDelete->isEnabled());

    Patient.PatientID = 5;
    Tab->SetPatient(Patient);
    const QString ID = AddBillingAlert(QStringLiteral("Café au lait spots"));
    // Written past the editor, so the tab learns of this row only through the explicit Reload.
    Exec(QStringLiteral("INSERT INTO PATALERTSHOW VALUES ('S9', '%1', 'F000', 'N')").arg(ID));
    Tab->Reload();
    ASSERT_EQ(Tab->tvAlerts->topLevelItemCount(), 1) << "message 214 reloads the tab";
    QTreeWidgetItem *Top = Tab->tvAlerts->topLevelItem(0);
    EXPECT_EQ(Top->text(1), QStringLiteral("Café au lait spots"));
    QStringList Children;
    for (int i = 0; i < Top->childCount(); ++i)
        Children << Top->child(i)->text(1);
    // A child reads title, space, show type in brackets. For F000 the title is empty, which leaves
    // the leading space.
    EXPECT_EQ(Children, (QStringList{"Billing Central (Normal)", "Billing Central (Popup)",
                                     " (Normal)"}))
        << "a location no module registers has no title";
    EXPECT_TRUE(Tab->itmDelete->isEnabled());

    {
        // Answers the delete confirmation with Yes; the block limits the prepared answer to this
        // one click.
        TMessageBoxAnswerer Yes({mrYes});
        // A location is selected, not the alert, yet the delete takes the whole alert with all
        // three location rows, including the one at F000.
        Tab->tvAlerts->setCurrentItem(Top->child(0));
        Tab->DeleteClick();
    }
    EXPECT_EQ(Tab->tvAlerts->topLevelItemCount(), 0) << "message 215 reloads the tab";
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM PATALERTSHOW")).isEmpty());
}

TEST_F(PatientAlertsEndToEnd, DeletingThePatientTakesHisAlertsAndPortalLoginAlong) {
    Exec(QStringLiteral("INSERT INTO PATALERT (PatientAlertID, PatientID, PatientAlertMessage) "
                        "VALUES ('Z1', 400, 'Gone with him'), ('Z2', 5, 'Stays')"));
    // arg replaces every %1, so both rows get the Billing ID. Patients 400 and 5 thus have
    // matching data, and only the patient decides which rows go.
    Exec(QStringLiteral("INSERT INTO PATALERTSHOW VALUES ('ZS1', 'Z1', '%1', 'N'), "
                        "('ZS2', 'Z2', '%1', 'N')")
             .arg(Billing));
    Exec(QStringLiteral("INSERT INTO WEBPATIENT (WEBPATIENTID, PATIENTID, WEBPATIENTUSERNAME) "
                        "VALUES ('W400', 400, 'zoe')"));
    ASSERT_TRUE(DeletePatient(400, false, Main));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientAlertID FROM PATALERT")), QStringList{"Z2"});
    // The location row has to go with its alert, although it holds no patient ID of its own in
    // this insert, only the alert's.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTALERTSHOWID FROM PATALERTSHOW")),
              QStringList{"ZS2"});
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM WEBPATIENT")).isEmpty());
}

} // namespace
