#pragma once

#include "KVLibGlobal.h"
#include "uZOLTLoginChangePassword.h"
#include "uZOLTLoginEntry.h"

#include "RTL/Interfaces.h"

class ILoginSvc;
class QComboBox;

// The product's login window: the notices (with the link to the licence text), the warning that
// only authorised users may enter, and the location to log in at, filled from the server's
// locations of the chosen database each time the window is prepared, the first one chosen.
class KVLIB_EXPORT TfrmLoginEntryCustom : public TfrmZOLTLoginEntry {
    Q_OBJECT
    KV_CLASS(TfrmLoginEntryCustom, TfrmZOLTLoginEntry)

public:
    explicit TfrmLoginEntryCustom(TComponent *AOwner);
    ~TfrmLoginEntryCustom() override;

    QLabel *lblNotices = nullptr;
    QLabel *lblHeader = nullptr;
    QLabel *imgWarning = nullptr;
    QLabel *lblLocation = nullptr;
    QComboBox *cboLocation = nullptr;

protected:
    // The chosen location goes into the information.
    void BeforeLogin(TZOLTLoginInformation &Info) override;
    void PrepareControls(bool VerifyCurrent, TZOLTLoginInformation &Info) override;
    // The login service of the session's connection.
    virtual TInterfacePtr<ILoginSvc> LoginSvc();
    // Opens the licence text.
    virtual void ShowTerms();
};

class KVLIB_EXPORT TfrmLoginChangePasswordCustom : public TfrmZOLTLoginChangePassword {
    Q_OBJECT
    KV_CLASS(TfrmLoginChangePasswordCustom, TfrmZOLTLoginChangePassword)

public:
    explicit TfrmLoginChangePasswordCustom(TComponent *AOwner);
    ~TfrmLoginChangePasswordCustom() override;
};
