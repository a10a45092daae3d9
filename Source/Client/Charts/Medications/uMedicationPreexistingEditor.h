#pragma once

#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class TDBEdit;
class TKelDBDatePicker;

// A medication the patient already takes, recorded without a prescription: drug, dosage,
// instructions, quantity with a unit text, start and end date (one ChMed row).
class TfrmMedicationPreexistingEditor : public TfrmZOLTEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmMedicationPreexistingEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmMedicationPreexistingEditor(TComponent *AOwner);
    ~TfrmMedicationPreexistingEditor() override;

    // RefillID is taken and not used.
    bool Add(const QString &EncounterID, const QString &RefillID, QWidget *AParentForm,
             int DoctorID, std::int32_t PatientID, const QString &GroupID);
    bool Edit(const QString &ID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The drug manager's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    std::int32_t PatientID() const { return FPatientID; }
    int DoctorID() const { return FDoctorID; }

    // Tab, Enter or Down in the medication box: the drop-down for a changed name.
    void MedicationKey(bool Backwards);
    // The chosen drug into the record: its ID and name.
    void DrugChosen(const QString &DrugID, const QString &DrugName);
    void SearchDrugClick();
    void AddInstructionClick();

    QLineEdit *edtMedication = nullptr;
    QToolButton *btnMoreOptions = nullptr;
    QMenu *popMedication = nullptr;
    QAction *itmSearchDrug = nullptr;
    QAction *itmAddDrug = nullptr;
    QAction *itmEditDrug = nullptr;
    QComboBox *cboDosage = nullptr;
    QComboBox *cboInstructions = nullptr;
    QPushButton *btnAddInstruction = nullptr;
    TDBEdit *edtQuantity = nullptr;
    QComboBox *cboQuantityUnits = nullptr;
    TKelDBDatePicker *fdpStartDate = nullptr;
    TKelDBDatePicker *fdpEndDate = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TField *Field(const char *Name) const;
    void LoadDosages(const QString &DrugID);
    void LoadInstructions(const QString &DrugFormID);
    void DrugIDChanged();
    void ShowRecord();
    bool Adding() const;

    std::int32_t FPatientID = 0;
    int FDoctorID = 0;
    QString FEncounterID;
    QString FGroupID;
    // The medication box's text as last set from the record.
    QString FShownName;
    bool FInserting = false;
    bool FShowing = false;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
};

namespace uMedicationPreexistingEditor {
TfrmMedicationPreexistingEditor *AddPreexistingMedication(const QString &EncounterID,
                                                          const QString &RefillID,
                                                          const QString &GroupID,
                                                          QWidget *ParentForm, int DoctorID,
                                                          std::int32_t PatientID);
// The editor already open on the medication to front, else a new one.
TfrmMedicationPreexistingEditor *EditPreexistingMedication(const QString &MedicationID,
                                                           QWidget *ParentForm);
} // namespace uMedicationPreexistingEditor
