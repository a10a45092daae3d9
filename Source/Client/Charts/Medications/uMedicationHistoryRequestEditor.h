#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uPatientSelectFrame.h"

#include <cstdint>

class QGroupBox;
class QRadioButton;
class QWidget;
class TDoctorSelectDataFrame;
class TKelDBDatePicker;
class TKelDBIDComboBox;
struct TKelvaRecordKind;

// Medication history requests ("MEDHXREQUEST"): editor table "MedicationHistoryRequestEditor",
// manager table "MedicationHistoryManager" read with a search structure.
const TKelvaRecordKind &MedicationHistoryRequestRecordKind();
// The name parts of the patient and the doctor that the request managers' rows carry.
void AddRequestManagerNameFields(TKelvaRecordKind &Kind);

// "Medication History Request": all dates or a custom range, the doctor, the patient and the
// patient's consent. The dates stay in the row whichever choice is made.
class TfrmMedicationHistoryRequestEditor : public TfrmKelvaRecordKindEditor,
                                           public IPatientSelectCallback {
    Q_OBJECT
    KV_CLASS(TfrmMedicationHistoryRequestEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IPatientSelectCallback)

public:
    explicit TfrmMedicationHistoryRequestEditor(TComponent *AOwner);
    ~TfrmMedicationHistoryRequestEditor() override;

    void NewRecord() override;
    void OpenDatasets() override;
    void PatientSelectionChanged(std::int32_t PatientID) override;
    // ALLDATES takes the choice; the date panel shows for a custom range only.
    void ApplyDateChoice();

    QGroupBox *grpDates = nullptr;
    QRadioButton *rbAllDates = nullptr;
    QRadioButton *rbCustomRange = nullptr;
    QWidget *pnlDates = nullptr;
    TKelDBDatePicker *dtpStartDate = nullptr;
    TKelDBDatePicker *dtpEndDate = nullptr;
    QGroupBox *grpRequest = nullptr;
    TDoctorSelectDataFrame *fraDoctor = nullptr;
    TPatientSelectFrame *fraPatient = nullptr;
    TKelDBIDComboBox *cbxConsentType = nullptr;
};
