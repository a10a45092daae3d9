#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportCriteriaFrame.h"

class TFacilitySelectDataFrame;
class TReportCriteriaFacility;

// A report's facility criterion: all of them, or the one chosen.
class KVLIB_EXPORT TReportCriteriaFacilityFrame : public TReportCriteriaLookupFrame {
    Q_OBJECT
    KV_CLASS(TReportCriteriaFacilityFrame, TReportCriteriaLookupFrame)

public:
    explicit TReportCriteriaFacilityFrame(TComponent *AOwner);
    ~TReportCriteriaFacilityFrame() override;

    // The all row sets only AllFacilities.
    void FillCriteria(TReportCriteriaFacility *Criteria) const;
    // "All Facilities", or "Specific Facility: " and the chosen name.
    QString GenerateDesc() const;
    // "(<FieldName> = <key>)" for a chosen one; empty for all.
    QString GenerateSQL(const QString &FieldName) const { return SelectionCondition(FieldName); }

    TFacilitySelectDataFrame *FacilitySelectDataFrame = nullptr;
};
