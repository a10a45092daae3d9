// Posting one remitted claim of five lines as the payment distribution editor saves it: the
// distribution's Trans row, one SubTrans row and one owed-share update per line, the linked
// insurance write-off (its WriteOff, Trans and SubTrans rows and the PayDTail link), two claim
// adjustment codes per line, the claim's posted status, the payment's unapplied amount and the
// recalculation of the charge and the balance, in one server call through the legacy back end
// against KVLocalServer over loopback TCP; beside the same statements directly on the SQLite
// file in the same run. Aim: within 4x.

#include "uAccounting.h"
#include "uLegacyData.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "BenchClient.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <tuple>
#include <vector>

namespace {

// Also the highest line id. The direct benchmark's TranPaid update has this number written into
// its SQL as "<= 5", so the two must change together.
constexpr int Lines = 5;
const TDateTime Day = EncodeDate(2024, 6, 3);

// Patient 1's visit 1 of five lines of 100.00 owed by the insurance, an insurance payment of
// 50 000.00 to post and its remitted claim.
void FillCharge(QSqlDatabase &Db) {
    BenchSqlRun(Db, "INSERT INTO Patients (PatientID, LastName, DoctorID) VALUES (1, 'Bench', 1)");
    // Raw() gives the whole number that the columns store. The charge row takes Price times five,
    // 500.00, to agree with its lines.
    const qint64 Price = qint64(Currency(100).Raw());
    BenchSqlRun(Db,
                "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
                "DetailID, TransactionAmount, DoctorID, LocationID, PostStatus) VALUES (1, 'V', "
                "1, ?, 1, ?, 1, 1, 'P')",
                {Day.Value(), Price * Lines});
    BenchSqlRun(Db, "INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) "
                    "VALUES (1, 1, 0, 'I')");
    // L serves as the id of the treatment, of its SubTrans row and of its owed shares. The posting
    // loops rely on this when they link to a line or update its shares by L alone. Insurance owes
    // the full 100.00 at the start.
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
                    "EmployerOwes, InsuranceOrderID) VALUES (?, 0, ?, 0, 1)",
                    {L, Price});
    }
    BenchSqlRun(Db, "INSERT INTO TranPaid (TransactionID, InsuranceOwes) VALUES (1, ?)",
                {Price * Lines});
    // Nothing is applied yet, so UnappliedAmount equals PaymentAmount. A post applies 300.00,
    // which leaves 49,700.00 after the first.
    BenchSqlRun(Db,
                "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentAmount, "
                "UnappliedAmount) VALUES (1, ?, 'I', ?, ?)",
                {Day.Value(), qint64(Currency(50000).Raw()), qint64(Currency(50000).Raw())});
    BenchSqlRun(Db, "INSERT INTO RemitsCL (REMITCLAIMID, REMITID, PATIENTID, DOCTORID, "
                    "REMITCLAIMSTATUS) VALUES ('C1', 'R1', 1, 1, 'U')");
}

struct TBench : TBenchClient {
    TBench()
        : TBenchClient("KVDistributionPostBench", FillCharge, {600000, false, true}) {}
};

// Both benchmarks share this one instance, so they post to the same charge and payment in the same
// database file.
TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// Per line of 100.00, 60.00 is paid and 30.00 written off, which leaves 10.00 to the patient. Over
// five lines that is 300.00, 150.00 and 50.00.
const Currency Paid = Currency(60);
const Currency WrittenOff = Currency(30);
// Written twice per line, once for each group code, so the codes of a line add up to 30.00, the
// same as its write-off.
const Currency Coded = Currency(15);

void BM_PostClaimThroughServer(benchmark::State &State) {
    Bench();
    // Static because the library may call this function several times while it looks for a
    // suitable iteration count; starting over would insert ids that exist already. A post uses 23
    // keys, so this range reaches the direct benchmark's 900000 only after more than 34,000 posts.
    static std::int32_t Key = 100000;
    for (auto _ : State) {
        // T is the distribution's Trans row, W the WriteOff row and WT the Trans row of that
        // write-off. The first post gets 100001, 100002 and 100003.
        const std::int32_t T = ++Key, W = ++Key, WT = ++Key;
        // Opened before the first statement and committed after the last, so the rows of one post
        // belong together.
        TZOLTTransaction Transaction;
        LegacyDataSvcClient().SetReadsSeePending(true);
        // Amounts that reduce the charge are stored as negatives, here -300.00.
        // LinkedTransactionID 1 is the charge and DetailID 1 the payment; the unapplied amount
        // below is summed by that DetailID.
        BenchClientExec(
            QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                           "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                           "DoctorID, LocationID, PostStatus) VALUES (:T, 'P', 1, :D, 1, 1, :A, "
                           "1, 1, 'P')"),
            {{"T", Variant(T)}, {"D", Variant(Day)}, {"A", Variant(-(Paid * Currency(Lines)))}});
        BenchClientExec(
            QStringLiteral("INSERT INTO WriteOff (WriteOffID, WriteOffType) VALUES (:W, 'I')"),
            {{"W", Variant(W)}});
        // Its DetailID is W, which ties this Trans row to the WriteOff row inserted just before;
        // the LinkedTransactionID is again the charge.
        BenchClientExec(
            QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                           "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                           "DoctorID, LocationID, PostStatus) VALUES (:T, 'W', 1, :D, 1, :W, :A, "
                           "1, 1, 'P')"),
            {{"T", Variant(WT)},
             {"D", Variant(Day)},
             {"W", Variant(W)},
             {"A", Variant(-(WrittenOff * Currency(Lines)))}});
        for (int L = 1; L <= Lines; ++L) {
            for (const auto &[Owner, Amount, Type] :
                 {std::tuple{T, Paid, "P"}, std::tuple{WT, WrittenOff, "W"}})
                BenchClientExec(
                    QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                   "DetailID, LinkedSubTransactionID, TransactionType, "
                                   "SubTransactionDate, SubTransactionAmount) VALUES (:S, :T, 0, "
                                   ":L, :Y, :D, :A)"),
                    {{"S", Variant(++Key)},
                     {"T", Variant(Owner)},
                     {"Y", Variant(QLatin1String(Type))},
                     {"L", Variant(L)},
                     {"D", Variant(Day)},
                     {"A", Variant(-Amount)}});
            // Sets the shares outright instead of subtracting from them, so posting to the same
            // charge again gives the same 10.00 each time and the iterations do equal work.
            BenchClientExec(
                QStringLiteral("UPDATE SubTPaid SET PatientOwes = :P, InsuranceOwes = 0, "
                               "EmployerOwes = 0, InsuranceOrderID = 1 WHERE SubTransactionID = "
                               ":L"),
                {{"P", Variant(Currency(100) - Paid - WrittenOff)}, {"L", Variant(L)}});
            // The id is a letter and the key padded to 31 digits, 32 characters in all. The direct
            // benchmark starts its ids with D, so the two cannot meet whatever their keys.
            for (const char *Group : {"CO", "PR"})
                BenchClientExec(
                    QStringLiteral("INSERT INTO PayInsAdj (INSURANCEADJUSTMENTCODEID, GROUPCODE, "
                                   "TRANSACTIONID, ADJUSTMENTCODE, ADJUSTMENTAMOUNT, "
                                   "LINKEDSUBTRANSACTIONID) VALUES (:I, :G, :T, '45', :A, :L)"),
                    {{"I", Variant(QStringLiteral("B%1").arg(++Key, 31, 10, QLatin1Char('0')))},
                     {"G", Variant(QLatin1String(Group))},
                     {"T", Variant(T)},
                     {"A", Variant(Coded)},
                     {"L", Variant(L)}});
        }
        // LinkedWriteOffID takes WT, the write-off's Trans id, and not W, the id of its WriteOff
        // row.
        BenchClientExec(
            QStringLiteral("INSERT INTO PayDTail (TransactionID, LinkedWriteOffID) VALUES (:T, "
                           ":W)"),
            {{"T", Variant(T)}, {"W", Variant(WT)}});
        BenchClientExec(
            QStringLiteral("UPDATE RemitsCL SET RemitClaimStatus = 'P' WHERE RemitClaimID = :C"),
            {{"C", Variant(QStringLiteral("C1"))}});
        // Worked out afresh from the payment's Trans rows, whose amounts are negative, so it must
        // come after the insert of T. It counts the posts of both benchmarks so far: two of them
        // give 50,000.00 - 600.00 = 49,400.00.
        BenchClientExec(
            QStringLiteral("UPDATE Payments SET UnappliedAmount = PaymentAmount + (SELECT "
                           "COALESCE(SUM(TransactionAmount), 0) FROM Trans WHERE TransactionType "
                           "= 'P' AND DetailID = 1) WHERE PaymentID = 1"),
            {});
        // Comes after the rows and shares that the recalculation depends on. Both lists hold 1
        // because the only charge and the only patient have that id. The direct benchmark writes
        // the owed row and the balance itself at this point.
        LegacyDataSvcClient().CommitUpdatingAccounts({1}, {1});
        Transaction.Commit();
    }
}

// The yardstick: the same rows with the same amounts, written through a connection to the database
// file with no server between. A statement added to one benchmark has to be added to the other, or
// the ratio loses its meaning.
void BM_SameStatementsDirectOnSQLite(benchmark::State &State) {
    QSqlDatabase Db = Bench().Session.Direct();
    // Static for the same reason as in the server benchmark, and begun far above its range because
    // both insert into the same tables.
    static std::int32_t Key = 900000;
    const double D = Day.Value();
    for (auto _ : State) {
        const std::int32_t T = ++Key, W = ++Key, WT = ++Key;
        // One transaction around the 33 statements of a post. Without it SQLite would commit each
        // of them separately, and the comparison would measure those commits instead.
        Db.transaction();
        // Here the raw whole numbers are bound directly, where the server benchmark hands over
        // Currency values. With four implied decimals, -300.00 is -3,000,000.
        BenchSqlRun(Db,
                    "INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                    "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, DoctorID, "
                    "LocationID, PostStatus) VALUES (?, 'P', 1, ?, 1, 1, ?, 1, 1, 'P')",
                    {T, D, -qint64(Paid.Raw()) * Lines});
        BenchSqlRun(Db, "INSERT INTO WriteOff (WriteOffID, WriteOffType) VALUES (?, 'I')", {W});
        BenchSqlRun(Db,
                    "INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                    "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, DoctorID, "
                    "LocationID, PostStatus) VALUES (?, 'W', 1, ?, 1, ?, ?, 1, 1, 'P')",
                    {WT, D, W, -qint64(WrittenOff.Raw()) * Lines});
        for (int L = 1; L <= Lines; ++L) {
            // The same two passes as through the server, in the same order, so the keys are used
            // up in the same pattern.
            for (const auto &[Owner, Amount, Type] :
                 {std::tuple{T, Paid, "P"}, std::tuple{WT, WrittenOff, "W"}})
                BenchSqlRun(Db,
                            "INSERT INTO SubTrans (SubTransactionID, TransactionID, DetailID, "
                            "LinkedSubTransactionID, TransactionType, SubTransactionDate, "
                            "SubTransactionAmount) VALUES (?, ?, 0, ?, ?, ?, ?)",
                            {++Key, Owner, L, QLatin1String(Type), D, -qint64(Amount.Raw())});
            // The difference is taken in Currency and only then turned into its raw number: 10.00
            // becomes 100,000.
            BenchSqlRun(Db,
                        "UPDATE SubTPaid SET PatientOwes = ?, InsuranceOwes = 0, EmployerOwes = "
                        "0, InsuranceOrderID = 1 WHERE SubTransactionID = ?",
                        {qint64((Currency(100) - Paid - WrittenOff).Raw()), L});
            for (const char *Group : {"CO", "PR"})
                BenchSqlRun(Db,
                            "INSERT INTO PayInsAdj (INSURANCEADJUSTMENTCODEID, GROUPCODE, "
                            "TRANSACTIONID, ADJUSTMENTCODE, ADJUSTMENTAMOUNT, "
                            "LINKEDSUBTRANSACTIONID) VALUES (?, ?, ?, '45', ?, ?)",
                            {QStringLiteral("D%1").arg(++Key, 31, 10, QLatin1Char('0')),
                             QLatin1String(Group), T, qint64(Coded.Raw()), L});
        }
        BenchSqlRun(Db, "INSERT INTO PayDTail (TransactionID, LinkedWriteOffID) VALUES (?, ?)",
                    {T, WT});
        BenchSqlRun(Db, "UPDATE RemitsCL SET RemitClaimStatus = 'P' WHERE RemitClaimID = 'C1'");
        // Has to follow the insert of T, whose amount is part of the sum.
        BenchSqlRun(Db, "UPDATE Payments SET UnappliedAmount = PaymentAmount + (SELECT "
                        "COALESCE(SUM(TransactionAmount), 0) FROM Trans WHERE TransactionType = "
                        "'P' AND DetailID = 1) WHERE PaymentID = 1");
        // The recalculation's writes: the charge's owed row and the balance.
        BenchSqlRun(Db, "UPDATE TranPaid SET PatientOwes = (SELECT Sum(PatientOwes) FROM SubTPaid "
                        "WHERE SubTransactionID <= 5), InsuranceOwes = 0 WHERE TransactionID = 1");
        // Reads the TranPaid row updated just before, so the order matters: five lines of 10.00
        // give a balance of 50.00. The sum has no WHERE because FillCharge makes only one charge.
        BenchSqlRun(Db,
                    "INSERT OR REPLACE INTO BALANCE (PatientID, BalanceType, Balance) SELECT 1, "
                    "'P', Sum(PatientOwes) FROM TranPaid");
        Db.commit();
    }
}

} // namespace

// No iteration count is fixed, so the library repeats the post until the time is steady enough to
// report. Wall time is used because the server's share of the work runs outside this process.
BENCHMARK(BM_PostClaimThroughServer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SameStatementsDirectOnSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
