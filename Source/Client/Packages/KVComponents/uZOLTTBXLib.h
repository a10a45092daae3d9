#pragma once

#include "KVComponentsGlobal.h"

#include "RTL/Objects.h"

#include <QPoint>
#include <QRect>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

enum class TZOLTTBXPointType { ptMidTop, ptMidBottom };

// Where toolbar items sit on the screen (to anchor a balloon hint or a pop-up on them) and
// pop-up menus at the mouse cursor. An item is a toolbar action; its viewer is the button the
// toolbar shows for it.
class KVCOMPONENTS_EXPORT ZOLTTBXLib {
public:
    ZOLTTBXLib() = delete;

    // The item's button in screen coordinates. False, aRect unchanged, when the toolbar shows
    // no usable button for it. Form, Toolbar and Item must all be given (EAssertionFailed).
    static bool GetItemRectRelToForm(QWidget *Form, QToolBar *Toolbar, QAction *Item, QRect &aRect);
    static bool GetItemPointRelToForm(QWidget *Form, QToolBar *Toolbar, QAction *Item,
                                      TZOLTTBXPointType PointType, QPoint &aPoint);
    static void ShowPopupMenuAtCursorPosition(QMenu *PopupMenu);
};

// A toolbar item paired with an object; neither is owned.
class KVCOMPONENTS_EXPORT TZOLTTBXItemObjMap : public TObject {
public:
    TZOLTTBXItemObjMap(QAction *item, TObject *obj)
        : Item(item)
        , Obj(obj) {}
    QAction *Item;
    TObject *Obj;
};

// Item-object pairs, compared by identity; owns the pairs only.
class KVCOMPONENTS_EXPORT TZOLTTBXItemObjMapList : public TObject {
public:
    int Add(QAction *Item, TObject *Obj);
    int FindIndex(const QAction *Item) const;
    int FindIndex(const TObject *Obj) const;
    TObject *Find(const QAction *Item) const;
    QAction *Find(const TObject *Obj) const;
    void Delete(const QAction *Item);
    void Delete(const TObject *Obj);
    int Count() const { return int(FItems.size()); }
    TZOLTTBXItemObjMap *Items(int index) const { return FItems.at(std::size_t(index)).get(); }

private:
    std::vector<std::unique_ptr<TZOLTTBXItemObjMap>> FItems;
};
