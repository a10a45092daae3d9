#pragma once

#include "KVLibGlobal.h"
#include "uZOLTLoginCallback.h"
#include "uZOLTLoginInclude.h"
#include "uZOLTPermissions.h"

#include "uZOLTDataList.h"
#include "uZOLTInterfacedObjects.h"

#include "RTL/Interfaces.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>
#include <vector>

class TfrmZOLTLoginChangePassword;
class TfrmZOLTLoginEntry;
class TZOLTLogin;
enum class TZOLTMessageBoxKind;
enum class TZOLTMessageBoxButtons;
enum class TZOLTMessageBoxResult;

// A data list that lives in memory only: what the framework's login keeps its lists in when
// no storage is given. Values are kept as given; nothing is read or written.
class KVLIB_EXPORT TZOLTMemoryDataList : public TZOLTDataList {
public:
    explicit TZOLTMemoryDataList(const QString &AConfigName);
    ~TZOLTMemoryDataList() override;

    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    std::unique_ptr<TZOLTDataListItem> NeedNewItem(const QString &ItemName,
                                                   TZOLTDataListItemDataType DataType) override;
    void ReadConfigFromStorage() override;
    void WriteConfigToStorage() override;
};

// The action log of the session: additions, changes, deletions, prints, logins and logouts,
// by the action codes of LookupActionName.
class KVLIB_EXPORT TZOLTLogging : public TObject {
public:
    explicit TZOLTLogging(TZOLTLogin *ALogin);
    ~TZOLTLogging() override;

    virtual void AddLogEntry(int Action, const QString &UserName, int PatientID,
                             const QString &Details) = 0;

    TZOLTLogin *Login() const { return FLogin; }
    bool Enabled = true;

private:
    TZOLTLogin *FLogin;
};

// The session of the logged-in user: identity, the configuration lists that every plug-in adds
// its items to, the permission list, the action log and the login callbacks. It runs the
// interactive login, the re-verification of the current user, the change of password and the
// logout; the product's descendant supplies the windows, the storage of the lists and the
// server login through the need hooks.
class KVLIB_EXPORT TZOLTLogin : public TZOLTInterfacedObjectNoRef,
                                public IZOLTSessionEmergencyAccess {
public:
    TZOLTLogin();
    // The log and permission table names are taken and not kept.
    TZOLTLogin(const QString &AUserTableName, const QString &ALoginConnName,
               const QString &AEmailTableName, const QString &AGroupTableName,
               const QString &ALogTableName = QString(),
               const QString &APermissionTableName = QString());
    TZOLTLogin(const TZOLTLogin &) = delete;
    TZOLTLogin &operator=(const TZOLTLogin &) = delete;
    ~TZOLTLogin() override;

    // IZOLTSessionEmergencyAccess, and the permission questions, which its permission list
    // answers.
    HRESULT QueryInterface(const TGUID &IID, void **Obj) override;

    // InitConfig, InitPermissions, LoadConfigFromPlugIns, LoadPermissionsFromPlugIns: the first
    // point at which the plug-in manager loads the module files.
    void Initialize();

    // Logs out first when logged in (false when the user declines), asks for the connection and
    // database, then shows the login window until it is confirmed or cancelled. A wrong
    // password may be tried again any number of times. True when logged in.
    bool Login();
    // False when nobody is logged in or the user declines. Once confirmed, the logout always
    // ends logged out: settings a session the server has ended cannot store are logged and
    // dropped; any other failure to store them is raised after the logout has finished.
    bool LogOut(bool Verify);
    // The logged-in user types the password again (the server lost the session). Raises when
    // nobody is logged in.
    bool VerifyCurrent();
    // The change-password window; asks to log in first when nobody is. True when changed.
    bool ChangePassword();
    // DoRuntimeLogin, then AfterLogin when it succeeded.
    bool RuntimeLogin(TZOLTLoginInformation &LoginInfo);
    bool CheckPassword(const QByteArray &AUserName, const QByteArray &APassword, int &AUserID);
    // Logged in as user 0 with the stored configuration, without the server; then AfterLogin.
    void GenericLogin();

    bool LoggedIn() const { return FLoggedIn; }
    // Lookup IDs, then (logging in) the expired-password check, the configuration lists, the
    // permissions and the UI helper; LoginChanged on the message bus either way. A login that
    // fails on the way is undone and raises.
    void SetLoggedIn(bool Value);
    int GetGroupID() const { return GroupID; }
    // The user's interface settings (UseEnter, Highlight and its colours, AutoDecimal,
    // VerifyCancel, SoundOn, TrainingMode) into the UI helper: at login, and again whenever the
    // user changed them. A setting no list holds leaves the helper as it is.
    void CopyUserItemsToUIHelper();

    TZOLTDataListList &ConfigList() const { return *FConfigList; }
    // A new list from OnNeedConfigObject, appended to ConfigList.
    TZOLTDataList *AddConfig(const QString &Name);
    std::unique_ptr<TZOLTDataList> NewConfig(const QString &Name);
    // The list of that name (without regard to case), else raises.
    TZOLTDataList *LookUpConfig(const QString &Name) const;
    // The first item of that name in the lists, in list order, else raises.
    TZOLTDataListItem *LookUpItem(const QString &ItemName) const;
    void ReadConfigFromStorage();
    void WriteConfigToStorage();

    // The permission list ("PERMISSION"): item name the key, description the display name,
    // value the bit set. Made through OnNeedPermissionObject on first use; its values are
    // cleared at every logout.
    TZOLTPermissions *Permissions();
    // The action log from OnNeedLoggingObject, made on first use; nil when there is none.
    TZOLTLogging *Log();

    // IZOLTSessionEmergencyAccess
    TZOLTSessionEmergencyAccess &EmergencyAccess() override { return FEmergencyAccess; }

    // Callbacks are told in the order they were added.
    void AddCallback(IZOLTLoginCallback *Callback);
    void RemoveCallback(IZOLTLoginCallback *Callback);
    int CallbackCount() const { return int(FCallbacks.size()); }
    void BeforeLogin();
    void AfterLogin();
    virtual void BeforeLogout();
    virtual void AfterLogout();

    // The user's "SoundOn" setting; on when there is none.
    bool SoundOn() const;
    // The login window's answer to a refused password.
    void ShowWrongPassword();
    // What the change-password window asks: whether the logged-in user's password is this one,
    // and to set a new one (false, with the user told, when that failed). Here: no.
    virtual bool DoVerifyPassword(const QString &Password);
    virtual bool DoChangePassword(const QString &NewPassword);

    QString UserTableName;
    QString LoginConnName;
    QString EmailTableName;
    QString GroupTableName;

    int UserID = -1;
    int GroupID = -1;
    QString UserName;
    QString FriendlyName;
    QString FirstName;
    QString MiddleName;
    QString LastName;
    QString EmailAddr;

protected:
    // The login and change-password windows; nil: the framework's plain ones.
    virtual TfrmZOLTLoginEntry *OnNeedLoginForm();
    virtual TfrmZOLTLoginChangePassword *OnNeedChangePasswordForm();
    // The storage of a configuration list; here one in memory.
    virtual std::unique_ptr<TZOLTDataList> OnNeedConfigObject(const QString &ConfigName);
    // The permission list, given this login as its session; here the framework's, in memory.
    virtual std::unique_ptr<TZOLTPermissions> OnNeedPermissionObject(const QString &ConfigName);
    // Here none.
    virtual std::unique_ptr<TZOLTLogging> OnNeedLoggingObject();
    // The permission list follows the group while logged in, 0 otherwise.
    virtual void OnLoginChange();
    // What the login window starts from; nil when no connection or database was chosen. Here
    // an empty one.
    virtual std::unique_ptr<TZOLTLoginInformation> OnNeedLoginInformation(bool VerifyCurrent);
    virtual void InitConfig();
    // Runs every plug-in's configuration item, which adds its items to the lists they name.
    virtual void LoadConfigFromPlugIns();
    virtual void InitPermissions();
    // Runs every plug-in's permission item, which adds its permissions to Permissions, then
    // adds the framework's from the master list.
    virtual void LoadPermissionsFromPlugIns();
    virtual void OnLoginFormAbort();
    // Runs first in a login, before anything of the user's is read.
    virtual void CheckForExpiredPassword();
    // The server login: fills the user's identity and calls SetLoggedIn(true). Here: no.
    virtual bool DoRuntimeLogin(TZOLTLoginInformation &LoginInfo);
    virtual bool OnCheckPassword(const QByteArray &AUserName, const QByteArray &APassword,
                                 int &AUserID);

    // Every message of the login to the user goes through here: the framework message box.
    // DefaultButton counts from 1.
    virtual TZOLTMessageBoxResult
    LoginMessageBox(const QString &Caption, const QString &Title, const QString &Message,
                    const QString &SolutionTitle, const QString &Solution, TZOLTMessageBoxKind Kind,
                    TZOLTMessageBoxButtons Buttons, int DefaultButton);
    // Opens the login window in verify or login mode and frees it; true when confirmed.
    virtual bool OpenLoginWindow(bool VerifyCurrent, TZOLTLoginInformation &Info);
    // Shows the change-password window modally and frees it; true when confirmed.
    virtual bool OpenChangePasswordWindow();
    void ClearUser();

private:
    void RunPlugInItems(const QString &ItemTypeID);
    // Every list in turn; the first error other than the ended session, or null.
    std::exception_ptr WriteConfigForLogout();

    std::unique_ptr<TZOLTDataListList> FConfigList;
    std::unique_ptr<TZOLTPermissions> FPermissions;
    std::unique_ptr<TZOLTLogging> FLog;
    bool FLogAsked = false;
    TZOLTSessionEmergencyAccess FEmergencyAccess;
    std::vector<TInterfacePtr<IZOLTLoginCallback>> FCallbacks;
    bool FLoggedIn = false;
};

// The logged-in settings item as a switch; false without a login, or when no module registered
// an item of that name.
KVLIB_EXPORT bool ZOLTConfigItemOn(const QString &ItemName);
