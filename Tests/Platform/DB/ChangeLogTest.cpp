/*
 * Tests how in-memory datasets log their changes and how those changes reach storage. Posted
 * edits, inserts and deletes gather in a change log, which Delta() exposes as records with old and
 * new values. ApplyUpdates passes them to a TDataSetProvider, which either has the source dataset
 * execute SQL or writes into the source dataset itself. One source runs the SQL on an in-memory
 * SQLite database, another just records it. Changes that were applied leave the log, while failed
 * ones stay and can be sent again.
 */
#include "DBTestUtil.h"

#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "DB/Provider.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A kind that is neither insert nor modify is reported as "del".
QString KindName(TUpdateKind k) {
    return k == TUpdateKind::ukInsert ? "ins" : k == TUpdateKind::ukModify ? "mod" : "del";
}

// "kind:ID" for each change of the delta, in order.
QStringList DeltaSummary(const TDelta &delta) {
    QStringList out;
    // The field position is the same for all records, so one lookup is enough. Value() has to
    // yield the ID for deleted rows as well, as "del:4" in the first test shows.
    const int id = delta.FieldIndex("ID");
    for (int i = 0; i < int(delta.Records.size()); ++i)
        out << KindName(delta.Records[size_t(i)].UpdateKind) + ":" + delta.Value(i, id).AsString();
    return out;
}

class ChangeLog : public ::testing::Test {
protected:
    void SetUp() override {
        ds = MakePeople();
        for (int i = 1; i <= 4; ++i)
            AddPerson(ds.get(), i, QStringLiteral("P%1").arg(i), Currency(i));
        // Makes the four rows the unchanged starting point. Without this they would still be
        // logged as inserts and the counts in the tests would be off.
        ds->MergeChangeLog();
    }
    // Touches five rows but leaves three net changes: row 2 modified, row 4 deleted, row 5
    // inserted. Row 6 cancels itself out and row 3 is posted with its old value. The tests rely on
    // this order and these numbers.
    void Change() {
        ds->Locate("ID", 2);
        ds->Edit();
        ds->FieldByName("Name")->SetAsString("Two");
        ds->Post();
        ds->Locate("ID", 4);
        ds->Delete();
        AddPerson(ds.get(), 5, "P5");
        AddPerson(ds.get(), 6, "P6");
        ds->Locate("ID", 6);
        ds->Delete(); // inserted and deleted: nothing to send
        // A second edit of row 2, after other rows have changed. It joins the existing record and
        // keeps its first place in the log, so one "mod:2" carries both Name and Amount.
        ds->Locate("ID", 2);
        ds->Edit();
        ds->FieldByName("Amount")->SetAsCurrency(Currency(22));
        ds->Post();
        ds->Locate("ID", 3);
        ds->Edit();
        ds->FieldByName("Name")->SetAsString("P3"); // the same value: no change
        ds->Post();
    }
    std::unique_ptr<TMemDataSet> ds;
};

TEST_F(ChangeLog, LogsWhatChangedInOrderWithTheOriginalValues) {
    Change();
    EXPECT_EQ(ds->ChangeCount(), 3);
    ds->Locate("ID", 3);
    EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usUnmodified);
    ds->Locate("ID", 2);
    EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usModified);
    // The old value is the one from before the first edit, even though the row has been posted
    // twice since.
    EXPECT_EQ(ds->FieldByName("Name")->OldValue().AsString(), "P2");

    const TDelta delta = ds->Delta();
    EXPECT_EQ(DeltaSummary(delta), L({"mod:2", "del:4", "ins:5"}));
    const int name = delta.FieldIndex("Name"), amount = delta.FieldIndex("Amount");
    const TDeltaRecord &mod = delta.Records[0];
    EXPECT_EQ(mod.OldValues[size_t(name)].AsString(), "P2");
    EXPECT_EQ(mod.NewValues[size_t(name)].AsString(), "Two");
    // Amount changed only in the second edit, yet its old value 2 and new value 22 sit in the same
    // record as the name change.
    EXPECT_EQ(mod.OldValues[size_t(amount)].AsCurrency(), Currency(2));
    EXPECT_EQ(mod.NewValues[size_t(amount)].AsCurrency(), Currency(22));
    EXPECT_TRUE(delta.Changed(0, name));
    EXPECT_FALSE(delta.Changed(0, delta.FieldIndex("ID")));
    // A delete record keeps the values of the lost row, which a resolver needs to find it.
    EXPECT_EQ(delta.Records[1].OldValues[size_t(name)].AsString(), "P4");

    // Merging accepts the changes: the log empties while the current values stay, so "Two" and P5
    // remain and P4 is gone.
    ds->MergeChangeLog();
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_TRUE(ds->Delta().IsEmpty());
    EXPECT_EQ(Column(ds.get(), "Name"), L({"P1", "Two", "P3", "P5"}));
}

TEST_F(ChangeLog, CancelUpdatesAndRevertRecordUndoTheLog) {
    Change();
    ds->Locate("ID", 5);
    // Reverting an inserted row removes it, since it has no earlier state. The log drops from
    // three changes to two.
    ds->RevertRecord();
    EXPECT_EQ(Column(ds.get(), "ID"), L({"1", "2", "3"}));
    EXPECT_EQ(ds->ChangeCount(), 2);
    ds->CancelUpdates();
    EXPECT_EQ(ds->ChangeCount(), 0);
    // Sorting by ID makes the checks below independent of where the restored row 4 turns up.
    ds->SetIndexFieldNames("ID");
    EXPECT_EQ(Column(ds.get(), "Name"), L({"P1", "P2", "P3", "P4"}));
    EXPECT_EQ(Column(ds.get(), "Amount"), L({"1", "2", "3", "4"}));
}

TEST_F(ChangeLog, NothingIsLoggedWithLogChangesOff) {
    // Switched off after SetUp has merged its rows, so the log is empty at this point and Change()
    // must add nothing to it.
    ds->SetLogChanges(false);
    Change();
    EXPECT_EQ(ds->ChangeCount(), 0);
}

// -- the SQL resolver against a real SQLite table -----------------------------------------

// A dataset over one SQLite table: reads it on open and runs the resolver's statements with
// their parameters bound in order.
class TSqliteTable : public TMemDataSet {
public:
    TSqliteTable(QSqlDatabase db, TComponent *owner = nullptr)
        : TMemDataSet(owner)
        , FDb(db) {}
    ~TSqliteTable() override = default;

    // Receives the SQL text before it is prepared, so a statement that fails is listed too.
    QStringList Statements;

protected:
    // Runs on each open, so the definitions are cleared first; otherwise a reopened table would
    // define its fields twice. The base class opens last, once fields and rows are in place.
    void InternalOpen() override {
        FieldDefs().Clear();
        FieldDefs().Add("ID", TFieldType::ftInteger);
        FieldDefs().Add("Name", TFieldType::ftString, 40);
        FieldDefs().Add("Amount", TFieldType::ftCurrency);
        QSqlQuery q(FDb);
        q.exec("SELECT ID, Name, Amount FROM Patients ORDER BY ID");
        std::vector<std::vector<Variant>> rows;
        // Amount is stored as text and parsed straight into Currency, without passing through a
        // floating-point value. A null stays Null and does not become zero.
        while (q.next())
            rows.push_back({Variant::FromQVariant(q.value(0)), Variant::FromQVariant(q.value(1)),
                            q.value(2).isNull()
                                ? Variant(Null)
                                : Variant(Currency::FromString(q.value(2).toString()))});
        LoadRows(std::move(rows));
        SetHasData(true);
        TMemDataSet::InternalOpen();
    }

public:
    QString PSGetTableName() override { return "Patients"; }
    QString PSGetQuoteChar() override { return "\""; }
    bool PSIsSQLBased() override { return true; }
    bool PSInTransaction() override { return FInTransaction; }
    // The flag records the open transaction so that PSInTransaction() can report it;
    // PSEndTransaction() clears it on commit and rollback alike.
    void PSStartTransaction() override {
        FDb.transaction();
        FInTransaction = true;
    }
    void PSEndTransaction(bool commit) override {
        FInTransaction = false;
        if (commit)
            FDb.commit();
        else
            FDb.rollback();
    }
    // Returns the number of rows affected, which is how the resolver notices a row that has
    // vanished: an UPDATE matching nothing gives 0 without any SQL error. Failures are thrown as
    // EDatabaseError and reach the client as errors of single rows.
    int PSExecuteStatement(const QString &sql, TParams *params) override {
        Statements << sql;
        QSqlQuery q(FDb);
        if (!q.prepare(sql))
            throw EDatabaseError(q.lastError().text());
        // Placeholders are positional, so the parameters must be in the order of the question
        // marks. A clear value is bound as SQL NULL, and Currency goes in as text to match the
        // column, so 0.0001 is stored as "0.0001".
        for (int i = 0; i < params->Count(); ++i) {
            const Variant &v = params->Items(i)->Value();
            q.addBindValue(VarIsClear(v)               ? QVariant()
                           : VarType(v) == varCurrency ? QVariant(v.AsCurrency().ToString())
                                                       : v.ToQVariant());
        }
        // Only the database's own message is passed on; FailedRowsStayInTheChangeLog compares how
        // it begins.
        if (!q.exec())
            throw EDatabaseError(q.lastError().databaseText());
        return q.numRowsAffected();
    }

private:
    // A QSqlDatabase copy shares its connection, so this object has to be gone before the
    // connection is removed.
    QSqlDatabase FDb;
    bool FInTransaction = false;
};

// Gives each test its own in-memory database with three rows and a client that is already open on
// them. The data path is client, provider, table, SQLite.
class SqlResolve : public ::testing::Test {
protected:
    void SetUp() override {
        // A unique name keeps the connection apart from any other one in the process, because Qt
        // replaces a connection that is added under an existing name.
        connection = QUuid::createUuid().toString();
        db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(":memory:");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The CHECK on Name gives the tests a value, 'bad', that the database itself rejects.
        ASSERT_TRUE(q.exec("CREATE TABLE Patients (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL "
                           "CHECK (Name <> 'bad'), Amount TEXT)"));
        // Both %1 markers take the same number, so i = 2 inserts (2, 'P2', '2.5').
        for (int i = 1; i <= 3; ++i)
            q.exec(QStringLiteral("INSERT INTO Patients VALUES (%1, 'P%1', '%1.5')").arg(i));
        table = std::make_unique<TSqliteTable>(db);
        // Marks ID as the key whenever the table has been opened, since the provider opens and
        // closes it as needed. With upWhereKeyOnly this flag decides what goes into the WHERE
        // clause.
        table->AfterOpen = [](TDataSet *d) {
            d->FieldByName("ID")->SetProviderFlags(
                TProviderFlags(pfDefault | ProviderFlag(TProviderFlag::pfInKey)));
        };
        provider = new TDataSetProvider(&owner);
        provider->SetName("dspMain");
        provider->SetDataSet(table.get());
        provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
        provider->SetOptions(ProviderOption(TProviderOption::poUseQuoteChar));
        client = new TClientDataSet(&owner);
        client->SetName("cdsMain");
        client->SetProviderName("dspMain");
        client->Open();
    }
    // The order matters. Client and provider go first because they use the table, then the table
    // and the local handle, which both hold the connection. Qt expects no handle to be left when
    // removeDatabase is called.
    void TearDown() override {
        owner.DestroyComponents();
        table.reset();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }
    // Reads the database directly, bypassing the client and its log. A null Amount shows as an
    // empty last part, as in "8|Eight|".
    QStringList Stored() {
        QStringList out;
        QSqlQuery q("SELECT ID, Name, Amount FROM Patients ORDER BY ID", db);
        while (q.next())
            out << q.value(0).toString() + "|" + q.value(1).toString() + "|" +
                       q.value(2).toString();
        return out;
    }
    QString connection;
    QSqlDatabase db;
    TComponent owner;
    std::unique_ptr<TSqliteTable> table;
    TDataSetProvider *provider = nullptr;
    TClientDataSet *client = nullptr;
};

TEST_F(SqlResolve, ReadsThroughTheProviderAndAppliesAndMergesTheDelta) {
    EXPECT_EQ(Column(client, "Name"), L({"P1", "P2", "P3"}));
    EXPECT_FALSE(table->Active()) << "the provider closes what it opened";
    // Quotes and SQL inside a name must arrive as plain data. The value is bound as a parameter,
    // so it is stored character for character and the table survives.
    const QString hostile = "Robert'); DROP TABLE Patients;--";
    client->Locate("ID", 2);
    client->Edit();
    client->FieldByName("Name")->SetAsString(hostile);
    client->Post();
    client->Locate("ID", 3);
    client->Delete();
    client->AppendRecord({7, "Seven", Currency::FromString("0.0001")});

    // The argument is the number of errors tolerated and the result is the number that occurred.
    EXPECT_EQ(client->ApplyUpdates(0), 0);
    EXPECT_EQ(client->ChangeCount(), 0);
    EXPECT_EQ(Stored(), QStringList({"1|P1|1.5", "2|" + hostile + "|2.5", "7|Seven|0.0001"}));
    // The statements follow the order of the log. The UPDATE sets just Name, the one field that
    // changed, and finds its row by the key.
    EXPECT_EQ(table->Statements,
              L({"UPDATE \"Patients\" SET \"Name\" = ? WHERE \"ID\" = ?",
                 "DELETE FROM \"Patients\" WHERE \"ID\" = ?",
                 "INSERT INTO \"Patients\" (\"ID\", \"Name\", \"Amount\") VALUES (?, ?, ?)"}));
    EXPECT_EQ(client->ApplyUpdates(0), 0) << "nothing left to send";
}

TEST_F(SqlResolve, FailedRowsStayInTheChangeLog) {
    // The failing change is logged first, with an insert and a delete behind it, so the two calls
    // below can show whether the later changes get through.
    client->Locate("ID", 1);
    client->Edit();
    client->FieldByName("Name")->SetAsString("bad");
    client->Post();
    client->AppendRecord({8, "Eight"});
    client->Locate("ID", 2);
    client->Delete();
    QStringList reconciled;
    // The handler only collects the messages and leaves the proposed action as it is.
    client->OnReconcileError = [&](TClientDataSet *, const EUpdateError &e, TUpdateKind kind,
                                   TReconcileAction &) {
        reconciled << KindName(kind) + ": " + e.Message();
    };

    // No error allowed: the batch is rolled back and every change is still to be sent.
    EXPECT_EQ(client->ApplyUpdates(0), 1);
    EXPECT_EQ(Stored(), L({"1|P1|1.5", "2|P2|2.5", "3|P3|3.5"}));
    EXPECT_EQ(client->ChangeCount(), 3);
    ASSERT_EQ(reconciled.size(), 1);
    EXPECT_TRUE(reconciled[0].startsWith("mod: CHECK constraint failed"))
        << reconciled[0].toStdString();

    // Errors allowed: the good rows are stored and leave the log, the failed one stays.
    EXPECT_EQ(client->ApplyUpdates(-1), 1);
    EXPECT_EQ(Stored(), L({"1|P1|1.5", "3|P3|3.5", "8|Eight|"}));
    EXPECT_EQ(client->ChangeCount(), 1);
    // The client keeps the rejected value and its modified status, so a user could correct the row
    // without typing everything again.
    client->Locate("ID", 1);
    EXPECT_EQ(client->UpdateStatus(), TUpdateStatus::usModified);
    EXPECT_EQ(client->FieldByName("Name")->AsString(), "bad");

    // Corrected, it goes through.
    client->Edit();
    client->FieldByName("Name")->SetAsString("good");
    client->Post();
    EXPECT_EQ(client->ApplyUpdates(0), 0);
    EXPECT_EQ(Stored()[0], "1|good|1.5");
}

TEST_F(SqlResolve, ARowChangedByAnotherUserIsAnErrorNotASilentSuccess) {
    // Removes the row behind the client's back, while the client still holds its copy of it.
    QSqlQuery(db).exec("DELETE FROM Patients WHERE ID = 3");
    client->Locate("ID", 3);
    client->Edit();
    client->FieldByName("Name")->SetAsString("Three");
    client->Post();
    QString message;
    client->OnReconcileError = [&](TClientDataSet *, const EUpdateError &e, TUpdateKind,
                                   TReconcileAction &) { message = e.Message(); };
    // The UPDATE runs without an SQL error but affects 0 rows. That must count as a failure, and
    // the change has to stay in the log.
    EXPECT_EQ(client->ApplyUpdates(-1), 1);
    EXPECT_EQ(message, "Record not found or changed by another user");
    EXPECT_EQ(client->ChangeCount(), 1);
}

// -- statements by update mode ------------------------------------------------------------

class TRecordingTable : public TMemDataSet {
public:
    using TMemDataSet::TMemDataSet;
    // Statements and Bound grow together: entry n of Bound lists the parameters of statement n as
    // name=value pairs.
    QStringList Statements;
    QStringList Bound;
    QString PSGetTableName() override { return "PatIns"; }
    int PSExecuteStatement(const QString &sql, TParams *params) override {
        Statements << sql;
        QStringList values;
        for (int i = 0; i < params->Count(); ++i)
            values << params->Items(i)->Name() + "=" + params->Items(i)->AsString();
        Bound << values.join(",");
        // Claims one affected row, since 0 would be taken as a row that was not found.
        return 1;
    }
};

// Makes the same edit, Copay from 10 to 12.5, under each update mode. The key alone identifies the
// row in the first mode, the second adds the old values of the other fields, and the third adds
// only those of changed fields. A null is tested with IS NULL and so binds no parameter, and the
// memo field is left out of the comparison.
TEST(SqlStatements, TheWhereClauseFollowsTheUpdateMode) {
    struct Case {
        TUpdateMode mode;
        const char *sql;
        const char *bound;
    };
    const Case cases[] = {
        {TUpdateMode::upWhereKeyOnly, "UPDATE PatIns SET Copay = ? WHERE PatientInsuranceID = ?",
         "Copay=12.5,PatientInsuranceID=1"},
        {TUpdateMode::upWhereAll,
         "UPDATE PatIns SET Copay = ? WHERE PatientInsuranceID = ? AND GroupNumber IS NULL AND "
         "Copay = ?",
         "Copay=12.5,PatientInsuranceID=1,Copay=10"},
        {TUpdateMode::upWhereChanged,
         "UPDATE PatIns SET Copay = ? WHERE PatientInsuranceID = ? AND Copay = ?",
         "Copay=12.5,PatientInsuranceID=1,Copay=10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // Declared before the client and therefore destroyed after it, so the provider outlives
        // the client that points to it.
        TComponent owner;
        auto *source = new TRecordingTable(&owner);
        source->FieldDefs().Add("PatientInsuranceID", TFieldType::ftInteger);
        source->FieldDefs().Add("GroupNumber", TFieldType::ftString, 20);
        source->FieldDefs().Add("Copay", TFieldType::ftCurrency);
        source->FieldDefs().Add("Notes", TFieldType::ftMemo);
        source->CreateDataSet();
        // The null GroupNumber and the memo are there for upWhereAll, which has to treat both
        // specially.
        source->AppendRecord({1, Variant(Null), Currency(10), "memo"});
        source->FieldByName("PatientInsuranceID")
            ->SetProviderFlags(TProviderFlags(pfDefault | ProviderFlag(TProviderFlag::pfInKey)));
        auto *provider = new TDataSetProvider(&owner);
        provider->SetDataSet(source);
        provider->SetUpdateMode(c.mode);
        TClientDataSet client;
        client.SetProvider(provider);
        client.Open();
        client.Edit();
        // SET binds the new 12.5, while a WHERE clause that includes Copay binds the old 10.
        client.FieldByName("Copay")->SetAsCurrency(Currency::FromString("12.5"));
        client.Post();
        EXPECT_EQ(client.ApplyUpdates(0), 0);
        EXPECT_EQ(source->Statements, QStringList{QString::fromLatin1(c.sql)});
        EXPECT_EQ(source->Bound, QStringList{QString::fromLatin1(c.bound)});
    }
}

TEST(SqlStatements, NoTableOrNoKeyIsAPerRowError) {
    TComponent owner;
    // A plain memory dataset supplies no table name and no field is flagged as key, so no
    // statement can be built.
    auto *source = new TMemDataSet(&owner);
    source->FieldDefs().Add("ID", TFieldType::ftInteger);
    source->CreateDataSet();
    source->AppendRecord({1});
    auto *provider = new TDataSetProvider(&owner);
    provider->SetDataSet(source);
    provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    TClientDataSet client;
    client.SetProvider(provider);
    client.Open();
    client.Delete();
    QString message;
    client.OnReconcileError = [&](TClientDataSet *, const EUpdateError &e, TUpdateKind,
                                  TReconcileAction &) { message = e.Message(); };
    // The problem is reported as one failed row through OnReconcileError and not as an exception
    // from ApplyUpdates. The deletion stays logged.
    EXPECT_EQ(client.ApplyUpdates(0), 1);
    EXPECT_EQ(message, "Unable to resolve records.  Table name not found.");
    EXPECT_EQ(client.ChangeCount(), 1);
}

// -- resolving into the caller's dataset (the dataset editors) ----------------------------

TEST(DataSetResolve, AnEditorCopyWritesBackIntoTheCallersDataset) {
    TComponent form;
    auto people = MakePeople();
    for (int i = 1; i <= 3; ++i)
        AddPerson(people.get(), i, QStringLiteral("P%1").arg(i));
    // The key flag lets the resolver find the matching row in the caller's dataset.
    people->FieldByName("ID")->SetProviderFlags(
        TProviderFlags(pfDefault | ProviderFlag(TProviderFlag::pfInKey)));
    people->Locate("ID", 2);
    auto *provider = new TDataSetProvider(&form);
    provider->SetName("dspMain");
    provider->SetDataSet(people.get());
    // Sends changes into the people dataset itself, by editing its rows, in place of generating
    // SQL.
    provider->SetResolveToDataSet(true);
    provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    provider->SetOptions(ProviderOption(TProviderOption::poNoReset));
    auto *cds = new TClientDataSet(&form);
    cds->SetProviderName("dspMain");

    // Add: the caller's rows are filtered away while the copy opens empty.
    people->SetFilter("ID=-1");
    people->SetFiltered(true);
    cds->Open();
    EXPECT_TRUE(cds->IsEmpty());
    cds->AppendRecord({4, "P4"});
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    people->SetFiltered(false);
    people->SetFilter("");
    EXPECT_EQ(Column(people.get(), "Name"), L({"P1", "P2", "P3", "P4"}));
    // Closing makes the next Open() fetch again, this time under the filter for row 3.
    cds->Close();

    // Edit: the copy holds the one current row; the change goes back by key.
    people->Locate("ID", 3);
    people->SetFilter("ID=3");
    people->SetFiltered(true);
    cds->Open();
    // The copy already has its row, so the filter can go. The change is then resolved against all
    // the rows.
    people->SetFiltered(false);
    ASSERT_EQ(cds->RecordCount(), 1);
    cds->Edit();
    cds->FieldByName("Name")->SetAsString("Three");
    cds->Post();
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(Column(people.get(), "Name"), L({"P1", "P2", "Three", "P4"}));
    // Uses the same open copy: the earlier edit has left its log, so this sends just the delete,
    // which removes row 3 from the caller's dataset.
    cds->Delete();
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(Column(people.get(), "ID"), L({"1", "2", "4"}));
}

} // namespace
