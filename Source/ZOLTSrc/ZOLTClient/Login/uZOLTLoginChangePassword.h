#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class TZOLTCapsLockWatch;
class TZOLTLogin;

// The change of the logged-in user's password: the current one, the new one and the new one
// again. Each problem is shown as a balloon at its box and keeps the window open; so does a
// change the server refused, the old password staying in effect. Confirmed means changed.
class KVLIB_EXPORT TfrmZOLTLoginChangePassword : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTLoginChangePassword, TfrmZOLTChoice)

public:
    explicit TfrmZOLTLoginChangePassword(TComponent *AOwner);
    ~TfrmZOLTLoginChangePassword() override;

    // The login whose user changes the password; unset, the globals' login.
    void SetLogin(TZOLTLogin *ALogin) { FLogin = ALogin; }
    TZOLTLogin *Login() const;

    bool CheckValidity() override;
    void FormShow(TObject *Sender) override;

    QGroupBox *grpCurrent = nullptr;
    QGroupBox *grpNew = nullptr;
    QLabel *lblCurrent = nullptr;
    QLabel *lblNew = nullptr;
    QLabel *lblVerify = nullptr;
    QLineEdit *edtCurrent = nullptr;
    QLineEdit *edtNew = nullptr;
    QLineEdit *edtVerify = nullptr;
    TZOLTCapsLockWatch *CapsLockWatch = nullptr;

protected:
    virtual void UpdateCapsLockWarning();

private:
    TZOLTLogin *FLogin = nullptr;
};
