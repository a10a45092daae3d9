#pragma once

#include "uKelvaEditorDA.h"
#include "uZOLTEditorSADataset.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <cstdint>
#include <memory>

class IEncounterPlanCallback;
class QAction;
class QCheckBox;
class QLabel;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TDoctorSelectDataFrame;
class TKelDBDatePicker;
class TLocationSelectDataFrame;
class TZOLTButtonEdit;
class TZOLTFormHandler;
class TdxDBGrid;

// Application message 224 after a save: Param1 a TGUIDNotifier of the order's encounter (empty
// outside one), Param2 one of the order.
namespace RadiologyOrderMessages {
inline constexpr int Saved = 224;
void Send(const QString &EncounterID, const QString &RadiologyOrderID);
} // namespace RadiologyOrderMessages

namespace uRadiologyOrderEditor {
// A new order of the patient as an MDI child: the plan passes its encounter, doctor and itself,
// the chart's Radiology tab no encounter, doctor -1 and no callback.
void AddRadiologyOrder(const QString &EncounterID, std::int32_t PatientID, int DoctorID,
                       QWidget *ParentForm, IEncounterPlanCallback *Callback);
void EditRadiologyOrder(const QString &RadiologyOrderID, QWidget *ParentForm,
                        IEncounterPlanCallback *Callback);
} // namespace uRadiologyOrderEditor

// "RADIOLOGYORDER": one order of a patient to a radiology facility, its tests each with the
// diagnosis it is for. The order and its tests go to the server in one update.
class TfrmRadiologyOrderEditor final : public TfrmKelvaEditorDA, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmRadiologyOrderEditor, TfrmKelvaEditorDA)
    KV_INTERFACES(TfrmKelvaEditorDA, IZOLTSearchSelectResult)

public:
    explicit TfrmRadiologyOrderEditor(TComponent *AOwner);
    ~TfrmRadiologyOrderEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // RadiologyOrderSvc.DeleteRadiologyOrder: the order with its tests.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    bool Add(const QString &EncounterID, std::int32_t PatientID, int DoctorID, QWidget *AParentForm,
             IEncounterPlanCallback *ACallback);
    bool Edit(const QString &ID, QWidget *AParentForm, IEncounterPlanCallback *ACallback);
    using TfrmKelvaEditorDA::Add;
    using TfrmKelvaEditorDA::Edit;

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    QString NeedTableName() override;
    void OpenDatasets() override;
    // At least one test.
    bool CheckValidity() override;
    void SaveChanges() override;

    // The facility manager's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void ChooseFacility();
    void AddTest();
    void EditTest();
    void DeleteTest();
    // The actions' states, the empty text and the facility's name.
    void RefreshDisplay();

    std::int32_t PatientID() const { return FPatientID; }
    IEncounterPlanCallback *Callback() const { return FCallback; }

    TLocationSelectDataFrame *fraLocation = nullptr;
    TZOLTButtonEdit *bedFacility = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;
    TKelDBDatePicker *dtpServiceDate = nullptr;
    QCheckBox *chkSTAT = nullptr;
    QToolBar *barTests = nullptr;
    QAction *actAddTest = nullptr;
    QAction *actEditTest = nullptr;
    QAction *actDeleteTest = nullptr;
    TdxDBGrid *grdTests = nullptr;
    QLabel *lblNoTests = nullptr;
    TDAMemDataTable *tblTests = nullptr;
    TDataSource *dsrTests = nullptr;

private:
    QString FieldText(const char *Name) const;

    std::unique_ptr<TZOLTFormHandler> FChildForms;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    QString FEncounterID;
    std::int32_t FPatientID = -1;
    int FDoctorID = -1;
    // The plan that opened the editor; held while it is open, never called.
    IEncounterPlanCallback *FCallback = nullptr;
};

// "Radiology Order Test Editor": one test of an order with the diagnosis it is for, chosen in
// their managers; applied into the order's tests, which the order editor saves.
class TfrmRadiologyOrderTestEditor final : public TfrmZOLTEditorSADataset,
                                           public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmRadiologyOrderTestEditor, TfrmZOLTEditorSADataset)
    KV_INTERFACES(TfrmZOLTEditorSADataset, IZOLTSearchSelectResult)

public:
    explicit TfrmRadiologyOrderTestEditor(TComponent *AOwner);
    ~TfrmRadiologyOrderTestEditor() override;

    using TfrmZOLTEditorSADataset::Add;
    using TfrmZOLTEditorSADataset::Edit;
    bool Add(const QString &RadiologyOrderID, TDataSet *Dataset, QWidget *ParentForm);

    QString NeedDataName(bool Capitalised) override;
    void NewRecord() override;
    void OpenDatasets() override;
    // A test is chosen.
    bool CheckValidity() override;
    void SaveChanges() override;

    // The radiology test manager's or the diagnosis manager's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // The two boxes from the row, or "< None Selected >".
    void ShowChoices();

    TZOLTButtonEdit *bedTest = nullptr;
    TZOLTButtonEdit *bedDiagnosis = nullptr;

private:
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    QString FRadiologyOrderID;
};
