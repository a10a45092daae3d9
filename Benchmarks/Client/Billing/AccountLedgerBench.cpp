// The Account tab's ledger of one patient with 3,000 posted transactions (600 visits, each with a
// claim, a payment, an adjustment and a write-off), read through the client's ledger and the
// legacy back end against KVLocalServer over loopback TCP, beside the one joined SELECT of the
// same rows run directly on the SQLite file in the same run. The target: under 2 s.

#include "uCentralTabAccountData.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "RTL/DateTime.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// Times two ways of reading one patient's ledger from the same filled database. The fixture holds
// a session, whose database Fill loads, and the globals the client code works through; Bench()
// builds it on first use and both benchmarks share it. The client benchmark loads a fresh ledger
// in each iteration and afterwards checks the row count, while the other opens the session's file
// itself and steps a single SELECT through the SQLite library. Both publish a rows counter, so a
// reader can see that the two times cover the same amount of work.
constexpr int Visits = 600;
constexpr int PatientID = 1;

struct TBench {
    // Fill is static and the lambda captures nothing, because the callback is handed over while
    // TBench itself is still being constructed.
    TBenchSession Session{"KVAccountLedgerBench", [](QSqlDatabase &Db) { Fill(Db); }};
    TBareTestGlobals Globals;

    TBench() { SetZOLTGlobals(&Globals); }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while Globals still exists and is never left dangling.
    ~TBench() { SetZOLTGlobals(nullptr); }

    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Query(Db);
        // Values bind by position and must follow the order of the question marks. A failed
        // statement throws, so a half-filled database never gets as far as being timed.
        const auto Run = [&](const QString &Sql, const QVariantList &Values) {
            Query.prepare(Sql);
            for (const QVariant &Value : Values)
                Query.addBindValue(Value);
            if (!Query.exec())
                throw std::runtime_error(Query.lastError().text().toStdString());
        };
        Run(QStringLiteral("INSERT INTO Patients (PatientID, LastName) VALUES (?, 'Bench')"),
            {PatientID});
        Run(QStringLiteral("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                           "StartDate) VALUES (1, ?, 0)"),
            {PatientID});
        // One statement text serves the five kinds of transaction. A visit has 0 as its
        // LinkedTransactionID; the claim, payment, adjustment and write-off carry the visit's ID
        // there.
        const QString Trans = QStringLiteral(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "TransactionAmount, LinkedTransactionID, DetailID, PostStatus) VALUES (?, ?, ?, ?, "
            "?, ?, ?, 'P')");
        const double First = EncodeDate(2015, 1, 1).Value();
        // One counter numbers all the transactions, and each detail row reuses its transaction's
        // number, so TransactionID equals DetailID throughout. Visit V = 0 takes IDs 1 to 5, V = 1
        // takes 6 to 10, and the last write-off gets 3000.
        int ID = 0;
        for (int V = 0; V < Visits; ++V) {
            const int Visit = ++ID;
            // Visits are five days apart, but payments follow 20 days later, so date order and ID
            // order differ: the first visit's payment has ID 3 and falls on the same day as the
            // fifth visit, ID 21.
            const double When = First + V * 5;
            Run(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate) VALUES "
                               "(?, ?, ?)"),
                {Visit, PatientID, When});
            Run(Trans, {Visit, "V", PatientID, When, 1000000, 0, Visit});
            Run(QStringLiteral("INSERT INTO TranPaid (TransactionID, PatientOwes) VALUES (?, ?)"),
                {Visit, 100000});
            const int Claim = ++ID;
            Run(QStringLiteral("INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, "
                               "ClaimStatus) VALUES (?, 1, 'S')"),
                {Claim});
            Run(Trans, {Claim, "I", PatientID, When + 1, -800000, Visit, Claim});
            const int Payment = ++ID;
            Run(QStringLiteral("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                               "PaymentAmount) VALUES (?, ?, 'H', ?)"),
                {Payment, When + 20, 600000});
            Run(Trans, {Payment, "P", PatientID, When + 20, -600000, Visit, Payment});
            const int Adjustment = ++ID;
            Run(QStringLiteral("INSERT INTO Adjstmnt (AdjustmentID, AdjustmentDescription) "
                               "VALUES (?, 'Contractual')"),
                {Adjustment});
            Run(Trans, {Adjustment, "A", PatientID, When + 20, -200000, Visit, Adjustment});
            const int WriteOff = ++ID;
            Run(QStringLiteral("INSERT INTO WriteOff (WriteOffID, WriteOffDescription) VALUES "
                               "(?, 'Small balance')"),
                {WriteOff});
            Run(Trans, {WriteOff, "W", PatientID, When + 30, -100000, Visit, WriteOff});
        }
    }
};

TBench &Bench() {
    // Built once, on the first call, and kept until the program ends.
    static TBench Instance;
    return Instance;
}

void BM_LedgerThroughClient(benchmark::State &State) {
    // Called ahead of the loop so that filling the database stays out of the measured time.
    Bench();
    std::size_t Rows = 0;
    for (auto _ : State) {
        // A new ledger for each pass, so that no pass can reuse rows loaded by the one before.
        TCentralAccountLedger Ledger;
        Ledger.LoadTransactions(PatientID, -1);
        Rows = Ledger.Linked().size();
    }
    // Each visit makes five transactions, so 600 visits must give 3,000 rows. Any other number
    // marks the run as failed, since its time could not be set beside the SELECT's.
    if (Rows != std::size_t(Visits) * 5)
        State.SkipWithError("the ledger is not the 3,000 rows");
    State.counters["rows"] = double(Rows);
}

// The same rows and details in one statement, stepped to the end.
void BM_LedgerJoinedSelectSQLite(benchmark::State &State) {
    Bench();
    sqlite3 *Db = nullptr;
    // Opened read-only and before the timed loop, so the measurement covers the statement and not
    // the opening of the file.
    if (sqlite3_open_v2(QFile::encodeName(Bench().Session.File).constData(), &Db,
                        SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        State.SkipWithError("cannot open the database");
        return;
    }
    // Waits up to ten seconds for a lock held by another connection instead of returning
    // SQLITE_BUSY at once.
    sqlite3_busy_timeout(Db, 10000);
    // DetailID points into a different table for each transaction type, so each join also tests
    // the type. Those tests must stay in the ON clauses: moved to WHERE, they would drop the
    // transactions of every other type instead of leaving their detail columns null.
    const char *const Sql =
        "SELECT t.TransactionID, t.TransactionDate, t.TransactionAmount, t.TransactionType, "
        "t.LinkedTransactionID, t.DetailID, tp.PatientOwes, a.AdjustmentDescription, "
        "w.WriteOffDescription, c.ClaimStatus, p.PaymentType, d.LastName FROM Trans t LEFT JOIN "
        "TranPaid tp ON tp.TransactionID = t.TransactionID LEFT JOIN Adjstmnt a ON "
        "a.AdjustmentID = t.DetailID AND t.TransactionType = 'A' LEFT JOIN WriteOff w ON "
        "w.WriteOffID = t.DetailID AND t.TransactionType = 'W' LEFT JOIN PatClaim c ON "
        "c.PatientClaimID = t.DetailID AND t.TransactionType = 'I' LEFT JOIN Payments p ON "
        "p.PaymentID = t.DetailID AND t.TransactionType = 'P' LEFT JOIN Doctors d ON d.DoctorID "
        "= t.DoctorID WHERE t.PatientID = ?1 AND t.PostStatus = 'P' ORDER BY t.TransactionID";
    int Rows = 0;
    for (auto _ : State) {
        // Prepared and finalized within each pass, so the time includes compiling the statement.
        sqlite3_stmt *Statement = nullptr;
        sqlite3_prepare_v2(Db, Sql, -1, &Statement, nullptr);
        sqlite3_bind_int(Statement, 1, PatientID);
        Rows = 0;
        while (sqlite3_step(Statement) == SQLITE_ROW)
            ++Rows;
        sqlite3_finalize(Statement);
    }
    sqlite3_close(Db);
    State.counters["rows"] = double(Rows);
}

} // namespace

// Wall-clock time is used because the client spends part of each pass waiting for the server's
// answers, which this thread's CPU time would leave out.
BENCHMARK(BM_LedgerThroughClient)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LedgerJoinedSelectSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
