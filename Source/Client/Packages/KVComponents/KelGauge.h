#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include <QWidget>

// System colors the layer does not name yet; the controls of this package resolve them.
inline constexpr TColor clActiveCaption = TColor(0xFF000002u);
inline constexpr TColor clInactiveCaption = TColor(0xFF000003u);
inline constexpr TColor clCaptionText = TColor(0xFF000009u);
// ColorToQColor with the caption colors above.
KVCOMPONENTS_EXPORT QColor KelColorToQColor(TColor color, const QPalette &palette);

enum class TBevelStyle { bsNone, bsLowered, bsRaised };
enum class TBarOrientation { boHorizontal, boVertical };

KVCOMPONENTS_EXPORT const TEnumInfo &BevelStyleInfo();
KVCOMPONENTS_EXPORT const TEnumInfo &BarOrientationInfo();

// A progress bar of separate boxes, lit from the start as the value grows.
class KVCOMPONENTS_EXPORT TKelGauge : public QWidget, public TControl {
    Q_OBJECT
    KV_CLASS(TKelGauge, TControl)

public:
    explicit TKelGauge(TComponent *owner = nullptr);
    ~TKelGauge() override;

    int MinValue() const { return FMinValue; }
    void SetMinValue(int value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value);
    // Values outside MinValue..MaxValue are ignored, not clamped.
    int Progress() const { return FCurValue; }
    void SetProgress(int value);
    void AddProgress(int value);
    double PercentDone() const;
    TBevelStyle BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TBevelStyle value);
    TBarOrientation BarOrientation() const { return FBarOrientation; }
    void SetBarOrientation(TBarOrientation value);
    TColor BoxColor() const { return FBoxColor; }
    void SetBoxColor(TColor value);
    int BoxCount() const { return FBoxCount; }
    void SetBoxCount(int value);
    int BoxWidth() const { return FBoxWidth; }
    void SetBoxWidth(int value);
    bool Rainbow() const { return FRainbow; }
    void SetRainbow(bool value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);

    // The box count follows a new length.
    void SetBounds(int left, int top, int width, int height);
    // How many boxes are lit at the current value.
    int LitBoxes() const;
    // The box rectangles in drawing order (first lit first).
    QList<QRect> BoxRects() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int BarLength() const;

    int FMinValue = 0;
    int FMaxValue = 100;
    int FCurValue = 0;
    TBevelStyle FBevelStyle = TBevelStyle::bsLowered;
    TBarOrientation FBarOrientation = TBarOrientation::boHorizontal;
    TColor FBoxColor = clHighlight;
    int FBoxCount = 20;
    int FBoxWidth = 12;
    bool FRainbow = false;
    bool FParentColor = false;
};

namespace KelGauge {
KVCOMPONENTS_EXPORT void Register();
} // namespace KelGauge
