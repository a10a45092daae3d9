/*
 * Holds the socket code used by clients that block and by servers driven by Qt signals. A client
 * writes with WriteAll and waits with WaitFor, passing the same deadline so that the time limit
 * covers both. On the server side TConnections owns each adopted socket together with its buffer
 * and session. Arriving bytes go through Received into that buffer, and the protocol function,
 * such as ServeFramed, takes whole messages off its front and leaves the rest for the next signal.
 * An exception from the protocol ends in Received, which aborts the socket; the disconnected
 * signal then leads to Drop, which removes the entry later.
 */
#include "RO/StreamSupport.h"

#include "RO/Exceptions.h"

#include <QHostAddress>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>

namespace {
// How long a connection closed for a bad frame may still send before it is cut.
constexpr int DrainMilliseconds = 5000;
} // namespace

QByteArray ROStream::Framed(const QByteArray &message) {
    QByteArray frame;
    frame.reserve(message.size() + 4);
    // The prefix counts the message alone, not itself: a 3-byte message becomes 7 bytes, starting
    // 03 00 00 00.
    const quint32 length = qToLittleEndian(quint32(message.size()));
    frame.append(reinterpret_cast<const char *>(&length), 4);
    frame.append(message);
    return frame;
}

QString ROStream::TooLongMessage(qint64 length, qint64 limit) {
    return QStringLiteral("Invalid binary message: length %1 exceeds the limit of %2")
        .arg(length)
        .arg(limit);
}

QString ROStream::ConnectErrorText(const QTcpSocket &socket, const QString &where, int timeOut) {
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("nothing is listening on %1").arg(where);
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("the host of %1 is not known").arg(where);
    case QAbstractSocket::SocketTimeoutError:
    // A socket that has recorded no error reports this value, so it is told as a missing answer
    // too. The division drops fractions: 2500 ms reads as 2 seconds.
    case QAbstractSocket::UnknownSocketError:
        return QStringLiteral("%1 did not answer within %2 seconds").arg(where).arg(timeOut / 1000);
    default:
        return QStringLiteral("%1: %2").arg(where, socket.errorString());
    }
}

// The place and the time-out go unused; the parameters are there so that the client template can
// call either overload in the same way.
QString ROStream::ConnectErrorText(const QLocalSocket &socket, const QString &, int) {
    return socket.errorString();
}

QString ROStream::PeerText(const QString &host, quint16 port) {
    return QStringLiteral("%1 port %2").arg(host).arg(port);
}

QString ROStream::NoConnectionMessage(const QString &reason) {
    const QString text = QString::fromLatin1(ROMessages::NoConnection);
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

void ROStream::RaiseChannelError(const QString &message, bool timeout) {
    if (timeout)
        throw EROTimeout(message);
    throw EROException(message);
}

// Each wait gets only what is left of the deadline, so many small partial writes cannot stretch
// the total. False means either an error or no time left; the caller asks the deadline which it
// was.
bool ROStream::WriteAll(QIODevice &device, const QByteArray &data, const QDeadlineTimer &deadline) {
    if (device.write(data) != data.size())
        return false;
    while (device.bytesToWrite() > 0)
        if (!device.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    return true;
}

// Only waits: the bytes stay in the device for the caller to read. Asking for 0 bytes is Ready at
// once, which is what an empty message needs.
ROStream::TWait ROStream::WaitFor(QIODevice &device, qint64 bytes, const QDeadlineTimer &deadline) {
    while (device.bytesAvailable() < bytes) {
        if (!device.waitForReadyRead(int(deadline.remainingTime()))) {
            // The peer may send its last bytes and close; the wait then fails although everything
            // asked for is here.
            if (device.bytesAvailable() >= bytes)
                break;
            return deadline.hasExpired() ? TWait::TimedOut : TWait::Closed;
        }
    }
    return TWait::Ready;
}

ROStream::TConnections::TConnections(QObject *context, TProtocol protocol)
    : FContext(context)
    , FProtocol(std::move(protocol)) {}

ROStream::TConnections::~TConnections() {
    CloseAll();
}

void ROStream::TConnections::Add(QIODevice *device, std::unique_ptr<TConnection> connection) {
    connection->Device = device;
    // The map owns the connection through a pointer, so this address stays valid when the map
    // grows, until the entry is erased.
    TConnection *c = connection.get();
    FConnections.emplace(device, std::move(connection));
    QObject::connect(device, &QIODevice::readyRead, FContext, [this, c] { Received(*c); });
    // Bytes that came before the signal was connected may raise no further signal, so they are
    // taken now.
    Received(*c);
}

void ROStream::TConnections::Adopt(QTcpSocket *socket) {
    auto connection = std::make_unique<TConnection>();
    connection->Session.Peer =
        QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The socket can be deleted before the close or its timer runs; the guarded pointer turns null
    // then.
    QPointer<QTcpSocket> guard(socket);
    // Half-closed first, so the close does not reset the answer away; what the client still
    // sends is read and dropped until the drain time is over.
    connection->CloseAfterWrite = [guard, context = FContext] {
        if (!guard)
            return;
        guard->flush();
        guard->waitForBytesWritten(1000);
        ::shutdown(int(guard->socketDescriptor()), SHUT_WR);
        QTimer::singleShot(DrainMilliseconds, context, [guard] {
            if (guard)
                guard->abort();
        });
    };
    // Connected before Add, because Add may already serve waiting data and abort the socket, and
    // that disconnect has to reach Drop.
    QObject::connect(socket, &QTcpSocket::disconnected, FContext, [this, socket] { Drop(socket); });
    Add(socket, std::move(connection));
}

void ROStream::TConnections::Adopt(QLocalSocket *socket, const QString &peer) {
    auto connection = std::make_unique<TConnection>();
    connection->Session.Peer = peer;
    QPointer<QLocalSocket> guard(socket);
    connection->CloseAfterWrite = [guard] {
        if (guard)
            guard->disconnectFromServer(); // after what is pending has been written
    };
    QObject::connect(socket, &QLocalSocket::disconnected, FContext,
                     [this, socket] { Drop(socket); });
    Add(socket, std::move(connection));
}

// Later, as a socket may say it is gone while its connection is still being served.
void ROStream::TConnections::Drop(QIODevice *device) {
    auto it = FConnections.find(device);
    if (it == FConnections.end())
        return;
    it->second->Closing = true;
    // No signal of this socket may reach the connection any more, as the queued step below
    // destroys it.
    device->disconnect(FContext);
    QMetaObject::invokeMethod(
        FContext,
        [this, device, guard = QPointer<QIODevice>(device)] {
            FConnections.erase(device);
            if (guard)
                guard->deleteLater();
        },
        Qt::QueuedConnection);
}

// Data comes in arbitrary pieces, so it is added to what is left from before and the protocol
// decides whether a whole message is there. While closing, the bytes are still read, to empty the
// socket, but thrown away.
void ROStream::TConnections::Received(TConnection &connection) {
    QIODevice *device = connection.Device;
    if (!device)
        return;
    try {
        if (connection.Closing) {
            device->readAll();
            return;
        }
        connection.Buffer.append(device->readAll());
        FProtocol(connection);
    } catch (...) {
        // Nothing may unwind through Qt; a connection that fails this way is dropped.
        if (auto *tcp = qobject_cast<QTcpSocket *>(device))
            tcp->abort();
        else if (auto *local = qobject_cast<QLocalSocket *>(device))
            local->abort();
    }
}

void ROStream::TConnections::CloseAll() {
    for (auto &[device, connection] : FConnections) {
        // Disconnected first; otherwise the abort would call Drop for entries that are cleared
        // here anyway.
        device->disconnect(FContext);
        if (auto *tcp = qobject_cast<QTcpSocket *>(device))
            tcp->abort();
        else if (auto *local = qobject_cast<QLocalSocket *>(device))
            local->abort();
        device->deleteLater();
    }
    FConnections.clear();
}

void ROStream::LogError(TRODispatcher &dispatcher, const TConnection &connection,
                        const Exception &error) {
    if (!dispatcher.OnLog)
        return;
    TRODispatchLogEntry log;
    log.Peer = connection.Session.Peer;
    log.ErrorClass = error.ClassName();
    log.ErrorMessage = error.Message();
    dispatcher.OnLog(log);
}

void ROStream::ServeFramed(TRODispatcher &dispatcher, TConnection &connection) {
    const qint64 maxSize = dispatcher.Limits().MaxMessageSize;
    // One signal can bring several messages, or part of one. A 5-byte message takes 9 bytes, so
    // with 12 in the buffer one message is served and 3 bytes wait for more.
    while (connection.Buffer.size() >= 4 && !connection.Closing) {
        const quint32 length = qFromLittleEndian<quint32>(connection.Buffer.constData());
        // Refused before anything is allocated for it.
        if (qint64(length) > maxSize) {
            const EROException error(TooLongMessage(length, maxSize));
            // Set before the answer is written, so that whatever the client still sends is dropped
            // in Received instead of being taken for a new message.
            connection.Closing = true;
            connection.Buffer.clear();
            connection.Buffer.squeeze();
            LogError(dispatcher, connection, error);
            connection.Device->write(Framed(dispatcher.ErrorResponse(error)));
            connection.CloseAfterWrite();
            return;
        }
        // Added in 64 bits: in 32 bits a length near the maximum would wrap round to a tiny sum
        // and pass as complete.
        if (connection.Buffer.size() < qint64(length) + 4)
            return;
        const QByteArray message = connection.Buffer.mid(4, length);
        // Taken out before the call, so that the buffer already starts at the next message if more
        // data arrives during it.
        connection.Buffer.remove(0, qint64(length) + 4);
        const QByteArray answer = dispatcher.Dispatch(message, connection.Session);
        if (answer.isEmpty())
            throw EROException(QStringLiteral("No answer")); // drops the connection
        if (!connection.Device)
            return;
        connection.Device->write(Framed(answer));
    }
}
