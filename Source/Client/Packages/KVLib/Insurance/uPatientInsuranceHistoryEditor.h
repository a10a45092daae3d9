#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include <cstdint>

class QLabel;
class QWidget;
class TKelDBDatePicker;

// A coverage period of a person's insurance, edited in the patient editor's insurance frame.
class KVLIB_EXPORT TfrmPatientInsuranceHistoryEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientInsuranceHistoryEditor, TfrmZOLTEditor)

public:
    explicit TfrmPatientInsuranceHistoryEditor(TComponent *AOwner);
    ~TfrmPatientInsuranceHistoryEditor() override;

    bool Add(std::int32_t PatientID, QWidget *AParentForm);
    bool Edit(int PatientInsuranceHistoryID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;

    void CheckDatasetDataSource() override;
    void NewRecord() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    TKelDBDatePicker *dtpStartDate = nullptr;
    TKelDBDatePicker *dtpEndDate = nullptr;
    QLabel *lblInstructions = nullptr;

private:
    std::int32_t FAddPatientID = 0;
};

// Deletes a period of the patient editor's insurance frame, refused while the frame shows
// policies of it. True once the deletion was confirmed.
KVLIB_EXPORT bool DeletePatientInsuranceHistory(std::int32_t PatientInsuranceHistoryID, bool Verify,
                                                QWidget *ParentForm);
