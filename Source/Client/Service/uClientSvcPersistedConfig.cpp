/*
 * Binds the client configuration to the settings file and moves lists from the old registry layout
 * into it. The base class asks the Need and New methods for its stores, and each gets the same
 * file and root element but a list element of its own. The scanner settings are kept beside the
 * base's lists, so reading and writing everything is extended to cover them. The migration
 * functions work on a configuration that is already set up: registry copy into the list, list into
 * the file, and only then is the copy deleted.
 */
#include "uClientSvcPersistedConfig.h"

#include "uClientSvcSettingsFile.h"
#include "uZOLTConnectionListXML.h"
#include "uZOLTModuleListXML.h"
#include "uZOLTScannerSettingListXML.h"

#include "uClientConsts.h"

#include <functional>

namespace {

const QString SMain = QLatin1String(ClientConsts.Main.ConfigName);
const QString SDataLists = QStringLiteral("DataLists");
const QString SModules = QStringLiteral("Modules");
const QString SConnections = QStringLiteral("Connections");
const QString SScannerSettings = QStringLiteral("ScannerSettings");
const QString SConfigVersion = QLatin1String(ClientConsts.Main.ConfigVersion);

// Keys are deleted only once the file holds the list, so a failed write loses nothing.
void DeleteEmptyLegacyKeys(TZOLTRegistry &Registry) {
    // The client key lies under the base key, so it has to go first for the base key to become
    // empty.
    Registry.DeleteKeyIfEmpty(ClientSvcLegacyClientKey());
    Registry.DeleteKeyIfEmpty(ClientSvcLegacyBaseKey());
}

// When the list's sub-key of the client key is there, MoveList reads it into the store's list
// and writes that to the file; then the sub-key goes, and the keys above it when empty.
bool MigrateListKey(const QString &ListName, const std::function<void(const QString &)> &MoveList) {
    TZOLTRegistry registry(HKEY_LOCAL_MACHINE);
    const QString key = ClientSvcLegacyClientKey() + ListName;
    if (!registry.KeyExists(key))
        return false;
    // An exception from reading or writing leaves here before the deletion, so the key is still
    // there for the next attempt.
    MoveList(key);
    registry.DeleteKeyRecursive(key);
    DeleteEmptyLegacyKeys(registry);
    return true;
}

} // namespace

// The base takes these strings in another order: file, root element, lists element, list name. All
// are QString, so a swapped pair would still compile and address the wrong element.
TClientDataListXML::TClientDataListXML(const QString &AFileName, IZOLTEncryption *AEncryption,
                                       const QString &AConfigName,
                                       const QString &ADataListsNodeName,
                                       const QString &ARootSettingsNodeName)
    : TClientSvcEncryptedDataList(AEncryption, AFileName, ARootSettingsNodeName, ADataListsNodeName,
                                  AConfigName) {}

// AConfigRootKey is the full path of the key that holds the values, not a parent to which the
// list's name is added; ClientSvcMigrateDataList works it out.
TClientDataListRegistry::TClientDataListRegistry(HKEY ARootKey, IZOLTEncryption *AEncryption,
                                                 const QString &AConfigName,
                                                 const QString &AConfigRootKey)
    : TClientSvcEncryptedDataList(AEncryption, ARootKey, AConfigName, AConfigRootKey) {}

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
    // The base goes first, because the "Main" list must exist when FindDataList looks for it; the
    // result is used directly.
    TZOLTClientPersistedConfigMW::AddItemsToPersistedConfig();
    FindDataList(QLatin1String(ClientConsts.Main.ConfigName))
        ->AddConfigItem(QLatin1String(ClientConsts.Main.UpdaterMode), std::int32_t(0));
    // ReadAll and WriteAll use this object without a check, so this method must have run before
    // either of them.
    FScannerSettings = std::make_unique<TZOLTScannerSettingListXML>(
        PersistedConfigFilePath(), SScannerSettings, RootSettingsNodeName());
}

std::unique_ptr<TZOLTModuleList> TClientSvcPersistedConfig::NeedModuleList() {
    return std::make_unique<TZOLTModuleListXML>(PersistedConfigFilePath(), SModules,
                                                RootSettingsNodeName());
}

// Each data list is a separate store under the common "DataLists" element. It gets the encryption
// object for its items flagged Encrypted.
std::unique_ptr<TZOLTDataList> TClientSvcPersistedConfig::NewDataList(const QString &ConfigName) {
    return std::make_unique<TClientDataListXML>(PersistedConfigFilePath(), Encryption(), ConfigName,
                                                SDataLists, RootSettingsNodeName());
}

// Takes no encryption object, unlike the registry form of the same list that
// ClientSvcMigrateConnections reads.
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

// Ends in a backslash, as does the client key, because the names of sub-keys are appended
// directly.
QString ClientSvcLegacyBaseKey() {
    return QStringLiteral("\\SOFTWARE\\Quorlan\\Kelvaro\\5.0\\");
}

QString ClientSvcLegacyClientKey() {
    return ClientSvcLegacyBaseKey() + QStringLiteral("Client\\");
}

// The values pass through a temporary registry list: that list reads the key, the configuration's
// list copies it, and the configuration's list writes the file. The other two list migrations
// follow the same path.
bool ClientSvcMigrateModuleList(TClientSvcPersistedConfig &Config) {
    return MigrateListKey(SModules, [&](const QString &Key) {
        TZOLTModuleListRegistry legacy(HKEY_LOCAL_MACHINE, Key);
        legacy.ReadModuleList();
        Config.ModuleList()->CopyValuesFrom(legacy);
        Config.ModuleList()->WriteModuleList();
    });
}

bool ClientSvcMigrateConnections(TClientSvcPersistedConfig &Config) {
    return MigrateListKey(SConnections, [&](const QString &Key) {
        TZOLTConnectionListRegistry legacy(HKEY_LOCAL_MACHINE, Key, Config.Encryption());
        legacy.ReadFromStorage();
        Config.Connections()->CopyItemsFrom(legacy);
        Config.Connections()->WriteToStorage();
    });
}

bool ClientSvcMigrateScannerSettings(TClientSvcPersistedConfig &Config) {
    return MigrateListKey(SScannerSettings, [&](const QString &Key) {
        TZOLTScannerSettingListRegistry legacy(HKEY_LOCAL_MACHINE, Key);
        legacy.ReadFromStorage();
        Config.ScannerSettings()->CopyItemsFrom(legacy);
        Config.ScannerSettings()->WriteToStorage();
    });
}

bool ClientSvcMigrateDataList(TClientSvcPersistedConfig &Config, TZOLTDataList &DataList) {
    // "Main" has no sub-key of its own: its values are looked for in "Client\" itself, while
    // "Logging" gives "Client\Logging\".
    const bool isMain = DataList.ConfigName() == SMain;
    const QString clientKey = ClientSvcLegacyClientKey();
    const QString key = isMain ? clientKey : clientKey + DataList.ConfigName() + QLatin1Char('\\');
    TZOLTRegistry registry(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(key))
        return false;
    // For "Main" the key may exist merely as the parent of other lists' sub-keys. Without this
    // test an empty copy would replace what the file holds.
    const bool hasValues = !registry.GetValueNames().isEmpty();
    registry.CloseKey();
    if (!hasValues)
        return false;

    TClientDataListRegistry legacy(HKEY_LOCAL_MACHINE, Config.Encryption(), DataList.ConfigName(),
                                   key);
    // The registry list takes over the items of DataList before it reads, so both lists work on
    // the same set of items.
    legacy.CopyItemsFrom(DataList);
    legacy.ReadConfigFromStorage();
    DataList.CopyValuesFrom(legacy, true);
    // Done after the copying, which could otherwise put the registry's number back. A list without
    // this item is left as it is.
    if (isMain)
        if (TZOLTDataListItem *version = DataList.LookUp(SConfigVersion))
            version->SetAsInteger(2);
    // Must stay ahead of the deletions below: if writing raises, the registry copy survives and
    // can be migrated again.
    DataList.WriteConfigToStorage();

    if (isMain) {
        // The values of "Main" sit in the client key itself, beside the other lists' sub-keys.
        if (registry.OpenKey(key, false)) {
            // Only the values go. Deleting the key itself would take along the sub-keys of lists
            // that have not been migrated yet.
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
