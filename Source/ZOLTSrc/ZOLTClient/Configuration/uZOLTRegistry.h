#pragma once

#include "KVLibGlobal.h"
#include "uZOLTConnection.h"
#include "uZOLTModuleList.h"

#include "uZOLTDataList.h"
#include "uZOLTEncryption.h"

#include "OS/Registry.h"
#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

// The registry back-ends of the workstation settings that older installations kept in the
// registry. Only the local client service reads them, once, to move their contents into its own
// store. On this system they read the registry-shaped store of the OS layer.

// The platform's registry with typed reads that fall back to a default, and two deletions.
class KVLIB_EXPORT TZOLTRegistry : public TRegistry {
public:
    TZOLTRegistry();
    explicit TZOLTRegistry(HKEY ARootKey);
    ~TZOLTRegistry() override;

    // The stored value when the value exists, else Default.
    qint32 ReadIfExists(const QString &ValueName, qint32 Default);
    QString ReadIfExists(const QString &ValueName, const QString &Default);
    // A text literal would otherwise choose the Boolean form.
    QString ReadIfExists(const QString &ValueName, const char *Default) {
        return ReadIfExists(ValueName, QString::fromUtf8(Default));
    }
    bool ReadIfExists(const QString &ValueName, bool Default);
    TDateTime ReadIfExists(const QString &ValueName, TDateTime Default);

    // Deletes the key when it has neither sub-keys nor values; whether it was deleted (false
    // when it cannot be opened). Leaves no key open.
    bool DeleteKeyIfEmpty(const QString &Key);
    // Every sub-key depth first, then the key. "Key cannot be blank" for an empty key; a key that
    // cannot be opened is left alone.
    void DeleteKeyRecursive(const QString &Key);
};

// A data list kept as registry values of ConfigRootKey: text items as strings (through the
// encryption hooks when Encrypted), integer items as integers. Values are kept as text and the
// list name keeps its case; new items are not encrypted and must exist.
class KVLIB_EXPORT TZOLTDataListRegistry : public TZOLTDataList {
public:
    // A trailing backslash is added to AConfigRootKey when it has none.
    TZOLTDataListRegistry(HKEY ARootKey, const QString &AConfigName, const QString &AConfigRootKey);
    ~TZOLTDataListRegistry() override;

    // The values go to the registry as they are; descendants that protect values override both.
    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    std::unique_ptr<TZOLTDataListItem> NeedNewItem(const QString &ItemName,
                                                   TZOLTDataListItemDataType DataType) override;
    // Defaults first, then every item that has a value that is not empty. An item that must
    // exist and has none is marked modified, so that the next write makes it.
    void ReadConfigFromStorage() override;
    // Writes the modified items that must exist or differ from their defaults.
    void WriteConfigToStorage() override;

    HKEY RootKey() const { return FRootKey; }
    const QString &ConfigRootKey() const { return FConfigRootKey; }

private:
    void CheckItem(const TZOLTDataListItem &Item) const;

    HKEY FRootKey;
    QString FConfigRootKey;
};

// The connections as sub-keys of Key, one per connection, named by its name. The pass phrase is
// stored encrypted through AEncryption under its default key (nil: the product's encryption);
// a pass phrase that an older version wrote in the clear still reads.
class KVLIB_EXPORT TZOLTConnectionListRegistry : public TZOLTConnectionList {
public:
    // A trailing backslash is added to AKey when it has none.
    TZOLTConnectionListRegistry(HKEY ARootKey, const QString &AKey,
                                TInterfacePtr<IZOLTEncryption> AEncryption = {});
    ~TZOLTConnectionListRegistry() override;

    // Appends what the key holds (the list is not emptied first). "Server", "Port",
    // "ConnectionType" and "BandwidthType" must exist; when one is missing, or an encrypted pass
    // phrase does not decrypt, the read raises and appends nothing.
    void ReadFromStorage() override;
    // Replaces the whole key, so connections no longer in the list disappear.
    void WriteToStorage() override;

    HKEY RootKey() const { return FRootKey; }
    const QString &Key() const { return FKey; }

private:
    QString EncryptPassphrase(const QString &PassPhrase) const;
    QString DecryptPassphrase(const QString &Stored, const QString &ConnectionName) const;

    HKEY FRootKey;
    QString FKey;
    TInterfacePtr<IZOLTEncryption> FEncryption;
};

// The module files as the value names of Key, each value an empty text.
class KVLIB_EXPORT TZOLTModuleListRegistry : public TZOLTModuleList {
public:
    TZOLTModuleListRegistry(HKEY ARootKey, const QString &AKey);
    ~TZOLTModuleListRegistry() override;

    void ReadModuleList() override;
    void WriteModuleList() override;

    HKEY RootKey() const { return FRootKey; }
    const QString &Key() const { return FKey; }

private:
    HKEY FRootKey;
    QString FKey;
};
