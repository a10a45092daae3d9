#pragma once

#include "UI/Controls.h"
#include "UI/KVRtlUiGlobal.h"

#include "DB/DB.h"
#include "RTL/Currency.h"

#include <QFont>
#include <QList>
#include <QSet>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QPainter;
class TCustomImageList;
class TDBGridModel;
class TdxDBGrid;

// How a column shows its value.
enum class TDBGridColumnKind {
    gckText,
    // A check box: the field's Boolean value, or its text against ValueChecked.
    gckCheck,
    // A picture and a text chosen by the stored value (ImageItems).
    gckImage,
    // A percentage bar: the integer value from 0 to 100.
    gckProgress
};
KVRTLUI_EXPORT const TEnumInfo &DBGridColumnKindEnumInfo();

enum class TDBGridSortOrder { gsoNone, gsoAscending, gsoDescending };

// What a footer or group summary works out over the non-null values of a column's field.
enum class TDBGridSummaryKind { gskNone, gskSum, gskMin, gskMax, gskCount, gskAvg };

// A summary shown in the group rows: over FieldName, its value put in Format.
struct TDBGridSummaryItem {
    QString FieldName;
    TDBGridSummaryKind Kind = TDBGridSummaryKind::gskNone;
    QString Format;
};

// Format's first run of '0', '#', '.' and ',' stands for the value, with as many decimals as it
// has digits after its point ("Avg: 0.00" gives "Avg: 12.50"); the rest is text.
KVRTLUI_EXPORT QString FormatSummaryValue(const QString &Format, Currency Value);
KVRTLUI_EXPORT const TEnumInfo &DBGridSortOrderEnumInfo();

// What an image column shows for one stored value.
struct TDBGridImageItem {
    Variant Value;
    int ImageIndex = -1;
    QString Description;
};

// The grid's options, bit n for option n. Bit 0x40 is the multi-row selection that the search
// forms switch on by its value.
enum class TDBGridOption {
    // Cells of editable columns open an editor bound to the field.
    gopEditing,
    // Tab and Shift+Tab move between the cells of a row.
    gopTabThrough,
    // The whole row shows as selected, no single cell.
    gopRowSelect,
    // A click on the focused cell opens its editor.
    gopImmediateEditor,
    // Ctrl+Delete deletes the focused record.
    gopCanDelete,
    // Insert inserts a record before the focused one.
    gopCanInsert,
    gopMultiSelect,
    // A click on a column header sorts by it.
    gopColumnSorting,
    gopColumnMoving,
    gopColumnSizing
};
using TDBGridOptions = std::uint32_t;
constexpr TDBGridOptions DBGridOption(TDBGridOption option) {
    return TDBGridOptions(1) << unsigned(option);
}

// One column of a grid, over a field of its dataset by name. The grid owns its columns.
class KVRTLUI_EXPORT TDBGridColumn : public TObject {
public:
    ~TDBGridColumn() override;
    TDBGridColumn(const TDBGridColumn &) = delete;
    TDBGridColumn &operator=(const TDBGridColumn &) = delete;

    TdxDBGrid *Grid() const { return FGrid; }
    // Its key in saved layouts; the field name stands in when empty.
    const QString &Name() const { return FName; }
    void SetName(const QString &value) { FName = value; }
    QString LayoutKey() const { return FName.isEmpty() ? FFieldName : FName; }
    const QString &FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value);
    // The field of the grid's open dataset; nullptr when there is none of that name.
    TField *Field() const;
    // The field's display label when none is set.
    QString Caption() const;
    void SetCaption(const QString &value);
    // In the grid's column list (creation order), which is the model's column.
    int Index() const;
    // The position in the header, hidden and grouped columns included.
    int ColIndex() const;
    void SetColIndex(int value);
    int Width() const;
    void SetWidth(int value);
    // A visible column shows in the header unless it is grouped.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool DisableEditor() const { return FDisableEditor; }
    void SetDisableEditor(bool value) { FDisableEditor = value; }
    // Set, or left and vertically centred (right for numbers) by the field's type.
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment value) { FAlignment = value; }
    // The header's font for the column; the header's own unless set.
    QFont TitleFont() const;
    void SetTitleFont(const QFont &value);
    void ResetTitleFont();
    // The cell colour when not selected; clWindow gives the grid's.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);

    TDBGridColumnKind Kind() const { return FKind; }
    void SetKind(TDBGridColumnKind value);
    // Check columns of text fields: the texts for checked and unchecked ("T" and "F").
    const QString &ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const QString &value) { FValueChecked = value; }
    const QString &ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const QString &value) { FValueUnchecked = value; }
    // Captions shown for stored codes ({"T", "Yes"}); a code not listed shows as stored.
    const QList<QPair<QString, QString>> &ValueCaptions() const { return FValueCaptions; }
    void SetValueCaptions(QList<QPair<QString, QString>> value);
    // Turns the field's text into the cell's (a phone number's punctuation, say) where no
    // caption is listed; unset, the text shows as it is.
    std::function<QString(const QString &)> OnFormatText;
    // What a cell of the column shows for the field's display text.
    QString ShownText(const QString &fieldText) const;
    // The editor offers these texts to choose from.
    const QStringList &PickList() const { return FPickList; }
    void SetPickList(const QStringList &value) { FPickList = value; }
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);
    const std::vector<TDBGridImageItem> &ImageItems() const { return FImageItems; }
    void SetImageItems(std::vector<TDBGridImageItem> value);
    TColor ProgressColor() const { return FProgressColor; }
    void SetProgressColor(TColor value) { FProgressColor = value; }

    TDBGridSortOrder SortOrder() const { return FSortOrder; }
    // Sorting by another column keeps the others: sorted columns are keys in SortIndex order.
    void SetSortOrder(TDBGridSortOrder value);
    // Among the sorted columns; -1 when not sorted.
    int SortIndex() const;
    // Among the grouped columns (the outer group first); -1 when not grouped. Setting an
    // index past the end appends.
    int GroupIndex() const;
    void SetGroupIndex(int value);

    // Whether the cell can open an editor: the grid edits, the column and its field allow it.
    bool CanEdit() const;

    // The footer cell under the column, while the grid shows its footer.
    TDBGridSummaryKind SummaryFooterType() const { return FSummaryFooterType; }
    void SetSummaryFooterType(TDBGridSummaryKind value);
    const QString &SummaryFooterFormat() const { return FSummaryFooterFormat; }
    void SetSummaryFooterFormat(const QString &value);

private:
    friend class TdxDBGrid;
    TDBGridColumn(TdxDBGrid *grid, const QString &fieldName);

    TdxDBGrid *FGrid;
    QString FName;
    QString FFieldName;
    QString FCaption;
    int FWidth = 100;
    bool FVisible = true;
    bool FReadOnly = false;
    bool FDisableEditor = false;
    Qt::Alignment FAlignment;
    QFont FTitleFont;
    bool FHasTitleFont = false;
    TColor FColor = clWindow;
    TDBGridColumnKind FKind = TDBGridColumnKind::gckText;
    QString FValueChecked = QStringLiteral("T");
    QString FValueUnchecked = QStringLiteral("F");
    QStringList FPickList;
    QList<QPair<QString, QString>> FValueCaptions;
    TCustomImageList *FImages = nullptr;
    std::vector<TDBGridImageItem> FImageItems;
    TColor FProgressColor = clHighlight;
    TDBGridSortOrder FSortOrder = TDBGridSortOrder::gsoNone;
    TDBGridSummaryKind FSummaryFooterType = TDBGridSummaryKind::gskNone;
    QString FSummaryFooterFormat;
};

// Painting one cell: the handler may change the font, colours and text the grid paints, or
// paint the cell itself and set Done.
struct TDBGridCellDraw {
    QPainter *Canvas = nullptr;
    QRect Rect;
    // The dataset row (0-based, in the dataset's order) of the record.
    int Row = -1;
    TDBGridColumn *Column = nullptr;
    bool Selected = false;
    // The row is the focused one and the grid has the keyboard focus.
    bool Focused = false;
    QFont Font;
    TColor Color = clWindow;
    TColor FontColor = clWindowText;
    QString Text;
    Qt::Alignment Alignment;
    bool Done = false;
};
using TDBGridCustomDrawCellEvent = std::function<void(TdxDBGrid *Sender, TDBGridCellDraw &Cell)>;
// Old and new focused dataset rows; -1 for a group row or none.
using TDBGridChangeNodeEvent = std::function<void(TObject *Sender, int OldRow, int NewRow)>;
// A key pressed in the grid; setting Key to 0 swallows it.
using TDBGridKeyDownEvent =
    std::function<void(TObject *Sender, int &Key, Qt::KeyboardModifiers Shift)>;
using TDBGridColumnEvent = std::function<void(TObject *Sender, TDBGridColumn *Column)>;

// A percentage bar in a cell: the number and "%" at the left, the bar after the width of
// "100%", Progress of the remaining width (clamped to 0..100).
KVRTLUI_EXPORT void DrawCellProgressBar(QPainter &Canvas, const QRect &Rect, int Progress,
                                        const QColor &BarColor, const QColor &TextColor);

// A grid over a data source's dataset: columns over fields, sorting by several columns,
// grouping by columns with a group panel above the header, a column chooser, editing through
// editors bound to the fields, preview lines under each record, painting hooks, and a layout
// that is saved as text. Records are the dataset's rows; the grid keeps its own order over
// them and follows the dataset's current record both ways.
class KVRTLUI_EXPORT TdxDBGrid : public QTreeView, public TControl {
    Q_OBJECT
    KV_CLASS(TdxDBGrid, TControl)

public:
    explicit TdxDBGrid(TComponent *owner = nullptr);
    ~TdxDBGrid() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *value);
    TDataSet *DataSet() const;
    // The field that identifies a record; the grid itself does not need it.
    const QString &KeyFieldName() const { return FKeyFieldName; }
    void SetKeyFieldName(const QString &value) { FKeyFieldName = value; }

    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions value);
    bool HasOption(TDBGridOption option) const { return FOptions & DBGridOption(option); }
    void SetOption(TDBGridOption option, bool on);

    // -- columns
    int ColumnCount() const { return int(FColumns.size()); }
    // In creation order; raises EListError outside the bounds.
    TDBGridColumn *Columns(int index) const;
    // The first one a window declares replaces the columns the grid made for the fields of its
    // dataset; from then on the grid keeps the window's columns as they are.
    TDBGridColumn *CreateColumn(const QString &fieldName = QString());
    void DeleteColumn(TDBGridColumn *column);
    void ClearColumns();
    // One column per visible field of the open dataset, in field order, replacing any.
    void CreateDefaultColumns();
    TDBGridColumn *ColumnByFieldName(const QString &fieldName) const;
    TDBGridColumn *ColumnByName(const QString &name) const;
    // By ColIndex: the header's order with hidden and grouped columns in their places.
    QList<TDBGridColumn *> ColumnsInHeaderOrder() const;
    TDBGridColumn *FocusedColumn() const;
    void SetFocusedColumn(TDBGridColumn *column);

    // -- sorting and grouping
    QList<TDBGridColumn *> SortedColumns() const;
    void ClearSorting();
    QList<TDBGridColumn *> GroupColumns() const;
    void ClearGrouping();
    bool ShowGroupPanel() const { return FShowGroupPanel; }
    void SetShowGroupPanel(bool value);
    void FullExpand();
    void FullCollapse();

    // -- footer and group summaries
    // A line under the records with each column's summary over all of them.
    bool ShowFooter() const { return FShowFooter; }
    void SetShowFooter(bool value);
    QString FooterText(const TDBGridColumn *column) const;
    // Shown after each group row's text, in brackets, over the group's records.
    const std::vector<TDBGridSummaryItem> &SummaryGroups() const { return FSummaryGroups; }
    void SetSummaryGroups(std::vector<TDBGridSummaryItem> value);
    // The footer while shown.
    QWidget *Footer() const;

    // -- header and preview
    bool ShowHeader() const;
    void SetShowHeader(bool value);
    // The rows of the column header, kept in the layout; the columns stay on one row.
    int HeaderPanelRowCount() const { return FHeaderPanelRowCount; }
    void SetHeaderPanelRowCount(int value);
    // The field's text shown under each record, across the columns.
    const QString &PreviewFieldName() const { return FPreviewFieldName; }
    void SetPreviewFieldName(const QString &value);
    bool ShowPreview() const { return FShowPreview; }
    void SetShowPreview(bool value);
    int PreviewLines() const { return FPreviewLines; }
    void SetPreviewLines(int value);
    TColor PreviewFontColor() const { return FPreviewFontColor; }
    void SetPreviewFontColor(TColor value);

    // -- the column chooser: a tool window listing every column to show or hide
    void ColumnsCustomizing();
    void EndColumnsCustomizing();
    // The open chooser; nullptr when closed.
    QDialog *CustomizingForm() const;

    // -- records
    // Holds back arranging the records (and painting) until the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    // The records in display order (grouped ones in their groups, collapsed ones too).
    int RecordCount() const;
    // The dataset row at a display position.
    int Records(int position) const;
    // The display position of a dataset row; -1 when not shown.
    int RecordPosition(int row) const;
    // The rows of the top level: groups when grouped, else records.
    int TopLevelCount() const;
    // The dataset row of the focused record; -1 when a group row or nothing is focused.
    int FocusedRow() const;
    // Focuses the record (expanding its groups) and makes it the dataset's current one.
    void SetFocusedRow(int row);
    bool IsGroupFocused() const;
    // Focuses the first row of the display (a group row when grouped); false when empty.
    bool GotoFirst();
    // Shows the focused record again, as after its values changed.
    void RefreshFocused();

    // -- selection (dataset rows). Without gopMultiSelect the focused record is the selection.
    int SelectedCount() const;
    // In the order they were selected.
    QList<int> SelectedRows() const;
    bool IsRowSelected(int row) const;
    void SetRowSelected(int row, bool selected);
    void SelectAllRecords();
    void ClearRowSelection();
    // Bookmarks of the selected records, in selection order; they stay valid while records
    // are deleted. The dataset comes back to its record.
    std::vector<TBookmark> SelectedBookmarks();

    // -- values of a record
    Variant RowValue(int row, const TDBGridColumn *column) const;
    QString RowDisplayText(int row, const TDBGridColumn *column) const;

    // -- layout: columns (visibility, width, order), sorting, grouping, group panel, header
    // rows and preview, as INI text with one section named by IniSectionName and one
    // sub-section per column.
    const QString &IniSectionName() const { return FIniSectionName; }
    void SetIniSectionName(const QString &value) { FIniSectionName = value; }
    QString SaveLayoutToString() const;
    // Raises EReadError for text that is no layout and changes nothing then. Columns the text
    // does not name keep their settings; names the grid has no column for are skipped.
    void RestoreLayoutFromString(const QString &text);
    // Replaces the grid's sections of the INI file and keeps the others.
    void SaveToIniFile(const QString &fileName) const;
    // A missing file or section changes nothing.
    void LoadFromIniFile(const QString &fileName);

    // -- editing
    bool IsEditing() const;
    void ShowEditor();
    // Writes the open editor's text into the field and closes it.
    void HideEditor();

    TDBGridCustomDrawCellEvent OnCustomDrawCell;
    TDBGridChangeNodeEvent OnChangeNode;
    TNotifyEvent OnDblClick;
    TDBGridKeyDownEvent OnKeyDown;
    // A click on a column header (before the grid sorts by it).
    TDBGridColumnEvent OnColumnClick;

    // A record's line, and the preview lines under it (0 when none are shown).
    int TextLineHeight() const;
    int PreviewHeight() const;

    // The group panel while shown, and where its button for a grouped column sits in it.
    QWidget *GroupPanel() const;
    QRect GroupPanelButtonRect(int groupIndex) const;

protected:
    bool event(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void DoEnter() override;
    void DoExit() override;
    void updateGeometries() override;

private:
    friend class TDBGridColumn;
    friend class TDBGridModel;
    class TGroupPanel;
    class TColumnChooser;
    class TDelegate;
    class TFooter;

    // The summary over some dataset rows; empty text when the field is missing or kind none.
    QString SummaryText(const QString &fieldName, TDBGridSummaryKind kind, const QString &format,
                        const std::vector<int> &rows) const;

    // The delegate's and the model's painting and editing entries.
    void PaintCell(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const;
    QWidget *CreateCellEditor(QWidget *parent, const QModelIndex &index);
    void WriteCellEditor();
    bool ToggleCheck(const QModelIndex &index);
    QString GroupText(const QModelIndex &index) const;
    TDBGridColumn *ColumnAt(int colIndex) const;
    // The model's columns and the header follow the column list; `order` is the header order.
    void ColumnsChanged(const QList<TDBGridColumn *> &order);
    // Without columns of its own the grid shows every visible field; called as rows are read.
    void DefaultColumnsForFields();
    // The per-field columns go before the first column the window declares.
    void DropDefaultColumns();
    // The header shows a column's width and visibility, and the sort mark.
    void ApplyColumn(TDBGridColumn *column);
    void ApplyHeader();
    void SortChanged();
    void GroupingChanged();
    void PreviewChanged();
    void HeaderClicked(int section);
    void HeaderMenu(const QPoint &pos);
    void SourceRowChanged(int row);
    void SaveExpanded();
    void RestoreExpanded();
    void SyncCurrent();
    void SelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void EditTriggersChanged();
    void UpdateGroupPanel();
    void DeleteFocused();
    void MoveToNextCell(bool forward);
    int FirstShownSection() const;
    QModelIndex RecordIndex(int row, int column = -1) const;

    TDBGridModel *FModel = nullptr;
    TGroupPanel *FGroupPanel = nullptr;
    TFooter *FFooter = nullptr;
    bool FShowFooter = false;
    std::vector<TDBGridSummaryItem> FSummaryGroups;
    TColumnChooser *FChooser = nullptr;
    std::vector<std::unique_ptr<TDBGridColumn>> FColumns;
    // Grouped and sorted columns, in their orders.
    QList<TDBGridColumn *> FGrouped;
    QList<TDBGridColumn *> FSorted;
    QString FKeyFieldName;
    QString FIniSectionName;
    QString FPreviewFieldName;
    TDBGridOptions FOptions;
    bool FDefaultColumns = true;
    bool FShowGroupPanel = false;
    bool FShowPreview = false;
    int FPreviewLines = 1;
    TColor FPreviewFontColor = clBlue;
    int FHeaderPanelRowCount = 1;
    int FUpdateCount = 0;
    bool FSyncing = false;
    bool FDroppedOnPanel = false;
    int FLastRow = -1;
    int FPressedSection = -1;
    Qt::KeyboardModifiers FClickModifiers;
    QList<QStringList> FExpanded;
    // The selected records, and the order they were selected in (with rows since dropped).
    QSet<int> FSelectedSet;
    QList<int> FSelectionOrder;
};
