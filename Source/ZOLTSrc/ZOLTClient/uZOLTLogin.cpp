/*
 * Keeps the client's session: the configuration lists, the permission list, the login callbacks
 * and the identity of the user. Initialize runs the init hooks and then the plug-in items, for
 * which the globals and their plug-in manager must already exist. Login and logout both pass
 * through SetLoggedIn, which lets OnLoginChange adjust the permission list before any stored
 * values are read. The lists come from overridable hooks, whose defaults here keep everything in
 * memory.
 */
#include "uZOLTLogin.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"

#include "uZOLTResourceStrings.h"

#include "RTL/SysUtils.h"

#include <algorithm>

// TZOLTMemoryDataList

TZOLTMemoryDataList::TZOLTMemoryDataList(const QString &AConfigName)
    : TZOLTDataList(AConfigName) {}

TZOLTMemoryDataList::~TZOLTMemoryDataList() = default;

QString TZOLTMemoryDataList::OnEncryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

QString TZOLTMemoryDataList::OnDecryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

std::unique_ptr<TZOLTDataListItem>
TZOLTMemoryDataList::NeedNewItem(const QString &ItemName, TZOLTDataListItemDataType DataType) {
    // The item is constructed with this list, but ownership passes to the caller.
    auto Item = std::make_unique<TZOLTDataListItem>(this);
    Item->ItemName = ItemName;
    Item->DataType = DataType;
    return Item;
}

// Nothing is stored, so reading keeps what is there rather than falling back to defaults.
void TZOLTMemoryDataList::ReadConfigFromStorage() {}

// With no storage behind the list, a write only clears the Modified marks, so the items no longer
// count as changed.
void TZOLTMemoryDataList::WriteConfigToStorage() {
    for (int I = 0; I < Count(); ++I)
        Items(I)->Modified = false;
}

// TZOLTLogin

namespace {

const QString PermissionListName = QStringLiteral("PERMISSION");

} // namespace

TZOLTLogin::TZOLTLogin()
    : FConfigList(std::make_unique<TZOLTDataListList>()) {}

TZOLTLogin::~TZOLTLogin() = default;

// The init hooks run before the plug-ins, so a list that an override of InitConfig adds can
// already be found by a plug-in's LookUpConfig, which raises for an unknown name.
void TZOLTLogin::Initialize() {
    InitConfig();
    InitPermissions();
    LoadConfigFromPlugIns();
    LoadPermissionsFromPlugIns();
}

TZOLTDataList *TZOLTLogin::AddConfig(const QString &Name) {
    // FConfigList takes over the new list; the pointer returned is only borrowed.
    return FConfigList->Add(NewConfig(Name));
}

std::unique_ptr<TZOLTDataList> TZOLTLogin::NewConfig(const QString &Name) {
    auto List = OnNeedConfigObject(Name);
    if (!List)
        throw EAssertionFailed(QStringLiteral("No OnNeedConfigObject defined!"));
    return List;
}

TZOLTDataList *TZOLTLogin::LookUpConfig(const QString &Name) const {
    if (TZOLTDataList *List = FConfigList->FindByConfigName(Name))
        return List;
    QString Message = rs_CouldNotFindConfigVar();
    Message.replace(QLatin1String("%s"), Name);
    throw Exception(QStringLiteral("TZOLTLogin: LookupConfig - ") + Message);
}

TZOLTDataListItem *TZOLTLogin::LookUpItem(const QString &ItemName) const {
    // Only the configuration lists are searched; an item of the permission list is not found here.
    for (int I = 0; I < FConfigList->Count(); ++I)
        if (TZOLTDataListItem *Item = FConfigList->Items(I)->LookUp(ItemName))
            return Item;
    throw Exception(QStringLiteral("TZOLTLogin: LookupItem - could not find item '") + ItemName +
                    QLatin1Char('\''));
}

void TZOLTLogin::ReadConfigFromStorage() {
    FConfigList->ReadAll();
}

void TZOLTLogin::WriteConfigToStorage() {
    FConfigList->WriteAll();
}

TZOLTDataList *TZOLTLogin::Permissions() {
    if (!FPermissions) {
        // Made on first use rather than in the constructor, where the hook could not be
        // overridden.
        FPermissions = OnNeedPermissionObject(PermissionListName);
        // After this exception FPermissions is still empty, so the next call asks the hook again.
        if (!FPermissions)
            throw EAssertionFailed(QStringLiteral("Permission object not defined!"));
        // Added along with the list's creation, so the item is there before any caller can
        // register its own.
        FPermissions->AddConfigItem(QStringLiteral("Configure - Groups and Users"),
                                    QStringLiteral("Configure - Groups and Users"),
                                    std::int32_t(17));
    }
    return FPermissions.get();
}

void TZOLTLogin::AddCallback(IZOLTLoginCallback *Callback) {
    // A null callback is ignored. One added twice is told twice.
    if (Callback)
        FCallbacks.emplace_back(Callback);
}

void TZOLTLogin::RemoveCallback(IZOLTLoginCallback *Callback) {
    // Removes the first matching entry only, so a callback added twice needs two removals; an
    // unknown one is ignored.
    const auto It = std::find_if(FCallbacks.begin(), FCallbacks.end(),
                                 [Callback](const auto &Item) { return Item.get() == Callback; });
    if (It != FCallbacks.end())
        FCallbacks.erase(It);
}

void TZOLTLogin::BeforeLogin() {
    // A copy: a callback may remove itself.
    const auto Callbacks = FCallbacks;
    // Since the loop runs over the copy, a callback removed by an earlier one is still told in
    // this round, and one added meanwhile waits for the next event.
    for (const auto &Callback : Callbacks)
        Callback->BeforeLogin();
}

void TZOLTLogin::AfterLogin() {
    // A copy: a callback may remove itself.
    const auto Callbacks = FCallbacks;
    for (const auto &Callback : Callbacks)
        Callback->AfterLogin();
}

void TZOLTLogin::BeforeLogout() {
    // A copy: a callback may remove itself.
    const auto Callbacks = FCallbacks;
    for (const auto &Callback : Callbacks)
        Callback->BeforeLogout();
}

void TZOLTLogin::AfterLogout() {
    // A copy: a callback may remove itself.
    const auto Callbacks = FCallbacks;
    for (const auto &Callback : Callbacks)
        Callback->AfterLogout();
}

// Calling this with true while already logged in reads the stored values again, as there is no
// test for a change.
void TZOLTLogin::SetLoggedIn(bool Value) {
    FLoggedIn = Value;
    // Must come before the reads below, so that the permissions are read under the new lookup ID.
    // GroupID therefore has to be set before the login.
    OnLoginChange();
    if (Value) {
        ReadConfigFromStorage();
        Permissions()->ReadConfigFromStorage();
    }
}

void TZOLTLogin::GenericLogin() {
    // Set before SetLoggedIn, so that the hook and the reads it triggers already see user 0.
    UserID = 0;
    SetLoggedIn(true);
    AfterLogin();
}

bool TZOLTLogin::LogOut(bool Verify) {
    if (!FLoggedIn)
        return false;
    if (Verify && !ConfirmLogOut())
        return false;
    // The callbacks and the write run while the user still counts as logged in, so they can use
    // the session's state.
    BeforeLogout();
    WriteConfigToStorage();
    SetLoggedIn(false);
    AfterLogout();
    // The identity is cleared last, so AfterLogout callbacks can still read who has logged out.
    UserID = -1;
    UserName.clear();
    FriendlyName.clear();
    FirstName.clear();
    MiddleName.clear();
    LastName.clear();
    return true;
}

std::unique_ptr<TZOLTDataList> TZOLTLogin::OnNeedConfigObject(const QString &ConfigName) {
    return std::make_unique<TZOLTMemoryDataList>(ConfigName);
}

std::unique_ptr<TZOLTDataList> TZOLTLogin::OnNeedPermissionObject(const QString &ConfigName) {
    return std::make_unique<TZOLTMemoryDataList>(ConfigName);
}

void TZOLTLogin::OnLoginChange() {
    // With GroupID 5 the lookup ID is 5 after a login and 0 after a logout.
    Permissions()->ConfigLookupID = FLoggedIn ? GroupID : 0;
}

void TZOLTLogin::InitConfig() {}

void TZOLTLogin::InitPermissions() {}

void TZOLTLogin::RunPlugInItems(const QString &ItemTypeID) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    // A missing manager raises rather than being passed over, since the lists would otherwise stay
    // without the plug-ins' items unnoticed.
    if (!Globals || !Globals->PlugInManager)
        throw Exception(QStringLiteral("TZOLTLogin: no plug-in manager"));
    TZOLTPlugInManager &Manager = *Globals->PlugInManager;
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    Manager.LoadItems(ItemTypeID, Groups, Items);
    for (int I = 0; I < Items.Count(); ++I) {
        const TZOLTPlugInItem *Item = Items.Items(I);
        // Nothing is caught here: an exception from one item ends the loop, and the items after it
        // are not run.
        Manager.ExecuteItem(Item->ItemTypeID, Item->Index, QString(), Item->PlugInFileName);
    }
}

void TZOLTLogin::LoadConfigFromPlugIns() {
    RunPlugInItems(QString::fromLatin1(ZOLTPlugInItemTypes::ConfigItems));
}

void TZOLTLogin::LoadPermissionsFromPlugIns() {
    RunPlugInItems(QString::fromLatin1(ZOLTPlugInItemTypes::Permissions));
    // The master list of the framework's own permissions is added here once it exists.
}

bool TZOLTLogin::ConfirmLogOut() {
    return true;
}
