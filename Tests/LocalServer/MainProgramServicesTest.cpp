// What the main program asks of the server: emergency access (refused, audited, honoured by the
// server's own permission checks), the inbox and task counts, the database version, and the
// administrators' broadcast and forced logout reaching the sessions they are meant for.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "LocalDatabase.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerAdminLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/EventReceiver.h"
#include "RO/RO.h"
#include "QStringPrinting.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

using LocalServerLogin::TDatabaseFile;

// The front desk's ID in the demo data, used in the SQL below and expected in the log rows.
constexpr qint32 FrontDeskUserID = 10;
// This and the next are only the beginning of an exception text, compared with startsWith, so the
// wording after the class name may change without breaking these tests.
const QString Denied = QStringLiteral("EZOLTPermissionDenied: ");
const QString NotKnown = QStringLiteral("EROSessionNotFound: ");

// What a session's polls brought of the user sink, one line per event.
class TUserEvents : public TInterfacedObject, public IZOLTGeneralUserEvt {
    KV_INTERFACES(TInterfacedObject, IZOLTGeneralUserEvt)
public:
    // Events end up as text in the order they arrive, so a test can compare a whole poll with one
    // list.
    void BroadcastMessage(const QString &Msg) override {
        Lines << QStringLiteral("message ") + Msg;
    }
    void ForceLogout() override { Lines << QStringLiteral("force logout"); }

    QStringList Lines;
};

// The caller owns the array. The tests pass it on with get() from a temporary, so it lives until
// the end of that one statement, which covers the call.
std::unique_ptr<TZOLTStringArray> IDs(const QStringList &ids) {
    auto array = std::make_unique<TZOLTStringArray>();
    for (const QString &id : ids)
        array->Add(id);
    return array;
}

// One client of the server with the services these tests call and an event receiver for the
// user sink.
struct TClient {
    // A constructor cannot use the ASSERT macros, so the result of the login is kept in LoggedIn
    // for the caller to check.
    TClient(LocalServerFixture &server, const QString &userName, const QString &password)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Login(CoLoginSvc::Create(Message, Channel))
        , Post(CoLoginPostSvc::Create(Message, Channel))
        , Data(CoLegacyDataSvc::Create(Message, Channel))
        , Legacy(CoLegacySvc::Create(Message, Channel))
        , Events(CoZOLTEventSvc::Create(Message, Channel))
        , General(CoGeneralServerSvc::Create(Message, Channel))
        , Sessions(CoSessionAdminSvc::Create(Message, Channel))
        , Noted(NewInterfaced<TUserEvents>())
        , UserName(userName)
        , Password(password) {
        // The user name and password are members and are set by the time the body runs, which
        // LogIn needs.
        LoggedIn = LogIn();
        Receiver.SetMessage(Message);
        Receiver.SetChannel(Channel);
        Receiver.SetServiceName(QStringLiteral("ZOLTEventSvc"));
        // This only ties the sink's name to the object that notes its events on the client's side.
        // The server sends broadcasts to a session once RegisterEventIDs has been called as well.
        Receiver.RegisterEventHandler(QStringLiteral("ZOLTGeneralUserEvt"), Noted.get());
    }
    ~TClient() {
        // The handler was handed over as a plain pointer, so it is taken back while Noted still
        // exists.
        Receiver.UnregisterEventHandler(QStringLiteral("ZOLTGeneralUserEvt"), Noted.get());
    }

    // May be called again after a logout: it uses the same message, so the new session belongs to
    // the same client ID.
    bool LogIn() {
        return LocalServerLogin::LogIn(*Login, UserName, Password, LocalServerLogin::KelvaPlace());
    }
    void Execute(const QString &sql) { LocalServerLogin::ExecuteSQL(*Data, sql); }
    QStringList Poll() {
        // Emptied first, so the result holds what this poll brought and nothing from an earlier
        // one.
        Noted->Lines.clear();
        Receiver.Poll();
        return Noted->Lines;
    }
    std::pair<qint32, qint32> Counts() {
        // No count can be -1, so a value the server did not fill in would not pass for an empty
        // inbox.
        qint32 inbox = -1, tasks = -1;
        Legacy->InboxTaskCounts(inbox, tasks);
        return {inbox, tasks};
    }

    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILoginSvc> Login;
    TInterfacePtr<ILoginPostSvc> Post;
    TInterfacePtr<ILegacyDataSvc> Data;
    TInterfacePtr<ILegacySvc> Legacy;
    TInterfacePtr<IZOLTEventSvc> Events;
    TInterfacePtr<IGeneralServerSvc> General;
    TInterfacePtr<ISessionAdminSvc> Sessions;
    TInterfacePtr<TUserEvents> Noted;
    QString UserName;
    QString Password;
    // Declared after Message, Channel and Noted, so it is destroyed before the objects it works
    // with.
    TROEventReceiver Receiver;
    bool LoggedIn = false;
};

// A server per test: sessions, emergency access and the log are state the tests change.
class MainProgramServices : public ::testing::Test {
protected:
    // The server comes first, since the clients need its port and its generated passwords. A login
    // delay of 0 keeps failed logins from holding up later ones. If an assertion fails here, the
    // test's body does not run.
    void SetUp() override {
        Server = std::make_unique<LocalServerFixture>(
            LocalServerFixture::DefaultProgram(),
            QStringList{QStringLiteral("--login-delay"), QStringLiteral("0")});
        Admin = std::make_unique<TClient>(*Server, QStringLiteral("admin"),
                                          LocalServerLogin::AdministratorPassword(*Server));
        FrontDesk = std::make_unique<TClient>(
            *Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
        ASSERT_TRUE(Admin->LoggedIn);
        ASSERT_TRUE(FrontDesk->LoggedIn);
        Db = std::make_unique<TDatabaseFile>(Server->DatabaseFile());
    }
    // Goes backwards through SetUp: the clients, which hold channels to the server, go while it
    // still runs.
    void TearDown() override {
        FrontDesk.reset();
        Admin.reset();
        Db.reset();
        Server.reset();
    }

    // Gives the entries of one type, oldest first, each as user ID and description joined by a
    // bar. An empty list means that nothing was logged.
    QStringList LogRows(const QString &typeID) {
        return Db->Rows(QStringLiteral("SELECT USERID, LOGDESCRIPTION FROM DataLog WHERE "
                                       "TYPEID = '%1' ORDER BY LOGID")
                            .arg(typeID));
    }

    std::unique_ptr<LocalServerFixture> Server;
    std::unique_ptr<TClient> Admin;
    std::unique_ptr<TClient> FrontDesk;
    std::unique_ptr<TDatabaseFile> Db;
};

} // namespace

TEST_F(MainProgramServices, EmergencyAccessIsForMarkedUsersAuditedAndPassesTheServersChecks) {
    // The staff lack "Configure - Groups and Users", which the server checks on user rows.
    const QString editUser =
        QStringLiteral("UPDATE Users SET FirstName = 'Front' WHERE UserID = %1")
            .arg(FrontDeskUserID);
    // The starting point: without emergency access the update must fail, or its success further
    // down would prove nothing.
    EXPECT_NE(MessageOf([&] { FrontDesk->Execute(editUser); }), "no exception");

    EXPECT_TRUE(MessageOf([&] { FrontDesk->Post->EmergencyAccess(true); }).startsWith(Denied));
    // The refusal itself leaves no entry of this type; the first one appears when the access is
    // really switched on.
    EXPECT_EQ(LogRows(QStringLiteral("EMERGENCYACCESSENABLED")), QStringList());

    Admin->Execute(QStringLiteral("UPDATE Users SET EMERGENCYACCESSAVAILABLE = 'T' WHERE "
                                  "UserID = %1")
                       .arg(FrontDeskUserID));
    // The front desk has been logged in since SetUp. The mark the admin has just set counts at
    // once, without a new login.
    FrontDesk->Post->EmergencyAccess(true);
    EXPECT_EQ(LogRows(QStringLiteral("EMERGENCYACCESSENABLED")),
              QStringList({QStringLiteral("%1|Emergency Access Enabled").arg(FrontDeskUserID)}));
    // The very statement refused above now passes, so the server's own check takes the session's
    // emergency access into account.
    EXPECT_EQ(MessageOf([&] { FrontDesk->Execute(editUser); }), "no exception");
    // Switching on again changes nothing and logs nothing.
    FrontDesk->Post->EmergencyAccess(true);
    EXPECT_EQ(LogRows(QStringLiteral("EMERGENCYACCESSENABLED")).size(), 1);

    FrontDesk->Post->EmergencyAccess(false);
    EXPECT_EQ(LogRows(QStringLiteral("EMERGENCYACCESSDISABLED")),
              QStringList({QStringLiteral("%1|Emergency Access Disabled").arg(FrontDeskUserID)}));
    // Refused again right after switching off; nothing of the access is left in the session.
    EXPECT_NE(MessageOf([&] { FrontDesk->Execute(editUser); }), "no exception");

    // It is the session's: a new login starts without it.
    FrontDesk->Post->EmergencyAccess(true);
    FrontDesk->Post->Logout();
    // The logout happened with the access still on, and the same client logs in. The refusal below
    // shows that it was not carried over.
    ASSERT_TRUE(FrontDesk->LogIn());
    EXPECT_NE(MessageOf([&] { FrontDesk->Execute(editUser); }), "no exception");
}

TEST_F(MainProgramServices, InboxAndTaskCountsAreTheUsersOwn) {
    EXPECT_EQ(Admin->Counts(), std::make_pair(0, 0));

    // Open tasks of the user and of every user (0) count; completed ones and others' do not.
    Admin->Execute(QStringLiteral(
        "INSERT INTO Tasks (TASKID, TASKTYPE, USERID, TASKSTATUS) VALUES ('T1', 'SGN', 1, 'O'), "
        "('T2', 'SGN', 0, 'O'), ('T3', 'SGN', 1, 'C'), ('T4', 'SGN', 10, 'O'), "
        "('T5', 'SGN', 10, 'O')"));
    // The inbox is the document module's table: until it exists there is nothing to count.
    EXPECT_EQ(Admin->Counts(), std::make_pair(0, 2));
    // The front desk has its own T4 and T5 and the shared T2, which makes 3. The admin's 2 above
    // are T1 and T2, as T3 is completed.
    EXPECT_EQ(FrontDesk->Counts(), std::make_pair(0, 3));

    // Created while the server runs: the next count must find the table without a restart.
    Db->Exec(QStringLiteral("CREATE TABLE Comms (COMMUNICATIONID TEXT PRIMARY KEY, COMMFOLDERID "
                            "TEXT, USERID INTEGER, BEENREAD TEXT)"));
    // Unread messages in folder '-1' count, and a missing BEENREAD is as good as 'F'. The front
    // desk has C1 and C2; C3 is read and C4 lies in another folder. C5 alone belongs to the admin,
    // so the inboxes are 2 and 1.
    Db->Exec(QStringLiteral("INSERT INTO Comms VALUES ('C1', '-1', 10, 'F'), ('C2', '-1', 10, "
                            "NULL), ('C3', '-1', 10, 'T'), ('C4', '-3', 10, 'F'), "
                            "('C5', '-1', 1, 'F')"));
    EXPECT_EQ(FrontDesk->Counts(), std::make_pair(2, 3));
    EXPECT_EQ(Admin->Counts(), std::make_pair(1, 2));

    FrontDesk->Post->Logout();
    EXPECT_TRUE(MessageOf([&] { FrontDesk->Counts(); }).startsWith(NotKnown));
}

TEST_F(MainProgramServices, TheDatabaseVersionIsTheSchemasAndCannotBeSetToAnother) {
    // Taken from the database code itself, so the test stays right when the schema gets a new
    // version.
    const qint32 version = qint32(TLocalDatabase::LatestSchemaVersion());
    // Two services offer the version, and both must give the same number. Reading it needs no
    // administrator.
    EXPECT_EQ(CoDatabaseAdminSvc::Create(FrontDesk->Message, FrontDesk->Channel)->DBVersionGet(),
              version);
    EXPECT_EQ(CoZOLTDatabaseAdminSvc::Create(Admin->Message, Admin->Channel)->DBVersionGet(),
              version);

    const auto staff = CoDatabaseAdminSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    // The staff may not set even the version that is already there, so the refusal is about the
    // user and not the value.
    EXPECT_TRUE(MessageOf([&] { staff->DBVersionSet(version); }).startsWith(Denied));
    const auto admin = CoDatabaseAdminSvc::Create(Admin->Message, Admin->Channel);
    // Setting the present version is accepted and has no effect; the loop below tries the
    // neighbours on both sides, zero and a negative number.
    EXPECT_EQ(MessageOf([&] { admin->DBVersionSet(version); }), "no exception");
    for (const qint32 other : {version - 1, version + 1, 0, -1})
        EXPECT_TRUE(MessageOf([&] {
                        admin->DBVersionSet(other);
                    }).startsWith(QStringLiteral("EDBVersionNewValueInvalid: ")))
            << other;
    // Read once more, because a refused value must not have been stored either.
    EXPECT_EQ(admin->DBVersionGet(), version);
}

TEST_F(MainProgramServices, ABroadcastIsForAdministratorsAndReachesTheSessionsOfTheSink) {
    // A second session of the admin that never calls RegisterEventIDs. Its receiver has a handler
    // like the others, so an empty poll means that the server sent it nothing.
    TClient deaf(*Server, QStringLiteral("admin"), Admin->Password);
    ASSERT_TRUE(deaf.LoggedIn);
    Admin->Events->RegisterEventIDs(IDs({QStringLiteral("ZOLTGeneralUserEvt")}).get());
    // Written in lower case on purpose: the sink's name is matched without regard to case.
    FrontDesk->Events->RegisterEventIDs(IDs({QStringLiteral("zoltgeneraluserevt")}).get());

    // The refused "hi" must not reach anyone; the polls below would show it as an additional line.
    EXPECT_TRUE(MessageOf([&] {
                    FrontDesk->General->BroadcastMessage(QStringLiteral("hi"));
                }).startsWith(Denied));
    Admin->General->BroadcastMessage(QStringLiteral("Back up at noon"));
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"message Back up at noon"}));
    // The sender is registered for the sink too and gets its own message back.
    EXPECT_EQ(Admin->Poll(), QStringList({"message Back up at noon"}));
    EXPECT_EQ(deaf.Poll(), QStringList());
}

TEST_F(MainProgramServices, AKilledSessionIsToldToLogOutAndServedNothingElse) {
    EXPECT_TRUE(MessageOf([&] { FrontDesk->Sessions->GetSessions(); }).startsWith(Denied));
    const std::unique_ptr<TZOLTSessionAdminSessions> sessions = Admin->Sessions->GetSessions();
    // The two sessions opened in SetUp, the admin's own among them. Asserted, as the search below
    // goes through them.
    ASSERT_EQ(sessions->Count(), 2);
    QString frontDeskID;
    for (int i = 0; i < sessions->Count(); ++i) {
        const TZOLTSessionAdminSession *s = sessions->GetItems(i);
        EXPECT_EQ(s->AppName(), "Kelva");
        // The listed database name is the file's name without folder and extension, not the
        // connection name used for the login.
        EXPECT_EQ(s->DatabaseName(), QFileInfo(Server->DatabaseFile()).completeBaseName());
        EXPECT_FALSE(s->IPAddress().isEmpty());
        EXPECT_GT(s->Created().Value(), 0);
        EXPECT_GE(s->LastAccessed().Value(), s->Created().Value());
        // The description begins with the user's name, which is how the right session is found. If
        // none fits, the ID stays empty and the assertion after the loop stops the test before
        // anything is killed.
        if (s->Description().startsWith(QStringLiteral("frontdesk")))
            frontDeskID = s->SessionID();
    }
    ASSERT_TRUE(frontDeskID.startsWith(u'{')) << frontDeskID.toStdString();
    EXPECT_EQ(frontDeskID, frontDeskID.toUpper());

    EXPECT_TRUE(
        MessageOf([&] { FrontDesk->Sessions->KillSession(frontDeskID); }).startsWith(Denied));
    // Two kinds of wrong ID: this one is no GUID at all, the next is well formed but belongs to no
    // session. Each gives an error instead of passing silently.
    EXPECT_TRUE(MessageOf([&] {
                    Admin->Sessions->KillSession(QStringLiteral("nonsense"));
                }).startsWith(QStringLiteral("EROException: ")));
    EXPECT_TRUE(MessageOf([&] {
                    Admin->Sessions->KillSession(
                        QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
                }).startsWith(QStringLiteral("EROException: ")));

    // Not registered for the sink: the forced logout is meant for that session whatever it asked.
    Admin->Sessions->KillSession(frontDeskID);
    // For ordinary calls the session is gone at once, even before the client has heard of the
    // forced logout.
    EXPECT_TRUE(MessageOf([&] { FrontDesk->Counts(); }).startsWith(NotKnown));
    EXPECT_TRUE(MessageOf([&] { FrontDesk->Post->GetUserInfo(); }).startsWith(NotKnown));
    // The poll is the exception: it is still answered after the two refusals above, for otherwise
    // the client could never learn that it has to log out.
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"force logout"}));
    EXPECT_EQ(Admin->Poll(), QStringList());
    // The killed session is no longer listed, although its client has not logged out yet.
    EXPECT_EQ(Admin->Sessions->GetSessions()->Count(), 1);
    // The kill is audited as a logout of the front desk, with the admin in the reason. The row is
    // there before the client itself reacts.
    EXPECT_EQ(Db->Rows(QStringLiteral("SELECT UserName, Reason FROM LoginAudit WHERE Event = "
                                      "'Logout'")),
              QStringList({"frontdesk|ended by admin"}));
    // A session can be killed once; its ID is then as unknown as the invented one above.
    EXPECT_TRUE(MessageOf([&] {
                    Admin->Sessions->KillSession(frontDeskID);
                }).startsWith(QStringLiteral("EROException: ")));

    // The client logs out as told, and its user may log in again.
    EXPECT_EQ(MessageOf([&] { FrontDesk->Post->Logout(); }), "no exception");
    // The same client object logs in again, so being killed does not shut out its client ID. The
    // count of 2 at the end shows a full new session.
    ASSERT_TRUE(FrontDesk->LogIn());
    EXPECT_EQ(FrontDesk->Counts(), std::make_pair(0, 0));
    EXPECT_EQ(Admin->Sessions->GetSessions()->Count(), 2);
}
