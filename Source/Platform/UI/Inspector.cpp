#include "UI/Inspector.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"
#include "UI/ItemViews.h"

#include "RTL/FormatUtils.h"
#include "RTL/MaskUtils.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <functional>

namespace {

[[noreturn]] void RowIndexError(int index) {
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString ApplyCase(const QString &text, TEditCharCase charCase) {
    switch (charCase) {
    case TEditCharCase::ecUpperCase:
        return text.toUpper();
    case TEditCharCase::ecLowerCase:
        return text.toLower();
    case TEditCharCase::ecNormal:
        break;
    }
    return text;
}

// The editor of a button row: its text and the button.
class TButtonRowEditor : public QWidget {
public:
    TButtonRowEditor(QWidget *parent, TInspectorButtonRow *row)
        : QWidget(parent) {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        Edit = new QLineEdit(this);
        Edit->setReadOnly(row->ReadOnly());
        Button = new QToolButton(this);
        Button->setText(QStringLiteral("..."));
        layout->addWidget(Edit);
        layout->addWidget(Button);
        setFocusProxy(Edit);
        connect(Button, &QToolButton::clicked, this,
                [row] { Guarded([&] { row->ButtonClick(); }); });
        if (row->OnClearClick) {
            ClearButton = new QToolButton(this);
            ClearButton->setObjectName(QStringLiteral("btnClear"));
            ClearButton->setText(QStringLiteral("X"));
            layout->addWidget(ClearButton);
            connect(ClearButton, &QToolButton::clicked, this,
                    [row] { Guarded([&] { row->ClearClick(); }); });
        }
    }
    QLineEdit *Edit;
    QToolButton *Button;
    QToolButton *ClearButton = nullptr;
};

} // namespace

// -- the model --------------------------------------------------------------------------------

class TInspectorModel : public TOwnedItemModel {
public:
    explicit TInspectorModel(TInspector *inspector)
        : TOwnedItemModel(inspector)
        , FInspector(inspector) {}

    TInspectorRow *Row(const QModelIndex &index) const {
        return index.isValid() ? static_cast<TInspectorRow *>(index.internalPointer()) : nullptr;
    }
    std::vector<std::unique_ptr<TInspectorRow>> &Rows(const QModelIndex &parent) const {
        return FInspector->RowsOf(Row(parent));
    }

    QModelIndex index(int row, int column, const QModelIndex &parent) const override {
        auto &rows = Rows(parent);
        if (row < 0 || row >= int(rows.size()) || column < 0 || column > 1)
            return {};
        return createIndex(row, column, rows[size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex &child) const override {
        TInspectorRow *row = Row(child);
        if (!row || !row->FParent)
            return {};
        return createIndex(row->FParent->Index(), 0, row->FParent);
    }
    int rowCount(const QModelIndex &parent) const override {
        return parent.column() > 0 ? 0 : int(Rows(parent).size());
    }
    int columnCount(const QModelIndex &) const override { return 2; }
    QVariant data(const QModelIndex &index, int role) const override {
        TInspectorRow *row = Row(index);
        if (!row)
            return {};
        if (role == Qt::DisplayRole)
            return index.column() == 0 ? row->Caption() : row->DisplayText();
        if (role == Qt::EditRole)
            return index.column() == 0 ? row->Caption() : row->Text();
        if (role == Qt::ToolTipRole && !row->Hint().isEmpty())
            return row->Hint();
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        TInspectorRow *row = Row(index);
        if (!row)
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A read-only button row still opens, for its button.
        if (index.column() == 1 && !FInspector->ReadOnly() &&
            row->Kind() != TInspectorRowKind::irkCategory &&
            (!row->ReadOnly() || row->Kind() == TInspectorRowKind::irkButton))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        TInspectorRow *row = Row(index);
        if (!row || index.column() != 1 || role != Qt::EditRole)
            return false;
        return Guarded([&] { FInspector->UserEdited(row, value.toString()); });
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("Property") : QStringLiteral("Value");
        return {};
    }

    void Changed(const QModelIndex &first, const QModelIndex &last) {
        emit dataChanged(first, last);
    }

private:
    TInspector *FInspector;
};

// -- painting and editors ---------------------------------------------------------------------

class TInspectorDelegate : public TInPlaceEditDelegate {
public:
    explicit TInspectorDelegate(TInspector *inspector)
        : TInPlaceEditDelegate(inspector)
        , FInspector(inspector) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        Guarded([&] { Paint(*painter, option, index); });
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        TInspectorRow *row = FInspector->RowOf(index);
        QWidget *editor = nullptr;
        if (!row)
            return nullptr;
        switch (row->Kind()) {
        case TInspectorRowKind::irkCheck:
        case TInspectorRowKind::irkCategory:
            return nullptr;
        case TInspectorRowKind::irkPickList: {
            auto *pick = static_cast<TInspectorPickRow *>(row);
            auto *combo = new QComboBox(parent);
            combo->setEditable(!pick->DropDownListStyle());
            combo->addItems(pick->Items());
            if (combo->lineEdit() && pick->MaxLength() > 0)
                combo->lineEdit()->setMaxLength(pick->MaxLength());
            editor = combo;
            break;
        }
        case TInspectorRowKind::irkImageCombo: {
            auto *choice = static_cast<TInspectorImageComboRow *>(row);
            auto *combo = new QComboBox(parent);
            for (int i = 0; i < choice->Values().size(); ++i)
                combo->addItem(choice->ShowDescription() && i < choice->Descriptions().size()
                                   ? choice->Descriptions()[i]
                                   : choice->Values()[i],
                               choice->Values()[i]);
            editor = combo;
            break;
        }
        case TInspectorRowKind::irkMemo:
            editor = new QPlainTextEdit(parent);
            break;
        case TInspectorRowKind::irkButton:
            editor = new TButtonRowEditor(parent, static_cast<TInspectorButtonRow *>(row));
            break;
        case TInspectorRowKind::irkText: {
            auto *text = static_cast<TInspectorTextRow *>(row);
            auto *edit = new QLineEdit(parent);
            if (text->MaxLength() > 0)
                edit->setMaxLength(text->MaxLength());
            if (!text->PasswordChar().isNull())
                edit->setEchoMode(QLineEdit::Password);
            if (text->CharCase() != TEditCharCase::ecNormal)
                connect(edit, &QLineEdit::textEdited, edit, [edit, text](const QString &typed) {
                    const int cursor = edit->cursorPosition();
                    edit->setText(ApplyCase(typed, text->CharCase()));
                    edit->setCursorPosition(cursor);
                });
            editor = edit;
            break;
        }
        case TInspectorRowKind::irkDate:
            editor = new QLineEdit(parent);
            break;
        }
        Opened(editor, option.rect);
        if (FInspector->EditorColor() != clDefault || FInspector->EditorTextColor() != clDefault) {
            QPalette palette = editor->palette();
            if (FInspector->EditorColor() != clDefault)
                palette.setColor(QPalette::Base, ColorToQColor(FInspector->EditorColor(), palette));
            if (FInspector->EditorTextColor() != clDefault)
                palette.setColor(QPalette::Text,
                                 ColorToQColor(FInspector->EditorTextColor(), palette));
            editor->setPalette(palette);
            for (QWidget *child : editor->findChildren<QWidget *>())
                child->setPalette(palette);
        }
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        TInspectorRow *row = FInspector->RowOf(index);
        if (!row)
            return;
        const QString text = row->Text();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (row->Kind() == TInspectorRowKind::irkImageCombo)
                combo->setCurrentIndex(combo->findData(text));
            else if (combo->isEditable())
                combo->setCurrentText(text);
            else
                combo->setCurrentIndex(combo->findText(text));
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
            memo->setPlainText(text);
        } else if (auto *button = dynamic_cast<TButtonRowEditor *>(editor)) {
            button->Edit->setText(text);
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            auto *textRow = row->Kind() == TInspectorRowKind::irkText
                                ? static_cast<TInspectorTextRow *>(row)
                                : nullptr;
            if (textRow && !textRow->EditMask().isEmpty())
                edit->setText(MaskDoFormatText(textRow->EditMask(), text,
                                               MaskGetMaskBlank(textRow->EditMask())));
            else
                edit->setText(text);
        }
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        TInspectorRow *row = FInspector->RowOf(index);
        if (!row)
            return;
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (row->Kind() == TInspectorRowKind::irkImageCombo)
                text = combo->currentIndex() >= 0 ? combo->currentData().toString() : row->Text();
            else
                text = combo->currentText();
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
            text = memo->toPlainText();
        } else if (auto *button = dynamic_cast<TButtonRowEditor *>(editor)) {
            if (row->ReadOnly())
                return;
            text = button->Edit->text();
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            text = edit->text();
        }
        model->setData(index, text, Qt::EditRole);
    }

    // Check rows change with a click or the space bar, without an editor.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        TInspectorRow *row = FInspector->RowOf(index);
        if (!row || row->Kind() != TInspectorRowKind::irkCheck || index.column() != 1)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        if (!IsCheckToggle(event, option.rect))
            return event->type() == QEvent::MouseButtonDblClick;
        if (row->ReadOnly() || FInspector->ReadOnly())
            return true;
        Guarded([&] { static_cast<TInspectorCheckRow *>(row)->Toggle(); });
        return true;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            bool taken = false;
            Guarded([&] { taken = FInspector->KeyDown(static_cast<QKeyEvent *>(event)); });
            if (taken)
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    void Paint(QPainter &painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const {
        TInspectorRow *row = FInspector->RowOf(index);
        if (!row)
            return;
        const QPalette &palette = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        const bool bold =
            index.column() == 0 && FInspector->OnCaptionBold && FInspector->OnCaptionBold(row);
        painter.save();
        if (row->Kind() == TInspectorRowKind::irkCategory) {
            painter.fillRect(option.rect, ColorToQColor(FInspector->CategoryColor(), palette));
            painter.setPen(ColorToQColor(FInspector->CategoryTextColor(), palette));
            QFont font = option.font;
            font.setBold(bold);
            font.setItalic(false);
            painter.setFont(font);
            painter.drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             row->Caption());
            painter.restore();
            return;
        }
        const QPalette::ColorGroup group =
            FInspector->hasFocus() ? QPalette::Active : QPalette::Inactive;
        painter.fillRect(option.rect, selected && index.column() == 0
                                          ? palette.color(group, QPalette::Highlight)
                                          : palette.color(QPalette::Active, QPalette::Base));
        painter.setPen(selected && index.column() == 0
                           ? palette.color(group, QPalette::HighlightedText)
                           : palette.color(QPalette::Active, QPalette::Text));
        QFont font = option.font;
        font.setBold(bold);
        painter.setFont(font);
        if (index.column() == 1 && row->Kind() == TInspectorRowKind::irkCheck) {
            QStyleOptionButton box;
            box.state = QStyle::State_Enabled |
                        (static_cast<TInspectorCheckRow *>(row)->Checked() ? QStyle::State_On
                                                                           : QStyle::State_Off);
            const QSize size = FInspector->style()->sizeFromContents(QStyle::CT_CheckBox, &box,
                                                                     QSize(), FInspector);
            box.rect =
                QRect(option.rect.left() + 3, option.rect.top() + (option.rect.height() - 13) / 2,
                      std::min(13, size.width()), std::min(13, option.rect.height()));
            FInspector->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter,
                                               FInspector);
        } else {
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect rect = option.rect.adjusted(3, 0, -3, 0);
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
        }
        if (index.column() == 1 && row->Kind() == TInspectorRowKind::irkButton) {
            // The button shows before the editor opens too.
            const int w = option.rect.height();
            const bool clears = bool(static_cast<TInspectorButtonRow *>(row)->OnClearClick);
            const QRect button(option.rect.right() - w * (clears ? 2 : 1) + 1, option.rect.top(), w,
                               option.rect.height());
            painter.fillRect(button, palette.color(QPalette::Button));
            painter.setPen(palette.color(QPalette::ButtonText));
            painter.drawText(button, Qt::AlignCenter, QStringLiteral("..."));
            if (clears) {
                const QRect clear = button.translated(w, 0);
                painter.fillRect(clear, palette.color(QPalette::Button));
                painter.drawText(clear, Qt::AlignCenter, QStringLiteral("X"));
            }
        }
        painter.setPen(palette.color(QPalette::Mid));
        painter.drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        if (index.column() == 0)
            painter.drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter.restore();
    }

    TInspector *FInspector;
};

// -- rows -------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TInspectorRow, TComponent)

TInspectorRow::TInspectorRow(TInspector *inspector)
    : TComponent(nullptr)
    , FInspector(inspector) {}

TInspectorRow::~TInspectorRow() = default;

TInspectorRow *TInspectorRow::Items(int index) const {
    if (index < 0 || index >= Count())
        RowIndexError(index);
    return FRows[size_t(index)].get();
}

int TInspectorRow::Index() const {
    const auto &rows = FParent ? FParent->FRows : FInspector->FRows;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get() == this)
            return int(i);
    return -1;
}

void TInspectorRow::SetCaption(const QString &value) {
    FCaption = value;
    FInspector->RowChanged(this);
    FInspector->FitCaptions();
}

void TInspectorRow::SetText(const QString &value) {
    if (FText == value)
        return;
    FText = value;
    FInspector->RowChanged(this);
    if (OnChange)
        OnChange(this);
}

void TInspectorRow::SetVisible(bool value) {
    FVisible = value;
    FInspector->ApplyRowState();
}

void TInspectorRow::SetExpanded(bool value) {
    if (value && !FExpanded && FInspector->OnBeforeExpand)
        FInspector->OnBeforeExpand(FInspector, this);
    FExpanded = value;
    FInspector->ApplyRowState();
}

KV_DEFINE_CLASS(TInspectorTextRow, TInspectorRow)

TInspectorTextRow::TInspectorTextRow(TInspector *inspector)
    : TInspectorRow(inspector)
    , FCharCase(TEditCharCase::ecNormal) {}

TInspectorTextRow::~TInspectorTextRow() = default;

QString TInspectorTextRow::DisplayText() const {
    if (!FPasswordChar.isNull())
        return QString(Text().size(), FPasswordChar);
    if (!FEditMask.isEmpty() && !Text().isEmpty())
        return FormatMaskText(FEditMask, Text());
    return Text();
}

QString TInspectorTextRow::Accept(const QString &text) const {
    QString value = ApplyCase(text, FCharCase);
    if (!FEditMask.isEmpty()) {
        const QString stored = MaskEditTextToText(FEditMask, value);
        if (stored.trimmed().isEmpty())
            return QString();
        MaskValidateEditText(FEditMask, value);
        value = stored;
    }
    if (FMaxLength > 0 && value.size() > FMaxLength)
        value.truncate(FMaxLength);
    return value;
}

KV_DEFINE_CLASS(TInspectorCheckRow, TInspectorRow)

TInspectorCheckRow::TInspectorCheckRow(TInspector *inspector)
    : TInspectorRow(inspector) {}

TInspectorCheckRow::~TInspectorCheckRow() = default;

void TInspectorCheckRow::Toggle() {
    Inspector()->UserEdited(this, Checked() ? FValueUnchecked : FValueChecked);
}

KV_DEFINE_CLASS(TInspectorImageComboRow, TInspectorRow)

TInspectorImageComboRow::TInspectorImageComboRow(TInspector *inspector)
    : TInspectorRow(inspector) {}

TInspectorImageComboRow::~TInspectorImageComboRow() = default;

QString TInspectorImageComboRow::DisplayText() const {
    const qsizetype i = FValues.indexOf(Text());
    if (FShowDescription && i >= 0 && i < FDescriptions.size())
        return FDescriptions[i];
    return Text();
}

KV_DEFINE_CLASS(TInspectorPickRow, TInspectorRow)

TInspectorPickRow::TInspectorPickRow(TInspector *inspector)
    : TInspectorRow(inspector) {}

TInspectorPickRow::~TInspectorPickRow() = default;

QString TInspectorPickRow::Accept(const QString &text) const {
    if (FDropDownListStyle && !text.isEmpty() && !FItems.contains(text))
        throw EConvertError(QStringLiteral("'%1' is not one of the choices").arg(text));
    return FMaxLength > 0 ? text.left(FMaxLength) : text;
}

KV_DEFINE_CLASS(TInspectorDateRow, TInspectorRow)

TInspectorDateRow::TInspectorDateRow(TInspector *inspector)
    : TInspectorRow(inspector) {}

TInspectorDateRow::~TInspectorDateRow() = default;

TDateTime TInspectorDateRow::Date() const {
    TDateTime value = 0;
    if (IsNull() || !TryStrToDate(Text(), value))
        return 0;
    return value;
}

void TInspectorDateRow::SetDate(TDateTime value) {
    SetText(value == 0 ? QString() : DateToStr(value));
}

QString TInspectorDateRow::Accept(const QString &text) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    TDateTime value = 0;
    if (!TryStrToDate(trimmed, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(trimmed));
    return DateToStr(value);
}

KV_DEFINE_CLASS(TInspectorMemoRow, TInspectorRow)

TInspectorMemoRow::TInspectorMemoRow(TInspector *inspector)
    : TInspectorRow(inspector) {}

TInspectorMemoRow::~TInspectorMemoRow() = default;

QString TInspectorMemoRow::DisplayText() const {
    const qsizetype end = Text().indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? Text() : Text().left(end);
}

KV_DEFINE_CLASS(TInspectorButtonRow, TInspectorRow)

TInspectorButtonRow::TInspectorButtonRow(TInspector *inspector)
    : TInspectorRow(inspector) {
    SetReadOnly(true);
}

TInspectorButtonRow::~TInspectorButtonRow() = default;

void TInspectorButtonRow::ButtonClick() {
    if (OnButtonClick)
        OnButtonClick(this);
}

void TInspectorButtonRow::ClearClick() {
    if (OnClearClick)
        OnClearClick(this);
}

KV_DEFINE_CLASS(TInspectorCategoryRow, TInspectorRow)

TInspectorCategoryRow::TInspectorCategoryRow(TInspector *inspector)
    : TInspectorRow(inspector) {
    SetReadOnly(true);
}

TInspectorCategoryRow::~TInspectorCategoryRow() = default;

// -- the inspector ----------------------------------------------------------------------------

KV_DEFINE_CLASS(TInspector, TControl)

TInspector::TInspector(TComponent *owner)
    : QTreeView(nullptr)
    , TControl(owner, this) {
    FModel = new TInspectorModel(this);
    FDelegate = new TInspectorDelegate(this);
    setModel(FModel);
    setItemDelegate(FDelegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setHeaderHidden(true);
    setIndentation(12);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    header()->setStretchLastSection(true);
    header()->resizeSection(0, FDividerPos);
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { Guarded([&] { ViewExpanded(index, true); }); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { Guarded([&] { ViewExpanded(index, false); }); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (TInspectorRow *row = RowOf(index); row && OnClickRow)
            Guarded([&] { OnClickRow(this, row); });
    });
}

// The user opened or closed a row in the view: the row takes it, as SetExpanded would.
void TInspector::ViewExpanded(const QModelIndex &index, bool expanded) {
    TInspectorRow *row = RowOf(index);
    if (FSyncing || !row || row->FExpanded == expanded)
        return;
    if (expanded && OnBeforeExpand)
        OnBeforeExpand(this, row);
    row->FExpanded = expanded;
    ApplyRowState();
}

TInspector::~TInspector() {
    OnChangeRow = nullptr;
    OnBeforeExpand = nullptr;
    OnClickRow = nullptr;
    OnCaptionBold = nullptr;
    OnEdited = nullptr;
    ++FSyncing;
    setModel(nullptr);
    delete FModel;
    FModel = nullptr;
    FRows.clear();
}

TInspectorRow *TInspector::Items(int index) const {
    if (index < 0 || index >= Count())
        RowIndexError(index);
    return FRows[size_t(index)].get();
}

QList<TInspectorRow *> TInspector::AllRows() const {
    QList<TInspectorRow *> result;
    std::function<void(const std::vector<std::unique_ptr<TInspectorRow>> &)> walk =
        [&](const std::vector<std::unique_ptr<TInspectorRow>> &rows) {
            for (const auto &row : rows) {
                result.append(row.get());
                walk(row->FRows);
            }
        };
    walk(FRows);
    return result;
}

TInspectorRow *TInspector::RowByName(const QString &name) const {
    for (TInspectorRow *row : AllRows())
        if (!name.isEmpty() && row->Name().compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return nullptr;
}

void TInspector::InsertRow(std::unique_ptr<TInspectorRow> row, TInspectorRow *parent,
                           int position) {
    auto &rows = RowsOf(parent);
    position = std::clamp(position, 0, int(rows.size()));
    row->FParent = parent;
    const bool signal = !IsUpdating();
    if (signal)
        FModel->BeginInsert(IndexOf(parent), position);
    TInspectorRow *inserted = row.get();
    rows.insert(rows.begin() + position, std::move(row));
    if (signal) {
        FModel->EndInsert();
        ++FSyncing;
        if (inserted->Kind() == TInspectorRowKind::irkCategory)
            setFirstColumnSpanned(position, IndexOf(parent), true);
        if (parent && parent->Expanded())
            setExpanded(IndexOf(parent), true);
        --FSyncing;
    }
}

void TInspector::DeleteRow(TInspectorRow *row) {
    if (!row)
        return;
    auto &rows = RowsOf(row->FParent);
    const int index = row->Index();
    if (index < 0)
        return;
    if (Editing())
        HideEditor();
    const bool signal = !IsUpdating();
    if (signal)
        FModel->BeginRemove(IndexOf(row->FParent), index);
    std::unique_ptr<TInspectorRow> taken = std::move(rows[size_t(index)]);
    rows.erase(rows.begin() + index);
    if (signal)
        FModel->EndRemove();
}

void TInspector::ClearRows() {
    BeginUpdate();
    FRows.clear();
    EndUpdate();
}

void TInspector::BeginUpdate() {
    if (FUpdateCount++ == 0)
        FModel->BeginReset();
}

void TInspector::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    FModel->EndReset();
    ApplyRowState();
}

void TInspector::ApplyRowState() {
    if (IsUpdating())
        return;
    ++FSyncing;
    std::function<void(TInspectorRow *)> apply = [&](TInspectorRow *parent) {
        const auto &rows = RowsOf(parent);
        const QModelIndex parentIndex = IndexOf(parent);
        for (size_t i = 0; i < rows.size(); ++i) {
            TInspectorRow *row = rows[i].get();
            setRowHidden(int(i), parentIndex, !row->Visible());
            setFirstColumnSpanned(int(i), parentIndex,
                                  row->Kind() == TInspectorRowKind::irkCategory);
            if (!row->FRows.empty()) {
                setExpanded(IndexOf(row), row->Expanded());
                apply(row);
            }
        }
    };
    apply(nullptr);
    --FSyncing;
    FitCaptions();
}

QModelIndex TInspector::IndexOf(const TInspectorRow *row, int column) const {
    if (!row || !FModel)
        return {};
    return FModel->index(row->Index(), column, IndexOf(row->FParent));
}

TInspectorRow *TInspector::RowOf(const QModelIndex &index) const {
    return index.model() == FModel ? FModel->Row(index) : nullptr;
}

void TInspector::RowChanged(TInspectorRow *row) {
    if (IsUpdating() || !FModel || row->Index() < 0)
        return;
    FModel->Changed(IndexOf(row, 0), IndexOf(row, 1));
}

void TInspector::UserEdited(TInspectorRow *row, const QString &text) {
    const QString accepted = row->Accept(text);
    if (accepted == row->Text())
        return;
    row->SetText(accepted);
    if (OnEdited)
        OnEdited(this, row);
}

TInspectorRow *TInspector::FocusedRow() const {
    return RowOf(currentIndex());
}

void TInspector::SetFocusedRow(TInspectorRow *row) {
    setCurrentIndex(IndexOf(row, 1));
}

bool TInspector::Editing() const {
    return state() == QAbstractItemView::EditingState && FDelegate->Editor();
}

void TInspector::ShowEditor() {
    TInspectorRow *row = FocusedRow();
    if (row && (FModel->flags(IndexOf(row, 1)) & Qt::ItemIsEditable))
        QTreeView::edit(IndexOf(row, 1));
}

void TInspector::PostEditor() {
    FDelegate->Post();
}

void TInspector::HideEditor() {
    FDelegate->Hide();
}

int TInspector::DividerPos() const {
    return header()->sectionSize(0);
}

void TInspector::SetDividerPos(int value) {
    FDividerPos = value;
    header()->resizeSection(0, value);
    FitCaptions();
}

void TInspector::FitCaptions() {
    if (IsUpdating() || width() <= 0)
        return;
    QFont bold = font();
    bold.setBold(true);
    int widest = 0;
    std::function<void(TInspectorRow *, int)> measure = [&](TInspectorRow *parent, int depth) {
        for (const auto &row : RowsOf(parent)) {
            if (!row->Visible())
                continue;
            if (row->Kind() != TInspectorRowKind::irkCategory) {
                const bool isBold = OnCaptionBold && OnCaptionBold(row.get());
                const QFontMetrics metrics(isBold ? bold : font());
                widest = std::max(widest, indentation() * (depth + 1) +
                                              metrics.horizontalAdvance(row->Caption()) + 8);
            }
            measure(row.get(), depth + 1);
        }
    };
    measure(nullptr, 0);
    // The values keep at least this much of the inspector.
    const int valueRoom = std::min(80, viewport()->width() / 3);
    const int wanted = std::max(FDividerPos, std::min(widest, viewport()->width() - valueRoom));
    if (wanted == header()->sectionSize(0))
        return;
    header()->resizeSection(0, wanted);
}

void TInspector::resizeEvent(QResizeEvent *event) {
    QTreeView::resizeEvent(event);
    Guarded([&] { FitCaptions(); });
}

void TInspector::showEvent(QShowEvent *event) {
    QTreeView::showEvent(event);
    Guarded([&] { FitCaptions(); });
}

void TInspector::SetCategoryColor(TColor value) {
    FCategoryColor = value;
    viewport()->update();
}

void TInspector::SetCategoryTextColor(TColor value) {
    FCategoryTextColor = value;
    viewport()->update();
}

QRect TInspector::RowRect(TInspectorRow *row, int column) const {
    return visualRect(IndexOf(row, column));
}

bool TInspector::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // The value column holds the editor, whichever cell was clicked.
    if (index.isValid() && index.column() == 0 && trigger != QAbstractItemView::NoEditTriggers) {
        TInspectorRow *row = RowOf(index);
        if (!row || row->Kind() == TInspectorRowKind::irkCategory)
            return false;
        return QTreeView::edit(index.siblingAtColumn(1), trigger, event);
    }
    return QTreeView::edit(index, trigger, event);
}

void TInspector::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTreeView::currentChanged(current, previous);
    if (FSyncing || RowOf(current) == RowOf(previous))
        return;
    if (OnChangeRow)
        Guarded([&] { OnChangeRow(this, RowOf(current)); });
}

bool TInspector::KeyDown(QKeyEvent *event) {
    if (!OnKeyDown)
        return false;
    int key = event->key();
    OnKeyDown(this, key, event->modifiers());
    return key == 0;
}

void TInspector::keyPressEvent(QKeyEvent *event) {
    bool taken = false;
    Guarded([&] { taken = KeyDown(event); });
    if (taken) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TInspector::drawRow(QPainter *painter, const QStyleOptionViewItem &options,
                         const QModelIndex &index) const {
    TInspectorRow *row = RowOf(index);
    if (row && row->Kind() == TInspectorRowKind::irkCategory)
        painter->fillRect(options.rect, ColorToQColor(FCategoryColor, options.palette));
    QTreeView::drawRow(painter, options, index);
}
