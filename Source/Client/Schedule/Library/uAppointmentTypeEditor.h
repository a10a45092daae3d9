#pragma once

#include "uKelvaRecordKindEditor.h"

class QCheckBox;
class QGroupBox;
class TDBEdit;
class TfraColorPickerDA;

// One appointment type: its description, the minutes a new appointment of it lasts, the text
// and background colours its appointments are shown in, and whether it is still offered. A new
// type is white with black text, active, and lasts the application's "AppointmentDuration".
class TfrmAppointmentTypeEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentTypeEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmAppointmentTypeEditor(TComponent *AOwner);
    ~TfrmAppointmentTypeEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteAppointmentType, which refuses a type still in use.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    // The colours bound to TEXTCOLOR and BACKGROUNDCOLOR, the flag shown.
    void OpenDatasets() override;

    TDBEdit *edtDescription = nullptr;
    TDBEdit *edtDefaultDuration = nullptr;
    QGroupBox *grpColors = nullptr;
    TfraColorPickerDA *fraColors = nullptr;
    QGroupBox *grpActiveStatus = nullptr;
    QCheckBox *chkInactive = nullptr;

private:
    // The colours and the flag as the record has them; the picked colours go into it.
    void ShowRecord();
};
