#include "uClientSvcPersistedConfig.h"

#include "uClientSvcSettingsFile.h"
#include "uZOLTConnectionListXML.h"
#include "uZOLTModuleListXML.h"
#include "uZOLTScannerSettingListXML.h"

#include "uClientConsts.h"

namespace {

const QString SMain = QLatin1String(ClientConsts.Main.ConfigName);
const QString SDataLists = QStringLiteral("DataLists");
const QString SModules = QStringLiteral("Modules");
const QString SConnections = QStringLiteral("Connections");
const QString SScannerSettings = QStringLiteral("ScannerSettings");
const QString SConfigVersion = QLatin1String(ClientConsts.Main.ConfigVersion);

// Keys are deleted only once the file holds the list, so a failed write loses nothing.
void DeleteEmptyLegacyKeys(TZOLTRegistry &Registry) {
    Registry.DeleteKeyIfEmpty(ClientSvcLegacyClientKey());
    Registry.DeleteKeyIfEmpty(ClientSvcLegacyBaseKey());
}

} // namespace

TClientDataListXML::TClientDataListXML(const QString &AFileName, IZOLTEncryption *AEncryption,
                                       const QString &AConfigName,
                                       const QString &ADataListsNodeName,
                                       const QString &ARootSettingsNodeName)
    : TZOLTDataListXML(AFileName, ARootSettingsNodeName, ADataListsNodeName, AConfigName)
    , FEncryption(AEncryption) {}

TClientDataListXML::~TClientDataListXML() = default;

QString TClientDataListXML::OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) {
    return FEncryption->EncryptString(Value, Item.ItemName);
}

QString TClientDataListXML::OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) {
    return FEncryption->DecryptString(Value, Item.ItemName);
}

TClientDataListRegistry::TClientDataListRegistry(HKEY ARootKey, IZOLTEncryption *AEncryption,
                                                 const QString &AConfigName,
                                                 const QString &AConfigRootKey)
    : TZOLTDataListRegistry(ARootKey, AConfigName, AConfigRootKey)
    , FEncryption(AEncryption) {}

TClientDataListRegistry::~TClientDataListRegistry() = default;

QString TClientDataListRegistry::OnEncryptString(const QString &Value,
                                                 const TZOLTDataListItem &Item) {
    return FEncryption->EncryptString(Value, Item.ItemName);
}

QString TClientDataListRegistry::OnDecryptString(const QString &Value,
                                                 const TZOLTDataListItem &Item) {
    return FEncryption->DecryptString(Value, Item.ItemName);
}

TClientSvcPersistedConfig::TClientSvcPersistedConfig(TInterfacePtr<IZOLTEncryption> AEncryption)
    : TZOLTClientPersistedConfigMW(std::move(AEncryption)) {}

TClientSvcPersistedConfig::~TClientSvcPersistedConfig() {
    FScannerSettings.reset();
}

QString TClientSvcPersistedConfig::PersistedConfigFilePath() {
    return ClientSvcSettingsFileName();
}

QString TClientSvcPersistedConfig::RootSettingsNodeName() {
    return QLatin1String(ClientConsts.RootSettingsNodeName);
}

void TClientSvcPersistedConfig::AddItemsToPersistedConfig() {
    TZOLTClientPersistedConfigMW::AddItemsToPersistedConfig();
    FindDataList(QLatin1String(ClientConsts.Main.ConfigName))
        ->AddConfigItem(QLatin1String(ClientConsts.Main.UpdaterMode), std::int32_t(0));
    FScannerSettings = std::make_unique<TZOLTScannerSettingListXML>(
        PersistedConfigFilePath(), SScannerSettings, RootSettingsNodeName());
}

std::unique_ptr<TZOLTModuleList> TClientSvcPersistedConfig::NeedModuleList() {
    return std::make_unique<TZOLTModuleListXML>(PersistedConfigFilePath(), SModules,
                                                RootSettingsNodeName());
}

std::unique_ptr<TZOLTDataList> TClientSvcPersistedConfig::NewDataList(const QString &ConfigName) {
    return std::make_unique<TClientDataListXML>(PersistedConfigFilePath(), Encryption(), ConfigName,
                                                SDataLists, RootSettingsNodeName());
}

std::unique_ptr<TZOLTConnectionList> TClientSvcPersistedConfig::NeedConnectionList() {
    return std::make_unique<TZOLTConnectionListXML>(PersistedConfigFilePath(), SConnections,
                                                    RootSettingsNodeName());
}

void TClientSvcPersistedConfig::ReadAll() {
    TZOLTClientPersistedConfigMW::ReadAll();
    FScannerSettings->ReadFromStorage();
}

void TClientSvcPersistedConfig::WriteAll() {
    TZOLTClientPersistedConfigMW::WriteAll();
    FScannerSettings->WriteToStorage();
}

QString ClientSvcLegacyBaseKey() {
    return QStringLiteral("\\SOFTWARE\\Quorlan\\Kelvaro\\5.0\\");
}

QString ClientSvcLegacyClientKey() {
    return ClientSvcLegacyBaseKey() + QStringLiteral("Client\\");
}

bool ClientSvcMigrateModuleList(TClientSvcPersistedConfig &Config) {
    TZOLTRegistry registry(HKEY_LOCAL_MACHINE);
    const QString key = ClientSvcLegacyClientKey() + SModules;
    if (!registry.KeyExists(key))
        return false;
    TZOLTModuleListRegistry legacy(HKEY_LOCAL_MACHINE, key);
    legacy.ReadModuleList();
    Config.ModuleList()->CopyValuesFrom(legacy);
    Config.ModuleList()->WriteModuleList();
    registry.DeleteKeyRecursive(key);
    DeleteEmptyLegacyKeys(registry);
    return true;
}

bool ClientSvcMigrateConnections(TClientSvcPersistedConfig &Config) {
    TZOLTRegistry registry(HKEY_LOCAL_MACHINE);
    const QString key = ClientSvcLegacyClientKey() + SConnections;
    if (!registry.KeyExists(key))
        return false;
    TZOLTConnectionListRegistry legacy(HKEY_LOCAL_MACHINE, key);
    legacy.ReadFromStorage();
    Config.Connections()->CopyItemsFrom(legacy);
    Config.Connections()->WriteToStorage();
    registry.DeleteKeyRecursive(key);
    DeleteEmptyLegacyKeys(registry);
    return true;
}

bool ClientSvcMigrateScannerSettings(TClientSvcPersistedConfig &Config) {
    TZOLTRegistry registry(HKEY_LOCAL_MACHINE);
    const QString key = ClientSvcLegacyClientKey() + SScannerSettings;
    if (!registry.KeyExists(key))
        return false;
    TZOLTScannerSettingListRegistry legacy(HKEY_LOCAL_MACHINE, key);
    legacy.ReadFromStorage();
    Config.ScannerSettings()->CopyItemsFrom(legacy);
    Config.ScannerSettings()->WriteToStorage();
    registry.DeleteKeyRecursive(key);
    DeleteEmptyLegacyKeys(registry);
    return true;
}

bool ClientSvcMigrateDataList(TClientSvcPersistedConfig &Config, TZOLTDataList &DataList) {
    const bool isMain = DataList.ConfigName() == SMain;
    const QString clientKey = ClientSvcLegacyClientKey();
    const QString key = isMain ? clientKey : clientKey + DataList.ConfigName() + QLatin1Char('\\');
    TZOLTRegistry registry(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(key))
        return false;
    const bool hasValues = !registry.GetValueNames().isEmpty();
    registry.CloseKey();
    if (!hasValues)
        return false;

    TClientDataListRegistry legacy(HKEY_LOCAL_MACHINE, Config.Encryption(), DataList.ConfigName(),
                                   key);
    legacy.CopyItemsFrom(DataList);
    legacy.ReadConfigFromStorage();
    DataList.CopyValuesFrom(legacy, true);
    if (isMain)
        if (TZOLTDataListItem *version = DataList.LookUp(SConfigVersion))
            version->SetAsInteger(2);
    DataList.WriteConfigToStorage();

    if (isMain) {
        // The values of "Main" sit in the client key itself, beside the other lists' sub-keys.
        if (registry.OpenKey(key, false)) {
            for (const QString &name : registry.GetValueNames())
                registry.DeleteValue(name);
            registry.CloseKey();
        }
        if (registry.KeyExists(clientKey + SMain))
            registry.DeleteKeyRecursive(clientKey + SMain);
    } else {
        registry.DeleteKeyRecursive(key);
    }
    DeleteEmptyLegacyKeys(registry);
    return true;
}
