/*
 * Draws one page of a chart with QPainter and turns that drawing into images, pictures and PNG
 * data. Draw makes a painter object for a single drawing; its Run takes strips for title, foot and
 * legend off the rectangle and gives what is left either to a pie or to axes and series. DrawAxes
 * has to run before DrawSeries, as it works out the plot rectangle, the value ranges and the bar
 * layout that the series are placed by. Lengths are multiples of U, so the layout follows the
 * device's resolution. The check box places found on the way go back to the chart for
 * LegendCheckBoxAt.
 */
#include "Charts/Chart.h"

#include "RTL/FormatUtils.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

// Hatchings that tell pie slices apart on paper without colour.
constexpr Qt::BrushStyle ChartPatterns[] = {
    Qt::SolidPattern,  Qt::BDiagPattern,  Qt::CrossPattern,     Qt::Dense5Pattern,
    Qt::FDiagPattern,  Qt::HorPattern,    Qt::DiagCrossPattern, Qt::VerPattern,
    Qt::Dense3Pattern, Qt::Dense6Pattern, Qt::Dense1Pattern,    Qt::Dense7Pattern};

// The values an axis covers. MapX and MapY divide by Span, so DrawAxes makes sure that it is above
// 0 before anything is mapped.
struct TRange {
    double Min = 0;
    double Max = 1;
    double Span() const { return Max - Min; }
};

// A step of 1, 2 or 5 times a power of ten giving about Want intervals.
double NiceStep(double Span, int Want) {
    // Zero and negative spans have no usable logarithm, and infinity or NaN would spoil the step;
    // 1 keeps the callers' loops and divisions going.
    if (Span <= 0 || !std::isfinite(Span))
        return 1;
    // For a span of 230 and 5 intervals Raw is 46, Power 10 and Unit 4.6, which goes up to 5 and
    // gives a step of 50. As the unit is rounded up, there come fewer intervals rather than more.
    const double Raw = Span / std::max(1, Want);
    const double Power = std::pow(10.0, std::floor(std::log10(Raw)));
    const double Unit = Raw / Power;
    return Power * (Unit <= 1 ? 1 : Unit <= 2 ? 2 : Unit <= 5 ? 5 : 10);
}

// The step sets the decimals, so labels along an axis share one precision: a step of 0.5 gives
// one, 0.05 gives two, 1 or more gives none, and six is the most.
QString NumberText(double Value, double Step) {
    const int Decimals = Step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(Step))));
    // Adding up steps can leave a tiny rest such as -1e-17 where 0 is meant, which would be
    // printed as "-0".
    if (std::abs(Value) < Step * 1e-9)
        Value = 0;
    return QString::number(Value, 'f', Decimals);
}

// Holds the state of one drawing. It keeps references to the chart and the painter and so must not
// outlive either; Draw makes it on the stack and takes LegendBoxes from it afterwards.
class TChartPainter {
public:
    TChartPainter(TCustomChart &Chart, QPainter &Painter, const QRectF &Rect)
        : C(Chart)
        , P(Chart.Props)
        , Pt(Painter)
        , R(Rect) {
        const QPaintDevice *Device = Painter.device();
        // U is the device's pixels for one pixel at 96 dpi: 1 at 96 dpi, 3.125 at 300 dpi. The
        // floor of 0.25 keeps lines and gaps from vanishing on a device that reports a very low
        // resolution.
        U = Device ? std::max(0.25, Device->logicalDpiY() / 96.0) : 1.0;
        const int PerPage = P.MaxPointsPerPage;
        // From is the first index of the page and To is one past its last: page 2 at 10 a page
        // gives 10 and 20. Without paging To stays at -1, which means up to the end of the series.
        if (PerPage > 0) {
            From = (Chart.Page() - 1) * PerPage;
            To = From + PerPage;
        }
    }

    void Run();

    // Where the legend's check boxes were drawn, and their series.
    QList<std::pair<QRectF, int>> LegendBoxes;

private:
    // Sized in pixels through U, so text grows in step with the gaps around it: 12 points are 16
    // pixels when U is 1. Qt wants a pixel size above 0, hence the lower bound.
    QFont Font(double Points, bool Bold = false) const {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(std::max(1, int(std::lround(Points * U * 96.0 / 72.0))));
        f.setBold(Bold);
        return f;
    }
    // In monochrome, filled areas become grey of the same brightness and keep their alpha; lines
    // and texts go through Line instead, which makes them plain black.
    QColor Fill(std::uint32_t c) const {
        const QColor Color = QColor::fromRgba(c);
        if (!P.Monochrome)
            return Color;
        const int g = qGray(Color.rgb());
        return QColor(g, g, g, Color.alpha());
    }
    QColor Line(std::uint32_t c) const {
        return P.Monochrome ? QColor(Qt::black) : QColor::fromRgba(c);
    }
    // A colour set on the point wins. Otherwise a pie takes the palette by slice number, and other
    // kinds take the colour of their series. The legend uses this too, so its swatches match the
    // drawing.
    QColor PointColor(const TChartSeries &s, const TChartPoint &Point, int Index) const {
        if (Point.Color != ChartNoColor)
            return Fill(Point.Color);
        return Fill(s.Kind == TChartSeriesKind::Pie ? ChartPaletteColor(Index) : s.Color);
    }
    bool OnPage(int Index) const { return Index >= From && (To < 0 || Index < To); }
    // May be less than From: a series of 5 points on page 2 at 10 a page ends at 5 while From is
    // 10. Loops from From to this end then do nothing, but code that needs a first point has to
    // check.
    int PageEnd(const TChartSeries &s) const {
        return To < 0 ? s.Count() : std::min(To, s.Count());
    }

    QRectF DrawTitle(const TChartTitle &t, QRectF Area, bool Top);
    QRectF DrawLegend(QRectF Area);
    void DrawPie(const TChartSeries &s, const QRectF &Area);
    void DrawAxes(QRectF Area);
    void DrawSeries();
    void DrawPointer(const TChartSeries &s, const QPointF &At, const QColor &Color);
    void DrawMark(const TChartSeries &s, const TChartPoint &Point, double Total, QPointF At);
    QString MarkText(const TChartSeries &s, const TChartPoint &Point, double Total) const;
    QString XLabel(double X) const;
    // Linear from the range to the plot; values outside the range land outside the plot, and
    // callers clip or skip them.
    double MapX(double X) const { return Plot.left() + (X - XR.Min) / XR.Span() * Plot.width(); }
    // Measured up from the bottom, because device coordinates grow downwards.
    double MapY(double Y) const { return Plot.bottom() - (Y - YR.Min) / YR.Span() * Plot.height(); }

    TCustomChart &C;
    const TChartProperties &P;
    QPainter &Pt;
    QRectF R;
    double U = 1;
    int From = 0;
    int To = -1;
    QRectF Plot;
    TRange XR;
    TRange YR;
    // The smallest distance between neighbouring points, from which the bar width comes. It starts
    // at infinity so that the first distance found replaces it.
    double XStep = std::numeric_limits<double>::infinity();
    // Set when a visible bar series asks for stacking; all the bar series are then stacked.
    bool Stacked = false;
    // How many bar series share the room at one X.
    int SideBars = 0;
};

// Draws the lines at the top or bottom edge of Area and returns what is left. At the bottom the
// lines are counted back from the edge: two lines of height 10 above 100 start at 80 and 90, so
// they still read downwards. A hidden or empty title takes no room.
QRectF TChartPainter::DrawTitle(const TChartTitle &t, QRectF Area, bool Top) {
    if (!t.Visible || t.Text.isEmpty())
        return Area;
    const QFont f = Font(t.FontSize, t.Bold);
    const QFontMetricsF m(f, Pt.device());
    Pt.setFont(f);
    Pt.setPen(Line(t.FontColor));
    const double H = m.height();
    const int Lines = int(t.Text.size());
    for (int i = 0; i < Lines; ++i) {
        const double Y = Top ? Area.top() + i * H : Area.bottom() - (Lines - i) * H;
        Pt.drawText(QRectF(Area.left(), Y, Area.width(), H), Qt::AlignCenter, t.Text[i]);
    }
    const double Used = Lines * H + 4 * U;
    return Top ? Area.adjusted(0, Used, 0, 0) : Area.adjusted(0, 0, 0, -Used);
}

// The texts of a legend entry in the order they stand; the label is the one left-aligned.
struct TLegendEntry {
    QStringList Cells;
    // The index in Cells of the label; the other cells hold numbers and are right-aligned.
    int LabelCell = 0;
    QColor Color;
    Qt::BrushStyle Style = Qt::SolidPattern;
    bool Pattern = false;
    // A series entry: its series and whether it shows (for a check box).
    int Series = -1;
    // Matters only for entries with a series; those for values keep Series at -1 and get no check
    // box.
    bool Checked = true;
};

// A given format decides alone. Without one, whole numbers show no decimals and others show two: 3
// gives "3" and 1234.5 gives "1234.50". The small tolerance lets a number that is whole but for
// rounding count as whole.
QString ValueText(double Y, const QString &Format = QString()) {
    if (!Format.isEmpty())
        return FormatFloat(Format, Y);
    return NumberText(Y, std::abs(Y - std::round(Y)) > 1e-9 ? 0.01 : 1);
}

// Up to two decimals, as "33.33 %" or "50 %".
QString PercentText(double Part, double Total) {
    // With two decimals there is a point in the text, and the loop stops at it, so zeros in front
    // of it survive: "100.00" becomes "100." and then "100". A total of 0 gives "0 %" rather than
    // a division by zero.
    QString Text = QString::number(Total > 0 ? std::abs(Part) / Total * 100 : 0, 'f', 2);
    while (Text.endsWith(QLatin1Char('0')))
        Text.chop(1);
    if (Text.endsWith(QLatin1Char('.')))
        Text.chop(1);
    return Text + QStringLiteral(" %");
}

// Builds the cells in the order they are drawn. Where the number comes first, LabelCell moves to 1
// so that the label remains the left-aligned cell.
TLegendEntry ValueEntry(TLegendTextStyle Style, const QString &Label, double Y, double Total) {
    TLegendEntry e;
    switch (Style) {
    case TLegendTextStyle::ltsPlain:
        e.Cells = {Label};
        break;
    case TLegendTextStyle::ltsLeftValue:
        e.Cells = {ValueText(Y), Label};
        e.LabelCell = 1;
        break;
    case TLegendTextStyle::ltsRightValue:
        e.Cells = {Label, ValueText(Y)};
        break;
    case TLegendTextStyle::ltsLeftPercent:
        e.Cells = {PercentText(Y, Total), Label};
        e.LabelCell = 1;
        break;
    case TLegendTextStyle::ltsRightPercent:
        e.Cells = {Label, ValueText(Y), PercentText(Y, Total)};
        break;
    }
    return e;
}

// Collects the entries, measures them, takes a strip off Area for the frame and draws into it. The
// rest of Area is returned for the plot; with no entries nothing is drawn and Area comes back
// whole.
QRectF TChartPainter::DrawLegend(QRectF Area) {
    const TChartLegend &L = P.Legend;
    if (!L.Visible)
        return Area;
    QList<TLegendEntry> Entries;
    // The percentages refer to all points of the series, not to the page shown, and use absolute
    // values so that negative points add to the whole. A point without a label is listed by its
    // value.
    const auto AddValues = [&](const TChartSeries &s) {
        double Total = 0;
        for (const TChartPoint &Point : s.Points)
            Total += std::abs(Point.Y);
        const bool Patterns = s.Kind == TChartSeriesKind::Pie && s.UsePatterns;
        for (int i = 0; i < s.Count(); ++i) {
            const TChartPoint &Point = s.Points[i];
            TLegendEntry e = ValueEntry(
                L.TextStyle, Point.Label.isEmpty() ? NumberText(Point.Y, 0.01) : Point.Label,
                Point.Y, Total);
            e.Color = PointColor(s, Point, i);
            // The modulo has to match the number of entries in ChartPatterns, and DrawPie picks by
            // the same rule, so that a slice and its entry carry the same hatching.
            e.Style = Patterns ? ChartPatterns[i % 12] : Qt::SolidPattern;
            e.Pattern = Patterns;
            Entries.append(std::move(e));
        }
    };
    // Finds the series number by comparing addresses, so s has to be a reference to an element of
    // C.Series; with a copy Series would stay -1 and the check box would be missing.
    const auto SeriesEntry = [&](const TChartSeries &s) {
        TLegendEntry e;
        e.Cells = {s.Title};
        e.Color = Fill(s.Color);
        for (int i = 0; i < int(C.Series.size()); ++i)
            if (&C.Series[size_t(i)] == &s)
                e.Series = i;
        e.Checked = s.Visible;
        Entries.append(std::move(e));
    };
    // With check boxes every series is listed, a hidden one unticked.
    const bool AllSeries = L.CheckBoxes && L.LegendStyle != TLegendStyle::lsValues;
    switch (AllSeries ? TLegendStyle::lsSeries : L.LegendStyle) {
    case TLegendStyle::lsAuto:
        for (const TChartSeries &s : C.Series) {
            if (!s.Visible)
                continue;
            if (s.Kind == TChartSeriesKind::Pie) {
                AddValues(s);
                // Leaves the loop over the series, not just the switch: the first visible pie ends
                // the list with its slices.
                break;
            }
            SeriesEntry(s);
        }
        break;
    case TLegendStyle::lsSeries:
        for (const TChartSeries &s : C.Series)
            if (s.Visible || AllSeries)
                SeriesEntry(s);
        break;
    case TLegendStyle::lsValues:
        for (const TChartSeries &s : C.Series)
            if (s.Visible) {
                // The first visible series alone supplies the values.
                AddValues(s);
                break;
            }
        break;
    case TLegendStyle::lsLastValues: {
        // Here the whole for the percentages is the sum of the last values of the visible series:
        // last values of 30 and 10 give 75 % and 25 %.
        double Total = 0;
        for (const TChartSeries &s : C.Series)
            if (s.Visible && s.Count() > 0)
                Total += std::abs(s.Points.last().Y);
        for (const TChartSeries &s : C.Series)
            if (s.Visible && s.Count() > 0) {
                TLegendEntry e = ValueEntry(L.TextStyle, s.Title, s.Points.last().Y, Total);
                e.Color = Fill(s.Color);
                Entries.append(std::move(e));
            }
        break;
    }
    }
    // Must come before the measuring, which counts on at least one column when it works out the
    // gaps.
    if (Entries.isEmpty())
        return Area;
    const QFont f = Font(L.FontSize, L.Bold);
    const QFontMetricsF m(f, Pt.device());
    const double H = m.height() + 2 * U;
    const double Box = m.height() * 0.8;
    const double CellGap = 6 * U;
    // Columns line up across the entries; values stand right-aligned in theirs.
    QList<double> Widths;
    for (const TLegendEntry &e : Entries)
        for (int c = 0; c < e.Cells.size(); ++c) {
            if (Widths.size() <= c)
                Widths.append(0);
            Widths[c] = std::max(Widths[c], m.horizontalAdvance(e.Cells[c]));
        }
    double TextW = 0;
    for (double w : Widths)
        TextW += w;
    // One gap fewer than there are columns.
    TextW += CellGap * (Widths.size() - 1);
    // With CheckBoxes on, the room for a box is kept in every entry, also under lsValues, where
    // the entries have no series and no box is drawn.
    const bool Checks = L.CheckBoxes;
    const double CheckW = Checks ? Box + 4 * U : 0;
    const double EntryW = CheckW + Box + 4 * U + TextW;
    const bool Column =
        L.Alignment == TLegendAlignment::laRight || L.Alignment == TLegendAlignment::laLeft;
    QRectF Frame;
    // A legend at the side is a column with one row for each entry, and its width is held to a
    // third of the area so that the plot keeps most of it. Area is then cut back to the frame's
    // inner edge and a small gap.
    if (Column) {
        const double W = std::min(EntryW + 8 * U, Area.width() / 3);
        const double Left =
            L.Alignment == TLegendAlignment::laRight ? Area.right() - W : Area.left();
        Frame = QRectF(Left, Area.top() + 4 * U, W, Entries.size() * H + 4 * U);
        if (L.Alignment == TLegendAlignment::laRight)
            Area.setRight(Frame.left() - 6 * U);
        else
            Area.setLeft(Frame.right() + 6 * U);
    } else {
        // Above or below the plot, the entries stand in a single row, centred, and the frame is no
        // wider than the area.
        const double W = std::min(Area.width(), Entries.size() * (EntryW + 8 * U));
        const double Top =
            L.Alignment == TLegendAlignment::laBottom ? Area.bottom() - H - 4 * U : Area.top();
        Frame = QRectF(Area.center().x() - W / 2, Top, W, H + 4 * U);
        if (L.Alignment == TLegendAlignment::laBottom)
            Area.setBottom(Frame.top() - 4 * U);
        else
            Area.setTop(Frame.bottom() + 4 * U);
    }
    Pt.setPen(L.Frame ? QPen(Line(0xFF000000), U) : QPen(Qt::NoPen));
    Pt.setBrush(Qt::white);
    Pt.drawRect(Frame);
    Pt.setFont(f);
    for (int i = 0; i < Entries.size(); ++i) {
        const TLegendEntry &e = Entries[i];
        // The step from entry to entry is the row height in a column and the full entry width plus
        // a gap in a row; the latter is the same figure the frame's width was worked out from.
        const QPointF At =
            Column ? QPointF(Frame.left() + 4 * U, Frame.top() + 2 * U + i * H)
                   : QPointF(Frame.left() + 4 * U + i * (EntryW + 8 * U), Frame.top() + 2 * U);
        if (Checks && e.Series >= 0) {
            const QRectF Check(At.x(), At.y() + (H - Box) / 2, Box, Box);
            Pt.setPen(QPen(Line(0xFF000000), U));
            Pt.setBrush(Qt::white);
            Pt.drawRect(Check);
            if (e.Checked) {
                const QPointF Tick[] = {{Check.left() + Box * 0.2, Check.top() + Box * 0.5},
                                        {Check.left() + Box * 0.42, Check.top() + Box * 0.75},
                                        {Check.left() + Box * 0.8, Check.top() + Box * 0.25}};
                Pt.setPen(QPen(Line(0xFF000000), 1.5 * U));
                Pt.drawPolyline(Tick, 3);
            }
            // Kept in the painter's coordinates, for LegendCheckBoxAt to compare a position with.
            LegendBoxes.append({Check, e.Series});
        }
        // Starts after the room for the check box, so that swatches line up whether or not a box
        // was drawn.
        const QRectF Swatch(At.x() + CheckW, At.y() + (H - Box) / 2, Box, Box);
        Pt.setPen(QPen(Line(0xFF000000), U));
        // Painted white first, because a hatched brush covers only its lines and the second
        // rectangle would leave the gaps as they were.
        Pt.setBrush(Qt::white);
        Pt.drawRect(Swatch);
        // Hatching is black in monochrome, as a light grey pattern would be hard to tell from
        // others.
        Pt.setBrush(QBrush(e.Pattern && P.Monochrome ? QColor(Qt::black) : e.Color, e.Style));
        Pt.drawRect(Swatch);
        Pt.setPen(Line(L.FontColor));
        double X = Swatch.right() + 4 * U;
        for (int c = 0; c < e.Cells.size(); ++c) {
            const bool Label = c == e.LabelCell;
            const double W = e.Cells.size() == 1 ? TextW : Widths[c];
            Pt.drawText(QRectF(X, At.y(), W + 2 * U, H),
                        (Label ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, e.Cells[c]);
            X += Widths[c] + CellGap;
        }
    }
    return Area;
}

QString TChartPainter::MarkText(const TChartSeries &s, const TChartPoint &Point,
                                double Total) const {
    // The fallback for the other styles: it stands in for a missing label, and for a percentage
    // when Total is 0. DrawSeries passes 0, so percentages appear on pies alone.
    const QString Value = ValueText(Point.Y, s.Marks.ValueFormat);
    switch (s.Marks.Style) {
    case TSeriesMarksStyle::smsLabel:
        return Point.Label.isEmpty() ? Value : Point.Label;
    case TSeriesMarksStyle::smsPercent:
        return Total > 0 ? QStringLiteral("%1 %").arg(std::abs(Point.Y) / Total * 100, 0, 'f', 0)
                         : Value;
    case TSeriesMarksStyle::smsLabelValue:
        return Point.Label.isEmpty()
                   ? Value
                   : Point.Label + QLatin1Char(s.Marks.MultiLine ? '\n' : ' ') + Value;
    case TSeriesMarksStyle::smsValue:
        break;
    }
    return Value;
}

// At is the point the mark belongs to: the box is centred over it and ends 3 U above it.
void TChartPainter::DrawMark(const TChartSeries &s, const TChartPoint &Point, double Total,
                             QPointF At) {
    const QString Text = MarkText(s, Point, Total);
    const QFont f = Font(7);
    const QFontMetricsF m(f, Pt.device());
    // Split only to measure the box; drawText breaks the text at the line feeds by itself.
    const QStringList Lines = Text.split(QLatin1Char('\n'));
    double Width = 0;
    for (const QString &Line : Lines)
        Width = std::max(Width, m.horizontalAdvance(Line));
    const QSizeF Size(Width + 4 * U, Lines.size() * m.height() + 2 * U);
    const QRectF Box(At.x() - Size.width() / 2, At.y() - Size.height() - 3 * U, Size.width(),
                     Size.height());
    Pt.setFont(f);
    Pt.setPen(QPen(Line(0xFF000000), U));
    Pt.setBrush(P.Monochrome ? QColor(Qt::white) : QColor::fromRgba(s.Marks.BackColor));
    Pt.drawRect(Box);
    Pt.drawText(Box, Qt::AlignCenter, Text);
}

// Draws all points of the series, whatever the page. The slices are drawn in one pass and the
// marks in a second, so that no later slice covers the mark of an earlier one.
void TChartPainter::DrawPie(const TChartSeries &s, const QRectF &Area) {
    double Total = 0;
    int Biggest = -1;
    for (int i = 0; i < s.Count(); ++i) {
        Total += std::abs(s.Points[i].Y);
        // By absolute value, as slices are sized that way; when two are equally big, the first one
        // stays the biggest.
        if (Biggest < 0 || std::abs(s.Points[i].Y) > std::abs(s.Points[Biggest].Y))
            Biggest = i;
    }
    const double Explode = std::clamp(s.ExplodeBiggest, 0, 100) / 100.0;
    // With nothing to move, -1 matches no slice, so Shift gives no offset and the pie keeps its
    // full size.
    if (Explode <= 0)
        Biggest = -1;
    // The pie shrinks so that the moved slice still fits where the whole pie would.
    const double Fit = std::max(1.0, std::min(Area.width(), Area.height()) - 40 * U);
    // With 25 percent and a Fit of 200 the side is 160: the radius of 80 plus a move of 20 reaches
    // 100, which is half of Fit.
    const double Side = Biggest < 0 ? Fit : Fit / (1 + Explode);
    const QRectF Circle(Area.center().x() - Side / 2, Area.center().y() - Side / 2, Side, Side);
    // All values are zero or there are none, so the divisions by Total below would have no result.
    if (Total <= 0)
        return;
    // Where slice i starts and spans, in degrees counter-clockwise from three o'clock.
    const auto Shift = [&](int i, double StartDeg, double SpanDeg) {
        // Only the biggest slice moves, along the line through its middle. The sine is negated
        // because the angles run counter-clockwise while device coordinates grow downwards.
        if (i != Biggest)
            return QPointF();
        const double Mid = (StartDeg + SpanDeg / 2) * std::numbers::pi / 180;
        const double Distance = Explode * Side / 2;
        return QPointF(Distance * std::cos(Mid), -Distance * std::sin(Mid));
    };
    // QPainter::drawPie takes sixteenths of a degree, so this is twelve o'clock, and the slices
    // follow counter-clockwise.
    double Start = 90 * 16;
    const bool Patterns = s.UsePatterns;
    for (int i = 0; i < s.Count(); ++i) {
        const TChartPoint &Point = s.Points[i];
        // Values of 1 and 3 give 1440 and 4320 sixteenths, a quarter and three quarters of the
        // circle. Start and Span stay doubles and are rounded only when drawn, so that the
        // rounding does not add up over many slices.
        const double Span = std::abs(Point.Y) / Total * 360 * 16;
        const QColor Color = PointColor(s, Point, i);
        const QRectF Slice = Circle.translated(Shift(i, Start / 16, Span / 16));
        Pt.setPen(QPen(Line(0xFF000000), U));
        if (Patterns) {
            // A white slice goes under the hatching, whose brush leaves the gaps between its lines
            // unpainted.
            Pt.setBrush(Qt::white);
            Pt.drawPie(Slice, int(std::lround(Start)), int(std::lround(Span)));
            Pt.setBrush(QBrush(P.Monochrome ? QColor(Qt::black) : Color, ChartPatterns[i % 12]));
        } else {
            Pt.setBrush(Color);
        }
        Pt.drawPie(Slice, int(std::lround(Start)), int(std::lround(Span)));
        Start += Span;
    }
    if (!s.Marks.Visible)
        return;
    // Plain degrees in this pass, not sixteenths; the order and the spans must be those of the
    // first pass.
    Start = 90;
    for (int i = 0; i < s.Count(); ++i) {
        const TChartPoint &Point = s.Points[i];
        const double Span = std::abs(Point.Y) / Total * 360;
        const double Mid = (Start + Span / 2) * std::numbers::pi / 180;
        // The mark is placed just outside the rim. DrawMark puts its box above the position given,
        // which is why that position is lowered by 8 U, and Shift is added so that the mark
        // follows a moved slice.
        const double Radius = Side / 2 + 6 * U;
        DrawMark(s, Point, Total,
                 QPointF(Circle.center().x() + Radius * std::cos(Mid),
                         Circle.center().y() - Radius * std::sin(Mid) + 8 * U) +
                     Shift(i, Start, Span));
        Start += Span;
    }
}

// Without dates the decimals come from XStep, so DrawAxes settles XStep before it asks for labels.
QString TChartPainter::XLabel(double X) const {
    if (P.BottomAxis.DateTime)
        return FormatDateTime(P.BottomAxis.DateTimeFormat, TDateTime(X));
    return NumberText(X, XStep);
}

// Works in a fixed order: the ranges from the points, then the label texts, then Plot from the
// size of these texts, and only then the painting, since MapX and MapY need all of it. What it
// leaves in Plot, XR, YR, XStep, Stacked and SideBars is what DrawSeries works with.
void TChartPainter::DrawAxes(QRectF Area) {
    // Ranges over the page shown.
    bool AnyX = false;
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    bool AnyY = false;
    bool ZeroBased = false;
    int BarSeries = 0;
    // A pass of its own, because a stacked series late in the list also changes how the earlier
    // ones add to the range.
    for (const TChartSeries &s : C.Series)
        if (s.Visible && s.Kind == TChartSeriesKind::Bar) {
            ++BarSeries;
            if (s.MultiBar == TMultiBar::mbStacked)
                Stacked = true;
        }
    // Stacked bars share one place, so no series is counted below.
    SideBars = Stacked ? 1 : 0;
    QList<double> StackPos, StackNeg;
    for (const TChartSeries &s : C.Series) {
        if (!s.Visible || s.Kind == TChartSeriesKind::Pie)
            continue;
        if (s.Kind == TChartSeriesKind::Bar || s.Kind == TChartSeriesKind::Area)
            ZeroBased = true;
        if (s.Kind == TChartSeriesKind::Bar && !Stacked && s.MultiBar == TMultiBar::mbSide)
            ++SideBars;
        const int End = PageEnd(s);
        double Prev = 0;
        for (int i = From; i < End; ++i) {
            const TChartPoint &Point = s.Points[i];
            if (!AnyX) {
                MinX = MaxX = Point.X;
                AnyX = true;
            }
            MinX = std::min(MinX, Point.X);
            MaxX = std::max(MaxX, Point.X);
            // Compares neighbours within one series; X values of 1, 2 and 4 give 1. Equal
            // neighbours are passed over, as a step of 0 would leave the bars without width.
            if (i > From && Point.X != Prev)
                XStep = std::min(XStep, std::abs(Point.X - Prev));
            Prev = Point.X;
            double Y = Point.Y;
            // Points are stacked by their position on the page, not by their X. Positive and
            // negative values pile up apart: 3, -2 and 4 reach up to 7 and down to -2. The range
            // has to take in these sums, and DrawSeries stacks by the same rule.
            if (Stacked && s.Kind == TChartSeriesKind::Bar) {
                QList<double> &Stack = Y >= 0 ? StackPos : StackNeg;
                const int k = i - From;
                while (Stack.size() <= k)
                    Stack.append(0);
                Stack[k] += Y;
                Y = Stack[k];
            }
            if (!AnyY) {
                MinY = MaxY = Y;
                AnyY = true;
            }
            MinY = std::min(MinY, Y);
            MaxY = std::max(MaxY, Y);
        }
    }
    // When the only bars are of the kind mbNone none was counted above, yet they still need one
    // place.
    SideBars = std::max(SideBars, BarSeries > 0 ? 1 : 0);
    // No two points with different X were met, so there is no distance to go by.
    if (!std::isfinite(XStep))
        XStep = 1;
    // Bars and areas are drawn from the zero line, so it has to be in the range.
    if (ZeroBased) {
        MinY = std::min(MinY, 0.0);
        MaxY = std::max(MaxY, 0.0);
    }
    // Kept before the widening below, for date labels that start at the first point.
    const double DataMinX = MinX;
    // Half a step on either side gives the outer bars their full width: X from 1 to 5 becomes 0.5
    // to 5.5. A single X gets a range that is not empty in the same way.
    if (BarSeries > 0 || MinX == MaxX) {
        MinX -= XStep / 2;
        MaxX += XStep / 2;
    }
    if (MaxY <= MinY)
        MaxY = MinY + 1;
    // Data from 0 to 37 gives a step of 10, and the automatic range is rounded outwards to 0 and
    // 40, so it begins and ends on a label.
    const double YStep0 = NiceStep(MaxY - MinY, 5);
    YR = P.LeftAxis.Automatic
             ? TRange{std::floor(MinY / YStep0) * YStep0, std::ceil(MaxY / YStep0) * YStep0}
             : TRange{P.LeftAxis.Minimum, P.LeftAxis.Maximum};
    // A fixed range may be empty or reversed; it is made 1 wide, as for the bottom axis below.
    if (YR.Span() <= 0)
        YR.Max = YR.Min + 1;
    XR = P.BottomAxis.Automatic ? TRange{MinX, MaxX}
                                : TRange{P.BottomAxis.Minimum, P.BottomAxis.Maximum};
    if (XR.Span() <= 0)
        XR.Max = XR.Min + 1;
    // With a fixed range narrower than the distance between points, the bars would otherwise
    // become wider than the plot.
    if (XStep > XR.Span())
        XStep = XR.Span();

    // Labels of the bottom axis: the points' own labels when the first series has them.
    const TChartSeries *Labelled = nullptr;
    // The outer break means that only the first visible series other than a pie is looked at. One
    // label among its points on this page is enough for all its points to supply the texts, empty
    // ones included.
    for (const TChartSeries &s : C.Series)
        if (s.Visible && s.Kind != TChartSeriesKind::Pie) {
            for (int i = From; i < PageEnd(s); ++i)
                if (!s.Points[i].Label.isEmpty()) {
                    Labelled = &s;
                    break;
                }
            break;
        }
    QList<std::pair<double, QString>> XLabels;
    if (Labelled) {
        for (int i = From; i < PageEnd(*Labelled); ++i)
            XLabels.append({Labelled->Points[i].X, Labelled->Points[i].Label});
    } else {
        // Saved because XStep may be overwritten just below, while the dates still need the
        // distance between the points.
        const double PointStep = XStep;
        double Step = NiceStep(XR.Span(), 8);
        // With bars XStep stays as it is, since their width depends on it, and labels stand no
        // closer than the bars. Without bars XStep becomes the label step, which from here on
        // decides the decimals in XLabel.
        if (BarSeries > 0)
            Step = std::max(Step, XStep);
        else
            XStep = Step;
        // The first multiple of Step within the range. The tiny deduction keeps a label that sits
        // exactly on the minimum when the division comes out a hair too high.
        double Start = std::ceil(XR.Min / Step - 1e-9) * Step;
        // Daily points over 30 days give ceil(30 / 8 / 1) = 4, a label on every fourth day.
        if (P.BottomAxis.DateTime && AnyX) {
            // Dates stand at the points: every n-th one, as many as fit.
            Step = PointStep * std::max(1.0, std::ceil(XR.Span() / 8 / PointStep));
            // Not the range's minimum, which lies half a step before the first point when there
            // are bars.
            Start = DataMinX;
        }
        // The tolerance saves the last label from the rounding that builds up as X is added to.
        for (double X = Start; X <= XR.Max + Step * 1e-9; X += Step)
            XLabels.append({X, XLabel(X)});
    }
    // Worked out again from the final range, which may be a fixed one or rounded outwards: 0 to 40
    // gives a step of 10 and five labels.
    const double YStep = NiceStep(YR.Span(), 5);
    QList<std::pair<double, QString>> YLabels;
    for (double Y = std::ceil(YR.Min / YStep - 1e-9) * YStep; Y <= YR.Max + YStep * 1e-9;
         Y += YStep)
        YLabels.append({Y, P.LeftAxis.ValueFormat.isEmpty()
                               ? NumberText(Y, YStep)
                               : FormatFloat(P.LeftAxis.ValueFormat, Y)});

    const QFont f = Font(8);
    const QFontMetricsF m(f, Pt.device());
    const bool Rotated = P.BottomAxis.LabelsAngle == 90;
    const bool YText = P.LeftAxis.Visible && P.LeftAxis.Labels;
    const bool XText = P.BottomAxis.Visible && P.BottomAxis.Labels;
    // The space the texts need on each side has to be known before Plot can be set.
    double YLabelW = 0, XLabelH = XText ? m.height() : 0;
    for (const auto &[Value, Text] : YLabels)
        YLabelW = std::max(YLabelW, m.horizontalAdvance(Text));
    // Upright texts take their length as height, so the longest one sets the room below the plot.
    if (Rotated && XText)
        for (const auto &[Value, Text] : XLabels)
            XLabelH = std::max(XLabelH, m.horizontalAdvance(Text));
    const double Gap = 4 * U;
    double Left = YText ? YLabelW + 2 * Gap : Gap;
    double Bottom = XText ? XLabelH + 2 * Gap : Gap;
    if (P.LeftAxis.Visible && !P.LeftAxis.Title.isEmpty())
        Left += m.height() + Gap;
    if (P.BottomAxis.Visible && !P.BottomAxis.Title.isEmpty())
        Bottom += m.height() + Gap;
    // Half the width of two digits is kept free on the right, since a label at the plot's right
    // edge is centred on it and sticks out.
    Plot = Area.adjusted(Left, Gap, -Gap - m.horizontalAdvance(QStringLiteral("00")) / 2, -Bottom);
    // In a very small rectangle the margins can use up everything; one unit keeps the plot from
    // having no size or a negative one.
    if (Plot.width() < 1)
        Plot.setWidth(1);
    if (Plot.height() < 1)
        Plot.setHeight(1);

    // The back wall, then its grid.
    const TChartWall &Wall = P.BackWall;
    // The gradient goes before the plain colour and is drawn even when the wall is transparent; in
    // monochrome it is left out and the wall's own settings apply.
    if (Wall.Gradient.Visible && !P.Monochrome) {
        QLinearGradient g(Plot.bottomLeft(), Plot.topLeft());
        g.setColorAt(0, QColor::fromRgba(Wall.Gradient.StartColor));
        g.setColorAt(1, QColor::fromRgba(Wall.Gradient.EndColor));
        Pt.fillRect(Plot, g);
    } else if (!Wall.Transparent) {
        Pt.fillRect(Plot, Fill(Wall.Color));
    }
    Pt.setFont(f);
    QPen GridPen(P.Monochrome ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0), U, Qt::DotLine);
    for (const auto &[Value, Text] : YLabels) {
        const double Y = MapY(Value);
        if (P.LeftAxis.Grid) {
            Pt.setPen(GridPen);
            Pt.drawLine(QPointF(Plot.left(), Y), QPointF(Plot.right(), Y));
        }
        if (YText) {
            Pt.setPen(Line(0xFF000000));
            Pt.drawText(QRectF(Area.left(), Y - m.height() / 2, Plot.left() - Gap - Area.left(),
                               m.height()),
                        Qt::AlignRight | Qt::AlignVCenter, Text);
        }
    }
    for (const auto &[Value, Text] : XLabels) {
        const double X = MapX(Value);
        // With a fixed range, points and their labels can lie outside the plot. Half a pixel of
        // slack keeps those on the edge in spite of rounding.
        if (X < Plot.left() - 0.5 || X > Plot.right() + 0.5)
            continue;
        if (P.BottomAxis.Grid) {
            Pt.setPen(GridPen);
            Pt.drawLine(QPointF(X, Plot.top()), QPointF(X, Plot.bottom()));
        }
        if (!XText)
            continue;
        Pt.setPen(Line(0xFF000000));
        if (Rotated) {
            Pt.save();
            // The origin moves to just below the axis and the turn makes the local x direction
            // point up. The rectangle from -XLabelH to 0 thus hangs below the axis, and right
            // alignment brings the end of each text up to it.
            Pt.translate(X, Plot.bottom() + Gap);
            Pt.rotate(-90);
            Pt.drawText(QRectF(-XLabelH, -m.height() / 2, XLabelH, m.height()),
                        Qt::AlignRight | Qt::AlignVCenter, Text);
            Pt.restore();
        } else {
            const double W = m.horizontalAdvance(Text) + 2;
            Pt.drawText(QRectF(X - W / 2, Plot.bottom() + Gap, W, m.height()), Qt::AlignCenter,
                        Text);
        }
    }
    Pt.setPen(Line(0xFF000000));
    if (P.LeftAxis.Visible && !P.LeftAxis.Title.isEmpty()) {
        Pt.save();
        // Turned about the middle of the plot's height, so the title reads upwards; in turned
        // coordinates the plot's height is the rectangle's width.
        Pt.translate(Area.left() + m.height() / 2, Plot.center().y());
        Pt.rotate(-90);
        Pt.drawText(QRectF(-Plot.height() / 2, -m.height() / 2, Plot.height(), m.height()),
                    Qt::AlignCenter, P.LeftAxis.Title);
        Pt.restore();
    }
    if (P.BottomAxis.Visible && !P.BottomAxis.Title.isEmpty())
        Pt.drawText(QRectF(Plot.left(), Plot.bottom() + (XText ? Gap + XLabelH : 0) + Gap,
                           Plot.width(), m.height()),
                    Qt::AlignCenter, P.BottomAxis.Title);
    // Drawn after the grid so that the ends of the grid lines do not show on it.
    if (Wall.Border) {
        Pt.setPen(QPen(Line(0xFF000000), U));
        Pt.setBrush(Qt::NoBrush);
        Pt.drawRect(Plot);
    }
    // Minor ticks between the labelled values.
    const auto Between = [](const QList<std::pair<double, QString>> &Labels, int Count,
                            const std::function<void(double)> &Tick) {
        QList<double> At;
        for (const auto &[Value, Text] : Labels)
            At.append(Value);
        // Labels taken from points come in the order of the points, which need not be by X; ticks
        // only make sense between true neighbours.
        std::sort(At.begin(), At.end());
        // Three ticks between 10 and 20 stand at 12.5, 15 and 17.5. Nothing is drawn before the
        // first label or after the last.
        for (int i = 1; i < At.size(); ++i)
            for (int k = 1; k <= Count; ++k)
                Tick(At[i - 1] + (At[i] - At[i - 1]) * k / (Count + 1));
    };
    const double TickLength = 3 * U;
    Pt.setPen(QPen(Line(0xFF000000), U));
    if (P.LeftAxis.Visible && P.LeftAxis.MinorTicks)
        Between(YLabels, std::max(1, P.LeftAxis.MinorTickCount), [&](double Value) {
            const double Y = MapY(Value);
            Pt.drawLine(QPointF(Plot.left() - TickLength, Y), QPointF(Plot.left(), Y));
        });
    if (P.BottomAxis.Visible && P.BottomAxis.MinorTicks)
        Between(XLabels, std::max(1, P.BottomAxis.MinorTickCount), [&](double Value) {
            const double X = MapX(Value);
            // The labels themselves may lie outside a fixed range, and so may ticks between them.
            if (X >= Plot.left() - 0.5 && X <= Plot.right() + 0.5)
                Pt.drawLine(QPointF(X, Plot.bottom()), QPointF(X, Plot.bottom() + TickLength));
        });
}

void TChartPainter::DrawPointer(const TChartSeries &s, const QPointF &At, const QColor &Color) {
    // Half the size of the mark, which is centred on At in all four shapes.
    const double r = 3 * U;
    Pt.setPen(QPen(Line(0xFF000000), U));
    Pt.setBrush(Color);
    switch (s.Pointer) {
    case TPointerStyle::psRectangle:
        Pt.drawRect(QRectF(At.x() - r, At.y() - r, 2 * r, 2 * r));
        break;
    case TPointerStyle::psCircle:
        Pt.drawEllipse(At, r, r);
        break;
    case TPointerStyle::psTriangle:
        Pt.drawPolygon(QPolygonF({QPointF(At.x(), At.y() - r), QPointF(At.x() + r, At.y() + r),
                                  QPointF(At.x() - r, At.y() + r)}));
        break;
    case TPointerStyle::psDiamond:
        Pt.drawPolygon(QPolygonF({QPointF(At.x(), At.y() - r), QPointF(At.x() + r, At.y()),
                                  QPointF(At.x(), At.y() + r), QPointF(At.x() - r, At.y())}));
        break;
    }
}

// Relies on what DrawAxes has set. Series are drawn in their order, so later ones cover earlier
// ones.
void TChartPainter::DrawSeries() {
    Pt.save();
    // One unit wider than the plot, so that lines along its edge are not cut off; the restore at
    // the end lifts the clip again.
    Pt.setClipRect(Plot.adjusted(-1, -1, 1, 1));
    // The zero line, or the nearest edge when zero is not in the range: with 10 to 20 areas are
    // filled down to the bottom.
    const double Base = MapY(std::clamp(0.0, YR.Min, YR.Max));
    // Bars take 70 percent of the distance between points and leave the rest as a gap. A step of 1
    // in a span of 5 on a width of 500 gives a slot of 70, or 35 for each of two series side by
    // side.
    const double Slot = XStep / XR.Span() * Plot.width() * 0.7;
    QList<double> StackPos, StackNeg;
    int SideIndex = 0;
    for (const TChartSeries &s : C.Series) {
        if (!s.Visible || s.Kind == TChartSeriesKind::Pie)
            continue;
        const int End = PageEnd(s);
        // Needed for a short series with nothing on this page, because the code below takes the
        // first and last point of Poly.
        if (End <= From)
            continue;
        // Holds one position for each point of the page, at i - From; pointers and marks look it
        // up by that index.
        QPolygonF Poly;
        Poly.reserve(End - From + 2);
        switch (s.Kind) {
        case TChartSeriesKind::Line:
        case TChartSeriesKind::Area:
        case TChartSeriesKind::Point: {
            for (int i = From; i < End; ++i)
                Poly.append(QPointF(MapX(s.Points[i].X), MapY(s.Points[i].Y)));
            if (s.Kind == TChartSeriesKind::Area) {
                // A copy, so that the two corners on the base line close the filled shape but stay
                // out of the outline and of the positions for the marks.
                QPolygonF Shape = Poly;
                Shape.append(QPointF(Poly.last().x(), Base));
                Shape.append(QPointF(Poly.first().x(), Base));
                Pt.setPen(Qt::NoPen);
                Pt.setBrush(Fill(s.Color));
                Pt.drawPolygon(Shape);
            }
            if (s.Kind != TChartSeriesKind::Point) {
                Pt.setPen(QPen(s.Kind == TChartSeriesKind::Area
                                   ? Line(0xFF000000)
                                   : (P.Monochrome ? QColor(Qt::black) : Fill(s.Color)),
                               s.LineWidth * U));
                Pt.drawPolyline(Poly);
            }
            if (s.PointerVisible)
                for (int i = From; i < End; ++i)
                    DrawPointer(s, Poly[i - From], PointColor(s, s.Points[i], i));
            break;
        }
        case TChartSeriesKind::Bar: {
            // Stacked and mbNone bars use the whole slot at index 0; bars side by side split it,
            // and each such series takes the next place.
            const int Beside = Stacked || s.MultiBar == TMultiBar::mbNone ? 1 : SideBars;
            const int Index = Stacked || s.MultiBar == TMultiBar::mbNone ? 0 : SideIndex++;
            const double W = Slot / std::max(1, Beside);
            Pt.setPen(QPen(Line(0xFF000000), U));
            for (int i = From; i < End; ++i) {
                const TChartPoint &Point = s.Points[i];
                double Low = 0, High = Point.Y;
                // Each bar starts where the one before it in the same direction ended, in step
                // with the sums in DrawAxes.
                if (Stacked) {
                    QList<double> &Stack = Point.Y >= 0 ? StackPos : StackNeg;
                    const int k = i - From;
                    while (Stack.size() <= k)
                        Stack.append(0);
                    Low = Stack[k];
                    High = Low + Point.Y;
                    Stack[k] = High;
                }
                // The slot is centred on the point's X, and the bar takes its place within it.
                const double X = MapX(Point.X) - Slot / 2 + Index * W;
                // Both ends are held to the range, so a bar that runs past it ends at the plot's
                // edge.
                const double Y1 = MapY(std::clamp(Low, YR.Min, YR.Max));
                const double Y2 = MapY(std::clamp(High, YR.Min, YR.Max));
                Pt.setBrush(PointColor(s, Point, i));
                Pt.drawRect(QRectF(QPointF(X, std::min(Y1, Y2)), QPointF(X + W, std::max(Y1, Y2))));
                // The middle of the upper edge, where the mark goes; for a negative bar that is
                // the end at its base.
                Poly.append(QPointF(X + W / 2, std::min(Y1, Y2)));
            }
            break;
        }
        case TChartSeriesKind::Pie:
            break;
        }
        // Drawn inside the clip and along with their own series. The total of 0 makes a percent
        // mark show the value.
        if (s.Marks.Visible)
            for (int i = From; i < End; ++i)
                DrawMark(s, s.Points[i], 0, Poly[i - From]);
    }
    Pt.restore();
}

// Saves the painter's state first and restores it last, so that OnAfterDraw finds the painter as
// the caller handed it over.
void TChartPainter::Run() {
    Pt.save();
    Pt.setRenderHint(QPainter::Antialiasing, false);
    Pt.fillRect(R, P.Monochrome ? QColor(Qt::white) : QColor::fromRgba(P.Color));
    QRectF Area = R.adjusted(6 * U, 6 * U, -6 * U, -6 * U);
    // The order sets who gets the room: title and foot span the full width, and the legend fits
    // between them.
    Area = DrawTitle(P.Title, Area, true);
    Area = DrawTitle(P.Foot, Area, false);
    Area = DrawLegend(Area);
    const TChartSeries *Pie = nullptr;
    // The first visible pie takes the whole remaining area; axes and other series are then not
    // drawn.
    for (const TChartSeries &s : C.Series)
        if (s.Visible && s.Kind == TChartSeriesKind::Pie) {
            Pie = &s;
            break;
        }
    if (Pie) {
        DrawPie(*Pie, Area);
    } else {
        DrawAxes(Area);
        DrawSeries();
    }
    Pt.restore();
}

} // namespace

void TCustomChart::Draw(QPainter &Painter, const QRectF &Rect) {
    TChartPainter Drawing(*this, Painter, Rect);
    Drawing.Run();
    // Stored before the hook runs, so that an overlay can already ask LegendCheckBoxAt about this
    // drawing.
    FLegendBoxes = Drawing.LegendBoxes;
    if (OnAfterDraw)
        OnAfterDraw(*this, Painter, Rect);
}

// Positions are in the coordinates of the painter last drawn with, and the result is an index into
// Series as it stood then.
int TCustomChart::LegendCheckBoxAt(const QPointF &Pos) const {
    for (const auto &[Box, Series] : FLegendBoxes)
        // A little room around the box, as a finger or a mouse would need.
        if (Box.adjusted(-2, -2, 2, 2).contains(Pos))
            return Series;
    return -1;
}

QImage TCustomChart::ToImage(const QSize &Size) {
    // At least one pixel each way, as a QImage without size cannot be painted on.
    QImage Image(Size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // 96 dpi, whatever the screen, so pictures of a chart look alike everywhere.
    Image.setDotsPerMeterX(3780);
    Image.setDotsPerMeterY(3780);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Draw(Painter, QRectF(QPointF(0, 0), QSizeF(Image.size())));
    // Ended before the image is handed out, since a painter must not be active on it any longer.
    Painter.end();
    return Image;
}

QPicture TCustomChart::ToPicture(const QSize &Size) {
    QPicture Picture;
    QPainter Painter(&Picture);
    Draw(Painter, QRectF(QPointF(0, 0), QSizeF(Size)));
    Painter.end();
    // Set to the full size asked for, in place of the bounds QPicture gathers from what was drawn.
    Picture.setBoundingRect(QRect(QPoint(0, 0), Size));
    return Picture;
}

// Lays the chart out once at screen size and replays that recording enlarged, so texts, labels and
// gaps keep their proportions: 400 x 300 shown on 1600 x 1200 pixels is replayed at 4 times the
// size.
QByteArray TCustomChart::ToScaledPng(const QSize &ScreenSize, const QSize &Pixels) {
    const QSize Shown = ScreenSize.expandedTo(QSize(1, 1));
    const QPicture Picture = ToPicture(Shown);
    QImage Image(Pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    Image.fill(Qt::white);
    {
        // The block ends this painter before the image is saved.
        QPainter Painter(&Image);
        // Width and height are scaled apart, so the chart fills the image even when the two sizes
        // differ in shape, and is stretched in that case.
        Painter.scale(double(Image.width()) / Shown.width(),
                      double(Image.height()) / Shown.height());
        Painter.drawPicture(0, 0, Picture);
    }
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Png;
}
