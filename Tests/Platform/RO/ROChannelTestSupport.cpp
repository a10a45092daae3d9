/*
 * Runs TCP, SuperTCP, HTTP and local-socket servers on one background thread and builds the
 * channels and messages that reach them. The constructor starts the thread and blocks on a future
 * until run() has the servers listening and their ports stored, so the ports can be read
 * afterwards without a lock. The destructor ends the event loop and joins the thread, and the
 * servers, being locals of run(), go with it.
 */
#include "ROChannelTestSupport.h"

#include "RO/Envelope.h"
#include "RO/HTTPChannel.h"
#include "RO/LocalSocketChannel.h"
#include "RO/SuperTCPChannel.h"

#include <QHostAddress>

const char *TestChannelName(TTestChannelKind kind) {
    switch (kind) {
    case TTestChannelKind::TCP:
        return "TCP";
    case TTestChannelKind::SuperTCP:
        return "SuperTCP";
    case TTestChannelKind::HTTP:
        return "HTTP";
    case TTestChannelKind::LocalSocket:
        return "LocalSocket";
    }
    return "?";
}

TInterfacePtr<IROMessageEnvelope> TestEnvelope(const QString &password, const QString &marker) {
    auto *envelope = NewInterfaced<TROAESEncryptionEnvelope>();
    TInterfacePtr<IROMessageEnvelope> result(envelope);
    envelope->SetEnvelopeMarker(marker);
    envelope->SetPassword(password);
    return result;
}

TTestChannelServers::TTestChannelServers(TTestServerOptions options)
    : FOptions(std::move(options)) {
    // The socket lies in this object's own temporary folder, so two server sets can live side by
    // side under the same fixed name.
    PipeName = FFolder.filePath(QStringLiteral("KelvaroService"));
    std::future<void> ready = FReady.get_future();
    start();
    // Rethrows whatever run() caught, so a server that cannot listen fails the constructor instead
    // of leaving a port at 0.
    ready.get();
}

TTestChannelServers::~TTestChannelServers() {
    quit();
    // The thread must have ended before the members go, since run() uses FOptions and its pipe
    // lies in FFolder.
    wait();
}

void TTestChannelServers::run() {
    try {
        // Declared before the servers that refer to them, so they are destroyed after them. There
        // are two because compression is set per dispatcher.
        TRODispatcher dispatcher;
        TRODispatcher pipeDispatcher;
        for (TRODispatcher *d : {&dispatcher, &pipeDispatcher}) {
            FOptions.Register(*d);
            if (!FOptions.Password.isEmpty())
                d->Envelopes().append(TestEnvelope(FOptions.Password));
            d->SetEnvelopeRequired(FOptions.EnvelopeRequired);
        }
        pipeDispatcher.SetUseCompression(false);
        const QHostAddress loopback(QHostAddress::LocalHost);
        TROTCPServer tcp(dispatcher);
        // Port 0 lets the system pick a free port, which is read back below.
        tcp.Listen(loopback, 0);
        TROSuperTCPServer superTcp(dispatcher);
        superTcp.Listen(loopback, 0);
        TROHTTPServer http(dispatcher);
        http.Listen(loopback, 0);
        TROLocalSocketServer pipe(pipeDispatcher);
        pipe.Listen(PipeName);
        TcpPort = tcp.ServerPort();
        SuperTcpPort = superTcp.ServerPort();
        HttpPort = http.ServerPort();
        // Releases the constructor, so the ports have to be written before this.
        FReady.set_value();
        exec();
    } catch (...) {
        FReady.set_exception(std::current_exception());
    }
}

TInterfacePtr<TROTransportChannel> TTestChannelServers::CreateChannel(TTestChannelKind kind,
                                                                      int timeOut) const {
    switch (kind) {
    case TTestChannelKind::TCP: {
        auto *c = NewInterfaced<TROTCPChannel>();
        c->SetPort(TcpPort);
        c->SetTimeOut(timeOut);
        return TInterfacePtr<TROTransportChannel>(c);
    }
    case TTestChannelKind::SuperTCP: {
        auto *c = NewInterfaced<TROSuperTCPChannel>();
        c->SetHost(QStringLiteral("127.0.0.1"));
        c->SetPort(SuperTcpPort);
        // The same timeOut goes to the request time-out here, where the other kinds take it
        // through SetTimeOut.
        c->SetRequestTimeout(timeOut);
        return TInterfacePtr<TROTransportChannel>(c);
    }
    case TTestChannelKind::HTTP: {
        auto *c = NewInterfaced<TROHTTPChannel>();
        c->SetTargetURL(QStringLiteral("http://127.0.0.1/bin"));
        // The URL names no port, so the server's is set after it.
        c->SetPort(HttpPort);
        c->SetTimeOut(timeOut);
        return TInterfacePtr<TROTransportChannel>(c);
    }
    case TTestChannelKind::LocalSocket: {
        auto *c = NewInterfaced<TROLocalSocketChannel>();
        c->SetServerName(PipeName);
        c->SetTimeOut(timeOut);
        return TInterfacePtr<TROTransportChannel>(c);
    }
    }
    // Reached only by a value outside the enum, which gives a null pointer.
    return {};
}

TInterfacePtr<IROMessage> TTestChannelServers::CreateMessage(TTestChannelKind kind,
                                                             const QString &password) const {
    auto *message = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> result(message);
    // The local pipe's messages are plain.
    message->SetUseCompression(kind != TTestChannelKind::LocalSocket);
    if (!password.isEmpty())
        message->Envelopes().append(TestEnvelope(password));
    return result;
}
