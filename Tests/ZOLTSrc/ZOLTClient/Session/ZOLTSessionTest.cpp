// The server session of the globals against a login service of the test's own: channel and
// envelope set-up, the communication test's messages, the version and plug-in checks, the
// handed-over update, discovery and the services that follow the connection.

#include "ZOLTSessionTestSupport.h"

#include "uLegacySvcClient.h"
#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTRouteInclude.h"
#include "uZOLTServiceList.h"
#include "qnResImageList.h"

#include "uLegacyData.h"

#include "RO/Channel.h"
#include "RO/HTTPChannel.h"
#include "RO/Message.h"
#include "RO/SuperTCPChannel.h"
#include "UI/Resources.h"

#include "ExceptionText.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// Ends up as the whole message or, after a blank line, as its first part. The two spaces after the
// full stop count, because some tests compare the complete text for equality.
const QString NotContacted = QStringLiteral("The server could not be contacted.  Please select "
                                            "another connection or contact your system "
                                            "administrator.");

// A loopback port that nobody listens on.
quint16 ClosedPort() {
    // Port 0 lets the system choose a free port. The number is read while Probe still listens, and
    // the destructor of Probe closes the listener on return, which leaves the port without anyone
    // behind it.
    QTcpServer Probe;
    Probe.listen(QHostAddress::LocalHost, 0);
    return Probe.serverPort();
}

// A service client of the login service, as a window would make one.
class TLoginSvcClient : public TZOLTROSvcClientDataModule {
public:
    TLoginSvcClient()
        : TZOLTROSvcClientDataModule(nullptr, QStringLiteral("LoginSvc")) {}
    // Asks the base class for the interface at each call and keeps no copy, so the same object can
    // fail before a session is connected and work afterwards.
    TInterfacePtr<ILoginSvc> LoginSvc() const { return Svc<ILoginSvc>(); }
};

class ZOLTSession : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no connection, shown message or setting
    // passes from one test to the next. Locals of a test body, such as the fake server and the
    // connection, are destroyed before this member.
    TSessionGlobalsHolder Globals;
};

} // namespace

TEST_F(ZOLTSession, StartsWithoutAConnectionAndWithTheDefaultOneAndTheFieldFormats) {
    EXPECT_EQ(Globals->Connection(), nullptr);
    EXPECT_EQ(Globals->CurrentChannel(), nullptr);
    // The process-wide accessor must give the very object the holder made, because code outside
    // the session reaches the globals through it.
    EXPECT_EQ(ZOLTGlobalsMW(), &*Globals);

    // The default connection is a definition to start from and not a current one: it exists while
    // Connection() is still null. Port 0 and the empty address go with AutoDiscovery, which fills
    // them in.
    const TZOLTConnection *Default = Globals->DefaultConnection();
    ASSERT_NE(Default, nullptr);
    EXPECT_EQ(Default->ConnectionName, "Auto Created Default");
    EXPECT_TRUE(Default->AutoDiscovery);
    EXPECT_EQ(Default->DiscoveryPort, 8090);
    EXPECT_EQ(Default->PollIntervalInMS, 10000);
    EXPECT_EQ(Default->BandwidthType, TZOLTConnectionBandwidthType::cbtHigh);
    EXPECT_EQ(Default->ConnectionType, TZOLTConnectionConnectionType::sctSuperTCP);
    EXPECT_EQ(Default->Port, 0);
    EXPECT_TRUE(Default->ServerAddr.isEmpty());

    EXPECT_EQ(Globals->FieldProperties()->Date()->DisplayFormat, "mm/dd/yyyy");
    EXPECT_EQ(Globals->FieldProperties()->Time()->DisplayFormat, "hh:mm am/pm");
    EXPECT_EQ(Globals->FieldProperties()->DateTime()->DisplayFormat, "mm/dd/yyyy hh:mm am/pm");
    EXPECT_TRUE(Globals->FieldProperties()->DateTime()->EditMask.isEmpty());
    // Calls never wait for ever.
    EXPECT_GT(Globals->TCPChannel()->TimeOut(), 0);
}

// The choice of channel is read from what each channel keeps. A failed connection clears the
// current channel but leaves the host and port that were set on it, so the checks after the loop
// can look at all three.
TEST_F(ZOLTSession, SetupCommsPicksTheChannelOfTheConnectionType) {
    const quint16 Port = ClosedPort();
    struct TCase {
        TZOLTConnectionConnectionType Type;
        QString ServerAddr;
    };
    const TCase Cases[] = {
        {TZOLTConnectionConnectionType::sctTCP, QStringLiteral("127.0.0.1")},
        {TZOLTConnectionConnectionType::sctHTTPBIN, QStringLiteral("http://127.0.0.1:1/bin")},
        {TZOLTConnectionConnectionType::sctSuperTCP, QStringLiteral("127.0.0.1")},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(int(Case.Type));
        // The globals work with the caller's object through a pointer. This local may go at the
        // end of the round because the failed attempt has already cleared Connection().
        TZOLTConnection Connection;
        Connection.ConnectionType = Case.Type;
        Connection.ServerAddr = Case.ServerAddr;
        Connection.Port = Port;
        // Nobody listens: the communication test says so and the connection is cleared.
        Globals->SetConnection(&Connection);
        EXPECT_EQ(Globals->Connection(), nullptr);
        EXPECT_EQ(Globals->CurrentChannel(), nullptr);
        // An ASSERT, because the next line indexes the list and must not run when it is empty.
        ASSERT_EQ(Globals->MessageTexts().size(), 1);
        EXPECT_TRUE(Globals->MessageTexts()[0].startsWith(NotContacted));
        // Shown grows from attempt to attempt. Without this, the second round would count two
        // messages and stop the test.
        Globals->Shown.clear();
    }
    EXPECT_EQ(Globals->TCPChannel()->Host(), "127.0.0.1");
    EXPECT_EQ(Globals->TCPChannel()->Port(), Port);
    EXPECT_EQ(Globals->SuperTCPChannel()->Host(), "127.0.0.1");
    EXPECT_EQ(Globals->SuperTCPChannel()->Port(), Port);
    // For HTTP the address is a complete URL and is passed on unchanged, port 1 included. The port
    // of the connection is set on the channel beside it and does not replace the one in the URL.
    EXPECT_EQ(Globals->HTTPChannel()->TargetURL(), "http://127.0.0.1:1/bin");
    EXPECT_EQ(Globals->HTTPChannel()->Port(), Port);
}

TEST_F(ZOLTSession, AConnectedSessionPointsServicesAndProxiesAtTheChannelAndMessage) {
    TFakeLoginServer Server;
    TLoginSvcClient Before;
    // Asking for the service without a connection throws at once. The same client is used again
    // below, which shows that it need not be made anew after connecting.
    EXPECT_TRUE(MessageOf([&] { Before.LoginSvc(); }).startsWith("EROException"));

    const auto Connection = LoopbackConnection(Server.Port());
    Globals->SetConnection(Connection.get());
    // Streams the messages shown to the user into the failure text, so a refused connection
    // explains itself in the test log.
    ASSERT_EQ(Globals->Connection(), Connection.get())
        << Globals->MessageTexts().join('\n').toStdString();
    EXPECT_EQ(Globals->CurrentChannel(), Globals->TCPChannel());
    EXPECT_EQ(Globals->TCPChannel()->Port(), Server.Port());
    EXPECT_TRUE(Globals->Shown.isEmpty());
    EXPECT_EQ(Globals->StatusDisplay.Steps,
              QStringList({"Begin", "Attempting to connect to server...", "End"}));
    // The exact list fixes the order: the communication test asks for the status first, then the
    // version is compared, then the plug-ins. A refusal at one step keeps the later calls from
    // being made.
    EXPECT_EQ(Server.State().Calls, QStringList({"ServerStatus", "VersionCheck", "PlugInCheck"}));
    EXPECT_EQ(Server.State().Versions, QStringList(Globals->Version));

    // Made before or after the connection, a service client calls the session's server.
    TLoginSvcClient After;
    for (const TLoginSvcClient *Client : {&Before, &After}) {
        EXPECT_EQ(Client->RemoteSvc()->Channel().get(),
                  static_cast<IROTransportChannel *>(Globals->TCPChannel()));
        EXPECT_EQ(Client->RemoteSvc()->Message().get(), Globals->Message().get());
        EXPECT_EQ(Client->LoginSvc()->ServerStatus()->State(),
                  TLoginServerStatusState::lssAvailable);
    }
    // Creates a proxy directly from the globals, without a service client around it. The call on
    // it reaches the fake server, so channel and message were supplied by SvcCreate.
    const TInterfacePtr<ILoginSvc> Created =
        Globals->SvcCreate<ILoginSvc>(&ROCreateProxy<TLoginSvc_Proxy>);
    EXPECT_TRUE(Created->VersionCheck(QStringLiteral("1.2.3.4")));

    // The product's seven and the legacy service client exist while connected.
    EXPECT_TRUE(Globals->LoginSvc && Globals->LoginPostSvc && Globals->GeneralServerSvc &&
                Globals->LongProcessQueueSvc && Globals->ObjManSvc && Globals->TmpFileStorageSvc &&
                Globals->ServerToClientFileTransferQueueSvc);
    ASSERT_TRUE(Globals->LegacySvcClient);
    // Counted while connected, so it holds Before, After, the seven services and the legacy
    // client. The first two are still alive after leaving, which is why the count then falls by 8
    // and not by 10.
    const int Registered = ZOLTServiceList()->Count();

    // Both records are set back or noted before leaving, so that whatever the step below adds can
    // be told from what connecting left behind.
    Globals->StatusDisplay.Steps.clear();
    const int CallsBefore = Server.State().Calls.size();
    Globals->SetConnection(nullptr);
    // The event director followed both changes, on the session's message.
    EXPECT_EQ(Globals->DirectorChannels,
              QList<IROTransportChannel *>({Globals->TCPChannel(), nullptr}));
    // Leaving shows no status and asks the server nothing.
    EXPECT_TRUE(Globals->StatusDisplay.Steps.isEmpty());
    EXPECT_EQ(Server.State().Calls.size(), CallsBefore);
    EXPECT_EQ(Globals->CurrentChannel(), nullptr);
    EXPECT_FALSE(Globals->LoginSvc);
    EXPECT_FALSE(Globals->LegacySvcClient);
    // The seven and the legacy client left the list.
    EXPECT_EQ(ZOLTServiceList()->Count(), Registered - 8);
    // Before still exists and stays registered, but its channel is taken away with the connection,
    // so it cannot go on calling the server that was left.
    EXPECT_EQ(Before.RemoteSvc()->Channel().get(), nullptr);
    EXPECT_EQ(MessageOf([&] { Globals->NextAutonumberID("EDICOUNT", QString()); }),
              "Exception: TKelvaAppGlobals: no connection to a server");
}

TEST_F(ZOLTSession, TheServiceNameOfAComponentIsWhatTheServerHears) {
    TFakeLoginServer Server;
    const auto Connection = LoopbackConnection(Server.Port());
    Globals->SetConnection(Connection.get());
    // The services of the globals exist only during a connection, so a failed one has to stop the
    // test before LongProcessQueueSvc is used below.
    ASSERT_NE(Globals->Connection(), nullptr);
    // The long-process queue of the framework's contract, under the product's service name:
    // the fake serves only "LoginSvc", so the name it refuses shows what went out.
    EXPECT_EQ(MessageOf([&] { Globals->LongProcessQueueSvc->ListAllProcesses(); }),
              "EROException: Unknown service \"LongProcessQueueSvc\"");
}

TEST_F(ZOLTSession, TheCommunicationTestTellsTheUserWhatWentWrongAndLeavesNoConnection) {
    // Given to the fake servers as their pass phrase. In the third case the connection names
    // another phrase, so the two sides disagree although both encrypt.
    const QString DefaultPassPhrase =
        CommunicationEndpointIncludeSharedConsts.DefaultEncryptionPassphrase;
    // One row per failure: how the server is set up, how the connection is set up, an optional
    // change of the server's state, and the exact text the user must see.
    struct TCase {
        const char *Name;
        TFakeLoginServer::TOptions Server;
        bool Encrypted;
        QString PassPhrase;
        // Left empty where the server behaves normally and the mismatch lies in the encryption
        // settings alone.
        std::function<void(TFakeLoginServer::TState &)> State;
        QString Expected;
    };
    const QList<TCase> Cases{
        {"encrypted, the server has no envelope",
         {},
         true,
         {},
         {},
         "This connection is set to encrypted but encryption does not appear to be enabled on "
         "the server.  Encryption should be enabled on the server or disabled on this "
         "connection."},
        {"plain, the server wants the envelope",
         {DefaultPassPhrase, true},
         false,
         {},
         {},
         "This connection is encrypted.  Encryption passphrase must be entered on connection "
         "definition."},
        {"another pass phrase",
         {DefaultPassPhrase, false},
         true,
         "not the server's",
         {},
         "The encryption passphrase specified for this connection is invalid.  Please provide "
         "the correct encryption passphrase and try again."},
        {"the server is unavailable",
         {},
         false,
         {},
         [](TFakeLoginServer::TState &S) {
             // Both values are needed: the state causes the refusal, and the message is appended
             // to the client's own sentence after a line break.
             S.State = TLoginServerStatusState::lssUnavailable;
             S.StatusMsg = QStringLiteral("Down for the nightly backup");
         },
         "Server is currently unavailable.  Message from server:\nDown for the nightly backup"},
        {"the status call fails",
         {},
         false,
         {},
         [](TFakeLoginServer::TState &S) { S.StatusError = QStringLiteral("disk full"); },
         "Unknown or unexpected communication error:\nAn exception of class Exception was raised "
         "on the server: disk full"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A server for each row, so the calls it recorded belong to that row and the check for
        // VersionCheck below cannot be upset by an earlier one.
        TFakeLoginServer Server(Case.Server);
        // Rows without a state change hold an empty std::function, and calling an empty one throws
        // std::bad_function_call.
        if (Case.State)
            Server.With(Case.State);
        Globals->Shown.clear();
        // Lives until the end of the round. By then the failed attempt has cleared the pointer to
        // it from the globals.
        const auto Connection = LoopbackConnection(Server.Port(), Case.Encrypted, Case.PassPhrase);
        Globals->SetConnection(Connection.get());
        EXPECT_EQ(Globals->Connection(), nullptr);
        EXPECT_EQ(Globals->CurrentChannel(), nullptr);
        ASSERT_EQ(Globals->Shown.size(), 1);
        EXPECT_EQ(Globals->Shown[0].Caption, "Error");
        EXPECT_EQ(Globals->Shown[0].Title, "Error");
        EXPECT_EQ(Globals->Shown[0].Kind, TZOLTMessageBoxKind::fkError);
        EXPECT_EQ(Globals->Shown[0].Message, Case.Expected);
        // The session stopped at the communication test.
        EXPECT_FALSE(Server.State().Calls.contains("VersionCheck"));
    }

    // Nobody there; a server of another protocol than the connection's: the user is told why.
    const quint16 Closed = ClosedPort();
    // The last row of the table left its message here, and the comparison below expects a list of
    // exactly one.
    Globals->Shown.clear();
    const auto Nobody = LoopbackConnection(Closed);
    Globals->SetConnection(Nobody.get());
    EXPECT_EQ(
        Globals->MessageTexts(),
        QStringList(NotContacted +
                    QStringLiteral("\n\nNothing is listening on 127.0.0.1 port %1.").arg(Closed)));
    // The status display is closed on failure as well. Without "End", the text about connecting
    // would stay in front of the user after the error.
    EXPECT_EQ(Globals->StatusDisplay.Steps.last(), "End");

    TFakeLoginServer TcpServer;
    const auto SuperTCP = LoopbackConnection(TcpServer.Port());
    // The server speaks plain TCP, so changing the type makes the two protocols differ. The port
    // does answer this time, and the message therefore gives another reason than the one for a
    // closed port.
    SuperTCP->ConnectionType = TZOLTConnectionConnectionType::sctSuperTCP;
    Globals->Shown.clear();
    Globals->SetConnection(SuperTCP.get());
    EXPECT_EQ(Globals->Connection(), nullptr);
    EXPECT_EQ(Globals->MessageTexts(),
              QStringList(NotContacted + QStringLiteral("\n\nThe server on 127.0.0.1 port %1 "
                                                        "does not speak SuperTCP (a TCP server?).")
                                             .arg(TcpServer.Port())));
}

TEST_F(ZOLTSession, EncryptionUsesTheConnectionsPassPhraseOrTheDefaultSettingAndNeverLingers) {
    // The second option makes the server insist on the envelope, so a connection can succeed only
    // if its messages were encrypted with this phrase.
    TFakeLoginServer Server({QStringLiteral("our own phrase"), true});
    // The connection names none: the product's setting serves.
    Globals->SetDefaultEncryptionPassphrase(QStringLiteral("our own phrase"));
    // Encrypted, but without a phrase of its own, which makes the session fall back on the default
    // set just above.
    const auto Encrypted = LoopbackConnection(Server.Port(), true);
    Globals->SetConnection(Encrypted.get());
    ASSERT_EQ(Globals->Connection(), Encrypted.get())
        << Globals->MessageTexts().join('\n').toStdString();
    // Exactly one envelope: messages must not be wrapped twice.
    EXPECT_EQ(Globals->BinMessage()->Envelopes().size(), 1);
    EXPECT_EQ(Globals->BinMessage()->Envelopes()[0]->EnvelopeMarker(), "KelvaroStrongEncryption");

    const auto Named = LoopbackConnection(Server.Port(), true, QStringLiteral("our own phrase"));
    // With the default now wrong for this server, the next connection can succeed only through the
    // phrase it names itself. That shows that the connection's phrase goes before the setting.
    Globals->SetDefaultEncryptionPassphrase(QStringLiteral("something else"));
    Globals->SetConnection(Named.get());
    EXPECT_EQ(Globals->Connection(), Named.get())
        << Globals->MessageTexts().join('\n').toStdString();

    // A plain connection after an encrypted one sends plain messages: this server refuses them.
    const auto Plain = LoopbackConnection(Server.Port());
    // The order matters: an envelope left over from the connection before would encrypt these
    // messages too, and the server would accept them. The refusal proves that it was removed.
    Globals->SetConnection(Plain.get());
    EXPECT_TRUE(Globals->BinMessage()->Envelopes().isEmpty());
    EXPECT_EQ(Globals->Connection(), nullptr);
    // value(0) gives a default string when the list is empty, so a missing message fails this
    // check instead of reading past the end.
    EXPECT_TRUE(Globals->MessageTexts().value(0).startsWith("This connection is encrypted."));
}

TEST_F(ZOLTSession, TheWorkstationSettingsGiveTheDefaultPassPhraseAndTheVersionSwitch) {
    EXPECT_EQ(Globals->DefaultEncryptionPassphrase(), "3F9A7D2E-61B4-4C0A-9E57-B8D2C4F1A063");
    EXPECT_FALSE(Globals->IgnoreVersionCheck());
    EXPECT_TRUE(Globals->ICD10()) << "nobody is exempt from ICD-10 by default";
    EXPECT_TRUE(KelvaICD10());
    // The globals are installed process-wide, so the fixture's own set has to go before a second
    // one takes its place.
    Globals.Reset();

    // Built by hand and not through the holder, because the settings have to be entered between
    // creation and Initialize.
    auto *Configured = CreateZOLTGlobals<TTestSessionGlobals>(nullptr, nullptr);
    Configured->WorkstationSettings.insert("Main/IgnoreVersionCheck", "True");
    Configured->WorkstationSettings.insert("Main/DefaultEncryptionPassphrase", "site phrase");
    // The blanks around the ID are deliberate: the customer is set below as "C-17" and must still
    // count as exempt, so the comparison ignores them.
    Configured->WorkstationSettings.insert("Main/ICD10ExemptCustomerID", " C-17 ");
    SetZOLTGlobals(Configured);
    Configured->Initialize();
    EXPECT_TRUE(Configured->IgnoreVersionCheck());
    EXPECT_EQ(Configured->DefaultEncryptionPassphrase(), "site phrase");
    Configured->CustomerID = QStringLiteral("C-17");
    EXPECT_FALSE(KelvaICD10()) << "the exempt customer codes in ICD-9";
    // The customer is compared at each call and not once at Initialize: changing C-17 to C-18
    // turns the answer round without a new set-up.
    Configured->CustomerID = QStringLiteral("C-18");
    EXPECT_TRUE(KelvaICD10());
    // Undone in the reverse order of the set-up. The accessor is cleared before the delete, so
    // that it never points at freed globals.
    Configured->Finalize();
    SetZOLTGlobals(nullptr);
    delete Configured;
}

TEST_F(ZOLTSession, AVersionMismatchIsRefusedUnlessVersionChecksAreIgnored) {
    TFakeLoginServer Server;
    Server.With([](TFakeLoginServer::TState &S) { S.VersionMatches = false; });
    // A fixed version, so that the expected message can be written out in full.
    Globals->Version = QStringLiteral("9.8.7.6");
    const auto Connection = LoopbackConnection(Server.Port());
    // Built once and used for both halves: the refusal and the warning carry the same text and
    // differ in caption, kind and the added explanation.
    const QString Expected = QStringLiteral("Client and server versions do not match.\r\n\r\n"
                                            "Server: 127.0.0.1\r\nPort: %1\r\n"
                                            "Client Version: 9.8.7.6")
                                 .arg(Server.Port());

    Globals->SetConnection(Connection.get());
    EXPECT_EQ(Globals->Connection(), nullptr);
    ASSERT_EQ(Globals->Shown.size(), 1);
    EXPECT_EQ(Globals->Shown[0].Caption, "Error");
    EXPECT_EQ(Globals->Shown[0].Message, Expected);
    EXPECT_EQ(Globals->Shown[0].Kind, TZOLTMessageBoxKind::fkError);
    // The version check comes before the plug-in check, so a refused version means the server is
    // never asked about plug-ins.
    EXPECT_FALSE(Server.State().Calls.contains("PlugInCheck"));

    Globals->Shown.clear();
    // The same server and connection again, with the switch as the one difference. The mismatch is
    // still reported, but as a warning, and the session stays connected.
    Globals->SetIgnoreVersionCheck(true);
    Globals->SetConnection(Connection.get());
    EXPECT_EQ(Globals->Connection(), Connection.get());
    ASSERT_EQ(Globals->Shown.size(), 1);
    EXPECT_EQ(Globals->Shown[0].Caption, "Warning!");
    EXPECT_EQ(Globals->Shown[0].Title, "Warning!");
    EXPECT_EQ(Globals->Shown[0].Message, Expected);
    EXPECT_EQ(Globals->Shown[0].SolutionTitle, "Explanation");
    EXPECT_TRUE(Globals->Shown[0].Solution.startsWith(
        "This client is configured to ignore version checking errors."));
    EXPECT_EQ(Globals->Shown[0].Kind, TZOLTMessageBoxKind::fkWarning);
    // It went on to the plug-in check.
    EXPECT_EQ(Server.State().Calls.last(), "PlugInCheck");
}

TEST_F(ZOLTSession, ThePlugInCheckSendsTheCheckListAndShowsTheServersRefusal) {
    TFakeLoginServer Server;
    Server.With([](TFakeLoginServer::TState &S) {
        S.PlugInsPass = false;
        S.FailedMessage = QStringLiteral("The server lacks KVCharts.kvp");
    });
    // A reference to the list that the session itself sends, not a copy, so the entry added here
    // takes part in the check.
    TZOLTPlugInCheckList &CheckList = ZOLTClientAndServerPlugInCheckList();
    const QString ID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    CheckList.AddToList(ID, QStringLiteral("/opt/kelva/KVCharts.kvp"));
    const auto Connection = LoopbackConnection(Server.Port());
    Globals->SetConnection(Connection.get());
    // Taken out as soon as the attempt is over, before the expectations, because the list does not
    // belong to the fixture and would carry the entry into later tests.
    CheckList.Remove(ID);

    EXPECT_EQ(Globals->Connection(), nullptr);
    EXPECT_EQ(Globals->MessageTexts(), QStringList("The server lacks KVCharts.kvp"));
    // Each plug-in travels as "ID=path" in one string. Contains is used because the list may hold
    // other entries besides this one.
    EXPECT_TRUE(Server.State().PlugIns.contains(ID + "=/opt/kelva/KVCharts.kvp"));
}

TEST_F(ZOLTSession, AHandedOverUpdateLeavesTheServerAndEndsTheClient) {
    TFakeLoginServer Server;
    Globals->UpdateWaiting = true;
    const auto Connection = LoopbackConnection(Server.Port());
    Globals->SetConnection(Connection.get());
    EXPECT_EQ(Globals->Connection(), nullptr);
    // The test globals record these steps instead of carrying them out, so the process lives on to
    // be checked. The order counts: the update status is started before the client ends.
    EXPECT_EQ(Globals->UpdateSteps, QStringList({"StartUpdateStatus", "Terminate"}));
    // The update is handled before the versions are compared, so a client about to be replaced
    // gets no message about a version mismatch.
    EXPECT_FALSE(Server.State().Calls.contains("VersionCheck"));
    EXPECT_FALSE(Globals->LegacySvcClient);
}

TEST_F(ZOLTSession, DiscoveryFillsTheConnectionInPlaceOrReportsThatNobodyAnswered) {
    TFakeLoginServer Server;
    TZOLTConnection Connection;
    Connection.ConnectionName = QStringLiteral("Find it");
    Connection.AutoDiscovery = true;
    Connection.DiscoveryPort = 18090;
    QString AskedFor;
    int AskedOn = 0;
    // Two servers answer, and the second has another address, type and port, so the values found
    // in the connection afterwards show which answer was taken. The lambda refers to locals of
    // this test and is replaced further down by one that captures nothing.
    Globals->Discover = [&](int Port, const QString &ServiceName) {
        AskedOn = Port;
        AskedFor = ServiceName;
        return QList<TZOLTConnectionDiscoveryItem>{
            {QStringLiteral("127.0.0.1"), TZOLTConnectionConnectionType::sctTCP,
             int(Server.Port())},
            {QStringLiteral("10.9.9.9"), TZOLTConnectionConnectionType::sctSuperTCP, 1}};
    };
    // Discovery writes its findings into this object. The caller keeps the same pointer and can
    // read address, port and type from it afterwards.
    Globals->SetConnection(&Connection);
    EXPECT_EQ(Globals->Connection(), &Connection)
        << Globals->MessageTexts().join('\n').toStdString();
    // The port asked is the one of this connection, 18090, and not the 8090 of the default
    // connection.
    EXPECT_EQ(AskedOn, 18090);
    EXPECT_EQ(AskedFor, "Kelvaro");
    // The first server to answer.
    EXPECT_EQ(Connection.ServerAddr, "127.0.0.1");
    EXPECT_EQ(Connection.Port, Server.Port());
    EXPECT_EQ(Connection.ConnectionType, TZOLTConnectionConnectionType::sctTCP);
    // Just the first two steps are compared, since the steps of the connection itself follow them.
    EXPECT_EQ(Globals->StatusDisplay.Steps.mid(0, 2),
              QStringList({"Begin", "Attempting AutoDiscovery..."}));

    // The connection already has an address from the first round, but AutoDiscovery is still set,
    // so the servers are searched for again and the old address is not used when nobody answers.
    Globals->Discover = [](int, const QString &) { return QList<TZOLTConnectionDiscoveryItem>(); };
    Globals->SetConnection(&Connection);
    EXPECT_EQ(Globals->Connection(), nullptr);
    ASSERT_EQ(Globals->Shown.size(), 1);
    EXPECT_EQ(Globals->Shown[0].Caption, "Problem");
    EXPECT_EQ(Globals->Shown[0].Title, "Server auto discovery failed");
    EXPECT_TRUE(Globals->Shown[0].Message.startsWith(
        "No servers responded to auto discovery broadcast request.  This could mean"));
}

TEST_F(ZOLTSession, OtherFailuresReachTheCallerWithTheConnectionCleared) {
    auto Connection = LoopbackConnection(1);
    // Set on the field after construction. 70000 lies above 65535, the highest TCP port; cut down
    // to 16 bits it would become 4464 and pass as valid, so the full number has to reach the
    // check.
    Connection->Port = 70000;
    // A faulty definition is thrown to the caller, unlike the failures of the communication test,
    // which are shown to the user. The connection is cleared and the status closed before the
    // exception gets out.
    EXPECT_EQ(MessageOf([&] { Globals->SetConnection(Connection.get()); }),
              "EConvertError: Invalid port number: 70000");
    EXPECT_EQ(Globals->Connection(), nullptr);
    EXPECT_EQ(Globals->StatusDisplay.Steps.last(), "End");

    // The status comes from the main form; without one it is a programming error.
    Globals->UseTestStatus = false;
    // Even leaving, which shows no step, needs the status interface, so the missing one is noticed
    // before anything else is done.
    EXPECT_EQ(MessageOf([&] { Globals->SetConnection(nullptr); }),
              "EAssertionFailed: Application.MainForm does not support IZOLTGlobalsStatus");
}

TEST_F(ZOLTSession, ALostSuperTCPSessionIsRetriedWhenTheUserConfirmsThePassword) {
    const Exception Lost(QStringLiteral("Session is not known to the server"));
    for (const bool Confirmed : {true, false}) {
        Globals->PasswordConfirmed = Confirmed;
        // Starts as the opposite of the expected answer. A handler that left Retry alone would
        // fail in both rounds.
        bool Retry = !Confirmed;
        // The handler is called directly, as the channel would on a lost session, so no server is
        // needed.
        Globals->SuperTCPChannel()->OnLoginNeeded(Globals->SuperTCPChannel(), Lost, Retry);
        EXPECT_EQ(Retry, Confirmed);
    }
}

TEST_F(ZOLTSession, AConnectionChangeRecreatesTheLegacyClientAndDropsAPendingBatch) {
    TFakeLoginServer Server;
    // The number to come back to at the end, taken before the first attempt.
    const int Unconnected = ZOLTServiceList()->Count();
    // A failed attempt comes first on purpose: it must not leave services in the list that the
    // final count would then show.
    const auto Failing = LoopbackConnection(ClosedPort());
    Globals->SetConnection(Failing.get());
    const auto Connection = LoopbackConnection(Server.Port());
    Globals->SetConnection(Connection.get());
    const TLegacySvcClient *First = Globals->LegacySvcClient.get();
    ASSERT_NE(First, nullptr);

    // Inside a transaction ExecSQL holds the statement back, which is why one is pending below and
    // nothing has gone to the server yet.
    LegacyDataSvcClient().StartTransaction();
    auto Statement = std::make_unique<TLegacySQL>();
    Statement->SetSQL(QStringLiteral("UPDATE Patients SET LastName = 'X'"));
    LegacyDataSvcClient().ExecSQL(std::move(Statement));
    ASSERT_EQ(LegacyDataSvcClient().PendingCount(), 1);

    // Same server and port, but another object. That is enough to count as a change, and the open
    // batch must not be carried into the new session.
    const auto Other = LoopbackConnection(Server.Port());
    Globals->SetConnection(Other.get());
    ASSERT_NE(Globals->LegacySvcClient, nullptr);
    // The statement is dropped, not sent, and the transaction ends with it. Otherwise a later
    // commit would run the update on a connection for which it was never meant.
    EXPECT_EQ(LegacyDataSvcClient().PendingCount(), 0);
    EXPECT_FALSE(LegacyDataSvcClient().InTransaction());
    // The legacy data client stays the process's one and follows the channel.
    EXPECT_EQ(LegacyDataSvcClient().RemoteSvc()->Channel().get(),
              static_cast<IROTransportChannel *>(Globals->TCPChannel()));

    // However often it connected, failed or not, leaving takes every service out again.
    Globals->SetConnection(nullptr);
    EXPECT_EQ(ZOLTServiceList()->Count(), Unconnected);
}

TEST_F(ZOLTSession, AServiceClientFreedAfterTheGlobalsTouchesNothingOfThem) {
    TFakeLoginServer Server;
    const auto Connection = LoopbackConnection(Server.Port());
    Globals->SetConnection(Connection.get());
    auto Client = std::make_unique<TLoginSvcClient>();
    // Counts the client made above and the eight services of the session. The globals take their 8
    // out, the client takes out itself, hence the - 1 - 8 at the end.
    const int Registered = ZOLTServiceList()->Count();
    Globals.Reset();
    // The list outlives the globals but holds no channel of theirs.
    EXPECT_EQ(ZOLTServiceList()->Channel().get(), nullptr);
    // The client's destructor runs when the globals are already gone. It has to take itself off
    // the list without going through them.
    Client.reset();
    EXPECT_EQ(ZOLTServiceList()->Count(), Registered - 1 - 8);
}

namespace {
class TRecordingRouteReceiver : public TInterfacedObject, public IZOLTGlobalsRoute {
    KV_INTERFACES(TInterfacedObject, IZOLTGlobalsRoute)

public:
    void SendRoute(TZOLTNewRoute *NewRoute, IZOLTAutoRouteCallback *Callback) override {
        // The name is copied, so the record stays valid whatever the sender does with its route
        // afterwards.
        Routes << NewRoute->RouteInfo.Name;
        Callbacks << Callback;
    }
    QStringList Routes;
    QList<IZOLTAutoRouteCallback *> Callbacks;
};
} // namespace

// A plain TEST without the fixture, because the first check needs a process in which no globals
// are installed.
TEST(ZOLTRoutes, TheProductGlobalsHandARouteToTheModuleThatInstalledRouting) {
    // Taken before the route is built, so the time stamp the route gives itself cannot be earlier.
    // Equal is allowed, as both may fall on the same tick of the clock.
    const TDateTime Before = Now();
    TZOLTNewRoute Route;
    Route.RouteInfo.Name = QStringLiteral("Note for Dr. M\u00FCller");
    EXPECT_GE(Route.RouteInfo.DateTime.Value(), Before.Value());
    EXPECT_NE(Route.Stream(), nullptr);
    EXPECT_EQ(MessageOf([] { CheckZOLTGlobalsForRouteIntf(); }),
              "Exception: ZOLTGlobals does not support IZOLTGlobalsRoute!");
    // From here on there are globals, and the same check now gets past the interface and fails
    // later, at the missing hand-off.
    const TSessionGlobalsHolder Globals;
    // Until a module installs its hand-off, the globals say so.
    EXPECT_EQ(MessageOf([&] { CheckZOLTGlobalsForRouteIntf()->SendRoute(&Route, nullptr); }),
              "Exception: Route interface is nil.");
    auto *Receiver = NewInterfaced<TRecordingRouteReceiver>();
    Globals->Route = Receiver;
    CheckZOLTGlobalsForRouteIntf()->SendRoute(&Route, nullptr);
    EXPECT_EQ(Receiver->Routes, QStringList{Route.RouteInfo.Name});
    EXPECT_EQ(Receiver->Callbacks, QList<IZOLTAutoRouteCallback *>{nullptr});
    // Receiver is not used beyond this point, since giving up the route may free it.
    Globals->Route = nullptr;
}

TEST_F(ZOLTSession, TheProductImageMasterFindsTheFrameworksPicturesThroughItsLink) {
    TqnResImageMaster *Master = Globals->ResImageMasterKelva;
    ASSERT_NE(Master, nullptr);
    // The picture list must also be found by its component name, not just through the member.
    EXPECT_EQ(Globals->FindComponent(QStringLiteral("ResImageMasterKelva")),
              static_cast<TComponent *>(Master));
    EXPECT_EQ(Master->ResourceHandle(), ResourceModule(QStringLiteral("KVLib")));
    QImage Picture;
    EXPECT_TRUE(Master->RetrieveBitmap(QStringLiteral("ZOLTOkSmall"), &Picture));
    EXPECT_FALSE(Picture.isNull());
    // A size that no failed look-up would produce by itself. If the call had cleared the picture,
    // it would be 0 by 0 afterwards, so 3 by 3 shows that it was left alone.
    QImage Untouched(3, 3, QImage::Format_RGB32);
    EXPECT_FALSE(Master->RetrieveBitmap(QStringLiteral("NoSuchPicture"), &Untouched));
    EXPECT_EQ(Untouched.size(), QSize(3, 3));
}
