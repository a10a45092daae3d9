#include "uZOLTClientPersistedConfig.h"

#include "uZOLTLogin.h"
#include "uZOLTModuleList.h"

#include "uZOLTCodeSitePersistedConfig.h"

#include "RTL/SysUtils.h"

TZOLTClientPersistedConfig::TZOLTClientPersistedConfig(TInterfacePtr<IZOLTEncryption> AEncryption)
    : FEncryption(std::move(AEncryption))
    , FConfigList(std::make_unique<TZOLTDataListList>()) {}

TZOLTClientPersistedConfig::~TZOLTClientPersistedConfig() = default;

void TZOLTClientPersistedConfig::Create(bool AReadAll) {
    if (FCreated)
        throw EInvalidOpException(
            QStringLiteral("TZOLTClientPersistedConfig.Create: already created"));
    FCreated = true;
    AddItemsToPersistedConfig();
    FModuleList = NeedModuleList();
    if (!FModuleList)
        throw EAssertionFailed(QStringLiteral("ModuleList cannot be nil"));
    if (AReadAll)
        ReadAll();
}

void TZOLTClientPersistedConfig::AddItemsToPersistedConfig() {
    const TZOLTClientConfigMainConsts &Main = ZOLTClientConfigConsts.Main;
    TZOLTDataList *MainList = NewConfigDataList(Main.ConfigName);
    MainList->AddConfigItem(Main.ConfigVersion, std::int32_t(Main.ConfigVersionValue));
    MainList->AddConfigItem(Main.EnableAdvancedLogging, false)->ForceExistance = false;
    ZOLTCodeSitePersistedConfig::InitDataList(
        *NewConfigDataList(ZOLTCodeSitePersistedConfig::Consts().ConfigName));
}

std::unique_ptr<TZOLTModuleList> TZOLTClientPersistedConfig::NeedModuleList() {
    return std::make_unique<TZOLTModuleListMemory>();
}

std::unique_ptr<TZOLTDataList> TZOLTClientPersistedConfig::NewDataList(const QString &ConfigName) {
    return std::make_unique<TZOLTMemoryDataList>(ConfigName);
}

void TZOLTClientPersistedConfig::ReadAll() {
    if (FModuleList)
        FModuleList->ReadModuleList();
    FConfigList->ReadAll();
}

void TZOLTClientPersistedConfig::WriteAll() {
    if (FModuleList)
        FModuleList->WriteModuleList();
    FConfigList->WriteAll();
}

TZOLTDataList *TZOLTClientPersistedConfig::NewConfigDataList(const QString &ConfigName) {
    return FConfigList->Add(NewDataList(ConfigName));
}

TZOLTDataList *TZOLTClientPersistedConfig::FindDataList(const QString &ConfigName) const {
    return FConfigList->FindByConfigName(ConfigName);
}

TZOLTDataList *TZOLTClientPersistedConfig::DataList(const QString &ConfigName) {
    if (TZOLTDataList *Found = FindDataList(ConfigName))
        return Found;
    return NewConfigDataList(ConfigName);
}
