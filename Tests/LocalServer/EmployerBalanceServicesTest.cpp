// The employer balance on KVLocalServer: an employer's rows are the posted visits it still owes
// on, of the patients who worked for it on the visit's day; a visit under two employments at
// once belongs to the employer whose name sorts first, and the rows' sums are the table's.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "ServiceTableClient.h"

#include "DB/DB.h"
#include "RTL/Currency.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// 3 is Acme, 4 Zenith; patient 9101 works for both through 2024, for Zenith alone after.
void Seed(TDatabaseFile &db) {
    db.Exec(QStringLiteral("INSERT INTO Employers (EmployerID, EmployerName) VALUES (3, 'Acme "
                           "Plumbing'), (4, 'Zenith Foods')"));
    db.Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, MiddleName, LastName, Sex) "
                           "VALUES (9101, 'Ana', 'Luísa', 'Quiñones', 'F')"));
    const char *const day = "julianday('%1') - 2415018.5";
    const auto on = [day](const char *date) { return QString::fromLatin1(day).arg(date); };
    db.Exec(QStringLiteral("INSERT INTO PatEmpHi (EmploymentHistoryID, PatientID, StartDate, "
                           "EndDate, EmployerID) VALUES (9101, 9101, %1, %2, 3), (9102, 9101, %3, "
                           "NULL, 4)")
                .arg(on("2023-01-01"), on("2024-12-31"), on("2024-06-01")));
    // Visits: in Acme's time only, in both, in Zenith's only, one paid off (a cent left).
    const struct {
        int ID;
        const char *Date;
        qint64 Amount, EmployerOwes;
    } visits[] = {{9101, "2024-03-01", 900000, 900000},
                  {9102, "2024-07-01", 1250000, 1000050},
                  {9103, "2025-02-01", 400000, 400000},
                  {9104, "2024-08-01", 300000, 100}};
    for (const auto &v : visits) {
        db.Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                               "TransactionDate, DetailID, TransactionAmount, DoctorID, "
                               "PostStatus) VALUES (%1, 'V', 9101, %2, %1, %3, 1, 'P')")
                    .arg(v.ID)
                    .arg(on(v.Date))
                    .arg(v.Amount));
        db.Exec(QStringLiteral("INSERT INTO TranPaid (TransactionID, EmployerOwes) VALUES (%1, %2)")
                    .arg(v.ID)
                    .arg(v.EmployerOwes));
    }
}

class EmployerBalance : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        {
            TDatabaseFile db(Server.DatabaseFile());
            Seed(db);
        }
        Session = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Session->LoggedIn);
    }
    // The employer's rows (transaction, patient, doctor's last name) and the sums of the two
    // amount columns.
    std::pair<QStringList, QString> Read(TSession &session, const QString &employer) {
        TServiceTable table(session, QStringLiteral("EmployersBalanceSvc"),
                            QStringLiteral("EmployerBalance"));
        table.Open(QStringLiteral("EmployerID"), employer);
        QStringList rows;
        Currency amount, owes;
        for (table.Table.First(); !table.Table.Eof(); table.Table.Next()) {
            const auto field = [&](const char *name) {
                return table.Table.FieldByName(QLatin1String(name));
            };
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(field("TRANSACTIONID")->AsString(), field("LASTNAME")->AsString(),
                             field("DOCTORLASTNAME")->AsString(),
                             field("EMPLOYEROWES")->AsCurrency().ToString());
            amount += field("TRANSACTIONAMOUNT")->AsCurrency();
            owes += field("EMPLOYEROWES")->AsCurrency();
        }
        return {rows, amount.ToString() + u' ' + owes.ToString()};
    }

    LocalServerFixture Server;
    std::unique_ptr<TSession> Session;
};

} // namespace

TEST_F(EmployerBalance, AVisitUnderTwoEmploymentsIsTheFirstEmployersAndTheSumsAreTheTables) {
    const auto [acme, acmeSums] = Read(*Session, QStringLiteral("3"));
    EXPECT_EQ(acme, (QStringList{"9101 Quiñones Whitfield 90", "9102 Quiñones Whitfield 100.005"}));
    const auto [zenith, zenithSums] = Read(*Session, QStringLiteral("4"));
    EXPECT_EQ(zenith, QStringList{"9103 Quiñones Whitfield 40"});
    // The footers are the SQL sums of what the rows are.
    TDatabaseFile db(Server.DatabaseFile());
    for (const auto &[ids, sums] :
         {std::pair{"9101, 9102", acmeSums}, std::pair{"9103", zenithSums}}) {
        SCOPED_TRACE(ids);
        const QStringList sql = db.Rows(
            QStringLiteral("SELECT sum(t.TransactionAmount) || ' ' || sum(p.EmployerOwes) FROM "
                           "Trans t JOIN TranPaid p ON p.TransactionID = t.TransactionID WHERE "
                           "t.TransactionID IN (%1)")
                .arg(QLatin1String(ids)));
        const QStringList raw = sql.value(0).split(u' ');
        ASSERT_EQ(raw.size(), 2);
        EXPECT_EQ(sums, Currency::FromRaw(raw[0].toLongLong()).ToString() + u' ' +
                            Currency::FromRaw(raw[1].toLongLong()).ToString());
    }
    // The demo's employer visit of Priya's, and an employer nobody works for.
    EXPECT_EQ(Read(*Session, QStringLiteral("1")).first, QStringList{"6 Raman Okoye 90"});
    EXPECT_EQ(Read(*Session, QStringLiteral("2")).first, QStringList{});
    EXPECT_EQ(Read(*Session, QStringLiteral("1 OR 1=1")).first, QStringList{"6 Raman Okoye 90"})
        << "the key is a number, never SQL";
}

TEST_F(EmployerBalance, TheRowsNeedTheViewRightOfTransactions) {
    {
        TDatabaseFile db(Server.DatabaseFile());
        db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) VALUES (2, 'Transactions', 0)"));
    }
    TSession frontDesk(Server, QStringLiteral("frontdesk"),
                       LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(frontDesk.LoggedIn);
    const QString refused = Raised([&] { Read(frontDesk, QStringLiteral("3")); });
    EXPECT_TRUE(refused.startsWith(u"EZOLTPermissionDenied")) << refused.toStdString();
}
