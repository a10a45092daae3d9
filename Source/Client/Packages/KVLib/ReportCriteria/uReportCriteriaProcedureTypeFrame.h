#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportCriteriaFrame.h"

class TProcedureTypeSelectDataFrame;
class TReportCriteriaProcedureType;

// A report's procedure type criterion: all of them, or the one chosen.
class KVLIB_EXPORT TReportCriteriaProcedureTypeFrame : public TReportCriteriaLookupFrame {
    Q_OBJECT
    KV_CLASS(TReportCriteriaProcedureTypeFrame, TReportCriteriaLookupFrame)

public:
    explicit TReportCriteriaProcedureTypeFrame(TComponent *AOwner);
    ~TReportCriteriaProcedureTypeFrame() override;

    // The all row sets only AllProcedureTypes.
    void FillCriteria(TReportCriteriaProcedureType *Criteria) const;

    TProcedureTypeSelectDataFrame *ProcedureTypeSelectDataFrame = nullptr;
};
