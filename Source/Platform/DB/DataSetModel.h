#pragma once

#include "DB/DB.h"

#include <QAbstractTableModel>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

// A table model over a data source's dataset, for the grids: one column per visible field in
// field order, one row per record in the dataset's current order (a record being inserted
// included). The dataset must keep its rows (CanReadRows). Exceptions never leave the model's
// Qt entry points: they go to OnError.
class KVRTL_EXPORT TDataSetItemModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The raw stored value (a Variant's Qt form) under this role.
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit TDataSetItemModel(QObject *parent = nullptr);
    ~TDataSetItemModel() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *value);
    TDataSet *DataSet() const;

    TField *ColumnField(int column) const;
    int FieldColumn(const TField *field) const;
    // The row of the current record; -1 when none.
    int CurrentRow() const;
    // Makes the record at the row current (a pending edit is posted first).
    void SetCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Moves to the row, puts the dataset into edit and sets the field's text; the grid posts.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The UI's handler for an exception caught at a Qt entry point; without one it is dropped.
    std::function<void(std::exception_ptr error)> OnError;

signals:
    void currentRowChanged(int row);

private:
    class TLink;
    friend class TLink;

    void Rebuild();
    void Refresh();
    void RowChanged(TField *field);
    void Scrolled();
    void Report(std::exception_ptr error) const;

    std::unique_ptr<TLink> FLink;
    std::vector<TField *> FColumns;
    int FRowCount = 0;
    int FCurrentRow = -1;
};
