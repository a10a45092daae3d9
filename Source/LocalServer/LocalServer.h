#pragma once

#include "LocalDatabase.h"
#include "LocalEventService.h"
#include "RO/Server.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The command line: --listen ADDRESS (127.0.0.1), --port N (8090; 0 picks a free port),
// --database FILE (the user's data folder by default).
struct TLocalServerOptions {
    QHostAddress Listen = QHostAddress(QHostAddress::LocalHost);
    quint16 Port = 8090;
    QString DatabaseFile;

    // Raises Exception with a usage message for a bad command line.
    static TLocalServerOptions Parse(const QStringList &arguments);
    static QString DefaultDatabaseFile();
};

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
    TLocalDatabase &Database() { return FDatabase; }
    TRODispatcher &Dispatcher() { return FDispatcher; }
    TLocalEventService &Events() { return FEvents; }

private:
    TLocalDatabase FDatabase;
    TRODispatcher FDispatcher;
    TLocalEventService FEvents;
    std::unique_ptr<TROTCPServer> FServer;
};

// main() of a server program: parses the command line, starts, prints "listening on port N"
// on standard output, logs one line per call on standard error and runs the event loop.
// Service implementations register themselves (TROServiceRegistrar) in the program's units.
// `started` runs once the database is open, before the first call is served: where a program
// registers the services that need the server (its database, its dispatcher).
int LocalServerMain(int argc, char **argv,
                    const std::function<void(TLocalServer &)> &started = {});
