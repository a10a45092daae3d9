#pragma once

#include "uZOLTDBForm.h"
#include "uZOLTFrame.h"

#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QToolBar;
class TClientDataSet;
class TCustomImageList;
class TDataSetProvider;
class TDataSource;
class TMemDataSet;
class TdxDBTreeList;
class TqnAlertPanel;
class TZOLTAbstractQuery;

// The patient's active allergies with their reactions, under a header and alerts that tell
// whether the list was reviewed and whether the patient has no known drug allergies (NKDA);
// allergies are added, edited and removed here, the list marked reviewed and NKDA set or
// cleared, which counts as a review. Reloads on the allergy messages of its patient.
class TfrmAllergySubform : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmAllergySubform, TfrmZOLTDBForm)

public:
    explicit TfrmAllergySubform(TComponent *AOwner);
    ~TfrmAllergySubform() override;

    // Binds to the patient and shows the list; read only: only the list and the alerts.
    void Init(std::int32_t PatientID, bool AReadOnly = false);
    void AllergyRefresh();
    void LoadAllergies();
    void LoadAllergyReview();
    void GetAlerts();
    void UpdateFormActions();
    // Also hides the toolbars.
    void SetReadOnly(bool Value) override;

    void AddClick();
    void EditClick();
    void RemoveClick();
    void ReviewedClick();
    void NKDAClick();

    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    std::int32_t PatientID() const { return FPatientID; }
    // The header as shown, e.g. "Allergies (Never Reviewed)".
    const QString &HeaderText() const { return FHeader; }
    // The patient's update row says "no known drug allergies".
    bool NKDA() const;
    QString FocusedAllergyID() const;
    // How often the rows were read, for the tests of the messages.
    int Loads() const { return FLoads; }

    QLabel *lblHeader = nullptr;
    QToolBar *tbrAllergies = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actRemove = nullptr;
    QToolBar *tbrReview = nullptr;
    QAction *actNKDA = nullptr;
    QAction *actReviewed = nullptr;
    TqnAlertPanel *pnlAlerts = nullptr;
    TCustomImageList *imlAllergies = nullptr;
    TMemDataSet *memAllergies = nullptr;
    TDataSource *dsrAllergies = nullptr;
    TdxDBTreeList *tlsAllergies = nullptr;
    TZOLTAbstractQuery *qryAllergyUpdate = nullptr;
    TDataSetProvider *dspAllergyUpdate = nullptr;
    TClientDataSet *cdsAllergyUpdate = nullptr;

private:
    bool HasRows() const;
    bool HasDrugAllergy();
    void ReadAllergyUpdate();
    // The update row in edit, appended for the patient when there is none, stamped as reviewed
    // now by the user logged in, then stored.
    void StampReview(const std::function<void()> &Change);
    void SetNKDA(bool Value);
    void ShowHeader(const QString &Text);

    std::int32_t FPatientID = 0;
    QString FHeader;
    int FLoads = 0;
};

// The Summary tab's frame of the allergy list.
class TfraAllergyFrame : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraAllergyFrame, TZOLTFrame)

public:
    explicit TfraAllergyFrame(TComponent *AOwner);
    ~TfraAllergyFrame() override;

    void Init(std::int32_t PatientID, bool AReadOnly = false);
    TfrmAllergySubform *Allergy() const { return FAllergy; }
    std::int32_t PatientID() const;

private:
    TfrmAllergySubform *FAllergy = nullptr;
};
