/*
 * Narrows a lookup to one list type, both when it requests data and when it hears of changes. The
 * type given to SetDropDownTypeID goes into the request and is kept to filter messages.
 */
#include "uDropDownSelectDataFrame.h"

#include "uDropDownDataIncludeShared.h"

#include "uZOLTMessageInclude.h"

KV_DEFINE_CLASS(TDropDownSelectDataFrame, TKelvaRecordKindSelectDataFrame)

TDropDownSelectDataFrame::TDropDownSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, DropDownRecordKind()) {}

TDropDownSelectDataFrame::~TDropDownSelectDataFrame() = default;

void TDropDownSelectDataFrame::SetDropDownTypeID(const QString &DropDownTypeID) {
    FDropDownTypeID = DropDownTypeID;
    // Type "ABC" gives "TYPE=ABC".
    CustomRequestData =
        QLatin1String(DropDownDataIncludeShared::TDropDownDataCustomDataIDs::DropDownTypeID) +
        QLatin1Char('=') + DropDownTypeID;
}

void TDropDownSelectDataFrame::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    const QString Type = DropDownDataIncludeShared::TypeDataID();
    if (auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
        Change && !FDropDownTypeID.isEmpty() && Msg->IsType(DataID()) &&
        Change->RelatedDataIDList().GetItemWithDataID(Type) &&
        !Change->RelatedDataIDList().Contains(Type, FDropDownTypeID)) {
        // A frame of type "A" told of a change in "B" skips the record-kind handling; a change
        // that names no list type still goes through it.
        TZOLTFrame::HandMessageEx(Sender, Msg);
        return;
    }
    TKelvaRecordKindSelectDataFrame::HandMessageEx(Sender, Msg);
}
