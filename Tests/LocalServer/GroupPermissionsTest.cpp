// The groups' permission values and the guarded settings lists of the local server, driven
// through the client's proxies with an administrator and a clerk of the staff group.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "PermissionRecords.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/RO.h"
#include "RTL/Strings.h"
#include "QStringPrinting.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The permission that decides whether the clerk may write the guarded lists and the user tables.
// It is both the key in a group's list and the name quoted in the server's refusals.
const QString ConfigureGroupsAndUsers = QStringLiteral("Configure - Groups and Users");
// Permission texts are encrypted for one group, so this ID goes into PermissionRecords as well as
// into the calls. Some SQL below spells it out as 2 and has to change with it.
constexpr qint32 StaffGroupID = 2;

using LocalServerLogin::AdministratorPassword;
using LocalServerLogin::TDatabaseFile;

// One logged-in user per instance: the proxies share a message and a channel and so a session. Two
// users at the same time need two instances.
struct TClient {
    explicit TClient(LocalServerFixture &server)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Login(CoLoginSvc::Create(Message, Channel))
        , Post(CoLoginPostSvc::Create(Message, Channel))
        , Data(CoLegacyDataSvc::Create(Message, Channel))
        , Legacy(CoLegacySvc::Create(Message, Channel)) {}

    bool LogIn(const QString &userName, const QString &password) {
        return LocalServerLogin::LogIn(*Login, userName, password);
    }

    // Sends the SQL through the server in this user's session, where the permission checks apply.
    // TDatabaseFile, in contrast, works on the database file directly and is used to prepare and
    // inspect data.
    void Execute(const QString &sql) { LocalServerLogin::ExecuteSQL(*Data, sql); }

    // Message and Channel come first because the proxies below are created from them, and members
    // are initialised in order of declaration.
    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILoginSvc> Login;
    TInterfacePtr<ILoginPostSvc> Post;
    TInterfacePtr<ILegacyDataSvc> Data;
    TInterfacePtr<ILegacySvc> Legacy;
};

// One server for the suite, with the administrator and "clerk" (user 2, staff group) logged in.
class GroupPermissions : public ::testing::Test {
protected:
    // Runs once, so the tests share the database and both sessions, and what one test writes the
    // next one finds. The first test reads the staff list as delivered and must run before another
    // one writes it. Later tests count on "Configure - Groups and Users" being back at 16.
    static void SetUpTestSuite() {
        Server = new LocalServerFixture(LocalServerFixture::DefaultProgram(),
                                        {QStringLiteral("--login-delay"), QStringLiteral("0")});
        const QString password = AdministratorPassword(*Server);
        {
            // The accounts are prepared in a block of their own, so this connection is closed
            // before the two logins.
            TDatabaseFile db(Server->DatabaseFile());
            db.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
            LocalServerLogin::AddUserWithAdministratorPassword(db, 2, QStringLiteral("clerk"),
                                                               StaffGroupID);
        }
        Admin = new TClient(*Server);
        Clerk = new TClient(*Server);
        // The result is only kept here; SetUp asserts it, so that each test fails by itself if a
        // login did not work. The clerk can use the same password because the account was added
        // with the administrator's.
        LoggedIn = Admin->LogIn(QStringLiteral("admin"), password) &&
                   Clerk->LogIn(QStringLiteral("clerk"), password);
    }
    static void TearDownTestSuite() {
        // The clients go before the server they are connected to.
        delete Clerk;
        delete Admin;
        delete Server;
    }
    void SetUp() override { ASSERT_TRUE(LoggedIn); }

    static LocalServerFixture *Server;
    static TClient *Admin;
    static TClient *Clerk;
    static bool LoggedIn;
};

// Static members need a definition outside the class. Starting from null lets the deletes above
// run even if the setup did not get as far as creating all three.
LocalServerFixture *GroupPermissions::Server = nullptr;
TClient *GroupPermissions::Admin = nullptr;
TClient *GroupPermissions::Clerk = nullptr;
bool GroupPermissions::LoggedIn = false;

} // namespace

TEST_F(GroupPermissions, AGroupsListIsKeptPerKeyAndReadBackUnderTheGroupsKeys) {
    // The demo's staff may not administer groups and users nor call off a shutdown: execute
    // without view. It holds the data rights the clients' defaults give, but no signing.
    const QMap<QString, qint32> staff = PermissionRecords::Values(
        Admin->Legacy->ReadConfig(QStringLiteral("PERMISSION"), StaffGroupID), StaffGroupID);
    // The values are sums of bits: 16 is execute alone, without the view bit 1.
    EXPECT_EQ(staff.value(ConfigureGroupsAndUsers), 16);
    EXPECT_EQ(staff.value(QStringLiteral("EDIPROFILES")), 1);
    EXPECT_EQ(staff.value(QStringLiteral("SERVERSHUTDOWNCLIENT")), 16);
    // 1 + 2 + 4 + 8: every bit except execute.
    EXPECT_EQ(staff.value(QStringLiteral("Patients")), 15);
    // Asked with contains, as value() would give 0 both for a missing key and for one stored as 0.
    EXPECT_FALSE(staff.contains(QStringLiteral("SIGNOBJECTS")));
    EXPECT_FALSE(staff.contains(QStringLiteral("UNSIGNOBJECTS")));
    // The administrators' group has no list at all, and yet the administrator may write the
    // guarded lists in the tests below.
    EXPECT_TRUE(Admin->Legacy->ReadConfig(QStringLiteral("PERMISSION"), 1).isEmpty());

    // A write replaces the group's whole list. Keys that are not in the new text, such as
    // EDIPROFILES, are gone afterwards, which is why exactly two rows are expected.
    Admin->Legacy->WriteConfig(
        QStringLiteral("PERMISSION"), StaffGroupID,
        PermissionRecords::Text({{ConfigureGroupsAndUsers, 16}, {QStringLiteral("Patients"), 1}},
                                StaffGroupID));
    {
        TDatabaseFile db(Server->DatabaseFile());
        // In the database each key has a row with its value as a plain number; the encryption
        // concerns only the text exchanged with clients.
        QSqlQuery rows = db.Exec(QStringLiteral(
            "SELECT PermissionKey, PermissionValue FROM GroupPermissions WHERE GroupID = 2 "
            "ORDER BY PermissionKey"));
        QStringList stored;
        while (rows.next())
            stored << rows.value(0).toString() + QLatin1Char('=') + rows.value(1).toString();
        EXPECT_EQ(stored, (QStringList{QStringLiteral("Configure - Groups and Users=16"),
                                       QStringLiteral("Patients=1")}));
        // Nothing of it lands in the general store.
        EXPECT_FALSE(db.Exec(QStringLiteral("SELECT 1 FROM ConfigStore WHERE ConfigName = "
                                            "'PERMISSION'"))
                         .next());
    }
    // The list is found whatever the case of its name.
    const QString text = Admin->Legacy->ReadConfig(QStringLiteral("permission"), StaffGroupID);
    // The value must not be readable in the text itself, only after decoding it with the group's
    // ID.
    EXPECT_FALSE(text.contains(QStringLiteral("=16")));
    EXPECT_EQ(
        PermissionRecords::Values(text, StaffGroupID),
        (QMap<QString, qint32>{{ConfigureGroupsAndUsers, 16}, {QStringLiteral("Patients"), 1}}));
    // Under another group's keys the values do not read back.
    EXPECT_NE(PermissionRecords::Values(text, 3).value(QStringLiteral("Patients")), 1);
}

TEST_F(GroupPermissions, AListThatDoesNotReadIsRefusedWholeAndChangesNothing) {
    // Taken as the state every refused write has to leave untouched.
    const QString before = Admin->Legacy->ReadConfig(QStringLiteral("PERMISSION"), StaffGroupID);
    // The errors name the key or line that cannot be read. In the second case a readable
    // Patients=15 comes before the bad line, so a server storing line by line would already have
    // changed the list. The five bits add up to 31 at most, so 64 is out of range even though it
    // is properly encrypted.
    const struct {
        QString Text;
        qint32 GroupID;
        QString Error;
    } cases[] = {
        // Encrypted for another group.
        {PermissionRecords::Text({{QStringLiteral("Patients"), 15}}, 3), StaffGroupID,
         QStringLiteral("EROException: The value of permission \"Patients\" cannot be read")},
        // One good value, then one that is no encrypted text.
        {PermissionRecords::Text({{QStringLiteral("Patients"), 15}}, StaffGroupID) +
             QStringLiteral("Reports=15\r\n"),
         StaffGroupID,
         QStringLiteral("EROException: The value of permission \"Reports\" cannot be read")},
        // More than the five permission bits.
        {PermissionRecords::Text({{QStringLiteral("Patients"), 64}}, StaffGroupID), StaffGroupID,
         QStringLiteral("EROException: The value of permission \"Patients\" cannot be read")},
        {QStringLiteral("=abc\r\n"), StaffGroupID,
         QStringLiteral("EROException: Line 1 of the permission list has no permission key")},
        {PermissionRecords::Text({{QStringLiteral("Patients"), 15}}, 99), 99,
         QStringLiteral("EROException: There is no group 99")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MessageOf([&] {
                      Admin->Legacy->WriteConfig(QStringLiteral("PERMISSION"), c.GroupID, c.Text);
                  }),
                  c.Error);
        // Both lists are compared by their decoded values, not by their encrypted text.
        EXPECT_EQ(PermissionRecords::Values(
                      Admin->Legacy->ReadConfig(QStringLiteral("PERMISSION"), StaffGroupID),
                      StaffGroupID),
                  PermissionRecords::Values(before, StaffGroupID));
    }
}

TEST_F(GroupPermissions, GuardedListsNeedConfigureGroupsAndUsers) {
    // %1 is the list's name as the server reports it: trimmed and in capitals, so " application "
    // is refused as APPLICATION.
    const QString denied = QStringLiteral(
        "EZOLTPermissionDenied: You do not have permission to change the %1 settings. The "
        "permission \"Configure - Groups and Users\" is needed.");
    // The lookup ID matters as much as the name: the clerk is user 2, so USERS 2 is his own list
    // and USERS 1 another user's. The spellings "Groups" and " application " check that case and
    // blanks do not lead past the check.
    const struct {
        QString Name;
        qint32 LookupID;
        bool ClerkMay;
    } cases[] = {
        {QStringLiteral("PERMISSION"), StaffGroupID, false},
        {QStringLiteral("GROUPS"), StaffGroupID, false},
        {QStringLiteral("Groups"), 1, false},
        {QStringLiteral("APPLICATION"), 0, false},
        {QStringLiteral(" application "), 0, false},
        {QStringLiteral("USERS"), 1, false},
        // The user's own settings, and lists of no one's group.
        {QStringLiteral("USERS"), 2, true},
        {QStringLiteral("Main"), 0, true},
    };
    // The administrator's write in the first case really stores this list. It must keep the value
    // at 16, since a list that gave the clerk the right would turn the refusals expected in the
    // following cases into successes.
    const QString permissions =
        PermissionRecords::Text({{ConfigureGroupsAndUsers, 16}}, StaffGroupID);
    for (const auto &c : cases) {
        // A permission list has to be encrypted for its group, or the administrator's write would
        // fail as unreadable; the other lists take plain text.
        const QString text =
            c.Name.trimmed().compare(QLatin1String("PERMISSION"), Qt::CaseInsensitive) == 0
                ? permissions
                : QStringLiteral("Item=value\r\n");
        EXPECT_EQ(MessageOf([&] { Clerk->Legacy->WriteConfig(c.Name, c.LookupID, text); }),
                  c.ClerkMay ? QStringLiteral("no exception")
                             : denied.arg(c.Name.trimmed().toUpper()))
            << c.Name.toStdString() << ' ' << c.LookupID;
        // The administrator sends the very same name, ID and text, so a refusal above can only be
        // due to the user.
        EXPECT_EQ(MessageOf([&] { Admin->Legacy->WriteConfig(c.Name, c.LookupID, text); }),
                  QStringLiteral("no exception"));
    }
    // The refusal is logged with the list's name, never its content.
    const QString log = Server->ErrorOutput();
    EXPECT_TRUE(
        log.contains(QStringLiteral("settings \"GROUPS\" 2 not written for user \"clerk\"")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Item=value")));

    // Once the staff group holds the permission, the clerk may.
    Admin->Legacy->WriteConfig(
        QStringLiteral("PERMISSION"), StaffGroupID,
        PermissionRecords::Text({{ConfigureGroupsAndUsers, 17}}, StaffGroupID));
    // 17 is 16 + 1, so the view bit is what was missing. The clerk has not logged in again: the
    // server goes by the group's current list, not by the rights at login.
    EXPECT_EQ(MessageOf([&] {
                  Clerk->Legacy->WriteConfig(QStringLiteral("GROUPS"), StaffGroupID,
                                             QStringLiteral("Item=value\r\n"));
              }),
              QStringLiteral("no exception"));
    // Taking the right away works at once in the same way, and it puts back the 16 that the next
    // test expects.
    Admin->Legacy->WriteConfig(QStringLiteral("PERMISSION"), StaffGroupID, permissions);
    EXPECT_TRUE(MessageOf([&] {
                    Clerk->Legacy->WriteConfig(QStringLiteral("GROUPS"), StaffGroupID,
                                               QStringLiteral("Item=value\r\n"));
                }).startsWith(QStringLiteral("EZOLTPermissionDenied")));
}

TEST_F(GroupPermissions, TheSqlChannelCannotChangeTheGuardedTables) {
    // Both tables are tried, with updates, a delete and an insert. The insert would write the
    // GROUPS list of group 2, which WriteConfig refuses to the clerk, by another way.
    for (const char *sql :
         {"UPDATE GroupPermissions SET PermissionValue = 17", "DELETE FROM GroupPermissions",
          "INSERT INTO ConfigStore (ConfigName, LookupID, ConfigValue) VALUES ('GROUPS', 2, 'x')",
          "UPDATE ConfigStore SET ConfigValue = ''"})
        EXPECT_TRUE(MessageOf([&] { Clerk->Execute(QString::fromLatin1(sql)); })
                        .contains(QRegularExpression(
                            QStringLiteral("^EZOLTPermissionDenied: The table "
                                           "\"(GroupPermissions|ConfigStore)\" is written by "
                                           "the server only\\.$"))))
            << sql;
    // Still 16: neither the update to 17 nor the delete has reached the table.
    EXPECT_EQ(
        PermissionRecords::Values(
            Admin->Legacy->ReadConfig(QStringLiteral("PERMISSION"), StaffGroupID), StaffGroupID)
            .value(ConfigureGroupsAndUsers),
        16);
}

// Users and groups change through the SQL channel only for a user who may configure them:
// otherwise any user could put himself into the administrators' group.
TEST_F(GroupPermissions, OnlyAUserWhoMayConfigureUsersChangesThemThroughSql) {
    // Only the start of the message is compared, because the table it names is Users for the first
    // statement and UserGroups for the others.
    for (const char *sql : {"UPDATE Users SET GroupID = 1 WHERE UserName = 'clerk'",
                            "INSERT INTO UserGroups (GroupName) VALUES ('Mine')",
                            "DELETE FROM UserGroups WHERE GroupID = 2"})
        EXPECT_TRUE(MessageOf([&] { Clerk->Execute(QString::fromLatin1(sql)); })
                        .startsWith(QStringLiteral("EZOLTPermissionDenied: You do not have "
                                                   "permission to change the table \"")))
            << sql;
    // The same channel and table are open to the administrator, so it is the user's right that
    // counts here. GroupPermissions and ConfigStore, in contrast, are answered as written by the
    // server only.
    EXPECT_EQ(MessageOf([&] {
                  Admin->Execute(QStringLiteral(
                      "UPDATE Users SET FirstName = 'Clara' WHERE UserName = 'clerk'"));
              }),
              QStringLiteral("no exception"));
    // The right lasts for the administrator's call only.
    EXPECT_EQ(
        MessageOf([&] { Clerk->Execute(QStringLiteral("UPDATE Users SET FirstName = 'X'")); }),
        QStringLiteral("EZOLTPermissionDenied: You do not have permission to change the "
                       "table \"Users\"."));
}
