/*
 * Connects the patient education windows to the registries through which the application opens
 * them. Register enters the editor and manager classes under one data ID, installs two encounter
 * plan callbacks and, when the charts plug-in is present, adds a navigator item. The callbacks
 * take the encounter and patient from the plan that calls them, so nothing is kept here between
 * calls. Unregister clears the callbacks first and then removes the two classes under the same ID.
 */
#include "uPatientEducationRegistrations.h"

#include "uPatientEducationEditor.h"
#include "uSelectPatientEducation.h"

#include "uEncounterPlan.h"
#include "uPlugInIntfCharts.h"

#include "uZOLTEditorBase.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

namespace {

using PrRoutine = TEncounterPlanRoutine;

// Register and Unregister must pass the same text, since it is the key of the entries in both
// registries.
const QString PrDataID = QStringLiteral("Patient Education");

void PrSetPlanOpeners(bool On) {
    if (!On) {
        // An empty opener replaces each callback set below, so a routine added there belongs in
        // this list too.
        for (PrRoutine Routine : {PrRoutine::prEditEducation, PrRoutine::prRemoveEducation})
            SetEncounterPlanOpener(Routine, {});
        return;
    }
    SetEncounterPlanOpener(PrRoutine::prEditEducation, [](const TEncounterPlanCall &Call) {
        TfrmEncounterPlan *Plan = Call.Plan;
        uSelectPatientEducation::EditEncounterEducation(Plan->EncounterID(), Plan->PatientID(),
                                                        Plan);
    });
    SetEncounterPlanOpener(PrRoutine::prRemoveEducation, [](const TEncounterPlanCall &Call) {
        uSelectPatientEducation::RemovePatientEducation(Call.ID, Call.Plan->EncounterID(), true,
                                                        Call.Plan);
    });
}

} // namespace

void PatientEducationRegistrations::Register() {
    ZOLTEditors()->Add(PrDataID, EditorClassOf<TfrmPatientEducationEditor>());
    ZOLTManagers()->Add(PrDataID, SearchExClassOf<TfrmPatientEducationManager>());
    PrSetPlanOpeners(true);
    // Without the charts plug-in only the navigator item is left out; the editor, manager and
    // openers above stay registered.
    if (!ChartsPlugIn())
        return;
    try {
        AddChartsManagerItem(
            ZOLTPlugInItemTypes::MainNavigator, "72E68183862447E3B5EB5BE77F5616F5",
            ZOLTPlugInGroups::LibrariesClinical,
            QCoreApplication::translate("uPatientEducationRegistrations", "Patient Education"),
            "Patient Education", "PatientEducationLarge",
            SearchExClassOf<TfrmPatientEducationManager>(), false, 0);
    } catch (const Exception &E) {
        // A failure here is logged and goes no further, so the registrations above still stand.
        CodeSite().SendError(QStringLiteral("KVCharts: patient education: ") + E.Message());
    }
}

void PatientEducationRegistrations::Unregister() {
    PrSetPlanOpeners(false);
    ZOLTManagers()->Remove(PrDataID, SearchExClassOf<TfrmPatientEducationManager>());
    ZOLTEditors()->Remove(PrDataID, EditorClassOf<TfrmPatientEducationEditor>());
}
