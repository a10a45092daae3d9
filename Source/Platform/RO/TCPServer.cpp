#include "RO/Server.h"

#include "RO/Exceptions.h"
#include "RO/StreamSupport.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

struct TROTCPServer::Private {
    explicit Private(TRODispatcher &dispatcher)
        : Dispatcher(dispatcher)
        , Connections(&Server,
                      [this](ROStream::TConnection &c) { ROStream::ServeFramed(Dispatcher, c); }) {}

    TRODispatcher &Dispatcher;
    QTcpServer Server;
    ROStream::TConnections Connections;
};

TROTCPServer::TROTCPServer(TRODispatcher &dispatcher)
    : d(std::make_unique<Private>(dispatcher)) {
    QObject::connect(&d->Server, &QTcpServer::newConnection, &d->Server, [this] {
        while (QTcpSocket *socket = d->Server.nextPendingConnection())
            d->Connections.Adopt(socket);
    });
}

TROTCPServer::~TROTCPServer() {
    Close();
}

void TROTCPServer::Listen(const QHostAddress &address, quint16 port) {
    if (!d->Server.listen(address, port))
        throw EROException(QStringLiteral("Cannot listen on %1:%2: %3")
                               .arg(address.toString())
                               .arg(port)
                               .arg(d->Server.errorString()));
}

quint16 TROTCPServer::ServerPort() const {
    return d->Server.serverPort();
}

void TROTCPServer::Close() {
    d->Server.close();
    d->Connections.CloseAll();
}

int TROTCPServer::ConnectionCount() const {
    return d->Connections.Count();
}
