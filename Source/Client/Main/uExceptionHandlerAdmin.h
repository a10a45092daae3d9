#pragma once

#include "uZOLTConfigureInclude.h"

class QLabel;
class TInspector;
class TInspectorCheckRow;
class TInspectorPickRow;
class TInspectorTextRow;
class TZOLTDataList;

// The configuration panel "Exception Handler Settings" over the workstation's
// "ExceptionHandling" list. Crash reports hold patient data, so this system never mails them:
// the email settings are kept, and the panel says they are not used.
class TfrmZOLTConfigMadExcept : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTConfigMadExcept, TfrmZOLTConfigurePanel)

public:
    explicit TfrmZOLTConfigMadExcept(TComponent *AOwner);
    ~TfrmZOLTConfigMadExcept() override;

    // Sets the parent, shows the stored settings, and checks the user's right while logged in.
    void Prepare(QWidget *AParent) override;
    void DoSave() override;

    TInspector *insSettings = nullptr;
    TInspectorPickRow *rowSMTPMailRole = nullptr;
    TInspectorTextRow *rowSMTPServer = nullptr;
    TInspectorTextRow *rowSMTPServerPort = nullptr;
    TInspectorCheckRow *rowSMTPAuthentication = nullptr;
    TInspectorTextRow *rowSMTPUsername = nullptr;
    TInspectorTextRow *rowSMTPPassword = nullptr;
    TInspectorCheckRow *rowFreezeChecking = nullptr;
    TInspectorTextRow *rowFreezeCheckingTimeout = nullptr;
    TInspectorCheckRow *rowPauseThreadsOnException = nullptr;
    QLabel *lblNotMailed = nullptr;

protected:
    // The storage list; nil when the configuration has none.
    virtual TZOLTDataList *NeedPersistentStorage() = 0;

private:
    TZOLTDataList *Storage();

    bool FPermitted = true;
};

// The product's panel: the "ExceptionHandling" list of the workstation's configuration.
class TfrmExceptionHandlerAdmin : public TfrmZOLTConfigMadExcept {
    Q_OBJECT
    KV_CLASS(TfrmExceptionHandlerAdmin, TfrmZOLTConfigMadExcept)

public:
    using TfrmZOLTConfigMadExcept::TfrmZOLTConfigMadExcept;
    ~TfrmExceptionHandlerAdmin() override;

protected:
    TZOLTDataList *NeedPersistentStorage() override;
};
