/*
 * Turns a chart into versioned bytes and back, and holds the chart's model operations: adding
 * series and points, paging, copying and the palette. Saving runs from WriteBody through the small
 * writers into PackRecords; loading unpacks the frame first and then lets ReadBody fill a chart.
 * Writers and readers must agree field for field and in the same order, since the stored form
 * carries no field names. The writers put out the version 3 layout, while the readers take the
 * stored version and leave fields it lacks at their defaults.
 */
#include "Charts/Chart.h"

#include "RTL/PackedRecords.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

KV_DEFINE_EXCEPTION(EChartError)

namespace {

// A chart of a million points packs far below this.
constexpr quint32 ChartMaxBody = 256u * 1024 * 1024;
// The least each record takes, so a count is checked before anything is made.
constexpr qint64 ChartMinLine = 4;
// In order: kind, title, colour, visible flag, the marks (flag, style, back colour), then bar
// layout, pointer flag, pointer style, patterns flag, line width, and the point count. That is 25
// bytes with an empty title and no points, so version 2 needs 27 and version 3 needs 31. A field
// added to the series must be added here for its version.
constexpr qint64 ChartMinSeriesV1 = 1 + 4 + 4 + 1 + (1 + 1 + 4) + 1 + 1 + 1 + 1 + 1 + 4;
// Version 2 adds the marks' lines and the exploded slice.
constexpr qint64 ChartMinSeriesV2 = ChartMinSeriesV1 + 2;
// Version 3 adds the marks' value format.
constexpr qint64 ChartMinSeriesV3 = ChartMinSeriesV2 + 4;
// X, Y, an empty label and the colour: 24 bytes.
constexpr qint64 ChartMinPoint = 8 + 8 + 4 + 4;
// These limits are shared: the writers clamp to them and the readers refuse what lies outside, so
// a value set too high in memory still saves as one that loads. Those stored with U8 must stay at
// 255 or less.
constexpr int ChartMaxFontSize = 200;
constexpr int ChartMaxLineWidth = 50;
constexpr int ChartMaxPerPage = 1000000;
constexpr int ChartMaxTicks = 20;
constexpr int ChartMaxExplode = 100;

// Handed to ChartFormat below, so that faults found in the packed form reach callers as
// EChartError.
[[noreturn]] void ChartRaise(const QString &Message) {
    throw EChartError(Message);
}

// Version 1 had no text styles, frames, ticks or exploded slices; it reads as charts of then
// looked: a bold title, a plain foot, a framed legend, no ticks.
// Version 2 had no value formats and no legend check boxes.
const TPackedFormat ChartFormat{"KVCH", 3, ChartMaxBody, "chart", ChartRaise};

// Zero is refused as well as anything above 200; What goes into the message to tell whose size it
// was.
quint8 ChartFontSize(TRecordReader &r, const char *What) {
    const quint8 Size = r.U8();
    if (Size < 1 || Size > ChartMaxFontSize)
        r.Fail(QStringLiteral("%1 font size is not valid").arg(QLatin1String(What)));
    return Size;
}

void WriteTitle(TRecordWriter &w, const TChartTitle &t) {
    w.U8(t.Visible);
    w.U32(quint32(t.Text.size()));
    for (const QString &Line : t.Text)
        w.Str(Line);
    w.U8(quint8(std::clamp(t.FontSize, 1, ChartMaxFontSize)));
    w.U8(t.Bold);
    w.U32(t.FontColor);
}

// Bold is what a version 1 chart gets, as it stored no flag; from version 2 on the stored flag
// replaces it. The colour of a version 1 title stays at the struct's default.
TChartTitle ReadTitle(TRecordReader &r, quint16 Version, bool Bold) {
    TChartTitle t;
    t.Visible = r.Flag();
    const quint32 Lines = r.Count(ChartMinLine, "title line");
    for (quint32 i = 0; i < Lines; ++i)
        t.Text << r.Str();
    t.FontSize = ChartFontSize(r, "a title's");
    t.Bold = Bold;
    if (Version >= 2) {
        t.Bold = r.Flag();
        t.FontColor = r.U32();
    }
    return t;
}

void WriteLegend(TRecordWriter &w, const TChartLegend &l) {
    w.U8(l.Visible);
    w.U8(quint8(l.Alignment));
    w.U8(quint8(l.LegendStyle));
    w.U8(quint8(l.TextStyle));
    w.U8(l.Frame);
    w.U8(quint8(std::clamp(l.FontSize, 1, ChartMaxFontSize)));
    w.U8(l.Bold);
    w.U32(l.FontColor);
    w.U8(l.CheckBoxes);
}

TChartLegend ReadLegend(TRecordReader &r, quint16 Version) {
    TChartLegend l;
    l.Visible = r.Flag();
    // The highest value accepted depends on the version: version 1 knew laRight and laBottom, so a
    // 2 or 3 there is damage and not laLeft or laTop.
    l.Alignment = TLegendAlignment(
        r.Enum(quint8(Version >= 2 ? TLegendAlignment::laTop : TLegendAlignment::laBottom),
               "the legend alignment"));
    // The rest of the record does not exist in version 1; reading on would eat the bytes of the
    // left axis.
    if (Version < 2)
        return l;
    l.LegendStyle = TLegendStyle(r.Enum(quint8(TLegendStyle::lsLastValues), "the legend style"));
    l.TextStyle = TLegendTextStyle(
        r.Enum(quint8(TLegendTextStyle::ltsRightPercent), "the legend text style"));
    l.Frame = r.Flag();
    l.FontSize = ChartFontSize(r, "the legend's");
    l.Bold = r.Flag();
    l.FontColor = r.U32();
    if (Version >= 3)
        l.CheckBoxes = r.Flag();
    return l;
}

void WriteAxis(TRecordWriter &w, const TChartAxis &a) {
    w.U8(a.Visible);
    w.Str(a.Title);
    w.U8(a.DateTime);
    w.Str(a.DateTimeFormat);
    // Any angle but 90 is stored as 0, because the reader fails on other values.
    w.U16(a.LabelsAngle == 90 ? 90 : 0);
    w.U8(a.Automatic);
    w.F64(a.Minimum);
    w.F64(a.Maximum);
    w.U8(a.Grid);
    w.U8(a.Labels);
    w.U8(a.MinorTicks);
    w.U8(quint8(std::clamp(a.MinorTickCount, 1, ChartMaxTicks)));
    w.Str(a.ValueFormat);
}

// Minimum and Maximum are taken as stored, even when equal or reversed; the drawing widens such a
// range itself.
TChartAxis ReadAxis(TRecordReader &r, quint16 Version) {
    TChartAxis a;
    a.Visible = r.Flag();
    a.Title = r.Str();
    a.DateTime = r.Flag();
    a.DateTimeFormat = r.Str();
    a.LabelsAngle = r.U16();
    if (a.LabelsAngle != 0 && a.LabelsAngle != 90)
        r.Fail(QStringLiteral("an axis label angle is not 0 or 90"));
    a.Automatic = r.Flag();
    a.Minimum = r.F64();
    a.Maximum = r.F64();
    a.Grid = r.Flag();
    if (Version >= 2) {
        a.Labels = r.Flag();
        a.MinorTicks = r.Flag();
        a.MinorTickCount = r.U8();
        if (a.MinorTickCount < 1 || a.MinorTickCount > ChartMaxTicks)
            r.Fail(QStringLiteral("an axis' minor tick count is not valid"));
    }
    if (Version >= 3)
        a.ValueFormat = r.Str();
    return a;
}

// The order here is the stored format, and ReadBody repeats it. The page shown is not written.
QByteArray WriteBody(const TCustomChart &Chart) {
    const TChartProperties &p = Chart.Props;
    TRecordWriter w;
    WriteTitle(w, p.Title);
    WriteTitle(w, p.Foot);
    WriteLegend(w, p.Legend);
    WriteAxis(w, p.LeftAxis);
    WriteAxis(w, p.BottomAxis);
    w.U32(p.BackWall.Color);
    w.U8(p.BackWall.Transparent);
    w.U8(p.BackWall.Border);
    w.U8(p.BackWall.Gradient.Visible);
    w.U32(p.BackWall.Gradient.StartColor);
    w.U32(p.BackWall.Gradient.EndColor);
    w.U32(p.Color);
    w.U8(p.Monochrome);
    w.U32(quint32(std::clamp(p.MaxPointsPerPage, 0, ChartMaxPerPage)));
    w.U8(p.View3D);
    w.U32(quint32(Chart.Series.size()));
    for (const TChartSeries &s : Chart.Series) {
        w.U8(quint8(s.Kind));
        w.Str(s.Title);
        w.U32(s.Color);
        w.U8(s.Visible);
        w.U8(s.Marks.Visible);
        w.U8(quint8(s.Marks.Style));
        w.U32(s.Marks.BackColor);
        w.U8(s.Marks.MultiLine);
        w.Str(s.Marks.ValueFormat);
        w.U8(quint8(s.MultiBar));
        w.U8(s.PointerVisible);
        w.U8(quint8(s.Pointer));
        w.U8(s.UsePatterns);
        w.U8(quint8(std::clamp(s.LineWidth, 1, ChartMaxLineWidth)));
        w.U8(quint8(std::clamp(s.ExplodeBiggest, 0, ChartMaxExplode)));
        w.U32(quint32(s.Points.size()));
        for (const TChartPoint &Point : s.Points) {
            w.F64(Point.X);
            w.F64(Point.Y);
            w.Str(Point.Label);
            w.U32(Point.Color);
        }
    }
    return w.Out;
}

// Fills Chart as it reads and may raise half way, so it must be given a chart that can be thrown
// away, as LoadFromBytes does.
void ReadBody(const QByteArray &Body, quint16 Version, TCustomChart &Chart) {
    TRecordReader r(Body, ChartFormat);
    TChartProperties &p = Chart.Props;
    p.Title = ReadTitle(r, Version, true);
    p.Foot = ReadTitle(r, Version, false);
    p.Legend = ReadLegend(r, Version);
    p.LeftAxis = ReadAxis(r, Version);
    p.BottomAxis = ReadAxis(r, Version);
    p.BackWall.Color = r.U32();
    p.BackWall.Transparent = r.Flag();
    p.BackWall.Border = r.Flag();
    p.BackWall.Gradient.Visible = r.Flag();
    p.BackWall.Gradient.StartColor = r.U32();
    p.BackWall.Gradient.EndColor = r.U32();
    p.Color = r.U32();
    p.Monochrome = r.Flag();
    // Compared while still unsigned: 4000000000 would turn negative as an int and then pass for
    // "one page".
    const quint32 PerPage = r.U32();
    if (PerPage > quint32(ChartMaxPerPage))
        r.Fail(QStringLiteral("the points per page are not valid"));
    p.MaxPointsPerPage = int(PerPage);
    p.View3D = r.Flag();
    const quint32 SeriesCount = r.Count(Version >= 3   ? ChartMinSeriesV3
                                        : Version >= 2 ? ChartMinSeriesV2
                                                       : ChartMinSeriesV1,
                                        "series");
    for (quint32 i = 0; i < SeriesCount; ++i) {
        TChartSeries s;
        // The bound is the last enumerator, so a kind added after Pie needs this line changed, and
        // likewise for the other enums read here.
        s.Kind = TChartSeriesKind(r.Enum(quint8(TChartSeriesKind::Pie), "a series kind"));
        s.Title = r.Str();
        s.Color = r.U32();
        s.Visible = r.Flag();
        s.Marks.Visible = r.Flag();
        s.Marks.Style =
            TSeriesMarksStyle(r.Enum(quint8(TSeriesMarksStyle::smsLabelValue), "a marks style"));
        s.Marks.BackColor = r.U32();
        if (Version >= 2)
            s.Marks.MultiLine = r.Flag();
        if (Version >= 3)
            s.Marks.ValueFormat = r.Str();
        s.MultiBar = TMultiBar(r.Enum(quint8(TMultiBar::mbNone), "a bar layout"));
        s.PointerVisible = r.Flag();
        s.Pointer = TPointerStyle(r.Enum(quint8(TPointerStyle::psDiamond), "a pointer style"));
        s.UsePatterns = r.Flag();
        s.LineWidth = r.U8();
        if (s.LineWidth < 1 || s.LineWidth > ChartMaxLineWidth)
            r.Fail(QStringLiteral("a line width is not valid"));
        if (Version >= 2) {
            s.ExplodeBiggest = r.U8();
            if (s.ExplodeBiggest > ChartMaxExplode)
                r.Fail(QStringLiteral("an exploded slice's distance is not valid"));
        }
        // Checked against 24 bytes a point before the reserve below, so a damaged count cannot ask
        // for a huge block of memory.
        const quint32 Points = r.Count(ChartMinPoint, "point");
        s.Points.reserve(Points);
        for (quint32 k = 0; k < Points; ++k) {
            TChartPoint Point;
            Point.X = r.F64();
            Point.Y = r.F64();
            Point.Label = r.Str();
            Point.Color = r.U32();
            s.Points.append(std::move(Point));
        }
        Chart.Series.push_back(std::move(s));
    }
    r.End("series");
}

} // namespace

// Puts the point one to the right of the last one, or at 0 in an empty series: after AddXY(5, y),
// Add gives X = 6.
void TChartSeries::Add(double Y, const QString &Label, std::uint32_t Color) {
    AddXY(Points.isEmpty() ? 0 : Points.last().X + 1, Y, Label, Color);
}

void TChartSeries::AddXY(double X, double Y, const QString &Label, std::uint32_t Color) {
    Points.append(TChartPoint{X, Y, Label, Color});
}

TCustomChart::TCustomChart() = default;
// A chart's value is its data and its page; the hooks stay with the object they were set on.
TCustomChart::TCustomChart(const TCustomChart &Other)
    : Props(Other.Props)
    , Series(Other.Series)
    , FPage(Other.FPage) {}

// Assigns the same members as the copy constructor, so the target keeps its own OnAfterDraw.
TCustomChart &TCustomChart::operator=(const TCustomChart &Other) {
    Props = Other.Props;
    Series = Other.Series;
    FPage = Other.FPage;
    return *this;
}
TCustomChart::~TCustomChart() = default;

bool TCustomChart::operator==(const TCustomChart &Other) const {
    return Props == Other.Props && Series == Other.Series;
}

TChartSeries &TCustomChart::AddSeries(TChartSeriesKind Kind, const QString &Title) {
    TChartSeries s;
    s.Kind = Kind;
    s.Title = Title;
    // The series already there give the index, so the first gets palette colour 0 and the
    // thirteenth gets it again.
    s.Color = ChartPaletteColor(int(Series.size()));
    // The drawing joins no line through a Point series; without pointers its points would not be
    // seen.
    if (Kind == TChartSeriesKind::Point)
        s.PointerVisible = true;
    Series.push_back(std::move(s));
    return Series.back();
}

// Rounds up, so 25 points at 10 a page give (25 + 9) / 10 = 3 pages. Pies are left out as they are
// drawn whole, while hidden series still count. The result is at least 1 even with no points,
// which keeps the range in SetPage valid.
int TCustomChart::NumPages() const {
    if (Props.MaxPointsPerPage <= 0)
        return 1;
    int Most = 0;
    for (const TChartSeries &s : Series)
        if (s.Kind != TChartSeriesKind::Pie)
            Most = std::max(Most, s.Count());
    return std::max(1, (Most + Props.MaxPointsPerPage - 1) / Props.MaxPointsPerPage);
}

// The clamp holds for the points and MaxPointsPerPage at the time of the call.
void TCustomChart::SetPage(int Value) {
    FPage = std::clamp(Value, 1, NumPages());
}

QString TCustomChart::TitleText() const {
    return Props.Title.Text.isEmpty() ? QString() : Props.Title.Text.first();
}

QByteArray TCustomChart::SaveToBytes() const {
    return PackRecords(ChartFormat, WriteBody(*this));
}

// Reads into a chart of its own and moves the result over only at the end, so a failure on the way
// leaves this one as it was. OnAfterDraw is kept, and the view goes back to page 1.
void TCustomChart::LoadFromBytes(const QByteArray &Bytes) {
    TCustomChart Loaded;
    // Must come before the version is read at offset 4, after the four letters of the mark: until
    // then nothing says that Bytes is that long.
    const QByteArray Body = UnpackRecords(ChartFormat, Bytes);
    // The frame has checked the header, the version among it.
    ReadBody(Body, qFromLittleEndian<quint16>(Bytes.constData() + 4), Loaded);
    Props = std::move(Loaded.Props);
    Series = std::move(Loaded.Series);
    FPage = 1;
}

void TCustomChart::SaveToFile(const QString &FileName) const {
    // Packed before the file is opened, since opening truncates it and a failure in packing would
    // otherwise cost the old file.
    const QByteArray Bytes = SaveToBytes();
    QFile File(FileName);
    // The flush is part of the test because a full disk may show only when buffered bytes are
    // really written.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        File.write(Bytes) != Bytes.size() || !File.flush())
        throw EChartError(
            QStringLiteral("Cannot write the chart file %1: %2").arg(FileName, File.errorString()));
}

void TCustomChart::LoadFromFile(const QString &FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EChartError(
            QStringLiteral("Cannot open the chart file %1: %2").arg(FileName, File.errorString()));
    // Looked at before readAll, so that a huge file is not first pulled into memory.
    if (File.size() > qint64(ChartMaxBody))
        ChartFormat.Fail(QStringLiteral("the file is too large"));
    LoadFromBytes(File.readAll());
}

std::uint32_t ChartPaletteColor(int Index) {
    static constexpr std::uint32_t Palette[] = {0xFFFF0000, 0xFF00A000, 0xFFFFD700, 0xFF0000FF,
                                                0xFFFF8000, 0xFF808080, 0xFFFF00FF, 0xFF00C0C0,
                                                0xFF800000, 0xFF008080, 0xFF808000, 0xFF000080};
    constexpr int Size = int(sizeof(Palette) / sizeof(Palette[0]));
    // The second modulo takes care of negative indexes: -1 gives (-1 + 12) % 12 = 11, and 12 gives
    // 0.
    return Palette[((Index % Size) + Size) % Size];
}
