/*
 * Presents a dataset as a Qt table by caching its visible fields, row count and current row, and
 * by translating between dataset events and Qt model calls. The nested link receives the data
 * source's notifications and passes them to the model: structural changes reset the cache, value
 * changes become dataChanged, and cursor moves become currentRowChanged. Views know the model
 * through the cached FRowCount and FColumns, so those two change only between beginResetModel and
 * endResetModel. In the other direction, SetCurrentRow and setData move the dataset's cursor and
 * edit through it, and exceptions caught there go to Report.
 */
#include "DB/DataSetModel.h"

class TDataSetItemModel::TLink : public TDataLink {
public:
    explicit TLink(TDataSetItemModel *model)
        : FModel(model) {}

protected:
    // A dataset that opens, closes or changes its fields invalidates the TField pointers cached in
    // FColumns, so both events rebuild rather than refresh.
    void ActiveChanged() override { FModel->Rebuild(); }
    void LayoutChanged() override { FModel->Rebuild(); }
    void DataSetChanged() override { FModel->Refresh(); }
    void DataSetScrolled() override { FModel->Scrolled(); }
    void RecordChanged(TField *field) override { FModel->RowChanged(field); }
    void EditingChanged() override { FModel->Refresh(); }

private:
    TDataSetItemModel *FModel;
};

TDataSetItemModel::TDataSetItemModel(QObject *parent)
    : QAbstractTableModel(parent)
    , FLink(std::make_unique<TLink>(this)) {}

TDataSetItemModel::~TDataSetItemModel() = default;

TDataSource *TDataSetItemModel::DataSource() const {
    return FLink->DataSource();
}

void TDataSetItemModel::SetDataSource(TDataSource *value) {
    FLink->SetDataSource(value);
    Rebuild();
}

TDataSet *TDataSetItemModel::DataSet() const {
    return FLink->DataSet();
}

void TDataSetItemModel::Report(std::exception_ptr error) const {
    if (OnError)
        OnError(error);
}

// Starts from an empty model and fills it when the dataset is active and can read rows, so a
// closed dataset shows no columns and no rows. FCurrentRow is set here without currentRowChanged;
// a view reads CurrentRow() after the reset.
void TDataSetItemModel::Rebuild() {
    beginResetModel();
    FColumns.clear();
    FRowCount = 0;
    FCurrentRow = -1;
    TDataSet *ds = DataSet();
    if (FLink->Active() && ds && ds->CanReadRows()) {
        for (TField *f : ds->Fields())
            if (f->Visible())
                FColumns.push_back(f);
        FRowCount = ds->RowCount();
        FCurrentRow = ds->CurrentRow();
    }
    endResetModel();
}

// Repaints in place while the row count still matches the cache, which lets views keep their
// selection and scroll position. When the dataset has become unreadable, the reset happens once:
// after it the cache is empty and further calls return at once.
void TDataSetItemModel::Refresh() {
    TDataSet *ds = DataSet();
    if (!FLink->Active() || !ds || !ds->CanReadRows()) {
        if (FRowCount || !FColumns.empty())
            Rebuild();
        return;
    }
    const int rows = ds->RowCount();
    if (rows != FRowCount) {
        // Rows came or went somewhere in the order: views start over.
        Rebuild();
        return;
    }
    // The bottom right corner is inclusive: 10 rows and 4 columns give index(9, 3). Without rows
    // or columns there is no valid corner to name.
    if (rows > 0 && !FColumns.empty())
        emit dataChanged(index(0, 0), index(rows - 1, int(FColumns.size()) - 1));
    Scrolled();
}

// Repaints one cell when the field has a column, and the whole current row when the field is null
// or is not shown. A changed row count means the cached row numbers no longer fit, so that case
// resets instead.
void TDataSetItemModel::RowChanged(TField *field) {
    TDataSet *ds = DataSet();
    if (!ds || !ds->CanReadRows())
        return;
    if (ds->RowCount() != FRowCount) {
        Rebuild();
        return;
    }
    const int row = ds->CurrentRow();
    if (row < 0 || row >= FRowCount || FColumns.empty())
        return;
    const int column = field ? FieldColumn(field) : -1;
    if (column >= 0)
        emit dataChanged(index(row, column), index(row, column));
    else
        emit dataChanged(index(row, 0), index(row, int(FColumns.size()) - 1));
}

// Compares with the cached row first, so repeated notifications for the same record emit nothing.
void TDataSetItemModel::Scrolled() {
    TDataSet *ds = DataSet();
    const int row = ds && ds->CanReadRows() ? ds->CurrentRow() : -1;
    if (row == FCurrentRow)
        return;
    FCurrentRow = row;
    emit currentRowChanged(row);
}

TField *TDataSetItemModel::ColumnField(int column) const {
    return column >= 0 && column < int(FColumns.size()) ? FColumns[size_t(column)] : nullptr;
}

int TDataSetItemModel::FieldColumn(const TField *field) const {
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i] == field)
            return int(i);
    return -1;
}

int TDataSetItemModel::CurrentRow() const {
    return FCurrentRow;
}

void TDataSetItemModel::SetCurrentRow(int row) {
    try {
        TDataSet *ds = DataSet();
        if (!ds || row < 0 || row >= FRowCount || row == ds->CurrentRow())
            return;
        ds->CheckBrowseMode();
        // Model rows count from 0 and record numbers from 1: row 4 is record 5.
        ds->SetRecNo(row + 1);
    } catch (...) {
        Report(std::current_exception());
    }
}

int TDataSetItemModel::rowCount(const QModelIndex &parent) const {
    // In a table model cells have no children, so a valid parent reports zero.
    return parent.isValid() ? 0 : FRowCount;
}

int TDataSetItemModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(FColumns.size());
}

// An invalid index has column -1, for which ColumnField gives null, so it ends in an empty
// QVariant like a row beyond the cache. Reading may run field code that raises, hence the catch
// around the whole switch.
QVariant TDataSetItemModel::data(const QModelIndex &index, int role) const {
    TField *field = ColumnField(index.column());
    TDataSet *ds = DataSet();
    if (!field || !ds || index.row() < 0 || index.row() >= FRowCount)
        return {};
    try {
        switch (role) {
        case Qt::DisplayRole:
            return ds->RowText(index.row(), field, true);
        case Qt::EditRole:
            return ds->RowText(index.row(), field, false);
        case ValueRole:
            return ds->RowValue(index.row(), field).ToQVariant();
        case Qt::TextAlignmentRole:
            return IsNumericFieldType(field->DataType())
                       ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                       : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
        }
    } catch (...) {
        Report(std::current_exception());
        return {};
    }
}

QVariant TDataSetItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const TField *field = ColumnField(section);
    return field ? QVariant(field->DisplayLabel()) : QVariant();
}

// A cell is editable when both sides agree: the field can be modified and the link is not
// read-only.
Qt::ItemFlags TDataSetItemModel::flags(const QModelIndex &index) const {
    const TField *field = ColumnField(index.column());
    if (!field)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (field->CanModify() && !FLink->ReadOnly())
        result |= Qt::ItemIsEditable;
    return result;
}

bool TDataSetItemModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    TField *field = ColumnField(index.column());
    TDataSet *ds = DataSet();
    if (role != Qt::EditRole || !field || !ds || index.row() < 0 || index.row() >= FRowCount)
        return false;
    try {
        // Moving posts pending changes first. A cell in the row that is already current skips the
        // move, so edits to several of its fields collect in one pending record.
        if (index.row() != ds->CurrentRow()) {
            ds->CheckBrowseMode();
            ds->SetRecNo(index.row() + 1);
        }
        ds->Edit();
        field->SetText(value.toString());
        return true;
    } catch (...) {
        Report(std::current_exception());
        return false;
    }
}
