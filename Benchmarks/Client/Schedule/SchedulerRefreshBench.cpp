// The scheduler window's "By Resource" refresh of a busy day, 20 columns of 40 appointments
// each, through KVLocalServer over loopback TCP, beside the bare GetAppointmentsByResource call
// for the same day and resources in the same run. The difference is the window's own share:
// the merge into its columns, the planner's items and layout, and painting the book once.

#include "uScheduler.h"

#include "uZOLTGlobals.h"

#include "BenchClient.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"
#include "UI/Planner.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Resources = 20;
constexpr int AppointmentsPerResource = 40;
const TDateTime Day = EncodeDate(2024, 6, 12);

// Resources 101.. shown for the administrator (user 1), each with appointments every 15
// minutes from 8:00.
void FillRefreshBench(QSqlDatabase &Db) {
    for (int P = 1; P <= 200; ++P)
        BenchSqlRun(Db,
                    "INSERT INTO Patients (PatientID, FirstName, LastName, ChartNumber, Sex, "
                    "BirthDate) VALUES (?, 'Bench', ?, ?, 'F', 30000)",
                    {P, QStringLiteral("Patient %1").arg(P), QStringLiteral("B%1").arg(P)});
    int ID = 0;
    for (int R = 0; R < Resources; ++R) {
        const int Resource = 101 + R;
        BenchSqlRun(Db,
                    "INSERT INTO ApptRsrc (ResourceID, ResourceName, OrderID, MONSTART, MONEND, "
                    "WEDSTART, WEDEND) VALUES (?, ?, ?, 0.333, 0.75, 0.333, 0.75)",
                    {Resource, QStringLiteral("Resource %1").arg(Resource), R});
        BenchSqlRun(Db, "INSERT INTO ApptRsrcByUser VALUES (1, ?, 'T', ?)", {Resource, R});
        for (int A = 0; A < AppointmentsPerResource; ++A) {
            ++ID;
            const double Start = Day.Value() + (8 * 60 + A * 15) / 1440.0;
            BenchSqlRun(Db,
                        "INSERT INTO Appt (AppointmentID, ResourceID, PatientID, AppointmentDate, "
                        "StartTime, EndTime, AppointmentStatus, ReasonForAppointment) VALUES (?, "
                        "?, ?, ?, ?, ?, ?, 'Check-up')",
                        {ID, Resource, 1 + ID % 200, Day.Value(), Start, Start + 15 / 1440.0,
                         ID % 7 == 0 ? "A" : "S"});
        }
    }
}

struct TRefreshBench : TBenchClient {
    TfrmScheduler *Book = nullptr;

    TRefreshBench()
        : TBenchClient("KVSchedulerRefreshBench", &FillRefreshBench, {120000, true, true}) {
        Book = TfrmZOLTForm::Create<TfrmScheduler>(nullptr);
        Book->resize(1280, 900);
        Book->show();
        // Opened without a login's rights to ask: the opening's own steps, done here.
        Book->Loading = false;
        Book->SchedulerGoto(Day, -1, 0, TfrmScheduler::stByResource);
    }
    ~TRefreshBench() { delete Book; }
};

TRefreshBench &Bench() {
    static TRefreshBench Instance;
    return Instance;
}

void BM_ByResourceRefreshOfTheWindow(benchmark::State &State) {
    TRefreshBench &B = Bench();
    int Items = 0;
    for (auto _ : State) {
        B.Book->RefreshSchedule();
        const QImage Picture = B.Book->plnMain->ToImage();
        benchmark::DoNotOptimize(Picture.constBits());
        Items = B.Book->plnMain->ItemCount();
    }
    State.counters["columns"] = B.Book->plnMain->Positions();
    State.counters["items"] = Items;
}

void BM_BareGetAppointmentsByResource(benchmark::State &State) {
    TRefreshBench &B = Bench();
    const auto Scheduler = CoSchedulerSvc::Create(B.Session.Message, B.Session.Channel);
    TZOLTIntegerArray Keys;
    for (int R = 0; R < Resources; ++R)
        Keys.Add(101 + R);
    int Items = 0;
    for (auto _ : State) {
        const auto Groups = Scheduler->GetAppointmentsByResource(Day, &Keys, true);
        Items = 0;
        for (int G = 0; G < Groups->Count(); ++G)
            Items += Groups->GetItems(G)->ItemList()->Count();
    }
    State.counters["items"] = Items;
}

} // namespace

BENCHMARK(BM_ByResourceRefreshOfTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareGetAppointmentsByResource)->Unit(benchmark::kMillisecond)->UseRealTime();
