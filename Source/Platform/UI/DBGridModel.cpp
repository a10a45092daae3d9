/*
 * Presents a dataset's rows as the tree a grid shows: records sorted by column keys and, when
 * columns are grouped, nested under group rows. Signals of the source model lead to a full
 * rebuild, a re-sort or plain change notices. A build reads or reuses the column keys, sorts row
 * numbers into FOrder and cuts that order into nodes. An index points to the node that contains
 * its row, so nodes may be replaced only inside a reset or layout change. Under a lock, a reset
 * leaves the model empty and a re-sort is put off, both until the last Unlock.
 */
#include "UI/DBGridModel.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include <algorithm>
#include <exception>
#include <numeric>

// One level of the tree: the root or a group row. It holds either Groups or Records, never both,
// and code throughout tells an inner node from a leaf by whether Groups is empty.
struct TDBGridModel::TNode {
    TNode *Parent = nullptr;
    // Row within the parent.
    int Position = 0;
    // -1 for the root.
    int Level = -1;
    // Dataset row of the node's first record in sorted order, or -1 when there is none. With
    // FPosition it gives the place in FOrder where the node's records begin.
    int First = -1;
    // Counts the records at all depths below the node, not its direct children.
    int Count = 0;
    // The KeyText of the group's rows, folded for text columns. It finds the group again after a
    // rebuild and is not the caption shown.
    QString Key;
    std::vector<std::unique_ptr<TNode>> Groups;
    std::vector<int> Records;
};

// The values of one column, read once from every row, in a form that compares quickly: whole
// numbers (Booleans and money too) as integers, dates and floats as doubles, texts folded.
struct TDBGridModel::TKeys {
    enum class TKind { Int, Float, Text, Other };

    TKeys(TDBGridColumn *column, TField *field)
        : Column(column)
        , Field(field)
        , Kind(KindOf(field->DataType())) {}

    // The kind decides which one of the value vectors is filled, so Read, Store, Compare and
    // KeyText must agree on it. Types not listed keep their Variant and are compared as such.
    static TKind KindOf(TFieldType type) {
        switch (type) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftWord:
        case TFieldType::ftAutoInc:
        case TFieldType::ftLargeint:
        case TFieldType::ftBoolean:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD:
        case TFieldType::ftFMTBcd:
            return TKind::Int;
        case TFieldType::ftFloat:
        case TFieldType::ftDate:
        case TFieldType::ftTime:
        case TFieldType::ftDateTime:
        case TFieldType::ftTimeStamp:
            return TKind::Float;
        case TFieldType::ftString:
        case TFieldType::ftWideString:
        case TFieldType::ftFixedChar:
        case TFieldType::ftFixedWideChar:
        case TFieldType::ftMemo:
        case TFieldType::ftWideMemo:
        case TFieldType::ftFmtMemo:
        case TFieldType::ftGuid:
            return TKind::Text;
        default:
            return TKind::Other;
        }
    }

    // Sizes Nulls and the one vector of this kind before storing. Rows that turn out empty keep
    // the default value, which Compare never looks at because it tests Nulls first.
    void Read(TDataSet *ds, int rows) {
        Nulls.assign(size_t(rows), 0);
        switch (Kind) {
        case TKind::Int:
            Ints.assign(size_t(rows), 0);
            break;
        case TKind::Float:
            Floats.assign(size_t(rows), 0.0);
            break;
        case TKind::Text:
            Texts.assign(size_t(rows), QString());
            break;
        case TKind::Other:
            Others.assign(size_t(rows), Variant());
            break;
        }
        for (int row = 0; row < rows; ++row)
            Store(row, ds->RowValue(row, Field));
    }

    // Answers whether the row's key differs from the one kept, and keeps the new one.
    bool Update(TDataSet *ds, int row) {
        // Rows beyond those that Read sized have no kept key to compare with.
        if (row < 0 || size_t(row) >= Nulls.size())
            return false;
        const Variant value = ds->RowValue(row, Field);
        const std::uint8_t wasNull = Nulls[size_t(row)];
        bool changed = false;
        switch (Kind) {
        case TKind::Int: {
            const std::int64_t old = Ints[size_t(row)];
            Store(row, value);
            changed = old != Ints[size_t(row)];
            break;
        }
        case TKind::Float: {
            const double old = Floats[size_t(row)];
            Store(row, value);
            changed = old != Floats[size_t(row)];
            break;
        }
        case TKind::Text: {
            const QString old = Texts[size_t(row)];
            Store(row, value);
            changed = old != Texts[size_t(row)];
            break;
        }
        case TKind::Other: {
            const Variant old = Others[size_t(row)];
            Store(row, value);
            changed = VarCompareValue(old, Others[size_t(row)]) != TVariantRelationship::vrEqual;
            break;
        }
        }
        // The null flag has to be compared as well: Store leaves the old value in place when a row
        // becomes empty, so a change from 5 to empty shows up only here.
        return changed || wasNull != Nulls[size_t(row)];
    }

    void Store(int row, const Variant &value) {
        const size_t i = size_t(row);
        // An empty value sets only the flag; the slot in the value vector is left as it was.
        Nulls[i] = VarIsClear(value) ? 1 : 0;
        if (Nulls[i])
            return;
        try {
            switch (Kind) {
            case TKind::Int:
                // Booleans become 0 or 1 and money its raw integer, so both compare exactly and
                // share the integer path.
                if (Field->DataType() == TFieldType::ftBoolean)
                    Ints[i] = value.AsBoolean() ? 1 : 0;
                else if (IsMoney())
                    Ints[i] = value.AsCurrency().Raw();
                else
                    Ints[i] = value.AsInt64();
                break;
            case TKind::Float:
                Floats[i] =
                    VarType(value) == varDate ? value.AsDateTime().Value() : value.AsDouble();
                break;
            case TKind::Text:
                // Folding makes sorting and grouping ignore case: "Paris" and "PARIS" both become
                // "paris" and fall into one group.
                Texts[i] = value.AsString().toCaseFolded();
                break;
            case TKind::Other:
                Others[i] = value;
                break;
            }
        } catch (const Exception &) {
            // A value its field's type cannot hold sorts with the empty ones.
            Nulls[i] = 1;
        }
    }

    bool IsMoney() const {
        const TFieldType type = Field->DataType();
        return type == TFieldType::ftCurrency || type == TFieldType::ftBCD ||
               type == TFieldType::ftFMTBcd;
    }

    // Ascending, empty values first.
    int Compare(int a, int b) const {
        // With an empty a and a filled b the result is 0 - 1 = -1, so a comes first; two empty
        // rows give 0 and so share a group. The sort reverses this for a descending column, which
        // puts empty rows last.
        const size_t i = size_t(a), j = size_t(b);
        if (Nulls[i] || Nulls[j])
            return int(Nulls[j]) - int(Nulls[i]);
        switch (Kind) {
        case TKind::Int:
            return Ints[i] < Ints[j] ? -1 : Ints[i] > Ints[j] ? 1 : 0;
        case TKind::Float:
            return Floats[i] < Floats[j] ? -1 : Floats[i] > Floats[j] ? 1 : 0;
        case TKind::Text:
            return Texts[i].compare(Texts[j]);
        case TKind::Other:
            switch (VarCompareValue(Others[i], Others[j])) {
            case TVariantRelationship::vrLessThan:
                return -1;
            case TVariantRelationship::vrGreaterThan:
                return 1;
            default:
                return 0;
            }
        }
        return 0;
    }

    // The same for rows that compare equal: a group row is found again by it.
    QString KeyText(int row) const {
        // An empty row gets a text of its own, so that its group is not confused with the group of
        // an empty string.
        const size_t i = size_t(row);
        if (Nulls[i])
            return QStringLiteral("\x01");
        switch (Kind) {
        case TKind::Int:
            return QString::number(Ints[i]);
        // Seventeen significant digits are enough to tell any two different doubles apart, so
        // neighbouring groups do not end up with the same key.
        case TKind::Float:
            return QString::number(Floats[i], 'g', 17);
        case TKind::Text:
            return Texts[i];
        case TKind::Other:
            return VarToStr(Others[i]);
        }
        return {};
    }

    TDBGridColumn *Column;
    TField *Field;
    TKind Kind;
    // Not used by Compare, which always answers in ascending terms; the sort in BuildRows applies
    // it. A change of direction therefore needs no new read of the column.
    bool Descending = false;
    std::vector<std::uint8_t> Nulls;
    std::vector<std::int64_t> Ints;
    std::vector<double> Floats;
    std::vector<QString> Texts;
    std::vector<Variant> Others;
};

namespace {

// HandleException takes no argument, so the stored exception is thrown again to make it the
// current one while the handler runs.
void ReportToApplication(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        HandleException();
    }
}

// Over this many changed records the views are told about everything at once.
constexpr int ManyRecords = 64;

} // namespace

TDBGridModel::TDBGridModel(TdxDBGrid *grid)
    : QAbstractItemModel(grid)
    , FGrid(grid)
    , FSource(new TDataSetItemModel(this))
    , FRoot(std::make_unique<TNode>()) {
    // Set before the signals are connected, so a failure in the source already has somewhere to
    // go.
    FSource->OnError = ReportToApplication;
    connect(FSource, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { Guarded([&] { SourceAboutToReset(); }); });
    connect(FSource, &QAbstractItemModel::modelReset, this,
            [this] { Guarded([&] { SourceReset(); }); });
    connect(FSource, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                Guarded([&] { SourceChanged(topLeft, bottomRight); });
            });
    connect(FSource, &TDataSetItemModel::currentRowChanged, this,
            &TDBGridModel::currentRecordChanged);
}

// Defined here, where TNode and TKeys are complete types, because the unique_ptr members need that
// to delete them.
TDBGridModel::~TDBGridModel() = default;

// Locks nest: each call needs its own Unlock, and only the one that brings the count back to zero
// does the postponed work.
void TDBGridModel::Lock() {
    ++FLock;
}

void TDBGridModel::Unlock() {
    if (FLock == 0 || --FLock > 0)
        return;
    // A stale model has been emptied, so it is rebuilt in full with freshly read keys. This also
    // covers a pending re-sort, since BuildRows clears FArrangePending.
    if (FStale) {
        beginResetModel();
        FStale = false;
        FKeys.clear();
        Build();
        endResetModel();
    } else if (FArrangePending) {
        Arrange();
    }
}

// Dropping the keys forces BuildRows to read the columns again; otherwise it would reuse the
// values it has kept. Under a lock the tree is emptied at once, so that views do not ask for rows
// of the old state.
void TDBGridModel::Reset() {
    beginResetModel();
    FKeys.clear();
    if (FLock) {
        Clear();
        FStale = true;
    } else {
        Build();
    }
    endResetModel();
}

// Sorts and groups again without a reset, so that selection, current index and expanded groups
// held as persistent indexes survive. The kept keys are reused, and only columns new to the sort
// are read.
void TDBGridModel::Arrange() {
    if (FLock) {
        FArrangePending = true;
        return;
    }
    if (FStale)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, because listeners may create persistent indexes in answer to it.
    const QModelIndexList from = persistentIndexList();
    struct TRef {
        int Row;
        QStringList Path;
        int Column;
    };
    // Everything needed to find the rows again is copied out before Build, which destroys the
    // nodes the old indexes point to. Records are remembered by dataset row, groups by their path
    // of keys.
    std::vector<TRef> refs;
    refs.reserve(size_t(from.size()));
    for (const QModelIndex &index : from)
        refs.push_back({RecordOf(index), GroupPath(index), index.column()});
    Build();
    QModelIndexList to;
    to.reserve(from.size());
    for (const TRef &ref : refs) {
        if (ref.Row >= 0) {
            to.append(IndexOfRecord(ref.Row, ref.Column));
        } else {
            const QModelIndex group = FindGroup(ref.Path);
            // A group that no longer exists still gets an entry, an invalid index, because both
            // lists must match one to one.
            to.append(group.isValid() ? group.siblingAtColumn(ref.Column) : QModelIndex());
        }
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// FResetting records that beginResetModel has already been called, so that SourceReset closes the
// same reset instead of opening a second one.
void TDBGridModel::SourceAboutToReset() {
    if (FResetting)
        return;
    FResetting = true;
    beginResetModel();
}

void TDBGridModel::SourceReset() {
    if (!FResetting)
        beginResetModel();
    FKeys.clear();
    // The columns come before Build, because the sort and group keys are taken from them.
    FGrid->DefaultColumnsForFields();
    if (FLock) {
        Clear();
        FStale = true;
    } else {
        Build();
    }
    FResetting = false;
    endResetModel();
}

// The rows given are dataset rows, not places in the sorted order. If a changed value alters a
// key, the rows may have to move, so everything is arranged again; otherwise the views just
// repaint the records.
void TDBGridModel::SourceChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight) {
    if (FLock || FStale || FResetting)
        return;
    const int first = std::max(topLeft.row(), 0);
    const int last = std::min(bottomRight.row(), int(FOrder.size()) - 1);
    if (first > last)
        return;
    if (!FKeys.empty() && KeysChanged(first, last)) {
        Arrange();
        return;
    }
    const int lastColumn = columnCount() - 1;
    if (lastColumn < 0)
        return;
    // Rows 0 to 63 are still reported one by one; with 0 to 64 the difference is 64 and the nodes
    // are reported instead. Neighbouring dataset rows may lie far apart in the tree, so a single
    // range cannot cover them.
    if (last - first < ManyRecords) {
        for (int row = first; row <= last; ++row)
            emit dataChanged(IndexOfRecord(row, 0), IndexOfRecord(row, lastColumn));
        return;
    }
    // Every node's rows in one notice each.
    std::vector<TNode *> pending{FRoot.get()};
    while (!pending.empty()) {
        TNode *node = pending.back();
        pending.pop_back();
        const int rows = int(node->Groups.empty() ? node->Records.size() : node->Groups.size());
        // A change notice must stay under one parent, hence one for each node. An empty node is
        // skipped, as its last row would be -1.
        if (rows > 0)
            emit dataChanged(createIndex(0, 0, node), createIndex(rows - 1, lastColumn, node));
        for (const auto &group : node->Groups)
            pending.push_back(group.get());
    }
}

bool TDBGridModel::KeysChanged(int first, int last) {
    TDataSet *ds = DataSet();
    if (!ds)
        return false;
    bool changed = false;
    // Update stands before the || on purpose: each key of each row must be refreshed even after a
    // change is found, because the following Arrange sorts by these kept values without reading
    // them again.
    for (const auto &keys : FKeys)
        for (int row = first; row <= last; ++row)
            changed = keys->Update(ds, row) || changed;
    return changed;
}

std::vector<TDBGridColumn *> TDBGridModel::KeyColumns() const {
    std::vector<TDBGridColumn *> result;
    for (TDBGridColumn *column : FGrid->GroupColumns())
        result.push_back(column);
    // A column that is both grouped and sorted is already in the list, so it is left out here.
    for (TDBGridColumn *column : FGrid->SortedColumns())
        if (column->GroupIndex() < 0)
            result.push_back(column);
    return result;
}

// Leaves a fresh, empty root rather than none, so the other methods can use FRoot without a check.
void TDBGridModel::Clear() {
    FRoot = std::make_unique<TNode>();
    FOrder.clear();
    FPosition.clear();
    FLeaf.clear();
    FLeafPosition.clear();
}

void TDBGridModel::Build() {
    // Callers are between a begin and an end of a reset or layout change: a value that cannot
    // be read leaves the grid empty, never half built.
    try {
        BuildRows();
    } catch (...) {
        Clear();
        // The failed build may have moved keys out or read them halfway, so none are kept for the
        // next one.
        FKeys.clear();
        HandleException();
    }
}

void TDBGridModel::BuildRows() {
    Clear();
    FArrangePending = false;
    TDataSet *ds = DataSet();
    const int rows = ds ? FSource->rowCount() : 0;
    // FOrder starts as 0, 1, 2 and so on, which is also the final order when no key is in force.
    FOrder.resize(size_t(rows));
    std::iota(FOrder.begin(), FOrder.end(), 0);

    // The keys in force: the grouped columns (outer first), then the sorted ones.
    std::vector<std::unique_ptr<TKeys>> keys;
    // Counts only grouped columns that have a field. As these come first in KeyColumns, FKeys[0]
    // to FKeys[groupLevels - 1] are exactly the grouping keys that Group relies on.
    size_t groupLevels = 0;
    for (TDBGridColumn *column : KeyColumns()) {
        TField *field = column->Field();
        if (!field)
            continue;
        std::unique_ptr<TKeys> found;
        // Keys are reused only for the same column and the same field. Moving one out leaves a
        // null pointer in FKeys, hence the test of kept.
        for (auto &kept : FKeys)
            if (kept && kept->Column == column && kept->Field == field)
                found = std::move(kept);
        if (!found) {
            found = std::make_unique<TKeys>(column, field);
            found->Read(ds, rows);
        }
        found->Descending = column->SortOrder() == TDBGridSortOrder::gsoDescending;
        if (column->GroupIndex() >= 0)
            ++groupLevels;
        keys.push_back(std::move(found));
    }
    FKeys = std::move(keys);

    if (!FKeys.empty()) {
        const auto &k = FKeys;
        std::sort(FOrder.begin(), FOrder.end(), [&k](int a, int b) {
            for (const auto &key : k) {
                const int c = key->Compare(a, b);
                if (c != 0)
                    return key->Descending ? c > 0 : c < 0;
            }
            // Rows with equal keys stay in dataset order, in descending sorts too: of rows 3 and
            // 7, row 3 comes first either way. It also makes the result the same on every run,
            // which std::sort alone does not promise.
            return a < b;
        });
    }
    // The inverse of FOrder: if FOrder is {2, 0, 1}, FPosition is {1, 2, 0}.
    FPosition.assign(size_t(rows), -1);
    for (size_t i = 0; i < FOrder.size(); ++i)
        FPosition[size_t(FOrder[i])] = int(i);
    FLeaf.assign(size_t(rows), nullptr);
    FLeafPosition.assign(size_t(rows), -1);
    FRoot->Count = rows;
    FRoot->First = rows > 0 ? FOrder.front() : -1;
    FGroupLevels = groupLevels;
    Group(FRoot.get(), 0, FOrder.size(), 0);
}

// Cuts the slice [begin, end) of FOrder into runs of equal keys and calls itself for each run with
// the next key. This works because FOrder is sorted by the same keys, so equal rows are
// neighbours. Below the last group level the slice becomes the node's records.
void TDBGridModel::Group(TNode *node, size_t begin, size_t end, size_t level) {
    if (level >= FGroupLevels) {
        node->Records.assign(FOrder.begin() + std::ptrdiff_t(begin),
                             FOrder.begin() + std::ptrdiff_t(end));
        for (size_t i = 0; i < node->Records.size(); ++i) {
            const size_t row = size_t(node->Records[i]);
            // Lets IndexOfRecord go from a dataset row to its place in the tree without a search.
            FLeaf[row] = node;
            FLeafPosition[row] = int(i);
        }
        return;
    }
    const TKeys &key = *FKeys[level];
    size_t i = begin;
    while (i < end) {
        // For keys A, A, B the first pass stops at j = 2 and makes a group of two records, the
        // second makes a group of one.
        size_t j = i + 1;
        while (j < end && key.Compare(FOrder[i], FOrder[j]) == 0)
            ++j;
        auto child = std::make_unique<TNode>();
        child->Parent = node;
        child->Position = int(node->Groups.size());
        child->Level = int(level);
        child->First = FOrder[i];
        child->Count = int(j - i);
        child->Key = key.KeyText(FOrder[i]);
        // The node lives on the heap, so this pointer stays valid after the move and while Groups
        // grows.
        TNode *raw = child.get();
        node->Groups.push_back(std::move(child));
        Group(raw, i, j, level + 1);
        i = j;
    }
}

// Gives the node that contains the index's row. Indexes of another model yield null, since their
// pointer means something else.
TDBGridModel::TNode *TDBGridModel::ParentOf(const QModelIndex &index) const {
    return index.isValid() && index.model() == this ? static_cast<TNode *>(index.internalPointer())
                                                    : nullptr;
}

// Gives the group that the index itself stands for, or null for a record, because a node holding
// records has no Groups.
TDBGridModel::TNode *TDBGridModel::NodeOf(const QModelIndex &index) const {
    TNode *parent = ParentOf(index);
    if (!parent || index.row() < 0 || size_t(index.row()) >= parent->Groups.size())
        return nullptr;
    return parent->Groups[size_t(index.row())].get();
}

bool TDBGridModel::IsGroup(const QModelIndex &index) const {
    return NodeOf(index) != nullptr;
}

int TDBGridModel::Level(const QModelIndex &index) const {
    if (TNode *node = NodeOf(index))
        return node->Level;
    // A record lies one level below its group. Without grouping its parent is the root, so -1 + 1
    // gives 0.
    TNode *parent = ParentOf(index);
    return parent ? parent->Level + 1 : 0;
}

// Answers the dataset row, or -1 for group rows and invalid indexes; Arrange uses the -1 to tell
// groups from records.
int TDBGridModel::RecordOf(const QModelIndex &index) const {
    TNode *parent = ParentOf(index);
    if (!parent || !parent->Groups.empty() || index.row() < 0 ||
        size_t(index.row()) >= parent->Records.size())
        return -1;
    return parent->Records[size_t(index.row())];
}

QModelIndex TDBGridModel::IndexOfRecord(int row, int column) const {
    if (row < 0 || size_t(row) >= FLeaf.size() || !FLeaf[size_t(row)] || column < 0 ||
        column >= columnCount())
        return {};
    return createIndex(FLeafPosition[size_t(row)], column, FLeaf[size_t(row)]);
}

QStringList TDBGridModel::GroupPath(const QModelIndex &index) const {
    QStringList path;
    // Walks from the group up to the root and prepends, so the path starts with the outermost key,
    // as FindGroup expects. For a record the path is empty.
    for (TNode *node = NodeOf(index); node && node != FRoot.get(); node = node->Parent)
        path.prepend(node->Key);
    return path;
}

QModelIndex TDBGridModel::FindGroup(const QStringList &path) const {
    TNode *node = FRoot.get();
    for (const QString &key : path) {
        TNode *next = nullptr;
        for (const auto &group : node->Groups)
            if (group->Key == key) {
                next = group.get();
                break;
            }
        if (!next)
            return {};
        node = next;
    }
    // An empty path ends at the root, which has no index of its own.
    return node == FRoot.get() ? QModelIndex() : createIndex(node->Position, 0, node->Parent);
}

int TDBGridModel::GroupFirstRecord(const QModelIndex &index) const {
    TNode *node = NodeOf(index);
    return node ? node->First : -1;
}

std::vector<int> TDBGridModel::GroupRecords(const QModelIndex &index) const {
    TNode *node = NodeOf(index);
    if (!node || node->First < 0 || size_t(node->First) >= FPosition.size())
        return {};
    // The records of a group are one unbroken stretch of FOrder. With FOrder {4, 1, 3, 0, 2},
    // First 3 and Count 2, the stretch starts at FPosition[3] = 2 and gives {3, 0}, whatever
    // groups lie between.
    const auto begin = FOrder.begin() + FPosition[size_t(node->First)];
    return std::vector<int>(begin, begin + node->Count);
}

// Goes level by level, so a group comes after the groups that contain it.
QModelIndexList TDBGridModel::GroupIndexes() const {
    QModelIndexList result;
    std::vector<TNode *> level{FRoot.get()};
    while (!level.empty()) {
        std::vector<TNode *> next;
        for (TNode *node : level)
            for (const auto &group : node->Groups) {
                result.append(createIndex(group->Position, 0, node));
                next.push_back(group.get());
            }
        level = std::move(next);
    }
    return result;
}

// Converts a place in the sorted order to a dataset row; PositionOf does the reverse. Group rows
// do not count as places, and both answer -1 when out of range.
int TDBGridModel::Record(int position) const {
    return position >= 0 && size_t(position) < FOrder.size() ? FOrder[size_t(position)] : -1;
}

int TDBGridModel::PositionOf(int row) const {
    return row >= 0 && size_t(row) < FPosition.size() ? FPosition[size_t(row)] : -1;
}

int TDBGridModel::TopLevelCount() const {
    return int(FRoot->Groups.empty() ? FRoot->Records.size() : FRoot->Groups.size());
}

QModelIndex TDBGridModel::index(int row, int column, const QModelIndex &parent) const {
    if (column < 0 || column >= columnCount() || row < 0)
        return {};
    TNode *node = FRoot.get();
    if (parent.isValid()) {
        // Only column 0 has children, in keeping with rowCount and with parent, which answers
        // indexes in column 0.
        if (parent.column() != 0)
            return {};
        node = NodeOf(parent);
        if (!node)
            return {};
    }
    const size_t rows = node->Groups.empty() ? node->Records.size() : node->Groups.size();
    if (size_t(row) >= rows)
        return {};
    // The pointer is the containing node, which is what ParentOf reads back.
    return createIndex(row, column, node);
}

QModelIndex TDBGridModel::parent(const QModelIndex &child) const {
    TNode *parent = ParentOf(child);
    // Rows directly under the root are top-level, so they have no parent index.
    if (!parent || parent == FRoot.get())
        return {};
    return createIndex(parent->Position, 0, parent->Parent);
}

int TDBGridModel::rowCount(const QModelIndex &parent) const {
    TNode *node = FRoot.get();
    if (parent.isValid()) {
        if (parent.column() != 0)
            return 0;
        node = NodeOf(parent);
        if (!node)
            return 0;
    }
    return int(node->Groups.empty() ? node->Records.size() : node->Groups.size());
}

int TDBGridModel::columnCount(const QModelIndex &) const {
    return FGrid->ColumnCount();
}

QVariant TDBGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    try {
        // A group row gives the same text in every column and has no value for the other roles.
        if (IsGroup(index))
            return role == Qt::DisplayRole ? QVariant(FGrid->GroupText(index)) : QVariant();
        const int row = RecordOf(index);
        TDBGridColumn *column = FGrid->ColumnAt(index.column());
        TField *field = column ? column->Field() : nullptr;
        TDataSet *ds = DataSet();
        if (row < 0 || !field || !ds)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            // An image column shows its picture's description.
            if (column->Kind() == TDBGridColumnKind::gckImage) {
                const TDBGridImageItem *item = column->ImageItemFor(ds->RowValue(row, field));
                return item ? item->Description : QString();
            }
            return column->ShownText(ds->RowText(row, field, true));
        // Editing starts from the text asked for with false as the last argument, without the
        // column's ShownText step used for display.
        case Qt::EditRole:
            return ds->RowText(row, field, false);
        case ValueRole:
            return ds->RowValue(row, field).ToQVariant();
        case Qt::TextAlignmentRole:
            return int(column->Alignment());
        default:
            return {};
        }
    } catch (...) {
        // Errors are reported here and the cell stays blank, so that no exception passes through
        // the Qt code that called.
        HandleException();
        return {};
    }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    try {
        TDBGridColumn *column = FGrid->ColumnAt(section);
        return column ? QVariant(column->Caption()) : QVariant();
    } catch (...) {
        HandleException();
        return {};
    }
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsGroup(index))
        return result;
    // Group rows have already returned, so only records in editable columns of the text kind can
    // open an editor.
    TDBGridColumn *column = FGrid->ColumnAt(index.column());
    if (column && column->Kind() == TDBGridColumnKind::gckText && column->CanEdit())
        result |= Qt::ItemIsEditable;
    return result;
}
