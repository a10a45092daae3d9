// The procedure list of 20,000 codes of one fee schedule by price: from the options window's
// Preview through KVLocalServer over loopback TCP (the server's statement, its pages, the
// download) to the preview window showing the first page, beside the same SELECT run directly
// on the SQLite file in the same run. KV_BENCH_PROCEDURES sets another number of codes.

#include "uFeeScheduleDataIncludeShared.h"
#include "uFeeScheduleReportCriteriaFrame.h"
#include "uListReportOptions.h"
#include "uPreviewFastReport.h"
#include "uZOLTDLLManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "UI/Forms.h"
#include "UI/frxPreview.h"

#include "Report/ReportRender.h"

#include <QFile>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// Fill, the options window and the direct statement must all use this schedule, or the two
// benchmarks would read different rows.
constexpr int FeeScheduleID = 9001;

int ProcedureCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_PROCEDURES");
    return Count > 0 ? Count : 20000;
}

// Session is declared first, so its database is ready before the constructor body selects the
// schedule, and it is destroyed after Globals.
struct TProcedureListBench {
    TBenchSession Session{
        "KVProcedureListBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TBareTestGlobals Globals;
    TForm *Main = nullptr;
    TfrmProcedureListOptions *Options = nullptr;

    TProcedureListBench() {
        // The preview asks the plug-in manager for its export items.
        Globals.DLLManager = std::make_unique<TZOLTDLLManager>();
        // The plug-in manager is handed a raw pointer to the DLL manager, so the DLL manager has
        // to be created first.
        Globals.PlugInManager = std::make_unique<TZOLTPlugInManager>(Globals.DLLManager.get());
        SetZOLTGlobals(&Globals);
        Main = TForm::CreateForm<TForm>(&Application());
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Main->SetBounds(0, 0, 1000, 760);
        // The MDI main form is in place before CreateMDI makes the options window.
        Application().SetMainForm(Main);
        Options = TfrmZOLTForm::CreateMDI<TfrmProcedureListOptions>(&Application());
        // Ordering by price corresponds to the ProcedureFee sort in the direct statement.
        Options->rbProcedurePrice->setChecked(true);
        Options->FeeScheduleReportCriteriaFrame->FeeScheduleSelectDataFrame->SetKeyValue(
            Variant(FeeScheduleID));
    }
    // Teardown runs against the order of construction. The application lets go of the main form
    // before it is deleted, and the plug-in manager is reset while the DLL manager it was given
    // still exists.
    ~TProcedureListBench() {
        delete Options;
        Application().SetMainForm(nullptr);
        delete Main;
        SetZOLTGlobals(nullptr);
        Globals.PlugInManager.reset();
    }

    static void Fill(QSqlDatabase &Db) {
        const auto Run = [&Db](const QString &Sql, const QVariantList &Values = {}) {
            BenchSqlRun(Db, Sql, Values);
        };
        Run(QStringLiteral("INSERT INTO FeeSched (FeeScheduleID, FeeScheduleName) VALUES (?, "
                           "'Bench Fees')"),
            {FeeScheduleID});
        for (int P = 1; P <= ProcedureCount(); ++P) {
            // IDs start at 100001 and codes are padded to five digits, so B00002 sorts before
            // B00010. The fee for P = 1 is 7919 * 100 = 791900, which the direct statement prints
            // as 79.19; for P = 13 it is 294700, or 29.47. As 7919 shares no factor with 100000,
            // the first 100,000 fees are all different.
            const int ID = 100000 + P;
            Run(QStringLiteral("INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, "
                               "ProcedureCodeName) VALUES (?, ?, ?)"),
                {ID, QStringLiteral("B%1").arg(P, 5, 10, QLatin1Char('0')),
                 QStringLiteral("Bench procedure %1").arg(P)});
            // Prices out of code order, so the sort has work to do.
            Run(QStringLiteral("INSERT INTO ProcFees (FeeScheduleID, ProcedureCodeID, "
                               "ProcedureFee) VALUES (?, ?, ?)"),
                {FeeScheduleID, ID, qint64(P * 7919 % 100000) * 100});
        }
    }
};

TProcedureListBench &Bench() {
    static TProcedureListBench Instance;
    return Instance;
}

void BM_ProcedureListFirstPageThroughWindow(benchmark::State &State) {
    TProcedureListBench &B = Bench();
    int Pages = 0;
    for (auto _ : State) {
        B.Options->Print(true);
        TfrmPreviewFastReport *Preview = nullptr;
        // Print hands back no window here, so the preview is looked up among the open forms. A
        // QPointer whose form is gone gives null, which the cast passes on as null.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Found = dynamic_cast<TfrmPreviewFastReport *>(Form.data()))
                Preview = Found;
        if (!Preview)
            throw std::runtime_error("no preview");
        Pages = Preview->FRPreview->PageCount();
        // grab() makes the widget paint itself into a pixmap, so drawing the visible page counts
        // in the time.
        benchmark::DoNotOptimize(Preview->FRPreview->grab());
        // Deleted inside the loop, so the next pass can't pick up this window in place of its own.
        delete Preview;
    }
    State.counters["pages"] = double(Pages);
    State.SetItemsProcessed(State.iterations() * ProcedureCount());
}
BENCHMARK(BM_ProcedureListFirstPageThroughWindow)->Unit(benchmark::kMillisecond);

// The server's statement for these options, every row read.
void BM_SameSelectDirectSQLite(benchmark::State &State) {
    // Makes sure the database exists and is filled even when a filter selects this benchmark
    // alone.
    Bench();
    sqlite3 *Db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Bench().Session.File).constData(), &Db,
                        SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("the database does not open");
    sqlite3_stmt *Statement = nullptr;
    // The price is rounded to hundredths by adding 50 before the division by 100, and the sign is
    // put in front separately so that a negative amount keeps it. Fill doesn't set
    // ProcedureCodeInactive, so its rows depend on the column's default; a null there would fail
    // the <> test and drop them.
    if (sqlite3_prepare_v2(
            Db,
            "SELECT s.FeeScheduleName AS SCHEDULE, p.ProcedureCode AS CODE, p.ProcedureCodeName "
            "AS NAME, CASE WHEN f.ProcedureFee < 0 THEN '-' ELSE '' END || printf('%d.%02d', "
            "((abs(f.ProcedureFee) + 50) / 100) / 100, ((abs(f.ProcedureFee) + 50) / 100) % 100) "
            "AS PRICE FROM ProcFees f JOIN ProcCode p ON p.ProcedureCodeID = f.ProcedureCodeID "
            "JOIN FeeSched s ON s.FeeScheduleID = f.FeeScheduleID WHERE p.ProcedureCodeInactive "
            "<> 'T' AND (?1 = 1 OR f.FeeScheduleID = ?2) ORDER BY s.FeeScheduleName, "
            "s.FeeScheduleID, f.ProcedureFee, p.ProcedureCode",
            -1, &Statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(Db));
    for (auto _ : State) {
        // A statement that has been stepped must be reset before it is bound again, otherwise
        // sqlite3_bind refuses the value.
        sqlite3_reset(Statement);
        // With ?1 at 0 the first half of the OR is false, so ?2 alone selects the schedule; 1
        // would let every schedule through.
        sqlite3_bind_int(Statement, 1, 0);
        sqlite3_bind_int(Statement, 2, FeeScheduleID);
        while (sqlite3_step(Statement) == SQLITE_ROW)
            for (int C = 0; C < 4; ++C)
                benchmark::DoNotOptimize(sqlite3_column_text(Statement, C));
    }
    // sqlite3_close refuses to close a connection that still has open statements, so the statement
    // goes first.
    sqlite3_finalize(Statement);
    sqlite3_close(Db);
    State.SetItemsProcessed(State.iterations() * ProcedureCount());
}
BENCHMARK(BM_SameSelectDirectSQLite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
