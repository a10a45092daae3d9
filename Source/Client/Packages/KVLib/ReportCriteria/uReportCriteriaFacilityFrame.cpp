/*
 * Limits a report to one facility, giving the choice as criteria fields or as a text built by the
 * base class.
 */
#include "uReportCriteriaFacilityFrame.h"

#include "uPracticeSelectDataFrames.h"

#include "KVServerReportLib_Intf.h"

KV_DEFINE_CLASS(TReportCriteriaFacilityFrame, TReportCriteriaLookupFrame)

TReportCriteriaFacilityFrame::TReportCriteriaFacilityFrame(TComponent *AOwner)
    : TReportCriteriaLookupFrame(
          AOwner, QStringLiteral("Facility"), QStringLiteral("Select a Facility"),
          [](TComponent *Owner) { return new TFacilitySelectDataFrame(Owner); }) {
    // Static cast without a run-time check: the lambda above must keep returning a
    // TFacilitySelectDataFrame.
    FacilitySelectDataFrame = static_cast<TFacilitySelectDataFrame *>(FLookup);
    FacilitySelectDataFrame->SetName(QStringLiteral("FacilitySelectDataFrame"));
}

TReportCriteriaFacilityFrame::~TReportCriteriaFacilityFrame() = default;

void TReportCriteriaFacilityFrame::FillCriteria(TReportCriteriaFacility *Criteria) const {
    const bool All = IsAllSelected();
    // Written in both cases, so a reused Criteria does not keep an old all flag when one facility
    // is chosen.
    Criteria->SetAllFacilities(All);
    if (All)
        return;
    Criteria->SetFacilityID(SelectedIntegerKey());
    Criteria->SetFacilityName(SelectedName());
}

QString TReportCriteriaFacilityFrame::GenerateDesc() const {
    return DescribeSelection(QStringLiteral("All Facilities"), QStringLiteral("Specific Facility: "));
}
