/*
 * Holds an ordered list of parameter items, which it owns, and converts their values to and from
 * ID=value lines. Reading only fills items that already exist, matched by ID, so the items must be
 * added before any text is read.
 */
#include "uZOLTParamCollection.h"

#include "RTL/SysUtils.h"

TZOLTParamCollItem::TZOLTParamCollItem() = default;

TZOLTParamCollItem::~TZOLTParamCollItem() = default;

TZOLTParamCollection::TZOLTParamCollection() = default;

TZOLTParamCollection::~TZOLTParamCollection() = default;

TZOLTParamCollItem *TZOLTParamCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)].get();
}

int TZOLTParamCollection::Add(TZOLTParamCollItem *Item) {
    // The collection owns Item from here on, so the caller must not delete it. Item must not be
    // null.
    FItems.emplace_back(Item);
    Item->Owner = this;
    return Count() - 1;
}

TZOLTParamCollItem *TZOLTParamCollection::Add() {
    auto *Item = new TZOLTParamCollItem;
    Add(Item);
    return Item;
}

void TZOLTParamCollection::Clear() {
    // Frees the items, so pointers obtained earlier from Add or a lookup become invalid.
    FItems.clear();
}

TZOLTParamCollItem *TZOLTParamCollection::ItemByID(const QString &ItemID) const {
    for (const auto &Item : FItems)
        if (Item->ID == ItemID)
            return Item.get();
    throw Exception(QStringLiteral("Could not find Item: ") + ItemID);
}

TZOLTParamCollItem *TZOLTParamCollection::GetItemByObj(const TObject *AObj) const {
    if (!AObj)
        return nullptr;
    for (const auto &Item : FItems)
        if (Item->Obj == AObj)
            return Item.get();
    return nullptr;
}

TStrings &TZOLTParamCollection::BuildStrings() {
    // The result is a buffer the collection reuses, so the next call overwrites it. Items with
    // values 1, empty and 3 under A, B and C give "A=1" and "C=3".
    FStrings.Clear();
    for (const auto &Item : FItems)
        if (!Item->Value().isEmpty())
            FStrings.Add(Item->ID + QLatin1Char('=') + Item->Value());
    return FStrings;
}

QString TZOLTParamCollection::BuildString() {
    return BuildStrings().ToStringList().join(QStringLiteral("\r\n"));
}

void TZOLTParamCollection::ReadFromStrings(const TStrings &StrList) {
    for (const auto &Item : FItems) {
        const int Index = StrList.IndexOfName(Item->ID);
        // An item without a line keeps its value, and lines that match no item are ignored.
        if (Index >= 0)
            Item->SetValue(StrList.ValueFromIndex(Index));
    }
}

void TZOLTParamCollection::ReadFromString(const QString &SomeStr) {
    TStringList Lines;
    Lines.SetText(SomeStr);
    ReadFromStrings(Lines);
}

bool TZOLTParamCollection::CheckValidity(QString &ErrMsg) const {
    for (const auto &Item : FItems)
        if (!Item->IsValid()) {
            // Only the first invalid item is reported; ErrMsg stays untouched when all are valid.
            ErrMsg = Item->DisplayText +
                     QStringLiteral(" cannot be blank.  Please enter a value for it.");
            return false;
        }
    return true;
}
