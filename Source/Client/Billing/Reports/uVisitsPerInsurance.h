#pragma once

#include "uPeriodReports.h"

#include "RTL/Currency.h"

#include <QHash>
#include <QStringList>

#include <vector>

#include <memory>

class QRadioButton;
class QGroupBox;
class TfraDoctorSelect;
class TfraLocationSelect;

// The key of the row of visits whose patient had no primary insurance on the visit date.
constexpr int UninsuredInsuranceID = -1;

// "Visits Per Insurance Company": visits and their charges per primary insurance company in
// effect on the visit date.
class TfrmVisitsPerInsurance : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmVisitsPerInsurance, TfrmZOLTReportGeneric)

public:
    struct TVisitsPerInsurance {
        bool Preview = false;
    };
    enum class TSortOrder { NumberOfVisits, InsuranceName };

    explicit TfrmVisitsPerInsurance(TComponent *AOwner);
    ~TfrmVisitsPerInsurance() override;

    // The visit transactions of the range, provider and location; posted or not.
    static TReportSql Sql(const TPeriodCriteria &Criteria);
    // One row per company (InsuranceName, NumVisits, InsuranceID, Charges), the uninsured row
    // keyed UninsuredInsuranceID; Visits gets the number of visits read. The coverage is read
    // once for the run, not once a visit. False when Progress stopped it.
    bool Collect(const TPeriodCriteria &Criteria, int &Visits, const TPeriodProgress &Progress);
    // One period of a patient's coverage: its days and the company of its primary policy
    // (UninsuredInsuranceID without one).
    struct TCoverage {
        TDateTime StartDate;
        // 0 for an open period.
        TDateTime EndDate;
        int InsuranceID = UninsuredInsuranceID;
    };
    // The periods of every patient with a visit of the criteria, in the order the patient's
    // insurance lookup walks them, read in one statement.
    static TReportSql CoverageSql(const TPeriodCriteria &Criteria);
    static QHash<int, std::vector<TCoverage>> CoverageOf(const TPeriodCriteria &Criteria);
    // The company of the first period in force on Date.
    static int PrimaryOn(const std::vector<TCoverage> &Periods, TDateTime Date);
    void SetSortOrder(TSortOrder Order);
    void Run(const QStringList &Description);

    TVisitsPerInsurance Options;
    TMemDataSet *cdsReport = nullptr;
};

class TfrmVisitsPerInsuranceOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmVisitsPerInsuranceOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmVisitsPerInsuranceOptions(TComponent *AOwner);
    ~TfrmVisitsPerInsuranceOptions() override;

    // No check of its own: a reversed range finds no visits.
    bool CheckValidity() override;
    void FormShow(TObject *Sender) override;
    TPeriodCriteria Criteria() const override;
    QStringList Description() const;
    void Print(bool Preview) override;

    TfraDoctorSelect *fraDoctorSelect = nullptr;
    TfraLocationSelect *fraLocationSelect = nullptr;
    QGroupBox *grpSortOrder = nullptr;
    QRadioButton *rdoNumberOfVisits = nullptr;
    QRadioButton *rdoInsuranceName = nullptr;
};
