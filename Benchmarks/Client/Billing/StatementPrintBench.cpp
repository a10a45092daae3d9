// A batch of 1,000 statements (each: a visit with two diagnoses and two charge lines, a payment
// with a remark, an adjustment, an unapplied payment) printed to PDF through the printed
// statement against KVLocalServer over loopback TCP (the set read, the pages made, the PDF
// written, the billing history recorded), beside a plain QPdfWriter drawing the same texts at
// the same positions in the same run. Both report pages per second; the first also the ratio.

#include "uStatement.h"

#include "uZOLTGlobals.h"
#include "uZOLTPrinterOptions.h"

#include "BenchSession.h"
#include "PlainPdf.h"
#include "ServerKeyGlobals.h"
#include "UiTestSupport.h"

#include "KelButton.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "Report/ReportRender.h"
#include "UI/frxPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// Prints one batch of statements through the client and draws the same pages with a bare PDF
// writer, then compares the two rates. TBench fills the database, connects the globals and the
// printer, and runs the batch once as a preview to keep its pages. The print benchmark takes its
// page count from that copy and the plain writer draws from it. StatementPagesPerSecond() carries
// the first rate to the second benchmark, so the print has to run first for the ratio to appear.
constexpr int Statements = 1000;
constexpr int SetID = 1;

// The released report windows go now, as the event loop would free them.
void FreeReleased() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct TBench {
    TBenchSession Session{
        "KVStatementPrintBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TServerKeyGlobals<> Globals;
    QTemporaryDir Dir;
    // Built from the path of Dir, so it has to be declared after it; the directory is removed only
    // once the printer is gone.
    TRptFilePrinter Printer{Dir.path(), {QStringLiteral("File Printer")}};
    // The batch as the preview delivered it, filled in the constructor and only read afterwards.
    TRptDocument Pages;

    TBench() {
        // The globals, the session and the printer are in place before StatementPatients runs
        // below, since it reads the batch through them.
        SetZOLTGlobals(&Globals);
        Globals.UseSession(Session.Message, Session.Channel);
        SetReportPrinter(&Printer);
        // The pages once, for the plain writer.
        RegisterPreviewClass([this](const TRptDocument &Shown) { Pages = Shown; });
        TStatementPatientOptionSet Options = BatchOptions();
        Options.Preview = true;
        StatementPatients(Options);
        RegisterPreviewClass(nullptr);
        FreeReleased();
    }
    ~TBench() {
        SetReportPrinter(nullptr);
        SetZOLTGlobals(nullptr);
    }

    // Used by the preview and by the timed print alike, so both produce the same statements. The
    // set and batch numbers have to match the StateInf and StateBat rows written by Fill.
    static TStatementPatientOptionSet BatchOptions() {
        TStatementPatientOptionSet O;
        O.Preview = false;
        O.StatementID = SetID;
        O.BatchID = 1;
        O.StatementDate = EncodeDate(2024, 6, 30);
        O.DueDate = EncodeDate(2024, 7, 30);
        O.StatementType = TStatementType::stGroup;
        O.PayableTo = QStringLiteral("Springfield Family Practice");
        return O;
    }

    static void Fill(QSqlDatabase &Db) {
        // Binds the values in order and throws on a failed insert, so a benchmark does not go on
        // with an incomplete batch.
        const auto Run = [&Db](const QString &Sql, const QVariantList &Values) {
            QSqlQuery Query(Db);
            Query.prepare(Sql);
            for (const QVariant &Value : Values)
                Query.addBindValue(Value);
            if (!Query.exec())
                throw std::runtime_error(Query.lastError().text().toStdString());
        };
        // The stored integer for an amount of 1, so that 85 * One below reads as 85.00.
        const qint64 One = Currency::FromInt64(1).Raw();
        const double Day = EncodeDate(2024, 6, 3).Value();
        Db.exec("UPDATE STATESET SET SHOWDIAGNOSIS = 'T', SHOWPROCEDURES = 'T', SHOWPATIENTAGING "
                "= 'T', STATEMENTMESSAGE = 'Thank you for your payment.' WHERE STATESETID = 1");
        Db.exec("UPDATE Office SET AcceptCreditCards = 'T', AcceptVisa = 'T', CVVREQUIRED = 'T'");
        // June 3 plus 27 days is June 30, the statement date in BatchOptions.
        Run("INSERT INTO StateInf VALUES (?, ?, ?, 1, 'P')", {SetID, Day + 27, Statements});
        Run("INSERT INTO StateBat (StatementID, StatementBatchID, NumberOfStatements, "
            "BatchDescription, Printed) VALUES (?, 1, ?, 'Bench', 'F')",
            {SetID, Statements});
        // Runs on across all statements, giving detail numbers 1 to 4000 without a repeat.
        int Line = 0;
        for (int S = 1; S <= Statements; ++S) {
            const int Patient = 100000 + S;
            const QString Name = QStringLiteral("Bench, P%1").arg(S, 4, 10, QLatin1Char('0'));
            // The balance follows from the detail lines: 150 less 50 and 15 is 85, and the two
            // aging amounts, 60 and 25, add up to it as well. The payment of 20 is unapplied and
            // is not taken off.
            Run("INSERT INTO StatePat (StatementID, ResponsiblePatientID, StatementCount, "
                "StatementBatchID, Street, City, State, Zipcode, PatientBalance, "
                "InsuranceBalance, Aging030, Aging3160, FirstName, LastName, PrintStatement) "
                "VALUES (?, ?, ?, 1, '1 Bench Road', 'Springfield', 'IL', '62701', ?, ?, ?, ?, "
                "?, 'Bench', 'T')",
                {SetID, Patient, S, 85 * One, 40 * One, 60 * One, 25 * One,
                 QStringLiteral("P%1").arg(S)});
            // Steps of ten leave room for the three entries numbered after the visit: statement 1
            // uses 200010 to 200013 and statement 2 starts at 200020.
            const int Visit = 200000 + S * 10;
            const struct {
                int Order;
                int ID;
                const char *Type;
                const char *Text;
                qint64 Amount;
            } Lines[] = {{1, Visit, "V", "Visit with Helen R Whitfield, MD", 150 * One},
                         {1, Visit + 1, "P", "Payment - Insurance: Medicare", -50 * One},
                         {1, Visit + 2, "A", "Adjustment - Contractual adjustment", -15 * One},
                         {-1, Visit + 3, "P", "Payment - Check #1043", -20 * One}};
            for (const auto &L : Lines)
                Run("INSERT INTO StateDet (StatementID, StatementDetailID, OrderID, "
                    "ResponsiblePatientID, PatientID, TransactionID, TransactionDate, "
                    "TransactionType, TransactionDescription, TransactionAmount, PatientName, "
                    "DetailID, TransactionPrivate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "'F')",
                    {SetID, ++Line, L.Order, Patient, Patient, L.ID, Day, L.Type, L.Text, L.Amount,
                     Name, L.ID});
            Run("INSERT INTO StateDia VALUES (?, ?, 1, 'I10', 'Essential (primary) "
                "hypertension'), (?, ?, 2, 'E78.5', 'Hyperlipidemia, unspecified')",
                {SetID, Visit, SetID, Visit});
            // The two procedures, 120 and 30, make up the 150 of the visit line.
            Run("INSERT INTO StatePrc (StatementID, VisitID, TreatmentID, Diagnosis, Quantity, "
                "Price, Total, ProcedureCode, ProcedureCodeName) VALUES (?, ?, 1, 'A B', 1, ?, ?, "
                "'99214', 'Office visit, established'), (?, ?, 2, 'A', 1, ?, ?, '36415', "
                "'Venipuncture')",
                {SetID, Visit, 120 * One, 120 * One, SetID, Visit, 30 * One, 30 * One});
            // The remark hangs on Visit + 1, the insurance payment.
            Run("INSERT INTO StateInR VALUES (?, ?, 'Deductible applied', 1)", {SetID, Visit + 1});
            Run("INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType) VALUES "
                "(?, ?, 'V')",
                {Visit, Visit});
        }
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// Zero until the print benchmark has finished, and still zero when it was skipped; the ratio is
// then not reported.
double &StatementPagesPerSecond() {
    static double Rate = 0;
    return Rate;
}

void BM_StatementBatchPrintedToPdf(benchmark::State &State) {
    TBench &B = Bench();
    qint64 Pages = 0;
    QElapsedTimer Clock;
    qint64 Elapsed = 0;
    for (auto _ : State) {
        // Armed anew for each run and before the clock starts, so the dialog is answered by a
        // click and the setup is not counted.
        WhenShown<TfrmZOLTPrinterOptions>(
            [](TfrmZOLTPrinterOptions &Dialog) { Dialog.bbnPrint->Click(); });
        Clock.start();
        // The clock is read as soon as this call returns, so the call is taken as the whole print;
        // a false result ends the benchmark with an error.
        if (!StatementPatients(TBench::BatchOptions())) {
            State.SkipWithError("the print failed");
            return;
        }
        Elapsed += Clock.nsecsElapsed();
        // The page count comes from the preview, which was made from the same options.
        Pages += B.Pages.Pages.size();
        FreeReleased();
    }
    // Pages over nanoseconds, scaled to a second: 3,000 pages in 6e9 ns give 500.
    StatementPagesPerSecond() = Elapsed > 0 ? Pages * 1e9 / double(Elapsed) : 0;
    State.counters["pages_per_s"] = benchmark::Counter(double(Pages), benchmark::Counter::kIsRate);
    State.SetLabel(std::to_string(B.Pages.Pages.size()) + " pages");
}

// The same texts at the same positions, drawn by QPdfWriter and QPainter alone.
void BM_PlainQPdfWriterSameTexts(benchmark::State &State) {
    TBench &B = Bench();
    qint64 Pages = 0;
    QElapsedTimer Clock;
    qint64 Elapsed = 0;
    for (auto _ : State) {
        // Setting up the writer is counted too, and each run writes over the same plain.pdf.
        Clock.start();
        QPdfWriter Writer(B.Dir.filePath(QStringLiteral("plain.pdf")));
        Pages += DrawPlainPdf(Writer, B.Pages, true);
        Elapsed += Clock.nsecsElapsed();
    }
    const double Rate = Elapsed > 0 ? Pages * 1e9 / double(Elapsed) : 0;
    State.counters["pages_per_s"] = benchmark::Counter(double(Pages), benchmark::Counter::kIsRate);
    // Both rates come from the benchmarks' own clocks, which leave out freeing the report windows.
    // A print at 500 pages a second beside a plain writer at 2,000 gives 0.25.
    if (Rate > 0 && StatementPagesPerSecond() > 0)
        State.counters["statement_over_plain"] = StatementPagesPerSecond() / Rate;
}

} // namespace

// Registered first, because the plain writer's ratio needs the rate this one stores.
BENCHMARK(BM_StatementBatchPrintedToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainQPdfWriterSameTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
