/*
 * Limits a report to one insurance group, with the selection held by the base class's lookup and
 * copied out on request.
 */
#include "uReportCriteriaInsuranceGroupFrame.h"

#include "uInsuranceGroupInclude.h"

#include "KVServerReportLib_Intf.h"

KV_DEFINE_CLASS(TReportCriteriaInsuranceGroupFrame, TReportCriteriaLookupFrame)

TReportCriteriaInsuranceGroupFrame::TReportCriteriaInsuranceGroupFrame(TComponent *AOwner)
    : TReportCriteriaLookupFrame(
          AOwner, QStringLiteral("Insurance Group"), QStringLiteral("Select an Insurance Group"),
          [](TComponent *Owner) { return new TInsuranceGroupSelectDataFrame(Owner); }) {
    // Points at the lookup the base constructor was given a factory for, so it can be used by its
    // own type.
    InsuranceGroupSelectDataFrame = static_cast<TInsuranceGroupSelectDataFrame *>(FLookup);
    InsuranceGroupSelectDataFrame->SetName(QStringLiteral("InsuranceGroupSelectDataFrame"));
}

TReportCriteriaInsuranceGroupFrame::~TReportCriteriaInsuranceGroupFrame() = default;

void TReportCriteriaInsuranceGroupFrame::FillCriteria(
    TReportCriteriaInsuranceGroup *Criteria) const {
    const bool All = IsAllSelected();
    Criteria->SetAllInsuranceGroups(All);
    // The flag alone carries the choice of all groups; a reader of Criteria should test it before
    // the ID and name.
    if (All)
        return;
    Criteria->SetInsuranceGroupID(SelectedIntegerKey());
    Criteria->SetInsuranceGroupName(SelectedName());
}
