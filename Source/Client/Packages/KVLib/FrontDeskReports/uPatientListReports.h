#pragma once

#include "KVLibGlobal.h"
#include "uPatientReports.h"
#include "uZOLTReportGeneric.h"
#include "uZOLTReportOptions.h"

#include "RTL/DateTime.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QRadioButton;
class TDataSource;
class TKelStatus;
class TKelvaConfig;
class TMemDataSet;
class TQRChildBand;
class TQRSubDetail;
class TZOLTDataListItem;
class TfraDoctorSelect;
class TfraInsuranceSelect;
class TfraPatientMultiSelect;

// -- patient / non-patient list -----------------------------------------------------------------

class KVLIB_EXPORT TPatientListOptionSet : public TPatientReportOptionSet {};

// "Patient / Non-Patient List" on the generic patient report.
class KVLIB_EXPORT TfrmPatientListReport : public TfrmGenericPatientReport {
    Q_OBJECT
    KV_CLASS(TfrmPatientListReport, TfrmGenericPatientReport)

public:
    explicit TfrmPatientListReport(TComponent *AOwner = nullptr);
    ~TfrmPatientListReport() override;

    // Sets the report up from FOptions and prints or previews; the window frees itself.
    void Run();

    std::unique_ptr<TPatientListOptionSet> FOptions;
};

class KVLIB_EXPORT TfrmPatientListOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPatientListOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmPatientListOptions(TComponent *AOwner);
    ~TfrmPatientListOptions() override;

    // The base Execute, then the person of a patient context joins the selection.
    int Execute(QWidget *ParentForm, int PatientID);
    using TfrmZOLTReportOptions::Execute;
    bool CheckValidity() override;
    void Print(bool Preview) override;
    void FormDestroy(TObject *Sender) override;

    TfraPatientMultiSelect *fraPatientMultiSelect = nullptr;
    QRadioButton *rdoPersonsName = nullptr;
    QRadioButton *rdoUniqueID = nullptr;
    QRadioButton *rdoChartNumber = nullptr;
    QRadioButton *rdoPartial = nullptr;
    QRadioButton *rdoComplete = nullptr;
    QCheckBox *chkShowInsurance = nullptr;

private:
    std::unique_ptr<TKelvaConfig> FSettings;
    TZOLTDataListItem *FSortBy = nullptr;
    TZOLTDataListItem *FReportType = nullptr;
    TZOLTDataListItem *FShowInsurance = nullptr;
    TfrmPatientListReport *FReport = nullptr;
};

// -- patients by insurance ----------------------------------------------------------------------

enum class TUninsuredChoice { Include, Exclude, Only };

// What one count of patients by insurance selects.
struct KVLIB_EXPORT TPatientsByInsuranceCriteria {
    TUninsuredChoice Uninsured = TUninsuredChoice::Exclude;
    // At most one of the two; 0 for all insurances.
    int InsuranceID = 0;
    int InsuranceGroupID = 0;
    int DoctorID = 0;
    // The day whose coverage counts.
    TDateTime Today;
};

struct KVLIB_EXPORT TPatientsByInsuranceOptionSet {
    bool Preview = false;
};

class KVLIB_EXPORT TfrmPatientsByInsurance : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmPatientsByInsurance, TfrmZOLTReportGeneric)

public:
    explicit TfrmPatientsByInsurance(TComponent *AOwner);
    ~TfrmPatientsByInsurance() override;

    void OpenDatasets() override;

    // The active real patients by current insurance (the uninsured under -1, "Uninsured"),
    // each pair of patient and insurance once; Percent is the share of the listed pairs.
    // False when nobody qualified; stopped by Progress, what was counted stays.
    using TProgress = std::function<bool(int Percent)>;
    bool Count(const TPatientsByInsuranceCriteria &Criteria, const TProgress &Progress);
    // The passes a choice runs: 1 the insured, 2 and 3 the uninsured.
    static QList<int> Passes(TUninsuredChoice Uninsured);

    TPatientsByInsuranceOptionSet Options;
    int FTotal = 0;
    // "InsuranceID", "InsuranceName", "Count", "Percent".
    TMemDataSet *cdsReport = nullptr;
    // "InsuranceID", "PatientID", "PatientName", "ChartNumber", "OrderNo".
    TMemDataSet *cdsPatients = nullptr;
    TQRChildBand *bndCaptions = nullptr;
    TQRSubDetail *bndPatients = nullptr;
    TQRBand *bndSummary = nullptr;

private:
    TDataSource *FReportSource = nullptr;
};

class KVLIB_EXPORT TfrmPatientsByInsuranceOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPatientsByInsuranceOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmPatientsByInsuranceOptions(TComponent *AOwner);
    ~TfrmPatientsByInsuranceOptions() override;

    void Print(bool Preview) override;
    void stsStatusStartProcessing();
    void rdoUninsuredClick();
    // The choices as the window shows them; no insurance condition for the uninsured only.
    TPatientsByInsuranceCriteria Criteria() const;

    TfraInsuranceSelect *fraInsuranceSelect = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;
    QRadioButton *rdoIncludeUninsured = nullptr;
    QRadioButton *rdoExcludeUninsured = nullptr;
    QRadioButton *rdoOnlyUninsured = nullptr;
    TKelStatus *stsStatus = nullptr;

private:
    TfrmPatientsByInsurance *FReport = nullptr;
};
