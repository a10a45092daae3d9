#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportCriteriaFrame.h"

class TFeeScheduleSelectDataFrame;
class TFeeScheduleReportCriteria;

// A report's fee schedule criterion: all of them, or the one chosen.
class KVLIB_EXPORT TFeeScheduleReportCriteriaFrame : public TReportCriteriaLookupFrame {
    Q_OBJECT
    KV_CLASS(TFeeScheduleReportCriteriaFrame, TReportCriteriaLookupFrame)

public:
    explicit TFeeScheduleReportCriteriaFrame(TComponent *AOwner);
    ~TFeeScheduleReportCriteriaFrame() override;

    // The all row sets only AllFeeSchedules.
    void FillCriteria(TFeeScheduleReportCriteria *Criteria) const;

    TFeeScheduleSelectDataFrame *FeeScheduleSelectDataFrame = nullptr;
};
