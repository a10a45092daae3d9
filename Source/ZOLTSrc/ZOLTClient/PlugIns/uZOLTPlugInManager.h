#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QImage;
class QWidget;
class TImageList;
class TZOLTDLLManager;
class TZOLTModuleList;
class TZOLTPlugInItem;

// Item-type, item and group IDs are 32 upper-case hexadecimal digits, compared exactly.
namespace ZOLTPlugInItemTypes {
inline constexpr char Permissions[] = "FE3F87DB564A4891B93C182CC4E40020";
inline constexpr char ConfigItems[] = "DD70BF4DFC86402884235FC0144E4F11";
inline constexpr char MainNavigator[] = "9C7F042AB5894C88A24A8D210E9CC71A";
inline constexpr char MainMenuToolbar[] = "AE87046BAD484F7A825A98326EA2EA4E";
inline constexpr char LoggedOutToolbarLinks[] = "C8975F27647B476C963D543B1CE9E2AA";
inline constexpr char QuickNav[] = "84E3A7C3C9314835B5CE04A8551CA992";
inline constexpr char Reports[] = "B0B93BB3BF1F432089C92C1FAB3DE9C6";
inline constexpr char CentralTabs[] = "4458F3F58B4041BFA300F4E8AD38598B";
inline constexpr char CentralToolbarAlerts[] = "D585AF749EB74D10818F07F2F75BB405";
inline constexpr char AdminPanels[] = "ACB15EE49BD54C4BA8552D5C73C23B06";
inline constexpr char ConfigPanels[] = "0F0A98BD84D642BFBEA734164BABB488";
inline constexpr char AdminTools[] = "4A7616A8413C408690F78FD9647F73B8";
inline constexpr char TaskActions[] = "BFAFB7E62E1144DBB93161363CC664A9";
inline constexpr char DataMiningCriteria[] = "DD2A26A6EE934C12BF19DA7A6E6F9A4C";
inline constexpr char DocumentObjectViewers[] = "F0C6B1E6C59C499396B061CE0F8AB443";
inline constexpr char ChartExplorerTabs[] = "F767709AE80248F7BE98AFBAA99CB7E1";
inline constexpr char CommRecipientLists[] = "3B408FCE5BF349C3BC55DB6F57D6CE5C";
inline constexpr char ProcedureEditorPages[] = "BC7F7B732C5A44588B13267D4E7ABF67";
inline constexpr char InsuranceEditorPages[] = "6ED4EE88DA4A443093721BD78D7DB73C";
inline constexpr char DoctorEditorPages[] = "74AB8BB3E3714CDBA149B9FF61BA913D";
inline constexpr char FacilityEditorPages[] = "4C4D289FAAFD4279B2A6962C779B9684";
inline constexpr char LocationEditorPages[] = "64F992E74B444D4698893F6777ECB2A2";
} // namespace ZOLTPlugInItemTypes

// The host's standard groups; the main program and the modules register them.
namespace ZOLTPlugInGroups {
inline constexpr char Management[] = "00E60E5BBDA342838FF0AACBEFD14582";
inline constexpr char Utilities[] = "978C54F4717D44F29AF7D4CCAA065684";
inline constexpr char Libraries[] = "4641E737D2BD4B5CAF215A99B889E901";
inline constexpr char LibrariesCommon[] = "548D85B1306F46A2A317CA9034E72A85";
inline constexpr char LibrariesBilling[] = "CB835D2B8F99424B81BFFECB34F11462";
inline constexpr char LibrariesClinical[] = "601A62FA32CE41E5BDDD029C717FB089";
inline constexpr char MainToolbar[] = "52385A19ACBF42D7A0999B15D82D6699";
inline constexpr char MainMenu[] = "1140E78F0C48473988A0C6BE6B12DA59";
inline constexpr char MainMenuFile[] = "0187276B5BFD4FCCB2F828E0D0000DBF";
inline constexpr char MainMenuWindow[] = "AD53A2A948914F3BAFB85BCA1F183FCA";
inline constexpr char MainMenuHelp[] = "3EE89E26120B4A04989957E3AD9708CD";
} // namespace ZOLTPlugInGroups

// Captions of the standard groups.
KVLIB_EXPORT QString _kv_mmgrp_N_Management();
KVLIB_EXPORT QString _kv_mmgrp_N_Utilities();
KVLIB_EXPORT QString _kv_mmgrp_N_Libraries();
KVLIB_EXPORT QString _kv_mmgrp_N_Libraries_Common();
KVLIB_EXPORT QString _kv_mmgrp_N_Libraries_Clinical();
KVLIB_EXPORT QString _kv_mmgrp_N_Libraries_Scheduling();
KVLIB_EXPORT QString _kv_mmgrp_N_Libraries_Billing();
KVLIB_EXPORT QString _kv_mmtbr_N_Main();
KVLIB_EXPORT QString _kv_mmtbr_N_MainMenu();
KVLIB_EXPORT QString _kv_mmtbr_N_MainMenu_File();
KVLIB_EXPORT QString _kv_mmtbr_N_MainMenu_Help();
KVLIB_EXPORT QString _kv_mmtbr_N_MainMenu_Window();
KVLIB_EXPORT QString _kv_grp_N_CentralTabs_Billing();
KVLIB_EXPORT QString _kv_grp_N_CentralTabs_Family();
KVLIB_EXPORT QString _kv_grp_N_CentralTabs_Appointments();
KVLIB_EXPORT QString _kv_grp_N_CentralTabs_Chart();
KVLIB_EXPORT QString _kv_grp_N_CentralTabs_Alerts();
KVLIB_EXPORT QString _kv_grp_N_CentralTabs_PatientPortal();
KVLIB_EXPORT QString _kv_grp_N_ChartTabs();
KVLIB_EXPORT QString _kv_grp_N_ExploreEncTabs();
KVLIB_EXPORT QString _kv_grp_N_ExploreMedTabs();
KVLIB_EXPORT QString _kv_grp_N_ExploreProbTabs();
KVLIB_EXPORT QString _kv_grp_N_ExploreRefTabs();
KVLIB_EXPORT QString _kv_grp_N_ExploreVaccTabs();
KVLIB_EXPORT QString _kv_grp_N_ExploreAllergyTabs();
KVLIB_EXPORT QString _kv_grp_N_ExploreLabOrderTabs();
KVLIB_EXPORT QString _kv_grp_N_ExploreRadiologyOrderTabs();
KVLIB_EXPORT QString _kv_grp_N_ExploreAmendmentTabs();

// Interfaces of the objects created for plug-in items.

// What every object created for an item is; the consumer asks it for one of the interfaces
// below.
class KVLIB_EXPORT IZOLTPlugInItemIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{28D819E4-FE27-4D48-A72F-484E16534438}")
};

class KVLIB_EXPORT IZOLTPlugInItemExecuteIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{9371B956-FD05-4D70-A08B-6BBC8BCE575D}")
    virtual void Execute(const QString &CustomStrData) = 0;
};

// An embeddable panel: created inside the parent, handed out, freed by the host's call.
class KVLIB_EXPORT IZOLTPlugInItemPanelIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{374F2BB9-6E18-4477-B1AE-47DCECF0399E}")
    virtual void Prepare(QWidget *Parent) = 0;
    virtual QWidget *GetWinControl() = 0;
    virtual void FreePanel() = 0;
};

// How a dockable tool window updates its menu entry.
using TZOLTPlugInItemDockItemUpdateUIProc = std::function<void(
    TZOLTPlugInItem *Item, const QString &Caption, bool Visible, bool Enabled, bool Checked)>;

class KVLIB_EXPORT TZOLTPlugInItemDockItemPassObj : public TObject {
public:
    TZOLTPlugInItemDockItemPassObj();
    ~TZOLTPlugInItemDockItemPassObj() override;

    TZOLTPlugInItem *LinkedItem = nullptr;
    TZOLTPlugInItemDockItemUpdateUIProc UpdateUI;
};

class KVLIB_EXPORT IZOLTPlugInItemDockItemIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{76714254-B63F-4C54-A313-F736FF513E6E}")
    virtual void Prepare(QWidget *Parent) = 0;
    virtual QWidget *GetWinControl() = 0;
    virtual void FreePanel() = 0;
    virtual void Init(TZOLTPlugInItemDockItemPassObj *PassObj) = 0;
};

// Items and groups.

// One contribution of a module. Copies (Create, then Assign) travel from a module to the host.
class KVLIB_EXPORT TZOLTPlugInItem : public TObject {
public:
    TZOLTPlugInItem();
    TZOLTPlugInItem(const TZOLTPlugInItem &) = delete;
    TZOLTPlugInItem &operator=(const TZOLTPlugInItem &) = delete;
    ~TZOLTPlugInItem() override;

    // Every field but SubItems; the bitmap only when the source has a non-empty one.
    virtual void Assign(const TZOLTPlugInItem &Source);
    // The virtual constructor: a new, empty object of this object's own class.
    virtual std::unique_ptr<TZOLTPlugInItem> Create() const;

    QString ItemTypeID;
    QString Index;
    QString GroupIndex;
    QString Title;
    QString Description;
    QString PlugInFileName;
    std::unique_ptr<QImage> Bitmap;
    QString CustomStrData;
    std::int32_t OrderID = 0;
    QString Permission;
    QString Supports;
    std::vector<std::unique_ptr<TObject>> SubItems;
};

class KVLIB_EXPORT TZOLTPlugInItemToolbar : public TZOLTPlugInItem {
public:
    TZOLTPlugInItemToolbar();
    ~TZOLTPlugInItemToolbar() override;

    // The flags only from another toolbar item.
    void Assign(const TZOLTPlugInItem &Source) override;
    std::unique_ptr<TZOLTPlugInItem> Create() const override;

    bool SeparatorBefore = false;
    bool ShowCaption = false;
    bool AutoCheck = false;
};

class KVLIB_EXPORT TZOLTPlugInItemReport : public TZOLTPlugInItem {
public:
    TZOLTPlugInItemReport();
    ~TZOLTPlugInItemReport() override;

    // The flags only from another report item.
    void Assign(const TZOLTPlugInItem &Source) override;
    std::unique_ptr<TZOLTPlugInItem> Create() const override;

    bool Report = true;
    bool Graph = false;
    bool ShowInMasterList = true;
};

class TZOLTPlugInGroup;

// A list of groups; whether it owns them is its creator's choice.
class KVLIB_EXPORT TZOLTPlugInGroupList : public TObject {
public:
    explicit TZOLTPlugInGroupList(bool AOwnsObjects = true);
    TZOLTPlugInGroupList(const TZOLTPlugInGroupList &) = delete;
    TZOLTPlugInGroupList &operator=(const TZOLTPlugInGroupList &) = delete;
    ~TZOLTPlugInGroupList() override;

    bool OwnsObjects() const { return FOwnsObjects; }
    int Count() const { return int(FItems.size()); }
    TZOLTPlugInGroup *Items(int Index) const { return FItems.at(std::size_t(Index)); }
    // An owning list takes the group over.
    int Add(TZOLTPlugInGroup *Group);
    int Add(std::unique_ptr<TZOLTPlugInGroup> Group) { return Add(Group.release()); }
    // Frees the group when the list owns it.
    void Delete(int Index);
    void Clear();
    // The first top-level group with that ID; sub-groups are not searched.
    TZOLTPlugInGroup *FindGroup(const QString &GroupIndex) const;
    // Plug-ins share groups: the one with that ID, else a new one appended (then *Added is set,
    // so the caller fills in what only a new group takes).
    TZOLTPlugInGroup *FindOrAddGroup(const QString &GroupIndex, const QString &Title, int OrderID,
                                     bool *Added = nullptr);
    // Appends the other list's group objects themselves, not copies: this list must then not
    // own them.
    void Assign(const TZOLTPlugInGroupList &List);
    // By OrderID ascending, and the sub-groups of every group the same way.
    void SortByOrderID();

private:
    bool FOwnsObjects;
    std::vector<TZOLTPlugInGroup *> FItems;
};

class KVLIB_EXPORT TZOLTPlugInGroup : public TObject {
public:
    TZOLTPlugInGroup();
    TZOLTPlugInGroup(const TZOLTPlugInGroup &) = delete;
    TZOLTPlugInGroup &operator=(const TZOLTPlugInGroup &) = delete;
    ~TZOLTPlugInGroup() override;

    // The texts and the order, a non-empty bitmap, and a deep copy of every sub-group of the
    // source appended to the sub-groups already here.
    virtual void Assign(const TZOLTPlugInGroup &Source);

    QString GroupIndex;
    QString GroupTitle;
    QString ItemTypeID;
    std::unique_ptr<QImage> Bitmap;
    std::int32_t OrderID = 0;
    TZOLTPlugInGroupList SubGroups{true};
};

// A list of items; whether it owns them is its creator's choice.
class KVLIB_EXPORT TZOLTPlugInItemList : public TObject {
public:
    explicit TZOLTPlugInItemList(bool AOwnsObjects = true);
    TZOLTPlugInItemList(const TZOLTPlugInItemList &) = delete;
    TZOLTPlugInItemList &operator=(const TZOLTPlugInItemList &) = delete;
    ~TZOLTPlugInItemList() override;

    bool OwnsObjects() const { return FOwnsObjects; }
    int Count() const { return int(FItems.size()); }
    TZOLTPlugInItem *Items(int Index) const { return FItems.at(std::size_t(Index)); }
    int Add(TZOLTPlugInItem *Item);
    int Add(std::unique_ptr<TZOLTPlugInItem> Item) { return Add(Item.release()); }
    void Delete(int Index);
    void Clear();
    // The first item with that ID, or nullptr.
    TZOLTPlugInItem *FindItem(const QString &Index) const;
    int IndexOf(const TZOLTPlugInItem *Item) const;
    // Replaces the contents by the other list's item objects themselves.
    void Assign(const TZOLTPlugInItemList &List);
    void SortByOrderID();

private:
    bool FOwnsObjects;
    std::vector<TZOLTPlugInItem *> FItems;
};

// The contract of a module file.

// A module's plug-in object: every item of a type, running an item, creating an item's object.
class KVLIB_EXPORT IZOLTPlugInIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{47F9C9B2-6AD3-4690-A823-BD2AFA9232F3}")
    virtual void GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                          TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                          const QString &CustomStrData) = 0;
    virtual void ExecuteItem(const QString &ItemTypeID, const QString &Index,
                             const QString &CustomStrData) = 0;
    virtual TInterfacePtr<IZOLTPlugInItemIntf> CreateInstance(const QString &ItemTypeID,
                                                              const QString &Index,
                                                              const QString &CustomStrData) = 0;
};

// The one export of every module file, of the program and of this library: hands out the file's
// plug-in interface with a reference the caller releases.
inline constexpr char ZOLTPlugInEntryName[] = "GetZOLTPlugInInterface";
extern "C" {
using TGetZOLTPlugInInterface = void (*)(IZOLTPlugInIntf **Intf);
}

// Defines a file's GetZOLTPlugInInterface over an accessor returning its plug-in object; the
// one symbol a module exports.
#define KV_PLUGIN_ENTRY(Accessor)                                                                  \
    extern "C" Q_DECL_EXPORT void GetZOLTPlugInInterface(IZOLTPlugInIntf **Intf) {                 \
        IZOLTPlugInIntf *Result = Accessor();                                                      \
        Result->_AddRef();                                                                         \
        *Intf = Result;                                                                            \
    }

// The host side.

// One offered file.
class KVLIB_EXPORT TZOLTPlugIn : public TObject {
public:
    TZOLTPlugIn();
    ~TZOLTPlugIn() override;

    QString PlugInFileName;
    bool Package = false;
    bool KeepLoaded = false;
    // The keep-loaded reference has been taken.
    bool KeepLoadedFlag = false;
};

// What the files returned for one item type; owns it all.
class KVLIB_EXPORT TZOLTPlugInCacheItem : public TObject {
public:
    TZOLTPlugInCacheItem();
    ~TZOLTPlugInCacheItem() override;

    QString ItemTypeID;
    TZOLTPlugInGroupList GrpList{true};
    TZOLTPlugInItemList ItemList{true};
};

// Loads the offered files when items of a type are first asked for, caches what they return per
// type, and runs items or creates their objects in their files.
class KVLIB_EXPORT TZOLTPlugInManager : public TObject {
public:
    // DLLMgr is not owned.
    explicit TZOLTPlugInManager(TZOLTDLLManager *DLLMgr);
    TZOLTPlugInManager(const TZOLTPlugInManager &) = delete;
    TZOLTPlugInManager &operator=(const TZOLTPlugInManager &) = delete;
    ~TZOLTPlugInManager() override;

    // A file that raised while loading: the base does nothing; setting Remove drops the entry.
    virtual void OnLoadPlugInFileError(TZOLTPlugIn *PlugIn, const QString &ErrorMessage,
                                       bool &Remove);

    // No check for duplicates or existence.
    TZOLTPlugIn *AddPlugIn(const QString &PlugInFileName, bool Package, bool KeepLoaded);

    // The groups and items of one type into the caller's lists, which must not own them: the
    // objects are the cache's. Supports keeps only items whose Supports text contains it.
    void LoadItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                   TZOLTPlugInItemList &ItemList, bool ForceReload = false,
                   const QString &Supports = QString());
    // From the cache; nullptr when not found.
    TZOLTPlugInItem *FindItem(const QString &ItemTypeID, const QString &Index);
    void ExecuteItem(const QString &ItemTypeID, const QString &Index, const QString &CustomStrData,
                     const QString &PlugInFileName);
    void ExecuteItem(const TZOLTPlugInItem &PlugInItem, const QString &CustomStrData);
    // Empty when the file or the item cannot be reached. The object relies on its file's
    // keep-loaded reference to keep its code loaded.
    TInterfacePtr<IZOLTPlugInItemIntf> CreateInstance(const QString &ItemTypeID,
                                                      const QString &Index,
                                                      const QString &PlugInFileName = QString());
    TInterfacePtr<IZOLTPlugInItemIntf> CreateInstance(const TZOLTPlugInItem &PlugInItem);

    // The first entry of that file name, ignoring case; -1 when none.
    int IndexOf(const QString &PlugInFileName) const;
    int CacheIndexOf(const QString &ItemTypeID) const;
    void ClearCache();
    // Every kept-loaded file drops its keep-loaded reference; called once at shutdown.
    void ReleaseKeepLoaded();

    int PlugInCount() const { return int(PlugIns.size()); }
    TZOLTPlugIn *PlugInItems(int Index) const { return PlugIns.at(std::size_t(Index)).get(); }
    TZOLTDLLManager *DLLMgr() const { return FDLLMgr; }

    std::vector<std::unique_ptr<TZOLTPlugIn>> PlugIns;

private:
    void FillCacheItem(TZOLTPlugInCacheItem &CacheItem);
    // Loads the file of an entry for a call; nullptr when it cannot be loaded.
    void *LoadForCall(const TZOLTPlugIn &PlugIn);
    TInterfacePtr<IZOLTPlugInIntf> PlugInIntf(void *Handle) const;

    TZOLTDLLManager *FDLLMgr;
    std::vector<std::unique_ptr<TZOLTPlugInCacheItem>> FCache;
};

// The items of one type for a window: references into the manager's cache.
class KVLIB_EXPORT TZOLTPlugInConsumerHelper : public TObject {
public:
    // The globals' plug-in manager.
    TZOLTPlugInConsumerHelper(const QString &PlugInItemID, const QString &Supports);
    TZOLTPlugInConsumerHelper(TZOLTPlugInManager &Manager, const QString &PlugInItemID,
                              const QString &Supports);
    ~TZOLTPlugInConsumerHelper() override;

    void LoadItems(const QString &ItemTypeID, const QString &Supports);
    // The position must be valid.
    TZOLTPlugInItem *FindItemByListIndex(int ListIdx) const;
    int FindListIndexByPlugInIndex(const QString &ItemIdx) const;
    TZOLTPlugInItem *FindItemByPlugInIndex(const QString &ItemIdx) const;
    TZOLTPlugInGroup *FindGroupByPlugInIndex(const QString &GroupIdx) const;
    void ExecuteItemByListIndex(int ListIdx, const QString &CustomStrData);
    TInterfacePtr<IZOLTPlugInItemIntf> GetInterfaceByListIndex(int ListIdx);

    const TZOLTPlugInGroupList &Groups() const { return FGroups; }
    const TZOLTPlugInItemList &Items() const { return FItems; }

private:
    TZOLTPlugInManager &FManager;
    TZOLTPlugInGroupList FGroups{false};
    TZOLTPlugInItemList FItems{false};
};

// The base of what turns items of a type into controls.
class KVLIB_EXPORT TZOLTPlugInRenderer : public TObject {
public:
    TZOLTPlugInRenderer();
    ~TZOLTPlugInRenderer() override;

    void Render(const TZOLTPlugInItemList &Items, const TZOLTPlugInGroupList &Groups,
                TImageList *ImageList);
    void Render(const TZOLTPlugInConsumerHelper &Helper, TImageList *ImageList);

protected:
    virtual void DoRender(const TZOLTPlugInItemList &Items, const TZOLTPlugInGroupList &Groups,
                          TImageList *ImageList) = 0;
};

// Which files the product offers the plug-in manager, and how.
class KVLIB_EXPORT ZOLTPlugInLib {
public:
    ZOLTPlugInLib() = delete;

    // The full path of this library's file.
    static QString SharedLibFileName();
    // A missing file is skipped silently. A shared library (".so", any case) is offered as a
    // package, whose symbols the modules see; anything else as a plain library. Every file is
    // kept loaded.
    static void OfferPlugInFile(TZOLTPlugInManager &Manager, const QString &FileName);
    // In this order: the running program, this library, then every entry of the module list
    // under ProgramFolder. An empty list is first filled with the names of ProgramFolder's
    // "*.kvp" files (any case) and written back to its storage.
    static void OfferPlugInFiles(TZOLTPlugInManager &Manager, const QString &ProgramFileName,
                                 const QString &ProgramFolder, TZOLTModuleList &ModuleList);
};
