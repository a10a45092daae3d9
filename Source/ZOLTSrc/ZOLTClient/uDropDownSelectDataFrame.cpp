#include "uDropDownSelectDataFrame.h"

#include "uDropDownDataIncludeShared.h"

KV_DEFINE_CLASS(TDropDownSelectDataFrame, TKelvaRecordKindSelectDataFrame)

TDropDownSelectDataFrame::TDropDownSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, DropDownRecordKind()) {}

TDropDownSelectDataFrame::~TDropDownSelectDataFrame() = default;
