#pragma once

#include "KVLibGlobal.h"
#include "uZOLTLoginCallback.h"

#include "uZOLTDataList.h"
#include "uZOLTInterfacedObjects.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>
#include <vector>

// A data list that lives in memory only: what the login's lists are until their database
// storage exists. Values are kept as given; nothing is read or written.
class KVLIB_EXPORT TZOLTMemoryDataList : public TZOLTDataList {
public:
    explicit TZOLTMemoryDataList(const QString &AConfigName);
    ~TZOLTMemoryDataList() override;

    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    std::unique_ptr<TZOLTDataListItem> NeedNewItem(const QString &ItemName,
                                                   TZOLTDataListItemDataType DataType) override;
    void ReadConfigFromStorage() override;
    void WriteConfigToStorage() override;
};

// The session of the logged-in user, as far as start-up needs it: the configuration lists and
// the permission list that every plug-in registers into, the login callbacks, and the
// logged-in state. The interactive login, the server login and the database storage of the
// lists come with the product's login, which overrides the need hooks.
class KVLIB_EXPORT TZOLTLogin : public TZOLTInterfacedObjectNoRef {
public:
    TZOLTLogin();
    TZOLTLogin(const TZOLTLogin &) = delete;
    TZOLTLogin &operator=(const TZOLTLogin &) = delete;
    ~TZOLTLogin() override;

    // InitConfig, InitPermissions, LoadConfigFromPlugIns, LoadPermissionsFromPlugIns: the first
    // point at which the plug-in manager loads the module files.
    void Initialize();

    TZOLTDataListList &ConfigList() const { return *FConfigList; }
    // A new list from OnNeedConfigObject, appended to ConfigList.
    TZOLTDataList *AddConfig(const QString &Name);
    std::unique_ptr<TZOLTDataList> NewConfig(const QString &Name);
    // The list of that name (without regard to case), else raises.
    TZOLTDataList *LookUpConfig(const QString &Name) const;
    // The first item of that name in the lists, in list order, else raises.
    TZOLTDataListItem *LookUpItem(const QString &ItemName) const;
    void ReadConfigFromStorage();
    void WriteConfigToStorage();

    // The permission list ("PERMISSION"): item name the key, description the display name,
    // value the bit set. Made through OnNeedPermissionObject on first use.
    TZOLTDataList *Permissions();

    // Callbacks are told in the order they were added.
    void AddCallback(IZOLTLoginCallback *Callback);
    void RemoveCallback(IZOLTLoginCallback *Callback);
    int CallbackCount() const { return int(FCallbacks.size()); }
    void BeforeLogin();
    void AfterLogin();
    virtual void BeforeLogout();
    virtual void AfterLogout();

    bool LoggedIn() const { return FLoggedIn; }
    void SetLoggedIn(bool Value);
    // Logged in as user 0 with the stored configuration, without the server; then AfterLogin.
    void GenericLogin();
    // False when nobody is logged in or the user declines.
    bool LogOut(bool Verify);
    int GetGroupID() const { return GroupID; }

    int UserID = -1;
    int GroupID = -1;
    QString UserName;
    QString FriendlyName;
    QString FirstName;
    QString MiddleName;
    QString LastName;
    QString EmailAddr;

protected:
    // The storage of a configuration list; here one in memory.
    virtual std::unique_ptr<TZOLTDataList> OnNeedConfigObject(const QString &ConfigName);
    // The storage of the permission list; here one in memory.
    virtual std::unique_ptr<TZOLTDataList> OnNeedPermissionObject(const QString &ConfigName);
    // The permission list follows the group while logged in, 0 otherwise.
    virtual void OnLoginChange();
    virtual void InitConfig();
    virtual void InitPermissions();
    // Runs every plug-in's configuration item, which adds its items to the lists they name.
    virtual void LoadConfigFromPlugIns();
    // Runs every plug-in's permission item, which adds its permissions to Permissions.
    virtual void LoadPermissionsFromPlugIns();
    // Asked by LogOut(true); the product asks the user. Here the answer is yes.
    virtual bool ConfirmLogOut();

private:
    void RunPlugInItems(const QString &ItemTypeID);

    std::unique_ptr<TZOLTDataListList> FConfigList;
    std::unique_ptr<TZOLTDataList> FPermissions;
    std::vector<TInterfacePtr<IZOLTLoginCallback>> FCallbacks;
    bool FLoggedIn = false;
};
