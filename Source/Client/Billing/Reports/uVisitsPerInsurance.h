#pragma once

#include "uPeriodReports.h"

#include "RTL/Currency.h"

#include <QStringList>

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
    // keyed UninsuredInsuranceID; Visits gets the number of visits read. False when Progress
    // stopped it.
    bool Collect(const TPeriodCriteria &Criteria, int &Visits, const TPeriodProgress &Progress);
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
