#pragma once

#include "uPeriodReports.h"

class QRadioButton;
class TReportCriteriaDoctorFrame;
class TReportCriteriaFacilityFrame;
class TReportCriteriaLocationFrame;

// "Payment Analysis": the insurance payments of a period per company or group, with each one's
// share of the amount and of the count.
class TfrmPaymentAnalysis : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmPaymentAnalysis, TfrmZOLTReportGeneric)

public:
    // The window's own option object, apart from the service's structure of that name: only
    // the preview flag.
    struct TPaymentAnalysisOptions {
        bool Preview = false;
    };

    explicit TfrmPaymentAnalysis(TComponent *AOwner);
    ~TfrmPaymentAnalysis() override;

    // Dates, provider and location on the payment; the facility on the visit it paid, joined
    // only when one is chosen.
    static TReportSql Sql(const TPeriodCriteria &Criteria);
    // ID ("I" + company, "G" + group), PayorName, Count, PercentAmount, Amount, PercentCount,
    // ordered by payor or by amount. False when Progress stopped it.
    static bool Fill(const TPeriodCriteria &Criteria, bool SortByAmount, TMemDataSet &Payors,
                     const TPeriodProgress &Progress);
    static TMemDataSet *NewTable(TComponent *Owner);

    void OpenDatasets() override;
    void Run(const QStringList &Description);

    TPaymentAnalysisOptions Options;
    TMemDataSet *memReport = nullptr;

private:
    Currency FTotalAmount;
    int FTotalCount = 0;
};

class TfrmPaymentAnalysisOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPaymentAnalysisOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmPaymentAnalysisOptions(TComponent *AOwner);
    ~TfrmPaymentAnalysisOptions() override;

    TPeriodCriteria Criteria() const override;
    QStringList Description() const;
    void Print(bool Preview) override;

    QRadioButton *rdoPayor = nullptr;
    QRadioButton *rdoAmount = nullptr;
    TReportCriteriaFacilityFrame *fraFacility = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
    TReportCriteriaLocationFrame *fraLocation = nullptr;
};
