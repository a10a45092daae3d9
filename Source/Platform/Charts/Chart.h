#pragma once

#include "RTL/KVRtlGlobal.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>

class QImage;
class QPainter;
class QPicture;
class QSize;

// A stored chart that is not one, is damaged, or is newer than this reader.
KV_DECLARE_EXCEPTION(EChartError, Exception, KVRTL_EXPORT)

// The chart pack: a chart model drawn with QPainter on any device (screen, QImage, QPicture,
// printer), kept in a versioned stored form with its data (README.md in this folder). Colours
// are ARGB; ChartNoColor means "the series' own" or "none".
constexpr std::uint32_t ChartNoColor = 0;

enum class TChartSeriesKind : std::uint8_t { Line, Bar, Area, Point, Pie };
// How bar series stand beside one another.
enum class TMultiBar : std::uint8_t { mbSide, mbStacked, mbNone };
enum class TSeriesMarksStyle : std::uint8_t { smsValue, smsLabel, smsPercent, smsLabelValue };
// Where the legend stands beside the plot.
enum class TLegendAlignment : std::uint8_t { laRight, laBottom, laLeft, laTop };
// What the legend lists: automatic is a pie's slices, else the series.
enum class TLegendStyle : std::uint8_t { lsAuto, lsSeries, lsValues, lsLastValues };
// What a legend entry of a value shows beside its label.
enum class TLegendTextStyle : std::uint8_t {
    ltsPlain,
    ltsLeftValue,
    ltsRightValue,
    ltsLeftPercent,
    // The value and its percentage, at the right of the label.
    ltsRightPercent
};
enum class TPointerStyle : std::uint8_t { psRectangle, psCircle, psTriangle, psDiamond };

struct TChartPoint {
    double X = 0;
    double Y = 0;
    QString Label;
    std::uint32_t Color = ChartNoColor;
    bool operator==(const TChartPoint &) const = default;
};

struct TSeriesMarks {
    bool Visible = false;
    TSeriesMarksStyle Style = TSeriesMarksStyle::smsValue;
    std::uint32_t BackColor = 0xFFFFFF80; // light yellow
    // A label and its value on lines of their own.
    bool MultiLine = false;
    // The value as a number format writes it ("$#,##0.00;($#,##0.00)"); empty: plain.
    QString ValueFormat;
    bool operator==(const TSeriesMarks &) const = default;
};

// One series: its kind and look, and its points in order.
struct KVRTL_EXPORT TChartSeries {
    TChartSeriesKind Kind = TChartSeriesKind::Line;
    QString Title;
    std::uint32_t Color = 0xFF3366CC;
    bool Visible = true;
    TSeriesMarks Marks;
    // Bars: beside or on top of the other bar series.
    TMultiBar MultiBar = TMultiBar::mbSide;
    // Lines and points: a mark at each point.
    bool PointerVisible = false;
    TPointerStyle Pointer = TPointerStyle::psRectangle;
    // Pies in monochrome: slices told apart by hatching, not grey.
    bool UsePatterns = false;
    int LineWidth = 1;
    // Pies: the biggest slice moved out from the centre by this percent of the radius.
    int ExplodeBiggest = 0;
    QList<TChartPoint> Points;
    bool operator==(const TChartSeries &) const = default;

    void Add(double Y, const QString &Label = QString(), std::uint32_t Color = ChartNoColor);
    void AddXY(double X, double Y, const QString &Label = QString(),
               std::uint32_t Color = ChartNoColor);
    int Count() const { return int(Points.size()); }
};

struct TChartAxis {
    bool Visible = true;
    QString Title;
    // X of a bottom axis as day numbers (TDateTime), labelled with DateTimeFormat.
    bool DateTime = false;
    QString DateTimeFormat = QStringLiteral("mm/dd/yyyy");
    // 0 or 90 (counter-clockwise).
    int LabelsAngle = 0;
    bool Automatic = true;
    double Minimum = 0;
    double Maximum = 0;
    bool Grid = true;
    bool Labels = true;
    // Short marks between the labelled values, outside the plot; none unless asked for.
    bool MinorTicks = false;
    int MinorTickCount = 3;
    // The values of a value axis as a number format writes them; empty: plain.
    QString ValueFormat;
    bool operator==(const TChartAxis &) const = default;
};

struct TChartTitle {
    bool Visible = true;
    QStringList Text;
    int FontSize = 12;
    bool Bold = true;
    std::uint32_t FontColor = 0xFF000000;
    bool operator==(const TChartTitle &) const = default;
};

struct TChartLegend {
    bool Visible = true;
    TLegendAlignment Alignment = TLegendAlignment::laRight;
    TLegendStyle LegendStyle = TLegendStyle::lsAuto;
    TLegendTextStyle TextStyle = TLegendTextStyle::ltsPlain;
    bool Frame = true;
    int FontSize = 8;
    bool Bold = false;
    std::uint32_t FontColor = 0xFF000000;
    // Every series listed with a box ticked while it shows; a click on the box in the chart
    // widget shows or hides it.
    bool CheckBoxes = false;
    bool operator==(const TChartLegend &) const = default;
};

struct TChartGradient {
    bool Visible = false;
    std::uint32_t StartColor = 0xFFFFFFFF;
    std::uint32_t EndColor = 0xFFC0C0C0;
    // Colours run from StartColor at the bottom to EndColor at the top.
    bool operator==(const TChartGradient &) const = default;
};

struct TChartWall {
    std::uint32_t Color = 0xFFFFFFFF;
    bool Transparent = false;
    bool Border = true;
    TChartGradient Gradient;
    bool operator==(const TChartWall &) const = default;
};

// Everything of a chart but its series: what copying by properties assigns.
struct TChartProperties {
    TChartTitle Title;
    TChartTitle Foot{true, {}, 9, false};
    TChartLegend Legend;
    TChartAxis LeftAxis;
    TChartAxis BottomAxis;
    TChartWall BackWall;
    std::uint32_t Color = 0xFFFFFFFF;
    bool Monochrome = false;
    // 0: every point on one page.
    int MaxPointsPerPage = 0;
    bool View3D = false;
    bool operator==(const TChartProperties &) const = default;
};

class KVRTL_EXPORT TCustomChart {
public:
    TCustomChart();
    // Copies the data, the properties and the page shown, never OnAfterDraw.
    TCustomChart(const TCustomChart &Other);
    TCustomChart &operator=(const TCustomChart &Other);
    ~TCustomChart();

    TChartProperties Props;
    // A deque: a series added never moves the ones before it.
    std::deque<TChartSeries> Series;
    // After each drawing, on the same painter (overlays of the callers).
    std::function<void(TCustomChart &Chart, QPainter &Painter, const QRectF &Rect)> OnAfterDraw;

    // The data and properties; the page shown and the hooks are no part of a chart's value.
    bool operator==(const TCustomChart &Other) const;

    TChartSeries &AddSeries(TChartSeriesKind Kind, const QString &Title = QString());
    void FreeAllSeries() { Series.clear(); }

    // Paging by MaxPointsPerPage over the series with the most points; always at least 1.
    int NumPages() const;
    // 1-based, clamped to the pages there are.
    int Page() const { return FPage; }
    void SetPage(int Value);
    void NextPage() { SetPage(FPage + 1); }
    void PreviousPage() { SetPage(FPage - 1); }

    // The first line of the title, or empty.
    QString TitleText() const;

    // Draws the page shown into Rect, then OnAfterDraw.
    void Draw(QPainter &Painter, const QRectF &Rect);
    QImage ToImage(const QSize &Size);
    QPicture ToPicture(const QSize &Size);
    // Drawn at ScreenSize and scaled to Pixels (a print resolution), as a PNG file: the page
    // looks as the chart did on screen, only finer.
    QByteArray ToScaledPng(const QSize &ScreenSize, const QSize &Pixels);

    // The series whose legend check box the last drawing put at Pos; -1 for none.
    int LegendCheckBoxAt(const QPointF &Pos) const;

    // The stored form with the data; see README.md.
    QByteArray SaveToBytes() const;
    // Replaces this chart; raises EChartError (the chart unchanged) for anything else.
    void LoadFromBytes(const QByteArray &Bytes);
    void SaveToFile(const QString &FileName) const;
    void LoadFromFile(const QString &FileName);

private:
    int FPage = 1;
    // Where the last drawing put the legend's check boxes, and their series.
    QList<std::pair<QRectF, int>> FLegendBoxes;
};

// The series colours for points and series without their own.
KVRTL_EXPORT std::uint32_t ChartPaletteColor(int Index);
