/*
 * Offers date, provider and grouping criteria for a chart that the billing service produces. The
 * constructor creates the widgets, and GetGraphFromServer reads them at the moment it is called,
 * so they must exist and hold the user's choice by then.
 */
#pragma once

#include "uBillingReports.h"

class QGroupBox;
class QRadioButton;
class TReportCriteriaDoctorFrame;
class TZOLTCriteriaDateSelect;

// "Number of Visits": the server's chart of posted visits per day, month or year.
class TfrmNumberOfVisitsOptions : public TfrmReportOptionsTeeChartServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmNumberOfVisitsOptions, TfrmReportOptionsTeeChartServerSideBilling)

public:
    explicit TfrmNumberOfVisitsOptions(TComponent *AOwner);
    ~TfrmNumberOfVisitsOptions() override;

    void FormNeedString(int Kind, QString &Value) override;
    void GetGraphFromServer(QString &FileID) override;

    TZOLTCriteriaDateSelect *fraDates = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
    QGroupBox *grpGroupBy = nullptr;
    QRadioButton *rdoDay = nullptr;
    QRadioButton *rdoMonth = nullptr;
    QRadioButton *rdoYear = nullptr;
};
