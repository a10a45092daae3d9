/*
 * Runs the application server: reads the command line, opens the database, and answers calls over
 * TCP on a pool of worker threads. LocalServerMain parses the options, starts a TLocalServer and
 * enters the event loop; Start builds the parts in the order they depend on each other, and Stop
 * takes them down so that nothing still running loses what it uses. Services registered through
 * RegisterService pass the session gate unless they are open before login, and leave the call's
 * session ID in a thread-local. Log lines from different threads meet at one lock, where repeated
 * failures are counted instead of written.
 */
#include "LocalServer.h"

#include "OS/DaemonProgram.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <QGuiApplication>
#include <QDir>
#include <QStandardPaths>

#include <sys/resource.h>

#include <cstdio>
#include <type_traits>

// Resources of a static library are registered by hand.
static void InitLocalServerResources() {
    // The macro declares a function of the global namespace, so it must be expanded outside any
    // namespace and cannot move into one of those below.
    Q_INIT_RESOURCE(LocalServer);
}

// Expects the program's name as the first argument, as QCoreApplication::arguments gives it.
// Errors are raised as Exception and the help text as EAbort, so the caller decides how the
// program ends.
TLocalServerOptions TLocalServerOptions::Parse(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kelva local application server"));
    const auto option = [](const char *name, const char *description, const char *value) {
        return QCommandLineOption(QLatin1String(name), QLatin1String(description),
                                  QLatin1String(value));
    };
    const QCommandLineOption listen =
        option("listen", "Address to listen on (127.0.0.1).", "address");
    const QCommandLineOption port = option("port", "TCP port (8090); 0 picks a free one.", "port");
    const QCommandLineOption database = option("database", "SQLite database file.", "file");
    const QCommandLineOption loginDelay = option(
        "login-delay", "Milliseconds a user name waits after its third failed login (1000).", "ms");
    const QCommandLineOption passPhrase =
        option("pass-phrase",
               "Pass phrase of encrypted connections (the clients' default); empty for plain "
               "connections only.",
               "text");
    const QCommandLineOption discoveryPort =
        option("discovery-port",
               "UDP port of discovery, on the listen address (8090); 0 picks a free one.", "port");
    const QCommandLineOption shutdownGrace =
        option("shutdown-grace",
               "Milliseconds a scheduled shutdown still answers the sessions (30000).", "ms");
    const QCommandLineOption workers = option("workers", "Threads that answer calls (4).", "n");
    const QCommandLineOption maxWorkers =
        option("max-workers", "Threads that answer calls while all the others are busy (32).", "n");
    const QCommandLineOption statementTimeLimit = option(
        "statement-time-limit", "Milliseconds one statement may run (30000; 0: no limit).", "ms");
    const QCommandLineOption sessionTimeout =
        option("session-timeout",
               "Milliseconds a session may make no call before it ends (8 hours; 0: "
               "never).",
               "ms");
    const QCommandLineOption maxConnections =
        option("max-connections", "Connections at a time (1000).", "n");
    const QCommandLineOption maxConnectionsPerAddress =
        option("max-connections-per-address", "Connections from one address at a time (100).", "n");
    const QCommandLineOption frameTimeout =
        option("frame-timeout", "Milliseconds a request may take to arrive whole (60000).", "ms");
    const QCommandLineOption idleTimeout =
        option("connection-idle-timeout",
               "Milliseconds a connection may stay without a request "
               "(600000; 0: no limit).",
               "ms");
    const QCommandLineOption maxOpenTransfers =
        option("max-open-transfers", "File transfers one session may have open (32).", "n");
    const QCommandLineOption transferIdleTimeout = option(
        "transfer-idle-timeout",
        "Milliseconds an open file transfer may stay untouched before it is closed (300000).",
        "ms");
    const QCommandLineOption policyMinute = option(
        "policy-minute",
        "Milliseconds of a minute in the administration's login and session policies (60000).",
        "ms");
    const QCommandLineOption processKeep = option(
        "process-keep",
        "Milliseconds a finished long process stays in the server's process list (60000).", "ms");
    const QCommandLineOption clockStart =
        option("clock-start",
               "Local date and time the clock of signatures and addenda reads first "
               "(yyyy-MM-ddThh:mm:ss.zzz; the system's clock).",
               "moment");
    const QCommandLineOption clockStep =
        option("clock-step", "Milliseconds between two readings of that clock (0).", "ms");
    const QCommandLineOption logRepeatInterval = option(
        "log-repeat-interval",
        "Milliseconds within which a repeated refusal is logged once, counted (10000).", "ms");
    parser.addOptions({listen, port, database, loginDelay, passPhrase, discoveryPort, shutdownGrace,
                       workers, statementTimeLimit, sessionTimeout, maxConnections,
                       maxConnectionsPerAddress, frameTimeout, idleTimeout, maxOpenTransfers,
                       transferIdleTimeout, policyMinute, processKeep});
    parser.addOptions({clockStart, clockStep, logRepeatInterval, maxWorkers});
    parser.addHelpOption();
    // parse, unlike process, neither prints nor exits by itself; that is why errors, help and
    // stray arguments are each handled here.
    if (!parser.parse(arguments))
        throw Exception(parser.errorText() + QLatin1Char('\n') + parser.helpText());
    if (parser.isSet(QStringLiteral("help")))
        throw EAbort(parser.helpText());
    if (!parser.positionalArguments().isEmpty())
        throw Exception(QStringLiteral("Unexpected argument: %1\n%2")
                            .arg(parser.positionalArguments().first(), parser.helpText()));

    // The option's number within the range, or the value it has.
    const auto number = [&parser](const QCommandLineOption &o, qint64 minimum, qint64 maximum,
                                  const char *what, auto &value) {
        if (!parser.isSet(o))
            return;
        bool ok = false;
        // Read as 64 bits and checked before the cast, so an oversized number is refused rather
        // than cut to the field's type. With the range 0 to 65535, "70000" ends as "Not a port:
        // 70000", and so does "abc" with its own text, through ok.
        const qint64 n = parser.value(o).toLongLong(&ok);
        if (!ok || n < minimum || n > maximum)
            throw Exception(QStringLiteral("Not %1: %2").arg(QLatin1String(what), parser.value(o)));
        value = std::remove_reference_t<decltype(value)>(n);
    };
    // 86,400,000 ms. The 64-bit type matters: the 365 days allowed for a session are
    // 31,536,000,000 ms, more than 32 bits hold.
    constexpr qint64 Day = 24LL * 60 * 60 * 1000;
    TLocalServerOptions options;
    if (parser.isSet(listen) && !options.Listen.setAddress(parser.value(listen)))
        throw Exception(QStringLiteral("Not an address: %1").arg(parser.value(listen)));
    number(port, 0, 65535, "a port", options.Port);
    number(loginDelay, 0, 60000, "a login delay", options.LoginDelay);
    // Set before the option is read, since number leaves a value alone when its option is not
    // given.
    options.DiscoveryPort = 8090;
    number(discoveryPort, 0, 65535, "a port", options.DiscoveryPort);
    number(shutdownGrace, 0, 600000, "a shutdown grace", options.ShutdownGrace);
    number(workers, 1, 64, "a number of workers", options.Workers);
    number(maxWorkers, 1, 256, "a number of workers", options.MaxWorkers);
    number(statementTimeLimit, 0, Day, "a time limit", options.StatementTimeLimit);
    number(sessionTimeout, 0, 365 * Day, "a session time-out", options.SessionTimeout);
    number(maxConnections, 1, 100000, "a number of connections",
           options.Connections.MaxConnections);
    number(maxConnectionsPerAddress, 1, 100000, "a number of connections",
           options.Connections.MaxConnectionsPerAddress);
    number(frameTimeout, 0, Day, "a time-out", options.Connections.FrameTimeOut);
    number(idleTimeout, 0, Day, "a time-out", options.Connections.IdleTimeOut);
    number(maxOpenTransfers, 1, 100000, "a number of transfers", options.MaxOpenTransfers);
    number(transferIdleTimeout, 1, Day, "a time-out", options.TransferIdleTimeout);
    number(policyMinute, 1, 3600000, "a minute", options.PolicyMinute);
    number(processKeep, 0, Day, "a time", options.ProcessKeep);
    // A text without an offset is read as local time. Without the option ClockStart keeps its
    // default.
    if (parser.isSet(clockStart)) {
        const QDateTime start = QDateTime::fromString(parser.value(clockStart), Qt::ISODateWithMs);
        if (!start.isValid())
            throw Exception(QStringLiteral("Not a moment: %1").arg(parser.value(clockStart)));
        options.ClockStart = QDateTimeToDateTime(start).Value();
    }
    number(clockStep, 0, Day, "a clock step", options.ClockStep);
    number(logRepeatInterval, 1, Day, "an interval", options.LogRepeatInterval);
    // Tested with isSet, not for an empty text: an empty pass phrase is a choice of its own, and
    // makes Start set up no encryption envelope.
    if (parser.isSet(passPhrase))
        options.PassPhrase = parser.value(passPhrase);
    // DefaultDatabaseFile creates its folder, so it is called only when no file was named.
    options.DatabaseFile = parser.isSet(database) ? parser.value(database) : DefaultDatabaseFile();
    return options;
}

// Returns the path and prepares the folder, which is narrowed to its owner at each call, also when
// it existed before. The database file itself is not created here.
QString TLocalServerOptions::DefaultDatabaseFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Kelva");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + QStringLiteral("/KVLocalServer.sqlite");
}

TLocalServer::TLocalServer() {
    InitLocalServerResources();
    // Done once here rather than in Start, so a restart does not attach the events a second time.
    FEvents.Attach(FDispatcher);
}

TLocalServer::~TLocalServer() {
    Stop();
}

// Can be called again on a running server, which is stopped first. An exception partway leaves the
// earlier parts in place until Stop or the destructor clears them.
void TLocalServer::Start(const TLocalServerOptions &options) {
    Stop();
    FOptions = options;
    FDatabase.SetStatementTimeLimit(options.StatementTimeLimit);
    FDatabase.Open(options.DatabaseFile);
    FEvents.WatchDatabase(FDatabase);
    // The dispatcher outlives a stop, so the envelope of an earlier start must go, or its pass
    // phrase would stay in the list beside the new one.
    FDispatcher.Envelopes().clear();
    if (!options.PassPhrase.isEmpty()) {
        auto *envelope = NewInterfaced<TROAESEncryptionEnvelope>();
        FDispatcher.Envelopes().append(TInterfacePtr<IROMessageEnvelope>(envelope));
        envelope->SetEnvelopeMarker(options.EnvelopeMarker);
        envelope->SetPassword(options.PassPhrase);
    }
    // A client's salt costs one key derivation; a few per connection are plenty, and the
    // connections of one workstation get a few more at once and then one a second (a client
    // program draws one salt for all its connections).
    FDispatcher.SetEnvelopeKeysPerConnection(4);
    // One address may have 16 keys derived at once, then one more each 1000 ms.
    FDispatcher.SetEnvelopeKeysPerAddress(16, 1000);
    // Each worker thread has a database connection of its own, which the pool's callback gives
    // back. It reaches into FDatabase, so the pool must be gone before the database closes.
    FWorkers = std::make_unique<TROWorkerPool>(
        options.Workers, nullptr, [this] { FDatabase.ReleaseThreadConnection(); },
        options.MaxWorkers);
    // The server keeps a plain pointer to the pool; FWorkers must therefore be made before it and
    // destroyed after it.
    FServer = std::make_unique<TROTCPServer>(FDispatcher, FWorkers.get(), options.Connections);
    FServer->Listen(options.Listen, options.Port);
    FRepeatFlush = std::make_unique<QTimer>();
    // A quarter of the interval, so that a count is written soon after it falls due, but within 50
    // to 1000 ms: the default 10000 gives 2500 and so 1000, while an interval of 100 gives 25 and
    // so 50.
    FRepeatFlush->setInterval(std::clamp(options.LogRepeatInterval / 4, 50, 1000));
    QObject::connect(FRepeatFlush.get(), &QTimer::timeout, [this] { FlushRepeatedLines(); });
    FRepeatFlush->start();
    // Clients that name the server need no discovery: a port that is taken costs only that.
    if (options.DiscoveryPort >= 0) {
        // A negative port means no discovery; Parse yields none, as its range starts at 0.
        try {
            FDiscovery.Listen(options.Listen, quint16(options.DiscoveryPort));
        } catch (const Exception &e) {
            Log(QStringLiteral("Discovery is off: %1").arg(e.Message()));
        }
    }
}

// The order matters: the TCP server goes before the pool it points to, and the pool before the
// database its threads use. Start and the destructor call this too, so it must also work when
// nothing was started or a start failed halfway.
void TLocalServer::Stop() {
    // What runs ends first: its statements stop, then its calls are waited for.
    FDatabase.StopStatements();
    FRepeatFlush.reset();
    FServer.reset();
    FWorkers.reset();
    FDiscovery.Close();
    FDatabase.Close();
}

// The port really bound, which differs from the option when that was 0; 0 while the server is not
// running.
quint16 TLocalServer::Port() const {
    return FServer ? FServer->ServerPort() : 0;
}

quint16 TLocalServer::DiscoveryPort() const {
    return FDiscovery.ServerPort();
}

namespace {
// One value per thread, so calls answered at the same time do not see each other's session. It
// stays after a call until the next service is made on that thread.
thread_local QString ThreadCallSession;
QString &CallSession() {
    return ThreadCallSession;
}
} // namespace

// Meaningful only on the thread that answers the call; code that moves work to another thread must
// take the ID along. Empty for a service open before login.
QString LocalCallSession() {
    return ThreadCallSession;
}

// Wraps the factory, so the steps around it run for each implementation the dispatcher makes.
// SessionGate is read at that moment, not at registration, and may thus be set later.
void TLocalServer::RegisterService(const QString &serviceName, TROServiceFactory factory,
                                   TLocalServiceAccess access) {
    if (access == TLocalServiceAccess::BeforeLogin) {
        FDispatcher.RegisterService(serviceName,
                                    [factory = std::move(factory)](TROServerSession &session) {
                                        CallSession().clear();
                                        return factory(session);
                                    });
        return;
    }
    // The dispatcher makes the implementation only once it knows the request's client, so the
    // gate sees whose call it is before anything of the service runs.
    FDispatcher.RegisterService(serviceName,
                                [this, factory = std::move(factory)](TROServerSession &session) {
                                    // Worker threads are reused: were this left out, a gate that
                                    // throws would leave the previous call's session ID on the
                                    // thread.
                                    CallSession().clear();
                                    if (SessionGate)
                                        SessionGate(session);
                                    // Set after the gate has let the call through and before the
                                    // factory runs, so the service's constructor can already read
                                    // it.
                                    CallSession() = session.SessionID.ToString();
                                    return factory(session);
                                });
}

// May be called from any thread. OnLogLine runs under the lock and so gets the lines one at a time
// in printed order; a handler must not call Log, which would take the lock again.
void TLocalServer::Log(const QString &line) {
    const QString shown = ROEscapeLogText(line, false);
    QMutexLocker lock(&FLogLock);
    PrintLogLine(shown);
    if (OnLogLine)
        OnLogLine(shown);
}

namespace {
// Keys counted at once; a flood of new keys shares one beyond that.
constexpr int MaxRepeatedKeys = 1000;

// Milliseconds since the first call. An elapsed timer is used because only differences matter, and
// a change of the system's time would distort those of a wall clock.
qint64 LogClock() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

// 12 lines in 10400 ms give "12 more like this in 10.4 s, the last: ...". The last line is
// inserted last, so a "%1" within it is not taken for a place to fill.
QString RepeatedText(int count, qint64 milliseconds, const QString &last) {
    return QStringLiteral("%1 more like this in %2 s, the last: %3")
        .arg(count)
        .arg(double(milliseconds) / 1000, 0, 'f', 1)
        .arg(last);
}
} // namespace

// The first line of a key is written at once and starts its interval; those that follow within it
// are counted, and only the newest is kept. The key decides what counts as alike: LocalServerMain
// leaves out the peer's port, so failures from "host:50312" and "host:50313" are counted together.
void TLocalServer::LogRepeated(const QString &key, const QString &line) {
    const qint64 now = LogClock();
    // Log takes FLogLock itself, so what is due is only noted under the lock and written after its
    // release.
    QString due;
    {
        QMutexLocker lock(&FLogLock);
        QString k = key;
        // Keys already known keep their own count when the table is full; only new ones are put
        // together.
        if (!FRepeated.contains(k) && FRepeated.size() >= MaxRepeatedKeys)
            k = QStringLiteral("(others)");
        const auto it = FRepeated.find(k);
        if (it != FRepeated.end() && now - it->Since < FOptions.LogRepeatInterval) {
            ++it->Count;
            it->Last = line;
            return;
        }
        // The interval is over: the count of the old one is written before the new line, and the
        // insert below replaces the entry with a fresh interval and a count of 0.
        if (it != FRepeated.end() && it->Count > 0)
            due = RepeatedText(it->Count, now - it->Since, it->Last);
        FRepeated.insert(k, TRepeatedLine{now, 0, QString()});
    }
    if (!due.isEmpty())
        Log(due);
    Log(line);
}

// Called by the timer of Start. Without it, the count of a failure that stopped coming would wait
// for a next one to be written. Erasing the entries past their interval also makes room for new
// keys.
void TLocalServer::FlushRepeatedLines() {
    const qint64 now = LogClock();
    QStringList due;
    {
        QMutexLocker lock(&FLogLock);
        for (auto it = FRepeated.begin(); it != FRepeated.end();) {
            if (now - it->Since < FOptions.LogRepeatInterval) {
                ++it;
                continue;
            }
            if (it->Count > 0)
                due << RepeatedText(it->Count, now - it->Since, it->Last);
            // erase returns the next entry, so the loop must not advance the iterator as well.
            it = FRepeated.erase(it);
        }
    }
    for (const QString &line : due)
        Log(line);
}

// Returns 0 after the help text, 2 when the start fails, otherwise the event loop's result.
// started runs after Start has succeeded and before the port is announced, so what it sets up is
// there when a starter reads that line.
int LocalServerMain(int argc, char **argv, const std::function<void(TLocalServer &)> &started) {
    // Reports are rendered here as on the client, headless: fonts need a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is constructed, so the variable must be set before;
    // a value from outside is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KVLocalServer"));
    // Every connection is a file: the system's soft default (often 1024) would refuse clients
    // before the server's own limits do.
    rlimit files{};
    // A process may raise its soft limit as far as the hard one without privileges: 1024 with a
    // hard limit of 4096 becomes 4096. If it fails, the server runs on with the old limit.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // Declared after app and so destroyed before it, as its timer and sockets need the application
    // object. The destructor stops the server when the event loop has ended.
    TLocalServer server;
    // One line per call; parameters (a login carries a password) are never written.
    server.Dispatcher().OnLog = [&server](const TRODispatchLogEntry &entry) {
        // A failure or refusal repeated from one address is one line per interval.
        if (entry.ErrorClass.isEmpty() && entry.Refusal.isEmpty())
            server.Log(entry.ToString());
        else
            server.LogRepeated(entry.Peer.section(QLatin1Char(':'), 0, -2) + u'|' +
                                   entry.ServiceName + u'.' + entry.OperationName + u'|' +
                                   entry.ErrorClass + u'|' + entry.ErrorMessage + entry.Refusal,
                               entry.ToString());
    };
    try {
        server.Start(TLocalServerOptions::Parse(QCoreApplication::arguments()));
        if (started)
            started(server);
    } catch (const EAbort &e) {
        // Asking for help is no failure, so its text goes to stdout; this handler must stay ahead
        // of the one for Exception.
        PrintLine(stdout, e.Message());
        return 0;
    } catch (const Exception &e) {
        PrintLine(stderr, QStringLiteral("KVLocalServer: ") + e.Message());
        return 2;
    }
    // Ahead of the line a starter waits for, so that it has both.
    if (server.DiscoveryPort() != 0)
        PrintLine(stdout, QStringLiteral("discovery on port %1").arg(server.DiscoveryPort()));
    // With port 0 this line is where a starter learns which port was picked.
    PrintLine(stdout, QStringLiteral("listening on port %1").arg(server.Port()));
    return QCoreApplication::exec();
}
