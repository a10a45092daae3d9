/*
 * Offers a procedure type lookup as a report criterion; the base frame builds and reads the
 * lookup, and FillCriteria copies its choice into the criteria object.
 */
#include "uReportCriteriaProcedureTypeFrame.h"

#include "uProcedureTypeSelectDataFrame.h"

#include "KVServerReportLib_Intf.h"

KV_DEFINE_CLASS(TReportCriteriaProcedureTypeFrame, TReportCriteriaLookupFrame)

TReportCriteriaProcedureTypeFrame::TReportCriteriaProcedureTypeFrame(TComponent *AOwner)
    : TReportCriteriaLookupFrame(
          AOwner, QStringLiteral("Procedure Type"), QStringLiteral("Select a Procedure Type"),
          [](TComponent *Owner) { return new TProcedureTypeSelectDataFrame(Owner); }) {
    // FLookup is the object the factory above returned, so the static type is known without a
    // check.
    ProcedureTypeSelectDataFrame = static_cast<TProcedureTypeSelectDataFrame *>(FLookup);
    ProcedureTypeSelectDataFrame->SetName(QStringLiteral("ProcedureTypeSelectDataFrame"));
}

TReportCriteriaProcedureTypeFrame::~TReportCriteriaProcedureTypeFrame() = default;

void TReportCriteriaProcedureTypeFrame::FillCriteria(TReportCriteriaProcedureType *Criteria) const {
    const bool All = IsAllSelected();
    Criteria->SetAllProcedureTypes(All);
    if (All)
        return;
    // The key is passed on as text here, where the location frame passes an integer.
    Criteria->SetProcedureTypeID(SelectedKey());
    Criteria->SetProcedureTypeName(SelectedName());
}
