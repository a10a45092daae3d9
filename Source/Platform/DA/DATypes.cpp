/*
 * Converts data types to and from their textual names through one table indexed by ordinal, so
 * both directions agree, and tells the whole-number types apart.
 */
#include "DA/DATypes.h"

#include <array>

namespace {
// The position is the ordinal of TDADataType: datBlob = 10 is entry 10. A type added to the enum
// needs its name at the same position here.
constexpr std::array<const char *, 24> DataTypeNames{
    "datUnknown",  "datString",     "datDateTime", "datFloat",        "datCurrency",
    "datAutoInc",  "datInteger",    "datLargeInt", "datBoolean",      "datMemo",
    "datBlob",     "datWideString", "datWideMemo", "datLargeAutoInc", "datByte",
    "datShortInt", "datWord",       "datSmallInt", "datCardinal",     "datLargeUInt",
    "datGuid",     "datXml",        "datDecimal",  "datSingleFloat"};
} // namespace

QString DADataTypeName(TDADataType value) {
    // A negative value turns into a huge index, so the one upper bound check catches both ends.
    const auto index = std::size_t(value);
    return QLatin1String(index < DataTypeNames.size() ? DataTypeNames[index] : DataTypeNames[0]);
}

bool DADataTypeFromName(const QString &name, TDADataType &value) {
    for (std::size_t i = 0; i < DataTypeNames.size(); ++i)
        if (name.compare(QLatin1String(DataTypeNames[i]), Qt::CaseInsensitive) == 0) {
            value = TDADataType(i);
            return true;
        }
    // 'value' keeps what the caller put in it.
    return false;
}

bool DAIsIntegerType(TDADataType type) {
    switch (type) {
    case TDADataType::datAutoInc:
    case TDADataType::datInteger:
    case TDADataType::datLargeInt:
    case TDADataType::datLargeAutoInc:
    case TDADataType::datByte:
    case TDADataType::datShortInt:
    case TDADataType::datWord:
    case TDADataType::datSmallInt:
    case TDADataType::datCardinal:
    case TDADataType::datLargeUInt:
        return true;
    default:
        return false;
    }
}
