/*
 * Collects what a module offers the host and answers the host's queries from it. Registration only
 * fills lists; later GetItems hands out copies, CreateInstance calls the factory of a matching
 * entry, and ExecuteItem runs the object so made. Permissions and configuration items take another
 * path: they wait here until the host executes one of the two hidden items, and are then written
 * into the login held by the globals. A registrar object ties the registering calls to the loading
 * and unloading of a library.
 */
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "uZOLTLib.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

namespace {

// Looked up at each call, so registering needs no login; only running a hidden item does, and that
// raises while the globals or their login are absent.
TZOLTLogin &GlobalsLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        throw Exception(QStringLiteral("TZOLTPlugInClientHelper.ExecuteItem: no login"));
    return *Globals->Login;
}

// Adds an item of the type under a new ID, with no object; answers the ID.
QString AddHiddenItem(std::vector<TZOLTPlugInClientHelperEntry> &ItemList, const char *ItemTypeID) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ItemTypeID);
    Item->Index = ZOLTLib::CreateGUIDAsString(true);
    // Copied before the item is moved into the list, since Item is null from then on. The empty
    // factory means CreateInstance gives no object for this ID.
    const QString ID = Item->Index;
    ItemList.push_back({std::move(Item), {}});
    return ID;
}

// A configuration item of the given type; the caller sets its value.
TZOLTPlugInClientHelperConfig NewConfig(const QString &ConfigName, const QString &ConfigItemName,
                                        TZOLTPlugInClientHelperConfigType Type) {
    TZOLTPlugInClientHelperConfig Config;
    Config.ConfigName = ConfigName;
    Config.ConfigItemName = ConfigItemName;
    Config.ConfigValType = Type;
    return Config;
}

} // namespace

TZOLTPlugInClientHelper::TZOLTPlugInClientHelper() {
    // The login runs these two hidden items to collect the module's permissions and
    // configuration items.
    FPermID = AddHiddenItem(FItemList, ZOLTPlugInItemTypes::Permissions);
    FConfigID = AddHiddenItem(FItemList, ZOLTPlugInItemTypes::ConfigItems);
}

TZOLTPlugInClientHelper::~TZOLTPlugInClientHelper() = default;

void TZOLTPlugInClientHelper::AddPlugInItem(std::unique_ptr<TZOLTPlugInItem> Item,
                                            TZOLTPlugInFactoryProc FactoryProc) {
    try {
        if (!Item)
            throw Exception(QStringLiteral("TZOLTPlugInClientHelper.AddPlugInItem: Item is nil!"));
        // Type and Index together form the key, so the same Index under two types is accepted.
        // CreateInstance and RemovePlugInItem stop at the first match and rely on this.
        for (const auto &Entry : FItemList) {
            if (Entry.Item->ItemTypeID == Item->ItemTypeID && Entry.Item->Index == Item->Index)
                throw Exception(QStringLiteral("A plug in with Type ID and Index already exists:"
                                               "\r\n\r\nType ID: ") +
                                Item->ItemTypeID + QStringLiteral("\r\nIndex: ") + Item->Index +
                                QStringLiteral("\r\nTitle: ") + Item->Title);
        }
    } catch (const Exception &E) {
        CodeSite().SendException(E);
        throw;
    }
    FItemList.push_back({std::move(Item), std::move(FactoryProc)});
}

bool TZOLTPlugInClientHelper::RemovePlugInItem(const QString &ItemTypeID, const QString &Index) {
    for (auto It = FItemList.begin(); It != FItemList.end(); ++It)
        if (It->Item->ItemTypeID == ItemTypeID && It->Item->Index == Index) {
            // Destroys the item and its factory. The erase invalidates the iterator, so the loop
            // must end here.
            FItemList.erase(It);
            return true;
        }
    return false;
}

void TZOLTPlugInClientHelper::AddPlugInGroup(std::unique_ptr<TZOLTPlugInGroup> Group) {
    if (Group)
        FGrpList.Add(std::move(Group));
}

void TZOLTPlugInClientHelper::AddGetItemProc(TZOLTPlugInGetItemProc Proc) {
    if (Proc)
        FGetItemProcList.push_back(std::move(Proc));
}

void TZOLTPlugInClientHelper::AddGetItemsProc(TZOLTPlugInGetItemsProc Proc) {
    if (Proc)
        FGetItemsProcList.push_back(std::move(Proc));
}

void TZOLTPlugInClientHelper::AddPermission(const QString &PermID, const QString &PermName,
                                            std::int32_t PermVal) {
    // Trimmed before the checks, so blanks alone count as empty and " Orders " collides with
    // "Orders".
    const QString ID = PermID.trimmed();
    const QString Name = PermName.trimmed();
    if (ID.isEmpty())
        throw Exception(QStringLiteral("PermID is blank.  PermName = ") + PermName);
    if (Name.isEmpty())
        throw Exception(QStringLiteral("PermName is blank.  PermID = ") + PermID);
    // Either match is enough: after ID "A" with name "X", adding ID "B" with name "X" raises
    // although the ID is new.
    for (const auto &Perm : FPerms)
        if (Perm.PermID == ID || Perm.PermName == Name)
            throw Exception(QStringLiteral("PermID already added. PermID, PermName: ") + PermID +
                            QStringLiteral(", ") + PermName);
    FPerms.push_back({ID, Name, PermVal});
}

void TZOLTPlugInClientHelper::AddPermission(const QString &PermName, std::int32_t PermVal) {
    AddPermission(PermName, PermName, PermVal);
}

// A string literal must not end up here: C++ prefers the built-in conversion from pointer to bool
// over the one to QString, which is why the header has an overload for const char *.
void TZOLTPlugInClientHelper::AddConfigItem(const QString &ConfigName,
                                            const QString &ConfigItemName, bool Value) {
    TZOLTPlugInClientHelperConfig &Config = FConfigs.emplace_back(
        NewConfig(ConfigName, ConfigItemName, TZOLTPlugInClientHelperConfigType::hctBoolean));
    Config.ConfigValBool = Value;
}

void TZOLTPlugInClientHelper::AddConfigItem(const QString &ConfigName,
                                            const QString &ConfigItemName, const QString &Value) {
    TZOLTPlugInClientHelperConfig &Config = FConfigs.emplace_back(
        NewConfig(ConfigName, ConfigItemName, TZOLTPlugInClientHelperConfigType::hctString));
    Config.ConfigValStr = Value;
}

void TZOLTPlugInClientHelper::AddConfigItem(const QString &ConfigName,
                                            const QString &ConfigItemName, std::int32_t Value) {
    TZOLTPlugInClientHelperConfig &Config = FConfigs.emplace_back(
        NewConfig(ConfigName, ConfigItemName, TZOLTPlugInClientHelperConfigType::hctInteger));
    Config.ConfigValInt = Value;
}

TZOLTPlugInGroup *TZOLTPlugInClientHelper::GetGroup(const TZOLTPlugInGroupList &GroupList,
                                                    const QString &GroupID) const {
    return GroupList.FindGroup(GroupID);
}

void TZOLTPlugInClientHelper::ExecuteItem(const QString &ItemTypeID, const QString &Index,
                                          const QString &CustomStrData) {
    // Both the type and the generated ID must match; another item of this type goes down the
    // ordinary path below. The hidden item has no object, so its work is done here.
    if (ItemTypeID == QLatin1String(ZOLTPlugInItemTypes::Permissions) && Index == FPermID) {
        TZOLTDataList *Permissions = GlobalsLogin().Permissions();
        for (const auto &Perm : FPerms)
            Permissions->AddConfigItem(Perm.PermID, Perm.PermName, Perm.PermVal);
        return;
    }
    if (ItemTypeID == QLatin1String(ZOLTPlugInItemTypes::ConfigItems) && Index == FConfigID) {
        TZOLTLogin &Login = GlobalsLogin();
        for (const auto &Config : FConfigs) {
            // Looked up for each entry, since every entry names its own list. ConfigValType tells
            // which of the three value fields AddConfigItem filled; the others hold their
            // defaults.
            TZOLTDataList *List = Login.LookUpConfig(Config.ConfigName);
            switch (Config.ConfigValType) {
            case TZOLTPlugInClientHelperConfigType::hctBoolean:
                List->AddConfigItem(Config.ConfigItemName, Config.ConfigValBool);
                break;
            case TZOLTPlugInClientHelperConfigType::hctString:
                List->AddConfigItem(Config.ConfigItemName, Config.ConfigValStr);
                break;
            case TZOLTPlugInClientHelperConfigType::hctInteger:
                List->AddConfigItem(Config.ConfigItemName, Config.ConfigValInt);
                break;
            }
        }
        return;
    }
    const auto Instance = CreateInstance(ItemTypeID, Index, CustomStrData);
    TInterfacePtr<IZOLTPlugInItemExecuteIntf> Execute;
    if (Supports(Instance, Execute))
        Execute->Execute(CustomStrData);
}

TInterfacePtr<IZOLTPlugInItemIntf>
TZOLTPlugInClientHelper::CreateInstance(const QString &ItemTypeID, const QString &Index,
                                        const QString &) {
    for (const auto &Entry : FItemList) {
        // The search ends at the matching entry even when it has no factory; the caller then gets
        // an empty pointer, as for an unknown item.
        if (Entry.Item->ItemTypeID == ItemTypeID && Entry.Item->Index == Index)
            return Entry.FactoryProc ? Entry.FactoryProc() : TInterfacePtr<IZOLTPlugInItemIntf>();
    }
    return {};
}

void TZOLTPlugInClientHelper::GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                                       TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                                       const QString &CustomStrData) {
    for (int I = 0; I < FGrpList.Count(); ++I) {
        const TZOLTPlugInGroup *Group = FGrpList.Items(I);
        if (Group->ItemTypeID != ItemTypeID)
            continue;
        auto Copy = std::make_unique<TZOLTPlugInGroup>();
        Copy->Assign(*Group);
        GrpList.Add(std::move(Copy));
    }
    for (const auto &Entry : FItemList) {
        if (Entry.Item->ItemTypeID != ItemTypeID)
            continue;
        // Set before Assign, so the copy is taken from an item that already carries the file name.
        Entry.Item->PlugInFileName = PlugInFileName;
        auto Copy = Entry.Item->Create();
        Copy->Assign(*Entry.Item);
        ItemList.Add(std::move(Copy));
    }
    // The procedures run for every item type and have to test ItemTypeID themselves. They come
    // last and see what was added above.
    for (const auto &Proc : FGetItemsProcList)
        Proc(ItemTypeID, GrpList, ItemList, PlugInFileName, CustomStrData);
}

// TZOLTPlugInRegistrar

TZOLTPlugInRegistrar::TZOLTPlugInRegistrar(const std::function<void()> &Initialization,
                                           std::function<void()> Finalization)
    : FFinalization(std::move(Finalization)) {
    // Runs at once and is not kept. If it raises, the registrar's destructor never runs, and
    // neither does Finalization.
    if (Initialization)
        Initialization();
}

TZOLTPlugInRegistrar::~TZOLTPlugInRegistrar() {
    if (FFinalization)
        FFinalization();
}

// This library's plug-in object and entry

TZOLTPlugInClientHelper *ZOLTLibPlugIn() {
    // A function-local static is built on the first call, so registrars in other units can use it
    // whatever order their static objects start in. When a registrar's Initialization makes that
    // call, the object is complete before the registrar is, and is therefore destroyed after it:
    // Finalization can still reach it.
    static TZOLTPlugInClientHelper PlugIn;
    return &PlugIn;
}

KV_PLUGIN_ENTRY(ZOLTLibPlugIn)
