/*
 * Keeps lists of ID and name pairs and looks them up in either direction, with the lists
 * themselves owned by a container. A list registers with its TZOLTConsts on construction and takes
 * itself off on destruction, and the container deletes the ones still registered. Add refuses
 * duplicates before storing an item, so the lookups, which scan from the front, have one possible
 * match for an ID or a non-empty name.
 */
#include "ZOLT.ConstHelper.h"

#include "uZOLTSharedResourceStrings.h"

#include "RTL/Components.h"
#include "RTL/Strings.h"

#include <algorithm>

namespace ZOLT::ConstHelper {

KV_DEFINE_EXCEPTION(EZOLTConstDuplicate)

// -- container and children

TZOLTConstChild::TZOLTConstChild(TZOLTConsts *Owner)
    : FOwner(Owner) {
    // Registering hands over ownership: the container will call delete on this object, so a child
    // with an owner must be made with new. Without an owner, its maker frees it.
    if (FOwner)
        FOwner->FChildList.push_back(this);
}

// Lets a child be deleted before its container without leaving a dangling pointer in the list.
TZOLTConstChild::~TZOLTConstChild() {
    if (FOwner) {
        auto &List = FOwner->FChildList;
        List.erase(std::remove(List.begin(), List.end(), this), List.end());
    }
}

TZOLTConsts::TZOLTConsts() = default;

// The loop ends only because the child's destructor shrinks the list. It runs in the destructor's
// body, while FChildList still exists for the children to use.
TZOLTConsts::~TZOLTConsts() {
    // Last made first; each child takes itself off the list as it goes.
    while (!FChildList.empty())
        delete FChildList.back();
}

TZOLTConstChild *TZOLTConsts::Child(int Index) const {
    if (Index < 0 || Index >= ChildCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FChildList[std::size_t(Index)];
}

// -- items and lists

TZOLTConstItem::TZOLTConstItem(const QString &AID, const QString &AName)
    : FID(AID)
    , FName(AName) {}

TZOLTConstItem::~TZOLTConstItem() = default;

TZOLTConstItemList::TZOLTConstItemList(TZOLTConsts *Owner)
    : TZOLTConstChild(Owner) {}

TZOLTConstItemList::~TZOLTConstItemList() = default;

// typeid looks at the object's actual class, so a message from a derived list carries that class's
// name.
QString TZOLTConstItemList::ListClassName() const {
    return KVClassDetail::ClassNameOf(typeid(*this));
}

void TZOLTConstItemList::RaiseDuplicate(const QString &Kind, const QString &ID,
                                        const QString &Name) const {
    throw EZOLTConstDuplicate(ListClassName() + QStringLiteral(": Duplicate value for ") + Kind +
                              QStringLiteral(" (ID:") + ID + QStringLiteral(", Name:") + Name +
                              QStringLiteral(")"));
}

TZOLTConstItem *TZOLTConstItemList::Add(const QString &ID, const QString &Name) {
    DuplicateCheck(ID, Name);
    return Append(std::make_unique<TZOLTConstItem>(ID, Name));
}

// Makes no duplicate check of its own; a caller other than Add has to run DuplicateCheck first.
// The list owns the item, and the returned pointer stays good as the list grows, since only the
// unique_ptr moves.
TZOLTConstItem *TZOLTConstItemList::Append(std::unique_ptr<TZOLTConstItem> Item) {
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

// The ID is tested first, so an item clashing on both is reported for its ID. Empty names may
// repeat: ("1", "") and ("2", "") can both be added, but a second "1" raises whatever its name.
void TZOLTConstItemList::DuplicateCheck(const QString &ID, const QString &Name) const {
    if (GetItemIndexByID(ID) >= 0)
        RaiseDuplicate(QStringLiteral("ID"), ID, Name);
    if (!Name.isEmpty() && GetItemIndexByName(Name) >= 0)
        RaiseDuplicate(QStringLiteral("Name"), ID, Name);
}

TZOLTConstItem *TZOLTConstItemList::GetItem(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)].get();
}

TZOLTConstItem *TZOLTConstItemList::GetItemByID(const QString &ID) const {
    const int Index = GetItemIndexByID(ID);
    return Index < 0 ? nullptr : GetItem(Index);
}

TZOLTConstItem *TZOLTConstItemList::GetItemByName(const QString &Name) const {
    const int Index = GetItemIndexByName(Name);
    return Index < 0 ? nullptr : GetItem(Index);
}

// Compares exactly, letter case included, and gives -1 when nothing matches.
int TZOLTConstItemList::GetItemIndexByID(const QString &ID) const {
    for (int I = 0; I < Count(); ++I)
        if (FItems[std::size_t(I)]->ID() == ID)
            return I;
    return -1;
}

// An empty Name finds the first unnamed item, as unnamed items can be stored more than once.
int TZOLTConstItemList::GetItemIndexByName(const QString &Name) const {
    for (int I = 0; I < Count(); ++I)
        if (FItems[std::size_t(I)]->Name() == Name)
            return I;
    return -1;
}

QString TZOLTConstItemList::GetItemID(const QString &Name) const {
    const TZOLTConstItem *Item = GetItemByName(Name);
    return Item ? Item->ID() : QString();
}

QString TZOLTConstItemList::GetItemName(const QString &ID) const {
    return GetItemNameDef(ID, sZOLTUnknown());
}

// Default stands in only for an unknown ID. An item stored with an empty name returns that empty
// name.
QString TZOLTConstItemList::GetItemNameDef(const QString &ID, const QString &Default) const {
    const TZOLTConstItem *Item = GetItemByID(ID);
    return Item ? Item->Name() : Default;
}

// Both lists are filled in step, so the same index gives an item's ID in Vals and its name in
// Desc, provided they keep the order of adding. They must be two separate objects.
void TZOLTConstItemList::FillList(TStrings &Vals, TStrings &Desc) const {
    Vals.Clear();
    Desc.Clear();
    for (const auto &Item : FItems) {
        Vals.Add(Item->ID());
        Desc.Add(Item->Name());
    }
}

void TZOLTConstItemList::FillListNamesOnly(TStrings &Names) const {
    Names.Clear();
    for (const auto &Item : FItems)
        Names.Add(Item->Name());
}

} // namespace ZOLT::ConstHelper
