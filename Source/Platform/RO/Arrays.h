#pragma once

#include "RO/Exceptions.h"
#include "RO/Serializer.h"
#include "RO/Types.h"
#include "RTL/KVRtlGlobal.h"

#include <QString>
#include "RTL/Variants.h"

#include <memory>
#include <type_traits>
#include <vector>

// Options of GetIndex.
enum TROSearchOption : int { soNone = 0, soIgnoreCase = 1, soPartialKey = 2 };

// The base of every array: a count and a storage of at least that many slots (its capacity),
// grown in steps. On the wire: presence, the count as a 32-bit integer, the elements in order.
class KVRTL_EXPORT TROArray : public TROComplexType {
    KV_CLASS(TROArray, TROComplexType)
public:
    TROArray();
    ~TROArray() override;

    virtual int GetCount() const = 0;
    int Count() const { return GetCount(); }
    virtual int Capacity() const = 0;
    virtual TROTypeKind GetItemType() const = 0;
    // The element class of an array of structures; nothing for arrays of values.
    virtual const TClassInfo *GetItemClass() const;
    // The bytes of one slot: 8 for 64-bit values and dates, else 4 (a reference, a 32-bit value).
    virtual int GetItemSize() const;
    // The element object (structures) or the address of the stored value (values).
    virtual void *GetItemRef(int index) = 0;
    // As SetItems for structures; arrays of values do nothing.
    virtual void SetItemRef(int index, void *ref);
    // Sets the count to N: shrinking frees the elements from the last down to N, growing puts
    // a new empty element (or 0, empty text) in each new slot; the storage becomes exactly N.
    // A negative N raises EROException before anything is freed.
    virtual void Resize(int elementCount) = 0;
    // EROException "Invalid index %d" outside 0..Count-1.
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // Arrays of values answer -1; arrays of structures search their elements' member of that
    // name from startFrom.
    virtual int GetIndex(const QString &memberName, const Variant &value, int startFrom = 0,
                         int options = soNone) const;
    // Storage grows by a quarter above 64 slots, by 16 above 8, else by 4.
    virtual void Grow() = 0;

    static int GrowCapacity(int capacity);

protected:
    // EROException "Array index out of bounds (%d)." unless 0 <= index < Count.
    void CheckIndex(int index) const;
    [[noreturn]] static void RaiseInvalidIndex(int index);
    static void CheckNewCount(int elementCount);
};

// An array of structures: each slot holds an element object it owns, or nothing.
class KVRTL_EXPORT TROStructArray : public TROArray {
    KV_CLASS(TROStructArray, TROArray)
public:
    TROStructArray();
    ~TROStructArray() override;

    int GetCount() const override { return FCount; }
    int Capacity() const override { return int(FItems.size()); }
    TROTypeKind GetItemType() const override { return TROTypeKind::Struct; }
    const TClassInfo *GetItemClass() const override = 0;
    void *GetItemRef(int index) override;
    void SetItemRef(int index, void *ref) override;
    void Resize(int elementCount) override;
    // As Resize, but new slots are left empty: for a reader that fills every slot.
    void ResizeEmpty(int elementCount);
    void Delete(int index) override;
    void Clear() override;
    int GetIndex(const QString &memberName, const Variant &value, int startFrom = 0,
                 int options = soNone) const override;
    void Grow() override;

    // Same class (or a descendant): cleared, then each element cloned in its own class, an
    // empty slot kept empty. Anything else: the structure rules.
    void Assign(const TPersistent *source) override;
    void ReadComplex(TROSerializer &serializer) override;
    void WriteComplex(TROSerializer &serializer) override;

    // Untyped element access; TROStructArrayOf<T> types it.
    TROComplexType *GetItem(int index) const;
    // The array owns the value; the previous element is freed unless it is the value itself.
    // A value outside the element class raises EROException.
    void SetItem(int index, TROComplexType *value);
    TROComplexType *AddItem();
    int AddItem(TROComplexType *value);

private:
    std::vector<std::unique_ptr<TROComplexType>> FItems; // size() is the capacity
    int FCount = 0;
};

// A generated array of structures: class TDoctors : public TROStructArrayOf<TDoctor> {
// KV_CLASS(TDoctors, TROStructArray) }; with KV_DEFINE_CLASS(TDoctors, TROStructArray) in the
// .cpp.
template <class T> class TROStructArrayOf : public TROStructArray {
public:
    const TClassInfo *GetItemClass() const override { return &T::StaticClassInfo(); }
    T *GetItems(int index) const { return static_cast<T *>(GetItem(index)); }
    void SetItems(int index, T *value) { SetItem(index, value); }
    T *operator[](int index) const { return GetItems(index); }
    // A new empty element, appended.
    T *Add() { return static_cast<T *>(AddItem()); }
    // Appends the value (nothing allowed), which the array then owns; the new index.
    int Add(T *value) { return AddItem(value); }
};

namespace RODetail {
template <class T> constexpr TROTypeKind ValueKind() {
    if constexpr (std::is_same_v<T, qint32>)
        return TROTypeKind::Integer;
    else if constexpr (std::is_same_v<T, qint64>)
        return TROTypeKind::Int64;
    else if constexpr (std::is_same_v<T, double>)
        return TROTypeKind::Double;
    else if constexpr (std::is_same_v<T, Currency>)
        return TROTypeKind::Currency;
    else if constexpr (std::is_same_v<T, TDateTime>)
        return TROTypeKind::DateTime;
    else if constexpr (std::is_same_v<T, TGUID>)
        return TROTypeKind::Guid;
    else {
        static_assert(std::is_same_v<T, QString>, "no wire kind for this element type");
        return TROTypeKind::UnicodeString;
    }
}
} // namespace RODetail

// An array of simple values (Integer, Int64, Double, Currency, DateTime, Guid, UnicodeString):
// class TIntegerArray : public TROValueArrayOf<qint32> { KV_CLASS(TIntegerArray, TROArray) };
// with KV_DEFINE_CLASS(TIntegerArray, TROArray).
template <class T> class TROValueArrayOf : public TROArray {
public:
    int GetCount() const override { return FCount; }
    int Capacity() const override { return int(FItems.size()); }
    TROTypeKind GetItemType() const override { return RODetail::ValueKind<T>(); }
    void *GetItemRef(int index) override {
        CheckIndex(index);
        return &FItems[size_t(index)];
    }
    void Resize(int elementCount) override {
        if (elementCount == FCount)
            return;
        CheckNewCount(elementCount);
        FItems.resize(size_t(elementCount));
        for (int i = FCount; i < elementCount; ++i)
            FItems[size_t(i)] = T();
        FCount = elementCount;
    }
    void Delete(int index) override {
        if (index < 0 || index >= FCount)
            RaiseInvalidIndex(index);
        FItems.erase(FItems.begin() + index);
        --FCount;
        FItems.resize(size_t(FCount));
    }
    void Clear() override {
        FItems.clear();
        FCount = 0;
    }
    void Grow() override { FItems.resize(size_t(GrowCapacity(int(FItems.size())))); }

    const T &GetItems(int index) const {
        CheckIndex(index);
        return FItems[size_t(index)];
    }
    void SetItems(int index, const T &value) {
        CheckIndex(index);
        FItems[size_t(index)] = value;
    }
    const T &operator[](int index) const { return GetItems(index); }
    int Add(const T &value) {
        if (FCount == int(FItems.size()))
            Grow();
        FItems[size_t(FCount)] = value;
        return FCount++;
    }

    void Assign(const TPersistent *source) override {
        const TROComplexType *s = ROComplexTypeOf(source);
        if (s && s->InheritsFrom(ClassInfo())) {
            const auto *src = static_cast<const TROValueArrayOf *>(s);
            Clear();
            Resize(src->FCount);
            for (int i = 0; i < FCount; ++i)
                FItems[size_t(i)] = src->FItems[size_t(i)];
            return;
        }
        TROArray::Assign(source);
    }
    void ReadComplex(TROSerializer &serializer) override {
        for (int i = 0; i < FCount; ++i) {
            const QString name = serializer.GetArrayElementName(GetItemType(), &FItems[size_t(i)]);
            T value = FItems[size_t(i)];
            if constexpr (std::is_same_v<T, qint32>)
                serializer.ReadInteger(name, value, i);
            else if constexpr (std::is_same_v<T, qint64>)
                serializer.ReadInt64(name, value, i);
            else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, Currency>)
                serializer.ReadDouble(name, value, i);
            else if constexpr (std::is_same_v<T, TDateTime>)
                serializer.ReadDateTime(name, value, i);
            else if constexpr (std::is_same_v<T, TGUID>)
                serializer.ReadGuid(name, value, i);
            else
                serializer.ReadUnicodeString(name, value, i);
            FItems[size_t(i)] = value;
        }
    }
    void WriteComplex(TROSerializer &serializer) override {
        for (int i = 0; i < FCount; ++i) {
            const T &value = FItems[size_t(i)];
            const QString name = serializer.GetArrayElementName(GetItemType(), &value);
            if constexpr (std::is_same_v<T, qint32>)
                serializer.WriteInteger(name, value, i);
            else if constexpr (std::is_same_v<T, qint64>)
                serializer.WriteInt64(name, value, i);
            else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, Currency>)
                serializer.WriteDouble(name, value, i);
            else if constexpr (std::is_same_v<T, TDateTime>)
                serializer.WriteDateTime(name, value, i);
            else if constexpr (std::is_same_v<T, TGUID>)
                serializer.WriteGuid(name, value, i);
            else
                serializer.WriteUnicodeString(name, value, i);
        }
    }

private:
    std::vector<T> FItems; // size() is the capacity
    int FCount = 0;
};

// An in-memory list of structures of one item class, on the class library's collection; never
// travels. Items are never empty.
class KVRTL_EXPORT TROCollection : public TCollection {
    KV_CLASS(TROCollection, TCollection)
public:
    // The item class must be a structure class (EROException otherwise).
    explicit TROCollection(const TClassInfo &itemClass);
    ~TROCollection() override;

    // A new empty item of the item class, owned by the collection.
    TROComplexType *AddItem() { return static_cast<TROComplexType *>(Add()); }
    // EListError "List index out of bounds (%d)" outside 0..Count-1.
    TROComplexType *GetItem(int index) const { return static_cast<TROComplexType *>(Items(index)); }
    // Assigns the value's members into the existing item; the caller keeps the value.
    void SetItem(int index, const TROComplexType *value) { TCollection::SetItems(index, value); }

protected:
    static const TClassInfo &CheckItemClass(const TClassInfo &itemClass,
                                            const TClassInfo &declared);
    // Empties the collection, then appends a clone of each element (empty slots are skipped:
    // a collection holds no empty item). The array is unchanged.
    void LoadItemsFromArray(const TROStructArray &array);
    // Clears the array, then appends a clone of each item. The collection is unchanged.
    void SaveItemsToArray(TROStructArray &array) const;
};

// A generated collection: class TDoctorCollection : public TROCollectionOf<TDoctor> {...};
// a descendant structure's collection derives from its base's with the item class given.
template <class T> class TROCollectionOf : public TROCollection {
public:
    TROCollectionOf()
        : TROCollection(T::StaticClassInfo()) {}
    // The item class must be T's or a descendant's (EROException otherwise).
    explicit TROCollectionOf(const TClassInfo &itemClass)
        : TROCollection(CheckItemClass(itemClass, T::StaticClassInfo())) {}

    T *Add() { return static_cast<T *>(AddItem()); }
    T *GetItems(int index) const { return static_cast<T *>(GetItem(index)); }
    void SetItems(int index, const T *value) { SetItem(index, value); }
    T *operator[](int index) const { return GetItems(index); }
};
