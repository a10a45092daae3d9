#pragma once

#include "uBillingReports.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class TListDateRange;

// "Remit List": the server's list of the remittances read, by remit or check date.
class TfrmRemitListOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmRemitListOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmRemitListOptions(TComponent *AOwner);
    ~TfrmRemitListOptions() override;

    void GetReportFromServer(QString &FileID) override;

    TListDateRange *grpDates = nullptr;
    QGroupBox *grpOther = nullptr;
    QCheckBox *chkEFT = nullptr;
    QCheckBox *chkPaperCheck = nullptr;
    QLineEdit *edtPayor = nullptr;
    QLineEdit *edtPayee = nullptr;
};
