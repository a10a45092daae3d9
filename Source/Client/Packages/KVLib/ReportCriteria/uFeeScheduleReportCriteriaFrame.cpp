/*
 * Lets a report be limited to one fee schedule by handing the base class a lookup frame and
 * copying its selection into the report's criteria.
 */
#include "uFeeScheduleReportCriteriaFrame.h"

#include "uFeeScheduleDataIncludeShared.h"

#include "KVServerReportLib_Intf.h"

KV_DEFINE_CLASS(TFeeScheduleReportCriteriaFrame, TReportCriteriaLookupFrame)

TFeeScheduleReportCriteriaFrame::TFeeScheduleReportCriteriaFrame(TComponent *AOwner)
    : TReportCriteriaLookupFrame(
          AOwner, QStringLiteral("Fee Schedule"), QStringLiteral("Select a Fee Schedule"),
          [](TComponent *Owner) { return new TFeeScheduleSelectDataFrame(Owner); }) {
    // The cast is unchecked and relies on the factory above creating exactly this type; change
    // both together.
    FeeScheduleSelectDataFrame = static_cast<TFeeScheduleSelectDataFrame *>(FLookup);
    FeeScheduleSelectDataFrame->SetName(QStringLiteral("FeeScheduleSelectDataFrame"));
}

TFeeScheduleReportCriteriaFrame::~TFeeScheduleReportCriteriaFrame() = default;

void TFeeScheduleReportCriteriaFrame::FillCriteria(TFeeScheduleReportCriteria *Criteria) const {
    const bool All = IsAllSelected();
    Criteria->SetAllFeeSchedules(All);
    // Returns before the ID and name, which this method then leaves as they were.
    if (All)
        return;
    Criteria->SetFeeScheduleID(SelectedIntegerKey());
    Criteria->SetFeeScheduleName(SelectedName());
}
