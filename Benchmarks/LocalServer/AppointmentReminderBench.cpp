// Reminder letters for a month of 20 resources (12 000 bookings of 3 000 patients with their
// addresses), laid out by KVLocalServer to finished pages and queued as a file, beside the same
// rows read by one SELECT directly on the SQLite file in the same run.

#include "BenchSession.h"
#include "DirectSelect.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "RO/Proxy.h"
#include "RTL/DateTime.h"

#include <QDate>

#include <benchmark/benchmark.h>

namespace {

// Their IDs are 101 to 120.
constexpr int Resources = 20;
// Their IDs are 5001 to 8000, and each gets 12000 / 3000 = 4 bookings.
constexpr int Patients = 3000;
constexpr int Bookings = 12000;
// 03/01/2024 as a day number; the month's 30 days hold 400 bookings each.
constexpr int FirstDay = 45352;

// The order matters for the addresses: they are selected from Patients, so the patients must be in
// place first.
void Fill(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM "
                                   "N WHERE I < %1) INSERT INTO ApptRsrc (ResourceID, "
                                   "ResourceName, OrderID) SELECT 100 + I, 'Resource ' || I, I "
                                   "FROM N")
                        .arg(Resources));
    BenchSqlRun(Db, QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM "
                                   "N WHERE I < %1) INSERT INTO Patients (PatientID, FirstName, "
                                   "LastName, Sex) SELECT 5000 + I, 'Pat' || I, 'Bench' || "
                                   "(I % 97), 'F' FROM N")
                        .arg(Patients));
    // The condition takes the IDs from 5001 up, where the statement above puts its patients.
    BenchSqlRun(Db, QStringLiteral("INSERT INTO PatAddr (PatientID, Street, City, State, Zipcode) "
                                   "SELECT PatientID, PatientID || ' Elm Street', 'Springfield', "
                                   "'IL', '62701' FROM Patients WHERE PatientID > 5000"));
    // N starts at 0 here, hence the bound Bookings - 1, so that I / 400, an integer division,
    // gives days 0 to 29. I = 405 becomes patient 5406 with resource 106 on day 45353, from 9:15
    // (480 + 5 * 15 = 555 minutes) to 9:30. The divisor 1440.0 must stay a real number, or the
    // time of day would be cut to 0. Status 'S' and the two 'F' flags let every booking pass the
    // conditions of the direct SELECT.
    BenchSqlRun(Db,
                QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM "
                               "N WHERE I < %1) INSERT INTO Appt (AppointmentID, PatientID, "
                               "ResourceID, AppointmentStatus, AppointmentDate, StartTime, "
                               "EndTime, BeenReminded, InWorkspace) SELECT 100000 + I, 5001 + "
                               "(I % %2), 101 + (I % %3), 'S', %4 + (I / 400), %4 + (I / 400) + "
                               "(8 * 60 + (I % 20) * 15) / 1440.0, %4 + (I / 400) + (8 * 60 + "
                               "(I % 20) * 15 + 15) / 1440.0, 'F', 'F' FROM N")
                    .arg(Bookings - 1)
                    .arg(Patients)
                    .arg(Resources)
                    .arg(FirstDay));
}

// Both benchmarks share this one server and database, made at the first call.
TBenchSession &Session() {
    static TBenchSession Instance("KVAppointmentReminderBench", Fill, {120000, false, true});
    return Instance;
}

void BM_RemindersLaidOutByServer(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const auto Reports = CoReportsScheduleSvc::Create(Bench.Message, Bench.Channel);
    TAppointmentReminderOptions Options;
    Options.SetAllDates(false);
    Options.SetStartDate(TDateTime(FirstDay));
    // The last of the 30 days, 45381; the direct SELECT says the same with its bound "< 45382".
    Options.SetEndDate(TDateTime(FirstDay + 29));
    Options.SetAllResources(true);
    Options.SetFontSize(10);
    Options.SetMessage(QStringLiteral("Just a friendly reminder."));
    for (auto _ : State)
        if (Reports->AppointmentReminder(&Options).isEmpty())
            State.SkipWithError("no file queued");
}
// A fixed count replaces the library's own search for a suitable number of iterations; each one
// lays out the whole month again.
BENCHMARK(BM_RemindersLaidOutByServer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SameRowsDirectSQLite(benchmark::State &State) {
    TBenchSession &Bench = Session();
    // The dates 45352 and 45382 are written out in the text, so a change of FirstDay must be made
    // here too. Adding 2415018.5 turns a day number into the Julian day that strftime expects:
    // 45352 becomes 2460370.5, 03/01/2024. The MIN subquery joins at most one address to a
    // patient; a second one would double that patient's rows and break the count checked below.
    TDirectSelect Select(
        Bench.File,
        "SELECT a.AppointmentID, o.OfficeName, p.FirstName || ' ' || p.LastName, d.Street, d.City "
        "|| ', ' || d.State || ' ' || d.Zipcode, strftime('%m/%d/%Y', a.AppointmentDate + "
        "2415018.5), strftime('%H:%M', a.StartTime + 2415018.5), r.ResourceName FROM Appt a JOIN "
        "Patients p ON p.PatientID = a.PatientID LEFT JOIN Office o ON o.OfficeID = 1 LEFT JOIN "
        "ApptRsrc r ON r.ResourceID = a.ResourceID LEFT JOIN PatAddr d ON d.PatientAddressID = "
        "(SELECT MIN(x.PatientAddressID) FROM PatAddr x WHERE x.PatientID = p.PatientID) WHERE "
        "a.PatientID > 0 AND a.AppointmentStatus NOT IN ('O', 'C', 'D') AND a.InWorkspace <> 'T' "
        "AND a.AppointmentDate >= 45352 AND a.AppointmentDate < 45382 AND COALESCE(a.BeenReminded, "
        "'F') <> 'T' ORDER BY a.AppointmentDate, a.StartTime");
    // The callback ignores the row, so the loop measures the reading alone, without any layout.
    for (auto _ : State)
        if (Select.Run([](sqlite3_stmt *) {}) != Bookings)
            State.SkipWithError("not every row came");
}
BENCHMARK(BM_SameRowsDirectSQLite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
