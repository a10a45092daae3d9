/*
 * Keeps the client's configuration in the local client service: each list class translates between
 * its in-memory items and the wire objects passed to IKelvaSvc. TClientPersistedConfig ties them
 * together; its factory methods create lists that share its service reference, and its ReadAll and
 * WriteAll add the scanner settings to what the base class handles. Reads convert the answer into
 * a separate container before the live list is changed, while writes send the whole list.
 * AddItemsToPersistedConfig has to run before ReadAll or WriteAll for the scanner settings to take
 * part.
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

// The read and write methods call this before they change their list or build a request, so an
// empty service reference leaves the items as they were. Who names the caller in the message, for
// example "TClientModuleList.ReadModuleList: no local client service".
void CheckService(const TInterfacePtr<IKelvaSvc> &Svc, const char *Who) {
    if (!Svc)
        throw EAssertionFailed(
            QStringLiteral("%1: no local client service").arg(QLatin1String(Who)));
}

TZOLTDataListItemDataTypeMW ToWire(TZOLTDataListItemDataType Type) {
    return Type == TZOLTDataListItemDataType::idtInteger ? TZOLTDataListItemDataTypeMW::MWidtInteger
                                                         : TZOLTDataListItemDataTypeMW::MWidtString;
}

// Any wire type other than integer is taken as string, just as the opposite conversion does.
TZOLTDataListItemDataType FromWire(TZOLTDataListItemDataTypeMW Type) {
    return Type == TZOLTDataListItemDataTypeMW::MWidtInteger ? TZOLTDataListItemDataType::idtInteger
                                                             : TZOLTDataListItemDataType::idtString;
}

// Builds a wire copy that the caller owns, holding all items with their values and flags, whether
// modified or not. ItemDesc is not carried over, which is why ReadConfigFromStorage restores the
// descriptions itself.
std::unique_ptr<TZOLTDataListMW> ToWire(const TZOLTDataList &List) {
    auto Wire = std::make_unique<TZOLTDataListMW>();
    Wire->SetConfigName(List.ConfigName());
    Wire->SetIsRoot(false);
    Wire->SetStoreItemValsAsString(List.StoreItemValsAsString());
    Wire->SetForceUppercaseConfigName(List.ForceUppercaseConfigName());
    for (int I = 0; I < List.Count(); ++I) {
        const TZOLTDataListItem &Item = *List.Items(I);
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

} // namespace

// ---------------------------------------------------------------------------------------------
// TClientDataList

TClientDataList::TClientDataList(const QString &AConfigName, TInterfacePtr<IKelvaSvc> AKelvaSvc)
    : TZOLTDataList(AConfigName)
    , FKelvaSvc(std::move(AKelvaSvc)) {
    // Both flags reach the service with each request, since ToWire copies them from the list.
    SetStoreItemValsAsString(true);
    SetForceUppercaseConfigName(false);
}

TClientDataList::~TClientDataList() = default;

// Values pass unchanged in both directions; the item's Encrypted flag travels to the service
// beside the value.
QString TClientDataList::OnEncryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

QString TClientDataList::OnDecryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

// New items start unencrypted and with ForceExistance set; code that needs something else changes
// the item afterwards.
std::unique_ptr<TZOLTDataListItem>
TClientDataList::NeedNewItem(const QString &ItemName, TZOLTDataListItemDataType DataType) {
    auto Item = std::make_unique<TZOLTDataListItem>(this);
    Item->ItemName = ItemName;
    Item->DataType = DataType;
    Item->Encrypted = false;
    Item->ForceExistance = true;
    return Item;
}

void TClientDataList::ReadConfigFromStorage() {
    qCDebug(lcClientPersistedConfig) << "ReadConfigFromStorage" << ConfigName();
    CheckService(FKelvaSvc, "TClientDataList.ReadConfigFromStorage");
    // The current items go along as the request, so the service receives their names, types and
    // defaults as well as the name of the list.
    const std::unique_ptr<TZOLTDataListMW> Request = ToWire(*this);
    const std::unique_ptr<TZOLTDataListMW> Answer = FKelvaSvc->ReadDataList(Request.get());
    if (!Answer)
        throw Exception(
            QStringLiteral("The local client service answered no list for %1").arg(ConfigName()));
    // Built aside, so a bad answer leaves the list as it was; descriptions stay by name.
    TClientDataList Read(ConfigName(), nullptr);
    TZOLTDataListItemsMW *WireItems = Answer->Items();
    for (int I = 0; I < WireItems->Count(); ++I) {
        const TZOLTDataListItemMW &W = *WireItems->GetItems(I);
        TZOLTDataListItem *Item = Read.Add();
        Item->ItemName = W.ItemName();
        Item->DataType = FromWire(W.DataType());
        Item->DefaultValue = W.DefaultValue();
        Item->Encrypted = W.Encrypted();
        Item->ForceExistance = W.ForceExistance();
        Item->SetValueNoModify(W.Value());
        // The conversion carries no description, so it is taken from the live item of the same
        // name. An item that appears only in the answer keeps the description it was created with.
        if (const TZOLTDataListItem *Old = LookUp(W.ItemName()))
            Item->ItemDesc = Old->ItemDesc;
    }
    // Descriptions are set aside by position and put back after the copy. This relies on
    // CopyItemsFrom leaving the same items in the same order as in Read; a longer list would index
    // past the end of this vector.
    std::vector<QString> Descriptions;
    for (int I = 0; I < Read.Count(); ++I)
        Descriptions.push_back(Read.Items(I)->ItemDesc);
    CopyItemsFrom(Read);
    for (int I = 0; I < Count(); ++I) {
        // What has just been read matches the storage, so no item may count as changed.
        Items(I)->Modified = false;
        Items(I)->ItemDesc = Descriptions[std::size_t(I)];
    }
}

void TClientDataList::WriteConfigToStorage() {
    qCDebug(lcClientPersistedConfig) << "WriteConfigToStorage" << ConfigName();
    CheckService(FKelvaSvc, "TClientDataList.WriteConfigToStorage");
    const std::unique_ptr<TZOLTDataListMW> Request = ToWire(*this);
    FKelvaSvc->WriteDataList(Request.get());
    // The marks are cleared only after the service call has returned. If it throws, the items stay
    // marked as modified and a later write sends them that way again.
    for (int I = 0; I < Count(); ++I)
        Items(I)->Modified = false;
}

// ---------------------------------------------------------------------------------------------
// TClientModuleList

TClientModuleList::TClientModuleList(TInterfacePtr<IKelvaSvc> AKelvaSvc)
    : FKelvaSvc(std::move(AKelvaSvc)) {}

TClientModuleList::~TClientModuleList() = default;

// A null answer counts as an empty list of names here, unlike in TClientDataList, where it raises
// an exception.
void TClientModuleList::ReadModuleList() {
    CheckService(FKelvaSvc, "TClientModuleList.ReadModuleList");
    const std::unique_ptr<TStringArray> Modules = FKelvaSvc->ReadModuleList();
    QStringList Names;
    if (Modules)
        for (int I = 0; I < Modules->Count(); ++I)
            Names.append(Modules->GetItems(I));
    FromStringList(Names);
}

void TClientModuleList::WriteModuleList() {
    CheckService(FKelvaSvc, "TClientModuleList.WriteModuleList");
    // The array lives on the stack and is passed by pointer, so it is valid only until
    // WriteModuleList returns. The wire lists in the other write methods are lent to the service
    // in the same way.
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

// Connections are converted into Read before the live list is touched, so an exception from the
// service or the conversion keeps the old ones. A null answer skips the loop and leaves the list
// empty.
void TClientConnectionList::ReadFromStorage() {
    qCDebug(lcClientPersistedConfig) << "ReadFromStorage"
                                     << "connections";
    CheckService(FKelvaSvc, "TClientConnectionList.ReadFromStorage");
    const std::unique_ptr<TZOLTConnectionListMW> Wire = FKelvaSvc->ReadConnectionList();
    std::vector<std::unique_ptr<TZOLTConnection>> Read;
    for (int I = 0; Wire && I < Wire->Count(); ++I) {
        const TZOLTConnectionMW &W = *Wire->GetItems(I);
        auto C = std::make_unique<TZOLTConnection>();
        C->ConnectionName = W.ConnectionName();
        C->DiscoveryPort = W.DiscoveryPort();
        C->AutoDiscovery = W.AutoDiscovery();
        // Connection and bandwidth types cross as plain integers, so both sides must number them
        // alike: a wire value of 1 is set as 1 here, whatever the name of that value.
        C->SetConnectionTypeInt(int(W.ConnectionType()));
        C->SetBandwidthTypeInt(int(W.BandwidthType()));
        C->ServerAddr = W.ServerAddr();
        C->Port = W.Port();
        C->PollIntervalInMS = W.PollInterval();
        C->OrderID = W.OrderID();
        C->EncryptionEnabled = W.EncryptionEnabled();
        C->EncryptionPassphrase = W.EncryptionPassphrase();
        Read.push_back(std::move(C));
    }
    // The old connections are dropped only now; ownership of each new one then moves from Read
    // into the list.
    Clear();
    for (auto &C : Read)
        Add(std::move(C));
}

// Mirrors ReadFromStorage field by field. A field added to only one of the two would not survive
// being written and read back.
void TClientConnectionList::WriteToStorage() {
    qCDebug(lcClientPersistedConfig) << "WriteToStorage"
                                     << "connections";
    CheckService(FKelvaSvc, "TClientConnectionList.WriteToStorage");
    TZOLTConnectionListMW Wire;
    for (int I = 0; I < Count(); ++I) {
        const TZOLTConnection &C = *Items(I);
        TZOLTConnectionMW *W = Wire.Add();
        W->SetConnectionName(C.ConnectionName);
        W->SetDiscoveryPort(C.DiscoveryPort);
        W->SetAutoDiscovery(C.AutoDiscovery);
        W->SetConnectionType(TZOLTConnectionConnectionTypeMW(C.GetConnectionTypeInt()));
        W->SetBandwidthType(TZOLTConnectionBandwidthTypeMW(C.GetBandwidthTypeInt()));
        W->SetServerAddr(C.ServerAddr);
        W->SetPort(C.Port);
        W->SetPollInterval(C.PollIntervalInMS);
        W->SetOrderID(C.OrderID);
        W->SetEncryptionEnabled(C.EncryptionEnabled);
        W->SetEncryptionPassphrase(C.EncryptionPassphrase);
    }
    FKelvaSvc->WriteConnectionList(&Wire);
}

// ---------------------------------------------------------------------------------------------
// TClientScannerSettingList

TClientScannerSettingList::TClientScannerSettingList(TInterfacePtr<IKelvaSvc> AKelvaSvc)
    : FKelvaSvc(std::move(AKelvaSvc)) {}

TClientScannerSettingList::~TClientScannerSettingList() = default;

// The settings are collected in a memory-only list and copied over at the end, so a failure on the
// way leaves the current settings alone. A null answer copies an empty list.
void TClientScannerSettingList::ReadFromStorage() {
    qCDebug(lcClientPersistedConfig) << "ReadFromStorage"
                                     << "scanner settings";
    CheckService(FKelvaSvc, "TClientScannerSettingList.ReadFromStorage");
    const std::unique_ptr<TZOLTScannerSettingListMW> Wire = FKelvaSvc->ReadScannerSettingList();
    TZOLTScannerSettingListMemory Read;
    for (int I = 0; Wire && I < Wire->Count(); ++I) {
        const TZOLTScannerSettingMW &W = *Wire->GetItems(I);
        TZOLTScannerSetting *S = Read.AddNew();
        S->ScanSettingID = W.ScanSettingID();
        S->ScanSettingName = W.ScanSettingName();
        S->DataSource = W.DataSource();
        // Both enumerations are declared in the same order.
        S->ScanType = TZOLTScanType(int(W.ScanType()));
        S->ScanTop = W.ScanTop();
        S->ScanLeft = W.ScanLeft();
        S->ScanHeight = W.ScanHeight();
        S->ScanWidth = W.ScanWidth();
        S->Brightness = W.Brightness();
        S->Contrast = W.Contrast();
        // Cast by position, like the scan type above, and cast back the same way in
        // DoWriteToStorage. A value inserted into only one of the enumerations would shift the
        // meaning of those after it.
        S->ScanColorRes = TZOLTScanColorResolution(int(W.ScanColorRes()));
        S->DPI = W.DPI();
        S->ShowUI = W.ShowUI();
        S->UseADF = W.UseADF();
        S->Duplex = W.Duplex();
        S->UseSaveAhead = W.UseSaveAhead();
    }
    CopyItemsFrom(Read);
}

// Sends all settings in list order, and has to cover the same fields as ReadFromStorage.
void TClientScannerSettingList::DoWriteToStorage() {
    qCDebug(lcClientPersistedConfig) << "DoWriteToStorage"
                                     << "scanner settings";
    CheckService(FKelvaSvc, "TClientScannerSettingList.DoWriteToStorage");
    TZOLTScannerSettingListMW Wire;
    for (int I = 0; I < Count(); ++I) {
        const TZOLTScannerSetting &S = *Items(I);
        TZOLTScannerSettingMW *W = Wire.Add();
        W->SetScanSettingID(S.ScanSettingID);
        W->SetScanSettingName(S.ScanSettingName);
        W->SetDataSource(S.DataSource);
        W->SetScanType(TZOLTScanTypeMW(int(S.ScanType)));
        W->SetScanTop(S.ScanTop);
        W->SetScanLeft(S.ScanLeft);
        W->SetScanHeight(S.ScanHeight);
        W->SetScanWidth(S.ScanWidth);
        W->SetBrightness(S.Brightness);
        W->SetContrast(S.Contrast);
        W->SetScanColorRes(TZOLTScanColorResolutionMW(int(S.ScanColorRes)));
        W->SetDPI(S.DPI);
        W->SetShowUI(S.ShowUI);
        W->SetUseADF(S.UseADF);
        W->SetDuplex(S.Duplex);
        W->SetUseSaveAhead(S.UseSaveAhead);
    }
    FKelvaSvc->WriteScannerSettingList(&Wire);
}

// ---------------------------------------------------------------------------------------------
// TClientPersistedConfig

TClientPersistedConfig::TClientPersistedConfig(TInterfacePtr<IZOLTEncryption> AEncryption,
                                               TInterfacePtr<IKelvaSvc> AKelvaSvc)
    : TZOLTClientPersistedConfigMW(std::move(AEncryption))
    , FKelvaSvc(std::move(AKelvaSvc)) {}

TClientPersistedConfig::~TClientPersistedConfig() = default;

// The base class goes first because the Main list is fetched right after it and used without a
// null check. The scanner settings object is created here, so ReadAll and WriteAll pass over
// scanner settings until this has run.
void TClientPersistedConfig::AddItemsToPersistedConfig() {
    TZOLTClientPersistedConfigMW::AddItemsToPersistedConfig();
    TZOLTDataList *Main = DataList(ClientConsts.Main.ConfigName);
    Main->AddConfigItem(ClientConsts.Main.UpdaterMode, std::int32_t(0));
    // TClientDataList::NeedNewItem sets ForceExistance on the items it makes, so it is turned off
    // explicitly for this one.
    Main->AddConfigItem(ClientConsts.Main.IgnoreVersionCheck, false)->ForceExistance = false;
    // The settings object supplies both the name of the new list and its items, so the two cannot
    // drift apart.
    ZOLTMadExceptPersistedConfig().InitDataList(
        *NewConfigDataList(ZOLTMadExceptPersistedConfig().Consts().ConfigName));
    FScannerSettings = std::make_unique<TClientScannerSettingList>(FKelvaSvc);
}

std::unique_ptr<TZOLTModuleList> TClientPersistedConfig::NeedModuleList() {
    return std::make_unique<TClientModuleList>(FKelvaSvc);
}

// Gives the list its own reference to the shared service, as the other factory methods do.
// Creating a list makes no service call; that happens only when it is read or written.
std::unique_ptr<TZOLTDataList> TClientPersistedConfig::NewDataList(const QString &ConfigName) {
    return std::make_unique<TClientDataList>(ConfigName, FKelvaSvc);
}

std::unique_ptr<TZOLTConnectionList> TClientPersistedConfig::NeedConnectionList() {
    return std::make_unique<TClientConnectionList>(FKelvaSvc);
}

// The base class reads its part first, and an exception there ends the method before the scanner
// settings are read. WriteAll keeps the same order, so a failed base write leaves the scanner
// settings unsent.
void TClientPersistedConfig::ReadAll() {
    TZOLTClientPersistedConfigMW::ReadAll();
    if (FScannerSettings)
        FScannerSettings->ReadFromStorage();
}

void TClientPersistedConfig::WriteAll() {
    TZOLTClientPersistedConfigMW::WriteAll();
    if (FScannerSettings)
        FScannerSettings->WriteToStorage();
}
