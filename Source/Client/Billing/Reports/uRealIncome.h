#pragma once

#include "uPeriodReports.h"

#include "RTL/Components.h"

#include <memory>

class QCheckBox;
class TZOLTDataList;
class TfraDoctorSelect;
class TfraLocationSelect;

// What the practice charged, was paid (by kind of payment), wrote off and adjusted, per
// period: six grouped reads folded into one row a period, dated by the period's first day.
class TdatRealIncome : public TComponent {
    KV_CLASS(TdatRealIncome, TComponent)

public:
    explicit TdatRealIncome(TComponent *AOwner = nullptr);
    ~TdatRealIncome() override;

    // The money fields of a period row, in the order of the chart's series.
    static const QStringList &AmountFields();
    // Pass 0 visit lines (by their own date), 1 miscellaneous charges, 2 payments with their
    // type, 3 write-offs, 4 adjustments up, 5 adjustments down; posted only.
    static TReportSql PassSql(int Pass, const TPeriodCriteria &Criteria);
    // The period rows in date order; false when Progress stopped it. Progress gets the pass
    // and the whole percent of its rows done.
    static bool Fill(const TPeriodCriteria &Criteria, TMemDataSet &Periods,
                     const std::function<bool(int Pass, int Percent)> &Progress);

    TMemDataSet *cdsReport = nullptr;
};

// "Actual Income": Date and the nine amounts per period, with the grand totals.
class TfrmRealIncome : public TfrmPeriodTableReport {
    Q_OBJECT
    KV_CLASS(TfrmRealIncome, TfrmPeriodTableReport)

public:
    struct TRealIncomeOptionSet {
        bool Preview = false;
    };

    explicit TfrmRealIncome(TComponent *AOwner);
    ~TfrmRealIncome() override;

    TRealIncomeOptionSet Options;
};

class TfrmRealIncomeOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmRealIncomeOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmRealIncomeOptions(TComponent *AOwner);
    ~TfrmRealIncomeOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    bool CheckValidity() override;
    TPeriodCriteria Criteria() const override;
    QStringList Description() const;
    void Graph() override;
    void Print(bool Preview) override;
    void pgeMainChanged();

    TfraDoctorSelect *fraDoctorSelect = nullptr;
    TfraLocationSelect *fraLocationSelect = nullptr;
    QGroupBox *grpItems = nullptr;
    // In the order of AmountFields.
    QList<QCheckBox *> chkItems;

private:
    bool Collect(TMemDataSet &Periods);
    std::unique_ptr<TZOLTDataList> FSettings;
};
