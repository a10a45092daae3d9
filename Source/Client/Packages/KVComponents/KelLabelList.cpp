/*
 * Shows the steps of a job as a column of child labels and marks the current one by colour, bold
 * type, a box or a glyph. Each setter stores its value and calls Rebuild, which deletes the
 * labels, makes new ones from FItems, places them and may resize the panel. Resizing and font
 * changes lead to the same rebuild. The box is no widget: Rebuild leaves its rectangle in FBoxRect
 * and paintEvent draws it.
 */
#include "KelLabelList.h"

#include "KelGauge.h"

#include "UI/Guard.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const TClassRegistrar KelLabelListClasses({&TKelLabelList::StaticClassInfo()});

// Round as the original did: halves go to the even neighbour.
int RoundEven(double value) {
    // nearbyint follows the current rounding mode, and the default one is half to even: 92.5 gives
    // 92 and 93.5 gives 94.
    return int(std::nearbyint(value));
}

} // namespace

const TEnumInfo &SelectedStyleInfo() {
    // Names are passed without values, so their order has to match the enumerators of
    // TSelectedStyle.
    static const TEnumInfo info(QStringLiteral("TSelectedStyle"),
                                {"ssChangeColor", "ssMakeBold", "ssDrawBox", "ssShowGlyph"});
    return info;
}

// The last argument of each colour entry equals the initial value of its field in the class;
// change the two together.
KV_BEGIN_CLASS(TKelLabelList, TControl)
    .Property("SelectedItem", &TKelLabelList::SelectedItem, &TKelLabelList::SetSelectedItem)
    .Set(
        "SelectedStyles", QStringLiteral("TSelectedStyles"), SelectedStyleInfo(),
        [](const TKelLabelList &l) { return std::uint64_t(l.SelectedStyles()); },
        [](TKelLabelList &l, std::uint64_t v) { l.SetSelectedStyles(TSelectedStyles(v)); })
    .Add(ColorPropInfo<TKelLabelList>("SelectedColor", &TKelLabelList::SelectedColor,
                                      &TKelLabelList::SetSelectedColor, clHighlight))
    .Add(ColorPropInfo<TKelLabelList>("SelectedTextColor", &TKelLabelList::SelectedTextColor,
                                      &TKelLabelList::SetSelectedTextColor, clHighlightText))
    .Add(ColorPropInfo<TKelLabelList>("SelectedBoxColor", &TKelLabelList::SelectedBoxColor,
                                      &TKelLabelList::SetSelectedBoxColor, clHighlight))
    .Property("ItemSpacing", &TKelLabelList::ItemSpacing, &TKelLabelList::SetItemSpacing)
    .Property("ItemBorderWidth", &TKelLabelList::ItemBorderWidth,
              &TKelLabelList::SetItemBorderWidth)
    .Property("AutoSizeHeight", &TKelLabelList::AutoSizeHeight, &TKelLabelList::SetAutoSizeHeight)
    .Default(false)
    .Property("AutoSizeWidth", &TKelLabelList::AutoSizeWidth, &TKelLabelList::SetAutoSizeWidth)
    .Default(false);
KV_END_CLASS

TKelLabelList::TKelLabelList(TComponent *owner)
    : QFrame(nullptr)
    , TControl(owner, this)
    , FItems(std::make_unique<TStringList>()) {
    // QFontInfo reports a pixel size even for a font set in points, where QFont itself answers -1.
    // A 13 pixel font gives a step of 23.
    FItemSpacing = std::abs(QFontInfo(font()).pixelSize()) + 10;
    // One glyph label serves for the panel's whole life. It stays out of FLabelList, so Rebuild
    // hides it but does not delete it.
    FGlyphLabel = new QLabel(this);
    FGlyphLabel->resize(10, 10);
    FGlyphLabel->hide();
    resize(185, 41);
}

TKelLabelList::~TKelLabelList() = default;

void TKelLabelList::SetItems(const TStrings &value) {
    FItems->Assign(value);
    // A shorter list pulls the selection back to its last step: step 3 becomes 2 when two items
    // remain, and 0 when none do.
    if (FSelectedItem > FItems->Count())
        FSelectedItem = FItems->Count();
    Rebuild();
}

void TKelLabelList::SetSelectedItem(int value) {
    // Items must be set before the selection, since with an empty list a value of 2 is cut to 0. A
    // negative value is kept and matches no label.
    FSelectedItem = value > FItems->Count() ? FItems->Count() : value;
    Rebuild();
}

void TKelLabelList::SetSelectedStyles(TSelectedStyles value) {
    FSelectedStyles = value;
    Rebuild();
}

void TKelLabelList::SetSelectedColor(TColor value) {
    FSelectedColor = value;
    Rebuild();
}

void TKelLabelList::SetSelectedTextColor(TColor value) {
    FSelectedTextColor = value;
    Rebuild();
}

void TKelLabelList::SetSelectedBoxColor(TColor value) {
    FSelectedBoxColor = value;
    Rebuild();
}

void TKelLabelList::SetSelectedItemGlyph(const QImage &value) {
    FSelectedItemGlyph = value;
    Rebuild();
}

void TKelLabelList::SetItemAlignment(Qt::Alignment value) {
    FItemAlignment = value;
    Rebuild();
}

void TKelLabelList::SetItemSpacing(int value) {
    FItemSpacing = value;
    Rebuild();
}

void TKelLabelList::SetItemBorderWidth(int value) {
    FItemBorderWidth = value;
    Rebuild();
}

void TKelLabelList::SetAutoSizeHeight(bool value) {
    FAutoSizeHeight = value;
    Rebuild();
}

void TKelLabelList::SetAutoSizeWidth(bool value) {
    FAutoSizeWidth = value;
    Rebuild();
}

bool TKelLabelList::BoxVisible() const {
    return (FSelectedStyles & SelectedStyle(TSelectedStyle::ssDrawBox)) && FSelectedItem != 0;
}

void TKelLabelList::Rebuild() {
    // Sizing the panel below resizes it, which would rebuild again.
    if (FRebuilding)
        return;
    FRebuilding = true;
    FGlyphLabel->hide();
    // The labels are deleted at once, so pointers taken from Labels() do not survive a setter
    // call, a resize or a font change.
    qDeleteAll(FLabelList);
    FLabelList.clear();
    // Cleared first, so that a selection matching no label leaves no old box behind.
    FBoxRect = QRect();
    const int b = FItemBorderWidth, s = FItemSpacing;
    const bool left = (FItemAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
    // Room for the glyph is kept beside all steps, not just the selected one, so the texts stay
    // aligned. A null image has width 0.
    const int g = left ? FSelectedItemGlyph.width() : 0;
    const bool bold = FSelectedStyles & SelectedStyle(TSelectedStyle::ssMakeBold);
    QLabel *widest = nullptr;
    for (int i = 0; i < FItems->Count(); ++i) {
        auto *label = new QLabel(FItems->Strings(i), this);
        label->setAutoFillBackground(false);
        const bool selected = i + 1 == FSelectedItem;
        if (selected) {
            QFont f = font();
            if (bold)
                f.setBold(true);
            label->setFont(f);
            if (FSelectedStyles & SelectedStyle(TSelectedStyle::ssChangeColor)) {
                QPalette pal = label->palette();
                pal.setColor(QPalette::WindowText, KelColorToQColor(FSelectedTextColor, palette()));
                pal.setColor(QPalette::Window, KelColorToQColor(FSelectedColor, palette()));
                label->setPalette(pal);
                // Without this the label would not paint the Window colour set above.
                label->setAutoFillBackground(true);
            }
        }
        // Must follow the font change, because bold text is wider and the placing below uses the
        // final width.
        label->adjustSize();
        const int lw = label->width();
        // Right-aligned labels end 10 pixels before the border. For centred ones the two halves
        // are rounded apart: a panel 185 wide and a label 50 wide give 92 - 25 = 67.
        int x;
        if (left)
            x = b + g + frameWidth();
        else if ((FItemAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignRight)
            x = width() - b - lw - 10;
        else
            x = RoundEven(width() / 2.0) - RoundEven(lw / 2.0);
        // The spacing runs from top to top and ignores label heights: with border 10 and spacing
        // 21 the third step starts at 52.
        label->move(x, b + s * i);
        // A child added to a parent that is already visible stays hidden until it is shown.
        label->show();
        if (!widest || lw > widest->width())
            widest = label;
        if (selected) {
            if (FSelectedStyles & SelectedStyle(TSelectedStyle::ssDrawBox))
                FBoxRect = label->geometry().adjusted(-3, -3, 3, 3);
            if ((FSelectedStyles & SelectedStyle(TSelectedStyle::ssShowGlyph)) &&
                !FSelectedItemGlyph.isNull()) {
                FGlyphLabel->setPixmap(QPixmap::fromImage(FSelectedItemGlyph));
                FGlyphLabel->resize(FSelectedItemGlyph.size());
                // The glyph ends 3 pixels left of the text and is centred on the label's height.
                FGlyphLabel->move(label->x() - 3 - FGlyphLabel->width(),
                                  label->y() + (label->height() - FGlyphLabel->height()) / 2);
                FGlyphLabel->show();
            }
        }
        FLabelList << label;
    }
    if (!FLabelList.isEmpty()) {
        int h = height(), w = width();
        // The last label decides: at y 52 with height 13 and border 10 the panel becomes 75 high.
        if (FAutoSizeHeight)
            h = FLabelList.last()->y() + FLabelList.last()->height() + b;
        if (FAutoSizeWidth) {
            // The widest step is measured as it shows when selected.
            QFont f = widest->font();
            if (bold)
                f.setBold(true);
            w = g + QFontMetrics(f).horizontalAdvance(widest->text()) + 2 * b;
        }
        resize(w, h);
    }
    // sizeHint is computed from the labels, so a layout has to be told to ask again.
    updateGeometry();
    update();
    FRebuilding = false;
}

QSize TKelLabelList::sizeHint() const {
    if (FLabelList.isEmpty())
        return QFrame::sizeHint();
    const bool left = (FItemAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
    const int g = left ? FSelectedItemGlyph.width() : 0;
    QFont f = font();
    if (FSelectedStyles & SelectedStyle(TSelectedStyle::ssMakeBold))
        f.setBold(true);
    const QFontMetrics metrics(f);
    int widest = 0;
    // Each text is also measured in the font of a selected step, so the hint leaves room for
    // whichever step is selected next.
    for (const QLabel *label : FLabelList)
        widest = std::max({widest, label->width(), metrics.horizontalAdvance(label->text())});
    const QLabel *last = FLabelList.last();
    return QSize(g + widest + 2 * FItemBorderWidth + 2 * frameWidth(),
                 last->y() + last->height() + FItemBorderWidth + frameWidth());
}

void TKelLabelList::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    // Centred and right-aligned labels depend on the panel's width, so they have to be placed
    // again.
    Guarded([&] { Rebuild(); });
}

void TKelLabelList::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Guarded([&] { Rebuild(); });
}

void TKelLabelList::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    // BoxVisible looks at the style and the number; the rectangle is null when no label matched
    // that number.
    if (!BoxVisible() || FBoxRect.isNull())
        return;
    QPainter p(this);
    p.setPen(KelColorToQColor(FSelectedBoxColor, palette()));
    p.setBrush(Qt::NoBrush);
    // A one pixel pen draws the right and bottom edges one pixel past the rectangle's size, so it
    // is made smaller to keep the outline inside FBoxRect.
    p.drawRect(FBoxRect.adjusted(0, 0, -1, -1));
}

void KelLabelList::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelLabelList::StaticClassInfo()});
}
