/*
 * Adds the program's standard groups to the lists built for the plug-in manager and gives
 * registered pictures to items that have none. A request enters at GetItems, which takes the
 * inherited entries first, then adds groups chosen by item type, and last fills in bitmaps. The
 * names for those bitmaps come from one shared table that RegisterMainItemBitmap fills, so a name
 * has to be registered before the request that should show it.
 */
#include "uPlugIn.h"
#include "uMainGlobals.h"

#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"

#include <QHash>
#include <QImage>

namespace {

// The table is built on the first call, so a registrar in another unit can insert into it during
// static initialisation, whatever order the units start in.
QHash<QString, QString> &ItemBitmaps() {
    static QHash<QString, QString> Names;
    return Names;
}

// Joins both parts into one key: type "A" with index "7" gives "A/7". Registering and looking up
// must both build the key here, or names would not be found.
QString BitmapKey(const QString &ItemTypeID, const QString &Index) {
    return ItemTypeID + QLatin1Char('/') + Index;
}

TZOLTPlugInGroup *AddGroup(TZOLTPlugInGroupList &List, const char *GroupIndex, const QString &Title,
                           int OrderID, const QString &ItemTypeID = {}) {
    auto Group = std::make_unique<TZOLTPlugInGroup>();
    Group->GroupIndex = QString::fromLatin1(GroupIndex);
    Group->GroupTitle = Title;
    Group->OrderID = OrderID;
    Group->ItemTypeID = ItemTypeID;
    // The pointer is taken before the move, which leaves Group null; the list owns the object from
    // then on.
    TZOLTPlugInGroup *Result = Group.get();
    List.Add(std::move(Group));
    return Result;
}

TZOLTPlugInGroup *AddGroupWhenMissing(TZOLTPlugInGroupList &List, const char *GroupIndex,
                                      const QString &Title, int OrderID,
                                      const QString &ItemTypeID = {}) {
    bool Added = false;
    TZOLTPlugInGroup *Group =
        List.FindOrAddGroup(QString::fromLatin1(GroupIndex), Title, OrderID, &Added);
    // Only a group made by this call gets the item type. One that was found keeps the type it
    // already had.
    if (Added)
        Group->ItemTypeID = ItemTypeID;
    return Group;
}

constexpr char GrpAdminToolsItems[] = "EBFE4A7BCC1345E5A4EFBDD64CBD4510";
constexpr char CentralBilling[] = "7D868A9A2D61407790678AD454D1AB45";
constexpr char GrpCentralFamily[] = "F23C300F77EE49849BA63D1145D81D04";
constexpr char CentralAlerts[] = "D0A9E8DB00CB414588A9D0DEB30A267C";
constexpr char CentralPatientPortal[] = "3F63D97D79994583A76C34BFE8D50CE6";

} // namespace

void TPlugIn::GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                       TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                       const QString &CustomStrData) {
    // The inherited call comes first, so that the searches below see its groups and the bitmap
    // step sees its items.
    TZOLTPlugInClientHelper::GetItems(ItemTypeID, GrpList, ItemList, PlugInFileName, CustomStrData);
    namespace G = ZOLTPlugInGroups;
    namespace T = ZOLTPlugInItemTypes;
    if (ItemTypeID == QLatin1String(T::MainNavigator)) {
        AddGroupWhenMissing(GrpList, G::Management, _kv_mmgrp_N_Management(), 0);
        AddGroupWhenMissing(GrpList, G::Utilities, _kv_mmgrp_N_Utilities(), 3);
        // The result is the Libraries group whether it was found or just added, so the subgroups
        // always have a parent to go into.
        TZOLTPlugInGroup *Libraries =
            AddGroupWhenMissing(GrpList, G::Libraries, _kv_mmgrp_N_Libraries(), 2);
        // Another file's "Common" under Libraries is kept, not doubled.
        AddGroupWhenMissing(Libraries->SubGroups, G::LibrariesCommon,
                            _kv_mmgrp_N_Libraries_Common(), 0);
        AddGroupWhenMissing(Libraries->SubGroups, G::LibrariesBilling,
                            _kv_mmgrp_N_Libraries_Billing(), 1);
    } else if (ItemTypeID == QLatin1String(T::MainMenuToolbar)) {
        // AddGroup does not search for an existing group, unlike the branches that use
        // AddGroupWhenMissing; each call appends a new one.
        TZOLTPlugInGroup *Menu = AddGroup(GrpList, G::MainMenu, _kv_mmtbr_N_MainMenu(), 0);
        AddGroup(Menu->SubGroups, G::MainMenuFile, _kv_mmtbr_N_MainMenu_File(), 0);
        AddGroup(Menu->SubGroups, G::MainMenuWindow, _kv_mmtbr_N_MainMenu_Window(), 500);
        AddGroup(Menu->SubGroups, G::MainMenuHelp, _kv_mmtbr_N_MainMenu_Help(), 1000);
    } else if (ItemTypeID == QLatin1String(T::LoggedOutToolbarLinks)) {
        AddGroup(GrpList, G::MainToolbar, _kv_mmtbr_N_Main(), 0);
    } else if (ItemTypeID == QLatin1String(T::AdminTools)) {
        AddGroupWhenMissing(GrpList, GrpAdminToolsItems, QStringLiteral("Items"), 0, ItemTypeID);
    } else if (ItemTypeID == QLatin1String(T::CentralTabs)) {
        AddGroupWhenMissing(GrpList, CentralBilling, _kv_grp_N_CentralTabs_Billing(), 0,
                            ItemTypeID);
        AddGroupWhenMissing(GrpList, GrpCentralFamily, _kv_grp_N_CentralTabs_Family(), 100,
                            ItemTypeID);
        AddGroupWhenMissing(GrpList, CentralAlerts, _kv_grp_N_CentralTabs_Alerts(), 101,
                            ItemTypeID);
        AddGroupWhenMissing(GrpList, CentralPatientPortal, _kv_grp_N_CentralTabs_PatientPortal(),
                            102, ItemTypeID);
    }
    // Runs for every item type, also for those that match no branch above.
    ApplyMainItemBitmaps(ItemList);
}

TPlugIn *MainPlugIn() {
    // One object serves all callers and lives until the program ends; callers must not delete it.
    static TPlugIn PlugIn;
    return &PlugIn;
}

void RegisterMainItemBitmap(const QString &ItemTypeID, const QString &Index,
                            const QString &BitmapName) {
    // An empty name is ignored and leaves an earlier registration standing; a second name for the
    // same key replaces the first.
    if (!BitmapName.isEmpty())
        ItemBitmaps().insert(BitmapKey(ItemTypeID, Index), BitmapName);
}

void ApplyMainItemBitmaps(TZOLTPlugInItemList &ItemList) {
    const QHash<QString, QString> &Names = ItemBitmaps();
    if (Names.isEmpty())
        return;
    for (int I = 0; I < ItemList.Count(); ++I) {
        TZOLTPlugInItem *Item = ItemList.Items(I);
        // A picture the item already has wins over the registered name. A bitmap object holding a
        // null image counts as no picture.
        if (Item->Bitmap && !Item->Bitmap->isNull())
            continue;
        const auto Found = Names.constFind(BitmapKey(Item->ItemTypeID, Item->Index));
        if (Found == Names.constEnd())
            continue;
        // The program's own images first, then the framework's.
        const QImage Image = MainGlobals()->Image(*Found);
        // When no image comes back the item stays as it was, and the next request for its type
        // tries again.
        if (!Image.isNull())
            Item->Bitmap = std::make_unique<QImage>(Image);
    }
}

KV_PLUGIN_ENTRY(MainPlugIn)
