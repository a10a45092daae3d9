/*
 * Sets up the lookup of procedure types by passing their record kind to the shared lookup frame.
 */
#include "uProcedureTypeSelectDataFrame.h"

#include "uProcedureDataIncludeShared.h"

KV_DEFINE_CLASS(TProcedureTypeSelectDataFrame, TKelvaRecordKindSelectDataFrame)

TProcedureTypeSelectDataFrame::TProcedureTypeSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, ProcedureTypeRecordKind()) {}

TProcedureTypeSelectDataFrame::~TProcedureTypeSelectDataFrame() = default;
