// The server side of user administration: the tables the administration windows write through
// the SQL channel, the groups' permission records as DBCONFIG rows, and the password operation.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "PermissionRecords.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "RO/RO.h"
#include "RTL/Strings.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <thread>

namespace {

using LocalServerLogin::AdministratorPassword;
using LocalServerLogin::TDatabaseFile;

// Drives one local server over the client's own channel, as an administrator and as a clerk of the
// staff group, and checks what it stores and what it refuses. Statements go out through Execute
// and rows come back through FirstRow; a refusal arrives as an exception, whose text MessageOf
// turns into a string to compare. Where the stored form matters, the tests read the server's
// database file directly. The server, its data and the two sessions are shared by the tests, so
// changes to common rows are undone or replaced before a test ends. The mail test adds a small
// mail server on a thread of its own.
constexpr qint32 StaffGroupID = 2;
// Stops at the quote that opens the table's name, so one startsWith check fits the refusal for
// Groups as well as the one for DBCONFIG.
const QString NotAuthorized =
    QStringLiteral("EZOLTPermissionDenied: You do not have permission to change the table \"");

// The four services share one message and one channel, so a login made through Login also counts
// for the calls on Data, Legacy and Admin.
struct TClient {
    explicit TClient(LocalServerFixture &server)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Login(CoLoginSvc::Create(Message, Channel))
        , Data(CoLegacyDataSvc::Create(Message, Channel))
        , Legacy(CoLegacySvc::Create(Message, Channel))
        , Admin(CoUserAdministrationSvc::Create(Message, Channel)) {}

    // A wrong password gives false, not an exception; the password test relies on that.
    bool LogIn(const QString &userName, const QString &password) {
        return LocalServerLogin::LogIn(*Login, userName, password);
    }
    void Execute(const QString &sql) { LocalServerLogin::ExecuteSQL(*Data, sql); }
    // The first row's fields as texts ("<null>" for NULL).
    QStringList FirstRow(const QString &sql) {
        TLegacySQL request;
        request.SetSQL(sql);
        // A refused SELECT throws here and passes through FirstRow to the caller, which is how the
        // tests see that a column is closed to them. The unique_ptr frees the stream if decoding
        // throws.
        const std::unique_ptr<TROBinaryMemoryStream> stream = Data->GetLegacyData(&request);
        const TDAStreamedDataset data =
            TDAStreamReader(stream->Bytes()).ReadDataset(QStringLiteral("DATA"));
        // No row gives an empty list, while a row holding NULL gives "<null>", so the two can be
        // told apart. A caller that indexes the result has to check its size first.
        QStringList fields;
        if (!data.Rows.empty())
            for (const Variant &v : data.Rows[0])
                fields << (VarIsClear(v) ? QStringLiteral("<null>") : v.AsString());
        return fields;
    }

    // Members are initialised in the order of declaration: Message and Channel must stay above the
    // services that are created from them.
    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILoginSvc> Login;
    TInterfacePtr<ILegacyDataSvc> Data;
    TInterfacePtr<ILegacySvc> Legacy;
    TInterfacePtr<IUserAdministrationSvc> Admin;
};

// A key that is not in the record gives -1, so a lost permission cannot pass for one of the values
// the tests store, such as 17 or 3.
qint32 DecodedValue(const QString &text, const QString &key, qint32 groupID) {
    return PermissionRecords::Values(text, groupID).value(key, -1);
}

// Makes an SQL literal by doubling the quotes inside the text: it's becomes 'it''s'. Encoded
// permission records are put into statements this way.
QString Quoted(const QString &text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

class UserAdministration : public ::testing::Test {
protected:
    // Runs once before the first test. The server has to be up before its administrator password
    // can be read, and the clerk must be in the database before he logs in.
    static void SetUpTestSuite() {
        Server = new LocalServerFixture(LocalServerFixture::DefaultProgram(),
                                        {QStringLiteral("--login-delay"), QStringLiteral("0")});
        Password = AdministratorPassword(*Server);
        {
            // The inner block ends the direct access to the file before the clients are created.
            // The clerk, user 20, gets the administrator's password, which is why both logins
            // below use the same one.
            TDatabaseFile db(Server->DatabaseFile());
            db.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
            LocalServerLogin::AddUserWithAdministratorPassword(db, 20, QStringLiteral("clerk"),
                                                               StaffGroupID);
        }
        Admin = new TClient(*Server);
        Clerk = new TClient(*Server);
        // Only recorded here; SetUp asserts it before each test, so after a failed login the tests
        // stop there and do not run without a session.
        LoggedIn = Admin->LogIn(QStringLiteral("admin"), Password) &&
                   Clerk->LogIn(QStringLiteral("clerk"), Password);
    }
    // The sessions go before the server they are connected to.
    static void TearDownTestSuite() {
        delete Clerk;
        delete Admin;
        delete Server;
    }
    void SetUp() override { ASSERT_TRUE(LoggedIn); }

    // Static, because GoogleTest makes a new fixture object for each test while the server and its
    // sessions last for the whole suite.
    static inline LocalServerFixture *Server = nullptr;
    static inline TClient *Admin = nullptr;
    static inline TClient *Clerk = nullptr;
    static inline QString Password;
    static inline bool LoggedIn = false;
};

} // namespace

TEST_F(UserAdministration, GroupsRolesAndUserRolesAreWrittenThroughTheirNames) {
    // The order matters: the last statement renames the group the first one inserted, so finding
    // "Nursing" later shows that both the insert and the update arrived.
    for (const char *sql : {"INSERT INTO Groups (GroupID, GroupName) VALUES (30, 'Nurses')",
                            "INSERT INTO Roles (ROLEID, ROLENAME) VALUES (1, 'Triage')",
                            "INSERT INTO USER2ROLE (UserID, RoleID) VALUES (20, 1)",
                            "UPDATE Groups SET GroupName = 'Nursing' WHERE GroupID = 30"})
        ASSERT_EQ(MessageOf([&] { Admin->Execute(QString::fromLatin1(sql)); }),
                  QStringLiteral("no exception"))
            << sql;

    // Read from the file and not through the server, so the check shows that a write to Groups
    // really landed in UserGroups.
    TDatabaseFile db(Server->DatabaseFile());
    // The login's own table holds the group.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT GroupName FROM UserGroups WHERE GroupID = 30")),
              QStringList{QStringLiteral("Nursing")});
    // Follows user 20 through USER2ROLE to role 1, so both inserted rows must be there for
    // "Triage" to come back.
    EXPECT_EQ(Admin->FirstRow(QStringLiteral("SELECT r.ROLENAME FROM USER2ROLE u JOIN Roles r ON "
                                             "r.ROLEID = u.RoleID WHERE u.UserID = 20")),
              QStringList{QStringLiteral("Triage")});

    Admin->Execute(QStringLiteral("DELETE FROM Groups WHERE GroupID = 30"));
    EXPECT_TRUE(db.Rows(QStringLiteral("SELECT 1 FROM UserGroups WHERE GroupID = 30")).isEmpty());
    // A group with users cannot go.
    EXPECT_NE(
        MessageOf([&] { Admin->Execute(QStringLiteral("DELETE FROM Groups WHERE GroupID = 2")); }),
        QStringLiteral("no exception"));
}

TEST_F(UserAdministration, ASessionWithoutTheRightCannotWriteTheAdministrationTables) {
    // User 20 is the clerk himself: the UPDATE tries to move his own account into group 1.
    for (const char *sql : {
             "INSERT INTO Groups (GroupID, GroupName) VALUES (40, 'Mine')",
             "UPDATE Users SET GroupID = 1 WHERE UserID = 20",
             "INSERT INTO Roles (ROLEID, ROLENAME) VALUES (40, 'Mine')",
             "INSERT INTO USER2ROLE (UserID, RoleID) VALUES (20, 1)",
             "INSERT INTO EmailSet (EMAILSETID, EMAILADDRESS) VALUES (40, 'x@example.org')",
             "INSERT INTO DBCONFIG (LOOKUPID, CONFIGNAME, CONFIGVALUE) VALUES (2, 'PERMISSION', "
             "'')",
             "DELETE FROM DBCONFIG",
         })
        EXPECT_TRUE(
            MessageOf([&] { Clerk->Execute(QString::fromLatin1(sql)); }).startsWith(NotAuthorized))
            << sql;
    // Reading stays open.
    EXPECT_EQ(Clerk->FirstRow(QStringLiteral("SELECT UserName FROM Users WHERE UserID = 20")),
              QStringList{QStringLiteral("clerk")});
}

TEST_F(UserAdministration, APermissionRecordIsTheGroupsValuesInTheClientsStoredForm) {
    const QString key = QStringLiteral("Configure - Groups and Users");
    // The group's ID goes into the encoding, so the text has to be read back with the same ID,
    // here 2.
    const QString text =
        PermissionRecords::Text({{key, 17}, {QStringLiteral("Patients"), 3}}, StaffGroupID);
    Admin->Execute(QStringLiteral("UPDATE DBCONFIG SET CONFIGVALUE = %1 WHERE LOOKUPID = 2 AND "
                                  "CONFIGNAME = 'PERMISSION'")
                       .arg(Quoted(text)));
    // The login reads what was written, and so does the SQL channel.
    const QString read = Admin->Legacy->ReadConfig(QStringLiteral("PERMISSION"), StaffGroupID);
    EXPECT_EQ(DecodedValue(read, key, StaffGroupID), 17);
    EXPECT_EQ(DecodedValue(read, QStringLiteral("Patients"), StaffGroupID), 3);
    // The SQL channel returns the record in its encoded form as well, so the column is decoded
    // just like the answer of ReadConfig.
    const QStringList row = Admin->FirstRow(
        QStringLiteral("SELECT CONFIGVALUE FROM DBCONFIG WHERE LOOKUPID = 2 AND CONFIGNAME = "
                       "'PERMISSION'"));
    // Must be a fatal check, since the next line indexes the first field.
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(DecodedValue(row[0], QStringLiteral("Patients"), StaffGroupID), 3);

    // Encrypted under another group's key the values do not read: refused whole.
    EXPECT_TRUE(
        MessageOf([&] {
            // The record is made for group 1 but stored under LOOKUPID 2, so the two IDs disagree.
            Admin->Execute(
                QStringLiteral("INSERT INTO DBCONFIG (LOOKUPID, CONFIGNAME, CONFIGVALUE) VALUES "
                               "(2, 'PERMISSION', %1)")
                    .arg(Quoted(PermissionRecords::Text({{key, 1}}, 1))));
        }).contains(QStringLiteral("cannot be read")));
    // Still 17 and not the 1 of the refused record: the failed INSERT left the stored one as it
    // was.
    EXPECT_EQ(DecodedValue(Admin->Legacy->ReadConfig(QStringLiteral("PERMISSION"), StaffGroupID),
                           key, StaffGroupID),
              17);

    // Other lists are the configuration store's.
    Admin->Execute(QStringLiteral("INSERT INTO DBCONFIG (LOOKUPID, CONFIGNAME, CONFIGVALUE) "
                                  "VALUES (2, 'GROUPS', 'Item=1')"));
    // The same LOOKUPID under another CONFIGNAME: this text is not a permission record and comes
    // back exactly as written.
    EXPECT_EQ(Admin->Legacy->ReadConfig(QStringLiteral("GROUPS"), StaffGroupID),
              QStringLiteral("Item=1"));
    // Restore the staff group's default for the other tests.
    Admin->Legacy->WriteConfig(QStringLiteral("PERMISSION"), StaffGroupID,
                               PermissionRecords::Text({{key, 16}}, StaffGroupID));
}

TEST_F(UserAdministration, ThePasswordColumnNeverCarriesAPassword) {
    // The user name is fetched too, to show that the row was found and that only its password
    // reads as NULL.
    EXPECT_EQ(Admin->FirstRow(QStringLiteral("SELECT UserPassword, UserName FROM Users WHERE "
                                             "UserID = 1")),
              (QStringList{QStringLiteral("<null>"), QStringLiteral("admin")}));
    // Both ways in are tried, changing an existing user and inserting a new one. Any exception
    // will do here, as the text is not compared.
    for (const char *sql : {"UPDATE Users SET UserPassword = X'01' WHERE UserID = 20",
                            "INSERT INTO Users (UserID, UserName, GroupID, UserPassword) VALUES "
                            "(41, 'sneaky', 2, X'01')"})
        EXPECT_NE(MessageOf([&] { Admin->Execute(QString::fromLatin1(sql)); }),
                  QStringLiteral("no exception"))
            << sql;
}

TEST_F(UserAdministration, APasswordIsSetByTheServerForASessionWithTheRight) {
    // The user is inserted without a password; the first one is set through SetUserPassword below.
    Admin->Execute(QStringLiteral("INSERT INTO Users (UserID, UserName, GroupID) VALUES (21, "
                                  "'newnurse', 2)"));
    // The password is long enough, so the refusal can only come from the missing right and not
    // from the length rule.
    EXPECT_TRUE(MessageOf([&] {
                    Clerk->Admin->SetUserPassword(21, QStringLiteral("long enough 1"));
                }).startsWith(QStringLiteral("EZOLTPermissionDenied")));
    // "short" has five characters, below the minimum of eight.
    EXPECT_EQ(MessageOf([&] { Admin->Admin->SetUserPassword(21, QStringLiteral("short")); }),
              QStringLiteral("EROException: The password must have at least 8 characters"));
    EXPECT_TRUE(MessageOf([&] {
                    Admin->Admin->SetUserPassword(999, QStringLiteral("long enough 1"));
                }).contains(QStringLiteral("There is no user 999")));

    Admin->Admin->SetUserPassword(21, QStringLiteral("long enough 1"));
    TClient nurse(*Server);
    // Shows that the password refused above was not stored after all.
    EXPECT_FALSE(nurse.LogIn(QStringLiteral("newnurse"), QStringLiteral("short")));
    EXPECT_TRUE(nurse.LogIn(QStringLiteral("newnurse"), QStringLiteral("long enough 1")));
}

namespace {

// A mail server that takes one message: what it was told and the credentials it was given.
class TMailSink {
public:
    TMailSink() {
        FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname then tells which.
        // Only the loopback address is bound.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(FListener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(FListener, 1);
        ::getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &size);
        Port = ntohs(address.sin_port);
        // Started last, when the socket is already listening: a client that connects before the
        // thread reaches accept waits in the queue and is not turned away.
        FThread = std::thread([this] { Serve(); });
    }
    // On Linux the shutdown wakes a thread still waiting in accept, so join returns even if no
    // mail ever came. The socket is closed only after the join, while nobody uses its number any
    // more.
    ~TMailSink() {
        ::shutdown(FListener, SHUT_RDWR);
        FThread.join();
        ::close(FListener);
    }

    quint16 Port = 0;
    // "AUTH PLAIN" as decoded, and the message's text (after DATA).
    QByteArray Credentials;
    // Each line is kept with a plain line feed in place of the CR LF it was sent with.
    QByteArray Message;

private:
    // Serves a single connection and then ends; a second client would get no answer.
    void Serve() {
        const int fd = ::accept(FListener, nullptr, nullptr);
        if (fd < 0)
            return;
        QByteArray in;
        // MSG_NOSIGNAL makes a send to a closed connection return an error; without it SIGPIPE
        // would end the whole test program.
        const auto say = [fd](const char *line) { ::send(fd, line, strlen(line), MSG_NOSIGNAL); };
        // Hands out one line at a time and keeps the rest for the next call, as one recv may bring
        // half a line or several. From "EHLO a\r\nQUI" it returns "EHLO a" and leaves "QUI" until
        // more arrives.
        const auto line = [&]() -> QByteArray {
            for (;;) {
                const qsizetype end = in.indexOf("\r\n");
                if (end >= 0) {
                    const QByteArray l = in.left(end);
                    in.remove(0, end + 2);
                    return l;
                }
                char buffer[4096];
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                // A closed or broken connection is reported as "QUIT", which ends the command loop
                // and also the loop that reads the message.
                if (n <= 0)
                    return QByteArray("QUIT");
                in.append(buffer, n);
            }
        };
        say("220 sink ready\r\n");
        for (;;) {
            const QByteArray command = line();
            // Two reply lines, where the hyphen after 250 says that another follows. PLAIN is the
            // only login method offered.
            if (command.startsWith("EHLO"))
                say("250-sink\r\n250 AUTH PLAIN\r\n");
            else if (command.startsWith("AUTH PLAIN ")) {
                // 11 is the length of "AUTH PLAIN " with its trailing space; the rest of the line
                // is Base64.
                Credentials = QByteArray::fromBase64(command.mid(11));
                say("235 accepted\r\n");
            } else if (command.startsWith("DATA")) {
                say("354 go on\r\n");
                // A line with a single dot ends the message and is not stored.
                for (QByteArray l = line(); l != "." && l != "QUIT"; l = line())
                    Message += l + '\n';
                say("250 queued\r\n");
            } else if (command.startsWith("QUIT")) {
                say("221 bye\r\n");
                break;
            } else
                say("250 ok\r\n");
        }
        ::close(fd);
    }

    int FListener = -1;
    std::thread FThread;
};

} // namespace

// The rules of group 1 and user 1 are the server's, not only the editors': a user administrator
// outside group 1 is refused each way to an administrator's rights, and the administrator logs
// in afterwards.
TEST_F(UserAdministration, TheAdministratorAndHisGroupAreProtectedByTheServer) {
    {
        // Written straight into the file, past the server's checks. Group 31 gets the right to
        // manage users but not IsAdministrator, and that difference is what the test is about.
        TDatabaseFile db(Server->DatabaseFile());
        db.Exec(QStringLiteral("INSERT INTO UserGroups (GroupID, GroupName) VALUES (31, 'Desk "
                               "admins')"));
        db.Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) VALUES (31, 'Configure - Groups and Users', 17)"));
        LocalServerLogin::AddUserWithAdministratorPassword(db, 22, QStringLiteral("deskadmin"), 31);
    }
    TClient deskAdmin(*Server);
    ASSERT_TRUE(deskAdmin.LogIn(QStringLiteral("deskadmin"), Password));
    struct TAttempt {
        const char *SQL;
        const char *Refusal;
    };
    // Refusals that begin with "Only an administrator" depend on who asks: further down the
    // administrator himself promotes group 31 and moves user 22 into group 1.
    const TAttempt attempts[] = {
        {"UPDATE UserGroups SET IsAdministrator = 1 WHERE GroupID = 31",
         "Only an administrator changes which groups are administrators"},
        {"INSERT INTO UserGroups (GroupID, GroupName, IsAdministrator) VALUES (32, 'Mine', 1)",
         "Only an administrator changes which groups are administrators"},
        {"UPDATE UserGroups SET IsAdministrator = 0 WHERE GroupID = 1",
         "The administrators group keeps the administrators' rights"},
        {"DELETE FROM Groups WHERE GroupID = 1", "The administrators group cannot be removed"},
        {"UPDATE Users SET UserInactive = 'T' WHERE UserID = 1", "The administrator stays active"},
        {"UPDATE Users SET UserName = 'boss' WHERE UserID = 1",
         "The administrator keeps his user name"},
        {"UPDATE Users SET GroupID = 31 WHERE UserID = 1",
         "The administrator stays in the administrators group"},
        {"UPDATE Users SET GroupID = 1 WHERE UserID = 22",
         "Only an administrator makes a user an administrator or no longer one"},
        {"INSERT INTO Users (UserID, UserName, GroupID) VALUES (23, 'second', 1)",
         "Only an administrator makes a user an administrator or no longer one"},
    };
    // The whole text is compared, so a statement refused for some other reason fails the test.
    for (const TAttempt &a : attempts)
        EXPECT_EQ(MessageOf([&] { deskAdmin.Execute(QString::fromLatin1(a.SQL)); }),
                  QStringLiteral("EROException: ") + QLatin1String(a.Refusal))
            << a.SQL;
    EXPECT_EQ(
        MessageOf([&] { deskAdmin.Admin->SetUserPassword(1, QStringLiteral("taken over 1")); }),
        QStringLiteral("EZOLTPermissionDenied: Only an administrator sets an "
                       "administrator's password"));
    // What such a user may do still goes through.
    deskAdmin.Execute(QStringLiteral("UPDATE Users SET FirstName = 'Chief' WHERE UserID = 1"));
    // User 20 is the clerk the other tests use, so he is made active again at once.
    deskAdmin.Execute(QStringLiteral("UPDATE Users SET UserInactive = 'T' WHERE UserID = 20"));
    deskAdmin.Execute(QStringLiteral("UPDATE Users SET UserInactive = 'F' WHERE UserID = 20"));

    // A new session, because the shared one was opened earlier and would not show that user 1 can
    // still log in with his old password.
    TClient admin(*Server);
    ASSERT_TRUE(admin.LogIn(QStringLiteral("admin"), Password));
    EXPECT_EQ(MessageOf([&] {
                  admin.Execute(
                      QStringLiteral("UPDATE Users SET UserName = 'Admin' WHERE UserID = 1"));
              }),
              QStringLiteral("EROException: The administrator keeps his user name"))
        << "not even in letter case, not even by himself";
    // What the desk administrator was refused succeeds here. Each change is followed by its
    // reverse, so group 31 and user 22 end as they began.
    admin.Execute(QStringLiteral("UPDATE UserGroups SET IsAdministrator = 1 WHERE GroupID = 31"));
    admin.Execute(QStringLiteral("UPDATE UserGroups SET IsAdministrator = 0 WHERE GroupID = 31"));
    admin.Execute(QStringLiteral("UPDATE Users SET GroupID = 1 WHERE UserID = 22"));
    admin.Execute(QStringLiteral("UPDATE Users SET GroupID = 31 WHERE UserID = 22"));
    TDatabaseFile db(Server->DatabaseFile());
    // Joined into one text to check four things at once: name, active state and group are
    // untouched, while the permitted change of the first name was kept.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT UserName || '|' || UserInactive || '|' || GroupID || "
                                     "'|' || FirstName FROM Users WHERE UserID = 1")),
              QStringList{QStringLiteral("admin|F|1|Chief")});
    deskAdmin.Execute(QStringLiteral("UPDATE Users SET FirstName = 'System' WHERE UserID = 1"));
}

// The mail accounts' passwords are sealed as they are stored, refused to the client's SQL, and
// still send mail through the server.
TEST_F(UserAdministration, AMailPasswordIsSealedRefusedToSqlAndStillSends) {
    // Created before the account, whose row needs the port the system picked.
    TMailSink sink;
    Admin->Execute(QStringLiteral("INSERT INTO EmailSet (EMAILSETID, EMAILADDRESS, SMTPHOST, "
                                  "SMTPPORT, SMTPUSERNAME, SMTPPASSWORD, SMTPREQUIRESAUTH) VALUES "
                                  "(7, 'office@practice.test', '127.0.0.1', %1, 'office', "
                                  "'mail secret 1', 'T')")
                       .arg(sink.Port));
    TDatabaseFile db(Server->DatabaseFile());
    const QString stored =
        db.Rows(QStringLiteral("SELECT SMTPPASSWORD FROM EmailSet WHERE EMAILSETID = 7")).value(0);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("KVSEAL1:"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));

    // The administrator is refused as well. SELECT * counts too, since it would bring the password
    // columns along.
    for (TClient *client : {Clerk, Admin})
        for (const char *sql : {"SELECT SMTPPASSWORD FROM EmailSet", "SELECT * FROM EmailSet",
                                "SELECT POPPASSWORD FROM EmailSet WHERE EMAILSETID = 7"})
            EXPECT_TRUE(MessageOf([&] {
                            client->FirstRow(QString::fromLatin1(sql));
                        }).startsWith(QStringLiteral("EZOLTPermissionDenied: The column \"")))
                << sql;
    EXPECT_EQ(Clerk->FirstRow(QStringLiteral("SELECT SMTPHOST FROM EmailSet WHERE EMAILSETID = 7")),
              QStringList{QStringLiteral("127.0.0.1")});

    // The sink takes only one connection, so the clerk has to be refused before the server
    // connects, or the administrator's mail below would find nobody to answer.
    EXPECT_TRUE(MessageOf([&] {
                    Clerk->Admin->SendTestMail(7, QStringLiteral("desk@practice.test"));
                }).startsWith(QStringLiteral("EZOLTPermissionDenied")));
    Admin->Admin->SendTestMail(7, QStringLiteral("desk@practice.test"));
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end: 1 + 6 for "office" + 1 + 13 for the password = 21. It also shows that the sealed
    // password is opened again unchanged.
    EXPECT_EQ(sink.Credentials, QByteArray("\0office\0mail secret 1", 21));
    EXPECT_TRUE(sink.Message.contains("To: <desk@practice.test>")) << sink.Message.toStdString();
    EXPECT_FALSE(Server->ErrorOutput().contains(QStringLiteral("mail secret")));
    // The line break inside the address would start an SMTP command of its own. The error shows it
    // as the characters \r\n, so the message stays on one line.
    EXPECT_EQ(MessageOf([&] {
                  Admin->Admin->SendTestMail(7, QStringLiteral("x@y.test>\r\nRCPT TO:<z@y.test"));
              }),
              QStringLiteral("EROException: Not a mail address: x@y.test>\\r\\nRCPT TO:<z@y.test"));
}
