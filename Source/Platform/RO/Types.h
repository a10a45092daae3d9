#pragma once

#include "RTL/Collections.h"
#include "RTL/Components.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Streams.h"

#include <QString>

#include <memory>

class TROSerializer;

// Contract classes carry the class library's class information (TClassInfo: wire name, base,
// factory, published members): KV_CLASS(TFoo, TBase) first in the class body; generated classes
// build it from their member table (RO/Members.h), hand-written ones with
// KV_BEGIN_CLASS(TFoo, TBase) .Property(...)...; KV_END_CLASS in the .cpp. Enumerations carry a
// TEnumInfo (BooleanEnumInfo() for Boolean).

// The wire kinds of members, parameters and array elements.
enum class TROTypeKind {
    UnicodeString,
    AnsiString,
    UTF8String,
    WideString,
    Integer,
    Int64,
    Double,
    Currency,
    DateTime,
    Enumerated,
    Variant,
    Binary,
    Guid,
    Struct,
    Array
};

// The base of every contract structure (and of arrays). A structure owns its structure-,
// array- and binary-valued members (held in std::unique_ptr, so destroying it destroys them).
// Structures are collection items, so a TROCollection holds them directly.
class KVRTL_EXPORT TROComplexType : public TCollectionItem {
    KV_CLASS(TROComplexType, TCollectionItem)
public:
    TROComplexType();
    TROComplexType(const TROComplexType &) = delete;
    TROComplexType &operator=(const TROComplexType &) = delete;
    ~TROComplexType() override;

    // The root refuses a source that is no structure (EConvertError "Cannot assign a %s to a
    // %s", "nil" for none) and accepts any structure; descendants run the base's Assign first
    // and then copy their own members when the source is of their class (ROAssignSource).
    void Assign(const TPersistent *source) override;
    // A new instance of this object's own class, filled by Assign.
    std::unique_ptr<TROComplexType> Clone() const;

    // Members in the serializer's order (GetRecordStrictOrder). Writing goes through the
    // members' read accessors, so it creates absent nested members: hence not const.
    virtual void ReadComplex(TROSerializer &serializer);
    virtual void WriteComplex(TROSerializer &serializer);
};

// The source as a structure, or nothing.
KVRTL_EXPORT const TROComplexType *ROComplexTypeOf(const TPersistent *source);
// The source as T when it is a structure of T's class or a descendant, else nothing.
template <class T> const T *ROAssignSource(const TPersistent *source) {
    return source && source->InheritsFrom(T::StaticClassInfo()) ? static_cast<const T *>(source)
                                                                : nullptr;
}
// A new instance of a registered contract class; EROException when it is not one or cannot be
// created.
KVRTL_EXPORT std::unique_ptr<TROComplexType> ROCreateInstance(const TClassInfo &cls);

template <class T> std::unique_ptr<T> CloneAs(const T &source) {
    return std::unique_ptr<T>(static_cast<T *>(source.Clone().release()));
}

// Read accessor of a structure-, array- or binary-valued member: creates it on first read.
template <class T> T *ROGetMember(std::unique_ptr<T> &field) {
    if (!field)
        field = std::make_unique<T>();
    return field.get();
}
// Write accessor: the member takes the object and frees the one it held, unless it is the same.
template <class T> void ROSetMember(std::unique_ptr<T> &field, T *value) {
    if (field.get() != value)
        field.reset(value);
}

// Binary members and parameters.
class KVRTL_EXPORT TROBinaryMemoryStream : public TMemoryStream {
public:
    TROBinaryMemoryStream();
    explicit TROBinaryMemoryStream(const QByteArray &bytes);
    ~TROBinaryMemoryStream() override;

    // Replaces the contents; the position goes to the start.
    void SetBytes(const QByteArray &bytes);
    void Assign(const TROBinaryMemoryStream &source) { SetBytes(source.Bytes()); }
};
