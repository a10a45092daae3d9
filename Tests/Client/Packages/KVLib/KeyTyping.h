#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Focuses the widget and types the text as key presses and releases, each carrying its
// character (QTest's key clicks take only ASCII).
inline void TypeInto(QWidget *Widget, const QString &Text) {
    Widget->setFocus();
    for (const QChar C : Text)
        for (const QEvent::Type Type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent Event(Type, 0, Qt::NoModifier, QString(C));
            QCoreApplication::sendEvent(Widget, &Event);
        }
}
