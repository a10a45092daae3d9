#include "uKelvaAppGlobals.h"

#include "uCheckForUpdateClient.h"
#include "uClientPersistedConfig.h"
#include "uKelvaLogin.h"
#include "uLegacySvcClient.h"
#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTConnection.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTForm.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTObjectManagerClient.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTScanManager.h"
#include "uZOLTGlobalsFastReport.h"
#include "uZOLTUIHelper.h"
#include "qnResImageList.h"
#include "ZOLT.Processes.Lib.h"

#include "KVSvrCore_Intf.h"
#include "KelvaSvcLib_Intf.h"
#include "ZOLTServerLongProcessQueueLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uKelvaEncryption.h"
#include "uZOLTDataList.h"
#include "uZOLTLib.h"

#include "uLegacyData.h"

#include "UI/Forms.h"
#include "UI/Resources.h"

#include "RO/Exceptions.h"
#include "RO/Proxy.h"

#include "Log/CodeSite.h"

#include <QCoreApplication>
#include <QDir>

KV_DEFINE_EXCEPTION(EServerUnavail)

namespace {

// The message of the communication test for what it caught, first match first.
QString CommsErrorMessage(const std::exception &E) {
    const auto *RO = dynamic_cast<const EROException *>(&E);
    const QString Text = RO ? RO->Message() : QString();
    static const QString EnvelopeNotFound = QStringLiteral("envelope isn't found");
    // The channel says why after the fixed text: nothing listening, another protocol.
    const QString NoConnection = QLatin1String(ROMessages::NoConnection);
    static const QString Closed = QStringLiteral("The server closed the connection");
    if (RO && (Text.startsWith(NoConnection) || Text.startsWith(Closed))) {
        QString Why = Text.startsWith(NoConnection) ? Text.mid(NoConnection.size()) : Text;
        if (Why.startsWith(QLatin1Char(':')))
            Why = Why.mid(1).trimmed();
        if (!Why.isEmpty())
            Why = QStringLiteral("\n\n") + Why.at(0).toUpper() + Why.mid(1) + QLatin1Char('.');
        return QStringLiteral("The server could not be contacted.  Please select another "
                              "connection or contact your system administrator.") +
               Why;
    }
    if (dynamic_cast<const EROUnregisteredServerException *>(&E) && Text.contains(EnvelopeNotFound))
        return QStringLiteral("This connection is set to encrypted but encryption does not "
                              "appear to be enabled on the server.  Encryption should be enabled "
                              "on the server or disabled on this connection.");
    if ((RO && Text.contains(EnvelopeNotFound)) ||
        dynamic_cast<const EZOLTServerEncryptionRequired *>(&E))
        return QStringLiteral("This connection is encrypted.  Encryption passphrase must be "
                              "entered on connection definition.");
    if (RO && Text.contains(QLatin1String(ROMessages::InvalidBinaryHeader)))
        return QStringLiteral("The encryption passphrase specified for this connection is "
                              "invalid.  Please provide the correct encryption passphrase and "
                              "try again.");
    if (const auto *Unavail = dynamic_cast<const EServerUnavail *>(&E))
        return QStringLiteral("Server is currently unavailable.  Message from server:\n") +
               Unavail->Message();
    const auto *Any = dynamic_cast<const Exception *>(&E);
    return QStringLiteral("Unknown or unexpected communication error:\n") +
           (Any ? Any->Message() : QString::fromLocal8Bit(E.what()));
}

std::unique_ptr<TRORemoteService> ServiceComp(const QString &ServiceName) {
    auto Comp = std::make_unique<TRORemoteService>();
    Comp->SetServiceName(ServiceName);
    return Comp;
}

} // namespace

KV_DEFINE_CLASS(TKelvaAppGlobals, TZOLTGlobalsMW)

TKelvaAppGlobals::TKelvaAppGlobals(TComponent *AOwner, TZOLTApp *AAppVar)
    : TZOLTGlobalsMW(AOwner, AAppVar)
    , FDefaultEncryptionPassphrase(
          CommunicationEndpointIncludeSharedConsts.DefaultEncryptionPassphrase) {}

void TKelvaAppGlobals::SendFax(TZOLTNewFax *FaxInfo) {
    if (!Fax)
        throw Exception(QStringLiteral("Fax interface is nil."));
    Fax->SendFax(FaxInfo);
}

void TKelvaAppGlobals::SendRoute(TZOLTNewRoute *NewRoute,
                                 IZOLTAutoRouteCallback *AutoRouteCallback) {
    if (!Route)
        throw Exception(QStringLiteral("Route interface is nil."));
    Route->SendRoute(NewRoute, AutoRouteCallback);
}

HRESULT TKelvaAppGlobals::QueryInterface(const TGUID &IID, void **Obj) {
    if (QueryInterfaceOf<IZOLTGlobalsFax>(this, IID, Obj) ||
        QueryInterfaceOf<IZOLTGlobalsRoute>(this, IID, Obj))
        return S_OK;
    return TZOLTGlobalsMW::QueryInterface(IID, Obj);
}

TKelvaAppGlobals::~TKelvaAppGlobals() {
    // Out of the service list before the components go.
    LegacySvcClient.reset();
    SetServicesRegistered(false);
}

void TKelvaAppGlobals::SetServicesRegistered(bool Value) {
    if (Value == FServicesRegistered)
        return;
    FServicesRegistered = Value;
    const std::initializer_list<TRORemoteService *> Services{
        ServerToClientFileTransferQueueSvcComp.get(),
        GeneralServerSvcComp.get(),
        LongProcessQueueSvcComp.get(),
        LoginSvcComp.get(),
        LoginPostSvcComp.get(),
        ObjManSvcComp.get(),
        TmpFileStorageSvcComp.get()};
    if (Value)
        RegisterServices(Services);
    else
        UnregisterServices(Services);
}

void TKelvaAppGlobals::Create() {
    TZOLTGlobalsMW::Create();
    MainMenuFormHandler = std::make_unique<TZOLTFormHandler>();
    MainMenuFormHandler->SetMainForm(qobject_cast<TfrmZOLTForm *>(Application().MainForm()));
    ResImageMasterKelva = new TqnResImageMaster(this);
    ResImageMasterKelva->SetName(QStringLiteral("ResImageMasterKelva"));
    ResImageMasterKelva->SetRootPath(ResImageRootPath);
    ResImageMasterKelva->SetResourceHandle(ResourceModule(QStringLiteral("KVLib")));
    ResImageMasterKelva->Links()->Add()->SetMaster(ResImageMasterZOLT);
    ServerToClientFileTransferQueueSvcComp =
        ServiceComp(QStringLiteral("ServerToClientFileTransferQueueSvc"));
    GeneralServerSvcComp = ServiceComp(QStringLiteral("GeneralServerSvc"));
    LongProcessQueueSvcComp = ServiceComp(QStringLiteral("LongProcessQueueSvc"));
    LoginSvcComp = ServiceComp(QStringLiteral("LoginSvc"));
    LoginPostSvcComp = ServiceComp(QStringLiteral("LoginPostSvc"));
    // No name of its own: the proxy's interface name serves.
    ObjManSvcComp = ServiceComp(QString());
    TmpFileStorageSvcComp = ServiceComp(QStringLiteral("TmpFileStorageSvc"));
    ServiceLink.SetupNamedPipeToService();
}

void TKelvaAppGlobals::Initialize() {
    TZOLTGlobalsMW::Initialize();
    TempFolder.Create();
    ScanManager = OnNeedScanManager();
    Dental = KelvaWorkstationLib::DentalMode();
    FIgnoreVersionCheck =
        ZOLTLib::ParamPos(QStringLiteral("IgnoreVersionCheck"), QString(), true) > 0 ||
        ReadWorkstationSetting(QStringLiteral("Main"), QStringLiteral("IgnoreVersionCheck"))
            .toBool();
    const QString PassPhrase = ReadWorkstationSetting(QStringLiteral("Main"),
                                                      QStringLiteral("DefaultEncryptionPassphrase"))
                                   .toString();
    if (!PassPhrase.isEmpty())
        SetDefaultEncryptionPassphrase(PassPhrase);
    ICD10ExemptCustomerID =
        ReadWorkstationSetting(QStringLiteral("Main"), QStringLiteral("ICD10ExemptCustomerID"))
            .toString()
            .trimmed();
}

bool TKelvaAppGlobals::ICD10On(TDateTime Today, TDateTime ICD10Date, const QString &CustomerID,
                               const QString &ExemptCustomerID) {
    // No exempt customer set: nobody is exempt, an empty customer ID included.
    const bool Exempt = !ExemptCustomerID.isEmpty() && CustomerID == ExemptCustomerID;
    return int(Today.Value()) >= int(ICD10Date.Value()) && !Exempt;
}

TInterfacePtr<IKelvaSvc> TKelvaAppGlobals::KelvaSvc() const {
    return ServiceLink.KelvaSvc;
}

void TKelvaAppGlobals::Finalize() {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("Finalize"));
    CodeSite().Send(QStringLiteral("Free ScanManager"));
    ScanManager.reset();
    CodeSite().Send(QStringLiteral("Free MainMenuFormHandler"));
    MainMenuFormHandler.reset();
    TempFolder.Remove();
    TZOLTGlobalsMW::Finalize();
}

void TKelvaAppGlobals::OnNeedEncryption(TInterfacePtr<IZOLTEncryption> &AEncryption) {
    AEncryption = NewInterfaced<TKelvaEncryption>();
}

TZOLTClientPersistedConfig *TKelvaAppGlobals::OnNeedPersistedConfig() {
    return ServiceLink.NewPersistedConfig(Encryption).release();
}

TZOLTPlugInManager *TKelvaAppGlobals::OnNeedPlugInManager() {
    return KelvaWorkstationLib::NeedPlugInManager(DLLManager.get(),
                                                  *PPersistedConfig->ModuleList());
}

TZOLTLogin *TKelvaAppGlobals::OnNeedLogin() {
    return new TKelvaLogin(QStringLiteral("USERS"), QStringLiteral("DBMain"),
                           QStringLiteral("EMAILSET"), QStringLiteral("GROUPS"));
}

TZOLTObjectManagerClient *TKelvaAppGlobals::OnNeedObjMan() {
    return new TZOLTObjectManagerClient(ObjManSvc, TmpFileStorageSvc,
                                        ServerToClientFileTransferQueueSvc);
}

void TKelvaAppGlobals::OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &Intf) {
    Intf = NewInterfaced<TZOLTObjectManagerClientLegacyWrapper>(ObjManSvc, TmpFileStorageSvc,
                                                                ServerToClientFileTransferQueueSvc);
}

void TKelvaAppGlobals::DoInitPlugInClassList(TZOLTGlobalsPlugInClassList &PlugInClassList) {
    PlugInClassList.Add(&ZOLTGlobalsPlugInClassOf<TZOLTUIHelper>);
    PlugInClassList.Add(&ZOLTGlobalsPlugInClassOf<TZOLTGlobalsFastReport>);
    if (const TZOLTGlobalsPlugInClass NotificationsCache = KelvaNotificationsCacheClass())
        PlugInClassList.Add(NotificationsCache);
}

std::unique_ptr<TObject> TKelvaAppGlobals::OnNeedScanManager() {
    // The settings are the workstation's, so a configuration of another kind has none.
    auto *Config = dynamic_cast<TClientPersistedConfig *>(PersistedConfig());
    if (!Config)
        return nullptr;
    return std::make_unique<TZOLTScanManager>(Config->ScannerSettings());
}

bool TKelvaAppGlobals::VerifyCurrentLogin() {
    return Login && Login->LoggedIn() && Login->VerifyCurrent();
}

void TKelvaAppGlobals::SetDefaultEncryptionPassphrase(const QString &Value) {
    FDefaultEncryptionPassphrase = Value;
}

int TKelvaAppGlobals::NextAutonumberID(const QString &FieldName, const QString &TableName) {
    if (!LegacySvcClient)
        throw Exception(QStringLiteral("TKelvaAppGlobals: no connection to a server"));
    return LegacySvcClient->LegacySvc()->NextAutonumberID(FieldName, TableName);
}

QString TKelvaAppGlobals::NeedEncryptionMarker() {
    return CommunicationEndpointIncludeSharedConsts.AESEnvelopeMarker;
}

QString TKelvaAppGlobals::NeedDefaultEncryptionPassphrase() {
    return FDefaultEncryptionPassphrase;
}

QString TKelvaAppGlobals::NeedDiscoveryServiceName() {
    return CommunicationEndpointIncludeSharedConsts.AutoDiscoveryServiceName;
}

void TKelvaAppGlobals::OnConnectionChange() {
    // A batch of statements meant for one server never goes to another.
    LegacyDataSvcClient().Rollback();
    if (Connection()) {
        // Once: a failed connection leaves them registered, and the next one must not add them
        // again.
        SetServicesRegistered(true);
        ServerToClientFileTransferQueueSvc =
            ServerToClientFileTransferQueueSvcComp
                ->GetService<IServerToClientFileTransferQueueSvc>();
        GeneralServerSvc = GeneralServerSvcComp->GetService<IGeneralServerSvc>();
        LongProcessQueueSvc = LongProcessQueueSvcComp->GetService<IZOLTLongProcessQueueSvc>();
        LoginSvc = LoginSvcComp->GetService<ILoginSvc>();
        LoginPostSvc = LoginPostSvcComp->GetService<ILoginPostSvc>();
        ObjManSvc = ObjManSvcComp->GetService<IObjManSvc>();
        TmpFileStorageSvc = TmpFileStorageSvcComp->GetService<ITmpFileStorageSvc>();
        LegacySvcClient.reset();
        LegacySvcClient = std::make_unique<TLegacySvcClient>();
    } else {
        LegacySvcClient.reset();
        SetServicesRegistered(false);
        ServerToClientFileTransferQueueSvc.reset();
        GeneralServerSvc.reset();
        LongProcessQueueSvc.reset();
        LoginSvc.reset();
        LoginPostSvc.reset();
        ObjManSvc.reset();
        TmpFileStorageSvc.reset();
    }
}

void TKelvaAppGlobals::DoTestComms() {
    TZOLTGlobalsMW::DoTestComms();
    try {
        const std::unique_ptr<TLoginServerStatus> Status = LoginSvc->ServerStatus();
        if (Status && Status->State() == TLoginServerStatusState::lssUnavailable)
            throw EServerUnavail(Status->Msg());
    } catch (const std::exception &E) {
        SessionMessageBox(QStringLiteral("Error"), QStringLiteral("Error"), CommsErrorMessage(E),
                          QString(), QString(), TZOLTMessageBoxKind::fkError,
                          TZOLTMessageBoxButtons::fbOk, UserSoundOn());
        Abort();
    }
}

void TKelvaAppGlobals::DoTestAfterConnection() {
    TZOLTGlobalsMW::DoTestAfterConnection();

    if (UpdateHandedOver()) {
        SetConnection(nullptr);
        CodeSite().Send(QStringLiteral("Spawning KelvaUpdStatus.exe"));
        StartUpdateStatus();
        CodeSite().Send(QStringLiteral("Terminating Kelva.exe"));
        TerminateApplication();
        Abort();
    }

    if (!LoginSvc->VersionCheck(Version)) {
        const QString Message =
            QStringLiteral("Client and server versions do not match.\r\n\r\nServer: %1\r\nPort: "
                           "%2\r\nClient Version: %3")
                .arg(Connection()->ServerAddr)
                .arg(Connection()->Port)
                .arg(Version);
        if (FIgnoreVersionCheck) {
            SessionMessageBox(
                QStringLiteral("Warning!"), QStringLiteral("Warning!"), Message,
                QStringLiteral("Explanation"),
                QStringLiteral("This client is configured to ignore version checking errors.  "
                               "While you can continue to use the application, please be aware "
                               "that some functionality may not work correctly since the "
                               "version between this client and the server are different."),
                TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk, true);
        } else {
            SessionMessageBox(QStringLiteral("Error"), QStringLiteral("Error"), Message, QString(),
                              QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                              true);
            Abort();
        }
    }

    TLoginPlugIns PlugIns;
    const TZOLTPlugInCheckList &CheckList = ZOLTClientAndServerPlugInCheckList();
    for (int I = 0; I < CheckList.Count(); ++I) {
        TLoginPlugIn *PlugIn = PlugIns.Add();
        PlugIn->SetID(CheckList.IDs(I));
        PlugIn->SetModuleName(CheckList.ModuleNames(I));
    }
    bool Success = false;
    QString FailedMessage;
    LoginSvc->PlugInCheck(&PlugIns, Success, FailedMessage);
    if (!Success) {
        SessionMessageBox(QStringLiteral("Error"), QStringLiteral("Error"), FailedMessage,
                          QString(), QString(), TZOLTMessageBoxKind::fkError,
                          TZOLTMessageBoxButtons::fbOk, true);
        Abort();
    }
}

bool TKelvaAppGlobals::UpdateHandedOver() {
    return CheckForUpdate();
}

bool TKelvaAppGlobals::StartUpdateStatus() {
    const QString Program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KelvaUpdStatus"));
    return ZOLTProcessesLib::RunExecutable(Application().MainForm(), Program, QStringList(),
                                           QCoreApplication::applicationDirPath(), 1);
}

void TKelvaAppGlobals::TerminateApplication() {
    Application().Terminate();
}

QVariant TKelvaAppGlobals::ReadWorkstationSetting(const QString &ListName,
                                                  const QString &ItemName) {
    return KelvaWorkstationLib::WorkstationSetting(PersistedConfig(), ListName, ItemName);
}

bool TKelvaAppGlobals::UserSoundOn() {
    return !Login || Login->SoundOn();
}

namespace {
bool PresentOrSay(bool Present, const char *Missing) {
    if (!Present)
        ZOLTShowMessage(QLatin1String(Missing));
    return Present;
}
} // namespace

bool KelvaFaxOrSay() {
    const TKelvaAppGlobals *Globals = KelvaAppGlobals();
    return PresentOrSay(Globals && Globals->Fax, "Faxing comes with the fax subsystem");
}

bool KelvaRouteOrSay() {
    const TKelvaAppGlobals *Globals = KelvaAppGlobals();
    return PresentOrSay(Globals && Globals->Route, "Messages come with the messaging subsystem");
}

TKelvaAppGlobals *KelvaAppGlobals() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->InheritsFrom(TKelvaAppGlobals::StaticClassInfo()))
        return static_cast<TKelvaAppGlobals *>(Globals);
    return nullptr;
}

bool KelvaICD10() {
    if (const TKelvaAppGlobals *Globals = KelvaAppGlobals())
        return Globals->ICD10();
    return TKelvaAppGlobals::ICD10On(Date(), EncodeDate(2015, 10, 1), QString(), QString());
}

namespace {

TZOLTGlobalsPlugInClass &NotificationsCacheClass() {
    static TZOLTGlobalsPlugInClass Class = nullptr;
    return Class;
}

} // namespace

void SetKelvaNotificationsCacheClass(TZOLTGlobalsPlugInClass PlugInClass) {
    NotificationsCacheClass() = PlugInClass;
}

TZOLTGlobalsPlugInClass KelvaNotificationsCacheClass() {
    return NotificationsCacheClass();
}
