#pragma once

#include "KVLibGlobal.h"
#include "uZOLTLogin.h"

#include "RTL/Interfaces.h"

#include <QLatin1StringView>
#include <QString>

#include <memory>

class ILoginPostSvc;
class ILoginSvc;
class TKelvaAppGlobals;
class TZOLTConnection;
class TZOLTConnectionList;

// What the product's login window asks beyond name and password.
class KVLIB_EXPORT TKelvaLoginInformation : public TZOLTLoginInformation {
public:
    TKelvaLoginInformation();
    ~TKelvaLoginInformation() override;

    QString DatabaseName;
    int LocationID = 0;
    QString LocationName;
};

// The action log through the session's legacy service; the server knows whose session it is,
// so the user name is not sent.
class KVLIB_EXPORT TKelvaLogging : public TZOLTLogging {
public:
    explicit TKelvaLogging(TZOLTLogin *ALogin);
    ~TKelvaLogging() override;

    void AddLogEntry(int Action, const QString &UserName, int PatientID,
                     const QString &Details) override;
};

struct TKelvaLoginConsts {
    // The client application's identifier in the login request.
    QLatin1StringView AppID;
};
inline constexpr TKelvaLoginConsts KelvaLoginConsts{QLatin1StringView("Kelva")};

// The product's login: the connection and database are chosen before the login window, the
// server logs the user in (LoginSvc.Login, then LoginPostSvc.GetUserInfo), the configuration
// lists and the permission list are kept in the database, and the action log goes through the
// legacy service. A password the server reports expired must be changed before anything of
// the user's is read: the server serves that session nothing else, so a login whose change is
// cancelled or fails is ended.
class KVLIB_EXPORT TKelvaLogin : public TZOLTLogin {
public:
    TKelvaLogin(const QString &AUserTableName, const QString &ALoginConnName,
                const QString &AEmailTableName, const QString &AGroupTableName,
                const QString &ALogTableName = QString(),
                const QString &APermissionTableName = QString());
    ~TKelvaLogin() override;

    // LoginPostSvc.VerifyPassword with the logged-in user's name.
    bool DoVerifyPassword(const QString &Password) override;
    // LoginPostSvc.ChangePassword; a refusal is shown and answers false, the old password
    // staying in effect.
    bool DoChangePassword(const QString &NewPassword) override;

    // From the server at login.
    bool NeedsPasswordChange = false;

protected:
    TfrmZOLTLoginEntry *OnNeedLoginForm() override;
    TfrmZOLTLoginChangePassword *OnNeedChangePasswordForm() override;
    std::unique_ptr<TZOLTDataList> OnNeedConfigObject(const QString &ConfigName) override;
    std::unique_ptr<TZOLTPermissions> OnNeedPermissionObject(const QString &ConfigName) override;
    std::unique_ptr<TZOLTLogging> OnNeedLoggingObject() override;
    void OnLoginChange() override;
    std::unique_ptr<TZOLTLoginInformation> OnNeedLoginInformation(bool VerifyCurrent) override;
    void InitConfig() override;
    void AfterLogout() override;
    void CheckForExpiredPassword() override;
    bool DoRuntimeLogin(TZOLTLoginInformation &LoginInfo) override;
    bool OnCheckPassword(const QByteArray &AUserName, const QByteArray &APassword,
                         int &AUserID) override;

    // Seams to the windows and the session, which tests replace.
    // The connection selector (more than one connection); nil when cancelled.
    virtual TZOLTConnection *SelectConnection(TZOLTConnectionList &Connections);
    // The database selector; empty when cancelled.
    virtual QString SelectDatabase();
    // The product's globals; raises without them.
    virtual TKelvaAppGlobals &Globals() const;

private:
    TInterfacePtr<ILoginSvc> LoginSvc() const;
    TInterfacePtr<ILoginPostSvc> LoginPostSvc() const;
    void EndServerSession();
};
