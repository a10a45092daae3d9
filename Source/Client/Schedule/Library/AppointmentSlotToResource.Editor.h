#pragma once

#include "uZOLTEditorSADataset.h"

class QLabel;
class QRadioButton;
class TDBEdit;
class TKelDBDatePicker;
class TKelDBIDComboBox;

// "Slot Properties": how one placement of a resource recurs, on a copy of its row that goes back
// to the resource editor's placements when saved: every n weeks on its weekday ('C'), or on the
// first to fifth, the last or every such weekday of every m months ('F'), from a start date to
// an optional end date.
class TfrmAppointmentSlotToResourceEditor final : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentSlotToResourceEditor, TfrmZOLTEditorSADataset)

public:
    explicit TfrmAppointmentSlotToResourceEditor(TComponent *AOwner);
    ~TfrmAppointmentSlotToResourceEditor() override;

    QString NeedDataName(bool Capitalised) override;
    void PrepareToEdit(QWidget *AParentForm) override;
    void SaveChanges() override;

    // The kind chosen by the user: the row's EVENTTYPE and which controls are enabled.
    void ChooseKind(bool Weekly);

    QRadioButton *rbnWeeks = nullptr;
    TDBEdit *edtWeekNumber = nullptr;
    QRadioButton *rbnMonths = nullptr;
    TKelDBIDComboBox *cbxDayQualifier = nullptr;
    QLabel *lblDayOfEach = nullptr;
    TDBEdit *edtMonthNumber = nullptr;
    TKelDBDatePicker *fdpStartDate = nullptr;
    TKelDBDatePicker *fdpEndDate = nullptr;

private:
    void ShowKind(bool Weekly);
};
