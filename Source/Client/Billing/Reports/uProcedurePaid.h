#pragma once

#include "uBillingReports.h"

class QGroupBox;
class QRadioButton;
class TfraDateSelect;
class TfraDoctorSelect;
class TfraInsuranceSelect;
class TfraLocationSelect;
class TfraProcedureMultiSelect;

// "Procedures Paid Report": the payments on lines of the chosen procedures, by patient,
// insurance or both, for one company, a group's companies or all.
class TfrmProcedurePaidOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmProcedurePaidOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmProcedurePaidOptions(TComponent *AOwner);
    ~TfrmProcedurePaidOptions() override;

    void FormNeedString(int Kind, QString &Value) override;
    bool CheckValidity() override;
    void GetReportFromServer(QString &FileID) override;
    // The insurance choice shows only for insurance payments.
    void PaymentTypeClick();

    TfraProcedureMultiSelect *fraProcedures = nullptr;
    TfraDateSelect *fraDateSelect = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;
    TfraLocationSelect *fraLocationSelect = nullptr;
    QGroupBox *grpPayments = nullptr;
    QRadioButton *rdoPatientPayments = nullptr;
    QRadioButton *rdoBothPayments = nullptr;
    QRadioButton *rdoInsurancePayments = nullptr;
    TfraInsuranceSelect *fraInsuranceSelect = nullptr;
};
