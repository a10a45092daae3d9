/*
 * Keeps an ordered list of text settings that it owns, and converts them to and from ID=Value
 * lines. Writing passes each non-empty value through StoredValue, which encrypts it, escapes it or
 * leaves it alone; reading passes the text through ValueOfStored, which goes by the mark at its
 * start. Items must exist with their IDs before reading, because lines fill items in but never
 * create them.
 */
#include "uZOLTParamCollection.h"

#include "uKelvaEncryption.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"

#include "RTL/SysUtils.h"

namespace {

const QString SEscapedParamValueMark = QStringLiteral("KVESC:");

// A value that itself starts with a mark has to be escaped as well, or reading would strip or
// decrypt it: "KVESC:a" is stored as "KVESC:KVESC:a", and reading removes just the first mark.
bool ParamValueNeedsEscape(const QString &Value) {
    return Value.contains(QLatin1Char('\r')) || Value.contains(QLatin1Char('\n')) ||
           Value.startsWith(SEscapedParamValueMark) || IsMarkedEncryptedValue(Value);
}

} // namespace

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
    FItems.clear();
}

TZOLTParamCollItem *TZOLTParamCollection::ItemByID(const QString &ItemID) const {
    for (const auto &Item : FItems)
        if (Item->ID == ItemID)
            return Item.get();
    throw Exception(QStringLiteral("Could not find Item: ") + ItemID);
}

TZOLTParamCollItem *TZOLTParamCollection::GetItemByObj(const TObject *AObj) const {
    // Items that were never rendered have a null Obj, so without this test a null argument would
    // match the first of them.
    if (!AObj)
        return nullptr;
    for (const auto &Item : FItems)
        if (Item->Obj == AObj)
            return Item.get();
    return nullptr;
}

void TZOLTParamCollection::SetEncryption(TInterfacePtr<IZOLTEncryption> Value) {
    FEncryption = std::move(Value);
}

IZOLTEncryption &TZOLTParamCollection::Encryption() {
    // The choice is made at first need and then kept, so an encryption given to the globals
    // afterwards has no effect here; setting a null one makes the next call choose again.
    if (!FEncryption) {
        const TZOLTGlobals *Globals = ZOLTGlobals();
        FEncryption = Globals && Globals->Encryption
                          ? Globals->Encryption
                          : TInterfacePtr<IZOLTEncryption>(NewInterfaced<TKelvaEncryption>());
    }
    return *FEncryption;
}

QString TZOLTParamCollection::StoredValue(const TZOLTParamCollItem &Item) {
    if (Item.Hidden)
        return EncryptMarkedValue(Encryption(), Item.Value());
    return ParamValueNeedsEscape(Item.Value())
               ? SEscapedParamValueMark + ZOLTLib::EscapeLineBreaks(Item.Value())
               : Item.Value();
}

QString TZOLTParamCollection::ValueOfStored(const TZOLTParamCollItem &Item, const QString &Stored) {
    // The mark decides, not Hidden, so an encrypted value still decrypts after its item stops
    // being hidden.
    if (Stored.startsWith(SEscapedParamValueMark))
        return ZOLTLib::UnescapeLineBreaks(Stored.mid(SEscapedParamValueMark.size()));
    if (!IsMarkedEncryptedValue(Stored))
        return Stored;
    try {
        return DecryptMarkedValue(Encryption(), Stored);
    } catch (const Exception &) {
        // Taking the encrypted text as the value would hand it on as a password.
        throw Exception(QStringLiteral("Could not decrypt Item: ") + Item.ID);
    }
}

TStrings &TZOLTParamCollection::BuildStrings() {
    // The list returned is the member itself, refilled by each call, so a caller's reference
    // changes with the next one. An empty value gets no line, which means that reading the lines
    // back leaves such an item's current value in place instead of clearing it.
    FStrings.Clear();
    for (const auto &Item : FItems)
        if (!Item->Value().isEmpty())
            FStrings.Add(Item->ID + QLatin1Char('=') + StoredValue(*Item));
    return FStrings;
}

QString TZOLTParamCollection::BuildString() {
    return BuildStrings().ToStringList().join(QStringLiteral("\r\n"));
}

void TZOLTParamCollection::ReadFromStrings(const TStrings &StrList) {
    // All values are read before any is set, so a damaged one leaves the items as they were.
    std::vector<std::pair<TZOLTParamCollItem *, QString>> Values;
    for (const auto &Item : FItems) {
        const int Index = StrList.IndexOfName(Item->ID);
        if (Index >= 0)
            Values.emplace_back(Item.get(), ValueOfStored(*Item, StrList.ValueFromIndex(Index)));
    }
    for (auto &[Item, Value] : Values)
        Item->SetValue(Value);
}

void TZOLTParamCollection::ReadFromString(const QString &SomeStr) {
    TStringList Lines;
    Lines.SetText(SomeStr);
    ReadFromStrings(Lines);
}

bool TZOLTParamCollection::CheckValidity(QString &ErrMsg) const {
    for (const auto &Item : FItems)
        if (!Item->IsValid()) {
            ErrMsg = Item->DisplayText +
                     QStringLiteral(" cannot be blank.  Please enter a value for it.");
            return false;
        }
    return true;
}
