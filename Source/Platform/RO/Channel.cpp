#include "RO/Channel.h"

#include "RO/BinSerializer.h"
#include "RO/Exceptions.h"
#include "RO/Message.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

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

TROTCPChannel::TROTCPChannel() = default;

TROTCPChannel::~TROTCPChannel() {
    Disconnect();
}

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
    return FSocket && FSocket->state() == QAbstractSocket::ConnectedState;
}

void TROTCPChannel::Disconnect() {
    if (!FSocket)
        return;
    FSocket->abort();
    if (FSocketThread == QThread::currentThread())
        FSocket.reset();
    else
        FSocket.release()->deleteLater(); // a socket is freed in its own thread
    FSocketThread = nullptr;
}

void TROTCPChannel::Fail(const QString &message, bool timeout) {
    Disconnect();
    if (timeout)
        throw EROTimeout(message);
    throw EROException(message);
}

void TROTCPChannel::EnsureConnected() {
    if (FSocket && FSocketThread != QThread::currentThread())
        Disconnect();
    if (Connected()) {
        // A server that closed the connection while we were idle shows it here; anything
        // waiting unasked is the tail of a call that failed, and would be taken for this
        // call's answer.
        FSocket->waitForReadyRead(0);
        if (FSocket->bytesAvailable() > 0 || FSocket->state() != QAbstractSocket::ConnectedState)
            Disconnect();
    }
    if (Connected())
        return;
    Disconnect();
    FSocket = std::make_unique<QTcpSocket>();
    FSocketThread = QThread::currentThread();
    FSocket->connectToHost(FHost, FPort);
    if (!FSocket->waitForConnected(FConnectTimeOut))
        Fail(QString::fromLatin1(ROMessages::NoConnection));
    FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

QByteArray TROTCPChannel::IntDispatch(const QByteArray &request) {
    EnsureConnected();
    QDeadlineTimer deadline(FTimeOut);

    const quint32 length = qToLittleEndian(quint32(request.size()));
    if (FSocket->write(reinterpret_cast<const char *>(&length), 4) != 4 ||
        FSocket->write(request) != request.size())
        Fail(QString::fromLatin1(ROMessages::NoConnection));
    while (FSocket->bytesToWrite() > 0) {
        if (!FSocket->waitForBytesWritten(int(deadline.remainingTime())))
            Fail(deadline.hasExpired() ? QStringLiteral("Timeout waiting for the server")
                                       : QString::fromLatin1(ROMessages::NoConnection),
                 deadline.hasExpired());
    }

    const auto waitFor = [&](qint64 bytes) {
        while (FSocket->bytesAvailable() < bytes) {
            if (!FSocket->waitForReadyRead(int(deadline.remainingTime()))) {
                if (deadline.hasExpired())
                    Fail(QStringLiteral("Timeout waiting for the server's answer"), true);
                if (FSocket->bytesAvailable() < bytes)
                    Fail(QStringLiteral("The server closed the connection"));
            }
        }
    };
    waitFor(4);
    quint32 size = 0;
    FSocket->read(reinterpret_cast<char *>(&size), 4);
    size = qFromLittleEndian(size);
    if (qint64(size) > FMaxMessageSize)
        Fail(QStringLiteral("Invalid binary message: length %1 exceeds the limit of %2")
                 .arg(size)
                 .arg(FMaxMessageSize));
    waitFor(size);
    return FSocket->read(size);
}
