// A claim profile's 300-line transmission script compiled with its tokens and run on the claims
// engine, beside a 300-line script on the standard library alone compiled and run on the
// framework's base engine in the same run. Each pass makes its engine as a transmission does.
// The target: under 200 ms a pass.
//
// The transmission is a drop folder: the claim file (ten claims) is checked and copied to the
// outbox with its login envelope, the reply of twenty claims is read and a mailbox of forty
// names sorted into the response lists, a few of them received before. No network is involved,
// so the figure is the engine's.

#include "uClaimsScriptEngine.h"

#include "uZOLTScriptEngine.h"

#include "Script/ScriptComponent.h"
#include "Script/ScriptCompiler.h"

#include "RTL/Strings.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {

constexpr int ScriptLines = 300;
constexpr int ClaimCount = 10;
constexpr int ReplyClaims = 20;
constexpr int RejectedClaims = 3;

// The script of that name beside this file; empty, the benchmark skipped, unless 300 lines.
QString ReadScript(benchmark::State &state, const char *Name) {
    QFile File(QStringLiteral(KV_BENCH_SCRIPTS "/") + QLatin1String(Name));
    const QString Text =
        File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
    if (Text.count(u'\n') == ScriptLines)
        return Text;
    state.SkipWithError((QLatin1String(Name) + " is not 300 lines").toUtf8().constData());
    return {};
}

// Compile (with making the engine, timed by Clock from before it) and run, each summed apart.
struct TPassTimes {
    double CompileMs = 0, RunMs = 0;

    bool CompileAndRun(benchmark::State &state, TdatZOLTScriptEngine &Engine, const QString &Script,
                       const TStrings *Tokens, QElapsedTimer &Clock) {
        TStringList Msgs;
        if (!Engine.CompileScript(Script, &Msgs, Tokens, false)) {
            state.SkipWithError(Msgs.Text().toUtf8().constData());
            return false;
        }
        CompileMs += double(Clock.nsecsElapsed()) / 1e6;
        Clock.restart();
        if (!Engine.ExecuteScript(false)) {
            state.SkipWithError(Engine.GenerateExecuteExceptionMessage().toUtf8().constData());
            return false;
        }
        RunMs += double(Clock.nsecsElapsed()) / 1e6;
        return true;
    }

    void Report(benchmark::State &state) const {
        state.counters["compile_ms"] =
            benchmark::Counter(CompileMs, benchmark::Counter::kAvgIterations);
        state.counters["run_ms"] = benchmark::Counter(RunMs, benchmark::Counter::kAvgIterations);
    }
};

bool WriteText(const QString &Path, const QString &Text) {
    QFile File(Path);
    return File.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           File.write(Text.toUtf8()) == Text.toUtf8().size();
}

// The clearinghouse folders, the claim file and what came back, made once.
struct TTransmissionFixture {
    QTemporaryDir Dir;
    QString ClaimFile;
    QSet<QString> Received; // upper case, as the server compares
    int NewResponses = 0;
    bool Ready = false;

    TTransmissionFixture() {
        const QDir Root(Dir.path());
        if (!Root.mkpath(QStringLiteral("outbox")) || !Root.mkpath(QStringLiteral("inbox")))
            return;
        QString Claims =
            QStringLiteral("ISA*00*          *00*          *ZZ*KELVA          *ZZ*"
                           "CLEARINGHOUSE  *261229*2040*^*00501*000000042*0*P*:~\n"
                           "GS*HC*KELVA*CLEARINGHOUSE*20261229*2040*42*X*005010X222A1~\n"
                           "ST*837*0001*005010X222A1~\nBHT*0019*00*42*20261229*2040*CH~\n");
        for (int i = 1; i <= ClaimCount; ++i)
            Claims += QStringLiteral("HL*%1**22*0~\nSBR*P*18*******CI~\nNM1*IL*1*DOE*JANE****MI*"
                                     "W%1~\nCLM*PC%1*%2.00***11:B:1*Y*A*Y*Y~\nHI*ABK:J069~\n"
                                     "LX*1~\nSV1*HC:99213*%2.00*UN*1***1~\nDTP*472*D8*20261228~\n")
                          .arg(i)
                          .arg(80 + i * 5);
        Claims +=
            QStringLiteral("SE*%1*0001~\nGE*1*42~\nIEA*1*000000042~\n").arg(2 + ClaimCount * 8 + 1);
        ClaimFile = Root.filePath(QStringLiteral("CLM0042.837"));

        QString Reply = QStringLiteral("<reply><batch id=\"42\">");
        for (int i = 1; i <= ReplyClaims; ++i)
            Reply += i % 6 == 0
                         ? QStringLiteral("<claim><id>PC%1</id><status>r</status><reason>"
                                          "Subscriber not found</reason></claim>")
                               .arg(i)
                         : QStringLiteral("<claim><id>PC%1</id><status>A</status></claim>").arg(i);
        Reply += QStringLiteral("</batch></reply>");

        // Forty names of five kinds, some in lower case, some already received, one unusable.
        const char *const Kinds[] = {".835", ".999", ".277", ".zip", ".txt"};
        QStringList Mailbox;
        for (int i = 0; i < 40; ++i) {
            QString Name = QStringLiteral("RSP%1").arg(i, 4, 10, QLatin1Char('0')) +
                           QLatin1String(Kinds[i % 5]);
            if (i % 3 == 0)
                Name = Name.toLower();
            const bool Known = i % 6 == 1;
            if (Known && i % 5 != 4)
                Received.insert(Name.toUpper());
            else if (i % 5 != 4)
                ++NewResponses;
            Mailbox << Name;
        }
        Mailbox << QStringLiteral("bad name;x.835");
        Ready = WriteText(ClaimFile, Claims) &&
                WriteText(Root.filePath(QStringLiteral("inbox/reply.xml")), Reply) &&
                WriteText(Root.filePath(QStringLiteral("inbox/mailbox.txt")),
                          Mailbox.join(u'\n') + u'\n');
    }
};

void BM_ClaimsTransmissionScript300(benchmark::State &state) {
    const QString Script = ReadScript(state, "ClaimsTransmission.pas");
    if (Script.isEmpty())
        return;
    TTransmissionFixture Fixture;
    if (!Fixture.Ready) {
        state.SkipWithError("the clearinghouse folders could not be made");
        return;
    }
    TStringList Tokens;
    Tokens.Add(QStringLiteral("HOST=sftp.clearinghouse.test"));
    Tokens.Add(QStringLiteral("USER=kelva"));
    Tokens.Add(QStringLiteral("PWD=Demo'Secret-1"));
    Tokens.Add(QStringLiteral("MAILBOX=KV-0042"));
    const auto Seen = [&Fixture](const QString &Name) {
        return Fixture.Received.contains(Name.toUpper());
    };
    TPassTimes Times;
    for (auto _ : state) {
        // Making the engine counts with the compile.
        QElapsedTimer Clock;
        Clock.start();
        TdatClaimsScriptEngine Engine;
        Engine.TempPath = Fixture.Dir.path() + u'/';
        Engine.ClaimFilename = Fixture.ClaimFile;
        Engine.Received = {Seen, Seen, Seen};
        QString Final;
        int Warnings = 0;
        Engine.StatusProc = [&Final, &Warnings](int Type, int, const QString &Text, bool &) {
            Warnings += Type == 1;
            Final = Text;
        };
        if (!Times.CompileAndRun(state, Engine, Script, &Tokens, Clock))
            return;
        const int Queued =
            int(Engine.Remits.size() + Engine.FuncAcks.size() + Engine.AuditTrails.size());
        if (!Engine.ClaimFileSent || Queued != Fixture.NewResponses ||
            Warnings != RejectedClaims + 1 ||
            !Final.contains(
                QStringLiteral("%1 claims accepted").arg(ReplyClaims - RejectedClaims))) {
            state.SkipWithError(("the transmission went wrong: " + Final).toUtf8().constData());
            return;
        }
    }
    // The password reached the envelope as it is, its quote kept by the token rule.
    QFile Envelope(Fixture.Dir.filePath(QStringLiteral("outbox/CLM0042.xml")));
    if (!Envelope.open(QIODevice::ReadOnly) ||
        !Envelope.readAll().contains("<password>Demo'Secret-1</password>"))
        state.SkipWithError("the login envelope is wrong");
    Times.Report(state);
}
BENCHMARK(BM_ClaimsTransmissionScript300)->Unit(benchmark::kMillisecond);

// The reference: the base engine with the same standard library (string lists, files, dates).
void BM_StandardLibraryScript300(benchmark::State &state) {
    const QString Script = ReadScript(state, "StandardLibrary.pas");
    if (Script.isEmpty())
        return;
    TPassTimes Times;
    for (auto _ : state) {
        QElapsedTimer Clock;
        Clock.start();
        TdatZOLTScriptEngine Engine;
        Engine.PSScript()->SetUnits(Script::suAllUnits);
        // The script checks its own figures and raises on a wrong one.
        if (!Times.CompileAndRun(state, Engine, Script, nullptr, Clock))
            return;
    }
    Times.Report(state);
}
BENCHMARK(BM_StandardLibraryScript300)->Unit(benchmark::kMillisecond);

} // namespace
