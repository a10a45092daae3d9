/*
 * Declares the options form of the adjustment report, whose controls become the server's criteria
 * when GetReportFromServer runs.
 */
#pragma once

#include "uBillingReports.h"

#include <memory>

class QLineEdit;
class TReportCriteriaDoctorFrame;
class TZOLTCriteriaDateSelect;
class TZOLTDataList;

// "Adjustment Report": the server's list of the adjustments by provider, debits and credits
// apart.
class TfrmAdjustmentReportOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmAdjustmentReportOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmAdjustmentReportOptions(TComponent *AOwner);
    ~TfrmAdjustmentReportOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;
    void GetReportFromServer(QString &FileID) override;

    // Made in the constructor with this form as owner, so these pointers are not deleted by hand.
    TZOLTCriteriaDateSelect *fraDates = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
    // Typed in capitals.
    QLineEdit *edtDescriptionContains = nullptr;

private:
    // Null before FormCreate, after FormDestroy, and when no settings could be had.
    std::unique_ptr<TZOLTDataList> FSettings;
};
