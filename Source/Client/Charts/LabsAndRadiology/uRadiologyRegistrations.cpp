/*
 * Connects the radiology editors, managers and order windows to the rest of the client. Register
 * puts editor and manager classes under string keys, gives the encounter plan its openers for
 * adding, editing and deleting an order, and adds two navigator items when a charts plug-in is
 * there. Unregister takes the openers, managers and editors out again by the same key and class
 * pairs, so a pair added to one must also be added to the other.
 */
#include "uRadiologyRegistrations.h"

#include "uRadiologyLibraries.h"
#include "uRadiologyOrderEditor.h"

#include "uEncounterPlan.h"
#include "uPlugInIntfCharts.h"

#include "uZOLTEditorBase.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

namespace {

using RrRoutine = TEncounterPlanRoutine;

// Without a matching translation Qt returns Source itself, so the navigator captions fall back to
// the English text.
QString RrText(const char *Source) {
    return QCoreApplication::translate("uRadiologyRegistrations", Source);
}

// Handles both directions, so a routine given an opener below must also be in the list that clears
// them.
void RrSetPlanOpeners(bool On) {
    if (!On) {
        for (RrRoutine Routine : {RrRoutine::prAddRadiologyOrder, RrRoutine::prEditRadiologyOrder,
                                  RrRoutine::prDeleteRadiologyOrder})
            SetEncounterPlanOpener(Routine, {});
        return;
    }
    SetEncounterPlanOpener(RrRoutine::prAddRadiologyOrder, [](const TEncounterPlanCall &Call) {
        // The plan is read when the opener runs, not when it is registered; it then serves both as
        // parent window and as callback.
        TfrmEncounterPlan *Plan = Call.Plan;
        uRadiologyOrderEditor::AddRadiologyOrder(Plan->EncounterID(), Plan->PatientID(),
                                                 Plan->DoctorID(), Plan, Plan);
    });
    // Only the order's ID is passed; encounter, patient and doctor are not handed over as they are
    // for a new order.
    SetEncounterPlanOpener(RrRoutine::prEditRadiologyOrder, [](const TEncounterPlanCall &Call) {
        uRadiologyOrderEditor::EditRadiologyOrder(Call.ID, Call.Plan, Call.Plan);
    });
    // Delete returns nothing, so the outcome is unknown here and the message goes out either way.
    // The true asks for verification first.
    SetEncounterPlanOpener(RrRoutine::prDeleteRadiologyOrder, [](const TEncounterPlanCall &Call) {
        TfrmRadiologyOrderEditor::Delete(EditorClassOf<TfrmRadiologyOrderEditor>(), Call.ID, true,
                                         Call.Plan);
        // The plan reads its orders again, deleted or kept.
        RadiologyOrderMessages::Send(Call.Plan->EncounterID(), Call.ID);
    });
}

} // namespace

void RadiologyRegistrations::Register() {
    ZOLTEditors()->Add(QStringLiteral("RADIOLOGYFACILITY"),
                       EditorClassOf<TfrmRadiologyFacilityEditor>());
    ZOLTEditors()->Add(QStringLiteral("RADIOLOGYTEST"), EditorClassOf<TfrmRadiologyTestEditor>());
    ZOLTEditors()->Add(QStringLiteral("RADIOLOGYORDER"), EditorClassOf<TfrmRadiologyOrderEditor>());
    ZOLTManagers()->Add(QStringLiteral("RADIOLOGYFACILITY"),
                        SearchExClassOf<TfrmRadiologyFacilityManager>());
    ZOLTManagers()->Add(QStringLiteral("RADIOLOGYTEST"),
                        SearchExClassOf<TfrmRadiologyTestManager>());
    RrSetPlanOpeners(true);
    // Without the plug-in just the navigator items are skipped; the editors, managers and openers
    // above stay registered.
    if (!ChartsPlugIn())
        return;
    // A failure is logged and does not leave Register. If the first item throws, the second is not
    // tried.
    try {
        namespace T = ZOLTPlugInItemTypes;
        const char *const Clinical = ZOLTPlugInGroups::LibrariesClinical;
        AddChartsManagerItem(T::MainNavigator, "E0272E8299034354B7C111F12B12B597", Clinical,
                             RrText("Radiology Facilities"), "RADIOLOGYFACILITY", "",
                             SearchExClassOf<TfrmRadiologyFacilityManager>(), false, 10);
        AddChartsManagerItem(T::MainNavigator, "B50D14237AAD4ED19EE9F45799F099FE", Clinical,
                             RrText("Radiology Tests"), "RADIOLOGYTEST", "",
                             SearchExClassOf<TfrmRadiologyTestManager>(), false, 11);
    } catch (const Exception &E) {
        CodeSite().SendError(QStringLiteral("KVCharts: radiology: ") + E.Message());
    }
}

// Runs in the exact reverse of Register: openers first, so the plan lets go of them before the
// classes they use are removed.
void RadiologyRegistrations::Unregister() {
    RrSetPlanOpeners(false);
    ZOLTManagers()->Remove(QStringLiteral("RADIOLOGYTEST"),
                           SearchExClassOf<TfrmRadiologyTestManager>());
    ZOLTManagers()->Remove(QStringLiteral("RADIOLOGYFACILITY"),
                           SearchExClassOf<TfrmRadiologyFacilityManager>());
    ZOLTEditors()->Remove(QStringLiteral("RADIOLOGYORDER"),
                          EditorClassOf<TfrmRadiologyOrderEditor>());
    ZOLTEditors()->Remove(QStringLiteral("RADIOLOGYTEST"),
                          EditorClassOf<TfrmRadiologyTestEditor>());
    ZOLTEditors()->Remove(QStringLiteral("RADIOLOGYFACILITY"),
                          EditorClassOf<TfrmRadiologyFacilityEditor>());
}
