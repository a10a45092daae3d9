#pragma once

#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/GUID.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

// The class library's variant type codes, as stored data and the wire carry them.
using TVarType = std::uint16_t;
inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varDispatch = 0x0009;
inline constexpr TVarType varError = 0x000A;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varUnknown = 0x000D;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varUInt32 = varLongWord;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varUInt64 = 0x0015;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varAny = 0x0101;
inline constexpr TVarType varUString = 0x0102;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;
inline constexpr TVarType varByRef = 0x4000;

KV_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError, KVRTL_EXPORT)

// The markers written as `Null` and `Unassigned`: `Variant v = Null; if (VarIsNull(v)) ...`.
struct TVarNullMarker {};
struct TVarEmptyMarker {};
inline constexpr TVarNullMarker Null{};
inline constexpr TVarEmptyMarker Unassigned{};

// Result of VarCompareValue.
enum class TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

class Variant;
using TVariantArray = QList<Variant>;

namespace KVVariantDetail {
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                  !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                  !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;
} // namespace KVVariantDetail

// A value of one of the class library's variant types, Null and Empty (Unassigned) included.
// Held in a QVariant with its own type code beside it: Qt 6 no longer tells a null value from an
// empty one, and a date is a day number that must not turn into a plain double.
//
// Conversions follow the class library: Empty reads as 0, "" or False; Null reads as "" in text
// and raises EVariantTypeCastError "Could not convert variant of type (Null) into type
// (Integer)" for numbers, dates and Booleans; True reads as -1 in numbers; doubles round half to
// even into integers; a value out of the target's range raises EVariantOverflowError.
// Dates and numbers in text use the invariant forms "12/31/2024 1:05:00 PM" and "1.5".
class KVRTL_EXPORT Variant {
public:
    Variant() noexcept;
    Variant(TVarEmptyMarker) noexcept;
    Variant(TVarNullMarker) noexcept;
    Variant(bool value);
    // Each integer type keeps its own code: varShortInt, varSmallint, varInteger, varInt64,
    // varByte, varWord, varLongWord, varUInt64.
    template <KVVariantDetail::Integer T>
    Variant(T value)
        : Variant(IntegerType(sizeof(T), std::is_signed_v<T>), std::int64_t(value),
                  std::is_signed_v<T>) {}
    Variant(float value);
    Variant(double value);
    Variant(Currency value);
    Variant(TDateTime value);
    Variant(const QString &value);
    Variant(QString &&value);
    Variant(QStringView value);
    Variant(QLatin1StringView value);
    // UTF-8 text.
    Variant(const char *value);
    Variant(QChar value);
    // A byte array variant (varArray | varByte).
    Variant(const QByteArray &value);
    // The GUID's braced text, as the class library's variants carry GUIDs.
    Variant(const TGUID &value);
    // An array of variants (varArray | varVariant), see VarArrayOf.
    Variant(const TVariantArray &value);

    Variant(const Variant &other);
    Variant(Variant &&other) noexcept;
    Variant &operator=(const Variant &other);
    Variant &operator=(Variant &&other) noexcept;
    ~Variant();

    TVarType VarType() const { return FVarType; }
    bool IsNull() const { return FVarType == varNull; }
    bool IsEmpty() const { return FVarType == varEmpty; }
    void Clear();

    QString AsString() const;
    int AsInteger() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    // From the GUID's text; raises EVariantTypeCastError for other values.
    TGUID AsGUID() const;
    // The bytes of a byte array variant, the UTF-8 of text; raises for other values.
    QByteArray AsByteArray() const;
    // The elements of an array variant (bytes become varByte elements); raises for others.
    TVariantArray AsArray() const;

    // Array elements from 0 (the low bound of VarArrayOf); raises EVariantBadIndexError
    // "Variant or safe array index out of bounds" outside the bounds, EVariantError for a value
    // that is no array.
    int ArrayCount() const;
    Variant ArrayItem(int index) const;
    void SetArrayItem(int index, const Variant &value);

    // The edges to Qt (item models, SQL). Empty becomes an invalid QVariant, Null a null one
    // (std::nullptr_t), a date a QDateTime, Currency and arrays their own metatypes.
    QVariant ToQVariant() const;
    // An invalid QVariant becomes Empty, a null one (as SQL hands it) Null; QDate, QDateTime and
    // QTime become dates.
    static Variant FromQVariant(const QVariant &value);
    // The held value as it is stored.
    const QVariant &Data() const { return FData; }

    friend KVRTL_EXPORT bool operator==(const Variant &a, const Variant &b);
    friend KVRTL_EXPORT std::partial_ordering operator<=>(const Variant &a, const Variant &b);

private:
    Variant(TVarType type, std::int64_t value, bool isSigned);
    Variant(TVarType type, QVariant data);
    static constexpr TVarType IntegerType(std::size_t size, bool isSigned) {
        if (isSigned)
            return size == 1   ? varShortInt
                   : size == 2 ? varSmallint
                   : size == 4 ? varInteger
                               : varInt64;
        return size == 1 ? varByte : size == 2 ? varWord : size == 4 ? varLongWord : varUInt64;
    }
    friend KVRTL_EXPORT Variant VarAsType(const Variant &value, TVarType type);

    QVariant FData;
    TVarType FVarType = varEmpty;
};

KVRTL_EXPORT TVarType VarType(const Variant &value);
KVRTL_EXPORT bool VarIsNull(const Variant &value);
KVRTL_EXPORT bool VarIsEmpty(const Variant &value);
// Empty or Null.
KVRTL_EXPORT bool VarIsClear(const Variant &value);
// Integer types and Boolean.
KVRTL_EXPORT bool VarIsOrdinal(const Variant &value);
// Single, Double and Currency.
KVRTL_EXPORT bool VarIsFloat(const Variant &value);
// Ordinal or float (not a date).
KVRTL_EXPORT bool VarIsNumeric(const Variant &value);
KVRTL_EXPORT bool VarIsStr(const Variant &value);
KVRTL_EXPORT bool VarIsArray(const Variant &value);
KVRTL_EXPORT bool VarIsType(const Variant &value, TVarType type);
// "Empty", "Null", "Integer", "UnicodeString", "Array Variant"...
KVRTL_EXPORT QString VarTypeAsText(TVarType type);

// Null and Empty give "".
KVRTL_EXPORT QString VarToStr(const Variant &value);
// `defaultValue` for Null.
KVRTL_EXPORT QString VarToStrDef(const Variant &value, const QString &defaultValue);
KVRTL_EXPORT TDateTime VarToDateTime(const Variant &value);
// The value converted to the type code's type; raises as the As... conversions do.
KVRTL_EXPORT Variant VarAsType(const Variant &value, TVarType type);
// Compares as the class library does: numbers by value across their types, a text against a
// number as a number, texts exactly; Null equals only Null and sorts first; Empty is 0 or "".
KVRTL_EXPORT TVariantRelationship VarCompareValue(const Variant &a, const Variant &b);

KVRTL_EXPORT Variant VarArrayOf(const TVariantArray &values);
KVRTL_EXPORT int VarArrayLowBound(const Variant &value, int dim);
KVRTL_EXPORT int VarArrayHighBound(const Variant &value, int dim);
KVRTL_EXPORT int VarArrayDimCount(const Variant &value);

// The invariant text forms the conversions use: 15 significant digits ("0.1", "1E20",
// "1.5E-7") and "12/31/2024 1:05:00 PM" (the time left out at midnight).
KVRTL_EXPORT QString VarFloatToStr(double value);
KVRTL_EXPORT QString VarDateTimeToStr(TDateTime value);

Q_DECLARE_METATYPE(Variant)
