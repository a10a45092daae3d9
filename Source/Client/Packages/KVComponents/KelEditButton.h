#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include <QImage>
#include <QLineEdit>

class TKelButton;

// A one-line edit with a small button at its right end: a square of the edit's inner height.
class KVCOMPONENTS_EXPORT TKelEditButton : public QLineEdit, public TControl {
    Q_OBJECT
    KV_CLASS(TKelEditButton, TControl)

public:
    explicit TKelEditButton(TComponent *owner = nullptr);
    ~TKelEditButton() override;

    TKelButton *Button() const { return bbnButton; }
    // The button's glyph: the drop-down arrow until form data or code gives another; an empty
    // image is ignored.
    const QImage &Glyph() const;
    void SetGlyph(const QImage &value);
    // Stored in form data only when code or data gave one.
    QByteArray GlyphData() const;
    void SetGlyphData(const QByteArray &value);
    // Called with the button as sender.
    const TNotifyEvent &OnButtonClick() const { return FOnButtonClick; }
    void SetOnButtonClick(TNotifyEvent value);
    bool ButtonVisible() const { return FButtonVisible; }
    void SetButtonVisible(bool value);
    const QString &ButtonHint() const { return FButtonHint; }
    void SetButtonHint(const QString &value);
    bool ButtonShowHint() const { return FButtonShowHint; }
    void SetButtonShowHint(bool value);
    bool ButtonTabStop() const { return FButtonTabStop; }
    void SetButtonTabStop(bool value);
    QString Text() const { return text(); }
    void SetText(const QString &value) { setText(value); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value) { setReadOnly(value); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void PlaceButton();

    TKelButton *bbnButton;
    bool FOwnGlyph = false;
    TNotifyEvent FOnButtonClick;
    bool FButtonVisible = true;
    QString FButtonHint;
    bool FButtonShowHint = true;
    bool FButtonTabStop = false;
};

namespace KelEditButton {
KVCOMPONENTS_EXPORT void Register();
} // namespace KelEditButton
