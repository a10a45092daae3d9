#pragma once
#include "uZOLTEditor.h"

#include <QString>

#include <cstdint>

class QLabel;
class QRadioButton;
class QToolButton;
class TDBComboBox;
class TKelDBIDComboBox;

namespace uFollowUpEditor {
// Brings an open editor of the follow-up to the front, else opens one.
void EditFollowUp(const QString &FollowUpID);
// Deletes the follow-up and its scheduling task; false when refused, declined or not found.
bool DeleteFollowUp(const QString &FollowUpID, const QString &EncounterID, bool Verify,
                    QWidget *ParentForm);
} // namespace uFollowUpEditor

// What the follow-up editor tells the open windows: a TGUIDNotifier with the encounter's ID.
namespace FollowUpMessages {
inline constexpr int Saved = 122;
inline constexpr int Deleted = 123;
} // namespace FollowUpMessages

// One follow-up of an encounter (ChOrdFol): when the patient comes back, and why. One with a
// return interval gets a staff task to schedule the visit.
class TfrmFollowUpEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmFollowUpEditor, TfrmZOLTEditor)

public:
    explicit TfrmFollowUpEditor(TComponent *AOwner);
    ~TfrmFollowUpEditor() override;

    bool Add(const QString &AEncounterID, std::int32_t APatientID, int ADoctorID,
             QWidget *AParentForm);
    using TfrmZOLTEditor::Add;

    const QString &EncounterID() const { return FEncounterID; }
    std::int32_t PatientID() const { return FPatientID; }
    int DoctorID() const { return FDoctorID; }

    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // The user's choice of a type: stored, and the lists shown to suit it.
    void ChooseType(const QString &TypeCode);
    void LoadReasons();

    // By type code: A, D, N, T, S, R.
    QRadioButton *rbTypes[6] = {};
    TDBComboBox *cbxUnits1 = nullptr;
    QLabel *lblTo = nullptr;
    TDBComboBox *cbxUnits2 = nullptr;
    TKelDBIDComboBox *cbxUnitType = nullptr;
    TDBComboBox *cbxReason = nullptr;
    QToolButton *btnReason = nullptr;
    QAction *itmAddNewValue = nullptr;
    QAction *itmManageValues = nullptr;

private:
    void BuildControls();
    void ShowType();

    QString FEncounterID;
    std::int32_t FPatientID = 0;
    int FDoctorID = 0;
};
