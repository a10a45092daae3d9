#pragma once

#include "RTL/Components.h"
#include "RTL/KVRtlGlobal.h"

#include <QList>
#include <QString>

class TCollection;

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// One item of a collection. A descendant publishes the item's data; its class needs a
// parameterless constructor, as the collection and the component reader create items from the
// class information.
class KVRTL_EXPORT TCollectionItem : public TPersistent {
    KV_CLASS(TCollectionItem, TPersistent)

public:
    explicit TCollectionItem(TCollection *collection = nullptr);
    TCollectionItem(const TCollectionItem &) = delete;
    TCollectionItem &operator=(const TCollectionItem &) = delete;
    // Leaves its collection.
    ~TCollectionItem() override;

    TCollection *Collection() const { return FCollection; }
    // Moves the item into another collection, or out of any (nullptr; the caller then owns it).
    void SetCollection(TCollection *value);
    // Unique within the collection for the collection's lifetime, from 0.
    int ID() const { return FID; }
    int Index() const;
    // Moves the item to that position (clamped to the collection's range).
    void SetIndex(int value);
    // The class name unless a descendant names its items.
    virtual QString DisplayName() const;
    virtual void SetDisplayName(const QString &value);
    // "<collection's name path>[<index>]".
    QString GetNamePath() const override;

protected:
    // Tells the collection that this item (or, with allItems, every item) changed.
    void Changed(bool allItems);
    TPersistent *GetOwner() const override;

private:
    friend class TCollection;

    TCollection *FCollection = nullptr;
    int FID = 0;
};

// An owning list of items of one class, published by components as one property (streamed as
// a collection value).
class KVRTL_EXPORT TCollection : public TPersistent {
    KV_CLASS(TCollection, TPersistent)

public:
    // itemClass must be TCollectionItem or a descendant.
    explicit TCollection(const TClassInfo &itemClass);
    TCollection(const TCollection &) = delete;
    TCollection &operator=(const TCollection &) = delete;
    ~TCollection() override;

    const TClassInfo &ItemClass() const { return *FItemClass; }
    int Count() const { return int(FItems.size()); }
    // Raises EListError "List index out of bounds (%d)" outside 0..Count-1.
    TCollectionItem *Items(int index) const;
    // Assigns value to the item at index.
    void SetItems(int index, const TCollectionItem *value);
    // A new item of the item class, appended.
    TCollectionItem *Add();
    TCollectionItem *Insert(int index);
    void Delete(int index);
    void Clear();
    // nullptr when no item has that ID.
    TCollectionItem *FindItemID(int id) const;

    // Change notices (Update) wait until the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Another collection's items, each copied with its Assign; the item class stays ours.
    void Assign(const TPersistent *source) override;
    // The owner's name path and the property name are unknown to a plain collection: its class
    // name, or the owner's name path followed by "." and the class name.
    QString GetNamePath() const override;

    // Typed access for a descendant's items.
    template <class T> T *ItemsAs(int index) const { return static_cast<T *>(Items(index)); }

protected:
    // An item (nullptr: all of them, or the list itself) changed; called outside updates only.
    virtual void Update(TCollectionItem *item);
    virtual void Notify(TCollectionItem *item, TCollectionNotification action);
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem *item);
    void RemoveItem(TCollectionItem *item);

    const TClassInfo *FItemClass;
    QList<TCollectionItem *> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};

// A collection that knows its owner, so name paths and the designer reach the owning object.
class KVRTL_EXPORT TOwnedCollection : public TCollection {
    KV_CLASS(TOwnedCollection, TCollection)

public:
    TOwnedCollection(TPersistent *owner, const TClassInfo &itemClass);
    ~TOwnedCollection() override;

protected:
    TPersistent *GetOwner() const override { return FOwner; }

private:
    TPersistent *FOwner;
};

// Empties `to` and moves every item of `from` into it, in order (no copies are made).
KVRTL_EXPORT void MoveCollectionItems(TCollection &from, TCollection &to);
