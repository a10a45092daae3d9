#pragma once

// Operations on shared contract structures that leave their wire form alone.

#include "KVCoreGlobal.h"

#include <QString>

class TZOLTDateNullable;
class TZOLTIDNamePair;
class TZOLTIDNamePairList;
class Variant;

struct KVCORE_EXPORT TZOLTDateNullable_Helper {
    // Empty when IsNull is set, else Value in the date-time format language.
    static QString AsString(const TZOLTDateNullable &date, const QString &format);
    // Null or Unassigned sets IsNull; anything else is converted to a date-time into Value and
    // clears IsNull. A value that is no date raises the variant's conversion error and leaves
    // the structure as it was.
    static void SetAsVariant(TZOLTDateNullable &date, const Variant &value);
};

struct KVCORE_EXPORT TZOLTIDNamePairList_Helper {
    // Appends a pair with that ID and name (no custom data); the list owns it.
    static TZOLTIDNamePair *Add(TZOLTIDNamePairList &list, const QString &id, const QString &name);
};
