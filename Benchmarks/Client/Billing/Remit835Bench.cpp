// An 835 of 50,000 claims and 150,000 service lines read by the 835 reader and stored through
// KVLocalServer over loopback TCP in one transaction (remittance, claim, line and adjustment
// rows and the file itself), beside Debian's X12::Parser (libx12-parser-perl) only parsing the
// same file in the same run.

#include "uANSIX12v5010Remit.h"

#include "uZOLTDatabaseObjectManagerLegacyIntf.h"

#include "RTL/Interfaces.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int LinesPerClaim = 3;
constexpr const char *ProviderNPI = "1467503221";

// One remittance whose every balance holds, so that the reader reports no warnings: each claim
// charges 300.00 and is paid 200.00 over three lines of 100.00 (70, 70, 60 paid; PR 2 of 10 and
// the rest CO 45 on each), with CLP05 the lines' PR.
QByteArray Remittance(int Claims) {
    QList<QByteArray> Set{
        "ST*835*0001*005010X221A1",
        "BPR*I*" + QByteArray::number(Claims * 200) +
            "*C*ACH*CCP*01*999999999*DA*123456*1512345678**01*999988880*DA*98765*20240305",
        "TRN*1*883201*1512345678",
        "DTM*405*20240305",
        "N1*PR*BENCH PAYER",
        "N3*7500 SECURITY BLVD",
        "N4*BALTIMORE*MD*21244",
        "PER*BL*PROVIDER SERVICES*TE*8005551234",
        "N1*PE*BENCH PRACTICE*XX*" + QByteArray(ProviderNPI),
        "N3*410 MAIN STREET",
        "N4*SPRINGFIELD*IL*62701",
        "LX*1",
        "TS3*" + QByteArray(ProviderNPI) + "*11*20241231*" + QByteArray::number(Claims) + "*" +
            QByteArray::number(Claims * 300)};
    static const char *const Paid[LinesPerClaim] = {"70", "70", "60"};
    static const char *const WriteOff[LinesPerClaim] = {"20", "20", "30"};
    static const char *const Codes[LinesPerClaim] = {"99213", "36415", "94010:25"};
    for (int i = 0; i < Claims; ++i) {
        const QByteArray N = QByteArray::number(i + 1);
        Set << "CLP*" + N + "*1*300*200*30*MB*24" + N.rightJustified(9, '0') + "*11*1"
            << "NM1*QC*1*PATIENT*SOME****MI*M" + N << "DTM*232*20240212";
        for (int k = 0; k < LinesPerClaim; ++k)
            Set << QByteArray("SVC*HC:") + Codes[k] + "*100*" + Paid[k] + "**1"
                << "DTM*472*20240212"
                << "CAS*PR*2*10" << QByteArray("CAS*CO*45*") + WriteOff[k]
                << "REF*6R*" + QByteArray::number((i + 1) * 10 + k + 1);
    }
    Set << "SE*" + QByteArray::number(Set.size() + 1) + "*0001";
    return "ISA*00*          *00*          *ZZ*PAYERID        *ZZ*KELVARO        *240306*1200*^*"
           "00501*000000001*0*P*:~\nGS*HP*PAYERID*KELVARO*20240306*1200*1*X*005010X221A1~\n" +
           Set.join("~\n") + "~\nGE*1*1~\nIEA*1*000000001~\n";
}

// The session's keys, queries and object manager: the reader stores the file there too.
class TRemitBenchGlobals : public TServerKeyGlobals<> {
protected:
    void OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &ObjMan) override {
        ObjMan = TInterfacePtr<IZOLTObjMan>(NewInterfaced<TZOLTObjectManagerClientLegacyWrapper>(
            CoObjManSvc::Create(Message, Channel), CoTmpFileStorageSvc::Create(Message, Channel),
            CoServerToClientFileTransferQueueSvc::Create(Message, Channel)));
    }
};

void FillRemitBench(QSqlDatabase &Db) {
    BenchSqlRun(Db, "INSERT OR IGNORE INTO ClmProfl (CLAIMPROFILEID, CLAIMPROFILENAME, "
                    "PAPERBASED) VALUES (2, 'Bench', 'F')");
    BenchSqlRun(Db, "INSERT OR IGNORE INTO Doctors (DoctorID, FirstName, LastName) VALUES (2, "
                    "'Ann', 'Bench')");
    BenchSqlRun(Db, "UPDATE Doctors SET NPINUMBER = ? WHERE DoctorID = 2",
                {QString::fromLatin1(ProviderNPI)});
}

struct TBench {
    TBenchSession Session{"KVRemit835Bench", &FillRemitBench, {600000, false, true}};
    TRemitBenchGlobals Globals;

    TBench() {
        SetZOLTGlobals(&Globals);
        Globals.UseSession(Session.Message, Session.Channel);
    }
    ~TBench() { SetZOLTGlobals(nullptr); }
    TBench(const TBench &) = delete;
    TBench &operator=(const TBench &) = delete;
    // The file of that many claims, written on first use.
    QString Path(int Claims) {
        const QString Name = QStringLiteral("bench-%1.835").arg(Claims);
        const QString File = Dir.filePath(Name);
        if (!QFile::exists(File)) {
            const QByteArray Bytes = Remittance(Claims);
            QFile Out(File);
            if (!Out.open(QIODevice::WriteOnly) || Out.write(Bytes) != Bytes.size())
                throw std::runtime_error("the 835 could not be written");
        }
        return File;
    }
    QTemporaryDir Dir;
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

void BM_ReadAndStoreThroughTheServer(benchmark::State &State) {
    const int Claims = static_cast<int>(State.range(0));
    const QString Path = Bench().Path(Claims);
    for (auto _ : State) {
        TInterfacePtr<TIANSI8355010> Reader(NewInterfaced<TIANSI8355010>());
        try {
            Reader->ParseRemitFile(Path, QStringLiteral("bench.835"), 2, {});
        } catch (const Exception &Error) {
            State.SkipWithError(Error.Message().toStdString().c_str());
            return;
        }
        if (!Reader->Warnings().isEmpty())
            State.SkipWithError(Reader->Warnings().constFirst().toStdString().c_str());
    }
    State.counters["claims"] = Claims;
    State.counters["lines"] = Claims * LinesPerClaim;
}
// One run: each stores the claims again, and the debug build takes minutes over 50,000. The
// smaller file's transaction fits one message; the larger one's goes in parts under one server
// batch.
BENCHMARK(BM_ReadAndStoreThroughTheServer)
    ->Arg(4000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The other reader parsing the file into its loops and their segments, nothing more; the perl
// start-up (a few milliseconds) is counted with it.
void BM_X12ParserPerlOnlyParsing(benchmark::State &State) {
    const int Claims = static_cast<int>(State.range(0));
    const QString Path = Bench().Path(Claims);
    if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty() ||
        QProcess::execute(QStringLiteral("perl"),
                          {QStringLiteral("-MX12::Parser"), QStringLiteral("-e1")}) != 0) {
        State.SkipWithError("X12::Parser (libx12-parser-perl) is not installed (scripts/setup)");
        return;
    }
    static const QString Script = QStringLiteral(
        "use X12::Parser; my $p = X12::Parser->new; $p->parsefile(file => $ARGV[0], conf => "
        "$ARGV[1]); my $n = 0; while ($p->get_next_loop) { $n += () = $p->get_loop_segments; } "
        "print $n;");
    qint64 Segments = 0;
    for (auto _ : State) {
        QProcess Perl;
        Perl.start(QStringLiteral("perl"),
                   {QStringLiteral("-e"), Script, Path,
                    QStringLiteral("/usr/share/perl5/X12/Parser/cf/835_004010X091.cf")});
        if (!Perl.waitForFinished(600000) || Perl.exitCode() != 0) {
            State.SkipWithError(Perl.readAllStandardError().toStdString().c_str());
            return;
        }
        Segments = Perl.readAllStandardOutput().toLongLong();
    }
    State.counters["claims"] = Claims;
    State.counters["segments"] = static_cast<double>(Segments);
}
BENCHMARK(BM_X12ParserPerlOnlyParsing)
    ->Arg(4000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
