// The billing admin tools' repairs and the billing settings page's rule on the application
// settings, through the legacy service of a front-desk session: seeded ledger lines and
// insurance links, the rights the server checks.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "KVSvrCore_Intf.h"

#include "RO/RO.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// Starting a server and logging in is done once for the suite, and the tests share both. What
// keeps them apart is SetUp, which clears the rights, ledger, insurance links and application
// settings they write. A test seeds rows through Db, grants a right, calls the legacy service and
// reads the tables back.
class BillingRepairs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = new LocalServerFixture(LocalServerFixture::DefaultProgram(),
                                        {QStringLiteral("--login-delay"), QStringLiteral("0")});
        // The flag is cleared before the login, so the generated password can be used without
        // first being changed.
        TDatabaseFile Db(Server->DatabaseFile());
        Db.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
        FrontDesk =
            new TSession(*Server, QStringLiteral("frontdesk"),
                         LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    }
    static void TearDownTestSuite() {
        // The session goes before the server it is connected to.
        delete FrontDesk;
        delete Server;
    }
    void SetUp() override {
        // Checked for each test because the login happened in the suite's setup, where its result
        // was not looked at.
        ASSERT_TRUE(FrontDesk->LoggedIn);
        // Written beside the server, without its foreign keys: how a damaged ledger looks.
        Db.Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE PermissionKey LIKE 'Admin "
                               "Tools - %' OR PermissionKey LIKE 'Configure - %'"));
        // Patients, periods and transactions get fixed keys in the tests, so rows left by an
        // earlier test would collide with them or change the counts.
        for (const char *Table :
             {"Trans", "SubTrans", "SubTPaid", "PatInsHi", "PatIns", "PatInsLi"})
            Db.Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(Table)));
        // A test of the settings starts with no stored application list and inserts its own.
        Db.Exec(QStringLiteral("DELETE FROM ConfigStore WHERE ConfigName = 'Application'"));
    }
    // Looks up the group from the user's row instead of assuming its number, and replaces an
    // earlier value for the same key. The shared session stays logged in throughout, so the tests
    // depend on the server honouring a new right without another login.
    void Grant(const char *Key, int Bits) {
        Db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) SELECT GroupID, '%1', %2 FROM Users WHERE "
                               "UserName = 'frontdesk'")
                    .arg(QLatin1String(Key))
                    .arg(Bits));
    }
    // Creates the proxy on first use and keeps it for the rest of the test. The reference is valid
    // as long as the test object.
    ILegacySvc &Legacy() {
        if (!FLegacy)
            FLegacy = CoLegacySvc::Create(FrontDesk->Message, FrontDesk->Channel);
        return *FLegacy;
    }

    static inline LocalServerFixture *Server = nullptr;
    static inline TSession *FrontDesk = nullptr;
    // Initialised when a test object is made, which comes after the suite's setup, so Server
    // already points to a running server.
    TDatabaseFile Db{Server->DatabaseFile()};
    TInterfacePtr<ILegacySvc> FLegacy;
};

// Patient 501's charge 5001 (lines 6001, 6002) with a payment, a claim and a write-off linked to
// it; patient 502's charge and a detached payment.
void SeedLedger(TDatabaseFile &Db) {
    // The fourth value ties a transaction to its charge: 5002, 5004 and 5005 point to 5001, while
    // payments 5003 and 5102 have 0 and are detached.
    Db.Exec(QStringLiteral(
        "INSERT INTO Trans (TransactionID, TransactionType, PatientID, LinkedTransactionID) VALUES "
        "(5001, 'V', 501, 0), (5002, 'P', 501, 5001), (5003, 'P', 501, 0), (5004, 'W', 501, 5001), "
        "(5005, 'I', 501, 5001), (5101, 'V', 502, 0), (5102, 'P', 502, 0)"));
    Db.Exec(
        QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                       "LinkedSubTransactionID, SubTransactionAmount) VALUES "
                       "(6001, 5001, 'V', 0, 1000000), (6002, 5001, 'V', 0, 500000), "
                       // Applied, as the ledger writes them.
                       "(6003, 5002, 'P', 6001, -200000), (6007, 5005, 'I', 6002, -500000), "
                       // A payment taken off the charge whose line still applies to it.
                       "(6004, 5003, 'P', 6002, -100000), "
                       // The line of a transaction that is gone.
                       "(6005, 5099, 'A', 6001, -50000), "
                       // A line applying to a line that is gone.
                       "(6006, 5004, 'W', 6999, -10000), "
                       "(6101, 5101, 'V', 0, 300000), (6102, 5102, 'P', 6101, -300000)"));
    Db.Exec(QStringLiteral("INSERT INTO SubTPaid (SubTransactionID, PatientOwes) VALUES "
                           "(6001, 800000), (6005, 1)"));
}

TEST_F(BillingRepairs, OrphanedLinesOfThePatientGoWithTheirOwedRowsAndASecondRunFindsNone) {
    SeedLedger(Db);
    // 17 is 16 + 1. The test of refusals further down shows that 1 by itself is not enough, so 16
    // is the bit that lets the tool run.
    Grant("Admin Tools - Remove Orphaned Subtransactions", 17);
    EXPECT_EQ(Legacy().RemoveOrphanedSubtransactions(501), 3);
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT SubTransactionID FROM SubTrans ORDER BY 1")),
              (QStringList{"6001", "6002", "6003", "6007", "6101", "6102"}));
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT SubTransactionID FROM SubTPaid")),
              QStringList{"6001"});
    EXPECT_EQ(Legacy().RemoveOrphanedSubtransactions(501), 0);
    // Another patient's and a patient without a ledger.
    EXPECT_EQ(Legacy().RemoveOrphanedSubtransactions(502), 1);
    EXPECT_EQ(Legacy().RemoveOrphanedSubtransactions(4242), 0);
}

TEST_F(BillingRepairs, LinksToAPolicyThatIsGoneAreRemovedOnlyFromThatPatientsPeriods) {
    // A link has no patient of its own; it belongs to one through its period. Period 701 is
    // patient 501's and 702 is patient 502's.
    Db.Exec(QStringLiteral("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                           "StartDate) VALUES (701, 501, 45000), (702, 502, 45000)"));
    Db.Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID) "
                           "VALUES (801, 501, 1)"));
    // Policy 801 is the only one stored. Link 901 is therefore sound, 902 points to the missing
    // 899 and should go, and 903 points to the missing 898 but lies in the other patient's period.
    Db.Exec(QStringLiteral(
        "INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, "
        "PatientInsuranceID, OrderID) VALUES (901, 701, 801, 1), (902, 701, 899, 2), "
        "(903, 702, 898, 1)"));
    Grant("Admin Tools - Fix Phantom Insurance", 17);
    // One link is removed, 902. Link 903 is just as broken and must remain, since the call named
    // patient 501.
    EXPECT_EQ(Legacy().FixPhantomInsurance(501), 1);
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT PatientInsuranceLinkID FROM PatInsLi ORDER BY 1")),
              (QStringList{"901", "903"}));
    EXPECT_EQ(Legacy().FixPhantomInsurance(501), 0);
}

TEST_F(BillingRepairs, EachRepairNeedsItsToolsExecuteRightAndRefusedChangesNothing) {
    SeedLedger(Db);
    Db.Exec(QStringLiteral("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                           "StartDate) VALUES (701, 501, 45000)"));
    // A broken link that an accepted repair would delete, so the count at the end can show that
    // the refusals came before any change.
    Db.Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                           "PatientInsuranceHistoryID, PatientInsuranceID, OrderID) VALUES "
                           "(902, 701, 899, 2)"));
    // The rights add up from case to case, because SetUp clears them only between tests. By the
    // last case the group holds both tools with 1 and another tool with 17, and neither repair may
    // run.
    const struct {
        const char *Key;
        int Bits;
    } Cases[] = {{nullptr, 0},
                 {"Admin Tools - Remove Orphaned Subtransactions", 1},
                 {"Admin Tools - Fix Phantom Insurance", 1},
                 // The other tool's right is not this one's.
                 {"Admin Tools - Recalculate Balances", 17}};
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Key ? Case.Key : "none");
        if (Case.Key)
            Grant(Case.Key, Case.Bits);
        // The error must name the right that is missing, so each repair is seen to check its own
        // key and not a shared one.
        EXPECT_TRUE(ErrorOf([&] {
                        Legacy().RemoveOrphanedSubtransactions(501);
                    }).contains("Admin Tools - Remove Orphaned Subtransactions"));
        EXPECT_TRUE(ErrorOf([&] {
                        Legacy().FixPhantomInsurance(501);
                    }).contains("Admin Tools - Fix Phantom Insurance"));
    }
    // SeedLedger wrote nine lines, orphans included, and all nine must still be there after the
    // refused calls.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT count(*) FROM SubTrans")), QStringList{"9"});
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT count(*) FROM PatInsLi")), QStringList{"1"});
}

// The application list as a user who may not write it sends it: each panel's right lets its own
// items through, every other line stays as stored.
TEST_F(BillingRepairs, APanelsRightWritesItsOwnApplicationItemsOnly) {
    // The list is stored with bare line feeds, while the texts sent below use carriage return and
    // line feed, so the server has to match items across both line endings.
    Db.Exec(QStringLiteral("INSERT INTO ConfigStore (ConfigName, LookupID, ConfigValue) VALUES "
                           "('Application', 0, 'Other=kept\r\nBlankRendProvOnNewVisits=F\r\n"
                           "DONOTREQUIRESTATE=F')")
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Changes all three stored lines at once. Which of them take effect then shows exactly what a
    // right lets through.
    const QString Written =
        QStringLiteral("Other=forged\r\nBlankRendProvOnNewVisits=T\r\nDONOTREQUIRESTATE=T");
    // Reads the list through the service, splits it at either kind of line ending and sorts it, so
    // the comparison does not depend on the order or the line ends the server writes.
    const auto Stored = [&] {
        QStringList Lines =
            Legacy()
                .ReadConfig(QStringLiteral("Application"), 0)
                .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        Lines.sort();
        return Lines.join(u' ');
    };
    // With none of the panels' rights the whole write is refused with an error, not quietly
    // ignored.
    EXPECT_TRUE(ErrorOf([&] {
                    Legacy().WriteConfig(QStringLiteral("Application"), 0, Written);
                }).contains("Configure - Groups and Users"));
    EXPECT_EQ(Stored(), "BlankRendProvOnNewVisits=F DONOTREQUIRESTATE=F Other=kept");

    // From here the call succeeds but is filtered: the billing item changes to T, while the forged
    // "Other" and the validation item keep their stored values without an error.
    Grant("Configure - Billing Settings", 1);
    Legacy().WriteConfig(QStringLiteral("Application"), 0, Written);
    EXPECT_EQ(Stored(), "BlankRendProvOnNewVisits=T DONOTREQUIRESTATE=F Other=kept");

    // Added to the billing right, so both items may now change in one write. The text sent leaves
    // out "Other", which must survive: a line that is missing from the text is not a deletion.
    Grant("Configure - Data Validation", 17);
    Legacy().WriteConfig(QStringLiteral("Application"), 0,
                         QStringLiteral("BlankRendProvOnNewVisits=F\r\nDONOTREQUIRESTATE=T"));
    EXPECT_EQ(Stored(), "BlankRendProvOnNewVisits=F DONOTREQUIRESTATE=T Other=kept");
    // The user's own list needs no panel.
    Legacy().WriteConfig(QStringLiteral("Users"), 10, QStringLiteral("WARNIFVISITEXISTSFORDOS=F"));

    // The book's panels: every user's settings and the new patient's appointment data.
    const QString Book = QStringLiteral(
        "AppointmentInterval=30\r\nAppointmentDuration=20\r\nScheduleReqSSNNewPat=T");
    // The group has two panels' rights by now, so this write raises no error, yet none of the
    // scheduler items is stored.
    Legacy().WriteConfig(QStringLiteral("Application"), 0, Book);
    EXPECT_FALSE(Stored().contains(QStringLiteral("AppointmentInterval=30")));
    // Opens the interval and the duration but not the item for new patients, which belongs to
    // another right. These lines were not in the stored list before, so the filter must also let
    // new lines in.
    Grant("Configure - Global Scheduler Settings", 1);
    Legacy().WriteConfig(QStringLiteral("Application"), 0, Book);
    // Sorting puts the duration directly before the interval, so one search text covers both
    // items.
    EXPECT_TRUE(Stored().contains(QStringLiteral("AppointmentDuration=20 AppointmentInterval=30")))
        << Stored().toStdString();
    EXPECT_FALSE(Stored().contains(QStringLiteral("ScheduleReqSSNNewPat")));
    // The same text is sent a third time, and now its last item is stored as well.
    Grant("Configure - Scheduling Data Validation", 1);
    Legacy().WriteConfig(QStringLiteral("Application"), 0, Book);
    EXPECT_TRUE(Stored().contains(QStringLiteral("ScheduleReqSSNNewPat=T")));
}

} // namespace
