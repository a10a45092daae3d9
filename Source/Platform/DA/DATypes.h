#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QString>

// The data types of Data Abstract fields, parameters and where constants. The ordinals travel
// (data streams, where-clause XML), so values are only ever appended.
enum class TDADataType {
    datUnknown = 0,
    datString = 1,
    datDateTime = 2,
    datFloat = 3,
    datCurrency = 4,
    datAutoInc = 5,
    datInteger = 6,
    datLargeInt = 7,
    datBoolean = 8,
    datMemo = 9,
    datBlob = 10,
    datWideString = 11,
    datWideMemo = 12,
    datLargeAutoInc = 13,
    datByte = 14,
    datShortInt = 15,
    datWord = 16,
    datSmallInt = 17,
    datCardinal = 18,
    datLargeUInt = 19,
    datGuid = 20,
    datXml = 21,
    datDecimal = 22,
    datSingleFloat = 23,
};

// "datString", "datInteger"...; "datUnknown" for a value outside the list.
KVRTL_EXPORT QString DADataTypeName(TDADataType value);
// The type of a name as DADataTypeName gives it (without regard to case); false when unknown.
KVRTL_EXPORT bool DADataTypeFromName(const QString &name, TDADataType &value);
// The whole-number types, the auto-increments among them.
KVRTL_EXPORT bool DAIsIntegerType(TDADataType type);
