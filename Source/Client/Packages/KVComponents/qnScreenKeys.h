#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include <QChar>
#include <QFrame>

#include <functional>
#include <vector>

using TqnScreenKeyClickKey = std::function<void(TObject *sender, QChar key)>;

struct TqnScreenKey {
    QString Caption;
    // Also the virtual-key code.
    QChar PressValue;
};

// An on-screen key pad (letters, digits, space, backspace) that types into the focused field.
class KVCOMPONENTS_EXPORT TqnScreenKeys : public QFrame, public TControl {
    Q_OBJECT
    KV_CLASS(TqnScreenKeys, TControl)

public:
    explicit TqnScreenKeys(TComponent *owner = nullptr);
    ~TqnScreenKeys() override;

    int ButtonsPerRow() const { return FButtonsPerRow; }
    void SetButtonsPerRow(int value);
    bool SimulateKeyStroke() const { return FSimulateKeyStroke; }
    void SetSimulateKeyStroke(bool value) { FSimulateKeyStroke = value; }
    const std::vector<TqnScreenKey> &Keys() const { return FKeys; }
    int RowCount() const { return FRowCount; }
    int ButtonWidth() const { return FButtonWidth; }
    int ButtonHeight() const { return FButtonHeight; }
    // The key under a point of the pad, -1 when none.
    int KeyAt(const QPoint &point) const;
    QRect CellRect(int key) const;
    // What a mouse-down on a key does: the key stroke, then OnClickKey.
    void PressKey(int key);

    TqnScreenKeyClickKey OnClickKey;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CalcCells();

    int FButtonHeight = 0;
    int FButtonWidth = 0;
    int FRowCount = 1;
    std::vector<TqnScreenKey> FKeys;
    int FButtonsPerRow = 5;
    bool FSimulateKeyStroke = true;
};

namespace qnScreenKeys {
KVCOMPONENTS_EXPORT void Register();
} // namespace qnScreenKeys
