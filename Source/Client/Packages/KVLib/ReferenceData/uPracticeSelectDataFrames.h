#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindSelectDataFrame.h"
#include "uZOLTSelectDataFrame.h"

// The lookups of practice set-up records that the insurance and patient windows place: each
// declares its data type; the lists come from the server's select-data service when it has a
// source of the type, and stay empty until then.

// "Providers", integer keys. The window sets AlwaysLoadID to the stored provider, so that an
// inactive one still shows.
class KVLIB_EXPORT TDoctorSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TDoctorSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TDoctorSelectDataFrame(TComponent *AOwner);
    ~TDoctorSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return true; }
};

// "Locations": the practice's locations, integer keys.
class KVLIB_EXPORT TLocationSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TLocationSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TLocationSelectDataFrame(TComponent *AOwner);
    ~TLocationSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return true; }
};

// "Facilites" (so spelled, as stored data names it): facilities, integer keys.
class KVLIB_EXPORT TFacilitySelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TFacilitySelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TFacilitySelectDataFrame(TComponent *AOwner);
    ~TFacilitySelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return true; }
};

// "Referral Doctors": referring providers, integer keys.
class KVLIB_EXPORT TReferDoctorSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TReferDoctorSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TReferDoctorSelectDataFrame(TComponent *AOwner);
    ~TReferDoctorSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return true; }
};

// "POS Codes": place-of-service code collections, integer keys.
class KVLIB_EXPORT TPOSCodeCollectionSelectDataFrame : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TPOSCodeCollectionSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TPOSCodeCollectionSelectDataFrame(TComponent *AOwner);
    ~TPOSCodeCollectionSelectDataFrame() override;
};

// "TOS Codes": type-of-service code collections, integer keys.
class KVLIB_EXPORT TTOSCodeCollectionSelectDataFrame : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TTOSCodeCollectionSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TTOSCodeCollectionSelectDataFrame(TComponent *AOwner);
    ~TTOSCodeCollectionSelectDataFrame() override;
};
