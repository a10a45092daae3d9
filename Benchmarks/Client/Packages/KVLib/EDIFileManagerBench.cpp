// The EDI file manager's search over 50,000 stored files (500 a day over 100 days), from the
// criteria (today's files whose error names the IEA) to the first page of rows in its grid's
// dataset through KVLocalServer over loopback TCP, beside the same SELECT stepped through
// directly on the SQLite file in the same run. KV_BENCH_EDIFILES sets another number of files.

#include "uEDIFileManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTServiceList.h"

#include "ManagerBench.h"
#include "DirectSelect.h"
#include "ServerKeyGlobals.h"

#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "RTL/DateTime.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

namespace {

// An unset, non-numeric, zero or negative variable falls back to 50,000, because
// qEnvironmentVariableIntValue gives 0 for text it can't read.
int FileCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_EDIFILES");
    return Count > 0 ? Count : 50000;
}

// Taken once per process, so the dates written by Fill and the bounds of the direct SELECT are the
// same whole day number.
const double Today = std::floor(Now().Value());

struct TEDIFileBench : TManagerBench<TfrmEDIFileManager> {
    TEDIFileBench()
        : TManagerBench("KVEDIFileManagerBench", [](QSqlDatabase &Db) { Fill(Db); }) {}

    static void Fill(QSqlDatabase &Db) {
        // The file rows repeat this profile's ID, so the LEFT JOIN finds a profile name. Without a
        // match the direct SELECT would fall back to the file's own EDIPROFILENAME.
        QSqlQuery Profile(Db);
        if (!Profile.exec("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                          "EDIPROFILETYPEID) VALUES ('EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE01', "
                          "'Eligibility', 'T')"))
            throw std::runtime_error(Profile.lastError().text().toStdString());
        QSqlQuery File(Db);
        File.prepare("INSERT INTO EDIFiles (EDIFILEID, FORMATID, EDIFILESTATUS, EDIFILETYPE, "
                     "ERRORMSG, ORIGINALFILENAME, CREATEDDATE, CREATEDTIME, EDIPROFILEID, "
                     "EDIPROFILENAME, EDIFILEDATA) VALUES (?, "
                     "'C0D8B5A1E4F2403C9A7B6D5E4F3A2B10', ?, 'I', ?, ?, ?, ?, "
                     "'EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE01', 'Eligibility', ?)");
        // The direct SELECT doesn't name EDIFILEDATA, so these 2,000 bytes only make the stored
        // rows wider.
        const QByteArray Data(2000, 'X');
        for (int F = 0; F < FileCount(); ++F) {
            // Files dated today have F % 100 == 0, hence also F % 10 == 0, so all of them carry
            // the IEA error. With 50,000 files the search matches 500 rows (F = 0, 100, 200 and so
            // on); broken files of other days are left to the date bounds.
            const bool Broken = F % 10 == 0;
            // Values bind by position, so this list must keep the order of the seven placeholders:
            // ID, status, error, name, date, time, data. The ID is F padded to 32 digits, and the
            // time is a fraction of a day, so F = 43200 gives 0.5, noon.
            for (const QVariant &Value :
                 {QVariant(QStringLiteral("%1").arg(F, 32, 10, QLatin1Char('0'))),
                  QVariant(Broken ? QStringLiteral("E") : QStringLiteral("P")),
                  Broken ? QVariant(QStringLiteral("Missing IEA")) : QVariant(),
                  QVariant(QStringLiteral("file%1.x12").arg(F)), QVariant(Today - F % 100),
                  QVariant((F % 86400) / 86400.0), QVariant(Data)})
                File.addBindValue(Value);
            if (!File.exec())
                throw std::runtime_error(File.lastError().text().toStdString());
        }
    }
};

TEDIFileBench &Bench() {
    // Built on the first call and then shared, so the database is filled once and outside the
    // timed loops.
    static TEDIFileBench Instance;
    return Instance;
}

void BM_FileManagerSearchToFirstPage(benchmark::State &State) {
    TEDIFileBench &B = Bench();
    B.Manager->rowErrorMessage->SetText(QStringLiteral("IEA"));
    qint64 Rows = 0;
    for (auto _ : State) {
        B.Manager->StartSearch();
        Rows = B.Manager->dtSearch->RecordCount();
    }
    State.counters["rows"] = double(Rows);
}
BENCHMARK(BM_FileManagerSearchToFirstPage)->Unit(benchmark::kMillisecond);

// The manager's SELECT with its joins, every column of every row read.
void BM_SameSelectOnTheFile(benchmark::State &State) {
    TEDIFileBench &B = Bench();
    // The day range is half open: ?2 is included and ?3 is not. COALESCE turns a null ERRORMSG
    // into an empty text, which the pattern doesn't match.
    const char *Sql =
        "SELECT f.EDIFILEID, f.EDITRANSID, f.EDITRANSDATE, f.EDITRANSTIME, f.SERVERVERSION, "
        "f.EDICLIENTPROFILETYPE, f.FORMATID, f.EDIFILESTATUS, f.EDIFILETYPE, f.ERRORMSG, "
        "f.ORIGINALFILENAME, f.REPROCESSED, f.CREATEDDATE, f.CREATEDTIME, f.EDIPROFILEID, "
        "COALESCE(p.EDIProfileName, f.EDIPROFILENAME), d.FormatName FROM EDIFiles f LEFT JOIN "
        "EDIPROFILES p ON p.EDIProfileID = f.EDIPROFILEID LEFT JOIN EDIFormatDefs d ON "
        "d.FormatID = f.FORMATID WHERE UPPER(COALESCE(f.ERRORMSG, '')) LIKE ?1 ESCAPE '\\' AND "
        "f.CREATEDDATE >= ?2 AND f.CREATEDDATE < ?3 ORDER BY f.CREATEDDATE DESC, f.CREATEDTIME "
        "DESC";
    TDirectSelect Select(B.Session.File, Sql);
    qint64 Rows = 0;
    for (auto _ : State)
        Rows = Select.Run([](sqlite3_stmt *Statement) {
            // SQLITE_STATIC makes SQLite keep the pointer without copying; a string literal
            // outlives every step.
            sqlite3_bind_text(Statement, 1, "%IEA%", -1, SQLITE_STATIC);
            sqlite3_bind_double(Statement, 2, Today);
            sqlite3_bind_double(Statement, 3, Today + 1);
        });
    State.counters["rows"] = double(Rows);
}
BENCHMARK(BM_SameSelectOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
