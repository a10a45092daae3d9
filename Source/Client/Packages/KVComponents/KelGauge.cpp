/*
 * Draws a progress bar as a row or column of separate boxes. Value, range and box size are plain
 * fields; LitBoxes turns them into a number of boxes, BoxRects into rectangles, and paintEvent
 * fills those over the bevel and background. Box width and box count depend on each other through
 * the bar's length: setting one recomputes the other, and a resize keeps the width and recomputes
 * the count.
 */
#include "KelGauge.h"

#include "UI/Guard.h"

#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

namespace {

const TClassRegistrar KelGaugeClasses({&TKelGauge::StaticClassInfo()});

// paintEvent cycles through these with i % 7, so a change in their number must be made there too.
constexpr TColor RainbowColors[] = {clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite};

} // namespace

QColor KelColorToQColor(TColor color, const QPalette &palette) {
    switch (color) {
    case clActiveCaption:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case clInactiveCaption:
        return palette.color(QPalette::Inactive, QPalette::Mid);
    case clCaptionText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case clInfoBk:
        return palette.color(QPalette::ToolTipBase);
    case clInfoText:
        return palette.color(QPalette::ToolTipText);
    default:
        return ColorToQColor(color, palette);
    }
}

// Built on first use, so it is ready even when another static object asks for it during start-up.
// The names stand in the order of the enum's values.
const TEnumInfo &BevelStyleInfo() {
    static const TEnumInfo info(QStringLiteral("TBevelStyle"), {"bsNone", "bsLowered", "bsRaised"});
    return info;
}

const TEnumInfo &BarOrientationInfo() {
    static const TEnumInfo info(QStringLiteral("TBarOrientation"), {"boHorizontal", "boVertical"});
    return info;
}

// The defaults repeat the initial values of the fields in the header; change both together.
KV_BEGIN_CLASS(TKelGauge, TControl)
    .Property("MinValue", &TKelGauge::MinValue, &TKelGauge::SetMinValue)
    .Default(0)
    .Property("MaxValue", &TKelGauge::MaxValue, &TKelGauge::SetMaxValue)
    .Default(100)
    .Property("Progress", &TKelGauge::Progress, &TKelGauge::SetProgress)
    .Enum("BevelStyle", BevelStyleInfo(), &TKelGauge::BevelStyle, &TKelGauge::SetBevelStyle)
    .Default(int(TBevelStyle::bsLowered))
    .Enum("BarOrientation", BarOrientationInfo(), &TKelGauge::BarOrientation,
          &TKelGauge::SetBarOrientation)
    .Default(int(TBarOrientation::boHorizontal))
    .Add(ColorPropInfo<TKelGauge>("BoxColor", &TKelGauge::BoxColor, &TKelGauge::SetBoxColor,
                                  clHighlight))
    .Property("BoxCount", &TKelGauge::BoxCount, &TKelGauge::SetBoxCount)
    .Default(20)
    .Property("BoxWidth", &TKelGauge::BoxWidth, &TKelGauge::SetBoxWidth)
    .Default(12)
    .Property("Rainbow", &TKelGauge::Rainbow, &TKelGauge::SetRainbow)
    .Default(false)
    .Property("ParentColor", &TKelGauge::ParentColor, &TKelGauge::SetParentColor)
    .Default(false);
KV_END_CLASS

TKelGauge::TKelGauge(TComponent *owner)
    : QWidget(nullptr)
    , TControl(owner, this) {
    // Qt no longer clears the background, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(240, 24);
}

TKelGauge::~TKelGauge() = default;

void TKelGauge::SetMinValue(int value) {
    if (value == FMinValue)
        return;
    FMinValue = value;
    update();
}

void TKelGauge::SetMaxValue(int value) {
    if (value == FMaxValue)
        return;
    FMaxValue = value;
    update();
}

// Checked against the range in force at the call: with a maximum of 100, a progress of 150 is
// dropped, so raise the maximum first. The setters of the range leave the current value alone,
// even when it then lies outside.
void TKelGauge::SetProgress(int value) {
    if (value == FCurValue || value < FMinValue || value > FMaxValue)
        return;
    FCurValue = value;
    // Paints at once rather than through the event loop, so the bar moves even while a long job
    // keeps the loop waiting.
    repaint();
}

// A step past either end is dropped whole: at 95 of 100, adding 10 leaves 95.
void TKelGauge::AddProgress(int value) {
    SetProgress(FCurValue + value);
}

// An empty range gives 0 instead of a division by zero. Can leave 0 to 100 after the range was
// changed: value 80 with the maximum lowered to 50 gives 160.
double TKelGauge::PercentDone() const {
    if (FMaxValue == FMinValue)
        return 0;
    return double(FCurValue - FMinValue) / double(FMaxValue - FMinValue) * 100.0;
}

void TKelGauge::SetBevelStyle(TBevelStyle value) {
    if (value == FBevelStyle)
        return;
    const bool hadBevel = FBevelStyle != TBevelStyle::bsNone;
    const bool hasBevel = value != TBevelStyle::bsNone;
    FBevelStyle = value;
    // The bevel takes one pixel on each side, so the widget grows or shrinks by 2 and the area for
    // the boxes keeps its size.
    if (!hadBevel && hasBevel)
        resize(width() + 2, height() + 2);
    else if (hadBevel && !hasBevel)
        resize(width() - 2, height() - 2);
    update();
}

void TKelGauge::SetBarOrientation(TBarOrientation value) {
    if (value == FBarOrientation)
        return;
    // Set before the resize, because BarLength measures along the new direction when the count is
    // recomputed. A bar of 240 by 24 becomes 24 by 240 and keeps its length.
    FBarOrientation = value;
    // Form data stores the size already turned.
    if (!InState(TComponentStateItem::csLoading))
        resize(height(), width());
    update();
}

void TKelGauge::SetBoxColor(TColor value) {
    FBoxColor = value;
    update();
}

int TKelGauge::BarLength() const {
    return FBarOrientation == TBarOrientation::boHorizontal ? width() : height();
}

void TKelGauge::SetBoxCount(int value) {
    if (value == FBoxCount)
        return;
    // At least 1, which also keeps the division below valid.
    FBoxCount = value <= 0 ? 1 : value;
    FBoxWidth = BarLength() / FBoxCount;
    update();
}

// Has no early return for an equal value: SetBounds and resizeEvent pass the current width just to
// get a new count. A length of 240 with width 12 gives 20 boxes; width 13 gives 18 and leaves 6
// pixels over.
void TKelGauge::SetBoxWidth(int value) {
    FBoxWidth = value < 3 ? 3 : value;
    FBoxCount = BarLength() / FBoxWidth;
    update();
}

void TKelGauge::SetRainbow(bool value) {
    FRainbow = value;
    update();
}

void TKelGauge::SetParentColor(bool value) {
    FParentColor = value;
    update();
}

void TKelGauge::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    // Needed besides resizeEvent, which Qt delays while the widget is hidden.
    SetBoxWidth(FBoxWidth);
}

void TKelGauge::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Guarded([&] { SetBoxWidth(FBoxWidth); });
}

// Rounds down, so a box lights only when its whole share is reached: of 20 boxes, 54 percent
// lights 10. The cap covers a value above the maximum; a negative result makes the loop in
// BoxRects draw nothing.
int TKelGauge::LitBoxes() const {
    const int lit = int(PercentDone() * FBoxCount * 0.01);
    return lit > FBoxCount ? FBoxCount : lit;
}

// Horizontal boxes run from the left, vertical ones from the bottom up. In a bevelled bar of 240
// by 24 with box width 12, the first box covers x 2 to 11 and y 2 to 21, and the next starts at x
// 14. Turned to 24 by 240, the first covers y 229 to 237 and the next y 217 to 225.
QList<QRect> TKelGauge::BoxRects() const {
    QRect r = rect();
    if (FBevelStyle != TBevelStyle::bsNone)
        r.adjust(1, 1, -1, -1);
    const int inset = FBevelStyle == TBevelStyle::bsNone ? 1 : 3;
    QList<QRect> boxes;
    const int lit = LitBoxes();
    for (int i = 0; i < lit; ++i) {
        if (FBarOrientation == TBarOrientation::boHorizontal)
            boxes << QRect(r.left() + 1 + i * FBoxWidth, r.top() + 1, FBoxWidth - 2,
                           height() - inset - 1);
        else
            boxes << QRect(r.left() + 1, r.bottom() + 1 - FBoxWidth + 2 - i * FBoxWidth,
                           width() - inset - 1, FBoxWidth - 3);
    }
    return boxes;
}

void TKelGauge::paintEvent(QPaintEvent *) {
    Guarded([&] {
        // Drawn off screen first, so the boxes never flicker while a job runs.
        QPixmap buffer(size());
        QPainter p(&buffer);
        QRect r = rect();
        if (FBevelStyle != TBevelStyle::bsNone) {
            const QColor shadow = ColorToQColor(clBtnShadow, palette());
            const QColor light = ColorToQColor(clBtnHighlight, palette());
            const bool lowered = FBevelStyle == TBevelStyle::bsLowered;
            // Light is taken to fall from the top left: a dark top and left edge looks sunken, a
            // light one raised.
            p.setPen(lowered ? shadow : light);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(lowered ? light : shadow);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            r.adjust(1, 1, -1, -1);
        }
        const QWidget *parent = parentWidget();
        const QColor back = FParentColor && parent ? parent->palette().color(QPalette::Window)
                                                   : ColorToQColor(Color(), palette());
        p.fillRect(r, back);
        const QColor box = KelColorToQColor(isEnabled() ? FBoxColor : clInactiveCaption, palette());
        const QList<QRect> boxes = BoxRects();
        for (int i = 0; i < boxes.size(); ++i)
            p.fillRect(boxes[i], FRainbow ? ColorToQColor(RainbowColors[i % 7]) : box);
        // The painter must let go of the pixmap before the pixmap is drawn to the widget.
        p.end();
        QPainter(this).drawPixmap(0, 0, buffer);
    });
}

void KelGauge::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelGauge::StaticClassInfo()});
}
