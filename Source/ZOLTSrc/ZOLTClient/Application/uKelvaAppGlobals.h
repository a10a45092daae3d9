#pragma once

#include "KVLibGlobal.h"
#include "uKelvaWorkstation.h"
#include "uZOLTGlobalsFax.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTRouteInclude.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"
#include "RTL/SysUtils.h"

#include <QLatin1StringView>
#include <QString>
#include <QVariant>

#include <memory>

class IGeneralServerSvc;
class IKelvaSvc;
class ILoginPostSvc;
class ILoginSvc;
class IObjManSvc;
class IServerToClientFileTransferQueueSvc;
class ITmpFileStorageSvc;
class IZOLTLongProcessQueueSvc;
class TLegacySvcClient;
class TRORemoteService;
class TZOLTFormHandler;
class TqnResImageMaster;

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

// The product's application globals: the framework's hooks filled with the product's classes
// (encryption, the workstation's configuration through the local client service, the plug-in
// files, the login, the object manager, the globals plug-ins), the server session (envelope
// marker and pass phrase, discovery service name, the seven services every connection gets,
// the legacy service client, the checks after connecting), the per-run temporary folder, the
// dental switch, and what the login fills in about the session.
class KVLIB_EXPORT TKelvaAppGlobals : public TZOLTGlobalsMW,
                                      public IZOLTGlobalsFax,
                                      public IZOLTGlobalsRoute {
    KV_CLASS(TKelvaAppGlobals, TZOLTGlobalsMW)

public:
    TKelvaAppGlobals(TComponent *AOwner, TZOLTApp *AAppVar);
    ~TKelvaAppGlobals() override;

    // The session's Create, the form handler of the main menu, then the local client service:
    // when it cannot be reached the user is told and start-up ends in a silent abort.
    void Create() override;
    // The session's Initialize, then the temporary folder, the scan manager, the dental switch,
    // the version-check switch and the pass phrase setting.
    void Initialize() override;
    void Finalize() override;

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

    // The local client service and the per-run temporary folder.
    TKelvaClientServiceLink ServiceLink;
    TKelvaRunTempFolder TempFolder;
    TInterfacePtr<IKelvaSvc> KelvaSvc() const;
    // The stack of simulated-modal windows of the main window; its main form is the
    // application's main form when that is a base form.
    std::unique_ptr<TZOLTFormHandler> MainMenuFormHandler;
    // The product's pictures by name, made in Create: this library's resources, then the
    // framework's master. The modules link their own masters to it.
    TqnResImageMaster *ResImageMasterKelva = nullptr; // owned as a component
    // The scan manager (TZOLTScanManager) from OnNeedScanManager, made in Initialize.
    std::unique_ptr<TObject> ScanManager;

    // Filled by the login.
    QString CustomerID;
    QString DatabaseName;
    QString OfficeDatabaseName;
    QString LocationName;
    QString DefaultAreaCode;
    int LocationID = 0;
    int LastUsedPatient = 0;

    // The fax hand-off the document module stores while its globals exist; nil until then.
    TInterfacePtr<IZOLTGlobalsFax> Fax;
    // "Fax interface is nil." without one.
    void SendFax(TZOLTNewFax *FaxInfo) override;
    // The routing hand-off a module installs; nil until then.
    TInterfacePtr<IZOLTGlobalsRoute> Route;
    // "Route interface is nil." without one.
    void SendRoute(TZOLTNewRoute *NewRoute, IZOLTAutoRouteCallback *AutoRouteCallback) override;
    HRESULT QueryInterface(const TGUID &IID, void **Obj) override;

    int MaxPatInsurances = 3;
    int MaxNumOfPatients = 10;
    // A light grey (hexadecimal D2D2D2).
    std::int32_t BandColor = 13816530;
    // Set in Initialize: the switch "dental" or the file "DENTAL.KV" in the program folder.
    bool Dental = false;
    TDateTime ICD10Date = EncodeDate(2015, 10, 1);
    // The customer still coding in ICD-9 after ICD10Date: the workstation's "Main" item
    // "ICD10ExemptCustomerID", read in Initialize; none by default.
    QString ICD10ExemptCustomerID;
    // The ICD-10 switch: on from ICD10Date on, unless CustomerID is the exempt customer's.
    bool ICD10() const { return ICD10On(Date(), ICD10Date, CustomerID, ICD10ExemptCustomerID); }
    static bool ICD10On(TDateTime Today, TDateTime ICD10Date, const QString &CustomerID,
                        const QString &ExemptCustomerID);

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
    void OnNeedEncryption(TInterfacePtr<IZOLTEncryption> &AEncryption) override;
    // Over the local client service, with the globals' encryption.
    TZOLTClientPersistedConfig *OnNeedPersistedConfig() override;
    // The running program, this library, then the persisted module list.
    TZOLTPlugInManager *OnNeedPlugInManager() override;
    // The product's login: users "USERS", connection "DBMain", e-mail settings "EMAILSET",
    // groups "GROUPS".
    TZOLTLogin *OnNeedLogin() override;
    TZOLTObjectManagerClient *OnNeedObjMan() override;
    void OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &Intf) override;
    // The UI helper, then the notifications cache once its unit has registered it.
    void DoInitPlugInClassList(TZOLTGlobalsPlugInClassList &PlugInClassList) override;
    // The scan manager over the persisted scanner settings; none until the scan manager exists.
    virtual std::unique_ptr<TObject> OnNeedScanManager();
    // The SuperTCP channel lost the session: the logged-in user types the password again.
    bool VerifyCurrentLogin() override;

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
    // One value of the workstation's configuration list, or none.
    virtual QVariant ReadWorkstationSetting(const QString &ListName, const QString &ItemName);
    // The user's "SoundOn" setting; on when the user has none.
    virtual bool UserSoundOn();

private:
    void SetServicesRegistered(bool Value);

    bool FServicesRegistered = false;
    bool FIgnoreVersionCheck = false;
    QString FDefaultEncryptionPassphrase;
};

// The globals as the product's, or nil when there are none or they are not the product's.
KVLIB_EXPORT TKelvaAppGlobals *KelvaAppGlobals();

// Whether a module takes faxes (messages to route); when none does, an information box says
// which subsystem brings them, and the caller sends nothing.
KVLIB_EXPORT bool KelvaFaxOrSay();
KVLIB_EXPORT bool KelvaRouteOrSay();

// The product's ICD-10 switch; without the product's globals, on from its date alone.
KVLIB_EXPORT bool KelvaICD10();

// The notifications cache registers its globals plug-in class here when its unit is loaded;
// the globals create it after the UI helper. Nil until then.
KVLIB_EXPORT void SetKelvaNotificationsCacheClass(TZOLTGlobalsPlugInClass PlugInClass);
KVLIB_EXPORT TZOLTGlobalsPlugInClass KelvaNotificationsCacheClass();
