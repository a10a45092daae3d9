/*
 * Carries requests and answers as numbered packets over one TCP connection, for both the client
 * and the server. After connecting, the client sends a fixed greeting and expects the same bytes
 * back before its first packet. IntDispatch then sends a request and blocks, reading packets until
 * one bears its number. The server reads through ROStream::TConnections on the event loop: Read
 * checks the greeting once, then dispatches each complete request and returns the answer under the
 * request's number.
 */
#include "RO/SuperTCPChannel.h"

#include "RO/Exceptions.h"
#include "RO/StreamSupport.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <cstring>

namespace {

constexpr char Greeting[8] = {'K', 'V', 'S', 'T', 1, 0, 0, 0};
// One byte for the kind, four for the number and four for the payload's length.
constexpr int PacketHeaderSize = 9;

enum TPacketKind : quint8 { pkRequest = 1, pkAnswer = 2 };

// Both numbers are little-endian and the length leaves out the header: a 3-byte payload makes a
// 12-byte packet.
QByteArray Packet(quint8 kind, quint32 id, const QByteArray &payload) {
    QByteArray packet;
    packet.reserve(PacketHeaderSize + payload.size());
    packet.append(char(kind));
    char word[4];
    qToLittleEndian<quint32>(id, word);
    packet.append(word, 4);
    qToLittleEndian<quint32>(quint32(payload.size()), word);
    packet.append(word, 4);
    packet.append(payload);
    return packet;
}

} // namespace

struct TROSuperTCPChannel::Private {
    ROStream::TClientSocket<QTcpSocket> Socket;
};

TROSuperTCPChannel::TROSuperTCPChannel()
    : d(std::make_unique<Private>()) {}

TROSuperTCPChannel::~TROSuperTCPChannel() = default;

void TROSuperTCPChannel::SetHost(const QString &value) {
    // An open connection leads to the old host, so it is closed and the next call connects anew;
    // setting the same value keeps it.
    if (value != FHost)
        d->Socket.Disconnect();
    FHost = value;
}

void TROSuperTCPChannel::SetPort(quint16 value) {
    if (value != FPort)
        d->Socket.Disconnect();
    FPort = value;
}

// Time-outs stay finite: a call never waits forever.
void TROSuperTCPChannel::SetRequestTimeout(int value) {
    FRequestTimeout = value > 0 ? value : 600000;
}

void TROSuperTCPChannel::SetConnectTimeout(int value) {
    FConnectTimeout = value > 0 ? value : 10000;
}

// Tells the state the socket knows of, without probing the peer.
bool TROSuperTCPChannel::Active() const {
    return d->Socket.Connected();
}

void TROSuperTCPChannel::SetActive(bool value) {
    if (value)
        EnsureConnected();
    else
        d->Socket.Disconnect();
}

TInterfacePtr<TROTransportChannel> TROSuperTCPChannel::CreateCopy() const {
    auto *copy = NewInterfaced<TROSuperTCPChannel>();
    TInterfacePtr<TROTransportChannel> result(copy);
    // Only the settings are copied. The copy opens its own connection when first used and starts
    // its own numbering.
    copy->FHost = FHost;
    copy->FPort = FPort;
    copy->FRequestTimeout = FRequestTimeout;
    copy->FConnectTimeout = FConnectTimeout;
    copy->FMaxMessageSize = FMaxMessageSize;
    return result;
}

void TROSuperTCPChannel::EnsureConnected() {
    const QString host = FHost;
    const quint16 port = FPort;
    // Packets that were not asked for are skipped by number, so an idle connection is kept.
    const bool fresh = d->Socket.Ensure([&](QTcpSocket &s) { s.connectToHost(host, port); },
                                        FConnectTimeout, false, ROStream::PeerText(host, port));
    // Ensure returns false both for a connection that was kept and for one that failed, so the two
    // are told apart here.
    if (!d->Socket.Connected())
        d->Socket.Fail(ROStream::NoConnectionMessage(d->Socket.ConnectError()));
    // The greeting is exchanged once per connection; sent again, the server would read it as a
    // packet.
    if (!fresh)
        return;
    QTcpSocket &socket = *d->Socket;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // A peer that does not greet back is no SuperTCP server.
    const QDeadlineTimer deadline(FConnectTimeout);
    if (!ROStream::WriteAll(socket, QByteArray(Greeting, 8), deadline) ||
        ROStream::WaitFor(socket, 8, deadline) != ROStream::TWait::Ready ||
        socket.read(8) != QByteArray(Greeting, 8))
        d->Socket.Fail(ROStream::NoConnectionMessage(
            QStringLiteral("the server on %1 does not speak SuperTCP (a TCP server?)")
                .arg(ROStream::PeerText(host, port))));
}

QByteArray TROSuperTCPChannel::IntDispatch(const QByteArray &request) {
    EnsureConnected();
    QTcpSocket &socket = *d->Socket;
    // Numbers are only compared for equality, so wrapping round to 0 does no harm. They run on
    // across reconnects.
    const quint32 id = ++FNextID;
    // One deadline covers sending and all packets read below, so skipped packets do not extend the
    // wait. Connecting is not counted in it.
    const QDeadlineTimer deadline(FRequestTimeout);
    d->Socket.Send(Packet(pkRequest, id, request), deadline);
    for (;;) {
        d->Socket.Await(PacketHeaderSize, deadline);
        char header[PacketHeaderSize];
        socket.read(header, PacketHeaderSize);
        const quint8 kind = quint8(header[0]);
        const quint32 packetID = qFromLittleEndian<quint32>(header + 1);
        const quint32 size = qFromLittleEndian<quint32>(header + 5);
        // Applies also to a packet that would be skipped. Its payload stays unread, so the stream
        // has lost its place and the connection is closed.
        if (qint64(size) > FMaxMessageSize)
            d->Socket.Fail(ROStream::TooLongMessage(size, FMaxMessageSize));
        d->Socket.Await(size, deadline);
        // Read before the packet is judged, so that the stream stands at the next header even when
        // this one is skipped.
        QByteArray payload = socket.read(size);
        // Anything else (an answer to a call given up, a kind of a later release) is skipped.
        if (kind == pkAnswer && packetID == id)
            return payload;
    }
}

struct TROSuperTCPServer::Private {
    explicit Private(TRODispatcher &dispatcher)
        : Dispatcher(dispatcher)
        , Connections(&Server, [this](ROStream::TConnection &c) { Read(c); }) {}

    void Read(ROStream::TConnection &connection);

    TRODispatcher &Dispatcher;
    QTcpServer Server;
    // Declared after the server, which is its context, so that it is destroyed first and closes
    // its sockets while the context still exists.
    ROStream::TConnections Connections;
};

// State 0 waits for the greeting and state 1 reads packets. What is thrown here is caught in
// TConnections::Received, which aborts the socket.
void TROSuperTCPServer::Private::Read(ROStream::TConnection &connection) {
    QByteArray &buffer = connection.Buffer;
    if (connection.State == 0) {
        if (buffer.size() < 8)
            return;
        // Compared only once all 8 bytes are there, as they may arrive in pieces. Requests sent
        // right behind the greeting stay in the buffer and are served below in the same call.
        if (std::memcmp(buffer.constData(), Greeting, 8) != 0)
            throw EROException(QStringLiteral("Not a SuperTCP client")); // dropped
        buffer.remove(0, 8);
        connection.State = 1;
        connection.Device->write(Greeting, 8);
    }
    const qint64 maxSize = Dispatcher.Limits().MaxMessageSize;
    while (buffer.size() >= PacketHeaderSize && !connection.Closing) {
        const quint8 kind = quint8(buffer.at(0));
        const quint32 id = qFromLittleEndian<quint32>(buffer.constData() + 1);
        const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + 5);
        // Stricter than the client, which skips kinds it does not know: here the connection ends.
        if (kind != pkRequest)
            throw EROException(QStringLiteral("Unknown packet kind %1").arg(kind));
        // Refused before anything is allocated for it.
        if (qint64(length) > maxSize) {
            const EROException error(
                QStringLiteral("Invalid binary message: length %1 exceeds the limit of %2")
                    .arg(length)
                    .arg(maxSize));
            // From here on Received discards what the client sends, including the rest of the
            // refused payload.
            connection.Closing = true;
            buffer.clear();
            buffer.squeeze();
            ROStream::LogError(Dispatcher, connection, error);
            // Sent under the request's own number, so that the waiting client takes it as the
            // answer to its call.
            connection.Device->write(Packet(pkAnswer, id, Dispatcher.ErrorResponse(error)));
            connection.CloseAfterWrite();
            return;
        }
        // The header stays in the buffer and is read again when more arrives. With a length of 20,
        // nothing is taken before 29 bytes are there.
        if (buffer.size() < PacketHeaderSize + qint64(length))
            return;
        const QByteArray message = buffer.mid(PacketHeaderSize, length);
        buffer.remove(0, PacketHeaderSize + qint64(length));
        // Runs on the event loop's thread, so requests of one connection are answered in the order
        // they came, and other connections wait meanwhile.
        const QByteArray answer = Dispatcher.Dispatch(message, connection.Session);
        if (answer.isEmpty())
            throw EROException(QStringLiteral("No answer")); // drops the connection
        if (!connection.Device)
            return;
        connection.Device->write(Packet(pkAnswer, id, answer));
    }
}

TROSuperTCPServer::TROSuperTCPServer(TRODispatcher &dispatcher)
    : d(std::make_unique<Private>(dispatcher)) {
    QObject::connect(&d->Server, &QTcpServer::newConnection, &d->Server, [this] {
        // Takes all that are pending, as several clients may have come by the time the signal is
        // handled.
        while (QTcpSocket *socket = d->Server.nextPendingConnection())
            d->Connections.Adopt(socket);
    });
}

TROSuperTCPServer::~TROSuperTCPServer() {
    Close();
}

void TROSuperTCPServer::Listen(const QHostAddress &address, quint16 port) {
    if (!d->Server.listen(address, port))
        throw EROException(QStringLiteral("Cannot listen on %1:%2: %3")
                               .arg(address.toString())
                               .arg(port)
                               .arg(d->Server.errorString()));
}

quint16 TROSuperTCPServer::ServerPort() const {
    // Gives the port really in use, which is how a caller that listened on port 0 learns it; 0
    // when not listening.
    return d->Server.serverPort();
}

void TROSuperTCPServer::Close() {
    // Clients are cut at once and answers not yet sent are lost. Calling it again finds nothing
    // left to close, so the destructor may follow an explicit Close.
    d->Connections.CloseAll();
    d->Server.close();
}

int TROSuperTCPServer::ConnectionCount() const {
    // Includes connections that are draining after a refusal, and lost ones until the event loop
    // has removed them.
    return d->Connections.Count();
}
