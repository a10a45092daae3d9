// The server's data-change events: the watcher of a connection (keys of every kind, one change
// per record and transaction, nothing for what rolls back), and KVLocalServer delivering them,
// and the general server's events, only to the sessions that asked.

#include "LocalServerFixture.h"
#include "ExceptionText.h"
#include "LocalServerSession.h"

#include "LocalDataChanges.h"
#include "LocalDatabase.h"
#include "LocalServer.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/EventReceiver.h"
#include "RO/RO.h"
#include "RTL/DateTime.h"
#include "QStringPrinting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <memory>

// GoogleTest finds this by the namespace of its argument type, so it stands outside the unnamed
// namespace below. It prints for example "Added Patients 7 (integer)" when a comparison fails.
// Related is left out of the text.
static void PrintTo(const TLocalDataChange &c, std::ostream *os) {
    // Indexed by the value of Kind, so the words must keep the order of TKind.
    static const char *const kinds[] = {"Added", "Edited", "Deleted"};
    *os << kinds[int(c.Kind)] << ' ' << c.DataID.toStdString() << ' ' << c.ID.toStdString()
        << (c.IsInteger ? " (integer)" : "");
}

namespace {

using TKind = TLocalDataChange::TKind;

// Leaves Related empty, which fits the tables for which no related column is registered.
TLocalDataChange Change(TKind kind, const QString &dataID, const QString &id, bool isInteger) {
    return {kind, dataID, id, isInteger};
}

// A database of its own with a table of each kind of key, watched.
class DataChangeWatcher : public ::testing::Test {
protected:
    // The order matters: the tables and their SchemaTables rows must exist before the schema is
    // read, and the watcher comes last so that these first inserts are not reported as changes.
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &FDb), SQLITE_OK);
        // Each table stands for one case: an integer key, a text key without a rowid, a key of two
        // fields whose order differs from the columns', no key, no row in SchemaTables (Quiet),
        // and a KeyFields entry that overrules the primary key (Named).
        Exec("CREATE TABLE SchemaTables (TableName TEXT PRIMARY KEY COLLATE NOCASE, DataID TEXT "
             "NOT NULL, KeyFields TEXT);"
             "CREATE TABLE Patients (PatientID INTEGER PRIMARY KEY, LastName TEXT);"
             "CREATE TABLE Codes (Code TEXT PRIMARY KEY, Name TEXT) WITHOUT ROWID;"
             "CREATE TABLE Links (A INTEGER, B TEXT, Note TEXT, PRIMARY KEY (B, A));"
             "CREATE TABLE Notes (Body TEXT);"
             "CREATE TABLE Quiet (ID INTEGER PRIMARY KEY);"
             "CREATE TABLE Named (RowKey INTEGER PRIMARY KEY, Ref TEXT);"
             "CREATE TABLE Phrases (PhraseID TEXT PRIMARY KEY, ListID TEXT, OwnerID INTEGER);"
             "INSERT INTO SchemaTables VALUES ('Patients', 'Patients', NULL), ('Codes', "
             "'CodeID', NULL), ('Links', 'LinkID', NULL), ('Notes', 'NoteID', NULL), "
             "('Named', 'NamedID', 'Ref'), ('Phrases', 'PHRASE', NULL);");
        Schema = std::make_shared<TLocalSchema>(TLocalSchema::Read(FDb));
        // Each call of the handler appends one element, so the size of Commits counts the commits
        // that had something to tell.
        Watcher = std::make_unique<TLocalDataChangeWatcher>(
            FDb, Schema, [this](const TLocalDataChanges &changes) { Commits.push_back(changes); });
    }
    void TearDown() override {
        // The watcher works on FDb, so it has to go before the connection is closed.
        Watcher.reset();
        sqlite3_close(FDb);
    }
    void Exec(const char *sql) {
        char *error = nullptr;
        const int rc = sqlite3_exec(FDb, sql, nullptr, nullptr, &error);
        // Copied before sqlite3_free releases SQLite's text. Without an error the pointer stays
        // null, which sqlite3_free accepts.
        const std::string text = error ? error : "";
        sqlite3_free(error);
        // A failure here leaves Exec but not the test that called it, which goes on with its next
        // step.
        ASSERT_EQ(rc, SQLITE_OK) << text;
    }
    // What the one commit since the last call handed over.
    TLocalDataChanges Committed() {
        // A mere expectation, so a missing commit fails the test and still yields an empty list,
        // instead of calling back() on an empty vector.
        EXPECT_EQ(Commits.size(), 1u);
        TLocalDataChanges result = Commits.empty() ? TLocalDataChanges() : Commits.back();
        // Emptied so that the next call sees the next commit alone.
        Commits.clear();
        return result;
    }

    sqlite3 *FDb = nullptr;
    std::shared_ptr<TLocalSchema> Schema;
    std::unique_ptr<TLocalDataChangeWatcher> Watcher;
    std::vector<TLocalDataChanges> Commits;
};

} // namespace

// The statements run one after another on the same database, so later cases need earlier ones:
// patient 7 is added, edited and then deleted, and code A1 must exist before its deletion.
TEST_F(DataChangeWatcher, NamesEachRowByItsKeyWhateverItsType) {
    struct TCase {
        const char *Sql;
        TLocalDataChange Expected;
    };
    // The key decides both the ID and its integer mark. Links has PRIMARY KEY (B, A), so the
    // values A = 3 and B = 'b' give "b;3", which is text. Named takes 'R-9' from Ref, although its
    // primary key holds 1.
    const TCase cases[] = {
        {"INSERT INTO Patients VALUES (7, 'Lee')", Change(TKind::Added, "Patients", "7", true)},
        {"UPDATE Patients SET LastName = 'Ray' WHERE PatientID = 7",
         Change(TKind::Edited, "Patients", "7", true)},
        {"DELETE FROM Patients WHERE PatientID = 7", Change(TKind::Deleted, "Patients", "7", true)},
        {"INSERT INTO Codes VALUES ('A1', 'x')", Change(TKind::Added, "CodeID", "A1", false)},
        // The key of a deleted row is read before it goes.
        {"DELETE FROM Codes WHERE Code = 'A1'", Change(TKind::Deleted, "CodeID", "A1", false)},
        // A key of two fields in the key's own order.
        {"INSERT INTO Links VALUES (3, 'b', '')", Change(TKind::Added, "LinkID", "b;3", false)},
        // A table without a key goes by its rowid.
        {"INSERT INTO Notes VALUES ('hello')", Change(TKind::Added, "NoteID", "1", true)},
        // SchemaTables names another key.
        {"INSERT INTO Named VALUES (1, 'R-9')", Change(TKind::Added, "NamedID", "R-9", false)},
    };
    for (const TCase &c : cases) {
        // Names the statement in a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.Sql);
        Exec(c.Sql);
        const TLocalDataChanges changes = Committed();
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], c.Expected);
    }
    // A table without a data ID raises nothing.
    Exec("INSERT INTO Quiet VALUES (1)");
    // Looks at Commits directly, because Committed() expects exactly one commit.
    EXPECT_TRUE(Commits.empty());
}

TEST_F(DataChangeWatcher, OneChangePerRecordAndTransactionAndNothingThatRollsBack) {
    // Gives the transaction below three rows that existed before it. Their own commit is then
    // dropped from the record.
    Exec("INSERT INTO Patients VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    Commits.clear();

    // Several writes to one record fold into their net effect. Patient 10 is inserted and updated,
    // so Added. Patient 11 comes and goes, so nothing. Patient 1 is updated and deleted, so
    // Deleted. Patient 2 is deleted and inserted again, so Edited. Patient 3 becomes 30, so one
    // Deleted and one Added.
    Exec("BEGIN;"
         "INSERT INTO Patients VALUES (10, 'new');"
         "UPDATE Patients SET LastName = 'newer' WHERE PatientID = 10;"
         "INSERT INTO Patients VALUES (11, 'gone again');"
         "DELETE FROM Patients WHERE PatientID = 11;"
         "UPDATE Patients SET LastName = 'x' WHERE PatientID = 1;"
         "DELETE FROM Patients WHERE PatientID = 1;"
         "DELETE FROM Patients WHERE PatientID = 2;"
         "INSERT INTO Patients VALUES (2, 'back');"
         "UPDATE Patients SET PatientID = 30 WHERE PatientID = 3;"
         "COMMIT");
    // The changes stand in the order in which the transaction first touched each record: 10, 1, 2,
    // 3, 30.
    EXPECT_EQ(Committed(), (TLocalDataChanges{
                               Change(TKind::Added, "Patients", "10", true),
                               Change(TKind::Deleted, "Patients", "1", true),
                               Change(TKind::Edited, "Patients", "2", true),
                               // A new key: the old record went, a new one came.
                               Change(TKind::Deleted, "Patients", "3", true),
                               Change(TKind::Added, "Patients", "30", true),
                           }));

    // The handler must not be called at all here: even a call with an empty list would add an
    // element to Commits.
    Exec("BEGIN; INSERT INTO Patients VALUES (50, 'never'); ROLLBACK");
    EXPECT_TRUE(Commits.empty());
    // A failed statement in autocommit leaves nothing either, and the next commit only its own.
    char *error = nullptr;
    // Called directly because Exec asserts success. The first row goes in, the second breaks the
    // primary key, and SQLite undoes the whole statement, so the change noted for patient 60 has
    // to be dropped.
    EXPECT_NE(sqlite3_exec(FDb, "INSERT INTO Patients VALUES (60, 'a'), (60, 'dup')", nullptr,
                           nullptr, &error),
              SQLITE_OK);
    sqlite3_free(error);
    EXPECT_TRUE(Commits.empty());
    // Would also report patient 60 if the failed statement had left its change pending.
    Exec("INSERT INTO Patients VALUES (61, 'ok')");
    EXPECT_EQ(Committed(), TLocalDataChanges{Change(TKind::Added, "Patients", "61", true)});
}

TEST_F(DataChangeWatcher, AChangeNamesTheRecordsItsRowRefersTo) {
    // The table and column are written in another case than in CREATE TABLE, so the names must
    // match regardless of case. SetUp has already built the watcher, so the registration must also
    // reach one that is running.
    AddRelatedDataIDColumn(QStringLiteral("phrases"), QStringLiteral("LISTID"),
                           QStringLiteral("PHRASELIST"));
    AddRelatedDataIDColumn(QStringLiteral("Phrases"), QStringLiteral("OwnerID"),
                           QStringLiteral("USER"));
    using TRelated = TLocalDataChange::TRelated;
    // Runs the SQL, takes its one commit and joins the Related lists of its changes in order, so
    // an expected list shows order and repeats as well.
    const auto related = [&](const char *sql) {
        Exec(sql);
        const TLocalDataChanges changes = Committed();
        std::vector<TRelated> result;
        for (const TLocalDataChange &change : changes)
            result.insert(result.end(), change.Related.begin(), change.Related.end());
        return result;
    };
    // The integer mark follows the stored value: ListID holds text, so false, while OwnerID holds
    // the integer 3, so true.
    const TRelated listA{"PHRASELIST", "A", false}, listB{"PHRASELIST", "B", false},
        owner{"USER", "3", true};
    // The references come in the order in which the columns were registered: the list, then the
    // owner.
    EXPECT_EQ(related("INSERT INTO Phrases VALUES ('p1', 'A', 3)"),
              (std::vector<TRelated>{listA, owner}));
    // Moved to another list: both lists are told, the owner once.
    EXPECT_EQ(related("UPDATE Phrases SET ListID = 'B' WHERE PhraseID = 'p1'"),
              (std::vector<TRelated>{listA, owner, listB}));
    // A null column refers to no record, so it must add no entry, not one with an empty ID.
    EXPECT_EQ(related("INSERT INTO Phrases VALUES ('p2', NULL, NULL)"), std::vector<TRelated>{})
        << "nothing named";
    // The update above moved p1 to list B, so its deletion tells list B and no longer list A.
    EXPECT_EQ(related("DELETE FROM Phrases WHERE PhraseID = 'p1'"),
              (std::vector<TRelated>{listB, owner}));
    // One record of a transaction names what each of its writes named.
    EXPECT_EQ(related("BEGIN; INSERT INTO Phrases VALUES ('p3', 'A', 3); UPDATE Phrases SET "
                      "ListID = 'B' WHERE PhraseID = 'p3'; COMMIT"),
              (std::vector<TRelated>{listA, owner, listB}));
}

// Checks the link from the database's watcher to Events().OnDataChanges inside this process,
// without a client.
TEST(LocalServerDataChanges, EveryWriteOnTheServersConnectionIsRaisedUntilItStops) {
    QTemporaryDir folder;
    TLocalServer server;
    TLocalServerOptions options;
    options.Port = 0;
    options.DatabaseFile = folder.filePath(QStringLiteral("events.sqlite"));
    std::vector<TLocalDataChanges> raised;
    // Set once, before the first Start, and expected to work after the second Start too. It holds
    // raised by reference.
    server.Events().OnDataChanges = [&](const TLocalDataChanges &c) { raised.push_back(c); };
    server.Start(options);

    // The write goes through the server's own connection, the one being watched. The change is
    // checked directly after exec, so it must be raised during the commit and not from a later
    // event loop.
    QSqlQuery q(server.Database().Database());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Patients (PatientID, LastName) VALUES (5, "
                                      "'Lee')")));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], TLocalDataChanges{Change(TKind::Added, "Patients", "5", true)});

    // A restart watches the database it opens.
    server.Start(options);
    // A new query on the connection of the second Start, as the first query belongs to the one
    // before.
    QSqlQuery again(server.Database().Database());
    // The file in the folder outlasts the restart, so patient 5 is still there to be deleted.
    // SQLite can empty a table without visiting its rows when a DELETE has no WHERE, and the
    // record must be named even then.
    ASSERT_TRUE(again.exec(QStringLiteral("DELETE FROM Patients")));
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1], TLocalDataChanges{Change(TKind::Deleted, "Patients", "5", true)});
    // Stopped while raised still exists: locals go in reverse order, so raised would otherwise be
    // gone before the server that can call the handler.
    server.Stop();
}

// -- KVLocalServer ----------------------------------------------------------------------------

namespace {

// Callers pass IDs(...).get() straight into a call. The temporary owner lives until the end of
// that full expression, so the array lasts for the call and no longer.
std::unique_ptr<TZOLTStringArray> IDs(const QStringList &ids) {
    auto array = std::make_unique<TZOLTStringArray>();
    for (const QString &id : ids)
        array->Add(id);
    return array;
}

// What a session's poll brought, one line per event.
class TNotedEvents : public TInterfacedObject,
                     public IZOLTGeneralDataEvt,
                     public IZOLTGeneralServerEvt {
    KV_INTERFACES(TInterfacedObject, IZOLTGeneralDataEvt, IZOLTGeneralServerEvt)
public:
    // Gives lines such as "added Patients 41 (integer)". All four strings are filled in one pass,
    // so a percent sign in an ID is not taken for a placeholder.
    void DataChangeEvent(TZOLTDataChangeInfo *Info) override {
        // Indexed by the value of ChangeType, so the order of the words must match that enum.
        static const char *const kinds[] = {"added", "edited", "deleted"};
        Lines << QStringLiteral("%1 %2 %3%4")
                     .arg(QLatin1String(kinds[int(Info->ChangeType())]), Info->DataID(), Info->ID(),
                          Info->IsInteger() ? QStringLiteral(" (integer)") : QString());
    }
    // The minutes are noted as the server sent them, so the tests also see how it rounds.
    void ServerShutdownWarning(qint32 MinutesUntil) override {
        Lines << QStringLiteral("shutdown in %1").arg(MinutesUntil);
    }
    void ServerShutdownNow() override { Lines << QStringLiteral("shutdown now"); }
    void ServerShutdownCanceled() override { Lines << QStringLiteral("shutdown canceled"); }
    void ServerShutdownInitiated() override { Lines << QStringLiteral("shutdown initiated"); }

    QStringList Lines;
};

// One logged-in session: its message, channel, services and event receiver.
struct TEventSession {
    // Builds everything over one Message and Channel, then logs in and registers the handlers.
    // That is the client's half only: no event arrives until a test asks the server for a sink or
    // for data IDs through Events.
    explicit TEventSession(LocalServerFixture &server)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Login(CoLoginSvc::Create(Message, Channel))
        , Post(CoLoginPostSvc::Create(Message, Channel))
        , Data(CoLegacyDataSvc::Create(Message, Channel))
        , Events(CoZOLTEventSvc::Create(Message, Channel))
        , General(CoGeneralServerSvc::Create(Message, Channel))
        , Noted(NewInterfaced<TNotedEvents>())
        , Password(LocalServerLogin::AdministratorPassword(server)) {
        // Needs Login and Password, both ready by now because the initialisers have run. A refusal
        // is kept in LoggedIn, and the tests assert it before they go on.
        LoggedIn = LogIn();
        Receiver.SetMessage(Message);
        Receiver.SetChannel(Channel);
        Receiver.SetServiceName(QStringLiteral("ZOLTEventSvc"));
        Receiver.RegisterEventHandler(QStringLiteral("ZOLTGeneralDataEvt"), Noted.get());
        Receiver.RegisterEventHandler(QStringLiteral("ZOLTGeneralServerEvt"), Noted.get());
    }
    // Takes both handlers out while Receiver and Noted still exist. Receiver is then destroyed
    // before Noted, being declared after it.
    ~TEventSession() {
        Receiver.UnregisterEventHandler(QStringLiteral("ZOLTGeneralDataEvt"), Noted.get());
        Receiver.UnregisterEventHandler(QStringLiteral("ZOLTGeneralServerEvt"), Noted.get());
    }

    // Can be called again after a logout, on the same services and channel. It returns the answer
    // and leaves LoggedIn as the constructor set it.
    bool LogIn() {
        TZOLTLoginRequest request;
        request.SetUserName(QStringLiteral("admin"));
        request.SetPassword(Password);
        request.SetComputerName(QStringLiteral("WS-1"));
        request.SetVersion(QStringLiteral("5.0.0.0"));
        return Login->Login(&request);
    }
    // Writes through the server and not on the file, so the change happens on the connection the
    // server watches.
    void Execute(const QString &sql) { LocalServerLogin::ExecuteSQL(*Data, sql); }
    // The events of one poll.
    QStringList Poll() {
        // Without this the lines of earlier polls would come back again.
        Noted->Lines.clear();
        Receiver.Poll();
        return Noted->Lines;
    }

    // Message and Channel must stay the first members: the service members below are created from
    // them, and C++ initialises in the order of declaration.
    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILoginSvc> Login;
    TInterfacePtr<ILoginPostSvc> Post;
    TInterfacePtr<ILegacyDataSvc> Data;
    TInterfacePtr<IZOLTEventSvc> Events;
    TInterfacePtr<IGeneralServerSvc> General;
    TInterfacePtr<TNotedEvents> Noted;
    QString Password;
    TROEventReceiver Receiver;
    bool LoggedIn = false;
};

} // namespace

TEST(LocalServerEvents, AWriteReachesOnlyTheSessionsThatRegisteredItsDataID) {
    // Declared before the sessions, so it is destroyed after them.
    LocalServerFixture server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--login-delay"), QStringLiteral("0")});
    // The writer registers nothing at first, so its empty poll below shows that a session is not
    // told of its own writes unless it asked.
    TEventSession writer(server), watching(server), other(server);
    ASSERT_TRUE(writer.LoggedIn && watching.LoggedIn && other.LoggedIn);
    watching.Events->RegisterGeneralDataIDs(IDs({"Patients"}).get());
    other.Events->RegisterGeneralDataIDs(IDs({"Doctors"}).get());

    // Registered before any poll: nothing raised meanwhile is lost.
    writer.Execute("INSERT INTO Patients (PatientID, LastName) VALUES (41, 'Lee')");
    writer.Execute("UPDATE Patients SET LastName = 'Ray' WHERE PatientID = 41");
    writer.Execute("DELETE FROM Patients WHERE PatientID = 41");
    // Three calls are three commits, hence three events in the order of writing. In one
    // transaction the insertion and the deletion of patient 41 would cancel out and leave nothing.
    EXPECT_EQ(watching.Poll(),
              QStringList({"added Patients 41 (integer)", "edited Patients 41 (integer)",
                           "deleted Patients 41 (integer)"}));
    EXPECT_EQ(other.Poll(), QStringList());
    EXPECT_EQ(writer.Poll(), QStringList());

    // A batch that fails raises nothing.
    EXPECT_NE(MessageOf([&] {
                  // The first statement is valid by itself and the second names a table that does
                  // not exist, so the insertion of patient 42 has to be undone with the batch.
                  writer.Execute("INSERT INTO Patients (PatientID) VALUES (42); INSERT INTO "
                                 "Nowhere VALUES (1)");
              }),
              "no exception");
    EXPECT_EQ(watching.Poll(), QStringList());

    watching.Events->UnregisterGeneralDataIDs(IDs({"Patients"}).get());
    // Checks the withdrawal just made, and leaves patient 43 in the table for the deletion further
    // down.
    writer.Execute("INSERT INTO Patients (PatientID, LastName) VALUES (43, 'Kim')");
    EXPECT_EQ(watching.Poll(), QStringList());

    // A session's wishes end with its login.
    other.Events->RegisterGeneralDataIDs(IDs({"Patients"}).get());
    other.Post->Logout();
    // Now the writer asks as well, and the next poll shows that a session does receive its own
    // writes once it has registered.
    writer.Events->RegisterGeneralDataIDs(IDs({"Patients"}).get());
    writer.Execute("DELETE FROM Patients WHERE PatientID = 43");
    EXPECT_EQ(writer.Poll(), QStringList({"deleted Patients 43 (integer)"}));
    // The same client logs in again after the deletion. Its empty poll shows that nothing was kept
    // for it from the time it was logged out.
    ASSERT_TRUE(other.LogIn());
    EXPECT_EQ(other.Poll(), QStringList());
}

TEST(LocalServerEvents, AScheduledShutdownWarnsTheSessionsOfTheSinkAndEndsTheServer) {
    LocalServerFixture server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--login-delay"), QStringLiteral("0")});
    // Both sessions have the same handlers on the client's side. Only admin asks the server for
    // the sink, so the empty polls of deaf come from the server's choice.
    TEventSession admin(server), deaf(server);
    ASSERT_TRUE(admin.LoggedIn && deaf.LoggedIn);
    // One name is in lower case, yet its events are expected below, so the server must match sink
    // names regardless of case.
    admin.Events->SyncEventIDs(IDs({"ZOLTGeneralDataEvt", "zoltgeneralserverevt"}).get());

    // With nothing scheduled, a cancellation is an error. The checks compare the exception's class
    // name and text, as MessageOf joins them.
    EXPECT_EQ(MessageOf([&] { admin.General->CancelShutdown(); }),
              "EROException: No shutdown of the server is scheduled");
    // TDateTime counts in days, so 0.01 is a little over 14 minutes in the past.
    EXPECT_EQ(MessageOf([&] { admin.General->ScheduleShutdown(TDateTime(Now().Value() - 0.01)); }),
              "EROException: The time of the shutdown has passed");

    // Ten minutes as a fraction of a day: 10 / 1440.
    admin.General->ScheduleShutdown(TDateTime(Now().Value() + 10.0 / (24 * 60)));
    EXPECT_EQ(admin.Poll(), QStringList({"shutdown initiated", "shutdown in 10"}));
    // Withdraws the ten-minute schedule, so that the test can set a short one below.
    admin.General->CancelShutdown();
    EXPECT_EQ(admin.Poll(), QStringList({"shutdown canceled"}));
    EXPECT_EQ(deaf.Poll(), QStringList());

    // Two handlers of one client wanted the sink; one going leaves the other's.
    admin.Events->RegisterEventIDs(IDs({"ZOLTGeneralServerEvt"}).get());
    // After the sync and the registration the sink is wanted twice, so this takes away one wish
    // and leaves one. If it ended the sink, the polls below would come back empty.
    admin.Events->UnregisterEventIDs(IDs({"ZOLTGeneralServerEvt"}).get());
    // Three seconds ahead, as a day has 86400 of them.
    const TDateTime soon(Now().Value() + 3.0 / 86400);
    admin.General->ScheduleShutdown(soon);
    // Three seconds are 0.05 of a minute and are told as 1, so a part of a minute counts as a
    // whole one.
    EXPECT_EQ(admin.Poll(), QStringList({"shutdown initiated", "shutdown in 1"}));
    // At the time the server still answers the session it told, until it has logged out, and
    // refuses new logins; a session that did not want the sink does not hold it.
    QStringList last;
    // Polls until the first answer that is not empty. The deadline of 15 seconds bounds the wait
    // if the event does not come, far beyond the three seconds scheduled.
    for (QDeadlineTimer deadline(15000); last.isEmpty() && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        last = admin.Poll();
    }
    EXPECT_EQ(last, QStringList({"shutdown now"}));
    // The session logs in while it is being constructed, so the refusal comes as an exception from
    // the constructor.
    EXPECT_EQ(MessageOf([&] { LocalServerLogin::TSession late(server); }),
              "EROException: The server is shutting down.");
    // An ordinary call of the session that was told. It would throw here if the server had stopped
    // answering it.
    admin.Events->RegisterGeneralDataIDs(IDs({"Patients"}).get());
    EXPECT_TRUE(server.IsRunning());
    // From here nothing holds the server, although deaf is still logged in: it did not ask for the
    // sink.
    admin.Post->Logout();
    QDeadlineTimer deadline(15000);
    while (server.IsRunning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(server.IsRunning());
    // Tells a shutdown by schedule from a server that ended for another reason.
    EXPECT_TRUE(server.ErrorOutput().contains("shutting down as scheduled"));
}

TEST(LocalServerEvents, ASessionThatNeverLogsOutHoldsAShutdownOnlyForTheGrace) {
    // A short grace of 1500 milliseconds, which the check at the end compares with the clock.
    LocalServerFixture server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--login-delay"), QStringLiteral("0"),
                               QStringLiteral("--shutdown-grace"), QStringLiteral("1500")});
    TEventSession admin(server);
    ASSERT_TRUE(admin.LoggedIn);
    // Needed for the case: a session that does not want the sink does not hold the server, so
    // there would be no grace to measure.
    admin.Events->SyncEventIDs(IDs({"ZOLTGeneralServerEvt"}).get());
    // One second ahead, so with the grace the end is due roughly 2500 milliseconds after this
    // call.
    admin.General->ScheduleShutdown(TDateTime(Now().Value() + 1.0 / 86400));
    QElapsedTimer clock;
    clock.start();
    while (server.IsRunning() && clock.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(server.IsRunning());
    // Without any grace the server would end after about 1000 milliseconds and fail this. The
    // expected 2500 leave about a second for the time that passed before the clock was started.
    EXPECT_GE(clock.elapsed(), 1500);
}

namespace {

// The data IDs differ from the table names, as with "Procedure Codes" for ProcCode and "POS Codes"
// for POSColl, so this checks the server's own mapping from table to data ID.
TEST(LocalServerEvents, TheBillingCodesRaiseTheirDataIDs) {
    LocalServerFixture server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--login-delay"), QStringLiteral("0")});
    TEventSession writer(server), watching(server);
    ASSERT_TRUE(writer.LoggedIn && watching.LoggedIn);
    watching.Events->RegisterGeneralDataIDs(
        IDs({"Procedure Codes", "FEESCHEDULES", "POS Codes", "TOS Codes"}).get());
    // Relies on a new database already holding procedure code 8, and likewise the collections with
    // ID 1 below: an UPDATE that matches no row raises nothing.
    writer.Execute(
        "UPDATE ProcCode SET ProcedureCodeName = 'Office visit' WHERE ProcedureCodeID = 8");
    // Needs 40 to be free in a new database, or the insertion would fail on its key.
    writer.Execute("INSERT INTO FeeSched (FeeScheduleID, FeeScheduleName) VALUES (40, 'Spare')");
    writer.Execute("UPDATE POSColl SET POSCODECOLLECTIONNAME = 'Places' WHERE "
                   "POSCODECOLLECTIONID = 1");
    writer.Execute("UPDATE TOSColl SET TOSCODECOLLECTIONINACTIVE = 'F' WHERE "
                   "TOSCODECOLLECTIONID = 1");
    // One poll brings the events of all four tables in the order of the writes, not of the
    // registered IDs.
    EXPECT_EQ(watching.Poll(),
              QStringList({"edited Procedure Codes 8 (integer)", "added FEESCHEDULES 40 (integer)",
                           "edited POS Codes 1 (integer)", "edited TOS Codes 1 (integer)"}));
}

} // namespace

namespace {

// Covers text keys beside an integer one: the two patient tables are noted without "(integer)",
// the number type 40 with it.
TEST(LocalServerEvents, PatientGroupingsAndNumberTypesRaiseTheirDataIDs) {
    LocalServerFixture server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--login-delay"), QStringLiteral("0")});
    TEventSession writer(server), watching(server);
    ASSERT_TRUE(writer.LoggedIn && watching.LoggedIn);
    watching.Events->RegisterGeneralDataIDs(
        IDs({"PATIENTCLASS", "PATIENTREFERRALSOURCE", "PROVIDERNUMBERTYPES"}).get());
    writer.Execute("INSERT INTO PatClass (PatientClassID, PatientClassName) VALUES "
                   "('0123456789ABCDEF0123456789ABCDEF', 'Sliding')");
    writer.Execute("INSERT INTO PATREFSRC (PATIENTREFERRALSOURCEID, PATIENTREFERRALSOURCENAME) "
                   "VALUES ('FEDCBA9876543210FEDCBA9876543210', 'Radio')");
    // A call of its own, so a second commit. Together with the insertion above in one transaction
    // it would leave no event at all.
    writer.Execute("DELETE FROM PATREFSRC WHERE PATIENTREFERRALSOURCEID = "
                   "'FEDCBA9876543210FEDCBA9876543210'");
    writer.Execute("INSERT INTO ProvNumT (PROVIDERNUMBERTYPEID, PROVIDERNUMBERTYPENAME) VALUES "
                   "(40, 'Spare')");
    EXPECT_EQ(watching.Poll(),
              QStringList({"added PATIENTCLASS 0123456789ABCDEF0123456789ABCDEF",
                           "added PATIENTREFERRALSOURCE FEDCBA9876543210FEDCBA9876543210",
                           "deleted PATIENTREFERRALSOURCE FEDCBA9876543210FEDCBA9876543210",
                           "added PROVIDERNUMBERTYPES 40 (integer)"}));
}

} // namespace
