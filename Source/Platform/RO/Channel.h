#pragma once

#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class IROMessage;
class Exception;

// Carries a message to the server and its answer back.
class KVRTL_EXPORT IROTransportChannel : public virtual IInterface {
public:
    KV_INTERFACE_ID("{9C1E2F4A-6D3B-4F0E-8A57-1B2C3D4E5F60}")

    // Sends the message's request and leaves the answer in the message; raises the channel's
    // errors ("No connection available", EROTimeout) and the server's exceptions.
    virtual void Dispatch(IROMessage *message) = 0;
};

// A channel that moves whole messages as bytes; descendants say how.
class KVRTL_EXPORT TROTransportChannel : public TInterfacedObject, public IROTransportChannel {
    KV_INTERFACES(TInterfacedObject, IROTransportChannel)
public:
    TROTransportChannel();
    ~TROTransportChannel() override;

    void Dispatch(IROMessage *message) override;

    // The server answered EROSessionNotFound: the handler may log in again and set retry, and
    // the request is sent once more (as often as the handler asks).
    std::function<void(TROTransportChannel *sender, const Exception &error, bool &retry)>
        OnLoginNeeded;

    // The answer's bytes to a finalized request's bytes, unread: the channel's part of Dispatch.
    // An asynchronous call runs it on a worker thread, on a copy (CreateCopy).
    QByteArray DispatchBytes(const QByteArray &request) { return IntDispatch(request); }
    // A new channel of this kind with the same settings and no connection of its own, for a
    // call made on another thread; empty when the channel cannot be copied (it then carries no
    // asynchronous calls). Channels that can be should override it.
    virtual TInterfacePtr<TROTransportChannel> CreateCopy() const;

protected:
    // The answer's bytes to the request's bytes.
    virtual QByteArray IntDispatch(const QByteArray &request) = 0;
};

// Messages over one TCP connection, each framed by its length (RO/README.md). Connects on the
// first call and again after the server closed the connection. Not for overlapping calls.
class KVRTL_EXPORT TROTCPChannel : public TROTransportChannel {
public:
    TROTCPChannel();
    ~TROTCPChannel() override;

    const QString &Host() const { return FHost; }
    void SetHost(const QString &value);
    quint16 Port() const { return FPort; }
    void SetPort(quint16 value);
    // Milliseconds to wait for the answer (EROTimeout after), and for the connection.
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int value);
    int ConnectTimeOut() const { return FConnectTimeOut; }
    void SetConnectTimeOut(int value);
    // The largest answer taken in.
    qint64 MaxMessageSize() const { return FMaxMessageSize; }
    void SetMaxMessageSize(qint64 value) { FMaxMessageSize = value; }

    bool Connected() const;
    void Disconnect();

    TInterfacePtr<TROTransportChannel> CreateCopy() const override;

protected:
    QByteArray IntDispatch(const QByteArray &request) override;

private:
    void EnsureConnected();

    QString FHost = QStringLiteral("127.0.0.1");
    quint16 FPort = 8090;
    int FTimeOut = 60000;
    int FConnectTimeOut = 10000;
    qint64 FMaxMessageSize = 64 * 1024 * 1024;
    // The connection was made for the call under way: its failure may be a peer of another
    // protocol.
    bool FFresh = false;
    struct Private;
    std::unique_ptr<Private> d;
};
