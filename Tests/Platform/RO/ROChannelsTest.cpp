/*
 * Tests compression, the packing and sealing of messages, and the channels end to end against
 * servers running in the same process. The helpers at the top build requests, both proper and
 * damaged, and turn the outcome of a call into a string, so that a test compares error class and
 * text in one step. The channel tests start a TTestChannelServers, make a channel and a message
 * for each kind, and call the test service through a proxy. Many of them go on to a good call
 * after a refused one, because a server or channel that survives the fault is part of what is
 * checked.
 */
#include "ROChannelTestSupport.h"
#include "ROTestTypes.h"

#include "RO/BinSerializer.h"
#include "RO/Compression.h"
#include "RO/Envelope.h"
#include "RO/HTTPChannel.h"
#include "RO/LocalSocketChannel.h"
#include "RO/SuperTCPChannel.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr TTestChannelKind AllKinds[] = {TTestChannelKind::TCP, TTestChannelKind::SuperTCP,
                                         TTestChannelKind::HTTP, TTestChannelKind::LocalSocket};

// Ties a message and a channel into a callable service. A proxy made within an expression lives
// until the end of that expression, so Proxy(...)->Ping() is fine without a variable.
TInterfacePtr<ITestSvc> Proxy(const TInterfacePtr<IROMessage> &message,
                              const TInterfacePtr<TROTransportChannel> &channel) {
    auto *proxy =
        NewInterfaced<TTestSvc_Proxy>(message, TInterfacePtr<IROTransportChannel>(channel));
    return TInterfacePtr<ITestSvc>(static_cast<ITestSvc *>(proxy));
}

void RegisterTestSvc(TRODispatcher &d) {
    d.RegisterInvokers(ROTestInvokers());
    // The factory builds a new TTestSvc whenever the dispatcher asks for one, so no state is kept
    // in a shared service object.
    d.RegisterService(QStringLiteral("TestSvc"), [](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TTestSvc>());
    });
}

// Gives "ok" or the class and text of the exception, such as "EROException: Invalid binary
// header". Only Exception and what derives from it is caught; anything else passes through and
// fails the test.
QString ErrorOf(const std::function<void()> &call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("ok");
}

// A request whose bytes are given, for what no well-behaved client sends.
class TRawMessage : public TROBinMessage {
public:
    QByteArray Raw;
    // Hands out Raw as it stands, so neither the compression nor the envelopes of the base class
    // touch the bytes.
    QByteArray ToBytes() const override { return Raw; }
};

// A Hello request, as its message would send it, taken apart: header and body.
QByteArray HelloRequest(TROBinMessage &message, const QString &name) {
    message.InitializeRequestMessage(nullptr, QStringLiteral("KVRoTestLib"),
                                     QStringLiteral("TestSvc"), QStringLiteral("Hello"));
    message.Serializer().WriteUnicodeString(QStringLiteral("Name"), name);
    // Closes the message after its last parameter. The tests read Flags() and the bytes only after
    // this step.
    message.Finalize();
    return message.ToBytes();
}

// Measures the header by taking the bytes of a Hello request that has no parameters written. The
// library, service and method names must stay the same as in HelloRequest, or Bomb would cut its
// message at the wrong place.
qsizetype HeaderSize() {
    auto *m = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> hold(m);
    m->InitializeRequestMessage(nullptr, QStringLiteral("KVRoTestLib"), QStringLiteral("TestSvc"),
                                QStringLiteral("Hello"));
    return m->ToBytes().size();
}

// A compressed Hello whose packed body announces `announced` bytes and inflates to `actual`.
QByteArray Bomb(quint32 announced, qsizetype actual) {
    auto *m = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> hold(m);
    QByteArray bytes = HelloRequest(*m, QString());
    const qsizetype header = HeaderSize();
    // Keeps the header of a plain request and drops its body, which the packed one below replaces.
    bytes.truncate(header);
    // Byte 6 of the header holds the flags. Without this one the receiver would read the packed
    // body as plain data.
    bytes[6] = char(romfCompressed);
    QByteArray packed = ROCompress(QByteArray(actual, 'A'));
    // The packed form starts with the inflated length as four little-endian bytes, and only those
    // are overwritten. Bomb(1000, 1 << 20) therefore announces 1000 bytes while its stream still
    // gives 1048576.
    qToLittleEndian<quint32>(announced, packed.data());
    return bytes + packed;
}

// Holds a message by its concrete type, which the tests need for Flags(), Load() and Serializer().
// The object is reference counted, so the deleter gives back the one reference taken here instead
// of deleting it.
std::unique_ptr<TROBinMessage, void (*)(TROBinMessage *)> NewMessage() {
    auto *m = NewInterfaced<TROBinMessage>();
    m->_AddRef();
    return {m, [](TROBinMessage *p) { p->_Release(); }};
}

} // namespace

TEST(ROCompressionTest, InflatesWhatItDeflatedAndRefusesBombs) {
    // 8 bytes 2000 times are 16000 bytes, so the size check below asks for fewer than 1600 after
    // packing.
    const QByteArray text = QByteArray("patient ").repeated(2000);
    EXPECT_EQ(RODecompress(ROCompress(text), 1 << 20), text);
    EXPECT_LT(ROCompress(text).size(), text.size() / 10);

    // The stream holds 1048576 bytes but its length field is made to say 100. That is within the
    // limit, so the fault can only show while inflating.
    QByteArray lying = ROCompress(QByteArray(1 << 20, 'A'));
    qToLittleEndian<quint32>(100, lying.data());
    QByteArray truncated = ROCompress(text);
    truncated.chop(10);
    QByteArray garbage = ROCompress(text);
    // Byte 10 lies behind the four length bytes, so the damage hits the stream and the announced
    // length stays right.
    garbage[10] = char(garbage[10] ^ 0x55);
    // The limit in each case is 1 << 20, or 1048576. The first entry announces twice that, and the
    // last has two bytes where the length alone takes four.
    const QList<QPair<QByteArray, QString>> cases{
        // The announced length is refused before anything is inflated.
        {ROCompress(QByteArray(2 << 20, 'A')),
         "Invalid binary message: inflated length 2097152 exceeds the limit of 1048576"},
        // A stream that gives more than it announced stops at the announced length.
        {lying, "Invalid binary message: compressed data is damaged"},
        {truncated, "Invalid binary message: compressed data is damaged"},
        {garbage, "Invalid binary message: compressed data is damaged"},
        {QByteArray("\x01\x00", 2), "Invalid binary message: unexpected end of data"},
    };
    for (const auto &[packed, text] : cases)
        EXPECT_EQ(ErrorOf([&] { RODecompress(packed, 1 << 20); }), "EROException: " + text);
}

TEST(ROMessagePackingTest, LargeMessagesAreDeflatedUnlessSwitchedOff) {
    RegisterROTestTypes();
    struct TCase {
        int NameLength;
        bool UseCompression;
        quint16 Flags;
    };
    // A name of 100 characters stays plain although compression is on, and one of 5000 is
    // deflated, so the size from which messages are packed lies between the two.
    for (const TCase &c :
         {TCase{100, true, 0}, TCase{5000, true, romfCompressed}, TCase{5000, false, 0}}) {
        auto m = NewMessage();
        m->SetUseCompression(c.UseCompression);
        const QString name(c.NameLength, QLatin1Char('x'));
        const QByteArray bytes = HelloRequest(*m, name);
        EXPECT_EQ(m->Flags(), c.Flags) << c.NameLength;
        // A plain message holds the whole name and so cannot be shorter than it, while 5000 equal
        // characters deflate to far less.
        EXPECT_EQ(bytes.size() < c.NameLength, bool(c.Flags & romfCompressed));

        // The receiver is not told whether the sender compressed; Load() has to learn it from the
        // flags in the header.
        auto back = NewMessage();
        back->Load(bytes);
        EXPECT_EQ(back->Flags(), c.Flags);
        QString read;
        back->Serializer().ReadUnicodeString(QStringLiteral("Name"), read);
        EXPECT_EQ(read, name);
        // Nothing may be left over after the one parameter, which would show a body unpacked to
        // the wrong length.
        EXPECT_EQ(back->Remaining(), 0);
    }
}

TEST(ROMessagePackingTest, TheEnvelopeSealsTheBodyAndRefusesEveryFault) {
    // 16 characters 400 times give 6400, the length that the open lambda checks below. The ë makes
    // sure that text beyond ASCII survives as well.
    const QString secret = QStringLiteral("Zoë's diagnosis ").repeated(400); // deflated too
    auto sender = NewMessage();
    sender->Envelopes().append(TestEnvelope(QStringLiteral("right")));
    const QByteArray sealed = HelloRequest(*sender, secret);
    EXPECT_EQ(sender->Flags(), romfCompressed | romfEnveloped);
    EXPECT_FALSE(sealed.contains(QByteArray("diagnosis")));
    // A fresh nonce for every message.
    EXPECT_NE(HelloRequest(*sender, secret), sealed);

    // Loads the bytes into a fresh message with the given envelope and reports the outcome as
    // ErrorOf does. Text of the wrong length counts as an error too, so "ok" means that the
    // parameter was really read.
    const auto open = [](const QByteArray &bytes, const QString &password,
                         const QString &marker = TestEnvelopeMarker) {
        auto m = NewMessage();
        m->Envelopes().append(TestEnvelope(password, marker));
        return ErrorOf([&] {
            m->Load(bytes);
            QString read;
            m->Serializer().ReadUnicodeString(QStringLiteral("Name"), read);
            if (read.size() != 16 * 400)
                throw Exception(QStringLiteral("wrong text"));
        });
    };
    EXPECT_EQ(open(sealed, QStringLiteral("right")), "ok");
    // Markers are matched without regard to case.
    EXPECT_EQ(open(sealed, QStringLiteral("right"), QStringLiteral("kelvarostrongencryption")),
              "ok");

    QByteArray headerChanged = sealed;
    // Flips one bit in the last byte of the header, which is not part of the encrypted body. It
    // has to be refused all the same, so the seal covers the header too.
    headerChanged[HeaderSize() - 1] = char(headerChanged[HeaderSize() - 1] ^ 1);
    QByteArray bodyChanged = sealed;
    bodyChanged[bodyChanged.size() - 20] = char(bodyChanged[bodyChanged.size() - 20] ^ 1);
    const QString invalid = QStringLiteral("EROException: Invalid binary header");
    // A wrong password, a changed header, a changed body and a missing last byte give the same
    // text, so a caller cannot tell them apart by it.
    EXPECT_EQ(open(sealed, QStringLiteral("wrong")), invalid);
    EXPECT_EQ(open(headerChanged, QStringLiteral("right")), invalid);
    EXPECT_EQ(open(bodyChanged, QStringLiteral("right")), invalid);
    EXPECT_EQ(open(sealed.left(sealed.size() - 1), QStringLiteral("right")), invalid);
    // With no envelope of a matching marker the message is not opened at all, and the error names
    // the marker found in the message, not the "AES" that the receiver has.
    EXPECT_EQ(open(sealed, QStringLiteral("right"), QStringLiteral("AES")),
              "EROEnvelopeNotFound: Message envelope isn't found: \"KelvaroStrongEncryption\"");
}

// Each channel: a deflate bomb, a lying bomb and a wrong pass phrase are refused with their
// errors, and the same channel's next call is served.
TEST(ROChannelsTest, BadMessagesAreRefusedAndTheServerServesOn) {
    RegisterROTestTypes();
    // The servers know the envelope but do not require it, which is why the plain call at the end
    // of the loop is served as well.
    TTestChannelServers servers({QStringLiteral("right"), false, &RegisterTestSvc});
    for (TTestChannelKind kind : AllKinds) {
        SCOPED_TRACE(TestChannelName(kind));
        const TInterfacePtr<TROTransportChannel> channel = servers.CreateChannel(kind);
        // Sends the bytes straight through the channel without a proxy. The hold pointer keeps the
        // message alive until Dispatch() returns.
        const auto send = [&](const QByteArray &bytes) {
            auto *raw = NewInterfaced<TRawMessage>();
            TInterfacePtr<IROMessage> hold(raw);
            raw->Raw = bytes;
            return ErrorOf([&] { channel->Dispatch(raw); });
        };
        // Only 100 bytes are packed here, so the refusal rests on the announced 1 << 30 alone. The
        // limit is 64 MiB for the whole message, and the header's size is taken off it for the
        // body.
        EXPECT_EQ(send(Bomb(1u << 30, 100)),
                  "EROException: Invalid binary message: inflated length 1073741824 exceeds "
                  "the limit of " +
                      QString::number(64 * 1024 * 1024 - HeaderSize()));
        // 1000 bytes are within the limit, so this one gets as far as inflating and fails there.
        // The local socket gives the same answer, although its server has compression off for what
        // it sends.
        EXPECT_EQ(send(Bomb(1000, 1 << 20)),
                  "EROException: Invalid binary message: compressed data is damaged");
        const TInterfacePtr<ITestSvc> wrong =
            Proxy(servers.CreateMessage(kind, QStringLiteral("wrong")), channel);
        EXPECT_EQ(ErrorOf([&] { wrong->Hello(QStringLiteral("x")); }),
                  "EROException: Invalid binary header");
        // From here on the calls must succeed on the very channel that has just carried three
        // refused messages.
        const TInterfacePtr<ITestSvc> right =
            Proxy(servers.CreateMessage(kind, QStringLiteral("right")), channel);
        EXPECT_EQ(right->Hello(QStringLiteral("again")), "Hello, again");
        EXPECT_EQ(Proxy(servers.CreateMessage(kind), channel)->Hello(QStringLiteral("plain")),
                  "Hello, plain");
    }
}

TEST(ROChannelsTest, AServerWithoutTheEnvelopeOrRequiringItSaysEnvelopeIsNotFound) {
    RegisterROTestTypes();
    // Two sets of servers run at once: one has no envelope at all, the other has it and insists on
    // it.
    TTestChannelServers without({QString(), false, &RegisterTestSvc});
    TTestChannelServers requiring({QStringLiteral("right"), true, &RegisterTestSvc});
    for (TTestChannelKind kind : AllKinds) {
        SCOPED_TRACE(TestChannelName(kind));
        try {
            Proxy(without.CreateMessage(kind, QStringLiteral("right")), without.CreateChannel(kind))
                ->Ping();
            // Reached only if the call went through. An exception of another class is not caught
            // below and fails the test by itself.
            ADD_FAILURE() << "no exception";
        } catch (const EROUnregisteredServerException &e) {
            // The server's error class arrives as a name inside a general exception, so the test
            // compares ServerClassName() and not the type.
            EXPECT_EQ(e.ServerClassName(), "EROEnvelopeNotFound");
            EXPECT_TRUE(e.Message().contains("envelope isn't found")) << e.Message().toStdString();
        }
        // The opposite case, a message without an envelope at a server that requires one. This
        // refusal arrives as a plain EROException, hence the check of the prefix.
        const QString plain = ErrorOf(
            [&] { Proxy(requiring.CreateMessage(kind), requiring.CreateChannel(kind))->Ping(); });
        EXPECT_TRUE(plain.startsWith("EROException: ") && plain.contains("envelope isn't found"))
            << plain.toStdString();
    }
}

namespace {

// Answers only once a login has happened.
std::atomic<bool> LoggedIn{false};

// Stands in for a service with sessions: Hello fails until LoggedIn is set, and the name "slow"
// makes it outlast a short client time-out. The flag is atomic because the test's thread sets it
// while the service reads it on the server's side.
class TLoginSvc : public TTestSvc {
public:
    QString Hello(const QString &Name) override {
        if (!LoggedIn)
            throw EROSessionNotFound(QStringLiteral("Session not found"));
        if (Name == u"slow")
            QThread::msleep(700);
        return TTestSvc::Hello(Name);
    }
};

void RegisterLoginSvc(TRODispatcher &d) {
    d.RegisterInvokers(ROTestInvokers());
    d.RegisterService(QStringLiteral("TestSvc"), [](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TLoginSvc>());
    });
}

} // namespace

TEST(ROChannelsTest, LoginNeededLogsInAndRetriesAsTheHandlerSays) {
    RegisterROTestTypes();
    TTestChannelServers servers({QString(), false, &RegisterLoginSvc});
    for (TTestChannelKind kind : {TTestChannelKind::SuperTCP, TTestChannelKind::HTTP}) {
        SCOPED_TRACE(TestChannelName(kind));
        LoggedIn = false;
        const TInterfacePtr<TROTransportChannel> channel = servers.CreateChannel(kind);
        const TInterfacePtr<ITestSvc> svc = Proxy(servers.CreateMessage(kind), channel);
        // Without a handler the server's error goes straight to the caller.
        EXPECT_THROW(svc->Hello(QStringLiteral("nobody")), EROSessionNotFound);

        int asked = 0;
        // Called when the server reports a missing session; the channel repeats the call if retry
        // comes back true.
        channel->OnLoginNeeded = [&](TROTransportChannel *sender, const Exception &error,
                                     bool &retry) {
            EXPECT_EQ(sender, channel.get());
            EXPECT_EQ(error.Message(), "Session not found");
            ++asked;
            retry = asked < 3; // the user gives up on the third time
            // The first time nobody logs in, so the retry fails and asks again. The second time
            // LoggedIn becomes true and the retry succeeds, which leaves asked at 2. After the
            // reset below, the third time sets retry to false and the error reaches the caller.
            LoggedIn = asked == 2;
        };
        EXPECT_EQ(svc->Hello(QStringLiteral("Ann")), "Hello, Ann");
        EXPECT_EQ(asked, 2);
        LoggedIn = false;
        EXPECT_THROW(svc->Hello(QStringLiteral("Ann")), EROSessionNotFound);
        EXPECT_EQ(asked, 3);
    }
}

TEST(ROChannelsTest, ChannelErrorsAreNamed) {
    RegisterROTestTypes();
    // TLoginSvc refuses every Hello while this is false, and the flag may still be false from
    // another test.
    LoggedIn = true;
    TTestChannelServers servers({QString(), false, &RegisterLoginSvc});
    for (TTestChannelKind kind :
         {TTestChannelKind::SuperTCP, TTestChannelKind::HTTP, TTestChannelKind::LocalSocket}) {
        SCOPED_TRACE(TestChannelName(kind));
        // 200 ms is well below the 700 ms that the service sleeps for "slow".
        const TInterfacePtr<TROTransportChannel> channel = servers.CreateChannel(kind, 200);
        const TInterfacePtr<ITestSvc> svc = Proxy(servers.CreateMessage(kind), channel);
        EXPECT_THROW(svc->Hello(QStringLiteral("slow")), EROTimeout);
        // The client gave up after about 200 ms, so 600 more take it past the 700 ms of the slow
        // call. The next call must then get its own answer and not the late one.
        QThread::msleep(600); // the server finishes the slow call
        EXPECT_EQ(svc->Hello(QStringLiteral("after")), "Hello, after");
    }

    // Nobody there; a peer that does not speak SuperTCP.
    quint16 closedPort = 0;
    {
        // Takes a free port and gives it back at the end of the block, which leaves a port number
        // where nobody is expected to listen.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    QTemporaryDir folder;
    // The raw pointer stays for the setters that only this class has, while the interface pointer
    // next to it owns the object. The other channels below are made the same way.
    auto *superTcp = NewInterfaced<TROSuperTCPChannel>();
    TInterfacePtr<TROTransportChannel> holdSuperTcp(superTcp);
    superTcp->SetHost(QStringLiteral("127.0.0.1"));
    superTcp->SetPort(closedPort);
    auto *http = NewInterfaced<TROHTTPChannel>();
    TInterfacePtr<TROTransportChannel> holdHttp(http);
    http->SetTargetURL(QStringLiteral("http://127.0.0.1:%1/bin").arg(closedPort));
    auto *pipe = NewInterfaced<TROLocalSocketChannel>();
    TInterfacePtr<TROTransportChannel> holdPipe(pipe);
    pipe->SetServerName(folder.filePath(QStringLiteral("nobody")));
    const QString noConnection = QStringLiteral("EROException: No connection available");
    // The stream channels say why, after the text callers match.
    const QString nobody =
        noConnection +
        QStringLiteral(": nothing is listening on 127.0.0.1 port %1").arg(closedPort);
    auto *tcp = NewInterfaced<TROTCPChannel>();
    TInterfacePtr<TROTransportChannel> holdTcp(tcp);
    tcp->SetHost(QStringLiteral("127.0.0.1"));
    tcp->SetPort(closedPort);
    const QList<std::pair<TInterfacePtr<TROTransportChannel>, QString>> unreachable{
        {holdTcp, nobody},
        {holdSuperTcp, nobody},
        {holdHttp, noConnection},
        {holdPipe, noConnection}};
    // The kind given to CreateMessage does not matter here, because the connection fails before a
    // message could be sent.
    for (const auto &[channel, expected] : unreachable)
        EXPECT_EQ(
            ErrorOf([&] { Proxy(servers.CreateMessage(TTestChannelKind::TCP), channel)->Ping(); }),
            expected);
    // Opening the channel by hand must give the same text as a call that opens it on demand.
    EXPECT_EQ(ErrorOf([&] { superTcp->SetActive(true); }), nobody);

    // Each protocol's peer met by the other's client.
    superTcp->SetPort(servers.TcpPort);
    superTcp->SetConnectTimeout(2000);
    EXPECT_EQ(ErrorOf([&] { superTcp->SetActive(true); }),
              noConnection + QStringLiteral(": the server on 127.0.0.1 port %1 does not speak "
                                            "SuperTCP (a TCP server?)")
                                 .arg(servers.TcpPort));
    // Here the client sees no more than a closed connection, so the text says "may not speak TCP",
    // while the SuperTCP client above states it as a fact.
    tcp->SetPort(servers.SuperTcpPort);
    EXPECT_EQ(
        ErrorOf([&] { Proxy(servers.CreateMessage(TTestChannelKind::TCP), holdTcp)->Ping(); }),
        QStringLiteral("EROException: The server closed the connection (the server on 127.0.0.1 "
                       "port %1 may not speak TCP: a SuperTCP or HTTP server?)")
            .arg(servers.SuperTcpPort));
    // The same channel at a TCP server is served.
    tcp->SetPort(servers.TcpPort);
    EXPECT_NO_THROW(Proxy(servers.CreateMessage(TTestChannelKind::TCP), holdTcp)->Ping());
    // The SuperTCP channel also recovers from its failed attempts once the port is right, and it
    // can be opened and closed without any call.
    superTcp->SetPort(servers.SuperTcpPort);
    superTcp->SetActive(true);
    EXPECT_TRUE(superTcp->Active());
    superTcp->SetActive(false);
    EXPECT_FALSE(superTcp->Active());

    // The port in the URL takes the place of the closed one set earlier, so this request does
    // reach the server and fails on its path alone.
    http->SetTargetURL(QStringLiteral("http://127.0.0.1:%1/other").arg(servers.HttpPort));
    EXPECT_EQ(
        ErrorOf([&] { Proxy(servers.CreateMessage(TTestChannelKind::HTTP), holdHttp)->Ping(); }),
        "EROException: The server answered HTTP status 404");
    // The setter accepts the text, and the error comes only with the call.
    http->SetTargetURL(QStringLiteral("not a url"));
    EXPECT_EQ(
        ErrorOf([&] { Proxy(servers.CreateMessage(TTestChannelKind::HTTP), holdHttp)->Ping(); }),
        "EROException: Invalid target URL \"not a url\"");
}

namespace {

// Sends raw bytes to the HTTP server and gives its status line.
QByteArray StatusLine(quint16 port, const QByteArray &request) {
    QTcpSocket socket;
    // Each request gets a connection of its own, so bytes left over from a refused one cannot
    // disturb the next.
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return "no connection";
    socket.write(request);
    QByteArray answer;
    // Reads until the first line is complete, or until 5 seconds pass without new data. The rest
    // of the answer is not waited for.
    while (!answer.contains("\r\n") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer.left(answer.indexOf("\r\n"));
}

} // namespace

TEST(ROChannelsTest, TheHttpServerRefusesWhatItDoesNotServe) {
    RegisterROTestTypes();
    TTestChannelServers servers({QString(), false, &RegisterTestSvc});
    auto hello = NewMessage();
    const QByteArray body = HelloRequest(*hello, QStringLiteral("web"));
    const QByteArray length = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // A query string and HTTP/1.0 are both accepted. A missing length gives 411, a negative one or
    // two that differ give 400. The 20000-byte header never ends, and the body of 99999999999
    // bytes is only announced, so both must be refused without waiting for the rest.
    const QList<QPair<QByteArray, QByteArray>> cases{
        {"POST /bin HTTP/1.1\r\n" + length + "\r\n" + body, "HTTP/1.1 200 OK"},
        {"POST /bin?x=1 HTTP/1.0\r\n" + length + "\r\n" + body, "HTTP/1.1 200 OK"},
        {"GET /bin HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
        {"POST /other HTTP/1.1\r\n" + length + "\r\n" + body, "HTTP/1.1 404 Not Found"},
        {"POST /bin HTTP/1.1\r\n\r\n", "HTTP/1.1 411 Length Required"},
        {"POST /bin HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
         "HTTP/1.1 501 Not Implemented"},
        {"POST /bin HTTP/1.1\r\nContent-Length: -5\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"POST /bin HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"nonsense\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"POST /bin HTTP/1.1\r\nX: " + QByteArray(20000, 'a'),
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"POST /bin HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
    };
    // Only the first 40 bytes go into the failure text, as some requests carry binary data or
    // thousands of filler bytes.
    for (const auto &[request, status] : cases)
        EXPECT_EQ(StatusLine(servers.HttpPort, request), status) << request.left(40).toStdString();

    // One connection carries call after call.
    const TInterfacePtr<TROTransportChannel> channel =
        servers.CreateChannel(TTestChannelKind::HTTP);
    const TInterfacePtr<ITestSvc> svc =
        Proxy(servers.CreateMessage(TTestChannelKind::HTTP), channel);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(svc->Hello(QString::number(i)), "Hello, " + QString::number(i));
}

TEST(ROChannelsTest, ALocalSocketNameIsTakenOverOnlyFromNobody) {
    RegisterROTestTypes();
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("KelvaroService"));
    TRODispatcher dispatcher;
    RegisterTestSvc(dispatcher);
    {
        // A crashed server's socket file stays behind.
        QFile stale(name);
        // The file is closed again at the end of the block, so only a dead name is left in the way
        // of the first server.
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    TROLocalSocketServer first(dispatcher);
    first.Listen(name);
    TROLocalSocketServer second(dispatcher);
    // This time a live server holds the name, so it must not be taken over as the stale file was.
    EXPECT_TRUE(ErrorOf([&] { second.Listen(name); }).startsWith("EROException: Cannot listen"));
    // A full path is used as it stands, and the failed attempt of the second server has not
    // changed the first.
    EXPECT_EQ(first.FullServerName(), name);
}
