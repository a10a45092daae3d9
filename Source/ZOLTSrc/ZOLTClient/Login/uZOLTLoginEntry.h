#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class TZOLTLogin;
class TZOLTLoginInformation;

// Whether Caps Lock is on, as far as the keys typed tell: the system offers no way to ask, so
// the state is learnt from the first letter typed (upper case without Shift, or lower case
// with it) and follows each press of the Caps Lock key from then on. OnChange is told of every
// change of what is known.
class KVLIB_EXPORT TZOLTCapsLockWatch : public QObject {
    Q_OBJECT
public:
    explicit TZOLTCapsLockWatch(QObject *Parent = nullptr);
    ~TZOLTCapsLockWatch() override;

    // Watches the keys of that control.
    void Watch(QWidget *Control);
    std::optional<bool> State() const { return FState; }
    std::function<void()> OnChange;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Set(bool Value);

    std::optional<bool> FState;
};

// The login window: user name and password. Confirming asks the login to log the user in (or,
// in verify mode, to check the logged-in user's password); a refusal says so, empties the
// password box and keeps the window open for as many tries as the user wants.
class KVLIB_EXPORT TfrmZOLTLoginEntry : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTLoginEntry, TfrmZOLTChoice)

public:
    explicit TfrmZOLTLoginEntry(TComponent *AOwner);
    ~TfrmZOLTLoginEntry() override;

    // Prepares the controls and shows the window modally; true when confirmed. Verify mode
    // shows the logged-in user's name, disabled, and asks only the password; without a
    // logged-in user it raises.
    bool Open(bool VerifyCurrent, TZOLTLoginInformation &Info);
    // The login that checks what is typed; unset, the globals' login.
    void SetLogin(TZOLTLogin *ALogin) { FLogin = ALogin; }
    TZOLTLogin *Login() const;
    bool VerifyMode() const { return FVerifyCurrent; }

    bool CheckValidity() override;
    void FormShow(TObject *Sender) override;

    QLabel *lblUserName = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *edtUserName = nullptr;
    QLineEdit *edtPassword = nullptr;
    TZOLTCapsLockWatch *CapsLockWatch = nullptr;

protected:
    // Adds what the window asks beyond the name and password to the information.
    virtual void BeforeLogin(TZOLTLoginInformation &Info);
    // Before the window shows.
    virtual void PrepareControls(bool VerifyCurrent, TZOLTLoginInformation &Info);
    // The Caps Lock balloon at the password box, or none.
    virtual void UpdateCapsLockWarning();

private:
    TZOLTLogin *FLogin = nullptr;
    TZOLTLoginInformation *FInfo = nullptr;
    bool FVerifyCurrent = false;
};

// The warning both password windows show while Caps Lock is on.
KVLIB_EXPORT QString ZOLTCapsLockCaption();
KVLIB_EXPORT QString ZOLTCapsLockMessage();
// A password box: masked with "*", no longer than MaxPasswordLength.
KVLIB_EXPORT void ZOLTSetUpPasswordEdit(QLineEdit *Edit);
