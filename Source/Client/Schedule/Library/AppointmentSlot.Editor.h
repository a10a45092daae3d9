#pragma once

#include "uKelvaRecordKindEditor.h"

class QSpinBox;
class TAppointmentTypeSelectDataFrame;
class TDBEdit;
class TLocationSelectDataFrame;
class TfraColorPickerDA;

// One slot definition ("AppointmentSlotEditor" of "AppointmentSlotSvc"): a named, coloured block
// type that resources place on their week, optionally for a location and an appointment type,
// with a limit of overbookings. A new one is silver with grey text.
class TfrmAppointmentSlotEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentSlotEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmAppointmentSlotEditor(TComponent *AOwner);
    ~TfrmAppointmentSlotEditor() override;

    // Deletes the definition while the resource's own placements of it do not count (0: none
    // ignored); with Verify the user confirms first. A definition another resource places stays
    // with the "Cannot Delete" box; either way the open resource editors hear of it.
    static void DeleteWhileIgnoringResourceUsage(const QString &AppointmentSlotID, int ResourceID,
                                                 bool Verify, QWidget *AParentForm);
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;

    TDBEdit *edtName = nullptr;
    TfraColorPickerDA *fraColors = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;
    TAppointmentTypeSelectDataFrame *fraType = nullptr;
    QSpinBox *spnMaxOverbooking = nullptr;

private:
    void ShowRecord();
    bool FShowing = false;
};
