// Finance charges on KVLocalServer: each kind of aged account gets the charge its profile asks
// to the cent, posted as a misc charge whose owed amount and balance are the accounting's own;
// a second run on the same day adds nothing, a failing run stores nothing, and the server
// refuses what it must not run. The profiles' editor table checks what it stores.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "ServiceTableClient.h"

#include "KVSvrBilling_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// SQL text for the local date as a whole day number. julianday() of a midnight ends in .5, which
// the subtraction removes: 2000-01-01 is 2451544.5 and becomes 36526. Since it is an expression,
// "- 45" can be put behind it to get a date 45 days back.
const char *const Today = "CAST(julianday(date('now', 'localtime')) - 2415018.5 AS INTEGER)";
// Fixed IDs of the two active profiles that SetUp inserts. The inactive third one ends in C and is
// spelled out where it is used.
const QString Plain = QStringLiteral("FC00000000000000000000000000000A");
const QString WithFee = QStringLiteral("FC00000000000000000000000000000B");

// Accounts are written straight into the database, Recalculate lets the server work out what they
// owe, and Create then runs the charges through the service. ChargesOf and Ledger read the outcome
// from the database again. The order matters: the raw inserts carry no owed amounts or balances.
class FinanceCharges : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Session = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Session->LoggedIn);
        TDatabaseFile db(Server.DatabaseFile());
        // 1.5% on every bucket; the second adds 5.00 at 91-120 days and a 2.00 minimum.
        db.Exec(QStringLiteral(
                    "INSERT INTO FINANCECHARGEPROFILE (FINANCECHARGEPROFILEID, "
                    "FINANCECHARGEPROFILENAME, AGE30RATE, AGE60RATE, AGE90RATE, AGE120RATE, "
                    "AGE90FEE, AGE120FEE, SUPPRESSWHENPATIENTPAYMENTDAYS, MINIMUMFINANCECHARGE) "
                    "VALUES ('%1', 'Plain', 15000, 15000, 15000, 15000, 0, 0, 30, 0), ('%2', "
                    "'With fee', 15000, 15000, 15000, 15000, 50000, 0, 30, 20000), "
                    "('FC00000000000000000000000000000C', 'Retired', 15000, 15000, 15000, 15000, "
                    "0, 0, 30, 0)")
                    .arg(Plain, WithFee));
        // The insert above does not name the inactive column, so the retired profile is switched
        // off in a second step.
        db.Exec(QStringLiteral("UPDATE FINANCECHARGEPROFILE SET FINANCECHARGEPROFILEINACTIVE = 'T' "
                               "WHERE FINANCECHARGEPROFILENAME = 'Retired'"));
    }

    // A patient with one posted visit line of the amount (ten-thousandths) dated days ago.
    static void Patient(TDatabaseFile &db, int id, qint64 amount, int daysAgo) {
        // One number serves as the ID of the patient, the transaction, the visit, the treatment
        // and the line, so 9002 can be followed through every table. IDs must not repeat within a
        // test, nor lie 500 apart where Paid is used, since it adds 500 for its own rows.
        db.Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) VALUES "
                               "(%1, 'Aged', 'Account %1', 'F')")
                    .arg(id));
        // The date goes into the statements without quotes, so SQLite evaluates it. In quotes it
        // would be stored as text.
        const QString on = QStringLiteral("%1 - %2").arg(QLatin1String(Today)).arg(daysAgo);
        db.Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                               "TransactionDate, DetailID, TransactionAmount, PostStatus) VALUES "
                               "(%1, 'V', %1, %2, %1, %3, 'P')")
                    .arg(id)
                    .arg(on)
                    .arg(amount));
        db.Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate) VALUES "
                               "(%1, %1, %2)")
                    .arg(id)
                    .arg(on));
        db.Exec(QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, Quantity, "
                               "Price, Claim) VALUES (%1, %1, %2, 1, %3, 'F')")
                    .arg(id)
                    .arg(on)
                    .arg(amount));
        // The single line carries the full amount again, so the transaction and the sum of its
        // lines agree when the server recalculates.
        db.Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                               "TransactionType, DetailID, SubTransactionAmount, "
                               "SubTransactionDate) VALUES (%1, %1, 'V', %1, %2, %3)")
                    .arg(id)
                    .arg(amount)
                    .arg(on));
    }
    // A payment of the patient's own of the amount, days ago, on the visit's line.
    static void Paid(TDatabaseFile &db, int id, qint64 amount, int daysAgo) {
        // For patient 9004 and 100000 this writes payment 9004 and transaction 9504 of -100000,
        // linked to visit transaction 9004. With a visit of 2100000, 2000000 remains owed.
        const QString on = QStringLiteral("%1 - %2").arg(QLatin1String(Today)).arg(daysAgo);
        // The unapplied amount is 0 because the whole payment goes to the one visit line.
        db.Exec(QStringLiteral("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                               "PaymentAmount, PaidBy, PaidByID, UnappliedAmount) VALUES (%1, %2, "
                               "'S', %3, 'P', %1, 0)")
                    .arg(id)
                    .arg(on)
                    .arg(amount));
        // The minus sign is written into the SQL text, so amount must be positive; a negative one
        // would produce "--", which starts an SQL comment.
        db.Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                               "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                               "PostStatus) VALUES (%1 + 500, 'P', %1, %2, %1, %1, -%3, 'P')")
                    .arg(id)
                    .arg(on)
                    .arg(amount));
        db.Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                               "TransactionType, LinkedSubTransactionID, SubTransactionAmount, "
                               "SubTransactionDate) VALUES (%1 + 500, %1 + 500, 'P', %1, -%2, %3)")
                    .arg(id)
                    .arg(amount)
                    .arg(on));
    }
    // The accounting's own owed amounts and balances of the charges and patients, as a save
    // works them out.
    void Recalculate(const std::vector<int> &transactions, const std::vector<int> &patients) {
        // The batch stays empty: the call is made only for the recalculation that follows a batch,
        // for the transactions and patients listed.
        TLegacySQLArray batch;
        TIntegerArray t, p;
        for (int id : transactions)
            t.Add(id);
        for (int id : patients)
            p.Add(id);
        CoLegacyDataSvc::Create(Session->Message, Session->Channel)
            ->LegacyExecSQLUpdatingAccounts(&batch, &t, &p);
    }
    // Returns the error as text, or "no exception" when the run went through. The session is a
    // parameter so that a test can run as another user, and a patient of -1 runs the charges for
    // all patients.
    QString Create(TSession &session, const QString &profile, int patient) {
        return Raised([&] {
            CoFinanceChargesSvc::Create(session.Message, session.Channel)
                ->CreateFinanceCharges(profile, patient);
        });
    }
    // The patient's finance charges: amount (ten-thousandths), description, owed by the patient.
    QStringList ChargesOf(int patient) {
        TDatabaseFile db(Server.DatabaseFile());
        // The join over FINANCECHARGE leaves out misc charges that no finance-charge run
        // registered. TranPaid is a left join, so a charge without an owed amount shows as "-"
        // instead of vanishing. A charge of 1.50 reads "15000 Finance charge 15000".
        return db.Rows(
            QStringLiteral("SELECT t.TransactionAmount || ' ' || m.MiscChargeDescription || ' ' || "
                           "coalesce(p.PatientOwes, '-') FROM FINANCECHARGE f JOIN Trans t ON "
                           "t.TransactionID = f.TransactionID JOIN MiscChrg m ON m.MiscChargeID = "
                           "t.DetailID LEFT JOIN TranPaid p ON p.TransactionID = t.TransactionID "
                           "WHERE f.PatientID = %1 AND t.TransactionType = 'B' AND t.PostStatus = "
                           "'P' ORDER BY t.TransactionID")
                .arg(patient));
    }
    // A snapshot of every owed amount and balance in the database, made to be compared with a
    // later one. The T and B prefixes keep transactions and balances apart, and the sorting makes
    // the comparison independent of the order in which rows were stored.
    QStringList Ledger() {
        TDatabaseFile db(Server.DatabaseFile());
        return db.Rows(QStringLiteral(
            "SELECT 'T' || TransactionID || ' ' || PatientOwes || ' ' || InsuranceOwes FROM "
            "TranPaid UNION ALL SELECT 'B' || PatientID || BalanceType || ' ' || Balance || ' ' "
            "|| BalanceIns FROM BALANCE ORDER BY 1"));
    }
    std::unique_ptr<TSession> FrontDesk(int transactionsValue) {
        {
            TDatabaseFile db(Server.DatabaseFile());
            // The right is written before the login below, replacing any value the group already
            // had, so the session returned starts out with it.
            db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, "
                                   "PermissionKey, PermissionValue) VALUES (2, 'Transactions', %1)")
                        .arg(transactionsValue));
        }
        auto session = std::make_unique<TSession>(
            Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(session->LoggedIn);
        return session;
    }

    // Declared before Session so that the session is destroyed while the server still exists.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Session;
};

} // namespace

TEST_F(FinanceCharges, EachAgedAccountGetsItsChargeToTheCentAndTheRerunNothing) {
    {
        // The braces close the test's own connection before the server is asked to write to the
        // same database.
        TDatabaseFile db(Server.DatabaseFile());
        Patient(db, 9001, 1000000, 10);  // 100.00, current
        Patient(db, 9002, 1000000, 45);  // 100.00 at 45 days
        Patient(db, 9003, 5000, 95);     // 0.50 at 95 days
        Patient(db, 9004, 2100000, 130); // 210.00 at 130 days, 10.00 paid 10 days ago
        Paid(db, 9004, 100000, 10);
        Patient(db, 9005, 3000000, 100); // 300.00 at 100 days, all the insurance's
    }
    Recalculate({9001, 9002, 9003, 9004, 9005}, {9001, 9002, 9003, 9004, 9005});
    {
        TDatabaseFile db(Server.DatabaseFile());
        // Moves the 300.00 of patient 9005 from the patient to the insurance, on the line and on
        // the transaction alike. It has to come after Recalculate, which had worked the debt out
        // as the patient's, and 9005 is left out of the later recalculation.
        db.Exec(QStringLiteral("UPDATE SubTPaid SET InsuranceOwes = PatientOwes, PatientOwes = 0 "
                               "WHERE SubTransactionID = 9005"));
        db.Exec(QStringLiteral("UPDATE TranPaid SET InsuranceOwes = PatientOwes, PatientOwes = 0 "
                               "WHERE TransactionID = 9005"));
        // Makes sure that 200.00 is really open for patient 9004. Otherwise its missing charge
        // could come from a missing debt and not from the recent payment.
        ASSERT_EQ(db.Rows(QStringLiteral("SELECT PatientOwes FROM SubTPaid WHERE "
                                         "SubTransactionID = 9004")),
                  QStringList{"2000000"});
    }
    // Amounts are in ten-thousandths. 9002: 1000000 * 1.5% = 15000. 9003: 5000 * 1.5% = 75,
    // rounded to a full cent is 100, plus the fee of 50000 makes 50100, above the minimum of
    // 20000. 9001 is not yet aged, 9004 paid within the 30 days, and 9005 owes nothing himself.
    const struct {
        int Patient;
        const QString &Profile;
        QStringList Expected;
    } cases[] = {
        {9001, Plain, {}},
        {9002, Plain, {"15000 Finance charge 15000"}},
        {9003, WithFee, {"50100 Finance charge 50100"}},
        {9004, Plain, {}},
        {9005, Plain, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Patient);
        EXPECT_EQ(Create(*Session, c.Profile, c.Patient), u"no exception");
        EXPECT_EQ(ChargesOf(c.Patient), c.Expected);
    }
    // What was stored is what the accounting computes from it.
    const QStringList stored = Ledger();
    TDatabaseFile db(Server.DatabaseFile());
    std::vector<int> charges;
    for (const QString &id : db.Rows(QStringLiteral("SELECT TransactionID FROM FINANCECHARGE")))
        charges.push_back(id.toInt());
    // Has the server work out the same charges and patients anew. If the run had stored an owed
    // amount or balance that differs from the accounting's, the two snapshots would not match.
    Recalculate(charges, {9002, 9003});
    EXPECT_EQ(Ledger(), stored);
    // The old debt and the new charge together: 5000 + 50100 = 55100.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT Balance FROM BALANCE WHERE PatientID = 9003 AND "
                                     "BalanceType = 'P'")),
              QStringList{"55100"});
    // The same profile on the same day again: nothing more.
    EXPECT_EQ(Create(*Session, Plain, 9002), u"no exception");
    EXPECT_EQ(Create(*Session, WithFee, 9003), u"no exception");
    // Still one charge per patient, with the same amount as after the first run.
    EXPECT_EQ(ChargesOf(9002), cases[1].Expected);
    EXPECT_EQ(ChargesOf(9003), cases[2].Expected);
}

TEST_F(FinanceCharges, EarlierFinanceChargesAndTheGraceAreNotChargedOn) {
    {
        TDatabaseFile db(Server.DatabaseFile());
        Patient(db, 9010, 1000000, 45);
        // An earlier run's charge of 1.50, 60 days old: in the 31-60 bucket, yet never charged on.
        db.Exec(QStringLiteral("INSERT INTO MiscChrg (MiscChargeID, MiscChargeDescription) VALUES "
                               "(9010, 'Finance charge')"));
        // The old charge is transaction 9011, since 9010 is already the visit's transaction; its
        // detail is misc charge 9010.
        db.Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                               "TransactionDate, DetailID, TransactionAmount, PostStatus) VALUES "
                               "(9011, 'B', 9010, %1 - 60, 9010, 15000, 'P')")
                    .arg(QLatin1String(Today)));
        // This row is what makes transaction 9011 a finance charge and not just any misc charge.
        db.Exec(QStringLiteral("INSERT INTO FINANCECHARGE VALUES (9011, '%1', 9010, %2 - 60)")
                    .arg(Plain, QLatin1String(Today)));
        // 200.00 at 130 days, paid exactly at the end of the grace: charged.
        Patient(db, 9020, 2100000, 130);
        Paid(db, 9020, 100000, 30);
    }
    // The earlier charge is recalculated as well, so it has an owed amount and could be charged on
    // if the run did not leave it out.
    Recalculate({9010, 9011, 9020}, {9010, 9020});
    EXPECT_EQ(Create(*Session, Plain, 9010), u"no exception");
    // The first entry is the old charge, the second the new one. The new one is 1.5% of 1000000
    // alone; with the old charge included it would be 1.5% of 1015000, which is 15225.
    EXPECT_EQ(ChargesOf(9010),
              (QStringList{"15000 Finance charge 15000", "15000 Finance charge 15000"}));
    EXPECT_EQ(Create(*Session, Plain, 9020), u"no exception");
    // 2100000 - 100000 leaves 2000000, and 1.5% of that is 30000. Patient 9004 of the test above
    // had the same debt but paid 10 days ago and was not charged; at 30 days the payment no longer
    // holds the charge back.
    EXPECT_EQ(ChargesOf(9020), QStringList{"30000 Finance charge 30000"});
}

TEST_F(FinanceCharges, AFailingRunStoresNothing) {
    {
        TDatabaseFile db(Server.DatabaseFile());
        // Patients 10000 to 10499, each with 100.00 open at 45 days and so due a charge of 1.50.
        for (int i = 0; i < 500; ++i)
            Patient(db, 10000 + i, 1000000, 45);
    }
    std::vector<int> ids;
    for (int i = 0; i < 500; ++i)
        ids.push_back(10000 + i);
    Recalculate(ids, ids);
    const QStringList before = Ledger();
    {
        // The 500th patient's charge cannot be stored.
        TDatabaseFile db(Server.DatabaseFile());
        // ABORT undoes only the statement that fails and leaves earlier changes of the transaction
        // in place. That nothing remains afterwards therefore shows that the run itself takes back
        // the charges it had already made.
        db.Exec(QStringLiteral("CREATE TRIGGER FailAt500 BEFORE INSERT ON FINANCECHARGE WHEN "
                               "NEW.PatientID = 10499 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    }
    const QString failed = Create(*Session, Plain, -1);
    EXPECT_TRUE(failed.contains(u"injected")) << failed.toStdString();
    TDatabaseFile db(Server.DatabaseFile());
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT count(*) FROM FINANCECHARGE")), QStringList{"0"});
    // Limited to the test's own patients, because the practice data may hold misc charges of its
    // own.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT count(*) FROM Trans WHERE TransactionType = 'B' AND "
                                     "PatientID >= 10000")),
              QStringList{"0"});
    // Owed amounts and balances must be back as well, not only the charge rows.
    EXPECT_EQ(Ledger(), before);
    db.Exec(QStringLiteral("DROP TRIGGER FailAt500"));
    // Then the run stores them all, and its rerun on the same day nothing more.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Create(*Session, Plain, -1), u"no exception");
        // 500 charges of 15000 make 7500000. The second pass expects the same count and sum, so a
        // repeated charge would show in both.
        EXPECT_EQ(db.Rows(QStringLiteral("SELECT count(*) || ' ' || sum(t.TransactionAmount) "
                                         "FROM FINANCECHARGE f JOIN Trans t ON t.TransactionID = "
                                         "f.TransactionID WHERE f.PatientID >= 10000")),
                  QStringList{"500 7500000"});
    }
}

TEST_F(FinanceCharges, TheServerRefusesWhatItMustNotRun) {
    {
        TDatabaseFile db(Server.DatabaseFile());
        Patient(db, 9002, 1000000, 45);
    }
    Recalculate({9002}, {9002});
    // The answer only has to contain the text, as it also carries the exception's class. A profile
    // ID with quotes in it is looked up as a plain value and not found. Patient 0 is an ID like
    // any other, not a way to say all patients as -1 is.
    const struct {
        QString Profile;
        int Patient;
        const char *Error;
    } cases[] = {
        {QString(), 9002, "Choose the finance-charge profile to create."},
        {QStringLiteral("NOPE"), 9002, "The finance-charge profile NOPE does not exist."},
        {QStringLiteral("' OR '1'='1"), 9002, "does not exist."},
        {QStringLiteral("FC00000000000000000000000000000C"), 9002,
         "The finance-charge profile \"Retired\" is inactive."},
        {Plain, 987654, "The patient 987654 does not exist."},
        {Plain, 0, "The patient 0 does not exist."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Error);
        const QString answer = Create(*Session, c.Profile, c.Patient);
        EXPECT_TRUE(answer.contains(QLatin1String(c.Error))) << answer.toStdString();
    }
    // The add right of Transactions, checked on the server whatever the window did.
    const std::unique_ptr<TSession> viewer = FrontDesk(1 | 4 | 8);
    // The viewer's value is 1 + 4 + 8 = 13, which lacks the bit 2 that creating charges needs.
    const QString refused = Create(*viewer, Plain, 9002);
    EXPECT_TRUE(refused.startsWith(u"EZOLTPermissionDenied")) << refused.toStdString();
    EXPECT_EQ(ChargesOf(9002), QStringList{});
    // 1 + 2 = 3 has the bit, so the same call on the same account now goes through and makes the
    // charge the viewer could not.
    const std::unique_ptr<TSession> clerk = FrontDesk(1 | 2);
    EXPECT_EQ(Create(*clerk, Plain, 9002), u"no exception");
    EXPECT_EQ(ChargesOf(9002), QStringList{"15000 Finance charge 15000"});
}
