/*
 * Times TMemDataSet at finding rows with Locate, through an index and without one, and at
 * appending a million rows. The search benchmarks take their tables from IndexedTable, which fills
 * one per size before the timed loop starts and keeps it for the rest of the process. The append
 * benchmarks share nothing: each iteration builds and destroys its own container, so both costs
 * are in the figure.
 */
#include "DB/MemDataSet.h"

#include "RTL/Currency.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

std::unique_ptr<TMemDataSet> EmptyTable() {
    auto ds = std::make_unique<TMemDataSet>();
    ds->FieldDefs().Add("ID", TFieldType::ftInteger);
    ds->FieldDefs().Add("Name", TFieldType::ftString, 30);
    ds->FieldDefs().Add("Balance", TFieldType::ftCurrency);
    ds->CreateDataSet();
    return ds;
}

// Filled once per size: rows in shuffled key order, indexed on the key.
TMemDataSet *IndexedTable(int rows) {
    static std::map<int, std::unique_ptr<TMemDataSet>> tables;
    // A size not seen before gets an empty pointer here, which the test below takes as the sign to
    // build the table.
    auto &slot = tables[rows];
    if (!slot) {
        slot = EmptyTable();
        std::vector<int> keys(static_cast<size_t>(rows));
        // Keys are the even numbers from 0 up, so 10000 rows hold 0 to 19998 and no odd key
        // exists.
        for (int i = 0; i < rows; ++i)
            keys[size_t(i)] = i * 2;
        // The fixed seed gives the same row order on each run.
        std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
        slot->DisableControls();
        for (int key : keys)
            slot->AppendRecord({key, QStringLiteral("Patient %1").arg(key), Currency(key % 500)});
        slot->EnableControls();
        // The index is chosen after the last append, so the filling runs without it.
        slot->SetIndexFieldNames("ID");
    }
    return slot.get();
}

// Locate on the indexed key: the time per search should grow with log(rows), not rows.
void LocateIndexed(benchmark::State &state) {
    const int rows = int(state.range(0));
    TMemDataSet *ds = IndexedTable(rows);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, rows - 1);
    for (auto _ : state) {
        // Doubling a row number yields a key that exists: a pick of 5 searches for 10. Every
        // search is a hit.
        const int key = pick(random) * 2;
        benchmark::DoNotOptimize(ds->Locate("ID", key));
    }
    state.SetComplexityN(rows);
}
BENCHMARK(LocateIndexed)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity(benchmark::oLogN);

// The same search on a field without an index walks the rows, for scale.
void LocateUnindexed(benchmark::State &state) {
    TMemDataSet *ds = IndexedTable(int(state.range(0)));
    // Keys start at 0, so no row is named "Patient -1" and the search can't end early on a match.
    const int missing = -1;
    for (auto _ : state)
        benchmark::DoNotOptimize(ds->Locate("Name", QStringLiteral("Patient %1").arg(missing)));
}
BENCHMARK(LocateUnindexed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr int AppendRows = 1000000;

void AppendMillionRows(benchmark::State &state) {
    for (auto _ : state) {
        auto ds = EmptyTable();
        ds->SetLogChanges(false);
        // The fields are looked up by name once per table, which keeps that lookup out of the cost
        // per row.
        TField *id = ds->FieldByName("ID");
        TField *name = ds->FieldByName("Name");
        TField *balance = ds->FieldByName("Balance");
        const QString text = QStringLiteral("Patient");
        for (int i = 0; i < AppendRows; ++i) {
            ds->Append();
            id->SetAsInteger(i);
            name->SetAsString(text);
            balance->SetAsCurrency(Currency(i % 500));
            ds->Post();
        }
        benchmark::DoNotOptimize(ds->RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * AppendRows);
}
BENCHMARK(AppendMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same values into a vector of structs: the floor a row store can be compared with.
void AppendMillionStructs(benchmark::State &state) {
    struct TRow {
        int ID;
        QString Name;
        Currency Balance;
    };
    for (auto _ : state) {
        // No space is reserved, so the vector's regrowth counts in the time.
        std::vector<TRow> rows;
        // QString shares its characters between copies, so a row costs no text allocation.
        const QString text = QStringLiteral("Patient");
        for (int i = 0; i < AppendRows; ++i)
            rows.push_back(TRow{i, text, Currency(i % 500)});
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * AppendRows);
}
BENCHMARK(AppendMillionStructs)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
