/*
 * A push button that paints itself, with glyph, caption, frame, focus fence and menu arrow,
 * instead of leaving that to the Qt style. Setters store a value and ask for a repaint; what
 * affects the images goes through Changed, which drops the cached state images so that StateImage
 * rebuilds them at the next paint. The default and cancel keys arrive through an event filter that
 * WatchWindow keeps on the surrounding form. Mouse, keyboard and filter clicks all meet in Click,
 * which runs the kind's action, the handler and the form's modal result.
 */
#include "KelButton.h"

#include "UI/Guard.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <qdrawutil.h>

#include <algorithm>

namespace {

const TClassRegistrar KelButtonClasses({&TKelButton::StaticClassInfo()});

// Where glyph and caption go, by the glyph-button rules: along the layout's axis the glyph sits
// Margin from the edge and the caption Spacing after it; -1 centres (Margin) or spreads them
// evenly (Spacing); across the axis both are centred.
void CalcButtonLayout(const QRect &client, const QPoint &offset, const QSize &textSize,
                      const QSize &glyphSize, TButtonLayout layout, int margin, int spacing,
                      QPoint &glyphPos, QRect &textBounds) {
    const QSize clientSize = client.size();
    QPoint textPos;
    const bool horizontal =
        layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
    if (horizontal) {
        // The added 1 rounds the centre up: a glyph 16 high in a height of 25 starts at (25 - 16 +
        // 1) / 2 = 5.
        glyphPos.setY((clientSize.height() - glyphSize.height() + 1) / 2);
        textPos.setY((clientSize.height() - textSize.height() + 1) / 2);
    } else {
        glyphPos.setX((clientSize.width() - glyphSize.width() + 1) / 2);
        textPos.setX((clientSize.width() - textSize.width() + 1) / 2);
    }
    // Without a glyph or a caption there is no gap. This also replaces a spacing of -1, so a lone
    // part is centred below instead of being put at a third of the free space.
    if (textSize.width() == 0 || glyphSize.width() == 0)
        spacing = 0;
    const int clientLen = horizontal ? clientSize.width() : clientSize.height();
    const int glyphLen = horizontal ? glyphSize.width() : glyphSize.height();
    const int textLen = horizontal ? textSize.width() : textSize.height();
    // Take a client length of 75, a glyph of 16 and a caption of 30. Margin -1 with spacing 4
    // gives margin (75 - 50 + 1) / 2 = 13, so the caption starts at 33. Both at -1 share the free
    // 29 pixels in three: margin and spacing are 9, and the caption starts at 34. Margin 5 with
    // spacing -1 gives spacing (75 - 21 - 30) / 2 = 12.
    if (margin == -1) {
        if (spacing == -1) {
            margin = (clientLen - (glyphLen + textLen)) / 3;
            spacing = margin;
        } else {
            margin = (clientLen - (glyphLen + spacing + textLen) + 1) / 2;
        }
    } else if (spacing == -1) {
        spacing = (clientLen - (margin + glyphLen) - textLen) / 2;
    }
    switch (layout) {
    case TButtonLayout::blGlyphLeft:
        glyphPos.setX(margin);
        textPos.setX(glyphPos.x() + glyphLen + spacing);
        break;
    case TButtonLayout::blGlyphRight:
        // For right and bottom the margin counts from the far edge, and the caption goes before
        // the glyph.
        glyphPos.setX(clientSize.width() - margin - glyphLen);
        textPos.setX(glyphPos.x() - spacing - textLen);
        break;
    case TButtonLayout::blGlyphTop:
        glyphPos.setY(margin);
        textPos.setY(glyphPos.y() + glyphLen + spacing);
        break;
    case TButtonLayout::blGlyphBottom:
        glyphPos.setY(clientSize.height() - margin - glyphLen);
        textPos.setY(glyphPos.y() - spacing - textLen);
        break;
    }
    // Up to here positions are relative to the client rectangle. The offset is the shift of a
    // pressed button and moves both parts alike.
    glyphPos += client.topLeft() + offset;
    textBounds = QRect(textPos + client.topLeft() + offset, textSize);
}

// Returns an ARGB copy in which pixels of the given colour are fully transparent. With useMask
// false only the format changes, and the image's own alpha stays.
QImage Masked(const QImage &image, QRgb transparent, bool useMask) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (!useMask)
        return out;
    // Writing whole QRgb values into the scan line relies on the 32-bit format chosen above. Only
    // fully opaque pixels are compared, so partly transparent edges keep their blend.
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(line[x]) == 255 && (line[x] & 0xFFFFFF) == (transparent & 0xFFFFFF))
                line[x] = 0;
    }
    return out;
}

// The disabled look of a single image: its dark pixels embossed, highlight below and right,
// shadow on top.
QImage Embossed(const QImage &image, const QPalette &palette) {
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QRgb light = palette.color(QPalette::Light).rgb();
    const QRgb shadow = palette.color(QPalette::Dark).rgb();
    // Ink is a pixel that is mostly opaque and darker than near-white; outside the image there is
    // none, which lets the loop ask for x - 1 and y - 1 at the border.
    const auto ink = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return false;
        const QRgb p = image.pixel(x, y);
        return qAlpha(p) > 127 && qGray(p) < 0xF0;
    };
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // A single ink pixel at (3,3) becomes shadow there and light at (4,4). Shadow is
            // tested first, so the highlight never covers a neighbouring ink pixel.
            if (ink(x, y))
                out.setPixel(x, y, shadow);
            else if (ink(x - 1, y - 1))
                out.setPixel(x, y, light);
        }
    return out;
}

} // namespace

// The static table is built at the first call, and the reference stays valid from then on.
const TEnumInfo &KelButtonKindInfo() {
    static const TEnumInfo info(QStringLiteral("TKelButtonKind"),
                                {"kbkCustom", "kbkOK", "kbkCancel", "kbkHelp", "kbkYes", "kbkNo",
                                 "kbkClose", "kbkAbort", "kbkRetry", "kbkIgnore", "kbkAll"});
    return info;
}

const TEnumInfo &ButtonLayoutInfo() {
    static const TEnumInfo info(QStringLiteral("TButtonLayout"),
                                {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    return info;
}

const TEnumInfo &ButtonStyleInfo() {
    static const TEnumInfo info(QStringLiteral("TButtonStyle"),
                                {"bsAutoDetect", "bsWin31", "bsNew"});
    return info;
}

// Two properties are read through getters that compute their value: Kind falls back to kbkCustom
// when the button no longer matches its stored kind, and Glyph gives empty bytes unless an image
// was set after the last predefined kind.
KV_BEGIN_CLASS(TKelButton, TControl)
    .Property("Caption", &TKelButton::Caption, &TKelButton::SetCaption)
    .Property("Cancel", &TKelButton::Cancel, &TKelButton::SetCancel)
    .Default(false)
    .Property("Default", &TKelButton::Default, &TKelButton::SetDefault)
    .Default(false)
    .Property("ClickOnReturn", &TKelButton::ClickOnReturn, &TKelButton::SetClickOnReturn)
    .Default(true)
    .Property("DrawFocusFence", &TKelButton::DrawFocusFence, &TKelButton::SetDrawFocusFence)
    .Default(true)
    .Enum("Kind", KelButtonKindInfo(), &TKelButton::Kind, &TKelButton::SetKind)
    .Default(int(TKelButtonKind::kbkCustom))
    .Enum("Layout", ButtonLayoutInfo(), &TKelButton::Layout, &TKelButton::SetLayout)
    .Default(int(TButtonLayout::blGlyphLeft))
    .Property("Margin", &TKelButton::Margin, &TKelButton::SetMargin)
    .Default(-1)
    .Property("ModalResult", &TKelButton::ModalResult, &TKelButton::SetModalResult)
    .Default(mrNone)
    .Property("Glyph", &TKelButton::GlyphData, &TKelButton::SetGlyphData)
    .Property("NumGlyphs", &TKelButton::NumGlyphs, &TKelButton::SetNumGlyphs)
    .Default(1)
    .Enum("Style", ButtonStyleInfo(), &TKelButton::Style, &TKelButton::SetStyle)
    .Default(int(TButtonStyle::bsAutoDetect))
    .Property("Spacing", &TKelButton::Spacing, &TKelButton::SetSpacing)
    .Default(4)
    .Property("Flat", &TKelButton::Flat, &TKelButton::SetFlat)
    .Default(false)
    .Property("Transparent", &TKelButton::Transparent, &TKelButton::SetTransparent)
    .Default(false)
    .Property("ShowCaption", &TKelButton::ShowCaption, &TKelButton::SetShowCaption)
    .Default(true)
    .Property("AutoSize", &TKelButton::AutoSize, &TKelButton::SetAutoSize)
    .Default(false);
KV_END_CLASS

TKelButton::TKelButton(TComponent *owner)
    : QPushButton(nullptr)
    , TControl(owner, this) {
    resize(75, 25);
    // Our own dialog keys: a dialog must not pick a default button of its own.
    setAutoDefault(false);
    // Every click, including those made by click() in the key handlers, passes through this one
    // connection, so Click always runs inside Guarded.
    connect(this, &QAbstractButton::clicked, this, [this] { Guarded([&] { Click(); }); });
}

TKelButton::~TKelButton() {
    if (FWatchedWindow)
        FWatchedWindow->removeEventFilter(this);
}

// For changes that make the cached state images stale. Setters that only move or recolour things
// call update() and keep the cache.
void TKelButton::Changed() {
    FPreparedValid = false;
    update();
}

void TKelButton::SetCaption(const QString &value) {
    setText(value);
    AdjustAutoSize();
    update();
}

// Default and Cancel decide together whether the window filter is needed, so both setters
// re-evaluate it.
void TKelButton::SetCancel(bool value) {
    FCancel = value;
    WatchWindow();
}

void TKelButton::SetDefault(bool value) {
    FDefault = value;
    WatchWindow();
    update();
}

void TKelButton::SetDrawFocusFence(bool value) {
    FDrawFocusFence = value;
    update();
}

// The number of images is guessed from the shape of the strip: 32 by 16 gives 2, while 40 by 16
// (not a multiple) and 80 by 16 (five images) give 1. An image without height leaves the count as
// it was.
void TKelButton::SetGlyph(const QImage &value) {
    FGlyph = value;
    FModifiedGlyph = true;
    if (value.height() > 0) {
        const int multiple = value.width() / value.height();
        SetNumGlyphs(value.width() % value.height() == 0 && multiple >= 1 && multiple < 5 ? multiple
                                                                                          : 1);
    }
    // Needed even after SetNumGlyphs, which returns early when the count is unchanged and would
    // leave the old images cached.
    Changed();
    AdjustAutoSize();
}

QByteArray TKelButton::GlyphData() const {
    return FModifiedGlyph ? ImageToStreamData(FGlyph) : QByteArray();
}

// Empty data leaves the current glyph in place and does not mark it as modified.
void TKelButton::SetGlyphData(const QByteArray &value) {
    if (!value.isEmpty())
        SetGlyph(ImageFromStreamData(value));
}

// Gives the stored kind only while Default, Cancel and the glyph still agree with it. After
// SetKind(kbkOK), switching Default off makes this kbkCustom; switching it on again brings kbkOK
// back, because FKind itself is untouched. Click tests FKind, not this result.
TKelButtonKind TKelButton::Kind() const {
    if (FKind == TKelButtonKind::kbkCustom)
        return FKind;
    const bool defaultKind = FKind == TKelButtonKind::kbkOK || FKind == TKelButtonKind::kbkYes;
    const bool cancelKind = FKind == TKelButtonKind::kbkCancel || FKind == TKelButtonKind::kbkNo;
    if (defaultKind != FDefault || cancelKind != FCancel || FModifiedGlyph)
        return TKelButtonKind::kbkCustom;
    return FKind;
}

// A predefined kind overwrites Default and Cancel, so values set earlier are lost; kbkCustom
// changes nothing but the stored kind.
void TKelButton::SetKind(TKelButtonKind value) {
    if (value == TKelButtonKind::kbkCustom) {
        FKind = value;
        return;
    }
    SetDefault(value == TKelButtonKind::kbkOK || value == TKelButtonKind::kbkYes);
    SetCancel(value == TKelButtonKind::kbkCancel || value == TKelButtonKind::kbkNo);
    SetNumGlyphs(2);
    // Cleared so that Kind() reports the new kind; a later SetGlyph turns it into kbkCustom again.
    FModifiedGlyph = false;
    FKind = value;
    Changed();
}

void TKelButton::SetLayout(TButtonLayout value) {
    if (value != FLayout) {
        FLayout = value;
        update();
    }
}

// -1 is the lowest accepted value and means centred; anything lower is ignored.
void TKelButton::SetMargin(int value) {
    if (value < -1 || value == FMargin)
        return;
    FMargin = value;
    update();
}

void TKelButton::SetNumGlyphs(TNumGlyphs value) {
    value = std::clamp(value, 1, 4);
    if (value == FNumGlyphs)
        return;
    FNumGlyphs = value;
    Changed();
}

void TKelButton::SetSpacing(int value) {
    if (value != FSpacing) {
        FSpacing = value;
        update();
    }
}

void TKelButton::SetFlat(bool value) {
    if (value != FFlat) {
        FFlat = value;
        update();
    }
}

void TKelButton::SetTransparent(bool value) {
    if (value != FTransparent) {
        FTransparent = value;
        update();
    }
}

void TKelButton::SetDropdownMenu(QMenu *value) {
    FDropdownMenu = value;
    update();
}

void TKelButton::SetShowCaption(bool value) {
    FShowCaption = value;
    AdjustAutoSize();
    update();
}

void TKelButton::SetAutoSize(bool value) {
    FAutoSize = value;
    AdjustAutoSize();
}

// The width of one image in the strip: 32 pixels with two images give 16. Without a glyph it is 0,
// which the callers take as nothing to draw or measure.
int TKelButton::GlyphWidth() const {
    return FGlyph.isNull() || FNumGlyphs <= 0 ? 0 : FGlyph.width() / FNumGlyphs;
}

// Fits the width only and keeps the height. Ampersands are removed before measuring, so "&Print"
// counts as "Print". The result is at least 10 pixels, so a button with neither glyph nor caption
// stays visible.
void TKelButton::AdjustAutoSize() {
    if (!FAutoSize)
        return;
    int width = GlyphWidth();
    if (FShowCaption)
        width += fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&')));
    width = std::max(width, 10);
    if (width != this->width())
        resize(width, height());
}

// True for the button that Enter would press: the focused one, or the default one as long as no
// button in the same window has the focus. With the cursor in an edit field the default button
// looks active; once another button takes the focus it does not. The filter applies the same test
// to Enter.
bool TKelButton::IsFocused() const {
    if (hasFocus())
        return true;
    if (!FDefault)
        return false;
    const QWidget *focus = QApplication::focusWidget();
    return !(focus && focus->window() == window() && qobject_cast<const QAbstractButton *>(focus));
}

QSize TKelButton::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    const QString caption = FShowCaption ? QString(text()).remove(QLatin1Char('&')) : QString();
    const int glyph = GlyphWidth();
    const int textWidth = caption.isEmpty() ? 0 : fm.horizontalAdvance(caption);
    // A gap counts only between two visible parts, and a spacing of -1 counts as 0.
    const int gap = glyph > 0 && textWidth > 0 ? std::max(FSpacing, 0) : 0;
    const bool horizontal =
        FLayout == TButtonLayout::blGlyphLeft || FLayout == TButtonLayout::blGlyphRight;
    // A 16-pixel glyph left of a 44-pixel caption with spacing 4 gives 64, and the border of 16
    // below makes it 80. Smaller sums end at the minimum of 75 by 25.
    int w = horizontal ? glyph + gap + textWidth : std::max(glyph, textWidth);
    int h = horizontal ? std::max(FGlyph.height(), fm.height())
                       : FGlyph.height() + gap + (caption.isEmpty() ? 0 : fm.height());
    if (FDropdownMenu)
        w += 12;
    return QSize(std::max(75, w + 16), std::max(25, h + 10));
}

// Help and close buttons return early when their own action succeeds, so neither the handler nor
// the modal result follows. If no help context or no form is found, they go on like any other
// button.
void TKelButton::Click() {
    switch (FKind) {
    case TKelButtonKind::kbkHelp:
        // The search starts at the button and goes outwards, so the nearest control with a help
        // context wins.
        for (QWidget *w = this; w; w = w->parentWidget())
            if (TControl *c = ControlOf(w); c && c->HelpContext() != 0) {
                ShowHelpContext(c->HelpContext());
                return;
            }
        break;
    case TKelButtonKind::kbkClose:
        if (QWidget *form = GetParentForm(this)) {
            form->close();
            return;
        }
        break;
    default:
        // popup() does not wait for a choice, so the handler below runs while the menu is open.
        if (FDropdownMenu)
            FDropdownMenu->popup(mapToGlobal(QPoint(0, height())));
        break;
    }
    TControl::Click();
    // After the handler, so that a handler that raises (EAbort) keeps the form open.
    if (FModalResult != mrNone)
        SetFormModalResult(GetParentForm(this), FModalResult);
}

void TKelButton::ColorChanged() {
    update();
}

namespace {

// The window whose keys are the button's: its own form, also where the form is an MDI child
// (there the top-level window is the main window, shared by every child).
QWidget *KeyWindowOf(QWidget *button) {
    for (QWidget *w = button->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    // Reached when no parent qualifies. A button without a parent is its own window here, which
    // WatchWindow treats as nothing to watch.
    return button->window();
}

} // namespace

// Safe to call repeatedly: it works out which window should be filtered now and touches the filter
// only when that differs from FWatchedWindow. A button that is neither default nor cancel watches
// none.
void TKelButton::WatchWindow() {
    QWidget *win = KeyWindowOf(this);
    if (win == this || !(FDefault || FCancel))
        win = nullptr;
    if (win == FWatchedWindow)
        return;
    // The old window must let go first, or its keys would still be sent to this button after a
    // move to another form.
    if (FWatchedWindow)
        FWatchedWindow->removeEventFilter(this);
    FWatchedWindow = win;
    if (win)
        win->installEventFilter(this);
}

bool TKelButton::event(QEvent *event) {
    // ParentChange reports a new direct parent only. When a parent further up is moved to another
    // form, the button gets no such event, and Show is the chance to catch up.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        Guarded([&] { WatchWindow(); });
    return QPushButton::event(event);
}

// Returning true keeps the key from the window, so the form's own handling of Escape or Enter does
// not run as well. Other events go on unchanged.
bool TKelButton::eventFilter(QObject *watched, QEvent *event) {
    if (watched != FWatchedWindow || event->type() != QEvent::KeyPress)
        return QPushButton::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    bool handled = false;
    Guarded([&] {
        // A key that reached the window: no control took it.
        const bool noShift = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // The keypad flag is masked out because the keypad's Enter carries it. A button on a
        // hidden page, or one that cannot take the focus, leaves the key alone.
        if (!noShift || !isVisibleTo(FWatchedWindow) || !CanFocus())
            return;
        if (key->key() == Qt::Key_Escape && FCancel) {
            handled = true;
            click();
        } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && FDefault) {
            // A focused button owns Enter, so the default button steps back and the event goes on
            // with handled still false.
            const QWidget *focus = QApplication::focusWidget();
            if (focus && qobject_cast<const QAbstractButton *>(focus))
                return;
            // Set before the click, so it does not depend on what the handler does.
            handled = true;
            click();
        }
    });
    return handled;
}

void TKelButton::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on the focused button is this button's, whether it clicks or not.
        event->accept();
        // With ClickOnReturn off the key is still accepted, so it does not travel up to the form
        // and press the default button.
        if (FClickOnReturn)
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TKelButton::enterEvent(QEnterEvent *event) {
    QPushButton::enterEvent(event);
    // Hovering matters only for the flat look. While some widget holds the mouse, as during a
    // drag, entering does not light up the button.
    if (FFlat && isEnabled() && !QWidget::mouseGrabber()) {
        FMouseInControl = true;
        repaint();
    }
}

void TKelButton::leaveEvent(QEvent *event) {
    QPushButton::leaveEvent(event);
    if (FFlat && isEnabled()) {
        FMouseInControl = false;
        repaint();
    }
}

// The palette matters for the cache as well as for painting: the embossed disabled image is made
// from its light and dark colours.
void TKelButton::changeEvent(QEvent *event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange ||
        event->type() == QEvent::PaletteChange)
        Changed();
}

// Returns the image for a state, filling all four slots on the first call after Changed. The
// state's number is the index into FPrepared, so the order of the enum and of the slots must stay
// the same.
QImage TKelButton::StateImage(TButtonState state) const {
    if (FGlyph.isNull() || GlyphWidth() == 0)
        return QImage();
    if (!FPreparedValid) {
        // The bottom-left pixel of the whole strip names the transparent colour. If that pixel is
        // already see-through, the image brings its own alpha and no colour is masked.
        const QRgb corner = FGlyph.pixel(0, FGlyph.height() - 1);
        const bool useMask = !(FGlyph.hasAlphaChannel() && qAlpha(corner) < 255);
        const int w = GlyphWidth();
        std::array<QImage, 4> slices;
        // Cuts the strip from left to right: 32 pixels with two images give slices at x = 0 and x
        // = 16.
        for (int i = 0; i < FNumGlyphs; ++i)
            slices[size_t(i)] = Masked(FGlyph.copy(i * w, 0, w, FGlyph.height()), corner, useMask);
        FPrepared[0] = slices[0];
        // A strip with one image has no disabled picture, so it is embossed from the first; the
        // last two slots fall back to the first image as it is.
        FPrepared[1] = FNumGlyphs >= 2 ? slices[1] : Embossed(slices[0], palette());
        FPrepared[2] = FNumGlyphs >= 3 ? slices[2] : slices[0];
        FPrepared[3] = FNumGlyphs >= 4 ? slices[3] : slices[0];
        FPreparedValid = true;
    }
    return FPrepared[size_t(state)];
}

void TKelButton::DrawGlyphAndCaption(QPainter &painter, const QRect &client, const QPoint &offset,
                                     TButtonState state) {
    // Without a glyph this is a null image of size 0 by 0, which makes CalcButtonLayout drop the
    // spacing and place the caption alone.
    const QImage glyph = StateImage(state);
    const QString caption = FShowCaption ? text() : QString();
    const QFontMetrics fm = fontMetrics();
    const QSize textSize = caption.isEmpty()
                               ? QSize(0, 0)
                               : fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
    QPoint glyphPos;
    QRect textBounds;
    CalcButtonLayout(client, offset, textSize, glyph.size(), FLayout, FMargin, FSpacing, glyphPos,
                     textBounds);
    if (!glyph.isNull())
        painter.drawImage(glyphPos, glyph);
    if (caption.isEmpty())
        return;
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    // The disabled caption is drawn twice: light, one pixel to the right and down, then dark on
    // top, which gives an engraved look like that of the embossed glyph.
    if (state == TButtonState::bsDisabled) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textBounds.translated(1, 1), flags, caption);
        painter.setPen(palette().color(QPalette::Dark));
    } else {
        painter.setPen(palette().color(QPalette::ButtonText));
    }
    painter.drawText(textBounds, flags, caption);
}

void TKelButton::paintEvent(QPaintEvent *) {
    Guarded([&] {
        QPainter painter(this);
        const QRect client = rect();
        const bool pressed = isDown();
        const bool enabled = isEnabled();
        const bool active = IsFocused();
        const TButtonState state = !enabled  ? TButtonState::bsDisabled
                                   : pressed ? TButtonState::bsDown
                                             : TButtonState::bsUp;
        const QColor face = ColorToQColor(Color(), palette());
        QRect r = client;
        QPoint offset(0, 0);
        if (FFlat) {
            // A flat button shows its frame only when pressed, active, under the mouse or in the
            // designer. Otherwise it fills its face, or with Transparent draws no background at
            // all.
            const bool framed = pressed || active || (FMouseInControl && enabled) ||
                                InState(TComponentStateItem::csDesigning);
            if (framed) {
                qDrawShadeRect(&painter, r, palette(), pressed, 1);
                r.adjust(1, 1, -1, -1);
                painter.fillRect(r, face);
            } else if (!FTransparent) {
                painter.fillRect(r, face);
            }
            // The insets are equal on all sides, so centred content stays where it is when the
            // hover frame comes and goes.
            r.adjust(1, 1, -1, -1);
        } else {
            if (active || hasFocus()) {
                painter.setPen(palette().color(QPalette::Shadow));
                // An outline reaches one pixel beyond the rectangle's width and height, hence the
                // -1 to stay inside the widget.
                painter.drawRect(r.adjusted(0, 0, -1, -1));
                r.adjust(1, 1, -1, -1);
            }
            if (pressed) {
                painter.setPen(palette().color(QPalette::Dark));
                painter.setBrush(face);
                painter.drawRect(r.adjusted(0, 0, -1, -1));
                painter.setBrush(Qt::NoBrush);
                r.adjust(1, 1, -1, -1);
                // Moves glyph and caption one pixel right and down while the button is held.
                offset = QPoint(1, 1);
            } else {
                QPalette framePalette = palette();
                if (!enabled)
                    framePalette.setCurrentColorGroup(QPalette::Disabled);
                const QBrush fill(face);
                qDrawWinButton(&painter, r, framePalette, false, &fill);
                r.adjust(2, 2, -2, -2);
            }
            // The pressed and raised frames take different insets. Resetting to one common
            // rectangle means the content of an active button moves by the offset alone when
            // pressed.
            if (active)
                r = client.adjusted(1, 1, -1, -1);
        }
        DrawGlyphAndCaption(painter, r, offset, state);
        // Needs the real keyboard focus: a default button that merely looks active gets the dark
        // outline but no fence.
        if (!FFlat && active && hasFocus() && FDrawFocusFence) {
            QPen pen(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(client.adjusted(4, 4, -5, -5));
        }
        if (FDropdownMenu) {
            // On a button of 75 by 25 the arrow's corners are (66,11), (70,11) and (68,13), a
            // small triangle pointing down near the right edge.
            const int x = width() - 9, y = height() / 2 - 1;
            const QPolygon arrow({QPoint(x, y), QPoint(x + 4, y), QPoint(x + 2, y + 2)});
            const QColor color =
                enabled ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Dark);
            painter.setPen(enabled ? QPen(color) : QPen(Qt::NoPen));
            painter.setBrush(color);
            painter.drawPolygon(arrow);
        }
    });
}

// Serves the palette page only; KelButtonClasses above registers the class independently of this
// call.
void KelButton::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelButton::StaticClassInfo()});
}
