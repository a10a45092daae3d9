#pragma once

#include "KVCoreGlobal.h"
#include "uZOLTSharedResourceStrings.h"

#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <QString>

#include <memory>
#include <vector>

class TStrings;

// The framework core's older lists (uZOLTConstHelper.h) have a TZOLTConstItem of their own, so
// this unit's classes live in its namespace; every name but the item class is also global.
namespace ZOLT::ConstHelper {

class TZOLTConsts;

// Typed constant tables: a stored code (ID) and its caption (Name) per item, and for a typed
// list an enumeration value as well, so code handles TSex::sexMale while the database keeps 'M'.
// Newer than the string- and integer-keyed lists of uZOLTConstHelper.h, and independent of them.
//
// A container (TZOLTConsts) owns its lists, a list owns its items. Descendants create their
// lists and items in their member initialisers, so the declaration order is the order of the
// table, and keep typed pointers to them:
//
//     class TSexConsts : public TZOLTConstItemTypedList<TSex> {
//     public:
//         using TZOLTConstItemTypedList::TZOLTConstItemTypedList;
//         TItem *const Male = Add("M", "Male", TSex::sexMale);
//     };
//
// A container makes its lists in its constructor's initialiser list (as TCommonConsts does), not
// in default member initialisers: GCC 12 leaks the object of a new-expression there whose
// constructor throws.
//
// Look-ups by ID and name compare exactly, with letter case; the first match wins.

// "<list class>: Duplicate value for <ID|Name|Typed> (ID:<id>, Name:<name>)".
KV_DECLARE_EXCEPTION(EZOLTConstDuplicate, Exception, KVCORE_EXPORT)

class KVCORE_EXPORT TZOLTConstChild : public TObject {
public:
    // Joins Owner's list when one is given; the owner frees it. A child whose construction
    // fails leaves the list again as it goes.
    explicit TZOLTConstChild(TZOLTConsts *Owner = nullptr);
    ~TZOLTConstChild() override;
    TZOLTConstChild(const TZOLTConstChild &) = delete;
    TZOLTConstChild &operator=(const TZOLTConstChild &) = delete;

    TZOLTConsts *Owner() const { return FOwner; }

private:
    friend class TZOLTConsts;
    TZOLTConsts *FOwner = nullptr;
};

class KVCORE_EXPORT TZOLTConsts : public TObject {
public:
    TZOLTConsts();
    ~TZOLTConsts() override;
    TZOLTConsts(const TZOLTConsts &) = delete;
    TZOLTConsts &operator=(const TZOLTConsts &) = delete;

    int ChildCount() const { return int(FChildList.size()); }
    TZOLTConstChild *Child(int Index) const;

private:
    friend class TZOLTConstChild;
    // Owning: the destructor frees every child still listed.
    std::vector<TZOLTConstChild *> FChildList;
};

class KVCORE_EXPORT TZOLTConstItem : public TObject {
public:
    TZOLTConstItem(const QString &AID, const QString &AName);
    ~TZOLTConstItem() override;

    const QString &ID() const { return FID; }
    const QString &Name() const { return FName; }

private:
    QString FID;
    QString FName;
};

class KVCORE_EXPORT TZOLTConstItemList : public TZOLTConstChild {
public:
    explicit TZOLTConstItemList(TZOLTConsts *Owner = nullptr);
    ~TZOLTConstItemList() override;

    // DuplicateCheck, then appends a new item and answers it.
    virtual TZOLTConstItem *Add(const QString &ID, const QString &Name);
    // An existing ID raises for "ID"; a non-empty name already used raises for "Name".
    virtual void DuplicateCheck(const QString &ID, const QString &Name) const;

    int Count() const { return int(FItems.size()); }
    // EListError outside the list.
    TZOLTConstItem *GetItem(int Index) const;
    TZOLTConstItem *GetItemByID(const QString &ID) const;
    TZOLTConstItem *GetItemByName(const QString &Name) const;
    int GetItemIndexByID(const QString &ID) const;
    int GetItemIndexByName(const QString &Name) const;
    // Empty when no item has the name.
    QString GetItemID(const QString &Name) const;
    // "Unknown" when no item has the ID.
    QString GetItemName(const QString &ID) const;
    QString GetItemNameDef(const QString &ID, const QString &Default) const;

    // Clears both, then the IDs into Vals and the names into Desc, in insertion order: the
    // value and display lists of an ID combo box.
    void FillList(TStrings &Vals, TStrings &Desc) const;
    void FillListNamesOnly(TStrings &Names) const;

protected:
    // The list's own class name, as its messages name it.
    QString ListClassName() const;
    [[noreturn]] void RaiseDuplicate(const QString &Kind, const QString &ID,
                                     const QString &Name) const;
    // Appends after the checks; the list owns the item.
    TZOLTConstItem *Append(std::unique_ptr<TZOLTConstItem> Item);

private:
    std::vector<std::unique_ptr<TZOLTConstItem>> FItems;
};

template <class T> class TZOLTConstItemTyped : public TZOLTConstItem {
public:
    TZOLTConstItemTyped(const QString &AID, T ATyped, const QString &AName)
        : TZOLTConstItem(AID, AName)
        , FTyped(ATyped) {}

    T Typed() const { return FTyped; }

private:
    T FTyped;
};

// Each enumeration value occurs once. The shared instances (the demographic enumerations and
// the diagnosis code set) are made once, in Common.Consts.Shared.cpp.
template <class T> class KVCORE_EXPORT TZOLTConstItemTypedList : public TZOLTConstItemList {
public:
    using TItem = TZOLTConstItemTyped<T>;

    explicit TZOLTConstItemTypedList(TZOLTConsts *Owner = nullptr);
    ~TZOLTConstItemTypedList() override;

    TItem *Add(const QString &ID, const QString &Name, T Typed);
    // A typed list takes typed items only: EInvalidOpException.
    TZOLTConstItem *Add(const QString &ID, const QString &Name) override;
    // The base check, then an enumeration value already used raises for "Typed".
    void DuplicateCheck(const QString &ID, const QString &Name, T Typed) const;
    using TZOLTConstItemList::DuplicateCheck;

    TItem *GetItem(int Index) const;
    TItem *GetItemByID(const QString &ID) const;
    TItem *GetItemByName(const QString &Name) const;
    TItem *GetItemByTyped(T Value) const;
    int GetItemIndexByTyped(T Value) const;

    using TZOLTConstItemList::GetItemID;
    using TZOLTConstItemList::GetItemName;
    // Empty for a value no item carries.
    QString GetItemID(T Value) const;
    // "Unknown" for a value no item carries.
    QString GetItemName(T Value) const;
    // "<list class>: Could not find ID: <id>" for an unknown ID.
    T GetItemTyped(const QString &ID) const;
    T GetItemTypedDef(const QString &ID, T Default) const;
};

// One shared instance of a container class, made on first use.
template <class T> class KVCORE_EXPORT TZOLTConstsFactory {
public:
    static T *Instance();
    // The same, for a unit's initialisation.
    static T *InitInstance();
    static void FreeInstance();

private:
    static std::unique_ptr<T> &Slot();
};

// -- template definitions: instantiated once, by the unit that declares the instance extern

template <class T>
TZOLTConstItemTypedList<T>::TZOLTConstItemTypedList(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner) {}

template <class T> TZOLTConstItemTypedList<T>::~TZOLTConstItemTypedList() = default;

template <class T>
typename TZOLTConstItemTypedList<T>::TItem *
TZOLTConstItemTypedList<T>::Add(const QString &ID, const QString &Name, T Typed) {
    DuplicateCheck(ID, Name, Typed);
    return static_cast<TItem *>(Append(std::make_unique<TItem>(ID, Typed, Name)));
}

template <class T>
TZOLTConstItem *TZOLTConstItemTypedList<T>::Add(const QString &ID, const QString &Name) {
    throw EInvalidOpException(ListClassName() + QStringLiteral(": Item needs a typed value"));
}

template <class T>
void TZOLTConstItemTypedList<T>::DuplicateCheck(const QString &ID, const QString &Name,
                                                T Typed) const {
    TZOLTConstItemList::DuplicateCheck(ID, Name);
    if (GetItemIndexByTyped(Typed) >= 0)
        RaiseDuplicate(QStringLiteral("Typed"), ID, Name);
}

template <class T>
typename TZOLTConstItemTypedList<T>::TItem *TZOLTConstItemTypedList<T>::GetItem(int Index) const {
    // Add lets typed items in only.
    return static_cast<TItem *>(TZOLTConstItemList::GetItem(Index));
}

template <class T>
typename TZOLTConstItemTypedList<T>::TItem *
TZOLTConstItemTypedList<T>::GetItemByID(const QString &ID) const {
    return static_cast<TItem *>(TZOLTConstItemList::GetItemByID(ID));
}

template <class T>
typename TZOLTConstItemTypedList<T>::TItem *
TZOLTConstItemTypedList<T>::GetItemByName(const QString &Name) const {
    return static_cast<TItem *>(TZOLTConstItemList::GetItemByName(Name));
}

template <class T>
typename TZOLTConstItemTypedList<T>::TItem *
TZOLTConstItemTypedList<T>::GetItemByTyped(T Value) const {
    const int Index = GetItemIndexByTyped(Value);
    return Index < 0 ? nullptr : GetItem(Index);
}

template <class T> int TZOLTConstItemTypedList<T>::GetItemIndexByTyped(T Value) const {
    for (int I = 0; I < Count(); ++I)
        if (GetItem(I)->Typed() == Value)
            return I;
    return -1;
}

template <class T> QString TZOLTConstItemTypedList<T>::GetItemID(T Value) const {
    const TItem *Item = GetItemByTyped(Value);
    return Item ? Item->ID() : QString();
}

template <class T> QString TZOLTConstItemTypedList<T>::GetItemName(T Value) const {
    const TItem *Item = GetItemByTyped(Value);
    return Item ? Item->Name() : sZOLTUnknown();
}

template <class T> T TZOLTConstItemTypedList<T>::GetItemTyped(const QString &ID) const {
    const TItem *Item = GetItemByID(ID);
    if (!Item)
        throw Exception(ListClassName() + QStringLiteral(": Could not find ID: ") + ID);
    return Item->Typed();
}

template <class T>
T TZOLTConstItemTypedList<T>::GetItemTypedDef(const QString &ID, T Default) const {
    const TItem *Item = GetItemByID(ID);
    return Item ? Item->Typed() : Default;
}

template <class T> std::unique_ptr<T> &TZOLTConstsFactory<T>::Slot() {
    static std::unique_ptr<T> FInstance;
    return FInstance;
}

template <class T> T *TZOLTConstsFactory<T>::Instance() {
    std::unique_ptr<T> &Held = Slot();
    if (!Held)
        Held = std::make_unique<T>();
    return Held.get();
}

template <class T> T *TZOLTConstsFactory<T>::InitInstance() {
    return Instance();
}

template <class T> void TZOLTConstsFactory<T>::FreeInstance() {
    Slot().reset();
}

} // namespace ZOLT::ConstHelper

using ZOLT::ConstHelper::EZOLTConstDuplicate;
using ZOLT::ConstHelper::TZOLTConstChild;
using ZOLT::ConstHelper::TZOLTConstItemList;
using ZOLT::ConstHelper::TZOLTConstItemTyped;
using ZOLT::ConstHelper::TZOLTConstItemTypedList;
using ZOLT::ConstHelper::TZOLTConsts;
using ZOLT::ConstHelper::TZOLTConstsFactory;
