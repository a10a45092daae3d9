// The Data Abstract table service and the SQL executor on one database: money and date columns
// hold the same stored form whichever of them writes, so each reads the other's values exact.

#include "DADataTableService.h"
#include "LocalDatabase.h"
#include "SqlExecutor.h"

#include "DA/DADataStreamer.h"
#include "DA/DAWhereBuilder.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "QStringPrinting.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The order of the fields of Charges is a contract for the tests: the values of a delta and the
// rows read back are reached by position, with 0 for ChargeID, 1 for ServiceDate, 2 for Amount and
// 3 for Note.
std::shared_ptr<TDAServiceSchema> Schema() {
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("ChargeSvc");
    TDAServerTable charges;
    charges.Name = QStringLiteral("Charges");
    charges.Source = QStringLiteral("Charges");
    charges.KeyFields = {QStringLiteral("ChargeID")};
    charges.Fields = {ServerField("ChargeID", TDADataType::datAutoInc),
                      ServerField("ServiceDate", TDADataType::datDateTime),
                      ServerField("Amount", TDADataType::datCurrency),
                      ServerField("Note", TDADataType::datString)};
    schema->Tables.push_back(charges);

    TDAServerTable totals;
    totals.Name = QStringLiteral("Totals");
    // Here the source is a whole SELECT and not a table name. Its parameters are compared with
    // Amount, which is stored in ten-thousandths, so their values have to be brought to that form.
    totals.Source = QStringLiteral("SELECT Note, SUM(Amount) AS Total FROM Charges WHERE Amount "
                                   "BETWEEN :Least AND :Most GROUP BY Note");
    // SQLite gives an expression such as SUM(Amount) no declared column type, so the money type of
    // Total is stated here.
    totals.Fields = {ServerField("Note", TDADataType::datString),
                     ServerField("Total", TDADataType::datCurrency)};
    schema->Tables.push_back(totals);
    schema->Check();
    return schema;
}

// The amounts that a binary float or whole units would get wrong.
const char *const Amounts[] = {"0.0001", "12345.6789", "-3.5", "922337203685477.5807", "7"};

class DataTableColumnMap : public ::testing::Test {
protected:
    // Opens the database twice around the creation of the table, then gives the executor the file
    // and the service the database object, so both work on the same data.
    void SetUp() override {
        ASSERT_TRUE(FFolder.isValid());
        FFile = FFolder.filePath(QStringLiteral("charges.sqlite"));
        FDatabase.Open(FFile);
        Exec("CREATE TABLE Charges (ChargeID INTEGER PRIMARY KEY, ServiceDate DATE, Amount MONEY, "
             "Note TEXT)");
        // Opened again, so that the column map holds the new table.
        FDatabase.Open(FFile);
        FExecutor = std::make_unique<TSqlExecutor>(FFile);
        FSession.SessionID = TGUID::NewGuid();
        // FService is a bare pointer for making calls. The reference taken on the next line keeps
        // the object alive.
        FService = NewInterfaced<TDADataTableService>(FDatabase, FSchema, FSession);
        FServiceRef = TInterfacePtr<IInterface>(FService);
    }

    // Uses an expectation and not an assertion, because a GoogleTest assertion cannot stand in a
    // function that returns a value. After a failure the caller gets the failed query back.
    QSqlQuery Exec(const QString &sql) {
        QSqlQuery query(FDatabase.Database());
        EXPECT_TRUE(query.exec(sql))
            << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return query;
    }

    // One insertion per amount through a delta; the answer's changes must all be resolved.
    void InsertThroughDataTable(TDateTime serviceDate) {
        const TDAServerTable &table = *FSchema->FindTable(QStringLiteral("Charges"));
        std::vector<TDAFieldInfo> fields;
        for (const TDAServerField &f : table.Fields)
            fields.push_back(TDAFieldInfo{f.Name, f.DataType});
        TDADelta delta(table.Name, fields);
        int recID = 0;
        for (const char *amount : Amounts) {
            // ChargeID, at position 0, is left unset for the database to assign. In an empty table
            // the rows get 1 to 5 in the order of Amounts, which the tests rely on when they pick
            // ChargeID 2.
            TDADeltaChange &c = delta.Add(TDAChangeType::ctInsert, ++recID);
            c.NewValues()[1] = Variant(serviceDate);
            c.NewValues()[2] = Variant(Currency::FromString(QLatin1String(amount)));
            c.NewValues()[3] = Variant(QStringLiteral("DA"));
        }
        TDAStreamWriter writer;
        writer.WriteDelta(delta);
        TROBinaryMemoryStream request(writer.Finish());
        const std::unique_ptr<TROBinaryMemoryStream> answer = FService->UpdateData(&request);
        const std::unique_ptr<TDADelta> result =
            TDAStreamReader(answer->Bytes()).ReadDelta(table.Name);
        // A refused change comes back with its own status and message, so each one in the answer
        // is looked at.
        for (int i = 0; i < result->Count(); ++i)
            EXPECT_EQ(result->Changes(i).Status(), TDAChangeStatus::csResolved)
                << result->Changes(i).Message().toStdString();
    }

    // The same amounts through the legacy SQL, and one as a literal of its text.
    void InsertThroughExecutor(TDateTime serviceDate) {
        std::vector<TSqlCommand> batch;
        // Amount and day go in as typed parameters here, the counterpart of the literals in the
        // last command.
        for (const char *amount : Amounts)
            batch.push_back(TSqlCommand{
                QStringLiteral("INSERT INTO Charges (ServiceDate, Amount, Note) VALUES (:Day, "
                               ":Amount, 'SQL')"),
                {{QStringLiteral("Day"), Variant(serviceDate)},
                 {QStringLiteral("Amount"),
                  Variant(Currency::FromString(QLatin1String(amount)))}}});
        // A literal in the legacy text: the executor makes it ten-thousandths too.
        batch.push_back(
            TSqlCommand{QStringLiteral("INSERT INTO Charges (ServiceDate, Amount, Note) VALUES "
                                       "('02/29/2024', 19.99, 'SQL')"),
                        {}});
        // All six insertions go to the executor as one batch.
        FExecutor->Execute(batch);
    }

    // By default it reads the whole table. The values in params are matched by name, without the
    // colon that stands in the SQL.
    TDAStreamedDataset ReadThroughDataTable(const QString &tableName,
                                            const QString &whereXml = QString(),
                                            const QList<QPair<QString, Variant>> &params = {}) {
        StringArray names;
        names.Add(tableName);
        TableRequestInfoArray infos;
        // Handed to infos and not deleted here. Names and infos run side by side, one entry each
        // for the one table.
        auto *info = new TableRequestInfoV5();
        infos.Add(info);
        info->SetWhereClause(whereXml);
        for (const auto &[name, value] : params) {
            DataParameter *p = info->GetParameters()->Add();
            p->SetName(name);
            p->SetValue(value);
        }
        const std::unique_ptr<TROBinaryMemoryStream> stream = FService->GetData(&names, &infos);
        return TDAStreamReader(stream->Bytes()).ReadDataset(tableName);
    }

    TDAStreamedDataset QueryThroughExecutor(const QString &sql) {
        return TDAStreamReader(FExecutor->Query(TSqlCommand{sql, {}}))
            .ReadDataset(QStringLiteral("DATA"));
    }

    // Declared first, so the folder is removed last, after the database and the executor that use
    // the file in it.
    QTemporaryDir FFolder;
    QString FFile;
    TLocalDatabase FDatabase;
    std::unique_ptr<TSqlExecutor> FExecutor;
    std::shared_ptr<const TDAServiceSchema> FSchema = Schema();
    TROServerSession FSession;
    TDADataTableService *FService = nullptr;
    // Keeps the service alive for FService. As the last member it is released first, while the
    // database, schema and session the service was given still exist.
    TInterfacePtr<IInterface> FServiceRef;
};

} // namespace

// Goes both ways: written by the service and read by the executor, then the reverse on an emptied
// table.
TEST_F(DataTableColumnMap, MoneyAndDatesWrittenByEitherSideReadBackExactOnTheOther) {
    const TDateTime serviceDate = EncodeDateTime(2024, 2, 29, 14, 30, 0, 0);
    InsertThroughDataTable(serviceDate);
    // Stored as the executor stores them: ten-thousandths and day numbers.
    QSqlQuery stored = Exec("SELECT typeof(Amount), Amount, typeof(ServiceDate) FROM Charges "
                            "WHERE ChargeID = 2");
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString(), "integer");
    // ChargeID 2 is the second amount, 12345.6789, times 10000.
    EXPECT_EQ(stored.value(1).toLongLong(), 123456789);
    // The day number has a fraction because of the time: 14:30 is about 0.604 of a day.
    EXPECT_EQ(stored.value(2).toString(), "real");
    // Ends the SELECT, so that its open read does not stay on the file while the steps below read
    // and write it.
    stored.finish();

    const TDAStreamedDataset read =
        QueryThroughExecutor("SELECT ServiceDate, Amount FROM Charges ORDER BY ChargeID");
    ASSERT_EQ(read.Rows.size(), std::size(Amounts));
    // The executor must recognise the column as money; read as a plain integer the second amount
    // would come out as 123456789.
    EXPECT_EQ(read.Fields[1].DataType, TDADataType::datCurrency);
    for (size_t i = 0; i < std::size(Amounts); ++i) {
        EXPECT_EQ(read.Rows[i][0].AsDateTime(), serviceDate);
        EXPECT_EQ(read.Rows[i][1].AsCurrency().ToString(),
                  Currency::FromString(QLatin1String(Amounts[i])).ToString());
    }

    // Leaves just the executor's rows for the second half.
    Exec("DELETE FROM Charges");
    InsertThroughExecutor(serviceDate);

    const TDAStreamedDataset rows = ReadThroughDataTable(QStringLiteral("Charges"));
    ASSERT_EQ(rows.Rows.size(), std::size(Amounts) + 1);
    for (size_t i = 0; i < std::size(Amounts); ++i) {
        EXPECT_EQ(rows.Rows[i][1].AsDateTime(), serviceDate);
        // Compares the ten-thousandths themselves. 922337203685477.5807 is 9223372036854775807 of
        // them, the largest signed 64-bit integer, which a double cannot hold exactly.
        EXPECT_EQ(rows.Rows[i][2].AsCurrency().Raw(),
                  Currency::FromString(QLatin1String(Amounts[i])).Raw())
            << Amounts[i];
    }
    // The last row is the one from literals: '02/29/2024' must be read as month, day, year, and
    // without a time it is midnight.
    EXPECT_EQ(rows.Rows.back()[1].AsDateTime(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(rows.Rows.back()[2].AsCurrency().ToString(), "19.99");
}

TEST_F(DataTableColumnMap, WhereClausesAndDeclaredSelectsTakeAmountsInUnits) {
    // Gives the rows ChargeID 1 to 5 in the order of Amounts, and 6 for 19.99.
    InsertThroughExecutor(EncodeDate(2024, 1, 2));

    TDAWhereBuilder where;
    where.SetExpression(where.NewBinaryExpression(
        where.NewField(QString(), QStringLiteral("Amount")),
        where.NewConstant(Variant(Currency::FromString(QStringLiteral("12345.6789"))),
                          TDADataType::datCurrency),
        TDABinaryOperator::dboEqual));
    const TDAStreamedDataset one = ReadThroughDataTable(QStringLiteral("Charges"), where.XmlText());
    // The constant must meet the stored 123456789. Compared as plain 12345.6789 it would match no
    // row.
    ASSERT_EQ(one.Rows.size(), 1u);
    EXPECT_EQ(one.Rows[0][0].AsInteger(), 2);

    where.SetExpression(where.NewBinaryExpression(
        where.NewField(QString(), QStringLiteral("Amount")),
        where.NewConstant(Variant(QStringLiteral("7")), TDADataType::datString),
        TDABinaryOperator::dboLess));
    // The constant comes as text this time. Below 7 lie 0.0001 and -3.5, while the row of 7 itself
    // does not count.
    EXPECT_EQ(ReadThroughDataTable(QStringLiteral("Charges"), where.XmlText()).Rows.size(), 2u);

    // The parameters meet a money column, and their sum is money.
    const TDAStreamedDataset totals =
        ReadThroughDataTable(QStringLiteral("Totals"), QString(),
                             {{QStringLiteral("Least"), Variant(Currency::FromInt64(1))},
                              {QStringLiteral("Most"), Variant(QStringLiteral("100000.00"))}});
    // All rows of the executor have the note 'SQL', so they form a single group.
    ASSERT_EQ(totals.Rows.size(), 1u);
    EXPECT_EQ(totals.Fields[1].DataType, TDADataType::datCurrency);
    // Between 1 and 100000 lie 12345.6789, 7 and 19.99, which add up to 12372.6689. The other
    // three amounts fall outside the range.
    EXPECT_EQ(totals.Rows[0][1].AsCurrency().ToString(), "12372.6689");
}
