// A 277CA acknowledgement of 20,000 claims read by the 277CA reader and stored through
// KVLocalServer over loopback TCP (the audit trails' binary stream, the server's read of it and
// its one transaction of 20,000 claim rows and their lines), beside the bare X12 segment reader
// walking the same file in the same run.

#include "ANSI.X12.v5010.t277CA.Parser.h"

#include "EDI/uANSIX12v5010Reader.h"

#include "BenchClient.h"

#include <QBuffer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// Builds one large acknowledgement file and measures what reading and storing it costs against
// merely splitting it into segments. Acknowledgement() composes the text, the fixture's
// constructor writes it to a temporary folder, and both benchmarks take it from Path(). The first
// hands the path to the parser, which works against the fixture's server; the second loads the
// bytes beforehand and counts segments in memory.
constexpr int Claims = 20000;

// Every tenth claim rejected (A7/21) with two service lines; the others accepted.
QByteArray Acknowledgement() {
    // The totals are written out and do not follow Claims: 20,000 claims of 150 make 3,000,000, of
    // which 18,000 accepted make 2,700,000 and 2,000 rejected make 300,000. Changing Claims or the
    // share of rejections means changing these segments too.
    QList<QByteArray> Set{"ST*277*0001*005010X214",
                          "BHT*0085*08*277CA0001*20240214*1200*TH",
                          "HL*1**20*1",
                          "NM1*AY*2*CLEARINGHOUSE*****46*CH01",
                          "TRN*1*277CA0001",
                          "DTP*050*D8*20240214",
                          "DTP*009*D8*20240214",
                          "HL*2*1*21*1",
                          "NM1*41*2*BENCH PRACTICE*****46*KV001",
                          "TRN*2*BATCH0001",
                          "STC*A1:19:PR*20240214*WQ*3000000",
                          "QTY*90*18000",
                          "QTY*AA*2000",
                          "AMT*YU*2700000",
                          "AMT*YY*300000",
                          "HL*3*2*19*1",
                          "NM1*85*2*BENCH PRACTICE*****XX*1234567893"};
    for (int i = 0; i < Claims; ++i) {
        // The levels above the claims use HL numbers 1 to 3, so the first claim is 4. The same
        // number also serves as its member number, trace number and control number, which keeps
        // each claim distinct.
        const QByteArray HL = QByteArray::number(i + 4);
        const bool Rejected = i % 10 == 0;
        Set << "HL*" + HL + "*3*PT"
            << "NM1*QC*1*PATIENT*SOME****MI*M" + HL << "TRN*2*" + HL
            << (Rejected ? QByteArray("STC*A7:21*20240214*U*150")
                         : QByteArray("STC*A2:20*20240214*WQ*150"))
            << "REF*1K*PCN" + HL << "DTP*472*D8*20240212";
        // The two service lines, 100 and 50, add up to the claim's 150.
        if (Rejected)
            Set << "SVC*HC:99213*100****1"
                << "STC*A7:21*20240214*U"
                << "DTP*472*D8*20240212"
                << "SVC*HC:36415*50****1"
                << "STC*A7:21*20240214*U"
                << "DTP*472*D8*20240212";
    }
    // SE states the number of segments from ST through SE. The list already holds all but SE
    // itself, hence the 1 added.
    Set << "SE*" + QByteArray::number(Set.size() + 1) + "*0001";
    // The ISA fields are padded because that segment has fixed widths, and it also declares the
    // separators used in the rest of the file. GE and IEA must repeat the control numbers of GS
    // and ISA, 101 and 000000101.
    return "ISA*00*          *00*          *ZZ*CLEARINGHOUSE  *ZZ*KELVARO        *240214*1200*^*"
           "00501*000000101*0*T*:~\nGS*HN*CLEARINGHOUSE*KELVARO*20240214*1200*101*X*005010X214~\n" +
           Set.join("~\n") + "~\nGE*1*101~\nIEA*1*000000101~\n";
}

struct TBench : TBenchClient {
    // The base class is constructed before Dir, so the database callback must not call Path(). The
    // constructor's body may, as Dir exists by then.
    TBench()
        : TBenchClient("KVAuditTrail277CABench",
                       [](QSqlDatabase &Db) {
                           // A profile 2 that is already there is kept instead of causing a key
                           // error.
                           BenchSqlRun(Db, "INSERT OR IGNORE INTO ClmProfl (CLAIMPROFILEID, "
                                           "CLAIMPROFILENAME, PAPERBASED) VALUES (2, 'Bench', "
                                           "'F')");
                       },
                       {600000, false, true}) {
        const QByteArray Bytes = Acknowledgement();
        QFile Out(Path());
        // A short write counts as a failure, so a truncated file is never measured.
        if (!Out.open(QIODevice::WriteOnly) || Out.write(Bytes) != Bytes.size())
            throw std::runtime_error("the 277CA could not be written");
    }
    QString Path() const { return Dir.filePath(QStringLiteral("bench.277")); }
    // Deletes the folder and the file in it when the fixture is destroyed.
    QTemporaryDir Dir;
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

void BM_ReadAndStoreThroughTheServer(benchmark::State &State) {
    TBench &B = Bench();
    for (auto _ : State)
        TIANSI2775010().ParseAuditTrailFile(B.Path(), QStringLiteral("bench.277"), 2, {});
    State.counters["claims"] = Claims;
}
BENCHMARK(BM_ReadAndStoreThroughTheServer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareSegmentReader(benchmark::State &State) {
    TBench &B = Bench();
    QFile In(B.Path());
    if (!In.open(QIODevice::ReadOnly))
        throw std::runtime_error("the 277CA could not be read");
    // Read in full before the loop, so disk access is not part of the time.
    QByteArray Bytes = In.readAll();
    for (auto _ : State) {
        // A new buffer starts again at the first byte, without copying the data.
        QBuffer Device(&Bytes);
        Device.open(QIODevice::ReadOnly);
        TANSIX12v5010Reader Reader(Device);
        TANSIX12v5010Segment Segment;
        qint64 Count = 0;
        while (Reader.Next(Segment))
            ++Count;
        // Keeps the compiler from discarding the count.
        benchmark::DoNotOptimize(Count);
    }
    State.counters["claims"] = Claims;
}
BENCHMARK(BM_BareSegmentReader)->Unit(benchmark::kMillisecond);

} // namespace
