#include "uPracticeSelectDataFrames.h"

KV_DEFINE_CLASS(TDoctorSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TPOSCodeCollectionSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TTOSCodeCollectionSelectDataFrame, TZOLTSelectDataFrame)

TDoctorSelectDataFrame::TDoctorSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TDoctorSelectDataFrame::~TDoctorSelectDataFrame() = default;
QString TDoctorSelectDataFrame::DataID() const {
    return QStringLiteral("Providers");
}

TPOSCodeCollectionSelectDataFrame::TPOSCodeCollectionSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TPOSCodeCollectionSelectDataFrame::~TPOSCodeCollectionSelectDataFrame() = default;
QString TPOSCodeCollectionSelectDataFrame::DataID() const {
    return QStringLiteral("POS Codes");
}

TTOSCodeCollectionSelectDataFrame::TTOSCodeCollectionSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TTOSCodeCollectionSelectDataFrame::~TTOSCodeCollectionSelectDataFrame() = default;
QString TTOSCodeCollectionSelectDataFrame::DataID() const {
    return QStringLiteral("TOS Codes");
}
