#pragma once

#include "RO/Types.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/GUID.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Variants.h"

#include <QString>

#include <memory>

class TROArray;

// Writes and reads members, parameters and array elements. Every operation takes the member's
// name and an array-element index (-1 outside arrays). Reads take the current value and leave
// the value to keep in it.
//
// Structures, arrays and binary blocks are handed over by pointer. ReadStruct, ReadArray and
// ReadBinary take the held object (or nothing) in `ref` and leave in it the object to keep:
// when that is another object, the caller frees the held one and owns the new one (nothing
// when the message carries none). The ROReadStructMember... helpers below do exactly that.
class KVRTL_EXPORT TROSerializer {
public:
    TROSerializer();
    TROSerializer(const TROSerializer &) = delete;
    TROSerializer &operator=(const TROSerializer &) = delete;
    virtual ~TROSerializer();

    // True: structures write their members in declaration order, base classes first, with
    // ChangeClass ahead of each level's own members. False: one alphabetical list.
    virtual bool GetRecordStrictOrder() const = 0;
    // Whose declared members follow (strict order only). The default ignores it.
    virtual void ChangeClass(const TClassInfo &cls);
    // The name under which an array element travels; "item" by default.
    virtual QString GetArrayElementName(TROTypeKind itemType, const void *itemRef) const;

    virtual void WriteUnicodeString(const QString &name, const QString &value,
                                    int arrayElementId = -1) = 0;
    virtual void WriteAnsiString(const QString &name, const QString &value,
                                 int arrayElementId = -1) = 0;
    virtual void WriteUTF8String(const QString &name, const QString &value,
                                 int arrayElementId = -1) = 0;
    virtual void WriteWideString(const QString &name, const QString &value,
                                 int arrayElementId = -1) = 0;
    virtual void WriteInteger(const QString &name, qint32 value, int arrayElementId = -1) = 0;
    virtual void WriteInt64(const QString &name, qint64 value, int arrayElementId = -1) = 0;
    // Float kind double.
    virtual void WriteDouble(const QString &name, double value, int arrayElementId = -1) = 0;
    // Float kind currency: money travels as its exact ten-thousandths, never through a double.
    virtual void WriteDouble(const QString &name, Currency value, int arrayElementId = -1) = 0;
    virtual void WriteDateTime(const QString &name, TDateTime value, int arrayElementId = -1) = 0;
    // Enumerations and Booleans (TypeInfoBoolean) by ordinal.
    virtual void WriteEnumerated(const QString &name, const TEnumInfo &typeInfo, int ordinal,
                                 int arrayElementId = -1) = 0;
    virtual void WriteGuid(const QString &name, const TGUID &value, int arrayElementId = -1) = 0;
    // Empty, Null, numbers, Currency, dates, Booleans, text, byte arrays and arrays of variants;
    // any other kind raises EROException. The default raises: a serializer without variants.
    virtual void WriteVariant(const QString &name, const Variant &value, int arrayElementId = -1);
    // Nothing travels as absent.
    virtual void WriteBinary(const QString &name, TROBinaryMemoryStream *value,
                             int arrayElementId = -1) = 0;
    // `cls` is the declared class; the value's own class travels.
    virtual void WriteStruct(const QString &name, TROComplexType *value, const TClassInfo &cls,
                             int arrayElementId = -1) = 0;
    virtual void WriteArray(const QString &name, TROArray *value, const TClassInfo &cls,
                            int arrayElementId = -1) = 0;

    virtual void ReadUnicodeString(const QString &name, QString &value,
                                   int arrayElementId = -1) = 0;
    virtual void ReadAnsiString(const QString &name, QString &value, int arrayElementId = -1) = 0;
    virtual void ReadUTF8String(const QString &name, QString &value, int arrayElementId = -1) = 0;
    virtual void ReadWideString(const QString &name, QString &value, int arrayElementId = -1) = 0;
    virtual void ReadInteger(const QString &name, qint32 &value, int arrayElementId = -1) = 0;
    virtual void ReadInt64(const QString &name, qint64 &value, int arrayElementId = -1) = 0;
    virtual void ReadDouble(const QString &name, double &value, int arrayElementId = -1) = 0;
    virtual void ReadDouble(const QString &name, Currency &value, int arrayElementId = -1) = 0;
    virtual void ReadDateTime(const QString &name, TDateTime &value, int arrayElementId = -1) = 0;
    // Raises EROException for an ordinal outside the enumeration.
    virtual void ReadEnumerated(const QString &name, const TEnumInfo &typeInfo, int &ordinal,
                                int arrayElementId = -1) = 0;
    virtual void ReadGuid(const QString &name, TGUID &value, int arrayElementId = -1) = 0;
    virtual void ReadVariant(const QString &name, Variant &value, int arrayElementId = -1);
    virtual void ReadBinary(const QString &name, TROBinaryMemoryStream *&ref,
                            int arrayElementId = -1) = 0;
    // The class found must be registered and descend from `cls`, else EROException naming it.
    virtual void ReadStruct(const QString &name, const TClassInfo &cls, TROComplexType *&ref,
                            int arrayElementId = -1) = 0;
    virtual void ReadArray(const QString &name, const TClassInfo &cls, TROArray *&ref,
                           int arrayElementId = -1) = 0;
};

// Typed helpers for generated code.

inline void ROWriteBoolean(TROSerializer &s, const QString &name, bool value, int id = -1) {
    s.WriteEnumerated(name, BooleanEnumInfo(), value ? 1 : 0, id);
}
inline void ROReadBoolean(TROSerializer &s, const QString &name, bool &value, int id = -1) {
    int ordinal = value ? 1 : 0;
    s.ReadEnumerated(name, BooleanEnumInfo(), ordinal, id);
    value = ordinal != 0;
}
template <class E>
void ROWriteEnum(TROSerializer &s, const QString &name, const TEnumInfo &typeInfo, E value,
                 int id = -1) {
    s.WriteEnumerated(name, typeInfo, int(value), id);
}
template <class E>
void ROReadEnum(TROSerializer &s, const QString &name, const TEnumInfo &typeInfo, E &value,
                int id = -1) {
    int ordinal = int(value);
    s.ReadEnumerated(name, typeInfo, ordinal, id);
    value = E(ordinal);
}

// A structure-valued member: the held object (created if absent) is handed over, and what the
// serializer returns is kept.
template <class T>
void ROReadStructMember(TROSerializer &s, const QString &name, std::unique_ptr<T> &field,
                        int id = -1) {
    ROGetMember(field);
    TROComplexType *ref = field.get();
    s.ReadStruct(name, T::StaticClassInfo(), ref, id);
    if (ref != field.get())
        field.reset(static_cast<T *>(ref));
}
// A result or out-parameter: starts as nothing; the caller owns what is read.
template <class T> std::unique_ptr<T> ROReadStructValue(TROSerializer &s, const QString &name) {
    TROComplexType *ref = nullptr;
    s.ReadStruct(name, T::StaticClassInfo(), ref, -1);
    return std::unique_ptr<T>(static_cast<T *>(ref));
}
template <class T>
void ROReadArrayMember(TROSerializer &s, const QString &name, std::unique_ptr<T> &field,
                       int id = -1) {
    ROGetMember(field);
    TROArray *ref = field.get();
    s.ReadArray(name, T::StaticClassInfo(), ref, id);
    if (ref != field.get())
        field.reset(static_cast<T *>(ref));
}
template <class T> std::unique_ptr<T> ROReadArrayValue(TROSerializer &s, const QString &name) {
    TROArray *ref = nullptr;
    s.ReadArray(name, T::StaticClassInfo(), ref, -1);
    return std::unique_ptr<T>(static_cast<T *>(ref));
}
inline void ROReadBinaryMember(TROSerializer &s, const QString &name,
                               std::unique_ptr<TROBinaryMemoryStream> &field, int id = -1) {
    ROGetMember(field);
    TROBinaryMemoryStream *ref = field.get();
    s.ReadBinary(name, ref, id);
    if (ref != field.get())
        field.reset(ref);
}
inline std::unique_ptr<TROBinaryMemoryStream> ROReadBinaryValue(TROSerializer &s,
                                                                const QString &name) {
    TROBinaryMemoryStream *ref = nullptr;
    s.ReadBinary(name, ref, -1);
    return std::unique_ptr<TROBinaryMemoryStream>(ref);
}

// Member names compared as the alphabetical wire order wants: letters without regard to case,
// digits before letters, a prefix before the longer name. Negative, 0 or positive.
KVRTL_EXPORT int CompareROMemberNames(const QString &a, const QString &b);
