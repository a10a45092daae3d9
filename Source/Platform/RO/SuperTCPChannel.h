#pragma once

#include "RO/Channel.h"
#include "RTL/KVRtlGlobal.h"

#include <QString>

#include <memory>

class QHostAddress;
class TRODispatcher;

// Messages over one TCP connection that starts with a greeting and carries numbered packets
// (RO/README.md, "SuperTCP framing"). Connects on activation or on the first call, and again
// after the connection was lost; a server that needs a login gets one through OnLoginNeeded.
// Not for overlapping calls.
class KVRTL_EXPORT TROSuperTCPChannel : public TROTransportChannel {
public:
    TROSuperTCPChannel();
    ~TROSuperTCPChannel() override;

    const QString &Host() const { return FHost; }
    void SetHost(const QString &value);
    quint16 Port() const { return FPort; }
    void SetPort(quint16 value);
    // Milliseconds to wait for an answer (EROTimeout after), and for the connection.
    int RequestTimeout() const { return FRequestTimeout; }
    void SetRequestTimeout(int value);
    int ConnectTimeout() const { return FConnectTimeout; }
    void SetConnectTimeout(int value);
    qint64 MaxMessageSize() const { return FMaxMessageSize; }
    void SetMaxMessageSize(qint64 value) { FMaxMessageSize = value; }

    // Activating connects and greets the server now ("No connection available" when it
    // cannot); deactivating closes the connection.
    bool Active() const;
    void SetActive(bool value);

    TInterfacePtr<TROTransportChannel> CreateCopy() const override;

protected:
    QByteArray IntDispatch(const QByteArray &request) override;

private:
    void EnsureConnected();

    QString FHost = QStringLiteral("localhost");
    quint16 FPort = 8090;
    int FRequestTimeout = 600000;
    int FConnectTimeout = 10000;
    qint64 FMaxMessageSize = 64 * 1024 * 1024;
    quint32 FNextID = 0;
    struct Private;
    std::unique_ptr<Private> d;
};

// Serves a dispatcher over SuperTCP on the Qt event loop of the thread that creates it. Each
// connection has its own session.
class KVRTL_EXPORT TROSuperTCPServer {
public:
    explicit TROSuperTCPServer(TRODispatcher &dispatcher);
    TROSuperTCPServer(const TROSuperTCPServer &) = delete;
    TROSuperTCPServer &operator=(const TROSuperTCPServer &) = delete;
    ~TROSuperTCPServer();

    // Port 0 picks a free port. Raises EROException when the address cannot be listened on.
    void Listen(const QHostAddress &address, quint16 port);
    quint16 ServerPort() const;
    void Close();
    int ConnectionCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
