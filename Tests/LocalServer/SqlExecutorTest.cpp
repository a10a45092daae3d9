// The server's executor of the client's SQL texts, and the schema mechanism under it, on a
// database file of their own.

#include "LocalDatabase.h"
#include "ExceptionText.h"
#include "SqlDialect.h"
#include "SqlExecutor.h"

#include "DA/DADataStreamer.h"
#include "RTL/DateTime.h"
#include "QStringPrinting.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A database with the server's schema and a table of charges with a date and a money column.
class SqlExecutorTest : public ::testing::Test {
protected:
    // The order counts: the schema has to exist before rows are put into its tables, and the
    // executor is opened last, on a file that already holds the Charges table with the DATE and
    // MONEY columns its rewriting goes by.
    void SetUp() override {
        ASSERT_TRUE(FFolder.isValid());
        FFile = FFolder.filePath(QStringLiteral("test.sqlite"));
        FDatabase.Open(FFile);
        // The reference to Patients is what later makes a charge for patient 999 fail as a foreign
        // key error.
        Exec("CREATE TABLE Charges (ChargeID INTEGER PRIMARY KEY, PatientID INTEGER REFERENCES "
             "Patients (PatientID), ServiceDate DATE, Amount MONEY, Note TEXT)");
        // Dates are written here as the day numbers they are stored as, because Exec does no
        // rewriting: 44190 is 12/25/2020 and 43831.5 is noon of 01/01/2020.
        Exec("INSERT INTO Patients (PatientID, FirstName, LastName, BirthDate) VALUES "
             "(1, 'Ann', 'Lee', 44190), (2, 'Bo', 'Ray', 43831.5)");
        Exec("INSERT INTO Users (UserID, UserName, GroupID) VALUES (1, 'ann', 1)");
        // The row is written over the database's own connection, since the executor refuses to
        // touch this table. Its hash x'02' is read back later to show that refused writes left it
        // alone.
        Exec("INSERT INTO UserPasswords (UserID, Algorithm, Iterations, Salt, Hash, ChangedAt) "
             "VALUES (1, 'PBKDF2-SHA256', 1, x'01', x'02', 0)");
        // The executor works on the same file through a connection of its own, so what FDatabase
        // reads of its writes has been committed.
        FExecutor = std::make_unique<TSqlExecutor>(FFile);
    }

    // Runs the text as it stands on the server's own connection, past the rewriting and the
    // authorizer. A failure is reported but does not stop the test, and the failed query is
    // returned.
    QSqlQuery Exec(const QString &sql) {
        QSqlQuery query(FDatabase.Database());
        EXPECT_TRUE(query.exec(sql))
            << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return query;
    }

    // Gives the first column of the first row, in its stored form: money comes as ten-thousandths
    // and dates as day numbers. With no row the result is an invalid QVariant, whose toInt() is 0.
    QVariant Value(const QString &sql) {
        QSqlQuery query = Exec(sql);
        return query.next() ? query.value(0) : QVariant();
    }

    // The result is taken through the stream format and back, so checks on rows and field types
    // cover what a client would decode and not just what SQLite returned.
    TDAStreamedDataset Query(const QString &sql,
                             const QList<TSqlCommand::TParameter> &params = {}) {
        return TDAStreamReader(FExecutor->Query(TSqlCommand{sql, params}))
            .ReadDataset(QStringLiteral("DATA"));
    }

    // The same parameters are given with each statement, so a statement may receive values it has
    // no name for; those must do no harm.
    void Execute(const QStringList &statements, const QList<TSqlCommand::TParameter> &params = {}) {
        std::vector<TSqlCommand> batch;
        for (const QString &sql : statements)
            batch.push_back(TSqlCommand{sql, params});
        // The statements go in one call and therefore succeed or fail together.
        FExecutor->Execute(batch);
    }

    // Members are destroyed in reverse order, so both connections are closed before the folder
    // removes itself with the file in it.
    QTemporaryDir FFolder;
    QString FFile;
    TLocalDatabase FDatabase;
    std::unique_ptr<TSqlExecutor> FExecutor;
};

} // namespace

// The texts are rewritten but not run, so a parameter such as :n needs no value here.
TEST_F(SqlExecutorTest, RewritesWhatSQLiteCannotTakeAndDatesOnlyAtDateColumns) {
    // A word is rewritten by its role: ISNULL( in a string or a comment stays, and First without a
    // count is a plain column. Literals follow the column they meet: '12/25/2020' becomes 44190 at
    // ServiceDate but stays text at Note. Money is scaled by 10000, so 100 becomes 1000000 and
    // '7.25' becomes 72500, while the 100 compared with PatientID stays. In Amount * 2 the 2 is a
    // plain factor, not an amount, so it is left unscaled inside kv_money_mul.
    const QList<QPair<QString, QString>> cases{
        {"SELECT ISNULL(Note, 'x') FROM Charges", "SELECT IFNULL(Note, 'x') FROM Charges"},
        {"SELECT 'ISNULL(' FROM Charges -- ISNULL(", "SELECT 'ISNULL(' FROM Charges -- ISNULL("},
        {"SELECT FIRST 1 ServiceDate FROM Charges ORDER BY ServiceDate DESC",
         "SELECT ServiceDate FROM Charges ORDER BY ServiceDate DESC LIMIT 1"},
        {"SELECT * FROM Patients WHERE PatientID IN (SELECT FIRST :n SKIP 1 PatientID FROM "
         "Charges)",
         "SELECT * FROM Patients WHERE PatientID IN (SELECT PatientID FROM Charges LIMIT :n "
         "OFFSET 1)"},
        {"SELECT First FROM Charges", "SELECT First FROM Charges"},
        {"SELECT * FROM Charges WHERE ServiceDate >= '12/25/2020'",
         "SELECT * FROM Charges WHERE ServiceDate >= 44190"},
        {"SELECT * FROM Charges c WHERE '12/25/2020' <= c.ServiceDate AND c.Note = '12/25/2020'",
         "SELECT * FROM Charges c WHERE 44190 <= c.ServiceDate AND c.Note = '12/25/2020'"},
        {"SELECT * FROM Charges WHERE (ServiceDate BETWEEN '01/01/2020' AND "
         "'1/31/2020 12:00 PM') OR ServiceDate IN ('12/25/2020', '12/26/2020')",
         "SELECT * FROM Charges WHERE (ServiceDate BETWEEN 43831 AND 43861.5) OR ServiceDate IN "
         "(44190, 44191)"},
        {"UPDATE Charges SET Note = '12/25/2020', ServiceDate = '12/25/2020' WHERE Note = "
         "'Seen 12/25/2020'",
         "UPDATE Charges SET Note = '12/25/2020', ServiceDate = 44190 WHERE Note = "
         "'Seen 12/25/2020'"},
        {"INSERT INTO Charges (Note, ServiceDate, Amount) VALUES ('12/25/2020', '12/25/2020', "
         "-12.5)",
         "INSERT INTO Charges (Note, ServiceDate, Amount) VALUES ('12/25/2020', 44190, -125000)"},
        {"SELECT p.LastName FROM Patients p INNER JOIN Charges ON Charges.PatientID = p.PatientID "
         "WHERE p.BirthDate < '01/01/2021' AND MAX(Charges.ServiceDate) > '01/01/2021'",
         "SELECT p.LastName FROM Patients p INNER JOIN Charges ON Charges.PatientID = p.PatientID "
         "WHERE p.BirthDate < 44197 AND MAX(Charges.ServiceDate) > 44197"},
        {"UPDATE Charges SET Amount = Amount + 0.1 WHERE Amount > 100 AND Amount * 2 < '7.25' "
         "AND PatientID = 100",
         "UPDATE Charges SET Amount = Amount + 1000 WHERE Amount > 1000000 AND "
         "kv_money_mul(Amount, 2) < 72500 AND PatientID = 100"},
        {"SELECT PatientID FROM Charges GROUP BY PatientID HAVING SUM(Amount) >= 10",
         "SELECT PatientID FROM Charges GROUP BY PatientID HAVING SUM(Amount) >= 100000"},
    };
    for (const auto &[sql, expected] : cases) {
        // The executor's schema supplies the column kinds; without it a date text could not be
        // told from a note that happens to look like a date.
        const std::vector<TLegacyStatement> statements = PrepareLegacySql(sql, FExecutor->Schema());
        ASSERT_EQ(statements.size(), 1u) << sql.toStdString();
        EXPECT_EQ(statements[0].SQL, expected);
    }
    // An impossible date at a date column is an error. Left as text it would be compared with
    // numbers, and SQLite would quietly find no row.
    EXPECT_EQ(MessageOf([&] {
                  PrepareLegacySql("SELECT * FROM Charges WHERE ServiceDate = '13/45/2020'",
                                   FExecutor->Schema());
              }),
              "EROException: '13/45/2020' is not a valid date");
    // The semicolon at the end does not produce a third, empty statement. The parameter takes its
    // kind from the column it is compared with and is filed under its name in upper case, so :Day
    // is found as DAY.
    const auto two = PrepareLegacySql("DELETE FROM Charges WHERE ServiceDate = :Day; "
                                      "SELECT Note FROM Charges;",
                                      FExecutor->Schema());
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].ParameterKinds.value("DAY"), TLocalColumnKind::Date);
}

TEST_F(SqlExecutorTest, DatesAreDayNumbersAndMoneyStaysExact) {
    // The four rows give the amount 0.1 as a bare number, a Currency, a double and a quoted text,
    // and the dates as text or number, literal or parameter. However it arrives, the amount has to
    // be stored the same way.
    Execute({"INSERT INTO Charges (PatientID, ServiceDate, Amount, Note) VALUES (1, "
             "'12/25/2020', 0.1, 'Seen 12/25/2020')",
             "INSERT INTO Charges (PatientID, ServiceDate, Amount) VALUES (1, :Day, :Amount)",
             "INSERT INTO Charges (PatientID, ServiceDate, Amount) VALUES (2, :Text, :Double)",
             "INSERT INTO Charges (PatientID, ServiceDate, Amount) VALUES (2, 44191.25, '0.10')"},
            {{"Day", Variant(TDateTime(44190.5))},
             {"Amount", Variant(Currency::FromString("0.1"))},
             {"Text", Variant(QStringLiteral("12/26/2020 6:00 AM"))},
             {"Double", Variant(0.1)}});
    // As stored: REAL day numbers, INTEGER ten-thousandths, the note's text untouched.
    QSqlQuery stored = Exec("SELECT typeof(Amount), Amount, ServiceDate, Note FROM Charges "
                            "ORDER BY ChargeID");
    // The third day comes from the text '12/26/2020 6:00 AM': day 44191 plus 6 of 24 hours, 0.25.
    // The fourth was already a number and passes unchanged.
    const QList<double> days{44190, 44190.5, 44191.25, 44191.25};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(stored.next());
        // The storage type is checked besides the value, because a REAL of 1000 would compare
        // equal here and still bring rounding into later sums.
        EXPECT_EQ(stored.value(0).toString(), "integer");
        EXPECT_EQ(stored.value(1).toLongLong(), 1000);
        EXPECT_DOUBLE_EQ(stored.value(2).toDouble(), days[i]);
    }
    EXPECT_EQ(Value("SELECT Note FROM Charges WHERE ChargeID = 1").toString(), "Seen 12/25/2020");

    // The WHERE keeps the two rows at 44191.25, and a window sum is taken after it, so Total is
    // 0.2. The subquery for Mean has no such condition and averages all four rows, which gives
    // 0.1.
    const TDAStreamedDataset rows =
        Query("SELECT ChargeID, ServiceDate, Amount, Amount * 3 AS Triple, SUM(Amount) OVER () "
              "AS Total, (SELECT AVG(c2.Amount) FROM Charges c2) AS Mean, "
              "ServiceDate + 1 AS NextDay, MAX(ServiceDate, 0) FROM Charges "
              "WHERE ServiceDate >= '12/26/2020' ORDER BY ChargeID");
    ASSERT_EQ(rows.Rows.size(), 2u);
    // A computed column has to keep the meaning of its source: the product, sum and average of an
    // amount are still currency, and a date plus 1, or the larger of a date and 0, is still a
    // date. Typed as plain numbers, they would show as 3000 or 44192.25.
    const QList<TDADataType> types{TDADataType::datInteger,  TDADataType::datDateTime,
                                   TDADataType::datCurrency, TDADataType::datCurrency,
                                   TDADataType::datCurrency, TDADataType::datCurrency,
                                   TDADataType::datDateTime, TDADataType::datDateTime};
    // The loop below indexes both lists by the same number, so a different count has to stop the
    // test here.
    ASSERT_EQ(rows.Fields.size(), size_t(types.size()));
    for (int i = 0; i < types.size(); ++i)
        EXPECT_EQ(rows.Fields[size_t(i)].DataType, types[i])
            << rows.Fields[size_t(i)].Name.toStdString();
    EXPECT_TRUE(rows.Fields[0].InPrimaryKey);
    EXPECT_EQ(rows.Rows[0][1].AsDateTime().Value(), 44191.25);
    EXPECT_EQ(rows.Rows[0][2].AsCurrency(), Currency::FromString("0.1"));
    // The stored 1000 times 3 is 3000 ten-thousandths, read back as exactly 0.3, which a product
    // of doubles would miss.
    EXPECT_EQ(rows.Rows[0][3].AsCurrency(), Currency::FromString("0.3"));
    EXPECT_EQ(rows.Rows[0][4].AsCurrency(), Currency::FromString("0.2"));
    EXPECT_EQ(rows.Rows[0][5].AsCurrency(), Currency::FromString("0.1"));
    EXPECT_EQ(rows.Rows[0][6].AsDateTime().Value(), 44192.25);

    // Thirds of a cent add up exactly, as Currency does.
    Execute({"DELETE FROM Charges", "INSERT INTO Charges (Amount) VALUES (:A)",
             "INSERT INTO Charges (Amount) VALUES (:A)",
             "INSERT INTO Charges (Amount) VALUES (:A)"},
            {{"A", Variant(Currency::FromString("0.3333"))}});
    // Three times 3333 ten-thousandths is 9999, so the sum is 0.9999 with nothing rounded on the
    // way.
    const TDAStreamedDataset sum = Query("SELECT SUM(Amount), COUNT(*) FROM Charges");
    EXPECT_EQ(sum.Fields[0].DataType, TDADataType::datCurrency);
    EXPECT_EQ(sum.Rows[0][0].AsCurrency(), Currency::FromString("0.9999"));
    // A count over the same table is no amount and must not be scaled down as one.
    EXPECT_EQ(sum.Fields[1].DataType, TDADataType::datInteger);
}

TEST_F(SqlExecutorTest, NamedParametersFunctionsAndTheirErrors) {
    // Parameter names match without regard to case: LAST fills :last and since fills :SINCE. The
    // text given for :SINCE becomes the day number 43831 because it is compared with BirthDate.
    // Bo, born at 43831.5, would pass that condition, so it is the LIKE that leaves Ann as the
    // single row.
    const TDAStreamedDataset rows =
        Query("SELECT LastName, YEAR(BirthDate), MONTH(BirthDate), DAY(BirthDate), "
              "UPPER('émile'), LOWER(NULL), GETDATE() > 44000 FROM Patients WHERE "
              "LastName LIKE :last AND BirthDate > :SINCE",
              {{"LAST", Variant(QStringLiteral("L%"))},
               {"since", Variant(QStringLiteral("01/01/2020"))}});
    ASSERT_EQ(rows.Rows.size(), 1u);
    const TDARow &row = rows.Rows[0];
    EXPECT_EQ(row[0].AsString(), "Lee");
    EXPECT_EQ(row[1].AsInteger(), 2020);
    EXPECT_EQ(row[2].AsInteger(), 12);
    EXPECT_EQ(row[3].AsInteger(), 25);
    // SQLite's built-in UPPER changes ASCII letters only and would leave the é small, so the
    // executor has to bring its own.
    EXPECT_EQ(row[4].AsString(), "ÉMILE");
    // A NULL argument stays NULL and does not turn into an empty text.
    EXPECT_TRUE(VarIsNull(row[5]));
    EXPECT_EQ(row[6].AsInteger(), 1);
    // LIKE keeps letter case, as the legacy SQL expects.
    EXPECT_TRUE(Query("SELECT 1 FROM Patients WHERE LastName LIKE 'l%'").Rows.empty());
    EXPECT_EQ(Query("SELECT PatientID FROM Patients", {}).Rows.size(), 2u);
    // The second argument limits the number of rows: two patients match and one is returned.
    EXPECT_EQ(
        TDAStreamReader(FExecutor->Query(TSqlCommand{"SELECT PatientID FROM Patients", {}}, 1))
            .ReadDataset("DATA")
            .Rows.size(),
        1u);

    // A parameter without a value is an error, because bound as NULL it would match nothing and
    // look like an empty result. SQLite's own messages are passed on behind the exception's class,
    // and a text of blanks is refused instead of giving an empty dataset.
    const QList<QPair<QString, QString>> errors{
        {"SELECT * FROM Patients WHERE PatientID = :Missing",
         "EROException: No value for the parameter :Missing"},
        {"SELECT * FROM Patients WHERE PatientID = ?",
         "EROException: A parameter of the statement has no name (?): name it :Name"},
        {"SELECT * FROM NoSuchTable", "EROException: no such table: NoSuchTable"},
        {"SELEC 1", "EROException: near \"SELEC\": syntax error"},
        {"  ", "EROException: The SQL text holds no statement"},
    };
    for (const auto &[sql, expected] : errors)
        EXPECT_EQ(MessageOf([&] { Query(sql); }), expected);
    // The name of the parameter is in the message, as the statement's text alone would not show
    // which value was wrong.
    EXPECT_EQ(MessageOf([&] {
                  Query("SELECT 1 FROM Patients WHERE BirthDate = :d",
                        {{"d", Variant(QStringLiteral("tomorrow"))}});
              }),
              "EROException: The value of the parameter :d is not a date");

    // Text another writer left in a date column is read as a date, or refused.
    Exec("INSERT INTO Charges (ChargeID, ServiceDate) VALUES (1, '12/25/2020')");
    // A DATE column in SQLite does not enforce its type, so the text inserted directly is stored
    // as text and has to be converted on reading.
    EXPECT_EQ(Query("SELECT ServiceDate FROM Charges").Rows[0][0].AsDateTime().Value(), 44190);
    Exec("INSERT INTO Charges (ChargeID, ServiceDate) VALUES (2, 'soon')");
    // Row 1 is still good, yet the whole query fails: one unreadable date is reported and not
    // passed on as an empty or wrong value.
    EXPECT_EQ(MessageOf([&] { Query("SELECT ServiceDate FROM Charges"); }),
              "EROException: Column ServiceDate holds a value that is not a date");
}

TEST_F(SqlExecutorTest, TheAuthorizerRefusesWhatNoClientMayDo) {
    // The client is told what was refused, as a permission denial.
    auto refusal = [](const char *text) {
        // The class in front is EZOLTPermissionDenied and not the EROException of ordinary SQL
        // errors, so the two can be told apart.
        return QStringLiteral("EZOLTPermissionDenied: ") + QLatin1String(text);
    };
    const QString attach = refusal("Other databases may not be attached.");
    const QString structure = refusal("The database's structure is changed by the server only.");
    const QString transactions =
        refusal("Transactions are the server's: each call is one transaction.");
    // This table is closed to reading as well as writing, with a text for each; the other server
    // tables in the list are tried for writing.
    const QString passwords = refusal("The table \"UserPasswords\" is read by the server only.");
    const QString passwordWrites =
        refusal("The table \"UserPasswords\" is written by the server only.");
    auto serverOnly = [&](const char *table) {
        return refusal("The table \"%1\" is written by the server only.").arg(table);
    };
    // COUNT(*) on UserPasswords takes no column, and the join selects just a user name, yet both
    // are refused because the table is touched at all. A COMMIT or SAVEPOINT from a client would
    // break up the transaction around its batch. Users and Groups are refused with a different
    // text: they depend on a permission, which this executor was not given, and are not reserved
    // for the server.
    const QList<QPair<QString, QString>> refused{
        {"ATTACH DATABASE ':memory:' AS other", attach},
        {"DETACH DATABASE main", attach},
        {"SELECT load_extension('libc.so.6')",
         refusal("The function \"load_extension\" may not be used.")},
        {"SELECT fts3_tokenizer('simple')",
         refusal("The function \"fts3_tokenizer\" may not be used.")},
        {"PRAGMA writable_schema = 1", refusal("The pragma \"writable_schema\" may not be used.")},
        {"PRAGMA foreign_keys = OFF", refusal("The pragma \"foreign_keys\" may not be used.")},
        {"PRAGMA user_version = 99", refusal("The pragma \"user_version\" may not be used.")},
        {"PRAGMA journal_mode = DELETE", refusal("The pragma \"journal_mode\" may not be used.")},
        {"DROP TABLE Patients", structure},
        {"ALTER TABLE Patients ADD COLUMN Extra TEXT", structure},
        {"CREATE TABLE Extra (A TEXT)", structure},
        {"CREATE TEMP TABLE Extra (A TEXT)", structure},
        {"COMMIT", transactions},
        {"SAVEPOINT s", transactions},
        {"DELETE FROM SchemaVersion", serverOnly("SchemaVersion")},
        {"UPDATE SchemaTables SET DataID = 'x'", serverOnly("SchemaTables")},
        {"DELETE FROM AuditLog", serverOnly("AuditLog")},
        {"DELETE FROM DataLog", serverOnly("DataLog")},
        {"DELETE FROM Notifications", serverOnly("Notifications")},
        {"DELETE FROM FeedReads", serverOnly("FeedReads")},
        {"SELECT Hash FROM UserPasswords", passwords},
        {"SELECT COUNT(*) FROM UserPasswords", passwords},
        {"SELECT u.UserName FROM Users u JOIN UserPasswords p ON p.UserID = u.UserID", passwords},
        {"UPDATE UserPasswords SET Hash = x'00'", passwordWrites},
        {"DELETE FROM UserPasswords", passwordWrites},
        {"INSERT INTO UserPasswords (UserID, Algorithm, Iterations, Salt, Hash, ChangedAt) "
         "VALUES (2, 'x', 1, x'00', x'00', 0)",
         passwordWrites},
        {"UPDATE Users SET UserName = 'boss'",
         refusal("You do not have permission to change the table \"Users\".")},
        {"DELETE FROM Groups",
         refusal("You do not have permission to change the table \"Groups\".")},
    };
    for (const auto &[sql, expected] : refused) {
        // Both entry points are tried with each statement, since a rule kept in one of them would
        // leave the other open.
        EXPECT_EQ(MessageOf([&] { Query(sql); }), expected) << sql.toStdString();
        EXPECT_EQ(MessageOf([&] { Execute({sql}); }), expected) << sql.toStdString();
    }
    // The refusal is the statement's own: the next failure is SQLite's again.
    EXPECT_EQ(MessageOf([&] { Query("SELECT * FROM NoSuchTable"); }),
              "EROException: no such table: NoSuchTable");
    // These reads use the server's own connection, which the authorizer does not limit, and show
    // that the refused writes left the stored hash and the patients as SetUp wrote them.
    EXPECT_EQ(Value("SELECT Hash FROM UserPasswords").toByteArray(), QByteArray("\x02"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Patients").toInt(), 2);
    EXPECT_EQ(Value("PRAGMA foreign_keys").toInt(), 1);
    EXPECT_EQ(FDatabase.SchemaVersion(), TLocalDatabase::LatestSchemaVersion());
    // What a client may read of the schema.
    EXPECT_EQ(Query("PRAGMA table_info(Patients)").Rows.size(),
              FExecutor->Schema().FindTable("Patients")->Columns.size());
}

TEST_F(SqlExecutorTest, ABatchIsAllOrNothing) {
    std::vector<TSqlRowChange> changes;
    // The callback replaces the list, so it holds the changes of the last batch reported and not a
    // running total.
    FExecutor->OnChanges = [&](const std::vector<TSqlRowChange> &c) { changes = c; };
    // The charge refers to the patient inserted one statement earlier, so the statements must see
    // each other's effects within the transaction.
    const QStringList good{
        "INSERT INTO Patients (PatientID, LastName) VALUES (10, 'Ten')",
        "INSERT INTO Charges (PatientID, Amount) VALUES (10, 5)",
        "UPDATE Patients SET FirstName = 'Tia' WHERE PatientID = 10",
    };
    Execute(good);
    // Read over the other connection, the new name shows that the batch was committed.
    EXPECT_EQ(Value("SELECT FirstName FROM Patients WHERE PatientID = 10").toString(), "Tia");
    // The changes come in the order of the statements, one for each row touched; for Patients the
    // RowID equals the PatientID, 10.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[1].Table, "Charges");
    EXPECT_EQ(changes[2].Kind, TSqlRowChange::TKind::Update);
    EXPECT_EQ(changes[2].RowID, 10);

    // Emptied so that the check after the failing batches can tell that none of them reported a
    // change.
    changes.clear();
    // In each batch a valid write comes before the one that fails, so there is something to undo.
    // The first also has a DELETE after the failure, which must not run. The expected messages
    // stand in the same order in the list below.
    const QList<QStringList> failing{
        {"INSERT INTO Patients (PatientID, LastName) VALUES (11, 'Eleven')",
         "INSERT INTO NoSuchTable VALUES (1)", "DELETE FROM Charges"},
        {"DELETE FROM Charges", "INSERT INTO Charges (PatientID) VALUES (999)"},
        {"UPDATE Patients SET LastName = 'Changed'", "INSERT INTO Patients (PatientID) VALUES (1)"},
        {"DELETE FROM Charges", "UPDATE Patients SET PatientInactive = 'X'"},
    };
    const QList<QString> errors{
        "EROException: no such table: NoSuchTable",
        "EROException: FOREIGN KEY constraint failed",
        "EROException: UNIQUE constraint failed: Patients.PatientID",
        "EROException: CHECK constraint failed: PatientInactive IN ('T', 'F')",
    };
    for (int i = 0; i < failing.size(); ++i)
        EXPECT_EQ(MessageOf([&] { Execute(failing[i]); }), errors[i]);
    EXPECT_TRUE(changes.empty());
    // Three are the two patients of SetUp and the one of the good batch; patient 11 was undone.
    // The charge counted next is also from the good batch and outlived three batches that began by
    // deleting or changing rows.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Patients").toInt(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Charges").toInt(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Patients WHERE LastName = 'Changed'").toInt(), 0);
    // The executor's connection is usable again at once.
    Execute({"DELETE FROM Charges"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Charges").toInt(), 0);
}

TEST(LocalDatabase, AnOlderFileIsUpgradedInPlaceAndKeepsItsRows) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("old.sqlite");
    const QStringList scripts = TLocalDatabase::SchemaScripts();
    // Two scripts make up the old file, so at least a third is needed for the upgrade to have
    // something to do.
    ASSERT_GE(scripts.size(), 3);
    {
        // A file as the server wrote it before SchemaVersion: two scripts, user_version 2.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (int i = 0; i < 2; ++i) {
            QFile script(scripts[i]);
            ASSERT_TRUE(script.open(QIODevice::ReadOnly));
            // QSqlQuery runs one statement per call with SQLite, so the script is cut where a
            // semicolon ends a line. A statement with such a line end inside it, like a trigger's
            // body, would be cut in two.
            for (const QString &statement : QString::fromUtf8(script.readAll()).split(";\n")) {
                if (statement.trimmed().isEmpty())
                    continue;
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
            }
        }
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO Users (UserID, UserName, GroupID) VALUES (7, 'kept', 2)"));
        // Applying the scripts by hand does not record a version, so it is set here; without it
        // the file would not say which scripts it already has.
        ASSERT_TRUE(q.exec("PRAGMA user_version = 2"));
        db.close();
    }
    // Qt wants no copy of the connection or query alive when a connection is removed, hence the
    // block that ends before this line.
    QSqlDatabase::removeDatabase("old");

    TLocalDatabase database;
    database.Open(file);
    EXPECT_EQ(database.SchemaVersion(), TLocalDatabase::LatestSchemaVersion());
    {
        // The block ends the query before Close below, as an active one would hold on to the
        // connection.
        QSqlQuery q(database.Database());
        ASSERT_TRUE(q.exec("SELECT UserName FROM Users WHERE UserID = 7") && q.next());
        EXPECT_EQ(q.value(0).toString(), "kept");
        // The first two scripts were applied before there was a table to record them, so their
        // time is unknown and stays NULL; those applied by the upgrade carry one.
        ASSERT_TRUE(q.exec("SELECT Version, Script, AppliedAt IS NULL FROM SchemaVersion ORDER BY "
                           "Version"));
        for (int i = 0; i < int(scripts.size()); ++i) {
            ASSERT_TRUE(q.next());
            const QString name = QFileInfo(scripts[i]).fileName();
            // The version is the number before the first hyphen of the script's file name: a name
            // that starts with 003- gives 3.
            EXPECT_EQ(q.value(0).toInt(), name.section('-', 0, 0).toInt());
            EXPECT_EQ(q.value(1).toString(), name);
            EXPECT_EQ(q.value(2).toBool(), i < 2);
        }
        ASSERT_TRUE(q.exec("PRAGMA user_version") && q.next());
        EXPECT_EQ(q.value(0).toInt(), TLocalDatabase::LatestSchemaVersion());
        // Tables and columns are found without regard to case, which matters because client SQL
        // spells them in different ways.
        const TLocalTable *patients = database.Schema().FindTable("PATIENTS");
        ASSERT_TRUE(patients);
        EXPECT_EQ(patients->DataID, "Patients");
        EXPECT_EQ(patients->KeyFields, QStringList{"PatientID"});
        EXPECT_EQ(database.Schema().Kind("patients", "birthdate"), TLocalColumnKind::Date);
        EXPECT_EQ(database.Schema().Kind("Patients", "LastName"), TLocalColumnKind::Other);
        // A file of a newer schema is left alone.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO SchemaVersion (Version, Script) VALUES "
                                          "(%1, 'newer.sql')")
                               .arg(TLocalDatabase::LatestSchemaVersion() + 1)));
    }
    database.Close();
    // The row added above is in SchemaVersion alone, while user_version still holds the latest
    // known number. The refusal therefore has to come from the table.
    const QString refused = MessageOf([&] { database.Open(file); });
    EXPECT_TRUE(refused.contains(QStringLiteral("has schema version %1, newer than this server's")
                                     .arg(TLocalDatabase::LatestSchemaVersion() + 1)))
        << refused.toStdString();
}

TEST(LocalDatabase, SchemaScriptsOnlyEverAdd) {
    // What counts is the loss of rows or columns. Dropping an index or a view loses neither, a
    // rename keeps the data, and DROP TABLE in a comment or a string is not a statement. The word
    // COLUMN is optional in SQLite, so DROP B must be recognised as well, and keywords in small
    // letters too.
    const QList<QPair<QString, bool>> cases{
        {"CREATE TABLE A (B TEXT); ALTER TABLE A ADD COLUMN C TEXT;", false},
        {"ALTER TABLE A RENAME TO B; DROP INDEX AB; DROP VIEW V; -- DROP TABLE A", false},
        {"INSERT INTO A VALUES ('DROP TABLE A')", false},
        {"drop table A", true},
        {"ALTER TABLE A DROP COLUMN B", true},
        {"ALTER TABLE A DROP B", true},
    };
    for (const auto &[script, drops] : cases)
        EXPECT_EQ(SqlDropsData(script), drops) << script.toStdString();
    // The real scripts are checked too, so a script that drops a table or column fails here before
    // it can reach an existing file.
    for (const QString &name : TLocalDatabase::SchemaScripts()) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(SqlDropsData(QString::fromUtf8(file.readAll()))) << name.toStdString();
    }
}
