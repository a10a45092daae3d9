// The login, session, set-up and diagnostics services of the local server, driven through the
// client's proxies against a running KVLocalServer.

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTVersionLib.h"

#include "RO/RO.h"
#include "QStringPrinting.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

// The one database the server offers in AvailableDatabases, and the connection name each login
// here gives.
const QString DatabaseName = QStringLiteral("KVLocalServer");

using LocalServerLogin::AdministratorPassword;
using LocalServerLogin::PasswordFile;
using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;

// One client: its message (and so its client ID), its channel and the proxies on them.
struct TClient {
    // The message and the channel come first because the proxies are created from them; the order
    // of the members below has to stay the same as here.
    explicit TClient(LocalServerFixture &server)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Login(CoLoginSvc::Create(Message, Channel))
        , Post(CoLoginPostSvc::Create(Message, Channel))
        , Setup(CoInitialSetupSvc::Create(Message, Channel))
        , Diagnostics(CoDiagnosticToolsSvc::Create(Message, Channel))
        , Profiling(CoProfilingSvc::Create(Message, Channel)) {}

    // Leaving locationID at 0 lets the server choose: the last login of the first test ends up at
    // location 1 that way. An ID the server does not offer raises an exception instead of
    // returning false.
    bool LogIn(const QString &userName, const QString &password, qint32 locationID = 0) {
        return LocalServerLogin::LogIn(*Login, userName, password,
                                       {.ComputerName = QStringLiteral("WS-1"),
                                        .ConnectionName = DatabaseName,
                                        .AppID = QStringLiteral("Kelva"),
                                        .LocationID = locationID});
    }

    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILoginSvc> Login;
    TInterfacePtr<ILoginPostSvc> Post;
    TInterfacePtr<IInitialSetupSvc> Setup;
    TInterfacePtr<IDiagnosticToolsSvc> Diagnostics;
    TInterfacePtr<IProfilingSvc> Profiling;
};

// The text Raised gives when the calling client has no live session: the exception's class, a
// colon and its message.
QString NotLoggedIn(const TClient &client) {
    return QStringLiteral("EROSessionNotFound: The session is not known to the server");
}

} // namespace

TEST(LoginServices, TheAdministratorLogsInChangesThePasswordAndLogsOut) {
    // The generated password is left marked for change, which the NeedsPasswordChange check
    // further down relies on.
    LocalServerFixture server(LocalServerFixture::DefaultProgram(), {},
                              LocalServerFixture::TFirstPasswords::MustChange);
    const QString password = AdministratorPassword(server);
    ASSERT_EQ(password.size(), 20);
    struct stat info {};
    // Asserted, since the mode is read from info next; 0600 lets the file's owner alone read the
    // passwords in it.
    ASSERT_EQ(::stat(QFile::encodeName(PasswordFile(server)).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const QString log = server.ErrorOutput();
    // The log must tell the administrator where the password file is, yet never the password
    // itself.
    EXPECT_TRUE(log.contains(PasswordFile(server))) << log.toStdString();
    EXPECT_FALSE(log.contains(password));

    TClient client(server);
    // From here to the login, the calls go through the login service without a session: a client
    // needs their answers to fill its login dialog.
    const std::unique_ptr<TLoginServerStatus> status = client.Login->ServerStatus();
    EXPECT_EQ(status->State(), TLoginServerStatusState::lssAvailable);
    // Read from the server program itself, so the cases below follow the version that was built
    // and need no upkeep.
    const QString version = ZOLTVersionLib::GetFileVersion(LocalServerFixture::DefaultProgram());
    ASSERT_FALSE(version.isEmpty());
    const QStringList parts = version.split(u'.');
    const QList<QPair<QString, bool>> versions{
        {version, true},
        {parts[0] + u'.' + parts[1] + QStringLiteral(".7.123"), true},
        {QString::number(parts[0].toInt() + 1) + QStringLiteral(".0.0.0"), false},
        {parts[0] + u'.' + QString::number(parts[1].toInt() + 1) + QStringLiteral(".0.0"), false},
        {QStringLiteral("five"), false},
        {QString(), false},
    };
    for (const auto &[text, accepted] : versions)
        EXPECT_EQ(client.Login->VersionCheck(text), accepted) << text.toStdString();
    // Both variables start with the opposite of what is expected, so the checks prove that the
    // call filled them. No plug-in list at all counts as a success.
    bool success = false;
    QString failed = QStringLiteral("x");
    client.Login->PlugInCheck(nullptr, success, failed);
    EXPECT_TRUE(success);
    EXPECT_EQ(failed, QString());

    const std::unique_ptr<TLoginDatabases> databases = client.Login->AvailableDatabases();
    // The counts are asserted here and for the locations below, because the GetItems calls after
    // them need the items to exist.
    ASSERT_EQ(databases->Count(), 1);
    EXPECT_EQ(databases->GetItems(0)->DatabaseName(), DatabaseName);
    EXPECT_EQ(databases->GetItems(0)->Status(), TLoginDatabaseStatus::ldsOnline);
    const std::unique_ptr<TLoginLocations> locations =
        client.Login->AvailableLocations(DatabaseName);
    ASSERT_EQ(locations->Count(), 2);
    EXPECT_EQ(locations->GetItems(0)->LocationName(), QStringLiteral("Main Location"));
    EXPECT_EQ(locations->GetItems(1)->LocationID(), 2);
    // A database the server does not have is an error, not an empty list of locations.
    EXPECT_EQ(Raised([&] { client.Login->AvailableLocations(QStringLiteral("Other")); }),
              "EROException: The database \"Other\" is not available on this server");

    // Written "Admin" here and "admin" later: the case of the name does not matter. Location 2 is
    // not the default, so the location checks below show that the choice was honoured.
    ASSERT_TRUE(client.LogIn(QStringLiteral("Admin"), password, 2));
    const std::unique_ptr<TLoginResult> user = client.Post->GetUserInfo();
    EXPECT_EQ(user->UserID(), 1);
    EXPECT_EQ(user->GroupID(), 1);
    EXPECT_EQ(user->FirstName() + u' ' + user->LastName(), QStringLiteral("System Administrator"));
    EXPECT_EQ(user->LocationID(), 2);
    EXPECT_EQ(user->LocationName(), QStringLiteral("North Clinic"));
    EXPECT_EQ(user->DefaultAreaCode(), QStringLiteral("555"));
    // A password nobody chose must be changed.
    EXPECT_TRUE(user->NeedsPasswordChange());

    TZOLTLoginRequest check;
    check.SetUserName(QStringLiteral("admin"));
    check.SetPassword(password);
    // VerifyPassword answers true or false and leaves the session as it is; the wrong password
    // after it does not end it.
    EXPECT_TRUE(client.Post->VerifyPassword(&check));
    check.SetPassword(password + u'x');
    EXPECT_FALSE(client.Post->VerifyPassword(&check));

    // A refused change keeps the old password.
    EXPECT_EQ(Raised([&] { client.Post->ChangePassword(QString()); }),
              "EROException: The new password must not be empty");
    // 31 characters, one more than the limit.
    EXPECT_EQ(Raised([&] { client.Post->ChangePassword(QString(31, u'a')); }),
              "EROException: The new password may have at most 30 characters");
    // The check object still holds the wrong password from above and has to be set back before it
    // can show that the old one survived both refusals.
    check.SetPassword(password);
    EXPECT_TRUE(client.Post->VerifyPassword(&check));
    // The Ä is deliberate: a password beyond ASCII must come through the change and the later
    // login unaltered.
    const QString newPassword = QStringLiteral("Ärzte-Zimmer 7");
    client.Post->ChangePassword(newPassword);
    EXPECT_FALSE(client.Post->GetUserInfo()->NeedsPasswordChange());

    client.Post->Logout();
    EXPECT_EQ(Raised([&] { client.Post->GetUserInfo(); }), NotLoggedIn(client));
    // After the change the old password is worth nothing, though the session that changed it never
    // had to log in again.
    EXPECT_FALSE(client.LogIn(QStringLiteral("admin"), password));
    EXPECT_TRUE(client.LogIn(QStringLiteral("admin"), newPassword));
    // This login named no location and gets 1, so the 2 of the earlier session was not remembered
    // for the user.
    EXPECT_EQ(client.Post->GetUserInfo()->LocationID(), 1);
    EXPECT_FALSE(server.ErrorOutput().contains(newPassword));
    EXPECT_TRUE(server.IsRunning());
}

TEST(LoginServices, AWrongPasswordOrUnknownUserAnswersFalseAndIsLoggedWithoutThePassword) {
    LocalServerFixture server;
    TClient client(server);
    // Logged is the piece of the log line expected for the case. It stops before the port, which
    // cannot be known beforehand.
    struct TCase {
        QString UserName;
        QString Password;
        QString Logged;
    };
    // In the third case the line break in the name is logged as "?" and its quotes get a
    // backslash, so the text after the break stays inside the quoted name of a single line.
    const QList<TCase> cases{
        {"admin", "secret-one", "login failed for user \"admin\" from 127.0.0.1:"},
        {"nobody", "secret-two", "login failed for user \"nobody\" from 127.0.0.1:"},
        // A name cannot start a log line of its own.
        {"x\nlogin of user \"admin\"", "secret-three",
         "login failed for user \"x?login of user \\\"admin\\\"\" from"},
    };
    // Each name fails twice, once through LogIn and once through LoginSimple, so both ways of
    // logging in are covered and the second failure is numbered 2 in the log.
    for (const TCase &c : cases) {
        EXPECT_FALSE(client.LogIn(c.UserName, c.Password)) << c.UserName.toStdString();
        EXPECT_FALSE(client.Login->LoginSimple(c.UserName, c.Password, DatabaseName,
                                               QStringLiteral("5.0.0.0"), QStringLiteral("Kelva")));
    }
    EXPECT_EQ(Raised([&] { client.Post->GetUserInfo(); }), NotLoggedIn(client));
    // With the right password and a wrong location the login raises an exception; false is kept
    // for a wrong name or password.
    EXPECT_EQ(Raised([&] { client.LogIn("admin", AdministratorPassword(server), 99); }),
              "EROException: The location 99 is not available");
    EXPECT_TRUE(server.IsRunning());

    const QString log = server.ErrorOutput();
    for (const TCase &c : cases) {
        EXPECT_TRUE(log.contains(c.Logged)) << c.Logged.toStdString() << "\n" << log.toStdString();
        EXPECT_FALSE(log.contains(c.Password));
    }
    // The first comes from the admin's first try, the second from the second try of a name that
    // does not exist: unknown names are counted like known ones.
    EXPECT_TRUE(log.contains(": wrong password (failure 1)"));
    EXPECT_TRUE(log.contains(": unknown user (failure 2)"));
    // Looks for the forged text at the start of a line, where it would stand if the line break had
    // been written as it is.
    EXPECT_FALSE(log.contains(QStringLiteral("\nlogin of user")));
}

TEST(LoginServices, RepeatedFailuresMakeTheUserNameWaitLongerEachTime) {
    // Each refusal on a line of its own, for the waits they say.
    LocalServerFixture server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--login-delay"), QStringLiteral("300"),
                               QStringLiteral("--log-repeat-interval"), QStringLiteral("1")});
    const QString password = AdministratorPassword(server);
    TClient client(server);
    // Captures the milliseconds a refusal reports, which lets the test check the wait without
    // knowing how much of it has already run off.
    const QRegularExpression wait(QStringLiteral("the next may come in (\\d+) ms"));
    // Goes through the whole log and keeps the last match, so it gives the wait of the newest
    // refusal. Without a match it returns -1, which the lower bounds below reject.
    const auto lastWait = [&] {
        const QString log = server.ErrorOutput();
        QRegularExpressionMatch last;
        for (auto it = wait.globalMatch(log); it.hasNext();)
            last = it.next();
        return last.hasMatch() ? last.captured(1).toInt() : -1;
    };

    // A single failure brings no wait, as the last two logins of this test show. The second guess
    // starts the wait of 300 ms, and the refusals after it do not lengthen it.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(client.LogIn(QStringLiteral("admin"), QStringLiteral("guess")));
    // Even the right password is not looked at while the name waits; other names are not held.
    EXPECT_FALSE(client.LogIn(QStringLiteral("ADMIN"), password));
    EXPECT_GT(lastWait(), 0);
    EXPECT_LE(lastWait(), 300);
    // "ADMIN" is held by the failures of "admin", so changing the case is no way around the wait.
    // The log repeats the name as it was typed.
    EXPECT_TRUE(server.ErrorOutput().contains("login refused for user \"ADMIN\" from 127.0.0.1:"));
    // Another name from the same client is examined at once and starts its own count at failure 1.
    EXPECT_FALSE(client.LogIn(QStringLiteral("someone"), QStringLiteral("guess")));
    EXPECT_TRUE(server.ErrorOutput().contains(": unknown user (failure 1)"));

    // 350 ms outlast the first wait of at most 300 ms, so the next guess is examined again and
    // counts as a further failure.
    QThread::msleep(350);
    EXPECT_FALSE(client.LogIn(QStringLiteral("admin"), QStringLiteral("guess")));
    EXPECT_FALSE(client.LogIn(QStringLiteral("admin"), password));
    // The wait has doubled to 600 ms, and the refusal reports what is left of it. A value over 300
    // can only come from the longer wait, but it needs the login above to follow the guess
    // promptly.
    EXPECT_GT(lastWait(), 300);
    EXPECT_LE(lastWait(), 600);

    // Again a little more than the wait, 650 against 600 ms; now the right password is examined
    // and accepted.
    QThread::msleep(650);
    EXPECT_TRUE(client.LogIn(QStringLiteral("admin"), password));
    // A success starts the count again.
    client.Post->Logout();
    // Had the count gone on, this failure would bring a wait longer than before and the right
    // password below would be refused. Both pass because the count is back at its start.
    EXPECT_FALSE(client.LogIn(QStringLiteral("admin"), QStringLiteral("guess")));
    EXPECT_TRUE(client.LogIn(QStringLiteral("admin"), password));
    EXPECT_TRUE(server.IsRunning());
}

TEST(LoginServices, CallsWithoutALoginAreRefusedAndTheChannelMayLogInAgain) {
    LocalServerFixture server;
    const QString password = AdministratorPassword(server);
    TClient client(server);
    // Built by hand from message and channel, as the poll has no proxy method here. The client is
    // a parameter, though the lambda also sees the outer one.
    const auto poll = [&](TClient &c) {
        c.Message->InitializeRequestMessage(c.Channel.get(), QStringLiteral("ZOLTServerSharedLib"),
                                            QStringLiteral("ZOLTEventSvc"),
                                            QString::fromLatin1(ROEventPoll::OperationName));
        c.Message->Finalize();
        c.Channel->Dispatch(c.Message.get());
        c.Message->FreeStream();
    };
    // One call per service that needs a session, plus the event poll. Even Logout is refused when
    // there is no session to end.
    const QList<QPair<const char *, std::function<void()>>> calls{
        {"GetUserInfo", [&] { client.Post->GetUserInfo(); }},
        {"Logout", [&] { client.Post->Logout(); }},
        {"IsInitialSetupNeeded", [&] { client.Setup->IsInitialSetupNeeded(); }},
        {"GetBugReport", [&] { client.Diagnostics->GetBugReport(); }},
        {"ReportPerformanceIssue", [&] { client.Profiling->ReportPerformanceIssue(); }},
        {"event poll", [&] { poll(client); }},
    };
    for (const auto &[name, call] : calls)
        EXPECT_EQ(Raised(call), NotLoggedIn(client)) << name;

    // The session is the client's, whichever connection its calls take.
    ASSERT_TRUE(client.LogIn(QStringLiteral("admin"), password));
    // A new channel with the first client's message: the client ID travels in the message, so this
    // second connection belongs to the same session.
    const auto other = CoLoginPostSvc::Create(client.Message, server.CreateChannel());
    EXPECT_EQ(other->GetUserInfo()->UserID(), 1);
    poll(client);
    client.Post->Logout();
    // The logout went over the first connection and still ends the session for the second, because
    // there is just the one.
    EXPECT_EQ(Raised([&] { other->GetUserInfo(); }), NotLoggedIn(client));
    EXPECT_EQ(Raised([&] { poll(client); }), NotLoggedIn(client));

    // Told that a login is needed, the channel's handler logs in and the call goes again.
    int asked = 0;
    // Built here rather than by the fixture, since host, port and handler are set on the concrete
    // class. The interface reference below takes hold of the object and keeps it alive; the plain
    // pointer only configures it.
    auto *channel = NewInterfaced<TROTCPChannel>();
    const TInterfacePtr<IROTransportChannel> channelRef(channel);
    channel->SetHost(QStringLiteral("127.0.0.1"));
    channel->SetPort(server.Port());
    // Runs when the server answers that the session is not known, which it does here because the
    // client logged out above. With retry set to true the channel sends the refused call once
    // more.
    channel->OnLoginNeeded = [&](TROTransportChannel *, const Exception &error, bool &retry) {
        ++asked;
        EXPECT_NE(dynamic_cast<const EROSessionNotFound *>(&error), nullptr);
        // The login uses a message and a channel of its own, so the call that is waiting to be
        // repeated is left alone.
        TClient again(server);
        // Has to come before the login: the session is opened for the ID in the message, and the
        // repeated call will look for it under the first client's ID.
        again.Message->SetClientID(client.Message->ClientID());
        // Only the first request may lead to a repeat. If the login did not help, a second one
        // would set retry to false and the error would reach the caller instead of going round for
        // ever.
        retry = asked == 1 && again.LogIn(QStringLiteral("admin"), password);
    };
    EXPECT_EQ(CoLoginPostSvc::Create(client.Message, channelRef)->GetUserInfo()->UserID(), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(server.IsRunning());
}

// A database without the demo practice has every step open; each closes as its server side
// is done, the provider step only once there is an active provider, the office step once the
// office is saved.
TEST(InitialSetupServices, ANewPracticesStepsCloseAsTheyAreDone) {
    LocalServerFixture server;
    TClient admin(server);
    ASSERT_TRUE(admin.LogIn(QStringLiteral("admin"), AdministratorPassword(server)));
    // Fetches the list anew on each call and returns the IDs of the incomplete steps in the
    // server's order, which the comparisons below depend on.
    const auto Open = [&] {
        QStringList ids;
        const std::unique_ptr<TInitialSetupPlugInList> steps = admin.Setup->GetPlugInList();
        for (int i = 0; i < steps->Count(); ++i)
            if (!steps->GetItems(i)->IsComplete())
                ids << steps->GetItems(i)->PlugInID();
        return ids;
    };

    EXPECT_TRUE(admin.Setup->IsInitialSetupNeeded());
    EXPECT_EQ(Open(), (QStringList{"NODOCTORS", "VERIFYOFFICEINFO", "CLOUDNOTCONFIGURED",
                                   "DatabaseCheck"}));
    EXPECT_EQ(Raised([&] { admin.Setup->Execute(QStringLiteral("Nope")); }),
              "EROException: Unknown set-up step \"Nope\"");
    // An unknown ID is normally quoted in the error, as with "Nope" above. One with a line break
    // is left out, so that it cannot add a line wherever the message is written.
    EXPECT_EQ(Raised([&] { admin.Setup->Execute(QStringLiteral("A\nforged line")); }),
              "EROException: Unknown set-up step");
    // Each step can be executed without an error, but that alone closes only DatabaseCheck. The
    // other three look at what the database holds.
    for (const char *id : {"NODOCTORS", "VERIFYOFFICEINFO", "CLOUDNOTCONFIGURED", "DatabaseCheck"})
        admin.Setup->Execute(QLatin1String(id));
    EXPECT_EQ(Open(), (QStringList{"NODOCTORS", "VERIFYOFFICEINFO", "CLOUDNOTCONFIGURED"}))
        << "no provider yet, the office not saved, no cloud settings stored";
    EXPECT_TRUE(admin.Setup->IsInitialSetupNeeded());

    // The test now writes to the file while the server runs; each following Open sees the change
    // without a restart or a new login.
    LocalServerLogin::TDatabaseFile file(server.DatabaseFile());
    // The update leaves the name as it was. That the office was written at all is what closes the
    // step, so an office whose preset data is right can be confirmed by saving it.
    file.Exec(QStringLiteral("UPDATE Office SET OfficeName = OfficeName"));
    file.Exec(QStringLiteral("INSERT INTO CloudSettings (CLOUDSETTINGSID) VALUES (1)"));
    EXPECT_EQ(Open(), QStringList{"NODOCTORS"}) << "the office and the cloud settings saved once";
    file.Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, LastName, DoctorInactive) "
                             "VALUES (1, 'Gone', 'T')"));
    EXPECT_EQ(Open(), QStringList{"NODOCTORS"}) << "an inactive provider is none";
    // The row does not mention DoctorInactive, and a provider without that mark counts as active.
    // This closes the last open step.
    file.Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, LastName) VALUES (2, 'Okafor')"));
    EXPECT_EQ(Open(), QStringList{});
    EXPECT_FALSE(admin.Setup->IsInitialSetupNeeded());
}

TEST(LoginServices, DiagnosticsAndProfiling) {
    LocalServerFixture server;
    const QString password = AdministratorPassword(server);
    TClient admin(server);
    ASSERT_TRUE(admin.LogIn(QStringLiteral("admin"), password));

    // The log file goes into the server's log folder, under a plain name only.
    admin.Diagnostics->CodeSiteSetConfig(false, true, QStringLiteral("server.log"),
                                         QStringLiteral("localhost"), 3535);
    // The refused call carries port 3434, the accepted one 3535. Reading back 3535 below therefore
    // also shows that a refused call changes none of the settings.
    EXPECT_EQ(Raised([&] {
                  admin.Diagnostics->CodeSiteSetConfig(false, true,
                                                       QStringLiteral("../../etc/x.log"),
                                                       QStringLiteral("localhost"), 3434);
              }),
              "EROException: The log file name must be a plain file name, without a folder");
    // Start values that differ from the expected ones, so that the call must have set each of
    // them.
    bool live = true, file = false;
    QString fileName, host;
    qint32 port = 0;
    admin.Diagnostics->CodeSiteGetConfig(live, file, fileName, host, port);
    EXPECT_FALSE(live);
    EXPECT_TRUE(file);
    EXPECT_EQ(fileName, QStringLiteral("server.log"));
    EXPECT_EQ(host, QStringLiteral("localhost"));
    EXPECT_EQ(port, 3535);
    // Makes the server write a status line, which has to be in the log file before it is read
    // below.
    admin.Diagnostics->CodeSiteAppStatus();
    QFile logFile(server.Folder() + QStringLiteral("/Logs/server.log"));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(logFile.readAll().contains("application status: version"));

    // This call fails on purpose, to give the bug report below something to hold. The report names
    // the service and method that failed.
    EXPECT_EQ(Raised([&] { admin.Diagnostics->UnhandledException(); }),
              "EROException: Unhandled exception raised on request of user \"admin\"");
    EXPECT_TRUE(admin.Diagnostics->GetBugReport().contains(
        "KVSvrCore/DiagnosticToolsSvc.UnhandledException failed EROException"));
    // Matches "1 day, 04:05:06" as well as "12 days, 00:00:59": any number of days, then two
    // digits each for hours, minutes and seconds.
    const QRegularExpression uptime(QStringLiteral("^\\d+ days?, \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(uptime.match(admin.Diagnostics->GetServerHardwareUptimeString()).hasMatch());
    EXPECT_TRUE(uptime.match(admin.Diagnostics->GetServerApplicationUptimeString()).hasMatch());

    // These three calls pass by not raising anything. The first leaves a row in PerformanceIssues,
    // which is looked for below.
    admin.Profiling->ReportPerformanceIssue();
    admin.Post->EmergencyAccess(true);
    admin.Post->EmergencyAccess(false);

    // A user of another group has neither the diagnostics nor emergency access.
    {
        // The block ends the test's own use of the database before the clerk logs in.
        TDatabaseFile db(server.DatabaseFile());
        EXPECT_EQ(db.Exec("SELECT UserName FROM PerformanceIssues").next(), true);
        // The clerk shares the administrator's password, so the login below can use the one
        // already read.
        LocalServerLogin::AddUserWithAdministratorPassword(db, 2, QStringLiteral("clerk"), 2);
    }
    TClient clerk(server);
    ASSERT_TRUE(clerk.LogIn(QStringLiteral("clerk"), password));
    // The crash-report text, the exception and the logging settings each need their
    // permission; the uptimes only a session.
    const std::pair<const char *, std::function<void()>> guarded[] = {
        {"Configure - Exception Handler", [&] { clerk.Diagnostics->GetBugReport(); }},
        {"Configure - Exception Handler", [&] { clerk.Diagnostics->UnhandledException(); }},
        {"Administration - Advanced Logging",
         [&] { clerk.Diagnostics->CodeSiteGetConfig(live, file, fileName, host, port); }},
        {"Administration - Advanced Logging",
         [&] {
             // None of these values is the stored one. Had the call gone through, the restarted
             // server at the end would report port 4000 in place of 3535.
             clerk.Diagnostics->CodeSiteSetConfig(true, false, QString(),
                                                  QStringLiteral("elsewhere"), 4000);
         }},
        {"Administration - Advanced Logging", [&] { clerk.Diagnostics->CodeSiteAppStatus(); }},
    };
    // The %1 is filled with the permission's name, so the message is checked to name exactly the
    // permission that guards the call.
    for (const auto &[key, call] : guarded)
        EXPECT_EQ(Raised(call), QStringLiteral("EZOLTPermissionDenied: You do not have permission "
                                               "for this. The permission \"%1\" is needed.")
                                    .arg(QLatin1String(key)))
            << key;
    // The same clerk, refused five times above, still gets the uptime: the refusals concern the
    // calls and leave the session alone.
    EXPECT_TRUE(uptime.match(clerk.Diagnostics->GetServerApplicationUptimeString()).hasMatch());
    EXPECT_EQ(Raised([&] { clerk.Post->EmergencyAccess(true); }),
              "EZOLTPermissionDenied: Emergency access is not allowed for user \"clerk\"");
    EXPECT_TRUE(server.IsRunning());

    // The last settings outlive the server: the next start logs to the same file.
    server.Stop();
    // The second server gets the first one's database file, and the first was stopped before, so
    // the two never run on it together. That the old password still works shows that the users
    // came along with it.
    LocalServerFixture again(LocalServerFixture::DefaultProgram(),
                             {QStringLiteral("--database"), server.DatabaseFile()});
    TClient admin2(again);
    ASSERT_TRUE(admin2.LogIn(QStringLiteral("admin"), password));
    // The variables still hold the values of the first reading, so it is the growing log file
    // below that proves the settings are in use.
    admin2.Diagnostics->CodeSiteGetConfig(live, file, fileName, host, port);
    EXPECT_TRUE(file);
    EXPECT_EQ(fileName, QStringLiteral("server.log"));
    EXPECT_EQ(port, 3535);
    logFile.close();
    // The size is asked through a new QFileInfo each time, because one object may keep the size it
    // read first. The path is still in the first server's folder, and it is there that the second
    // server's status line must arrive.
    const qint64 before = QFileInfo(logFile.fileName()).size();
    admin2.Diagnostics->CodeSiteAppStatus();
    EXPECT_GT(QFileInfo(logFile.fileName()).size(), before);
}
