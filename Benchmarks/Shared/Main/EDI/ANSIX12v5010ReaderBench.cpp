// The X12 reader over a generated interchange of 271 and 837 sets (KV_X12_BENCH_MB, 500 by
// default), beside a memchr scan of the same file; the 271 class over a tenth of that size.

#include "EDI/uANSIX12v5010Reader.h"
#include "EDI/uANSIX12v5010_271.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>

namespace {

qint64 BenchMegabytes() {
    bool Ok = false;
    const qint64 Mb = qEnvironmentVariableIntValue("KV_X12_BENCH_MB", &Ok);
    return Ok && Mb > 0 ? Mb : 500;
}

double PeakRssMb() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return double(Usage.ru_maxrss) / 1024.0;
}

QByteArray ISA() {
    return "ISA*00*          *00*          *ZZ*PAYERID        *ZZ*SUBMITTERID    *250101*1200*^*"
           "00501*000000001*0*T*:~\r\n";
}

// An interchange of about Size bytes: sets of 271 shape and, when Claims, of 837 shape too.
QString WriteInterchange(const QTemporaryDir &Dir, qint64 Size, bool Claims) {
    static const QList<QByteArray> Eligibility{"BHT*0022*11*10001234*20250101*1200",
                                               "HL*1**20*1",
                                               "NM1*PR*2*ACME HEALTH*****PI*12345",
                                               "HL*2*1*21*1",
                                               "NM1*1P*1*WELBY*MARCUS****XX*1234567893",
                                               "HL*3*2*22*0",
                                               "TRN*2*93175-012547*9877281234",
                                               "NM1*IL*1*DOE*JOHN*Q***MI*W123456789",
                                               "REF*SY*123456789",
                                               "N3*1 MAIN ST*APT 4",
                                               "N4*SPRINGFIELD*IL*627011234",
                                               "DMG*D8*19800519*M",
                                               "DTP*346*D8*20250101",
                                               "EB*1*IND*30^1^35**GOLD PLAN",
                                               "EB*C*IND*30***23*500",
                                               "EB*B*IND*98*MC**27*25",
                                               "MSG*DEDUCTIBLE MET"};
    static const QList<QByteArray> Claim{"BHT*0019*00*0123*20250101*1200*CH",
                                         "NM1*41*2*CLINIC*****46*TGJ23",
                                         "HL*1**20*1",
                                         "NM1*85*2*CLINIC*****XX*1234567893",
                                         "N3*123 MAIN ST",
                                         "N4*SPRINGFIELD*IL*62701",
                                         "HL*2*1*22*0",
                                         "SBR*P*18*******CI",
                                         "NM1*IL*1*DOE*JOHN****MI*W123456789",
                                         "CLM*26463774*100***11:B:1*Y*A*Y*I",
                                         "HI*ABK:J449*ABF:R05",
                                         "LX*1",
                                         "SV1*HC:99213*40*UN*1***1",
                                         "DTP*472*D8*20250101",
                                         "LX*2",
                                         "SV1*HC:87070*60*UN*1***1:2"};
    const QString Path =
        Dir.filePath(Claims ? QStringLiteral("mixed.x12") : QStringLiteral("271.x12"));
    QFile F(Path);
    F.open(QIODevice::WriteOnly);
    F.write(ISA());
    F.write("GS*HB*PAYERID*SUBMITTERID*20250101*1200*1*X*005010X279A1~\r\n");
    qint64 Written = 0, Sets = 0;
    QByteArray Chunk;
    while (Written < Size) {
        const QList<QByteArray> &Body = Claims && Sets % 2 ? Claim : Eligibility;
        ++Sets;
        const QByteArray Control = QByteArray::number(Sets).rightJustified(9, '0');
        Chunk +=
            "ST*" + QByteArray(Claims && Sets % 2 == 0 ? "837" : "271") + "*" + Control + "~\r\n";
        for (const QByteArray &S : Body)
            Chunk += S + "~\r\n";
        Chunk += "SE*" + QByteArray::number(Body.size() + 2) + "*" + Control + "~\r\n";
        if (Chunk.size() > (1 << 20)) {
            Written += F.write(Chunk);
            Chunk.clear();
        }
    }
    Chunk += "GE*" + QByteArray::number(Sets) + "*1~\r\nIEA*1*000000001~\r\n";
    F.write(Chunk);
    return Path;
}

struct TBenchFiles {
    QTemporaryDir Dir;
    QString Mixed;
    QString Eligibility;
    qint64 MixedSize = 0;
    qint64 EligibilitySize = 0;
};

TBenchFiles &Files() {
    static TBenchFiles F = [] {
        TBenchFiles R;
        const qint64 Mb = BenchMegabytes();
        R.Mixed = WriteInterchange(R.Dir, Mb << 20, true);
        R.Eligibility = WriteInterchange(R.Dir, std::max<qint64>(1, Mb / 10) << 20, false);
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
