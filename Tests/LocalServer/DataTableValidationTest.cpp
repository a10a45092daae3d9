// The Data Abstract table service's validation: required fields left empty and a table's rules
// fail a change with "EZOLTDataValidationFailed" and FieldName=Message lines, and then nothing of
// the update is stored; a request parameter named like the key reads that one row.

#include "DADataTableService.h"
#include "LocalDatabase.h"

#include "DA/DADataStreamer.h"
#include "QStringPrinting.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a one-table schema with required fields and a rule, then calls a table service directly
// on a temporary SQLite file. SetUp creates the folder, table and service afresh, so each test
// starts from the same two rows, KEEP and A. Update streams a delta to the service and turns the
// answered delta into text lines, while Stored queries the table itself. Comparing the two shows
// whether what the service reported is also what the database holds.
std::shared_ptr<TDAServiceSchema> Schema() {
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("CodeSvc");
    TDAServerTable codes;
    codes.Name = QStringLiteral("Codes");
    codes.Source = QStringLiteral("Codes");
    codes.KeyFields = {QStringLiteral("Code")};
    TDAServerField name = ServerField("Name", TDADataType::datString, 40, true);
    name.Caption = QStringLiteral("Name");
    codes.Fields = {ServerField("Code", TDADataType::datString, 10, true), name};
    // The name check skips deletes, so a row with a bad name could still be removed. The message
    // holds a line break on purpose: issues travel one per line as FieldName=Message, and the test
    // expects the break to come back as a space.
    codes.Rules.push_back([](TDARuleRow &row) {
        if (row.ChangeType() != TDAChangeType::ctDelete &&
            row.Value(QStringLiteral("Name")).AsString().contains(QLatin1Char('!')))
            row.AddIssue(QStringLiteral("Name"), QStringLiteral("No exclamation marks,\nplease"));
        // A delete in these tests fills only the old values, so Value has to give the old Code
        // here for the rule to match.
        if (row.ChangeType() == TDAChangeType::ctDelete &&
            row.Value(QStringLiteral("Code")).AsString() == QLatin1String("KEEP"))
            row.AddIssue(QStringLiteral("Code"), QStringLiteral("This code is in use"));
    });
    schema->Tables.push_back(codes);
    schema->Check();
    return schema;
}

class DataTableValidation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FFolder.isValid());
        const QString file = FFolder.filePath(QStringLiteral("codes.sqlite"));
        FDatabase.Open(file);
        QSqlQuery query(FDatabase.Database());
        ASSERT_TRUE(query.exec(
            QStringLiteral("CREATE TABLE Codes (Code TEXT PRIMARY KEY, Name TEXT NOT NULL)")));
        ASSERT_TRUE(query.exec(
            QStringLiteral("INSERT INTO Codes VALUES ('KEEP', 'Kept'), ('A', 'Alpha')")));
        // The file is opened again once the table and its rows exist, so the service is built on a
        // database opened with Codes in it.
        FDatabase.Open(file);
        FSession.SessionID = TGUID::NewGuid();
        FService = NewInterfaced<TDADataTableService>(FDatabase, FSchema, FSession);
        FServiceRef = TInterfacePtr<IInterface>(FService);
    }

    // The answer's changes as "status|message".
    QStringList Update(const std::function<void(TDADelta &)> &fill) {
        // The order fixes the indexes used by the tests: value 0 is Code and value 1 is Name.
        std::vector<TDAFieldInfo> fields = {{QStringLiteral("Code"), TDADataType::datString},
                                            {QStringLiteral("Name"), TDADataType::datString}};
        fields[0].InPrimaryKey = true;
        TDADelta delta(QStringLiteral("Codes"), fields);
        fill(delta);
        TDAStreamWriter writer;
        writer.WriteDelta(delta);
        TROBinaryMemoryStream request(writer.Finish());
        const auto answer = FService->UpdateData(&request);
        const auto result = TDAStreamReader(answer->Bytes()).ReadDelta(QStringLiteral("Codes"));
        // The status enum's number is the index, so these words must stand in the enum's order.
        static const char *const Status[] = {"pending", "resolved", "failed"};
        QStringList lines;
        for (int i = 0; i < result->Count(); ++i)
            lines << QStringLiteral("%1|%2").arg(
                QLatin1String(Status[int(result->Changes(i).Status())]),
                result->Changes(i).Message());
        return lines;
    }
    // Reads past the service, as "A=Alpha", sorted by Code so that lists compare the same way each
    // time.
    QStringList Stored() {
        QSqlQuery query(FDatabase.Database());
        query.exec(QStringLiteral("SELECT Code || '=' || Name FROM Codes ORDER BY Code"));
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }
    static void Insert(TDADelta &delta, const char *code, const Variant &name) {
        // The count is taken before the change is added, so the changes are numbered 1, 2, 3 and
        // so on.
        TDADeltaChange &c = delta.Add(TDAChangeType::ctInsert, delta.Count() + 1);
        c.NewValues()[0] = Variant(QLatin1String(code));
        c.NewValues()[1] = name;
    }

    QTemporaryDir FFolder;
    TLocalDatabase FDatabase;
    std::shared_ptr<const TDAServiceSchema> FSchema = Schema();
    TROServerSession FSession;
    TDADataTableService *FService = nullptr;
    // Keeps the service alive while the tests call it through the raw pointer. Being the last
    // member it is released first, before the session, schema and database the service was given.
    TInterfacePtr<IInterface> FServiceRef;
};

TEST_F(DataTableValidation, FailedChangesCarryTheirIssuesAndNothingIsStored) {
    const QStringList before = Stored();
    // B is valid and D has no name at all; C has only spaces, which counts as empty too. E passes
    // the required check and fails the rule.
    const QStringList answer = Update([](TDADelta &delta) {
        Insert(delta, "B", Variant(QStringLiteral("Beta")));
        Insert(delta, "C", Variant(QStringLiteral("   ")));
        Insert(delta, "D", Null);
        Insert(delta, "E", Variant(QStringLiteral("Echo!")));
    });
    // B is answered as pending with no message, not as resolved: nothing is wrong with it, but the
    // others keep the whole update from being stored.
    EXPECT_EQ(answer,
              QStringList({"pending|", "failed|EZOLTDataValidationFailed\r\nName=Name is required",
                           "failed|EZOLTDataValidationFailed\r\nName=Name is required",
                           "failed|EZOLTDataValidationFailed\r\nName=No exclamation marks, "
                           "please"}));
    EXPECT_EQ(Stored(), before);

    EXPECT_EQ(Update([](TDADelta &delta) {
                  TDADeltaChange &c = delta.Add(TDAChangeType::ctDelete, 1);
                  c.OldValues()[0] = Variant(QStringLiteral("KEEP"));
                  c.OldValues()[1] = Variant(QStringLiteral("Kept"));
              }),
              QStringList({"failed|EZOLTDataValidationFailed\r\nCode=This code is in use"}));

    // An update complains only of what it changes.
    EXPECT_EQ(Update([](TDADelta &delta) {
                  TDADeltaChange &c = delta.Add(TDAChangeType::ctUpdate, 1);
                  // Old and new Code are the same, so the key stays and Name is the one field that
                  // differs.
                  c.OldValues()[0] = c.NewValues()[0] = Variant(QStringLiteral("A"));
                  c.OldValues()[1] = Variant(QStringLiteral("Alpha"));
                  c.NewValues()[1] = Variant(QStringLiteral("Alpha 2"));
              }),
              QStringList({"resolved|"}));
    // KEEP is still there because its delete was refused, and A carries the new name.
    EXPECT_EQ(Stored(), QStringList({"A=Alpha 2", "KEEP=Kept"}));
}

TEST_F(DataTableValidation, AParameterNamedLikeTheKeyReadsThatRow) {
    const auto read = [&](const Variant &key) {
        StringArray names;
        names.Add(QStringLiteral("Codes"));
        TableRequestInfoArray infos;
        auto *info = new TableRequestInfoV5();
        infos.Add(info);
        DataParameter *p = info->GetParameters()->Add();
        // The key field is spelled "Code", so this also shows that the parameter's name is matched
        // without regard to case.
        p->SetName(QStringLiteral("CODE"));
        p->SetValue(key);
        const auto stream = FService->GetData(&names, &infos);
        return int(
            TDAStreamReader(stream->Bytes()).ReadDataset(QStringLiteral("Codes")).Rows.size());
    };
    // With the parameter ignored, both reads would count the table's two rows; A gives one and Z
    // none.
    EXPECT_EQ(read(Variant(QStringLiteral("A"))), 1);
    EXPECT_EQ(read(Variant(QStringLiteral("Z"))), 0);
    EXPECT_EQ(read(Null), 0) << "a new record's key: no row";
}

} // namespace
