// The EDI viewer loading a 271 (KV_EDI_VIEWER_BENCH_MB, 20 by default) until its record tree is
// filled (the raw view is made when it is first shown), beside the 271 class parsing the same
// file alone.

#include "uZOLTEDIViewerFrame.h"
#include "uZOLTGlobals.h"

#include "EDI/uANSIX12v5010_271.h"

#include "Platform/PeakRss.h"
#include "ServerKeyGlobals.h"
#include "Shared/Main/EDI/X12BenchInterchange.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TBenchFile {
    QTemporaryDir Dir;
    QString Path;
    qint64 Size = 0;
};

const TBenchFile &File() {
    static const TBenchFile F = [] {
        TBenchFile R;
        bool Ok = false;
        const qint64 Mb = qEnvironmentVariableIntValue("KV_EDI_VIEWER_BENCH_MB", &Ok);
        R.Path = WriteX12BenchInterchange(R.Dir.filePath(QStringLiteral("271.x12")),
                                          (Ok && Mb > 0 ? Mb : 20) << 20, false);
        R.Size = QFile(R.Path).size();
        return R;
    }();
    return F;
}

// A widget application on the offscreen platform and bare globals, made once for the run.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "KVEDIViewerBench";
    static char *argv[] = {name, nullptr};
    static const std::unique_ptr<QApplication> App = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    static TBareTestGlobals Globals;
    SetZOLTGlobals(&Globals);
}

void Report(benchmark::State &State) {
    State.SetBytesProcessed(State.iterations() * File().Size);
    State.counters["file_mb"] = double(File().Size) / (1 << 20);
    State.counters["peak_rss_mb"] = PeakRssMb();
}

// The reference: what the viewer's parse alone costs.
void BM_X12File271Parse(benchmark::State &State) {
    const TBenchFile &F = File();
    for (auto _ : State) {
        TANSIX12v5010_271 Parsed;
        Parsed.ReadFromFile(F.Path);
        benchmark::DoNotOptimize(Parsed.RecordCount());
    }
    Report(State);
}
BENCHMARK(BM_X12File271Parse)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EDIViewerLoad271(benchmark::State &State) {
    EnsureApplication();
    const TBenchFile &F = File();
    TComponent Owner;
    auto *Frame = TZOLTFrame::Create<TfraZOLTEDIViewerFrame>(&Owner);
    for (auto _ : State) {
        Frame->LoadFromFile(F.Path);
        benchmark::DoNotOptimize(Frame->RecordRowCount());
    }
    State.counters["records"] = Frame->RecordRowCount();
    Report(State);
}
BENCHMARK(BM_EDIViewerLoad271)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
