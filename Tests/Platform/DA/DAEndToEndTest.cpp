/*
 * Drives memory tables against a running test server and checks the outcome twice: through the
 * table and by reading the SQLite file directly. One server process serves the whole suite, while
 * the remote service, the adapter and the login are made anew for each test and the item table is
 * emptied. A table's Open and Refresh fetch rows through the adapter; edits stay in the table's
 * log until ApplyUpdates sends them. The session has to be opened on a service's message and
 * channel before its data calls are accepted.
 */
#include "LocalServerFixture.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DaTestSessionLib_Intf.h"
#include "DataAbstract4_Intf.h"
#include "DB/DB.h"
#include "RO/RO.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "NotingChannel.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

// Tables of the test server's "DaTestSvc" through the remote data adapter: reads with where
// clauses and parameters, changes applied all-or-nothing, autonumbers, and the session.

namespace {

class DAEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Started once for the suite, so whatever a test leaves in the database is seen by the
        // next one unless SetUp removes it.
        Server = new LocalServerFixture(QStringLiteral(KV_DATESTSERVER_PATH));
    }
    static void TearDownTestSuite() {
        // The direct connection is closed and removed before the server object goes, since it has
        // that object's database file open. Passing false keeps this lookup from opening the
        // connection again.
        QSqlDatabase::database(QStringLiteral("DAEndToEnd"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("DAEndToEnd"));
        delete Server;
        Server = nullptr;
    }

    void SetUp() override {
        FService.SetMessage(Server->CreateMessage());
        FService.SetChannel(Server->CreateChannel());
        FService.SetServiceName(QStringLiteral("DaTestSvc"));
        // The login travels over the same message and channel the adapter will use; a service with
        // its own pair is still refused, as the last test shows.
        CoDaTestSessionSvc::Create(FService.Message(), FService.Channel())->Open();
        FAdapter.SetRemoteService(&FService);
        // Rows are deleted past the server, so no test depends on the order in which the tests
        // run. Autonumbers may go on from earlier tests, which is why no test expects a fixed
        // ITEMID.
        Sql(QStringLiteral("DELETE FROM DaItem"));
    }

    std::unique_ptr<TDAMemDataTable>
    NewTable(const QString &logicalName = QStringLiteral("Items")) {
        auto table = std::make_unique<TDAMemDataTable>();
        table->SetLogicalName(logicalName);
        // The table is given a pointer to the fixture's adapter. Tables are locals of the test
        // body, so they are gone before the adapter is destroyed.
        table->SetRemoteDataAdapter(&FAdapter);
        return table;
    }

    // The test's own look at the database file, beside the server.
    static QSqlDatabase Direct() {
        const QString name = QStringLiteral("DAEndToEnd");
        // The connection is registered once and then found by name; calling addDatabase again with
        // the same name would replace the connection already in use.
        if (!QSqlDatabase::contains(name)) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(Server->DatabaseFile());
            db.open();
        }
        return QSqlDatabase::database(name);
    }
    static void Sql(const QString &sql) {
        QSqlQuery q(Direct());
        // A failed ASSERT returns from this helper only. The test is marked failed but its body
        // carries on.
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    static QStringList Rows(const QString &sql) {
        QSqlQuery q(Direct());
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // A failed query therefore yields an empty list.
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList values;
            // Columns are joined with a bar, for example "Anvil|Springfield|30". Null is spelled
            // out because its toString would look the same as an empty text.
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    void AddItem(TDADataTable &table, const QString &name, const QString &city, int qty,
                 const QString &code) {
        // Adds one insert to the table's log; nothing reaches the server until the caller runs
        // ApplyUpdates.
        table.Append();
        table.FieldByName(QStringLiteral("NAME"))->SetAsString(name);
        table.FieldByName(QStringLiteral("CITY"))->SetAsString(city);
        table.FieldByName(QStringLiteral("QTY"))->SetAsInteger(qty);
        table.FieldByName(QStringLiteral("CODE"))->SetAsString(code);
        table.Post();
    }

    void Seed() {
        // The three rows are chosen for the tests: "Springfield" and "springfield" differ only in
        // case, and the codes are distinct so that reusing B1 later breaks the unique rule.
        auto table = NewTable();
        table->Open();
        AddItem(*table, QStringLiteral("Anvil"), QStringLiteral("Springfield"), 3,
                QStringLiteral("A1"));
        AddItem(*table, QStringLiteral("Bucket"), QStringLiteral("Shelbyville"), 5,
                QStringLiteral("B1"));
        AddItem(*table, QStringLiteral("Crate"), QStringLiteral("springfield"), 7,
                QStringLiteral("C1"));
        table->ApplyUpdates();
    }

    static LocalServerFixture *Server;
    // Declared before the adapter, which keeps a pointer to it: members are destroyed in reverse
    // order, so the adapter goes first.
    TRORemoteService FService;
    TDARemoteDataAdapter FAdapter;
};

LocalServerFixture *DAEndToEnd::Server = nullptr;

} // namespace

TEST_F(DAEndToEnd, AdapterCallsNameNoLibraryAndProxyCallsNameTheContracts) {
    // The noting channel wraps the logged-in one and is put in after SetUp, so the login is not
    // among the noted requests. The raw pointer stays usable while the service and the proxy hold
    // the channel.
    auto *noting = NewInterfaced<TNotingChannel>(FService.Channel());
    FService.SetChannel(TInterfacePtr<IROTransportChannel>(noting));
    auto table = NewTable();
    table->Open();
    AddItem(*table, QStringLiteral("Fife"), QStringLiteral("Capital City"), 1,
            QStringLiteral("F9"));
    table->ApplyUpdates();
    TInterfacePtr<IDataAbstractService> proxy(NewInterfaced<TDataAbstractService_Proxy>(
        FService.Message(), FService.Channel(), QStringLiteral("DaTestSvc")));
    // A request for no tables at all still gets a readable stream, just without datasets.
    EXPECT_TRUE(
        TDAStreamReader(proxy->GetData(nullptr, nullptr)->Bytes()).DatasetNames().isEmpty());
    // The full list is compared, so it also shows that Open costs one request and ApplyUpdates one
    // more. The adapter leaves the part before the first slash empty; the proxy puts the contract
    // library there.
    EXPECT_EQ(noting->Requests, (QStringList{QStringLiteral("/DaTestSvc/GetData"),
                                             QStringLiteral("/DaTestSvc/UpdateData"),
                                             QStringLiteral("DataAbstract4/DaTestSvc/GetData")}));
}

TEST_F(DAEndToEnd, InsertsGetTheServersAutonumbersAndEveryTypeComesBack) {
    auto table = NewTable();
    table->Open();
    EXPECT_EQ(table->RecordCount(), 0);
    EXPECT_EQ(table->GetFieldsProperty().GetFields(0).Name(), QStringLiteral("ITEMID"));
    EXPECT_TRUE(table->GetFieldsProperty().GetFields(0).InPrimaryKey());

    table->Append();
    // Until the server assigns a key, a new row carries a negative one, which cannot collide with
    // the positive autonumbers.
    EXPECT_LT(table->FieldByName(QStringLiteral("ITEMID"))->AsInteger(), 0) << "provisional";
    table->FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Zoë's \"best\" 'tin'"));
    // Currency counts ten-thousandths, so raw 1234567 is 123.4567, the value looked for in the
    // file below.
    table->FieldByName(QStringLiteral("PRICE"))->SetAsCurrency(Currency::FromRaw(1234567));
    // A date is a day number with the time as its fraction; .5 is noon.
    table->FieldByName(QStringLiteral("ADDED"))->SetAsDateTime(TDateTime(45123.5));
    table->FieldByName(QStringLiteral("ACTIVE"))->SetAsBoolean(true);
    table->FieldByName(QStringLiteral("NOTES"))->SetAsString(QStringLiteral("a\r\nb"));
    // The length is given because the data ends in a zero byte, which a plain C string conversion
    // would drop.
    table->FieldByName(QStringLiteral("PHOTO"))->SetAsBytes(QByteArray("\x89PNG\0", 5));
    table->Post();
    AddItem(*table, QStringLiteral("Second"), QString(), 2, QStringLiteral("S2"));
    table->ApplyUpdates();

    EXPECT_EQ(table->ChangeCount(), 0);
    const QStringList ids = Rows(QStringLiteral("SELECT ITEMID FROM DaItem ORDER BY ITEMID"));
    ASSERT_EQ(ids.size(), 2);
    // The table was not reopened: the first row now shows the key from the file, so the merge
    // replaced the provisional ones in place, in insert order.
    table->First();
    EXPECT_EQ(table->FieldByName(QStringLiteral("ITEMID"))->AsString(), ids[0]);
    table->Next();
    EXPECT_EQ(table->FieldByName(QStringLiteral("ITEMID"))->AsString(), ids[1]);
    // CODE was never set on the first row and is S2 on the second, so this condition picks the
    // first alone.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PRICE, ADDED, ACTIVE FROM DaItem WHERE CODE IS NULL")),
              QStringList{QStringLiteral("123.4567|45123.5|1")});

    // A second table starts with no rows of its own, so what it shows has made the whole trip to
    // the file and back.
    auto again = NewTable();
    again->Open();
    ASSERT_EQ(again->RecordCount(), 2);
    ASSERT_TRUE(again->Locate(QStringLiteral("ITEMID"), Variant(ids[0].toInt())));
    EXPECT_EQ(again->FieldByName(QStringLiteral("NAME"))->AsString(),
              QStringLiteral("Zoë's \"best\" 'tin'"));
    EXPECT_EQ(again->FieldByName(QStringLiteral("PRICE"))->AsCurrency().Raw(), 1234567);
    EXPECT_EQ(again->FieldByName(QStringLiteral("ADDED"))->AsDateTime().Value(), 45123.5);
    EXPECT_TRUE(again->FieldByName(QStringLiteral("ACTIVE"))->AsBoolean());
    EXPECT_EQ(again->FieldByName(QStringLiteral("NOTES"))->AsString(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(again->FieldByName(QStringLiteral("PHOTO"))->AsBytes(), QByteArray("\x89PNG\0", 5));
    EXPECT_TRUE(again->FieldByName(QStringLiteral("CODE"))->IsNull());
}

TEST_F(DAEndToEnd, OpenWithAWhereClauseEditDeleteInsertApplyAndReadBack) {
    Seed();
    auto table = NewTable();
    // The builder belongs to the table and the reference is used before Open, which sends the
    // clause along. T is the alias under which the server knows the table's columns.
    TDAWhereBuilder &where = table->DynamicWhere();
    where.SetExpression(where.NewBinaryExpression(
        where.NewMacro(QStringLiteral("UpperCase(T.CITY)")),
        where.NewConstant(Variant(QStringLiteral("SPRINGFIELD"))), TDABinaryOperator::dboEqual));
    table->Open();
    // Upper-casing the column makes both Anvil's "Springfield" and Crate's "springfield" match;
    // Bucket stays out.
    ASSERT_EQ(table->RecordCount(), 2);

    ASSERT_TRUE(table->Locate(QStringLiteral("NAME"), Variant(QStringLiteral("Anvil"))));
    table->Edit();
    table->FieldByName(QStringLiteral("QTY"))->SetAsInteger(30);
    table->Post();
    ASSERT_TRUE(table->Locate(QStringLiteral("NAME"), Variant(QStringLiteral("Crate"))));
    table->Delete();
    AddItem(*table, QStringLiteral("Drum"), QStringLiteral("Springfield"), 9, QStringLiteral("D1"));
    table->ApplyUpdates();
    EXPECT_EQ(table->ChangeCount(), 0);

    EXPECT_EQ(
        Rows(QStringLiteral("SELECT NAME, CITY, QTY FROM DaItem ORDER BY NAME")),
        (QStringList{QStringLiteral("Anvil|Springfield|30"), QStringLiteral("Bucket|Shelbyville|5"),
                     QStringLiteral("Drum|Springfield|9")}));
    // Changed behind the server's back, so that 31 can reach the table only by a real new read.
    Sql(QStringLiteral("UPDATE DaItem SET QTY = 31 WHERE NAME = 'Anvil'"));
    // The where clause still applies on Refresh: the file holds three rows, but Bucket is left out
    // again and two come back.
    table->Refresh();
    EXPECT_EQ(table->RecordCount(), 2);
    ASSERT_TRUE(table->Locate(QStringLiteral("NAME"), Variant(QStringLiteral("Anvil"))));
    EXPECT_EQ(table->FieldByName(QStringLiteral("QTY"))->AsInteger(), 31);
}

TEST_F(DAEndToEnd, ADeltaWithOneFailingRowChangesNothingAndReturnsThatRowsError) {
    Seed();
    // All columns are kept, so the later comparison also notices a changed value, not just a
    // missing or extra row.
    const QStringList before = Rows(QStringLiteral("SELECT * FROM DaItem ORDER BY ITEMID"));
    auto table = NewTable();
    table->Open();
    ASSERT_TRUE(table->Locate(QStringLiteral("NAME"), Variant(QStringLiteral("Anvil"))));
    table->Edit();
    table->FieldByName(QStringLiteral("QTY"))->SetAsInteger(100);
    table->Post();
    // Echo is valid in itself and must still not be stored, because a later change of the same
    // delta fails.
    AddItem(*table, QStringLiteral("Echo"), QStringLiteral("Ogdenville"), 1, QStringLiteral("E1"));
    AddItem(*table, QStringLiteral("Dupe"), QStringLiteral("Ogdenville"), 1,
            QStringLiteral("B1")); // CODE taken
    ASSERT_TRUE(table->Locate(QStringLiteral("NAME"), Variant(QStringLiteral("Bucket"))));
    // Bucket's delete enters the log after Dupe's insert, so code B1 is still taken when the
    // insert runs. In the opposite order the delete would free the code and the test would lose
    // its failure.
    table->Delete();

    std::vector<QString> reconciled;
    // With fbBoth a failure is reported both ways, through the callback for the record and as an
    // exception, and the test expects both.
    FAdapter.SetFailureBehavior(TDAFailureBehavior::fbBoth);
    FAdapter.OnShowReconcileRecordInAppUI = [&](TDARemoteDataAdapter *, TDADeltaChange &c, bool &) {
        reconciled.push_back(c.NewValueByName(QStringLiteral("NAME")).AsString() + ": " +
                             c.Message());
    };
    try {
        table->ApplyUpdates();
        FAIL() << "no error";
    } catch (const EDAApplyUpdateFailed &e) {
        // The message starts with the logical table name and carries the database's own error
        // text. Without a line break it describes a single row, so the three changes that were
        // merely held back are not reported as errors.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Items: "))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("UNIQUE"))) << e.Message().toStdString();
        EXPECT_EQ(e.Message().count(QLatin1Char('\n')), 0) << "one failed row";
    }
    ASSERT_EQ(reconciled.size(), 1u);
    EXPECT_TRUE(reconciled[0].startsWith(QStringLiteral("Dupe: "))) << reconciled[0].toStdString();
    EXPECT_EQ(table->ChangeCount(), 4) << "nothing was applied, so nothing leaves the log";
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM DaItem ORDER BY ITEMID")), before);

    // Put right, the same changes go through.
    ASSERT_TRUE(table->Locate(QStringLiteral("NAME"), Variant(QStringLiteral("Dupe"))));
    // Only the offending code changes. The retry then sends the edit, both inserts and the delete
    // together: Anvil becomes 100, Bucket goes, and Dupe and Echo appear.
    table->Edit();
    table->FieldByName(QStringLiteral("CODE"))->SetAsString(QStringLiteral("F1"));
    table->Post();
    table->ApplyUpdates();
    EXPECT_EQ(Rows(QStringLiteral("SELECT NAME, QTY FROM DaItem ORDER BY NAME")),
              (QStringList{QStringLiteral("Anvil|100"), QStringLiteral("Crate|7"),
                           QStringLiteral("Dupe|1"), QStringLiteral("Echo|1")}));
}

TEST_F(DAEndToEnd, ParametersOfTheDeclaredSelectAreBoundAndMaxRecordsLimits) {
    Seed();
    auto table = NewTable(QStringLiteral("ItemsByCity"));
    // Pasted between quotes into the statement, this text would make the condition true for all
    // three seeded rows; bound as a value it is just a city nobody lives in.
    table->Params()
        .CreateParam(TFieldType::ftString, QStringLiteral("CITY"), TParamType::ptInput)
        ->SetAsString(QStringLiteral("Springfield' OR '1'='1"));
    table->Open();
    EXPECT_EQ(table->RecordCount(), 0) << "the value is bound, never part of the SQL";
    table->Close();
    // The parameter survives Close, so it can be given a new value and the table opened again
    // without creating it twice.
    table->Params().ParamByName(QStringLiteral("CITY"))->SetAsString(QStringLiteral("Shelbyville"));
    table->Open();
    ASSERT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Bucket"));

    auto limited = NewTable();
    // Two of the three seeded rows are fetched.
    limited->SetMaxRecords(2);
    limited->Open();
    EXPECT_EQ(limited->RecordCount(), 2);

    auto missing = NewTable(QStringLiteral("ItemsByCity"));
    // The declared select needs CITY; leaving the parameter out is an error, not a search for
    // null.
    EXPECT_THROW(missing->Open(), EROException);
}

TEST_F(DAEndToEnd, RefusedRequestsGiveClearErrorsAndLeaveTablesClosed) {
    Seed();
    // Opens a table with the given where clause and returns the error text, after checking that
    // the table did not stay active. The parameter build is auto because each lambda passed in has
    // its own type.
    auto bad = [&](const QString &logicalName, auto build) {
        auto table = NewTable(logicalName);
        build(table->DynamicWhere());
        try {
            table->Open();
        } catch (const EROException &e) {
            EXPECT_FALSE(table->Active());
            return e.Message().toStdString();
        }
        // The explicit std::string matches the return in the handler; a lambda with a deduced
        // return type needs all its returns to agree.
        return std::string("no error");
    };
    auto none = [](TDAWhereBuilder &) {};
    EXPECT_EQ(bad(QStringLiteral("Nowhere"), none), "Unknown table 'Nowhere' of service DaTestSvc");
    EXPECT_NE(bad(QStringLiteral("Items"),
                  [](TDAWhereBuilder &w) {
                      w.SetExpression(w.NewBinaryExpression(
                          w.NewField(QString(), QStringLiteral("PASSWORD")),
                          w.NewConstant(Variant(1)), TDABinaryOperator::dboEqual));
                  }),
              "no error");
    EXPECT_NE(bad(QStringLiteral("Items"),
                  [](TDAWhereBuilder &w) {
                      w.SetExpression(w.NewBinaryExpression(
                          w.NewMacro(QStringLiteral("sqlite_version(CITY)")),
                          w.NewConstant(Variant(1)), TDABinaryOperator::dboEqual));
                  }),
              "no error");

    // A read-only table takes no changes; the whole request is refused.
    auto summary = NewTable(QStringLiteral("CitySummary"));
    summary->Open();
    // Each of the three spellings of a city has its own summary row: Springfield and springfield
    // are not merged.
    EXPECT_EQ(summary->RecordCount(), 3);
    summary->Edit();
    summary->FieldByName(QStringLiteral("ITEMS"))->SetAsInteger(0);
    summary->Post();
    // The table itself accepts the edit; the refusal comes from the server when the change is
    // sent, and the change remains in the log.
    EXPECT_THROW(summary->ApplyUpdates(), EROException);
    EXPECT_EQ(summary->ChangeCount(), 1);
}

TEST_F(DAEndToEnd, EveryCallNeedsASession) {
    // A service with a fresh message and channel does not share the login that SetUp made for
    // FService.
    TRORemoteService service(Server->CreateMessage(), Server->CreateChannel());
    service.SetServiceName(QStringLiteral("DaTestSvc"));
    TDARemoteDataAdapter adapter;
    adapter.SetRemoteService(&service);
    TDAMemDataTable table;
    table.SetLogicalName(QStringLiteral("Items"));
    table.SetRemoteDataAdapter(&adapter);
    try {
        table.Open();
        FAIL() << "no error";
    } catch (const EROException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Not logged in: a session is required"));
    }
    // The platform's own operations, through the generated proxy, need one too.
    TInterfacePtr<IDataAbstractService> proxy(NewInterfaced<TDataAbstractService_Proxy>(
        service.Message(), service.Channel(), QStringLiteral("DaTestSvc")));
    TROBinaryMemoryStream empty;
    try {
        // The stream is empty, yet the error is about the session, so the login is checked before
        // the contents.
        proxy->UpdateData(&empty);
        FAIL() << "no error";
    } catch (const EROException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Not logged in: a session is required"));
    }

    CoDaTestSessionSvc::Create(service.Message(), service.Channel())->Open();
    // The same table object opens now, so the earlier refusal left it usable.
    table.Open();
    EXPECT_TRUE(table.Active());
    // Raw SQL from a client is never run.
    try {
        // Called with a session open, so the refusal concerns the operation itself and not the
        // login.
        proxy->SQLGetData(QStringLiteral("SELECT * FROM ServerInfo"), true, -1);
        FAIL() << "no error";
    } catch (const EROException &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("The operation SQLGetData is not supported by this server"));
    }
}
