// A 100,000-point line chart drawn into a 1600 x 1200 image (axes, labels, legend and all),
// beside a plain QPainter polyline through the same points in the same image.

#include "Charts/Chart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int BenchPoints = 100000;

// The platform variable is set before the application is built, because Qt reads it during
// construction; offscreen needs no display. The static pointer makes later calls do nothing.
void BenchApplication() {
    static int argc = 1;
    static char name[] = "KVChartBench";
    static char *argv[] = {name, nullptr};
    static const std::unique_ptr<QGuiApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

// A slow wave plus a jagged part of 0 to 10, so values stay between 10 and 100. For i = 1, 7919 %
// 101 is 41, which adds 4.1. The product fits an int up to i = 271,181, so far more points would
// need a wider type.
double BenchY(int i) {
    return 50 + 40 * std::sin(i / 900.0) + (i * 7919 % 101) / 10.0;
}

void BM_ChartLine(benchmark::State &state) {
    BenchApplication();
    // The series is filled once; only drawing is timed.
    TCustomChart Chart;
    Chart.Props.Title.Text = {QStringLiteral("Readings")};
    TChartSeries &Line = Chart.AddSeries(TChartSeriesKind::Line, QStringLiteral("Weight"));
    Line.Points.reserve(BenchPoints);
    for (int i = 0; i < BenchPoints; ++i)
        Line.AddXY(i, BenchY(i));
    QImage Image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter Painter(&Image);
        Chart.Draw(Painter, QRectF(0, 0, 1600, 1200));
        // Painting has to end before the pixels are read.
        Painter.end();
        benchmark::DoNotOptimize(Image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * BenchPoints);
}
BENCHMARK(BM_ChartLine)->Unit(benchmark::kMillisecond);

void BM_PlainPolyline(benchmark::State &state) {
    BenchApplication();
    QImage Image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    // The points are computed again in each pass, so that work is part of the time. The scaling
    // keeps the line inside the image: x runs from 40 to just under 1540, and y values 10 and 100
    // land at 1050 and 150.
    for (auto _ : state) {
        QPolygonF Poly;
        Poly.reserve(BenchPoints);
        for (int i = 0; i < BenchPoints; ++i)
            Poly.append(QPointF(40 + i * 1500.0 / BenchPoints, 1150 - BenchY(i) * 10));
        QPainter Painter(&Image);
        Painter.fillRect(Image.rect(), Qt::white);
        Painter.setPen(QPen(Qt::blue, 1));
        Painter.drawPolyline(Poly);
        Painter.end();
        benchmark::DoNotOptimize(Image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * BenchPoints);
}
BENCHMARK(BM_PlainPolyline)->Unit(benchmark::kMillisecond);

} // namespace
