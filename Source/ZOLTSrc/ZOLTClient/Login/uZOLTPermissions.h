#pragma once

#include "KVLibGlobal.h"
#include "uZOLTLoginInclude.h"
#include "uZOLTPermissionsInclude.h"

#include "uZOLTDataList.h"

#include "RTL/Interfaces.h"

#include <QHash>
#include <QString>

#include <cstdint>

// The bits of a permission's value. An executable item (17) is checked with perView; the
// execute bit only changes the wording of a refusal.
struct TZOLTPermissionBits {
    static constexpr std::int32_t View = 1;
    static constexpr std::int32_t Add = 2;
    static constexpr std::int32_t Edit = 4;
    static constexpr std::int32_t Delete = 8;
    static constexpr std::int32_t Execute = 16;
    // What data that can be edited registers, and what an action registers.
    static constexpr std::int32_t Modify = View | Add | Edit | Delete;
    static constexpr std::int32_t ExecuteItem = View | Execute;
};

// The logged-in group's permission values: one item per permission, ItemName the key,
// ItemDesc the display name, the value its bit set (packed integer form). Owned by the login,
// which hands out IZOLTPermissions without reference counting.
//
// The login sets ConfigLookupID to the group while logged in and to 0 when logged out, and
// calls ClearValues at logout so that no group's rights outlive its session. Group 1, and
// everybody while the session's emergency access is enabled, passes every check.
//
// The storage hooks keep each group's text in memory; the product's list reaches the server.
class KVLIB_EXPORT TZOLTPermissions : public TZOLTDataListDB, public IZOLTPermissions {
public:
    // SessionObj (the login) must be given; its IZOLTSessionEmergencyAccess is taken when it
    // has one. Raises EAssertionFailed without one.
    TZOLTPermissions(const QString &ConfigName, IInterface *SessionObj);
    ~TZOLTPermissions() override;

    // IInterface: owned by the login, so references do not count.
    HRESULT QueryInterface(const TGUID &IID, void **Obj) override;
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }

    // False for an unknown key (after PermissionNotFound) and for a refusal (after
    // PermissionDenied, which tells the user unless Silent).
    bool GetPermission(const QString &ItemName, TZOLTPermissionFlag Flag, bool Silent) override;
    // Level 1 view, 2 add, 4 edit, 8 delete; any other raises
    // "Unhandled GetPermission Level: " and the number.
    bool GetPermission(const QString &ItemName, int Level, bool ShowMessage);

    // Adds every permission of the master list in its order, its value as the default; with
    // ClearExisting the list is emptied first.
    void LoadFromMasterList(bool ClearExisting);
    // Every value 0 (nothing granted), not marked modified; the next read brings the group's.
    void ClearValues();

    // The in-memory storage.
    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnReadConfigFromDB(const QString &ConfigName, int LookupID) override;
    void OnWriteConfigFromDB(const QString &ConfigName, int LookupID,
                             const QString &Value) override;

protected:
    // A refusal; nothing here. ShowMessage is false for a silent check.
    virtual void PermissionDenied(bool ShowMessage, const QString &ItemDesc,
                                  TZOLTPermissionFlag Flag, bool IsExecute);
    // An unknown key; nothing here (the product raises).
    virtual void PermissionNotFound(const QString &ItemName);

private:
    TInterfacePtr<IZOLTSessionEmergencyAccess> FEmergencyAccess;
    QHash<int, QString> FStored;
};

// Every permission the framework's units register, with its default value; read by each
// login's list at start-up. Never stored: reading yields nothing and writing does nothing.
class KVLIB_EXPORT TZOLTPermissionsMasterList : public TZOLTDataListDB {
public:
    TZOLTPermissionsMasterList();
    ~TZOLTPermissionsMasterList() override;

    // Value 15: view, add, edit, delete.
    void AddPermissionModify(const QString &PermID, const QString &PermName);
    // Value 17: view and execute.
    void AddPermissionExecute(const QString &PermID, const QString &PermName);
    // Both texts trimmed. Raises "PermID is blank.  PermName = " and the name, "PermName is
    // blank.  PermID = " and the key, or "PermID already added. PermID, PermName: " with key,
    // ", " and name when the key or the name is registered already.
    void InternalAddPermission(const QString &PermID, const QString &PermName, std::int32_t Value);
    // What a module's unit takes back when the module is unloaded; nothing for an unknown key.
    void RemovePermission(const QString &PermID);

    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnReadConfigFromDB(const QString &ConfigName, int LookupID) override;
    void OnWriteConfigFromDB(const QString &ConfigName, int LookupID,
                             const QString &Value) override;
};

// The process's master list, made on first use.
KVLIB_EXPORT TZOLTPermissionsMasterList *ZOLTPermissionsMasterList();
