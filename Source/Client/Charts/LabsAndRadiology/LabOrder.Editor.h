#pragma once

#include "uKelvaEditorDA.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <cstdint>
#include <memory>

class IEncounterPlanCallback;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class TAOEHelper;
class TDAMemDataTable;
class TDBEdit;
class TDataSource;
class TDoctorSelectDataFrame;
class TEncounterAssessments;
class TInspector;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TLabOrderSvcClient;
class TLabSelectDataFrame;
class TLocationSelectDataFrame;
class TZOLTDBTimeEdit;
class TdxDBGrid;
class TdxDBTreeList;

namespace LabOrder::Editor {
// A new order of the patient as an MDI child: the plan passes its encounter, doctor and itself,
// the chart's lab-order tab no encounter and doctor -1.
void AddLabOrder(const QString &EncounterID, std::int32_t PatientID, int DoctorID,
                 IEncounterPlanCallback *Callback, QWidget *ParentForm);
// The stored order as an MDI child.
void EditLabOrder(const QString &LabOrderID, QWidget *ParentForm, IEncounterPlanCallback *Callback);
} // namespace LabOrder::Editor

// "Lab Order Editor": one order of one patient to one lab: its tests (each with the lab's order
// code, optionally STAT), the diagnoses that justify them in their order, the specimen, the
// answers to the questions the lab asks of the tests, and for a LabCorp lab the requisition
// type, blood-lead, cytology and AFP screening information. The save sends the order with its
// rows in one update; the server adds the provider's task with it.
class TfrmLabOrderEditor final : public TfrmKelvaEditorDA,
                                 public IZOLTSearchSelectResult,
                                 public IZOLTSearchCheckValidity {
    Q_OBJECT
    KV_CLASS(TfrmLabOrderEditor, TfrmKelvaEditorDA)
    KV_INTERFACES(TfrmKelvaEditorDA, IZOLTSearchSelectResult, IZOLTSearchCheckValidity)

public:
    explicit TfrmLabOrderEditor(TComponent *AOwner);
    ~TfrmLabOrderEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteLabOrder (the order with its rows and tasks), then the task's and the
    // plan's messages.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    bool Add(const QString &EncounterID, std::int32_t PatientID, int DoctorID, QWidget *AParentForm,
             IEncounterPlanCallback *ACallback);
    bool Edit(const QString &ID, QWidget *AParentForm, IEncounterPlanCallback *ACallback);
    using TfrmKelvaEditorDA::Add;
    using TfrmKelvaEditorDA::Edit;

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    QString NeedTableName() override;
    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;

    // The lab test manager's and the diagnosis manager's choices.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // A test chosen without an order code for the lab is refused.
    void ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) override;

    void AddTests();
    void RemoveTest();
    void AddDiagnoses();
    void AddEncounterDiagnosis(int Index);
    void RemoveDiagnosis();
    void MoveDiagnosis(bool Up);
    // The enabled states and empty texts of the tests and diagnoses, the provider and the
    // encounter's diagnoses.
    void UpdateControls();
    // LabCorp's sections shown for a lab of type "L", hidden (their values kept) otherwise.
    void ApplyLabType();
    // The method date's label and picker follow the gestational-age method.
    void ApplyGestationalAgeMethod();
    // The questions of the tests on the order loaded again and the answers kept.
    void ReloadQuestions();

    TAOEHelper *AOE() const { return FAOE.get(); }
    bool IsLabCorp() const;

    QTabWidget *pgcMain = nullptr;
    QWidget *tabMain = nullptr;
    QWidget *tabAOE = nullptr;
    QWidget *tabCytology = nullptr;
    QWidget *tabAFP = nullptr;
    TLabSelectDataFrame *fraLab = nullptr;
    TKelDBDatePicker *dtpServiceDate = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;
    TKelDBIDComboBox *cbxBillType = nullptr;
    QLabel *lblCOR = nullptr;
    TKelDBIDComboBox *cbxCOR = nullptr;
    QLabel *lblProvider = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;
    QGroupBox *grpTests = nullptr;
    QToolBar *barTests = nullptr;
    QAction *actAddTest = nullptr;
    QAction *actRemoveTest = nullptr;
    TdxDBGrid *grdTests = nullptr;
    QLabel *lblNoTests = nullptr;
    QToolBar *barDiagnoses = nullptr;
    QToolButton *btnFromEncounter = nullptr;
    QMenu *mnuFromEncounter = nullptr;
    QAction *actAddDiagnosis = nullptr;
    QAction *actRemoveDiagnosis = nullptr;
    QAction *actMoveUp = nullptr;
    QAction *actMoveDown = nullptr;
    TdxDBTreeList *tlsDiagnoses = nullptr;
    QLabel *lblNoDiagnoses = nullptr;
    TKelDBDatePicker *dtpCollectionDate = nullptr;
    TZOLTDBTimeEdit *edtCollectionTime = nullptr;
    TDBEdit *edtVolume = nullptr;
    TDBEdit *edtSource = nullptr;
    TDBEdit *edtSpecimenID = nullptr;
    QCheckBox *chkFasting = nullptr;
    TDBEdit *edtWeight = nullptr;
    TDBEdit *edtHeight = nullptr;
    TKelDBIDComboBox *cbxRace = nullptr;
    TKelDBIDComboBox *cbxHeritage = nullptr;
    QGroupBox *grpBloodLead = nullptr;
    TKelDBIDComboBox *cbxLeadPurpose = nullptr;
    TKelDBIDComboBox *cbxLeadType = nullptr;
    QCheckBox *chkBloodLead = nullptr;
    TInspector *inspAOE = nullptr;
    QCheckBox *chkCytology = nullptr;
    QCheckBox *chkAFP = nullptr;
    QLabel *lblMethodDate = nullptr;
    TKelDBDatePicker *dtpMethodDate = nullptr;

    TDAMemDataTable *tblTests = nullptr;
    TDAMemDataTable *tblDiagnoses = nullptr;
    TDAMemDataTable *tblAOE = nullptr;
    TDataSource *dsrTests = nullptr;
    TDataSource *dsrDiagnoses = nullptr;

private:
    void BuildControls();
    QWidget *BuildMainPage();
    QWidget *BuildCytologyPage();
    QWidget *BuildAFPPage();
    void DataChanged(TField *Field);
    void OpenDetails();
    QString FieldText(const char *Name) const;
    bool HasDiagnosisCode(const QString &Code) const;
    void AppendDiagnosis(int DiagnosisCodeID, const QString &Code, const QString &Name);
    void DeleteAllTests();
    void ShowProblem(QWidget *Page, QWidget *Control, const QString &Message);

    std::unique_ptr<TLabOrderSvcClient> FLabOrderSvc;
    std::unique_ptr<TAOEHelper> FAOE;
    std::unique_ptr<TEncounterAssessments> FAssessments;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    TInterfacePtr<IZOLTSearchCheckValidity> FChecker;
    QString FEncounterID;
    std::int32_t FPatientID = -1;
    int FDoctorID = -1;
    QString FLastLabID;
    // The plan that opened the editor; held while it is open, never called.
    IEncounterPlanCallback *FCallback = nullptr;
    bool FAdding = false;
    // Set while the record is loaded or rebuilt by code.
    bool FLoading = false;
    // Tests chosen in the manager since it opened.
    bool FTestsChosen = false;
};
