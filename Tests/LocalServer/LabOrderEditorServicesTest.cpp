// The lab order editor's side of "LabOrderSvc" on KVLocalServer with clients that skip the
// window: an order, its tests and answers are saved with the provider's task in one transaction
// or not at all, the server's stamps are never a client's, the questions come as the lab set
// them, and a delete takes the order with all it holds under the delete right.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "ServiceTableClient.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;
using TLoValues = std::vector<std::pair<const char *, Variant>>;

// The seed statements in SetUp repeat this ID as a literal. The two must stay equal, or orders and
// questions would refer to a lab that has no rows.
const QString LoLab = QStringLiteral("L1000000000000000000000000000001");

// The order and its rows on one adapter, as the editor sends them: one update.
struct TLoOrderTables {
    // The order's table brings the connection; the three others are attached to its adapter.
    // Sharing that adapter is what lets Send pass several tables in one ApplyUpdates call.
    explicit TLoOrderTables(TSession &session)
        : Order(session, QStringLiteral("LabOrderSvc"), QStringLiteral("LabOrderEditor")) {
        for (auto &[table, name] :
             {std::pair{&Tests, "LabOrderTests"}, std::pair{&Answers, "LabOrderTestsAOE"},
              std::pair{&Diagnoses, "LabOrderDiagnoses"}}) {
            // The logical name tells the adapter which of the service's tables this memory table
            // stands for.
            table->SetLogicalName(QLatin1String(name));
            table->SetRemoteDataAdapter(&Order.Adapter);
        }
    }
    // Used both to read a stored order and to begin a new one: for an ID not stored yet the tables
    // open empty, with their fields ready for Append. Opening again also drops rows left from a
    // refused save.
    void Open(const QString &orderID) {
        Order.Open(QStringLiteral("LABORDERID"), orderID);
        for (TDAMemDataTable *table : {&Tests, &Answers, &Diagnoses}) {
            table->Close();
            // A second Open on the same object finds the parameters already there and only sets
            // their values, so none is added twice.
            for (const char *name : {"LABORDERID", "LABID"}) {
                if (!table->Params().FindParam(QLatin1String(name)))
                    table->Params().Add(QLatin1String(name));
                // qstrcmp gives 0 for equal strings, so LABID gets the lab and the other name the
                // order: Open("A1") sets LABORDERID to A1 and LABID to LoLab on each of the three
                // tables.
                table->Params()
                    .FindParam(QLatin1String(name))
                    ->SetValue(Variant(qstrcmp(name, "LABID") == 0 ? LoLab : orderID));
            }
            table->Open();
        }
    }
    // Post keeps the row in memory as a pending change; the server sees it only when Send runs.
    static void Append(TDAMemDataTable &table, const TLoValues &values) {
        table.Append();
        for (const auto &[name, value] : values)
            table.FieldByName(QLatin1String(name))->SetValue(value);
        table.Post();
    }
    // The order, its tests and its answers go in a single call, which the all-or-nothing test
    // depends on. Diagnoses are opened but not sent, so a test that needs one inserts it by SQL.
    // The result is "no exception" or the text of the failure.
    QString Send() {
        return Raised([&] { Order.Adapter.ApplyUpdates({&Order.Table, &Tests, &Answers}); });
    }
    // Declared before the tables because they point to its adapter: members are destroyed in
    // reverse order, so the adapter outlives them.
    TServiceTable Order;
    TDAMemDataTable Tests;
    TDAMemDataTable Answers;
    TDAMemDataTable Diagnoses;
};

// Patient 7 and doctor 2 come back in the task row that the save test expects, so a change here
// must be made there too.
TLoValues LoNewOrder(const char *id) {
    return {{"LABORDERID", Variant(QLatin1String(id))},
            {"PATIENTID", Variant(7)},
            {"LABID", Variant(LoLab)},
            {"DOCTORID", Variant(2)},
            {"FASTING", Variant(QStringLiteral("F"))},
            {"SPECIMENID", Variant(41)}};
}
TLoValues LoNewTest(const char *id, const char *order, const char *test) {
    return {{"LABORDERTESTID", Variant(QLatin1String(id))},
            {"LABORDERID", Variant(QLatin1String(order))},
            {"LABTESTID", Variant(QLatin1String(test))},
            {"STAT", Variant(QStringLiteral("F"))}};
}
// The value's ID is derived from the question alone: Q1 gives VQ1. That is unique within one
// order, but two orders answering the same question would get the same ID.
TLoValues LoNewAnswer(const char *question, const char *order, const QString &value) {
    return {{"LABTESTAOEID", Variant(QLatin1String(question))},
            {"LABTESTAOEVALUEID", Variant(QStringLiteral("V") + QLatin1String(question))},
            {"LABORDERID", Variant(QLatin1String(order))},
            {"LABTESTAOEVALUE", Variant(value)}};
}

class LabOrderEditorServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        // Questions and picks are inserted in the reverse of their ORDERID: Q2 before Q1, RA
        // before LA. A list in the right order therefore cannot come from insertion order. T2 has
        // no questions, and one pick name holds a bar and quotes to show that such characters
        // survive the transfer.
        Start({
            "INSERT INTO CHLABS (LABID, LABNAME) VALUES ('L1000000000000000000000000000001', "
            "'North Lab')",
            "INSERT INTO CHLBTEST (LABTESTID, LABTESTNAME) VALUES ('T1', 'Lipid panel'), ('T2', "
            "'Ferritin'), ('T3', 'Culture')",
            // The culture is offered without an order code.
            "INSERT INTO CHLABTOTEST (LABTOTESTID, LABID, LABTESTID, LABORDERIDENTIFIER) VALUES "
            "('O1', 'L1000000000000000000000000000001', 'T1', '303756'), ('O2', "
            "'L1000000000000000000000000000001', 'T2', '004598'), ('O3', "
            "'L1000000000000000000000000000001', 'T3', NULL)",
            "INSERT INTO CHLABTESTAOE (LABTESTAOEID, LABID, LABTESTID, QUESTION, REQUIRED, "
            "MAXLENGTH, DATATYPE, ORDERID) VALUES ('Q2', 'L1000000000000000000000000000001', "
            "'T1', 'Site', 'F', 10, 'P', 1), ('Q1', 'L1000000000000000000000000000001', 'T1', "
            "'Hours fasting', 'T', 2, 'N', 0)",
            "INSERT INTO CHLABTESTAOEPICK (LABTESTAOEID, PICKVALUE, PICKNAME, ORDERID) VALUES "
            "('Q2', 'RA', 'Right arm', 1), ('Q2', 'LA', 'Left arm | \"upper\"', 0)",
        });
    }
    // Gives one line for each stored row of the order, test, answer and task tables, so an empty
    // list means that nothing was kept in any of the four. The expected lists follow the same
    // sequence. In SQL a NULL joined with || makes the whole text NULL, so a task line comes out
    // complete only when all its columns are filled.
    QStringList Stored() {
        return Db.Rows("SELECT 'order ' || LABORDERID || ' ' || DOCTORID FROM CHORDLAB UNION ALL "
                       "SELECT 'test ' || LABTESTID FROM CHORDLABTEST UNION ALL SELECT 'answer "
                       "' || LABTESTAOEID || '=' || LABTESTAOEVALUE FROM CHORDLABTESTAOE UNION "
                       "ALL SELECT 'task ' || TASKTYPE || ' ' || DETAILID || ' ' || DOCTORID || "
                       "' ' || PATIENTID || ' ' || USERID || ' ' || FROMUSERID || ' ' || ORDERID "
                       "|| ' ' || TASKSTATUS FROM Tasks");
    }
};

} // namespace

TEST_F(LabOrderEditorServices, AnOrderIsSavedWithItsTestsAnswersAndTaskOrNotAtAll) {
    TLoOrderTables Tables(*Admin);
    // A test without an order code for the lab: nothing of the order is kept, not even its task.
    Tables.Open(QStringLiteral("A1"));
    TLoOrderTables::Append(Tables.Order.Table, LoNewOrder("A1"));
    // T1 has an order code and would be accepted alone. It is sent beside T3 to show that a good
    // row does not survive a bad one.
    TLoOrderTables::Append(Tables.Tests, LoNewTest("AT1", "A1", "T1"));
    TLoOrderTables::Append(Tables.Tests, LoNewTest("AT3", "A1", "T3"));
    EXPECT_TRUE(Tables.Send().contains("does not have an order code associated with this lab"));
    EXPECT_EQ(Stored(), QStringList());

    // Starts over with fresh tables; the rejected T3 row would otherwise go out again with the
    // second save.
    Tables.Open(QStringLiteral("A1"));
    TLoOrderTables::Append(Tables.Order.Table, LoNewOrder("A1"));
    TLoOrderTables::Append(Tables.Tests, LoNewTest("AT1", "A1", "T1"));
    TLoOrderTables::Append(Tables.Tests, LoNewTest("AT2", "A1", "T2"));
    TLoOrderTables::Append(Tables.Answers, LoNewAnswer("Q1", "A1", QStringLiteral("12")));
    // The checks below read what this save stored, so the test stops here if it fails.
    ASSERT_EQ(Tables.Send(), QStringLiteral("no exception"));
    // The task is made by the server, as no client table sends one. Its line reads: type LOR,
    // detail A1, doctor 2, patient 7, user 0, from user -1, order 1, status O.
    EXPECT_EQ(Stored(), QStringList({"order A1 2", "test T1", "test T2", "answer Q1=12",
                                     "task LOR A1 2 7 0 -1 1 O"}));
    // Read back: each test with its lab's order code, by name.
    Tables.Open(QStringLiteral("A1"));
    // The test name and order code were never sent by the client; the server joins them in when
    // the rows are read.
    QStringList Tests;
    for (Tables.Tests.First(); !Tables.Tests.Eof(); Tables.Tests.Next())
        Tests << Tables.Tests.FieldByName(QStringLiteral("LABTESTNAME"))->AsString() + u' ' +
                     Tables.Tests.FieldByName(QStringLiteral("LABORDERIDENTIFIER"))->AsString();
    // T1 was added first but "Ferritin" comes before "Lipid panel", so the sort is by name and not
    // by entry.
    EXPECT_EQ(Tests, QStringList({"Ferritin 004598", "Lipid panel 303756"}));

    // Another provider: the task follows; a second save adds no task.
    EXPECT_EQ(Tables.Order.Update("DOCTORID", Variant(3)), QStringLiteral("no exception"));
    // A single row with doctor 3 shows that the existing task was changed; a new one beside it
    // would give two lines.
    EXPECT_EQ(Db.Rows("SELECT TASKTYPE || ' ' || DOCTORID FROM Tasks"), QStringList({"LOR 3"}));
    // Deleted through the table: refused, the order stays whole.
    Tables.Open(QStringLiteral("A1"));
    // Even Admin is refused, so it is the way of deleting that is barred. An order is removed
    // through DeleteLabOrder, which takes the dependent rows with it.
    EXPECT_TRUE(Tables.Order.DeleteFirst().contains("never in part"));
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM CHORDLAB"), QStringList({"1"}));
}

TEST_F(LabOrderEditorServices, TheSignReleaseAndPrintStampsAreNeverAClients) {
    TLoOrderTables Tables(*Admin);
    Tables.Open(QStringLiteral("A1"));
    // Starts from a valid order, so that nothing but the added stamps could cause a different
    // outcome.
    TLoValues Forged = LoNewOrder("A1");
    // A client that sends them anyway.
    for (const auto &[name, value] :
         {std::pair{"SIGNEDUSERID", Variant(5)}, std::pair{"RELEASEDUSERID", Variant(5)},
          std::pair{"BEENPRINTED", Variant(QStringLiteral("T"))},
          std::pair{"EDISTATUS", Variant(QStringLiteral("S"))}}) {
        // The fields are marked read-only on the client. The mark is lifted so that the values
        // really are sent and the server's own handling is tested, not the client's.
        Tables.Order.Table.FieldByName(QLatin1String(name))->SetReadOnly(false);
        Forged.push_back({name, value});
    }
    TLoOrderTables::Append(Tables.Order.Table, Forged);
    TLoOrderTables::Append(Tables.Tests, LoNewTest("AT1", "A1", "T1"));
    // The save must succeed: forged stamps are ignored, not answered with an error.
    ASSERT_EQ(Tables.Send(), QStringLiteral("no exception"));
    // The four columns are joined into one text with '-' for NULL: no signer, no releaser,
    // BEENPRINTED 'F' in place of the 'T' that was sent, and no EDI status, hence "--F-".
    EXPECT_EQ(Db.Rows("SELECT ifnull(SIGNEDUSERID, '-') || ifnull(RELEASEDUSERID, '-') || "
                      "BEENPRINTED || ifnull(EDISTATUS, '-') FROM CHORDLAB"),
              QStringList({"--F-"}));
}

TEST_F(LabOrderEditorServices, TheQuestionsComeInTheLabsOrderWithTheirPickLists) {
    const auto Svc = CoLabOrderSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    // The view right alone is enough to read the questions.
    Grant("Lab Orders", 1);
    // The list owns the questions. Hours and Site point into it, so it has to stay alive until the
    // last check on them.
    std::unique_ptr<TLabOrderAOEQuestionList> Questions =
        Svc->GetLabTestAOEQuestionList(LoLab, QStringLiteral("T1"));
    // An assertion and not an expectation, because the next lines index the list.
    ASSERT_EQ(Questions->GetCount(), 2);
    // Q1 has ORDERID 0 and Q2 has 1, so "Hours fasting" comes first although it was inserted
    // second.
    const TLabOrderAOEQuestion *Hours = (*Questions)[0];
    const TLabOrderAOEQuestion *Site = (*Questions)[1];
    EXPECT_EQ(Hours->Question(), QStringLiteral("Hours fasting"));
    EXPECT_TRUE(Hours->Required());
    EXPECT_EQ(Hours->MaxLength(), 2);
    // The stored DATATYPE letter becomes an enum value: 'N' gives dtNumber and 'P' gives
    // dtPickList.
    EXPECT_EQ(Hours->DataType(), TLabOrderAOEQuestionDataType::dtNumber);
    EXPECT_EQ(Site->DataType(), TLabOrderAOEQuestionDataType::dtPickList);
    ASSERT_EQ(Site->PickListValues()->GetCount(), 2);
    // PICKVALUE arrives as the ID and PICKNAME as the name; LA leads because its ORDERID is 0.
    EXPECT_EQ((*Site->PickListValues())[0]->ID(), QStringLiteral("LA"));
    EXPECT_EQ((*Site->PickListValues())[0]->Name(), QStringLiteral("Left arm | \"upper\""));
    // A test without questions gives an empty list and not a null one, so callers can ask for its
    // count.
    EXPECT_EQ(Svc->GetLabTestAOEQuestionList(LoLab, QStringLiteral("T2"))->GetCount(), 0);
    // Without the view right the questions are not read.
    Grant("Lab Orders", 0);
    // The same proxy worked a moment ago, so the right is asked at each call and not just when the
    // proxy is made.
    EXPECT_TRUE(Raised([&] {
                    Svc->GetLabTestAOEQuestionList(LoLab, QStringLiteral("T1"));
                }).contains("EZOLTPermissionDenied"));
}

TEST_F(LabOrderEditorServices, ADeleteTakesTheOrderWithAllItHoldsUnderTheDeleteRight) {
    TLoOrderTables Tables(*Admin);
    Tables.Open(QStringLiteral("A1"));
    TLoOrderTables::Append(Tables.Order.Table, LoNewOrder("A1"));
    TLoOrderTables::Append(Tables.Tests, LoNewTest("AT1", "A1", "T1"));
    TLoOrderTables::Append(Tables.Answers, LoNewAnswer("Q1", "A1", QStringLiteral("8")));
    ASSERT_EQ(Tables.Send(), QStringLiteral("no exception"));
    // The diagnosis goes in by SQL since Send leaves that table out. Without it the check that
    // diagnoses are deleted would pass on an empty table.
    Db.Exec(QStringLiteral("INSERT INTO CHORDLABDIAG (LABORDERDIAGNOSISID, LABORDERID, "
                           "DIAGNOSISCODEID, ORDERID) VALUES ('G1', 'A1', 1, 0)"));
    // K2 belongs to the order but is of another type than the task the save made; K3 is of that
    // type but belongs to another order. Together they show that tasks are removed by order and
    // not by type.
    Db.Exec(QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, DETAILID) VALUES ('K2', "
                           "'LRO', 'A1'), ('K3', 'LOR', 'OTHER')"));

    const auto Svc = CoLabOrderSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    // 7 is 4 + 2 + 1 and 15 adds 8. The refusal at the first and the success at the second make 8
    // the delete bit.
    Grant("Lab Orders", 7);
    EXPECT_TRUE(Raised([&] {
                    Svc->DeleteLabOrder(QStringLiteral("A1"));
                }).contains("EZOLTPermissionDenied"));
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM CHORDLAB"), QStringList({"1"}));
    Grant("Lab Orders", 15);
    EXPECT_EQ(Raised([&] { Svc->DeleteLabOrder(QStringLiteral("A1")); }),
              QStringLiteral("no exception"));
    // Four counts joined as text, for orders, tests, answers and diagnoses; each was 1 before the
    // delete.
    EXPECT_EQ(Db.Rows("SELECT (SELECT count(*) FROM CHORDLAB) || (SELECT count(*) FROM "
                      "CHORDLABTEST) || (SELECT count(*) FROM CHORDLABTESTAOE) || (SELECT "
                      "count(*) FROM CHORDLABDIAG)"),
              QStringList({"0000"}));
    // Both tasks of A1 are gone, the one the save made and K2, while the other order's task stays.
    EXPECT_EQ(Db.Rows("SELECT TASKID FROM Tasks"), QStringList({"K3"}));
    // A second delete is reported as an error, not passed over, so a caller learns that the order
    // no longer exists.
    EXPECT_TRUE(Raised([&] {
                    Svc->DeleteLabOrder(QStringLiteral("A1"));
                }).contains("Could not find lab order"));
}

TEST_F(LabOrderEditorServices, TheOrderNeedsTheRightOfLabOrders) {
    Grant("Lab Orders", 1);
    TLoOrderTables Tables(*FrontDesk);
    // Opening works with the view right, so the refusal that follows belongs to the save alone.
    Tables.Open(QStringLiteral("A1"));
    TLoOrderTables::Append(Tables.Order.Table, LoNewOrder("A1"));
    EXPECT_TRUE(Tables.Send().contains("EZOLTPermissionDenied"));
    Grant("Lab Orders", 0);
    // With no right at all, even opening the tables fails.
    EXPECT_TRUE(
        Raised([&] { Tables.Open(QStringLiteral("A1")); }).contains("EZOLTPermissionDenied"));
    // Read directly from the database: the refused save left neither an order nor a task.
    EXPECT_EQ(Stored(), QStringList());
}
