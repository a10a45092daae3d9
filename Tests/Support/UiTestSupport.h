#pragma once

#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <memory>

// Collects what reaches the application's exception handler while it lives.
class TCaughtExceptions {
public:
    TCaughtExceptions() {
        FPrevious =
            SetApplicationExceptionHandler([this](const Exception &e) { Messages << e.Message(); });
    }
    ~TCaughtExceptions() { SetApplicationExceptionHandler(FPrevious); }
    QStringList Messages;

private:
    TExceptionHandler FPrevious;
};

// The captions a grid's header shows, in the order shown, hidden columns left out.
inline QStringList ShownColumnCaptions(const QTreeView *grid) {
    QStringList captions;
    const QHeaderView *header = grid->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (!header->isSectionHidden(section))
            captions << header->model()->headerData(section, Qt::Horizontal).toString();
    }
    return captions;
}

// Runs Open, which pops a menu up, and clicks the entry captioned so with the mouse; the menu
// closes again when it has none. The entries it offered, " (off)" after each disabled one.
inline QStringList ChooseFromPopup(const std::function<void()> &Open, const QString &Caption) {
    auto Offered = std::make_shared<QStringList>();
    auto *Timer = new QTimer;
    QObject::connect(Timer, &QTimer::timeout, [Timer, Caption, Offered] {
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!Menu)
            return;
        Timer->stop();
        Timer->deleteLater();
        for (QAction *Action : Menu->actions())
            *Offered << Action->text() +
                            (Action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        for (QAction *Action : Menu->actions())
            if (Action->text() == Caption) {
                QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Action).center());
                return;
            }
        Menu->close();
    });
    Timer->start(5);
    Open();
    return *Offered;
}

// Opens the button's drop-down menu with the mouse and clicks the entry captioned so.
inline void ChooseFromButtonMenu(QToolButton *Button, const QString &Caption) {
    ChooseFromPopup([Button] { QTest::mouseClick(Button, Qt::LeftButton); }, Caption);
}

// A shown, active window, so focus and keys go where a user's would.
inline void ShowActive(QWidget &window) {
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
}

// What of a window's texts a user could not read whole: a visible label whose text needs more
// room than it has (its own word wrap decides, as it draws), or that sticks out of its parent,
// and a group box whose title is wider than the box. Empty when everything fits.
inline QStringList ClippedTexts(QWidget &Window) {
    QStringList clipped;
    for (QLabel *label : Window.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&Window) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const QSize need =
            label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
        const bool inScroller = qobject_cast<QAbstractScrollArea *>(
            label->parentWidget() ? label->parentWidget()->parentWidget() : nullptr);
        const bool outside = !inScroller && label->parentWidget() &&
                             !label->parentWidget()->rect().contains(label->geometry());
        if (need.width() > label->width() || need.height() > label->height() || outside)
            clipped << QStringLiteral("%1 \"%2\" cut off")
                           .arg(label->objectName().isEmpty() ? QStringLiteral("QLabel")
                                                              : label->objectName(),
                                label->text());
    }
    for (QGroupBox *box : Window.findChildren<QGroupBox *>()) {
        if (!box->isVisibleTo(&Window))
            continue;
        if (!box->title().isEmpty() &&
            box->fontMetrics().horizontalAdvance(box->title()) + 8 > box->width())
            clipped << QStringLiteral("%1 title \"%2\"").arg(box->objectName(), box->title());
        if (box->parentWidget() && !box->parentWidget()->rect().contains(box->geometry()))
            clipped << QStringLiteral("%1 outside its window").arg(box->objectName());
    }
    return clipped;
}

// A toolbar's button for the action clicked with the mouse.
inline void ClickToolbarItem(QToolBar *Bar, QAction *Action) {
    QWidget *Button = Bar->widgetForAction(Action);
    if (!Button)
        throw Exception(QStringLiteral("no button for ") + Action->objectName());
    QTest::mouseClick(Button, Qt::LeftButton);
}

// Runs Act on the modal window of class T once it shows (the caller is then inside its loop).
template <class T> void WhenShown(std::function<void(T &)> Act) {
    auto *Timer = new QTimer;
    QObject::connect(Timer, &QTimer::timeout, [Timer, Act] {
        auto *Dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!Dialog || !Dialog->isVisible())
            return;
        Timer->stop();
        Timer->deleteLater();
        Act(*Dialog);
    });
    Timer->start(5);
}
