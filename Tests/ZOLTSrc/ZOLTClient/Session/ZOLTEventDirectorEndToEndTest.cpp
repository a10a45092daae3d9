// The event director against KVLocalServer: a row written by another session arrives as a bus
// message on the next poll while the data type is subscribed, also after a reconnection; the
// general server's events reach a handler through the director; the long-process queue answers.

#include "ZOLTEventDirectorTestSupport.h"

#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "WaitFor.h"

#include "uZOLTLongProcessQueueSvcClient.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTMessageInclude.h"

#include "RO/RO.h"
#include "RTL/DateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Another workstation: a session of its own that writes rows through the legacy data service.
struct TOtherSession : LocalServerLogin::TSession {
    explicit TOtherSession(LocalServerFixture &Server)
        : LocalServerLogin::TSession(Server)
        , Data(CoLegacyDataSvc::Create(Message, Channel)) {}
    void Execute(const QString &Sql) { LocalServerLogin::ExecuteSQL(*Data, Sql); }

    TInterfacePtr<ILegacyDataSvc> Data;
};

// The data-change messages of the bus, as "DataID kind ID".
class TChangeRecorder : public TInterfacedObject, public IZOLTMessageReceiver {
    KV_INTERFACES(TInterfacedObject, IZOLTMessageReceiver)
public:
    void HandMessageEx(TObject *, TZOLTMessage *Msg) override {
        static const char *const Kinds[] = {"added", "edited", "deleted"};
        if (const auto *Change = dynamic_cast<TZOLTMessageIntegerID *>(Msg))
            Lines << QStringLiteral("%1 %2 %3")
                         .arg(Msg->MessageTypeID, QLatin1String(Kinds[int(Change->ChangeType)]))
                         .arg(Change->ID);
    }
    QStringList Lines;
};

// Hears the general server's events through the director, as a window's handler would.
class TShutdownHandler : public TZOLTEventHandler, public IZOLTGeneralServerEvt {
    KV_INTERFACES(TZOLTEventHandler, IZOLTGeneralServerEvt)
public:
    static QStringList &Heard() {
        static QStringList List;
        return List;
    }
    void ServerShutdownWarning(qint32 MinutesUntil) override {
        Heard() << QStringLiteral("warning %1").arg(MinutesUntil);
    }
    void ServerShutdownNow() override { Heard() << QStringLiteral("now"); }
    void ServerShutdownCanceled() override { Heard() << QStringLiteral("canceled"); }
    void ServerShutdownInitiated() override { Heard() << QStringLiteral("initiated"); }

protected:
    ~TShutdownHandler() override = default;
    void NeedEventIDs(QStringList &List) override {
        List << QStringLiteral("ZOLTGeneralServerEvt");
    }
};

class ZOLTEventDirectorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder = NewInterfaced<TChangeRecorder>();
        Globals->MessageReceiverList->Add(TInterfacePtr<IZOLTMessageReceiver>(Recorder.get()));
    }
    void TearDown() override {
        Globals->MessageReceiverList->Remove(TInterfacePtr<IZOLTMessageReceiver>(Recorder.get()));
    }
    // Connected and logged in, as the login leaves the session.
    void Connect(TZOLTConnection &Connection) {
        Globals->SetConnection(&Connection);
        ASSERT_EQ(Globals->Connection(), &Connection)
            << Globals->MessageTexts().join('\n').toStdString();
    }
    void LogIn() {
        ASSERT_TRUE(LocalServerLogin::LogInAsAdministrator(
            *Globals->LoginSvc, *Server, LocalServerLogin::KelvaPlace(Globals->Version)));
    }

    TDirectorGlobalsHolder Globals;
    std::unique_ptr<LocalServerFixture> Server = std::make_unique<LocalServerFixture>(
        LocalServerFixture::DefaultProgram(),
        QStringList{QStringLiteral("--login-delay"), QStringLiteral("0")});
    TInterfacePtr<TChangeRecorder> Recorder;
};

} // namespace

TEST_F(ZOLTEventDirectorEndToEnd, ARowWrittenElsewhereArrivesOnTheNextPollWhileSubscribed) {
    const auto Connection = LoopbackConnection(Server->Port());
    ASSERT_NO_FATAL_FAILURE(Connect(*Connection));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    TZOLTEventDirector *Director = ZOLTEventDirector();
    ASSERT_NE(Director, nullptr);
    Director->SetPollIntervalInMS(20);
    // A window opened before the session was established.
    Director->AddDataTypeID(QStringLiteral("Patients"));
    Director->SetActive(true);

    TOtherSession Other(*Server);
    ASSERT_TRUE(Other.LoggedIn);
    Other.Execute(QStringLiteral("INSERT INTO Patients (PatientID, LastName) VALUES (71, 'Lee')"));
    ASSERT_TRUE(WaitFor([&] { return !Recorder->Lines.isEmpty(); }));
    EXPECT_EQ(Recorder->Lines, QStringList({"Patients added 71"}));

    // The window closed: this session no longer hears of patients.
    Director->RemoveDataTypeID(QStringLiteral("Patients"));
    Other.Execute(QStringLiteral("UPDATE Patients SET LastName = 'Ray' WHERE PatientID = 71"));
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(Recorder->Lines, QStringList({"Patients added 71"}));

    // A reconnection deactivates the director; its next activation subscribes again.
    Director->AddDataTypeID(QStringLiteral("Patients"));
    const auto Again = LoopbackConnection(Server->Port());
    ASSERT_NO_FATAL_FAILURE(Connect(*Again));
    EXPECT_FALSE(Director->Active());
    Director->SetActive(true);
    Other.Execute(QStringLiteral("DELETE FROM Patients WHERE PatientID = 71"));
    ASSERT_TRUE(WaitFor([&] { return Recorder->Lines.size() >= 2; }));
    EXPECT_EQ(Recorder->Lines, QStringList({"Patients added 71", "Patients deleted 71"}));
    Globals->SetConnection(nullptr);
}

TEST_F(ZOLTEventDirectorEndToEnd, TheGeneralServersEventsReachAHandlerThroughTheDirector) {
    const auto Connection = LoopbackConnection(Server->Port());
    ASSERT_NO_FATAL_FAILURE(Connect(*Connection));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ZOLTEventDirector()->SetPollIntervalInMS(20);
    ZOLTEventDirector()->SetActive(true);

    TShutdownHandler::Heard().clear();
    auto *Handler = TZOLTSingletonObject::Create<TShutdownHandler>();
    Globals->GeneralServerSvc->ScheduleShutdown(TDateTime(Now().Value() + 5.0 / (24 * 60)));
    Globals->GeneralServerSvc->CancelShutdown();
    ASSERT_TRUE(WaitFor([] { return TShutdownHandler::Heard().size() >= 3; }));
    EXPECT_EQ(TShutdownHandler::Heard(), QStringList({"initiated", "warning 5", "canceled"}));
    Handler->Free();

    // The long-process queue: under the product's name for the session, under the framework's
    // for a service client; the server runs none yet.
    auto *All = TZOLTSingletonObject::Create<TZOLTLongProcessQueueAllEventHandler>();
    All->Free();
    TZOLTLongProcessQueueSvcClient Client;
    EXPECT_EQ(Client.LongProcessQueueSvc()->ListAllProcesses()->Count(), 0);
    Globals->SetConnection(nullptr);
}
