#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class IKelvaSvc;
class IZOLTEncryption;
class TClientPersistedConfig;
class TRORemoteService;
class TROBinMessage;
class TROLocalSocketChannel;
class TZOLTClientPersistedConfig;
class TZOLTDLLManager;
class TZOLTModuleList;
class TZOLTPlugInManager;

// What the product's application globals keep of the workstation: the link to the local client
// service, the persisted configuration through it, the plug-in files to offer, the per-run
// temporary folder and the dental switch. The globals' hooks call these:
//     Create:                 ServiceLink.SetupNamedPipeToService()
//     OnNeedPersistedConfig:  ServiceLink.NewPersistedConfig(Encryption)
//     OnNeedPlugInManager:    KelvaWorkstationLib::NeedPlugInManager(DLLManager, ModuleList)
//     Initialize:             TempFolder.Create(); Dental = KelvaWorkstationLib::DentalMode()
//     Finalize:               TempFolder.Remove()

// The local client service, over a local socket named as its pipe in the user's runtime folder:
// "KelvaroService", with "_" and the instance ID when the workstation has one. Its messages
// travel plain.
class KVLIB_EXPORT TKelvaClientServiceLink : public TObject {
public:
    TKelvaClientServiceLink();
    TKelvaClientServiceLink(const TKelvaClientServiceLink &) = delete;
    TKelvaClientServiceLink &operator=(const TKelvaClientServiceLink &) = delete;
    ~TKelvaClientServiceLink() override;

    // Names the channel's server, takes KelvaSvc from KelvaSvcComp and connects. When the
    // service cannot be reached, OnConnectError gets the text to show and a silent abort
    // (EAbort) follows, which ends the client's start-up.
    void SetupNamedPipeToService();
    // A configuration over KelvaSvc, read whole.
    std::unique_ptr<TClientPersistedConfig>
    NewPersistedConfig(const TInterfacePtr<IZOLTEncryption> &Encryption) const;

    // The text shown when the service cannot be reached.
    static QString ConnectErrorText(const QString &ErrorMessage);
    // The help context of that message.
    static constexpr int ConnectErrorHelpContext = 1379;

    TROLocalSocketChannel *ServiceChannel() const { return FServiceChannel; }
    TROBinMessage *ServiceMessage() const { return FServiceMessage; }
    TRORemoteService *KelvaSvcComp() const { return FKelvaSvcComp.get(); }
    TInterfacePtr<IKelvaSvc> KelvaSvc;

    // The error dialog; unset, the framework's message box (OK and Help).
    std::function<void(const QString &Text)> OnConnectError;
    // Milliseconds to wait for the service to take the connection.
    int ConnectTimeOut = 10000;

private:
    // Counted: proxies hold references too.
    TROLocalSocketChannel *FServiceChannel = nullptr;
    TROBinMessage *FServiceMessage = nullptr;
    TInterfacePtr<IInterface> FHeldChannel;
    TInterfacePtr<IInterface> FHeldMessage;
    std::unique_ptr<TRORemoteService> FKelvaSvcComp;
};

// The per-run temporary folder: the temporary folder + "KELVA_" + a new GUID of 32 hexadecimal
// digits, made 0700 and set as the temporary-file helper's default path. Only the folder this
// object made is ever removed.
class KVLIB_EXPORT TKelvaRunTempFolder : public TObject {
public:
    TKelvaRunTempFolder();
    ~TKelvaRunTempFolder() override;

    // Raises EInOutError when the folder cannot be made. Returns it, with a trailing "/".
    QString Create();
    // Removes the folder with its content and gives the helper its default path back; a folder
    // that cannot be removed is logged only.
    void Remove();
    const QString &Path() const { return FPath; }

private:
    QString FPath;
    QString FPreviousDefault;
};

class KVLIB_EXPORT KelvaWorkstationLib {
public:
    KelvaWorkstationLib() = delete;

    // The switch "dental" (prefix "-" or "/", any case) or the file "DENTAL.KV" in the program
    // folder.
    static bool DentalMode(const QStringList &Args);
    static bool DentalMode();
    // A value of the persisted configuration's list, as its text; none when the list or the item
    // is missing.
    static QVariant WorkstationSetting(const TZOLTClientPersistedConfig *Config,
                                       const QString &ListName, const QString &ItemName);
    // A plug-in manager over DLLMgr offered, in order, the running program, this library and
    // every entry of the module list under the program folder; an empty module list is first
    // filled with the program folder's module files and written back. The caller owns it.
    // The manager shows each module file that raises while loading once, as "Could not load
    // plug-in file: <file>", then "Error:" and the error text, and drops it for the run.
    static TZOLTPlugInManager *NeedPlugInManager(TZOLTDLLManager *DLLMgr,
                                                 TZOLTModuleList &ModuleList);
    // Where that text goes (an error box by default); answers the previous handler.
    using TLoadErrorHandler = std::function<void(const QString &Text)>;
    static TLoadErrorHandler SetPlugInLoadErrorHandler(TLoadErrorHandler Handler);
};
