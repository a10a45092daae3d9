// The HL7 reader over a generated file of ORU messages (KV_HL7_BENCH_MB, 500 by default), every
// field cut into its repetitions, components and subcomponents and each of them decoded, beside
// a memchr scan of the same file for segment and field ends.

#include "EDI/ZOLT.HL7.Reader.h"

#include "Platform/PeakRss.h"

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

// Results as a laboratory sends them: a header, the patient, an order and its observations,
// with escapes and repetitions in some values.
const TBenchFile &File() {
    static TBenchFile F = [] {
        TBenchFile R;
        R.Path = R.Dir.filePath(QStringLiteral("oru.hl7"));
        QFile Out(R.Path);
        Out.open(QIODevice::WriteOnly);
        static const QList<QByteArray> Body{
            "PID|1||555123^^^LAB^MR||ROE^JANE^A||19801201|F|||12 MAIN ST^APT 4^SPRINGFIELD^IL^62701"
            "||(217)555-1234",
            "ORC|RE|ORD1^KELVA|FIL1^LAB||CM",
            "OBR|1|ORD1^KELVA|FIL1^LAB|CBC^COMPLETE BLOOD COUNT^L|||202501030800||||||Fasting||"
            "1234^SMITH^ANNA^B||||||||F",
            "OBX|1|NM|WBC^White cells^L||6.2|10*3/uL|4.0-10.5|N|||F|||202501030900",
            "OBX|2|NM|RBC^Red cells^L||4.71|10*6/uL|4.20-5.40|N|||F|||202501030900",
            "OBX|3|NM|HGB^Hemoglobin^L||13.9|g/dL|12.0-16.0|N|||F|||202501030900",
            "OBX|4|ST|COM^Comment^L||See note \\F\\ lab~second \\T\\ line\\.br\\end|||A|||F",
            "NTE|1|L|Specimen received \\Xe9\\ at 08:00 &amp; processed"};
        qint64 Written = 0, Messages = 0;
        QByteArray Chunk;
        while (Written < (BenchMegabytes() << 20)) {
            ++Messages;
            Chunk += "MSH|^~\\&|LAB|REFLAB|KELVA|CLINIC|202501031015||ORU^R01|" +
                     QByteArray::number(Messages) + "|P|2.3\r";
            for (const QByteArray &S : Body)
                Chunk += S + '\r';
            if (Chunk.size() > (1 << 20)) {
                Written += Out.write(Chunk);
                Chunk.clear();
            }
        }
        Out.write(Chunk);
        Out.close();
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
