#pragma once

#include "uKelvaEditorDA.h"
#include "uPatientSelectFrame.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class TDAMemDataTable;
class TDBEdit;
class TDataSource;
class TDoctorSelectDataFrame;
class TField;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TLabSelectDataFrame;
class TZOLTDBTimeEdit;
class TdxDBGrid;

// "Lab Result Editor" ("LABRESULT"): one result set of one lab test for one patient, as a lab
// reported it or a user keys it in: the details, one reading group of the Lab kind, and a
// reading per item of the test the lab offers, built from the lab's items with their units
// and reference ranges. Saving gives a lab's item the units and range it lacks, never others.
class TfrmLabResultEditor final : public TfrmKelvaEditorDA, public IPatientSelectCallback {
    Q_OBJECT
    KV_CLASS(TfrmLabResultEditor, TfrmKelvaEditorDA)
    KV_INTERFACES(TfrmKelvaEditorDA, IPatientSelectCallback)

public:
    explicit TfrmLabResultEditor(TComponent *AOwner);
    ~TfrmLabResultEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // LabResultSvc.DeleteLabResult: the details, the group and its readings in one transaction.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    QString NeedTableName() override;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;
    void PatientSelectionChanged(std::int32_t PatientID) override;

    // The "Lab Test" box from the lab's tests; disabled without a lab.
    void RefreshLabTests();
    // Every reading again, one per item of the chosen test of the lab, in the items' order.
    void BuildReadingsFromLabTest();
    // The lab's items take the units and reference ranges they lack from the readings.
    void UpdateLabTestItems();
    void UpdateHint();

    TLabSelectDataFrame *fraLab = nullptr;
    QGroupBox *grpInformation = nullptr;
    TKelDBDatePicker *dtpServiceDate = nullptr;
    TZOLTDBTimeEdit *edtServiceTime = nullptr;
    TKelDBDatePicker *dtpReportedDate = nullptr;
    TZOLTDBTimeEdit *edtReportedTime = nullptr;
    TKelDBDatePicker *dtpCollectionDate = nullptr;
    TZOLTDBTimeEdit *edtCollectionTime = nullptr;
    TKelDBDatePicker *dtpReceivedDate = nullptr;
    TZOLTDBTimeEdit *edtReceivedTime = nullptr;
    TKelDBDatePicker *dtpReadGroupDate = nullptr;
    TZOLTDBTimeEdit *edtReadGroupTime = nullptr;
    TDBEdit *edtSpecimenID = nullptr;
    TDBEdit *edtAccessionID = nullptr;
    TDBEdit *edtClientAccountID = nullptr;
    TDoctorSelectDataFrame *fraDoctor = nullptr;
    TPatientSelectFrame *fraPatient = nullptr;
    QCheckBox *chkAbnormal = nullptr;
    TKelDBIDComboBox *cbxResultStatus = nullptr;
    QGroupBox *grpResults = nullptr;
    TKelDBIDComboBox *cbxLabTest = nullptr;
    TdxDBGrid *grdReadings = nullptr;
    QLabel *lblNoTest = nullptr;

    TDAMemDataTable *tblGroup = nullptr;
    TDAMemDataTable *tblReadings = nullptr;
    TDAMemDataTable *tblLabTests = nullptr;
    TDAMemDataTable *tblLabTestItems = nullptr;
    TDataSource *dsrGroup = nullptr;
    TDataSource *dsrReadings = nullptr;

private:
    void BuildControls();
    void DataChanged(TField *Field);
    void DeleteAllReadings();
    void OpenReadings();
    QString FieldText(const char *Name) const;

    // Set while the record is loaded or rebuilt by code.
    bool FLoading = false;
    QString FLastLabID;
    QString FLastTestID;
};
