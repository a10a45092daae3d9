// A data-mining run of an AND of three criteria over 100,000 generated patients, through the
// engine and KVLocalServer over loopback TCP (each later criteria restricted to the patients
// found so far through DatMinRS, the run stored with its rows), beside the one equivalent
// SELECT run directly on the SQLite file in the same run, and beside the run's own statements
// (the criteria's SELECTs, the writes of the patients found, their commits) run directly on the
// file: what SQLite itself costs the run. KV_BENCH_PATIENTS sets another number of patients.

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

#include <algorithm>
#include <memory>
#include <stdexcept>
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

// The run's statements without the engine, the wire and the server: each criteria's SELECT
// (the later ones among the patients found so far), the patients found written and committed,
// the dropped ones deleted and committed.
class TDirectRun {
public:
    explicit TDirectRun(const QString &File) {
        if (sqlite3_open_v2(QFile::encodeName(File).constData(), &FDb, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("the database does not open");
        Exec("PRAGMA case_sensitive_like=ON");
        sqlite3_busy_timeout(FDb, 5000);
    }
    ~TDirectRun() { sqlite3_close(FDb); }
    TDirectRun(const TDirectRun &) = delete;
    TDirectRun &operator=(const TDirectRun &) = delete;

    qint64 Run() {
        std::vector<qint64> Found = Select(Conditions[0], false);
        Write("INSERT INTO DatMinRS (DataMiningID, DataMiningResultID, PatientID) SELECT ?1, "
              "hex(randomblob(16)), value FROM json_each(?2)",
              Found);
        for (const char *Condition : {Conditions[1], Conditions[2]}) {
            const std::vector<qint64> Kept = Select(Condition, true);
            std::vector<qint64> Dropped;
            std::set_difference(Found.begin(), Found.end(), Kept.begin(), Kept.end(),
                                std::back_inserter(Dropped));
            Write("DELETE FROM DatMinRS WHERE DataMiningID = ?1 AND PatientID IN (SELECT value "
                  "FROM json_each(?2))",
                  Dropped);
            Found = Kept;
        }
        return qint64(Found.size());
    }
    void Clear() {
        sqlite3_stmt *Statement = Prepare("DELETE FROM DatMinRS WHERE DataMiningID = ?1");
        sqlite3_bind_text(Statement, 1, RunID, -1, SQLITE_STATIC);
        sqlite3_step(Statement);
        sqlite3_finalize(Statement);
    }

private:
    static constexpr const char *RunID = "00000000000000000000000000BENCH1";

    void Exec(const char *Sql) {
        if (sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(FDb));
    }
    sqlite3_stmt *Prepare(const QByteArray &Sql) {
        sqlite3_stmt *Statement = nullptr;
        if (sqlite3_prepare_v2(FDb, Sql.constData(), -1, &Statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(FDb));
        return Statement;
    }
    std::vector<qint64> Select(const char *Condition, bool AmongFound) {
        QByteArray Sql = QByteArray("SELECT PatientID FROM Patients WHERE ") + Condition;
        if (AmongFound)
            Sql += " AND PatientID IN (SELECT PatientID FROM DatMinRS WHERE DataMiningID = ?1)";
        Sql += " ORDER BY PatientID";
        sqlite3_stmt *Statement = Prepare(Sql);
        if (AmongFound)
            sqlite3_bind_text(Statement, 1, RunID, -1, SQLITE_STATIC);
        std::vector<qint64> Ids;
        while (sqlite3_step(Statement) == SQLITE_ROW)
            Ids.push_back(sqlite3_column_int64(Statement, 0));
        sqlite3_finalize(Statement);
        return Ids;
    }
    void Write(const char *Sql, const std::vector<qint64> &Ids) {
        QByteArray List = "[";
        for (const qint64 Id : Ids)
            List += QByteArray::number(Id) + ',';
        if (List.size() > 1)
            List.chop(1);
        List += ']';
        Exec("BEGIN IMMEDIATE");
        sqlite3_stmt *Statement = Prepare(Sql);
        sqlite3_bind_text(Statement, 1, RunID, -1, SQLITE_STATIC);
        sqlite3_bind_text(Statement, 2, List.constData(), int(List.size()), SQLITE_STATIC);
        const int Stepped = sqlite3_step(Statement);
        sqlite3_finalize(Statement);
        if (Stepped != SQLITE_DONE) {
            Exec("ROLLBACK");
            throw std::runtime_error(sqlite3_errmsg(FDb));
        }
        Exec("COMMIT");
    }

    sqlite3 *FDb = nullptr;
};

void BM_SameRunsStatementsOnTheFile(benchmark::State &State) {
    TDirectRun Direct(Bench().Session.File);
    qint64 Rows = 0;
    for (auto _ : State) {
        Rows = Direct.Run();
        State.PauseTiming();
        Direct.Clear();
        State.ResumeTiming();
    }
    State.counters["patients"] = double(Rows);
}
BENCHMARK(BM_SameRunsStatementsOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
