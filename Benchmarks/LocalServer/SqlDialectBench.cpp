// The typed translation of a 40-line report SELECT beside SQLite's own prepare of the
// translated text, on the server's schema, in the same run. Aim: the translation costs less
// than the prepare.

#include "LocalDatabase.h"
#include "SqlDialect.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

// A charges and payments report as the billing windows write them: joins, aliases, a derived
// table, CASE, sums of amounts, date ranges, GROUP BY, HAVING and ORDER BY.
const char *const ReportSQL = R"(SELECT
  P.PatientID,
  P.LastName,
  P.FirstName,
  D.LastName AS DoctorName,
  T.TransactionDate,
  T.TransactionDate - '01/01/2024' AS DayOfYear,
  T.TransactionType,
  SUM(T.TransactionAmount) AS Charged,
  SUM(TP.PatientOwes) AS PatientOwes,
  SUM(TP.InsuranceOwes) AS InsuranceOwes,
  SUM(TP.EmployerOwes + TP.InsuranceOwes) AS ThirdParty,
  SUM(CASE WHEN T.TransactionType = 'P' THEN -T.TransactionAmount ELSE 0 END) AS Paid,
  SUM(CASE WHEN T.TransactionDate < CURRENT_DATE - 30 THEN TP.PatientOwes ELSE 0 END) AS Aged30,
  SUM(CASE WHEN T.TransactionDate < CURRENT_DATE - 60 THEN TP.PatientOwes ELSE 0 END) AS Aged60,
  AVG(T.TransactionAmount) AS MeanCharge,
  MAX(T.TransactionDate) AS LastDate,
  COALESCE(MAX(B.Balance), 0) AS Balance,
  COUNT(*) AS Lines,
  (SELECT SUM(S.SubTransactionAmount) FROM SubTrans S
     WHERE S.TransactionID = T.TransactionID AND S.SubTransactionDate >= :From) AS LineTotal,
  X.Treated * 1.5 AS Weighted
FROM Trans T
  INNER JOIN Patients P ON P.PatientID = T.PatientID
  LEFT JOIN Doctors D ON D.DoctorID = T.DoctorID
  LEFT JOIN TranPaid TP ON TP.TransactionID = T.TransactionID
  LEFT JOIN Balance B ON B.PatientID = P.PatientID AND B.BalanceType = 'P'
  LEFT JOIN (SELECT V.PatientID, SUM(TR.Price * TR.Quantity) AS Treated
             FROM Visits V INNER JOIN Treatmnt TR ON TR.VisitID = V.VisitID
             WHERE TR.StartDate BETWEEN :From AND :To
             GROUP BY V.PatientID) X ON X.PatientID = P.PatientID
WHERE T.TransactionDate BETWEEN :From AND :To + 1
  AND T.PostStatus = 'P'
  AND T.TransactionType IN ('V', 'B', 'P')
  AND (T.TransactionAmount > 0.5 OR TP.PatientOwes <> 0)
  AND P.PatientInactive = 'F'
GROUP BY P.PatientID, P.LastName, P.FirstName, D.LastName, T.TransactionDate,
  T.TransactionType, X.Treated
HAVING SUM(T.TransactionAmount) > 25 OR SUM(TP.PatientOwes) >= :MinimumOwed
ORDER BY P.LastName, P.FirstName, T.TransactionDate DESC)";

// The server's schema in a temporary file, and a connection of SQLite's own to it.
struct TSchemaFile {
    // The application object comes first, then TLocalDatabase opens the file, and only then
    // SQLite's own connection. SQLITE_OPEN_READWRITE without the create flag fails on a file that
    // is not there, so the second open depends on the first. Any failure throws, and no half-built
    // object is handed to a benchmark.
    TSchemaFile() {
        // Static because QCoreApplication keeps a reference to argc and the argv pointers for as
        // long as it lives.
        static int argc = 1;
        static char name[] = "KVSqlDialectBench";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        if (!Folder.isValid())
            throw std::runtime_error("no temporary folder");
        const QString file = Folder.filePath(QStringLiteral("schema.sqlite"));
        Database.Open(file);
        if (sqlite3_open_v2(file.toUtf8().constData(), &Db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("the database does not open");
        // SQLite registers functions per connection and resolves their names during prepare, so
        // this connection needs its own registration before it can compile translated text that
        // calls them.
        RegisterSqlDialectFunctions(Db);
    }
    // The destructor body runs before the members go, so Db closes first. The members then go in
    // reverse order: Database, and last Folder, which removes the files. sqlite3_close refuses
    // while a statement is still open, hence the finalize in each pass of the prepare benchmark.
    ~TSchemaFile() { sqlite3_close(Db); }

    QTemporaryDir Folder;
    TLocalDatabase Database;
    sqlite3 *Db = nullptr;
};

// Built on the first call and shared by both benchmarks. Both call it ahead of their timed loop,
// so the cost of making the file is in neither result.
TSchemaFile &Schema() {
    static TSchemaFile schema;
    return schema;
}

// The UTF-8 decoding and the schema lookup stay outside the loop. A pass covers the whole of
// PrepareLegacySql, including building and freeing its result.
void BM_TranslateReport(benchmark::State &state) {
    const QString report = QString::fromUtf8(ReportSQL);
    const TLocalSchema &schema = Schema().Database.Schema();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareLegacySql(report, schema));
}
BENCHMARK(BM_TranslateReport)->Unit(benchmark::kMicrosecond);

// The translation runs once, untimed. PrepareLegacySql returns a sequence of statements; the
// report is one SELECT, so front() is the text to prepare.
void BM_SQLitePrepareTranslatedReport(benchmark::State &state) {
    const QByteArray translated =
        PrepareLegacySql(QString::fromUtf8(ReportSQL), Schema().Database.Schema())
            .front()
            .SQL.toUtf8();
    sqlite3 *db = Schema().Db;
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        // The statement is compiled but never stepped, so the named parameters need no values and
        // the contents of the tables do not matter.
        if (sqlite3_prepare_v2(db, translated.constData(), int(translated.size()), &statement,
                               nullptr) != SQLITE_OK) {
            // A failed prepare sets the statement to null, so leaving the loop here has nothing to
            // finalize.
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_finalize(statement);
    }
}
BENCHMARK(BM_SQLitePrepareTranslatedReport)->Unit(benchmark::kMicrosecond);

} // namespace
