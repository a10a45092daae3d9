#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEDIViewerInclude.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <vector>

class TZOLTEDIViewerRecordTree;

// The viewer's record tree as a model over the parsed file: the format arranges the rows once;
// a row's text is made when the view shows the row, the top level is handed to the view a batch
// at a time as it scrolls, and a row's children when it is expanded. No record is made for its
// row. Rows of records a fault was reported at are marked.
class KVLIB_EXPORT TZOLTEDIViewerRecordModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit TZOLTEDIViewerRecordModel(QObject *Parent = nullptr);
    ~TZOLTEDIViewerRecordModel() override;

    // The file stays the caller's and must outlive the rows (until Clear).
    void SetRecords(const TZOLTFlatFile *File, const TZOLTEDIViewerFormatWrapper *Format,
                    TZOLTEDIViewerRecordArrangement Arrangement);
    void Clear();
    // The record's row shows Text as a fault.
    void MarkFault(int RecordIndex, const QString &Text);
    bool IsMarked(int Row) const { return FFaults.contains(Row); }

    int RowCount() const { return FArrangement.RowCount(); }
    int RecordOfRow(int Row) const { return FArrangement.RecordOfRow(Row); }
    // -1 when the record has no row.
    int RowOfRecord(int RecordIndex) const;
    int ParentRow(int Row) const { return FArrangement.Parents[size_t(Row)]; }
    // -1 for an invalid index.
    int RowOf(const QModelIndex &Index) const;
    // The row's index, the top level fetched as far as its top-level row.
    QModelIndex IndexOfRow(int Row);
    QString RowText(int Row) const;

    QModelIndex index(int Row, int Column,
                      const QModelIndex &Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &Child) const override;
    int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &Parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation,
                        int Role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &Parent) const override;
    void fetchMore(const QModelIndex &Parent) override;

    // Top-level rows handed to the view at a time.
    static constexpr int FetchBatch = 1024;

private:
    void FetchTopLevel(int Count);

    const TZOLTFlatFile *FFile = nullptr;
    const TZOLTEDIViewerFormatWrapper *FFormat = nullptr;
    TZOLTEDIViewerRecordArrangement FArrangement;
    // The rows under each row (-1: the top level at index 0) in one array, FChildStart[r + 1]
    // the first of row r's; a row's place among its parent's children.
    std::vector<int> FChildStart;
    std::vector<int> FChildren;
    std::vector<int> FPlace;
    std::vector<int> FRowOfRecord;
    int FTopLevelCount = 0;
    int FTopLevelFetched = 0;
    QHash<int, QString> FFaults;
};

// A row of the record tree, as the viewer and its callers ask about it.
class KVLIB_EXPORT TZOLTEDIViewerRecordNode {
public:
    QString Strings(int Column) const;
    bool Expanded() const;
    // Every row above it expanded.
    bool IsVisible() const;
    void MakeVisible();
    int Row() const;
    int RecordIndex() const;

private:
    friend class TZOLTEDIViewerRecordTree;
    TZOLTEDIViewerRecordTree *FTree = nullptr;
    QPersistentModelIndex FIndex;
};

// The tree view over the record model, one column "Record Type", rows selected whole.
class KVLIB_EXPORT TZOLTEDIViewerRecordTree : public QTreeView {
    Q_OBJECT

public:
    explicit TZOLTEDIViewerRecordTree(QWidget *Parent = nullptr);
    ~TZOLTEDIViewerRecordTree() override;

    TZOLTEDIViewerRecordModel *RecordModel() const { return FModel; }
    // The current row; null when none. Valid until the next call.
    TZOLTEDIViewerRecordNode *FocusedNode() const;
    // The first row; null when there is none.
    TZOLTEDIViewerRecordNode *TopNode() const;
    // Makes the row visible, scrolls to it and makes it current.
    void FocusRow(int Row);
    void FullExpand();
    void FullCollapse();

signals:
    // The current row changed; -1: none.
    void RowFocused(int Row);

private:
    TZOLTEDIViewerRecordNode *NodeOf(const QModelIndex &Index,
                                     TZOLTEDIViewerRecordNode &Node) const;

    TZOLTEDIViewerRecordModel *FModel;
    mutable TZOLTEDIViewerRecordNode FFocused;
    mutable TZOLTEDIViewerRecordNode FTop;
};
