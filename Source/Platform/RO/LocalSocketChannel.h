#pragma once

#include "RO/Channel.h"
#include "RTL/KVRtlGlobal.h"

#include <QString>

#include <memory>

class QLocalSocket;
class TRODispatcher;

// The channel to a service of this computer: a local socket named as the Windows pipe would be
// ("KelvaroService"). Frames as the TCP channel does. Its messages usually travel plain:
// switch compression off on the message (SetUseCompression) and give it no envelope.
class KVRTL_EXPORT TROLocalSocketChannel : public TROTransportChannel {
public:
    TROLocalSocketChannel();
    ~TROLocalSocketChannel() override;

    const QString &ServerName() const { return FServerName; }
    void SetServerName(const QString &value);
    // Milliseconds to wait for the answer (EROTimeout after), and for the connection.
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int value);
    int ConnectTimeOut() const { return FConnectTimeOut; }
    void SetConnectTimeOut(int value);
    qint64 MaxMessageSize() const { return FMaxMessageSize; }
    void SetMaxMessageSize(qint64 value) { FMaxMessageSize = value; }

    bool Connected() const;
    void Disconnect();

    TInterfacePtr<TROTransportChannel> CreateCopy() const override;

protected:
    QByteArray IntDispatch(const QByteArray &request) override;

private:
    QString FServerName = QStringLiteral("KelvaroService");
    int FTimeOut = 60000;
    int FConnectTimeOut = 10000;
    qint64 FMaxMessageSize = 64 * 1024 * 1024;
    struct Private;
    std::unique_ptr<Private> d;
};

// Serves a dispatcher on a local socket, on the Qt event loop of the thread that creates it.
// Each connection has its own session.
class KVRTL_EXPORT TROLocalSocketServer {
public:
    explicit TROLocalSocketServer(TRODispatcher &dispatcher);
    TROLocalSocketServer(const TROLocalSocketServer &) = delete;
    TROLocalSocketServer &operator=(const TROLocalSocketServer &) = delete;
    ~TROLocalSocketServer();

    // Raises EROException when the name is served by a running server or cannot be listened
    // on; the socket file a crashed server left behind is taken over.
    void Listen(const QString &serverName);
    QString FullServerName() const;
    void Close();
    int ConnectionCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
