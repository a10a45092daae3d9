// The prescription editor's "Contains" drug search over a library of 20,000 drugs: each key of
// "amox" typed into its search box (Contains mode searches on every key) to the filled drug list,
// its quick entries and the first drug's dosages and instructions, through the legacy back end
// and KVLocalServer over loopback TCP; beside the same bound LIKE stepped through directly on the
// SQLite file in the same run. KV_BENCH_DRUGS sets another number of drugs.

#include "uMedicationEditorEx.h"

#include "DirectSelect.h"
#include "ManagerBench.h"

#include "DB/MemDataSet.h"
#include "UI/Forms.h"

#include <QLineEdit>
#include <QSqlDatabase>

#include <benchmark/benchmark.h>

namespace {

int DrugCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_DRUGS");
    return Count > 0 ? Count : 20000;
}

// Names of eleven kinds; "amox" is in one drug in eleven.
const char *const Names[] = {"Amoxicillin", "Benazepril", "Cefalexin", "Dexamethasone",
                             "Enalapril",   "Famotidine", "Glipizide", "Hydroxyzine",
                             "Ibuprofen",   "Ketorolac",  "Lisinopril"};
const char *const Keys[] = {"A", "AM", "AMO", "AMOX"};

void FillDrugs(QSqlDatabase &Db) {
    constexpr int Kinds = int(std::size(Names));
    for (int D = 1; D <= DrugCount(); ++D)
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHDRUGS (DRUGID, TRADENAME, RXOTC, DRUGINACTIVE, "
                                   "USERDEFINEDTYPE) VALUES (?, ?, 'R', 'F', 'N')"),
                    {QStringLiteral("B%1").arg(D, 31, 10, QLatin1Char('0')),
                     QStringLiteral("%1 %2 mg").arg(QLatin1String(Names[D % Kinds])).arg(D)});
}

using TEditorBench = TManagerBench<TfrmMedicationEditorEx>;

TEditorBench &Bench() {
    static TEditorBench Instance("KVMedicationEditorSearchBench", &FillDrugs);
    return Instance;
}

void BM_EditorContainsSearchPerKey(benchmark::State &State) {
    TEditorBench &B = Bench();
    B.Manager->SetSearchMode(0);
    qint64 Rows = 0;
    int Key = 0;
    for (auto _ : State) {
        B.Manager->edtSearch->setText(QLatin1String(Keys[Key++ % 4]));
        B.Manager->SearchDrugs();
        Rows = B.Manager->cdsChDrugs->RecordCount();
    }
    State.counters["rows"] = double(Rows);
}
BENCHMARK(BM_EditorContainsSearchPerKey)->Unit(benchmark::kMillisecond);

// The editor's statement with the same patterns bound, every column of every row read.
void BM_SameLikeOnTheFile(benchmark::State &State) {
    TEditorBench &B = Bench();
    TDirectSelect Select(B.Session.File,
                         "SELECT DrugID, TradeName, EXT_DRUG_ID FROM ChDrugs WHERE "
                         "UPPER(TradeName) LIKE ?1 AND DrugInactive = 'F' ORDER BY TradeName");
    qint64 Rows = 0;
    int Key = 0;
    for (auto _ : State) {
        const QByteArray Pattern = '%' + QByteArray(Keys[Key++ % 4]) + '%';
        Rows = Select.Run([&Pattern](sqlite3_stmt *Statement) {
            sqlite3_bind_text(Statement, 1, Pattern.constData(), int(Pattern.size()),
                              SQLITE_TRANSIENT);
        });
    }
    State.counters["rows"] = double(Rows);
}
BENCHMARK(BM_SameLikeOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
