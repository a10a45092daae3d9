#pragma once

#include "KelvaSvcLib_Intf.h"
#include "uZOLTEncryption.h"

#include "RTL/Interfaces.h"

#include <functional>

// What every request of one running service shares: the encryption object (only used) and
// where its log lines go.
struct TKelvaSvcContext {
    TInterfacePtr<IZOLTEncryption> Encryption;
    std::function<void(const QString &Line)> OnLog;
    // Problems the user should hear of, such as a damaged settings file kept aside.
    std::function<void(const QString &Line)> OnWarning;
    // Where the clients' private work folders may be; the system's temporary folder when empty.
    QString TempRoot;
    // Starts the updater after a hand-off; the updater service's own thread when empty.
    std::function<void()> StartUpdater;
};

// The local client service's operations. One object per request, holding nothing between
// requests: each operation takes the settings lock, keeps a damaged settings file aside, and
// works on a configuration object of its own.
class TKelvaSvc : public TKelvaSvc_ServiceImpl {
public:
    explicit TKelvaSvc(const TKelvaSvcContext &AContext);
    ~TKelvaSvc() override;

    void CheckForUpdates() override;
    // Takes only real folders inside a private temporary folder of the caller, regular files
    // only (see uKelvaSvcUpdateHandOff.h); a refused hand-off starts no updater.
    void ProcessDownloadedUpdate(const QString &PathToUpdUpd, const QString &PathToAppUpd) override;
    void WriteModuleList(TStringArray *ModuleList) override;
    std::unique_ptr<TStringArray> ReadModuleList() override;
    void WriteDataList(TZOLTDataListMW *DataListMW) override;
    std::unique_ptr<TZOLTDataListMW> ReadDataList(TZOLTDataListMW *DataListMW) override;
    void WriteConnectionList(TZOLTConnectionListMW *ConnectionListMW) override;
    std::unique_ptr<TZOLTConnectionListMW> ReadConnectionList() override;
    void WriteScannerSettingList(TZOLTScannerSettingListMW *ScannerSettingListMW) override;
    std::unique_ptr<TZOLTScannerSettingListMW> ReadScannerSettingList() override;

private:
    void Log(const QString &Line) const;

    const TKelvaSvcContext &FContext;
};

// With the settings lock held: keeps a damaged settings file aside and warns about it.
void KelvaSvcCheckSettingsFile(const TKelvaSvcContext &Context);
