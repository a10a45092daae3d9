// A fee schedule over 10,000 procedures opened (every procedure with its stored fee) and saved
// (every fee changed, in one transaction) through the client's database layer from
// KVLocalServer over loopback TCP, beside the same SELECTs and the same UPDATE batch run
// directly on the SQLite file, in the same run. Aim: within 4x of the direct statements.

#include "uFeeScheduleFees.h"
#include "uZOLTServiceList.h"

#include "BenchSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// The total with the demo's own procedures, not the number added: Fill tops the table up to it,
// and the row checks below rely on the exact figure.
constexpr int ProcedureCount = 10000;
constexpr int FeeScheduleID = 1;

// Members are initialized in the order they are declared. Existing comes before Session because
// Session receives the callback that writes it, and a later initializer would set it back to 0.
// The callback also holds this, so the object has to stay where it was built.
struct TBench {
    int Existing = 0;
    TBenchSession Session{"KVFeeScheduleBench", [this](QSqlDatabase &db) { Fill(db); }};

    // The procedures beside the demo's, each with a fee in the schedule.
    void Fill(QSqlDatabase &db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM ProcCode"));
        Existing = q.next() ? q.value(0).toInt() : 0;
        q.prepare(QStringLiteral("INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, "
                                 "ProcedureCodeName) VALUES (?, ?, ?)"));
        QSqlQuery fee(db);
        fee.prepare(QStringLiteral("INSERT OR REPLACE INTO ProcFees (FeeScheduleID, "
                                   "ProcedureCodeID, ProcedureFee) VALUES (?, ?, ?)"));
        // With 120 procedures present, 9,880 are added with the IDs 10001 to 19880 and the codes
        // B00001 to B09880. An insert that fails ends the set-up with an exception.
        for (int i = 1; i <= ProcedureCount - Existing; ++i) {
            q.addBindValue(10000 + i);
            q.addBindValue(QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("Bench procedure number %1").arg(i));
            if (!q.exec())
                throw std::runtime_error(q.lastError().text().toStdString());
        }
        // Read after the inserts, so the demo's procedures get a fee as well. The IDs are gathered
        // first, and the read is over before the first fee is written.
        q.exec(QStringLiteral("SELECT ProcedureCodeID FROM ProcCode"));
        QVariantList ids;
        while (q.next())
            ids << q.value(0);
        for (const QVariant &id : ids) {
            fee.addBindValue(FeeScheduleID);
            fee.addBindValue(id);
            // Widened before the multiplication, so that a large ID cannot overflow an int.
            // Procedure 10001 gets 1000100.
            fee.addBindValue(qint64(id.toInt()) * 100);
            if (!fee.exec())
                throw std::runtime_error(fee.lastError().text().toStdString());
        }
    }
};

TBench &Bench() {
    static TBench bench;
    return bench;
}

void BM_OpenFeeSchedule(benchmark::State &state) {
    // Called for its effect alone: Load takes neither a session nor a channel, so the set-up must
    // have run before it, and here it stays out of the timed loop.
    Bench();
    for (auto _ : state) {
        TFeeList List;
        FeeScheduleFees::Load(List, FeeScheduleID);
        if (int(List.Master.size()) != ProcedureCount)
            state.SkipWithError("wrong procedure count");
    }
    state.SetItemsProcessed(state.iterations() * ProcedureCount);
}

void BM_SaveFeeSchedule(benchmark::State &state) {
    Bench();
    TFeeList List;
    FeeScheduleFees::Load(List, FeeScheduleID);
    int round = 0;
    for (auto _ : state) {
        // Marking the 10,000 fees is not part of a save, so the clock stops for it. The amount
        // follows the round, so an iteration saves other values than the one before, and the mark
        // is set again for each save.
        state.PauseTiming();
        ++round;
        for (TFee &Fee : List.Master) {
            Fee.Fee = Currency(round);
            Fee.ToBeWritten = true;
        }
        state.ResumeTiming();
        FeeScheduleFees::Save(List, FeeScheduleID);
    }
    state.SetItemsProcessed(state.iterations() * ProcedureCount);
}

// The caller owns the handle and closes it. On failure the benchmark is already marked as skipped
// and null comes back, so the caller just returns. A failed open can still leave a handle, hence
// the close there too.
sqlite3 *OpenDirect(benchmark::State &state) {
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(Bench().Session.File).constData(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        sqlite3_close(db);
        return nullptr;
    }
    // The server works on the same file; a lock it holds is waited for up to ten seconds instead
    // of failing at once.
    sqlite3_busy_timeout(db, 10000);
    return db;
}

void BM_DirectSelect(benchmark::State &state) {
    sqlite3 *db = OpenDirect(state);
    if (!db)
        return;
    for (auto _ : state) {
        int rows = 0;
        // Both statements are prepared and finalized inside the loop, so that cost counts. The
        // schedule number is written out in the second one and must stay equal to FeeScheduleID.
        for (const char *sql : {"SELECT ProcedureCodeID, ProcedureCode, ProcedureCodeName FROM "
                                "ProcCode",
                                "SELECT ProcedureCodeID, ProcedureFee FROM ProcFees WHERE "
                                "FeeScheduleID = 1"}) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                        benchmark::DoNotOptimize(QString::fromUtf8(
                            reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                            sqlite3_column_bytes(st, i)));
                    else
                        benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
                ++rows;
            }
            sqlite3_finalize(st);
        }
        // One row per procedure and one per fee, 20,000 in all; a procedure without a fee would
        // show here.
        if (rows != 2 * ProcedureCount)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * ProcedureCount);
}

void BM_DirectUpdateBatch(benchmark::State &state) {
    sqlite3 *db = OpenDirect(state);
    if (!db)
        return;
    int round = 0;
    for (auto _ : state) {
        ++round;
        // IMMEDIATE takes the write lock at the start, so any wait for another writer falls here
        // and not in the middle of the batch. Without the transaction each UPDATE would be
        // committed by itself.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE ProcFees SET ProcedureFee = ? WHERE FeeScheduleID = ? AND "
                           "ProcedureCodeID = ?",
                           -1, &st, nullptr);
        sqlite3_stmt *ids = nullptr;
        sqlite3_prepare_v2(db, "SELECT ProcedureCodeID FROM ProcCode", -1, &ids, nullptr);
        while (sqlite3_step(ids) == SQLITE_ROW) {
            sqlite3_bind_int64(st, 1, qint64(round) * 10000);
            sqlite3_bind_int(st, 2, FeeScheduleID);
            sqlite3_bind_int(st, 3, sqlite3_column_int(ids, 0));
            sqlite3_step(st);
            // A statement that has been stepped refuses new bindings until it is reset, so without
            // this the next round of the loop could not bind its values.
            sqlite3_reset(st);
        }
        sqlite3_finalize(ids);
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * ProcedureCount);
}

} // namespace

// Benchmarks run in the order they are registered, on one shared database: both reads come before
// the saves that change the fees.
BENCHMARK(BM_OpenFeeSchedule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFeeSchedule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectUpdateBatch)->Unit(benchmark::kMillisecond);
