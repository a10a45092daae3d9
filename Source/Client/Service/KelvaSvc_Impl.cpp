#include "KelvaSvc_Impl.h"

#include "uClientSvcPersistedConfig.h"
#include "uClientSvcSettingsFile.h"

#include "uZOLTConnection.h"
#include "uZOLTModuleList.h"
#include "uZOLTScannerSettings.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

namespace {

// The operation's share of the service: the settings lock for its whole run, so operations of
// several clients never interleave their reads and rewrites of the file.
class TKelvaSvcOperation {
public:
    TKelvaSvcOperation(const TKelvaSvcContext &Context, const QString &Name)
        : FTrace(CodeSite().TraceMethod(Name)) {
        KelvaSvcCheckSettingsFile(Context);
    }

private:
    TCodeSiteMethodTrace FTrace;
    TClientSvcSettingsLock FLock;
};

// Nothing is read up front, writes included: a write replaces one list's element and keeps the
// rest of the file as it is, and a list that cannot be read (a scanner setting with an unknown
// code) would otherwise refuse every write, the one that would mend it too.
std::unique_ptr<TClientSvcPersistedConfig> OperationConfig(const TKelvaSvcContext &Context) {
    return CreatePersistedConfig<TClientSvcPersistedConfig>(false, Context.Encryption);
}

TZOLTDataListItemDataType ItemDataType(TZOLTDataListItemDataTypeMW Value) {
    return Value == TZOLTDataListItemDataTypeMW::MWidtInteger
               ? TZOLTDataListItemDataType::idtInteger
               : TZOLTDataListItemDataType::idtString;
}

TZOLTDataListItemDataTypeMW ItemDataTypeMW(TZOLTDataListItemDataType Value) {
    return Value == TZOLTDataListItemDataType::idtInteger
               ? TZOLTDataListItemDataTypeMW::MWidtInteger
               : TZOLTDataListItemDataTypeMW::MWidtString;
}

// Every requested item with all its members.
void FillDataList(TZOLTDataList &List, const TZOLTDataListMW &Request) {
    const TZOLTDataListItemsMW *items = Request.Items();
    for (int i = 0; i < items->Count(); ++i) {
        const TZOLTDataListItemMW &source = *items->GetItems(i);
        TZOLTDataListItem *item = List.Add();
        item->ItemName = source.ItemName();
        item->DefaultValue = source.DefaultValue();
        item->Encrypted = source.Encrypted();
        item->DataType = ItemDataType(source.DataType());
        item->ForceExistance = source.ForceExistance();
        item->SetValueNoModify(source.Value());
        item->Modified = source.Modified();
    }
}

void ToConnection(const TZOLTConnectionMW &Source, TZOLTConnection &Target) {
    Target.ConnectionName = Source.ConnectionName();
    Target.AutoDiscovery = Source.AutoDiscovery();
    Target.ConnectionType = TZOLTConnectionConnectionType(int(Source.ConnectionType()));
    Target.DiscoveryPort = Source.DiscoveryPort();
    Target.BandwidthType = TZOLTConnectionBandwidthType(int(Source.BandwidthType()));
    Target.ServerAddr = Source.ServerAddr();
    Target.Port = Source.Port();
    Target.PollIntervalInMS = Source.PollInterval();
    Target.OrderID = Source.OrderID();
    Target.EncryptionEnabled = Source.EncryptionEnabled();
    Target.EncryptionPassphrase = Source.EncryptionPassphrase();
}

void ToConnectionMW(const TZOLTConnection &Source, TZOLTConnectionMW &Target) {
    Target.SetConnectionName(Source.ConnectionName);
    Target.SetAutoDiscovery(Source.AutoDiscovery);
    Target.SetConnectionType(TZOLTConnectionConnectionTypeMW(int(Source.ConnectionType)));
    Target.SetDiscoveryPort(Source.DiscoveryPort);
    Target.SetBandwidthType(TZOLTConnectionBandwidthTypeMW(int(Source.BandwidthType)));
    Target.SetServerAddr(Source.ServerAddr);
    Target.SetPort(Source.Port);
    Target.SetPollInterval(Source.PollIntervalInMS);
    Target.SetOrderID(Source.OrderID);
    Target.SetEncryptionEnabled(Source.EncryptionEnabled);
    Target.SetEncryptionPassphrase(Source.EncryptionPassphrase);
}

void ToScannerSetting(const TZOLTScannerSettingMW &Source, TZOLTScannerSetting &Target) {
    Target.ScanSettingID = Source.ScanSettingID();
    Target.ScanSettingName = Source.ScanSettingName();
    Target.ScanType = TZOLTScanType(int(Source.ScanType()));
    Target.ScanTop = Source.ScanTop();
    Target.ScanLeft = Source.ScanLeft();
    Target.ScanHeight = Source.ScanHeight();
    Target.ScanWidth = Source.ScanWidth();
    Target.Brightness = Source.Brightness();
    Target.Contrast = Source.Contrast();
    Target.DataSource = Source.DataSource();
    // Both enumerations have the same order (paletted before colour); the stored codes differ.
    Target.ScanColorRes = TZOLTScanColorResolution(int(Source.ScanColorRes()));
    Target.DPI = Source.DPI();
    Target.ShowUI = Source.ShowUI();
    Target.UseADF = Source.UseADF();
    Target.Duplex = Source.Duplex();
    Target.UseSaveAhead = Source.UseSaveAhead();
}

void ToScannerSettingMW(const TZOLTScannerSetting &Source, TZOLTScannerSettingMW &Target) {
    Target.SetScanSettingID(Source.ScanSettingID);
    Target.SetScanSettingName(Source.ScanSettingName);
    Target.SetScanType(TZOLTScanTypeMW(int(Source.ScanType)));
    Target.SetScanTop(Source.ScanTop);
    Target.SetScanLeft(Source.ScanLeft);
    Target.SetScanHeight(Source.ScanHeight);
    Target.SetScanWidth(Source.ScanWidth);
    Target.SetBrightness(Source.Brightness);
    Target.SetContrast(Source.Contrast);
    Target.SetDataSource(Source.DataSource);
    Target.SetScanColorRes(TZOLTScanColorResolutionMW(int(Source.ScanColorRes)));
    Target.SetDPI(Source.DPI);
    Target.SetShowUI(Source.ShowUI);
    Target.SetUseADF(Source.UseADF);
    Target.SetDuplex(Source.Duplex);
    Target.SetUseSaveAhead(Source.UseSaveAhead);
}

template <class T> const T &Required(const T *Value, const char *Name) {
    if (!Value)
        throw EArgumentException(QStringLiteral("%1 is missing").arg(QLatin1String(Name)));
    return *Value;
}

} // namespace

void KelvaSvcCheckSettingsFile(const TKelvaSvcContext &Context) {
    const QString aside = ClientSvcKeepDamagedSettingsAside();
    if (!aside.isEmpty() && Context.OnWarning)
        Context.OnWarning(QStringLiteral("The settings file %1 was damaged and has been moved to "
                                         "%2; the service goes on with default settings")
                              .arg(ClientSvcSettingsFileName(), aside));
}

TKelvaSvc::TKelvaSvc(const TKelvaSvcContext &AContext)
    : FContext(AContext) {}

TKelvaSvc::~TKelvaSvc() = default;

void TKelvaSvc::Log(const QString &Line) const {
    if (FContext.OnLog)
        FContext.OnLog(Line);
}

void TKelvaSvc::CheckForUpdates() {
    auto trace = CodeSite().TraceMethod(QStringLiteral("CheckForUpdates"));
}

void TKelvaSvc::ProcessDownloadedUpdate(const QString &, const QString &) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("ProcessDownloadedUpdate"));
    throw ENotSupportedException(
        QStringLiteral("This client service does not take downloaded updates yet"));
}

void TKelvaSvc::WriteModuleList(TStringArray *ModuleList) {
    const TStringArray &request = Required(ModuleList, "ModuleList");
    TKelvaSvcOperation operation(FContext, QStringLiteral("WriteModuleList"));
    const auto config = OperationConfig(FContext);
    TZOLTModuleList &list = *config->ModuleList();
    list.Clear();
    for (int i = 0; i < request.Count(); ++i)
        list.Add(request[i]);
    list.WriteModuleList();
}

std::unique_ptr<TStringArray> TKelvaSvc::ReadModuleList() {
    TKelvaSvcOperation operation(FContext, QStringLiteral("ReadModuleList"));
    const auto config =
        CreatePersistedConfig<TClientSvcPersistedConfig>(false, FContext.Encryption);
    if (!ClientSvcMigrateModuleList(*config))
        config->ModuleList()->ReadModuleList();
    auto result = std::make_unique<TStringArray>();
    for (int i = 0; i < config->ModuleList()->Count(); ++i)
        result->Add(config->ModuleList()->Strings(i));
    return result;
}

void TKelvaSvc::WriteDataList(TZOLTDataListMW *DataListMW) {
    const TZOLTDataListMW &request = Required(DataListMW, "DataListMW");
    TKelvaSvcOperation operation(FContext, QStringLiteral("WriteDataList"));
    const auto config = OperationConfig(FContext);
    config->ConfigList().Clear();
    TZOLTDataList *list = config->NewConfigDataList(request.ConfigName());
    list->SetStoreItemValsAsString(request.StoreItemValsAsString());
    list->SetForceUppercaseConfigName(request.ForceUppercaseConfigName());
    FillDataList(*list, request);
    list->WriteConfigToStorage();
}

std::unique_ptr<TZOLTDataListMW> TKelvaSvc::ReadDataList(TZOLTDataListMW *DataListMW) {
    const TZOLTDataListMW &request = Required(DataListMW, "DataListMW");
    TKelvaSvcOperation operation(FContext, QStringLiteral("ReadDataList"));
    const auto config =
        CreatePersistedConfig<TClientSvcPersistedConfig>(false, FContext.Encryption);
    config->ConfigList().Clear();
    TZOLTDataList *list = config->NewConfigDataList(request.ConfigName());
    FillDataList(*list, request);
    if (!ClientSvcMigrateDataList(*config, *list))
        list->ReadConfigFromStorage();

    auto result = std::make_unique<TZOLTDataListMW>();
    result->SetConfigName(request.ConfigName());
    result->SetIsRoot(false);
    result->SetStoreItemValsAsString(list->StoreItemValsAsString());
    result->SetForceUppercaseConfigName(list->ForceUppercaseConfigName());
    for (int i = 0; i < list->Count(); ++i) {
        const TZOLTDataListItem &item = *list->Items(i);
        TZOLTDataListItemMW *answer = result->Items()->Add();
        answer->SetItemName(item.ItemName);
        answer->SetDefaultValue(item.DefaultValue);
        answer->SetEncrypted(item.Encrypted);
        answer->SetDataType(ItemDataTypeMW(item.DataType));
        answer->SetForceExistance(item.ForceExistance);
        answer->SetValue(item.Value());
        answer->SetModified(false);
    }
    return result;
}

void TKelvaSvc::WriteConnectionList(TZOLTConnectionListMW *ConnectionListMW) {
    const TZOLTConnectionListMW &request = Required(ConnectionListMW, "ConnectionListMW");
    TKelvaSvcOperation operation(FContext, QStringLiteral("WriteConnectionList"));
    const auto config = OperationConfig(FContext);
    TZOLTConnectionList &list = *config->Connections();
    list.Clear();
    for (int i = 0; i < request.Count(); ++i) {
        TZOLTConnection *connection = list.Add();
        ToConnection(*request.GetItems(i), *connection);
        Log(QStringLiteral("Writing connection ") + connection->ConnectionName);
    }
    list.WriteToStorage();
}

std::unique_ptr<TZOLTConnectionListMW> TKelvaSvc::ReadConnectionList() {
    TKelvaSvcOperation operation(FContext, QStringLiteral("ReadConnectionList"));
    const auto config =
        CreatePersistedConfig<TClientSvcPersistedConfig>(false, FContext.Encryption);
    if (!ClientSvcMigrateConnections(*config))
        config->Connections()->ReadFromStorage();
    auto result = std::make_unique<TZOLTConnectionListMW>();
    for (int i = 0; i < config->Connections()->Count(); ++i) {
        const TZOLTConnection &connection = *config->Connections()->Items(i);
        Log(QStringLiteral("Reading connection ") + connection.ConnectionName);
        ToConnectionMW(connection, *result->Add());
    }
    Log(QStringLiteral("Count %1").arg(result->Count()));
    return result;
}

void TKelvaSvc::WriteScannerSettingList(TZOLTScannerSettingListMW *ScannerSettingListMW) {
    const TZOLTScannerSettingListMW &request =
        Required(ScannerSettingListMW, "ScannerSettingListMW");
    TKelvaSvcOperation operation(FContext, QStringLiteral("WriteScannerSettingList"));
    const auto config = OperationConfig(FContext);
    TZOLTScannerSettingList &list = *config->ScannerSettings();
    list.Clear();
    for (int i = 0; i < request.Count(); ++i) {
        TZOLTScannerSetting *setting = list.AddNew();
        ToScannerSetting(*request.GetItems(i), *setting);
        Log(QStringLiteral("Writing Scanner Setting ") + setting->ScanSettingName);
    }
    list.WriteToStorage();
}

std::unique_ptr<TZOLTScannerSettingListMW> TKelvaSvc::ReadScannerSettingList() {
    TKelvaSvcOperation operation(FContext, QStringLiteral("ReadScannerSettingList"));
    const auto config =
        CreatePersistedConfig<TClientSvcPersistedConfig>(false, FContext.Encryption);
    if (!ClientSvcMigrateScannerSettings(*config))
        config->ScannerSettings()->ReadFromStorage();
    auto result = std::make_unique<TZOLTScannerSettingListMW>();
    for (int i = 0; i < config->ScannerSettings()->Count(); ++i) {
        const TZOLTScannerSetting &setting = *config->ScannerSettings()->Items(i);
        Log(QStringLiteral("Reading Scanner Setting ") + setting.ScanSettingName);
        ToScannerSettingMW(setting, *result->Add());
    }
    Log(QStringLiteral("Count %1").arg(result->Count()));
    return result;
}
