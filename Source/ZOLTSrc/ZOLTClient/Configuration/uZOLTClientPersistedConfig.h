#pragma once

#include "KVLibGlobal.h"

#include "uZOLTDataList.h"
#include "uZOLTEncryption.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QLatin1StringView>
#include <QString>

#include <memory>
#include <utility>

class TZOLTModuleList;

struct TZOLTClientConfigMainConsts {
    QLatin1StringView ConfigName;
    QLatin1StringView ConfigVersion;
    int ConfigVersionValue;
    QLatin1StringView EnableAdvancedLogging;
};

struct TZOLTClientConfigModulesConsts {
    QLatin1StringView ConfigName;
};

struct TZOLTClientConfigConsts {
    TZOLTClientConfigMainConsts Main;
    TZOLTClientConfigModulesConsts Modules;
};

inline constexpr TZOLTClientConfigConsts ZOLTClientConfigConsts{
    {QLatin1StringView("Main"), QLatin1StringView("ConfigVersion"), 2,
     QLatin1StringView("EnableAdvancedLogging")},
    {QLatin1StringView("Modules")}};

// The workstation's persisted configuration, which the globals hold and free: named setting
// lists, the module list and, in descendants, the connections and scanner settings. Where each
// list is kept is decided by the need hooks: this base keeps everything in memory (what tests
// and programs without a local service use); the product's client keeps it through the local
// client service, the service itself in SETTINGS.XML.
//
// Made in two steps because the need hooks are virtual: construct, then Create (or use
// CreatePersistedConfig, which does both).
class KVLIB_EXPORT TZOLTClientPersistedConfig : public TObject {
public:
    // AEncryption is kept for descendants; it may be nil.
    explicit TZOLTClientPersistedConfig(TInterfacePtr<IZOLTEncryption> AEncryption = {});
    TZOLTClientPersistedConfig(const TZOLTClientPersistedConfig &) = delete;
    TZOLTClientPersistedConfig &operator=(const TZOLTClientPersistedConfig &) = delete;
    ~TZOLTClientPersistedConfig() override;

    // The setting lists (AddItemsToPersistedConfig), the module list (NeedModuleList), then
    // ReadAll when asked. Runs once.
    void Create(bool AReadAll);
    bool Created() const { return FCreated; }

    // The lists, in the order they were made. "Main" (ConfigVersion 2, EnableAdvancedLogging
    // false and not forced to exist), then "Logging"; descendants add theirs after the base's.
    virtual void AddItemsToPersistedConfig();
    virtual std::unique_ptr<TZOLTModuleList> NeedModuleList();
    // A new, empty list of this configuration's storage.
    virtual std::unique_ptr<TZOLTDataList> NewDataList(const QString &ConfigName);
    // The module list, then every setting list in order; descendants add theirs after.
    virtual void ReadAll();
    virtual void WriteAll();
    // NewDataList appended to ConfigList.
    virtual TZOLTDataList *NewConfigDataList(const QString &ConfigName);

    // The list of that name (without regard to case), else nil.
    TZOLTDataList *FindDataList(const QString &ConfigName) const;
    // The list of that name, made (empty) when there is none yet.
    TZOLTDataList *DataList(const QString &ConfigName);

    IZOLTEncryption *Encryption() const { return FEncryption.get(); }
    TZOLTDataListList &ConfigList() const { return *FConfigList; }
    // Nil before Create.
    TZOLTModuleList *ModuleList() const { return FModuleList.get(); }

private:
    TInterfacePtr<IZOLTEncryption> FEncryption;
    std::unique_ptr<TZOLTDataListList> FConfigList;
    std::unique_ptr<TZOLTModuleList> FModuleList;
    bool FCreated = false;
};

// Constructs T with Args and runs its Create; an exception from Create frees the object.
template <class T, class... Args>
std::unique_ptr<T> CreatePersistedConfig(bool ReadAll, Args &&...args) {
    auto Config = std::make_unique<T>(std::forward<Args>(args)...);
    Config->Create(ReadAll);
    return Config;
}
