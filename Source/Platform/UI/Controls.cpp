/*
 * Gives plain Qt widgets the manners of streamed components: bounds, alignment to the parent's
 * edges, inherited fonts and hints, and entry and exit events. A TControl ties itself to its
 * widget through a dynamic property, so ControlOf finds the control from the widget, and the
 * layout, tab order and minimum size code work by walking a parent's child widgets. Changes of
 * size, visibility or alignment end in AlignControls, which a filter on the parent also runs when
 * the parent is resized. The rest fits the columns of views, keeps modal results on forms, and
 * holds two mutex-guarded lists of process-wide state: the help handler and the component palette.
 */
#include "UI/Controls.h"

#include "UI/Fonts.h"
#include "UI/Guard.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMutex>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

// Holds the TControl as a void pointer on its widget, written by the constructor, emptied by the
// destructor and read by ControlOf.
const char *const ControlProperty = "_kv_control";
const char *const ModalResultProperty = "ModalResult";
const char *const AlignerName = "_kv_aligner";

// Re-aligns a parent's controls whenever the parent changes size.
class TAligner : public QObject {
public:
    // Becomes a child of the widget it watches, so it goes when that widget goes; the object name
    // is what EnsureAligner looks for.
    explicit TAligner(QWidget *parent)
        : QObject(parent) {
        setObjectName(QLatin1String(AlignerName));
        parent->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == parent() && event->type() == QEvent::Resize)
            Guarded([&] { AlignControls(static_cast<QWidget *>(watched)); });
        // The resize is only observed: the parent's own handler still has to get it.
        return false;
    }
};

// Keeps one aligner for each parent. The search takes direct children only, because an aligner
// deeper down belongs to a nested parent and would wrongly count as this one's.
void EnsureAligner(QWidget *parent) {
    if (parent &&
        !parent->findChild<QObject *>(QLatin1String(AlignerName), Qt::FindDirectChildrenOnly))
        new TAligner(parent);
}

struct THelpSlot {
    QMutex Lock;
    THelpHandler Handler;
};

// The slot is built on first use, so it is ready even for callers that run while other statics are
// still being set up.
THelpSlot &HelpSlot() {
    static THelpSlot slot;
    return slot;
}

struct TPalette {
    QMutex Lock;
    QList<TPaletteEntry> Entries;
};

TPalette &Palette() {
    static TPalette palette;
    return palette;
}

} // namespace

// Focus and hint events of a control's widget, seen before the widget's own handlers.
class TControlEvents : public QObject {
public:
    explicit TControlEvents(TControl *control)
        : QObject(control->Widget())
        , FControl(control) {
        control->Widget()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != parent())
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            Guarded([&] { FControl->FocusIn(static_cast<QFocusEvent *>(event)->reason()); });
            break;
        case QEvent::FocusOut:
            Guarded([&] { FControl->FocusOut(static_cast<QFocusEvent *>(event)->reason()); });
            break;
        case QEvent::ToolTip:
            // Returning true swallows the event, so no tip appears when hints are off for this
            // control or its text is empty; otherwise the widget shows its tool tip as usual.
            return !FControl->ShowHint() || FControl->Hint().isEmpty();
        default:
            break;
        }
        return false;
    }

private:
    TControl *FControl;
};

const TEnumInfo &AlignEnumInfo() {
    static const TEnumInfo info(QStringLiteral("TAlign"), {"alNone", "alTop", "alBottom", "alLeft",
                                                           "alRight", "alClient", "alCustom"});
    return info;
}

KV_BEGIN_CLASS(TControl, TComponent)
    .Property("Left", &TControl::Left, &TControl::SetLeft)
    .Property("Top", &TControl::Top, &TControl::SetTop)
    .Property("Width", &TControl::Width, &TControl::SetWidth)
    .Property("Height", &TControl::Height, &TControl::SetHeight)
    .Enum("Align", AlignEnumInfo(), &TControl::Align, &TControl::SetAlign)
    .Default(int(TAlign::alNone))
    .Add(ColorPropInfo<TControl>("Color", &TControl::Color, &TControl::SetColor, clWindow))
    .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled)
    .Default(true)
    .Property("Visible", &TControl::Visible, &TControl::SetVisible)
    .Default(true)
    .Property("Hint", &TControl::Hint, &TControl::SetHint)
    .Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
    .Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
    .Default(true)
    .Property("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext)
    .Default(0)
    .Property("TabStop", &TControl::TabStop, &TControl::SetTabStop)
    .Property("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder)
    .Default(-1)
    .Property("Font", &TControl::StreamedFont)
    .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
    .Default(true);
KV_END_CLASS

TFont *TControl::Font() const {
    // The font object is made on first request from what the widget shows. From then on a change
    // made through it gives the control a font of its own: the handler clears FParentFont and
    // passes the font to the widget.
    if (!FFont) {
        FFont = std::make_unique<TFont>(FWidget->font());
        FFont->OnChange = [this](TObject *) {
            auto *self = const_cast<TControl *>(this);
            self->FParentFont = false;
            FWidget->setFont(FFont->Font());
        };
    } else if (FParentFont && FFont->Font() != FWidget->font()) {
        // Follows the parent's font without taking it as its own.
        auto onChange = std::move(FFont->OnChange);
        // The handler is out of the font object during this call. If it were still in place, this
        // mere refresh would clear FParentFont and cut the control off from its parent's font.
        FFont->SetFont(FWidget->font());
        FFont->OnChange = std::move(onChange);
    }
    return FFont.get();
}

void TControl::SetParentFont(bool value) {
    if (value == FParentFont)
        return;
    FParentFont = value;
    // An empty font resolves nothing, so the widget takes its parent's again.
    FWidget->setFont(value ? QFont() : FWidget->font());
}

// Gives null while the parent's font is in use, so there is no own font to stream. During loading
// the object must exist all the same, for the reader to fill in; the first change to it then
// clears FParentFont through OnChange.
TFont *TControl::StreamedFont() const {
    return FParentFont && !InState(TComponentStateItem::csLoading) ? nullptr : Font();
}

TControl::TControl(TComponent *owner, QWidget *widget)
    : TComponent(owner)
    , FWidget(widget) {
    // The pointer is stored as a TControl, and ControlOf casts it back to exactly that type;
    // storing a derived pointer here would break the round trip through void.
    FWidget->setProperty(ControlProperty, QVariant::fromValue(static_cast<void *>(this)));
    FEvents = new TControlEvents(this);
}

TControl::~TControl() {
    // The widget outlives this part for a moment (its destructor runs last) and still gets
    // events then: none may reach the control any more.
    FWidget->removeEventFilter(FEvents);
    delete FEvents;
    // An invalid variant removes the property, so ControlOf gives null for this widget from here
    // on and AlignControls passes it over.
    FWidget->setProperty(ControlProperty, QVariant());
}

QWidget *TControl::Parent() const {
    return FWidget->parentWidget();
}

// Both parents are laid out again: the new one to place the control, the old one to close the gap
// it leaves. With the parent unchanged only the visibility and the layout are applied again. With
// a null parent the widget stays hidden, as Qt leaves it after reparenting.
void TControl::SetParent(QWidget *parent) {
    QWidget *old = FWidget->parentWidget();
    if (parent != old)
        FWidget->setParent(parent);
    if (parent) {
        // Reparenting hides a widget; a visible control shows with its new parent.
        FWidget->setVisible(FVisible);
        EnsureAligner(parent);
        AlignControls(parent);
    }
    if (old && old != parent)
        AlignControls(old);
}

// Plain widgets in between are skipped, so this is the nearest ancestor that has a control, not
// always the direct parent.
TControl *TControl::ParentControl() const {
    for (QWidget *w = FWidget->parentWidget(); w; w = w->parentWidget())
        if (TControl *c = ControlOf(w))
            return c;
    return nullptr;
}

int TControl::Left() const {
    return FWidget->x();
}
void TControl::SetLeft(int value) {
    SetBounds(value, Top(), Width(), Height());
}
int TControl::Top() const {
    return FWidget->y();
}
void TControl::SetTop(int value) {
    SetBounds(Left(), value, Width(), Height());
}
int TControl::Width() const {
    return FWidget->width();
}
void TControl::SetWidth(int value) {
    SetBounds(Left(), Top(), value, Height());
}
int TControl::Height() const {
    return FWidget->height();
}
void TControl::SetHeight(int value) {
    SetBounds(Left(), Top(), Width(), value);
}

// For an aligned control these bounds are only a wish: Realign keeps the thickness and uses the
// position for the order among its neighbours. A lone alTop control given (10, 50, 100, 20) in a
// parent 300 wide without margins ends at (0, 0, 300, 20). Negative sizes become 0.
void TControl::SetBounds(int left, int top, int width, int height) {
    FWidget->setGeometry(left, top, std::max(0, width), std::max(0, height));
    if (FAlign != TAlign::alNone)
        Realign();
}

void TControl::SetAlign(TAlign value) {
    if (value == FAlign)
        return;
    FAlign = value;
    if (QWidget *p = Parent())
        EnsureAligner(p);
    // Runs for alNone too: the control then stays where it is, while its aligned siblings take
    // over the room it held.
    Realign();
}

bool TControl::Enabled() const {
    // Reads the widget's own switch, not the effective state: a control inside a disabled parent
    // still reports true here, while CanFocus asks the effective state.
    return !FWidget->testAttribute(Qt::WA_ForceDisabled);
}
void TControl::SetEnabled(bool value) {
    FWidget->setEnabled(value);
}

// Without a parent only the flag is kept; SetParent applies it later. Hiding or showing an aligned
// control lays out the parent again, because hidden controls take no room.
void TControl::SetVisible(bool value) {
    if (value == FVisible)
        return;
    FVisible = value;
    // A control without parent would become a window of its own.
    if (Parent())
        FWidget->setVisible(value);
    if (FAlign != TAlign::alNone)
        Realign();
}

bool TControl::CanFocus() const {
    for (const QWidget *w = FWidget; w; w = w->parentWidget()) {
        const TControl *c = ControlOf(w);
        // A control is judged by its Visible property, so focus can be asked for before the window
        // is on screen. A plain widget that was never shown also reports isHidden, so it blocks
        // focus only when it was hidden explicitly.
        if (c ? !c->Visible() : w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
        if (w->isWindow())
            break;
    }
    return FWidget->isEnabled() && FWidget->focusPolicy() != Qt::NoFocus;
}

bool TControl::Focused() const {
    return FWidget->hasFocus();
}
void TControl::SetFocus() {
    FWidget->setFocus(Qt::OtherFocusReason);
}

void TControl::SetCaption(const QString &value) {
    FCaption = value;
}

void TControl::SetHint(const QString &value) {
    FHint = value;
    FWidget->setToolTip(value);
}

// With ParentShowHint set the answer comes from the nearest parent control, which may in turn ask
// its own; at the top of the chain hints are on. SetShowHint ends the inheritance for this
// control.
bool TControl::ShowHint() const {
    if (!FParentShowHint)
        return FShowHint;
    const TControl *parent = ParentControl();
    return parent ? parent->ShowHint() : true;
}

void TControl::SetShowHint(bool value) {
    FShowHint = value;
    FParentShowHint = false;
}

bool TControl::TabStop() const {
    return (FWidget->focusPolicy() & Qt::TabFocus) != 0;
}

void TControl::SetTabStop(bool value) {
    // Switching the tab stop off leaves focus by mouse click, so a widget that took no focus at
    // all before takes it by click afterwards.
    FWidget->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::SetColor(TColor value) {
    if (value == FColor)
        return;
    FColor = value;
    ColorChanged();
}

// The colour clWindow stands for no colour of its own: an empty palette lets the widget inherit
// again. Other colours go to three roles at once, because edits, panels and buttons paint their
// backgrounds from different ones.
void TControl::ColorChanged() {
    QPalette p = FWidget->palette();
    if (FColor == clWindow) {
        FWidget->setPalette(QPalette());
        return;
    }
    const QColor c = ColorToQColor(FColor, p);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    FWidget->setPalette(p);
}

void TControl::SetName(const QString &value) {
    TComponent::SetName(value);
    FWidget->setObjectName(value);
}

void TControl::Loaded() {
    TComponent::Loaded();
    // Streams nest components by owner: a control read into another control shows in it.
    if (!Parent())
        if (auto *owner = dynamic_cast<TControl *>(Owner()))
            SetParent(owner->Widget());
    if (FAlign != TAlign::alNone)
        Realign();
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::Change() {
    if (OnChange)
        OnChange(this);
}

void TControl::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TControl::DoExit() {
    if (OnExit)
        OnExit(this);
}

// FEntered pairs the events: OnEnter runs only from the left state and OnExit only from the
// entered one. Opening and closing a menu over a focused control therefore runs neither.
void TControl::FocusIn(int reason) {
    // A popup closing or the window coming back gives the focus back to the control that had
    // it: no entry for the forms.
    if (reason == Qt::PopupFocusReason || FEntered)
        return;
    FEntered = true;
    DoEnter();
}

void TControl::FocusOut(int reason) {
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !FEntered)
        return;
    // Cleared before the handler runs, so a focus change the handler itself causes does not run
    // OnExit a second time.
    FEntered = false;
    try {
        DoExit();
    } catch (...) {
        // A handler that throws has not let the user leave: the control counts as entered again,
        // and the next loss of focus runs OnExit once more.
        FEntered = true;
        throw;
    }
}

void TControl::Realign() {
    if (QWidget *p = Parent())
        AlignControls(p);
}

// Null for a null widget and for one without a control, as a missing property converts to a null
// pointer.
TControl *ControlOf(const QWidget *widget) {
    if (!widget)
        return nullptr;
    return static_cast<TControl *>(widget->property(ControlProperty).value<void *>());
}

void AlignControls(QWidget *parent) {
    // Moving the children can bring the layout back to the same parent before it is done; such a
    // nested call returns at once. Other parents, such as an aligned panel resized here, are still
    // laid out within the call. The set has no lock, so this belongs to the GUI thread like all
    // widget work.
    static QSet<QWidget *> aligning;
    if (!parent || aligning.contains(parent))
        return;
    aligning.insert(parent);
    struct TItem {
        TControl *Control;
        QRect Rect;
    };
    // The rectangles are taken before anything moves, because both the order and the thickness of
    // the controls come from where they stood.
    QList<TItem> items;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        TControl *c = w && !w->isWindow() ? ControlOf(w) : nullptr;
        if (c && c->Visible() && c->Align() != TAlign::alNone && c->Align() != TAlign::alCustom)
            items.append({c, w->geometry()});
    }
    // The room still free, which each placed control shrinks. In a parent of 400 by 300 without
    // margins, a top control 30 high, a bottom one 20 high and a left one 100 wide leave the
    // client control (100, 30) with 300 by 250.
    QRect r = parent->contentsRect();
    const auto place = [&](TAlign kind, auto before) {
        QList<TItem> these;
        for (const TItem &i : items)
            if (i.Control->Align() == kind)
                these.append(i);
        // Controls at the same position keep their child order, so repeating the layout does not
        // swap them.
        std::stable_sort(these.begin(), these.end(), before);
        for (const TItem &i : these) {
            QWidget *w = i.Control->Widget();
            const int h = i.Rect.height(), wd = i.Rect.width();
            switch (kind) {
            case TAlign::alTop:
                w->setGeometry(r.left(), r.top(), r.width(), h);
                r.setTop(r.top() + h);
                break;
            case TAlign::alBottom:
                // QRect's bottom is the last row inside, top + height - 1, hence the + 1; the
                // right edge below works the same way.
                w->setGeometry(r.left(), r.bottom() + 1 - h, r.width(), h);
                r.setBottom(r.bottom() - h);
                break;
            case TAlign::alLeft:
                w->setGeometry(r.left(), r.top(), wd, r.height());
                r.setLeft(r.left() + wd);
                break;
            case TAlign::alRight:
                w->setGeometry(r.right() + 1 - wd, r.top(), wd, r.height());
                r.setRight(r.right() - wd);
                break;
            default:
                // The room is not reduced here, so several client controls all get the same
                // rectangle and lie on top of each other. Once the edges have used up everything,
                // the size stops at 0.
                w->setGeometry(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
                break;
            }
        }
    };
    // The order of these calls is the rule of the layout: top and bottom take the full width, left
    // and right share the height between them, and the client gets what remains. Within a kind,
    // the control nearest its edge goes first.
    place(TAlign::alTop, [](const TItem &a, const TItem &b) { return a.Rect.y() < b.Rect.y(); });
    place(TAlign::alBottom,
          [](const TItem &a, const TItem &b) { return a.Rect.bottom() > b.Rect.bottom(); });
    place(TAlign::alLeft, [](const TItem &a, const TItem &b) { return a.Rect.x() < b.Rect.x(); });
    place(TAlign::alRight,
          [](const TItem &a, const TItem &b) { return a.Rect.right() > b.Rect.right(); });
    place(TAlign::alClient, [](const TItem &, const TItem &) { return false; });
    aligning.remove(parent);
}

// The least size at which the children fit. A parent with a layout answers for itself; otherwise
// edge controls add up along their direction and placed ones count by their far corner. Without
// any child that counts the result is an invalid QSize, not a size of 0.
QSize ControlsMinimumSize(const QWidget *parent, bool withMargins) {
    if (!parent)
        return {};
    if (parent->layout())
        return parent->minimumSizeHint();
    int sides = 0, ends = 0, widest = 0, tallest = 0, rights = 0, bottoms = 0;
    QSize client, placed;
    bool any = false;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        TControl *c = ControlOf(w);
        // Controls put where they are: the parent reaches past the farthest, by as much as
        // that one keeps from the parent's left or top edge (at most 8).
        if (!c || c->Align() == TAlign::alNone || c->Align() == TAlign::alCustom) {
            const QRect r = w->geometry();
            const int mx = withMargins ? std::clamp(r.left(), 0, 8) : 0;
            const int my = withMargins ? std::clamp(r.top(), 0, 8) : 0;
            // With margins, a control at x 5 and 100 wide asks for 110, and one at x 20 with the
            // same width for 128, as the margin stops at 8.
            placed = placed.expandedTo(QSize(r.right() + 1 + mx, r.bottom() + 1 + my));
            any = true;
            continue;
        }
        if (!c->Visible())
            continue;
        // Summed apart for the final comparison with the placed controls: a control reaching to
        // 200 beside a right-aligned one 50 wide needs 250, or the aligned one would cover it.
        if (c->Align() == TAlign::alRight)
            rights += w->width();
        if (c->Align() == TAlign::alBottom)
            bottoms += w->height();
        any = true;
        // Recursive, so an aligned panel asks for what its own children need, and never for less
        // than its set minimum.
        const QSize own = ControlsMinimumSize(w, withMargins).expandedTo(w->minimumSize());
        switch (c->Align()) {
        case TAlign::alTop:
        case TAlign::alBottom:
            ends += w->height();
            widest = std::max(widest, own.width());
            break;
        case TAlign::alLeft:
        case TAlign::alRight:
            sides += w->width();
            tallest = std::max(tallest, own.height());
            break;
        default:
            client = client.expandedTo(own);
            break;
        }
    }
    if (!any)
        return {};
    const QMargins m = parent->contentsMargins();
    return QSize(std::max(widest, sides + client.width()) + m.left() + m.right(),
                 ends + std::max(tallest, client.height()) + m.top() + m.bottom())
        .expandedTo(placed + QSize(rights, bottoms));
}

void ShareColumnRoom(QList<TColumnFit> &fits, int needed, int wanted, int room) {
    // When all fits nothing is cut, and when even the needs do not fit the columns keep their
    // wishes. Past this line wanted > room >= needed, so slack is above 0 and the division below
    // is sound.
    if (wanted <= room || needed > room)
        return;
    const int excess = wanted - room, slack = wanted - needed;
    for (TColumnFit &fit : fits) {
        const int spare = fit.Want - fit.Need;
        // Each column gives in proportion to its spare width, rounded up so the sum does not stay
        // above the room. Needs of 100 and 100, wishes of 200 and 150 and a room of 300 give cuts
        // of 34 and 17, leaving 166 and 133.
        fit.Want -= std::min(spare, (spare * excess + slack - 1) / slack);
    }
}

namespace {

// The width column `section` of `view` needs: its caption, and each of its cells (the first
// 500 rows, a tree's expanded ones too) as the view's delegate draws it, indented in a tree's
// first column.
int ColumnContentWidth(const QAbstractItemView *view, const QHeaderView *header, int section) {
    int width = header->sectionSizeHint(section);
    const QAbstractItemModel *model = view->model();
    auto *tree = qobject_cast<const QTreeView *>(view);
    const bool first = header->visualIndex(section) == 0;
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
    option.features = QStyleOptionViewItem::HasDisplay;
    int rows = 0;
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent,
                                                             int depth) {
        // The row counter is shared by all levels, so 500 bounds the whole walk and not each
        // branch; hidden rows count towards it as well.
        for (int row = 0; row < model->rowCount(parent) && rows < 500; ++row, ++rows) {
            if (tree && tree->isRowHidden(row, parent))
                continue;
            const QModelIndex cell = model->index(row, section, parent);
            if (QAbstractItemDelegate *delegate = view->itemDelegateForIndex(cell)) {
                int need = delegate->sizeHint(option, cell).width();
                // With an indentation of 20 and decorated roots, a cell one level down gets 40
                // added.
                if (tree && first)
                    need += tree->indentation() * (depth + (tree->rootIsDecorated() ? 1 : 0));
                width = std::max(width, need);
            }
            // A tree keeps the expanded state and the children on the row's first column,
            // whichever column is being measured.
            const QModelIndex head = model->index(row, 0, parent);
            if (tree && tree->isExpanded(head))
                walk(head, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    return width;
}

// Fits the columns of its view, once for each burst of changes.
class TColumnFitter : public QObject {
public:
    TColumnFitter(QAbstractItemView *view, QHeaderView *header, int maxWidth)
        : QObject(view)
        , FView(view)
        , FHeader(header)
        , FMaxWidth(maxWidth) {
        QAbstractItemModel *model = view->model();
        connect(model, &QAbstractItemModel::modelReset, this, &TColumnFitter::Schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TColumnFitter::Schedule);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TColumnFitter::Schedule);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TColumnFitter::Schedule);
        connect(model, &QAbstractItemModel::dataChanged, this, &TColumnFitter::Schedule);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &TColumnFitter::Schedule);
        connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int) {
            // Tells the user's drag from a resize made by code: not during Fit, the left button
            // down, the mouse over the header. Such a column keeps its width in later fits.
            if (!FFitting && (QApplication::mouseButtons() & Qt::LeftButton) &&
                FHeader->underMouse())
                FUserSized.insert(section);
        });
        view->installEventFilter(this);
        Schedule();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
            Schedule();
        return false;
    }

private:
    void Schedule() {
        if (FScheduled)
            return;
        FScheduled = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before fitting, so a change that comes up during the fit can schedule
            // another one.
            FScheduled = false;
            Guarded([&] { Fit(); });
        });
    }
    void Fit() {
        if (!FView || !FHeader)
            return;
        // A column's width when first fitted is the least it gets (the window's or the
        // user's stored one).
        for (int section = int(FLeast.size()); section < FHeader->count(); ++section)
            FLeast << FHeader->sectionSize(section);
        const bool stretched = FHeader->stretchLastSection();
        QList<TColumnFit> fits;
        int needed = 0, wanted = 0;
        for (int section = 0; section < FHeader->count(); ++section) {
            if (FHeader->isSectionHidden(section))
                continue;
            const bool last = stretched && FHeader->visualIndex(section) == FHeader->count() - 1;
            const bool user = FUserSized.contains(section);
            // A column the user sized enters with its present width, so it takes up room in the
            // sums but is not in the list to be resized.
            const int need = user ? FHeader->sectionSize(section)
                                  : std::min(ColumnContentWidth(FView, FHeader, section), FMaxWidth);
            // With a first width of 120, content of 80 gives a need of 80 and a wish of 120, so
            // the column may shrink to 80 when room is short. A stretched last column claims only
            // its need, since the header gives it the rest.
            const int want = last ? need : std::max(FLeast[section], need);
            needed += need;
            wanted += want;
            if (!last && !user)
                fits.append({section, need, want});
        }
        ShareColumnRoom(fits, needed, wanted, FView->viewport()->width());
        FFitting = true;
        for (const TColumnFit &fit : fits)
            if (fit.Want != FHeader->sectionSize(fit.Section))
                FHeader->resizeSection(fit.Section, fit.Want);
        FFitting = false;
    }

    QPointer<QAbstractItemView> FView;
    QPointer<QHeaderView> FHeader;
    int FMaxWidth;
    // Indexed by logical section and only ever extended, so later fits do not take their own
    // results for the least width.
    QList<int> FLeast;
    QSet<int> FUserSized;
    bool FScheduled = false;
    bool FFitting = false;
};

// Measures a cell's text at its column's width, so a wrapped text asks for its lines.
class TWrapAtColumnDelegate : public QStyledItemDelegate {
public:
    explicit TWrapAtColumnDelegate(QTreeView *view) : QStyledItemDelegate(view), FView(view) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem at = option;
        int width = FView->header()->sectionSize(index.column());
        // The indentation is not available to the text, so it comes off the width; deep in a
        // narrow column that can go below zero, hence the floor of 1 below.
        if (FView->header()->visualIndex(index.column()) == 0)
            width -= FView->indentation() * (Depth(index) + (FView->rootIsDecorated() ? 1 : 0));
        at.rect = QRect(0, 0, std::max(width, 1), std::max(option.rect.height(), 1));
        return QStyledItemDelegate::sizeHint(at, index);
    }

private:
    static int Depth(QModelIndex index) {
        int depth = 0;
        while ((index = index.parent()).isValid())
            ++depth;
        return depth;
    }
    QTreeView *FView;
};

} // namespace

void KeepRowsWrapped(QTreeView *view) {
    if (!view)
        return;
    view->setWordWrap(true);
    view->setUniformRowHeights(false);
    view->setTextElideMode(Qt::ElideNone);
    // A view does not own its delegate; the parent passed in the constructor is what frees it.
    view->setItemDelegate(new TWrapAtColumnDelegate(view));
    // Rows take their new heights once the columns have settled.
    auto *relayout = new QTimer(view);
    relayout->setSingleShot(true);
    relayout->setInterval(0);
    QObject::connect(relayout, &QTimer::timeout, view, &QAbstractItemView::doItemsLayout);
    // Starting a running timer restarts it, so a burst of resizes ends in one layout. Columns
    // fitted by KeepColumnsFitted pass through here too, and the rows then get their heights for
    // the new widths.
    QObject::connect(view->header(), &QHeaderView::sectionResized, relayout,
                     qOverload<>(&QTimer::start));
}

// The model must be set first: a view without one is left alone, and the fitter listens to the
// model it finds here. Views other than trees and tables have no header to fit.
void KeepColumnsFitted(QAbstractItemView *view, int maxWidth) {
    if (!view || !view->model())
        return;
    QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(view))
        header = tree->header();
    else if (auto *table = qobject_cast<QTableView *>(view))
        header = table->horizontalHeader();
    if (header)
        new TColumnFitter(view, header, maxWidth);
}

// Orders the direct children only. Controls without a tab stop or with a negative TabOrder stay
// out of the chain, and equal numbers keep their child order. Numbers 2, 0, 1 link the second
// child to the third and the third to the first.
void ApplyTabOrder(QWidget *parent) {
    QList<TControl *> chain;
    for (QObject *o : parent->children())
        if (auto *w = qobject_cast<QWidget *>(o))
            if (TControl *c = ControlOf(w); c && c->TabStop() && c->TabOrder() >= 0)
                chain.append(c);
    std::stable_sort(chain.begin(), chain.end(),
                     [](TControl *a, TControl *b) { return a->TabOrder() < b->TabOrder(); });
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1)->Widget(), chain.at(i)->Widget());
}

QWidget *GetParentForm(const QWidget *widget) {
    if (!widget || widget->isWindow())
        return nullptr;
    // An MDI child is a window of its own, though Qt puts it in the main window.
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()))
            return const_cast<QWidget *>(w);
    return widget->window();
}

void SetFormModalResult(QWidget *form, TModalResult result) {
    if (!form)
        return;
    // Stored before the dialog is closed, so code run by done() already reads the new result. With
    // mrNone, or on a form that is not a QDialog, nothing closes and only the property changes.
    form->setProperty(ModalResultProperty, result);
    if (auto *dialog = qobject_cast<QDialog *>(form); dialog && result != mrNone)
        dialog->done(result);
}

TModalResult FormModalResult(const QWidget *form) {
    return form ? form->property(ModalResultProperty).toInt() : mrNone;
}

// Hands back the handler it replaces, so the caller can restore it later.
THelpHandler SetHelpHandler(THelpHandler handler) {
    THelpSlot &s = HelpSlot();
    QMutexLocker lock(&s.Lock);
    THelpHandler previous = std::move(s.Handler);
    s.Handler = std::move(handler);
    return previous;
}

bool ShowHelpContext(int helpContext) {
    THelpHandler handler;
    {
        THelpSlot &s = HelpSlot();
        QMutexLocker lock(&s.Lock);
        // Copied under the lock and called after it is released: a handler may then set another
        // handler or show a window for a long time without blocking on this mutex.
        handler = s.Handler;
    }
    if (!handler)
        return false;
    handler(helpContext);
    return true;
}

void RegisterComponents(const QString &page, std::initializer_list<const TClassInfo *> classes) {
    for (const TClassInfo *c : classes)
        RegisterClass(*c);
    TPalette &p = Palette();
    QMutexLocker lock(&p.Lock);
    for (const TClassInfo *c : classes) {
        // A class registered again keeps its first entry and page; classes are compared by the
        // address of their class info.
        const bool known = std::any_of(p.Entries.begin(), p.Entries.end(),
                                       [c](const TPaletteEntry &e) { return e.Class == c; });
        if (!known)
            p.Entries.append({page, c});
    }
}

QList<TPaletteEntry> ComponentPalette() {
    TPalette &p = Palette();
    QMutexLocker lock(&p.Lock);
    return p.Entries;
}

namespace {

// A list measures only the rows it can show: once more when it is first shown.
class TFitColumnsOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::Show)
            if (auto *List = qobject_cast<QTreeView *>(Watched))
                QTimer::singleShot(0, List, [List] { FitColumnsToContents(List); });
        return false;
    }
};

} // namespace

void FitColumnsToContents(QTreeView *List) {
    if (!List)
        return;
    static const QString FitterName = QStringLiteral("FitColumnsOnShow");
    if (!List->findChild<QObject *>(FitterName, Qt::FindDirectChildrenOnly)) {
        auto *Fitter = new TFitColumnsOnShow(List);
        Fitter->setObjectName(FitterName);
        List->installEventFilter(Fitter);
    }
    // Applies the style and its fonts before measuring, which may otherwise not have happened for
    // a list not yet shown.
    List->ensurePolished();
    QHeaderView *Header = List->header();
    // The last section is left out, because stretching gives it whatever width remains.
    for (int C = 0; C + 1 < Header->count(); ++C)
        if (!Header->isSectionHidden(C))
            Header->resizeSection(C, ColumnContentWidth(List, Header, C));
    Header->setStretchLastSection(true);
}
