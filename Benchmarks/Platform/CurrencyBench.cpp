/*
 * Times the parsing of 1,000 generated decimal strings into Currency values, with strtod on the
 * same strings as a yardstick. Each benchmark builds its list before timing, and the rate counts
 * strings, not passes.
 */
#include "RTL/Currency.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Runs from -5000.50 to 32212.25; the first 135 amounts are negative.
QStringList Amounts() {
    QStringList list;
    for (int i = 0; i < 1000; ++i)
        list << QString::number(i * 37.25 - 5000.5, 'f', 2);
    return list;
}

void CurrencyFromString(benchmark::State &state) {
    const QStringList amounts = Amounts();
    for (auto _ : state)
        for (const QString &s : amounts)
            benchmark::DoNotOptimize(Currency::FromString(s));
    state.SetItemsProcessed(state.iterations() * amounts.size());
}
BENCHMARK(CurrencyFromString);

// The same strings through strtod, for scale: what a binary double costs to read.
void StrtodSameStrings(benchmark::State &state) {
    const QStringList amounts = Amounts();
    // The Latin-1 conversion is inside the timing.
    for (auto _ : state)
        for (const QString &s : amounts)
            benchmark::DoNotOptimize(std::strtod(s.toLatin1().constData(), nullptr));
    state.SetItemsProcessed(state.iterations() * amounts.size());
}
BENCHMARK(StrtodSameStrings);

} // namespace
