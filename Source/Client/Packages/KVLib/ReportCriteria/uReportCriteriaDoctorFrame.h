#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportCriteriaFrame.h"

class TDoctorSelectDataFrame;
class TReportCriteriaDoctor;

// A report's provider criterion: all of them, or the one chosen.
class KVLIB_EXPORT TReportCriteriaDoctorFrame : public TReportCriteriaLookupFrame {
    Q_OBJECT
    KV_CLASS(TReportCriteriaDoctorFrame, TReportCriteriaLookupFrame)

public:
    explicit TReportCriteriaDoctorFrame(TComponent *AOwner);
    ~TReportCriteriaDoctorFrame() override;

    // The all row sets only AllDoctors.
    void FillCriteria(TReportCriteriaDoctor *Criteria) const;
    // "All Providers", or "Specific Provider: " and the chosen name.
    QString GenerateDesc() const;
    // Nothing is chosen.
    bool CheckIsNull() const;

    TDoctorSelectDataFrame *DoctorSelectDataFrame = nullptr;
};
