/*
 * Offers a location lookup as a report criterion; the base frame builds and reads the lookup, and
 * the methods here pass its choice on as criterion values or text.
 */
#include "uReportCriteriaLocationFrame.h"

#include "uPracticeSelectDataFrames.h"

#include "KVServerReportLib_Intf.h"

KV_DEFINE_CLASS(TReportCriteriaLocationFrame, TReportCriteriaLookupFrame)

TReportCriteriaLocationFrame::TReportCriteriaLocationFrame(TComponent *AOwner)
    : TReportCriteriaLookupFrame(
          AOwner, QStringLiteral("Location"), QStringLiteral("Select a Location"),
          [](TComponent *Owner) { return new TLocationSelectDataFrame(Owner); }) {
    // The cast holds because the factory handed to the base makes exactly this type; change both
    // together.
    LocationSelectDataFrame = static_cast<TLocationSelectDataFrame *>(FLookup);
    LocationSelectDataFrame->SetName(QStringLiteral("LocationSelectDataFrame"));
}

TReportCriteriaLocationFrame::~TReportCriteriaLocationFrame() = default;

void TReportCriteriaLocationFrame::FillCriteria(TReportCriteriaLocation *Criteria) const {
    const bool All = IsAllSelected();
    Criteria->SetAllLocations(All);
    if (All)
        return;
    // Locations have integer keys, so the ID is read as a number, as the base's SQL condition does
    // too.
    Criteria->SetLocationID(SelectedIntegerKey());
    Criteria->SetLocationName(SelectedName());
}

QString TReportCriteriaLocationFrame::GenerateDesc() const {
    return DescribeSelection(QStringLiteral("All Locations"), QStringLiteral("Specific Location: "));
}
