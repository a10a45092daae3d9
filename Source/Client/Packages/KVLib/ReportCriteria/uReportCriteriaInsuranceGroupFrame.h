#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportCriteriaFrame.h"

class TInsuranceGroupSelectDataFrame;
class TReportCriteriaInsuranceGroup;

// A report's insurance group criterion: all of them, or the one chosen.
class KVLIB_EXPORT TReportCriteriaInsuranceGroupFrame : public TReportCriteriaLookupFrame {
    Q_OBJECT
    KV_CLASS(TReportCriteriaInsuranceGroupFrame, TReportCriteriaLookupFrame)

public:
    explicit TReportCriteriaInsuranceGroupFrame(TComponent *AOwner);
    ~TReportCriteriaInsuranceGroupFrame() override;

    // The all row sets only AllInsuranceGroups.
    void FillCriteria(TReportCriteriaInsuranceGroup *Criteria) const;

    TInsuranceGroupSelectDataFrame *InsuranceGroupSelectDataFrame = nullptr;
};
