#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TStrings;
class TZOLTConstList;

// Constant lists: the system's tables of fixed codes (what a column stores or the server is
// sent) and their captions. A list is a descendant that creates its items as it is built and
// keeps typed references to them, so code compares against List.Insurance->ID, never against a
// literal:
//
//     class TVisitRespTypes : public TZOLTConstListStr
//     {
//     public:
//         TZOLTConstItemStr *const Insurance = AddItem("I", "Patient/Insurance");
//         TZOLTConstItemStr *const Employer = AddItem("E", "Employer");
//     };
//
// Items of a descendant item class are made with AddItem<TMyItem>(id, name, more...), which
// constructs TMyItem(nullptr, id, name, more...) and adds it. Lookups compare exactly, with
// letter case, and the first match wins.

class KVCORE_EXPORT TZOLTConstItem : public TObject {
public:
    // Joins List, when given, through TZOLTConstList::Add: the duplicate check runs before the
    // item joins, and a refused item is destroyed with the exception. Items that join a list so
    // are made with new; the list owns them.
    TZOLTConstItem(TZOLTConstList *List, const QString &AName);
    ~TZOLTConstItem() override;

    QString Name; // the caption

protected:
    // For descendants: set the fields first, then Join, so the check sees the whole item.
    explicit TZOLTConstItem(const QString &AName);
    void Join(TZOLTConstList *List);
};

class KVCORE_EXPORT TZOLTConstItemInt : public TZOLTConstItem {
public:
    TZOLTConstItemInt(TZOLTConstList *List, int AID, const QString &AName);
    ~TZOLTConstItemInt() override;

    qint32 ID = 0;
};

class KVCORE_EXPORT TZOLTConstItemStr : public TZOLTConstItem {
public:
    TZOLTConstItemStr(TZOLTConstList *List, const QString &AID, const QString &AName);
    ~TZOLTConstItemStr() override;

    QString ID;
};

// Owns its items, in insertion order: the order captions are offered to the user.
class KVCORE_EXPORT TZOLTConstList : public TObject {
public:
    explicit TZOLTConstList(int Capacity = 0);
    TZOLTConstList(const TZOLTConstList &) = delete;
    TZOLTConstList &operator=(const TZOLTConstList &) = delete;
    ~TZOLTConstList() override;

    // Raises when Item may not join this list.
    virtual void DuplicateCheck(const TZOLTConstItem *Item) = 0;
    // Checks, then appends; the list owns the item from then on (a refused raw item stays the
    // caller's, a refused unique one is destroyed). Returns the new index.
    int Add(TZOLTConstItem *Item);
    int Add(std::unique_ptr<TZOLTConstItem> Item);
    // Makes T(nullptr, args...) and adds it.
    template <class T, class... TArgs> T *AddItem(TArgs &&...Args) {
        auto Item = std::make_unique<T>(nullptr, std::forward<TArgs>(Args)...);
        T *Result = Item.get();
        Add(std::move(Item));
        return Result;
    }

    int Count() const { return int(Items.size()); }
    TZOLTConstItem *Item(int Index) const;

    int GetItemIndexByName(const QString &ItemName) const;
    virtual TZOLTConstItem *GetItemByName(const QString &ItemName) const;

protected:
    std::vector<std::unique_ptr<TZOLTConstItem>> Items;

private:
    int Add(std::unique_ptr<TZOLTConstItem> Item, bool DestroyRefused);
};

// String-keyed: no two items share an ID, nor two items a non-empty name.
class KVCORE_EXPORT TZOLTConstListStr : public TZOLTConstList {
public:
    using TZOLTConstList::TZOLTConstList;
    ~TZOLTConstListStr() override;

    using TZOLTConstList::AddItem;
    TZOLTConstItemStr *AddItem(const QString &ID, const QString &Name);
    // Builds a list from chosen items of another.
    TZOLTConstItemStr *CopyItem(const TZOLTConstItemStr &Item);

    void DuplicateCheck(const TZOLTConstItem *Item) override;
    TZOLTConstItemStr *Item(int Index) const;

    // Clears both, then adds each code to Vals and its caption to Desc, in list order: the
    // value and display lists of a combo box.
    virtual void FillList(TStrings &Vals, TStrings &Desc) const;
    virtual void FillListNamesOnly(TStrings &Names) const;
    int GetItemIndexByID(const QString &ItemID) const;
    virtual TZOLTConstItemStr *GetItemByID(const QString &ItemID) const;
    TZOLTConstItemStr *GetItemByName(const QString &ItemName) const override;
    // The caption of the code, or "Unknown".
    QString GetItemName(const QString &ItemID) const;
    // The code of the caption, or an empty text.
    QString GetItemID(const QString &ItemName) const;
};

// Integer-keyed: duplicates are accepted, and lookups find the first.
class KVCORE_EXPORT TZOLTConstListInt : public TZOLTConstList {
public:
    using TZOLTConstList::TZOLTConstList;
    ~TZOLTConstListInt() override;

    using TZOLTConstList::AddItem;
    TZOLTConstItemInt *AddItem(int ID, const QString &Name);

    void DuplicateCheck(const TZOLTConstItem *Item) override;
    TZOLTConstItemInt *Item(int Index) const;

    // As the string-keyed list, with the codes as decimal text.
    virtual void FillList(TStrings &Vals, TStrings &Desc) const;
    int GetItemIndexByID(int ItemID) const;
    virtual TZOLTConstItemInt *GetItemByID(int ItemID) const;
    TZOLTConstItemInt *GetItemByName(const QString &ItemName) const override;
    // The caption of the code, or "Unknown".
    QString GetItemName(int ItemID) const;
    // The code of the caption, or -1.
    int GetItemID(const QString &ItemName) const;
};

// The base of classes that group several constant lists.
class KVCORE_EXPORT TZOLTConst : public TObject {
public:
    TZOLTConst();
    ~TZOLTConst() override;
};
