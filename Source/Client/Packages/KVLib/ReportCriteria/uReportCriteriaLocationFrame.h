#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportCriteriaFrame.h"

class TLocationSelectDataFrame;
class TReportCriteriaLocation;

// A report's location criterion: all of them, or the one chosen.
class KVLIB_EXPORT TReportCriteriaLocationFrame : public TReportCriteriaLookupFrame {
    Q_OBJECT
    KV_CLASS(TReportCriteriaLocationFrame, TReportCriteriaLookupFrame)

public:
    explicit TReportCriteriaLocationFrame(TComponent *AOwner);
    ~TReportCriteriaLocationFrame() override;

    // The all row sets only AllLocations.
    void FillCriteria(TReportCriteriaLocation *Criteria) const;
    // "All Locations", or "Specific Location: " and the chosen name.
    QString GenerateDesc() const;
    // "(<FieldName> = <key>)" for a chosen one; empty for all.
    QString GenerateSQL(const QString &FieldName) const { return SelectionCondition(FieldName); }

    TLocationSelectDataFrame *LocationSelectDataFrame = nullptr;
};
