/*
 * Connects the vaccine windows to the application when the module loads and takes them out again
 * when it unloads. Register fills the editor and manager lists by data ID, adds the navigation
 * items and sets the openers that the encounter plan and the neighbouring chart windows call.
 * Unregister undoes lists and openers in the opposite order, inside the span between
 * InitVaccinationConsts and FinalizeVaccinationConsts. Both walk the same Libraries table, so a
 * library added there is covered in both directions.
 */
#include "uVaccineRegistrations.h"

#include "uExploreVaccinations.h"
#include "uGenerateImmunizationHL7.h"
#include "uImmunizationReportOptions.h"
#include "uPatientImmunizationEditor.h"

#include "Vaccination.Include.Shared.h"
#include "uVaccinationEditor.h"
#include "uVaccinationOrderEditor.h"
#include "uVaccinationOrderManager.h"
#include "uVaccineEditor.h"
#include "uVaccineLotEditor.h"
#include "uVaccineLotManager.h"
#include "uVaccineManager.h"
#include "uVaccineManufacturerEditor.h"
#include "uVaccineManufacturerManager.h"
#include "uVaccineRecordKinds.h"

#include "uChartsGlobals.h"
#include "uChartsNeighbourWindows.h"
#include "uEncounterPlan.h"
#include "uPlugInIntfCharts.h"

#include "uZOLTEditorBase.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include <QCoreApplication>
#include <QImage>

#include <memory>

namespace {

using R = TEncounterPlanRoutine;

// The chart-explorer tab "Vaccinations" and the reports "Vaccination List" and "Alabama
// Certificate of Immunization (Blue Card)" of the module's table of items.
constexpr char VaccinationsTabItem[] = "7E53D9846D0742C39A41205E196CD772";
constexpr char VaccinationListItem[] = "A05081E8BABC4290AF6DBED213B8490A";
constexpr char BlueCardItem[] = "0EFFA8C3B903475DB4545B942A433ABD";

// Each call makes a new wrapper. As a plain function without arguments it can be handed over as an
// opener, so nothing is created until the item is opened.
template <class TWrapper> TInterfacePtr<IZOLTPlugInItemIntf> NewWrapper() {
    return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>());
}

// Holds functions that return the window classes, not the classes themselves, so these are first
// asked for when Register runs and not while the table is initialised.
struct TKindWindows {
    const char *DataID;
    const TfrmZOLTEditorBaseClass &(*Editor)();
    const TfrmZOLTSearchExBaseClass &(*Manager)();
};

// The IDs have to match the DataID of the record kinds letter for letter, including the mixed case
// of "Vaccines" beside the capitals of the other two.
const TKindWindows Libraries[] = {
    {"Vaccines", &EditorClassOf<TfrmVaccineEditor>, &SearchExClassOf<TfrmVaccineManager>},
    {"VACCINEMANUFACTURER", &EditorClassOf<TfrmVaccineManufacturerEditor>,
     &SearchExClassOf<TfrmVaccineManufacturerManager>},
    {"VACCINELOT", &EditorClassOf<TfrmVaccineLotEditor>, &SearchExClassOf<TfrmVaccineLotManager>},
};

void RegisterItems() {
    namespace T = ZOLTPlugInItemTypes;
    const char *const Clinical = ZOLTPlugInGroups::LibrariesClinical;
    AddChartsManagerItem(T::MainNavigator, "1BFA4F9C62234058896E3080EC7244CE", Clinical,
                         QCoreApplication::translate("uVaccineRegistrations", "Vaccines"),
                         "Vaccines", "VaccinesLarge", SearchExClassOf<TfrmVaccineManager>(), false);
    AddChartsManagerItem(
        T::MainNavigator, "590D2426BC794F23A679BE220E9FBB36", Clinical,
        QCoreApplication::translate("uVaccineRegistrations", "Vaccine Manufacturer") +
            QLatin1Char('s'),
        "VACCINEMANUFACTURER", "", SearchExClassOf<TfrmVaccineManufacturerManager>(), false);
    AddChartsManagerItem(T::MainNavigator, "582F162F223546F89A3F35AD274539E1", Clinical,
                         QCoreApplication::translate("uVaccineRegistrations", "Vaccine Lot") +
                             QLatin1Char('s'),
                         "VACCINELOT", "", SearchExClassOf<TfrmVaccineLotManager>(), false);
    // Unlike the three libraries above, this manager goes to the quick navigation and has neither
    // a group nor a data ID.
    AddChartsManagerItem(
        T::QuickNav, "FCD562F87922424CB60946E74144A5FA", "",
        QCoreApplication::translate("uVaccineRegistrations", "Vaccination Order Manager"), "", "",
        SearchExClassOf<TfrmVaccinationOrderManager>(), true);
}

// Switching off puts an empty opener in place of each one set below, so a routine added to one
// branch has to be added to the other.
void SetPlanOpeners(bool On) {
    if (!On) {
        for (R Routine : {R::prAddVaccination, R::prEditVaccination, R::prDeleteVaccination,
                          R::prEditVaccinationOrder})
            SetEncounterPlanOpener(Routine, {});
        return;
    }
    SetEncounterPlanOpener(R::prAddVaccination, [](const TEncounterPlanCall &Call) {
        TfrmEncounterPlan *Plan = Call.Plan;
        // The plan's encounter and doctor; the location is left to the user.
        uVaccinationEditor::AddVaccination(Plan->PatientID(), Plan->PatientName(),
                                           Plan->EncounterID(), Plan->DoctorID(), -1, Plan);
    });
    SetEncounterPlanOpener(R::prEditVaccination, [](const TEncounterPlanCall &Call) {
        uVaccinationEditor::EditVaccination(Call.ID, Call.Plan);
    });
    SetEncounterPlanOpener(R::prDeleteVaccination, [](const TEncounterPlanCall &Call) {
        // The true asks for verification, so the user may still decline. The announcement follows
        // in either case, as an edit of the encounter with no vaccination key and no patient.
        TfrmVaccinationEditor::Delete(EditorClassOf<TfrmVaccinationEditor>(), Call.ID, true,
                                      Call.Plan);
        // The plan reads its rows again, deleted or kept (the delete named only the key).
        VaccineWindows::AnnounceVaccinations(Call.Plan, TZOLTDataChangeMessageChangeType::ctEdited,
                                             QString(), Call.Plan->EncounterID());
    });
    SetEncounterPlanOpener(R::prEditVaccinationOrder, [](const TEncounterPlanCall &Call) {
        // Opens the orders of the whole encounter; the ID in the call is not used.
        uVaccinationOrderEditor::EditVaccinationOrders(Call.Plan->EncounterID(), Call.Plan);
    });
}

} // namespace

void VaccineRegistrations::Register() {
    // Comes before any window class is registered, and its counterpart is the last step of
    // Unregister.
    InitVaccinationConsts();
    for (const TKindWindows &Kind : Libraries) {
        ZOLTEditors()->Add(QLatin1String(Kind.DataID), Kind.Editor());
        ZOLTManagers()->Add(QLatin1String(Kind.DataID), Kind.Manager());
    }
    ZOLTEditors()->Add(QStringLiteral("Vaccinations"), EditorClassOf<TfrmVaccinationEditor>());
    ZOLTEditors()->Add(QStringLiteral("PATIENTIMMUNIZATION"),
                       EditorClassOf<TfrmPatientImmunizationEditor>());
    RegisterItems();
    SetPlanOpeners(true);
    // CreatePlugInItem is called here and its result becomes the opener, while the two report
    // items below pass the function itself.
    ChartsNeighbourWindows().SetOpener(QLatin1String(VaccinationsTabItem),
                                       uExploreVaccinations::CreatePlugInItem());
    ChartsNeighbourWindows().SetOpener(QLatin1String(VaccinationListItem),
                                       &NewWrapper<TVaccinationListWrapper>);
    ChartsNeighbourWindows().SetOpener(QLatin1String(BlueCardItem),
                                       &NewWrapper<TImmunizationCardWrapper>);
    uGenerateImmunizationHL7::Register();
}

// Goes backwards through Register, so the windows and openers are withdrawn before the constants
// are finalised.
void VaccineRegistrations::Unregister() {
    uGenerateImmunizationHL7::Unregister();
    // An empty opener clears the entry, so the neighbouring windows keep no function of this
    // module.
    for (const char *Item : {VaccinationsTabItem, VaccinationListItem, BlueCardItem})
        ChartsNeighbourWindows().SetOpener(QLatin1String(Item), {});
    SetPlanOpeners(false);
    ZOLTEditors()->Remove(QStringLiteral("PATIENTIMMUNIZATION"),
                          EditorClassOf<TfrmPatientImmunizationEditor>());
    ZOLTEditors()->Remove(QStringLiteral("Vaccinations"), EditorClassOf<TfrmVaccinationEditor>());
    // Removal names the same pair of ID and class that was added, with the manager going before
    // the editor.
    for (const TKindWindows &Kind : Libraries) {
        ZOLTManagers()->Remove(QLatin1String(Kind.DataID), Kind.Manager());
        ZOLTEditors()->Remove(QLatin1String(Kind.DataID), Kind.Editor());
    }
    FinalizeVaccinationConsts();
}
