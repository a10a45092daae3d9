#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindSelectDataFrame.h"

// The lookup of a procedure type ("Procedure Types", string keys).
class KVLIB_EXPORT TProcedureTypeSelectDataFrame : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TProcedureTypeSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TProcedureTypeSelectDataFrame(TComponent *AOwner);
    ~TProcedureTypeSelectDataFrame() override;
};
