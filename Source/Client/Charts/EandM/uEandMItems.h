#pragma once

// The E&M element catalogue: every documentation element the coder knows, with the fixed
// identifier that clinical templates store. The elements are read from the compiled-in
// EandMItems.tsv, whose identifiers must never change.

#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class TInspectorRow;
class TEandMItemList;

class TEandMItem {
public:
    virtual ~TEandMItem();

    // The list's name, then the group path and the element, joined by "->".
    QString FlatItemName() const;

    QString UniqueID; // 32 upper-case hexadecimal digits
    QString ItemName;
    QString Group; // levels separated by "~"
    TEandMItemList *Owner = nullptr;
    int CustomData = 0; // the exam frames' group marker
};

class TEandMItemWithCheckBox : public TEandMItem {
public:
    QCheckBox *CheckBox = nullptr;
};

class TEandMItemWithNode : public TEandMItem {
public:
    TInspectorRow *Node = nullptr;
};

// The element class a list creates.
using TEandMItemClass = std::unique_ptr<TEandMItem> (*)();
template <class T> std::unique_ptr<TEandMItem> NewEandMItem() {
    return std::make_unique<T>();
}

// In the master list's order.
enum class TEandMListKind {
    HPI,
    ROS,
    History,
    Skin,
    Resp,
    Psychiatric,
    Neuro,
    Musc,
    HLI,
    Geni,
    GeneralMS,
    Eyes,
    ENT,
    Cardiovascular,
};
inline constexpr int EandMListKindCount = 14;

class TEandMItemList {
public:
    TEandMItemList(const TEandMItemList &) = delete;
    TEandMItemList &operator=(const TEandMItemList &) = delete;
    virtual ~TEandMItemList();

    TEandMListKind Kind() const { return FKind; }
    QString ClassName() const;
    int Count() const { return static_cast<int>(FItems.size()); }
    TEandMItem *Items(int Index) const { return FItems.at(static_cast<std::size_t>(Index)).get(); }

    // Appends an element of NewItemClass; its index.
    int AddNewItem(const QString &Group, const QString &UniqueID, const QString &ItemName,
                   int CustomData);
    // Exact and case-sensitive, as templates store the identifiers.
    TEandMItem *FindByUniqueID(const QString &UniqueID) const;

    TEandMItemClass NewItemClass;
    QString ItemListName;

protected:
    // Fills the list with its elements, in the catalogue's order.
    TEandMItemList(TEandMListKind AKind, TEandMItemClass ANewItemClass);

private:
    TEandMListKind FKind;
    std::vector<std::unique_ptr<TEandMItem>> FItems;
};

template <TEandMListKind K> class TEandMItemListOf final : public TEandMItemList {
public:
    static constexpr TEandMListKind ListKind = K;
    explicit TEandMItemListOf(TEandMItemClass ANewItemClass)
        : TEandMItemList(K, ANewItemClass) {}
};
using TEandMHPIItems = TEandMItemListOf<TEandMListKind::HPI>;
using TEandMROSItems = TEandMItemListOf<TEandMListKind::ROS>;
using TEandMHistoryItems = TEandMItemListOf<TEandMListKind::History>;
using TEandMSkinItems = TEandMItemListOf<TEandMListKind::Skin>;
using TEandMRespItems = TEandMItemListOf<TEandMListKind::Resp>;
using TEandMPsychiatricItems = TEandMItemListOf<TEandMListKind::Psychiatric>;
using TEandMNeuroItems = TEandMItemListOf<TEandMListKind::Neuro>;
using TEandMMuscItems = TEandMItemListOf<TEandMListKind::Musc>;
using TEandMHLIItems = TEandMItemListOf<TEandMListKind::HLI>;
using TEandMGeniItems = TEandMItemListOf<TEandMListKind::Geni>;
using TEandMGeneralMSItems = TEandMItemListOf<TEandMListKind::GeneralMS>;
using TEandMEyesItems = TEandMItemListOf<TEandMListKind::Eyes>;
using TEandMENTItems = TEandMItemListOf<TEandMListKind::ENT>;
using TEandMCardiovascularItems = TEandMItemListOf<TEandMListKind::Cardiovascular>;

class TEandMItemListList {
public:
    TEandMItemListList() = default;
    TEandMItemListList(const TEandMItemListList &) = delete;
    TEandMItemListList &operator=(const TEandMItemListList &) = delete;
    virtual ~TEandMItemListList();

    int Count() const { return static_cast<int>(FLists.size()); }
    TEandMItemList *Items(int Index) const {
        return FLists.at(static_cast<std::size_t>(Index)).get();
    }

    TEandMItemList *FindItemListByType(TEandMListKind AKind) const;
    template <class L> L *FindItemListByType() const {
        return static_cast<L *>(FindItemListByType(L::ListKind));
    }
    // The lists in order, each in order: the first element with that identifier, or none.
    TEandMItem *FindItemByUniqueID(const QString &UniqueID) const;

protected:
    void Add(std::unique_ptr<TEandMItemList> AList);

private:
    std::vector<std::unique_ptr<TEandMItemList>> FLists;
};

// All fourteen lists: HPI, ROS and history with check-box elements, the exams with tree nodes.
class TEandMMasterList : public TEandMItemListList {
public:
    TEandMMasterList();
};

// A new list of that kind, of the master list's element class.
std::unique_ptr<TEandMItemList> CreateEandMItemList(TEandMListKind AKind);
