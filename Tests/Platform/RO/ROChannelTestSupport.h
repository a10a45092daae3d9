#pragma once

// A server thread serving test services on every channel at once, for the channel tests.

#include "RO/RO.h"

#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <future>

enum class TTestChannelKind { TCP, SuperTCP, HTTP, LocalSocket };
const char *TestChannelName(TTestChannelKind kind);

inline constexpr const char *TestEnvelopeMarker = "KelvaroStrongEncryption";
TInterfacePtr<IROMessageEnvelope> TestEnvelope(const QString &password,
                                               const QString &marker = TestEnvelopeMarker);

struct TTestServerOptions {
    // Empty: the server has no envelope.
    QString Password;
    bool EnvelopeRequired = false;
    // Registers the services.
    std::function<void(TRODispatcher &)> Register;
};

// The TCP, SuperTCP, HTTP and local-socket servers of one dispatcher (the local socket's with
// compression off, as the local pipe has it), on a thread of their own.
class TTestChannelServers : public QThread {
public:
    explicit TTestChannelServers(TTestServerOptions options = {});
    ~TTestChannelServers() override;

    // A channel of the kind to these servers, and a message with or without an envelope.
    TInterfacePtr<TROTransportChannel> CreateChannel(TTestChannelKind kind,
                                                     int timeOut = 10000) const;
    TInterfacePtr<IROMessage> CreateMessage(TTestChannelKind kind,
                                            const QString &password = QString()) const;

    quint16 TcpPort = 0;
    quint16 SuperTcpPort = 0;
    quint16 HttpPort = 0;
    QString PipeName;

protected:
    void run() override;

private:
    TTestServerOptions FOptions;
    QTemporaryDir FFolder;
    std::promise<void> FReady;
};
