// The lab set-up on KVLocalServer with clients that skip the windows: each table needs the right
// of its kind, the set-up stays sound whatever a client sends, the deletes keep what refers to a
// lab or a test whole, and the searches and lookups answer what the windows ask.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "ServiceTableClient.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// One table of "LabSvc".
struct TLabTable : TServiceTable {
    // The service name is fixed here, so a test names only the table it opens on a session.
    TLabTable(TSession &session, const QString &table)
        : TServiceTable(session, QStringLiteral("LabSvc"), table) {}
};

// Lab is the seeded North Lab, which offers both tests. Lipid is in no order, so it can be
// deleted; Ordered is the test that the seeded lab order contains.
const QString Lab = QStringLiteral("L1000000000000000000000000000001");
const QString Lipid = QStringLiteral("T1000000000000000000000000000001");
const QString Ordered = QStringLiteral("T1000000000000000000000000000002");

class LabServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        // The rows are chosen so that each rule has one case. R1 and R2 are lab readings and V1 is
        // not; R1 is the only item of the Lipid panel. North Lab offers both tests and has an
        // order, LO1, which contains Ferritin alone. South Lab offers nothing and has no order.
        // Changing a row here can alter the reason for which a later call is refused.
        Start({
            "INSERT INTO CHREADDF (READDEFINITIONID, READNAME, READDEFINITIONTYPE) VALUES "
            "('R1', 'LDL', 'L'), ('R2', 'HDL', 'L'), ('V1', 'Pulse', 'V')",
            "INSERT INTO CHLABS (LABID, LABNAME, LABTYPE, INHOUSE) VALUES "
            "('L1000000000000000000000000000001', 'North Lab', 'L', 'T'), "
            "('L1000000000000000000000000000002', 'South Lab', 'G', 'F')",
            "INSERT INTO CHLBTEST (LABTESTID, LABTESTNAME) VALUES "
            "('T1000000000000000000000000000001', 'Lipid panel'), "
            "('T1000000000000000000000000000002', 'Ferritin')",
            "INSERT INTO CHLBTESTLINK (LABLINKID, LABTESTID, READDEFINITIONID, ORDERID) "
            "VALUES ('K1', 'T1000000000000000000000000000001', 'R1', 0)",
            "INSERT INTO CHLABTOTEST (LABTOTESTID, LABID, LABTESTID, LABIDENTIFIER, "
            "LABORDERIDENTIFIER) VALUES ('O1', 'L1000000000000000000000000000001', "
            "'T1000000000000000000000000000001', 'LP', '303756'), ('O2', "
            "'L1000000000000000000000000000001', 'T1000000000000000000000000000002', 'FE', "
            "'004598')",
            "INSERT INTO CHLABTESTITEM (LABID, LABTESTID, READDEFINITIONID, LABIDENTIFIER) "
            "VALUES ('L1000000000000000000000000000001', 'T1000000000000000000000000000001', "
            "'R1', '012059')",
            "INSERT INTO CHORDLAB (LABORDERID, PATIENTID, LABID) VALUES ('LO1', 7, "
            "'L1000000000000000000000000000001')",
            "INSERT INTO CHORDLABTEST (LABORDERTESTID, LABORDERID, LABTESTID) VALUES "
            "('LT1', 'LO1', 'T1000000000000000000000000000002')",
        });
    }
    // Each call makes a new proxy on the session's own message and channel, so the request runs
    // with that session's rights.
    TInterfacePtr<ILabSvc> Svc(TSession &session) {
        return CoLabSvc::Create(session.Message, session.Channel);
    }
    // Gives the first value of the first row as text, or an empty string when no row is found. It
    // also serves for a single name, not only for counts.
    QString Count(const char *sql) { return Db.Rows(QLatin1String(sql)).value(0); }
};

// Builds a row for LabTestsByLab that names the lab and the test but leaves out both identifiers,
// so a refusal cannot come from them.
std::vector<std::pair<const char *, Variant>> Offer(const char *key, const QString &lab,
                                                    const QString &test) {
    return {{"LABTOTESTID", Variant(QLatin1String(key))},
            {"LABID", Variant(lab)},
            {"LABTESTID", Variant(test)}};
}

} // namespace

// The rights are sums of bits: 1 views, 1 + 2 = 3 also adds, 1 + 4 = 5 also edits, and -1 gives
// nothing. Each step grants just enough for one action and tries the next one.
TEST_F(LabServices, EachTableNeedsTheRightOfItsKind) {
    // Labs to view only: read, never written; lab tests not at all.
    Grant("Labs", 1);
    Grant("Lab Tests", -1);
    TLabTable Editor(*FrontDesk, QStringLiteral("LabEditor"));
    Editor.Open(QStringLiteral("LABID"), Lab);
    // Update hands back the text of what was raised, or "no exception" when the change was stored.
    EXPECT_EQ(Editor.Update("LABNAME", Variant(QStringLiteral("Renamed")))
                  .contains("EZOLTPermissionDenied"),
              true);
    TLabTable Offered(*FrontDesk, QStringLiteral("LabTestsByLab"));
    Offered.Open(QStringLiteral("LABID"), Lab);
    EXPECT_TRUE(Offered.Update("LABORDERIDENTIFIER", Variant(QStringLiteral("X")))
                    .contains("EZOLTPermissionDenied"))
        << "a lab's rows are changed with the lab's edit right";
    TLabTable Tests(*FrontDesk, QStringLiteral("LabTestEditor"));
    // Without the view right the table already fails to open, so there is no row on which an edit
    // could be tried.
    EXPECT_TRUE(Raised([&] {
                    Tests.Open(QStringLiteral("LABTESTID"), Lipid);
                }).contains("EZOLTPermissionDenied"));
    // The search is a separate call that does not pass through the table, so it has to check the
    // same right itself.
    EXPECT_TRUE(Raised([&] {
                    TLabTestManagerSearch Search;
                    Search.SetShowAll(true);
                    Svc(*FrontDesk)->LabTestManager(&Search);
                }).contains("EZOLTPermissionDenied"));
    // The lab's edit right changes its rows; a compendium's new test needs the tests' add right.
    Grant("Labs", 5);
    // Offered was set up before the new grant and is used again here, so the right has to be
    // judged when a request arrives, not when the client was made.
    Offered.Open(QStringLiteral("LABID"), Lab);
    EXPECT_EQ(Offered.Update("LABORDERIDENTIFIER", Variant(QStringLiteral("X"))),
              QStringLiteral("no exception"));
    TLabTable Added(*FrontDesk, QStringLiteral("AddLabTests"));
    Grant("Lab Tests", 1);
    // Opened without a key. This gives the table its columns before a row is inserted.
    Added.Table.Open();
    EXPECT_TRUE(Added
                    .Insert({{"LABTESTID", Variant(QStringLiteral("T9"))},
                             {"LABTESTNAME", Variant(QStringLiteral("Zinc"))},
                             {"LABTESTINACTIVE", Variant(QStringLiteral("F"))}})
                    .contains("EZOLTPermissionDenied"));
    Grant("Lab Tests", 3);
    // The refused row is still pending in the table because nothing cancelled it. Sending it again
    // after the add right is granted shows that the right alone was missing.
    EXPECT_EQ(Raised([&] { Added.Adapter.ApplyUpdates({&Added.Table}); }),
              QStringLiteral("no exception"));
    // Deleting needs the delete bit, on the server.
    EXPECT_TRUE(Raised([&] {
                    // South Lab is used because no order names it, so only the missing right can
                    // stop the delete. Labs stands at 5, which is view and edit.
                    Svc(*FrontDesk)->DeleteLab(QStringLiteral("L1000000000000000000000000000002"));
                }).contains("EZOLTPermissionDenied"));
    EXPECT_EQ(Count("SELECT count(*) FROM CHLABS"), QStringLiteral("2"));
}

TEST_F(LabServices, TheSetUpStaysSoundWhateverAClientSends) {
    TLabTable Items(*Admin, QStringLiteral("ReadDefinitionsByLabTest"));
    Items.Open(QStringLiteral("LABTESTID"), Lipid);
    // Makes an item row for the Lipid panel in which only the key and the reading differ, so each
    // refusal below is caused by the reading.
    const auto Item = [](const char *key, const char *definition) {
        return std::vector<std::pair<const char *, Variant>>{
            {"LABLINKID", Variant(QLatin1String(key))},
            {"LABTESTID", Variant(Lipid)},
            {"READDEFINITIONID", Variant(QLatin1String(definition))},
            {"ORDERID", Variant(1)}};
    };
    // V1 has type V, not L. The key K2 is unused and so plays no part in the refusal.
    EXPECT_TRUE(Items.Insert(Item("K2", "V1"))
                    .contains("Only lab readings can be items of a lab "
                              "test."));
    // A refused row stays pending and would be sent again with the next insert, where its error
    // could hide the one being tested.
    Items.Table.CancelUpdates();
    // K3 is a new key, but the pair of Lipid and R1 exists already as K1: the pair has to be
    // unique, not just the key.
    EXPECT_TRUE(Items.Insert(Item("K3", "R1"))
                    .contains("The reading is an item of this lab test "
                              "already."));
    Items.Table.CancelUpdates();

    TLabTable Offered(*Admin, QStringLiteral("LabTestsByLab"));
    Offered.Open(QStringLiteral("LABID"), Lab);
    // The same rule for offers: O9 is new, but North Lab offers the Lipid panel already as O1.
    EXPECT_TRUE(
        Offered.Insert(Offer("O9", Lab, Lipid)).contains("The lab offers this test already."));
    Offered.Table.CancelUpdates();
    TLabTable Identifiers(*Admin, QStringLiteral("LabTestItemsByLab"));
    // R1 really is an item of the Lipid panel, so the row is wrong in one point only: South Lab
    // does not offer that test.
    Identifiers.Open(QStringLiteral("LABID"), QStringLiteral("L1000000000000000000000000000002"));
    EXPECT_TRUE(Identifiers
                    .Insert({{"LABID", Variant(QStringLiteral("L1000000000000000000000000000002"))},
                             {"LABTESTID", Variant(Lipid)},
                             {"READDEFINITIONID", Variant(QStringLiteral("R1"))}})
                    .contains("The lab does not offer this test."));

    // A lab or a test is deleted only by its operation; a custom identifier names its type.
    TLabTable Labs(*Admin, QStringLiteral("LabEditor"));
    Labs.Open(QStringLiteral("LABID"), Lab);
    // The message is the general one for the table, not the one about lab orders that DeleteLab
    // gives for this same lab.
    EXPECT_TRUE(Labs.DeleteFirst().contains("A record of this kind is deleted from the lab "
                                            "manager."));
    Labs.Table.CancelUpdates();
    // Only the type is changed, to O, and no custom value goes with it, so the two fields have to
    // be checked together.
    EXPECT_TRUE(Labs.Update("PROVIDERIDENTIFIERTYPE", Variant(QStringLiteral("O")))
                    .contains("you have not chosen which custom value to use"));
    Labs.Table.CancelUpdates();
    EXPECT_TRUE(Labs.Update("EDIPROFILEID", Variant(QStringLiteral("NOPROFILE")))
                    .contains("The EDI profile is not a lab profile."));
    TLabTable Added(*Admin, QStringLiteral("AddLabTests"));
    Added.Table.Open();
    // Two tests are seeded, yet none is read: this table is for adding rows, not for listing them.
    EXPECT_EQ(Added.Table.RecordCount(), 0) << "read empty";
    // Read directly from the database after the refused changes, to show that the lab's row still
    // has its name.
    EXPECT_EQ(Count("SELECT LABNAME FROM CHLABS WHERE LABID = 'L1000000000000000000000000000001'"),
              QStringLiteral("North Lab"));
}

// The order of the steps matters. The refusals come first, while the order and the item still
// exist; then the things that block a delete are removed one by one and the same calls are made
// again.
TEST_F(LabServices, DeletesAreRefusedWhileOrderedAndOtherwiseTakeWhatNamesThem) {
    auto S = Svc(*Admin);
    // The whole message is compared, including the two spaces between its sentences.
    EXPECT_EQ(Raised([&] { S->DeleteLabTest(Ordered); }),
              QStringLiteral("EROException: This lab test cannot be deleted: it has been ordered. "
                             " Mark it inactive instead."));
    EXPECT_EQ(Raised([&] { S->DeleteLab(Lab); }),
              QStringLiteral("EROException: This lab cannot be deleted: lab orders were made for "
                             "it.  Mark it inactive instead."));
    const auto ReadDefinitions = CoReadDefinitionSvc::Create(Admin->Message, Admin->Channel);
    // The reading is held by link K1, and the message names the test by its name, not by its key.
    EXPECT_EQ(Raised([&] { ReadDefinitions->DeleteReadDefinition(QStringLiteral("R1")); }),
              QStringLiteral("EROException: This reading cannot be deleted: it is an item of the "
                             "lab test Lipid panel."));

    // Being offered by a lab does not block the delete, nor does having items or identifiers; only
    // an order does.
    EXPECT_EQ(Raised([&] { S->DeleteLabTest(Lipid); }), QStringLiteral("no exception"));
    // The test's own row and the three tables that refer to it must all be free of its key. The
    // table's name is printed when one is not.
    for (const char *Table : {"CHLBTEST", "CHLBTESTLINK", "CHLABTOTEST", "CHLABTESTITEM"})
        EXPECT_EQ(Db.Rows(QStringLiteral("SELECT count(*) FROM %1 WHERE LABTESTID = '%2'")
                              .arg(QLatin1String(Table), Lipid)),
                  QStringList{"0"})
            << Table;
    // O1 went with the Lipid panel, and O2, the offer of Ferritin, must stay.
    EXPECT_EQ(Count("SELECT count(*) FROM CHLABTOTEST"), QStringLiteral("1")) << "the ordered one";
    // No longer an item: the reading goes.
    EXPECT_EQ(Raised([&] { ReadDefinitions->DeleteReadDefinition(QStringLiteral("R1")); }),
              QStringLiteral("no exception"));
    // The order is removed straight in the database, its tests before the order they name, so that
    // nothing holds the lab any more.
    Db.Exec(QStringLiteral("DELETE FROM CHORDLABTEST"));
    Db.Exec(QStringLiteral("DELETE FROM CHORDLAB"));
    EXPECT_EQ(Raised([&] { S->DeleteLab(Lab); }), QStringLiteral("no exception"));
    // O2 was the last offer and belonged to North Lab, so the lab's delete must have taken it
    // along.
    EXPECT_EQ(Count("SELECT count(*) FROM CHLABTOTEST"), QStringLiteral("0"));
    EXPECT_EQ(Count("SELECT count(*) FROM CHLABS"), QStringLiteral("1"));
}

TEST_F(LabServices, TheSearchesAndTheLabLookupAnswerWhatTheWindowsAsk) {
    auto S = Svc(*Admin);
    // Loads the first dataset of the reply, whatever its name, into a memory table and collects
    // one field in row order, so the expected lists check the sorting as well.
    const auto Names = [](TROBinaryMemoryStream &Stream, const char *Field) {
        const TDAStreamReader Reader(Stream.Bytes());
        TDAMemDataTable Table;
        Table.LoadStreamedDataset(Reader.ReadDataset(Reader.DatasetNames().value(0)));
        QStringList Values;
        for (Table.First(); !Table.Eof(); Table.Next())
            Values << Table.FieldByName(QLatin1String(Field))->AsString();
        return Values;
    };
    TLabTestManagerSearch Search;
    Search.SetLabID(Lab);
    // The start of an order identifier is enough: 3037 finds 303756 and leaves out 004598.
    Search.SetLabOrderID(QStringLiteral("3037"));
    Search.SetActiveStatus(TZOLTManagerSearchActive::siActiveOnly);
    EXPECT_EQ(Names(*S->LabTestManager(&Search), "LABORDERIDENTIFIER"), QStringList{"303756"});
    // The identifier 3037 is still set, but showing all overrides it, so Ferritin with 004598
    // appears too.
    Search.SetShowAll(true);
    EXPECT_EQ(Names(*S->LabTestManager(&Search), "LABTESTNAME"),
              (QStringList{"Ferritin", "Lipid panel"}))
        << "showing all is every test the lab offers";
    // Showing all is still on, yet the list is empty because South Lab offers nothing: the lab
    // keeps limiting the search.
    Search.SetLabID(QStringLiteral("L1000000000000000000000000000002"));
    EXPECT_EQ(Names(*S->LabTestManager(&Search), "LABTESTNAME"), QStringList{});
    TLabManagerSearch Labs;
    // Part of the name is enough and case does not matter: "nor" finds North Lab and not South
    // Lab.
    Labs.SetLabName(QStringLiteral("nor"));
    EXPECT_EQ(Names(*S->LabManager(&Labs), "LABNAME"), QStringList{"North Lab"});

    // The lab pick list with each lab's in-house flag and type when asked.
    TZOLTSelectDataRequestList Requests;
    TZOLTSelectDataRequest *Request = Requests.Add();
    Request->SetDataID(QStringLiteral("Labs"));
    // In the request T asks for a value. The reply uses the same names for the values themselves,
    // so LT=T here comes back as LT=L for North Lab.
    Request->SetCustomData(QStringLiteral("IH=T\r\nLT=T"));
    auto Results = CoZOLTSelectDataSvc::Create(Admin->Message, Admin->Channel)->GetData(&Requests);
    ASSERT_EQ(Results->Count(), 1);
    // A reference into the reply, so Results must live as long as Rows is used.
    const TZOLTIDNamePairList &Rows = *Results->GetItems(0)->DataList();
    ASSERT_EQ(Rows.Count(), 2);
    EXPECT_EQ(Rows.GetItems(0)->Name(), QStringLiteral("North Lab"));
    // Empty parts are skipped so that a line break at the end of the data makes no difference.
    EXPECT_EQ(Rows.GetItems(0)->CustomData().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              (QStringList{"IH=T", "LT=L"}));
}
