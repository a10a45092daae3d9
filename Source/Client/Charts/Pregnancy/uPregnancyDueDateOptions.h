#pragma once

#include "uReportOptionsFastReportServerSideCharts.h"
#include "uZOLTReportOptions.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class TReportCriteriaDoctorFrame;
class TReportCriteriaLocationFrame;
class TZOLTCriteriaDateSelect;
class TZOLTDataList;

// "Pregnancy Due Date List Options": the pregnancies due in a range, of all providers and
// locations or one, the three exclusions ticked as they were left; the server lays the list
// out. The exclusions' states are the practice's, common to every user.
class TfrmPregnancyDueDateOptions : public TfrmReportOptionsFastReportServerSideCharts {
    Q_OBJECT
    KV_CLASS(TfrmPregnancyDueDateOptions, TfrmReportOptionsFastReportServerSideCharts)

public:
    explicit TfrmPregnancyDueDateOptions(TComponent *AOwner);
    ~TfrmPregnancyDueDateOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void GetReportFromServer(QString &FileID) override;

    TZOLTCriteriaDateSelect *fraDates = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
    TReportCriteriaLocationFrame *fraLocation = nullptr;
    QGroupBox *grpOptions = nullptr;
    QCheckBox *chkExcludeActual = nullptr;
    QCheckBox *chkExcludeInactive = nullptr;
    QCheckBox *chkExcludeDischarged = nullptr;

private:
    std::unique_ptr<TZOLTDataList> FSettings;
};

// The report item "Pregnancy Due Date List": the open options window to front, else a new one.
class TPregnancyDueDateWrapper : public TZOLTReportOptionsPlugInWrapper {
public:
    TPregnancyDueDateWrapper();
};
