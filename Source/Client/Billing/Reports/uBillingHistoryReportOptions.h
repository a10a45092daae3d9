#pragma once

#include "uBillingReports.h"

#include <cstdint>

// "Billing History Report Options": the server's billing history of one transaction. Not
// listed among the reports; the billing history panel's Print runs it.
class TfrmBillingHistoryReportOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmBillingHistoryReportOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmBillingHistoryReportOptions(TComponent *AOwner);
    ~TfrmBillingHistoryReportOptions() override;

    void FormNeedString(int Kind, QString &Value) override;
    // Raises when no transaction was given.
    void GetReportFromServer(QString &FileID) override;

    std::int32_t FTransactionID = -1;
};

// The report of one transaction, previewed; the options window is freed afterwards.
void RunBillingHistoryReport(std::int32_t TransactionID);
