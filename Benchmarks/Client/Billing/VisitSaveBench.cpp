// Saving a visit of 50 lines and reading it back, as the visit editor does: the visit's rows
// and the recalculation of its owed amounts and the patient's balance in one call (the server
// works them out inside the transaction that stores the rows) through the legacy back end
// against KVLocalServer over loopback TCP, then the editor's queries of the visit; beside the
// same rows, an owed-amount row per line, the visit's and the balance, and the same queries run
// directly on the SQLite file in the same run.

#include "uAccounting.h"
#include "uLegacyData.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "BenchClient.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// One visit is written and read back in each pass, by three benchmarks that differ in who works
// out the owed amounts and the balance. Two share SaveAndReopen, which goes through the client's
// query classes and either has the server recalculate at commit or runs TAccounting first. The
// third sends plain SQL to the SQLite file and writes the owed rows itself. All three then run the
// Reopen queries and check the row count, so a visit that was only partly stored is reported as an
// error.
constexpr int Lines = 50;
const TDateTime Day = EncodeDate(2024, 6, 3);

struct TBench : TBenchClient {
    TBench()
        : TBenchClient("KVVisitSaveBench",
                       [](QSqlDatabase &Db) {
                           // Patient 1 and doctor 1 are literals in the insert statements below,
                           // so this row has to keep these numbers.
                           BenchSqlRun(Db, "INSERT INTO Patients (PatientID, LastName, "
                                           "DoctorID) VALUES (1, 'Bench', 1)");
                       },
                       {600000, false, true}) {}
};

// The first call builds the fixture; the benchmarks make it before their loops, which keeps the
// setup out of the timing.
TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// The editor's queries of a visit, as it reopens it.
const char *const Reopen[] = {
    "SELECT * FROM Trans WHERE TransactionID = :T",
    "SELECT * FROM Visits WHERE VisitID = :V",
    "SELECT * FROM Treatmnt WHERE VisitID = :V",
    "SELECT * FROM SubTrans WHERE TransactionID = :T",
    "SELECT TreatTOS.TreatmentID FROM TreatTOS INNER JOIN Treatmnt ON Treatmnt.TreatmentID = "
    "TreatTOS.TreatmentID WHERE Treatmnt.VisitID = :V",
    "SELECT TreatPOS.TreatmentID FROM TreatPOS INNER JOIN Treatmnt ON Treatmnt.TreatmentID = "
    "TreatPOS.TreatmentID WHERE Treatmnt.VisitID = :V",
    "SELECT * FROM TreatmntNotes WHERE VisitID = :V",
    "SELECT * FROM VISITVALCODES WHERE VISITID = :V ORDER BY ORDERID",
    "SELECT * FROM VISITCONDCODES WHERE VISITID = :V ORDER BY ORDERID",
    "SELECT * FROM VISITCONDITIONS WHERE VISITID = :V ORDER BY ORDERID",
};

// One statement text, run once per row as the editor's providers run theirs: the text is read
// once, the row's values bound each time.
class TStatement {
public:
    explicit TStatement(const char *Sql) { FQuery.SQL()->SetText(QLatin1String(Sql)); }
    // Names are given without the colon. A name that occurs twice in the text, as :D does in
    // InsertLine, is set once.
    void Exec(const std::vector<std::pair<const char *, Variant>> &Params) {
        for (const auto &[Name, Value] : Params)
            FQuery.ParamByName(QLatin1String(Name))->SetValue(Value);
        FQuery.ExecSQL();
    }

private:
    TZOLTAbstractQuery FQuery;
};

// Recalculated: in the server's transaction of the rows (what the editor does), or by the
// client's own accounting routines reading through the pending batch (what it did before).
void SaveAndReopen(benchmark::State &State, bool RecalculateOnServer) {
    TBench &B = Bench();
    // Static because the library calls a benchmark function repeatedly while it settles on an
    // iteration count, and both client variants share it; a restart would reuse stored keys. A
    // visit takes 2 + 2 * 50 = 102 keys. The direct benchmark counts from 900000 to keep its rows
    // apart.
    static std::int32_t Key = 100000;
    for (auto _ : State) {
        const std::int32_t T = ++Key, V = ++Key;
        {
            // The inner scope ends the transaction object before the visit is read back.
            TZOLTTransaction Transaction;
            // The accounting routines query the rows inserted just below, which are not committed
            // at that point, so reads must include the pending batch.
            if (!RecalculateOnServer)
                LegacyDataSvcClient().SetReadsSeePending(true);
            // The four statements are created once a visit, outside the loop over the lines, so
            // each text is set once however many lines follow.
            TStatement InsertTrans("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                                   "TransactionDate, DetailID, TransactionAmount, DoctorID, "
                                   "LocationID, PostStatus) VALUES (:T, 'V', 1, :D, :V, :A, 1, 1, "
                                   "'P')");
            TStatement InsertVisit("INSERT INTO Visits (VisitID, PatientID, VisitStartDate, "
                                   "DiagnosisCodeID1) VALUES (:V, 1, :D, 51)");
            TStatement InsertLine("INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, "
                                  "EndDate, ProcedureCodeID, Quantity, Price, Diagnosis1) "
                                  "VALUES (:L, :V, :D, :D, 8, 1, :P, 1)");
            TStatement InsertLedgerLine("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                        "TransactionType, DetailID, SubTransactionAmount, "
                                        "SubTransactionDate) VALUES (:S, :T, 'V', :L, :P, :D)");
            // The amount equals the sum of the lines: 50 at 75 make 3750.
            InsertTrans.Exec({{"T", Variant(T)},
                              {"D", Variant(Day)},
                              {"V", Variant(V)},
                              {"A", Variant(Currency(75) * Currency(Lines))}});
            InsertVisit.Exec({{"V", Variant(V)}, {"D", Variant(Day)}});
            // Each line takes two keys, one for the treatment and one for its ledger row, whose
            // DetailID points back to the treatment.
            for (int L = 0; L < Lines; ++L) {
                const std::int32_t Line = ++Key;
                InsertLine.Exec({{"L", Variant(Line)},
                                 {"V", Variant(V)},
                                 {"D", Variant(Day)},
                                 {"P", Variant(Currency(75))}});
                InsertLedgerLine.Exec({{"S", Variant(++Key)},
                                       {"T", Variant(T)},
                                       {"L", Variant(Line)},
                                       {"P", Variant(Currency(75))},
                                       {"D", Variant(Day)}});
            }
            if (RecalculateOnServer) {
                // The lists name the transactions and the patients to recalculate: this visit's
                // transaction and patient 1.
                LegacyDataSvcClient().CommitUpdatingAccounts({T}, {1});
            } else {
                TAccounting Accounting;
                // Nobody watches a benchmark, and a progress window would add its own cost to the
                // time.
                Accounting.UseProgressWindow = false;
                // The visit's owed amounts come before the balance, the same order in which the
                // direct benchmark writes them.
                Accounting.UpdateSingleTransaction(T);
                Accounting.UpdateSinglePatientBalance(1);
            }
            Transaction.Commit();
        }
        int Rows = 0;
        for (const char *Sql : Reopen) {
            TZOLTAbstractQuery Query;
            Query.SQL()->SetText(QLatin1String(Sql));
            // A parameter is set only if the text contains it, as each query uses just one of the
            // two. The search is case-sensitive, so the queries must keep the capitals.
            const QString Text = QLatin1String(Sql);
            if (Text.contains(u":T"))
                Query.ParamByName(QStringLiteral("T"))->SetAsInteger(T);
            if (Text.contains(u":V"))
                Query.ParamByName(QStringLiteral("V"))->SetAsInteger(V);
            // Stepping through to the end makes fetching the rows part of the measured work.
            for (Query.Open(); !Query.Eof(); Query.Next())
                ++Rows;
        }
        // One Trans row, one Visits row, 50 treatments and 50 ledger rows make 102. The other six
        // queries must return nothing, as nothing is saved in their tables.
        if (Rows != 2 + 2 * Lines)
            State.SkipWithError("the visit did not come back whole");
    }
    (void)B;
}

// The server recalculates as part of the commit.
void BM_SaveAndReopenThroughServer(benchmark::State &State) {
    SaveAndReopen(State, true);
}

// The same rows are saved, but the client's accounting code recalculates before the commit.
void BM_SaveAndReopenRecalculatingOnClient(benchmark::State &State) {
    SaveAndReopen(State, false);
}

void BM_SameStatementsDirectOnSQLite(benchmark::State &State) {
    QSqlDatabase Db = Bench().Session.Direct();
    static std::int32_t Key = 900000;
    // Values are bound without the client's data layer, so date and price are converted to their
    // stored forms here, once for all passes.
    const double D = Day.Value();
    const qint64 Price = Currency(75).Raw();
    for (auto _ : State) {
        const std::int32_t T = ++Key, V = ++Key;
        // One transaction holds all 154 statements of a visit. Without it SQLite would commit each
        // one separately, and the time would mostly measure commits.
        Db.transaction();
        BenchSqlRun(Db,
                    "INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                    "TransactionDate, DetailID, TransactionAmount, DoctorID, LocationID, "
                    "PostStatus) VALUES (?, 'V', 1, ?, ?, ?, 1, 1, 'P')",
                    {T, D, V, Price * Lines});
        BenchSqlRun(Db,
                    "INSERT INTO Visits (VisitID, PatientID, VisitStartDate, DiagnosisCodeID1) "
                    "VALUES (?, 1, ?, 51)",
                    {V, D});
        for (int L = 0; L < Lines; ++L) {
            const std::int32_t Line = ++Key, Sub = ++Key;
            BenchSqlRun(Db,
                        "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, EndDate, "
                        "ProcedureCodeID, Quantity, Price, Diagnosis1) VALUES (?, ?, ?, ?, 8, 1, "
                        "?, 1)",
                        {Line, V, D, D, Price});
            BenchSqlRun(Db,
                        "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                        "DetailID, SubTransactionAmount, SubTransactionDate) VALUES (?, ?, 'V', "
                        "?, ?, ?)",
                        {Sub, T, Line, Price, D});
            // Here nobody recalculates, so the owed rows are written outright: each line is owed
            // in full by the patient.
            BenchSqlRun(Db, "INSERT INTO SubTPaid (SubTransactionID, PatientOwes) VALUES (?, ?)",
                        {Sub, Price});
        }
        BenchSqlRun(Db, "INSERT INTO TranPaid (TransactionID, PatientOwes) VALUES (?, ?)",
                    {T, Price * Lines});
        // The sum runs over the whole of TranPaid without naming a patient, which fits because the
        // visits saved here all belong to patient 1. It has to follow the TranPaid insert to
        // include this visit. OR REPLACE overwrites a row with the same key instead of failing.
        BenchSqlRun(Db,
                    "INSERT OR REPLACE INTO BALANCE (PatientID, BalanceType, Balance) SELECT 1, "
                    "'P', Sum(PatientOwes) FROM TranPaid");
        Db.commit();
        int Rows = 0;
        for (const char *Sql : Reopen) {
            QSqlQuery Query(Db);
            const QString Text = QString::fromLatin1(Sql);
            Query.prepare(Text);
            // Qt's bindValue takes the name with its colon, unlike ParamByName above.
            if (Text.contains(u":T"))
                Query.bindValue(QStringLiteral(":T"), T);
            if (Text.contains(u":V"))
                Query.bindValue(QStringLiteral(":V"), V);
            if (!Query.exec())
                State.SkipWithError(Query.lastError().text().toStdString().c_str());
            while (Query.next())
                ++Rows;
        }
        if (Rows != 2 + 2 * Lines)
            State.SkipWithError("the visit did not come back whole");
    }
}

} // namespace

// No iteration count is fixed, so the library picks one; each pass adds a new visit to the same
// file. Wall time includes the waiting for the server.
BENCHMARK(BM_SaveAndReopenThroughServer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveAndReopenRecalculatingOnClient)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SameStatementsDirectOnSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
