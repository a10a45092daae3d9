#pragma once

#include "uPeriodReports.h"

#include "RTL/Components.h"

class QCheckBox;
class TfraDoctorSelect;

// What is still owed on charges, by patients, by insurance and in total, per period.
class TdatExpectedIncome : public TComponent {
    KV_CLASS(TdatExpectedIncome, TComponent)

public:
    explicit TdatExpectedIncome(TComponent *AOwner = nullptr);
    ~TdatExpectedIncome() override;

    static TReportSql Sql(const TPeriodCriteria &Criteria);
    // PeriodDate (the period's first charge), Legend, AmountTotal, AmountPatients,
    // AmountInsurance. False when Progress stopped it.
    static bool Fill(const TPeriodCriteria &Criteria, TMemDataSet &Periods,
                     const TPeriodProgress &Progress);

    TMemDataSet *cdsExpInc = nullptr;
};

class TfrmExpectedIncomeOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmExpectedIncomeOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmExpectedIncomeOptions(TComponent *AOwner);
    ~TfrmExpectedIncomeOptions() override;

    bool CheckValidity() override;
    TPeriodCriteria Criteria() const override;
    void Graph() override;

    QCheckBox *chkTotal = nullptr;
    QCheckBox *chkInsurance = nullptr;
    QCheckBox *chkPatient = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;
};
