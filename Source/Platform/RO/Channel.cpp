#include "RO/Channel.h"

#include "RO/BinSerializer.h"
#include "RO/Exceptions.h"
#include "RO/Message.h"
#include "RO/StreamSupport.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

TROTransportChannel::TROTransportChannel() = default;
TROTransportChannel::~TROTransportChannel() = default;

void TROTransportChannel::Dispatch(IROMessage *message) {
    const QByteArray request = message->ToBytes();
    for (;;) {
        try {
            message->ReadFromBytes(IntDispatch(request));
        } catch (const EROSessionNotFound &e) {
            bool retry = false;
            if (OnLoginNeeded)
                OnLoginNeeded(this, e, retry);
            if (retry)
                continue;
            throw;
        }
        break;
    }
    if (message->MessageKind() != TROMessageKind::Response)
        throw EROException(QString::fromLatin1(ROMessages::InvalidBinaryHeader));
}

TInterfacePtr<TROTransportChannel> TROTransportChannel::CreateCopy() const {
    return {};
}

struct TROTCPChannel::Private {
    ROStream::TClientSocket<QTcpSocket> Socket;
};

TROTCPChannel::TROTCPChannel()
    : d(std::make_unique<Private>()) {}

TROTCPChannel::~TROTCPChannel() = default;

void TROTCPChannel::SetHost(const QString &value) {
    if (value != FHost)
        Disconnect();
    FHost = value;
}

void TROTCPChannel::SetPort(quint16 value) {
    if (value != FPort)
        Disconnect();
    FPort = value;
}

// Time-outs stay finite: a call never waits forever.
void TROTCPChannel::SetTimeOut(int value) {
    FTimeOut = value > 0 ? value : 60000;
}

void TROTCPChannel::SetConnectTimeOut(int value) {
    FConnectTimeOut = value > 0 ? value : 10000;
}

TInterfacePtr<TROTransportChannel> TROTCPChannel::CreateCopy() const {
    auto *copy = NewInterfaced<TROTCPChannel>();
    TInterfacePtr<TROTransportChannel> result(copy);
    copy->FHost = FHost;
    copy->FPort = FPort;
    copy->FTimeOut = FTimeOut;
    copy->FConnectTimeOut = FConnectTimeOut;
    copy->FMaxMessageSize = FMaxMessageSize;
    return result;
}

bool TROTCPChannel::Connected() const {
    return d->Socket.Connected();
}

void TROTCPChannel::Disconnect() {
    d->Socket.Disconnect();
}

void TROTCPChannel::EnsureConnected() {
    const QString host = FHost;
    const quint16 port = FPort;
    const bool fresh = d->Socket.Ensure([&](QTcpSocket &s) { s.connectToHost(host, port); },
                                        FConnectTimeOut, true, ROStream::PeerText(host, port));
    if (!d->Socket.Connected())
        d->Socket.Fail(ROStream::NoConnectionMessage(d->Socket.ConnectError()));
    if (fresh)
        d->Socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    FFresh = fresh;
}

QByteArray TROTCPChannel::IntDispatch(const QByteArray &request) {
    EnsureConnected();
    if (!FFresh)
        return d->Socket.FramedCall(request, QDeadlineTimer(FTimeOut), FMaxMessageSize);
    // A first answer that never comes or cannot be a message is a peer of another protocol:
    // a SuperTCP server drops a client that does not greet it, an HTTP server answers text.
    try {
        QByteArray answer =
            d->Socket.FramedCall(request, QDeadlineTimer(FTimeOut), FMaxMessageSize);
        FFresh = false;
        return answer;
    } catch (const EROTimeout &) {
        throw;
    } catch (const EROException &e) {
        throw EROException(QStringLiteral("%1 (the server on %2 may not speak TCP: a SuperTCP or "
                                          "HTTP server?)")
                               .arg(e.Message(), ROStream::PeerText(FHost, FPort)));
    }
}
