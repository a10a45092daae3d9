// The payment manager's search over 100 000 payments (every type, 10.00 < amount < 20.00, no
// dates) answered by KVLocalServer's PaymentManager, beside the bound SELECT with the same
// conditions run directly on the SQLite file in the same run.

#include "BenchSession.h"
#include "DirectSelect.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Proxy.h"

#include <benchmark/benchmark.h>

namespace {

// At 100,000 rows the amounts run through their cycle of 100 values 1,000 times. The search wants
// the 19 values from 10.50 to 19.50, so 19,000 rows match.
constexpr int Payments = 100000;

// Amounts of 0.50 to 50.00 in ten-thousandths, every type, the insurance ones of each kind.
void Fill(QSqlDatabase &Db) {
    // Row 3 shows how the columns fit: 3 % 5 picks the fourth letter, I, and the same remainder
    // fills InsurancePaymentType, here with E. Its amount is 5000 * 4 = 20000, or 2.00.
    BenchSqlRun(Db, QStringLiteral(
                        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < "
                        "%1) INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                        "PaymentNumber, PaymentAmount, PaidBy, PaidByID, UnappliedAmount, "
                        "InsurancePaymentType) SELECT 10000 + I, 45000 + I % 400, substr('SHCIE', "
                        "1 + I % 5, 1), 'N' || I, 5000 * (1 + I % 100), 'P', 1, 0, CASE I % 5 "
                        "WHEN 3 THEN substr('EHC', 1 + I % 3, 1) END FROM N")
                        .arg(Payments));
}

TBenchSession &Session() {
    // The first benchmark to run pays for the filling, before its own loop starts, and the second
    // reuses the session.
    static TBenchSession Instance("KVPaymentManagerBench", Fill, {120000, false, true});
    return Instance;
}

void BM_PaymentManagerByServer(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const auto Transactions = CoTransactionSvc::Create(Bench.Message, Bench.Channel);
    TPaymentManagerSearch Search;
    // The setters share one signature, so a list of member pointers can switch on each of these
    // options in one loop.
    for (auto Set :
         {&TPaymentManagerSearch::SetIncludeCash, &TPaymentManagerSearch::SetIncludeCheck,
          &TPaymentManagerSearch::SetIncludeCreditCard, &TPaymentManagerSearch::SetIncludeInsurance,
          &TPaymentManagerSearch::SetIncludeInsuranceEFT,
          &TPaymentManagerSearch::SetIncludeInsuranceCheck,
          &TPaymentManagerSearch::SetIncludeInsuranceCreditCard})
        (Search.*Set)(true);
    // The bounds go over as decimal text, while the direct SELECT binds the same amounts as whole
    // ten-thousandths.
    Search.SetPaymentAmountGreater(QStringLiteral("10.00"));
    Search.SetPaymentAmountLess(QStringLiteral("20.00"));
    Search.SetUserID(-1);
    // A null answer fails the run; the number of rows is not compared.
    for (auto _ : State)
        if (!Transactions->PaymentManager(&Search))
            State.SkipWithError("no rows came");
}
BENCHMARK(BM_PaymentManagerByServer)->Unit(benchmark::kMillisecond);

void BM_SameSelectDirectSQLite(benchmark::State &State) {
    TBenchSession &Bench = Session();
    // Made before the loop, so the rounds time the run of the statement and not the set-up of this
    // object.
    TDirectSelect Select(
        Bench.File,
        "SELECT PaymentID, PaymentDate, PaymentType, PaymentAmount, UnappliedAmount FROM Payments "
        "WHERE PaymentAmount > ?1 AND PaymentAmount < ?2 AND (PaymentType IN ('S', 'H', 'C', 'E') "
        "OR (PaymentType = 'I' AND COALESCE(InsurancePaymentType, '') IN ('', 'H', 'E', 'C'))) "
        "ORDER BY PaymentDate DESC, PaymentID DESC");
    for (auto _ : State)
        if (Select.Run([](sqlite3_stmt *Statement) {
                // 10.00 is 100000 in ten-thousandths and 20.00 is 200000. Both comparisons are
                // strict, so payments of exactly 10.00 or 20.00 stay out.
                sqlite3_bind_int64(Statement, 1, 100000);
                sqlite3_bind_int64(Statement, 2, 200000);
            }) == 0)
            State.SkipWithError("no rows came");
}
BENCHMARK(BM_SameSelectDirectSQLite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
