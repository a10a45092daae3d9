/*
 * Implements a property grid: a two-column tree view whose rows are objects that hold their value
 * as text. The model and the delegate keep no values of their own; they read the rows, and an edit
 * travels from the delegate through setData to UserEdited, where the row's Accept checks or
 * normalizes the text before SetText stores it. Rows remember their visible and expanded flags,
 * and ApplyRowState copies these to the view after a reset. FSyncing marks such copying, so that
 * the view's signals are not taken for user actions.
 */
#include "UI/Inspector.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"
#include "UI/ItemViews.h"

#include "RTL/FormatUtils.h"
#include "RTL/MaskUtils.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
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

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Marked noreturn so that the index checks calling it need no return statement of their own.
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

// Painting and hit testing share this size through PartPlaces, so the two stay aligned.
constexpr int CheckBoxSize = 13;
constexpr int RowImageSize = 10;

void DrawCheckBox(QPainter &painter, QWidget *view, const QRect &box, bool checked) {
    QStyleOptionButton option;
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    option.rect = box;
    view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, view);
}

// Where the parts of a complex row go in its value cell: for each, its box and the box with its
// caption (what a click hits).
struct TPartPlace {
    QRect Box;
    QRect Hit;
};
std::vector<TPartPlace> PartPlaces(const TInspectorComplexRow &row, const QRect &cell,
                                   const QFontMetrics &metrics) {
    // Parts run from left to right, each as wide as its box, a gap of 4 and its caption, with 12
    // pixels between parts. With the cell at 100 and a first caption 30 wide, the first box starts
    // at 103, its hit area is 47 wide and the next part starts at 162.
    std::vector<TPartPlace> places;
    int x = cell.left() + 3;
    for (int i = 0; i < row.PartCount(); ++i) {
        // In a cell lower than the box, the box shrinks to the cell height and does not spill into
        // the next row.
        const int height = std::min(CheckBoxSize, cell.height());
        const QRect box(x, cell.top() + (cell.height() - height) / 2, CheckBoxSize, height);
        const int width = CheckBoxSize + 4 + metrics.horizontalAdvance(row.Parts(i)->Caption());
        places.push_back({box, QRect(x, cell.top(), width, cell.height())});
        x += width + 12;
    }
    return places;
}

// The editor of a button row: its text and the button.
class TButtonRowEditor : public QWidget {
public:
    // The click handlers keep the bare row pointer, so the row must outlive this editor; DeleteRow
    // closes an open editor before it takes a row out.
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
        // Focus given to the composite editor lands in its text field, so typing can start at
        // once.
        setFocusProxy(Edit);
        connect(Button, &QToolButton::clicked, this,
                [row] { Guarded([&] { row->ButtonClick(); }); });
        // The clear button exists only if a handler was set before the editor opened. Paint tests
        // the same handler when it draws the buttons of a closed row.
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

// The calculator that drops down from a calculator row's editor: a display over the keys.
class TCalcPopup : public QFrame {
public:
    // The popup hands its result to the done callback and knows nothing of the row or the editor
    // behind it.
    TCalcPopup(QWidget *parent, std::function<void(const QString &)> done)
        : QFrame(parent, Qt::Popup)
        , FDone(std::move(done)) {
        setObjectName(QStringLiteral("CalcPopup"));
        setFrameShape(QFrame::StyledPanel);
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(3, 3, 3, 3);
        grid->setSpacing(2);
        FDisplay = new QLineEdit(this);
        FDisplay->setObjectName(QStringLiteral("CalcDisplay"));
        FDisplay->setReadOnly(true);
        FDisplay->setAlignment(Qt::AlignRight);
        // Neither the display nor the keys take focus, so typed keys keep arriving at the popup's
        // own keyPressEvent.
        FDisplay->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(FDisplay, 0, 0, 1, 4);
        const char *const keys[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1", "2",
                                    "3", "-", "0", ".", "=", "+", "C", "<", "OK"};
        int at = 0;
        for (const char *key : keys) {
            auto *button = new QToolButton(this);
            button->setText(QLatin1String(key));
            button->setObjectName(QStringLiteral("Calc") + QLatin1String(key));
            button->setFocusPolicy(Qt::NoFocus);
            button->setMinimumSize(26, 22);
            // Four keys to a row below the display: "0" is number 12 and lands in row 4, column 0,
            // while "OK" is number 18 and lands in row 5, column 2.
            const int row = 1 + at / 4;
            const int column = at % 4;
            // OK takes the last two places of its row.
            grid->addWidget(button, row, column, 1,
                            QLatin1String(key) == QLatin1String("OK") ? 2 : 1);
            const QString text = QLatin1String(key);
            connect(button, &QToolButton::clicked, this, [this, text] {
                Guarded([&] { text == QLatin1String("OK") ? Finish() : Key(text[0]); });
            });
            ++at;
        }
    }
    // Each opening starts a new calculation from the editor's current text. The size is settled
    // before the popup is moved and shown.
    void Open(const QString &start, const QPoint &below) {
        FCalculator.Start(start);
        FDisplay->setText(FCalculator.Display());
        adjustSize();
        move(below);
        show();
        setFocus();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override {
        // Escape closes without calling FDone, so the editor keeps the text it had.
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            Guarded([&] { Finish(); });
            return;
        }
        // Backspace and Delete are translated to the calculator's own keys for dropping a digit
        // and clearing. Other keys go by the character they type, and Key raises it to upper case
        // so that "c" clears as well.
        const QString text = event->key() == Qt::Key_Backspace ? QStringLiteral("<")
                             : event->key() == Qt::Key_Delete  ? QStringLiteral("C")
                                                               : event->text();
        if (text.size() == 1)
            Key(text[0]);
        event->accept();
    }

private:
    void Key(QChar key) {
        FCalculator.Press(key.toUpper());
        FDisplay->setText(FCalculator.Display());
    }
    void Finish() {
        // Pressing "=" first completes a pending operation: with 2 + 3 entered, OK hands over 5
        // and not 3.
        FCalculator.Press(u'=');
        const QString result = FCalculator.Display();
        // The popup closes before the callback runs, because the callback gives the focus back to
        // the editor.
        close();
        if (FDone)
            FDone(result);
    }

    std::function<void(const QString &)> FDone;
    TInspectorCalculator FCalculator;
    QLineEdit *FDisplay = nullptr;
};

// The editor of a calculator row: its text and the button that drops the calculator down.
class TCalcRowEditor : public QWidget {
public:
    TCalcRowEditor(QWidget *parent, const TInspectorCalcRow *row)
        : QWidget(parent) {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        Edit = new QLineEdit(this);
        // A maximum length of 0 means no limit, here as in the other rows that have one.
        if (row->MaxLength() > 0)
            Edit->setMaxLength(row->MaxLength());
        Button = new QToolButton(this);
        Button->setObjectName(QStringLiteral("CalcButton"));
        Button->setArrowType(Qt::DownArrow);
        Button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(Edit);
        layout->addWidget(Button);
        setFocusProxy(Edit);
        // A child of the editor, so that its focus counts as the editor's.
        Popup = new TCalcPopup(this, [this](const QString &result) {
            Edit->setText(result);
            Edit->setFocus();
        });
        connect(Button, &QToolButton::clicked, this, [this] { Guarded([&] { DropDown(); }); });
        // Keys arrive at the inner line edit, so the composite has to filter them there to see
        // Alt+Down and the keys that end an edit.
        Edit->installEventFilter(this);
    }
    void DropDown() { Popup->Open(Edit->text(), mapToGlobal(QPoint(0, height()))); }

    QLineEdit *Edit;
    QToolButton *Button;
    TCalcPopup *Popup;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == Edit && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier) {
                Guarded([&] { DropDown(); });
                return true;
            }
            // The view's delegate watches the editor as a whole: the keys that end an edit go
            // there, as they would from a plain line editor.
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Sending the key to the composite lets filters installed on it see the key.
                // Returning true then keeps the line edit from handling the same key again.
                QApplication::sendEvent(this, key);
                return true;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

// -- the model --------------------------------------------------------------------------------

class TInspectorModel : public TOwnedItemModel {
public:
    explicit TInspectorModel(TInspector *inspector)
        : TOwnedItemModel(inspector)
        , FInspector(inspector) {}

    // An index carries its row as internal pointer. The invalid root index gives null, which
    // RowsOf takes as the top level.
    TInspectorRow *Row(const QModelIndex &index) const {
        return index.isValid() ? static_cast<TInspectorRow *>(index.internalPointer()) : nullptr;
    }
    std::vector<std::unique_ptr<TInspectorRow>> &Rows(const QModelIndex &parent) const {
        return FInspector->RowsOf(Row(parent));
    }

    QModelIndex index(int row, int column, const QModelIndex &parent) const override {
        auto &rows = Rows(parent);
        // A position of -1, as Index answers for a part or a row still waiting in a batch, ends
        // here as an invalid index. IndexOf relies on that.
        if (row < 0 || row >= int(rows.size()) || column < 0 || column > 1)
            return {};
        return createIndex(row, column, rows[size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex &child) const override {
        TInspectorRow *row = Row(child);
        if (!row || !row->FParent)
            return {};
        // Parents are reported in column 0, the one column that has children according to
        // rowCount.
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
        // The display text may be masked, replaced by password characters or turned into a
        // description, while the edit role gives the stored text.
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
        // The result is false when Accept or a handler raised. The change signal is not sent here:
        // SetText sends it through RowChanged.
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
        // Paint calls handlers of the application, and an exception from one must not unwind
        // through Qt's painting code.
        Guarded([&] { Paint(*painter, option, index); });
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // A row of three lines asks for three times the normal height, 60 where one line takes 20.
        // The view asks for this per row once SetLineCount has turned uniform heights off.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (TInspectorRow *row = FInspector->RowOf(index); row && row->LineCount() > 1)
            size.setHeight(size.height() * row->LineCount());
        return size;
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        TInspectorRow *row = FInspector->RowOf(index);
        QWidget *editor = nullptr;
        if (!row)
            return nullptr;
        // The kind decides both the cast and the editor. Check and complex rows answer null
        // because they toggle in editorEvent, and a category has no value to edit.
        switch (row->Kind()) {
        case TInspectorRowKind::irkCheck:
        case TInspectorRowKind::irkCategory:
        case TInspectorRowKind::irkComplex:
            return nullptr;
        case TInspectorRowKind::irkNumber: {
            auto *number = static_cast<TInspectorNumberRow *>(row);
            auto *edit = new QLineEdit(parent);
            // The pattern is loose on purpose, since it must let through what is half typed, such
            // as "-" or "1.". The row's Accept applies the strict check when the edit is
            // committed.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[-+]?[0-9]*[.]?[0-9]*")), edit));
            if (number->MaxLength() > 0)
                edit->setMaxLength(number->MaxLength());
            editor = edit;
            break;
        }
        case TInspectorRowKind::irkPickList: {
            auto *pick = static_cast<TInspectorPickRow *>(row);
            auto *combo = new QComboBox(parent);
            // In list style the combo is not editable and has no line edit, hence the null test
            // before the length is set.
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
            // The item shows the description but carries the value as its data, which setModelData
            // reads back. With values L and R and the single description Left, the list shows
            // "Left" and "R" and stores "L" or "R".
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
            // textEdited reports typing only, so the setText inside does not call the handler
            // again. setText moves the cursor to the end, so its position is put back; otherwise
            // typing in the middle of a word would jump.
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
        case TInspectorRowKind::irkCalc:
            editor = new TCalcRowEditor(parent, static_cast<TInspectorCalcRow *>(row));
            break;
        }
        Opened(editor, option.rect);
        TColor color = FInspector->EditorColor();
        TColor textColor = FInspector->EditorTextColor();
        // The handler receives the inspector's colors and may change them for this row. A color
        // left at clDefault keeps what the editor's palette has.
        if (FInspector->OnGetEditColor)
            FInspector->OnGetEditColor(row, color, textColor);
        if (color != clDefault || textColor != clDefault) {
            QPalette palette = editor->palette();
            if (color != clDefault)
                palette.setColor(QPalette::Base, ColorToQColor(color, palette));
            if (textColor != clDefault)
                palette.setColor(QPalette::Text, ColorToQColor(textColor, palette));
            editor->setPalette(palette);
            // In composite editors the visible text field is a child, so the palette is set on the
            // children as well.
            for (QWidget *child : editor->findChildren<QWidget *>())
                child->setPalette(palette);
        }
        if (FInspector->OnGetEditFont) {
            QFont font = FInspector->font();
            FInspector->OnGetEditFont(row, font);
            editor->setFont(font);
        }
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        TInspectorRow *row = FInspector->RowOf(index);
        if (!row)
            return;
        const QString text = row->Text();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A value that is not in the list gives index -1 and an empty selection. setModelData
            // then keeps the row's text, so opening and closing the editor loses nothing.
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
        } else if (auto *calc = dynamic_cast<TCalcRowEditor *>(editor)) {
            calc->Edit->setText(text);
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            auto *textRow = row->Kind() == TInspectorRowKind::irkText
                                ? static_cast<TInspectorTextRow *>(row)
                                : nullptr;
            // The masked form, with blanks for the places not yet filled, is what gets edited.
            // Accept turns it back into the stored text.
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
            // This editor may have opened for its button alone. Its text is not written back,
            // which would count as an edit of a read-only row.
            if (row->ReadOnly())
                return;
            text = button->Edit->text();
        } else if (auto *calc = dynamic_cast<TCalcRowEditor *>(editor)) {
            text = calc->Edit->text();
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            text = edit->text();
        }
        // All kinds of editor commit here, so that the row's Accept sees each text before it is
        // stored.
        model->setData(index, text, Qt::EditRole);
    }

    // Check rows change with a click or the space bar, without an editor.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        TInspectorRow *row = FInspector->RowOf(index);
        if (row && row->Kind() == TInspectorRowKind::irkComplex && index.column() == 1)
            return ComplexEvent(*static_cast<TInspectorComplexRow *>(row), event, option);
        if (!row || row->Kind() != TInspectorRowKind::irkCheck || index.column() != 1)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // A double click that is no toggle is reported as handled, so the view does not go on to
        // open an editor for it.
        if (!IsCheckToggle(event, option.rect))
            return event->type() == QEvent::MouseButtonDblClick;
        // A toggle on a read-only row is consumed without effect.
        if (row->ReadOnly() || FInspector->ReadOnly())
            return true;
        Guarded([&] { static_cast<TInspectorCheckRow *>(row)->Toggle(); });
        return true;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            // OnKeyDown gets the key before the editor does. If the handler raises, taken stays
            // false and the key is processed as usual.
            bool taken = false;
            Guarded([&] { taken = FInspector->KeyDown(static_cast<QKeyEvent *>(event)); });
            if (taken)
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // A click on a part's box or caption, or the space bar for the first part, toggles it.
    bool ComplexEvent(TInspectorComplexRow &row, QEvent *event,
                      const QStyleOptionViewItem &option) {
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (!IsCheckToggle(event, option.rect))
            return false;
        if (row.ReadOnly() || FInspector->ReadOnly())
            return true;
        // A key press means the first part, 0. For the mouse the search starts from -1, and a
        // click between two parts leaves it there, so nothing toggles.
        int hit = event->type() == QEvent::KeyPress ? 0 : -1;
        if (hit < 0) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            const auto places = PartPlaces(row, option.rect, QFontMetrics(option.font));
            for (size_t i = 0; i < places.size() && hit < 0; ++i)
                if (places[i].Hit.contains(at))
                    hit = int(i);
        }
        if (hit >= 0 && hit < row.PartCount())
            if (auto *part = dynamic_cast<TInspectorCheckRow *>(row.Parts(hit)))
                Guarded([&] { part->Toggle(); });
        return true;
    }

    // The row's picture at the start of its caption cell; the room it takes.
    static int DrawRowImage(QPainter &painter, const TInspectorRow &row, const QRect &cell) {
        if (row.Image().isNull())
            return 0;
        // In a row 20 high the picture takes 10 pixels and the caption moves by 12; in a row 8
        // high it shrinks to 6 and the caption moves by 8.
        const int side = std::min(RowImageSize, cell.height() - 2);
        painter.drawImage(
            QRect(cell.left() + 2, cell.top() + (cell.height() - side) / 2, side, side),
            row.Image());
        return side + 2;
    }

    void Paint(QPainter &painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const {
        TInspectorRow *row = FInspector->RowOf(index);
        if (!row)
            return;
        const QPalette &palette = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        // Bold comes from OnCaptionBold for the caption cell, and OnDrawCell runs afterwards, so
        // its choice of font weight and colors has the last word, except on a highlighted caption.
        TInspectorCellStyle style;
        style.Bold =
            index.column() == 0 && FInspector->OnCaptionBold && FInspector->OnCaptionBold(row);
        if (FInspector->OnDrawCell)
            FInspector->OnDrawCell(row, index.column(), style);
        painter.save();
        // A category spans both columns and has no value, so it is painted whole here. The early
        // return needs its own restore to match the save above.
        if (row->Kind() == TInspectorRowKind::irkCategory) {
            painter.fillRect(
                option.rect,
                ColorToQColor(style.Color != clDefault ? style.Color : FInspector->CategoryColor(),
                              palette));
            painter.setPen(ColorToQColor(
                style.TextColor != clDefault ? style.TextColor : FInspector->CategoryTextColor(),
                palette));
            QFont font = option.font;
            font.setBold(style.Bold);
            font.setItalic(false);
            painter.setFont(font);
            painter.drawText(
                option.rect.adjusted(3 + DrawRowImage(painter, *row, option.rect), 0, -3, 0),
                Qt::AlignLeft | Qt::AlignVCenter, row->Caption());
            painter.restore();
            return;
        }
        // With the focus elsewhere, for instance in the open editor, the selected caption takes
        // the palette's inactive selection colors.
        const QPalette::ColorGroup group =
            FInspector->hasFocus() ? QPalette::Active : QPalette::Inactive;
        // The focused row's caption shows the selection, whatever the row asks.
        const bool highlighted = selected && index.column() == 0;
        painter.fillRect(option.rect, highlighted ? palette.color(group, QPalette::Highlight)
                                      : style.Color != clDefault
                                          ? ColorToQColor(style.Color, palette)
                                          : palette.color(QPalette::Active, QPalette::Base));
        painter.setPen(highlighted ? palette.color(group, QPalette::HighlightedText)
                       : style.TextColor != clDefault
                           ? ColorToQColor(style.TextColor, palette)
                           : palette.color(QPalette::Active, QPalette::Text));
        QFont font = option.font;
        font.setBold(style.Bold);
        painter.setFont(font);
        // In a row 60 high with three lines the first line is 20 high. Caption and check boxes
        // stay in it, and a wrapped value uses the whole cell.
        const int lines = row->LineCount();
        const QRect firstLine = lines > 1 ? QRect(option.rect.left(), option.rect.top(),
                                                  option.rect.width(), option.rect.height() / lines)
                                          : option.rect;
        if (index.column() == 1 && row->Kind() == TInspectorRowKind::irkCheck) {
            const int height = std::min(CheckBoxSize, firstLine.height());
            DrawCheckBox(painter, FInspector,
                         QRect(firstLine.left() + 3,
                               firstLine.top() + (firstLine.height() - height) / 2, CheckBoxSize,
                               height),
                         static_cast<TInspectorCheckRow *>(row)->Checked());
        } else if (index.column() == 1 && row->Kind() == TInspectorRowKind::irkComplex) {
            const auto &complex = *static_cast<TInspectorComplexRow *>(row);
            const auto places = PartPlaces(complex, firstLine, painter.fontMetrics());
            for (size_t i = 0; i < places.size(); ++i) {
                // AddCheckPart creates its parts as check rows, which is what this cast relies on.
                const auto *part = static_cast<const TInspectorCheckRow *>(complex.Parts(int(i)));
                DrawCheckBox(painter, FInspector, places[i].Box, part->Checked());
                // The caption starts behind the box and its gap of 4, the same widths PartPlaces
                // added to the hit area.
                painter.drawText(places[i].Hit.adjusted(CheckBoxSize + 4, 0, 0, 0),
                                 Qt::AlignLeft | Qt::AlignVCenter, part->Caption());
            }
        } else if (index.column() == 1 && lines > 1) {
            const QRect rect = option.rect.adjusted(3, 1, -3, -1);
            // Uses the full text, since a memo's DisplayText ends at the first line break.
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row->Text());
        } else {
            const QString text = index.data(Qt::DisplayRole).toString();
            const int image = index.column() == 0 ? DrawRowImage(painter, *row, firstLine) : 0;
            const QRect rect = firstLine.adjusted(3 + image, 0, -3, 0);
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
        // The grid lines come last so that the fills above do not cover them.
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

// Child rows go with their parent, which holds them by unique_ptr. The constructor passes no
// component owner, so the list a row sits in is what frees it.
TInspectorRow::~TInspectorRow() = default;

TInspectorRow *TInspectorRow::Items(int index) const {
    if (index < 0 || index >= Count())
        RowIndexError(index);
    return FRows[size_t(index)].get();
}

int TInspectorRow::Index() const {
    if (FPart)
        return -1;
    const auto &rows = FParent ? FParent->FRows : FInspector->FRows;
    // The cached position is only a hint, checked against the list before use. In rows A, B, C
    // with C cached at 2, deleting A makes the check fail, and the search finds C at 1 and caches
    // that.
    if (FPosition >= 0 && FPosition < int(rows.size()) && rows[size_t(FPosition)].get() == this)
        return FPosition;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get() == this) {
            FPosition = int(i);
            return FPosition;
        }
    // A row still waiting for EndAdd is in no list yet and also gets -1.
    return -1;
}

void TInspectorRow::SetCaption(const QString &value) {
    FCaption = value;
    // A generation of -1 makes CaptionWidth measure again, since the cached width belongs to the
    // old caption. FitCaptions must come after this.
    FWidthGeneration = -1;
    FInspector->RowChanged(this);
    FInspector->FitCaptions();
}

void TInspectorRow::SetText(const QString &value) {
    // Setting the same text again does nothing, so an OnChange handler that writes back an equal
    // value does not loop. Accept is not called here: text set by the program is stored as given.
    if (FText == value)
        return;
    FText = value;
    FInspector->RowChanged(this);
    if (OnChange)
        OnChange(this);
}

void TInspectorRow::SetVisible(bool value) {
    // The flag is kept even when the view can't be told yet; ApplyRowState hides the children it
    // walks over after a reset.
    FVisible = value;
    TInspector *view = FInspector;
    if (view->IsUpdating() || TInspector::IsPending(this) || Index() < 0)
        return;
    // While FSyncing is above 0, ViewExpanded ignores the view's expand signals and currentChanged
    // does not raise OnChangeRow.
    ++view->FSyncing;
    view->setRowHidden(Index(), view->IndexOf(FParent), !value);
    --view->FSyncing;
    view->FitCaptions();
}

void TInspectorRow::SetExpanded(bool value) {
    // The handler runs before the test for child rows below, so it can add them on demand and the
    // row still opens.
    if (value && !FExpanded && FInspector->OnBeforeExpand)
        FInspector->OnBeforeExpand(FInspector, this);
    FExpanded = value;
    TInspector *view = FInspector;
    if (view->IsUpdating() || TInspector::IsPending(this) || FRows.empty() || Index() < 0)
        return;
    ++view->FSyncing;
    view->setExpanded(view->IndexOf(this), value);
    --view->FSyncing;
    view->FitCaptions();
}

void TInspectorRow::SetImage(const QImage &value) {
    FImage = value;
    // The picture is part of the caption's width, so the cached width is dropped with it.
    FWidthGeneration = -1;
    FInspector->RowChanged(this);
}

void TInspectorRow::SetLineCount(int value) {
    FLineCount = std::max(1, value);
    // The view asks every row for its height only when they may differ.
    if (FLineCount > 1)
        FInspector->setUniformRowHeights(false);
    FInspector->RowChanged(this);
}

KV_DEFINE_CLASS(TInspectorTextRow, TInspectorRow)

TInspectorTextRow::TInspectorTextRow(TInspector *inspector)
    : TInspectorRow(inspector)
    , FCharCase(TEditCharCase::ecNormal) {}

TInspectorTextRow::~TInspectorTextRow() = default;

QString TInspectorTextRow::DisplayText() const {
    // The password test comes before the mask, so a row with both shows password characters and
    // not its formatted text.
    if (!FPasswordChar.isNull())
        return QString(Text().size(), FPasswordChar);
    if (!FEditMask.isEmpty() && !Text().isEmpty())
        return FormatMaskText(FEditMask, Text());
    return Text();
}

QString TInspectorTextRow::Accept(const QString &text) const {
    QString value = ApplyCase(text, FCharCase);
    if (!FEditMask.isEmpty()) {
        // The stored form is taken first so that a field with nothing but blanks clears the value.
        // Validation comes after that, or an incomplete mask could not be emptied.
        const QString stored = MaskEditTextToText(FEditMask, value);
        if (stored.trimmed().isEmpty())
            return QString();
        // The result is not used, so a refusal can reach the caller only as an exception, which
        // leaves the row's text unchanged.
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

// Goes through UserEdited like a typed edit, so OnChange and OnEdited are raised for a click as
// well.
void TInspectorCheckRow::Toggle() {
    Inspector()->UserEdited(this, Checked() ? FValueUnchecked : FValueChecked);
}

KV_DEFINE_CLASS(TInspectorImageComboRow, TInspectorRow)

TInspectorImageComboRow::TInspectorImageComboRow(TInspector *inspector)
    : TInspectorRow(inspector) {}

TInspectorImageComboRow::~TInspectorImageComboRow() = default;

QString TInspectorImageComboRow::DisplayText() const {
    const qsizetype i = FValues.indexOf(Text());
    // A value outside the list, or one without a description, is shown as it is stored.
    if (FShowDescription && i >= 0 && i < FDescriptions.size())
        return FDescriptions[i];
    return Text();
}

KV_DEFINE_CLASS(TInspectorPickRow, TInspectorRow)

TInspectorPickRow::TInspectorPickRow(TInspector *inspector)
    : TInspectorRow(inspector) {}

TInspectorPickRow::~TInspectorPickRow() = default;

QString TInspectorPickRow::Accept(const QString &text) const {
    // In list style the text must equal a choice exactly, including its case; empty text is let
    // through and clears the value. Without list style free text is taken.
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
    // The value 0 stands for no date, both for an empty row and for text that does not parse.
    // SetDate mirrors this by storing empty text for 0.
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
    // The date is written back in one format, so typing the same day in another accepted way
    // yields equal text and UserEdited sees no change.
    return DateToStr(value);
}

KV_DEFINE_CLASS(TInspectorMemoRow, TInspectorRow)

TInspectorMemoRow::TInspectorMemoRow(TInspector *inspector)
    : TInspectorRow(inspector) {}

TInspectorMemoRow::~TInspectorMemoRow() = default;

QString TInspectorMemoRow::DisplayText() const {
    // Cuts at the first carriage return or line feed: "one\r\ntwo" shows as "one".
    const qsizetype end = Text().indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? Text() : Text().left(end);
}

KV_DEFINE_CLASS(TInspectorButtonRow, TInspectorRow)

TInspectorButtonRow::TInspectorButtonRow(TInspector *inspector)
    : TInspectorRow(inspector) {
    // The text can't be typed over by default, but the model still lets the editor open because
    // the button has to be reachable.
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

KV_DEFINE_CLASS(TInspectorCalcRow, TInspectorNumberRow)

TInspectorCalcRow::TInspectorCalcRow(TInspector *inspector)
    : TInspectorNumberRow(inspector) {}

TInspectorCalcRow::~TInspectorCalcRow() = default;

QString TInspectorCalcRow::Accept(const QString &text) const {
    // This replaces the number row's Accept, so its pattern check, trimming and length error do
    // not apply: the text is taken as typed and cut at the maximum length.
    return MaxLength() > 0 ? text.left(MaxLength()) : text;
}

void TInspectorCalculator::Start(const QString &text) {
    // Reads the number at the start and ignores what follows: "12.50 m" starts the calculator at
    // 12.5, and text without a leading number starts it at 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?[0-9]*\\.?[0-9]+)"));
    const QRegularExpressionMatch match = number.match(text);
    bool ok = false;
    const double value = match.hasMatch() ? match.captured(1).toDouble(&ok) : 0;
    FDisplay = ok ? QString::number(value, 'g', 15) : QStringLiteral("0");
    FAccumulator = 0;
    FPending = QChar();
    // Fresh means the display holds a start value or a result, so the next digit replaces it and
    // does not extend it.
    FFresh = true;
    FError = false;
}

double TInspectorCalculator::Value() const {
    return FDisplay.toDouble();
}

void TInspectorCalculator::Apply() {
    const double value = Value();
    // Without a pending operator the display itself becomes the accumulator; this is how the first
    // operand is loaded.
    double result = value;
    if (FPending == u'+')
        result = FAccumulator + value;
    else if (FPending == u'-')
        result = FAccumulator - value;
    else if (FPending == u'*')
        result = FAccumulator * value;
    else if (FPending == u'/') {
        if (value == 0) {
            // After a division by zero Press ignores all keys but C, which calls Start and resets
            // the error.
            FError = true;
            FDisplay = QStringLiteral("Error");
            FPending = QChar();
            return;
        }
        result = FAccumulator / value;
    }
    FAccumulator = result;
    // Fifteen significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 shows as
    // 0.3.
    FDisplay = QString::number(result, 'g', 15);
}

// Works from left to right without operator precedence: in 2 + 3 * 4 =, pressing * first completes
// 2 + 3 to 5, and = gives 20.
void TInspectorCalculator::Press(QChar key) {
    if (key == u'C') {
        Start(QString());
        return;
    }
    if (FError && key != u'C')
        return;
    if (key.isDigit() || key == u'.') {
        if (FFresh) {
            // A point typed first becomes "0.". Further on, a second point is ignored and a lone 0
            // is replaced, so 0 followed by 7 shows 7.
            FDisplay = key == u'.' ? QStringLiteral("0.") : QString(key);
            FFresh = false;
        } else if (key != u'.' || !FDisplay.contains(u'.')) {
            FDisplay =
                FDisplay == QLatin1String("0") && key != u'.' ? QString(key) : FDisplay + key;
        }
        return;
    }
    if (key == u'<') {
        // Only digits being typed can be taken back; a start value or a finished result stays
        // whole.
        if (!FFresh) {
            FDisplay.chop(1);
            if (FDisplay.isEmpty() || FDisplay == QLatin1String("-"))
                FDisplay = QStringLiteral("0");
        }
        return;
    }
    if (key == u'+' || key == u'-' || key == u'*' || key == u'/' || key == u'=') {
        // An operator after an operator only replaces it.
        if (!FFresh || FPending.isNull())
            Apply();
        FPending = key == u'=' ? QChar() : key;
        FFresh = true;
    }
}

KV_DEFINE_CLASS(TInspectorNumberRow, TInspectorRow)

TInspectorNumberRow::TInspectorNumberRow(TInspector *inspector)
    : TInspectorRow(inspector) {}

TInspectorNumberRow::~TInspectorNumberRow() = default;

QString TInspectorNumberRow::Accept(const QString &text) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // Takes "5." and ".5" but neither "-" nor "." alone. The text is stored as typed apart from
    // the trimmed blanks, without conversion to a number.
    static const QRegularExpression Number(QStringLiteral("^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)$"));
    if (!Number.match(trimmed).hasMatch())
        throw EConvertError(QStringLiteral("'%1' is not a valid number").arg(trimmed));
    // Too many digits raise an error and are not cut off, as cutting would change the number.
    if (FMaxLength > 0 && trimmed.size() > FMaxLength)
        throw EConvertError(QStringLiteral("'%1' is too long").arg(trimmed));
    return trimmed;
}

KV_DEFINE_CLASS(TInspectorComplexRow, TInspectorRow)

TInspectorComplexRow::TInspectorComplexRow(TInspector *inspector)
    : TInspectorRow(inspector) {}

TInspectorComplexRow::~TInspectorComplexRow() = default;

TInspectorCheckRow *TInspectorComplexRow::AddCheckPart(const QString &caption) {
    auto part = std::make_unique<TInspectorCheckRow>(Inspector());
    part->FParent = this;
    // A part has the complex row as parent but is not among its child rows, so Index answers -1
    // for it and RowChanged repaints the owner in its place.
    part->FPart = true;
    part->FCaption = caption;
    // FParts owns the part; the caller gets a borrowed pointer that lives as long as the complex
    // row.
    TInspectorCheckRow *result = part.get();
    FParts.push_back(std::move(part));
    Inspector()->RowChanged(this);
    return result;
}

TInspectorRow *TInspectorComplexRow::Parts(int index) const {
    if (index < 0 || index >= PartCount())
        RowIndexError(index);
    return FParts[size_t(index)].get();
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
    // The header has sections only once the model is set, so the divider is placed after setModel.
    header()->resizeSection(0, FDividerPos);
    // The lambdas guard themselves because an exception must not leave a slot into Qt.
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { Guarded([&] { ViewExpanded(index, true); }); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { Guarded([&] { ViewExpanded(index, false); }); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (TInspectorRow *row = RowOf(index); row && OnClickRow)
            Guarded([&] { OnClickRow(this, row); });
    });
}

// The user opened or closed a row in the view: the row takes it, as SetExpanded would, and the
// rows OnBeforeExpand put under it show as they are.
void TInspector::ViewExpanded(const QModelIndex &index, bool expanded) {
    TInspectorRow *row = RowOf(index);
    // Skips signals caused by the inspector's own calls and those that report what the row already
    // knows.
    if (FSyncing || !row || row->FExpanded == expanded)
        return;
    if (expanded && OnBeforeExpand)
        OnBeforeExpand(this, row);
    row->FExpanded = expanded;
    // Rows the handler has just added have their own hidden, spanned and expanded state, which the
    // view gets here.
    ApplyRowState(row);
}

TInspector::~TInspector() {
    // The handlers are cleared first so that nothing below calls back into an application that is
    // tearing down its form.
    OnChangeRow = nullptr;
    OnBeforeExpand = nullptr;
    OnClickRow = nullptr;
    OnCaptionBold = nullptr;
    OnDrawCell = nullptr;
    OnGetEditColor = nullptr;
    OnGetEditFont = nullptr;
    OnEdited = nullptr;
    ++FSyncing;
    // Indexes hold bare row pointers, so the model is detached and deleted before the rows go.
    // With FModel null, IndexOf and RowChanged return early.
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
    // Walks each row before its children, in display order. Collapsed and hidden rows are
    // included; parts of complex rows and rows waiting for EndAdd are not.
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
    // An empty name matches nothing, so unnamed rows are not found by it. With duplicate names the
    // first in display order wins.
    for (TInspectorRow *row : AllRows())
        if (!name.isEmpty() && row->Name().compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return nullptr;
}

bool TInspector::IsPending(const TInspectorRow *row) {
    // A row counts as pending if any ancestor is, because the view can't know a row below one it
    // has not been given.
    for (; row; row = row->FParent)
        if (row->FPending)
            return true;
    return false;
}

void TInspector::BeginAdd(TInspectorRow *parent) {
    // From here until EndAdd, InsertRow collects rows for this parent and leaves the model alone.
    // One parent is remembered, so there is one batch at a time.
    FAdding = true;
    FAddParent = parent;
}

void TInspector::EndAdd() {
    if (!FAdding)
        return;
    // The batch state is cleared before the rows are handed over, so an InsertRow called from here
    // on takes the normal path.
    FAdding = false;
    TInspectorRow *parent = std::exchange(FAddParent, nullptr);
    std::vector<std::unique_ptr<TInspectorRow>> added = std::move(FAdded);
    FAdded.clear();
    if (added.empty())
        return;
    auto &rows = RowsOf(parent);
    const int first = int(rows.size());
    const bool signal = !IsUpdating() && !IsPending(parent);
    // The whole batch is announced as one range, which costs the view one insertion: 3 rows added
    // behind 5 are reported as 5 to 7.
    if (signal)
        FModel->BeginInsert(IndexOf(parent), first, first + int(added.size()) - 1);
    for (auto &row : added) {
        // The flag has to fall before EndInsert, when the view starts asking for these rows.
        row->FPending = false;
        rows.push_back(std::move(row));
    }
    if (!signal)
        return;
    FModel->EndInsert();
    ++FSyncing;
    for (size_t i = size_t(first); i < rows.size(); ++i)
        if (rows[i]->Kind() == TInspectorRowKind::irkCategory)
            setFirstColumnSpanned(int(i), IndexOf(parent), true);
    // SetExpanded does not tell the view about a row without children. A parent marked expanded
    // while empty is therefore opened now that it has some.
    if (parent && parent->Expanded())
        setExpanded(IndexOf(parent), true);
    --FSyncing;
    for (size_t i = size_t(first); i < rows.size(); ++i)
        if (!rows[i]->FRows.empty() || !rows[i]->Visible())
            ApplyRowState(rows[i].get());
    FitCaptions();
}

void TInspector::InsertRow(std::unique_ptr<TInspectorRow> row, TInspectorRow *parent,
                           int position) {
    // Rows for the batch's parent are appended in the order they come, and the position asked for
    // is not used. Rows for other parents, including ones inside the batch, go on below.
    if (FAdding && parent == FAddParent) {
        row->FParent = parent;
        row->FPending = true;
        FAdded.push_back(std::move(row));
        return;
    }
    auto &rows = RowsOf(parent);
    // A position outside the list is moved to the nearest end.
    position = std::clamp(position, 0, int(rows.size()));
    row->FParent = parent;
    const bool signal = !IsUpdating() && !IsPending(parent);
    if (signal)
        FModel->BeginInsert(IndexOf(parent), position);
    // The pointer is kept because ownership moves into the list on the next line, while the kind
    // is still needed.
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
    // A part or a row still waiting in a batch has no position and is left alone.
    if (index < 0)
        return;
    // The editor goes first, since its handlers may hold the row that is about to be freed.
    if (Editing())
        HideEditor();
    const bool signal = !IsUpdating();
    if (signal)
        FModel->BeginRemove(IndexOf(row->FParent), index);
    // The row is kept alive until after EndRemove, because the view may still look at indexes that
    // point to it. It is freed when the method returns.
    std::unique_ptr<TInspectorRow> taken = std::move(rows[size_t(index)]);
    rows.erase(rows.begin() + index);
    if (signal)
        FModel->EndRemove();
}

void TInspector::ClearRows() {
    // A model reset takes the place of one removal per row, and the view drops its indexes to the
    // old rows.
    BeginUpdate();
    FRows.clear();
    EndUpdate();
}

void TInspector::BeginUpdate() {
    // Calls may be nested; the outermost pair alone brackets the model reset.
    if (FUpdateCount++ == 0)
        FModel->BeginReset();
}

void TInspector::EndUpdate() {
    // A call without a matching BeginUpdate is ignored.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    FModel->EndReset();
    // The reset made the view forget what was hidden, spanned and expanded, so this is restored
    // from the rows.
    ApplyRowState();
}

void TInspector::ApplyRowState() {
    ApplyRowState(nullptr);
}

// The view starts (after a reset or an insertion) with every row shown, unspanned and collapsed,
// so only the rows that differ are told: each call lays the view out again.
void TInspector::ApplyRowState(TInspectorRow *from) {
    // During an update there is nothing to tell the view yet; EndUpdate comes back here for the
    // whole tree.
    if (IsUpdating() || IsPending(from))
        return;
    ++FSyncing;
    std::function<void(TInspectorRow *)> apply = [&](TInspectorRow *parent) {
        const auto &rows = RowsOf(parent);
        const QModelIndex parentIndex = IndexOf(parent);
        for (size_t i = 0; i < rows.size(); ++i) {
            TInspectorRow *row = rows[i].get();
            if (!row->Visible())
                setRowHidden(int(i), parentIndex, true);
            if (row->Kind() == TInspectorRowKind::irkCategory)
                setFirstColumnSpanned(int(i), parentIndex, true);
            if (!row->FRows.empty()) {
                setExpanded(IndexOf(row), row->Expanded());
                apply(row);
            }
        }
    };
    if (from && !from->FRows.empty())
        setExpanded(IndexOf(from), from->Expanded());
    apply(from);
    --FSyncing;
    FitCaptions();
}

QModelIndex TInspector::IndexOf(const TInspectorRow *row, int column) const {
    if (!row || !FModel)
        return {};
    // Builds the index from the top down by recursion over the parents; a null row ends it as the
    // invalid root index.
    return FModel->index(row->Index(), column, IndexOf(row->FParent));
}

TInspectorRow *TInspector::RowOf(const QModelIndex &index) const {
    // Checking the model first keeps a foreign index from having its internal pointer read as a
    // row.
    return index.model() == FModel ? FModel->Row(index) : nullptr;
}

void TInspector::RowChanged(TInspectorRow *row) {
    if (row->FPart)
        row = row->FParent;
    if (IsUpdating() || !FModel || IsPending(row) || row->Index() < 0)
        return;
    // Both cells are reported, as a change may concern the caption as well as the value.
    FModel->Changed(IndexOf(row, 0), IndexOf(row, 1));
}

void TInspector::UserEdited(TInspectorRow *row, const QString &text) {
    // Accept may raise, and then neither the text nor the handlers are touched. The comparison
    // uses the accepted text, so input that normalizes to the stored value is no edit.
    const QString accepted = row->Accept(text);
    if (accepted == row->Text())
        return;
    row->SetText(accepted);
    // OnChange has already run inside SetText. OnEdited follows for edits made by the user and not
    // for text the program sets.
    if (OnEdited)
        OnEdited(this, row);
}

TInspectorRow *TInspector::FocusedRow() const {
    return RowOf(currentIndex());
}

void TInspector::SetFocusedRow(TInspectorRow *row) {
    // Null gives an invalid index, which leaves no current row.
    setCurrentIndex(IndexOf(row, 1));
}

bool TInspector::Editing() const {
    return state() == QAbstractItemView::EditingState && FDelegate->Editor();
}

void TInspector::ShowEditor() {
    TInspectorRow *row = FocusedRow();
    // Asks the model's flags, so a row that can't be edited is passed over by the same rule that
    // governs clicks.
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
    // Answers the width in effect, which FitCaptions may have made larger than the position last
    // set.
    return header()->sectionSize(0);
}

void TInspector::SetDividerPos(int value) {
    // The value is remembered as the least width of the caption column; long captions may widen it
    // again right away.
    FDividerPos = value;
    header()->resizeSection(0, value);
    FitCaptions();
}

int TInspector::CaptionWidth(const TInspectorRow *row, bool bold) const {
    // Measuring text is slow and FitCaptions visits all visible rows, so both widths are cached
    // until the font generation or the row's own mark changes.
    if (row->FWidthGeneration != FWidthGeneration) {
        QFont boldFont = font();
        boldFont.setBold(true);
        const int image = row->Image().isNull() ? 0 : RowImageSize + 2;
        row->FCaptionWidth = QFontMetrics(font()).horizontalAdvance(row->Caption()) + image;
        row->FBoldCaptionWidth = QFontMetrics(boldFont).horizontalAdvance(row->Caption()) + image;
        row->FWidthGeneration = FWidthGeneration;
    }
    return bold ? row->FBoldCaptionWidth : row->FCaptionWidth;
}

void TInspector::FitCaptions() {
    if (IsUpdating() || width() <= 0)
        return;
    int widest = 0;
    std::function<void(TInspectorRow *, int)> measure = [&](TInspectorRow *parent, int depth) {
        for (const auto &row : RowsOf(parent)) {
            // A hidden row is skipped with all its children, while children of a collapsed row are
            // still measured. Categories span both columns and do not count, but their children
            // do.
            if (!row->Visible())
                continue;
            if (row->Kind() != TInspectorRowKind::irkCategory) {
                const bool isBold = OnCaptionBold && OnCaptionBold(row.get());
                widest = std::max(widest, indentation() * (depth + 1) +
                                              CaptionWidth(row.get(), isBold) + 8);
            }
            measure(row.get(), depth + 1);
        }
    };
    measure(nullptr, 0);
    // The values keep at least this much of the inspector.
    const int valueRoom = std::min(80, viewport()->width() / 3);
    // With a caption 100 wide at the top level and an indentation of 12, widest is 120. A viewport
    // of 300 keeps 80 for the values, so up to 220 is allowed and a divider set at 90 moves to
    // 120. The set divider wins even where it exceeds that limit.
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

void TInspector::changeEvent(QEvent *event) {
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Raising the generation makes all cached caption widths stale at once, so it must happen
        // before the fitting.
        ++FWidthGeneration;
        Guarded([&] { FitCaptions(); });
    }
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

QRect TInspector::PartRect(TInspectorRow *part) const {
    auto *owner =
        part && part->IsPart() ? dynamic_cast<TInspectorComplexRow *>(part->ParentRow()) : nullptr;
    if (!owner)
        return {};
    QRect cell = RowRect(owner, 1);
    // Paint draws the boxes in the first line of a taller row, so the cell is cut to that line
    // before the places are computed.
    if (owner->LineCount() > 1)
        cell.setHeight(cell.height() / owner->LineCount());
    const auto places = PartPlaces(*owner, cell, QFontMetrics(font()));
    for (int i = 0; i < owner->PartCount(); ++i)
        if (owner->Parts(i) == part)
            return places[size_t(i)].Box;
    return {};
}

bool TInspector::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // The value column holds the editor, whichever cell was clicked.
    if (index.isValid() && index.column() == 0 && trigger != QAbstractItemView::NoEditTriggers) {
        TInspectorRow *row = RowOf(index);
        if (!row || row->Kind() == TInspectorRowKind::irkCategory)
            return false;
        // A category has been refused by now. For the others a click or key on the caption opens
        // the value cell's editor.
        return QTreeView::edit(index.siblingAtColumn(1), trigger, event);
    }
    return QTreeView::edit(index, trigger, event);
}

void TInspector::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    // The editor sits in the value cell whichever cell of its row was current: when the caption
    // was, the view does not find it, so it is committed and closed here as the row is left.
    if (previous.isValid() && previous.column() == 0 && RowOf(current) != RowOf(previous) &&
        FDelegate->Editor())
        FDelegate->Post();
    QTreeView::currentChanged(current, previous);
    // A move between the two cells of one row is no change of row, so the handler stays silent.
    if (FSyncing || RowOf(current) == RowOf(previous))
        return;
    if (OnChangeRow)
        Guarded([&] { OnChangeRow(this, RowOf(current)); });
}

bool TInspector::KeyDown(QKeyEvent *event) {
    if (!OnKeyDown)
        return false;
    // The handler gets the key as a variable of its own and takes the key by setting it to 0.
    int key = event->key();
    OnKeyDown(this, key, event->modifiers());
    return key == 0;
}

void TInspector::keyPressEvent(QKeyEvent *event) {
    bool taken = false;
    Guarded([&] { taken = KeyDown(event); });
    // A key the handler took is accepted and kept from the tree's own navigation and editing.
    if (taken) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TInspector::drawRow(QPainter *painter, const QStyleOptionViewItem &options,
                         const QModelIndex &index) const {
    TInspectorRow *row = RowOf(index);
    // The fill covers the indentation in front of the category's cell, which the delegate does not
    // paint. It must come before the base class draws the row over it.
    if (row && row->Kind() == TInspectorRowKind::irkCategory)
        painter->fillRect(options.rect, ColorToQColor(FCategoryColor, options.palette));
    QTreeView::drawRow(painter, options, index);
}
