// Charts drawn as people see them: rendering cases against kept pictures (within a small pixel
// tolerance, as font rasterising may move an edge), monochrome, paging, pictures played back,
// the chart widget's outputs and the chart editor driven with keys and the mouse.

#include "ChartSamples.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "UI/DBChart.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The kept pictures have this size, and positions in the tests below are worked out from it. A
// picture of another size fails before its pixels are compared.
const QSize ChartSize(480, 360);

// Pixels whose colour differs by more than a trace from the kept picture, in thousandths.
int DifferentPerMille(const QImage &A, const QImage &B) {
    // Both go to one format first, so that an image from a file or the clipboard compares with a
    // freshly drawn one. B must be at least as large as A, whose size sets the loops.
    const QImage a = A.convertToFormat(QImage::Format_RGB32);
    const QImage b = B.convertToFormat(QImage::Format_RGB32);
    int Off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The channel that differs most decides, so a shift in one colour counts as much as
            // one in all three. Up to 48 of 255 passes as a softened edge.
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))}) > 48)
                ++Off;
        }
    // The division drops the remainder. At 480 x 360 there are 172800 pixels, so a limit of 5 lets
    // 1036 differing pixels pass and stops at 1037. The product is made in 64 bits so that larger
    // images do not overflow it.
    return int(qint64(Off) * 1000 / (a.width() * a.height()));
}

// With KV_WRITE_CHART_FIXTURES set the pictures are written afresh instead (then look at them).
void ExpectLooksLikeKept(const QImage &Image, const QString &Name) {
    const QString Path = QStringLiteral(KV_CHART_FIXTURES "/%1.png").arg(Name);
    if (qEnvironmentVariableIsSet("KV_WRITE_CHART_FIXTURES")) {
        // A failed ASSERT leaves this function only, so the caller goes on to its next case.
        ASSERT_TRUE(Image.save(Path));
        return;
    }
    const QImage Kept(Path);
    ASSERT_FALSE(Kept.isNull()) << Path.toStdString();
    ASSERT_EQ(Kept.size(), Image.size());
    EXPECT_LE(DifferentPerMille(Image, Kept), 5) << Name.toStdString();
}

// Counts days from 30 December 1899, the zero day of the date axis values: 5 January 2026 is
// 46027.
double Day(int Year, int Month, int DayOfMonth) {
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, DayOfMonth)));
}

// Five months for three series, with values from 2 to 8 that depend on nothing but the indexes, so
// pictures stay the same. Phone (s = 1) gets 7, 3, 6, 2, 5; the legend test relies on its last
// value differing from a label.
TCustomChart ThreeBarSeries(TMultiBar Layout) {
    TCustomChart Chart;
    Chart.Props.Title.Text = {Layout == TMultiBar::mbStacked ? QStringLiteral("Visits, stacked")
                                                             : QStringLiteral("Visits")};
    const QStringList Months{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mär"),
                             QStringLiteral("Apr"), QStringLiteral("Mai")};
    const char *Names[] = {"Office", "Phone", "Portal"};
    for (int s = 0; s < 3; ++s) {
        TChartSeries &Bars = Chart.AddSeries(TChartSeriesKind::Bar, QLatin1String(Names[s]));
        Bars.MultiBar = Layout;
        for (int i = 0; i < Months.size(); ++i)
            Bars.Add(2 + (i * 3 + s * 5) % 7, Months[i]);
    }
    return Chart;
}

// Eight weekly points from 5 January to 23 February 2026, with upright labels and a shaded wall.
// The values start at 80 and end at 80 - 5.25 + 1 = 75.75.
TCustomChart DateAxisChart() {
    TCustomChart Chart;
    Chart.Props.Title.Text = {QStringLiteral("Weight")};
    Chart.Props.BottomAxis.DateTime = true;
    Chart.Props.BottomAxis.LabelsAngle = 90;
    Chart.Props.BackWall.Gradient.Visible = true;
    TChartSeries &Line = Chart.AddSeries(TChartSeriesKind::Line, QStringLiteral("kg"));
    Line.PointerVisible = true;
    for (int i = 0; i < 8; ++i)
        Line.AddXY(Day(2026, 1, 5) + 7 * i, 80 - i * 0.75 + (i % 3));
    return Chart;
}

// The values add up to 100, so a slice's percentage equals its value: 6 gives "6 %". The legend
// tests count on this. Monochrome also turns on patterns, which tell the slices apart without
// colour.
TCustomChart PieChart(bool Monochrome) {
    TCustomChart Chart;
    Chart.Props.Title.Text = {QStringLiteral("Patients by sex")};
    Chart.Props.Monochrome = Monochrome;
    TChartSeries &Pie = Chart.AddSeries(TChartSeriesKind::Pie, QStringLiteral("Sex"));
    Pie.UsePatterns = Monochrome;
    Pie.Marks.Visible = true;
    Pie.Marks.Style = TSeriesMarksStyle::smsPercent;
    Pie.Add(41, QStringLiteral("Female"));
    Pie.Add(33, QStringLiteral("Male"));
    Pie.Add(6, QStringLiteral("Unknown"));
    Pie.Add(20, QStringLiteral("Other"));
    return Chart;
}

// 30 points at 13 to a page make pages of 13, 13 and 4 points. Both series have the same number of
// points, and their values follow different cycles, so the pages do not look alike.
TCustomChart PagedChart() {
    TCustomChart Chart;
    Chart.Props.Title.Text = {QStringLiteral("Readings")};
    Chart.Props.MaxPointsPerPage = 13;
    TChartSeries &Bars = Chart.AddSeries(TChartSeriesKind::Bar, QStringLiteral("Count"));
    TChartSeries &Line = Chart.AddSeries(TChartSeriesKind::Line, QStringLiteral("Mean"));
    for (int i = 0; i < 30; ++i) {
        Bars.Add(5 + i % 9);
        Line.Add(4 + (i * 7) % 11);
    }
    return Chart;
}

// Name is also the file name of the kept picture, so renaming a case needs its picture renamed as
// well.
TEST(ChartDraw, LooksAsKept) {
    const struct {
        const char *Name;
        std::function<TCustomChart()> Make;
        int Page;
    } Cases[] = {
        {"BarsStacked", [] { return ThreeBarSeries(TMultiBar::mbStacked); }, 1},
        {"BarsSideBySide", [] { return ThreeBarSeries(TMultiBar::mbSide); }, 1},
        {"DateAxis90", DateAxisChart, 1},
        {"PieColor", [] { return PieChart(false); }, 1},
        {"PieMonochromePatterns", [] { return PieChart(true); }, 1},
        {"Paged13Page1", PagedChart, 1},
        {"Paged13Page2", PagedChart, 2},
        {"Paged13Page3", PagedChart, 3},
    };
    for (const auto &c : Cases) {
        SCOPED_TRACE(c.Name);
        TCustomChart Chart = c.Make();
        Chart.SetPage(c.Page);
        // SetPage clamps what it is given, so without this check a chart with too few pages would
        // be compared with the wrong picture.
        ASSERT_EQ(Chart.Page(), c.Page);
        ExpectLooksLikeKept(Chart.ToImage(ChartSize), QLatin1String(c.Name));
    }
}

TEST(ChartDraw, PagesByPointsPerPageClampedToThePagesThereAre) {
    TCustomChart Chart = PagedChart();
    EXPECT_EQ(Chart.NumPages(), 3);
    Chart.SetPage(0);
    EXPECT_EQ(Chart.Page(), 1);
    Chart.SetPage(99);
    EXPECT_EQ(Chart.Page(), 3);
    // Each page draws its own run of points.
    Chart.SetPage(1);
    const QImage First = Chart.ToImage(ChartSize);
    Chart.SetPage(2);
    // Above 5 is the opposite of the test for a kept picture: the two pages must differ by more
    // than the tolerance allows.
    EXPECT_GT(DifferentPerMille(First, Chart.ToImage(ChartSize)), 5);
    // Zero means no paging, so all points stand on one page. A chart without any series has one
    // page too, never none.
    Chart.Props.MaxPointsPerPage = 0;
    EXPECT_EQ(Chart.NumPages(), 1);
    EXPECT_EQ(TCustomChart().NumPages(), 1);
}

TEST(ChartDraw, MonochromeLeavesNoColourAnywhere) {
    // Each chart is made in colour and switched afterwards, so the colours must be dropped in
    // drawing and not in building the chart.
    for (TCustomChart Chart :
         {ThreeBarSeries(TMultiBar::mbSide), DateAxisChart(), PieChart(false)}) {
        Chart.Props.Monochrome = true;
        const QImage Image = Chart.ToImage(ChartSize).convertToFormat(QImage::Format_RGB32);
        int Coloured = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x) {
                const QRgb p = Image.pixel(x, y);
                // A pixel is grey when its three channels are equal; the comparison adds 1 for one
                // that is not. Smoothed edges between black and white pass, as they are grey.
                Coloured += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
            }
        EXPECT_EQ(Coloured, 0) << Chart.TitleText().toStdString();
    }
}

TEST(ChartDraw, APictureOfTheChartPlaysBackAsTheImageAndTheHookDrawsLast) {
    TCustomChart Chart = ThreeBarSeries(TMultiBar::mbSide);
    int Hooked = 0;
    // The hook paints a red square in the top left corner, which later shows whether it was
    // recorded and whether anything was drawn over it.
    Chart.OnAfterDraw = [&Hooked](TCustomChart &, QPainter &Painter, const QRectF &Rect) {
        ++Hooked;
        Painter.fillRect(QRectF(Rect.topLeft(), QSizeF(10, 10)), Qt::red);
    };
    const QImage Direct = Chart.ToImage(ChartSize);
    const QPicture Picture = Chart.ToPicture(ChartSize);
    QImage Played(ChartSize, QImage::Format_RGB32);
    // A new image holds undefined pixels, and a picture paints only what was recorded, so the
    // ground is laid first.
    Played.fill(Qt::white);
    QPainter Painter(&Played);
    Painter.drawPicture(0, 0, Picture);
    Painter.end();
    // One call for the image and one for the picture. Playing the picture back repeats the
    // recorded drawing and does not call the hook again.
    EXPECT_EQ(Hooked, 2);
    EXPECT_LE(DifferentPerMille(Direct, Played), 5);
    EXPECT_EQ(QColor(Played.pixel(2, 2)), QColor(Qt::red));
}

// A text a chart drew: its left baseline point, width, font and pen.
struct TDrawnText {
    QString Text;
    QPointF At;
    double Width = 0;
    QFont Font;
    QColor Color;
    // Width is taken along the text, so this is the right edge only for text that is not rotated.
    double Right() const { return At.x() + Width; }
};

// The texts stay in the order in which they were drawn, and that order decides which one Find
// returns when a text occurs twice. The pointer it returns points into the list and is good only
// while the list lives unchanged.
struct TDrawnTexts {
    QList<TDrawnText> Texts;
    // The first text drawn as Text.
    const TDrawnText *Find(const QString &Text) const {
        for (const TDrawnText &t : Texts)
            if (t.Text == Text)
                return &t;
        return nullptr;
    }
    // The texts on the baseline of the first Text, left to right.
    QStringList Line(const QString &Text) const {
        // Without the anchor text the result is empty, so a missing text fails a comparison and
        // does not crash. Baselines count as the same within half a pixel.
        const TDrawnText *Anchor = Find(Text);
        QList<const TDrawnText *> On;
        if (Anchor)
            for (const TDrawnText &t : Texts)
                if (std::abs(t.At.y() - Anchor->At.y()) < 0.5)
                    On.append(&t);
        std::sort(On.begin(), On.end(),
                  [](const TDrawnText *a, const TDrawnText *b) { return a->At.x() < b->At.x(); });
        QStringList Out;
        for (const TDrawnText *t : On)
            Out << t->Text;
        return Out;
    }
};

// A device that keeps the texts drawn on it and nothing else.
class TTextRecorder : public QPaintDevice {
public:
    // The engine gets a pointer to a recorder still under construction. That is fine because it
    // only stores it and uses it first when text is drawn.
    explicit TTextRecorder(QSize Size)
        : FSize(Size)
        , FEngine(this) {}
    // The function is const but has to hand out a changeable engine, which is why FEngine is
    // mutable.
    QPaintEngine *paintEngine() const override { return &FEngine; }
    TDrawnTexts Drawn;

protected:
    // QPainter and the font code ask these values. 96 dots per inch fixes the step from points to
    // pixels: a font of 12 points becomes 12 * 96 / 72 = 16 pixels, on any screen.
    int metric(PaintDeviceMetric Metric) const override {
        switch (Metric) {
        case PdmWidth:
            return FSize.width();
        case PdmHeight:
            return FSize.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(Metric);
        }
    }

private:
    // Claims all features, so that the painter hands drawing over as it is and does not emulate
    // parts of it by other means. Everything but text is then dropped by the empty overrides.
    class TEngine : public QPaintEngine {
    public:
        explicit TEngine(TTextRecorder *Owner)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , FOwner(Owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &At, const QTextItem &Item) override {
            // With all features claimed, positions arrive before the painter's transform, so the
            // transform is applied here. Positions then compare across texts drawn under different
            // shifts or rotations. The width is kept as it comes.
            FOwner->Drawn.Texts.append({Item.text(), painter()->transform().map(At), Item.width(),
                                        Item.font(), state->pen().color()});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        // The recorder holds the engine as a member, so this pointer stays good for the engine's
        // whole life.
        TTextRecorder *FOwner;
    };
    QSize FSize;
    mutable TEngine FEngine;
};

// Draws the chart once on a recorder of the standard size and returns a copy of the texts, which
// outlives the recorder. A test calls it again after changing a property, as an earlier recording
// does not follow the chart.
TDrawnTexts Recorded(TCustomChart &Chart) {
    TTextRecorder Recorder(ChartSize);
    QPainter Painter(&Recorder);
    Chart.Draw(Painter, QRectF(QPointF(0, 0), QSizeF(ChartSize)));
    Painter.end();
    return Recorder.Drawn;
}

TCustomChart LegendPie(TLegendTextStyle Style) {
    TCustomChart Chart = PieChart(false);
    // The marks would draw percentages beside the slices as well, and Find could return those in
    // place of the legend's.
    Chart.Series[0].Marks.Visible = false;
    Chart.Props.Legend.TextStyle = Style;
    return Chart;
}

TEST(ChartLegend, TextStylesPutValuesAndPercentagesBesideTheLabels) {
    using S = TLegendTextStyle;
    // Unknown is the whole line of the slice "Unknown" from left to right, so the cases check the
    // order of the columns as well as their text. The right percent style shows the value too; the
    // left percent style does not.
    const struct {
        S Style;
        QStringList Unknown;
    } Cases[] = {
        {S::ltsPlain, {"Unknown"}},
        {S::ltsLeftValue, {"6", "Unknown"}},
        {S::ltsRightValue, {"Unknown", "6"}},
        {S::ltsLeftPercent, {"6 %", "Unknown"}},
        {S::ltsRightPercent, {"Unknown", "6", "6 %"}},
    };
    for (const auto &c : Cases) {
        SCOPED_TRACE(int(c.Style));
        TCustomChart Chart = LegendPie(c.Style);
        const TDrawnTexts r = Recorded(Chart);
        EXPECT_EQ(r.Line(QStringLiteral("Unknown")), c.Unknown);
    }
    // Values and percentages stand right-aligned in their columns, labels left-aligned.
    TCustomChart Chart = LegendPie(S::ltsRightPercent);
    const TDrawnTexts r = Recorded(Chart);
    // Checked before use, as Find returns null for a missing text and the lines below follow the
    // pointers.
    ASSERT_TRUE(r.Find(QStringLiteral("41 %")) && r.Find(QStringLiteral("6 %")));
    EXPECT_NEAR(r.Find(QStringLiteral("41 %"))->Right(), r.Find(QStringLiteral("6 %"))->Right(),
                0.5);
    EXPECT_NEAR(r.Find(QStringLiteral("41"))->Right(), r.Find(QStringLiteral("6"))->Right(), 0.5);
    EXPECT_NEAR(r.Find(QStringLiteral("Female"))->At.x(), r.Find(QStringLiteral("Unknown"))->At.x(),
                0.5);
    // The longest label must end before the value column begins, or the columns would overlap.
    EXPECT_LT(r.Find(QStringLiteral("Unknown"))->Right(), r.Find(QStringLiteral("41"))->At.x());

    // Shares that do not come out even keep two decimals.
    TCustomChart Thirds;
    Thirds.Props.Legend.TextStyle = S::ltsLeftPercent;
    TChartSeries &Pie = Thirds.AddSeries(TChartSeriesKind::Pie);
    for (const char *Name : {"A", "B", "C"})
        Pie.Add(1, QLatin1String(Name));
    EXPECT_EQ(Recorded(Thirds).Line(QStringLiteral("B")),
              QStringList({QStringLiteral("33.33 %"), QStringLiteral("B")}));
}

TEST(ChartLegend, ListsSeriesValuesOrLastValuesAsItsStyleSays) {
    // With several series and the default style the legend lists the series.
    TCustomChart Chart = ThreeBarSeries(TMultiBar::mbSide);
    Chart.Props.Legend.TextStyle = TLegendTextStyle::ltsRightValue;
    // Series entries have no value of their own.
    EXPECT_EQ(Recorded(Chart).Line(QStringLiteral("Phone")), QStringList({"Phone"}));
    Chart.Props.Legend.LegendStyle = TLegendStyle::lsLastValues;
    // Phone's last value is 2 + (4 * 3 + 5) % 7 = 5. It is read from the chart, so the test holds
    // if the sample values change.
    const double Last = Chart.Series[1].Points.last().Y;
    EXPECT_EQ(Recorded(Chart).Line(QStringLiteral("Phone")),
              QStringList({QStringLiteral("Phone"), QString::number(Last)}));
    Chart.Props.Legend.LegendStyle = TLegendStyle::lsValues;
    const TDrawnTexts Values = Recorded(Chart);
    // The first series' points, by their labels (the bottom axis shows them as well).
    EXPECT_EQ(Values.Find(QStringLiteral("Phone")), nullptr);
    // The label and its value make two texts. Had Find met the month on the bottom axis first, the
    // line would hold all five months.
    EXPECT_EQ(Values.Line(QStringLiteral("Jan")).size(), 2);
}

TEST(ChartLegend, FontAndColourOfLegendAndTitleAreTheirOwn) {
    TCustomChart Chart = LegendPie(TLegendTextStyle::ltsPlain);
    // The first recording shows the defaults: a plain legend and a bold title. Changing both the
    // other way afterwards shows that neither follows the other.
    TDrawnTexts r = Recorded(Chart);
    ASSERT_TRUE(r.Find(QStringLiteral("Female")) && r.Find(QStringLiteral("Patients by sex")));
    EXPECT_FALSE(r.Find(QStringLiteral("Female"))->Font.bold());
    EXPECT_TRUE(r.Find(QStringLiteral("Patients by sex"))->Font.bold());
    Chart.Props.Legend.FontSize = 12;
    Chart.Props.Legend.Bold = true;
    Chart.Props.Legend.FontColor = 0xFFC00000;
    Chart.Props.Title.Bold = false;
    Chart.Props.Title.FontColor = 0xFF0000C0;
    r = Recorded(Chart);
    // Taken from r after it was assigned anew; a reference from before would point into the
    // replaced list.
    const TDrawnText &Female = *r.Find(QStringLiteral("Female"));
    EXPECT_TRUE(Female.Font.bold());
    // FontSize is in points: 12 at the recorder's 96 dots per inch gives 16 pixels.
    EXPECT_EQ(Female.Font.pixelSize(), 16);
    EXPECT_EQ(Female.Color, QColor(0xC0, 0, 0));
    const TDrawnText &Title = *r.Find(QStringLiteral("Patients by sex"));
    EXPECT_FALSE(Title.Font.bold());
    EXPECT_EQ(Title.Color, QColor(0, 0, 0xC0));
    // Monochrome prints every text black.
    Chart.Props.Monochrome = true;
    // The legend still has its red FontColor here, so black shows that monochrome overrules it.
    // The recording is a temporary, good only to the end of this statement.
    EXPECT_EQ(Recorded(Chart).Find(QStringLiteral("Female"))->Color, QColor(Qt::black));
}

TEST(ChartLegend, StandsWhereItIsAligned) {
    using A = TLegendAlignment;
    const struct {
        A Alignment;
        // Generous strips, not exact places: at 480 x 360 the right strip runs from x = 316.8 to
        // 480 and the bottom strip from y = 270 to 360.
        QRectF Where; // in parts of the chart's size
    } Cases[] = {
        {A::laRight, {0.66, 0, 0.34, 1}},
        {A::laLeft, {0, 0, 0.34, 1}},
        {A::laTop, {0, 0, 1, 0.25}},
        {A::laBottom, {0, 0.75, 1, 0.25}},
    };
    for (const auto &c : Cases) {
        SCOPED_TRACE(int(c.Alignment));
        TCustomChart Chart = LegendPie(TLegendTextStyle::ltsPlain);
        Chart.Props.Legend.Alignment = c.Alignment;
        const TDrawnTexts r = Recorded(Chart);
        const QRectF Where(c.Where.x() * ChartSize.width(), c.Where.y() * ChartSize.height(),
                           c.Where.width() * ChartSize.width(),
                           c.Where.height() * ChartSize.height());
        for (const char *Label : {"Female", "Male", "Unknown", "Other"}) {
            const TDrawnText *t = r.Find(QLatin1String(Label));
            ASSERT_TRUE(t) << Label;
            // Tests the left end of the baseline, not the whole text. The marks are off, so these
            // names are drawn in the legend alone.
            EXPECT_TRUE(Where.contains(t->At)) << Label << " at " << t->At.x() << "," << t->At.y();
        }
    }
}

// The pixels where two drawings differ.
QRect DifferenceBox(const QImage &A, const QImage &B, int *Count = nullptr) {
    // Starts empty, and uniting an empty rectangle with a pixel gives that pixel, so the box grows
    // from the first difference. It stays empty for equal images. The comparison is exact, so both
    // images need the same format, and B at least the size of A.
    QRect Box;
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y)) {
                Box |= QRect(x, y, 1, 1);
                ++n;
            }
    if (Count)
        *Count = n;
    return Box;
}

// Draws the same chart with and without the frame, so that what differs between the images is the
// frame alone. Both sides are tried because the legend is laid out separately at each.
TEST(ChartLegend, AFramedLegendIsOutlinedAndAnUnframedOneIsNot) {
    for (TLegendAlignment Alignment : {TLegendAlignment::laRight, TLegendAlignment::laLeft}) {
        SCOPED_TRACE(int(Alignment));
        TCustomChart Chart = LegendPie(TLegendTextStyle::ltsRightPercent);
        Chart.Props.Legend.Alignment = Alignment;
        const QImage Framed = Chart.ToImage(ChartSize).convertToFormat(QImage::Format_RGB32);
        Chart.Props.Legend.Frame = false;
        const QImage Bare = Chart.ToImage(ChartSize).convertToFormat(QImage::Format_RGB32);
        int Count = 0;
        const QRect Box = DifferenceBox(Framed, Bare, &Count);
        // With an empty box the corners tested below would mean nothing.
        ASSERT_FALSE(Box.isEmpty());
        // Only the outline differs: black in one, white in the other, round the legend.
        EXPECT_EQ(Count, 2 * (Box.width() + Box.height()) - 4);
        for (const QPoint &Corner : {Box.topLeft(), Box.topRight(), Box.bottomLeft()}) {
            EXPECT_EQ(QColor(Framed.pixel(Corner)), QColor(Qt::black));
            EXPECT_EQ(QColor(Bare.pixel(Corner)), QColor(Qt::white));
        }
        // The middle of the left side, so that the corners alone cannot pass for a frame.
        EXPECT_EQ(QColor(Framed.pixel(Box.left(), Box.center().y())), QColor(Qt::black));
        if (Alignment == TLegendAlignment::laRight)
            EXPECT_GT(Box.left(), ChartSize.width() * 2 / 3);
        else
            EXPECT_LT(Box.right(), ChartSize.width() / 3);
    }
}

// Measures the pie by its colours in the finished image, once whole and once with the biggest
// slice moved out by 20 percent. Title and legend are off so that the pie has the picture to
// itself.
TEST(ChartPie, TheBiggestSliceMovesOutAndTheOthersStay) {
    TCustomChart Chart;
    Chart.Props.Legend.Visible = false;
    Chart.Props.Title.Visible = false;
    TChartSeries &Pie = Chart.AddSeries(TChartSeriesKind::Pie);
    // Red from twelve o'clock round to three o'clock the long way, green the top right quarter.
    Pie.Add(75, QString(), 0xFFFF0000);
    // The smaller slice stays in place when the other moves, so its corner gives the centre of the
    // pie in both images.
    Pie.Add(25, QString(), 0xFF00A000);
    // Renders the same chart again with another distance, so the two images differ in nothing
    // else.
    const auto Look = [&](int Explode) {
        Chart.Series[0].ExplodeBiggest = Explode;
        return Chart.ToImage(ChartSize).convertToFormat(QImage::Format_RGB32);
    };
    const QImage Whole = Look(0);
    const QImage Exploded = Look(20);
    // Keeps the last match and does not stop at the first miss, so a gap before the slice or a
    // softened pixel does not end the search. It returns -1 when the colour is not met. Towards
    // should be about one long, so that the result is in pixels.
    const auto Reach = [](const QImage &Image, QRgb Color, QPointF Centre, QPointF Towards) {
        // The farthest pixel of Color from Centre along the direction Towards.
        double Far = -1;
        for (double d = 0; d < 400; d += 0.5) {
            const QPoint At = (Centre + Towards * d).toPoint();
            if (!Image.rect().contains(At))
                break;
            if (Image.pixel(At) == Color)
                Far = d;
        }
        return Far;
    };
    const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 0xA0, 0);
    // The centre is the green quarter's corner: its lowest, leftmost pixel.
    const auto Corner = [](const QImage &Image) {
        int Left = Image.width(), Bottom = -1;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (Image.pixel(x, y) == Green) {
                    Left = std::min(Left, x);
                    Bottom = std::max(Bottom, y);
                }
        return QPointF(Left, Bottom);
    };
    const QPointF Centre = Corner(Whole);
    const QPointF ExplodedCentre = Corner(Exploded);
    // The pie shrinks to make room but keeps its centre.
    EXPECT_NEAR(ExplodedCentre.x(), Centre.x(), 2);
    EXPECT_NEAR(ExplodedCentre.y(), Centre.y(), 2);
    const QPointF LowerLeft(-std::sqrt(0.5), std::sqrt(0.5)); // the red slice's middle
    // Tilted slightly off the axes, because the slice's straight edges run exactly along them and
    // a ray there could miss the colour.
    const QPointF Right(1, -0.05), Up(0.05, -1);              // into the green quarter
    const double Radius = Reach(Whole, Green, Centre, Right);
    const double Smaller = Reach(Exploded, Green, ExplodedCentre, Right);
    ASSERT_GT(Radius, 50);
    // The moved slice must still fit where the whole pie did, so radius plus a fifth of it equals
    // the old radius: from 150 the pie shrinks to 125, and 125 + 25 is 150 again.
    EXPECT_NEAR(Smaller, Radius / 1.2, 3);
    // As far up as to the right, so the shrunken pie is still round.
    EXPECT_NEAR(Reach(Exploded, Green, ExplodedCentre, Up), Smaller, 3);
    // Whole, red reaches the centre; exploded, a gap of a fifth of the radius opens before it.
    const QPointF Near = ExplodedCentre + LowerLeft * (Smaller * 0.1);
    // A tenth of the radius out lies inside the gap of two tenths, so it is red in the whole pie
    // and white in the exploded one. At three tenths the moved slice has begun.
    EXPECT_EQ(Whole.pixel((Centre + LowerLeft * (Radius * 0.1)).toPoint()), Red);
    EXPECT_EQ(Exploded.pixel(Near.toPoint()), qRgb(255, 255, 255));
    EXPECT_EQ(Exploded.pixel((ExplodedCentre + LowerLeft * (Smaller * 0.3)).toPoint()), Red);
    // The moved slice reaches as far as the whole pie did.
    EXPECT_NEAR(Reach(Exploded, Red, ExplodedCentre, LowerLeft),
                Reach(Whole, Red, Centre, LowerLeft), 2);
}

// With the legend hidden, a label found in the recording can only come from a mark.
TEST(ChartPie, MarksPutLabelAndValueOnOneLineOrOnLinesOfTheirOwn) {
    TCustomChart Chart = LegendPie(TLegendTextStyle::ltsPlain);
    Chart.Props.Legend.Visible = false;
    TChartSeries &Pie = Chart.Series[0];
    Pie.Marks.Visible = true;
    Pie.Marks.Style = TSeriesMarksStyle::smsLabelValue;
    // On one line, label and value are drawn as a single text, so the separate texts are found
    // only after MultiLine is set.
    EXPECT_TRUE(Recorded(Chart).Find(QStringLiteral("Female 41")));
    Pie.Marks.MultiLine = true;
    const TDrawnTexts r = Recorded(Chart);
    EXPECT_FALSE(r.Find(QStringLiteral("Female 41")));
    const TDrawnText *Label = r.Find(QStringLiteral("Female"));
    const TDrawnText *Value = r.Find(QStringLiteral("41"));
    ASSERT_TRUE(Label && Value);
    // Larger y is further down; more than 5 pixels rules out two texts on nearly the same
    // baseline.
    EXPECT_GT(Value->At.y(), Label->At.y() + 5) << "the value on the line below";
}

TEST(ChartAxes, MinorTicksStandBetweenTheLabelledValuesOutsideThePlot) {
    TCustomChart Chart;
    Chart.Props.Legend.Visible = false;
    // A fixed range keeps the labelled values known, as the counts below depend on them.
    Chart.Props.LeftAxis.Automatic = false;
    Chart.Props.LeftAxis.Maximum = 10; // labels 0, 2, ... 10
    Chart.Props.LeftAxis.Grid = false;
    Chart.Props.BottomAxis.Grid = false;
    TChartSeries &Bars = Chart.AddSeries(TChartSeriesKind::Bar, QStringLiteral("Count"));
    for (const char *Month : {"Jan", "Feb", "Mar", "Apr"})
        Bars.Add(4, QLatin1String(Month));
    // The plain image is the reference: whatever differs in the ticked one is taken to be a tick,
    // and must be black.
    const QImage Plain = Chart.ToImage(ChartSize).convertToFormat(QImage::Format_RGB32);
    Chart.Props.LeftAxis.MinorTicks = true;
    Chart.Props.BottomAxis.MinorTicks = true;
    const QImage Ticked = Chart.ToImage(ChartSize).convertToFormat(QImage::Format_RGB32);
    // Ticks are 3 pixels long: a strip left of the plot and one below it.
    QList<int> Rows, Columns;
    QRect Box;
    for (int y = 0; y < Plain.height(); ++y)
        for (int x = 0; x < Plain.width(); ++x)
            if (Plain.pixel(x, y) != Ticked.pixel(x, y)) {
                EXPECT_EQ(QColor(Ticked.pixel(x, y)), QColor(Qt::black));
                Box |= QRect(x, y, 1, 1);
            }
    ASSERT_FALSE(Box.isEmpty());
    // The box's leftmost column crosses the outer ends of the left axis' ticks, and its lowest row
    // those of the bottom axis. Reading only these two lines counts each tick once.
    for (int y = 0; y < Plain.height(); ++y)
        if (Plain.pixel(Box.left(), y) != Ticked.pixel(Box.left(), y))
            Rows.append(y);
    for (int x = 0; x < Plain.width(); ++x)
        if (Plain.pixel(x, Box.bottom()) != Ticked.pixel(x, Box.bottom()))
            Columns.append(x);
    // Three between each of the six values 0 to 10, three between each of the four bars.
    EXPECT_EQ(Rows.size(), 15);
    EXPECT_EQ(Columns.size(), 9);
    // Evenly spaced within each interval of labelled values.
    ASSERT_EQ(Rows.size(), 15);
    // Goes through the ticks three at a time, one interval per step, so the wider space across a
    // labelled value is not measured. One pixel of rounding is allowed.
    for (int i = 0; i + 2 < 15; i += 3)
        EXPECT_NEAR(Rows[i + 1] - Rows[i], Rows[i + 2] - Rows[i + 1], 1);
    Chart.Props.LeftAxis.MinorTickCount = 1;
    Chart.Props.BottomAxis.MinorTicks = false;
    int Count = 0;
    DifferenceBox(Plain, Chart.ToImage(ChartSize).convertToFormat(QImage::Format_RGB32), &Count);
    // One tick in each of five intervals, each 3 pixels long: 15 pixels in all, as the bottom axis
    // has none now.
    EXPECT_EQ(Count, 5 * 3);
}

TEST(ChartAxes, AnAxisWithoutLabelsDrawsNoneAndLeavesNoRoomForThem) {
    TCustomChart Chart = ThreeBarSeries(TMultiBar::mbSide);
    Chart.Props.BottomAxis.Title = QStringLiteral("Month");
    TDrawnTexts r = Recorded(Chart);
    ASSERT_TRUE(r.Find(QStringLiteral("Jan")) && r.Find(QStringLiteral("Month")));
    // Kept as numbers, because r is assigned anew below and pointers into it would no longer hold.
    const double TitleY = r.Find(QStringLiteral("Month"))->At.y();
    // The left axis' lowest value stands at the plot's bottom.
    const double ZeroY = r.Find(QStringLiteral("0"))->At.y();
    Chart.Props.BottomAxis.Labels = false;
    r = Recorded(Chart);
    EXPECT_EQ(r.Find(QStringLiteral("Jan")), nullptr);
    ASSERT_TRUE(r.Find(QStringLiteral("Month")) && r.Find(QStringLiteral("0")));
    EXPECT_NEAR(r.Find(QStringLiteral("Month"))->At.y(), TitleY, 1);
    // The axis title stays where it was while the zero moves down by more than 10 pixels, so the
    // plot has taken over the room of the labels.
    EXPECT_GT(r.Find(QStringLiteral("0"))->At.y(), ZeroY + 10);
}

TEST(ChartAxes, MoneyStandsOnTheMarksAndTheLeftAxisInTheFormatGiven) {
    TCustomChart Chart;
    TChartSeries &Bars = Chart.AddSeries(TChartSeriesKind::Bar, QStringLiteral("Charged"));
    Bars.Marks.Visible = true;
    Bars.Add(1234.5, QStringLiteral("Jan"));
    Bars.Add(-20, QStringLiteral("Feb"));
    // Without a format a value that is not whole gets two decimals and no separator for thousands.
    EXPECT_TRUE(Recorded(Chart).Find(QStringLiteral("1234.50")));
    // The part after the semicolon is for negative values: -20 becomes "($20.00)", with brackets
    // in place of the minus sign.
    Bars.Marks.ValueFormat = QStringLiteral("$#,##0.00;($#,##0.00)");
    Chart.Props.LeftAxis.ValueFormat = Bars.Marks.ValueFormat;
    const TDrawnTexts r = Recorded(Chart);
    EXPECT_TRUE(r.Find(QStringLiteral("$1,234.50")));
    EXPECT_TRUE(r.Find(QStringLiteral("($20.00)")));
    EXPECT_FALSE(r.Find(QStringLiteral("1234.50")));
    EXPECT_TRUE(r.Find(QStringLiteral("$0.00"))) << "the axis' zero line in the format";
}

// A hidden series would normally be missing from the picture, so it is the one tested: its box
// must still be there to bring it back.
TEST(ChartLegend, CheckBoxesListEverySeriesAndAClickShowsOrHidesIt) {
    TDBChart Widget;
    Widget.Chart() = ThreeBarSeries(TMultiBar::mbSide);
    Widget.Chart().Props.Legend.CheckBoxes = true;
    Widget.Chart().Series[1].Visible = false;
    Widget.resize(ChartSize);
    // The hidden series is still listed, so it can be ticked again.
    EXPECT_TRUE(Recorded(Widget.Chart()).Find(QStringLiteral("Phone")));
    // Drawn at the widget's size before the boxes are looked for, so that the search and the
    // clicks work on the same layout.
    Widget.Chart().ToImage(ChartSize);
    QRectF Phone;
    // Finds the first pixel, by rows from the top, that belongs to the box of series 1. The outer
    // loop ends as soon as it is found.
    for (int y = 0; y < ChartSize.height() && Phone.isNull(); ++y)
        for (int x = 0; x < ChartSize.width(); ++x)
            if (Widget.Chart().LegendCheckBoxAt(QPointF(x, y)) == 1) {
                Phone = QRectF(x, y, 1, 1);
                break;
            }
    ASSERT_FALSE(Phone.isNull()) << "a box for the hidden series";
    // The answer is the index of the series, or -1 away from the boxes, as 0 is a series too.
    EXPECT_EQ(Widget.Chart().LegendCheckBoxAt(QPointF(1, 1)), -1);
    Widget.show();
    // The pixel found lies on the box's upper edge, so the click goes 2 pixels further in. The
    // same spot works for the second click, since showing the series does not move its entry.
    QTest::mouseClick(&Widget, Qt::LeftButton, {}, (Phone.center() + QPointF(2, 2)).toPoint());
    EXPECT_TRUE(Widget.Chart().Series[1].Visible);
    QTest::mouseClick(&Widget, Qt::LeftButton, {}, (Phone.center() + QPointF(2, 2)).toPoint());
    EXPECT_FALSE(Widget.Chart().Series[1].Visible);
    // Away from the boxes a click changes nothing.
    QTest::mouseClick(&Widget, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Widget.Chart().Series[1].Visible);
    EXPECT_TRUE(Widget.Chart().Series[0].Visible);
}

TEST(ChartWidget, CopiesAndSavesWhatItShows) {
    TDBChart Widget;
    Widget.Chart() = PieChart(false);
    Widget.resize(ChartSize);
    Widget.CopyToClipboardBitmap();
    const QImage Copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(Copied.size(), ChartSize);
    // A result of 0 still lets 172 of the 172800 pixels differ, because the thousandths are
    // rounded down.
    EXPECT_LE(DifferentPerMille(Copied, Widget.Chart().ToImage(ChartSize)), 0);
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("graph.bmp"));
    Widget.SaveToBitmapFile(Path);
    EXPECT_EQ(QImage(Path).size(), ChartSize);
    // The folder does not exist, so the write fails and has to be reported, not passed over.
    EXPECT_THROW(Widget.SaveToBitmapFile(Dir.filePath(QStringLiteral("no/such/folder.bmp"))),
                 EChartError);
}

TEST(ChartEditor, EditsTitlesKindColourAndVisibilityThroughItsControls) {
    TCustomChart Chart = ThreeBarSeries(TMultiBar::mbSide);
    const TCustomChart Before = Chart;
    TChartEditor Editor(Chart);
    // Stands in for the choice of a colour, so the button can be clicked without anyone to answer
    // it.
    Editor.OnChooseColor = [](const QColor &) { return QColor(0x12, 0x34, 0x56); };
    ShowActive(Editor);
    Editor.memTitle->setFocus();
    // Selects the old title so that typing replaces it. Return then starts a second line, and each
    // line becomes one entry of the title's text.
    QTest::keyClick(Editor.memTitle, Qt::Key_A, Qt::ControlModifier);
    TypeText(Editor.memTitle, QStringLiteral("Besuche"));
    QTest::keyClick(Editor.memTitle, Qt::Key_Return);
    TypeText(Editor.memTitle, QStringLiteral("Größe"));
    // The second series: renamed, made a line, given a colour, hidden.
    const QRect Second = Editor.lstSeries->visualItemRect(Editor.lstSeries->item(1));
    // The click goes to the viewport, as the item's rectangle is given in its coordinates. The
    // controls below work on the current series, so the row is checked before they are used.
    QTest::mouseClick(Editor.lstSeries->viewport(), Qt::LeftButton, {}, Second.center());
    ASSERT_EQ(Editor.lstSeries->currentRow(), 1);
    Editor.edtSeriesTitle->setFocus();
    QTest::keyClick(Editor.edtSeriesTitle, Qt::Key_A, Qt::ControlModifier);
    TypeText(Editor.edtSeriesTitle, QStringLiteral("Telefon ☎"));
    Editor.cbxKind->setFocus();
    QTest::keyClick(Editor.cbxKind, Qt::Key_Up); // Bar to Line
    QTest::mouseClick(Editor.btnColor, Qt::LeftButton);
    QTest::mouseClick(Editor.chkVisible, Qt::LeftButton);
    // The list already shows the new name and the cleared tick, while the chart itself must not
    // have changed before OK.
    EXPECT_EQ(Editor.lstSeries->item(1)->text(), QStringLiteral("Telefon ☎"));
    EXPECT_EQ(Editor.lstSeries->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(Chart == Before) << "nothing changes before OK";
    QTest::mouseClick(Editor.btnsMain->button(QDialogButtonBox::Ok), Qt::LeftButton);

    EXPECT_EQ(Chart.Props.Title.Text,
              QStringList({QStringLiteral("Besuche"), QStringLiteral("Größe")}));
    const TChartSeries &s = Chart.Series[1];
    EXPECT_EQ(s.Title, QStringLiteral("Telefon ☎"));
    EXPECT_EQ(s.Kind, TChartSeriesKind::Line);
    EXPECT_EQ(s.Color, QColor(0x12, 0x34, 0x56).rgba());
    EXPECT_FALSE(s.Visible);
    // The edits went to the second series alone; the first must be exactly what it was.
    EXPECT_TRUE(Chart.Series[0] == Before.Series[0]);
}

TEST(ChartEditor, CancelLeavesTheChartAlone) {
    TCustomChart Chart = PieChart(false);
    const TCustomChart Before = Chart;
    TChartEditor Editor(Chart);
    ShowActive(Editor);
    Editor.memTitle->setFocus();
    // Both a text and a tick are changed before Cancel, so the comparison with the copy covers the
    // chart's own properties as well as those of a series.
    QTest::keyClicks(Editor.memTitle, QStringLiteral("xyz"));
    QTest::mouseClick(Editor.chkVisible, Qt::LeftButton);
    QTest::mouseClick(Editor.btnsMain->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_TRUE(Chart == Before);
}

} // namespace
