// The demo practice's users, expired passwords and the login audit of the local server, through
// the client's proxies against a running KVLocalServer.

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/RO.h"
#include "RTL/DateTime.h"
#include "QStringPrinting.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

using LocalServerLogin::GeneratedPassword;
using LocalServerLogin::PasswordFile;
using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;

// One client as the server sees it: the proxies share one message, which carries the client ID,
// and one channel, so a login through Login opens the session that calls through Post, Setup and
// Legacy run in. A second TClient gets a message of its own and so a separate session, even for
// the same user.
struct TClient {
    explicit TClient(LocalServerFixture &server)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Login(CoLoginSvc::Create(Message, Channel))
        , Post(CoLoginPostSvc::Create(Message, Channel))
        , Setup(CoInitialSetupSvc::Create(Message, Channel))
        , Legacy(CoLegacySvc::Create(Message, Channel)) {}

    // False stands for a refused login. The computer name given here is the FRONT-1 that the audit
    // rows are compared with further down.
    bool LogIn(const QString &userName, const QString &password) {
        return LocalServerLogin::LogIn(*Login, userName, password,
                                       {.ComputerName = QStringLiteral("FRONT-1"),
                                        .ConnectionName = QStringLiteral("KVLocalServer"),
                                        .AppID = QStringLiteral("Kelva")});
    }

    // The poll is sent as a hand-built request: name the service and operation, finalize,
    // dispatch, then free the stream so that the message can be used for the next call. A refusal
    // leaves as an exception, which the tests catch through Raised.
    void Poll() {
        Message->InitializeRequestMessage(Channel.get(), QStringLiteral("ZOLTServerSharedLib"),
                                          QStringLiteral("ZOLTEventSvc"),
                                          QString::fromLatin1(ROEventPoll::OperationName));
        Message->Finalize();
        Channel->Dispatch(Message.get());
        Message->FreeStream();
    }

    // Message and Channel must stay declared ahead of the proxies: members are initialised in
    // declaration order, and each proxy is created from these two.
    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILoginSvc> Login;
    TInterfacePtr<ILoginPostSvc> Post;
    TInterfacePtr<IInitialSetupSvc> Setup;
    TInterfacePtr<ILegacySvc> Legacy;
};

} // namespace

TEST(LoginAuditAndExpiry, TheFrontDeskMustChangeItsGeneratedPasswordBeforeAnythingElse) {
    // MustChange leaves the generated passwords expired, the state this test is about; with the
    // default setting a first login needs no change.
    LocalServerFixture server(LocalServerFixture::DefaultProgram(), {},
                              LocalServerFixture::TFirstPasswords::MustChange);
    struct stat info {};
    // An assertion, because info holds the file's mode only if stat succeeded. The mask 0777 drops
    // the file type bits, leaving 0600: read and write for the owner, nothing for others.
    ASSERT_EQ(::stat(QFile::encodeName(PasswordFile(server)).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const QString password = GeneratedPassword(server, QStringLiteral("frontdesk"));
    ASSERT_EQ(password.size(), 20);
    EXPECT_NE(password, GeneratedPassword(server, QStringLiteral("admin")));

    TClient desk(server);
    ASSERT_TRUE(desk.LogIn(QStringLiteral("frontdesk"), password));
    const std::unique_ptr<TLoginResult> user = desk.Post->GetUserInfo();
    EXPECT_EQ(user->GroupID(), 2);
    EXPECT_EQ(user->FirstName() + u' ' + user->LastName(), QStringLiteral("Front Desk"));
    // The login itself succeeds with an expired password; the session is merely restricted until
    // the password is changed.
    EXPECT_TRUE(user->NeedsPasswordChange());

    const QString expired = QStringLiteral(
        "EZOLTPermissionDenied: The password of user \"frontdesk\" has expired: it must be "
        "changed first");
    // One call on each of three services, to show that the refusal does not belong to a single
    // service. The lambdas hold desk by reference and run in the loop below.
    const QList<QPair<const char *, std::function<void()>>> refused{
        {"ReadConfig", [&] { desk.Legacy->ReadConfig(QStringLiteral("USERS"), 10); }},
        {"IsInitialSetupNeeded", [&] { desk.Setup->IsInitialSetupNeeded(); }},
        {"EmergencyAccess", [&] { desk.Post->EmergencyAccess(false); }},
    };
    for (const auto &[name, call] : refused)
        EXPECT_EQ(Raised(call), expired) << name;
    // The poll gets another answer than the calls above: for it, an expired session counts as not
    // known.
    EXPECT_EQ(Raised([&] { desk.Poll(); }),
              QStringLiteral("EROSessionNotFound: The session is not known to the server"));

    // What the change dialog needs is served.
    TZOLTLoginRequest check;
    check.SetUserName(QStringLiteral("frontdesk"));
    check.SetPassword(password);
    EXPECT_TRUE(desk.Post->VerifyPassword(&check));
    const QString chosen = QStringLiteral("Empfang-Raum 3");
    desk.Post->ChangePassword(chosen);
    // The change lifts the restriction from the running session: the ReadConfig and the poll below
    // go through on the same client without a new login.
    EXPECT_FALSE(desk.Post->GetUserInfo()->NeedsPasswordChange());
    // A replaced password is no secret worth keeping in the first-run file.
    EXPECT_TRUE(GeneratedPassword(server, QStringLiteral("frontdesk")).isEmpty());
    // Only the changed user's entry has gone. The admin's must stay, since the end of this test
    // still logs in with it.
    EXPECT_FALSE(GeneratedPassword(server, QStringLiteral("admin")).isEmpty());
    EXPECT_EQ(desk.Legacy->ReadConfig(QStringLiteral("USERS"), 10), QString());
    desk.Poll();

    // A second session of the same expired kind may still log out.
    TDatabaseFile db(server.DatabaseFile());
    // User 10 is the front desk. The mark is set straight in the database and before the next
    // login, so that the new session starts out expired.
    db.Exec("UPDATE UserPasswords SET MustChange = 1 WHERE UserID = 10");
    TClient again(server);
    ASSERT_TRUE(again.LogIn(QStringLiteral("frontdesk"), chosen));
    EXPECT_EQ(Raised([&] { again.Setup->IsInitialSetupNeeded(); }), expired);
    again.Post->Logout();
    // Shows that the logout did end the session: the error is now the one for an unknown session,
    // not the one for an expired password.
    EXPECT_EQ(Raised([&] { again.Post->GetUserInfo(); }),
              QStringLiteral("EROSessionNotFound: The session is not known to the server"));

    // Read only after both passwords have gone through logins and a change, so that the check
    // covers what those calls logged.
    const QString log = server.ErrorOutput();
    EXPECT_FALSE(log.contains(password));
    EXPECT_FALSE(log.contains(chosen));
    EXPECT_TRUE(server.IsRunning());

    // The file goes with its last entry.
    TClient admin(server);
    // The password is taken from the file before the change removes it. The front desk's entry
    // went earlier, so the admin's is the last one and the file goes with it.
    ASSERT_TRUE(admin.LogIn(QStringLiteral("admin"), GeneratedPassword(server, "admin")));
    admin.Post->ChangePassword(QStringLiteral("Verwalter-Raum 4"));
    EXPECT_FALSE(QFile::exists(PasswordFile(server)));
}

TEST(LoginAuditAndExpiry, ASessionWithoutCallsEndsAfterItsTimeAsALogoutTheEventPollDoesNotCount) {
    // The timeout is in milliseconds; the audit row below gives the same time as 2 seconds.
    LocalServerFixture server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--session-timeout"), QStringLiteral("2000")});
    TClient desk(server);
    ASSERT_TRUE(desk.LogIn(QStringLiteral("frontdesk"), GeneratedPassword(server, "frontdesk")));
    // Four gaps of 600 ms add up to 2400 ms, more than the timeout, yet no gap alone reaches 2000
    // ms. The session survives only because each call starts the time again.
    for (int i = 0; i < 4; ++i) {
        QThread::msleep(600);
        desk.Legacy->ReadConfig(QStringLiteral("USERS"), 10);
    }
    QThread::msleep(1200);
    // The poll falls 1200 ms after the last call and is still served. If it counted as a call, the
    // session would have 800 ms left at the check below; as it does not, 2400 ms have passed and
    // the session is over.
    desk.Poll();
    QThread::msleep(1200);
    EXPECT_EQ(Raised([&] { desk.Legacy->ReadConfig(QStringLiteral("USERS"), 10); }),
              QStringLiteral("EROSessionNotFound: The session is not known to the server"));
    EXPECT_EQ(Raised([&] { desk.Poll(); }),
              QStringLiteral("EROSessionNotFound: The session is not known to the server"));
    TDatabaseFile db(server.DatabaseFile());
    // Joining with NULL gives NULL in SQL, so the expected "Login|" also needs an empty Reason
    // rather than a missing one.
    EXPECT_EQ(db.Rows("SELECT Event || '|' || Reason FROM LoginAudit WHERE UserID = 10 ORDER BY "
                      "LoginAuditID"),
              QStringList({"Login|", "Logout|no call for 2 seconds"}));
    EXPECT_TRUE(desk.LogIn(QStringLiteral("frontdesk"), GeneratedPassword(server, "frontdesk")))
        << "a new login is a new session";
}

TEST(LoginAuditAndExpiry, APasswordOlderThanThePracticeAllowsHasExpired) {
    LocalServerFixture server;
    const QString password = GeneratedPassword(server, QStringLiteral("admin"));
    TDatabaseFile db(server.DatabaseFile());
    // A date value counts in days, so ages can be subtracted directly: 30.5 is thirty days and
    // twelve hours. It is taken once, and the half days leave ample room for the time the test
    // itself takes.
    const double today = Now().Value();
    struct TCase {
        const char *MaxAgeDays;
        double AgeDays;
        bool Expired;
    };
    // With a limit of 30 days, 29.5 is still valid and 30.5 has expired. Both "0" and an empty
    // value mean no limit, so even 4000 days pass.
    const QList<TCase> cases{
        {"0", 4000, false}, {"30", 29.5, false}, {"30", 30.5, true}, {"", 4000, false}};
    for (const TCase &c : cases) {
        db.Exec(QStringLiteral("UPDATE ServerInfo SET Value = '%1' WHERE Name = "
                               "'PasswordMaxAgeDays'")
                    .arg(QLatin1String(c.MaxAgeDays)));
        // Fixed notation with six decimals keeps the half day that decides the two middle cases
        // and never writes an exponent into the SQL.
        db.Exec(QStringLiteral("UPDATE UserPasswords SET ChangedAt = %1 WHERE UserID = 1")
                    .arg(today - c.AgeDays, 0, 'f', 6));
        // A new client for each case logs in after the two updates, so no session from an earlier
        // case can influence the answer.
        TClient admin(server);
        ASSERT_TRUE(admin.LogIn(QStringLiteral("admin"), password));
        EXPECT_EQ(admin.Post->GetUserInfo()->NeedsPasswordChange(), c.Expired)
            << c.MaxAgeDays << " " << c.AgeDays;
        admin.Post->Logout();
    }
}

TEST(LoginAuditAndExpiry, EveryLoginLogoutFailureAndChangeIsAuditedWithoutThePassword) {
    LocalServerFixture server;
    const QString password = GeneratedPassword(server, QStringLiteral("frontdesk"));
    TClient desk(server);
    EXPECT_FALSE(desk.LogIn(QStringLiteral("frontdesk"), QStringLiteral("not-it-42")));
    EXPECT_FALSE(desk.LogIn(QStringLiteral("stranger"), QStringLiteral("not-it-43")));
    // The name is typed in mixed case and accepted; the audit row below shows it as "frontdesk".
    ASSERT_TRUE(desk.LogIn(QStringLiteral("FrontDesk"), password));
    desk.Post->ChangePassword(QStringLiteral("Neu-Passwort 9"));
    TZOLTLoginRequest check;
    check.SetUserName(QStringLiteral("frontdesk"));
    check.SetPassword(QStringLiteral("not-it-44"));
    // A failed check inside a running session is audited as LoginFailed too, the fifth row below,
    // and like the failed logins it carries no computer name.
    EXPECT_FALSE(desk.Post->VerifyPassword(&check));
    desk.Post->Logout();

    TDatabaseFile db(server.DatabaseFile());
    // The session by its reference: the same in every row, and not the client's ID.
    const QString session =
        db.Rows("SELECT SessionID FROM LoginAudit ORDER BY LoginAuditID LIMIT 1").value(0);
    EXPECT_NE(session, desk.Message->ClientID().ToString());
    // The length of a GUID in braces: 32 digits, 4 hyphens and 2 braces. With an empty audit,
    // value(0) gives an empty string, and this check fails instead of the read.
    EXPECT_EQ(session.size(), 38);
    // Rows joins the columns with a bar. The unknown user has no ID, which IFNULL turns into "-";
    // the session reference is the same even for the failures before the login.
    EXPECT_EQ(db.Rows("SELECT Event, UserName, IFNULL(UserID, '-'), Reason, ComputerName, "
                      "SessionID FROM LoginAudit ORDER BY LoginAuditID"),
              QStringList({
                  "LoginFailed|frontdesk|10|wrong password||" + session,
                  "LoginFailed|stranger|-|unknown user||" + session,
                  "Login|frontdesk|10||FRONT-1|" + session,
                  "PasswordChanged|frontdesk|10||FRONT-1|" + session,
                  "LoginFailed|frontdesk|10|wrong password||" + session,
                  "Logout|frontdesk|10||FRONT-1|" + session,
              }));
    // Asks for the rows that break the rule, so an empty answer is the good one. The last % stands
    // for the port, which differs between connections.
    EXPECT_TRUE(db.Rows("SELECT 1 FROM LoginAudit WHERE Peer NOT LIKE '127.0.0.1:%'").isEmpty());
    // In the pattern below only %1 is replaced, so "not-it-42" is searched for as '%not-it-42%'.
    // The joining bars bind tighter than LIKE, so the three columns are searched as one text.
    for (const char *secret : {"not-it-42", "not-it-43", "not-it-44", "Neu-Passwort 9"}) {
        EXPECT_TRUE(db.Rows(QStringLiteral("SELECT 1 FROM LoginAudit WHERE UserName || Reason || "
                                           "ComputerName LIKE '%%1%'")
                                .arg(QLatin1String(secret)))
                        .isEmpty());
        EXPECT_FALSE(server.ErrorOutput().contains(QLatin1String(secret))) << secret;
    }
    EXPECT_FALSE(server.ErrorOutput().contains(password));
}
