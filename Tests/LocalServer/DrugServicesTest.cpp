// The drug library, the medication record and the drug formularies on KVLocalServer over the
// demo practice: whether a dosage form can be e-prescribed and its NDC, the NDC manager's
// current codes, medications added and removed by RxNorm concept once however often asked, one
// formulary per insurance company, and the rights each write needs on the server.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "QStringPrinting.h"

#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "RO/Proxy.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::ExecuteSQL;
using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// Calls the drug, medication and formulary services through logged-in sessions and checks their
// effects against rows read from the server's database file. SetUp applies the demo practice, adds
// its own rows to the file and then logs in Admin and Reader, two users with different rights.
// Service proxies are made from a session's Message and Channel, so the session chosen decides
// whose rights apply. Rows goes to the file and depends on no session.
const QString Amoxicillin500 = QStringLiteral("F1000000000000000000000000000001");

class DrugServices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        // The extra rows are written straight to the file, past the services and their rights, and
        // the reader must exist there before its session logs in.
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        // An obsolete code that would come first, and a user whose group holds no drug rights.
        File.Exec(QStringLiteral(
            "INSERT INTO CHDRUGNDC (NDCID, DRUGID, DRUGFORMID, NDC5, NDC4, NDC2, OBSOLETEDATE) "
            "VALUES ('N9000000000000000000000000000001', 'D1000000000000000000000000000001', "
            "'F1000000000000000000000000000001', '10000', '0101', '00', 43000)"));
        // OR IGNORE keeps a group 3 that is there already, whereas OR REPLACE below overwrites its
        // permission values, so the reader's rights are the same either way.
        File.Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES "
                                 "(3, 'Readers')"));
        File.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, "
                                 "PermissionKey, PermissionValue) VALUES (3, 'Drugs', 1), (3, "
                                 "'Medications', 1), (3, 'DRUGFORMULARY', 1)"));
        LocalServerLogin::AddUserWithAdministratorPassword(File, 23, QStringLiteral("reader"), 3);
        Admin = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Admin->LoggedIn);
        // The reader was added with the administrator's password, so that is the one to log in
        // with.
        Reader = std::make_unique<TSession>(Server, QStringLiteral("reader"),
                                            LocalServerLogin::AdministratorPassword(Server));
        ASSERT_TRUE(Reader->LoggedIn);
    }
    // Gives one string per row with the columns joined by "|", as in "T|Reconciled|1". The file is
    // opened for each call, so the rows are those stored at that moment.
    QStringList Rows(const QString &Sql) {
        return LocalServerLogin::TDatabaseFile(Server.DatabaseFile()).Rows(Sql);
    }

    // Declared before the sessions, so it is destroyed after them and they close while the server
    // still exists.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Admin;
    std::unique_ptr<TSession> Reader;
};

} // namespace

TEST_F(DrugServices, ADosageFormIsEPrescribableOnlyActiveWithACurrentNDCAndNoControlledCompound) {
    const auto Drugs = CoDrugSvc::Create(Admin->Message, Admin->Channel);
    // Each refused form has a different reason. The compound has an NDC and is refused all the
    // same, so the code and the verdict have to be looked up separately.
    const struct {
        const char *Form;
        bool Expected;
        const char *Reason;
        const char *NDC;
    } Cases[] = {
        {"F1000000000000000000000000000001", true, "", "10000-0101-01"},
        {"F1000000000000000000000000000003", false, "There is no NDC on file for this dosage form.",
         ""},
        {"F2000000000000000000000000000008", false, "This dosage form is inactive.", ""},
        {"F2000000000000000000000000000005", false,
         "A compound drug that contains a controlled substance cannot be ePrescribed.",
         "10000-0506-01"},
        {"no such form", false, "The dosage form was not found.", ""},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Form);
        // Starts with text so that a call which leaves the reason alone is noticed; a form that
        // can be prescribed must clear it to an empty string.
        QString Reason = QStringLiteral("left over");
        EXPECT_EQ(Drugs->IsDrugEPrescribable(QLatin1String(Case.Form), Reason), Case.Expected);
        EXPECT_EQ(Reason, QLatin1String(Case.Reason));
        EXPECT_EQ(Drugs->GetNDCByDrugFormID(QLatin1String(Case.Form)), QLatin1String(Case.NDC));
    }
    // The first two are one code with and without dashes. 10000-0101-00 is the obsolete row from
    // SetUp, 10000-0506-01 belongs to the compound refused above, and 1000-0101-01 is a digit
    // short in its first group. The last text matches no code and must give false, not an error.
    for (const auto &[NDC, Expected] :
         {std::pair{"10000-0101-01", true}, std::pair{"10000010101", true},
          std::pair{"10000-0101-00", false}, std::pair{"10000-0506-01", false},
          std::pair{"1000-0101-01", false}, std::pair{"' OR 1=1 --", false}})
        EXPECT_EQ(Drugs->IsDrugEPrescribableByNDC(QLatin1String(NDC)), Expected) << NDC;
}

TEST_F(DrugServices, TheNDCManagerListsCurrentCodesOnlyByTheDrugAsked) {
    // Service, adapter and table are declared in the order in which they refer to each other, so
    // the table goes first at the end and never outlives what it points to.
    TRORemoteService Service(Admin->Message, Admin->Channel);
    Service.SetServiceName(QStringLiteral("DrugSvc"));
    TDARemoteDataAdapter Adapter;
    Adapter.SetRemoteService(&Service);
    TDAMemDataTable Table;
    Table.SetLogicalName(QStringLiteral("DrugsNDCManager"));
    Table.SetRemoteDataAdapter(&Adapter);
    // One table serves both questions. It is closed and its filter cleared before each, or the
    // drug of the first call would still limit the second.
    auto Codes = [&](const QString &DrugID) {
        Table.Close();
        TDAWhereBuilder &Where = Table.DynamicWhere();
        Where.Clear();
        // A code is current when it has no obsolete date. The row from SetUp holds 43000 there and
        // so drops out.
        TDAWhereExpression *Current =
            Where.NewBinaryExpression(Where.NewField(QString(), QStringLiteral("OBSOLETEDATE")),
                                      Where.NewNull(), TDABinaryOperator::dboEqual);
        // Without a drug the date test stands alone; with one, both conditions must hold. DRUGID
        // is qualified with its table, CHDRUGS.
        Where.SetExpression(
            DrugID.isEmpty()
                ? Current
                : Where.NewBinaryExpression(
                      Where.NewBinaryExpression(
                          Where.NewField(QStringLiteral("CHDRUGS"), QStringLiteral("DRUGID")),
                          Where.NewConstant(DrugID), TDABinaryOperator::dboEqual),
                      Current, TDABinaryOperator::dboAnd));
        Table.Open();
        QStringList Found;
        for (Table.First(); !Table.Eof(); Table.Next())
            Found << Table.FieldByName(QStringLiteral("NDCFULL"))->AsString() + u' ' +
                         Table.FieldByName(QStringLiteral("DOSAGE"))->AsString();
        return Found;
    };
    // The drug has the obsolete 10000-0101-00 as well, so a single row here shows that the date
    // condition works together with the drug.
    EXPECT_EQ(Codes(QStringLiteral("D1000000000000000000000000000001")),
              QStringList{"10000-0101-01 500 mg capsule"});
    const QStringList All = Codes(QString());
    EXPECT_EQ(All.size(), 7);
    // The obsolete code must be missing without a drug filter too, where the date is the one
    // condition left.
    for (const QString &Code : All)
        EXPECT_FALSE(Code.startsWith(u"10000-0101-05") || Code.startsWith(u"10000-0101-00"))
            << Code.toStdString();
}

TEST_F(DrugServices, AMedicationOfAConceptJoinsAndLeavesTheActiveListOnceHoweverOftenAsked) {
    const auto Medications = CoMedicationSvc::Create(Admin->Message, Admin->Channel);
    const QString Active = QStringLiteral(
        "SELECT MEDICATIONNAME, DRUGID, INSTRUCTIONS, MEDICATIONINACTIVE, RXCUI, USERID FROM "
        "ChMed WHERE PATIENTID = 3 ORDER BY MEDICATIONID");
    // Patient 3 must start with no medications, since the later checks count every row of this
    // patient.
    ASSERT_EQ(Rows(Active), QStringList());
    // The second call finds the concept on the active list and must add nothing.
    for (int Call = 0; Call < 2; ++Call)
        Medications->AddMedicationByRXCUI(3, QStringLiteral("6809"),
                                          QStringLiteral("Take 1 tablet twice daily"));
    // The caller gave a concept and instructions only; the name and the drug's key were looked up
    // from 6809, and the user comes from the session.
    EXPECT_EQ(Rows(Active),
              QStringList{"Metformin|D2000000000000000000000000000001|Take 1 tablet twice "
                          "daily|F|6809|1"});
    for (int Call = 0; Call < 2; ++Call)
        Medications->RemoveMedicationByRXCUI(3, QStringLiteral("6809"));
    // Removing keeps the row and marks it with a reason and the user. The query names no state, so
    // a deleted or doubled row would show here.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MEDICATIONINACTIVE, REMOVEREASON, REMOVEUSERID FROM "
                                  "ChMed WHERE PATIENTID = 3")),
              QStringList{"T|Reconciled|1"});
    // Removed, it can be taken over again: a new row.
    Medications->AddMedicationByRXCUI(3, QStringLiteral("6809"), QString());
    // The removed row stays as history beside the new one, which makes two.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChMed WHERE PATIENTID = 3")),
              QStringList{"2"});

    // Bad input raises an error that names the value: a code no drug has, a patient who does not
    // exist, and a code of spaces, which counts as none.
    EXPECT_EQ(Raised([&] { Medications->AddMedicationByRXCUI(3, QStringLiteral("99999"), {}); }),
              "EROException: No drug of the library has the RxNorm code 99999");
    EXPECT_EQ(Raised([&] { Medications->AddMedicationByRXCUI(999, QStringLiteral("6809"), {}); }),
              "EROException: Unknown patient 999");
    EXPECT_EQ(Raised([&] { Medications->RemoveMedicationByRXCUI(3, QStringLiteral("  ")); }),
              "EROException: An RxNorm code is required");
    const auto AsReader = CoMedicationSvc::Create(Reader->Message, Reader->Channel);
    // Wrapping both lambdas in std::function gives them one type, which the braced list needs for
    // its element type to be deduced.
    for (const auto &Call : {std::function<void()>([&] {
                                 AsReader->AddMedicationByRXCUI(3, QStringLiteral("723"), {});
                             }),
                             std::function<void()>([&] {
                                 AsReader->RemoveMedicationByRXCUI(3, QStringLiteral("6809"));
                             })})
        EXPECT_TRUE(Raised(Call).startsWith(u"EZOLTPermissionDenied"))
            << Raised(Call).toStdString();
    // The one active row is the medication taken over again. Neither the failed calls nor the
    // reader's have added to the list or removed from it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChMed WHERE PATIENTID = 3 AND "
                                  "MEDICATIONINACTIVE = 'F'")),
              QStringList{"1"});
}

TEST_F(DrugServices, AFormularyIsOnePerInsuranceCompanySearchedByItAndDeletedWithItsDrugs) {
    const auto Formularies = CoDrugFormularySvc::Create(Admin->Message, Admin->Channel);
    // Takes the service as a parameter so that the same search can be run with the administrator's
    // rights and with the reader's.
    auto Listed = [](IDrugFormularySvc &Svc, int InsuranceID, bool ShowAll) {
        TDrugFormularyManagerSearch Search;
        Search.SetInsuranceID(InsuranceID);
        Search.SetShowAll(ShowAll);
        const std::unique_ptr<TROBinaryMemoryStream> Answer = Svc.DrugFormularyManager(&Search);
        const TDAStreamedDataset Data =
            TDAStreamReader(Answer->Bytes()).ReadDataset(QStringLiteral("DrugFormularyManager"));
        QStringList Names;
        // The column is found by name in each row, so the order in which the server sends its
        // columns does not matter.
        for (const TDARow &Row : Data.Rows)
            Names << Row[size_t(Data.FieldIndex(QStringLiteral("INSURANCENAME")))].AsString();
        return Names;
    };
    // This formulary gets no drugs of its own, which the count of detail rows after the delete
    // relies on.
    ExecuteSQL(*CoLegacyDataSvc::Create(Admin->Message, Admin->Channel),
               QStringLiteral("INSERT INTO CHDRUGFORMULARY (DRUGFORMULARYID, INSURANCEID) VALUES "
                              "('0F200000000000000000000000000002', 2)"));
    // A company's number finds its formulary. With -1 for no company the list is empty unless
    // ShowAll is set, and then both are given.
    EXPECT_EQ(Listed(*Formularies, 2, false), QStringList{"State Medicaid"});
    EXPECT_EQ(Listed(*Formularies, -1, false), QStringList());
    EXPECT_EQ(Listed(*Formularies, -1, true), (QStringList{"Medicare Part B", "State Medicaid"}));

    // A second formulary of one company is refused.
    const QString Second = Raised([&] {
        // The formulary's key is new and only the company repeats, so the UNIQUE error can come
        // only from the company.
        ExecuteSQL(*CoLegacyDataSvc::Create(Admin->Message, Admin->Channel),
                   QStringLiteral("INSERT INTO CHDRUGFORMULARY (DRUGFORMULARYID, INSURANCEID) "
                                  "VALUES ('0F200000000000000000000000000003', 2)"));
    });
    EXPECT_TRUE(Second.contains(u"UNIQUE")) << Second.toStdString();

    const auto AsReader = CoDrugFormularySvc::Create(Reader->Message, Reader->Channel);
    EXPECT_EQ(Listed(*AsReader, 1, false), QStringList{"Medicare Part B"}) << "viewing is allowed";
    // Tried before the administrator's delete, while the formulary still exists, so the refusal is
    // about rights and not about a missing row.
    EXPECT_TRUE(Raised([&] {
                    AsReader->DeleteDrugFormulary(
                        QStringLiteral("0F200000000000000000000000000001"));
                }).startsWith(u"EZOLTPermissionDenied"));
    Formularies->DeleteDrugFormulary(QStringLiteral("0F200000000000000000000000000001"));
    // The whole table may be counted because the other formulary has no drugs; zero means the
    // deleted one took its own along.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHDRUGFORMULARYDETAIL")), QStringList{"0"});
    // A second delete of the same key is an error that names it, not a silent success.
    EXPECT_EQ(Raised([&] {
                  Formularies->DeleteDrugFormulary(
                      QStringLiteral("0F200000000000000000000000000001"));
              }),
              "EROException: The drug formulary 0F200000000000000000000000000001 does not exist");
}

TEST_F(DrugServices, TheLibrarysTablesTakeTheClientsSQLOnlyWithTheDrugsRights) {
    const QStringList Writes{
        "INSERT INTO ChDrugs (DRUGID, TRADENAME) VALUES ('D9000000000000000000000000000001', "
        "'Cefalexin')",
        "UPDATE ChDrForm SET DOSAGEINACTIVE = 'T' WHERE DRUGFORMID = "
        "'F1000000000000000000000000000001'",
        "UPDATE ChDrInst SET DRUGINSTRUCTIONS = '' WHERE DRUGINSTRUCTIONSID = "
        "'I1000000000000000000000000000001'"};
    const auto ReaderData = CoLegacyDataSvc::Create(Reader->Message, Reader->Channel);
    // "no exception", the text Raised gives when nothing is thrown, does not contain "not", so a
    // statement that went through would fail this check.
    for (const QString &Write : Writes)
        EXPECT_TRUE(Raised([&] { ExecuteSQL(*ReaderData, Write); }).contains(u"not"))
            << Write.toStdString();
    // Reads the file to show that the refused insert really left no row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChDrugs WHERE TRADENAME = 'Cefalexin'")),
              QStringList{"0"});
    const auto AdminData = CoLegacyDataSvc::Create(Admin->Message, Admin->Channel);
    // The same statements pass for the administrator, so the reader's refusals were not caused by
    // the SQL itself.
    for (const QString &Write : Writes)
        EXPECT_EQ(Raised([&] { ExecuteSQL(*AdminData, Write); }), "no exception")
            << Write.toStdString();
}
