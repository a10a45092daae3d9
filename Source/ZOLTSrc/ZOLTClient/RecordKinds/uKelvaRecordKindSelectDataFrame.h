#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSelectDataFrame.h"

struct TKelvaRecordKind;

// The lookup of a record kind: the kind's data ID and key type; the base does the rest (the
// server lists the kind's active rows). A kind declares its frame as a short subclass made
// with T(owner), as CreateBound makes it.
class KVLIB_EXPORT TKelvaRecordKindSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TKelvaRecordKindSelectDataFrame, TZOLTSelectDataFrame)

public:
    TKelvaRecordKindSelectDataFrame(TComponent *AOwner, const TKelvaRecordKind &Kind);
    ~TKelvaRecordKindSelectDataFrame() override;

    const TKelvaRecordKind &Kind() const { return FKind; }
    QString DataID() const override;
    bool IsInteger() const override;

private:
    const TKelvaRecordKind &FKind;
};
