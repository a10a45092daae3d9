#pragma once

#include "DB/DBConsts.h"

#include "RTL/Variants.h"

#include <QString>

#include <functional>
#include <memory>

// Filter texts as the system writes them: comparisons of fields with literals joined by AND, OR
// and NOT, with parentheses. A filter is evaluated against a row's stored values and never
// turned into SQL.
//
//   InsuranceID=5            GroupID<>12              Name = 'O''Brien'
//   PeriodDate = '01/05/2015' (mm/dd/yyyy)            Name = 'Sm*' (prefix, unless
//   foNoPartialCompare)       Name LIKE 'Sm_th%'      EndDate IS NULL    ID IN (1, 2, 3)
//
// Comparisons follow SQL's three-valued logic: a null field compares as unknown, so neither
// "X=5" nor "NOT X=5" keeps a row whose X is null; IS NULL finds it.

struct TFilterFieldRef {
    int Index = -1;
    TFieldType Type = TFieldType::ftUnknown;
};

// Finds a field by name (letter case ignored by the caller's rules); false when unknown.
using TFilterFieldResolver = std::function<bool(const QString &name, TFilterFieldRef &ref)>;

class KVRTL_EXPORT TDBFilterExpression {
public:
    // Parses and binds the text; raises EDatabaseError for text that is not a filter, an
    // unknown field or a literal that does not fit its field's type.
    TDBFilterExpression(const QString &text, const TFilterFieldResolver &resolve,
                        TFilterOptions options);
    ~TDBFilterExpression();
    TDBFilterExpression(const TDBFilterExpression &) = delete;
    TDBFilterExpression &operator=(const TDBFilterExpression &) = delete;

    // `values` are the row's stored values, indexed as the resolver answered.
    bool Evaluate(const Variant *values) const;

    struct Node;

private:
    std::unique_ptr<Node> FRoot;
    TFilterOptions FOptions;
};

// Orders two stored values of a field: nulls first, text ordinally (or ignoring case).
KVRTL_EXPORT int CompareFieldValues(TFieldType type, const Variant &a, const Variant &b,
                                    bool caseInsensitive = false);

// Converts a value to the stored form of a field type: text for string types, 32-bit integers
// for the small integer types, TDateTime for dates, Currency for money and so on. Null and
// Empty become Null. Raises EDatabaseError naming the field when the value does not convert.
KVRTL_EXPORT Variant ToFieldStorage(TFieldType type, const Variant &value,
                                    const QString &fieldName);

// Reads "mm/dd/yyyy", optionally followed by a time "hh:nn[:ss[.zzz]] [AM|PM]", or
// "yyyy-mm-dd[ hh:nn[:ss]]"; false for other text.
KVRTL_EXPORT bool TryParseFilterDate(const QString &text, TDateTime &result);
