/*
 * Times turning 100,000 numbers into text with a unit, once through a script held by a format
 * cache and once through QString::number as the yardstick. Both loops run over the same values, i
 * * 0.25 for i from 0 to 99,999.
 */
#include "uUnitScriptEngine.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

// 100,000 values through one cached format engine, beside as many plain number texts.
constexpr int Values = 100000;

void BM_UnitFormatCache100k(benchmark::State &state) {
    TUnitFormatCache Cache;
    const QString Script =
        QStringLiteral("begin\n  FormatText := FormatFloat('0.##', UnitValue) + ' kg';\nend.");
    QString Text;
    for (auto _ : state) {
        for (int i = 0; i < Values; ++i)
            if (!Cache.Format(QStringLiteral("KG"), i * 0.25, Text, Script)) {
                state.SkipWithError("the format script failed");
                return;
            }
        benchmark::DoNotOptimize(Text);
    }
    // The cache outlives all iterations, so one compile serves the whole run.
    if (Cache.Compiles() != 1)
        state.SkipWithError("the cache compiled more than once");
}
BENCHMARK(BM_UnitFormatCache100k)->Unit(benchmark::kMillisecond);

void BM_QStringNumber100k(benchmark::State &state) {
    QString Text;
    for (auto _ : state) {
        for (int i = 0; i < Values; ++i)
            Text = QString::number(i * 0.25, 'f', 2) + QStringLiteral(" kg");
        benchmark::DoNotOptimize(Text);
    }
}
BENCHMARK(BM_QStringNumber100k)->Unit(benchmark::kMillisecond);

} // namespace
