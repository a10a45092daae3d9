/*
 * Times the script compiler and the interpreter, each beside the Free Pascal compiler given the
 * same source. The compile benchmarks share the generated text of BenchScript, and the run
 * benchmarks share LoopScript. The fpc benchmarks first go through FpcWithHostUnit, which builds
 * the unit the scripts need in a temporary folder, or marks the benchmark as skipped. Running
 * fpc's program includes starting a process, which the last benchmark measures alone so that it
 * can be subtracted.
 */
#include "ScriptPascalUnit.h"
#include "ScriptRunSupport.h"
#include "ScriptTestCases.h"

#include "Script/ScriptCompiler.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A script of about 5,000 lines: routines with loops, branches, strings and host calls.
QString GeneratedScript() {
    QString text = QStringLiteral("var Total: Integer; S: string; L: TStringList;\n");
    int lines = 1;
    int routine = 0;
    // The main block is collected apart, because it must follow all the functions whose calls it
    // gathers.
    QString main = QStringLiteral("begin\n  L := TStringList.Create;\n");
    // Each round adds 24 lines, 23 for a routine and one for its call. From 1, that stops after
    // 205 routines at a count of 4921.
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
        // Both markers are replaced by the one argument, so routine 7 is called as F7(7, 'abc').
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
    // The host is declared once, outside the loop, so only compiling is timed.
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

// fpc with the host unit built in the folder; empty (the benchmark skipped) without it.
QString FpcWithHostUnit(benchmark::State &state, const QTemporaryDir &folder, bool runnable) {
    // KV_FPC is a string set by the build and may be empty, which counts as not installed.
    const QString fpc = QStringLiteral(KV_FPC);
    if (fpc.isEmpty() || !QFileInfo(fpc).isExecutable()) {
        state.SkipWithError("fpc is not installed");
        return {};
    }
    QString output;
    // Builds the unit into the caller's folder, which must exist as long as fpc is used with it.
    // runnable is false when scripts are only compiled against the unit and true when a program is
    // to be run.
    if (!ScriptTest::CompileHostUnitWithFpc(fpc, folder.path(), &output, runnable)) {
        state.SkipWithError("the host unit does not compile with fpc");
        return {};
    }
    return fpc;
}

// The same script through fpc (front end and code generation, no linking), as a reference.
void BM_FpcCompile5000Lines(benchmark::State &state) {
    QTemporaryDir folder;
    const QString fpc = FpcWithHostUnit(state, folder, false);
    // The reason for skipping has already been recorded, so returning is enough.
    if (fpc.isEmpty())
        return;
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

// A loop of 1,000,000 integer and string steps, run by the interpreter and by fpc's program.
const char *const LoopScript =
    "var i, n: Integer; s: string;\nbegin\n  n := 0;\n  s := '';\n"
    "  for i := 1 to 1000000 do\n  begin\n    n := (n + i * 7) mod 1000003;\n"
    "    if Length(s) > 100 then s := '';\n    s := s + Chr(65 + i mod 26);\n  end;\n"
    "  LOG.Information(IntToStr(n) + ' ' + s);\nend.";

// Times the run alone. In LoopScript n stays below 1000003, so n + i * 7 is at most 8000002 and
// fits 32 bits, and s is emptied once it passes 100 characters, which bounds the cost of each
// append.
void BM_ScriptRunLoop1M(benchmark::State &state) {
    ScriptTest::TRunHost host;
    // The loop executes several statements a million times over, so the limit is set before any
    // run.
    host.Runtime->SetStepLimit(0);
    const auto compiled = Script::CompileScript(QString::fromLatin1(LoopScript), host.Host);
    if (!compiled.Program) {
        state.SkipWithError("the loop does not compile");
        return;
    }
    for (auto _ : state) {
        Script::TScriptRunError error;
        // One compiled program and one runtime serve all iterations; only the error object is new
        // each time.
        if (!host.Runtime->Run(*compiled.Program, &error)) {
            state.SkipWithError(error.Message.toUtf8().constData());
            return;
        }
    }
}
BENCHMARK(BM_ScriptRunLoop1M)->Unit(benchmark::kMillisecond);

void BM_FpcRunLoop1M(benchmark::State &state) {
    QTemporaryDir folder;
    const QString fpc = FpcWithHostUnit(state, folder, true);
    if (fpc.isEmpty())
        return;
    // The call takes a list of scripts and returns a result for each. The list holds one here, so
    // the first result is the one to check.
    if (!ScriptTest::CompileManyWithFpc(fpc, folder.path(), QStringLiteral("loop"),
                                        {QString::fromLatin1(LoopScript)}, true)
             .front()
             .Accepted) {
        state.SkipWithError("the loop does not build with fpc");
        return;
    }
    for (auto _ : state) {
        QProcess p;
        // The program's name is the base name "loop" followed by the script's index in the list,
        // 0.
        p.start(folder.path() + QStringLiteral("/loop0"), QStringList());
        p.waitForFinished(60000);
        if (p.exitCode() != 0) {
            state.SkipWithError("the fpc program failed");
            return;
        }
    }
}
BENCHMARK(BM_FpcRunLoop1M)->Unit(benchmark::kMillisecond);

// Starting a process alone, so the fpc figure can be read without it.
void BM_ProcessStartReference(benchmark::State &state) {
    for (auto _ : state) {
        QProcess p;
        // The command exits at once, so what is left is the cost of starting a process and waiting
        // for it through QProcess, as BM_FpcRunLoop1M does.
        p.start(QStringLiteral("/bin/true"), QStringList());
        p.waitForFinished(60000);
    }
}
BENCHMARK(BM_ProcessStartReference)->Unit(benchmark::kMillisecond);

} // namespace
