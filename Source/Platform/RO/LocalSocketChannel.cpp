#include "RO/LocalSocketChannel.h"

#include "RO/Exceptions.h"
#include "RO/StreamSupport.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

struct TROLocalSocketChannel::Private {
    ROStream::TClientSocket<QLocalSocket> Socket;
};

TROLocalSocketChannel::TROLocalSocketChannel()
    : d(std::make_unique<Private>()) {}

TROLocalSocketChannel::~TROLocalSocketChannel() = default;

void TROLocalSocketChannel::SetServerName(const QString &value) {
    if (value != FServerName)
        Disconnect();
    FServerName = value;
}

// Time-outs stay finite: a call never waits forever.
void TROLocalSocketChannel::SetTimeOut(int value) {
    FTimeOut = value > 0 ? value : 60000;
}

void TROLocalSocketChannel::SetConnectTimeOut(int value) {
    FConnectTimeOut = value > 0 ? value : 10000;
}

bool TROLocalSocketChannel::Connected() const {
    return d->Socket.Connected();
}

void TROLocalSocketChannel::Disconnect() {
    d->Socket.Disconnect();
}

TInterfacePtr<TROTransportChannel> TROLocalSocketChannel::CreateCopy() const {
    auto *copy = NewInterfaced<TROLocalSocketChannel>();
    TInterfacePtr<TROTransportChannel> result(copy);
    copy->FServerName = FServerName;
    copy->FTimeOut = FTimeOut;
    copy->FConnectTimeOut = FConnectTimeOut;
    copy->FMaxMessageSize = FMaxMessageSize;
    return result;
}

QByteArray TROLocalSocketChannel::IntDispatch(const QByteArray &request) {
    const QString name = FServerName;
    d->Socket.Ensure([&name](QLocalSocket &s) { s.connectToServer(name); }, FConnectTimeOut, true);
    if (!d->Socket.Connected())
        d->Socket.Fail(QString::fromLatin1(ROMessages::NoConnection));
    return d->Socket.FramedCall(request, QDeadlineTimer(FTimeOut), FMaxMessageSize);
}

struct TROLocalSocketServer::Private {
    explicit Private(TRODispatcher &dispatcher)
        : Dispatcher(dispatcher)
        , Connections(&Server,
                      [this](ROStream::TConnection &c) { ROStream::ServeFramed(Dispatcher, c); }) {}

    TRODispatcher &Dispatcher;
    QLocalServer Server;
    ROStream::TConnections Connections;
    int Accepted = 0;
};

TROLocalSocketServer::TROLocalSocketServer(TRODispatcher &dispatcher)
    : d(std::make_unique<Private>(dispatcher)) {
    QObject::connect(&d->Server, &QLocalServer::newConnection, &d->Server, [this] {
        while (QLocalSocket *socket = d->Server.nextPendingConnection())
            d->Connections.Adopt(
                socket,
                QStringLiteral("local:%1#%2").arg(d->Server.serverName()).arg(++d->Accepted));
    });
}

TROLocalSocketServer::~TROLocalSocketServer() {
    Close();
}

void TROLocalSocketServer::Listen(const QString &serverName) {
    if (d->Server.listen(serverName))
        return;
    if (d->Server.serverError() == QAbstractSocket::AddressInUseError) {
        // Only a name nobody answers on is taken over: a running service keeps its own.
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (!probe.waitForConnected(1000)) {
            QLocalServer::removeServer(serverName);
            if (d->Server.listen(serverName))
                return;
        }
    }
    throw EROException(QStringLiteral("Cannot listen on the local socket %1: %2")
                           .arg(serverName, d->Server.errorString()));
}

QString TROLocalSocketServer::FullServerName() const {
    return d->Server.fullServerName();
}

void TROLocalSocketServer::Close() {
    d->Connections.CloseAll();
    d->Server.close();
}

int TROLocalSocketServer::ConnectionCount() const {
    return d->Connections.Count();
}
