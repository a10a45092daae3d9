#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

class TZOLTAbstractQuery;

// A facility by key, as claims and reports read it.
class KVLIB_EXPORT TdatFacilityData : public TComponent {
    KV_CLASS(TdatFacilityData, TComponent)

public:
    explicit TdatFacilityData(TComponent *AOwner = nullptr);
    ~TdatFacilityData() override;

    // Positions qryFacility on the facility; reopens only when the key changed; false, with the
    // query closed, when there is none.
    bool LookupFacility(int FacilityID);

    TZOLTAbstractQuery *qryFacility = nullptr;
};
