#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

// Types Text key by key: a line break as Return, and characters outside ASCII as the key events
// a keyboard layout sends for them (QTest's key tables know ASCII only).
inline void TypeKeys(QWidget *Widget, const QString &Text) {
    for (const QChar C : Text) {
        if (C == u'\n') {
            QTest::keyClick(Widget, Qt::Key_Return);
            continue;
        }
        if (C.unicode() < 128) {
            QTest::keyClick(Widget, char(C.unicode()));
            continue;
        }
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QApplication::sendEvent(Widget, &Press);
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QApplication::sendEvent(Widget, &Release);
    }
}

inline void TypeText(QWidget *Widget, const QString &Text) { TypeKeys(Widget, Text); }

// Focuses the widget first, as a click into it would.
inline void FocusAndType(QWidget *Widget, const QString &Text) {
    Widget->setFocus();
    TypeKeys(Widget, Text);
}

// The Down key on the list until it shows Text, at most Presses times; whether it does.
template <class TCombo>
bool ChooseByDownKeys(TCombo *Combo, const QString &Text, int Presses = 20) {
    Combo->setFocus();
    for (int I = 0; I < Presses && Combo->currentText() != Text; ++I)
        QTest::keyClick(Combo, Qt::Key_Down);
    return Combo->currentText() == Text;
}
