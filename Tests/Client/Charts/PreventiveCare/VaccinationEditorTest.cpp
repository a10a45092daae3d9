// The vaccination windows against the local server, opened from an encounter plan and driven
// with clicks and keys: orders stay ordered until their administration is recorded, a dose's
// statements are its vaccine's defaults when new and its own once stored, and the editor's rules
// show at their controls.
#include "VaccineSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"

#include "Vaccine.Include.Shared.h"
#include "uEncounterPlan.h"
#include "uPlugInIntfCharts.h"
#include "uPatientManager.h"
#include "uVaccinationEditor.h"
#include "uVaccinationOrderEditor.h"
#include "uVaccinationOrderManager.h"
#include "uVaccineData.h"
#include "uVaccineSelectDataFrame.h"
#include "uVaccineVISGrid.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/TreeList.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

using G = TEncounterPlanGroup;

// The "Vaccinations" changes the open windows hear: type, change, ID and related pairs.
class TVnRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The base form handles the message first, so the recorder stays an ordinary window to the
    // rest of the program. A message that is no string-ID message, or that is of another type, is
    // then passed over without an entry.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override {
        TfrmZOLTForm::HandMessageEx(Sender, Msg);
        auto *Change = dynamic_cast<TZOLTMessageStringID *>(Msg);
        if (!Change || !Change->IsType(QStringLiteral("Vaccinations")))
            return;
        // One message becomes one line of text: the change type as a number, the ID in quotes,
        // then the related pairs. A message of type 0 without an ID that names encounter X reads
        // "0 '' Encounter=X".
        QString Text = QStringLiteral("%1 '%2'").arg(int(Change->ChangeType)).arg(Change->ID);
        for (int I = 0; I < Change->RelatedDataIDList().Count(); ++I)
            Text += QStringLiteral(" %1=%2").arg(Change->RelatedDataIDList().Items(I)->DataID,
                                                 Change->RelatedDataIDList().Items(I)->ID);
        Heard << Text;
    }
    // Entries are added in the order heard and are not cleared between steps, so comparing the
    // whole list also proves that nothing was announced twice.
    QStringList Heard;
};

// Fixture with an encounter plan open for patient 7 and a recorder window beside it. Its helpers
// reach the editors the way a user does, through the plan's buttons, tree and toolbar, and read
// the results back from the tables with SQL.
class VaccinationEndToEnd : public TVaccineSuite {
protected:
    // The base set-up has to run first, since both windows are created with FOwner as their owner.
    // The recorder is made before the plan and is open before a test clicks anything, so it hears
    // the changes a test causes.
    void SetUp() override {
        TVaccineSuite::SetUp();
        Recorder = TfrmZOLTForm::CreateMDI<TVnRecorder>(FOwner.get());
        Plan = TfrmZOLTForm::CreateMDI<TfrmEncounterPlan>(FOwner.get());
        Plan->Init(OwnEncounter, 7, nullptr, 1, 2, QStringLiteral("Chen, Linda Mei"), TDateTime());
        ShowActive(*Plan);
        Plan->resize(1200, 700);
    }

    // Buttons are matched by their exact text. A caption that matches none clicks nothing and
    // reports nothing here; the failure shows when the caller checks the window it expected to
    // open.
    void ClickAddNew(const char *Caption) {
        for (QPushButton *Button : Plan->AddButtons)
            if (Button->text() == QLatin1String(Caption))
                QTest::mouseClick(Button, Qt::LeftButton);
    }
    // The result is whatever editor is newest after the click, so callers check it for null before
    // they use it.
    TfrmVaccinationEditor *AddFromPlan() {
        ClickAddNew("Vaccination Admin");
        return Last<TfrmVaccinationEditor>();
    }
    // The plan's vaccination row of the vaccine, edited from the toolbar.
    TfrmVaccinationEditor *EditFromPlan(const QString &VaccineName) {
        // The group may have no node, which the loops here and in PlanRows treat as a group
        // without rows.
        TTreeListNode *Group = Plan->GroupNode(G::pgVaccinations);
        for (int I = 0; Group && I < Group->Count(); ++I)
            if (Group->Items(I)->Strings(0) == VaccineName) {
                // The edit action is given no row, so the row must have the focus before the
                // toolbar is clicked.
                Plan->tlsMain->SetFocusedNode(Group->Items(I));
                ClickToolbarItem(Plan->barMain, Plan->actEdit);
                return Last<TfrmVaccinationEditor>();
            }
        return nullptr;
    }
    // The vaccine is picked with the keyboard in the box itself, so what the editor does on a
    // change of vaccine (statements, dosage, lots) happens as it does for a user. The result is
    // false when the name could not be chosen.
    static bool ChooseVaccine(TfrmVaccinationEditor *Editor, const QString &Name) {
        return ChooseByDownKeys(Editor->fraVaccine->cbxData, Name);
    }
    static void Click(TKelButton *Button) { QTest::mouseClick(Button, Qt::LeftButton); }
    // The click lands 8 pixels from the left edge, at half height, which is on the box itself. A
    // click in the middle could miss, as the control can be wider than its box and text.
    static void Click(QCheckBox *Box) {
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2));
    }
    // Reads the editor's record rather than a control, so it also shows values that have not been
    // saved yet.
    static QString Field(TfrmVaccinationEditor *Editor, const char *Name) {
        return Editor->tblMain->FieldByName(QLatin1String(Name))->AsString();
    }
    // The plan's vaccination rows by vaccine name.
    QStringList PlanRows() const {
        QStringList Names;
        TTreeListNode *Group = Plan->GroupNode(G::pgVaccinations);
        for (int I = 0; Group && I < Group->Count(); ++I)
            Names << Group->Items(I)->Strings(0);
        return Names;
    }
    // Each line is "key code name", sorted by the CVX code. For MMRV that puts the line ending in
    // "03 MMR" before the one ending in "21 Varicella", and the tests rely on that order when they
    // index the list.
    static QStringList Statements(const QString &VaccinationID) {
        return Rows(QStringLiteral("SELECT VACCINATIONVISID || ' ' || VACCINETYPECVXCODE || ' ' "
                                   "|| VACCINETYPENAME FROM CHVACCINATIONVIS WHERE "
                                   "VACCINATIONID = '%1' ORDER BY VACCINETYPECVXCODE")
                        .arg(VaccinationID));
    }

    // Both windows are created with FOwner as owner, so the fixture does not delete them.
    TVnRecorder *Recorder = nullptr;
    TfrmEncounterPlan *Plan = nullptr;
};

} // namespace

// The steps build on each other: the influenza order placed at the start is the row that is later
// listed, moved back in time, opened untouched and at last recorded as given.
TEST_F(VaccinationEndToEnd, OrdersStayOrderedUntilTheirAdministrationIsRecorded) {
    ClickAddNew("Vaccination Order");
    auto *Orders = Last<TfrmVaccinationOrderEditor>();
    ASSERT_NE(Orders, nullptr);
    // A second click takes the check back; the editor stays modified.
    ASSERT_TRUE(ClickRowWith(Orders->grdVaccines, 1, QStringLiteral("Influenza")));
    ASSERT_TRUE(ClickRowWith(Orders->grdVaccines, 1, QStringLiteral("Influenza")));
    EXPECT_EQ(Orders->CheckedVaccines(), QStringList());
    EXPECT_TRUE(Orders->Modified());
    ASSERT_TRUE(ClickRowWith(Orders->grdVaccines, 1, QStringLiteral("Influenza")));
    ASSERT_TRUE(ClickRowWith(Orders->grdVaccines, 1, QStringLiteral("Tetanus")));
    Click(Orders->bbnSaveAndClose);
    // Each row is joined into one text so that a single comparison covers all its columns. The
    // cast drops a time of day from the stored date, which leaves the whole day number that
    // Today() gives.
    const QString Stored = QStringLiteral(
        "SELECT VACCINEID || ' ' || PATIENTID || ' ' || DOCTORID || ' ' || LOCATIONID || ' ' || "
        "VACCINATIONSTATUS || ' ' || CAST(ADMINISTRATIONDATE AS INTEGER) FROM CHVACCINATIONS "
        "WHERE ENCOUNTERID = '0E700000000000000000000000000001' ORDER BY VACCINEID");
    // Read after the vaccine's key: patient 7, doctor 2, location 1, status O for ordered, and
    // today as the day.
    const QString Ordered = QStringLiteral(" 7 2 1 O %1").arg(Today());
    EXPECT_EQ(Rows(Stored), QStringList({Influenza + Ordered, Tetanus + Ordered}));
    // Heard once, naming the encounter, and the plan lists both.
    EXPECT_EQ(Recorder->Heard, QStringList({"0 '' Encounter=" + OwnEncounter}));
    // The two orders were saved together and leave one log entry for patient 7, not one for each
    // vaccine.
    EXPECT_EQ(TChartsNotingLogging::Entries(), QStringList({"1 7 Vaccination Order"}));
    EXPECT_EQ(PlanRows(), QStringList({"Influenza", "Tetanus"}));

    // The order editor starts unchecked again.
    ClickAddNew("Vaccination Order");
    // The first order editor was closed by its save, so the pointer has to be taken again from the
    // newly opened window.
    Orders = Last<TfrmVaccinationOrderEditor>();
    ASSERT_NE(Orders, nullptr);
    EXPECT_EQ(Orders->CheckedVaccines(), QStringList());
    Click(Orders->bbnClose);

    // The order manager of the QuickNav item lists the open orders.
    ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::QuickNav),
                                QStringLiteral("FCD562F87922424CB60946E74144A5FA"), QString());
    auto *Manager = Last<TfrmVaccinationOrderManager>();
    ASSERT_NE(Manager, nullptr);
    ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
    EXPECT_EQ(
        ShownColumnCaptions(Manager->grdSearch),
        QStringList({"Last Name", "Patient ID", "Vaccine", "Ordered", "Location", "Provider"}));
    // The rows are read in the dataset's own order, so the comparison checks the sorting too. The
    // hepatitis B order was not placed in this test; it shows that the manager lists orders from
    // beyond this encounter.
    QStringList Listed;
    for (Manager->dtSearch->First(); !Manager->dtSearch->Eof(); Manager->dtSearch->Next())
        Listed << Manager->dtSearch->FieldByName(QStringLiteral("VACCINENAME"))->AsString();
    EXPECT_EQ(Listed, QStringList({"Hepatitis B, adult", "Influenza", "Tetanus"}));
    Manager->close();

    // Ordered three days ago; opened and closed untouched, it stays ordered.
    Exec(QStringLiteral("UPDATE CHVACCINATIONS SET ADMINISTRATIONDATE = %1 WHERE VACCINEID = "
                        "'%2' AND ENCOUNTERID = '%3'")
             .arg(Today() - 3)
             .arg(Influenza, OwnEncounter));
    // The date was moved back directly in the table so that the order's day and today differ. If
    // opening, closing or recording wrote today's date, the later check for Today() - 3 would
    // catch it.
    TfrmVaccinationEditor *Editor = EditFromPlan(QStringLiteral("Influenza"));
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->bbnRecordAdministration->isVisible());
    EXPECT_FALSE(Editor->Modified());
    // An empty list means that closing raised no message box: nothing had been modified, so there
    // was nothing to ask about.
    EXPECT_EQ(AnsweredBoxes([&] { Click(Editor->bbnClose); }), QStringList());
    // In SQL a null operand makes the whole joined text null, hence the ifnull around the user. "O
    // -" reads as still ordered, given by nobody.
    EXPECT_EQ(Rows(QStringLiteral("SELECT VACCINATIONSTATUS || ' ' || ifnull(ADMINISTEREDBYUSERID, "
                                  "'-') FROM CHVACCINATIONS WHERE VACCINEID = '%1' AND "
                                  "ENCOUNTERID = '%2'")
                       .arg(Influenza, OwnEncounter)),
              QStringList({"O -"}));

    // Recorded: given now by this user, of a lot, by a route at a site; the order's day stays.
    Editor = EditFromPlan(QStringLiteral("Influenza"));
    ASSERT_NE(Editor, nullptr);
    // The button disappears as soon as it is clicked, before anything is saved. The table changes
    // with the Save further down, after the lot, route and site are filled in.
    Click(Editor->bbnRecordAdministration);
    EXPECT_FALSE(Editor->bbnRecordAdministration->isVisible());
    ASSERT_TRUE(
        ChooseByDownKeys(Editor->cbxLot, QStringLiteral("1C100000000000000000000000000002")));
    // The route must be chosen before the site, because the site box stays disabled until there is
    // a route.
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxRoute, QStringLiteral("I")));
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxSite, QStringLiteral("M")));
    // Save leaves the window open, unlike Save and Close, so the editor can still be asked for its
    // key afterwards.
    Click(Editor->bbnSave);
    // A record that is no longer modified is the sign that the save went through. If it was
    // refused, the balloon's text is printed as the reason.
    EXPECT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT VACCINATIONSTATUS || ' ' || ADMINISTEREDBYUSERID || ' ' "
                            "|| (ADMINISTRATIONTIME IS NOT NULL) || ' ' || "
                            "CAST(ADMINISTRATIONDATE AS INTEGER) || ' ' || VACCINELOTID || "
                            "' ' || VACCINATIONROUTE || VACCINATIONSITE || ' ' || "
                            "PASTVACCINATION || REFUSED || PASTVARICELLAINFECTION FROM "
                            "CHVACCINATIONS WHERE VACCINEID = '%1' AND ENCOUNTERID = '%2'")
                 .arg(Influenza, OwnEncounter)),
        QStringList(
            {QStringLiteral("A 1 1 %1 1C100000000000000000000000000002 IM FFF").arg(Today() - 3)}));
    EXPECT_EQ(TChartsNotingLogging::Entries().last(), QStringLiteral("2 7 Vaccination"));
    // The dose given comes with the vaccine's usual amount and statement.
    EXPECT_EQ(Rows(QStringLiteral("SELECT VACCINEAMOUNT || ' ' || (SELECT group_concat("
                                  "VACCINETYPENAME) FROM CHVACCINATIONVIS s WHERE "
                                  "s.VACCINATIONID = v.VACCINATIONID) FROM CHVACCINATIONS v "
                                  "WHERE VACCINATIONID = '%1'")
                       .arg(Editor->PKValue())),
              QStringList({"0.5 Influenza"}));
    Editor->close();
}

TEST_F(VaccinationEndToEnd, ANewDoseTakesItsVaccinesStatementsAndAStoredOneKeepsItsOwn) {
    TfrmVaccinationEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    // A new dose has no status yet; it is neither O for ordered nor A for administered.
    EXPECT_EQ(Field(Editor, "VACCINATIONSTATUS"), QString());
    EXPECT_EQ(Editor->bedPatient->Text(), QStringLiteral("7 - Chen, Linda Mei"));
    // The combined vaccine: two statements, its usual dose, and no active lot (its only one is
    // no longer active), the box open all the same.
    ASSERT_TRUE(ChooseVaccine(Editor, QStringLiteral("MMRV")));
    // The statements are in the editor's table as soon as the vaccine is chosen, before any save.
    EXPECT_EQ(Editor->tblVIS->RecordCount(), 2);
    EXPECT_EQ(Editor->edtDosage->text(), QStringLiteral("0.5"));
    EXPECT_EQ(Editor->cbxLot->count(), 0);
    EXPECT_TRUE(Editor->cbxLot->isEnabled());
    Click(Editor->bbnSave);
    ASSERT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    // The key is kept because the editor is closed and reopened below, while the queries must go
    // on finding the same vaccination.
    const QString Key = Editor->PKValue();
    const QStringList Given = Statements(Key);
    // An assertion that stops the test, since the next lines index both entries.
    ASSERT_EQ(Given.size(), 2);
    EXPECT_TRUE(Given[0].endsWith(QStringLiteral(" 03 MMR")) && Given[1].endsWith(" 21 Varicella"))
        << Given.join(u'|').toStdString();
    // The plan passes its encounter and doctor 2 on to the dose, but no location, so that column
    // is null and shows as "-". The amount is the vaccine's usual 0.5.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ENCOUNTERID || ' ' || DOCTORID || ' ' || "
                                  "ifnull(LOCATIONID, '-') || ' ' || VACCINEAMOUNT FROM "
                                  "CHVACCINATIONS WHERE VACCINATIONID = '%1'")
                       .arg(Key)),
              QStringList({OwnEncounter + QStringLiteral(" 2 - 0.5")}));
    Editor->close();

    // Reopened: the two stored statements, under their keys, not the defaults again.
    Editor = EditFromPlan(QStringLiteral("MMRV"));
    ASSERT_NE(Editor, nullptr);
    // The keys are what tell stored statements from fresh defaults: defaults added again could
    // show the same names, but not the keys read after the first save. The comparison also expects
    // the rows in the CVX order that Statements uses.
    QStringList Shown;
    for (Editor->tblVIS->First(); !Editor->tblVIS->Eof(); Editor->tblVIS->Next())
        Shown << Editor->tblVIS->FieldByName(QStringLiteral("VACCINATIONVISID"))->AsString();
    EXPECT_EQ(Shown.size(), 2);
    EXPECT_EQ(Shown.join(u' '),
              QString(Given[0].section(u' ', 0, 0) + u' ' + Given[1].section(u' ', 0, 0)));
    // Loading the stored statements must not count as a change by the user.
    EXPECT_FALSE(Editor->Modified());
    // One deleted from the grid's toolbar: one is stored.
    Editor->tblVIS->First();
    // The delete works on the current record, which First() has just made the MMR statement. The
    // Varicella line, Given[1], is therefore the one expected to remain, with its key unchanged.
    ClickToolbarItem(Editor->VIS->barVIS, Editor->VIS->itmDelete);
    Click(Editor->bbnSave);
    ASSERT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    EXPECT_EQ(Statements(Key), QStringList({Given[1]}));

    // Another vaccine: its only lot is taken, and its defaults replace the stored statements.
    ASSERT_TRUE(ChooseVaccine(Editor, QStringLiteral("Tetanus")));
    EXPECT_EQ(Field(Editor, "VACCINELOTID"), QStringLiteral("1C100000000000000000000000000003"));
    EXPECT_EQ(Editor->cbxLot->ShowText(Editor->cbxLot->currentIndex()),
              QStringLiteral("TD5531 - 01/10/2024"));
    Click(Editor->bbnSave);
    ASSERT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    const QStringList Now = Statements(Key);
    ASSERT_EQ(Now.size(), 1);
    // Just the end of the line is compared, because the new statement has a key that the test
    // cannot know beforehand.
    EXPECT_TRUE(Now[0].endsWith(QStringLiteral(" 139 Td"))) << Now[0].toStdString();
    Editor->close();
}

// As the Vaccinations tab adds one: the patient chosen in the manager, no encounter, and the
// -1 of doctor and location left unstored.
TEST_F(VaccinationEndToEnd, ADoseOutsideAnEncounterIsForThePatientChosenInTheManager) {
    // The -1 in the first place stands for no patient, which the editor shows as "< None Selected
    // >" until one is picked.
    uVaccinationEditor::AddVaccination(-1, QString(), QString(), -1, -1, nullptr);
    TfrmVaccinationEditor *Editor = Last<TfrmVaccinationEditor>();
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    EXPECT_EQ(Editor->bedPatient->Text(), QStringLiteral("< None Selected >"));
    QTest::mouseClick(Editor->bedPatient, Qt::LeftButton, {}, Editor->bedPatient->rect().center());
    TfrmPatientManager *Manager = Last<TfrmPatientManager>();
    ASSERT_NE(Manager, nullptr);
    // The toolbar's button is found through its action, so the test clicks the real control
    // without needing to know where it stands.
    QTest::mouseClick(Manager->barSearch->widgetForAction(Manager->itmShowAll), Qt::LeftButton);
    // Locate makes Noah's record the current one, and the grid's current index follows it. The
    // row's rectangle is worked out from that index, so the search has to come before the clicks.
    ASSERT_TRUE(Manager->cdsSearch->Locate(QStringLiteral("PatientID"), Variant(8)));
    TdxDBGrid *Grid = Manager->grdSearch;
    const QRect Row = Grid->visualRect(Grid->currentIndex());
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Row.center());
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Row.center());
    EXPECT_EQ(Editor->bedPatient->Text(), QStringLiteral("8 - Chen, Noah"));
    ASSERT_TRUE(ChooseVaccine(Editor, QStringLiteral("Hepatitis B, pediatric")));
    Click(Editor->bbnSave);
    ASSERT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    // "8 - - - -" reads as patient 8 with encounter, doctor, location and status all null. Without
    // ifnull a single null column would turn the whole line into null.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTID || ' ' || ifnull(ENCOUNTERID, '-') || ' ' || "
                                  "ifnull(DOCTORID, '-') || ' ' || ifnull(LOCATIONID, '-') || ' ' "
                                  "|| ifnull(VACCINATIONSTATUS, '-') FROM CHVACCINATIONS WHERE "
                                  "VACCINATIONID = '%1'")
                       .arg(Editor->PKValue())),
              QStringList({"8 - - - -"}));
    Editor->close();
}

// Each case starts from a new dose of the plan and saves.
TEST_F(VaccinationEndToEnd, TheEditorsRulesShowAtTheirControls) {
    // One rule of the editor: what is done to a new dose before the save, the balloon that must
    // show afterwards, and what must then be in the table.
    struct TCase {
        const char *Name;
        // An ASSERT that fails inside the function leaves only that function. The loop still saves
        // and compares, so one broken step can be followed by further failures of the same case.
        std::function<void(VaccinationEndToEnd &, TfrmVaccinationEditor *)> Act;
        // The balloon shown after the save (or the act), empty for none.
        const char *Balloon;
        // The stored flags and codes "past refused info reason", empty when nothing is stored.
        const char *Stored;
    };
    const TCase Cases[] = {
        {"no vaccine", [](auto &, auto *) {}, "Vaccine is required", ""},
        {"a lot of another vaccine",
         [](auto &, TfrmVaccinationEditor *E) {
             // The value is written straight to the record, past the lot box. The save must
             // therefore check the lot against the vaccine by itself, and it names the lot's real
             // vaccine in the balloon.
             ASSERT_TRUE(ChooseVaccine(E, QStringLiteral("Influenza")));
             // A client that skips the lot box.
             E->tblMain->FieldByName(QStringLiteral("VACCINELOTID"))
                 ->SetAsString(QStringLiteral("1C100000000000000000000000000003"));
         },
         "The lot TD5531 is a lot of Tetanus, not of this vaccine.", ""},
        {"an expired lot",
         [](auto &, TfrmVaccinationEditor *E) {
             ASSERT_TRUE(ChooseVaccine(E, QStringLiteral("Influenza")));
             ASSERT_TRUE(
                 ChooseByDownKeys(E->cbxLot, QStringLiteral("1C100000000000000000000000000001")));
             // The date beside the lot number is not its expiration: this lot shows 09/05/2023 but
             // expired on 06/30/2024.
             EXPECT_EQ(E->cbxLot->ShowText(E->cbxLot->currentIndex()),
                       QStringLiteral("FLU23-118 - 09/05/2023"));
             // The balloon comes up when the lot is chosen and only warns. After the save no
             // balloon is expected and the dose is stored, so an expired lot does not block it.
             EXPECT_EQ(Balloon(E), QStringLiteral("The lot FLU23-118 expired on 06/30/2024, "
                                                  "before the day of this vaccination."));
         },
         "", "F F - -"},
        {"no route",
         [](auto &, TfrmVaccinationEditor *E) {
             ASSERT_TRUE(ChooseVaccine(E, QStringLiteral("Tetanus")));
             // The site box follows the route: disabled while there is none, enabled once S is
             // chosen. The dose is then saved with a route but no site, and without a balloon.
             EXPECT_FALSE(E->cbxSite->isEnabled());
             ASSERT_TRUE(ChooseByDownKeys(E->cbxRoute, QStringLiteral("S")));
             EXPECT_TRUE(E->cbxSite->isEnabled());
         },
         "", "F F - -"},
        {"a past vaccination with its source",
         [](auto &, TfrmVaccinationEditor *E) {
             ASSERT_TRUE(ChooseVaccine(E, QStringLiteral("Varicella")));
             // Expected in the table is "T F W -": the past flag is set, the refused flag is not,
             // the source is W, and there is no refusal reason.
             Click(E->chkPastVaccination);
             ASSERT_TRUE(ChooseByDownKeys(E->cbxInformationSource, QStringLiteral("W")));
         },
         "", "T F W -"},
        {"a refusal with its reason",
         [](auto &, TfrmVaccinationEditor *E) {
             ASSERT_TRUE(ChooseVaccine(E, QStringLiteral("Varicella")));
             // The mirror of the past vaccination: "F T - R" has the refused flag and the reason R
             // but no information source.
             Click(E->chkRefused);
             ASSERT_TRUE(ChooseByDownKeys(E->cbxRefusalReason, QStringLiteral("R")));
             EXPECT_EQ(E->cbxRefusalReason->ShowText(E->cbxRefusalReason->currentIndex()),
                       QStringLiteral("Religious Exemption"));
         },
         "", "F T - R"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Clears what the previous case stored, so the query by encounter finds this case's row or
        // none. The rows with the excluded key prefixes stay; the statements are removed before
        // the vaccinations they belong to.
        Exec(QStringLiteral("DELETE FROM CHVACCINATIONVIS WHERE VACCINATIONVISID NOT LIKE '1D1%'"));
        Exec(QStringLiteral("DELETE FROM CHVACCINATIONS WHERE VACCINATIONID NOT LIKE '1F%'"));
        TfrmVaccinationEditor *Editor = AddFromPlan();
        ASSERT_NE(Editor, nullptr);
        Case.Act(*this, Editor);
        Click(Editor->bbnSave);
        EXPECT_EQ(Balloon(Editor), QLatin1String(Case.Balloon));
        const QString Stored = QStringLiteral(
            "SELECT PASTVACCINATION || ' ' || REFUSED || ' ' || ifnull(INFORMATIONSOURCE, '-') "
            "|| ' ' || ifnull(REFUSALREASON, '-') FROM CHVACCINATIONS WHERE ENCOUNTERID = '%1'");
        // An empty Stored stands for no row at all, not for one row with empty text, so it is
        // turned into an empty list.
        EXPECT_EQ(Rows(Stored.arg(OwnEncounter)),
                  *Case.Stored ? QStringList({QLatin1String(Case.Stored)}) : QStringList());
        // After a refused save, as in the first two cases, the editor still holds unsaved data, so
        // it is cancelled and not just closed. Released windows are then freed before the next
        // case looks for its own editor.
        Editor->Cancel(true);
        FreeReleased();
    }
}

TEST_F(VaccinationEndToEnd, APatientsVaccinationsAreLookedUpNewestFirst) {
    // The data module is used directly here, without a window.
    TdatVaccineData Data;
    ASSERT_TRUE(Data.LookupVaccinations(7));
    QStringList Found;
    // Each dose becomes "name date map value". The date is taken as display text, so it is
    // compared in the form a user sees.
    for (Data.cdsVaccinations->First(); !Data.cdsVaccinations->Eof(); Data.cdsVaccinations->Next())
        Found << Data.cdsVaccinations->FieldByName(QStringLiteral("VACCINENAME"))->AsString() +
                     u' ' +
                     Data.cdsVaccinations->FieldByName(QStringLiteral("ADMINISTRATIONDATE"))
                         ->DisplayText() +
                     u' ' +
                     Data.cdsVaccinations->FieldByName(QStringLiteral("MAPVALUE"))->AsString();
    // The first and last of the four rows pin the order, from 2024 down to 1989. The first is the
    // hepatitis B order that has not been given yet, so the lookup returns ordered doses along
    // with the others.
    EXPECT_EQ(Found.first(), QStringLiteral("Hepatitis B, adult 03/11/2024 HPB"));
    EXPECT_EQ(Found.last(), QStringLiteral("MMR 02/14/1989 MMR"));
    EXPECT_EQ(Found.size(), 4);
    // Adam has none.
    EXPECT_FALSE(Data.LookupVaccinations(12));
}

// Each window as it opens: nothing a person could not read whole; its picture goes to
// vaccination/ beside this program.
TEST_F(VaccinationEndToEnd, TheWindowsOpenWhole) {
    // The path is relative to the working directory. It is created up front because saving a
    // picture does not create missing folders.
    QDir().mkpath(QStringLiteral("vaccination"));
    const auto Check = [](TfrmZOLTForm *Form, const char *Name) {
        ASSERT_NE(Form, nullptr) << Name;
        // Laid out for what the window shows now.
        QTest::qWait(20);
        EXPECT_EQ(WindowTextFaults(*Form), QStringList()) << Name;
        Form->grab().save(QStringLiteral("vaccination/%1.png").arg(QLatin1String(Name)));
    };
    // Linda's flu shot of the demo, and an ordered dose.
    uVaccinationEditor::EditVaccination(QStringLiteral("1F000000000000000000000000000001"),
                                        nullptr);
    Check(Last<TfrmVaccinationEditor>(), "TfrmVaccinationEditor");
    // The editor is closed and freed before the next one opens, so that Last finds the second
    // editor and not this one.
    Last<TfrmVaccinationEditor>()->close();
    FreeReleased();
    uVaccinationEditor::EditVaccination(QStringLiteral("1F000000000000000000000000000004"),
                                        nullptr);
    Check(Last<TfrmVaccinationEditor>(), "TfrmVaccinationEditor-ordered");
    Last<TfrmVaccinationEditor>()->close();
    ClickAddNew("Vaccination Order");
    Check(Last<TfrmVaccinationOrderEditor>(), "TfrmVaccinationOrderEditor");
    Last<TfrmVaccinationOrderEditor>()->close();
    ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::QuickNav),
                                QStringLiteral("FCD562F87922424CB60946E74144A5FA"), QString());
    auto *Manager = Last<TfrmVaccinationOrderManager>();
    ASSERT_NE(Manager, nullptr);
    // The search is run before the picture is taken, so the window is checked with its rows in
    // place.
    ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
    Check(Manager, "TfrmVaccinationOrderManager");
}
