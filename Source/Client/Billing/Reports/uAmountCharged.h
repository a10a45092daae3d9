#pragma once

#include "uPeriodReports.h"

#include "RTL/Components.h"

class TfraDoctorSelect;
class TfraLocationSelect;

// The charges (visits and miscellaneous charges) summed per period, in date order.
class TdatAmountChargedData : public TComponent {
    KV_CLASS(TdatAmountChargedData, TComponent)

public:
    explicit TdatAmountChargedData(TComponent *AOwner = nullptr);
    ~TdatAmountChargedData() override;

    static TReportSql Sql(const TPeriodCriteria &Criteria);
    // One row a period that has charges, dated by its first charge: PeriodDate, Legend,
    // AmountCharged. False when Progress stopped it.
    static bool Fill(const TPeriodCriteria &Criteria, TMemDataSet &Periods,
                     const TPeriodProgress &Progress);

    TMemDataSet *cdsData = nullptr;
};

// "Amount Charged": Date and Charged per period, with the grand total.
class TfrmAmountCharged : public TfrmPeriodTableReport {
    Q_OBJECT
    KV_CLASS(TfrmAmountCharged, TfrmPeriodTableReport)

public:
    explicit TfrmAmountCharged(TComponent *AOwner);
    ~TfrmAmountCharged() override;
};

class TfrmAmountChargedOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmAmountChargedOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmAmountChargedOptions(TComponent *AOwner);
    ~TfrmAmountChargedOptions() override;

    TPeriodCriteria Criteria() const override;
    QStringList Description() const;
    void Graph() override;
    void Print(bool Preview) override;

    TfraDoctorSelect *fraDoctorSelect = nullptr;
    TfraLocationSelect *fraLocationSelect = nullptr;

private:
    bool Collect(TMemDataSet &Periods);
};
