/*
 * Keeps the module's one plug-in object and adds the module's groups to the lists a host passes
 * in. CreateChartsPlugIn has to run before AddChartsManagerItem, which uses the object without a
 * null check. Registered items stay with the object, while groups are looked up and added anew on
 * each GetItems request.
 */
#include "uPlugInIntfCharts.h"
#include "uChartsGlobals.h"

#include "uModuleShell.h"
#include "uZOLTSearchExBase.h"

#include <QImage>

#include <memory>

namespace {

// A local static is built on first use, so it does not depend on the order in which units
// initialise. The reference lets create and free replace the content.
std::unique_ptr<TPlugIn> &ChartsPlugInSlot() {
    static std::unique_ptr<TPlugIn> Instance;
    return Instance;
}

// A group that already exists keeps its title, order and picture; only one added here gets the
// bitmap. The group is returned either way, so a caller can go on to its SubGroups.
TZOLTPlugInGroup *ChartsGroupWhenMissing(TZOLTPlugInGroupList &List, const char *GroupIndex,
                                         const QString &Title, int OrderID,
                                         const char *Bitmap = nullptr) {
    bool Added = false;
    TZOLTPlugInGroup *Group =
        List.FindOrAddGroup(QLatin1String(GroupIndex), Title, OrderID, &Added);
    if (Added && Bitmap && ChartsGlobals()) {
        // A name nobody holds leaves the group without a picture.
        const QImage Image = ChartsGlobals()->Image(QLatin1String(Bitmap));
        if (!Image.isNull())
            Group->Bitmap = std::make_unique<QImage>(Image);
    }
    return Group;
}

// Title is a function, called on each request, so the table holds no text made at start-up. A null
// Bitmap means no picture.
struct TExplorerGroup {
    const char *ID;
    QString (*Title)();
    const char *Bitmap;
};

// Their order is the OrderID.
const TExplorerGroup ExplorerGroups[] = {
    {ChartsGroups::Encounters, &_kv_grp_N_ExploreEncTabs, "EncounterSmall"},
    {ChartsGroups::Documents, &_kv_grp_N_ChartTabs, "ZOLTReportSmall"},
    {ChartsGroups::Medication, &_kv_grp_N_ExploreMedTabs, "DrugsSmall"},
    {ChartsGroups::Problems, &_kv_grp_N_ExploreProbTabs, "AssessmentSmall"},
    {ChartsGroups::Referrals, &_kv_grp_N_ExploreRefTabs, "ReferralSmall"},
    {ChartsGroups::Vaccinations, &_kv_grp_N_ExploreVaccTabs, nullptr},
    {ChartsGroups::Allergies, &_kv_grp_N_ExploreAllergyTabs, nullptr},
    {ChartsGroups::LabOrders, &_kv_grp_N_ExploreLabOrderTabs, nullptr},
    {ChartsGroups::RadiologyOrders, &_kv_grp_N_ExploreRadiologyOrderTabs, nullptr},
    {ChartsGroups::Amendments, &_kv_grp_N_ExploreAmendmentTabs, nullptr},
};

} // namespace

void TPlugIn::GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                       TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                       const QString &CustomStrData) {
    TZOLTPlugInClientHelper::GetItems(ItemTypeID, GrpList, ItemList, PlugInFileName, CustomStrData);
    namespace G = ZOLTPlugInGroups;
    namespace T = ZOLTPlugInItemTypes;
    if (ItemTypeID == QLatin1String(T::MainNavigator)) {
        TZOLTPlugInGroup *Libraries =
            ChartsGroupWhenMissing(GrpList, G::Libraries, _kv_mmgrp_N_Libraries(), 2);
        // Asked twice with one list, the host would otherwise show "Clinical" twice.
        ChartsGroupWhenMissing(Libraries->SubGroups, G::LibrariesClinical,
                               _kv_mmgrp_N_Libraries_Clinical(), 3);
    } else if (ItemTypeID == QLatin1String(T::CentralTabs)) {
        ChartsGroupWhenMissing(GrpList, ChartsGroups::Chart, _kv_grp_N_CentralTabs_Chart(), 2);
    } else if (ItemTypeID == QLatin1String(T::ChartExplorerTabs)) {
        // Position goes up even when a group already exists, so the numbers stay fixed: Encounters
        // is 0, Documents 1 and Amendments 9.
        int Position = 0;
        for (const TExplorerGroup &Group : ExplorerGroups)
            ChartsGroupWhenMissing(GrpList, Group.ID, Group.Title(), Position++, Group.Bitmap);
    }
}

TPlugIn *ChartsPlugIn() {
    return ChartsPlugInSlot().get();
}

// A second call changes nothing, so the check list gets one entry per object.
void CreateChartsPlugIn() {
    if (ChartsPlugInSlot())
        return;
    ChartsPlugInSlot() = std::make_unique<TPlugIn>();
    AddModuleCheckListEntry(ChartsCheckListID, reinterpret_cast<const void *>(&ChartsPlugIn));
}

// Takes the entry off the list before the object goes. Afterwards ChartsPlugIn returns null and a
// new create is possible.
void FreeChartsPlugIn() {
    if (!ChartsPlugInSlot())
        return;
    RemoveModuleCheckListEntry(ChartsCheckListID);
    ChartsPlugInSlot().reset();
}

// C linkage keeps the exported name unmangled, so it can be resolved by name.
extern "C" Q_DECL_EXPORT void GetZOLTPlugInInterface(IZOLTPlugInIntf **Intf) {
    HandOutModulePlugIn(ChartsPlugIn(), Intf);
}

void AddChartsManagerItem(const char *TypeID, const char *ID, const char *Group,
                          const QString &Title, const char *Permission, const char *Bitmap,
                          const TfrmZOLTSearchExBaseClass &Manager, bool Sizeable, int OrderID) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->OrderID = OrderID;
    Item->ItemTypeID = QLatin1String(TypeID);
    Item->Index = QLatin1String(ID);
    Item->GroupIndex = QLatin1String(Group);
    Item->Title = Title;
    Item->Permission = QLatin1String(Permission);
    // Bitmap is dereferenced, so it must be an empty string for no picture, not null as in the
    // explorer table.
    if (*Bitmap && ChartsGlobals())
        if (const QImage Image = ChartsGlobals()->Image(QLatin1String(Bitmap)); !Image.isNull())
            Item->Bitmap = std::make_unique<QImage>(Image);
    // The wrapper is made when the factory runs, not on registration. Manager is captured by
    // reference and must outlive the item, while Sizeable is copied.
    ChartsPlugIn()->AddPlugInItem(std::move(Item), [&Manager, Sizeable] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TZOLTSearchExPlugInWrapper>(Manager, Sizeable, false));
    });
}
