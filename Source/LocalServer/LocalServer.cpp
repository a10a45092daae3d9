#include "LocalServer.h"

#include "OS/DaemonProgram.h"
#include "RTL/SysUtils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

// Resources of a static library are registered by hand.
static void InitLocalServerResources() {
    Q_INIT_RESOURCE(LocalServer);
}

TLocalServerOptions TLocalServerOptions::Parse(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kelva local application server"));
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("Address to listen on (127.0.0.1)."),
                                    QStringLiteral("address"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("TCP port (8090); 0 picks a free one."),
                                  QStringLiteral("port"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("SQLite database file."),
                                      QStringLiteral("file"));
    const QCommandLineOption loginDelay(
        QStringLiteral("login-delay"),
        QStringLiteral("Milliseconds a user name waits after its third failed login (1000)."),
        QStringLiteral("ms"));
    const QCommandLineOption passPhrase(
        QStringLiteral("pass-phrase"),
        QStringLiteral("Pass phrase of encrypted connections (the clients' default); empty for "
                       "plain connections only."),
        QStringLiteral("text"));
    const QCommandLineOption discoveryPort(
        QStringLiteral("discovery-port"),
        QStringLiteral("UDP port of discovery, on the listen address (8090); 0 picks a free one."),
        QStringLiteral("port"));
    const QCommandLineOption shutdownGrace(
        QStringLiteral("shutdown-grace"),
        QStringLiteral("Milliseconds a scheduled shutdown still answers the sessions (30000)."),
        QStringLiteral("ms"));
    parser.addOptions(
        {listen, port, database, loginDelay, passPhrase, discoveryPort, shutdownGrace});
    parser.addHelpOption();
    if (!parser.parse(arguments))
        throw Exception(parser.errorText() + QLatin1Char('\n') + parser.helpText());
    if (parser.isSet(QStringLiteral("help")))
        throw EAbort(parser.helpText());
    if (!parser.positionalArguments().isEmpty())
        throw Exception(QStringLiteral("Unexpected argument: %1\n%2")
                            .arg(parser.positionalArguments().first(), parser.helpText()));

    TLocalServerOptions options;
    if (parser.isSet(listen) && !options.Listen.setAddress(parser.value(listen)))
        throw Exception(QStringLiteral("Not an address: %1").arg(parser.value(listen)));
    if (parser.isSet(port)) {
        bool ok = false;
        const uint value = parser.value(port).toUInt(&ok);
        if (!ok || value > 65535)
            throw Exception(QStringLiteral("Not a port: %1").arg(parser.value(port)));
        options.Port = quint16(value);
    }
    if (parser.isSet(loginDelay)) {
        bool ok = false;
        const int value = parser.value(loginDelay).toInt(&ok);
        if (!ok || value < 0 || value > 60000)
            throw Exception(QStringLiteral("Not a login delay: %1").arg(parser.value(loginDelay)));
        options.LoginDelay = value;
    }
    options.DiscoveryPort = 8090;
    if (parser.isSet(discoveryPort)) {
        bool ok = false;
        const uint value = parser.value(discoveryPort).toUInt(&ok);
        if (!ok || value > 65535)
            throw Exception(QStringLiteral("Not a port: %1").arg(parser.value(discoveryPort)));
        options.DiscoveryPort = int(value);
    }
    if (parser.isSet(shutdownGrace)) {
        bool ok = false;
        const int value = parser.value(shutdownGrace).toInt(&ok);
        if (!ok || value < 0 || value > 600000)
            throw Exception(
                QStringLiteral("Not a shutdown grace: %1").arg(parser.value(shutdownGrace)));
        options.ShutdownGrace = value;
    }
    if (parser.isSet(passPhrase))
        options.PassPhrase = parser.value(passPhrase);
    options.DatabaseFile = parser.isSet(database) ? parser.value(database) : DefaultDatabaseFile();
    return options;
}

QString TLocalServerOptions::DefaultDatabaseFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Kelva");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + QStringLiteral("/KVLocalServer.sqlite");
}

TLocalServer::TLocalServer() {
    InitLocalServerResources();
    FEvents.Attach(FDispatcher);
}

TLocalServer::~TLocalServer() {
    Stop();
}

void TLocalServer::Start(const TLocalServerOptions &options) {
    Stop();
    FOptions = options;
    FDatabase.Open(options.DatabaseFile);
    FEvents.WatchDatabase(FDatabase);
    FDispatcher.Envelopes().clear();
    if (!options.PassPhrase.isEmpty()) {
        auto *envelope = NewInterfaced<TROAESEncryptionEnvelope>();
        FDispatcher.Envelopes().append(TInterfacePtr<IROMessageEnvelope>(envelope));
        envelope->SetEnvelopeMarker(options.EnvelopeMarker);
        envelope->SetPassword(options.PassPhrase);
    }
    FServer = std::make_unique<TROTCPServer>(FDispatcher);
    FServer->Listen(options.Listen, options.Port);
    // Clients that name the server need no discovery: a port that is taken costs only that.
    if (options.DiscoveryPort >= 0) {
        try {
            FDiscovery.Listen(options.Listen, quint16(options.DiscoveryPort));
        } catch (const Exception &e) {
            Log(QStringLiteral("Discovery is off: %1").arg(e.Message()));
        }
    }
}

void TLocalServer::Stop() {
    FServer.reset();
    FDiscovery.Close();
    FEvents.StopWatching();
    FDatabase.Close();
}

quint16 TLocalServer::Port() const {
    return FServer ? FServer->ServerPort() : 0;
}

quint16 TLocalServer::DiscoveryPort() const {
    return FDiscovery.ServerPort();
}

void TLocalServer::RegisterService(const QString &serviceName, TROServiceFactory factory,
                                   TLocalServiceAccess access) {
    if (access == TLocalServiceAccess::BeforeLogin) {
        FDispatcher.RegisterService(serviceName, std::move(factory));
        return;
    }
    // The dispatcher makes the implementation only once it knows the request's client, so the
    // gate sees whose call it is before anything of the service runs.
    FDispatcher.RegisterService(serviceName,
                                [this, factory = std::move(factory)](TROServerSession &session) {
                                    if (SessionGate)
                                        SessionGate(session);
                                    return factory(session);
                                });
}

void TLocalServer::Log(const QString &line) {
    PrintLogLine(line);
    if (OnLogLine)
        OnLogLine(line);
}

int LocalServerMain(int argc, char **argv, const std::function<void(TLocalServer &)> &started) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KVLocalServer"));
    TLocalServer server;
    // One line per call; parameters (a login carries a password) are never written.
    server.Dispatcher().OnLog = [&server](const TRODispatchLogEntry &entry) {
        server.Log(entry.ToString());
    };
    try {
        server.Start(TLocalServerOptions::Parse(QCoreApplication::arguments()));
        if (started)
            started(server);
    } catch (const EAbort &e) {
        PrintLine(stdout, e.Message());
        return 0;
    } catch (const Exception &e) {
        PrintLine(stderr, QStringLiteral("KVLocalServer: ") + e.Message());
        return 2;
    }
    // Ahead of the line a starter waits for, so that it has both.
    if (server.DiscoveryPort() != 0)
        PrintLine(stdout, QStringLiteral("discovery on port %1").arg(server.DiscoveryPort()));
    PrintLine(stdout, QStringLiteral("listening on port %1").arg(server.Port()));
    return QCoreApplication::exec();
}
