#include "KelvaSvc_Impl.h"

#include "uClientSvcPersistedConfig.h"
#include "uClientSvcSettingsFile.h"
#include "uKelvaSvcUpdateHandOff.h"

#include "uClientConsts.h"
#include "uZOLTLib.h"

#include "uClientPersistedConfig.h"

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

// Every requested item with all its members.
void FillDataList(TZOLTDataList &List, const TZOLTDataListMW &Request) {
    const TZOLTDataListItemsMW *items = Request.Items();
    for (int i = 0; i < items->Count(); ++i)
        DataListItemFromMW(*items->GetItems(i), *List.Add());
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

void TKelvaSvc::ProcessDownloadedUpdate(const QString &PathToUpdUpd, const QString &PathToAppUpd) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("ProcessDownloadedUpdate"));
    TKelvaSvcHandOff handOff;
    handOff.ProgramFolder = ClientProgramFolder();
    handOff.TempRoot = FContext.TempRoot.isEmpty() ? ZOLTLib::TempDirectory() : FContext.TempRoot;
    handOff.OnLog = [this](const QString &Line) { Log(Line); };
    KelvaSvcHandOffUpdate(handOff, PathToUpdUpd, PathToAppUpd);
    if (FContext.StartUpdater)
        FContext.StartUpdater();
    else
        KelvaSvcStartUpdServiceThread(FContext.OnLog);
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
    const auto config = OperationConfig(FContext);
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
    const auto config = OperationConfig(FContext);
    config->ConfigList().Clear();
    TZOLTDataList *list = config->NewConfigDataList(request.ConfigName());
    FillDataList(*list, request);
    if (!ClientSvcMigrateDataList(*config, *list))
        list->ReadConfigFromStorage();

    // The answer is the stored state: nothing in it is modified.
    for (int i = 0; i < list->Count(); ++i)
        list->Items(i)->Modified = false;
    auto result = DataListToMW(*list);
    result->SetConfigName(request.ConfigName());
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
        ConnectionFromMW(*request.GetItems(i), *connection);
        Log(QStringLiteral("Writing connection ") + connection->ConnectionName);
    }
    list.WriteToStorage();
}

std::unique_ptr<TZOLTConnectionListMW> TKelvaSvc::ReadConnectionList() {
    TKelvaSvcOperation operation(FContext, QStringLiteral("ReadConnectionList"));
    const auto config = OperationConfig(FContext);
    if (!ClientSvcMigrateConnections(*config))
        config->Connections()->ReadFromStorage();
    auto result = std::make_unique<TZOLTConnectionListMW>();
    for (int i = 0; i < config->Connections()->Count(); ++i) {
        const TZOLTConnection &connection = *config->Connections()->Items(i);
        Log(QStringLiteral("Reading connection ") + connection.ConnectionName);
        ConnectionToMW(connection, *result->Add());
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
        ScannerSettingFromMW(*request.GetItems(i), *setting);
        Log(QStringLiteral("Writing Scanner Setting ") + setting->ScanSettingName);
    }
    list.WriteToStorage();
}

std::unique_ptr<TZOLTScannerSettingListMW> TKelvaSvc::ReadScannerSettingList() {
    TKelvaSvcOperation operation(FContext, QStringLiteral("ReadScannerSettingList"));
    const auto config = OperationConfig(FContext);
    if (!ClientSvcMigrateScannerSettings(*config))
        config->ScannerSettings()->ReadFromStorage();
    auto result = std::make_unique<TZOLTScannerSettingListMW>();
    for (int i = 0; i < config->ScannerSettings()->Count(); ++i) {
        const TZOLTScannerSetting &setting = *config->ScannerSettings()->Items(i);
        Log(QStringLiteral("Reading Scanner Setting ") + setting.ScanSettingName);
        ScannerSettingToMW(setting, *result->Add());
    }
    Log(QStringLiteral("Count %1").arg(result->Count()));
    return result;
}
