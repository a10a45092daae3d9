#pragma once

// The direct side of a benchmark: one SELECT prepared on the server's SQLite file, opened
// read-only; each run binds, steps every row and reads every column as text, as a client
// reading the rows would.

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>

class TDirectSelect {
public:
    TDirectSelect(const QString &File, const char *Sql) {
        if (sqlite3_open_v2(QFile::encodeName(File).constData(), &FDb, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(FDb);
            throw std::runtime_error("the database does not open");
        }
        if (sqlite3_prepare_v2(FDb, Sql, -1, &FStatement, nullptr) != SQLITE_OK) {
            const std::runtime_error Error(sqlite3_errmsg(FDb));
            sqlite3_close(FDb);
            throw Error;
        }
    }
    ~TDirectSelect() {
        sqlite3_finalize(FStatement);
        sqlite3_close(FDb);
    }
    TDirectSelect(const TDirectSelect &) = delete;
    TDirectSelect &operator=(const TDirectSelect &) = delete;

    // The rows read.
    qint64 Run(const std::function<void(sqlite3_stmt *)> &Bind = {}) {
        sqlite3_reset(FStatement);
        if (Bind)
            Bind(FStatement);
        const int Columns = sqlite3_column_count(FStatement);
        qint64 Rows = 0;
        while (sqlite3_step(FStatement) == SQLITE_ROW) {
            for (int c = 0; c < Columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(FStatement, c));
            ++Rows;
        }
        return Rows;
    }

private:
    sqlite3 *FDb = nullptr;
    sqlite3_stmt *FStatement = nullptr;
};
