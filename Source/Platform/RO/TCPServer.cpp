#include "RO/Server.h"

#include "RO/Exceptions.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>

#include <memory>
#include <unordered_map>

namespace {

// How long a connection closed for a bad frame may still send before it is cut.
constexpr int DrainMilliseconds = 5000;

struct TConnection {
    QPointer<QTcpSocket> Socket;
    QByteArray Buffer;
    TROServerSession Session;
    bool Closing = false;
};

QByteArray Framed(const QByteArray &message) {
    QByteArray frame;
    frame.reserve(message.size() + 4);
    const quint32 length = qToLittleEndian(quint32(message.size()));
    frame.append(reinterpret_cast<const char *>(&length), 4);
    frame.append(message);
    return frame;
}

} // namespace

struct TROTCPServer::Private {
    explicit Private(TRODispatcher &dispatcher)
        : Dispatcher(dispatcher) {}

    void Accept();
    void Read(TConnection &connection);
    void CloseAfterError(TConnection &connection, const EROException &error);

    TRODispatcher &Dispatcher;
    QTcpServer Server;
    std::unordered_map<QTcpSocket *, std::unique_ptr<TConnection>> Connections;
};

void TROTCPServer::Private::Accept() {
    while (QTcpSocket *socket = Server.nextPendingConnection()) {
        auto connection = std::make_unique<TConnection>();
        connection->Socket = socket;
        connection->Session.Peer =
            QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        TConnection *c = connection.get();
        Connections.emplace(socket, std::move(connection));
        QObject::connect(socket, &QTcpSocket::readyRead, &Server, [this, c] {
            try {
                Read(*c);
            } catch (...) {
                // Nothing may unwind through Qt; a connection that fails this way is dropped.
                if (c->Socket)
                    c->Socket->abort();
            }
        });
        QObject::connect(socket, &QTcpSocket::disconnected, &Server, [this, socket] {
            Connections.erase(socket);
            socket->deleteLater();
        });
        Read(*c);
    }
}

void TROTCPServer::Private::Read(TConnection &connection) {
    QTcpSocket *socket = connection.Socket;
    if (!socket)
        return;
    if (connection.Closing) {
        socket->readAll();
        return;
    }
    connection.Buffer.append(socket->readAll());
    const qint64 maxSize = Dispatcher.Limits().MaxMessageSize;
    while (connection.Buffer.size() >= 4 && !connection.Closing) {
        const quint32 length = qFromLittleEndian<quint32>(connection.Buffer.constData());
        // Refused before anything is allocated for it.
        if (qint64(length) > maxSize) {
            CloseAfterError(connection,
                            EROException(QStringLiteral("Invalid binary message: length %1 "
                                                        "exceeds the limit of %2")
                                             .arg(length)
                                             .arg(maxSize)));
            return;
        }
        if (connection.Buffer.size() < qint64(length) + 4)
            return;
        const QByteArray message = connection.Buffer.mid(4, length);
        connection.Buffer.remove(0, qint64(length) + 4);
        const QByteArray answer = Dispatcher.Dispatch(message, connection.Session);
        if (answer.isEmpty()) {
            socket->abort();
            return;
        }
        socket->write(Framed(answer));
    }
}

// Answers with the error, then stops reading: the client sees the answer and the end of the
// stream. What it still sends is read and dropped, so the close does not reset the answer away.
void TROTCPServer::Private::CloseAfterError(TConnection &connection, const EROException &error) {
    QTcpSocket *socket = connection.Socket;
    connection.Closing = true;
    connection.Buffer.clear();
    connection.Buffer.squeeze();
    if (Dispatcher.OnLog) {
        TRODispatchLogEntry log;
        log.Peer = connection.Session.Peer;
        log.ErrorClass = error.ClassName();
        log.ErrorMessage = error.Message();
        Dispatcher.OnLog(log);
    }
    socket->write(Framed(Dispatcher.ErrorResponse(error)));
    socket->flush();
    socket->waitForBytesWritten(1000);
    ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(DrainMilliseconds, &Server, [guard] {
        if (guard)
            guard->abort();
    });
}

TROTCPServer::TROTCPServer(TRODispatcher &dispatcher)
    : d(std::make_unique<Private>(dispatcher)) {
    QObject::connect(&d->Server, &QTcpServer::newConnection, &d->Server, [this] {
        try {
            d->Accept();
        } catch (...) {
        }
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
    for (auto &[socket, connection] : d->Connections) {
        socket->disconnect(&d->Server);
        socket->abort();
        socket->deleteLater();
    }
    d->Connections.clear();
}

int TROTCPServer::ConnectionCount() const {
    return int(d->Connections.size());
}
