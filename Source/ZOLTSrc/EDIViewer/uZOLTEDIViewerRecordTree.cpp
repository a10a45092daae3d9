/*
 * Shows the records of a parsed file as a one-column tree. SetRecords turns the arrangement's list
 * of parents into index arrays. From then on an index's internal id is its row number, and index,
 * parent and rowCount answer by array lookup or binary search. The top level reaches the view in
 * batches through FetchTopLevel, so an index for a given row is best taken from IndexOfRow, which
 * first fetches far enough. The view turns changes of the current index into RowFocused and hands
 * callers small nodes that wrap an index.
 */
#include "uZOLTEDIViewerRecordTree.h"

#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace {

// A row's text is cut to the width the tree's column was made for.
constexpr int RecordTypeWidth = 50;

} // namespace

// -- model

TZOLTEDIViewerRecordModel::TZOLTEDIViewerRecordModel(QObject *Parent)
    : QAbstractItemModel(Parent) {}

TZOLTEDIViewerRecordModel::~TZOLTEDIViewerRecordModel() = default;

void TZOLTEDIViewerRecordModel::SetRecords(const TZOLTFlatFile *File,
                                           const TZOLTEDIViewerFormatWrapper *Format,
                                           TZOLTEDIViewerRecordArrangement Arrangement) {
    // The reset spans the whole rebuild, so the view does not ask half-built arrays. Old faults
    // are dropped because they are keyed by row.
    beginResetModel();
    FFile = File;
    FFormat = Format;
    FArrangement = std::move(Arrangement);
    FFaults.clear();
    const int Count = FArrangement.RowCount();
    // A parent must come before its row, or the tree could hold a loop: else the top level.
    for (int Row = 0; Row < Count; ++Row) {
        int &Parent = FArrangement.Parents[size_t(Row)];
        // With each parent's number below its row's, a climb by ParentRow must end; MarkFault and
        // IndexOfRow rely on it.
        if (Parent >= Row || Parent < -1)
            Parent = -1;
    }
    // Children by parent, each parent's in row order.
    FChildStart.assign(size_t(Count) + 2, 0);
    // A counting sort by parent + 1, which gives the top level key 0. The count for key k goes to
    // k + 1; after the running sum FChildStart[k] and FChildStart[k + 1] bound the children of k.
    // Parents -1, 0, 0, -1 give starts 0, 2, 4, 4, 4, 4 and children 0, 3, 1, 2.
    for (int Row = 0; Row < Count; ++Row)
        ++FChildStart[size_t(FArrangement.Parents[size_t(Row)] + 1) + 1];
    for (size_t i = 1; i < FChildStart.size(); ++i)
        FChildStart[i] += FChildStart[i - 1];
    FChildren.assign(size_t(Count), 0);
    {
        // Next holds the free place for each key. Taking the rows in ascending order leaves each
        // group sorted, which the binary searches in IndexOfRow, parent and MarkFault need.
        std::vector<int> Next(FChildStart.begin(), FChildStart.end() - 1);
        for (int Row = 0; Row < Count; ++Row)
            FChildren[size_t(Next[size_t(FArrangement.Parents[size_t(Row)] + 1)]++)] = Row;
    }
    // Stays empty when the arrangement has no Records; RowOfRecord then takes row and record
    // number to be the same. Rows with a negative record are left out, and if two rows name one
    // record the later row wins.
    FRowOfRecord.clear();
    if (!FArrangement.Records.empty()) {
        int Last = -1;
        for (int Record : FArrangement.Records)
            Last = std::max(Last, Record);
        FRowOfRecord.assign(size_t(Last + 1), -1);
        for (int Row = 0; Row < Count; ++Row)
            if (const int Record = FArrangement.Records[size_t(Row)]; Record >= 0)
                FRowOfRecord[size_t(Record)] = Row;
    }
    FTopLevelCount = FChildStart[1] - FChildStart[0];
    // Must be set before endResetModel, as rowCount reports it to the view.
    FTopLevelFetched = std::min(FTopLevelCount, FetchBatch);
    endResetModel();
}

void TZOLTEDIViewerRecordModel::Clear() {
    SetRecords(nullptr, nullptr, TZOLTEDIViewerRecordArrangement());
}

void TZOLTEDIViewerRecordModel::MarkFault(int RecordIndex, const QString &Text) {
    const int Row = RowOfRecord(RecordIndex);
    if (Row < 0)
        return;
    // The lookup creates the entry, so the row counts as marked even if Text is empty. A second
    // fault is added on a new line.
    QString &Fault = FFaults[Row];
    Fault = Fault.isEmpty() ? Text : Fault + u'\n' + Text;
    // Shown only once fetched; a row not yet handed to the view is drawn marked when it is.
    const int TopLevel = [&] {
        int R = Row;
        while (ParentRow(R) >= 0)
            R = ParentRow(R);
        return R;
    }();
    // The top-level rows lie sorted at the front of FChildren, so the distance found is the
    // ancestor's place. The test keeps IndexOfRow from fetching batches just to announce a fault:
    // with 1024 rows fetched, an ancestor at place 1024 is left alone.
    const auto Top = std::lower_bound(FChildren.begin() + FChildStart[0],
                                      FChildren.begin() + FChildStart[1], TopLevel);
    if (Top - (FChildren.begin() + FChildStart[0]) < FTopLevelFetched) {
        const QModelIndex Index = IndexOfRow(Row);
        emit dataChanged(Index, Index);
    }
}

int TZOLTEDIViewerRecordModel::RowOfRecord(int RecordIndex) const {
    if (RecordIndex < 0)
        return -1;
    if (FArrangement.Records.empty())
        return RecordIndex < RowCount() ? RecordIndex : -1;
    return size_t(RecordIndex) < FRowOfRecord.size() ? FRowOfRecord[size_t(RecordIndex)] : -1;
}

int TZOLTEDIViewerRecordModel::RowOf(const QModelIndex &Index) const {
    // An index of another model is refused, since its internal id would mean something else.
    if (!Index.isValid() || Index.model() != this)
        return -1;
    return int(Index.internalId());
}

// Not const, because it may insert top-level rows. For a nested row it calls itself up to the
// top-level ancestor for the sake of that fetch, and drops the indexes made on the way.
QModelIndex TZOLTEDIViewerRecordModel::IndexOfRow(int Row) {
    if (Row < 0 || Row >= RowCount())
        return {};
    const int Parent = ParentRow(Row);
    const auto Begin = FChildren.begin() + FChildStart[size_t(Parent + 1)];
    const auto End = FChildren.begin() + FChildStart[size_t(Parent + 1) + 1];
    const int Place = int(std::lower_bound(Begin, End, Row) - Begin);
    // The shortfall is rounded up to whole batches. With 1024 fetched and Place 3000, 1977 rows
    // are missing; that makes 2 batches or 2048 rows, and 3072 are there afterwards if the top
    // level has that many.
    if (Parent >= 0)
        IndexOfRow(Parent);
    else if (Place >= FTopLevelFetched)
        FetchTopLevel((Place + 1 - FTopLevelFetched + FetchBatch - 1) / FetchBatch * FetchBatch);
    return createIndex(Place, 0, quintptr(Row));
}

QString TZOLTEDIViewerRecordModel::RowText(int Row) const {
    if (Row < 0 || Row >= RowCount())
        return {};
    if (!FArrangement.Texts.empty())
        return FArrangement.Texts[size_t(Row)].left(RecordTypeWidth);
    // Asked for while painting: a value the format cannot read leaves the record's name.
    const int Record = RecordOfRow(Row);
    try {
        return FFormat->DisplayRecordText(*FFile, Record).left(RecordTypeWidth);
    } catch (const std::exception &) {
        return FFile->RecordName(Record).left(RecordTypeWidth);
    }
}

QModelIndex TZOLTEDIViewerRecordModel::index(int Row, int Column, const QModelIndex &Parent) const {
    if (Column != 0 || Row < 0 || (Parent.isValid() && Parent.column() != 0))
        return {};
    // Key 0 is the top level. An index of another model also gives key 0, but its rowCount is 0,
    // so the next test turns it away.
    const int Key = Parent.isValid() ? RowOf(Parent) + 1 : 0;
    if (Key < 0 || Row >= rowCount(Parent))
        return {};
    return createIndex(Row, 0, quintptr(FChildren[size_t(FChildStart[size_t(Key)] + Row)]));
}

QModelIndex TZOLTEDIViewerRecordModel::parent(const QModelIndex &Child) const {
    const int Row = RowOf(Child);
    if (Row < 0)
        return {};
    const int Parent = ParentRow(Row);
    if (Parent < 0)
        return {};
    const int GrandParent = ParentRow(Parent);
    const auto Begin = FChildren.begin() + FChildStart[size_t(GrandParent + 1)];
    const auto End = FChildren.begin() + FChildStart[size_t(GrandParent + 1) + 1];
    return createIndex(int(std::lower_bound(Begin, End, Parent) - Begin), 0, quintptr(Parent));
}

// For the top level this is the number handed over so far, while hasChildren asks the total.
// Deeper levels report their full count at once.
int TZOLTEDIViewerRecordModel::rowCount(const QModelIndex &Parent) const {
    if (!Parent.isValid())
        return FTopLevelFetched;
    const int Row = RowOf(Parent);
    if (Row < 0 || Parent.column() != 0)
        return 0;
    return FChildStart[size_t(Row) + 2] - FChildStart[size_t(Row) + 1];
}

int TZOLTEDIViewerRecordModel::columnCount(const QModelIndex &) const {
    return 1;
}

bool TZOLTEDIViewerRecordModel::hasChildren(const QModelIndex &Parent) const {
    if (!Parent.isValid())
        return FTopLevelCount > 0;
    return rowCount(Parent) > 0;
}

QVariant TZOLTEDIViewerRecordModel::data(const QModelIndex &Index, int Role) const {
    const int Row = RowOf(Index);
    if (Row < 0)
        return {};
    switch (Role) {
    case Qt::DisplayRole:
        return RowText(Row);
    case Qt::ForegroundRole:
        return IsMarked(Row) ? QVariant(QBrush(Qt::red)) : QVariant();
    case Qt::DecorationRole:
        return IsMarked(Row)
                   ? QVariant(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical))
                   : QVariant();
    case Qt::ToolTipRole:
        return IsMarked(Row) ? QVariant(FFaults.value(Row)) : QVariant();
    default:
        return {};
    }
}

QVariant TZOLTEDIViewerRecordModel::headerData(int Section, Qt::Orientation Orientation,
                                               int Role) const {
    if (Section == 0 && Orientation == Qt::Horizontal && Role == Qt::DisplayRole)
        return QStringLiteral("Record Type");
    return {};
}

bool TZOLTEDIViewerRecordModel::canFetchMore(const QModelIndex &Parent) const {
    return !Parent.isValid() && FTopLevelFetched < FTopLevelCount;
}

void TZOLTEDIViewerRecordModel::fetchMore(const QModelIndex &Parent) {
    if (!Parent.isValid())
        FetchTopLevel(FetchBatch);
}

void TZOLTEDIViewerRecordModel::FetchTopLevel(int Count) {
    const int More = std::min(Count, FTopLevelCount - FTopLevelFetched);
    if (More <= 0)
        return;
    // beginInsertRows must come before the count changes, as rowCount reads it. With 1024 of 1500
    // fetched, the next batch adds the 476 rows 1024 to 1499.
    beginInsertRows(QModelIndex(), FTopLevelFetched, FTopLevelFetched + More - 1);
    FTopLevelFetched += More;
    endInsertRows();
}

// -- node

QString TZOLTEDIViewerRecordNode::Strings(int Column) const {
    return Column == 0 && FIndex.isValid() ? FIndex.data().toString() : QString();
}

bool TZOLTEDIViewerRecordNode::Expanded() const {
    return FTree && FTree->isExpanded(FIndex);
}

bool TZOLTEDIViewerRecordNode::IsVisible() const {
    if (!FTree || !FIndex.isValid())
        return false;
    for (QModelIndex P = FIndex.parent(); P.isValid(); P = P.parent())
        if (!FTree->isExpanded(P))
            return false;
    return true;
}

void TZOLTEDIViewerRecordNode::MakeVisible() {
    if (!FTree || !FIndex.isValid())
        return;
    for (QModelIndex P = FIndex.parent(); P.isValid(); P = P.parent())
        FTree->expand(P);
}

// FIndex is persistent: it follows rows inserted by a fetch and turns invalid when the model is
// reset, after which this gives -1.
int TZOLTEDIViewerRecordNode::Row() const {
    return FTree ? FTree->RecordModel()->RowOf(FIndex) : -1;
}

int TZOLTEDIViewerRecordNode::RecordIndex() const {
    const int R = Row();
    return R < 0 ? -1 : FTree->RecordModel()->RecordOfRow(R);
}

// -- view

TZOLTEDIViewerRecordTree::TZOLTEDIViewerRecordTree(QWidget *Parent)
    : QTreeView(Parent)
    , FModel(new TZOLTEDIViewerRecordModel(this)) {
    setModel(FModel);
    // Every row is one line: the view need not measure rows it does not show.
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would listen to the old one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &Current) { emit RowFocused(FModel->RowOf(Current)); });
}

TZOLTEDIViewerRecordTree::~TZOLTEDIViewerRecordTree() = default;

// Fills the node passed in and returns its address. FFocused and FTop are separate, so TopNode
// leaves the node from FocusedNode intact. The const_cast lets a node got from a const method
// expand rows.
TZOLTEDIViewerRecordNode *TZOLTEDIViewerRecordTree::NodeOf(const QModelIndex &Index,
                                                           TZOLTEDIViewerRecordNode &Node) const {
    if (!Index.isValid())
        return nullptr;
    Node.FTree = const_cast<TZOLTEDIViewerRecordTree *>(this);
    Node.FIndex = Index;
    return &Node;
}

TZOLTEDIViewerRecordNode *TZOLTEDIViewerRecordTree::FocusedNode() const {
    return NodeOf(currentIndex(), FFocused);
}

TZOLTEDIViewerRecordNode *TZOLTEDIViewerRecordTree::TopNode() const {
    return NodeOf(FModel->index(0, 0), FTop);
}

void TZOLTEDIViewerRecordTree::FocusRow(int Row) {
    const QModelIndex Index = FModel->IndexOfRow(Row);
    if (!Index.isValid())
        return;
    for (QModelIndex P = Index.parent(); P.isValid(); P = P.parent())
        expand(P);
    setCurrentIndex(Index);
    scrollTo(Index);
}

void TZOLTEDIViewerRecordTree::FullExpand() {
    expandAll();
}

void TZOLTEDIViewerRecordTree::FullCollapse() {
    collapseAll();
}
