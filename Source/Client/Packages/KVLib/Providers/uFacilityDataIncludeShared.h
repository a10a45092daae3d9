#pragma once

#include "KVLibGlobal.h"

#include <QString>

struct TKelvaRecordKind;

// Places of service outside the practice's locations (Facility), served by "FacilitiesSvc".
namespace FacilityDataIncludeShared {
// "Facilites": data ID and permission, so spelled as stored data and peers name it.
KVLIB_EXPORT QString DataID();
} // namespace FacilityDataIncludeShared

// Editor table "FacilityEditor", manager table "FacilityManager" (read with a search
// structure).
KVLIB_EXPORT const TKelvaRecordKind &FacilityRecordKind();
