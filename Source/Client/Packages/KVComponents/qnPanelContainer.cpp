/*
 * Stacks panels under painted header bars and recomputes the whole stack whenever something in it
 * changes. LayoutItems is the center: it places the panels, sets up the scroll bar and stores each
 * header's rectangle, which painting and hit testing then only read. Setters, scrolling, resizing
 * and events caught from the panels all lead back to it, and FLayingOut keeps the events it causes
 * itself from starting it again. An item's container pointer and the container's item list are set
 * together in Adopt and have to be undone together.
 */
#include "qnPanelContainer.h"

#include "UI/Guard.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

const TClassRegistrar PanelContainerClasses({&TqnPanelContainer::StaticClassInfo(),
                                             &TqnPanelContainerItem::StaticClassInfo()});

} // namespace

KV_BEGIN_CLASS(TqnPanelContainerItem, TControl)
    .Property("PanelIndex", &TqnPanelContainerItem::PanelIndex,
              &TqnPanelContainerItem::SetPanelIndex)
    .Property("PanelVisible", &TqnPanelContainerItem::PanelVisible,
              &TqnPanelContainerItem::SetPanelVisible)
    .Default(true)
    .Property("HeaderCaption", &TqnPanelContainerItem::HeaderCaption,
              &TqnPanelContainerItem::SetHeaderCaption)
    .Property("LockVisibility", &TqnPanelContainerItem::LockVisibility,
              &TqnPanelContainerItem::SetLockVisibility)
    .Default(false);
KV_END_CLASS

TqnPanelContainerItem::TqnPanelContainerItem(TComponent *owner)
    : QFrame(nullptr)
    , TControl(owner, this) {
    resize(185, 100);
    // The size is set first because joining lays the container out at once and reads the item's
    // height. With an owner of another type the item stays on its own until AddExistingPanelItem
    // is called.
    if (auto *container = dynamic_cast<TqnPanelContainer *>(owner))
        container->AddExistingPanelItem(this);
}

TqnPanelContainerItem::~TqnPanelContainerItem() {
    // A container that is destroyed first has already set this pointer to null.
    if (FParentContainer)
        FParentContainer->Forget(this);
}

// Sorts but does not renumber, so gaps and equal indexes can stand. Of three items 0, 1, 2, giving
// the first index 5 moves it to the end, and it keeps the 5 until an item is forgotten.
void TqnPanelContainerItem::SetPanelIndex(int value) {
    if (value == FPanelIndex)
        return;
    FPanelIndex = value;
    if (FParentContainer) {
        FParentContainer->SortItems();
        FParentContainer->LayoutItems();
    }
}

void TqnPanelContainerItem::SetPanelVisible(bool value) {
    FPanelVisible = value;
    if (FParentContainer)
        FParentContainer->LayoutItems();
}

void TqnPanelContainerItem::SetHeaderCaption(const QString &value) {
    FHeaderCaption = value;
    // The caption is painted by the container, so that is the widget to repaint; its length has no
    // effect on the layout.
    if (FParentContainer)
        FParentContainer->update();
}

KV_BEGIN_CLASS(TqnPanelContainer, TControl)
    .Property("HeaderHeight", &TqnPanelContainer::HeaderHeight, &TqnPanelContainer::SetHeaderHeight)
    .Default(14)
    .Add(ColorPropInfo<TqnPanelContainer>("HeaderColor", &TqnPanelContainer::HeaderColor,
                                          &TqnPanelContainer::SetHeaderColor, clBtnShadow));
KV_END_CLASS

TqnPanelContainer::TqnPanelContainer(TComponent *owner)
    : QFrame(nullptr)
    , TControl(owner, this)
    , FScrollY(new QScrollBar(Qt::Vertical, this)) {
    FScrollY->hide();
    connect(FScrollY, &QScrollBar::valueChanged, this, [this] { Guarded([&] { LayoutItems(); }); });
    resize(185, 200);
}

TqnPanelContainer::~TqnPanelContainer() {
    for (TqnPanelContainerItem *item : std::as_const(FItems)) {
        item->removeEventFilter(this);
        // Without this an item that outlives the container would call Forget on a destroyed
        // object.
        item->FParentContainer = nullptr;
    }
}

void TqnPanelContainer::AddExistingPanelItem(TqnPanelContainerItem *item) {
    // An item that already has a container is not appended again, so adding it twice leaves one
    // entry.
    if (!item->FParentContainer)
        Adopt(item);
    item->SetParent(this);
    LayoutItems();
}

void TqnPanelContainer::Adopt(TqnPanelContainerItem *item) {
    item->FParentContainer = this;
    // The index is the count before the append, and the sort then finds the place: next to items
    // 0, 1 and 5 a new item gets 3 and lands before the 5.
    item->FPanelIndex = int(FItems.size());
    item->SetTabOrder(item->FPanelIndex);
    FItems.append(item);
    item->installEventFilter(this);
    SortItems();
}

// Called from the item's destructor, so the pointer is only compared. Renumbering then replaces
// all remaining indexes, negative ones included, by list positions: 0, 2, 7 without the 2 becomes
// 0, 1.
void TqnPanelContainer::Forget(TqnPanelContainerItem *item) {
    FItems.removeAll(item);
    Renumber();
    LayoutItems();
}

void TqnPanelContainer::Renumber() {
    for (int i = 0; i < FItems.size(); ++i) {
        // Written to the field directly, since SetPanelIndex would sort and lay out again for each
        // item.
        FItems[i]->FPanelIndex = i;
        FItems[i]->SetTabOrder(i);
    }
}

void TqnPanelContainer::SortItems() {
    // Negative indexes go after all others.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto *a, const auto *b) {
        // Indexes 2, -1, 0 are sorted to 0, 2, -1. Two negative ones count as equal and, the sort
        // being stable, keep their order.
        const bool an = a->PanelIndex() < 0, bn = b->PanelIndex() < 0;
        if (an != bn)
            return bn;
        return !an && a->PanelIndex() < b->PanelIndex();
    });
}

void TqnPanelContainer::SetHeaderHeight(int value) {
    FHeaderHeight = value;
    LayoutItems();
}

void TqnPanelContainer::LayoutItems() {
    // Setting the bar's range can change its value, and moving or showing a panel sends events to
    // the filter; both would come back here.
    if (FLayingOut)
        return;
    FLayingOut = true;
    const QRect client = contentsRect();
    // The full height decides about the bar before anything is placed. Three headers of 14 and one
    // expanded panel of 100 make 142; in a client area 120 high the range is 0 to 22, with steps
    // of 1 and 7.
    int total = 0;
    for (const TqnPanelContainerItem *item : std::as_const(FItems))
        if (item->PanelVisible())
            total += FHeaderHeight + (item->Visible() ? item->height() : 0);
    const bool scroll = client.height() < total;
    if (scroll) {
        const int max = total - client.height();
        FScrollY->setRange(0, max);
        FScrollY->setSingleStep(max / 20);
        FScrollY->setPageStep(max / 3);
        // QRect::right() is left + width - 1, hence the + 1 to bring the bar flush with the edge.
        FScrollY->setGeometry(client.right() + 1 - FScrollY->sizeHint().width(), client.top(),
                              FScrollY->sizeHint().width(), client.height());
    }
    FScrollY->setVisible(scroll);
    // Without a bar the offset is 0, whatever value the hidden bar still holds.
    const int p = scroll ? FScrollY->value() : 0;
    const int usable = client.width() - (scroll ? FScrollY->width() : 0);
    int y = 0;
    for (TqnPanelContainerItem *item : std::as_const(FItems)) {
        if (!item->PanelVisible()) {
            item->setVisible(false);
            item->FHeader.DispRect = QRect();
            continue;
        }
        item->FHeader.DispRect = QRect(client.left(), client.top() + y - p, usable, FHeaderHeight);
        y += FHeaderHeight;
        if (item->Visible()) {
            // Only the width is imposed; a panel keeps its own height.
            item->setGeometry(client.left(), client.top() + y - p, usable, item->height());
            item->setVisible(true);
            y += item->height();
        } else {
            item->setVisible(false);
        }
    }
    FScrollY->raise();
    update();
    FLayingOut = false;
}

int TqnPanelContainer::GetItemByCoord(int x, int y) const {
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i]->PanelVisible() && FItems[i]->Header().DispRect.contains(x, y))
            return i;
    return -1;
}

// Catches a panel that is resized, shown or hidden from outside. The event is passed on to the
// base class and not swallowed here.
bool TqnPanelContainer::eventFilter(QObject *watched, QEvent *event) {
    if (!FLayingOut && (event->type() == QEvent::Resize || event->type() == QEvent::ShowToParent ||
                        event->type() == QEvent::HideToParent))
        Guarded([&] { LayoutItems(); });
    return QFrame::eventFilter(watched, event);
}

void TqnPanelContainer::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    Guarded([&] { LayoutItems(); });
}

void TqnPanelContainer::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    Guarded([&] {
        QPainter p(this);
        for (TqnPanelContainerItem *item : std::as_const(FItems)) {
            if (!item->PanelVisible())
                continue;
            const QRect r = item->Header().DispRect;
            // Set anew for each item, so what a handler changes does not carry over to the next
            // header. The fill and the caption come after the handler and use the brush and font
            // it leaves behind.
            p.setFont(FHeaderFont);
            p.setBrush(ColorToQColor(FHeaderColor, palette()));
            if (OnDrawHeader)
                OnDrawHeader(this, item, r, p);
            p.fillRect(r.adjusted(1, 1, -1, -1), p.brush());
            const QFontMetrics fm(p.font());
            p.setPen(palette().color(QPalette::WindowText));
            // drawText takes the baseline, not the top. With a header 14 high and a font of height
            // 12 and ascent 10, the baseline is 7 - 6 + 10 = 11 below the header's top.
            p.drawText(r.left() + 3, r.top() + r.height() / 2 - fm.height() / 2 + fm.ascent(),
                       item->HeaderCaption());
        }
    });
}

void TqnPanelContainer::mouseReleaseEvent(QMouseEvent *event) {
    QFrame::mouseReleaseEvent(event);
    Guarded([&] {
        const QPoint at = event->position().toPoint();
        const int index = GetItemByCoord(at.x(), at.y());
        // The test for -1 has to come first, as the second one indexes the list.
        if (index < 0 || FItems[index]->LockVisibility())
            return;
        TqnPanelContainerItem *item = FItems[index];
        item->SetVisible(!item->Visible());
        LayoutItems();
    });
}

void qnPanelContainer::Register() {
    RegisterComponents(QStringLiteral("QUORLAN"), {&TqnPanelContainer::StaticClassInfo(),
                                                   &TqnPanelContainerItem::StaticClassInfo()});
}
