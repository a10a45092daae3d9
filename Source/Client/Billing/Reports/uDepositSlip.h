#pragma once

#include "uBillingReports.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class TfraDateSelect;
class TfraDoctorSelect;
class TZOLTDataList;

// "Deposit Slip": the server's list of the cash and check payments of a range, by type, for the
// bank.
class TfrmDepositSlipOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmDepositSlipOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmDepositSlipOptions(TComponent *AOwner);
    ~TfrmDepositSlipOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;
    bool CheckValidity() override;
    void GetReportFromServer(QString &FileID) override;

    TfraDateSelect *fraDateSelect = nullptr;
    QGroupBox *grpPaymentsToInclude = nullptr;
    QCheckBox *chkCash = nullptr;
    QCheckBox *chkCheck = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;

private:
    std::unique_ptr<TZOLTDataList> FSettings;
};
