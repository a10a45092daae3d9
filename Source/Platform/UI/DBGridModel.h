#pragma once

#include "DB/DataSetModel.h"

#include "RTL/Variants.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TDBGridColumn;
class TdxDBGrid;

// The grid's model over the dataset's rows: its own order of the records (by the sorted
// columns) and the group rows above them (by the grouped columns). Group rows are the tree's
// inner nodes, records its leaves; a record's value comes from the dataset row directly, so a
// column may show any field, hidden ones included. Used by TdxDBGrid only.
class TDBGridModel : public QAbstractItemModel {
    Q_OBJECT

public:
    static constexpr int ValueRole = TDataSetItemModel::ValueRole;

    explicit TDBGridModel(TdxDBGrid *grid);
    ~TDBGridModel() override;

    TDataSetItemModel *Source() const { return FSource; }
    TDataSet *DataSet() const { return FSource->DataSet(); }

    // While locked, changes of the rows leave the model empty until the last Unlock.
    void Lock();
    void Unlock();
    // Columns came or went: everything is read again.
    void Reset();
    // The sorted or grouped columns changed: the same records in a new order.
    void Arrange();

    bool IsGroup(const QModelIndex &index) const;
    // Of a group row: its level from 0 (outer); of a record: the number of groups above it.
    int Level(const QModelIndex &index) const;
    // The dataset row of a record; -1 for a group row or an invalid index.
    int RecordOf(const QModelIndex &index) const;
    QModelIndex IndexOfRecord(int row, int column = 0) const;
    // The group's key texts from the outer level in; empty for records.
    QStringList GroupPath(const QModelIndex &index) const;
    QModelIndex FindGroup(const QStringList &path) const;
    // The first record of a group, whose value the group row shows.
    int GroupFirstRecord(const QModelIndex &index) const;
    // The records under a group row, inner groups included, in display order.
    std::vector<int> GroupRecords(const QModelIndex &index) const;
    // Every group row, outer ones first.
    QModelIndexList GroupIndexes() const;

    int RecordCount() const { return int(FOrder.size()); }
    int Record(int position) const;
    int PositionOf(int row) const;
    int TopLevelCount() const;

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The dataset's current record moved to this row (-1: none).
    void currentRecordChanged(int row);

private:
    struct TNode;
    struct TKeys;

    void SourceAboutToReset();
    void SourceReset();
    void SourceChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void Build();
    void BuildRows();
    void Clear();
    std::vector<TDBGridColumn *> KeyColumns() const;
    TNode *NodeOf(const QModelIndex &index) const;
    TNode *ParentOf(const QModelIndex &index) const;
    void Group(TNode *node, size_t begin, size_t end, size_t level);
    bool KeysChanged(int first, int last);

    TdxDBGrid *FGrid;
    TDataSetItemModel *FSource;
    std::unique_ptr<TNode> FRoot;
    // The records in display order, and each record's place in it.
    std::vector<int> FOrder;
    std::vector<int> FPosition;
    // The innermost group of each record (by dataset row) and its position there.
    std::vector<TNode *> FLeaf;
    std::vector<int> FLeafPosition;
    // Sort keys read from the rows, by column, kept until the rows change.
    std::vector<std::unique_ptr<TKeys>> FKeys;
    // The first this many keys are the grouped columns'.
    size_t FGroupLevels = 0;
    int FLock = 0;
    bool FStale = false;
    bool FArrangePending = false;
    bool FResetting = false;
};
