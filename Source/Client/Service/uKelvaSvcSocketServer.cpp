#include "uKelvaSvcSocketServer.h"

#include "RO/Exceptions.h"
#include "RO/Server.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

#include <unordered_map>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Framed(const QByteArray &Message) {
    QByteArray framed(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(Message.size()), framed.data());
    return framed + Message;
}

struct TConnection {
    QByteArray Buffer;
    TROServerSession Session;
    bool Closing = false;
};

} // namespace

struct TKelvaSvcSocketServer::Private {
    explicit Private(TRODispatcher &ADispatcher)
        : Dispatcher(ADispatcher) {}

    void Log(const QString &Line) {
        if (Owner->OnLog)
            Owner->OnLog(Line);
    }
    void Accept(QLocalSocket *Socket);
    void Received(QLocalSocket *Socket);
    void Serve(QLocalSocket *Socket, TConnection &Connection);
    void Drop(QLocalSocket *Socket);

    TKelvaSvcSocketServer *Owner = nullptr;
    TRODispatcher &Dispatcher;
    QLocalServer Server;
    QString Path;
    std::unordered_map<QLocalSocket *, std::unique_ptr<TConnection>> Connections;
    int Accepted = 0;
};

void TKelvaSvcSocketServer::Private::Accept(QLocalSocket *Socket) {
    ++Accepted;
    struct ucred peer {};
    socklen_t size = sizeof(peer);
    const bool known =
        ::getsockopt(int(Socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
        size == sizeof(peer);
    if (!known || peer.uid != ::geteuid()) {
        Log(known ? QStringLiteral("Refused a connection of user ID %1 (process %2)")
                        .arg(peer.uid)
                        .arg(peer.pid)
                  : QStringLiteral("Refused a connection whose user is unknown"));
        // A clear answer to the first call, then the end of the connection.
        Socket->write(Framed(Dispatcher.ErrorResponse(
            EROException(QStringLiteral("The client service serves only the user who runs it")))));
        QObject::connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
        Socket->disconnectFromServer();
        return;
    }
    auto connection = std::make_unique<TConnection>();
    connection->Session.Peer = QStringLiteral("local:%1#%2 (process %3)")
                                   .arg(Server.serverName())
                                   .arg(Accepted)
                                   .arg(peer.pid);
    Connections.emplace(Socket, std::move(connection));
    QObject::connect(Socket, &QLocalSocket::readyRead, &Server,
                     [this, Socket] { Received(Socket); });
    QObject::connect(Socket, &QLocalSocket::disconnected, &Server,
                     [this, Socket] { Drop(Socket); });
    if (Socket->bytesAvailable() > 0)
        Received(Socket);
}

void TKelvaSvcSocketServer::Private::Received(QLocalSocket *Socket) {
    const auto it = Connections.find(Socket);
    if (it == Connections.end())
        return;
    TConnection &connection = *it->second;
    // Nothing may unwind through Qt: a connection that fails is dropped.
    try {
        if (connection.Closing) {
            Socket->readAll();
            return;
        }
        connection.Buffer.append(Socket->readAll());
        Serve(Socket, connection);
    } catch (const Exception &e) {
        Log(QStringLiteral("%1: %2").arg(connection.Session.Peer, e.Message()));
        Socket->abort();
    } catch (...) {
        Socket->abort();
    }
}

void TKelvaSvcSocketServer::Private::Serve(QLocalSocket *Socket, TConnection &Connection) {
    const qint64 maxSize = Dispatcher.Limits().MaxMessageSize;
    while (Connection.Buffer.size() >= 4 && !Connection.Closing) {
        const quint32 length = qFromLittleEndian<quint32>(Connection.Buffer.constData());
        // Refused before anything is allocated for it.
        if (qint64(length) > maxSize) {
            const EROException error(
                QStringLiteral("Invalid binary message: length %1 exceeds the limit of %2")
                    .arg(length)
                    .arg(maxSize));
            Log(QStringLiteral("%1: %2").arg(Connection.Session.Peer, error.Message()));
            Connection.Closing = true;
            Connection.Buffer = QByteArray();
            Socket->write(Framed(Dispatcher.ErrorResponse(error)));
            Socket->disconnectFromServer();
            return;
        }
        if (Connection.Buffer.size() < qint64(length) + 4)
            return;
        const QByteArray message = Connection.Buffer.mid(4, length);
        Connection.Buffer.remove(0, qint64(length) + 4);
        const QByteArray answer = Dispatcher.Dispatch(message, Connection.Session);
        if (answer.isEmpty())
            throw EROException(QStringLiteral("No answer"));
        Socket->write(Framed(answer));
    }
}

// Later, as a socket may say it is gone while it is being served.
void TKelvaSvcSocketServer::Private::Drop(QLocalSocket *Socket) {
    const auto it = Connections.find(Socket);
    if (it == Connections.end())
        return;
    it->second->Closing = true;
    Socket->disconnect(&Server);
    QMetaObject::invokeMethod(
        &Server,
        [this, Socket, guard = QPointer<QLocalSocket>(Socket)] {
            Connections.erase(Socket);
            if (guard)
                guard->deleteLater();
        },
        Qt::QueuedConnection);
}

TKelvaSvcSocketServer::TKelvaSvcSocketServer(TRODispatcher &Dispatcher)
    : d(std::make_unique<Private>(Dispatcher)) {
    d->Owner = this;
    d->Server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&d->Server, &QLocalServer::newConnection, &d->Server, [this] {
        while (QLocalSocket *socket = d->Server.nextPendingConnection())
            d->Accept(socket);
    });
}

TKelvaSvcSocketServer::~TKelvaSvcSocketServer() {
    Close();
}

void TKelvaSvcSocketServer::Listen(const QString &SocketPath) {
    Close();
    if (!d->Server.listen(SocketPath)) {
        if (d->Server.serverError() != QAbstractSocket::AddressInUseError)
            throw EROException(QStringLiteral("Cannot listen on the local socket %1: %2")
                                   .arg(SocketPath, d->Server.errorString()));
        // Only a socket nobody answers on is taken over.
        QLocalSocket probe;
        probe.connectToServer(SocketPath);
        if (probe.waitForConnected(1000))
            throw EROException(
                QStringLiteral("The local socket %1 is served by another process").arg(SocketPath));
        QLocalServer::removeServer(SocketPath);
        if (!d->Server.listen(SocketPath))
            throw EROException(QStringLiteral("Cannot listen on the local socket %1: %2")
                                   .arg(SocketPath, d->Server.errorString()));
    }
    d->Path = d->Server.fullServerName();
    // Qt makes it 0700; a socket needs no execute bit.
    ::chmod(QFile::encodeName(d->Path).constData(), 0600);
}

void TKelvaSvcSocketServer::Close() {
    for (auto &[socket, connection] : d->Connections) {
        socket->disconnect(&d->Server);
        socket->abort();
        socket->deleteLater();
    }
    d->Connections.clear();
    if (d->Server.isListening())
        d->Server.close(); // removes the socket file
    d->Path.clear();
}

bool TKelvaSvcSocketServer::Listening() const {
    return d->Server.isListening();
}

QString TKelvaSvcSocketServer::SocketPath() const {
    return d->Path;
}

int TKelvaSvcSocketServer::ConnectionCount() const {
    return int(d->Connections.size());
}
