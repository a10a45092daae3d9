#pragma once

#include "uPeriodReports.h"

#include "RTL/Components.h"

#include <QHash>
#include <QList>

#include <memory>

class QLabel;
class QRadioButton;
class TBillingReportPatientBox;
class TZOLTDataList;
class TfraDoctorSelect;
class TfraInsuranceSelect;
class TfraProcedureMultiSelect;

// A chosen procedure: its key, code and name as the chosen list holds them.
struct TUsageProcedure {
    int ProcedureCodeID = 0;
    QString ProcedureCode;
    QString ProcedureCodeName;
};

// What Procedure Usage selects by beyond the period criteria: the primary insurance in effect
// on the visit date, of one company or of one company of a group.
struct TProcedureUsageCriteria {
    TPeriodCriteria Period;
    int InsuranceID = 0;
    int InsuranceGroupID = 0;
};

// Visits and summed quantity per period and procedure; one row per treatment line read.
class TdatProcedureUsage : public TComponent {
    KV_CLASS(TdatProcedureUsage, TComponent)

public:
    explicit TdatProcedureUsage(TComponent *AOwner = nullptr);
    ~TdatProcedureUsage() override;

    // The treatment lines of the procedure on visits of the criteria, each by its own key.
    static TReportSql Sql(const TProcedureUsageCriteria &Criteria, int ProcedureCodeID);
    // One query per procedure in the list's order; Progress gets the procedure's place (from
    // 0) and the whole percent of its rows. False when Progress stopped it.
    bool Fill(const TProcedureUsageCriteria &Criteria, const QList<TUsageProcedure> &Procedures,
              const std::function<bool(int Procedure, int Percent)> &Progress);

    // ProcedureCodeID, PeriodDate, ProcedureCode, Legend, NumberOfProcedures,
    // ProcedureCodeName, QuantitySum; index "Main" on PeriodDate;ProcedureCodeID.
    TMemDataSet *cdsReport = nullptr;
};

// "Procedure Usage": per period, each procedure's visit count and quantity, with the period's
// and the report's totals.
class TfrmProcedureUsageReport : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmProcedureUsageReport, TfrmZOLTReportGeneric)

public:
    struct TProcedureUsageOptionSet {
        bool Preview = false;
    };

    TfrmProcedureUsageReport(TComponent *AOwner, std::unique_ptr<TdatProcedureUsage> Data);
    ~TfrmProcedureUsageReport() override;

    void OpenDatasets() override;
    void Run(const QStringList &Description);

    TProcedureUsageOptionSet Options;
    std::unique_ptr<TdatProcedureUsage> Data;

private:
    struct TTotals {
        int Visits = 0;
        double Quantity = 0;
    };
    QHash<double, TTotals> FGroupTotals;
    TTotals FGrandTotal;
    double FGroup = 0;
};

class TfrmProcedureUsageOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmProcedureUsageOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmProcedureUsageOptions(TComponent *AOwner);
    ~TfrmProcedureUsageOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    bool CheckValidity() override;
    TPeriodCriteria Criteria() const override;
    TProcedureUsageCriteria UsageCriteria() const;
    QList<TUsageProcedure> Procedures() const;
    QStringList Description() const;
    void Graph() override;
    void Print(bool Preview) override;
    void PatientOptionClick();
    // Opened from a patient's chart: the patient chosen.
    void SetPatient(int PatientID);

    TfraDoctorSelect *fraDoctorSelect = nullptr;
    TfraProcedureMultiSelect *fraProcedures = nullptr;
    TfraInsuranceSelect *fraInsurance = nullptr;
    QRadioButton *rdoAllPatients = nullptr;
    QRadioButton *rdoSpecificPatient = nullptr;
    QLabel *lblPatient = nullptr;
    TBillingReportPatientBox *PatientBox = nullptr;

private:
    std::unique_ptr<TdatProcedureUsage> Collect();
    std::unique_ptr<TZOLTDataList> FSettings;
};

// Opens the window as the report item does: PATIENTID above 0 opens it for that patient.
void OpenProcedureUsage(const QString &CustomStrData);
