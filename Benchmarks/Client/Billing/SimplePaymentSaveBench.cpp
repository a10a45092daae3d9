// Saving a simple payment on a charge of 20 lines as the payment editor does: its Payments and
// Trans rows, one SubTrans row and one owed-share update per line, and the recalculation of the
// charge and the patient's balance, in one server call through the legacy back end against
// KVLocalServer over loopback TCP; beside the same rows and the recalculated owed rows written
// directly on the SQLite file in the same run.

#include "uAccounting.h"
#include "uLegacyData.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "BenchClient.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Saves the same payment of 20 lines in two ways on one database: as client calls inside a
// TZOLTTransaction, and as plain SQL inside one SQLite transaction. FillCharge lays down the
// single charge that both pay on, and Bench() starts the client at its first use. Each pass adds a
// payment with new keys and lowers what the lines owe by Share, so rows build up and the second
// benchmark carries on from the balances the first one left.
constexpr int Lines = 20;
const TDateTime Day = EncodeDate(2024, 6, 3);

// Patient 1's visit 1 of 20 lines of 75.00, each owed by the patient.
void FillCharge(QSqlDatabase &Db) {
    BenchSqlRun(Db, "INSERT INTO Patients (PatientID, LastName, DoctorID) VALUES (1, 'Bench', 1)");
    const qint64 Price = Currency(75).Raw();
    BenchSqlRun(Db,
                "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
                "DetailID, TransactionAmount, DoctorID, LocationID, PostStatus) VALUES (1, 'V', "
                "1, ?, 1, ?, 1, 1, 'P')",
                {Day.Value(), Price * Lines});
    BenchSqlRun(Db, "INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) "
                    "VALUES (1, 1, 0, 'I')");
    // L serves as treatment, detail and sub-transaction number at once, so the charge's
    // sub-transactions are 1 to 20. Both benchmarks address the lines by these numbers.
    for (int L = 1; L <= Lines; ++L) {
        BenchSqlRun(Db,
                    "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, ProcedureCodeID, "
                    "Quantity, Price) VALUES (?, 1, ?, 8, 1, ?)",
                    {L, Day.Value(), Price});
        BenchSqlRun(Db,
                    "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                    "DetailID, SubTransactionAmount, SubTransactionDate) VALUES (?, 1, 'V', ?, "
                    "?, ?)",
                    {L, L, Price, Day.Value()});
        BenchSqlRun(Db,
                    "INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
                    "EmployerOwes, InsuranceOrderID) VALUES (?, ?, 0, 0, 0)",
                    {L, Price});
    }
    BenchSqlRun(Db, "INSERT INTO TranPaid (TransactionID, PatientOwes) VALUES (1, ?)",
                {Price * Lines});
}

struct TBench : TBenchClient {
    TBench()
        : TBenchClient("KVSimplePaymentSaveBench", FillCharge, {600000, false, true}) {}
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// Paid on each line in each pass: a line that starts at 75.00 owes 72.00 after three passes, and
// one whole payment is 20.00.
const Currency Share = Currency(1);

void BM_SavePaymentThroughServer(benchmark::State &State) {
    // Called for its effect alone: the server and client have to be up before the first statement,
    // and starting them stays out of the timed loop.
    Bench();
    // Static because the library may call this function several times while it settles the number
    // of iterations, and a key used twice would clash. A pass takes 22 keys: the first has T
    // 100001, P 100002 and sub-transactions 100003 to 100022. The direct benchmark starts at
    // 900000, which leaves room for 36,363 passes here.
    static std::int32_t Key = 100000;
    for (auto _ : State) {
        const std::int32_t T = ++Key, P = ++Key;
        TZOLTTransaction Transaction;
        LegacyDataSvcClient().SetReadsSeePending(true);
        BenchClientExec(
            QStringLiteral("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                           "PaymentAmount, UnappliedAmount) VALUES (:P, :D, 'H', :A, 0)"),
            {{"P", Variant(P)}, {"D", Variant(Day)}, {"A", Variant(Share * Currency(Lines))}});
        // A payment counts against the charge, so its amount is negative here and positive in
        // Payments. The 20 sub-transactions of -1.00 below add up to this -20.00, which is why
        // UnappliedAmount is 0.
        BenchClientExec(
            QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                           "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                           "DoctorID, LocationID, PostStatus) VALUES (:T, 'P', 1, :D, 1, :P, :A, "
                           "1, 1, 'P')"),
            {{"T", Variant(T)},
             {"D", Variant(Day)},
             {"P", Variant(P)},
             {"A", Variant(-(Share * Currency(Lines)))}});
        // Every line gets its own sub-transaction linked to the charge's line L, and the owed
        // share of that line falls by the same amount.
        for (int L = 1; L <= Lines; ++L) {
            BenchClientExec(
                QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, DetailID, "
                               "LinkedSubTransactionID, TransactionType, SubTransactionDate, "
                               "SubTransactionAmount, InsReasonID) VALUES (:S, :T, 0, :L, 'P', "
                               ":D, :A, NULL)"),
                {{"S", Variant(++Key)},
                 {"T", Variant(T)},
                 {"L", Variant(L)},
                 {"D", Variant(Day)},
                 {"A", Variant(-Share)}});
            BenchClientExec(
                QStringLiteral("UPDATE SubTPaid SET PatientOwes = PatientOwes - :A, "
                               "InsuranceOwes = 0, EmployerOwes = 0, InsuranceOrderID = 0 "
                               "WHERE SubTransactionID = :L"),
                {{"A", Variant(Share)}, {"L", Variant(L)}});
        }
        // As the editor saves: the rows and the recalculation in one server call.
        LegacyDataSvcClient().CommitUpdatingAccounts({1}, {1});
        Transaction.Commit();
    }
}

void BM_SameStatementsDirectOnSQLite(benchmark::State &State) {
    QSqlDatabase Db = Bench().Session.Direct();
    // A key range of its own, as both benchmarks write to the same tables.
    static std::int32_t Key = 900000;
    const double D = Day.Value();
    // Plain SQL has to write the stored integer form of an amount, the one FillCharge used, so the
    // raw value is taken instead of a Currency.
    const qint64 Paid = Share.Raw();
    for (auto _ : State) {
        const std::int32_t T = ++Key, P = ++Key;
        // One transaction around the 44 statements of a pass; without it SQLite would commit each
        // of them separately.
        Db.transaction();
        BenchSqlRun(Db,
                    "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentAmount, "
                    "UnappliedAmount) VALUES (?, ?, 'H', ?, 0)",
                    {P, D, Paid * Lines});
        BenchSqlRun(Db,
                    "INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                    "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, DoctorID, "
                    "LocationID, PostStatus) VALUES (?, 'P', 1, ?, 1, ?, ?, 1, 1, 'P')",
                    {T, D, P, -Paid * Lines});
        for (int L = 1; L <= Lines; ++L) {
            BenchSqlRun(Db,
                        "INSERT INTO SubTrans (SubTransactionID, TransactionID, DetailID, "
                        "LinkedSubTransactionID, TransactionType, SubTransactionDate, "
                        "SubTransactionAmount) VALUES (?, ?, 0, ?, 'P', ?, ?)",
                        {++Key, T, L, D, -Paid});
            BenchSqlRun(Db,
                        "UPDATE SubTPaid SET PatientOwes = PatientOwes - ?, InsuranceOwes = 0, "
                        "EmployerOwes = 0, InsuranceOrderID = 0 WHERE SubTransactionID = ?",
                        {Paid, L});
        }
        // The recalculation's writes: the charge's owed row and the balance.
        BenchSqlRun(Db, "UPDATE TranPaid SET PatientOwes = (SELECT Sum(PatientOwes) FROM SubTPaid "
                        "WHERE SubTransactionID <= 20) WHERE TransactionID = 1");
        BenchSqlRun(Db,
                    "INSERT OR REPLACE INTO BALANCE (PatientID, BalanceType, Balance) SELECT 1, "
                    "'P', Sum(PatientOwes) FROM TranPaid");
        Db.commit();
    }
}

} // namespace

// Real time, because the server's work and the wait on the socket do not show in the CPU time of
// this thread, which the library would otherwise report.
BENCHMARK(BM_SavePaymentThroughServer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SameStatementsDirectOnSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
