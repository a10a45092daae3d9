#pragma once

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/Variants.h"

#include <QString>

// The lookup rule of the shared data modules: a lookup answers true and leaves its query on
// the row it found; finding nothing closes the query. Used by the shared data modules and the
// scheduling module's own.
namespace KelvaLookup {

inline TZOLTAbstractQuery *NewQuery(TComponent *Owner, const char *Name, const QString &SQL) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QLatin1String(Name));
    Query->SQL()->SetText(SQL);
    return Query;
}

// After Open: true on a row, else closed and false.
inline bool Found(TZOLTAbstractQuery *Query) {
    if (Query->Eof()) {
        Query->Close();
        return false;
    }
    return true;
}

// Re-run only when the query is closed or its parameter differs from the key.
inline bool Cached(TZOLTAbstractQuery *Query, const QString &Param, const Variant &Key) {
    TParam *P = Query->ParamByName(Param);
    if (!Query->Active() || P->IsNull() || !(P->Value() == Key)) {
        Query->Close();
        P->SetValue(Key);
        Query->Open();
    }
    return Found(Query);
}

inline bool Again(TZOLTAbstractQuery *Query, const QString &Param, const Variant &Key) {
    Query->Close();
    Query->ParamByName(Param)->SetValue(Key);
    Query->Open();
    return Found(Query);
}

} // namespace KelvaLookup
