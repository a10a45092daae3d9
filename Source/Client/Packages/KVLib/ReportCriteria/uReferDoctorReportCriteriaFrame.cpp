/*
 * Limits a report to one referring provider: the base class runs the lookup built here, and
 * FillCriteria passes the selection on.
 */
#include "uReferDoctorReportCriteriaFrame.h"

#include "uPracticeSelectDataFrames.h"

#include "KVServerReportLib_Intf.h"

KV_DEFINE_CLASS(TReferDoctorReportCriteriaFrame, TReportCriteriaLookupFrame)

TReferDoctorReportCriteriaFrame::TReferDoctorReportCriteriaFrame(TComponent *AOwner)
    : TReportCriteriaLookupFrame(
          AOwner, QStringLiteral("Referring Provider"), QStringLiteral("Select a Referring Provider"),
          [](TComponent *Owner) { return new TReferDoctorSelectDataFrame(Owner); }) {
    // A typed view of the base class's FLookup, not a second frame; the factory's type must match
    // the cast.
    ReferDoctorSelectDataFrame = static_cast<TReferDoctorSelectDataFrame *>(FLookup);
    ReferDoctorSelectDataFrame->SetName(QStringLiteral("ReferDoctorSelectDataFrame"));
}

TReferDoctorReportCriteriaFrame::~TReferDoctorReportCriteriaFrame() = default;

void TReferDoctorReportCriteriaFrame::FillCriteria(TReferDoctorReportCriteria *Criteria) const {
    const bool All = IsAllSelected();
    Criteria->SetAllReferDoctors(All);
    if (All)
        return;
    // Reached only for a specific choice, so ID and name are set as a pair.
    Criteria->SetReferDoctorID(SelectedIntegerKey());
    Criteria->SetReferDoctorName(SelectedName());
}
