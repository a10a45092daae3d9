// The server's administration: SQL direct (permission, row limit, audit), the login security
// policies (ranges, password rules, lock and delay, session expiry, directory services), the
// long processes of the search indexes and the object archive, and the permission checks of the
// administration services.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerAdminLib_Intf.h"
#include "ZOLTServerLongProcessQueueLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerSQLDirectLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "RO/Types.h"
#include "QStringPrinting.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using LocalServerLogin::TDatabaseFile;

// An error reaches the tests as class name, colon and message, so startsWith on these prefixes
// pins the kind of the error and leaves its wording open.
const QString Denied = QStringLiteral("EZOLTPermissionDenied: ");
const QString NotKnown = QStringLiteral("EROSessionNotFound: ");

// One client of the server with the services the tests call. They share one message and one
// channel, so the login made through Login holds for calls through the others, while two clients
// have separate sessions.
struct TAdminClient {
    TAdminClient(LocalServerFixture &server, const QString &userName, const QString &password)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Login(CoLoginSvc::Create(Message, Channel))
        , Post(CoLoginPostSvc::Create(Message, Channel))
        , SQL(CoZOLTSQLDirectSvc::Create(Message, Channel))
        , Auth(CoZOLTUserAuthenticationAdminSvc::Create(Message, Channel))
        , Processes(CoZOLTLongProcessQueueSvc::Create(Message, Channel))
        , Indexes(CoZOLTSearchIndexAdminSvc::Create(Message, Channel))
        , Archive(CoZOLTObjManAdminSvc::Create(Message, Channel))
        , Version(CoZOLTDatabaseAdminSvc::Create(Message, Channel))
        , UserName(userName)
        , Password(password) {
        // Runs in the body because LogIn reads Login and UserName, which are set by then. A
        // refused login leaves LoggedIn false instead of throwing, which the lock test uses to
        // make its first failure.
        LoggedIn = LogIn(password);
    }

    bool LogIn(const QString &password) {
        return LocalServerLogin::LogIn(*Login, UserName, password, LocalServerLogin::KelvaPlace());
    }
    // The answer holds two datasets: DynamicDataset with the rows, and DynamicDatasetInfo with one
    // row telling their number and whether some were left out.
    TDAStreamedDataset Query(const QString &sql, const QString &name = "DynamicDataset") {
        const std::unique_ptr<TROBinaryMemoryStream> answer = SQL->SQLGetData(sql, true, -1);
        return TDAStreamReader(answer->Bytes()).ReadDataset(name);
    }

    // Members are initialized in the order of declaration, so Message and Channel have to stay
    // ahead of the services created from them.
    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILoginSvc> Login;
    TInterfacePtr<ILoginPostSvc> Post;
    TInterfacePtr<IZOLTSQLDirectSvc> SQL;
    TInterfacePtr<IZOLTUserAuthenticationAdminSvc> Auth;
    TInterfacePtr<IZOLTLongProcessQueueSvc> Processes;
    TInterfacePtr<IZOLTSearchIndexAdminSvc> Indexes;
    TInterfacePtr<IZOLTObjManAdminSvc> Archive;
    TInterfacePtr<IZOLTDatabaseAdminSvc> Version;
    QString UserName;
    QString Password;
    bool LoggedIn = false;
};

class ServerAdministration : public ::testing::Test {
protected:
    void SetUp() override {
        // A policy minute of 200 ms: locks and session expiry pass within a test.
        Server = std::make_unique<LocalServerFixture>(
            LocalServerFixture::DefaultProgram(),
            QStringList{QStringLiteral("--login-delay"), QStringLiteral("0"),
                        QStringLiteral("--policy-minute"), QStringLiteral("200"),
                        QStringLiteral("--process-keep"), QStringLiteral("200")});
        Admin = std::make_unique<TAdminClient>(*Server, QStringLiteral("admin"),
                                               LocalServerLogin::AdministratorPassword(*Server));
        FrontDesk = std::make_unique<TAdminClient>(
            *Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
        ASSERT_TRUE(Admin->LoggedIn);
        ASSERT_TRUE(FrontDesk->LoggedIn);
        // Opens the server's own database file, to see what was stored and to grant rights without
        // going through a service.
        Db = std::make_unique<TDatabaseFile>(Server->DatabaseFile());
    }
    // Releases the clients and the open database file before the server they belong to.
    void TearDown() override {
        FrontDesk.reset();
        Admin.reset();
        Db.reset();
        Server.reset();
    }

    // Fetches a new copy each time, owned by the caller. Changes to it take effect once
    // SetSettings has sent it.
    std::unique_ptr<TZOLTUserAuthenticationSettings> Policies() {
        return Admin->Auth->GetSettings();
    }

    std::unique_ptr<LocalServerFixture> Server;
    std::unique_ptr<TAdminClient> Admin;
    std::unique_ptr<TAdminClient> FrontDesk;
    std::unique_ptr<TDatabaseFile> Db;
};

} // namespace

TEST_F(ServerAdministration, SQLDirectIsTheAdministratorsCappedAndAuditedWithoutItsRows) {
    EXPECT_TRUE(MessageOf([&] { FrontDesk->SQL->GetDatabaseSchema(); }).startsWith(Denied));
    EXPECT_TRUE(MessageOf([&] { FrontDesk->Query("SELECT 1 AS X"); }).startsWith(Denied));
    EXPECT_TRUE(MessageOf([&] {
                    FrontDesk->SQL->ExecuteSQLCommand("DELETE FROM Patients");
                }).startsWith(Denied));

    // The schema: the tables with their declared fields, the password tables hidden.
    const std::unique_ptr<TZOLTSchema> schema = Admin->SQL->GetDatabaseSchema();
    // The patients pointer leads into the schema object, which has to outlive it; the ASSERT below
    // stops the test before a null pointer is used.
    QStringList names;
    const TZOLTSchemaTable *patients = nullptr;
    for (int i = 0; i < schema->Tables()->Count(); ++i) {
        names << schema->Tables()->GetItems(i)->TableName();
        if (names.last() == QLatin1String("Patients"))
            patients = schema->Tables()->GetItems(i);
    }
    EXPECT_FALSE(names.contains("UserPasswords"));
    EXPECT_FALSE(names.contains("PasswordHistory"));
    ASSERT_NE(patients, nullptr);
    EXPECT_GT(patients->Fields()->Count(), 2);

    // A command's affected rows; a failing one raises the database's message.
    const QString insert = "INSERT INTO Tasks (TASKID, TASKTYPE, USERID, TASKSTATUS) VALUES "
                           "('T1', 'SGN', 1, 'O'), ('T2', 'SGN', 1, 'O')";
    EXPECT_EQ(Admin->SQL->ExecuteSQLCommand(insert), 2);
    EXPECT_TRUE(MessageOf([&] {
                    Admin->SQL->ExecuteSQLCommand("UPDATE NoSuchTable SET X = 1");
                }).contains("NoSuchTable"));
    // The authorizer holds for the administrator too.
    EXPECT_TRUE(MessageOf([&] { Admin->Query("SELECT * FROM UserPasswords"); }).startsWith(Denied));

    // A query: its rows and the note that nothing was left out; beyond the limit, the first
    // 100,000 rows and the note.
    const TDAStreamedDataset two = Admin->Query("SELECT TASKID FROM Tasks");
    EXPECT_EQ(two.Rows.size(), 2u);
    // The recursion yields 100,005 rows, five more than the limit, so exactly 100,000 arrive. In
    // the info row column 0 is the number delivered and column 1 the flag that rows were left out.
    const std::unique_ptr<TROBinaryMemoryStream> answer = Admin->SQL->SQLGetData(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100005) "
        "SELECT x FROM n",
        true, -1);
    const TDAStreamReader reader(answer->Bytes());
    EXPECT_EQ(reader.ReadDataset("DynamicDataset").Rows.size(), 100000u);
    const TDAStreamedDataset info = reader.ReadDataset("DynamicDatasetInfo");
    ASSERT_EQ(info.Rows.size(), 1u);
    EXPECT_EQ(info.Rows[0][0].AsInteger(), 100000);
    EXPECT_TRUE(info.Rows[0][1].AsBoolean());
    EXPECT_FALSE(Admin->Query("SELECT 1 AS X", "DynamicDatasetInfo").Rows[0][1].AsBoolean());

    // The outcome is cut to 16 characters, which holds "2 rows affected" whole and ends the failed
    // update's text after "failed: no such ".
    const QStringList audit = Db->Rows(
        "SELECT UserName, Kind, SQLText, substr(Outcome, 1, 16) FROM SQLDirectAudit ORDER BY "
        "SQLDirectAuditID");
    // One row for each statement the administrator has sent so far: the insert, the failed update,
    // the refused read of UserPasswords, the Tasks query, the capped query and SELECT 1. Failures
    // are recorded too, while the front desk's refused calls and the schema leave no row. Another
    // statement added above changes this count.
    ASSERT_EQ(audit.size(), 6) << audit.join('\n').toStdString();
    EXPECT_EQ(audit[0], "admin|Command|" + insert + "|2 rows affected");
    EXPECT_TRUE(audit[1].endsWith("|failed: no such ")) << audit[1].toStdString();
    EXPECT_TRUE(audit.filter("rows left out").size() == 1);
    // The clients' SQL never writes it.
    EXPECT_TRUE(MessageOf([&] {
                    Admin->SQL->ExecuteSQLCommand("DELETE FROM SQLDirectAudit");
                }).startsWith(Denied));
}

TEST_F(ServerAdministration, PoliciesAreCheckedAgainstTheirRangesAndDriveThePasswordRules) {
    EXPECT_TRUE(MessageOf([&] { FrontDesk->Auth->GetSettings(); }).startsWith(Denied));
    std::unique_ptr<TZOLTUserAuthenticationSettings> p = Policies();
    EXPECT_EQ(p->PassMinLength(), 8);
    EXPECT_EQ(p->DirSvcPort(), 389);
    EXPECT_EQ(p->CustomLoginMessage(), "This system should only be accessed by authorized users.");

    // Out of range, or directory services switched on: refused, nothing kept.
    const struct {
        std::function<void(TZOLTUserAuthenticationSettings &)> Change;
        const char *Refusal;
    } Cases[] = {
        {[](auto &s) { s.SetPassMinLength(2); }, "The minimum password length must be from 3"},
        {[](auto &s) { s.SetAuthActionLockMinutes(61); }, "The lock minutes must be from 0 to 60"},
        {[](auto &s) { s.SetSessionsExpireAfter(366); }, "The session expiry minutes must be"},
        {[](auto &s) { s.SetDirSvcEnabled(true); }, "not supported on this system"},
    };
    for (const auto &c : Cases) {
        // A copy per case keeps a refused value from being sent again with the next case, where it
        // could cause the wrong refusal.
        auto changed = Policies();
        c.Change(*changed);
        EXPECT_TRUE(MessageOf([&] { Admin->Auth->SetSettings(changed.get()); }).contains(c.Refusal))
            << c.Refusal;
    }
    EXPECT_EQ(Policies()->PassMinLength(), 8);

    // Minimum 8 refuses a 6-character password; the last two passwords may not come back.
    p->SetPassDisallowLastXPasswords(2);
    p->SetPassResetDays(90);
    Admin->Auth->SetSettings(p.get());
    // The reset days are stored in ServerInfo under another name, PasswordMaxAgeDays, and have to
    // be there by the time SetSettings returns.
    EXPECT_EQ(Db->Rows("SELECT Value FROM ServerInfo WHERE Name = 'PasswordMaxAgeDays'"),
              QStringList{"90"});
    EXPECT_TRUE(MessageOf([&] {
                    FrontDesk->Post->ChangePassword("Six6ix");
                }).contains("at least 8 characters"));
    // With two passwords remembered, First is refused while the last two are First and Second.
    // After Third they are Second and Third, so First may come back. The calls without a check
    // must succeed, as an exception would fail the test.
    FrontDesk->Post->ChangePassword("First-password-1");
    FrontDesk->Post->ChangePassword("Second-password-2");
    EXPECT_TRUE(MessageOf([&] {
                    FrontDesk->Post->ChangePassword("First-password-1");
                }).contains("used before"));
    FrontDesk->Post->ChangePassword("Third-password-3");
    FrontDesk->Post->ChangePassword("First-password-1");
}

TEST_F(ServerAdministration, LockStationLocksTheUserForTheMinutesSetAndDelayRetryWaits) {
    const QString password = FrontDesk->Password;
    std::unique_ptr<TZOLTUserAuthenticationSettings> p = Policies();
    p->SetAuthAction(TZOLTUserAuthenticationAuthAction::aaLockStation);
    p->SetAuthActionLockMinutes(2); // 400 ms here
    Admin->Auth->SetSettings(p.get());
    // The constructor's login is the first failure; the two below make three, which lock the user.
    // From then on even the right password is refused until the lock has run out.
    TAdminClient Other(*Server, QStringLiteral("frontdesk"), QStringLiteral("wrong"));
    EXPECT_FALSE(Other.LoggedIn);
    EXPECT_FALSE(Other.LogIn("wrong"));
    EXPECT_FALSE(Other.LogIn("wrong"));
    EXPECT_FALSE(Other.LogIn(password)) << "locked after three failures";
    // Two policy minutes of 200 ms are 400 ms, and the 50 ms on top keep the login clear of the
    // edge.
    QThread::msleep(450);
    EXPECT_TRUE(Other.LogIn(password));
    Other.Post->Logout();

    // Locked until a user administrator sets the password.
    p->SetAuthActionLockUnlockRequiresAdmin(true);
    Admin->Auth->SetSettings(p.get());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Other.LogIn("wrong"));
    // The same wait as before, but the lock no longer ends with time, so the right password still
    // fails.
    QThread::msleep(450);
    EXPECT_FALSE(Other.LogIn(password));
    // User 10 is the front desk. Setting the password ends the lock, and FrontDesk->Password no
    // longer holds the valid one from here on.
    CoUserAdministrationSvc::Create(Admin->Message, Admin->Channel)
        ->SetUserPassword(10, QStringLiteral("Set-by-the-admin-1"));
    EXPECT_TRUE(Other.LogIn(QStringLiteral("Set-by-the-admin-1")));
    Other.Post->Logout();

    // Delay: after the failures each attempt waits the seconds set (a sixtieth of a minute).
    p->SetAuthAction(TZOLTUserAuthenticationAuthAction::aaDelayRetry);
    p->SetAuthActionDelaySeconds(60); // 200 ms here
    Admin->Auth->SetSettings(p.get());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Other.LogIn("wrong"));
    // Too early: the right password fails within the delay of 200 ms and succeeds after the wait
    // of 250 ms.
    EXPECT_FALSE(Other.LogIn(QStringLiteral("Set-by-the-admin-1")));
    QThread::msleep(250);
    EXPECT_TRUE(Other.LogIn(QStringLiteral("Set-by-the-admin-1")));
}

TEST_F(ServerAdministration, AnIdleSessionPastItsLimitIsRefused) {
    std::unique_ptr<TZOLTUserAuthenticationSettings> p = Policies();
    p->SetSessionsExpireAfter(1); // 200 ms here
    Admin->Auth->SetSettings(p.get());
    // The limit applies to the session that is already open. This call shows that it still works;
    // then 300 ms without a call exceed the 200 ms allowed.
    EXPECT_EQ(MessageOf([&] { FrontDesk->Post->GetUserInfo(); }), "no exception");
    QThread::msleep(300);
    EXPECT_TRUE(MessageOf([&] { FrontDesk->Version->DBVersionGet(); }).startsWith(NotKnown));
}

TEST_F(ServerAdministration, TheDirectoryServerTestIsAShortConnectionAttempt) {
    QTcpServer listening;
    // With no port given Qt picks a free one, so the test does not clash with a port in use. The
    // system completes the connection while the socket listens, so nothing has to accept it here.
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    EXPECT_TRUE(Admin->Auth->IsDirectoryServerAvailable("127.0.0.1", listening.serverPort()));
    // Read before close, after which serverPort returns 0.
    const quint16 closed = listening.serverPort();
    listening.close();
    EXPECT_FALSE(Admin->Auth->IsDirectoryServerAvailable("127.0.0.1", closed));
    EXPECT_FALSE(Admin->Auth->IsDirectoryServerAvailable("", 389));
    EXPECT_TRUE(MessageOf([&] {
                    FrontDesk->Auth->IsDirectoryServerAvailable("127.0.0.1", 389);
                }).startsWith(Denied));
}

TEST_F(ServerAdministration, ARebuildAndTheArchiveChecksAreLongProcessesOfTheList) {
    EXPECT_TRUE(MessageOf([&] { FrontDesk->Processes->ListAllProcesses(); }).startsWith(Denied));
    EXPECT_TRUE(MessageOf([&] { FrontDesk->Indexes->GetSearchIndexes(); }).startsWith(Denied));
    // The archive operations hand back the process ID through this argument, whereas the rebuild
    // returns it.
    QString verify;
    EXPECT_TRUE(
        MessageOf([&] { FrontDesk->Archive->VerifyArchiveContents(verify); }).startsWith(Denied));

    const QString id = Admin->Indexes->RebuildSearchIndex("E4841FDB217846E09F5EE1D409AAC4FE");
    ASSERT_TRUE(id.startsWith('{'));
    Admin->Archive->VerifyArchiveContents(verify);
    QString sizes;
    Admin->Archive->UpdateDatabaseObjectSizes(sizes);
    QStringList seen;
    // The list is taken right after the three starts: a finished process stays in it just for the
    // keep time, so a pause here could lose one of the IDs.
    const std::unique_ptr<TZOLTLongProcessStatuses> all = Admin->Processes->ListAllProcesses();
    for (int i = 0; i < all->Count(); ++i)
        seen << all->GetItems(i)->ProcessID();
    EXPECT_TRUE(seen.contains(id));
    EXPECT_TRUE(seen.contains(verify));
    EXPECT_TRUE(seen.contains(sizes));

    // Finished, each says how it ended, and is gone once kept long enough.
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms and stops as soon as the list is empty; the 5 seconds are the bound for a
    // process that does not end, which the check below then reports.
    while (Admin->Processes->ListAllProcesses()->Count() > 0 && waited.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_EQ(Admin->Processes->ListAllProcesses()->Count(), 0);
    EXPECT_TRUE(MessageOf([&] {
                    auto ids = std::make_unique<TZOLTProcessIDs>();
                    ids->Add(id);
                    // A process that has left the list cannot be canceled; its ID raises an error
                    // instead of passing silently.
                    Admin->Processes->CancelProcess(ids.get());
                }).contains("not known"));
}

TEST_F(ServerAdministration, TheAdministrationOperationsCheckTheirPanelsPermissions) {
    // The staff hold none of the administration's permissions: every operation is refused.
    EXPECT_TRUE(
        MessageOf([&] {
            CoZOLTSessionAdminSvc::Create(FrontDesk->Message, FrontDesk->Channel)->GetSessions();
        }).startsWith(Denied));
    EXPECT_TRUE(MessageOf([&] {
                    FrontDesk->Version->DBVersionSet(FrontDesk->Version->DBVersionGet());
                }).startsWith(Denied));
    EXPECT_TRUE(MessageOf([&] {
                    // TDateTime counts in days, so this asks for a shutdown a day ahead, and the
                    // server stays up for the test whatever the answer.
                    CoGeneralServerSvc::Create(FrontDesk->Message, FrontDesk->Channel)
                        ->ScheduleShutdown(TDateTime(Now().Value() + 1));
                }).startsWith(Denied));

    // Granting the staff group the session panel's permission lets them list sessions; their
    // own row carries their own ID.
    Db->Exec("INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue) SELECT "
             "GroupID, 'SESSIONADMINCLIENT', 17 FROM Users WHERE UserID = 10");
    // The permission was written straight to the database and takes effect in the open session,
    // without a new login.
    const std::unique_ptr<TZOLTSessionAdminSessions> sessions =
        CoZOLTSessionAdminSvc::Create(FrontDesk->Message, FrontDesk->Channel)->GetSessions();
    // The two sessions SetUp opened, the administrator's and the front desk's.
    EXPECT_EQ(sessions->Count(), 2);
}
