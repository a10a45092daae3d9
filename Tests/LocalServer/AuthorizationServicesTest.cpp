// A patient's authorizations on KVLocalServer: rows are stored only when they name a patient and
// a referring provider that exist, start no later than they end and hold no negative count or
// amount, each problem at its field; the list gives a patient's rows with the referring
// provider's name; the rights of "Patient Authorizations" are checked on the server, the delete
// operation's too.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "ServiceTableClient.h"

#include "KVSvrBilling_Intf.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// Wraps a date as the day number counted from 30 December 1899, so 1 March 2026 is 46082 and 28
// February is 46081.
Variant Day(int year, int month, int day) {
    return Variant(TDateTime(double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)))));
}

// Gives each test its own server with the demo practice and a logged-in session that may store
// authorizations. Tests change rows through the service tables, then look at PATAUTH directly
// through Stored, so a wrong answer from the service cannot hide what was written. FrontDesk opens
// further sessions with a chosen right for the permission checks.
class Authorizations : public ::testing::Test {
protected:
    void SetUp() override {
        // The practice must be in place before rows are tried, because Row names patient 2 and
        // provider 3 and the server refuses an authorization for either one if it does not exist.
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Session = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Session->LoggedIn);
    }
    // A row that passes the checks as it stands; callers vary the key or append a value that
    // breaks one rule. The used visits and used amount are left out, so the row also shows that
    // they are not required.
    static std::vector<std::pair<const char *, Variant>> Row(const char *id) {
        return {{"PATAUTHID", Variant(QLatin1String(id))},
                {"PATIENTID", Variant(2)},
                {"STARTDATE", Day(2026, 3, 1)},
                {"ENDDATE", Day(2026, 6, 30)},
                {"REFERDOCTORID", Variant(3)},
                {"AUTHCODE", Variant(QStringLiteral("ORTHO-77"))},
                {"VISITSALLOWED", Variant(6)},
                {"AMOUNTALLOWED", Variant(Currency::FromString(QStringLiteral("1234.56")))},
                {"HASCOMMENTS", Variant(QStringLiteral("F"))}};
    }
    // Sets the front desk group's right to exactly the given value and logs in with it. A later
    // call replaces the value, so sessions opened earlier should not be counted on to keep their
    // old right.
    std::unique_ptr<TSession> FrontDesk(int value) {
        {
            // The inner block closes the database file before the login. The right is stored by
            // then, so the new session has it from its start.
            TDatabaseFile db(Server.DatabaseFile());
            db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, "
                                   "PermissionKey, PermissionValue) VALUES (2, 'Patient "
                                   "Authorizations', %1)")
                        .arg(value));
        }
        auto session = std::make_unique<TSession>(
            Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
        // A non-fatal check, since ASSERT_TRUE cannot be used in a function that returns a value.
        // The session is returned even when the login failed.
        EXPECT_TRUE(session->LoggedIn);
        return session;
    }
    // Reads patient 2's rows as "key amount" on a fresh connection. The amount is the raw stored
    // integer with four decimal places, so 1234.56 appears as 12345600.
    QStringList Stored() {
        TDatabaseFile db(Server.DatabaseFile());
        return db.Rows(QStringLiteral("SELECT PATAUTHID || ' ' || AMOUNTALLOWED FROM PATAUTH "
                                      "WHERE PATIENTID = 2 ORDER BY PATAUTHID"));
    }

    // Declared before the session so that it is destroyed after it: the session's connection
    // closes while the server still exists.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Session;
};

} // namespace

TEST_F(Authorizations, OnlySoundRowsAreStoredEachProblemAtItsField) {
    // Each case breaks one rule, and where it can by the smallest step: the end is one day before
    // the start of 1 March, the count is -1 and the amount is one cent below zero.
    const struct {
        const char *Field;
        Variant Value;
        const char *Problem;
    } cases[] = {
        {"ENDDATE", Day(2026, 2, 28), "The start date must be on or before the end date."},
        {"PATIENTID", Variant(987654), "An authorization belongs to a patient."},
        {"REFERDOCTORID", Variant(99), "The referring provider does not exist."},
        {"VISITSUSED", Variant(-1), "A count of visits cannot be negative."},
        {"AMOUNTUSED", Variant(Currency::FromString(QStringLiteral("-0.01"))),
         "An amount cannot be negative."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Field);
        TServiceTable table(*Session, QStringLiteral("AuthorizationSvc"),
                            QStringLiteral("AuthorizationEditor"));
        // No row has the key "none", so the editor opens empty and the insert is the only change
        // sent.
        table.Open(QStringLiteral("PATAUTHID"), QStringLiteral("none"));
        auto row = Row("BAD00000000000000000000000000001");
        // Appended after the sound values. For the end date, the patient and the provider the
        // column is then in the list twice, and the case relies on the later value winning; the
        // two used columns appear just once.
        row.push_back({c.Field, c.Value});
        const QString answer = table.Insert(row);
        EXPECT_TRUE(answer.contains(QLatin1String(c.Problem))) << answer.toStdString();
        // Checked within the loop, so a row that slipped through is reported under the field that
        // let it in.
        EXPECT_EQ(Stored(), QStringList{});
    }
    TServiceTable table(*Session, QStringLiteral("AuthorizationSvc"),
                        QStringLiteral("AuthorizationEditor"));
    table.Open(QStringLiteral("PATAUTHID"), QStringLiteral("none"));
    // The unchanged row must be accepted. This shows that the refusals above came from the altered
    // value and not from something else in Row.
    EXPECT_EQ(table.Insert(Row("GOOD0000000000000000000000000001")), u"no exception");
    EXPECT_EQ(Stored(), QStringList{"GOOD0000000000000000000000000001 12345600"});

    // The list: the patient's rows by start, with the referring provider's name parts.
    TServiceTable list(*Session, QStringLiteral("AuthorizationSvc"),
                       QStringLiteral("AuthorizationsByPatient"));
    list.Open(QStringLiteral("PATIENTID"), QStringLiteral("2"));
    // Stops the test if the count is wrong, because the field reads below need a current row.
    ASSERT_EQ(list.Table.RecordCount(), 1);
    EXPECT_EQ(list.Table.FieldByName(QStringLiteral("LASTNAME"))->AsString(), u"Raman");
    // The amount must come back from the stored 12345600 as 1234.56, with its scale restored on
    // the way through the list.
    EXPECT_EQ(list.Table.FieldByName(QStringLiteral("AMOUNTALLOWED"))->AsCurrency().ToString(),
              u"1234.56");
}

TEST_F(Authorizations, TheRightsAreTheServersToo) {
    {
        TServiceTable table(*Session, QStringLiteral("AuthorizationSvc"),
                            QStringLiteral("AuthorizationEditor"));
        table.Open(QStringLiteral("PATAUTHID"), QStringLiteral("none"));
        // Stored by the session that has the rights, and fatal on failure: the delete checks below
        // need this row to exist.
        ASSERT_EQ(table.Insert(Row("KEEP0000000000000000000000000001")), u"no exception");
    }
    const std::unique_ptr<TSession> viewer = FrontDesk(1);
    TServiceTable table(*viewer, QStringLiteral("AuthorizationSvc"),
                        QStringLiteral("AuthorizationEditor"));
    // Opening the editor needs no more than the view right, so the refusal is met at the insert.
    table.Open(QStringLiteral("PATAUTHID"), QStringLiteral("none"));
    const QString added = table.Insert(Row("VIEW0000000000000000000000000001"));
    EXPECT_TRUE(added.startsWith(u"EZOLTPermissionDenied")) << added.toStdString();
    // Makes the same delete call through whichever session it is given, so the refused and the
    // accepted attempt differ in nothing but the user's right. The answer is the error's text,
    // starting with its class name, or "no exception".
    const auto remove = [](TSession &session) {
        return Raised([&] {
            CoAuthorizationSvc::Create(session.Message, session.Channel)
                ->DeleteAuthorization(QStringLiteral("KEEP0000000000000000000000000001"));
        });
    };
    const QString refused = remove(*viewer);
    EXPECT_TRUE(refused.startsWith(u"EZOLTPermissionDenied")) << refused.toStdString();
    // One check for both refusals: the VIEW row was not added and the KEEP row was not deleted.
    EXPECT_EQ(Stored(), QStringList{"KEEP0000000000000000000000000001 12345600"});
    // 1 | 8 is 9, view and delete without the bits between them. Deleting therefore must not
    // depend on the right to add or edit.
    const std::unique_ptr<TSession> clerk = FrontDesk(1 | 8);
    EXPECT_EQ(remove(*clerk), u"no exception");
    EXPECT_EQ(Stored(), QStringList{});
}
