// The Claims Manager's search over 50,000 ready claims (5,000 patients, each with ten visits and
// a claim on each, insured by one of five companies), from the cleared criteria to the rows with
// their patient, location and insurance in the window's dataset, through the legacy back end
// against KVLocalServer over loopback TCP, beside the same joined SELECTs (the claims, then the
// insurance periods of their patients) run by the sqlite3 program on the same file in the same
// run. Both must count every claim. The aim: at most three times the sqlite3 program's time.

#include "uClaimManager.h"

#include "uZOLTGlobals.h"

#include "BenchInsuredPatients.h"
#include "BenchSession.h"
#include "ServerKeyGlobals.h"
#include "Sqlite3Cli.h"

#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "UI/Forms.h"

#include <QAction>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int Patients = 5000;
constexpr int ClaimsEach = 10;
const TDateTime FirstDay = EncodeDate(2023, 1, 1);

struct TBench {
    TBenchSession Session{
        "KVClaimManagerBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TBareTestGlobals Globals;

    TBench() { SetZOLTGlobals(&Globals); }
    ~TBench() { SetZOLTGlobals(nullptr); }

    static void Fill(QSqlDatabase &Db) {
        TBenchInsuredPatients Insured(Db);
        QSqlQuery Location(Db), Trans(Db), Claim(Db);
        Location.prepare("INSERT OR IGNORE INTO LOCATIONS (LOCATIONID, LOCATIONNAME) VALUES (1, "
                         "'Main Location')");
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID, "
                      "DoctorID, LocationID, PostStatus) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 1, 'P')");
        Claim.prepare("INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus) "
                      "VALUES (?, 1, 'R')");
        for (int C = 1; C <= 5; ++C)
            Insured.AddCompany(700 + C, QStringLiteral("Bench Insurance %1").arg(C));
        BenchSqlExec(Location, {});
        int ID = 100000;
        for (int P = 0; P < Patients; ++P) {
            const int PatientID = 100000 + P;
            Insured.AddPatient(PatientID, QStringLiteral("P%1").arg(P), FirstDay.Value() - 400,
                               701 + P % 5);
            for (int V = 0; V < ClaimsEach; ++V) {
                const int Visit = ++ID;
                const double When = FirstDay.Value() + (P * 7 + V * 31) % 500;
                BenchSqlExec(Trans, {Visit, "V", PatientID, When, 1500000, 0, Visit});
                const int ClaimID = ++ID;
                BenchSqlExec(Claim, {ClaimID});
                BenchSqlExec(Trans, {ClaimID, "I", PatientID, When + 1, -1500000, Visit, ClaimID});
            }
        }
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

void BM_ClaimManagerSearchThroughClient(benchmark::State &State) {
    Bench();
    auto *Form = TfrmZOLTForm::Create<TfrmClaimManager>(nullptr);
    qint64 Rows = 0;
    for (auto _ : State) {
        // The cleared criteria: all dates, all doctors, Ready and Hold.
        Form->actClear->trigger();
        Form->actSearch->trigger();
        Rows = Form->cdsSearch->Active() ? Form->cdsSearch->RecordCount() : 0;
    }
    delete Form;
    if (Rows != Patients * ClaimsEach)
        State.SkipWithError("a claim is missing from the rows");
    State.counters["rows"] = double(Rows);
    State.SetItemsProcessed(State.iterations() * Patients * ClaimsEach);
}

// The window's two statements with the cleared criteria, every column printed.
void BM_SameSelectsSqlite3Cli(benchmark::State &State) {
    Bench();
    const QString Program = Sqlite3ProgramOrSkip(State);
    if (Program.isEmpty())
        return;
    const QString Sql = QStringLiteral(
        "SELECT Trans.TransactionID, Trans.TransactionDate, Trans.PatientID, "
        "Trans.TransactionAmount, Trans.LinkedTransactionID, Trans.DoctorID, Trans.DetailID, "
        "Trans.LocationID, PatClaim.InsuranceOrderID, PatClaim.ClaimStatus, Patients.FirstName, "
        "Patients.MiddleName, Patients.LastName, Patients.GoByName, Locations.LocationName, "
        "Visit.TransactionDate AS VisitDate FROM Trans INNER JOIN PatClaim ON "
        "PatClaim.PatientClaimID = Trans.DetailID LEFT JOIN Patients ON Patients.PatientID = "
        "Trans.PatientID LEFT JOIN Locations ON Locations.LocationID = Trans.LocationID LEFT JOIN "
        "Trans Visit ON Visit.TransactionID = Trans.LinkedTransactionID WHERE "
        "Trans.TransactionType = 'I' AND Trans.PostStatus = 'P' AND (PatClaim.ClaimStatus = 'R' "
        "OR PatClaim.ClaimStatus = 'H');"
        "SELECT hi.PatientID, hi.PatientInsuranceHistoryID, hi.StartDate, hi.EndDate, li.OrderID, "
        "pi.InsuranceID, ic.INSURANCENAME FROM PatInsHi hi LEFT JOIN PatInsLi li ON "
        "li.PatientInsuranceHistoryID = hi.PatientInsuranceHistoryID LEFT JOIN PatIns pi ON "
        "pi.PatientInsuranceID = li.PatientInsuranceID LEFT JOIN InsComp ic ON ic.INSURANCEID = "
        "pi.InsuranceID WHERE hi.PatientID IN (SELECT DISTINCT Trans.PatientID FROM Trans INNER "
        "JOIN PatClaim ON PatClaim.PatientClaimID = Trans.DetailID WHERE Trans.TransactionType = "
        "'I' AND Trans.PostStatus = 'P') ORDER BY hi.PatientID, hi.PatientInsuranceHistoryID, "
        "li.OrderID;");
    qint64 Lines = 0;
    for (auto _ : State) {
        QStringList Out;
        const QString Error = RunSqlite3(Program, Bench().Session.File, Sql, Out);
        if (!Error.isEmpty()) {
            State.SkipWithError(qPrintable(Error));
            return;
        }
        Lines = Out.size();
    }
    if (Lines != Patients * ClaimsEach + Patients)
        State.SkipWithError("the statements did not print every claim and period");
    State.counters["rows"] = double(Lines);
    State.SetItemsProcessed(State.iterations() * Patients * ClaimsEach);
}

} // namespace

BENCHMARK(BM_ClaimManagerSearchThroughClient)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SameSelectsSqlite3Cli)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
