// The HL7 reader over a generated file of ORU messages (KV_HL7_BENCH_MB, 500 by default), every
// field cut into its repetitions, components and subcomponents and each of them decoded, beside
// a memchr scan of the same file for segment and field ends.

#include "EDI/ZOLT.HL7.Reader.h"

#include "Platform/PeakRss.h"
#include "Shared/Main/EDI/EDIBenchFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

qint64 BenchMegabytes() {
    bool Ok = false;
    const qint64 Mb = qEnvironmentVariableIntValue("KV_HL7_BENCH_MB", &Ok);
    return Ok && Mb > 0 ? Mb : 500;
}

struct TBenchFile {
    QTemporaryDir Dir;
    QString Path;
    qint64 Size = 0;
};

const TBenchFile &File() {
    static TBenchFile F = [] {
        TBenchFile R;
        R.Path =
            EDIBench::WriteORU(R.Dir.filePath(QStringLiteral("oru.hl7")), BenchMegabytes() << 20);
        R.Size = QFile(R.Path).size();
        return R;
    }();
    return F;
}

// The reference, run first so both find the file in the page cache: the same file in the same
// chunks, every segment end and field separator found.
void BM_HL7MemchrScan(benchmark::State &State) {
    const TBenchFile &F = File();
    std::size_t Found = 0;
    for (auto _ : State) {
        QFile In(F.Path);
        In.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QByteArray Chunk(1 << 20, Qt::Uninitialized);
        qint64 Got = 0;
        while ((Got = In.read(Chunk.data(), Chunk.size())) > 0) {
            const char *End = Chunk.constData() + Got;
            for (char C : {'\r', '|'})
                for (const char *P = Chunk.constData();
                     (P = static_cast<const char *>(std::memchr(P, C, End - P))); ++P)
                    ++Found;
        }
        benchmark::DoNotOptimize(Found);
    }
    State.SetBytesProcessed(State.iterations() * F.Size);
    State.counters["file_mb"] = double(F.Size) / (1 << 20);
    State.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_HL7MemchrScan)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HL7ReaderEveryFieldDecoded(benchmark::State &State) {
    const TBenchFile &F = File();
    std::size_t Visited = 0;
    for (auto _ : State) {
        QFile In(F.Path);
        In.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        TZOLTHL7Reader Reader(In);
        THL7Segment Seg;
        QByteArray Value;
        while (Reader.Next(Seg)) {
            const THL7Separators &S = Reader.Separators();
            const int Count = Seg.FieldCount();
            for (int i = Seg.IsHeader() ? 3 : 1; i < Count; ++i)
                THL7Segment::ForEachValue(Seg.Field(i), S, [&](QByteArrayView Sub, bool Escaped) {
                    if (Escaped)
                        TZOLTHL7Reader::Decode(Sub, S, Value);
                    Visited += std::size_t(Escaped ? Value.size() : Sub.size());
                });
        }
        benchmark::DoNotOptimize(Visited);
    }
    State.SetBytesProcessed(State.iterations() * F.Size);
    State.counters["file_mb"] = double(F.Size) / (1 << 20);
    State.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_HL7ReaderEveryFieldDecoded)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
