#pragma once

#include "UI/TreeList.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <memory>

// A drag of the source tree's nodes onto the point of the target (the offscreen platform runs
// no real drag).
inline void SendTreeDrag(TCustomdxTreeList *Source, const QList<TTreeListNode *> &Nodes,
                         TCustomdxTreeList *Target, const QPoint &Point) {
    std::unique_ptr<QMimeData> Data(Source->CreateDragData(Nodes));
    QDragEnterEvent Enter(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target->viewport(), &Enter);
    QDragMoveEvent Move(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target->viewport(), &Move);
    QDropEvent Drop(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target->viewport(), &Drop);
}
