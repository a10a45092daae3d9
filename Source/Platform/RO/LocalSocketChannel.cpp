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

void TROLocalSocketChannel::Fail(const QString &message, bool timeout) {
    Disconnect();
    if (timeout)
        throw EROTimeout(message);
    throw EROException(message);
}

QByteArray TROLocalSocketChannel::IntDispatch(const QByteArray &request) {
    const QString name = FServerName;
    d->Socket.Ensure([&name](QLocalSocket &s) { s.connectToServer(name); }, FConnectTimeOut, true);
    if (!d->Socket.Connected())
        Fail(QString::fromLatin1(ROMessages::NoConnection));
    QLocalSocket &socket = *d->Socket;
    const QDeadlineTimer deadline(FTimeOut);
    if (!ROStream::WriteAll(socket, ROStream::Framed(request), deadline))
        Fail(deadline.hasExpired() ? QStringLiteral("Timeout waiting for the server")
                                   : QString::fromLatin1(ROMessages::NoConnection),
             deadline.hasExpired());
    const auto waitFor = [&](qint64 bytes) {
        switch (ROStream::WaitFor(socket, bytes, deadline)) {
        case ROStream::TWait::Ready:
            return;
        case ROStream::TWait::TimedOut:
            Fail(QStringLiteral("Timeout waiting for the server's answer"), true);
        case ROStream::TWait::Closed:
            Fail(QStringLiteral("The server closed the connection"));
        }
    };
    waitFor(4);
    quint32 size = 0;
    socket.read(reinterpret_cast<char *>(&size), 4);
    size = qFromLittleEndian(size);
    if (qint64(size) > FMaxMessageSize)
        Fail(QStringLiteral("Invalid binary message: length %1 exceeds the limit of %2")
                 .arg(size)
                 .arg(FMaxMessageSize));
    waitFor(size);
    return socket.read(size);
}

struct TROLocalSocketServer::Private {
    explicit Private(TRODispatcher &dispatcher)
        : Dispatcher(dispatcher)
        , Connections(&Server, [this](ROStream::TConnection &c) { Read(c); }) {}

    void Read(ROStream::TConnection &connection);

    TRODispatcher &Dispatcher;
    QLocalServer Server;
    ROStream::TConnections Connections;
    int Accepted = 0;
};

void TROLocalSocketServer::Private::Read(ROStream::TConnection &connection) {
    const qint64 maxSize = Dispatcher.Limits().MaxMessageSize;
    while (connection.Buffer.size() >= 4 && !connection.Closing) {
        const quint32 length = qFromLittleEndian<quint32>(connection.Buffer.constData());
        // Refused before anything is allocated for it.
        if (qint64(length) > maxSize) {
            const EROException error(
                QStringLiteral("Invalid binary message: length %1 exceeds the limit of %2")
                    .arg(length)
                    .arg(maxSize));
            connection.Closing = true;
            connection.Buffer.clear();
            ROStream::LogError(Dispatcher, connection, error);
            connection.Device->write(ROStream::Framed(Dispatcher.ErrorResponse(error)));
            connection.CloseAfterWrite();
            return;
        }
        if (connection.Buffer.size() < qint64(length) + 4)
            return;
        const QByteArray message = connection.Buffer.mid(4, length);
        connection.Buffer.remove(0, qint64(length) + 4);
        const QByteArray answer = Dispatcher.Dispatch(message, connection.Session);
        if (answer.isEmpty())
            throw EROException(QStringLiteral("No answer")); // drops the connection
        if (!connection.Device)
            return;
        connection.Device->write(ROStream::Framed(answer));
    }
}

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
