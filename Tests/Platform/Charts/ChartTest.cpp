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
#include <QPainter>
#include <QPicture>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QSize ChartSize(480, 360);

// Pixels whose colour differs by more than a trace from the kept picture, in thousandths.
int DifferentPerMille(const QImage &A, const QImage &B) {
    const QImage a = A.convertToFormat(QImage::Format_RGB32);
    const QImage b = B.convertToFormat(QImage::Format_RGB32);
    int Off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))}) > 48)
                ++Off;
        }
    return int(qint64(Off) * 1000 / (a.width() * a.height()));
}

// With KV_WRITE_CHART_FIXTURES set the pictures are written afresh instead (then look at them).
void ExpectLooksLikeKept(const QImage &Image, const QString &Name) {
    const QString Path = QStringLiteral(KV_CHART_FIXTURES "/%1.png").arg(Name);
    if (qEnvironmentVariableIsSet("KV_WRITE_CHART_FIXTURES")) {
        ASSERT_TRUE(Image.save(Path));
        return;
    }
    const QImage Kept(Path);
    ASSERT_FALSE(Kept.isNull()) << Path.toStdString();
    ASSERT_EQ(Kept.size(), Image.size());
    EXPECT_LE(DifferentPerMille(Image, Kept), 5) << Name.toStdString();
}

double Day(int Year, int Month, int DayOfMonth) {
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, DayOfMonth)));
}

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
    EXPECT_GT(DifferentPerMille(First, Chart.ToImage(ChartSize)), 5);
    Chart.Props.MaxPointsPerPage = 0;
    EXPECT_EQ(Chart.NumPages(), 1);
    EXPECT_EQ(TCustomChart().NumPages(), 1);
}

TEST(ChartDraw, MonochromeLeavesNoColourAnywhere) {
    for (TCustomChart Chart : {ThreeBarSeries(TMultiBar::mbSide), DateAxisChart(), PieChart(false)}) {
        Chart.Props.Monochrome = true;
        const QImage Image = Chart.ToImage(ChartSize).convertToFormat(QImage::Format_RGB32);
        int Coloured = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x) {
                const QRgb p = Image.pixel(x, y);
                Coloured += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
            }
        EXPECT_EQ(Coloured, 0) << Chart.TitleText().toStdString();
    }
}

TEST(ChartDraw, APictureOfTheChartPlaysBackAsTheImageAndTheHookDrawsLast) {
    TCustomChart Chart = ThreeBarSeries(TMultiBar::mbSide);
    int Hooked = 0;
    Chart.OnAfterDraw = [&Hooked](TCustomChart &, QPainter &Painter, const QRectF &Rect) {
        ++Hooked;
        Painter.fillRect(QRectF(Rect.topLeft(), QSizeF(10, 10)), Qt::red);
    };
    const QImage Direct = Chart.ToImage(ChartSize);
    const QPicture Picture = Chart.ToPicture(ChartSize);
    QImage Played(ChartSize, QImage::Format_RGB32);
    Played.fill(Qt::white);
    QPainter Painter(&Played);
    Painter.drawPicture(0, 0, Picture);
    Painter.end();
    EXPECT_EQ(Hooked, 2);
    EXPECT_LE(DifferentPerMille(Direct, Played), 5);
    EXPECT_EQ(QColor(Played.pixel(2, 2)), QColor(Qt::red));
}

TEST(ChartWidget, CopiesAndSavesWhatItShows) {
    TDBChart Widget;
    Widget.Chart() = PieChart(false);
    Widget.resize(ChartSize);
    Widget.CopyToClipboardBitmap();
    const QImage Copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(Copied.size(), ChartSize);
    EXPECT_LE(DifferentPerMille(Copied, Widget.Chart().ToImage(ChartSize)), 0);
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("graph.bmp"));
    Widget.SaveToBitmapFile(Path);
    EXPECT_EQ(QImage(Path).size(), ChartSize);
    EXPECT_THROW(Widget.SaveToBitmapFile(Dir.filePath(QStringLiteral("no/such/folder.bmp"))),
                 EChartError);
}

TEST(ChartEditor, EditsTitlesKindColourAndVisibilityThroughItsControls) {
    TCustomChart Chart = ThreeBarSeries(TMultiBar::mbSide);
    const TCustomChart Before = Chart;
    TChartEditor Editor(Chart);
    Editor.OnChooseColor = [](const QColor &) { return QColor(0x12, 0x34, 0x56); };
    ShowActive(Editor);
    Editor.memTitle->setFocus();
    QTest::keyClick(Editor.memTitle, Qt::Key_A, Qt::ControlModifier);
    TypeText(Editor.memTitle, QStringLiteral("Besuche"));
    QTest::keyClick(Editor.memTitle, Qt::Key_Return);
    TypeText(Editor.memTitle, QStringLiteral("Größe"));
    // The second series: renamed, made a line, given a colour, hidden.
    const QRect Second = Editor.lstSeries->visualItemRect(Editor.lstSeries->item(1));
    QTest::mouseClick(Editor.lstSeries->viewport(), Qt::LeftButton, {}, Second.center());
    ASSERT_EQ(Editor.lstSeries->currentRow(), 1);
    Editor.edtSeriesTitle->setFocus();
    QTest::keyClick(Editor.edtSeriesTitle, Qt::Key_A, Qt::ControlModifier);
    TypeText(Editor.edtSeriesTitle, QStringLiteral("Telefon ☎"));
    Editor.cbxKind->setFocus();
    QTest::keyClick(Editor.cbxKind, Qt::Key_Up); // Bar to Line
    QTest::mouseClick(Editor.btnColor, Qt::LeftButton);
    QTest::mouseClick(Editor.chkVisible, Qt::LeftButton);
    EXPECT_EQ(Editor.lstSeries->item(1)->text(), QStringLiteral("Telefon ☎"));
    EXPECT_EQ(Editor.lstSeries->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(Chart == Before) << "nothing changes before OK";
    QTest::mouseClick(Editor.btnsMain->button(QDialogButtonBox::Ok), Qt::LeftButton);

    EXPECT_EQ(Chart.Props.Title.Text, QStringList({QStringLiteral("Besuche"), QStringLiteral("Größe")}));
    const TChartSeries &s = Chart.Series[1];
    EXPECT_EQ(s.Title, QStringLiteral("Telefon ☎"));
    EXPECT_EQ(s.Kind, TChartSeriesKind::Line);
    EXPECT_EQ(s.Color, QColor(0x12, 0x34, 0x56).rgba());
    EXPECT_FALSE(s.Visible);
    EXPECT_TRUE(Chart.Series[0] == Before.Series[0]);
}

TEST(ChartEditor, CancelLeavesTheChartAlone) {
    TCustomChart Chart = PieChart(false);
    const TCustomChart Before = Chart;
    TChartEditor Editor(Chart);
    ShowActive(Editor);
    Editor.memTitle->setFocus();
    QTest::keyClicks(Editor.memTitle, QStringLiteral("xyz"));
    QTest::mouseClick(Editor.chkVisible, Qt::LeftButton);
    QTest::mouseClick(Editor.btnsMain->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_TRUE(Chart == Before);
}

} // namespace
