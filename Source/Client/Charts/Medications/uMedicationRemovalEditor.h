#pragma once

#include "uZOLTChoice.h"
#include "uZOLTEditor.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QWidget;
class TDBEdit;
class TKelDBDatePicker;

namespace uMedicationRemovalEditor {
// Brings the removal editor already open on the medication to the front, else opens one.
// RemovedFromEncounter: the encounter's plan ends it.
void RemoveMedication(const QString &MedicationID, bool RemovedFromEncounter, QWidget *ParentForm);
} // namespace uMedicationRemovalEditor

// Ends a medication without touching its prescription: inactive, with the removal date, the
// reason and the user, and perhaps kept on the patient's "Removed Medications" list.
class TfrmMedicationRemovalEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmMedicationRemovalEditor, TfrmZOLTEditor)

public:
    explicit TfrmMedicationRemovalEditor(TComponent *AOwner);
    ~TfrmMedicationRemovalEditor() override;

    void SetRemovedFromEncounter(bool Value) { FRemovedFromEncounter = Value; }
    bool RemovedFromEncounter() const { return FRemovedFromEncounter; }

    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    TKelDBDatePicker *fdpRemoveDate = nullptr;
    TDBEdit *edtRemoveReason = nullptr;
    QCheckBox *chkRemoveList = nullptr;

private:
    bool FRemovedFromEncounter = false;
};

namespace uMedicationMoveToGroup {
// Asks for the group's name, application-modal, and moves the medication there.
void MoveMedicationToGroup(const QString &MedicationID, std::int32_t PatientID,
                           const QString &ExistingGroupName, QWidget *ParentForm);
} // namespace uMedicationMoveToGroup

// "Move Medication To Group": an empty name takes the medication out of any group.
class TfrmMedicationMoveToGroup : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmMedicationMoveToGroup, TfrmZOLTChoice)

public:
    explicit TfrmMedicationMoveToGroup(TComponent *AOwner);
    ~TfrmMedicationMoveToGroup() override;

    void Open(const QString &MedicationID, std::int32_t PatientID, QWidget *ParentForm,
              const QString &ExistingGroupName);

    // OK: moves the medication and tells the open windows.
    void GoodClick() override;

    QLineEdit *edtGroupName = nullptr;

private:
    QString FMedicationID;
    std::int32_t FPatientID = 0;
};
