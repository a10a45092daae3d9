#pragma once

#include "KVLibGlobal.h"

#include "uZOLTDataList.h"
#include "uZOLTEncryption.h"

#include "RTL/Interfaces.h"

#include <functional>
#include <memory>

class ILegacySvc;

// The practice's setting lists, kept in the database by the legacy service: one text of
// name=value lines per (upper-cased list name, lookup ID): ("APPLICATION", 0), ("USERS", user
// ID), ("GROUPS", group ID), ("PERMISSION", group ID). Every value is encrypted under a key made
// of the encryption object's default key, the item's name and the lookup ID, so a value copied
// to another user or item does not read back.
class KVLIB_EXPORT TKelvaConfigIOHandler {
public:
    // Where the service and the encryption come from; unset, the session's legacy service for
    // each call and the globals' encryption object.
    using TLegacySvcSource = std::function<TInterfacePtr<ILegacySvc>()>;
    using TEncryptionSource = std::function<TInterfacePtr<IZOLTEncryption>()>;

    TKelvaConfigIOHandler();
    TKelvaConfigIOHandler(TLegacySvcSource ALegacySvc, TEncryptionSource AEncryption);
    ~TKelvaConfigIOHandler();

    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item,
                            int ConfigLookupID);
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item,
                            int ConfigLookupID);
    QString OnReadConfigFromDB(const QString &ConfigName, int ConfigLookupID);
    void OnWriteConfigFromDB(const QString &ConfigName, int ConfigLookupID, const QString &Text);

private:
    TInterfacePtr<IZOLTEncryption> Encryption() const;
    QString Key(const TZOLTDataListItem &Item, int ConfigLookupID) const;

    TLegacySvcSource FLegacySvc;
    TEncryptionSource FEncryption;
};

// One database list. Written only when an item was modified, and then whole.
class KVLIB_EXPORT TKelvaConfig : public TZOLTDataListDB {
public:
    // The handler is owned; nil makes the default one.
    explicit TKelvaConfig(const QString &AConfigName,
                          std::unique_ptr<TKelvaConfigIOHandler> AIOHandler = nullptr);
    ~TKelvaConfig() override;

    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    // Every item gets its default first.
    QString OnReadConfigFromDB(const QString &ConfigName, int LookupID) override;
    void OnWriteConfigFromDB(const QString &ConfigName, int LookupID,
                             const QString &Value) override;

    TKelvaConfigIOHandler &IOHandler() const { return *FIOHandler; }

private:
    std::unique_ptr<TKelvaConfigIOHandler> FIOHandler;
};
