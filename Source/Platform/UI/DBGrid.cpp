/*
 * Shows the rows of a dataset in a tree view, flat or gathered under group rows, and keeps the
 * view's current row and the dataset's current record on each other. Two models are at work:
 * FModel serves the records and groups, while a separate model serves the header captions. A
 * column's index in FColumns is its model column and its logical header section; the place on
 * screen is the header's own matter. Cells are painted through a delegate and edited by data-aware
 * controls that write to the current record, so the dataset is moved before an editor opens.
 * FSyncing stops one direction of the record tracking from setting off the other, and the handlers
 * Qt calls run mostly inside Guarded, which turns an exception into a false result.
 */
#include "UI/DBGrid.h"

#include "UI/DBCtrls.h"
#include "UI/DBGridModel.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Stands in for an empty IniSectionName on saving, restoring and merging into a file alike, so a
// layout stored without a name is found again.
const QString DefaultSectionName = QStringLiteral("TreeList");

// Accepts a null dataset and answers false for it, so callers can pass DataSet() on without a
// test.
bool IsEditState(const TDataSet *ds) {
    return ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
}

// -- the layout text: INI sections of Key=Value lines ---------------------------------------------

struct TIniSection {
    QString Name;
    // A list and not a map: the order of the lines, and keys that occur twice, survive reading a
    // file and writing it back.
    QList<QPair<QString, QString>> Values;
    // The first line with the key wins, whatever its case. A missing key and a key with nothing
    // after the equals sign both give an empty text; Has tells the two apart.
    QString Value(const QString &key) const {
        for (const auto &pair : Values)
            if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
                return pair.second;
        return {};
    }
    bool Has(const QString &key) const {
        for (const auto &pair : Values)
            if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

// Turns the text into sections in their order. Blank lines and lines starting with a semicolon are
// skipped and not kept, so they are gone when the sections are written out again. Any other line
// has to be a section header or a Key=Value pair under one, or EReadError names the line, counted
// from 1.
QList<TIniSection> ParseIni(const QString &text) {
    QList<TIniSection> sections;
    // The two-character line end stands first in the pattern; otherwise it would count as two
    // breaks and the line numbers in the error would run ahead.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Covers a line with no equals sign (-1), one with an empty key (0), and a pair that comes
        // before the first section header.
        if (eq <= 0 || sections.isEmpty())
            throw EReadError(
                QStringLiteral("Invalid layout text at line %1: %2").arg(i + 1).arg(line));
        // Split at the first equals sign, so "A=b=c" gives the key "A" and the value "b=c".
        sections.last().Values.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return sections;
}

// The counterpart of ParseIni. Names and values are written as they are, without escaping, so a
// value must not contain a line break.
QString FormatIni(const QList<TIniSection> &sections) {
    QString text;
    for (const TIniSection &section : sections) {
        text += QLatin1Char('[') + section.Name + QStringLiteral("]\r\n");
        for (const auto &pair : section.Values)
            text += pair.first + QLatin1Char('=') + pair.second + QStringLiteral("\r\n");
    }
    return text;
}

// The section itself or one of its dotted children. For the name "TreeList" it takes "TreeList"
// and "treelist.Price", but not "TreeList2", because the dot is part of the prefix.
bool BelongsTo(const QString &sectionName, const QString &name) {
    return sectionName.compare(name, Qt::CaseInsensitive) == 0 ||
           sectionName.startsWith(name + QLatin1Char('.'), Qt::CaseInsensitive);
}

// The fallback is for a missing key alone. A key that is there but holds no whole number, an empty
// value included, raises EReadError, so a damaged layout is refused instead of half applied.
int IniInt(const TIniSection &section, const QString &key, int fallback) {
    if (!section.Has(key))
        return fallback;
    bool ok = false;
    const int value = section.Value(key).toInt(&ok);
    if (!ok)
        throw EReadError(QStringLiteral("Invalid layout value %1=%2 in [%3]")
                             .arg(key, section.Value(key), section.Name));
    return value;
}

// The header's captions, apart from the records, so the header keeps its order, widths and
// hidden sections while the records are read again.
class TColumnsModel : public QAbstractTableModel {
public:
    explicit TColumnsModel(TdxDBGrid *grid)
        : QAbstractTableModel(grid)
        , FGrid(grid) {}
    // The header needs captions only; the records come from the grid's other model.
    int rowCount(const QModelIndex & = QModelIndex()) const override { return 0; }
    // Reads the grid's column list live, so a change to FColumns has to be followed by Reset, or
    // the header goes on with the old number of sections.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : FGrid->ColumnCount();
    }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= FGrid->ColumnCount())
            return {};
        if (role == Qt::FontRole)
            return FGrid->Columns(section)->TitleFont();
        if (role != Qt::DisplayRole)
            return {};
        // Caption can reach into the dataset. Qt does not support exceptions passing through its
        // own code, so one is handled here and the section shows an empty caption.
        try {
            return FGrid->Columns(section)->Caption();
        } catch (...) {
            HandleException();
            return {};
        }
    }
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    // Also used when a title font changes, since the header reads the font from the same
    // headerData.
    void CaptionChanged(int section) { emit headerDataChanged(Qt::Horizontal, section, section); }

private:
    TdxDBGrid *FGrid;
};

// The header keeps room above its sections for the group panel.
class TGridHeader : public QHeaderView {
public:
    explicit TGridHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent) {}
    // A positive height opens a strip of that height above the sections by way of the viewport's
    // top margin; 0 closes the strip and hides the panel. The height is stored before PlacePanel
    // and updateGeometry, as both the placing and sizeHint read it.
    void SetPanel(QWidget *panel, int height) {
        FPanel = panel;
        FPanelHeight = height;
        setViewportMargins(0, height, 0, 0);
        PlacePanel();
        updateGeometry();
    }
    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        // The base size covers the captions; without the addition the tree would give the header
        // too little height and the sections would lose what the panel takes.
        size.setHeight(size.height() + FPanelHeight);
        return size;
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QHeaderView::resizeEvent(event);
        PlacePanel();
    }

private:
    // The panel is placed in the header's coordinates, not in those of its viewport, which is how
    // it comes to lie in the margin. A resize can arrive before SetPanel has been called, hence
    // the test for null.
    void PlacePanel() {
        if (!FPanel)
            return;
        FPanel->setGeometry(0, 0, width(), FPanelHeight);
        FPanel->setVisible(FPanelHeight > 0);
    }
    QWidget *FPanel = nullptr;
    int FPanelHeight = 0;
};

const TClassRegistrar DBGridClasses({&TdxDBGrid::StaticClassInfo()});

} // namespace

const TEnumInfo &DBGridColumnKindEnumInfo() {
    static const TEnumInfo info(QStringLiteral("TDBGridColumnKind"),
                                {"gckText", "gckCheck", "gckImage", "gckProgress"});
    return info;
}

const TEnumInfo &DBGridSortOrderEnumInfo() {
    static const TEnumInfo info(QStringLiteral("TDBGridSortOrder"),
                                {"gsoNone", "gsoAscending", "gsoDescending"});
    return info;
}

// Writes the percentage at the left and fills the rest of the cell in proportion. In a Rect 104
// pixels wide the inner part is 100; if "100%" measures 30, the bar has 100 - 32 = 68 pixels, and
// a progress of 50 fills 34 of them. The painter's state is put back at the end.
void DrawCellProgressBar(QPainter &Canvas, const QRect &Rect, int Progress, const QColor &BarColor,
                         const QColor &TextColor) {
    // Out-of-range values are shown at the nearest end: 150 reads "100%" and -5 reads "0%".
    Progress = std::clamp(Progress, 0, 100);
    const QRect inner = Rect.adjusted(2, 2, -2, -2);
    // Room is kept for the widest text, whatever the value, so the bars of all rows start at the
    // same place.
    const int textWidth = Canvas.fontMetrics().horizontalAdvance(QStringLiteral("100%"));
    Canvas.save();
    Canvas.setPen(TextColor);
    Canvas.drawText(QRect(inner.left(), inner.top() - 1, textWidth, inner.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, QString::number(Progress) + QLatin1Char('%'));
    const int left = inner.left() + textWidth + 2;
    // QRect's right() is the last pixel inside, hence the + 1. In a cell too narrow for the text
    // the difference is negative and the bar is left out.
    const int room = std::max(0, inner.right() + 1 - left);
    const int width = room * Progress / 100;
    if (width > 0)
        Canvas.fillRect(QRect(left, inner.top(), width, inner.height()), BarColor);
    Canvas.restore();
}

// -- columns --------------------------------------------------------------------------------------

TDBGridColumn::TDBGridColumn(TdxDBGrid *grid, const QString &fieldName)
    : FGrid(grid)
    , FFieldName(fieldName) {}

TDBGridColumn::~TDBGridColumn() = default;

// Both models have to hear of it: the cells get other values, and the caption may be derived from
// the field.
void TDBGridColumn::SetFieldName(const QString &value) {
    if (value == FFieldName)
        return;
    FFieldName = value;
    FGrid->FModel->Reset();
    static_cast<TColumnsModel *>(FGrid->header()->model())->CaptionChanged(Index());
}

// Looks the field up by name on each call and keeps nothing, so closing or reopening the dataset
// leaves no stale pointer here. Callers have to expect null: with no dataset, a closed one, an
// empty name or a name the dataset does not have.
TField *TDBGridColumn::Field() const {
    TDataSet *ds = FGrid->DataSet();
    if (!ds || !ds->Active() || FFieldName.isEmpty())
        return nullptr;
    return ds->FindField(FFieldName);
}

// The column's own caption comes first, then the field's display label, then the bare field name.
// The result can therefore change when the dataset opens or closes, and setting an empty caption
// returns to the derived one.
QString TDBGridColumn::Caption() const {
    if (!FCaption.isEmpty())
        return FCaption;
    if (TField *field = Field())
        return field->DisplayLabel();
    return FFieldName;
}

void TDBGridColumn::SetCaption(const QString &value) {
    FCaption = value;
    // A caption given to a per-field column makes the columns the window's own: a dataset
    // opened again with other fields no longer replaces them.
    FGrid->FDefaultColumns = false;
    static_cast<TColumnsModel *>(FGrid->header()->model())->CaptionChanged(Index());
    // Never narrower than its caption, which would show cut off.
    const int captionWidth = FGrid->header()->fontMetrics().horizontalAdvance(value) + 24;
    // Widens but does not shrink: a caption 90 pixels wide asks for 114, so a column of 80 becomes
    // 114 and one of 150 stays.
    if (captionWidth > FWidth)
        SetWidth(captionWidth);
}

// The place in FColumns, which is also the model column and the header's logical section. It does
// not change when the user drags the column elsewhere; ColIndex does. A column already taken out
// of FColumns gets -1.
int TDBGridColumn::Index() const {
    for (size_t i = 0; i < FGrid->FColumns.size(); ++i)
        if (FGrid->FColumns[i].get() == this)
            return int(i);
    return -1;
}

// The place on screen, counted with the hidden sections, so a shown column can have the value 3
// while fewer than three are visible before it. It is -1 when the header has no such section.
int TDBGridColumn::ColIndex() const {
    return FGrid->header()->visualIndex(Index());
}

void TDBGridColumn::SetColIndex(int value) {
    QHeaderView *header = FGrid->header();
    // Values out of range go to the nearest end: with three sections, 7 becomes 2. The inner max
    // keeps the upper bound from being -1 in an empty header, which std::clamp does not allow.
    value = std::clamp(value, 0, std::max(0, header->count() - 1));
    const int from = ColIndex();
    if (from >= 0 && from != value)
        header->moveSection(from, value);
}

// The width asked for. FitColumns may show the section wider or narrower without touching this
// value, and it is kept while the column is hidden.
int TDBGridColumn::Width() const {
    return FWidth;
}

void TDBGridColumn::SetWidth(int value) {
    FWidth = std::max(0, value);
    FGrid->ApplyColumn(this);
}

void TDBGridColumn::SetVisible(bool value) {
    if (value == FVisible)
        return;
    // Visible is the column's own wish; ApplyColumn still hides a grouped column whatever it says.
    FVisible = value;
    FGrid->ApplyColumn(this);
}

Qt::Alignment TDBGridColumn::Alignment() const {
    // A zero alignment means none was set. Then numbers go right and everything else left, and
    // also left while the field cannot be found.
    if (FAlignment)
        return FAlignment;
    const TField *field = Field();
    return (field && IsNumericFieldType(field->DataType()) ? Qt::AlignRight : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

QFont TDBGridColumn::TitleFont() const {
    // The flag, not the font, says whether one was set, because any font is a valid choice.
    // Without one the column follows the header's font.
    return FHasTitleFont ? FTitleFont : FGrid->header()->font();
}

void TDBGridColumn::SetTitleFont(const QFont &value) {
    FTitleFont = value;
    FHasTitleFont = true;
    static_cast<TColumnsModel *>(FGrid->header()->model())->CaptionChanged(Index());
}

void TDBGridColumn::ResetTitleFont() {
    FHasTitleFont = false;
    static_cast<TColumnsModel *>(FGrid->header()->model())->CaptionChanged(Index());
}

// Repaints and no more, since a colour changes no sizes.
void TDBGridColumn::SetColor(TColor value) {
    FColor = value;
    FGrid->viewport()->update();
}

void TDBGridColumn::SetValueCaptions(QList<QPair<QString, QString>> value) {
    FValueCaptions = std::move(value);
    if (FGrid)
        FGrid->viewport()->update();
}

// The first equal item wins. The pointer leads into FImageItems, so it is good until SetImageItems
// replaces the list; null means no picture for the value.
const TDBGridImageItem *TDBGridColumn::ImageItemFor(const Variant &value) const {
    for (const TDBGridImageItem &item : FImageItems)
        if (VarCompareValue(item.Value, value) == TVariantRelationship::vrEqual)
            return &item;
    return nullptr;
}

// Compares the whole text, case included. With the pair "1" and "Open", the text "1" shows as
// "Open", while "01" goes to OnFormatText if it is set and is shown unchanged if not. A match in
// the list keeps the event from being asked.
QString TDBGridColumn::ShownText(const QString &fieldText) const {
    for (const auto &[code, caption] : FValueCaptions)
        if (code == fieldText)
            return caption;
    return OnFormatText ? OnFormatText(fieldText) : fieldText;
}

void TDBGridColumn::SetKind(TDBGridColumnKind value) {
    FKind = value;
    FGrid->viewport()->update();
}

void TDBGridColumn::SetImages(TCustomImageList *value) {
    FImages = value;
    FGrid->viewport()->update();
}

void TDBGridColumn::SetImageItems(std::vector<TDBGridImageItem> value) {
    FImageItems = std::move(value);
    FGrid->viewport()->update();
}

// FSorted holds the sort keys, the most important first, and must contain exactly the columns
// whose order is not gsoNone. The column is taken out and added at the end, so with the keys A, B
// a new direction for A leaves B, A.
void TDBGridColumn::SetSortOrder(TDBGridSortOrder value) {
    if (value == FSortOrder)
        return;
    FSortOrder = value;
    FGrid->FSorted.removeAll(this);
    if (value != TDBGridSortOrder::gsoNone)
        FGrid->FSorted.append(this);
    FGrid->SortChanged();
}

// 0 is the leading key; -1 means the records are not sorted by this column.
int TDBGridColumn::SortIndex() const {
    return int(FGrid->FSorted.indexOf(this));
}

int TDBGridColumn::GroupIndex() const {
    return int(FGrid->FGrouped.indexOf(this));
}

// A negative value ends the grouping, and a value past the end means the innermost level. A column
// already grouped moves: with A, B, C, giving A the index 2 takes it out first and then puts it
// behind C.
void TDBGridColumn::SetGroupIndex(int value) {
    if (value == GroupIndex())
        return;
    FGrid->FGrouped.removeAll(this);
    // The size is read after the removal above, so the insert position is valid in the shortened
    // list.
    if (value >= 0)
        FGrid->FGrouped.insert(std::min<qsizetype>(value, FGrid->FGrouped.size()), this);
    FGrid->GroupingChanged();
}

// Asked before a check box is toggled as well as before an editor opens. The grid, the column and
// the field each have a veto, and a column with no field cannot be edited.
bool TDBGridColumn::CanEdit() const {
    if (!FGrid->HasOption(TDBGridOption::gopEditing) || FReadOnly || FDisableEditor)
        return false;
    const TField *field = Field();
    return field && field->CanModify();
}

// -- the cell painter and editors -----------------------------------------------------------------

// The line under the records: each visible column's footer summary in the column's place.
class TdxDBGrid::TFooter : public QWidget {
public:
    explicit TFooter(TdxDBGrid *grid)
        : QWidget(grid), FGrid(grid) {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }
    // updateGeometries reserves this height below the records, so text and line have to fit into
    // it.
    int PanelHeight() const { return fontMetrics().height() + 6; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QHeaderView *header = FGrid->header();
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, 0, width(), 0);
        painter.setPen(palette().color(QPalette::ButtonText));
        for (int i = 0; i < FGrid->ColumnCount(); ++i) {
            // The loop runs over logical sections, which is enough here because each cell asks the
            // header for its own position.
            TDBGridColumn *column = FGrid->Columns(i);
            if (header->isSectionHidden(i) || column->SummaryFooterType() ==
                                                  TDBGridSummaryKind::gskNone)
                continue;
            // The positions are relative to the header's viewport. They fit the footer because
            // updateGeometries gives it the left edge and width of the records' viewport, and a
            // horizontal scroll repaints it.
            const QRect cell(header->sectionViewportPosition(i) + 2, 1,
                             header->sectionSize(i) - 4, height() - 2);
            // The summary is computed anew for each paint, by a pass over all records.
            painter.drawText(cell, Qt::AlignVCenter | Qt::AlignRight, FGrid->FooterText(column));
        }
    }

private:
    TdxDBGrid *FGrid;
};

class TdxDBGrid::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TdxDBGrid *grid)
        : QStyledItemDelegate(grid)
        , FGrid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // Guarded keeps an exception from a field or a handler from travelling through Qt's
        // painting code.
        Guarded([&] { FGrid->PaintCell(painter, option, index); });
    }

    // A record row is one text line plus the preview; a group row has no preview. That difference
    // is why the grid gives up uniform row heights when it is grouped and shows previews.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize size(FGrid->header()->sectionSize(index.column()), FGrid->TextLineHeight());
        if (!FGrid->FModel->IsGroup(index))
            size.rheight() += FGrid->PreviewHeight();
        return size;
    }

    // A null result, for a cell that cannot be edited or after an exception, makes the view open
    // no editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override {
        QWidget *editor = nullptr;
        Guarded([&] { editor = FGrid->CreateCellEditor(parent, index); });
        return editor;
    }

    // The editor shows its field itself.
    void setEditorData(QWidget *, const QModelIndex &) const override {}

    // Ignores the model: the data-aware editor passes its change to the dataset, and the model
    // reads it from there.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {
        Guarded([&] { FGrid->WriteCellEditor(); });
    }

    // The editor covers the text line and leaves the preview below it in sight.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override {
        QRect rect = option.rect;
        rect.setHeight(std::max(0, rect.height() - FGrid->PreviewHeight()));
        editor->setGeometry(rect);
    }

    // Toggles when the left button is released over a check cell. The answer true ends the
    // handling there; if nothing was toggled, or the toggling failed, the event takes its usual
    // way.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            bool toggled = false;
            Guarded([&] { toggled = FGrid->ToggleCheck(index); });
            if (toggled)
                return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

protected:
    // Takes over the keys that end an edit. Escape drops the change; Enter and Tab write it first
    // and close only when the write succeeded.
    bool eventFilter(QObject *object, QEvent *event) override {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape) {
                // The editor drops what was typed first, or closing it would write it.
                editor->removeEventFilter(this);
                // The filter is off during this call; with it on, the event sent to the editor
                // would come straight back here and recurse.
                QCoreApplication::sendEvent(editor, event);
                editor->installEventFilter(this);
                emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                key == Qt::Key_Backtab) {
                // A text the field refuses keeps the editor open.
                if (!Guarded([&] { FGrid->WriteCellEditor(); }))
                    return true;
                // commitData leads the view to setModelData and so to WriteCellEditor once more.
                // The write above was needed separately, as its result decides whether the editor
                // may close.
                emit commitData(editor);
                emit closeEditor(editor, SubmitModelCache);
                // The base delegate would let the view choose the next item. Here the grid chooses
                // it, in the order of the header on screen, and after the editor has closed.
                if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                    Guarded([&] { FGrid->MoveToNextCell(key == Qt::Key_Tab); });
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TdxDBGrid *FGrid;
};

// -- the group panel ------------------------------------------------------------------------------

class TdxDBGrid::TGroupPanel : public QWidget {
public:
    explicit TGroupPanel(TdxDBGrid *grid, QWidget *parent)
        : QWidget(parent)
        , FGrid(grid) {
        setAutoFillBackground(false);
    }

    // Made up of a button (font height + 10) with 4 pixels above and below: a font 16 high gives
    // buttons of 26 in a panel of 34.
    int PanelHeight() const { return fontMetrics().height() + 18; }

    // Buttons follow each other with gaps of 8: widths of 80 and 60 put the first at x = 8 and the
    // second at 8 + 80 + 8 = 96. An index past the last gives an empty rectangle behind the
    // buttons; i must not be negative. Painting and hit testing both come here, so they agree.
    QRect ButtonRect(int i) const {
        const QList<TDBGridColumn *> groups = FGrid->GroupColumns();
        int left = 8;
        for (int n = 0; n < i && n < groups.size(); ++n)
            left += ButtonWidth(groups[n]) + 8;
        const int width = i < groups.size() ? ButtonWidth(groups[i]) : 0;
        return QRect(left, 4, width, fontMetrics().height() + 10);
    }

    // The group level under the point, or -1 in a gap or beside the buttons.
    int ButtonAt(const QPoint &pos) const {
        const int count = int(FGrid->GroupColumns().size());
        for (int i = 0; i < count; ++i)
            if (ButtonRect(i).contains(pos))
                return i;
        return -1;
    }

protected:
    void paintEvent(QPaintEvent *) override {
        Guarded([&] {
            QPainter painter(this);
            painter.fillRect(rect(), palette().color(QPalette::Mid));
            const QList<TDBGridColumn *> groups = FGrid->GroupColumns();
            if (groups.isEmpty()) {
                painter.setPen(palette().color(QPalette::Light));
                painter.drawText(
                    rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Drag a column header here to group by that column"));
                return;
            }
            for (int i = 0; i < groups.size(); ++i) {
                QStyleOptionHeader option;
                option.initFrom(this);
                option.rect = ButtonRect(i);
                option.text = groups[i]->Caption();
                // The same pairing QHeaderView uses: ascending draws SortDown, descending SortUp.
                // A grouped column without a sort order is drawn as ascending.
                option.sortIndicator = groups[i]->SortOrder() == TDBGridSortOrder::gsoDescending
                                           ? QStyleOptionHeader::SortUp
                                           : QStyleOptionHeader::SortDown;
                style()->drawControl(QStyle::CE_Header, &option, &painter, this);
            }
        });
    }

    void mousePressEvent(QMouseEvent *event) override {
        // Other buttons store -1, which also cancels a press that was under way.
        FPressed = event->button() == Qt::LeftButton ? ButtonAt(event->position().toPoint()) : -1;
    }

    // Ends a click or a drag begun on a button. Qt sends the release to the widget that got the
    // press, also when the pointer has left it, and that is how a drag out of the panel is
    // noticed. A release elsewhere inside the panel does nothing.
    void mouseReleaseEvent(QMouseEvent *event) override {
        const int pressed = FPressed;
        // Cleared before anything is called that changes the grouping, so no old index is left
        // behind.
        FPressed = -1;
        if (pressed < 0 || event->button() != Qt::LeftButton)
            return;
        Guarded([&] {
            const QList<TDBGridColumn *> groups = FGrid->GroupColumns();
            // The groups may have changed between press and release, so the remembered index is
            // tested against the present list.
            if (pressed >= groups.size())
                return;
            TDBGridColumn *column = groups[pressed];
            const QPoint pos = event->position().toPoint();
            if (!rect().contains(pos)) {
                // Dragged out of the panel: no longer grouped.
                column->SetGroupIndex(-1);
            } else if (ButtonAt(pos) == pressed) {
                // A column with no order yet goes to descending on the first click, in keeping
                // with the ascending mark it is drawn with.
                column->SetSortOrder(column->SortOrder() == TDBGridSortOrder::gsoDescending
                                         ? TDBGridSortOrder::gsoAscending
                                         : TDBGridSortOrder::gsoDescending);
            }
        });
    }

private:
    int ButtonWidth(const TDBGridColumn *column) const {
        return fontMetrics().horizontalAdvance(column->Caption()) + 30;
    }

    TdxDBGrid *FGrid;
    int FPressed = -1;
};

// -- the column chooser ---------------------------------------------------------------------------

class TdxDBGrid::TColumnChooser : public QDialog {
public:
    explicit TColumnChooser(TdxDBGrid *grid)
        : QDialog(grid, Qt::Tool)
        , FGrid(grid)
        , FList(new QListWidget(this)) {
        setWindowTitle(QStringLiteral("Customize"));
        setObjectName(QStringLiteral("ColumnChooser"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(FList);
        resize(180, 240);
        // itemChanged also comes for the texts and marks that Fill sets; FFilling separates those
        // from a click of the user.
        connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
            if (FFilling)
                return;
            Guarded([&] {
                const int row = FList->row(item);
                if (row >= 0 && row < FShown.size())
                    FShown[row]->SetVisible(item->checkState() == Qt::Checked);
            });
        });
    }

    // Every column in header order; the grouped ones show in the group panel instead. The
    // items stay while the columns do, so only their marks change.
    void Fill() {
        QList<TDBGridColumn *> shown;
        for (TDBGridColumn *column : FGrid->ColumnsInHeaderOrder())
            if (column->GroupIndex() < 0)
                shown.append(column);
        FFilling = true;
        // Compares the columns and their order. Keeping the items matters for a click: itemChanged
        // calls SetVisible, ApplyColumn then calls Fill, and clearing the list at that point would
        // delete the very item whose signal is being handled.
        if (shown != FShown) {
            FList->clear();
            FShown = shown;
            for (TDBGridColumn *column : shown) {
                auto *item = new QListWidgetItem(column->Caption(), FList);
                // Not selectable and not editable: a row can be checked and nothing else.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            }
        }
        for (int i = 0; i < FShown.size(); ++i) {
            QListWidgetItem *item = FList->item(i);
            item->setText(FShown[i]->Caption());
            item->setCheckState(FShown[i]->Visible() ? Qt::Checked : Qt::Unchecked);
        }
        FFilling = false;
    }

private:
    TdxDBGrid *FGrid;
    QListWidget *FList;
    // Item i of the list stands for FShown[i]. The grid owns the columns; after it drops some,
    // Fill has to run before these pointers are used again.
    QList<TDBGridColumn *> FShown;
    bool FFilling = false;
};

// -- the grid -------------------------------------------------------------------------------------

KV_BEGIN_CLASS(TdxDBGrid, TControl)
    .Property("DataSource", &TdxDBGrid::DataSource, &TdxDBGrid::SetDataSource)
    .Property("KeyFieldName", &TdxDBGrid::KeyFieldName, &TdxDBGrid::SetKeyFieldName)
    .Property("ShowGroupPanel", &TdxDBGrid::ShowGroupPanel, &TdxDBGrid::SetShowGroupPanel)
    .Default(false)
    .Property("PreviewFieldName", &TdxDBGrid::PreviewFieldName, &TdxDBGrid::SetPreviewFieldName)
    .Property("ShowPreview", &TdxDBGrid::ShowPreview, &TdxDBGrid::SetShowPreview)
    .Default(false)
    .Property("IniSectionName", &TdxDBGrid::IniSectionName, &TdxDBGrid::SetIniSectionName);
KV_END_CLASS

TdxDBGrid::TdxDBGrid(TComponent *owner)
    : QTreeView(nullptr)
    , TControl(owner, this)
    , FModel(new TDBGridModel(this))
    , FOptions(DBGridOption(TDBGridOption::gopTabThrough) |
               DBGridOption(TDBGridOption::gopColumnSorting) |
               DBGridOption(TDBGridOption::gopColumnMoving) |
               DBGridOption(TDBGridOption::gopColumnSizing)) {
    resize(320, 120);
    auto *header = new TGridHeader(this);
    setHeader(header);
    setItemDelegate(new TDelegate(this));
    // The model goes in before the lines below that need it: setModel creates the selection model
    // and also hands the records' model to the header.
    setModel(FModel);
    // Has to follow setModel, which would otherwise replace it with the records' model. Code in
    // other methods casts header()->model() to TColumnsModel and relies on this.
    header->setModel(new TColumnsModel(this));
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees presses and releases before the header does, which eventFilter needs for
    // click modifiers and for drops on the group panel.
    header->viewport()->installEventFilter(this);
    FGroupPanel = new TGroupPanel(this, header);
    FGroupPanel->hide();
    FFooter = new TFooter(this);
    FFooter->hide();

    // No branch column while there are no groups; GroupingChanged switches it on and off.
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
    setItemsExpandable(true);
    setAllColumnsShowFocus(false);

    connect(header, &QHeaderView::sectionClicked, this,
            [this](int section) { Guarded([&] { HeaderClicked(section); }); });
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Widths handed out by FitColumns are not taken over as the column's own.
        if (FFitting)
            return;
        // Hiding a section reports the size 0, and taking that over would lose the width to return
        // to.
        if (TDBGridColumn *column = ColumnAt(section); column && size > 0) {
            column->FWidth = size;
            // Dragged by its edge: the user's width from now on.
            if ((QApplication::mouseButtons() & Qt::LeftButton) && this->header()->underMouse())
                column->FUserSized = true;
        }
    });
    // Several of these signals may come in a row; ScheduleFit folds them into one fit.
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] { ScheduleFit(); });
    connect(FModel, &QAbstractItemModel::layoutChanged, this, [this] { ScheduleFit(); });
    connect(FModel, &QAbstractItemModel::rowsInserted, this, [this] { ScheduleFit(); });
    connect(FModel, &QAbstractItemModel::dataChanged, this, [this] { ScheduleFit(); });
    connect(header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { Guarded([&] { HeaderMenu(pos); }); });
    connect(FModel, &TDBGridModel::currentRecordChanged, this,
            [this](int row) { Guarded([&] { SourceRowChanged(row); }); });
    // The model's indexes become invalid in a reset, so the open groups are noted as paths while
    // they can still be asked.
    connect(FModel, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { Guarded([&] { SaveExpanded(); }); });
    // Connected after setModel, so it runs after the view's own reset, which closes all groups.
    // The groups are reopened first and the current record is looked up after that.
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
        Guarded([&] {
            // A selection model that is reset sends no selectionChanged, so the grid's own record
            // of the selection has to be emptied by hand.
            FSelectionOrder.clear();
            FSelectedSet.clear();
            RestoreExpanded();
            SyncCurrent();
        });
    });
    connect(FModel, &QAbstractItemModel::layoutChanged, this, [this] {
        Guarded([&] {
            if (currentIndex().isValid())
                scrollTo(currentIndex());
        });
    });
    // The footer follows the values and the columns.
    const auto repaintFooter = [this] {
        if (FShowFooter)
            FFooter->update();
    };
    connect(FModel, &QAbstractItemModel::dataChanged, this, repaintFooter);
    connect(FModel, &QAbstractItemModel::modelReset, this, repaintFooter);
    connect(FModel, &QAbstractItemModel::layoutChanged, this, repaintFooter);
    connect(FModel, &QAbstractItemModel::rowsInserted, this, repaintFooter);
    connect(FModel, &QAbstractItemModel::rowsRemoved, this, repaintFooter);
    connect(header, &QHeaderView::sectionResized, this, repaintFooter);
    connect(header, &QHeaderView::sectionMoved, this, repaintFooter);
    // Scrolling sideways moves the sections, and the footer's cells have to move along.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
    // Bound to the selection model that setModel created; another setModel would need this
    // connection made anew.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                Guarded([&] { SelectionChanged(selected, deselected); });
            });
    connect(this, &QAbstractItemView::clicked, this, [this] { Guarded([&] { Click(); }); });
    EditTriggersChanged();
    ApplyHeader();
}

TdxDBGrid::~TdxDBGrid() {
    // Taking the model away moves the focus: no handler hears of it, the dataset stays put.
    OnCustomDrawCell = nullptr;
    OnChangeNode = nullptr;
    OnDblClick = nullptr;
    OnKeyDown = nullptr;
    OnColumnClick = nullptr;
    // With this set, currentChanged returns before it would move the dataset.
    FSyncing = true;
    // The model asks the columns while it goes; it goes first.
    setModel(nullptr);
    delete FModel;
    // DataSet() tests for this null, so whatever still runs during the rest of the destruction
    // finds no dataset.
    FModel = nullptr;
}

TDataSource *TdxDBGrid::DataSource() const {
    return FModel->Source()->DataSource();
}

void TdxDBGrid::SetDataSource(TDataSource *value) {
    FModel->Source()->SetDataSource(value);
}

TDataSet *TdxDBGrid::DataSet() const {
    return FModel ? FModel->DataSet() : nullptr;
}

void TdxDBGrid::SetOptions(TDBGridOptions value) {
    if (value == FOptions)
        return;
    const bool multi = value & DBGridOption(TDBGridOption::gopMultiSelect);
    // Stored before the calls below, which read the new options.
    FOptions = value;
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                           : QAbstractItemView::SingleSelection);
    if (!multi) {
        // One selected record again: the focused one.
        const QModelIndex current = currentIndex();
        // Goes through the selection model, so SelectionChanged sees the rows leave and the
        // focused one come back.
        selectionModel()->clearSelection();
        if (current.isValid())
            selectionModel()->select(current,
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    setAllColumnsShowFocus(HasOption(TDBGridOption::gopRowSelect));
    header()->setSectionsMovable(HasOption(TDBGridOption::gopColumnMoving));
    // Fixed stops the user from dragging the edges; resizeSection in ApplyColumn and FitColumns
    // still works.
    header()->setSectionResizeMode(
        HasOption(TDBGridOption::gopColumnSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
    EditTriggersChanged();
    viewport()->update();
}

void TdxDBGrid::SetOption(TDBGridOption option, bool on) {
    SetOptions(on ? FOptions | DBGridOption(option) : FOptions & ~DBGridOption(option));
}

// Without gopEditing nothing the user does opens an editor. With it, the edit key or typing does,
// and gopImmediateEditor adds a click on a cell that is already selected.
void TdxDBGrid::EditTriggersChanged() {
    EditTriggers triggers = NoEditTriggers;
    if (HasOption(TDBGridOption::gopEditing)) {
        triggers = EditKeyPressed | AnyKeyPressed;
        if (HasOption(TDBGridOption::gopImmediateEditor))
            triggers |= SelectedClicked;
    }
    setEditTriggers(triggers);
    // Tab is handled by event and keyPressEvent through MoveToNextCell; the view's own handling
    // would compete with that.
    setTabKeyNavigation(false);
    header()->setSectionsMovable(HasOption(TDBGridOption::gopColumnMoving));
}

// -- columns

TDBGridColumn *TdxDBGrid::ColumnAt(int colIndex) const {
    // Despite the parameter's name, the index is the logical section, not ColIndex. Anything out
    // of range gives null, including the -1 an invalid QModelIndex has as its column, so callers
    // can pass such values straight in.
    return colIndex >= 0 && size_t(colIndex) < FColumns.size() ? FColumns[size_t(colIndex)].get()
                                                               : nullptr;
}

// The strict counterpart of ColumnAt: a bad index raises EListError.
TDBGridColumn *TdxDBGrid::Columns(int index) const {
    if (index < 0 || size_t(index) >= FColumns.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FColumns[size_t(index)].get();
}

// The new column comes last on screen. The grid owns it; the pointer is good until the column is
// deleted or the columns are cleared.
TDBGridColumn *TdxDBGrid::CreateColumn(const QString &fieldName) {
    // The first column a window declares takes the place of the per-field columns its dataset
    // gave the grid when it opened first.
    if (FDefaultColumns)
        DropDefaultColumns();
    // Taken before the new column is added, while header and FColumns still agree, so that
    // ColumnsChanged can put the user's order back.
    QList<TDBGridColumn *> order = ColumnsInHeaderOrder();
    FColumns.push_back(std::unique_ptr<TDBGridColumn>(new TDBGridColumn(this, fieldName)));
    FDefaultColumns = false;
    TDBGridColumn *column = FColumns.back().get();
    order.append(column);
    ColumnsChanged(order);
    return column;
}

// Null and columns that are no longer in this grid are ignored.
void TdxDBGrid::DeleteColumn(TDBGridColumn *column) {
    const int at = column ? column->Index() : -1;
    if (at < 0)
        return;
    QList<TDBGridColumn *> order = ColumnsInHeaderOrder();
    order.removeAll(column);
    // FSorted and FGrouped hold plain pointers, so the column leaves both before anything is
    // arranged again.
    FSorted.removeAll(column);
    const bool grouped = FGrouped.removeAll(column) > 0;
    // Keeps the object alive to the end of the method, past the model resets below, while it has
    // already left FColumns.
    std::unique_ptr<TDBGridColumn> gone = std::move(FColumns[size_t(at)]);
    FColumns.erase(FColumns.begin() + at);
    FDefaultColumns = false;
    ColumnsChanged(order);
    if (grouped)
        GroupingChanged();
}

// Removes the per-field columns without touching ones a window declared, as CreateColumn calls it
// under FDefaultColumns alone. The flag is cleared even when there is nothing to remove.
void TdxDBGrid::DropDefaultColumns() {
    FDefaultColumns = false;
    if (FColumns.empty())
        return;
    // As in DeleteColumn, the objects outlive the resets and are destroyed on return. The clear
    // after the move gives the vector a defined, empty state.
    std::vector<std::unique_ptr<TDBGridColumn>> gone = std::move(FColumns);
    FColumns.clear();
    FSorted.clear();
    FGrouped.clear();
    ColumnsChanged({});
}

void TdxDBGrid::ClearColumns() {
    std::vector<std::unique_ptr<TDBGridColumn>> gone = std::move(FColumns);
    FColumns.clear();
    FDefaultColumns = false;
    FSorted.clear();
    // Remembered before the list is emptied, because the panel and the decoration need an update
    // only if there were groups.
    const bool grouped = !FGrouped.isEmpty();
    FGrouped.clear();
    ColumnsChanged({});
    if (grouped)
        GroupingChanged();
}

// Builds one column for each visible field of the open dataset. These count as the grid's own: the
// flag is left false, so DefaultColumnsForFields will not replace them. With the dataset closed
// the grid ends up with no columns.
void TdxDBGrid::CreateDefaultColumns() {
    ClearColumns();
    TDataSet *ds = DataSet();
    if (ds && ds->Active())
        for (TField *field : ds->Fields())
            if (field->Visible())
                FColumns.push_back(
                    std::unique_ptr<TDBGridColumn>(new TDBGridColumn(this, field->FieldName())));
    FDefaultColumns = false;
    QList<TDBGridColumn *> order;
    for (const auto &column : FColumns)
        order.append(column.get());
    ColumnsChanged(order);
}

// Needed after each change to the list of columns. The header learns the new sections first, then
// the records are reset, and only then can sections be moved and given their widths.
void TdxDBGrid::ColumnsChanged(const QList<TDBGridColumn *> &order) {
    static_cast<TColumnsModel *>(header()->model())->Reset();
    FModel->Reset();
    // Works from left to right: the places before i are final, and a move to i shifts only what
    // lies behind. From A, B, C to C, A, B the first step moves C from 2 to 0, and the rest
    // already fits.
    for (int i = 0; i < order.size(); ++i) {
        const int from = header()->visualIndex(order[i]->Index());
        if (from >= 0 && from != i)
            header()->moveSection(from, i);
    }
    ApplyHeader();
}

// Matches the columns to the dataset's visible fields as long as nobody has given the grid columns
// of its own. It destroys the old columns, so pointers to them must not be kept across an opening
// of the dataset.
void TdxDBGrid::DefaultColumnsForFields() {
    TDataSet *ds = DataSet();
    if (!FDefaultColumns || !ds || !ds->Active())
        return;
    QStringList fields;
    for (TField *field : ds->Fields())
        if (field->Visible())
            fields.append(field->FieldName());
    QStringList shown;
    for (const auto &column : FColumns)
        shown.append(column->FieldName());
    // The same names in the same order: the columns stay, and with them their widths, sorting and
    // grouping.
    if (fields == shown)
        return;
    // Emptied before FColumns, whose objects both lists point to.
    FSorted.clear();
    FGrouped.clear();
    FColumns.clear();
    for (const QString &field : fields)
        FColumns.push_back(std::unique_ptr<TDBGridColumn>(new TDBGridColumn(this, field)));
    static_cast<TColumnsModel *>(header()->model())->Reset();
    setRootIsDecorated(false);
    ApplyHeader();
}

// Without regard to case; of several columns on one field the first in FColumns is found.
TDBGridColumn *TdxDBGrid::ColumnByFieldName(const QString &fieldName) const {
    for (const auto &column : FColumns)
        if (column->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column.get();
    return nullptr;
}

// Columns without a name are passed over, so an empty name finds nothing.
TDBGridColumn *TdxDBGrid::ColumnByName(const QString &name) const {
    for (const auto &column : FColumns)
        if (!column->Name().isEmpty() && column->Name().compare(name, Qt::CaseInsensitive) == 0)
            return column.get();
    return nullptr;
}

// The columns from left to right, hidden ones included. The smaller count is used because header
// and FColumns can differ for a moment, between a change of the list and the reset that follows.
QList<TDBGridColumn *> TdxDBGrid::ColumnsInHeaderOrder() const {
    QList<TDBGridColumn *> result;
    const int count = std::min(header()->count(), ColumnCount());
    for (int visual = 0; visual < count; ++visual)
        if (TDBGridColumn *column = ColumnAt(header()->logicalIndex(visual)))
            result.append(column);
    // Columns the header does not know yet come last.
    for (const auto &column : FColumns)
        if (!result.contains(column.get()))
            result.append(column.get());
    return result;
}

TDBGridColumn *TdxDBGrid::FocusedColumn() const {
    return ColumnAt(currentIndex().column());
}

void TdxDBGrid::SetFocusedColumn(TDBGridColumn *column) {
    const QModelIndex current = currentIndex();
    if (!column || !current.isValid())
        return;
    const QModelIndex to = current.siblingAtColumn(column->Index());
    // NoUpdate moves the focus inside the row and leaves the selection alone.
    if (to.isValid())
        selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
}

// Carries the column's width and visibility over to the header. It does nothing while the header
// does not know the section yet; ApplyHeader repeats it for all columns later.
void TdxDBGrid::ApplyColumn(TDBGridColumn *column) {
    const int section = column->Index();
    if (section < 0 || section >= header()->count())
        return;
    // A grouped column is shown by its group rows and the panel, so its section is hidden.
    const bool shown = column->Visible() && column->GroupIndex() < 0;
    // Showing a section reports its old size as a resize, which would overwrite the width.
    const int width = column->FWidth;
    header()->setSectionHidden(section, !shown);
    column->FWidth = width;
    // A hidden section is left as it is; its width waits in FWidth.
    if (header()->sectionSize(section) != width && shown)
        header()->resizeSection(section, width);
    if (FChooser && FChooser->isVisible())
        FChooser->Fill();
}

void TdxDBGrid::ApplyHeader() {
    for (const auto &column : FColumns)
        ApplyColumn(column.get());
    // The header can mark one section, so the mark goes to the leading sort key that has a visible
    // place there. Grouped columns show their direction in the group panel.
    TDBGridColumn *first = nullptr;
    for (TDBGridColumn *column : FSorted)
        if (column->GroupIndex() < 0) {
            first = column;
            break;
        }
    header()->setSortIndicatorShown(first != nullptr);
    if (first)
        header()->setSortIndicator(first->Index(),
                                   first->SortOrder() == TDBGridSortOrder::gsoDescending
                                       ? Qt::DescendingOrder
                                       : Qt::AscendingOrder);
    header()->setSectionsMovable(HasOption(TDBGridOption::gopColumnMoving));
    ScheduleFit();
}

// Many changes in a row cost one fit. The call is queued, so it runs when control is back in the
// event loop and the changes in progress are complete.
void TdxDBGrid::ScheduleFit() {
    if (FFitPending)
        return;
    FFitPending = true;
    QMetaObject::invokeMethod(
        this, [this] { Guarded([this] { FitColumns(); }); }, Qt::QueuedConnection);
}

// The width at which caption and cells show uncut. Without an open dataset or a field it is the
// caption's alone.
int TdxDBGrid::ContentWidth(const TDBGridColumn *column) const {
    const QStyle *s = style();
    QFont titleFont = column->TitleFont();
    int width = QFontMetrics(titleFont).horizontalAdvance(column->Caption()) +
                2 * s->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header()) + 4;
    // Room for the sort mark and the gap beside it.
    if (column->SortOrder() != TDBGridSortOrder::gsoNone)
        width += s->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header()) +
                 s->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
    TDataSet *ds = DataSet();
    TField *field = column->Field();
    if (!ds || !field || !ds->Active())
        return width;
    // The cells as they are painted: 3 pixels each side, a picture before an image's text.
    const QFontMetrics metrics(font());
    // Measures at most the first 200 records in the grid's order, which bounds the cost for large
    // datasets. A longer text further down does not count and may be elided.
    const int records = std::min(RecordCount(), 200);
    for (int position = 0; position < records; ++position) {
        // Records maps a position in the grid to the dataset's row, which is what the dataset's
        // row functions take.
        const int row = Records(position);
        int cell = 0;
        switch (column->Kind()) {
        case TDBGridColumnKind::gckText:
            cell = metrics.horizontalAdvance(
                column->ShownText(ds->RowText(row, field, true)).replace(u'\n', u' '));
            break;
        case TDBGridColumnKind::gckCheck:
            cell = s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
            break;
        case TDBGridColumnKind::gckImage:
            if (const TDBGridImageItem *item = column->ImageItemFor(ds->RowValue(row, field)))
                cell = metrics.horizontalAdvance(item->Description) +
                       (column->Images() ? column->Images()->Width() + 3 : 0);
            break;
        case TDBGridColumnKind::gckProgress:
            // The percentage plus 40 pixels for the bar.
            cell = metrics.horizontalAdvance(QStringLiteral("100%")) + 40;
            break;
        }
        // The 8 pixels are the 3 that PaintCell leaves on each side and 2 to spare.
        width = std::max(width, cell + 8);
    }
    // Grouped records sit indented under their group rows in the first column.
    if (column->Index() == FirstShownSection())
        width += indentation() * int(FGrouped.size());
    return width;
}

void TdxDBGrid::FitColumns() {
    // Cleared before the early return: if it stayed set, ScheduleFit would take each later request
    // as already pending.
    FFitPending = false;
    // A hidden grid has no useful width yet; showEvent asks again.
    if (!isVisible() || FUpdateCount > 0)
        return;
    // A long text is not worth more than this of the grid's width.
    constexpr int Widest = 400;
    const int room = viewport()->width();
    QList<TColumnFit> fits;
    int needed = 0, wanted = 0;
    for (TDBGridColumn *column : ColumnsInHeaderOrder()) {
        if (!column->Visible() || column->GroupIndex() >= 0)
            continue;
        // A width the user dragged is taken as it is; other columns need their content, up to the
        // limit.
        const int need = column->FUserSized ? column->FWidth
                                            : std::min(ContentWidth(column), Widest);
        // Never less than the column's own width. With a width of 80, content of 130 gives need
        // 130 and want 130, content of 50 gives 50 and 80, and content of 900 gives 400 and 400.
        const int want = std::max(column->FWidth, need);
        fits.append({column->Index(), need, want});
        needed += need;
        wanted += want;
    }
    // Settles the final widths from the room there is; the loop below applies what stands in Want.
    ShareColumnRoom(fits, needed, wanted, room);
    // Makes the sectionResized handler ignore these changes, so FWidth keeps the width asked for
    // and the next fit starts from that again.
    FFitting = true;
    for (const TColumnFit &fit : fits)
        if (header()->sectionSize(fit.Section) != fit.Want)
            header()->resizeSection(fit.Section, fit.Want);
    FFitting = false;
}

void TdxDBGrid::resizeEvent(QResizeEvent *event) {
    QTreeView::resizeEvent(event);
    ScheduleFit();
}

void TdxDBGrid::showEvent(QShowEvent *event) {
    QTreeView::showEvent(event);
    ScheduleFit();
}

// -- sorting and grouping

QList<TDBGridColumn *> TdxDBGrid::SortedColumns() const {
    return FSorted;
}

void TdxDBGrid::ClearSorting() {
    if (FSorted.isEmpty())
        return;
    // Sets the field directly. SetSortOrder would change FSorted during the loop and arrange the
    // records once per column.
    for (TDBGridColumn *column : FSorted)
        column->FSortOrder = TDBGridSortOrder::gsoNone;
    FSorted.clear();
    SortChanged();
}

QList<TDBGridColumn *> TdxDBGrid::GroupColumns() const {
    return FGrouped;
}

void TdxDBGrid::ClearGrouping() {
    if (FGrouped.isEmpty())
        return;
    FGrouped.clear();
    GroupingChanged();
}

// The last step after any change to FSorted: header mark, record order, then the arrows of the
// panel.
void TdxDBGrid::SortChanged() {
    ApplyHeader();
    FModel->Arrange();
    if (FGroupPanel)
        FGroupPanel->update();
}

// The last step after any change to FGrouped. ApplyHeader hides or shows the sections concerned
// before the model builds its new tree.
void TdxDBGrid::GroupingChanged() {
    setRootIsDecorated(!FGrouped.isEmpty());
    // Uniform heights let the view skip measuring each row, but they hold only while group rows
    // and record rows are equally high, that is without previews or without groups.
    setUniformRowHeights(FGrouped.isEmpty() || PreviewHeight() == 0);
    ApplyHeader();
    UpdateGroupPanel();
    FModel->Arrange();
    // The focused record stays in sight, its groups opened.
    SyncCurrent();
    if (FChooser && FChooser->isVisible())
        FChooser->Fill();
}

void TdxDBGrid::SetShowGroupPanel(bool value) {
    if (value == FShowGroupPanel)
        return;
    FShowGroupPanel = value;
    UpdateGroupPanel();
}

void TdxDBGrid::UpdateGroupPanel() {
    // The cast holds because the constructor installs a TGridHeader.
    auto *gridHeader = static_cast<TGridHeader *>(header());
    gridHeader->SetPanel(FGroupPanel, FShowGroupPanel ? FGroupPanel->PanelHeight() : 0);
    FGroupPanel->update();
    // The header's height has changed, so the view has to divide its area between header and
    // records again.
    updateGeometries();
}

QWidget *TdxDBGrid::GroupPanel() const {
    return FShowGroupPanel ? FGroupPanel : nullptr;
}

// In the panel's coordinates, and computed even while the panel is hidden.
QRect TdxDBGrid::GroupPanelButtonRect(int groupIndex) const {
    return FGroupPanel->ButtonRect(groupIndex);
}

void TdxDBGrid::FullExpand() {
    expandAll();
}

void TdxDBGrid::FullCollapse() {
    collapseAll();
}

// A plain click sorts by this column alone, a click with Shift adds it as a further key, and one
// with Ctrl takes it out of the sorting.
void TdxDBGrid::HeaderClicked(int section) {
    // Left by eventFilter at the release and used once, so a later click cannot inherit them.
    const Qt::KeyboardModifiers modifiers = FClickModifiers;
    FClickModifiers = {};
    // The release that dropped the column on the panel also counts as a click for the header; it
    // must not sort.
    if (FDroppedOnPanel) {
        FDroppedOnPanel = false;
        return;
    }
    TDBGridColumn *column = ColumnAt(section);
    if (!column)
        return;
    // Comes before the test of gopColumnSorting, so the handler hears of clicks in a grid that
    // does not sort.
    if (OnColumnClick)
        OnColumnClick(this, column);
    if (!HasOption(TDBGridOption::gopColumnSorting))
        return;
    const TDBGridSortOrder flipped = column->SortOrder() == TDBGridSortOrder::gsoAscending
                                         ? TDBGridSortOrder::gsoDescending
                                         : TDBGridSortOrder::gsoAscending;
    if (modifiers & Qt::ControlModifier) {
        column->SetSortOrder(TDBGridSortOrder::gsoNone);
    } else if (modifiers & Qt::ShiftModifier) {
        // A further key, or the other way round when it is one already.
        column->SetSortOrder(flipped);
    } else {
        // With the keys A and B both ascending, a click on A leaves A alone, still ascending; the
        // next click finds it alone and turns it to descending.
        const bool alone = FSorted.size() == 1 && FSorted.first() == column;
        if (!alone) {
            // Set directly so that the records are arranged once, at the end.
            for (TDBGridColumn *other : FSorted)
                if (other != column)
                    other->FSortOrder = TDBGridSortOrder::gsoNone;
            FSorted.removeIf([column](TDBGridColumn *c) { return c != column; });
        }
        const TDBGridSortOrder order = alone ? flipped : TDBGridSortOrder::gsoAscending;
        // The column keeps its order but the other keys are gone. SetSortOrder would see no change
        // and return, so the update is started here.
        if (column->SortOrder() == order && !alone)
            SortChanged();
        else
            column->SetSortOrder(order);
    }
}

void TdxDBGrid::HeaderMenu(const QPoint &pos) {
    // Right of the last section the index is -1, the column is null and the entries for a single
    // column are left out.
    TDBGridColumn *column = ColumnAt(header()->logicalIndexAt(pos));
    QMenu menu(this);
    if (column) {
        menu.addAction(QStringLiteral("Sort Ascending"), this, [column] {
            Guarded([&] { column->SetSortOrder(TDBGridSortOrder::gsoAscending); });
        });
        menu.addAction(QStringLiteral("Sort Descending"), this, [column] {
            Guarded([&] { column->SetSortOrder(TDBGridSortOrder::gsoDescending); });
        });
    }
    menu.addAction(QStringLiteral("Clear Sorting"), this,
                   [this] { Guarded([&] { ClearSorting(); }); });
    menu.addSeparator();
    if (column)
        menu.addAction(QStringLiteral("Group By This Column"), this, [this, column] {
            // The present number of groups as index makes the column the innermost level.
            Guarded([&] { column->SetGroupIndex(int(FGrouped.size())); });
        });
    if (!FGrouped.isEmpty())
        menu.addAction(QStringLiteral("Clear Grouping"), this,
                       [this] { Guarded([&] { ClearGrouping(); }); });
    QAction *panel = menu.addAction(QStringLiteral("Group Panel"), this, [this] {
        Guarded([&] { SetShowGroupPanel(!FShowGroupPanel); });
    });
    panel->setCheckable(true);
    panel->setChecked(FShowGroupPanel);
    menu.addAction(QStringLiteral("Column Chooser"), this,
                   [this] { Guarded([&] { ColumnsCustomizing(); }); });
    // Returns when the menu has closed. The actions run before that, which keeps the captured
    // column pointer short-lived.
    menu.exec(header()->viewport()->mapToGlobal(pos));
}

// -- header and preview

bool TdxDBGrid::ShowHeader() const {
    return !isHeaderHidden();
}

void TdxDBGrid::SetShowHeader(bool value) {
    setHeaderHidden(!value);
}

void TdxDBGrid::SetHeaderPanelRowCount(int value) {
    FHeaderPanelRowCount = std::max(1, value);
}

void TdxDBGrid::SetPreviewFieldName(const QString &value) {
    FPreviewFieldName = value;
    PreviewChanged();
}

void TdxDBGrid::SetShowPreview(bool value) {
    if (value == FShowPreview)
        return;
    FShowPreview = value;
    PreviewChanged();
}

void TdxDBGrid::SetPreviewLines(int value) {
    FPreviewLines = std::max(1, value);
    PreviewChanged();
}

void TdxDBGrid::SetPreviewFontColor(TColor value) {
    FPreviewFontColor = value;
    viewport()->update();
}

void TdxDBGrid::PreviewChanged() {
    // Previews make record rows higher than group rows, so the choice depends on both settings, as
    // in GroupingChanged.
    setUniformRowHeights(FGrouped.isEmpty() || PreviewHeight() == 0);
    // Row heights are asked again.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

int TdxDBGrid::TextLineHeight() const {
    return fontMetrics().height() + 4;
}

// A result of 0 means no preview and is tested as such by the painting and layout code. Two lines
// of a font 16 high give 34; the extra 2 pixels are the gap drawRow leaves at the bottom.
int TdxDBGrid::PreviewHeight() const {
    if (!FShowPreview || FPreviewFieldName.isEmpty())
        return 0;
    return FPreviewLines * fontMetrics().height() + 2;
}

// -- the column chooser

void TdxDBGrid::ColumnsCustomizing() {
    // Made on first use and then kept, so it reappears with the size and place the user gave it.
    if (!FChooser)
        FChooser = new TColumnChooser(this);
    FChooser->Fill();
    FChooser->show();
    FChooser->raise();
}

void TdxDBGrid::EndColumnsCustomizing() {
    if (FChooser)
        FChooser->hide();
}

QDialog *TdxDBGrid::CustomizingForm() const {
    return FChooser && FChooser->isVisible() ? FChooser : nullptr;
}

// -- records

void TdxDBGrid::BeginUpdate() {
    // Calls may be nested; the outermost one locks the model and stops the painting. Each call
    // needs its EndUpdate, also on the way out through an exception.
    if (FUpdateCount++ == 0) {
        FModel->Lock();
        setUpdatesEnabled(false);
    }
}

// An extra call without BeginUpdate is ignored. The count is 0 before SyncCurrent runs, which
// returns at once while an update is open; the record the dataset moved to meanwhile is focused
// here.
void TdxDBGrid::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    FModel->Unlock();
    setUpdatesEnabled(true);
    SyncCurrent();
}

int TdxDBGrid::RecordCount() const {
    return FModel->RecordCount();
}

// Two numberings meet here: a position counts the records as the grid arranges them, a row is the
// dataset's own, starting at 0. SetRecNo starts at 1, hence the row + 1 elsewhere.
int TdxDBGrid::Records(int position) const {
    return FModel->Record(position);
}

int TdxDBGrid::RecordPosition(int row) const {
    return FModel->PositionOf(row);
}

int TdxDBGrid::TopLevelCount() const {
    return FModel->TopLevelCount();
}

// Negative when a group row or nothing is focused.
int TdxDBGrid::FocusedRow() const {
    return FModel->RecordOf(currentIndex());
}

// The leftmost section on screen, as a logical index. With all sections hidden it is 0, so callers
// still get a column to build an index from.
int TdxDBGrid::FirstShownSection() const {
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int section = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(section))
            return section;
    }
    return 0;
}

// A negative column means the caller does not care; then the focus stays in its column when the
// row changes.
QModelIndex TdxDBGrid::RecordIndex(int row, int column) const {
    if (column < 0) {
        // The focused column stays, unless it is not shown.
        column = currentIndex().isValid() ? currentIndex().column() : -1;
        if (column < 0 || header()->isSectionHidden(column))
            column = FirstShownSection();
    }
    return FModel->IndexOfRecord(row, column);
}

// Opens the groups around the record first, as the view cannot scroll to a row inside a closed
// one. Setting the current index then runs currentChanged, which moves the dataset.
void TdxDBGrid::SetFocusedRow(int row) {
    const QModelIndex index = RecordIndex(row);
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    setCurrentIndex(index);
    scrollTo(index);
}

bool TdxDBGrid::IsGroupFocused() const {
    return FModel->IsGroup(currentIndex());
}

// The first row on top, which is a group row when the grid is grouped.
bool TdxDBGrid::GotoFirst() {
    const QModelIndex first = FModel->index(0, FirstShownSection());
    if (!first.isValid())
        return false;
    setCurrentIndex(first);
    scrollTo(first);
    return true;
}

void TdxDBGrid::RefreshFocused() {
    const QModelIndex current = currentIndex();
    // visualRect covers one cell; stretching it by the viewport's width on both sides takes in the
    // whole row.
    if (current.isValid())
        viewport()->update(
            visualRect(current).adjusted(-viewport()->width(), 0, viewport()->width(), 0));
}

// The way from the dataset to the grid: focuses the record the dataset stands on. The opposite way
// is currentChanged.
void TdxDBGrid::SourceRowChanged(int row) {
    if (FSyncing || FUpdateCount > 0)
        return;
    const QModelIndex index = RecordIndex(row);
    // Compares records and not indexes, so a focus already in the right row keeps its column.
    if (!index.isValid() || FModel->RecordOf(currentIndex()) == row)
        return;
    // setCurrentIndex below calls currentChanged, which would otherwise try to move the dataset in
    // turn.
    FSyncing = true;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    // With several records selected, scrolling the dataset must not throw the selection away, so
    // the focus alone moves.
    const auto flags = HasOption(TDBGridOption::gopMultiSelect)
                           ? QItemSelectionModel::NoUpdate
                           : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(index, flags);
    scrollTo(index);
    FSyncing = false;
    // The handler is called after FSyncing is off again, so it may itself move the focus. FLastRow
    // keeps it from being told of the same row twice.
    const int old = FLastRow;
    FLastRow = row;
    if (OnChangeNode && old != row)
        OnChangeNode(this, old, row);
}

// Brings the focus to the dataset's record when that can be read; an empty or closed dataset
// leaves the focus where it is.
void TdxDBGrid::SyncCurrent() {
    if (FUpdateCount > 0)
        return;
    TDataSet *ds = DataSet();
    if (ds && ds->Active() && ds->CanReadRows() && ds->CurrentRow() >= 0)
        SourceRowChanged(ds->CurrentRow());
}

// The way from the grid to the dataset: the user has moved the focus, and the dataset has to
// follow.
void TdxDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTreeView::currentChanged(current, previous);
    if (FSyncing)
        return;
    Guarded([&] {
        const int row = FModel->RecordOf(current);
        TDataSet *ds = DataSet();
        // A group row has no record, so the dataset stays where it is while one is focused.
        if (row >= 0 && ds && ds->CurrentRow() != row) {
            FSyncing = true;
            // The inner Guarded lets the code go on after a failure, so that FSyncing is switched
            // off on both ways out.
            const bool moved = Guarded([&] {
                // Completes a pending edit before the record is left; a failure here means the
                // move does not take place. Row 4 is record number 5.
                ds->CheckBrowseMode();
                ds->SetRecNo(row + 1);
            });
            FSyncing = false;
            if (!moved || ds->CurrentRow() != row) {
                // The record could not be left (a post failed): the focus goes back to it.
                QPointer<TdxDBGrid> self(this);
                // Put off until the view has finished the change of focus it is in the middle of.
                // The QPointer covers a grid destroyed in the meantime.
                QTimer::singleShot(0, this, [self] {
                    if (self)
                        Guarded([&] { self->SyncCurrent(); });
                });
                // FLastRow stays as it was and OnChangeNode is not called, since no other record
                // has been reached.
                return;
            }
        }
        const int old = FLastRow;
        FLastRow = row;
        if (OnChangeNode && old != row)
            OnChangeNode(this, old, row);
    });
}

// Notes each open group by its path, which still means something after the model has built new
// indexes.
void TdxDBGrid::SaveExpanded() {
    FExpanded.clear();
    for (const QModelIndex &group : FModel->GroupIndexes())
        if (isExpanded(group))
            FExpanded.append(FModel->GroupPath(group));
}

void TdxDBGrid::RestoreExpanded() {
    for (const QStringList &path : std::as_const(FExpanded)) {
        const QModelIndex group = FModel->FindGroup(path);
        // A group that no longer exists after the reset is passed over.
        if (group.isValid())
            expand(group);
    }
    FExpanded.clear();
}

// -- footer and group summaries

QString FormatSummaryValue(const QString &Format, Currency Value) {
    // The first run of these characters in the format is replaced by the value, and the text
    // around it stays. "Total: 0.00 kg" splits into "Total: ", the pattern "0.00" and " kg".
    static const QString PatternChars = QStringLiteral("0#.,");
    int begin = 0;
    while (begin < Format.size() && !PatternChars.contains(Format[begin]))
        ++begin;
    // A format without a pattern, the empty one included, is returned as it is and shows no value.
    if (begin == Format.size())
        return Format;
    int end = begin;
    while (end < Format.size() && PatternChars.contains(Format[end]))
        ++end;
    // A comma after the digits is text ("Avg: 0.00, ").
    while (end > begin + 1 && Format[end - 1] == QLatin1Char(','))
        --end;
    const QString pattern = Format.mid(begin, end - begin);
    const int point = pattern.indexOf(QLatin1Char('.'));
    // The pattern supplies the number of decimals and nothing else, 4 at most. "#,##0.00" has 8
    // characters and its point at 5, so 8 - 5 - 1 = 2; without a point it is 0.
    const int decimals = point < 0 ? 0 : std::min<int>(4, int(pattern.size()) - point - 1);
    return Format.left(begin) + Value.Rounded(decimals).ToString(decimals) + Format.mid(end);
}

void TDBGridColumn::SetSummaryFooterType(TDBGridSummaryKind value) {
    FSummaryFooterType = value;
    if (FGrid->FShowFooter)
        FGrid->FFooter->update();
}

void TDBGridColumn::SetSummaryFooterFormat(const QString &value) {
    FSummaryFooterFormat = value;
    if (FGrid->FShowFooter)
        FGrid->FFooter->update();
}

void TdxDBGrid::SetShowFooter(bool value) {
    if (value == FShowFooter)
        return;
    FShowFooter = value;
    FFooter->setVisible(value);
    // Makes or removes the room below the records.
    updateGeometries();
}

QWidget *TdxDBGrid::Footer() const {
    return FShowFooter ? FFooter : nullptr;
}

void TdxDBGrid::updateGeometries() {
    // The base class comes first: it settles the header and the top margin, and the footer's room
    // is added to that.
    QTreeView::updateGeometries();
    // The view can ask for its geometry while the constructor has not made the footer yet.
    if (!FFooter)
        return;
    const QMargins margins = viewportMargins();
    const int height = FShowFooter ? FFooter->PanelHeight() : 0;
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    if (FShowFooter) {
        // Read after the margin is set, so the footer sits right under the records and is as wide
        // as they are, which its column positions depend on.
        const QRect area = viewport()->geometry();
        FFooter->setGeometry(area.left(), area.bottom() + 1, area.width(), height);
        FFooter->update();
    }
}

// Adds up the records of the whole grid, closed groups included, as it goes by the model's record
// list and not by what is on screen.
QString TdxDBGrid::FooterText(const TDBGridColumn *column) const {
    std::vector<int> rows(size_t(FModel->RecordCount()));
    for (int i = 0; i < FModel->RecordCount(); ++i)
        rows[size_t(i)] = FModel->Record(i);
    return SummaryText(column->FieldName(), column->SummaryFooterType(),
                       column->SummaryFooterFormat(), rows);
}

void TdxDBGrid::SetSummaryGroups(std::vector<TDBGridSummaryItem> value) {
    FSummaryGroups = std::move(value);
    viewport()->update();
}

// One summary over the given dataset rows, formatted. It is empty without an open dataset, for an
// unknown field and for gskNone.
QString TdxDBGrid::SummaryText(const QString &fieldName, TDBGridSummaryKind kind,
                               const QString &format, const std::vector<int> &rows) const {
    TDataSet *ds = DataSet();
    TField *field = ds && ds->Active() ? ds->FindField(fieldName) : nullptr;
    if (!field || kind == TDBGridSummaryKind::gskNone)
        return {};
    // Money and whole numbers add up exactly in the currency type.
    Currency sum, low, high;
    std::int64_t count = 0;
    for (int row : rows) {
        const Variant value = ds->RowValue(row, field);
        // Empty values do not count, in an average either: 10, empty and 20 average to 15.
        if (VarIsNull(value) || value.IsEmpty())
            continue;
        // A count is of any field's values, texts included: nothing to convert.
        if (kind == TDBGridSummaryKind::gskCount) {
            ++count;
            continue;
        }
        const Currency amount = value.AsCurrency();
        // The first value sets both bounds. Starting from zero, a column of positive numbers would
        // have the minimum 0.
        if (count == 0 || amount < low)
            low = amount;
        if (count == 0 || amount > high)
            high = amount;
        sum += amount;
        ++count;
    }
    Currency result;
    switch (kind) {
    case TDBGridSummaryKind::gskSum: result = sum; break;
    case TDBGridSummaryKind::gskMin: result = low; break;
    case TDBGridSummaryKind::gskMax: result = high; break;
    case TDBGridSummaryKind::gskCount: result = Currency::FromInt64(count); break;
    case TDBGridSummaryKind::gskAvg:
        // No values give an average of zero instead of a division by zero.
        result = count ? sum / Currency::FromInt64(count) : Currency();
        break;
    case TDBGridSummaryKind::gskNone: break;
    }
    return FormatSummaryValue(format, result);
}

// Reads "Caption : value", followed by the summaries in brackets when there are any.
QString TdxDBGrid::GroupText(const QModelIndex &index) const {
    const int level = FModel->Level(index);
    if (level < 0 || level >= FGrouped.size())
        return {};
    TDBGridColumn *column = FGrouped[level];
    TField *field = column->Field();
    TDataSet *ds = DataSet();
    // All records of a group share the grouped value, so the first one can supply it.
    const int first = FModel->GroupFirstRecord(index);
    const QString value =
        field && ds && first >= 0 ? column->ShownText(ds->RowText(first, field, true)) : QString();
    QString text = column->Caption() + QStringLiteral(" : ") + value;
    if (!FSummaryGroups.empty()) {
        const std::vector<int> rows = FModel->GroupRecords(index);
        QString summaries;
        // Joined without anything between them; separators come from the formats themselves, as in
        // "Avg: 0.00, ".
        for (const TDBGridSummaryItem &item : FSummaryGroups)
            summaries += SummaryText(item.FieldName, item.Kind, item.Format, rows);
        text += QStringLiteral("  (") + summaries + QLatin1Char(')');
    }
    return text;
}

// -- selection

void TdxDBGrid::SelectionChanged(const QItemSelection &selected, const QItemSelection &deselected) {
    // Keeps FSelectedSet and FSelectionOrder in step with the selection model, in dataset rows.
    // Deselected ranges go first, so a row found in both lists ends up selected. Group rows have
    // no record and are passed over.
    for (const QItemSelectionRange &range : deselected)
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const int row = FModel->RecordOf(FModel->index(r, 0, range.parent()));
            if (row >= 0)
                FSelectedSet.remove(row);
        }
    for (const QItemSelectionRange &range : selected)
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const int row = FModel->RecordOf(FModel->index(r, 0, range.parent()));
            if (row >= 0 && !FSelectedSet.contains(row)) {
                FSelectedSet.insert(row);
                // This list remembers the order of selecting. Rows dropped since then may remain
                // in it, as removing each one would mean a search; with 10 rows selected it is
                // thinned out once it exceeds 2 * 10 + 64 = 84 entries.
                FSelectionOrder.append(row);
            }
        }
    // Dropped rows are only taken out of the order now and then.
    if (FSelectionOrder.size() > 2 * FSelectedSet.size() + 64)
        FSelectionOrder = SelectedRows();
}

int TdxDBGrid::SelectedCount() const {
    return int(FSelectedSet.size());
}

// In the order they were selected. The set decides what is selected, the list gives the order, and
// seen keeps a row that was entered twice from appearing twice.
QList<int> TdxDBGrid::SelectedRows() const {
    QList<int> result;
    QSet<int> seen;
    for (int row : FSelectionOrder)
        if (FSelectedSet.contains(row) && !seen.contains(row)) {
            seen.insert(row);
            result.append(row);
        }
    return result;
}

bool TdxDBGrid::IsRowSelected(int row) const {
    return FSelectedSet.contains(row);
}

void TdxDBGrid::SetRowSelected(int row, bool selected) {
    const QModelIndex index = FModel->IndexOfRecord(row, 0);
    if (!index.isValid())
        return;
    // The selection model does not know the view's single-selection mode, so the earlier record
    // has to be cleared here.
    if (selected && !HasOption(TDBGridOption::gopMultiSelect))
        selectionModel()->clearSelection();
    selectionModel()->select(
        index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                   QItemSelectionModel::Rows);
}

// Selects records but no group rows, also those in closed groups. It does nothing without
// gopMultiSelect.
void TdxDBGrid::SelectAllRecords() {
    if (!HasOption(TDBGridOption::gopMultiSelect))
        return;
    const int lastColumn = FModel->columnCount() - 1;
    if (lastColumn < 0)
        return;
    QItemSelection selection;
    // The records sit under the innermost groups, or under the root.
    QModelIndexList parents{QModelIndex()};
    for (const QModelIndex &group : FModel->GroupIndexes())
        parents.append(group);
    for (const QModelIndex &parent : parents) {
        const int rows = FModel->rowCount(parent);
        // A parent whose first child is a group holds groups and no records; the records come with
        // the inner groups.
        if (rows == 0 || FModel->IsGroup(FModel->index(0, 0, parent)))
            continue;
        selection.select(FModel->index(0, 0, parent), FModel->index(rows - 1, lastColumn, parent));
    }
    // One call for everything, so SelectionChanged runs over all ranges together and not once per
    // group.
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

void TdxDBGrid::ClearRowSelection() {
    selectionModel()->clearSelection();
}

// A bookmark can be taken only of the current record, so the dataset visits each selected row and
// then goes back. DisableControls keeps attached controls from following the journey, and
// EnableControls is reached with and without an exception.
std::vector<TBookmark> TdxDBGrid::SelectedBookmarks() {
    std::vector<TBookmark> result;
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return result;
    // A copy made before the dataset starts to move.
    const QList<int> rows = SelectedRows();
    ds->DisableControls();
    try {
        const TBookmark here = ds->GetBookmark();
        for (int row : rows) {
            ds->SetRecNo(row + 1);
            // A row the dataset did not get to is left out, so the result can be shorter than the
            // selection.
            if (ds->CurrentRow() == row)
                result.push_back(ds->GetBookmark());
        }
        if (!here.isEmpty())
            ds->GotoBookmark(here);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    return result;
}

// -- values

Variant TdxDBGrid::RowValue(int row, const TDBGridColumn *column) const {
    TDataSet *ds = DataSet();
    TField *field = column ? column->Field() : nullptr;
    return ds && field ? ds->RowValue(row, field) : Variant(Null);
}

QString TdxDBGrid::RowDisplayText(int row, const TDBGridColumn *column) const {
    TDataSet *ds = DataSet();
    TField *field = column ? column->Field() : nullptr;
    return ds && field ? column->ShownText(ds->RowText(row, field, true)) : QString();
}

// -- layout

QString TdxDBGrid::SaveLayoutToString() const {
    const QString name = FIniSectionName.isEmpty() ? DefaultSectionName : FIniSectionName;
    QList<TIniSection> sections;
    TIniSection main{name, {}};
    main.Values.append({QStringLiteral("GroupPanel"),
                        FShowGroupPanel ? QStringLiteral("1") : QStringLiteral("0")});
    main.Values.append(
        {QStringLiteral("HeaderPanelRowCount"), QString::number(FHeaderPanelRowCount)});
    main.Values.append(
        {QStringLiteral("ShowPreview"), FShowPreview ? QStringLiteral("1") : QStringLiteral("0")});
    main.Values.append({QStringLiteral("ColumnCount"), QString::number(ColumnCount())});
    sections.append(main);
    // In the order of FColumns; the place on screen is in ColIndex. Each column has its section,
    // named after the grid's section and the column's key with a dot between.
    for (const auto &column : FColumns) {
        TIniSection section{name + QLatin1Char('.') + column->LayoutKey(), {}};
        section.Values.append({QStringLiteral("Visible"),
                               column->Visible() ? QStringLiteral("1") : QStringLiteral("0")});
        section.Values.append({QStringLiteral("Width"), QString::number(column->Width())});
        section.Values.append({QStringLiteral("ColIndex"), QString::number(column->ColIndex())});
        // Stored as the enumerator's number, so the numbers of TDBGridSortOrder belong to the
        // saved format and must keep their meaning.
        section.Values.append(
            {QStringLiteral("SortOrder"), QString::number(int(column->SortOrder()))});
        section.Values.append({QStringLiteral("SortIndex"), QString::number(column->SortIndex())});
        section.Values.append(
            {QStringLiteral("GroupIndex"), QString::number(column->GroupIndex())});
        sections.append(section);
    }
    return FormatIni(sections);
}

// Applies a saved layout. A text without the grid's main section changes nothing, sections for
// columns the grid does not have are passed over, and columns the text does not name keep their
// settings.
void TdxDBGrid::RestoreLayoutFromString(const QString &text) {
    const QString name = FIniSectionName.isEmpty() ? DefaultSectionName : FIniSectionName;
    const QList<TIniSection> sections = ParseIni(text);

    // Everything is read and checked before anything changes.
    const TIniSection *main = nullptr;
    // If the name occurs twice, the last section counts.
    for (const TIniSection &section : sections)
        if (section.Name.compare(name, Qt::CaseInsensitive) == 0)
            main = &section;
    if (!main)
        return;
    struct TSaved {
        TDBGridColumn *Column;
        int Visible, Width, ColIndex, SortOrder, SortIndex, GroupIndex;
    };
    std::vector<TSaved> saved;
    for (const TIniSection &section : sections) {
        if (!section.Name.startsWith(name + QLatin1Char('.'), Qt::CaseInsensitive))
            continue;
        // For "TreeList.Price" the key is "Price". It is looked up as a column name first and as a
        // field name after that.
        const QString key = section.Name.mid(name.size() + 1);
        TDBGridColumn *column = ColumnByName(key);
        if (!column)
            column = ColumnByFieldName(key);
        // For most values -1 stands for a missing key and means the setting is left alone, or
        // comes last in the sorting. A missing SortOrder is 0, that is unsorted.
        TSaved s{column,
                 IniInt(section, QStringLiteral("Visible"), -1),
                 IniInt(section, QStringLiteral("Width"), -1),
                 IniInt(section, QStringLiteral("ColIndex"), -1),
                 IniInt(section, QStringLiteral("SortOrder"), 0),
                 IniInt(section, QStringLiteral("SortIndex"), -1),
                 IniInt(section, QStringLiteral("GroupIndex"), -1)};
        // Tested before the number is cast to the enumeration, and for unknown columns too, as a
        // bad text is refused as a whole.
        if (s.SortOrder < 0 || s.SortOrder > int(TDBGridSortOrder::gsoDescending))
            throw EReadError(QStringLiteral("Invalid layout value SortOrder=%1 in [%2]")
                                 .arg(s.SortOrder)
                                 .arg(section.Name));
        if (column)
            saved.push_back(s);
    }
    const int groupPanel = IniInt(*main, QStringLiteral("GroupPanel"), -1);
    const int headerRows = IniInt(*main, QStringLiteral("HeaderPanelRowCount"), -1);
    const int preview = IniInt(*main, QStringLiteral("ShowPreview"), -1);

    // Holds back the model and the painting until all the settings fit together.
    BeginUpdate();
    try {
        for (const TSaved &s : saved) {
            // The fields are set directly; GroupingChanged at the end takes them to the header in
            // one go through ApplyHeader.
            if (s.Visible >= 0)
                s.Column->FVisible = s.Visible != 0;
            if (s.Width >= 0)
                s.Column->FWidth = s.Width;
        }
        std::vector<TSaved> byIndex;
        for (const TSaved &s : saved)
            if (s.ColIndex >= 0)
                byIndex.push_back(s);
        // The columns are placed from left to right. In another order, a later move could push a
        // column that is already in its place.
        std::sort(byIndex.begin(), byIndex.end(),
                  [](const TSaved &a, const TSaved &b) { return a.ColIndex < b.ColIndex; });
        for (const TSaved &s : byIndex)
            s.Column->SetColIndex(s.ColIndex);

        // The text decides the sorting and grouping of the columns it names.
        for (const TSaved &s : saved) {
            // Taken out here and added again below in the saved order. Columns the text does not
            // name stay in the lists, ahead of those added.
            FSorted.removeAll(s.Column);
            FGrouped.removeAll(s.Column);
            s.Column->FSortOrder = TDBGridSortOrder(s.SortOrder);
        }
        std::vector<TSaved> sorted, grouped;
        for (const TSaved &s : saved) {
            if (s.SortOrder != 0)
                sorted.push_back(s);
            if (s.GroupIndex >= 0)
                grouped.push_back(s);
        }
        std::stable_sort(sorted.begin(), sorted.end(), [](const TSaved &a, const TSaved &b) {
            // As an unsigned number the -1 of a missing SortIndex is the largest there is, so such
            // keys come last; the stable sort leaves them in the order of the text.
            return unsigned(a.SortIndex) < unsigned(b.SortIndex);
        });
        std::stable_sort(grouped.begin(), grouped.end(), [](const TSaved &a, const TSaved &b) {
            return a.GroupIndex < b.GroupIndex;
        });
        for (const TSaved &s : sorted)
            FSorted.append(s.Column);
        for (const TSaved &s : grouped)
            FGrouped.append(s.Column);

        if (groupPanel >= 0)
            FShowGroupPanel = groupPanel != 0;
        if (headerRows >= 1)
            FHeaderPanelRowCount = headerRows;
        if (preview >= 0)
            FShowPreview = preview != 0;
        // Needed because the fields above were set without their setters. GroupingChanged comes
        // last, as it arranges the records by the final sorting and grouping.
        PreviewChanged();
        UpdateGroupPanel();
        GroupingChanged();
    } catch (...) {
        // Balances BeginUpdate; without it the grid would stay locked and unpainted after an
        // error.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Replaces this grid's sections in the file and keeps those of others, though not comments and
// blank lines, which ParseIni skips. The grid's sections move to the end.
void TdxDBGrid::SaveToIniFile(const QString &fileName) const {
    const QString name = FIniSectionName.isEmpty() ? DefaultSectionName : FIniSectionName;
    QList<TIniSection> sections;
    QFile existing(fileName);
    if (existing.exists()) {
        // A file that is there but cannot be read raises an error; going on as if it were empty
        // would wipe out the other sections.
        if (!existing.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                                  .arg(fileName, existing.errorString()));
        // An invalid line raises here, before anything is written.
        sections = ParseIni(QString::fromUtf8(existing.readAll()));
        sections.removeIf([&name](const TIniSection &s) { return BelongsTo(s.Name, name); });
    }
    sections.append(ParseIni(SaveLayoutToString()));
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves the old file as it was.
    QSaveFile file(fileName);
    const QByteArray bytes = FormatIni(sections).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

void TdxDBGrid::LoadFromIniFile(const QString &fileName) {
    QFile file(fileName);
    // No file is the normal case before the first save and leaves the layout alone; a file that
    // cannot be opened raises an error.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    RestoreLayoutFromString(QString::fromUtf8(file.readAll()));
}

// -- editing

bool TdxDBGrid::IsEditing() const {
    return state() == QAbstractItemView::EditingState;
}

void TdxDBGrid::ShowEditor() {
    const QModelIndex current = currentIndex();
    if (current.isValid() && !IsEditing())
        edit(current);
}

void TdxDBGrid::HideEditor() {
    if (!IsEditing())
        return;
    // Written before closing: if the field refuses the text, the exception leaves from here and
    // the editor stays open.
    WriteCellEditor();
    QWidget *editor = QApplication::focusWidget();
    if (editor && editor != this && isAncestorOf(editor))
        closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}

// Makes a data-aware control for a text cell, or null where there is nothing to edit. Check cells
// are handled by ToggleCheck instead.
QWidget *TdxDBGrid::CreateCellEditor(QWidget *parent, const QModelIndex &index) {
    const int row = FModel->RecordOf(index);
    TDBGridColumn *column = ColumnAt(index.column());
    TDataSet *ds = DataSet();
    if (row < 0 || !column || !ds || column->Kind() != TDBGridColumnKind::gckText ||
        !column->CanEdit())
        return nullptr;
    // The control shows and edits the dataset's current record, so that has to be the clicked one.
    // If the dataset will not move, no editor opens, as it would change another record.
    if (ds->CurrentRow() != row) {
        ds->CheckBrowseMode();
        ds->SetRecNo(row + 1);
        if (ds->CurrentRow() != row)
            return nullptr;
    }
    QWidget *editor = nullptr;
    if (!column->PickList().isEmpty()) {
        auto *combo = new TDBComboBox;
        // The items go in before the control is tied to the field, so the list is complete when
        // the value is first shown.
        for (const QString &item : column->PickList())
            combo->Items()->Add(item);
        combo->SetDataSource(DataSource());
        combo->SetDataField(column->FieldName());
        editor = combo;
    } else {
        auto *edit = new TDBEdit;
        edit->setFrame(false);
        edit->SetDataSource(DataSource());
        edit->SetDataField(column->FieldName());
        // The text keeps its place when the editor appears over the cell.
        edit->setAlignment(column->Alignment());
        editor = edit;
    }
    editor->setParent(parent);
    return editor;
}

// Asks the controls linked to the dataset to hand in their pending changes. The record is not
// posted by this; it stays in edit.
void TdxDBGrid::WriteCellEditor() {
    TDataSet *ds = DataSet();
    if (IsEditState(ds))
        ds->UpdateRecord();
}

// Answers true only when the value was changed, which the mouse and the space key take as handled.
bool TdxDBGrid::ToggleCheck(const QModelIndex &index) {
    const int row = FModel->RecordOf(index);
    TDBGridColumn *column = ColumnAt(index.column());
    TDataSet *ds = DataSet();
    if (row < 0 || !column || !ds || column->Kind() != TDBGridColumnKind::gckCheck ||
        !column->CanEdit())
        return false;
    if (ds->CurrentRow() != row) {
        ds->CheckBrowseMode();
        ds->SetRecNo(row + 1);
        if (ds->CurrentRow() != row)
            return false;
    }
    TField *field = column->Field();
    // The record is not posted here; that happens when it is left or the user confirms.
    ds->Edit();
    // An empty Boolean becomes true. Other fields switch between two texts, and whatever is not
    // ValueChecked becomes it: with "Y" and "N", "Y" turns into "N", while "N" and an empty text
    // turn into "Y".
    if (field->DataType() == TFieldType::ftBoolean)
        field->SetAsBoolean(field->IsNull() || !field->AsBoolean());
    else
        field->SetAsString(field->AsString() == column->ValueChecked() ? column->ValueUnchecked()
                                                                       : column->ValueChecked());
    return true;
}

// Delete works on the dataset's current record, so that is moved to the focused one first. On a
// group row nothing is deleted.
void TdxDBGrid::DeleteFocused() {
    TDataSet *ds = DataSet();
    const int row = FocusedRow();
    if (!ds || row < 0)
        return;
    if (ds->CurrentRow() != row) {
        ds->CheckBrowseMode();
        ds->SetRecNo(row + 1);
    }
    ds->Delete();
}

// -- painting

void TdxDBGrid::PaintCell(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const {
    // Works in three steps: the look of the cell is gathered in a TDBGridCellDraw,
    // OnCustomDrawCell may change it or paint the cell itself, and what it left is then drawn.
    const int row = FModel->RecordOf(index);
    TDBGridColumn *column = ColumnAt(index.column());
    if (row < 0 || !column)
        return;
    const bool active = hasFocus() || (viewport() && viewport()->hasFocus());
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;

    TDBGridCellDraw cell;
    cell.Canvas = painter;
    cell.Rect = option.rect;
    // The strip below the text line belongs to the preview, which drawRow paints across all
    // columns.
    cell.Rect.setHeight(std::max(0, option.rect.height() - PreviewHeight()));
    cell.Row = row;
    cell.Column = column;
    cell.Selected = IsRowSelected(row) || (option.state & QStyle::State_Selected);
    cell.Focused = active && row == FocusedRow();
    cell.Font = option.font;
    cell.Alignment = column->Alignment();
    if (cell.Selected) {
        cell.Color = QColorToColor(palette().color(group, QPalette::Highlight));
        cell.FontColor = QColorToColor(palette().color(group, QPalette::HighlightedText));
    } else {
        // clWindow counts as no colour of its own, so such a column follows the palette's base
        // colour for the active or inactive state.
        cell.Color =
            QColorToColor(column->Color() == clWindow ? palette().color(group, QPalette::Base)
                                                      : ColorToQColor(column->Color(), palette()));
        cell.FontColor = QColorToColor(palette().color(group, QPalette::Text));
    }
    TField *field = column->Field();
    TDataSet *ds = DataSet();
    bool checked = false;
    int progress = 0;
    const TDBGridImageItem *image = nullptr;
    if (field && ds) {
        switch (column->Kind()) {
        case TDBGridColumnKind::gckText:
            cell.Text = column->ShownText(ds->RowText(row, field, true));
            break;
        case TDBGridColumnKind::gckCheck: {
            const Variant value = ds->RowValue(row, field);
            // An empty value shows as unchecked; for other types the text has to equal
            // ValueChecked exactly.
            checked = field->DataType() == TFieldType::ftBoolean
                          ? !VarIsClear(value) && value.AsBoolean()
                          : VarToStr(value) == column->ValueChecked();
            break;
        }
        case TDBGridColumnKind::gckImage:
            image = column->ImageItemFor(ds->RowValue(row, field));
            cell.Text = image ? image->Description : QString();
            break;
        case TDBGridColumnKind::gckProgress: {
            const Variant value = ds->RowValue(row, field);
            progress = VarIsClear(value) ? 0 : value.AsInteger();
            // For the handler to see; the bar is drawn from progress, so changing this text does
            // not move it.
            cell.Text = QString::number(progress);
            break;
        }
        }
    }

    if (OnCustomDrawCell) {
        // Whatever the handler does to pen, font or clipping is undone before the grid goes on.
        painter->save();
        const bool ok = Guarded([&] { OnCustomDrawCell(const_cast<TdxDBGrid *>(this), cell); });
        painter->restore();
        // A handler that failed may have set Done halfway; the standard painting takes over so the
        // cell is not left blank.
        if (!ok)
            cell.Done = false;
    }
    if (cell.Done)
        return;

    painter->save();
    painter->fillRect(cell.Rect, ColorToQColor(cell.Color, palette()));
    painter->setFont(cell.Font);
    const QColor text = ColorToQColor(cell.FontColor, palette());
    painter->setPen(text);
    QRect inner = cell.Rect.adjusted(3, 0, -3, 0);
    switch (column->Kind()) {
    case TDBGridColumnKind::gckText:
        // Takes the font, colours, alignment and text from the cell, so the handler's changes have
        // effect. A text too long for the cell ends in an ellipsis.
        painter->drawText(
            inner, int(cell.Alignment) | Qt::TextSingleLine,
            QFontMetrics(cell.Font).elidedText(cell.Text, Qt::ElideRight, inner.width()));
        break;
    case TDBGridColumnKind::gckCheck: {
        QStyleOptionViewItem check;
        check.initFrom(this);
        const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        check.rect =
            QRect(cell.Rect.center().x() - size / 2, cell.Rect.center().y() - size / 2, size, size);
        check.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, this);
        break;
    }
    case TDBGridColumnKind::gckImage:
        if (image && column->Images()) {
            TCustomImageList *images = column->Images();
            // Centred in height: a picture 16 high in a cell of 20 starts 2 pixels down. The text
            // then starts 3 pixels after the picture, the same 3 that ContentWidth reckons with.
            column->Images()->Draw(*painter, inner.left(),
                                   inner.top() + (inner.height() - images->Height()) / 2,
                                   image->ImageIndex);
            inner.setLeft(inner.left() + images->Width() + 3);
        }
        painter->drawText(inner, int(cell.Alignment) | Qt::TextSingleLine, cell.Text);
        break;
    case TDBGridColumnKind::gckProgress:
        DrawCellProgressBar(*painter, cell.Rect, progress,
                            ColorToQColor(column->ProgressColor(), palette()), text);
        break;
    }
    // Grid lines, and the focused cell's frame where cells are focused one by one.
    painter->setPen(palette().color(QPalette::Midlight));
    // The line at the side ends with the text line, while the one below uses the whole row, so it
    // runs under the preview.
    painter->drawLine(cell.Rect.topRight(), cell.Rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    if (active && !HasOption(TDBGridOption::gopRowSelect) && index == currentIndex()) {
        painter->setPen(QPen(text, 1, Qt::DotLine));
        painter->drawRect(cell.Rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

// Paints a group row completely by itself, and a record row through the base class with the
// preview added on top.
void TdxDBGrid::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const {
    const bool active = hasFocus();
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    if (FModel->IsGroup(index)) {
        Guarded([&] {
            painter->save();
            // Starts at 0 and is as wide as the viewport, so a group's text stays in sight when
            // the columns are scrolled sideways.
            const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
            // Compared in column 0, because the current index may be in any column of the row.
            const bool selected = currentIndex().isValid() &&
                                  currentIndex().siblingAtColumn(0) == index.siblingAtColumn(0);
            painter->fillRect(
                row, palette().color(group, selected ? QPalette::Highlight : QPalette::Button));
            const int level = FModel->Level(index);
            QStyleOptionViewItem branch(option);
            // With an indentation of 20, the mark of a second-level group takes x = 20 to 39 and
            // the text starts at 43.
            branch.rect =
                QRect(row.left() + level * indentation(), row.top(), indentation(), row.height());
            branch.state = QStyle::State_Item | QStyle::State_Children |
                           (isExpanded(index) ? QStyle::State_Open : QStyle::State_None);
            style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);
            painter->setPen(palette().color(group, selected ? QPalette::HighlightedText
                                                            : QPalette::ButtonText));
            painter->drawText(row.adjusted(branch.rect.right() + 4, 0, -4, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              GroupText(index));
            painter->setPen(palette().color(QPalette::Mid));
            painter->drawLine(row.bottomLeft(), row.bottomRight());
            painter->restore();
        });
        return;
    }
    // Draws the cells by way of PaintCell, which leaves the lower strip free.
    QTreeView::drawRow(painter, option, index);
    const int previewHeight = PreviewHeight();
    if (previewHeight == 0)
        return;
    Guarded([&] {
        const int row = FModel->RecordOf(index);
        TDataSet *ds = DataSet();
        TField *field = ds ? ds->FindField(FPreviewFieldName) : nullptr;
        if (!field || row < 0)
            return;
        // Starts from the wrong ends, so the first visible section sets both. With none visible
        // the width below comes out negative and is cut to 0.
        int left = viewport()->width(), right = 0;
        for (int visual = 0; visual < header()->count(); ++visual) {
            const int section = header()->logicalIndex(visual);
            if (header()->isSectionHidden(section))
                continue;
            left = std::min(left, columnViewportPosition(section));
            right =
                std::max(right, columnViewportPosition(section) + header()->sectionSize(section));
        }
        // Matches the indentation the tree gives the first column, so the preview lines up with
        // the record's cells.
        left += FModel->Level(index) * indentation() + (rootIsDecorated() ? indentation() : 0);
        // bottom() is the last pixel inside: a row from 0 to 53 with a preview of 34 puts the
        // strip at 53 - 34 + 1 = 20, right below a text line of 20.
        const QRect area(left, option.rect.bottom() - previewHeight + 1, std::max(0, right - left),
                         previewHeight);
        const bool selected = IsRowSelected(row);
        painter->save();
        painter->fillRect(area,
                          palette().color(group, selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(selected ? palette().color(group, QPalette::HighlightedText)
                                 : ColorToQColor(FPreviewFontColor, palette()));
        painter->drawText(area.adjusted(12, 0, -4, -2),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          ds->RowText(row, field, true));
        painter->restore();
    });
}

// -- input

void TdxDBGrid::keyPressEvent(QKeyEvent *event) {
    // True when the key has been used up. An exception leaves it false, and the key then goes to
    // the base class.
    const bool handled = [&] {
        bool result = false;
        Guarded([&] {
            int key = event->key();
            // The handler comes first. Setting the key to 0 swallows it, and another value picks a
            // different case below, though the base class still gets the original event.
            if (OnKeyDown) {
                OnKeyDown(this, key, event->modifiers());
                if (key == 0) {
                    result = true;
                    return;
                }
            }
            TDataSet *ds = DataSet();
            const QModelIndex current = currentIndex();
            switch (key) {
            case Qt::Key_Escape:
                // Outside an edit, Escape and Enter are not used here and go on to the base class.
                if (IsEditState(ds)) {
                    ds->Cancel();
                    result = true;
                }
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (IsEditState(ds)) {
                    ds->Post();
                    result = true;
                }
                break;
            case Qt::Key_Insert:
                if (HasOption(TDBGridOption::gopCanInsert) && ds && ds->Active()) {
                    ds->Insert();
                    result = true;
                }
                break;
            case Qt::Key_Delete:
                // Delete needs Ctrl as well, so a bare key press removes no record.
                if ((event->modifiers() & Qt::ControlModifier) &&
                    HasOption(TDBGridOption::gopCanDelete)) {
                    DeleteFocused();
                    result = true;
                }
                break;
            case Qt::Key_Space:
                // On a cell without a check box ToggleCheck answers false, and Space keeps its
                // usual meaning.
                result = event->modifiers() == Qt::NoModifier && ToggleCheck(current);
                break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                if (HasOption(TDBGridOption::gopTabThrough) && current.isValid()) {
                    MoveToNextCell(key == Qt::Key_Tab);
                    result = true;
                }
                break;
            default:
                break;
            }
        });
        return result;
    }();
    if (handled) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Steps through the visible cells in screen order and goes on in the next or previous row at the
// edge. With the sections shown as 2, 0, 1, a step forward from 1 lands in section 2 of the row
// below. At either end of the grid nothing moves.
void TdxDBGrid::MoveToNextCell(bool forward) {
    const QModelIndex current = currentIndex();
    QList<int> sections;
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int section = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(section))
            sections.append(section);
    }
    if (sections.isEmpty())
        return;
    // For a hidden current column this is -1: forward then leads to the first visible cell,
    // backward to the end of the row above.
    const qsizetype at = sections.indexOf(current.column());
    const qsizetype next = at + (forward ? 1 : -1);
    if (next >= 0 && next < sections.size()) {
        setCurrentIndex(current.siblingAtColumn(sections[next]));
        return;
    }
    const QModelIndex row = forward ? indexBelow(current) : indexAbove(current);
    if (row.isValid())
        setCurrentIndex(row.siblingAtColumn(forward ? sections.first() : sections.last()));
}

bool TdxDBGrid::event(QEvent *event) {
    // Tab belongs to the cells, not to the focus chain, while the grid moves through them.
    if (event->type() == QEvent::KeyPress && HasOption(TDBGridOption::gopTabThrough)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && currentIndex().isValid()) {
            // Called directly because QWidget::event would turn Tab into a change of focus before
            // keyPressEvent saw it.
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QTreeView::event(event);
}

void TdxDBGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // With a handler set, a double click on a record belongs to it and the base class does not see
    // it. On a group row the base class opens or closes the group.
    if (index.isValid() && !FModel->IsGroup(index) && OnDblClick) {
        Guarded([&] { OnDblClick(this); });
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

// Watches the mouse on the header to spot a column dropped on the group panel and to note the
// modifiers HeaderClicked reads, which works because the filter runs before the header handles the
// event.
bool TdxDBGrid::eventFilter(QObject *watched, QEvent *event) {
    if (watched == header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The section the press began on, or -1, which makes the release below be ignored.
            FPressedSection = mouse->button() == Qt::LeftButton
                                  ? header()->logicalIndexAt(mouse->position().toPoint())
                                  : -1;
        } else if (event->type() == QEvent::MouseButtonRelease && FPressedSection >= 0) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The click's own modifiers say how it sorts.
            FClickModifiers = mouse->modifiers();
            const int section = FPressedSection;
            FPressedSection = -1;
            if (FShowGroupPanel) {
                // The panel and the header's viewport are separate widgets, so the point goes from
                // one to the other by way of screen coordinates.
                const QPoint global =
                    header()->viewport()->mapToGlobal(mouse->position().toPoint());
                if (FGroupPanel->rect().contains(FGroupPanel->mapFromGlobal(global))) {
                    // Dropped on the group panel: grouped by that column, and neither sorted
                    // nor moved by the header's own handling of the release.
                    FDroppedOnPanel = true;
                    // Noted before the header handles the release, which may move the dragged
                    // section.
                    const int visual = header()->visualIndex(section);
                    QPointer<TdxDBGrid> self(this);
                    // Runs after the header has finished with the release, so a move it made can
                    // be undone before the column is grouped.
                    QTimer::singleShot(0, this, [self, section, visual] {
                        if (!self)
                            return;
                        // HeaderClicked clears the flag when a click follows the drop; if none
                        // came, it must not swallow the next real click.
                        self->FDroppedOnPanel = false;
                        Guarded([&] {
                            const int now = self->header()->visualIndex(section);
                            // Puts the section back where it was before the drop, so it returns to
                            // that place when the grouping ends.
                            if (now != visual && now >= 0)
                                self->header()->moveSection(now, visual);
                            if (TDBGridColumn *column = self->ColumnAt(section))
                                column->SetGroupIndex(int(self->FGrouped.size()));
                        });
                    });
                }
            }
        }
    }
    return QTreeView::eventFilter(watched, event);
}

void TdxDBGrid::DoEnter() {
    // Selection colours and the focus frame depend on whether the grid has the focus, so gaining
    // it needs a repaint.
    viewport()->update();
    TControl::DoEnter();
}

void TdxDBGrid::DoExit() {
    viewport()->update();
    TControl::DoExit();
}
