// The users' quick picks, their saved values and quick free texts through the clients' SQL, as a
// client that skips the windows' checks sends it: each session reaches its own user's rows only,
// writes none of another user's, and never the tables behind the views.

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

// Sends SQL as two logged-in users, the administrator and a nurse, and then reads the database
// file to see what really changed. SetUp fills the practice and opens both sessions; a test passes
// a statement to Answer, which gives back what it raised, and checks the result with Rows or
// Everything. Those two open the file themselves and name the tables behind the views, so what a
// view hides from a session still shows up in the comparison.
class QuickPickTables : public ::testing::Test {
protected:
    // The order matters: the nurse has to be in the database before her session can log in, and
    // the inner block closes the test's own database handle before either login.
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        {
            TDatabaseFile db(Server.DatabaseFile());
            db.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
            LocalServerLogin::AddUserWithAdministratorPassword(db, 42, QStringLiteral("nurse"), 1);
            // One text on each side of the border between the users: Q1 for user 1 and Q42 for
            // user 42. The doubled quotes are SQL's way to write one apostrophe.
            db.Exec(QStringLiteral(
                "INSERT INTO QuickFreeTexts (QUICKFREETEXTID, QUICKFREETEXTNAME, USERID) VALUES "
                "('Q1', 'Admin''s text', 1), ('Q42', 'Nurse''s text', 42)"));
        }
        Admin = std::make_unique<TSession>(Server);
        // The nurse's account was added with the administrator's password, so the same password
        // logs her in.
        Nurse = std::make_unique<TSession>(Server, QStringLiteral("nurse"),
                                           LocalServerLogin::AdministratorPassword(Server));
        // A failed ASSERT in SetUp keeps the test body from running, so no test uses a session
        // that is not logged in.
        ASSERT_TRUE(Admin->LoggedIn);
        ASSERT_TRUE(Nurse->LoggedIn);
    }

    // Gives "no exception" when the statement went through, otherwise a text to search for the
    // exception's name or message. The proxy is created on the given session's message and
    // channel, which is what makes the statement that user's.
    static QString Answer(TSession &as, const QString &sql) {
        return LocalServerLogin::Raised([&] {
            LocalServerLogin::ExecuteSQL(*CoLegacyDataSvc::Create(as.Message, as.Channel), sql);
        });
    }
    // Opens the file anew for each query and closes it on return. A row comes back as one string
    // with its columns joined by a bar, such as "N1|80".
    QStringList Rows(const QString &sql) {
        TDatabaseFile db(Server.DatabaseFile());
        return db.Rows(sql);
    }
    // A snapshot to compare before and after. The ORDER BY clauses keep equal contents equal as
    // lists; the items need two columns because several of them share a quick pick.
    QStringList Everything() {
        return Rows(QStringLiteral("SELECT * FROM TemplateQuickPicks ORDER BY 1")) +
               Rows(QStringLiteral("SELECT * FROM TemplateQuickPickItems ORDER BY 1, 2")) +
               Rows(QStringLiteral("SELECT * FROM QuickFreeTexts ORDER BY 1"));
    }

    // Members are destroyed in reverse order, so both sessions go before the server they were
    // built on. Keep Server declared first.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Admin;
    std::unique_ptr<TSession> Nurse;
};

} // namespace

TEST_F(QuickPickTables, ASessionChangesNoneOfAnotherUsersRows) {
    const QStringList before = Everything();
    // 22 rows in the order of Everything: 3 quick picks, 14 saved values, 3 free texts of the
    // practice and the 2 added in SetUp. Without this check, two empty snapshots would compare
    // equal and prove nothing.
    ASSERT_EQ(before.size(), 3 + 14 + 3 + 2);
    const QString NoError = QStringLiteral("no exception");
    // What another user's rows are to the nurse: not there.
    for (const char *sql :
         {"UPDATE ChTmpQPk SET QUICKPICKNAME = 'Mine'", "DELETE FROM ChTmpQPk WHERE USERID = 1",
          "UPDATE ChTmpQIt SET ITEMVALUE = 'T'", "DELETE FROM ChTmpQIt",
          "UPDATE ChTxtQk SET USERID = 42 WHERE QUICKFREETEXTID = 'Q1'",
          "DELETE FROM ChTxtQk WHERE QUICKFREETEXTID = 'Q1'"})
        EXPECT_EQ(Answer(*Nurse, QLatin1String(sql)), NoError) << sql;
    const QString otherUsers = QStringLiteral("of another user");
    // The shorter text is contained in this one, so only the longer one tells that the refusal was
    // about the quick pick.
    const QString otherPick = QStringLiteral("of another user's quick pick");
    // The Answer members refer to the two strings above and must not outlive them. The second
    // statement has no USERID to give: a value's owner follows from the quick pick it names.
    const struct {
        const char *SQL;
        const QString &Answer;
    } refused[] = {
        {"INSERT INTO ChTmpQPk (QUICKPICKID, QUICKPICKNAME, TEMPLATEBROKERID, USERID) VALUES "
         "('N1', 'For the admin', '7B000000000000000000000000000021', 1)",
         otherUsers},
        {"INSERT INTO ChTmpQIt (QUICKPICKID, TEMPLATEITEMID, ITEMTYPE, ITEMVALUE) VALUES "
         "('79000000000000000000000000000001', 'X', 'B', 'T')",
         otherPick},
        {"INSERT INTO ChTxtQk (QUICKFREETEXTID, QUICKFREETEXTNAME, USERID) VALUES ('N2', 'x', "
         "10)",
         otherUsers},
    };
    for (const auto &r : refused)
        EXPECT_TRUE(Answer(*Nurse, QLatin1String(r.SQL)).contains(r.Answer)) << r.SQL;
    // The tables behind the views, by any name.
    for (const char *sql :
         {"SELECT * FROM TemplateQuickPicks", "DELETE FROM main.TemplateQuickPickItems",
          "SELECT * FROM QuickFreeTexts",
          "INSERT INTO TemplateQuickPicks (QUICKPICKID, QUICKPICKNAME, USERID) "
          "VALUES ('N3', 'x', 42)"})
        EXPECT_TRUE(Answer(*Nurse, QLatin1String(sql)).contains("EZOLTPermissionDenied")) << sql;
    EXPECT_EQ(Everything(), before);
    // The nurse's own text stays hers: she may not give it away either.
    EXPECT_TRUE(
        Answer(*Nurse, QStringLiteral("UPDATE ChTxtQk SET USERID = 1")).contains(otherUsers));
    EXPECT_EQ(Everything(), before);
}

TEST_F(QuickPickTables, AUserKeepsHisQuickPicksAndDeletingOneTakesItsValues) {
    const QString NoError = QStringLiteral("no exception");
    EXPECT_EQ(Answer(*Nurse, QStringLiteral("INSERT INTO ChTmpQPk (QUICKPICKID, QUICKPICKNAME, "
                                            "TEMPLATEBROKERID, USERID) VALUES ('N1', 'Mine', "
                                            "'7B000000000000000000000000000022', 42)")),
              NoError);
    // The quick pick N1 has to exist first, since the value is accepted through its owner.
    EXPECT_EQ(Answer(*Nurse, QStringLiteral("INSERT INTO ChTmpQIt (QUICKPICKID, TEMPLATEITEMID, "
                                            "ITEMTYPE, ITEMVALUE) VALUES ('N1', "
                                            "'7C000000000000000000000000002206', 'I', '72')")),
              NoError);
    // Without a WHERE this reaches what the view shows the nurse, her one value. Had it reached
    // the table, the count of '80' below would be 15 and not 1.
    EXPECT_EQ(Answer(*Nurse, QStringLiteral("UPDATE ChTmpQIt SET ITEMVALUE = '80'")), NoError);
    EXPECT_EQ(Rows(QStringLiteral("SELECT QUICKPICKID, ITEMVALUE FROM TemplateQuickPickItems "
                                  "WHERE QUICKPICKID = 'N1'")),
              QStringList{"N1|80"});
    // The administrator's picks and values keep every column.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM TemplateQuickPickItems WHERE ITEMVALUE "
                                  "= '80'")),
              QStringList{"1"});

    // Deleting his first quick pick deletes its values with it, and nobody else's.
    EXPECT_EQ(Answer(*Admin, QStringLiteral("DELETE FROM ChTmpQPk WHERE QUICKPICKID = "
                                            "'79000000000000000000000000000001'")),
              NoError);
    // The deleted pick held 7 of the 14 values; 3 and 4 remain for the other two, and the nurse's
    // N1 keeps its one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT QUICKPICKID, COUNT(*) FROM TemplateQuickPickItems "
                                  "GROUP BY QUICKPICKID ORDER BY 1")),
              (QStringList{"79000000000000000000000000000002|3",
                           "79000000000000000000000000000003|4", "N1|1"}));
}

TEST_F(QuickPickTables, DeletingAQuickFreeTextDeletesItsTextAndNoOtherUsers) {
    {
        TDatabaseFile db(Server.DatabaseFile());
        // Objects stored under the ids of the two free texts, and OTHER, which belongs to no free
        // text and must outlive the deletes.
        db.Exec(QStringLiteral("INSERT INTO ObjManObjects (ObjManID, ObjTypeID, ObjSize, "
                               "ChangedAt) VALUES ('Q1', 12, 4, 0), ('Q42', 12, 4, 0), "
                               "('OTHER', 12, 4, 0)"));
    }
    const QString NoError = QStringLiteral("no exception");
    // Every row the nurse sees is hers: the administrator's text stays.
    EXPECT_EQ(Answer(*Nurse, QStringLiteral("DELETE FROM ChTxtQk")), NoError);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ObjManID FROM ObjManObjects WHERE ObjManID IN ('Q1', "
                                  "'Q42', 'OTHER') ORDER BY 1")),
              (QStringList{"OTHER", "Q1"}));
    // The pattern leaves out the practice's own three texts, whose ids do not begin with Q.
    EXPECT_EQ(Rows(QStringLiteral("SELECT QUICKFREETEXTID FROM QuickFreeTexts WHERE "
                                  "QUICKFREETEXTID LIKE 'Q%'")),
              QStringList{"Q1"});
    // A text the schema keeps (a signed object) fails the delete as a whole.
    {
        TDatabaseFile db(Server.DatabaseFile());
        db.Exec(QStringLiteral("INSERT INTO ObjManFrozen (ObjManID) VALUES ('Q1')"));
    }
    EXPECT_TRUE(Answer(*Admin, QStringLiteral("DELETE FROM ChTxtQk WHERE QUICKFREETEXTID = 'Q1'"))
                    .contains(QStringLiteral("cannot be changed or deleted")));
    // The refusal comes from the stored object, yet the row of the free text is still there too:
    // neither half of the delete remains.
    EXPECT_EQ(Rows(QStringLiteral("SELECT QUICKFREETEXTID FROM QuickFreeTexts WHERE "
                                  "QUICKFREETEXTID LIKE 'Q%'")),
              QStringList{"Q1"});
}
