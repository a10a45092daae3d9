#pragma once

#include "uZOLTConfigureInclude.h"

class TInspector;
class TInspectorCheckRow;

// The configuration panel "Billing Data Validation": four switches of patient and address
// entry, each a configuration item of the login ("PatientWarnNoInsurance",
// "PatientWarnNoAddress", "DONOTREQUIRESTATE", "ALLOWNONNUMERICZIPCODE").
class TfrmDataValidationAdmin : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmDataValidationAdmin, TfrmZOLTConfigurePanel)

public:
    explicit TfrmDataValidationAdmin(TComponent *AOwner);
    ~TfrmDataValidationAdmin() override;

    // Each row as its item stands (unchecked for an item no module registered).
    void DoInit() override;
    // Each item as its row is checked; the configuration window stores them.
    void DoSave() override;

    TInspector *insMain = nullptr;
    TInspectorCheckRow *rowNoInsurance = nullptr;
    TInspectorCheckRow *rowNoAddress = nullptr;
    TInspectorCheckRow *rowNoState = nullptr;
    TInspectorCheckRow *rowZipLetters = nullptr;
};

// The item's object: the panel, made when the configuration window first shows it.
class TDataValidationAdminWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    TDataValidationAdminWrapper();
};
