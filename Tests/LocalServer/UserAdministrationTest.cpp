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

#include <gtest/gtest.h>

#include <memory>

[[maybe_unused]] static void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using LocalServerLogin::AdministratorPassword;
using LocalServerLogin::TDatabaseFile;

constexpr qint32 StaffGroupID = 2;
const QString NotAuthorized =
    QStringLiteral("EZOLTPermissionDenied: You do not have permission to change the table \"");

struct TClient {
    explicit TClient(LocalServerFixture &server)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Login(CoLoginSvc::Create(Message, Channel))
        , Data(CoLegacyDataSvc::Create(Message, Channel))
        , Legacy(CoLegacySvc::Create(Message, Channel))
        , Admin(CoUserAdministrationSvc::Create(Message, Channel)) {}

    bool LogIn(const QString &userName, const QString &password) {
        return LocalServerLogin::LogIn(*Login, userName, password);
    }
    void Execute(const QString &sql) { LocalServerLogin::ExecuteSQL(*Data, sql); }
    // The first row's fields as texts ("<null>" for NULL).
    QStringList FirstRow(const QString &sql) {
        TLegacySQL request;
        request.SetSQL(sql);
        const std::unique_ptr<TROBinaryMemoryStream> stream = Data->GetLegacyData(&request);
        const TDAStreamedDataset data =
            TDAStreamReader(stream->Bytes()).ReadDataset(QStringLiteral("DATA"));
        QStringList fields;
        if (!data.Rows.empty())
            for (const Variant &v : data.Rows[0])
                fields << (VarIsClear(v) ? QStringLiteral("<null>") : v.AsString());
        return fields;
    }

    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILoginSvc> Login;
    TInterfacePtr<ILegacyDataSvc> Data;
    TInterfacePtr<ILegacySvc> Legacy;
    TInterfacePtr<IUserAdministrationSvc> Admin;
};

qint32 DecodedValue(const QString &text, const QString &key, qint32 groupID) {
    return PermissionRecords::Values(text, groupID).value(key, -1);
}

QString Quoted(const QString &text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

class UserAdministration : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = new LocalServerFixture(LocalServerFixture::DefaultProgram(),
                                        {QStringLiteral("--login-delay"), QStringLiteral("0")});
        Password = AdministratorPassword(*Server);
        {
            TDatabaseFile db(Server->DatabaseFile());
            db.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
            LocalServerLogin::AddUserWithAdministratorPassword(db, 20, QStringLiteral("clerk"),
                                                               StaffGroupID);
        }
        Admin = new TClient(*Server);
        Clerk = new TClient(*Server);
        LoggedIn = Admin->LogIn(QStringLiteral("admin"), Password) &&
                   Clerk->LogIn(QStringLiteral("clerk"), Password);
    }
    static void TearDownTestSuite() {
        delete Clerk;
        delete Admin;
        delete Server;
    }
    void SetUp() override { ASSERT_TRUE(LoggedIn); }

    static inline LocalServerFixture *Server = nullptr;
    static inline TClient *Admin = nullptr;
    static inline TClient *Clerk = nullptr;
    static inline QString Password;
    static inline bool LoggedIn = false;
};

} // namespace

TEST_F(UserAdministration, GroupsRolesAndUserRolesAreWrittenThroughTheirNames) {
    for (const char *sql : {"INSERT INTO Groups (GroupID, GroupName) VALUES (30, 'Nurses')",
                            "INSERT INTO Roles (ROLEID, ROLENAME) VALUES (1, 'Triage')",
                            "INSERT INTO USER2ROLE (UserID, RoleID) VALUES (20, 1)",
                            "UPDATE Groups SET GroupName = 'Nursing' WHERE GroupID = 30"})
        ASSERT_EQ(MessageOf([&] { Admin->Execute(QString::fromLatin1(sql)); }),
                  QStringLiteral("no exception"))
            << sql;

    TDatabaseFile db(Server->DatabaseFile());
    // The login's own table holds the group.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT GroupName FROM UserGroups WHERE GroupID = 30")),
              QStringList{QStringLiteral("Nursing")});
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
    const QString text =
        PermissionRecords::Text({{key, 17}, {QStringLiteral("Patients"), 3}}, StaffGroupID);
    Admin->Execute(QStringLiteral("UPDATE DBCONFIG SET CONFIGVALUE = %1 WHERE LOOKUPID = 2 AND "
                                  "CONFIGNAME = 'PERMISSION'")
                       .arg(Quoted(text)));
    // The login reads what was written, and so does the SQL channel.
    const QString read = Admin->Legacy->ReadConfig(QStringLiteral("PERMISSION"), StaffGroupID);
    EXPECT_EQ(DecodedValue(read, key, StaffGroupID), 17);
    EXPECT_EQ(DecodedValue(read, QStringLiteral("Patients"), StaffGroupID), 3);
    const QStringList row = Admin->FirstRow(
        QStringLiteral("SELECT CONFIGVALUE FROM DBCONFIG WHERE LOOKUPID = 2 AND CONFIGNAME = "
                       "'PERMISSION'"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(DecodedValue(row[0], QStringLiteral("Patients"), StaffGroupID), 3);

    // Encrypted under another group's key the values do not read: refused whole.
    EXPECT_TRUE(
        MessageOf([&] {
            Admin->Execute(
                QStringLiteral("INSERT INTO DBCONFIG (LOOKUPID, CONFIGNAME, CONFIGVALUE) VALUES "
                               "(2, 'PERMISSION', %1)")
                    .arg(Quoted(PermissionRecords::Text({{key, 1}}, 1))));
        }).contains(QStringLiteral("cannot be read")));
    EXPECT_EQ(DecodedValue(Admin->Legacy->ReadConfig(QStringLiteral("PERMISSION"), StaffGroupID),
                           key, StaffGroupID),
              17);

    // Other lists are the configuration store's.
    Admin->Execute(QStringLiteral("INSERT INTO DBCONFIG (LOOKUPID, CONFIGNAME, CONFIGVALUE) "
                                  "VALUES (2, 'GROUPS', 'Item=1')"));
    EXPECT_EQ(Admin->Legacy->ReadConfig(QStringLiteral("GROUPS"), StaffGroupID),
              QStringLiteral("Item=1"));
    // Restore the staff group's default for the other tests.
    Admin->Legacy->WriteConfig(QStringLiteral("PERMISSION"), StaffGroupID,
                               PermissionRecords::Text({{key, 16}}, StaffGroupID));
}

TEST_F(UserAdministration, ThePasswordColumnNeverCarriesAPassword) {
    EXPECT_EQ(Admin->FirstRow(QStringLiteral("SELECT UserPassword, UserName FROM Users WHERE "
                                             "UserID = 1")),
              (QStringList{QStringLiteral("<null>"), QStringLiteral("admin")}));
    for (const char *sql : {"UPDATE Users SET UserPassword = X'01' WHERE UserID = 20",
                            "INSERT INTO Users (UserID, UserName, GroupID, UserPassword) VALUES "
                            "(41, 'sneaky', 2, X'01')"})
        EXPECT_NE(MessageOf([&] { Admin->Execute(QString::fromLatin1(sql)); }),
                  QStringLiteral("no exception"))
            << sql;
}

TEST_F(UserAdministration, APasswordIsSetByTheServerForASessionWithTheRight) {
    Admin->Execute(QStringLiteral("INSERT INTO Users (UserID, UserName, GroupID) VALUES (21, "
                                  "'newnurse', 2)"));
    EXPECT_TRUE(MessageOf([&] {
                    Clerk->Admin->SetUserPassword(21, QStringLiteral("long enough 1"));
                }).startsWith(QStringLiteral("EZOLTPermissionDenied")));
    EXPECT_EQ(MessageOf([&] { Admin->Admin->SetUserPassword(21, QStringLiteral("short")); }),
              QStringLiteral("EROException: The password must have at least 8 characters"));
    EXPECT_TRUE(MessageOf([&] {
                    Admin->Admin->SetUserPassword(999, QStringLiteral("long enough 1"));
                }).contains(QStringLiteral("There is no user 999")));

    Admin->Admin->SetUserPassword(21, QStringLiteral("long enough 1"));
    TClient nurse(*Server);
    EXPECT_FALSE(nurse.LogIn(QStringLiteral("newnurse"), QStringLiteral("short")));
    EXPECT_TRUE(nurse.LogIn(QStringLiteral("newnurse"), QStringLiteral("long enough 1")));
}
