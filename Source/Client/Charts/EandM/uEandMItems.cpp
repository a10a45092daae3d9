/*
 * Builds the element lists of the E&M coder from a tab-separated catalogue compiled in as a Qt
 * resource. The first list constructed triggers the parse, which throws EReadError where a record
 * does not fit; the parsed rows stay in a function-local static, and each list creates its own
 * elements from them. One factory table, indexed by list kind, serves the master list as well as
 * CreateEandMItemList(), so both give a kind the same element class. Class names, catalogue
 * sections and factories all follow the order of TEandMListKind and have to be changed together.
 */
#include "uEandMItems.h"

#include "RTL/SysUtils.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <utility>

namespace {

const char *const EandMListClassNames[] = {
    "TEandMHPIItems",       "TEandMROSItems",
    "TEandMHistoryItems",   "TEandMSkinItems",
    "TEandMRespItems",      "TEandMPsychiatricItems",
    "TEandMNeuroItems",     "TEandMMuscItems",
    "TEandMHLIItems",       "TEandMGeniItems",
    "TEandMGeneralMSItems", "TEandMEyesItems",
    "TEandMENTItems",       "TEandMCardiovascularItems",
};
// ClassName() indexes the table directly by kind, so there must be exactly one name per kind.
static_assert(std::size(EandMListClassNames) == EandMListKindCount);

struct EandMRow {
    QString Group;
    int Marker = 0;
    QString Name;
    QString UniqueID;
};

struct EandMListRows {
    QString ListName;
    std::vector<EandMRow> Rows;
};

[[noreturn]] void EandMBadFile(int Line, const QString &What) {
    throw EReadError(
        QStringLiteral("TEandMItemList: EandMItems.tsv line %1: %2").arg(Line).arg(What));
}

// The catalogue file: "L", list class, list name, element count; then per element "E", group
// path, marker, name, identifier; tab-separated, in the master list's order.
std::array<EandMListRows, EandMListKindCount> EandMReadCatalogue() {
    QFile File(QStringLiteral(":/KVCharts/EandM/EandMItems.tsv"));
    if (!File.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("TEandMItemList: the element catalogue is missing"));
    const QStringList Lines = QString::fromUtf8(File.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression HexID(QStringLiteral("^[0-9A-F]{32}$"));
    std::array<EandMListRows, EandMListKindCount> Lists;
    int List = -1;
    std::size_t Expected = 0;
    for (int Index = 0; Index < Lines.size(); ++Index) {
        const int Line = Index + 1;
        // A final newline leaves an empty string after the split. Empty lines are skipped but
        // still counted, so the line numbers in errors stay right.
        if (Lines[Index].isEmpty())
            continue;
        const QStringList Fields = Lines[Index].split(QLatin1Char('\t'));
        if (Fields[0] == QLatin1String("L") && Fields.size() == 4) {
            // A list's size is known only when the next header arrives; the last list is checked
            // after the loop.
            if (List >= 0 && Lists[List].Rows.size() != Expected)
                EandMBadFile(Line, QStringLiteral("the list before has the wrong count"));
            // The increment comes first, so a fifteenth header fails the range test before it can
            // index the name table.
            if (++List >= EandMListKindCount ||
                Fields[1] != QLatin1String(EandMListClassNames[List]))
                EandMBadFile(Line, QStringLiteral("unexpected list ") + Fields[1]);
            Lists[List].ListName = Fields[2];
            bool Ok = false;
            Expected = Fields[3].toUInt(&Ok);
            if (!Ok)
                EandMBadFile(Line, QStringLiteral("bad count"));
        } else if (Fields[0] == QLatin1String("E") && Fields.size() == 5 && List >= 0) {
            bool Ok = false;
            const int Marker = Fields[2].toInt(&Ok);
            if (!Ok || Marker < 0 || Marker > 255)
                EandMBadFile(Line, QStringLiteral("bad marker"));
            // Lower-case digits are refused because lookups compare identifiers exactly. CRLF line
            // ends fail here too, as the carriage return stays in the last field.
            if (!HexID.match(Fields[4]).hasMatch())
                EandMBadFile(Line, QStringLiteral("bad identifier"));
            Lists[List].Rows.push_back({Fields[1], Marker, Fields[3], Fields[4]});
        } else {
            EandMBadFile(Line, QStringLiteral("not a list or element record"));
        }
    }
    // For an empty file List is still -1; the first test then decides and Lists[List] is not
    // evaluated.
    if (List != EandMListKindCount - 1 || Lists[List].Rows.size() != Expected)
        EandMBadFile(static_cast<int>(Lines.size()), QStringLiteral("the catalogue is incomplete"));
    return Lists;
}

// Read once: the catalogue is compiled in and never changes.
const EandMListRows &EandMRowsOf(TEandMListKind Kind) {
    // If the parse throws, the static stays uninitialised and the next call reads the catalogue
    // again.
    static const auto Lists = EandMReadCatalogue();
    return Lists.at(static_cast<std::size_t>(Kind));
}

using EandMListFactory = std::unique_ptr<TEandMItemList> (*)();

template <TEandMListKind K> std::unique_ptr<TEandMItemList> NewEandMList() {
    // The first three lists stand for check boxes, the exams for rows of an exam frame.
    const TEandMItemClass Class = static_cast<int>(K) < static_cast<int>(TEandMListKind::Skin)
                                      ? &NewEandMItem<TEandMItemWithCheckBox>
                                      : &NewEandMItem<TEandMItemWithNode>;
    return std::make_unique<TEandMItemListOf<K>>(Class);
}

// Expands to one factory per kind in numeric order: index 0 is HPI, 3 is Skin, 13 is
// Cardiovascular.
template <std::size_t... I>
constexpr std::array<EandMListFactory, sizeof...(I)> EandMListFactories(std::index_sequence<I...>) {
    return {&NewEandMList<static_cast<TEandMListKind>(I)>...};
}
constexpr auto EandMFactories = EandMListFactories(std::make_index_sequence<EandMListKindCount>());

} // namespace

// ---- TEandMItem

TEandMItem::~TEandMItem() = default;

// List "L", group "A~B" and element "C" give "L->A->B->C"; with an empty group the result is
// "L->C". Group is copied because replace() works in place.
QString TEandMItem::FlatItemName() const {
    QString Result = (Owner ? Owner->ItemListName : QString()) + QStringLiteral("->");
    if (!Group.isEmpty())
        Result +=
            QString(Group).replace(QLatin1Char('~'), QStringLiteral("->")) + QStringLiteral("->");
    return Result + ItemName;
}

// ---- TEandMItemList

TEandMItemList::TEandMItemList(TEandMListKind AKind, TEandMItemClass ANewItemClass)
    : NewItemClass(ANewItemClass)
    , FKind(AKind) {
    const EandMListRows &Rows = EandMRowsOf(AKind);
    for (const EandMRow &Row : Rows.Rows)
        AddNewItem(Row.Group, Row.UniqueID, Row.Name, Row.Marker);
    // May follow the elements: they hold only the Owner pointer, and FlatItemName() reads the name
    // when called.
    ItemListName = Rows.ListName;
}

TEandMItemList::~TEandMItemList() = default;

QString TEandMItemList::ClassName() const {
    return QString::fromLatin1(EandMListClassNames[static_cast<int>(FKind)]);
}

int TEandMItemList::AddNewItem(const QString &Group, const QString &UniqueID,
                               const QString &ItemName, int CustomData) {
    auto Item = NewItemClass();
    Item->Group = Group;
    Item->UniqueID = UniqueID;
    Item->ItemName = ItemName;
    // A plain back pointer, valid as long as the element, because the list owns its elements and
    // cannot be copied.
    Item->Owner = this;
    Item->CustomData = CustomData;
    FItems.push_back(std::move(Item));
    return Count() - 1;
}

TEandMItem *TEandMItemList::FindByUniqueID(const QString &UniqueID) const {
    for (const auto &Item : FItems)
        if (Item->UniqueID == UniqueID)
            return Item.get();
    return nullptr;
}

// ---- TEandMItemListList

TEandMItemListList::~TEandMItemListList() = default;

void TEandMItemListList::Add(std::unique_ptr<TEandMItemList> AList) {
    FLists.push_back(std::move(AList));
}

TEandMItemList *TEandMItemListList::FindItemListByType(TEandMListKind AKind) const {
    for (const auto &List : FLists)
        if (List->Kind() == AKind)
            return List.get();
    return nullptr;
}

TEandMItem *TEandMItemListList::FindItemByUniqueID(const QString &UniqueID) const {
    for (const auto &List : FLists)
        if (TEandMItem *Item = List->FindByUniqueID(UniqueID))
            return Item;
    return nullptr;
}

// Adds the lists in kind order, so FindItemByUniqueID() prefers the earlier kind if an identifier
// occurs twice.
TEandMMasterList::TEandMMasterList() {
    for (const EandMListFactory Create : EandMFactories)
        Add(Create());
}

// Each call builds a separate list whose elements are not shared with a master list. A value
// outside the enum makes at() throw.
std::unique_ptr<TEandMItemList> CreateEandMItemList(TEandMListKind AKind) {
    return EandMFactories.at(static_cast<std::size_t>(AKind))();
}
