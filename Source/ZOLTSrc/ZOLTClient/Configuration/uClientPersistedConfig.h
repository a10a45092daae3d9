#pragma once

#include "KVLibGlobal.h"
#include "uZOLTClientPersistedConfigMW.h"
#include "uZOLTConnection.h"
#include "uZOLTModuleList.h"
#include "uZOLTScannerSettings.h"

#include "uZOLTDataList.h"

#include "RTL/Interfaces.h"

#include <memory>

class IKelvaSvc;
class TZOLTConnectionMW;
class TZOLTDataListItemMW;
class TZOLTDataListMW;
class TZOLTScannerSettingMW;

// The product's workstation configuration: every list is read from and written to the local
// client service (KelvaSvc), which keeps them in SETTINGS.XML. Service errors are not caught
// here: they reach the caller.

// The contract's forms of the workstation lists, which the client and the local client service
// map alike. Enumerations go by ordinal; a connection type or bandwidth out of range reads as
// SetConnectionTypeInt and SetBandwidthTypeInt take it.
KVLIB_EXPORT void ConnectionToMW(const TZOLTConnection &Source, TZOLTConnectionMW &Target);
KVLIB_EXPORT void ConnectionFromMW(const TZOLTConnectionMW &Source, TZOLTConnection &Target);
KVLIB_EXPORT void ScannerSettingToMW(const TZOLTScannerSetting &Source,
                                     TZOLTScannerSettingMW &Target);
KVLIB_EXPORT void ScannerSettingFromMW(const TZOLTScannerSettingMW &Source,
                                       TZOLTScannerSetting &Target);
// The list, not a root, with every item and all its members.
KVLIB_EXPORT std::unique_ptr<TZOLTDataListMW> DataListToMW(const TZOLTDataList &List);
// The value is set without marking the item modified; then Modified is the wire's.
KVLIB_EXPORT void DataListItemFromMW(const TZOLTDataListItemMW &Source, TZOLTDataListItem &Target);

// A setting list kept by the local client service. Values travel as text in the clear over the
// local socket: protecting items flagged Encrypted is the service's business, so the hooks
// leave values as they are. New items are not encrypted and must exist.
class KVLIB_EXPORT TClientDataList : public TZOLTDataList {
public:
    TClientDataList(const QString &AConfigName, TInterfacePtr<IKelvaSvc> AKelvaSvc);
    ~TClientDataList() override;

    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    std::unique_ptr<TZOLTDataListItem> NeedNewItem(const QString &ItemName,
                                                   TZOLTDataListItemDataType DataType) override;
    // The request carries the items with their defaults; the answer defines the list: every
    // local item is replaced by the returned ones, not modified.
    void ReadConfigFromStorage() override;
    void WriteConfigToStorage() override;

private:
    TInterfacePtr<IKelvaSvc> FKelvaSvc;
};

class KVLIB_EXPORT TClientModuleList : public TZOLTModuleList {
public:
    explicit TClientModuleList(TInterfacePtr<IKelvaSvc> AKelvaSvc);
    ~TClientModuleList() override;

    void ReadModuleList() override;
    void WriteModuleList() override;

private:
    TInterfacePtr<IKelvaSvc> FKelvaSvc;
};

class KVLIB_EXPORT TClientConnectionList : public TZOLTConnectionList {
public:
    explicit TClientConnectionList(TInterfacePtr<IKelvaSvc> AKelvaSvc);
    ~TClientConnectionList() override;

    // Replaces the list by the service's.
    void ReadFromStorage() override;
    void WriteToStorage() override;

private:
    TInterfacePtr<IKelvaSvc> FKelvaSvc;
};

class KVLIB_EXPORT TClientScannerSettingList : public TZOLTScannerSettingList {
public:
    explicit TClientScannerSettingList(TInterfacePtr<IKelvaSvc> AKelvaSvc);
    ~TClientScannerSettingList() override;

    // Replaces the list by the service's.
    void ReadFromStorage() override;

protected:
    void DoWriteToStorage() override;

private:
    TInterfacePtr<IKelvaSvc> FKelvaSvc;
};

// The lists: "Main" (ConfigVersion, EnableAdvancedLogging, UpdaterMode, IgnoreVersionCheck),
// "Logging", "ExceptionHandling", the module list, the connections and the scanner settings.
// Make it with CreatePersistedConfig<TClientPersistedConfig>(ReadAll, Encryption, KelvaSvc).
class KVLIB_EXPORT TClientPersistedConfig : public TZOLTClientPersistedConfigMW {
public:
    // The encryption object is kept, not used: the service protects what needs it.
    TClientPersistedConfig(TInterfacePtr<IZOLTEncryption> AEncryption,
                           TInterfacePtr<IKelvaSvc> AKelvaSvc);
    ~TClientPersistedConfig() override;

    void AddItemsToPersistedConfig() override;
    std::unique_ptr<TZOLTModuleList> NeedModuleList() override;
    std::unique_ptr<TZOLTDataList> NewDataList(const QString &ConfigName) override;
    std::unique_ptr<TZOLTConnectionList> NeedConnectionList() override;
    // The base's lists, then the scanner settings.
    void ReadAll() override;
    void WriteAll() override;

    IKelvaSvc *KelvaSvc() const { return FKelvaSvc.get(); }
    // Nil before Create.
    TZOLTScannerSettingList *ScannerSettings() const { return FScannerSettings.get(); }

private:
    TInterfacePtr<IKelvaSvc> FKelvaSvc;
    std::unique_ptr<TZOLTScannerSettingList> FScannerSettings;
};
