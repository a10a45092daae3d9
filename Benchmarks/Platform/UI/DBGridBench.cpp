/*
 * Measures opening and sorting a database grid on 100,000 records, next to std::sort on the same
 * values in plain vectors. Accounts() creates the application and then one in-memory dataset,
 * which the benchmarks share. The grid benchmarks build their grid with MakeGrid and render it
 * with grab(), so painting is part of the timed work. The sorting benchmarks restore the unsorted
 * state with the clock paused, so each iteration sorts the same input.
 */
#include "UI/DBGrid.h"

#include "DB/MemDataSet.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Rows = 100000;

// A widget application on the offscreen platform, made once for the whole run.
void EnsureApplication() {
    // QApplication keeps referring to argc and argv for its whole life, so they are static like
    // the application itself.
    static int argc = 1;
    static char name[] = "KVGridBench";
    static char *argv[] = {name, nullptr};
    static const std::unique_ptr<QApplication> app = [] {
        // The platform is chosen while QApplication is constructed, so the variable must be set
        // before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
}

// 100,000 accounts in random order, and the same names and amounts as plain vectors.
struct TAccounts {
    std::unique_ptr<TMemDataSet> DataSet = std::make_unique<TMemDataSet>();
    // Members are destroyed in reverse order, so Source goes before the dataset it was given as a
    // raw pointer.
    TDataSource Source;
    std::vector<QString> Names;
    std::vector<int> Amounts;

    TAccounts() {
        TMemDataSet &ds = *DataSet;
        ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        ds.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 30);
        ds.FieldDefs().Add(QStringLiteral("Amount"), TFieldType::ftInteger);
        ds.CreateDataSet();
        // The fixed seed makes the generator repeat its sequence, which keeps runs comparable.
        // Names and amounts draw from it in turn, so an extra draw would change the values after
        // it.
        std::mt19937 random(42);
        std::uniform_int_distribution<int> amount(0, 1000000);
        ds.DisableControls();
        for (int id = 0; id < Rows; ++id) {
            Names.push_back(QStringLiteral("Patient %1").arg(random() % 1000000));
            Amounts.push_back(amount(random));
            // The record is built from the vectors' last elements, so the dataset and both vectors
            // hold the same values at the same index.
            ds.AppendRecord({Variant(id), Variant(Names.back()), Variant(Amounts.back())});
        }
        ds.EnableControls();
        ds.First();
        Source.SetDataSet(DataSet.get());
    }
};

TAccounts &Accounts() {
    // Must come before the static below: the application then exists before the accounts are built
    // and, as statics are destroyed in reverse order, is still there when they go.
    EnsureApplication();
    static TAccounts accounts;
    return accounts;
}

std::unique_ptr<TdxDBGrid> MakeGrid(TAccounts &accounts) {
    auto grid = std::make_unique<TdxDBGrid>();
    for (const char *field : {"ID", "Name", "Amount"})
        grid->CreateColumn(QString::fromLatin1(field));
    grid->resize(800, 600);
    // The grid is given a plain pointer to Source, so the accounts must outlive it.
    grid->SetDataSource(&accounts.Source);
    return grid;
}

// Opening a grid on the dataset and painting its first page.
void GridFirstPage(benchmark::State &state) {
    TAccounts &accounts = Accounts();
    for (auto _ : state) {
        auto grid = MakeGrid(accounts);
        const QImage page = grid->grab().toImage();
        benchmark::DoNotOptimize(page.constBits());
    }
    // Counts the records of the dataset, not the rows painted, so the rate reads as records opened
    // per second.
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(GridFirstPage)->Unit(benchmark::kMillisecond);

// A click on a column's header: the records in the new order and the first page painted again.
void GridSort(benchmark::State &state, const char *field) {
    TAccounts &accounts = Accounts();
    // The grid is made and painted once before the loop, which keeps the cost of opening it out of
    // the sort times.
    auto grid = MakeGrid(accounts);
    (void)grid->grab();
    TDBGridColumn *column = grid->ColumnByFieldName(QString::fromLatin1(field));
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, from the second iteration on the column would be asked for an order it
        // already has.
        grid->ClearSorting();
        state.ResumeTiming();
        column->SetSortOrder(TDBGridSortOrder::gsoAscending);
        const QImage page = grid->grab().toImage();
        benchmark::DoNotOptimize(page.constBits());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK_CAPTURE(GridSort, ByName, "Name")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GridSort, ByAmount, "Amount")->Unit(benchmark::kMillisecond);

// The same values sorted in a std::vector, the floor the grid's sorting is measured against.
void VectorSortNames(benchmark::State &state) {
    const std::vector<QString> &names = Accounts().Names;
    for (auto _ : state) {
        state.PauseTiming();
        // std::sort works in place, so each iteration needs a fresh unsorted copy, made while the
        // clock is paused.
        std::vector<QString> values = names;
        state.ResumeTiming();
        std::sort(values.begin(), values.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(VectorSortNames)->Unit(benchmark::kMillisecond);

void VectorSortAmounts(benchmark::State &state) {
    const std::vector<int> &amounts = Accounts().Amounts;
    for (auto _ : state) {
        state.PauseTiming();
        // Copied again for the same reason as the names; plain integer comparison leaves little
        // besides the sort itself.
        std::vector<int> values = amounts;
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(VectorSortAmounts)->Unit(benchmark::kMillisecond);

} // namespace
