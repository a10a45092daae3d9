// Superbills for 500 appointments, one page each, made into finished pages through the
// client's superbill form and the legacy back end against KVLocalServer over loopback TCP,
// beside the same lookups run directly on the SQLite file in the same run. The counters give
// the cost per page. KV_BENCH_APPOINTMENTS sets another number of appointments.

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uSuperbill.h"
#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "UI/Forms.h"

#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/DateTime.h"

#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// An unset, unreadable, zero or negative variable gives 500.
int AppointmentCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_APPOINTMENTS");
    return Count > 0 ? Count : 500;
}

// A fixed day keeps the stored appointments and both benchmarks' criteria in step, whatever the
// date of the run.
const TDateTime Day = QDateToDateTime(QDate(2026, 3, 2));

struct TSuperbillBench {
    TBenchSession Session{
        "KVSuperbillBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TBareTestGlobals Globals;

    // Session and Globals are already built when this body runs, so the pointer is published only
    // once the object behind it exists.
    TSuperbillBench() { SetZOLTGlobals(&Globals); }
    // The global pointer is cleared before the member Globals is destroyed, so it never points at
    // a dead object.
    ~TSuperbillBench() { SetZOLTGlobals(nullptr); }

    // A definition of six groups of eight items, four provider resources, a patient per
    // appointment with an address and a phone.
    static void Fill(QSqlDatabase &Db) {
        const auto Run = [&Db](const QString &Sql, const QVariantList &Values = {}) {
            BenchSqlRun(Db, Sql, Values);
        };
        Run(QStringLiteral("INSERT INTO Suprbill (SUPERBILLID, SUPERBILLNAME, SUPERBILLTITLE) "
                           "VALUES (1, 'Bench', 'Superbill')"));
        for (int G = 1; G <= 6; ++G) {
            // No columns are named, so the values must follow the table's own column order; the
            // same goes for SBItems below.
            Run(QStringLiteral("INSERT INTO SBGroups VALUES (?, 1, ?, 'F', 'F', ?)"),
                {G, QStringLiteral("Group %1").arg(G), G - 1});
            // Item IDs are the group times 100 plus the item, so group 2 has 201 to 208 and no two
            // groups collide. Group 2, item 3 gets the code 9923. The last value is a position
            // counted from 0, which the direct statement sorts by.
            for (int I = 1; I <= 8; ++I)
                Run(QStringLiteral("INSERT INTO SBItems VALUES (?, ?, ?, ?, ?)"),
                    {G * 100 + I, G, QStringLiteral("Procedure %1.%2").arg(G).arg(I),
                     QStringLiteral("99%1%2").arg(G).arg(I), I - 1});
        }
        // Provider and resource share the number D. The direct benchmark relies on this when it
        // looks up the doctor with the appointment's ResourceID.
        for (int D = 1; D <= 4; ++D) {
            Run(QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName, SUPERBILLID) "
                               "VALUES (?, 'Doc', ?, 1)"),
                {D, QStringLiteral("Number%1").arg(D)});
            Run(QStringLiteral("INSERT INTO ApptRsrc (ResourceID, ResourceName, ResourceType, "
                               "ResourceDetailID) VALUES (?, ?, 'D', ?)"),
                {D, QStringLiteral("Dr %1").arg(D), D});
        }
        // One number A serves as the appointment, patient, address and phone ID, which lets the
        // direct benchmark find all of a patient's rows with the patient ID. A % 4 + 1 spreads
        // them over the four providers: A = 4 gets 1 and A = 5 gets 2.
        for (int A = 1; A <= AppointmentCount(); ++A) {
            Run(QStringLiteral("INSERT INTO PatAddr (PatientAddressID, PatientID, Street, City, "
                               "State, Zipcode) VALUES (?, ?, '1 Main St', 'Springfield', 'IL', "
                               "'62704')"),
                {A, A});
            Run(QStringLiteral("INSERT INTO PatFone (PatientPhoneNumberID, PatientID, "
                               "PhoneNumber) VALUES (?, ?, '2175550100')"),
                {A, A});
            Run(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, DoctorID, "
                               "ResponsiblePatientID, MailingAddressID, MainPhoneID, Sex) VALUES "
                               "(?, 'Bench', ?, ?, 0, ?, ?, 'F')"),
                {A, QStringLiteral("Patient%1").arg(A), A % 4 + 1, A, A});
            // Start times fall on half hours, 1/48 of a day each: A = 17 starts at 17/48, which is
            // 8:30. The slots run from midnight to 19:30 and repeat after 40 appointments, while
            // AppointmentDate stays the bare day.
            Run(QStringLiteral("INSERT INTO Appt (AppointmentID, PatientID, ResourceID, "
                               "AppointmentDate, StartTime) VALUES (?, ?, ?, ?, ?)"),
                {A, A, A % 4 + 1, Day.Value(), Day.Value() + (A % 40) / 48.0});
        }
    }
};

TSuperbillBench &Bench() {
    static TSuperbillBench Instance;
    return Instance;
}

// Has to be called after the timed loop, when State.iterations() holds the full count.
void PerPage(benchmark::State &State) {
    State.SetItemsProcessed(State.iterations() * AppointmentCount());
    // kIsRate gives pages per second and kInvert turns that into seconds per page: 4 passes of 500
    // pages in 2 seconds are 1,000 pages/s, shown as a thousandth of a second. kIs1000 scales the
    // unit prefixes by 1000, not 1024.
    State.counters["per_page"] = benchmark::Counter(
        double(AppointmentCount()) * double(State.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_SuperbillPagesThroughClient(benchmark::State &State) {
    Bench();
    int Pages = 0;
    for (auto _ : State) {
        // Each pass makes and deletes its own form, so no pages carry over, and both steps count
        // in the time.
        auto *Report = TfrmZOLTForm::Create<TfrmSuperbill>(&Application());
        Report->FOptions->SuperbillType = TSuperbillType::stAppointment;
        // Start and end are the same day, matching the direct statement, which uses ?1 for both
        // bounds. The options are set before GatherPages is called.
        Report->FOptions->StartDate = Day;
        Report->FOptions->EndDate = Day;
        Report->GatherPages();
        Report->PreparePages(true);
        // The count has to be read before the form is deleted.
        Pages = Report->qrpReport->PageCount();
        delete Report;
    }
    State.counters["pages"] = double(Pages);
    PerPage(State);
}
BENCHMARK(BM_SuperbillPagesThroughClient)->Unit(benchmark::kMillisecond);

// The page's lookups on the file: the appointments, then per page the patient, address,
// phone, resource and provider; the definition once.
void BM_SameLookupsDirectSQLite(benchmark::State &State) {
    sqlite3 *Db = nullptr;
    // Calling Bench() in the argument builds and fills the database before SQLite opens the file.
    if (sqlite3_open_v2(QFile::encodeName(Bench().Session.File).constData(), &Db,
                        SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("the database does not open");
    // Db is captured by value, so this lambda must come after the open call has set the pointer.
    const auto Prepare = [Db](const char *Sql) {
        sqlite3_stmt *Statement = nullptr;
        if (sqlite3_prepare_v2(Db, Sql, -1, &Statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(Db));
        return Statement;
    };
    // Later code reads this result by position: column 0 is the patient and column 5 the resource,
    // so the column order must not change.
    sqlite3_stmt *Appointments = Prepare(
        "SELECT Patients.PatientID, Appt.AppointmentID, Appt.AppointmentDate, Appt.StartTime, "
        "Appt.ReferringDoctorID, Appt.ResourceID, ApptRsrc.ResourceName FROM Patients INNER "
        "JOIN Appt ON Appt.PatientID = Patients.PatientID INNER JOIN ApptRsrc ON "
        "ApptRsrc.ResourceID = Appt.ResourceID WHERE Appt.AppointmentDate >= ?1 AND "
        "Appt.AppointmentDate <= ?1 ORDER BY Appt.AppointmentDate, Appt.StartTime");
    sqlite3_stmt *Patient = Prepare("SELECT * FROM Patients WHERE PatientID = ?1");
    sqlite3_stmt *Address = Prepare("SELECT * FROM PatAddr WHERE PatientAddressID = ?1");
    sqlite3_stmt *Phone = Prepare("SELECT * FROM PatFone WHERE PatientPhoneNumberID = ?1");
    sqlite3_stmt *Resource = Prepare("SELECT * FROM ApptRsrc WHERE ResourceID = ?1");
    sqlite3_stmt *Doctor = Prepare("SELECT * FROM Doctors WHERE DoctorID = ?1");
    sqlite3_stmt *Items = Prepare(
        "SELECT SBItems.SuperbillGroupID, SuperbillItemCode, SuperbillItemName FROM SBItems "
        "INNER JOIN SBGroups ON SBGroups.SuperbillGroupID = SBItems.SuperbillGroupID WHERE "
        "SBGroups.SuperbillID = 1 ORDER BY SBItems.OrderID");
    // Runs one lookup to its end. The reset makes a statement left from the previous page usable
    // again and allows the new key to be bound.
    const auto Step = [](sqlite3_stmt *Statement, qint64 Key) {
        sqlite3_reset(Statement);
        sqlite3_bind_int64(Statement, 1, Key);
        while (sqlite3_step(Statement) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(Statement, 1));
    };
    for (auto _ : State) {
        // Once per pass, since all pages share one definition. The Items statement has no
        // parameter, so the key 0 plays no part in its result.
        Step(Items, 0);
        sqlite3_reset(Appointments);
        sqlite3_bind_double(Appointments, 1, Day.Value());
        // This statement stays in the middle of its rows while the lookups run; they are separate
        // statements, so stepping them doesn't move it.
        while (sqlite3_step(Appointments) == SQLITE_ROW) {
            const qint64 ID = sqlite3_column_int64(Appointments, 0);
            Step(Patient, ID);
            Step(Address, ID);
            Step(Phone, ID);
            Step(Resource, sqlite3_column_int64(Appointments, 5));
            // The resource ID doubles as the doctor ID, because Fill gives each provider and its
            // resource the same number.
            Step(Doctor, sqlite3_column_int64(Appointments, 5));
        }
    }
    // All seven statements are finalized first, since sqlite3_close fails while any is still open.
    for (sqlite3_stmt *Statement : {Appointments, Patient, Address, Phone, Resource, Doctor, Items})
        sqlite3_finalize(Statement);
    sqlite3_close(Db);
    PerPage(State);
}
BENCHMARK(BM_SameLookupsDirectSQLite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
