#pragma once

#include "LocalDatabase.h"
#include "RO/Server.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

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
// implementation, and the TCP listener.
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

private:
    TLocalDatabase FDatabase;
    TRODispatcher FDispatcher;
    std::unique_ptr<TROTCPServer> FServer;
};

// main() of a server program: parses the command line, starts, prints "listening on port N"
// on standard output, logs one line per call on standard error and runs the event loop.
// Service implementations register themselves (TROServiceRegistrar) in the program's units.
int LocalServerMain(int argc, char **argv);
