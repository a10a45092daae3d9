#pragma once

#include "KVLibGlobal.h"

#include <QString>

struct TKelvaRecordKind;

// Referring providers and their locations, served by "ReferLocationSvc".
namespace ReferDataIncludeShared {
// "Referral Doctors": data ID and permission of the referring providers.
KVLIB_EXPORT QString DoctorsDataID();
// "REFERRALLOCATION": data ID and permission of the locations, their editor and manager.
KVLIB_EXPORT QString LocationsDataID();
// A referring location's zip code as shown: five digits, a dash and four for a longer one.
KVLIB_EXPORT QString ZipcodeText(const QString &Zipcode);
} // namespace ReferDataIncludeShared

// Editor table "ReferLocationEditor" (ReferLoc), manager table "ReferLocationManager" (read
// with a search structure, a row per location and provider).
KVLIB_EXPORT const TKelvaRecordKind &ReferLocationRecordKind();
