#pragma once

#include "uZOLTConfigureInclude.h"

class QCheckBox;
class QGroupBox;

// The configuration page "Billing Settings": the module's one application-wide and three
// per-user switches of the visit and treatment editors, each a configuration item of the login.
class TfrmBillingSettings : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmBillingSettings, TfrmZOLTConfigurePanel)

public:
    // Each box as its item stands.
    explicit TfrmBillingSettings(TComponent *AOwner);
    ~TfrmBillingSettings() override;

    // Each item as its box is checked; the configuration window stores them.
    void DoSave() override;
    void SetMasterForm(QWidget *AMasterForm) { FMasterForm = AMasterForm; }

    QGroupBox *grpApplication = nullptr;
    QCheckBox *chkBlankRendProvOnNewVisits = nullptr;
    QGroupBox *grpUser = nullptr;
    QCheckBox *chkCopyDiagPointers = nullptr;
    QCheckBox *chkCopyVisitStartEndDate = nullptr;
    QCheckBox *chkWarnExistingVisit = nullptr;

private:
    QWidget *FMasterForm = nullptr;
};

// The item's object: the page, made when the configuration window first shows it.
class TConfigBillingSettingsWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    TConfigBillingSettingsWrapper();
};
