// 1,000 encounters of one patient into the Encounters tab's grid through KVLocalServer over
// loopback TCP, beside the same SELECT run directly on the SQLite file in the same run.

#include "uExploreEncounters.h"

#include "uZOLTGlobals.h"
#include "uZOLTDLLManager.h"
#include "uZOLTPlugInManager.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "UI/DBGrid.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

namespace {

// Times one patient's encounter list over two routes that share a single filled database. The
// first call to Bench() builds the session, fills its database and installs the globals; later
// calls reuse the same instance, and both benchmarks call it ahead of their timed loops. One then
// loads a form's grid for patient 1, while the other opens the session's own file through Qt's
// SQLite driver and steps through the rows. Both compare their row count with XbEncounters, so a
// short read is reported as an error and not as a good time.
constexpr int XbEncounters = 1000;

void FillExploreBench(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) "
                                   "VALUES (1, 'Bench', 'Patient', 'F')"));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName) VALUES "
                                   "(1, 'Samuel', 'Okoye')"));
    for (int I = 0; I < XbEncounters; ++I)
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                                   "ENCOUNTERTIME, DOCTORID, ENCOUNTERSTATUS, ENCOUNTERNAME, "
                                   "LOCATIONNAME, CHIEFCOMPLAINT) VALUES (?, 1, ?, ?, 1, ?, ?, "
                                   "'Main Location', 'Follow-up of a long-standing complaint')"),
                    {QStringLiteral("%1").arg(I, 32, 10, QLatin1Char('0')), 40000.0 + I,
                     40000.0 + I + 0.375, I % 3 ? QStringLiteral("N") : QStringLiteral("S"),
                     QStringLiteral("Visit %1").arg(I)});
}

// The actions panel beside the note lists task items: a plug-in manager with none.
class TExploreBenchGlobals : public TBareTestGlobals {
public:
    TExploreBenchGlobals() {
        DLLManager = std::make_unique<TZOLTDLLManager>();
        PlugInManager = std::make_unique<TZOLTPlugInManager>(DLLManager.get());
    }
};

struct TExploreBench {
    TBenchSession Session{"KVExploreEncountersBench", &FillExploreBench, {120000, true, true}};
    TExploreBenchGlobals Globals;

    TExploreBench() { SetZOLTGlobals(&Globals); }
    // Members are destroyed after this body has run, so the global pointer is withdrawn while
    // Globals still exists.
    ~TExploreBench() { SetZOLTGlobals(nullptr); }
};

TExploreBench &Bench() {
    static TExploreBench Instance;
    return Instance;
}

void BM_EncountersIntoTheGrid(benchmark::State &State) {
    Bench();
    auto *Form = TfrmZOLTForm::Create<TfrmExploreEncounters>(nullptr);
    PatientPassRec Patient;
    Patient.PatientID = 1;
    for (auto _ : State) {
        Form->SetPatient(Patient);
        benchmark::DoNotOptimize(Form->grdEncounters->RecordCount());
    }
    // Checked after the loop and so outside the timing, against the grid as the last pass left it.
    if (Form->grdEncounters->RecordCount() != XbEncounters)
        State.SkipWithError("not every encounter reached the grid");
    delete Form;
}
BENCHMARK(BM_EncountersIntoTheGrid)->Unit(benchmark::kMillisecond);

// The server's SELECT with its joins, every row and column read.
void BM_SameSelectOnTheFile(benchmark::State &State) {
    TExploreBench &B = Bench();
    QSqlDatabase Db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
    Db.setDatabaseName(B.Session.File);
    Db.open();
    for (auto _ : State) {
        QSqlQuery Query(Db);
        Query.setForwardOnly(true);
        Query.prepare(QStringLiteral(
            "SELECT e.*, d.FirstName, d.LastName, d.MiddleName, u.UserName FROM ChEncntr e LEFT "
            "JOIN Doctors d ON d.DoctorID = e.DOCTORID LEFT JOIN Users u ON u.UserID = "
            "e.SIGNEDUSERID WHERE e.PatientID = ? ORDER BY e.ENCOUNTERDATE DESC, e.ENCOUNTERTIME "
            "DESC, e.EncounterID"));
        Query.addBindValue(1);
        Query.exec();
        int Rows = 0;
        const int Columns = Query.record().count();
        while (Query.next()) {
            for (int C = 0; C < Columns; ++C)
                benchmark::DoNotOptimize(Query.value(C));
            ++Rows;
        }
        if (Rows != XbEncounters)
            State.SkipWithError("rows missing");
    }
    Db.close();
    // Qt expects no QSqlDatabase handle to be left when a connection is removed, so Db is emptied
    // first. Removing the name lets the benchmark library call this function again and add the
    // connection anew.
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));
}
BENCHMARK(BM_SameSelectOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace
