// The patient tracking panel's rebuild: 300 of today's appointments in four statuses read by
// KVLocalServer's "PatientTracking" in one call, beside the same join run by the sqlite3
// command-line program on the same file in the same run.

#include "BenchSession.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

// Both the number of Today's rows that Fill makes and the number each benchmark expects back, so a
// changed value moves the data and the checks together.
constexpr int Appointments = 300;
// A day number. SameSelect has 48001 written out in its date range, so a change here has to be
// made there too, or the sqlite3 run finds none of Today's rows.
constexpr int Today = 48001;

// Makes 6,000 appointments: the first 300 fall on Today, the other 5,700 one to 30 days earlier
// with status V, C or N, so the date condition has rows to reject. Row 1 gets status A, resource
// 2, patient 100002 and a start of about 48001.3033. The SQL modulo keeps a space after its
// percent sign, as "%2" without one is a place marker for arg.
void Fill(QSqlDatabase &Db) {
    // Appointments use resources 1 and 2, and the join drops a patient's appointment whose
    // resource is missing. OR IGNORE lets rows that already hold these numbers stand.
    BenchSqlRun(Db, QStringLiteral("INSERT OR IGNORE INTO ApptRsrc (ResourceID, ResourceName) "
                                   "VALUES (1, 'Dr. One'), (2, 'Dr. Two')"));
    // Patients 100001 to 100300, the range the appointments' PatientID runs through. An
    // appointment whose patient is missing would fail the join and the row count.
    BenchSqlRun(Db, QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM "
                                   "N WHERE I < %1) INSERT INTO Patients (PatientID, FirstName, "
                                   "LastName, Sex) SELECT 100000 + I, 'Pat' || I, 'Track' || I, "
                                   "'F' FROM N")
                        .arg(Appointments));
    // Today's rows in S, A, I and B, and as many of other days and statuses around them.
    BenchSqlRun(Db,
                QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM "
                               "N WHERE I < %1) INSERT INTO Appt (AppointmentID, ResourceID, "
                               "PatientID, AppointmentStatus, AppointmentDate, StartTime, "
                               "EndTime, ArrivedTime, InWorkspace) SELECT 100000 + I, 1 + I % "
                               "2, 100000 + 1 + (I % %2), CASE WHEN I <= %2 THEN substr('SAIB', "
                               "1 + I % 4, 1) ELSE substr('VCN', 1 + I % 3, 1) END, CASE WHEN "
                               "I <= %2 THEN %3 ELSE %3 - 1 - I % 30 END, %3 + 0.3 + (I % "
                               "100) / 300.0, %3 + 0.31 + (I % 100) / 300.0, %3 + 0.29, 'F' "
                               "FROM N")
                    .arg(Appointments * 20)
                    .arg(Appointments)
                    .arg(Today));
}

// Built by whichever benchmark runs first and then shared, so both read the same filled file.
TBenchSession &Session() {
    static TBenchSession Instance("KVPatientTrackingBench", Fill, {120000, false, true});
    return Instance;
}

// The service, adapter and parameters are set up once before the loop, which leaves the closing
// and opening of the table as the timed work.
void BM_TrackingListByServer(benchmark::State &State) {
    TBenchSession &Bench = Session();
    TRORemoteService Service(Bench.Message, Bench.Channel);
    Service.SetServiceName(QStringLiteral("SchedulerSvc"));
    TDARemoteDataAdapter Adapter;
    Adapter.SetRemoteService(&Service);
    TDAMemDataTable Table;
    Table.SetLogicalName(QStringLiteral("PatientTracking"));
    Table.SetRemoteDataAdapter(&Adapter);
    Table.Params().Add(QStringLiteral("APPOINTMENTDATE"))->SetValue(Variant(TDateTime(Today)));
    Table.Params().Add(QStringLiteral("STATUSES"))->SetValue(Variant(1 | 2 | 8 | 16));
    // Matches the "1 = 1 OR EXISTS" branch of SameSelect, where the user's own choice of resources
    // takes no rows away.
    Table.Params().Add(QStringLiteral("ALLRES"))->SetValue(Variant(1));
    for (auto _ : State) {
        // Closing first makes each round open the table anew instead of finding it open from the
        // round before.
        Table.Close();
        Table.Open();
        // An exact count catches rows of other days coming through as well as rows missing.
        if (Table.RecordCount() != Appointments)
            State.SkipWithError("not every row came");
    }
}
BENCHMARK(BM_TrackingListByServer)->Unit(benchmark::kMillisecond);

// The server's statement with the panel's values in place.
const char SameSelect[] =
    "SELECT a.AppointmentID, a.PatientID, CASE WHEN a.PatientID > 0 THEN p.FirstName ELSE "
    "a.NewPatientFirstName END, CASE WHEN a.PatientID > 0 THEN p.MiddleName ELSE "
    "a.NewPatientMiddleName END, CASE WHEN a.PatientID > 0 THEN p.LastName ELSE "
    "a.NewPatientLastName END, a.AppointmentDate, a.StartTime, a.EndTime, CASE WHEN "
    "a.AppointmentStatus = 'A' THEN a.ArrivedTime END, a.AppointmentStatus, CASE WHEN a.PatientID "
    "> 0 THEN a.AppointmentTypeID END, a.ResourceID, CASE WHEN a.PatientID > 0 THEN "
    "r.ResourceName END, CASE WHEN a.PatientID > 0 THEN r.RESOURCECOLOR ELSE 0 END, "
    "r.ResourceDetailID, e.EXAMROOMID, e.EXAMROOMNAME, a.ReferringDoctorID, "
    "a.ReasonForAppointment, a.HasComments FROM Appt a LEFT JOIN Patients p ON p.PatientID = "
    "a.PatientID AND a.PatientID > 0 LEFT JOIN ApptRsrc r ON r.ResourceID = a.ResourceID LEFT "
    "JOIN ExamRoom e ON e.EXAMROOMID = (SELECT MIN(x.EXAMROOMID) FROM ExamRoom x WHERE "
    "x.APPOINTMENTID = a.AppointmentID AND a.AppointmentID > 0) WHERE a.AppointmentDate >= 48001 "
    "AND a.AppointmentDate < 48001 + 1 AND a.InWorkspace = 'F' AND (CASE a.AppointmentStatus WHEN "
    "'S' THEN 1 WHEN 'A' THEN 2 WHEN 'W' THEN 4 WHEN 'I' THEN 8 WHEN 'B' THEN 16 WHEN 'H' THEN 32 "
    "WHEN 'V' THEN 64 ELSE 0 END) & 27 <> 0 AND ((a.PatientID > 0 AND p.PatientID IS NOT NULL AND "
    "r.ResourceID IS NOT NULL) OR a.PatientID = 0) AND (1 = 1 OR EXISTS (SELECT 1 FROM APPTPTRK "
    "t WHERE t.RESOURCEID = a.ResourceID AND t.USERID = 1)) ORDER BY a.StartTime, "
    "a.AppointmentID;";

// Each round starts a new process, so its time holds the program's start and the opening of the
// file as well as the join.
void BM_SameJoinSqlite3Program(benchmark::State &State) {
    TBenchSession &Bench = Session();
    for (auto _ : State) {
        QProcess Cli;
        // The server still has this file open, and -readonly keeps the program from changing it.
        Cli.start(QStringLiteral("sqlite3"),
                  {QStringLiteral("-readonly"), Bench.File, QLatin1String(SameSelect)});
        // The wait also returns false when the program could not be started, a case the exit code
        // alone would not show. A round that fails here ends the loop.
        if (!Cli.waitForFinished(60000) || Cli.exitCode() != 0) {
            State.SkipWithError("sqlite3 did not answer");
            break;
        }
        // The program prints one line per row, so newlines count the rows. This holds while no
        // selected text contains a line break, and Fill writes none.
        if (Cli.readAllStandardOutput().count('\n') != Appointments)
            State.SkipWithError("not every row came");
    }
}
BENCHMARK(BM_SameJoinSqlite3Program)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
