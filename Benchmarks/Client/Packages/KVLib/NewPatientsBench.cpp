// New patients by month over 50,000 generated patients, each with a visit: the client's count
// through the legacy back end and KVLocalServer over loopback TCP into the period table, beside
// the equivalent single GROUP BY run directly on the SQLite file in the same run.
// KV_BENCH_PATIENTS sets another number of patients.

#include "uNewPatients.h"
#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "DB/MemDataSet.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

int PatientCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_PATIENTS");
    return Count > 0 ? Count : 50000;
}

struct TNewPatientsBench {
    TBenchSession Session{
        "KVNewPatientsBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, false, true}};
    TBareTestGlobals Globals;

    TNewPatientsBench() { SetZOLTGlobals(&Globals); }
    ~TNewPatientsBench() { SetZOLTGlobals(nullptr); }

    // Created over about eight years, one patient in five without a visit.
    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Patient(Db);
        Patient.prepare("INSERT INTO Patients (PatientID, FirstName, LastName, CreatedDate, "
                        "DoctorID, ResponsiblePatientID) VALUES (?, ?, ?, ?, 1, ?)");
        QSqlQuery Visit(Db);
        Visit.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID) VALUES (?, "
                      "'V', ?)");
        for (int P = 1; P <= PatientCount(); ++P) {
            for (const QVariant &Value :
                 {QVariant(P), QVariant(QStringLiteral("First%1").arg(P % 500)),
                  QVariant(QStringLiteral("Surname%1").arg(P % 1000)),
                  QVariant(41000.0 + (P * 7) % 2900), QVariant(P)})
                Patient.addBindValue(Value);
            if (!Patient.exec())
                throw std::runtime_error(Patient.lastError().text().toStdString());
            if (P % 5 == 0)
                continue;
            Visit.addBindValue(P);
            Visit.addBindValue(P);
            if (!Visit.exec())
                throw std::runtime_error(Visit.lastError().text().toStdString());
        }
    }
};

TNewPatientsBench &Bench() {
    static TNewPatientsBench Instance;
    return Instance;
}

void BM_NewPatientsByMonth(benchmark::State &State) {
    Bench();
    TNewPatientsCriteria Criteria;
    Criteria.Grouping = TNewPatientsGrouping::Month;
    qint64 Periods = 0;
    for (auto _ : State) {
        TdatNewPatientsData Data;
        TdatNewPatientsData::Count(Criteria, *Data.cdsData, nullptr, nullptr);
        Periods = Data.cdsData->RecordCount();
    }
    State.counters["periods"] = double(Periods);
}
BENCHMARK(BM_NewPatientsByMonth)->Unit(benchmark::kMillisecond);

// The same count as one statement: the real patients grouped by the month of their created day.
void BM_SameGroupByOnTheFile(benchmark::State &State) {
    TNewPatientsBench &B = Bench();
    sqlite3 *Db = nullptr;
    if (sqlite3_open_v2(B.Session.File.toUtf8().constData(), &Db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("the database does not open");
    const char *Sql =
        "SELECT strftime('%Y-%m', CreatedDate + 2415018.5) AS Period, COUNT(*) FROM Patients "
        "WHERE EXISTS (SELECT 1 FROM Trans WHERE Trans.TransactionType = 'V' AND Trans.PatientID "
        "= Patients.PatientID) OR EXISTS (SELECT 1 FROM ChEncntr WHERE ChEncntr.PatientID = "
        "Patients.PatientID) OR EXISTS (SELECT 1 FROM Obj INNER JOIN ObjFld ON "
        "ObjFld.ObjectFolderID = Obj.ObjectFolderID WHERE Obj.DetailID = Patients.PatientID AND "
        "ObjFld.ObjectFolderType = 2) GROUP BY Period ORDER BY Period";
    sqlite3_stmt *Statement = nullptr;
    if (sqlite3_prepare_v2(Db, Sql, -1, &Statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(Db));
    qint64 Periods = 0;
    for (auto _ : State) {
        sqlite3_reset(Statement);
        Periods = 0;
        while (sqlite3_step(Statement) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(Statement, 1));
            ++Periods;
        }
    }
    State.counters["periods"] = double(Periods);
    sqlite3_finalize(Statement);
    sqlite3_close(Db);
}
BENCHMARK(BM_SameGroupByOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
