#pragma once

#include "KVLibGlobal.h"
#include "uZOLTGlobalsMW.h"

#include "RTL/Interfaces.h"
#include "RTL/SysUtils.h"

#include <QLatin1StringView>
#include <QString>
#include <QVariant>

#include <memory>

class IGeneralServerSvc;
class ILoginPostSvc;
class ILoginSvc;
class IObjManSvc;
class IServerToClientFileTransferQueueSvc;
class ITmpFileStorageSvc;
class IZOLTLongProcessQueueSvc;
class TLegacySvcClient;
class TRORemoteService;

// The server answered that it cannot serve now; the message is the server's.
KV_DECLARE_EXCEPTION(EServerUnavail, Exception, KVLIB_EXPORT)

// What client and server hold alike about the client's road to the server. The pass phrase is
// only the default of the product's setting (TKelvaAppGlobals::DefaultEncryptionPassphrase).
struct TCommunicationEndpointIncludeSharedConsts {
    QLatin1StringView AutoDiscoveryServiceName;
    QLatin1StringView AESEnvelopeMarker;
    QLatin1StringView DefaultEncryptionPassphrase;
};
inline constexpr TCommunicationEndpointIncludeSharedConsts CommunicationEndpointIncludeSharedConsts{
    QLatin1StringView("Kelvaro"), QLatin1StringView("KelvaroStrongEncryption"),
    QLatin1StringView("3F9A7D2E-61B4-4C0A-9E57-B8D2C4F1A063")};

// The product's application globals, as far as the server session goes: the envelope marker
// and pass phrase, the discovery service name, the seven services every connection gets, the
// legacy service client, and the checks after connecting (server status, handed-over update,
// versions, plug-ins). The rest of the product's hooks stay for its descendant to fill.
class KVLIB_EXPORT TKelvaAppGlobals : public TZOLTGlobalsMW {
    KV_CLASS(TKelvaAppGlobals, TZOLTGlobalsMW)

public:
    TKelvaAppGlobals(TComponent *AOwner, TZOLTApp *AAppVar);
    ~TKelvaAppGlobals() override;

    void Create() override;
    // The session's Initialize, then the version-check switch and the pass phrase setting.
    void Initialize() override;

    // Asks the legacy service of the current connection.
    int NextAutonumberID(const QString &FieldName, const QString &TableName) override;

    // The seven components, registered with the session while a connection is set.
    std::unique_ptr<TRORemoteService> ServerToClientFileTransferQueueSvcComp;
    std::unique_ptr<TRORemoteService> GeneralServerSvcComp;
    std::unique_ptr<TRORemoteService> LongProcessQueueSvcComp;
    std::unique_ptr<TRORemoteService> LoginSvcComp;
    std::unique_ptr<TRORemoteService> LoginPostSvcComp;
    std::unique_ptr<TRORemoteService> ObjManSvcComp;
    std::unique_ptr<TRORemoteService> TmpFileStorageSvcComp;

    // Their interfaces, set by every connection and released when it is cleared.
    TInterfacePtr<IServerToClientFileTransferQueueSvc> ServerToClientFileTransferQueueSvc;
    TInterfacePtr<IGeneralServerSvc> GeneralServerSvc;
    TInterfacePtr<IZOLTLongProcessQueueSvc> LongProcessQueueSvc;
    TInterfacePtr<ILoginSvc> LoginSvc;
    TInterfacePtr<ILoginPostSvc> LoginPostSvc;
    TInterfacePtr<IObjManSvc> ObjManSvc;
    TInterfacePtr<ITmpFileStorageSvc> TmpFileStorageSvc;
    // Exists only while a connection is set.
    std::unique_ptr<TLegacySvcClient> LegacySvcClient;

    // A version mismatch only warns when set: the command-line switch "IgnoreVersionCheck" or
    // the workstation's item of that name in "Main".
    bool IgnoreVersionCheck() const { return FIgnoreVersionCheck; }
    void SetIgnoreVersionCheck(bool Value) { FIgnoreVersionCheck = Value; }
    // The pass phrase of encrypted connections that name none: a setting that the servers hold
    // alike, the shipped default unless the workstation's "Main" list names another. Never
    // logged.
    QString DefaultEncryptionPassphrase() const { return FDefaultEncryptionPassphrase; }
    void SetDefaultEncryptionPassphrase(const QString &Value);

protected:
    QString NeedEncryptionMarker() override;
    QString NeedDefaultEncryptionPassphrase() override;
    void OnConnectionChange() override;
    void DoTestComms() override;
    void DoTestAfterConnection() override;
    QString NeedDiscoveryServiceName() override;

    // Seams to parts of the product that come with their own issues; tests put doubles in.
    // True when the self-update client has handed an update over, so the client must end and
    // the update status program take over. Until self-update exists: never.
    virtual bool UpdateHandedOver();
    // Starts the update status program from the program folder; false when it could not.
    virtual bool StartUpdateStatus();
    // Ends the message loop (and with it the client).
    virtual void TerminateApplication();
    // One value of the workstation's configuration list, or none. The workstation
    // configuration answers once it exists; until then there is none.
    virtual QVariant ReadWorkstationSetting(const QString &ListName, const QString &ItemName);
    // The user's "SoundOn" setting; on when the user has none.
    virtual bool UserSoundOn();

private:
    void SetServicesRegistered(bool Value);

    bool FServicesRegistered = false;
    bool FIgnoreVersionCheck = false;
    QString FDefaultEncryptionPassphrase;
};
