// The remit report of one remittance of 5,000 claims (two lines each, with two adjustments a
// line and a remark a claim) printed to PDF through the report against KVLocalServer over
// loopback TCP (the rows read, the pages made, the PDF written), beside the report's own queries
// run directly on the server's SQLite file in the same run. Both report their time; the first
// its pages per second and the share of the direct queries in it.

#include "uRemitReport.h"

#include "uZOLTGlobals.h"
#include "uZOLTPrinterOptions.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"
#include "UiTestSupport.h"

#include "KelButton.h"

#include "Report/ReportRender.h"
#include "UI/Forms.h"
#include "UI/frxPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

namespace {

// Measures one large remittance twice: through the client's report down to a PDF file, and as bare
// SQL on the database file. Fill writes the rows, and TBench, made at the first Bench() call,
// holds the session, globals and printer the report runs on and the database file the queries
// open. The report benchmark waits until the printer lists a new file and leaves its mean time in
// ReportSeconds(), which the query benchmark divides by. The report therefore has to run first;
// without its time the share is left out.
constexpr int Claims = 5000;
const QString RemitID = QStringLiteral("B0000000000000000000000000000001");

// With no receiver given, the pending deleteLater of every object in this thread is carried out at
// once, so a finished report is not carried over into the next run.
void FreeReleased() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString Key(char Kind, int Number) {
    return QStringLiteral("B%1%2").arg(QLatin1Char(Kind)).arg(Number, 30, 10, QLatin1Char('0'));
}

// The amounts balance at every level: a line's 10000 is 6500 paid, 1500 patient share and 2000
// written off, two such lines make the claim's 20000, 13000, 3000 and 4000, and the remittance is
// 5,000 times 13000.
void Fill(QSqlDatabase &Db) {
    const double Day = 45357;
    BenchSqlRun(
        Db,
        "INSERT INTO Remits (REMITID, REMITDATE, REMITAMOUNT, REMITCHECKNUMBER, "
        "REMITCHECKDATE, PAYOR, PAYERSTREET, PAYERCITY, PAYERSTATE, PAYERZIPCODE, PAYEE, "
        "REMITSTATUS, EFT, CLAIMPROFILEID) VALUES (?, ?, ?, 'BENCH1', ?, 'Medicare Part B', "
        "'7500 Security Blvd', 'Baltimore', 'MD', '21244', 'Kelvaro Family Practice', 'U', "
        "'T', 2)",
        {RemitID, Day, qint64(Claims) * 13000, Day});
    // The table is made only where the database lacks it, and the insert replaces an N130 row
    // already there, so the glossary text is the same either way.
    BenchSqlRun(Db, "CREATE TABLE IF NOT EXISTS REMITREMARKS (REMITREMARKCODE TEXT PRIMARY KEY, "
                    "REMITREMARKDESC TEXT)");
    BenchSqlRun(Db, "INSERT OR REPLACE INTO REMITREMARKS VALUES ('N130', 'Consult plan benefit "
                    "documents/guidelines for information about restrictions for this service.')");
    for (int C = 1; C <= Claims; ++C) {
        BenchSqlRun(Db,
                    "INSERT INTO RemitsCL (REMITCLAIMID, REMITID, PATIENTID, DOCTORID, CLAIMDATE, "
                    "CLAIMAMOUNT, PAYMENTAMOUNT, PATIENTRESPAMOUNT, WRITEOFFAMOUNT, PATIENTNAME, "
                    "HIC, CLAIMCONTROLNUMBER) VALUES (?, ?, ?, 1, ?, 20000, 13000, 3000, 4000, ?, "
                    "'1EG4TE5MK72', ?)",
                    {Key('C', C), RemitID, 100000 + C, Day,
                     QStringLiteral("Bench, Patient %1").arg(C, 5, 10, QLatin1Char('0')),
                     QString::number(24061800000LL + C)});
        BenchSqlRun(Db, "INSERT INTO REMITCR (REMITCLAIMID, REMITREMARKCODE) VALUES (?, 'N130')",
                    {Key('C', C)});
        for (int L = 0; L < 2; ++L) {
            const int Line = C * 2 + L;
            BenchSqlRun(Db,
                        "INSERT INTO RemitsLI (REMITLINEITEMID, REMITCLAIMID, "
                        "LINEITEMCONTROLNUMBER, PROCEDURECODE, QUANTITY, POSCODE, SERVICEFROMDATE, "
                        "SERVICETODATE, SUBMITTEDAMOUNT, PAYMENTAMOUNT, PATIENTRESPAMOUNT, "
                        "WRITEOFFAMOUNT) VALUES (?, ?, ?, ?, 1, '11', ?, ?, 10000, 6500, 1500, "
                        "2000)",
                        {Key('L', Line), Key('C', C), Line, L ? "94010" : "99214", Day, Day});
            BenchSqlRun(
                Db,
                "INSERT INTO RemitsAdj (REMITADJUSTMENTID, DETAILTYPE, DETAILID, "
                "GROUPCODE, ADJUSTMENTCODE, ADJUSTMENTAMOUNT) VALUES (?, 'L', ?, 'PR', "
                "'2', 1500), (?, 'L', ?, 'CO', '45', 2000)",
                {Key('A', Line * 2), Key('L', Line), Key('A', Line * 2 + 1), Key('L', Line)});
        }
    }
}

// The report's statements, as it runs them, on the SQLite file itself.
class TDirectQueries {
public:
    // Opens the server's file read only and prepares the statements once, so that Run() measures
    // binding and reading but not the parsing of the SQL. Throws when the file or a statement is
    // refused.
    explicit TDirectQueries(const QString &File) {
        if (sqlite3_open_v2(QFile::encodeName(File).constData(), &FDb, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("the database does not open");
        FStatements = {
            Prepare("SELECT * FROM Remits WHERE RemitID = ?1"),
            Prepare("SELECT DetailType, DetailID, GroupCode, AdjustmentCode, AdjustmentAmount "
                    "FROM REMITSADJ WHERE DetailID IN (SELECT REMITCLAIMID FROM RemitsCL WHERE "
                    "RemitID = ?1) OR DetailID IN (SELECT l.REMITLINEITEMID FROM RemitsLI l JOIN "
                    "RemitsCL c ON c.REMITCLAIMID = l.REMITCLAIMID WHERE c.REMITID = ?1) ORDER BY "
                    "DetailID, GroupCode, AdjustmentCode"),
            Prepare("SELECT * FROM REMITCR WHERE REMITCLAIMID IN (SELECT REMITCLAIMID FROM "
                    "RemitsCL WHERE RemitID = ?1)"),
            Prepare("SELECT * FROM RemitsLI WHERE RemitClaimID IN (SELECT REMITCLAIMID FROM "
                    "RemitsCL WHERE RemitID = ?1) ORDER BY RemitClaimID, ServiceFromDate, "
                    "LineItemControlNumber, RemitLineItemID"),
            Prepare("SELECT * FROM RemitsCL WHERE RemitID = ?1 ORDER BY DoctorID, PatientName, "
                    "RemitClaimID")};
        FGlossary = Prepare("SELECT REMITREMARKCODE, REMITREMARKDESC FROM REMITREMARKS WHERE "
                            "REMITREMARKCODE in (?1) ORDER BY REMITREMARKCODE");
    }
    ~TDirectQueries() {
        // The statements go before the connection, because sqlite3_close refuses to close while a
        // prepared statement is left.
        for (sqlite3_stmt *S : FStatements)
            sqlite3_finalize(S);
        sqlite3_finalize(FGlossary);
        sqlite3_close(FDb);
    }

    // Every row of every statement read; the rows.
    qint64 Run() {
        // With the rows of Fill this comes to 40,002: 1 remittance, 20,000 adjustments, 5,000
        // claim remarks, 10,000 lines, 5,000 claims and 1 glossary entry.
        qint64 Rows = 0;
        for (sqlite3_stmt *S : FStatements)
            Rows += Step(S, RemitID.toLatin1());
        return Rows + Step(FGlossary, QByteArrayLiteral("N130"));
    }

private:
    sqlite3_stmt *Prepare(const char *Sql) {
        sqlite3_stmt *S = nullptr;
        if (sqlite3_prepare_v2(FDb, Sql, -1, &S, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(FDb));
        return S;
    }
    static qint64 Step(sqlite3_stmt *S, const QByteArray &Value) {
        // The statement still stands at the end of its previous run, and SQLite rejects a bind
        // until it is reset.
        sqlite3_reset(S);
        // SQLite takes its own copy, since the binding outlasts the caller's temporary byte array.
        // One bind also fills every ?1 of a statement that names it twice.
        sqlite3_bind_text(S, 1, Value.constData(), int(Value.size()), SQLITE_TRANSIENT);
        const int Columns = sqlite3_column_count(S);
        qint64 Rows = 0;
        while (sqlite3_step(S) == SQLITE_ROW) {
            // Each column is fetched as text, as a reader of the rows would, and DoNotOptimize
            // keeps the compiler from dropping the unused values.
            for (int C = 0; C < Columns; ++C)
                benchmark::DoNotOptimize(sqlite3_column_text(S, C));
            ++Rows;
        }
        return Rows;
    }

    sqlite3 *FDb = nullptr;
    std::vector<sqlite3_stmt *> FStatements;
    sqlite3_stmt *FGlossary = nullptr;
};

// The file printer, counting the pages of the last job.
class TCountingPrinter : public TRptFilePrinter {
public:
    using TRptFilePrinter::TRptFilePrinter;
    void Print(const TRptDocument &Document, const TRptPrintJob &Job) override {
        // Taken before the base class prints, so the count is already in place when the benchmark
        // notices the new file.
        LastPageCount = int(Document.Pages.size());
        TRptFilePrinter::Print(Document, Job);
    }
    int LastPageCount = 0;
};

struct TBench {
    TBenchSession Session{
        "KVRemitReportBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TServerKeyGlobals<> Globals;
    QTemporaryDir Dir;
    // Declared after Dir because it is built from its path; it is also destroyed before Dir
    // removes the directory.
    TCountingPrinter Printer{Dir.path(), {QStringLiteral("File Printer")}};

    TBench() {
        SetZOLTGlobals(&Globals);
        Globals.UseSession(Session.Message, Session.Channel);
        SetReportPrinter(&Printer);
    }
    ~TBench() {
        // Both registrations point at members of this object, so they are withdrawn before the
        // members are destroyed.
        SetReportPrinter(nullptr);
        SetZOLTGlobals(nullptr);
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// Mean seconds of one report run, passed from the first benchmark to the second. It stays 0 when
// the report did not run or was skipped.
double &ReportSeconds() {
    static double Seconds = 0;
    return Seconds;
}

void BM_RemitReportOf5000ClaimsToPdf(benchmark::State &State) {
    TBench &B = Bench();
    qint64 Pages = 0;
    qint64 Elapsed = 0;
    int Runs = 0;
    QElapsedTimer Clock;
    for (auto _ : State) {
        const int Before = int(B.Printer.Files().size());
        // Armed before the print starts, so that the printer options dialog is answered with a
        // click on Print when it appears.
        WhenShown<TfrmZOLTPrinterOptions>(
            [](TfrmZOLTPrinterOptions &Dialog) { Dialog.bbnPrint->Click(); });
        Clock.start();
        auto *Report = TfrmZOLTForm::Create<TfrmRemitReport>(&Application());
        Report->AddRemit(RemitID);
        Report->SetOptions({false});
        Report->PrintReport(false);
        // The print is done when the printer lists one more file than before. Events are handled
        // in slices of up to 10 ms meanwhile, and after ten minutes the wait gives up and the run
        // is skipped with an error.
        while (int(B.Printer.Files().size()) == Before && Clock.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Elapsed += Clock.nsecsElapsed();
        ++Runs;
        if (int(B.Printer.Files().size()) == Before) {
            State.SkipWithError("the report printed nothing");
            return;
        }
        Pages += B.Printer.LastPageCount;
        FreeReleased();
    }
    // Nanoseconds over all runs turned into seconds for one: 8e9 over 2 runs gives 4.
    ReportSeconds() = Runs ? Elapsed / 1e9 / Runs : 0;
    State.counters["pages_per_s"] = benchmark::Counter(double(Pages), benchmark::Counter::kIsRate);
    State.counters["pages"] = double(Pages) / std::max(Runs, 1);
}

void BM_TheReportsQueriesOnSqlite(benchmark::State &State) {
    // Opened outside the loop, which keeps connecting and preparing out of the time; the call to
    // Bench() also fills the database if nothing has yet.
    TDirectQueries Direct(Bench().Session.File);
    qint64 Rows = 0;
    qint64 Elapsed = 0;
    int Runs = 0;
    QElapsedTimer Clock;
    for (auto _ : State) {
        Clock.start();
        Rows = Direct.Run();
        Elapsed += Clock.nsecsElapsed();
        ++Runs;
    }
    State.counters["rows"] = double(Rows);
    const double Seconds = Runs ? Elapsed / 1e9 / Runs : 0;
    // Queries of 0.2 s beside a report of 4 s give 0.05.
    if (ReportSeconds() > 0)
        State.counters["query_share"] = Seconds / ReportSeconds();
}

} // namespace

// Registered ahead of the queries, which need its time for their share.
BENCHMARK(BM_RemitReportOf5000ClaimsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TheReportsQueriesOnSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
