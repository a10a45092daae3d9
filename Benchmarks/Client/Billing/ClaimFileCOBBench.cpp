// The 837 writer's coordination of benefits: 10,000 secondary claims of five lines, each line
// paid in part by two payments of the primary payer with their adjustment codes, beside the
// same 10,000 visits written as primary claims, in one process against KVLocalServer. Reports
// the time per claim of each run and what the other payers' loops add; the aim is a secondary
// run under twice the primary one.

#include "uANSIX12v5010.h"
#include "uClaimData.h"
#include "uEDIInclude.h"

#include "ZOLT.TempFile.Lib.h"

#include "BenchClient.h"
#include "ClaimBenchPractice.h"

#include "DB/DBClient.h"
#include "RTL/Strings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// KV_837_BENCH_CLAIMS sets a smaller run to try it quickly.
const int Claims = qEnvironmentVariableIsSet("KV_837_BENCH_CLAIMS")
                       ? qEnvironmentVariableIntValue("KV_837_BENCH_CLAIMS")
                       : 10000;

// The practice of ClaimBenchPractice.h and a second payer, Valley Mutual (VM001); patient p
// insured first by Lakeside and second by Valley under their own policies, each line charged
// 100.00. Lakeside paid each line in two payments (Payments and Trans p * 10 + 1 and + 2, after
// the visits' rows; their parts p * 100 + j * 10 + k): 40.00 with CO 45 30.00 on 03/10, 20.00
// with PR 1 10.00 on 03/24.
void Fill(QSqlDatabase &Db) {
    const TClaimBenchRows Rows =
        FillClaimBenchPractice(Db, ClaimBenchFirstPatient, Claims, ClaimBenchLinesEach);
    BenchSqlRun(Db, "INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCETYPE, "
                    "CLAIMADDRESSID, EMCPROVIDERNUMBERTYPEID, EMCPOSCODECOLLECTIONID) VALUES "
                    "(9002, 'Valley Mutual', 'F', 9001, 2, 9001)");
    BenchSqlRun(Db, "INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID) VALUES "
                    "(9002, 'BENCHGROUP', 'VM001')");
    const QString Orders = QStringLiteral(", (SELECT 1 AS j UNION ALL SELECT 2)");
    BenchSqlRun(Db, Rows.Numbers +
                        "INSERT INTO PatIns (PatientInsuranceID, PatientID, "
                        "InsuranceID, ClaimIDNumber, AcceptAssignment) SELECT p * 10 "
                        "+ j, p, 9000 + j, 'M' || p, 'T' FROM n" +
                        Orders);
    BenchSqlRun(Db, Rows.Numbers +
                        "INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                        "PatientInsuranceHistoryID, PatientInsuranceID, OrderID, "
                        "RelationshipToInsured) SELECT p * 10 + j, p, p * 10 + j, j, "
                        "'S' FROM n" +
                        Orders);
    BenchSqlRun(Db, Rows.Lines + "INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                 "TransactionType, DetailID, SubTransactionAmount) SELECT p * 10 "
                                 "+ k, p, 'V', p * 10 + k, 1000000 FROM n, l");
    BenchSqlRun(Db, Rows.Numbers +
                        "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                        "PaymentCheckDate, PaymentAmount, PaidBy, PaidByID) SELECT p "
                        "* 10 + j, 45726 + (j - 1) * 14, 'I', 45724 + (j - 1) * 14, "
                        "CASE j WHEN 1 THEN 2000000 ELSE 1000000 END, 'C', 9001 FROM n" +
                        Orders);
    BenchSqlRun(Db, Rows.Numbers +
                        "INSERT INTO Trans (TransactionID, TransactionType, "
                        "PatientID, TransactionDate, LinkedTransactionID, DetailID, "
                        "TransactionAmount, PostStatus) SELECT p * 10 + j, 'P', p, "
                        "45726 + (j - 1) * 14, p, p * 10 + j, CASE j WHEN 1 THEN "
                        "-2000000 ELSE -1000000 END, 'P' FROM n" +
                        Orders);
    BenchSqlRun(Db, Rows.Lines +
                        "INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                        "TransactionType, LinkedSubTransactionID, SubTransactionAmount) "
                        "SELECT p * 100 + j * 10 + k, p * 10 + j, 'P', p * 10 + k, CASE "
                        "j WHEN 1 THEN -400000 ELSE -200000 END FROM n, l" +
                        Orders);
    BenchSqlRun(Db, Rows.Lines +
                        "INSERT INTO PayInsAdj (INSURANCEADJUSTMENTCODEID, GROUPCODE, "
                        "TRANSACTIONID, LINKEDSUBTRANSACTIONID, ADJUSTMENTCODE, "
                        "ADJUSTMENTAMOUNT) SELECT printf('%032d', p * 100 + j * 10 + "
                        "k), CASE j WHEN 1 THEN 'CO' ELSE 'PR' END, p * 10 + j, p * 10 "
                        "+ k, CASE j WHEN 1 THEN '45' ELSE '1' END, CASE j WHEN 1 THEN "
                        "300000 ELSE 100000 END FROM n, l" +
                        Orders);
}

struct TBench : TBenchClient {
    TBench()
        : TBenchClient("KVClaimFileCOBBench", Fill, {600000, false, true}) {
        Before = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Output.path());
    }
    ~TBench() { ZOLTTempFileLib().SetDefaultTempPath(Before); }
    QTemporaryDir Output;
    QString Before;
    // Seconds per claim of the primary run, for the secondary run's ratio.
    double PrimaryPerClaim = 0;
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// Writes the visits as claims of Order, other subscribers included; the seconds of the run.
void RunClaims(benchmark::State &State, int Order) {
    TBench &B = Bench();
    TdatClaimData Data;
    FillClaimBenchList(Data, Claims, 0, Order);
    TStringList Params;
    for (const char *Line :
         {"FILENAME=bench.837", "SUBNUM=42", "USENPI=O", "ONLYPRIMARY=F", "SECINFOPOS=B",
          "UPPERCASE=T", "INTERCHANGESENDERID=KEL", "INTERCHANGERECEIVERID=CLEARHOUSE",
          "APPLICATIONSENDERSCODE=KEL", "APPLICATIONRECEIVERSCODE=CLEARHOUSE",
          "SUBMITTERNAME=Springfield Family Practice", "SUBMITTERID=KD1",
          "EDICONTACTNAME=Billing Office", "EDICONTACTPHONE=5555550100",
          "RECEIVERNAME=Clearing House", "RECEIVERID=CH01", "INSURANCEPAYORID=BENCHGROUP"})
        Params.Add(QString::fromUtf8(Line));
    const std::optional<TClaimBenchRun> Run =
        RunClaimBenchWriter(State, Params, Data, B.Output.filePath(QStringLiteral("bench.837")));
    if (!Run || !ClaimBenchClean(State, *Run))
        return;
    const QByteArray &Text = Run->Text;
    if (Order == 2 && Text.count("SVD*LHP01*60") != Claims * ClaimBenchLinesEach) {
        State.SkipWithError("the secondary claims do not repeat the primary's figures");
        return;
    }
    const double PerClaim = Run->Seconds / Claims;
    State.counters["claims"] = Claims;
    State.counters["ms/claim"] = PerClaim * 1000;
    if (Order == 1) {
        B.PrimaryPerClaim = PerClaim;
    } else if (B.PrimaryPerClaim > 0) {
        State.counters["COB ms/claim"] = (PerClaim - B.PrimaryPerClaim) * 1000;
        State.counters["x primary"] = PerClaim / B.PrimaryPerClaim;
    }
}

void BM_PrimaryClaims(benchmark::State &State) {
    RunClaims(State, 1);
}

void BM_SecondaryClaimsWithTwoPriorPayments(benchmark::State &State) {
    RunClaims(State, 2);
}

} // namespace

// The primary run first: the secondary one reports against it.
BENCHMARK(BM_PrimaryClaims)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SecondaryClaimsWithTwoPriorPayments)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
