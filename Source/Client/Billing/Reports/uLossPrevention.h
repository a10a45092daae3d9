#pragma once

#include "uBillingReports.h"

class QCheckBox;
class TReportCriteriaDoctorFrame;
class TReportCriteriaInsuranceGroupFrame;
class TZOLTCriteriaDateSelect;
class TZOLTReportCriteriaUserFrame;

// "Loss Prevention Report": per user, the deletes and edits the ledger editors logged and the
// adjustments and write-offs posted, for a range, a provider and a user.
class TfrmLossPreventionReportOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmLossPreventionReportOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmLossPreventionReportOptions(TComponent *AOwner);
    ~TfrmLossPreventionReportOptions() override;

    void GetReportFromServer(QString &FileID) override;

    TZOLTCriteriaDateSelect *fraDates = nullptr;
    TZOLTReportCriteriaUserFrame *fraUser = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
};

// "Meaningful Use Eligibility Report": per provider, the posted visits of the range and those
// whose primary insurance belongs to the chosen group.
class TfrmMeaningfulUseEligibilityReportOptions
    : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmMeaningfulUseEligibilityReportOptions,
             TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmMeaningfulUseEligibilityReportOptions(TComponent *AOwner);
    ~TfrmMeaningfulUseEligibilityReportOptions() override;

    bool CheckValidity() override;
    void GetReportFromServer(QString &FileID) override;

    TZOLTCriteriaDateSelect *fraDates = nullptr;
    TReportCriteriaInsuranceGroupFrame *fraInsuranceGroup = nullptr;
    QCheckBox *chkIncludeInactiveProviders = nullptr;
};
