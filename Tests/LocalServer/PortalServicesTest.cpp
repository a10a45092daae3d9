// The services around a patient and the portal: alerts by location and in full, their
// deletion, the meaningful-use settings and their check, messages marked read, the user's items
// and the web connectors under both service names.

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::ExecuteSQL;
using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// Runs the client's service proxies against a server that holds the demo practice, and checks both
// what a call returns or raises and what it leaves in the database. SetUp logs a session in and
// opens the data service on it; the tests plant rows through that service or straight in the
// database file, then create the service under test on the same message and channel. The server is
// a plain member, so each test starts with its own and rows left by one test do not reach another.
class PortalServices : public ::testing::Test {
protected:
    // The login follows the practice data, and Data comes last because it is created on the
    // session's message and channel. When an ASSERT fails here, gtest does not run the test body,
    // so no test goes on with Session or Data unset.
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Session = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Session->LoggedIn);
        Data = CoLegacyDataSvc::Create(Session->Message, Session->Channel);
    }

    // Opens the database file anew for each call and bypasses the services, so a check sees what
    // was stored and not what a proxy reports.
    QStringList Rows(const QString &Sql) {
        TDatabaseFile Db(Server.DatabaseFile());
        return Db.Rows(Sql);
    }

    // Gives one line per entry, message|location|show type. An alert shown in two places is two
    // entries and so two lines; one without any location ends in two bare bars, as in "No
    // locations||".
    static QStringList Lines(const TPatientAlerts &Alerts) {
        QStringList Result;
        for (int i = 0; i < Alerts.Count(); ++i)
            Result << Alerts[i]->PatientAlertMessage() + QLatin1Char('|') +
                          Alerts[i]->PatientAlertShowPlugInID() + QLatin1Char('|') +
                          Alerts[i]->PatientAlertShowType();
        return Result;
    }

    // The order of these members counts: they are destroyed from the last to the first, so Data
    // goes before the session it was created on, and the session before its server.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Session;
    TInterfacePtr<ILegacyDataSvc> Data;
};

TEST_F(PortalServices, AlertsComeByLocationOrWholeWithTheRecordsOfOneAlertTogether) {
    ExecuteSQL(*Data, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName) "
                                     "VALUES (300, 'Ana', 'Ng')"));
    // Patient 5 gets three alerts, of which A3 will have no location; B1 belongs to patient 300
    // and must stay out of every list asked for patient 5.
    ExecuteSQL(*Data, QStringLiteral(
                          "INSERT INTO PATALERT (PatientAlertID, PatientID, PatientAlertMessage, "
                          "PATIENTALERTTYPE, FONTBOLD, FONTCOLOR, BACKGROUNDCOLOR) VALUES "
                          "('A1', 5, 'Allergic to latex', 'W', 'T', 255, 65535), "
                          "('A2', 5, 'Needs interpreter', 'I', 'F', 0, 16777215), "
                          "('A3', 5, 'No locations', 'X', 'F', 0, 0), "
                          "('B1', 300, 'Other patient', 'E', 'F', 0, 0)"));
    // A1 is shown at LOC1 under two types and at LOC2 under one. S4 is inserted after the record
    // of A2, so a list in plain insertion order would tear the records of A1 apart.
    ExecuteSQL(*Data, QStringLiteral(
                          "INSERT INTO PATALERTSHOW VALUES ('S1', 'A1', 'LOC1', 'N'), "
                          "('S2', 'A1', 'LOC1', 'P'), ('S3', 'A2', 'LOC2', 'N'), "
                          "('S4', 'A1', 'LOC2', 'P'), ('S5', 'B1', 'LOC1', 'N')"));
    auto Alerts = CoPatientAlertSvc::Create(Session->Message, Session->Channel);

    // S5 is at LOC1 as well, but it belongs to patient 300; what remains is A1 twice, once for
    // each of its types there.
    const std::unique_ptr<TPatientAlerts> AtOne = Alerts->GetByPlugInID(5, QStringLiteral("LOC1"));
    EXPECT_EQ(Lines(*AtOne),
              (QStringList{"Allergic to latex|LOC1|N", "Allergic to latex|LOC1|P"}));
    EXPECT_TRUE((*AtOne)[0]->PatientAlertFontBold());
    EXPECT_EQ((*AtOne)[0]->PatientAlertFontColor(), 255);
    EXPECT_EQ((*AtOne)[0]->PatientAlertBackgroundColor(), 65535);

    // The full list keeps the three records of A1 together although S3 was inserted between them,
    // and it still holds A3, which has no record in PATALERTSHOW.
    EXPECT_EQ(Lines(*Alerts->GetAll(5)),
              (QStringList{"Allergic to latex|LOC1|N", "Allergic to latex|LOC1|P",
                           "Allergic to latex|LOC2|P", "Needs interpreter|LOC2|N",
                           "No locations||"}));

    // Deleting the alert takes S1, S2 and S4 with it, which leaves S3 and S5. A second call
    // raises, so a caller can tell a deletion from an ID that is not there.
    Alerts->Delete(QStringLiteral("A1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTALERTSHOWID FROM PATALERTSHOW ORDER BY 1")),
              (QStringList{"S3", "S5"}));
    EXPECT_TRUE(Raised([&] { Alerts->Delete(QStringLiteral("A1")); }).contains("does not exist"));

    // The patient's alerts go with him.
    ExecuteSQL(*Data, QStringLiteral("DELETE FROM Patients WHERE PatientID = 300"));
    // B1 was the one alert of patient 300, and A1 was deleted above.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientAlertID FROM PATALERT ORDER BY 1")),
              (QStringList{"A2", "A3"}));
}

TEST_F(PortalServices, MeaningfulUseSettingsNeedTheAdministrativeRightAndAreChecked) {
    auto MU = CoMeaningfulUseSvc::Create(Session->Message, Session->Channel);
    std::unique_ptr<TMeaningfulUseSettings> Settings = MU->GetMeaningfulUseSettings();
    EXPECT_EQ(Settings->ChildhoodImmunizationStatusCalculationTypeID(), QStringLiteral("T"));
    std::unique_ptr<TMeaningfulUseVerifyList> Problems = MU->VerifyConfig();
    // An ASSERT and not an EXPECT, because the next line indexes the list.
    ASSERT_EQ(Problems->Count(), 2);
    EXPECT_EQ((*Problems)[0]->ResultMessage(), QStringLiteral("No lab result folder is set."));

    // A chart folder, a missing one; an inactive billing folder is no chart folder.
    MU->SetLabResultFolderID(QStringLiteral("0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E24"));
    // The setter takes an ID that names no chart folder and the settings return it as given; it is
    // VerifyConfig that reports it further down.
    MU->SetRadiologyReportFolderID(QStringLiteral("0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E27"));
    MU->SetChildhoodImmunizationStatusCalculationTypeID(QStringLiteral("C"));
    Settings = MU->GetMeaningfulUseSettings();
    EXPECT_EQ(Settings->LabResultFolderID(), QStringLiteral("0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E24"));
    EXPECT_EQ(Settings->RadiologyResultsFolderID(),
              QStringLiteral("0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E27"));
    EXPECT_EQ(Settings->ChildhoodImmunizationStatusCalculationTypeID(), QStringLiteral("C"));
    // Two problems have become one: the lab folder now passes and the radiology folder is set but
    // not found.
    Problems = MU->VerifyConfig();
    ASSERT_EQ(Problems->Count(), 1);
    EXPECT_EQ((*Problems)[0]->ResultType(), TMeaningfulUseVerifyResultType::rtError);
    EXPECT_EQ((*Problems)[0]->ResultMessage(),
              QStringLiteral("The radiology report folder does not exist."));
    // Unlike a folder ID, the calculation type is checked when it is set.
    EXPECT_TRUE(Raised([&] {
                    MU->SetChildhoodImmunizationStatusCalculationTypeID(QStringLiteral("Z"));
                }).contains("Unknown calculation type"));

    TSession FrontDesk(Server, QStringLiteral("frontdesk"),
                       LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    auto Theirs = CoMeaningfulUseSvc::Create(FrontDesk.Message, FrontDesk.Channel);
    // An empty ID would clear the folder if it got through. The raised text starts with the
    // exception's class name, and reading the settings again on the first session shows the folder
    // unchanged.
    EXPECT_TRUE(Raised([&] { Theirs->SetLabResultFolderID(QString()); })
                    .startsWith("EZOLTPermissionDenied"));
    EXPECT_EQ(MU->GetMeaningfulUseSettings()->LabResultFolderID(),
              QStringLiteral("0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E24"));
}

// The demo practice's 2024: Helen Whitfield billed Marco (1), Samuel Okoye billed Priya (10)
// and saw Linda (7), who has her problems, medications, allergy and a handout.
TEST_F(PortalServices, MeaningfulUseCountsThePatientsEachProviderSawInThePeriod) {
    {
        // The block closes this direct use of the database before the service does its counting.
        TDatabaseFile Db(Server.DatabaseFile());
        // Thomas (5) seen by Whitfield in the last moments of the period, and once after it;
        // Marco wrote to the practice in the period; Priya has a pharmacy on file.
        Db.Exec(QStringLiteral(
            "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, DOCTORID) VALUES "
            "(900, 5, 45657.99, 1), (901, 6, 45658, 1)"));
        // M1 is incoming and counts for Marco. M2 went out to Priya, so it must not count for her.
        Db.Exec(QStringLiteral("INSERT INTO PATIENTMESSAGE (PATIENTMESSAGEID, PATIENTID, "
                               "MESSAGEDATE, MESSAGEDIRECTION) VALUES ('M1', 1, 45444, 'I'), "
                               "('M2', 10, 45444, 'O')"));
        Db.Exec(QStringLiteral("UPDATE Patients SET PharmacyID = 'P1' WHERE PatientID = 10"));
    }
    auto MU = CoMeaningfulUseSvc::Create(Session->Message, Session->Channel);
    // A time of day on the end date changes nothing.
    const std::unique_ptr<TMeaningfulUseResults> Year =
        MU->GetResults(TDateTime(45292), TDateTime(45657.25));
    // Reduces a list to its IDs, so one comparison covers both which metrics there are and their
    // order. The indexes used below, such as 4 for the vital signs, rest on that order.
    const auto Ids = [](const TMeaningfulUseMetricList &List) {
        QStringList Result;
        for (int I = 0; I < List.Count(); ++I)
            Result << List[I]->ID();
        return Result;
    };
    EXPECT_EQ(Ids(*Year->Stage1CoreMetrics()),
              (QStringList{"S1C-PROBLEMS", "S1C-MEDICATIONS", "S1C-ALLERGIES", "S1C-DEMOGRAPHICS",
                           "S1C-VITALS"}));
    EXPECT_EQ(Ids(*Year->Stage1MenuMetrics()), QStringList{"S1M-EDUCATION"});
    EXPECT_EQ(Ids(*Year->Stage2CoreMetrics()),
              (QStringList{"S2C-DEMOGRAPHICS", "S2C-PORTAL", "S2C-MESSAGING", "S2C-EDUCATION"}));
    EXPECT_EQ(Ids(*Year->Stage2MenuMetrics()), QStringList{"S2M-PHARMACY"});

    // "numerator/denominator percentage met" of the office, then each provider's by name.
    const auto Figures = [](const TMeaningfulUseMetric &Metric) {
        // Provider data goes through the same lambda as the office's, so both print alike: 1 of 4
        // that misses its threshold reads "1/4 25 not".
        const auto Line = [](const TMeaningfulUseMetricData &Data) {
            return QStringLiteral("%1/%2 %3 %4")
                .arg(Data.Numerator())
                .arg(Data.Denominator())
                .arg(Data.Percentage().ToString())
                .arg(QLatin1String(Data.MeetsThreshold() ? "met" : "not"));
        };
        // The office line comes first even when there is no provider, so the result is never
        // empty.
        QStringList Result{Line(*Metric.OfficeData())};
        for (int I = 0; I < Metric.DoctorData()->Count(); ++I) {
            const TMeaningfulUseMetricDoctorData &Doctor = *(*Metric.DoctorData())[I];
            Result << QStringLiteral("%1 (%2): ").arg(Doctor.DoctorName()).arg(Doctor.DoctorID()) +
                          Line(Doctor);
        }
        return Result;
    };
    // This refers into Year, which therefore has to stay alive for as long as the reference is
    // used.
    const TMeaningfulUseMetric &Problems = *(*Year->Stage1CoreMetrics())[0];
    EXPECT_EQ(Problems.Description(), QStringLiteral("Maintain an up-to-date problem list"));
    EXPECT_EQ(Problems.RequirementThreshold(), Currency(80));
    // Four patients were seen: Marco and Thomas by Whitfield, Priya and Linda by Okoye. Linda
    // alone has a problem list, so the office has 1/4 = 25 and Okoye 1/2 = 50, both under 80.
    // Thomas counts at 45657.99 although the end was given as 45657.25; the encounter at 45658 is
    // already the next day.
    EXPECT_EQ(Figures(Problems), (QStringList{"1/4 25 not", "Helen Whitfield (1): 0/2 0 not",
                                              "Samuel Okoye (2): 1/2 50 not"}));
    // The vital-signs flags the server keeps: Marco's and Linda's sets hold all four.
    EXPECT_EQ(Figures(*(*Year->Stage1CoreMetrics())[4]),
              (QStringList{"2/4 50 not", "Helen Whitfield (1): 1/2 50 not",
                           "Samuel Okoye (2): 1/2 50 not"}));
    // The same 25 percent that missed the problem list's threshold meets the one for education, so
    // the threshold is the metric's own.
    EXPECT_EQ(Figures(*(*Year->Stage1MenuMetrics())[0]),
              (QStringList{"1/4 25 met", "Helen Whitfield (1): 0/2 0 not",
                           "Samuel Okoye (2): 1/2 50 met"}));
    // Marco's incoming message is the one that counts, hence 1/2 for Whitfield and 0/2 for Okoye.
    EXPECT_EQ(Figures(*(*Year->Stage2CoreMetrics())[2]),
              (QStringList{"1/4 25 met", "Helen Whitfield (1): 1/2 50 met",
                           "Samuel Okoye (2): 0/2 0 not"}));
    // Practice-wide: the active patients, no provider rows.
    const QString Active =
        TDatabaseFile(Server.DatabaseFile())
            .Rows(QStringLiteral("SELECT count(*) FROM Patients WHERE PatientInactive <> 'T'"))
            .value(0);
    // The denominator is compared with a count taken from the database, so the check does not
    // depend on how many patients the demo practice has.
    const TMeaningfulUseMetric &Pharmacy = *(*Year->Stage2MenuMetrics())[0];
    EXPECT_EQ(Pharmacy.OfficeData()->Denominator(), Active.toInt());
    EXPECT_EQ(Pharmacy.OfficeData()->Numerator(), 1);
    EXPECT_EQ(Pharmacy.DoctorData()->Count(), 0);

    // One in three: the percentage rounded to the ten-thousandth.
    const std::unique_ptr<TMeaningfulUseResults> March =
        MU->GetResults(TDateTime(45292), TDateTime(45444));
    // A Currency holds ten-thousandths, so the raw 333333 is 33.3333, which is 100 / 3 cut to four
    // places.
    EXPECT_EQ((*March->Stage1CoreMetrics())[0]->OfficeData()->Percentage(),
              Currency::FromRaw(333333));

    // Nobody seen: zeros, nothing met, no providers.
    const std::unique_ptr<TMeaningfulUseResults> Empty =
        MU->GetResults(TDateTime(32874), TDateTime(33238));
    // With a denominator of 0 the percentage is 0 and not an error, and the single line shows that
    // no provider is listed.
    EXPECT_EQ(Figures(*(*Empty->Stage1CoreMetrics())[0]), QStringList{"0/0 0 not"});
}

TEST_F(PortalServices, OnlyIncomingMessagesAreMarkedRead) {
    ExecuteSQL(*Data, QStringLiteral(
                          "INSERT INTO PATIENTMESSAGE (PATIENTMESSAGEID, PATIENTID, "
                          "MESSAGESUBJECT, MESSAGEDIRECTION, BEENREAD) VALUES ('IN1', 5, 'Refill', "
                          "'I', 'F'), ('OUT1', 5, 'RE: Refill', 'O', 'F')"));
    auto Messages = CoPatientMessageSvc::Create(Session->Message, Session->Channel);
    Messages->MarkAsRead(QStringLiteral("IN1"));
    // OUT1 exists, but it is refused just as an unknown ID would be described: there is no
    // incoming message of that ID.
    EXPECT_TRUE(Raised([&] { Messages->MarkAsRead(QStringLiteral("OUT1")); })
                    .contains("no incoming patient message"));
    // ID and flag are joined into one text, so IN1T is the message now read and OUT1F the one the
    // refused call left alone.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTMESSAGEID || BEENREAD FROM PATIENTMESSAGE ORDER "
                                  "BY 1")),
              (QStringList{"IN1T", "OUT1F"}));
}

TEST_F(PortalServices, ItemsAreTheSessionUsersNewestUpdateFirst) {
    // Moves one existing update to 46100, later than the 46003 of the other item, so the expected
    // order comes from the update's date.
    ExecuteSQL(*Data, QStringLiteral("UPDATE ITEMUPDATES SET ITEMUPDATEDATE = 46100 WHERE "
                                     "ITEMUPDATEID = '7D2B1F3C0E9A4F8B9C4D3E2F1A0B9C83'"));
    auto Items = CoItemsSvc::Create(Session->Message, Session->Channel);
    std::unique_ptr<TItemList> Mine = Items->GetItems();
    ASSERT_EQ(Mine->Count(), 2) << "the front desk's item is not the administrator's";
    EXPECT_EQ((*Mine)[0]->ItemName(), QStringLiteral("Referral letter to sign"));
    EXPECT_DOUBLE_EQ(double((*Mine)[0]->LastUpdateDate()), 46100.0);
    EXPECT_EQ((*Mine)[1]->ItemName(), QStringLiteral("Lab results to review"));
    EXPECT_DOUBLE_EQ(double((*Mine)[1]->LastUpdateDate()), 46003.0);
    // The item is in the administrator's list although the front desk made its last update; whose
    // item it is does not follow from who touched it last.
    EXPECT_EQ((*Mine)[1]->LastUpdateUserName(), QStringLiteral("frontdesk"));

    std::unique_ptr<TItemDetails> Details = Items->GetItemDetails((*Mine)[1]->ItemID());
    ASSERT_EQ(Details->ItemUpdates()->Count(), 2);
    EXPECT_EQ((*Details->ItemUpdates())[0]->UserComments(),
              QStringLiteral("Results came in by fax."));
    ASSERT_EQ(Details->ItemAttachments()->Count(), 1);
    EXPECT_EQ((*Details->ItemAttachments())[0]->ObjManID(),
              QStringLiteral("A05E4C6F3B2D4C1E8F7A6B5C4D3E2F11"));
    // An ID that is not served raises; the caller does not get empty details.
    EXPECT_TRUE(Raised([&] {
                    Items->GetItemDetails(QStringLiteral("6C1A0E2B9D8F4E7A8B3C2D1E0F9A8B73"));
                }).contains("There is no item"));
}

TEST_F(PortalServices, WebConnectorsAreDeletedUnderThePortalAdministrationName) {
    ExecuteSQL(*Data, QStringLiteral("INSERT INTO WEBCONNECTOR (WEBCONNECTORID, WEBCONNECTORNAME, "
                                     "WEBCONNECTORUNITID) VALUES ('W1', 'Front', 'U1')"));
    // The proxy is built by hand because the service name has to be given here; the rest of the
    // calls go through the same interface.
    TInterfacePtr<IWebConnectorAdminSvc> Portal(NewInterfaced<TWebConnectorAdminSvc_Proxy>(
        Session->Message, Session->Channel, QStringLiteral("PortalServerAdminSvc")));
    // A connector that so far is just a row in the table has a status and does not raise.
    EXPECT_EQ(Portal->GetWebConnectorStatus(QStringLiteral("W1")), QStringLiteral("Not connected"));
    Portal->DeleteWebConnector(QStringLiteral("W1"));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM WEBCONNECTOR")).isEmpty());
    EXPECT_TRUE(Raised([&] { Portal->DeleteWebConnector(QStringLiteral("W1")); })
                    .contains("There is no web connector"));
}

} // namespace
