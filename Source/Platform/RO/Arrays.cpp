#include "RO/Arrays.h"

#include "RTL/SysUtils.h"

namespace {
void AppendOwned(TROStructArray &array, std::unique_ptr<TROComplexType> item) {
    array.AddItem(item.get());
    item.release();
}
} // namespace

// -- TROArray

KV_DEFINE_CLASS(TROArray, TROComplexType)

TROArray::TROArray() = default;
TROArray::~TROArray() = default;

const TClassInfo *TROArray::GetItemClass() const {
    return nullptr;
}

int TROArray::GetItemSize() const {
    switch (GetItemType()) {
    case TROTypeKind::Int64:
    case TROTypeKind::Double:
    case TROTypeKind::Currency:
    case TROTypeKind::DateTime:
        return 8;
    default:
        return 4;
    }
}

void TROArray::SetItemRef(int, void *) {}

int TROArray::GetIndex(const QString &, const Variant &, int, int) const {
    return -1;
}

int TROArray::GrowCapacity(int capacity) {
    if (capacity > 64)
        return capacity + capacity / 4;
    if (capacity > 8)
        return capacity + 16;
    return capacity + 4;
}

void TROArray::CheckIndex(int index) const {
    if (index < 0 || index >= GetCount())
        throw EROException(QStringLiteral("Array index out of bounds (%1).").arg(index));
}

void TROArray::RaiseInvalidIndex(int index) {
    throw EROException(QStringLiteral("Invalid index %1").arg(index));
}

void TROArray::CheckNewCount(int elementCount) {
    if (elementCount < 0)
        throw EROException(QStringLiteral("Invalid array size %1").arg(elementCount));
}

// -- TROStructArray

KV_DEFINE_CLASS(TROStructArray, TROArray)

TROStructArray::TROStructArray() = default;
TROStructArray::~TROStructArray() = default;

TROComplexType *TROStructArray::GetItem(int index) const {
    CheckIndex(index);
    return FItems[size_t(index)].get();
}

void TROStructArray::SetItem(int index, TROComplexType *value) {
    CheckIndex(index);
    if (value && !value->InheritsFrom(*GetItemClass()))
        throw EROException(QStringLiteral("Class \"%1\" is not a descendant of \"%2\"")
                               .arg(value->ClassName(), GetItemClass()->ClassName()));
    if (FItems[size_t(index)].get() != value)
        FItems[size_t(index)].reset(value);
}

void *TROStructArray::GetItemRef(int index) {
    return GetItem(index);
}

void TROStructArray::SetItemRef(int index, void *ref) {
    SetItem(index, static_cast<TROComplexType *>(ref));
}

TROComplexType *TROStructArray::AddItem() {
    std::unique_ptr<TROComplexType> item = ROCreateInstance(*GetItemClass());
    TROComplexType *result = item.get();
    AppendOwned(*this, std::move(item));
    return result;
}

// When this raises, the value stays the caller's.
int TROStructArray::AddItem(TROComplexType *value) {
    if (value && !value->InheritsFrom(*GetItemClass()))
        throw EROException(QStringLiteral("Class \"%1\" is not a descendant of \"%2\"")
                               .arg(value->ClassName(), GetItemClass()->ClassName()));
    if (FCount == Capacity())
        Grow();
    FItems[size_t(FCount)].reset(value);
    return FCount++;
}

void TROStructArray::Delete(int index) {
    if (index < 0 || index >= FCount)
        RaiseInvalidIndex(index);
    FItems.erase(FItems.begin() + index);
    --FCount;
    FItems.resize(size_t(FCount));
}

void TROStructArray::Resize(int elementCount) {
    const int count = FCount;
    ResizeEmpty(elementCount);
    const TClassInfo &itemClass = *GetItemClass();
    for (int i = count; i < elementCount; ++i)
        FItems[size_t(i)] = ROCreateInstance(itemClass);
}

void TROStructArray::ResizeEmpty(int elementCount) {
    if (elementCount == FCount)
        return;
    CheckNewCount(elementCount);
    for (int i = FCount - 1; i >= elementCount; --i)
        FItems[size_t(i)].reset();
    // Slots past the count are always empty, so the new ones are too.
    FItems.resize(size_t(elementCount));
    FCount = elementCount;
}

void TROStructArray::Clear() {
    FItems.clear();
    FCount = 0;
}

void TROStructArray::Grow() {
    FItems.resize(size_t(GrowCapacity(Capacity())));
}

int TROStructArray::GetIndex(const QString &memberName, const Variant &value, int startFrom,
                             int options) const {
    const bool asText = options & (soIgnoreCase | soPartialKey);
    const Qt::CaseSensitivity cs = options & soIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString text = asText ? value.AsString() : QString();
    for (int i = std::max(startFrom, 0); i < FCount; ++i) {
        TROComplexType *item = FItems[size_t(i)].get();
        if (!item || !GetPropInfo(item, memberName))
            continue;
        const Variant member = GetPropValue(item, memberName, false);
        if (asText) {
            const QString s = member.AsString();
            if (options & soPartialKey ? s.startsWith(text, cs) : s.compare(text, cs) == 0)
                return i;
        } else if (member == value) {
            return i;
        }
    }
    return -1;
}

void TROStructArray::Assign(const TPersistent *source) {
    const TROComplexType *s = ROComplexTypeOf(source);
    if (!s || !s->InheritsFrom(ClassInfo())) {
        TROArray::Assign(source);
        return;
    }
    const auto *src = static_cast<const TROStructArray *>(s);
    if (src == this)
        return;
    Clear();
    for (int i = 0; i < src->FCount; ++i) {
        const TROComplexType *item = src->FItems[size_t(i)].get();
        if (item)
            AppendOwned(*this, item->Clone());
        else
            AddItem(nullptr);
    }
}

void TROStructArray::WriteComplex(TROSerializer &serializer) {
    const TClassInfo &itemClass = *GetItemClass();
    for (int i = 0; i < FCount; ++i) {
        TROComplexType *item = FItems[size_t(i)].get();
        serializer.WriteStruct(serializer.GetArrayElementName(TROTypeKind::Struct, item), item,
                               itemClass, i);
    }
}

void TROStructArray::ReadComplex(TROSerializer &serializer) {
    const TClassInfo &itemClass = *GetItemClass();
    for (int i = 0; i < FCount; ++i) {
        TROComplexType *held = FItems[size_t(i)].get();
        TROComplexType *ref = held;
        serializer.ReadStruct(serializer.GetArrayElementName(TROTypeKind::Struct, held), itemClass,
                              ref, i);
        if (ref != held) {
            std::unique_ptr<TROComplexType> guard(ref);
            SetItem(i, ref);
            guard.release();
        }
    }
}

// -- TROCollection

KV_DEFINE_CLASS(TROCollection, TCollection)

namespace {
const TClassInfo &StructureClass(const TClassInfo &itemClass) {
    if (!itemClass.InheritsFrom(TROComplexType::StaticClassInfo()))
        throw EROException(
            QStringLiteral("Class \"%1\" is not a structure class").arg(itemClass.ClassName()));
    return itemClass;
}
} // namespace

TROCollection::TROCollection(const TClassInfo &itemClass)
    : TCollection(StructureClass(itemClass)) {}

TROCollection::~TROCollection() = default;

const TClassInfo &TROCollection::CheckItemClass(const TClassInfo &itemClass,
                                                const TClassInfo &declared) {
    if (!itemClass.InheritsFrom(declared))
        throw EROException(QStringLiteral("Class \"%1\" is not a descendant of \"%2\"")
                               .arg(itemClass.ClassName(), declared.ClassName()));
    return itemClass;
}

void TROCollection::LoadItemsFromArray(const TROStructArray &array) {
    Clear();
    for (int i = 0; i < array.Count(); ++i) {
        const TROComplexType *element = array.GetItem(i);
        if (!element)
            continue;
        std::unique_ptr<TROComplexType> clone = element->Clone();
        CheckItemClass(clone->ClassInfo(), ItemClass());
        clone.release()->SetCollection(this);
    }
}

void TROCollection::SaveItemsToArray(TROStructArray &array) const {
    array.Clear();
    for (int i = 0; i < Count(); ++i)
        AppendOwned(array, GetItem(i)->Clone());
}
