#pragma once

#include "uVisitDiagnoses.h"
#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class ITransactionLockChecks;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TDataSource;
class TdatDiagnosisData;
class TdatProcedureData;
class TDoctorSelectDataFrame;
class TfrmRichViewEditSubform;
class TfrmTreatmentEditor;
class TfraVisitCodeList;
class TKelButton;
class TKelDBDatePicker;
class TLocationSelectDataFrame;
class TReferDoctorSelectDataFrame;
class TTaskNotifier;
class TZOLTAbstractQuery;
class TZOLTDBCurrencyEdit;

// The lock rule's questions as the visit editor asks them: the login's and the server's
// answers, or a test's double put in their place.
ITransactionLockChecks *&VisitLockChecks();

// "Visit Editor": one visit of a patient (its Trans row of type V, its Visits row, one Treatmnt
// and one SubTrans row per charge line, the lines' notes, type- and place-of-service rows and
// the visit's claim-code lists), held in memory and written at Save in one transaction
// together with the recalculated owed amounts of the visit and the patient's balance.
class TfrmVisitEditor : public TfrmZOLTEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmVisitEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmVisitEditor(TComponent *AOwner);
    ~TfrmVisitEditor() override;

    static bool IsMDISizable() { return true; }

    // A new visit; false when the user declines a second visit on the same date.
    bool Add(std::int32_t APatientID, TDateTime VisitDate, const QString &AEncounterID,
             const TTaskNotifier *Task, bool Estimate, QWidget *AParentForm);
    // The visit whose Trans row is TransID.
    bool Edit(int TransID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;
    // Deletes the visit with its lines; payments applied to it stay, unapplied. A failure
    // rolls back, is shown, and answers false.
    static bool DeleteByTransactionID(std::int32_t TransactionID, bool Verify,
                                      QWidget *AParentForm);

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void SetReadOnly(bool Value) override;

    std::int32_t PatientID() const { return FPatientID; }
    // The patient box's button: the patient manager picks the patient of a new visit.
    void SelectPatientClick();
    // What the patient manager or the diagnosis manager chose.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    std::int32_t TransactionID() const;
    std::int32_t VisitID() const;

    // -- the diagnosis block
    // The slot's diagnosis (0 clears it), as the drop-down or the manager chooses it.
    void SetDiagnosis(int Slot, std::int32_t DiagnosisCodeID);
    // The clear button of the slot: asks whether later diagnoses move down when there are any.
    void ClearDiagnosisClick(int Slot);
    TVisitDiagnosisKeys DiagnosisKeys() const;

    // -- the charge lines
    // Appends a line for the procedure (the line editor comes later; the encounter's orders
    // and tests use this): its ledger line follows it.
    std::int32_t AppendLine(std::int32_t ProcedureCodeID, double Quantity, Currency Price,
                            const TVisitLinePointers &Pointers, bool Claim,
                            const std::array<QString, 4> &Modifiers = {});
    // The line editor on the line (0: a new line), its rows located first.
    TfrmTreatmentEditor *OpenLineEditor(std::int32_t TreatmentID);
    void DeleteLine(std::int32_t TreatmentID);
    void SetLinePointers(std::int32_t TreatmentID, const TVisitLinePointers &Pointers);
    void RebuildGrid();
    // Billing an encounter: its date, providers, location, accident, assessments (twelve at
    // most, a warning beyond) and the lines of its in-house orders.
    void FillFromEncounter(const QString &EncounterID);
    // "Copy From": the patient's other posted visits, newest first, by end date; one chosen
    // gives this visit its diagnoses and claim details (its dates too with
    // "VISITCOPYSTARTENDONCOPYFROM"), never its lines.
    void BuildCopyFromMenu();
    void CopyFrom(std::int32_t FromVisitID);

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabOtherClaim = nullptr;
    QWidget *tabPartA = nullptr;
    QWidget *tabComments = nullptr;
    QLabel *lblPatient = nullptr;
    QLabel *lblCopay = nullptr;
    TKelButton *bbnPatient = nullptr;
    TKelDBDatePicker *dtpStartDate = nullptr;
    TKelDBDatePicker *dtpEndDate = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;
    std::array<QLabel *, VisitDiagnosisSlots> lblDiagnosisLetter{};
    std::array<QLineEdit *, VisitDiagnosisSlots> edtDiagnosisCode{};
    std::array<QLineEdit *, VisitDiagnosisSlots> edtDiagnosisCodeName{};
    std::array<TKelButton *, VisitDiagnosisSlots> bbnDiagnosisClear{};
    QCheckBox *chkVisitPrivate = nullptr;
    QTableWidget *grdTreatments = nullptr;
    QLabel *lblNoTreatments = nullptr;
    QLabel *lblTotal = nullptr;
    TKelButton *bbnAddTreatment = nullptr;
    TKelButton *bbnEditTreatment = nullptr;
    TKelButton *bbnDeleteTreatment = nullptr;
    QAction *actAddTreatment = nullptr;
    QAction *actEditTreatment = nullptr;
    QAction *actDeleteTreatment = nullptr;
    QAction *actPickProcedureBatch = nullptr;
    QAction *itmEditProcedure = nullptr;
    QMenu *pmnTreatments = nullptr;
    TKelButton *bbnAddCoPay = nullptr;
    TKelButton *bbnViewPast = nullptr;
    TKelButton *bbnCopyFrom = nullptr;
    QMenu *mnuCopyFrom = nullptr;
    QCheckBox *chkAccident = nullptr;
    QWidget *pnlAccident = nullptr;
    QComboBox *cbxAccidentType = nullptr;
    QLabel *lblAccidentState = nullptr;
    QLineEdit *edtAccidentState = nullptr;
    TKelDBDatePicker *dtpAccidentDate = nullptr;
    TDBEdit *edtPriorAuthorization = nullptr;
    TDBEdit *edtTypeOfBill = nullptr;
    TfraVisitCodeList *fraValueCodes = nullptr;
    TfraVisitCodeList *fraConditionCodes = nullptr;
    TfraVisitCodeList *fraOccurrences = nullptr;
    QComboBox *cbxWhoOwes = nullptr;
    QCheckBox *chkLabCharges = nullptr;
    TZOLTDBCurrencyEdit *edtLabCharges = nullptr;
    QCheckBox *chkSupervised = nullptr;
    TDoctorSelectDataFrame *fraSupervising = nullptr;
    // Outside dental mode.
    QGroupBox *grpPrimaryCare = nullptr;
    QRadioButton *rbPrimaryCareNone = nullptr;
    QRadioButton *rbPrimaryCareRendering = nullptr;
    QRadioButton *rbPrimaryCareDoctor = nullptr;
    TReferDoctorSelectDataFrame *fraPrimaryCare = nullptr;
    QGroupBox *grpOtherDates = nullptr;
    QGroupBox *grpOutsideLab = nullptr;
    QLabel *lblLabCharges = nullptr;
    // In dental mode only.
    QGroupBox *grpProsthesis = nullptr;
    QCheckBox *chkProsthesisInitial = nullptr;
    QGroupBox *grpRemarks = nullptr;
    QPlainTextEdit *memRemarks = nullptr;
    QGroupBox *grpOrtho = nullptr;
    QCheckBox *chkOrtho = nullptr;
    TKelDBDatePicker *dtpOrthoDatePlaced = nullptr;
    TDBEdit *edtOrthoMonthsRemain = nullptr;
    QGroupBox *grpRadiographs = nullptr;
    QCheckBox *chkRadiographs = nullptr;
    TDBEdit *edtRadiographs = nullptr;
    TfrmRichViewEditSubform *FComments = nullptr;

    TClientDataSet *cdsVisits = nullptr;
    TClientDataSet *cdsTreatments = nullptr;
    TClientDataSet *cdsSubTrans = nullptr;
    TClientDataSet *cdsTOS = nullptr;
    TClientDataSet *cdsPOS = nullptr;
    TClientDataSet *cdsNotes = nullptr;
    TClientDataSet *cdsValCodes = nullptr;
    TClientDataSet *cdsCondCodes = nullptr;
    TClientDataSet *cdsOccurrences = nullptr;
    TDataSource *dsVisits = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildHeader(QWidget *Page);
    void BuildDiagnosisBlock(QWidget *Page);
    void BuildLines(QWidget *Page);
    void BuildOtherClaim();
    void BuildClaimGroups(QWidget *Page);
    // The dental boxes in dental mode, the medical ones outside it.
    void ShowDentalBoxes();
    void BuildPartA();
    void ShowPatient(bool TakeProvider);
    void ShowSlot(int Slot);
    void ShowSlots();
    void EnableSlots();
    void ShowAccident();
    void AccidentClicked(bool Checked);
    void ShowComments();
    bool LeaveDiagnosisBox(int Slot, bool ByName, bool Open);
    void StartDateChanged();
    void EndDateChanged();
    bool OtherVisitOnDate(TDateTime Day) const;
    std::vector<TVisitLinePointers> LinePointers() const;
    void WriteLinePointers(const std::vector<TVisitLinePointers> &Lines);
    void UpdateLineTotals();
    bool Ask(const QString &Question, int DefaultButton);
    void Problem(QWidget *At, const QString &Message, QWidget *Page = nullptr);
    void OpenDetails();

    std::int32_t FPatientID = 0;
    bool FEstimate = false;
    QString FEncounterID;
    std::unique_ptr<TTaskNotifier> FTask;
    TDateTime PassedVisitDate;
    TDateTime FOldStartDate;
    bool FLoading = false;
    bool FWarnIfVisitExistsOnDOS = true;
    std::unique_ptr<TdatDiagnosisData> datDiagnosis;
    std::unique_ptr<TdatProcedureData> datProcedure;
    std::array<bool, VisitDiagnosisSlots> FCodeChanged{};
    std::array<bool, VisitDiagnosisSlots> FNameChanged{};
    int FLastDiagNum = 0;
    // What the open manager was asked for: a diagnosis (FLastDiagNum) or the patient.
    bool FSelectingDiagnosis = false;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
    QPointer<TfrmTreatmentEditor> FLineEditor;
};

// The open editor of that visit brought to the front, or a new one as an MDI child.
void EditVisitMDI(std::int32_t TransactionID, QWidget *ParentForm);
TfrmVisitEditor *AddVisitMDI(std::int32_t PatientID, bool Estimate, QWidget *ParentForm,
                             TDateTime VisitDate);
TfrmVisitEditor *AddVisitFromEncounterMDI(const QString &EncounterID, const TTaskNotifier *Task,
                                          QWidget *ParentForm);
