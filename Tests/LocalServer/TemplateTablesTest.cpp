// The template tables of the demo practice through the client's SQL, as a client that skips the
// windows' checks sends it: no session, the administrator's included, changes a system broker,
// its items or its pick lists, or the system flag itself; the broker and template tables take
// writes only with the "Templates" rights; what a template's columns cannot hold is refused,
// never cut.

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "PatientDemoServer.h"

#include "KVSvrCore_Intf.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// Matched with endsWith in the tests, so this must be the complete end of the server's message,
// full stop included; text in front of it is accepted.
const QString SystemBroker = QStringLiteral(
    "The template broker you have specified is a system template broker and cannot be modified "
    "or deleted.");
const QString SystemFlag =
    QStringLiteral("Whether a template broker is a system broker cannot be changed.");
// Only part of the message. The tests look for it with contains, so whatever stands before or
// after these words does not matter.
const QString NoRight = QStringLiteral("You do not have permission to change the table");

// The demo's physical exam and one of its items; the system broker "VITALS".
const char *const Exam = "'7B000000000000000000000000000022'";
// Both literals carry their own single quotes, so they are put into a statement as they are;
// quoting the place marker as well would break the SQL.
const char *const ExamItem = "'7C000000000000000000000000002201'";

// Each test gets its own server with the demo practice and three logged-in sessions. Statements
// under test go through a session, while preparation and checks go straight to the database file,
// so the rights of a session never colour what a check sees.
class TemplateTables : public ::testing::Test {
protected:
    // The order matters: the demo practice comes before the first login, and the two groups and
    // users must exist before Reader and Writer log in. A failed ASSERT here leaves SetUp at once,
    // and GoogleTest then does not run the test body, so the tests may use the three pointers
    // without checking them.
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Admin = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Admin->LoggedIn);
        {
            // The inner block ends the life of this database object before the two new users log
            // in.
            TDatabaseFile db(Server.DatabaseFile());
            // A group that may look at templates only, and one that may add and edit them.
            db.Exec(QStringLiteral("INSERT INTO UserGroups (GroupID, GroupName) VALUES (41, "
                                   "'Readers'), (42, 'Writers')"));
            // The value is a set of bits. 1 lets a group look only; 7 is 1 + 2 + 4, which covers
            // adding and editing but not deleting, as the refused broker deletion in the rights
            // test shows.
            db.Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, "
                                   "PermissionValue) VALUES (41, 'Templates', 1), (42, "
                                   "'Templates', 7)"));
            // Without a WHERE clause this reaches every row present at this point; it runs before
            // the two helper calls that add reader and writer.
            db.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
            LocalServerLogin::AddUserWithAdministratorPassword(db, 41, QStringLiteral("reader"),
                                                               41);
            LocalServerLogin::AddUserWithAdministratorPassword(db, 42, QStringLiteral("writer"),
                                                               42);
        }
        // Both new users were given the administrator's password, so one value read from the
        // server serves both logins.
        const QString password = LocalServerLogin::AdministratorPassword(Server);
        Reader = std::make_unique<TSession>(Server, QStringLiteral("reader"), password);
        Writer = std::make_unique<TSession>(Server, QStringLiteral("writer"), password);
        ASSERT_TRUE(Reader->LoggedIn);
        ASSERT_TRUE(Writer->LoggedIn);
    }

    // Runs one statement over the session's own message and channel and turns the outcome into
    // text: the raised message, or "no exception" when the statement went through. Tests compare
    // with that exact text to tell success from refusal.
    static QString Answer(TSession &as, const QString &sql) {
        return LocalServerLogin::Raised([&] {
            LocalServerLogin::ExecuteSQL(*CoLegacyDataSvc::Create(as.Message, as.Channel), sql);
        });
    }
    // Opens the database file anew on each call and reads past the server, so it shows what is
    // really stored, whatever the session was told.
    QStringList Rows(const QString &sql) {
        TDatabaseFile db(Server.DatabaseFile());
        return db.Rows(sql);
    }
    // Everything of the system brokers.
    QStringList SystemContent() {
        // Three lists joined into one: brokers, their items, the items' list values. All are
        // chosen by the broker's flag, so a changed column, a lost row, a row moved into a system
        // broker and a flag set or cleared each alter the result. Sorting by the first column
        // keeps two snapshots comparable.
        return Rows(
                   QStringLiteral("SELECT * FROM ChTmpBrk WHERE SYSTEMTEMPLATE = 'T' ORDER BY 1")) +
               Rows(QStringLiteral("SELECT i.* FROM ChTmpItm i JOIN ChTmpBrk b ON "
                                   "b.TEMPLATEBROKERID = i.TEMPLATEBROKERID WHERE "
                                   "b.SYSTEMTEMPLATE = 'T' ORDER BY 1")) +
               Rows(QStringLiteral("SELECT l.* FROM ChTmpLst l JOIN ChTmpItm i ON "
                                   "i.TEMPLATEITEMID = l.TemplateItemID JOIN ChTmpBrk b ON "
                                   "b.TEMPLATEBROKERID = i.TEMPLATEBROKERID WHERE "
                                   "b.SYSTEMTEMPLATE = 'T' ORDER BY 1"));
    }

    // Declared before the sessions because members are destroyed in reverse order: the sessions go
    // first, while the server they were opened on still exists.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Admin;
    std::unique_ptr<TSession> Reader;
    std::unique_ptr<TSession> Writer;
};

} // namespace

// Takes a snapshot of the system brokers, sends each forbidden write as the administrator, and
// compares the snapshot again after every one.
TEST_F(TemplateTables, NoSessionChangesASystemBrokerItsItemsOrPickListsOrTheFlag) {
    // A system broker with an item and a value, as a later release of the product might bring.
    {
        // Written directly to the file, since the server refuses such inserts, as the list of
        // attacks below expects.
        TDatabaseFile db(Server.DatabaseFile());
        db.Exec(QStringLiteral("INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, "
                               "TEMPLATEITEMNAME, TEMPLATEITEMTYPE) VALUES ('VITALSITEM', '-1', "
                               "'VITALS', 'Position', 'L')"));
        db.Exec(QStringLiteral("INSERT INTO ChTmpLst (TemplateItemListID, TemplateItemID, "
                               "ListValue) VALUES ('VITALSVALUE', 'VITALSITEM', 'sitting')"));
    }
    // 10 brokers + 1 item + 1 value = 12. The count proves that the joins find the two added rows;
    // otherwise the comparisons below would not cover items and values.
    const QStringList before = SystemContent();
    // The demo's ten system brokers, the item and its value.
    ASSERT_EQ(before.size(), 12);
    // The expected answer is a reference to one of the constants above, not a copy. Which one
    // applies depends on the row as it stands: clearing the flag of 'EXAM' gives SystemBroker,
    // because that broker is already protected, while setting it on a new or a practice's broker
    // gives SystemFlag.
    const struct {
        const char *SQL;
        const QString &Answer;
    } attacks[] = {
        {"UPDATE ChTmpBrk SET TEMPLATEBROKERNAME = 'Mine' WHERE TEMPLATEBROKERID = 'VITALS'",
         SystemBroker},
        {"UPDATE ChTmpBrk SET TEMPLATEBROKERINACTIVE = 'T' WHERE TEMPLATEBROKERID = 'EXAM'",
         SystemBroker},
        {"UPDATE ChTmpBrk SET SYSTEMTEMPLATE = 'F' WHERE TEMPLATEBROKERID = 'EXAM'", SystemBroker},
        {"UPDATE ChTmpBrk SET TEMPLATEBROKERID = 'MINE' WHERE TEMPLATEBROKERID = '9'",
         SystemBroker},
        {"DELETE FROM ChTmpBrk WHERE SYSTEMTEMPLATE = 'T'", SystemBroker},
        {"INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME) "
         "VALUES ('NEWITEM', '-1', 'HISTORY', 'Forged')",
         SystemBroker},
        {"UPDATE ChTmpItm SET TEMPLATEITEMNAME = 'Forged' WHERE TEMPLATEITEMID = 'VITALSITEM'",
         SystemBroker},
        {"DELETE FROM ChTmpItm WHERE TEMPLATEBROKERID = 'VITALS'", SystemBroker},
        {"INSERT INTO ChTmpLst (TemplateItemListID, TemplateItemID, ListValue) VALUES "
         "('NEWVALUE', 'VITALSITEM', 'standing')",
         SystemBroker},
        {"UPDATE ChTmpLst SET ListValue = 'lying' WHERE TemplateItemListID = 'VITALSVALUE'",
         SystemBroker},
        {"DELETE FROM ChTmpLst WHERE TemplateItemListID = 'VITALSVALUE'", SystemBroker},
        // Moving a practice's item, or its value, into a system broker.
        {"UPDATE ChTmpItm SET TEMPLATEBROKERID = 'VITALS' WHERE TEMPLATEITEMID = "
         "'7C000000000000000000000000002201'",
         SystemBroker},
        {"UPDATE ChTmpLst SET TemplateItemID = 'VITALSITEM' WHERE TemplateItemListID = "
         "'7D000000000000000000000000002201'",
         SystemBroker},
        // The flag is the product's alone.
        {"INSERT INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERTYPE, "
         "TEMPLATEBROKERCLASS, SYSTEMTEMPLATE) VALUES ('MINE', 'Mine', 'USR', 'EXM', 'T')",
         SystemFlag},
        {"UPDATE ChTmpBrk SET SYSTEMTEMPLATE = 'T' WHERE TEMPLATEBROKERID = "
         "'7B000000000000000000000000000022'",
         SystemFlag},
    };
    for (const auto &attack : attacks) {
        const QString answer = Answer(*Admin, QLatin1String(attack.SQL));
        // Checking the wording, not just that something was raised, ensures the statement failed
        // for the expected reason and not, say, for a mistyped column.
        EXPECT_TRUE(answer.endsWith(attack.Answer)) << attack.SQL << ": " << qPrintable(answer);
        // Compared after each statement, so a write that reports a refusal but still leaves a
        // change behind is pinned to the statement that caused it.
        EXPECT_EQ(SystemContent(), before) << attack.SQL;
    }
    // One 'F' covers two things: the exam kept its flag, and no broker 'MINE' came into being,
    // either by the insert or by renaming '9'. A second row would make the list longer and fail.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SYSTEMTEMPLATE FROM ChTmpBrk WHERE TEMPLATEBROKERID = "
                                  "'7B000000000000000000000000000022' OR TEMPLATEBROKERID = "
                                  "'MINE'")),
              QStringList{"F"});
    // The practice's own brokers take the same writes.
    for (const QString &sql :
         {QStringLiteral("UPDATE ChTmpBrk SET TEMPLATEBROKERLABEL = 'Exam' WHERE "
                         "TEMPLATEBROKERID = %1"),
          QStringLiteral("UPDATE ChTmpItm SET TEMPLATEITEMNAME = 'Appearance' WHERE "
                         "TEMPLATEITEMID = %2"),
          QStringLiteral("DELETE FROM ChTmpLst WHERE TemplateItemID = %2")})
        EXPECT_EQ(Answer(*Admin, QString(sql).arg(QLatin1String(Exam), QLatin1String(ExamItem))),
                  QStringLiteral("no exception"))
            << qPrintable(sql);
}

TEST_F(TemplateTables, WritesOfTheBrokerAndTemplateTablesNeedTheTemplatesRights) {
    // The marker stands inside quotes, so the ID is passed bare. Reader and Writer use different
    // IDs, which lets the check for READERITEM speak of the reader's attempt alone.
    const QString item = QStringLiteral(
        "INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME) "
        "VALUES ('%1', '-1', '7B000000000000000000000000000022', 'Gait')");
    const QString link = QStringLiteral("INSERT INTO ChTmp2Bk (TEMPLATEID, TEMPLATEBROKERID, "
                                        "ORDERID) VALUES ('7E000000000000000000000000000002', "
                                        "'7B000000000000000000000000000022', 9)");
    const QString rename =
        QStringLiteral("UPDATE ChTemplt SET TEMPLATENAME = 'Recheck' WHERE TEMPLATEID = "
                       "'7E000000000000000000000000000002'");
    const QString deleteBroker =
        QStringLiteral("DELETE FROM ChTmpBrk WHERE TEMPLATEBROKERID = %1").arg(QLatin1String(Exam));
    // Viewing is not writing.
    for (const QString &sql : {item.arg(QLatin1String("READERITEM")), link, rename, deleteBroker})
        EXPECT_TRUE(Answer(*Reader, sql).contains(NoRight)) << qPrintable(sql);
    // The refusal message alone would not prove that the insert left nothing behind.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM ChTmpItm WHERE TEMPLATEITEMID = 'READERITEM'"))
                    .isEmpty());
    // Add and edit write items and template rows; deleting a broker needs the delete bit.
    for (const QString &sql : {item.arg(QLatin1String("WRITERITEM")), link, rename})
        EXPECT_EQ(Answer(*Writer, sql), QStringLiteral("no exception")) << qPrintable(sql);
    // The same writer who has just added and edited is refused here, so the delete right is tested
    // apart from the other two.
    EXPECT_TRUE(Answer(*Writer, deleteBroker).contains(NoRight));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChTmpBrk WHERE TEMPLATEBROKERID = %1")
                       .arg(QLatin1String(Exam))),
              QStringList{"1"});
}

TEST_F(TemplateTables, ATextLongerThanItsColumnIsRefusedNotCut) {
    // A server that cut the text to fit would store a shorter run of x and answer "no exception",
    // which is the outcome the loop rules out.
    const QString long51 = QString(51, u'x');
    for (const QString &sql :
         {QStringLiteral("UPDATE ChTmpItm SET TEMPLATEITEMNAME = '%1' WHERE TEMPLATEITEMID = %2")
              .arg(long51, QLatin1String(ExamItem)),
          QStringLiteral("UPDATE ChTmpBrk SET TEMPLATEBROKERNAME = '%1' WHERE TEMPLATEBROKERID = "
                         "%2")
              .arg(QString(31, u'x'), QLatin1String(Exam)),
          QStringLiteral("UPDATE ChTmpLst SET ListValue = '%1' WHERE TemplateItemID = %2")
              .arg(long51, QLatin1String(ExamItem)),
          QStringLiteral("UPDATE ChTmpVal SET ITEMVALUE = '%1' WHERE VALUEITEMID = "
                         "'A2000000000000000000000000000001'")
              .arg(QString(201, u'x'))})
        EXPECT_NE(Answer(*Admin, sql), QStringLiteral("no exception")) << qPrintable(sql);
    // Reads the stored name back: the demo's text must be whole, with no x from the refused
    // update.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEITEMNAME FROM ChTmpItm WHERE TEMPLATEITEMID = "
                                  "%1")
                       .arg(QLatin1String(ExamItem))),
              QStringList{"General appearance"});
    // The same check for a value held in ChTmpVal, after the attempt with 201 characters.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ITEMVALUE FROM ChTmpVal WHERE VALUEITEMID = "
                                  "'A2000000000000000000000000000001'")),
              QStringList{"three days"});
}
