#include "uZOLTRegistry.h"

#include "uKelvaEncryption.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QLoggingCategory>

#include <vector>

// Key and item names only: values may be secrets.
Q_LOGGING_CATEGORY(lcZOLTRegistry, "kelva.registry", QtInfoMsg)

namespace {

QString WithTrailingBackslash(const QString &Key) {
    if (Key.isEmpty() || Key.endsWith(QLatin1Char('\\')))
        return Key;
    return Key + QLatin1Char('\\');
}

// The class library's ReadString answers an empty text for a missing value; a required value
// must fail the read instead.
QString ReadRequiredString(const TRegistry &Reg, const QString &Name) {
    if (!Reg.ValueExists(Name))
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(Name));
    return Reg.ReadString(Name);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TZOLTRegistry

TZOLTRegistry::TZOLTRegistry() = default;

TZOLTRegistry::TZOLTRegistry(HKEY ARootKey)
    : TRegistry(ARootKey) {}

TZOLTRegistry::~TZOLTRegistry() = default;

qint32 TZOLTRegistry::ReadIfExists(const QString &ValueName, qint32 Default) {
    return ValueExists(ValueName) ? ReadInteger(ValueName) : Default;
}

QString TZOLTRegistry::ReadIfExists(const QString &ValueName, const QString &Default) {
    return ValueExists(ValueName) ? ReadString(ValueName) : Default;
}

bool TZOLTRegistry::ReadIfExists(const QString &ValueName, bool Default) {
    return ValueExists(ValueName) ? ReadBool(ValueName) : Default;
}

TDateTime TZOLTRegistry::ReadIfExists(const QString &ValueName, TDateTime Default) {
    return ValueExists(ValueName) ? ReadDateTime(ValueName) : Default;
}

bool TZOLTRegistry::DeleteKeyIfEmpty(const QString &Key) {
    const QString Path = AbsoluteKey(Key);
    if (!OpenKeyReadOnly(Path))
        return false;
    const bool Empty = !HasSubKeys() && GetValueNames().isEmpty();
    CloseKey();
    return Empty && DeleteKey(Path);
}

void TZOLTRegistry::DeleteKeyRecursive(const QString &Key) {
    if (Key.trimmed().isEmpty())
        throw Exception(QStringLiteral("Key cannot be blank"));
    const QString Path = WithTrailingBackslash(AbsoluteKey(Key));
    TZOLTRegistry Walker(RootKey());
    if (!Walker.OpenKeyReadOnly(Path))
        return;
    for (const QString &Sub : Walker.GetKeyNames())
        Walker.DeleteKeyRecursive(Path + Sub);
    Walker.CloseKey();
    Walker.DeleteKey(Path);
}

// ---------------------------------------------------------------------------------------------
// TZOLTDataListRegistry

TZOLTDataListRegistry::TZOLTDataListRegistry(HKEY ARootKey, const QString &AConfigName,
                                             const QString &AConfigRootKey)
    : TZOLTDataList(AConfigName)
    , FRootKey(ARootKey)
    , FConfigRootKey(WithTrailingBackslash(AConfigRootKey)) {
    SetStoreItemValsAsString(true);
    SetForceUppercaseConfigName(false);
}

TZOLTDataListRegistry::~TZOLTDataListRegistry() = default;

QString TZOLTDataListRegistry::OnEncryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

QString TZOLTDataListRegistry::OnDecryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

std::unique_ptr<TZOLTDataListItem>
TZOLTDataListRegistry::NeedNewItem(const QString &ItemName, TZOLTDataListItemDataType DataType) {
    return NewStoredItem(ItemName, DataType, false);
}

void TZOLTDataListRegistry::CheckItem(const TZOLTDataListItem &Item) const {
    if (Item.Encrypted && Item.DataType != TZOLTDataListItemDataType::idtString)
        throw Exception(Item.ItemName +
                        QStringLiteral(": item cannot be encrypted and not a string type"));
    if (Item.DataType != TZOLTDataListItemDataType::idtString &&
        Item.DataType != TZOLTDataListItemDataType::idtInteger)
        throw Exception(QStringLiteral("Item.DataType not supported!"));
}

void TZOLTDataListRegistry::ReadConfigFromStorage() {
    qCDebug(lcZOLTRegistry) << "Enter TZOLTDataListRegistry.ReadConfigFromStorage" << ConfigName();
    if (FConfigRootKey.isEmpty())
        throw EAssertionFailed(QStringLiteral("No ConfigRootKey specified"));
    ResetToDefaults();
    TZOLTRegistry Reg(FRootKey);
    if (!Reg.KeyExists(FConfigRootKey))
        Reg.CreateKey(FConfigRootKey);
    if (!Reg.OpenKeyReadOnly(FConfigRootKey))
        return;
    // Everything is read and checked before any item changes, so a value that fails leaves the
    // whole list at its defaults.
    std::vector<std::pair<TZOLTDataListItem *, QString>> Values;
    std::vector<TZOLTDataListItem *> Missing;
    for (int I = 0; I < Count(); ++I) {
        TZOLTDataListItem *Item = Items(I);
        CheckItem(*Item);
        if (!Reg.ValueExists(Item->ItemName)) {
            if (Item->ForceExistance)
                Missing.push_back(Item);
            continue;
        }
        if (Item->DataType == TZOLTDataListItemDataType::idtString) {
            const QString Stored = Reg.ReadString(Item->ItemName);
            // An empty value keeps the default; an empty text would not decrypt.
            if (Stored.isEmpty())
                continue;
            Values.emplace_back(Item, Item->Encrypted ? OnDecryptString(Stored, *Item) : Stored);
        } else {
            Values.emplace_back(Item, QString::number(Reg.ReadInteger(Item->ItemName)));
        }
    }
    for (const auto &[Item, Value] : Values)
        Item->SetValueNoModify(Value);
    for (TZOLTDataListItem *Item : Missing)
        Item->Modified = true;
    qCDebug(lcZOLTRegistry) << "Exit TZOLTDataListRegistry.ReadConfigFromStorage" << ConfigName();
}

void TZOLTDataListRegistry::WriteConfigToStorage() {
    qCDebug(lcZOLTRegistry) << "Enter TZOLTDataListRegistry.WriteConfigToStorage" << ConfigName();
    if (FConfigRootKey.isEmpty())
        throw EAssertionFailed(QStringLiteral("No ConfigRootKey specified"));
    TZOLTRegistry Reg(FRootKey);
    if (!Reg.OpenKey(FConfigRootKey, true))
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(FConfigRootKey));
    for (int I = 0; I < Count(); ++I) {
        TZOLTDataListItem *Item = Items(I);
        if (!Item->Modified || (!Item->ForceExistance && Item->Value() == Item->DefaultValue))
            continue;
        CheckItem(*Item);
        if (Item->DataType == TZOLTDataListItemDataType::idtString)
            Reg.WriteString(Item->ItemName, Item->Encrypted ? OnEncryptString(Item->Value(), *Item)
                                                            : Item->Value());
        else
            Reg.WriteInteger(Item->ItemName, StrToInt(Item->Value()));
        Item->Modified = false;
        qCDebug(lcZOLTRegistry) << "  wrote" << Item->ItemName;
    }
    qCDebug(lcZOLTRegistry) << "Exit TZOLTDataListRegistry.WriteConfigToStorage" << ConfigName();
}

// ---------------------------------------------------------------------------------------------
// TZOLTConnectionListRegistry

TZOLTConnectionListRegistry::TZOLTConnectionListRegistry(HKEY ARootKey, const QString &AKey,
                                                         TInterfacePtr<IZOLTEncryption> AEncryption)
    : FRootKey(ARootKey)
    // Sub-key paths are the key and the connection's name run together.
    , FKey(WithTrailingBackslash(AKey))
    , FEncryption(AEncryption ? std::move(AEncryption)
                              : TInterfacePtr<IZOLTEncryption>(NewInterfaced<TKelvaEncryption>())) {
}

TZOLTConnectionListRegistry::~TZOLTConnectionListRegistry() = default;

// Under the encryption's default key (the deployment's setting), not a key anyone could read
// off the value's name.
QString TZOLTConnectionListRegistry::EncryptPassphrase(const QString &PassPhrase) const {
    if (PassPhrase.isEmpty())
        return QString();
    return EncryptMarkedValue(*FEncryption, PassPhrase);
}

QString TZOLTConnectionListRegistry::DecryptPassphrase(const QString &Stored,
                                                       const QString &ConnectionName) const {
    try {
        return DecryptMarkedValue(*FEncryption, Stored);
    } catch (const Exception &) {
        // A wrong key or a damaged value: taking the text as the pass phrase would be worse.
        throw ERegistryException(
            QStringLiteral("The pass phrase of connection '%1' cannot be decrypted")
                .arg(ConnectionName));
    }
}

void TZOLTConnectionListRegistry::ReadFromStorage() {
    qCDebug(lcZOLTRegistry) << "Enter TZOLTConnectionListRegistry.ReadFromStorage";
    if (FKey.isEmpty())
        throw Exception(QStringLiteral("No key specified!"));
    const TZOLTConnectionConfigConsts &Names = ZOLTConnectionConsts().Config();
    TZOLTRegistry Reg(FRootKey);
    if (!Reg.OpenKeyReadOnly(FKey))
        return;
    std::vector<std::unique_ptr<TZOLTConnection>> Read;
    for (const QString &Name : Reg.GetKeyNames()) {
        TZOLTRegistry Sub(FRootKey);
        if (!Sub.OpenKeyReadOnly(FKey + Name))
            continue;
        auto Connection = std::make_unique<TZOLTConnection>();
        Connection->ConnectionName = Name;
        Connection->AutoDiscovery = Sub.ReadIfExists(Names.AutoDiscovery, false);
        Connection->DiscoveryPort = Sub.ReadIfExists(Names.DiscoveryPort, qint32(8090));
        Connection->ServerAddr = ReadRequiredString(Sub, Names.ServerAddr);
        Connection->Port = Sub.ReadInteger(Names.Port);
        Connection->SetConnectionTypeInt(Sub.ReadInteger(Names.ConnectionType));
        Connection->SetBandwidthTypeInt(Sub.ReadInteger(Names.BandwidthType));
        Connection->PollIntervalInMS = Sub.ReadIfExists(Names.PollIntervalInMS, qint32(10));
        Connection->OrderID = Sub.ReadIfExists(Names.OrderID, qint32(-1));
        Connection->EncryptionEnabled = Sub.ReadIfExists(Names.EncryptionEnabled, false);
        Connection->EncryptionPassphrase =
            DecryptPassphrase(Sub.ReadIfExists(Names.EncryptionPassphrase, ""), Name);
        Read.push_back(std::move(Connection));
    }
    for (auto &Connection : Read)
        Add(std::move(Connection));
    qCDebug(lcZOLTRegistry) << "Exit TZOLTConnectionListRegistry.ReadFromStorage";
}

void TZOLTConnectionListRegistry::WriteToStorage() {
    qCDebug(lcZOLTRegistry) << "Enter TZOLTConnectionListRegistry.WriteToStorage";
    if (FKey.isEmpty())
        throw Exception(QStringLiteral("No key specified!"));
    const TZOLTConnectionConfigConsts &Names = ZOLTConnectionConsts().Config();
    TZOLTRegistry Reg(FRootKey);
    if (Reg.KeyExists(FKey))
        Reg.DeleteKey(FKey);
    Reg.CreateKey(FKey);
    for (int I = 0; I < Count(); ++I) {
        const TZOLTConnection &Connection = *Items(I);
        TZOLTRegistry Sub(FRootKey);
        if (!Sub.OpenKey(FKey + Connection.ConnectionName, true))
            throw ERegistryException(
                QStringLiteral("Failed to create key %1").arg(FKey + Connection.ConnectionName));
        Sub.WriteBool(Names.AutoDiscovery, Connection.AutoDiscovery);
        Sub.WriteInteger(Names.DiscoveryPort, Connection.DiscoveryPort);
        Sub.WriteString(Names.ServerAddr, Connection.ServerAddr);
        Sub.WriteInteger(Names.Port, Connection.Port);
        Sub.WriteInteger(Names.ConnectionType, Connection.GetConnectionTypeInt());
        Sub.WriteInteger(Names.BandwidthType, Connection.GetBandwidthTypeInt());
        Sub.WriteInteger(Names.PollIntervalInMS, Connection.PollIntervalInMS);
        Sub.WriteInteger(Names.OrderID, Connection.OrderID);
        Sub.WriteBool(Names.EncryptionEnabled, Connection.EncryptionEnabled);
        Sub.WriteString(Names.EncryptionPassphrase,
                        EncryptPassphrase(Connection.EncryptionPassphrase));
    }
    qCDebug(lcZOLTRegistry) << "Exit TZOLTConnectionListRegistry.WriteToStorage";
}

// ---------------------------------------------------------------------------------------------
// TZOLTModuleListRegistry

TZOLTModuleListRegistry::TZOLTModuleListRegistry(HKEY ARootKey, const QString &AKey)
    : FRootKey(ARootKey)
    , FKey(AKey) {}

TZOLTModuleListRegistry::~TZOLTModuleListRegistry() = default;

void TZOLTModuleListRegistry::ReadModuleList() {
    if (FKey.isEmpty())
        throw Exception(QStringLiteral("No key specified!"));
    Clear();
    TZOLTRegistry Reg(FRootKey);
    if (Reg.OpenKeyReadOnly(FKey))
        FromStringList(Reg.GetValueNames());
}

void TZOLTModuleListRegistry::WriteModuleList() {
    if (FKey.isEmpty())
        throw Exception(QStringLiteral("No key specified!"));
    TZOLTRegistry Reg(FRootKey);
    if (Reg.KeyExists(FKey))
        Reg.DeleteKey(FKey);
    if (!Reg.OpenKey(FKey, true))
        return;
    for (int I = 0; I < Count(); ++I)
        Reg.WriteString(Strings(I), QString());
}
