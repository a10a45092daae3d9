/*
 * Measures how fast LoadRTF turns RTF into a QTextDocument, between two yardsticks: the unrtf
 * program converting the same text, and a plain scan of its bytes. All three work on the one text
 * that Generated builds on first use and keeps. Each reports bytes per second over that size, so
 * the figures can be read side by side.
 */
#include "RichText/RVRtf.h"
#include "RichText/RVStyle.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A letter-like RTF text of about 20 MB: styled runs, accents, \u characters, tabs and a small
// table now and then.
const QByteArray &Generated() {
    static const QByteArray Data = [] {
        QByteArray D = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman "
                       "Times New Roman;}}{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\n";
        // The size is checked once per paragraph, so the text ends slightly above 20000000 bytes.
        for (int I = 0; D.size() < 20 * 1000 * 1000; ++I) {
            D += "\\pard\\ql\\li360\\f1\\fs20 Patient {\\b Jos\\'e9 Alvarez} was seen on visit ";
            D += QByteArray::number(I);
            D += " for a follow-up;\\tab co-pay \\u8364?25 {\\i collected at the front desk}, "
                 "next visit in {\\cf2\\ul two weeks} as discussed with the provider.\\par\n";
            // The first table follows paragraph 199, the next 399, and so on, one in every 200.
            if (I % 200 == 199)
                D += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Code\\cell 99213\\cell\\row\n";
        }
        D += "}";
        return D;
    }();
    return Data;
}

void BM_ReadRtf(benchmark::State &State) {
    const QByteArray &Data = Generated();
    for (auto _ : State) {
        // A new document and style for each iteration, so nothing loaded before is carried over.
        QTextDocument Doc;
        TRVStyle Style;
        LoadRTF(Doc, Style, Data);
        benchmark::DoNotOptimize(Doc.blockCount());
    }
    State.SetBytesProcessed(State.iterations() * Data.size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The reference: another program's RTF to text on the same file.
void BM_UnrtfText(benchmark::State &State) {
    const QString Unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (Unrtf.isEmpty()) {
        State.SkipWithError("unrtf is not installed");
        return;
    }
    QTemporaryFile File;
    File.open();
    File.write(Generated());
    // Pushes buffered bytes to disk so unrtf reads the full text. The file is deleted when the
    // function ends, so File must outlive the loop.
    File.flush();
    for (auto _ : State) {
        QProcess P;
        P.start(Unrtf, {QStringLiteral("--text"), File.fileName()});
        P.waitForFinished(-1);
        benchmark::DoNotOptimize(P.readAllStandardOutput().size());
    }
    State.SetBytesProcessed(State.iterations() * Generated().size());
}
// The work happens in a child process, whose processor time the benchmark does not count, so the
// rate is taken from elapsed time.
BENCHMARK(BM_UnrtfText)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The floor: one pass over the bytes.
void BM_ByteScan(benchmark::State &State) {
    const QByteArray &Data = Generated();
    // Counting backslashes has to look at each byte, and passing on the count keeps the loop from
    // being optimized away.
    for (auto _ : State)
        benchmark::DoNotOptimize(std::count(Data.begin(), Data.end(), '\\'));
    State.SetBytesProcessed(State.iterations() * Data.size());
}
BENCHMARK(BM_ByteScan)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
