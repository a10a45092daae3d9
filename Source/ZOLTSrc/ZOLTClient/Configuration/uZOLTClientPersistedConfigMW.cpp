#include "uZOLTClientPersistedConfigMW.h"

#include "uZOLTConnection.h"

#include "RTL/SysUtils.h"

TZOLTClientPersistedConfigMW::TZOLTClientPersistedConfigMW(
    TInterfacePtr<IZOLTEncryption> AEncryption)
    : TZOLTClientPersistedConfig(std::move(AEncryption)) {}

TZOLTClientPersistedConfigMW::~TZOLTClientPersistedConfigMW() = default;

void TZOLTClientPersistedConfigMW::AddItemsToPersistedConfig() {
    TZOLTClientPersistedConfig::AddItemsToPersistedConfig();
    FConnections = NeedConnectionList();
    if (!FConnections)
        throw EAssertionFailed(QStringLiteral("Connections cannot be nil"));
}

void TZOLTClientPersistedConfigMW::ReadAll() {
    TZOLTClientPersistedConfig::ReadAll();
    if (FConnections)
        FConnections->ReadFromStorage();
}

void TZOLTClientPersistedConfigMW::WriteAll() {
    TZOLTClientPersistedConfig::WriteAll();
    if (FConnections)
        FConnections->WriteToStorage();
}
