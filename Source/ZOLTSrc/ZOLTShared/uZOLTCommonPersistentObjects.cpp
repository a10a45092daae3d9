/*
 * Describes dates that may be exact, an age or free text, singly or as a range, to the persistence
 * layer and renders them as display text. The TypeInfo overloads supply the enumerator names that
 * the class tables use for their enum properties. A TZOLTDateTimeExtended builds its text from the
 * AsString of its TZOLTDateTimeExtendedValue parts, and a type field in each class decides which
 * of the other fields count.
 */
#include "uZOLTCommonPersistentObjects.h"

#include "RTL/FormatUtils.h"

// The parameter has no name because only its type matters: it picks the overload, so the tables
// below pass a value-initialised enum. The names are listed in the order of the enumerators.
const TEnumInfo &TypeInfo(TZOLTDateTimeExtendedType) {
    static const TEnumInfo info(QStringLiteral("TZOLTDateTimeExtendedType"),
                                {"dttUnknown", "dttSingle", "dttRange"});
    return info;
}

const TEnumInfo &TypeInfo(TZOLTDateTimeExtendedValueType) {
    static const TEnumInfo info(QStringLiteral("TZOLTDateTimeExtendedValueType"),
                                {"dvtUnknown", "dvtExact", "dvtAge", "dvtApproximate"});
    return info;
}

const TEnumInfo &TypeInfo(TZOLTDateTimeExtendedAgeUnits) {
    static const TEnumInfo info(QStringLiteral("TZOLTDateTimeExtendedAgeUnits"),
                                {"auUnknown", "auDays", "auMonths", "auYears"});
    return info;
}

using TValue = TZOLTDateTimeExtendedValue;

KV_BEGIN_CLASS(TZOLTDateTimeExtendedValue, TZOLTPersistent)
    .Enum("ValType", TypeInfo(TZOLTDateTimeExtendedValueType{}), &TValue::ValType,
          &TValue::SetValType)
    .Property("Age", &TValue::Age, &TValue::SetAge)
    .Enum("AgeUnits", TypeInfo(TZOLTDateTimeExtendedAgeUnits{}), &TValue::AgeUnits,
          &TValue::SetAgeUnits)
    .Property("ApproximateDateTime", &TValue::ApproximateDateTime, &TValue::SetApproximateDateTime)
    .Property("ExactDateTime", &TValue::ExactDateTime, &TValue::SetExactDateTime);
KV_END_CLASS

QString TZOLTDateTimeExtendedValue::AsString() const {
    // Only the fields that belong to FValType are read; the others may hold leftovers and do not
    // affect the text.
    switch (FValType) {
    case TZOLTDateTimeExtendedValueType::dvtExact:
        // Zero has to be caught before formatting, or an unknown date would be printed as a real
        // calendar day.
        if (FExactDateTime.Value() == 0)
            return QStringLiteral("Unknown");
        // The default settings: "/" whatever the process's date separator.
        return FormatDateTime(QStringLiteral("mm/dd/yyyy"), FExactDateTime, TFormatSettings());
    case TZOLTDateTimeExtendedValueType::dvtAge: {
        QString units;
        switch (FAgeUnits) {
        case TZOLTDateTimeExtendedAgeUnits::auDays:
            units = QStringLiteral("Days Old");
            break;
        case TZOLTDateTimeExtendedAgeUnits::auMonths:
            units = QStringLiteral("Months Old");
            break;
        case TZOLTDateTimeExtendedAgeUnits::auYears:
            units = QStringLiteral("Years Old");
            break;
        case TZOLTDateTimeExtendedAgeUnits::auUnknown:
            break;
        }
        // An age of 3 with auMonths gives "3 Months Old".
        return QString::number(FAge) + QLatin1Char(' ') + units;
    }
    case TZOLTDateTimeExtendedValueType::dvtApproximate:
        return FApproximateDateTime;
    case TZOLTDateTimeExtendedValueType::dvtUnknown:
        break;
    }
    // Reached for dvtUnknown and for a value outside the enumerators. The switch has no default
    // label, so a compiler that warns about switches can point out a new enumerator.
    return QStringLiteral("Unknown");
}

using TExtended = TZOLTDateTimeExtended;

// DateTimeType is registered with a getter and a setter, the three value objects with a getter
// alone.
KV_BEGIN_CLASS(TZOLTDateTimeExtended, TZOLTPersistent)
    .Enum("DateTimeType", TypeInfo(TZOLTDateTimeExtendedType{}), &TExtended::DateTimeType,
          &TExtended::SetDateTimeType)
    .Property("Single", &TExtended::Single)
    .Property("RangeStart", &TExtended::RangeStart)
    .Property("RangeEnd", &TExtended::RangeEnd);
KV_END_CLASS

QString TZOLTDateTimeExtended::AsString() const {
    switch (FDateTimeType) {
    case TZOLTDateTimeExtendedType::dttSingle:
        return FSingle->AsString();
    case TZOLTDateTimeExtendedType::dttRange:
        // Each end is rendered by its own type, so the two may differ: "Unknown to 01/15/2020" is
        // possible.
        return FRangeStart->AsString() + QStringLiteral(" to ") + FRangeEnd->AsString();
    case TZOLTDateTimeExtendedType::dttUnknown:
        break;
    }
    return QStringLiteral("Unknown");
}
