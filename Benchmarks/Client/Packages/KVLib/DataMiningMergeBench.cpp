// AND and OR merges of two 100,000-patient result lists, beside the intersection and union of
// the same keys in std::unordered_set: the merge's index should keep it within a small factor
// of the bare set operations.

#include "uDataMiningInclude.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

constexpr int Results = 100000;

// Two key sets that share half their patients, in shuffled order.
struct TKeys {
    std::vector<int> A, B;
};

const TKeys &Keys() {
    static const TKeys K = [] {
        TKeys Keys;
        for (int I = 0; I < Results; ++I) {
            Keys.A.push_back(I);
            Keys.B.push_back(I + Results / 2);
        }
        std::mt19937 Random(44);
        std::shuffle(Keys.A.begin(), Keys.A.end(), Random);
        std::shuffle(Keys.B.begin(), Keys.B.end(), Random);
        return Keys;
    }();
    return K;
}

void Fill(TDataMiningResultList &List, const std::vector<int> &Patients, const char *Column) {
    for (int Patient : Patients) {
        auto Result = std::make_unique<TDataMiningResult>(Patient);
        auto Data = std::make_unique<TMatchedData>();
        Data->ColumnID = QLatin1String(Column);
        Data->Value = Variant(Patient);
        Result->MatchedDataList()->Add(std::move(Data));
        List.Add(std::move(Result));
    }
}

void Merge(benchmark::State &State, TDataMiningMode Mode) {
    // The lists are built and freed outside the measured part.
    std::unique_ptr<TDataMiningResultList> This, Other;
    for (auto _ : State) {
        State.PauseTiming();
        This = std::make_unique<TDataMiningResultList>();
        Other = std::make_unique<TDataMiningResultList>();
        Fill(*This, Keys().A, "A");
        Fill(*Other, Keys().B, "B");
        State.ResumeTiming();
        This->MergeWith(*Other, Mode);
        benchmark::DoNotOptimize(This->Count());
    }
    State.SetItemsProcessed(State.iterations() * 2 * Results);
}

void DataMiningMergeAnd(benchmark::State &State) {
    Merge(State, TDataMiningMode::dmmAnd);
}
BENCHMARK(DataMiningMergeAnd)->Unit(benchmark::kMillisecond);

void DataMiningMergeOr(benchmark::State &State) {
    Merge(State, TDataMiningMode::dmmOr);
}
BENCHMARK(DataMiningMergeOr)->Unit(benchmark::kMillisecond);

// The reference: the same keys through a hash set, keeping the first list's order.
void UnorderedSetIntersection(benchmark::State &State) {
    for (auto _ : State) {
        const std::unordered_set<int> Other(Keys().B.begin(), Keys().B.end());
        std::vector<int> Kept;
        Kept.reserve(Results);
        for (int Key : Keys().A)
            if (Other.count(Key))
                Kept.push_back(Key);
        benchmark::DoNotOptimize(Kept.data());
    }
    State.SetItemsProcessed(State.iterations() * 2 * Results);
}
BENCHMARK(UnorderedSetIntersection)->Unit(benchmark::kMillisecond);

void UnorderedSetUnion(benchmark::State &State) {
    for (auto _ : State) {
        std::unordered_set<int> Seen(Keys().A.begin(), Keys().A.end());
        std::vector<int> All(Keys().A);
        for (int Key : Keys().B)
            if (Seen.insert(Key).second)
                All.push_back(Key);
        benchmark::DoNotOptimize(All.data());
    }
    State.SetItemsProcessed(State.iterations() * 2 * Results);
}
BENCHMARK(UnorderedSetUnion)->Unit(benchmark::kMillisecond);

} // namespace
