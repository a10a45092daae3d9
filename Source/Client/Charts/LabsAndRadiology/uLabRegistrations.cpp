/*
 * Brings the lab windows into the charts module when it loads and takes them out when it unloads.
 * Register makes the shared constants and hands over the editor class before it adds navigator
 * items; Unregister frees those constants in the reverse order.
 */
#include "uLabRegistrations.h"

#include "Lab.Include.Shared.h"
#include "uEDIProfileEditorLab.h"
#include "uLabItemEditor.h"
#include "uLabManager.h"
#include "uLabResultsPlugIn.h"
#include "uLabTestManager.h"
#include "uPlugInIntfCharts.h"
#include "uReadDefinitionManager.h"

#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "Log/CodeSite.h"

#include <QCoreApplication>

void LabRegistrations::Register() {
    LabOrderConstsShared::InitInstance();
    LabTestAOEConsts::InitInstance();
    uReadDefinitionManager::SetLabItemEditorClass(&EditorClassOf<TfrmLabItemEditor>());
    // Without the charts plug-in no items are added, but the constants and the editor class set
    // above stay.
    if (!ChartsPlugIn())
        return;
    try {
        namespace T = ZOLTPlugInItemTypes;
        const char *const Clinical = ZOLTPlugInGroups::LibrariesClinical;
        AddChartsManagerItem(T::MainNavigator, "ED5B9C3AB62C409DAAFF69D36EC7F8A0", Clinical,
                             QCoreApplication::translate("uLabRegistrations", "Labs"),
                             LabDataIDs::Labs, "LabsLarge", SearchExClassOf<TfrmLabManager>(),
                             false);
        AddChartsManagerItem(T::MainNavigator, "438D5BAFFF4A42D39384A38AB856889B", Clinical,
                             QCoreApplication::translate("uLabRegistrations", "Lab Tests"),
                             LabDataIDs::LabTests, "LabTestsLarge",
                             SearchExClassOf<TfrmLabTestManager>(), false);
        RegisterLabResultsViewer();
        RegisterEDIProfileTypeLab();
    } catch (const Exception &E) {
        // The failure is logged and goes no further: items added before it remain, later ones are
        // skipped.
        CodeSite().SendError(QStringLiteral("KVCharts: lab set-up: ") + E.Message());
    }
}

void LabRegistrations::Unregister() {
    // Cleared only while it is still this class, so an editor set by other code keeps its place.
    if (uReadDefinitionManager::LabItemEditorClass() == &EditorClassOf<TfrmLabItemEditor>())
        uReadDefinitionManager::SetLabItemEditorClass(nullptr);
    FreeLabConsts();
    LabTestAOEConsts::FreeInstance();
    LabOrderConstsShared::FreeInstance();
}
