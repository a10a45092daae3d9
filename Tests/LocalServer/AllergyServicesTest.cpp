// Allergies on KVLocalServer, written as a client that skips every window's check would write
// them: "no known drug allergies" against the drug allergies listed, whoever writes either row;
// the removal's right and user; the changes by RxNorm concept that reconciliation makes; the
// quick allergy names' editor table and delete.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "RemoteEditorTable.h"

#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"

#include "RTL/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using LocalServerLogin::ExecuteBatch;
using LocalServerLogin::ExecuteSQL;
using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// Dana (9) of the demo practice has no allergies; Metformin's concept is 6809.
constexpr qint32 Dana = 9;
// The DRUGID that a row added by code 6809 has to carry.
const QString Metformin = QStringLiteral("D2000000000000000000000000000001");
// Compared in full, so the two spaces after the first sentence count.
const QString NKDARefused =
    QStringLiteral("This patient has at least one drug allergy listed.  Please remove their drug "
                   "allergies then select 'NKDA' again.");

// One server and two logins serve the whole suite, as starting them for each test is not needed:
// SetUp puts patient 9's rows back to a known state. A test that changes anything else has to undo
// it itself or leave it harmless to the others.
class AllergyServices : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = new LocalServerFixture();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        TDatabaseFile db(Server->DatabaseFile());
        db.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
        // Nurses chart allergies and keep the quick names but remove and delete nothing.
        db.Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES (3, "
                               "'Nurses')"));
        // OR REPLACE makes these values win over rows the demo practice may already have for group
        // 3, while OR IGNORE above leaves an existing group as it is.
        db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) VALUES (3, 'PATIENTALLERGY', 7), (3, "
                               "'ALLERGYQUICK', 7)"));
        // The nurse is user 31 and the administrator user 1. The removal test writes these numbers
        // into REMOVEUSERID.
        LocalServerLogin::AddUserWithAdministratorPassword(db, 31, QStringLiteral("nurse"), 3);
        // The sessions are opened after the rows above are written, so the nurse's user and rights
        // are in place when she logs in.
        Admin = new TSession(*Server);
        Nurse = new TSession(*Server, QStringLiteral("nurse"),
                             LocalServerLogin::AdministratorPassword(*Server));
    }
    // The sessions go before the server they are connected to.
    static void TearDownTestSuite() {
        delete Nurse;
        delete Admin;
        delete Server;
    }
    void SetUp() override {
        ASSERT_TRUE(Admin->LoggedIn);
        ASSERT_TRUE(Nurse->LoggedIn);
        TDatabaseFile db(Server->DatabaseFile());
        // Written straight to the database file, not through a session. The trigger goes first,
        // because a test that stops early can leave it behind. Each test then starts with no
        // allergies for Dana and a single review row, U9, whose flag is 'F'.
        for (const char *sql :
             {"DROP TRIGGER IF EXISTS InjectedFailure", "DELETE FROM CHALRG WHERE PATIENTID = 9",
              "DELETE FROM ChAlrgUp WHERE PATIENTID = 9",
              "INSERT INTO ChAlrgUp (ALLERGYUPDATEID, PATIENTID, NKDA) VALUES ('U9', 9, 'F')"})
            db.Exec(QLatin1String(sql));
    }
    // Opens the database file for each query, so the tests see what is stored and not what a
    // session answers. Columns come joined by a bar, as in "T|45000|1".
    static QStringList Rows(const QString &sql) {
        return TDatabaseFile(Server->DatabaseFile()).Rows(sql);
    }
    // Joined by a comma, so a second review row would show as "F,T" and fail a comparison with
    // "F".
    static QString NKDA() {
        return Rows(QStringLiteral("SELECT NKDA FROM ChAlrgUp WHERE PATIENTID = 9")).join(u',');
    }
    // Sends the statements as one batch under the given login, whose rights apply. The result is
    // "no exception" or the exception's class and message, such as "EROException: disk full".
    static QString Sql(TSession &as, const QStringList &batch) {
        return Raised(
            [&] { ExecuteBatch(*CoLegacyDataSvc::Create(as.Message, as.Channel), batch); });
    }
    // A row of Dana's list through the client's SQL.
    static QString AddAllergy(const char *id, const char *type, const char *drug = "") {
        // Always written by the administrator, so a test of the nurse's rights can start from a
        // row she did not add. The row is active: the last 'F' is ALLERGYINACTIVE, not the type
        // for food.
        return Sql(*Admin, {QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYNAME, "
                                           "ALLERGYTYPE, DRUGID, ALLERGYINACTIVE) VALUES ('%1', 9, "
                                           "'x', '%2', '%3', 'F')")
                                .arg(QLatin1String(id), QLatin1String(type), QLatin1String(drug))});
    }
    static TInterfacePtr<IAllergySvc> Allergies(TSession &as) {
        return CoAllergySvc::Create(as.Message, as.Channel);
    }

    static LocalServerFixture *Server;
    static TSession *Admin;
    static TSession *Nurse;
};

LocalServerFixture *AllergyServices::Server = nullptr;
TSession *AllergyServices::Admin = nullptr;
TSession *AllergyServices::Nurse = nullptr;

} // namespace

// Follows one flag through the whole rule: accepted beside a food allergy, cleared by a drug
// allergy, refused while that is active, accepted once it is removed, and cleared again when the
// food allergy changes its type. Each step builds on the one before.
TEST_F(AllergyServices, NoKnownDrugAllergiesIsRefusedWhileADrugAllergyIsListed) {
    ASSERT_EQ(AddAllergy("A1", "F"), "no exception");
    // Only food, or a drug allergy removed: the flag is accepted, in any of its spellings.
    EXPECT_EQ(Sql(*Nurse, {"UPDATE ChAlrgUp SET NKDA = 'y' WHERE PATIENTID = 9"}), "no exception");
    ASSERT_EQ(AddAllergy("A2", "D", "D2000000000000000000000000000001"), "no exception");
    // The flag was 'y' a moment ago and AddAllergy sends nothing but the insert, so the server
    // itself has changed it to 'F'.
    EXPECT_EQ(NKDA(), "F") << "listing the drug allergy cleared the flag in its own statement";

    const struct {
        const char *What;
        const char *Sql;
    } Refused[] = {
        {"flag set", "UPDATE ChAlrgUp SET NKDA = 'T' WHERE PATIENTID = 9"},
        {"flag as Y", "UPDATE ChAlrgUp SET NKDA = 'Y' WHERE PATIENTID = 9"},
        {"row moved to the patient",
         "UPDATE ChAlrgUp SET PATIENTID = 9, NKDA = 't' WHERE ALLERGYUPDATEID = 'U9'"},
    };
    for (const auto &Case : Refused) {
        SCOPED_TRACE(Case.What);
        // The administrator is refused too: this is a rule about the data, not a matter of rights.
        EXPECT_EQ(Sql(*Admin, {QLatin1String(Case.Sql)}), "EROException: " + NKDARefused);
        EXPECT_EQ(NKDA(), "F");
    }
    // A second review row with the flag would say the same thing beside the first.
    EXPECT_NE(Sql(*Admin, {"INSERT INTO ChAlrgUp (ALLERGYUPDATEID, PATIENTID, NKDA) VALUES ('U10', "
                           "9, 'T')"}),
              "no exception");
    // The refused insert has left U9 as Dana's only review row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChAlrgUp WHERE PATIENTID = 9")),
              QStringList{"1"});

    // Removed, the drug allergy no longer stands in the way.
    ASSERT_EQ(Sql(*Admin, {"UPDATE CHALRG SET ALLERGYINACTIVE = 'T', REMOVEDATE = 45000, "
                           "REMOVEUSERID = 1 WHERE ALLERGYID = 'A2'"}),
              "no exception");
    EXPECT_EQ(Sql(*Admin, {"UPDATE ChAlrgUp SET NKDA = 'T' WHERE PATIENTID = 9"}), "no exception");
    // An allergy that becomes a drug allergy clears the flag as a new one does.
    EXPECT_EQ(Sql(*Admin, {"UPDATE CHALRG SET ALLERGYTYPE = 'D' WHERE ALLERGYID = 'A1'"}),
              "no exception");
    // A1 has been on the list from the start. Only its type changed, so the rule has to cover
    // updates of a row as well as inserts.
    EXPECT_EQ(NKDA(), "F");
}

TEST_F(AllergyServices, ADrugAllergyAndTheClearedFlagAreStoredTogetherOrNotAtAll) {
    // Starts from 'T', so that a batch that kept only its first statement would show as 'F' after
    // the failure.
    ASSERT_EQ(Sql(*Admin, {"UPDATE ChAlrgUp SET NKDA = 'T' WHERE PATIENTID = 9"}), "no exception");
    // The editor's save: the flag cleared, then the row; the row fails after the flag went.
    TDatabaseFile(Server->DatabaseFile())
        .Exec(QStringLiteral("CREATE TRIGGER InjectedFailure BEFORE INSERT ON CHALRG WHEN "
                             "NEW.ALLERGYID = 'A3' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The flag is cleared in the first statement and the trigger stops the second, so the first
    // has to be rolled back with it.
    const QStringList Save{
        "UPDATE ChAlrgUp SET NKDA = 'F' WHERE PatientID = 9",
        "INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYTYPE, DRUGID, ALLERGYINACTIVE) VALUES "
        "('A3', 9, 'D', 'D2000000000000000000000000000001', 'F')"};
    EXPECT_EQ(Sql(*Nurse, Save), "EROException: disk full");
    EXPECT_EQ(NKDA(), "T") << "nothing of the failed save stays";
    // With the trigger gone the very same batch goes through, which shows that nothing else in it
    // caused the refusal.
    TDatabaseFile(Server->DatabaseFile()).Exec(QStringLiteral("DROP TRIGGER InjectedFailure"));
    EXPECT_EQ(Sql(*Nurse, Save), "no exception");
    EXPECT_EQ(NKDA(), "F");
}

TEST_F(AllergyServices, AnAllergyIsRemovedOnlyWithTheDeleteRightAndInTheNameOfItsRemover) {
    ASSERT_EQ(AddAllergy("A4", "O"), "no exception");
    // The coalesce calls turn null into empty text, so an allergy that was not removed reads
    // "F||": active, no date, no user.
    const QString Row = QStringLiteral(
        "SELECT ALLERGYINACTIVE, coalesce(REMOVEDATE, ''), coalesce(REMOVEUSERID, '') FROM CHALRG "
        "WHERE ALLERGYID = 'A4'");
    // The nurse changes the allergy, but its removal is refused, by any of the two statements.
    EXPECT_EQ(Sql(*Nurse, {"UPDATE CHALRG SET ALLERGYREACTION = 'Itching' WHERE ALLERGYID = 'A4'"}),
              "no exception");
    EXPECT_EQ(Sql(*Nurse, {"UPDATE CHALRG SET ALLERGYINACTIVE = 'T', REMOVEDATE = 45000, "
                           "REMOVEUSERID = 31 WHERE ALLERGYID = 'A4'"}),
              "EROException: You do not have permission to remove this allergy.");
    // A DELETE would get round a check that looks only at ALLERGYINACTIVE, so it is refused as
    // well.
    EXPECT_TRUE(Sql(*Nurse, {"DELETE FROM CHALRG WHERE ALLERGYID = 'A4'"}).contains(u"permission"));
    EXPECT_EQ(Rows(Row), QStringList{"F||"});
    // Whoever removes it signs the removal himself.
    EXPECT_EQ(Sql(*Admin, {"UPDATE CHALRG SET ALLERGYINACTIVE = 'T', REMOVEDATE = 45000, "
                           "REMOVEUSERID = 31 WHERE ALLERGYID = 'A4'"}),
              "EROException: An allergy is removed in the name of the user logged in.");
    // The administrator may remove allergies, but the statement named user 31. The refusal has to
    // leave the row as it was, with no part of the removal stored.
    EXPECT_EQ(Rows(Row), QStringList{"F||"});
    EXPECT_EQ(Sql(*Admin, {"UPDATE CHALRG SET ALLERGYINACTIVE = 'T', REMOVEDATE = 45000, "
                           "REMOVEUSERID = 1 WHERE ALLERGYID = 'A4'"}),
              "no exception");
    EXPECT_EQ(Rows(Row), QStringList{"T|45000|1"});
}

TEST_F(AllergyServices, ReconciliationAddsAndRemovesADrugAllergyByItsConceptOnce) {
    // The flag is set first, so that the check for 'F' below shows the service clearing it.
    ASSERT_EQ(Sql(*Admin, {"UPDATE ChAlrgUp SET NKDA = 'T' WHERE PATIENTID = 9"}), "no exception");
    const TInterfacePtr<IAllergySvc> Svc = Allergies(*Admin);
    // The second call finds the concept already active and adds no row. The spaces around 6809
    // show that the code is trimmed before it is looked up.
    for (int Time = 0; Time < 2; ++Time)
        Svc->AddDrugAllergyByRXCUI(Dana, QStringLiteral(" 6809 "), QStringLiteral("Rash"),
                                   TDateTime(44000));
    const QString Listed =
        QStringLiteral("SELECT DRUGID, ALLERGYTYPE, ALLERGYREACTION, ALLERGYDATE, ALLERGYINACTIVE, "
                       "coalesce(REMOVEUSERID, '') FROM CHALRG WHERE PATIENTID = 9");
    EXPECT_EQ(Rows(Listed), QStringList{Metformin + "|D|Rash|44000|F|"});
    EXPECT_EQ(NKDA(), "F");

    // Each case has one thing wrong, and its text is compared only at the start, so a permission
    // error may go on with its own wording.
    const struct {
        const char *What;
        std::function<void()> Call;
        const char *Raises;
    } Refused[] = {
        {"unknown concept",
         [&] { Svc->AddDrugAllergyByRXCUI(Dana, QStringLiteral("999999"), {}, TDateTime()); },
         "EROException: No drug of the library has the RxNorm code 999999"},
        {"blank code", [&] { Svc->RemoveAllergyByRXCUI(Dana, QStringLiteral("  ")); },
         "EROException: An RxNorm code is required"},
        {"unknown patient", [&] { Svc->RemoveAllergyByRXCUI(777, QStringLiteral("6809")); },
         "EROException: Unknown patient 777"},
        {"onset tomorrow",
         [&] {
             // Date() counts in days, so the whole part plus 1 is the start of tomorrow: 45000
             // gives 45001. It is worked out when the case runs, because the limit moves with the
             // day.
             Svc->AddDrugAllergyByRXCUI(Dana, QStringLiteral("435"), {},
                                        TDateTime(std::floor(Date().Value()) + 1));
         },
         "EROException: An allergy's onset cannot be later than today"},
        {"removal without the delete right",
         [&] { Allergies(*Nurse)->RemoveAllergyByRXCUI(Dana, QStringLiteral("6809")); },
         "EZOLTPermissionDenied"},
    };
    // The text after << is evaluated only when the check fails, and then makes the call a second
    // time to get the message.
    for (const auto &Case : Refused) {
        SCOPED_TRACE(Case.What);
        EXPECT_TRUE(Raised(Case.Call).startsWith(QLatin1String(Case.Raises)))
            << Raised(Case.Call).toStdString();
    }
    // Still the one row: no refused add has stored anything.
    EXPECT_EQ(Rows(Listed).size(), 1);

    // The second removal finds no active row and raises nothing; an exception here would fail the
    // test.
    for (int Time = 0; Time < 2; ++Time)
        Svc->RemoveAllergyByRXCUI(Dana, QStringLiteral("6809"));
    // The caller passes neither date nor user. The service fills in today as a whole number and
    // user 1, the login of the session.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ALLERGYINACTIVE, REMOVEDATE, REMOVEUSERID FROM CHALRG "
                                  "WHERE PATIENTID = 9")),
              QStringList{QStringLiteral("T|%1|1").arg(std::floor(Date().Value()))});
    // Removed, the concept may be listed again.
    Svc->AddDrugAllergyByRXCUI(Dana, QStringLiteral("6809"), {}, TDateTime());
    // The removed row stays beside the new one and keeps its onset 44000. The empty TDateTime() of
    // the second add is stored as null, read here as "none". Sorting puts 'F' before 'T', so the
    // active row comes first.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ALLERGYINACTIVE, coalesce(ALLERGYDATE, 'none') FROM "
                                  "CHALRG WHERE PATIENTID = 9 ORDER BY ALLERGYINACTIVE")),
              (QStringList{"F|none", "T|44000"}));
}

// Uses the nurse's session for the writing, so the accepted row also shows that she may keep quick
// names although she may not delete them.
TEST_F(AllergyServices, QuickNamesAreCheckedByTheirTableAndDeletedOnlyWithTheRight) {
    TEditorTable Editor(
        *Nurse, QStringLiteral("AllergyQuickSvc"), QStringLiteral("AllergyQuickEditor"),
        {"ALLERGYQUICKID:s", "ALLERGYTO:s", "ALLERGYTYPE:s"}, QStringLiteral("ALLERGYQUICKID"));
    // One rule is broken in each case: a name of spaces only, an empty type, and a type outside
    // the four letters. A blank name therefore counts as missing.
    const struct {
        const char *To;
        const char *Type;
        const char *Complaint;
    } Cases[] = {
        {"  ", "F", "The allergy is required"},
        {"Kiwi", "", "The allergy type is required"},
        {"Kiwi", "X", "The allergy type is D, F, C or O."},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Type);
        // Opened again for each case, so a row left in the editor by a refused write cannot carry
        // over into the next one.
        Editor.Open(QStringLiteral("Q9"));
        const QString Answer = Raised([&] {
            Editor.Write({{"ALLERGYQUICKID", Variant(QStringLiteral("Q9"))},
                          {"ALLERGYTO", Variant(QLatin1String(Case.To))},
                          {"ALLERGYTYPE", Variant(QLatin1String(Case.Type))}},
                         true);
        });
        EXPECT_TRUE(Answer.contains(QLatin1String(Case.Complaint))) << Answer.toStdString();
    }
    // The same key as in the refused cases, now with valid values. The single row read back below
    // is the one this write stored.
    Editor.Open(QStringLiteral("Q9"));
    Editor.Write({{"ALLERGYQUICKID", Variant(QStringLiteral("Q9"))},
                  {"ALLERGYTO", Variant(QStringLiteral("Kiwi"))},
                  {"ALLERGYTYPE", Variant(QStringLiteral("F"))}},
                 true);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ALLERGYTO FROM ChAlrgQk WHERE ALLERGYQUICKID = 'Q9'")),
              QStringList{"Kiwi"});

    // Both ways to delete are tried, the service's method and plain SQL, since a right checked in
    // only one of them could be avoided through the other.
    EXPECT_TRUE(
        Raised([&] {
            CoAllergyQuickSvc::Create(Nurse->Message, Nurse->Channel)->Delete(QStringLiteral("Q9"));
        }).startsWith(u"EZOLTPermissionDenied"));
    EXPECT_TRUE(
        Sql(*Nurse, {"DELETE FROM ChAlrgQk WHERE ALLERGYQUICKID = 'Q9'"}).contains(u"permission"));
    const auto AsAdmin = CoAllergyQuickSvc::Create(Admin->Message, Admin->Channel);
    // The second call finds no row and still raises nothing, so deleting a name that is already
    // gone is no error.
    for (int Time = 0; Time < 2; ++Time)
        EXPECT_EQ(Raised([&] { AsAdmin->Delete(QStringLiteral("Q9")); }), "no exception");
    // COUNT always gives a row, so an empty table reads as "0" rather than as an empty list.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChAlrgQk WHERE ALLERGYQUICKID = 'Q9'")),
              QStringList{"0"});
}
