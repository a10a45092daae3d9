#pragma once

#include "KVLibGlobal.h"

#include <QString>

struct TKelvaRecordKind;

// The practice's providers (Doctors) and their numbers per number type and location (ProvNum),
// served by "DoctorSvc".
namespace DoctorDataIncludeShared {
// "Providers": data ID and permission.
KVLIB_EXPORT QString DataID();
// Under which the server watches provider-number types change.
KVLIB_EXPORT QString ProviderNumberTypesEventType();
} // namespace DoctorDataIncludeShared

// The custom-data IDs the select-data service answers a provider with.
struct KVLIB_EXPORT TDoctorDataCustomDataIDs {
    QString SuperbillID = QStringLiteral("SB");
};
KVLIB_EXPORT const TDoctorDataCustomDataIDs &DoctorDataCustomDataIDs();

// Editor table "DoctorEditor", manager table "DoctorManager" (with FULLNAME).
KVLIB_EXPORT const TKelvaRecordKind &DoctorRecordKind();
