#include "ubarprocedures.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QToolBar>
#include <QWidget>

void HactivateForm(QWidget *Form) {
    if (!Form)
        return;
    // What the window system sends on activation, sent to the form alone: its palette and
    // focus frame become those of the active window, the window system is not asked.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(Form, &activate);
}

bool GetBarItemRect(QAction *Item, QRect &Rect) {
    if (!Item)
        return false;
    for (QObject *link : Item->associatedObjects()) {
        auto *toolbar = qobject_cast<QToolBar *>(link);
        if (!toolbar)
            continue;
        QWidget *button = toolbar->widgetForAction(Item);
        if (!button)
            continue;
        Rect = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        return true;
    }
    return false;
}

TBarItemVisible BoolToBarVis(bool Value) {
    return Value ? TBarItemVisible::ivAlways : TBarItemVisible::ivNever;
}
