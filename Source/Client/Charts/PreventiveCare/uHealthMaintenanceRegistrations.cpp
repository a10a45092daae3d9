/*
 * Connects the rule editor, the rule manager, the Central tab and the report with the registries
 * through which they are opened. Register puts the editor and manager under one data ID and sets
 * an opener for each of the two item IDs, then adds the navigator item. Unregister clears the
 * openers, takes out the manager and editor and frees the constant sets.
 */
#include "uHealthMaintenanceRegistrations.h"

#include "uHealthMaintenance.h"
#include "uHealthMaintenanceInclude.h"
#include "uHealthMaintenanceIncludeShared.h"
#include "uHealthMaintenanceReportOptions.h"
#include "uHealthMaintenanceRuleEditor.h"

#include "uChartsNeighbourWindows.h"
#include "uPlugInIntfCharts.h"

#include "uZOLTEditorBase.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

namespace {

const QString HgDataID = QStringLiteral("Health Maintenance Rules");
// The Central tab and the report of the module's table of items.
constexpr char HgCentralTabItem[] = "602F5A80F8644B2B87A1133F3EA04027";
constexpr char HgReportItem[] = "ADB17D62C73143258DC660F90B3C647A";

} // namespace

void HealthMaintenanceRegistrations::Register() {
    ZOLTEditors()->Add(HgDataID, EditorClassOf<TfrmHealthMaintenanceRuleEditor>());
    ZOLTManagers()->Add(HgDataID, SearchExClassOf<TfrmHealthMaintenanceRuleManager>());
    // CreatePlugInItem runs once here and returns the factory to store; the report's lambda below
    // is itself the factory and makes a new wrapper for each call.
    ChartsNeighbourWindows().SetOpener(QLatin1String(HgCentralTabItem),
                                       uHealthMaintenance::CreatePlugInItem());
    ChartsNeighbourWindows().SetOpener(QLatin1String(HgReportItem), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<THealthMaintenanceReportWrapper>());
    });
    // The registrations above stand even without a charts plug-in; just the navigator item is left
    // out.
    if (!ChartsPlugIn())
        return;
    // A navigator item that can't be added is logged and does not undo the registrations above.
    try {
        AddChartsManagerItem(ZOLTPlugInItemTypes::MainNavigator, "629BAA5D81104D1B84A3CF31303B0863",
                             ZOLTPlugInGroups::LibrariesClinical,
                             QCoreApplication::translate("uHealthMaintenanceRegistrations",
                                                         "Clinical Decision Support Rules"),
                             "Health Maintenance Rules", "HealthMaintenanceProtocolsLarge",
                             SearchExClassOf<TfrmHealthMaintenanceRuleManager>(), false, 0);
    } catch (const Exception &E) {
        CodeSite().SendError(QStringLiteral("KVCharts: health maintenance: ") + E.Message());
    }
}

void HealthMaintenanceRegistrations::Unregister() {
    for (const char *Item : {HgCentralTabItem, HgReportItem})
        ChartsNeighbourWindows().SetOpener(QLatin1String(Item), {});
    ZOLTManagers()->Remove(HgDataID, SearchExClassOf<TfrmHealthMaintenanceRuleManager>());
    ZOLTEditors()->Remove(HgDataID, EditorClassOf<TfrmHealthMaintenanceRuleEditor>());
    // Freed last, since the rule editor taken out above reads both constant sets.
    uHealthMaintenanceInclude::FreeHealthMainConsts();
    uHealthMaintenanceIncludeShared::FreeHealthMainSharedConsts();
}
