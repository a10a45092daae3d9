/*
 * Limits a report to one provider and can also describe the choice in words or tell that there is
 * none.
 */
#include "uReportCriteriaDoctorFrame.h"

#include "uPracticeSelectDataFrames.h"

#include "KVServerReportLib_Intf.h"

KV_DEFINE_CLASS(TReportCriteriaDoctorFrame, TReportCriteriaLookupFrame)

TReportCriteriaDoctorFrame::TReportCriteriaDoctorFrame(TComponent *AOwner)
    : TReportCriteriaLookupFrame(
          AOwner, QStringLiteral("Provider"), QStringLiteral("Select a Provider"),
          [](TComponent *Owner) { return new TDoctorSelectDataFrame(Owner); }) {
    // FLookup was made by the factory above, which is what makes this downcast valid.
    DoctorSelectDataFrame = static_cast<TDoctorSelectDataFrame *>(FLookup);
    DoctorSelectDataFrame->SetName(QStringLiteral("DoctorSelectDataFrame"));
}

TReportCriteriaDoctorFrame::~TReportCriteriaDoctorFrame() = default;

void TReportCriteriaDoctorFrame::FillCriteria(TReportCriteriaDoctor *Criteria) const {
    const bool All = IsAllSelected();
    Criteria->SetAllDoctors(All);
    // For all providers the ID and name in Criteria are not touched.
    if (All)
        return;
    Criteria->SetDoctorID(SelectedIntegerKey());
    Criteria->SetDoctorName(SelectedName());
}

QString TReportCriteriaDoctorFrame::GenerateDesc() const {
    return DescribeSelection(QStringLiteral("All Providers"), QStringLiteral("Specific Provider: "));
}

// Asks the lookup directly; FillCriteria makes no such check, so a caller that needs a choice asks
// here first.
bool TReportCriteriaDoctorFrame::CheckIsNull() const {
    return FLookup->CheckIsNull();
}
