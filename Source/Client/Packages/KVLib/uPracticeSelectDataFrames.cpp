/*
 * Defines three selection frames that differ in the data they name: the doctor frame returns a
 * data ID, while the two code collection frames hand their base class a record kind at
 * construction.
 */
#include "uPracticeSelectDataFrames.h"

#include "uPOSTOSDataIncludeShared.h"

KV_DEFINE_CLASS(TDoctorSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TPOSCodeCollectionSelectDataFrame, TKelvaRecordKindSelectDataFrame)
KV_DEFINE_CLASS(TTOSCodeCollectionSelectDataFrame, TKelvaRecordKindSelectDataFrame)

TDoctorSelectDataFrame::TDoctorSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TDoctorSelectDataFrame::~TDoctorSelectDataFrame() = default;
// The ID is "Providers", not a word from the class name, so search for that when tracing the data.
QString TDoctorSelectDataFrame::DataID() const {
    return QStringLiteral("Providers");
}

TPOSCodeCollectionSelectDataFrame::TPOSCodeCollectionSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, POSCodeCollectionRecordKind()) {}
TPOSCodeCollectionSelectDataFrame::~TPOSCodeCollectionSelectDataFrame() = default;

TTOSCodeCollectionSelectDataFrame::TTOSCodeCollectionSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, TOSCodeCollectionRecordKind()) {}
TTOSCodeCollectionSelectDataFrame::~TTOSCodeCollectionSelectDataFrame() = default;
