// The payment list over a year of 50 000 payments (every type, zeros hidden) made into a report
// file by KVLocalServer's PaymentList, beside the same bound SELECT run by the sqlite3 program on
// the same file in the same run.

#include "BenchSession.h"

#include "../Client/Billing/Sqlite3Cli.h"

#include "KVSvrBilling_Intf.h"

#include "RO/Proxy.h"
#include "RTL/DateTime.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Payments = 50000;

// A year of days from 2020-01-01, every type, the insurance ones of each kind, one in fifty zero.
void Fill(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral(
                        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < "
                        "%1) INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                        "PaymentNumber, PaymentAmount, PaidBy, PaidByID, UnappliedAmount, "
                        "InsurancePaymentType) SELECT 10000 + I, 43831 + I % 366, "
                        "substr('SHCIE', 1 + I % 5, 1), 'N' || I, CASE WHEN I % 50 = 0 THEN 0 ELSE "
                        "5000 * (1 + I % 100) END, 'P', 1, 0, CASE I % 5 WHEN 3 THEN substr('EHC', "
                        "1 + I % 3, 1) END FROM N")
                        .arg(Payments));
}

TBenchSession &Session() {
    static TBenchSession Instance("KVPaymentListBench", Fill, {120000, false, true});
    return Instance;
}

void BM_PaymentListFileByServer(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const auto Reports = CoReportsBillingSvc::Create(Bench.Message, Bench.Channel);
    TPaymentListOptions Options;
    Options.SetAllDates(false);
    Options.SetStartDate(EncodeDate(2020, 1, 1));
    Options.SetEndDate(EncodeDate(2020, 12, 31));
    for (auto Set :
         {&TPaymentListOptions::SetIncludeCash, &TPaymentListOptions::SetIncludeCheck,
          &TPaymentListOptions::SetIncludeCreditCard, &TPaymentListOptions::SetIncludeInsurance,
          &TPaymentListOptions::SetIncludeEmployer, &TPaymentListOptions::SetIncludeInsuranceEFT,
          &TPaymentListOptions::SetIncludeInsuranceCheck,
          &TPaymentListOptions::SetIncludeInsuranceCreditCard,
          &TPaymentListOptions::SetHideZeroDollarPayments})
        (Options.*Set)(true);
    Options.SetSortBy(TPaymentListOptionsSortBy::plsPaymentDate);
    for (auto _ : State)
        if (Reports->PaymentList(&Options).isEmpty())
            State.SkipWithError("no file came");
}
BENCHMARK(BM_PaymentListFileByServer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SameSelectSqlite3Cli(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const QString Program = Sqlite3ProgramOrSkip(State);
    if (Program.isEmpty())
        return;
    // The server's statement with its values written in, as the program takes no parameters.
    const QString Sql = QStringLiteral(
        "SELECT PaymentType, PaymentDate, PaymentCheckDate, PaymentNumber, PaymentAmount, "
        "UnappliedAmount FROM Payments p WHERE (p.PaymentType IN ('S', 'H', 'C', 'E') OR "
        "(p.PaymentType = 'I' AND COALESCE(p.InsurancePaymentType, '') IN ('', 'H', 'E', 'C'))) "
        "AND p.PaymentDate >= 43831 AND p.PaymentDate < 44197 AND p.PaymentAmount <> 0 ORDER BY "
        "p.PaymentType, p.PaymentDate, p.PaymentID;");
    QStringList Lines;
    for (auto _ : State) {
        const QString Error = RunSqlite3(Program, Bench.File, Sql, Lines);
        if (!Error.isEmpty() || Lines.isEmpty())
            State.SkipWithError("the program failed");
    }
    State.counters["rows"] = double(Lines.size());
}
BENCHMARK(BM_SameSelectSqlite3Cli)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
