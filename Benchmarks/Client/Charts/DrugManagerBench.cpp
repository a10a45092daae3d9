// The drug manager's "beginning only" search over a library of 20,000 drugs, from the criteria
// to the rows in its grid's dataset through the legacy back end and KVLocalServer over loopback
// TCP, beside the same bound SELECT stepped through directly on the SQLite file in the same run.
// KV_BENCH_DRUGS sets another number of drugs.

#include "uDrugManager.h"

#include "DirectSelect.h"
#include "ManagerBench.h"

#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DB/DBClient.h"

#include <QSqlDatabase>

#include <benchmark/benchmark.h>

namespace {

int DrugCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_DRUGS");
    return Count > 0 ? Count : 20000;
}

// Twenty-two beginnings of names, each on one drug in twenty-two: "amox" begins about 900.
const char *const Beginnings[] = {
    "Amox", "Bena", "Cefa", "Dexa", "Enal", "Famo", "Glip", "Hydr", "Ibup", "Keto", "Lisi",
    "Metf", "Napr", "Omep", "Pant", "Quin", "Rani", "Simv", "Tram", "Vals", "Warf", "Zolp",
};

void FillDrugs(QSqlDatabase &Db) {
    constexpr int Kinds = int(std::size(Beginnings));
    for (int D = 1; D <= DrugCount(); ++D)
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHDRUGS (DRUGID, TRADENAME, RXOTC, DRUGINACTIVE, "
                                   "EXT_DRUG_ID, USERDEFINEDTYPE) VALUES (?, ?, 'R', ?, ?, 'N')"),
                    {QStringLiteral("B%1").arg(D, 31, 10, QLatin1Char('0')),
                     QStringLiteral("%1%2 %3 mg")
                         .arg(QLatin1String(Beginnings[D % Kinds]))
                         .arg(D)
                         .arg(D % 7 * 50),
                     D % 25 == 0 ? QStringLiteral("T") : QStringLiteral("F"),
                     QString::number(100000 + D)});
}

using TDrugBench = TManagerBench<TfrmDrugManager>;

TDrugBench &Bench() {
    static TDrugBench Instance("KVDrugManagerBench", &FillDrugs);
    return Instance;
}

void BM_ManagerSearchBeginningOnly(benchmark::State &State) {
    TDrugBench &B = Bench();
    B.Manager->rowDrugName->SetText(QStringLiteral("amox"));
    B.Manager->rowMatches->SetText(QStringLiteral("beginning only"));
    B.Manager->rowActiveStatus->SetText(QStringLiteral("Active Only"));
    qint64 Rows = 0;
    for (auto _ : State) {
        B.Manager->StartSearch();
        Rows = B.Manager->cdsSearch->RecordCount();
    }
    State.counters["rows"] = double(Rows);
}
BENCHMARK(BM_ManagerSearchBeginningOnly)->Unit(benchmark::kMillisecond);

// The manager's statement with the same pattern bound, every column of every row read.
void BM_SameSelectOnTheFile(benchmark::State &State) {
    TDrugBench &B = Bench();
    TDirectSelect Select(B.Session.File,
                         "SELECT * FROM ChDrugs WHERE UPPER(TradeName) LIKE ?1 ESCAPE '\\' AND "
                         "DRUGINACTIVE = 'F' ORDER BY TradeName");
    const QByteArray Pattern = QByteArrayLiteral("AMOX%");
    qint64 Rows = 0;
    for (auto _ : State)
        Rows = Select.Run([&Pattern](sqlite3_stmt *Statement) {
            sqlite3_bind_text(Statement, 1, Pattern.constData(), int(Pattern.size()),
                              SQLITE_STATIC);
        });
    State.counters["rows"] = double(Rows);
}
BENCHMARK(BM_SameSelectOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
