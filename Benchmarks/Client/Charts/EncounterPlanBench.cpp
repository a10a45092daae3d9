// An encounter plan of 200 items read with one GetPlan from KVLocalServer over loopback TCP,
// beside reading the same rows straight from the SQLite file in the same run; and a plan tree of
// 500 rows rebuilt and sorted on its order numbers, beside sorting the same rows in a vector.

#include "uEncounterPlan.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "KVSvrCharts_Intf.h"

#include "RTL/Variants.h"
#include "UI/TreeList.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Four timed functions form two pairs: a read through the service against the same rows read from
// the file, and a tree rebuild against a plain sort. The first three call Bench(), which on its
// first call builds the one shared session, has FillPlanBench write the rows and installs the
// globals; the vector sort needs none of that. The fill and the count check in BM_GetPlan200Items
// depend on each other, so changing a loop bound means changing the expected total. Setup stands
// before each timed loop and so stays out of the figures.
const QString PlanBenchEncounter = QStringLiteral("C00000000000000000000000000000B1");

// 40 assessments, 40 procedure orders, 40 medications, 20 lab orders of two tests, 20 follow-ups,
// 20 vaccinations and 20 education items.
void FillPlanBench(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) "
                                   "VALUES (1, 'Bench', 'Patient', 'F')"));
    BenchSqlRun(Db,
                QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS) "
                               "VALUES (?, 1, 'N')"),
                {PlanBenchEncounter});
    // The lab, its two tests, the vaccine and the handout are stored once and shared by all the
    // orders below, so the joins in the direct reads find a name for every one of these rows.
    BenchSqlRun(Db, QStringLiteral("INSERT INTO CHLABS (LABID, LABNAME) VALUES ('L', 'Lab')"));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO CHLBTEST (LABTESTID, LABID, LABTESTNAME) VALUES "
                                   "('T1', 'L', 'Test one'), ('T2', 'L', 'Test two')"));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO CHVACCINES (VACCINEID, VACCINENAME) VALUES ('V', "
                                   "'Vaccine')"));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO ChPatEdu (PATIENTEDUCATIONID, "
                                   "PATIENTEDUCATIONNAME) VALUES ('E', 'Handout')"));
    const auto Key = [](char Kind, int I) {
        return QLatin1Char(Kind) + QStringLiteral("%1").arg(I, 31, 10, QLatin1Char('0'));
    };
    for (int I = 0; I < 40; ++I) {
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, "
                                   "DIAGNOSISCODEID, ORDERID) VALUES (?, 1, ?, 1, ?)"),
                    {Key('A', I), PlanBenchEncounter, I});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, "
                                   "PROCEDURECODEID, ORDERID) VALUES (?, ?, 1, 1, ?)"),
                    {Key('B', I), PlanBenchEncounter, I});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, "
                                   "MEDICATIONNAME, QUANTITY, REFILLS) VALUES (?, 1, ?, 'Drug', "
                                   "'30', '2')"),
                    {Key('M', I), PlanBenchEncounter});
    }
    for (int I = 0; I < 20; ++I) {
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHORDLAB (LABORDERID, ENCOUNTERID, PATIENTID, "
                                   "LABID) VALUES (?, ?, 1, 'L')"),
                    {Key('L', I), PlanBenchEncounter});
        // Two tests for each of the 20 orders give 40 rows. The test's own ID is appended to the
        // key, because Key('T', I) alone would be the same for both tests of one order.
        for (const char *Test : {"T1", "T2"})
            BenchSqlRun(Db,
                        QStringLiteral("INSERT INTO CHORDLABTEST (LABORDERTESTID, LABORDERID, "
                                       "LABTESTID) VALUES (?, ?, ?)"),
                        {Key('T', I) + QLatin1String(Test), Key('L', I), QLatin1String(Test)});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChOrdFol (FOLLOWUPID, ENCOUNTERID, PATIENTID, "
                                   "FOLLOWUPTYPE, FOLLOWUPUNITTYPE, FOLLOWUPUNITS) VALUES (?, ?, "
                                   "1, 'S', 'W', 2)"),
                    {Key('F', I), PlanBenchEncounter});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHVACCINATIONS (VACCINATIONID, ENCOUNTERID, "
                                   "PATIENTID, VACCINEID) VALUES (?, ?, 1, 'V')"),
                    {Key('V', I), PlanBenchEncounter});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChOrdEdu (ORDEREDUCATIONID, ENCOUNTERID, "
                                   "PATIENTEDUCATIONID) VALUES (?, ?, 'E')"),
                    {Key('E', I), PlanBenchEncounter});
    }
}

// Keeps the session and the globals together for the whole run. The destructor takes the globals'
// pointer back before the members are destroyed, so it never points at a dead Globals; Globals
// then goes before Session, in reverse order of declaration.
struct TPlanBench {
    TBenchSession Session{"KVEncounterPlanBench", &FillPlanBench, {120000, true, true}};
    TBareTestGlobals Globals;

    TPlanBench() { SetZOLTGlobals(&Globals); }
    ~TPlanBench() { SetZOLTGlobals(nullptr); }
};

// The static is built on the first call and kept until the program ends, so the benchmarks share
// one filled database. Call it before the timed loop, or the first pass also pays for the setup.
TPlanBench &Bench() {
    static TPlanBench Instance;
    return Instance;
}

void BM_GetPlan200Items(benchmark::State &State) {
    TPlanBench &B = Bench();
    // The service object is made once and used by every pass, so its creation is not measured; the
    // plan arrays are new in each pass.
    const TInterfacePtr<IEncounterSvc> Svc =
        CoEncounterSvc::Create(B.Session.Message, B.Session.Channel);
    for (auto _ : State) {
        TEncounterPlanArrays Plan;
        Plan.Read(*Svc, PlanBenchEncounter);
        // The sum is 40 + 20 + 40 + 40 + 20 + 20 + 20 = 200. A lab order has to count once despite
        // its two tests; counted by test, the total would be 220. A plan that came back short
        // would otherwise show up as a fast result.
        const int Items = Plan.Assessments->Count() + Plan.LabOrders->Count() +
                          Plan.Orders->Count() + Plan.Medications->Count() +
                          Plan.Education->Count() + Plan.FollowUps->Count() +
                          Plan.Vaccinations->Count();
        if (Items != 200)
            State.SkipWithError("the plan does not hold 200 items");
        benchmark::DoNotOptimize(Items);
    }
}
BENCHMARK(BM_GetPlan200Items)->Unit(benchmark::kMillisecond);

// The rows of the same eight reads, each value taken, on the file.
void BM_SameRowsFromSQLite(benchmark::State &State) {
    // The call also makes sure the file exists and is filled before this second connection opens
    // it, whichever benchmark runs first.
    TPlanBench &B = Bench();
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
    Db.setDatabaseName(B.Session.File);
    Db.open();
    // The LEFT JOINs keep an item even if its code or name has no row. The lab read gives one row
    // per test, 40 for the 20 orders, and the radiology read matches nothing in this fill but
    // still costs a query.
    const char *const Reads[] = {
        "SELECT P.PROBLEMID, P.ORDERID, D.DiagnosisCode FROM ChProb P LEFT JOIN DiagCode D ON "
        "D.DiagnosisCodeID = P.DIAGNOSISCODEID WHERE P.ENCOUNTERID = ?",
        "SELECT O.ENCORDERID, O.ORDERID, C.ProcedureCode FROM ChOrder O LEFT JOIN ProcCode C ON "
        "C.ProcedureCodeID = O.PROCEDURECODEID WHERE O.ENCOUNTERID = ?",
        "SELECT MEDICATIONID, MEDICATIONNAME, QUANTITY, REFILLS FROM ChMed WHERE ENCOUNTERID = ? "
        "AND REMOVEDFROMENCOUNTER <> 'T'",
        "SELECT O.LABORDERID, L.LABNAME, T.LABTESTID FROM CHORDLAB O LEFT JOIN CHLABS L ON "
        "L.LABID = O.LABID LEFT JOIN CHORDLABTEST T ON T.LABORDERID = O.LABORDERID WHERE "
        "O.ENCOUNTERID = ?",
        "SELECT RADIOLOGYORDERID FROM CHORDRADIOLOGY WHERE ENCOUNTERID = ?",
        "SELECT E.ORDEREDUCATIONID, P.PATIENTEDUCATIONNAME FROM ChOrdEdu E LEFT JOIN ChPatEdu P "
        "ON P.PATIENTEDUCATIONID = E.PATIENTEDUCATIONID WHERE E.ENCOUNTERID = ?",
        "SELECT FOLLOWUPID, FOLLOWUPTYPE, FOLLOWUPUNITS FROM ChOrdFol WHERE ENCOUNTERID = ?",
        "SELECT V.VACCINATIONID, C.VACCINENAME FROM CHVACCINATIONS V LEFT JOIN CHVACCINES C ON "
        "C.VACCINEID = V.VACCINEID WHERE V.ENCOUNTERID = ?",
    };
    for (auto _ : State) {
        int Values = 0;
        for (const char *Sql : Reads) {
            QSqlQuery Query(Db);
            Query.prepare(QLatin1String(Sql));
            Query.addBindValue(PlanBenchEncounter);
            Query.exec();
            // Adding up the valid values forces each column to be fetched; stepping over the rows
            // alone would leave that work out of the comparison.
            while (Query.next())
                for (int C = 0; C < Query.record().count(); ++C)
                    Values += Query.value(C).isValid();
        }
        benchmark::DoNotOptimize(Values);
    }
    // Qt wants no handle left on a connection when it is removed, so the local one is emptied
    // first. The name has to be free again because Google Benchmark may call this function several
    // times.
    Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("plan"));
}
BENCHMARK(BM_SameRowsFromSQLite)->Unit(benchmark::kMillisecond);

constexpr int TreeRows = 500;

// The order numbers in the order a server may send them: not sorted.
int ScrambledOrder(int I) {
    return (I * 7919) % TreeRows;
}

// As the plan rebuilds a group: one update, the rows with description, key, order text and
// number, then the sort on the number.
void BM_PlanTreeRebuild500(benchmark::State &State) {
    // Called only for its effect: the globals are installed before the tree is created.
    Bench();
    TdxTreeList Tree;
    for (const char *Name : {"Description", "ID", "OrderID", "SortOrder"})
        Tree.CreateColumn()->SetCaption(QLatin1String(Name));
    // The group node is made once and stays; each pass replaces only its children.
    TTreeListNode *Group = Tree.Add();
    Group->SetStrings(0, QStringLiteral("Procedures"));
    for (auto _ : State) {
        Tree.BeginUpdate();
        // Without this the group would grow by 500 rows a pass, and later passes would measure a
        // larger tree. On the first pass there is nothing to delete.
        Group->DeleteChildren();
        for (int I = 0; I < TreeRows; ++I) {
            const int Order = ScrambledOrder(I);
            TTreeListNode *Row = Group->AddChild();
            Row->SetStrings(0, QStringLiteral("99213 - Office visit"));
            Row->SetStrings(1, QStringLiteral("B%1").arg(I, 31, 10, QLatin1Char('0')));
            // One-digit numbers get a leading zero, 7 becoming 07, while 419 stays as it is. As
            // text 100 would still come before 99, which is why column 3 holds the number itself
            // for sorting.
            Row->SetStrings(2,
                            Order < 10 ? QStringLiteral("0%1").arg(Order) : QString::number(Order));
            Row->SetValues(3, Variant(Order));
        }
        Group->SetExpanded(true);
        Tree.EndUpdate();
        // The sort is asked for after the update has ended and inside the timed loop, so its cost
        // belongs to the rebuild.
        Tree.Columns(3)->SetSorted(TTreeListColumnSort::csUp);
        benchmark::DoNotOptimize(Group->Items(0));
    }
}
BENCHMARK(BM_PlanTreeRebuild500)->Unit(benchmark::kMillisecond);

// The same four values as a tree row's columns, so that both sides build the same strings.
struct TPlanBenchRow {
    QString Description;
    QString ID;
    QString OrderText;
    int Order = 0;
};

// Building the rows is timed as well as sorting them, as in the tree benchmark, and the vector is
// filled afresh each pass because a sorted one would be easier work.
void BM_SortSameRowsInVector(benchmark::State &State) {
    for (auto _ : State) {
        std::vector<TPlanBenchRow> Rows;
        // Reserving the full size keeps reallocation and the moving of rows out of the figure.
        Rows.reserve(TreeRows);
        for (int I = 0; I < TreeRows; ++I) {
            const int Order = ScrambledOrder(I);
            Rows.push_back({QStringLiteral("99213 - Office visit"),
                            QStringLiteral("B%1").arg(I, 31, 10, QLatin1Char('0')),
                            Order < 10 ? QStringLiteral("0%1").arg(Order) : QString::number(Order),
                            Order});
        }
        // The order numbers are all different, so the stable sort has no ties to preserve and the
        // result is simply 0 to 499.
        std::stable_sort(Rows.begin(), Rows.end(),
                         [](const auto &A, const auto &B) { return A.Order < B.Order; });
        benchmark::DoNotOptimize(Rows.data());
    }
}
BENCHMARK(BM_SortSameRowsInVector)->Unit(benchmark::kMillisecond);

} // namespace
