// A current health summary of 200 rows (problems, medications, allergies) read through
// KVLocalServer over loopback TCP, laid out and written to PDF, beside QTextDocument printing
// the same text to QPdfWriter in the same run.

#include "uCurrentHealthReport.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr int ChbEach = 70;      // problems and medications
constexpr int ChbAllergies = 60; // 70 + 70 + 60 rows

// Adds one patient with 70 problems, 70 medications and 60 allergies. The row checks in both
// benchmarks use the same two constants, so the counts can be changed in one place. MainPhoneID 1
// refers to the PatFone row added next.
void FillCurrentHealthBench(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex, "
                                   "BirthDate, MainPhoneID) VALUES (1, 'Bench', 'Patient', 'F', "
                                   "30000, 1)"));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO PatFone (PatientPhoneNumberID, PatientID, "
                                   "PhoneNumber, PhoneType) VALUES (1, 1, '2175550100', 'Home')"));
    // Each problem gets a diagnosis code of its own, tied to it by 9000 + I: for I = 12, problem
    // P12 refers to code ID 9012, which is R12.9. The problem lines therefore differ in their
    // text.
    for (int I = 0; I < ChbEach; ++I) {
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, "
                                   "DiagnosisCodeName) VALUES (?, ?, ?)"),
                    {9000 + I, QStringLiteral("R%1.9").arg(I),
                     QStringLiteral("Long-standing condition number %1").arg(I)});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, "
                                   "DIAGNOSISCODEID, ONSETDATE, PROBLEMCOURSE, PROBLEMINACTIVE) "
                                   "VALUES (?, 1, 'E1', ?, ?, 'C', 'F')"),
                    {QStringLiteral("P%1").arg(I), 9000 + I, 40000.0 + I});
        // The medications share one drug, form and instruction ID and differ in quantity, which
        // runs from 0.5000 to 69.5000.
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, "
                                   "CHRONICMEDICATION, DRUGID, DRUGFORMID, DRUGINSTRUCTIONSID, "
                                   "QUANTITY, QUANTITYUNITS, REFILLS) VALUES (?, 1, 'E1', 'T', "
                                   "'D1000000000000000000000000000001', "
                                   "'F1000000000000000000000000000001', "
                                   "'I1000000000000000000000000000001', ?, 'capsules', '1')"),
                    {QStringLiteral("M%1").arg(I), QStringLiteral("%1.5000").arg(I)});
    }
    for (int I = 0; I < ChbAllergies; ++I)
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYNAME, "
                                   "ALLERGYREACTION) VALUES (?, 1, ?, 'Hives and swelling')"),
                    {QStringLiteral("A%1").arg(I), QStringLiteral("Allergen %1").arg(I)});
}

// Session is declared first, so it is built before Globals and destroyed after it. The global
// pointer is set once both exist and cleared before either goes.
struct TCurrentHealthBench {
    TBenchSession Session{
        "KVCurrentHealthReportBench", &FillCurrentHealthBench, {120000, true, true}};
    TBareTestGlobals Globals;

    TCurrentHealthBench() { SetZOLTGlobals(&Globals); }
    ~TCurrentHealthBench() { SetZOLTGlobals(nullptr); }
};

// One instance serves both benchmarks and every repeated call of them, so the database is filled
// once per run of the program.
TCurrentHealthBench &Bench() {
    static TCurrentHealthBench Instance;
    return Instance;
}

// Returns a report set to the patient added above, with its datasets not yet opened by this
// function. Call Bench() first, so that the session and the globals are in place. The caller owns
// the form.
std::unique_ptr<TfrmCurrentHealthReport> NewBenchReport() {
    std::unique_ptr<TfrmCurrentHealthReport> Report(
        TfrmZOLTForm::Create<TfrmCurrentHealthReport>(nullptr));
    Report->FOptions->PatientID = 1;
    return Report;
}

// Counts what the latest OpenDatasets left in the three tables, not what is in the database.
int ChbRows(const TfrmCurrentHealthReport &Report) {
    return Report.memProbs->RecordCount() + Report.memMeds->RecordCount() +
           Report.memAllergies->RecordCount();
}

// Read, laid out and written: what Print does once the printer is chosen.
void BM_CurrentHealthSummaryToPdf(benchmark::State &State) {
    Bench();
    std::unique_ptr<TfrmCurrentHealthReport> Report = NewBenchReport();
    qint64 Bytes = 0;
    for (auto _ : State) {
        // The order matters: the tables are filled, then Prepare lays out the pages from them,
        // then QRPrinter hands those pages to the PDF writer. The report object is reused, but the
        // rows are read again in each iteration.
        Report->OpenDatasets();
        Report->qrpReport->Prepare();
        QByteArray Pdf;
        QBuffer Buffer(&Pdf);
        Buffer.open(QIODevice::WriteOnly);
        WriteReportPdf(Report->qrpReport->QRPrinter(), Buffer);
        // QBuffer writes straight into the byte array, so the size is right even with the buffer
        // still open.
        Bytes = Pdf.size();
    }
    // Tests for inequality, so it catches rows piling up over repeated openings as well as rows
    // lost: 2 * 70 + 60 = 200 is the one accepted count. A failed check marks the run as an error.
    if (ChbRows(*Report) != 2 * ChbEach + ChbAllergies)
        State.SkipWithError("rows missing");
    State.counters["pages"] = Report->qrpReport->PageCount();
    State.counters["pdf KB"] = double(Bytes) / 1024;
}
BENCHMARK(BM_CurrentHealthSummaryToPdf)->Unit(benchmark::kMillisecond);

// The reference: the report's text, one line per row, as a plain document printed to PDF.
void BM_TextDocumentToPdf(benchmark::State &State) {
    Bench();
    std::unique_ptr<TfrmCurrentHealthReport> Report = NewBenchReport();
    Report->OpenDatasets();
    // The rows are read and joined once, before the timed loop. This benchmark therefore times
    // layout and PDF output without any reading, unlike the one above.
    QStringList Lines;
    for (TMemDataSet *Table : {Report->memProbs, Report->memMeds, Report->memAllergies})
        for (Table->First(); !Table->Eof(); Table->Next()) {
            QStringList Cells;
            for (TField *Field : Table->Fields())
                Cells << Field->AsString();
            Lines << Cells.join(QStringLiteral("    "));
        }
    // Each line break starts a new paragraph in setPlainText, which gives one paragraph per row as
    // long as no field holds a break itself.
    const QString Text = Lines.join(QLatin1Char('\n'));
    for (auto _ : State) {
        QTextDocument Document;
        Document.setDefaultFont(ReportQFont(TRptFont()));
        Document.setPlainText(Text);
        QByteArray Pdf;
        QBuffer Buffer(&Pdf);
        Buffer.open(QIODevice::WriteOnly);
        QPdfWriter Writer(&Buffer);
        Writer.setResolution(1200);
        Writer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
        // The document has no page size set, so breaking it into pages happens inside this call
        // and is part of the time. The PDF is complete when it returns.
        Document.print(&Writer);
        benchmark::DoNotOptimize(Pdf.size());
    }
    if (Lines.size() != 2 * ChbEach + ChbAllergies)
        State.SkipWithError("rows missing");
}
BENCHMARK(BM_TextDocumentToPdf)->Unit(benchmark::kMillisecond);

} // namespace
