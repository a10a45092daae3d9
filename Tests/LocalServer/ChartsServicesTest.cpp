// The EMR library on KVLocalServer: every operation not built answers as not supported and the
// proxy goes on, the data services answer under any letter case, the allergy quick list reads
// with bound criteria, DIRECT keeps its password on the server, and the login's plug-in check
// compares against the libraries the server offers.
#include "ChartsOperationRows.h"
#include "ChartsServices.h"
#include "LibraryServicesChecks.h"
#include "LocalPlugIns.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "QStringPrinting.h"

#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTPlugInCheckList.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::ExecuteSQL;
using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// What this server builds; every other operation answers from the default implementation.
const QSet<QString> BuiltHere{
    QStringLiteral("HealthInfoExchangeSvc.SendCCDAViaDIRECT"),
    QStringLiteral("HealthInfoExchangeSvc.GetDIRECTAddressSettings"),
    QStringLiteral("HealthInfoExchangeSvc.SetDIRECTAddressSettings"),
    QStringLiteral("HealthInfoExchangeSvc.GetHIE"),
    QStringLiteral("HealthInfoExchangeSvc.GetPatientHIE"),
    QStringLiteral("HealthInfoExchangeSvc.ExportCCDAFile"),
    QStringLiteral("HealthInfoExchangeSvc.ParseIncomingFile"),
    QStringLiteral("HealthInfoExchangeSvc.ParseIncomingFileHumanReadable"),
    QStringLiteral("HealthInfoExchangeSvc.GenerateCCDAForAllPatients"),
    QStringLiteral("HealthInfoExchangeSvc.GetDIRECTMessageList"),
    QStringLiteral("HealthInfoExchangeSvc.GetDIRECTMessageAttachment"),
    QStringLiteral("EncounterSvc.GenerateClinicalSummary"),
    QStringLiteral("SyndromicSurveillanceSvc.GenerateAdmitHL7ByEncounterID"),
    QStringLiteral("SyndromicSurveillanceSvc.GenerateDischargeHL7ByEncounterID"),
    QStringLiteral("WebConnectorChartsSvc.SendCCDAViaDIRECT"),
    QStringLiteral("WebConnectorChartsSvc.SendHumanReadableViaDIRECT"),
    QStringLiteral("ReferralSvc.GenerateSummaryOfCare"),
    QStringLiteral("ReferralSvc.SendSummaryOfCareViaDIRECT"),
    QStringLiteral("EncounterSvc.EncounterEditorPatientInfo"),
    QStringLiteral("EncounterSvc.EncounterEditorCheckForOpenEnc"),
    QStringLiteral("EncounterSvc.EncounterEditorGetPatientDoctorID"),
    QStringLiteral("EncounterSvc.GetEncounterStatus"),
    QStringLiteral("EncounterSvc.SignEncounter"),
    QStringLiteral("EncounterSvc.UnsignEncounter"),
    QStringLiteral("LabOrderSvc.LabOrderManager"),
    QStringLiteral("LabOrderSvc.LabOrderManagerByPatient"),
    QStringLiteral("LabOrderSvc.LabOrderManagerUnprinted"),
    QStringLiteral("LabOrderSvc.LabReqPrinted"),
    QStringLiteral("LabOrderSvc.MarkBeenPrinted"),
    QStringLiteral("LabOrderSvc.Release"),
    QStringLiteral("LabOrderSvc.Sign"),
    QStringLiteral("LabOrderSvc.GetLabTestAOEQuestionList"),
    QStringLiteral("LabOrderSvc.DeleteLabOrder"),
    QStringLiteral("LabOrderSvc.ToggleBeenPrinted"),
    QStringLiteral("EncounterSvc.GetAssessments"),
    QStringLiteral("EncounterSvc.GetLabOrders"),
    QStringLiteral("EncounterSvc.GetMedications"),
    QStringLiteral("EncounterSvc.GetOrders"),
    QStringLiteral("EncounterSvc.GetEducation"),
    QStringLiteral("EncounterSvc.GetFollowUps"),
    QStringLiteral("EncounterSvc.GetVaccinations"),
    QStringLiteral("EncounterSvc.GetRadiologyOrders"),
    QStringLiteral("EncounterSvc.GetPlan"),
    QStringLiteral("DrugCheckSvc.DrugCheckByPatient"),
    QStringLiteral("DrugCheckSvc.DrugCheckQuick"),
    QStringLiteral("DrugCheckSvc.FormularyCheck"),
    QStringLiteral("DrugCheckSvc.FormularyCheckLocal"),
    QStringLiteral("PrescriptionSvc.GetAllProvidersText"),
    QStringLiteral("PrescriptionSvc.SetAllProvidersText"),
    QStringLiteral("PrescriptionSvc.GetUnprocessedPrescriptionsAndRouteInfo"),
    QStringLiteral("PrescriptionSvc.ProcessPrescriptions"),
    QStringLiteral("PrescriptionSvc.ReprocessMedications"),
    QStringLiteral("RefillSvc.RefillManager"),
    QStringLiteral("RefillSvc.DeleteRefill"),
    QStringLiteral("RefillSvc.RespondToRefill"),
    QStringLiteral("RefillSvc.GetRefillRequest"),
    QStringLiteral("MedicationHistorySvc.MedicationHistoryManager"),
    QStringLiteral("PrescriptionBenefitsSvc.PrescriptionBenefitsManager"),
    QStringLiteral("DrugSvc.IsDrugEPrescribable"),
    QStringLiteral("DrugSvc.IsDrugEPrescribableByNDC"),
    QStringLiteral("DrugSvc.GetNDCByDrugFormID"),
    QStringLiteral("MedicationSvc.AddMedicationByRXCUI"),
    QStringLiteral("MedicationSvc.RemoveMedicationByRXCUI"),
    QStringLiteral("DrugFormularySvc.DrugFormularyManager"),
    QStringLiteral("DrugFormularySvc.DeleteDrugFormulary"),
    QStringLiteral("TemplateSvc.IsSystemBroker"),
    QStringLiteral("PregnanciesSvc.DeletePregnancy"),
    QStringLiteral("ImageTemplateSvc.Delete"),
    QStringLiteral("MailMergeChartsSvc.GetDefaultEncounterMailMergeCriteriaID"),
    QStringLiteral("MailMergeChartsSvc.SetDefaultEncounterMailMergeCriteriaID"),
    QStringLiteral("FlowsheetSvc.SetPatientFlowsheetID"),
    QStringLiteral("FlowsheetSvc.GetPatientFlowsheetID"),
    QStringLiteral("FlowsheetSvc.SetDefaultFlowsheetID"),
    QStringLiteral("FlowsheetSvc.GetPatientFlowsheetDataAllReadings"),
    QStringLiteral("FlowsheetSvc.GetFlowsheetDisplays"),
    QStringLiteral("FlowsheetSvc.GetFlowsheetDisplayNameAndSort"),
    QStringLiteral("FlowsheetSvc.DeleteFlowsheetDisplay"),
    QStringLiteral("FlowsheetSvc.FlowsheetDisplayManager"),
    QStringLiteral("ReadGraphSvc.ExportReadGraphs"),
    QStringLiteral("ReadGraphSvc.ReadGraph"),
    QStringLiteral("ReadGraphSvc.ReadGraphManager"),
    QStringLiteral("ReadGraphSvc.DeleteReadGraph"),
    QStringLiteral("MailMergeChartsSvc.EncounterMailMergeCriteriaManager"),
    QStringLiteral("MailMergeChartsSvc.DeleteEncounterMailMergeCriteria"),
    QStringLiteral("ReportsChartsSvc.FlowsheetReport"),
    QStringLiteral("ReportsChartsSvc.HealthMaintenanceReport"),
    QStringLiteral("ReportsChartsSvc.HealthMaintenanceReportMarkReminded"),
    QStringLiteral("HealthMaintenanceSvc.GetRulesByPatient"),
    QStringLiteral("HealthMaintenanceSvc.LinkRulesToPatient"),
    QStringLiteral("HealthMaintenanceSvc.ActionTaken"),
    QStringLiteral("HealthMaintenanceSvc.HealthMaintenanceRuleManager"),
    QStringLiteral("HealthMaintenanceSvc.DeleteHealthMaintenanceRule"),
    QStringLiteral("CQMSvc.GetAvailableCQMIDList"),
    QStringLiteral("CQMSvc.GetCQMResults"),
    QStringLiteral("CQMSvc.GenerateCQMResults"),
    QStringLiteral("PatientEducationSvc.GetInfoButtonXMLByDrugID"),
    QStringLiteral("PatientEducationSvc.GetInfoButtonXMLByLabItemReadDefinitionID"),
    QStringLiteral("ReportsChartsSvc.ImmunizationAlabamaBlueCard"),
    QStringLiteral("ReportsChartsSvc.LabOrderRequisition"),
    QStringLiteral("ReportsChartsSvc.LabResultReport"),
    QStringLiteral("ReportsChartsSvc.PatientPlanSummary"),
    QStringLiteral("ReportsChartsSvc.PregnancyDueDate"),
    QStringLiteral("ReportsChartsSvc.PrescriptionList"),
    QStringLiteral("ReportsChartsSvc.VaccinationList"),
    QStringLiteral("ProblemSvc.GetProblemsReviewedDate"),
    QStringLiteral("ProblemSvc.SetProblemsReviewed"),
    QStringLiteral("ProblemSvc.AddProblemByCode"),
    QStringLiteral("ProblemSvc.UpdateProblemByCode"),
    QStringLiteral("ProblemSvc.RemoveProblemByCode"),
    QStringLiteral("FamilyHealthHistorySvc.AddBridgeRecordIfNeeded"),
    QStringLiteral("RecordsRequestSvc.DeleteRecordsRequest"),
    QStringLiteral("RecordsRequestSvc.RecordsRequestManager"),
    QStringLiteral("AllergySvc.AddDrugAllergyByRXCUI"),
    QStringLiteral("AllergySvc.RemoveAllergyByRXCUI"),
    QStringLiteral("AllergyQuickSvc.Delete"),
    QStringLiteral("ReadDefinitionSvc.DeleteReadDefinition"),
    QStringLiteral("ReadDefinitionSvc.ReadDefinitionManager"),
    QStringLiteral("VitalGroupSvc.DeleteVitalGroup"),
    QStringLiteral("VitalGroupSvc.VitalGroupManager"),
    QStringLiteral("VitalsSvc.VitalsManager"),
    QStringLiteral("VitalsSvc.UpdateMUVitals"),
    QStringLiteral("VaccineSvc.DeleteVaccine"),
    QStringLiteral("VaccineSvc.DeleteVaccineManufacturer"),
    QStringLiteral("VaccineSvc.DeleteVaccineLot"),
    QStringLiteral("VaccineSvc.DeleteVaccination"),
    QStringLiteral("VaccineSvc.GenerateImmunizationReportHL7"),
    QStringLiteral("VaccineSvc.GenerateHL7ByPatientID"),
    QStringLiteral("LabSvc.LabManager"),
    QStringLiteral("LabSvc.LabTestManager"),
    QStringLiteral("LabSvc.DeleteLab"),
    QStringLiteral("LabSvc.DeleteLabTest"),
    QStringLiteral("RadiologySvc.RadiologyFacilityManager"),
    QStringLiteral("RadiologySvc.DeleteRadiologyFacility"),
    QStringLiteral("RadiologySvc.RadiologyTestManager"),
    QStringLiteral("RadiologySvc.DeleteRadiologyTest"),
    QStringLiteral("RadiologyOrderSvc.DeleteRadiologyOrder"),
    QStringLiteral("PatientEducationSvc.PatientEducationManager"),
    QStringLiteral("PatientEducationSvc.DeletePatientEducation"),
    QStringLiteral("PatientEducationSvc.GetInfoButtonXMLByProblem"),
    QStringLiteral("PatientEducationSvc.GetInfoButtonXMLByMedication"),
    QStringLiteral("PatientEducationSvc.GetInfoButtonXMLByLabTest"),
    QStringLiteral("PatientEducationSvc.GetInfoButtonXMLByDiagnosisCode"),
    QStringLiteral("PatientEducationSvc.RemovePatientEducation"),
    QStringLiteral("LabResultSvc.LabResultManager"),
    QStringLiteral("LabResultSvc.DeleteLabResult"),
};

// Logs in once per test against a server of its own, so rows, settings and log entries written by
// one test do not reach the next. The tests reach the services through the session's message and
// channel, which carry the login.
class ChartsServices : public ::testing::Test {
protected:
    void SetUp() override {
        // The session can only be made here, after the server member exists. The assertion below
        // is fatal, so when the login fails GoogleTest skips the test body and no test runs its
        // calls without a login.
        Session = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Session->LoggedIn);
    }
    // Gives a typed proxy for an interface: the proxy class is looked up by the interface's IID,
    // built on the logged-in session's message and channel, and then queried for the interface
    // itself. The lookup knows only the IID, so the query is what turns its result into the type
    // the test calls.
    template <class I> TInterfacePtr<I> Proxy() {
        return TInterfacePtr<I>::Query(FindProxyClass(I::IID)(Session->Message, Session->Channel));
    }

    // The order of these two members matters. C++ destroys members in reverse, so the session goes
    // first, while the server it was built on still exists. Swapping them would end the server
    // under a live session.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Session;
};

} // namespace

// Walks the whole table of operations and calls each one that is missing from BuiltHere. The set
// is the switch between the two states: once an operation gets a real implementation, its name has
// to be added there, or this test fails because the call no longer answers as not supported.
TEST_F(ChartsServices, EveryOperationNotBuiltIsNotSupportedAndTheProxyGoesOn) {
    // The lookup key is the service and operation joined by a dot, as in "LabSvc.DeleteLab". QSet
    // compares letter case, so an entry spelled in another case does not exempt its operation.
    for (const TChartsOperationRow &row : ChartsOperationRows())
        if (!BuiltHere.contains(row.Service + u'.' + row.Operation))
            ExpectNotSupportedAndTheProxyGoesOn(*Session, row);
}

// The chart reports not built yet find no data, whatever they are asked; those built need
// their options.
TEST_F(ChartsServices, TheChartReportsToComeAnswerNoData) {
    // Counts the reports that were really called. Without it, a renamed service or an emptied
    // table would let the loop skip every row and the test would still pass.
    int Reports = 0;
    for (const TChartsOperationRow &row : ChartsOperationRows()) {
        const QString name = row.Service + u'.' + row.Operation;
        // Three kinds of row are passed over: other services, report operations that are not built
        // (the test above covers those), and HealthMaintenanceReportMarkReminded, which is built
        // but is not held to either of the two report answers below.
        if (row.Service != QLatin1String("ReportsChartsSvc") || !BuiltHere.contains(name) ||
            row.Operation == QLatin1String("HealthMaintenanceReportMarkReminded"))
            continue;
        // Puts the operation's name into any failure message from this pass, since the assertions
        // below are shared by all the reports.
        SCOPED_TRACE(name.toStdString());
        // The row's call takes a bare pointer, so this smart pointer has to stay in scope until
        // the call has returned.
        const TInterfacePtr<IInterface> proxy =
            FindProxyClass(row.IID)(Session->Message, Session->Channel);
        // Raised turns the exception into text of the form "Class: message", so the comparisons
        // below check the exception's class and its wording together.
        const QString raised = Raised([&] { row.Call(proxy.get()); });
        // Seven reports refuse to run without options and name themselves in the refusal.
        // PrescriptionList, for example, must raise "EROException: The report PrescriptionList
        // needs its options". The others, LabOrderRequisition and LabResultReport, get as far as
        // looking for data and find none. A report that starts to require options has to be added
        // to this condition.
        if (row.Operation == QLatin1String("PatientPlanSummary") ||
            row.Operation == QLatin1String("PrescriptionList") ||
            row.Operation == QLatin1String("VaccinationList") ||
            row.Operation == QLatin1String("ImmunizationAlabamaBlueCard") ||
            row.Operation == QLatin1String("PregnancyDueDate") ||
            row.Operation == QLatin1String("HealthMaintenanceReport") ||
            row.Operation == QLatin1String("FlowsheetReport"))
            EXPECT_EQ(
                raised,
                QStringLiteral("EROException: The report %1 needs its options").arg(row.Operation));
        else
            EXPECT_EQ(raised, QStringLiteral("EZOLTReportEmpty: There is no data for the report"));
        ++Reports;
    }
    // BuiltHere has ten ReportsChartsSvc entries. Less HealthMaintenanceReportMarkReminded that
    // makes nine: seven that need options and two without data. Building another report changes
    // this number along with the set.
    EXPECT_EQ(Reports, 9);
}

// Uses a message and a channel fresh from the server instead of the session's, so no login goes
// with the call. Only the start of the text is compared, which pins the exception class and leaves
// the wording free. The second call, after the stream operator, runs only when the expectation
// fails, to show what was raised instead.
TEST_F(ChartsServices, CallsNeedALogin) {
    const TInterfacePtr<IROMessage> message = Server.CreateMessage();
    const TInterfacePtr<IROTransportChannel> channel = Server.CreateChannel();
    const TInterfacePtr<ITemplateSvc> templates = CoTemplateSvc::Create(message, channel);
    EXPECT_TRUE(Raised([&] {
                    templates->IsSystemBroker(QStringLiteral("B1"));
                }).startsWith(u"EROSessionNotFound"))
        << Raised([&] { templates->IsSystemBroker(QStringLiteral("B1")); }).toStdString();
}

namespace {

// A table as a manager window reads it.
struct TRemoteTable : TRemoteServiceTable {
    using TRemoteServiceTable::TRemoteServiceTable;
    // The keys of the rows whose ALLERGYTO equals the text.
    QStringList KeysWhereAllergyIs(const QString &text) {
        // The same table is asked several times in a row. Closing it makes the later Open fetch
        // again, and clearing the criteria keeps the previous text from staying in the condition.
        // The searched text enters as a constant node of the expression tree and is never joined
        // into a condition string here, so quotes and percent signs need no escaping on this side.
        Table.Close();
        TDAWhereBuilder &where = Table.DynamicWhere();
        where.Clear();
        where.SetExpression(
            where.NewBinaryExpression(where.NewField(QString(), QStringLiteral("ALLERGYTO")),
                                      where.NewConstant(text), TDABinaryOperator::dboEqual));
        // Opening sends the request with the criteria set above, and the loop then reads the rows
        // that came back. When nothing matches, the loop body does not run and the list is empty,
        // which is what the tests compare with.
        Table.Open();
        QStringList keys;
        for (Table.First(); !Table.Eof(); Table.Next())
            keys << Table.FieldByName(QStringLiteral("ALLERGYQUICKID"))->AsString();
        return keys;
    }
};

} // namespace

// The rows are chosen so that each wrong way of matching gives a different result. Searching for
// "O'Hara 100% a_b" must give Q1 alone. Were the percent sign and underscore wildcards, Q2 would
// match too, with X standing in for each of them. A match on the beginning of the text would add
// Q3, which has one more letter at the end.
TEST_F(ChartsServices, TheQuickListFindsOnlyLiteralMatchesUnderAnyLetterCase) {
    // The rows are inserted through the legacy data service under the same login, before the list
    // is first opened. The doubled quotes are SQL escapes, so the stored name is O'Hara with a
    // single quote.
    ExecuteSQL(*CoLegacyDataSvc::Create(Session->Message, Session->Channel),
               QStringLiteral("INSERT INTO ChAlrgQk (ALLERGYQUICKID, ALLERGYTO, ALLERGYTYPE) "
                              "VALUES ('Q1', 'O''Hara 100% a_b', 'O'), ('Q2', 'O''Hara 100X aXb', "
                              "'O'), ('Q3', 'O''Hara 100% a_bc', 'O'), ('Q4', 'Penicillin', 'D')"));
    // The same three searches run under both spellings of the service name and must give the same
    // rows, so a lookup that compared letter case would fail on the second pass.
    for (const QString &serviceName :
         {QStringLiteral("AllergyQuickSvc"), QStringLiteral("ALLERGYQUICKSVC")}) {
        SCOPED_TRACE(serviceName.toStdString());
        TRemoteTable list(*Session, serviceName, QStringLiteral("AllergyQuickManager"));
        EXPECT_EQ(list.KeysWhereAllergyIs(QStringLiteral("O'Hara 100% a_b")), QStringList{"Q1"});
        // Read as a pattern, a lone percent sign would match all four rows. As a literal it
        // matches none, because no row consists of that text alone.
        EXPECT_EQ(list.KeysWhereAllergyIs(QStringLiteral("%")), QStringList());
        // If this text were pasted between quotes in a statement, it would close the quote and add
        // a condition that is true for every row. Bound as a value, it is just a name that no row
        // has.
        EXPECT_EQ(list.KeysWhereAllergyIs(QStringLiteral("' OR '1'='1")), QStringList());
    }
    // A data service answers under any case, naming a table it does not have.
    TRemoteTable vaccinations(*Session, QStringLiteral("VACCINATIONSVC"),
                              QStringLiteral("VaccinationHistory"));
    // The error has to name the table. That shows the upper-case service name was resolved and the
    // request reached the service, which then did not know the table; a failed service lookup
    // could not report on it.
    const QString answer = Raised([&] { vaccinations.Table.Open(); });
    EXPECT_TRUE(answer.contains(u"Unknown table 'VaccinationHistory'")) << answer.toStdString();
}

TEST_F(ChartsServices, TheDIRECTPasswordStaysOnTheServerAndSendsAreAuditedAndRefused) {
    const auto exchange = CoHealthInfoExchangeSvc::Create(Session->Message, Session->Channel);
    // The password starts with a text of its own so that the empty result below proves the call
    // overwrote it. Starting from an empty string, a call that left the parameter alone would pass
    // as well.
    QString address, password = QStringLiteral("left over");
    exchange->GetDIRECTAddressSettings(address, password);
    EXPECT_EQ(address, "");
    EXPECT_EQ(password, "");

    // The address must come back as it was saved while the password still reads as empty, so a
    // client cannot tell from this answer whether a password is stored.
    exchange->SetDIRECTAddressSettings(QStringLiteral("clinic@direct.example"),
                                       QStringLiteral("s3cret"));
    exchange->GetDIRECTAddressSettings(address, password);
    EXPECT_EQ(address, "clinic@direct.example");
    EXPECT_EQ(password, "");
    // Reads the database file directly, past the services, because no service call here returns
    // the stored password and the test needs to see the column itself.
    LocalServerLogin::TDatabaseFile db(Server.DatabaseFile());
    const QStringList stored =
        db.Rows(QStringLiteral("SELECT DIRECTPASSWORD FROM ChDIRECTSettings"));
    // Exactly one settings row may exist after saving. The assertion is fatal because the next two
    // lines index into the list. They check that the value carries the KVSEAL1: prefix and that
    // the plain password does not appear in it.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].startsWith(u"KVSEAL1:"));
    EXPECT_FALSE(stored[0].contains(u"s3cret"));

    // The panel saves back the empty password it was given: the stored one stays.
    exchange->SetDIRECTAddressSettings(QStringLiteral("front@direct.example"), QString());
    // The address changes while the stored password must be identical to the text read earlier. An
    // empty password therefore means "keep what is there", and the rest of the settings are still
    // saved.
    exchange->GetDIRECTAddressSettings(address, password);
    EXPECT_EQ(address, "front@direct.example");
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT DIRECTPASSWORD FROM ChDIRECTSettings")), stored);

    // One refusal text serves all three ways of sending: from the exchange service, from a
    // referral and from the web connector. Each is called with its own key and address so that the
    // log rows checked at the end can be told apart.
    const QString refused =
        QStringLiteral("EROException: Sending DIRECT messages is not supported on this system");
    EXPECT_EQ(Raised([&] { exchange->SendCCDAViaDIRECT(7, QStringLiteral("doc@direct.example")); }),
              refused);
    EXPECT_EQ(Raised([&] {
                  Proxy<IReferralSvc>()->SendSummaryOfCareViaDIRECT(
                      QStringLiteral("R1"), QStringLiteral("specialist@direct.example"));
              }),
              refused);
    EXPECT_EQ(Raised([&] {
                  Proxy<IWebConnectorChartsSvc>()->SendHumanReadableViaDIRECT(
                      QStringLiteral("S1"), QStringLiteral("me@direct.example"));
              }),
              refused);
    // Making the summary looks up the referral and reports that R1 is missing. The send above used
    // the same R1 and got the refusal instead, so that answer does not depend on the referral
    // existing.
    EXPECT_EQ(Raised([&] { Proxy<IReferralSvc>()->GenerateSummaryOfCare(QStringLiteral("R1")); }),
              QStringLiteral("EROException: Referral R1 not found"));
    // A client's own entry without texts goes in as well.
    CoLogSvc::Create(Session->Message, Session->Channel)
        ->AddLogEntry(QStringLiteral("ACCESSSUMMARY"), QString(), QString(), 7, QString());
    // In SQL a comparison with NULL is never true, so a count of 1 also shows that the missing
    // description was stored as an empty text and not as NULL.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT COUNT(*) FROM DataLog WHERE TYPEID = "
                                     "'ACCESSSUMMARY' AND LOGDESCRIPTION = ''")),
              QStringList{"1"});
    // The refused sends must still leave one row each, in the order they were made. Rows joins the
    // columns with a bar, so an absent patient shows as two bars in a row:
    // "SendSummaryOfCareViaDIRECT||R1" has no patient and the key R1, while the first row has 7
    // both as patient and as key. The last column is the logged-in user, and the type filter
    // leaves out the ACCESSSUMMARY entry added above.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT SUBTYPEID, PATIENTID, PRIMARYKEYVALUES, "
                                     "LOGDESCRIPTION, USERID FROM DataLog WHERE TYPEID = "
                                     "'DIRECTSEND' ORDER BY LOGID")),
              (QStringList{"SendCCDAViaDIRECT|7|7|To doc@direct.example|1",
                           "SendSummaryOfCareViaDIRECT||R1|To specialist@direct.example|1",
                           "SendHumanReadableViaDIRECT||S1|To me@direct.example|1"}));
}

// Checks the accepting side with a real login: the library's plug-in ID and the client file
// KVCharts.kvp have to pass together. The next test takes the same pair through the refusing side.
TEST_F(ChartsServices, ALoginWithTheEMRModulePassesThePlugInCheck) {
    ExpectThePlugInCheckPasses(*Session, QLatin1String(ChartsLibraryPlugInID),
                               QStringLiteral("KVCharts.kvp"));
}

// A plain TEST without the fixture, so no server is started and nobody logs in; the check is run
// on lists built in the test.
TEST(ChartsPlugInCheck, AServerWithoutTheLibraryFailsNamingTheModule) {
    ExpectTheCheckNamesTheModuleUntilItsLibraryIsOffered(QLatin1String(ChartsLibraryPlugInID),
                                                         QStringLiteral("KVCharts.kvp"),
                                                         QStringLiteral("KVSvrCharts"));
    // With nothing on the list there is nothing to miss, so the check passes even though its
    // second argument is null.
    QString failed;
    EXPECT_TRUE(CheckClientPlugIns(TZOLTServerPlugInCheckList(), nullptr, failed));
}
