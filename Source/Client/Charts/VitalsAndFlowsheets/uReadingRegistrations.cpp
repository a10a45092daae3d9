/*
 * Adds four navigator items to the charts plug-in and one window entry to the current encounter's
 * neighbour windows. Each navigator item goes in as a pair: a descriptor built by NavigatorItem
 * and a factory lambda that makes the wrapper object when called. Register does nothing without a
 * plug-in object, and an Exception while the items are added is logged, so the window entry is
 * still made. Unregister clears the lab item editor class first and frees the reading constants
 * after it.
 */
#include "uReadingRegistrations.h"

#include "uChartTabCurrentEncounter.h"
#include "uChartsGlobals.h"
#include "uChartsNeighbourWindows.h"
#include "uFlowsheetDisplayManager.h"
#include "uFlowsheetInclude.h"
#include "uReadGraphs.h"
#include "uPlugInIntfCharts.h"
#include "uReadDefinitionIncludeShared.h"
#include "uReadDefinitionManager.h"
#include "uVitalGroupManager.h"
#include "uVitalsManager.h"

#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "Log/CodeSite.h"

#include <QImage>

namespace {

constexpr char ReadDefinitionsItemID[] = "4FDBDD5A479E44A08F732ACE868F90A4";
constexpr char VitalGroupsItemID[] = "DC93892A879C42FF86347B73722B5C30";
constexpr char FlowsheetsItemID[] = "BD8912ED024E4255BAEF564ADAA1AA18";
constexpr char ReadGraphsItemID[] = "939236D642FD4A88AB38045DABEEF27D";

// Fills what the four items share; the order starts at 0 and the caller may change it. The picture
// is optional: with a null Bitmap name, no charts globals or an image that can't be found,
// Item->Bitmap stays empty and the item is returned all the same.
std::unique_ptr<TZOLTPlugInItem> NavigatorItem(const char *ID, const QString &Title,
                                               const char *Permission, const char *Bitmap) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QLatin1String(ZOLTPlugInItemTypes::MainNavigator);
    Item->Index = QLatin1String(ID);
    Item->GroupIndex = QLatin1String(ZOLTPlugInGroups::LibrariesClinical);
    Item->Title = Title;
    Item->OrderID = 0;
    Item->Permission = QLatin1String(Permission);
    if (Bitmap && ChartsGlobals()) {
        const QImage Image = ChartsGlobals()->Image(QLatin1String(Bitmap));
        if (!Image.isNull())
            Item->Bitmap = std::make_unique<QImage>(Image);
    }
    return Item;
}

} // namespace

void ReadingRegistrations::Register() {
    TPlugIn *PlugIn = ChartsPlugIn();
    if (!PlugIn)
        return;
    // One try covers all four items, so they stand or fall in order: if the third throws, the
    // first two stay added, the third and fourth are missing, and control goes on below the catch.
    try {
        PlugIn->AddPlugInItem(NavigatorItem(ReadDefinitionsItemID,
                                            QStringLiteral("Vital/Lab Readings"),
                                            ReadDefDataIDs::ReadDefinitions, nullptr),
                              [] {
                                  return TInterfacePtr<IZOLTPlugInItemIntf>(
                                      NewInterfaced<TReadDefinitionManagerWrapper>());
                              });
        PlugIn->AddPlugInItem(NavigatorItem(VitalGroupsItemID, QStringLiteral("Vital Groups"),
                                            ReadDefDataIDs::VitalGroups, "VitalGroupsLarge"),
                              [] {
                                  return TInterfacePtr<IZOLTPlugInItemIntf>(
                                      NewInterfaced<TZOLTSearchExPlugInWrapper>(
                                          SearchExClassOf<TfrmVitalsGroupManager>(), false, false));
                              });
        PlugIn->AddPlugInItem(
            NavigatorItem(FlowsheetsItemID, QStringLiteral("Flowsheets"), FlowsheetIDs::DataID,
                          nullptr),
            [] {
                return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
                    SearchExClassOf<TfrmFlowsheetDisplayManager>(), false, false));
            });
        auto Graphs = NavigatorItem(ReadGraphsItemID, QStringLiteral("Reading Graphs"),
                                    "Reading Graphs", "ReadGraphsLarge");
        // The descriptor is held in a local because its order differs from the 0 that
        // NavigatorItem sets. It must be changed before the std::move below, which leaves Graphs
        // empty.
        Graphs->OrderID = 100;
        PlugIn->AddPlugInItem(std::move(Graphs), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
                SearchExClassOf<TfrmReadGraphManager>(), false, false));
        });
    } catch (const Exception &E) {
        CodeSite().SendError(QStringLiteral("KVCharts: reading definitions: ") + E.Message());
    }
    // The current encounter's "Manage Vitals".
    TChartsNeighbourWindows &Windows = ChartsNeighbourWindows();
    const QString VitalsManager = QLatin1String(CurrentEncounterNeighbours::VitalsManager);
    Windows.Add(VitalsManager, QStringLiteral("Vitals Manager"), TChartsNeighbourKind::nkOrders,
                TChartsNeighbourHost::nhAction);
    // The opener is attached under the same key as the entry just added; the two calls must keep
    // using one key.
    Windows.SetOpener(VitalsManager, ChartsNeighbourOpener<TVitalsManagerWrapper>());
}

void ReadingRegistrations::Unregister() {
    uReadDefinitionManager::SetLabItemEditorClass(nullptr);
    uReadDefinitionIncludeShared::FreeReadDefConsts();
}
