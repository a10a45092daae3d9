/*
 * Tests the discovery of servers by datagram, with client and server in one thread on the loopback
 * address. Real servers are met by TNotingClient, which records what the client reports, and by a
 * bare socket that sends damaged requests. For the client's own rules a TFakeResponder takes the
 * server's place and answers late, wrongly or twice. Everything moves through the event loop, so
 * each test has to call Spin() before it looks at the results.
 */
#include "ROTestTypes.h"

#include "RO/Discovery.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the event loop for a while, or until `done` says so.
void Spin(int ms, const std::function<bool()> &done = {}) {
    // The loop runs in slices of 5 ms and the condition is checked between them, so an early end
    // is noticed within about that time. Without a condition the full time is spent, which the
    // tests need when they wait for something not to happen.
    for (QDeadlineTimer deadline(ms); !deadline.hasExpired() && !(done && done());) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

std::unique_ptr<TTestName> Name(const QString &first) {
    // The type is registered before an object of it is made, so that the options can be written to
    // a message and read back by class.
    RegisterROTestTypes();
    auto name = std::make_unique<TTestName>();
    name->First = first;
    return name;
}

// The datagrams of the discovery exchange, as RO/README.md lays them out.
QByteArray Request(const QString &service, TGUID id = TGUID::NewGuid(),
                   TROMessageKind kind = TROMessageKind::Request) {
    TInterfacePtr<TROBinMessage> m(NewInterfaced<TROBinMessage>());
    m->SetClientID(id);
    // A response with otherwise the same content serves as a bad datagram, for a server must not
    // answer it.
    if (kind == TROMessageKind::Request)
        m->InitializeRequestMessage(nullptr, QString(), "RODiscovery", "Discover");
    else
        m->InitializeResponseMessage(nullptr, QString(), "RODiscovery", "Discover");
    m->Serializer().WriteAnsiString("ServiceName", service);
    m->Finalize();
    return m->ToBytes();
}

QByteArray Answer(const QString &service, TGUID id, TROComplexType *options) {
    TInterfacePtr<TROBinMessage> m(NewInterfaced<TROBinMessage>());
    // The client matches answers by this id, so it has to be the one from the request. Tests pass
    // another to make a stray answer.
    m->SetClientID(id);
    m->InitializeResponseMessage(nullptr, QString(), "RODiscovery", "DiscoverResponse");
    m->Serializer().WriteAnsiString("ServiceName", service);
    // Declared as the base class, so the reader has to find the real class from the data; null
    // options are what a server without any would send.
    m->Serializer().WriteStruct("Options", options, TROComplexType::StaticClassInfo());
    m->Finalize();
    return m->ToBytes();
}

// The request's identity and service, as a server reads them.
std::pair<TGUID, QString> ReadRequest(const QByteArray &bytes) {
    TInterfacePtr<TROBinMessage> m(NewInterfaced<TROBinMessage>());
    m->Load(bytes);
    QString service;
    m->Serializer().ReadAnsiString("ServiceName", service);
    return {m->ClientID(), service};
}

// A client on loopback with a short reply time-out, noting each server it is told of.
struct TNotingClient {
    explicit TNotingClient(quint16 port, const QString &service = QStringLiteral("Kelvaro")) {
        RegisterROTestTypes();
        // Requests go to loopback in place of a broadcast, so no other machine can answer and
        // upset the counts.
        Channel.SetBroadcastAddress(QHostAddress(QHostAddress::LocalHost));
        Channel.SetPort(port);
        Channel.SetReplyTimeout(300);
        Client.SetServiceName(service);
        Client.OnNewServiceFound = [this](TRODiscoveryClient *sender, const QString &name,
                                          TROComplexType *options) {
            EXPECT_EQ(sender, &Client);
            // Gives null for missing options as well as for an object of another class; both are
            // noted as "-".
            auto *testName = dynamic_cast<TTestName *>(options);
            Found << name + QLatin1Char(' ') + (testName ? testName->First : QStringLiteral("-"));
        };
    }
    void Discover() {
        Client.RefreshServerList();
        // 300 ms of reply time and 200 more, so the wait outlasts the repeats and also catches a
        // server reported twice.
        Spin(Channel.ReplyTimeout() + 200);
    }
    TROBroadcastChannel Channel;
    // Declared after Channel, whose address it takes, so it is also destroyed before it.
    TRODiscoveryClient Client{&Channel};
    QStringList Found;
};

} // namespace

TEST(RODiscovery, AServerAnswersEachRequestAndTheClientReportsItOnce) {
    TRODiscoveryServer server;
    server.ServiceNames() << "Kelvaro";
    QStringList asked;
    server.OnGetOptions = [&](const QString &service) -> std::unique_ptr<TROComplexType> {
        asked << service;
        return Name("TCP 8095");
    };
    int answered = 0;
    server.OnAnswered = [&](const QHostAddress &address, quint16 port, const QString &service) {
        EXPECT_EQ(address, QHostAddress(QHostAddress::LocalHost));
        EXPECT_NE(port, 0);
        EXPECT_EQ(service, "Kelvaro");
        ++answered;
    };
    server.Listen(QHostAddress(QHostAddress::LocalHost), 0);
    ASSERT_NE(server.ServerPort(), 0);

    // Service names match without regard to case.
    TNotingClient client(server.ServerPort(), "KELVARO");
    client.Discover();
    EXPECT_EQ(client.Found, QStringList{"127.0.0.1 TCP 8095"});
    EXPECT_EQ(client.Client.ServerList(), QStringList{"127.0.0.1"});
    // The request and its five repeats were all answered, under the server's own name.
    EXPECT_EQ(answered, 6);
    EXPECT_EQ(asked.size(), 6);
    // The client asked for "KELVARO", but the handler gets the name in the server's own spelling.
    EXPECT_EQ(asked.first(), "Kelvaro");

    // A new refresh starts over.
    client.Found.clear();
    // The same server is reported again, so the memory of servers already seen lasts for one
    // refresh only.
    client.Discover();
    EXPECT_EQ(client.Found, QStringList{"127.0.0.1 TCP 8095"});
}

TEST(RODiscovery, AServerWithoutOptionsAnswersWithNone) {
    TRODiscoveryServer server;
    server.ServiceNames() << "Kelvaro";
    server.Listen(QHostAddress(QHostAddress::LocalHost), 0);
    // OnGetOptions is not set on this server, so the answer arrives without an object and is noted
    // as "-".
    TNotingClient client(server.ServerPort());
    client.Discover();
    EXPECT_EQ(client.Found, QStringList{"127.0.0.1 -"});
}

TEST(RODiscovery, NobodyOnThePortMeansNoAnswerAndTheClientFindsTheServerOnceItIsThere) {
    quint16 port = 0;
    {
        // Binds to a free port and gives it back at the end of the block. The number is used first
        // with nobody there and then by the server.
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        port = probe.localPort();
    }
    TNotingClient client(port);
    client.Discover();
    EXPECT_TRUE(client.Found.isEmpty());
    EXPECT_TRUE(client.Client.ServerList().isEmpty());

    TRODiscoveryServer server;
    server.ServiceNames() << "Kelvaro";
    server.Listen(QHostAddress(QHostAddress::LocalHost), port);
    // The same client is used again without a new setup, so an empty result must not stop it from
    // finding a server later.
    client.Discover();
    EXPECT_EQ(client.Found, QStringList{"127.0.0.1 -"});
}

TEST(RODiscovery, AServerDropsWhatIsNoRequestForItsServiceAndGoesOnAnswering) {
    TRODiscoveryServer server;
    server.ServiceNames() << "Kelvaro";
    server.OnGetOptions = [](const QString &) -> std::unique_ptr<TROComplexType> {
        return Name("x");
    };
    server.Listen(QHostAddress(QHostAddress::LocalHost), 0);

    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const QByteArray good = Request("Kelvaro");
    // No message at all, a good request cut by 3 bytes, a request for another service, a response
    // in place of a request, and 2000 bytes of 0xff.
    const QList<QByteArray> bad{
        QByteArray("hello"),      good.left(good.size() - 3),
        Request("OtherSvc"),      Request("Kelvaro", TGUID::NewGuid(), TROMessageKind::Response),
        QByteArray(2000, '\xff'),
    };
    for (const QByteArray &datagram : bad)
        peer.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), server.ServerPort());
    // Spends the whole 300 ms, because the silence of the server is what is being checked.
    Spin(300);
    EXPECT_FALSE(peer.hasPendingDatagrams());

    const TGUID id = TGUID::NewGuid();
    peer.writeDatagram(Request("Kelvaro", id), QHostAddress(QHostAddress::LocalHost),
                       server.ServerPort());
    // Returns as soon as the answer is there; the 2 seconds are only the upper bound.
    Spin(2000, [&] { return peer.hasPendingDatagrams(); });
    ASSERT_TRUE(peer.hasPendingDatagrams());
    TInterfacePtr<TROBinMessage> answer(NewInterfaced<TROBinMessage>());
    answer->Load(peer.receiveDatagram().data());
    EXPECT_EQ(answer->MessageKind(), TROMessageKind::Response);
    EXPECT_EQ(answer->MessageName(), "DiscoverResponse");
    // The request's id comes back in the answer, which is how a client tells it from answers to
    // others.
    EXPECT_EQ(answer->ClientID(), id);
    QString service;
    answer->Serializer().ReadAnsiString("ServiceName", service);
    EXPECT_EQ(service, "Kelvaro");
}

// A responder of the test's own that answers the client's requests as it is told.
struct TFakeResponder {
    TFakeResponder() {
        EXPECT_TRUE(Socket.bind(QHostAddress(QHostAddress::LocalHost), 0));
        EXPECT_TRUE(Second.bind(QHostAddress(QHostAddress::LocalHost), 0));
        QObject::connect(&Socket, &QUdpSocket::readyRead, &Socket, [this] {
            // One signal may stand for several datagrams, so the socket is emptied each time.
            while (Socket.hasPendingDatagrams()) {
                const QNetworkDatagram request = Socket.receiveDatagram();
                const auto [id, service] = ReadRequest(request.data());
                // Counted before the handler runs, so the handler sees 1 for the first request.
                ++Requests;
                if (OnRequest)
                    OnRequest(request, id, service);
            }
        });
    }
    // Answers to the address and port the request came from. The socket passed in decides which
    // server the client believes is speaking, since the two differ only in their port.
    void Reply(QUdpSocket &from, const QNetworkDatagram &request, const QByteArray &bytes) {
        from.writeDatagram(bytes, request.senderAddress(), quint16(request.senderPort()));
    }
    QUdpSocket Socket;
    QUdpSocket Second; // a second server, as far as the client can tell
    int Requests = 0;
    std::function<void(const QNetworkDatagram &, const TGUID &, const QString &)> OnRequest;
};

TEST(RODiscovery, TheClientTakesOnlyAnswersToItsOwnRequestAndListsServersInOrderOfArrival) {
    TFakeResponder responder;
    responder.OnRequest = [&](const QNetworkDatagram &request, const TGUID &id,
                              const QString &service) {
        // Only the first request is answered; the repeats are counted and otherwise ignored.
        if (responder.Requests > 1)
            return;
        EXPECT_EQ(service, "Kelvaro");
        const auto b = Name("B");
        const auto a = Name("A");
        const auto stray = Name("stray");
        // The first three answers must be skipped: one is not a message, one has a foreign id, one
        // names another service. Then B and A arrive from two sockets, A with the service name in
        // lower case, and the last one repeats B and must not be reported again.
        responder.Reply(responder.Socket, request, "garbage");
        responder.Reply(responder.Socket, request,
                        Answer("Kelvaro", TGUID::NewGuid(), stray.get()));
        responder.Reply(responder.Socket, request, Answer("OtherSvc", id, stray.get()));
        responder.Reply(responder.Second, request, Answer("Kelvaro", id, b.get()));
        responder.Reply(responder.Socket, request, Answer("kelvaro", id, a.get()));
        responder.Reply(responder.Second, request, Answer("Kelvaro", id, b.get()));
    };
    TNotingClient client(responder.Socket.localPort());
    client.Discover();
    // B comes before A because it arrived first, so the list is not sorted by name.
    EXPECT_EQ(client.Found, (QStringList{"127.0.0.1 B", "127.0.0.1 A"}));
    // One request and five repeats: the client goes on asking after it has answers, as more
    // servers may still reply.
    EXPECT_EQ(responder.Requests, 6);
}

TEST(RODiscovery, LostRequestsAreMadeUpForByTheRepeats) {
    TFakeResponder responder;
    responder.OnRequest = [&](const QNetworkDatagram &request, const TGUID &id, const QString &) {
        // The first four never arrived, as far as anyone can tell.
        if (responder.Requests == 5) {
            const auto a = Name("A");
            responder.Reply(responder.Socket, request, Answer("Kelvaro", id, a.get()));
        }
    };
    TNotingClient client(responder.Socket.localPort());
    client.Channel.SetRetries(5);
    client.Discover();
    EXPECT_EQ(client.Found, QStringList{"127.0.0.1 A"});
    EXPECT_EQ(responder.Requests, 6);
}

TEST(RODiscovery, AnAnswerAfterANewRefreshBelongsToTheOldOneAndIsSkipped) {
    TFakeResponder responder;
    QList<QPair<QNetworkDatagram, TGUID>> held;
    responder.OnRequest = [&](const QNetworkDatagram &request, const TGUID &id, const QString &) {
        // Keeps the request without answering it, so that its answer can be sent after the next
        // refresh.
        held.append({request, id});
    };
    TNotingClient client(responder.Socket.localPort());
    // Without repeats exactly one request is held, which the check below relies on.
    client.Channel.SetRetries(0);
    client.Discover();
    ASSERT_EQ(held.size(), 1);
    // The new refresh asks under a new id. The answer sent below carries the old one, so it must
    // not be reported although the service name is right.
    client.Client.RefreshServerList();
    const auto late = Name("late");
    // The new request may be added to held while the loop runs, but first() still is the old one.
    responder.Reply(responder.Socket, held.first().first,
                    Answer("Kelvaro", held.first().second, late.get()));
    Spin(300);
    EXPECT_TRUE(client.Found.isEmpty());
}

TEST(RODiscovery, ErrorsAreClear) {
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress(QHostAddress::LocalHost), 0));
    TRODiscoveryServer server;
    try {
        // The port is held by the other socket, so binding to it must fail.
        server.Listen(QHostAddress(QHostAddress::LocalHost), taken.localPort());
        ADD_FAILURE() << "no exception";
    } catch (const EROException &e) {
        // Only the beginning is compared, because the reason that follows it comes from the
        // system.
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Cannot listen for discovery on 127.0.0.1:%1: ").arg(taken.localPort())))
            << e.Message().toStdString();
    }
    // A failed Listen() leaves the server as if it had never been called, with no port.
    EXPECT_FALSE(server.IsListening());
    EXPECT_EQ(server.ServerPort(), 0);

    // Made without a channel, so the refresh has nothing to send through and must say so with an
    // exception.
    TRODiscoveryClient client;
    try {
        client.RefreshServerList();
        ADD_FAILURE() << "no exception";
    } catch (const EROException &e) {
        EXPECT_EQ(e.Message(), "The discovery client has no channel");
    }
}
