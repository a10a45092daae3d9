#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPlugInManager.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Creates the object of an item; may be empty.
using TZOLTPlugInFactoryProc = std::function<TInterfacePtr<IZOLTPlugInItemIntf>()>;
// Adds items on every GetItems call.
using TZOLTPlugInGetItemsProc = std::function<void(
    const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList, TZOLTPlugInItemList &ItemList,
    const QString &PlugInFileName, const QString &CustomStrData)>;
using TZOLTPlugInGetItemProc =
    std::function<void(const QString &ItemTypeID, const QString &Index,
                       const QString &CustomStrData, TInterfacePtr<IZOLTPlugInItemIntf> &Item)>;

enum class TZOLTPlugInClientHelperConfigType { hctBoolean, hctString, hctInteger };

struct KVLIB_EXPORT TZOLTPlugInClientHelperPerm {
    QString PermID;
    QString PermName;
    std::int32_t PermVal = 0;
};

struct KVLIB_EXPORT TZOLTPlugInClientHelperConfig {
    QString ConfigName;
    QString ConfigItemName;
    QString ConfigValStr;
    bool ConfigValBool = false;
    std::int32_t ConfigValInt = 0;
    TZOLTPlugInClientHelperConfigType ConfigValType = TZOLTPlugInClientHelperConfigType::hctString;
};

// A registered item and the procedure that creates its object; owns the item.
struct KVLIB_EXPORT TZOLTPlugInClientHelperEntry {
    std::unique_ptr<TZOLTPlugInItem> Item;
    TZOLTPlugInFactoryProc FactoryProc;
};

// The module side of the plug-in contract: the registry every module's plug-in object (its
// TPlugIn) descends from. The module's units register items, groups, permissions and
// configuration items into it when the module is loaded; the host asks it through
// IZOLTPlugInIntf. Owned by the module, so interface references do not count.
class KVLIB_EXPORT TZOLTPlugInClientHelper : public TZOLTInterfacedObjectNoRef,
                                             public IZOLTPlugInIntf {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTPlugInIntf)

public:
    // Registers the hidden permission and configuration items, each under a new ID.
    TZOLTPlugInClientHelper();
    TZOLTPlugInClientHelper(const TZOLTPlugInClientHelper &) = delete;
    TZOLTPlugInClientHelper &operator=(const TZOLTPlugInClientHelper &) = delete;
    ~TZOLTPlugInClientHelper() override;

    // Takes the item over. Raises on a nil item or an item of the same type and ID.
    virtual void AddPlugInItem(std::unique_ptr<TZOLTPlugInItem> Item,
                               TZOLTPlugInFactoryProc FactoryProc = {});
    // What another library added to this object while it was loaded, taken back at its unload
    // (its factory lives in that library). False when no such item is here.
    bool RemovePlugInItem(const QString &ItemTypeID, const QString &Index);
    virtual void AddPlugInGroup(std::unique_ptr<TZOLTPlugInGroup> Group);
    virtual void AddGetItemProc(TZOLTPlugInGetItemProc Proc);
    virtual void AddGetItemsProc(TZOLTPlugInGetItemsProc Proc);

    // Bits: view 1, add 2, edit 4, delete 8, execute 16. Raises on a blank ID or name and on an
    // ID or name already registered.
    void AddPermission(const QString &PermID, const QString &PermName, std::int32_t PermVal);
    // The name serves as the ID.
    void AddPermission(const QString &PermName, std::int32_t PermVal);
    // For the configuration list named ConfigName; no duplicate check.
    void AddConfigItem(const QString &ConfigName, const QString &ConfigItemName, bool Value);
    void AddConfigItem(const QString &ConfigName, const QString &ConfigItemName,
                       const QString &Value);
    void AddConfigItem(const QString &ConfigName, const QString &ConfigItemName,
                       const char *Value) {
        AddConfigItem(ConfigName, ConfigItemName, QString::fromUtf8(Value));
    }
    void AddConfigItem(const QString &ConfigName, const QString &ConfigItemName,
                       std::int32_t Value);
    TZOLTPlugInGroup *GetGroup(const TZOLTPlugInGroupList &GroupList, const QString &GroupID) const;

    // IZOLTPlugInIntf
    void ExecuteItem(const QString &ItemTypeID, const QString &Index,
                     const QString &CustomStrData) override;
    TInterfacePtr<IZOLTPlugInItemIntf> CreateInstance(const QString &ItemTypeID,
                                                      const QString &Index,
                                                      const QString &CustomStrData) override;
    void GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                  TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                  const QString &CustomStrData) override;

    const QString &PermID() const { return FPermID; }
    const QString &ConfigID() const { return FConfigID; }
    int ItemCount() const { return int(FItemList.size()); }
    const std::vector<TZOLTPlugInClientHelperPerm> &Perms() const { return FPerms; }
    const std::vector<TZOLTPlugInClientHelperConfig> &Configs() const { return FConfigs; }

protected:
    TZOLTPlugInGroupList FGrpList{true};
    std::vector<TZOLTPlugInClientHelperEntry> FItemList;
    std::vector<TZOLTPlugInGetItemsProc> FGetItemsProcList;
    std::vector<TZOLTPlugInGetItemProc> FGetItemProcList;
    std::vector<TZOLTPlugInClientHelperPerm> FPerms;
    std::vector<TZOLTPlugInClientHelperConfig> FConfigs;
    QString FPermID;
    QString FConfigID;
};

// Registers into a file's plug-in object when the file is loaded: a static object of the unit.
//     const TZOLTPlugInRegistrar Registrar([] { PlugIn()->AddPlugInItem(...); });
// Unregistering (from the framework's own registries) belongs in Finalization, which runs when
// the file is unloaded.
class KVLIB_EXPORT TZOLTPlugInRegistrar {
public:
    explicit TZOLTPlugInRegistrar(const std::function<void()> &Initialization,
                                  std::function<void()> Finalization = {});
    TZOLTPlugInRegistrar(const TZOLTPlugInRegistrar &) = delete;
    TZOLTPlugInRegistrar &operator=(const TZOLTPlugInRegistrar &) = delete;
    ~TZOLTPlugInRegistrar();

private:
    std::function<void()> FFinalization;
};

// This library's own plug-in object: made on first use, freed when the library is unloaded.
// Its units register on it; its GetZOLTPlugInInterface hands it out.
KVLIB_EXPORT TZOLTPlugInClientHelper *ZOLTLibPlugIn();
