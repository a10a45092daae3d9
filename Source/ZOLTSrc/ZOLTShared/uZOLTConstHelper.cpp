/*
 * Keeps ordered lists of code and caption pairs that own their items and can be searched by
 * either. Every item enters through one private Add, which first refuses an object the list
 * already holds and then asks the list's DuplicateCheck. The string and integer lists use that
 * check to admit only their own item kind, and their typed accessors cast without testing on the
 * strength of it. Lookups are linear scans, so the first match in insertion order is the one
 * returned.
 */
#include "uZOLTConstHelper.h"

#include "uZOLTSharedResourceStrings.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

// The list's own class name, as the duplicate message names it: unqualified, so a list in a
// namespace reads as it is declared.
QString ListClassName(const TZOLTConstList &List) {
    // typeid on a polymorphic reference gives the descendant's class. This holds even while the
    // descendant's member initialisers are adding items, since its bases are complete by then.
    int Status = 0;
    char *Demangled = abi::__cxa_demangle(typeid(List).name(), nullptr, nullptr, &Status);
    QString Name = QString::fromLatin1(Status == 0 && Demangled ? Demangled : typeid(List).name());
    // __cxa_demangle allocates the text with malloc, so it is released with free; on failure the
    // pointer is null and free does nothing.
    std::free(Demangled);
    // "ns::TMyList" becomes "TMyList". A template name is left whole, because the last "::" could
    // lie inside its arguments and the cut would leave only a fragment.
    if (!Name.contains(QLatin1Char('<'))) {
        const qsizetype Scope = Name.lastIndexOf(QLatin1String("::"));
        if (Scope >= 0)
            Name = Name.mid(Scope + 2);
    }
    return Name;
}

// The cast is unchecked and relies on CheckKind having run when the item was added. A null pointer
// stays null, which the typed GetItemByName functions depend on.
template <class TItem> TItem *Typed(const TZOLTConstItem *Item) {
    return static_cast<TItem *>(const_cast<TZOLTConstItem *>(Item));
}

// A list holds items of its own kind only, so its typed lookups can trust what they hold.
template <class TItem>
const TItem *CheckKind(const TZOLTConstList &List, const TZOLTConstItem *Item) {
    // A null item also fails the cast, so it is refused with the same exception.
    const auto *Result = dynamic_cast<const TItem *>(Item);
    if (!Result)
        throw EInvalidCast(ListClassName(List) + QStringLiteral(": Const item of another kind"));
    return Result;
}

} // namespace

// -- items

TZOLTConstItem::TZOLTConstItem(TZOLTConstList *List, const QString &AName)
    : Name(AName) {
    // At this point the object is still a plain TZOLTConstItem, so a list's check cannot see any
    // descendant part. The Int and Str items therefore use the other constructor and join from
    // their own bodies.
    Join(List);
}

TZOLTConstItem::TZOLTConstItem(const QString &AName)
    : Name(AName) {}

TZOLTConstItem::~TZOLTConstItem() = default;

void TZOLTConstItem::Join(TZOLTConstList *List) {
    if (List)
        List->Add(this);
}

TZOLTConstItemInt::TZOLTConstItemInt(TZOLTConstList *List, int AID, const QString &AName)
    : TZOLTConstItem(AName)
    , ID(AID) {
    Join(List);
}

TZOLTConstItemInt::~TZOLTConstItemInt() = default;

TZOLTConstItemStr::TZOLTConstItemStr(TZOLTConstList *List, const QString &AID, const QString &AName)
    : TZOLTConstItem(AName)
    , ID(AID) {
    Join(List);
}

TZOLTConstItemStr::~TZOLTConstItemStr() = default;

// -- TZOLTConstList

TZOLTConstList::TZOLTConstList(int Capacity) {
    if (Capacity > 0)
        Items.reserve(size_t(Capacity));
}

TZOLTConstList::~TZOLTConstList() = default;

int TZOLTConstList::Add(TZOLTConstItem *Item) {
    // A raw item usually arrives from its own constructor through Join. When the exception leaves
    // that constructor, the language destroys what was built and frees the memory, so the list
    // must not delete a refused item as well.
    return Add(std::unique_ptr<TZOLTConstItem>(Item), false);
}

int TZOLTConstList::Add(std::unique_ptr<TZOLTConstItem> Item) {
    return Add(std::move(Item), true);
}

int TZOLTConstList::Add(std::unique_ptr<TZOLTConstItem> Item, bool DestroyRefused) {
    // An item owned twice would be freed twice; the list keeps its own.
    for (const auto &Each : Items) {
        // This test compares addresses and must come before DuplicateCheck. A string item added
        // again would match its own ID there, and the unique_ptr would then destroy an object the
        // list still holds.
        if (Each == Item) {
            (void)Item.release();
            throw EListError(ListClassName(*this) + QStringLiteral(": Const item already added"));
        }
    }
    try {
        DuplicateCheck(Item.get());
    } catch (...) {
        if (!DestroyRefused)
            (void)Item.release();
        throw;
    }
    // The item is appended only after every check has passed, so a refusal leaves the list as it
    // was.
    Items.push_back(std::move(Item));
    return Count() - 1;
}

TZOLTConstItem *TZOLTConstList::Item(int Index) const {
    // The negative test is needed before the cast: -1 as size_t would be a huge index.
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return Items[size_t(Index)].get();
}

int TZOLTConstList::GetItemIndexByName(const QString &ItemName) const {
    for (int I = 0; I < Count(); ++I) {
        if (Items[size_t(I)]->Name == ItemName)
            return I;
    }
    return -1;
}

TZOLTConstItem *TZOLTConstList::GetItemByName(const QString &ItemName) const {
    const int Index = GetItemIndexByName(ItemName);
    return Index >= 0 ? Item(Index) : nullptr;
}

// -- TZOLTConstListStr

TZOLTConstListStr::~TZOLTConstListStr() = default;

TZOLTConstItemStr *TZOLTConstListStr::AddItem(const QString &ID, const QString &Name) {
    // The explicit template argument selects the base's AddItem; without it this function would
    // call itself.
    return AddItem<TZOLTConstItemStr>(ID, Name);
}

TZOLTConstItemStr *TZOLTConstListStr::CopyItem(const TZOLTConstItemStr &Item) {
    // Makes a new item for this list and leaves the source with its owner. Only ID and Name are
    // carried over, not the fields of a descendant item class.
    return AddItem(Item.ID, Item.Name);
}

void TZOLTConstListStr::DuplicateCheck(const TZOLTConstItem *Item) {
    const TZOLTConstItemStr *New = CheckKind<TZOLTConstItemStr>(*this, Item);
    // With ("I", "Patient/Insurance") in the list, ("I", "Other") and ("E", "Patient/Insurance")
    // are both refused, but ("i", "Other") is accepted. Empty names may repeat; an empty ID may
    // occur once.
    if (GetItemIndexByID(New->ID) >= 0 ||
        (!New->Name.isEmpty() && GetItemIndexByName(New->Name) >= 0))
        throw Exception(ListClassName(*this) + QStringLiteral(": Const item already used (ID:") +
                        New->ID + QStringLiteral(", Name:") + New->Name + QLatin1Char(')'));
}

TZOLTConstItemStr *TZOLTConstListStr::Item(int Index) const {
    return Typed<TZOLTConstItemStr>(TZOLTConstList::Item(Index));
}

// Both lists are filled in the same pass, so index n in Vals and in Desc belongs to the same item.
void TZOLTConstListStr::FillList(TStrings &Vals, TStrings &Desc) const {
    Vals.Clear();
    Desc.Clear();
    for (const auto &Each : Items) {
        Vals.Add(Typed<TZOLTConstItemStr>(Each.get())->ID);
        Desc.Add(Each->Name);
    }
}

void TZOLTConstListStr::FillListNamesOnly(TStrings &Names) const {
    Names.Clear();
    for (const auto &Each : Items)
        Names.Add(Each->Name);
}

int TZOLTConstListStr::GetItemIndexByID(const QString &ItemID) const {
    for (int I = 0; I < Count(); ++I) {
        if (Item(I)->ID == ItemID)
            return I;
    }
    return -1;
}

TZOLTConstItemStr *TZOLTConstListStr::GetItemByID(const QString &ItemID) const {
    const int Index = GetItemIndexByID(ItemID);
    return Index >= 0 ? Item(Index) : nullptr;
}

TZOLTConstItemStr *TZOLTConstListStr::GetItemByName(const QString &ItemName) const {
    return Typed<TZOLTConstItemStr>(TZOLTConstList::GetItemByName(ItemName));
}

QString TZOLTConstListStr::GetItemName(const QString &ItemID) const {
    // GetItemByID is virtual, so a descendant that overrides it changes this result too;
    // DuplicateCheck uses the non-virtual index lookup and is not affected.
    const TZOLTConstItemStr *Found = GetItemByID(ItemID);
    return Found ? Found->Name : sZOLTUnknown();
}

QString TZOLTConstListStr::GetItemID(const QString &ItemName) const {
    const TZOLTConstItemStr *Found = GetItemByName(ItemName);
    // An empty result can also be the ID of a real item; use GetItemByName to tell the two apart.
    return Found ? Found->ID : QString();
}

// -- TZOLTConstListInt

TZOLTConstListInt::~TZOLTConstListInt() = default;

TZOLTConstItemInt *TZOLTConstListInt::AddItem(int ID, const QString &Name) {
    return AddItem<TZOLTConstItemInt>(ID, Name);
}

void TZOLTConstListInt::DuplicateCheck(const TZOLTConstItem *Item) {
    // Only the kind is checked, yet the call cannot be dropped: Item and FillList cast to
    // TZOLTConstItemInt without testing.
    CheckKind<TZOLTConstItemInt>(*this, Item);
}

TZOLTConstItemInt *TZOLTConstListInt::Item(int Index) const {
    return Typed<TZOLTConstItemInt>(TZOLTConstList::Item(Index));
}

void TZOLTConstListInt::FillList(TStrings &Vals, TStrings &Desc) const {
    Vals.Clear();
    Desc.Clear();
    for (const auto &Each : Items) {
        Vals.Add(QString::number(Typed<TZOLTConstItemInt>(Each.get())->ID));
        Desc.Add(Each->Name);
    }
}

int TZOLTConstListInt::GetItemIndexByID(int ItemID) const {
    for (int I = 0; I < Count(); ++I) {
        // With two items of ID 5, the one added first is found, so its caption is what GetItemName
        // returns.
        if (Item(I)->ID == ItemID)
            return I;
    }
    return -1;
}

TZOLTConstItemInt *TZOLTConstListInt::GetItemByID(int ItemID) const {
    const int Index = GetItemIndexByID(ItemID);
    return Index >= 0 ? Item(Index) : nullptr;
}

TZOLTConstItemInt *TZOLTConstListInt::GetItemByName(const QString &ItemName) const {
    return Typed<TZOLTConstItemInt>(TZOLTConstList::GetItemByName(ItemName));
}

QString TZOLTConstListInt::GetItemName(int ItemID) const {
    const TZOLTConstItemInt *Found = GetItemByID(ItemID);
    return Found ? Found->Name : sZOLTUnknown();
}

int TZOLTConstListInt::GetItemID(const QString &ItemName) const {
    const TZOLTConstItemInt *Found = GetItemByName(ItemName);
    // An item may itself have the ID -1, so callers with such codes should test GetItemByName for
    // null instead.
    return Found ? Found->ID : -1;
}

// -- TZOLTConst

TZOLTConst::TZOLTConst() = default;

TZOLTConst::~TZOLTConst() = default;
