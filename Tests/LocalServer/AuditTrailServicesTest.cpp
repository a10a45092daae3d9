// The audit-trail manager's and the remark codes' services on KVLocalServer with clients that
// skip the windows: the manager's search and details (rejected claims first, a claim whose
// patient is gone kept), marking a trail and a claim under the edit right of "Audit Trials", and
// the remark codes' tables, delete and XML export under the four rights of "Remit Remarks".
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "ServiceTableClient.h"

#include "KVSvrBilling_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// Key of the report the demo practice brings. SetUp hangs an extra claim on the same key, and the
// SQL in the tests repeats it as a literal, so a change here must be made in those strings too.
constexpr char DemoTrail[] = "7A3C0E5B9D1F4B6A8C2E4F6A8B0C1D01";
// One of the demo trail's claims, the second of its three in key order: "7A...E02" sorts before
// "A2...E09". The check that expects "FTF" relies on that place.
constexpr char RejectedClaim[] = "7A3C0E5B9D1F4B6A8C2E4F6A8B0C1E02";

// Builds the day number by counting from 30 December 1899, the zero day of TDateTime, so 15
// February 2024 becomes 45337 with no time part. The callers hand the new object straight to a
// setter and do not delete it themselves.
TZOLTDateNullable *DateOf(int year, int month, int day) {
    auto *date = new TZOLTDateNullable;
    date->SetValue(TDateTime(double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)))));
    return date;
}

// Gives a date object whose null flag is set, which is a different thing from a date left at day
// zero. The search cases start from it so that a date bound counts only when a case sets one.
TZOLTDateNullable *NoDate() {
    auto *date = new TZOLTDateNullable;
    date->SetIsNull(true);
    return date;
}

// The named columns of each row of the stream's first table, "|" between them.
QStringList RowsOf(TROBinaryMemoryStream &stream, const QStringList &columns) {
    // The reader works on the stream's bytes, so the stream has to outlive this call. Only the
    // first dataset is loaded, into a table in memory, and the rows keep the order in which the
    // server sent them, which lets callers check sorting as well as content.
    const TDAStreamReader reader(stream.Bytes());
    TDAMemDataTable table;
    table.LoadStreamedDataset(reader.ReadDataset(reader.DatasetNames().value(0)));
    QStringList rows;
    for (table.First(); !table.Eof(); table.Next()) {
        QStringList values;
        for (const QString &c : columns)
            values << table.FieldByName(c)->AsString();
        // With three columns a row reads like "report-0301.txt|P|" followed by the profile's name.
        // A caller that wants one value cuts it out again by its position, so the order of the
        // names passed in matters.
        rows << values.join(u'|');
    }
    return rows;
}

// Holds what the audit-trail tests share: the seeded reports, a service proxy for a chosen session
// and short ways to search or query the database. The base class supplies the server, the Admin
// and FrontDesk sessions, Grant and Db, so a test picks the user by picking the session and reads
// the stored result past the service.
class AuditTrailServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        // The demo practice goes in before Start, whose second statement adds a claim to the demo
        // trail. If this assertion fails, SetUp ends here and the test body does not run. The
        // added report is dated 45400 and received 45401, which are 18 and 19 April 2024, well
        // clear of the demo report's days in the date searches.
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        // A second, processed text report of another day and file, and a claim of a patient
        // the practice no longer has.
        Start({"INSERT INTO AuditTrl (AuditTrailID, ClaimProfileID, AuditTrailDate, "
               "AuditTrailDateReceived, AcceptedClaims, RejectedClaims, OriginalFileName, "
               "PlainText, AuditTrailStatus) VALUES ('A2000000000000000000000000000001', 2, "
               "45400, 45401, 0, 0, 'report-0301.txt', 'T', 'P')",
               "INSERT INTO AuditTCL (AuditTrailClaimID, AuditTrailID, PatientID, ClaimAccepted, "
               "ClaimAmount, ClaimMessage) VALUES ('A2000000000000000000000000000E09', "
               "'7A3C0E5B9D1F4B6A8C2E4F6A8B0C1D01', 99999, 'F', 500000, 'Subscriber not found')"});
    }
    // Makes a new proxy for each call on the message and channel of the given session, so that
    // session's user is the one whose rights the server checks.
    TInterfacePtr<IAuditTrailSvc> Svc(TSession &session) {
        return CoAuditTrailSvc::Create(session.Message, session.Channel);
    }
    // The search is taken by plain reference because the service wants a non-const pointer to it.
    // The unique_ptr owns the answer and keeps it alive while RowsOf reads it. The file name comes
    // first in the joined row, which the test of the search conditions depends on.
    QStringList Found(TSession &session, TAuditTrailManagerSearch &search) {
        const std::unique_ptr<TROBinaryMemoryStream> stream =
            Svc(session)->AuditTrailManager(&search);
        return RowsOf(*stream, {"ORIGINALFILENAME", "AUDITTRAILSTATUS", "CLAIMPROFILENAME"});
    }
    // Gives the first row of the answer as text. A query without rows gives an empty string, which
    // toInt would turn into 0.
    QString Value(const char *sql) { return Db.Rows(QLatin1String(sql)).value(0); }
};

} // namespace

TEST_F(AuditTrailServices, TheManagerFindsByStatusFileProfileAndWholeDays) {
    TAuditTrailManagerSearch all;
    // Nothing but ShowAll is set, so the dates, status and profile stay at their defaults and must
    // not narrow the list. The expected size is counted in the table itself, so the check holds
    // however many reports the demo data brings.
    all.SetShowAll(true);
    EXPECT_EQ(Found(*Admin, all).size(), Value("SELECT COUNT(*) FROM AuditTrl").toInt());
    // One search condition and the files it should leave. Set changes a search that otherwise has
    // no conditions, so a wrong result points to that one condition.
    struct TCase {
        const char *Name;
        std::function<void(TAuditTrailManagerSearch &)> Set;
        QStringList Files;
    };
    // The two reports differ in status, name and dates, so most conditions can be told apart by
    // which file remains. An empty list means that neither may match: profile 1 belongs to neither
    // report, and no file name holds a percent sign.
    const TCase cases[] = {
        {"unprocessed",
         [](TAuditTrailManagerSearch &s) {
             // The status is looked at only once AnyStatus is off. The loop turns it on
             // beforehand, so a case that set the status alone would get both reports.
             s.SetAnyStatus(false);
             s.SetStatus(TAuditTrailStatus::atsUnprocessed);
         },
         {"CA-20240214.277"}},
        {"processed",
         [](TAuditTrailManagerSearch &s) {
             s.SetAnyStatus(false);
             s.SetStatus(TAuditTrailStatus::atsProcessed);
         },
         {"report-0301.txt"}},
        // Any part of the name, without regard to case; the user's % is a plain character.
        {"file",
         [](TAuditTrailManagerSearch &s) { s.SetOriginalFileName(QStringLiteral("ca-2024")); },
         {"CA-20240214.277"}},
        {"percent",
         [](TAuditTrailManagerSearch &s) { s.SetOriginalFileName(QStringLiteral("%")); },
         {}},
        {"other profile", [](TAuditTrailManagerSearch &s) { s.SetClaimProfileID(1); }, {}},
        // A received day counts whole: the end bound is that day itself.
        {"received on the day",
         [](TAuditTrailManagerSearch &s) {
             // Start and end are the same day number, 45337. The demo report must still be found,
             // while the other one, received on 45401, falls outside.
             s.SetAuditTrailDateReceivedStart(DateOf(2024, 2, 15));
             s.SetAuditTrailDateReceivedEnd(DateOf(2024, 2, 15));
         },
         {"CA-20240214.277"}},
        {"dated after",
         [](TAuditTrailManagerSearch &s) { s.SetAuditTrailDateStart(DateOf(2024, 2, 15)); },
         {"report-0301.txt"}},
    };
    for (const TCase &c : cases) {
        // A date never set travels as day zero: the window sends none as null.
        TAuditTrailManagerSearch search;
        // The four bounds are set to null before the case runs, because a fresh search would carry
        // day zero as a real date.
        search.SetAuditTrailDateStart(NoDate());
        search.SetAuditTrailDateEnd(NoDate());
        search.SetAuditTrailDateReceivedStart(NoDate());
        search.SetAuditTrailDateReceivedEnd(NoDate());
        search.SetAnyStatus(true);
        // Here -1 leaves the profile open: the processed report has profile 2 and is still found
        // in the cases that do not touch this value.
        search.SetClaimProfileID(-1);
        // Comes after the neutral values on purpose. In the other order they would wipe out the
        // condition under test.
        c.Set(search);
        QStringList files;
        for (const QString &row : Found(*Admin, search))
            files << row.section(u'|', 0, 0);
        EXPECT_EQ(files, c.Files) << c.Name;
    }
}

TEST_F(AuditTrailServices, TheDetailsListRejectedClaimsFirstAndKeepAGonePatient) {
    TServiceTable details(*Admin, QStringLiteral("AuditTrailSvc"),
                          QStringLiteral("AuditTrailDetails"));
    // Opens the detail table for one trail by its key. The rows are then read in the order
    // received, without sorting, since that order is part of what is checked.
    details.Open(QStringLiteral("AUDITTRAILID"), QLatin1String(DemoTrail));
    QStringList rows;
    for (details.Table.First(); !details.Table.Eof(); details.Table.Next())
        rows << QStringList{details.Table.FieldByName(QStringLiteral("PATIENTID"))->AsString(),
                            details.Table.FieldByName(QStringLiteral("LASTNAME"))->AsString(),
                            details.Table.FieldByName(QStringLiteral("CLAIMACCEPTED"))->AsString(),
                            details.Table.FieldByName(QStringLiteral("PROCEDURECODE"))->AsString()}
                    .join(u'|');
    // Patients 5 and 99999 have rejected claims and come before patient 1, whose claim was
    // accepted. Patient 99999 has no patient row, so the claim appears with "Unknown patient" as
    // last name; dropping such rows would hide a rejection. The last two rows have an empty
    // procedure code.
    EXPECT_EQ(rows, (QStringList{"5|Brennan|F|99213", "99999|Unknown patient|F|", "1|Alvarez|T|"}));
}

TEST_F(AuditTrailServices, MarkingNeedsTheEditRightAndChangesExactlyTheRowNamed) {
    // 1 is the view bit by itself. Both marking calls must fail with it, while the search further
    // down succeeds under the same grant.
    Grant("Audit Trials", 1);
    for (const auto &call : std::initializer_list<std::function<void()>>{
             [&] {
                 Svc(*FrontDesk)
                     ->SetStatus(QLatin1String(DemoTrail), TAuditTrailStatus::atsProcessed);
             },
             [&] { Svc(*FrontDesk)->SetClaimCorrected(QLatin1String(RejectedClaim), true); }})
        EXPECT_TRUE(Raised(call).contains("EZOLTPermissionDenied"));
    // An error alone does not show that nothing was written, so the row is read back and must
    // still be unprocessed, "U".
    EXPECT_EQ(Value("SELECT AuditTrailStatus FROM AuditTrl WHERE AuditTrailID = "
                    "'7A3C0E5B9D1F4B6A8C2E4F6A8B0C1D01'"),
              QStringLiteral("U"));
    // Reading needs the view bit alone.
    TAuditTrailManagerSearch all;
    all.SetShowAll(true);
    EXPECT_FALSE(Found(*FrontDesk, all).isEmpty());
    // 5 is 1 + 4, view and edit. The same two calls that were refused now go through in the
    // session that was already open.
    Grant("Audit Trials", 5);
    Svc(*FrontDesk)->SetStatus(QLatin1String(DemoTrail), TAuditTrailStatus::atsProcessed);
    Svc(*FrontDesk)->SetClaimCorrected(QLatin1String(RejectedClaim), true);
    EXPECT_EQ(Value("SELECT AuditTrailStatus FROM AuditTrl WHERE AuditTrailID = "
                    "'7A3C0E5B9D1F4B6A8C2E4F6A8B0C1D01'"),
              QStringLiteral("P"));
    // The inner query sorts before group_concat joins the flags, so the text follows the claim
    // keys. Of the trail's three claims only the second was marked, hence "FTF"; an update by
    // trail instead of by claim would give "TTT".
    EXPECT_EQ(Value("SELECT group_concat(ClaimCorrected, '') FROM (SELECT ClaimCorrected FROM "
                    "AuditTCL WHERE AuditTrailID = '7A3C0E5B9D1F4B6A8C2E4F6A8B0C1D01' ORDER BY "
                    "AuditTrailClaimID)"),
              QStringLiteral("FTF"));
    // A key that names nothing is an error, not a silent success.
    EXPECT_TRUE(Raised([&] {
                    Svc(*Admin)->SetStatus(QStringLiteral("nothing"),
                                           TAuditTrailStatus::atsUnprocessed);
                }).contains("does not exist"));
    // With -1 even the search is refused, so the value is not treated as a mask with its bits set.
    Grant("Audit Trials", -1);
    EXPECT_TRUE(Raised([&] { Found(*FrontDesk, all); }).contains("EZOLTPermissionDenied"));
}

namespace {

// Works like the audit-trail class above, but for the remark codes, and needs no rows of its own:
// the tests use codes such as N130, MA130 and M15 that are present once the server has started.
class RemitRemarkServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override { Start({}); }
    TInterfacePtr<IRemitRemarkSvc> Svc(TSession &session) {
        return CoRemitRemarkSvc::Create(session.Message, session.Channel);
    }
    // Asks for a single column, so the rows are the bare codes with no separator. The code is sent
    // even when showAll is true, which lets a test prove that showAll overrides it.
    QStringList Found(TSession &session, const QString &code, bool showAll = false) {
        TRemitRemarkManagerSearch search;
        search.SetShowAll(showAll);
        search.SetRemarkCode(code);
        const std::unique_ptr<TROBinaryMemoryStream> stream =
            Svc(session)->RemitRemarkManager(&search);
        return RowsOf(*stream, {"REMITREMARKCODE"});
    }
    // Returns the first row's text, whatever the query selects; one test reads a description with
    // it.
    QString Count(const char *sql) { return Db.Rows(QLatin1String(sql)).value(0); }
};

} // namespace

TEST_F(RemitRemarkServices, CodesAreFoundAddedOnceNeverRenamedAndDeletedByTheService) {
    // Lower-case "ma1" must find MA130, so case does not matter. The next search, "n", gives the
    // two N codes in order and leaves out MA130 and M15.
    EXPECT_EQ(Found(*Admin, QStringLiteral("ma1")), (QStringList{"MA130"}));
    EXPECT_EQ(Found(*Admin, QStringLiteral("n"), false), (QStringList{"N130", "N522"}));
    // "zzz" would match none of the codes checked here, yet with showAll the result must be as
    // large as the table.
    EXPECT_EQ(Found(*Admin, QStringLiteral("zzz"), true).size(),
              Count("SELECT COUNT(*) FROM REMITREMARKS").toInt());
    TServiceTable editor(*Admin, QStringLiteral("RemitRemarkSvc"),
                         QStringLiteral("RemitRemarkEditor"));
    // N999 is not stored yet, so this opens the editor without a row and ready for an insert.
    editor.Open(QStringLiteral("REMITREMARKCODE"), QStringLiteral("N999"));
    // Insert answers with the error's text, or "no exception" when the row was stored. The umlauts
    // in the description check that text outside ASCII survives the way to the database, which the
    // next query confirms.
    EXPECT_EQ(editor.Insert({{"REMITREMARKCODE", Variant(QStringLiteral("N999"))},
                             {"REMITREMARKDESC", Variant(QStringLiteral("Überprüfung nötig"))}}),
              QStringLiteral("no exception"));
    EXPECT_EQ(Count("SELECT REMITREMARKDESC FROM REMITREMARKS WHERE REMITREMARKCODE = 'N999'"),
              QStringLiteral("Überprüfung nötig"));
    // Three codes that must be refused: one that exists already, one that is blank and one of 32
    // characters.
    for (const char *code : {"N130", " ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}) {
        // The table is opened again for each code, so a refused row from the last round cannot
        // affect the next one.
        editor.Open(QStringLiteral("REMITREMARKCODE"), QStringLiteral("none"));
        EXPECT_NE(editor.Insert({{"REMITREMARKCODE", Variant(QLatin1String(code))}}),
                  QStringLiteral("no exception"))
            << code;
    }
    // Opened anew to load the stored N999 row, because the loop above left the editor on an empty
    // result. The same is done again before the delete, after the refused rename.
    editor.Open(QStringLiteral("REMITREMARKCODE"), QStringLiteral("N999"));
    EXPECT_TRUE(editor.Update("REMITREMARKCODE", Variant(QStringLiteral("N998")))
                    .contains("cannot be changed"));
    editor.Open(QStringLiteral("REMITREMARKCODE"), QStringLiteral("N999"));
    // Deleting through the editor table must fail; the service's own delete operation just below
    // is the way to remove a code.
    EXPECT_NE(editor.DeleteFirst(), QStringLiteral("no exception"));
    Svc(*Admin)->DeleteRemitRemark(QStringLiteral("N999"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM REMITREMARKS WHERE REMITREMARKCODE = 'N999'"),
              QStringLiteral("0"));
    // The code is gone by now, so a second delete has to report that instead of passing quietly.
    EXPECT_TRUE(Raised([&] {
                    Svc(*Admin)->DeleteRemitRemark(QStringLiteral("N999"));
                }).contains("does not exist"));
}

TEST_F(RemitRemarkServices, EachCallNeedsItsBitOfTheRight) {
    // Without any access both the search and the export are refused, each checked by itself since
    // they are separate operations.
    Grant("Remit Remarks", -1);
    EXPECT_TRUE(Raised([&] { Found(*FrontDesk, QString()); }).contains("EZOLTPermissionDenied"));
    EXPECT_TRUE(
        Raised([&] { Svc(*FrontDesk)->RemitRemarkDataDump(); }).contains("EZOLTPermissionDenied"));
    // View lets the user search and open the editor table, but the insert and the delete that
    // follow must still be refused.
    Grant("Remit Remarks", 1);
    EXPECT_FALSE(Found(*FrontDesk, QString()).isEmpty());
    TServiceTable editor(*FrontDesk, QStringLiteral("RemitRemarkSvc"),
                         QStringLiteral("RemitRemarkEditor"));
    editor.Open(QStringLiteral("REMITREMARKCODE"), QStringLiteral("X1"));
    EXPECT_TRUE(editor.Insert({{"REMITREMARKCODE", Variant(QStringLiteral("X1"))}})
                    .contains("EZOLTPermissionDenied"));
    EXPECT_TRUE(Raised([&] {
                    Svc(*FrontDesk)->DeleteRemitRemark(QStringLiteral("M15"));
                }).contains("EZOLTPermissionDenied"));
    // M15 must still be there and X1 must not have been added, which together make a count of 1.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM REMITREMARKS WHERE REMITREMARKCODE IN ('M15', 'X1')"),
              QStringLiteral("1"));
    // 15 is 1 + 2 + 4 + 8, the four rights together. The delete refused above now succeeds on the
    // same code.
    Grant("Remit Remarks", 15);
    Svc(*FrontDesk)->DeleteRemitRemark(QStringLiteral("M15"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM REMITREMARKS WHERE REMITREMARKCODE = 'M15'"),
              QStringLiteral("0"));
}
