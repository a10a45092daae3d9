#pragma once

#include "KVLibGlobal.h"

#include <QString>

struct TKelvaRecordKind;

// Place-of-service and type-of-service code collections (POSColl, TOSColl), each holding its
// codes (POSCodes, TOSCodes), one of which may be its default. Both are served by "POSTOSSvc".
namespace POSTOSDataIncludeShared {
// "POS Codes" and "TOS Codes": data IDs and permissions.
KVLIB_EXPORT QString POSDataID();
KVLIB_EXPORT QString TOSDataID();
} // namespace POSTOSDataIncludeShared

// Editor table "POSCodeCollectionEditor" with its codes "POSCodesByCollection", manager table
// "POSCodeCollectionManager" (read with a search structure); TOS alike.
KVLIB_EXPORT const TKelvaRecordKind &POSCodeCollectionRecordKind();
KVLIB_EXPORT const TKelvaRecordKind &TOSCodeCollectionRecordKind();
