#pragma once

#include "uBillingReports.h"

class TfraDateSelect;

// "Estimate List": the server's list of the non-posting visits of a range with their charges.
class TfrmEstimateListOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmEstimateListOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmEstimateListOptions(TComponent *AOwner);
    ~TfrmEstimateListOptions() override;

    void FormNeedString(int Kind, QString &Value) override;
    void GetReportFromServer(QString &FileID) override;

    TfraDateSelect *fraDateSelect = nullptr;
};
