#pragma once

#include "UI/RichViewEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

// Types the text as key presses, letters beyond ASCII included.
inline void TypeText(QWidget *W, const QString &Text) {
    for (const QChar C : Text) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QApplication::sendEvent(W, &Press);
        QApplication::sendEvent(W, &Release);
    }
}

// Pages typed into the editor, a page break between them.
inline void TypePages(TRichViewEdit &Edit, const QStringList &Pages) {
    for (int I = 0; I < Pages.size(); ++I) {
        if (I > 0)
            Edit.InsertPageBreak();
        TypeText(&Edit, Pages[I]);
    }
}
