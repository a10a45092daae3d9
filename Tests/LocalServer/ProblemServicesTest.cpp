// The patient record-keeping services on KVLocalServer, called as a client that skips every
// window's check would call them: problems (the follow-up in one transaction, the changes by
// code, the removing user), the quick list of diagnoses kept to the session's user, the family
// history's bridge, records requests (business days, the search, the delete) and the rights the
// server checks itself.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "QStringPrinting.h"
#include "RemoteEditorTable.h"

#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"
#include "RTL/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// The set-up and several queries write 7 and 8 as literals in their SQL, so a change here has to
// be made there too.
constexpr qint32 Patient = 7;
constexpr qint32 OtherPatient = 8;
constexpr qint32 ReaderID = 30;
// Signed and Open are keys of encounters, while OldChronic is the key of a problem that belongs to
// Signed.
const QString Signed = QStringLiteral("5E000000000000000000000000000001");
const QString Open = QStringLiteral("5E000000000000000000000000000002");
const QString OldChronic = QStringLiteral("5A000000000000000000000000000001");

// Each entry is a column name and, after the colon, a letter for its type. The editor table is
// built from this list, so a column a test writes or reads through it has to be named here.
const QStringList ProblemFields{
    "PROBLEMID:s",       "PARENTID:s",        "PATIENTID:i",  "ENCOUNTERID:s",
    "DIAGNOSISCODEID:i", "ONSETDATE:d",       "UPDATEDATE:d", "PROBLEMCONDITION:s",
    "PROBLEMSEVERITY:s", "PROBLEMCOURSE:s",   "REMOVEDATE:d", "REMOVEREASON:s",
    "REMOVEUSERID:i",    "PROBLEMINACTIVE:s", "ORDERID:i",    "USERID:i"};

// BUSINESSDAYSTOCOMPLETE is not filled by any INSERT below. It is read back through the editor as
// a value worked out from the dates.
const QStringList RequestFields{"RECORDSREQUESTID:s",      "PATIENTID:i",     "REQUESTDATE:d",
                                "REQUESTSTATUS:s",         "COMPLETEDDATE:d", "REQUESTINACTIVE:s",
                                "BUSINESSDAYSTOCOMPLETE:i"};

// The day number of the date, as the tables keep it.
double Day(const char *isoDate) {
    // Day 0 is 30 December 1899, so "2024-03-01" gives 45352 and "2024-03-04" gives 45355. Text
    // that is not an ISO date gives an invalid QDate, for which daysTo returns 0 and raises
    // nothing.
    return double(
        QDate(1899, 12, 30).daysTo(QDate::fromString(QLatin1String(isoDate), Qt::ISODate)));
}

// One server and two logged-in sessions serve the whole suite, and SetUp puts the tables the tests
// change back to a known state. A test that writes to a further table has to add it to that reset,
// or its rows will be there for the tests that follow.
class ProblemServices : public ::testing::Test {
protected:
    // The order matters: the server makes the database file, the users and their rights are put in
    // it, and the sessions log in last. The password-change marks are cleared before either login.
    static void SetUpTestSuite() {
        Server = new LocalServerFixture();
        TDatabaseFile db(Server->DatabaseFile());
        db.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
        db.Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName) VALUES "
                               "(7, 'Linda', 'Chen'), (8, 'Noah', 'Chen')"));
        // A group without a value for any of the keys: it holds none of them.
        db.Exec(QStringLiteral("INSERT INTO UserGroups (GroupID, GroupName) VALUES (3, "
                               "'Readers')"));
        LocalServerLogin::AddUserWithAdministratorPassword(db, ReaderID, QStringLiteral("reader"),
                                                           3);
        // An old chronic asthma (52) from a signed encounter; the open encounter of today.
        db.Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                               "ENCOUNTERSTATUS) VALUES ('%1', 7, 44000, 'N'), ('%2', 7, 45000, "
                               "'N')")
                    .arg(Signed, Open));
        // The asthma goes in while its encounter still has the status 'N', and the encounter is
        // signed by the next statement. Its onset, 42005, is 1 January 2015.
        db.Exec(QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, "
                               "DIAGNOSISCODEID, ONSETDATE, PROBLEMCOURSE, PROBLEMINACTIVE) "
                               "VALUES ('%1', 7, '%2', 52, 42005, 'C', 'F')")
                    .arg(OldChronic, Signed));
        db.Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'S' WHERE EncounterID = "
                               "'%1'")
                    .arg(Signed));
        // A login that fails is not noticed here. SetUp asserts LoggedIn of both sessions before
        // each test.
        Admin = new TSession(*Server);
        Reader = new TSession(*Server, QStringLiteral("reader"),
                              LocalServerLogin::AdministratorPassword(*Server));
    }
    // The sessions go before the server they are connected to.
    static void TearDownTestSuite() {
        delete Reader;
        delete Admin;
        delete Server;
    }
    void SetUp() override {
        ASSERT_TRUE(Admin->LoggedIn);
        ASSERT_TRUE(Reader->LoggedIn);
        TDatabaseFile db(Server->DatabaseFile());
        // A test that stops before dropping its own trigger would make every later insert into
        // ChProb fail. IF EXISTS covers the usual case, where there is none.
        db.Exec(QStringLiteral("DROP TRIGGER IF EXISTS InjectedFailure"));
        // The old asthma stays (its encounter is signed): only its life on the list is reset.
        for (const QString &sql :
             {QStringLiteral("DELETE FROM ChProb WHERE PROBLEMID <> '%1'").arg(OldChronic),
              QStringLiteral("UPDATE ChProb SET PROBLEMINACTIVE = 'F', UPDATEDATE = NULL, "
                             "REMOVEDATE = NULL, REMOVEREASON = NULL, REMOVEUSERID = NULL"),
              QStringLiteral("DELETE FROM ChProbQkUsers"), QStringLiteral("DELETE FROM ChBridge"),
              QStringLiteral("DELETE FROM CHRECORDSREQUEST"),
              QStringLiteral("DELETE FROM ChProbReviewed")})
            db.Exec(sql);
    }
    // Opens the database file for this one query and closes it again, so the result shows what is
    // committed and not what a session holds.
    static QStringList Rows(const QString &sql) {
        TDatabaseFile db(Server->DatabaseFile());
        return db.Rows(sql);
    }
    // The proxy uses the session's own channel, so the server judges the call by that session's
    // user and rights.
    static TInterfacePtr<IProblemSvc> Problems(TSession &session) {
        return CoProblemSvc::Create(session.Message, session.Channel);
    }
    // A new assessment of the open encounter, following up the old asthma as the editor does.
    static void SaveFollowUp(TSession &session, const QString &problemID) {
        // The row shares patient 7, diagnosis 52 and the onset 42005 with the old asthma. PARENTID
        // is left out, so the server gets no key of the older problem from here.
        TEditorTable editor(session, QStringLiteral("ProblemSvc"), QStringLiteral("ProblemEditor"),
                            ProblemFields, QStringLiteral("PROBLEMID"));
        // No problem has this key yet, so the table opens empty and the true at the end of Write
        // makes it a new row. The tests pass false to change a row they have opened.
        editor.Open(problemID);
        editor.Write({{"PROBLEMID", Variant(problemID)},
                      {"PATIENTID", Variant(Patient)},
                      {"ENCOUNTERID", Variant(Open)},
                      {"DIAGNOSISCODEID", Variant(52)},
                      {"ONSETDATE", Variant(TDateTime(42005))},
                      {"UPDATEDATE", Variant(TDateTime(45000))},
                      {"PROBLEMCONDITION", Variant(QStringLiteral("U"))},
                      {"PROBLEMSEVERITY", Variant(QStringLiteral("U"))},
                      {"PROBLEMCOURSE", Variant(QStringLiteral("C"))},
                      {"PROBLEMINACTIVE", Variant(QStringLiteral("F"))},
                      {"ORDERID", Variant(0)}},
                     true);
    }

    // Plain pointers, made in SetUpTestSuite and deleted in TearDownTestSuite. The tests borrow
    // them.
    static LocalServerFixture *Server;
    static TSession *Admin;
    static TSession *Reader;
};

LocalServerFixture *ProblemServices::Server = nullptr;
TSession *ProblemServices::Admin = nullptr;
TSession *ProblemServices::Reader = nullptr;

} // namespace

TEST_F(ProblemServices, AFollowUpEndsTheOlderProblemInTheSameTransactionAsItsSave) {
    // The key ends in 2 and that of the old asthma in 1, so ORDER BY PROBLEMID lists the old
    // problem first.
    const QString First = QStringLiteral("5A000000000000000000000000000002");
    // The save fails after the rule ran: both rows stay as they were.
    {
        TDatabaseFile db(Server->DatabaseFile());
        // The insert of the new row fails, so an ending of the old problem written before it has
        // to be rolled back with it. Without a shared transaction the old asthma would be left at
        // 'T' with nothing to follow it.
        db.Exec(QStringLiteral("CREATE TRIGGER InjectedFailure BEFORE INSERT ON ChProb BEGIN "
                               "SELECT RAISE(ABORT, 'injected'); END"));
    }
    // Looking for the trigger's own word makes sure that the save got as far as the insert and was
    // not refused earlier by some other rule.
    EXPECT_TRUE(Raised([&] { SaveFollowUp(*Admin, First); }).contains(u"injected"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROBLEMID, PROBLEMINACTIVE FROM ChProb")),
              QStringList{OldChronic + QStringLiteral("|F")});
    {
        TDatabaseFile db(Server->DatabaseFile());
        db.Exec(QStringLiteral("DROP TRIGGER InjectedFailure"));
    }
    // Saved: the old one, of a signed encounter, turns inactive and keeps everything else.
    SaveFollowUp(*Admin, First);
    // The same save without the trigger: the old row goes from 'F' to 'T' with its diagnosis and
    // onset untouched, and the new one is active.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROBLEMID, PROBLEMINACTIVE, DIAGNOSISCODEID, ONSETDATE "
                                  "FROM ChProb ORDER BY PROBLEMID")),
              (QStringList{OldChronic + QStringLiteral("|T|52|42005"),
                           First + QStringLiteral("|F|52|42005")}));
}

TEST_F(ProblemServices, ARemovalIsSignedByTheSessionsUserAndTheSignedNoteStaysFrozen) {
    TEditorTable editor(*Admin, QStringLiteral("ProblemSvc"), QStringLiteral("ProblemEditor"),
                        ProblemFields, QStringLiteral("PROBLEMID"));
    editor.Open(OldChronic);
    // The write below changes an existing row, so the test stops here if the key did not load
    // exactly one.
    ASSERT_EQ(editor.Table.RecordCount(), 1);
    // The session is that of user 1 and the write names user 30, so the server refuses it, with
    // the message tied to the REMOVEUSERID field.
    const QString other = Raised([&] {
        editor.Write({{"REMOVEUSERID", Variant(ReaderID)}}, false);
    });
    EXPECT_TRUE(other.contains(u"REMOVEUSERID=A problem is removed in the name of the user "
                               u"logged in."))
        << other.toStdString();
    // Opened again so that the next write starts from the stored row and not from the refused
    // change.
    editor.Open(OldChronic);
    editor.Write({{"REMOVEDATE", Variant(TDateTime(45001))},
                  {"REMOVEREASON", Variant(QStringLiteral("Resolved"))},
                  {"REMOVEUSERID", Variant(1)},
                  {"PROBLEMINACTIVE", Variant(QStringLiteral("T"))}},
                 false);
    // No WHERE is needed: SetUp leaves the old asthma as the one row of ChProb, and this test adds
    // none.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT PROBLEMINACTIVE, REMOVEDATE, REMOVEREASON, REMOVEUSERID FROM ChProb")),
              QStringList{"T|45001|Resolved|1"});
    // What the signed note shows of it does not change.
    editor.Open(OldChronic);
    // The same row has just accepted its removal, so the signed encounter blocks a change of the
    // diagnosis, here from 52 to 51, but not the fields that end the problem.
    EXPECT_TRUE(Raised([&] {
                    editor.Write({{"DIAGNOSISCODEID", Variant(51)}}, false);
                }).contains(u"signed or discarded"));
}

TEST_F(ProblemServices, TheChangesByCodeMayBeCalledAgainWithTheSameEffect) {
    const auto Svc = Problems(*Admin);
    // The date as a whole day number in text, the form in which Rows() returns an UPDATEDATE
    // without a time.
    const QString Today = QString::number(std::floor(Date().Value()));
    // coalesce turns NULL into an empty text, so a problem without update date and removal reason
    // ends in "||". Diagnosis 6 sorts before 52 because the column is compared as a number.
    const auto Active = [] {
        return Rows(QStringLiteral("SELECT DIAGNOSISCODEID, PROBLEMCOURSE, PROBLEMINACTIVE, "
                                   "coalesce(UPDATEDATE, ''), coalesce(REMOVEREASON, '') FROM "
                                   "ChProb WHERE PATIENTID = 7 ORDER BY DIAGNOSISCODEID, "
                                   "PROBLEMINACTIVE"));
    };
    // Added twice: one chronic problem; the asthma the patient has already: nothing.
    Svc->AddProblemByCode(Patient, QStringLiteral("I10"));
    // The blanks around the code are ignored, so this is I10 again and no second row may appear.
    Svc->AddProblemByCode(Patient, QStringLiteral(" I10 "));
    Svc->AddProblemByCode(Patient, QStringLiteral("J45.20"));
    // I10 is diagnosis 6 and J45.20 is 52. The 52 is still the single old row, active and without
    // an update date.
    EXPECT_EQ(Active(), (QStringList{"6|C|F||", "52|C|F||"}));
    // Updated twice: stamped today; removed twice: ended once, by reconciliation.
    Svc->UpdateProblemByCode(Patient, QStringLiteral("I10"));
    Svc->UpdateProblemByCode(Patient, QStringLiteral("I10"));
    Svc->RemoveProblemByCode(Patient, QStringLiteral("J45.20"));
    Svc->RemoveProblemByCode(Patient, QStringLiteral("J45.20"));
    // The update stamps I10 alone. The removal turns the asthma to 'T' and gives it a reason, but
    // leaves its UPDATEDATE empty.
    EXPECT_EQ(Active(), (QStringList{"6|C|F|" + Today + QStringLiteral("|"),
                                     "52|C|T||Removed by reconciliation"}));
    // A code the patient does not have changes nothing; one nobody knows cannot be added, nor
    // can anything be added for a patient who does not exist.
    Svc->UpdateProblemByCode(OtherPatient, QStringLiteral("I10"));
    Svc->RemoveProblemByCode(Patient, QStringLiteral("ZZZ"));
    // Blanks are forgiven but case is not: "i10" is unknown although "I10" was added above.
    EXPECT_EQ(Raised([&] { Svc->AddProblemByCode(Patient, QStringLiteral("i10")); }),
              QStringLiteral("EROException: Unknown diagnosis code \"i10\""));
    EXPECT_EQ(Raised([&] { Svc->AddProblemByCode(99, QStringLiteral("I10")); }),
              QStringLiteral("EROException: Unknown patient 99"));
    // Still the two rows from before: neither refused call nor the two without effect left
    // anything behind for patient 7.
    EXPECT_EQ(Active().size(), 2);
}

TEST_F(ProblemServices, TheReviewStampIsThePatientsLastReview) {
    const auto Svc = Problems(*Admin);
    // A patient without a review still gets an object, whose value is null. The ASSERT guards the
    // pointer itself before it is used.
    std::unique_ptr<TZOLTDateNullable> Reviewed = Svc->GetProblemsReviewedDate(Patient);
    ASSERT_TRUE(Reviewed);
    EXPECT_TRUE(Reviewed->IsNull());
    const double Before = Now().Value();
    Svc->SetProblemsReviewed(Patient);
    Svc->SetProblemsReviewed(Patient);
    Reviewed = Svc->GetProblemsReviewedDate(Patient);
    EXPECT_FALSE(Reviewed->IsNull());
    // A day counts as 1.0, so 1.0 / 24 allows the stamp to lie up to one hour before the time
    // taken ahead of the calls.
    EXPECT_GE(Reviewed->Value().Value(), Before - 1.0 / 24);
    // Two calls leave one row for the patient, with user 1 of the admin session as the reviewer.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTID, USERID FROM ChProbReviewed")),
              QStringList{"7|1"});
    // The review of patient 7 must not show up for another patient.
    EXPECT_TRUE(Svc->GetProblemsReviewedDate(OtherPatient)->IsNull());
}

TEST_F(ProblemServices, ARightTheWindowsCheckIsCheckedOnTheServerToo) {
    const auto Svc = Problems(*Reader);
    // The name is for the trace of a failure and the lambda makes the call. The lambdas capture
    // Svc by reference, so they have to run within this test.
    const struct {
        const char *Call;
        std::function<void()> Run;
    } Refused[] = {
        {"AddProblemByCode", [&] { Svc->AddProblemByCode(Patient, QStringLiteral("I10")); }},
        {"RemoveProblemByCode",
         [&] { Svc->RemoveProblemByCode(Patient, QStringLiteral("J45.20")); }},
        {"SetProblemsReviewed", [&] { Svc->SetProblemsReviewed(Patient); }},
        {"the problem editor's save",
         [&] { SaveFollowUp(*Reader, QStringLiteral("5A000000000000000000000000000009")); }},
        {"a records request",
         [&] {
             TEditorTable editor(*Reader, QStringLiteral("RecordsRequestSvc"),
                                 QStringLiteral("RecordsRequestEditor"), RequestFields,
                                 QStringLiteral("RECORDSREQUESTID"));
             // Opening is enough to be refused, with no write needed. The key "R" belongs to no
             // request, and still the answer is about the permission and not about a missing row.
             editor.Open(QStringLiteral("R"));
         }},
        {"DeleteRecordsRequest",
         [&] {
             CoRecordsRequestSvc::Create(Reader->Message, Reader->Channel)
                 ->DeleteRecordsRequest(QStringLiteral("R"));
         }},
        {"AddBridgeRecordIfNeeded",
         [&] {
             CoFamilyHealthHistorySvc::Create(Reader->Message, Reader->Channel)
                 ->AddBridgeRecordIfNeeded(Patient);
         }},
    };
    for (const auto &Case : Refused) {
        SCOPED_TRACE(Case.Call);
        // The text after << is built when the check fails, so the call is made a second time just
        // to show what it raised.
        EXPECT_TRUE(Raised(Case.Run).startsWith(u"EZOLTPermissionDenied"))
            << Raised(Case.Run).toStdString();
    }
    // The count is that of the old asthma alone, so neither the refused add by code nor the
    // refused save of the editor stored a problem.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChProb")), QStringList{"1"});
}

TEST_F(ProblemServices, TheQuickListIsTheSessionUsersWhateverUserTheClientNames) {
    const auto Data = CoLegacyDataSvc::Create(Admin->Message, Admin->Channel);
    // The admin (1) adds as user 30: the row is his; a second one of a diagnosis is ignored.
    LocalServerLogin::ExecuteBatch(
        *Data, {QStringLiteral("INSERT INTO ChProbQk (DIAGNOSISCODEID, USERID, ORDERID) VALUES "
                               "(6, 30, 0)"),
                QStringLiteral("INSERT INTO ChProbQk (DIAGNOSISCODEID, USERID, ORDERID) VALUES "
                               "(6, 1, 0)")});
    {
        TDatabaseFile db(Server->DatabaseFile());
        // Written straight into the table, because an insert through ChProbQk would be given to
        // the session's user, as the batch above shows for the row that names user 30.
        db.Exec(QStringLiteral("INSERT INTO ChProbQkUsers (USERID, DIAGNOSISCODEID, ORDERID, "
                               "GROUPNAME) VALUES (30, 13, 0, 'Theirs')"));
    }
    // Another user's rows can be neither read, changed nor removed.
    LocalServerLogin::ExecuteBatch(
        *Data, {QStringLiteral("UPDATE CHPROBQK SET GROUPNAME = 'Mine' WHERE UserID = 30"),
                QStringLiteral("DELETE FROM CHPROBQK WHERE UserID = 30 AND DiagnosisCodeID = 13"),
                QStringLiteral("UPDATE CHPROBQK SET GROUPNAME = 'Cardiology' WHERE UserID = 1 "
                               "AND DiagnosisCodeID = 6")});
    // User 30 does have a row by now, diagnosis 13, but the query runs in the session of user 1
    // and has to count 0.
    TLegacySQL Count;
    Count.SetSQL(QStringLiteral("SELECT Count(*) AS TOTALCOUNT FROM ChProbQk WHERE UserID = 30"));
    const std::unique_ptr<TROBinaryMemoryStream> Answer = Data->GetLegacyData(&Count);
    // The answer is a stream of datasets. The count is the first column of the first row of the
    // one named DATA.
    EXPECT_EQ(TDAStreamReader(Answer->Bytes())
                  .ReadDataset(QStringLiteral("DATA"))
                  .Rows.at(0)
                  .at(0)
                  .AsInteger(),
              0);
    // Both inserts of diagnosis 6 ended in one row of user 1, which the last UPDATE moved to
    // Cardiology. The row of user 30 keeps its group and was not deleted, although two statements
    // named it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT USERID, DIAGNOSISCODEID, coalesce(GROUPNAME, '') FROM "
                                  "ChProbQkUsers ORDER BY USERID, DIAGNOSISCODEID")),
              (QStringList{"1|6|Cardiology", "30|13|Theirs"}));
    // The table itself is reached only through its view.
    EXPECT_TRUE(Raised([&] {
                    LocalServerLogin::ExecuteSQL(*Data,
                                                 QStringLiteral("DELETE FROM ChProbQkUsers"));
                }).startsWith(u"EZOLTPermissionDenied"));
}

TEST_F(ProblemServices, TheFamilyHistoryGetsItsSectionOnceBeforeTheOtherEntries) {
    {
        TDatabaseFile db(Server->DatabaseFile());
        // An entry that already holds place 1, so the test can tell whether the section is put
        // ahead of it.
        db.Exec(QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, "
                               "TEMPLATEBROKERTYPE, ORDERID) VALUES ('B1', '', 7, 'FH', 'USR', "
                               "1)"));
    }
    const auto Svc = CoFamilyHealthHistorySvc::Create(Admin->Message, Admin->Channel);
    Svc->AddBridgeRecordIfNeeded(Patient);
    Svc->AddBridgeRecordIfNeeded(Patient);
    // The second call adds nothing: there is one FHX row, at place 0, and the existing entry keeps
    // its place 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS, ORDERID FROM "
                                  "ChBridge WHERE PATIENTID = 7 AND BRIDGETYPE = 'FH' ORDER BY "
                                  "ORDERID")),
              (QStringList{"FHX|FH|0", "USR||1"}));
    EXPECT_EQ(Raised([&] { Svc->AddBridgeRecordIfNeeded(99); }),
              QStringLiteral("EROException: Unknown patient 99"));
}

TEST_F(ProblemServices, ARecordsRequestCountsBusinessDaysAndIsFoundAndDeletedByItsCalls) {
    {
        // %1 is used three times and arg() fills in all of them, so R3 is requested and completed
        // on the same day. R2 is dated seven days before today, so its result does not depend on
        // when the test runs.
        TDatabaseFile db(Server->DatabaseFile());
        // Friday 1 March 2024 to Monday 4 March; a pending one; an inactive one.
        db.Exec(QStringLiteral("INSERT INTO CHRECORDSREQUEST (RECORDSREQUESTID, PATIENTID, "
                               "REQUESTDATE, REQUESTSTATUS, COMPLETEDDATE, REQUESTINACTIVE) "
                               "VALUES ('R1', 7, %1, 'C', %2, 'F'), ('R2', 7, %3, 'P', NULL, "
                               "'F'), ('R3', 8, %1, 'C', %1, 'T')")
                    .arg(Day("2024-03-01"))
                    .arg(Day("2024-03-04"))
                    .arg(std::floor(Date().Value()) - 7));
    }
    TEditorTable editor(*Admin, QStringLiteral("RecordsRequestSvc"),
                        QStringLiteral("RecordsRequestEditor"), RequestFields,
                        QStringLiteral("RECORDSREQUESTID"));
    // Opens the request by its key and reads the calculated column of the row that was loaded.
    const auto Days = [&](const char *ID) {
        editor.Open(QLatin1String(ID));
        return editor.Table.FieldByName(QStringLiteral("BUSINESSDAYSTOCOMPLETE"))->AsInteger();
    };
    // The weekend and the day of the request do not count, so 1 March to 4 March leaves just the
    // Monday.
    EXPECT_EQ(Days("R1"), 1) << "Friday to Monday";
    // Any span of seven days holds five weekdays, whichever day the test runs on. With no
    // completion date the count goes up to today.
    EXPECT_EQ(Days("R2"), 5) << "a week ago, still pending";
    EXPECT_EQ(Days("R3"), 0) << "done the same day";

    // The search: a patient, the active status, or everything.
    const auto Svc = CoRecordsRequestSvc::Create(Admin->Message, Admin->Channel);
    // Sets the three criteria of the search, runs it and gives the keys found. The key is the
    // first column of the answer, and the list is sorted so that the server's order plays no part.
    // A PatientID of 0 means no particular patient.
    const auto Found = [&](bool ShowAll, qint32 PatientID, TZOLTManagerSearchActive Status) {
        TRecordsRequestManagerSearch Search;
        Search.SetShowAll(ShowAll);
        Search.SetPatientID(PatientID);
        Search.SetActiveStatus(Status);
        const std::unique_ptr<TROBinaryMemoryStream> Answer = Svc->RecordsRequestManager(&Search);
        const TDAStreamedDataset Rows =
            TDAStreamReader(Answer->Bytes()).ReadDataset(QStringLiteral("RecordsRequestManager"));
        QStringList IDs;
        for (const auto &Row : Rows.Rows)
            IDs << Row.at(0).AsString();
        IDs.sort();
        return IDs;
    };
    using A = TZOLTManagerSearchActive;
    EXPECT_EQ(Found(false, 0, A(1)), (QStringList{"R1", "R2"})) << "active only";
    EXPECT_EQ(Found(false, 0, A(0)), (QStringList{"R1", "R2", "R3"})) << "any";
    EXPECT_EQ(Found(false, 8, A(2)), QStringList{"R3"}) << "inactive only, patient 8";
    // ShowAll overrides the other two criteria: R3 comes back although it belongs to patient 8 and
    // is inactive.
    EXPECT_EQ(Found(true, 7, A(1)), (QStringList{"R1", "R2", "R3"})) << "show all";

    // A new request names its patient; one completed needs its date, never before the request.
    editor.Open(QStringLiteral("R4"));
    // The row breaks two rules at once, no patient and status 'C' without a completion date. Both
    // messages are looked for in the same exception, so the server has to collect them and not
    // stop at the first.
    const QString NoPatient = Raised([&] {
        editor.Write({{"RECORDSREQUESTID", Variant(QStringLiteral("R4"))},
                      {"REQUESTDATE", Variant(TDateTime(Day("2024-03-01")))},
                      {"REQUESTSTATUS", Variant(QStringLiteral("C"))},
                      {"REQUESTINACTIVE", Variant(QStringLiteral("F"))}},
                     true);
    });
    EXPECT_TRUE(NoPatient.contains(u"PATIENTID=Choose the patient who asks for the records."))
        << NoPatient.toStdString();
    EXPECT_TRUE(NoPatient.contains(u"COMPLETEDDATE=A complete request needs the date it was "
                                   u"completed."))
        << NoPatient.toStdString();
    editor.Open(QStringLiteral("R1"));
    EXPECT_TRUE(
        Raised([&] {
            // Just the completion date is sent, so it has to be compared with the stored request
            // date: 28 February, day 45350, lies before 1 March, day 45352.
            editor.Write({{"COMPLETEDDATE", Variant(TDateTime(Day("2024-02-28")))}}, false);
        }).contains(u"COMPLETEDDATE=The request cannot be completed before it was received."));

    // One call deletes; a key gone already is no error.
    Svc->DeleteRecordsRequest(QStringLiteral("R2"));
    Svc->DeleteRecordsRequest(QStringLiteral("R2"));
    // R4 is absent because its save was refused, and R3 is still there because being inactive is
    // not being deleted.
    EXPECT_EQ(Rows(QStringLiteral("SELECT RECORDSREQUESTID FROM CHRECORDSREQUEST ORDER BY 1")),
              (QStringList{"R1", "R3"}));
}
