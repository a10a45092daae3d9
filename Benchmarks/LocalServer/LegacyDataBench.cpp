// 10,000 patient rows selected through the client's database layer (TZOLTAbstractQuery and the
// legacy back end) from KVLocalServer over loopback TCP, beside the same SELECT run directly on
// the SQLite file, in the same run. Aim: within 4x of the direct select. The server's share
// alone (the executor making the data stream) is measured in-process beside them.

#include "KVSvrCore_Intf.h"
#include "SqlExecutor.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uLegacyData.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "BenchSession.h"
#include "uZOLTServiceList.h"

#include "DB/DB.h"
#include "RO/RO.h"
#include "RTL/Strings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

// The same SELECT is timed at three depths over one set of rows: through the client's query class
// and the server, through the server's executor in this process, and through the SQLite C
// interface. All three use the database file of the session that Bench() creates on first use.
// Each reports rows per second, so the rates can be set side by side. The client and direct runs
// also check the number of rows, which holds only while Patients contains nothing but the rows
// stored by Fill.
constexpr int RowCount = 10000;
// Must equal the number of columns in SelectSQL, because both reading loops use it as their limit.
constexpr int ColumnCount = 11;
const char *const SelectSQL =
    "SELECT PatientID, ChartNumber, FirstName, MiddleName, LastName, GoByName, Sex, BirthDate, "
    "CreatedDate, DoctorID, PatientInactive FROM Patients";

// KVLocalServer on a new database filled with the patients, and a logged-in session that the
// client's service list points at.
struct TBench {
    TBenchSession Session{"KVLegacyDataBench", [](QSqlDatabase &db) { Fill(db); }};

    // PatientInactive is selected but not stored here, so its value is whatever the table gives a
    // new row.
    static void Fill(QSqlDatabase &db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Patients (PatientID, ChartNumber, FirstName, "
                                 "MiddleName, LastName, GoByName, Sex, BirthDate, "
                                 "CreatedDate, DoctorID) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        // The statement is prepared once, and the values are bound by position: their order must
        // follow the column list above. CreatedDate gets a fraction, such as 44000.077 for i = 1,
        // so that column is not made of whole numbers alone.
        for (int i = 1; i <= RowCount; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("First%1").arg(i % 700));
            q.addBindValue(i % 3 ? QStringLiteral("M") : QString(""));
            q.addBindValue(QStringLiteral("Lastname%1").arg(i % 2300));
            q.addBindValue(QString(""));
            q.addBindValue(i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
            q.addBindValue(20000.0 + i % 25000);
            q.addBindValue(44000.0 + i / 13.0);
            q.addBindValue(i % 40);
            if (!q.exec())
                throw std::runtime_error(q.lastError().text().toStdString());
        }
    }
};

TBench &Bench() {
    static TBench bench;
    return bench;
}

void BM_AbstractQueryOverLoopback(benchmark::State &state) {
    // Called for its effect: the server must be running and the client's service list set before
    // the first query opens.
    Bench();
    for (auto _ : state) {
        // A new query for each iteration, so that every one pays for the whole round trip and not
        // for rows already held.
        TZOLTAbstractQuery query;
        query.SQL()->Add(QLatin1String(SelectSQL));
        query.Open();
        int rows = 0;
        for (; !query.Eof(); query.Next()) {
            // Reading each value makes its conversion part of the time, as the direct select does
            // with its columns.
            for (int i = 0; i < ColumnCount; ++i)
                benchmark::DoNotOptimize(query.Fields()[i]->Value());
            ++rows;
        }
        query.Close();
        if (rows != RowCount)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}

void BM_ServerExecutor(benchmark::State &state) {
    // Opened once, outside the loop, so only running the statement and building its result is
    // timed.
    TSqlExecutor executor(Bench().Session.File);
    for (auto _ : state)
        benchmark::DoNotOptimize(executor.Query(TSqlCommand{QLatin1String(SelectSQL), {}}));
    state.SetItemsProcessed(state.iterations() * RowCount);
}

void BM_DirectSelect(benchmark::State &state) {
    TBench &bench = Bench();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(bench.Session.File).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        // SQLite usually hands back a handle even when opening fails, and it has to be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        // Prepared anew in each iteration, so compiling the statement is counted. If that fails,
        // st stays null, no row is read and the row check below reports it.
        sqlite3_prepare_v2(db, SelectSQL, -1, &st, nullptr);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < ColumnCount; ++i) {
                // Text becomes a QString, so the conversion from UTF-8 is paid here as well.
                // Everything else is read as a double, which gives 0.0 for NULL.
                if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                        sqlite3_column_bytes(st, i)));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(st, i));
            }
            ++rows;
        }
        // Each statement has to be finalized before sqlite3_close(), which refuses to close a
        // connection that still has one.
        sqlite3_finalize(st);
        if (rows != RowCount)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * RowCount);
}

} // namespace

BENCHMARK(BM_AbstractQueryOverLoopback)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerExecutor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSelect)->Unit(benchmark::kMillisecond);
