// The book's "By Resource" read of a busy day: 20 resources, 600 appointments, 30 recurring
// events, through the scheduling library on KVLocalServer over loopback TCP, beside the same
// two statements run by the sqlite3 program on the same file in the same run (each of its runs
// repeats them Repeats times, so that starting the program counts little). The read should
// take no more than three times the statements.

#include "KVSvrSchedule_Intf.h"
#include "ScheduleBook.h"

#include "BenchSession.h"

#include "RTL/DateTime.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int Resources = 20;
constexpr int AppointmentsPerResource = 30;
constexpr int Events = 30;
constexpr int Repeats = 50;
const TDateTime Day = EncodeDate(2024, 6, 12);

// KVLocalServer on a new database filled before the administrator logs in.
struct TBench {
    TBenchSession Session{"KVScheduleBookBench", Fill, {.QuietServer = true}};

    // Resources 101.., their appointments every 20 minutes from 8:00, a tenth canceled and
    // one in twenty deleted; events of each recurrence kind, a third for every resource.
    static void Fill(QSqlDatabase &Db) {
        for (int P = 1; P <= 200; ++P)
            BenchSqlRun(Db,
                        "INSERT INTO Patients (PatientID, FirstName, LastName, ChartNumber, Sex, "
                        "BirthDate) VALUES (?, 'Bench', ?, ?, 'F', 30000)",
                        {P, QStringLiteral("Patient %1").arg(P), QStringLiteral("B%1").arg(P)});
        for (int T = 1; T <= 3; ++T)
            BenchSqlRun(Db,
                        "INSERT INTO ApptType (AppointmentTypeID, AppointmentTypeName, "
                        "BackgroundColor) VALUES (?, ?, ?)",
                        {T, QStringLiteral("Type %1").arg(T), 16777215 - T});
        int ID = 0;
        for (int R = 0; R < Resources; ++R) {
            const int Resource = 101 + R;
            BenchSqlRun(Db,
                        "INSERT INTO ApptRsrc (ResourceID, ResourceName, OrderID) VALUES (?, ?, ?)",
                        {Resource, QStringLiteral("Resource %1").arg(Resource), R});
            for (int A = 0; A < AppointmentsPerResource; ++A) {
                ++ID;
                const double Start = Day.Value() + (8 * 60 + A * 20) / 1440.0;
                const char *Status = ID % 20 == 0 ? "D" : ID % 10 == 0 ? "O" : "S";
                BenchSqlRun(Db,
                            "INSERT INTO Appt (AppointmentID, ResourceID, PatientID, "
                            "AppointmentDate, StartTime, EndTime, AppointmentStatus, "
                            "AppointmentTypeID, ReasonForAppointment) VALUES (?, ?, ?, ?, ?, ?, "
                            "?, ?, 'Check-up')",
                            {ID, Resource, 1 + ID % 200, Day.Value(), Start, Start + 15 / 1440.0,
                             Status, 1 + ID % 3});
            }
        }
        const char *Types[] = {"B", "C", "D", "E", "F"};
        for (int E = 1; E <= Events; ++E)
            BenchSqlRun(Db,
                        "INSERT INTO ApptEvnt (AppointmentEventID, AppointmentEventName, "
                        "StartDate, StartTime, EndTime, EventOnWednesday, EventType, "
                        "MonthNumber, DayNumber, ResourceID, WeekNumber, DayQualifier) VALUES "
                        "(?, ?, ?, 0.5, 0.54, 'T', ?, ?, ?, ?, ?, 2)",
                        {E, QStringLiteral("Event %1").arg(E), Day.Value() - 70 - E,
                         QLatin1String(Types[E % 5]), E % 5 == 3 ? 6 : 1, E % 5 == 4 ? 3 : 12,
                         E % 3 == 0 ? 0 : 101 + E % Resources, 1 + E % 2});
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

std::unique_ptr<TZOLTIntegerArray> RequestedResources() {
    auto Keys = std::make_unique<TZOLTIntegerArray>();
    for (int R = 0; R < Resources; ++R)
        Keys->Add(101 + R);
    return Keys;
}

void BM_GetAppointmentsByResource(benchmark::State &State) {
    TBench &B = Bench();
    const auto Scheduler = CoSchedulerSvc::Create(B.Session.Message, B.Session.Channel);
    const auto Keys = RequestedResources();
    int Items = 0;
    for (auto _ : State) {
        const auto Groups = Scheduler->GetAppointmentsByResource(Day, Keys.get(), true);
        Items = 0;
        for (int G = 0; G < Groups->Count(); ++G)
            Items += Groups->GetItems(G)->GetItemList()->Count();
    }
    // The deleted ones never come; the events of this Wednesday do.
    State.counters["items"] = Items;
}

// The sqlite3 program's script: both statements with their values, Repeats times.
QByteArray CliScript() {
    QStringList Resources;
    for (int R = 0; R < ::Resources; ++R)
        Resources << QString::number(101 + R);
    const QString List = QStringLiteral("'[%1]'").arg(Resources.join(u','));
    const QString First = QString::number(Day.Value()), After = QString::number(Day.Value() + 1);
    QString Script = QStringLiteral(".parameter init\n");
    for (int I = 0; I < Repeats; ++I) {
        Script += QStringLiteral(".parameter set ?1 %1\n.parameter set ?2 %2\n"
                                 ".parameter set ?3 \"%3\"\n.parameter set ?4 1\n%4;\n")
                      .arg(First, After, List, QLatin1String(ScheduleBook::AppointmentsSql));
        Script += QStringLiteral(".parameter set ?1 %1\n.parameter set ?2 %2\n"
                                 ".parameter set ?3 \"%3\"\n%4;\n")
                      .arg(After, First, List, QLatin1String(ScheduleBook::EventsSql));
    }
    return Script.toUtf8();
}

void BM_SameSelectsInSqlite3Program(benchmark::State &State) {
    TBench &B = Bench();
    const QByteArray Script = CliScript();
    for (auto _ : State) {
        QProcess Cli;
        Cli.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer Clock;
        Clock.start();
        Cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), B.Session.File});
        if (!Cli.waitForStarted())
            throw std::runtime_error("sqlite3 does not start");
        Cli.write(Script);
        Cli.closeWriteChannel();
        if (!Cli.waitForFinished(120000) || Cli.exitCode() != 0)
            throw std::runtime_error("sqlite3 failed: " + Cli.readAllStandardError().toStdString());
        State.SetIterationTime(double(Clock.nsecsElapsed()) / 1e9 / Repeats);
    }
}

} // namespace

BENCHMARK(BM_GetAppointmentsByResource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameSelectsInSqlite3Program)->UseManualTime()->Unit(benchmark::kMillisecond);
