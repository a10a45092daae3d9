#pragma once

#include "uKelvaRecordKindEditor.h"

class QCheckBox;
class TDBEdit;

// One vaccine manufacturer: name, MVX code and whether it is still active.
class TfrmVaccineManufacturerEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmVaccineManufacturerEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmVaccineManufacturerEditor(TComponent *AOwner);
    ~TfrmVaccineManufacturerEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteVaccineManufacturer.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // Active.
    void NewRecord() override;

    TDBEdit *edtName = nullptr;
    TDBEdit *edtMVXCode = nullptr;
    QCheckBox *chkInactive = nullptr;
};
