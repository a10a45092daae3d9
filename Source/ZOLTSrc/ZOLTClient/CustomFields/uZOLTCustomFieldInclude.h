#pragma once

#include "KVLibGlobal.h"

#include <QString>

class TKelDBIDComboBox;

// Custom fields: the practice's own extra fields of a kind of record, defined in CustFldT and
// filled in per record in CustFldV, each value kept as text whatever its data type.

// The kinds of record that have custom fields (CustomFieldDefTypeID).
inline constexpr int ZOLTCustomFieldDefTypeInsuranceCompanies = 1;
inline constexpr int ZOLTCustomFieldDefTypePatients = 2;
inline constexpr int ZOLTCustomFieldDefTypeVisits = 3;

// Numbered messages sent once a definition change is stored: Param1 the kind, Param2 the
// definition's CustomFieldDefID.
inline constexpr int ZOLTMsgCustomFieldDefinitionSaved = 60002;
inline constexpr int ZOLTMsgCustomFieldDefinitionDeleted = 60003;

// The six data types as stored values (I, S, F, C, B, D) and captions, in that order.
KVLIB_EXPORT void FillCustomFieldDataTypesComboBox(TKelDBIDComboBox *Box);
// The caption of the code's first character, upper-cased; "Unknown" for an empty or other code.
KVLIB_EXPORT QString GetCustomFieldDataTypeName(const QString &Code);
