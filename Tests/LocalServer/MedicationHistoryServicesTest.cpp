// Medication history and prescription benefits requests on KVLocalServer with clients that skip
// the windows: a saved history request goes out as one SCRIPT history request and stays pending
// until the agent hands in its response; a benefits request goes out as an X12 270 that the X12
// reader reads whole, and its 271 completes it; the managers' searches by status and patient.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "ServiceTableClient.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "EDI/uANSIX12v5010Reader.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "RO/Proxy.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::TSession;

// Each test saves a row through an editor's service table as the administrator, then reads the
// server's database file directly to see which EDI file the save produced. It next plays the EDI
// agent: a separate session registers a client unit and hands in a response for a profile. The
// response must carry the identifier read from the saved request, because that is how it is tied
// to its row. A last query on the file checks that the request row now holds a response.
const QString MhHistoryProfile = QStringLiteral("D0E0D0E0D0E0D0E0D0E0D0E0D0E0D011");
const QString MhBenefitsProfile = QStringLiteral("D0E0D0E0D0E0D0E0D0E0D0E0D0E0D012");

class MedicationHistoryServices : public ::testing::Test {
protected:
    // The fatal assertions matter here: when one fails in SetUp, GoogleTest doesn't run the test
    // body, so no test goes on with a missing practice or a session that isn't logged in.
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Admin = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Admin->LoggedIn);
        // Both profiles are linked to the same client ID. OR IGNORE lets the statement pass when a
        // link already exists.
        Exec(QStringLiteral("INSERT OR IGNORE INTO EDIClientProfiles (EDICLIENTID, EDIPROFILEID) "
                            "VALUES ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0C001', '%1'), "
                            "('D0E0D0E0D0E0D0E0D0E0D0E0D0E0C001', '%2')")
                 .arg(MhHistoryProfile, MhBenefitsProfile));
    }
    // Opens the database file anew for each call and goes past the services, so a test sees what
    // the server has really stored rather than what a service reports.
    QStringList Rows(const QString &Sql) {
        return LocalServerLogin::TDatabaseFile(Server.DatabaseFile()).Rows(Sql);
    }
    void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile(Server.DatabaseFile()).Exec(Sql);
    }
    // One new row of the editor's table, sent as the editor's save sends it.
    void Save(const char *Service, const char *Table, const char *Key,
              const std::vector<std::pair<const char *, Variant>> &Values) {
        // Opened with an empty key, as for a new record. Insert gives back the exception's text
        // instead of throwing, so a refused save is reported here and the test still runs on.
        TServiceTable Editor(*Admin, QLatin1String(Service), QLatin1String(Table));
        Editor.Open(QLatin1String(Key), QString());
        EXPECT_EQ(Editor.Insert(Values), "no exception");
    }
    // Asks for waiting files as the agent does: a session of its own, the unit registered first,
    // then the check for one profile. The caller owns the returned list.
    std::unique_ptr<TEDIFiles> Outgoing(const QString &Profile) {
        TSession Agent(Server);
        TEDIClient Unit;
        Unit.SetEDIClientUnitID(QStringLiteral("FRONT-OFFICE-1"));
        EXPECT_TRUE(
            CoEDIClientRegisterSvc::Create(Agent.Message, Agent.Channel)->RegisterClient(&Unit));
        return CoEDIClientSvc::Create(Agent.Message, Agent.Channel)->CheckForOutgoing(Profile);
    }
    // Delivers one uncompressed file to the server in a fresh agent session. Format names the kind
    // of response, and Bytes goes in unchanged. Nothing is returned, so callers check the effect
    // in the database.
    void HandIn(const QString &Profile, const QString &Format, const QByteArray &Bytes) {
        TSession Agent(Server);
        TEDIClient Unit;
        Unit.SetEDIClientUnitID(QStringLiteral("FRONT-OFFICE-1"));
        CoEDIClientRegisterSvc::Create(Agent.Message, Agent.Channel)->RegisterClient(&Unit);
        TEDIFiles Files;
        TEDIFile *File = Files.Add();
        File->SetEDIFileName(QStringLiteral("response"));
        File->SetFormatID(Format);
        File->SetEDIFileCompressionType(QStringLiteral("N"));
        File->SetEDIFileData(new TROBinaryMemoryStream(Bytes));
        CoEDIClientSvc::Create(Agent.Message, Agent.Channel)->ProcessFiles(Profile, &Files);
    }

    // Server is declared before Admin because members are destroyed in reverse order: the session
    // ends while its server still exists.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Admin;
};

} // namespace

TEST_F(MedicationHistoryServices, AHistoryRequestGoesOutOnceAndItsResponseCompletesIt) {
    // ALLDATES is F, so the date range counts. The dates are day numbers from 1899-12-30: 46023 is
    // 2026-01-01, and 46385, 362 days later, is 2026-12-29, the two dates looked for in the XML
    // below.
    Save("MedicationHistorySvc", "MedicationHistoryRequestEditor", "MEDICATIONHISTORYREQUESTID",
         {{"MEDICATIONHISTORYREQUESTID",
           Variant(QStringLiteral("MH0000000000000000000000000000A1"))},
          {"PATIENTID", Variant(7)},
          {"DOCTORID", Variant(2)},
          {"ALLDATES", Variant(QStringLiteral("F"))},
          {"STARTDATE", Variant(TDateTime(46023.0))},
          {"ENDDATE", Variant(TDateTime(46385.0))},
          {"CONSENTTYPE", Variant(QStringLiteral("Y"))}});
    // COALESCE is needed because one NULL would turn the whole concatenated text into NULL. The
    // inner join gives no row when the save wrote no EDI file. The XML comes last so that a bar
    // inside it can't shift the other fields.
    const QStringList Sent = Rows(QStringLiteral(
        "SELECT r.MESSAGEID || '|' || (r.USERID > 0) || '|' || "
        "COALESCE(r.MEDICATIONHISTORYRESPONSEID, "
        "'pending') || '|' || CAST(f.EDIFILEDATA AS TEXT) FROM CHMEDHXREQUEST r JOIN EDIFiles f ON "
        "f.EDIFILEID = r.EDIFILEID WHERE r.MEDICATIONHISTORYREQUESTID = "
        "'MH0000000000000000000000000000A1'"));
    // Fatal, since first() on an empty list below would be undefined.
    ASSERT_EQ(Sent.size(), 1);
    const QString MessageID = Sent.first().section(u'|', 0, 0);
    EXPECT_EQ(Sent.first().section(u'|', 1, 2), "1|pending");
    // Without an end index, section takes everything from the fourth field on, including any
    // further bars.
    const QString Xml = Sent.first().section(u'|', 3);
    for (const char *Part :
         {"<RxHistoryRequest>", "<StartDate>2026-01-01</StartDate>",
          "<EndDate>2026-12-29</EndDate>", "<Consent>Y</Consent>", "<LastName>Chen</LastName>"})
        EXPECT_TRUE(Xml.contains(QLatin1String(Part))) << Part;
    EXPECT_EQ(Outgoing(MhHistoryProfile)->Count(), 1);

    // The message ID read from the saved request is the only reference to that request in this
    // otherwise empty response.
    HandIn(
        MhHistoryProfile, QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B12"),
        QStringLiteral("<?xml version=\"1.0\"?><Message "
                       "xmlns=\"http://www.ncpdp.org/schema/SCRIPT\"><Header><RelatesToMessageID>"
                       "%1</RelatesToMessageID></Header><Body><RxHistoryResponse/></Body>"
                       "</Message>")
            .arg(MessageID)
            .toUtf8());
    // Counts 1 only if the request's response ID matches a stored response row; an ID still NULL
    // joins nothing and gives 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHMEDHXREQUEST r JOIN CHMEDHXRESPONSE x ON "
                                  "x.MEDICATIONHISTORYRESPONSEID = r.MEDICATIONHISTORYRESPONSEID "
                                  "WHERE r.MEDICATIONHISTORYREQUESTID = "
                                  "'MH0000000000000000000000000000A1'")),
              QStringList{"1"});
}

TEST_F(MedicationHistoryServices, ABenefitsRequestGoesOutAsA270ThatReadsWholeAndIts271CompletesIt) {
    Save("PrescriptionBenefitsSvc", "PrescriptionBenefitsRequestEditor",
         "PRESCRIPTIONBENEFITREQUESTID",
         {{"PRESCRIPTIONBENEFITREQUESTID",
           Variant(QStringLiteral("PB0000000000000000000000000000A1"))},
          {"PATIENTID", Variant(10)},
          {"DOCTORID", Variant(2)},
          {"REQUESTDATE", Variant(TDateTime(46385.5))}});
    const QStringList Sent =
        Rows(QStringLiteral("SELECT r.TRACENUMBER || '|' || CAST(f.EDIFILEDATA AS TEXT) FROM "
                            "CHRXBENEFITREQUEST r JOIN EDIFiles f ON f.EDIFILEID = r.EDIFILEID "
                            "WHERE r.PRESCRIPTIONBENEFITREQUESTID = "
                            "'PB0000000000000000000000000000A1'"));
    ASSERT_EQ(Sent.size(), 1);
    const QString Trace = Sent.first().section(u'|', 0, 0);
    // The demo's requests have taken the first numbers.
    EXPECT_EQ(Trace, "100000003");
    // The buffer reads Bytes in place, so Bytes must outlive it and stay unchanged while the
    // reader runs.
    QByteArray Bytes = Sent.first().section(u'|', 1).toLatin1();
    QBuffer Device(&Bytes);
    Device.open(QIODevice::ReadOnly);
    TANSIX12v5010Reader Reader(Device);
    TANSIX12v5010Segment Segment;
    QStringList IDs;
    // An exception from the reader becomes a failure showing its message and the first 200 bytes;
    // the segments read so far are still compared below.
    try {
        while (Reader.Next(Segment))
            IDs << QString::fromLatin1(Segment.ID().toByteArray());
    } catch (const Exception &E) {
        ADD_FAILURE() << E.Message().toStdString() << "\n" << Bytes.left(200).toStdString();
    }
    // ISA, GS and ST open the envelopes that SE, GE and IEA close in reverse. The three HL levels
    // between them are the information source, the receiver and the subscriber, whose trace, name,
    // birth data, date and inquiry follow. The comparison is exact, so a missing, extra or
    // misplaced segment fails.
    EXPECT_EQ(IDs, (QStringList{"ISA", "GS", "ST", "BHT", "HL", "NM1", "HL", "NM1", "HL", "TRN",
                                "NM1", "DMG", "DTP", "EQ", "SE", "GE", "IEA"}));
    EXPECT_TRUE(Bytes.contains("TRN*1*" + Trace.toLatin1()));
    EXPECT_TRUE(Bytes.contains("NM1*IL*1*Raman*Priya"));

    // Reuses a response already stored with the demo practice as the template for the answer, so
    // at least one must exist.
    QByteArray Answer = Rows(QStringLiteral("SELECT CAST(RESPONSEDATA AS TEXT) FROM "
                                            "CHRXBENEFITRESPONSE"))
                            .first()
                            .toLatin1();
    // The stored answer carries trace 100000002; putting in 100000003 makes it answer the request
    // saved above. Both have nine digits, so the length stays the same.
    Answer.replace("100000002", Trace.toLatin1());
    HandIn(MhBenefitsProfile, QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B13"), Answer);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PRESCRIPTIONBENEFITRESPONSEID IS NOT NULL FROM "
                                  "CHRXBENEFITREQUEST WHERE PRESCRIPTIONBENEFITREQUESTID = "
                                  "'PB0000000000000000000000000000A1'")),
              QStringList{"1"});
}
