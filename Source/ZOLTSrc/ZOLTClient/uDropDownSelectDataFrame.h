#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindSelectDataFrame.h"

// A lookup of drop-down values (data ID "DROPDOWN", text keys).
class KVLIB_EXPORT TDropDownSelectDataFrame final : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TDropDownSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TDropDownSelectDataFrame(TComponent *AOwner);
    ~TDropDownSelectDataFrame() override;
};
