// Discovery of servers by broadcast: against responders of the test's own on loopback, and end
// to end against KVLocalServer.

#include "uZOLTConnectionDiscoveryClient.h"

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "ZOLTClientTestLog.h"

#include "KVSvrCore_Intf.h"

#include "RO/RO.h"
#include "QStringPrinting.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The requests and the answers of TResponders both carry this name. The last test asks for another
// one and gets nothing from a running server.
const QString ServiceName = QStringLiteral("Kelvaro");

// Broadcasts go to loopback while a test runs.
class ZOLTConnectionDiscovery : public ::testing::Test {
protected:
    // The default address is static and so shared by the whole process. The previous value is kept
    // here for TearDown to put back, or tests that run later would broadcast to loopback too.
    void SetUp() override {
        FPrevious = TZOLTConnectionDiscoveryClient::DefaultBroadcastAddress();
        TZOLTConnectionDiscoveryClient::SetDefaultBroadcastAddress(
            QHostAddress(QHostAddress::LocalHost));
    }
    void TearDown() override {
        TZOLTConnectionDiscoveryClient::SetDefaultBroadcastAddress(FPrevious);
    }

private:
    QHostAddress FPrevious;
};

QStringList Texts(const TZOLTConnectionDiscoveryItems &Items) {
    QStringList Result;
    for (const TZOLTConnectionDiscoveryItem &Item : Items)
        Result << QStringLiteral("%1 %2 %3")
                      .arg(Item.ServerAddr)
                      .arg(int(Item.ConnectionType))
                      .arg(Item.Port);
    return Result;
}

// The caller owns the result. An empty list gives a structure with no connections in it, which is
// not the same answer as null.
std::unique_ptr<TZOLTDiscoveryOptions>
Options(const QList<QPair<TZOLTConnectionConnectionType, int>> &Connections) {
    auto Result = std::make_unique<TZOLTDiscoveryOptions>();
    for (const auto &[Type, Port] : Connections) {
        TZOLTDiscoverConnection *C = Result->Connections()->Add();
        C->SetConnectionType(Type);
        C->SetPort(Port);
    }
    return Result;
}

// Answers each request, from one socket per server, with what Answers gives for that server.
struct TResponders {
    // Needs at least one server, because front() is called below. Binding to port 0 lets the
    // system pick a free port for each socket. The handler captures this, so the object must stay
    // where it was built while its sockets live.
    explicit TResponders(int Servers) {
        for (int I = 0; I < Servers; ++I) {
            Sockets.push_back(std::make_unique<QUdpSocket>());
            EXPECT_TRUE(Sockets.back()->bind(QHostAddress(QHostAddress::LocalHost), 0));
        }
        QObject::connect(Sockets.front().get(), &QUdpSocket::readyRead, Sockets.front().get(),
                         [this] {
                             // Several requests may be waiting behind one readyRead, so the loop
                             // reads until none is left.
                             while (Sockets.front()->hasPendingDatagrams())
                                 Answer(Sockets.front()->receiveDatagram());
                         });
    }
    // Requests go to the first socket, which hears them on behalf of all the servers.
    quint16 Port() const { return Sockets.front()->localPort(); }

    // One request brings one reply per server, sent in index order. The first test relies on that
    // order when it compares the list found.
    void Answer(const QNetworkDatagram &Request) {
        TInterfacePtr<TROBinMessage> In(NewInterfaced<TROBinMessage>());
        In->Load(Request.data());
        for (size_t I = 0; I < Sockets.size(); ++I) {
            std::unique_ptr<TROComplexType> Offer = Answers(int(I));
            TInterfacePtr<TROBinMessage> Out(NewInterfaced<TROBinMessage>());
            Out->SetClientID(In->ClientID());
            Out->InitializeResponseMessage(nullptr, QString(), "RODiscovery", "DiscoverResponse");
            Out->Serializer().WriteAnsiString("ServiceName", ServiceName);
            // The declared type is the base class, so a test can send null or a structure of the
            // wrong kind as well as proper options.
            Out->Serializer().WriteStruct("Options", Offer.get(),
                                          TROComplexType::StaticClassInfo());
            Out->Finalize();
            // Sending from the server's own socket gives each reply a source port of its own,
            // though they all come from 127.0.0.1.
            Sockets[I]->writeDatagram(Out->ToBytes(), Request.senderAddress(),
                                      quint16(Request.senderPort()));
        }
    }

    std::vector<std::unique_ptr<QUdpSocket>> Sockets;
    // Must be set before the first request arrives, since calling an empty std::function throws.
    std::function<std::unique_ptr<TROComplexType>(int Server)> Answers;
};

} // namespace

TEST_F(ZOLTConnectionDiscovery, ServersAreListedInOrderOfArrivalEachWithItsFirstConnection) {
    TResponders Servers(2);
    Servers.Answers = [](int Server) -> std::unique_ptr<TROComplexType> {
        if (Server == 0)
            return Options({{TZOLTConnectionConnectionType::sctTCP, 8095},
                            {TZOLTConnectionConnectionType::sctSuperTCP, 8096}});
        return Options({{TZOLTConnectionConnectionType::sctHTTPBIN, 8097}});
    };
    TLogCapture Log;
    TZOLTConnectionDiscoveryClient Client;
    // These are the defaults of a new client, read before the call below changes the port.
    EXPECT_EQ(Client.BroadcastChannel().Retries(), 5);
    EXPECT_EQ(Client.BroadcastChannel().ReplyTimeout(), 1000);
    EXPECT_EQ(Client.BroadcastChannel().Port(), 8090);
    // Server 0 offers 8095 and 8096, and just 8095 is listed. The middle number is the connection
    // type: 1 for TCP, 2 for HTTPBIN.
    EXPECT_EQ(Texts(Client.DiscoverConnections(Servers.Port(), ServiceName)),
              (QStringList{"127.0.0.1 1 8095", "127.0.0.1 2 8097"}));
    EXPECT_EQ(Client.BroadcastChannel().Port(), Servers.Port());
    // The responders are logged.
    EXPECT_EQ(Log.Entries().filter("Server found").size(), 2)
        << Log.Entries().join('\n').toStdString();
}

TEST_F(ZOLTConnectionDiscovery, AnswersWithoutConnectionsAreIgnored) {
    TResponders Servers(3);
    Servers.Answers = [](int Server) -> std::unique_ptr<TROComplexType> {
        switch (Server) {
        case 0:
            return nullptr;
        case 1:
            return Options({});
        default: // a structure of another kind
            return std::make_unique<TZOLTDiscoverConnection>();
        }
    };
    TZOLTConnectionDiscoveryClient Client;
    EXPECT_TRUE(Client.DiscoverConnections(Servers.Port(), ServiceName).isEmpty());
}

TEST_F(ZOLTConnectionDiscovery, WithNoAnswerTheWaitTakesItsWholeTimeAndKeepsTheEventLoopRunning) {
    // Bound but not read during the wait, so the requests queue up in the socket and can be
    // counted afterwards.
    QUdpSocket Silent;
    ASSERT_TRUE(Silent.bind(QHostAddress(QHostAddress::LocalHost), 0));
    int Ticks = 0;
    QTimer Ticker;
    QObject::connect(&Ticker, &QTimer::timeout, [&] { ++Ticks; });
    // The ticks can fire only if DiscoverConnections runs the event loop while it waits. In 1190
    // ms there is room for 23 of them, so asking for 10 leaves slack on a slow machine.
    Ticker.start(50);

    TZOLTConnectionDiscoveryClient Client;
    QElapsedTimer Clock;
    Clock.start();
    EXPECT_TRUE(Client.DiscoverConnections(Silent.localPort(), ServiceName).isEmpty());
    EXPECT_GE(Clock.elapsed(), 1190);
    EXPECT_LT(Clock.elapsed(), 5000);
    EXPECT_GE(Ticks, 10);
    // Every request and repeat went out.
    int Requests = 0;
    while (Silent.hasPendingDatagrams()) {
        Silent.receiveDatagram();
        ++Requests;
    }
    // One first request and the five default retries make 6.
    EXPECT_EQ(Requests, 6);

    // Ports outside the valid range raise before any search. Cast to quint16 unchecked, 70000
    // would become 4464 and the search would go to a wrong port.
    EXPECT_EQ(MessageOf([&] { Client.DiscoverConnections(0, ServiceName); }),
              "Exception: Not a discovery port: 0");
    EXPECT_EQ(MessageOf([&] { Client.DiscoverConnections(70000, ServiceName); }),
              "Exception: Not a discovery port: 70000");
}

TEST_F(ZOLTConnectionDiscovery, FindsKVLocalServerOnLoopbackAndItsConnectionAnswers) {
    LocalServerFixture Server;
    // Port 0 would make DiscoverConnections raise, so the test stops here if the server has no
    // discovery port.
    ASSERT_NE(Server.DiscoveryPort(), 0);

    TZOLTConnectionDiscoveryClient Client;
    const TZOLTConnectionDiscoveryItems Found =
        Client.DiscoverConnections(Server.DiscoveryPort(), ServiceName);
    // Asserted rather than expected, because Found.first() below needs an item.
    ASSERT_EQ(Texts(Found), QStringList{QStringLiteral("127.0.0.1 1 %1").arg(Server.Port())});

    // The connection found is the server's.
    auto *Channel = NewInterfaced<TROTCPChannel>();
    // ChannelRef holds the channel for the login proxy, while the raw pointer gives access to
    // SetHost and SetPort.
    TInterfacePtr<IROTransportChannel> ChannelRef(Channel);
    Channel->SetHost(Found.first().ServerAddr);
    Channel->SetPort(quint16(Found.first().Port));
    const TInterfacePtr<ILoginSvc> Login = CoLoginSvc::Create(Server.CreateMessage(), ChannelRef);
    const std::unique_ptr<TLoginServerStatus> Status = Login->ServerStatus();
    ASSERT_NE(Status, nullptr);
    EXPECT_EQ(Status->State(), TLoginServerStatusState::lssAvailable);

    // Another service name is not the server's.
    EXPECT_TRUE(Client.DiscoverConnections(Server.DiscoveryPort(), "Other").isEmpty());

    Server.Stop();
    EXPECT_TRUE(Server.ErrorOutput().contains("Discovery: answered 127.0.0.1 port "))
        << Server.ErrorOutput().toStdString();
}
