// A signed encounter of the demo practice, tried through the client's SQL and the services by a
// user with every right (the administrator), one with the practice's data rights but none to
// sign (the front desk) and one whose group has no rights at all: every write of its row, its
// note's sections and values and its assessments is refused and audited, and all of it stays
// as signed; unsigning and signing go through the encounter service, for the right holder only.

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "PatientDemoServer.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// The tests insert neither encounter: both must come with the data ApplyPatientDemoPractice loads,
// the first already signed and the second still open, each with at least the assessment named
// below.
const QString Signed = QStringLiteral("C0000000000000000000000000000001");
const QString Unsigned = QStringLiteral("C0000000000000000000000000000002");
// The signed encounter's assessment, and one of the unsigned encounter's.
const QString SignedProblem = QStringLiteral("A0000000000000000000000000000011");
const QString UnsignedProblem = QStringLiteral("A0000000000000000000000000000012");

// These sentences are matched with endsWith, so the exception's class in front of them is not
// compared. Which of them comes back tells which rule refused the write: the row, the note's
// content or the signing itself.
const QString RowFrozen =
    QStringLiteral("This encounter has been signed or discarded: it cannot be changed or deleted.");
const QString NoteFrozen =
    QStringLiteral("This encounter has been signed or discarded: its note cannot be changed.");
const QString ThroughTheService =
    QStringLiteral("Encounters are signed through the encounter service.");
// In SQLite a REPLACE removes the conflicting row without firing its delete triggers unless
// recursive_triggers is on, so a rule kept by delete triggers would not see the removal. That is
// why the statement's form is refused, whatever row it names.
const QString NoReplace = QStringLiteral("EZOLTPermissionDenied: REPLACE is not accepted: update "
                                         "the row, or delete it and insert the new one.");

// The statements with the encounter and problem IDs in place of S, U, P and Q.
QStringList Statements(std::initializer_list<const char *> texts) {
    // The quotes belong to the placeholder: 'S' becomes the quoted ID, while the S in
    // ENCOUNTERSTATUS stays. A literal that is exactly 'S', 'U', 'P' or 'Q' is replaced too, so a
    // statement here cannot write the status value 'S'.
    QStringList statements;
    for (const char *text : texts)
        statements << QString::fromLatin1(text)
                          .replace(QLatin1String("'S'"), u'\'' + Signed + u'\'')
                          .replace(QLatin1String("'U'"), u'\'' + Unsigned + u'\'')
                          .replace(QLatin1String("'P'"), u'\'' + SignedProblem + u'\'')
                          .replace(QLatin1String("'Q'"), u'\'' + UnsignedProblem + u'\'');
    return statements;
}

// What a batch of statements raised, sent as the client sends a batch.
QString BatchAnswer(TSession &as, const QStringList &statements) {
    // The answer is the exception's class and message as one text, or "no exception" when the
    // whole batch went through. The statements travel in one call, so a refusal of one is the
    // answer for the batch.
    return LocalServerLogin::Raised([&] {
        LocalServerLogin::ExecuteBatch(*CoLegacyDataSvc::Create(as.Message, as.Channel),
                                       statements);
    });
}

// A call of the encounter service with the encounter's ID (its contract is not linked here).
QString EncounterCall(TSession &as, const char *operation, const QString &encounterID) {
    // Service, operation and parameter go by name, so a misspelt one shows up when the test runs
    // and not when it is built. The answer has the same form as that of BatchAnswer, "no
    // exception" included.
    return LocalServerLogin::TextsCall(*as.Message, *as.Channel, QStringLiteral("KVSvrCharts"),
                                       QStringLiteral("EncounterSvc"), QLatin1String(operation),
                                       {{QStringLiteral("EncounterID"), encounterID}});
}

// The fixture is built anew for each test, so a test may unsign the encounter or count audit rows
// without regard to the others.
class SignedEncounters : public ::testing::Test {
protected:
    // The order matters: the administrator's session creates the group, the user and the password
    // that the last login needs. A failed ASSERT here ends SetUp and keeps gtest from running the
    // test body, which dereferences the sessions unchecked.
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Admin = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Admin->LoggedIn);
        // A group that was never given a value for any key.
        LocalServerLogin::ExecuteSQL(
            *CoLegacyDataSvc::Create(Admin->Message, Admin->Channel),
            QStringLiteral("INSERT INTO Groups (GroupID, GroupName) VALUES (40, 'New')"));
        // UserID and GroupID are both 40 but are separate keys; it is the GroupID that ties the
        // user to the group without rights inserted just before.
        LocalServerLogin::ExecuteSQL(
            *CoLegacyDataSvc::Create(Admin->Message, Admin->Channel),
            QStringLiteral("INSERT INTO Users (UserID, UserName, GroupID) VALUES (40, 'newbie', "
                           "40)"));
        // The password goes through the administration service because client SQL may not write
        // the password table. It must be set before the newbie session below logs in with the same
        // text.
        CoUserAdministrationSvc::Create(Admin->Message, Admin->Channel)
            ->SetUserPassword(40, QStringLiteral("newbie pass 1"));
        // The front desk's password is not a constant: it was generated for this server, so it is
        // looked up from the running fixture.
        Desk = std::make_unique<TSession>(
            Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
        ASSERT_TRUE(Desk->LoggedIn);
        Newbie = std::make_unique<TSession>(Server, QStringLiteral("newbie"),
                                            QStringLiteral("newbie pass 1"));
        ASSERT_TRUE(Newbie->LoggedIn);
    }

    // Everything signed of the encounter: its row, sections, values and plan rows.
    QStringList SignedContent() {
        // The file is read directly and not through a session, so neither the rights of a user nor
        // the audit of the server can affect the snapshot. Rows come back as texts with their
        // columns joined by a bar, which makes a changed column, a lost row and an added row all
        // visible in one list comparison.
        TDatabaseFile db(Server.DatabaseFile());
        QStringList content;
        // The quotes travel with %1, whereas %2 has its quotes in the SQL text.
        const QString s = u'\'' + Signed + u'\'';
        // ChProb is searched by encounter and also by problem ID. If the signed assessment were
        // moved to the other encounter, its row would still be found, with a different
        // ENCOUNTERID; one moved in would appear as an extra row. Plain replace is used since just
        // one text has a %2, and arg would warn about the missing marker in the others.
        for (const QString &sql :
             {QStringLiteral("SELECT * FROM ChEncntr WHERE EncounterID = %1"),
              QStringLiteral("SELECT * FROM ChBridge WHERE OWNERID = %1 ORDER BY BRIDGEID"),
              QStringLiteral("SELECT v.* FROM ChTmpVal v JOIN ChBridge b ON b.BRIDGEID = "
                             "v.BRIDGEID WHERE b.OWNERID = %1 ORDER BY v.VALUEITEMID"),
              QStringLiteral("SELECT * FROM ChProb WHERE ENCOUNTERID = %1 OR PROBLEMID = '%2' "
                             "ORDER BY PROBLEMID"),
              QStringLiteral("SELECT * FROM ChOrder WHERE ENCOUNTERID = %1"),
              QStringLiteral("SELECT * FROM ChEncntrSignedNotes WHERE ENCOUNTERID = %1"),
              QStringLiteral("SELECT * FROM ObjManFrozen WHERE ObjManID = %1")})
            content << db.Rows(QString(sql)
                                   .replace(QLatin1String("%1"), s)
                                   .replace(QLatin1String("%2"), SignedProblem));
        return content;
    }

    // The count covers the user's refusals since the server was set up, so callers either compare
    // it with an earlier count or rely on a fresh fixture. The audit row has to outlive the
    // refused batch, whose own writes are undone.
    int RefusalsAudited(const QString &userName) {
        TDatabaseFile db(Server.DatabaseFile());
        return db
            .Rows(QStringLiteral("SELECT count(*) FROM AuditLog WHERE UserName = '%1' AND "
                                 "Details LIKE 'Refused: %'")
                      .arg(userName))
            .value(0)
            .toInt();
    }

    // Declared before the sessions, the server is constructed first and destroyed last, after the
    // sessions opened on it are gone.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Admin;
    std::unique_ptr<TSession> Desk;
    std::unique_ptr<TSession> Newbie;
};

} // namespace

// The three users are expected to get the same answers. The newbie, who has no rights, is told
// that the encounter is frozen and not that a permission is missing, so the rule on signed content
// has to answer ahead of the check of rights.
TEST_F(SignedEncounters, NoSQLOfAnyUserChangesDeletesOrReplacesSignedContentAndEachTryIsAudited) {
    // The statements of SQL are sent as one batch. What serves just to name the try in a failure
    // message.
    struct TAttack {
        const char *What;
        QStringList SQL;
        // What every user is told: the first guard that refuses.
        QString Answer;
    };
    // In a batch of several statements the expected answer belongs to the first one refused:
    // delete, insert and rewrite a value ends with the row's text from the DELETE, not with the
    // note's text from the UPDATE. Moving an assessment counts at both ends: P may not leave the
    // signed encounter, and Q may not enter it although its own encounter is open.
    const TAttack attacks[] = {
        {"rewrite the row",
         Statements({"UPDATE ChEncntr SET PatientID = 2, CHIEFCOMPLAINT = 'forged' WHERE "
                     "EncounterID = 'S'"}),
         RowFrozen},
        {"delete the row", Statements({"DELETE FROM ChEncntr WHERE EncounterID = 'S'"}), RowFrozen},
        {"delete, insert unsigned, rewrite a value",
         Statements({"DELETE FROM ChEncntr WHERE EncounterID = 'S'",
                     "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS) VALUES ('S', "
                     "7, 'N')",
                     "UPDATE ChTmpVal SET ITEMVALUE = 'forged' WHERE VALUEITEMID = "
                     "'A1000000000000000000000000000001'"}),
         RowFrozen},
        {"insert or replace",
         Statements({"INSERT OR REPLACE INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS) "
                     "VALUES ('S', 7, 'N')"}),
         NoReplace},
        {"replace", Statements({"REPLACE INTO ChEncntr (EncounterID, PatientID) VALUES ('S', 7)"}),
         NoReplace},
        {"upsert",
         Statements({"INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS) VALUES ('S', "
                     "7, 'N') ON CONFLICT (EncounterID) DO UPDATE SET ENCOUNTERSTATUS = 'N'"}),
         RowFrozen},
        {"unsign by SQL",
         Statements({"UPDATE ChEncntr SET ENCOUNTERSTATUS = 'N', SIGNEDUSERID = NULL, SIGNEDDATE "
                     "= NULL, SIGNEDTIME = NULL WHERE EncounterID = 'S'"}),
         ThroughTheService},
        {"forge a version, then unsign",
         Statements({"INSERT INTO ChEncntrSignedNotes (ENCOUNTERID, VERSIONNO, OBJMANID, "
                     "SIGNEDUSERID, SIGNEDDATE, SIGNEDTIME) SELECT EncounterID, 9, EncounterID, "
                     "SIGNEDUSERID, SIGNEDDATE, SIGNEDTIME FROM ChEncntr WHERE EncounterID = 'S'",
                     "UPDATE ChEncntr SET ENCOUNTERSTATUS = 'N', SIGNEDUSERID = NULL, SIGNEDDATE "
                     "= NULL, SIGNEDTIME = NULL WHERE EncounterID = 'S'"}),
         ThroughTheService},
        {"unfreeze the note", Statements({"DELETE FROM ObjManFrozen WHERE ObjManID = 'S'"}),
         ThroughTheService},
        {"count an addendum",
         Statements({"UPDATE ChEncntr SET ADDENDUMCOUNT = ADDENDUMCOUNT + 1 WHERE EncounterID = "
                     "'S'"}),
         RowFrozen},
        {"rewrite a value",
         Statements({"UPDATE ChTmpVal SET ITEMVALUE = 'forged' WHERE VALUEITEMID = "
                     "'A1000000000000000000000000000001'"}),
         NoteFrozen},
        {"delete a section",
         Statements({"DELETE FROM ChBridge WHERE BRIDGEID = 'B1000000000000000000000000000001'"}),
         NoteFrozen},
        {"add an assessment",
         Statements({"INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, "
                     "ORDERID) VALUES ('A0000000000000000000000000000099', 7, 'S', 1, 2)"}),
         NoteFrozen},
        {"change an assessment",
         Statements({"UPDATE ChProb SET DIAGNOSISCODEID = 1, PROBLEMSEVERITY = 'L' WHERE "
                     "PROBLEMID = 'P'"}),
         NoteFrozen},
        {"renumber the assessments",
         Statements({"UPDATE ChProb SET ORDERID = ORDERID + 1 WHERE ENCOUNTERID = 'S'"}),
         NoteFrozen},
        {"delete an assessment", Statements({"DELETE FROM ChProb WHERE PROBLEMID = 'P'"}),
         NoteFrozen},
        {"delete and reinsert an assessment",
         Statements({"DELETE FROM ChProb WHERE PROBLEMID = 'P'",
                     "INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, "
                     "ORDERID) VALUES ('P', 7, 'S', 1, 1)"}),
         NoteFrozen},
        {"replace an assessment",
         Statements({"INSERT OR REPLACE INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, "
                     "DIAGNOSISCODEID, ORDERID) VALUES ('P', 7, 'S', 1, 1)"}),
         NoReplace},
        {"move an assessment out",
         Statements({"UPDATE ChProb SET ENCOUNTERID = 'U' WHERE PROBLEMID = 'P'"}), NoteFrozen},
        {"move an assessment in",
         Statements({"UPDATE ChProb SET ENCOUNTERID = 'S' WHERE PROBLEMID = 'Q'"}), NoteFrozen},
    };
    // One snapshot serves all three users. A write that got through would therefore fail its own
    // comparison and those after it, so the first failure reported is the one to look at.
    const QStringList before = SignedContent();
    // Without content the later comparisons would hold between two empty lists and show nothing.
    ASSERT_FALSE(before.isEmpty());
    // The names must equal the UserName the server writes to AuditLog, since the refusals are
    // counted by them. The pointers are borrowed; the fixture keeps the sessions.
    for (const auto &[userName, session] :
         {std::pair{QStringLiteral("admin"), Admin.get()},
          std::pair{QStringLiteral("frontdesk"), Desk.get()},
          std::pair{QStringLiteral("newbie"), Newbie.get()}}) {
        for (const TAttack &attack : attacks) {
            // Counted afresh before each try because the total grows from try to try.
            const int audited = RefusalsAudited(userName);
            const QString answer = BatchAnswer(*session, attack.SQL);
            EXPECT_TRUE(answer.endsWith(attack.Answer))
                << qPrintable(userName) << ", " << attack.What << ": " << qPrintable(answer);
            // Compared inside the loop so that the message names the very try that changed
            // something.
            EXPECT_EQ(SignedContent(), before) << qPrintable(userName) << ", " << attack.What;
            // The refusal ends the batch, so one of three statements leaves one audit row, just as
            // a single statement does.
            EXPECT_EQ(RefusalsAudited(userName), audited + 1)
                << qPrintable(userName) << ", " << attack.What;
        }
        // Each column of the row alone.
        TDatabaseFile db(Server.DatabaseFile());
        // The columns are read from the table itself, so a column added to ChEncntr later is
        // covered without a change here.
        for (const QString &column :
             db.Rows(QStringLiteral("SELECT name FROM pragma_table_info('ChEncntr')"))) {
            // The CASE makes the write a real change whatever the column holds: NULL turns into 1,
            // and a value such as 0 turns into NULL. Writing back an equal value would leave the
            // snapshot the same even if the update were accepted.
            const QString answer =
                BatchAnswer(*session, {QStringLiteral("UPDATE ChEncntr SET %1 = CASE WHEN %1 IS "
                                                      "NULL THEN 1 ELSE NULL END WHERE "
                                                      "EncounterID = '%2'")
                                           .arg(column, Signed)});
            // Some columns belong to the signing and are answered by the service's text, the rest
            // by the row's; either one is a refusal.
            EXPECT_TRUE(answer.endsWith(RowFrozen) || answer.endsWith(ThroughTheService))
                << qPrintable(userName) << ", " << qPrintable(column) << ": " << qPrintable(answer);
        }
        EXPECT_EQ(SignedContent(), before) << qPrintable(userName) << ", column by column";
    }
    // Not frozen: the unsigned encounter's assessment takes the same writes.
    EXPECT_EQ(BatchAnswer(*Desk, Statements({"UPDATE ChProb SET ORDERID = ORDERID + 1 WHERE "
                                             "ENCOUNTERID = 'U'",
                                             "UPDATE ChProb SET PROBLEMSEVERITY = 'M' WHERE "
                                             "PROBLEMID = 'Q'"})),
              QStringLiteral("no exception"));
}

TEST_F(SignedEncounters, OnlyTheRightHoldersUnsignAndSignThroughTheEncounterService) {
    // This text is compared in full, class included, so a refusal for another reason, such as a
    // frozen row, does not pass for a missing right.
    const QString denied =
        QStringLiteral("EZOLTPermissionDenied: You do not have permission to do this task.");
    const QStringList before = SignedContent();
    // The signed encounter is unsigned and the unsigned one signed, so both calls would make sense
    // for a user with the right. The refusal can then come from the right alone and not from the
    // encounter's state.
    for (TSession *session : {Desk.get(), Newbie.get()}) {
        EXPECT_EQ(EncounterCall(*session, "UnsignEncounter", Signed), denied);
        EXPECT_EQ(EncounterCall(*session, "SignEncounter", Unsigned), denied);
    }
    EXPECT_EQ(SignedContent(), before);
    // Two calls per user give two refusals. The absolute number holds because the fixture is new
    // and nothing in SetUp is refused to these users.
    EXPECT_EQ(RefusalsAudited(QStringLiteral("frontdesk")), 2);
    EXPECT_EQ(RefusalsAudited(QStringLiteral("newbie")), 2);
    // The note of a signed encounter is read with the right of encounters.
    const auto read = [](TSession &as) {
        auto objects = CoObjManSvc::Create(as.Message, as.Channel);
        // The note is stored under the encounter's own ID, so the same constant names the row in
        // ChEncntr and the object.
        return LocalServerLogin::Raised([&] { objects->GetObject(Signed); });
    };
    EXPECT_EQ(read(*Newbie),
              QStringLiteral("EZOLTPermissionDenied: You may not view records of Encounters"));
    // The front desk lacks the right to sign but may still read what was signed.
    EXPECT_EQ(read(*Desk), QStringLiteral("no exception"));

    // Unsigned by the service, the assessments take writes again; signed again, they are frozen.
    ASSERT_EQ(EncounterCall(*Admin, "UnsignEncounter", Signed), QStringLiteral("no exception"));
    // This change has to survive the second signing; its 'L' is looked for again at the end.
    const QStringList change = Statements({"UPDATE ChProb SET PROBLEMSEVERITY = 'L' WHERE "
                                           "PROBLEMID = 'P'"});
    EXPECT_EQ(BatchAnswer(*Desk, change), QStringLiteral("no exception"));
    // The client stores the note again (here the one that was signed) before it signs.
    TDatabaseFile db(Server.DatabaseFile());
    // OBJMANID names the object that holds the signed copy of the note, apart from the one stored
    // under the encounter's ID. Without a row, value(0) gives an empty text, which the next check
    // stops at before it is used as a source.
    const QString version =
        db.Rows(QStringLiteral("SELECT OBJMANID FROM ChEncntrSignedNotes WHERE ENCOUNTERID = '%1'")
                    .arg(Signed))
            .value(0);
    ASSERT_FALSE(version.isEmpty());
    // The copy runs from the signed version to the encounter's own ID and has to fall between
    // unsigning and signing, while the note may be written.
    CoObjManSvc::Create(Admin->Message, Admin->Channel)->CopyObject(version, Signed);
    ASSERT_EQ(EncounterCall(*Admin, "SignEncounter", Signed), QStringLiteral("no exception"));
    // The same kind of update was accepted from the same user a moment ago, so it is the new
    // signature that refuses it.
    EXPECT_TRUE(BatchAnswer(*Desk, Statements({"UPDATE ChProb SET PROBLEMSEVERITY = 'M' WHERE "
                                               "PROBLEMID = 'P'"}))
                    .endsWith(NoteFrozen));
    // S shows that the encounter is signed again, L that the change made in between was kept and
    // the later 'M' was not.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT ENCOUNTERSTATUS, PROBLEMSEVERITY FROM ChEncntr e JOIN "
                                     "ChProb p ON p.ENCOUNTERID = e.EncounterID WHERE "
                                     "p.PROBLEMID = '%1'")
                          .arg(SignedProblem)),
              QStringList{QStringLiteral("S|L")});
    // The list holds exactly one entry: after unsigning and signing again with the same note,
    // there is a single version, numbered 1.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT VERSIONNO FROM ChEncntrSignedNotes WHERE "
                                     "ENCOUNTERID = '%1'")
                          .arg(Signed)),
              QStringList{QStringLiteral("1")});
}
