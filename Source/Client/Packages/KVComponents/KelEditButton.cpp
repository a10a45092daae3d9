/*
 * Builds a one-line edit that carries a push button inside its right end. The constructor creates
 * the button and gives it a drop-down arrow, and the property setters keep a field here and pass
 * the value on to the button. Geometry goes through PlaceButton, which runs on construction, on
 * resize and when the button is shown or hidden. A click on the button runs the handler given to
 * SetOnButtonClick, while a click in the edit itself goes to Click.
 */
#include "KelEditButton.h"

#include "KelButton.h"

#include "UI/Guard.h"
#include "UI/Resources.h"

#include <QMouseEvent>
#include <QStyle>

namespace {
const TClassRegistrar KelEditButtonClasses({&TKelEditButton::StaticClassInfo()});
} // namespace

KV_BEGIN_CLASS(TKelEditButton, TControl)
    .Property("Text", &TKelEditButton::Text, &TKelEditButton::SetText)
    .Property("Glyph", &TKelEditButton::GlyphData, &TKelEditButton::SetGlyphData)
    .Property("ReadOnly", &TKelEditButton::ReadOnly, &TKelEditButton::SetReadOnly)
    .Default(false)
    .Property("ButtonVisible", &TKelEditButton::ButtonVisible, &TKelEditButton::SetButtonVisible)
    .Default(true)
    .Property("ButtonHint", &TKelEditButton::ButtonHint, &TKelEditButton::SetButtonHint)
    .Property("ButtonShowHint", &TKelEditButton::ButtonShowHint, &TKelEditButton::SetButtonShowHint)
    .Default(true)
    .Property("ButtonTabStop", &TKelEditButton::ButtonTabStop, &TKelEditButton::SetButtonTabStop)
    .Default(false);
KV_END_CLASS

TKelEditButton::TKelEditButton(TComponent *owner)
    : QLineEdit(nullptr)
    , TControl(owner, this)
    // Qt's child only: as a component of its own it would be written into the form data.
    , bbnButton(new TKelButton(nullptr)) {
    bbnButton->SetParent(this);
    bbnButton->SetShowHint(true);
    bbnButton->SetTabStop(false);
    resize(101, 21);
    QImage glyph;
    // Set on the button directly, not through SetGlyph, so FOwnGlyph stays false and the arrow is
    // not taken for a glyph of the form's own.
    if (LoadResourceImage(KVComponentsResourceHandle(), QStringLiteral("KelDatePickerDropDown"),
                          QStringLiteral("BITMAP"), glyph))
        bbnButton->SetGlyph(glyph);
    // textChanged fires for typing and for setText alike, so both reach Change.
    connect(this, &QLineEdit::textChanged, this, [this] { Guarded([&] { Change(); }); });
    // Qt holds back the resize event of a hidden widget, so the first placing is done by hand.
    PlaceButton();
}

TKelEditButton::~TKelEditButton() = default;

const QImage &TKelEditButton::Glyph() const {
    return bbnButton->Glyph();
}

void TKelEditButton::SetGlyph(const QImage &value) {
    if (value.isNull())
        return;
    bbnButton->SetGlyph(value);
    FOwnGlyph = true;
}

// Empty while the button still shows the arrow from the constructor.
QByteArray TKelEditButton::GlyphData() const {
    return FOwnGlyph ? ImageToStreamData(Glyph()) : QByteArray();
}

void TKelEditButton::SetGlyphData(const QByteArray &value) {
    SetGlyph(ImageFromStreamData(value));
}

void TKelEditButton::SetOnButtonClick(TNotifyEvent value) {
    // Copy first, move second: after the move value no longer holds the handler.
    FOnButtonClick = value;
    bbnButton->OnClick = std::move(value);
}

void TKelEditButton::SetButtonVisible(bool value) {
    // Set before PlaceButton, which reads it to choose the text margin.
    FButtonVisible = value;
    bbnButton->SetVisible(value);
    PlaceButton();
}

void TKelEditButton::SetButtonHint(const QString &value) {
    FButtonHint = value;
    bbnButton->SetHint(value);
}

void TKelEditButton::SetButtonShowHint(bool value) {
    FButtonShowHint = value;
    bbnButton->SetShowHint(value);
}

void TKelEditButton::SetButtonTabStop(bool value) {
    FButtonTabStop = value;
    bbnButton->SetTabStop(value);
}

// Works from FButtonVisible, as isVisible is also false while the form is hidden. With a frame of
// 2, an edit of 101 by 21 gets a button of side 17 at x 82, y 2, and a right text margin of 17
// that keeps the text from running under it.
void TKelEditButton::PlaceButton() {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int side = std::max(0, height() - 2 * frame);
    bbnButton->SetBounds(width() - frame - side, frame, side, side);
    setTextMargins(0, 0, FButtonVisible ? side : 0, 0);
}

void TKelEditButton::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    Guarded([&] { PlaceButton(); });
}

void TKelEditButton::changeEvent(QEvent *event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Guarded([&] { bbnButton->SetEnabled(isEnabled()); });
}

void TKelEditButton::mouseReleaseEvent(QMouseEvent *event) {
    QLineEdit::mouseReleaseEvent(event);
    // A press that is dragged out and released outside the edit is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Guarded([&] { Click(); });
}

void KelEditButton::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelEditButton::StaticClassInfo()});
}
