/*
 * Makes a read-only line edit act as a picker. The trailing button, an unmodified space and a left
 * click in the box all lead to Click, which runs OnButtonClick inside Guarded if a handler is set
 * and the box is enabled.
 */
#include "uZOLTButtonEdit.h"

#include "UI/Guard.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

KV_DEFINE_CLASS(TZOLTButtonEdit, TControl)

TZOLTButtonEdit::TZOLTButtonEdit(TComponent *AOwner)
    : QLineEdit(nullptr)
    , TControl(AOwner, this) {
    setReadOnly(true);
    Button = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                       QLineEdit::TrailingPosition);
    Button->setObjectName(QStringLiteral("Button"));
    connect(Button, &QAction::triggered, this, [this] { Click(); });
}

TZOLTButtonEdit::~TZOLTButtonEdit() = default;

void TZOLTButtonEdit::Click() {
    if (OnButtonClick && isEnabled())
        Guarded([&] { OnButtonClick(); });
}

void TZOLTButtonEdit::keyPressEvent(QKeyEvent *Event) {
    if (Event->key() == Qt::Key_Space && Event->modifiers() == Qt::NoModifier) {
        Event->accept();
        Click();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TZOLTButtonEdit::mouseReleaseEvent(QMouseEvent *Event) {
    QLineEdit::mouseReleaseEvent(Event);
    // The release point must lie inside the box, so dragging out before letting go asks for
    // nothing.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
        Click();
}
