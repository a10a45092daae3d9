/*
 * Answers the base frame's questions about data ID and key type from the record kind it holds by
 * reference, so that kind must outlive the frame.
 */
#include "uKelvaRecordKindSelectDataFrame.h"

#include "uKelvaRecordKind.h"

KV_DEFINE_CLASS(TKelvaRecordKindSelectDataFrame, TZOLTSelectDataFrame)

TKelvaRecordKindSelectDataFrame::TKelvaRecordKindSelectDataFrame(TComponent *AOwner,
                                                                 const TKelvaRecordKind &Kind)
    : TZOLTSelectDataFrame(AOwner)
    , FKind(Kind) {}

TKelvaRecordKindSelectDataFrame::~TKelvaRecordKindSelectDataFrame() = default;

QString TKelvaRecordKindSelectDataFrame::DataID() const {
    return FKind.DataID;
}

bool TKelvaRecordKindSelectDataFrame::IsInteger() const {
    return FKind.IsIntegerKey();
}
