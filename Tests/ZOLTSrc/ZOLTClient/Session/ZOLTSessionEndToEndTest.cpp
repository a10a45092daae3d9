// The session against KVLocalServer: discovery, plain and encrypted connections, the version
// check, switching servers under an existing proxy, and a server that goes away and comes back.

#include "ZOLTSessionTestSupport.h"

#include "LocalServerFixture.h"
#include "LocalServerSession.h"

#include "uLegacySvcClient.h"
#include "uZOLTROSvcClientDataModule.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"

#include "ExceptionText.h"

#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

bool LogInAsAdministrator(TTestSessionGlobals &Globals, LocalServerFixture &Server) {
    return LocalServerLogin::LogInAsAdministrator(*Globals.LoginSvc, Server,
                                                  LocalServerLogin::KelvaPlace(Globals.Version));
}

quint16 FreeUdpPort() {
    QUdpSocket Probe;
    Probe.bind(QHostAddress::LocalHost, 0);
    return Probe.localPort();
}

// A client of the login service that a window keeps open across connection changes.
class TLoginSvcClient : public TZOLTROSvcClientDataModule {
public:
    TLoginSvcClient()
        : TZOLTROSvcClientDataModule(nullptr, QStringLiteral("LoginSvc")) {}
    TInterfacePtr<ILoginSvc> LoginSvc() const { return Svc<ILoginSvc>(); }
};

class ZOLTSessionEndToEnd : public ::testing::Test {
protected:
    TSessionGlobalsHolder Globals;
};

} // namespace

TEST_F(ZOLTSessionEndToEnd, DiscoversTheServerOnLoopbackAndConnects) {
    const quint16 DiscoveryPort = FreeUdpPort();
    LocalServerFixture Server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--discovery-port"), QString::number(DiscoveryPort)});
    const QHostAddress Broadcast = TZOLTConnectionDiscoveryClient::DefaultBroadcastAddress();
    TZOLTConnectionDiscoveryClient::SetDefaultBroadcastAddress(QHostAddress::LocalHost);

    TZOLTConnection Connection;
    Connection.ConnectionName = QStringLiteral("Find the server");
    Connection.AutoDiscovery = true;
    Connection.DiscoveryPort = DiscoveryPort;
    Globals->SetConnection(&Connection);
    TZOLTConnectionDiscoveryClient::SetDefaultBroadcastAddress(Broadcast);

    ASSERT_EQ(Globals->Connection(), &Connection)
        << Globals->MessageTexts().join('\n').toStdString();
    EXPECT_EQ(Connection.Port, Server.Port());
    EXPECT_EQ(Connection.ConnectionType, TZOLTConnectionConnectionType::sctTCP);
    EXPECT_EQ(Globals->LoginSvc->ServerStatus()->State(), TLoginServerStatusState::lssAvailable);
}

TEST_F(ZOLTSessionEndToEnd, ConnectsPlainAndEncryptedAndPassesTheVersionCheck) {
    LocalServerFixture Server;
    for (const bool Encrypted : {false, true}) {
        SCOPED_TRACE(Encrypted ? "encrypted with the default pass phrase" : "plain");
        // The connection names no pass phrase: both sides hold the same default.
        const auto Connection = LoopbackConnection(Server.Port(), Encrypted);
        Globals->SetConnection(Connection.get());
        ASSERT_EQ(Globals->Connection(), Connection.get())
            << Globals->MessageTexts().join('\n').toStdString();
        EXPECT_TRUE(Globals->Shown.isEmpty());
        EXPECT_EQ(Globals->BinMessage()->Envelopes().size(), Encrypted ? 1 : 0);

        // A whole session on it: login, then the legacy service through the session's client.
        ASSERT_TRUE(LogInAsAdministrator(*Globals, Server));
        const int First = Globals->NextAutonumberID(QStringLiteral("EDICOUNT"), QString());
        EXPECT_EQ(Globals->NextAutonumberID(QStringLiteral("EDICOUNT"), QString()), First + 1);
        Globals->LoginPostSvc->Logout();
    }
    const QString Log = Server.ErrorOutput();
    EXPECT_TRUE(Log.contains("LoginSvc.VersionCheck ok")) << Log.toStdString();
    EXPECT_FALSE(
        Log.contains(CommunicationEndpointIncludeSharedConsts.DefaultEncryptionPassphrase));
}

TEST_F(ZOLTSessionEndToEnd, TheServersPassPhraseOptionDecidesWhoGetsIn) {
    const QString Phrase = QStringLiteral("site phrase 42");
    {
        LocalServerFixture Server(LocalServerFixture::DefaultProgram(),
                                  {QStringLiteral("--pass-phrase"), Phrase});
        const auto Right = LoopbackConnection(Server.Port(), true, Phrase);
        Globals->SetConnection(Right.get());
        EXPECT_EQ(Globals->Connection(), Right.get())
            << Globals->MessageTexts().join('\n').toStdString();
        // The default is not this server's.
        const auto Default = LoopbackConnection(Server.Port(), true);
        Globals->SetConnection(Default.get());
        EXPECT_EQ(Globals->Connection(), nullptr);
        EXPECT_TRUE(Globals->MessageTexts().value(0).startsWith(
            "The encryption passphrase specified for this connection is invalid."));
        EXPECT_FALSE(Server.ErrorOutput().contains(Phrase));
    }
    Globals->Shown.clear();
    LocalServerFixture Plain(LocalServerFixture::DefaultProgram(),
                             {QStringLiteral("--pass-phrase"), QString()});
    const auto Encrypted = LoopbackConnection(Plain.Port(), true);
    Globals->SetConnection(Encrypted.get());
    EXPECT_EQ(Globals->Connection(), nullptr);
    EXPECT_TRUE(Globals->MessageTexts().value(0).startsWith(
        "This connection is set to encrypted but encryption does not appear to be enabled"));
}

TEST_F(ZOLTSessionEndToEnd, AVersionMismatchIsRefusedWithTheMessage) {
    LocalServerFixture Server;
    Globals->Version = QStringLiteral("99.0.0.0");
    const auto Connection = LoopbackConnection(Server.Port());
    Globals->SetConnection(Connection.get());
    EXPECT_EQ(Globals->Connection(), nullptr);
    EXPECT_EQ(Globals->MessageTexts(),
              QStringList(QStringLiteral("Client and server versions do not match.\r\n\r\n"
                                         "Server: 127.0.0.1\r\nPort: %1\r\n"
                                         "Client Version: 99.0.0.0")
                              .arg(Server.Port())));
}

TEST_F(ZOLTSessionEndToEnd, SwitchingTheConnectionRePointsAnExistingProxy) {
    auto First = std::make_unique<LocalServerFixture>();
    LocalServerFixture Second;
    TLoginSvcClient Window;
    const auto ToFirst = LoopbackConnection(First->Port());
    Globals->SetConnection(ToFirst.get());
    ASSERT_NE(Globals->Connection(), nullptr);
    const TInterfacePtr<ILoginSvc> Proxy = Window.LoginSvc();
    ASSERT_EQ(Proxy->ServerStatus()->State(), TLoginServerStatusState::lssAvailable);

    const auto ToSecond = LoopbackConnection(Second.Port());
    Globals->SetConnection(ToSecond.get());
    ASSERT_EQ(Globals->Connection(), ToSecond.get());
    First.reset();
    // The first server is gone: what answers is the second.
    EXPECT_EQ(Proxy->ServerStatus()->State(), TLoginServerStatusState::lssAvailable);
    EXPECT_TRUE(Window.LoginSvc()->VersionCheck(Globals->Version));
    EXPECT_EQ(Second.ErrorOutput().count("LoginSvc.ServerStatus ok"), 2);
}

TEST_F(ZOLTSessionEndToEnd, AStoppedServerGivesAClearErrorAndTheNextCallAfterItsReturnSucceeds) {
    auto Server = std::make_unique<LocalServerFixture>();
    const quint16 Port = Server->Port();
    const auto Connection = LoopbackConnection(Port);
    Globals->SetConnection(Connection.get());
    ASSERT_NE(Globals->Connection(), nullptr);
    const TInterfacePtr<ILoginSvc> Proxy = Globals->LoginSvc;

    Server->Stop();
    const QString Error = MessageOf([&] { Proxy->ServerStatus(); });
    EXPECT_TRUE(Error.startsWith("EROException: No connection available") ||
                Error.startsWith("EROException: The server closed the connection"))
        << Error.toStdString();
    // The session stands; connecting again tells the user why and leaves no connection.
    Globals->SetConnection(Connection.get());
    EXPECT_EQ(Globals->Connection(), nullptr);
    EXPECT_EQ(Globals->MessageTexts().value(0),
              QStringLiteral("The server could not be contacted.  Please select another "
                             "connection or contact your system administrator.\n\nNothing is "
                             "listening on 127.0.0.1 port %1.")
                  .arg(Port));

    Server = std::make_unique<LocalServerFixture>(
        LocalServerFixture::DefaultProgram(),
        QStringList{QStringLiteral("--port"), QString::number(Port)});
    ASSERT_EQ(Server->Port(), Port);
    // The proxy a window kept works again, and so does connecting.
    EXPECT_EQ(Proxy->ServerStatus()->State(), TLoginServerStatusState::lssAvailable);
    Globals->SetConnection(Connection.get());
    EXPECT_EQ(Globals->Connection(), Connection.get());
}
