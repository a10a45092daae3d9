/*
 * Ties each of two lookup frames to its list through the ID string that DataID answers;
 * construction and all other behaviour come from TZOLTSelectDataFrame, so a changed string means
 * another list.
 */
#include "uEDISelectDataFrames.h"

KV_DEFINE_CLASS(TClaimProfileSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TEDIProfileSelectDataFrame, TZOLTSelectDataFrame)

TClaimProfileSelectDataFrame::TClaimProfileSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TClaimProfileSelectDataFrame::~TClaimProfileSelectDataFrame() = default;
QString TClaimProfileSelectDataFrame::DataID() const {
    return QStringLiteral("Claim Profiles");
}

TEDIProfileSelectDataFrame::TEDIProfileSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TEDIProfileSelectDataFrame::~TEDIProfileSelectDataFrame() = default;
QString TEDIProfileSelectDataFrame::DataID() const {
    return QStringLiteral("EDIPROFILES");
}
