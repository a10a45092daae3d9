#pragma once

#include "uVisitDiagnoses.h"
#include "uZOLTEditor.h"

#include "RTL/DateTime.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDataSource;
class TDBEdit;
class QTableWidget;
class TfraTreatmentServiceCodes;
class TfrmTreatmentNoteEditor;
class TKelButton;
class TMemDataSet;
class TdatProcedureData;
class TfrmVisitEditor;
class TKelDBDatePicker;
class TProcNDCItems;
class TZOLTDBCurrencyEdit;

// "Treatment Editor": one charge line of the visit open in the visit editor, edited on that
// editor's copies (its Treatmnt row and its ledger line); nothing reaches the database until the
// visit is saved. A saved line is announced with message 32 (the visit, the line).
class TfrmTreatmentEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmTreatmentEditor, TfrmZOLTEditor)

public:
    explicit TfrmTreatmentEditor(TComponent *AOwner);
    ~TfrmTreatmentEditor() override;

    // A new line of the visit; AParentForm must be the visit editor.
    bool Add(std::int32_t VisitID, QWidget *AParentForm);
    // The visit editor's current line (it locates the line first).
    bool Edit(int ID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void CheckDatasetDataSource() override;
    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // The procedure chosen for the line: its code, name, default modifiers, quantity, claim
    // flag and its fee in the patient's fee schedule (0 without one); the NDC presets reload.
    void SetProcedure(std::int32_t ProcedureCodeID);
    // Preset 1 and on of the list ("<Manually Enter>" is 0) into the NDC boxes.
    void ChoosePreset(int Index);
    TVisitLinePointers Pointers() const;
    // The line's values into the boxes that are not bound to its fields.
    void ShowLine();

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabNDC = nullptr;
    QLineEdit *edtProcedureCode = nullptr;
    QLineEdit *edtProcedureCodeName = nullptr;
    std::array<TDBEdit *, 4> edtModifier{};
    QGroupBox *grpDiagnosis = nullptr;
    std::array<QCheckBox *, VisitDiagnosisSlots> chkDiagnosis{};
    TDBEdit *edtQuantity = nullptr;
    TZOLTDBCurrencyEdit *edtPrice = nullptr;
    QLabel *lblTotal = nullptr;
    TKelDBDatePicker *dtpStartDate = nullptr;
    TKelDBDatePicker *dtpEndDate = nullptr;
    TKelDBDatePicker *dtpPostDate = nullptr;
    QCheckBox *chkClaim = nullptr;
    QCheckBox *chkEMG = nullptr;
    QCheckBox *chkEPSDT = nullptr;
    QWidget *pnlDental = nullptr;
    TDBEdit *edtTooth = nullptr;
    TDBEdit *edtSurface = nullptr;
    QComboBox *cbxOralCavity = nullptr;
    QComboBox *cbxMeasurementReference = nullptr;
    QComboBox *cbxMeasurementQualifier = nullptr;
    TDBEdit *edtMeasurementValue = nullptr;
    QComboBox *cbxNDCPresets = nullptr;
    TDBEdit *edtNDCNumber = nullptr;
    QComboBox *cbxNDCQualifier = nullptr;
    QLineEdit *edtNDCQuantity = nullptr;
    QLineEdit *edtNDCUnitPrice = nullptr;
    TfraTreatmentServiceCodes *fraTOS = nullptr;
    TfraTreatmentServiceCodes *fraPOS = nullptr;
    QTableWidget *grdNotes = nullptr;
    TKelButton *bbnAddNote = nullptr;
    TKelButton *bbnEditNote = nullptr;
    TKelButton *bbnDeleteNote = nullptr;
    // The line's notes while it is edited; the visit's copy takes them at the save.
    TMemDataSet *memNotes = nullptr;

    void AddNoteClick();
    void EditNoteClick();
    void DeleteNoteClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TfrmVisitEditor *VisitEditor() const;
    void BuildInformation();
    void BuildNDC();
    void ShowDiagnoses();
    void EnableModifiers();
    void LoadPresets();
    void ReadFeeSchedule();
    bool LeaveProcedureBox(bool ByName, bool Open);
    void Problem(QWidget *At, const QString &Message);
    void Balloon(QWidget *At, QWidget *Page, const QString &Message);
    void WriteFlag(const char *Field, bool Value);
    void BuildNotes(QWidget *Page);
    void LoadLineDetails();
    void ShowNotes();
    bool LocateNote();
    void ApplyNotes();

    QPointer<TfrmVisitEditor> FVisitEditor;
    std::int32_t FVisitID = 0;
    TDateTime FVisitStartDate;
    TDateTime FVisitEndDate;
    std::int32_t FPatientID = 0;
    std::int32_t FFeeScheduleID = 0;
    TVisitLinePointers FLastDiagPointers{};
    std::unique_ptr<TProcNDCItems> FProcNDCPresets;
    std::unique_ptr<TdatProcedureData> FProcedureData;
    TDataSource *dsrSubTrans = nullptr;
    bool FCodeChanged = false;
    bool FNameChanged = false;
    bool FLoading = false;
    QPointer<TfrmTreatmentNoteEditor> FNoteEditor;
};
