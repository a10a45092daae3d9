#pragma once

#include "UI/Graphics.h"
#include "UI/KVRtlUiGlobal.h"

#include "RTL/Components.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class TFont;

class QAbstractItemView;
class QTreeView;
class QWidget;

using TNotifyEvent = std::function<void(TObject *sender)>;

// Where a control sits in its parent: glued to an edge (in this order: top, bottom, left,
// right), filling what is left (alClient), or where it was put.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
KVRTLUI_EXPORT const TEnumInfo &AlignEnumInfo();

// What a button gives its form when clicked.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

// The states an owner-drawn item is painted in, bit n for item n.
enum class TOwnerDrawStateItem {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit
};
using TOwnerDrawState = std::uint32_t;
constexpr TOwnerDrawState OwnerDrawState(TOwnerDrawStateItem item) {
    return TOwnerDrawState(1) << unsigned(item);
}

// The component side of a widget: the properties and events the forms use, on top of the Qt
// widget it is part of. A control class derives from its Qt widget first and from TControl
// second, and hands TControl its widget:
//     class TFoo : public QLineEdit, public TControl { ... };
//     TFoo::TFoo(TComponent *owner) : QLineEdit(nullptr), TControl(owner, this) {}
// Owner (who frees it) and parent (where it shows) are separate, as the forms expect; either
// freeing it first is safe.
class KVRTLUI_EXPORT TControl : public TComponent {
    KV_CLASS(TControl, TComponent)

public:
    TControl(TComponent *owner, QWidget *widget);
    ~TControl() override;

    QWidget *Widget() const { return FWidget; }
    QWidget *Parent() const;
    // Shows the control in `parent` (when Visible) and aligns it there.
    void SetParent(QWidget *parent);
    // The nearest parent that is a control; nullptr when none.
    TControl *ParentControl() const;

    int Left() const;
    void SetLeft(int value);
    int Top() const;
    void SetTop(int value);
    int Width() const;
    void SetWidth(int value);
    int Height() const;
    void SetHeight(int value);
    void SetBounds(int left, int top, int width, int height);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);

    // The control's own flag; a disabled parent disables it as well.
    bool Enabled() const;
    void SetEnabled(bool value);
    // The control's own flag: a visible control shows when its parent does.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // Can take the focus: visible and enabled up to its window.
    bool CanFocus() const;
    bool Focused() const;
    void SetFocus();

    virtual QString Caption() const { return FCaption; }
    virtual void SetCaption(const QString &value);
    const QString &Hint() const { return FHint; }
    void SetHint(const QString &value);
    // The hint shows when ShowHint is on; with ParentShowHint the control follows its parent
    // control (on when it has none). Setting ShowHint clears ParentShowHint.
    bool ShowHint() const;
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value) { FParentShowHint = value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    bool TabStop() const;
    void SetTabStop(bool value);
    // Position in the tab chain of the parent; ApplyTabOrder puts the chain in place.
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int value) { FTabOrder = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // The font the control paints with. With ParentFont (the default) it follows the parent's
    // and is not stored; changing the font clears ParentFont.
    TFont *Font() const;
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    void SetName(const QString &value) override;
    // A control read from a stream without a parent shows in its owner when that is a control.
    void Loaded() override;

    TNotifyEvent OnClick;
    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    // Fire the events; descendants hook in before or after.
    virtual void Click();
    virtual void Change();
    // The focus came from another control of the window / goes to one. A DoExit that raises
    // keeps the control entered, so a failed exit does not enter it again.
    virtual void DoEnter();
    virtual void DoExit();
    // Paints the background in Color; clWindow leaves the style's colors.
    virtual void ColorChanged();

private:
    friend class TControlEvents;
    void FocusIn(int reason);
    void FocusOut(int reason);
    void Realign();
    // Font for the stream: none while it is the parent's, so forms store only their own fonts.
    TFont *StreamedFont() const;

    QWidget *FWidget;
    QObject *FEvents = nullptr;
    TAlign FAlign = TAlign::alNone;
    bool FVisible = true;
    bool FShowHint = false;
    bool FParentShowHint = true;
    bool FEntered = false;
    int FHelpContext = 0;
    int FTabOrder = -1;
    TColor FColor = clWindow;
    QString FCaption;
    QString FHint;
    mutable std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
};

// The control a widget is part of; nullptr for other widgets.
KVRTLUI_EXPORT TControl *ControlOf(const QWidget *widget);
// Places the aligned controls of `parent`; it happens by itself when the parent resizes or an
// aligned control changes.
KVRTLUI_EXPORT void AlignControls(QWidget *parent);
// The least room `parent` needs to show its controls whole: its layout's minimum, or that of
// its aligned controls (top and bottom ones keep their heights, left and right ones their
// widths, the client one its own minimum) and of the controls put at a place (all of each in
// view, and with `withMargins` as far past the farthest as that one keeps from the near edge,
// at most 8); an empty size when it has no controls.
KVRTLUI_EXPORT QSize ControlsMinimumSize(const QWidget *parent, bool withMargins = true);
// A column of a view being fitted: its header section, the width its content needs and the
// width it would keep (at least the need).
struct TColumnFit {
    int Section, Need, Want;
};
// Where the columns together want more than `room` (`wanted`, of which the fits given are part)
// while their contents fit (`needed`), the fits given give up the excess, each in proportion to
// what it has beyond its content.
KVRTLUI_EXPORT void ShareColumnRoom(QList<TColumnFit> &fits, int needed, int wanted, int room);
// From now on the columns of `view` (a tree or table view) take their content's width, caption
// and cells, at most `maxWidth` each, whenever its rows or cells change or it shows or resizes;
// none gets narrower than it was when first fitted, unless all contents fit the view only so:
// then the wider ones give up their excess. A column the user sized keeps its width.
KVRTLUI_EXPORT void KeepColumnsFitted(QAbstractItemView *view, int maxWidth = 400);
// From now on the cell texts of `view` wrap at their column's width, and each row takes the
// height of its longest text, again whenever a column changes width.
KVRTLUI_EXPORT void KeepRowsWrapped(QTreeView *view);
// Chains the controls of `parent` that are tab stops in TabOrder order.
KVRTLUI_EXPORT void ApplyTabOrder(QWidget *parent);

// The window a widget sits in (an MDI child counts as one); nullptr when the widget is a window
// itself.
KVRTLUI_EXPORT QWidget *GetParentForm(const QWidget *widget);
// A dialog ends with a result other than mrNone; any form keeps it for ModalResult.
KVRTLUI_EXPORT void SetFormModalResult(QWidget *form, TModalResult result);
KVRTLUI_EXPORT TModalResult FormModalResult(const QWidget *form);

// Shows a help topic. The help viewer installs the handler; without one nothing is shown and
// ShowHelpContext answers false.
using THelpHandler = std::function<void(int helpContext)>;
KVRTLUI_EXPORT THelpHandler SetHelpHandler(THelpHandler handler);
KVRTLUI_EXPORT bool ShowHelpContext(int helpContext);

// The component palette of the form designer: which classes are offered on which page. Also
// registers the classes, so streams can create them by name.
struct TPaletteEntry {
    QString Page;
    const TClassInfo *Class = nullptr;
};
KVRTLUI_EXPORT void RegisterComponents(const QString &page,
                                       std::initializer_list<const TClassInfo *> classes);
KVRTLUI_EXPORT QList<TPaletteEntry> ComponentPalette();

// Each column of a list but the last as wide as its widest cell (bold ones too) or its caption,
// so that no entry shows cut off; the last takes the rest. Called again when the rows change.
KVRTLUI_EXPORT void FitColumnsToContents(QTreeView *List);
