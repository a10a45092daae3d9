// The vital values update tool over 50,000 stored weights ("150 lb" and the like) through the
// client's query layer into KVLocalServer over loopback TCP: each text parsed by the pound
// unit's script and written back as its number, text and number, in one transaction; beside one
// UPDATE of the same rows straight on the SQLite file doing the same conversion in SQL. The
// weights get their " lb" back between runs, outside the timing.

#include "uAdminToolsVitalValuesUpdate.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "UI/Forms.h"

#include <QPlainTextEdit>

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Weights = 50000;
constexpr int ValuesPerSet = 50;
const QString WeightID = QStringLiteral("5D0000000000000000000000000BE001");
// The schema's pound unit and its parse script.
const QString Pounds = QStringLiteral("6F7A1C2E0B2D4A61B1B3A3C4D5E6F701");

void FillVitalValuesBench(QSqlDatabase &Db) {
    BenchSqlRun(Db,
                QStringLiteral("INSERT INTO CHREADDF (READDEFINITIONID, READNAME, READDATATYPE, "
                               "READDEFINITIONTYPE, UNITID) VALUES (?, 'Weight', 'N', 'V', ?)"),
                {WeightID, Pounds});
    QSqlQuery Set(Db);
    Set.prepare(QStringLiteral("INSERT INTO CHREADGP (READGROUPID, PATIENTID, READGROUPDATE) "
                               "VALUES (?, ?, 45400)"));
    QSqlQuery Value(Db);
    Value.prepare(QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, "
                                 "READDEFINITIONID, READVALUE, ORDERID) VALUES (?, ?, ?, ?, 0)"));
    for (int I = 0; I < Weights; ++I) {
        const QString Group =
            QStringLiteral("6A%1").arg(I / ValuesPerSet, 30, 10, QLatin1Char('0'));
        if (I % ValuesPerSet == 0) {
            Set.addBindValue(Group);
            Set.addBindValue(I / ValuesPerSet + 1);
            if (!Set.exec())
                throw std::runtime_error("the sets could not be filled");
        }
        Value.addBindValue(QStringLiteral("6B%1").arg(I, 30, 10, QLatin1Char('0')));
        Value.addBindValue(Group);
        Value.addBindValue(WeightID);
        Value.addBindValue(QStringLiteral("%1.%2").arg(100 + I % 150).arg(I % 10));
        if (!Value.exec())
            throw std::runtime_error("the weights could not be filled");
    }
}

struct TVitalValuesUpdateBench {
    TBenchSession Session{"KVVitalValuesUpdateBench", &FillVitalValuesBench, {120000, true, true}};
    TBareTestGlobals Globals;

    TVitalValuesUpdateBench() { SetZOLTGlobals(&Globals); }
    ~TVitalValuesUpdateBench() { SetZOLTGlobals(nullptr); }

    QSqlDatabase Direct() const { return Session.Direct(); }
    // Every weight as a user once typed it, number and all.
    void Unconvert() {
        QSqlDatabase Db = Direct();
        BenchSqlRun(Db, QStringLiteral("UPDATE CHREADVL SET READVALUE = READVALUE || ' lb', "
                                       "READVALUENUM = NULL WHERE READVALUE NOT LIKE '% lb'"));
    }
    QString ParseScript() {
        QSqlDatabase Db = Direct();
        QSqlQuery Query(Db);
        Query.exec(QStringLiteral("SELECT PARSESCRIPT FROM Units WHERE UNITID = '%1'").arg(Pounds));
        return Query.next() ? Query.value(0).toString() : QString();
    }
};

TVitalValuesUpdateBench &Bench() {
    static TVitalValuesUpdateBench Instance;
    return Instance;
}

void BM_UpdateToolThroughTheServer(benchmark::State &State) {
    TVitalValuesUpdateBench &B = Bench();
    const QString Script = B.ParseScript();
    std::unique_ptr<TfrmAdminToolsVitalValuesUpdate> Tool(
        TfrmZOLTForm::Create<TfrmAdminToolsVitalValuesUpdate>(nullptr));
    for (auto _ : State) {
        State.PauseTiming();
        B.Unconvert();
        // A pass starts with empty messages.
        Tool->memMessages->clear();
        State.ResumeTiming();
        Tool->UpdateVitalValues(WeightID, QStringLiteral("Weight"), false, Script, Pounds);
    }
    if (Tool->Messages().size() != Weights + 1)
        State.SkipWithError("the tool did not list every weight");
    State.SetItemsProcessed(State.iterations() * Weights);
}
BENCHMARK(BM_UpdateToolThroughTheServer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SameConversionInOneUpdate(benchmark::State &State) {
    TVitalValuesUpdateBench &B = Bench();
    for (auto _ : State) {
        State.PauseTiming();
        B.Unconvert();
        QSqlDatabase Db = B.Direct();
        State.ResumeTiming();
        BenchSqlRun(
            Db,
            QStringLiteral("UPDATE CHREADVL SET READVALUE = printf('%.15g', CAST(TRIM(substr("
                           "READVALUE, 1, instr(READVALUE, 'lb') - 1)) AS REAL)), READVALUENUM = "
                           "CAST(round(CAST(TRIM(substr(READVALUE, 1, instr(READVALUE, 'lb') - "
                           "1)) AS REAL) * 10000) AS INTEGER) WHERE READDEFINITIONID = ? AND "
                           "instr(READVALUE, 'lb') > 0"),
            {WeightID});
    }
    State.SetItemsProcessed(State.iterations() * Weights);
}
BENCHMARK(BM_SameConversionInOneUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
