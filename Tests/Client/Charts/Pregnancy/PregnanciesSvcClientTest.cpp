// The pregnancy service's client against KVLocalServer with the demo practice: its
// DeletePregnancy called as the pregnancy editor's class-level delete calls it, through the
// framework's delete with its question and its message for a refusal, and the demo's
// pregnancies as the Pregnancies tab lists them.
#include "ChartsSuite.h"

#include "uPregnanciesSvcClient.h"

#include "KVSvrCharts_Intf.h"
#include "uZOLTEditorDA.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"

#include <gtest/gtest.h>

namespace {

// The delete test removes this record. Dana's, below, is the control whose rows must survive.
const QString LindasPregnancy = QStringLiteral("9A000000000000000000000000000002");
const QString DanasPregnancy = QStringLiteral("9A000000000000000000000000000001");

// Stands in for the pregnancy editor's class-level delete until that window comes: its data
// name and its DoDelete, which makes the client, calls the service and frees the client.
class TfrmPregnancyDeleteStandIn : public TfrmZOLTEditorDA {
public:
    using TfrmZOLTEditorDA::TfrmZOLTEditorDA;

    // The lower-case name ends up in the question "Are you sure you want to delete this
    // pregnancy?". With Verify false that question is left out, so a refused delete shows the
    // refusal alone.
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm) {
        DeleteRecord(Self, QStringLiteral("pregnancy"), PKValue, Verify, AParentForm);
    }
    // Static, because a delete from a list has no editor window open. The client is a local, so it
    // is destroyed whether the call returns or throws. It is handed no session here: the user is
    // the one last set through FGlobals->UseSession.
    static void DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
        TPregnanciesSvcClient Client;
        Client.PregnanciesSvc->DeletePregnancy(PKValue);
    }
    QString NeedDataID() override { return QStringLiteral("Pregnancies"); }
    QString NeedDataName(bool Capitalised) override {
        return Capitalised ? QStringLiteral("Pregnancy") : QStringLiteral("pregnancy");
    }
};

class PregnanciesSvcClient : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        // A midwife may do everything with pregnancies but delete them.
        ASSERT_TRUE(StartDemoPractice(
            {"INSERT INTO UserGroups (GroupID, GroupName) VALUES (41, 'Midwives')",
             "INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue) VALUES (41, "
             "'Pregnancies', 7)"}));
        // Reached only once the demo practice is up, since a failed ASSERT above returns first.
        // The new user gets the administrator's password, which is why the login below can use
        // AdministratorPassword.
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        LocalServerLogin::AddUserWithAdministratorPassword(File, 41, QStringLiteral("midwife"), 41);
        Midwife = new LocalServerLogin::TSession(*Server, QStringLiteral("midwife"),
                                                 LocalServerLogin::AdministratorPassword(*Server));
        ASSERT_TRUE(Midwife->LoggedIn);
    }
    static void TearDownTestSuite() {
        // The session was opened on the server, so it goes before the suite's teardown. The
        // pointer is static and is cleared so that it does not dangle.
        delete Midwife;
        Midwife = nullptr;
        TLocalServerSuite::TearDownTestSuite();
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        // Needed before each test, because the delete test switches FGlobals to the midwife's
        // session.
        UseAdminSession({"Pregnancies"});
    }
    // Counts the pregnancy's rows in each table, in the order listed. "1 1 1 1 1 1 1 1 4 1" reads
    // as one main row, one in each of the seven section tables, four in CHPRGNCYDTAIL and one in
    // CHPRGNCYPOSTDTAIL. A query without a result leaves an empty place in the string.
    static QString RowsOf(const QString &PregnancyID) {
        QStringList Counts;
        for (const char *Table :
             {"CHPRGNCY", "CHPRGNCY1", "CHPRGNCY2", "CHPRGNCY3", "CHPRGNCY4", "CHPRGNCY5",
              "CHPRGNCYPOST1", "CHPRGNCYPOST2", "CHPRGNCYDTAIL", "CHPRGNCYPOSTDTAIL"})
            Counts << Rows(QStringLiteral("SELECT count(*) FROM %1 WHERE PREGNANCYID = '%2'")
                               .arg(QLatin1String(Table), PregnancyID))
                          .value(0);
        return Counts.join(u' ');
    }

    static inline LocalServerLogin::TSession *Midwife = nullptr;
};

} // namespace

TEST_F(PregnanciesSvcClient, DeletingAsksRefusesWithoutTheDeleteRightAndRemovesTheRecord) {
    const TfrmZOLTEditorBaseClass &Class = EditorClassOf<TfrmPregnancyDeleteStandIn>();
    ASSERT_EQ(RowsOf(LindasPregnancy), "1 1 1 1 1 1 1 1 4 1");

    // The class and the key stay the same throughout the test; only the session decides whether
    // the delete is allowed.
    FGlobals->UseSession(Midwife->Message, Midwife->Channel);
    EXPECT_EQ(AnsweredBoxes([&] { Class.Delete(LindasPregnancy, false, nullptr); }),
              QStringList{"You do not have permission to delete this item."});
    EXPECT_EQ(RowsOf(LindasPregnancy), "1 1 1 1 1 1 1 1 4 1");

    FGlobals->UseSession(Admin->Message, Admin->Channel);
    // The second argument answers No: the question is asked, but the rows stay. The same call
    // answered Yes then empties all ten tables.
    EXPECT_EQ(AnsweredBoxes([&] { Class.Delete(LindasPregnancy, true, nullptr); }, false),
              QStringList{"Are you sure you want to delete this pregnancy?"});
    EXPECT_EQ(RowsOf(LindasPregnancy), "1 1 1 1 1 1 1 1 4 1");
    EXPECT_EQ(AnsweredBoxes([&] { Class.Delete(LindasPregnancy, true, nullptr); }),
              QStringList{"Are you sure you want to delete this pregnancy?"});
    EXPECT_EQ(RowsOf(LindasPregnancy), "0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(RowsOf(DanasPregnancy), "1 1 1 1 1 1 1 1 10 2");
}

TEST_F(PregnanciesSvcClient, TheDemoPatientsListTheirPregnanciesWithTheCaptionsOfTheirCodes) {
    // Service and adapter are declared before the lambda's tables are made, so they outlive the
    // tables that point to them.
    TRORemoteService Service(Admin->Message, Admin->Channel);
    Service.SetServiceName(QStringLiteral("PregnanciesSvc"));
    TDARemoteDataAdapter Adapter;
    Adapter.SetRemoteService(&Service);
    const auto Listed = [&](int PatientID) {
        TDAMemDataTable Table;
        Table.SetLogicalName(QStringLiteral("PregnanciesByPatient"));
        Table.SetRemoteDataAdapter(&Adapter);
        Table.Params().Add(QStringLiteral("PATIENTID"))->SetValue(Variant(PatientID));
        Table.Open();
        QStringList Shown;
        for (Table.First(); !Table.Eof(); Table.Next())
            Shown << Table.FieldByName(QStringLiteral("BABYSNAME"))->AsString() + u' ' +
                         Table.FieldByName(QStringLiteral("DELIVERYTYPENAME"))->AsString() + u'/' +
                         Table.FieldByName(QStringLiteral("ANESTHESIANAME"))->AsString();
        return Shown;
    };
    // The pregnancy under way, without a delivery yet, first.
    EXPECT_EQ(Listed(9), QStringList({" /", "Amara Okafor Vaginal/Epidural"}));
    // A pregnancy without baby, delivery type or anesthesia shows as " /", which is just the two
    // separators between three empty fields.
    EXPECT_EQ(Listed(2),
              QStringList({" /", "Leo Alvarez Vaginal/Epidural", "Sofia Alvarez Vaginal/None"}));
    // A patient without pregnancies gives an open, empty table, not an error.
    EXPECT_EQ(Listed(1), QStringList());
}
