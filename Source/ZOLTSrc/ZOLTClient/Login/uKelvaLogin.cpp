#include "uKelvaLogin.h"

#include "uKelvaAppGlobals.h"
#include "uKelvaConfig.h"
#include "uKelvaPermissions.h"
#include "uKelvaSelectors.h"
#include "uLegacySvcClient.h"
#include "uLoginEntryCustom.h"
#include "uZOLTClientPersistedConfigMW.h"
#include "uZOLTConnection.h"
#include "uZOLTMessageBox.h"

#include "RO/Message.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTLib.h"

#include "UI/Forms.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

// TKelvaLoginInformation

TKelvaLoginInformation::TKelvaLoginInformation() = default;
TKelvaLoginInformation::~TKelvaLoginInformation() = default;

// TKelvaLogging

TKelvaLogging::TKelvaLogging(TZOLTLogin *ALogin)
    : TZOLTLogging(ALogin) {}

TKelvaLogging::~TKelvaLogging() = default;

void TKelvaLogging::AddLogEntry(int Action, const QString &, int PatientID,
                                const QString &Details) {
    TKelvaAppGlobals *Globals = KelvaAppGlobals();
    if (!Globals || !Globals->LegacySvcClient)
        throw Exception(QStringLiteral("TKelvaLogging: no connection to a server"));
    Globals->LegacySvcClient->LegacySvc()->AddLogEntry(Action, Details, PatientID);
}

// TKelvaLogin

namespace {

const QString ExpiredPasswordMessage =
    QStringLiteral("Your password has expired.  For security reasons, you must change your "
                   "password.");

} // namespace

TKelvaLogin::TKelvaLogin(const QString &AUserTableName, const QString &ALoginConnName,
                         const QString &AEmailTableName, const QString &AGroupTableName,
                         const QString &ALogTableName, const QString &APermissionTableName)
    : TZOLTLogin(AUserTableName, ALoginConnName, AEmailTableName, AGroupTableName, ALogTableName,
                 APermissionTableName) {}

TKelvaLogin::~TKelvaLogin() = default;

TKelvaAppGlobals &TKelvaLogin::Globals() const {
    TKelvaAppGlobals *Result = KelvaAppGlobals();
    if (!Result)
        throw EAssertionFailed(QStringLiteral("TKelvaLogin: the globals are not the product's"));
    return *Result;
}

TInterfacePtr<ILoginSvc> TKelvaLogin::LoginSvc() const {
    const TInterfacePtr<ILoginSvc> &Svc = Globals().LoginSvc;
    if (!Svc)
        throw Exception(QStringLiteral("TKelvaLogin: no connection to a server"));
    return Svc;
}

TInterfacePtr<ILoginPostSvc> TKelvaLogin::LoginPostSvc() const {
    const TInterfacePtr<ILoginPostSvc> &Svc = Globals().LoginPostSvc;
    if (!Svc)
        throw Exception(QStringLiteral("TKelvaLogin: no connection to a server"));
    return Svc;
}

TfrmZOLTLoginEntry *TKelvaLogin::OnNeedLoginForm() {
    return TfrmZOLTForm::CreateAppModal<TfrmLoginEntryCustom>(&Application());
}

TfrmZOLTLoginChangePassword *TKelvaLogin::OnNeedChangePasswordForm() {
    return TfrmZOLTForm::CreateAppModal<TfrmLoginChangePasswordCustom>(&Application());
}

std::unique_ptr<TZOLTDataList> TKelvaLogin::OnNeedConfigObject(const QString &ConfigName) {
    return std::make_unique<TKelvaConfig>(ConfigName);
}

std::unique_ptr<TZOLTPermissions> TKelvaLogin::OnNeedPermissionObject(const QString &ConfigName) {
    return std::make_unique<TKelvaPermissions>(ConfigName, this);
}

std::unique_ptr<TZOLTLogging> TKelvaLogin::OnNeedLoggingObject() {
    return std::make_unique<TKelvaLogging>(this);
}

void TKelvaLogin::OnLoginChange() {
    TZOLTLogin::OnLoginChange();
    if (!LoggedIn())
        return;
    LookUpConfig(QStringLiteral("Users"))->ConfigLookupID = UserID;
    LookUpConfig(QStringLiteral("Groups"))->ConfigLookupID = GroupID;
}

void TKelvaLogin::InitConfig() {
    TZOLTLogin::InitConfig();
    TZOLTDataList *Application = AddConfig(QStringLiteral("Application"));
    for (const char *Name : {"EnableLogging", "LogStayConnected", "LogAdds", "LogEdits",
                             "LogDeletes", "LogLogins", "LogLogouts", "LogPrints"})
        Application->AddConfigItem(QLatin1String(Name), true);
    Application->AddConfigItem(QStringLiteral("ChangePasswordXDays"), std::int32_t(30));

    AddConfig(QStringLiteral("Groups"));

    TZOLTDataList *Users = AddConfig(QStringLiteral("Users"));
    struct TItem {
        const char *Name;
        bool IsBoolean;
        std::int32_t Default;
    };
    for (const TItem &Item :
         {TItem{"VerifyCancel", true, 1}, TItem{"AutoDecimal", true, 0}, TItem{"UseEnter", true, 1},
          TItem{"Highlight", true, 1}, TItem{"HighlightBackground", false, 65535},
          TItem{"HighlightFont", false, 0}, TItem{"SoundOn", true, 1},
          TItem{"UseEnterToSearch", true, 1}, TItem{"TrainingMode", true, 1},
          TItem{"TabletMode", true, 0}, TItem{"LeaveManageWindowsOpen", true, 0},
          TItem{"VerifyCloseApp", true, 1}, TItem{"LastUsedVersion1", false, 0},
          TItem{"LastUsedVersionDate1", false, 0}, TItem{"LastUsedVersion2", false, 0},
          TItem{"LastUsedVersionDate2", false, 0}, TItem{"WhatsNewShow", true, 0},
          TItem{"LastPasswordChange", false, 0}, TItem{"AutoLogoffInterval", false, 20}}) {
        const QLatin1String Name(Item.Name);
        // The versions are text: an empty one is the first login.
        if (Name == QLatin1String("LastUsedVersion1") || Name == QLatin1String("LastUsedVersion2"))
            Users->AddConfigItem(Name, QString());
        else if (Item.IsBoolean)
            Users->AddConfigItem(QLatin1String(Item.Name), Item.Default != 0);
        else
            Users->AddConfigItem(QLatin1String(Item.Name), Item.Default);
    }
}

std::unique_ptr<TZOLTLoginInformation> TKelvaLogin::OnNeedLoginInformation(bool VerifyCurrent) {
    TKelvaAppGlobals &G = Globals();
    if (VerifyCurrent) {
        auto Info = std::make_unique<TKelvaLoginInformation>();
        Info->DatabaseName = G.DatabaseName;
        Info->LocationID = G.LocationID;
        Info->LocationName = G.LocationName;
        return Info;
    }

    TZOLTConnectionList *Connections = nullptr;
    if (auto *Config = dynamic_cast<TZOLTClientPersistedConfigMW *>(G.PersistedConfig()))
        Connections = Config->Connections();
    if (!Connections || Connections->Count() == 0) {
        G.SetConnection(G.DefaultConnection());
    } else if (Connections->Count() == 1) {
        G.SetConnection(Connections->Items(0));
    } else {
        // Until the user gives up or a connection could be set.
        while (TZOLTConnection *Chosen = SelectConnection(*Connections)) {
            G.SetConnection(Chosen);
            if (G.Connection())
                break;
        }
    }
    if (!G.Connection())
        return nullptr;
    CodeSite().Send(QStringLiteral("Selected Connection"), G.Connection()->ConnectionName);

    const QString DatabaseName = SelectDatabase();
    if (DatabaseName.isEmpty()) {
        G.SetConnection(nullptr);
        return nullptr;
    }
    CodeSite().Send(QStringLiteral("DBName"), DatabaseName);
    G.DatabaseName = DatabaseName;
    auto Info = std::make_unique<TKelvaLoginInformation>();
    Info->DatabaseName = DatabaseName;
    return Info;
}

TZOLTConnection *TKelvaLogin::SelectConnection(TZOLTConnectionList &Connections) {
    return ::SelectConnection(Connections);
}

QString TKelvaLogin::SelectDatabase() {
    return ::SelectDatabase();
}

bool TKelvaLogin::DoRuntimeLogin(TZOLTLoginInformation &LoginInfo) {
    TKelvaAppGlobals &G = Globals();
    const auto *Info = dynamic_cast<const TKelvaLoginInformation *>(&LoginInfo);
    const QString DatabaseName = Info ? Info->DatabaseName : G.DatabaseName;

    TZOLTLoginRequest Request;
    // The typed texts came as UTF-8: every character arrives as typed.
    Request.SetUserName(QString::fromUtf8(LoginInfo.UserName));
    Request.SetPassword(QString::fromUtf8(LoginInfo.UserPassword));
    Request.SetConnectionName(DatabaseName);
    Request.SetComputerName(ZOLTLib::ComputerName());
    if (G.Connection())
        Request.SetBandwidthType(G.Connection()->BandwidthType);
    Request.SetLocationID(Info ? Info->LocationID : 0);
    Request.SetVersion(G.Version);
    Request.SetAppID(KelvaLoginConsts.AppID);
    // The server keys a session by the client's ID: each login takes a new one, so that the
    // session ended at the last logout stays ended and the next user's is his own.
    if (TROBinMessage *Message = G.BinMessage())
        Message->SetClientID(TGUID::NewGuid());
    if (!LoginSvc()->Login(&Request))
        return false;

    try {
        const std::unique_ptr<TLoginResult> User = LoginPostSvc()->GetUserInfo();
        UserID = User->UserID();
        GroupID = User->GroupID();
        UserName = QString::fromUtf8(LoginInfo.UserName);
        FirstName = User->FirstName();
        MiddleName = User->MiddleName();
        LastName = User->LastName();
        FriendlyName = ZOLTLib::BuildPrettyName(FirstName, MiddleName, LastName);
        G.DatabaseName = DatabaseName;
        G.OfficeDatabaseName = DatabaseName;
        // Without a choice of the user's the server's location for the user stands.
        G.LocationID = Info && Info->LocationID != 0 ? Info->LocationID : User->LocationID();
        G.LocationName = Info && Info->LocationID != 0 ? Info->LocationName : User->LocationName();
        G.DefaultAreaCode = User->DefaultAreaCode();
        G.CustomerID = User->CustomerID();
        NeedsPasswordChange = User->NeedsPasswordChange();
        CodeSite().Send(QStringLiteral("DefaultAreaCode"), G.DefaultAreaCode);
        SetLoggedIn(true);
    } catch (...) {
        // The server's session must not outlive a login that did not happen here.
        EndServerSession();
        ClearUser();
        GroupID = -1;
        NeedsPasswordChange = false;
        throw;
    }
    return true;
}

void TKelvaLogin::EndServerSession() {
    try {
        if (Globals().LoginPostSvc)
            Globals().LoginPostSvc->Logout();
    } catch (const std::exception &E) {
        CodeSite().SendError(QStringLiteral("Could not end the server session: ") +
                             QString::fromLocal8Bit(E.what()));
    }
}

bool TKelvaLogin::OnCheckPassword(const QByteArray &AUserName, const QByteArray &APassword, int &) {
    TKelvaAppGlobals &G = Globals();
    TZOLTLoginRequest Request;
    Request.SetUserName(QString::fromUtf8(AUserName));
    Request.SetPassword(QString::fromUtf8(APassword));
    Request.SetConnectionName(G.DatabaseName);
    Request.SetComputerName(ZOLTLib::ComputerName());
    if (G.Connection())
        Request.SetBandwidthType(G.Connection()->BandwidthType);
    Request.SetLocationID(G.LocationID);
    Request.SetVersion(G.Version);
    Request.SetAppID(KelvaLoginConsts.AppID);
    const bool Result = LoginSvc()->Login(&Request);
    if (Result) {
        LoginPostSvc()->GetUserInfo();
        if (G.MessageReceiverList)
            G.MessageReceiverList->SendMessage(this,
                                               QString(ZOLTMessagesMW.ReregisterEventReceivers));
    }
    return Result;
}

void TKelvaLogin::CheckForExpiredPassword() {
    if (!NeedsPasswordChange)
        return;
    LoginMessageBox(QStringLiteral("Information"), QStringLiteral("Information"),
                    ExpiredPasswordMessage, QString(), QString(),
                    TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1);
    // The server refuses the session everything else until the password is changed.
    if (!ChangePassword())
        throw Exception(ExpiredPasswordMessage);
    NeedsPasswordChange = false;
}

bool TKelvaLogin::DoVerifyPassword(const QString &Password) {
    TZOLTLoginRequest Request;
    Request.SetUserName(UserName);
    Request.SetPassword(Password);
    return LoginPostSvc()->VerifyPassword(&Request);
}

bool TKelvaLogin::DoChangePassword(const QString &NewPassword) {
    try {
        LoginPostSvc()->ChangePassword(NewPassword);
        return true;
    } catch (const std::exception &E) {
        // What the server said stays in the log; the user is told the old password holds.
        CodeSite().SendError(QStringLiteral("ChangePassword failed: ") +
                             QString::fromLocal8Bit(E.what()));
        LoginMessageBox(QStringLiteral("Error"), QStringLiteral("Error"),
                        QStringLiteral("There was an error while attempting to set your "
                                       "password.  The old password is still in effect."),
                        QString(), QString(), TZOLTMessageBoxKind::fkError,
                        TZOLTMessageBoxButtons::fbOk, 1);
        return false;
    }
}

void TKelvaLogin::AfterLogout() {
    TZOLTLogin::AfterLogout();
    NeedsPasswordChange = false;
    TKelvaAppGlobals &G = Globals();
    // A server that went away has ended the session already.
    if (G.Connection())
        EndServerSession();
    G.DatabaseName.clear();
    G.LocationID = 0;
    G.SetConnection(nullptr);
}
