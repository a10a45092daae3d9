#pragma once

#include "KVCoreGlobal.h"
#include "uZOLTPersistentObjects.h"

#include "RTL/DateTime.h"

#include <QString>

// The streams carry these by value name.
enum class TZOLTDateTimeExtendedType { dttUnknown, dttSingle, dttRange };
enum class TZOLTDateTimeExtendedValueType { dvtUnknown, dvtExact, dvtAge, dvtApproximate };
enum class TZOLTDateTimeExtendedAgeUnits { auUnknown, auDays, auMonths, auYears };

KVCORE_EXPORT const TEnumInfo &TypeInfo(TZOLTDateTimeExtendedType);
KVCORE_EXPORT const TEnumInfo &TypeInfo(TZOLTDateTimeExtendedValueType);
KVCORE_EXPORT const TEnumInfo &TypeInfo(TZOLTDateTimeExtendedAgeUnits);

// One point of a date that may be exact, an age or free text.
class KVCORE_EXPORT TZOLTDateTimeExtendedValue : public TZOLTPersistent {
    KV_CLASS(TZOLTDateTimeExtendedValue, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(TZOLTDateTimeExtendedValueType, ValType)
    ZOLT_PERSISTENT_VALUE(int, Age)
    ZOLT_PERSISTENT_VALUE(TZOLTDateTimeExtendedAgeUnits, AgeUnits)
    ZOLT_PERSISTENT_VALUE(QString, ApproximateDateTime)
    // 0 when unknown.
    ZOLT_PERSISTENT_VALUE(TDateTime, ExactDateTime)

public:
    // "Unknown", "mm/dd/yyyy", "<n> Days Old" / "Months Old" / "Years Old", or the free text.
    QString AsString() const;
};

// A date that is unknown, one value or a range.
class KVCORE_EXPORT TZOLTDateTimeExtended : public TZOLTPersistent {
    KV_CLASS(TZOLTDateTimeExtended, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(TZOLTDateTimeExtendedType, DateTimeType)
    ZOLT_PERSISTENT_OBJECT(TZOLTDateTimeExtendedValue, Single)
    ZOLT_PERSISTENT_OBJECT(TZOLTDateTimeExtendedValue, RangeStart)
    ZOLT_PERSISTENT_OBJECT(TZOLTDateTimeExtendedValue, RangeEnd)

public:
    // "Unknown", the single value, or "<start> to <end>".
    QString AsString() const;
};
