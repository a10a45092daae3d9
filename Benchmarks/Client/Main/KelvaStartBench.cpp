// Start-up of Kelva to its login window, and to its main window after a scripted login of the
// demo administrator, beside the start-up of a minimal Qt Widgets program in the same run. Each
// iteration is a new process, timed from its start to the line it prints when it gets there.
// The counter "x_minimal" is the time over the minimal program's; for the main window also
// "login_ms", the server's login call alone (its password hash is slow on purpose), and
// "x_minimal_besides_login", the time without it over the minimal program's.
//
// Run it under xvfb-run (or in a desktop session); without a display the programs use the
// offscreen platform. With KELVA_SCREENSHOT=FILE the main window is also saved as a PNG. A
// KVLocalServer on a free port with a new database and a KelvaSvc that names it as the one
// connection serve every run, in a folder of their own.

#include "BenchLocalServer.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/RO.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// A practice past its first run: no set-up wizard after the login.
void MarkInitialSetupDone(const QString &database) {
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open() ||
            !QSqlQuery(db).exec(QStringLiteral("UPDATE InitialSetupSteps SET IsComplete = 1")))
            throw std::runtime_error("cannot mark the initial set-up done");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
}

// The server, the local client service and the environment the programs start in.
class TStartWorld {
public:
    static TStartWorld &Instance() {
        static TStartWorld world;
        return world;
    }

    QProcessEnvironment Environment() const { return FEnvironment; }
    const QString &AdminPassword() const { return FAdminPassword; }

    // Milliseconds of the server's login call alone (the password's hash is checked there), as
    // the mean of a few.
    double LoginMs() {
        constexpr int Count = 3;
        double total = 0;
        for (int i = 0; i < Count; ++i) {
            auto *tcp = NewInterfaced<TROTCPChannel>();
            const TInterfacePtr<IROTransportChannel> channel(tcp);
            tcp->SetHost(QStringLiteral("127.0.0.1"));
            tcp->SetPort(FPort);
            const TInterfacePtr<IROMessage> message(NewInterfaced<TROBinMessage>());
            TZOLTLoginRequest request;
            request.SetUserName(QStringLiteral("admin"));
            request.SetPassword(FAdminPassword);
            const auto login = CoLoginSvc::Create(message, channel);
            login->ServerStatus();
            QElapsedTimer timer;
            timer.start();
            if (!login->Login(&request))
                throw std::runtime_error("the login was refused");
            total += double(timer.nsecsElapsed()) / 1e6;
            CoLoginPostSvc::Create(message, channel)->Logout();
        }
        return total / Count;
    }

    ~TStartWorld() {
        for (QProcess *p : {&FService, &FServer}) {
            p->terminate();
            if (!p->waitForFinished(10000))
                p->kill();
        }
    }

private:
    TStartWorld() {
        if (!FDir.isValid())
            throw std::runtime_error("no temporary folder");
        const QString run = FDir.filePath(QStringLiteral("run"));
        const QString program = FDir.filePath(QStringLiteral("program"));
        for (const QString &folder : {run, program, FDir.filePath(QStringLiteral("home"))}) {
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QString database = FDir.filePath(QStringLiteral("bench.sqlite"));
        const quint16 port = StartBenchServer(FServer, database);
        FPort = port;
        FAdminPassword = BenchAdminPassword(database);
        MarkInitialSetupDone(database);

        QFile settings(program + QStringLiteral("/SETTINGS.XML"));
        if (!settings.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write SETTINGS.XML");
        settings.write(
            QStringLiteral("<?xml version=\"1.0\"?><ClientSettings><Connections><Connection>"
                           "<ConnectionName>Benchmark</ConnectionName><AutoDiscovery>False"
                           "</AutoDiscovery><DiscoveryPort>0</DiscoveryPort><Server>127.0.0.1"
                           "</Server><Port>%1</Port><ConnectionType>TCP</ConnectionType>"
                           "<BandwidthType>High</BandwidthType><OrderID>1</OrderID>"
                           "<PollIntervalInMS>1000</PollIntervalInMS><EncryptionEnabled>False"
                           "</EncryptionEnabled></Connection></Connections></ClientSettings>\n")
                .arg(port)
                .toUtf8());
        settings.close();

        FEnvironment = QProcessEnvironment::systemEnvironment();
        const QString home = FDir.filePath(QStringLiteral("home"));
        FEnvironment.insert(QStringLiteral("HOME"), home);
        FEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        FEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        FEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        FEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        if (!FEnvironment.contains(QStringLiteral("DISPLAY")) &&
            !FEnvironment.contains(QStringLiteral("WAYLAND_DISPLAY")) &&
            !FEnvironment.contains(QStringLiteral("QT_QPA_PLATFORM")))
            FEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        FService.setProcessEnvironment(FEnvironment);
        FService.setProgram(QStringLiteral(KV_KELVASVC_PATH));
        FService.setArguments(
            {QStringLiteral("-service"), QStringLiteral("-ProgramFolder"), program});
        FService.start();
        QByteArray output;
        for (QElapsedTimer t; !output.contains("listening on");) {
            if (!t.isValid())
                t.start();
            if (t.elapsed() > 30000 || FService.state() == QProcess::NotRunning)
                throw std::runtime_error("KelvaSvc does not start: " + output.toStdString() +
                                         FService.readAllStandardError().toStdString());
            FService.waitForReadyRead(100);
            output += FService.readAllStandardOutput();
        }
    }

    QTemporaryDir FDir;
    QProcess FServer;
    QProcess FService;
    QProcessEnvironment FEnvironment;
    QString FAdminPassword;
    quint16 FPort = 0;
};

// Milliseconds from the start of the program to the line; the program ends by itself.
double TimeToLine(const QString &program, const QStringList &arguments, const QByteArray &line) {
    QProcess process;
    process.setProcessEnvironment(TStartWorld::Instance().Environment());
    process.setProgram(program);
    process.setArguments(arguments);
    QElapsedTimer timer;
    timer.start();
    process.start();
    QByteArray output;
    while (!output.contains(line)) {
        if (timer.elapsed() > 60000 ||
            (process.state() == QProcess::NotRunning && !process.bytesAvailable())) {
            process.kill();
            process.waitForFinished();
            throw std::runtime_error(
                QStringLiteral("%1 did not print \"%2\": %3 %4")
                    .arg(program, QString::fromLatin1(line), QString::fromLocal8Bit(output),
                         QString::fromLocal8Bit(process.readAllStandardError().right(2000)))
                    .toStdString());
        }
        process.waitForReadyRead(5);
        output += process.readAllStandardOutput();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!process.waitForFinished(30000))
        process.kill();
    return ms;
}

double MinimalMeanMs = 0;

void Run(benchmark::State &state, const QString &program,
         const std::function<QStringList()> &argumentsOf, const QByteArray &line, bool isMinimal,
         bool countLogin = false, const QStringList &warmUpExtra = {}) {
    try {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "KelvaStartBench";
            static char *argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        TStartWorld::Instance();
        const QStringList arguments = argumentsOf();
        // One start that is not counted: the file cache, the server's first queries.
        TimeToLine(program, arguments + warmUpExtra, line);
        double total = 0;
        for (auto _ : state) {
            const double ms = TimeToLine(program, arguments, line);
            total += ms;
            state.SetIterationTime(ms / 1000);
        }
        const double mean = state.iterations() ? total / double(state.iterations()) : 0;
        if (isMinimal)
            MinimalMeanMs = mean;
        else if (MinimalMeanMs > 0)
            state.counters["x_minimal"] = mean / MinimalMeanMs;
        if (countLogin && MinimalMeanMs > 0) {
            const double login = TStartWorld::Instance().LoginMs();
            state.counters["login_ms"] = login;
            state.counters["x_minimal_besides_login"] = (mean - login) / MinimalMeanMs;
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void BM_MinimalWidgetsStartup(benchmark::State &state) {
    Run(
        state, QStringLiteral(KV_MINIMAL_WIDGETS_PATH), [] { return QStringList(); }, "shown",
        true);
}

// KELVA_SCREENSHOT=FILE: the uncounted first start to the main window saves it there as a PNG
// (how docs/main-window.png is made).
QStringList Screenshot() {
    const QString file = qEnvironmentVariable("KELVA_SCREENSHOT");
    if (file.isEmpty())
        return {};
    return {QStringLiteral("--screenshot"), QFileInfo(file).absoluteFilePath()};
}

// Kelva's start, given the probe's arguments beside --until.
void RunKelva(benchmark::State &state, const char *until, QStringList extra) {
    const bool toMain = QLatin1String(until) == QLatin1String("main");
    Run(
        state, QStringLiteral(KV_KELVA_PROBE_PATH),
        [=] {
            QStringList arguments{QStringLiteral("--until"), QLatin1String(until)};
            if (toMain)
                arguments << QStringLiteral("--user") << QStringLiteral("admin")
                          << QStringLiteral("--password")
                          << TStartWorld::Instance().AdminPassword();
            return arguments + extra;
        },
        toMain ? "main window" : "login window", false, toMain,
        toMain ? Screenshot() : QStringList());
}

// As the program runs: the login opens half a second after the main window's first show.
void BM_KelvaStartupToLoginWindow(benchmark::State &state) {
    RunKelva(state, "login", {});
}

// The same without that half second: the work of the start-up itself.
void BM_KelvaStartupToLoginWindowWithoutDelay(benchmark::State &state) {
    RunKelva(state, "login", {QStringLiteral("--login-delay"), QStringLiteral("0")});
}

// Start, scripted login of the demo administrator, main window filled; without the delay.
void BM_KelvaStartupToMainWindowWithoutDelay(benchmark::State &state) {
    RunKelva(state, "main", {QStringLiteral("--login-delay"), QStringLiteral("0")});
}

} // namespace

// In this order: the Kelva figures are set against the minimal program's.
BENCHMARK(BM_MinimalWidgetsStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KelvaStartupToLoginWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_KelvaStartupToLoginWindowWithoutDelay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_KelvaStartupToMainWindowWithoutDelay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
