#pragma once

#include "uZOLTConfigureInclude.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class TfraColorPicker;

// The configuration panel "Personal Settings": the logged-in user's own interface preferences,
// each control on one of the login's per-user configuration items.
class TfrmZOLTPersonalSettings : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTPersonalSettings, TfrmZOLTConfigurePanel)

public:
    explicit TfrmZOLTPersonalSettings(TComponent *AOwner);
    ~TfrmZOLTPersonalSettings() override;

    // Every control into its item; the running main window takes the new lock interval.
    void DoSave() override;
    void SetMasterForm(QWidget *AMasterForm) { FMasterForm = AMasterForm; }

    QGroupBox *grpDataEntry = nullptr;
    QCheckBox *chkVerifyCancel = nullptr;
    QCheckBox *chkUseEnterToSearch = nullptr;
    QCheckBox *chkUseEnter = nullptr;
    QCheckBox *chkAutoDecimal = nullptr;
    QGroupBox *grpOther = nullptr;
    QCheckBox *chkSoundOn = nullptr;
    QCheckBox *chkVerifyCloseApp = nullptr;
    QCheckBox *chkLeaveManageWindowsOpen = nullptr;
    QGroupBox *grpHighlight = nullptr;
    QCheckBox *chkHighlight = nullptr;
    TfraColorPicker *fraColorPicker = nullptr;
    QGroupBox *grpSecurity = nullptr;
    QLabel *lblAutoLock = nullptr;
    QSpinBox *speAutoLogoffInterval = nullptr;
    QLabel *lblMinutes = nullptr;

private:
    void LoadSettings();

    QWidget *FMasterForm = nullptr;
};

// The product's panel; no behaviour of its own.
class TfrmConfigPersonalSettings : public TfrmZOLTPersonalSettings {
    Q_OBJECT
    KV_CLASS(TfrmConfigPersonalSettings, TfrmZOLTPersonalSettings)

public:
    explicit TfrmConfigPersonalSettings(TComponent *AOwner);
    ~TfrmConfigPersonalSettings() override;
};
