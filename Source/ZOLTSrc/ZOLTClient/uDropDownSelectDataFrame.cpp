/*
 * Binds the generic record-kind selection frame to the kind returned by DropDownRecordKind(), so
 * the constructor only has to pass that kind on and the selection work stays in the base class.
 */
#include "uDropDownSelectDataFrame.h"

#include "uDropDownDataIncludeShared.h"

KV_DEFINE_CLASS(TDropDownSelectDataFrame, TKelvaRecordKindSelectDataFrame)

TDropDownSelectDataFrame::TDropDownSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, DropDownRecordKind()) {}

TDropDownSelectDataFrame::~TDropDownSelectDataFrame() = default;

void TDropDownSelectDataFrame::SetDropDownTypeID(const QString &DropDownTypeID) {
    CustomRequestData =
        QLatin1String(DropDownDataIncludeShared::TDropDownDataCustomDataIDs::DropDownTypeID) +
        QLatin1Char('=') + DropDownTypeID;
}
