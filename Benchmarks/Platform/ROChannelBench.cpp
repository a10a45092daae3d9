// An empty remote call over loopback TCP (and SuperTCP, HTTP), beside a raw TCP echo of the
// same bytes; the same over the local socket. The aim: a call within 3x of the raw echo.

#include "RO/HTTPChannel.h"
#include "RO/LocalSocketChannel.h"
#include "RO/RO.h"
#include "RO/SuperTCPChannel.h"

#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <future>

namespace {

// Has no operations of its own, since the invoker answers Ping without touching the service.
class TBenchSvc : public TInterfacedObject {};

class TBenchSvc_Invoker : public TROInvoker {
public:
    // Ping succeeds without doing any work, which leaves only the cost of the call itself; any
    // other operation name returns false.
    bool Invoke(TROInvokeContext &c) override { return c.OperationName() == u"Ping"; }
};

// The servers, on a thread of their own: the remote-object listeners and the raw echoes.
class TBenchServers : public QThread {
public:
    // Returns only when the servers are listening. The pipe names must be set and the future taken
    // before start(), because run() uses the names and fulfils the promise on the new thread.
    TBenchServers() {
        PipeName = FFolder.filePath(QStringLiteral("bench-ro"));
        EchoPipeName = FFolder.filePath(QStringLiteral("bench-echo"));
        std::future<void> ready = FReady.get_future();
        start();
        ready.get();
    }
    // quit() ends the event loop in run(), and wait() holds on until run() has returned and its
    // servers are gone. Only then may the members, among them the folder with the sockets, be
    // destroyed.
    ~TBenchServers() override {
        quit();
        wait();
    }
    // Written by run() before it fulfils the promise and read after the constructor has waited for
    // it, so the ports need no lock.
    quint16 TcpPort = 0, SuperTcpPort = 0, HttpPort = 0, EchoPort = 0;
    QString PipeName, EchoPipeName;

protected:
    void run() override {
        // The dispatcher and servers are locals of run(), so they are created, used and destroyed
        // on this thread. The dispatcher is declared first and so outlives the servers that refer
        // to it.
        TRODispatcher dispatcher;
        dispatcher.RegisterInvoker(QStringLiteral("BenchSvc"), &ROCreateInvoker<TBenchSvc_Invoker>);
        dispatcher.RegisterService(QStringLiteral("BenchSvc"), [](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TBenchSvc>());
        });
        const QHostAddress loopback(QHostAddress::LocalHost);
        TROTCPServer tcp(dispatcher);
        // Port 0 lets the system choose a free port, which is read back below once the server
        // listens.
        tcp.Listen(loopback, 0);
        TROSuperTCPServer superTcp(dispatcher);
        superTcp.Listen(loopback, 0);
        TROHTTPServer http(dispatcher);
        http.Listen(loopback, 0);
        TROLocalSocketServer pipe(dispatcher);
        pipe.Listen(PipeName);

        QTcpServer echo;
        echo.listen(loopback, 0);
        QObject::connect(&echo, &QTcpServer::newConnection, &echo, [&echo] {
            QTcpSocket *s = echo.nextPendingConnection();
            // Sends small writes at once instead of holding them back to be joined; BM_RawTcpEcho
            // sets the same on its end.
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            // Returns whatever has arrived, so an echo may come in several pieces; Echoes adds
            // them up.
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] { s->write(s->readAll()); });
        });
        QLocalServer echoPipe;
        echoPipe.listen(EchoPipeName);
        QObject::connect(&echoPipe, &QLocalServer::newConnection, &echoPipe, [&echoPipe] {
            QLocalSocket *s = echoPipe.nextPendingConnection();
            QObject::connect(s, &QLocalSocket::readyRead, s, [s] { s->write(s->readAll()); });
        });

        TcpPort = tcp.ServerPort();
        SuperTcpPort = superTcp.ServerPort();
        HttpPort = http.ServerPort();
        EchoPort = echo.serverPort();
        // Releases the constructor, so all ports must be stored and all listeners open by now.
        FReady.set_value();
        // The echo handlers run from this event loop; a connection made a little earlier waits
        // until it starts.
        exec();
    }

private:
    QTemporaryDir FFolder;
    std::promise<void> FReady;
};

// The first benchmark to ask starts the thread, and the others share it. At process exit the
// destructor stops it.
TBenchServers &Servers() {
    static TBenchServers servers;
    return servers;
}

// What the proxy of an operation without parameters does, once per iteration.
void EmptyCalls(benchmark::State &state, const TInterfacePtr<TROTransportChannel> &channel) {
    // The plain pointer is for TROBinMessage's own methods, while hold keeps a reference to the
    // object for the whole function. One message serves all iterations.
    auto *message = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> hold(message);
    for (auto _ : state) {
        message->InitializeRequestMessage(channel.get(), QStringLiteral("BenchLib"),
                                          QStringLiteral("BenchSvc"), QStringLiteral("Ping"));
        message->Finalize();
        channel->Dispatch(message);
        // Frees the stream after each call, so the next iteration starts the message anew.
        message->FreeStream();
    }
}

// The bytes of an empty call, sent and read back.
template <class Socket> void Echoes(benchmark::State &state, Socket &socket) {
    const QByteArray bytes(64, 'x');
    for (auto _ : state) {
        socket.write(bytes);
        qint64 got = 0;
        while (got < bytes.size()) {
            // Data already buffered is taken first, since waiting then could block for news that
            // never comes. Without an event loop here, the wait is also what drives the socket. If
            // 40 of the 64 bytes arrive first, the loop goes round again for the other 24.
            if (!socket.bytesAvailable() && !socket.waitForReadyRead(5000)) {
                state.SkipWithError("no echo");
                return;
            }
            got += socket.readAll().size();
        }
    }
}

void BM_RawTcpEcho(benchmark::State &state) {
    QTcpSocket socket;
    // Calling Servers() here also gets the server thread running before anything is timed.
    socket.connectToHost(QHostAddress::LocalHost, Servers().EchoPort);
    socket.waitForConnected(5000);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Echoes(state, socket);
}
BENCHMARK(BM_RawTcpEcho)->Unit(benchmark::kMicrosecond);

void BM_EmptyCallTcp(benchmark::State &state) {
    auto *c = NewInterfaced<TROTCPChannel>();
    // channel holds the reference that EmptyCalls needs, while c keeps the concrete type for its
    // setters. The other channel benchmarks follow the same pattern.
    TInterfacePtr<TROTransportChannel> channel(c);
    c->SetPort(Servers().TcpPort);
    EmptyCalls(state, channel);
}
BENCHMARK(BM_EmptyCallTcp)->Unit(benchmark::kMicrosecond);

void BM_EmptyCallSuperTcp(benchmark::State &state) {
    auto *c = NewInterfaced<TROSuperTCPChannel>();
    TInterfacePtr<TROTransportChannel> channel(c);
    c->SetHost(QStringLiteral("127.0.0.1"));
    c->SetPort(Servers().SuperTcpPort);
    EmptyCalls(state, channel);
}
BENCHMARK(BM_EmptyCallSuperTcp)->Unit(benchmark::kMicrosecond);

void BM_EmptyCallHttp(benchmark::State &state) {
    auto *c = NewInterfaced<TROHTTPChannel>();
    TInterfacePtr<TROTransportChannel> channel(c);
    c->SetTargetURL(QStringLiteral("http://127.0.0.1:%1/bin").arg(Servers().HttpPort));
    EmptyCalls(state, channel);
}
BENCHMARK(BM_EmptyCallHttp)->Unit(benchmark::kMicrosecond);

void BM_RawLocalSocketEcho(benchmark::State &state) {
    QLocalSocket socket;
    socket.connectToServer(Servers().EchoPipeName);
    socket.waitForConnected(5000);
    Echoes(state, socket);
}
BENCHMARK(BM_RawLocalSocketEcho)->Unit(benchmark::kMicrosecond);

void BM_EmptyCallLocalSocket(benchmark::State &state) {
    auto *c = NewInterfaced<TROLocalSocketChannel>();
    TInterfacePtr<TROTransportChannel> channel(c);
    c->SetServerName(Servers().PipeName);
    EmptyCalls(state, channel);
}
BENCHMARK(BM_EmptyCallLocalSocket)->Unit(benchmark::kMicrosecond);

} // namespace
