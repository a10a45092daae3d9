// The X12 reader over a generated interchange of 271 and 837 sets (KV_X12_BENCH_MB, 500 by
// default), beside a memchr scan of the same file; the 271 class over a tenth of that size.

#include "EDI/uANSIX12v5010Reader.h"
#include "EDI/uANSIX12v5010_271.h"

#include "X12BenchInterchange.h"

#include "Platform/PeakRss.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Unset, non-numeric, zero and negative values all give 500: either Ok is false or the Mb > 0 test
// fails.
qint64 BenchMegabytes() {
    bool Ok = false;
    const qint64 Mb = qEnvironmentVariableIntValue("KV_X12_BENCH_MB", &Ok);
    return Ok && Mb > 0 ? Mb : 500;
}

struct TBenchFiles {
    QTemporaryDir Dir;
    QString Mixed;
    QString Eligibility;
    qint64 MixedSize = 0;
    qint64 EligibilitySize = 0;
};

// The first call writes both files and later calls return the same object. Each benchmark calls
// this before its State loop, so generation stays out of the measured time. Dir is kept in the
// static object because QTemporaryDir deletes its directory when destroyed.
TBenchFiles &Files() {
    static TBenchFiles F = [] {
        TBenchFiles R;
        const qint64 Mb = BenchMegabytes();
        R.Mixed =
            WriteX12BenchInterchange(R.Dir.filePath(QStringLiteral("mixed.x12")), Mb << 20, true);
        // A tenth in whole megabytes, but at least one: 500 gives 50, while 5 gives 0 and so
        // becomes 1.
        R.Eligibility = WriteX12BenchInterchange(R.Dir.filePath(QStringLiteral("271.x12")),
                                                 std::max<qint64>(1, Mb / 10) << 20, false);
        // Sizes are taken from the files as written, because the generator runs a little past the
        // size asked for and throughput has to count real bytes.
        R.MixedSize = QFile(R.Mixed).size();
        R.EligibilitySize = QFile(R.Eligibility).size();
        return R;
    }();
    return F;
}

// The reference, run first so both find the file in the page cache: the same file in the same
// chunks, every terminator and separator found.
void BM_X12MemchrScan(benchmark::State &State) {
    const TBenchFiles &F = Files();
    std::size_t Found = 0;
    for (auto _ : State) {
        QFile File(F.Mixed);
        File.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QByteArray Chunk(1 << 20, Qt::Uninitialized);
        qint64 Got = 0;
        // read gives 0 at the end and -1 on an error, and both end the loop. The sought marks are
        // single bytes, so a chunk boundary cannot split one.
        while ((Got = File.read(Chunk.data(), Chunk.size())) > 0) {
            const char *End = Chunk.constData() + Got;
            for (char C : {'~', '*'})
                for (const char *P = Chunk.constData();
                     (P = static_cast<const char *>(std::memchr(P, C, End - P))); ++P)
                    ++Found;
        }
        benchmark::DoNotOptimize(Found);
    }
    State.SetBytesProcessed(State.iterations() * F.MixedSize);
    State.counters["peak_rss_mb"] = PeakRssMb();
}
// Benchmarks run in the order they are registered, so this line has to stay above the other
// registrations for the scan to come first.
BENCHMARK(BM_X12MemchrScan)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_X12ReaderEveryElement(benchmark::State &State) {
    const TBenchFiles &F = Files();
    std::size_t Visited = 0;
    for (auto _ : State) {
        QFile File(F.Mixed);
        File.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        TANSIX12v5010Reader Reader(File);
        TANSIX12v5010Segment Seg;
        while (Reader.Next(Seg)) {
            // Asked for after Next, because X12 declares the component separator in the ISA
            // segment, which the reader must have passed by then.
            const char Component = Reader.Separators().Component;
            for (int i = 1; i < Seg.ElementCount(); ++i)
                TANSIX12v5010Segment::ForEachPart(
                    Seg.Element(i), Component,
                    [&Visited](QByteArrayView Part) { Visited += std::size_t(Part.size()); });
        }
        benchmark::DoNotOptimize(Visited);
    }
    State.SetBytesProcessed(State.iterations() * F.MixedSize);
    State.counters["file_mb"] = double(F.MixedSize) / (1 << 20);
    State.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_X12ReaderEveryElement)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_X12File271(benchmark::State &State) {
    const TBenchFiles &F = Files();
    // The object is built and destroyed inside the loop, so the time covers releasing the records
    // as well as reading them.
    for (auto _ : State) {
        TANSIX12v5010_271 File;
        File.ReadFromFile(F.Eligibility);
        benchmark::DoNotOptimize(File.RecordCount());
    }
    State.SetBytesProcessed(State.iterations() * F.EligibilitySize);
    State.counters["file_mb"] = double(F.EligibilitySize) / (1 << 20);
    State.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_X12File271)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
