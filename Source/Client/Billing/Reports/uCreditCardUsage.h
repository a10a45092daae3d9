#pragma once

#include "uPeriodReports.h"

#include "RTL/Components.h"

class TfraDoctorSelect;

// The field a card type's total goes to: its first letter names the brand ("AmEx", "Discover",
// "Mastercard", "Visa"); a type naming none of them, or none at all, goes to "Other".
QString CreditCardBrandField(const QString &CardType);

// The credit-card payments summed per period and brand, periods in date order.
class TdatCreditCardUsageData : public TComponent {
    KV_CLASS(TdatCreditCardUsageData, TComponent)

public:
    explicit TdatCreditCardUsageData(TComponent *AOwner = nullptr);
    ~TdatCreditCardUsageData() override;

    static TReportSql Sql(const TPeriodCriteria &Criteria);
    // PeriodDate (the period's first day), Legend, Visa, Mastercard, Discover, AmEx, Other;
    // payments stored negative count as positive. False when Progress stopped it.
    static bool Fill(const TPeriodCriteria &Criteria, TMemDataSet &Periods,
                     const TPeriodProgress &Progress);
    static TMemDataSet *NewTable(TComponent *Owner);

    TMemDataSet *memData = nullptr;
};

// "Credit Card Usage": a line per period with each brand, its total, and the grand totals.
class TfrmCreditCardUsage : public TfrmPeriodTableReport {
    Q_OBJECT
    KV_CLASS(TfrmCreditCardUsage, TfrmPeriodTableReport)

public:
    explicit TfrmCreditCardUsage(TComponent *AOwner);
    ~TfrmCreditCardUsage() override;
};

class TfrmCreditCardUsageOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmCreditCardUsageOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmCreditCardUsageOptions(TComponent *AOwner);
    ~TfrmCreditCardUsageOptions() override;

    TPeriodCriteria Criteria() const override;
    QStringList Description() const;
    void Graph() override;
    void Print(bool Preview) override;

    TfraDoctorSelect *fraDoctorSelect = nullptr;

private:
    bool Collect(TMemDataSet &Periods);
};
