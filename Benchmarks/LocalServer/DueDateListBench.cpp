// The pregnancy due date list over 20 000 pregnancies of 4 000 patients, half of them delivered,
// rendered by KVLocalServer and queued as a file (all dates, delivered ones left out), beside the
// bare SELECT with the same conditions run directly on the SQLite file in the same run. Aim:
// under 2 s a list.

#include "BenchSession.h"
#include "DirectSelect.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "RO/Proxy.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Patients = 4000;
constexpr int Pregnancies = 20000;

void Fill(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName) VALUES "
                                   "(1, 'Bench', 'Provider'), (2, 'Other', 'Provider')"));
    // The recursive N counts from 1 to 4,000 within one INSERT, giving the IDs 1001 to 5000 that
    // the pregnancies below point at.
    BenchSqlRun(Db, QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM "
                                   "N WHERE I < %1) INSERT INTO Patients (PatientID, FirstName, "
                                   "LastName, Sex) SELECT 1000 + I, 'Mother' || I, 'Bench' || "
                                   "(I % 97), 'F' FROM N")
                        .arg(Patients));
    // Row I = 1 goes to patient 1002 with the due date 46000 + 7919 % 700 = 46219 and stays
    // undelivered; row I = 2 goes to patient 1003 with 46438 and is delivered. The CASE has no
    // ELSE, so odd rows keep a null delivery date.
    BenchSqlRun(Db, QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM "
                                   "N WHERE I < %1) INSERT INTO CHPRGNCY (PREGNANCYID, PATIENTID, "
                                   "ESTIMATEDDELIVERYDATE, ACTUALDELIVERYDATE, DOCTORID, "
                                   "LOCATIONID, PASTINFOONLY, RECORDDELETED, TUBALSTERILIZATION, "
                                   "DISCHARGED) SELECT printf('BD%030d', I), 1001 + (I % %2), "
                                   "46000 + (I * 7919) % 700, CASE WHEN I % 2 = 0 THEN 46000 END, "
                                   "1 + I % 2, 1 + I % 2, 'F', 'F', 'F', 'F' FROM N")
                        .arg(Pregnancies)
                        .arg(Patients));
}

// Built at the first call and kept until the program ends, so both benchmarks read the same rows.
TBenchSession &Session() {
    static TBenchSession Instance("KVDueDateListBench", Fill, {120000, false, true});
    return Instance;
}

void BM_DueDateListRenderedByServer(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const auto Reports = CoReportsChartsSvc::Create(Bench.Message, Bench.Channel);
    // The options are set once, outside the timed loop. Open dates, doctors and locations and the
    // exclusion of delivered pregnancies match the WHERE clause of the direct SELECT; a narrower
    // option here would need a condition there.
    TPregnancyDueDateOptions Options;
    Options.Dates()->SetAllDates(true);
    Options.Doctor()->SetAllDoctors(true);
    Options.Location()->SetAllLocations(true);
    Options.SetExcludeDeliveredPregnancies(true);
    for (auto _ : State)
        if (Reports->PregnancyDueDate(&Options).isEmpty())
            State.SkipWithError("no file queued");
}
BENCHMARK(BM_DueDateListRenderedByServer)->Unit(benchmark::kMillisecond);

void BM_SameSelectDirectSQLite(benchmark::State &State) {
    TBenchSession &Bench = Session();
    // Due dates are day counts from 30 December 1899; adding 2415018.5 makes them the Julian days
    // strftime takes, so 46000 prints as 12/09/2025. The LEFT JOINs keep a pregnancy whose doctor
    // or location has no row.
    TDirectSelect Select(
        Bench.File,
        "SELECT strftime('%m/%d/%Y', G.ESTIMATEDDELIVERYDATE + 2415018.5), P.LastName || ', ' || "
        "P.FirstName, P.ChartNumber, D.FirstName || ' ' || D.LastName, L.LOCATIONNAME FROM "
        "CHPRGNCY G JOIN Patients P ON P.PatientID = G.PATIENTID LEFT JOIN Doctors D ON "
        "D.DoctorID = G.DOCTORID LEFT JOIN LOCATIONS L ON L.LOCATIONID = G.LOCATIONID WHERE "
        "G.ESTIMATEDDELIVERYDATE IS NOT NULL AND G.RECORDDELETED <> 'T' AND "
        "G.ACTUALDELIVERYDATE IS NULL ORDER BY G.ESTIMATEDDELIVERYDATE, P.LastName, P.FirstName");
    // Exactly the 10,000 odd rows must come, which holds only while the table has no other
    // undelivered pregnancies. The statement has no parameters, so the binder is empty.
    for (auto _ : State)
        if (Select.Run([](sqlite3_stmt *) {}) != Pregnancies / 2)
            State.SkipWithError("not every row came");
}
BENCHMARK(BM_SameSelectDirectSQLite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
