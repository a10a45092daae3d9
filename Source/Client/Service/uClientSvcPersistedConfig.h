#pragma once

#include "uZOLTClientPersistedConfigMW.h"
#include "uZOLTRegistry.h"
#include "uZOLTScannerSettings.h"

#include "uZOLTDataListXML.h"
#include "uZOLTEncryption.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>
#include <utility>

// A data list of TStore whose items flagged Encrypted are stored through the encryption
// object, keyed by the item's name.
template <class TStore> class TClientSvcEncryptedDataList : public TStore {
public:
    template <class... Args>
    explicit TClientSvcEncryptedDataList(IZOLTEncryption *AEncryption, Args &&...args)
        : TStore(std::forward<Args>(args)...)
        , FEncryption(AEncryption) {}

    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override {
        return FEncryption->EncryptString(Value, Item.ItemName);
    }
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override {
        return FEncryption->DecryptString(Value, Item.ItemName);
    }

private:
    TInterfacePtr<IZOLTEncryption> FEncryption;
};

// A data list of the settings file.
class TClientDataListXML : public TClientSvcEncryptedDataList<TZOLTDataListXML> {
public:
    TClientDataListXML(const QString &AFileName, IZOLTEncryption *AEncryption,
                       const QString &AConfigName, const QString &ADataListsNodeName,
                       const QString &ARootSettingsNodeName);
};

// The same list as an older version kept it in the registry; read only by the migration.
class TClientDataListRegistry : public TClientSvcEncryptedDataList<TZOLTDataListRegistry> {
public:
    TClientDataListRegistry(HKEY ARootKey, IZOLTEncryption *AEncryption, const QString &AConfigName,
                            const QString &AConfigRootKey);
};

// The service's view of SETTINGS.XML: the data lists "Main" and "Logging" (and whichever a
// request names), the module list, the connections and the scanner settings, each a store of
// its own over the same file. Made for one operation and freed after it:
// CreatePersistedConfig<TClientSvcPersistedConfig>(ReadAll, Encryption).
class TClientSvcPersistedConfig : public TZOLTClientPersistedConfigMW {
public:
    explicit TClientSvcPersistedConfig(TInterfacePtr<IZOLTEncryption> AEncryption);
    ~TClientSvcPersistedConfig() override;

    // The program folder's "SETTINGS.XML", its root element "ClientSettings".
    static QString PersistedConfigFilePath();
    static QString RootSettingsNodeName();

    // The base's lists, "UpdaterMode" in "Main", then the scanner settings.
    void AddItemsToPersistedConfig() override;
    std::unique_ptr<TZOLTModuleList> NeedModuleList() override;
    std::unique_ptr<TZOLTDataList> NewDataList(const QString &ConfigName) override;
    std::unique_ptr<TZOLTConnectionList> NeedConnectionList() override;
    // The base's lists, then the scanner settings.
    void ReadAll() override;
    void WriteAll() override;

    // Nil before Create.
    TZOLTScannerSettingList *ScannerSettings() const { return FScannerSettings.get(); }

private:
    std::unique_ptr<TZOLTScannerSettingList> FScannerSettings;
};

// The registry copy of a list that an older version left (on this system, in the OS layer's
// registry-shaped store, root HKEY_LOCAL_MACHINE, key "\SOFTWARE\Quorlan\Kelvaro\5.0\Client\").
// Run before a list is read: when the copy is there, the list becomes the copy, is written to
// the file, and the copy is deleted (only after the file was written); true then, and the list
// must not be read from the file again.
bool ClientSvcMigrateModuleList(TClientSvcPersistedConfig &Config);
bool ClientSvcMigrateConnections(TClientSvcPersistedConfig &Config);
bool ClientSvcMigrateScannerSettings(TClientSvcPersistedConfig &Config);
// A data list's copy counts only when its key holds at least one value.
bool ClientSvcMigrateDataList(TClientSvcPersistedConfig &Config, TZOLTDataList &DataList);

// The legacy keys, for tests and tools.
QString ClientSvcLegacyBaseKey();
QString ClientSvcLegacyClientKey();
