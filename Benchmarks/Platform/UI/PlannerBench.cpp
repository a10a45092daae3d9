#include "UI/Planner.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int Positions = 20;
constexpr int ItemsPerPosition = 20;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "KVPlannerBench";
    static char *argv[] = {name, nullptr};
    static const std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
}

TDateTime At(int minutes) {
    return TDateTime(minutes / 1440.0);
}

// A busy day: 20 providers with 20 bookings each from 8:00, every third one overlapping the
// one before, so the layout has lanes to find.
struct TBusyDay {
    TPlanner Planner;
    std::vector<QRect> Rects;

    TBusyDay() {
        Planner.resize(20 * 70 + 60, 900);
        Planner.SetPositions(Positions);
        Planner.SetPositionWidth(70);
        Planner.SetUnit(15);
        Planner.SetTopCell(8 * 4);
        Planner.BeginUpdate();
        for (int p = 0; p < Positions; ++p) {
            int start = 8 * 60;
            for (int i = 0; i < ItemsPerPosition; ++i) {
                TPlannerItem *item = Planner.AddItem();
                item->SetPosition(p);
                item->SetKey(p * ItemsPerPosition + i);
                item->SetTimes(At(start), At(start + 30));
                item->SetCaptionText(QStringLiteral("Patient %1").arg(p * ItemsPerPosition + i));
                item->SetColor(clWhite);
                item->SetTrackColor(clBlue);
                start += i % 3 == 2 ? 15 : 30;
            }
        }
        Planner.EndUpdate();
        for (int i = 0; i < Planner.ItemCount(); ++i)
            Rects.push_back(Planner.ItemRect(Planner.Item(i)));
    }
};

TBusyDay &Day() {
    EnsureApplication();
    static TBusyDay day;
    return day;
}

// The reference: the same rectangles filled and outlined on an image of the same size, with
// no layout, grid or text.
void PlainRectangles(benchmark::State &state) {
    TBusyDay &day = Day();
    QImage image(day.Planner.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        for (const QRect &rect : day.Rects) {
            painter.fillRect(rect, Qt::white);
            painter.fillRect(rect.left(), rect.top(), 5, rect.height(), Qt::blue);
            painter.setPen(Qt::gray);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(day.Rects.size()));
}

// The planner's own picture: grid, sidebar, header and the 400 items with their captions.
void PlannerDay(benchmark::State &state) {
    TBusyDay &day = Day();
    for (auto _ : state) {
        const QImage image = day.Planner.ToImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(day.Rects.size()));
}

// One booking moved between pictures: the lanes are laid out again before painting.
void PlannerDayAfterAMove(benchmark::State &state) {
    TBusyDay &day = Day();
    TPlannerItem *moved = day.Planner.Item(0);
    int shift = 0;
    for (auto _ : state) {
        shift = 15 - shift;
        moved->SetTimes(At(8 * 60 + shift), At(8 * 60 + shift + 30));
        const QImage image = day.Planner.ToImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(day.Rects.size()));
}

} // namespace

BENCHMARK(PlainRectangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlannerDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlannerDayAfterAMove)->Unit(benchmark::kMicrosecond);
