#include "qnSplitter.h"

#include "UI/Guard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

const TClassRegistrar SplitterClasses({&TqnSplitter::StaticClassInfo()});

constexpr int Thickness = 9;

} // namespace

KV_BEGIN_CLASS(TqnSplitter, TControl)
    .Property("Beveled", &TqnSplitter::Beveled, &TqnSplitter::SetBeveled)
    .Default(false)
    .Property("AutoSnap", &TqnSplitter::AutoSnap, &TqnSplitter::SetAutoSnap)
    .Default(false)
    .Property("MinSize", &TqnSplitter::MinSize, &TqnSplitter::SetMinSize)
    .Default(30);
KV_END_CLASS

TqnSplitter::TqnSplitter(TComponent *owner)
    : QWidget(nullptr)
    , TControl(owner, this) {
    resize(Thickness, 100);
    SetAlign(TAlign::alLeft);
}

TqnSplitter::~TqnSplitter() = default;

bool TqnSplitter::Horizontal() const {
    return Align() == TAlign::alTop || Align() == TAlign::alBottom;
}

void TqnSplitter::KeepThickness() {
    if (Horizontal() && height() != Thickness)
        resize(width(), Thickness);
    else if ((Align() == TAlign::alLeft || Align() == TAlign::alRight) && width() != Thickness)
        resize(Thickness, height());
    setCursor(Horizontal() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void TqnSplitter::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Guarded([&] { KeepThickness(); });
}

std::pair<int, int> TqnSplitter::GripRange() const {
    const int length = Horizontal() ? width() : height();
    const int grip = length > 249 ? 250 : length - 20;
    return {length / 2 - grip / 2, grip};
}

TControl *TqnSplitter::FindControl() const {
    QWidget *parent = parentWidget();
    if (!parent)
        return nullptr;
    const QRect me = geometry();
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        TControl *c = w && w != this ? ControlOf(w) : nullptr;
        if (!c || c->Align() != Align() || !w->isVisibleTo(parent))
            continue;
        const QRect r = w->geometry();
        const bool touches = (Align() == TAlign::alLeft && r.right() + 1 == me.left()) ||
                             (Align() == TAlign::alRight && r.left() == me.right() + 1) ||
                             (Align() == TAlign::alTop && r.bottom() + 1 == me.top()) ||
                             (Align() == TAlign::alBottom && r.top() == me.bottom() + 1);
        if (touches)
            return c;
    }
    return nullptr;
}

void TqnSplitter::mousePressEvent(QMouseEvent *event) {
    Guarded([&] {
        FDragging = event->button() == Qt::LeftButton ? FindControl() : nullptr;
        FDownAt = event->globalPosition().toPoint();
        if (FDragging)
            FStartSize = Horizontal() ? FDragging->Height() : FDragging->Width();
    });
}

void TqnSplitter::mouseMoveEvent(QMouseEvent *event) {
    Guarded([&] {
        if (!FDragging)
            return;
        // The sizes follow the mouse while dragging (update style).
        const QPoint delta = event->globalPosition().toPoint() - FDownAt;
        int size = FStartSize;
        switch (Align()) {
        case TAlign::alLeft:
            size += delta.x();
            break;
        case TAlign::alRight:
            size -= delta.x();
            break;
        case TAlign::alTop:
            size += delta.y();
            break;
        case TAlign::alBottom:
            size -= delta.y();
            break;
        default:
            return;
        }
        size = std::max(size, FMinSize);
        if (Horizontal())
            FDragging->SetHeight(size);
        else
            FDragging->SetWidth(size);
        if (parentWidget())
            AlignControls(parentWidget());
    });
}

void TqnSplitter::mouseReleaseEvent(QMouseEvent *) {
    FDragging = nullptr;
}

void TqnSplitter::paintEvent(QPaintEvent *) {
    Guarded([&] {
        QPainter p(this);
        p.fillRect(rect(), ColorToQColor(Color() == clWindow ? clBtnFace : Color(), palette()));
        const TAlign align = Align();
        if (align != TAlign::alTop && align != TAlign::alBottom && align != TAlign::alLeft &&
            align != TAlign::alRight)
            return;
        const auto [s, l] = GripRange();
        if (s < 0)
            return;
        const bool horizontal = Horizontal();
        const int thickness = horizontal ? height() : width();
        const int m = thickness / 2;
        // Along and across coordinates to the widget's own.
        const auto at = [horizontal](int along, int across) {
            return horizontal ? QPoint(along, across) : QPoint(across, along);
        };
        const QColor shadow = ColorToQColor(clBtnShadow, palette());
        p.setPen(shadow);
        p.setBrush(Qt::NoBrush);
        const QRect grip(at(s, 1), at(s + l - 1, thickness - 2));
        p.drawRect(grip.normalized());
        for (int x = s + 12; x < s + l - 12; x += 3)
            p.drawPoint(at(x, m));
        const bool towardsStart = align == TAlign::alTop || align == TAlign::alLeft;
        const int base = towardsStart ? thickness - 1 - 2 : 2;
        const int apex = towardsStart ? thickness - 1 - 4 : 4;
        p.setBrush(shadow);
        for (const int from : {s + 4, s + l - 8})
            p.drawPolygon(QPolygon({at(from, base), at(from + 4, base), at(from + 2, apex)}));
    });
}

void qnSplitter::Register() {
    RegisterComponents(QStringLiteral("QUORLAN"), {&TqnSplitter::StaticClassInfo()});
}
