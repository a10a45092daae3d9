#pragma once

#include "uZOLTDBForm.h"
#include "uZOLTFrame.h"

#include <QString>

#include <cstdint>

class QAction;
class QLabel;
class QToolBar;
class TClientDataSet;
class TCustomImageList;
class TDataSetProvider;
class TDataSource;
class TMemDataSet;
class TdxDBTreeList;
class TZOLTAbstractQuery;

// The patient's active medications as a tree by group name, under a header that tells when the
// list was last reviewed. Pre-existing medications are added and edited here; any medication
// removed or moved to another group; the list marked reviewed. Reloads on the medication
// messages of its patient.
class TfrmMedicationSubform : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmMedicationSubform, TfrmZOLTDBForm)

public:
    explicit TfrmMedicationSubform(TComponent *AOwner);
    ~TfrmMedicationSubform() override;

    void Init(std::int32_t PatientID, bool AReadOnly = false);
    void LoadMedications();
    void LoadReview();
    void UpdateFormActions();

    void AddClick();
    void EditClick();
    void RemoveClick();
    void ChangeGroupClick();
    void ReviewedClick();

    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    std::int32_t PatientID() const { return FPatientID; }
    bool IsReadOnly() const { return FReadOnly; }
    // The header as shown, e.g. "  Current Medications (Never Reviewed)".
    const QString &HeaderText() const { return FHeader; }
    QString FocusedMedicationID() const;
    // How often the rows were read, for the tests of the messages.
    int Loads() const { return FLoads; }

    QLabel *lblHeader = nullptr;
    QLabel *lblEmpty = nullptr;
    QToolBar *tbrMedications = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actRemove = nullptr;
    QAction *actChangeGroup = nullptr;
    QAction *actReviewed = nullptr;
    TCustomImageList *imlMedications = nullptr;
    TMemDataSet *memMedications = nullptr;
    TDataSource *dsrMedications = nullptr;
    TdxDBTreeList *tlsMedications = nullptr;
    TZOLTAbstractQuery *qryReview = nullptr;
    TDataSetProvider *dspReview = nullptr;
    TClientDataSet *cdsReview = nullptr;

private:
    bool HasRows() const;
    bool FocusedIsMedication() const;
    void ReadReview();
    void ShowHeader(const QString &Text);

    std::int32_t FPatientID = 0;
    bool FReadOnly = false;
    QString FHeader;
    int FLoads = 0;
};

// The Summary tab's frame of the current medications.
class TfraFrameMedications : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraFrameMedications, TZOLTFrame)

public:
    explicit TfraFrameMedications(TComponent *AOwner);
    ~TfraFrameMedications() override;

    void Init(std::int32_t PatientID, bool AReadOnly = false);
    TfrmMedicationSubform *Medications() const { return FMedications; }
    std::int32_t PatientID() const;

private:
    TfrmMedicationSubform *FMedications = nullptr;
};
