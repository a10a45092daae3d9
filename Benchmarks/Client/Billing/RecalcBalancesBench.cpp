// Recalculate Balances (the billing admin tool's work, both loops) over 10,000 patients with
// 100,000 transactions, through the client's accounting code and the legacy back end against
// KVLocalServer over loopback TCP, beside a set-based recomputation of the same totals
// (each charge's owed figure, each patient's balance) run directly on the SQLite file in the
// same run. KV_BENCH_PATIENTS sets another number of patients.

#include "uBillingAdminTools.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "KelStatus.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

int PatientCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_PATIENTS");
    return Count > 0 ? Count : 10000;
}

const TDateTime Today = EncodeDate(2024, 6, 30);

struct TBench {
    TBenchSession Session{
        "KVRecalcBalancesBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TBareTestGlobals Globals;

    TBench() { SetZOLTGlobals(&Globals); }
    ~TBench() { SetZOLTGlobals(nullptr); }

    // Per patient ten transactions: four visits of two lines and a misc charge, each with a
    // payment applied to it; no insurance, so the patient owes what is left. The stored owed
    // figures start wrong, as the tool finds them.
    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Patient(Db), Trans(Db), Paid(Db), Line(Db), LinePaid(Db), Payment(Db), Visit(Db),
            Treatment(Db);
        Patient.prepare("INSERT INTO Patients (PatientID, LastName) VALUES (?, 'Bench')");
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID, "
                      "PostStatus) VALUES (?, ?, ?, ?, ?, ?, ?, 'P')");
        Paid.prepare("INSERT INTO TranPaid (TransactionID, PatientOwes) VALUES (?, 1)");
        Line.prepare("INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                     "DetailID, LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
        Visit.prepare("INSERT INTO Visits (VisitID, PatientID, VisitStartDate) VALUES (?, ?, ?)");
        Treatment.prepare("INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, Price, Claim) "
                          "VALUES (?, ?, ?, ?, 'F')");
        LinePaid.prepare("INSERT INTO SubTPaid (SubTransactionID, PatientOwes, AgingDate) "
                         "VALUES (?, 1, ?)");
        Payment.prepare("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                        "PaymentAmount) VALUES (?, ?, 'S', ?)");
        const qint64 Ten = Currency::FromInt64(10).Raw();
        int ID = 0;
        for (int P = 1; P <= PatientCount(); ++P) {
            BenchSqlExec(Patient, {P});
            for (int C = 0; C < 5; ++C) {
                const bool IsVisit = C < 4;
                const int Charge = ++ID;
                const double When = Today.Value() - (P * 7 + C * 23) % 200;
                BenchSqlExec(Trans, {Charge, IsVisit ? "V" : "B", P, When, 8 * Ten, 0, Charge});
                BenchSqlExec(Paid, {Charge});
                int FirstLine = 0;
                if (IsVisit) {
                    BenchSqlExec(Visit, {Charge, P, When});
                    for (int L = 0; L < 2; ++L) {
                        const int Sub = ++ID;
                        FirstLine = FirstLine ? FirstLine : Sub;
                        BenchSqlExec(Treatment, {Sub, Charge, When, 4 * Ten});
                        BenchSqlExec(Line, {Sub, Charge, "V", Sub, 0, 4 * Ten, When});
                        BenchSqlExec(LinePaid, {Sub, When});
                    }
                }
                const int Pay = ++ID;
                BenchSqlExec(Payment, {Pay, When + 5, Ten});
                BenchSqlExec(Trans, {Pay, "P", P, When + 5, -Ten, Charge, Pay});
                if (IsVisit)
                    BenchSqlExec(Line, {++ID, Pay, "P", 0, FirstLine, -Ten, When + 5});
            }
        }
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

void PerPatient(benchmark::State &State) {
    State.SetItemsProcessed(State.iterations() * PatientCount());
    State.counters["per_patient"] = benchmark::Counter(
        double(PatientCount()) * double(State.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

sqlite3 *Open();

// The stored figures the two ways compare by: the owed figures and balances, each summed.
QString StoredTotals() {
    sqlite3 *Db = Open();
    sqlite3_stmt *Statement = nullptr;
    sqlite3_prepare_v2(Db,
                       "SELECT (SELECT Sum(PatientOwes) FROM TranPaid) || '/' || (SELECT "
                       "Sum(Balance) FROM Balance WHERE BalanceType = 'P') || '/' || (SELECT "
                       "count(*) FROM Balance WHERE BalanceType = 'P')",
                       -1, &Statement, nullptr);
    QString Totals;
    if (sqlite3_step(Statement) == SQLITE_ROW)
        Totals =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(Statement, 0)));
    sqlite3_finalize(Statement);
    sqlite3_close(Db);
    return Totals;
}

// What the client stored, for the set-based way to be checked against.
QString &ClientTotals() {
    static QString Totals;
    return Totals;
}

// What the tool's progress dialog runs, without the dialog.
void BM_RecalculateThroughClient(benchmark::State &State) {
    Bench();
    for (auto _ : State) {
        TdatRecalcBalances Data;
        Data.RecalcTrans = true;
        Data.stsBalancesStartProcessing();
    }
    ClientTotals() = StoredTotals();
    State.SetLabel(ClientTotals().toStdString());
    PerPatient(State);
}

sqlite3 *Open() {
    sqlite3 *Db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Bench().Session.File).constData(), &Db,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the database");
    sqlite3_busy_timeout(Db, 10000);
    return Db;
}

// The charges' owed figures and the patients' balances, each in one statement.
void BM_RecalculateSetBasedSQLite(benchmark::State &State) {
    sqlite3 *Db = Open();
    const char *const Steps[] = {
        "BEGIN IMMEDIATE",
        "UPDATE TranPaid SET PatientOwes = (SELECT c.TransactionAmount + "
        "COALESCE((SELECT Sum(p.TransactionAmount) FROM Trans p WHERE p.LinkedTransactionID = "
        "c.TransactionID AND p.TransactionType IN ('P', 'A', 'W')), 0) FROM Trans c WHERE "
        "c.TransactionID = TranPaid.TransactionID), InsuranceOwes = 0, EmployerOwes = 0 WHERE "
        "TransactionID IN (SELECT TransactionID FROM Trans WHERE TransactionType IN ('V', 'B'))",
        "INSERT OR REPLACE INTO Balance (PatientID, BalanceType, Balance, BalanceIns, "
        "EmployerBalance) SELECT t.PatientID, 'P', Sum(tp.PatientOwes + tp.InsuranceOwes + "
        "tp.EmployerOwes), Sum(tp.PatientOwes + tp.EmployerOwes), Sum(tp.EmployerOwes) FROM "
        "Trans t JOIN TranPaid tp ON tp.TransactionID = t.TransactionID WHERE t.PostStatus = 'P' "
        "GROUP BY t.PatientID",
        "COMMIT",
    };
    for (auto _ : State)
        for (const char *Sql : Steps)
            if (sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
                State.SkipWithError(sqlite3_errmsg(Db));
                break;
            }
    sqlite3_close(Db);
    if (!ClientTotals().isEmpty() && StoredTotals() != ClientTotals())
        State.SkipWithError("the set-based totals differ from the client's");
    State.SetLabel(StoredTotals().toStdString());
    PerPatient(State);
}

} // namespace

BENCHMARK(BM_RecalculateThroughClient)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RecalculateSetBasedSQLite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
