/*
 * Finds where a toolbar action's button sits on the screen, derives an anchor point from it, opens
 * menus at the cursor and keeps a list of action-object pairs. GetItemPointRelToForm builds on
 * GetItemRectRelToForm and passes its failure on, leaving the caller's point as it was. The pair
 * list is searched in the order of adding, and both deletes go through the same search as the
 * lookups.
 */
#include "uZOLTTBXLib.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

namespace {

void Require(const void *p) {
    if (!p)
        throw EAssertionFailed(QStringLiteral("Assertion failure"));
}

// Gives the edges past the rectangle: position (10, 20) with size 30 by 40 reads "(10, 20, 40,
// 60)".
QString RectText(const QRect &r) {
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(r.left())
        .arg(r.top())
        .arg(r.left() + r.width())
        .arg(r.top() + r.height());
}

} // namespace

bool ZOLTTBXLib::GetItemRectRelToForm(QWidget *Form, QToolBar *Toolbar, QAction *Item,
                                      QRect &aRect) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("ZOLTTBXLib.GetItemRectRelToForm"));
    // Form is checked for presence but takes no part in the result, which is in screen
    // coordinates.
    Require(Form);
    Require(Toolbar);
    Require(Item);
    QWidget *viewer = Toolbar->widgetForAction(Item);
    if (!viewer)
        return false;
    // A button of a hidden toolbar, or one pushed into the overflow, has no place to point at.
    const bool accessible = viewer->isVisible() && !viewer->geometry().isEmpty();
    CodeSite().Send(QStringLiteral("Found.IsAccessible"), accessible);
    if (!accessible)
        return false;
    // The button's geometry is relative to the toolbar, so the toolbar does the mapping.
    aRect = QRect(Toolbar->mapToGlobal(viewer->geometry().topLeft()), viewer->size());
    CodeSite().Send(QStringLiteral("aRect"), RectText(aRect));
    return true;
}

bool ZOLTTBXLib::GetItemPointRelToForm(QWidget *Form, QToolBar *Toolbar, QAction *Item,
                                       TZOLTTBXPointType PointType, QPoint &aPoint) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("ZOLTTBXLib.GetItemPointRelToForm"));
    QRect r;
    if (!GetItemRectRelToForm(Form, Toolbar, Item, r))
        return false;
    // Right and bottom as the edges past the rectangle, as the screen rectangles count them.
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    // The half width is an integer division: left 10 and width 5 give x = 12.
    const int x = r.left() + (right - r.left()) / 2;
    aPoint = QPoint(x, PointType == TZOLTTBXPointType::ptMidTop ? r.top() : bottom);
    CodeSite().Send(QStringLiteral("aPoint"),
                    QStringLiteral("(%1, %2)").arg(aPoint.x()).arg(aPoint.y()));
    return true;
}

void ZOLTTBXLib::ShowPopupMenuAtCursorPosition(QMenu *PopupMenu) {
    if (PopupMenu)
        PopupMenu->popup(QCursor::pos());
}

// Duplicates are accepted; the lookups then find the pair added first.
int TZOLTTBXItemObjMapList::Add(QAction *Item, TObject *Obj) {
    FItems.push_back(std::make_unique<TZOLTTBXItemObjMap>(Item, Obj));
    return int(FItems.size()) - 1;
}

int TZOLTTBXItemObjMapList::FindIndex(const QAction *Item) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Item == Item)
            return int(i);
    return -1;
}

int TZOLTTBXItemObjMapList::FindIndex(const TObject *Obj) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Obj == Obj)
            return int(i);
    return -1;
}

TObject *TZOLTTBXItemObjMapList::Find(const QAction *Item) const {
    const int i = FindIndex(Item);
    return i < 0 ? nullptr : FItems[std::size_t(i)]->Obj;
}

QAction *TZOLTTBXItemObjMapList::Find(const TObject *Obj) const {
    const int i = FindIndex(Obj);
    return i < 0 ? nullptr : FItems[std::size_t(i)]->Item;
}

// Removes the first match only. Later pairs move down by one index, and a pointer to the removed
// pair taken from Items is no longer valid.
void TZOLTTBXItemObjMapList::Delete(const QAction *Item) {
    const int i = FindIndex(Item);
    if (i >= 0)
        FItems.erase(FItems.begin() + i);
}

void TZOLTTBXItemObjMapList::Delete(const TObject *Obj) {
    const int i = FindIndex(Obj);
    if (i >= 0)
        FItems.erase(FItems.begin() + i);
}
