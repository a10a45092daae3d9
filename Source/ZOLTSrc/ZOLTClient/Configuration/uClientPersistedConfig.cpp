/*
 * Converts the workstation's setting lists to and from the wire objects of the local client
 * service, and provides the list classes that load and save through it. TClientPersistedConfig
 * holds one IKelvaSvc reference and passes it to the module, connection, data and scanner lists it
 * creates, so they all talk to the same service object. A read gathers the answer in a temporary
 * first and changes the live list only afterwards; a write sends the whole list. The scanner
 * settings exist only once AddItemsToPersistedConfig has run, and until then ReadAll and WriteAll
 * pass over them.
 */
#include "uClientPersistedConfig.h"

#include "uClientConsts.h"
#include "uZOLTMadExceptPersistedConfig.h"

#include "KelvaSvcLib_Intf.h"

#include "RTL/SysUtils.h"

#include <QLoggingCategory>

// Names only: setting values may be secrets.
Q_LOGGING_CATEGORY(lcClientPersistedConfig, "kelva.persistedconfig", QtInfoMsg)

namespace {

// The check is made at use and not in the constructors, because a list may be built without a
// service, as the temporary one in ReadConfigFromStorage is. Who becomes the start of the message,
// as in "TClientModuleList.ReadModuleList: no local client service".
void CheckService(const TInterfacePtr<IKelvaSvc> &Svc, const char *Who) {
    if (!Svc)
        throw EAssertionFailed(
            QStringLiteral("%1: no local client service").arg(QLatin1String(Who)));
}

// Whatever is not an integer travels as a string. A further data type would need its own case both
// here and in FromWire, or it would come back as a string.
TZOLTDataListItemDataTypeMW ToWire(TZOLTDataListItemDataType Type) {
    return Type == TZOLTDataListItemDataType::idtInteger ? TZOLTDataListItemDataTypeMW::MWidtInteger
                                                         : TZOLTDataListItemDataTypeMW::MWidtString;
}

TZOLTDataListItemDataType FromWire(TZOLTDataListItemDataTypeMW Type) {
    return Type == TZOLTDataListItemDataTypeMW::MWidtInteger ? TZOLTDataListItemDataType::idtInteger
                                                             : TZOLTDataListItemDataType::idtString;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The contract's forms

void ConnectionToMW(const TZOLTConnection &Source, TZOLTConnectionMW &Target) {
    Target.SetConnectionName(Source.ConnectionName);
    Target.SetDiscoveryPort(Source.DiscoveryPort);
    Target.SetAutoDiscovery(Source.AutoDiscovery);
    // The two enumerations are matched by number alone, so their enumerators must keep the same
    // order on both sides.
    Target.SetConnectionType(TZOLTConnectionConnectionTypeMW(Source.GetConnectionTypeInt()));
    Target.SetBandwidthType(TZOLTConnectionBandwidthTypeMW(Source.GetBandwidthTypeInt()));
    Target.SetServerAddr(Source.ServerAddr);
    Target.SetPort(Source.Port);
    // The number is copied without scaling, so the wire's PollInterval is in the same unit as
    // PollIntervalInMS.
    Target.SetPollInterval(Source.PollIntervalInMS);
    Target.SetOrderID(Source.OrderID);
    Target.SetEncryptionEnabled(Source.EncryptionEnabled);
    Target.SetEncryptionPassphrase(Source.EncryptionPassphrase);
    Target.SetUniqueID(Source.UniqueID);
}

// Mirrors ConnectionToMW field by field. A field added to only one of the two would be lost
// between client and service.
void ConnectionFromMW(const TZOLTConnectionMW &Source, TZOLTConnection &Target) {
    Target.ConnectionName = Source.ConnectionName();
    Target.DiscoveryPort = Source.DiscoveryPort();
    Target.AutoDiscovery = Source.AutoDiscovery();
    Target.SetConnectionTypeInt(int(Source.ConnectionType()));
    Target.SetBandwidthTypeInt(int(Source.BandwidthType()));
    Target.ServerAddr = Source.ServerAddr();
    Target.Port = Source.Port();
    Target.PollIntervalInMS = Source.PollInterval();
    Target.OrderID = Source.OrderID();
    Target.EncryptionEnabled = Source.EncryptionEnabled();
    Target.EncryptionPassphrase = Source.EncryptionPassphrase();
    Target.UniqueID = Source.UniqueID();
}

void ScannerSettingToMW(const TZOLTScannerSetting &Source, TZOLTScannerSettingMW &Target) {
    Target.SetScanSettingID(Source.ScanSettingID);
    Target.SetScanSettingName(Source.ScanSettingName);
    Target.SetDataSource(Source.DataSource);
    // The enumerations are separate types, so the ordinal passes through int; ScanColorRes below
    // is carried the same way.
    Target.SetScanType(TZOLTScanTypeMW(int(Source.ScanType)));
    Target.SetScanTop(Source.ScanTop);
    Target.SetScanLeft(Source.ScanLeft);
    Target.SetScanHeight(Source.ScanHeight);
    Target.SetScanWidth(Source.ScanWidth);
    Target.SetBrightness(Source.Brightness);
    Target.SetContrast(Source.Contrast);
    Target.SetScanColorRes(TZOLTScanColorResolutionMW(int(Source.ScanColorRes)));
    Target.SetDPI(Source.DPI);
    Target.SetShowUI(Source.ShowUI);
    Target.SetUseADF(Source.UseADF);
    Target.SetDuplex(Source.Duplex);
    Target.SetUseSaveAhead(Source.UseSaveAhead);
}

void ScannerSettingFromMW(const TZOLTScannerSettingMW &Source, TZOLTScannerSetting &Target) {
    Target.ScanSettingID = Source.ScanSettingID();
    Target.ScanSettingName = Source.ScanSettingName();
    Target.DataSource = Source.DataSource();
    // Both enumerations are declared in the same order (paletted before colour); only the codes
    // stored in the settings file differ.
    Target.ScanType = TZOLTScanType(int(Source.ScanType()));
    Target.ScanTop = Source.ScanTop();
    Target.ScanLeft = Source.ScanLeft();
    Target.ScanHeight = Source.ScanHeight();
    Target.ScanWidth = Source.ScanWidth();
    Target.Brightness = Source.Brightness();
    Target.Contrast = Source.Contrast();
    Target.ScanColorRes = TZOLTScanColorResolution(int(Source.ScanColorRes()));
    Target.DPI = Source.DPI();
    Target.ShowUI = Source.ShowUI();
    Target.UseADF = Source.UseADF();
    Target.Duplex = Source.Duplex();
    Target.UseSaveAhead = Source.UseSaveAhead();
}

// The caller owns the returned list. Items go over in list order, whether modified or not, each
// with both its default and its current value. ItemDesc is not carried, which is why
// ReadConfigFromStorage has to restore descriptions itself.
std::unique_ptr<TZOLTDataListMW> DataListToMW(const TZOLTDataList &List) {
    auto Wire = std::make_unique<TZOLTDataListMW>();
    Wire->SetConfigName(List.ConfigName());
    Wire->SetIsRoot(false);
    Wire->SetStoreItemValsAsString(List.StoreItemValsAsString());
    Wire->SetForceUppercaseConfigName(List.ForceUppercaseConfigName());
    for (int I = 0; I < List.Count(); ++I) {
        const TZOLTDataListItem &Item = *List.Items(I);
        // Add returns an element that stays owned by the wire list's collection, so W is only
        // filled in here and not freed.
        TZOLTDataListItemMW *W = Wire->Items()->Add();
        W->SetItemName(Item.ItemName);
        W->SetDefaultValue(Item.DefaultValue);
        W->SetEncrypted(Item.Encrypted);
        W->SetDataType(ToWire(Item.DataType));
        W->SetForceExistance(Item.ForceExistance);
        W->SetModified(Item.Modified);
        W->SetValue(Item.Value());
    }
    return Wire;
}

// Fills an existing item and leaves its ItemDesc alone, since the wire item brings none.
void DataListItemFromMW(const TZOLTDataListItemMW &Source, TZOLTDataListItem &Target) {
    Target.ItemName = Source.ItemName();
    Target.DataType = FromWire(Source.DataType());
    Target.DefaultValue = Source.DefaultValue();
    Target.Encrypted = Source.Encrypted();
    Target.ForceExistance = Source.ForceExistance();
    Target.SetValueNoModify(Source.Value());
    Target.Modified = Source.Modified();
}

// ---------------------------------------------------------------------------------------------
// TClientDataList

TClientDataList::TClientDataList(const QString &AConfigName, TInterfacePtr<IKelvaSvc> AKelvaSvc)
    : TZOLTDataList(AConfigName)
    , FKelvaSvc(std::move(AKelvaSvc)) {
    // Both flags also travel in each request, through DataListToMW. With upper-casing off, a list
    // named "Main" is asked for as "Main" and not as "MAIN".
    SetStoreItemValsAsString(true);
    SetForceUppercaseConfigName(false);
}

TClientDataList::~TClientDataList() = default;

QString TClientDataList::OnEncryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

QString TClientDataList::OnDecryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

std::unique_ptr<TZOLTDataListItem>
TClientDataList::NeedNewItem(const QString &ItemName, TZOLTDataListItemDataType DataType) {
    return NewStoredItem(ItemName, DataType, false);
}

// Sends the current items as the request and takes over the answer. For example, with local items
// A and B and an answer of B and C, the list ends as B and C: A is gone, B keeps its local
// description, and C has none from here.
void TClientDataList::ReadConfigFromStorage() {
    qCDebug(lcClientPersistedConfig) << "ReadConfigFromStorage" << ConfigName();
    CheckService(FKelvaSvc, "TClientDataList.ReadConfigFromStorage");
    const std::unique_ptr<TZOLTDataListMW> Request = DataListToMW(*this);
    const std::unique_ptr<TZOLTDataListMW> Answer = FKelvaSvc->ReadDataList(Request.get());
    // A null answer is an error here, whereas the module, connection and scanner lists take it as
    // an empty list.
    if (!Answer)
        throw Exception(
            QStringLiteral("The local client service answered no list for %1").arg(ConfigName()));
    // Built aside, so a bad answer leaves the list as it was; descriptions stay by name.
    TClientDataList Read(ConfigName(), nullptr);
    TZOLTDataListItemsMW *WireItems = Answer->Items();
    for (int I = 0; I < WireItems->Count(); ++I) {
        const TZOLTDataListItemMW &W = *WireItems->GetItems(I);
        TZOLTDataListItem *Item = Read.Add();
        DataListItemFromMW(W, *Item);
        // LookUp searches this list, which still holds the old items at this point, so it has to
        // run before CopyItemsFrom.
        if (const TZOLTDataListItem *Old = LookUp(W.ItemName()))
            Item->ItemDesc = Old->ItemDesc;
    }
    // The descriptions are set aside by position and put back after the copy, so they do not
    // depend on whether CopyItemsFrom carries them over.
    std::vector<QString> Descriptions;
    for (int I = 0; I < Read.Count(); ++I)
        Descriptions.push_back(Read.Items(I)->ItemDesc);
    CopyItemsFrom(Read);
    // This relies on CopyItemsFrom yielding the same items in the same order as Read, as
    // Descriptions is indexed without a check. Clearing Modified overrides the flag that
    // DataListItemFromMW took from the wire: what was just read counts as unchanged.
    for (int I = 0; I < Count(); ++I) {
        Items(I)->Modified = false;
        Items(I)->ItemDesc = Descriptions[std::size_t(I)];
    }
}

void TClientDataList::WriteConfigToStorage() {
    qCDebug(lcClientPersistedConfig) << "WriteConfigToStorage" << ConfigName();
    CheckService(FKelvaSvc, "TClientDataList.WriteConfigToStorage");
    const std::unique_ptr<TZOLTDataListMW> Request = DataListToMW(*this);
    // The Modified flags are cleared only after this call returns. If it raises, they stay set and
    // the changes still show as unsaved.
    FKelvaSvc->WriteDataList(Request.get());
    for (int I = 0; I < Count(); ++I)
        Items(I)->Modified = false;
}

// ---------------------------------------------------------------------------------------------
// TClientModuleList

TClientModuleList::TClientModuleList(TInterfacePtr<IKelvaSvc> AKelvaSvc)
    : FKelvaSvc(std::move(AKelvaSvc)) {}

TClientModuleList::~TClientModuleList() = default;

void TClientModuleList::ReadModuleList() {
    CheckService(FKelvaSvc, "TClientModuleList.ReadModuleList");
    const std::unique_ptr<TStringArray> Modules = FKelvaSvc->ReadModuleList();
    QStringList Names;
    // A null answer counts as no modules. The live list is touched once, by FromStringList, after
    // all the names have been collected.
    if (Modules)
        for (int I = 0; I < Modules->Count(); ++I)
            Names.append(Modules->GetItems(I));
    FromStringList(Names);
}

void TClientModuleList::WriteModuleList() {
    CheckService(FKelvaSvc, "TClientModuleList.WriteModuleList");
    // The array lives on the stack and is lent to the service for the call only, so the pointer
    // must not be kept beyond it. The connection and scanner writes lend their wire lists in the
    // same way.
    TStringArray Modules;
    for (int I = 0; I < Count(); ++I)
        Modules.Add(Strings(I));
    FKelvaSvc->WriteModuleList(&Modules);
}

// ---------------------------------------------------------------------------------------------
// TClientConnectionList

TClientConnectionList::TClientConnectionList(TInterfacePtr<IKelvaSvc> AKelvaSvc)
    : FKelvaSvc(std::move(AKelvaSvc)) {}

TClientConnectionList::~TClientConnectionList() = default;

void TClientConnectionList::ReadFromStorage() {
    qCDebug(lcClientPersistedConfig) << "ReadFromStorage"
                                     << "connections";
    CheckService(FKelvaSvc, "TClientConnectionList.ReadFromStorage");
    const std::unique_ptr<TZOLTConnectionListMW> Wire = FKelvaSvc->ReadConnectionList();
    std::vector<std::unique_ptr<TZOLTConnection>> Read;
    // Wire is tested in the loop condition, so a null answer leaves Read empty and the list ends
    // up cleared.
    for (int I = 0; Wire && I < Wire->Count(); ++I) {
        auto C = std::make_unique<TZOLTConnection>();
        ConnectionFromMW(*Wire->GetItems(I), *C);
        Read.push_back(std::move(C));
    }
    // Clearing waits until every connection has been converted, so an exception from the service
    // or the conversion leaves the old connections in place.
    Clear();
    // Ownership of each connection moves into the list, and Read is left holding null pointers.
    for (auto &C : Read)
        Add(std::move(C));
}

void TClientConnectionList::WriteToStorage() {
    qCDebug(lcClientPersistedConfig) << "WriteToStorage"
                                     << "connections";
    CheckService(FKelvaSvc, "TClientConnectionList.WriteToStorage");
    TZOLTConnectionListMW Wire;
    // Each wire element is created in place by Add and filled from the item at the same position,
    // so the order of the list is kept.
    for (int I = 0; I < Count(); ++I)
        ConnectionToMW(*Items(I), *Wire.Add());
    FKelvaSvc->WriteConnectionList(&Wire);
}

// ---------------------------------------------------------------------------------------------
// TClientScannerSettingList

TClientScannerSettingList::TClientScannerSettingList(TInterfacePtr<IKelvaSvc> AKelvaSvc)
    : FKelvaSvc(std::move(AKelvaSvc)) {}

TClientScannerSettingList::~TClientScannerSettingList() = default;

void TClientScannerSettingList::ReadFromStorage() {
    qCDebug(lcClientPersistedConfig) << "ReadFromStorage"
                                     << "scanner settings";
    CheckService(FKelvaSvc, "TClientScannerSettingList.ReadFromStorage");
    const std::unique_ptr<TZOLTScannerSettingListMW> Wire = FKelvaSvc->ReadScannerSettingList();
    // The settings are collected in a separate list, so a failing call or conversion leaves the
    // current ones untouched. A null answer gives an empty Read, and so an empty list.
    TZOLTScannerSettingListMemory Read;
    for (int I = 0; Wire && I < Wire->Count(); ++I)
        ScannerSettingFromMW(*Wire->GetItems(I), *Read.AddNew());
    CopyItemsFrom(Read);
}

// This override is protected and does just the sending; WriteAll goes through the base class's
// WriteToStorage.
void TClientScannerSettingList::DoWriteToStorage() {
    qCDebug(lcClientPersistedConfig) << "DoWriteToStorage"
                                     << "scanner settings";
    CheckService(FKelvaSvc, "TClientScannerSettingList.DoWriteToStorage");
    TZOLTScannerSettingListMW Wire;
    for (int I = 0; I < Count(); ++I)
        ScannerSettingToMW(*Items(I), *Wire.Add());
    FKelvaSvc->WriteScannerSettingList(&Wire);
}

// ---------------------------------------------------------------------------------------------
// TClientPersistedConfig

TClientPersistedConfig::TClientPersistedConfig(TInterfacePtr<IZOLTEncryption> AEncryption,
                                               TInterfacePtr<IKelvaSvc> AKelvaSvc)
    : TZOLTClientPersistedConfigMW(std::move(AEncryption))
    , FKelvaSvc(std::move(AKelvaSvc)) {}

TClientPersistedConfig::~TClientPersistedConfig() = default;

void TClientPersistedConfig::AddItemsToPersistedConfig() {
    TZOLTClientPersistedConfigMW::AddItemsToPersistedConfig();
    // The base call has to come first, because the "Main" list must already exist when it is
    // looked up here.
    TZOLTDataList *Main = DataList(ClientConsts.Main.ConfigName);
    // The explicit type makes this an integer item, while the plain false below makes a boolean
    // one.
    Main->AddConfigItem(ClientConsts.Main.UpdaterMode, std::int32_t(0));
    // New items of a client list must exist by default; this one is exempted and may be absent.
    Main->AddConfigItem(ClientConsts.Main.IgnoreVersionCheck, false)->ForceExistance = false;
    // The exception settings define their own items; this class only creates the list under the
    // name they ask for.
    ZOLTMadExceptPersistedConfig().InitDataList(
        *NewConfigDataList(ZOLTMadExceptPersistedConfig().Consts().ConfigName));
    // Unlike the module and connection lists, this one does not come from a Need method, so
    // ReadAll and WriteAll have to handle it themselves.
    FScannerSettings = std::make_unique<TClientScannerSettingList>(FKelvaSvc);
}

std::unique_ptr<TZOLTModuleList> TClientPersistedConfig::NeedModuleList() {
    return std::make_unique<TClientModuleList>(FKelvaSvc);
}

// Lists made through this hook share the configuration's service reference, and the caller owns
// the result. NeedModuleList and NeedConnectionList work alike.
std::unique_ptr<TZOLTDataList> TClientPersistedConfig::NewDataList(const QString &ConfigName) {
    return std::make_unique<TClientDataList>(ConfigName, FKelvaSvc);
}

std::unique_ptr<TZOLTConnectionList> TClientPersistedConfig::NeedConnectionList() {
    return std::make_unique<TClientConnectionList>(FKelvaSvc);
}

// An exception while the base reads its lists leaves the scanner settings unread.
void TClientPersistedConfig::ReadAll() {
    TZOLTClientPersistedConfigMW::ReadAll();
    if (FScannerSettings)
        FScannerSettings->ReadFromStorage();
}

// The lists are written by separate service calls, not as one unit: if the scanner settings fail,
// the base's lists have already been written.
void TClientPersistedConfig::WriteAll() {
    TZOLTClientPersistedConfigMW::WriteAll();
    if (FScannerSettings)
        FScannerSettings->WriteToStorage();
}
