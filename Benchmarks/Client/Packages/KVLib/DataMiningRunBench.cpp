// A data-mining run of an AND of three criteria over 100,000 generated patients, through the
// engine and KVLocalServer over loopback TCP (each later criteria restricted to the patients
// found so far through DatMinRS, the run stored with its rows), beside the one equivalent
// SELECT run directly on the SQLite file in the same run. KV_BENCH_PATIENTS sets another
// number of patients.

#include "uDataMiningCriteriaXML.h"
#include "uDataMiningEngine.h"
#include "uDataMiningInclude.h"
#include "uDataMiningResultsData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLogin.h"

#include "BenchSession.h"
#include "DirectSelect.h"
#include "DataMiningTestSupport.h"
#include "ServerKeyGlobals.h"

#include "RTL/Strings.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

int PatientCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_PATIENTS");
    return Count > 0 ? Count : 100000;
}

// The three conditions, ANDed by the run and by the direct statement alike.
const char *const Conditions[] = {"CreatedDate >= 42000", "LastName >= 'Surname5'",
                                  "FirstName LIKE 'First1%'"};

// Selects the patients of its condition, among those of the run so far when it has a run.
class TBenchCriteriaType : public TZOLTInterfacedObject, public IDataMiningCriteriaPlugInIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IDataMiningCriteriaPlugInIntf)

public:
    bool EditCriteria(TDataMiningCriteria *, bool) override { return false; }
    void Mine(TDataMiningCriteria *Criteria, TDataMiningResultList *Results,
              const QString &DataMiningID) override {
        TZOLTAbstractQuery Query;
        OpenAmongPatientsFound(Query,
                               QStringLiteral("SELECT PatientID FROM Patients WHERE ") +
                                   Criteria->Criteria()->Values(QStringLiteral("Where")),
                               DataMiningID);
        Results->AddFromDataset(Query, QStringLiteral("PatientID"));
    }
};

class TBenchNode : public IDataMiningCriteriaNode {
public:
    TDataMiningCriteriaNodeKind Kind() const override {
        return FCriteria ? TDataMiningCriteriaNodeKind::cnkCriteria
                         : TDataMiningCriteriaNodeKind::cnkBranch;
    }
    QString UniqueIdx() const override { return QStringLiteral("0"); }
    QString PlugInItemIdx() const override {
        return FCriteria ? QStringLiteral("BENCHCRITERIA") : QStringLiteral("AND");
    }
    QString DisplayText() const override { return PlugInItemIdx(); }
    QString CriteriaText() const override {
        return FCriteria ? FCriteria->Criteria()->Text() : QString();
    }
    int ChildCount() const override { return int(FChildren.size()); }
    IDataMiningCriteriaNode *Child(int Index) const override { return FChildren.at(Index).get(); }
    TDataMiningCriteria *CriteriaObject() const override { return FCriteria.get(); }

    std::unique_ptr<TDataMiningCriteria> FCriteria;
    std::vector<std::unique_ptr<TBenchNode>> FChildren;
};

class TBenchTree : public TReadOnlyCriteriaTree {
public:
    explicit TBenchTree(TZOLTPlugInItem &Item) {
        for (const char *Where : Conditions) {
            auto Node = std::make_unique<TBenchNode>();
            Node->FCriteria = std::make_unique<TDataMiningCriteria>();
            Node->FCriteria->PlugInItem = &Item;
            Node->FCriteria->Criteria()->SetText(QStringLiteral("Where=") + QLatin1String(Where));
            FRoot.FChildren.push_back(std::move(Node));
        }
    }
    IDataMiningCriteriaNode *RootNode() const override { return const_cast<TBenchNode *>(&FRoot); }

private:
    TBenchNode FRoot;
};

class TMiningBenchGlobals : public TBareTestGlobals {
public:
    TMiningBenchGlobals() { Login = std::make_unique<TZOLTLogin>(); }
};

struct TDataMiningRunBench {
    TBenchSession Session{
        "KVDataMiningRunBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, false, true}};
    TMiningBenchGlobals Globals;

    TDataMiningRunBench() {
        SetZOLTGlobals(&Globals);
        Globals.Login->UserID = 1;
    }
    ~TDataMiningRunBench() { SetZOLTGlobals(nullptr); }

    // Created over about eight years, under a thousand surnames and five hundred first names.
    static void Fill(QSqlDatabase &Db) {
        BenchSqlRun(Db,
                    QStringLiteral(
                        "WITH RECURSIVE N(P) AS (SELECT 1 UNION ALL SELECT P + 1 FROM N WHERE P "
                        "< ?) INSERT INTO Patients (PatientID, FirstName, LastName, CreatedDate, "
                        "DoctorID, ResponsiblePatientID) SELECT P, 'First' || (P % 500), "
                        "'Surname' || (P % 1000), 41000.0 + (P * 7) % 2900, 1, P FROM N"),
                    {PatientCount()});
    }
};

TDataMiningRunBench &Bench() {
    static TDataMiningRunBench Instance;
    return Instance;
}

void BM_DataMiningRunOfThreeAndedCriteria(benchmark::State &State) {
    Bench();
    TZOLTPlugInItem Item;
    Item.Index = QStringLiteral("BENCHCRITERIA");
    TBenchTree Tree(Item);
    TdatDataMiningResultsData Data(nullptr, nullptr);
    TDataMiningEngine Engine(Data, [](const TZOLTPlugInItem &) {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TBenchCriteriaType>());
    });
    TDataMiningResultList Results;
    for (auto _ : State) {
        Engine.StartMining(Tree, Results);
        // Runs pile up otherwise: each iteration mines over the same stored tables.
        State.PauseTiming();
        Data.ClearAll();
        State.ResumeTiming();
    }
    State.counters["patients"] = double(Results.Count());
}
BENCHMARK(BM_DataMiningRunOfThreeAndedCriteria)->Unit(benchmark::kMillisecond);

// The same patients as one statement on the file, read as a client would read them.
void BM_SameAndAsOneSelectOnTheFile(benchmark::State &State) {
    TDataMiningRunBench &B = Bench();
    const QByteArray Sql = QByteArray("SELECT PatientID FROM Patients WHERE ") + Conditions[0] +
                           " AND " + Conditions[1] + " AND " + Conditions[2];
    TDirectSelect Direct(B.Session.File, Sql.constData());
    qint64 Rows = 0;
    for (auto _ : State)
        Rows = Direct.Run();
    State.counters["patients"] = double(Rows);
}
BENCHMARK(BM_SameAndAsOneSelectOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
