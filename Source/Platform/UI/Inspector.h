#pragma once

#include "UI/Controls.h"
#include "UI/Graphics.h"
#include "UI/KVRtlUiGlobal.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"

#include <QImage>
#include <QStringList>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

class TInspector;
class TInspectorModel;
class TInspectorDelegate;
enum class TEditCharCase;

enum class TInspectorRowKind {
    irkText,
    irkCheck,
    irkImageCombo,
    irkPickList,
    irkDate,
    irkMemo,
    irkButton,
    irkCategory,
    irkCalc,
    irkNumber,
    irkComplex
};

// One row of an inspector: a caption and a value kept as text. Rows may hold rows (a category
// row groups the rows under it). The inspector owns its rows; a row owns the rows under it.
class KVRTLUI_EXPORT TInspectorRow : public TComponent {
    KV_CLASS(TInspectorRow, TComponent)

public:
    ~TInspectorRow() override;

    virtual TInspectorRowKind Kind() const = 0;
    TInspector *Inspector() const { return FInspector; }
    TInspectorRow *ParentRow() const { return FParent; }
    int Count() const { return int(FRows.size()); }
    // Raises EListError outside 0..Count-1.
    TInspectorRow *Items(int index) const;
    // Position among the rows of its parent (or the inspector's top rows).
    int Index() const;

    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &value);
    const QString &Hint() const { return FHint; }
    void SetHint(const QString &value) { FHint = value; }
    // The value.
    const QString &Text() const { return FText; }
    void SetText(const QString &value);
    // What the value cell shows.
    virtual QString DisplayText() const { return FText; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool value);
    // How many text lines high the row is (1 or more).
    int LineCount() const { return FLineCount; }
    void SetLineCount(int value);
    // One of the editors a complex row shows side by side, not a row of the tree.
    bool IsPart() const { return FPart; }
    // A small picture before the caption; none when null.
    const QImage &Image() const { return FImage; }
    void SetImage(const QImage &value);

    // The text changed, by the user or by code.
    TNotifyEvent OnChange;

protected:
    explicit TInspectorRow(TInspector *inspector);
    // The text the user committed; descendants check it first (raise to refuse it).
    virtual QString Accept(const QString &text) const { return text; }

private:
    friend class TInspector;
    friend class TInspectorModel;
    friend class TInspectorDelegate;
    friend class TInspectorComplexRow;

    TInspector *FInspector;
    TInspectorRow *FParent = nullptr;
    std::vector<std::unique_ptr<TInspectorRow>> FRows;
    QString FCaption;
    QString FHint;
    QString FText;
    QImage FImage;
    // Where the row was last found among its siblings: checked before it is trusted.
    mutable int FPosition = -1;
    int FLineCount = 1;
    // The caption's width in the inspector's font, plain and bold, while FWidthGeneration is
    // the inspector's.
    mutable int FCaptionWidth = 0;
    mutable int FBoldCaptionWidth = 0;
    mutable int FWidthGeneration = -1;
    bool FReadOnly = false;
    bool FVisible = true;
    bool FExpanded = true;
    bool FPart = false;
    // Added inside a batch of its level, not yet in the model.
    bool FPending = false;
};

// A text value: an edit mask of the mask language ("!99/99/0000;1;_"; the value is stored as the
// mask says), a maximum length, a character case, and a password character that shows for
// every character.
class KVRTLUI_EXPORT TInspectorTextRow : public TInspectorRow {
    KV_CLASS(TInspectorTextRow, TInspectorRow)

public:
    explicit TInspectorTextRow(TInspector *inspector);
    ~TInspectorTextRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkText; }

    const QString &EditMask() const { return FEditMask; }
    void SetEditMask(const QString &value) { FEditMask = value; }
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value; }
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value) { FCharCase = value; }
    // A null character: the text shows.
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar value) { FPasswordChar = value; }
    QString DisplayText() const override;

protected:
    // Raises EDBEditError for a text the mask does not take.
    QString Accept(const QString &text) const override;

private:
    QString FEditMask;
    int FMaxLength = 0;
    TEditCharCase FCharCase;
    QChar FPasswordChar;
};

// A text value shown as a check box: checked is ValueChecked.
class KVRTLUI_EXPORT TInspectorCheckRow : public TInspectorRow {
    KV_CLASS(TInspectorCheckRow, TInspectorRow)

public:
    explicit TInspectorCheckRow(TInspector *inspector);
    ~TInspectorCheckRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkCheck; }

    const QString &ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const QString &value) { FValueChecked = value; }
    const QString &ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const QString &value) { FValueUnchecked = value; }
    bool Checked() const { return Text() == FValueChecked; }
    void SetChecked(bool value) { SetText(value ? FValueChecked : FValueUnchecked); }
    // What the user's click does: the other value, and the inspector's edited event.
    void Toggle();
    QString DisplayText() const override { return QString(); }

private:
    QString FValueChecked = QStringLiteral("True");
    QString FValueUnchecked = QStringLiteral("False");
};

// A choice among values shown by their descriptions (entry i of the one belongs to entry i of
// the other).
class KVRTLUI_EXPORT TInspectorImageComboRow : public TInspectorRow {
    KV_CLASS(TInspectorImageComboRow, TInspectorRow)

public:
    explicit TInspectorImageComboRow(TInspector *inspector);
    ~TInspectorImageComboRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkImageCombo; }

    const QStringList &Values() const { return FValues; }
    void SetValues(const QStringList &value) { FValues = value; }
    const QStringList &Descriptions() const { return FDescriptions; }
    void SetDescriptions(const QStringList &value) { FDescriptions = value; }
    bool ShowDescription() const { return FShowDescription; }
    void SetShowDescription(bool value) { FShowDescription = value; }
    // The description of the value; the value itself when it has none.
    QString DisplayText() const override;

private:
    QStringList FValues;
    QStringList FDescriptions;
    bool FShowDescription = true;
};

// A text chosen from a list; with DropDownListStyle only the list's texts.
class KVRTLUI_EXPORT TInspectorPickRow : public TInspectorRow {
    KV_CLASS(TInspectorPickRow, TInspectorRow)

public:
    explicit TInspectorPickRow(TInspector *inspector);
    ~TInspectorPickRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkPickList; }

    const QStringList &Items() const { return FItems; }
    void SetItems(const QStringList &value) { FItems = value; }
    bool DropDownListStyle() const { return FDropDownListStyle; }
    void SetDropDownListStyle(bool value) { FDropDownListStyle = value; }
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value; }

protected:
    // Raises EConvertError for a text not in the list, in the list style.
    QString Accept(const QString &text) const override;

private:
    QStringList FItems;
    bool FDropDownListStyle = false;
    int FMaxLength = 0;
};

// A date, kept as the short date text of the format settings; empty for none.
class KVRTLUI_EXPORT TInspectorDateRow : public TInspectorRow {
    KV_CLASS(TInspectorDateRow, TInspectorRow)

public:
    explicit TInspectorDateRow(TInspector *inspector);
    ~TInspectorDateRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkDate; }

    bool IsNull() const { return Text().isEmpty(); }
    // 0 for none.
    TDateTime Date() const;
    void SetDate(TDateTime value);

protected:
    // Raises EConvertError for text that is no date.
    QString Accept(const QString &text) const override;
};

// Text of several lines; the cell shows the first.
class KVRTLUI_EXPORT TInspectorMemoRow : public TInspectorRow {
    KV_CLASS(TInspectorMemoRow, TInspectorRow)

public:
    explicit TInspectorMemoRow(TInspector *inspector);
    ~TInspectorMemoRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkMemo; }
    QString DisplayText() const override;
};

// A text with a button beside it (read-only unless told otherwise); the button runs
// OnButtonClick.
class KVRTLUI_EXPORT TInspectorButtonRow : public TInspectorRow {
    KV_CLASS(TInspectorButtonRow, TInspectorRow)

public:
    explicit TInspectorButtonRow(TInspector *inspector);
    ~TInspectorButtonRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkButton; }

    // What a click on the button does.
    void ButtonClick();
    TNotifyEvent OnButtonClick;
    // Set: a second button beside it empties the choice.
    void ClearClick();
    TNotifyEvent OnClearClick;
};

// A number kept as the text typed (digits, one decimal point, a leading sign); empty for none.
class KVRTLUI_EXPORT TInspectorNumberRow : public TInspectorRow {
    KV_CLASS(TInspectorNumberRow, TInspectorRow)

public:
    explicit TInspectorNumberRow(TInspector *inspector);
    ~TInspectorNumberRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkNumber; }

    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value; }

protected:
    // Raises EConvertError for text that is no number.
    QString Accept(const QString &text) const override;

private:
    int FMaxLength = 0;
};

// A number typed, or worked out on the calculator that drops down from the editor's button
// (Alt+Down opens it): its digits and operators with the keys or the mouse, "=" the result,
// Enter (or "OK") puts the display into the editor, Escape leaves the editor as it was. What is
// typed stays text: the row refuses nothing (but for its length), its user reads it.
class KVRTLUI_EXPORT TInspectorCalcRow : public TInspectorNumberRow {
    KV_CLASS(TInspectorCalcRow, TInspectorNumberRow)

public:
    explicit TInspectorCalcRow(TInspector *inspector);
    ~TInspectorCalcRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkCalc; }

protected:
    QString Accept(const QString &text) const override;
};

// The calculator of a calculator row's editor, kept apart from it so that its keys can be
// pressed alone.
class KVRTLUI_EXPORT TInspectorCalculator {
public:
    // Starts from the number the text begins with (none: 0).
    void Start(const QString &text);
    // One key: a digit, ".", "+", "-", "*", "/", "=", "C" (clear) or "<" (the last digit out).
    // Anything else does nothing.
    void Press(QChar key);
    // What the display shows.
    const QString &Display() const { return FDisplay; }

private:
    double Value() const;
    void Apply();

    QString FDisplay = QStringLiteral("0");
    double FAccumulator = 0;
    QChar FPending;
    // The next digit starts a new number.
    bool FFresh = true;
    bool FError = false;
};

// Several editors side by side in one value cell, each with its own caption and text (check
// boxes only, so far); the row's own text is not shown. A click on a part's box toggles it, the
// space bar the first; the inspector's OnEdited then names the part, whose ParentRow is this.
class KVRTLUI_EXPORT TInspectorComplexRow : public TInspectorRow {
    KV_CLASS(TInspectorComplexRow, TInspectorRow)

public:
    explicit TInspectorComplexRow(TInspector *inspector);
    ~TInspectorComplexRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkComplex; }

    TInspectorCheckRow *AddCheckPart(const QString &caption);
    int PartCount() const { return int(FParts.size()); }
    TInspectorRow *Parts(int index) const;
    QString DisplayText() const override { return QString(); }

private:
    std::vector<std::unique_ptr<TInspectorRow>> FParts;
};

// A caption over the rows it holds.
class KVRTLUI_EXPORT TInspectorCategoryRow : public TInspectorRow {
    KV_CLASS(TInspectorCategoryRow, TInspectorRow)

public:
    explicit TInspectorCategoryRow(TInspector *inspector);
    ~TInspectorCategoryRow() override;
    TInspectorRowKind Kind() const override { return TInspectorRowKind::irkCategory; }
};

using TInspectorRowEvent = std::function<void(TObject *sender, TInspectorRow *row)>;
// How one cell of a row is painted: background and text (clDefault: the inspector's own) and
// whether the text is bold (starting from OnCaptionBold for the caption).
struct TInspectorCellStyle {
    TColor Color = clDefault;
    TColor TextColor = clDefault;
    bool Bold = false;
};
// A key pressed in the inspector or in its editor; setting Key to 0 takes it.
using TInspectorKeyEvent =
    std::function<void(TObject *sender, int &key, Qt::KeyboardModifiers modifiers)>;

// Property rows in two columns, caption and value, on a tree view. Clicking a row opens its
// editor; what the user commits becomes the row's text and fires OnEdited.
class KVRTLUI_EXPORT TInspector : public QTreeView, public TControl {
    Q_OBJECT
    KV_CLASS(TInspector, TControl)

public:
    explicit TInspector(TComponent *owner = nullptr);
    ~TInspector() override;

    // A new row of the class at the end of `parent`'s rows (the top rows when none).
    template <class R> R *AddRow(TInspectorRow *parent = nullptr) {
        auto row = std::unique_ptr<R>(new R(this));
        R *result = row.get();
        InsertRow(std::move(row), parent, parent ? parent->Count() : Count());
        return result;
    }
    // The top rows.
    int Count() const { return int(FRows.size()); }
    TInspectorRow *Items(int index) const;
    // Every row, in order (rows inside categories included).
    QList<TInspectorRow *> AllRows() const;
    // Rows added to `parent` (the top rows when none) from here to EndAdd reach the view as one
    // insertion; rows added under them go with them. Batches do not nest.
    void BeginAdd(TInspectorRow *parent);
    void EndAdd();
    // By component name, ignoring case; nullptr when none.
    TInspectorRow *RowByName(const QString &name) const;
    void DeleteRow(TInspectorRow *row);
    void ClearRows();
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }

    TInspectorRow *FocusedRow() const;
    void SetFocusedRow(TInspectorRow *row);
    bool Editing() const;
    // Opens the focused row's editor.
    void ShowEditor();
    // Writes the open editor's text into its row and closes it.
    void PostEditor();
    void HideEditor();

    // Width of the caption column. What is set is the least it gets: the column widens to its
    // widest caption as far as the values keep room.
    int DividerPos() const;
    void SetDividerPos(int value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    TColor CategoryColor() const { return FCategoryColor; }
    void SetCategoryColor(TColor value);
    TColor CategoryTextColor() const { return FCategoryTextColor; }
    void SetCategoryTextColor(TColor value);
    // The editors' background and text (clDefault: the style's).
    TColor EditorColor() const { return FEditorColor; }
    void SetEditorColor(TColor value) { FEditorColor = value; }
    TColor EditorTextColor() const { return FEditorTextColor; }
    void SetEditorTextColor(TColor value) { FEditorTextColor = value; }
    // The row's cell rectangle (0 caption, 1 value), in viewport coordinates.
    QRect RowRect(TInspectorRow *row, int column = 1) const;
    // Where a complex row's part shows its check box, in viewport coordinates.
    QRect PartRect(TInspectorRow *part) const;

    // What a user's edit does: the row checks the text (raising for one it refuses), takes it,
    // and OnEdited fires when the value changed.
    void UserEdited(TInspectorRow *row, const QString &text);

    TInspectorRowEvent OnEdited;
    TInspectorRowEvent OnChangeRow;
    TInspectorKeyEvent OnKeyDown;
    // A collapsed row is about to expand (by the user or by SetExpanded).
    TInspectorRowEvent OnBeforeExpand;
    // A row was clicked with the mouse.
    TInspectorRowEvent OnClickRow;
    // Whether the row's caption is drawn bold; none: never.
    std::function<bool(TInspectorRow *row)> OnCaptionBold;
    // Asked as a cell (0 caption, 1 value) is painted, with the style it would get.
    std::function<void(TInspectorRow *row, int column, TInspectorCellStyle &style)> OnDrawCell;
    // Asked as the row's editor opens, with the inspector's editor colours (clDefault: the
    // style's).
    std::function<void(TInspectorRow *row, TColor &color, TColor &textColor)> OnGetEditColor;
    // Asked as the row's editor opens, with the inspector's font.
    std::function<void(TInspectorRow *row, QFont &font)> OnGetEditFont;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &options,
                 const QModelIndex &index) const override;

private:
    friend class TInspectorRow;
    friend class TInspectorComplexRow;
    friend class TInspectorModel;
    friend class TInspectorDelegate;

    void InsertRow(std::unique_ptr<TInspectorRow> row, TInspectorRow *parent, int position);
    // The row or one of its ancestors waits in a batch: nothing of it is in the model yet.
    static bool IsPending(const TInspectorRow *row);
    QModelIndex IndexOf(const TInspectorRow *row, int column = 0) const;
    TInspectorRow *RowOf(const QModelIndex &index) const;
    void RowChanged(TInspectorRow *row);
    // The view state of the rows (hidden, spanned, expanded) from the rows: all of them, or
    // those under `from`.
    void ApplyRowState();
    void ApplyRowState(TInspectorRow *from);
    void FitCaptions();
    void ViewExpanded(const QModelIndex &index, bool expanded);
    // Answers true when the key was taken.
    bool KeyDown(QKeyEvent *event);
    int CaptionWidth(const TInspectorRow *row, bool bold) const;
    std::vector<std::unique_ptr<TInspectorRow>> &RowsOf(TInspectorRow *parent) {
        return parent ? parent->FRows : FRows;
    }

    std::vector<std::unique_ptr<TInspectorRow>> FRows;
    // The batch of BeginAdd: its level, and its rows waiting to go in at its end.
    TInspectorRow *FAddParent = nullptr;
    bool FAdding = false;
    std::vector<std::unique_ptr<TInspectorRow>> FAdded;
    TInspectorModel *FModel = nullptr;
    TInspectorDelegate *FDelegate = nullptr;
    int FUpdateCount = 0;
    int FSyncing = 0;
    // Counts the font changes, so that the rows' caption widths are measured again.
    int FWidthGeneration = 0;
    int FDividerPos = 120;
    bool FReadOnly = false;
    TColor FCategoryColor = clBtnFace;
    TColor FCategoryTextColor = clWindowText;
    TColor FEditorColor = clDefault;
    TColor FEditorTextColor = clDefault;
};
