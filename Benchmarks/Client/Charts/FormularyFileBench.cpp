// A formulary and benefit file of 200,000 lines parsed into its records and counted by record
// type, beside awk counting the lines of the same file by their first '|' field.
#include "uSurescriptsFormularyFileFormat.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 200000;

// Header, then status and coverage and copay lines in the proportions a payer's file has them,
// then the trailer.
const QByteArray &FormularyBytes() {
    static const QByteArray Bytes = [] {
        static const char *const Body[] = {
            "FDT|A|00093505601|03|||197361|SCD|2|1",
            "FDT|A|00071015523|03|||617314|SBD|3|2",
            "ADT|A|00071015523|03|||617314|SBD|00093505601|03|||197361|SCD|1",
            "GDA|A|PA-LIPITOR|00071015523|03|||617314|SBD|18|Y||",
            "QDT|A|QL-LIPITOR|00071015523|03|||617314|SBD|30|DS|CM|20240101|20241231|1",
            "TDT|A|TX-01|00071015523|03|||617314|SBD|Step therapy applies|Try a generic first",
            "CRT|A|CP-01|00071015523|03|||617|SBD|R|15.00||1|||30|2|",
            "CDT|A|CP-TIER2|2|B|R|||15.00||1|||30|2|",
        };
        QByteArray Data = "HDR|032|P|          |KELVADEMO01|Prairie Health Plan|1001|20240301|"
                          "08300000|FB|F|20240229|F\r\n";
        for (int i = 0; i < Lines - 2; ++i)
            Data += QByteArray(Body[i % int(std::size(Body))]) + "\r\n";
        Data += "TRL|200000\r\n";
        return Data;
    }();
    return Bytes;
}

const QString &FormularyFile() {
    static QTemporaryDir Dir;
    static const QString Path = [] {
        const QString Name = Dir.filePath(QStringLiteral("formulary.txt"));
        QFile File(Name);
        if (File.open(QIODevice::WriteOnly))
            File.write(FormularyBytes());
        return Name;
    }();
    return Path;
}

void BM_ParseFormularyFile(benchmark::State &State) {
    const QByteArray &Bytes = FormularyBytes();
    int Types = 0;
    for (auto _ : State) {
        TSurescriptsFormularyFile File;
        File.ReadFromBytes(Bytes);
        QHash<QString, int> ByType;
        for (int i = 0; i < File.RecordCount(); ++i)
            ++ByType[File.RecordName(i)];
        Types = int(ByType.size());
        benchmark::DoNotOptimize(ByType);
    }
    State.counters["types"] = Types;
    State.counters["lines/s"] =
        benchmark::Counter(double(Lines) * double(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseFormularyFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The reference: awk reading the same file from disk and counting its lines by type.
void BM_AwkCountByType(benchmark::State &State) {
    const QString Program = QStandardPaths::findExecutable(QStringLiteral("awk"));
    if (Program.isEmpty()) {
        State.SkipWithError("awk is not installed");
        return;
    }
    const QString &Path = FormularyFile();
    int Types = 0;
    for (auto _ : State) {
        QProcess P;
        P.start(Program, {QStringLiteral("-F|"),
                          QStringLiteral("{ n[$1]++ } END { for (t in n) print t, n[t] }"), Path});
        P.waitForFinished(-1);
        Types = int(P.readAllStandardOutput().count('\n'));
    }
    State.counters["types"] = Types;
    State.counters["lines/s"] =
        benchmark::Counter(double(Lines) * double(State.iterations()), benchmark::Counter::kIsRate);
}
// Wall time: the work is done by another process.
BENCHMARK(BM_AwkCountByType)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
