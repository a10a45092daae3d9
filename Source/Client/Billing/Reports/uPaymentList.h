/*
 * Declares the options window of the payment list. Its check boxes and radio buttons hold the
 * user's choices, which GetReportFromServer turns into a server request that hands back a file ID,
 * while FormCreate and FormDestroy bracket the window's life.
 */
#pragma once

#include "uBillingReports.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class TListDateRange;
class TZOLTDataList;

// "Payment List": the server's list of the payments of the chosen types, total per type.
class TfrmPaymentListOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmPaymentListOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmPaymentListOptions(TComponent *AOwner);
    ~TfrmPaymentListOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void GetReportFromServer(QString &FileID) override;

    TListDateRange *grpDates = nullptr;
    QGroupBox *grpPaymentTypes = nullptr;
    QCheckBox *chkCash = nullptr;
    QCheckBox *chkCheck = nullptr;
    QCheckBox *chkCreditCard = nullptr;
    QCheckBox *chkInsurance = nullptr;
    QCheckBox *chkEmployer = nullptr;
    QCheckBox *chkInsuranceEFT = nullptr;
    QCheckBox *chkInsuranceCheck = nullptr;
    QCheckBox *chkInsuranceCreditCard = nullptr;
    QGroupBox *grpSortBy = nullptr;
    QRadioButton *rdoSortPaymentDate = nullptr;
    QRadioButton *rdoSortCheckDate = nullptr;
    QGroupBox *grpOther = nullptr;
    QCheckBox *chkHideZero = nullptr;
    QCheckBox *chkOnlyNotApplied = nullptr;

private:
    // TZOLTDataList is just forward-declared here, so the destructor has to be defined where the
    // full type is known; an inline or defaulted one in this header would not compile.
    std::unique_ptr<TZOLTDataList> FSettings;
};
