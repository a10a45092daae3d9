#include "uZOLTEmptyBox.h"

#include "uZOLTMessageBox.h"

#include "UI/Guard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {

const TClassRegistrar EmptyBoxClasses({&TZOLTEmptyBox::StaticClassInfo()});

} // namespace

KV_DEFINE_CLASS(TZOLTEmptyBox, TControl)

TZOLTEmptyBox::TZOLTEmptyBox(TComponent *AOwner)
    : QWidget(nullptr)
    , TControl(AOwner, this) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    SetColor(clWhite);
    setAutoFillBackground(false);
    if (!AOwner || !AOwner->ClassInfo().InheritsFrom(QStringLiteral("TForm"))) {
        // A misuse the developer must see; the catcher is made all the same. Shown once the
        // caller's construction has finished, so the box never runs inside a constructor.
        QTimer::singleShot(0, [] {
            Guarded([] {
                ZOLTShowMessage(QStringLiteral("ZOLTEmptyBox MUST be on a TForm or descendent!"));
            });
        });
    }
}

TZOLTEmptyBox::~TZOLTEmptyBox() = default;

void TZOLTEmptyBox::mousePressEvent(QMouseEvent *event) {
    QWidget::mousePressEvent(event);
    Guarded([&] {
        if (OnClick)
            OnClick(this);
    });
}

void TZOLTEmptyBox::keyPressEvent(QKeyEvent *event) {
    const QString text = event->text();
    if (text.isEmpty() || !OnKeyPress) {
        QWidget::keyPressEvent(event);
        return;
    }
    for (QChar key : text)
        Guarded([&] { OnKeyPress(this, key); });
    event->accept();
}

void TZOLTEmptyBox::paintEvent(QPaintEvent *) {
    // Nothing to see: it only holds the focus.
}
