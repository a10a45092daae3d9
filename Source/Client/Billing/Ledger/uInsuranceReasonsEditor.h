#pragma once

#include "uKelvaRecordKindEditor.h"

class QCheckBox;
class QRadioButton;
class TDBEdit;
struct TKelvaRecordKind;

// The deny reasons: why an insurance denied or reduced a line ("INSURANCEREASON", tables
// "InsuranceReasonEditor" and "InsuranceReasonManager" of "InsuranceReasonSvc", by INSREASONID,
// new keys counted in IREASONS).
const TKelvaRecordKind &InsuranceReasonRecordKind();

// One deny reason: its description, whether it is printed for patients or kept for the office,
// and whether it is still in use. A new reason prints and is active.
class TfrmInsuranceReasonsEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceReasonsEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmInsuranceReasonsEditor(TComponent *AOwner);
    ~TfrmInsuranceReasonsEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's delete, for a key of at least 1 (it refuses a reason lines still name).
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;
    // The radio buttons follow the record.
    void dsrMainDataChange();
    // The record follows the radio buttons.
    void rdoPatientsClick();

    QCheckBox *chkInactive = nullptr;
    TDBEdit *edtName = nullptr;
    QRadioButton *rdoPatients = nullptr;
    QRadioButton *rdoInternal = nullptr;

private:
    bool FShowing = false;
};
