/*
 * Gives each practice lookup what sets it apart from its siblings, while loading the list and
 * handling the selection stay in the base classes. Four of the frames answer a fixed type name
 * from DataID. The two code-collection frames instead hand a record kind to their base constructor
 * and override no DataID here. None of them adds behaviour beyond this.
 */
#include "uPracticeSelectDataFrames.h"

#include "uPOSTOSDataIncludeShared.h"

KV_DEFINE_CLASS(TDoctorSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TLocationSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TFacilitySelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TReferDoctorSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TPOSCodeCollectionSelectDataFrame, TKelvaRecordKindSelectDataFrame)
KV_DEFINE_CLASS(TTOSCodeCollectionSelectDataFrame, TKelvaRecordKindSelectDataFrame)

TDoctorSelectDataFrame::TDoctorSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TDoctorSelectDataFrame::~TDoctorSelectDataFrame() = default;
QString TDoctorSelectDataFrame::DataID() const {
    // The type name is a lookup key and not a caption, so it is left untranslated. It has to match
    // the name of the server's select-data source, or the list stays empty.
    return QStringLiteral("Providers");
}

TLocationSelectDataFrame::TLocationSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TLocationSelectDataFrame::~TLocationSelectDataFrame() = default;
QString TLocationSelectDataFrame::DataID() const {
    return QStringLiteral("Locations");
}

TFacilitySelectDataFrame::TFacilitySelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TFacilitySelectDataFrame::~TFacilitySelectDataFrame() = default;
QString TFacilitySelectDataFrame::DataID() const {
    return QStringLiteral("Facilites");
}

TReferDoctorSelectDataFrame::TReferDoctorSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TReferDoctorSelectDataFrame::~TReferDoctorSelectDataFrame() = default;
QString TReferDoctorSelectDataFrame::DataID() const {
    return QStringLiteral("Referral Doctors");
}

// The record kind is bound at construction, so a caller supplies nothing but the owner.
TPOSCodeCollectionSelectDataFrame::TPOSCodeCollectionSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, POSCodeCollectionRecordKind()) {}
TPOSCodeCollectionSelectDataFrame::~TPOSCodeCollectionSelectDataFrame() = default;

TTOSCodeCollectionSelectDataFrame::TTOSCodeCollectionSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, TOSCodeCollectionRecordKind()) {}
TTOSCodeCollectionSelectDataFrame::~TTOSCodeCollectionSelectDataFrame() = default;
