#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include "RTL/Objects.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class TStream;

// One stroke of handwriting: its points in ink units (hundredths of a millimetre, as pen
// tablets count) and its pen.
struct KVLIB_EXPORT TInkStroke {
    std::vector<QPoint> Points;
    int PenWidth = 100;
    QColor Color = Qt::black;
};

// Collects strokes from the mouse, a pen or a touch screen on the window it is attached to,
// and draws them there.
class KVLIB_EXPORT TInkCollector : public QObject {
    Q_OBJECT

public:
    explicit TInkCollector(QWidget *Window = nullptr);
    ~TInkCollector() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    int DefaultPenWidth() const { return FDefaultPenWidth; }
    void SetDefaultPenWidth(int Value) { FDefaultPenWidth = Value; }
    std::vector<TInkStroke> &Strokes() { return FStrokes; }
    const std::vector<TInkStroke> &Strokes() const { return FStrokes; }
    void DeleteStrokes();
    // The strokes' extent in ink units, pen widths included; empty without strokes.
    QRect Measure() const;
    // Ink units at the screen's 96 pixels per inch.
    static QPoint ToInk(QPointF Pixels);
    static QPointF ToPixels(QPoint Ink);
    // Draws the strokes with Origin (ink units) at the painter's 0, 0.
    void Draw(QPainter &Painter, QPoint Origin) const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Begin(QPointF At);
    void Extend(QPointF At);
    QWidget *FWindow = nullptr;
    bool FEnabled = false;
    bool FDrawing = false;
    int FDefaultPenWidth = 53;
    std::vector<TInkStroke> FStrokes;
};

// Stateless converter between a collector's strokes, streams in the system's own stroke format
// (see README.md beside this unit) and bitmaps. Each operation raises
// "TDigitalInkIO: one or more params not assigned!" for a missing argument.
class KVLIB_EXPORT TDigitalInkIO : public TObject {
public:
    // The bitmap sized to the strokes' extent, transparent, with the strokes drawn on it.
    void RenderToBitmap(const TInkCollector *InkColl, QImage *Bitmap) const;
    // The strokes written from position 0, the stream's size set to them, its position left at 0.
    void SaveInkToStream(const TInkCollector *InkColl, TStream *Stream) const;
    void RenderToBitmapFromStream(TStream *Stream, QImage *Bitmap) const;

    static QByteArray Serialize(const std::vector<TInkStroke> &Strokes);
    // Raises Exception for bytes that are not a stroke stream of this format (or pass its caps).
    static std::vector<TInkStroke> Deserialize(const QByteArray &Bytes);
};

// The panel the ink frame collects on.
class KVLIB_EXPORT TInkPanel : public QWidget {
    Q_OBJECT

public:
    explicit TInkPanel(QWidget *Parent = nullptr);
    TInkCollector *Collector = nullptr;

protected:
    void paintEvent(QPaintEvent *Event) override;
};

// Handwriting captured on a panel: strokes in, a stream or a bitmap out. Where no pointer can
// draw (no collector could be made) the frame says so and stays empty.
class KVLIB_EXPORT TfraDigitalInk : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraDigitalInk, TZOLTFrame)

public:
    explicit TfraDigitalInk(TComponent *AOwner);
    ~TfraDigitalInk() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool InkPresent() const { return FInkPresent; }
    TInkCollector *InkColl() const { return FInkColl.get(); }
    const TDigitalInkIO *InkIO() const { return FInkIO.get(); }
    void Clear();
    void RenderToBitmap(QImage *Bitmap) const;

    TInkPanel *pnlInk = nullptr;
    QLabel *lblNoInk = nullptr;

private:
    std::unique_ptr<TDigitalInkIO> FInkIO;
    std::unique_ptr<TInkCollector> FInkColl;
    bool FInkPresent = false;
};
