// The data-mining criterion "Lab Results" ("is between..." 40 and 60) over 1,000,000 lab
// readings of 100,000 patients, its statement run by the client through KVLocalServer over
// loopback TCP and the rows added to the results, beside the same statement in the sqlite3
// shell on the same file in the same run. Aim: under 2 s, within 2x of the shell.

#include "uDataMiningClinical.h"

#include "uDataMiningCriteriaType.h"
#include "uDataMiningInclude.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include <QProcess>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Patients = 100000;
constexpr int ReadingsPerPatient = 10;
constexpr char Definition[] = "BL000000000000000000000000000001";

class TMiningBenchGlobals : public TBareTestGlobals {
public:
    // TLabResultsBench writes to Login->UserID right after registering these globals, so Login
    // needs an object by then.
    TMiningBenchGlobals() { Login = std::make_unique<TZOLTLogin>(); }
};

// Members are built in order, so the session exists before the globals, and they are destroyed in
// reverse. The destructor body runs before either goes, which takes the global pointer back while
// Globals is still alive.
struct TLabResultsBench {
    TBenchSession Session{
        "KVLabResultsMiningBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TMiningBenchGlobals Globals;

    TLabResultsBench() {
        SetZOLTGlobals(&Globals);
        Globals.Login->UserID = 1;
    }
    ~TLabResultsBench() { SetZOLTGlobals(nullptr); }

    // Each patient a reading group of ten values from 0 to 99.9.
    static void Fill(QSqlDatabase &Db) {
        // The measured statement inner-joins CHREADDF, so without this one definition row it would
        // return nothing.
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHREADDF (READDEFINITIONID, READNAME, "
                                   "READDATATYPE, READDEFINITIONTYPE) VALUES (?, 'Glucose', "
                                   "'N', 'L')"),
                    {QLatin1String(Definition)});
        // P counts from 1 to 100,000 and serves as both patient ID and group number. The key is BG
        // and P padded to 30 digits, and the next statement has to build exactly the same text to
        // hit its group.
        BenchSqlRun(Db,
                    QStringLiteral("WITH RECURSIVE N(P) AS (SELECT 1 UNION ALL SELECT P + 1 FROM N "
                                   "WHERE P < ?) INSERT INTO CHREADGP (READGROUPID, PATIENTID, "
                                   "READGROUPDATE, READGROUPTYPE) SELECT printf('BG%030d', P), P, "
                                   "45000, 'L' FROM N"),
                    {Patients});
        // R runs from 0 to 999,999, and the integer division R / 10 + 1 gives ten readings in a
        // row to one group. R = 12 gives 12 * 37 = 444, so value 44.4, READVALUENUM 444000, group
        // 2, order 2. READVALUENUM is thus the value times 10,000. As 37 and 1000 share no factor,
        // each run of 1,000 readings takes every value from 0 to 99.9 once. 201 of them lie from
        // 40 to 60 inclusive, which makes 201,000 matching rows in all.
        BenchSqlRun(Db,
                    QStringLiteral("WITH RECURSIVE N(R) AS (SELECT 0 UNION ALL SELECT R + 1 FROM N "
                                   "WHERE R < ? - 1) INSERT INTO CHREADVL (READVALUEID, "
                                   "READGROUPID, READDEFINITIONID, READVALUE, READVALUENUM, "
                                   "ORDERID) SELECT printf('BV%030d', R), printf('BG%030d', R / "
                                   "? + 1), ?, (R * 37) % 1000 / 10.0, ((R * 37) % 1000) * 1000, "
                                   "R % ? FROM N"),
                    {Patients * ReadingsPerPatient, ReadingsPerPatient, QLatin1String(Definition),
                     ReadingsPerPatient});
    }
};

TLabResultsBench &Bench() {
    // Built on the first call and shared by both benchmarks. They call it ahead of their loops, so
    // filling the file is not timed.
    static TLabResultsBench Instance;
    return Instance;
}

const TDataMiningCriteriaDecl &LabResults() {
    for (const TDataMiningCriteriaDecl &Decl : DataMiningClinical::Types())
        if (qstrcmp(Decl.ItemID, DataMiningClinical::LabResultsItemID) == 0)
            return Decl;
    // Stops the run instead of timing some other criterion when the ID is not in the list.
    throw std::runtime_error("no Lab Results criterion");
}

void BM_LabResultsBetween40And60(benchmark::State &State) {
    // Called only for its effect: the session and the registered globals have to exist before the
    // criterion is created and mined.
    Bench();
    auto Instance = As<IDataMiningCriteriaPlugInIntf>(DataMiningCriteriaFactory(LabResults())());
    TDataMiningCriteria Criteria;
    // The limits are given in the reading's own unit, 40 and 60, while the shell statement below
    // compares the scaled column with 400000 and 600000.
    Criteria.Criteria()->SetText(QStringLiteral("READDEFINITIONID=") + QLatin1String(Definition) +
                                 QStringLiteral("\nEQUAL=F\nBETWEENLOWVALUE=40\n"
                                                "BETWEENHIGHVALUE=60"));
    int Rows = 0;
    for (auto _ : State) {
        // A new list for each pass keeps rows from piling up, so Count is that of one pass.
        // Freeing the list falls inside the timed part.
        TDataMiningResultList Results;
        Instance->Mine(&Criteria, &Results, QString());
        Rows = Results.Count();
    }
    State.counters["rows"] = Rows;
}
// Wall time is used because the client thread's CPU time would leave out its waiting for the
// server.
BENCHMARK(BM_LabResultsBetween40And60)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The reference: the same statement in the sqlite3 shell on the file, its rows written out.
void BM_Sqlite3ShellSameStatement(benchmark::State &State) {
    TLabResultsBench &B = Bench();
    const QString Sql =
        QStringLiteral(
            "SELECT CHREADGP.PatientID, CHREADVL.READVALUENUM, CHREADDF.READNAME FROM CHREADVL "
            "INNER "
            "JOIN CHREADDF ON CHREADDF.READDEFINITIONID = CHREADVL.READDEFINITIONID INNER JOIN "
            "CHREADGP ON (CHREADVL.READGROUPID = CHREADGP.READGROUPID) WHERE CHREADGP.PATIENTID > "
            "-1 "
            "AND CHREADVL.READDEFINITIONID = '%1' AND (CHREADVL.READVALUENUM IS NOT NULL) AND "
            "(CHREADVL.READVALUENUM >= 400000) AND (CHREADVL.READVALUENUM <= 600000);")
            .arg(QLatin1String(Definition));
    qint64 Lines = 0;
    for (auto _ : State) {
        // Each pass starts a new process, so starting the shell and opening the file are part of
        // its time. The wait has no time limit, and the output is collected in memory until it is
        // read.
        QProcess P;
        P.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), B.Session.File, Sql});
        P.waitForFinished(-1);
        // The shell ends each row with a newline, so newlines count rows. The count should equal
        // that of the mining benchmark, and it is 0 if sqlite3 could not be started.
        Lines = P.readAllStandardOutput().count('\n');
    }
    State.counters["rows"] = double(Lines);
}
BENCHMARK(BM_Sqlite3ShellSameStatement)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
