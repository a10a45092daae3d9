#pragma once

#include "RO/Channel.h"
#include "RTL/KVRtlGlobal.h"

#include <QString>

#include <memory>

class QHostAddress;
class TRODispatcher;

// Each message POSTed to the target URL over HTTP/1.1 (connections kept alive); the answer is
// the response's body (RO/README.md, "HTTP"). The requests run on a thread of the channel's
// own, so the caller's event loop is never entered during a call.
class KVRTL_EXPORT TROHTTPChannel : public TROTransportChannel {
public:
    TROHTTPChannel();
    ~TROHTTPChannel() override;

    // The whole URL, as a connection names it ("http://host:8090/bin").
    const QString &TargetURL() const { return FTargetURL; }
    void SetTargetURL(const QString &value) { FTargetURL = value; }
    // Above 0, the port used in place of the URL's own.
    quint16 Port() const { return FPort; }
    void SetPort(quint16 value) { FPort = value; }
    // Milliseconds to wait for the whole answer (EROTimeout after).
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int value);
    qint64 MaxMessageSize() const { return FMaxMessageSize; }
    void SetMaxMessageSize(qint64 value) { FMaxMessageSize = value; }

    TInterfacePtr<TROTransportChannel> CreateCopy() const override;

protected:
    QByteArray IntDispatch(const QByteArray &request) override;

private:
    QString FTargetURL = QStringLiteral("http://localhost:8090/bin");
    quint16 FPort = 0;
    int FTimeOut = 60000;
    qint64 FMaxMessageSize = 64 * 1024 * 1024;
    struct Private;
    std::unique_ptr<Private> d;
};

// Serves a dispatcher over HTTP/1.1 on the Qt event loop of the thread that creates it: a POST
// to Path with the message as its body (Content-Length required) is answered with 200 and the
// answer message. Each connection has its own session.
class KVRTL_EXPORT TROHTTPServer {
public:
    explicit TROHTTPServer(TRODispatcher &dispatcher);
    TROHTTPServer(const TROHTTPServer &) = delete;
    TROHTTPServer &operator=(const TROHTTPServer &) = delete;
    ~TROHTTPServer();

    const QString &Path() const;
    void SetPath(const QString &value);

    // Port 0 picks a free port. Raises EROException when the address cannot be listened on.
    void Listen(const QHostAddress &address, quint16 port);
    quint16 ServerPort() const;
    void Close();
    int ConnectionCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
