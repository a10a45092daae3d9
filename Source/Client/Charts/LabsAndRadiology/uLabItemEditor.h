#pragma once

#include "uKelvaRecordKindEditor.h"

class QCheckBox;
class QGroupBox;
class TDBEdit;
class TKelDBIDComboBox;
struct TKelvaRecordKind;

// "Vital/Lab Readings" as the lab item editor keeps them: the reading-definition record of
// "ReadDefinitionSvc", of the Lab kind, named "Lab Item".
const TKelvaRecordKind &LabItemRecordKind();

// "Lab Item": a lab reading definition with what lab items need of it: its name, the standard
// lab it maps to, its LOINC code and whether it is inactive. Opened by the lab test editor and,
// for lab definitions, by the reading-definition manager.
class TfrmLabItemEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmLabItemEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmLabItemEditor(TComponent *AOwner);
    ~TfrmLabItemEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // ReadDefinitionSvc.DeleteReadDefinition, then message 111.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // A lab reading, numeric, for both sexes, active.
    void NewRecord() override;
    void OpenDatasets() override;
    // The row sent; message 110.
    void SaveChanges() override;

    TDBEdit *edtName = nullptr;
    TKelDBIDComboBox *cbxMapValue = nullptr;
    TDBEdit *edtLOINC = nullptr;
    QGroupBox *grpActive = nullptr;
    QCheckBox *chkInactive = nullptr;
};
