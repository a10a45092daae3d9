/*
 * Collects handwriting on a widget, draws it and converts it to bytes or an image. TInkCollector
 * filters the window's mouse, pen and touch events into strokes, kept in ink units so that they do
 * not depend on pixels; TInkPanel paints them through Draw. TDigitalInkIO writes strokes to a
 * stream and renders them, either from a collector or from saved bytes. TfraDigitalInk owns the
 * collector and the converter, makes them in AfterConstruction and frees them in
 * BeforeDestruction, so its ink methods belong between those two calls.
 */
#include "uDigitalInk.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTouchEvent>

KV_DEFINE_CLASS(TfraDigitalInk, TZOLTFrame)

namespace {

QString InkText(const char *Source) {
    return QCoreApplication::translate("uDigitalInk", Source);
}

// Ink units per inch (hundredths of a millimetre) and the screen's pixels per inch.
constexpr double InkPerInch = 2540.0;
// One pixel is 2540 / 96, about 26.5 ink units, so rounding to whole units keeps neighbouring
// pixels apart.
constexpr double PixelsPerInch = 96.0;

const QByteArray InkMagic = QByteArrayLiteral("KVINK");
constexpr quint8 InkVersion = 1;
// What a stream may hold, so that a damaged one cannot ask for endless memory.
constexpr quint32 MaxStrokes = 100000;
// Counted over all strokes of a stream together, not for each stroke.
constexpr quint32 MaxPoints = 1000000;

[[noreturn]] void ParamsMissing() {
    throw Exception(QStringLiteral("TDigitalInkIO: one or more params not assigned!"));
}

// The image is just as large as the ink, and drawing from the extent's top left corner removes the
// empty margin before it. Without strokes the extent is empty, and the result is a single
// transparent pixel.
void RenderStrokes(const TInkCollector &Source, QImage &Bitmap) {
    const QRect Extent = Source.Measure();
    const QPointF Size = TInkCollector::ToPixels(QPoint(Extent.width(), Extent.height()));
    Bitmap = QImage(qMax(1, qCeil(Size.x())), qMax(1, qCeil(Size.y())),
                    QImage::Format_ARGB32_Premultiplied);
    Bitmap.fill(Qt::transparent);
    QPainter Painter(&Bitmap);
    Source.Draw(Painter, Extent.topLeft());
}

} // namespace

// -- the collector

TInkCollector::TInkCollector(QWidget *Window)
    : FWindow(Window) {
    // A collector without a window is allowed: it serves as a plain holder of strokes to measure
    // and draw.
    if (FWindow) {
        FWindow->installEventFilter(this);
        FWindow->setAttribute(Qt::WA_AcceptTouchEvents);
    }
}

TInkCollector::~TInkCollector() {
    if (FWindow)
        FWindow->removeEventFilter(this);
}

void TInkCollector::DeleteStrokes() {
    FStrokes.clear();
    // Ends a stroke still under the pen; the moves that follow are ignored until the next press.
    FDrawing = false;
    if (FWindow)
        FWindow->update();
}

// Half an inch, 48 pixels, becomes 1270 units, and ToPixels turns these back into 48.
QPoint TInkCollector::ToInk(QPointF Pixels) {
    return QPoint(qRound(Pixels.x() * InkPerInch / PixelsPerInch),
                  qRound(Pixels.y() * InkPerInch / PixelsPerInch));
}

QPointF TInkCollector::ToPixels(QPoint Ink) {
    return QPointF(Ink.x() * PixelsPerInch / InkPerInch, Ink.y() * PixelsPerInch / InkPerInch);
}

QRect TInkCollector::Measure() const {
    QRect Extent;
    for (const TInkStroke &Stroke : FStrokes) {
        // The pen reaches half its width beyond each point, rounded up. At width 100 each point
        // covers 101 x 101 units, so points at 0,0 and 1000,0 measure 1101 x 101. Leaving this out
        // would clip the edges of a rendered image.
        const int Half = (Stroke.PenWidth + 1) / 2;
        for (const QPoint &P : Stroke.Points)
            Extent |= QRect(P.x() - Half, P.y() - Half, 2 * Half + 1, 2 * Half + 1);
    }
    return Extent;
}

void TInkCollector::Draw(QPainter &Painter, QPoint Origin) const {
    Painter.setRenderHint(QPainter::Antialiasing);
    for (const TInkStroke &Stroke : FStrokes) {
        if (Stroke.Points.empty())
            continue;
        // Width 100 comes to about 3.8 pixels; thinner pens are kept at one pixel so that they
        // stay visible.
        QPen Pen(Stroke.Color, qMax(1.0, Stroke.PenWidth * PixelsPerInch / InkPerInch),
                 Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        Painter.setPen(Pen);
        QPainterPath Path(ToPixels(Stroke.Points.front() - Origin));
        for (size_t i = 1; i < Stroke.Points.size(); ++i)
            Path.lineTo(ToPixels(Stroke.Points[i] - Origin));
        // A path with one point has no line to stroke, so a mere tap is drawn as a dot.
        if (Stroke.Points.size() == 1)
            Painter.drawPoint(ToPixels(Stroke.Points.front() - Origin));
        else
            Painter.drawPath(Path);
    }
}

void TInkCollector::Begin(QPointF At) {
    TInkStroke Stroke;
    Stroke.PenWidth = FDefaultPenWidth;
    // A new stroke gets its first point at once; Extend relies on that when it compares with the
    // last point.
    Stroke.Points.push_back(ToInk(At));
    FStrokes.push_back(std::move(Stroke));
    FDrawing = true;
    FWindow->update();
}

void TInkCollector::Extend(QPointF At) {
    if (!FDrawing || FStrokes.empty())
        return;
    const QPoint P = ToInk(At);
    // Events that round to the same ink position add no second point.
    if (FStrokes.back().Points.back() != P)
        FStrokes.back().Points.push_back(P);
    FWindow->update();
}

// Mouse, pen and touch all draw; a pen's own events come first, so the mouse events Qt makes
// from them are not counted twice.
bool TInkCollector::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched != FWindow || !FEnabled)
        return QObject::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::TabletPress:
    case QEvent::MouseButtonPress: {
        const auto *Pointer = static_cast<QSinglePointEvent *>(Event);
        if (Pointer->button() == Qt::LeftButton || Event->type() == QEvent::TabletPress) {
            Begin(Pointer->position());
            Event->accept();
            return true;
        }
        break;
    }
    case QEvent::TabletMove:
    case QEvent::MouseMove:
        // Moves without a stroke under way, such as hovering or dragging with the right button, go
        // on to the widget as usual.
        if (FDrawing) {
            Extend(static_cast<QSinglePointEvent *>(Event)->position());
            Event->accept();
            return true;
        }
        break;
    case QEvent::TabletRelease:
    case QEvent::MouseButtonRelease:
        if (FDrawing) {
            // The release position is added too, so the line reaches the place where the pen was
            // lifted.
            Extend(static_cast<QSinglePointEvent *>(Event)->position());
            FDrawing = false;
            Event->accept();
            return true;
        }
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        const auto *Touch = static_cast<QTouchEvent *>(Event);
        if (Touch->points().isEmpty())
            break;
        // Only the first touch point draws; a second finger adds nothing.
        const QPointF At = Touch->points().front().position();
        if (Event->type() == QEvent::TouchBegin)
            Begin(At);
        else
            Extend(At);
        if (Event->type() == QEvent::TouchEnd)
            FDrawing = false;
        Event->accept();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(Watched, Event);
}

// -- the converter

QByteArray TDigitalInkIO::Serialize(const std::vector<TInkStroke> &Strokes) {
    // Little-endian layout: the mark (5 bytes), version (1) and stroke count (4), then for each
    // stroke width, colour and point count (12) and 8 bytes a point. One stroke of two points
    // takes 10 + 12 + 16 = 38 bytes. Deserialize reads the same order, so a change to the layout
    // must be made in both and needs a new InkVersion.
    QByteArray Bytes;
    QDataStream Out(&Bytes, QIODevice::WriteOnly);
    Out.setByteOrder(QDataStream::LittleEndian);
    Out.writeRawData(InkMagic.constData(), int(InkMagic.size()));
    Out << InkVersion << quint32(Strokes.size());
    for (const TInkStroke &Stroke : Strokes) {
        Out << quint32(qMax(0, Stroke.PenWidth)) << quint32(Stroke.Color.rgba())
            << quint32(Stroke.Points.size());
        for (const QPoint &P : Stroke.Points)
            Out << qint32(P.x()) << qint32(P.y());
    }
    return Bytes;
}

std::vector<TInkStroke> TDigitalInkIO::Deserialize(const QByteArray &Bytes) {
    auto Bad = [] { throw Exception(InkText("The data is not digital ink of this system.")); };
    if (!Bytes.startsWith(InkMagic))
        Bad();
    QDataStream In(Bytes.mid(InkMagic.size()));
    In.setByteOrder(QDataStream::LittleEndian);
    quint8 Version = 0;
    quint32 Count = 0;
    In >> Version >> Count;
    if (In.status() != QDataStream::Ok || Version != InkVersion || Count > MaxStrokes)
        Bad();
    std::vector<TInkStroke> Strokes;
    quint64 TotalPoints = 0;
    for (quint32 s = 0; s < Count; ++s) {
        quint32 Width = 0, Rgba = 0, Points = 0;
        In >> Width >> Rgba >> Points;
        // The sum is 64 bits wide, so 32-bit counts from a damaged stream cannot wrap it round to
        // a small number. The checks come before reserve(), which would otherwise allocate
        // whatever the stream claims.
        TotalPoints += Points;
        // Each point takes 8 bytes: a count the bytes cannot hold is damage.
        if (In.status() != QDataStream::Ok || TotalPoints > MaxPoints ||
            quint64(Points) * 8 > quint64(Bytes.size()))
            Bad();
        TInkStroke Stroke;
        // Capped while still unsigned, so a huge value cannot turn negative as an int.
        Stroke.PenWidth = int(qMin<quint32>(Width, 100000));
        Stroke.Color = QColor::fromRgba(Rgba);
        Stroke.Points.reserve(Points);
        for (quint32 p = 0; p < Points; ++p) {
            qint32 X = 0, Y = 0;
            In >> X >> Y;
            Stroke.Points.emplace_back(X, Y);
        }
        // Reading past the end does not raise; it only sets the status, which is why a stroke is
        // tested before it is kept.
        if (In.status() != QDataStream::Ok)
            Bad();
        Strokes.push_back(std::move(Stroke));
    }
    return Strokes;
}

void TDigitalInkIO::RenderToBitmap(const TInkCollector *InkColl, QImage *Bitmap) const {
    if (!InkColl || !Bitmap)
        ParamsMissing();
    RenderStrokes(*InkColl, *Bitmap);
}

void TDigitalInkIO::SaveInkToStream(const TInkCollector *InkColl, TStream *Stream) const {
    if (!InkColl || !Stream)
        ParamsMissing();
    const QByteArray Bytes = Serialize(InkColl->Strokes());
    Stream->SetPosition(0);
    // Sets the exact size, so that longer content from before leaves no tail behind the ink. The
    // stream is left at its start, ready to be read.
    Stream->SetSize(Bytes.size());
    Stream->SetPosition(0);
    Stream->WriteBuffer(Bytes.constData(), Bytes.size());
    Stream->SetPosition(0);
}

void TDigitalInkIO::RenderToBitmapFromStream(TStream *Stream, QImage *Bitmap) const {
    if (!Stream || !Bitmap)
        ParamsMissing();
    Stream->SetPosition(0);
    const QByteArray Bytes = Stream->ReadBytes();
    // Exists only to give RenderStrokes a collector; Measure and Draw use the strokes and never
    // the window.
    TInkCollector Windowless;
    Windowless.Strokes() = Deserialize(Bytes);
    RenderStrokes(Windowless, *Bitmap);
}

// -- the frame

TInkPanel::TInkPanel(QWidget *Parent)
    : QWidget(Parent) {
    // Tells Qt that the content is fixed to the top left corner, as the ink is, so enlarging the
    // panel repaints only the newly exposed part.
    setAttribute(Qt::WA_StaticContents);
    setAutoFillBackground(true);
    QPalette Colors = palette();
    Colors.setColor(QPalette::Window, Qt::white);
    setPalette(Colors);
}

void TInkPanel::paintEvent(QPaintEvent *) {
    // Null until AfterConstruction has set it, and again once BeforeDestruction has begun.
    if (!Collector)
        return;
    QPainter Painter(this);
    Collector->Draw(Painter, QPoint());
}

TfraDigitalInk::TfraDigitalInk(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    resize(400, 200);
    pnlInk = new TInkPanel(this);
    pnlInk->setObjectName(QStringLiteral("pnlInk"));
    pnlInk->setGeometry(0, 0, 400, 200);
    lblNoInk = new QLabel(InkText("This computer does not have digital ink capability installed."),
                          this);
    lblNoInk->setGeometry(8, 8, 384, 20);
    lblNoInk->hide();
}

TfraDigitalInk::~TfraDigitalInk() = default;

void TfraDigitalInk::AfterConstruction() {
    TZOLTFrame::AfterConstruction();
    FInkIO = std::make_unique<TDigitalInkIO>();
    try {
        FInkColl = std::make_unique<TInkCollector>(pnlInk);
        FInkColl->SetEnabled(true);
        // One millimetre in ink units.
        FInkColl->SetDefaultPenWidth(100);
        pnlInk->Collector = FInkColl.get();
        FInkPresent = true;
    } catch (const Exception &) {
        FInkPresent = false;
    }
    lblNoInk->setVisible(!FInkPresent);
}

void TfraDigitalInk::BeforeDestruction() {
    // The panel holds a plain pointer, so it is cleared before the collector goes. The collector
    // in turn is freed while pnlInk still exists, because its destructor removes the event filter
    // from that widget.
    pnlInk->Collector = nullptr;
    FInkColl.reset();
    FInkIO.reset();
    TZOLTFrame::BeforeDestruction();
}

void TfraDigitalInk::Clear() {
    if (FInkColl)
        FInkColl->DeleteStrokes();
    pnlInk->update();
}

void TfraDigitalInk::RenderToBitmap(QImage *Bitmap) const {
    // Without a collector the converter gets null and raises its exception about missing params.
    FInkIO->RenderToBitmap(FInkColl.get(), Bitmap);
}
