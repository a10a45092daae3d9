#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindSelectDataFrame.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IUnitSvc;
struct TKelvaRecordKind;

// Units of measure ("Units of Measure"): editor table "UnitEditor" (Units) with its conversions
// "UnitConversionsByUnit" (UnitConv), manager table "UnitManager" read with a search structure.
KVLIB_EXPORT const TKelvaRecordKind &UnitRecordKind();

// The client of the server's "UnitSvc", made for one call and freed right after.
class KVLIB_EXPORT TUnitSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TUnitSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TUnitSvcClient(TComponent *AOwner = nullptr);
    ~TUnitSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IUnitSvc> UnitSvc() const;
};

// "Units of Measure": the active units by name, text keys.
class KVLIB_EXPORT TUnitSelectDataFrame : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TUnitSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TUnitSelectDataFrame(TComponent *AOwner);
    ~TUnitSelectDataFrame() override;
};
