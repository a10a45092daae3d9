#include "ScriptPascalUnit.h"
#include "ScriptTestCases.h"

#include "Script/ScriptCompiler.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A script of about 5,000 lines: routines with loops, branches, strings and host calls.
QString GeneratedScript() {
    QString text = QStringLiteral("var Total: Integer; S: string; L: TStringList;\n");
    int lines = 1;
    int routine = 0;
    QString main = QStringLiteral("begin\n  L := TStringList.Create;\n");
    while (lines < 4900) {
        text += QStringLiteral("function F%1(A: Integer; const T: string): Integer;\n"
                               "var i, n: Integer; r: Double;\n"
                               "begin\n"
                               "  n := 0;\n"
                               "  r := 0;\n"
                               "  for i := 1 to A do\n"
                               "  begin\n"
                               "    if (i mod 3 = 0) and (Length(T) > 2) then\n"
                               "      n := n + i\n"
                               "    else\n"
                               "      n := n - 1;\n"
                               "    r := n / 2.5;\n"
                               "  end;\n"
                               "  case n of\n"
                               "    0: n := 1;\n"
                               "    1..10: n := 2;\n"
                               "  else\n"
                               "    n := Round(r);\n"
                               "  end;\n"
                               "  L.Add(ReplaceStr(T, 'a', IntToStr(n)));\n"
                               "  Result := n;\n"
                               "end;\n\n")
                    .arg(routine);
        lines += 23;
        main += QStringLiteral("  Total := Total + F%1(%1, 'abc');\n").arg(routine);
        ++lines;
        ++routine;
    }
    return text + main + QStringLiteral("  L.Free;\nend.\n");
}

const QString &BenchScript() {
    static const QString text = GeneratedScript();
    return text;
}

void BM_ScriptCompile5000Lines(benchmark::State &state) {
    Script::TScriptHost host;
    ScriptTest::Declare(host);
    for (auto _ : state) {
        auto result = Script::CompileScript(BenchScript(), host);
        if (!result.Program) {
            state.SkipWithError(result.Messages.front().AsString().toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(result.Program.get());
    }
}
BENCHMARK(BM_ScriptCompile5000Lines)->Unit(benchmark::kMillisecond);

// The same script through fpc (front end and code generation, no linking), as a reference.
void BM_FpcCompile5000Lines(benchmark::State &state) {
    const QString fpc = QStringLiteral(KV_FPC);
    if (fpc.isEmpty() || !QFileInfo(fpc).isExecutable()) {
        state.SkipWithError("fpc is not installed");
        return;
    }
    QTemporaryDir folder;
    QString output;
    if (!ScriptTest::CompileHostUnitWithFpc(fpc, folder.path(), &output)) {
        state.SkipWithError("the host unit does not compile with fpc");
        return;
    }
    for (auto _ : state) {
        const auto result =
            ScriptTest::CompileWithFpc(fpc, folder.path(), QStringLiteral("bench"), BenchScript());
        if (!result.Accepted) {
            state.SkipWithError(result.Output.toUtf8().constData());
            return;
        }
    }
}
BENCHMARK(BM_FpcCompile5000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
