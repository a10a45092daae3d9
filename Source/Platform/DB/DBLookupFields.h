#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QString>

#include <optional>

class TDataSet;
class TField;

// What a lookup field (fkLookup) shows: LookupResultField of the LookupDataSet row whose
// LookupKeyFields equal the field's dataset's KeyFields ("A;B" each); Null when none matches,
// a key is null or the lookup dataset is closed. The lookup dataset must outlive the field's
// dataset. Kept beside the field and dropped with it.
struct TLookupFieldDef {
    QString KeyFields;
    TDataSet *LookupDataSet = nullptr;
    QString LookupKeyFields;
    QString LookupResultField;
};

KVRTL_EXPORT void SetLookupFieldDef(TField *Field, const TLookupFieldDef &Def);
KVRTL_EXPORT std::optional<TLookupFieldDef> LookupFieldDef(const TField *Field);
