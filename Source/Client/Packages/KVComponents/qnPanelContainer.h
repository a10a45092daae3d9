#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include <QFont>
#include <QFrame>
#include <QRect>

#include <functional>

class QPainter;
class QScrollBar;
class TqnPanelContainer;
class TqnPanelContainerItem;

using TqnPanelContainerItemDrawHeader = std::function<void(
    TqnPanelContainer *sender, TqnPanelContainerItem *item, const QRect &rect, QPainter &canvas)>;

struct TqnPanelContainerItemHeader {
    // Where the item's header bar is painted, in container coordinates.
    QRect DispRect;
};

// One collapsible panel of a container, under a header bar the container paints. Its own
// Visible is whether it is expanded; PanelVisible whether it takes part at all.
class KVCOMPONENTS_EXPORT TqnPanelContainerItem : public QFrame, public TControl {
    Q_OBJECT
    KV_CLASS(TqnPanelContainerItem, TControl)

public:
    // Joins the container when that is its owner.
    explicit TqnPanelContainerItem(TComponent *owner = nullptr);
    ~TqnPanelContainerItem() override;

    TqnPanelContainer *ParentContainer() const { return FParentContainer; }
    int PanelIndex() const { return FPanelIndex; }
    void SetPanelIndex(int value);
    bool PanelVisible() const { return FPanelVisible; }
    void SetPanelVisible(bool value);
    const QString &HeaderCaption() const { return FHeaderCaption; }
    void SetHeaderCaption(const QString &value);
    bool LockVisibility() const { return FLockVisibility; }
    void SetLockVisibility(bool value) { FLockVisibility = value; }
    const TqnPanelContainerItemHeader &Header() const { return FHeader; }

private:
    friend class TqnPanelContainer;
    TqnPanelContainer *FParentContainer = nullptr;
    int FPanelIndex = 0;
    TqnPanelContainerItemHeader FHeader;
    bool FPanelVisible = true;
    QString FHeaderCaption;
    bool FLockVisibility = false;
};

// A vertical stack of collapsible panels; a click on a header shows or hides the panel below
// it, and a scroll bar shows when the stack is taller than the container. The container never
// frees its items.
class KVCOMPONENTS_EXPORT TqnPanelContainer : public QFrame, public TControl {
    Q_OBJECT
    KV_CLASS(TqnPanelContainer, TControl)

public:
    explicit TqnPanelContainer(TComponent *owner = nullptr);
    ~TqnPanelContainer() override;

    const QList<TqnPanelContainerItem *> &Items() const { return FItems; }
    void AddExistingPanelItem(TqnPanelContainerItem *item);
    // The first item whose header contains the point, or -1.
    int GetItemByCoord(int x, int y) const;
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int value);
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor value) { FHeaderColor = value; }
    const QFont &HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const QFont &value) { FHeaderFont = value; }
    QScrollBar *ScrollBar() const { return FScrollY; }
    void LayoutItems();

    TqnPanelContainerItemDrawHeader OnDrawHeader;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class TqnPanelContainerItem;
    void Adopt(TqnPanelContainerItem *item);
    void Forget(TqnPanelContainerItem *item);
    void SortItems();
    void Renumber();

    QList<TqnPanelContainerItem *> FItems;
    int FHeaderHeight = 14;
    TColor FHeaderColor = clBtnShadow;
    QFont FHeaderFont;
    QScrollBar *FScrollY;
    bool FLayingOut = false;
};

namespace qnPanelContainer {
KVCOMPONENTS_EXPORT void Register();
} // namespace qnPanelContainer
