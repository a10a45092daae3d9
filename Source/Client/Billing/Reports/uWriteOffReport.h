#pragma once

#include "uBillingReports.h"

class QListWidget;
class TfraDateSelect;
class TfraDoctorSelect;

// "Write Off Report": the server's list of the write-offs of the chosen types and provider,
// total per type.
class TfrmWriteOffReportOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmWriteOffReportOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmWriteOffReportOptions(TComponent *AOwner);
    ~TfrmWriteOffReportOptions() override;

    void FormNeedString(int Kind, QString &Value) override;
    bool CheckValidity() override;
    void GetReportFromServer(QString &FileID) override;

    TfraDateSelect *fraDateSelect = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;
    // "Insurance Write Off", "Bad Debt", "Small Debt", each with its check mark.
    QListWidget *lstWriteOffTypes = nullptr;
};
