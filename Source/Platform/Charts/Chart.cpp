#include "Charts/Chart.h"

#include "RTL/PackedRecords.h"

#include <QFile>

#include <algorithm>

KV_DEFINE_EXCEPTION(EChartError)

namespace {

// A chart of a million points packs far below this.
constexpr quint32 ChartMaxBody = 256u * 1024 * 1024;
// The least each record takes, so a count is checked before anything is made.
constexpr qint64 ChartMinLine = 4;
constexpr qint64 ChartMinSeries = 1 + 4 + 4 + 1 + (1 + 1 + 4) + 1 + 1 + 1 + 1 + 1 + 4;
constexpr qint64 ChartMinPoint = 8 + 8 + 4 + 4;
constexpr int ChartMaxFontSize = 200;
constexpr int ChartMaxLineWidth = 50;
constexpr int ChartMaxPerPage = 1000000;

[[noreturn]] void ChartRaise(const QString &Message) {
    throw EChartError(Message);
}

const TPackedFormat ChartFormat{"KVCH", 1, ChartMaxBody, "chart", ChartRaise};

void WriteTitle(TRecordWriter &w, const TChartTitle &t) {
    w.U8(t.Visible);
    w.U32(quint32(t.Text.size()));
    for (const QString &Line : t.Text)
        w.Str(Line);
    w.U8(quint8(std::clamp(t.FontSize, 1, ChartMaxFontSize)));
}

TChartTitle ReadTitle(TRecordReader &r) {
    TChartTitle t;
    t.Visible = r.Flag();
    const quint32 Lines = r.Count(ChartMinLine, "title line");
    for (quint32 i = 0; i < Lines; ++i)
        t.Text << r.Str();
    t.FontSize = r.U8();
    if (t.FontSize < 1 || t.FontSize > ChartMaxFontSize)
        r.Fail(QStringLiteral("a title's font size is not valid"));
    return t;
}

void WriteAxis(TRecordWriter &w, const TChartAxis &a) {
    w.U8(a.Visible);
    w.Str(a.Title);
    w.U8(a.DateTime);
    w.Str(a.DateTimeFormat);
    w.U16(a.LabelsAngle == 90 ? 90 : 0);
    w.U8(a.Automatic);
    w.F64(a.Minimum);
    w.F64(a.Maximum);
    w.U8(a.Grid);
}

TChartAxis ReadAxis(TRecordReader &r) {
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
    return a;
}

QByteArray WriteBody(const TCustomChart &Chart) {
    const TChartProperties &p = Chart.Props;
    TRecordWriter w;
    WriteTitle(w, p.Title);
    WriteTitle(w, p.Foot);
    w.U8(p.Legend.Visible);
    w.U8(quint8(p.Legend.Alignment));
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
        w.U8(quint8(s.MultiBar));
        w.U8(s.PointerVisible);
        w.U8(quint8(s.Pointer));
        w.U8(s.UsePatterns);
        w.U8(quint8(std::clamp(s.LineWidth, 1, ChartMaxLineWidth)));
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

void ReadBody(const QByteArray &Body, TCustomChart &Chart) {
    TRecordReader r(Body, ChartFormat);
    TChartProperties &p = Chart.Props;
    p.Title = ReadTitle(r);
    p.Foot = ReadTitle(r);
    p.Legend.Visible = r.Flag();
    p.Legend.Alignment = TLegendAlignment(r.Enum(1, "the legend alignment"));
    p.LeftAxis = ReadAxis(r);
    p.BottomAxis = ReadAxis(r);
    p.BackWall.Color = r.U32();
    p.BackWall.Transparent = r.Flag();
    p.BackWall.Border = r.Flag();
    p.BackWall.Gradient.Visible = r.Flag();
    p.BackWall.Gradient.StartColor = r.U32();
    p.BackWall.Gradient.EndColor = r.U32();
    p.Color = r.U32();
    p.Monochrome = r.Flag();
    const quint32 PerPage = r.U32();
    if (PerPage > quint32(ChartMaxPerPage))
        r.Fail(QStringLiteral("the points per page are not valid"));
    p.MaxPointsPerPage = int(PerPage);
    p.View3D = r.Flag();
    const quint32 SeriesCount = r.Count(ChartMinSeries, "series");
    for (quint32 i = 0; i < SeriesCount; ++i) {
        TChartSeries s;
        s.Kind = TChartSeriesKind(r.Enum(quint8(TChartSeriesKind::Pie), "a series kind"));
        s.Title = r.Str();
        s.Color = r.U32();
        s.Visible = r.Flag();
        s.Marks.Visible = r.Flag();
        s.Marks.Style =
            TSeriesMarksStyle(r.Enum(quint8(TSeriesMarksStyle::smsLabelValue), "a marks style"));
        s.Marks.BackColor = r.U32();
        s.MultiBar = TMultiBar(r.Enum(quint8(TMultiBar::mbNone), "a bar layout"));
        s.PointerVisible = r.Flag();
        s.Pointer = TPointerStyle(r.Enum(quint8(TPointerStyle::psDiamond), "a pointer style"));
        s.UsePatterns = r.Flag();
        s.LineWidth = r.U8();
        if (s.LineWidth < 1 || s.LineWidth > ChartMaxLineWidth)
            r.Fail(QStringLiteral("a line width is not valid"));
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
    s.Color = ChartPaletteColor(int(Series.size()));
    if (Kind == TChartSeriesKind::Point)
        s.PointerVisible = true;
    Series.push_back(std::move(s));
    return Series.back();
}

int TCustomChart::NumPages() const {
    if (Props.MaxPointsPerPage <= 0)
        return 1;
    int Most = 0;
    for (const TChartSeries &s : Series)
        if (s.Kind != TChartSeriesKind::Pie)
            Most = std::max(Most, s.Count());
    return std::max(1, (Most + Props.MaxPointsPerPage - 1) / Props.MaxPointsPerPage);
}

void TCustomChart::SetPage(int Value) {
    FPage = std::clamp(Value, 1, NumPages());
}

QString TCustomChart::TitleText() const {
    return Props.Title.Text.isEmpty() ? QString() : Props.Title.Text.first();
}

QByteArray TCustomChart::SaveToBytes() const {
    return PackRecords(ChartFormat, WriteBody(*this));
}

void TCustomChart::LoadFromBytes(const QByteArray &Bytes) {
    TCustomChart Loaded;
    ReadBody(UnpackRecords(ChartFormat, Bytes), Loaded);
    Props = std::move(Loaded.Props);
    Series = std::move(Loaded.Series);
    FPage = 1;
}

void TCustomChart::SaveToFile(const QString &FileName) const {
    const QByteArray Bytes = SaveToBytes();
    QFile File(FileName);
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
    if (File.size() > qint64(ChartMaxBody))
        ChartFormat.Fail(QStringLiteral("the file is too large"));
    LoadFromBytes(File.readAll());
}

std::uint32_t ChartPaletteColor(int Index) {
    static constexpr std::uint32_t Palette[] = {0xFFFF0000, 0xFF00A000, 0xFFFFD700, 0xFF0000FF,
                                                0xFFFF8000, 0xFF808080, 0xFFFF00FF, 0xFF00C0C0,
                                                0xFF800000, 0xFF008080, 0xFF808000, 0xFF000080};
    constexpr int Size = int(sizeof(Palette) / sizeof(Palette[0]));
    return Palette[((Index % Size) + Size) % Size];
}
