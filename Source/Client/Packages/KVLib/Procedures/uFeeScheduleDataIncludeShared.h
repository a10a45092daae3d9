#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindSelectDataFrame.h"

#include <QString>

struct TKelvaRecordKind;

// Fee schedules (FeeSched): a named price list with one fee per procedure (ProcFees).
namespace FeeScheduleDataIncludeShared {
// "FEESCHEDULES": data ID, permission and the bus messages' data ID.
KVLIB_EXPORT QString DataID();
} // namespace FeeScheduleDataIncludeShared

// "FeeScheduleSvc": manager table "FeeScheduleManager" (read with a dynamic where); the editor
// works on FeeSched directly.
KVLIB_EXPORT const TKelvaRecordKind &FeeScheduleRecordKind();

// The lookup of a fee schedule (integer keys).
class KVLIB_EXPORT TFeeScheduleSelectDataFrame : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TFeeScheduleSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TFeeScheduleSelectDataFrame(TComponent *AOwner);
    ~TFeeScheduleSelectDataFrame() override;
};
