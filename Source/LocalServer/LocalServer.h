#pragma once

#include "LocalDatabase.h"
#include "LocalEventService.h"
#include "RO/Discovery.h"
#include "RO/Server.h"

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

class QTimer;

// The command line: --listen ADDRESS (127.0.0.1), --port N (8090; 0 picks a free port),
// --database FILE (the user's data folder by default), --login-delay MS (1000: the wait after
// the third failed login of a user name, doubled with each further failure; 0 for none),
// --pass-phrase TEXT (of the AES envelope, which the server opens beside plain messages; the
// clients' default unless given, empty for plain messages only; never logged).
struct TLocalServerOptions {
    QHostAddress Listen = QHostAddress(QHostAddress::LocalHost);
    quint16 Port = 8090;
    QString DatabaseFile;
    int LoginDelay = 1000;
    // --discovery-port N (8090 on the command line; 0 picks a free port): the UDP port on which
    // the server answers discovery, on the listen address; when it is taken the server runs
    // without. -1, a server made in code: none.
    int DiscoveryPort = -1;
    // The marker and default pass phrase of the clients' encrypted connections: both sides hold
    // the same.
    QString EnvelopeMarker = QStringLiteral("KelvaroStrongEncryption");
    QString PassPhrase = QStringLiteral("3F9A7D2E-61B4-4C0A-9E57-B8D2C4F1A063");
    // --shutdown-grace MS (30000): after a scheduled shutdown's time the server still answers
    // its sessions for this long (a few of the clients' 10-second polls), so that each hears
    // "shutdown now" and logs out; it ends sooner once they all have.
    int ShutdownGrace = 30000;
    // --log-repeat-interval MS (10000): a refusal repeated within this time is logged once, with
    // the number of times it came.
    int LogRepeatInterval = 10000;
    // --workers N (4): the threads that answer calls, each with its own connections to the
    // database; the event loop only reads and writes the sockets.
    int Workers = 4;
    // --max-workers N (32): the threads the workers may grow to while every one of them is busy
    // (a few workstations with long calls), so that the other workstations are still served.
    int MaxWorkers = 32;
    // --statement-time-limit MS (30000; 0 for none): how long one statement may run before it
    // is stopped and its call fails.
    int StatementTimeLimit = 30000;
    // --session-timeout MS (8 hours; 0 for never): a session that makes no call for this long
    // ends, as if its user had logged out (the event poll does not count).
    qint64 SessionTimeout = 8LL * 60 * 60 * 1000;
    // --max-connections N, --max-connections-per-address N, --frame-timeout MS,
    // --connection-idle-timeout MS: what one connection and one address may hold
    // (TROConnectionLimits).
    TROConnectionLimits Connections;
    // --max-open-transfers N (32): the file transfers one session may have open at a time;
    // --transfer-idle-timeout MS (5 minutes): an open transfer nobody touched for this long is
    // closed, and its file goes.
    int MaxOpenTransfers = 32;
    qint64 TransferIdleTimeout = 5 * 60 * 1000;
    // --policy-minute MS (60000): a minute of the administration's policies (lock minutes,
    // session expiry; a second of a retry delay is a sixtieth of it), shorter in tests.
    qint64 PolicyMinute = 60 * 1000;
    // --process-keep MS (60000): how long a finished long process stays listed before it goes.
    qint64 ProcessKeep = 60 * 1000;
    // --clock-start yyyy-MM-ddThh:mm:ss.zzz and --clock-step MS (tests): the clock that stamps
    // signatures and addenda reads that moment first and each later reading MS later; a
    // ClockStart of 0 is the system's clock.
    double ClockStart = 0;
    qint64 ClockStep = 0;

    // Raises Exception with a usage message for a bad command line.
    static TLocalServerOptions Parse(const QStringList &arguments);
    static QString DefaultDatabaseFile();
};

// The session whose call this thread is serving (its ID as text), set before the service is
// made; empty before login and outside a call's service.
QString LocalCallSession();

// Whether a service's calls need a logged-in session.
enum class TLocalServiceAccess { LoginRequired, BeforeLogin };

// The local application server: its database, the dispatcher serving every registered service
// implementation, the event store that the clients poll, and the TCP listener.
class TLocalServer {
public:
    TLocalServer();
    TLocalServer(const TLocalServer &) = delete;
    TLocalServer &operator=(const TLocalServer &) = delete;
    ~TLocalServer();

    // Opens the database, then listens. Raises Exception when either fails.
    void Start(const TLocalServerOptions &options);
    void Stop();

    quint16 Port() const;
    // The UDP port discovery is answered on; 0 when it is not. What is answered, and for which
    // service names, the program sets.
    quint16 DiscoveryPort() const;
    TRODiscoveryServer &Discovery() { return FDiscovery; }
    const TLocalServerOptions &Options() const { return FOptions; }
    TLocalDatabase &Database() { return FDatabase; }
    TRODispatcher &Dispatcher() { return FDispatcher; }
    TLocalEventService &Events() { return FEvents; }
    // The threads that answer the calls (Options().Workers, up to MaxWorkers); null while the
    // server is stopped. Services run there, each call with the thread's own connection to the
    // database.
    TROWorkerPool *Workers() const { return FWorkers.get(); }

    // Serves an implementation on this server. Unless it is open before login, each call first
    // passes SessionGate.
    void RegisterService(const QString &serviceName, TROServiceFactory factory,
                         TLocalServiceAccess access = TLocalServiceAccess::LoginRequired);
    // Raises EROSessionNotFound for a call without a logged-in session. The login services set
    // it; a server without them leaves it empty and lets every call through.
    std::function<void(TROServerSession &)> SessionGate;

    // One line on standard error, after the time; then to OnLogLine. From any thread; control
    // characters come out escaped, so that no text of a client can forge a line.
    void Log(const QString &line);
    std::function<void(const QString &line)> OnLogLine;
    // A refusal that may come again and again (a flood): the first of its kind (the key) is
    // logged at once, those that follow within Options().LogRepeatInterval are counted and
    // logged as one line with their number and the last of them when the interval is over.
    void LogRepeated(const QString &key, const QString &line);
    // Logs what LogRepeated has counted and whose interval is over (a timer calls it too).
    void FlushRepeatedLines();

private:
    TLocalServerOptions FOptions;
    TLocalDatabase FDatabase;
    TRODispatcher FDispatcher;
    TLocalEventService FEvents;
    std::unique_ptr<TROWorkerPool> FWorkers;
    std::unique_ptr<TROTCPServer> FServer;
    TRODiscoveryServer FDiscovery;
    QMutex FLogLock;
    struct TRepeatedLine {
        qint64 Since = 0;
        int Count = 0;
        QString Last;
    };
    // By key, under FLogLock.
    QHash<QString, TRepeatedLine> FRepeated;
    std::unique_ptr<QTimer> FRepeatFlush;
};

// main() of a server program: parses the command line, starts, prints "listening on port N"
// on standard output, logs one line per call on standard error and runs the event loop.
// `started` runs once the database is open, before the first call is served: where a program
// registers its services with TLocalServer::RegisterService, which puts the login check before
// them (an implementation registered process-wide, TROServiceRegistrar, would pass unchecked).
int LocalServerMain(int argc, char **argv, const std::function<void(TLocalServer &)> &started = {});

// Serves T, made for each call as T(server, session), under each of the names.
template <class T>
void RegisterSessionService(TLocalServer &server, std::initializer_list<const char *> names) {
    for (const char *name : names)
        server.RegisterService(QLatin1String(name), [&server](TROServerSession &session) {
            return TInterfacePtr<IInterface>(NewInterfaced<T>(server, session));
        });
}
