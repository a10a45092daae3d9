#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportCriteriaFrame.h"

class TReferDoctorSelectDataFrame;
class TReferDoctorReportCriteria;

// A report's referring provider criterion: all of them, or the one chosen.
class KVLIB_EXPORT TReferDoctorReportCriteriaFrame : public TReportCriteriaLookupFrame {
    Q_OBJECT
    KV_CLASS(TReferDoctorReportCriteriaFrame, TReportCriteriaLookupFrame)

public:
    explicit TReferDoctorReportCriteriaFrame(TComponent *AOwner);
    ~TReferDoctorReportCriteriaFrame() override;

    // The all row sets only AllReferDoctors.
    void FillCriteria(TReferDoctorReportCriteria *Criteria) const;

    TReferDoctorSelectDataFrame *ReferDoctorSelectDataFrame = nullptr;
};
