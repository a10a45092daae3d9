// The vaccine libraries against the local server: what the server refuses shows at its control,
// the managers find by their criteria, a vaccine in use stays; and the vaccine code tables.
#include "VaccineSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "Vaccination.Include.Shared.h"
#include "Vaccine.Include.Shared.h"
#include "uVaccineEditor.h"
#include "uVaccineLotEditor.h"
#include "uVaccineLotManager.h"
#include "uVaccineManager.h"
#include "uVaccineManufacturerManager.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTEditorBase.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCheckBox>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The steps that the library tests repeat, driven through the windows' own controls. Each helper
// returns something a test can assert on: a window pointer, whether a save went through, the rows
// found, or whether a row could be picked. The database clean-up and the demo IDs come from the
// base suite, so a test may add rows without removing them itself.
class VaccineLibrary : public TVaccineSuite {
protected:
    template <class T> T *Add(const char *DataID) {
        ZOLTEditors()->EditorAdd(QLatin1String(DataID), nullptr);
        return Last<T>();
    }
    // Success is read from the editor's state: a refused save leaves it modified, an accepted one
    // does not. The result therefore means something only after a field has been changed. On false
    // the tests read the reason with Balloon, and the same editor stays open for another try.
    static bool Save(TfrmZOLTEditorBase *Editor) {
        QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
        return !Editor->Modified();
    }
    // The manager's search, clicked; the values of the field in the rows found.
    static QStringList Search(TfrmZOLTSearchExBaseDA *Manager, const char *Field) {
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        QStringList Values;
        // Rewinds first, since the cursor need not stand on the first row after a search. The
        // values keep the order of the rows, so a comparison with a list checks the sorting as
        // well. The dataset is left at its end.
        for (Manager->dtSearch->First(); !Manager->dtSearch->Eof(); Manager->dtSearch->Next())
            Values << Manager->dtSearch->FieldByName(QLatin1String(Field))->AsString();
        return Values;
    }
    // The row of the manager opened to select for the editor, clicked and selected.
    template <class TManager> static bool SelectIn(const QString &Text) {
        // Must follow the click that opens the manager. False means that no such window was found
        // or that no row shows exactly Text in its first column; a partial match does not count.
        auto *Manager = Last<TManager>();
        if (!Manager || !ClickRowWith(Manager->grdSearch, 0, Text))
            return false;
        ClickToolbarItem(Manager->barManage, Manager->itmSelect);
        return true;
    }
};

} // namespace

TEST_F(VaccineLibrary, AVaccinesCVXCodeIsItsOwnAndItsLinksAndVFCEligibilityAreKept) {
    auto *Editor = Add<TfrmVaccineEditor>("Vaccines");
    ASSERT_NE(Editor, nullptr);
    FocusAndType(Editor->edtName, QStringLiteral("Influenza, high dose"));
    FocusAndType(Editor->edtCVXCode, QStringLiteral("141"));
    EXPECT_FALSE(Save(Editor));
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("The CVX code 141 is already the code of Influenza."));
    // The refused 141 is still in the field; selecting it lets the typed 135 replace it instead of
    // joining it.
    Editor->edtCVXCode->selectAll();
    FocusAndType(Editor->edtCVXCode, QStringLiteral("135"));
    // A new vaccine is active and VFC eligible; the box takes that back.
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    ASSERT_TRUE(Editor->chkVFCEligible->isChecked());
    // Clicked 8 pixels from the left edge, on the box itself. Without a point the click would go
    // to the middle of the widget, which in a wide check box can lie past the caption, where Qt
    // ignores it.
    QTest::mouseClick(Editor->chkVFCEligible, Qt::LeftButton, {},
                      QPoint(8, Editor->chkVFCEligible->height() / 2));
    ASSERT_TRUE(Save(Editor)) << Balloon(Editor).toStdString();
    // The two flags are joined into one string: the first F says not inactive, the second F that
    // the unchecked eligibility was stored.
    EXPECT_EQ(Rows(QStringLiteral("SELECT VACCINEINACTIVE || VFCELIGIBLE FROM CHVACCINES WHERE "
                                  "CVXCODE = 135")),
              QStringList({"FF"}));
    Editor->close();

    // The flu vaccine's procedure cleared: all three fields, and "< None >".
    ZOLTEditors()->EditorEdit(QStringLiteral("Vaccines"), Influenza, nullptr);
    Editor = Last<TfrmVaccineEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->bedProcedure->Text(),
              QStringLiteral("90658 - Influenza vaccine, split virus, intramuscular"));
    // The clear button is an action found by its object name, so renaming it in the button edit
    // makes the next assertion fail.
    QAction *Clear = Editor->bedProcedure->findChild<QAction *>(QStringLiteral("ClearButton"));
    ASSERT_NE(Clear, nullptr);
    Clear->trigger();
    EXPECT_EQ(Editor->bedProcedure->Text(), QStringLiteral("< None >"));
    for (const char *Field : {"PROCEDURECODEID", "PROCEDURECODE", "PROCEDURECODENAME"})
        EXPECT_EQ(Editor->tblMain->FieldByName(QLatin1String(Field))->AsString(), QString())
            << Field;
    ASSERT_TRUE(Save(Editor)) << Balloon(Editor).toStdString();
    // Joining with NULL gives NULL in SQL, so ifnull puts a dash in its place. "- 45" thus shows
    // two things: the procedure is stored as NULL, not as an empty string, and the diagnosis link
    // 45 survived the clearing.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ifnull(PROCEDURECODEID, '-') || ' ' || DIAGNOSISCODEID "
                                  "FROM CHVACCINES WHERE VACCINEID = '%1'")
                       .arg(Influenza)),
              QStringList({"- 45"}));
    Editor->close();
}

TEST_F(VaccineLibrary, ALotNumberIsUsedOncePerVaccineAndManufacturer) {
    auto *Editor = Add<TfrmVaccineLotEditor>("VACCINELOT");
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->bedVaccine->Text(), QStringLiteral("< None Selected >"));
    QTest::mouseClick(Editor->bedVaccine, Qt::LeftButton);
    ASSERT_TRUE(SelectIn<TfrmVaccineManager>(QStringLiteral("Influenza")));
    EXPECT_EQ(Editor->bedVaccine->Text(), QStringLiteral("Influenza"));
    QTest::mouseClick(Editor->bedManufacturer, Qt::LeftButton);
    ASSERT_TRUE(SelectIn<TfrmVaccineManufacturerManager>(QStringLiteral("Calder Vaccines Inc.")));
    // The flu lot of this maker, in other letters and with blanks around.
    FocusAndType(Editor->edtLotNumber, QStringLiteral(" flu26-207 "));
    Editor->dtpReceived->SetSelectedDate(Date());
    EXPECT_FALSE(Save(Editor));
    EXPECT_EQ(Balloon(Editor), QStringLiteral("The lot number flu26-207 is already a lot of this "
                                              "vaccine from this manufacturer."));
    // Of another maker it is a lot of its own, active and received by this user.
    QTest::mouseClick(Editor->bedManufacturer, Qt::LeftButton);
    // Only the manufacturer changes between the refused save and this one; vaccine, lot number and
    // date stay as entered. That pins the refusal on the combination of the three and not on the
    // number alone.
    ASSERT_TRUE(SelectIn<TfrmVaccineManufacturerManager>(QStringLiteral("Harbor Biologics")));
    ASSERT_TRUE(Save(Editor)) << Balloon(Editor).toStdString();
    // TRIM finds the lot whether or not its blanks were stored. The demo's FLU26-207 differs in
    // case and must not appear, so one row is expected, with the second maker's ID, F for not
    // inactive and user 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT VACCINEMANUID || ' ' || VACCINELOTINACTIVE || ' ' || "
                                  "RECEIVEDBYUSERID FROM CHVACCINELOTS WHERE TRIM(LOTNUMBER) = "
                                  "'flu26-207'")),
              QStringList({"1B100000000000000000000000000002 F 1"}));
    Editor->close();
}

TEST_F(VaccineLibrary, TheManagersFindByTheirCriteria) {
    auto *Vaccines = TfrmZOLTForm::CreateMDI<TfrmVaccineManager>(FOwner.get());
    Vaccines->Manage(nullptr);
    // A fragment in lower case anywhere in the name; "Any" lists the inactive one too.
    Vaccines->rowName->SetText(QStringLiteral("hep"));
    EXPECT_EQ(Search(Vaccines, "VACCINENAME"),
              QStringList({"Hepatitis B, adult", "Hepatitis B, pediatric"}));
    // The criteria persist between searches. With "hep" left in place the inactive search would
    // find nothing, as the pneumococcal vaccine's name does not contain it.
    Vaccines->rowName->SetText(QString());
    Vaccines->rowActiveStatus->SetText(QStringLiteral("Inactive Only"));
    EXPECT_EQ(Search(Vaccines, "VACCINENAME"), QStringList({"Pneumococcal polysaccharide PPSV23"}));
    Vaccines->rowActiveStatus->SetText(QStringLiteral("Any"));
    // The count holds only for the demo's own vaccines, which is why SetUp deletes those added by
    // other tests.
    EXPECT_EQ(Search(Vaccines, "VACCINENAME").size(), 8);
    Vaccines->close();

    // The lots of every vaccine at first, newest received first; then of the flu vaccine only.
    auto *Lots = TfrmZOLTForm::CreateMDI<TfrmVaccineLotManager>(FOwner.get());
    Lots->Manage(nullptr);
    EXPECT_EQ(Lots->rowVaccine->Text(), QStringLiteral("< Any >"));
    EXPECT_EQ(ShownColumnCaptions(Lots->grdSearch),
              QStringList({"Received", "Lot Number", "Vaccine", "Manufacturer", "Inactive"}));
    EXPECT_EQ(Search(Lots, "LOTNUMBER"),
              QStringList({"FLU26-207", "MM0937", "HBA0412", "TD5531", "FLU23-118", "HBP0377"}));
    Lots->SetVaccine(Influenza, QStringLiteral("Influenza"));
    EXPECT_EQ(Lots->rowVaccine->Text(), QStringLiteral("Influenza"));
    // Two of the six lots above belong to this vaccine, and they keep the newest-first order.
    EXPECT_EQ(Search(Lots, "LOTNUMBER"), QStringList({"FLU26-207", "FLU23-118"}));
    ClickToolbarItem(Lots->barSearch, Lots->itmClear);
    EXPECT_EQ(Lots->rowVaccine->Text(), QStringLiteral("< Any >"));
    // The ID is checked besides the caption, because a leftover ID would go on narrowing the
    // search while the row reads "< Any >".
    EXPECT_EQ(Lots->VaccineID(), QString());
    Lots->close();
}

TEST_F(VaccineLibrary, AVaccineInUseIsNotDeleted) {
    auto *Vaccines = TfrmZOLTForm::CreateMDI<TfrmVaccineManager>(FOwner.get());
    Vaccines->Manage(nullptr);
    ShowActive(*Vaccines);
    // Run only to fill the grid, so that there is a row to click; the values returned are not
    // needed.
    Search(Vaccines, "VACCINENAME");
    ASSERT_TRUE(ClickRowWith(Vaccines->grdSearch, 0, QStringLiteral("Influenza")));
    // Has to exist before the delete is clicked, since the refusal arrives as an exception during
    // that click.
    TCaughtExceptions Caught;
    const QStringList Boxes =
        AnsweredBoxes([&] { ClickToolbarItem(Vaccines->barManage, Vaccines->itmDelete); });
    // The question is the only box. The refusal comes after it has been answered and is collected
    // in Caught instead.
    EXPECT_EQ(Boxes, QStringList({"Are you sure you want to delete this vaccine?"}));
    EXPECT_EQ(Caught.Messages, QStringList({"The vaccine cannot be deleted: vaccinations or lots "
                                            "refer to it."}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT VACCINENAME FROM CHVACCINES WHERE VACCINEID = '%1'")
                       .arg(Influenza)),
              QStringList({"Influenza"}));
    Vaccines->close();
}

// -- the code tables, without the server

TEST(VaccineConstants, EachListMapsItsOwnCodesToTheirCaptions) {
    const TVaccineConsts &Consts = *VaccineConsts::Instance();
    // Each case carries its own list because a code means nothing without it: "N" is a route, a
    // site, a source or a protection depending on the table asked.
    const struct {
        const TZOLTConstItemList *List;
        const char *Code;
        const char *Caption;
    } Cases[] = {
        // One code, four meanings.
        {Consts.VaccinationRoute, "N", "Inhalation"},
        {Consts.InjectionSite, "N", "Not Applicable"},
        {Consts.InformationSources, "N", "New Immunization Record"},
        {Consts.Protection, "N", "No protections"},
        // The digit codes of V00 to V06.
        {Consts.VFCEligibility, "0", "V00 - Unknown"},
        {Consts.VFCEligibility, "6", "V06 - VFC Eligible - State-specific Eligibility"},
        // Groups coded other than they read.
        {Consts.Hardcoded, "DTP", "DTaP"},
        {Consts.Hardcoded, "RTV", "RV"},
        {Consts.Hardcoded, "PNU", "Pnuemonia"},
        {Consts.RefusalReasons, "R", "Religious Exemption"},
        {Consts.InformationSources, "M", "Historical - Patent's Recall"},
        {Consts.Publicity, "L", "Only recall to provider, no reminder"},
        {VaccinationConsts::Instance()->VaccinationStatus, "O", "Ordered"},
        {VaccinationConsts::Instance()->VaccinationStatus, "A", "Administered"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(Case.List->GetItemName(QLatin1String(Case.Code)), QLatin1String(Case.Caption))
            << Case.Code;
    // FillList fills both lists in one call; the count and the first caption pin the table's size
    // and where it starts.
    TStringList Codes, Captions;
    Consts.Publicity->FillList(Codes, Captions);
    EXPECT_EQ(Captions.Count(), 13);
    EXPECT_EQ(Captions.Strings(0), QStringLiteral("Unknown"));
    // The typed lookups run in both directions, here from the code R to its enum value and below
    // from an enum value back to its code A.
    EXPECT_EQ(Consts.RefusalReasons->GetItemTyped(QStringLiteral("R")),
              TRefusalReason::rrReligiousExemption);
    EXPECT_EQ(Consts.InformationSources->GetItemID(TInformationSource::isHistoricalPublicAgency),
              QStringLiteral("A"));
}
