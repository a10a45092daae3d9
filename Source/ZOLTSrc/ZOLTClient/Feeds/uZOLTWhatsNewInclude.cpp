/*
 * Implements the What's New entry, the list that holds entries, and the two lookup tables that tie
 * a one-letter ID and a display name to each change type and priority. The tables sit in one
 * TZOLTWhatsNewConsts, reached through ZOLTWhatsNewConsts(). Conversion runs both ways through
 * them: GetItemByID leads from the letter to the enum value, and AsString goes back from the enum
 * value to the letter by GetItemByStonglyTyped.
 */
#include "uZOLTWhatsNewInclude.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

// -- TZOLTWhatsNewItem

TZOLTWhatsNewItem::TZOLTWhatsNewItem() = default;
TZOLTWhatsNewItem::~TZOLTWhatsNewItem() = default;

// Works field by field, so a field added to the class must be added here too, or the copies a
// receiver keeps after ItemParsed lose it.
void TZOLTWhatsNewItem::CopyFrom(const TZOLTWhatsNewItem &ASource) {
    UniqueID = ASource.UniqueID;
    ItemDate = ASource.ItemDate;
    ChangeType = ASource.ChangeType;
    HelpJump = ASource.HelpJump;
    HelpContextID = ASource.HelpContextID;
    Version = ASource.Version;
    Description = ASource.Description;
    Priority = ASource.Priority;
    Module = ASource.Module;
}

// An enum value that its table lacks yields an empty ID, not a failure. All nine values go into
// one arg call, which fills the markers in a single pass: a Description that itself holds "%1" is
// printed as it stands.
QString TZOLTWhatsNewItem::AsString() const {
    const TZOLTWhatsNewConsts &Consts = ZOLTWhatsNewConsts();
    const auto *Change = Consts.ChangeTypes->GetItemByStonglyTyped(ChangeType);
    const auto *Prio = Consts.Priorities->GetItemByStonglyTyped(Priority);
    return QStringLiteral("UniqueID: %1;ItemDate: %2;ChangeType: %3;HelpJump: %4;"
                          "HelpContextID: %5;Version: %6;Description: %7;Priority: %8;"
                          "Module: %9;")
        .arg(QString::number(UniqueID), FormatDateTime(QStringLiteral("mm/dd/yyyy"), ItemDate),
             Change ? Change->ID : QString(), HelpJump, QString::number(HelpContextID), Version,
             Description, Prio ? Prio->ID : QString(), Module);
}

// -- TZOLTWhatsNewItems

TZOLTWhatsNewItems::TZOLTWhatsNewItems(bool AOwnsObjects)
    : FOwnsObjects(AOwnsObjects) {}

TZOLTWhatsNewItems::~TZOLTWhatsNewItems() {
    Clear();
}

TZOLTWhatsNewItem *TZOLTWhatsNewItems::Items(int Index) const {
    // An empty list raises for any index. Negative values have to be caught before the cast below,
    // since size_t(-1) is a huge number.
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)];
}

// An owning list deletes its entries, and pointers taken earlier from Items() then dangle; a
// non-owning list merely forgets them. Either way the list ends up empty and can be filled again.
void TZOLTWhatsNewItems::Clear() {
    if (FOwnsObjects)
        for (TZOLTWhatsNewItem *Item : FItems)
            delete Item;
    FItems.clear();
}

// -- constant tables

TZOLTWhatsNewChangeTypesConstItem::TZOLTWhatsNewChangeTypesConstItem(
    TZOLTConstList *List, const QString &AID, const QString &AName,
    TZOLTWhatsNewChangeType AStrongType)
    : TZOLTConstItemStr(List, AID, AName)
    , StrongType(AStrongType) {}

TZOLTWhatsNewChangeTypesConstItem::~TZOLTWhatsNewChangeTypesConstItem() = default;

TZOLTWhatsNewPrioritiesConstItem::TZOLTWhatsNewPrioritiesConstItem(
    TZOLTConstList *List, const QString &AID, const QString &AName,
    TZOLTWhatsNewPriority AStrongType)
    : TZOLTConstItemStr(List, AID, AName)
    , StrongType(AStrongType) {}

TZOLTWhatsNewPrioritiesConstItem::~TZOLTWhatsNewPrioritiesConstItem() = default;

// Members are initialised in the order the header declares them, so the items are added as U, F,
// I, N. The enum has another order: wnctNew is 1 there but is added fourth, so an enum value must
// not serve as an index into this list.
TZOLTWhatsNewChangeTypes::TZOLTWhatsNewChangeTypes()
    : Unknown(AddItem<TZOLTWhatsNewChangeTypesConstItem>(
          QStringLiteral("U"), QStringLiteral("Unknown"), TZOLTWhatsNewChangeType::wnctUnknown))
    , Fixed(AddItem<TZOLTWhatsNewChangeTypesConstItem>(QStringLiteral("F"), QStringLiteral("Fixed"),
                                                       TZOLTWhatsNewChangeType::wnctFix))
    , Improved(AddItem<TZOLTWhatsNewChangeTypesConstItem>(
          QStringLiteral("I"), QStringLiteral("Improved"), TZOLTWhatsNewChangeType::wnctImproved))
    , New(AddItem<TZOLTWhatsNewChangeTypesConstItem>(QStringLiteral("N"), QStringLiteral("New"),
                                                     TZOLTWhatsNewChangeType::wnctNew)) {}

TZOLTWhatsNewChangeTypes::~TZOLTWhatsNewChangeTypes() = default;

TZOLTWhatsNewChangeTypesConstItem *
TZOLTWhatsNewChangeTypes::GetItemByID(const QString &ItemID) const {
    // The cast relies on the list holding nothing but TZOLTWhatsNewChangeTypesConstItem, the one
    // type the constructor adds. A null result stays null through it.
    return static_cast<TZOLTWhatsNewChangeTypesConstItem *>(TZOLTConstListStr::GetItemByID(ItemID));
}

TZOLTWhatsNewChangeTypesConstItem *
TZOLTWhatsNewChangeTypes::GetItemByName(const QString &ItemName) const {
    return static_cast<TZOLTWhatsNewChangeTypesConstItem *>(
        TZOLTConstListStr::GetItemByName(ItemName));
}

TZOLTWhatsNewChangeTypesConstItem *
TZOLTWhatsNewChangeTypes::GetItemByStonglyTyped(TZOLTWhatsNewChangeType StrongType) const {
    // Compares the stored enum value of each item in turn, as position says nothing about it.
    for (int I = 0; I < Count(); ++I) {
        auto *Item = static_cast<TZOLTWhatsNewChangeTypesConstItem *>(TZOLTConstListStr::Item(I));
        if (Item->StrongType == StrongType)
            return Item;
    }
    return nullptr;
}

// A letter is unique only within its own table: "N" is Normal here but New among the change types.
TZOLTWhatsNewPriorities::TZOLTWhatsNewPriorities()
    : Normal(AddItem<TZOLTWhatsNewPrioritiesConstItem>(
          QStringLiteral("N"), QStringLiteral("Normal"), TZOLTWhatsNewPriority::wnprNormal))
    , High(AddItem<TZOLTWhatsNewPrioritiesConstItem>(QStringLiteral("H"), QStringLiteral("High"),
                                                     TZOLTWhatsNewPriority::wnprHigh))
    , Critical(AddItem<TZOLTWhatsNewPrioritiesConstItem>(
          QStringLiteral("C"), QStringLiteral("Critical"), TZOLTWhatsNewPriority::wnprCritical)) {}

TZOLTWhatsNewPriorities::~TZOLTWhatsNewPriorities() = default;

TZOLTWhatsNewPrioritiesConstItem *
TZOLTWhatsNewPriorities::GetItemByID(const QString &ItemID) const {
    // As with the change types, an item of another class in this list would make the cast invalid.
    return static_cast<TZOLTWhatsNewPrioritiesConstItem *>(TZOLTConstListStr::GetItemByID(ItemID));
}

TZOLTWhatsNewPrioritiesConstItem *
TZOLTWhatsNewPriorities::GetItemByName(const QString &ItemName) const {
    return static_cast<TZOLTWhatsNewPrioritiesConstItem *>(
        TZOLTConstListStr::GetItemByName(ItemName));
}

TZOLTWhatsNewPrioritiesConstItem *
TZOLTWhatsNewPriorities::GetItemByStonglyTyped(TZOLTWhatsNewPriority StrongType) const {
    for (int I = 0; I < Count(); ++I) {
        auto *Item = static_cast<TZOLTWhatsNewPrioritiesConstItem *>(TZOLTConstListStr::Item(I));
        if (Item->StrongType == StrongType)
            return Item;
    }
    return nullptr;
}

TZOLTWhatsNewConsts::TZOLTWhatsNewConsts()
    : ChangeTypes(std::make_unique<TZOLTWhatsNewChangeTypes>())
    , Priorities(std::make_unique<TZOLTWhatsNewPriorities>()) {}

TZOLTWhatsNewConsts::~TZOLTWhatsNewConsts() = default;

// The local static is built by the first call; should several threads arrive at once, C++ lets one
// build it while the others wait. Callers share this one object, so a change made through the
// reference is seen by all of them.
TZOLTWhatsNewConsts &ZOLTWhatsNewConsts() {
    static TZOLTWhatsNewConsts Instance;
    return Instance;
}
