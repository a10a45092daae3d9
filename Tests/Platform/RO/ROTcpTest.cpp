/*
 * Runs the test service behind a real TCP server on the loopback address and calls it in two ways:
 * through a proxy and channel, as a client does, and through a bare socket that can send broken
 * frames. The server lives on a thread of its own, so the blocking calls in a test don't hold up
 * its event loop. Its constructor returns once the port is known, and its destructor ends the loop
 * and joins the thread.
 */
#include "ROTestTypes.h"

#include "RawFrames.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <future>
#include <random>

namespace {

// A TROTCPServer with the test service, on its own thread's event loop; or, when silent, a
// listener that takes connections and never answers.
class TServerThread : public QThread {
public:
    // Blocks until run() has delivered the port, so a test can connect at once. Both members that
    // run() uses are initialized before the body starts the thread.
    explicit TServerThread(bool silent = false)
        : FSilent(silent) {
        start();
        Port = FReady.get_future().get();
    }
    // Joins here, while the members still exist; a QThread must not be destroyed while it runs.
    ~TServerThread() override {
        quit();
        wait();
    }
    quint16 Port = 0;

protected:
    void run() override {
        // The listener has an open port, so connecting succeeds, but nothing reads or replies.
        // That leaves the client's timeout as the way out.
        if (FSilent) {
            QTcpServer listener;
            listener.listen(QHostAddress::LocalHost, 0);
            FReady.set_value(listener.serverPort());
            exec();
            return;
        }
        // Built on this thread, since Qt's sockets belong to the thread whose loop serves them.
        // The dispatcher is declared first and so outlives the server that refers to it.
        TRODispatcher dispatcher;
        dispatcher.RegisterInvokers(ROTestInvokers());
        dispatcher.RegisterService("TestSvc", [](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TTestSvc>());
        });
        TROTCPServer server(dispatcher);
        // Port 0 lets the system choose a free one, so tests don't clash over a fixed number.
        server.Listen(QHostAddress(QHostAddress::LocalHost), 0);
        FReady.set_value(server.ServerPort());
        exec();
    }

private:
    bool FSilent;
    std::promise<quint16> FReady;
};

TInterfacePtr<IROTransportChannel> Channel(quint16 port, int timeOut = 10000) {
    auto *channel = NewInterfaced<TROTCPChannel>();
    TInterfacePtr<IROTransportChannel> result(channel);
    channel->SetPort(port);
    channel->SetTimeOut(timeOut);
    return result;
}

// Each proxy gets a message of its own, while the channel is the caller's and could be shared.
TInterfacePtr<ITestSvc> Proxy(const TInterfacePtr<IROTransportChannel> &channel) {
    auto message = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    auto *proxy = NewInterfaced<TTestSvc_Proxy>(message, channel);
    return TInterfacePtr<ITestSvc>(static_cast<ITestSvc *>(proxy));
}

// The request ends in the string "raw": a four-byte count of 3, then six bytes of text. The
// truncation cases below depend on this tail.
QByteArray HelloRequest() {
    auto message = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    message->InitializeRequestMessage(nullptr, "KVRoTestLib", "TestSvc", "Hello");
    message->Serializer().WriteUnicodeString("Name", "raw");
    return message->ToBytes();
}

QString Exchange(QTcpSocket &socket, const QByteArray &bytes) {
    return ExchangeFrame(socket, bytes, 5000);
}

class ROTcpTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterROTestTypes(); }
};

} // namespace

TEST_F(ROTcpTest, ProxyCallsOverTcp) {
    TServerThread server;
    const TInterfacePtr<ITestSvc> svc = Proxy(Channel(server.Port));
    EXPECT_EQ(svc->Hello("Tcp"), "Hello, Tcp");
    const std::unique_ptr<TTestPerson> back = svc->Echo(MakeTestPerson(4).get());
    EXPECT_EQ(back->GetName()->First, "Zoë");
    // The server's error arrives as its own class, and the 50 calls after it show that the same
    // proxy stays usable.
    EXPECT_THROW(svc->Find(2), ETestNotFound);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(svc->Hello(QString::number(i)), "Hello, " + QString::number(i));
}

TEST_F(ROTcpTest, BadFramesGetTheirErrorAndTheServerServesOn) {
    TServerThread server;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.Port);
    ASSERT_TRUE(socket.waitForConnected(5000));

    const QByteArray hello = HelloRequest();
    std::mt19937 random(7);
    QByteArray noise(300, '\0');
    for (char &c : noise)
        c = char(random());
    // Cutting 3 bytes leaves half of the six text bytes, so the count of 3 characters exceeds the
    // data. Cutting 7 also takes a byte of the count itself, so the data ends inside it. All cases
    // share one socket, so each also shows that the frame before it left the connection in step.
    const QList<QPair<QByteArray, QString>> cases{
        {Framed(hello.left(hello.size() - 3)), "Invalid binary message: length 3 exceeds the data"},
        {Framed(hello.left(hello.size() - 7)), "Invalid binary message: unexpected end of data"},
        {Framed(noise), "Invalid binary header"},
        {Framed(QByteArray()), "Invalid binary header"},
        {Framed(hello), "ok"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(Exchange(socket, bytes), text);

    // A length over the limit is answered, then the connection is closed.
    QTcpSocket oversized;
    oversized.connectToHost(QHostAddress::LocalHost, server.Port);
    ASSERT_TRUE(oversized.waitForConnected(5000));
    // The length alone is sent, low byte first, with no body: the server must refuse 2147483647 on
    // sight and not wait for the data.
    EXPECT_EQ(Exchange(oversized, QByteArray("\xFF\xFF\xFF\x7F", 4)),
              "Invalid binary message: length 2147483647 exceeds the limit of 67108864");
    // The state is asked first because the close may already have arrived during the exchange, and
    // waiting on an unconnected socket returns false.
    EXPECT_TRUE(oversized.state() == QAbstractSocket::UnconnectedState ||
                oversized.waitForDisconnected(5000));

    // The older connection and a new one both work after the other was closed.
    EXPECT_EQ(Exchange(socket, Framed(hello)), "ok");
    EXPECT_EQ(Proxy(Channel(server.Port))->Hello("next"), "Hello, next");
}

TEST_F(ROTcpTest, ChannelErrorsAreNamed) {
    quint16 closedPort = 0;
    {
        // Borrows a free port from the system and gives it up at the end of the block, so the
        // address is valid but nobody listens there.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    try {
        Proxy(Channel(closedPort))->Ping();
        FAIL() << "no exception";
    } catch (const EROException &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("No connection available: nothing is listening on 127.0.0.1 "
                                 "port %1")
                      .arg(closedPort));
    }

    // The connection is accepted, so this is the wait for an answer running out after 300 ms,
    // which has an exception type of its own.
    TServerThread silent(true);
    EXPECT_THROW(Proxy(Channel(silent.Port, 300))->Hello("anyone?"), EROTimeout);
}
