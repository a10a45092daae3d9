// The appointment manager's search by a last-name prefix over 200 000 appointments of 20 000
// patients, answered by KVLocalServer's AppointmentManager, beside the same SELECT run by the
// sqlite3 command-line program on the same file in the same run. Aim: within 3 times the latter.

#include "BenchSession.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Proxy.h"

#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

// IDs 100001 to 120000, with last names Bench0 to Bench499, so 40 patients share each name.
constexpr int Patients = 20000;
// Ten for each patient, so one last name accounts for 40 * 10 = 400 appointments.
constexpr int Appointments = 200000;

// Each table is filled by one statement whose recursive N counts from 1 to the bound, which avoids
// a call per row.
void Fill(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM "
                                   "N WHERE I < %1) INSERT INTO Patients (PatientID, FirstName, "
                                   "LastName, Sex) SELECT 100000 + I, 'Pat' || I, 'Bench' || "
                                   "(I % 500), 'F' FROM N")
                        .arg(Patients));
    // In "I % %2" the first sign is SQL's modulo and the second is the place of Patients. The
    // remainder 0 to 19999 added to 100001 hits exactly the patient IDs made above: I = 20000 goes
    // to patient 100001. The days run from 45000 to 45899.
    BenchSqlRun(Db, QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM "
                                   "N WHERE I < %1) INSERT INTO Appt (AppointmentID, ResourceID, "
                                   "PatientID, AppointmentStatus, AppointmentDate, StartTime, "
                                   "EndTime, ReasonForAppointment) SELECT 100000 + I, 1, 100001 + "
                                   "(I % %2), 'S', 45000 + I % 900, 45000 + I % 900 + 0.375, "
                                   "45000 + I % 900 + 0.39, 'Visit' FROM N")
                        .arg(Appointments)
                        .arg(Patients));
}

// The first benchmark to call this starts the server and fills the database; later calls reuse
// both, so neither is repeated when the library calls a benchmark function again.
TBenchSession &Session() {
    static TBenchSession Instance("KVAppointmentManagerBench", Fill, {120000, false, true});
    return Instance;
}

// "BENCH12": Bench12 and Bench120 to Bench129, 11 of the 500 names.
constexpr int Expected = Appointments / 500 * 11;

void BM_ManagerSearchByServer(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const auto Svc = CoAppointmentSvc::Create(Bench.Message, Bench.Channel);
    TAppointmentManagerSearch Search;
    Search.SetSearchType(TAppointmentManagerSearchType::amst_ExistingPatients);
    Search.SetLastName(QStringLiteral("BENCH12"));
    // With -1 for both IDs and null dates, the last name alone narrows the search, as in
    // SameSelect below.
    Search.SetPatientID(-1);
    Search.SetResourceID(-1);
    Search.DateFrom()->SetIsNull(true);
    Search.DateTo()->SetIsNull(true);
    for (auto _ : State)
        if (Svc->AppointmentManager(&Search)->Bytes().isEmpty())
            State.SkipWithError("no answer");
}
BENCHMARK(BM_ManagerSearchByServer)->Unit(benchmark::kMillisecond);

// The server's statement with the search's values in place.
const char SameSelect[] =
    "SELECT m.* FROM (SELECT a.AppointmentID AS APPOINTMENTID, a.ResourceID AS RESOURCEID, "
    "a.LocationID AS LOCATIONID, COALESCE(p.PatientID, 0) AS PATIENTID, a.AppointmentDate AS "
    "APPOINTMENTDATE, a.StartTime AS STARTTIME, a.ReasonForAppointment AS REASONFORAPPOINTMENT, "
    "p.LastName AS LASTNAME, p.FirstName AS FIRSTNAME, p.MiddleName AS MIDDLENAME, f.PhoneNumber "
    "AS PHONENUMBER, r.ResourceName AS RESOURCENAME FROM Appt a LEFT JOIN Patients p ON "
    "p.PatientID = a.PatientID AND a.PatientID > 0 LEFT JOIN PatFone f ON f.PatientPhoneNumberID "
    "= p.MainPhoneID LEFT JOIN ApptRsrc r ON r.ResourceID = a.ResourceID WHERE "
    "a.AppointmentStatus <> 'D' AND p.PatientID IS NOT NULL) m WHERE UPPER(COALESCE(m.LASTNAME, "
    "'')) LIKE 'BENCH12%' ESCAPE '\\' AND UPPER(COALESCE(m.FIRSTNAME, '')) LIKE '%' ESCAPE '\\' "
    "AND UPPER(COALESCE(m.MIDDLENAME, '')) LIKE '%' ESCAPE '\\' ORDER BY m.LASTNAME, m.FIRSTNAME, "
    "m.APPOINTMENTDATE, m.STARTTIME;";

// A new process runs in each iteration, so the time includes starting sqlite3, opening the file,
// compiling the statement and passing the rows back as text.
void BM_SameSelectSqlite3Program(benchmark::State &State) {
    TBenchSession &Bench = Session();
    for (auto _ : State) {
        QProcess Cli;
        // The session's server still has this file open, so the program opens it for reading only.
        Cli.start(QStringLiteral("sqlite3"),
                  {QStringLiteral("-readonly"), Bench.File, QLatin1String(SameSelect)});
        // This is also false when sqlite3 cannot be started. While waiting, QProcess collects the
        // output, so it can be read in full afterwards.
        if (!Cli.waitForFinished(60000) || Cli.exitCode() != 0) {
            State.SkipWithError("sqlite3 did not answer");
            break;
        }
        // The program prints one line per row, so the newlines count the rows: 11 names * 400
        // appointments = 4400.
        if (Cli.readAllStandardOutput().count('\n') != Expected)
            State.SkipWithError("not every row came");
    }
}
BENCHMARK(BM_SameSelectSqlite3Program)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
