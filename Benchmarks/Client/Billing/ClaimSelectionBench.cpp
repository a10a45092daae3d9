// The claim selection of submission over 50,000 ready claims (5,000 patients with ten visits
// each, half at an insurer with an electronic profile), read through the claim list and the
// legacy back end against KVLocalServer over loopback TCP, beside the same joined SELECT run
// directly on the SQLite file in the same run. The target: within 3x of it and under 3 s.

#include "uClaimData.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "DB/DBClient.h"

#include <QFile>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

namespace {

// Both counts feed the fill as well as the expected total, 5000 * 10 = 50,000, so a changed count
// moves the data and the check together. The error texts name 50,000 outright and would have to be
// edited by hand.
constexpr int Patients = 5000;
constexpr int VisitsEach = 10;
constexpr int Claims = Patients * VisitsEach;

// Patients 1 to 5,000, each covered from 2020 by insurer 1 (electronic) or 4 (paper only); visit
// v of patient p is transaction 2 * (p * 10 + v), its claim the next number.
void Fill(QSqlDatabase &Db) {
    // An open WITH clause that each INSERT continues. It yields i = 1 to 5000, one row a patient,
    // and the same i serves as patient, policy, history and link number, which is what makes the
    // joins line up.
    const QString Numbers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                       "< %1) ")
            .arg(Patients);
    BenchSqlRun(Db, Numbers + QStringLiteral("INSERT INTO Patients (PatientID, LastName) SELECT "
                                             "i, 'Bench' FROM n"));
    // Even patients get insurer 1 and odd ones insurer 4, 2,500 of each.
    BenchSqlRun(Db, Numbers + QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, "
                                             "InsuranceID) SELECT i, i, CASE i % 2 WHEN 0 THEN 1 "
                                             "ELSE 4 END FROM n"));
    BenchSqlRun(Db, Numbers + QStringLiteral("INSERT INTO PatInsHi (PatientInsuranceHistoryID, "
                                             "PatientID, StartDate) SELECT i, i, 43831 FROM n"));
    BenchSqlRun(Db, Numbers + QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                                             "PatientInsuranceHistoryID, PatientInsuranceID, "
                                             "OrderID) SELECT i, i, i, 1 FROM n"));
    // The leading comma adds v to the same WITH list, with j = 0 to 9, and the cross join of n and
    // v gives the 50,000 visits. The statements number a visit i * 10 + j with a literal 10, so
    // VisitsEach must not pass 10: at eleven visits, patient 1's j = 10 and patient 2's j = 0
    // would both be 20.
    const QString Visits =
        Numbers + QStringLiteral(", v(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM v WHERE j < "
                                 "%1) ")
                      .arg(VisitsEach - 1);
    BenchSqlRun(Db, Visits + QStringLiteral("INSERT INTO Visits (VisitID, PatientID, "
                                            "VisitStartDate, BILLINGDOCTORID) SELECT i * 10 + j, "
                                            "i, 45000 + j, 1 FROM n, v"));
    // Doubling keeps these numbers even and leaves the odd ones to the claims. Patient 3's visit 4
    // has detail 34 and transaction 68.
    BenchSqlRun(Db, Visits + QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, "
                                            "PatientID, TransactionDate, LinkedTransactionID, "
                                            "DetailID, TransactionAmount, DoctorID, LocationID, "
                                            "PostStatus) SELECT 2 * (i * 10 + j), 'V', i, 45000 "
                                            "+ j, 0, i * 10 + j, 1000000, 2, 1, 'P' FROM n, v"));
    BenchSqlRun(Db, Visits + QStringLiteral("INSERT INTO PatClaim (PatientClaimID, "
                                            "InsuranceOrderID, ClaimStatus) SELECT i * 10 + j, "
                                            "1, 'R' FROM n, v"));
    // The claim's row, dated a day after its visit: for patient 3's visit 4 it is transaction 69,
    // linked to 68, with DetailID 34 naming the PatClaim row inserted just before.
    BenchSqlRun(Db, Visits + QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, "
                                            "PatientID, TransactionDate, LinkedTransactionID, "
                                            "DetailID, TransactionAmount, DoctorID, LocationID, "
                                            "PostStatus) SELECT 2 * (i * 10 + j) + 1, 'I', i, "
                                            "45001 + j, 2 * (i * 10 + j), i * 10 + j, -900000, 2, "
                                            "1, 'P' FROM n, v"));
}

// Fill runs while Session is being built. The destructor's body clears the global pointer before
// Globals is destroyed, so the pointer does not outlive its object.
struct TBench {
    TBenchSession Session{"KVClaimSelectionBench", Fill};
    TBareTestGlobals Globals;

    TBench() { SetZOLTGlobals(&Globals); }
    ~TBench() { SetZOLTGlobals(nullptr); }
};

// Built at the first call and kept until the program ends. The library may enter a benchmark
// function several times while it settles the iteration count, and each entry finds the same
// filled database.
TBench &Bench() {
    static TBench Instance;
    return Instance;
}

void BM_GetClaimsThroughClient(benchmark::State &State) {
    Bench();
    int Rows = 0;
    for (auto _ : State) {
        // A new object each pass, so making and destroying it count in the time along with the
        // selection.
        TdatClaimData Data;
        Data.GetClaims();
        Rows = Data.cdsClaims->RecordCount();
    }
    // Claims covers both insurers, so a list that left out the paper-only half would stop at
    // 25,000 and fail here.
    if (Rows != Claims)
        State.SkipWithError("the list is not the 50,000 claims");
    State.counters["claims"] = double(Rows);
}

// The selection's statement, each row's columns read, as the list reads them.
void BM_ClaimsJoinedSelectSQLite(benchmark::State &State) {
    Bench();
    sqlite3 *Db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Bench().Session.File).constData(), &Db,
                        SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        State.SkipWithError("cannot open the database");
        return;
    }
    // Waits up to ten seconds for a lock held by another connection to the file, instead of
    // failing at once as busy.
    sqlite3_busy_timeout(Db, 10000);
    const QByteArray Sql = ClaimsReadySelect().toUtf8();
    int Rows = 0;
    for (auto _ : State) {
        // Preparing counts in each pass. If it fails, Statement stays null, the step returns no
        // row and the count check after the loop reports it.
        sqlite3_stmt *Statement = nullptr;
        sqlite3_prepare_v2(Db, Sql.constData(), -1, &Statement, nullptr);
        Rows = 0;
        std::int64_t Sum = 0;
        while (sqlite3_step(Statement) == SQLITE_ROW) {
            ++Rows;
            // Fetching each column makes SQLite decode the values and not merely walk the rows.
            // Text is converted to a number too; Sum has no meaning beyond using what was read,
            // and DoNotOptimize keeps the compiler from dropping it.
            for (int Column = 0; Column < sqlite3_column_count(Statement); ++Column)
                Sum += sqlite3_column_int64(Statement, Column);
        }
        benchmark::DoNotOptimize(Sum);
        sqlite3_finalize(Statement);
    }
    sqlite3_close(Db);
    if (Rows != Claims)
        State.SkipWithError("the statement is not the 50,000 claims");
    State.counters["claims"] = double(Rows);
}

} // namespace

// Three passes are fixed here, while the direct SELECT runs as often as the library decides. Wall
// time is needed because the thread's own CPU time would miss the waits for the server.
BENCHMARK(BM_GetClaimsThroughClient)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ClaimsJoinedSelectSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
