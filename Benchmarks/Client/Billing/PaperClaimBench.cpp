// 1,000 claims of the demo practice on the CMS-1500, each read through KVLocalServer over
// loopback TCP, laid out and written to PDF, beside QPdfWriter painting the same strings at the
// same places in the same run. The aim is 50 pages a second or more. KV_BENCH_CLAIMS sets
// another number of claims.

#include "CMS1500.h"
#include "uClaimData.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "PatientDemoPractice.h"
#include "PlainPdf.h"
#include "ServerKeyGlobals.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "UI/Forms.h"

#include <QBuffer>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int ClaimCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_CLAIMS");
    return Count > 0 ? Count : 1000;
}

// The demo practice, then as many ready claims as asked of Marco Alvarez's one-line visit (the
// demo's corrected claim, held): one page each.
void FillPaperClaimBench(QSqlDatabase &Db) {
    Db.commit();
    ApplyPatientDemoPractice(Db);
    Db.transaction();
    BenchSqlRun(Db,
                QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                               "WHERE I < %1) INSERT INTO PatClaim (PatientClaimID, "
                               "InsuranceOrderID, ClaimStatus) SELECT 900000 + I, 1, 'R' FROM N")
                    .arg(ClaimCount()));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                                   "TransactionDate, LinkedTransactionID, DetailID, "
                                   "TransactionAmount, DoctorID, LocationID, PostStatus) SELECT "
                                   "PatientClaimID, 'I', 1, julianday('2024-04-03') - 2415018.5, "
                                   "4711, PatientClaimID, -750000, 1, 1, 'P' FROM PatClaim WHERE "
                                   "PatientClaimID > 900000"));
}

struct TPaperClaimBench {
    TBenchSession Session{"KVPaperClaimBench", &FillPaperClaimBench, {120000, true, true}};
    TBareTestGlobals Globals;
    std::shared_ptr<TdatClaimData> Claims = std::make_shared<TdatClaimData>();

    TPaperClaimBench() {
        SetZOLTGlobals(&Globals);
        TdatClaimData All;
        All.GetClaims();
        All.cdsClaims->SetFilter(QStringLiteral("TransactionID > 900000"));
        All.cdsClaims->SetFiltered(true);
        Claims->CopyFrom(All);
    }
    ~TPaperClaimBench() {
        Claims.reset();
        SetZOLTGlobals(nullptr);
    }
};

TPaperClaimBench &Bench() {
    static TPaperClaimBench Instance;
    return Instance;
}

// The pages as the form lays them out for the claims.
TRptDocument BenchClaims() {
    std::unique_ptr<TfrmCMS1500> Form(TfrmZOLTForm::Create<TfrmCMS1500>(&Application()));
    Form->PaperOptions.datClaim = Bench().Claims;
    Form->SetUpCMS1500();
    Form->OpenDatasets();
    Form->qrpReport->Prepare();
    return Form->qrpReport->QRPrinter();
}

void PagesPerSecond(benchmark::State &State, int Pages) {
    State.counters["pages"] = Pages;
    State.counters["pages/s"] =
        benchmark::Counter(double(Pages) * double(State.iterations()), benchmark::Counter::kIsRate);
    if (Pages != ClaimCount())
        State.SkipWithError("a claim did not get its page");
}

// Read, laid out and written: what printing the claims does once the printer is chosen.
void BM_CMS1500ClaimsToPdf(benchmark::State &State) {
    Bench();
    int Pages = 0;
    for (auto _ : State) {
        const TRptDocument Document = BenchClaims();
        QByteArray Pdf;
        QBuffer Buffer(&Pdf);
        Buffer.open(QIODevice::WriteOnly);
        WriteReportPdf(Document, Buffer);
        Pages = int(Document.Pages.size());
        benchmark::DoNotOptimize(Pdf.size());
    }
    PagesPerSecond(State, Pages);
}
BENCHMARK(BM_CMS1500ClaimsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The reference: the same strings painted at their places to QPdfWriter.
void BM_PdfWriterSameStrings(benchmark::State &State) {
    Bench();
    const TRptDocument Document = BenchClaims();
    for (auto _ : State) {
        QByteArray Pdf;
        QBuffer Buffer(&Pdf);
        Buffer.open(QIODevice::WriteOnly);
        QPdfWriter Writer(&Buffer);
        DrawPlainPdf(Writer, Document, true);
        benchmark::DoNotOptimize(Pdf.size());
    }
    PagesPerSecond(State, int(Document.Pages.size()));
}
BENCHMARK(BM_PdfWriterSameStrings)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
