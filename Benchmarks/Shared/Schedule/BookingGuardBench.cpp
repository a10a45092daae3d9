// 1,000 appointment editor saves through "AppointmentSvc" on KVLocalServer over loopback TCP,
// each a new appointment of one busy resource's day (60 bookings), beside the same saves of
// appointments set aside in the workspace, which place nothing and so skip the booking guard's
// check (the trigger's condition is all of it that runs). The difference is the guard's share of
// a save; the aim is under 20%.

#include "BenchSession.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"
#include "RTL/DateTime.h"

#include <QSqlDatabase>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int Saves = 1000;
const TDateTime Day = EncodeDate(2031, 6, 2);

// The busy day: 60 bookings of resource 101, every 8 minutes from 8:00.
void Fill(QSqlDatabase &Db) {
    BenchSqlRun(Db, "INSERT INTO Patients (PatientID, FirstName, LastName) VALUES (1, 'Bench', "
                    "'Patient')");
    BenchSqlRun(Db, "INSERT INTO ApptRsrc (ResourceID, ResourceName, OrderID) VALUES (101, "
                    "'Bench Resource', 1)");
    for (int A = 0; A < 60; ++A) {
        const double Start = Day.Value() + (8 * 60 + A * 8) / 1440.0;
        BenchSqlRun(Db,
                    "INSERT INTO Appt (AppointmentID, ResourceID, PatientID, AppointmentDate, "
                    "StartTime, EndTime, AppointmentStatus) VALUES (?, 101, 1, ?, ?, ?, 'S')",
                    {A + 1, Day.Value(), Start, Start + 8 / 1440.0});
    }
}

TBenchSession &Session() {
    static TBenchSession Instance("KVBookingGuardBench", Fill, {.QuietServer = true});
    return Instance;
}

// Saves of new appointments at times after the day's bookings (each touching the last), as
// the editor sends them: one row a save. InWorkspace 'T' places nothing.
void Save(benchmark::State &State, bool InWorkspace) {
    TBenchSession &Bench = Session();
    TRORemoteService Service(Bench.Message, Bench.Channel);
    Service.SetServiceName(QStringLiteral("AppointmentSvc"));
    TDARemoteDataAdapter Adapter;
    Adapter.SetRemoteService(&Service);
    static int NextID = 100000;
    for (auto _ : State) {
        for (int I = 0; I < Saves; ++I) {
            TDAMemDataTable Table;
            Table.SetLogicalName(QStringLiteral("AppointmentEditor"));
            Table.SetRemoteDataAdapter(&Adapter);
            const int ID = ++NextID;
            Table.Params().Add(QStringLiteral("APPOINTMENTID"))->SetValue(Variant(ID));
            Table.Open();
            Table.Append();
            const double Start = Day.Value() + (16 * 60 + I % 400) / 1440.0;
            const auto Set = [&](const char *Name, const Variant &Value) {
                Table.FieldByName(QLatin1String(Name))->SetValue(Value);
            };
            Set("APPOINTMENTID", Variant(ID));
            Set("RESOURCEID", Variant(101));
            Set("PATIENTID", Variant(1));
            Set("APPOINTMENTSTATUS", Variant(QStringLiteral("S")));
            Set("INWORKSPACE", Variant(QString(InWorkspace ? "T" : "F")));
            for (const char *Flag : {"WALKIN", "HASCOMMENTS", "NEEDSOONER", "APPOINTMENTINACTIVE"})
                Set(Flag, Variant(QStringLiteral("F")));
            Set("APPOINTMENTDATE", Variant(Day));
            Set("STARTTIME", Variant(TDateTime(Start)));
            Set("ENDTIME", Variant(TDateTime(Start + 1 / 1440.0)));
            Table.Post();
            Adapter.ApplyUpdates({&Table});
            if (Table.ChangeCount() != 0) {
                State.SkipWithError("a save was refused");
                return;
            }
        }
    }
    State.counters["saves"] = Saves;
}

void BM_SavesThroughTheGuard(benchmark::State &State) {
    Save(State, false);
}
BENCHMARK(BM_SavesThroughTheGuard)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SameSavesPlacingNothing(benchmark::State &State) {
    Save(State, true);
}
BENCHMARK(BM_SameSavesPlacingNothing)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
