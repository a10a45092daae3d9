#pragma once

#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TDataSource;
class TDBEdit;
class TdatMedicationData;
class TDrugSvcClient;
class TdxDBGrid;
class TKelDBDatePicker;
class TMemDataSet;
class TPotencyUnitCodeSelectDataFrame;
class TRichViewEdit;
class TZOLTAbstractQuery;
class TZOLTDataList;
class TZOLTFormHandler;

// The prescription editor: one ChMed row written for a patient, from an encounter's plan, the
// prescription writer or in answer to a pharmacy's refill request. The upper half chooses the
// drug, dosage and instructions (a search of the library with the doctor's quick entries, an
// earlier prescription to refill, or the quick entries of the encounter's assessments) beside
// the patient's insurances, allergies and medications; the lower half holds the prescription's
// details, the education and assessments it is related to. Saving writes the record, the
// refilled row, the "CMD" task, quick entries and education orders in one transaction.
class TfrmMedicationEditorEx : public TfrmZOLTEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmMedicationEditorEx, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmMedicationEditorEx(TComponent *AOwner);
    ~TfrmMedicationEditorEx() override;

    // The choosing pages and the lower tabs, in their order on screen.
    enum TChoosePage { cpSearch, cpRefill, cpAssessment };
    enum TLowerTab { ltPrescription, ltEducation, ltAssessments };

    // A new prescription. RefillResponseID set: the answer to a refill request, for that
    // pharmacy only.
    bool Add(const QString &EncounterID, const QString &RefillID,
             const QString &LimitToPharmacyName, const QString &LimitToPharmacyID,
             const QString &RxReferenceNumber, const QString &RefillResponseID,
             QWidget *AParentForm, int LocationID, int DoctorID, std::int32_t PatientID,
             const QString &GroupID);
    bool Edit(const QString &ID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void FormDestroy(TObject *Sender) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The diagnosis manager's choice for the "Search" view of the By Assessment page.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    std::int32_t PatientID() const { return FPatientID; }
    int DoctorID() const { return FDoctorID; }
    const QString &EncounterID() const { return FEncounterID; }
    const QString &RefillID() const { return FRefillID; }
    int ActiveMedDefault() const { return FActiveMedDefault; }
    // 0 "Contains", 1 "Begins With".
    int SearchMode() const { return FSearchMode; }
    bool QuickMode() const;
    TChoosePage CurrentPage() const;

    // -- the choosing pages
    void SearchDrugs();
    void SetSearchMode(int Mode);
    void MakeSearchModeDefault();
    void SetQuickMode(bool Quick);
    void ChoosePageChanged();
    void RefillFilterChanged();
    void AssessmentViewChanged();
    void SearchAssessmentClick();
    void RemoveQuickClick();
    void AddInstructionClick();
    // Copies the current row of the active page's list into the record.
    void ApplyDrugSelection();
    void UpdateFormularyStatus();
    void LoadPatientInfo();

    // -- the lower half
    void LowerTabChanged(int Index);
    void PRNClick();
    void SelectAll(TMemDataSet *List, int How);

    QTabWidget *pgcChoose = nullptr;
    QLineEdit *edtSearch = nullptr;
    QToolButton *btnKeyPad = nullptr;
    QPushButton *btnGo = nullptr;
    QToolButton *btnSearchMode = nullptr;
    QMenu *popSearch = nullptr;
    QAction *itmContains = nullptr;
    QAction *itmBeginsWith = nullptr;
    QAction *itmMakeDefault = nullptr;
    QRadioButton *rbAll = nullptr;
    QRadioButton *rbQuick = nullptr;
    QWidget *pnlAll = nullptr;
    TdxDBGrid *grdDrugs = nullptr;
    TdxDBGrid *grdDosages = nullptr;
    TdxDBGrid *grdInstructions = nullptr;
    TdxDBGrid *grdQuick = nullptr;
    QPushButton *btnAddInstruction = nullptr;
    QMenu *popQuick = nullptr;
    QAction *itmRemoveQuick = nullptr;
    QComboBox *cbxRefillFilter = nullptr;
    TdxDBGrid *grdRefill = nullptr;
    QRadioButton *rbEncounterAssessments = nullptr;
    QRadioButton *rbAllActive = nullptr;
    QRadioButton *rbAssessSearch = nullptr;
    QWidget *pnlAssessSearch = nullptr;
    QLabel *lblAssessDiagnosis = nullptr;
    QPushButton *btnAssessSearch = nullptr;
    TdxDBGrid *grdAssessQuick = nullptr;
    QLabel *lblSelectedDrug = nullptr;
    QLabel *lblInstructions = nullptr;
    QLabel *lblEPrescribe = nullptr;
    QLabel *lblFormularyStatus = nullptr;
    TRichViewEdit *rvwPatient = nullptr;

    QTabWidget *pgcLower = nullptr;
    TDBEdit *edtQuantity = nullptr;
    TPotencyUnitCodeSelectDataFrame *fraUnits = nullptr;
    QCheckBox *chkQS = nullptr;
    TDBEdit *edtRefills = nullptr;
    QCheckBox *chkPRN = nullptr;
    TKelDBDatePicker *fdpThrough = nullptr;
    TDBEdit *edtGroup = nullptr;
    QCheckBox *chkAllowSubstitutes = nullptr;
    QCheckBox *chkSamplesGiven = nullptr;
    QLabel *lblSamplesQty = nullptr;
    TDBEdit *edtSamplesQty = nullptr;
    QCheckBox *chkIncludeActive = nullptr;
    QCheckBox *chkSaveAsQuick = nullptr;
    QPlainTextEdit *memNotes = nullptr;
    QToolBar *tbrEducation = nullptr;
    TdxDBGrid *grdEducation = nullptr;
    QToolBar *tbrAssessments = nullptr;
    TdxDBGrid *grdAssessments = nullptr;

    TMemDataSet *cdsChDrugs = nullptr;
    TMemDataSet *cdsCHDRFORM = nullptr;
    TMemDataSet *cdsCHDRINS = nullptr;
    TMemDataSet *cdsChDrQk = nullptr;
    TMemDataSet *cdsRefill = nullptr;
    TMemDataSet *memEducation = nullptr;
    TMemDataSet *memAssessments = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildControls();
    QWidget *BuildSearchPage();
    QWidget *BuildRefillPage();
    QWidget *BuildAssessmentPage();
    QWidget *BuildPrescriptionPage();
    QWidget *BuildSelectionPage(const char *Name, QToolBar *&Bar, TdxDBGrid *&Grid,
                                TMemDataSet *List, const QString &Caption, const char *Field);
    void ShowKeyPad();
    // Each list's row change reaches the editor only while it is not being filled.
    void ListRowChanged(TMemDataSet *List);
    void DrugChanged();
    void DosageChanged();
    void LoadDrugs(const QString &TradeNameParam);
    void LoadDosages(const QString &DrugID);
    void LoadInstructions(const QString &DrugFormID);
    // General entries of the doctor for the search list's drug (Search / Quick page).
    void LoadGeneralQuick();
    void LoadAssessmentQuick();
    void LoadRefills();
    void ShowAllOrQuick();
    void ShowDrugTexts();
    void ShowDetails(TField *Changed);
    void WriteNotes();
    void BuildEducationList(const QString &DrugID);
    void LoadAssessmentList();
    // The quick entry and the copied fields of the current row of List.
    void CopyPrescription(TMemDataSet &List);
    // Step 6 and 7 of the save, inside its transaction.
    void SaveQuickEntries();
    bool SaveEducation(QString &AddedTaskID, QString &TaskToDelete);
    TField *Field(const char *Name) const;
    bool RefillAnswerMode() const { return !FRefillResponseID.isEmpty(); }

    std::int32_t FPatientID = 0;
    int FDoctorID = 0;
    int FLocationID = 0;
    QString FEncounterID;
    QString FGroupID;
    QString FRefillID;
    QString FRefillResponseID;
    QString FRxReferenceNumber;
    QString FLimitToPharmacyID;
    QString FLimitToPharmacyName;
    int FActiveMedDefault = 0;
    QString FLastDrugID;
    bool FEdit = false;
    bool FUpdatingDrug = false;
    bool FUpd = false;
    int FAssessSearchID = 0;
    int FSearchMode = 0;
    // Lists being filled: their row changes are not the user's.
    int FFilling = 0;
    bool FEducationLoaded = false;
    bool FAssessmentsLoaded = false;
    bool FInserting = false;
    bool FShowing = false;
    int FLowerTab = 0;
    std::unique_ptr<TZOLTDataList> FSettings;
    std::unique_ptr<TdatMedicationData> FdatMed;
    std::unique_ptr<TDrugSvcClient> FDrugSvc;
    // The windows the editor opens over itself.
    std::unique_ptr<TZOLTFormHandler> FMedFormHandler;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
    TZOLTAbstractQuery *qryChDrugs = nullptr;
    TDataSource *dsrChDrugs = nullptr;
    TDataSource *dsrCHDRFORM = nullptr;
    TDataSource *dsrCHDRINS = nullptr;
    TDataSource *dsrChDrQk = nullptr;
    TDataSource *dsrRefill = nullptr;
    TDataSource *dsrEducation = nullptr;
    TDataSource *dsrAssessments = nullptr;
};

namespace uMedicationEditorEx {
// A new prescription in an editor of its own.
TfrmMedicationEditorEx *AddMedication(const QString &EncounterID, const QString &RefillID,
                                      const QString &GroupID, QWidget *ParentForm, int LocationID,
                                      int DoctorID, std::int32_t PatientID);
// The editor already open on the medication to the front, else a new one editing it.
TfrmMedicationEditorEx *EditMedication(const QString &MedicationID, QWidget *ParentForm);
// The encounter plan's new medication and its Edit (off: the stand-ins again).
void RegisterPlanOpeners(bool On);
} // namespace uMedicationEditorEx
