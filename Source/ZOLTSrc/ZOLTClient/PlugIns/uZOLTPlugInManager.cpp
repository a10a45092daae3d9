/*
 * Keeps the registered plug-in files, collects the items and groups they offer for an item type,
 * and executes or instantiates an item on request. Files are registered first, by AddPlugIn or the
 * OfferPlugInFiles functions; LoadItems then loads them through the DLL manager, fills a cache
 * entry for the type and sorts it. Callers receive lists of pointers to the cached objects, not
 * copies. Calls through a plug-in's interface run under a TCallReference, which counts the file as
 * in use meanwhile. TZOLTPlugInConsumerHelper holds such lists for one item type, and
 * TZOLTPlugInRenderer passes lists on to DoRender.
 */
#include "uZOLTPlugInManager.h"
#include "uZOLTDLLManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTModuleList.h"

#include "uZOLTLib.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

#include <dlfcn.h>

// Each use defines a function, not a constant, so the text is translated at the moment of the call
// and follows the translator installed then. The context string is part of the lookup key:
// changing it detaches the existing translations.
#define KV_PLUGIN_RESOURCE_STRING(Name, Text)                                                      \
    QString Name() {                                                                               \
        return QCoreApplication::translate("uZOLTPlugInManager", Text);                            \
    }

// Functions with the same text, such as the two that return "Billing", share one translation,
// because context and text are the whole key. The ampersand in the menu texts marks the keyboard
// mnemonic.
KV_PLUGIN_RESOURCE_STRING(_kv_mmgrp_N_Management, "Management")
KV_PLUGIN_RESOURCE_STRING(_kv_mmgrp_N_Utilities, "Utilities")
KV_PLUGIN_RESOURCE_STRING(_kv_mmgrp_N_Libraries, "Libraries")
KV_PLUGIN_RESOURCE_STRING(_kv_mmgrp_N_Libraries_Common, "Common")
KV_PLUGIN_RESOURCE_STRING(_kv_mmgrp_N_Libraries_Clinical, "Clinical")
KV_PLUGIN_RESOURCE_STRING(_kv_mmgrp_N_Libraries_Scheduling, "Scheduling")
KV_PLUGIN_RESOURCE_STRING(_kv_mmgrp_N_Libraries_Billing, "Billing")
KV_PLUGIN_RESOURCE_STRING(_kv_mmtbr_N_Main, "Main")
KV_PLUGIN_RESOURCE_STRING(_kv_mmtbr_N_MainMenu, "Main Menu")
KV_PLUGIN_RESOURCE_STRING(_kv_mmtbr_N_MainMenu_File, "&File")
KV_PLUGIN_RESOURCE_STRING(_kv_mmtbr_N_MainMenu_Help, "&Help")
KV_PLUGIN_RESOURCE_STRING(_kv_mmtbr_N_MainMenu_Window, "&Window")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_CentralTabs_Billing, "Billing")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_CentralTabs_Family, "Family")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_CentralTabs_Appointments, "Appointments")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_CentralTabs_Chart, "Chart")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_CentralTabs_Alerts, "Alerts")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_CentralTabs_PatientPortal, "Patient Portal")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_ChartTabs, "Documents")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_ExploreEncTabs, "Encounters")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_ExploreMedTabs, "Medication")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_ExploreProbTabs, "Problems")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_ExploreRefTabs, "Referrals")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_ExploreVaccTabs, "Vaccinations")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_ExploreAllergyTabs, "Allergies")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_ExploreLabOrderTabs, "Lab Orders")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_ExploreRadiologyOrderTabs, "Radiology Orders")
KV_PLUGIN_RESOURCE_STRING(_kv_grp_N_ExploreAmendmentTabs, "Amendments")

#undef KV_PLUGIN_RESOURCE_STRING

namespace {

// Copies a bitmap only when the source has a non-empty one; otherwise the target keeps its own.
void AssignBitmap(std::unique_ptr<QImage> &Target, const std::unique_ptr<QImage> &Source) {
    // Each target gets a QImage object of its own; Qt shares the pixels behind it until one of the
    // copies is changed.
    if (Source && !Source->isNull())
        Target = std::make_unique<QImage>(*Source);
}

// The sort is stable, so entries with equal OrderID stay in the order in which they were added.
// With the orders 20, 10, 10 the two tens come first, in their old sequence. The pointers are
// dereferenced and must not be null.
template <class T> void SortPointersByOrderID(std::vector<T *> &Items) {
    std::stable_sort(Items.begin(), Items.end(),
                     [](const T *A, const T *B) { return A->OrderID < B->OrderID; });
}

} // namespace

TZOLTPlugInItemDockItemPassObj::TZOLTPlugInItemDockItemPassObj() = default;
TZOLTPlugInItemDockItemPassObj::~TZOLTPlugInItemDockItemPassObj() = default;

// TZOLTPlugInItem

TZOLTPlugInItem::TZOLTPlugInItem() = default;
TZOLTPlugInItem::~TZOLTPlugInItem() = default;

// Copies the fields shared by all item classes. The bitmap is the exception to plain copying: a
// source without a picture leaves the target's picture in place.
void TZOLTPlugInItem::Assign(const TZOLTPlugInItem &Source) {
    if (&Source == this)
        return;
    ItemTypeID = Source.ItemTypeID;
    Index = Source.Index;
    GroupIndex = Source.GroupIndex;
    Title = Source.Title;
    Description = Source.Description;
    PlugInFileName = Source.PlugInFileName;
    AssignBitmap(Bitmap, Source.Bitmap);
    CustomStrData = Source.CustomStrData;
    OrderID = Source.OrderID;
    Permission = Source.Permission;
    Supports = Source.Supports;
}

// Returns a new item with default values, not a copy; Assign has to follow to fill it. The toolbar
// and report classes have their own version, so that the new object has their fields as well.
std::unique_ptr<TZOLTPlugInItem> TZOLTPlugInItem::Create() const {
    return std::make_unique<TZOLTPlugInItem>();
}

TZOLTPlugInItemToolbar::TZOLTPlugInItemToolbar() = default;
TZOLTPlugInItemToolbar::~TZOLTPlugInItemToolbar() = default;

// The common fields are taken from any item, the toolbar fields only from another toolbar item.
// With a source of a different class the cast gives null and the three flags keep their values.
void TZOLTPlugInItemToolbar::Assign(const TZOLTPlugInItem &Source) {
    TZOLTPlugInItem::Assign(Source);
    if (const auto *Toolbar = dynamic_cast<const TZOLTPlugInItemToolbar *>(&Source)) {
        SeparatorBefore = Toolbar->SeparatorBefore;
        ShowCaption = Toolbar->ShowCaption;
        AutoCheck = Toolbar->AutoCheck;
    }
}

std::unique_ptr<TZOLTPlugInItem> TZOLTPlugInItemToolbar::Create() const {
    return std::make_unique<TZOLTPlugInItemToolbar>();
}

TZOLTPlugInItemReport::TZOLTPlugInItemReport() = default;
TZOLTPlugInItemReport::~TZOLTPlugInItemReport() = default;

// Works like the toolbar version: a source that is no report item supplies the common fields and
// leaves Report, Graph and ShowInMasterList as they are.
void TZOLTPlugInItemReport::Assign(const TZOLTPlugInItem &Source) {
    TZOLTPlugInItem::Assign(Source);
    if (const auto *ReportItem = dynamic_cast<const TZOLTPlugInItemReport *>(&Source)) {
        Report = ReportItem->Report;
        Graph = ReportItem->Graph;
        ShowInMasterList = ReportItem->ShowInMasterList;
    }
}

std::unique_ptr<TZOLTPlugInItem> TZOLTPlugInItemReport::Create() const {
    return std::make_unique<TZOLTPlugInItemReport>();
}

// TZOLTPlugInGroup and its list

TZOLTPlugInGroup::TZOLTPlugInGroup() = default;
TZOLTPlugInGroup::~TZOLTPlugInGroup() = default;

// Subgroups are copied recursively into new objects, so the target shares no subgroup object with
// the source and either tree can be destroyed on its own.
void TZOLTPlugInGroup::Assign(const TZOLTPlugInGroup &Source) {
    if (&Source == this)
        return;
    GroupIndex = Source.GroupIndex;
    GroupTitle = Source.GroupTitle;
    ItemTypeID = Source.ItemTypeID;
    OrderID = Source.OrderID;
    AssignBitmap(Bitmap, Source.Bitmap);
    for (int I = 0; I < Source.SubGroups.Count(); ++I) {
        auto Copy = std::make_unique<TZOLTPlugInGroup>();
        Copy->Assign(*Source.SubGroups.Items(I));
        SubGroups.Add(std::move(Copy));
    }
}

TZOLTPlugInGroupList::TZOLTPlugInGroupList(bool AOwnsObjects)
    : FOwnsObjects(AOwnsObjects) {}

TZOLTPlugInGroupList::~TZOLTPlugInGroupList() {
    Clear();
}

int TZOLTPlugInGroupList::Add(TZOLTPlugInGroup *Group) {
    FItems.push_back(Group);
    return Count() - 1;
}

// The at() call throws std::out_of_range before anything is changed; a negative index becomes a
// huge unsigned value and is refused in the same way. The object itself is destroyed only by an
// owning list.
void TZOLTPlugInGroupList::Delete(int Index) {
    TZOLTPlugInGroup *Group = FItems.at(std::size_t(Index));
    FItems.erase(FItems.begin() + Index);
    if (FOwnsObjects)
        delete Group;
}

// The pointers are swapped out first, so the list is already empty while the groups are being
// destroyed.
void TZOLTPlugInGroupList::Clear() {
    std::vector<TZOLTPlugInGroup *> Items;
    Items.swap(FItems);
    if (FOwnsObjects)
        for (TZOLTPlugInGroup *Group : Items)
            delete Group;
}

// Searches this level only, not the subgroups, and compares the index exactly, including case.
// Null means not found.
TZOLTPlugInGroup *TZOLTPlugInGroupList::FindGroup(const QString &GroupIndex) const {
    for (TZOLTPlugInGroup *Group : FItems)
        if (Group->GroupIndex == GroupIndex)
            return Group;
    return nullptr;
}

// Lets several callers contribute to one group. The first call with an index sets title and order;
// a later call with the same index gets the existing group back and its Title and OrderID
// arguments are ignored. Added may be null when the caller doesn't need to know which case
// applied.
TZOLTPlugInGroup *TZOLTPlugInGroupList::FindOrAddGroup(const QString &GroupIndex,
                                                       const QString &Title, int OrderID,
                                                       bool *Added) {
    TZOLTPlugInGroup *Group = FindGroup(GroupIndex);
    if (Added)
        *Added = !Group;
    if (Group)
        return Group;
    auto Created = std::make_unique<TZOLTPlugInGroup>();
    Created->GroupIndex = GroupIndex;
    Created->GroupTitle = Title;
    Created->OrderID = OrderID;
    // The raw pointer must be taken before the move, which leaves Created empty.
    Group = Created.get();
    Add(std::move(Created));
    return Group;
}

void TZOLTPlugInGroupList::Assign(const TZOLTPlugInGroupList &List) {
    if (&List == this)
        return;
    for (TZOLTPlugInGroup *Group : List.FItems)
        FItems.push_back(Group);
}

// Sorts the whole tree, not only the top level. The groups are changed in place, so any other list
// that points to them sees the new order of their subgroups too.
void TZOLTPlugInGroupList::SortByOrderID() {
    SortPointersByOrderID(FItems);
    for (TZOLTPlugInGroup *Group : FItems)
        Group->SubGroups.SortByOrderID();
}

// TZOLTPlugInItemList

TZOLTPlugInItemList::TZOLTPlugInItemList(bool AOwnsObjects)
    : FOwnsObjects(AOwnsObjects) {}

TZOLTPlugInItemList::~TZOLTPlugInItemList() {
    Clear();
}

int TZOLTPlugInItemList::Add(TZOLTPlugInItem *Item) {
    FItems.push_back(Item);
    return Count() - 1;
}

// Same rules as for groups: a bad index throws with the list unchanged, and a list that doesn't
// own its objects merely drops the pointer. LoadItems relies on the latter to filter without
// destroying cached items.
void TZOLTPlugInItemList::Delete(int Index) {
    TZOLTPlugInItem *Item = FItems.at(std::size_t(Index));
    FItems.erase(FItems.begin() + Index);
    if (FOwnsObjects)
        delete Item;
}

void TZOLTPlugInItemList::Clear() {
    std::vector<TZOLTPlugInItem *> Items;
    Items.swap(FItems);
    if (FOwnsObjects)
        for (TZOLTPlugInItem *Item : Items)
            delete Item;
}

TZOLTPlugInItem *TZOLTPlugInItemList::FindItem(const QString &Index) const {
    for (TZOLTPlugInItem *Item : FItems)
        if (Item->Index == Index)
            return Item;
    return nullptr;
}

// Looks for this very object by address, whereas FindItem compares the Index text. Returns -1 when
// the object isn't in the list.
int TZOLTPlugInItemList::IndexOf(const TZOLTPlugInItem *Item) const {
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

// Replaces the content with the source's pointers; the items themselves are not copied. The check
// for the list itself is needed because Clear would otherwise empty the source before it is read.
void TZOLTPlugInItemList::Assign(const TZOLTPlugInItemList &List) {
    if (&List == this)
        return;
    Clear();
    FItems = List.FItems;
}

void TZOLTPlugInItemList::SortByOrderID() {
    SortPointersByOrderID(FItems);
}

// TZOLTPlugIn and the cache

TZOLTPlugIn::TZOLTPlugIn() = default;
TZOLTPlugIn::~TZOLTPlugIn() = default;

TZOLTPlugInCacheItem::TZOLTPlugInCacheItem() = default;
TZOLTPlugInCacheItem::~TZOLTPlugInCacheItem() = default;

// TZOLTPlugInManager

namespace {

// One reference on a loaded file for the length of a call into it.
class TCallReference {
public:
    // The count goes up here and down in the destructor, so it is balanced on early returns and
    // exceptions too. The manager is held by reference and must outlive this object.
    TCallReference(TZOLTDLLManager &Manager, void *Handle)
        : FManager(Manager)
        , FHandle(Handle) {
        FManager.IncDLLFormCount(FHandle);
    }
    ~TCallReference() { FManager.DecDLLFormCount(FHandle); }
    // A copy would count down a second time for a single count up, so copying is ruled out.
    TCallReference(const TCallReference &) = delete;
    TCallReference &operator=(const TCallReference &) = delete;

private:
    TZOLTDLLManager &FManager;
    void *FHandle;
};

TZOLTDLLType TypeOf(const TZOLTPlugIn &PlugIn) {
    return PlugIn.Package ? TZOLTDLLType::dtPackage : TZOLTDLLType::dtDLL;
}

} // namespace

// Null is refused here because the other methods use FDLLMgr without testing it.
TZOLTPlugInManager::TZOLTPlugInManager(TZOLTDLLManager *DLLMgr)
    : FDLLMgr(DLLMgr) {
    if (!DLLMgr)
        throw Exception(
            QStringLiteral("TZOLTPlugInManager: could not create!  No DLLMgr specified!"));
}

TZOLTPlugInManager::~TZOLTPlugInManager() = default;

// Does nothing by default: Remove stays false, so a file that failed to load remains registered
// and is tried again at the next fill.
void TZOLTPlugInManager::OnLoadPlugInFileError(TZOLTPlugIn *, const QString &, bool &) {}

// Appends an entry without loading the file. A type that is already cached isn't asked again, so a
// file added afterwards shows up there only after ClearCache or a forced reload. The returned
// pointer remains valid when the vector grows, since the entry lives on the heap.
TZOLTPlugIn *TZOLTPlugInManager::AddPlugIn(const QString &PlugInFileName, bool Package,
                                           bool KeepLoaded) {
    auto PlugIn = std::make_unique<TZOLTPlugIn>();
    PlugIn->PlugInFileName = PlugInFileName;
    PlugIn->Package = Package;
    PlugIn->KeepLoaded = KeepLoaded;
    PlugIns.push_back(std::move(PlugIn));
    return PlugIns.back().get();
}

// Gives an empty pointer when the file doesn't export the entry point. The handle must stay loaded
// while the returned interface is in use; callers hold a TCallReference for this.
TInterfacePtr<IZOLTPlugInIntf> TZOLTPlugInManager::PlugInIntf(void *Handle) const {
    const auto Entry = reinterpret_cast<TGetZOLTPlugInInterface>(
        TZOLTDLLManager::GetOwnProcAddress(Handle, QString::fromLatin1(ZOLTPlugInEntryName)));
    if (!Entry)
        return {};
    // Starts as null so that an entry point which sets nothing doesn't leave a stray address
    // behind.
    IZOLTPlugInIntf *Intf = nullptr;
    Entry(&Intf);
    return TInterfacePtr<IZOLTPlugInIntf>::Attach(Intf);
}

void TZOLTPlugInManager::FillCacheItem(TZOLTPlugInCacheItem &CacheItem) {
    // An entry removed in the loop shifts the rest; the next one is still visited.
    for (std::size_t I = 0; I < PlugIns.size();) {
        TZOLTPlugIn *PlugIn = PlugIns[I].get();
        bool Loaded = false;
        // Only the loading is guarded. One file that cannot be loaded is reported and skipped, and
        // the remaining files still deliver their items.
        try {
            Loaded = FDLLMgr->Add(PlugIn->PlugInFileName, false, TypeOf(*PlugIn));
        } catch (const std::exception &E) {
            const auto *Error = dynamic_cast<const Exception *>(&E);
            bool Remove = false;
            OnLoadPlugInFileError(PlugIn, Error ? Error->Message() : QString::fromUtf8(E.what()),
                                  Remove);
            // The index stays put after the erase. With files A, B and C and B removed at index 1,
            // C moves to index 1 and is visited next. PlugIn is dangling from here on, so the loop
            // must continue at once.
            if (Remove) {
                PlugIns.erase(PlugIns.begin() + std::ptrdiff_t(I));
                continue;
            }
        }
        ++I;
        if (!Loaded)
            continue;
        void *Handle = FDLLMgr->GetHandle(PlugIn->PlugInFileName);
        // KeepLoadedFlag limits this to one lasting reference per plug-in, however many item types
        // are filled. Without it, three types would add three references, while ReleaseKeepLoaded
        // gives back just one.
        if (PlugIn->KeepLoaded && !PlugIn->KeepLoadedFlag) {
            FDLLMgr->IncDLLFormCount(Handle);
            PlugIn->KeepLoadedFlag = true;
        }
        // Declared ahead of the interface pointer and therefore destroyed after it: the interface
        // is released while the file is still counted as in use.
        const TCallReference Call(*FDLLMgr, Handle);
        if (const auto Intf = PlugInIntf(Handle))
            Intf->GetItems(CacheItem.ItemTypeID, CacheItem.GrpList, CacheItem.ItemList,
                           PlugIn->PlugInFileName, QString());
        else
            CodeSite().Send(PlugIn->PlugInFileName + QStringLiteral(" does not have ") +
                            QString::fromLatin1(ZOLTPlugInEntryName));
    }
    // Sorting happens once, in the cache; the lists handed out copy the pointers in this order.
    CacheItem.ItemList.SortByOrderID();
    CacheItem.GrpList.SortByOrderID();
}

void TZOLTPlugInManager::LoadItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                                   TZOLTPlugInItemList &ItemList, bool ForceReload,
                                   const QString &Supports) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("LoadItems"));
    // The lists receive pointers to objects that belong to the cache. An owning list would delete
    // them and leave the cache with dangling pointers, so it is refused before anything is loaded.
    if (GrpList.OwnsObjects() || ItemList.OwnsObjects())
        throw Exception(
            QStringLiteral("TZOLTPlugInManager: GrpList or ItemList set to own objects."));
    TZOLTPlugInCacheItem *CacheItem = nullptr;
    if (!ForceReload) {
        const int I = CacheIndexOf(ItemTypeID);
        if (I >= 0)
            CacheItem = FCache[std::size_t(I)].get();
    }
    if (!CacheItem) {
        // A forced reload appends a second cache item of the type: whoever holds objects of
        // the first keeps valid references, and later plain calls still find the first.
        FCache.push_back(std::make_unique<TZOLTPlugInCacheItem>());
        CacheItem = FCache.back().get();
        CacheItem->ItemTypeID = ItemTypeID;
        FillCacheItem(*CacheItem);
    }
    GrpList.Assign(CacheItem->GrpList);
    ItemList.Assign(CacheItem->ItemList);
    // The filter acts on the caller's item list only. The cache keeps the full set, so the next
    // call can ask for a different Supports value. Groups are not filtered and may be left without
    // items.
    if (!Supports.isEmpty()) {
        // Runs from the end because Delete shifts the later entries down; going forward would skip
        // the entry after each deleted one.
        for (int I = ItemList.Count() - 1; I >= 0; --I)
            if (!ItemList.Items(I)->Supports.contains(Supports, Qt::CaseSensitive))
                ItemList.Delete(I);
    }
}

// The two lists are local and own nothing, so the returned item outlives them: it belongs to the
// cache. The first call for a type may load all registered plug-ins. Null means that no item has
// this index.
TZOLTPlugInItem *TZOLTPlugInManager::FindItem(const QString &ItemTypeID, const QString &Index) {
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    LoadItems(ItemTypeID, Groups, Items);
    return Items.FindItem(Index);
}

void *TZOLTPlugInManager::LoadForCall(const TZOLTPlugIn &PlugIn) {
    // A package that cannot be loaded raises to the caller; only LoadItems catches.
    if (!FDLLMgr->Add(PlugIn.PlugInFileName, false, TypeOf(PlugIn)))
        return nullptr;
    return FDLLMgr->GetHandle(PlugIn.PlugInFileName);
}

// The plug-in is chosen by file name alone, without consulting the cache. An unregistered name, a
// file that isn't loaded or one without the entry point ends the call silently.
void TZOLTPlugInManager::ExecuteItem(const QString &ItemTypeID, const QString &Index,
                                     const QString &CustomStrData, const QString &PlugInFileName) {
    const int I = IndexOf(PlugInFileName);
    if (I < 0)
        return;
    void *Handle = LoadForCall(*PlugIns[std::size_t(I)]);
    if (!Handle)
        return;
    const TCallReference Call(*FDLLMgr, Handle);
    if (const auto Intf = PlugInIntf(Handle))
        Intf->ExecuteItem(ItemTypeID, Index, CustomStrData);
}

void TZOLTPlugInManager::ExecuteItem(const TZOLTPlugInItem &PlugInItem,
                                     const QString &CustomStrData) {
    ExecuteItem(PlugInItem.ItemTypeID, PlugInItem.Index, CustomStrData, PlugInItem.PlugInFileName);
}

TInterfacePtr<IZOLTPlugInItemIntf>
TZOLTPlugInManager::CreateInstance(const QString &ItemTypeID, const QString &Index,
                                   const QString &PlugInFileName) {
    QString FileName = PlugInFileName;
    // Without a file name the item is looked up by type and index to learn which file offers it,
    // which may fill the cache. A given name skips that step.
    if (FileName.isEmpty()) {
        const TZOLTPlugInItem *Item = FindItem(ItemTypeID, Index);
        if (!Item)
            return {};
        FileName = Item->PlugInFileName;
    }
    const int I = IndexOf(FileName);
    if (I < 0)
        return {};
    void *Handle = LoadForCall(*PlugIns[std::size_t(I)]);
    if (!Handle)
        return {};
    TInterfacePtr<IZOLTPlugInItemIntf> Result;
    {
        const TCallReference Call(*FDLLMgr, Handle);
        if (const auto Intf = PlugInIntf(Handle))
            Result = Intf->CreateInstance(ItemTypeID, Index, QString());
    }
    return Result;
}

TInterfacePtr<IZOLTPlugInItemIntf>
TZOLTPlugInManager::CreateInstance(const TZOLTPlugInItem &PlugInItem) {
    return CreateInstance(PlugInItem.ItemTypeID, PlugInItem.Index, PlugInItem.PlugInFileName);
}

// Ignores case, so "Tools.kvp" finds an entry registered as "tools.kvp". Among entries with equal
// names the first one wins; -1 means not registered.
int TZOLTPlugInManager::IndexOf(const QString &PlugInFileName) const {
    for (std::size_t I = 0; I < PlugIns.size(); ++I)
        if (PlugIns[I]->PlugInFileName.compare(PlugInFileName, Qt::CaseInsensitive) == 0)
            return int(I);
    return -1;
}

int TZOLTPlugInManager::CacheIndexOf(const QString &ItemTypeID) const {
    for (std::size_t I = 0; I < FCache.size(); ++I)
        if (FCache[I]->ItemTypeID == ItemTypeID)
            return int(I);
    return -1;
}

// Drops the cached lists, so item and group pointers obtained earlier must no longer be used. The
// next LoadItems asks the plug-ins again. References held by keep-loaded files are not affected.
void TZOLTPlugInManager::ClearCache() {
    FCache.clear();
}

// Gives back the one reference that FillCacheItem took for each keep-loaded file. The flag is
// cleared as well, so a second call does nothing and a later fill takes the reference anew.
void TZOLTPlugInManager::ReleaseKeepLoaded() {
    for (const auto &PlugIn : PlugIns) {
        if (!PlugIn->KeepLoaded || !PlugIn->KeepLoadedFlag)
            continue;
        PlugIn->KeepLoadedFlag = false;
        FDLLMgr->DecDLLFormCount(FDLLMgr->GetHandle(PlugIn->PlugInFileName));
    }
}

// TZOLTPlugInConsumerHelper

namespace {

// Raises instead of returning null, because the helper binds the result to a reference. The
// globals and their manager must therefore exist before a helper is built without an explicit
// manager.
TZOLTPlugInManager &GlobalsPlugInManager() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->PlugInManager)
        throw Exception(QStringLiteral("TZOLTPlugInConsumerHelper: no plug-in manager"));
    return *Globals->PlugInManager;
}

} // namespace

TZOLTPlugInConsumerHelper::TZOLTPlugInConsumerHelper(const QString &PlugInItemID,
                                                     const QString &Supports)
    : TZOLTPlugInConsumerHelper(GlobalsPlugInManager(), PlugInItemID, Supports) {}

// The items are loaded right here, so a helper is ready for use once constructed. It keeps only a
// reference to the manager, which must live longer than the helper.
TZOLTPlugInConsumerHelper::TZOLTPlugInConsumerHelper(TZOLTPlugInManager &Manager,
                                                     const QString &PlugInItemID,
                                                     const QString &Supports)
    : FManager(Manager) {
    LoadItems(PlugInItemID, Supports);
}

TZOLTPlugInConsumerHelper::~TZOLTPlugInConsumerHelper() = default;

// Never forces a reload, so helpers for the same type share the same cached objects.
void TZOLTPlugInConsumerHelper::LoadItems(const QString &ItemTypeID, const QString &Supports) {
    FManager.LoadItems(ItemTypeID, FGroups, FItems, false, Supports);
}

TZOLTPlugInItem *TZOLTPlugInConsumerHelper::FindItemByListIndex(int ListIdx) const {
    return FItems.Items(ListIdx);
}

// Turns a plug-in's item index into a position in this helper's list. The position depends on the
// Supports filter and the sorting, so it isn't valid for another helper. Returns -1 when the item
// is absent.
int TZOLTPlugInConsumerHelper::FindListIndexByPlugInIndex(const QString &ItemIdx) const {
    for (int I = 0; I < FItems.Count(); ++I)
        if (FItems.Items(I)->Index == ItemIdx)
            return I;
    return -1;
}

TZOLTPlugInItem *TZOLTPlugInConsumerHelper::FindItemByPlugInIndex(const QString &ItemIdx) const {
    return FItems.FindItem(ItemIdx);
}

TZOLTPlugInGroup *TZOLTPlugInConsumerHelper::FindGroupByPlugInIndex(const QString &GroupIdx) const {
    return FGroups.FindGroup(GroupIdx);
}

// Expects a position that is in the list, as the item is dereferenced without a test; a -1 from
// FindListIndexByPlugInIndex has to be caught beforehand.
void TZOLTPlugInConsumerHelper::ExecuteItemByListIndex(int ListIdx, const QString &CustomStrData) {
    FManager.ExecuteItem(*FindItemByListIndex(ListIdx), CustomStrData);
}

TInterfacePtr<IZOLTPlugInItemIntf> TZOLTPlugInConsumerHelper::GetInterfaceByListIndex(int ListIdx) {
    return FManager.CreateInstance(*FindItemByListIndex(ListIdx));
}

// TZOLTPlugInRenderer

TZOLTPlugInRenderer::TZOLTPlugInRenderer() = default;
TZOLTPlugInRenderer::~TZOLTPlugInRenderer() = default;

void TZOLTPlugInRenderer::Render(const TZOLTPlugInItemList &Items,
                                 const TZOLTPlugInGroupList &Groups, TImageList *ImageList) {
    DoRender(Items, Groups, ImageList);
}

// Unpacks the helper's lists; both overloads end in DoRender, so the drawing exists in one place.
void TZOLTPlugInRenderer::Render(const TZOLTPlugInConsumerHelper &Helper, TImageList *ImageList) {
    DoRender(Helper.Items(), Helper.Groups(), ImageList);
}

// ZOLTPlugInLib

QString ZOLTPlugInLib::SharedLibFileName() {
    // Looks up the address of this very function, which yields the file that contains this code,
    // be it a shared library or the program itself. If the lookup fails the name is empty, and
    // OfferPlugInFile then ignores it.
    Dl_info Info{};
    if (::dladdr(reinterpret_cast<void *>(&ZOLTPlugInLib::SharedLibFileName), &Info) == 0 ||
        !Info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(Info.dli_fname)).absoluteFilePath();
}

// Empty names, missing files and folders are passed over without an error. The suffix decides the
// kind: "a.so" is registered as a package, "a.kvp" is not. All files offered here are marked to
// stay loaded after their first use.
void ZOLTPlugInLib::OfferPlugInFile(TZOLTPlugInManager &Manager, const QString &FileName) {
    const QFileInfo Info(FileName);
    if (!Info.isFile())
        return;
    const bool Package = Info.suffix().compare(QLatin1String("so"), Qt::CaseInsensitive) == 0;
    Manager.AddPlugIn(FileName, Package, true);
}

// The program file comes first, then the shared library, then the modules. That order counts: it
// is the order in which plug-ins are asked, and so the order of items with equal OrderID.
void ZOLTPlugInLib::OfferPlugInFiles(TZOLTPlugInManager &Manager, const QString &ProgramFileName,
                                     const QString &ProgramFolder, TZOLTModuleList &ModuleList) {
    // An empty folder stays empty, so a module "a.kvp" remains a relative path and doesn't become
    // "/a.kvp". Otherwise exactly one slash is ensured: "/opt/app" gives "/opt/app/".
    const QString Folder = ProgramFolder.isEmpty() || ProgramFolder.endsWith(QLatin1Char('/'))
                               ? ProgramFolder
                               : ProgramFolder + QLatin1Char('/');
    OfferPlugInFile(Manager, ProgramFileName);
    OfferPlugInFile(Manager, SharedLibFileName());
    // The folder is searched only while the list is empty, and the result is written out. Once the
    // list has entries, a module newly placed in the folder isn't picked up by itself.
    if (ModuleList.Count() == 0) {
        ZOLTLib::FilesInDirectory(ModuleList, Folder, QStringLiteral("*.kvp"), true);
        ModuleList.WriteModuleList();
    }
    // Entries are taken as relative to the folder. One whose file has since disappeared is skipped
    // by OfferPlugInFile and stays in the list.
    for (int I = 0; I < ModuleList.Count(); ++I)
        OfferPlugInFile(Manager, Folder + ModuleList.Strings(I));
}
