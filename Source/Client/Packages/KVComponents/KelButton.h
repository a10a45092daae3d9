#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <array>

enum class TKelButtonKind {
    kbkCustom,
    kbkOK,
    kbkCancel,
    kbkHelp,
    kbkYes,
    kbkNo,
    kbkClose,
    kbkAbort,
    kbkRetry,
    kbkIgnore,
    kbkAll
};
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TButtonStyle { bsAutoDetect, bsWin31, bsNew };
enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
// 1 to 4.
using TNumGlyphs = int;

KVCOMPONENTS_EXPORT const TEnumInfo &KelButtonKindInfo();
KVCOMPONENTS_EXPORT const TEnumInfo &ButtonLayoutInfo();
KVCOMPONENTS_EXPORT const TEnumInfo &ButtonStyleInfo();

// The push button of the dialogs and editors: draws itself with a glyph beside its caption, can
// be flat with a hover frame, can drop down a menu, and has kinds that make it the default or
// cancel button of its form, open help or close the form.
class KVCOMPONENTS_EXPORT TKelButton : public QPushButton, public TControl {
    Q_OBJECT
    KV_CLASS(TKelButton, TControl)

public:
    explicit TKelButton(TComponent *owner = nullptr);
    ~TKelButton() override;

    QString Caption() const override { return text(); }
    void SetCaption(const QString &value) override;
    // Escape clicks the button.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value);
    // Enter clicks the button while another control of the form has the focus.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool ClickOnReturn() const { return FClickOnReturn; }
    void SetClickOnReturn(bool value) { FClickOnReturn = value; }
    bool DrawFocusFence() const { return FDrawFocusFence; }
    void SetDrawFocusFence(bool value);
    // An image strip of NumGlyphs images: up, disabled, down, exclusive. Its lower-left pixel
    // is the transparent color.
    const QImage &Glyph() const { return FGlyph; }
    void SetGlyph(const QImage &value);
    // The glyph as stored in form data: only one given by code or data, not the kind's own.
    QByteArray GlyphData() const;
    void SetGlyphData(const QByteArray &value);
    TKelButtonKind Kind() const;
    void SetKind(TKelButtonKind value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    // -1 centres glyph and caption.
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs value);
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle value) { FStyle = value; }
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    // Not owned; cleared when the menu goes.
    QMenu *DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(QMenu *value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

    // The button framed as its form's active one: it has the focus, or it is the default
    // button and no other button has.
    bool IsFocused() const;
    bool MouseInControl() const { return FMouseInControl; }

    // What a click does: help, closing the form, the drop-down menu, else OnClick and the
    // modal result.
    void Click() override;
    QSize sizeHint() const override;

protected:
    void ColorChanged() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Changed();
    void AdjustAutoSize();
    void WatchWindow();
    QImage StateImage(TButtonState state) const;
    int GlyphWidth() const;
    void DrawGlyphAndCaption(QPainter &painter, const QRect &client, const QPoint &offset,
                             TButtonState state);

    QImage FGlyph;
    mutable std::array<QImage, 4> FPrepared;
    mutable bool FPreparedValid = false;
    TButtonStyle FStyle = TButtonStyle::bsAutoDetect;
    TKelButtonKind FKind = TKelButtonKind::kbkCustom;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int FSpacing = 4;
    int FMargin = -1;
    TNumGlyphs FNumGlyphs = 1;
    TModalResult FModalResult = mrNone;
    bool FCancel = false;
    bool FDefault = false;
    bool FModifiedGlyph = false;
    bool FClickOnReturn = true;
    bool FDrawFocusFence = true;
    bool FFlat = false;
    bool FMouseInControl = false;
    bool FTransparent = false;
    bool FShowCaption = true;
    bool FAutoSize = false;
    QPointer<QMenu> FDropdownMenu;
    QPointer<QWidget> FWatchedWindow;
};

namespace KelButton {
KVCOMPONENTS_EXPORT void Register();
} // namespace KelButton
