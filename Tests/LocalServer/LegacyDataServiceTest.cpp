// The legacy data services of the local server, driven through the client's proxies over TCP
// with a logged-in session.

#include "LocalServerFixture.h"
#include "ExceptionText.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "RO/RO.h"
#include "RTL/DateTime.h"
#include "QStringPrinting.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Finds the password in a text file beside the database, named after it without its last suffix:
// crash.sqlite leads to crash-admin-password.txt. A file that cannot be opened, or one without a
// password line, gives an empty string.
QString AdministratorPassword(const QString &databaseFile) {
    const QFileInfo info(databaseFile);
    QFile file(info.absolutePath() + u'/' + info.completeBaseName() +
               QStringLiteral("-admin-password.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The multiline option lets ^ and $ match at each line, so the password line may stand
    // anywhere in the file.
    static const QRegularExpression line(QStringLiteral("^Password: (\\S+)$"),
                                         QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(file.readAll())).captured(1);
}

using TParams = QList<QPair<QString, Variant>>;

// Builds one statement with its named parameters. The caller owns it and either lends it to a call
// with get() or hands it to an array with release().
std::unique_ptr<TLegacySQL> Sql(const QString &text, const TParams &params = {}) {
    auto sql = std::make_unique<TLegacySQL>();
    sql->SetSQL(text);
    for (const auto &[name, value] : params) {
        DataParameter *p = sql->RequestInfo()->Parameters()->Add();
        p->SetName(name);
        p->SetValue(value);
    }
    return sql;
}

// One client on its own message (client ID) and channel.
struct TClient {
    TClient(const QString &host, quint16 port, int timeOut = 30000)
        : Message(NewInterfaced<TROBinMessage>())
        , Channel([&] {
            // The channel gets its host, port and time-out before it is handed on, so the proxies
            // made below receive it ready to use.
            auto *channel = NewInterfaced<TROTCPChannel>();
            channel->SetHost(host);
            channel->SetPort(port);
            channel->SetTimeOut(timeOut);
            return TInterfacePtr<IROTransportChannel>(channel);
        }())
        , Login(CoLoginSvc::Create(Message, Channel))
        , Data(CoLegacyDataSvc::Create(Message, Channel))
        , Legacy(CoLegacySvc::Create(Message, Channel)) {}

    // The session belongs to the client ID of Message. Calls through the other proxies of this
    // client are therefore made as the same user, while another TClient has to log in for itself.
    bool LogIn(const QString &password) {
        TZOLTLoginRequest request;
        request.SetUserName(QStringLiteral("admin"));
        request.SetPassword(password);
        request.SetComputerName(QStringLiteral("WS-1"));
        request.SetVersion(QStringLiteral("5.0.0.0"));
        return Login->Login(&request);
    }

    // The temporary statement lives until the whole call expression ends, so lending its pointer
    // is enough. The reply carries its rows in a dataset named DATA.
    TDAStreamedDataset Query(const QString &text, const TParams &params = {}) {
        const std::unique_ptr<TROBinaryMemoryStream> stream =
            Data->GetLegacyData(Sql(text, params).get());
        return TDAStreamReader(stream->Bytes()).ReadDataset(QStringLiteral("DATA"));
    }

    // One LegacyExecSQL with the statements, as a committed client transaction sends them.
    void Execute(const QList<QPair<QString, TParams>> &statements) {
        TLegacySQLArray batch;
        // release() passes each statement to the batch, so it must not be deleted here as well.
        for (const auto &[text, params] : statements)
            batch.Add(Sql(text, params).release());
        Data->LegacyExecSQL(&batch);
    }

    // The order of these members matters: they are initialised in the order they are declared, and
    // the three proxies are built from Message and Channel.
    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILoginSvc> Login;
    TInterfacePtr<ILegacyDataSvc> Data;
    TInterfacePtr<ILegacySvc> Legacy;
};

// The server's database, read beside it.
class TDatabaseFile {
public:
    // Qt keeps connections in one register by name. A new UUID as the name lets several of these
    // objects exist without replacing each other's connection.
    explicit TDatabaseFile(const QString &fileName)
        : FName(QUuid::createUuid().toString()) {
        // The handle is a local variable, so no copy of it is left when the destructor removes the
        // connection, which Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setDatabaseName(fileName);
        db.open();
    }
    ~TDatabaseFile() { QSqlDatabase::removeDatabase(FName); }
    // Gives the first value of the first row. A statement without a result, such as an INSERT,
    // runs as well and gives an invalid QVariant, as does a query that finds nothing.
    QVariant Value(const QString &sql) {
        QSqlQuery query(QSqlDatabase::database(FName));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

private:
    QString FName;
};

// One server and one logged-in client for the suite: a login costs a quarter second.
class LegacyDataServices : public ::testing::Test {
protected:
    // Only the result of the login is kept here; SetUp checks it before each test, so a failed
    // login is reported by every test that depends on it.
    static void SetUpTestSuite() {
        Server = new LocalServerFixture(LocalServerFixture::DefaultProgram(),
                                        {QStringLiteral("--login-delay"), QStringLiteral("0")});
        Client = new TClient(QStringLiteral("127.0.0.1"), Server->Port());
        LoggedIn = Client->LogIn(AdministratorPassword(Server->DatabaseFile()));
    }
    static void TearDownTestSuite() {
        // The client goes first, while the server it is connected to still runs.
        delete Client;
        delete Server;
    }
    void SetUp() override {
        ASSERT_TRUE(LoggedIn);
        // Only the patients are cleared between tests. Counters, configuration and audit entries
        // stay for the whole suite, so a new test has to use names and numbers of its own for
        // them.
        Client->Execute({{"DELETE FROM Patients", {}}});
    }

    static LocalServerFixture *Server;
    static TClient *Client;
    static bool LoggedIn;
};

LocalServerFixture *LegacyDataServices::Server = nullptr;
TClient *LegacyDataServices::Client = nullptr;
bool LegacyDataServices::LoggedIn = false;

const QString InsertPatient = QStringLiteral(
    "INSERT INTO Patients (PatientID, FirstName, LastName, BirthDate) VALUES (:ID, :First, "
    ":Last, :Born)");

// The names must match the placeholders of InsertPatient, without their colon.
TParams Patient(int id, const QString &first, const QString &last, TDateTime born) {
    return {{"ID", Variant(id)},
            {"First", Variant(first)},
            {"Last", Variant(last)},
            {"Born", Variant(born)}};
}

} // namespace

TEST_F(LegacyDataServices, OnlyALoggedInSessionIsServed) {
    // This client has its own message and so its own client ID. The suite's logged-in session on
    // the same server must not help it.
    TClient stranger(QStringLiteral("127.0.0.1"), Server->Port());
    const QString notLoggedIn =
        QStringLiteral("EROSessionNotFound: The session is not known to the server");
    EXPECT_EQ(MessageOf([&] { stranger.Query("SELECT 1"); }), notLoggedIn);
    EXPECT_EQ(MessageOf([&] { stranger.Execute({{"DELETE FROM Patients", {}}}); }), notLoggedIn);
    EXPECT_EQ(MessageOf([&] { stranger.Legacy->ReadConfig("Application", 0); }), notLoggedIn);
}

TEST_F(LegacyDataServices, AQueryWithNamedParametersReturnsRows) {
    // Only Ann meets both conditions of the query below: Bo is a Lee but born in 2001, and Cy was
    // born before 2000 but is a Ray.
    Client->Execute({{InsertPatient, Patient(1, "Ann", "Lee", EncodeDate(1980, 5, 17))}});
    Client->Execute({{InsertPatient, Patient(2, "Bo", "Lee", EncodeDate(2001, 1, 2))}});
    Client->Execute({{InsertPatient, Patient(3, "Cy", "Ray", EncodeDate(1999, 3, 4))}});

    const TDAStreamedDataset rows =
        Client->Query("SELECT PatientID, FirstName, BirthDate FROM Patients\r\nWHERE LastName = "
                      ":Last AND BirthDate < :Before ORDER BY PatientID",
                      {{"Last", Variant(QStringLiteral("Lee"))},
                       {"Before", Variant(TDateTime(EncodeDate(2000, 1, 1)))}});
    EXPECT_EQ(rows.Name, "DATA");
    ASSERT_EQ(rows.Fields.size(), 3u);
    // The birth date must arrive as a date and time, not as the text or number in which a database
    // file may hold it.
    EXPECT_EQ(rows.Fields[2].DataType, TDADataType::datDateTime);
    ASSERT_EQ(rows.Rows.size(), 1u);
    EXPECT_EQ(rows.Rows[0][0].AsInteger(), 1);
    EXPECT_EQ(rows.Rows[0][1].AsString(), "Ann");
    EXPECT_EQ(rows.Rows[0][2].AsDateTime(), EncodeDate(1980, 5, 17));
    // The original dialect, as the client's texts write it.
    const TDAStreamedDataset last = Client->Query(
        "SELECT FIRST 1 FirstName FROM Patients WHERE BirthDate > '01/01/1990' ORDER BY "
        "BirthDate DESC");
    // Bo (2001) and Cy (1999) were both born after the given date. The descending order puts Bo
    // first, and FIRST 1 keeps that row alone.
    ASSERT_EQ(last.Rows.size(), 1u);
    EXPECT_EQ(last.Rows[0][0].AsString(), "Bo");
}

TEST_F(LegacyDataServices, ABatchCommitsTogetherOrLeavesTheDatabaseUnchanged) {
    // The update relies on the two inserts before it in the same batch, so the count of 2 shows
    // that the statements run in order and see each other's work.
    Client->Execute({{InsertPatient, Patient(1, "Ann", "Lee", EncodeDate(1980, 5, 17))},
                     {InsertPatient, Patient(2, "Bo", "Lee", EncodeDate(2001, 1, 2))},
                     {"UPDATE Patients SET GoByName = FirstName WHERE LastName = 'Lee'", {}}});
    EXPECT_EQ(
        Client->Query("SELECT COUNT(*) FROM Patients WHERE GoByName <> ''").Rows[0][0].AsInteger(),
        2);

    // The failing statement stands in the middle: the insert before it must be undone and the
    // delete after it must not take effect. The two earlier patients remain, and the highest ID is
    // still 2.
    EXPECT_EQ(MessageOf([&] {
                  Client->Execute({{InsertPatient, Patient(3, "Cy", "Ray", EncodeDate(1999, 3, 4))},
                                   {"UPDATE NoSuchTable SET A = 1", {}},
                                   {"DELETE FROM Patients", {}}});
              }),
              "EROException: no such table: NoSuchTable");
    const TDAStreamedDataset rows = Client->Query("SELECT PatientID FROM Patients ORDER BY 1");
    ASSERT_EQ(rows.Rows.size(), 2u);
    EXPECT_EQ(rows.Rows[1][0].AsInteger(), 2);
    // The table exists, but a client's query on it is refused, whatever rights the administrator
    // has.
    EXPECT_EQ(MessageOf([&] { Client->Query("SELECT Hash FROM UserPasswords"); }),
              "EZOLTPermissionDenied: The table \"UserPasswords\" is read by the server only.");
}

// A client reading inside its transaction sees what its pending statements wrote, and nothing
// of them stays; a refused pending statement fails the read.
TEST_F(LegacyDataServices, AReadAfterAPendingBatchSeesItAndKeepsNothing) {
    Client->Execute({{InsertPatient, Patient(1, "Ann", "Lee", EncodeDate(1980, 5, 17))}});
    TLegacySQLArray pending;
    // The pending statements add one row and change another, so the read has to show both kinds of
    // change. The accented letters also check that text survives the way there and back.
    pending.Add(Sql(InsertPatient, Patient(2, "Zoë", "Lee", EncodeDate(2001, 1, 2))).release());
    pending.Add(Sql("UPDATE Patients SET FirstName = 'Änne' WHERE PatientID = 1").release());
    const std::unique_ptr<TROBinaryMemoryStream> stream = Client->Data->GetLegacyDataAfter(
        &pending, Sql("SELECT FirstName FROM Patients ORDER BY PatientID").get());
    const TDAStreamedDataset seen =
        TDAStreamReader(stream->Bytes()).ReadDataset(QStringLiteral("DATA"));
    ASSERT_EQ(seen.Rows.size(), 2u);
    EXPECT_EQ(seen.Rows[0][0].AsString(), "Änne");
    EXPECT_EQ(seen.Rows[1][0].AsString(), "Zoë");

    // A separate read finds one row with the old name: the pending insert and update were both
    // undone after the reply.
    const TDAStreamedDataset stored = Client->Query("SELECT FirstName FROM Patients");
    ASSERT_EQ(stored.Rows.size(), 1u);
    EXPECT_EQ(stored.Rows[0][0].AsString(), "Ann");

    // The delete is valid and runs before the failure, so the count of 1 afterwards shows that it
    // was undone.
    TLegacySQLArray refused;
    refused.Add(Sql("DELETE FROM Patients").release());
    refused.Add(Sql("UPDATE NoSuchTable SET A = 1").release());
    EXPECT_EQ(MessageOf([&] {
                  Client->Data->GetLegacyDataAfter(&refused,
                                                   Sql("SELECT COUNT(*) FROM Patients").get());
              }),
              "EROException: no such table: NoSuchTable");
    EXPECT_EQ(Client->Query("SELECT COUNT(*) FROM Patients").Rows[0][0].AsInteger(), 1);
}

TEST_F(LegacyDataServices, CountersConfigurationAndTheAuditLog) {
    ILegacySvc &legacy = *Client->Legacy;
    // A counter without a table starts at 1 and ignores the case of its name. The expected 1 holds
    // only while no other test of the suite uses EDICOUNT.
    EXPECT_EQ(legacy.NextAutonumberID("EDICOUNT", ""), 1);
    EXPECT_EQ(legacy.NextAutonumberID("edicount", ""), 2);
    Client->Execute({{InsertPatient, Patient(41, "Di", "Fox", EncodeDate(1970, 1, 1))}});
    // With a table the first number follows the highest one stored: 41 gives 42. The next call
    // gives 43 although no patient 42 was saved, so a number once handed out is not given again.
    EXPECT_EQ(legacy.NextAutonumberID("PatientID", "Patients"), 42);
    EXPECT_EQ(legacy.NextAutonumberID("PATIENTID", "patients"), 43);
    EXPECT_EQ(MessageOf([&] { legacy.NextAutonumberID("X", "NoSuchTable"); }),
              "EROException: Unknown table NoSuchTable");
    // The password table is reported like one that does not exist.
    EXPECT_EQ(MessageOf([&] { legacy.NextAutonumberID("UserID", "UserPasswords"); }),
              "EROException: Unknown table UserPasswords");

    // An entry that was never written reads as an empty string and raises nothing.
    EXPECT_EQ(legacy.ReadConfig("Users", 7), QString());
    legacy.WriteConfig("Users", 7, "Theme=Dark\r\nGrid=1");
    // An entry is found by its section and number together, so writing number 8 must leave number
    // 7 as it was.
    legacy.WriteConfig("Users", 8, "other");
    EXPECT_EQ(legacy.ReadConfig("USERS", 7), "Theme=Dark\r\nGrid=1");
    // A write replaces the whole text: Grid=1 is gone afterwards. The section's name ignores case
    // in reads and writes.
    legacy.WriteConfig("users", 7, "Theme=Light");
    EXPECT_EQ(legacy.ReadConfig("Users", 7), "Theme=Light");

    legacy.AddLogEntry(3, "Viewed the chart", 41);
    TDatabaseFile db(Server->DatabaseFile());
    // In SQL, joining with a null gives null, so this one comparison also shows that none of the
    // three columns is null.
    EXPECT_EQ(db.Value("SELECT Action || '|' || Details || '|' || PatientID FROM AuditLog WHERE "
                       "Details = 'Viewed the chart'")
                  .toString(),
              "3|Viewed the chart|41");

    // Both repairs return a number, which is 0 for a patient who has nothing to repair.
    EXPECT_EQ(legacy.FixPhantomInsurance(41), 0);
    EXPECT_EQ(legacy.RemoveOrphanedSubtransactions(41), 0);
    // The laboratory export is a file queued for download.
    EXPECT_FALSE(legacy.ExportQuestPatientData().isEmpty());
}

TEST_F(LegacyDataServices, AnAuditLogEntryNamesTheUserOfItsSession) {
    {
        // The inner block closes this connection before the clerk logs in. Value is used here to
        // write, and OR IGNORE lets rows that exist already stand.
        TDatabaseFile db(Server->DatabaseFile());
        db.Value("INSERT OR IGNORE INTO Users (UserID, UserName, GroupID) VALUES (2, 'clerk', 2)");
        // The clerk receives a copy of the administrator's password row, so the administrator's
        // password logs the clerk in below.
        db.Value("INSERT OR IGNORE INTO UserPasswords SELECT 2, Algorithm, Iterations, Salt, Hash, "
                 "ChangedAt, 0 FROM UserPasswords WHERE UserID = 1");
    }
    TClient clerk(QStringLiteral("127.0.0.1"), Server->Port());
    ASSERT_TRUE(clerk.Login->LoginSimple("clerk", AdministratorPassword(Server->DatabaseFile()), "",
                                         "5.0.0.0", "Kelva"));
    clerk.Legacy->AddLogEntry(7, "Printed a claim", 0);
    Client->Legacy->AddLogEntry(8, "Opened the ledger", 0);

    TDatabaseFile db(Server->DatabaseFile());
    // Finds an entry by its action number alone, so 7, 8 and 9 must each be logged only once in
    // the suite.
    const auto entry = [&](int action) {
        return db
            .Value(QStringLiteral("SELECT UserID || '|' || UserName || '|' || SessionID FROM "
                                  "AuditLog WHERE Action = %1")
                       .arg(action))
            .toString();
    };
    // Each session by its reference, never by the ID that would let a reader act as it.
    const QString clerkSession = entry(7).section(u'|', 2);
    const QString adminSession = entry(8).section(u'|', 2);
    // The session part is taken from the same entry, so this line checks the user's ID and name.
    // The reference itself is checked below.
    EXPECT_EQ(entry(7), "2|clerk|" + clerkSession);
    EXPECT_EQ(entry(8), "1|admin|" + adminSession);
    TGUID reference;
    EXPECT_TRUE(TGUID::TryFromString(clerkSession, reference) && !reference.IsEmpty());
    EXPECT_NE(clerkSession, adminSession);
    // The client ID is what identifies a session to the server, so the log must hold a different
    // value.
    EXPECT_NE(clerkSession, clerk.Message->ClientID().ToString());
    EXPECT_NE(adminSession, Client->Message->ClientID().ToString());
    clerk.Legacy->AddLogEntry(9, "Printed another", 0);
    EXPECT_EQ(entry(9), "2|clerk|" + clerkSession) << "one session, one reference";
}

TEST(LegacyDataServicesCrash, ASigkillInTheMiddleOfABatchLeavesTheDatabaseConsistent) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("crash.sqlite"));
    QProcess server;
    server.setProgram(LocalServerFixture::DefaultProgram());
    // Port 0 lets the system choose a free port; the real one is read from the server's output.
    server.setArguments({"--port", "0", "--database", file, "--login-delay", "0"});
    server.start();
    ASSERT_TRUE(server.waitForStarted(30000));
    quint16 port = 0;
    QByteArray output;
    // The output may arrive in pieces, so it is collected and searched again on each round. The
    // loop ends when a port is found or after 30 seconds.
    for (QDeadlineTimer deadline(30000); port == 0 && !deadline.hasExpired();) {
        server.waitForReadyRead(100);
        output += server.readAllStandardOutput();
        const QRegularExpressionMatch m =
            QRegularExpression("listening on port (\\d+)").match(QString::fromLatin1(output));
        if (m.hasMatch())
            port = quint16(m.captured(1).toUInt());
    }
    ASSERT_NE(port, 0) << output.toStdString();
    LocalServerFixture::MarkFirstPasswordsChanged(file);

    // A batch that writes a patient and many search rows, then computes for a long time.
    std::atomic<bool> sent{false};
    // Written by the worker and read only after join(), so it needs no lock. The flag sent is read
    // while the worker runs and is therefore atomic.
    QString raised;
    std::thread worker([&] {
        // The time-out is 600000 ms, ten minutes, so that the long batch is ended by the kill and
        // not by the client.
        TClient client(QStringLiteral("127.0.0.1"), port, 600000);
        raised = MessageOf([&] {
            // Thrown inside MessageOf, so a failed login ends up in raised and is printed by the
            // check on the log's size.
            if (!client.LogIn(AdministratorPassword(file)))
                throw Exception("login failed");
            // Set before the call, because Execute does not return while the batch is still
            // computing.
            sent = true;
            // The first two statements write a patient and 200000 search rows. The third only
            // counts to 2000000000, which keeps the transaction open long enough for the kill to
            // hit it.
            client.Execute(
                {{InsertPatient, Patient(500, "Eve", "Kill", EncodeDate(1990, 1, 1))},
                 {"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
                  "200000) INSERT INTO TmpSrch SELECT 'K', x, 'D', 'E' FROM n",
                  {}},
                 {"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
                  "2000000000) SELECT COUNT(*) FROM n",
                  {}}});
        });
    });
    // The uncommitted rows reach the write-ahead log before the server is killed.
    const QString wal = file + QStringLiteral("-wal");
    // Waits until the batch was sent and the log holds more than 1 MB, for at most 60 seconds. A
    // new QFileInfo is made each time because an existing one may keep the old size.
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && !(sent && QFileInfo(wal).size() > 1024 * 1024))
        QThread::msleep(20);
    // The size is taken before the kill, as proof that uncommitted data had reached the disk by
    // then.
    const qint64 walSize = QFileInfo(wal).size();
    server.kill();
    server.waitForFinished(10000);
    // The worker must be joined before the first ASSERT: a failing ASSERT leaves the function, and
    // destroying a thread that was not joined ends the whole program.
    worker.join();
    ASSERT_GT(walSize, 1024 * 1024) << raised.toStdString();
    // The client must have been told of an error, since a batch that was cut off may not look
    // committed.
    EXPECT_NE(raised, "no exception");

    {
        // Opening the file makes SQLite recover from the log, and it ignores what was not
        // committed. The block closes this connection before the server is started again.
        TDatabaseFile db(file);
        EXPECT_EQ(db.Value("PRAGMA integrity_check").toString(), "ok");
        // Neither the patient nor any of the 200000 search rows may remain, as both belong to the
        // same batch.
        EXPECT_EQ(db.Value("SELECT COUNT(*) FROM Patients").toInt(), 0);
        EXPECT_EQ(db.Value("SELECT COUNT(*) FROM TmpSrch").toInt(), 0);
    }
    // And the server serves from it again.
    LocalServerFixture again(LocalServerFixture::DefaultProgram(),
                             {QStringLiteral("--database"), file});
    TClient client(QStringLiteral("127.0.0.1"), again.Port());
    ASSERT_TRUE(client.LogIn(AdministratorPassword(file)));
    client.Execute({{InsertPatient, Patient(501, "Fay", "Back", EncodeDate(1991, 2, 3))}});
    // Only patient 501 is counted, so patient 500 did not come back with the restart either.
    EXPECT_EQ(client.Query("SELECT COUNT(*) FROM Patients").Rows[0][0].AsInteger(), 1);
}
