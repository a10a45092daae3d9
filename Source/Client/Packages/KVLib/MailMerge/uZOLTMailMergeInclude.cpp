/*
 * Implements the data side of mail merge: the shared constants, the copying of plug-in and
 * document items, the list searches, and the step from published constants to insertable items.
 * FillMailMergeItemList turns constants into items; values carry the same MailMergeItemID, by
 * which ValListContainsAnyItem and IsValueInList trace a value back to its constant. UniqueID and
 * GroupID tell one insertion from another. The searches run from the front of a list and return a
 * pointer to the stored object, not a copy, or null.
 */
#include "uZOLTMailMergeInclude.h"

#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

// The names stand in the order of the enumerators, sitData 0 and sitUser 1, so a change to the
// enum has to be made here too. The MailMergeItemType property of inserted items uses this table.
const TEnumInfo &ZOLTMailMergeItemTypeInfo() {
    static const TEnumInfo Info(QStringLiteral("TZOLTMailMergeItemType"), {"sitData", "sitUser"});
    return Info;
}

// -- item kinds

TZOLTMailMergeItemTypesConstItem::TZOLTMailMergeItemTypesConstItem(
    TZOLTConstList *List, const QString &AID, const QString &AName,
    TZOLTMailMergeItemType AStrongType)
    : TZOLTConstItemStr(nullptr, AID, AName)
    , StrongType(AStrongType) {
    // The base constructor gets a null list and joining waits until here, so the list receives an
    // item whose StrongType is already set.
    Join(List);
}

TZOLTMailMergeItemTypesConstItem::~TZOLTMailMergeItemTypesConstItem() = default;

// Members are initialised in the order the class declares them, so User is added before Data. That
// is the reverse of the enum, where sitData is 0, so a list position must not be used as a
// TZOLTMailMergeItemType; GetItemByStonglyTyped does the mapping.
TZOLTMailMergeItemTypes::TZOLTMailMergeItemTypes()
    : TZOLTConstListStr(2)
    , User(AddItem<TZOLTMailMergeItemTypesConstItem>(
          QStringLiteral("U"), QCoreApplication::translate("uZOLTMailMergeInclude", "User"),
          TZOLTMailMergeItemType::sitUser))
    , Data(AddItem<TZOLTMailMergeItemTypesConstItem>(
          QStringLiteral("D"), QCoreApplication::translate("uZOLTMailMergeInclude", "Data"),
          TZOLTMailMergeItemType::sitData)) {}

TZOLTMailMergeItemTypes::~TZOLTMailMergeItemTypes() = default;

TZOLTMailMergeItemTypesConstItem *
TZOLTMailMergeItemTypes::GetItemByStonglyTyped(TZOLTMailMergeItemType ItemType) const {
    // The cast is unchecked, so each entry of this list has to be a
    // TZOLTMailMergeItemTypesConstItem.
    for (int I = 0; I < Count(); ++I)
        if (auto *C = static_cast<TZOLTMailMergeItemTypesConstItem *>(Item(I));
            C->StrongType == ItemType)
            return C;
    return nullptr;
}

TZOLTMailMergeConsts::TZOLTMailMergeConsts()
    : FMailMergeItemTypes(std::make_unique<TZOLTMailMergeItemTypes>()) {}

TZOLTMailMergeConsts::~TZOLTMailMergeConsts() = default;

TZOLTMailMergePlugInTypeIDs TZOLTMailMergeConsts::PlugInTypeIDs() const {
    // Filled by position in the order of the struct's fields. All six are strings, so a swapped
    // pair would still compile and send lookups to the wrong plug-in type.
    return {QStringLiteral("4FF57D9ED7B246FEBA552BA6210A8B32"),
            QStringLiteral("5B9478411D0C4CB5B7FF5E00F139B0F9"),
            QStringLiteral("577CD584899B41DE8169788961508926"),
            QStringLiteral("69687308794C4A608CB2899C89DBC0B2"),
            QStringLiteral("D42B4057B07E4BC48DFC14C692D3753F"),
            QStringLiteral("3AA2F6D3C14B4376999C7E3F71130045")};
}

TZOLTMailMergeSupports TZOLTMailMergeConsts::Supports() const {
    return {QStringLiteral("MultiMailMerge")};
}

TZOLTMailMergeConsts &ZOLTMailMergeConsts() {
    static const std::unique_ptr<TZOLTMailMergeConsts> Instance =
        std::make_unique<TZOLTMailMergeConsts>();
    return *Instance;
}

// -- plug-in items

TZOLTMailMergePlugInItem::TZOLTMailMergePlugInItem() = default;
TZOLTMailMergePlugInItem::~TZOLTMailMergePlugInItem() = default;

void TZOLTMailMergePlugInItem::Assign(const TZOLTPlugInItem &Source) {
    const auto *Other = dynamic_cast<const TZOLTMailMergePlugInItem *>(&Source);
    // Tested before the base part is copied; a later test would leave the item half assigned when
    // it throws.
    if (!Other)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    TZOLTPlugInItem::Assign(Source);
    IsMultiMerge = Other->IsMultiMerge;
}

std::unique_ptr<TZOLTPlugInItem> TZOLTMailMergePlugInItem::Create() const {
    // A blank item of the same class, not a copy: the fields keep their defaults until Assign
    // fills them.
    return std::make_unique<TZOLTMailMergePlugInItem>();
}

TZOLTPlugInItemMailMergeValColl::TZOLTPlugInItemMailMergeValColl()
    : InheritedColls(std::make_unique<TStringList>()) {}

TZOLTPlugInItemMailMergeValColl::~TZOLTPlugInItemMailMergeValColl() = default;

void TZOLTPlugInItemMailMergeValColl::Assign(const TZOLTPlugInItem &Source) {
    TZOLTPlugInItem::Assign(Source);
    // Copies the lines into the list this item already has. The pointer is const, so both items
    // keep separate lists and later edits to one don't reach the other.
    if (const auto *Other = dynamic_cast<const TZOLTPlugInItemMailMergeValColl *>(&Source))
        InheritedColls->Assign(*Other->InheritedColls);
}

std::unique_ptr<TZOLTPlugInItem> TZOLTPlugInItemMailMergeValColl::Create() const {
    return std::make_unique<TZOLTPlugInItemMailMergeValColl>();
}

// -- what documents hold

KV_BEGIN_CLASS(TZOLTMailMergeUserVariable, TCollectionItem)
    .Property("UserVariableID", &TZOLTMailMergeUserVariable::UserVariableID)
    .Property("UserVariableName", &TZOLTMailMergeUserVariable::UserVariableName)
    .Property("UserVariableDefaultValue", &TZOLTMailMergeUserVariable::UserVariableDefaultValue);
KV_END_CLASS

TZOLTMailMergeUserVariable::TZOLTMailMergeUserVariable(TCollection *Collection)
    : TCollectionItem(Collection) {}

TZOLTMailMergeUserVariable::~TZOLTMailMergeUserVariable() = default;

void TZOLTMailMergeUserVariable::Assign(const TPersistent *Source) {
    // A null source also fails this cast and goes on to the base class, like a source of an
    // unrelated class.
    if (const auto *Other = dynamic_cast<const TZOLTMailMergeUserVariable *>(Source)) {
        UserVariableID = Other->UserVariableID;
        UserVariableName = Other->UserVariableName;
        UserVariableDefaultValue = Other->UserVariableDefaultValue;
        return;
    }
    TCollectionItem::Assign(Source);
}

KV_BEGIN_CLASS(TZOLTMailMergeInsertedItem, TCollectionItem)
    .Property("TmpRefID", &TZOLTMailMergeInsertedItem::TmpRefID)
    .Property("GroupID", &TZOLTMailMergeInsertedItem::GroupID)
    .Property("UniqueID", &TZOLTMailMergeInsertedItem::UniqueID)
    .Property("MailMergeItemID", &TZOLTMailMergeInsertedItem::MailMergeItemID)
    .Enum("MailMergeItemType", ZOLTMailMergeItemTypeInfo(),
          &TZOLTMailMergeInsertedItem::MailMergeItemType)
    .Property("Options", &TZOLTMailMergeInsertedItem::OptionsList);
KV_END_CLASS

TZOLTMailMergeInsertedItem::TZOLTMailMergeInsertedItem(TCollection *Collection)
    : TCollectionItem(Collection)
    , Options(std::make_unique<TStringList>()) {}

TZOLTMailMergeInsertedItem::~TZOLTMailMergeInsertedItem() = default;

void TZOLTMailMergeInsertedItem::Assign(const TPersistent *Source) {
    // A TZOLTMailMergeValue passes this cast too, as it derives from the inserted item; only the
    // fields the two share are copied.
    if (const auto *Other = dynamic_cast<const TZOLTMailMergeInsertedItem *>(Source)) {
        TmpRefID = Other->TmpRefID;
        GroupID = Other->GroupID;
        UniqueID = Other->UniqueID;
        MailMergeItemID = Other->MailMergeItemID;
        MailMergeItemType = Other->MailMergeItemType;
        // Copies the settings into the item's own list, so two insertions never edit the same
        // Options.
        Options->Assign(*Other->Options);
        return;
    }
    TCollectionItem::Assign(Source);
}

// Adds no properties and no Assign of its own. Assigning an inserted item or another value to a
// value therefore sets the IDs, type and options, and leaves StrValue and Stream as they were.
KV_DEFINE_CLASS(TZOLTMailMergeValue, TZOLTMailMergeInsertedItem)

TZOLTMailMergeValue::TZOLTMailMergeValue(TCollection *Collection)
    : TZOLTMailMergeInsertedItem(Collection)
    , Stream(std::make_unique<TMemoryStream>()) {}

TZOLTMailMergeValue::~TZOLTMailMergeValue() = default;

TZOLTMailMergeItem::TZOLTMailMergeItem() = default;
TZOLTMailMergeItem::~TZOLTMailMergeItem() = default;

TZOLTMailMergeParam::TZOLTMailMergeParam() = default;
TZOLTMailMergeParam::~TZOLTMailMergeParam() = default;

TZOLTMailMergeInsertedExpression::TZOLTMailMergeInsertedExpression()
    : Items(std::make_unique<TZOLTMailMergeInsertedItemList>())
    , TokenToItems(std::make_unique<TStringList>()) {}

// Items was made with the default constructor and so owns its entries: the inserted items die with
// the expression, and pointers obtained from its searches must not be kept longer.
TZOLTMailMergeInsertedExpression::~TZOLTMailMergeInsertedExpression() = default;

// -- searches

TZOLTMailMergeInsertedItem *TZOLTMailMergeInsertedItemList::FindByUniqueID(int UniqueID) const {
    return FindFirst([&](const auto *I) { return I->UniqueID == UniqueID; });
}

TZOLTMailMergeInsertedItem *TZOLTMailMergeInsertedItemList::FindByTmpRefID(int TmpRefID) const {
    // TmpRefID starts at 0, so a search for 0 finds the first item that was never given one.
    return FindFirst([&](const auto *I) { return I->TmpRefID == TmpRefID; });
}

TZOLTMailMergeValue *TZOLTMailMergeValueList::FindByItemID(const QString &MailMergeItemID) const {
    // An item inserted several times has several values with this ID; just the first in the list
    // is returned. Use FindByUniqueID to reach a particular insertion.
    return FindFirst([&](const auto *V) { return V->MailMergeItemID == MailMergeItemID; });
}

TZOLTMailMergeValue *TZOLTMailMergeValueList::FindByUniqueID(int UniqueID, int GroupID) const {
    // With values (UniqueID 3, GroupID 0) and (UniqueID 3, GroupID 2), a search for 3 and 2 skips
    // the first and returns the second.
    return FindFirst(
        [&](const auto *V) { return V->UniqueID == UniqueID && V->GroupID == GroupID; });
}

TZOLTMailMergeItem *TZOLTMailMergeItemList::FindByItemID(const QString &MailMergeItemID) const {
    return FindFirst([&](const auto *I) { return I->MailMergeItemID == MailMergeItemID; });
}

TZOLTMailMergeParam *TZOLTMailMergeParamList::FindByID(const QString &ParamID) const {
    // The comparison is case-sensitive, so the ID has to be spelled exactly as it was registered.
    return FindFirst([&](const auto *P) { return P->ParamID == ParamID; });
}

TZOLTMailMergeInsertedExpression *
TZOLTMailMergeInsertedExpressionList::FindByUniqueID(int UniqueID) const {
    return FindFirst([&](const auto *E) { return E->UniqueID == UniqueID; });
}

TZOLTMailMergeInsertedExpression *
TZOLTMailMergeInsertedExpressionList::FindByTmpRefID(int TmpRefID) const {
    return FindFirst([&](const auto *E) { return E->TmpRefID == TmpRefID; });
}

// -- constants

TZOLTMailMergeConstItem::TZOLTMailMergeConstItem(TZOLTConstList *List, const QString &AID,
                                                 const QString &AName, const QString &AGroup,
                                                 const QString &AItemOptionsUIID)
    : TZOLTConstItemStr(nullptr, AID, AName)
    , Group(AGroup)
    , ItemOptionsUIID(AItemOptionsUIID) {
    // Joins last, as the item kinds do, so that Group and ItemOptionsUIID are in place when the
    // list gets the item.
    Join(List);
}

TZOLTMailMergeConstItem::~TZOLTMailMergeConstItem() = default;

TZOLTMailMergeConstList::~TZOLTMailMergeConstList() = default;

TZOLTMailMergeConstItem *TZOLTMailMergeConstList::Item(int Index) const {
    // Unchecked cast, as in the two lookups below: only TZOLTMailMergeConstItem objects may be
    // added to this list. A null result from a lookup stays null through the cast.
    return static_cast<TZOLTMailMergeConstItem *>(TZOLTConstListStr::Item(Index));
}

TZOLTMailMergeConstItem *TZOLTMailMergeConstList::GetItemByID(const QString &ItemID) const {
    return static_cast<TZOLTMailMergeConstItem *>(TZOLTConstListStr::GetItemByID(ItemID));
}

TZOLTMailMergeConstItem *TZOLTMailMergeConstList::GetItemByName(const QString &ItemName) const {
    return static_cast<TZOLTMailMergeConstItem *>(TZOLTConstListStr::GetItemByName(ItemName));
}

// Existing entries are neither cleared nor compared, so filling the same list twice gives every
// constant two items.
void TZOLTMailMergeConstList::FillMailMergeItemList(TZOLTMailMergeItemList &MMItemList) const {
    for (int I = 0; I < Count(); ++I) {
        const TZOLTMailMergeConstItem *C = Item(I);
        auto MMItem = std::make_unique<TZOLTMailMergeItem>();
        MMItem->MailMergeItemID = C->ID;
        MMItem->MailMergeItemName = C->Name;
        MMItem->GroupName = C->Group;
        // Constants always yield data items, whatever their group; items of type sitUser have to
        // come from elsewhere.
        MMItem->MailMergeItemType = TZOLTMailMergeItemType::sitData;
        MMItem->MailMergeItemOptionsUIID = C->ItemOptionsUIID;
        // The list takes a raw pointer, so ownership is given up here. An owning list frees the
        // item; with a non-owning one the caller has to.
        MMItemList.Add(MMItem.release());
    }
}

bool TZOLTMailMergeConstList::ValListContainsAnyItem(
    const TZOLTMailMergeValueList &MMValList) const {
    // Compares IDs only and ignores groups, stopping at the first value that is known. An empty
    // value list gives false.
    for (const TZOLTMailMergeValue *V : MMValList)
        if (GetItemIndexByID(V->MailMergeItemID) >= 0)
            return true;
    return false;
}

bool TZOLTMailMergeConstList::IsValueInList(const TZOLTMailMergeValue &Value,
                                            const QString &GroupName) const {
    // Walks all constants instead of looking the ID up once, because the same ID may appear under
    // several groups. With constants (X, group A) and (X, group B), value X and group B fail on
    // the first and match the second; group C gives false, and an empty group name matches at the
    // first.
    for (int I = 0; I < Count(); ++I) {
        const TZOLTMailMergeConstItem *C = Item(I);
        // The group is compared as a whole, so for a path of several lines the first level alone
        // does not match.
        if (C->ID == Value.MailMergeItemID && (GroupName.isEmpty() || C->Group == GroupName))
            return true;
    }
    return false;
}
