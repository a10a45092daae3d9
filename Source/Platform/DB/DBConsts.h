/*
 * Holds the shared vocabulary of the dataset layer: field types, states, option flags and its
 * exceptions. Options are declared as plain enums whose ordinals are bit positions; small
 * constexpr helpers turn them into masks that combine with | in one byte.
 */
#pragma once

#include "RTL/KVRtlGlobal.h"
#include "RTL/SysUtils.h"

#include <QString>

#include <cstdint>

// The dataset layer's enumerations, with the class library's ordinals (stored layouts and the
// data packets carry them).

enum class TFieldType {
    // Also stands for "no field type" in the filter code, where a constant operand reports it.
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo
};

enum class TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsBlockRead,
    dsInternalCalc,
    dsOpening
};

enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

// Provider flags: which fields a resolver writes, compares and uses as the key.
enum class TProviderFlag { pfInUpdate, pfInWhere, pfInKey, pfHidden };
using TProviderFlags = std::uint8_t;
// The ordinal is the bit number: pfInKey is 2, so its mask is 1 << 2 = 4. One byte has room for
// eight flags.
constexpr TProviderFlags ProviderFlag(TProviderFlag f) {
    return TProviderFlags(1u << int(f));
}
// Bits 0 and 1, value 3: the field is written and compared, but is not part of the key.
inline constexpr TProviderFlags pfDefault = TProviderFlags(ProviderFlag(TProviderFlag::pfInUpdate) |
                                                           ProviderFlag(TProviderFlag::pfInWhere));

// The ordinals differ from those of TUpdateKind (usModified is 1, ukModify is 0), so a cast
// between the two picks the wrong value.
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum class TUpdateKind { ukModify, ukInsert, ukDelete };
enum class TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

enum class TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = std::uint8_t;
constexpr TLocateOptions LocateOption(TLocateOption o) {
    return TLocateOptions(1u << int(o));
}

enum class TFilterOption { foCaseInsensitive, foNoPartialCompare };
using TFilterOptions = std::uint8_t;
// Test with &, not ==, since both options may be set: 1 | 2 = 3.
constexpr TFilterOptions FilterOption(TFilterOption o) {
    return TFilterOptions(1u << int(o));
}

enum class TIndexOption {
    ixPrimary,
    ixUnique,
    ixDescending,
    ixCaseInsensitive,
    ixExpression,
    ixNonMaintained
};
using TIndexOptions = std::uint8_t;
// The highest option, ixNonMaintained, is bit 5 and gives 32, so two bits of the byte remain free.
constexpr TIndexOptions IndexOption(TIndexOption o) {
    return TIndexOptions(1u << int(o));
}

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

enum class TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

enum class TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    dePropertyChange,
    deFieldListChange,
    deFocusControl,
    deParentScroll,
    deConnectChange,
    deReconcileError,
    deDisabledStateChange
};

// Base of the layer's errors; the filter parser catches it to reword a failed literal conversion.
KV_DECLARE_EXCEPTION(EDatabaseError, Exception, KVRTL_EXPORT)
// A row that a resolver could not apply; the message is the back end's.
KV_DECLARE_EXCEPTION(EUpdateError, EDatabaseError, KVRTL_EXPORT)

class TComponent;

// Raises EDatabaseError; with a named component the message starts "Name: ".
[[noreturn]] KVRTL_EXPORT void DatabaseError(const QString &message,
                                             const TComponent *component = nullptr);

KVRTL_EXPORT QString FieldTypeName(TFieldType type);
// String, memo, fixed char, wide string and GUID types.
KVRTL_EXPORT bool IsTextFieldType(TFieldType type);
// CompareFieldValues orders values of these types by their bytes, after its text types have been
// handled.
KVRTL_EXPORT bool IsBlobFieldType(TFieldType type);
