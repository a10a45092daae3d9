#pragma once

#include "uBillingReports.h"

#include <memory>

class QCheckBox;
class QRadioButton;
class TfraInsuranceSelect;
class TZOLTDataList;

// "Allowables by Procedure": the server's list of the allowed amounts per procedure and company;
// each user keeps his own choices.
class TfrmAllowablesByProcedureOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmAllowablesByProcedureOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmAllowablesByProcedureOptions(TComponent *AOwner);
    ~TfrmAllowablesByProcedureOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;
    void GetReportFromServer(QString &FileID) override;

    TfraInsuranceSelect *fraInsuranceSelect = nullptr;
    QCheckBox *chkHideZero = nullptr;
    QRadioButton *rdoProcedureCode = nullptr;
    QRadioButton *rdoProcedureName = nullptr;

private:
    std::unique_ptr<TZOLTDataList> FSettings;
};
