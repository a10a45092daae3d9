// Refill requests on KVLocalServer with clients that skip the windows: a renewal request the
// agent hands in becomes a request, its answer one RxRenewalResponse that xmllint accepts and
// whose values say what was answered; a request is answered once, by a user who holds "Refill
// Response", even when two sessions answer together; a NewRx goes out for an e-prescribed
// prescription, and the network's error about it reaches the user who routed it.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "QStringPrinting.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Proxy.h"

#include <QDate>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;
using A = TRefillResponseAction;

// HandIn and Outgoing both pass this profile, so a test fetches outgoing files from the same
// profile it delivers to.
const QString RfProfile = QStringLiteral("D0E0D0E0D0E0D0E0D0E0D0E0D0E0D010");
const QString RfXmlFormat = QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B11");
// A request that the demo practice from SetUp already holds, open and addressed to doctor 2. Tests
// that use it need no agent to hand one in first.
const QString RfDemoRequest = QStringLiteral("RF000000000000000000000000000001");
// Compared with the whole text that Raised returns, exception class and message together, so a
// change of wording on the server fails the tests that use it.
const QString RfAlready =
    QStringLiteral("ERefillRequestAlreadyRespondedTo: This refill has already been responded to "
                   "and cannot be responded to again.");

// Corner Drug asks Dr. Okoye to renew Priya's metformin; sent this morning.
QByteArray RenewalRequest(const QString &MessageID) {
    // Today's local date, because the first test compares the day stored for the request with
    // SQLite's current local day.
    const QString Sent = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T09:30:00");
    // The escaped ampersand and the umlaut are there on purpose: the first test expects both back
    // as plain characters in the database. The two-argument arg call fills both places in one
    // pass, so a percent sign inside MessageID would not be taken for another place.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Message xmlns=\"http://www.ncpdp.org/schema/SCRIPT\" version=\"010\" "
               "release=\"006\"><Header><To Qualifier=\"C\">KELVADEMO01</To>"
               "<From Qualifier=\"P\">1234567</From><MessageID>%1</MessageID>"
               "<SentTime>%2</SentTime><RxReferenceNumber>CD-9001</RxReferenceNumber>"
               "<PrescriberOrderNumber>E1000000000000000000000000000004</PrescriberOrderNumber>"
               "</Header><Body><RxRenewalRequest><Pharmacy><Identification><NCPDPID>1234567"
               "</NCPDPID></Identification><StoreName>Corner Drug</StoreName></Pharmacy>"
               "<Patient><Name><LastName>Raman</LastName><FirstName>Priya</FirstName></Name>"
               "</Patient><MedicationDispensed><DrugDescription>Metformin 500 mg "
               "tablet</DrugDescription><DrugCoded><ProductCode>10000030310</ProductCode>"
               "</DrugCoded><Quantity><Value>60</Value><PotencyUnitCode>C48542</PotencyUnitCode>"
               "</Quantity><Directions>Take 1 tablet twice daily &amp; with meals</Directions>"
               "<Refills><Qualifier>R</Qualifier><Value>3</Value></Refills><WrittenDate><Date>"
               "2024-03-01</Date></WrittenDate><Substitutions>0</Substitutions>"
               "<Note>Früh abgeholt</Note></MedicationDispensed></RxRenewalRequest></Body>"
               "</Message>")
        .arg(MessageID, Sent)
        .toUtf8();
}

// Builds the network's message about an earlier one. Kind becomes the element inside Body, and
// RelatesTo fills both the reference and the message's own ID: Answer("Error", "X") gives the ID
// ANS-X, a reference to X and an Error element. Code and description are the same for each kind,
// so a Verify carries them too.
QByteArray Answer(const char *Kind, const QString &RelatesTo) {
    return QStringLiteral("<?xml version=\"1.0\"?><Message "
                          "xmlns=\"http://www.ncpdp.org/schema/SCRIPT\"><Header><MessageID>ANS-%1"
                          "</MessageID><RelatesToMessageID>%1</RelatesToMessageID></Header><Body>"
                          "<%2><Code>900</Code><Description>Pharmacy not reachable</Description>"
                          "</%2></Body></Message>")
        .arg(RelatesTo, QLatin1String(Kind))
        .toUtf8();
}

// The defaults make {} an approval of 2 refills in the name of doctor 2. The tests fill it by
// position, so a reordered or inserted field changes the meaning of their braces.
struct TRfAnswer {
    A Action = A::rraApprove;
    // Takes -1 for an approval as needed (PRN); the case table below shows 0 refused for an
    // approval.
    int NewQuantity = 2;
    const char *Reason = "";
    const char *Notes = "";
    int Doctor = 2;
};

// Google Test makes a new object of this class for each test, so the server member, the
// administrator's session and the refill service are made anew each time.
class RefillServices : public ::testing::Test {
protected:
    // The practice has to be in place before the administrator logs in, and the service needs that
    // session's message and channel. A failed ASSERT here keeps the test body from running, so the
    // tests can use Admin and Refills without checking them.
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Admin = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Admin->LoggedIn);
        Refills = CoRefillSvc::Create(Admin->Message, Admin->Channel);
    }
    // Reads the server's database file directly, so a test sees what was stored and not what a
    // service reports. The queries join their columns with '|' into one string per row; in SQL one
    // NULL makes the whole string NULL, hence the COALESCE around columns that may be empty.
    QStringList Rows(const QString &Sql) {
        return LocalServerLogin::TDatabaseFile(Server.DatabaseFile()).Rows(Sql);
    }
    void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile(Server.DatabaseFile()).Exec(Sql);
    }
    // Sends one answer and returns the outcome as text: "no exception" when the call returns,
    // otherwise the exception's class and message. The service is a parameter so that other users'
    // sessions can answer through it. The caller picks ResponseID, which later turns up as the
    // message ID and in the name of the response file.
    static QString Respond(IRefillSvc &Svc, const QString &RequestID, const TRfAnswer &Answer,
                           const QString &ResponseID) {
        TRefillResponse R;
        R.SetRefillRequestID(RequestID);
        R.SetRefillResponseID(ResponseID);
        R.SetDoctorID(Answer.Doctor);
        R.SetResponseAction(Answer.Action);
        R.SetDenialReasonCode(QLatin1String(Answer.Reason));
        R.SetRefillNotes(QString::fromUtf8(Answer.Notes));
        // The quantity asked for stays at 3, as in RenewalRequest, so the default approval of 2
        // differs from it and a mix-up of the two would show in the stored and sent values.
        R.SetReqRefillQuantity(3);
        R.SetNewRefillQuantity(Answer.NewQuantity);
        return Raised([&] { Svc.RespondToRefill(&R); });
    }
    // The agent's session, registered as the demo agent that runs the ePrescribing profile.
    std::unique_ptr<TSession> Agent() {
        auto Session = std::make_unique<TSession>(Server);
        TEDIClient Unit;
        Unit.SetEDIClientUnitID(QStringLiteral("FRONT-OFFICE-1"));
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a session.
        EXPECT_TRUE(CoEDIClientRegisterSvc::Create(Session->Message, Session->Channel)
                        ->RegisterClient(&Unit));
        return Session;
    }
    // Delivers one uncompressed file. Nothing is returned: tests look for a refusal in the
    // ERRORMSG of the EDIFiles row with this name, so names have to differ within a test.
    static void HandIn(TSession &AgentSession, const QByteArray &Bytes, const QString &Name) {
        TEDIFiles Files;
        TEDIFile *File = Files.Add();
        File->SetEDIFileName(Name);
        File->SetFormatID(RfXmlFormat);
        File->SetEDIFileCompressionType(QStringLiteral("N"));
        File->SetEDIFileData(new TROBinaryMemoryStream(Bytes));
        CoEDIClientSvc::Create(AgentSession.Message, AgentSession.Channel)
            ->ProcessFiles(RfProfile, &Files);
    }
    static std::unique_ptr<TEDIFiles> Outgoing(TSession &AgentSession) {
        return CoEDIClientSvc::Create(AgentSession.Message, AgentSession.Channel)
            ->CheckForOutgoing(RfProfile);
    }
    // A user of a group of its own with these values.
    std::unique_ptr<TSession> UserWith(qint32 UserID, const QString &Name,
                                       const QList<QPair<QString, int>> &Values) {
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        // Derived from the user so that two users never share permissions: user 41 gets group 141,
        // user 42 group 142.
        const qint32 Group = UserID + 100;
        File.Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES "
                                 "(%1, '%2')")
                      .arg(Group)
                      .arg(Name));
        // Written before the login below, so the session starts with these permissions. A key that
        // is not listed gets no row for the group.
        for (const auto &[Key, Value] : Values)
            File.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, "
                                     "PermissionKey, PermissionValue) VALUES (%1, '%2', %3)")
                          .arg(Group)
                          .arg(Key)
                          .arg(Value));
        LocalServerLogin::AddUserWithAdministratorPassword(File, UserID, Name, Group);
        // The new user was given the administrator's password, so that password logs this user in.
        auto Session = std::make_unique<TSession>(Server, Name,
                                                  LocalServerLogin::AdministratorPassword(Server));
        EXPECT_TRUE(Session->LoggedIn);
        return Session;
    }

    // Members are destroyed in reverse order, so the service and the administrator's session go
    // before the server they talk to. Keep the server declared first.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Admin;
    TInterfacePtr<IRefillSvc> Refills;
};

// The values of the XPath expressions (with the prefix s for SCRIPT) over the file, one line
// each, as lxml reads them.
QStringList XPathValues(const QString &Path, const QStringList &Expressions) {
    QProcess Python;
    // With -c, Python puts the arguments after the script into sys.argv from index 1: the path
    // comes first, then the expressions. An XPath count comes back as a float and prints as 1.0,
    // while a node set prints as its texts joined by '|'.
    QStringList Args{
        QStringLiteral("-c"),
        QStringLiteral("import sys\nfrom lxml import etree\nt = etree.parse(sys.argv[1])\n"
                       "ns = {'s': 'http://www.ncpdp.org/schema/SCRIPT'}\n"
                       "for e in sys.argv[2:]:\n"
                       "    r = t.xpath(e, namespaces=ns)\n"
                       "    print(r if isinstance(r, (str, float, bool)) else '|'.join("
                       "x if isinstance(x, str) else (x.text or '') for x in r))\n"),
        Path};
    Args += Expressions;
    // The system's interpreter, which has the system's lxml (scripts/setup).
    const QString System = QStringLiteral("/usr/bin/python3");
    Python.start(QFile::exists(System) ? System : QStringLiteral("python3"), Args);
    // If Python does not start, lacks lxml or cannot parse the file, there is no output, the list
    // is empty and the caller's comparison fails.
    Python.waitForFinished(30000);
    // Skipping empty parts removes the piece after the last newline, but also the line of an
    // expression with an empty result. The list is then shorter than the expressions, which still
    // fails a comparison that expects a value for each.
    return QString::fromUtf8(Python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// Follows one request through its whole life: handed in, refused as a duplicate, read, approved,
// fetched as a file, closed to further answers and finally verified by the network.
TEST_F(RefillServices, ARenewalRequestFromTheAgentIsAnsweredOnceWithOneRxRenewalResponse) {
    const auto AgentSession = Agent();
    HandIn(*AgentSession, RenewalRequest(QStringLiteral("PHX-1")), QStringLiteral("renew.xml"));
    // SENTDATETIME counts days from 1899-12-30, which is Julian day 2415018.5. Noon on 2000-01-01
    // is Julian day 2451545, so the subtraction gives 36526.5 and the cast leaves day 36526. Only
    // the days are compared, so the 09:30 in the message does not matter.
    const QStringList Stored =
        Rows(QStringLiteral("SELECT REFILLREQUESTID || '|' || PATIENTID || '|' || DOCTORID || "
                            "'|' || STATUS || '|' || DISPREFILLSQTYQUAL || DISPREFILLS || '|' || "
                            "DISPDIRECTIONS || '|' || DISPNOTE || '|' || (CAST(SENTDATETIME AS "
                            "INTEGER) = CAST(julianday('now', 'localtime') - 2415018.5 AS "
                            "INTEGER)) FROM CHREFILLREQUEST WHERE MESSAGEID = 'PHX-1'"));
    ASSERT_EQ(Stored.size(), 1);
    // The server chose this ID, so it is cut off here and the remaining columns are compared as
    // one string.
    const QString RequestID = Stored.first().section(u'|', 0, 0);
    // Patient 10, doctor 2 and status O for open; R3 is the refill qualifier and value joined
    // without a bar. The closing 1 says the stored day is today.
    EXPECT_EQ(Stored.first().section(u'|', 1),
              QStringLiteral("10|2|O|R3|Take 1 tablet twice daily & with meals|Früh abgeholt|1"));
    // The same message again is reported, not stored twice.
    HandIn(*AgentSession, RenewalRequest(QStringLiteral("PHX-1")), QStringLiteral("again.xml"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHREFILLREQUEST WHERE MESSAGEID = "
                                  "'PHX-1'")),
              QStringList{"1"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ERRORMSG FROM EDIFiles WHERE ORIGINALFILENAME = "
                                  "'again.xml'")),
              QStringList{"The renewal request PHX-1 is stored already."});

    // Reading works only while the request is open; the same call is expected to raise further
    // down, once the answer is in.
    const auto Request = Refills->GetRefillRequest(RequestID);
    EXPECT_EQ(Request->PatientID(), 10);
    EXPECT_EQ(Request->DoctorID(), 2);
    EXPECT_EQ(Request->PharmacyID(), "A1B2C3D4E5F60718293A4B5C6D7E8F01");
    const QString ResponseID = QStringLiteral("AB000000000000000000000000000001");
    ASSERT_EQ(Respond(*Refills, RequestID, {A::rraApprove, 2, "", "Seen in clinic"}, ResponseID),
              "no exception");

    // The answer has already produced the file when the call returns, so it is fetched without
    // waiting.
    const auto Files = Outgoing(*AgentSession);
    ASSERT_EQ(Files->Count(), 1);
    EXPECT_EQ(Files->GetItems(0)->EDIFileName(), "RxRenewalResponse-" + ResponseID + ".xml");
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("response.xml"));
    {
        // The inner block closes the file and so flushes it before xmllint and Python open it by
        // path.
        QFile Out(Path);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Files->GetItems(0)->EDIFileData()->Bytes());
    }
    QProcess Lint;
    Lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Path});
    // Also false when xmllint is not installed, so the test stops here instead of reading the exit
    // code of a process that never ran.
    ASSERT_TRUE(Lint.waitForFinished(30000));
    EXPECT_EQ(Lint.exitCode(), 0) << Lint.readAllStandardError().toStdString();
    // The answer points back to PHX-1, and its To is the From of the request, 1234567. The refill
    // value is the 2 that was granted, not the 3 that was asked for.
    EXPECT_EQ(
        XPathValues(Path,
                    {"string(/s:Message/s:Header/s:RelatesToMessageID)",
                     "string(/s:Message/s:Header/s:MessageID)", "string(/s:Message/s:Header/s:To)",
                     "count(//s:RxRenewalResponse/s:Response/s:Approved)",
                     "string(//s:Response/s:Approved/s:Note)",
                     "string(//s:MedicationResponse/s:Refills/s:Qualifier)",
                     "string(//s:MedicationResponse/s:Refills/s:Value)",
                     "string(//s:Patient/s:Name/s:LastName)"}),
        (QStringList{"PHX-1", ResponseID, "1234567", "1.0", "Seen in clinic", "A", "2", "Raman"}));
    // Answered: the window's read and a second answer are both refused, nothing more is sent.
    EXPECT_EQ(Raised([&] { Refills->GetRefillRequest(RequestID); }), RfAlready);
    EXPECT_EQ(Respond(*Refills, RequestID, {}, QStringLiteral("AB000000000000000000000000000002")),
              RfAlready);
    // Still 1, which shows two things: the refused answer added no file, and fetching the first
    // one did not take it off the list.
    EXPECT_EQ(Outgoing(*AgentSession)->Count(), 1);
    // C for completed, 2 refills granted, doctor 2, and some user recorded as the one who
    // answered.
    EXPECT_EQ(Rows(QStringLiteral("SELECT STATUS || '|' || NEWREFILLQUANTITY || '|' || "
                                  "RESPONSEDOCTORID || '|' || (RESPONDEDBYUSERID > 0) FROM "
                                  "CHREFILLREQUEST WHERE REFILLREQUESTID = '%1'")
                       .arg(RequestID)),
              QStringList{"C|2|2|1"});
    // The network verifies the answer: its sender hears of it.
    HandIn(*AgentSession, Answer("Verify", ResponseID), QStringLiteral("verify.xml"));
    QStringList Told;
    QElapsedTimer Waited;
    Waited.start();
    // The notification may be written after ProcessFiles has returned, so the table is polled
    // every 50 ms for up to 10 seconds. On a timeout Told stays empty and the comparison below
    // fails.
    while (Told.isEmpty() && Waited.elapsed() < 10000) {
        QThread::msleep(50);
        // Data holds one NAME=value pair per line; replacing the newlines keeps each notification
        // in one comparable string.
        Told = Rows(QStringLiteral("SELECT PlugInID || '|' || NotificationType || '|' || "
                                   "replace(Data, char(10), ';') FROM Notifications WHERE "
                                   "PlugInID LIKE 'REFILL%'"));
    }
    EXPECT_EQ(Told, QStringList{"REFILLRESPONSEVERIFYRECEIVED|0|PATIENTID=10;REFILLRESPONSEID=" +
                                ResponseID});
}

// Runs a table of answers against the same demo request. A refused case must leave the row just as
// the reset made it, "O|||", so a half-written answer would show.
TEST_F(RefillServices, EachAnswerIsCheckedWholeBeforeAnythingIsWritten) {
    // The pairs mark the borders: 0 refills is refused but -1 passes, and a note of blanks counts
    // as no note while real text alone is enough. The stored action is 0 for approve, 1 for deny
    // and 2 for a denial with a new prescription to follow, which leaves status N instead of C.
    const struct {
        const char *Name;
        TRfAnswer Answer;
        const char *Raised;
        const char *Stored; // STATUS|RESPONSEACTION|DENIALREASONCODE|NEWREFILLQUANTITY
    } Cases[] = {
        {"approve 0 without PRN",
         {A::rraApprove, 0},
         "EROException: Dispensings must be greater than zero if approving.",
         "O|||"},
        {"deny without reason and note",
         {A::rraDeny, 0, "", "  "},
         "EROException: When denying a refill request, you must specify a denial reason and/or "
         "note.",
         "O|||"},
        {"deny with a reason", {A::rraDeny, 0, "AD"}, "no exception", "C|1|AD|"},
        {"deny with a note only", {A::rraDeny, 0, "", "Call the office"}, "no exception", "C|1||"},
        {"approve PRN", {A::rraApprove, -1}, "no exception", "C|0||-1"},
        {"deny, new to follow", {A::rraDenyNewToFollow, 0, "AG"}, "no exception", "N|2|AG|"},
        {"a reason not in the list",
         {A::rraDeny, 0, "AI"},
         "EROException: \"AI\" is not a denial "
         "reason.",
         "O|||"},
        {"in another prescriber's name",
         {A::rraApprove, 2, "", "", 1},
         "EROException: A refill request is answered in the name of the prescriber it was sent "
         "to.",
         "O|||"},
    };
    int Made = 0;
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Without this reset, the cases after the first accepted one would get RfAlready instead
        // of their own result.
        Exec(QStringLiteral("UPDATE CHREFILLREQUEST SET STATUS = 'O', REFILLRESPONSEID = NULL, "
                            "RESPONSEACTION = NULL, DENIALREASONCODE = NULL, NEWREFILLQUANTITY = "
                            "NULL WHERE REFILLREQUESTID = '%1'")
                 .arg(RfDemoRequest));
        // Each case gets a new response ID: the counter is padded to 30 digits after AC, so the
        // first is AC, 29 zeros and 1, 32 characters in all.
        EXPECT_EQ(Respond(*Refills, RfDemoRequest, Case.Answer,
                          QStringLiteral("AC%1").arg(++Made, 30, 10, QLatin1Char('0'))),
                  Case.Raised);
        EXPECT_EQ(Rows(QStringLiteral("SELECT STATUS || '|' || COALESCE(RESPONSEACTION, '') || "
                                      "'|' || COALESCE(DENIALREASONCODE, '') || '|' || "
                                      "COALESCE(NEWREFILLQUANTITY, '') FROM CHREFILLREQUEST "
                                      "WHERE REFILLREQUESTID = '%1'")
                           .arg(RfDemoRequest)),
                  QStringList{QLatin1String(Case.Stored)});
    }
    // One response file per answer taken, none for a refused one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM EDIFiles WHERE EDIFILETYPE = 'O' AND "
                                  "ORIGINALFILENAME LIKE 'RxRenewalResponse-%'")),
              QStringList{"4"});
}

// Two users try the same request. The clerk can read it but not answer it; the nurse, who also has
// REFILLRES, can.
TEST_F(RefillServices, OnlyAUserHoldingRefillResponseMayAnswerAndIsRecordedBesideTheDoctor) {
    const auto Clerk = UserWith(41, QStringLiteral("clerk"), {{"PRESCRIPTIONREFILLREQ", 15}});
    const auto ClerkRefills = CoRefillSvc::Create(Clerk->Message, Clerk->Channel);
    EXPECT_EQ(ClerkRefills->GetRefillRequest(RfDemoRequest)->DoctorID(), 2);
    EXPECT_EQ(Respond(*ClerkRefills, RfDemoRequest, {},
                      QStringLiteral("AD000000000000000000000000000001")),
              "EZOLTPermissionDenied: Responding to refill requests needs the permission "
              "\"Refill Response\".");
    // Still open after the refusal, which the nurse's answer below depends on.
    EXPECT_EQ(Rows(QStringLiteral("SELECT STATUS FROM CHREFILLREQUEST WHERE REFILLREQUESTID = "
                                  "'%1'")
                       .arg(RfDemoRequest)),
              QStringList{"O"});

    const auto Nurse =
        UserWith(42, QStringLiteral("nurse"), {{"PRESCRIPTIONREFILLREQ", 1}, {"REFILLRES", 17}});
    EXPECT_EQ(Respond(*CoRefillSvc::Create(Nurse->Message, Nurse->Channel), RfDemoRequest, {},
                      QStringLiteral("AD000000000000000000000000000002")),
              "no exception");
    // Doctor 2, in whose name the answer goes out, and user 42, who gave it, are stored in
    // separate columns.
    EXPECT_EQ(Rows(QStringLiteral("SELECT RESPONSEDOCTORID || '|' || RESPONDEDBYUSERID FROM "
                                  "CHREFILLREQUEST WHERE REFILLREQUESTID = '%1'")
                       .arg(RfDemoRequest)),
              QStringList{"2|42"});
}

TEST_F(RefillServices, OfTwoSessionsAnsweringTogetherOneGetsTheRequest) {
    // Each session is made, and answers, on its own thread; both start together.
    std::atomic<int> Ready = 0;
    // Hides the function Answer above within this test. The session and service are made before
    // the counter goes up, so a slow login on one thread cannot let the other answer long before
    // it.
    const auto Answer = [&](TRfAnswer Given, const QString &ResponseID) {
        TSession Session(Server);
        const auto Svc = CoRefillSvc::Create(Session.Message, Session.Channel);
        ++Ready;
        // Neither thread passes until both have counted themselves, which makes the two calls
        // overlap as closely as possible.
        while (Ready < 2)
            std::this_thread::yield();
        return Respond(*Svc, RfDemoRequest, Given, ResponseID);
    };
    // Each thread writes its own string, and they are read only after both joins, so they need no
    // lock.
    QString Taken, Other;
    std::thread First(
        [&] { Taken = Answer({}, QStringLiteral("AE000000000000000000000000000001")); });
    std::thread Second([&] {
        Other = Answer({A::rraDeny, 0, "AD"}, QStringLiteral("AE000000000000000000000000000002"));
    });
    First.join();
    Second.join();
    QStringList Results{Taken, Other};
    // Either thread may win. Sorting fixes the order, since the E of RfAlready comes before the n
    // of "no exception".
    Results.sort();
    EXPECT_EQ(Results, (QStringList{RfAlready, "no exception"}));
    // One file means that the session that lost did not send an answer before it was refused.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM EDIFiles WHERE ORIGINALFILENAME LIKE "
                                  "'RxRenewalResponse-%'")),
              QStringList{"1"});
}

// Routes a prescription, then lets the network report an error about it. The server has to find
// the prescription from the message ID alone.
TEST_F(RefillServices, ANewRxGoesOutAndItsErrorReachesTheUserWhoRoutedIt) {
    TProcessPrescriptionList List;
    TProcessPrescription *Item = List.Add();
    Item->SetMedicationID(QStringLiteral("E1000000000000000000000000000004"));
    Item->SetRouteMethod(TPrescriptionRouteMethod::rmEPrescribe);
    QString ReportID;
    CoPrescriptionSvc::Create(Admin->Message, Admin->Channel)
        ->ProcessPrescriptions(QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F01"), &List, ReportID);
    // The join drops an outbox row whose file is missing, so a size of 1 proves that both were
    // written and linked.
    const QStringList Sent = Rows(
        QStringLiteral("SELECT o.MESSAGEID || '|' || o.STATUS || '|' || f.ORIGINALFILENAME FROM "
                       "CHPRESCRIPTIONOUTBOX o JOIN EDIFiles f ON f.EDIFILEID = o.EDIFILEID"));
    ASSERT_EQ(Sent.size(), 1);
    const QString MessageID = Sent.first().section(u'|', 0, 0);
    EXPECT_EQ(Sent.first().section(u'|', 1), "S|NewRx-" + MessageID + ".xml");

    const auto AgentSession = Agent();
    HandIn(*AgentSession, Answer("Error", MessageID), QStringLiteral("error.xml"));
    // Refers to a message that was never sent, to show that such an answer is reported on its own
    // file.
    HandIn(*AgentSession, Answer("Status", QStringLiteral("NO-SUCH")), QStringLiteral("lost.xml"));
    // Sorted by name, error.xml comes before lost.xml: the first was matched and has no error
    // text, the second names the unknown ID.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COALESCE(ERRORMSG, '') FROM EDIFiles WHERE "
                                  "ORIGINALFILENAME IN ('error.xml', 'lost.xml') ORDER BY "
                                  "ORIGINALFILENAME")),
              (QStringList{"", "No message of this practice has the ID NO-SUCH."}));
    QStringList Told;
    QElapsedTimer Waited;
    Waited.start();
    while (Told.isEmpty() && Waited.elapsed() < 10000) {
        QThread::msleep(50);
        Told = Rows(QStringLiteral("SELECT PlugInID || '|' || NotificationType || '|' || "
                                   "replace(Data, char(10), ';') FROM Notifications WHERE "
                                   "PlugInID LIKE 'NEWRX%'"));
    }
    // The type is 1 for this error, where the verification in the first test has 0.
    EXPECT_EQ(Told, QStringList{"NEWRXERRORRECEIVED|1|PATIENTID=10;MEDICATIONID="
                                "E1000000000000000000000000000004"});
    // The outbox row moves from S to E once the error is matched to it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT STATUS FROM CHPRESCRIPTIONOUTBOX")), QStringList{"E"});
}

// Such a denial leaves the request at N. Only routing the prescription that carries the answer's
// ID closes it.
TEST_F(RefillServices, ADenialWithANewPrescriptionToFollowIsCompleteWhenThatPrescriptionGoesOut) {
    const QString ResponseID = QStringLiteral("AF000000000000000000000000000001");
    ASSERT_EQ(Respond(*Refills, RfDemoRequest, {A::rraDenyNewToFollow, 0, "AG"}, ResponseID),
              "no exception");
    EXPECT_EQ(Rows(QStringLiteral("SELECT STATUS FROM CHREFILLREQUEST WHERE REFILLREQUESTID = "
                                  "'%1'")
                       .arg(RfDemoRequest)),
              QStringList{"N"});
    // The prescription editor saved the new one with the answer's ID; the wizard routes it.
    Exec(QStringLiteral("UPDATE ChMed SET REFILLRESPONSEID = '%1' WHERE MEDICATIONID = "
                        "'E1000000000000000000000000000004'")
             .arg(ResponseID));
    TProcessPrescriptionList List;
    TProcessPrescription *Item = List.Add();
    Item->SetMedicationID(QStringLiteral("E1000000000000000000000000000004"));
    Item->SetRouteMethod(TPrescriptionRouteMethod::rmEPrescribe);
    QString ReportID;
    CoPrescriptionSvc::Create(Admin->Message, Admin->Channel)
        ->ProcessPrescriptions(QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F01"), &List, ReportID);
    // The same request has gone from N to C without a second call to RespondToRefill.
    EXPECT_EQ(Rows(QStringLiteral("SELECT STATUS FROM CHREFILLREQUEST WHERE REFILLREQUESTID = "
                                  "'%1'")
                       .arg(RfDemoRequest)),
              QStringList{"C"});
    // The cast turns the stored file bytes into text, so that the XML can be searched as a string.
    const QStringList NewRx = Rows(QStringLiteral(
        "SELECT CAST(f.EDIFILEDATA AS TEXT) FROM CHPRESCRIPTIONOUTBOX o JOIN EDIFiles f ON "
        "f.EDIFILEID = o.EDIFILEID"));
    ASSERT_EQ(NewRx.size(), 1);
    // The new prescription refers to a message ID from the renewal exchange and not to ResponseID,
    // which is only the link inside the database.
    EXPECT_TRUE(NewRx.first().contains(u"<RelatesToMessageID>CD-RENEW-20001</RelatesToMessageID>"));
}
