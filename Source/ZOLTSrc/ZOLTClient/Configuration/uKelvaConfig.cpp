/*
 * Encrypts the values of a database list and moves its text to and from the legacy service.
 * TKelvaConfig forwards its hooks to the TKelvaConfigIOHandler it owns, and the handler asks its
 * sources afresh on each call instead of keeping a service or an encryption object. A source given
 * to the constructor takes precedence over TLegacySvcClient or the globals.
 */
#include "uKelvaConfig.h"

#include "uLegacySvcClient.h"
#include "uZOLTGlobals.h"

#include "KVSvrCore_Intf.h"

#include "RTL/SysUtils.h"

TKelvaConfigIOHandler::TKelvaConfigIOHandler() = default;

TKelvaConfigIOHandler::TKelvaConfigIOHandler(TLegacySvcSource ALegacySvc,
                                             TEncryptionSource AEncryption)
    : FLegacySvc(std::move(ALegacySvc))
    , FEncryption(std::move(AEncryption)) {}

TKelvaConfigIOHandler::~TKelvaConfigIOHandler() = default;

TInterfacePtr<IZOLTEncryption> TKelvaConfigIOHandler::Encryption() const {
    TInterfacePtr<IZOLTEncryption> Result;
    if (FEncryption)
        Result = FEncryption();
    else if (TZOLTGlobals *Globals = ZOLTGlobals())
        Result = Globals->Encryption;
    // A given source that returns null does not fall back to the globals. Missing globals or an
    // unset object end here too, so callers can use the result unchecked.
    if (!Result)
        throw EAssertionFailed(QStringLiteral("TKelvaConfigIOHandler: no encryption object"));
    return Result;
}

// Item "Theme" under lookup ID 12 gets the default key followed by "Theme12". Renaming an item
// therefore makes its stored values unreadable.
QString TKelvaConfigIOHandler::Key(const TZOLTDataListItem &Item, int ConfigLookupID) const {
    return Encryption()->DefaultKey() + Item.ItemName + QString::number(ConfigLookupID);
}

QString TKelvaConfigIOHandler::OnEncryptString(const QString &Value, const TZOLTDataListItem &Item,
                                               int ConfigLookupID) {
    return Encryption()->EncryptString(Value, Key(Item, ConfigLookupID));
}

QString TKelvaConfigIOHandler::OnDecryptString(const QString &Value, const TZOLTDataListItem &Item,
                                               int ConfigLookupID) {
    return Encryption()->DecryptString(Value, Key(Item, ConfigLookupID));
}

QString TKelvaConfigIOHandler::OnReadConfigFromDB(const QString &ConfigName, int ConfigLookupID) {
    if (FLegacySvc)
        return FLegacySvc()->ReadConfig(ConfigName, ConfigLookupID);
    // Client is a local, so it stays alive until the call has returned.
    TLegacySvcClient Client;
    return Client.LegacySvc()->ReadConfig(ConfigName, ConfigLookupID);
}

void TKelvaConfigIOHandler::OnWriteConfigFromDB(const QString &ConfigName, int ConfigLookupID,
                                                const QString &Text) {
    if (FLegacySvc) {
        FLegacySvc()->WriteConfig(ConfigName, ConfigLookupID, Text);
        return;
    }
    TLegacySvcClient Client;
    Client.LegacySvc()->WriteConfig(ConfigName, ConfigLookupID, Text);
}

TKelvaConfig::TKelvaConfig(const QString &AConfigName,
                           std::unique_ptr<TKelvaConfigIOHandler> AIOHandler)
    : TZOLTDataListDB(AConfigName)
    , FIOHandler(AIOHandler ? std::move(AIOHandler) : std::make_unique<TKelvaConfigIOHandler>()) {}

TKelvaConfig::~TKelvaConfig() = default;

QString TKelvaConfig::OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) {
    // The key uses the ConfigLookupID member, while reading and writing receive the ID as an
    // argument; the two must agree for values to decrypt.
    return FIOHandler->OnEncryptString(Value, Item, ConfigLookupID);
}

QString TKelvaConfig::OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) {
    return FIOHandler->OnDecryptString(Value, Item, ConfigLookupID);
}

QString TKelvaConfig::OnReadConfigFromDB(const QString &ConfigName, int LookupID) {
    // Resetting first keeps values of a previously loaded ID from surviving where the new text
    // lacks them. If the read then raises, the list is left at its defaults.
    ResetToDefaults();
    return FIOHandler->OnReadConfigFromDB(ConfigName, LookupID);
}

void TKelvaConfig::OnWriteConfigFromDB(const QString &ConfigName, int LookupID,
                                       const QString &Value) {
    FIOHandler->OnWriteConfigFromDB(ConfigName, LookupID, Value);
}
