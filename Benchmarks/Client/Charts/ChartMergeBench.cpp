// A chart letter of 12 merge fields for one patient (two vital values, a vital name, two
// vaccinations, the allergy, medication and problem lists, three histories and the encounter
// date) through the chart's value collections and the client's query layer to KVLocalServer
// over loopback TCP, beside the same queries run directly on the SQLite file in the same run.

#include "uEncounterMMCriteriaInclude.h"
#include "uMailMergeCharts.h"

#include "uMailMergeKVLib.h"
#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "RTL/Strings.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Gives patient 1 the rows that the letter's fields and the direct reads look for. The benchmarks
// below repeat some of these keys as literals (E1, BPSYST, MMR, FLU, the drug and form IDs), so a
// key or flag changed here must be changed there too, or the read that uses it finds no row from
// this function.
void FillChartMergeBench(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) "
                                   "VALUES (1, 'Bench', 'Patient', 'F')"));
    // The letter asks for this reading by its MAPVALUE, BPSYST, while the readings below refer to
    // it by its ID, R1. No UNITID is given, and the direct read's LEFT JOIN to UNITS keeps the
    // readings all the same.
    BenchSqlRun(Db, QStringLiteral("INSERT INTO CHREADDF (READDEFINITIONID, READNAME, "
                                   "READDATATYPE, READDEFINITIONTYPE, READDEFINITIONINACTIVE, "
                                   "MAPVALUE) VALUES ('R1', 'BP Systolic', 'N', 'V', 'F', "
                                   "'BPSYST')"));
    // One reading per group. Date and value both rise with the counter, so sorting by date meets
    // no ties: group 1 is day 45001 with 111, and group 20, the newest, is day 45020 with 130.
    for (int Group = 1; Group <= 20; ++Group) {
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHREADGP (READGROUPID, PATIENTID, "
                                   "READGROUPDATE, READGROUPTIME, READGROUPTYPE) VALUES (?, 1, "
                                   "?, ?, 'V')"),
                    {QStringLiteral("G%1").arg(Group), 45000 + Group, 45000 + Group});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, "
                                   "READDEFINITIONID, READVALUE, ORDERID) VALUES (?, ?, 'R1', "
                                   "?, 0)"),
                    {QStringLiteral("V%1").arg(Group), QStringLiteral("G%1").arg(Group),
                     QString::number(110 + Group)});
    }
    BenchSqlRun(Db, QStringLiteral("INSERT INTO CHVACCINES (VACCINEID, VACCINENAME, MAPVALUE) "
                                   "VALUES ('VX1', 'MMR', 'MMR'), ('VX2', 'Influenza', 'FLU')"));
    // Odd shots get VX1 and even ones VX2, five of each. Sorted newest first they alternate: shot
    // 10 is FLU on day 44010 and shot 9 is MMR on day 44009, so the newest MMR shot is the second
    // row.
    for (int Shot = 1; Shot <= 10; ++Shot)
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHVACCINATIONS (VACCINATIONID, PATIENTID, "
                                   "VACCINEID, ADMINISTRATIONDATE) VALUES (?, 1, ?, ?)"),
                    {QStringLiteral("S%1").arg(Shot),
                     Shot % 2 ? QStringLiteral("VX1") : QStringLiteral("VX2"), 44000 + Shot});
    // All ten rows of each list carry the flags that the direct reads filter on, such as
    // CHRONICMEDICATION T with MEDICATIONINACTIVE F, so none of them is filtered out.
    for (int Row = 1; Row <= 10; ++Row) {
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYNAME, "
                                   "ALLERGYSEVERITY, ALLERGYINACTIVE) VALUES (?, 1, ?, 'M', "
                                   "'F')"),
                    {QStringLiteral("A%1").arg(Row), QStringLiteral("Allergy %1").arg(Row)});
        // Every medication has the same drug and form ID, so on the direct side one read of
        // CHDRUGS and one of ChDrForm cover all ten. The problems below share diagnosis code 1 in
        // the same way.
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, "
                                   "MEDICATIONNAME, DRUGID, DRUGFORMID, CHRONICMEDICATION, "
                                   "MEDICATIONINACTIVE) VALUES (?, 1, 'Amoxicillin', "
                                   "'D1000000000000000000000000000001', "
                                   "'F1000000000000000000000000000001', 'T', 'F')"),
                    {QStringLiteral("M%1").arg(Row)});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, "
                                   "DIAGNOSISCODEID, PROBLEMCOURSE, PROBLEMINACTIVE) VALUES "
                                   "(?, 1, 1, 'C', 'F')"),
                    {QStringLiteral("P%1").arg(Row)});
    }
    BenchSqlRun(Db, QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                                   "ENCOUNTERSTATUS) VALUES ('E1', 1, 45400, 'N')"));
}

// Members are built in the order declared and destroyed in reverse, so the session is there before
// Globals and outlives it. The constructor's body registers Globals once both are complete.
struct TChartMergeBench {
    TBenchSession Session{"KVChartMergeBench", &FillChartMergeBench, {120000, true, true}};
    TBareTestGlobals Globals;

    TChartMergeBench() { SetZOLTGlobals(&Globals); }
    // This body runs before the members are destroyed, so the global pointer is cleared while
    // Globals still exists.
    ~TChartMergeBench() { SetZOLTGlobals(nullptr); }
};

// Built on the first call and kept until the program ends. The benchmark library may call a
// benchmark function several times while it settles the iteration count; the static lets those
// calls, and both benchmarks, share one filled database. Callers use it ahead of their timed loop,
// which keeps the filling out of the times.
TChartMergeBench &Bench() {
    static TChartMergeBench Instance;
    return Instance;
}

void BM_ChartLetterThroughTheServer(benchmark::State &State) {
    Bench();
    const TMailMergeChartsValColls &C = *MailMergeChartsConsts().ValColls;
    TZOLTMailMergeParamList Params;
    auto *Patient = new TMailMergeParamSinglePatient;
    Patient->PatientID = 1;
    Params.Add(Patient);
    auto *Encounter = new TMailMergeParamEncounter;
    Encounter->EncounterID = QStringLiteral("E1");
    Params.Add(Encounter);
    const auto &V = C.Vitals->Options;
    const auto &X = C.Vaccinations->Options;
    // One entry per merge field, with its options as pairs of name and text. A field may appear
    // twice with different options, as VitalValue does with VitalOrderID 0 and 1. The first entry
    // is the one whose result the loop reads back at index 0.
    const std::vector<std::pair<const TMailMergeField *, std::vector<std::pair<QString, QString>>>>
        Fields = {{C.Vitals->Fields().VitalValue, {{V.ReadDefID, "BPSYST"}, {V.VitalOrderID, "0"}}},
                  {C.Vitals->Fields().VitalValue, {{V.ReadDefID, "BPSYST"}, {V.VitalOrderID, "1"}}},
                  {C.Vitals->Fields().VitalName, {{V.ReadDefID, "BPSYST"}}},
                  {C.Vaccinations->Fields().VaccineName, {{X.VaccineIDList, "MMR,FLU"}}},
                  {C.Vaccinations->Fields().AdministrationDate, {{X.VaccineIDList, "MMR"}}},
                  {C.Allergies->Fields().AllergyList, {}},
                  {C.ActiveMeds->Fields().ActiveMedications, {}},
                  {C.ActiveProblems->Fields().ActiveProblemsList, {}},
                  {C.Histories->Fields().FamilyHistory, {}},
                  {C.Histories->Fields().SocialHistory, {}},
                  {C.Histories->Fields().MedicalHistory, {}},
                  {C.Encounter->Fields().EncounterDate, {}}};
    // Factories rather than objects, so each iteration works with new collections and nothing held
    // in one carries over to the next letter. Each lambda converts to the shared interface
    // pointer, which lets seven different classes sit in one vector.
    const std::vector<std::function<TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>()>> Colls = {
        [] {
            return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                NewInterfaced<TMailMergeEncounterValColl>());
        },
        [] {
            return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                NewInterfaced<TMailMergeVaccinationValColl>());
        },
        [] {
            return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                NewInterfaced<TMailMergeVitalValColl>());
        },
        [] {
            return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                NewInterfaced<TMailMergeAllergyValColl>());
        },
        [] {
            return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                NewInterfaced<TMailMergeActiveMedsValColl>());
        },
        [] {
            return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                NewInterfaced<TMailMergeActiveProblemsValColl>());
        },
        [] {
            return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                NewInterfaced<TMailMergeHistoriesValColl>());
        }};
    for (auto _ : State) {
        // Made anew in each iteration because the answers are written into it; a reused list would
        // start out with the previous letter's results.
        TZOLTMailMergeValueList Values;
        for (const auto &[Field, Options] : Fields) {
            auto *Value = new TZOLTMailMergeValue;
            Value->MailMergeItemID = Field->ID;
            for (const auto &[Name, Text] : Options)
                Value->Options->SetValues(Name, Text);
            Values.Add(Value);
        }
        // Each collection gets the complete list of twelve values, whichever fields it answers.
        // The temporary pointer from Make lasts to the end of the statement, so it is gone before
        // the next collection is made.
        for (const auto &Make : Colls)
            Make()->GetValValues(Values, Params);
        benchmark::DoNotOptimize(Values.Items(0)->StrValue);
    }
}
BENCHMARK(BM_ChartLetterThroughTheServer)->Unit(benchmark::kMillisecond);

// The same reads, each once, straight on the file.
void BM_SameQueriesOnTheFile(benchmark::State &State) {
    // This call has to come first, because it creates and fills the file opened below.
    TChartMergeBench &B = Bench();
    // The connection name keeps this connection apart from Qt's default one. It is opened outside
    // the timed loop.
    QSqlDatabase Db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
    Db.setDatabaseName(B.Session.File);
    Db.open();
    // Not one statement per field: the joined vital read covers three fields and the vaccination
    // read two, while the medication list takes three statements and the problem list two.
    const QStringList Reads = {
        QStringLiteral(
            "SELECT CHREADGP.ReadGroupDate, CHREADGP.ReadGroupTime, "
            "CHREADVL.ReadDefinitionID, CHREADDF.ReadName, CHREADDF.MAPVALUE, "
            "CHREADDF.UNITID, UNITS.FORMATSCRIPT, CHREADVL.ReadValue FROM CHREADVL "
            "INNER JOIN CHREADDF ON CHREADDF.ReadDefinitionID = CHREADVL.ReadDefinitionID "
            "INNER JOIN CHREADGP ON CHREADGP.ReadGroupID = CHREADVL.ReadGroupID LEFT JOIN "
            "UNITS ON UNITS.UNITID = CHREADDF.UNITID WHERE CHREADGP.PatientID = 1 ORDER "
            "BY CHREADGP.ReadGroupDate DESC, CHREADGP.ReadGroupTime DESC"),
        QStringLiteral(
            "SELECT CHVACCINES.VACCINEID, CHVACCINES.VACCINENAME, CHVACCINES.MAPVALUE, "
            "CHVACCINATIONS.ADMINISTRATIONDATE FROM CHVACCINATIONS INNER JOIN "
            "CHVACCINES ON CHVACCINES.VACCINEID = CHVACCINATIONS.VACCINEID WHERE "
            "CHVACCINATIONS.PATIENTID = 1 ORDER BY CHVACCINATIONS.ADMINISTRATIONDATE DESC"),
        QStringLiteral("SELECT * FROM CHALRG WHERE PATIENTID = 1 AND ALLERGYINACTIVE = 'F'"),
        QStringLiteral("SELECT * FROM ChMed WHERE PatientID = 1 AND CHRONICMEDICATION = 'T' AND "
                       "MedicationInactive = 'F'"),
        QStringLiteral("SELECT * FROM CHDRUGS WHERE DRUGID = 'D1000000000000000000000000000001'"),
        QStringLiteral(
            "SELECT * FROM ChDrForm WHERE DRUGFORMID = 'F1000000000000000000000000000001'"),
        QStringLiteral("SELECT * FROM ChProb WHERE PatientID = 1 AND ProblemCourse = 'C' AND "
                       "ProblemInactive = 'F'"),
        QStringLiteral("SELECT * FROM DiagCode WHERE DiagnosisCodeID = 1"),
        QStringLiteral("SELECT * FROM ChBridge WHERE OwnerID = '' AND PatientID = 1 AND BridgeType "
                       "= 'FH' ORDER BY OrderID"),
        QStringLiteral("SELECT * FROM ChBridge WHERE OwnerID = '' AND PatientID = 1 AND BridgeType "
                       "= 'SOH' ORDER BY OrderID"),
        QStringLiteral("SELECT * FROM ChBridge WHERE OwnerID = '' AND PatientID = 1 AND BridgeType "
                       "= 'SUH' ORDER BY OrderID"),
        QStringLiteral("SELECT * FROM ChEncntr WHERE EncounterID = 'E1'")};
    for (auto _ : State)
        for (const QString &Sql : Reads) {
            // A new query for each statement, so every iteration pays for preparing the SQL as
            // well as for reading the rows.
            QSqlQuery Query(Db);
            Query.exec(Sql);
            int Rows = 0;
            // SQLite produces rows as they are stepped, so the loop must run to the end for the
            // whole result to be read.
            while (Query.next())
                ++Rows;
            benchmark::DoNotOptimize(Rows);
        }
}
BENCHMARK(BM_SameQueriesOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace
