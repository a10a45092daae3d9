#pragma once

#include "uKelvaRecordKindManager.h"

#include <QString>

class QWidget;
struct TKelvaRecordKind;

// "Procedure Types": named groups of procedure codes, kept through "ProcedureSvc" (tables
// "ProcedureTypeManager" and "ProcedureTypeEditor", the type's procedures in
// "ProceduresMatchingType"). The data ID and permission are "Procedure Types".
const TKelvaRecordKind &ProcedureTypesRecordKind();

// The types by name, without search criteria. Registered as the manager of "Procedure Types".
class TfrmProcedureTypeManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmProcedureTypeManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmProcedureTypeManager(TComponent *AOwner);
    ~TfrmProcedureTypeManager() override;
};

// Brings an open "Procedure Types" window to front, else opens one to manage.
void ManageProcedureTypesMDI(QWidget *ParentForm);
