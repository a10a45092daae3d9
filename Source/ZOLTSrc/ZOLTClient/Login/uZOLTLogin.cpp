/*
 * Runs the life of a user session: a login window or a runtime hook establishes the user,
 * SetLoggedIn loads what belongs to that user, and LogOut stores the settings and clears the user
 * again. Product-specific steps go through virtual hooks whose base versions do nothing, answer no
 * or work in memory. The configuration lists, the permission list and the logged-in flag are the
 * shared state. Initialize comes before the first login, because it lets the plug-ins put into the
 * lists the items whose values a login then reads.
 */
#include "uZOLTLogin.h"
#include "uZOLTGlobals.h"
#include "uZOLTLoginChangePassword.h"
#include "uZOLTLoginEntry.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTUIHelper.h"

#include "uZOLTAppMessages.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTResourceStrings.h"

#include "UI/Forms.h"

#include "Log/CodeSite.h"
#include "RO/Exceptions.h"
#include "RTL/SysUtils.h"

#include <QPointer>

#include <algorithm>
#include <exception>

// TZOLTMemoryDataList

TZOLTMemoryDataList::TZOLTMemoryDataList(const QString &AConfigName)
    : TZOLTDataList(AConfigName) {}

TZOLTMemoryDataList::~TZOLTMemoryDataList() = default;

// Encrypting and decrypting are both the identity here, so a value comes back from a round trip
// exactly as it went in.
QString TZOLTMemoryDataList::OnEncryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

QString TZOLTMemoryDataList::OnDecryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

// The item is constructed with this list but not inserted into it; ownership passes to the caller
// with the returned pointer.
std::unique_ptr<TZOLTDataListItem>
TZOLTMemoryDataList::NeedNewItem(const QString &ItemName, TZOLTDataListItemDataType DataType) {
    auto Item = std::make_unique<TZOLTDataListItem>(this);
    Item->ItemName = ItemName;
    Item->DataType = DataType;
    return Item;
}

// Nothing is stored, so reading keeps what is there rather than falling back to defaults.
void TZOLTMemoryDataList::ReadConfigFromStorage() {}

// With no storage behind the list, a write amounts to clearing the marks of change, so the items
// count as stored afterwards.
void TZOLTMemoryDataList::WriteConfigToStorage() {
    for (int I = 0; I < Count(); ++I)
        Items(I)->Modified = false;
}

// TZOLTLogging

TZOLTLogging::TZOLTLogging(TZOLTLogin *ALogin)
    : FLogin(ALogin) {}

TZOLTLogging::~TZOLTLogging() = default;

// TZOLTLogin

namespace {

const QString PermissionListName = QStringLiteral("PERMISSION");

// A copy: a callback may remove itself.
template <class F>
void ForEachCallback(const std::vector<TInterfacePtr<IZOLTLoginCallback>> &Callbacks, F Call) {
    // The round is fixed when it starts: a callback added during it is first told in the next one,
    // and one removed by another callback is still told in this one.
    const auto Copy = Callbacks;
    for (const auto &Callback : Copy)
        Call(*Callback);
}

} // namespace

// Both constructors create the list of lists at once, since the other methods use FConfigList
// without a null test. The permission list and the log wait for their first use.
TZOLTLogin::TZOLTLogin()
    : FConfigList(std::make_unique<TZOLTDataListList>()) {}

TZOLTLogin::TZOLTLogin(const QString &AUserTableName, const QString &ALoginConnName,
                       const QString &AEmailTableName, const QString &AGroupTableName,
                       const QString &, const QString &)
    : UserTableName(AUserTableName)
    , LoginConnName(ALoginConnName)
    , EmailTableName(AEmailTableName)
    , GroupTableName(AGroupTableName)
    , FConfigList(std::make_unique<TZOLTDataListList>()) {}

TZOLTLogin::~TZOLTLogin() = default;

// Three sources are asked in turn: the emergency access interface, the base class, then the
// permission list, and that last one for IZOLTPermissions alone. FPermissions is tested directly
// rather than through Permissions(), so a query never creates the list; before its first use the
// base class's refusal is returned.
HRESULT TZOLTLogin::QueryInterface(const TGUID &IID, void **Obj) {
    if (QueryInterfaceOf<IZOLTSessionEmergencyAccess>(this, IID, Obj))
        return S_OK;
    const HRESULT Result = TZOLTInterfacedObjectNoRef::QueryInterface(IID, Obj);
    if (Succeeded(Result) || !FPermissions || IID != IZOLTPermissions::IID)
        return Result;
    return FPermissions->QueryInterface(IID, Obj);
}

// The two init hooks run first, so lists that a descendant creates there already exist when the
// plug-in items look for them.
void TZOLTLogin::Initialize() {
    InitConfig();
    InitPermissions();
    LoadConfigFromPlugIns();
    LoadPermissionsFromPlugIns();
}

// -- logging in and out

bool TZOLTLogin::Login() {
    // Logging in over a live session ends that session first, and a declined question leaves it as
    // it was. After a confirmed logout, cancelling the window leaves nobody logged in; the former
    // user is not brought back.
    if (FLoggedIn && !LogOut(true))
        return false;
    std::unique_ptr<TZOLTLoginInformation> Info = OnNeedLoginInformation(false);
    if (!Info)
        return false;
    if (!OpenLoginWindow(false, *Info)) {
        ClearUser();
        // ClearUser resets the user ID and the names only, so the group and the e-mail address are
        // reset beside it.
        GroupID = -1;
        EmailAddr.clear();
        OnLoginFormAbort();
    }
    // The flag decides, not the window's answer: a confirmed window counts as a login only if
    // SetLoggedIn(true) went through on the way.
    return FLoggedIn;
}

bool TZOLTLogin::OpenLoginWindow(bool VerifyCurrent, TZOLTLoginInformation &Info) {
    // The QPointer turns null when the form is destroyed, which can happen while Open is still
    // running, so each use after Open tests it first.
    QPointer<TfrmZOLTLoginEntry> Form = OnNeedLoginForm();
    if (!Form)
        Form = TfrmZOLTForm::CreateAppModal<TfrmZOLTLoginEntry>(&Application());
    Form->SetLogin(this);
    bool Confirmed = false;
    try {
        Confirmed = Form->Open(VerifyCurrent, Info);
    } catch (...) {
        // Releasing() is tested as well, because a form that has closed may still exist while
        // waiting to be freed, and must not be released twice.
        if (Form && !Form->Releasing())
            Form->Release();
        throw;
    }
    // A base form frees itself when it closes; one that never showed is freed here.
    if (Form && !Form->Releasing())
        Form->Release();
    return Confirmed;
}

bool TZOLTLogin::RuntimeLogin(TZOLTLoginInformation &LoginInfo) {
    const bool Result = DoRuntimeLogin(LoginInfo);
    // The callbacks run only after the hook has succeeded; a hook that follows its contract has
    // called SetLoggedIn(true) by then, so they find the settings and permissions loaded.
    if (Result)
        AfterLogin();
    return Result;
}

bool TZOLTLogin::CheckPassword(const QByteArray &AUserName, const QByteArray &APassword,
                               int &AUserID) {
    // The trace object lives until the method returns, so the check itself falls within the traced
    // span.
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("CheckPassword"));
    return OnCheckPassword(AUserName, APassword, AUserID);
}

void TZOLTLogin::GenericLogin() {
    // The user ID is set before SetLoggedIn, which reads the stored settings and may need to know
    // whose they are.
    UserID = 0;
    SetLoggedIn(true);
    AfterLogin();
}

void TZOLTLogin::SetLoggedIn(bool Value) {
    // The flag changes before OnLoginChange, which reads it to choose the permission lookup ID.
    // For the same reason GroupID must already be set when this is called with true.
    FLoggedIn = Value;
    OnLoginChange();
    if (Value) {
        try {
            // First: the server serves a session whose password has expired nothing but the
            // change, so nothing of the user's can be read before it.
            CheckForExpiredPassword();
            ReadConfigFromStorage();
            Permissions()->ReadConfigFromStorage();
            CopyUserItemsToUIHelper();
        } catch (...) {
            // Undoes a login that failed halfway: the flag and the lookup ID go back and the
            // permission values are emptied before the error goes on. The rethrow also skips the
            // LoginChanged message below, so no receiver hears of a login that did not last.
            FLoggedIn = false;
            OnLoginChange();
            Permissions()->ClearValues();
            throw;
        }
    } else {
        // No group's rights outlive its session.
        Permissions()->ClearValues();
    }
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->MessageReceiverList)
        Globals->MessageReceiverList->SendMessage(this, QString(ZOLTMessages.LoginChanged));
}

void TZOLTLogin::CopyUserItemsToUIHelper() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    // Globals that do not offer the UI helper interface are passed over without an error, as is a
    // program without globals.
    TInterfacePtr<IZOLTGlobalsUIHelper> Intf;
    if (!Globals || !Supports(Globals, Intf))
        return;
    TZOLTUIHelper *Helper = Intf->UIHelper();
    // Items a login without the product's lists lacks leave the helper as it is.
    const auto Copy = [this](const char *Name, const auto &Set) {
        for (int I = 0; I < FConfigList->Count(); ++I)
            if (const TZOLTDataListItem *Item = FConfigList->Items(I)->LookUp(QLatin1String(Name)))
                return Set(*Item);
    };
    // The first list that holds an item of the name wins, as in LookUpItem. If two lists both have
    // "UseEnter", the value in the earlier one is used.
    Copy("UseEnter", [Helper](const auto &I) { Helper->SetUseEnter(I.AsBoolean()); });
    Copy("Highlight", [Helper](const auto &I) { Helper->SetHighlight(I.AsBoolean()); });
    Copy("HighlightBackground",
         [Helper](const auto &I) { Helper->SetHighlightBackground(TColor(I.AsInteger())); });
    Copy("HighlightFont",
         [Helper](const auto &I) { Helper->SetHighlightFont(TColor(I.AsInteger())); });
    Copy("AutoDecimal", [Helper](const auto &I) { Helper->SetAutoDecimal(I.AsBoolean()); });
    Copy("VerifyCancel", [Helper](const auto &I) { Helper->SetVerifyCancel(I.AsBoolean()); });
    Copy("SoundOn", [Helper](const auto &I) { Helper->SetSoundOn(I.AsBoolean()); });
    Copy("TrainingMode", [Helper](const auto &I) { Helper->SetTrainingMode(I.AsBoolean()); });
}

bool TZOLTLogin::LogOut(bool Verify) {
    // False covers both a session that was not there and a declined question, so a caller that
    // must tell them apart asks LoggedIn() first. With Verify false no question is put.
    if (!FLoggedIn)
        return false;
    if (Verify &&
        LoginMessageBox(QStringLiteral("Log Out"), QStringLiteral("Question"),
                        QStringLiteral("Are you sure you want to log out?"), QString(), QString(),
                        TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                        2) != TZOLTMessageBoxResult::frYes)
        return false;
    // The order matters to the callbacks. BeforeLogout runs while the session is still live and
    // its changes to settings can still be written. AfterLogout runs with the flag off and the
    // permissions cleared, but before ClearUser, so it can still see who has left.
    BeforeLogout();
    // The windows have closed by now: whatever the write meets, the logout is finished, and
    // an error other than the ended session reaches the caller only after that.
    std::exception_ptr WriteError = WriteConfigForLogout();
    // This must follow the write, since from here on the session counts as ended.
    SetLoggedIn(false);
    AfterLogout();
    ClearUser();
    if (WriteError)
        std::rethrow_exception(WriteError);
    return true;
}

std::exception_ptr TZOLTLogin::WriteConfigForLogout() {
    // Only an error other than the ended session is kept, and only the first. If list A fails with
    // an ordinary error and list B with the ended session, A's error is returned; if B's is the
    // only failure, the result is null and LogOut returns true.
    std::exception_ptr FirstError;
    bool Failed = false;
    for (int I = 0; I < FConfigList->Count(); ++I) {
        TZOLTDataList *List = FConfigList->Items(I);
        try {
            List->WriteConfigToStorage();
        } catch (const EROSessionNotFound &E) {
            // Nothing more can be stored for a session the server has ended, and asking again
            // list by list would only repeat the refusal.
            CodeSite().SendError(QStringLiteral("TZOLTLogin.LogOut: the settings of \"%1\" and "
                                                "the lists after it were not stored, the server "
                                                "no longer knows the session: %2")
                                     .arg(List->ConfigName(), E.Message()));
            Failed = true;
            break;
        } catch (const std::exception &E) {
            // An ordinary failure concerns one list, so the loop goes on: with lists A, B and C
            // and a failure in B, C is still written.
            CodeSite().SendError(
                QStringLiteral("TZOLTLogin.LogOut: the settings of \"%1\" were not stored: %2")
                    .arg(List->ConfigName(), QString::fromLocal8Bit(E.what())));
            Failed = true;
            if (!FirstError)
                FirstError = std::current_exception();
        }
    }
    // What could not be stored is dropped: left marked, it would go out with the next user's.
    if (Failed)
        for (int I = 0; I < FConfigList->Count(); ++I) {
            TZOLTDataList *List = FConfigList->Items(I);
            for (int J = 0; J < List->Count(); ++J)
                List->Items(J)->Modified = false;
        }
    return FirstError;
}

bool TZOLTLogin::VerifyCurrent() {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("VerifyCurrent"));
    // Verifying without a session is a caller's mistake and raises, unlike a cancelled window,
    // which returns false. A false answer changes nothing here: the user stays logged in, and the
    // caller decides what follows.
    if (!FLoggedIn)
        throw Exception(QStringLiteral("TZOLTLogin: Cannot verify if not logged in."));
    std::unique_ptr<TZOLTLoginInformation> Info = OnNeedLoginInformation(true);
    if (!Info)
        return false;
    return OpenLoginWindow(true, *Info);
}

bool TZOLTLogin::ChangePassword() {
    if (!FLoggedIn) {
        // The question is put before the login window opens, and a refusal or a cancelled login
        // ends the whole action with false.
        if (LoginMessageBox(QStringLiteral("Problem"), QStringLiteral("Problem"),
                            QStringLiteral("You can't complete this action without being logged "
                                           "on. Would you like to logon now?"),
                            QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                            TZOLTMessageBoxButtons::fbYesNo, 1) != TZOLTMessageBoxResult::frYes)
            return false;
        if (!Login())
            return false;
    }
    return OpenChangePasswordWindow();
}

bool TZOLTLogin::OpenChangePasswordWindow() {
    // There is no fallback form as there is for the login window: the base hook returns null, so a
    // descendant has to supply one or this raises.
    QPointer<TfrmZOLTLoginChangePassword> Form = OnNeedChangePasswordForm();
    if (!Form)
        throw Exception(QStringLiteral("OnNeedChangePasswordForm must be implemented!"));
    Form->SetLogin(this);
    bool Confirmed = false;
    try {
        Confirmed = Form->ClassFormShow();
    } catch (...) {
        // The form is released on the error path too, before the error goes on to the caller.
        if (Form && !Form->Releasing())
            Form->Release();
        throw;
    }
    if (Form && !Form->Releasing())
        Form->Release();
    return Confirmed;
}

void TZOLTLogin::ClearUser() {
    UserID = -1;
    UserName.clear();
    FriendlyName.clear();
    FirstName.clear();
    MiddleName.clear();
    LastName.clear();
}

// -- configuration lists

TZOLTDataList *TZOLTLogin::AddConfig(const QString &Name) {
    // The list of lists takes ownership; the returned pointer is only for use and must not be
    // deleted.
    return FConfigList->Add(NewConfig(Name));
}

std::unique_ptr<TZOLTDataList> TZOLTLogin::NewConfig(const QString &Name) {
    // The base hook gives a list for any name, so the assertion concerns an override that returns
    // null. The new list belongs to the caller and is not yet in ConfigList.
    auto List = OnNeedConfigObject(Name);
    if (!List)
        throw EAssertionFailed(QStringLiteral("No OnNeedConfigObject defined!"));
    return List;
}

TZOLTDataList *TZOLTLogin::LookUpConfig(const QString &Name) const {
    if (TZOLTDataList *List = FConfigList->FindByConfigName(Name))
        return List;
    // The resource text carries a %s for the name, which is filled in by plain replacement.
    QString Message = rs_CouldNotFindConfigVar();
    Message.replace(QLatin1String("%s"), Name);
    throw Exception(QStringLiteral("TZOLTLogin: LookupConfig - ") + Message);
}

TZOLTDataListItem *TZOLTLogin::LookUpItem(const QString &ItemName) const {
    // Lists are searched in the order they were added, so an item in an earlier list hides one of
    // the same name in a later list.
    for (int I = 0; I < FConfigList->Count(); ++I)
        if (TZOLTDataListItem *Item = FConfigList->Items(I)->LookUp(ItemName))
            return Item;
    throw Exception(QStringLiteral("TZOLTLogin: LookupItem - could not find item '") + ItemName +
                    QLatin1Char('\''));
}

bool ZOLTConfigItemOn(const QString &ItemName) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return false;
    // LookUpItem raises for an unknown name; here that simply means off, so callers can ask about
    // an item whose module is not loaded.
    try {
        return Globals->Login->LookUpItem(ItemName)->AsBoolean();
    } catch (const Exception &) {
        return false;
    }
}

void TZOLTLogin::ReadConfigFromStorage() {
    FConfigList->ReadAll();
}

void TZOLTLogin::WriteConfigToStorage() {
    FConfigList->WriteAll();
}

bool TZOLTLogin::SoundOn() const {
    // Searches by hand instead of through LookUpItem, because a missing item is normal here and
    // must give true without an exception.
    for (int I = 0; I < FConfigList->Count(); ++I)
        if (const TZOLTDataListItem *Item =
                FConfigList->Items(I)->LookUp(QStringLiteral("SoundOn")))
            return Item->AsBoolean();
    return true;
}

TZOLTPermissions *TZOLTLogin::Permissions() {
    if (!FPermissions) {
        // Made on first use rather than in the constructor, where the hook could not be
        // overridden.
        FPermissions = OnNeedPermissionObject(PermissionListName);
        if (!FPermissions)
            throw EAssertionFailed(QStringLiteral("Permission object not defined!"));
        FPermissions->AddConfigItem(QStringLiteral("Configure - Groups and Users"),
                                    QStringLiteral("Configure - Groups and Users"),
                                    std::int32_t(17));
    }
    return FPermissions.get();
}

TZOLTLogging *TZOLTLogin::Log() {
    // A null log is a valid answer, so a separate flag records that the hook was asked; testing
    // the pointer would ask again on each call. The flag is set first, so a call to Log() from
    // within the hook gets null instead of recursing.
    if (!FLogAsked) {
        FLogAsked = true;
        FLog = OnNeedLoggingObject();
    }
    return FLog.get();
}

// -- callbacks

void TZOLTLogin::AddCallback(IZOLTLoginCallback *Callback) {
    // Null is ignored, duplicates are not: a callback added twice is told twice, and
    // RemoveCallback takes out just the first entry, leaving the other in place.
    if (Callback)
        FCallbacks.emplace_back(Callback);
}

void TZOLTLogin::RemoveCallback(IZOLTLoginCallback *Callback) {
    const auto It = std::find_if(FCallbacks.begin(), FCallbacks.end(),
                                 [Callback](const auto &Item) { return Item.get() == Callback; });
    if (It != FCallbacks.end())
        FCallbacks.erase(It);
}

void TZOLTLogin::BeforeLogin() {
    ForEachCallback(FCallbacks, [](IZOLTLoginCallback &C) { C.BeforeLogin(); });
}

void TZOLTLogin::AfterLogin() {
    ForEachCallback(FCallbacks, [](IZOLTLoginCallback &C) { C.AfterLogin(); });
}

void TZOLTLogin::BeforeLogout() {
    ForEachCallback(FCallbacks, [](IZOLTLoginCallback &C) { C.BeforeLogout(); });
}

void TZOLTLogin::AfterLogout() {
    ForEachCallback(FCallbacks, [](IZOLTLoginCallback &C) { C.AfterLogout(); });
}

// -- hooks

TfrmZOLTLoginEntry *TZOLTLogin::OnNeedLoginForm() {
    return nullptr;
}

TfrmZOLTLoginChangePassword *TZOLTLogin::OnNeedChangePasswordForm() {
    return nullptr;
}

std::unique_ptr<TZOLTDataList> TZOLTLogin::OnNeedConfigObject(const QString &ConfigName) {
    return std::make_unique<TZOLTMemoryDataList>(ConfigName);
}

std::unique_ptr<TZOLTPermissions> TZOLTLogin::OnNeedPermissionObject(const QString &ConfigName) {
    return std::make_unique<TZOLTPermissions>(ConfigName, this);
}

std::unique_ptr<TZOLTLogging> TZOLTLogin::OnNeedLoggingObject() {
    return nullptr;
}

void TZOLTLogin::OnLoginChange() {
    // Ties the permission list to the group: with GroupID 4 the lookup ID is 4 while logged in and
    // 0 after the logout. SetLoggedIn calls this before it reads the permissions, so they are read
    // for the right group.
    Permissions()->ConfigLookupID = FLoggedIn ? GroupID : 0;
}

std::unique_ptr<TZOLTLoginInformation> TZOLTLogin::OnNeedLoginInformation(bool) {
    return std::make_unique<TZOLTLoginInformation>();
}

void TZOLTLogin::InitConfig() {}

void TZOLTLogin::InitPermissions() {}

void TZOLTLogin::OnLoginFormAbort() {}

void TZOLTLogin::CheckForExpiredPassword() {}

// The base class has no server to ask, so this and the next three hooks answer no. One effect is
// that the change-password window cannot get past its check of the current password until a
// descendant overrides DoVerifyPassword.
bool TZOLTLogin::DoRuntimeLogin(TZOLTLoginInformation &) {
    return false;
}

bool TZOLTLogin::OnCheckPassword(const QByteArray &, const QByteArray &, int &) {
    return false;
}

bool TZOLTLogin::DoVerifyPassword(const QString &) {
    return false;
}

bool TZOLTLogin::DoChangePassword(const QString &) {
    return false;
}

TZOLTMessageBoxResult TZOLTLogin::LoginMessageBox(const QString &Caption, const QString &Title,
                                                  const QString &Message,
                                                  const QString &SolutionTitle,
                                                  const QString &Solution, TZOLTMessageBoxKind Kind,
                                                  TZOLTMessageBoxButtons Buttons,
                                                  int DefaultButton) {
    // SoundOn() is asked for each message, so a changed setting applies from the next one, and
    // messages shown before any setting exists have sound.
    return AppMsgBox(Caption, Title, Message, SolutionTitle, Solution, Kind, Buttons, DefaultButton,
                     0, SoundOn(), nullptr);
}

void TZOLTLogin::ShowWrongPassword() {
    // One text serves both a wrong password and an unknown account, so it does not tell the user
    // which of the two it was.
    LoginMessageBox(QStringLiteral("Wrong Password"), QStringLiteral("Problem"),
                    QStringLiteral("The password you entered is not valid for this account, or "
                                   "this is not a valid account."),
                    QStringLiteral("Solution"),
                    QStringLiteral("If you are sure you have a login, perhaps you mistyped it.  "
                                   "Reenter the password to make sure you typed it correctly.  If "
                                   "you do not have a login, get the system administrator to "
                                   "create one for you."),
                    TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk, 1);
}

void TZOLTLogin::RunPlugInItems(const QString &ItemTypeID) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    // Without the manager there is nothing to run, and this raises rather than leave the lists
    // silently empty. The globals and their plug-in manager must therefore exist before
    // Initialize.
    if (!Globals || !Globals->PlugInManager)
        throw Exception(QStringLiteral("TZOLTLogin: no plug-in manager"));
    TZOLTPlugInManager &Manager = *Globals->PlugInManager;
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    Manager.LoadItems(ItemTypeID, Groups, Items);
    for (int I = 0; I < Items.Count(); ++I) {
        const TZOLTPlugInItem *Item = Items.Items(I);
        // Each item is run by its own type, index and plug-in file name, in the order the manager
        // listed them.
        Manager.ExecuteItem(Item->ItemTypeID, Item->Index, QString(), Item->PlugInFileName);
    }
}

void TZOLTLogin::LoadConfigFromPlugIns() {
    RunPlugInItems(QString::fromLatin1(ZOLTPlugInItemTypes::ConfigItems));
}

void TZOLTLogin::LoadPermissionsFromPlugIns() {
    // The plug-ins' permissions go in before the master list is loaded.
    RunPlugInItems(QString::fromLatin1(ZOLTPlugInItemTypes::Permissions));
    Permissions()->LoadFromMasterList(false);
}
