#include "RO/Server.h"

#include "RO/Exceptions.h"
#include "RO/StreamSupport.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWaitCondition>
#include <QtEndian>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// How long a connection closed for a bad frame may still send before it is cut.
constexpr int TcpDrainMilliseconds = 5000;
// What a socket takes in before the server reads it; past that the client's sending waits
// (TCP's own flow control), so that a client can never fill the server's memory.
constexpr qint64 TcpReadBufferSize = 256 * 1024;
constexpr qint64 TcpReadChunk = 1024 * 1024;
constexpr int TcpMaxSweepInterval = 1000;
// Requests up to this size (with their length) are read whatever the larger ones hold: a
// connection holds at most one of them, so that they need no share of the buffered bytes.
constexpr qint64 TcpSmallFrame = 64 * 1024;

qint64 TcpNow() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

// "127.0.0.1" also for a client that reached a dual-stack listener.
QString TcpAddressText(const QHostAddress &address) {
    bool ipv4 = false;
    const quint32 value = address.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(value).toString() : address.toString();
}

struct TTcpConnection {
    QPointer<QTcpSocket> Socket;
    TROServerSession Session;
    // The request being read: its length, then what has come of it.
    QByteArray Buffer;
    qint64 FrameStartedAt = -1;
    qint64 LastActivity = 0;
    // Of the request being read, the bytes counted among the buffered ones (a small request's
    // are not); then, while it is answered, still counted.
    qint64 Shared = 0;
    qint64 InFlightBytes = 0;
    bool InFlight = false;
    // No more requests are read or answered; set on the event thread, read by the workers.
    std::atomic<bool> Closed{false};
    // Refused with an error answer: what still comes is read and dropped until the end.
    bool Draining = false;
    bool Starved = false;
    quint64 Serial = 0;
};
using TTcpConnectionPtr = std::shared_ptr<TTcpConnection>;

// The lane of a request: its client ID (so that a session's calls keep their order across its
// connections), or the connection's own when the header names none.
QByteArray TcpLaneOf(const QByteArray &message, quint64 serial) {
    constexpr int ClientIDOffset = 8;
    constexpr int ClientIDSize = 16;
    if (message.size() >= ClientIDOffset + ClientIDSize) {
        const QByteArray id = message.mid(ClientIDOffset, ClientIDSize);
        if (id.count('\0') != ClientIDSize)
            return id;
    }
    return QByteArray(reinterpret_cast<const char *>(&serial), sizeof serial);
}

// The address that holds the most, when it holds more than `own`; else empty.
template <class T> QString TcpHoldsMost(const QHash<QString, T> &held, const QString &own) {
    QString most;
    T mostHeld = held.value(own);
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (it.value() > mostHeld) {
            mostHeld = it.value();
            most = it.key();
        }
    return most;
}

} // namespace

struct TROTCPServer::Private {
    Private(TRODispatcher &dispatcher, TROWorkerPool *pool, const TROConnectionLimits &limits)
        : Dispatcher(dispatcher)
        , Pool(pool)
        , Limits(limits) {}

    // Work handed to the pool, counted until it has run or been dropped.
    struct TJobTicket {
        explicit TJobTicket(Private &owner)
            : Owner(owner) {
            QMutexLocker lock(&Owner.JobsLock);
            ++Owner.Jobs;
        }
        ~TJobTicket() {
            QMutexLocker lock(&Owner.JobsLock);
            if (--Owner.Jobs == 0)
                Owner.JobsDone.wakeAll();
        }
        Private &Owner;
    };

    void Accept(QTcpSocket *socket);
    void Received(const TTcpConnectionPtr &c);
    void Pump(const TTcpConnectionPtr &c);
    void Start(const TTcpConnectionPtr &c, const QByteArray &message);
    void Answered(const TTcpConnectionPtr &c, const QByteArray &answer);
    void Refuse(const TTcpConnectionPtr &c, const Exception &error);
    void Abort(const TTcpConnectionPtr &c, const QString &why);
    void Dropped(QTcpSocket *socket);
    void FeedStarved();
    // The bytes a connection counted among the buffered ones are free again.
    void Release(const TTcpConnectionPtr &c, qint64 &bytes);
    // Room for a large request of c, when the buffered bytes are all taken: the address that
    // holds the most, when it holds more than c's, loses its largest request being read.
    bool MakeRoomFor(const TTcpConnectionPtr &c);
    // A connection for a new one from the address, when there are as many as the server
    // takes: the address that holds the most, when it holds more than this one, loses its
    // longest idle connection.
    bool MakeConnectionRoomFor(const QString &address);
    qint64 MaxBufferedPerAddress() const;
    void Sweep();
    void Log(const QString &peer, const QString &message);
    void StartSweeping();

    TRODispatcher &Dispatcher;
    TROWorkerPool *Pool;
    TROConnectionLimits Limits;
    QObject Context;
    QTcpServer Server;
    QTimer Sweeper;
    std::unordered_map<QTcpSocket *, TTcpConnectionPtr> Connections;
    QHash<QString, int> PerAddress;
    // The bytes of large requests being read or answered, in all and by address.
    qint64 Buffered = 0;
    QHash<QString, qint64> BufferedByAddress;
    std::deque<std::weak_ptr<TTcpConnection>> StarvedConnections;
    quint64 NextSerial = 0;
    int RefusedUnlogged = 0;

    QMutex JobsLock;
    QWaitCondition JobsDone;
    int Jobs = 0;
};

void TROTCPServer::Private::Log(const QString &peer, const QString &message) {
    if (!Dispatcher.OnLog)
        return;
    TRODispatchLogEntry entry;
    entry.Peer = peer;
    entry.ErrorClass = QStringLiteral("EROException");
    entry.ErrorMessage = message;
    Dispatcher.OnLog(entry);
}

void TROTCPServer::Private::Accept(QTcpSocket *socket) {
    const QString address = TcpAddressText(socket->peerAddress());
    const QString peer = QStringLiteral("%1:%2").arg(address).arg(socket->peerPort());
    const int fromAddress = PerAddress.value(address);
    if ((Limits.MaxConnections > 0 && int(Connections.size()) >= Limits.MaxConnections &&
         !MakeConnectionRoomFor(address)) ||
        (Limits.MaxConnectionsPerAddress > 0 && fromAddress >= Limits.MaxConnectionsPerAddress)) {
        // One line now, the count of the others with the next sweep: a flood of connections
        // must not become a flood of log lines.
        if (RefusedUnlogged++ == 0)
            Log(peer, QStringLiteral("Connection refused: %1 connections from %2, %3 in all")
                          .arg(fromAddress)
                          .arg(address)
                          .arg(Connections.size()));
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++PerAddress[address];
    auto c = std::make_shared<TTcpConnection>();
    c->Socket = socket;
    c->Session.Peer = peer;
    c->Session.Address = address;
    c->LastActivity = TcpNow();
    c->Serial = ++NextSerial;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setReadBufferSize(TcpReadBufferSize);
    Connections.emplace(socket, c);
    std::weak_ptr<TTcpConnection> weak = c;
    QObject::connect(socket, &QIODevice::readyRead, &Context, [this, weak] {
        if (const TTcpConnectionPtr c = weak.lock())
            Received(c);
    });
    QObject::connect(socket, &QIODevice::bytesWritten, &Context, [this, weak] {
        if (const TTcpConnectionPtr c = weak.lock())
            Received(c);
    });
    QObject::connect(socket, &QTcpSocket::disconnected, &Context,
                     [this, socket] { Dropped(socket); });
    Received(c);
}

// Nothing may unwind through Qt: a connection that fails this way is dropped.
void TROTCPServer::Private::Received(const TTcpConnectionPtr &c) {
    try {
        if (c->Draining) {
            if (c->Socket)
                c->Socket->readAll();
            return;
        }
        Pump(c);
    } catch (...) {
        Abort(c, QString());
    }
}

void TROTCPServer::Private::Pump(const TTcpConnectionPtr &c) {
    if (c->Closed || c->InFlight || !c->Socket)
        return;
    QTcpSocket &socket = *c->Socket;
    // The client takes its answers before it is served again.
    if (Limits.MaxUnsentBytes > 0 && socket.bytesToWrite() > Limits.MaxUnsentBytes)
        return;
    const qint64 maxSize = Dispatcher.Limits().MaxMessageSize;
    for (;;) {
        // Making room may have closed other connections, whose going serves those waiting.
        if (c->Closed || c->InFlight)
            return;
        qint64 need = 4;
        bool large = false;
        if (c->Buffer.size() >= 4) {
            const quint32 length = qFromLittleEndian<quint32>(c->Buffer.constData());
            // Refused before anything is allocated for it.
            if (qint64(length) > maxSize)
                return Refuse(c, EROException(ROStream::TooLongMessage(length, maxSize)));
            need = 4 + qint64(length);
            large = need > TcpSmallFrame;
        }
        if (c->Buffer.size() >= need) {
            const QByteArray message = c->Buffer.mid(4);
            c->InFlightBytes = c->Shared;
            c->Shared = 0;
            c->Buffer = QByteArray();
            c->FrameStartedAt = -1;
            return Start(c, message);
        }
        const qint64 available = socket.bytesAvailable();
        if (available <= 0)
            return;
        qint64 room = TcpReadChunk;
        if (large && Limits.MaxBufferedBytes > 0) {
            room = std::min(Limits.MaxBufferedBytes - Buffered,
                            MaxBufferedPerAddress() - BufferedByAddress.value(c->Session.Address));
            if (room <= 0 && MakeRoomFor(c))
                continue;
        }
        if (room <= 0) {
            if (!c->Starved) {
                c->Starved = true;
                StarvedConnections.push_back(c);
            }
            return;
        }
        const qsizetype at = c->Buffer.size();
        const qint64 count = std::min({need - at, available, room, TcpReadChunk});
        // Grows with what arrives, never with what a header merely announces.
        if (c->Buffer.capacity() < at + count)
            c->Buffer.reserve(
                std::min(need, std::max<qint64>(at + count, 2 * c->Buffer.capacity())));
        c->Buffer.resize(at + count);
        const qint64 got = socket.read(c->Buffer.data() + at, count);
        c->Buffer.resize(at + std::max<qint64>(got, 0));
        if (got <= 0)
            return;
        if (large) {
            c->Shared += got;
            Buffered += got;
            BufferedByAddress[c->Session.Address] += got;
        }
        const qint64 now = TcpNow();
        if (c->FrameStartedAt < 0)
            c->FrameStartedAt = now;
        c->LastActivity = now;
    }
}

void TROTCPServer::Private::Start(const TTcpConnectionPtr &c, const QByteArray &message) {
    c->InFlight = true;
    if (!Pool) {
        const QByteArray answer = Dispatcher.Dispatch(message, c->Session);
        // The next request waits for the event loop, so that other connections get their turn.
        QMetaObject::invokeMethod(
            &Context, [this, c, answer] { Answered(c, answer); }, Qt::QueuedConnection);
        return;
    }
    auto ticket = std::make_shared<TJobTicket>(*this);
    Pool->Submit(TcpLaneOf(message, c->Serial), c->Session.Address, [this, c, message, ticket] {
        QByteArray answer;
        if (!c->Closed)
            answer = Dispatcher.Dispatch(message, c->Session);
        QMetaObject::invokeMethod(
            &Context, [this, c, answer] { Answered(c, answer); }, Qt::QueuedConnection);
    });
}

void TROTCPServer::Private::Answered(const TTcpConnectionPtr &c, const QByteArray &answer) {
    try {
        c->InFlight = false;
        Release(c, c->InFlightBytes);
        if (!c->Closed && c->Socket) {
            if (answer.isEmpty())
                Abort(c, QString()); // nothing could be said
            else {
                c->Socket->write(ROStream::Framed(answer));
                c->LastActivity = TcpNow();
                Pump(c);
            }
        }
        FeedStarved();
    } catch (...) {
        Abort(c, QString());
    }
}

void TROTCPServer::Private::Release(const TTcpConnectionPtr &c, qint64 &bytes) {
    if (bytes <= 0)
        return;
    Buffered -= bytes;
    const auto it = BufferedByAddress.find(c->Session.Address);
    if (it != BufferedByAddress.end() && (*it -= bytes) <= 0)
        BufferedByAddress.erase(it);
    bytes = 0;
}

qint64 TROTCPServer::Private::MaxBufferedPerAddress() const {
    // A quarter of them, and always room for one request of the largest size.
    return std::max(Limits.MaxBufferedBytes / 4, Dispatcher.Limits().MaxMessageSize + 4);
}

bool TROTCPServer::Private::MakeRoomFor(const TTcpConnectionPtr &c) {
    const QString most = TcpHoldsMost(BufferedByAddress, c->Session.Address);
    if (most.isEmpty())
        return false;
    TTcpConnectionPtr largest;
    for (const auto &[socket, other] : Connections)
        if (other->Session.Address == most && !other->Closed && other->Shared > 0 &&
            (!largest || other->Shared > largest->Shared))
            largest = other;
    if (!largest)
        return false; // what it holds is being answered
    Abort(largest, QStringLiteral("Connection closed: its unfinished request held buffers "
                                  "another address needs"));
    Release(largest, largest->Shared);
    largest->Buffer = QByteArray();
    return true;
}

bool TROTCPServer::Private::MakeConnectionRoomFor(const QString &address) {
    const QString most = TcpHoldsMost(PerAddress, address);
    if (most.isEmpty())
        return false;
    TTcpConnectionPtr idlest;
    for (const auto &[socket, other] : Connections)
        if (other->Session.Address == most && !other->Closed && !other->InFlight &&
            (!idlest || other->LastActivity < idlest->LastActivity))
            idlest = other;
    if (!idlest)
        return false;
    Abort(idlest, QString());
    // The abort says disconnected at once, which drops it; one that did not is dropped here.
    if (idlest->Socket)
        Dropped(idlest->Socket);
    return int(Connections.size()) < Limits.MaxConnections;
}

void TROTCPServer::Private::FeedStarved() {
    for (size_t n = StarvedConnections.size(); n > 0 && !StarvedConnections.empty(); --n) {
        if (Limits.MaxBufferedBytes > 0 && Buffered >= Limits.MaxBufferedBytes)
            return;
        const TTcpConnectionPtr c = StarvedConnections.front().lock();
        StarvedConnections.pop_front();
        if (!c)
            continue;
        c->Starved = false;
        Received(c);
    }
}

// The error answer, then the end: half-closed first, so that the close does not reset the
// answer away, and cut once the drain time is over.
void TROTCPServer::Private::Refuse(const TTcpConnectionPtr &c, const Exception &error) {
    Log(c->Session.Peer, error.Message());
    Release(c, c->Shared);
    c->Buffer = QByteArray();
    c->FrameStartedAt = -1;
    c->Closed = true;
    c->Draining = true;
    QPointer<QTcpSocket> socket = c->Socket;
    if (!socket)
        return;
    socket->write(ROStream::Framed(Dispatcher.ErrorResponse(error)));
    const auto halfClose = [socket] {
        if (socket && socket->bytesToWrite() == 0 && socket->state() == QTcpSocket::ConnectedState)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    QObject::connect(socket, &QIODevice::bytesWritten, &Context, halfClose);
    socket->flush();
    halfClose();
    QTimer::singleShot(TcpDrainMilliseconds, &Context, [socket] {
        if (socket)
            socket->abort();
    });
}

void TROTCPServer::Private::Abort(const TTcpConnectionPtr &c, const QString &why) {
    if (!why.isEmpty())
        Log(c->Session.Peer, why);
    c->Closed = true;
    if (c->Socket)
        c->Socket->abort(); // says disconnected, which drops the connection
}

void TROTCPServer::Private::Dropped(QTcpSocket *socket) {
    const auto it = Connections.find(socket);
    if (it == Connections.end())
        return;
    const TTcpConnectionPtr c = it->second;
    Connections.erase(it);
    c->Closed = true;
    Release(c, c->Shared);
    c->Buffer = QByteArray();
    if (--PerAddress[c->Session.Address] <= 0)
        PerAddress.remove(c->Session.Address);
    socket->disconnect(&Context);
    socket->deleteLater();
    // A call still running keeps the connection until its answer, which goes nowhere.
    FeedStarved();
}

void TROTCPServer::Private::Sweep() {
    const qint64 now = TcpNow();
    std::vector<TTcpConnectionPtr> all;
    all.reserve(Connections.size());
    for (const auto &[socket, c] : Connections)
        all.push_back(c);
    for (const TTcpConnectionPtr &c : all) {
        if (c->InFlight || c->Closed)
            continue;
        if (Limits.FrameTimeOut > 0 && c->FrameStartedAt >= 0 &&
            now - c->FrameStartedAt > Limits.FrameTimeOut)
            Abort(c, QStringLiteral("Connection closed: its request did not arrive whole within "
                                    "%1 ms")
                         .arg(Limits.FrameTimeOut));
        else if (Limits.IdleTimeOut > 0 && c->Buffer.isEmpty() &&
                 now - c->LastActivity > Limits.IdleTimeOut)
            Abort(c, QString());
    }
    if (RefusedUnlogged > 1)
        Log(QString(), QStringLiteral("Connection refused %1 more times: too many connections")
                           .arg(RefusedUnlogged - 1));
    RefusedUnlogged = 0;
}

void TROTCPServer::Private::StartSweeping() {
    int interval = TcpMaxSweepInterval;
    for (const int timeOut : {Limits.FrameTimeOut, Limits.IdleTimeOut})
        if (timeOut > 0)
            interval = std::min(interval, std::max(20, timeOut / 4));
    Sweeper.setInterval(interval);
    QObject::connect(&Sweeper, &QTimer::timeout, &Context, [this] { Sweep(); });
    Sweeper.start();
}

TROTCPServer::TROTCPServer(TRODispatcher &dispatcher, TROWorkerPool *pool,
                           const TROConnectionLimits &limits)
    : d(std::make_unique<Private>(dispatcher, pool, limits)) {
    QObject::connect(&d->Server, &QTcpServer::newConnection, &d->Context, [this] {
        while (QTcpSocket *socket = d->Server.nextPendingConnection())
            d->Accept(socket);
    });
    d->StartSweeping();
}

TROTCPServer::~TROTCPServer() {
    Close();
}

void TROTCPServer::Listen(const QHostAddress &address, quint16 port) {
    // Connections that come all at once (a practice's workstations starting, or a flood the
    // limits close) wait for their turn in the system's queue, not for a retried handshake.
    d->Server.setListenBacklogSize(1024);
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
    std::vector<TTcpConnectionPtr> all;
    for (const auto &[socket, c] : d->Connections)
        all.push_back(c);
    d->Connections.clear();
    d->PerAddress.clear();
    d->StarvedConnections.clear();
    d->Buffered = 0;
    d->BufferedByAddress.clear();
    for (const TTcpConnectionPtr &c : all) {
        c->Closed = true;
        if (QTcpSocket *socket = c->Socket) {
            socket->disconnect(&d->Context);
            socket->abort();
            socket->deleteLater();
        }
    }
    // The calls that run use the dispatcher and their sessions: they finish first.
    QMutexLocker lock(&d->JobsLock);
    while (d->Jobs > 0)
        d->JobsDone.wait(&d->JobsLock);
}

int TROTCPServer::ConnectionCount() const {
    return int(d->Connections.size());
}
