#pragma once

// Pieces the stream channels and their servers share (not part of the runtime's interface).

#include "RO/Exceptions.h"
#include "RO/Server.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>
#include <QtEndian>

#include <functional>
#include <memory>
#include <unordered_map>

class QIODevice;
class QLocalSocket;
class QObject;
class QTcpSocket;

namespace ROStream {

// The message's length (4 bytes, little-endian) and the message.
QByteArray Framed(const QByteArray &message);

// "Invalid binary message: length ... exceeds the limit of ..."
QString TooLongMessage(qint64 length, qint64 limit);
// EROTimeout when timeout is set, else EROException.
[[noreturn]] void RaiseChannelError(const QString &message, bool timeout);

enum class TWait { Ready, TimedOut, Closed };
// Blocking waits on a socket of the calling thread.
bool WriteAll(QIODevice &device, const QByteArray &data, const QDeadlineTimer &deadline);
TWait WaitFor(QIODevice &device, qint64 bytes, const QDeadlineTimer &deadline);

// Why a connection could not be made within timeOut, as a sentence: nothing listening, an
// unknown host, no answer in time, or the socket's own error text.
// `where` names the peer ("127.0.0.1 port 8090"); a local socket's error is its own text.
QString ConnectErrorText(const QTcpSocket &socket, const QString &where, int timeOut);
QString ConnectErrorText(const QLocalSocket &socket, const QString &where, int timeOut);
// "127.0.0.1 port 8090"
QString PeerText(const QString &host, quint16 port);
// "No connection available: <reason>" (callers match the first part).
QString NoConnectionMessage(const QString &reason);

// The client's connection: made on the first call and again after the server closed it, and
// anew on another thread (a socket belongs to its thread).
template <class Socket> class TClientSocket {
public:
    TClientSocket() = default;
    TClientSocket(const TClientSocket &) = delete;
    TClientSocket &operator=(const TClientSocket &) = delete;
    ~TClientSocket() { Disconnect(); }

    bool Connected() const { return FSocket && FSocket->state() == Socket::ConnectedState; }
    Socket &operator*() const { return *FSocket; }
    Socket *operator->() const { return FSocket.get(); }

    void Disconnect() {
        if (!FSocket)
            return;
        FSocket->abort();
        if (FThread == QThread::currentThread())
            FSocket.reset();
        else
            FSocket.release()->deleteLater();
        FThread = nullptr;
    }

    // Closes the connection and raises the channel's error: EROTimeout or EROException.
    [[noreturn]] void Fail(const QString &message, bool timeout = false) {
        Disconnect();
        RaiseChannelError(message, timeout);
    }

    // Sends the bytes whole before the deadline.
    void Send(const QByteArray &data, const QDeadlineTimer &deadline) {
        if (!WriteAll(*FSocket, data, deadline))
            Fail(deadline.hasExpired() ? QStringLiteral("Timeout waiting for the server")
                                       : QString::fromLatin1(ROMessages::NoConnection),
                 deadline.hasExpired());
    }

    // Returns once that many bytes of the answer have arrived.
    void Await(qint64 bytes, const QDeadlineTimer &deadline) {
        switch (WaitFor(*FSocket, bytes, deadline)) {
        case TWait::Ready:
            return;
        case TWait::TimedOut:
            Fail(QStringLiteral("Timeout waiting for the server's answer"), true);
        case TWait::Closed:
            Fail(QStringLiteral("The server closed the connection"));
        }
    }

    // The answer to a request, both framed by their length; a longer answer than maxSize is
    // refused before it is read.
    QByteArray FramedCall(const QByteArray &request, const QDeadlineTimer &deadline,
                          qint64 maxSize) {
        Send(Framed(request), deadline);
        Await(4, deadline);
        quint32 size = 0;
        FSocket->read(reinterpret_cast<char *>(&size), 4);
        size = qFromLittleEndian(size);
        if (qint64(size) > maxSize)
            Fail(TooLongMessage(size, maxSize));
        Await(size, deadline);
        return FSocket->read(size);
    }

    // Why the last connection could not be made, for the user: "nothing is listening on ...".
    const QString &ConnectError() const { return FConnectError; }

    // True when the connection was made now; `connect` starts connecting a new socket.
    // Anything waiting unasked on an idle connection is the tail of a call that failed, and
    // would be taken for this call's answer: such a connection is dropped.
    bool Ensure(const std::function<void(Socket &)> &connect, int timeOut, bool dropUnasked,
                const QString &where = QString()) {
        if (FSocket && FThread != QThread::currentThread())
            Disconnect();
        if (Connected()) {
            FSocket->waitForReadyRead(0);
            if ((dropUnasked && FSocket->bytesAvailable() > 0) ||
                FSocket->state() != Socket::ConnectedState)
                Disconnect();
        }
        if (Connected())
            return false;
        Disconnect();
        FSocket = std::make_unique<Socket>();
        FThread = QThread::currentThread();
        FConnectError.clear();
        connect(*FSocket);
        if (!FSocket->waitForConnected(timeOut)) {
            FConnectError = ConnectErrorText(*FSocket, where, timeOut);
            Disconnect();
            return false;
        }
        return true;
    }

private:
    std::unique_ptr<Socket> FSocket;
    QThread *FThread = nullptr;
    QString FConnectError;
};

// One connection as a server protocol sees it.
struct TConnection {
    QPointer<QIODevice> Device;
    // What has arrived and is not taken yet.
    QByteArray Buffer;
    TROServerSession Session;
    // The protocol's own state (for instance: greeting done).
    int State = 0;
    // Set once the connection is being closed: nothing more is read.
    bool Closing = false;
    // Ends the connection once what was written has gone (the peer sees the end of the stream).
    std::function<void()> CloseAfterWrite;
};

// The connections of one listener, on the event loop of the thread that made it. The protocol
// is called with the connection each time data arrived; what it raises drops the connection.
class TConnections {
public:
    using TProtocol = std::function<void(TConnection &)>;
    TConnections(QObject *context, TProtocol protocol);
    TConnections(const TConnections &) = delete;
    TConnections &operator=(const TConnections &) = delete;
    ~TConnections();

    void Adopt(QTcpSocket *socket);
    void Adopt(QLocalSocket *socket, const QString &peer);
    void CloseAll();
    int Count() const { return int(FConnections.size()); }

private:
    void Add(QIODevice *device, std::unique_ptr<TConnection> connection);
    void Received(TConnection &connection);
    void Drop(QIODevice *device);

    QObject *FContext;
    TProtocol FProtocol;
    std::unordered_map<QIODevice *, std::unique_ptr<TConnection>> FConnections;
};

// Logs a connection's error the way the dispatcher logs a call.
void LogError(TRODispatcher &dispatcher, const TConnection &connection, const Exception &error);

// The length-framed protocol of the TCP and local socket servers: each whole message that has
// arrived is dispatched and answered; one longer than the dispatcher's limit is answered with
// the error and the connection closed.
void ServeFramed(TRODispatcher &dispatcher, TConnection &connection);

} // namespace ROStream
