#pragma once

// The bound parameters of the billing managers' searches.

#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/Variants.h"

#include <QString>

#include <cmath>
#include <utility>
#include <vector>

using TSearchParams = std::vector<std::pair<QString, Variant>>;

// A day bound: Flag is 1 where Date is set, Day its day plus DaysAfter (1 for an end bound, so
// the whole end day counts).
inline void AddDayBound(TSearchParams &Params, const char *Flag, const char *Day,
                        const TZOLTDateNullable *Date, int DaysAfter) {
    const bool Set = Date && !Date->IsNull();
    Params.emplace_back(QLatin1String(Flag), Variant(Set ? 1 : 0));
    Params.emplace_back(QLatin1String(Day),
                        Variant(Set ? std::floor(Date->Value().Value()) + DaysAfter : 0.0));
}
