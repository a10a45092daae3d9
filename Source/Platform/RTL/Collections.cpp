/*
 * Keeps owning lists of items in which list and item point at each other. Both sides of that link
 * change only in InsertItem and RemoveItem, which SetCollection and the item's destructor call, so
 * deleting an item also takes it off its list. Update notices are held back while FUpdateCount is
 * above zero; Notify calls are not.
 */
#include "RTL/Collections.h"

#include <algorithm>
#include <memory>

// ---- TCollectionItem

KV_DEFINE_CLASS(TCollectionItem, TPersistent)

TCollectionItem::TCollectionItem(TCollection *collection) {
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem() {
    if (FCollection)
        FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection *value) {
    if (value == FCollection)
        return;
    // Leaving the old collection first keeps an item from being listed, and later deleted, by two
    // owners.
    if (FCollection)
        FCollection->RemoveItem(this);
    if (value)
        value->InsertItem(this);
}

int TCollectionItem::Index() const {
    return FCollection ? int(FCollection->FItems.indexOf(const_cast<TCollectionItem *>(this))) : -1;
}

void TCollectionItem::SetIndex(int value) {
    const int current = Index();
    if (current < 0)
        return;
    // With three items, SetIndex(9) moves to 2 and SetIndex(-1) to 0.
    value = std::clamp(value, 0, FCollection->Count() - 1);
    if (value == current)
        return;
    FCollection->FItems.move(current, value);
    Changed(true);
}

QString TCollectionItem::DisplayName() const {
    return ClassName();
}

void TCollectionItem::SetDisplayName(const QString &) {
    Changed(false);
}

QString TCollectionItem::GetNamePath() const {
    if (!FCollection)
        return ClassName();
    return QStringLiteral("%1[%2]").arg(FCollection->GetNamePath()).arg(Index());
}

void TCollectionItem::Changed(bool allItems) {
    if (FCollection && FCollection->FUpdateCount == 0)
        FCollection->Update(allItems ? nullptr : this);
}

TPersistent *TCollectionItem::GetOwner() const {
    return FCollection;
}

// ---- TCollection

KV_DEFINE_CLASS(TCollection, TPersistent)

TCollection::TCollection(const TClassInfo &itemClass)
    : FItemClass(&itemClass) {
    if (!itemClass.InheritsFrom(TCollectionItem::StaticClassInfo()))
        throw EInvalidCast(
            QStringLiteral("%1 is not a collection item class").arg(itemClass.ClassName()));
}

TCollection::~TCollection() {
    // No notices while the collection goes.
    FUpdateCount = 1;
    // Each delete shortens FItems through RemoveItem, which ends the loop. The Notify calls made
    // on the way reach the empty base version, as descendants are already destroyed.
    while (!FItems.isEmpty())
        delete FItems.last();
}

TCollectionItem *TCollection::Items(int index) const {
    if (index < 0 || index >= FItems.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems.at(index);
}

void TCollection::SetItems(int index, const TCollectionItem *value) {
    Items(index)->Assign(value);
}

TCollectionItem *TCollection::Add() {
    // The pointer holds the new object until the cast succeeds, so a wrong class is freed when the
    // exception leaves.
    std::unique_ptr<TPersistent> created(FItemClass->Create(nullptr));
    auto *item = dynamic_cast<TCollectionItem *>(created.get());
    if (!item)
        throw EInvalidCast(
            QStringLiteral("%1 is not a collection item class").arg(FItemClass->ClassName()));
    created.release();
    item->SetCollection(this);
    return item;
}

TCollectionItem *TCollection::Insert(int index) {
    TCollectionItem *item = Add();
    // The item is appended first, so cnAdded and the first Update see it at the end, before it
    // moves.
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index) {
    TCollectionItem *item = Items(index);
    // Deleting this way sends cnDeleting and then, from the destructor, cnExtracting; Clear sends
    // only the latter.
    Notify(item, TCollectionNotification::cnDeleting);
    delete item;
}

void TCollection::Clear() {
    if (FItems.isEmpty())
        return;
    BeginUpdate();
    try {
        while (!FItems.isEmpty())
            delete FItems.last();
    } catch (...) {
        // Without this the count would stay raised after an exception and hold back all later
        // updates.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem *TCollection::FindItemID(int id) const {
    for (TCollectionItem *item : FItems)
        if (item->FID == id)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    // After two BeginUpdate calls, the first EndUpdate goes from 2 to 1 silently and the second
    // reaches 0 and reports. A surplus call does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

void TCollection::Assign(const TPersistent *source) {
    const auto *other = dynamic_cast<const TCollection *>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Clear would otherwise destroy the very items about to be copied.
    if (other == this)
        return;
    BeginUpdate();
    try {
        Clear();
        for (const TCollectionItem *item : other->FItems)
            Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QString TCollection::GetNamePath() const {
    const TPersistent *owner = GetOwner();
    if (!owner)
        return ClassName();
    const QString ownerPath = owner->GetNamePath();
    // Under an owner whose path is Grid1, this gives Grid1.TOwnedCollection, and its third item
    // adds [2].
    return ownerPath.isEmpty() ? ClassName() : ownerPath + QLatin1Char('.') + ClassName();
}

void TCollection::Update(TCollectionItem *) {}

void TCollection::Notify(TCollectionItem *, TCollectionNotification) {}

void TCollection::Changed() {
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem *item) {
    FItems.append(item);
    item->FCollection = this;
    // FNextID is never reset, not even by Clear: after items 0 to 2 are cleared, the next one gets
    // 3. An item that leaves and returns also gets a new ID.
    item->FID = FNextID++;
    Notify(item, TCollectionNotification::cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem *item) {
    // Sent while the item is still linked, so an override can still read its Index and Collection.
    Notify(item, TCollectionNotification::cnExtracting);
    FItems.removeOne(item);
    item->FCollection = nullptr;
    Changed();
}

// ---- TOwnedCollection

KV_DEFINE_CLASS(TOwnedCollection, TCollection)

TOwnedCollection::TOwnedCollection(TPersistent *owner, const TClassInfo &itemClass)
    : TCollection(itemClass)
    , FOwner(owner) {}

TOwnedCollection::~TOwnedCollection() = default;

void MoveCollectionItems(TCollection &from, TCollection &to) {
    to.Clear();
    // Taking item 0 each time keeps the order, as the next item slides into its place. Moved items
    // get new IDs from the receiving collection.
    while (from.Count() > 0)
        from.Items(0)->SetCollection(&to);
}
